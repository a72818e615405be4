#include "widgets/sliders/features/WithFaderRandom.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "graphics/AColour.h"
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

float Snap(float value, int count)
{
    if (count < 2)
        return value;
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

float WithFaderRandom::Triangle(float value)
{
    // A uniform deviation turned into a triangular one: small deviations
    // become likelier than large ones.
    const float magnitude = 1.0f - std::sqrt(1.0f - std::min(std::abs(value), 1.0f));
    return value < 0.0f ? -magnitude : magnitude;
}

float WithFaderRandom::ShapedDeviation() const
{
    const float shaped = triangleRandom ? Triangle(deviation) : deviation;
    return scaledRandAmount ? shaped * amount : shaped;
}

float WithFaderRandom::GeneratedValue() const
{
    const ISlider& slider = GetSlider();
    const int id = slider.GetMainParamId();
    const float value = std::clamp(slider.GetDisplayedValue(id) + ShapedDeviation(), 0.0f, 1.0f);
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    return controller.IsDiscrete() ? Snap(value, controller.GetNbValues()) : value;
}

void WithFaderRandom::PaintBackground(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    if (randColour.getARGB() != 0 && amount > 0.0f && !locked)
    {
        const float value = slider.GetDisplayedValue(slider.GetMainParamId());
        if (showRandomBackground)
            slider.PaintRegion(g, std::max(value - amount, 0.0f), std::min(value + amount, 1.0f), randColour,
                               juce::Colour(kUnset));
        PaintHandleAt(g, GeneratedValue(), randFaderColour);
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
        slider.RegisterSlot<int>(
            "ResetDeviation",
            std::function<void(int)>(
                [this](int)
                {
                    ISlider& owner = GetSlider();
                    owner.GetParameterController(IdAt(deviationIndex)).SetValue(kNeutralDeviation, true);
                }));
    if (offColour.getARGB() != kUnset)
        slider.RegisterSlot<int>("SetOff", std::function<void(int)>(
                                               [this](int value)
                                               {
                                                   off = value == 1;
                                                   GetSlider().repaint();
                                               }));
}

std::string WithFaderRandomAndTooltip::GeneratedText() const
{
    const ISlider& slider = GetSlider();
    const int id = slider.GetMainParamId();
    const DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    const float value = slider.GetDisplayedValue(id);
    const float shaped = triangleRandom ? Triangle(deviation) : deviation;
    const float generated = std::clamp(value + amount * shaped, 0.0f, 1.0f);
    if (controller.IsDiscrete())
    {
        const int count = controller.GetNbValues();
        auto stepOf = [count](float v)
        { return std::clamp(static_cast<int>(static_cast<float>(count) * v), 0, std::max(count - 1, 0)); };
        int shown = stepOf(generated);
        int current = stepOf(value);
        if (isOctave)
        {
            shown = static_cast<int>(static_cast<float>(kOctaveSteps) * generated) - kOctaveOffset;
            current = static_cast<int>(static_cast<float>(kOctaveSteps) * value);
            if (current == shown + kOctaveOffset)
                return {};
            return "Generated: " + std::to_string(shown) + " / Initial: @";
        }
        if (current == shown)
            return {};
        return "Generated: " + std::to_string(shown + 1) + " / Initial: @";
    }
    if (std::abs(generated - value) <= kShownDifference)
        return {};
    const float plain = slider.GetMappingInUse(id).NormalizedToValue(generated);
    return "Generated: " + juce::String(plain, 0).toStdString() + " / Initial: @";
}

bool WithFaderRandomAndTooltip::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    const bool gesture = kind == SliderMouseKind::kPress || kind == SliderMouseKind::kRelease ||
                         kind == SliderMouseKind::kDrag;
    if (gesture && paramId == slider.GetMainParamId() && deviationIndex >= 0)
        slider.GetParameterController(IdAt(deviationIndex)).SetValue(kNeutralDeviation, true);
    slider.mTooltipText = locked ? std::string() : GeneratedText();
    return WithFader::HandleMouseEvent(kind, event, paramId);
}

juce::Colour WithFaderRandomAndTooltip::ValueColour(float value) const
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
    float generated = std::clamp(value + ShapedDeviation(), 0.0f, 1.0f);
    if (isOctave)
        generated = static_cast<float>(kOctaveOffset -
                                       static_cast<int>(static_cast<float>(kOctaveOffset) -
                                                        static_cast<float>(kOctaveSteps) * generated)) /
                    static_cast<float>(kOctaveSteps);
    else if (slider.GetParameterController(id).IsDiscrete())
        generated = Snap(generated, slider.GetParameterController(id).GetNbValues());
    const float handleAt = locked ? value : generated;
    const float blockAt = locked ? generated : value;
    const float length = slider.GetComponentScale() * size;
    g.setColour(ValueColour(blockAt).withAlpha(kBlockAlpha));
    g.fillRect(HandleBounds(length, blockAt));
    PaintHandleAt(g, handleAt, ValueColour(handleAt));
}

} // namespace Quenmar::JuceQuenmarLib
