#pragma once

#include "Preset/Loader/PresetLoadRequest.h"

#include <functional>

namespace Quenmar::JuceQuenmarLib
{

/// The instrument side of a preset load, as the asynchronous loader drives
/// it. The plug-in's preset manager implements it over the controller.
///
/// A load has two steps. Step 1 (PreparePreset) runs on the thread that
/// applies: the loader's worker for queued requests (values go into the
/// preload slot set), the caller for synchronous ones. Step 2
/// (CompletePresetLoad) runs on the message thread only: the sound switches,
/// the preset becomes current, listeners hear of it. Everything that changes
/// the current preset therefore happens on the message thread.
class IPresetLoadTarget
{
public:
    virtual ~IPresetLoadTarget() = default;

    /// What InitPresetToLoad answers on the loader's worker for a request that
    /// needs the current preset, which only the message thread may read (a part
    /// to empty): the loader runs that request there, whole, as a synchronous load.
    static constexpr int kLoadOnMessageThread = 4;

    /// Reads and checks the file into `preset` (PresetLoader::InitPresetToLoad
    /// of the manager's loader): 0 ready, 1 missing, 2 unreadable or refused,
    /// or kLoadOnMessageThread. On the thread of the request.
    virtual int InitPresetToLoad(const PresetLoadRequest& request, PresetData& preset) = 0;
    /// Step 1. `preset` has been read and converted. True when its values
    /// were written. Must not wait for the message thread.
    virtual bool PreparePreset(PresetData& preset, const PresetLoadRequest& request) = 0;
    /// Step 2, on the message thread, with the loader's own copy of the
    /// preset. True when it became current; a refusal is reported as a failure.
    virtual bool CompletePresetLoad(PresetData& preset, const PresetLoadRequest& request) = 0;
    /// The result of a queued request, on the message thread (the preset toolbar shows it).
    virtual void ReportLoadResult(const PresetLoadRequest& request, int code) = 0;

    /// Runs the callback later on the message thread (never at once).
    virtual void PostToMessageThread(std::function<void()> callback) = 0;
    virtual bool IsMessageThread() const = 0;
};

} // namespace Quenmar::JuceQuenmarLib
