#pragma once

// Instances open and fill the preset database on a worker once the editor or
// processing starts. Tests that use the browser right after initialize start
// it as those would and wait for the worker; tests that replace the process's
// log singleton wait for it first too: its last log line would otherwise race
// with the replacement.

#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/VST3/BaseController.h"

namespace Quenmar::WrapperLib::Testing
{

inline void WaitForBrowserPopulation(BaseController& controller)
{
    controller.StartPresetBrowser();
    JuceQuenmarLib::PresetManager* manager = controller.GetPresetManager();
    JuceQuenmarLib::PresetBrowserController* browser =
        manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser != nullptr)
        browser->WaitForPopulation();
}

} // namespace Quenmar::WrapperLib::Testing
