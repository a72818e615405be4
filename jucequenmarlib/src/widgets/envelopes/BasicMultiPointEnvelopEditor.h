#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMouseBoundsScrollComp.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A breakpoint envelope whose points ("Point 0", "Point 1"...) are dragged
/// by the mouse, each point's x and level held in a parameter pair (binding
/// index 2k and 2k + 1 of point k, normalised 0..1) and the number of points
/// in use in the role "EnvelopLastActivePointIndex" (count - 1). Points keep
/// their x order and never pass their neighbours. Display mode 3 is the
/// editable look. Optional roles: "Snap To Grid" (snapping x, and y with
/// "grid-size-y", to a grid of "grid-size" columns within "magnetism" of a
/// line) and "LinkFirstAndLast" (the first and last points share their
/// level, also set by "link-first-last"); "zero-first-last" pins both ends.
/// This is the part of the multipoint editor the looping editor stands on.
/// Message thread only.
class BasicMultiPointEnvelopEditor : public DeclarativeUI::SmartComponent,
                                     public DeclarativeUI::SmartViewOwner,
                                     public DeclarativeUI::IViewControlled,
                                     public DraggablePoint::Owner,
                                     public IMouseBoundsScrollComp
{
public:
    static constexpr const char* kPointCountRole = "EnvelopLastActivePointIndex";
    static constexpr const char* kPointMovedSignal = "PointMoved";
    static constexpr int kEditableMode = 3;
    static constexpr int kPointSize = 12;
    static constexpr const char* kSnapToGridRole = "Snap To Grid";
    static constexpr const char* kLinkFirstAndLastRole = "LinkFirstAndLast";
    static constexpr float kDefaultMagnetism = 0.2f;
    static constexpr float kMaxMagnetism = 0.5f;
    static constexpr float kDefaultGridAlpha = 0.08f;
    static constexpr float kDefaultGridSnapFactor = 2.5f;
    static constexpr float kDefaultGridQuarterLineFactor = 2.8f;

    /// The element's editor, bound to its "param" list.
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// The parameter names of a binding: its titles, else the parameters' own names.
    static std::vector<std::string> BindingNames(const DeclarativeUI::IViewControlled& view,
                                                 const std::vector<int>& ids,
                                                 const std::vector<std::string>& titles);

    BasicMultiPointEnvelopEditor(const std::string& name,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    // ---- The operations derived editors extend -----------------------------------------------------
    /// The x (normalised) a point index takes by default: spread evenly.
    virtual float GetDefaultX(int index) const;
    /// Inserts a point at (x, y) pixels in x order; the new index, -1 when full.
    virtual int AddPoint(float x, float y, bool notify);
    /// Removes a point other than the first and the last.
    virtual void RemovePoint(int index, bool notify);
    /// Reads the roles from the parameter names and the editor's attributes.
    virtual void BindParameters(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                                const DeclarativeUI::SShared& shared);
    virtual void SetPointCount(int count);
    /// Centres the point on its values.
    void RepositionPoint(int index);
    /// A point moved: its signal.
    virtual void PointMoved(int index);
    virtual void SetDisplayMode(int mode);

    // ---- DraggablePoint::Owner ---------------------------------------------------------------------
    void PointDragged(int index, juce::Point<int> centre, const juce::MouseEvent& event) override;
    void PointReleased(int index, const juce::MouseEvent& event) override;
    void PointPressed(int index, juce::Point<int> centre, const juce::MouseEvent& event) override;
    /// Removes a point other than the first and the last.
    void PointDoubleClicked(int index, const juce::MouseEvent& event) override;

    int GetPointCount() const { return static_cast<int>(mPoints.size()); }
    /// Every point but the first (0 < index < count); null otherwise.
    DraggablePoint* GetDraggablePoint(int index) override;
    int GetMaxPoints() const { return mMaxPoints; }
    int GetDisplayMode() const { return mDisplayMode; }
    DraggablePoint* GetPoint(int index) const;
    /// The point's normalised x and level; 0 for an index outside the points in use.
    float GetPointX(int index) const;
    float GetPointY(int index) const;
    /// A normalised position (x, or y from the top) pulled onto the nearest of
    /// `divisions` grid lines when within the magnetism.
    float SnapToGrid(float position, int divisions) const;
    bool IsSnapping() const { return mSnapToGrid; }
    bool IsLinkingFirstAndLast() const { return mLinkFirstAndLast; }
    int GetGridSize() const { return mGridSize; }
    /// The alpha of vertical grid line i (1..grid size) for a border alpha.
    std::uint8_t GridLineAlpha(std::uint8_t borderAlpha, int line, int lines) const;
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    bool GetZeroLastY() const { return mZeroLastY; }

protected:
    /// The parameter ids of the binding, in the description's order.
    const std::vector<int>& GetBoundIds() const { return mIds; }
    /// Writes point index's x and level to its parameters (no echo).
    void SendPoint(int index);
    /// Writes every point from index on, and the count.
    void SendPointsFrom(int index);
    /// The centre of a normalised position.
    juce::Point<float> ToPixels(float x, float y) const;
    void SetPointValues(int index, float x, float y);
    /// The point ids of the binding (x of point k at 2k, level at 2k + 1).
    int PointXId(int index) const;
    int PointYId(int index) const;

private:
    void BuildPoints();
    void ReadGridAndLinks(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                          const DeclarativeUI::SShared& shared);
    /// After an end point's level changed: the other end takes it (written).
    void FollowLinkedEnd(int movedIndex);
    void PaintGrid(juce::Graphics& g);
    void RenumberPoints();
    std::unique_ptr<DraggablePoint> MakePoint(int index);

    std::vector<int> mIds;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<float> mX;
    std::vector<float> mY;
    int mMaxPoints = 2;
    int mPointCountParamId = -1;
    int mDisplayMode = kEditableMode;
    juce::Colour mHighlightColour{0x00ffffffu};
    juce::Colour mSegmentColour{0xffffffffu};
    bool mZeroLastY = false;
    bool mZeroFirstLast = false;
    bool mLinkFirstAndLast = false;
    bool mInvertLinkParam = false;
    int mLinkParamId = -1;
    bool mSnapToGrid = false;
    int mSnapParamId = -1;
    int mGridSize = -1;
    int mGridSizeY = -1;
    bool mDisplayGrid = true;
    float mMagnetism = kDefaultMagnetism;
    float mGridColourAlpha = kDefaultGridAlpha;
    float mGridSnapFactor = kDefaultGridSnapFactor;
    float mGridQuarterLineFactor = kDefaultGridQuarterLineFactor;
    boost::signals2::signal<void(int)> mPointMoved;
};

} // namespace Quenmar::JuceQuenmarLib
