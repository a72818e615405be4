#include "widgets/TooltipLinesPopup.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kFontHeight = 14.0f;
constexpr int kPadding = 4;
constexpr float kCornerRadius = 3.0f;
constexpr std::uint32_t kBackground = 0xE0202020u;
constexpr std::uint32_t kBorder = 0xFF808080u;
constexpr std::uint32_t kText = 0xFFF0F0F0u;
} // namespace

TooltipLinesPopup::TooltipLinesPopup(const std::string& name)
    : juce::Component(juce::String::fromUTF8(name.c_str())), mFont(kFontHeight)
{
    setInterceptsMouseClicks(false, false);
    setVisible(false);
}

void TooltipLinesPopup::ShowLines(std::vector<Line> lines)
{
    if (lines.empty())
    {
        Hide();
        return;
    }
    if (lines != mLines)
    {
        mLines = std::move(lines);
        repaint();
    }
    setVisible(true);
    toFront(false);
}

void TooltipLinesPopup::Hide()
{
    mLines.clear();
    setVisible(false);
}

juce::Rectangle<int> TooltipLinesPopup::GetFittingBounds() const
{
    float width = 0.0f;
    for (const Line& line : mLines)
        width = std::max(width, mFont.getStringWidthFloat(juce::String::fromUTF8(line.text.c_str())));
    const int lineHeight = static_cast<int>(std::ceil(mFont.getHeight()));
    return {static_cast<int>(std::ceil(width)) + 2 * kPadding,
            lineHeight * static_cast<int>(mLines.size()) + 2 * kPadding};
}

void TooltipLinesPopup::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(juce::Colour(kBackground));
    g.fillRoundedRectangle(area, kCornerRadius);
    g.setColour(juce::Colour(kBorder));
    g.drawRoundedRectangle(area.reduced(0.5f), kCornerRadius, 1.0f);
    g.setFont(mFont);
    const int lineHeight = static_cast<int>(std::ceil(mFont.getHeight()));
    int y = kPadding;
    for (const Line& line : mLines)
    {
        g.setColour(juce::Colour(line.colour == kNoColour ? kText : line.colour));
        g.drawText(juce::String::fromUTF8(line.text.c_str()), kPadding, y, getWidth() - 2 * kPadding,
                   lineHeight, juce::Justification::centredLeft, true);
        y += lineHeight;
    }
}

} // namespace Quenmar::JuceQuenmarLib
