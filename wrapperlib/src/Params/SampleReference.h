#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib
{

/// The default content of an audio-sample parameter: a sample path (at most
/// 255 bytes kept) and two indexes, serialised as a small little-endian
/// record {uint32 path length, path bytes, int32 first index, int32 second
/// index}. The samples subsystem reads and writes the same record.
struct SampleReference
{
    static constexpr size_t kMaxPathBytes = 255;
    /// Size of the data of a sample-path parameter.
    static constexpr size_t kPathDataSize = 260;

    std::string mPath;
    int32_t mFirstIndex = -1;
    int32_t mSecondIndex = -1;

    std::vector<uint8_t> Serialize() const;
    /// False (and the reference unchanged) when the bytes are not such a record.
    bool Deserialize(const uint8_t* bytes, size_t length);
};

} // namespace Quenmar::WrapperLib
