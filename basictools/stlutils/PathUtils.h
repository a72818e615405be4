#pragma once

#include "KnownFolders.h"

#include <string>
#include <string_view>

namespace Quenmar
{

// Path pieces. Both '/' and '\' separate folders (paths written on other
// systems keep working); results use '/'.

/// The folder that holds the path: trailing separators removed, '\' turned
/// into '/', the text before the last '/'. Empty when there is no separator.
/// A folder path with a trailing separator gives its own parent.
std::string GetFolderFromPath(std::string_view path);

/// The text after the last separator (the whole path when there is none).
std::string GetFileNameFromPath(std::string_view path);

/// The path cut before its last '.', when that dot lies in the last path
/// element; the whole path otherwise.
std::string RemoveExtension(std::string_view path);

/// The text from the last '.' (inclusive) when that dot lies in the last path
/// element; the whole path otherwise (a name without extension yields itself).
std::string GetExtension(std::string_view path);

/// The part of a C text after the last of the separator characters (the whole
/// text when none is present). The log macros use it with "/\\".
const char* StripDirectoryFromPath(const char* path, const char* separators = "/\\");

/// True when the path names an existing regular file (or a link to one); an
/// error while asking counts as no.
bool IsExistingFile(const std::string& path);

/// The path of one of the user's or the machine's known folders, without a
/// trailing separator. False when the system cannot tell it.
bool GetKnownFolderPath(Platform::KnownFolder folder, std::string& path);

/// The full path of the shared library (or program) that contains this code.
std::string GetDyLibFullPath();

/// The full path of the host program's executable; on failure prints
/// "GetHostFullPath failed" to standard error and returns the empty text.
std::string GetHostFullPath();

/// Upper-cases the drive letter of a path such as c:/x or c:\x (in place).
void UpperCaseDriveLetter(std::string& path);

} // namespace Quenmar
