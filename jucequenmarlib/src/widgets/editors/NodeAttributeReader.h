#pragma once

#include <string>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// Reads a widget's attributes from its node or, when absent there, from the
/// predefined style the node names. Message thread only.
class NodeAttributeReader
{
public:
    /// Looks attributes up in the node and its style (withStyle) or in the node only.
    NodeAttributeReader(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared,
                        bool withStyle = true);

    const rapidxml::xml_attribute<>* Find(const char* name) const;
    /// Plain decimal conversion, as atoi reads it (a sign, the leading digits;
    /// non-numeric text gives 0, values beyond the int range saturate).
    int Int(const char* name, int defaultValue) const;
    /// "0", "false", "1" or "true"; other text raises CException.
    bool Bool(const char* name, bool defaultValue) const;
    /// True only when the text converts to the integer 1.
    bool Flag(const char* name, bool defaultValue) const;
    juce::Colour Colour(const char* name, juce::Colour defaultValue) const;
    /// The text with the GUI's string constants substituted; empty when absent.
    std::string Text(const char* name) const;

private:
    const rapidxml::xml_node<>& mNode;
    const rapidxml::xml_node<>* mStyle;
    const DeclarativeUI::SShared& mShared;
};

} // namespace Quenmar::JuceQuenmarLib
