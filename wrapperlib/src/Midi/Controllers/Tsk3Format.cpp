#include "wrapperlib/src/Midi/Controllers/Tsk3Format.h"

#include "wrapperlib/src/Midi/HardwareOutput/SysexFrames.h"

#include "DeclarativeCore/BuilderConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Quenmar::WrapperLib::Tsk3Format
{

namespace
{
constexpr uint8_t kSevenBits = 0x7f;
constexpr uint8_t kFieldEnd = 0x00;
constexpr int kHighShift = 7;
/// The component scale that takes 255 to 127 and 0 to 1 (after the added 1).
constexpr float kComponentScale = 0.49411768f;
constexpr uint8_t kNoTypeIcon = 15;

struct FieldWriter
{
    std::vector<uint8_t>& mOut;
    void operator()(const Byte& byte) const { mOut.push_back(byte.mValue & kSevenBits); }
    void operator()(const Number& number) const
    {
        mOut.push_back(static_cast<uint8_t>((number.mValue >> kHighShift) & kSevenBits));
        mOut.push_back(static_cast<uint8_t>(number.mValue & kSevenBits));
    }
    void operator()(const Colour& colour) const
    {
        for (const int shift : {16, 8, 0})
            mOut.push_back(ColourComponent(static_cast<uint8_t>(colour.mArgb >> shift)));
    }
    void operator()(const std::string& text) const
    {
        // A 00 inside the text would end the field on the keyboard.
        for (const char c : HardwareOutput::ToSysexText(text))
            if (c != '\0')
                mOut.push_back(static_cast<uint8_t>(c));
    }
};
} // namespace

std::string NoteName(int note)
{
    using JuceQuenmarLib::DeclarativeUI::kNoteNames;
    using JuceQuenmarLib::DeclarativeUI::kPitchClassCount;
    constexpr int kNotes = 128;
    constexpr int kOctaveOffset = 2;
    constexpr int kPerOctave = static_cast<int>(kPitchClassCount);
    if (note < 0 || note >= kNotes)
        return {};
    return std::string(kNoteNames[static_cast<size_t>(note % kPerOctave)]) +
           std::to_string(note / kPerOctave - kOctaveOffset);
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

uint8_t ColourComponent(uint8_t component)
{
    const float scaled = static_cast<float>(component) * kComponentScale + 1.0f;
    return static_cast<uint8_t>(static_cast<int>(std::trunc(scaled)) & kSevenBits);
}

Message& Message::Set(uint8_t field, FieldValue value)
{
    mFields[field] = std::move(value);
    return *this;
}

std::vector<uint8_t> Message::Serialize() const
{
    std::vector<uint8_t> out{mType};
    for (const auto& [field, value] : mFields)
    {
        out.push_back(field & kSevenBits);
        std::visit(FieldWriter{out}, value);
        out.push_back(kFieldEnd);
    }
    return out;
}

Message& SetLineFields(Message& message, uint8_t k, const ScreenLine& line)
{
    message.Set(k, line.mText)
        .Set(static_cast<uint8_t>(k + 1), Byte{static_cast<uint8_t>(line.mHasColour ? 1 : 0)});
    if (line.mHasColour)
        message.Set(static_cast<uint8_t>(k + 2), Colour{line.mColour});
    return message;
}

uint8_t TypeIcon(std::string_view typeName)
{
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 14> kIcons = {{
        {"Bass", 1},
        {"Brass & Winds", 2},
        {"Drums", 3},
        {"Electric Piano", 4},
        {"Keys", 5},
        {"Lead", 6},
        {"Organ", 7},
        {"Pad", 8},
        {"Piano", 9},
        {"Sequence", 10},
        {"Sound Effects", 11},
        {"Strings", 12},
        {"Template", 13},
        {"Vocal", 14},
    }};
    const auto found = std::find_if(kIcons.begin(), kIcons.end(),
                                    [typeName](const auto& row) { return row.first == typeName; });
    return found != kIcons.end() ? found->second : kNoTypeIcon;
}

} // namespace Quenmar::WrapperLib::Tsk3Format
