#include "widgets/viewport/ZoomableComponent.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/AttributeRows.h"
#include "DeclarativeCore/AttributeTable.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"
#include "graphics/StateColours.h"
#include "widgets/viewport/ZoomableHeader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kZoomInName = "h_zoom_in";
constexpr const char* kZoomOutName = "h_zoom_out";
/// A stretched height this close to the component's height takes it exactly.
constexpr int kStretchSnapPixels = 2;
constexpr int kUnboundedIntMax = 2147483647;

/// The x (or y) the attached component takes when it is scaled about the anchor.
int ZoomedStart(int start, int anchor, float growth)
{
    return start - static_cast<int>(static_cast<float>(anchor - start) * growth);
}

AttributeTable BuildZoomableTable()
{
    AttributeTable table("zoomablecomponent", DeclarativeUI::SmartComponent::GetSmartTable());
    AddWidgetRow<ZoomableComponent>(
        table, "scrollbar-width", std::int64_t{5},
        [](const ZoomableComponent& zoom)
        {
            return std::int64_t{static_cast<int>(static_cast<double>(zoom.GetRenderScale()) *
                                                 zoom.GetScrollbarWidthSetting())};
        },
        [](ZoomableComponent& zoom, const AttributeValue& value)
        { zoom.SetScrollbarWidth(static_cast<int>(value.ToIntChecked())); });
    AddWidgetRow<ZoomableComponent>(
        table, "scrollbar-color", juce::Colour(ZoomableComponent::kDefaultScrollbarColour),
        [](const ZoomableComponent& zoom) { return zoom.GetScrollbarThumbColour(); },
        [](ZoomableComponent& zoom, const AttributeValue& value)
        { zoom.SetScrollbarColours(value.AsColour(), zoom.GetScrollbarBackgroundColour()); });
    AddWidgetRow<ZoomableComponent>(
        table, "scrollbar-bg-color", juce::Colour(ZoomableComponent::kDefaultScrollbarBackground),
        [](const ZoomableComponent& zoom) { return zoom.GetScrollbarBackgroundColour(); },
        [](ZoomableComponent& zoom, const AttributeValue& value)
        { zoom.SetScrollbarColours(zoom.GetScrollbarThumbColour(), value.AsColour()); });
    AddWidgetRow<ZoomableComponent>(
        table, "zooming", true, [](const ZoomableComponent& zoom) { return zoom.GetZooming(); },
        [](ZoomableComponent& zoom, const AttributeValue& value) { zoom.SetZooming(value.AsBool()); });
    AddWidgetRow<ZoomableComponent>(
        table, "stretch-width", false, [](const ZoomableComponent& zoom) { return zoom.GetStretchWidth(); },
        [](ZoomableComponent& zoom, const AttributeValue& value) { zoom.SetStretchWidth(value.AsBool()); });
    AddWidgetRow<ZoomableComponent>(
        table, "adapt-to-children-height", false,
        [](const ZoomableComponent& zoom) { return zoom.GetAdaptToChildrenHeight(); },
        [](ZoomableComponent& zoom, const AttributeValue& value)
        { zoom.SetAdaptToChildrenHeight(value.AsBool()); });
    AddWidgetRow<ZoomableComponent>(
        table, "adapt-to-children-width", false,
        [](const ZoomableComponent& zoom) { return zoom.GetAdaptToChildrenWidth(); },
        [](ZoomableComponent& zoom, const AttributeValue& value)
        { zoom.SetAdaptToChildrenWidth(value.AsBool()); });
    AddWidgetRow<ZoomableComponent>(
        table, "scroll-x-on-drag", true,
        [](const ZoomableComponent& zoom) { return zoom.GetScrollXOnDrag(); },
        [](ZoomableComponent& zoom, const AttributeValue& value) { zoom.SetScrollXOnDrag(value.AsBool()); });
    return table;
}

} // namespace

const AttributeTable& ZoomableComponent::GetZoomableTable()
{
    static const AttributeTable table = BuildZoomableTable();
    return table;
}

ZoomableComponent::ZoomableComponent(const std::string& name, Settings settings)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mSettings(std::move(settings)),
      mViewport(std::make_unique<QuenmarViewport>(name + "Viewport"))
{
    RegisterSignal<int>("IsScrolling", &mIsScrolling);
    RegisterSlots();
    mViewport->AddListener(this);
    mViewport->setWantsKeyboardFocus(mSettings.useKeyboard);
    // Drags anywhere over the content scroll and zoom the container.
    mViewport->addMouseListener(this, true);
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer(kScrollingTimer);
    stopTimer(kAutoScrollTimer);
    mViewport->removeMouseListener(this);
    for (SmartComponent* button : {mZoomInButton, mZoomOutButton})
        if (button != nullptr)
            button->RemoveListener(this);
    // The attached component belongs to its smart record: the viewport only lets go of it.
    mViewport->setViewedComponent(nullptr, false);
    mViewport.reset();
}

void ZoomableComponent::RegisterSlots()
{
    RegisterSlot<>("ScrollToTopLeft", std::function<void()>([this] { mViewport->setViewPosition(0, 0); }));
    RegisterSlot<>("ScrollToBottomRight",
                   std::function<void()>([this] { mViewport->setViewPositionProportionately(1.0, 1.0); }));
    RegisterSlot<double, double>(
        "ScrollToProportion",
        std::function<void(double, double)>([this](double x, double y) { ScrollToProportion(x, y); }));
    RegisterSlot<int>("ChildDraggedY", std::function<void(int)>([this](int y) { ChildDraggedY(y); }));
}

std::unique_ptr<DeclarativeUI::SmartComponent> ZoomableComponent::Create(const rapidxml::xml_node<>& node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    Settings settings;
    settings.attachedName = XMLUtils::GetRequiredAttribute(shared, "attached_comp", &node, style, name);
    if (!XMLUtils::GetStringAttribute("controller_comp", &node, style, "").empty())
        QUENMAR_THROW("Zoomable " + name + " uses deprecated attribute controller_comp");
    settings.zooming = XMLUtils::GetBoolAttribute("zooming", &node, style, true, constants);
    settings.stretchWidth = XMLUtils::GetBoolAttribute("stretch-width", &node, style, false, constants);
    settings.adaptToChildrenHeight =
        XMLUtils::GetBoolAttribute("adapt-to-children-height", &node, style, false, constants);
    settings.adaptToChildrenWidth =
        XMLUtils::GetBoolAttribute("adapt-to-children-width", &node, style, false, constants);
    if (settings.adaptToChildrenHeight && settings.adaptToChildrenWidth)
        QUENMAR_THROW(name + " : A zoomable comp can't adapt to children both width and height.");
    settings.buttonCombos = XMLUtils::GetBoolAttribute("button-combos", &node, style, true, constants);
    settings.useKeyboard = XMLUtils::GetBoolAttribute("use-keyboard", &node, style, true, constants);
    auto zoomable = std::make_unique<ZoomableComponent>(name, std::move(settings));
    zoomable->SetViewAttributes(node, shared);
    return zoomable;
}

void ZoomableComponent::SetViewAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    mScrollXOnDrag = XMLUtils::GetBoolAttribute("scroll-x-on-drag", &node, style, true, constants);
    const std::string shown = XMLUtils::GetStringAttribute("show-scrollbar", &node, style, "both");
    bool showV = true;
    bool showH = true;
    if (shown == "vertical")
        showH = false;
    else if (shown == "horizontal")
        showV = false;
    else
        showV = showH = XMLUtils::GetBoolAttribute("show-scrollbar", &node, style, true, constants);
    const bool withoutBar = XMLUtils::GetBoolAttribute("scroll-without-bar", &node, style, true, constants);
    mViewport->SetScrollBarsShown(showV, showH, withoutBar, withoutBar && mScrollXOnDrag);
    mViewport->getVerticalScrollBar().setAutoHide(
        XMLUtils::GetBoolAttribute("v-scrollbar-autohide", &node, style, true, constants));
    mViewport->getHorizontalScrollBar().setAutoHide(
        XMLUtils::GetBoolAttribute("h-scrollbar-autohide", &node, style, true, constants));
    SetScrollbarWidth(XMLUtils::GetIntAttributeWithMax("scrollbar-width", &node, style, 0, constants, 10000));
    mSettings.adaptToChildrenHeight = XMLUtils::GetBoolAttribute("adapt-to-children-height", &node, style,
                                                                 mSettings.adaptToChildrenHeight, constants);
    mMaxHeight = XMLUtils::GetIntAttributeWithMax("max-height", &node, style, 0, constants, kUnboundedIntMax);
    mSettings.adaptToChildrenWidth = XMLUtils::GetBoolAttribute("adapt-to-children-width", &node, style,
                                                                mSettings.adaptToChildrenWidth, constants);
    mMaxWidth = XMLUtils::GetIntAttributeWithMax("max-width", &node, style, 0, constants, kUnboundedIntMax);
    SetScrollbarColours(
        ReadColourAttribute("scrollbar-color", &node, style, shared, juce::Colour(kDefaultScrollbarColour)),
        ReadColourAttribute("scrollbar-bg-color", &node, style, shared,
                            juce::Colour(kDefaultScrollbarBackground)));
    mDefaultScroll = {
        XMLUtils::GetIntAttributeWithMax("default-scroll-x", &node, style, 0, constants, kUnboundedIntMax),
        XMLUtils::GetIntAttributeWithMax("default-scroll-y", &node, style, 0, constants, kUnboundedIntMax)};
    mForceScrollToEnd = XMLUtils::GetBoolAttribute("force-scroll-to-end", &node, style, false, constants);
    mResizeOnlyOnScaleChange = XMLUtils::GetBoolAttribute("resize-comp-only-on-scale-factor-changed", &node,
                                                          style, false, constants);
}

// ---- Settings --------------------------------------------------------------------------------------

void ZoomableComponent::SetZooming(bool zooming)
{
    mSettings.zooming = zooming;
    repaint();
}

void ZoomableComponent::SetStretchWidth(bool stretch)
{
    mSettings.stretchWidth = stretch;
    repaint();
}

void ZoomableComponent::SetScrollXOnDrag(bool scroll)
{
    mScrollXOnDrag = scroll;
    repaint();
}

void ZoomableComponent::SetScrollbarColours(juce::Colour thumb, juce::Colour background)
{
    mScrollbarThumb = thumb;
    mScrollbarBackground = background;
    for (juce::ScrollBar* bar : {&mViewport->getVerticalScrollBar(), &mViewport->getHorizontalScrollBar()})
    {
        bar->setColour(juce::ScrollBar::thumbColourId, thumb);
        bar->setColour(juce::ScrollBar::backgroundColourId, background);
    }
}

void ZoomableComponent::SetScrollbarWidth(int width)
{
    const int thickness = width > 0 ? width : getLookAndFeel().getDefaultScrollbarWidth();
    if (thickness != mViewport->getScrollBarThickness())
        mViewport->setScrollBarThickness(thickness);
    mScrollbarWidth = static_cast<double>(width) / static_cast<double>(GetRenderScale());
}

// ---- Children ---------------------------------------------------------------------------------------

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    SmartComponent* attached = FindChild(mSettings.attachedName, false);
    if (attached == nullptr)
        throw CException("ZoomableComponent " + getName().toStdString() + " : undefined attached_comp " +
                             mSettings.attachedName,
                         "Quenmar::JuceQuenmarLib::ZoomableComponent::UpdateAfterChildrenLoading", 0);
    mAttached = attached;
    const int index = getIndexOfChildComponent(attached);
    removeChildComponent(attached);
    mViewport->setViewedComponent(attached, false);
    addChildComponent(mViewport.get(), index);
    mViewport->setVisible(true);
    mViewport->setBounds(getLocalBounds());
    mZoomInButton = FindChild(kZoomInName, false);
    mZoomOutButton = FindChild(kZoomOutName, false);
    for (SmartComponent* button : {mZoomInButton, mZoomOutButton})
        if (button != nullptr)
        {
            button->toFront(false);
            button->AddListener(this);
        }
}

void ZoomableComponent::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    mViewport->setViewPosition(mDefaultScroll);
}

void ZoomableComponent::setVisible(bool shouldBeVisible)
{
    SmartComponent::setVisible(shouldBeVisible);
    AdaptToChildren();
}

void ZoomableComponent::PropagateVisibility(bool showing)
{
    SmartComponent::PropagateVisibility(showing);
    AdaptToChildren();
}

void ZoomableComponent::RenderOpenGLTree(juce::Point<int> offset)
{
    OpenGLRenderContext* context = FindRenderContext();
    if (context == nullptr)
        return;
    // The content scrolls under the container's own rectangle only.
    const bool clipped = context->mRoot != nullptr;
    if (clipped)
    {
        juce::Rectangle<int> clip(offset.x, context->mRoot->getHeight() - getHeight() - offset.y, getWidth(),
                                  getHeight());
        context->PushClip(clip);
    }
    // The content sits in the viewport, outside the children the base pass walks.
    if (auto* attached = dynamic_cast<SmartComponent*>(mAttached);
        attached != nullptr && attached->isVisible() && attached->getParentComponent() != nullptr)
        RenderOpenGLChild(*attached, getLocalArea(attached->getParentComponent(), attached->getBounds()),
                          offset);
    SmartComponent::RenderOpenGLTree(offset);
    if (clipped)
        context->PopClip();
}

void ZoomableComponent::OnOpenGLContextCreated()
{
    SmartComponent::OnOpenGLContextCreated();
    // The viewport holds the content, so the children walk does not reach it.
    if (auto* attached = dynamic_cast<SmartComponent*>(mAttached))
        attached->OnOpenGLContextCreated();
}

void ZoomableComponent::OnOpenGLContextClosing()
{
    SmartComponent::OnOpenGLContextClosing();
    if (auto* attached = dynamic_cast<SmartComponent*>(mAttached))
        attached->OnOpenGLContextClosing();
}

// ---- Layout -----------------------------------------------------------------------------------------

void ZoomableComponent::LayoutChildren()
{
    const float scale = GetRenderScale();
    if (!mResizeOnlyOnScaleChange || scale != mLastScale)
        SmartComponent::LayoutChildren();
    mLastScale = scale;
    UpdateDrawableBounds();
    mViewport->setBounds(0, 0, getWidth(), getHeight());
    const int thickness = static_cast<int>(static_cast<double>(scale) * mScrollbarWidth);
    const int wanted = thickness > 0 ? thickness : getLookAndFeel().getDefaultScrollbarWidth();
    if (wanted != mViewport->getScrollBarThickness())
        mViewport->setScrollBarThickness(wanted);
    if (mForceScrollToEnd)
        mViewport->setViewPositionProportionately(getWidth(), getHeight());
    else
        mViewport->setViewPositionProportionately(-mScrollProportion.x, -mScrollProportion.y);
    PlaceHeaderScrollbars();
    if ((mSettings.stretchWidth || mSettings.adaptToChildrenHeight) && mAttached != nullptr)
    {
        if (mSettings.stretchWidth)
            StretchAttached();
        AdaptToChildren();
    }
}

void ZoomableComponent::PlaceHeaderScrollbars()
{
    const int w = mViewport->getWidth();
    const int h = mViewport->getHeight();
    for (const ZoomableHeader* header : mHeaders)
    {
        switch (header->GetFixedEdge())
        {
        case ZoomableHeader::kTop:
            mViewport->SetVerticalScrollbarPlacement(
                QuenmarViewport::ScrollbarPlacement{header->getHeight(), h - header->getHeight()});
            break;
        case ZoomableHeader::kBottom:
            mViewport->SetVerticalScrollbarPlacement(
                QuenmarViewport::ScrollbarPlacement{0, h - header->getHeight()});
            break;
        case ZoomableHeader::kLeft:
            mViewport->SetHorizontalScrollbarPlacement(
                QuenmarViewport::ScrollbarPlacement{header->getWidth(), w - header->getWidth()});
            break;
        case ZoomableHeader::kRight:
            mViewport->SetHorizontalScrollbarPlacement(
                QuenmarViewport::ScrollbarPlacement{0, w - header->getWidth()});
            break;
        default:
            break;
        }
    }
}

void ZoomableComponent::StretchAttached()
{
    const double ratio =
        static_cast<double>(mAttached->getWidth()) / static_cast<double>(mAttached->getHeight());
    if (mLastAttachedRatio == -1.0 || mLastAttachedRatio != ratio)
        mAspectRatio = mLastAttachedRatio = ratio;
    const bool bothBars = mViewport->isVerticalScrollBarShown() && mViewport->isHorizontalScrollBarShown();
    const int bar = bothBars ? mViewport->getVerticalScrollBar().getWidth() : 0;
    const int newWidth = getWidth() - bar;
    int newHeight = static_cast<int>(static_cast<double>(newWidth) / mAspectRatio);
    if (std::abs(newHeight - getHeight()) <= kStretchSnapPixels)
        newHeight = getHeight();
    mAttached->setSize(newWidth, newHeight);
    if (mForceScrollToEnd)
        mViewport->setViewPositionProportionately(getWidth(), getHeight());
    mLastAttachedRatio =
        static_cast<double>(mAttached->getWidth()) / static_cast<double>(mAttached->getHeight());
}

void ZoomableComponent::AdaptToChildren()
{
    if (mAttached == nullptr)
        return;
    // The maximum is a declared size: it follows the zoom as the declared
    // boxes do (the display's density would leave it at its 100 % size).
    const float scale = GetComponentScale();
    const bool height = mSettings.adaptToChildrenHeight;
    if (!height && !mSettings.adaptToChildrenWidth)
        return;
    const int limit = static_cast<int>(scale * static_cast<float>(height ? mMaxHeight : mMaxWidth));
    const int n = std::min(height ? mAttached->getHeight() : mAttached->getWidth(), limit);
    if (n == (height ? getHeight() : getWidth()))
        return;
    const juce::Rectangle<int> bounds = height ? getBounds().withHeight(n) : getBounds().withWidth(n);
    if (SmartComponent* ancestor = FindSmartAncestor())
        ancestor->StoreChildLayout(this, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    setBounds(bounds);
}

void ZoomableComponent::FitHolderToContent(const DeclarativeUI::SmartComponent& content)
{
    auto* holder = dynamic_cast<ZoomableComponent*>(content.FindSmartAncestor());
    if (holder != nullptr && holder->isShowing())
        holder->AdaptToChildren();
}

void ZoomableComponent::ScrollHolderTo(juce::Component& content, juce::Rectangle<int> box)
{
    auto* holder = content.findParentComponentOfClass<ZoomableComponent>();
    if (holder == nullptr || holder->mAttached == nullptr || box.isEmpty())
        return;
    // The box's own height is the border the viewport scrolls it in by, at
    // once: the whole box comes into view in one step.
    const juce::Point<int> at = holder->mAttached->getLocalPoint(&content, juce::Point<int>(0, box.getY()));
    holder->AutoScrollAt(at.x, at.y, box.getHeight(), kScrollToBoxSpeed);
}

void ZoomableComponent::onSmartComponentResized(SmartComponent* /*component*/)
{
    AdaptToChildren();
}

// ---- Scrolling and zooming ----------------------------------------------------------------------------

void ZoomableComponent::ScrollBy(int axis, int delta)
{
    if (mAttached == nullptr || (axis != kVertical && axis != kHorizontal))
        return;
    if (axis == kVertical)
        mAttached->setTopLeftPosition(
            mAttached->getX(),
            std::clamp(mAttached->getY() + delta, std::min(0, getHeight() - mAttached->getHeight()), 0));
    else
        mAttached->setTopLeftPosition(
            std::clamp(mAttached->getX() + delta, std::min(0, getWidth() - mAttached->getWidth()), 0),
            mAttached->getY());
    StoreScrollProportion();
}

void ZoomableComponent::StoreScrollProportion()
{
    const auto proportion = [](int start, int size, int view)
    { return size == view ? 0.0f : static_cast<float>(start) / static_cast<float>(size - view); };
    mScrollProportion = {proportion(mAttached->getX(), mAttached->getWidth(), mViewport->getViewWidth()),
                         proportion(mAttached->getY(), mAttached->getHeight(), mViewport->getViewHeight())};
}

void ZoomableComponent::AutoScrollAt(int x, int y, int border, int speed)
{
    mViewport->autoScroll(x - mViewport->getViewPositionX(), y - mViewport->getViewPositionY(), border,
                          speed);
}

void ZoomableComponent::ScrollToProportion(double x, double y)
{
    mViewport->setViewPositionProportionately(std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0));
}

void ZoomableComponent::ZoomAt(int axis, float factor, juce::Point<int> anchor)
{
    juce::Component* attached = mAttached;
    if (attached == nullptr)
        return;
    if (axis == kVertical)
        attached->setBounds(
            attached->getX(), ZoomedStart(attached->getY(), anchor.y, factor - 1.0f), attached->getWidth(),
            std::max(static_cast<int>(static_cast<float>(attached->getHeight()) * factor), getHeight()));
    else if (axis == kHorizontal)
        ZoomHorizontally(factor, anchor.x);
}

void ZoomableComponent::ZoomHorizontally(float factor, int anchorX)
{
    juce::Component* attached = mAttached;
    attached->setBounds(
        ZoomedStart(attached->getX(), anchorX, factor - 1.0f), attached->getY(),
        std::max(static_cast<int>(static_cast<float>(attached->getWidth()) * factor), getWidth()),
        attached->getHeight());
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (mAttached == nullptr || component == nullptr)
        return;
    const int anchor = juce::roundToInt(event.mouseDownPosition.x);
    if (component == mZoomInButton)
        ZoomHorizontally(kZoomInFactor, anchor);
    else if (component == mZoomOutButton)
        ZoomHorizontally(kZoomOutFactor, anchor);
}

// ---- Mouse --------------------------------------------------------------------------------------------

void ZoomableComponent::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mMouseDownScreen = event.getScreenPosition();
    mLastMouse = event.getScreenPosition();
    if (mSettings.zooming && (!mSettings.buttonCombos || event.mods.isCtrlDown()))
    {
        event.source.enableUnboundedMouseMovement(true, false);
        mZoomDragActive = true;
    }
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mAttached == nullptr)
        return;
    const juce::Point<int> current = event.getScreenPosition();
    const int dy = current.y - mLastMouse.y;
    const juce::Point<int> anchor = event.getEventRelativeTo(this).getMouseDownPosition();
    const bool shift = event.mods.isShiftDown();
    if (mZoomDragActive)
    {
        if (mSettings.buttonCombos && shift)
            ZoomAt(kVertical, 1.0f + static_cast<float>(dy) / static_cast<float>(mAttached->getHeight()),
                   anchor);
        else
            ZoomHorizontally(1.0f + static_cast<float>(dy) / static_cast<float>(getHeight()), anchor.x);
    }
    if (mScrollXOnDrag && !shift && (!mSettings.buttonCombos || !mZoomDragActive))
        mViewport->setViewPosition(mViewport->getViewPositionX() + mLastMouse.x - current.x,
                                   mViewport->getViewPositionY());
    mLastMouse = current;
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    if (mZoomDragActive)
        RestoreMouseCursorPosition(this, event, mMouseDownScreen);
    mZoomDragActive = false;
    // The next drag starts its auto-scroll afresh.
    mAutoScrollStep = 0;
    stopTimer(kAutoScrollTimer);
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    SmartComponent::mouseDoubleClick(event);
    if (mSettings.zooming && event.mods.isCtrlDown() && mAttached != nullptr)
        mAttached->setBounds(0, 0, getWidth(), getHeight());
}

void ZoomableComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // As a listener of the content this container hears every wheel over it
    // with the whole movement; only what its viewport left over (or a wheel
    // over its own children) goes on to the parent, or an outer container
    // would scroll as well.
    if (event.eventComponent != this)
        return;
    SmartComponent::mouseWheelMove(event, wheel);
}

// ---- Scrolling signal and auto-scroll --------------------------------------------------------------

void ZoomableComponent::VisibleAreaChanged(const juce::Rectangle<int>& area)
{
    if (area.getWidth() == getWidth() && area.getHeight() == getHeight())
        return;
    if (mAttached != nullptr)
        StoreScrollProportion();
    startTimer(kScrollingTimer, kScrollingEndMs);
    mScrolling = true;
    mIsScrolling(1);
}

void ZoomableComponent::ChildDraggedY(int y)
{
    // A drag reports every move: the scroll keeps going while the pointer
    // stays in the same border and ends once it leaves it.
    int wanted = 0;
    if (y < kAutoScrollBorder)
        wanted = -kAutoScrollStep;
    else if (y > getHeight() - kAutoScrollBorder)
        wanted = kAutoScrollStep;
    if (wanted == mAutoScrollStep)
        return;
    mAutoScrollStep = wanted;
    if (wanted == 0)
        stopTimer(kAutoScrollTimer);
    else
        startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
}

void ZoomableComponent::timerCallback(int timerId)
{
    if (timerId == kScrollingTimer)
    {
        if (mScrolling)
        {
            mScrolling = false;
            stopTimer(kScrollingTimer);
            mIsScrolling(0);
        }
        return;
    }
    if (timerId != kAutoScrollTimer)
        return;
    stopTimer(kAutoScrollTimer);
    const juce::Point<int> before = mViewport->getViewPosition();
    mViewport->setViewPosition(before + juce::Point<int>(0, mAutoScrollStep));
    if (mViewport->getViewPosition() != before)
        startTimer(kAutoScrollTimer, kAutoScrollPeriodMs);
}

} // namespace Quenmar::JuceQuenmarLib
