#pragma once

namespace Quenmar::AAXShim
{

/// The native render procedure: renders each instance's buffer through its
/// in-process host, or copies input to output when bypassed. An instance
/// that cannot render (no output, no data model, a state restore running,
/// no hosted plug-in) gets silence; a failure of one instance silences that
/// instance only and is logged later on the main thread.
///
/// Render thread: takes no lock, allocates nothing, logs nothing.
void AAXShim_RenderCallback(void* const instancesBegin[], const void* instancesEnd);

} // namespace Quenmar::AAXShim
