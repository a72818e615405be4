#pragma once

#include <cstdint>
#include <string>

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
/// widgets (file choosers, drops), so only regular files are opened (never a
/// folder, a pipe or a device), and files too large to be decoded by the
/// sample readers are refused up front. Stateless: a probe may run on a
/// worker thread while the message thread keeps it.
class SampleFileProbe
{
public:
    /// Largest file opened at all.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

    /// Whether the path names a regular file (through links).
    bool IsAllowed(const std::string& path) const;
    /// The file's facts; mOpened false with mError on any refusal.
    SampleFileFacts Probe(const std::string& path) const;
};

} // namespace Quenmar::JuceQuenmarLib
