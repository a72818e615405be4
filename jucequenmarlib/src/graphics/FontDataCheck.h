#pragma once

#include <cstddef>

namespace Quenmar::JuceQuenmarLib
{

/// Whether FreeType can open the data as a font face with a character map.
/// JUCE's typeface-from-memory dereferences the face without checking, so a
/// damaged font file would crash the host: the data is checked here first.
bool IsUsableFontData(const void* data, std::size_t size);

} // namespace Quenmar::JuceQuenmarLib
