#pragma once

// A free piano roll model without a widget: what it writes is recorded, and
// the tests reach its lists and gesture state directly.

#include <cstdint>
#include <vector>

#include "widgets/pianoroll/FreePianoRollEditing.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

using NoteList = FreeNoteList<1024>;

class TestRoll : public FreePianoRollEditing<1024>
{
public:
    TestRoll(std::uint32_t rows = 128, std::uint32_t maxSteps = 32, std::uint32_t minNote = 0)
    {
        SetGrid(rows, maxSteps, minNote);
        SetTrackLengthSteps(maxSteps);
    }

    /// Appends a committed note (rawPitch = pitch, velocity 100).
    FreeNote& Add(float start, float length, int pitch, bool selected = false)
    {
        FreeNote& note = mNotes[mNotes.count++];
        note = FreeNote{start,
                        length,
                        static_cast<std::uint8_t>(pitch),
                        100,
                        0,
                        selected ? FreeNoteFlags::kSelected : std::uint8_t{0},
                        static_cast<std::uint8_t>(pitch)};
        return note;
    }
    /// Starts a gesture: the working copy is the committed notes, hovering note.
    void BeginGesture(int hovered = -1)
    {
        mWorkingNotes = mNotes;
        mEditingWorkingCopy = true;
        mHoveredNote = hovered;
    }
    NoteList& Notes() { return mNotes; }
    NoteList& Working() { return mWorkingNotes; }
    FreeRange& Range() { return mRange; }
    bool& DragEngaged() { return mDragEngaged; }
    std::vector<float> Starts(const NoteList& list) const
    {
        std::vector<float> starts;
        for (std::size_t i = 0; i < list.count; ++i)
            starts.push_back(list[i].start);
        return starts;
    }

    int mWrites = 0;
    std::vector<float> mTrackLengthValues;

protected:
    void OnDataWritten(const std::vector<std::uint8_t>&) override { ++mWrites; }
    void OnTrackLengthWritten(float normalised) override { mTrackLengthValues.push_back(normalised); }
};

/// A follower that records what the roll tells it.
class RecordingListener : public FreePianoRollListener<1024>
{
public:
    void NotesChanged(const NoteList& notes) override
    {
        ++mNotesCalls;
        mLastCount = notes.count;
    }
    void RangeChanged(FreeRange range) override { mRanges.push_back(range); }

    int mNotesCalls = 0;
    std::uint32_t mLastCount = 0;
    std::vector<FreeRange> mRanges;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
