#pragma once

namespace Quenmar::JuceQuenmarLib
{

class IBrowserToolbar;
class IPlaylistController;
class IPresetBrowserPanel;
class IPresetManager;

/// What the panel's list and the toolbar's link reach of the browser.
class IPanelLinkHooks
{
public:
    /// Null without one.
    virtual IPresetManager* GetPresetManager() const = 0;
    /// Null while no panel is bound.
    virtual IPresetBrowserPanel* GetBrowserPanel() const = 0;
    virtual bool IsPlaylistModeActive() const = 0;
    /// Null until the browser has one.
    virtual IPlaylistController* GetPlaylistController() const = 0;

protected:
    ~IPanelLinkHooks() = default;
};

/// The browser's side of the browser panel's list and of the main preset
/// toolbar: the stored list settings, the toolbar it reports to, and the
/// arrow keys of playlist browsing.
class PresetBrowserPanelLink
{
public:
    static constexpr const char* kThirdColumnPreference = "Pref_presetbrowserresultlist_column2_type";
    static constexpr const char* kFavoritesFirstPreference = "Pref_presetbrowserresultlist_favorites";
    static constexpr const char* kFeaturedPreference = "Pref_presetbrowserresultlist_featured";
    static constexpr int kThirdColumnKinds = 2;
    static constexpr int kKeyUp = 0x10026;
    static constexpr int kKeyDown = 0x10028;

    explicit PresetBrowserPanelLink(IPanelLinkHooks& hooks) : mHooks(hooks) {}

    void ApplyResultListPreferences();
    void SetToolbarBrowser(IBrowserToolbar* toolbar);
    void ForgetToolbarBrowser(const IBrowserToolbar* toolbar);
    IBrowserToolbar* GetToolbarBrowser() const { return mToolbar; }
    bool IsToolbarPresetListShown() const;
    bool HandleBrowserKey(int key);

private:
    IPanelLinkHooks& mHooks;
    IBrowserToolbar* mToolbar = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
