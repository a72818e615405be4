#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The named scales a scale editor can offer, built once per library and
/// never changed. Semitone i (0 to 11) is i semitones above the root C.
class ScaleTable
{
public:
    static constexpr std::size_t kNoteCount = 12;

    struct Entry
    {
        /// Bit i set when semitone i belongs to the scale.
        std::uint32_t mask = 0;
        /// One weight per semitone, 1 to 6 (6 on the root).
        std::array<std::uint8_t, kNoteCount> weights{};
    };

    /// The entry of that name; null for a name the table does not hold.
    static const Entry* Find(const std::string& name);
    /// "C", "C#", ... "B".
    static const std::array<const char*, kNoteCount>& NoteNames();
};

} // namespace Quenmar::JuceQuenmarLib
