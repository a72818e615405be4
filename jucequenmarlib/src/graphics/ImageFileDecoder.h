#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Decodes picture files, which may come from folders a user can write to
/// (skins, bank pictures, imported packs). PNG, JPEG and GIF go through
/// Debian's libpng, libjpeg-turbo and giflib, which report a damaged file as
/// an error: JUCE's own readers take the whole process down on one (its PNG
/// reader jumps into a stack frame that has returned, its JPEG reader carries
/// on past a fatal error, its GIF reader writes past its buffers). The
/// pictures are those JUCE's readers give for sound files. Other formats go
/// to JUCE.
class ImageFileDecoder
{
public:
    /// The picture the bytes hold; invalid, with a log line naming `source`,
    /// when they are damaged or larger than ResourceLimits::kMaxImageSide.
    static juce::Image Decode(const void* data, std::size_t size, const std::string& source);
    /// The picture that starts at the stream's position (read to its end).
    static juce::Image Decode(juce::InputStream& stream, const std::string& source);
    /// The file's picture; invalid when it cannot be read or decoded.
    static juce::Image ReadFile(const juce::File& file);
    /// As ReadFile, kept in JUCE's image cache under the key
    /// juce::ImageCache::getFromFile uses.
    static juce::Image ReadFileCached(const juce::File& file);
};

} // namespace Quenmar::JuceQuenmarLib
