#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace juce
{
class KeyPress;
}

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

/// The keyboard walk through a filter list's items. In keyboard navigation
/// mode the list is one focus stop: Tab from an item gives the focus back to
/// the list, Home and End focus the first and last item, and the arrow keys
/// step to the neighbouring item that is shown and enabled (or clickable while
/// disabled); an item leaving the focus stops being a focus stop of its own.
/// Out of that mode every item is its own focus stop and the list leaves the
/// keys to its base. It also holds the text a screen reader hears after each
/// item's name. The list owns it and hands it its keys and its items' focus
/// changes. Message thread only.
class FilterListKeyboard
{
public:
    /// The items the keyboard walks: those the list has in use, in order.
    class Items
    {
    public:
        virtual ~Items() = default;
        /// How many items are in use.
        virtual std::size_t GetItemCount() const = 0;
        /// Item `index`, below the count.
        virtual DeclarativeUI::SmartComponent* GetItem(std::size_t index) const = 0;
    };

    /// The hint for lists walked with the arrow keys (the default).
    static constexpr const char* kArrowHint = ", use arrow keys to navigate through.";
    /// The hint for lists whose items are reached with Tab.
    static constexpr const char* kTabHint = ", use tab to navigate through.";

    /// Starts in keyboard navigation mode; the list becomes a focus stop.
    FilterListKeyboard(DeclarativeUI::SmartComponent& list, const Items& items);

    /// What the list's keyPressed answers; empty when the list's base is to
    /// handle the key (always so out of keyboard navigation mode, and for Tab
    /// while the list itself has the focus, which the base moves through the
    /// layer).
    std::optional<bool> KeyPressed(const juce::KeyPress& key);
    /// The first (or last) shown item in use takes the focus.
    void FocusEdgeItem(bool first);
    /// The list takes the keyboard focus itself.
    void GrabListFocus();

    /// An item of the list took the focus: it is where the walk goes on from.
    void OnItemFocusGained(const DeclarativeUI::SmartComponent& item);
    /// An item of the list lost the focus: in keyboard navigation mode it is
    /// no longer a focus stop of its own (the list is).
    void OnItemFocusLost(DeclarativeUI::SmartComponent& item);

    /// On, the list is the focus stop and the arrow keys walk its items.
    void SetKeyboardNavigation(bool on);
    bool IsKeyboardNavigation() const { return mKeyboardNavigation; }
    /// The item the walk last focused.
    std::size_t GetFocusedIndex() const { return mFocusedIndex; }
    void SetFocusedIndex(std::size_t index) { mFocusedIndex = index; }
    /// What a Tab that gave the focus back to the list answers (false lets
    /// the key go on to an enclosing list).
    void SetTabResult(bool result) { mTabResult = result; }
    bool GetTabResult() const { return mTabResult; }
    /// The text a screen reader hears after each item's name.
    void SetCurrentHint(const std::string& hint) { mCurrentHint = hint; }
    const std::string& GetCurrentHint() const { return mCurrentHint; }
    /// An item's accessible title: its name, then the current hint.
    std::string ItemTitle(const std::string& name) const { return name + mCurrentHint; }

private:
    void FocusItem(std::size_t index);
    /// Steps one item on from the focused one; the focus stays where no item
    /// qualifies or the chosen one does not take it.
    void Step(bool forward);
    bool Qualifies(std::size_t index) const;
    /// The list's index of the item, or the item count when it is none of them.
    std::size_t IndexOf(const DeclarativeUI::SmartComponent& item) const;

    DeclarativeUI::SmartComponent& mList;
    const Items& mItems;
    bool mTabResult = true;
    bool mKeyboardNavigation = true;
    std::size_t mFocusedIndex = 0;
    std::string mCurrentHint = kArrowHint;
};

} // namespace Quenmar::JuceQuenmarLib
