// The controller's side of the browser views: the panel's filter lists bound
// to the filters, the filter state the views ask about, and the small
// questions of the toolbar and menus.
#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "error/CException.h"

#include <filesystem>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kActiveFiltersViewName = "Active Filters";

/// The characteristic types that have lists of their own in the panel.
const std::vector<std::string> kCharacteristicTypes = {"Styles", "Genres", "Characteristics"};

/// The names of the lists bound to the row's filter.
std::vector<std::string> ViewNamesOf(const BrowserFilterRow& row)
{
    std::vector<std::string> names;
    for (const char* name : row.mViews.mViews)
        if (name != nullptr)
            names.emplace_back(name);
    return names;
}

std::vector<ISmartFilledView*> FindViews(IPresetBrowserPanel& panel, const std::vector<std::string>& names)
{
    std::vector<ISmartFilledView*> found;
    for (const std::string& name : names)
        if (ISmartFilledView* view = panel.FindFilterView(name))
            found.push_back(view);
    return found;
}

std::string MissingViewsMessage(const std::vector<std::string>& names)
{
    return "SmartFilledComponent named \"" + names.at(0) + "\" or \"" + names.at(1) + "\" not found";
}
} // namespace

void PresetBrowserController::setBrowserComponent(IPresetBrowserPanel* panel)
{
    if (panel == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    mBrowserPanel = panel;
    // No sound store here: its controller would be the preset manager's own browser controller.
    mActiveFilters.Bind(this, nullptr, panel->FindActiveFiltersView(kActiveFiltersViewName));
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        const std::vector<std::string> names = ViewNamesOf(row);
        if (row.mViews.mRequired && FindViews(*panel, names).empty())
            QUENMAR_THROW(MissingViewsMessage(names));
    }

    const auto bind = [](SmartFilledController& filter, ISmartFilledView* view)
    {
        view->SetOnlySelectedEnabled(true);
        view->SetFilterController(&filter);
        filter.AddView(view);
    };
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        SmartFilledController& filter = GetFilter(row.mFilter);
        for (ISmartFilledView* view : FindViews(*panel, ViewNamesOf(row)))
            bind(filter, view);
        if (row.mViews.mPerCharacteristicType)
        {
            auto& characteristics = FilterAs<FilterCharacteristicsController>(row.mFilter);
            for (const std::string& type : kCharacteristicTypes)
            {
                const std::string name = "Characteristics " + type + " Filter";
                for (ISmartFilledView* view : FindViews(*panel, {"List " + name, "Grid " + name}))
                {
                    view->SetFilterController(&characteristics);
                    characteristics.AddTypeView(type, view);
                }
            }
        }
        if (row.mViews.mHome == nullptr)
            continue;
        if (ISmartFilledView* view = panel->FindFilterView(row.mViews.mHome))
        {
            view->SetOnlySelectedEnabled(true);
            view->SetFilterController(&filter);
            filter.SetHomeView(view);
        }
    }
    // Binding marks the lists only-selected-enabled; the categories' own
    // states then decide what they show, as after every list refresh.
    RefreshFilterViewStates();
    BuildHardwareBrowseTree();
    mActiveFilters.Refresh();
}

void PresetBrowserController::ClearBrowserComponent()
{
    mBrowserPanel = nullptr;
    // Without its list no rows are selected: edits and save checks concern one preset.
    mSelectionCount = 0;
    mActiveFilters.ClearView();
}

void PresetBrowserController::SetBrowserShown(bool shown)
{
    mBrowserShown = shown;
    if (shown)
    {
        ActivateList();
        return;
    }
    ClearBrowserComponent();
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        GetFilter(row.mFilter).ClearViews();
}

bool PresetBrowserController::HasActiveFiltersBesidesTypes() const
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mCountsAsActive && !GetFilter(row.mFilter).GetSelectedNames().empty())
            return true;
    return !mModel.mSearchText.empty();
}

bool PresetBrowserController::HasActiveFilters() const
{
    // A single type is the browser's own starting point, not a filter the user set.
    return GetFilter(BrowserFilter::kTypes).GetSelectedNames().size() >= 2 || HasActiveFiltersBesidesTypes();
}

bool PresetBrowserController::HasSingleSelection() const
{
    return mBrowserPanel == nullptr || mBrowserPanel->GetSelectedRowCount() <= 1;
}

bool PresetBrowserController::CanOverwriteCurrentPreset() const
{
    if (mPresetManager == nullptr)
        return false;
    if (IsSoundDesignerMode())
        return true;
    const PresetDataId& current = mPresetManager->GetCurrentPreset().mId;
    return !(current.mIsFactory && current.mPlaylistPreset == 0);
}

std::uint64_t PresetBrowserController::GetTotalPresetCount()
{
    const int count = mModel.GetDatabase().QueryInt("SELECT COUNT(key_id) FROM Preset_Id");
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::uint64_t PresetBrowserController::GetInstrumentPresetCount()
{
    const auto [prefix, condition] = BuildPresetInstrumentFilter(mModel.GetInstrumentKeys(), true);
    const int count = mModel.GetDatabase().QueryInt(
        prefix + "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
        condition);
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

void PresetBrowserController::RequestRefilter()
{
    if (mModel.mListMode == ePresetListAll)
        UpdateSmartFilledControllers(true);
}

std::string PresetBrowserController::GetDefaultPresetPath() const
{
    const std::string factory = "Factory";
    const bool effect = InstrumentTables::GetDefault().IsEffect(kOwnInstrumentId);
    const std::string bank = effect && !mVariationName.empty() ? mVariationName : factory;
    // The folder of the database this controller works on is the presets folder.
    const std::filesystem::path root = std::filesystem::path(mDatabasePath).parent_path();
    return (root / GetInstrumentName(kOwnInstrumentId, true) / factory / bank / GetDefaultPresetName())
        .string();
}

bool PresetBrowserController::IsCurrentPresetOutsidePlaylist() const
{
    if (mPresetManager == nullptr || InstrumentTables::GetDefault().IsEffect(kOwnInstrumentId))
        return false;
    return mPresetManager->GetCurrentPreset().mId.mPlaylistPreset == 0;
}

bool PresetBrowserController::SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex)
{
    if (mPresetManager == nullptr)
        return false;
    PresetData preset;
    try
    {
        preset = PresetData::MakeSaveInfo(identity, mPresetManager->GetCurrentPreset(), partIndex,
                                          static_cast<std::int32_t>(kOwnInstrumentId));
    }
    catch (const std::out_of_range& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Cannot save into part ", partIndex, ": ", error.what());
        return false;
    }
    if (preset.mId.mName.empty() || preset.mId.mPack.empty())
        return false;
    if (!mPresetManager->SavePreset(preset, partIndex, true))
        return false;
    if (partIndex == 0)
        AdoptSavedPreset();
    return true;
}

void PresetBrowserController::AdoptSavedPreset()
{
    // The saved file is the browser's current preset from now on: a rename,
    // a delete or a step starts from it, not from the preset loaded before.
    const PresetData& current = mPresetManager->GetCurrentPreset();
    const std::string path = GetCanonicalPathString(mPresetManager->GetCurrentPresetPath(), true);
    if (path.empty())
        return;
    SelectResultRowByPath(current.mId, path);
    if (mBrowserPanel != nullptr)
        mBrowserPanel->FillResultRows();
}

void PresetBrowserController::SetPresetExtensions(const std::string& extension,
                                                  const std::string& backupExtension)
{
    mPresetExtension = extension;
    mBackupExtension = backupExtension;
    BuildImportFilePattern();
}

void PresetBrowserController::BuildImportFilePattern()
{
    const std::string main = mPresetExtension.empty() ? std::string() : "*." + mPresetExtension;
    const std::string backup = mBackupExtension.empty() ? std::string() : "*." + mBackupExtension;
    mImportFilePattern = !main.empty() && !backup.empty() ? main + ";" + backup : main + backup;
}

} // namespace Quenmar::JuceQuenmarLib
