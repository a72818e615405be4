#include "PresetBrowser/Views/SmartFilledIcon.h"
#include "graphics/ImageFileDecoder.h"

#include <algorithm>
#include <filesystem>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kItemImage = "bg-image";
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> SmartFilledIcon::Create(const rapidxml::xml_node<>& node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledIcon>(name, ReadStyle(node, name, shared));
}

juce::Image SmartFilledIcon::ImageOfName(const std::string& name)
{
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(std::filesystem::u8path(name), error))
        return {};
    return ImageFileDecoder::ReadFileCached(juce::File(juce::String::fromUTF8(name.c_str())));
}

juce::Rectangle<int> SmartFilledIcon::ShapeItem(int index, juce::Rectangle<int> place) const
{
    const juce::Image image = ImageOfName(GetNames()[static_cast<std::size_t>(index)]);
    if (!image.isValid() || image.getHeight() <= 0)
        return place;
    const double width =
        static_cast<double>(place.getHeight()) * image.getWidth() / static_cast<double>(image.getHeight());
    return place.withWidth(std::max(0, juce::roundToInt(width)));
}

void SmartFilledIcon::StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching)
{
    (void)selected;
    (void)matching;
    // The button draws its "bg-image" over its whole bounds, which the layout
    // gives the picture's proportions (ShapeItem).
    // Pictures are looked up as every other (the resource and shared folders).
    const bool shown = ImageOfName(name).isValid() && item.SetImagePath(kItemImage, name, 1);
    if (!shown)
        item.RemoveImage(kItemImage);
    item.SetTextDisplay(!shown);
}

} // namespace Quenmar::JuceQuenmarLib
