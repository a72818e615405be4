#include "graphics/ImageStripFile.h"

#include "graphics/GraphicsLog.h"
#include "graphics/ImageFileDecoder.h"
#include "graphics/ImageHeader.h"
#include "graphics/ResourceLimits.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr juce::int64 kOffsetTablePosition = 20;
constexpr int kWordBytes = 4;

bool ReadWord(juce::InputStream& stream, std::uint32_t& value)
{
    std::uint8_t b[kWordBytes];
    if (stream.read(b, kWordBytes) != kWordBytes)
    {
        return false;
    }
    value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
            (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

juce::Image Fail(const std::string& path, const std::string& why)
{
    GraphicsLog::Log(LogLevel::Error, "Failed to read image strip file '", path, "': ", why);
    return {};
}

struct StripHeader
{
    std::uint32_t mCount = 0;
    std::uint32_t mWidth = 0;
    std::uint32_t mHeight = 0;
    std::vector<std::uint32_t> mOffsets;
};

/// Checks what the header says against the file; empty text when sound.
std::string CheckHeader(const StripHeader& header, juce::int64 fileLength)
{
    if (header.mCount > ResourceLimits::kMaxStripFrames)
    {
        return "damaged header: " + std::to_string(header.mCount) + " frames (max " +
               std::to_string(ResourceLimits::kMaxStripFrames) + ")";
    }
    const juce::int64 tableEnd = kOffsetTablePosition + kWordBytes * static_cast<juce::int64>(header.mCount);
    if (tableEnd > fileLength)
    {
        return "damaged header: the table of " + std::to_string(header.mCount) + " frames ends at " +
               std::to_string(tableEnd) + ", past the file's " + std::to_string(fileLength) + " bytes";
    }
    if (header.mWidth == 0 || header.mHeight == 0 || header.mWidth > ResourceLimits::kMaxImageSide ||
        header.mHeight > ResourceLimits::kMaxImageSide)
    {
        return "damaged header: frame size " + std::to_string(header.mWidth) + " x " +
               std::to_string(header.mHeight) + " (each side 1 to " +
               std::to_string(ResourceLimits::kMaxImageSide) + ")";
    }
    return {};
}

std::string CheckOffsets(const StripHeader& header, juce::int64 fileLength)
{
    const juce::int64 tableEnd = kOffsetTablePosition + kWordBytes * static_cast<juce::int64>(header.mCount);
    for (std::size_t frame = 0; frame < header.mOffsets.size(); ++frame)
    {
        const juce::int64 offset = header.mOffsets[frame];
        if (offset < tableEnd || offset >= fileLength)
        {
            return "damaged header: frame " + std::to_string(frame) + " starts at " + std::to_string(offset) +
                   ", outside " + std::to_string(tableEnd) + ".." + std::to_string(fileLength);
        }
    }
    return {};
}

} // namespace

juce::Image ReadStripImage(const std::string& path, int index)
{
    juce::FileInputStream stream{juce::File(juce::String::fromUTF8(path.c_str()))};
    if (!stream.openedOk())
    {
        return Fail(path, stream.getStatus().getErrorMessage().toStdString());
    }
    char magic[kWordBytes];
    std::uint32_t reserved = 0;
    StripHeader header;
    if (stream.read(magic, kWordBytes) != kWordBytes || !ReadWord(stream, reserved) ||
        !ReadWord(stream, header.mCount))
    {
        return Fail(path, "truncated header");
    }
    if (std::memcmp(magic, "ASTR", kWordBytes) != 0)
    {
        return {};
    }
    if (!ReadWord(stream, header.mWidth) || !ReadWord(stream, header.mHeight))
    {
        return Fail(path, "truncated header");
    }
    const juce::int64 fileLength = stream.getTotalLength();
    if (const std::string damage = CheckHeader(header, fileLength); !damage.empty())
    {
        return Fail(path, damage);
    }
    const auto frame = static_cast<std::uint32_t>(index);
    if (frame >= header.mCount)
    {
        GraphicsLog::Log(LogLevel::Error, "Trying to read bad strip index ", frame, " in file '", path,
                         "' containing ", header.mCount, " images.");
        return {};
    }
    header.mOffsets.resize(header.mCount);
    for (std::uint32_t& offset : header.mOffsets)
    {
        if (!ReadWord(stream, offset))
        {
            return Fail(path, "truncated header");
        }
    }
    if (const std::string damage = CheckOffsets(header, fileLength); !damage.empty())
    {
        return Fail(path, damage);
    }

    const juce::int64 offset = header.mOffsets[frame];
    stream.setPosition(offset);
    const std::optional<ImageSize> frameSize = ReadImageSizeFromStream(stream);
    if (!frameSize)
    {
        // Cut short, or declaring a picture above the size limit: decoding
        // it could allocate without bound.
        return Fail(path, "frame " + std::to_string(frame) + " has no acceptable size in its header");
    }
    // The frame's bytes run to the next frame's offset, or to the end.
    const juce::int64 next = frame + 1 < header.mCount ? header.mOffsets[frame + 1] : fileLength;
    const juce::int64 end = next > offset ? next : fileLength;
    stream.setPosition(offset);
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<size_t>(end - offset));
    return ImageFileDecoder::Decode(bytes.getData(), bytes.getSize(),
                                    path + " (frame " + std::to_string(frame) + ")");
}

} // namespace Quenmar::JuceQuenmarLib
