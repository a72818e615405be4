#include "widgets/displays/ParamLabel.h"

#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

ParamLabel::ParamLabel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       int paramId, std::string unit, int minimum, int maximum)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, paramId, this), mParamId(paramId), mUnit(std::move(unit)), mMinimum(minimum),
      mMaximum(maximum)
{
    Refresh();
}

std::unique_ptr<SmartComponent> ParamLabel::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const std::string unit =
        XMLUtils::ResolveConstants(shared, XMLUtils::GetStringAttribute("unit", &node, style, ""));
    const int minimum =
        std::atoi(XMLUtils::GetRequiredStringAttribute("min-val", &node, style, name).c_str());
    const int maximum =
        std::atoi(XMLUtils::GetRequiredStringAttribute("max-val", &node, style, name).c_str());
    return std::make_unique<ParamLabel>(name, shared.GetParamControllerGenerator(), binding.id, unit, minimum,
                                        maximum);
}

std::string ParamLabel::FormatValue(float value, int minimum, int maximum, const std::string& unit)
{
    const float shown = static_cast<float>(maximum - minimum) * value + static_cast<float>(minimum);
    return std::to_string(static_cast<int>(shown)) + " " + unit;
}

void ParamLabel::UpdateViewFromModel(int /*paramId*/)
{
    Refresh();
}

void ParamLabel::Refresh()
{
    if (!HasControllers())
        return;
    SetText(FormatValue(GetParameterController(mParamId).GetValue(), mMinimum, mMaximum, mUnit));
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
