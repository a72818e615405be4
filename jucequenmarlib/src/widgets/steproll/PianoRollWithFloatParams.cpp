#include "widgets/steproll/PianoRollWithFloatParams.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kStepOn = 0.5f;
/// Lengths travel as half steps minus one, over 127.
constexpr float kLengthSteps = 127.0f;
constexpr float kHalfStep = 0.5f;
} // namespace

PianoRollWithFloatParams::PianoRollWithFloatParams(const std::string& name, unsigned rows, unsigned steps,
                                                   int voices, bool edit,
                                                   const IViewControlledWithParamList::ParamListArgs& binding)
    : FloatParamsRoll(
          name, rows, steps, voices, edit, binding,
          "Piano Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
          "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix")
{
    RegisterSignal("CurentNoteChanged", mNoteChanged.get());
    RegisterSlot<int, int>("SetEditedNote", std::function<void(int, int)>([this](int step, int voice)
                                                                          { SetEditedNote(step, voice); }));
}

std::unique_ptr<SmartComponent> PianoRollWithFloatParams::Create(const rapidxml::xml_node<>& node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    const auto rows = XMLUtils::GetUnsignedAttributeWithMax("rows-count", &node, style, kDefaultRows,
                                                            constants, std::numeric_limits<unsigned>::max());
    const Declared declared = ReadDeclared(node, style, name, shared);
    auto roll = std::make_unique<PianoRollWithFloatParams>(name, rows, declared.steps, declared.voices,
                                                           declared.edit, declared.binding);
    roll->ReadAttributes(node, style, shared);
    roll->mPitchReset = XMLUtils::GetBoolAttribute("PitchReset", &node, style, true, constants);
    return roll;
}

void PianoRollWithFloatParams::WriteModelToParams()
{
    const auto rows = static_cast<int>(mRows);
    for (int i = 0; i < static_cast<int>(mSteps); ++i)
    {
        int voice = 0;
        for (int r = rows - 1; r >= 0; --r)
        {
            const float length = mNoteLengths.At(r, i);
            if (length <= 0.0f)
                continue;
            if (voice < mVoices)
            {
                const float pitch =
                    rows == 0 ? 0.0f : static_cast<float>(rows - 1 - r) / static_cast<float>(rows);
                mParam1.At(r, i) = pitch;
                SetEntry(LengthEntry(i, voice), std::floor(2.0f * length - 1.0f) / kLengthSteps);
                SetEntry(PitchEntry(i, voice), pitch);
                SetEntry(VelocityEntry(i, voice), mParam2.At(r, i));
            }
            ++voice;
        }
        if (mPitchReset)
            for (int j = voice; j < mVoices; ++j)
                SetEntry(PitchEntry(i, j), kEmptyPitch);
        SetEntry(StepStateEntry(i), voice > 0 ? 1.0f : 0.0f);
    }
    WriteTrackLength(TrackLengthWrite::kWhenChanged);
}

void PianoRollWithFloatParams::ReadStepFromParams(int step)
{
    if (step < 0 || static_cast<unsigned>(step) >= mSteps)
        return;
    const float firstVelocity = EntryValue(VelocityEntry(step, 0));
    for (unsigned r = 0; r < mRows; ++r)
    {
        const int row = static_cast<int>(r);
        mNoteLengths.At(row, step) = 0.0f;
        if (mPitchReset)
            mParam1.At(row, step) = kEmptyPitch;
        mParam2.At(row, step) = mResetParam2 ? 0.0f : firstVelocity;
    }
    if (EntryValue(StepStateEntry(step)) <= kStepOn)
        return;
    const auto rows = static_cast<int>(mRows);
    for (int j = 0; j < mVoices; ++j)
    {
        const int h = EntryIndex(PitchEntry(step, j));
        if (h > rows - 1)
            continue;
        const int row = rows - 1 - h;
        const auto halfSteps = static_cast<float>(EntryIndex(LengthEntry(step, j)) + 1);
        mNoteLengths.At(row, step) = mHalfSteps ? halfSteps * kHalfStep : halfSteps;
        mParam1.At(row, step) = rows == 0 ? 0.0f : static_cast<float>(h) / static_cast<float>(rows);
        mParam2.At(row, step) = EntryValue(VelocityEntry(step, j));
    }
}

void PianoRollWithFloatParams::UpdateViewFromModel(int paramId)
{
    if (!DispatchParamChange(paramId))
        return;
    if (mEditedRow != kNone && mEditedStep != kNone && mNoteLengths.Inside(mEditedRow, mEditedStep) &&
        mNoteLengths.At(mEditedRow, mEditedStep) <= 0.0f)
    {
        mSelection.clear();
        mLinkedNote = {-1, -1};
        mSelectedRow = mSelectedStep = kNone;
        ClearEditedCell();
        ClearDragState();
    }
    DropStaleSelection();
    repaint();
}

void PianoRollWithFloatParams::Report(int row, int step)
{
    if (row < 0 || step < 0)
    {
        if (mLinkedNote.first >= 0)
        {
            mLinkedNote.first = -1;
            Emit(mNoteChanged, "CurentNoteChanged", -1, -1);
        }
        return;
    }
    if (!mNoteLengths.Inside(row, step) || mNoteLengths.At(row, step) <= 0.0f)
        return;
    int voice = 0;
    for (int r = static_cast<int>(mRows) - 1; r > row; --r)
        if (mNoteLengths.At(r, step) > 0.0f)
            ++voice;
    Emit(mNoteChanged, "CurentNoteChanged", step, voice);
}

void PianoRollWithFloatParams::NotifyEditedStep()
{
    PianoRoll::NotifyEditedStep();
    Emit(mNoteChanged, "CurentNoteChanged", -1, -1);
    if (!mSelection.empty())
        for (const auto& [r, s] : std::vector<Cell>(mSelection))
            Report(r, s);
    else if (mEditedRow != kNone || mEditedStep != kNone)
        Report(mEditedRow, mEditedStep);
}

void PianoRollWithFloatParams::SetEditedNote(int step, int voice)
{
    if (step == -1 && voice == -1)
    {
        ClearDragState();
        mSelection.clear();
        mLinkedNote = {-1, -1};
        mSelectedRow = mSelectedStep = kNone;
        ClearEditedCell();
        repaint();
        return;
    }
    if (step < 0 || static_cast<unsigned>(step) >= mSteps || voice < 0 || voice >= mVoices)
        return;
    const int h = EntryIndex(PitchEntry(step, voice));
    if (h > static_cast<int>(mRows) - 1)
        return;
    mEditedRow = mSelectedRow = static_cast<int>(mRows) - 1 - h;
    mEditedStep = mSelectedStep = step;
    mLengthAtPress = mEditedLength = mNoteLengths.At(mEditedRow, step);
    mLinkedNote = {step, voice};
    repaint();
}

void PianoRollWithFloatParams::UpdateStepFromParams(int step, int /*voice*/)
{
    ReadStepFromParams(step);
}

} // namespace Quenmar::JuceQuenmarLib
