#include "graphics/ImageHeader.h"

#include "graphics/GraphicsLog.h"
#include "graphics/ResourceLimits.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kHeaderBytes = 24;
constexpr int kJpegSegmentBytes = 12;
using Header = std::array<std::uint8_t, kHeaderBytes>;

std::uint32_t BigEndian16(const std::uint8_t* b)
{
    return (static_cast<std::uint32_t>(b[0]) << 8) | b[1];
}

std::uint32_t LittleEndian16(const std::uint8_t* b)
{
    return (static_cast<std::uint32_t>(b[1]) << 8) | b[0];
}

std::uint32_t BigEndian32(const std::uint8_t* b)
{
    return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
           (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
}

std::uint32_t LittleEndian32(const std::uint8_t* b)
{
    return (static_cast<std::uint32_t>(b[3]) << 24) | (static_cast<std::uint32_t>(b[2]) << 16) |
           (static_cast<std::uint32_t>(b[1]) << 8) | b[0];
}

bool IsJpeg(const Header& b)
{
    return b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

/// C0..C3, C9..CB: the start-of-frame markers that carry the size (C8 is reserved).
bool IsStartOfFrame(std::uint8_t marker)
{
    return (marker & 0xF4) == 0xC0 && marker != 0xC8;
}

bool IsPng(const Header& b)
{
    static constexpr std::uint8_t kSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return std::memcmp(b.data(), kSignature, sizeof(kSignature)) == 0 &&
           std::memcmp(b.data() + 12, "IHDR", 4) == 0;
}

std::optional<ImageSize> Checked(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || width > ResourceLimits::kMaxImageSide ||
        height > ResourceLimits::kMaxImageSide)
    {
        GraphicsLog::Log(LogLevel::Error, "[QuenmarImageManager] Image header gives a size of ", width, " x ",
                         height, ", refused (each side 1 to ", ResourceLimits::kMaxImageSide, ")");
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageSize> ReadJpegSize(juce::InputStream& stream, juce::int64 base, juce::int64 length,
                                      Header& b)
{
    juce::int64 position = 2;
    while (!IsStartOfFrame(b[3]))
    {
        position += 2 + BigEndian16(&b[4]);
        if (length < base + position + kJpegSegmentBytes)
        {
            return std::nullopt;
        }
        if (!stream.setPosition(base + position) ||
            stream.read(&b[2], kJpegSegmentBytes) != kJpegSegmentBytes || b[2] != 0xFF)
        {
            return std::nullopt;
        }
    }
    return Checked(BigEndian16(&b[9]), BigEndian16(&b[7]));
}

} // namespace

std::optional<ImageSize> ReadImageSizeFromStream(juce::InputStream& stream)
{
    const juce::int64 base = stream.getPosition();
    const juce::int64 length = stream.getTotalLength();
    if (length >= 0 && length - base < kHeaderBytes)
    {
        return std::nullopt;
    }
    Header b{};
    const int got = stream.read(b.data(), kHeaderBytes);
    if (got >= 3 && IsJpeg(b))
    {
        return ReadJpegSize(stream, base, length, b);
    }
    if (got != kHeaderBytes)
    {
        return std::nullopt;
    }
    if (std::memcmp(b.data(), "GIF", 3) == 0)
    {
        return Checked(LittleEndian16(&b[6]), LittleEndian16(&b[8]));
    }
    if (IsPng(b))
    {
        return Checked(BigEndian32(&b[16]), BigEndian32(&b[20]));
    }
    if (std::memcmp(b.data(), "ASTR", 4) == 0)
    {
        return Checked(LittleEndian32(&b[12]), LittleEndian32(&b[16]));
    }
    return std::nullopt;
}

std::optional<ImageSize> ReadImageSizeFromHeader(const std::string& path)
{
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0)
    {
        return std::nullopt;
    }
    juce::FileInputStream stream{juce::File(juce::String::fromUTF8(path.c_str()))};
    if (!stream.openedOk())
    {
        return std::nullopt;
    }
    return ReadImageSizeFromStream(stream);
}

} // namespace Quenmar::JuceQuenmarLib
