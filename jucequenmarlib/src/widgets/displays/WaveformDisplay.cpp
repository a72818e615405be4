#include "widgets/displays/WaveformDisplay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr int kVerticalMargin = 5;
constexpr float kLeadInStartX = -100.0f;
constexpr float kLeadInX = -50.0f;
constexpr float kLineThickness = 6.0f;
constexpr float kGlowWidth = 32.0f;
constexpr std::uint8_t kFillAlpha = 38;

enum Shape : int
{
    kSine = 0,
    kTriangle = 1,
    kRisingRamp = 2,
    kFallingRamp = 3,
    kSquare = 4,
};

float Wrap(float t)
{
    return std::fmod(t, 1.0f);
}
} // namespace

WaveformDisplay::WaveformDisplay(const std::string& name,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids, const std::vector<std::string>& roles)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this)
{
    if (ids.size() != roles.size())
        throw std::runtime_error("The lists of param id and param name must have the same size");
    for (std::size_t i = 0; i < ids.size(); ++i)
        mRoles[ids[i]] = roles[i];
}

std::unique_ptr<SmartComponent> WaveformDisplay::Create(const rapidxml::xml_node<>& node,
                                                        const std::string& name,
                                                        DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto display = std::make_unique<WaveformDisplay>(name, shared.GetParamControllerGenerator(), binding.ids,
                                                     binding.titles);
    juce::Colour wave = display->mWaveColour;
    juce::Colour axis = display->mAxisColour;
    if (const rapidxml::xml_attribute<>* text = node.first_attribute("wave-color"))
        wave = AColour::ParseColour(shared, text->value());
    if (const rapidxml::xml_attribute<>* text = node.first_attribute("axis-color"))
        axis = AColour::ParseColour(shared, text->value());
    display->SetColours(wave, axis);
    display->SetCentered(
        XMLUtils::GetBoolAttribute("centered", &node, nullptr, true, shared.GetDoubleConstants()));
    return display;
}

void WaveformDisplay::SetColours(juce::Colour wave, juce::Colour axis)
{
    mWaveColour = wave;
    mAxisColour = axis;
}

float WaveformDisplay::Sample(int waveform, float t, bool centered)
{
    switch (waveform)
    {
    case kSine:
        return std::sin((centered ? t : -t) * kTwoPi);
    case kTriangle:
    {
        const float e = Wrap(t + (centered ? 0.0f : 0.5f));
        return e >= 0.5f ? 3.0f - 4.0f * e : 4.0f * e - 1.0f;
    }
    case kRisingRamp:
        return 2.0f * Wrap(t + (centered ? 0.5f : 0.0f)) - 1.0f;
    case kFallingRamp:
        return 1.0f - 2.0f * Wrap(t + (centered ? 0.5f : 0.0f));
    case kSquare:
        return Wrap(t + (centered ? 0.0f : 0.5f)) >= 0.5f ? -1.0f : 1.0f;
    default:
        return 0.0f;
    }
}

float WaveformDisplay::ColumnSample(int waveform, int column, int columns, float phase, bool centered)
{
    return Sample(waveform, static_cast<float>(column) / static_cast<float>(columns) + phase, centered);
}

void WaveformDisplay::UpdateViewFromModel(int paramId)
{
    const auto role = mRoles.find(paramId);
    if (role != mRoles.end())
    {
        const float value = GetParameterController(paramId).GetValue();
        if (role->second == kWaveFormRole)
            mWaveform = static_cast<int>(value * kShapeCount);
        else if (role->second == kPhaseRole)
            mPhase = value;
    }
    repaint();
}

void WaveformDisplay::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    LayoutChildren();
}

juce::Path WaveformDisplay::BuildWavePath() const
{
    juce::Path path;
    const int width = getWidth();
    const int height = getHeight();
    if (mWaveform < kSine || mWaveform > kSquare || width <= 0)
        return path;
    std::vector<float> samples(static_cast<std::size_t>(width));
    float largest = 1.0f;
    for (int i = 0; i < width; ++i)
    {
        samples[static_cast<std::size_t>(i)] = ColumnSample(mWaveform, i, width, mPhase, mCentered);
        largest = std::max(largest, std::abs(samples[static_cast<std::size_t>(i)]));
    }
    const float k = 1.0f / largest;
    const float half = static_cast<float>(height - 2 * kVerticalMargin) * 0.5f;
    auto y = [&](float sample)
    { return static_cast<float>(static_cast<int>(k * sample * half + half) + kVerticalMargin); };
    path.startNewSubPath(kLeadInStartX, static_cast<float>(height));
    path.lineTo(kLeadInX, y(samples.front()));
    for (int i = 0; i < width; ++i)
        path.lineTo(static_cast<float>(i), y(samples[static_cast<std::size_t>(i)]));
    return path;
}

void WaveformDisplay::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    const int width = getWidth();
    const int height = getHeight();
    g.setColour(mAxisColour);
    if (width > 0)
        g.fillRect(0, height / 2, width, 1);
    if (mCentered && height > 0)
        g.fillRect(width / 2, 0, 1, height);

    juce::Path path = BuildWavePath();
    if (path.isEmpty())
        return;
    const float scale =
        mReferenceHeight > 0 ? static_cast<float>(height) / static_cast<float>(mReferenceHeight) : 1.0f;
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        look->DrawPathWithGlow(g, path, scale * kLineThickness, scale * kGlowWidth, mWaveColour);
    else
    {
        g.setColour(mWaveColour);
        g.strokePath(path, juce::PathStrokeType(scale * kLineThickness));
    }
    path.lineTo(static_cast<float>(width), static_cast<float>(height));
    path.closeSubPath();
    g.setColour(mWaveColour.withAlpha(kFillAlpha));
    g.fillPath(path);
}

} // namespace Quenmar::JuceQuenmarLib
