#pragma once

#include "Preset/PresetDataId.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "PresetBrowser/PresetBrowserControllerList.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/Subvisitable.h"

#include <array>
#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IPlaylistController;
class IPresetBrowserPanel;
class IPresetManager;

/// How the connected controller keyboard browses (all off without one).
struct HardwareBrowseOptions
{
    /// Turning in a category's presets walks the result list; pushing loads.
    bool BrowsePresetList = false;
    /// Entering a type's presets ends browsing.
    bool StopAtTypes = false;
    /// Turning back above the first subtype selects a "Back" entry.
    bool SubtypeBackEntry = false;
    /// Pushing inside a category loads its first result.
    bool LoadFirstOnPush = false;
    /// Turning back above the first subtype stays there.
    bool StayInSubtypes = false;
    bool ShowLinkButton = false;
};

/// An encoder move: whole steps and a fraction carried over between turns.
struct HardwareBrowseStep
{
    int mSteps = 0;
    float mFraction = 0.0f;
};

/// The browser's operations and hooks a keyboard's browsing drives: the
/// display it shows, the list, the filters and modes it changes, the loads
/// it asks for, and the views and playlists it moves with it.
class IHardwareHooks
{
public:
    virtual HardwareBrowseDisplay GetHardwareBrowseDisplay() = 0;
    virtual void ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display) = 0;
    virtual void ShowPresetOnHardware(const PresetDataId& id) = 0;
    virtual PresetDataId GetRelativePreset(int steps, float fraction) = 0;
    virtual void LoadRelativePreset(int steps) = 0;
    virtual void LoadSelectedPreset() = 0;
    virtual void LoadFirstResult() = 0;
    virtual void SetBrowseMode(int mode, bool clearFilters) = 0;
    virtual void ClearFilters(bool refresh) = 0;
    virtual void RefreshList() = 0;
    virtual bool SelectPresetInResults(const std::string& path) = 0;
    virtual bool IsPlaylistModeActive() const = 0;
    /// Null until the browser has one.
    virtual IPlaylistController* GetPlaylistController() const = 0;
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;
    /// Null while no panel is bound.
    virtual IPresetBrowserPanel* GetBrowserPanel() const = 0;
    /// The tag the list shows in its tag mode, and its list's highlighted tag.
    virtual void SetCurrentTagName(const std::string& name) = 0;
    virtual void HighlightTag(const std::string& name) = 0;
    virtual void PostTagsListRefresh() = 0;
    /// Empties the active-filters bar's entries (the bar is refreshed apart).
    virtual void ClearActiveFilterEntries() = 0;
    virtual void RefreshActiveFilters() = 0;

protected:
    ~IHardwareHooks() = default;
};

/// What PresetBrowserHardware is given at construction.
struct HardwarePorts
{
    PresetBrowserModel& mModel;
    IBrowserFilters& mFilters;
    IHardwareHooks& mHooks;
};

/// Browsing from a controller keyboard: a small tree of categories walked
/// with an encoder and a push button, each move answered with a display
/// record; the keyboard's buttons, its name and focus state, and what is
/// spoken for screen readers.
class PresetBrowserHardware
{
public:
    explicit PresetBrowserHardware(const HardwarePorts& ports)
        : mModel(ports.mModel), mFilters(ports.mFilters), mHooks(ports.mHooks)
    {
    }

    void SetBrowserHardware(IBrowserHardware* hardware) { mHardware = hardware; }
    IBrowserHardware* GetBrowserHardware() const { return mHardware; }
    HardwareBrowseOptions& GetHardwareBrowseOptions() { return mHardwareOptions; }
    void BuildHardwareBrowseTree();
    void RefreshFavoritesFilter();
    void RebuildPlaylistsCategory();
    void SetCurrentFilterCategory(int kind);
    void StartHardwareBrowsing();
    void ReturnToBrowseRoot();
    HardwareBrowseDisplay HardwareBrowseTurn(HardwareBrowseStep step, bool singleStep);
    HardwareBrowseDisplay HardwareBrowsePush(bool apply);
    PresetDataId ResetHardwareBrowsing(bool resetPanel);
    HardwareBrowseDisplay GetHardwareBrowseDisplay();
    bool SelectHardwareType(int currentType, int pressedType);
    void RefreshHardwarePresetDisplay(bool force);
    void SetHardwarePartMode(unsigned int mode);
    void ResetHardwarePartMapping();
    void RefreshHardwareBrowserState();
    void ShowPresetOnHardware(const PresetDataId& id);
    void ShowHardwareBrowseDisplay(const HardwareBrowseDisplay& display);
    void RefreshHardwareDisplay(std::uint64_t first, std::uint64_t second, std::uint64_t third);
    /// The names that still find presets changed: the browsing screen shows them.
    void NotifyNamesChanged();
    void SetMidiControllerName(const std::string& name);
    void SetMidiFocusButtonState(unsigned int state);
    void FlashMidiLed();
    const std::string& GetMidiControllerName() const { return mMidiControllerName; }
    unsigned int GetMidiFocusButtonState() const { return mMidiFocusState; }
    void AnnounceBrowsing(const HardwareBrowseDisplay& display);
    std::string BrowseAnnouncementPrefix(const HardwareBrowseDisplay& display) const;
    void AnnouncePresetBrowsing(const std::string& presetName);
    void StepBackBrowseNode(int step);
    void StepBrowsingUpFromFilterValue();
    bool IsHardwareBrowsing() const { return mHardwareBrowsing; }
    void SetHardwareButtonHeld(HardwareButton button, bool held)
    {
        mHeldHardwareButtons[static_cast<std::size_t>(button)] = held;
    }
    bool IsHardwareButtonHeld(HardwareButton button) const
    {
        return mHeldHardwareButtons[static_cast<std::size_t>(button)];
    }
    const Subvisitable& GetBrowseRoot() const { return mBrowseRoot; }
    const Subvisitable* GetCurrentBrowseNode() const { return mCurrentNode; }
    /// After a list-mode change: the favourites mode, the selected entry and the display.
    void FollowBrowseModeOnHardware(int oldMode, int newMode);
    /// The encoder's carried-over fraction, which the list's steps share:
    /// dropped, or taken into whole steps past `threshold` (the steps it adds).
    void DropEncoderFraction() { mEncoderRemainder = 0.0f; }
    int FoldEncoderFraction(float fraction, float threshold);

    /// The panel's library page, then its explore page (its home-page flag refreshed between).
    void OpenLibraryAndExplorePages();

private:
    void GoUpBrowseTree(bool reset);
    void UpdateBrowseHighlight();
    void MoveBrowseIndex(int step, int mode, bool singleStep);
    void EnterBrowseEntry(int mode, bool apply);
    void ApplyBrowseEntry(bool apply);
    void ApplyBrowseFilterValue();
    Subvisitable* SelectedBrowseChild(Subvisitable& node) const;
    /// Presses the node's panel button like the user, unless it is on already.
    void ClickBrowseWidget(const Subvisitable& node);
    void HoverBrowseWidget(const Subvisitable& node, bool hovered);
    /// Ends playlist mode (the playlist view is told) when it is on.
    void EndPlaylistModeForBrowsing();
    /// Browsing elsewhere leaves the playlist the menu shows as open.
    void LeaveShownPlaylist(bool clearHighlight);
    /// The playlist's highlighted entry and song for the controller's screen.
    HardwareBrowseDisplay PlaylistBrowseDisplay(bool withIndex) const;
    SmartFilledController& GetTypesFilter() { return mFilters.GetFilter(BrowserFilter::kTypes); }
    SmartFilledController& GetVariationsFilter() { return mFilters.GetFilter(BrowserFilter::kVariations); }

    PresetBrowserModel& mModel;
    IBrowserFilters& mFilters;
    IHardwareHooks& mHooks;

    IBrowserHardware* mHardware = nullptr;
    HardwareBrowseOptions mHardwareOptions;
    Subvisitable mBrowseRoot{"Root", -1, nullptr, std::string(), nullptr};
    Subvisitable* mCurrentNode = nullptr;
    bool mHardwareBrowsing = false;
    std::array<bool, kHardwareButtonCount> mHeldHardwareButtons{};
    std::string mLastAnnouncedCategory;
    std::string mMidiControllerName;
    unsigned int mMidiFocusState = 0;
    float mEncoderRemainder = 0.0f;
};

} // namespace Quenmar::JuceQuenmarLib
