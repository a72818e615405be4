#pragma once

#include "Preset/PresetData.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the preset loader is asked to load next, and the instruments it must
/// refuse (a host restoring a project may hand over presets of instruments
/// that this build does not offer). The pending flag is cleared with an
/// atomic exchange; the loader's thread reads it. The request is rewritten
/// on the message thread while other threads read it: it is copied in and
/// out under its own lock, never handed out by reference.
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

    /// Any thread.
    void SetPendingRequest(Request request);
    /// Any thread: a copy taken under the lock.
    Request GetPendingRequest() const;

    std::set<std::int32_t> mForbiddenInstruments;
    std::atomic<std::int32_t> mPending{0};

private:
    mutable std::mutex mRequestMutex;
    Request mPendingRequest;
};

} // namespace Quenmar::JuceQuenmarLib
