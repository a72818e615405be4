#include "widgets/pianoroll/FreePianoRollModel.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/StoredFloat.h"

namespace Quenmar::JuceQuenmarLib
{

template <std::size_t N> FreePianoRollModel<N>::FreePianoRollModel() : mDataBlock(kBlockBytes, 0) {}

template <std::size_t N>
void FreePianoRollModel<N>::SetGrid(std::uint32_t rows, std::uint32_t maxSteps, std::uint32_t minNote)
{
    mRows = rows;
    mMaxSteps = maxSteps;
    mMinNote = minNote;
}

template <std::size_t N> void FreePianoRollModel<N>::SetScale(int scale)
{
    mScale = scale >= 0 && scale < FreeScale::kScaleCount ? scale : 0;
}

template <std::size_t N> void FreePianoRollModel<N>::SetScaleMode(int mode)
{
    mScaleMode = mode >= 0 && mode < FreeScale::kModeCount ? mode : FreeScale::kNearestTiesDown;
}

template <std::size_t N>
void FreePianoRollModel<N>::QuantizePitch(FreeNoteList<N>& list, std::size_t index) const
{
    FreeNote& note = list[index];
    note.pitch = FreeScale::Quantize(note.rawPitch, mScale, mScaleMode);
}

template <std::size_t N> void FreePianoRollModel<N>::RequantizeAll()
{
    FreeNoteList<N>& list = ActiveList();
    for (std::size_t i = 0; i < list.count; ++i)
        QuantizePitch(list, i);
    WriteData(list);
    RepaintRoll();
}

template <std::size_t N> void FreePianoRollModel<N>::SweepNotes(std::uint32_t markedCount)
{
    FreeNoteList<N>& list = ActiveList();
    if (list.count >= markedCount)
    {
        std::sort(list.notes.begin(), list.notes.begin() + list.count,
                  [](const FreeNote& a, const FreeNote& b) { return a.start < b.start; });
        list.count -= markedCount;
    }
    // Sorted, so the notes at or beyond the track maximum are the last ones.
    const float limit = static_cast<float>(mMaxSteps);
    while (list.count > 0 && list[list.count - 1].start >= limit)
        --list.count;
    ResetGestureState();
    RequantizeAll();
}

template <std::size_t N> void FreePianoRollModel<N>::ResolveOverlaps(std::size_t index)
{
    if (index >= N)
        return;
    FreeNoteList<N>& list = ActiveList();
    FreeNote& edited = list[index];
    for (std::size_t j = 0; j < list.count; ++j)
    {
        FreeNote& other = list[j];
        if (j == index || other.pitch != edited.pitch || edited.length <= 0.0f || other.length <= 0.0f)
            continue;
        const bool overlaps =
            other.start < edited.start + edited.length && edited.start < other.start + other.length;
        if (!overlaps)
            continue;
        if ((other.flags & FreeNoteFlags::kSelected) != 0)
        {
            FreeNote yielded = edited;
            if (yielded.start < other.start)
                yielded.length = other.start - yielded.start;
            else
            {
                const float end = yielded.start + yielded.length;
                yielded.start = other.start + other.length;
                yielded.length = end - yielded.start;
            }
            // A note lying wholly inside the selected one it would give way
            // to stays as it is: notes that travel together (a moved, nudged
            // or pasted selection holding a unison) keep both voices rather
            // than one of them vanishing.
            if (yielded.length > 0.0f)
                edited = yielded;
        }
        else if (edited.start < other.start + kOverlapRemoveWindow)
            MarkForRemoval(other);
        else
            other.length = edited.start - other.start;
    }
}

template <std::size_t N> void FreePianoRollModel<N>::WriteData(const FreeNoteList<N>& list)
{
    FreeNoteBlock::Write(list, mDataBlock);
    OnDataWritten(mDataBlock);
    NotifyNotes(list);
}

template <std::size_t N> void FreePianoRollModel<N>::ReadBlock(const std::uint8_t* data, std::size_t size)
{
    const std::size_t kept = std::min(size, kBlockBytes);
    std::fill(mDataBlock.begin(), mDataBlock.end(), 0);
    if (data != nullptr)
        std::copy(data, data + kept, mDataBlock.begin());
    FreeNoteBlock::Read(data, size, mNotes);
    // The notes are taken as stored, except that a start or length that is
    // not a number is kept inside the track (NaN: step 0, the shortest
    // length), so sorting, drawing and the next write only see numbers.
    const float maxSteps = static_cast<float>(mMaxSteps);
    for (std::size_t i = 0; i < mNotes.count; ++i)
    {
        FreeNote& note = mNotes[i];
        note.start = DeclarativeUI::FiniteStoredFloat(note.start, 0.0f, maxSteps, 0.0f);
        note.length = DeclarativeUI::FiniteStoredFloat(note.length, kMinLength, maxSteps, kMinLength);
        note.flags = static_cast<std::uint8_t>(note.flags & ~FreeNoteFlags::kSelected);
    }
    mRange = {};
    mWorkingRange = {};
    NotifyRange(mRange);
    mEditingWorkingCopy = false;
    ResetGestureState();
    NotifyNotes(mNotes);
    NotifyRange(mRange);
    RepaintRoll();
}

template <std::size_t N> void FreePianoRollModel<N>::CommitWorkingCopy()
{
    if (!mEditingWorkingCopy)
        return;
    mNotes = mWorkingNotes;
    mRange = mWorkingRange;
    ClearNudgeState();
    mEditingWorkingCopy = false;
}

template <std::size_t N> void FreePianoRollModel<N>::SetCursor(float position)
{
    for (std::size_t i = 0; i < mNotes.count; ++i)
        mNotes[i].flags = static_cast<std::uint8_t>(mNotes[i].flags & ~FreeNoteFlags::kSelected);
    mRange = {position, position};
    mWorkingRange = mRange;
    NotifyRange(mRange);
}

template <std::size_t N>
void FreePianoRollModel<N>::FitRangeToSelection(FreeRange& range, bool fromSelectionOnly)
{
    float lo = fromSelectionOnly ? static_cast<float>(mMaxSteps) + 1.0f : std::max(range.start, 0.0f);
    float hi = fromSelectionOnly ? -1.0f : range.end;
    const FreeNoteList<N>& list = ActiveList();
    for (std::size_t i = 0; i < list.count; ++i)
        if ((list[i].flags & FreeNoteFlags::kSelected) != 0)
        {
            lo = std::min(lo, list[i].start);
            hi = std::max(hi, list[i].start + list[i].length);
        }
    range = lo > hi ? FreeRange{} : FreeRange{lo, hi};
    NotifyRange(range);
}

template <std::size_t N> void FreePianoRollModel<N>::AddFollower(FreePianoRollListener<N>& listener)
{
    if (std::find(mListeners.begin(), mListeners.end(), &listener) == mListeners.end())
        mListeners.push_back(&listener);
}

template <std::size_t N>
void FreePianoRollModel<N>::ReceiveNotes(const FreeNoteList<N>& list, const FreePianoRollListener<N>* from)
{
    // A working copy the follower starts begins at the current range, so
    // that committing it keeps the range.
    if (!mEditingWorkingCopy)
        mWorkingRange = mRange;
    mWorkingNotes = list;
    mEditingWorkingCopy = true;
    ResetGestureState();
    NotifyNotes(mWorkingNotes, from);
    RepaintRoll();
}

template <std::size_t N>
void FreePianoRollModel<N>::ReceiveRange(FreeRange range, const FreePianoRollListener<N>* from)
{
    // The follower's range is the range of the working copy as well: a
    // key that commits the copy next must not bring back an older range.
    mRange = range;
    mWorkingRange = range;
    NotifyRange(range, from);
    RepaintRoll();
}

template <std::size_t N>
void FreePianoRollModel<N>::CommitFromFollower(const FreeNoteList<N>& list,
                                               const FreePianoRollListener<N>* /*from*/)
{
    mNotes = list;
    // The working copy's range goes with its notes (a keyboard nudge moved
    // both), as when the roll commits the copy itself.
    if (mEditingWorkingCopy)
        mRange = mWorkingRange;
    mEditingWorkingCopy = false;
    // Every follower, the committing one too, learns the stored notes.
    WriteData(mNotes);
    ClearNudgeState();
    ResetGestureState();
    RepaintRoll();
}

template <std::size_t N> void FreePianoRollModel<N>::ResetGestureState()
{
    mDownStep = 0.0f;
    mDownRow = 0.0f;
    mHoveredNote = -1;
}

template <std::size_t N>
void FreePianoRollModel<N>::NotifyNotes(const FreeNoteList<N>& list, const FreePianoRollListener<N>* except)
{
    for (FreePianoRollListener<N>* listener : mListeners)
        if (listener != except)
            listener->NotesChanged(list);
}

template <std::size_t N>
void FreePianoRollModel<N>::NotifyRange(FreeRange range, const FreePianoRollListener<N>* except)
{
    for (FreePianoRollListener<N>* listener : mListeners)
        if (listener != except)
            listener->RangeChanged(range);
}

template <std::size_t N> float FreePianoRollModel<N>::TrackLengthValue(std::uint32_t steps) const
{
    if (mMaxSteps <= 1)
        return 0.0f;
    const float value = (static_cast<float>(steps) - 1.0f) / static_cast<float>(mMaxSteps - 1);
    return std::clamp(value, 0.0f, 1.0f);
}

template class FreePianoRollModel<1024>;

} // namespace Quenmar::JuceQuenmarLib
