#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "Tutorials/TutoZoneSelection/EditedZone.h"
#include "widgets/OpenGLRenderedSmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}
class ZoomableComponent;

/// Which part of a zone a left press grabbed.
enum class ZoneEditMode : int
{
    kNone = 0,
    kMove = 1,
    kRightEdge = 2,
    kBottomEdge = 3,
    kTopEdge = 4,
    kLeftEdge = 5,
};

/// The overlay over the instrument's main view on which the tutorial editor
/// shows the current step's zones: it dims all but the zones, outlines and
/// badges them, and lets the author draw, move, resize, number and delete
/// them with the mouse. Message thread; the dimming is drawn in the OpenGL
/// pass when there is one, else painted.
class TutoZoneSelection : public OpenGLRenderedSmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kTag = "tuto_zones_selection";
    static constexpr const char* kScrolledSlot = "ViewportScrolled";
    /// Half the width of the band around an edge that grabs it, in pixels.
    static constexpr int kEdgeGrab = 5;
    static constexpr juce::uint32 kDimColour = 0x7D000000u; // black at 125/255
    static constexpr float kOutlineWidth = 3.0f;
    static constexpr float kFirstLineWidth = 5.0f;
    static constexpr float kBadgeDesignSize = 40.0f;
    /// Menu item ids: "Delete", "None", then "1" to "9".
    static constexpr int kDeleteItem = 1;
    static constexpr int kNoIdItem = 2;
    static constexpr int kFirstIdItem = 3;
    static constexpr int kLastIdItem = 11;

    explicit TutoZoneSelection(const std::string& name);
    ~TutoZoneSelection() override;

    /// The tag's creator. A "viewport" naming no built component, or a
    /// zoomable whose "IsScrolling" cannot be connected, raises CException.
    static std::unique_ptr<SmartComponent> Create(const rapidxml::xml_node<>& element,
                                                  const std::string& name, DeclarativeUI::SShared& registry);

    const std::vector<EditedZone>& GetZones() const { return mZones; }
    /// Takes a copy of the list and redraws.
    void SetZones(const std::vector<EditedZone>& zones);
    /// The vertical view position of the main view; 0 without one.
    int GetScrollY() const;
    ZoomableComponent* GetZoomable() const { return mZoomable; }
    ZoneEditMode GetEditMode() const { return mEditMode; }

    juce::Rectangle<int> GetMoveArea(const EditedZone& zone) const;
    juce::Rectangle<int> GetRightEdgeArea(const EditedZone& zone) const;
    juce::Rectangle<int> GetBottomEdgeArea(const EditedZone& zone) const;
    juce::Rectangle<int> GetTopEdgeArea(const EditedZone& zone) const;
    juce::Rectangle<int> GetLeftEdgeArea(const EditedZone& zone) const;

    /// What is dimmed, in widget coordinates: the visible area less the zones.
    juce::RectangleList<int> GetDimArea() const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    void PaintBackground(juce::Graphics& g) override;
    void RenderOpenGLUnderTexture() override;

private:
    /// The area of that mode for the zone; empty for none.
    juce::Rectangle<int> GetArea(const EditedZone& zone, ZoneEditMode mode) const;
    static juce::MouseCursor CursorOf(ZoneEditMode mode);
    /// Offers the menu of the first zone from index on under position.
    void OfferMenu(juce::Point<int> position, std::size_t from);
    /// Applies a zone menu's item to the zone at index; true when it was one.
    bool ApplyMenuChoice(std::size_t index, int item);
    juce::Component* GetWheelTarget() const;
    void Redraw();
    /// The visible part of the main view's content (or the widget), in content coordinates.
    juce::Rectangle<int> GetVisibleArea() const;

    ZoomableComponent* mZoomable = nullptr;
    std::optional<juce::Point<int>> mStartPoint;
    juce::Point<int> mAppliedDrag;
    std::vector<EditedZone> mZones;
    std::size_t mEditedZone = 0;
    ZoneEditMode mEditMode = ZoneEditMode::kNone;
};

} // namespace Quenmar::JuceQuenmarLib
