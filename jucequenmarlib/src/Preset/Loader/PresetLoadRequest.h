#pragma once

#include "Preset/PresetData.h"

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A request to load a preset file into the whole instrument or one part of
/// a host preset. A plain value; every thread works on its own copy.
struct PresetLoadRequest
{
    std::string mPath;                  ///< the preset file (UTF-8)
    unsigned mPart = 0;                 ///< 0 = the whole preset, 1 or 2 = that part of a host preset
    std::int32_t mHostInstrumentId = 0; ///< the instrument of the product that loads
    /// Checked against its place in the file system; conversions are applied after reading anyway.
    std::int32_t mReadFlags = PresetData::eReadCheckFileSystem;
    bool mNotifyListeners = false; ///< a synchronous load tells the manager's listeners at once
    /// 0 = synchronous; 1 = on the loader's worker, whose values go into the loading bank.
    std::int32_t mAsync = 0;
    std::int32_t mPlaylistMarker = 0; ///< 0 = not an entry of a playlist
};

/// Results of a load as the preset toolbar shows them.
enum PresetLoadResult : int
{
    ePresetLoaded = 0,
    ePresetFileMissing = 1, ///< "The preset can't be found."
    ePresetLoadFailed = 2,  ///< unreadable, refused, or the values could not be applied
    ePresetLoadSkipped = 3, ///< superseded by a newer request or cancelled: nothing to report
};

} // namespace Quenmar::JuceQuenmarLib
