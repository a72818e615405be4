#include "Editor/Builder/Nodes/CpuMeter.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr float kPercent = 100.0f;

} // namespace

CpuMeter::CpuMeter(const std::string& name, IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this)
{
}

std::unique_ptr<SmartComponent> CpuMeter::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 SShared& shared)
{
    const ParametersAttributes binding = ParametersAttributes::Parse(node, name, shared, "param");
    return std::make_unique<CpuMeter>(name, shared.GetParamControllerGenerator(), binding.id);
}

void CpuMeter::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasControllers())
        return;
    const int percent =
        static_cast<int>(GetParameterController(ParametersAttributes::kNoParam).GetValue() * kPercent);
    if (percent == mShownPercent)
        return;
    mShownPercent = percent;
    GetMainDrawable().SetText(std::to_string(percent) + "%");
    repaint();
}

void CpuMeter::PaintBackground(juce::Graphics& g)
{
    // The background part's own colour, else the one it inherits, else the default fill.
    g.setColour(GetBackground().GetColour());
    g.fillRect(getLocalBounds());
    DrawBorder(g);
    DrawText(g);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
