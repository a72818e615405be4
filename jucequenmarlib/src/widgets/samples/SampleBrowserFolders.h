#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace Quenmar::JuceQuenmarLib::SampleBrowserFolders
{

namespace fs = std::filesystem;

/// A path from UTF-8 text ("/" or the platform's separator).
fs::path FromUtf8(const std::string& text);
/// UTF-8 text with "/" as separator: the form handed to other components.
std::string ToUtf8(const fs::path& path);

/// One plain folder or file name: not empty, not "." or "..", no separator.
bool IsSingleName(const std::string& name);
/// A relative path made of plain names only (empty is allowed).
bool IsPlainRelative(const std::string& text);
/// Whether `path` is `root` or lies below it, compared component by component
/// after resolving links and "..": "/a/Kick" is not under "/a/Kick 2".
bool LiesUnder(const fs::path& path, const fs::path& root);
/// Whether `path`, as written, names a place in `root`: its leading
/// components are the root's, or name the same existing folder. Links below
/// the root are not followed, so a bank linked into the samples folder is
/// one of its banks.
bool NamesPlaceUnder(const fs::path& path, const fs::path& root);

/// The lower-cased extension from the last ".", with the dot.
std::string LowerExtension(const fs::path& path);
/// The pieces of `text` between the separators, the empty ones too:
/// "a;;" gives "a", "" and "", and the empty text one empty piece.
std::vector<std::string> AllPieces(const std::string& text, char separator);
/// The wildcard text ("*.wav;*.AIF") as lower-case extensions.
std::vector<std::string> ExtensionsOf(const std::string& wildcard);
/// The same with every piece kept, the empty ones too: an empty piece
/// ("*.wav;" or "*.wav;;*.aif") accepts files without an extension.
std::vector<std::string> AllExtensionsOf(const std::string& wildcard);
/// Whether the file's lower-cased extension is one of `extensions`.
bool IsAccepted(const fs::path& path, const std::vector<std::string>& extensions);

/// The names of the folder's direct sub-folders, those ignored left out,
/// in ascending byte order; empty when the folder cannot be read. A listing
/// that stops on an error keeps the names read before it and, given failure,
/// leaves the error there.
std::vector<std::string> ListFolders(const fs::path& folder, const std::vector<std::string>& ignored,
                                     std::error_code* failure = nullptr);
/// The full paths (UTF-8, "/") of the accepted regular files directly in the
/// folder, in ascending byte order.
std::vector<std::string> ListFiles(const fs::path& folder, const std::vector<std::string>& extensions);

/// `target`, or target + "(1)", "(2)"... the first that does not exist.
fs::path FreeFolderPath(const fs::path& target);
/// folder / name, or stem + "(1)" + extension... the first that does not exist.
fs::path FreeFilePath(const fs::path& folder, const fs::path& fileName);

/// Copies the accepted regular files at the top of `source` into a new
/// folder of the source's name inside `category` (a bracketed number added
/// when the name is taken). Copy errors are logged and skipped. The new
/// folder, or empty when it could not be made.
fs::path ImportFolder(const fs::path& source, const fs::path& category,
                      const std::vector<std::string>& extensions);
/// Copies one file into `folder` (created when missing) under a free name;
/// the copy, or empty when the copy failed (logged).
fs::path ImportFile(const fs::path& source, const fs::path& folder);
/// Deletes a file or a whole folder (links are removed, not followed).
bool RemoveTree(const fs::path& path);

/// ImportFolder of the folder at `path` into `users`; empty, and logged, when
/// `path` names no folder.
fs::path ImportUserBank(const std::string& path, const fs::path& users,
                        const std::vector<std::string>& extensions);
/// Deletes the sample file (or folder) at `path` when it lies inside `root`;
/// refused and logged outside it. Whether something was removed.
bool RemoveSampleUnder(const std::string& path, const fs::path& root);

/// "/" + the bank sub-folder, or empty without one: what follows "Factory"
/// or "User" in a category name.
std::string CategorySuffix(const std::string& bankSubfolder);
/// root / category, then / subfolder unless it is empty.
fs::path CategoryFolder(const std::string& root, const char* category, const std::string& subfolder);

/// The banks of root / "User" [/ subfolder], made with the default bank
/// (a plain name) when missing, the ignored ones left out: the default bank
/// first, the others in ascending order. Empty, and logged, when the folders
/// cannot be made; logged, with the banks read before the error, when the
/// user folder cannot be listed.
std::vector<std::string> ListUserBanks(const std::string& root, const std::string& subfolder,
                                       const std::string& defaultBank,
                                       const std::vector<std::string>& ignored);

/// A path in the quoted notation of log messages.
std::string Quoted(const fs::path& path);

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserFolders
