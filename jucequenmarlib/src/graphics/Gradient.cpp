#include "graphics/Gradient.h"

#include <algorithm>
#include <limits>

#include "error/CException.h"
#include "math/ArithmeticExpression.h"
#include "stlutils/NumberText.h"
#include "stlutils/utils.h"
#include "xml/xml_tools.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using DeclarativeUI::SShared;
using Node = rapidxml::xml_node<>;

constexpr const char* kColourName = "gradient-color";
constexpr const char* kDirectionName = "gradient-direction";
constexpr const char* kSizeName = "gradient-size";
constexpr const char* kTypeName = "gradient-type";
constexpr const char* kMirrorName = "mirror-gradient";
constexpr const char* kRadialName = "radial-gradient";
constexpr const char* kDefaultDirection = "down";

constexpr float kDarker = 0.9f;
constexpr float kBrighter = 1.1f;

/// The attribute's text with the registry's constants substituted, or
/// fallback when the node and its style node lack it.
std::string ResolvedText(const SShared& shared, const std::string& name, const Node* node, const Node* style,
                         const std::string& fallback)
{
    const XMLUtils::Attribute* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return fallback;
    return XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size()));
}

bool ReadBool(const SShared& shared, const std::string& name, const Node* node, const Node* style)
{
    const XMLUtils::Attribute* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        return false;
    return xml_tools::GetAttributeValue<bool>(attribute, std::string_view(node->name(), node->name_size()),
                                              shared.GetDoubleConstants(), shared.GetStringConstants(),
                                              shared.IsBracedSyntax());
}

int ParseType(const std::string& text)
{
    if (text == "linear")
        return Gradient::kLinear;
    if (text == "radial")
        return Gradient::kRadial;
    if (text == "angular")
        return Gradient::kAngular;
    QUENMAR_THROW("Unknown gradient-type value. Authorized values are: linear, radial & angular.");
}

juce::Colour ParseStopColour(const std::string& text, const SShared* shared)
{
    if (shared != nullptr)
        return AColour::ParseColour(*shared, text);
    return AColour::ParseHexOrNamedColourOrThrow(text);
}

float EvaluatePosition(std::string_view text, const SShared* shared)
{
    static const ExpressionHashConstants kNoValues;
    const ExpressionHashConstants& values = shared != nullptr ? shared->GetDoubleConstants() : kNoValues;
    return static_cast<float>(ArithmeticExpression::Evaluate(text, values));
}

juce::Colour WithBrightnessFactor(juce::Colour colour, float factor)
{
    return colour.withBrightness(std::min(1.0f, colour.getBrightness() * factor));
}

} // namespace

const Gradient& Gradient::GetDefault()
{
    static const Gradient kDefault;
    return kDefault;
}

bool Gradient::HasGradientAttributes(const Node* node, const Node* style, std::string_view prefix)
{
    for (const char* name : {kColourName, kDirectionName, kSizeName, kTypeName, kMirrorName, kRadialName})
    {
        if (XMLUtils::FindPrefixedAttribute(name, prefix, node, style) != nullptr)
            return true;
    }
    return false;
}

std::optional<Gradient> Gradient::ReadOptional(const Node* node, const Node* style, const SShared& shared,
                                               std::string_view prefix)
{
    if (!HasGradientAttributes(node, style, prefix))
        return std::nullopt;
    Gradient gradient;
    FromXML(gradient, node, style, shared, std::string(), prefix);
    return gradient;
}

void Gradient::FromXML(Gradient& gradient, const Node* node, const Node* style, const SShared& shared,
                       const std::string& componentName, std::string_view prefix)
{
    const std::string start(prefix);
    gradient.mStops = ParseColourStops(ResolvedText(shared, start + kColourName, node, style, ""), &shared);
    gradient.mSize = XMLUtils::GetAttributeWithMax<float>(
        start + kSizeName, node, style, shared.GetDoubleConstants(), 1.0f, std::numeric_limits<float>::max());
    gradient.mMirror = ReadBool(shared, start + kMirrorName, node, style);
    const Axis axis = ParseDirection(
        ResolvedText(shared, start + kDirectionName, node, style, kDefaultDirection), componentName);
    gradient.mX0 = axis[0];
    gradient.mY0 = axis[1];
    gradient.mX1 = axis[2];
    gradient.mY1 = axis[3];
    const std::string type = ResolvedText(shared, start + kTypeName, node, style, "");
    if (!type.empty())
        gradient.mType = ParseType(type);
    else
        gradient.mType = ReadBool(shared, start + kRadialName, node, style) ? kRadial : kLinear;
}

std::vector<Gradient::ColourStop> Gradient::ParseColourStops(const std::string& text, const SShared* shared)
{
    std::vector<ColourStop> stops;
    if (text.empty())
        return stops;
    if (text.find(';') == std::string::npos)
    {
        stops.push_back({1.0f, ParseStopColour(text, shared)});
        return stops;
    }
    std::vector<std::string_view> pieces;
    stlutils::SplitToViews(text, pieces, ";");
    for (const std::string_view piece : pieces)
    {
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos)
            QUENMAR_THROW(
                "Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\"");
        const float position = EvaluatePosition(piece.substr(0, comma), shared);
        stops.push_back({position, ParseStopColour(std::string(piece.substr(comma + 1)), shared)});
    }
    if (stops.size() < 2 || stops.front().mPosition != 0.0f || stops.back().mPosition != 1.0f)
        QUENMAR_THROW(
            "gradient-color attribute malformed. You must define at least 2 positions & colors. First "
            "position must be 0.0 and last one must be 1.0.");
    return stops;
}

std::string Gradient::FormatColourStops(const std::vector<ColourStop>& stops)
{
    if (stops.empty())
        return {};
    if (stops.size() == 1)
        return stops.front().mColour.toString().toStdString();
    return stlutils::join(";", stops.begin(), stops.end(),
                          [](const ColourStop& stop) {
                              return FormatFixed(stop.mPosition, kFixedDecimals) + "," +
                                     stop.mColour.toString().toStdString();
                          });
}

Gradient::Axis Gradient::ParseDirection(const std::string& text, const std::string& componentName)
{
    if (text == "up")
        return {0.0f, 1.0f, 0.0f, 0.0f};
    if (text == "down")
        return {0.0f, 0.0f, 0.0f, 1.0f};
    if (text == "left")
        return {1.0f, 0.0f, 0.0f, 0.0f};
    if (text == "right")
        return {0.0f, 0.0f, 1.0f, 0.0f};
    std::vector<std::string> pieces;
    stlutils::Split(text, pieces, ",");
    if (pieces.size() != 4)
        QUENMAR_THROW(
            "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component " +
            componentName);
    Axis axis{};
    for (std::size_t i = 0; i < axis.size(); ++i)
        axis[i] = EvaluatePosition(pieces[i], nullptr);
    return axis;
}

std::string Gradient::FormatDirection(const Gradient& gradient)
{
    const float values[] = {gradient.mX0, gradient.mY0, gradient.mX1, gradient.mY1};
    return stlutils::join(",", std::begin(values), std::end(values),
                          [](float value) { return FormatFixed(value, kFixedDecimals); });
}

juce::ColourGradient Gradient::MakeColourGradient(const Gradient& gradient, juce::Rectangle<float> rectangle,
                                                  juce::Colour fallback)
{
    std::vector<ColourStop> stops;
    if (gradient.mStops.empty())
        stops = {{0.0f, WithBrightnessFactor(fallback, kDarker)},
                 {1.0f, WithBrightnessFactor(fallback, kBrighter)}};
    else if (gradient.mStops.size() == 1)
        stops = {{0.0f, fallback}, {1.0f, gradient.mStops.front().mColour}};
    else
        stops = gradient.mStops;

    const juce::Point<float> end(rectangle.getX() + rectangle.getWidth() * gradient.mX1,
                                 rectangle.getY() + rectangle.getHeight() * gradient.mY1);
    juce::Point<float> start(rectangle.getX() + rectangle.getWidth() * gradient.mX0,
                             rectangle.getY() + rectangle.getHeight() * gradient.mY0);
    if (!gradient.mMirror)
    {
        start = end - (end - start) * gradient.mSize;
    }
    else
    {
        std::vector<ColourStop> mirrored;
        mirrored.reserve(stops.size() * 2);
        for (const ColourStop& stop : stops)
        {
            const float q = 0.5f - gradient.mSize / 2.0f + stop.mPosition * gradient.mSize / 2.0f;
            mirrored.push_back({0.5f - q, stop.mColour});
            mirrored.push_back({q + 0.5f, stop.mColour});
        }
        stops = std::move(mirrored);
        start = start - (end - start);
    }

    juce::ColourGradient result;
    result.point1 = start;
    result.point2 = end;
    result.isRadial = gradient.mType == kRadial;
    // JUCE keeps its stops sorted and replaces the first one with any stop
    // at 0: hand them over in order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ColourStop& a, const ColourStop& b) { return a.mPosition < b.mPosition; });
    for (const ColourStop& stop : stops)
        result.addColour(stop.mPosition, stop.mColour);
    return result;
}

bool Gradient::operator!=(const Gradient& other) const
{
    if (mX0 != other.mX0 || mY0 != other.mY0 || mX1 != other.mX1 || mY1 != other.mY1 ||
        mSize != other.mSize || mMirror != other.mMirror || mType != other.mType)
        return true;
    if (mStops.size() != other.mStops.size())
        return true;
    if (mStops.size() == 1)
        return mStops.front().mColour != other.mStops.front().mColour;
    for (std::size_t i = 0; i < mStops.size(); ++i)
    {
        if (mStops[i].mPosition != other.mStops[i].mPosition || mStops[i].mColour != other.mStops[i].mColour)
            return true;
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
