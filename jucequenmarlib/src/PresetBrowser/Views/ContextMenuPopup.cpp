#include "PresetBrowser/Views/ContextMenuPopup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
void AddItems(juce::PopupMenu& menu, const std::vector<ContextMenuItem>& items,
              std::vector<std::function<void()>>& actions)
{
    for (const ContextMenuItem& item : items)
    {
        actions.push_back(item.mAction);
        menu.addItem(static_cast<int>(actions.size()), juce::String::fromUTF8(item.mText.c_str()),
                     item.mEnabled, item.mTicked);
    }
}
} // namespace

ContextPopupMenu BuildContextPopupMenu(const ContextMenuDescription& description)
{
    ContextPopupMenu built;
    AddItems(built.mMenu, description.mItems, built.mActions);
    for (const auto& [title, items] : description.mSubMenus)
    {
        juce::PopupMenu sub;
        AddItems(sub, items, built.mActions);
        built.mMenu.addSubMenu(juce::String::fromUTF8(title.c_str()), sub);
    }
    return built;
}

std::function<void(int)> MakeContextMenuResultHandler(std::shared_ptr<const ContextPopupMenu> menu,
                                                      juce::Component::SafePointer<juce::Component> target)
{
    return [menu = std::move(menu), target](int id)
    {
        if (target == nullptr || menu == nullptr || id <= 0 || id > static_cast<int>(menu->mActions.size()))
            return;
        const std::function<void()>& action = menu->mActions[static_cast<std::size_t>(id - 1)];
        if (action)
            action();
    };
}

void ShowContextMenuAsync(const ContextMenuDescription& description, juce::Component& target)
{
    auto menu = std::make_shared<ContextPopupMenu>(BuildContextPopupMenu(description));
    menu->mMenu.showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(&target),
        MakeContextMenuResultHandler(menu, juce::Component::SafePointer<juce::Component>(&target)));
}

} // namespace Quenmar::JuceQuenmarLib
