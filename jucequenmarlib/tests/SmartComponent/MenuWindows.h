#pragma once

// The pop-up menus JUCE puts on the desktop, for tests that open one and
// pick from it as a user would.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <typeinfo>
#include <vector>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{

/// The open pop-up menu windows, the deepest (last opened) last.
inline std::vector<juce::Component*> MenuWindows()
{
    std::vector<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* each = desktop.getComponent(i);
            each->isShowing() && std::strstr(typeid(*each).name(), "MenuWindow") != nullptr)
            windows.push_back(each);
    return windows;
}

/// The first open pop-up menu window, or none.
inline juce::Component* ShownMenuWindow()
{
    const std::vector<juce::Component*> windows = MenuWindows();
    return windows.empty() ? nullptr : windows.front();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
