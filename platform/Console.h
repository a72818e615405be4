#pragma once

namespace Quenmar::Platform
{

/// Makes a console available for log lines. On Linux standard output already
/// is the console (or wherever the host sent it), so there is nothing to
/// attach: the answer is false, meaning "nothing to release later".
bool AttachConsole();

/// Gives back a console obtained with AttachConsole (nothing on Linux).
void ReleaseConsole();

/// Sends a short text to an attached debugger's output, where the system has
/// one (none on Linux).
void DebugOutput(const char* text);

} // namespace Quenmar::Platform
