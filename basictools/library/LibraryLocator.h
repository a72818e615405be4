#pragma once

#include <string>

namespace Quenmar
{

/// The file-name ending of run-time libraries on this system.
extern const char* const kLibraryExtension;

/// The file name of a run-time library of the maker from its base name ("sqlite" -> "sqlite.so").
std::string GetLibraryFileName(const std::string& baseName);

} // namespace Quenmar
