// The browser's side of the browser panel's list and of the main preset
// toolbar: the stored list settings, the toolbar it reports to, and the
// arrow keys of playlist browsing.
#include "PresetBrowser/PresetBrowserControllerPanel.h"

#include "Preset/IPresetManager.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "UserPresets/IPlaylistController.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

void PresetBrowserPanelLink::ApplyResultListPreferences()
{
    IPresetManager* manager = mHooks.GetPresetManager();
    IPresetBrowserPanel* panel = mHooks.GetBrowserPanel();
    if (manager == nullptr || panel == nullptr)
        return;
    // The preferences are numbers of the plug-in's own slot, stored as floats.
    constexpr unsigned kPreferenceSlot = 0;
    ResultListPreferences preferences;
    int value = 0;
    if (manager->GetSlotSettingIndex(kThirdColumnPreference, value, kPreferenceSlot) && value >= 0 &&
        value < kThirdColumnKinds)
        preferences.mThirdColumnKind = value;
    if (manager->GetSlotSettingIndex(kFavoritesFirstPreference, value, kPreferenceSlot))
        preferences.mFavoritesFirst = value > 0;
    preferences.mFeaturedFirst =
        !manager->GetSlotSettingIndex(kFeaturedPreference, value, kPreferenceSlot) || value > 0;
    panel->ApplyResultListPreferences(preferences);
}

void PresetBrowserPanelLink::SetToolbarBrowser(IBrowserToolbar* toolbar)
{
    if (toolbar == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    mToolbar = toolbar;
}

void PresetBrowserPanelLink::ForgetToolbarBrowser(const IBrowserToolbar* toolbar)
{
    if (mToolbar == toolbar)
        mToolbar = nullptr;
}

bool PresetBrowserPanelLink::IsToolbarPresetListShown() const
{
    return mToolbar != nullptr && mToolbar->IsPresetListShown();
}

bool PresetBrowserPanelLink::HandleBrowserKey(int key)
{
    if (!mHooks.IsPlaylistModeActive() || (key != kKeyUp && key != kKeyDown))
        return false;
    IPlaylistController* playlists = mHooks.GetPlaylistController();
    if (key == kKeyDown)
        playlists->LoadNextPreset();
    else
        playlists->LoadPreviousPreset();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
