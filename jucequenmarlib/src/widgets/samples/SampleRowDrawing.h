#pragma once

#include <optional>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{
class ADrawable;

/// The font of the sample browser rows' glyphs; none when this installation
/// lacks it (logged with `logPrefix`), and then the glyphs are left out
/// rather than drawn as missing characters.
std::optional<juce::Font> LoadSampleGlyphFont(const char* logPrefix);

/// The border thickness the rows of a sample browser list draw with: the
/// drawable's scaled border, a hairline raised to a visible minimum, none
/// without a border.
float RowBorderThickness(ADrawable& drawable);

} // namespace Quenmar::JuceQuenmarLib
