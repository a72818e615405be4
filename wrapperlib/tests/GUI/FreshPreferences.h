#pragma once

#include <string>

namespace Quenmar::WrapperLib::Testing
{

/// The instrument's preference file in this process's per-user state folder
/// (where an editor keeps the zoom the user picks); empty without that folder.
std::string PreferenceFilePath();

} // namespace Quenmar::WrapperLib::Testing
