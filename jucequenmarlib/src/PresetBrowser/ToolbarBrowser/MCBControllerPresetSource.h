#pragma once

#include "MultiColumnBrowser/MCBToolbarBrowserModel.h"

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
class PresetBrowserController;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The toolbar browser's presets from the preset manager's browser
/// controller, reached at each call (it may be created after the browser).
class MCBControllerPresetSource : public IMCBPresetSource
{
public:
    explicit MCBControllerPresetSource(IPresetManager& manager);

    MCBPresetTree::Query GetQuery() override;
    std::string GetCurrentPresetName() override;
    std::vector<PresetDataId> GetPresets(int mode, int instrumentId) override;
    std::vector<std::string> GetTypeNames(int mode, int instrumentId) override;
    const PresetTaxonomy::TypeTable& GetTypeTable(int instrumentId) override;
    bool HasActiveFilters() override;
    bool HasSecondaryFilterSelection() override;
    int GetBrowseMode() override;
    std::vector<PresetDataId> GetResults() override;
    std::string GetPresetPath(const PresetDataId& preset) override;
    std::vector<std::string> GetSelectedTypes() override;
    void SetSelectedTypes(const std::vector<std::string>& names) override;
    void SetSelectedSubtypes(const std::vector<std::string>& names) override;
    void ClearFiltersAndSelect(const std::string& path) override;
    void RefreshResults() override;
    void SetCurrentPreset(const PresetDataId& preset, const std::string& path) override;
    bool LoadPreset(const std::string& path) override;

private:
    /// Throws std::runtime_error while the manager has no controller.
    PresetBrowserController& Controller();

    IPresetManager& mManager;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
