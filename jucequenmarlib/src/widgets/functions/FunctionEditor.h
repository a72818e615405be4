#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "graphics/OpenGL/ShaderFrameClock.h"
#include "widgets/OpenGLRenderedSmartComponent.h"
#include "widgets/editors/LooperPin.h"
#include "widgets/functions/FunctionPoints.h"

namespace Quenmar::JuceQuenmarLib
{

class CopyBlockComponent;
class MiniFileBrowser;

namespace DeclarativeUI
{
class SShared;
}

/// What a function editor is configured with (its XML attributes).
struct FunctionEditorAttributes : LooperPinAttributes
{
    enum class FeedbackType : int
    {
        SmoothScanner = 0,
        HardScanner = 1,
        VerticalBar = 2,
        Point = 3
    };

    bool mEdgeContinuity = true;
    float mResetValue = 0.0f;
    juce::Colour mPointColour{0xffffffffu};
    juce::Colour mUnselectedFillColour{0xffffffffu};
    juce::Colour mSelectedFillColour{0xffffffffu};
    juce::Colour mPointSpecificColour{0xff7fff00u};
    juce::Colour mCurveColour{0xffff0000u};
    juce::Colour mGridColour{0xffd3d3d3u};
    int mPointSize = 40;
    float mPointBorderSize = 2.0f;
    bool mSelectedPointCircleAround = true;
    int mSegmentHandleSize = 30;
    unsigned mPointsLimit = 32;
    float mMaxTension = 1000.0f;
    bool mStereoFeedback = false;
    juce::Colour mFeedbackColour{0xffffffffu};
    float mFeedbackWidth = -1.0f;
    bool mMidiCurve = false;
    FeedbackType mFeedbackType = FeedbackType::SmoothScanner;
    int mFeedbackPointSize = 35;
    bool mIsSamplePath = false;
    std::string mPresetFolder;

    /// Reads the element (then its style); an unknown "feedback-type" throws CException.
    static FunctionEditorAttributes Read(const rapidxml::xml_node<>& node,
                                         const DeclarativeUI::SShared& shared);
};

/// The editor of a breakpoint function over a grid: the user adds, drags,
/// bends and deletes points and applies whole-shape operations. As an
/// envelope it has a sustain point, as a loopable envelope a loop start and
/// end shown by two pins. Grid, snapping, curve law and the indexes come
/// from parameters bound to named roles; a subclass stores the shape
/// (WriteFunction). Message thread only.
class FunctionEditor : public DeclarativeUI::SmartComponent,
                       public FunctionEditorAttributes,
                       public DeclarativeUI::SmartViewOwner,
                       public DeclarativeUI::IViewControlledWithParamList,
                       public DraggablePoint::Owner,
                       public BendableSegment::Owner,
                       public LooperPin::Owner,
                       public ScreenProperty
{
public:
    enum Role : std::size_t
    {
        kHorizontalGrid,
        kVerticalGrid,
        kSnapToGrid,
        kSustainPoint,
        kLoopStartPoint,
        kTensionMode,
        kFeedbackPhase,
        kFeedbackNextSegment,
        kFeedbackPhaseAdditional,
        kFeedbackNextSegmentAdditional,
        kBipolar,
        kDrawMode,
        kCurrentPresetPath,
        kFunctionData,
        kRoleCount
    };
    /// The builder's function-editor roles followed by its data roles, in Role order.
    static const std::vector<std::string>& RoleNames();

    enum class Mode : int
    {
        Function = 0,
        Envelope = 1,
        LoopableEnvelope = 2
    };

    FunctionEditor(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    ~FunctionEditor() override;

    // The function's storage, by the subclass: called after every user change.
    virtual void WriteFunction() = 0;

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    /// Also repaints the points' cached texture when the editor is shown again.
    void PropagateVisibility(bool showing) override;
    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    void PaintOverlays(juce::Graphics& g) override;
    /// The curve through the tracer shader with the playback feedback, the
    /// rubber band and the "point" marker (render thread, message manager locked).
    void RenderInOpenGL() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // Modes and indexes.
    void SetFunctionMode(int mode);
    Mode GetFunctionMode() const { return mMode; }
    void SetSustainIndex(unsigned index);
    void SetLoopStartIndex(unsigned index);
    unsigned GetSustainIndex() const { return mSustainIndex; }
    unsigned GetLoopStartIndex() const { return mLoopStartIndex; }
    void UpdateIndexFromParameter(Role role);

    // Point-level primitives.
    void AddPointAt(float sx, float sy, bool noSnap);
    void DeletePoint(std::size_t index);
    void DeleteSelectedPoints();
    void ClearSelection();
    void ResetFunction(bool withPoints);
    void UpdatePointColours();

    /// Draw mode: paints a step or ramp into the grid column under the pointer.
    void PaintStep(const juce::MouseEvent& event);

    // The context menus: their items (id, text) and what a chosen item does.
    struct MenuItem
    {
        int id;
        std::string text;
    };
    enum MenuResult : int
    {
        kMenuReset = 1,
        kMenuDuplicate = 2,
        kMenuHorizontalFlip = 3,
        kMenuVerticalFlip = 4,
        kMenuDeleteSelected = 5
    };
    enum PointMenuResult : int
    {
        kPointMenuDelete = 1,
        kPointMenuDeleteSelected = 2,
        kPointMenuLoopStart = 3,
        kPointMenuSustain = 4
    };
    /// Ids of the "Copy to" sub-menu's items (one per other block of the copy-block child).
    static constexpr int kMenuCopyFirstId = 6;
    /// "Save as...": far above any copy item, whose ids follow kMenuCopyFirstId.
    static constexpr int kMenuSaveAs = 1 << 20;
    /// The extension of the shapes the preset-browser child saves.
    static constexpr const char* kSaveAsExtension = ".xml";
    std::vector<MenuItem> BackgroundMenuItems() const;
    /// The background menu: its items and, with no point selected and a
    /// copy-block child, the sub-menu "Copy to" that the child fills.
    juce::PopupMenu BuildBackgroundMenu() const;
    void ApplyBackgroundMenuResult(int result);
    /// The first direct child that is a copy-block button; null without one.
    CopyBlockComponent* FindCopyBlock() const;
    /// The first direct child that is a mini file browser (the preset browser); null without one.
    MiniFileBrowser* FindPresetBrowser() const;
    std::vector<MenuItem> PointMenuItems(std::size_t index) const;
    void ApplyPointMenuResult(std::size_t index, int result);
    bool IsMenuOpen() const { return mMenuOpen; }

    /// Where a playback position (0 main, 1 second) sits on the curve, in
    /// editor pixels; empty while its segment index is out of range.
    std::optional<juce::Point<float>> PlaybackPosition(std::size_t which) const;

    // Whole-shape operations as the slots run them.
    void DoubleCurve();
    void Shift(int direction);
    void MirrorHorizontal();
    void MirrorVertical();

    const FunctionPoints& GetPoints() const { return mPoints; }
    unsigned GetColumns() const { return mPoints.GetGridX(); }
    unsigned GetRows() const { return mPoints.GetGridY(); }
    bool IsPathDirty() const { return mPathDirty; }
    const juce::Rectangle<int>& GetRubberBand() const { return mRubberBand; }

    /// Rebuilds the cached polyline (x, y pairs in a y-up space) and cleans the path.
    void RebuildVertexList();
    /// The cached polyline: vertex pairs, then zeros read past the end by the segment drawer.
    const std::vector<float>& GetVertexList() const { return mVertices; }
    int GetVertexCount() const { return mVertexCount; }

    /// The values the tracer shader gets besides the clock and the colours.
    struct TracerValues
    {
        float thickness = 0.0f;
        float glowSize = 0.0f;
        float feedbackWidth = 0.0f;
        float feedbackX0 = 0.0f;
        float feedbackX1 = 0.0f;
        float marginBottom = 0.0f;
        bool feedbackOn = false;
        int feedbackType = 0;
    };
    TracerValues ComputeTracerValues() const;
    int GetDrawMode() const { return mDrawMode; }
    const std::vector<DraggablePoint*>& GetSelectedPoints() const { return mSelectedPoints; }
    const std::string& GetPresetBaseFolder() const { return mPresetBaseFolder; }
    bool IsDeclared(Role role) const { return GetParamList()[role] != -1; }

    // DraggablePoint::Owner
    void PointDragged(DraggablePoint& point, int index, juce::Point<int> centre,
                      const juce::MouseEvent& event) override;
    void PointReleased(DraggablePoint& point, int index, juce::Point<int> centre,
                       const juce::MouseEvent& event) override;
    void PointPressed(DraggablePoint& point, int index, juce::Point<int> position,
                      const juce::MouseEvent& event) override;
    void PointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void PointMouseEnter(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void PointMouseExit(DraggablePoint& point, int index, const juce::MouseEvent& event) override;

    // BendableSegment::Owner
    int GetSegmentPointY(int index) const override;
    void CommitSegmentBend(int) override {}
    void ApplySegmentBend(int index) override;
    void UpdateSegment(int index) override;
    void OnSegmentReset(int, bool) override {}
    float GetMaxBend() const override { return mMaxTension; }
    void OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;
    void OnSegmentPressed(BendableSegment& segment, int index, juce::Point<int> position,
                          const juce::MouseEvent& event) override;

    // LooperPin::Owner
    void PinPressed(int index) override;
    void PinReleased(int index) override;
    void PinDragged(int index, juce::Point<int> position) override;

protected:
    /// The point and handle pairs just made become visible children of the container.
    void Adopt(const FunctionPointPairs& pairs, juce::Colour pointColour);
    void MarkPathDirty();
    /// Applies the other roles' notifications (the function data is the subclass's).
    void UpdateRole(Role role);
    int ParamOf(Role role) const { return GetParamList()[role]; }
    /// How many points the function may hold: "points-limit", or less where the storage
    /// cannot keep that many (a point shown but not stored would be lost at the next load).
    virtual std::size_t PointRoom() const { return mPointsLimit; }

    FunctionPoints mPoints;
    OpenGLRenderedSmartComponent mPointContainer;
    bool mUpdatingFromModel = false;
    bool mBulkUpdate = false;

private:
    void ApplyGeometry();
    void PlacePins();
    void WriteIndex(Role role, unsigned index);
    juce::Colour OutlineOf(std::size_t index) const;
    void RegisterSlots();
    unsigned Choice(const std::vector<std::uint8_t>& choices, Role role) const;
    bool IsSelected(const DraggablePoint* point) const;
    bool DraggingSnaps(const juce::MouseEvent& event) const;

    std::vector<std::uint8_t> mColumnChoices;
    std::vector<std::uint8_t> mRowChoices;
    Mode mMode = Mode::Function;
    unsigned mSustainIndex = 0;
    unsigned mLoopStartIndex = 0;
    juce::Colour mSustainColour;
    juce::Colour mLoopStartColour;
    bool mBipolar = false;
    int mDrawMode = 0;
    DraggablePoint* mCurrentPoint = nullptr;
    std::vector<DraggablePoint*> mSelectedPoints;
    std::vector<BendableSegment*> mSelectedSegments;
    bool mPathDirty = true;
    std::vector<float> mVertices;
    int mVertexCount = 0;
    ShaderFrameClock mClock;
    /// Whether a live OpenGL context draws the curve (else the software painting does).
    bool IsDrawnInOpenGL() const;
    void DrawOpenGL(OpenGLRenderContext& context);
    void DrawFeedbackPoints();
    // The software painting of what the OpenGL pass draws, when no context is live.
    void PaintCurve(juce::Graphics& g);
    void PaintFeedbackAndRubberBand(juce::Graphics& g);
    std::array<std::unique_ptr<LooperPin>, 2> mPins;
    int mDraggedPin = -1;
    /// Set by a click that cleared the selection: the rest of that gesture paints nothing.
    bool mSelectionClearedByClick = false;
    bool mDrawing = false;
    int mLastColumn = -1;
    bool mMenuOpen = false;
    std::array<float, 2> mPlaybackPhase{};
    std::array<int, 2> mPlaybackSegment{};
    /// Ctrl-drag over the background: the rubber band, in editor pixels.
    juce::Rectangle<int> mRubberBand;
    /// Set while a point's drag is passed on to the other selected points.
    bool mForwarding = false;
    /// Where each selected point was when the dragged one was pressed.
    std::vector<std::pair<DraggablePoint*, juce::Point<int>>> mDragOrigins;
    std::shared_ptr<boost::signals2::signal<void()>> mFunctionReset =
        std::make_shared<boost::signals2::signal<void()>>();

    /// The pencil the pointer becomes in draw mode.
    juce::MouseCursor mDrawCursor;
    void BuildDrawCursor();

    /// The folder function presets are found below: the samples folder or the GUI folder.
    std::string mPresetBaseFolder;

    void SetCurrentPresetRelativeToPresetRootFolder(const std::string& relative);
    void ShowMenu(const std::vector<MenuItem>& items, std::function<void(int)> apply);
    void ShowMenu(juce::PopupMenu menu, std::function<void(int)> apply);
    void SelectInRubberBand(const juce::MouseEvent& event);
    /// The points a painted step added join the editor; the indexes after them move along.
    void AdoptStep(const FunctionPointPairs& pairs);
};

} // namespace Quenmar::JuceQuenmarLib
