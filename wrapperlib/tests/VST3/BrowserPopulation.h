#pragma once

// Instances fill the preset database on a worker from initialize on. Tests
// that replace the process's log singleton wait for that worker first: its
// last log line would otherwise race with the replacement.

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Quenmar::WrapperLib::Testing
{

inline void WaitForBrowserPopulation(const BaseController& controller)
{
    JuceQuenmarLib::PresetManager* manager = controller.GetPresetManager();
    JuceQuenmarLib::PresetBrowserController* browser =
        manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser != nullptr)
        browser->WaitForPopulation();
}

} // namespace Quenmar::WrapperLib::Testing
