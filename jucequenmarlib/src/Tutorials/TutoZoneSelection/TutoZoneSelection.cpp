#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr const char* kViewportAttribute = "viewport";
constexpr const char* kNotZoomable = "The main viewport of this plugin is not a zoomable component.";

juce::Rectangle<int> ToJuce(const ZoneRect& rect)
{
    return {rect.x, rect.y, rect.w, rect.h};
}

ZoneRect FromJuce(const juce::Rectangle<int>& rect)
{
    return {rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight()};
}

/// A range from start to start + length (length may be negative: empty).
juce::Rectangle<int> Span(int x, int width, int y, int height)
{
    return {x, y, std::max(0, width), std::max(0, height)};
}

} // namespace

TutoZoneSelection::TutoZoneSelection(const std::string& name)
    : OpenGLRenderedSmartComponent(name), ISmartComponentListener(name)
{
    mIsOpenGLRendered = true;
    RegisterSlot<int>(kScrolledSlot, std::function<void(int)>([](int) {}));
}

TutoZoneSelection::~TutoZoneSelection() = default;

std::unique_ptr<SmartComponent> TutoZoneSelection::Create(const rapidxml::xml_node<>& element,
                                                          const std::string& name,
                                                          DeclarativeUI::SShared& registry)
{
    auto selection = std::make_unique<TutoZoneSelection>(name);
    const std::string viewport = registry.GetStyledAttribute(element, kViewportAttribute);
    if (viewport.empty())
        return selection;
    const auto found = registry.GetComponents().find(viewport);
    if (found == registry.GetComponents().end() || found->second == nullptr)
        QUENMAR_THROW(name + ": viewport comp " + viewport + " not found.");
    auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second);
    if (zoomable == nullptr)
    {
        QUENMAR_LOG("common", LogLevel::Warning, kNotZoomable);
        return selection;
    }
    selection->mZoomable = zoomable;
    if (!DeclarativeUI::SignalConnector(*zoomable, *selection).Connect("IsScrolling", kScrolledSlot))
        QUENMAR_THROW(name + ": can't connect to signal IsScrolling of zoomable " +
                      zoomable->getName().toStdString());
    return selection;
}

void TutoZoneSelection::SetZones(const std::vector<EditedZone>& zones)
{
    mZones = zones;
    mEditMode = ZoneEditMode::kNone;
    Redraw();
}

int TutoZoneSelection::GetScrollY() const
{
    if (mZoomable == nullptr || mZoomable->GetAttached() == nullptr)
        return 0;
    return mZoomable->GetViewport().getViewPositionY();
}

juce::Rectangle<int> TutoZoneSelection::GetMoveArea(const EditedZone& zone) const
{
    const ZoneRect& r = zone.scaledRect;
    const int top = r.y - GetScrollY();
    return Span(r.x, r.w, top + kEdgeGrab, std::max(0, r.h - 2 * kEdgeGrab));
}

juce::Rectangle<int> TutoZoneSelection::GetRightEdgeArea(const EditedZone& zone) const
{
    const ZoneRect& r = zone.scaledRect;
    return Span(r.x + r.w - kEdgeGrab, 2 * kEdgeGrab, r.y - GetScrollY(), r.h);
}

juce::Rectangle<int> TutoZoneSelection::GetBottomEdgeArea(const EditedZone& zone) const
{
    const ZoneRect& r = zone.scaledRect;
    return Span(r.x, r.w, r.y + r.h - GetScrollY() - kEdgeGrab, 2 * kEdgeGrab);
}

juce::Rectangle<int> TutoZoneSelection::GetTopEdgeArea(const EditedZone& zone) const
{
    const ZoneRect& r = zone.scaledRect;
    return Span(r.x, r.w, r.y - GetScrollY() - kEdgeGrab, 2 * kEdgeGrab);
}

juce::Rectangle<int> TutoZoneSelection::GetLeftEdgeArea(const EditedZone& zone) const
{
    const ZoneRect& r = zone.scaledRect;
    return Span(r.x - kEdgeGrab, 2 * kEdgeGrab, r.y - GetScrollY(), r.h);
}

juce::Rectangle<int> TutoZoneSelection::GetArea(const EditedZone& zone, ZoneEditMode mode) const
{
    switch (mode)
    {
    case ZoneEditMode::kMove:
        return GetMoveArea(zone);
    case ZoneEditMode::kRightEdge:
        return GetRightEdgeArea(zone);
    case ZoneEditMode::kBottomEdge:
        return GetBottomEdgeArea(zone);
    case ZoneEditMode::kTopEdge:
        return GetTopEdgeArea(zone);
    case ZoneEditMode::kLeftEdge:
        return GetLeftEdgeArea(zone);
    case ZoneEditMode::kNone:
        break;
    }
    return {};
}

juce::MouseCursor TutoZoneSelection::CursorOf(ZoneEditMode mode)
{
    switch (mode)
    {
    case ZoneEditMode::kMove:
        return juce::MouseCursor::DraggingHandCursor;
    case ZoneEditMode::kRightEdge:
        return juce::MouseCursor::RightEdgeResizeCursor;
    case ZoneEditMode::kBottomEdge:
        return juce::MouseCursor::BottomEdgeResizeCursor;
    case ZoneEditMode::kTopEdge:
        return juce::MouseCursor::TopEdgeResizeCursor;
    case ZoneEditMode::kLeftEdge:
        return juce::MouseCursor::LeftEdgeResizeCursor;
    case ZoneEditMode::kNone:
        break;
    }
    return juce::MouseCursor::NormalCursor;
}

void TutoZoneSelection::mouseMove(const juce::MouseEvent& event)
{
    // Hover tries the left edge before the top one; a press the other way round.
    static constexpr ZoneEditMode kHoverOrder[] = {ZoneEditMode::kMove, ZoneEditMode::kRightEdge,
                                                   ZoneEditMode::kBottomEdge, ZoneEditMode::kLeftEdge,
                                                   ZoneEditMode::kTopEdge};
    const juce::Point<int> position = event.getPosition();
    for (const EditedZone& zone : mZones)
        for (ZoneEditMode mode : kHoverOrder)
            if (GetArea(zone, mode).contains(position))
            {
                setMouseCursor(CursorOf(mode));
                return;
            }
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void TutoZoneSelection::mouseDown(const juce::MouseEvent& event)
{
    const juce::Point<int> position = event.getPosition();
    if (event.mods.isRightButtonDown())
    {
        OfferMenu(position, 0);
        return;
    }
    static constexpr ZoneEditMode kPressOrder[] = {ZoneEditMode::kMove, ZoneEditMode::kRightEdge,
                                                   ZoneEditMode::kBottomEdge, ZoneEditMode::kTopEdge,
                                                   ZoneEditMode::kLeftEdge};
    for (std::size_t i = 0; i < mZones.size(); ++i)
        for (ZoneEditMode mode : kPressOrder)
            if (GetArea(mZones[i], mode).contains(position))
            {
                mEditMode = mode;
                mEditedZone = i;
                setMouseCursor(CursorOf(mode));
                repaint();
                return;
            }
    mStartPoint = position;
}

void TutoZoneSelection::OfferMenu(juce::Point<int> position, std::size_t from)
{
    for (std::size_t i = from; i < mZones.size(); ++i)
    {
        if (!GetMoveArea(mZones[i]).contains(position))
            continue;
        juce::PopupMenu ids;
        ids.addItem(kNoIdItem, "None");
        for (int item = kFirstIdItem; item <= kLastIdItem; ++item)
            ids.addItem(item, juce::String(item - kFirstIdItem + 1));
        juce::PopupMenu menu;
        menu.addItem(kDeleteItem, "Delete");
        menu.addSubMenu("Zone ID", ids);
        // The menu answers later: the widget may be gone and the list changed by then.
        juce::Component::SafePointer<TutoZoneSelection> self(this);
        auto chosen = [self, position, i](int item)
        {
            if (self == nullptr)
                return;
            if (item == 0)
                self->OfferMenu(position, i + 1);
            else
                self->ApplyMenuChoice(i, item);
        };
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(), chosen);
        return;
    }
}

bool TutoZoneSelection::ApplyMenuChoice(std::size_t index, int item)
{
    if (index >= mZones.size())
        return false;
    if (item == kDeleteItem)
    {
        mZones.erase(mZones.begin() + static_cast<std::ptrdiff_t>(index));
        mEditMode = ZoneEditMode::kNone;
        Redraw();
        return true;
    }
    if (item == kNoIdItem)
        mZones[index].id.clear();
    else if (item >= kFirstIdItem && item <= kLastIdItem)
        mZones[index].id = std::to_string(item - kFirstIdItem + 1);
    else
        return false;
    repaint();
    return true;
}

void TutoZoneSelection::mouseDrag(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || mEditMode == ZoneEditMode::kNone || mEditedZone >= mZones.size())
        return;
    const juce::Point<int> distance = event.getOffsetFromDragStart();
    const int dx = distance.x - mAppliedDrag.x;
    const int dy = distance.y - mAppliedDrag.y;
    ZoneRect& r = mZones[mEditedZone].scaledRect;
    switch (mEditMode)
    {
    case ZoneEditMode::kMove:
        r.x += dx;
        r.y += dy;
        mAppliedDrag = distance;
        break;
    case ZoneEditMode::kRightEdge:
        r.w += dx;
        mAppliedDrag.x = distance.x;
        break;
    case ZoneEditMode::kBottomEdge:
        r.h += dy;
        mAppliedDrag.y = distance.y;
        break;
    case ZoneEditMode::kTopEdge:
        r.y += dy;
        r.h = r.h - dy < 1 ? 0 : r.h - dy;
        mAppliedDrag.y = distance.y;
        break;
    case ZoneEditMode::kLeftEdge:
        r.x += dx;
        r.w = r.w - dx < 1 ? 0 : r.w - dx;
        mAppliedDrag.x = distance.x;
        break;
    case ZoneEditMode::kNone:
        break;
    }
    Redraw();
}

void TutoZoneSelection::mouseUp(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown())
        return;
    const juce::Point<int> end = event.getPosition();
    if (mEditMode == ZoneEditMode::kNone && mStartPoint.has_value() && *mStartPoint != end)
    {
        const int scroll = GetScrollY();
        const juce::Point<int> a(mStartPoint->x, mStartPoint->y + scroll);
        const juce::Point<int> b(end.x, end.y + scroll);
        const juce::Rectangle<float> dragged(
            static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, b.y)),
            static_cast<float>(std::abs(b.x - a.x)), static_cast<float>(std::abs(b.y - a.y)));
        const float scale = GetScale();
        EditedZone zone;
        if (scale > 0.0f)
            zone.rect = FromJuce((dragged / scale).getSmallestIntegerContainer());
        zone.scaledRect = ScaleZoneRect(zone.rect, scale);
        mZones.push_back(zone);
        mStartPoint.reset();
    }
    mEditMode = ZoneEditMode::kNone;
    mAppliedDrag = {};
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Redraw();
}

juce::Component* TutoZoneSelection::GetWheelTarget() const
{
    if (mZoomable != nullptr && mZoomable->GetAttached() != nullptr)
        return &mZoomable->GetViewport();
    return getParentComponent();
}

void TutoZoneSelection::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (juce::Component* target = GetWheelTarget())
        target->mouseWheelMove(event.getEventRelativeTo(target), wheel);
}

void TutoZoneSelection::Redraw()
{
    RepaintRenderCache();
    repaint();
}

juce::Rectangle<int> TutoZoneSelection::GetVisibleArea() const
{
    if (mZoomable != nullptr)
        return mZoomable->GetAttached() != nullptr ? mZoomable->GetViewport().getViewArea()
                                                   : juce::Rectangle<int>();
    if (getWidth() < 1 || getHeight() < 1)
        return {};
    return getLocalBounds();
}

juce::RectangleList<int> TutoZoneSelection::GetDimArea() const
{
    juce::RectangleList<int> area(GetVisibleArea());
    for (const EditedZone& zone : mZones)
        area.subtract(ToJuce(zone.scaledRect));
    area.offsetAll(0, -GetScrollY());
    return area;
}

void TutoZoneSelection::PaintBackground(juce::Graphics& g)
{
    const int scroll = GetScrollY();
    // Without the OpenGL pass the dimming and the outlines are painted here.
    if (GetCachedTexture() == nullptr)
    {
        g.setColour(juce::Colour(kDimColour));
        for (const juce::Rectangle<int>& part : GetDimArea())
            g.fillRect(part);
        g.setColour(juce::Colours::red);
        for (const EditedZone& zone : mZones)
            g.drawRect(ToJuce(zone.scaledRect).translated(0, -scroll).toFloat(), kOutlineWidth);
    }
    const float badge = kBadgeDesignSize * GetScale();
    const int side = static_cast<int>(badge);
    // The component's own text font, at the badge's height.
    g.setFont(GetTextPart().GetFont().withPointHeight(badge));
    for (const EditedZone& zone : mZones)
    {
        if (zone.id.empty())
            continue;
        // At the zone's corner where the zone shows, scrolled like its outline.
        const juce::Rectangle<int> box(zone.scaledRect.x, zone.scaledRect.y - scroll, side, side);
        g.setColour(juce::Colours::red);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(box.getX()), static_cast<float>(box.getY()),
                                          badge, badge));
        g.setColour(juce::Colours::black);
        g.drawText(zone.id, box, juce::Justification::centred, true);
    }
}

void TutoZoneSelection::RenderOpenGLUnderTexture()
{
    using namespace juce::gl;
    const juce::Colour dim(kDimColour);
    glOrtho(0.0, getWidth(), getHeight(), 0.0, -1.0, 1.0);
    glColor4f(dim.getFloatRed(), dim.getFloatGreen(), dim.getFloatBlue(), dim.getFloatAlpha());
    for (const juce::Rectangle<int>& part : GetDimArea())
        glRectf(static_cast<float>(part.getX()), static_cast<float>(part.getY()),
                static_cast<float>(part.getRight()), static_cast<float>(part.getBottom()));
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glLineWidth(kFirstLineWidth);
    const int scroll = GetScrollY();
    for (const EditedZone& zone : mZones)
    {
        glLineWidth(kOutlineWidth);
        const auto x1 = static_cast<float>(zone.scaledRect.x);
        const auto x2 = static_cast<float>(zone.scaledRect.x + zone.scaledRect.w);
        const auto y1 = static_cast<float>(zone.scaledRect.y - scroll);
        const auto y2 = static_cast<float>(zone.scaledRect.y + zone.scaledRect.h - scroll);
        const float segments[4][4] = {{x1, y1, x2, y1}, {x1, y2, x2, y2}, {x1, y1, x1, y2}, {x2, y1, x2, y2}};
        for (const auto& s : segments)
        {
            glBegin(GL_LINES);
            glVertex2f(s[0], s[1]);
            glVertex2f(s[2], s[3]);
            glEnd();
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
