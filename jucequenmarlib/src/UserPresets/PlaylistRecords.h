#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// One playlist of the instrument as the model lists it.
struct PlaylistRef
{
    std::string mName;
    /// Its place among the instrument's playlists; -1 for none.
    std::int32_t mIdx = -1;
};

/// One preset of a song, as the database mirror holds it.
struct PlaylistPresetEntry
{
    /// Place in its song, from 0.
    std::int32_t mIdx = -1;
    std::int32_t mSongIdx = -1;
    std::string mSongName;
    std::string mName;
    /// The copy's file, as the database stores it (a full path).
    std::string mFilePath;
    std::string mUuid;
    std::string mType;
    std::string mSubtype;
    std::int32_t mInstrumentKey = 0;
    std::int32_t mInstrumentKeyPart1 = 0;
    std::int32_t mInstrumentKeyPart2 = 0;
    std::string mInstrumentVersion;
    std::string mInstrumentVersionPart1;
    std::string mInstrumentVersionPart2;
    bool mAvailable = true;
    /// An empty slot of a fixed-slot layout, not a preset.
    bool mPlaceholder = false;
};

/// One song of a playlist with its presets in their order.
struct PlaylistSongEntry
{
    std::int32_t mIdx = -1;
    /// The song's row key; -1 for none.
    std::int32_t mKey = -1;
    std::string mName;
    std::vector<PlaylistPresetEntry> mPresets;
};

} // namespace Quenmar::JuceQuenmarLib
