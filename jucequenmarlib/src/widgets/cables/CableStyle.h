#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// The drawn part of one patch cable: a shaded tube along the rope's
/// polyline, as a child of the cable manager that covers only the cable's
/// bounding box and lets every click through to the jacks below.
class CableStyle : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::size_t kPointCount = 40;
    static constexpr int kDefaultThickness = 5;
    /// Bounds follow the polyline's box grown by this margin...
    static constexpr int kBoundsMargin = 10;
    /// ...and are only moved once an edge is further off than this.
    static constexpr int kBoundsSlack = 5;

    explicit CableStyle(const std::string& name);

    /// Fills the shade table from dark (entry 0) to bright (entry 255).
    void SetCableColour(juce::Colour colour);
    /// The cable's thickness; the component's size is left alone.
    void SetWidth(int width) override;
    int GetThickness() const { return mThickness; }
    /// Takes the rope's rounded positions (manager coordinates) as the new
    /// polyline, moves the bounds to follow it and repaints the changed area.
    void RebuildPath(const std::vector<juce::Point<int>>& points);
    void PaintBackground(juce::Graphics& g) override;

    const std::vector<juce::Point<int>>& GetPolyline() const { return mPolyline; }
    juce::Colour GetShade(std::size_t index) const { return mShades.at(index); }
    /// The strokes PaintBackground draws: (width, shade index, alpha) from the outside in.
    struct Stroke
    {
        float width;
        int shade;
        std::uint8_t alpha;
    };
    std::vector<Stroke> GetStrokes() const;

private:
    juce::Rectangle<int> SegmentArea() const;

    std::array<juce::Colour, 256> mShades{};
    int mThickness = kDefaultThickness;
    std::vector<juce::Point<int>> mPolyline;
    juce::Path mPath;
};

} // namespace Quenmar::JuceQuenmarLib
