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

/// "newplaylistbutton": without a preset browser controller (a database that
/// could not be opened) a stand-in, so that the rest of the GUI still builds.
std::unique_ptr<SmartComponent> NewPlaylistButtonKind(const ComponentCreation& creation)
{
    if (std::unique_ptr<SmartComponent> button =
            NewPlaylistButton::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry()))
        return button;
    return StandIn(creation);
}

/// "playlistcomponent": likewise a stand-in without a browser controller.
std::unique_ptr<SmartComponent> PlaylistComponentKind(const ComponentCreation& creation)
{
    if (std::unique_ptr<SmartComponent> panel =
            PlaylistComponent::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry()))
        return panel;
    return StandIn(creation);
}

/// "playlistsmenu": likewise a stand-in without a browser controller.
std::unique_ptr<SmartComponent> PlaylistsMenuKind(const ComponentCreation& creation)
{
    if (std::unique_ptr<SmartComponent> menu =
            PlaylistsMenu::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry()))
        return menu;
    return StandIn(creation);
}

std::unique_ptr<SmartComponent> LivePlaylistComponentKind(const ComponentCreation& creation)
{
    return PlaylistLiveComponent::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

/// "liveplaylistpanel": refused without a preset browser controller.
std::unique_ptr<SmartComponent> LivePlaylistPanelKind(const ComponentCreation& creation)
{
    return PlaylistLivePanel::Create(creation.mElement, creation.mName, creation.mContext.GetRegistry());
}

const ComponentTagRow kComponentRows[] = {
    {"liveplaylistcomponent", "PlaylistLiveComponent", LivePlaylistComponentKind, 0},
    {"liveplaylistpanel", "PlaylistLivePanel", LivePlaylistPanelKind, 0},
    {"newplaylistbutton", "NewPlaylistButton", NewPlaylistButtonKind, 0},
    {"playlistcomponent", "PlaylistComponent", PlaylistComponentKind, 0},
    {"playlistsmenu", "PlaylistsMenu", PlaylistsMenuKind, 0},
};

} // namespace

TagSpans UserPresetTags()
{
    return {kComponentRows, {}};
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
