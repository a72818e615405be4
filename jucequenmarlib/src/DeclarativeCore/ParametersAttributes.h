#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IParameterControllerGenerator;
class IViewControlled;
class SShared;

/// The parameters that a widget element names: its main parameter, a list of
/// further parameters ("multi-param", "multiple_params", "params") and the
/// tooltip switches. Widget creators parse it, bind their view with it and
/// drop it. Message thread, during the build.
struct ParametersAttributes
{
    /// "param-tooltip-popup" not given.
    static constexpr std::int32_t kPopupNotGiven = 2;
    /// The id that names no parameter. Internal parameters' ids have their
    /// top bit set, so any other negative id is a parameter too.
    static constexpr std::int32_t kNoParam = -1;

    std::string name;
    std::int32_t id = kNoParam;
    bool internal = false;
    std::vector<std::int32_t> ids;
    std::vector<std::string> titles;
    bool tooltip = true;
    std::int32_t tooltipPopup = kPopupNotGiven;
    bool tooltipDescription = true;
    IParameterControllerGenerator* generator = nullptr;

    struct ParamIndex
    {
        std::string name;
        std::int32_t id = kNoParam;
        bool internal = false;
    };

    /// What a "multiple_params" child did: index of the title it replaced.
    struct AddResult
    {
        std::size_t index = 0;
        bool found = false;
    };

    /// Parses the element; mainAttributeName is the main parameter's
    /// attribute (the creators pass "param"; empty: the first attribute).
    static ParametersAttributes Parse(const rapidxml::xml_node<>& node, const std::string& componentName,
                                      SShared& registry, const std::string& mainAttributeName);
    /// The parameter that the attribute names. A null attribute raises
    /// "No parameter attribute for node <component>".
    static ParamIndex ReadParamIndex(const rapidxml::xml_node<>& node, const std::string& componentName,
                                     const rapidxml::xml_attribute<>* attribute, const SShared& registry);
    /// The id of a parameter name: the registry's resolver, else (unless the
    /// lookup is strict) the name read as a number, else kNoParam.
    static std::int32_t ResolveParamId(const std::string& componentName, const SShared& registry,
                                       const std::string& name, bool internal);
    static AddResult AddMultipleParam(const rapidxml::xml_node<>& child, const std::string& componentName,
                                      const SShared& registry, std::vector<std::int32_t>& ids,
                                      std::vector<std::string>& titles);
    static void ReadMultipleParams(const rapidxml::xml_node<>& node, const std::string& componentName,
                                   SShared& registry, std::vector<std::int32_t>& ids,
                                   std::vector<std::string>& titles);

    /// The ids of a view over several parameters: the list, with the main
    /// parameter put in front when it is bound and does not head the list.
    std::vector<std::int32_t> ListWithMainId() const;
    /// The ids of a view over a list or one parameter: the list when there is
    /// one, else the main parameter alone (nothing when it is unbound).
    std::vector<std::int32_t> ListOrMainId() const;
    /// The parameter of a view over one: the main one, else the list's first
    /// (kNoParam when neither is bound).
    std::int32_t MainOrFirstId() const;

    /// Binds a freshly built view with the element: the list (when rebind),
    /// the macro parameter, the tooltip's name and colour.
    static void InitFromNode(const rapidxml::xml_node<>& node, const std::string& componentName,
                             const SShared& registry, const ParametersAttributes& record,
                             IViewControlled& view, bool rebind);
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
