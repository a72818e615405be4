#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include "singleton/CSingleton.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// The GUI's colours, in two ways.
///
/// The instance is the library-wide table of named theme colours that the
/// look-and-feel, the top-level window and a few widgets read by name; the
/// application look-and-feel file may change its entries but never adds any.
///
/// The static functions turn the text of a colour attribute of a GUI
/// description into a colour: a colour constant of the description (also
/// "${NAME}" or "{NAME}"), a hexadecimal value ("#RRGGBB", "AARRGGBB",
/// "0x..."), a JUCE colour name, a constant with its alpha scaled
/// ("NAME/50"), or a mix of two colours ("mix(a,b,0.3)"). They read the
/// description's colour and text constants from its registry, not the theme
/// table, and throw CException on bad input.
///
/// Message thread only, except creation and destruction of the instance.
class AColour : public CSingleton<AColour>
{
public:
    using Node = rapidxml::xml_node<>;
    using Attribute = rapidxml::xml_attribute<>;

    /// Deepest nesting of mixes accepted, so that a crafted description
    /// cannot exhaust the stack.
    static constexpr int kMaxMixNesting = 64;

    /// The theme colour of that name; an unknown name logs "Colour <name> not
    /// found." (category "gui", error) and gives opaque red, so that a missing
    /// theme colour stays visible. Never throws.
    juce::Colour GetColour(const std::string& name) const;
    /// Replaces a theme colour; an unknown name throws CException "Colour
    /// <name> not defined.".
    void SetColour(const std::string& name, juce::Colour colour);

    /// The colour an expression gives (order of the forms: mix, alpha, plain).
    static juce::Colour ParseColour(const DeclarativeUI::SShared& shared, const std::string& text);
    /// ParseColour of the attribute's text; a null attribute throws "Attribute
    /// color empty - should be tested before calling function".
    static juce::Colour ColourFromXmlAttribute(const Attribute* attribute,
                                               const DeclarativeUI::SShared& shared);
    /// The attribute on the node, else on its style node, parsed; absent
    /// throws "<where>: Attribute (<name>) required not defined" (no prefix
    /// for an empty where).
    static juce::Colour GetRequiredColourAttribute(std::string_view name, const Node* node, const Node* style,
                                                   const DeclarativeUI::SShared& shared,
                                                   std::string_view where);

    /// A hexadecimal value (6 digits opaque, 8 digits AARRGGBB, after one
    /// optional "#" or "0x") or a JUCE colour name (any case, blanks around);
    /// empty when the text is neither.
    static std::optional<juce::Colour> ParseHexOrNamedColour(const std::string& text);
    /// The same; empty throws "Attribute color malformed <text>".
    static juce::Colour ParseHexOrNamedColourOrThrow(const std::string& text);
    /// The colour constant named by the text, after stripping one enclosing
    /// "${" ... "}" or else "{" ... "}".
    static std::optional<juce::Colour> FindColourConstant(const DeclarativeUI::SShared& shared,
                                                          std::string_view text);

    /// A theme table of its own, with the defaults, apart from the library's
    /// instance: each editor's look-and-feel keeps one, so that one editor's
    /// look-and-feel file never recolours another editor.
    static std::shared_ptr<AColour> CreateTable();

    AColour(const AColour&) = delete;
    AColour& operator=(const AColour&) = delete;

private:
    friend class CSingleton<AColour>;
    AColour();
    ~AColour() override = default;

    static juce::Colour ParseColourAtDepth(const DeclarativeUI::SShared& shared, const std::string& text,
                                           int depth);
    static juce::Colour ParseMix(const DeclarativeUI::SShared& shared, const std::string& text, int depth);
    static juce::Colour ParseWithAlpha(const DeclarativeUI::SShared& shared, const std::string& text);
    static juce::Colour ParsePlain(const DeclarativeUI::SShared& shared, const std::string& text);

    std::map<std::string, juce::Colour> mColours;
};

/// True when the whole text is a decimal integer: non-empty, beginning with a
/// digit, "-" or "+", and nothing but digits after the sign ("+12" is one;
/// "-", "12 " and " 12" are not). The component attribute reader tells
/// integer attribute texts from other forms with it.
bool IsIntegerString(std::string_view text);

} // namespace Quenmar::JuceQuenmarLib
