#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A keyboard shortcut as GUI descriptions write it ("Ctrl+Shift+k") and as
/// a key press is written to look it up. Modifier bits: Shift 1, Ctrl 2, Alt 4.
struct AccessibilityShortcut
{
    static constexpr std::uint32_t kShift = 1;
    static constexpr std::uint32_t kCtrl = 2;
    static constexpr std::uint32_t kAlt = 4;

    std::string mText;
    std::uint32_t mModifiers = 0;
    char mKey = 0;

    /// Reads the text: tokens split at "+", "Ctrl"/"Cmd"/"Command", "Shift",
    /// "Alt" and one character. An unknown token is logged ("common", error),
    /// the modifiers then stay 0; false in that case.
    bool Parse(const std::string& text);
    /// The text a key press is looked up with: "Ctrl+", "Shift+", "Alt+" in
    /// that order, then the lower-case character. A code of 0 or less is
    /// logged and gives the empty text.
    static std::string FormatShortcutKey(int keyCode, std::uint32_t modifiers);
    /// The text under which a declared shortcut is registered: its last
    /// character in lower case.
    static std::string KeyText(const std::string& declared);
};

} // namespace Quenmar::JuceQuenmarLib
