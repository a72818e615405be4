#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A colour gradient of a fill or stroke in design terms: colour stops along
/// an axis given as fractions of the painted rectangle, how much of the axis
/// it covers, whether it is mirrored about its start, and its kind. Turned
/// into a juce::ColourGradient for the rectangle being painted.
///
/// The XML attributes (each after the reading drawable's prefix, "bg-",
/// "border-"...): "gradient-color" ("pos,colour;pos,colour;..." or one
/// colour), "gradient-direction" ("up", "down", "left", "right" or
/// "x0,y0,x1,y1"), "gradient-size", "mirror-gradient", "gradient-type"
/// ("linear", "radial", "angular") and "radial-gradient" (used when
/// "gradient-type" is absent or empty). Bad input throws CException.
/// Message thread only.
struct Gradient
{
    enum Type : int
    {
        kLinear = 0,
        kRadial = 1,
        /// Handed on as it is: how it is rasterised belongs to the drawing
        /// code that receives the gradient (JUCE paints it linear).
        kAngular = 2,
    };

    struct ColourStop
    {
        float mPosition;
        juce::Colour mColour;
    };

    using Axis = std::array<float, 4>;

    /// The default gradient: top to bottom, no stops, full size, no mirror,
    /// linear.
    float mX0 = 0.0f;
    float mY0 = 0.0f;
    float mX1 = 0.0f;
    float mY1 = 1.0f;
    std::vector<ColourStop> mStops;
    float mSize = 1.0f;
    bool mMirror = false;
    int mType = kLinear;

    /// The default gradient, shared (what a drawable without one in its chain reads).
    static const Gradient& GetDefault();

    /// Whether the node or its style node has any of the six attributes
    /// after the prefix.
    static bool HasGradientAttributes(const rapidxml::xml_node<>* node, const rapidxml::xml_node<>* style,
                                      std::string_view prefix);
    /// None without gradient attributes; else the default gradient read by FromXML.
    static std::optional<Gradient> ReadOptional(const rapidxml::xml_node<>* node,
                                                const rapidxml::xml_node<>* style,
                                                const DeclarativeUI::SShared& shared,
                                                std::string_view prefix);
    /// Reads the attributes present into gradient (absent ones give their
    /// defaults); componentName goes into the direction's error message.
    static void FromXML(Gradient& gradient, const rapidxml::xml_node<>* node,
                        const rapidxml::xml_node<>* style, const DeclarativeUI::SShared& shared,
                        const std::string& componentName, std::string_view prefix);

    /// Colour stops from their text. With a registry colours are colour
    /// expressions and positions may use its named values; without one,
    /// colours are hexadecimal values or JUCE names and positions plain
    /// expressions. One colour alone is one stop at 1.
    static std::vector<ColourStop> ParseColourStops(const std::string& text,
                                                    const DeclarativeUI::SShared* shared);
    /// The text of stops: one colour alone as its eight hex digits, else
    /// "pos,colour" pairs ("%f" positions) joined by ";"; empty for none.
    static std::string FormatColourStops(const std::vector<ColourStop>& stops);
    /// x0, y0, x1, y1 of a direction keyword or of four expressions.
    static Axis ParseDirection(const std::string& text, const std::string& componentName);
    /// The axis as four "%f" numbers joined by ",".
    static std::string FormatDirection(const Gradient& gradient);

    /// The JUCE gradient over rectangle. Without stops it shades the fallback
    /// colour from 10 % darker to 10 % brighter; with one stop it runs from
    /// the fallback colour to the stop's.
    static juce::ColourGradient MakeColourGradient(const Gradient& gradient, juce::Rectangle<float> rectangle,
                                                   juce::Colour fallback);

    /// Whether an XML gradient differs from another (decides whether it
    /// replaces a background gradient): axis, size, mirror and kind, then the
    /// stops; two one-stop lists compare by colour only.
    bool operator!=(const Gradient& other) const;
    bool operator==(const Gradient& other) const { return !(*this != other); }
};

} // namespace Quenmar::JuceQuenmarLib
