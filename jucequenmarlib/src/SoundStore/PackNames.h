#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Whether a pack name that the installer service gives may be shown and
/// stored: not empty, no path separator, no "..", no control character.
/// Names never become file names (PackFolderName does), but a name that
/// would be unsafe as one is refused all the same, so that no later use can
/// turn it into a path.
bool IsSafePackName(const std::string& name);

/// The name of everything the store creates on disk for a pack (its download
/// folder, its description file): the product id in decimal. Empty for an id
/// that is not positive.
std::string PackFolderName(std::int32_t productId);

/// The pack description file's name: the folder name and ".json".
std::string PackDescriptionFileName(std::int32_t productId);

} // namespace Quenmar::JuceQuenmarLib
