#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// Reads one frame of an ".astr" image strip. All integers are 32-bit
/// little-endian:
///
///   0   magic "ASTR"
///   4   reserved
///   8   count of frames
///   12  frame width, 16 frame height
///   20  count offsets: the file position of each frame's PNG, JPEG or GIF
///
/// The header is checked before any frame is decoded: the count against
/// ResourceLimits::kMaxStripFrames and the file length, the frame size against
/// ResourceLimits::kMaxImageSide, and every offset against the file (a frame
/// must start after the offset table and inside the file). A damaged strip is
/// refused as a whole with an error in "gui", so none of its frames is drawn;
/// so is a frame whose own header declares a picture above the size limit.
///
/// Gives the null image on any failure; a file without the magic gives it
/// silently. index counts from 0.
juce::Image ReadStripImage(const std::string& path, int index);

} // namespace Quenmar::JuceQuenmarLib
