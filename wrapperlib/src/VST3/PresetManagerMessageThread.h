#pragma once

#include <memory>

#include "Preset/PresetManager.h"

namespace Quenmar::WrapperLib
{

/// The preset manager's view of the plug-in's message thread: notices raised
/// on any other thread (a host thread, a loader, an import worker) are posted
/// and reach the listeners there later.
class PresetManagerMessageThread final : public JuceQuenmarLib::IPresetManager::IMessageThread
{
public:
    bool IsMessageThread() const override;
    void Post(std::function<void()> callback) override;

    /// One for the whole library: it keeps no state.
    static PresetManagerMessageThread& Instance();
};

/// The instance's preset manager: the user's presets folder, notifications on the message thread.
std::unique_ptr<JuceQuenmarLib::PresetManager> MakePluginPresetManager();

} // namespace Quenmar::WrapperLib
