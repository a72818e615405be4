#include "PresetBrowser/ToolbarBrowser/MCBControllerPresetSource.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

namespace
{

/// The browsers ask for every pack's types, factory and user alike.
constexpr int kAllPresetsSelector = 2;
constexpr int kPlainBrowsing = 0;
/// The query mode of the instruments without parts.
constexpr int kOwnPresetsMode = 2;

} // namespace

MCBControllerPresetSource::MCBControllerPresetSource(IPresetManager& manager) : mManager(manager) {}

PresetBrowserController& MCBControllerPresetSource::Controller()
{
    auto* controller = dynamic_cast<PresetBrowserController*>(mManager.GetPresetDatabase());
    if (controller == nullptr)
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
    return *controller;
}

MCBPresetTree::Query MCBControllerPresetSource::GetQuery()
{
    Controller();
    const PresetData& current = mManager.GetCurrentPreset();
    // A sound that no preset file gave (a fresh instance) names no instrument:
    // it is this instrument's, whose presets the browser then lists.
    if (current.mId.mInstrumentId == 0)
        return {kProductInstrumentId, kOwnPresetsMode};
    return MCBPresetTree::QueryFor(current.mId, current.mChildren, mManager.GetCurrentPart());
}

std::string MCBControllerPresetSource::GetCurrentPresetName()
{
    Controller();
    return mManager.GetCurrentPreset().mId.mName;
}

std::vector<PresetDataId> MCBControllerPresetSource::GetPresets(int mode, int instrumentId)
{
    return Controller().GetPresets(mode, instrumentId);
}

std::vector<std::string> MCBControllerPresetSource::GetTypeNames(int mode, int instrumentId)
{
    return Controller().GetTypeNames(mode, "", kAllPresetsSelector, instrumentId);
}

const PresetTaxonomy::TypeTable& MCBControllerPresetSource::GetTypeTable(int instrumentId)
{
    return PresetTaxonomy::TypeTableFor(static_cast<unsigned>(instrumentId));
}

bool MCBControllerPresetSource::HasActiveFilters()
{
    return Controller().HasActiveFilters();
}

bool MCBControllerPresetSource::HasSecondaryFilterSelection()
{
    return Controller().HasActiveFiltersBesidesTypes();
}

int MCBControllerPresetSource::GetBrowseMode()
{
    return Controller().GetBrowserMode();
}

std::vector<PresetDataId> MCBControllerPresetSource::GetResults()
{
    std::vector<PresetDataId> rows;
    for (const PresetResultRow& row : Controller().GetModel().GetResultRows())
        rows.push_back(row.mId);
    return rows;
}

std::string MCBControllerPresetSource::GetPresetPath(const PresetDataId& preset)
{
    return Controller().GetPresetPath(preset, true);
}

std::vector<std::string> MCBControllerPresetSource::GetSelectedTypes()
{
    return Controller().GetTypesFilter().GetSelectedNames();
}

void MCBControllerPresetSource::SetSelectedTypes(const std::vector<std::string>& names)
{
    Controller().GetTypesFilter().SetSelectedNames(names, false);
}

void MCBControllerPresetSource::SetSelectedSubtypes(const std::vector<std::string>& names)
{
    Controller().GetSubtypesFilter().SetSelectedNames(names, false);
}

void MCBControllerPresetSource::ClearFiltersAndSelect(const std::string& path)
{
    PresetBrowserController& controller = Controller();
    controller.SetBrowseMode(kPlainBrowsing, true);
    controller.ClearFilters(true);
    for (const PresetResultRow& row : controller.GetModel().GetResultRows())
    {
        if (controller.GetPresetPath(row.mId, true) == path)
        {
            controller.SelectResultRowByPath(row.mId, path);
            return;
        }
    }
    controller.ClearResultSelection();
}

void MCBControllerPresetSource::RefreshResults()
{
    PresetBrowserController& controller = Controller();
    controller.GetActiveFiltersModel().Refresh();
    controller.RefreshPresetList(true, true);
}

void MCBControllerPresetSource::SetCurrentPreset(const PresetDataId& preset, const std::string& path)
{
    PresetBrowserController& controller = Controller();
    PresetBrowserModel& model = controller.GetModel();
    // An empty path resets the current preset; a record of no instrument leaves it.
    model.SetCurrentPreset(preset, path, -1);
    if (IBrowserToolbar* toolbar = controller.GetToolbarBrowser())
        toolbar->ShowModelsCurrentPreset();
}

bool MCBControllerPresetSource::LoadPreset(const std::string& path)
{
    PresetBrowserController& controller = Controller();
    if (path.empty())
        return false;
    PresetLoadRequest request;
    request.mPath = path;
    request.mHostInstrumentId = static_cast<std::int32_t>(PresetBrowserController::kOwnInstrumentId);
    request.mReadFlags = PresetData::eReadShowFileSystem;
    request.mAsync = 1;
    controller.SendLoadRequest(request);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
