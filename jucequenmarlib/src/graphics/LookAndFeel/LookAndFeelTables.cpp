#include "graphics/LookAndFeel/LookAndFeelTables.h"

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::LookAndFeelTables
{

const std::vector<CustomisableColour>& CustomisableColours()
{
    static const std::vector<CustomisableColour> colours = {
        {"popupmenu-bg", {juce::PopupMenu::backgroundColourId}},
        {"popupmenu-text", {juce::PopupMenu::textColourId}},
        {"popupmenu-active-bg", {juce::PopupMenu::highlightedBackgroundColourId}},
        {"popupmenu-active-text", {juce::PopupMenu::highlightedTextColourId}},
        {"popupmenu-header-color", {juce::PopupMenu::headerTextColourId}},
        {"popupmenu-separator-color", {kSeparatorColourId}},
        {"scrollbar-bg", {juce::ScrollBar::backgroundColourId}},
        {"scrollbar-thumb", {juce::ScrollBar::thumbColourId}},
        {"combobox-bg", {juce::ComboBox::backgroundColourId}},
        {"combobox-text",
         {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId}},
    };
    return colours;
}

const std::vector<int>* FindCustomisableColour(std::string_view name)
{
    const auto& colours = CustomisableColours();
    const auto found =
        std::find_if(colours.begin(), colours.end(),
                     [name](const CustomisableColour& colour) { return colour.mName == name; });
    return found != colours.end() ? &found->mColourIds : nullptr;
}

const std::vector<int>& CopiedColourIds()
{
    static const std::vector<int> ids = {
        juce::PopupMenu::backgroundColourId,
        juce::PopupMenu::headerTextColourId,
        juce::PopupMenu::textColourId,
        juce::PopupMenu::highlightedBackgroundColourId,
        juce::PopupMenu::highlightedTextColourId,
        juce::ScrollBar::backgroundColourId,
        juce::ScrollBar::thumbColourId,
        juce::TextButton::buttonColourId,
        juce::TextButton::textColourOffId,
        juce::TextButton::textColourOnId,
        juce::ComboBox::outlineColourId,
        juce::ComboBox::backgroundColourId,
        juce::ComboBox::textColourId,
        juce::ComboBox::buttonColourId,
        juce::ComboBox::arrowColourId,
        juce::Label::textColourId,
        juce::TextEditor::backgroundColourId,
        juce::TextEditor::outlineColourId,
        juce::TextEditor::focusedOutlineColourId,
        juce::TextEditor::shadowColourId,
        juce::TextEditor::highlightColourId,
        juce::TextEditor::highlightedTextColourId,
        juce::TextEditor::textColourId,
        juce::CaretComponent::caretColourId,
        juce::TooltipWindow::backgroundColourId,
        juce::TooltipWindow::textColourId,
        juce::TooltipWindow::outlineColourId,
        juce::Slider::textBoxOutlineColourId,
    };
    return ids;
}

const std::map<std::string, float, std::less<>>& DefaultNumericSettings()
{
    static const std::map<std::string, float, std::less<>> settings = {
        {std::string(kComboRoundedCorner), 5.0f},         {std::string(kComboTwoTriangles), 0.0f},
        {std::string(kComboTextPadding), 2.0f},           {std::string(kScrollbarRoundedCorner), 0.0f},
        {std::string(kScrollbarThumbIndent), 2.0f},       {std::string(kPopupMenuItemHeight), 32.0f},
        {std::string(kPopupMenuRoundedCornerSize), 0.0f},
    };
    return settings;
}

const std::map<std::string, std::string, std::less<>>& DefaultTextSettings()
{
    static const std::map<std::string, std::string, std::less<>> settings = {
        {std::string(kPopupMenuSubmenuIcon), ""},
        {std::string(kPopupMenuTickIcon), ""},
    };
    return settings;
}

} // namespace Quenmar::JuceQuenmarLib::LookAndFeelTables
