#include "widgets/pianoroll/FreePianoRollEditing.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// Below this offset an unengaged move snaps (a nudge of the hand, not a move).
constexpr float kMoveSnapBelow = 0.2f;
/// An offset beyond one step engages the drag: from then on it snaps.
constexpr float kEngageOffset = 1.0f;
/// A full component height of vertical drag changes the velocity by this much.
constexpr float kVelocityPerHeight = 2540.0f;
constexpr int kMinVelocity = 1;
constexpr int kMaxVelocity = 127;
constexpr int kMaxShiftedPitch = 128;

float Fraction(float value)
{
    return value - std::floor(value);
}

bool IsSelected(const FreeNote& note)
{
    return (note.flags & FreeNoteFlags::kSelected) != 0;
}

void SetSelected(FreeNote& note, bool on)
{
    note.flags = static_cast<std::uint8_t>(on ? note.flags | FreeNoteFlags::kSelected
                                              : note.flags & ~FreeNoteFlags::kSelected);
}

std::uint8_t ShiftPitch(std::uint8_t pitch, int rows)
{
    return static_cast<std::uint8_t>(std::clamp(pitch + rows, 0, kMaxShiftedPitch));
}

} // namespace

template <std::size_t N> float FreePianoRollEditing<N>::SnapOffset(float x, float u)
{
    const float f = std::floor(x);
    const float frac = x - f;
    if (frac == 0.0f)
        return x;
    const float w = (1.0f - u) / 2.0f;
    if (frac < w)
        return f;
    if (frac < w + 0.5f)
        return f + (1.0f - u);
    return f + 1.0f;
}

template <std::size_t N> float FreePianoRollEditing<N>::SnapDrag(float dx, float u, bool moving)
{
    if (this->mFreeMove)
        return dx;
    if (!this->mDragEngaged)
    {
        if (std::fabs(dx) > kEngageOffset)
            this->mDragEngaged = true;
        else if (!moving || std::fabs(dx) >= kMoveSnapBelow)
            return dx;
    }
    return SnapOffset(dx, u);
}

template <std::size_t N> float FreePianoRollEditing<N>::HoveredFraction(bool end) const
{
    if (this->mHoveredNote < 0)
        return 0.0f;
    const FreeNote& note = this->mNotes[static_cast<std::size_t>(this->mHoveredNote)];
    return Fraction(end ? note.start + note.length : note.start);
}

template <std::size_t N> bool FreePianoRollEditing<N>::AnySelected(const FreeNoteList<N>& list) const
{
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
            return true;
    return false;
}

template <std::size_t N> void FreePianoRollEditing<N>::SelectEvery(FreeNoteList<N>& list) const
{
    for (std::size_t i = 0; i < list.count; ++i)
        SetSelected(list[i], true);
}

template <std::size_t N> void FreePianoRollEditing<N>::SetTrackLength(std::uint32_t steps)
{
    this->mTrackLength = steps;
    this->OnTrackLengthWritten(this->TrackLengthValue(steps));
}

template <std::size_t N> bool FreePianoRollEditing<N>::MoveSelection(float dx, int dRows)
{
    FreeNoteList<N>& list = this->mWorkingNotes;
    if (this->mHoveredNote < 0)
    {
        for (std::size_t i = 0; i < list.count && this->mHoveredNote < 0; ++i)
            if (IsSelected(list[i]))
                this->mHoveredNote = static_cast<int>(i);
        if (this->mHoveredNote < 0)
            return false;
    }
    dx = SnapDrag(dx, HoveredFraction(false), true);

    const float maxSteps = static_cast<float>(this->mMaxSteps);
    const int lowest = static_cast<int>(this->mMinNote);
    const int highest = static_cast<int>(this->mMinNote + this->mRows) - 1;
    const FreeNote& hovered = list[static_cast<std::size_t>(this->mHoveredNote)];
    float right = maxSteps - (hovered.start + hovered.length);
    float left = -hovered.start;
    int low = lowest - hovered.pitch;
    int high = highest - hovered.pitch;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            right = std::min(right, maxSteps - (list[i].start + list[i].length));
            left = std::max(left, -list[i].start);
            low = std::max(low, lowest - list[i].pitch);
            high = std::min(high, highest - list[i].pitch);
        }
    dx = std::max(left, std::min(dx, right));
    dRows = std::max(low, std::min(dRows, high));

    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            list[i].start += dx;
            list[i].pitch = ShiftPitch(list[i].pitch, dRows);
            list[i].rawPitch = ShiftPitch(list[i].rawPitch, dRows);
            this->QuantizePitch(list, i);
        }
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
            this->ResolveOverlaps(i);
    this->mWorkingRange = {this->mRange.start + dx, this->mRange.end + dx};
    this->NotifyRange(this->mWorkingRange);
    return true;
}

template <std::size_t N> void FreePianoRollEditing<N>::ResizeSelectionEnd(float dx, bool resolve)
{
    dx = SnapDrag(dx, HoveredFraction(true), false);
    FreeNoteList<N>& list = this->mWorkingNotes;
    const float maxSteps = static_cast<float>(this->mMaxSteps);
    for (std::size_t k = list.count; k-- > 0;)
    {
        FreeNote& note = list[k];
        if (!IsSelected(note))
            continue;
        const float change =
            std::min(std::max(dx, kMinLength - note.length), maxSteps - (note.start + note.length));
        note.length += change;
        if (resolve)
            this->ResolveOverlaps(k);
    }
}

template <std::size_t N> void FreePianoRollEditing<N>::MoveSelectionStart(float dx)
{
    dx = SnapDrag(dx, HoveredFraction(false), false);
    FreeNoteList<N>& list = this->mWorkingNotes;
    for (std::size_t i = 0; i < list.count; ++i)
    {
        FreeNote& note = list[i];
        if (!IsSelected(note))
            continue;
        float change = note.length - kMinLength;
        if (note.length - dx >= kMinLength)
            change = note.start + dx < 0.0f ? -note.start : dx;
        note.start += change;
        note.length -= change;
        this->ResolveOverlaps(i);
    }
}

template <std::size_t N> void FreePianoRollEditing<N>::DragVelocity(float dy, float componentHeight)
{
    if (componentHeight <= 0.0f)
        return;
    const int d = static_cast<int>(-std::round(dy) * kVelocityPerHeight / componentHeight);
    FreeNoteList<N>& list = this->mWorkingNotes;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            const int velocity = list[i].velocity;
            list[i].velocity = static_cast<std::uint8_t>(
                velocity + std::clamp(d, kMinVelocity - velocity, kMaxVelocity - velocity));
        }
}

template <std::size_t N> void FreePianoRollEditing<N>::SelectInRect(StepRect rect)
{
    FreeNoteList<N>& list = this->mWorkingNotes;
    for (std::size_t i = 0; i < list.count; ++i)
    {
        FreeNote& note = list[i];
        const float row = static_cast<float>(note.pitch) - static_cast<float>(this->mMinNote);
        const bool inTime =
            std::min(note.start + note.length, rect.x + rect.w) - std::max(note.start, rect.x) > 0.0f;
        const bool inRows = std::min(rect.y + rect.h, row + 1.0f) - std::max(rect.y, row) > 0.0f;
        if (inTime && inRows)
            SetSelected(note, !IsSelected(note));
    }
    const float d = std::round(rect.x);
    const float e = std::round(rect.x + rect.w);
    if (this->mRange.IsEmpty())
        this->mWorkingRange = {d, e};
    else
        this->mWorkingRange = {std::min(this->mRange.start, d), std::max(this->mRange.end, e)};
    this->FitRangeToSelection(this->mWorkingRange, false);
    this->RepaintRoll();
}

template <std::size_t N> bool FreePianoRollEditing<N>::AddNoteAt(float step, float row)
{
    const float placed = static_cast<float>(this->mMinNote) + row;
    if (placed < 0.0f || placed > static_cast<float>(FreeScale::kMaxPitch))
        return false;
    const auto pitch = static_cast<std::uint8_t>(placed);
    if (!FreeScale::Contains(this->mScale, pitch))
        return false;
    const float s = std::floor(step);
    FreeNoteList<N>& list = this->mNotes;
    std::uint32_t marked = 0;
    for (std::size_t i = 0; i < list.count; ++i)
        if (std::floor(list[i].start) == s && list[i].pitch == pitch)
        {
            this->MarkForRemoval(list[i]);
            ++marked;
        }
    if (marked > 0)
        this->SweepNotes(marked);
    if (list.IsFull())
        return false;
    list[list.count++] = FreeNote{s, 1.0f, pitch, kNewNoteVelocity, 0, FreeNoteFlags::kSelected, pitch};
    this->mRange = {s, s + 1.0f};
    this->mWorkingRange = this->mRange;
    this->NotifyRange(this->mRange);
    return true;
}

template <std::size_t N> void FreePianoRollEditing<N>::DeleteSelection()
{
    // A pending nudge is abandoned: the notes go from their committed places.
    if (IsNudgePending())
        this->mEditingWorkingCopy = false;
    FreeNoteList<N>& list = this->mNotes;
    std::uint32_t marked = 0;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            this->MarkForRemoval(list[i]);
            ++marked;
        }
    this->SweepNotes(marked);
    this->mRange.end = this->mRange.start;
    this->mWorkingRange = this->mRange;
    this->NotifyRange(this->mRange);
    this->WriteData(this->mNotes);
}

template <std::size_t N> void FreePianoRollEditing<N>::ApplyLegato()
{
    FreeNoteList<N>& list = this->mNotes;
    if (!AnySelected(list))
    {
        SelectEvery(list);
        this->OnTrackLengthWritten(this->TrackLengthValue(this->mTrackLength));
    }
    for (std::size_t i = 0; i < list.count; ++i)
    {
        FreeNote& note = list[i];
        if (!IsSelected(note))
            continue;
        int firstLater = -1;
        int firstSelectedLater = -1;
        for (std::size_t j = i + 1; j < list.count && firstSelectedLater < 0; ++j)
            if (list[j].start > note.start)
            {
                if (firstLater < 0)
                    firstLater = static_cast<int>(j);
                if (IsSelected(list[j]))
                    firstSelectedLater = static_cast<int>(j);
            }
        const int next = firstSelectedLater >= 0 ? firstSelectedLater : firstLater;
        if (next >= 0)
            note.length = list[static_cast<std::size_t>(next)].start - note.start;
        else if (note.start < static_cast<float>(this->mTrackLength))
            note.length = static_cast<float>(this->mTrackLength) - note.start;
        this->ResolveOverlaps(i);
        this->SweepNotes(0);
    }
    this->WriteData(list);
    this->FitRangeToSelection(this->mRange, false);
    this->RepaintRoll();
}

template <std::size_t N> void FreePianoRollEditing<N>::Transpose(int semitones)
{
    this->CommitWorkingCopy();
    FreeNoteList<N>& list = this->mNotes;
    const int lowest = static_cast<int>(this->mMinNote);
    const int top = static_cast<int>(this->mMinNote + this->mRows);
    bool fits = true;
    for (std::size_t i = 0; i < list.count && fits; ++i)
    {
        const int moved = list[i].rawPitch + semitones;
        fits = moved >= lowest && moved < top;
    }
    if (fits)
    {
        for (std::size_t i = 0; i < list.count; ++i)
        {
            list[i].pitch = static_cast<std::uint8_t>(list[i].pitch + semitones);
            list[i].rawPitch = static_cast<std::uint8_t>(list[i].rawPitch + semitones);
        }
        this->RequantizeAll();
    }
    this->RepaintRoll();
}

template <std::size_t N> void FreePianoRollEditing<N>::CopySelection()
{
    const FreeRange range = this->mEditingWorkingCopy ? this->mWorkingRange : this->mRange;
    const FreeNoteList<N>& list = this->ActiveList();
    this->mClipboard.count = 0;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            FreeNote copy = list[i];
            copy.start -= range.start;
            this->mClipboard[this->mClipboard.count++] = copy;
        }
    this->mClipboardLength = range.end - range.start;
}

template <std::size_t N> void FreePianoRollEditing<N>::PasteClipboard(bool deselectAfter)
{
    this->CommitWorkingCopy();
    const float base = this->mRange.start;
    this->SetCursor(base);
    FreeNoteList<N>& list = this->mNotes;
    const float maxSteps = static_cast<float>(this->mMaxSteps);
    for (std::size_t k = 0; k < this->mClipboard.count; ++k)
    {
        const FreeNote& entry = this->mClipboard[k];
        if (!IsSelected(entry) || list.IsFull())
            continue;
        FreeNote pasted = entry;
        pasted.start = base + entry.start;
        if (pasted.start >= maxSteps)
            break;
        const std::size_t index = list.count++;
        list[index] = pasted;
        this->QuantizePitch(list, index);
        this->ResolveOverlaps(index);
    }
    this->SweepNotes(0);
    if (deselectAfter)
    {
        for (std::size_t i = 0; i < list.count; ++i)
            SetSelected(list[i], false);
        this->mRange = {base, base};
        this->mWorkingRange = this->mRange;
        this->NotifyRange(this->mRange);
    }
    this->WriteData(list);
    this->mRange.end = this->mRange.start + this->mClipboardLength;
}

template <std::size_t N> void FreePianoRollEditing<N>::Duplicate()
{
    std::uint32_t length = this->mTrackLength;
    bool deselectAfter = false;
    if (AnySelected(this->mNotes))
        this->FitRangeToSelection(this->mRange, false);
    else
    {
        SelectEvery(this->mNotes);
        this->mRange = {0.0f, static_cast<float>(this->mTrackLength)};
        deselectAfter = true;
        length = std::min(this->mMaxSteps, 2 * this->mTrackLength);
    }
    CopySelection();
    this->mRange.start = this->mRange.end;
    PasteClipboard(deselectAfter);
    if (length > 0 && length <= this->mMaxSteps)
        SetTrackLength(length);
    this->RepaintRoll();
}

template <std::size_t N> void FreePianoRollEditing<N>::ApplyScale()
{
    this->CommitWorkingCopy();
    FreeNoteList<N>& list = this->mNotes;
    for (std::size_t i = 0; i < list.count; ++i)
        list[i].rawPitch = list[i].pitch;
    for (std::size_t i = 0; i < list.count; ++i)
        this->ResolveOverlaps(i);
    // The sweep drops what the overlaps removed before the block is written.
    this->SweepNotes(0);
    this->RepaintRoll();
    ResetKeyboardNudge();
}

template <std::size_t N> void FreePianoRollEditing<N>::ClearAll()
{
    this->CommitWorkingCopy();
    this->mNotes.count = 0;
    ResetKeyboardNudge();
    this->WriteData(this->mNotes);
    this->RepaintRoll();
}

template <std::size_t N> void FreePianoRollEditing<N>::SelectAll()
{
    this->CommitWorkingCopy();
    SelectEvery(this->mNotes);
    this->FitRangeToSelection(this->mRange, true);
    ResetKeyboardNudge();
    this->NotifyNotes(this->mNotes);
    this->RepaintRoll();
}

template <std::size_t N> void FreePianoRollEditing<N>::ResetKeyboardNudge()
{
    mNudgeSteps = 0.0f;
    mNudgeRows = 0;
    mNudgeLength = 0.0f;
    mNudgeAnchor = -1;
    mNudgeAnchorFraction = 0.0f;
    mNudgeOnGrid = false;
    this->mEditingWorkingCopy = false;
    const FreeNoteList<N>& list = this->mNotes;
    for (std::size_t i = 0; i < list.count; ++i)
        if (IsSelected(list[i]))
        {
            mNudgeAnchor = static_cast<int>(i);
            mNudgeAnchorFraction = Fraction(list[i].start);
            mNudgeOnGrid = mNudgeAnchorFraction == 0.0f;
            return;
        }
}

template <std::size_t N> bool FreePianoRollEditing<N>::Nudge(NudgeKey key, NudgeModifiers modifiers)
{
    if (mNudgeAnchor < 0)
        return false;
    float steps = mNudgeSteps;
    int rows = mNudgeRows;
    float length = mNudgeLength;
    float fraction = mNudgeAnchorFraction;
    bool onGrid = mNudgeOnGrid;
    const int rowStep = modifiers.shift ? kOctave : 1;
    const float anchorStart = this->mNotes[static_cast<std::size_t>(mNudgeAnchor)].start;
    const bool left = key == NudgeKey::kLeft;
    const float sign = left ? -1.0f : 1.0f;
    if (key == NudgeKey::kUp)
        rows += rowStep;
    else if (key == NudgeKey::kDown)
        rows -= rowStep;
    else if (modifiers.shift)
        length += sign * (modifiers.alt ? kFineNudge : 1.0f);
    else if (modifiers.alt)
    {
        steps += sign * kFineNudge;
        fraction = Fraction(anchorStart + steps);
        onGrid = fraction == 0.0f;
    }
    else if (fraction != 0.0f)
    {
        // The anchor alternates between its own fractional lattice and the step lines.
        if (onGrid)
            steps += left ? fraction - 1.0f : fraction;
        else
            steps += left ? -fraction : 1.0f - fraction;
        onGrid = !onGrid;
    }
    else
    {
        onGrid = true;
        steps += sign;
    }

    this->mNudgeSnapshot = this->mWorkingNotes;
    this->mWorkingNotes = this->mNotes;
    this->mEditingWorkingCopy = true;
    this->mFreeMove = true;
    // The selection moves by its anchor: the note the pointer happens to rest
    // on may be unselected and must not bound the move.
    this->mHoveredNote = -1;
    ResizeSelectionEnd(length, false);
    MoveSelection(steps, rows);
    this->SweepNotes(0);
    if (this->mWorkingNotes != this->mNudgeSnapshot)
    {
        mNudgeSteps = steps;
        mNudgeLength = length;
        mNudgeAnchorFraction = fraction;
        mNudgeRows = rows;
        mNudgeOnGrid = onGrid;
    }
    this->mFreeMove = false;
    this->WriteData(this->mWorkingNotes);
    this->RepaintRoll();
    return true;
}

template <std::size_t N> int FreePianoRollEditing<N>::OctaveFit() const
{
    const FreeNoteList<N>& list = this->mNotes;
    int lo = kMaxShiftedPitch;
    int hi = 0;
    for (std::size_t i = 0; i < list.count; ++i)
    {
        lo = std::min<int>(lo, list[i].rawPitch);
        hi = std::max<int>(hi, list[i].rawPitch);
    }
    const int bottom = static_cast<int>(this->mMinNote);
    const int top = static_cast<int>(this->mMinNote + this->mRows);
    int k = 0;
    if (lo < bottom && hi <= top)
    {
        while (hi + k + kOctave < top)
        {
            k += kOctave;
            if (lo + k >= bottom)
                break;
        }
    }
    else if (hi >= top)
    {
        while (lo + k - kOctave >= bottom)
        {
            k -= kOctave;
            if (hi + k < top)
                break;
        }
    }
    return k;
}

template <std::size_t N> void FreePianoRollEditing<N>::ApplyImportedNotes(const FreeNoteList<N>& imported)
{
    this->mNotes = imported;
    this->mEditingWorkingCopy = false;
    this->SweepNotes(0);
    if (const int shift = OctaveFit(); shift != 0)
        Transpose(shift);
    const int bottom = static_cast<int>(this->mMinNote);
    const int top = static_cast<int>(this->mMinNote + this->mRows);
    std::uint32_t marked = 0;
    for (std::size_t i = 0; i < this->mNotes.count; ++i)
        if (this->mNotes[i].rawPitch < bottom || this->mNotes[i].rawPitch >= top)
        {
            this->MarkForRemoval(this->mNotes[i]);
            ++marked;
        }
    this->SweepNotes(marked);
    this->WriteData(this->mNotes);
}

template class FreePianoRollEditing<1024>;

} // namespace Quenmar::JuceQuenmarLib
