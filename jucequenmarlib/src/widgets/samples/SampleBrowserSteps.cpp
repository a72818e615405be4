#include "widgets/samples/SampleBrowserSteps.h"

#include <cstdint>

#include "DeclarativeCore/IParameterController.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "stlutils/utils.h"
#include "widgets/samples/SampleBrowserFolders.h"
#include "widgets/samples/SampleBrowserPopup.h"
#include "widgets/samples/SampleBrowserSettings.h"

namespace Quenmar::JuceQuenmarLib::SampleBrowserSteps
{

namespace
{

namespace Folders = SampleBrowserFolders;
namespace fs = std::filesystem;

constexpr const char* kLogCategory = "sample";
constexpr char kListSeparator = ';';
constexpr char kLocationSeparator = '/';

} // namespace

const std::vector<std::string>& DefaultExtensions()
{
    static const std::vector<std::string> extensions{".wav"};
    return extensions;
}

fs::path BankFolder(const SampleBrowserSettings& settings, const std::string& category,
                    const std::string& bank)
{
    return settings.RootPath() / Folders::FromUtf8(category) / Folders::FromUtf8(bank);
}

std::string ImportUserBank(const SampleBrowserSettings& settings, const std::string& path,
                           const std::vector<std::string>& extensions)
{
    const fs::path users = settings.RootPath() / Folders::FromUtf8(settings.UserCategory());
    return Folders::ImportUserBank(path, users, extensions).filename().u8string();
}

fs::path ImportIntoBank(const SampleBrowserSettings& settings, const std::string& path,
                        const std::string& category, const std::string& bank)
{
    const fs::path source = Folders::FromUtf8(path);
    // A bank that is a link leading out of the samples folder takes nothing.
    if (!Folders::IsSingleName(bank) || source.filename().empty() ||
        !Folders::LiesUnder(BankFolder(settings, category, bank), settings.RootPath()))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot import ", Folders::Quoted(source), " into bank ",
                    bank, ": not a bank of the sample folder");
        return {};
    }
    return Folders::ImportFile(source, BankFolder(settings, category, bank));
}

fs::path RemoveUserBank(const SampleBrowserSettings& settings, const std::string& name)
{
    if (!Folders::IsSingleName(name))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Refused to delete bank ", name, ": not a bank name");
        return {};
    }
    const fs::path folder = BankFolder(settings, settings.UserCategory(), name);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)) || !Folders::RemoveTree(folder))
        return {};
    return folder;
}

std::vector<std::string> ListPieces(const std::string& list, bool keepEmpty)
{
    return keepEmpty ? Folders::AllPieces(list, kListSeparator) : stlutils::Split(list, kListSeparator);
}

void ForEachImport(const std::vector<std::string>& pieces, const std::vector<std::string>& extensions,
                   const std::function<void(const std::string&)>& folder,
                   const std::function<void(const std::string&, bool)>& file)
{
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (pieces[i].empty())
            continue;
        const fs::path piece = Folders::FromUtf8(pieces[i]);
        std::error_code error;
        if (fs::is_directory(piece, error))
            folder(pieces[i]);
        else if (fs::is_regular_file(piece, error) && Folders::IsAccepted(piece, extensions))
            file(pieces[i], i + 1 == pieces.size());
    }
}

std::optional<std::pair<std::string, std::string>> RootLocation(const std::string& text)
{
    // Split at "/" with empty pieces skipped: "Drums//kick.wav" and
    // "/Drums/kick.wav" name Drums and kick.wav too. A piece that is not a
    // plain name ("..") names no location.
    std::vector<std::string> pieces = stlutils::Split(text, kLocationSeparator);
    if (pieces.size() != 2 || !Folders::IsSingleName(pieces[0]) || !Folders::IsSingleName(pieces[1]))
        return std::nullopt;
    return std::make_pair(std::move(pieces[0]), std::move(pieces[1]));
}

bool WritePath(DeclarativeUI::IParameterController& path, const std::string& text, IMessagePopup* popup)
{
    if (text.size() > kMaxPathBytes)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "The selected sample path is too long to be loaded. (",
                    text, ").");
        if (popup != nullptr)
            SampleBrowserPopup::ShowLoadingFailed(*popup, "Sample path is too long.");
        return false;
    }
    path.SetDataValue(std::vector<std::uint8_t>(text.begin(), text.end()), true);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserSteps
