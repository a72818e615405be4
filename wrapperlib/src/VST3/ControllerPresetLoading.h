#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"

#include "Preset/Loader/AsyncPresetLoader.h"
#include "Preset/Loader/IPresetLoadTarget.h"

#include <atomic>
#include <memory>

namespace Quenmar::WrapperLib
{

/// The instance's preset loader: requests from the preset manager
/// (LoadPresetAsync) go to the asynchronous loader, which reads queued files
/// on its own thread and writes their values into the loading bank of slots
/// (step 1), which neither the editor nor the host nor the engine reads. On
/// the message thread (step 2) the preset manager's load exchanges the banks,
/// groups the change into one undo step and makes the preset current. A
/// synchronous request writes its values into the live bank in step 2.
///
/// Threads: Start and Stop on the message thread (initialize, terminate);
/// the loader's callbacks as IPresetLoadTarget says.
class ControllerPresetLoading : public JuceQuenmarLib::IPresetLoadTarget,
                                public ILifecyclePresetLoader,
                                public IPresetPreloading
{
public:
    struct Ports
    {
        /// The owning pointer, not the manager: initialize after a terminate makes a new one.
        const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
        /// Where each step's duration is recorded.
        JuceQuenmarLib::Performance::PerformanceManagerImpl& mPerformance;
    };

    explicit ControllerPresetLoading(Ports ports);
    ~ControllerPresetLoading() override;

    /// Creates the loader and routes the preset manager's requests to it.
    void Start() override;
    /// Ends the worker and gives the preset manager back its direct load.
    void Stop() override;
    /// The last result of a queued request (PresetLoadResult); -1 before any.
    int GetLastResult() const { return mLastResult.load(); }
    /// A request is queued, or one is being read or applied.
    bool IsLoading() const { return mLoader != nullptr && !mLoader->IsIdle(); }
    /// Step 1 of a queued load writes into the loading bank: meanwhile the
    /// loader thread's lookups go there (every other thread keeps the live bank).
    void SetPreloading(bool preloading) override { mPreloading.store(preloading); }
    bool IsPreloadingOnThisThread() const
    {
        return mPreloading.load() && JuceQuenmarLib::AsyncPresetLoader::IsOnLoaderThread();
    }

    int InitPresetToLoad(const JuceQuenmarLib::PresetLoadRequest& request,
                         JuceQuenmarLib::PresetData& preset) override;
    bool PreparePreset(JuceQuenmarLib::PresetData& preset,
                       const JuceQuenmarLib::PresetLoadRequest& request) override;
    bool CompletePresetLoad(JuceQuenmarLib::PresetData& preset,
                            const JuceQuenmarLib::PresetLoadRequest& request) override;
    void ReportLoadResult(const JuceQuenmarLib::PresetLoadRequest& request, int code) override;
    void PostToMessageThread(std::function<void()> callback) override;
    bool IsMessageThread() const override;

private:
    /// Step 1's values; false when they were not written.
    bool WriteValues(JuceQuenmarLib::PresetManager& manager, JuceQuenmarLib::PresetData& preset,
                     const JuceQuenmarLib::PresetLoadRequest& request);

    Ports mPorts;
    std::unique_ptr<JuceQuenmarLib::AsyncPresetLoader> mLoader;
    std::atomic<int> mLastResult{-1};
    std::atomic<bool> mPreloading{false};
};

} // namespace Quenmar::WrapperLib
