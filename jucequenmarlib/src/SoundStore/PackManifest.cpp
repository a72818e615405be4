#include "SoundStore/PackManifest.h"

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "NoFollowFiles.h"

#include <array>
#include <memory>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
namespace fs = boost::filesystem;

constexpr std::size_t kSha256HexLength = 64;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
const char* const kPackFolders[] = {"Presets", "Samples", "Shared"};

std::string ToHex(const unsigned char* bytes, unsigned size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < size; ++i)
    {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

/// The bytes of a regular file, following no link; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    return Platform::ReadRegularFileNoFollow(path,
                                             [&text](const unsigned char* data, std::size_t size)
                                             {
                                                 text.append(reinterpret_cast<const char*>(data), size);
                                                 return true;
                                             });
}

bool IsHexDigest(const std::string& text)
{
    return text.size() == kSha256HexLength && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

/// Walks one pack folder; false (with the reason) on a link, a special file,
/// an unlisted file or a wrong digest. Listed files found are struck from `unseen`.
bool VerifyFolder(const fs::path& root, const fs::path& folder, const PackManifest& manifest,
                  std::map<std::string, std::string>& unseen, std::string& problem)
{
    boost::system::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error))
    {
        if (error)
        {
            problem = "cannot list " + folder.string() + ": " + error.message();
            return false;
        }
        const fs::file_status status = fs::symlink_status(it->path(), error);
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (status.type() == fs::directory_file)
            continue;
        if (status.type() != fs::regular_file)
        {
            problem = "not a plain file: " + relative;
            return false;
        }
        const auto listed = manifest.mFiles.find(relative);
        if (listed == manifest.mFiles.end())
        {
            problem = "not in the manifest: " + relative;
            return false;
        }
        if (FileSha256(it->path().string()) != listed->second)
        {
            problem = "checksum mismatch: " + relative;
            return false;
        }
        unseen.erase(relative);
    }
    if (error)
    {
        problem = "cannot list " + folder.string() + ": " + error.message();
        return false;
    }
    return true;
}
} // namespace

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < kFirstPrintable || byte == kDelete)
            return false;
    }
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string FileSha256(const std::string& path)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context == nullptr || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    const bool read =
        Platform::ReadRegularFileNoFollow(path, [&context](const unsigned char* data, std::size_t size)
                                          { return EVP_DigestUpdate(context.get(), data, size) == 1; });
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    if (!read || EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1)
        return {};
    return ToHex(digest.data(), size);
}

bool PackManifest::Read(const std::string& path, const PackSigningKey& key, std::string& problem)
{
    // The bytes checked against the signature are the very bytes parsed.
    std::string text;
    if (!ReadWholeFile(path, text))
    {
        problem = "no manifest";
        return false;
    }
    std::string signature;
    if (!ReadWholeFile((fs::path(path).parent_path() / PackSignature::kFileName).string(), signature))
    {
        problem = "the manifest is not signed";
        return false;
    }
    if (!PackSignature::Verify(text, signature, key))
    {
        problem = "the manifest signature is not valid";
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("files") || !json["files"].is_object())
    {
        problem = "the manifest is not valid";
        return false;
    }
    std::map<std::string, std::string> files;
    for (const auto& [name, digest] : json["files"].items())
    {
        if (!IsSafeRelativePath(name) || !digest.is_string() || !IsHexDigest(digest.get<std::string>()))
        {
            problem = "bad manifest entry: " + name;
            return false;
        }
        files[name] = digest.get<std::string>();
    }
    mFiles = std::move(files);
    return true;
}

PackVerification VerifyDownloadedPack(const std::string& downloadFolder, const PackSigningKey& key)
{
    PackVerification verification;
    const fs::path root(downloadFolder);
    PackManifest manifest;
    if (!manifest.Read((root / PackManifest::kFileName).string(), key, verification.mProblem))
        return verification;
    std::map<std::string, std::string> unseen = manifest.mFiles;
    boost::system::error_code error;
    for (const char* name : kPackFolders)
    {
        const fs::path folder = root / name;
        const fs::file_status status = fs::symlink_status(folder, error);
        if (status.type() == fs::file_not_found)
            continue;
        if (status.type() != fs::directory_file)
        {
            verification.mProblem = std::string("not a plain folder: ") + name;
            return verification;
        }
        if (!VerifyFolder(root, folder, manifest, unseen, verification.mProblem))
            return verification;
    }
    if (!unseen.empty())
    {
        verification.mProblem = "missing from the pack: " + unseen.begin()->first;
        return verification;
    }
    verification.mAccepted = true;
    return verification;
}

} // namespace Quenmar::JuceQuenmarLib
