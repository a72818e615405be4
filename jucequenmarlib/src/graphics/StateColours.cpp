#include "graphics/StateColours.h"

#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::string_view kHoverPrefix = "hover-";
constexpr std::string_view kDisabledPrefix = "disable-";

/// Reads the prefixed attribute into colour; false when it is absent.
bool ReadVariant(std::string_view name, std::string_view prefix, const rapidxml::xml_node<>* node,
                 const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                 juce::Colour& colour)
{
    const XMLUtils::Attribute* attribute = XMLUtils::FindPrefixedAttribute(name, prefix, node, style);
    if (attribute == nullptr)
        return false;
    colour = AColour::ColourFromXmlAttribute(attribute, shared);
    return true;
}

} // namespace

const juce::Colour StateColours::kColourWithoutOwner = juce::Colours::black;

void StateColours::InitFromXML(std::string_view name, const rapidxml::xml_node<>* node,
                               const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                               juce::Component* owner)
{
    ReadVariant(name, "", node, style, shared, mNormal);
    mHasHover = ReadVariant(name, kHoverPrefix, node, style, shared, mHover);
    mHasDisabled = ReadVariant(name, kDisabledPrefix, node, style, shared, mDisabled);
    mOwner = owner;
}

juce::Colour StateColours::GetColourToDraw(bool hovered) const
{
    if (mOwner == nullptr)
        return kColourWithoutOwner;
    if (mHasDisabled && !mOwner->isEnabled())
        return mDisabled;
    if (mHasHover && hovered)
        return mHover;
    return mNormal;
}

juce::Colour ReadColourAttribute(std::string_view name, const rapidxml::xml_node<>* node,
                                 const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                                 juce::Colour defaultColour)
{
    const XMLUtils::Attribute* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultColour;
    return AColour::ColourFromXmlAttribute(attribute, shared);
}

} // namespace Quenmar::JuceQuenmarLib
