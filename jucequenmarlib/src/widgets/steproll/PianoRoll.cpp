#include "widgets/steproll/PianoRoll.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/StoredFloat.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kOnThreshold = 0.5f;
/// Role-list sizes below which the optional roles cannot be bound.
constexpr std::size_t kRolesWithParam1 = 5;
constexpr std::size_t kRolesWithParam2 = 6;
constexpr std::size_t kRolesWithPolyrhythm = 8;
/// The play position of a row before the engine reports one.
constexpr float kNoPlayStep = -1.0f;
/// A float track-length parameter holds the length as an index (length - 1).
constexpr float kShortestFloatTrack = 1.0f;

bool Differs(const std::vector<float>& values, float v)
{
    return std::any_of(values.begin(), values.end(), [v](float x) { return x != v; });
}
} // namespace

const std::vector<std::string>& PianoRoll::RoleNames()
{
    static const std::vector<std::string> sNames = {
        "IsRunning",      "PositionPointerCurrentStep", "PositionPointerInStep",
        "SequencerState", "SequencerParam1State",       "SequencerParam2State",
        "TrackLength",    "SequencerPolyrhythm",        "OnOff"};
    return sNames;
}

PianoRoll::PianoRoll(const std::string& name, unsigned rows, unsigned steps, bool edit,
                     const IViewControlledWithParamList::ParamListArgs& binding)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(binding, this), mRows(rows), mSteps(steps), mEdit(edit),
      mNoteLengths(rows, steps), mTrackLength(rows, static_cast<float>(steps)),
      mCurrentStep(rows, kNoPlayStep), mPositionInStep(rows, 0.0f), mMaxNotesPerStep(static_cast<int>(rows))
{
    for (Role role : {kIsRunning, kPositionPointerCurrentStep, kPositionPointerInStep, kSequencerState})
        if (!IsBound(role))
            QUENMAR_THROW("Piano Roll : unable to find mandatory parameter(s) : IsRunning, "
                          "PositionPointerCurrentStep, PositionPointerInStep, SequencerState");
    const std::size_t gridBytes = std::size_t(rows) * steps * sizeof(float);
    CheckDataSize(kSequencerState, gridBytes);
    if (GetParamList().size() >= kRolesWithParam1 && IsBound(kSequencerParam1State))
    {
        CheckDataSize(kSequencerParam1State, gridBytes);
        mParam1 = NoteGrid(rows, steps);
    }
    if (GetParamList().size() >= kRolesWithParam2 && IsBound(kSequencerParam2State))
    {
        CheckDataSize(kSequencerParam2State, gridBytes);
        mParam2 = NoteGrid(rows, steps);
    }
    if (GetParamList().size() >= kRolesWithPolyrhythm && IsBound(kSequencerPolyrhythm))
    {
        if (!IsBound(kTrackLength))
            QUENMAR_THROW("Piano Roll Polyrhythm : Parameter TrackLength mandatory");
        const std::size_t rowBytes = std::size_t(rows) * sizeof(float);
        for (Role role : {kTrackLength, kPositionPointerCurrentStep, kPositionPointerInStep})
            CheckDataSize(role, rowBytes);
    }
    RegisterSignalsAndSlots();
}

PianoRoll::PianoRoll(const std::string& name, unsigned rows, unsigned steps, bool edit, int maxNotesPerStep,
                     const IViewControlledWithParamList::ParamListArgs& binding)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(binding, this), mRows(rows), mSteps(steps), mEdit(edit),
      mNoteLengths(rows, steps), mTrackLength(rows, static_cast<float>(steps)),
      mCurrentStep(rows, kNoPlayStep), mPositionInStep(rows, 0.0f), mMaxNotesPerStep(maxNotesPerStep)
{
    RegisterSignalsAndSlots();
}

PianoRoll::~PianoRoll() = default;

void PianoRoll::CheckDataSize(Role role, std::size_t expected) const
{
    if (!IsBound(role))
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(RoleId(role));
    if (static_cast<std::size_t>(controller.GetDataSize()) != expected)
        QUENMAR_THROW("Piano Roll : Parameter " + RoleNames()[role] + " expected size is " +
                      std::to_string(expected));
}

void PianoRoll::RegisterSignalsAndSlots()
{
    RegisterSignal("CurrentEditedNoteOn", mNoteOnSignal.get());
    RegisterSignal("CurrentStepChanged", mCurrentStepSignal.get());
    RegisterSignal("CurrentEditedLength", mLengthSignal.get());
    RegisterSignal("CurrentEditedParam1", mParam1Signal.get());
    RegisterSignal("CurrentEditedParam2", mParam2Signal.get());
    RegisterSignal("CurrentEditedStepInfo", mStepInfoSignal.get());
    auto valueSlot = [this](const char* name, CellValue kind)
    {
        RegisterSlot<int, float>(name, std::function<void(int, float)>([this, kind](int, float value)
                                                                       { SetEditedCellValue(kind, value); }));
    };
    valueSlot("CurrentEditedLengthChanged", CellValue::kLength);
    valueSlot("CurrentEditedParam1Changed", CellValue::kParam1);
    valueSlot("CurrentEditedParam2Changed", CellValue::kParam2);
    RegisterSlot<double, int>(
        "Param1TrackChanged",
        std::function<void(double, int)>([this](double value, int row) { Param1TrackChanged(value, row); }));
}

int PianoRoll::RoleId(Role role) const
{
    const std::vector<int>& roles = GetParamList();
    return role < roles.size() ? roles[role] : kNoParam;
}

int PianoRoll::EntryId(int entry) const
{
    const std::vector<int>& list = GetParamList();
    return entry >= 0 && static_cast<std::size_t>(entry) < list.size() ? list[static_cast<std::size_t>(entry)]
                                                                       : kNoParam;
}

float PianoRoll::EntryValue(int entry) const
{
    const int id = EntryId(entry);
    return id == kNoParam ? 0.0f : GetParameterController(id).GetValue();
}

int PianoRoll::EntryIndex(int entry) const
{
    const int id = EntryId(entry);
    return id == kNoParam ? std::numeric_limits<int>::max() : GetParameterController(id).GetDiscreteIndex();
}

void PianoRoll::SetEntry(int entry, float value)
{
    const int id = EntryId(entry);
    if (id != kNoParam && GetParameterController(id).GetValue() != value)
        EditParamValue(id, value, false);
}

bool PianoRoll::IsParam1Bound() const
{
    // The grid exists exactly when its role is bound (or the roll keeps it otherwise).
    return mParam1.Exists();
}

bool PianoRoll::IsParam2Bound() const
{
    return mParam2.Exists();
}

void PianoRoll::ClearEditedCell()
{
    mEditedRow = kNone;
    mEditedStep = kNone;
}

void PianoRoll::ClearDragState()
{
    mStepOffset = 0;
    mRowOffset = 0;
    mLengthAtPress = 0.0f;
    mEditedLength = 0.0f;
}

// ---- Finding notes --------------------------------------------------------------

int PianoRoll::FindNoteStart(int row, int step) const
{
    if (!mNoteLengths.Inside(row, step))
        return kNone;
    for (int s = step; s >= 0; --s)
        if (mNoteLengths.At(row, s) > static_cast<float>(step - s))
            return s;
    return kNone;
}

int PianoRoll::FindNoteStartHalfStep(int row, float column) const
{
    if (row < 0 || column < 0.0f || !mNoteLengths.Inside(row, static_cast<int>(column)))
        return kNone;
    for (int s = static_cast<int>(column); s >= 0; --s)
        if (mNoteLengths.At(row, s) > column - static_cast<float>(s))
            return s;
    return kNone;
}

bool PianoRoll::PolyphonyLimitApplies() const
{
    return mMaxNotesPerStep < static_cast<int>(mRows);
}

int PianoRoll::NoteStartsOn(int step) const
{
    int count = 0;
    for (unsigned r = 0; r < mRows; ++r)
        if (mNoteLengths.At(static_cast<int>(r), step) > 0.0f)
            ++count;
    return count;
}

void PianoRoll::ResetCell(int row, int step)
{
    mNoteLengths.At(row, step) = 0.0f;
    if (mParam1.Exists())
        mParam1.At(row, step) = mParam1Default;
    if (mParam2.Exists())
        mParam2.At(row, step) = mParam2Default;
}

void PianoRoll::CopyParams(int row, int from, int toRow, int to)
{
    if (mParam1.Exists())
        mParam1.At(toRow, to) = mParam1.At(row, from);
    if (mParam2.Exists())
        mParam2.At(toRow, to) = mParam2.At(row, from);
}

// ---- Editing operations ----------------------------------------------------------

bool PianoRoll::AddNote(int row, int step)
{
    if (!mNoteLengths.Inside(row, step))
        return false;
    if (FindNoteStart(row, step) >= 0)
        return true;
    float removedParam2 = -1.0f;
    if (!mFreeDraw)
    {
        if (PolyphonyLimitApplies() && NoteStartsOn(step) >= mMaxNotesPerStep)
            return false;
    }
    else
        for (unsigned r = 0; r < mRows; ++r)
            if (mNoteLengths.At(static_cast<int>(r), step) > 0.0f)
            {
                mNoteLengths.At(static_cast<int>(r), step) = 0.0f;
                if (mParam2.Exists())
                    removedParam2 = mParam2.At(static_cast<int>(r), step);
            }
    mNoteLengths.At(row, step) = 1.0f;
    if (mParam1.Exists())
    {
        const int range = GetParam1NoteRange();
        mParam1.At(row, step) = !mFreeDraw   ? mParam1Default
                                : range == 0 ? 0.0f
                                             : static_cast<float>(row) / static_cast<float>(range);
    }
    if (mParam2.Exists() && mResetParam2)
        mParam2.At(row, step) = removedParam2 >= 0.0f ? removedParam2 : mParam2Default;
    mLengthAtPress = mEditedLength = 1.0f;
    return true;
}

bool PianoRoll::DeleteNote(int row, int step, bool unselect)
{
    const int s = FindNoteStart(row, step);
    if (s >= 0)
    {
        if (mEnableStepEdit)
            mNoteLengths.At(row, s) = 0.0f;
        if (mParam1.Exists())
            mParam1.At(row, s) = mParam1Default;
        if (mParam2.Exists() && mResetParam2)
        {
            if (mFreeDraw)
                for (unsigned r = 0; r < mRows; ++r)
                    mParam2.At(static_cast<int>(r), s) = mParam2Default;
            else
                mParam2.At(row, s) = mParam2Default;
        }
        if (unselect)
        {
            if (!mSelection.empty())
                mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), Cell{row, s}),
                                 mSelection.end());
            else
            {
                ClearEditedCell();
                ClearDragState();
            }
        }
    }
    return true;
}

void PianoRoll::MoveSelectedAndHovered(int row, int to)
{
    if (mSelectedRow == mHoveredRow && mSelectedStep == mHoveredStep)
    {
        mSelectedRow = row;
        mSelectedStep = to;
    }
    mHoveredRow = row;
    mHoveredStep = to;
}

bool PianoRoll::MoveNoteStart(int row, int from, int to)
{
    if (!mNoteLengths.Inside(row, from) || !mNoteLengths.Inside(row, to) || from == to)
        return false;
    const int start = FindNoteStart(row, from);
    if (start < 0)
        return false;
    if (PolyphonyLimitApplies() && NoteStartsOn(to) >= mMaxNotesPerStep)
    {
        mEditedLength = mLengthAtPress;
        mStepOffset = 0;
        return true;
    }
    const float length = mNoteLengths.At(row, from);
    if (to > from)
    {
        const float shorter = length - static_cast<float>(to - from);
        if (shorter <= 0.0f)
            return true;
        mNoteLengths.At(row, to) = shorter;
        CopyParams(row, from, row, to);
        for (int s = from; s < to; ++s)
            ResetCell(row, s);
    }
    else
    {
        const int covering = FindNoteStart(row, to);
        if (covering >= 0 && covering < to)
            mNoteLengths.At(row, covering) = static_cast<float>(to - covering);
        mNoteLengths.At(row, to) = length + static_cast<float>(from - to);
        CopyParams(row, from, row, to);
        for (int s = to + 1; s <= from; ++s)
            ResetCell(row, s);
    }
    MoveSelectedAndHovered(row, to);
    return true;
}

bool PianoRoll::SetNoteEnd(int row, int start, int end)
{
    if (!mNoteLengths.Inside(row, start) || !mNoteLengths.Inside(row, end) || end < start ||
        FindNoteStart(row, start) < 0)
        return false;
    for (int s = start + 1; s <= end; ++s)
        ResetCell(row, s);
    mNoteLengths.At(row, start) = static_cast<float>(end - start + 1);
    return true;
}

bool PianoRoll::SetNoteEndHalfStep(int row, int start, float endColumn)
{
    // A note ending past the last step would clear cells beyond its row: it is refused.
    if (!mNoteLengths.Inside(row, start) || endColumn > static_cast<float>(mSteps) - 1.0f ||
        endColumn < static_cast<float>(start) - 0.5f || FindNoteStart(row, start) < 0)
        return false;
    const int last = static_cast<int>(std::ceil(endColumn));
    for (int s = start + 1; s <= last; ++s)
        ResetCell(row, s);
    mNoteLengths.At(row, start) = endColumn - static_cast<float>(start) + 1.0f;
    return true;
}

bool PianoRoll::MoveNote(int fromRow, int fromStep, int toRow, int toStep, bool copy, float length)
{
    if (!mNoteLengths.Inside(fromRow, fromStep) || !mNoteLengths.Inside(toRow, toStep) ||
        (fromRow == toRow && fromStep == toStep))
        return false;
    if (PolyphonyLimitApplies())
    {
        const int count = NoteStartsOn(toStep) - (toStep == fromStep ? 1 : 0);
        if (count >= mMaxNotesPerStep)
        {
            mStepOffset = 0;
            return true;
        }
    }
    if (FindNoteStart(fromRow, fromStep) < 0)
        return true;
    const float l = length != 0.0f ? length : mNoteLengths.At(fromRow, fromStep);
    const int c = static_cast<int>(std::ceil(l));
    if (toStep + c - 1 > static_cast<int>(mSteps) - 1)
        return true;
    // A copied note's source stays in the grid: it is cut like any other note it would overlap.
    const int covering = FindNoteStart(toRow, toStep);
    if (covering >= 0 && (copy || !(toRow == fromRow && covering == fromStep)))
        mNoteLengths.At(toRow, covering) = static_cast<float>(toStep - covering);
    // The source's values are read before the target cells are written over.
    const float p1 = mParam1.Exists() ? mParam1.At(fromRow, fromStep) : 0.0f;
    const float p2 = mParam2.Exists() ? mParam2.At(fromRow, fromStep) : 0.0f;
    if (!copy)
        mNoteLengths.At(fromRow, fromStep) = 0.0f;
    mNoteLengths.At(toRow, toStep) = l;
    for (int s = toStep; s < toStep + c; ++s)
    {
        if (mParam1.Exists())
            mParam1.At(toRow, s) = p1;
        if (mParam2.Exists())
            mParam2.At(toRow, s) = p2;
        if (s > toStep)
            mNoteLengths.At(toRow, s) = 0.0f;
    }
    MoveSelectedAndHovered(toRow, toStep);
    return true;
}

bool PianoRoll::SetTrackLength(int row, float length)
{
    if (row < 0 || static_cast<unsigned>(row) >= mRows || length > static_cast<float>(mSteps))
        return false;
    // A float parameter has no value for an empty track: the track keeps its
    // first step, so the roll shows what the sequencer plays.
    if (HasFloatTrackLength())
        length = std::max(length, kShortestFloatTrack);
    if (mPolyrhythm)
        mTrackLength[static_cast<std::size_t>(row)] = length;
    else
        std::fill(mTrackLength.begin(), mTrackLength.end(), length);
    QUENMAR_LOG("gui", LogLevel::Debug,
                "[PianoRoll Row " + std::to_string(row) + "]: Moving Track Length to " +
                    FormatGeneral(static_cast<double>(length)));
    return true;
}

bool PianoRoll::DragParam(NoteGrid& grid, float& dragStart, int row, int step, float delta)
{
    if (!grid.Exists() || !grid.Inside(row, step))
        return false;
    if (dragStart < 0.0f)
        dragStart = grid.At(row, step);
    const float value = std::clamp(dragStart + delta, 0.0f, 1.0f);
    const int cells = static_cast<int>(std::floor(mNoteLengths.At(row, step)));
    for (int s = step; s < step + cells && s < static_cast<int>(mSteps); ++s)
        grid.At(row, s) = value;
    repaint();
    return true;
}

bool PianoRoll::DragParam1(int row, int step, float delta)
{
    return DragParam(mParam1, mParam1DragStart, row, step, delta);
}

bool PianoRoll::DragParam2(int row, int step, float delta)
{
    return DragParam(mParam2, mParam2DragStart, row, step, delta);
}

void PianoRoll::SelectNotesInRect(int step, int row, int width, int height)
{
    mLengthAtPress = mEditedLength;
    mSelection.clear();
    for (int s = step; s < step + width; ++s)
        for (int r = row; r < row + height; ++r)
        {
            const int start = FindNoteStart(r, s);
            if (start >= 0 &&
                std::find(mSelection.begin(), mSelection.end(), Cell{r, start}) == mSelection.end())
                mSelection.emplace_back(r, start);
        }
    repaint();
}

void PianoRoll::SetEditedCellValue(CellValue kind, float value)
{
    const bool selected = mSelectedRow != kNone && mSelectedStep != kNone;
    const int row = selected ? mSelectedRow : mHoveredRow;
    const int step = selected ? mSelectedStep : mHoveredStep;
    // A value that is not a number never reaches the grids or their parameters.
    if (!mNoteLengths.Inside(row, step) || !std::isfinite(value))
        return;
    switch (kind)
    {
    case CellValue::kLength:
        mNoteLengths.At(row, step) = mLengthAtPress = mEditedLength = static_cast<float>(mSteps) * value;
        WriteData(kSequencerState, mNoteLengths);
        break;
    case CellValue::kParam1:
        if (mParam1.Exists())
        {
            mParam1.At(row, step) = value;
            WriteData(kSequencerParam1State, mParam1);
        }
        break;
    case CellValue::kParam2:
        if (mParam2.Exists())
        {
            mParam2.At(row, step) = value;
            WriteData(kSequencerParam2State, mParam2);
        }
        break;
    }
    repaint();
}

void PianoRoll::Param1TrackChanged(double value, int row)
{
    if (!mParam1.Exists() || row < 0 || static_cast<unsigned>(row) >= mRows || !std::isfinite(value))
        return;
    mParam1.FillRow(row, static_cast<float>(value));
    WriteData(kSequencerParam1State, mParam1);
}

// ---- Exchange with the parameters ------------------------------------------------

void PianoRoll::WriteData(Role role, const NoteGrid& grid)
{
    if (IsBound(role) && grid.Exists())
        SetParamDataValue(RoleId(role), grid.Bytes(), false);
}

std::vector<std::uint8_t> PianoRoll::PerRowBytes(const std::vector<float>& values) const
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    if (!bytes.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

void PianoRoll::WriteModelToParams()
{
    if (mRows * mSteps == 0)
        return;
    WriteData(kSequencerState, mNoteLengths);
    if (IsParam1Bound())
        WriteData(kSequencerParam1State, mParam1);
    if (IsParam2Bound())
        WriteData(kSequencerParam2State, mParam2);
    if (!IsBound(kTrackLength))
        return;
    const int id = RoleId(kTrackLength);
    if (HasFloatTrackLength())
        EditParamValue(id, FloatTrackLengthValue(), false);
    else
        SetParamDataValue(id, PerRowBytes(mTrackLength), false);
}

bool PianoRoll::HasFloatTrackLength() const
{
    return IsBound(kTrackLength) && !GetParameterController(RoleId(kTrackLength)).IsData();
}

float PianoRoll::FloatTrackLengthValue() const
{
    return mSteps == 1 ? 0.0f : (mTrackLength[0] - 1.0f) / static_cast<float>(mSteps - 1);
}

void PianoRoll::ReadPerRow(const DeclarativeUI::IParameterController& controller, std::vector<float>& values,
                           StoredRange range, bool& changed)
{
    const auto [data, size] = controller.GetDataValue();
    if (data == nullptr || size != values.size() * sizeof(float))
        return;
    std::vector<float> read(values.size());
    std::memcpy(read.data(), data, size);
    for (float& value : read)
        value = DeclarativeUI::FiniteStoredFloat(value, range.low, range.high, range.ifNaN);
    if (read == values)
        return;
    values = std::move(read);
    changed = true;
}

bool PianoRoll::UpdateSharedRole(Role role, const DeclarativeUI::IParameterController& controller)
{
    const auto steps = static_cast<float>(mSteps);
    bool changed = true;
    switch (role)
    {
    case kIsRunning:
        mIsRunning = controller.GetValue() >= kOnThreshold;
        break;
    case kOnOff:
        mIsOn = controller.GetValue() >= kOnThreshold;
        break;
    case kPositionPointerCurrentStep:
        changed = false;
        if (controller.IsData())
        {
            ReadPerRow(controller, mCurrentStep, {kNoPlayStep, steps - 1.0f, kNoPlayStep}, changed);
            if (changed && !mCurrentStep.empty())
                Emit(mCurrentStepSignal, "CurrentStepChanged", static_cast<int>(mCurrentStep[0]));
        }
        else
        {
            const float v = controller.GetValue() * static_cast<float>(static_cast<int>(mSteps) - 1);
            if (Differs(mCurrentStep, v))
            {
                std::fill(mCurrentStep.begin(), mCurrentStep.end(), v);
                changed = true;
                Emit(mCurrentStepSignal, "CurrentStepChanged", static_cast<int>(v));
            }
        }
        break;
    case kPositionPointerInStep:
        changed = false;
        if (controller.IsData())
            ReadPerRow(controller, mPositionInStep, {0.0f, 1.0f, 0.0f}, changed);
        else if (Differs(mPositionInStep, controller.GetValue()))
        {
            std::fill(mPositionInStep.begin(), mPositionInStep.end(), controller.GetValue());
            changed = true;
        }
        break;
    case kTrackLength:
        changed = false;
        if (controller.IsData())
            ReadPerRow(controller, mTrackLength, {0.0f, steps, steps}, changed);
        else
        {
            const auto length = static_cast<float>(controller.GetDiscreteIndex() + 1);
            if (Differs(mTrackLength, length))
            {
                std::fill(mTrackLength.begin(), mTrackLength.end(), length);
                changed = true;
            }
        }
        break;
    default:
        changed = false;
        break;
    }
    return changed;
}

void PianoRoll::UpdateViewFromModel(int paramId)
{
    const std::vector<int>& roles = GetParamList();
    const auto found = std::find(roles.begin(), roles.end(), paramId);
    if (paramId == kNoParam || found == roles.end())
        return;
    const auto role = static_cast<Role>(found - roles.begin());
    const DeclarativeUI::IParameterController& controller = GetParameterController(paramId);
    bool changed = true;
    switch (role)
    {
    case kSequencerState:
    {
        const auto [data, size] = controller.GetDataValue();
        if (mNoteLengths.CopyFrom(data, size))
            mNoteLengths.KeepFinite(0.0f, static_cast<float>(mSteps), 0.0f);
        ClearEditedCell();
        ClearDragState();
        // A new pattern must not leave a selection that Delete or a drag would act on.
        DropStaleSelection();
        break;
    }
    case kSequencerParam1State:
    case kSequencerParam2State:
    {
        const auto [data, size] = controller.GetDataValue();
        NoteGrid& grid = role == kSequencerParam1State ? mParam1 : mParam2;
        if (grid.CopyFrom(data, size))
            grid.KeepFinite(0.0f, 1.0f, 0.0f);
        break;
    }
    case kSequencerPolyrhythm:
        mPolyrhythm = controller.GetValue() >= kOnThreshold;
        if (!mPolyrhythm && !mTrackLength.empty())
            std::fill(mTrackLength.begin(), mTrackLength.end(),
                      *std::max_element(mTrackLength.begin(), mTrackLength.end()));
        WriteModelToParams();
        break;
    default:
        changed = UpdateSharedRole(role, controller);
        break;
    }
    if (changed)
        repaint();
}

void PianoRoll::DropStaleSelection()
{
    if (std::any_of(mSelection.begin(), mSelection.end(),
                    [this](const Cell& note) { return mNoteLengths.At(note.first, note.second) <= 0.0f; }))
        mSelection.clear();
}

void PianoRoll::NotifyEditedStep()
{
    if (mRows == 0 || mSteps == 0)
        return;
    const int row = std::clamp(mEditedRow + mRowOffset, 0, static_cast<int>(mRows) - 1);
    const int step = std::clamp(mEditedStep + mStepOffset, 0, static_cast<int>(mSteps) - 1);
    Emit(mStepInfoSignal, "CurrentEditedStepInfo",
         "[" + std::to_string(row) + "," + std::to_string(step) + "]");
    const float length = mNoteLengths.At(row, step);
    if (length <= 0.0f)
    {
        Emit(mNoteOnSignal, "CurrentEditedNoteOn", 0);
        return;
    }
    Emit(mNoteOnSignal, "CurrentEditedNoteOn", 1);
    Emit(mLengthSignal, "CurrentEditedLength", static_cast<double>(length / static_cast<float>(mSteps)));
    if (mParam1.Exists())
        Emit(mParam1Signal, "CurrentEditedParam1", static_cast<double>(mParam1.At(row, step)));
    if (mParam2.Exists())
        Emit(mParam2Signal, "CurrentEditedParam2", static_cast<double>(mParam2.At(row, step)));
}

juce::Colour PianoRoll::GetNoteColour(float param2) const
{
    const int alpha = param2 <= 0.0f ? 0 : param2 >= 1.0f ? 255 : juce::roundToInt(param2 * 255.0f);
    return mStepsColour.withAlpha(static_cast<juce::uint8>(alpha));
}

std::string PianoRoll::NoteName(int note)
{
    constexpr int kNotesPerOctave = static_cast<int>(DeclarativeUI::kPitchClassCount);
    constexpr int kOctaveOfNoteZero = -2;
    const int octave =
        (note >= 0 ? note / kNotesPerOctave : -((kNotesPerOctave - 1 - note) / kNotesPerOctave));
    return std::string(
               DeclarativeUI::kNoteNames[static_cast<std::size_t>(DeclarativeUI::PitchClassOf(note))]) +
           std::to_string(octave + kOctaveOfNoteZero);
}

} // namespace Quenmar::JuceQuenmarLib
