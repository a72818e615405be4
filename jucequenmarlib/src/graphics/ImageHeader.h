#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Width and height of a picture in pixels.
struct ImageSize
{
    int mWidth = 0;
    int mHeight = 0;
};

/// The size written in the header of a PNG, JPEG, GIF or ".astr" strip file,
/// read without decoding (24 bytes, or a walk over the JPEG segments). None
/// for names ending in ".svg", files shorter than 24 bytes, unknown formats,
/// and sizes of 0 or above ResourceLimits::kMaxImageSide (logged).
std::optional<ImageSize> ReadImageSizeFromHeader(const std::string& path);

/// The same for the picture that starts at the stream's current position
/// (a frame inside a strip file); the stream's position is left undefined.
std::optional<ImageSize> ReadImageSizeFromStream(juce::InputStream& stream);

} // namespace Quenmar::JuceQuenmarLib
