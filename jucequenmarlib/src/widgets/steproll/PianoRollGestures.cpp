#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "widgets/steproll/PianoRoll.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The note edges grab a third of a step; notes shorter than a step, a sixth.
constexpr float kEdgeZone = 1.0f / 3.0f;
constexpr float kShortNoteEdgeZone = 1.0f / 6.0f;
/// The top quarter of a note drags its values.
constexpr float kTopStrip = 0.25f;
constexpr float kHalfStep = 0.5f;
constexpr std::size_t kRolesWithTrackLength = 7;
constexpr std::size_t kRolesWithParams = 5;

int Nearest(float value)
{
    return juce::roundToInt(value);
}
} // namespace

float PianoRoll::StepWidth() const
{
    return mSteps == 0 ? 0.0f : static_cast<float>(getWidth()) / static_cast<float>(mSteps);
}

float PianoRoll::RowHeight() const
{
    return mRows == 0 ? 0.0f : static_cast<float>(getHeight()) / static_cast<float>(mRows);
}

PianoRoll::Cell PianoRoll::CellAt(float x, float y) const
{
    const auto w = static_cast<float>(std::max(1, getWidth()));
    const auto h = static_cast<float>(std::max(1, getHeight()));
    const float cx = std::clamp(x, 0.0f, w);
    const float cy = std::clamp(y, 0.0f, h);
    return {static_cast<int>(std::floor(cy / h * static_cast<float>(mRows))),
            static_cast<int>(std::floor(cx / w * static_cast<float>(mSteps)))};
}

std::pair<int, float> PianoRoll::CellAtHalfStep(float x, float y) const
{
    const Cell cell = CellAt(x, y);
    if (!mHalfSteps)
        return {cell.first, static_cast<float>(cell.second)};
    const auto w = static_cast<float>(std::max(1, getWidth()));
    const float cx = std::clamp(x, 0.0f, w);
    return {cell.first, std::floor(static_cast<float>(mSteps) * cx / w * 2.0f) * kHalfStep};
}

void PianoRoll::UpdateHoverMode(float x, float y)
{
    if (mRows == 0)
        return;
    const bool shift = juce::ModifierKeys::currentModifiers.isShiftDown();
    const auto [r, s] = CellAt(x, y);
    int start = FindNoteStart(r, s);
    if (mHalfSteps)
    {
        const auto [row, column] = CellAtHalfStep(x, y);
        start = FindNoteStartHalfStep(row, column);
    }
    mHoveredRow = r;
    mHoveredStep = start >= 0 ? start : s;
    const float stepW = StepWidth();
    if (GetParamList().size() >= kRolesWithTrackLength && IsBound(kTrackLength) &&
        static_cast<unsigned>(r) < mRows)
    {
        const float track = mTrackLength[static_cast<std::size_t>(r)];
        if (track * stepW - stepW * kEdgeZone < x && x < (track + kEdgeZone) * stepW)
        {
            mMouseMode = kModeTrackLength;
            return;
        }
    }
    if (start < 0)
    {
        if (mMouseMode != kModeRubberBand)
            mMouseMode = kModeNone;
        return;
    }
    const bool topStrip = y < static_cast<float>(r) * RowHeight() + RowHeight() * kTopStrip;
    if (!mEnableStepEdit)
    {
        if (!mEnableDragTopStep)
            mMouseMode = kModeNone;
        else
            mMouseMode = IsParam2Bound() && shift ? kModeParam2 : IsParam1Bound() ? kModeParam1 : kModeNone;
        return;
    }
    const float length = mNoteLengths.At(r, start);
    const float last = static_cast<float>(start) + length - 1.0f;
    const float zone = stepW * (length < 1.0f ? kShortNoteEdgeZone : kEdgeZone);
    const float left = static_cast<float>(s) * stepW;
    const float rightEnd = (mHalfSteps ? last + 1.0f : std::floor(last) + 1.0f) * stepW;
    const bool onLastStep = mHalfSteps ? std::abs(static_cast<float>(s) - last) <= kHalfStep
                                       : s == static_cast<int>(std::floor(last));
    if (mEnableNotesResizing && s == start && left < x && x < left + zone)
        mMouseMode = kModeLeftEdge;
    else if (mEnableNotesResizing && onLastStep && rightEnd - zone < x && x < rightEnd)
        mMouseMode = kModeRightEdge;
    else if (mEnableDragTopStep && GetParamList().size() >= kRolesWithParams && topStrip)
    {
        if (IsParam1Bound() && IsParam2Bound())
            mMouseMode = shift ? kModeParam2 : kModeParam1;
        else if (IsParam1Bound())
            mMouseMode = kModeParam1;
        else
            // With only param2 the strip drags it with Shift and moves the note without.
            mMouseMode = IsParam2Bound() && shift ? kModeParam2 : kModeMove;
    }
    else
        mMouseMode = kModeMove;
}

juce::MouseCursor PianoRoll::CursorForMode() const
{
    switch (mMouseMode)
    {
    case kModeLeftEdge:
        return mEnableNotesResizing ? juce::MouseCursor::LeftEdgeResizeCursor
                                    : juce::MouseCursor::NormalCursor;
    case kModeRightEdge:
        return mEnableNotesResizing ? juce::MouseCursor::RightEdgeResizeCursor
                                    : juce::MouseCursor::NormalCursor;
    case kModeMove:
        return juce::MouseCursor::UpDownLeftRightResizeCursor;
    case kModeTrackLength:
        return juce::MouseCursor::LeftRightResizeCursor;
    case kModeParam1:
    case kModeParam2:
        return juce::MouseCursor::UpDownResizeCursor;
    default:
        return juce::MouseCursor::NormalCursor;
    }
}

void PianoRoll::mouseMove(const juce::MouseEvent& event)
{
    SmartComponent::mouseMove(event);
    const Cell before = GetHoveredCell();
    UpdateHoverMode(event.position.x, event.position.y);
    setMouseCursor(CursorForMode());
    if (mMouseMode != kModeNone && before != GetHoveredCell())
        NotifyEditedStep();
}

void PianoRoll::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    ClearEditedCell();
    ClearDragState();
    mScreenPositionAtPress = getScreenPosition();
    const auto [r, s] = CellAt(event.position.x, event.position.y);
    if (!mSelection.empty())
    {
        const bool inside =
            std::any_of(mSelection.begin(), mSelection.end(),
                        [this, r = r, s = s](const Cell& note)
                        {
                            return note.first == r && note.second <= s &&
                                   static_cast<float>(s) < static_cast<float>(note.second) +
                                                               mNoteLengths.At(note.first, note.second);
                        });
        if (!inside)
        {
            mSelection.clear();
            repaint();
            return;
        }
    }
    int start = FindNoteStart(r, s);
    if (mHalfSteps)
    {
        const auto [row, column] = CellAtHalfStep(event.position.x, event.position.y);
        start = FindNoteStartHalfStep(row, column);
    }
    mEditedRow = r;
    mEditedStep = start >= 0 ? start : s;
    if (mNoteLengths.Inside(mEditedRow, mEditedStep))
        mLengthAtPress = mEditedLength = mNoteLengths.At(mEditedRow, mEditedStep);
    repaint();
}

void PianoRoll::ApplyLeftEdgeDrag(int step, float /*column*/)
{
    int delta = step - mEditedStep;
    if (!mSelection.empty())
    {
        for (const auto& [r, s] : mSelection)
        {
            const float l = mNoteLengths.At(r, s);
            if (l - static_cast<float>(delta) >= 1.0f)
                delta = s + delta >= 0 ? delta : -s;
            else
                delta = static_cast<int>(std::floor(l - 1.0f));
        }
        mStepOffset = delta;
        mEditedLength = mLengthAtPress - static_cast<float>(delta);
        return;
    }
    if (!mHalfSteps)
    {
        if (mLengthAtPress - static_cast<float>(delta) < 1.0f)
            delta = static_cast<int>(std::floor(mLengthAtPress)) - 1;
        mStepOffset = delta;
        mEditedLength = std::max(mLengthAtPress - static_cast<float>(delta), 1.0f);
        return;
    }
    const float minimum = std::floor(mLengthAtPress) == mLengthAtPress ? 1.0f : kHalfStep;
    if (mLengthAtPress - static_cast<float>(delta) < kHalfStep)
        delta = static_cast<int>(std::ceil(mLengthAtPress)) - 1;
    mStepOffset = delta;
    mEditedLength = std::max(mLengthAtPress - static_cast<float>(delta), minimum);
}

void PianoRoll::ApplyRightEdgeDrag(int step, float column)
{
    float maxDelta = static_cast<float>(mSteps) - static_cast<float>(mEditedStep) - 1.0f;
    float minDelta = 1.0f - mLengthAtPress;
    for (const auto& [r, s] : mSelection)
    {
        maxDelta = std::min(maxDelta, static_cast<float>(mSteps) - static_cast<float>(s) - 1.0f);
        minDelta = std::max(minDelta, 1.0f - mNoteLengths.At(r, s));
    }
    float delta = 0.0f;
    if (!mHalfSteps)
        delta =
            static_cast<float>(step) - std::floor(mLengthAtPress) - static_cast<float>(mEditedStep) + 1.0f;
    else
    {
        minDelta -= kHalfStep;
        delta = column - (static_cast<float>(mEditedStep) + mLengthAtPress - kHalfStep);
    }
    delta = std::min(std::max(delta, minDelta), maxDelta);
    mEditedLength = mLengthAtPress + delta;
}

void PianoRoll::ApplyMoveDrag(int row, int step)
{
    const auto [r0, s0] = CellAt(static_cast<float>(Nearest(static_cast<float>(mPressPosition.x))),
                                 static_cast<float>(Nearest(static_cast<float>(mPressPosition.y))));
    int stepOffset = step - s0;
    int rowOffset = row - r0;
    auto clampTo = [&](int r, int s, float length)
    {
        stepOffset = std::clamp(stepOffset, -s,
                                std::max(-s, static_cast<int>(std::floor(static_cast<float>(mSteps) -
                                                                         (static_cast<float>(s) + length)))));
        rowOffset = std::clamp(rowOffset, -r, std::max(-r, static_cast<int>(mRows) - 1 - r));
    };
    if (!mSelection.empty())
    {
        for (const auto& [r, s] : mSelection)
            clampTo(r, s, mNoteLengths.At(r, s));
        clampTo(mEditedRow, mEditedStep, mLengthAtPress);
    }
    else
        stepOffset = std::clamp(
            stepOffset, -mEditedStep,
            std::max(-mEditedStep,
                     static_cast<int>(std::floor(static_cast<float>(mSteps) -
                                                 (static_cast<float>(mEditedStep) + mLengthAtPress)))));
    mStepOffset = stepOffset;
    mRowOffset = rowOffset;
}

void PianoRoll::ApplyOtherDrag(int row, int step)
{
    const Cell pointer{row, step};
    if (mMultiSelect)
    {
        if (pointer == GetHoveredCell() && mMouseMode != kModeRubberBand)
            return;
        if (mHoveredRow < 0 || mHoveredStep < 0)
            return;
        mMouseMode = kModeRubberBand;
        const int r = std::min(row, static_cast<int>(mRows) - 1);
        const int s = std::min(step, static_cast<int>(mSteps) - 1);
        mRubberBand = {std::min(s, mHoveredStep), std::min(r, mHoveredRow), std::abs(s - mHoveredStep) + 1,
                       std::abs(r - mHoveredRow) + 1};
        SelectNotesInRect(mRubberBand.getX(), mRubberBand.getY(), mRubberBand.getWidth(),
                          mRubberBand.getHeight());
        return;
    }
    if (mFreeDraw)
    {
        mMouseMode = kModeFreeDraw;
        const int r = std::clamp(row, 0, static_cast<int>(mRows) - 1);
        const int s = std::clamp(step, 0, static_cast<int>(mSteps) - 1);
        AddNote(r, s);
        mEditedRow = r;
        mEditedStep = s;
        WriteModelToParams();
        return;
    }
    mMouseMode = kModeNone;
}

void PianoRoll::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mRows == 0 || mSteps == 0)
        return;
    const juce::Point<int> moved = getScreenPosition() - mScreenPositionAtPress;
    const juce::Point<float> corrected = event.position - moved.toFloat();
    const auto [row, step] = CellAt(corrected.x, corrected.y);
    if (event.mods.isRightButtonDown())
    {
        DeleteNote(row, step, true);
        repaint();
        return;
    }
    if (GetSelectedCell() != GetHoveredCell())
        mSelectedRow = mSelectedStep = kNone;
    mPressPosition = event.getMouseDownPosition();
    const float column = CellAtHalfStep(event.position.x, event.position.y).second;
    switch (mMouseMode)
    {
    case kModeLeftEdge:
        if (mEnableNotesResizing)
            ApplyLeftEdgeDrag(step, column);
        break;
    case kModeRightEdge:
        if (mEnableNotesResizing)
            ApplyRightEdgeDrag(step, column);
        break;
    case kModeMove:
        ApplyMoveDrag(row, step);
        break;
    case kModeTrackLength:
    {
        const int w = std::max(1, getWidth());
        const float x =
            std::clamp(event.position.x + static_cast<float>(w / static_cast<int>(mSteps)) * kHalfStep, 0.0f,
                       static_cast<float>(w));
        SetTrackLength(mEditedRow, std::floor(x / static_cast<float>(w) * static_cast<float>(mSteps)));
        break;
    }
    case kModeParam1:
    case kModeParam2:
    {
        const int dy = Nearest(event.position.y - static_cast<float>(event.getMouseDownY()));
        if (mMouseMode == kModeParam1)
            DragParam1(mEditedRow, mEditedStep, static_cast<float>(-dy) * mParam1Sensitivity);
        else
            DragParam2(mEditedRow, mEditedStep, static_cast<float>(-dy) * mParam2Sensitivity);
        break;
    }
    default:
        ApplyOtherDrag(row, step);
        break;
    }
    NotifyEditedStep();
    repaint();
}

std::vector<std::size_t> PianoRoll::MoveOrder() const
{
    // The selection moves as one block: the notes at its front in the
    // direction of the move go first, so that no note lands on a selected
    // note that has not left yet.
    const int rowSign = (mRowOffset > 0) - (mRowOffset < 0);
    const int stepSign = (mStepOffset > 0) - (mStepOffset < 0);
    std::vector<std::size_t> order(mSelection.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto lead = [&](std::size_t i)
    { return std::make_pair(rowSign * mSelection[i].first, stepSign * mSelection[i].second); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lead(a) > lead(b); });
    return order;
}

void PianoRoll::ApplyRelease(const juce::MouseEvent& event)
{
    std::vector<float> lengths;
    for (const auto& [r, s] : mSelection)
        lengths.push_back(mNoteLengths.At(r, s));
    const float change = mEditedLength - mLengthAtPress;
    switch (mMouseMode)
    {
    case kModeLeftEdge:
        if (!mEnableNotesResizing)
            break;
        if (mSelection.empty())
            MoveNoteStart(mEditedRow, mEditedStep, mEditedStep + mStepOffset);
        for (auto& [r, s] : mSelection)
            if (MoveNoteStart(r, s, s + mStepOffset))
                s += mStepOffset;
        break;
    case kModeRightEdge:
        if (!mEnableNotesResizing)
            break;
        if (mSelection.empty())
        {
            if (mHalfSteps)
                SetNoteEndHalfStep(mEditedRow, mEditedStep,
                                   static_cast<float>(mEditedStep) + mEditedLength - 1.0f);
            else
                SetNoteEnd(mEditedRow, mEditedStep,
                           mEditedStep + static_cast<int>(std::floor(mEditedLength)) - 1);
        }
        for (std::size_t i = 0; i < mSelection.size(); ++i)
        {
            const auto [r, s] = mSelection[i];
            if (mHalfSteps)
                SetNoteEndHalfStep(r, s, static_cast<float>(s) + lengths[i] + change - 1.0f);
            else
                SetNoteEnd(r, s, s + static_cast<int>(std::floor(lengths[i] + change)) - 1);
        }
        break;
    case kModeMove:
    {
        const bool copy = event.mods.isAltDown();
        const int lastRow = static_cast<int>(mRows) - 1;
        if (mSelection.empty())
            MoveNote(mEditedRow, mEditedStep, std::min(mEditedRow + mRowOffset, lastRow),
                     mEditedStep + mStepOffset, copy, 0.0f);
        for (const std::size_t i : MoveOrder())
        {
            auto& [r, s] = mSelection[i];
            const int toRow = std::min(r + mRowOffset, lastRow);
            if (MoveNote(r, s, toRow, s + mStepOffset, copy, lengths[i]))
            {
                r = toRow;
                s += mStepOffset;
            }
        }
        break;
    }
    default:
        break;
    }
}

void PianoRoll::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    ApplyRelease(event);
    if (event.mods.isLeftButtonDown())
    {
        if (mEnableStepEdit && mMouseMode == kModeNone)
            AddNote(mEditedRow, mEditedStep);
        if (mEdit)
        {
            const int start = FindNoteStart(mEditedRow, mEditedStep);
            mSelectedRow = start >= 0 ? mEditedRow : kNone;
            mSelectedStep = start;
        }
    }
    else if (event.mods.isRightButtonDown() && mEnableStepEdit)
        DeleteNote(mEditedRow, mEditedStep, true);
    if (!mShowSelectedStep)
    {
        ClearEditedCell();
        ClearDragState();
    }
    if (!mSelection.empty())
    {
        ClearDragState();
        mEditedRow = mSelection.front().first;
        mEditedStep = mSelection.front().second;
        mLengthAtPress = mEditedLength = mNoteLengths.At(mEditedRow, mEditedStep);
    }
    mParam1DragStart = mParam2DragStart = -1.0f;
    mHoveredRow = mHoveredStep = kNone;
    if (mMouseMode == kModeRubberBand)
        mMouseMode = kModeNone;
    WriteModelToParams();
    NotifyEditedStep();
    repaint();
}

bool PianoRoll::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::deleteKey) && mEnableDelKey)
    {
        if (!mSelection.empty())
        {
            for (const auto& [r, s] : std::vector<Cell>(mSelection))
                DeleteNote(r, s, false);
            mSelection.clear();
            ClearEditedCell();
            ClearDragState();
        }
        else if (mEditedRow != kNone && mEditedStep != kNone)
            DeleteNote(mEditedRow, mEditedStep, true);
        else
            return false;
        WriteModelToParams();
        repaint();
        return true;
    }
    if (mEnableSelectAll && key.getModifiers().isCommandDown() &&
        (key.getKeyCode() == 'A' || key.getKeyCode() == 'a'))
        SelectNotesInRect(0, 0, static_cast<int>(mSteps), static_cast<int>(mRows));
    return false;
}

void PianoRoll::Show()
{
    setVisible(true);
    NotifyEditedStep();
}

} // namespace Quenmar::JuceQuenmarLib
