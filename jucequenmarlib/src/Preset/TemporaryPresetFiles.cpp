#include "Preset/TemporaryPresetFiles.h"

#include "Preset/PresetConstants.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"

#include <boost/filesystem/operations.hpp>

#include <unistd.h>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kCategory = "preset";
constexpr int kFolderAttempts = 1000;
} // namespace

boost::filesystem::path TemporaryPresetFiles::MakeOperationFolder(const boost::filesystem::path& root)
{
    const boost::filesystem::path tmp = root / PresetConstants::kTmpFolder;
    boost::system::error_code error;
    boost::filesystem::create_directories(tmp, error);
    if (error)
        return {};
    std::lock_guard<std::mutex> lock(mMutex);
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt)
    {
        const boost::filesystem::path folder =
            tmp / (std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                   "-" + std::to_string(++mCounter));
        // create_directory is false for a folder that exists: someone else's, never reused.
        if (boost::filesystem::create_directory(folder, error) && !error)
        {
            mFolders.push_back(folder);
            return folder;
        }
    }
    return {};
}

bool TemporaryPresetFiles::Write(const boost::filesystem::path& root, PresetData& preset, bool withPack,
                                 std::string& outPath)
{
    if (root.empty() || !IsSafePathElement(preset.mId.mName) ||
        (withPack && !IsSafePathElement(preset.mId.mPack)))
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Cannot write a temporary preset for ",
                           preset.mId.ToDebugString());
        return false;
    }
    const boost::filesystem::path folder = MakeOperationFolder(root);
    if (folder.empty())
    {
        PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Could not create a temporary preset folder below ",
                           PresetLog::QuotePath(root.string()));
        return false;
    }
    const boost::filesystem::path file =
        withPack ? folder / preset.mId.mPack / preset.mId.mName : folder / preset.mId.mName;
    outPath = file.string();
    return PresetData::WritePresetFile(file, preset);
}

TemporaryPresetFiles::~TemporaryPresetFiles()
{
    for (const boost::filesystem::path& folder : mFolders)
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(folder, error);
    }
}

} // namespace Quenmar::JuceQuenmarLib
