#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/steproll/NoteGrid.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The look and the editing switches of a step piano roll, read from its element.
struct PianoRollAttributes
{
    juce::Colour mBgDark{0xff4c4c4cu};
    juce::Colour mBgLight{0xff545454u};
    juce::Colour mInactive{0xff404040u};
    juce::Colour mLines{0xff404040u};
    juce::Colour mStepsColour{0xff202020u};
    juce::Colour mEditedNote{0xffffffffu};
    juce::Colour mTrackLengthColour{0xffffffffu};
    juce::Colour mPlaybackLine{0xffff4040u};
    bool mEnableStepEdit = true;
    bool mShowParamInStep = false;
    bool mShowSelectedStep = true;
    bool mShowParam1AsNote = false;
    bool mShowParam2AsVelocity = false;
    bool mResetParam2 = true;
    float mParam1Default = 0.0f;
    float mParam2Default = 0.0f;
    float mParam1Sensitivity = 0.004f;
    float mParam2Sensitivity = 0.004f;
    bool mColorKeyRows = false;
    int mColorKeyRowsOffset = 0;
    bool mMultiSelect = false;
    bool mFreeDraw = false;
    bool mEnableDragTopStep = true;
    bool mHalfSteps = false;
    bool mEnableDelKey = false;
    bool mEnableSelectAll = false;
    bool mEnableNotesResizing = true;
};

/// The step-sequencer piano roll: rows of pitches by steps in which notes
/// are drawn, each with a length and two per-note values (param1, param2).
/// The notes live in three data parameters (one float per cell); the
/// sequencer reports its play position and state through the others. The
/// roll plays nothing. Message thread only.
class PianoRoll : public DeclarativeUI::SmartComponent,
                  public DeclarativeUI::SmartViewOwner,
                  public DeclarativeUI::IViewControlledWithParamList,
                  protected PianoRollAttributes
{
public:
    enum Role : std::size_t
    {
        kIsRunning = 0,
        kPositionPointerCurrentStep,
        kPositionPointerInStep,
        kSequencerState,
        kSequencerParam1State,
        kSequencerParam2State,
        kTrackLength,
        kSequencerPolyrhythm,
        kOnOff,
        kRoleCount
    };
    enum MouseMode : int
    {
        kModeNone = 0,
        kModeLeftEdge,
        kModeRightEdge,
        kModeMove,
        kModeTrackLength,
        kModeParam1,
        kModeParam2,
        kModeRubberBand,
        kModeFreeDraw
    };
    enum class CellValue
    {
        kLength,
        kParam1,
        kParam2
    };
    using Cell = std::pair<int, int>;
    static constexpr int kNone = -1;

    static const std::vector<std::string>& RoleNames();

    /// Throws CException when a mandatory role is missing or a data block has the wrong size.
    PianoRoll(const std::string& name, unsigned rows, unsigned steps, bool edit,
              const IViewControlledWithParamList::ParamListArgs& binding);
    ~PianoRoll() override;

    /// The creator of "pianoroll".
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);
    /// Reads the look and switches; throws on a forbidden combination.
    void ReadAttributes(const rapidxml::xml_node<>& node, const rapidxml::xml_node<>* style,
                        const DeclarativeUI::SShared& shared);

    // ---- Model -----------------------------------------------------------------

    virtual void WriteModelToParams();
    virtual void NotifyEditedStep();
    virtual int GetParam1NoteRange() const { return kParam1NoteRange; }
    virtual bool DragParam1(int row, int step, float delta);
    virtual juce::Colour GetNoteColour(float param2) const;

    int FindNoteStart(int row, int step) const;
    int FindNoteStartHalfStep(int row, float column) const;
    bool AddNote(int row, int step);
    bool DeleteNote(int row, int step, bool unselect);
    bool MoveNoteStart(int row, int from, int to);
    bool SetNoteEnd(int row, int start, int end);
    bool SetNoteEndHalfStep(int row, int start, float endColumn);
    bool MoveNote(int fromRow, int fromStep, int toRow, int toStep, bool copy, float length);
    bool SetTrackLength(int row, float length);
    bool DragParam2(int row, int step, float delta);
    void SelectNotesInRect(int step, int row, int width, int height);
    void SetEditedCellValue(CellValue kind, float value);
    void Param1TrackChanged(double value, int row);

    void UpdateViewFromModel(int paramId) override;

    // ---- Questions (tests and the painting) ------------------------------------

    unsigned GetRows() const { return mRows; }
    unsigned GetSteps() const { return mSteps; }
    float GetLength(int row, int step) const { return mNoteLengths.At(row, step); }
    float GetParam1(int row, int step) const { return mParam1.At(row, step); }
    float GetParam2(int row, int step) const { return mParam2.At(row, step); }
    float GetTrackLength(int row) const { return mTrackLength.at(static_cast<std::size_t>(row)); }
    float GetCurrentStep(int row) const { return mCurrentStep.at(static_cast<std::size_t>(row)); }
    bool IsOn() const { return mIsOn; }
    bool IsRunning() const { return mIsRunning; }
    bool IsPolyrhythm() const { return mPolyrhythm; }
    bool IsParam1Bound() const;
    bool IsParam2Bound() const;
    Cell GetEditedCell() const { return {mEditedRow, mEditedStep}; }
    Cell GetSelectedCell() const { return {mSelectedRow, mSelectedStep}; }
    Cell GetHoveredCell() const { return {mHoveredRow, mHoveredStep}; }
    const std::vector<Cell>& GetSelection() const { return mSelection; }
    int GetMouseMode() const { return mMouseMode; }
    int GetMaxNotesPerStep() const { return mMaxNotesPerStep; }
    float GetEditedLength() const { return mEditedLength; }

    // ---- Widget ------------------------------------------------------------------

    void PaintBackground(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void Show() override;

    /// The cell under a point of the component, as whole steps.
    Cell CellAt(float x, float y) const;
    /// The row and the column in half steps (whole steps without half steps).
    std::pair<int, float> CellAtHalfStep(float x, float y) const;
    void UpdateHoverMode(float x, float y);

    static std::string NoteName(int note);

protected:
    static constexpr int kParam1NoteRange = 127;

    /// For rolls that bind another list: no role checks, the grids left to them.
    PianoRoll(const std::string& name, unsigned rows, unsigned steps, bool edit, int maxNotesPerStep,
              const IViewControlledWithParamList::ParamListArgs& binding);

    /// The parameter id of a role; -1 when unbound or when the roll's list has no such role.
    virtual int RoleId(Role role) const;
    /// The parameter whose value mapping prints param1 inside the notes.
    virtual int Param1TextId() const { return RoleId(kSequencerParam1State); }
    /// The per-role handling of UpdateViewFromModel for the roles every roll shares.
    bool UpdateSharedRole(Role role, const DeclarativeUI::IParameterController& controller);
    bool IsBound(Role role) const { return RoleId(role) != kNoParam; }
    /// For rolls whose list holds one float parameter an entry: the entry's
    /// parameter id (kNoParam past the list), its value (0 unbound), its
    /// discrete index (the int maximum unbound), and a write when it differs.
    int EntryId(int entry) const;
    float EntryValue(int entry) const;
    int EntryIndex(int entry) const;
    void SetEntry(int entry, float value);
    void ClearEditedCell();
    void ClearDragState();
    /// Drops the selection once one of its notes no longer starts where it was selected.
    void DropStaleSelection();
    float StepWidth() const;
    float RowHeight() const;
    /// The track length is bound to a float parameter (not one float per row).
    bool HasFloatTrackLength() const;
    /// The float track-length parameter's value: row 0's length as an index among the steps.
    float FloatTrackLengthValue() const;
    std::vector<std::uint8_t> PerRowBytes(const std::vector<float>& values) const;

    unsigned mRows;
    unsigned mSteps;
    bool mEdit;
    NoteGrid mNoteLengths;
    NoteGrid mParam1;
    NoteGrid mParam2;
    std::vector<float> mTrackLength;
    std::vector<float> mCurrentStep;
    std::vector<float> mPositionInStep;
    bool mIsOn = true;
    bool mIsRunning = false;
    bool mPolyrhythm = false;

    int mEditedRow = kNone;
    int mEditedStep = kNone;
    int mStepOffset = 0;
    int mRowOffset = 0;
    float mLengthAtPress = 0.0f;
    float mEditedLength = 0.0f;
    std::vector<Cell> mSelection;
    int mSelectedRow = kNone;
    int mSelectedStep = kNone;
    int mHoveredRow = kNone;
    int mHoveredStep = kNone;
    float mParam1DragStart = -1.0f;
    float mParam2DragStart = -1.0f;
    int mMaxNotesPerStep;
    int mMouseMode = kModeNone;
    juce::Point<int> mScreenPositionAtPress;
    juce::Point<int> mPressPosition;
    juce::Rectangle<int> mRubberBand;

private:
    void CheckDataSize(Role role, std::size_t expected) const;
    void RegisterSignalsAndSlots();
    bool PolyphonyLimitApplies() const;
    int NoteStartsOn(int step) const;
    void ResetCell(int row, int step);
    void CopyParams(int row, int from, int toRow, int to);
    bool DragParam(NoteGrid& grid, float& dragStart, int row, int step, float delta);
    /// The range a stored value is kept in when it is not a number, and what NaN reads as.
    struct StoredRange
    {
        float low;
        float high;
        float ifNaN;
    };
    void ReadPerRow(const DeclarativeUI::IParameterController& controller, std::vector<float>& values,
                    StoredRange range, bool& changed);
    void MoveSelectedAndHovered(int row, int to);
    void WriteData(Role role, const NoteGrid& grid);

    // Gestures and painting (PianoRollGestures.cpp, PianoRollPaint.cpp).
    void ApplyLeftEdgeDrag(int step, float column);
    void ApplyRightEdgeDrag(int step, float column);
    void ApplyMoveDrag(int row, int step);
    void ApplyOtherDrag(int row, int step);
    void ApplyRelease(const juce::MouseEvent& event);
    /// The order in which the selected notes are moved (indexes into the selection).
    std::vector<std::size_t> MoveOrder() const;
    juce::MouseCursor CursorForMode() const;
    void PaintNotes(juce::Graphics& g) const;
    void PaintEditOutline(juce::Graphics& g) const;
    void PaintTracks(juce::Graphics& g) const;
    juce::Rectangle<float> NoteRect(int row, int step, float length) const;

    std::shared_ptr<boost::signals2::signal<void(int)>> mNoteOnSignal =
        std::make_shared<boost::signals2::signal<void(int)>>();
    std::shared_ptr<boost::signals2::signal<void(double)>> mLengthSignal =
        std::make_shared<boost::signals2::signal<void(double)>>();
    std::shared_ptr<boost::signals2::signal<void(double)>> mParam1Signal =
        std::make_shared<boost::signals2::signal<void(double)>>();
    std::shared_ptr<boost::signals2::signal<void(double)>> mParam2Signal =
        std::make_shared<boost::signals2::signal<void(double)>>();
    std::shared_ptr<boost::signals2::signal<void(const std::string&)>> mStepInfoSignal =
        std::make_shared<boost::signals2::signal<void(const std::string&)>>();
    std::shared_ptr<boost::signals2::signal<void(int)>> mCurrentStepSignal =
        std::make_shared<boost::signals2::signal<void(int)>>();
};

} // namespace Quenmar::JuceQuenmarLib
