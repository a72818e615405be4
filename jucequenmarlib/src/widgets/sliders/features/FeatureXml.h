#pragma once

#include <cfloat>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

/// Reads a mix-in's attributes: each one on the slider's element, else on
/// its predefined style; an absent attribute gives the caller's current
/// value. Numbers are expressions over the build's constants.
class FeatureXml
{
public:
    using Node = rapidxml::xml_node<>;

    FeatureXml(const Node& element, const DeclarativeUI::SShared& shared)
        : mElement(element), mShared(shared), mStyle(shared.GetPredefinedStyleNode(&element))
    {
    }

    bool Has(const char* name) const { return XMLUtils::FindAttribute(name, &mElement, mStyle) != nullptr; }
    float Float(const char* name, float current) const
    {
        return XMLUtils::GetFloatAttributeWithMax(name, &mElement, mStyle, current,
                                                  mShared.GetDoubleConstants(), FLT_MAX);
    }
    int Int(const char* name, int current) const
    {
        return XMLUtils::GetIntAttributeWithMax(name, &mElement, mStyle, current,
                                                mShared.GetDoubleConstants(), INT_MAX);
    }
    std::uint64_t UInt64(const char* name, std::uint64_t current) const
    {
        return XMLUtils::GetAttributeWithMax<std::uint64_t>(
            name, &mElement, mStyle, mShared.GetDoubleConstants(), current, UINT64_MAX);
    }
    bool Bool(const char* name, bool current) const
    {
        return XMLUtils::GetBoolAttribute(name, &mElement, mStyle, current, mShared.GetDoubleConstants());
    }
    /// The text with the build's constants put in; absent: the fallback.
    std::string Text(const char* name, const std::string& fallback = {}) const
    {
        const auto* found = XMLUtils::FindAttribute(name, &mElement, mStyle);
        if (found == nullptr)
            return fallback;
        return XMLUtils::ResolveConstants(mShared, std::string(found->value(), found->value_size()));
    }
    /// Sets the field from a colour expression when the attribute is there.
    void Colour(const char* name, juce::Colour& field) const
    {
        if (const auto* found = XMLUtils::FindAttribute(name, &mElement, mStyle))
            field = AColour::ColourFromXmlAttribute(found, mShared);
    }

    const Node& mElement;
    const DeclarativeUI::SShared& mShared;
    const Node* mStyle;
};

/// The position of the first parameter of the binding with that title
/// (the slider's binding index), or -1.
inline int FindParamTitle(const DeclarativeUI::ParametersAttributes& binding, const std::string& title)
{
    for (std::size_t index = 0; index < binding.titles.size(); ++index)
        if (binding.titles[index] == title)
            return static_cast<int>(index);
    return -1;
}

/// A colour slot's text read as hexadecimal ARGB; a text that is no such
/// number leaves the colour as it was.
inline bool ParseHexColour(const std::string& text, juce::Colour& colour)
{
    try
    {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        if (used == 0 || value > 0xffffffffUL)
            return false;
        colour = juce::Colour(static_cast<juce::uint32>(value));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace Quenmar::JuceQuenmarLib
