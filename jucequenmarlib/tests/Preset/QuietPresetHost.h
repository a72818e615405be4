#pragma once

// An instrument side for the preset manager that does nothing around loads:
// a base for the tests' hosts that record or answer one thing.

#include "Preset/PresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class QuietPresetHost : public PresetManager::IHost
{
public:
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override {}
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
};

} // namespace Quenmar::JuceQuenmarLib::Testing
