// The controller's side of the browser panel's list and of the main preset
// toolbar: the stored list settings, the toolbar it reports to, and the
// arrow keys of playlist browsing.
#include "PresetBrowser/PresetBrowserController.h"

#include "Preset/IPresetManager.h"

#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

void PresetBrowserController::ApplyResultListPreferences()
{
    if (mPresetManager == nullptr || mViews.GetBrowserPanel() == nullptr)
        return;
    // The preferences are numbers of the plug-in's own slot, stored as floats.
    constexpr unsigned kPreferenceSlot = 0;
    ResultListPreferences preferences;
    int value = 0;
    if (mPresetManager->GetSlotSettingIndex(kThirdColumnPreference, value, kPreferenceSlot) && value >= 0 &&
        value < kThirdColumnKinds)
        preferences.mThirdColumnKind = value;
    if (mPresetManager->GetSlotSettingIndex(kFavoritesFirstPreference, value, kPreferenceSlot))
        preferences.mFavoritesFirst = value > 0;
    preferences.mFeaturedFirst =
        !mPresetManager->GetSlotSettingIndex(kFeaturedPreference, value, kPreferenceSlot) || value > 0;
    mViews.GetBrowserPanel()->ApplyResultListPreferences(preferences);
}

void PresetBrowserController::SetToolbarBrowser(IBrowserToolbar* toolbar)
{
    if (toolbar == nullptr)
        throw std::runtime_error("Failed to load toolbar browser");
    mToolbar = toolbar;
}

void PresetBrowserController::ForgetToolbarBrowser(const IBrowserToolbar* toolbar)
{
    if (mToolbar == toolbar)
        mToolbar = nullptr;
}

bool PresetBrowserController::IsToolbarPresetListShown() const
{
    return mToolbar != nullptr && mToolbar->IsPresetListShown();
}

bool PresetBrowserController::HandleBrowserKey(int key)
{
    if (!IsPlaylistModeActive() || (key != kKeyUp && key != kKeyDown))
        return false;
    if (key == kKeyDown)
        mPlaylistController->LoadNextPreset();
    else
        mPlaylistController->LoadPreviousPreset();
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
