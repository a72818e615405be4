#pragma once

// The toolbar menus as the tests read and drive them.

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::Testing
{

/// The texts of a menu's items, depth first, a submenu's after its own and
/// indented by two blanks a level ("Export>" for a submenu, "-" for a
/// separator, "~" after a disabled item, "*" after a ticked one).
inline void AddMenuTexts(const juce::PopupMenu& menu, const std::string& indent,
                         std::vector<std::string>& texts)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
        {
            texts.push_back(indent + "-");
            continue;
        }
        texts.push_back(indent + item.text.toStdString() + (item.subMenu != nullptr ? ">" : "") +
                        (item.isEnabled ? "" : "~") + (item.isTicked ? "*" : ""));
        if (item.subMenu != nullptr)
            AddMenuTexts(*item.subMenu, indent + "  ", texts);
    }
}

inline std::vector<std::string> Texts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    AddMenuTexts(menu, "", texts);
    return texts;
}

/// Runs the action of the item with that text (searched in submenus too).
inline bool RunItem(const juce::PopupMenu& menu, const std::string& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        if (const juce::PopupMenu::Item& item = it.getItem(); item.text.toStdString() == text && item.action)
        {
            item.action();
            return true;
        }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::Testing
