#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "UserPresets/IPlaylistsMenu.h"
#include "UserPresets/PlaylistRecords.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class IPresetManager;
class PlaylistController;

/// One playlist of the menu: a toggle button holding the playlist it shows.
class PlaylistDetailComponent : public Button
{
public:
    PlaylistDetailComponent(const std::string& name, PlaylistRef playlist)
        : Button(name, true), mPlaylist(std::move(playlist))
    {
    }
    const PlaylistRef mPlaylist;
};

/// The preset browser's list of the instrument's playlists: one toggle
/// button per playlist; a click opens it, a right click offers "Rename",
/// "Duplicate" and "Delete" (asked in the shared pop-ups). The playlist
/// model tells it through IPlaylistsMenu when the list changed or a playlist
/// opened. Message thread only.
class PlaylistsMenu : public IPlaylistsMenu,
                      public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public PopupsHelper
{
public:
    static constexpr int kDefaultItemHeight = 85;
    static constexpr int kMaxItemHeight = 4096;
    static constexpr int kMaxNameLength = 32;
    static constexpr const char* kNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    /// The icon-font glyph of the rename and duplicate inputs.
    static constexpr const char* kEditIcon = "\xEE\xA7\xBE";
    enum MenuItem : int
    {
        kRename = 1,
        kDuplicate = 2,
        kDelete = 3,
    };

    PlaylistsMenu(const std::string& name, IPresetManager* manager, PlaylistController* controller);
    ~PlaylistsMenu() override;

    /// The creator of "playlistsmenu"; null without a preset browser controller.
    static std::unique_ptr<PlaylistsMenu> Create(const Node& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // ---- IPlaylistsMenu -----------------------------------------------------------------------
    void UpdatePlaylists(bool listChanged) override;
    void SetHighlightedPlaylist(int index) override;
    void PlaylistOpened() override;

    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    std::size_t GetItemCount() const { return mItems.size(); }
    PlaylistDetailComponent* GetItem(std::size_t index) const { return mItems.at(index).get(); }
    bool IsItemSelected(int index) const;
    void OnItemClicked(int index);
    /// What the item menu's choice does (the menu itself runs asynchronously).
    void OnItemMenuResult(const PlaylistRef& playlist, int result);
    void ShowRenamePopup(const PlaylistRef& playlist);
    void ShowDuplicatePopup(const PlaylistRef& playlist);
    void ShowDeleteConfirmation(const std::string& name);
    void DeletePlaylist(const std::string& name);
    void RenamePlaylist(const std::string& oldName, const std::string& newName);

private:
    void OnItemRightClicked(PlaylistDetailComponent& item);
    void ClearItems();
    void RefreshItemStates();
    void ShowNameInput(const std::string& title, const std::string& text,
                       std::function<void(const std::string&)> confirm);

    IPresetManager* mPresetManager;
    PlaylistController* mController;
    std::vector<std::unique_ptr<PlaylistDetailComponent>> mItems;
    int mItemHeight = kDefaultItemHeight;
    float mItemSpacing = 0.0f;
    int mHighlightedIndex = -1;
    boost::signals2::signal<void()> mOpenPlaylistsViewSignal;
    boost::signals2::signal<void()> mOpenAllSoundsViewSignal;
    boost::signals2::signal<void(int)> mIsEmptySignal;
};

} // namespace Quenmar::JuceQuenmarLib
