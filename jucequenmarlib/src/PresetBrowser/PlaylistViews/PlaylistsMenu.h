#pragma once

#include "UserPresets/IPlaylistsMenu.h"
#include "UserPresets/IPresetDragSource.h"
#include "UserPresets/PlaylistRecords.h"
#include "PresetBrowser/PlaylistViews/UserPresetsViewBase.h"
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
/// "Duplicate", "Delete" and "Export" (asked in the shared pop-ups), a drag
/// reorders the playlists, and presets dragged onto a playlist join it
/// (holding them over one for a moment opens it). The playlist model tells it
/// through IPlaylistsMenu when the list changed or a playlist opened.
/// Message thread only.
class PlaylistsMenu : public IPlaylistsMenu, public UserPresetsViewBase, private juce::Timer
{
public:
    /// The icon-font glyph of the rename and duplicate inputs.
    static constexpr const char* kEditIcon = "\xEE\xA7\xBE";
    static constexpr const char* kDragPlaylistsInMenu = "DRAG_PLAYLISTS_IN_MENU";
    static constexpr const char* kRowPresetDrag = "ROW_PRESET_DRAG";
    /// How far (pixels) the pointer moves from the press before a drag starts.
    static constexpr int kDragThreshold = 7;
    static constexpr float kDragImageAlpha = 0.7f;
    /// How long dragged presets rest over a playlist before it opens.
    static constexpr int kHoverOpenMs = 400;
    /// A drop index meaning no place to drop.
    static constexpr int kNoDrop = -2;
    enum MenuItem : int
    {
        kRename = 1,
        kDuplicate = 2,
        kDelete = 3,
        kExport = 4,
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

    virtual bool CanExport() const { return true; }

    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;

    PlaylistDetailComponent* GetItem(std::size_t index) const
    {
        return static_cast<PlaylistDetailComponent*>(mItems.at(index).get());
    }
    bool IsItemSelected(int index) const override;
    void OnItemClicked(int index) override;
    void OnItemRightClicked(Button* item) override;
    /// What the item menu's choice does (the menu itself runs asynchronously).
    void OnItemMenuResult(const PlaylistRef& playlist, int result);
    void ShowRenamePopup(const PlaylistRef& playlist);
    void ShowDuplicatePopup(const PlaylistRef& playlist);
    void ShowDeleteConfirmation(const std::string& name);
    /// Asks where to write the playlist's archive, then writes it.
    void ExportPlaylist(const PlaylistRef& playlist);
    /// Writes the archive at `path` (empty: the dialog was cancelled) and says how it went.
    void FinishExport(const PlaylistRef& playlist, const std::string& path);
    void DeletePlaylist(const std::string& name);
    void RenamePlaylist(const std::string& oldName, const std::string& newName);

    // ---- Drag and drop (juce::DragAndDropTarget) ------------------------------------------------
    /// Where a playlist dragged in the menu lands: the item after which it
    /// goes, -1 before the first, kNoDrop nowhere (`position` in own coordinates).
    int GetDropIndex(juce::Point<int> position) const;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool IsDragHovering() const { return mDragHovering; }
    int GetDragHoverIndex() const { return mDragHoverIndex; }

private:
    void timerCallback() override;
    void AskForName(const std::string& title, const std::string& text,
                    std::function<void(const std::string&)> confirm);
    void EndDragHover();
    void DropPresets(const SourceDetails& details);
    /// The export's "please wait" message, or the error that replaced it.
    void ShowExportMessage(const PlaylistRef& playlist);

    PlaylistController* mController;
    IconAttributes mItemIconAttributes;
    bool mHasIconAttributes = false;
    int mDragHoverIndex = 0;
    bool mDragHovering = false;
    int mHoverOpenedIndex = 0;
    bool mHoverOpened = false;
    IPresetManager* mPresetManager;
    int mHighlightedIndex = -1;
    IPresetDragSource* mPresetDragSource = nullptr;
    std::unique_ptr<juce::FileChooser> mExportChooser;
    boost::signals2::signal<void()> mOpenPlaylistsViewSignal;
    boost::signals2::signal<void()> mOpenAllSoundsViewSignal;
};

} // namespace Quenmar::JuceQuenmarLib
