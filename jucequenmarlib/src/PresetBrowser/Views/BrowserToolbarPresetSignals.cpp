// The toolbar's named signals and slots, which the GUI description connects.
#include "PresetBrowser/Views/BrowserToolbarPreset.h"

#include "Preset/PresetManager.h"

#include <functional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// A conversion of the edited preset duplicates its child or not.
constexpr bool kDuplicateChild = true;
} // namespace

void BrowserToolbarPreset::RegisterSignalsAndSlots()
{
    RegisterSignal<int>("CustomItemClicked", &mCustomItemClicked);
    RegisterSignal<>("LoadAnyPreset", &mLoadAnyPreset);
    RegisterSignal<>("LoadPreset", &mLoadPreset);
    RegisterSignal<>("LoadPresetMulti", &mLoadPresetMulti);
    RegisterSignal<int>("IsPlaylistPreset", &mIsPlaylistPreset);
    RegisterSignal<const std::string&>("ChangeCurrentPresetName", &mChangeCurrentPresetName);
    RegisterSignal<const std::string&>("ChangeCurrentPresetMultiName", &mChangeCurrentPresetMultiName);
    RegisterSignal<>("StartLoadPresetMulti", &mStartLoadPresetMulti);
    RegisterSignal<>("StopLoadPresetMulti", &mStopLoadPresetMulti);
    RegisterSignal<>("StartLoadPreset", &mStartLoadPreset);
    RegisterSignal<>("StopLoadPreset", &mStopLoadPreset);
    RegisterSignal<>("OpenAudioSettings", &mOpenAudioSettings);
    RegisterSignal<>("OpenAbout", &mOpenAbout);
    RegisterSignal<>("ImportSuccessful", &mImportSuccessful);
    RegisterSignal<int>("Save", &mSave);
    RegisterSignal<>("SaveDone", &mSaveDone);
    RegisterSignal<>("TutoClicked", &mTutoClicked);
    RegisterSignal<>("ZoomIn", &mZoomIn);
    RegisterSignal<>("ZoomOut", &mZoomOut);
    RegisterSignal<>("PresetLoadedAllDone", &mPresetLoadedAllDone);
    RegisterSignal<>("DeletePreset", &mDeletePreset);
    RegisterSignal<>("DeletePlaylistPreset", &mDeletePlaylistPreset);
    RegisterSignal<int>("IsStandalone", &mIsStandaloneSignal);
    RegisterSignal<>("CreateNewPlaylist", &mCreateNewPlaylist);
    RegisterSignal<>("PresetSelectedInToolbar", &mPresetSelectedInToolbar);
    RegisterSignal<>("DiscoverSimilarPresets", &mDiscoverSimilarPresets);

    using Void = std::function<void()>;
    using Int = std::function<void(int)>;
    RegisterSlot<int>("SetAudioSettingsEnabled",
                      Int([this](int value) { mAudioSettingsEnabled = value > 0; }));
    RegisterSlot<>("ResultListChanged", Void([] {}));
    RegisterSlot<const std::string&, int>("NewPresetToLoad", std::function<void(const std::string&, int)>(
                                                                 [this](const std::string& path, int part)
                                                                 { LoadPresetFromSlotToolbar(path, part); }));
    RegisterSlot<>("Save", Void([this] { SavePreset(false); }));
    RegisterSlot<>("SaveAs", Void([this] { SavePreset(true); }));
    RegisterSlot<>("OpenSettingsMenu", Void([this] { ShowMainMenu(); }));
    RegisterSlot<>("ConvertSingleToMulti",
                   Void(
                       [this]
                       {
                           if (mPresetManager != nullptr)
                               mPresetManager->ConvertCurrentEditedPresetFromSingleToMulti(kDuplicateChild);
                       }));
    RegisterSlot<>("ConvertSingleToMultiWithoutDuplicatingChild",
                   Void(
                       [this]
                       {
                           if (mPresetManager != nullptr)
                               mPresetManager->ConvertCurrentEditedPresetFromSingleToMulti(!kDuplicateChild);
                       }));
    RegisterSlot<>("ConvertMultiToSingle",
                   Void(
                       [this]
                       {
                           if (mPresetManager != nullptr)
                               mPresetManager->ConvertCurrentEditedPresetFromMultiToSingle();
                       }));
    RegisterSlot<>("PresetInfoMenuClicked", Void([this] { ShowPresetMenu(); }));
    RegisterSlot<int>("LoadPreviousOrNextPreset",
                      Int([this](int next) { LoadRelativePreset(next != 0 ? 1 : -1); }));
    RegisterSlot<>("FocusToolbar",
                   Void(
                       [this]
                       {
                           if (DeclarativeUI::SmartComponent* lib = FindChild(kLibButton, true))
                               lib->grabKeyboardFocus();
                       }));
}

} // namespace Quenmar::JuceQuenmarLib
