#include "widgets/displays/Led.h"

#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kFullAlpha = 255.0f;
}

Led::Led(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this)
{
}

std::unique_ptr<SmartComponent> Led::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                            DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::string image;
    if (const auto* attribute = node.first_attribute(kImageKey))
        image = XMLUtils::ResolveConstants(shared, attribute->value());
    auto led = std::make_unique<Led>(name, shared.GetParamControllerGenerator(), binding.id);
    if (!image.empty() && !led->SetImagePath(kImageKey, image, 0))
        QUENMAR_THROW("Can't find image " + image + " for Led " + name);
    return led;
}

float Led::Value() const
{
    return HasControllers() ? GetParameterController(kNoParam).GetValue() : 0.0f;
}

void Led::UpdateViewFromModel(int /*paramId*/)
{
    mUpdated = true;
    repaint();
    EmitParameterValueChanged(Value());
}

void Led::PaintBackground(juce::Graphics& g)
{
    if (!mUpdated)
        return;
    const float v = Value();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (HasImage(kImageKey))
    {
        SmartComponent::PaintBackground(g);
        g.setOpacity(std::min(v, 1.0f));
        g.drawImage(GetImage(kImageKey), juce::Rectangle<float>(0.0f, 0.0f, w, h));
        return;
    }
    g.setColour(GetBackground().GetColour());
    g.fillEllipse(0.0f, 0.0f, w, h);
    const float m = kInnerInset * w;
    const float alpha = v >= 1.0f ? kFullAlpha : v <= 0.0f ? 0.0f : std::round(v * kFullAlpha);
    g.setColour(GetOverlay().GetColour().withAlpha(static_cast<juce::uint8>(alpha)));
    g.fillEllipse(m, m, w - 2.0f * m, h - 2.0f * m);
}

} // namespace Quenmar::JuceQuenmarLib
