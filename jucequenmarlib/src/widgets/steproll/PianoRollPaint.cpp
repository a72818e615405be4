#include <algorithm>
#include <cmath>

#include "DeclarativeCore/BuilderConstants.h"
#include "graphics/ADrawable.h"
#include "graphics/KeyRowShade.h"
#include "math/mapping/IPotardMapping.h"
#include "widgets/steproll/PianoRoll.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr unsigned kStepsPerBand = 4;
/// Notes leave a small gap above, below and after them.
constexpr float kNoteInset = 0.025f;
constexpr float kNoteHeight = 0.95f;
constexpr float kNoteEndGap = 0.05f;
constexpr float kTextInset = 0.1f;
constexpr float kTextWidth = 0.8f;
constexpr float kRubberBandThickness = 2.0f;

bool IsBlackKeyRow(int row, int offset)
{
    // Rows count down from the top: row 0 (with no offset) is a B.
    return DeclarativeUI::IsBlackKeyNote(static_cast<int>(DeclarativeUI::kPitchClassCount) - 1 -
                                         (row + offset));
}

} // namespace

juce::Rectangle<float> PianoRoll::NoteRect(int row, int step, float length) const
{
    const float stepW = StepWidth();
    const float rowH = RowHeight();
    return {static_cast<float>(step) * stepW, static_cast<float>(row) * rowH + kNoteInset * rowH,
            (length - kNoteEndGap) * stepW, kNoteHeight * rowH};
}

void PianoRoll::PaintBackground(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float stepW = StepWidth();
    const float rowH = RowHeight();
    if (mSteps >= kStepsPerBand)
    {
        const unsigned bands = mSteps / kStepsPerBand;
        const float bandW = w / static_cast<float>(bands);
        for (unsigned band = 0; band < bands; ++band)
            for (unsigned row = 0; row < mRows; ++row)
            {
                const juce::Colour base = band % 2 == 0 ? mBgDark : mBgLight;
                g.setColour(mColorKeyRows && IsBlackKeyRow(static_cast<int>(row), mColorKeyRowsOffset)
                                ? BlackKeyRowColour(base)
                                : base);
                g.fillRect(static_cast<float>(band) * bandW, static_cast<float>(row) * rowH, bandW, rowH);
            }
    }
    g.setColour(mLines);
    if (h > 0.0f)
        for (unsigned s = 0; s < mSteps; ++s)
            g.fillRect(juce::roundToInt(static_cast<float>(s) * stepW), 0, 1, getHeight());
    if (w > 0.0f)
        for (unsigned r = 0; r < mRows; ++r)
            g.fillRect(0, juce::roundToInt(static_cast<float>(r) * rowH), getWidth(), 1);
    PaintNotes(g);
    PaintEditOutline(g);
    PaintTracks(g);
    if (!mIsOn)
    {
        g.setColour(mInactive);
        g.fillRect(getLocalBounds());
    }
    if (mMouseMode == kModeRubberBand)
    {
        g.setColour(juce::Colours::white);
        g.drawRect(juce::Rectangle<float>(static_cast<float>(mRubberBand.getX()) * stepW,
                                          static_cast<float>(mRubberBand.getY()) * rowH,
                                          static_cast<float>(mRubberBand.getWidth()) * stepW,
                                          static_cast<float>(mRubberBand.getHeight()) * rowH),
                   kRubberBandThickness);
    }
    if (mMultiSelect)
    {
        g.setColour(mEditedNote);
        for (const auto& [r, s] : mSelection)
            g.drawRect(NoteRect(r, s, mNoteLengths.At(r, s)), 1.0f);
    }
}

void PianoRoll::PaintNotes(juce::Graphics& g) const
{
    const bool withText = mShowParamInStep && mParam1.Exists();
    const DeclarativeUI::IParameterController* param1 =
        withText ? &GetParameterController(Param1TextId()) : nullptr;
    auto& self = const_cast<PianoRoll&>(*this);
    const TextDrawable& text = self.GetCurrentDrawable().GetTextPart();
    for (unsigned row = 0; row < mRows; ++row)
        for (unsigned step = 0; step < mSteps; ++step)
        {
            const int r = static_cast<int>(row);
            const int s = static_cast<int>(step);
            const float length = mNoteLengths.At(r, s);
            if (length <= 0.0f)
                continue;
            std::string label;
            if (withText)
            {
                const float value = mParam1.At(r, s);
                if (mShowParam1AsNote)
                    label = NoteName(juce::roundToInt(value * static_cast<float>(GetParam1NoteRange())));
                else
                {
                    const auto* mapping = param1->GetMapping();
                    const int number = juce::roundToInt(mapping != nullptr ? mapping->Map(value) : value);
                    if (number == 0)
                        continue;
                    label = std::to_string(number);
                }
            }
            const juce::Rectangle<float> note = NoteRect(r, s, length);
            const float velocity = withText && mParam2.Exists() ? mParam2.At(r, s) : 1.0f;
            g.setColour(mShowParam2AsVelocity ? GetNoteColour(velocity) : mStepsColour);
            g.fillRect(note);
            if (label.empty())
                continue;
            g.setColour(text.GetColour());
            g.setFont(text.GetFont());
            const juce::Rectangle<int> box =
                juce::Rectangle<float>(note.getX() + kTextInset * StepWidth(), note.getY(),
                                       kTextWidth * note.getWidth(), note.getHeight())
                    .toNearestInt();
            g.drawText(label, box,
                       mShowParam1AsNote ? juce::Justification::topLeft : juce::Justification::centred, true);
        }
}

void PianoRoll::PaintEditOutline(juce::Graphics& g) const
{
    if (!mEnableStepEdit || mEditedLength <= 0.0f || mRows == 0 || mSteps == 0)
        return;
    g.setColour(mEditedNote);
    if (!mSelection.empty())
    {
        for (const auto& [r, s] : mSelection)
            g.drawRect(NoteRect(r + mRowOffset, s + mStepOffset,
                                mEditedLength - mLengthAtPress + mNoteLengths.At(r, s)),
                       1.0f);
        return;
    }
    const int step = std::clamp(mEditedStep + mStepOffset, 0, static_cast<int>(mSteps) - 1);
    const int row = std::clamp(mEditedRow + mRowOffset, 0, static_cast<int>(mRows) - 1);
    g.drawRect(NoteRect(row, step, mEditedLength), 1.0f);
}

void PianoRoll::PaintTracks(juce::Graphics& g) const
{
    const float stepW = StepWidth();
    const float rowH = RowHeight();
    for (unsigned row = 0; row < mRows; ++row)
    {
        const auto i = static_cast<std::size_t>(row);
        const int top = static_cast<int>(static_cast<float>(row) * rowH);
        const int bottom = static_cast<int>(static_cast<float>(row + 1) * rowH);
        int t = static_cast<int>(std::floor(stepW * mTrackLength[i]));
        if (t == getWidth())
            --t;
        g.setColour(mTrackLengthColour);
        g.fillRect(t, top, 1, bottom - top);
        g.setColour(mInactive);
        g.fillRect(t + 1, top, getWidth() - t - 1, bottom - top);
        if (mIsRunning)
        {
            g.setColour(mPlaybackLine);
            const int x = static_cast<int>(std::floor(stepW * mCurrentStep[i] + 0.5f)) +
                          static_cast<int>(std::floor(stepW * mPositionInStep[i]));
            g.fillRect(x, top, 1, bottom - top);
        }
    }
}

} // namespace Quenmar::JuceQuenmarLib
