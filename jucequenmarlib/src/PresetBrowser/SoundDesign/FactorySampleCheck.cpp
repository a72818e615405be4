#include "PresetBrowser/SoundDesign/FactorySampleCheck.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Samples/AudioSample.h"
#include "Samples/SampleHelper.h"
#include "Samples/SamplesLog.h"
#include "stlutils/FileReplacement.h"
#include "stlutils/PathUtils.h"

#include <boost/filesystem.hpp>

#include <array>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace fs = boost::filesystem;

namespace
{

constexpr const char* kLogCategory = "sample";
constexpr std::int32_t kEmptyState = -1;
constexpr std::int32_t kPathState = 0;
constexpr std::array<const char*, 3> kFactoryRoots = {"Factory", "Quenmar", "ZedevuziDedoza"};

bool Exists(const std::string& path)
{
    boost::system::error_code error;
    return fs::exists(path, error);
}

bool IsFactorySamplePath(const std::string& path)
{
    const std::string first = path.substr(0, path.find('/'));
    for (const char* root : kFactoryRoots)
    {
        if (first == root)
        {
            return true;
        }
    }
    return false;
}

/// The first file below the folder whose name is `fileName`; empty when none
/// (an unreadable sub-folder is passed over).
std::string FindFileByName(const std::string& folder, const std::string& fileName)
{
    boost::system::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
    {
        boost::system::error_code statusError;
        if (it->path().filename().string() == fileName && fs::is_regular_file(it->path(), statusError))
        {
            return it->path().string();
        }
    }
    return {};
}

void StoreSample(PresetData& preset, const std::string& key, const std::string& path, std::int32_t state)
{
    AudioSample sample = AudioSample::Deserialize(preset.mData[key]);
    sample.SetPath(path);
    sample.mState = state;
    preset.mData[key] = AudioSample::Serialize(sample);
}

void CopyInstalledSample(const std::string& installed, const std::string& factory, const std::string& path,
                         const PresetData& preset, const FactorySampleFolders& folders)
{
    boost::system::error_code error;
    fs::create_directories(fs::path(factory).parent_path(), error);
    std::string failure = error ? error.message() : std::string();
    // The installation and the checkout often lie on different file systems,
    // where a plain copy leaves an empty file behind.
    std::error_code copyError;
    if (!error && !CopyFileSafely(installed, factory, CopyMode::ReplaceExisting, copyError))
    {
        failure = copyError.message();
    }
    if (!failure.empty())
    {
        SamplesLog::Log(kLogCategory, LogLevel::Error, "Error when trying to copy sample : ", installed,
                        " in ", factory, " \nError: ", failure);
    }
    SamplesLog::Log(kLogCategory, LogLevel::Notice, "Copy Factory Sample : ", path, " from preset ",
                    preset.mId.mName, " in component ", folders.mCodeName, " samples folder : ", factory);
}

/// A user sample: look for a file of that name in the factory folder.
void RepointUserSample(PresetData& preset, const std::string& key, const std::string& path,
                       const FactorySampleFolders& folders, std::string& report, bool& changed)
{
    const std::string& name = preset.mId.mName;
    const std::string found = FindFileByName(folders.mFactorySampleFolder, GetFileNameFromPath(path));
    if (found.empty())
    {
        report += "User Sample in preset : " + name + " not found in Factory : " + path + "\n";
        return;
    }
    std::string newPath = found;
    const std::size_t at = newPath.find(folders.mFactorySampleFolder);
    if (at != std::string::npos)
    {
        newPath.erase(at, folders.mFactorySampleFolder.size());
    }
    const std::string installed = folders.mInstalledSampleFolder + path;
    if (Exists(installed))
    {
        boost::system::error_code error;
        const auto installedSize = fs::file_size(installed, error);
        const auto foundSize = fs::file_size(found, error);
        if (error || installedSize != foundSize)
        {
            report += "Sample " + path +
                      " found but file not corresponding to the one in Factory for preset " + name + "\n";
            return;
        }
    }
    else
    {
        report += "Fail to find non Factory sample : " + installed + " for preset " + name + "\n";
    }
    SamplesLog::Log(kLogCategory, LogLevel::Notice, "Found User sample in Factory for preset ", name,
                    ", changing path : ", path, " to ", newPath);
    StoreSample(preset, key, newPath, kPathState);
    changed = true;
}

} // namespace

bool StaysInsideFolder(const std::string& path)
{
    const fs::path relative(path);
    if (relative.has_root_name() || relative.has_root_directory())
    {
        return false;
    }
    for (const fs::path& part : relative)
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

FactorySampleFolders GetFactorySampleFolders(const std::string& modulePath,
                                             const std::string& resourcesFolder, std::int32_t instrumentId)
{
    const std::string root = GetCheckoutRoot(modulePath);
    const InstrumentRow* row = InstrumentTables::GetDefault().GetRow(static_cast<unsigned>(instrumentId));
    const std::string displayName = GetInstrumentName(static_cast<unsigned>(instrumentId), true);

    FactorySampleFolders folders;
    folders.mCodeName = row ? std::string(row->mKey) : std::string();
    folders.mFactoryTree = root + "/" + folders.mCodeName;
    folders.mFactorySampleFolder = folders.mFactoryTree + "/data/sample/" + displayName + "/";
    folders.mInstalledSampleFolder = GetFolderFromPath(resourcesFolder) + "/sample/" + displayName + "/";
    return folders;
}

std::string CheckFactorySamples(PresetData& preset, const std::vector<SampleSlot>& slots,
                                const FactorySampleFolders& folders, bool& changed)
{
    changed = false;
    std::string report;
    if (slots.empty() || !Exists(folders.mFactoryTree) || !Exists(folders.mFactorySampleFolder))
    {
        return report;
    }
    for (const SampleSlot& slot : slots)
    {
        const auto entry = preset.mData.find(slot.mName);
        if (entry == preset.mData.end())
        {
            continue;
        }
        const std::string path = AudioSample::Deserialize(entry->second).GetPathText();
        if (path.empty())
        {
            continue;
        }
        if (slot.mPreview)
        {
            SamplesLog::Log(kLogCategory, LogLevel::Warning, "Preview slot not empty for preset ",
                            preset.mId.mName, " : removing ", path, " from slot.");
            StoreSample(preset, slot.mName, std::string(), kEmptyState);
            changed = true;
            continue;
        }
        const std::string factory = folders.mFactorySampleFolder + path;
        const std::string installed = folders.mInstalledSampleFolder + path;
        if (Exists(factory))
        {
            continue;
        }
        if (!IsFactorySamplePath(path))
        {
            RepointUserSample(preset, slot.mName, path, folders, report, changed);
        }
        else if (!StaysInsideFolder(path))
        {
            // The path comes from the imported file: a copy must not land outside the sample tree.
            report += "Invalid Factory Sample path : " + path + " for preset " + preset.mId.mName + "\n";
        }
        else if (Exists(installed))
        {
            CopyInstalledSample(installed, factory, path, preset, folders);
        }
        else
        {
            report += "Missing Factory Sample : " + installed + " not existing for preset " +
                      preset.mId.mName + "\n";
        }
    }
    if (!report.empty())
    {
        SamplesLog::Log(kLogCategory, LogLevel::Error, report);
    }
    return report;
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
