#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "MultiColumnBrowser/MCBFileTree.h"
#include "constants/TextConstants.h"

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The file browser decides where a file goes; whoever listens to its
/// "SaveFile" signal writes it. Message thread only.
namespace MCBFileSaving
{

/// Writes the file at the path; true when it was written.
using Writer = std::function<bool(const std::string& path)>;

/// What the Save As prompt accepts: at most 32 of these characters.
constexpr std::size_t kMaxNameLength = 32;
constexpr const char* kAllowedNameCharacters = ::Quenmar::kAllowedNameCharacters;

/// The file that Save As makes of a typed name: the save folder, the name and
/// the first accepted extension (none when no extension is configured), with
/// "/" separators. None for an empty or invalid name or without a save folder.
std::optional<std::string> SaveAsTarget(const std::filesystem::path& saveFolder, const std::string& typed,
                                        const std::vector<std::string>& extensions);

/// Whether saving to the path replaces a file, so that the user must confirm first.
bool NeedsConfirmation(const std::string& path);

/// Hands the path to the writer and reports its answer: without a writer,
/// or when it fails, nothing was saved (logged).
bool Write(const std::string& path, const Writer& writer);

/// Removes what the browser of that configuration lists at the path: a file
/// alone, or in a folder the files with an accepted extension (in the folders
/// its reading enters) and the folders that this empties.
/// Anything else stays on disk. True when the path is gone or every listed
/// file in it was removed (what stays is no longer the browser's); false
/// (logged) otherwise, and always for a folder with content when no
/// extension is configured.
bool RemoveListed(const std::filesystem::path& path, const MCBFileTreeConfig& config);

} // namespace MCBFileSaving

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
