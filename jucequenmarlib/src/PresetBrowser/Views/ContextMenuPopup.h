#pragma once

#include "PresetBrowser/ContextMenuDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// A browser menu description made into a JUCE menu: its entries, then each
/// sub-menu under its title. The id of an entry is its place in `actions`
/// plus one (0 is JUCE's "nothing chosen").
struct ContextPopupMenu
{
    juce::PopupMenu mMenu;
    std::vector<std::function<void()>> mActions;
};

ContextPopupMenu BuildContextPopupMenu(const ContextMenuDescription& description);

/// What runs when the menu closes with an id: the entry's action, only while
/// `target` lives (the menu stays open while its view may go).
std::function<void(int)> MakeContextMenuResultHandler(std::shared_ptr<const ContextPopupMenu> menu,
                                                      juce::Component::SafePointer<juce::Component> target);

/// Shows the description's menu beside `target` without waiting for it.
void ShowContextMenuAsync(const ContextMenuDescription& description, juce::Component& target);

} // namespace Quenmar::JuceQuenmarLib
