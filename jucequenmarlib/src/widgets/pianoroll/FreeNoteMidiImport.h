#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "widgets/pianoroll/FreeNote.h"

namespace Quenmar::JuceQuenmarLib
{

/// Reads the notes of a Standard MIDI File for the free piano roll: one
/// quarter note is one step. Message thread only (it reads synchronously).
class FreeNoteMidiImport
{
public:
    enum class Error
    {
        kNone,
        kMissing,
        kCannotOpen,
        kInvalid,
    };

    /// Pattern files are small: a larger file is refused before it is parsed.
    static constexpr std::int64_t kMaxFileBytes = 1 << 20;
    /// More events than this (over all tracks) are refused as not a pattern.
    static constexpr int kMaxEvents = 100000;

    /// Appends to notes (emptied first) every matched note-on of velocity
    /// above 0, in track and event order, that ends before maxSteps, up to
    /// the capacity. A file whose time division is not a positive number of
    /// ticks per quarter note (SMPTE or 0) is invalid. On error notes is empty.
    template <std::size_t N>
    static Error Read(const std::string& utf8Path, std::uint32_t maxSteps, FreeNoteList<N>& notes);

    /// The message shown for a failed import of path.
    static std::string Message(const std::string& utf8Path, Error error);
};

} // namespace Quenmar::JuceQuenmarLib
