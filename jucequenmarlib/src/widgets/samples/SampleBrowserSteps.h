#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class IMessagePopup;
struct SampleBrowserSettings;
namespace DeclarativeUI
{
class IParameterController;
}
} // namespace Quenmar::JuceQuenmarLib

/// The steps both sample browsers (the pop-up and the panel) take on their
/// library of Factory and User banks: where a bank lies, imports by copy,
/// removals that never leave the samples folder, the lists of paths their
/// slots are handed, and the sample-path write.
namespace Quenmar::JuceQuenmarLib::SampleBrowserSteps
{

/// The longest sample path a slot's parameter takes, in bytes.
constexpr std::size_t kMaxPathBytes = 256;
/// What a browser imports without a sample list to ask.
const std::vector<std::string>& DefaultExtensions();

/// root / category / bank.
std::filesystem::path BankFolder(const SampleBrowserSettings& settings, const std::string& category,
                                 const std::string& bank);
/// Imports the folder at `path` as a new user bank; its name, or empty when none was made (logged).
std::string ImportUserBank(const SampleBrowserSettings& settings, const std::string& path,
                           const std::vector<std::string>& extensions);
/// Copies the file at `path` into the bank (a plain name, inside the samples
/// folder once links are resolved) under a free name; the copy, or empty
/// when refused or failed (logged).
std::filesystem::path ImportIntoBank(const SampleBrowserSettings& settings, const std::string& path,
                                     const std::string& category, const std::string& bank);
/// Removes the user bank `name` (a plain name; links are removed, not
/// followed); the folder removed, or empty when nothing was.
std::filesystem::path RemoveUserBank(const SampleBrowserSettings& settings, const std::string& name);

/// The pieces of a ";"-separated list; with `keepEmpty` the empty ones too.
std::vector<std::string> ListPieces(const std::string& list, bool keepEmpty);
/// For each piece of the list that is a folder, `folder`; for each accepted
/// file, `file` with whether it is the list's last piece.
void ForEachImport(const std::vector<std::string>& pieces, const std::vector<std::string>& extensions,
                   const std::function<void(const std::string&)>& folder,
                   const std::function<void(const std::string&, bool)>& file);
/// "bank/file" (empty pieces skipped) as two plain names, or nothing.
std::optional<std::pair<std::string, std::string>> RootLocation(const std::string& text);

/// Writes the text into the sample-path parameter; a text longer than
/// kMaxPathBytes is refused (logged, "Loading failed" shown). Whether written.
bool WritePath(DeclarativeUI::IParameterController& path, const std::string& text, IMessagePopup* popup);

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserSteps
