#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"

#include <juce_events/juce_events.h>

#include "Preset/PresetData.h"

namespace Quenmar::WrapperLib
{

bool PresetManagerMessageThread::IsMessageThread() const
{
    // Views may be touched only on JUCE's own message thread: a host thread
    // that holds the access lock keeps the message thread out, but JUCE's
    // components still refuse it, so its notices are posted too.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}

void PresetManagerMessageThread::Post(std::function<void()> callback)
{
    juce::MessageManager::callAsync(std::move(callback));
}

PresetManagerMessageThread& PresetManagerMessageThread::Instance()
{
    static PresetManagerMessageThread instance;
    return instance;
}

std::unique_ptr<JuceQuenmarLib::PresetManager> MakePluginPresetManager()
{
    auto manager = std::make_unique<JuceQuenmarLib::PresetManager>();
    manager->SetPresetsFolder(JuceQuenmarLib::GetPresetsFolder());
    manager->SetMessageThread(&PresetManagerMessageThread::Instance());
    return manager;
}

} // namespace Quenmar::WrapperLib
