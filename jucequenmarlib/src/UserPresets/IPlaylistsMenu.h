#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// How the playlist model updates the playlists menu; told on the message thread.
class IPlaylistsMenu
{
public:
    virtual ~IPlaylistsMenu() = default;
    /// The list was read again; `listChanged` when playlists came or went.
    virtual void UpdatePlaylists(bool listChanged) = 0;
    /// -1: none highlighted.
    virtual void SetHighlightedPlaylist(int index) = 0;
    /// The current playlist was opened.
    virtual void PlaylistOpened() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
