#pragma once

#include <memory>
#include <string>

#include "PresetBrowser/Views/SmartFilledComponent.h"

namespace Quenmar::JuceQuenmarLib
{

/// A filter list whose items show the image file their text names
/// ("smartfilledicon"), each item as wide as its picture's proportions
/// make it at the item height; an item whose file does not exist keeps its
/// place and shows its text. Message thread only.
class SmartFilledIcon : public SmartFilledComponent
{
public:
    using SmartFilledComponent::SmartFilledComponent;
    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    /// The image an item of that text shows (invalid when its file does not exist).
    static juce::Image ImageOfName(const std::string& name);

protected:
    juce::Rectangle<int> ShapeItem(int index, juce::Rectangle<int> place) const override;
    /// The item's "bg-image" is the picture its text names, drawn in place of the
    /// text (the file's path); an item without one shows its text.
    void StyleItem(EditableButton& item, const std::string& name, bool selected, bool matching) override;
};

} // namespace Quenmar::JuceQuenmarLib
