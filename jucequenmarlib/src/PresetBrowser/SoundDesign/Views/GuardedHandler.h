#pragma once

#include <functional>
#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// Runs a button or list handler of the sound-design window: a failure (a
/// file that cannot be read or written, a missing browser controller) goes to
/// the log and the status line instead of out of the host's message loop.
void RunGuardedHandler(SoundDesignerModeController& controller, const std::string& action,
                       const std::function<void()>& handler);

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
