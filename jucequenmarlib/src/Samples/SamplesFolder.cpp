#include "Samples/SamplesFolder.h"

#include "Samples/SamplePaths.h"
#include "Samples/SamplesLog.h"
#include "KnownFolders.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"

#include <boost/filesystem/operations.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{
const char* const kSamplesFolderName = "Samples";
const char* const kModuleDataFolder = "data";
const char* const kModuleSampleFolder = "sample";
/// Every read, write and execute bit of owner, group and others.
constexpr fs::perms kAnyAccess = fs::perms::all_all;

bool IsUsable(const fs::path& folder)
{
    boost::system::error_code error;
    if (!fs::exists(folder, error))
        return false;
    if (fs::is_directory(folder, error) && fs::is_empty(folder, error))
        return false;
    const fs::file_status status = fs::status(folder, error);
    return !error && (status.permissions() & kAnyAccess) != fs::perms::no_perms;
}
} // namespace

std::string FindSamplesFolder(const std::string& instrumentName, const std::string& programDataFolder,
                              const std::string& modulePath)
{
    const std::string main = SamplePaths::JoinPath(
        SamplePaths::JoinPath(SamplePaths::JoinPath(programDataFolder, Resources::kMakerFolder),
                              kSamplesFolderName),
        instrumentName);
    // The module lies in <bundle>/Contents/<arch>/; its own data lies in the bundle.
    std::string fallbackBase = modulePath;
    for (int level = 0; level < 3; ++level)
        fallbackBase = GetFolderFromPath(fallbackBase);
    std::string result = main;
    boost::system::error_code error;
    if (!fallbackBase.empty() && fs::exists(fallbackBase, error) && !IsUsable(main))
    {
        const std::string fallback = SamplePaths::JoinPath(
            SamplePaths::JoinPath(SamplePaths::JoinPath(fallbackBase, kModuleDataFolder),
                                  kModuleSampleFolder),
            instrumentName);
        if (fs::exists(fallback, error))
            result = fallback;
    }
    if (fs::exists(result, error))
        SamplesLog::Log("description", LogLevel::Info, "[CONF] Samples located on ", result);
    else
        SamplesLog::Log("description", LogLevel::Info, "[CONF] No samples folder defined.");
    return result;
}

std::string FindUserSamplesFolder(const std::string& instrumentName)
{
    std::string userData;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserData, userData))
        return {};
    return SamplePaths::JoinPath(
        SamplePaths::JoinPath(SamplePaths::JoinPath(userData, Resources::kMakerFolder), kSamplesFolderName),
        instrumentName);
}

std::string FindSamplesFolder(const std::string& instrumentName)
{
    Resources& resources = Resources::GetInstance();
    return FindSamplesFolder(instrumentName, resources.GetProgramDataPath(), resources.GetModulePath());
}

} // namespace Quenmar::JuceQuenmarLib
