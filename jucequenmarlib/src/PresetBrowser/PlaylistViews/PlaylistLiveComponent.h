#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "UserPresets/PlaylistRecords.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveItemAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

class ZoomableComponent;

/// One preset of the shown song on the live panel.
class PresetLiveComponent : public PlaylistLiveButton
{
public:
    PresetLiveComponent(const std::string& name, std::int32_t songIdx, std::int32_t idx)
        : PlaylistLiveButton(name), mSongIdx(songIdx), mIdx(idx)
    {
    }
    const std::int32_t mSongIdx;
    /// The preset's place within its song.
    const std::int32_t mIdx;
};

/// The live panel's list of the shown song's presets ("liveplaylistcomponent"),
/// one button per preset, placeholders left out. It lives inside the
/// component "Playlist Content Viewport". Message thread only.
class PlaylistLiveComponent : public DeclarativeUI::SmartComponent, public PlaylistLiveItemAttributes
{
public:
    static constexpr const char* kContentViewportName = "Playlist Content Viewport";

    explicit PlaylistLiveComponent(const std::string& name) : SmartComponent(name) {}
    ~PlaylistLiveComponent() override;

    static std::unique_ptr<PlaylistLiveComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// Shows the song's presets (song idx -1 and no presets: nothing).
    void SetSong(const std::string& songName, std::int32_t songIdx,
                 const std::vector<PlaylistPresetEntry>& presets);
    void InitAfterAllGUILoaded() override;
    void LayoutChildren() override;

    const std::string& GetSongName() const { return mSongName; }
    const std::vector<std::unique_ptr<PresetLiveComponent>>& GetButtons() const { return mButtons; }
    /// The component it scrolls in (found at InitAfterAllGUILoaded).
    ZoomableComponent* GetZoomable() const { return mZoomable; }

private:
    void ClearButtons();
    /// Height of the buttons, or (none) one pixel of the parent's width, hidden.
    void FitToButtons();

    std::string mSongName;
    std::vector<PlaylistPresetEntry> mPresets;
    std::vector<std::unique_ptr<PresetLiveComponent>> mButtons;
    ZoomableComponent* mZoomable = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
