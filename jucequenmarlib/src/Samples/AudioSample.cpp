#include "Samples/AudioSample.h"

#include "Samples/SamplesLog.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kSignature = "serialization::archive";
constexpr std::uint8_t kLibraryVersion = 10;
constexpr std::uint8_t kBigEndianFlag = 0x40;
constexpr std::size_t kMaxSignatureLengthBytes = 8;
constexpr std::size_t kMaxVersionBytes = 2;
constexpr std::size_t kMaxTrackingBytes = 1;
constexpr std::size_t kMaxClassVersionBytes = 4;
constexpr std::size_t kMaxLengthBytes = 8;
constexpr std::size_t kMaxIntBytes = 4;
constexpr std::uint64_t kMaxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

/// The archive could not be read: damaged, foreign or too new.
class AudioSampleArchiveError : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void WritePortable(std::string& out, std::int64_t value)
{
    if (value == 0)
    {
        out.push_back('\0');
        return;
    }
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string bytes;
    for (; magnitude != 0; magnitude >>= 8)
        bytes.push_back(static_cast<char>(magnitude & 0xFFu));
    const auto size = static_cast<std::int8_t>(bytes.size());
    out.push_back(static_cast<char>(negative ? -size : size));
    out += bytes;
}

class PortableReader
{
public:
    explicit PortableReader(std::string_view bytes) : mBytes(bytes) {}

    std::uint8_t ReadByte()
    {
        if (mPosition >= mBytes.size())
            throw AudioSampleArchiveError("input stream error");
        return static_cast<std::uint8_t>(mBytes[mPosition++]);
    }
    std::string_view ReadBytes(std::size_t count)
    {
        if (count > mBytes.size() - mPosition)
            throw AudioSampleArchiveError("input stream error");
        const std::string_view bytes = mBytes.substr(mPosition, count);
        mPosition += count;
        return bytes;
    }
    /// A signed value; a magnitude past the signed 64-bit range (INT64_MIN's
    /// included, which has no positive counterpart) is refused before it is
    /// converted or negated.
    std::int64_t ReadPortable(std::size_t maxBytes)
    {
        const PortableValue value = ReadPortableValue(maxBytes);
        if (value.mMagnitude > kMaxMagnitude)
            throw AudioSampleArchiveError("integer out of the 64-bit range");
        const auto magnitude = static_cast<std::int64_t>(value.mMagnitude);
        return value.mNegative ? -magnitude : magnitude;
    }
    /// A count of bytes that follow or that a field holds: refused when
    /// negative or above the field's size, before it is used.
    std::uint64_t ReadLength(const char* what, std::size_t maxBytes, std::uint64_t maxLength)
    {
        const PortableValue value = ReadPortableValue(maxBytes);
        if (value.mNegative)
            throw AudioSampleArchiveError(std::string(what) + " -" + std::to_string(value.mMagnitude) +
                                          " is negative");
        if (value.mMagnitude > maxLength)
            throw AudioSampleArchiveError(std::string(what) + " " + std::to_string(value.mMagnitude) +
                                          " is over " + std::to_string(maxLength));
        return value.mMagnitude;
    }
    void SetBigEndian(bool bigEndian) { mBigEndian = bigEndian; }

private:
    struct PortableValue
    {
        bool mNegative = false;
        std::uint64_t mMagnitude = 0;
    };

    /// The size byte and the magnitude it announces, as stored (no arithmetic
    /// on the sign).
    PortableValue ReadPortableValue(std::size_t maxBytes)
    {
        const auto size = static_cast<std::int8_t>(ReadByte());
        PortableValue value;
        if (size == 0)
            return value;
        value.mNegative = size < 0;
        const auto count = static_cast<std::size_t>(value.mNegative ? -size : size);
        if (count > maxBytes)
            throw AudioSampleArchiveError("integer too large for its field");
        std::string bytes(ReadBytes(count));
        if (mBigEndian)
            std::reverse(bytes.begin(), bytes.end());
        for (std::size_t i = 0; i < count; ++i)
            value.mMagnitude |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        return value;
    }

    std::string_view mBytes;
    std::size_t mPosition = 0;
    bool mBigEndian = false;
};

void ReadRecord(PortableReader& reader, AudioSample& sample)
{
    const std::uint64_t signatureLength =
        reader.ReadLength("signature length", kMaxSignatureLengthBytes, kSignature.size());
    if (signatureLength != kSignature.size() || reader.ReadBytes(kSignature.size()) != kSignature)
        throw AudioSampleArchiveError("invalid signature");
    if (reader.ReadPortable(kMaxVersionBytes) > kLibraryVersion)
        throw AudioSampleArchiveError("unsupported version");
    reader.SetBigEndian((reader.ReadByte() & kBigEndianFlag) != 0);
    reader.ReadPortable(kMaxTrackingBytes);
    reader.ReadPortable(kMaxClassVersionBytes);
    const std::string_view path = reader.ReadBytes(AudioSample::kPathBytes);
    std::copy(path.begin(), path.end(), sample.mPath.begin());
    sample.mPathLength =
        reader.ReadLength("sample path length", kMaxLengthBytes, AudioSample::kMaxPathLength);
    sample.mState = static_cast<std::int32_t>(reader.ReadPortable(kMaxIntBytes));
    sample.mFolderIndex = static_cast<std::int32_t>(reader.ReadPortable(kMaxIntBytes));
}
} // namespace

AudioSample::AudioSample(std::string_view path, std::int32_t state) : mState(state)
{
    SetPath(path);
}

void AudioSample::SetPath(std::string_view path)
{
    mPath.fill('\0');
    const std::size_t length = std::min(path.size(), kMaxPathLength);
    std::copy_n(path.begin(), length, mPath.begin());
    mPathLength = length;
}

std::string AudioSample::GetPath() const
{
    return std::string(mPath.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(mPathLength, kMaxPathLength)));
}

std::string AudioSample::GetPathText() const
{
    return std::string(mPath.data(), strnlen(mPath.data(), kPathBytes));
}

std::string AudioSample::Serialize(const AudioSample& sample)
{
    std::string out;
    WritePortable(out, static_cast<std::int64_t>(kSignature.size()));
    out += kSignature;
    WritePortable(out, kLibraryVersion);
    out.push_back('\0');   // flags: little-endian
    WritePortable(out, 0); // no tracking
    WritePortable(out, 0); // class version
    out.append(sample.mPath.data(), kPathBytes);
    WritePortable(out, static_cast<std::int64_t>(sample.mPathLength));
    WritePortable(out, sample.mState);
    WritePortable(out, sample.mFolderIndex);
    return out;
}

AudioSample AudioSample::Deserialize(std::string_view bytes)
{
    AudioSample sample;
    if (bytes.empty() || bytes[0] == '\0')
        return sample;
    try
    {
        PortableReader reader(bytes);
        ReadRecord(reader, sample);
    }
    catch (const AudioSampleArchiveError& error)
    {
        SamplesLog::Log(
            "parameters", LogLevel::Error,
            "[AudioSample]: Unable to deserialize audio sample data, boost exception: ", error.what());
    }
    catch (const std::exception& error)
    {
        SamplesLog::Log("parameters", LogLevel::Error,
                        "[AudioSample]: Unable to deserialize audio sample data with error : ", error.what());
    }
    catch (...)
    {
        SamplesLog::Log("parameters", LogLevel::Error,
                        "[AudioSample]: Unable to deserialize audio sample data");
    }
    return sample;
}

} // namespace Quenmar::JuceQuenmarLib
