#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/IPresetManager.h"
#include "UserPresets/IPlaylistController.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveItemAttributes.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class PlaylistController;
class PlaylistLiveComponent;
class ZoomableComponent;

/// One song of the live panel.
class PlaylistLiveItem : public PlaylistLiveButton
{
public:
    using PlaylistLiveButton::PlaylistLiveButton;
};

/// The stage view of the open playlist ("liveplaylistpanel"): one large
/// button per song, the shown song's presets in the live preset list, the
/// loaded preset marked, signals with the song's and preset's names and the
/// preset's comment for the GUI's labels, and a menu button to switch
/// playlists. A listener of the playlist model. Message thread only.
class PlaylistLivePanel : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistController::IView,
                          public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kViewportName = "Playlist Live Viewport";
    static constexpr const char* kPresetListName = "Live Playlist Component";
    static constexpr const char* kMenuButtonName = "Stage Choose Playlist Menu Button";
    static constexpr const char* kSongPresetSeparator = " : ";

    PlaylistLivePanel(const std::string& name, IPresetManager* manager, PlaylistController* controller);
    ~PlaylistLivePanel() override;

    /// The creator of "liveplaylistpanel": std::runtime_error without a preset browser controller.
    static std::unique_ptr<PlaylistLivePanel> Create(const rapidxml::xml_node<>& node,
                                                     const std::string& name, DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // ---- IPlaylistController::IView --------------------------------------------------------------
    void PlaylistUpdated() override;
    void CurrentEntryChanged(int index) override;
    void ShowEntry(int index) override;
    void SelectedEntryChanged(int index) override;

    /// Shows song `song` (loading its first preset when asked and the loaded one is of another song).
    void ShowSong(int song, bool load);
    /// The playlists menu's choice (item ids from 1, in the controller's order).
    void OnPlaylistMenuResult(int result);
    void PreviousPreset();

    int GetShownSong() const { return mShownSong; }
    bool IsSelectionElsewhere() const { return mSelectionElsewhere; }
    const std::vector<std::unique_ptr<PlaylistLiveItem>>& GetSongButtons() const { return mSongButtons; }
    PlaylistLiveComponent* GetPresetList() const { return mPresetList; }

private:
    /// The plug-in loads a preset after its entry became current, so the
    /// comment the labels show is taken again once the manager holds the preset.
    class LoadedPresetFollower : public IPresetManager::IListener
    {
    public:
        explicit LoadedPresetFollower(PlaylistLivePanel& panel) : mPanel(panel) {}
        void PresetManagerChanged() override {}
        void CurrentPresetChanged() override;

    private:
        PlaylistLivePanel& mPanel;
    };

    void StopWatchingButtons();
    void WatchPresetButtons(bool watch);
    void BuildSongButtons();
    void ShowPlaylistsMenu();
    /// The song idx and the place in the song of a preset entry; (-1, -1) otherwise.
    std::pair<int, int> SongAndPlace(int index) const;
    std::string ShownSongName() const;

    IPresetManager* mPresetManager;
    PlaylistController* mController;
    ZoomableComponent* mViewport = nullptr;
    DeclarativeUI::SmartComponent* mMenuButton = nullptr;
    PlaylistLiveComponent* mPresetList = nullptr;
    std::int32_t mShownSong = 0;
    bool mSelectionElsewhere = false;
    bool mUpdating = false;
    boost::signals2::signal<void(const std::string&)> mSongNameChanged;
    boost::signals2::signal<void(const std::string&)> mPresetNameChanged;
    boost::signals2::signal<void(const std::string&)> mPresetCommentsChanged;
    boost::signals2::signal<void(const std::string&)> mSongPresetNameChanged;
    LoadedPresetFollower mPresetFollower{*this};
    std::vector<std::unique_ptr<PlaylistLiveItem>> mSongButtons;
};

} // namespace Quenmar::JuceQuenmarLib
