#include "wrapperlib/src/actions/ActionHelpers.h"

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "math/mapping/IPotardMapping.h"
#include "stlutils/NumberText.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <cmath>

namespace Quenmar::WrapperLib::ActionHelpers
{

const Attribute* FindAttribute(const ActionNode& node, std::string_view name)
{
    for (const Attribute* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
        if (std::string_view(a->name(), a->name_size()) == name)
            return a;
    return nullptr;
}

std::string RawValue(const Attribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

std::string NodeName(const ActionNode& node)
{
    return {node.name(), node.name_size()};
}

std::string ReadRequired(const ActionRegistry& registry, const ActionNode& node, std::string_view name,
                         std::string_view component)
{
    return XMLUtils::GetRequiredAttribute(registry, name, &node, nullptr, component);
}

std::optional<std::string> ReadOptional(const ActionRegistry& registry, const ActionNode& node,
                                        std::string_view name)
{
    const Attribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr)
        return std::nullopt;
    return XMLUtils::ResolveConstants(registry, RawValue(*attribute));
}

bool ReadBool(const ActionRegistry& registry, const ActionNode& node, std::string_view name,
              bool defaultValue)
{
    const Attribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr)
        return defaultValue;
    return xml_tools::GetAttributeValue<bool>(attribute, NodeName(node), registry.GetDoubleConstants());
}

std::optional<double> ReadExpression(const ActionRegistry& registry, const ActionNode& node,
                                     std::string_view name)
{
    const Attribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr)
        return std::nullopt;
    return ArithmeticExpression::Evaluate(RawValue(*attribute), registry.GetDoubleConstants());
}

std::vector<ActionNode*> DirectChildren(const ActionNode& node, std::string_view filter)
{
    std::vector<ActionNode*> children;
    for (ActionNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (filter.empty() || std::string_view(child->name(), child->name_size()) == filter)
            children.push_back(child);
    }
    return children;
}

size_t DiscreteIndex(size_t n, float value)
{
    return static_cast<size_t>(MappingTools::NormalizedToIndex(value, static_cast<int>(n)));
}

float IndexToNormalized(size_t index, size_t n)
{
    return n <= 1 ? 0.0f : MappingTools::IndexToNormalized(static_cast<int>(index), static_cast<int>(n));
}

bool IsFrontEndSuspended(const IParamManager& manager)
{
    const FrontEndState state = manager.GetFrontEndState();
    return state.applyingPreset || state.restoringState || state.buildingUserInterface;
}

JuceQuenmarLib::IPresetManager* PresetManagerOf(const IParamManager* manager)
{
    return manager != nullptr ? manager->GetFrontEndPresetManager() : nullptr;
}

bool IsNonUserOrPresetOrigin(int origin)
{
    return origin == OriginCode(ChangeOrigin::kSilent) || origin == OriginCode(ChangeOrigin::kPreset);
}

double ParseDouble(const std::string& text)
{
    size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])) != 0)
        ++position;
    const char* first = text.data() + position;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::invalid_argument)
        throw std::invalid_argument("invalid stod argument");
    if (result.ec == std::errc::result_out_of_range)
        throw std::out_of_range("stod argument out of range");
    return value;
}

const xml_tools::Node* LoadRootNodeOrNull(const std::string& path, xml_tools::Document& document,
                                          std::string& text)
{
    try
    {
        return xml_tools::LoadRootNode(path, document, text);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

std::string FixedText(double value)
{
    return FormatFixed(value, kFixedDecimals);
}

ParamId Resolve(const ParamIdResolver& resolver, const std::string& name)
{
    if (name.empty() || !resolver)
        return kInvalidParamId;
    return resolver(name);
}

std::vector<ParamId> ReadNamedParams(const ActionNode& node, ActionRegistry& registry,
                                     const ParamIdResolver& resolver, const std::string& notFound,
                                     const std::function<void(ParamId, const std::string&)>& check)
{
    std::vector<ParamId> ids;
    JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, registry, "param",
        [&](ActionNode& param)
        {
            const std::string name = ReadRequired(registry, param, "name");
            const ParamId id = Resolve(resolver, name);
            if (id == kInvalidParamId)
                QUENMAR_THROW(notFound + name);
            if (check)
                check(id, name);
            ids.push_back(id);
        },
        JuceQuenmarLib::DeclarativeUI::UIBuilderUtils::kExpandNumericAliases);
    return ids;
}

} // namespace Quenmar::WrapperLib::ActionHelpers
