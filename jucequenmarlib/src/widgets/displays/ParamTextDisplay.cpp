#include "widgets/displays/ParamTextDisplay.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

ParamTextDisplay::ParamTextDisplay(const std::string& name,
                                   DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this)
{
}

std::unique_ptr<SmartComponent> ParamTextDisplay::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto display = std::make_unique<ParamTextDisplay>(name, shared.GetParamControllerGenerator(), binding.id);
    display->UpdateViewFromModel(binding.id);
    return display;
}

void ParamTextDisplay::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasControllers())
        return;
    // The parameter bound now: a binding slot may have moved the view since it was built.
    const DeclarativeUI::IParameterController& controller = GetParameterController(kNoParam);
    SetText(controller.IsData() ? controller.GetDataValueAsString() : controller.GetValueText());
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
