#include "UserPresets/Views/UserPresetTags.h"

#include "DeclarativeUI/TagCreators.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

const ComponentTagRow kComponentRows[] = {
    {"liveplaylistcomponent", "PlaylistLiveComponent", nullptr, 0},
    {"liveplaylistpanel", "PlaylistLivePanel", nullptr, 0},
    {"newplaylistbutton", "NewPlaylistButton", nullptr, 0},
    {"playlistcomponent", "PlaylistComponent", nullptr, 0},
    {"playlistsmenu", "PlaylistsMenu", nullptr, 0},
};

} // namespace

TagSpans UserPresetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
