#pragma once

#include <filesystem>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// How a file name meets the entries of a folder, decided the way the disk
/// decides it: a case-sensitive disk (Linux) holds "Pad" and "pad" side by
/// side, a case-insensitive one takes either name for the other file.
enum class NameOnDisk
{
    eFree,     ///< no entry answers to the name
    eSameName, ///< an entry of exactly this name
    eCaseOnly, ///< the disk finds an entry whose name differs only in letter case
};

/// Any thread; a folder that cannot be read counts as holding nothing.
NameOnDisk CheckNameOnDisk(const std::filesystem::path& folder, const std::string& fileName);

/// What the user reads when a save or an edit would land on the file of
/// another preset (a name that differs only in letter case, say).
inline constexpr const char* kCaseOverwriteTitle = "Overwriting (Case-Sensitive)";
inline constexpr const char* kCaseOverwriteMessage =
    "You are trying to update to an existing preset.\nOperation not permitted.";

} // namespace Quenmar::JuceQuenmarLib
