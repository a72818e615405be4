#pragma once

// The screen messages of the third-generation keyboard: a type byte followed
// by numbered fields, each a byte, a 14-bit number, a colour or a text, every
// field ended by 00. The keyboard draws its pages from them. Texts become
// 7-bit ASCII with no 00 inside, so a character never ends its field early.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quenmar::WrapperLib::Tsk3Format
{

/// Message types of the screen pages.
enum MessageType : uint8_t
{
    kTwoLines = 12,
    kFilterListEmpty = 13,
    kTwoLinesParameter = 14,
    kTwoLinesLeftIcon = 16,
    kTwoLinesBothIcons = 17,
    kListTitle = 20,
    kListAppend = 21,
    kListPrepend = 22,
    kPopup = 24,
    kPopupPartOffset = 27,
    kPopupValue = 28,
    kPopupValueVariant = 29,
    kListTitleWithIcons = 40,
};

struct Byte
{
    uint8_t mValue = 0;
};
struct Number
{
    uint16_t mValue = 0;
};
struct Colour
{
    /// ARGB; the alpha is not sent.
    uint32_t mArgb = 0;
};
using FieldValue = std::variant<Byte, Number, Colour, std::string>;

class Message
{
public:
    explicit Message(uint8_t type) : mType(type) {}

    /// Sets (or replaces) one field; calls chain.
    Message& Set(uint8_t field, FieldValue value);
    std::vector<uint8_t> Serialize() const;

    uint8_t GetType() const { return mType; }
    const std::map<uint8_t, FieldValue>& GetFields() const { return mFields; }

private:
    uint8_t mType;
    std::map<uint8_t, FieldValue> mFields;
};

struct ScreenLine
{
    std::string mText;
    uint32_t mColour = 0;
    bool mHasColour = false;
};

/// Field k = the text, k+1 = whether a colour follows, k+2 = the colour when there is one.
Message& SetLineFields(Message& message, uint8_t k, const ScreenLine& line);

/// The icon of a preset type name (15 for a name without one).
uint8_t TypeIcon(std::string_view typeName);

/// The icon of an instrument of the preset records: none for 0, the "other instrument" icon for
/// an instrument the keyboard has no picture of.
std::optional<uint8_t> InstrumentIcon(int32_t instrumentId);

/// The MIDI note's name as the controller screens print keys: "C-2" for 0 ... "G8" for 127,
/// sharps only; empty for 128 or more.
std::string NoteName(int note);

/// The text up to its first line feed.
std::string FirstLine(const std::string& text);

/// A colour component as the keyboard takes it: 0..255 to 1..127.
uint8_t ColourComponent(uint8_t component);

} // namespace Quenmar::WrapperLib::Tsk3Format
