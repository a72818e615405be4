// The controller's side of the browser views: the panel's filter lists bound
// to the filters, the filter state the views ask about, and the small
// questions of the toolbar and menus.
#include "PresetBrowser/PresetBrowserControllerViews.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetListMode.h"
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

void PresetBrowserViews::setBrowserComponent(IPresetBrowserPanel* panel)
{
    if (panel == nullptr)
        throw std::runtime_error("Failed to load preset browser");
    mBrowserPanel = panel;
    mActiveFilters.BindActiveFilters(panel->FindActiveFiltersView(kActiveFiltersViewName));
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
        SmartFilledController& filter = mFilters.GetFilter(row.mFilter);
        for (ISmartFilledView* view : FindViews(*panel, ViewNamesOf(row)))
            bind(filter, view);
        if (row.mViews.mPerCharacteristicType)
        {
            auto& characteristics = dynamic_cast<FilterCharacteristicsController&>(filter);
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
    mHooks.RefreshFilterViewStates();
    mHooks.BuildHardwareBrowseTree();
    mActiveFilters.RefreshActiveFilters();
}

void PresetBrowserViews::ClearBrowserComponent()
{
    mBrowserPanel = nullptr;
    // Without its list no rows are selected: edits and save checks concern one preset.
    mSelectionCount = 0;
    mActiveFilters.ClearActiveFiltersView();
}

void PresetBrowserViews::SetBrowserShown(bool shown)
{
    mBrowserShown = shown;
    if (shown)
    {
        mHooks.ActivateList();
        return;
    }
    mHooks.ClearBrowserComponent();
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        mFilters.GetFilter(row.mFilter).ClearViews();
}

bool PresetBrowserViews::HasActiveFiltersBesidesTypes() const
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mCountsAsActive && !mFilters.GetFilter(row.mFilter).GetSelectedNames().empty())
            return true;
    return !mModel.mSearchText.empty();
}

bool PresetBrowserViews::HasActiveFilters() const
{
    // A single type is the browser's own starting point, not a filter the user set.
    return mFilters.GetFilter(BrowserFilter::kTypes).GetSelectedNames().size() >= 2 ||
           HasActiveFiltersBesidesTypes();
}

bool PresetBrowserViews::HasSingleSelection() const
{
    return mBrowserPanel == nullptr || mBrowserPanel->GetSelectedRowCount() <= 1;
}

bool PresetBrowserViews::CanOverwriteCurrentPreset() const
{
    IPresetManager* manager = mHooks.GetPresetManager();
    if (manager == nullptr)
        return false;
    if (mHooks.IsSoundDesignerMode())
        return true;
    const PresetDataId& current = manager->GetCurrentPreset().mId;
    return !(current.mIsFactory && current.mPlaylistPreset == 0);
}

std::uint64_t PresetBrowserViews::GetTotalPresetCount()
{
    const int count = mModel.GetDatabase().QueryInt("SELECT COUNT(key_id) FROM Preset_Id");
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::uint64_t PresetBrowserViews::GetInstrumentPresetCount()
{
    const auto [prefix, condition] = mHooks.BuildPresetInstrumentFilter(mModel.GetInstrumentKeys(), true);
    const int count = mModel.GetDatabase().QueryInt(
        prefix + "SELECT COUNT(pi.key_id) FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE " +
        condition);
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

void PresetBrowserViews::RequestRefilter()
{
    if (mModel.mListMode == ePresetListAll)
        mHooks.UpdateSmartFilledControllers(true);
}

std::string PresetBrowserViews::GetDefaultPresetPath() const
{
    const std::string factory = "Factory";
    const bool effect = InstrumentTables::GetDefault().IsEffect(PresetBrowserPlaces::kOwnInstrumentId);
    const std::string bank =
        effect && !mHooks.GetVariationName().empty() ? mHooks.GetVariationName() : factory;
    // The folder of the database this controller works on is the presets folder.
    const std::filesystem::path root = std::filesystem::path(mDatabasePath).parent_path();
    return (root / GetInstrumentName(PresetBrowserPlaces::kOwnInstrumentId, true) / factory / bank /
            mHooks.GetDefaultPresetName())
        .string();
}

bool PresetBrowserViews::IsCurrentPresetOutsidePlaylist() const
{
    IPresetManager* manager = mHooks.GetPresetManager();
    if (manager == nullptr || InstrumentTables::GetDefault().IsEffect(PresetBrowserPlaces::kOwnInstrumentId))
        return false;
    return manager->GetCurrentPreset().mId.mPlaylistPreset == 0;
}

bool PresetBrowserViews::SavePresetIntoPart(const PresetDataId& identity, unsigned partIndex)
{
    IPresetManager* manager = mHooks.GetPresetManager();
    if (manager == nullptr)
        return false;
    PresetData preset;
    try
    {
        preset = PresetData::MakeSaveInfo(identity, manager->GetCurrentPreset(), partIndex,
                                          static_cast<std::int32_t>(PresetBrowserPlaces::kOwnInstrumentId));
    }
    catch (const std::out_of_range& error)
    {
        PresetLog::Log("preset", LogLevel::Error, "Cannot save into part ", partIndex, ": ", error.what());
        return false;
    }
    if (preset.mId.mName.empty() || preset.mId.mPack.empty())
        return false;
    if (!manager->SavePreset(preset, partIndex, true))
        return false;
    if (partIndex == 0)
        AdoptSavedPreset();
    return true;
}

void PresetBrowserViews::AdoptSavedPreset()
{
    // The saved file is the browser's current preset from now on: a rename,
    // a delete or a step starts from it, not from the preset loaded before.
    IPresetManager* manager = mHooks.GetPresetManager();
    const PresetData& current = manager->GetCurrentPreset();
    const std::string path = GetCanonicalPathString(manager->GetCurrentPresetPath(), true);
    if (path.empty())
        return;
    mHooks.SelectResultRowByPath(current.mId, path);
    if (mBrowserPanel != nullptr)
        mBrowserPanel->FillResultRows();
}

void PresetBrowserViews::SetPresetExtensions(const std::string& extension, const std::string& backupExtension)
{
    mPresetExtension = extension;
    mBackupExtension = backupExtension;
}

void PresetBrowserViews::BuildImportFilePattern()
{
    const std::string main = mPresetExtension.empty() ? std::string() : "*." + mPresetExtension;
    const std::string backup = mBackupExtension.empty() ? std::string() : "*." + mBackupExtension;
    mImportFilePattern = !main.empty() && !backup.empty() ? main + ";" + backup : main + backup;
}

} // namespace Quenmar::JuceQuenmarLib
