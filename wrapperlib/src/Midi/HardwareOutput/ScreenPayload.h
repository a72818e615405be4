#pragma once

// The byte strings the hardware output manager puts into its screen
// messages: fields, each ended by 00. Every text is made 7-bit ASCII before it
// is placed, so no byte of a text reads as a terminator. Only the two text
// lines of a plain-text keyboard have a fixed width, and they are cut before
// the field is built so the cut never lands inside a later field; the compact
// keyboard lays out and scrolls its own fields, so it gets them whole.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Quenmar::WrapperLib::HardwareOutput
{

/// The characters one line of a plain-text keyboard's screen shows.
constexpr size_t kScreenLineWidth = 16;

/// Which field texts are cut to a screen line.
enum class FieldCut
{
    /// Fields 1 and 2 are the plain-text keyboard's two lines; the others are data or extra texts.
    kPlainTextLines,
    /// The compact keyboard's fields: no text is cut.
    kNone,
};

/// One of the four buttons under the compact keyboard's screen.
struct ScreenButton
{
    std::string mLabel;
    uint16_t mIconId = 0;
    int32_t mValue = 0;
    /// The index of the button LED's values: 0 off, 1 lit, 2 highlighted (not encoded).
    int32_t mLedState = 1;
};

/// Each entry in ascending id order: the id's low byte, the text, 00.
std::string EncodeScreenFields(const std::map<int32_t, std::string>& fields,
                               FieldCut cut = FieldCut::kPlainTextLines);
/// A field holding one icon number: the id's low byte, the icon's low byte, 00 (icon 0 included).
std::string EncodeIconField(int32_t id, uint16_t icon);
/// 03, then per button k: a = 16 (k + 1): a, value, 00, a + 1, label, 00, a + 2, icon, 00.
std::string EncodeScreenButtons(const std::array<ScreenButton, 4>& buttons);
/// 01 01 n 00 02, the text, 00.
std::string EncodeTitleField(uint16_t number, std::string_view text);
/// The text cut to width and padded with blanks on both sides (the odd one on the right).
std::string CenterText(std::string_view text, size_t width);

} // namespace Quenmar::WrapperLib::HardwareOutput
