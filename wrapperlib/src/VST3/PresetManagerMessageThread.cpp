#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"

#include <juce_events/juce_events.h>

#include "Preset/PresetData.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Quenmar::WrapperLib
{

bool PresetManagerMessageThread::IsMessageThread() const
{
    return !PluginMessageThread::IsOffMessageThread();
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
