#include "PresetBrowser/Views/FilterListKeyboard.h"

#include <algorithm>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
bool IsModifierFree(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    return !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown();
}
} // namespace

FilterListKeyboard::FilterListKeyboard(DeclarativeUI::SmartComponent& list, const Items& items)
    : mList(list), mItems(items)
{
    mList.setWantsKeyboardFocus(mKeyboardNavigation);
}

std::optional<bool> FilterListKeyboard::KeyPressed(const juce::KeyPress& key)
{
    if (!mKeyboardNavigation)
        return std::nullopt;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey)
    {
        if (mList.hasKeyboardFocus(false))
            return std::nullopt;
        GrabListFocus();
        mFocusedIndex = 0;
        return mTabResult;
    }
    if (!IsModifierFree(key))
        return std::nullopt;
    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey)
    {
        const std::size_t count = mItems.GetItemCount();
        FocusItem(code == juce::KeyPress::homeKey || count == 0 ? 0 : count - 1);
        return true;
    }
    const bool forward = code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey;
    const bool backward = code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey;
    if (!forward && !backward)
        return std::nullopt;
    if (mList.hasKeyboardFocus(false))
        FocusEdgeItem(forward);
    else
        Step(forward);
    return true;
}

void FilterListKeyboard::FocusEdgeItem(bool first)
{
    const std::size_t count = mItems.GetItemCount();
    for (std::size_t step = 0; step < count; ++step)
    {
        const std::size_t index = first ? step : count - 1 - step;
        if (mItems.GetItem(index)->isVisible())
        {
            FocusItem(index);
            return;
        }
    }
}

void FilterListKeyboard::GrabListFocus()
{
    mList.grabKeyboardFocus();
}

void FilterListKeyboard::OnItemFocusGained(const DeclarativeUI::SmartComponent& item)
{
    const std::size_t index = IndexOf(item);
    if (index < mItems.GetItemCount())
        mFocusedIndex = index;
}

void FilterListKeyboard::OnItemFocusLost(DeclarativeUI::SmartComponent& item)
{
    if (mKeyboardNavigation && IndexOf(item) < mItems.GetItemCount())
        item.setWantsKeyboardFocus(false);
}

void FilterListKeyboard::SetKeyboardNavigation(bool on)
{
    mKeyboardNavigation = on;
    mList.setWantsKeyboardFocus(on);
}

void FilterListKeyboard::FocusItem(std::size_t index)
{
    mFocusedIndex = index;
    if (index >= mItems.GetItemCount())
        return;
    DeclarativeUI::SmartComponent* item = mItems.GetItem(index);
    item->setWantsKeyboardFocus(true);
    item->grabKeyboardFocus();
}

void FilterListKeyboard::Step(bool forward)
{
    const std::size_t previous = mFocusedIndex;
    const std::size_t count = mItems.GetItemCount();
    std::size_t target = count;
    if (forward)
    {
        for (std::size_t index = previous + 1; index < count && target == count; ++index)
            if (Qualifies(index))
                target = index;
    }
    else
    {
        for (std::size_t index = std::min(previous, count); index-- > 0 && target == count;)
            if (Qualifies(index))
                target = index;
    }
    if (target == count)
        return;
    FocusItem(target);
    // The toolkit gives no focus to a disabled item, even one that stays clickable.
    if (!mItems.GetItem(target)->hasKeyboardFocus(false))
        FocusItem(previous);
}

bool FilterListKeyboard::Qualifies(std::size_t index) const
{
    const DeclarativeUI::SmartComponent* item = mItems.GetItem(index);
    return item->isVisible() && (item->isEnabled() || item->GetReactToMouseWhenDisabled());
}

std::size_t FilterListKeyboard::IndexOf(const DeclarativeUI::SmartComponent& item) const
{
    const std::size_t count = mItems.GetItemCount();
    for (std::size_t index = 0; index < count; ++index)
        if (mItems.GetItem(index) == &item)
            return index;
    return count;
}

} // namespace Quenmar::JuceQuenmarLib
