#pragma once

#include <string>

namespace Quenmar::Platform
{

/// The full path of the loaded file (shared library or program) that contains
/// this code; every library links its own copy of this layer, so each one gets
/// its own path. Empty when the system cannot tell it.
std::string GetOwnModulePath();

/// The full path of the running program (the host); empty on failure.
std::string GetExecutablePath();

} // namespace Quenmar::Platform
