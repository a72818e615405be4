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
constexpr std::uint64_t kMsPerSecond = 1000;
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

/// Frames read in one call: what is held grows by what the file really
/// holds, never by what its header claims (a few hundred bytes may claim 2^36
/// frames).
constexpr std::uint64_t kReadChunkFrames = std::uint64_t{1} << 16;

/// Reads up to `frames` frames, chunk by chunk: the chunks of interleaved
/// floats, each full but the last.
std::vector<std::vector<float>> ReadChunks(SndfileWrapper::SoundFile& file, std::uint64_t frames)
{
    const auto channels = static_cast<std::uint64_t>(file.GetInfo().channels);
    std::vector<std::vector<float>> chunks;
    for (std::uint64_t got = 0; got < frames;)
    {
        const std::uint64_t wanted = std::min(kReadChunkFrames, frames - got);
        std::vector<float> chunk(wanted * channels);
        const std::int64_t read =
            SndfileWrapper::ReadFramesFloat(file, chunk.data(), static_cast<std::int64_t>(wanted));
        const auto taken = static_cast<std::uint64_t>(std::max<std::int64_t>(read, 0));
        chunk.resize(taken * channels);
        if (taken > 0)
            chunks.push_back(std::move(chunk));
        got += taken;
        if (taken < wanted)
            break;
    }
    return chunks;
}

/// Splits the interleaved chunks into the slot's channels.
void Deinterleave(const std::vector<std::vector<float>>& chunks, SampleSlotData& data)
{
    data.mFirst.resize(data.mFrames);
    if (data.mChannels == kStereo)
        data.mSecond.resize(data.mFrames);
    const auto channels = static_cast<std::size_t>(data.mChannels);
    std::size_t frame = 0;
    for (const std::vector<float>& chunk : chunks)
        for (std::size_t n = 0; n < chunk.size(); n += channels, ++frame)
        {
            data.mFirst[frame] = chunk[n];
            if (data.mChannels == kStereo)
                data.mSecond[frame] = chunk[n + 1];
        }
}

} // namespace

SampleFileLoader::SampleFileLoader(std::vector<std::string> folders, std::uint64_t maxDurationMs)
    : mFolders(std::move(folders)), mMaxDurationMs(maxDurationMs)
{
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
    if (!IsInsideFolders(path))
    {
        QUENMAR_LOG(kCategory, LogLevel::Error, "sample memory: refused ", path,
                    ": not a file inside the sample folders");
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
    if (!SndfileWrapper::Open(file, path) || !file.IsOpen() || file.GetInfo().frames <= 0 ||
        file.GetInfo().samplerate <= 0)
    {
        error = MissingFileError(path);
        return false;
    }
    const SF_INFO& info = file.GetInfo();
    const auto rate = static_cast<std::uint64_t>(info.samplerate);
    auto frames = static_cast<std::uint64_t>(info.frames);
    if (mMaxDurationMs != 0)
        frames = std::min(frames, mMaxDurationMs * rate / kMsPerSecond);
    const bool readable = info.channels == kMono || info.channels == kStereo;
    if (!readable)
        frames = 0;
    const std::uint64_t cap = kMaxDecodedBytes / (sizeof(float) * static_cast<std::uint64_t>(kStereo));
    if (frames > cap)
    {
        QUENMAR_LOG(kCategory, LogLevel::Warning, "sample memory: ", path, " is cut to its first ", cap,
                    " frames");
        frames = cap;
    }
    const std::vector<std::vector<float>> chunks = ReadChunks(file, frames);
    std::uint64_t got = 0;
    for (const std::vector<float>& chunk : chunks)
        got += chunk.size() / static_cast<std::uint64_t>(info.channels);
    const float duration = static_cast<float>(got) * (kMsPerFrameNumerator / static_cast<float>(rate));
    if (duration < static_cast<float>(kMinDurationMs))
    {
        error = path + " length is less than " + std::to_string(kMinDurationMs) + "ms.";
        // A header that promises frames the file does not hold fails the same
        // way at every load while the file stays as it is.
        if (got < frames)
            SndfileWrapper::RememberUnreadable(path, "the file holds fewer frames than its header says");
        return false;
    }
    SampleSlotData result;
    result.mChannels = info.channels;
    result.mSampleRate = static_cast<float>(info.samplerate);
    result.mFrames = got;
    Deinterleave(chunks, result);
    data = std::move(result);
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
