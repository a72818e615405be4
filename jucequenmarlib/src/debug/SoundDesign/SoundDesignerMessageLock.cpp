// Work of a task that must hold the JUCE message-manager lock (it reaches the
// running instrument or the browser), given up when the window closes.
#include "debug/SoundDesign/SoundDesignerModeController.h"

#include "Preset/PresetLog.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

bool SoundDesignerModeController::RunWithMessageLock(const std::function<void()>& work)
{
    if (mMessageLock.Run(work))
    {
        return true;
    }
    PresetLog::Log("preset", LogLevel::Error, "The sound designer's work was given up: the window closed");
    return false;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
