#pragma once

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The user's playlists as the preset browser and the plug-in state reach
/// them: the current playlist and entry, and selecting them. Message thread.
class IPlaylistController
{
public:
    virtual ~IPlaylistController() = default;

    virtual std::string GetCurrentPlaylistName() const = 0;
    /// Empty when no entry is current.
    virtual std::string GetCurrentEntryId() const = 0;
    /// Whether the preset database knows a playlist of that name for the instrument.
    virtual bool HasPlaylistNamed(const std::string& name) const = 0;
    /// Makes the playlist current and loads it (nothing when it is current already).
    virtual void SetCurrentPlaylist(const std::string& name) = 0;
    /// Selects the current playlist's entry with that identifier; false when none has it.
    virtual bool SelectEntryById(const std::string& entryId) = 0;
    virtual void SelectEntry(int playlistIndex, int entryIndex, bool notify) = 0;
};

} // namespace Quenmar::JuceQuenmarLib
