#include "widgets/displays/VelocityViewer.h"

#include <cfloat>
#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kRangeSlot = "SetSelectedVelocityRange";
/// Ticks start at this fraction of the width; texts sit between these two.
constexpr float kTickStart = 0.8f;
constexpr float kTextStart = 0.25f;
constexpr float kTextWidth = 0.7f;
constexpr float kVelocitySpan = 127.0f;

bool InRange(int velocity)
{
    return velocity >= VelocityViewer::kLowestVelocity && velocity <= VelocityViewer::kHighestVelocity;
}

float Ratio(int velocity)
{
    return static_cast<float>(velocity - 1) / kVelocitySpan;
}

} // namespace

bool VelocityViewer::CreateSlot(const std::string& name)
{
    if (name != kRangeSlot)
        return CreateStandardSlot(name);
    RegisterSlot<int, int>(
        kRangeSlot,
        std::function<void(int, int)>([this](int low, int high) { SetSelectedVelocityRange(low, high); }));
    return true;
}

void VelocityViewer::ReadCustomAttributes(const Node* node, const Node* style,
                                          const DeclarativeUI::SShared& shared)
{
    mNotesHeight = XMLUtils::GetFloatAttributeWithMax("notes-height", node, style, kDefaultNotesHeight,
                                                      shared.GetDoubleConstants(), FLT_MAX);
}

void VelocityViewer::SetSelectedVelocityRange(int low, int high)
{
    mLow = low;
    mHigh = high;
    repaint();
}

int VelocityViewer::TickY(int velocity, float rowHeight) const
{
    const float h = static_cast<float>(getHeight());
    return static_cast<int>(h - rowHeight / 2.0f - (h - rowHeight) * Ratio(velocity));
}

void VelocityViewer::DrawTick(juce::Graphics& g, int y) const
{
    const float start = kTickStart * static_cast<float>(getWidth());
    if (start >= static_cast<float>(getWidth()))
        return;
    g.setColour(GetBorderPart().GetColour());
    g.fillRect(
        juce::Rectangle<float>(start, static_cast<float>(y), static_cast<float>(getWidth()) - start, 1.0f));
}

void VelocityViewer::PaintBackground(juce::Graphics& g)
{
    if (!InRange(mLow) || (mLow != mHigh && !InRange(mHigh)))
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float rowHeight = GetComponentScale() * mNotesHeight;
    // At the description's size and the GUI scale, like every text drawn.
    const juce::Font font = GetTextPart().GetScaledFont();
    g.setFont(font);
    const auto textHeight = [&](int value)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, juce::String(value), 0.0f, 0.0f);
        return glyphs.getBoundingBox(0, -1, true).getHeight() + 1.0f;
    };
    const int x = static_cast<int>(kTextStart * w);
    const int width = static_cast<int>(kTextWidth * w);
    const auto top = [&](int value, float th)
    { return static_cast<int>((h - th) - (h - th) * Ratio(value)); };
    const auto text = [&](int value, int y, int th)
    {
        g.setColour(GetTextPart().GetColour());
        g.drawText(juce::String(value), x, y, width, th, juce::Justification::centredBottom, true);
    };
    if (mLow == mHigh)
    {
        const float th = static_cast<float>(std::round(textHeight(mLow) - 1.0f)) + 1.0f;
        DrawTick(g, TickY(mLow, rowHeight));
        text(mLow, top(mLow, th), static_cast<int>(th));
        return;
    }
    const float th = textHeight(mLow);
    const int thInt = static_cast<int>(th);
    DrawTick(g, TickY(mLow, rowHeight));
    DrawTick(g, TickY(mHigh, rowHeight));
    int a = top(mLow, th);
    int b = top(mHigh, th);
    if (a - b < thInt)
    {
        const int d = (thInt + b - a) / 2;
        b -= d;
        a += d;
    }
    const int bottom = static_cast<int>(h - th);
    if (b < 0)
    {
        a -= b;
        b = 0;
    }
    if (a > bottom)
    {
        b -= a - bottom;
        a = bottom;
    }
    text(mLow, a, thInt);
    text(mHigh, b, thInt);
}

} // namespace Quenmar::JuceQuenmarLib
