#include "SoundStore/PackInstaller.h"

#include "SoundStore/PackDescription.h"
#include "SoundStore/PackManifest.h"
#include "SoundStore/PackNames.h"
#include "SoundStore/StoreLog.h"

#include "NoFollowFiles.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
namespace fs = boost::filesystem;

struct PackFolder
{
    const char* mName;
    std::string PackDestinations::*mDestination;
    const char* mRecordPrefix;
};
const PackFolder kPackFolders[] = {
    {"Presets", &PackDestinations::mPresetFolder, "presets:"},
    {"Shared", &PackDestinations::mSharedFolder, "shared:"},
    {"Samples", &PackDestinations::mSamplesFolder, "samples:"},
};

fs::file_type TypeAt(const fs::path& path)
{
    boost::system::error_code error;
    return fs::symlink_status(path, error).type();
}

/// The entries of a folder, sorted, so that a plan is the same on every run.
std::vector<fs::path> SortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; it != end && !error; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}
} // namespace

bool PackInstaller::IsPlannedFolder(const std::vector<Copy>& plan, const std::string& target)
{
    return std::any_of(plan.begin(), plan.end(),
                       [&target](const Copy& copy) { return copy.mIsFolder && copy.mTarget == target; });
}

const std::map<std::string, std::string>& DeprecatedInstrumentFolders()
{
    static const std::map<std::string, std::string> kFolders = {
        {"Tarvex", "Tarvex3"},
        {"Tarvex V", "Tarvex3"},
        {"Tarvex2", "Tarvex3"},
    };
    return kFolders;
}

PackInstaller::PackInstaller(PackDestinations destinations) : mDestinations(std::move(destinations)) {}

bool PackInstaller::PlanEntry(const std::string& source, const std::string& target, const std::string& record,
                              const std::vector<std::string>& owned, std::vector<Copy>& plan,
                              std::string& problem) const
{
    const bool isFolder = TypeAt(source) == fs::directory_file;
    const fs::file_type existing = TypeAt(target);
    Copy copy{source, target, record, isFolder, existing != fs::file_not_found};
    if (isFolder)
    {
        if (copy.mExists && existing != fs::directory_file)
        {
            problem = "would replace what is not a folder: " + target;
            return false;
        }
        // An old instrument folder merged into the new one meets the folder
        // the new name already brought: it is made once.
        if (!IsPlannedFolder(plan, target))
            plan.push_back(copy);
        return PlanFolder(source, target, record + "/", owned, plan, problem);
    }
    if (copy.mExists)
    {
        if (existing != fs::regular_file)
        {
            problem = "would replace what is not a plain file: " + target;
            return false;
        }
        if (!Contains(owned, record) && FileSha256(target) != FileSha256(source))
        {
            problem = "would replace a file the pack does not own: " + target;
            return false;
        }
    }
    plan.push_back(copy);
    return true;
}

bool PackInstaller::PlanFolder(const std::string& sourceFolder, const std::string& targetFolder,
                               const std::string& recordPrefix, const std::vector<std::string>& owned,
                               std::vector<Copy>& plan, std::string& problem) const
{
    for (const fs::path& entry : SortedEntries(sourceFolder))
    {
        const std::string name = entry.filename().string();
        if (!PlanEntry(entry.string(), (fs::path(targetFolder) / name).string(), recordPrefix + name, owned,
                       plan, problem))
            return false;
    }
    return true;
}

std::vector<std::string> PackInstaller::RemoveInterruptedCopies() const
{
    std::vector<std::string> removed;
    for (const PackFolder& folder : kPackFolders)
    {
        const std::string& destination = mDestinations.*folder.mDestination;
        if (destination.empty())
            continue;
        for (const std::string& path : Platform::RemoveInterruptedCopies(destination))
        {
            StoreLog::Log(StoreLog::kStore, LogLevel::Warning,
                          "Removed what an interrupted pack installation left: ", path);
            removed.push_back(path);
        }
    }
    return removed;
}

PackInstallOutcome PackInstaller::Install(std::int32_t productId, const std::string& downloadFolder) const
{
    PackInstallOutcome outcome;
    const std::string descriptionName = PackDescriptionFileName(productId);
    const fs::path download(downloadFolder);
    if (descriptionName.empty() || downloadFolder.empty())
    {
        outcome.mProblem = "no pack to install";
        return outcome;
    }
    if (TypeAt(download) != fs::directory_file)
    {
        outcome.mProblem = "the download is not a plain folder: " + download.string();
        return outcome;
    }
    if (TypeAt(download / "Presets") != fs::directory_file)
    {
        outcome.mProblem = "Error when installing preset pack: folder \"" + (download / "Presets").string() +
                           "\" not found.";
        return outcome;
    }
    const PackVerification verification = VerifyDownloadedPack(downloadFolder, mDestinations.mSigningKey);
    if (!verification.mAccepted)
    {
        outcome.mProblem = "pack " + std::to_string(productId) + " refused: " + verification.mProblem;
        return outcome;
    }

    const fs::path installedDescription = fs::path(mDestinations.mPresetFolder) / descriptionName;
    PresetPackDescription previous;
    if (TypeAt(installedDescription) == fs::regular_file)
        previous.Read(installedDescription.string());

    std::vector<Copy> plan;
    for (const PackFolder& folder : kPackFolders)
    {
        const fs::path source = download / folder.mName;
        if (TypeAt(source) != fs::directory_file)
            continue;
        const std::string& destination = mDestinations.*folder.mDestination;
        if (destination.empty() || TypeAt(destination) != fs::directory_file)
        {
            outcome.mProblem = std::string("no folder to install \"") + folder.mName + "\" into";
            return outcome;
        }
        for (const fs::path& entry : SortedEntries(source))
        {
            std::string name = entry.filename().string();
            const bool isPresets = folder.mName == std::string("Presets");
            const auto renamed = DeprecatedInstrumentFolders().find(name);
            if (isPresets && renamed != DeprecatedInstrumentFolders().end() &&
                TypeAt(entry) == fs::directory_file)
            {
                StoreLog::Log(StoreLog::kStore, LogLevel::Warning, "Deprecated instrument ", name,
                              ", move presets into ", renamed->second);
                name = renamed->second;
            }
            if (!PlanEntry(entry.string(), (fs::path(destination) / name).string(),
                           folder.mRecordPrefix + name, previous.mFiles, plan, outcome.mProblem))
                return outcome;
        }
    }

    // The installed description marks the pack installed: it is written only
    // once everything else is, so a copy that fails half way leaves a pack
    // that is not installed (and its download, to install again).
    std::stable_partition(plan.begin(), plan.end(),
                          [&installedDescription](const Copy& copy)
                          { return copy.mTarget != installedDescription.string(); });
    for (const Copy& copy : plan)
    {
        if (copy.mIsFolder)
        {
            boost::system::error_code error;
            if (!copy.mExists && !fs::create_directory(copy.mTarget, error))
            {
                outcome.mProblem = "cannot create " + copy.mTarget + ": " + error.message();
                return outcome;
            }
            continue;
        }
        std::string error;
        if (!Platform::CopyRegularFileNoFollow(copy.mSource, copy.mTarget, error))
        {
            outcome.mProblem = "Failed to copy \"" + copy.mSource + "\": " + error;
            return outcome;
        }
        outcome.mWrittenFiles.push_back(copy.mRecord);
    }

    PresetPackDescription installed;
    if (TypeAt(installedDescription) == fs::regular_file && installed.Read(installedDescription.string()))
    {
        installed.mIsPreview = false;
        installed.mFiles = outcome.mWrittenFiles;
        installed.Write(installedDescription.string());
    }
    // The copied folders go, opened without following a link from the
    // store's own temporary folder down, so a link planted in the download
    // can never point the removal at the user's files.
    for (const PackFolder& folder : kPackFolders)
    {
        std::string error;
        if (!Platform::RemoveBelowNoFollow(download.parent_path().string(),
                                           download.filename().string() + "/" + folder.mName, error))
            StoreLog::Log(StoreLog::kStore, LogLevel::Error, "Failed to remove folder ",
                          (download / folder.mName).generic_string(), " : ", error);
    }
    outcome.mInstalled = true;
    return outcome;
}

} // namespace Quenmar::JuceQuenmarLib
