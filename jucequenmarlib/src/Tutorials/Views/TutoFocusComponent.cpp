#include "Tutorials/Views/TutoFocusComponent.h"

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "DeclarativeCore/SignalConnector.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/tutorial/TutorialHighlight.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr float kBrightBadge = 0.9f;

juce::Rectangle<int> ToJuce(const TutorialRect& rect)
{
    return {rect.mX, rect.mY, rect.mW, rect.mH};
}

TutorialRect FromJuce(const juce::Rectangle<int>& rect)
{
    return {rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight()};
}

} // namespace

TutoFocusComponent::TutoFocusComponent(const std::string& name, const DeclarativeUI::SShared* registry)
    : OpenGLRenderedSmartComponent(name), mRegistry(registry), mWatcher(*this, name)
{
    setInterceptsMouseClicks(true, false);
    RegisterSlot<int>(kScrolledSlot, std::function<void(int)>([this](int) { UpdateGeometry(); }));
}

TutoFocusComponent::~TutoFocusComponent()
{
    DetachWatcher();
    for (SmartComponent* component : mTopLevels)
        component->RemoveListener(&mWatcher);
    if (mSidePanel != nullptr)
        mSidePanel->RemoveListener(&mWatcher);
}

std::unique_ptr<SmartComponent> TutoFocusComponent::Create(const rapidxml::xml_node<>& element,
                                                           const std::string& name,
                                                           DeclarativeUI::SShared& registry)
{
    auto overlay = std::make_unique<TutoFocusComponent>(name, &registry);
    const std::string colour = registry.GetStyledAttribute(element, "focus-color");
    if (!colour.empty())
        overlay->mFocusColour = AColour::ParseColour(registry, colour);
    const std::string viewport = registry.GetStyledAttribute(element, "viewport");
    if (viewport.empty())
        return overlay;
    const auto found = registry.GetComponents().find(viewport);
    if (found == registry.GetComponents().end())
        QUENMAR_THROW(name + ": viewport comp " + viewport + " not found.");
    if (auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second))
    {
        overlay->mZoomable = zoomable;
        if (!DeclarativeUI::SignalConnector(*zoomable, *overlay).Connect("IsScrolling", kScrolledSlot))
            QUENMAR_THROW(name + ": can't connect to signal IsScrolling of zoomable " +
                          zoomable->getName().toStdString());
    }
    return overlay;
}

juce::Colour TutoFocusComponent::GetBadgeTextColour() const
{
    return mFocusColour.getBrightness() > kBrightBadge ? juce::Colours::black : juce::Colours::white;
}

void TutoFocusComponent::ScaleRect(TutorialZone& zone) const
{
    TutorialHighlight highlight{ToJuce(zone.mRect), {}};
    RescaleHighlightBounds(highlight, GetScale());
    zone.mScaledRect = FromJuce(highlight.displayed);
}

void TutoFocusComponent::SetZones(const std::vector<TutorialZone>& zones)
{
    // The new rectangles are unscrolled: the whole current scroll applies to
    // them, and to the tooltips still shown, once they are unscrolled too.
    ForgetScroll();
    if (&zones != &mZones)
        mZones = zones;
    for (TutorialZone& zone : mZones)
    {
        ScaleRect(zone);
        zone.mParentComponent =
            zone.mParent.empty() ? static_cast<juce::Component*>(mZoomable) : FindRegistered(zone.mParent);
    }
    mLastScale = GetScale();
    UpdateGeometry();
    repaint();
}

void TutoFocusComponent::SetTooltips(const std::map<std::string, std::vector<TutorialTooltip>>& tooltips)
{
    mTooltips = tooltips;
    for (auto& [id, list] : mTooltips)
        for (TutorialTooltip& tooltip : list)
        {
            ScaleRect(tooltip);
            // Placed as the step's zones are: moved by the scroll already applied to them.
            if (tooltip.mParent.empty())
                tooltip.mScaledRect.mY -= mScrollOffset;
        }
}

void TutoFocusComponent::ShiftWithScroll(int dy)
{
    for (TutorialZone& zone : mZones)
        if (zone.mParent.empty())
            zone.mScaledRect.mY += dy;
    for (auto& [id, list] : mTooltips)
        for (TutorialTooltip& tooltip : list)
            if (tooltip.mParent.empty())
                tooltip.mScaledRect.mY += dy;
}

void TutoFocusComponent::ForgetScroll()
{
    ShiftWithScroll(mScrollOffset);
    mScrollOffset = 0;
}

void TutoFocusComponent::DetachWatcher()
{
    for (SmartComponent* component : mFocusComponents)
        component->RemoveListener(&mWatcher);
}

juce::Component* TutoFocusComponent::FindRegistered(const std::string& name) const
{
    if (mRegistry == nullptr)
        return nullptr;
    const auto found = mRegistry->GetComponents().find(name);
    return found == mRegistry->GetComponents().end() ? nullptr
                                                     : dynamic_cast<juce::Component*>(found->second);
}

bool TutoFocusComponent::IsWatchedTopLevel(const SmartComponent* component) const
{
    return std::find(mTopLevels.begin(), mTopLevels.end(), component) != mTopLevels.end();
}

void TutoFocusComponent::WatchTopLevelComponents()
{
    juce::Component* root = FindRegistered(std::string(DeclarativeUI::kRootComponentName));
    if (root == nullptr)
        return;
    std::vector<juce::Component*> pending{root};
    while (!pending.empty())
    {
        juce::Component* component = pending.back();
        pending.pop_back();
        auto* panel = dynamic_cast<ATopLevelComponent*>(component);
        if (panel != nullptr && !IsWatchedTopLevel(panel))
        {
            panel->AddListener(&mWatcher);
            mTopLevels.push_back(panel);
        }
        for (int i = component->getNumChildComponents() - 1; i >= 0; --i)
            pending.push_back(component->getChildComponent(i));
    }
}

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    mSidePanel = dynamic_cast<SmartComponent*>(FindRegistered(kSidePanelName));
    mKeyboard = dynamic_cast<SmartComponent*>(FindRegistered(kKeyboardName));
    if (mSidePanel != nullptr)
        mSidePanel->AddListener(&mWatcher);
    if (mKeyboard != nullptr)
        mKeyboardColour = mKeyboard->GetBackground().GetColour();
    // A missing font file must not fail the whole GUI: the overlay's few
    // texts fall back to JUCE's default font, as the menus' do.
    try
    {
        mTypeface = AFont::GetInstance().GetFont(kFontFile).getTypefacePtr();
    }
    catch (const CException& error)
    {
        QUENMAR_LOG("gui", LogLevel::Error, "[TutoFocusComponent]", getName().toStdString(), error.what());
        mTypeface = nullptr;
    }
}

juce::Font TutoFocusComponent::GetOverlayFont(float height) const
{
    // The badges and tooltips give their text sizes in points; a font's own
    // height counts ascent and descent, which would set the text smaller.
    const juce::Font font = mTypeface != nullptr ? juce::Font(mTypeface) : juce::Font();
    return font.withPointHeight(height);
}

void TutoFocusComponent::SetFocusComponents(const std::vector<SmartComponent*>& components)
{
    DetachWatcher();
    mFocusComponents.clear();
    for (SmartComponent* component : components)
        if (component != nullptr && !IsWatchedTopLevel(component) &&
            std::find(mFocusComponents.begin(), mFocusComponents.end(), component) == mFocusComponents.end())
            mFocusComponents.push_back(component);
    for (SmartComponent* component : mFocusComponents)
        component->AddListener(&mWatcher);
    UpdateGeometry();
}

void TutoFocusComponent::AddHole(juce::Rectangle<int> area)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    const int x = area.getX();
    const int y = area.getY();
    const int dx = x <= kEdgeMargin ? kEdgeMargin - x : 0;
    const int dy = y <= kEdgeMargin ? kEdgeMargin - y : 0;
    int w = area.getWidth() - dx;
    int h = area.getHeight() - dy;
    if (x + w >= getWidth() - kEdgeMargin)
        w -= kEdgeMargin;
    if (y + h >= getHeight() - kEdgeMargin)
        h -= kEdgeMargin;
    mHoles.add(juce::Rectangle<int>(x + dx, y + dy, w, h));
}

juce::Component* TutoFocusComponent::GetZoomableContent() const
{
    return mZoomable == nullptr ? nullptr : mZoomable->GetAttached();
}

void TutoFocusComponent::ResolveAgainstParent(TutorialZone& zone, bool withScroll)
{
    auto* parent = static_cast<juce::Component*>(const_cast<void*>(zone.mParentComponent));
    if (zone.mParent.empty() || parent == nullptr)
        return;
    TutorialRect& work = zone.mWorkRect;
    const juce::Component* overlayParent = getParentComponent();
    int bottom = 0;
    juce::Component* content = parent == mZoomable ? GetZoomableContent() : nullptr;
    if (content != nullptr)
    {
        const int py = content->getY();
        if (withScroll)
            work.mY += py;
        const juce::Point<int> q = content->getLocalPoint(overlayParent, juce::Point<int>(work.mX, work.mY));
        if (q.y + py < 0)
        {
            work.mY = getLocalPoint(mZoomable->getParentComponent(), mZoomable->getPosition()).y;
            work.mH += q.y - std::abs(py);
        }
        bottom = getLocalPoint(mZoomable->getParentComponent(),
                               juce::Point<int>(mZoomable->getX(), mZoomable->getHeight()))
                     .y;
    }
    else
    {
        const juce::Point<int> top = getLocalPoint(parent, juce::Point<int>(parent->getX(), parent->getY()));
        bottom = getLocalPoint(parent, juce::Point<int>(parent->getX(), parent->getHeight())).y;
        work.mY = static_cast<int>(std::lround(GetScale() * static_cast<float>(zone.mOffsetY))) + top.y;
    }
    if (work.mY + work.mH > bottom)
        work.mH = bottom - work.mY;
    const auto tooltips = mTooltips.find(zone.mId);
    if (tooltips == mTooltips.end())
        return;
    const int halfBadge = static_cast<int>(-0.5f * mBadgeSize);
    for (TutorialTooltip& tooltip : tooltips->second)
    {
        tooltip.mParent = zone.mParent;
        if (tooltip.mUnplaced)
        {
            const int above = work.mY + halfBadge - tooltip.mScaledRect.mH;
            tooltip.mScaledRect.mY = above >= 0 ? above : work.mY + work.mH - halfBadge;
            continue;
        }
        const int d =
            static_cast<int>(std::lround(GetScale() * static_cast<float>(zone.mRect.mY - tooltip.mRect.mY)));
        tooltip.mScaledRect.mY = d >= 0 ? work.mY - d : work.mY + (work.mH - zone.mScaledRect.mH) - d;
    }
}

juce::Component* TutoFocusComponent::FindContainer(SmartComponent& component)
{
    const std::string name = component.getName().toStdString();
    if (const auto cached = mContainers.find(name); cached != mContainers.end())
        return cached->second;
    for (juce::Component* up = component.getParentComponent(); up != nullptr; up = up->getParentComponent())
        if (mZoomable != nullptr && up == mZoomable)
        {
            mContainers[name] = mZoomable;
            return mZoomable;
        }
    return nullptr;
}

void TutoFocusComponent::UpdateGeometry()
{
    if (!isVisible())
        return;
    mDirty = false;
    mBadgeSize = kBadgeDesignSize * GetScale();
    mHoles.clear();
    for (SmartComponent* component : mFocusComponents)
    {
        if (!component->isVisible())
            continue;
        TutorialZone zone;
        zone.mRect = FromJuce(getLocalArea(component, component->getLocalBounds()));
        zone.mScaledRect = zone.mRect;
        zone.mWorkRect = zone.mRect;
        if (juce::Component* container = FindContainer(*component))
        {
            zone.mParentComponent = container;
            zone.mParent = container->getName().toStdString();
        }
        ResolveAgainstParent(zone, false);
        AddHole(ToJuce(zone.mWorkRect));
    }
    mTopLevelOpen = false;
    for (SmartComponent* panel : mTopLevels)
        if (panel->isVisible())
        {
            AddHole(getLocalArea(panel, panel->getLocalBounds()));
            mTooltipsShown = true;
            mTopLevelOpen = true;
        }
    for (TutorialZone& zone : mZones)
    {
        zone.mWorkRect = zone.mScaledRect;
        ResolveAgainstParent(zone, true);
    }
    int scroll = 0;
    if (mZoomable != nullptr && GetZoomableContent() != nullptr)
        scroll = mZoomable->GetViewport().getViewArea().getY();
    ShiftWithScroll(mScrollOffset - scroll);
    for (const TutorialZone& zone : mZones)
        AddHole(ToJuce(zone.mParent.empty() ? zone.mScaledRect : zone.mWorkRect));
    mHoles.consolidate();
    mOutline = mHoles.toPath().createPathWithRoundedCorners(kOutlineRadius);
    mOutlines.clear();
    IFilterScreen::PathToPolylines(mOutline, mOutlines);
    if (mSidePanel != nullptr)
        AddHole(getLocalArea(mSidePanel.getComponent(), mSidePanel->getLocalBounds()));
    mDimArea.clear();
    if (getWidth() > 0 && getHeight() > 0)
        mDimArea.add(getLocalBounds());
    mDimArea.subtract(mHoles);
    if (mTooltipsShown)
        if (const auto hovered = mTooltips.find(mHoveredZone); hovered != mTooltips.end())
            for (const TutorialTooltip& tooltip : hovered->second)
                mDimArea.subtract(ToJuce(tooltip.mScaledRect));
    mScrollOffset = scroll;
    repaint();
}

void TutoFocusComponent::Rescale()
{
    if (GetScale() == mLastScale)
        return;
    for (TutorialZone& zone : mZones)
        ScaleRect(zone);
    for (auto& [id, list] : mTooltips)
        for (TutorialTooltip& tooltip : list)
            ScaleRect(tooltip);
    mLastScale = GetScale();
    // The rectangles are unscrolled again.
    mScrollOffset = 0;
}

void TutoFocusComponent::MarkDirty()
{
    Rescale();
    mDirty = true;
    repaint();
}

void TutoFocusComponent::LayoutChildren()
{
    OpenGLRenderedSmartComponent::LayoutChildren();
    ForgetScroll();
    MarkDirty();
}

void TutoFocusComponent::visibilityChanged()
{
    OpenGLRenderedSmartComponent::visibilityChanged();
    ForgetScroll();
    if (mKeyboard != nullptr)
    {
        mKeyboard->SetBackgroundColour(isVisible() ? mDimColour : mKeyboardColour);
        mKeyboard->repaint();
    }
    if (isVisible())
        UpdateGeometry();
}

void TutoFocusComponent::LayoutTooltips(const TutorialZone& zone)
{
    const float textSize = kTooltipTextRatio * mBadgeSize;
    const int halfBadge = static_cast<int>(0.5f * mBadgeSize);
    for (TutorialTooltip& tooltip : mTooltips[zone.mId])
    {
        const TutorialRect& frame = tooltip.mUnplaced ? zone.mScaledRect : tooltip.mScaledRect;
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText(GetOverlayFont(textSize), tooltip.mText, static_cast<float>(frame.mX),
                                static_cast<float>(frame.mY), static_cast<float>(frame.mW),
                                juce::Justification::centred);
        tooltip.mScaledRect.mH = static_cast<int>(glyphs.getBoundingBox(0, -1, true).getHeight());
        if (!tooltip.mUnplaced)
            continue;
        tooltip.mScaledRect.mX = zone.mScaledRect.mX;
        tooltip.mScaledRect.mW = zone.mScaledRect.mW;
        const int above = zone.mWorkRect.mY - halfBadge - tooltip.mScaledRect.mH;
        tooltip.mScaledRect.mY = above >= 0 ? above : zone.mWorkRect.mY + zone.mScaledRect.mH + halfBadge;
    }
}

bool TutoFocusComponent::IsOnScrollBar(int x, int y) const
{
    if (mZoomable == nullptr)
        return false;
    juce::ScrollBar& bar = mZoomable->GetViewport().getVerticalScrollBar();
    return bar.isVisible() && getLocalArea(&bar, bar.getLocalBounds()).contains(x, y);
}

bool TutoFocusComponent::hitTest(int x, int y)
{
    if (mDirty)
        UpdateGeometry();
    std::string candidate = mHoveredZone;
    bool over = false;
    for (const TutorialZone& zone : mZones)
    {
        if (mTooltips.count(zone.mId) == 0 || !ToJuce(zone.mWorkRect).contains(x, y))
            continue;
        over = true;
        if (mTopLevelOpen && zone.mId != mHoveredZone)
            continue;
        candidate = zone.mId;
        LayoutTooltips(zone);
    }
    if ((over && !mTooltipsShown) || (over && candidate != mHoveredZone) || (!over && mTooltipsShown))
    {
        mTooltipsShown = over;
        mHoveredZone = candidate;
        UpdateGeometry();
        repaint();
    }
    return !mHoles.containsPoint(juce::Point<int>(x, y)) && !IsOnScrollBar(x, y);
}

void TutoFocusComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::Component* target = GetZoomableContent();
    if (target == nullptr)
        target = getParentComponent();
    if (target != nullptr)
        target->mouseWheelMove(event.getEventRelativeTo(target), wheel);
}

void TutoFocusComponent::PaintBackground(juce::Graphics& g)
{
    if (mDirty)
        UpdateGeometry();
    // Without the OpenGL pass the darkening and the bands are painted here.
    if (GetCachedTexture() == nullptr)
    {
        g.setColour(mDimColour);
        for (const juce::Rectangle<int>& part : mDimArea)
            g.fillRect(part);
        g.setColour(mFocusColour);
        g.strokePath(mOutline, juce::PathStrokeType(kBandWidth));
    }
    const int badge = static_cast<int>(mBadgeSize);
    g.setFont(GetOverlayFont(mBadgeSize));
    for (const TutorialZone& zone : mZones)
    {
        if (zone.mId.empty() || zone.mWorkRect.mH <= badge || (mTopLevelOpen && zone.mId != mHoveredZone))
            continue;
        const juce::Rectangle<int> box = GetBadgeBounds(zone);
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(box.toFloat(), kCornerSize);
        g.setColour(GetBadgeTextColour());
        g.drawFittedText(zone.mId, box, juce::Justification::centred, 1);
    }
    const auto hovered = mTooltips.find(mHoveredZone);
    if (!mTooltipsShown || hovered == mTooltips.end())
        return;
    g.setFont(GetOverlayFont(kTooltipTextRatio * mBadgeSize));
    for (const TutorialTooltip& tooltip : hovered->second)
    {
        g.setColour(mFocusColour);
        g.fillRoundedRectangle(ToJuce(tooltip.mScaledRect).toFloat(), kCornerSize);
        g.setColour(GetBadgeTextColour());
        g.drawFittedText(tooltip.mText, ToJuce(tooltip.mScaledRect), juce::Justification::centred,
                         kTooltipLines);
    }
}

juce::Rectangle<int> TutoFocusComponent::GetBadgeBounds(const TutorialZone& zone) const
{
    // A square of the badge size holds a letter or two at the badge's text height: a longer id
    // widens its badge rather than being squeezed or cut to an ellipsis.
    const int badge = static_cast<int>(mBadgeSize);
    const float text =
        GetOverlayFont(mBadgeSize).getStringWidthFloat(juce::String::fromUTF8(zone.mId.c_str()));
    const int width =
        std::max(badge, static_cast<int>(std::ceil(text + 2.0f * kBadgeTextMargin * mBadgeSize)));
    const juce::Rectangle<int> box(zone.mWorkRect.mX - kBadgeShift, zone.mWorkRect.mY - kBadgeShift, width,
                                   badge);
    // A zone at the window's edge keeps its badge whole inside the window.
    return box.constrainedWithin(getLocalBounds());
}

void TutoFocusComponent::RenderOpenGLUnderTexture()
{
    using namespace juce::gl;
    if (mDirty)
        UpdateGeometry();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, getWidth(), getHeight(), 0.0, -1.0, 1.0);
    glColor4f(mDimColour.getFloatRed(), mDimColour.getFloatGreen(), mDimColour.getFloatBlue(),
              mDimColour.getFloatAlpha());
    for (const juce::Rectangle<int>& part : mDimArea)
        glRecti(part.getX(), part.getY(), part.getRight(), part.getBottom());
    // Each closed outline gets its band on the darkened side, clear of the hole.
    for (const IFilterScreen::Points& outline : mOutlines)
        IFilterScreen::DrawPolylineEdgeBandGL(outline, mFocusColour, mFocusColour);
}

void TutoFocusComponent::Watcher::onSmartComponentMoved(SmartComponent*)
{
    mOwner.MarkDirty();
}

void TutoFocusComponent::Watcher::onSmartComponentResized(SmartComponent* component)
{
    if (component == mOwner.mSidePanel.getComponent())
    {
        mOwner.ForgetScroll();
        mOwner.MarkDirty();
    }
}

void TutoFocusComponent::Watcher::onSmartComponentVisibilityChanged(SmartComponent*, bool)
{
    mOwner.MarkDirty();
}

void TutoFocusComponent::Watcher::onSmartComponentDeleted(SmartComponent* component)
{
    auto& list = mOwner.mFocusComponents;
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
    auto& panels = mOwner.mTopLevels;
    panels.erase(std::remove(panels.begin(), panels.end(), component), panels.end());
    mOwner.MarkDirty();
}

} // namespace Quenmar::JuceQuenmarLib
