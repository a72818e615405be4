#pragma once

#include "UserPresets/IPlaylistController.h"
#include "UserPresets/IPresetDragSource.h"
#include "UserPresets/PlaylistRecords.h"
#include "PresetBrowser/PlaylistViews/UserPresetsViewBase.h"
#include "widgets/buttons/Button.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class ZoomableComponent;

class PlaylistController;

/// A song header row of the playlist panel.
class SongDetailComponent : public Button
{
public:
    SongDetailComponent(const std::string& name, PlaylistSongEntry song)
        : Button(name, true), mSong(std::move(song))
    {
    }
    const PlaylistSongEntry mSong;
};

/// A preset row of the playlist panel: its number, name and type in columns.
class PresetsDetailComponent : public Button
{
public:
    PresetsDetailComponent(const std::string& name, PlaylistPresetEntry preset, juce::Colour secondary)
        : Button(name, true), mPreset(std::move(preset)), mSecondaryColour(secondary)
    {
    }
    void paint(juce::Graphics& g) override;
    const PlaylistPresetEntry mPreset;
    const juce::Colour mSecondaryColour;
};

/// What rows of a playlist panel carry when they are dragged.
inline constexpr const char* kDragPresetsFromPlaylists = "DRAG_PRESETS_FROM_PLAYLISTS";

/// The panel of the open playlist: one row per entry of the model's flat
/// list (song headers, each followed by its presets), the loaded entry
/// marked, a click on a preset loading it, Shift and Ctrl clicks selecting
/// ranges and single rows of one kind, the arrow keys stepping through the
/// presets, Delete, copy, paste and duplicate, rows dragged inside the panel
/// (reordering) or out of it as presets, presets dropped in from elsewhere,
/// and the labels "<name> Current Playlist Name" and "<name> Current Playlist
/// Info" kept up to date. It listens to the model as an
/// IPlaylistController::IView. Message thread only.
class PlaylistComponent : public UserPresetsViewBase,
                          public IPlaylistController::IView,
                          public IPresetDragSource
{
public:
    /// The required zoomable that scrolls the panel.
    static constexpr const char* kZoomableSuffix = " Zoomable";
    static constexpr const char* kNameLabelSuffix = " Current Playlist Name";
    static constexpr const char* kInfoLabelSuffix = " Current Playlist Info";
    /// How far (pixels) the pointer moves from the press before a drag starts.
    static constexpr int kDragThreshold = 7;
    static constexpr float kDragImageAlpha = 0.7f;
    /// What the selection holds.
    enum SelectionKind : std::int32_t
    {
        kNothing = 0,
        kPresets = 1,
        kSongs = 2,
    };
    /// A drop index meaning no place to drop.
    static constexpr int kNoDrop = -2;
    static constexpr const char* kSongRowHint = "Drag & Drop presets from the presets list";

    PlaylistComponent(const std::string& name, PlaylistController* controller);
    ~PlaylistComponent() override;

    /// The creator of "playlistcomponent"; null (logged) without a preset browser controller.
    static std::unique_ptr<PlaylistComponent> Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    /// Song rows hint at dropping presets on them ("NewTooltipMessage").
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                    const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                   const juce::MouseEvent& event) override;
    void RefreshItemStates() override;
    bool IsItemSelected(int index) const override;
    void OnItemClicked(int index) override;

    // ---- IPlaylistController::IView --------------------------------------------------------------
    void PlaylistUpdated() override { RebuildItems(); }
    void CurrentEntryChanged(int index) override;
    /// Scrolls the row into view (not while a drop is handled).
    void ShowEntry(int index) override;
    void SelectedEntryChanged(int index) override;

    // ---- Drops (juce::DragAndDropTarget) ------------------------------------------------------------
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    /// The entry after which a drop at the pointer lands: -1 before the first, kNoDrop none.
    int GetDropIndexAt(const SourceDetails& details, bool forDrop) const;
    /// GetDropIndexAt, snapped to a song boundary while songs of this panel are dragged.
    int GetDropIndexForDetails(const SourceDetails& details) const;
    void MoveClipboardTo(int index);
    void DropPresetsFrom(const SourceDetails& details, IPresetDragSource& source);

    // ---- Dragged out as presets (IPresetDragSource) ------------------------------------------------
    std::string GetFirstDraggedPresetPath() const override;
    std::vector<DraggedPreset> GetDraggedPresets() const override;
    int GetDraggedPresetCount() const override;

    // ---- Menus and name pop-ups --------------------------------------------------------------------
    enum PlaylistMenuItem : int
    {
        kRenamePlaylist = 1,
        kSavePlaylistAs = 2,
        kExportPlaylist = 3,
        kDeletePlaylist = 4,
    };
    enum RowMenuItem : int
    {
        kCopyRows = 1,
        kRenameRow = 2,
        kPasteRows = 3,
        kDeleteRows = 4,
        kDuplicateRows = 5,
    };
    static constexpr const char* kNewIcon = "\xEE\xAC\xAB";
    static constexpr const char* kRenameIcon = "\xEE\xA7\xBE";

    void ShowPlaylistMenu();
    /// What the playlist menu's choice does (the menu itself runs asynchronously).
    void OnPlaylistMenuResult(int result);
    void ShowSaveAsPopup();
    void ShowNewSongPopup();
    void ShowRenameSongPopup(const std::string& song);
    void ShowRenamePresetPopup(const PlaylistPresetEntry& preset);
    /// The items of the row menu, (id, enabled) in order, for the row at `row`.
    std::vector<std::pair<int, bool>> GetRowMenuItems(int row) const;
    void OnRowMenuResult(int row, int result);
    void OnItemRightClicked(Button* item) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                       const juce::MouseEvent& event) override;
    /// The slot "DeleteSelectedPresets": asks about the entry of the pending preset.
    void DeletePendingPreset();

    // ---- Editing -----------------------------------------------------------------------------------
    /// Asks in the message pop-up before DeleteSelection.
    void ShowDeleteConfirmation();
    bool DeleteSelection(int count);
    void CopySelection();
    void PasteAt(int index);
    void DuplicateSelection();

    void RebuildItems();
    std::size_t GetRowCount() const { return mItems.size(); }
    Button* GetRow(std::size_t index) const { return mItems.at(index).get(); }
    const std::set<int>& GetSelection() const { return mSelectedIndexes; }
    std::int32_t GetSelectionKind() const { return mSelectionKind; }
    int GetLastSelectedIndex() const { return mLastSelectedIndex; }
    int GetDropTargetIndex() const { return mDropTargetIndex; }

private:
    void RegisterSignalsAndSlots();
    /// The name pop-up; a refusal of `confirm` is shown in the "Error" message pop-up.
    void AskForName(const std::string& title, const char* icon, const std::string& text,
                    std::function<bool(const std::string& typed, std::string& error)> confirm);
    /// Where a paste from the row menu of `row` lands (kNoDrop without a clipboard).
    int PastePositionForRow(int row) const;
    std::int32_t KindOfRow(int index) const;
    /// The selection when the last clicked row is in it, else that row alone.
    std::set<int> ActedOnRows() const;
    /// Songs of this panel are what is dragged: drops snap to song boundaries.
    bool MovesOwnSongs(const SourceDetails& details) const;
    /// The row of the song header of the entry's song, -1 when none.
    int HeaderRowOfEntry(int index) const;
    void StartDrag(int row, const juce::MouseEvent& event);
    /// Has the panel's zoomable scroll while a drag nears its edges (position in the panel).
    void AutoScrollZoomable(juce::Point<int> position);

    PlaylistController* mController;
    int mCurrentIndex = -1;
    std::int32_t mSelectionKind = kNothing;
    std::string mDragSourcePlaylist;
    ZoomableComponent* mZoomable = nullptr;
    DeclarativeUI::SmartComponent* mPlaylistNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mPlaylistInfoLabel = nullptr;
    boost::signals2::signal<void()> mItemDropped;
    boost::signals2::signal<void(const std::string&)> mRenamePresetDone;
    boost::signals2::signal<void()> mRenamePlaylist;
    boost::signals2::signal<void()> mDeletePlaylist;
    boost::signals2::signal<void()> mExportPlaylist;
};

} // namespace Quenmar::JuceQuenmarLib
