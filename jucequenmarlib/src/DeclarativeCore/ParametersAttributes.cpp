#include "DeclarativeCore/ParametersAttributes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "error/CException.h"
#include "xml/XmlConstantReaders.h"
#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

using Node = rapidxml::xml_node<>;
using Attribute = rapidxml::xml_attribute<>;

constexpr const char* kMultiParam = "multi-param";
constexpr const char* kIdxMin = "param-idx-min";
constexpr const char* kIdxMax = "param-idx-max";
constexpr const char* kMultipleParams = "multiple_params";
constexpr const char* kParams = "params";
constexpr const char* kParamAttribute = "param";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kInternalAttribute = "internal";
constexpr const char* kTooltip = "param-tooltip";
constexpr const char* kTooltipPopup = "param-tooltip-popup";
constexpr const char* kTooltipDesc = "param-tooltip-desc";
constexpr const char* kMacroParamId = "macro-param-id";
constexpr const char* kTooltipName = "param-tooltip-name";
constexpr const char* kTooltipColour = "param-tooltip-color";

std::string ValueOf(const Attribute& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

/// The number at the start of the text as std::stoi reads it; none when the
/// text does not start with one or it is outside int.
std::optional<int> LeadingInt(const std::string& text)
{
    errno = 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

/// atoi of the attribute's raw text; 0 when absent.
int AttributeAtoi(const Node& node, const char* name, const Node* style)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, &node, style);
    return attribute == nullptr ? 0 : std::atoi(ValueOf(*attribute).c_str());
}

[[noreturn]] void ThrowRequired(const char* name)
{
    QUENMAR_THROW(std::string("Attribute (") + name + ") required not defined");
}

enum class WalkMode
{
    Style,
    Node
};

void WalkMultipleParams(const Node& parent, const std::string& componentName, SShared& registry,
                        std::vector<std::int32_t>& ids, std::vector<std::string>& titles, WalkMode mode)
{
    const std::size_t before = titles.size();
    UIBuilderUtils::ForEachChild(
        parent, registry,
        [&](Node& child)
        {
            const std::string_view name(child.name(), child.name_size());
            if (name == kMultipleParams)
            {
                const auto result =
                    ParametersAttributes::AddMultipleParam(child, componentName, registry, ids, titles);
                if (mode == WalkMode::Node && result.found && result.index >= before)
                    QUENMAR_THROW(
                        "Component " + componentName +
                        " : There are multiple_params nodes sharing the same title, this seems to be a "
                        "typo.");
            }
            else if (name == kParams)
            {
                ParametersAttributes::ReadMultipleParams(child, componentName, registry, ids, titles);
            }
        },
        0);
}

} // namespace

std::int32_t ParametersAttributes::ResolveParamId(const std::string& componentName, const SShared& registry,
                                                  const std::string& name, bool internal)
{
    const int id = registry.ResolveParamName(componentName, name, internal);
    if (id != kNoParam)
        return id;
    if ((registry.GetBuildFlags() & SShared::kStrictParamLookup) != 0)
        QUENMAR_THROW("Param id not found " + name);
    return LeadingInt(name).value_or(kNoParam);
}

ParametersAttributes::ParamIndex ParametersAttributes::ReadParamIndex(const Node& node,
                                                                      const std::string& componentName,
                                                                      const Attribute* attribute,
                                                                      const SShared& registry)
{
    if (attribute == nullptr)
        QUENMAR_THROW("No parameter attribute for node " + componentName);
    ParamIndex index;
    index.name = registry.ResolveConstants(ValueOf(*attribute));
    index.internal = AttributeAtoi(node, kInternalAttribute, nullptr) > 0;
    index.id = ResolveParamId(componentName, registry, index.name, index.internal);
    return index;
}

ParametersAttributes::AddResult ParametersAttributes::AddMultipleParam(const Node& child,
                                                                       const std::string& componentName,
                                                                       const SShared& registry,
                                                                       std::vector<std::int32_t>& ids,
                                                                       std::vector<std::string>& titles)
{
    const Attribute* param = XMLUtils::FindAttribute(kParamAttribute, &child, nullptr);
    if (param == nullptr)
        ThrowRequired(kParamAttribute);
    const std::int32_t id =
        ResolveParamId(componentName, registry, registry.ResolveConstants(ValueOf(*param)), false);
    const Attribute* titleAttribute = XMLUtils::FindAttribute(kTitleAttribute, &child, nullptr);
    if (titleAttribute == nullptr)
    {
        ids.push_back(id);
        return {};
    }
    const std::string title = registry.ResolveConstants(ValueOf(*titleAttribute));
    if (titles.size() != ids.size())
        QUENMAR_THROW("Component " + componentName +
                      " : You cannot add multiple_params with a title after multiple_params without title.");
    const auto found = std::find(titles.begin(), titles.end(), title);
    if (found == titles.end())
    {
        titles.push_back(title);
        ids.push_back(id);
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(found - titles.begin());
    ids[index] = id;
    return {index, true};
}

void ParametersAttributes::ReadMultipleParams(const Node& node, const std::string& componentName,
                                              SShared& registry, std::vector<std::int32_t>& ids,
                                              std::vector<std::string>& titles)
{
    if (const Node* style = registry.GetPredefinedStyleNode(&node))
        WalkMultipleParams(*style, componentName, registry, ids, titles, WalkMode::Style);
    WalkMultipleParams(node, componentName, registry, ids, titles, WalkMode::Node);
}

ParametersAttributes ParametersAttributes::Parse(const Node& node, const std::string& componentName,
                                                 SShared& registry, const std::string& mainAttributeName)
{
    ParametersAttributes record;
    record.generator = registry.GetParamControllerGenerator();

    if (const Attribute* pattern = XMLUtils::FindAttribute(kMultiParam, &node, nullptr))
    {
        const Attribute* minimum = XMLUtils::FindAttribute(kIdxMin, &node, nullptr);
        if (minimum == nullptr)
            ThrowRequired(kIdxMin);
        registry.SetDoubleConstant(std::string(kParamMinConstant), std::atoi(ValueOf(*minimum).c_str()));
        const Attribute* maximum = XMLUtils::FindAttribute(kIdxMax, &node, nullptr);
        if (maximum == nullptr)
            ThrowRequired(kIdxMax);
        registry.SetDoubleConstant(std::string(kParamMaxConstant), std::atoi(ValueOf(*maximum).c_str()));
        if (registry.GetStringConstants().count(std::string(kParamIdxConstant)) == 0)
            QUENMAR_THROW(std::string(kParamIdxConstant) +
                          " need to be defined as string when using multi-param");
        const int first = std::atoi(ValueOf(*minimum).c_str());
        const int last = std::atoi(ValueOf(*maximum).c_str());
        for (long long i = first; i <= last; ++i)
        {
            registry.SetStringConstant(std::string(kParamIdxConstant), std::to_string(i));
            const ParamIndex index = ReadParamIndex(node, componentName, pattern, registry);
            record.ids.push_back(index.id);
            record.titles.push_back(index.name);
        }
    }

    ReadMultipleParams(node, componentName, registry, record.ids, record.titles);

    if (const Attribute* main = XMLUtils::FindAttribute(mainAttributeName, &node, nullptr))
    {
        ParamIndex index = ReadParamIndex(node, componentName, main, registry);
        record.name = std::move(index.name);
        record.id = index.id;
        record.internal = index.internal;
    }
    else if (!record.ids.empty())
    {
        record.id = record.ids.front();
    }

    const Node* style = registry.GetPredefinedStyleNode(&node);
    if (const Attribute* tooltip = XMLUtils::FindAttribute(kTooltip, &node, style))
        record.tooltip = std::atoi(registry.ResolveConstants(ValueOf(*tooltip)).c_str()) > 0;
    if (const Attribute* popup = XMLUtils::FindAttribute(kTooltipPopup, &node, style))
        record.tooltipPopup =
            xml_tools::GetAttributeValue<bool>(popup, kTooltipPopup, registry.GetDoubleConstants(),
                                               registry.GetStringConstants(), registry.IsBracedSyntax())
                ? 1
                : 0;
    record.tooltipDescription =
        XMLUtils::GetBoolAttribute(kTooltipDesc, &node, style, true, registry.GetDoubleConstants());
    return record;
}

std::vector<std::int32_t> ParametersAttributes::ListWithMainId() const
{
    std::vector<std::int32_t> list = ids;
    if (id != kNoParam && (list.empty() || list.front() != id))
        list.insert(list.begin(), id);
    return list;
}

std::vector<std::int32_t> ParametersAttributes::ListOrMainId() const
{
    if (ids.empty() && id != kNoParam)
        return {id};
    return ids;
}

std::int32_t ParametersAttributes::MainOrFirstId() const
{
    return id != kNoParam || ids.empty() ? id : ids.front();
}

void ParametersAttributes::InitFromNode(const Node& node, const std::string& componentName,
                                        const SShared& registry, const ParametersAttributes& record,
                                        IViewControlled& view, bool rebind)
{
    if (rebind && !record.ids.empty())
        view.SetParamIds(record.ids);
    if (const Attribute* macro = XMLUtils::FindAttribute(kMacroParamId, &node, nullptr))
    {
        bool internal = false;
        const int id = registry.ResolveParamName(componentName, ValueOf(*macro), internal);
        view.SetMacroController(nullptr);
        if (IParameterControllerGenerator* generator = view.GetGenerator())
            view.SetMacroController(generator->CreateParamController(id, view.GetOwner(), &view));
    }
    const Node* style = registry.GetPredefinedStyleNode(&node);
    if (const Attribute* name = XMLUtils::FindAttribute(kTooltipName, &node, style))
        view.SetTooltipName(registry.ResolveConstants(ValueOf(*name)));
    if (const Attribute* colour = XMLUtils::FindAttribute(kTooltipColour, &node, style))
        view.SetTooltipColour(registry.ReadColour(ValueOf(*colour)));
    else
        view.SetTooltipColour(IViewControlled::kNoColour);
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
