#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// What the import check learns of a sample file without decoding it.
struct SampleFileFacts
{
    bool mOpened = false;
    std::int64_t mFrames = 0;
    std::int32_t mSampleRate = 0;
    std::int32_t mChannels = 0;
    /// Set when the file is refused before or while opening it.
    std::string mError;
};

/// Opens sample files for the import check. The path comes from other
/// widgets (and through them from presets and drops), so only regular files
/// inside the sample folders are opened, and files too large to be decoded
/// by the sample readers are refused up front. Immutable: one probe may run
/// on a worker thread while the message thread keeps it.
class SampleFileProbe
{
public:
    /// Largest file opened at all.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

    explicit SampleFileProbe(std::vector<std::string> folders);

    /// Whether the path is a regular file inside one of the folders.
    bool IsAllowed(const std::string& path) const;
    /// The file's facts; mOpened false with mError on any refusal.
    SampleFileFacts Probe(const std::string& path) const;

    const std::vector<std::string>& GetFolders() const { return mFolders; }

private:
    std::vector<std::string> mFolders;
};

} // namespace Quenmar::JuceQuenmarLib
