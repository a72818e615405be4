#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::NewSampleExplorerFile
{

/// The folders listed in the explorer file, in the order they were added.
using Entries = std::vector<std::string>;

/// What a change of the file came to.
enum class Result
{
    kChanged,
    kUnchanged,
    kParseFailed,
    kCreateFailed,
    kWriteFailed,
};

/// The entries of the file: the first "folderpath" element inside
/// "rootnode" and every element after it, those without "path" skipped.
/// False when the file cannot be read or parsed (the entries read so far stay).
bool Read(const std::filesystem::path& file, Entries& entries);
/// Appends the folder unless an entry already names it (exact text).
Result Add(const std::filesystem::path& file, const std::string& folder);
/// Removes the first entry that names the folder.
Result Remove(const std::filesystem::path& file, const std::string& folder);
/// Logs a failed change the way every reader of the file does.
void LogFailure(Result result);

} // namespace Quenmar::JuceQuenmarLib::NewSampleExplorerFile
