#include "wrapperlib/src/Midi/Controllers/Tsk3PlaylistView.h"

#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/IPlaylistController.h"

namespace Quenmar::WrapperLib
{

Tsk3PlaylistView::Tsk3PlaylistView(std::string name, OutputHWManager& manager)
    : Tsk3ListView(std::move(name), manager, "Playlists")
{
    JuceQuenmarLib::PresetBrowserController* browser = mManager.GetBrowserController();
    JuceQuenmarLib::IPlaylistController* playlists =
        browser != nullptr ? browser->GetPlaylistController() : nullptr;
    if (playlists == nullptr)
        return;
    for (const std::string& playlist : playlists->GetPlaylistNames())
        mList.AddItem({playlist, {}, std::nullopt});
}

bool Tsk3PlaylistView::SelectElement(size_t index)
{
    mManager.SetActivePlaylist(static_cast<int32_t>(index));
    return true;
}

} // namespace Quenmar::WrapperLib
