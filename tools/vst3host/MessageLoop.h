#pragma once

namespace Quenmar::Vst3Host
{

/// Delivers the window system's and JUCE's messages for a while, as a host's
/// loop does. Message thread.
void Pump(int milliseconds);

/// Delivers messages until none is waiting (the plug-in's deferred deletions
/// and updates done), or a second has passed. Message thread.
void PumpUntilIdle();

} // namespace Quenmar::Vst3Host
