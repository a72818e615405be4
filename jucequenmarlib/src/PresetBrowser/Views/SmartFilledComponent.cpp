#include "PresetBrowser/Views/SmartFilledComponent.h"

#include "PresetBrowser/SmartFilledController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

SmartFilledComponent::SmartFilledComponent(const std::string& name) : SimpleFilledComponent(name) {}

SmartFilledComponent::SmartFilledComponent(const std::string& name, Style style)
    : SimpleFilledComponent(name, std::move(style))
{
}

SmartFilledComponent::~SmartFilledComponent()
{
    // The category must not tell a destroyed list anything.
    if (mController != nullptr)
        mController->OnViewDeleted(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledComponent::Create(const rapidxml::xml_node<>& node,
                                                                            const std::string& name,
                                                                            DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledComponent>(name, ReadStyle(node, name, shared));
}

void SmartFilledComponent::InitAfterAllGUILoaded()
{
    SimpleFilledComponent::InitAfterAllGUILoaded();
    const std::string& name = GetStyle().mAttributes.defaultSelected;
    if (name.empty())
        return;
    if (mController != nullptr)
        mController->SetSelectedNames({name}, true);
    const juce::Component::SafePointer<SmartFilledComponent> alive(this);
    UpdateSelectionSummary();
    if (alive == nullptr)
        return;
    LayoutChildren();
    EmitEmptiness();
}

std::vector<std::string> SmartFilledComponent::GetSelectedNames() const
{
    if (mController != nullptr)
        return mController->GetSelectedNames();
    return SimpleFilledComponent::GetSelectedNames();
}

bool SmartFilledComponent::IsNameSelected(const std::string& name) const
{
    if (mController != nullptr)
    {
        const std::vector<std::string> selected = mController->GetSelectedNames();
        return std::find(selected.begin(), selected.end(), name) != selected.end();
    }
    return SimpleFilledComponent::IsNameSelected(name);
}

bool SmartFilledComponent::IsNameMatching(const std::string& name) const
{
    return mController == nullptr || mController->IsMatchingName(name) || IsNameSelected(name);
}

void SmartFilledComponent::AddName(const std::string& name)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::AddName(name);
        return;
    }
    // The category makes it one of its names, chosen and matching, and refreshes its views.
    mController->AddName(name);
}

void SmartFilledComponent::SetNameSelected(bool selected, const std::string& name, bool additive, bool notify)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::SetNameSelected(selected, name, additive, notify);
        return;
    }
    if (name.empty() || name == GetAddItemName())
        return;
    const juce::Component::SafePointer<SmartFilledComponent> alive(this);
    // The category refreshes its lists, which may rebuild this one; its
    // refresh also tells the new selection.
    mController->ToggleName(name, additive, true);
    if (alive != nullptr && notify)
        EmitNameAddedOrRemoved(name, IsNameSelected(name));
}

void SmartFilledComponent::SetSelectedNames(const std::vector<std::string>& names, bool notify)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::SetSelectedNames(names, notify);
        return;
    }
    mController->SetSelectedNames(names, true);
}

void SmartFilledComponent::ClearSelection(bool notify)
{
    if (mController == nullptr)
    {
        SimpleFilledComponent::ClearSelection(notify);
        return;
    }
    mController->ClearSelection(notify);
}

void SmartFilledComponent::OnElementClicked(int index, const juce::MouseEvent& event)
{
    const bool nameClick =
        index >= 0 && index < static_cast<int>(GetNames().size()) && !event.mods.isPopupMenu();
    if (nameClick && GetStyle().mPreviewPanel)
    {
        // A preview list chooses nothing.
        if (mController != nullptr)
        {
            const FilterItemDescription item = DescriptionRequest(index);
            mController->ShowItemDescription(&item);
        }
        return;
    }
    // The click may rebuild this list (the category refreshes its views): keep what it needs.
    SmartFilledController* controller = nameClick ? mController : nullptr;
    const bool command = AllowsAdditiveSelection() && event.mods.isCommandDown();
    const juce::Component::SafePointer<SmartFilledComponent> alive(this);
    if (controller != nullptr)
        controller->OnItemClicked(GetStyle().mAttributes.closeOnClick, command);
    if (alive == nullptr)
        return;
    SimpleFilledComponent::OnElementClicked(index, event);
    if (alive != nullptr && controller != nullptr && mFocusResultListAfterClick)
        controller->FocusResultList();
}

juce::Colour SmartFilledComponent::GetItemBackgroundColour(int index, bool selected) const
{
    if (mController != nullptr && index >= 0 && index == GetHighlightedIndex())
        return BrowsedItemColour();
    return SimpleFilledComponent::GetItemBackgroundColour(index, selected);
}

} // namespace Quenmar::JuceQuenmarLib
