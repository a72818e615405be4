#pragma once

#include "wrapperlib/src/VST3/ControllerTypes.h"

#include "Preset/Loader/AsyncPresetLoader.h"
#include "Preset/Loader/IPresetLoadTarget.h"

#include <atomic>
#include <memory>

namespace Quenmar::WrapperLib
{

/// The instance's preset loader: requests from the preset manager
/// (LoadPresetAsync) go to the asynchronous loader, which reads queued files
/// on its own thread. The values are applied on the message thread only
/// (step 2), through the preset manager's load, which groups them into one
/// undo step and makes the preset current; the worker never writes a
/// parameter, so nothing it does races with the editor or the host.
///
/// Threads: Start and Stop on the message thread (initialize, terminate);
/// the loader's callbacks as IPresetLoadTarget says.
class ControllerPresetLoading : private ControllerPart, public JuceQuenmarLib::IPresetLoadTarget
{
public:
    explicit ControllerPresetLoading(BaseController& owner);
    ~ControllerPresetLoading() override;

    /// Creates the loader and routes the preset manager's requests to it.
    void Start();
    /// Ends the worker and gives the preset manager back its direct load.
    void Stop();
    /// The last result of a queued request (PresetLoadResult); -1 before any.
    int GetLastResult() const { return mLastResult.load(); }
    /// A request is queued, or one is being read or applied.
    bool IsLoading() const { return mLoader != nullptr && !mLoader->IsIdle(); }

    bool PreparePreset(JuceQuenmarLib::PresetData& preset,
                       const JuceQuenmarLib::PresetLoadRequest& request) override;
    bool CompletePresetLoad(JuceQuenmarLib::PresetData& preset,
                            const JuceQuenmarLib::PresetLoadRequest& request) override;
    void ReportLoadResult(const JuceQuenmarLib::PresetLoadRequest& request, int code) override;
    void PostToMessageThread(std::function<void()> callback) override;
    bool IsMessageThread() const override;

private:
    std::unique_ptr<JuceQuenmarLib::AsyncPresetLoader> mLoader;
    std::atomic<int> mLastResult{-1};
};

} // namespace Quenmar::WrapperLib
