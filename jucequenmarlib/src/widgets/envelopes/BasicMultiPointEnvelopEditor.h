#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/editors/DraggablePoint.h"
#include "widgets/editors/IMultiPointEnvelopeEditor.h"
#include "widgets/editors/RandomnessMarker.h"
#include "widgets/editors/MultiPointEnvelopeModel.h"

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;

namespace DeclarativeUI
{
class SShared;
}

/// A breakpoint envelope whose points ("Point 0", "Point 1"...) are dragged
/// by the mouse, each point's x and level held in a parameter pair (binding
/// index 2k and 2k + 1 of point k, normalised 0..1) and the number of points
/// in use in the role "EnvelopLastActivePointIndex" (count - 1). Points keep
/// their x order and never pass their neighbours. Status 3 is the
/// editable look. Optional roles: "Snap To Grid" (snapping x, and y with
/// "grid-size-y", to a grid of "grid-size" columns within "magnetism" of a
/// line) and "LinkFirstAndLast" (the first and last points share their
/// level, also set by "link-first-last"); "zero-first-last" pins both ends.
/// "Edited Point", "Edited X" and "Edited Y" follow and edit the highlighted
/// point; "Bipolar" centres the levels; "Scale" scales the drawn curve;
/// "Feedback Current Phase" and "Current Phase Position" place the playback
/// marker; with "has-tension" the segments' curves are read from binding
/// index 2 x max-points + segment and drawn bent. The points and their rules
/// live in the shared editor's MultiPointEnvelopeModel, its one store.
/// This is the part of the multipoint editor the looping editor stands on.
/// Message thread only.
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor,
                                     public DeclarativeUI::SmartViewOwner,
                                     public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kPointCountRole = "EnvelopLastActivePointIndex";
    static constexpr int kEditableMode = 3;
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

    /// The handle of a segment that cannot be bent: it draws nothing and lets
    /// every click through to the editor; it only keeps the segment's bend.
    class NotBendableSegment : public BendableSegment
    {
    public:
        NotBendableSegment(const std::string& name, IMultiPointEnvelopeEditor& editor, int index);
        void paint(juce::Graphics& g) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;
        void mouseDoubleClick(const juce::MouseEvent& event) override;
    };

    BasicMultiPointEnvelopEditor(const std::string& name,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids);
    ~BasicMultiPointEnvelopEditor() override;

    /// Appends a listener (once); it must outlive the editor or be removed.
    void AddEnvelopeListener(EnvelopeListener* listener);
    void RemoveEnvelopeListener(EnvelopeListener* listener);
    /// Background presses add points, and points and handles are shown and
    /// enabled, only while editable.
    void SetEditable(bool editable);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void mouseDown(const juce::MouseEvent& event) override;

    // ---- The operations derived editors extend -----------------------------------------------------
    /// The x (normalised) a point index takes by default: spread evenly.
    virtual float GetDefaultX(int index) const;
    /// Inserts a point at pixel (x, y) in x order: the segment it splits takes
    /// leftCurve, the new segment after it rightCurve. The new index, -1 when full.
    int AddPoint(int x, int y, float leftCurve, float rightCurve, bool notify) override;
    /// Removes a point other than the first; the last only while CanRemoveLastPoint().
    void RemovePoint(int index, bool notify) override;
    /// The last point may go only while it is free and neither linked nor pinned to zero.
    bool CanRemoveLastPoint() const override;
    /// Reads the roles from the parameter names and the editor's attributes.
    virtual void BindParameters(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                                const DeclarativeUI::SShared& shared);
    /// Points, handles and markers made anew from the parameters (the count within the limits).
    void RebuildPoints(bool sendLastPoint) override;
    /// Uses `count` points: new ones after the last, removals before it; every
    /// value is read from the parameters again.
    void SetNumPoints(int count) override;
    /// Centres the point on its values; the handles on both sides, its marker
    /// and the outline follow.
    void UpdatePointPosition(int index) override;
    /// The ends pinned to zero stay; a moved end carries the linked other end
    /// along, and a last point held at zero keeps its level.
    void MovePoint(int x, int y, int index, bool send, bool relative) override;
    /// The look: 0 behind the others, 1 faint, 2 highlighted, 3 editable (the
    /// only one that takes clicks).
    virtual void SetStatus(int mode);
    /// True for a parameter name that plays a role (and so is no segment curve).
    virtual bool IsRoleName(const std::string& name) const;

    // ---- The model: the bound parameters' values -----------------------------------------------------
    /// The "EnvelopLastActivePointIndex" step + 1; every point when that role is not bound.
    int GetNumPoints() const override;
    float GetPointX(int index) const override;
    /// The level parameter's value; the middle line without level.
    float GetPointY(int index) const override;
    /// The curve parameter's value; straight for a segment without one.
    float GetSegmentCurve(int segment) const override;
    /// A point's x and level randomness (0 without a bound "RandX"/"RandY" parameter).
    float GetRandX(int index) const override;
    float GetRandY(int index) const override;
    float PixelToNormX(int x, int previous) const override;
    float PixelToNormY(int y) const override;
    int GetPointPixelX(int index) const override;
    int GetPointPixelY(int index) const override;
    /// Writes point index's x and level to its parameters (and the edited-point roles for it).
    void SendPoint(int index) override;
    void SendNumPoints() override;
    /// Writes the segment's curve to its parameter, when it has one.
    void SendSegmentCurve(int segment) override;
    void SendRandomness(int index) override;
    void SendAddedPoint(int index) override;
    void SendRemovedPoint(int index) override;
    /// The base writes, as one undo step named after the editor.
    void OnPointAdded(int index) override;
    void OnPointRemoved(int index) override;

    // ---- DraggablePoint::Owner ---------------------------------------------------------------------
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                       const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    /// Puts the point on the zero level (the middle line when bipolar).
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;

    /// Bending a segment makes its first point the edited one.
    void UpdateCurveFromSegment(int index) override;
    /// Shows or hides the randomness markers (slot "ShowRandom", attribute "show-random").
    void SetShowRandom(bool on);
    /// The randomness marker of point index while they are shown; null otherwise.
    RandomnessMarker* GetRandomnessMarker(int index) const;

    /// Highlights point index (ignored outside the points); with notify the
    /// "Edited Point" role is written.
    void SetEditedPoint(int index, bool notify) override;
    /// Levels centred on the middle line; pinned ends move onto it.
    void SetBipolar(bool on) override;
    /// Emits "SendLastPtPosition" (the last point's right edge over the width)
    /// in the highlighted and editable looks while visible.
    void SendLastPointPosition();
    float GetScale() const { return mScale; }
    /// The playback marker's rectangle; empty without a phase.
    juce::Rectangle<float> GetPhaseMarkerBounds() const;

    /// Every point but the first (0 < index < count); null otherwise.
    DraggablePoint* GetDraggablePoint(int index) override;
    int GetMaxPoints() const { return mMaxPoints; }
    int GetStatus() const { return mStatus; }
    /// The point component at index, as the envelope widgets name it; null outside the points.
    DraggablePoint* GetPoint(int index) const { return GetPointComponent(index); }
    bool IsSnapping() const { return mSnapToGrid; }
    bool IsLinkingFirstAndLast() const { return mLinkFirstAndLast; }
    int GetGridSize() const { return mGridSize; }
    /// The alpha of vertical grid line i (1..grid size) for a border alpha.
    std::uint8_t GridLineAlpha(std::uint8_t borderAlpha, int line, int lines) const;
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    bool GetZeroLastY() const { return mZeroLastY; }
    /// The image path of a sustain point ("sustain-point-img", constants
    /// substituted), for the derived editors that mark a sustain point.
    const std::string& GetSustainPointImage() const { return mSustainPointImage; }

protected:
    /// The parameter ids of the binding, in the description's order.
    const std::vector<int>& GetBoundIds() const { return mIds; }
    void SetPointValues(int index, float x, float y);
    /// Every point's values, randomness and the segment curves read again from the parameters.
    void ReadPointsFromParameters();
    /// The point ids of the binding (x of point k at 2k, level at 2k + 1).
    int PointXId(int index) const;
    int PointYId(int index) const;
    /// The value of a parameter read as a point's x, or as a level.
    virtual float GetXParamValue(int paramId) const;
    virtual float GetYParamValue(int paramId) const;
    /// The binding indexes of the points and of the segment curves; throws
    /// std::logic_error with fewer than 2 points or, with tension, no segment.
    virtual void BuildParamIndexLists();
    /// An inert handle for a segment without a curve parameter; the others show while editable.
    std::unique_ptr<BendableSegment> CreateSegment(const std::string& name, int segment) override;

private:
    void ReadRoles(const std::vector<std::string>& names);
    void RegisterSignalsAndSlots();
    /// The model's geometry and grid, taken from the component and the snapping state.
    void SyncModel();
    /// The glow and the fill the attributes allow in the present status.
    void ApplyStatusDrawing();
    void SendEditedPointParam();
    /// The edited point's x and level to the "Edited X" and "Edited Y" roles, when bound.
    void SendEditedXParam();
    void SendEditedYParam();
    /// Writes (index + 1) / (max points - 1) to the "Added Point" or "Removed Point" role.
    void SendPointChange(int roleId, int index);
    void InUndoTransaction(const std::string& what, const std::function<void()>& writes);
    void UpdateFromEditedRole(int paramId);
    /// A point parameter changed from outside: the point follows it within the rules.
    void UpdatePointFromParameter(int index, bool xChanged, bool applyingState, bool loadingPreset);
    void UpdatePhase(int paramId);
    /// The segment whose curve parameter paramId is; -1 for none.
    int SegmentOfParam(int paramId) const;
    int SegmentId(int segment) const;
    void SyncRandomnessMarkers();
    void BindRandomness(const std::string& name, int id);
    void PlaceRandomnessMarker(int index);
    /// The parameter of entry `entry` of the randomness list; -1 for none.
    int RandId(std::size_t entry) const;
    /// The point whose rand x (or, with y, rand y) parameter paramId is; -1 for none.
    int RandPointOf(int paramId, bool& y) const;
    void PaintPhaseMarker(juce::Graphics& g);
    void ReadGridAndLinks(const rapidxml::xml_node<>& node, const std::vector<std::string>& names,
                          const DeclarativeUI::SShared& shared);
    /// After an end point's level changed: the other end takes it (written),
    /// and with echoEdited the "Edited Y" role too when that end is the edited point.
    void FollowLinkedEnd(int movedIndex, bool echoEdited);
    /// With linked ends, the other end takes the moved end's rand y.
    void FollowLinkedRandY(int movedIndex);
    void PaintGrid(juce::Graphics& g);
    void RenumberPoints();
    std::unique_ptr<DraggablePoint> MakePoint(int index);

    std::vector<EnvelopeListener*> mListeners;
    std::vector<int> mIds;
    std::vector<std::string> mNames;
    /// The component of the last removed point (see RemovePoint).
    std::unique_ptr<DraggablePoint> mRetiredPoint;
    std::vector<std::unique_ptr<RandomnessMarker>> mRandomnessMarkers;
    /// Rand x of point k at entry 2k, rand y at 2k + 1; -1 where none is bound.
    std::vector<int> mRandIds;
    bool mShowRandom = false;
    /// Gives the undo system that groups the writes of an added or removed point (may be null).
    IPresetManager* mPresetManager = nullptr;
    int mMaxPoints = 2;
    bool mBound = false;
    int mPointCountParamId = -1;
    int mEditedPointParamId = -1;
    int mEditedXParamId = -1;
    int mEditedYParamId = -1;
    int mPhasePointParamId = -1;
    int mPhasePositionParamId = -1;
    int mBipolarParamId = -1;
    int mAddedPointParamId = -1;
    int mRemovedPointParamId = -1;
    int mScaleParamId = -1;
    bool mUpdatingParamBlock = false;
    /// While the children are first loaded, or the point count comes from a state or a
    /// preset being applied, the edited point moves without writing "Edited Point": the
    /// stored value is not overwritten and the host sees no edit.
    bool mKeepEditedPointParam = false;
    bool mHasTension = true;
    bool mWithLevel = true;
    std::vector<int> mPointParamIndexes;
    std::vector<int> mSegmentParamIndexes;
    int mPhasePoint = 0;
    float mPhasePosition = 0.0f;
    bool mDisplayFeedbackLine = false;
    std::string mSustainPointImage;
    /// "draw-alpha" and "draw-glow": the fill and the glow where the status shows them.
    bool mDrawAlphaAttribute = true;
    bool mDrawGlowAttribute = true;
    juce::Colour mEditColour{0x00ffffffu};
    juce::Colour mDisplayColour{0x00000000u};
    int mStatusIndex = 1;
    int mStatus = kEditableMode;
    juce::Colour mHighlightColour{0x00ffffffu};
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
    boost::signals2::signal<void(int)> mIsFirstPointSelected;
    boost::signals2::signal<void(int)> mIsLastPointSelected;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};

} // namespace Quenmar::JuceQuenmarLib
