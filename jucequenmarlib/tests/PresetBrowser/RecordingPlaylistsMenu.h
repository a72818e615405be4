#pragma once

// A playlists menu that records what it was asked, in order.

#include <string>
#include <vector>

#include "UserPresets/IPlaylistsMenu.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class RecordingMenu : public IPlaylistsMenu
{
public:
    void UpdatePlaylists(bool listChanged) override { mEvents.push_back(listChanged ? "list" : "update"); }
    void SetHighlightedPlaylist(int index) override
    {
        mEvents.push_back("highlight " + std::to_string(index));
    }
    void PlaylistOpened() override { mEvents.push_back("opened"); }
    std::vector<std::string> mEvents;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
