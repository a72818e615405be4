#pragma once

// The system-exclusive frames every message to the maker's controller
// keyboards shares: F0, the maker's three-byte ID, a body and F7. Protocols 2
// and 3 start their body with 7F 42 and a command byte. The builders bound
// and clean what they are given, so a frame never carries a byte above 7F
// between F0 and F7 (a keyboard would read it as the end of the message).

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::WrapperLib::HardwareOutput
{

constexpr std::array<uint8_t, 3> kManufacturerId{0x00, 0x5A, 0x31};
/// F0, the ID, 7F 42: what every protocol-2 and protocol-3 frame begins with.
constexpr std::array<uint8_t, 6> kPatchPrefix{0xF0, 0x00, 0x5A, 0x31, 0x7F, 0x42};

enum Command : uint8_t
{
    kCommandProperty = 0x00,
    kCommandValue = 0x02,
    kCommandText = 0x04,
    kCommandWideValue = 0x0A,
};

/// Text bytes a text frame carries: 99 in all, the item byte included.
constexpr size_t kMaxTextFrameBytes = 99;
/// The sub-command of a text frame that carries an LED colour name.
constexpr uint8_t kSubColourText = 0x16;
/// The sub-command of an RGB colour frame.
constexpr uint8_t kSubRgbColour = 0x03;

/// The bytes of a whole frame: F0 ID, the body, F7.
juce::MidiMessage MakeFrame(const std::vector<uint8_t>& body);
/// The prefix, then the body, then F7.
juce::MidiMessage MakePatchFrame(const std::vector<uint8_t>& bodyAfterPrefix);

/// 7-bit ASCII of a UTF-8 text: every other character becomes one '?', and
/// a NUL stays a NUL only when the text had one (no byte turns into 00).
std::string ToSysexText(std::string_view text);

/// Command 04: patch, sub, the item byte unless item is -1, then the text as 7-bit
/// ASCII, cut so that item and text take at most 99 bytes.
juce::MidiMessage BuildTextFrame(uint8_t sub, std::string_view text, uint8_t patch, int32_t item);
/// The 15-byte colour frame; nothing when the number after a comma does not parse.
std::optional<juce::MidiMessage> BuildRgbColorFrame(std::string_view colourText, uint8_t item, uint8_t patch);
/// Command 00: a and b masked to 7 bits, then the text as 7-bit ASCII.
juce::MidiMessage BuildPropertyTextFrame(uint8_t a, uint8_t b, std::string_view text);

} // namespace Quenmar::WrapperLib::HardwareOutput
