#pragma once

#include <sndfile.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// Reading sample files through libsndfile, linked from the system's
/// package. Paths are UTF-8 texts, as libsndfile takes them on this platform.
namespace SndfileWrapper
{

/// One sample file opened for reading; closed when destroyed. Used by one
/// thread at a time (its owner).
class SoundFile
{
public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool IsOpen() const { return mHandle != nullptr; }
    const SF_INFO& GetInfo() const { return mInfo; }

private:
    friend bool Open(SoundFile& file, const std::string& path);
    friend int Close(SoundFile& file);
    friend std::int64_t ReadFramesFloat(SoundFile& file, float* buffer, std::int64_t frames);

    SNDFILE* mHandle = nullptr;
    SF_INFO mInfo{};
};

/// Closes what the record holds, then opens the file read-only. An empty
/// path opens nothing and gives true. False (logged with libsndfile's error
/// text) when the file cannot be read; a file that failed is not handed to
/// libsndfile again while it keeps its size and modification time
/// (UnreadableSampleFiles), and fails with the same error.
bool Open(SoundFile& file, const std::string& path);
/// Remembers that the file, as it is now, holds no audio that can be read,
/// though it opened (its header promises frames that are not there): it is
/// not handed to libsndfile again until it changes, and opening it fails
/// with this error.
void RememberUnreadable(const std::string& path, const std::string& error);
/// Closes the file (a failure is logged); always 0.
int Close(SoundFile& file);
/// Reads up to `frames` frames of interleaved floats; the number of frames read
/// (0 when nothing is open).
std::int64_t ReadFramesFloat(SoundFile& file, float* buffer, std::int64_t frames);
/// Reads an open file's frames into one vector per channel: a mono file into
/// `left` alone (`right` untouched), a stereo file split into both. Reads the
/// whole file, or at most `maxDurationMs` of it when that is not 0, and never
/// more than `frameCap` frames. The vectors hold what was read: they grow by
/// what the file really holds, never by what its header claims. False for
/// another channel count (nothing read) or when fewer frames came than wanted.
bool ReadChannels(SoundFile& file, std::vector<float>& left, std::vector<float>& right,
                  std::uint64_t maxDurationMs,
                  std::uint64_t frameCap = std::numeric_limits<std::uint64_t>::max());
/// The error text of this thread's last open (libsndfile's "No Error." after
/// one that succeeded).
std::string LastErrorText();

} // namespace SndfileWrapper

} // namespace Quenmar::JuceQuenmarLib
