#include "wrapperlib/src/VST3/ControllerPresetLoading.h"

#include "PresetBrowser/PresetBrowserController.h"

#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "Preset/PresetLog.h"
#include "Preset/PresetManager.h"
#include "timing/ScopedTimer.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Quenmar::WrapperLib
{

namespace
{
/// The instrument versions a preset must have been saved by to be loadable.
constexpr int kVersionCheckKind = 5;

/// The name under which a step of a preset load is timed (log and performance data).
std::string StepTimerName(const JuceQuenmarLib::PresetData& preset, const char* step)
{
    return "Load '" + preset.mId.mName + "' " + step;
}
} // namespace

ControllerPresetLoading::ControllerPresetLoading(Ports ports) : mPorts(ports) {}

ControllerPresetLoading::~ControllerPresetLoading()
{
    Stop();
}

void ControllerPresetLoading::Start()
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr)
        return;
    if (mLoader == nullptr)
        mLoader = std::make_unique<JuceQuenmarLib::AsyncPresetLoader>(*this);
    manager->SetLoadRequestHandler([this](const JuceQuenmarLib::PresetLoadRequest& request)
                                   { return mLoader != nullptr && mLoader->RequestLoad(request); });
}

void ControllerPresetLoading::Stop()
{
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get())
        manager->SetLoadRequestHandler({});
    if (mLoader != nullptr)
    {
        mLoader->Stop();
        mLoader.reset();
    }
}

int ControllerPresetLoading::InitPresetToLoad(const JuceQuenmarLib::PresetLoadRequest& request,
                                              JuceQuenmarLib::PresetData& preset)
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr || manager->IsStopping())
        return JuceQuenmarLib::ePresetLoadFailed;
    return manager->GetLoader().InitPresetToLoad(request, preset);
}

bool ControllerPresetLoading::PreparePreset(JuceQuenmarLib::PresetData& preset,
                                            const JuceQuenmarLib::PresetLoadRequest& request)
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr || manager->IsStopping())
        return false;
    // A load that fails here is over: the manager converts again at once.
    if (WriteValues(*manager, preset, request))
        return true;
    manager->GetLoader().ClearLoadInProgress();
    return false;
}

bool ControllerPresetLoading::WriteValues(JuceQuenmarLib::PresetManager& manager,
                                          JuceQuenmarLib::PresetData& preset,
                                          const JuceQuenmarLib::PresetLoadRequest& request)
{
    if (!manager.IsPresetVersionSupported(preset, kVersionCheckKind))
    {
        JuceQuenmarLib::PresetLog::Log(
            "preset", LogLevel::Error,
            "The preset was saved by a newer version of the instrument: ", request.mPath);
        return false;
    }
    const std::string timerName = StepTimerName(preset, request.mAsync != 0 ? "Step 1 Async" : "Step 1 Sync");
    const JuceQuenmarLib::Performance::ScopedTimer timer(timerName.c_str(), &mPorts.mPerformance,
                                                         static_cast<int>(LogLevel::Notice));
    try
    {
        // A queued load fills the loading bank while the current sound plays on.
        return manager.PreparePresetData(preset, request, request.mAsync != 0);
    }
    catch (const std::exception& error)
    {
        JuceQuenmarLib::PresetLog::Log("preset", LogLevel::Error, "Preset load failed: ", request.mPath, ": ",
                                       error.what());
        return false;
    }
}

bool ControllerPresetLoading::CompletePresetLoad(JuceQuenmarLib::PresetData& preset,
                                                 const JuceQuenmarLib::PresetLoadRequest& request)
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr || manager->IsStopping())
        return false;
    const std::string timerName = StepTimerName(preset, "Step 2");
    const JuceQuenmarLib::Performance::ScopedTimer timer(timerName.c_str(), &mPorts.mPerformance,
                                                         static_cast<int>(LogLevel::Notice));
    try
    {
        const bool applied = manager->GetLoader().FinishLoad(request, preset);
        // A synchronous load told the browser itself; after a queued one the
        // browser adopts what was loaded as its current row.
        JuceQuenmarLib::PresetBrowserController* browser = manager->GetPresetBrowserController();
        if (applied && request.mAsync != 0 && browser != nullptr)
            browser->NotifyPresetLoaded(static_cast<int>(request.mPart));
        return applied;
    }
    catch (const std::exception& error)
    {
        JuceQuenmarLib::PresetLog::Log("preset", LogLevel::Error, "Preset load failed: ", request.mPath, ": ",
                                       error.what());
        return false;
    }
}

void ControllerPresetLoading::ReportLoadResult(const JuceQuenmarLib::PresetLoadRequest& request, int code)
{
    mLastResult.store(code);
    if (code != JuceQuenmarLib::ePresetLoaded)
        JuceQuenmarLib::PresetLog::Log("preset", LogLevel::Warning, "Preset load ended with code ", code,
                                       ": ", request.mPath);
    // The main preset toolbar, while an editor shows one, tells the musician.
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    JuceQuenmarLib::PresetBrowserController* browser =
        manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser != nullptr && browser->GetToolbarBrowser() != nullptr)
        browser->GetToolbarBrowser()->OnPresetLoadResult(code);
}

void ControllerPresetLoading::PostToMessageThread(std::function<void()> callback)
{
    if (!juce::MessageManager::callAsync(std::move(callback)))
        JuceQuenmarLib::PresetLog::Log("preset", LogLevel::Error,
                                       "No message thread: a preset load step was dropped");
}

bool ControllerPresetLoading::IsMessageThread() const
{
    return !PluginMessageThread::IsOffMessageThread();
}

} // namespace Quenmar::WrapperLib
