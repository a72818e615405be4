#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"

#include "stlutils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Quenmar::WrapperLib::HardwareOutput
{

namespace
{
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kDataMask = 0x7F;
constexpr char kUnsendable = '?';
/// Maps 0..255 onto 1..127, the keyboard's colour scale.
constexpr float kColourScale = 0.49411768f;

bool IsUtf8Continuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The continuation bytes a UTF-8 lead byte announces (0 for a byte that is no lead).
int ContinuationCount(uint8_t byte)
{
    if ((byte & 0xE0) == 0xC0)
        return 1;
    if ((byte & 0xF0) == 0xE0)
        return 2;
    if ((byte & 0xF8) == 0xF0)
        return 3;
    return 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

uint8_t ColourByte(uint32_t component)
{
    return static_cast<uint8_t>(std::trunc(static_cast<float>(component) * kColourScale + 1.0f));
}

} // namespace

juce::MidiMessage MakeFrame(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(body.size() + kManufacturerId.size() + 2);
    bytes.push_back(kSysexStart);
    bytes.insert(bytes.end(), kManufacturerId.begin(), kManufacturerId.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(kSysexEnd);
    return juce::MidiMessage(bytes.data(), static_cast<int>(bytes.size()), 0.0);
}

juce::MidiMessage MakePatchFrame(const std::vector<uint8_t>& bodyAfterPrefix)
{
    std::vector<uint8_t> body{kPatchPrefix[4], kPatchPrefix[5]};
    body.insert(body.end(), bodyAfterPrefix.begin(), bodyAfterPrefix.end());
    return MakeFrame(body);
}

std::string ToSysexText(std::string_view text)
{
    std::string ascii;
    ascii.reserve(text.size());
    int pendingContinuations = 0;
    for (const char c : text)
    {
        const auto byte = static_cast<uint8_t>(c);
        if (pendingContinuations > 0 && IsUtf8Continuation(byte))
        {
            --pendingContinuations;
            continue;
        }
        pendingContinuations = byte <= kDataMask ? 0 : ContinuationCount(byte);
        ascii.push_back(byte <= kDataMask ? c : kUnsendable);
    }
    return ascii;
}

juce::MidiMessage BuildTextFrame(uint8_t sub, std::string_view text, uint8_t patch, int32_t item)
{
    std::vector<uint8_t> body{kCommandText, patch, sub};
    size_t room = kMaxTextFrameBytes;
    if (item != -1)
    {
        body.push_back(static_cast<uint8_t>(item));
        --room;
    }
    std::string kept = ToSysexText(text);
    if (kept.size() > room)
        kept.resize(room);
    body.insert(body.end(), kept.begin(), kept.end());
    return MakePatchFrame(body);
}

std::optional<juce::MidiMessage> BuildRgbColorFrame(std::string_view colourText, uint8_t item, uint8_t patch)
{
    std::string_view colour = colourText;
    uint8_t extra = 0;
    const size_t comma = colourText.find(',');
    if (comma != std::string_view::npos)
    {
        colour = colourText.substr(0, comma);
        const std::optional<long> number = ParseLeadingLong(colourText.substr(comma + 1));
        if (!number)
            return std::nullopt;
        extra = static_cast<uint8_t>(*number);
    }
    uint32_t rgb = 0;
    for (const char c : colour)
    {
        const int digit = HexDigit(c);
        if (digit >= 0)
            rgb = rgb * 16u + static_cast<uint32_t>(digit);
    }
    return MakePatchFrame({kCommandProperty, patch, kSubRgbColour, item, ColourByte((rgb >> 16) & 0xFF),
                           ColourByte((rgb >> 8) & 0xFF), ColourByte(rgb & 0xFF),
                           static_cast<uint8_t>(extra & kDataMask)});
}

juce::MidiMessage BuildPropertyTextFrame(uint8_t a, uint8_t b, std::string_view text)
{
    std::vector<uint8_t> body{kCommandProperty, static_cast<uint8_t>(a & kDataMask),
                              static_cast<uint8_t>(b & kDataMask)};
    const std::string ascii = ToSysexText(text);
    body.insert(body.end(), ascii.begin(), ascii.end());
    return MakePatchFrame(body);
}

} // namespace Quenmar::WrapperLib::HardwareOutput
