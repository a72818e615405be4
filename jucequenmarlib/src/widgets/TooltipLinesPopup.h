#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The pop-up in which a message display shows tooltip entries: a few lines of text on a dark
/// panel, each line in its own colour. Message thread only.
class TooltipLinesPopup : public juce::Component
{
public:
    /// ARGB that means "no colour given": the line takes the text colour.
    static constexpr std::uint32_t kNoColour = 0x00FFFFFFu;

    struct Line
    {
        std::string text;
        std::uint32_t colour = kNoColour;
        bool operator==(const Line& other) const { return text == other.text && colour == other.colour; }
    };

    explicit TooltipLinesPopup(const std::string& name);

    /// Shows the lines; no lines hides the tooltip.
    void ShowLines(std::vector<Line> lines);
    void Hide();
    const std::vector<Line>& GetLines() const { return mLines; }
    /// The size that fits the current lines.
    juce::Rectangle<int> GetFittingBounds() const;

    void paint(juce::Graphics& g) override;

private:
    juce::Font mFont;
    std::vector<Line> mLines;
};

} // namespace Quenmar::JuceQuenmarLib
