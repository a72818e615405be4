#pragma once

#include <optional>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{
class ADrawable;

/// The font of the sample browser rows' glyphs; none while the fonts lack
/// it, and then the glyphs are left out rather than drawn as missing
/// characters. Looked up again until found (the fonts may be registered
/// after the first row paints); the first failure is logged with
/// `logPrefix`. Message thread only.
const std::optional<juce::Font>& SampleGlyphFont(const char* logPrefix);

/// The border thickness the rows of a sample browser list draw with: the
/// drawable's scaled border, a hairline raised to a visible minimum, none
/// without a border.
float RowBorderThickness(ADrawable& drawable);

/// The most pixels a row measure takes: far above any screen, low enough
/// that a list of many rows still measures within an int.
constexpr int kMaxRowPixels = 4096;
/// A row measure (a height, an inset, a gap, a line) in pixels from a
/// description's number already scaled: truncated and kept within 0 to
/// kMaxRowPixels; 0 for a number that is none. A huge or broken number in a
/// description never becomes an int it cannot be.
int RowPixels(double value);

} // namespace Quenmar::JuceQuenmarLib
