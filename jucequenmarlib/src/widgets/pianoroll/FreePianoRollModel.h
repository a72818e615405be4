#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "widgets/pianoroll/FreeNote.h"
#include "widgets/pianoroll/FreePianoRollListener.h"

namespace Quenmar::JuceQuenmarLib
{

/// The note model of the free piano roll: the committed notes and the
/// working copy edited during a gesture, the sweep that sorts and removes
/// marked notes, the overlap rule, the stored block and the followers.
/// Fixed-capacity lists: no edit allocates. Message thread only.
template <std::size_t N> class FreePianoRollModel
{
public:
    static constexpr std::size_t kBlockBytes = FreeNoteBlock::Bytes(N);
    /// An unselected note starting closer than this after an edited note is removed.
    static constexpr float kOverlapRemoveWindow = 0.1f;
    /// The shortest note an edit leaves.
    static constexpr float kMinLength = 0.1f;

    FreePianoRollModel();
    virtual ~FreePianoRollModel() = default;
    FreePianoRollModel(const FreePianoRollModel&) = delete;
    FreePianoRollModel& operator=(const FreePianoRollModel&) = delete;

    void SetGrid(std::uint32_t rows, std::uint32_t maxSteps, std::uint32_t minNote);
    void SetTrackLengthSteps(std::uint32_t steps) { mTrackLength = steps; }
    /// An unknown scale is chromatic; an unknown mode rounds to the nearest, ties down.
    void SetScale(int scale);
    void SetScaleMode(int mode);

    void QuantizePitch(FreeNoteList<N>& list, std::size_t index) const;
    void RequantizeAll();
    void SweepNotes(std::uint32_t markedCount);
    void ResolveOverlaps(std::size_t index);
    void WriteData(const FreeNoteList<N>& list);
    /// Rebuilds the committed notes from a stored block (of any size); a
    /// start or length that is not a number is read as one inside the track.
    void ReadBlock(const std::uint8_t* data, std::size_t size);
    void CommitWorkingCopy();
    void SetCursor(float position);
    void FitRangeToSelection(FreeRange& range, bool fromSelectionOnly);

    void AddFollower(FreePianoRollListener<N>& listener);
    /// A follower's notes become the active working copy; the others are told.
    void ReceiveNotes(const FreeNoteList<N>& list, const FreePianoRollListener<N>* from);
    /// A follower's range becomes the range; the others are told.
    void ReceiveRange(FreeRange range, const FreePianoRollListener<N>* from);
    /// A follower ends its gesture: its notes are committed and written.
    void CommitFromFollower(const FreeNoteList<N>& list, const FreePianoRollListener<N>* from);

    FreeNoteList<N>& ActiveList() { return mEditingWorkingCopy ? mWorkingNotes : mNotes; }
    const FreeNoteList<N>& ActiveList() const { return mEditingWorkingCopy ? mWorkingNotes : mNotes; }
    const FreeNoteList<N>& GetNotes() const { return mNotes; }
    const FreeNoteList<N>& GetWorkingNotes() const { return mWorkingNotes; }
    bool IsEditingWorkingCopy() const { return mEditingWorkingCopy; }
    FreeRange GetRange() const { return mRange; }
    FreeRange GetWorkingRange() const { return mWorkingRange; }
    const std::vector<std::uint8_t>& GetDataBlock() const { return mDataBlock; }
    std::uint32_t GetRows() const { return mRows; }
    std::uint32_t GetMaxSteps() const { return mMaxSteps; }
    std::uint32_t GetMinNote() const { return mMinNote; }
    std::uint32_t GetTrackLength() const { return mTrackLength; }
    int GetScale() const { return mScale; }
    int GetScaleMode() const { return mScaleMode; }
    int GetHoveredNote() const { return mHoveredNote; }

protected:
    /// The block was written: the roll stores it in its "Data" parameter.
    virtual void OnDataWritten(const std::vector<std::uint8_t>& /*block*/) {}
    /// A new track length, as the "TrackLength" parameter's normalised value.
    virtual void OnTrackLengthWritten(float /*normalised*/) {}
    virtual void RepaintRoll() {}
    /// Mouse-down step and row 0, hovered note none.
    virtual void ResetGestureState();
    /// The keyboard-nudge state, cleared at every commit.
    virtual void ClearNudgeState() {}

    void MarkForRemoval(FreeNote& note) const { note.start = static_cast<float>(mMaxSteps) + 1.0f; }
    bool IsMarked(const FreeNote& note) const { return note.start >= static_cast<float>(mMaxSteps) + 1.0f; }
    void NotifyNotes(const FreeNoteList<N>& list, const FreePianoRollListener<N>* except = nullptr);
    void NotifyRange(FreeRange range, const FreePianoRollListener<N>* except = nullptr);
    /// The track length parameter's normalised value of steps.
    float TrackLengthValue(std::uint32_t steps) const;

    FreeNoteList<N> mNotes;
    FreeNoteList<N> mWorkingNotes;
    bool mEditingWorkingCopy = false;
    FreeNoteList<N> mClipboard;
    float mClipboardLength = 0.0f;
    FreeNoteList<N> mNudgeSnapshot;
    std::vector<std::uint8_t> mDataBlock;
    FreeRange mRange;
    FreeRange mWorkingRange;
    std::uint32_t mRows = 128;
    std::uint32_t mMaxSteps = 32;
    std::uint32_t mMinNote = 0;
    std::uint32_t mTrackLength = 0;
    int mScale = 0;
    int mScaleMode = 0;
    std::vector<FreePianoRollListener<N>*> mListeners;

    int mHoveredNote = -1;
    float mDownStep = 0.0f;
    float mDownRow = 0.0f;
    bool mDragEngaged = false;
    bool mFreeMove = false;
};

} // namespace Quenmar::JuceQuenmarLib
