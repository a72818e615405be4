#pragma once

// The named parts of a pack grid's cells: drawables the grid declares in its
// "graphics" element under fixed titles ("Sound Bank Name", "Sound Bank
// Price 1"...), placed as in one cell. The grid keeps them as models and
// paints each cell with fresh copies that it fills with the cell's pack, so
// that no cell's texts or positions leak into the next. Message thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <juce_graphics/juce_graphics.h>

#include "graphics/ADrawable.h"
#include "graphics/DrawableLine.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

class PackCellParts
{
public:
    enum Part : int
    {
        kName,
        kCount,
        kBaseline,
        kIcon,
        kNewIcon,
        kPrice1,
        kPrice2,
        kStrikethrough,
        kDelimiter,
        kPlay,
        kPartCount
    };

    /// The title a grid gives the part's drawable.
    static const char* Title(Part part);

    /// One cell's copies of the parts, placed in a cell whose top left is the origin.
    class Cell
    {
    public:
        /// The part as a composite drawable (text, colours, bounds); null when
        /// the grid has none of that title or it is of another kind.
        ADrawable* Get(Part part) const;
        /// The strike line; null without one.
        DrawableLine* GetStrikethrough() const;
        /// Draws the parts in their order; the icon part shows `icon` over its background.
        void Draw(juce::Graphics& g, const juce::Image& icon) const;

    private:
        friend class PackCellParts;
        std::array<std::unique_ptr<IDrawable>, kPartCount> mParts;
    };

    /// Moves the grid's drawables of the part titles out of the grid's own
    /// look; the copies inherit the grid's look for what they leave unset.
    void TakeFrom(DeclarativeUI::SmartComponent& grid);
    /// The grid declares none of the parts.
    bool IsEmpty() const;
    /// The text colour in force of a declared text part; none without one.
    std::optional<juce::Colour> GetTextColour(Part part) const;
    /// Copies placed in a cell of that size, the declared places multiplied by `scale`.
    Cell MakeCell(juce::Rectangle<int> cell, float scale) const;

private:
    std::array<std::unique_ptr<IDrawable>, kPartCount> mModels;
    /// Where each part sits in a cell, in pixels as the grid was loaded.
    std::array<juce::Rectangle<float>, kPartCount> mPlaces;
    /// The strike line's ends in pixels of a cell.
    DrawableLine::Line mLine{};
};

/// The width a text takes in a part's font, rounded up to whole pixels.
int PartTextWidth(const ADrawable& part, const std::string& text);

} // namespace Quenmar::JuceQuenmarLib
