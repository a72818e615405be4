#include "Tutorials/Views/TutorialTextFormats.h"

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AFont.h"

#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kMaxWholeNumber = std::numeric_limits<int>::max();

const rapidxml::xml_node<>* FindChildNamed(const rapidxml::xml_node<>& element, std::string_view name)
{
    for (const rapidxml::xml_node<>* child = element.first_node(); child != nullptr;
         child = child->next_sibling())
        if (std::string_view(child->name(), child->name_size()) == name)
            return child;
    return nullptr;
}

TutorialTextFormat ReadFormat(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& registry,
                              const std::string& componentName, bool withIndent)
{
    const rapidxml::xml_node<>* style = registry.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = registry.GetDoubleConstants();
    TutorialTextFormat format;
    format.mFont = AFont::GetInstance().GetFont(
        XMLUtils::GetRequiredAttribute(registry, "font", &node, style, componentName));
    format.mFontSize = static_cast<float>(XMLUtils::GetRequiredAttributeWithMax<int>(
        "fontsize", &node, style, constants, componentName, kMaxWholeNumber));
    format.mTextColour = juce::Colour(registry.ReadColour(
        XMLUtils::GetRequiredAttribute(registry, "text-color", &node, style, componentName)));
    format.mSpacingAfter = static_cast<float>(XMLUtils::GetRequiredAttributeWithMax<int>(
        "text-y", &node, style, constants, componentName, kMaxWholeNumber));
    if (withIndent)
        format.mIndent = static_cast<float>(XMLUtils::GetRequiredAttributeWithMax<int>(
            "text-x", &node, style, constants, componentName, kMaxWholeNumber));
    format.mUppercase = XMLUtils::GetBoolAttribute("uppercase", &node, style, false, constants);
    return format;
}
} // namespace

TutorialTextFormats ReadTutorialTextFormats(const rapidxml::xml_node<>& element,
                                            DeclarativeUI::SShared& registry,
                                            const std::string& componentName, bool withIndent)
{
    TutorialTextFormats formats;
    for (std::size_t tag = 0; tag < kTutorialTextStyleNames.size(); ++tag)
        if (const rapidxml::xml_node<>* node = FindChildNamed(element, kTutorialTextStyleNames[tag]))
            formats[tag] = ReadFormat(*node, registry, componentName, withIndent);
    return formats;
}

} // namespace Quenmar::JuceQuenmarLib
