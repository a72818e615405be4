#pragma once

#include "Preset/Loader/IPresetLoadTarget.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetData.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

class IPresetParamWrapper;
class PresetManager;

/// Turns a request to load one preset file, whole or into one part of a host
/// preset, into a loaded preset in two stages: InitPresetToLoad reads the
/// file, refuses what may not or cannot be loaded and adapts the preset to
/// this product; FinishLoad hands it to the preset manager, which applies it.
///
/// Threads: both stages run on the thread of the request (the caller's for a
/// synchronous load, the asynchronous loader's worker for a queued one). A
/// part to empty starts from the current preset, which the worker may not
/// read: there stage 1 leaves that request to the message thread. The
/// current request is replaced between clearing and setting the load mark;
/// other threads read a copy taken under its lock, never half of two.
class PresetLoader
{
public:
    /// Results of InitPresetToLoad.
    enum InitResult : int
    {
        eInitReady = 0,       ///< the preset is ready, or the part is to be emptied
        eInitFileMissing = 1, ///< nothing at the path of a whole preset
        eInitRefused = 2,     ///< unreadable, or refused
        /// On the asynchronous loader's worker: a part to empty, loaded whole on the message thread.
        eInitOnMessageThread = IPresetLoadTarget::kLoadOnMessageThread,
    };
    /// Results of ApplyLoadedPreset.
    enum ApplyResult : int
    {
        eApplied = 0,
        eApplyFailed = 1,
        eApplySkipped = 2,
    };

    /// The manager owns the loader and outlives it.
    explicit PresetLoader(PresetManager& manager);
    virtual ~PresetLoader() = default;
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    /// Loads at once on this thread: stage 1, then stage 2 with the current
    /// request when the preset is ready.
    virtual bool Load(const PresetLoadRequest& request);
    /// The apply step the manager runs for stage 2.
    virtual int ApplyLoadedPreset(PresetData& preset, const PresetLoadRequest& request);
    /// Stops background work: this loader has none.
    virtual void Stop() {}
    /// Whether background work is loading: this loader has none.
    virtual bool IsLoading() const { return false; }

    /// Stage 1: the preset to load into `preset` (InitResult). A part whose
    /// file is missing is emptied: `preset` is then the current preset
    /// without that part (on the loader's worker, eInitOnMessageThread and
    /// `preset` untouched). The undo step of the load is the manager's apply:
    /// a refused load leaves no step behind.
    int InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset);
    /// Stage 2: the manager applies the prepared preset. False when it has no
    /// name or bank, when a whole preset has no path, or when it was not applied.
    bool FinishLoad(const PresetLoadRequest& request, PresetData& preset);
    /// Writes a prepared preset into the parameters through the wrapper (the
    /// live bank for load mode 0, the loading bank for 1), timed in the log.
    /// `scopeFlag` selects the scope of a state restore. False when the
    /// preset has no name or bank, or the wrapper refused.
    static bool LoadPreset(PresetData& preset, unsigned part, IPresetParamWrapper& wrapper, bool scopeFlag,
                           int loadMode);
    /// The same for a record that names no preset file (a host state, a
    /// preset made in memory): it has no name or bank to check.
    static bool LoadRecord(PresetData& record, unsigned part, IPresetParamWrapper& wrapper, bool scopeFlag,
                           int loadMode);

    /// True when the preset's instrument or one of its parts' may not be
    /// loaded. Nothing in this product forbids an instrument: the set stays
    /// empty, so this is false for every preset.
    bool IncludesForbiddenInstrument(const PresetData& preset) const;

    /// Any thread: a copy of the request being prepared.
    PresetLoadRequest GetCurrentRequest() const;
    /// A request has been taken and not yet applied, refused or given up.
    bool IsLoadInProgress() const { return mLoadInProgress.load(); }
    /// A state restore ends whatever load was being prepared.
    void ClearLoadInProgress() { mLoadInProgress.exchange(false); }
    /// The last whole preset handed to the manager.
    std::string GetLastLoadedPath() const;

private:
    static void SelectScope(IPresetParamWrapper& wrapper, bool scopeFlag);
    static bool WriteValues(PresetData& preset, unsigned part, IPresetParamWrapper& wrapper, int loadMode);
    void TakeRequest(const PresetLoadRequest& request);
    /// Stage 1 after the request was taken; each refusal ends the load.
    int PreparePreset(const PresetLoadRequest& request, PresetData& preset);
    /// A missing part: the current preset without that part (not on the loader's worker).
    int EmptyPart(unsigned part, PresetData& preset);
    /// The whole preset is ready: adapted to this product and recorded as opened.
    int ReadyWholePreset(const PresetLoadRequest& request, PresetData& preset);

    PresetManager& mManager;
    mutable std::mutex mRequestMutex; ///< the current request and the last loaded path
    PresetLoadRequest mCurrentRequest;
    std::string mLastLoadedPath;
    std::atomic<bool> mLoadInProgress{false};
    /// Never written after construction: read by any thread without a lock.
    const std::set<std::int32_t> mForbiddenInstruments;
};

} // namespace Quenmar::JuceQuenmarLib
