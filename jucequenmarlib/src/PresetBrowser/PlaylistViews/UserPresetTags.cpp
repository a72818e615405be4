#include "PresetBrowser/PlaylistViews/UserPresetTags.h"

#include "DeclarativeUI/TagCreators.h"
#include "PresetBrowser/PlaylistViews/NewPlaylistButton.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistLivePanel.h"
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using namespace TagCreators;

// Without a preset browser controller (a database that could not be opened)
// the live views are refused, the others are stand-ins.
const ComponentTagRow kComponentRows[] = {
    {"liveplaylistcomponent", "PlaylistLiveComponent", FromRegistry<PlaylistLiveComponent>, 0},
    {"liveplaylistpanel", "PlaylistLivePanel", FromRegistry<PlaylistLivePanel>, 0},
    {"newplaylistbutton", "NewPlaylistButton", FromRegistryOrStandIn<NewPlaylistButton>, 0},
    {"playlistcomponent", "PlaylistComponent", FromRegistryOrStandIn<PlaylistComponent>, 0},
    {"playlistsmenu", "PlaylistsMenu", FromRegistryOrStandIn<PlaylistsMenu>, 0},
};

} // namespace

TagSpans UserPresetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
