#include "PresetBrowser/Views/ActiveFiltersComponent.h"

namespace Quenmar::JuceQuenmarLib
{

ActiveFiltersComponent::ActiveFiltersComponent(const std::string& name, Style style)
    : SimpleFilledComponent(name, std::move(style))
{
    SetAccessibilityTitleEnd(kAccessibilityEnd);
}

ActiveFiltersComponent::~ActiveFiltersComponent()
{
    if (mModel != nullptr)
        mModel->OnViewDeleted(this);
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ActiveFiltersComponent::Create(const rapidxml::xml_node<>& node, const std::string& name,
                               DeclarativeUI::SShared& shared)
{
    return std::make_unique<ActiveFiltersComponent>(name, ReadStyle(node, name, shared));
}

void ActiveFiltersComponent::SetActiveFilters(const std::vector<ActiveFilterEntry>& entries)
{
    std::vector<std::string> labels;
    labels.reserve(entries.size());
    for (const ActiveFilterEntry& entry : entries)
        labels.push_back(entry.mName);
    SetNames(labels, 0, true);
}

void ActiveFiltersComponent::mouseUp(const juce::MouseEvent& event)
{
    // Every shown filter is in force: a click takes it away rather than toggling it.
    const int index = ItemAt(event.getPosition());
    if (index < 0 || mModel == nullptr || event.mods.isPopupMenu())
        return;
    mModel->RemoveEntry(static_cast<std::size_t>(index), true);
}

} // namespace Quenmar::JuceQuenmarLib
