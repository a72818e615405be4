#include "widgets/samplememory/SampleFileLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Samples/SndfileWrapper.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kCategory = "gui";
/// The duration of one frame in ms is this over the rate, in single precision.
constexpr float kMsPerFrameNumerator = 999.99994f;
constexpr int kMono = 1;
constexpr int kStereo = 2;

std::string MissingFileError(const std::string& path)
{
    return "An error occured when trying to load the sample " + path +
           ". The file may be missing or is not a valid audio file.";
}

/// The canonical form of a path that exists, else empty.
std::filesystem::path Canonical(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(std::filesystem::u8path(path), error);
    return error ? std::filesystem::path() : canonical;
}

bool StartsWith(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
    {
        if (f->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return p != path.end();
}

} // namespace

SampleFileLoader::SampleFileLoader(std::vector<std::string> folders, std::uint64_t maxDurationMs, Reach reach,
                                   std::uint64_t minDurationMs)
    : mFolders(std::move(folders)), mMaxDurationMs(maxDurationMs), mReach(reach),
      mMinDurationMs(minDurationMs)
{
}

bool SampleFileLoader::Accepts(const std::string& path) const
{
    if (mReach == Reach::InsideFolders)
        return IsInsideFolders(path);
    const std::filesystem::path file = Canonical(path);
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

bool SampleFileLoader::IsInsideFolders(const std::string& path) const
{
    const std::filesystem::path file = Canonical(path);
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error))
        return false;
    return std::any_of(mFolders.begin(), mFolders.end(),
                       [&](const std::string& folder)
                       {
                           const std::filesystem::path root = Canonical(folder);
                           return !root.empty() && StartsWith(file, root);
                       });
}

bool SampleFileLoader::Load(const std::string& path, SampleSlotData& data, std::string& error) const
{
    if (!Accepts(path))
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, "sample memory: refused ", path,
                    mReach == Reach::InsideFolders ? ": not a file inside the sample folders"
                                                   : ": not a regular file");
        error = MissingFileError(path);
        return false;
    }
    try
    {
        return Read(path, data, error);
    }
    catch (const std::exception& e)
    {
        error = "The following error occured when trying to load the sample " + path + ": " + e.what();
    }
    catch (...)
    {
        error = "An unknown error occured when trying to load the sample " + path +
                ". It is possible that you are trying to load a file too heavy for your system.";
    }
    return false;
}

bool SampleFileLoader::Read(const std::string& path, SampleSlotData& data, std::string& error) const
{
    SndfileWrapper::SoundFile file; // closed when it goes, whatever happens
    if (!SndfileWrapper::Open(file, path) || !file.IsOpen() || file.GetInfo().frames < 0 ||
        (file.GetInfo().frames == 0 && mMinDurationMs != 0) || file.GetInfo().samplerate <= 0)
    {
        error = MissingFileError(path);
        return false;
    }
    const SF_INFO& info = file.GetInfo();
    const auto rate = static_cast<std::uint64_t>(info.samplerate);
    const std::uint64_t cap = kMaxDecodedBytes / (sizeof(float) * static_cast<std::uint64_t>(kStereo));
    SampleSlotData result;
    const bool whole = SndfileWrapper::ReadChannels(file, result.mFirst, result.mSecond, mMaxDurationMs, cap);
    const auto got = static_cast<std::uint64_t>(result.mFirst.size());
    if (got == cap && static_cast<std::uint64_t>(info.frames) > cap)
        QUENMAR_LOG(kCategory, LogLevel::Warning, "sample memory: ", path, " is cut to its first ", cap,
                    " frames");
    const float duration = static_cast<float>(got) * (kMsPerFrameNumerator / static_cast<float>(rate));
    // Without a minimum nothing read is too short: only a channel layout
    // that reads nothing is refused.
    if (mMinDurationMs == 0 && info.channels != kMono && info.channels != kStereo)
    {
        error = MissingFileError(path);
        return false;
    }
    if (duration < static_cast<float>(mMinDurationMs))
    {
        error = path + " length is less than " + std::to_string(mMinDurationMs) + "ms.";
        // A header that promises frames the file does not hold fails the same
        // way at every load while the file stays as it is.
        if (!whole && (info.channels == kMono || info.channels == kStereo))
            SndfileWrapper::RememberUnreadable(path, "the file holds fewer frames than its header says");
        return false;
    }
    result.mChannels = info.channels;
    result.mSampleRate = static_cast<float>(info.samplerate);
    result.mFrames = got;
    result.mWhole = whole;
    data = std::move(result);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
