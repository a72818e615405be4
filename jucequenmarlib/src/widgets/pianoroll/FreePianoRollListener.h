#pragma once

#include <cstddef>
#include <string>

#include "widgets/pianoroll/FreeNote.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

template <std::size_t N> class FreePianoRoll;

/// A widget that follows a free piano roll: the roll tells it every change
/// of its notes and range, and it may push notes or a range back. The roll
/// does not own its followers; the whole GUI is destroyed together.
/// Message thread only.
template <std::size_t N> class FreePianoRollListener
{
public:
    virtual void NotesChanged(const FreeNoteList<N>& notes) = 0;
    virtual void RangeChanged(FreeRange range) = 0;

    /// Makes list the roll's working copy and tells the other followers.
    void SetNotes(const FreeNoteList<N>& list);
    /// Sets the roll's range and tells the other followers.
    void SetRange(FreeRange range);
    FreePianoRoll<N>* GetRoll() const { return mRoll; }
    /// Follows the free piano roll of that name among the built components,
    /// when there is one and no roll is followed yet.
    void AttachToRoll(const DeclarativeUI::SShared* shared, const std::string& rollName);

protected:
    ~FreePianoRollListener() = default;

    FreePianoRoll<N>* mRoll = nullptr;

    friend class FreePianoRoll<N>;
};

} // namespace Quenmar::JuceQuenmarLib
