#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The strip of the filters in force ("activefilterscomponent", by
/// convention the panel's child "Active Filters"): one item per filter, in
/// the order they were chosen; a click on one removes that filter. The
/// browser controller gives it its model when it binds the panel. Message
/// thread only.
class ActiveFiltersComponent : public SimpleFilledComponent, public IActiveFiltersView
{
public:
    static constexpr const char* kAccessibilityEnd =
        ": Active filter, press Enter to remove it or arrow keys to navigate through other active filters.";

    ActiveFiltersComponent(const std::string& name, Style style);
    ~ActiveFiltersComponent() override;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    void SetActiveFilters(const std::vector<ActiveFilterEntry>& entries) override;
    void SetActiveFiltersModel(ActiveFiltersModel* model) override { mModel = model; }
    ActiveFiltersModel* GetActiveFiltersModel() const { return mModel; }

    void mouseUp(const juce::MouseEvent& event) override;

private:
    ActiveFiltersModel* mModel = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
