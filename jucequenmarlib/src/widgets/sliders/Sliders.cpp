#include "widgets/sliders/Sliders.h"

#include <algorithm>
#include <cstddef>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/SliderKinds.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// "slider" and "softbar", the first two views, are tags the builder knows
/// itself.
constexpr std::size_t kFirstViewOfItsOwnTag = 2;

std::string SubstitutedAttribute(const char* name, const rapidxml::xml_node<>& element,
                                 const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                 bool& present)
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, &element, style);
    present = attribute != nullptr;
    if (!present)
        return {};
    return XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size()));
}

} // namespace

bool IsSliderViewTag(std::string_view tag)
{
    const auto& keys = GetSliderViewKeys();
    return std::find(keys.begin() + kFirstViewOfItsOwnTag, keys.end(), tag) != keys.end();
}

std::unique_ptr<ISlider> CreateSlider(const rapidxml::xml_node<>& element, const std::string& name,
                                      IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared,
                                      std::set<std::string>* usedNames)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&element);
    const std::string tag(element.name(), element.name_size());
    std::string view = tag;
    bool hasView = false;
    const std::string viewText = SubstitutedAttribute("view", element, style, shared, hasView);
    if (tag == "slider" && hasView)
        view = viewText;
    bool hasType = false;
    const std::string type = SubstitutedAttribute("type", element, style, shared, hasType);

    std::unique_ptr<ISlider> slider;
    if (type.empty() || type == "slider")
    {
        slider = CreateSliderForView(view, "", element, name, midiManager, shared);
        if (slider == nullptr)
        {
            QUENMAR_THROW("ISlider: view unknown:'" + view + "'");
        }
    }
    else
    {
        slider = CreateSliderForViewAndType(view, type, element, name, midiManager, shared);
        if (slider == nullptr)
        {
            QUENMAR_THROW("ISlider: slider unknown. view:'" + view + "', type='" + type + "'");
        }
    }
    if (usedNames != nullptr)
    {
        usedNames->insert("ISlider");
        usedNames->insert(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

} // namespace Quenmar::JuceQuenmarLib
