#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"

#include <exception>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

void RunGuardedHandler(SoundDesignerModeController& controller, const std::string& action,
                       const std::function<void()>& handler)
{
    std::string failure;
    try
    {
        handler();
        return;
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    catch (...)
    {
        failure = "unknown error";
    }
    PresetLog::Log("gui", LogLevel::Error, "[", action, "] ", failure);
    controller.SetStatus(SoundDesignerModeController::eStatusError, action + " failed: " + failure);
    controller.ShowInfoBar();
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
