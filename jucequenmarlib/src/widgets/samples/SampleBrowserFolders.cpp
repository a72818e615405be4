#include "widgets/samples/SampleBrowserFolders.h"

#include <algorithm>
#include <system_error>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "log/QuotedPath.h"
#include "stlutils/AsciiCase.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib::SampleBrowserFolders
{

namespace
{

constexpr const char* kLogCategory = "sample";

fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

fs::path WithNumber(const fs::path& folder, const std::string& stem, int number, const std::string& extension)
{
    return folder / FromUtf8(stem + "(" + std::to_string(number) + ")" + extension);
}

} // namespace

fs::path FromUtf8(const std::string& text)
{
    return fs::u8path(text);
}

std::string ToUtf8(const fs::path& path)
{
    return path.generic_u8string();
}

bool IsSingleName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsPlainRelative(const std::string& text)
{
    if (text.empty())
        return true;
    const fs::path path = FromUtf8(text);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const fs::path& part : path)
        if (!IsSingleName(part.u8string()))
            return false;
    return true;
}

bool LiesUnder(const fs::path& path, const fs::path& root)
{
    if (path.empty() || root.empty())
        return false;
    const fs::path full = Resolved(path);
    const fs::path base = Resolved(root);
    auto part = full.begin();
    for (auto rootPart = base.begin(); rootPart != base.end(); ++rootPart, ++part)
    {
        if (rootPart->empty() && std::next(rootPart) == base.end())
            return true; // a trailing separator
        if (part == full.end() || *part != *rootPart)
            return false;
    }
    return true;
}

bool NamesPlaceUnder(const fs::path& path, const fs::path& root)
{
    if (path.empty() || root.empty())
        return false;
    const fs::path full = path.lexically_normal();
    fs::path base = root.lexically_normal();
    if (!base.has_filename())
        base = base.parent_path(); // a trailing separator
    fs::path leading;
    auto part = full.begin();
    for (auto rootPart = base.begin(); rootPart != base.end(); ++rootPart, ++part)
    {
        if (part == full.end())
            return false;
        leading /= *part;
    }
    if (leading == base)
        return true;
    std::error_code error;
    return fs::equivalent(leading, root, error) && !error;
}

std::string LowerExtension(const fs::path& path)
{
    return stlutils::ToLowerAscii(path.extension().u8string());
}

namespace
{
std::string WithoutStars(const std::string& wildcard)
{
    std::string text;
    for (char c : wildcard)
        if (c != '*')
            text += c;
    return stlutils::ToLowerAscii(text);
}
} // namespace

std::vector<std::string> ExtensionsOf(const std::string& wildcard)
{
    return stlutils::Split(WithoutStars(wildcard), ';');
}

std::vector<std::string> AllPieces(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> AllExtensionsOf(const std::string& wildcard)
{
    return AllPieces(WithoutStars(wildcard), ';');
}

bool IsAccepted(const fs::path& path, const std::vector<std::string>& extensions)
{
    // An empty accepted extension takes the files that have none.
    return std::find(extensions.begin(), extensions.end(), LowerExtension(path)) != extensions.end();
}

std::vector<std::string> ListFolders(const fs::path& folder, const std::vector<std::string>& ignored,
                                     std::error_code* failure)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().u8string();
        if (std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            names.push_back(name);
    }
    if (failure != nullptr)
        *failure = error;
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListFiles(const fs::path& folder, const std::vector<std::string>& extensions)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsAccepted(it->path(), extensions))
            paths.push_back(ToUtf8(it->path()));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

fs::path FreeFolderPath(const fs::path& target)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)))
        return target;
    const std::string name = target.filename().u8string();
    for (int number = 1;; ++number)
    {
        fs::path candidate = WithNumber(target.parent_path(), name, number, "");
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
}

fs::path FreeFilePath(const fs::path& folder, const fs::path& fileName)
{
    std::error_code error;
    fs::path candidate = folder / fileName;
    const std::string stem = fileName.stem().u8string();
    const std::string extension = fileName.extension().u8string();
    for (int number = 1; fs::exists(fs::symlink_status(candidate, error)); ++number)
        candidate = WithNumber(folder, stem, number, extension);
    return candidate;
}

fs::path ImportFolder(const fs::path& source, const fs::path& category,
                      const std::vector<std::string>& extensions)
{
    const fs::path target = FreeFolderPath(category / source.filename());
    std::error_code error;
    fs::create_directories(target, error);
    if (error)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot create directory ", Quoted(target), ": ",
                    error.message());
        return {};
    }
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !IsAccepted(it->path(), extensions))
            continue;
        const fs::path destination = target / it->path().filename();
        std::error_code copyError;
        fs::copy_file(it->path(), destination, fs::copy_options::none, copyError);
        if (copyError)
            QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot copy ", Quoted(it->path()), " to ",
                        Quoted(destination), ": ", copyError.message());
    }
    return target;
}

fs::path ImportFile(const fs::path& source, const fs::path& folder)
{
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
            QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot create directory ", Quoted(folder), ": ",
                        error.message());
    }
    const fs::path destination = FreeFilePath(folder, source.filename());
    std::error_code copyError;
    fs::copy_file(source, destination, fs::copy_options::none, copyError);
    if (copyError)
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot copy file ", Quoted(source), " to ",
                    ToUtf8(destination), ": ", copyError.message());
        return {};
    }
    return destination;
}

bool RemoveTree(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Cannot delete ", Quoted(path), ": ", error.message());
    return !error && !fs::exists(fs::symlink_status(path, error));
}

fs::path ImportUserBank(const std::string& path, const fs::path& users,
                        const std::vector<std::string>& extensions)
{
    // "Loops/" names the folder Loops: the bank takes the last name that
    // is not empty, and a folder without one (the file-system root) makes none.
    fs::path source = FromUtf8(path).lexically_normal();
    if (!source.has_filename())
        source = source.parent_path();
    std::error_code error;
    if (path.empty() || !source.has_filename() || !fs::is_directory(source, error))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, path, " is not a valid folder path.");
        return {};
    }
    return ImportFolder(source, users, extensions);
}

bool RemoveSampleUnder(const std::string& path, const fs::path& root)
{
    const fs::path file = FromUtf8(path);
    std::error_code error;
    if (path.empty() || !fs::exists(fs::symlink_status(file, error)))
        return false;
    if (!LiesUnder(file.parent_path(), root))
    {
        QUENMAR_LOG(kLogCategory, LogLevel::Error, "Refused to delete ", Quoted(file),
                    ": not inside the sample folder");
        return false;
    }
    return RemoveTree(file);
}

std::string CategorySuffix(const std::string& bankSubfolder)
{
    return bankSubfolder.empty() ? std::string() : "/" + bankSubfolder;
}

fs::path CategoryFolder(const std::string& root, const char* category, const std::string& subfolder)
{
    fs::path folder = FromUtf8(root) / category;
    return subfolder.empty() ? folder : folder / FromUtf8(subfolder);
}

namespace
{
void LogUserBankFailure(const std::error_code& error)
{
    QUENMAR_LOG(kLogCategory, LogLevel::Error,
                "Failed to create sample default user bank directory: ", error.message());
}
} // namespace

std::vector<std::string> ListUserBanks(const std::string& root, const std::string& subfolder,
                                       const std::string& defaultBank,
                                       const std::vector<std::string>& ignored)
{
    const fs::path users = CategoryFolder(root, "User", subfolder);
    std::error_code error;
    fs::create_directories(users, error);
    const bool defaultNamed = IsSingleName(defaultBank);
    if (!error && defaultNamed)
        fs::create_directories(users / FromUtf8(defaultBank), error);
    if (error)
    {
        LogUserBankFailure(error);
        return {};
    }
    std::vector<std::string> banks = ListFolders(users, ignored, &error);
    if (error)
        LogUserBankFailure(error);
    const auto found = std::find(banks.begin(), banks.end(), defaultBank);
    if (defaultNamed && found != banks.end())
        std::rotate(banks.begin(), found, found + 1);
    return banks;
}

std::string Quoted(const fs::path& path)
{
    return QuotedPath(ToUtf8(path));
}

} // namespace Quenmar::JuceQuenmarLib::SampleBrowserFolders
