#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The audio of one sample slot.
struct SampleSlotData
{
    /// 0: no sample, 1: mono, 2: stereo.
    std::int32_t mChannels = 0;
    float mSampleRate = 44100.0f;
    std::uint64_t mFrames = 0;
    /// Every frame the file's header promises (up to the loader's limits) was read.
    bool mWhole = true;
    std::vector<float> mFirst;
    std::vector<float> mSecond;
};

/// Reads a sample file for a sample memory or a waveform view, never more
/// than kMaxDecodedBytes of samples and never what is not a regular file (a
/// pipe would hold the read forever). Immutable once made: one loader may
/// read on a worker thread while the message thread keeps it.
class SampleFileLoader
{
public:
    /// Which regular files may be read.
    enum class Reach
    {
        /// Only files inside the folders (links and ".." resolved).
        InsideFolders,
        /// Any regular file: the user's own samples lie wherever the user keeps them.
        AnyFile,
    };

    /// Longest decoded sample kept in memory (both channels, 32-bit floats).
    static constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{512} << 20;
    static constexpr std::uint64_t kMinDurationMs = 1;

    /// maxDurationMs 0 reads whole files (up to the size cap). A file shorter
    /// than minDurationMs is refused; with 0 every file that opens is read,
    /// one without frames too (a view shows it as the sound it is).
    SampleFileLoader(std::vector<std::string> folders, std::uint64_t maxDurationMs,
                     Reach reach = Reach::InsideFolders, std::uint64_t minDurationMs = kMinDurationMs);

    /// True with the slot's new data; false with the text to show the user.
    bool Load(const std::string& path, SampleSlotData& data, std::string& error) const;
    /// True when path names a regular file inside one of the folders (links and ".." resolved).
    bool IsInsideFolders(const std::string& path) const;
    /// True when Load hands path to the file reader (the reach allows it).
    bool Accepts(const std::string& path) const;

    std::uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }
    const std::vector<std::string>& GetFolders() const { return mFolders; }

private:
    bool Read(const std::string& path, SampleSlotData& data, std::string& error) const;

    std::vector<std::string> mFolders;
    std::uint64_t mMaxDurationMs;
    Reach mReach;
    std::uint64_t mMinDurationMs;
};

} // namespace Quenmar::JuceQuenmarLib
