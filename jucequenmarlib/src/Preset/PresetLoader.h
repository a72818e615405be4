#pragma once

#include "Preset/PresetData.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the preset loader is asked to load next, and the instruments it must
/// refuse (a host restoring a project may hand over presets of instruments
/// that this build does not offer). The pending flag is cleared with an
/// atomic exchange; the loader's thread reads it.
struct PresetLoader
{
    struct Request
    {
        std::string mPath;
        std::int32_t mSlot = 0;
        std::int32_t mOptions = 0;
        /// Read by the loader's worker (the engine may switch in the background).
        bool mAsync = false;
    };

    /// True when the preset's instrument or one of its parts' is forbidden.
    bool IncludesForbiddenInstrument(const PresetData& preset) const;

    std::set<std::int32_t> mForbiddenInstruments;
    Request mPendingRequest;
    std::atomic<std::int32_t> mPending{0};
};

} // namespace Quenmar::JuceQuenmarLib
