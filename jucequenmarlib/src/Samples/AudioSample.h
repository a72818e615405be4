#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quenmar::JuceQuenmarLib
{

/// The record a sample parameter holds: the sample file's path, relative to
/// one of the samples manager's root folders or used by itself. It travels in
/// presets, host states and export archives, so its bytes are fixed (the
/// portable binary archive at library version 10) and read back exactly.
struct AudioSample
{
    static constexpr std::size_t kPathBytes = 256;
    static constexpr std::size_t kMaxPathLength = kPathBytes - 1;

    std::array<char, kPathBytes> mPath{}; ///< UTF-8, "/" separated, zero-padded
    std::uint64_t mPathLength = 0;        ///< text bytes in mPath
    std::int32_t mState = -1;             ///< 0 for a record made from a path; -1 empty
    std::int32_t mFolderIndex = -1;       ///< root slot the path is relative to; -1 = the path by itself

    AudioSample() = default;
    AudioSample(std::string_view path, std::int32_t state);

    /// Copies at most 255 bytes, always zero-terminated.
    void SetPath(std::string_view path);
    /// The first mPathLength bytes (what export and import read).
    std::string GetPath() const;
    /// mPath up to its first zero byte (what resolution reads).
    std::string GetPathText() const;

    static std::string Serialize(const AudioSample& sample);
    /// Never throws: a damaged record is logged and read as far as it goes.
    static AudioSample Deserialize(std::string_view bytes);

    bool operator==(const AudioSample& other) const
    {
        return mPath == other.mPath && mPathLength == other.mPathLength && mState == other.mState &&
               mFolderIndex == other.mFolderIndex;
    }
};

} // namespace Quenmar::JuceQuenmarLib
