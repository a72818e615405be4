#include "widgets/sliders/features/WithFaderRandom.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "graphics/AColour.h"
#include "widgets/sliders/SliderValueText.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kSwitchThreshold = 0.5f;
constexpr float kNeutralDeviation = 0.5f;
constexpr float kShownDifference = 0.01f;
constexpr int kOctaveSteps = 4;
constexpr int kOctaveOffset = 2;
constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;
/// Thickness of the generated-value marker, in pixels.
constexpr float kMarkerSize = 2.0f;

float Snap(float value, int count)
{
    if (count < 2)
        return count == 1 ? 0.0f : value;
    const int index =
        std::clamp(static_cast<int>(std::floor(value * static_cast<float>(count))), 0, count - 1);
    return static_cast<float>(index) / static_cast<float>(count - 1);
}
} // namespace

// ---- WithFaderRandom ----------------------------------------------------------------------------

int WithFaderRandom::IdAt(int index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

void WithFaderRandom::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                DeclarativeUI::SShared& shared,
                                const DeclarativeUI::ParametersAttributes& binding)
{
    WithFader::Configure(element, name, shared, binding);
    amountIndex = FindParamTitle(binding, "rand-amount");
    deviationIndex = FindParamTitle(binding, "deviation");
    lockIndex = FindParamTitle(binding, "rand-lock");
    const FeatureXml read(element, shared);
    read.Colour("rand-color", randColour);
    randFaderColour = colour.withAlpha(kGeneratedAlpha);
    read.Colour("rand-fader-color", randFaderColour);
    amount = read.Float("rand-default-value", amount);
    triangleRandom = read.Bool("triangle-random", triangleRandom);
    showRandomBackground = read.Bool("show-random-background", showRandomBackground);
    scaledRandAmount = read.Bool("scaled-rand-amount", scaledRandAmount);
    GetSlider().RegisterSlot<int>("ShowRandomBackground", std::function<void(int)>(
                                                              [this](int shown)
                                                              {
                                                                  showRandomBackground = shown > 0;
                                                                  GetSlider().repaint();
                                                              }));
}

void WithFaderRandom::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    auto valueOf = [&] { return slider.GetParameterController(paramId).GetValue(); };
    if (paramId == IdAt(amountIndex))
        amount = slider.mReverse ? 1.0f - valueOf() : valueOf();
    else if (paramId == IdAt(deviationIndex))
        deviation = 2.0f * valueOf() - 1.0f;
    else if (paramId == IdAt(lockIndex))
        locked = valueOf() > kSwitchThreshold;
    else
        return;
    slider.repaint();
}

float WithFaderRandom::TriangularOffset(float u, float low, float high)
{
    const float width = high - low;
    if (width <= 0.0f)
        return 0.0f;
    if (u >= -low / width)
        return high - std::sqrt(std::max(0.0f, (1.0f - u) * width * high));
    return low + std::sqrt(std::max(0.0f, width * u * -low));
}

float WithFaderRandom::UnsnappedGeneratedValue(bool alwaysScale) const
{
    const ISlider& slider = GetSlider();
    const float value = slider.GetDisplayedValue(slider.GetMainParamId());
    float offset = deviation;
    if (triangleRandom)
        offset = TriangularOffset((deviation + 1.0f) * 0.5f, -(amount * value), (1.0f - value) * amount);
    if (alwaysScale || scaledRandAmount)
        offset *= amount;
    return std::clamp(value + offset, 0.0f, 1.0f);
}

float WithFaderRandom::GeneratedValue() const
{
    const ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& controller =
        slider.GetParameterController(slider.GetMainParamId());
    const float generated = UnsnappedGeneratedValue(false);
    return controller.IsDiscrete() ? Snap(generated, controller.GetNbValues()) : generated;
}

void WithFaderRandom::PaintBackground(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    if (randColour.getARGB() != 0 && amount > 0.0f && !locked)
    {
        const float length = slider.GetComponentScale() * size;
        const float value = slider.GetDisplayedValue(slider.GetMainParamId());
        if (showRandomBackground)
        {
            // The band reaches from the lowest to the highest handle the draw can give.
            const juce::Rectangle<float> low = slider.GetValueBounds(std::max(value - amount, 0.0f), length);
            const juce::Rectangle<float> high = slider.GetValueBounds(std::min(value + amount, 1.0f), length);
            const juce::Rectangle<float> band =
                slider.mHorizontal == 1
                    ? juce::Rectangle<float>::leftTopRightBottom(low.getX(), low.getY(), high.getRight(),
                                                                 low.getBottom())
                    : juce::Rectangle<float>::leftTopRightBottom(low.getX(), high.getY(), low.getRight(),
                                                                 low.getBottom());
            g.setColour(randColour);
            g.fillRect(band);
        }
        const float generated = GeneratedValue();
        const juce::Point<float> centre = slider.GetValueBounds(generated, length).getCentre();
        g.setColour(randFaderColour);
        g.fillRect(slider.GetValueBounds(generated, kMarkerSize).withCentre(centre));
    }
    WithFader::PaintBackground(g);
}

// ---- WithFaderRandomAndTooltip ----------------------------------------------------------------

void WithFaderRandomAndTooltip::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                          DeclarativeUI::SShared& shared,
                                          const DeclarativeUI::ParametersAttributes& binding)
{
    const FeatureXml read(element, shared);
    isOctave = read.Bool("is-octave", isOctave);
    WithFaderRandom::Configure(element, name, shared, binding);
    discreteColours.clear();
    if (const auto* list = XMLUtils::FindAttribute("discrete-colors", &element, read.mStyle))
    {
        std::stringstream stream(
            XMLUtils::ResolveConstants(shared, std::string(list->value(), list->value_size())));
        std::string item;
        while (std::getline(stream, item, ','))
        {
            juce::Colour parsed(kUnset);
            if (ParseHexColour(item, parsed))
                discreteColours.push_back(parsed);
        }
    }
    read.Colour("off-color", offColour);
    ISlider& slider = GetSlider();
    if (deviationIndex >= 0)
        slider.RegisterSlot<>("ResetDeviation", std::function<void()>(
                                                    [this]
                                                    {
                                                        ISlider& owner = GetSlider();
                                                        const int id = IdAt(deviationIndex);
                                                        owner.SetNormalizedValue(kNeutralDeviation, id,
                                                                                 owner.GetMappingInUse(id),
                                                                                 false);
                                                    }));
    if (offColour.getARGB() != kUnset)
        slider.RegisterSlot<int>("SetOff", std::function<void(int)>([this](int value) { off = value == 1; }));
}

std::string WithFaderRandomAndTooltip::GeneratedText() const
{
    if (locked)
        return {};
    const ISlider& slider = GetSlider();
    const int id = slider.GetMainParamId();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    const float value = slider.GetDisplayedValue(id);
    const float generated = UnsnappedGeneratedValue(true);
    if (controller.IsDiscrete())
    {
        const int count = controller.GetNbValues();
        auto stepOf = [count](float v)
        { return std::clamp(static_cast<int>(static_cast<float>(count) * v), 0, std::max(count - 1, 0)); };
        int generatedIndex = stepOf(generated);
        int shown = generatedIndex + 1;
        if (isOctave)
        {
            shown = static_cast<int>(static_cast<float>(kOctaveSteps) * generated - kOctaveOffset);
            generatedIndex = shown + kOctaveOffset;
        }
        if (generatedIndex == stepOf(value))
            return {};
        return "Generated: " + std::to_string(shown) + " / Initial: @";
    }
    if (std::abs(generated - value) <= kShownDifference)
        return {};
    const float plain = slider.GetMappingInUse(id).NormalizedToValue(generated);
    return "Generated: " + SliderValueText::FormatValueAutoPrecision(plain, 0) + " / Initial: @";
}

bool WithFaderRandomAndTooltip::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    const bool gesture = kind == SliderMouseKind::kPress || kind == SliderMouseKind::kRelease ||
                         kind == SliderMouseKind::kDrag;
    if (gesture && paramId == slider.GetMainParamId() && deviationIndex >= 0)
    {
        // Touching the fader starts from the value as set: the draw is cleared.
        const int id = IdAt(deviationIndex);
        slider.SetNormalizedValue(kNeutralDeviation, id, slider.GetMappingInUse(id), false);
    }
    slider.mTooltipText = GeneratedText();
    return WithFader::HandleMouseEvent(kind, event, paramId);
}

juce::Colour WithFaderRandomAndTooltip::ColourForValue(float value) const
{
    if (off && offColour.getARGB() != kUnset)
        return offColour;
    const ISlider& slider = GetSlider();
    const DeclarativeUI::IParameterController& controller =
        slider.GetParameterController(slider.GetMainParamId());
    if (controller.IsDiscrete() && !discreteColours.empty())
    {
        const int count = controller.GetNbValues();
        const int step =
            std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, std::max(count - 1, 0));
        if (step < static_cast<int>(discreteColours.size()))
            return discreteColours[static_cast<std::size_t>(step)];
    }
    return colour;
}

void WithFaderRandomAndTooltip::PaintBackground(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    const int id = slider.GetMainParamId();
    const float value = slider.GetDisplayedValue(id);
    float generated = UnsnappedGeneratedValue(true);
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    if (controller.IsDiscrete())
    {
        // Octaves: five positions, values strictly between pulled toward the middle.
        if (isOctave)
            generated =
                static_cast<float>(kOctaveOffset - static_cast<int>(static_cast<float>(kOctaveOffset) -
                                                                    kOctaveSteps * generated)) /
                static_cast<float>(kOctaveSteps);
        else
            generated = Snap(generated, controller.GetNbValues());
    }
    const float handleAt = locked ? value : generated;
    const float blockAt = locked ? generated : value;
    const float length = slider.GetComponentScale() * size * (IsHoveredOrDragged() ? hoverSizeRatio : 1.0f);
    g.setColour(ColourForValue(blockAt).withAlpha(kBlockAlpha));
    g.fillRect(slider.GetValueBounds(blockAt, length));
    PaintShape(g, slider.GetValueBounds(handleAt, length), ColourForValue(handleAt));
}

} // namespace Quenmar::JuceQuenmarLib
