#pragma once

#include <cstdint>
#include <string>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// What a text box is built from: read from a "textbox" element by
/// TextBox::GetTextBoxAttribute, or filled by the widgets that embed a box.
struct TextBoxSettings
{
    /// The characters a box accepts and how its text is normalised.
    enum DataType : int
    {
        kString = 0,
        kFilename = 1,
        kLimitedString = 2,
        kDecimal = 3,
        kHexadecimal = 4,
    };

    /// Transparent white: "no colour given".
    static constexpr std::uint32_t kUnsetColour = 0x00FFFFFF;

    int dataType = kString;
    bool editable = false;
    bool useIBeamCursor = false;
    bool showScrollbar = false;
    /// -1 leaves the editor's scroll bar thickness alone.
    int scrollbarWidth = -1;
    bool multiline = false;
    bool returnStartsNewLine = false;
    bool immediateTextUpdate = true;
    /// One UTF-16 unit; 0 for none.
    std::uint32_t passwordChar = 0;
    /// 0: no limit.
    int maxLength = 0;
    juce::Colour highlightColour{kUnsetColour};
    juce::Colour highlightedTextColour{kUnsetColour};
    juce::Colour focusedBorderColour{kUnsetColour};
    std::string emptyText;
    bool forceEmptyText = false;
    int discreteOffset = 0;
    bool justifyTextEditor = false;
    bool hideEditorIfNotFocused = false;
    bool dontEditOnSimpleClick = false;
    bool fitToText = false;
};

} // namespace Quenmar::JuceQuenmarLib
