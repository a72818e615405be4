#include "Samples/SndfileWrapper.h"

#include "Samples/SamplesLog.h"
#include "Samples/UnreadableSampleFiles.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace Quenmar::JuceQuenmarLib::SndfileWrapper
{

namespace
{
const char* const kCategory = "audio_engine";
/// libsndfile keeps one error for the process, which another thread's open
/// overwrites, and has none for a file that was not handed to it again.
thread_local std::string tLastError;
constexpr std::uint64_t kMsPerSecond = 1000;
/// Frames read in one call.
constexpr std::uint64_t kBlockFrames = 512;
constexpr int kMono = 1;
constexpr int kStereo = 2;
} // namespace

SoundFile::~SoundFile()
{
    Close(*this);
}

bool Open(SoundFile& file, const std::string& path)
{
    Close(file);
    if (path.empty())
        return true;
    UnreadableSampleFiles& unreadable = UnreadableSampleFiles::Shared();
    const std::optional<UnreadableSampleFiles::Stamp> stamp = UnreadableSampleFiles::StampOf(path);
    if (!stamp)
        unreadable.Forget(path);
    else if (std::optional<std::string> error = unreadable.Find(path, *stamp))
    {
        file.mInfo = SF_INFO{};
        tLastError = std::move(*error);
        SamplesLog::Log(kCategory, LogLevel::Warning, "libsndfile: not opening ", path,
                        " again, unchanged since it failed: ", tLastError);
        return false;
    }
    SF_INFO info{};
    SNDFILE* handle = sf_open(path.c_str(), SFM_READ, &info);
    if (handle == nullptr)
    {
        file.mInfo = SF_INFO{};
        tLastError = sf_strerror(nullptr);
        // A system error (no such file, no permission) comes before any codec
        // is set up, and is mended without the file changing.
        if (stamp && sf_error(nullptr) != SF_ERR_SYSTEM)
            unreadable.Remember(path, *stamp, tLastError);
        SamplesLog::LogLocated(kCategory, LogLevel::Error, __FILE__, __LINE__, __func__,
                               "libsndfile error: ", tLastError);
        return false;
    }
    file.mHandle = handle;
    file.mInfo = info;
    tLastError = sf_strerror(handle);
    SamplesLog::Log(kCategory, LogLevel::Notice, "libsndfile: Opened sample file ", path);
    return true;
}

void RememberUnreadable(const std::string& path, const std::string& error)
{
    if (const std::optional<UnreadableSampleFiles::Stamp> stamp = UnreadableSampleFiles::StampOf(path))
        UnreadableSampleFiles::Shared().Remember(path, *stamp, error);
}

int Close(SoundFile& file)
{
    if (file.mHandle != nullptr && sf_close(file.mHandle) != 0)
        SamplesLog::Log(kCategory, LogLevel::Error, "libsndfile: error while closing sample file");
    file.mHandle = nullptr;
    return 0;
}

std::int64_t ReadFramesFloat(SoundFile& file, float* buffer, std::int64_t frames)
{
    if (file.mHandle == nullptr || buffer == nullptr || frames <= 0)
        return 0;
    return sf_readf_float(file.mHandle, buffer, frames);
}

bool ReadChannels(SoundFile& file, std::vector<float>& left, std::vector<float>& right,
                  std::uint64_t maxDurationMs, std::uint64_t frameCap)
{
    const SF_INFO& info = file.GetInfo();
    if (info.channels != kMono && info.channels != kStereo)
        return false;
    auto wanted = static_cast<std::uint64_t>(std::max<sf_count_t>(info.frames, 0));
    const auto rate = static_cast<std::uint64_t>(std::max(info.samplerate, 0));
    // A duration whose frames pass the 64-bit range limits nothing a file can hold.
    const bool limited = maxDurationMs != 0 &&
                         (rate == 0 || maxDurationMs <= std::numeric_limits<std::uint64_t>::max() / rate);
    if (limited)
        wanted = std::min(wanted, maxDurationMs * rate / kMsPerSecond);
    wanted = std::min(wanted, frameCap);
    const bool stereo = info.channels == kStereo;
    left.clear();
    if (stereo)
        right.clear();
    std::vector<float> block(kBlockFrames * static_cast<std::size_t>(info.channels));
    std::uint64_t read = 0;
    while (read < wanted)
    {
        const std::uint64_t asked = std::min(kBlockFrames, wanted - read);
        const std::int64_t got = ReadFramesFloat(file, block.data(), static_cast<std::int64_t>(asked));
        if (got <= 0)
            break;
        const auto frames = static_cast<std::size_t>(got);
        for (std::size_t frame = 0; frame < frames; ++frame)
        {
            if (stereo)
            {
                left.push_back(block[2 * frame]);
                right.push_back(block[2 * frame + 1]);
            }
            else
                left.push_back(block[frame]);
        }
        read += static_cast<std::uint64_t>(got);
    }
    return read == wanted;
}

std::string LastErrorText()
{
    return tLastError;
}

} // namespace Quenmar::JuceQuenmarLib::SndfileWrapper
