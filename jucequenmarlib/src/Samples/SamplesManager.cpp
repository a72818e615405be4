#include "Samples/SamplesManager.h"
#include "Preset/IPresetManager.h"

#include "Samples/SamplePaths.h"
#include "Samples/SamplesLog.h"
#include "error/CException.h"
#include "stlutils/AsciiCase.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Quenmar::JuceQuenmarLib
{

namespace fs = boost::filesystem;

namespace
{
const std::array<std::int32_t, 24> kInstrumentsUsingSamples = {
    0, 15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69, 71, 75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};

std::int32_t Code(SampleResultCode code)
{
    return static_cast<std::int32_t>(code);
}

/// The text up to its first zero byte.
std::string UpToZero(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

/// Sets a flag for a scope and puts back what it was.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : mFlag(flag), mPrevious(flag) { mFlag = true; }
    ~FlagScope() { mFlag = mPrevious; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mPrevious;
};
} // namespace

bool UsesSamples(std::int32_t instrumentId)
{
    return std::find(kInstrumentsUsingSamples.begin(), kInstrumentsUsingSamples.end(), instrumentId) !=
           kInstrumentsUsingSamples.end();
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const SampleExportHelper::Node& node,
                                                       const SampleExportHelper::Substitution& substitute,
                                                       const SampleExportHelper::Resolver& resolver,
                                                       ISamplesParamHost* host, std::int32_t instrumentId,
                                                       const std::string& instrumentName,
                                                       const std::optional<std::string>& samplesFolder,
                                                       const SampleExportHelper::ChildWalk& walk)
{
    const SampleExportHelper::Description description = SampleExportHelper::GetAllParametersAndExtensions(
        node, substitute, instrumentName, samplesFolder, walk);
    SampleExportHelper::ParamIds ids = SampleExportHelper::ResolveParamIds(description, resolver);
    auto manager =
        std::make_unique<SamplesManager>(std::move(ids.mSampleParamIds), std::move(ids.mProcessorParamIds),
                                         description.mInfo.mSamplesFolder, host, instrumentId);
    manager->SetExportConfiguration(description);
    return manager;
}

SamplesManager::SamplesManager(std::vector<std::int32_t> sampleParamIds,
                               std::vector<std::int32_t> processorParamIds, std::string samplesFolder,
                               ISamplesParamHost* host, std::int32_t instrumentId, InstrumentRule rule)
    : mHost(host), mSampleParamIds(std::move(sampleParamIds)),
      mProcessorParamIds(std::move(processorParamIds)),
      mSamplesFolder(SamplePaths::ToGenericText(std::move(samplesFolder))), mInstrumentId(instrumentId)
{
    if (rule == InstrumentRule::SampleInstrumentsOnly && !UsesSamples(instrumentId))
        QUENMAR_THROW("[SamplesManager] You need to add the current instrumentId to "
                      "`JuceQuenmarLib::UsesSamples`");
    if (mHost == nullptr)
        QUENMAR_THROW("[SamplesManager] Controller not initialized");
    if (!mHost->HasPresetManager())
        QUENMAR_THROW("[SamplesManager] Preset Manager not initialized");
    if (mSampleParamIds.size() != mProcessorParamIds.size())
        QUENMAR_THROW("[SAMPLES MANAGER] missing param id for sample and/or processor path ");
    mChangeSource = mHost->NewChangeSource();
    std::int32_t index = -1;
    mIndexer.AddPath(mSamplesFolder, index);
    if (!mHost->HasPresetBrowserController())
        throw std::runtime_error(IPresetManager::kNoBrowserControllerText);
}

SamplesManager::~SamplesManager() = default;

void SamplesManager::SetExportConfiguration(const SampleExportHelper::Description& description)
{
    mExtensions = description.mExtensions;
    if (mExtensions.empty())
        mExtensions = {".wav"};
    mExportSubfolders = description.mInfo.mExportSubfolders;
    mIgnoredExportExtensions = description.mInfo.mIgnoredExtensions;
    mIgnoredExportFolders = description.mInfo.mIgnoredFolders;
    mFullInAppExport = description.mInfo.mFullInAppExport;
}

bool SamplesManager::AddSamplesFolder(const std::string& path, std::int32_t& index)
{
    return mIndexer.AddPath(path, index);
}

bool SamplesManager::SetSamplesFolder(std::int32_t index, const std::string& path)
{
    return mIndexer.SetPath(index, path);
}

void SamplesManager::SetUserSamplesFolder(const std::string& folder)
{
    const std::string text = SamplePaths::ToGenericText(folder);
    if (mUserFolderIndex == -1)
    {
        std::int32_t index = -1;
        if (AddSamplesFolder(text, index))
            mUserFolderIndex = index;
        return;
    }
    SetSamplesFolder(mUserFolderIndex, text);
}

bool SamplesManager::IsAcceptedExtension(const std::string& path) const
{
    const std::string extension = stlutils::ToLowerAscii(fs::path(path).extension().string());
    return std::find(mExtensions.begin(), mExtensions.end(), extension) != mExtensions.end();
}

std::int32_t SamplesManager::ResolveSamplePath(const AudioSample& sample, std::string& fullPath) const
{
    const std::string text = sample.GetPathText();
    fullPath = text;
    if (text.empty())
        return Code(SampleResultCode::kEmptySample);
    boost::system::error_code error;
    if (sample.mFolderIndex == -1 && fs::exists(fs::path(text), error))
        return Code(SampleResultCode::kSuccess);
    std::int32_t result = Code(SampleResultCode::kPathNotInIndexer);
    for (std::int32_t slot = 0; slot < FilePathIndexer::kCapacity; ++slot)
    {
        std::string root;
        if (!mIndexer.GetPath(slot, root))
            continue;
        fullPath = SamplePaths::ToGenericText(SamplePaths::JoinPath(root, text));
        if (!fs::exists(fs::path(root), error))
            result = Code(SampleResultCode::kFolderMissing);
        else if (fs::is_regular_file(fs::path(root), error))
            result = Code(SampleResultCode::kFolderIsFile);
        else if (!fs::exists(fs::path(fullPath), error))
            result = Code(SampleResultCode::kFileMissing);
        else if (!IsAcceptedExtension(fullPath))
            result = Code(SampleResultCode::kBadFileName);
        else
            return Code(SampleResultCode::kSuccess);
    }
    return result;
}

bool SamplesManager::FindRootFolder(const std::string& path, std::string& root, std::string& relative,
                                    std::int32_t& index) const
{
    for (std::int32_t slot = 0; slot < FilePathIndexer::kCapacity; ++slot)
    {
        std::string slotText;
        if (!mIndexer.GetPath(slot, slotText))
            continue;
        const std::string candidate = SamplePaths::WeaklyCanonicalPath(slotText);
        if (candidate.empty() || candidate.size() > path.size() ||
            path.compare(0, candidate.size(), candidate) != 0)
            continue;
        const bool atBoundary =
            path.size() == candidate.size() || path[candidate.size()] == '/' || candidate.back() == '/';
        if (!atBoundary)
            continue;
        root = candidate;
        relative = path.substr(candidate.size());
        if (!relative.empty() && relative.front() == '/')
            relative.erase(0, 1);
        index = slot;
        return true;
    }
    root.clear();
    relative = path;
    index = -1;
    return false;
}

int SamplesManager::IndexOf(const std::vector<std::int32_t>& ids, std::int32_t id) const
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

void SamplesManager::WriteDataParam(std::int32_t paramId, const std::string& bytes)
{
    FlagScope writing(mWriting);
    mHost->SetParamBytes(mChangeSource, paramId, bytes);
}

void SamplesManager::WriteProcessorText(std::int32_t origin, std::int32_t paramId, const std::string& path)
{
    FlagScope writing(mWriting);
    mHost->SetParamBytes(origin, paramId, path + '\0');
}

std::int32_t SamplesManager::ApplyAudioSample(const AudioSample& sample, std::int32_t sampleParamId,
                                              bool storeRecord, std::string& fullPath)
{
    fullPath.clear();
    const int index = IndexOf(mSampleParamIds, sampleParamId);
    if (index < 0)
        return Code(SampleResultCode::kInternalError);
    const std::int32_t processorId = mProcessorParamIds[static_cast<std::size_t>(index)];
    const std::int32_t result = ResolveSamplePath(sample, fullPath);
    if (result != Code(SampleResultCode::kSuccess))
    {
        WriteDataParam(processorId, {});
        return result;
    }
    if (fullPath.size() >= kMaxResolvedPathBytes)
    {
        WriteDataParam(processorId, {});
        return Code(SampleResultCode::kPathTooLong);
    }
    WriteDataParam(processorId, fullPath);
    if (storeRecord)
        WriteDataParam(sampleParamId, AudioSample::Serialize(sample));
    return Code(SampleResultCode::kSuccess);
}

std::int32_t SamplesManager::SetSampleFromPath(const std::string& path, std::int32_t sampleParamId,
                                               bool writeProcessorPath)
{
    AudioSample sample(path, 0);
    if (!path.empty())
    {
        const std::string normalised = SamplePaths::WeaklyCanonicalPath(path);
        std::string root;
        std::string relative;
        std::int32_t rootIndex = -1;
        if (FindRootFolder(normalised, root, relative, rootIndex))
        {
            sample = AudioSample(relative, 0);
            sample.mFolderIndex = rootIndex;
        }
    }
    const int index = IndexOf(mSampleParamIds, sampleParamId);
    if (index >= 0)
        WriteDataParam(sampleParamId, AudioSample::Serialize(sample));
    if (!writeProcessorPath)
        return Code(SampleResultCode::kSuccess);
    if (index < 0)
        return Code(SampleResultCode::kInternalError);
    const std::int32_t processorId = mProcessorParamIds[static_cast<std::size_t>(index)];
    if (path.empty())
    {
        WriteDataParam(processorId, {});
        return Code(SampleResultCode::kEmptySample);
    }
    if (path.size() > kMaxProcessorPathBytes)
    {
        WriteDataParam(processorId, {});
        return Code(SampleResultCode::kPathTooLong);
    }
    WriteProcessorText(mChangeSource, processorId, path);
    return Code(SampleResultCode::kSuccess);
}

std::int32_t SamplesManager::SetProcessorPath(const std::string& path, std::int32_t paramId)
{
    if (path.size() > kMaxProcessorPathBytes)
    {
        WriteDataParam(paramId, {});
        return Code(SampleResultCode::kPathTooLong);
    }
    WriteProcessorText(mChangeSource, paramId, path);
    return Code(SampleResultCode::kSuccess);
}

AudioSample SamplesManager::GetAudioSample(std::int32_t sampleParamId) const
{
    if (IndexOf(mSampleParamIds, sampleParamId) < 0)
        return AudioSample();
    return AudioSample::Deserialize(mHost->GetParamBytes(sampleParamId));
}

void SamplesManager::ApplyStoredSample(std::int32_t sampleParamId)
{
    std::string path;
    const std::int32_t result = ApplyAudioSample(GetAudioSample(sampleParamId), sampleParamId, false, path);
    if (result != Code(SampleResultCode::kSuccess) && result != Code(SampleResultCode::kEmptySample) &&
        !path.empty())
        SamplesLog::Log("preset", LogLevel::Error, "Missing sample: ", path, ": ",
                        GetSampleResultText(result));
    NotifyStatus(sampleParamId, result, path);
}

void SamplesManager::RefreshSamples()
{
    FlagScope handling(mWriting);
    for (const std::int32_t id : mSampleParamIds)
        ApplyStoredSample(id);
}

void SamplesManager::OnProcessorPathChanged(std::size_t sampleIndex)
{
    const std::int32_t sampleId = mSampleParamIds[sampleIndex];
    const std::int32_t processorId = mProcessorParamIds[sampleIndex];
    std::string text = UpToZero(mHost->GetParamBytes(processorId));
    const bool relative = !SamplePaths::IsCompletePath(text);
    if (relative && !text.empty())
        text = SamplePaths::JoinPath(mSamplesFolder, text);
    std::string resolved;
    const std::int32_t result = ResolveSamplePath(GetAudioSample(sampleId), resolved);
    const bool same = result == Code(SampleResultCode::kSuccess) && !text.empty() &&
                      SamplePaths::WeaklyCanonicalPath(text) == SamplePaths::WeaklyCanonicalPath(resolved);
    if (same)
    {
        if (relative)
            WriteProcessorText(kHostChangeSource, processorId, text);
        return;
    }
    SetSampleFromPath(text, sampleId, relative);
}

void SamplesManager::ParamChanged(std::int32_t paramId)
{
    if (mWriting)
        return;
    FlagScope handling(mWriting);
    if (IndexOf(mSampleParamIds, paramId) >= 0)
    {
        ApplyStoredSample(paramId);
        return;
    }
    const int processorIndex = IndexOf(mProcessorParamIds, paramId);
    if (processorIndex >= 0)
        OnProcessorPathChanged(static_cast<std::size_t>(processorIndex));
}

SampleExportInfo SamplesManager::GetExportInfo() const
{
    SampleExportInfo info;
    for (const std::int32_t id : mSampleParamIds)
        info.mSampleParams.push_back(mHost->GetParamName(id));
    for (const std::int32_t id : mProcessorParamIds)
        info.mProcessorParams.push_back(mHost->GetParamName(id));
    info.mIgnoredExtensions = mIgnoredExportExtensions;
    info.mIgnoredFolders = mIgnoredExportFolders;
    info.mExportSubfolders = mExportSubfolders;
    info.mSamplesFolder = mSamplesFolder;
    // The other roots (the user's samples folder among them) hold samples
    // the presets may name too, so they may be sent to the hardware.
    for (std::int32_t slot = 0; slot < FilePathIndexer::kCapacity; ++slot)
    {
        std::string root;
        if (mIndexer.GetPath(slot, root) && root != mSamplesFolder)
            info.mOtherSampleFolders.push_back(root);
    }
    info.mFullInAppExport = mFullInAppExport;
    return info;
}

} // namespace Quenmar::JuceQuenmarLib
