// Work of a task that must hold the JUCE message-manager lock (it reaches the
// running instrument or the browser), given up when the window closes.
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetLog.h"

#include <juce_events/juce_events.h>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

bool SoundDesignerModeController::RunWithMessageLock(const std::function<void()>& work)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        PresetLog::Log("preset", LogLevel::Error, "No message thread to run the sound designer's work on");
        return false;
    }
    // The message thread holds the lock already: the work runs at once there.
    return RunWithMessageManagerLock(work);
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
