#include "widgets/ResultListParams.h"

#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr float kLargestFloat = std::numeric_limits<float>::max();

struct Reader
{
    const Node& node;
    const Node* style;
    DeclarativeUI::SShared& shared;
    const std::string& name;

    juce::Colour Colour(const char* attribute) const
    {
        return AColour::GetRequiredColourAttribute(attribute, &node, style, shared, name);
    }
    float RequiredNumber(const char* attribute) const
    {
        return XMLUtils::GetRequiredAttributeWithMax<float>(attribute, &node, style,
                                                            shared.GetDoubleConstants(), name, kLargestFloat);
    }
    float Number(const char* attribute, float defaultValue) const
    {
        return XMLUtils::GetAttributeWithMax<float>(attribute, &node, style, shared.GetDoubleConstants(),
                                                    defaultValue, kLargestFloat);
    }
    std::string RequiredText(const char* attribute) const
    {
        return XMLUtils::GetRequiredAttribute(shared, attribute, &node, style, name);
    }
    std::string Text(const char* attribute, const std::string& defaultText) const
    {
        if (XMLUtils::FindAttribute(attribute, &node, style) == nullptr)
            return defaultText;
        return XMLUtils::GetRequiredAttribute(shared, attribute, &node, style, name);
    }
};

} // namespace

void ColumnDescription::SetTitles(const std::vector<std::string>& newTitles)
{
    titles = newTitles;
    if (titles.empty())
        return;
    titleIndex = 0;
    title = titles.front();
}

void LayoutColumns(std::vector<ColumnDescription>& columns, int availableWidth, int leftX)
{
    const float available = static_cast<float>(availableWidth);
    for (ColumnDescription& column : columns)
    {
        column.width = static_cast<int>(available * column.widthRatio);
        column.x = leftX;
        const int inset = static_cast<int>(available * column.insetRatio);
        column.textX = leftX + inset;
        column.textWidth = column.width - inset;
        leftX += column.width;
    }
}

ResultListParams ResultListParams::FromXML(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                           const std::string& componentName)
{
    const Reader read{node, shared.GetPredefinedStyleNode(&node), shared, componentName};
    ResultListParams params;
    params.titleColour = read.Colour("title-color");
    params.headerColour = read.Colour("header-color");
    params.barColour = read.Colour("bar-color");
    params.bgHoverColour = read.Colour("bg-hover-color");
    params.bgActiveColour = read.Colour("bg-active-color");
    params.textHoverColour = read.Colour("text-hover-color");
    params.textActiveColour = read.Colour("text-active-color");
    params.textGreyColour = read.Colour("text-color-grey");
    params.font = read.RequiredText("font");
    params.fontTitle = read.Text("font-title", params.font);
    params.fontSizeTitle = read.RequiredNumber("fontsize-title");
    params.fontSize = read.RequiredNumber("fontsize");
    params.scrollbarWidth = read.RequiredNumber("scrollbar-width");
    params.rowHeight = read.RequiredNumber("row-height");
    params.paddingX = read.Number("padding-x", 0.0f);
    params.nonClickableIcon = read.Text("non-clickable-icon", "");
    params.displayTitle =
        XMLUtils::GetBoolAttribute("display-title", &node, read.style, true, shared.GetDoubleConstants());
    return params;
}

} // namespace Quenmar::JuceQuenmarLib
