#include "widgets/displays/LiveClock.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/ScaledAlpha.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{

constexpr float kTwoPi = 6.2831855f;
constexpr float kStrokeRatio = 0.11f;
constexpr float kInsetRatio = 0.1f;
/// The zero mark is the background darkened to this fraction.
constexpr float kZeroMarkShade = 0.71428573f;

} // namespace

LiveClock::LiveClock(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId)
{
}

std::unique_ptr<SmartComponent> LiveClock::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                  DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    return std::make_unique<LiveClock>(name, shared.GetParamControllerGenerator(), binding.id);
}

void LiveClock::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasControllers())
        return;
    const float angle = GetParameterController(mParamId).GetValue() * kTwoPi;
    const bool decreased = !mTrail.empty() && mTrail.front() > angle;
    mTrail.push_front(angle);
    if (mTrail.size() > kTrailLength)
        mTrail.pop_back();
    // The phase keeps increasing: a wrap from near 1 to near 0 continues the trail.
    if (mTrail.size() > 1 && decreased)
        for (std::size_t i = 1; i < mTrail.size(); ++i)
            mTrail[i] -= kTwoPi;
    repaint();
}

void LiveClock::PaintBackground(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::PathStrokeType stroke(kStrokeRatio * w, juce::PathStrokeType::mitered,
                                      juce::PathStrokeType::butt);
    const juce::Colour background = GetBackground().GetColour();
    g.setColour(background);
    g.fillRect(0.0f, 0.0f, w, h);
    const auto shade = [](juce::uint8 channel)
    { return static_cast<juce::uint8>(static_cast<float>(channel) * kZeroMarkShade); };
    g.setColour(juce::Colour(shade(background.getRed()), shade(background.getGreen()),
                             shade(background.getBlue()), background.getAlpha()));
    juce::Path zero;
    zero.startNewSubPath(w / 2.0f, 1.0f);
    zero.lineTo(w / 2.0f, h / 2.0f);
    g.strokePath(zero, stroke);
    const juce::Colour overlay = GetOverlay().GetColour();
    const std::size_t n = mTrail.size();
    const float c = kInsetRatio * w;
    for (std::size_t i = 1; i + 1 <= n && n >= 2; ++i)
    {
        juce::Path segment;
        segment.addPieSegment(c, c, w - 2.0f * c, h - 2.0f * c, mTrail[n - i], mTrail[n - i - 1], 0.0f);
        // alpha x i, then / n: the order the trail was always drawn with.
        g.setColour(overlay.withAlpha(RoundedAlpha(static_cast<float>(overlay.getAlpha()) *
                                                       static_cast<float>(i) / static_cast<float>(n),
                                                   AlphaHalves::ToEven)));
        g.fillPath(segment);
    }
    if (n == 0)
        return;
    const float a = mTrail.front();
    juce::Path needle;
    needle.startNewSubPath(w / 2.0f, h / 2.0f);
    needle.lineTo(w / 2.0f + std::sin(a) * (w / 2.0f - c), h / 2.0f - std::cos(a) * (h / 2.0f - c));
    g.setColour(overlay);
    g.strokePath(needle, stroke);
}

} // namespace Quenmar::JuceQuenmarLib
