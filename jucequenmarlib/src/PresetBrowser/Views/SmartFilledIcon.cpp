#include "PresetBrowser/Views/SmartFilledIcon.h"

#include <algorithm>
#include <filesystem>

namespace Quenmar::JuceQuenmarLib
{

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
    return juce::ImageCache::getFromFile(juce::File(juce::String::fromUTF8(name.c_str())));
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

void SmartFilledIcon::PaintItemContent(juce::Graphics& g, int index, juce::Rectangle<int> box,
                                       juce::Colour text)
{
    const juce::Image image = ImageOfName(GetNames()[static_cast<std::size_t>(index)]);
    if (!image.isValid())
    {
        PaintItemName(g, index, box, text);
        return;
    }
    g.drawImageWithin(image, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

} // namespace Quenmar::JuceQuenmarLib
