#pragma once

namespace Quenmar::JuceQuenmarLib
{

/// Something that follows the preset manager's current preset (the parameter
/// actions that reset or rebuild values after a preset load). The preset
/// manager calls it on the message thread: synchronously when the change
/// happens there, otherwise posted. Intended to become IPresetManager::IListener.
class IPresetManagerListener
{
public:
    virtual ~IPresetManagerListener() = default;

    /// The current preset changed; its values have been applied.
    virtual void OnCurrentPresetChanged() = 0;
};

} // namespace Quenmar::JuceQuenmarLib
