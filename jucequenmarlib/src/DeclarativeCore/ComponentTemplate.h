#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class SShared;

/// The type of a declared template attribute, which decides the kind of
/// constant its value is bound as while the template's body is expanded.
enum class TemplateAttributeType
{
    Double = 0,
    String = 1,
    Colour = 2,
    Index = 3,
};

/// One declared attribute of a template.
struct TemplateAttribute
{
    std::string name;
    /// Empty when the declaration has no default.
    std::string defaultValue;
    TemplateAttributeType type = TemplateAttributeType::String;
};

/// A reusable fragment of GUI XML with typed attributes. An element whose tag
/// is "template:<id>" stands for the children of mNode (the "attribute"
/// declarations aside). A derived template keeps its base's body and
/// attributes and only changes defaults. The XML documents stay with the
/// builder while the definition is in the registry.
class ComponentTemplateDefinition
{
public:
    /// A plain template from its "template" element.
    ComponentTemplateDefinition(const rapidxml::xml_node<>& element, const SShared& registry);
    /// A template derived from base; the element only overrides defaults.
    ComponentTemplateDefinition(const ComponentTemplateDefinition& base, const rapidxml::xml_node<>& element,
                                const SShared& registry);

    const rapidxml::xml_node<>* GetNode() const { return mNode; }
    const std::vector<TemplateAttribute>& GetAttributes() const { return mAttributes; }

private:
    void ApplyOverrides(const rapidxml::xml_node<>& source);

    const rapidxml::xml_node<>* mNode;
    std::vector<TemplateAttribute> mAttributes;
};

/// A constant that an instance's binding overwrote, with its former value.
struct ShadowedConstant
{
    std::string key;
    /// double: a double constant; std::string: a string constant;
    /// std::uint32_t: a colour constant (ARGB).
    std::variant<double, std::string, std::uint32_t> previous;
};

/// The state of one instantiation.
struct TemplateInstanceContext
{
    std::unordered_map<std::string_view, std::string_view> values;
    std::vector<ShadowedConstant> shadowed;
};

namespace ComponentTemplate
{

/// Loads the file a "template-xml-file" element names and reads its templates
/// into the same map (the builder's part).
using TemplateFileLoader = std::function<void(const rapidxml::xml_node<>& element)>;

/// Reads a "templates" element into the registry's template map, its children
/// in document order: a "template-xml-file" child goes to loadFile where it
/// stands, so a template may derive from one declared in an earlier file and
/// the first of two equal ids is the one met first.
void ReadTemplates(const rapidxml::xml_node<>& templates, SShared& registry,
                   const TemplateFileLoader& loadFile);

/// Adds the element's attributes (but "id" and "predefined-style") to the
/// context's values; an empty value raises "template:: attribute has no value".
void CollectInstanceAttributes(TemplateInstanceContext& context, const rapidxml::xml_node<>& element);

/// Gives every declared attribute its value and defines its constants.
void BindTemplateAttributes(TemplateInstanceContext& context, SShared& registry,
                            const ComponentTemplateDefinition& definition);

/// Removes the constants that the binding defined.
void UnbindTemplateAttributes(SShared& registry, const ComponentTemplateDefinition& definition);

/// Puts back every constant the binding overwrote, in recorded order.
void RestoreShadowedConstants(SShared& registry, const TemplateInstanceContext& context);

/// The key under which a string attribute is bound: the name with the braced
/// syntax, "${name}" with the bare one.
std::string StringKey(const SShared& registry, const std::string& name);

} // namespace ComponentTemplate

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
