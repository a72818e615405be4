// The creator of "textbox": a plain box, or one bound to the parameter that
// the element (or its predefined style) names.

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/textbox/TextBoxControlled.h"

namespace Quenmar::JuceQuenmarLib
{

std::unique_ptr<DeclarativeUI::SmartComponent> TextBox::Create(const Node& node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const TextBoxSettings settings = GetTextBoxAttribute(node, shared);
    if (XMLUtils::FindAttribute("param", &node, shared.GetPredefinedStyleNode(&node)) == nullptr)
        return std::make_unique<TextBox>(name, settings);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto box = std::make_unique<TextBoxControlled>(name, settings, binding.generator, binding.id);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *box, *box, *box, nullptr, false);
    return box;
}

} // namespace Quenmar::JuceQuenmarLib
