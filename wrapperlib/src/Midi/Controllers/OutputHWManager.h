#pragma once

#include "Preset/PresetData.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "Undo/IUndoSystem.h"

#include <functional>
#include <memory>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseController;

/// The output side of the maker's controller keyboards for one plug-in
/// instance, as far as the front end drives it so far: the undo and redo
/// lights, the preset shown on the keyboard's screen and its browser state.
/// No keyboard is reached on this platform yet; the manager keeps what it
/// would show. It is also what the preset browser shows its hardware
/// browsing through. Message thread.
class OutputHWManager : public JuceQuenmarLib::IUndoSystem::Listener, public JuceQuenmarLib::IBrowserHardware
{
public:
    /// What the keyboard's screen shows while browsing presets.
    struct BrowserState
    {
        /// Fired when the browser state must be drawn again.
        std::function<void()> mRefresh;
    };

    explicit OutputHWManager(BaseController* controller) : mController(controller) {}
    ~OutputHWManager() override = default;

    /// Refreshes the undo and redo lights.
    void UndoSystemChanged() override { ++mUndoChangedCount; }
    /// Keeps a copy of the record for the keyboard's screen.
    void OnPresetLoaded(const JuceQuenmarLib::PresetData& record, bool, bool)
    {
        mShownPreset = record;
        ++mPresetLoadedCount;
    }
    void SendSoftConnect(bool on) { mSoftConnect = on; }
    /// Shows a text on the keyboard's screen.
    void ShowText(const std::string& text) { mShownText = text; }
    /// Draws the screen again (after a load).
    void RefreshDisplay() { ++mDisplayRefreshCount; }
    /// The preset name the keyboard shows.
    void SendPresetName(const std::string& name) { mPresetName = name; }
    const std::string& GetShownText() const { return mShownText; }
    const std::string& GetPresetName() const { return mPresetName; }
    int GetDisplayRefreshCount() const { return mDisplayRefreshCount; }
    /// The current preset's edited mark, shown by the hardware's save indicator.
    void SetPresetModified(bool modified)
    {
        mPresetModified = modified;
        ++mPresetModifiedUpdates;
    }
    bool IsPresetModified() const { return mPresetModified; }
    int GetPresetModifiedUpdates() const { return mPresetModifiedUpdates; }

    /// Null until the browsing screens exist.
    BrowserState* GetBrowserState() { return mBrowserState.get(); }
    void SetBrowserState(std::unique_ptr<BrowserState> state) { mBrowserState = std::move(state); }

    // ---- The preset browser's hardware browsing ----------------------------------------------
    void ShowPreset(const JuceQuenmarLib::PresetData& preset, int, int) override
    {
        mShownPreset = preset;
        SendPresetName(preset.mId.mName);
    }
    void RefreshPresetDisplay(bool) override { ShowPreset(mShownPreset, 0, 0); }
    void ShowBrowseDisplay(const JuceQuenmarLib::HardwareBrowseDisplay& display) override
    {
        mBrowseDisplay = display;
    }
    void SetBrowsingScreen(bool on) override { mBrowsingScreen = on; }
    std::string GetFavoriteMarker() const override { return "F "; }
    void SetPartMode(unsigned int mode) override { mPartMode = mode; }
    void ResetPartMapping() override { RefreshDisplay(); }
    void RefreshBrowserState() override { RefreshBrowserScreen(); }
    /// No keyboard model is recognised on this platform yet.
    bool MatchesFixedModel() const override { return false; }
    void OnBrowserNamesChanged() override { RefreshBrowserScreen(); }
    void SetFavoritesMode(bool on) override { mFavoritesMode = on; }
    const JuceQuenmarLib::HardwareBrowseDisplay& GetBrowseDisplay() const { return mBrowseDisplay; }
    bool IsBrowsingScreenOn() const { return mBrowsingScreen; }
    unsigned int GetPartMode() const { return mPartMode; }
    bool IsFavoritesMode() const { return mFavoritesMode; }

    int GetUndoChangedCount() const { return mUndoChangedCount; }
    int GetPresetLoadedCount() const { return mPresetLoadedCount; }
    const JuceQuenmarLib::PresetData& GetShownPreset() const { return mShownPreset; }
    BaseController* GetController() const { return mController; }

private:
    void RefreshBrowserScreen()
    {
        if (mBrowserState != nullptr && mBrowserState->mRefresh)
            mBrowserState->mRefresh();
    }

    BaseController* mController;
    JuceQuenmarLib::HardwareBrowseDisplay mBrowseDisplay;
    bool mBrowsingScreen = false;
    bool mFavoritesMode = false;
    unsigned int mPartMode = 0;
    JuceQuenmarLib::PresetData mShownPreset;
    std::unique_ptr<BrowserState> mBrowserState;
    bool mPresetModified = false;
    int mPresetModifiedUpdates = 0;
    int mUndoChangedCount = 0;
    int mPresetLoadedCount = 0;
    bool mSoftConnect = false;
    std::string mShownText;
    std::string mPresetName;
    int mDisplayRefreshCount = 0;
};

} // namespace Quenmar::WrapperLib
