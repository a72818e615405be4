#pragma once

#include "xml/xml_tools.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
}

namespace Quenmar::WrapperLib
{

class IParamManager;

/// Small readers and rules shared by the parameter actions.
namespace ActionHelpers
{

using Attribute = rapidxml::xml_attribute<>;

/// The element's first attribute of that name, or null.
const Attribute* FindAttribute(const ActionNode& node, std::string_view name);
/// The attribute's text as written.
std::string RawValue(const Attribute& attribute);
std::string NodeName(const ActionNode& node);

/// The attribute's text with the file's constants substituted; absent raises
/// "Attribute (<name>) required not defined" (with "<component>: " in front
/// when a component is named).
std::string ReadRequired(const ActionRegistry& registry, const ActionNode& node, std::string_view name,
                         std::string_view component = {});
/// The same, but absent gives none.
std::optional<std::string> ReadOptional(const ActionRegistry& registry, const ActionNode& node,
                                        std::string_view name);
/// A boolean: "0", "1", "false", "true", or a constant holding one; absent
/// gives the default.
bool ReadBool(const ActionRegistry& registry, const ActionNode& node, std::string_view name,
              bool defaultValue);
/// The attribute evaluated as an arithmetic expression over the file's double
/// constants; absent gives none.
std::optional<double> ReadExpression(const ActionRegistry& registry, const ActionNode& node,
                                     std::string_view name);

/// The element children of node, in document order (no expansion).
std::vector<ActionNode*> DirectChildren(const ActionNode& node, std::string_view filter = {});

/// Index of a normalized value in a discrete parameter of n values:
/// clamp(integer part of n x value, 0, n - 1), computed in single precision;
/// 0 when n is 0.
size_t DiscreteIndex(size_t n, float value);
/// The normalized value of an index: index / (n - 1), 0 when n is 1 or less.
float IndexToNormalized(size_t index, size_t n);

/// True while the front end applies a preset's values, restores the host's
/// state or builds a slot's user interface: actions that follow the user's
/// edits stay out of those.
bool IsFrontEndSuspended(const IParamManager& manager);
/// The front end's preset manager (null without a front end or a manager), asked at each
/// registration and removal of a listener.
JuceQuenmarLib::IPresetManager* PresetManagerOf(const IParamManager* manager);
/// Origins of non-user changes (1) and of preset loads (4).
bool IsNonUserOrPresetOrigin(int origin);

/// The standard text-to-double conversion, whatever the host's locale
/// (leading blanks skipped, reading stops where the number ends, "nan" and
/// "inf" accepted); no number raises std::invalid_argument "invalid stod
/// argument".
double ParseDouble(const std::string& text);

/// xml_tools::LoadRootNode, with a text that does not parse taken as no root
/// (null) too.
const xml_tools::Node* LoadRootNodeOrNull(const std::string& path, xml_tools::Document& document,
                                          std::string& text);

/// The number as printf's "%f" writes it in the C locale.
std::string FixedText(double value);

/// The resolver's answer as an id, kInvalidParamId for an empty name.
ParamId Resolve(const ParamIdResolver& resolver, const std::string& name);

/// The ids the element's "param" children name ("name"; numeric aliases
/// expanded), each passed to check with its name first. A name the resolver
/// does not know throws CException: notFound, then the name.
std::vector<ParamId> ReadNamedParams(const ActionNode& node, ActionRegistry& registry,
                                     const ParamIdResolver& resolver, const std::string& notFound,
                                     const std::function<void(ParamId, const std::string&)>& check = {});

} // namespace ActionHelpers

} // namespace Quenmar::WrapperLib
