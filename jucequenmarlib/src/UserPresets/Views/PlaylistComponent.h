#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"
#include "UserPresets/IPlaylistController.h"
#include "UserPresets/PlaylistRecords.h"
#include "widgets/buttons/Button.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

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

/// The panel of the open playlist: one row per entry of the model's flat
/// list (song headers, each followed by its presets), the loaded entry
/// marked, a click on a preset loading it, the arrow keys stepping through
/// the presets, and the labels "<name> Current Playlist Name" and
/// "<name> Current Playlist Info" kept up to date. It listens to the model
/// as an IPlaylistController::IView. Message thread only.
class PlaylistComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IPlaylistController::IView
{
public:
    static constexpr int kDefaultItemHeight = 30;
    static constexpr int kMaxItemHeight = 4096;
    static constexpr const char* kNameLabelSuffix = " Current Playlist Name";
    static constexpr const char* kInfoLabelSuffix = " Current Playlist Info";

    PlaylistComponent(const std::string& name, PlaylistController* controller);
    ~PlaylistComponent() override;

    /// The creator of "playlistcomponent"; null without a preset browser controller.
    static std::unique_ptr<PlaylistComponent> Create(const Node& node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& event) override;

    // ---- IPlaylistController::IView --------------------------------------------------------------
    void PlaylistUpdated() override { RebuildItems(); }
    void CurrentEntryChanged(int index) override;
    void ShowEntry(int index) override { (void)index; }
    void SelectedEntryChanged(int index) override;

    void RebuildItems();
    std::size_t GetRowCount() const { return mItems.size(); }
    Button* GetRow(std::size_t index) const { return mItems.at(index).get(); }
    const std::set<int>& GetSelection() const { return mSelection; }

private:
    void RefreshItemStates();

    PlaylistController* mController;
    std::vector<std::unique_ptr<Button>> mItems;
    std::set<int> mSelection;
    int mLastSelectedIndex = -1;
    int mCurrentIndex = -1;
    int mItemHeight = kDefaultItemHeight;
    DeclarativeUI::SmartComponent* mNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mInfoLabel = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
