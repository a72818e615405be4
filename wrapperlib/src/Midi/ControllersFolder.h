#pragma once

// Where the controller files live under each resource folder: the controller
// definitions, the MIDI configurations made for them and the keyboards'
// screen descriptions. One place names the folder so the readers cannot drift
// apart.

#include <filesystem>

namespace Quenmar::WrapperLib
{

/// The relative folder "controllers", in the file system's own path form.
std::filesystem::path GetControllersFolderPath();

} // namespace Quenmar::WrapperLib
