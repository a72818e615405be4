#pragma once

#include <optional>

namespace Quenmar::JuceQuenmarLib
{
class PlaylistController;
class PresetBrowserController;

namespace DeclarativeUI
{
class SShared;
}

/// The playlist controller the playlist views are built on: the preset
/// browser's (which may have none), found through the build's preset manager;
/// nothing when the build has no preset browser (a view then stands in).
std::optional<PlaylistController*> FindPlaylistController(DeclarativeUI::SShared& shared);
/// The build's preset browser controller; null when it has none.
PresetBrowserController* FindPresetBrowserController(const DeclarativeUI::SShared& shared);

} // namespace Quenmar::JuceQuenmarLib
