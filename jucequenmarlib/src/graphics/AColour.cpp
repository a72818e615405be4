#include "graphics/AColour.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "constants/ConstantSubstitution.h"
#include "error/CException.h"
#include "stlutils/utils.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/GraphicsLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using DeclarativeUI::SShared;

const juce::Colour kMissingThemeColour(0xFFFF0000);
constexpr float kLargestAlphaPercent = 100.0f;
constexpr float kPercent = 0.01f;
constexpr int kOpaqueHexDigits = 6;
constexpr int kArgbHexDigits = 8;
constexpr std::string_view kMixPrefix = "mix(";

/// The theme colours and their defaults.
const std::pair<const char*, juce::uint32> kThemeColours[] = {
    {"combobox-text", 0xFFFFFFFF},
    {"combobox-bg", 0xFF050505},
    {"popupmenu-bg", 0xFF2E3033},
    {"popupmenu-active-bg", 0xFF1B1C1F},
    {"popupmenu-text", 0xFFF0F0F0},
    {"popupmenu-active-text", 0xFFFFFFFF},
    {"popupmenu-separator-color", 0xFFF0F0F0},
    {"popupmenu-header-color", 0xFFF0F0F0},
    {"scrollbar-bg", 0x00FFFFFF},
    {"scrollbar-thumb", 0xFF878584},
    {"label-passive", 0xFF7AACDE},
    {"label-active-blue", 0xFFBFDFFF},
    {"label-active-orange", 0xFFFF9900},
    {"bg-darkblue", 0xFF0F1D2A},
    {"mirel-darkgrey", 0xFF1A1A1A},
    {"mirel-grey", 0xFFD1D1D1},
    {"mirel-blue", 0xFF008FF7},
    {"sc-default-text", 0xFF000000},
    {"sc-hover", 0x00FFFFFF},
    {"window-bg", 0xFF27272D},
    {"window-title-text", 0xFFB3B3B3},
    {"window-title-text-inactive", 0xFFB3B3B3},
    {"window-title-bg", 0xFF111015},
};

[[noreturn]] void ThrowMalformed(const std::string& text, const std::string& expectation)
{
    QUENMAR_THROW("Attribute color malformed " + text + expectation);
}

/// std::stof, but in the C locale whatever a host has set: leading blanks
/// and one sign, then the longest number; what follows is ignored. No number
/// throws std::invalid_argument, a value beyond float std::out_of_range.
float Stof(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    bool negative = false;
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
    {
        negative = text[start] == '-';
        ++start;
    }
    const char* begin = text.data() + start;
    const char* end = text.data() + text.size();
    float value = 0.0f;
    // from_chars takes no sign of its own after the one read above.
    const bool signFollows = begin != end && (*begin == '+' || *begin == '-');
    const std::from_chars_result result =
        signFollows ? std::from_chars_result{begin, std::errc::invalid_argument}
                    : std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ptr == begin)
        throw std::invalid_argument("stof");
    if (result.ec == std::errc::result_out_of_range)
        throw std::out_of_range("stof");
    return negative ? -value : value;
}

/// Clamps into [low, high]; a NaN counts as low.
float ClampOrLow(float value, float low, float high)
{
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, high);
}

/// The text constants substituted tolerantly: braced references that are
/// unknown stay, and bare names are replaced wherever they occur.
std::string SubstituteTolerantly(const SShared& shared, const std::string& text)
{
    if (shared.IsBracedSyntax())
        return ExpandVariables(text, shared.GetStringConstants());
    return stlutils::ReplaceConstants(text, shared.GetStringConstants());
}

/// A colour constant named by the text as written or after substitution.
std::optional<juce::Colour> FindConstantOrSubstituted(const SShared& shared, const std::string& text)
{
    if (auto colour = AColour::FindColourConstant(shared, text))
        return colour;
    return AColour::FindColourConstant(shared, SubstituteTolerantly(shared, text));
}

bool IsHexDigit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// "mix(" A "," B "," amount ")": the amount is what follows the last comma
/// and A takes all it can before the comma ahead of B, as a greedy pattern
/// would. Line breaks are refused inside, as the pattern's "." refuses them.
struct MixParts
{
    std::string mFirst;
    std::string mSecond;
    std::string mAmount;
};

bool IsAmount(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::string_view body = text.substr(pos);
    const std::size_t dot = body.find('.');
    const std::string_view whole = dot == std::string_view::npos ? std::string_view() : body.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? body : body.substr(dot + 1);
    const auto allDigits = [](std::string_view digits)
    {
        return std::all_of(digits.begin(), digits.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    };
    return !fraction.empty() && allDigits(whole) && allDigits(fraction);
}

std::optional<MixParts> SplitMix(const std::string& text)
{
    if (text.size() <= kMixPrefix.size() || text.compare(0, kMixPrefix.size(), kMixPrefix) != 0 ||
        text.back() != ')')
        return std::nullopt;
    const std::string_view inner(text.data() + kMixPrefix.size(), text.size() - kMixPrefix.size() - 1);
    if (inner.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    const std::size_t lastComma = inner.rfind(',');
    if (lastComma == std::string_view::npos || lastComma == 0)
        return std::nullopt;
    const std::size_t middleComma = inner.rfind(',', lastComma - 1);
    if (middleComma == std::string_view::npos)
        return std::nullopt;
    const std::string_view amount = inner.substr(lastComma + 1);
    if (!IsAmount(amount))
        return std::nullopt;
    return MixParts{std::string(inner.substr(0, middleComma)),
                    std::string(inner.substr(middleComma + 1, lastComma - middleComma - 1)),
                    std::string(amount)};
}

} // namespace

AColour::AColour()
{
    for (const auto& [name, argb] : kThemeColours)
        mColours.emplace(name, juce::Colour(argb));
}

std::shared_ptr<AColour> AColour::CreateTable()
{
    return std::shared_ptr<AColour>(new AColour(), [](AColour* table) { delete table; });
}

juce::Colour AColour::GetColour(const std::string& name) const
{
    const auto found = mColours.find(name);
    if (found != mColours.end())
        return found->second;
    GraphicsLog::Log(LogLevel::Error, "Colour ", name, " not found.");
    return kMissingThemeColour;
}

void AColour::SetColour(const std::string& name, juce::Colour colour)
{
    const auto found = mColours.find(name);
    if (found == mColours.end())
        throw CException("Colour " + name + " not defined.", "Quenmar::JuceQuenmarLib::AColour::SetColour",
                         __LINE__);
    found->second = colour;
}

juce::Colour AColour::ParseColour(const SShared& shared, const std::string& text)
{
    return ParseColourAtDepth(shared, text, 0);
}

juce::Colour AColour::ParseColourAtDepth(const SShared& shared, const std::string& text, int depth)
{
    if (text.empty())
        QUENMAR_THROW("Attribute color empty");
    if (text.find("mix") != std::string::npos)
        return ParseMix(shared, text, depth);
    if (text.find('/') != std::string::npos)
        return ParseWithAlpha(shared, text);
    return ParsePlain(shared, text);
}

juce::Colour AColour::ParseMix(const SShared& shared, const std::string& text, int depth)
{
    const std::optional<MixParts> parts = SplitMix(text);
    if (!parts)
        ThrowMalformed(text, ". Expecting color formated as mix(colorA,colorB,amountOfB).");
    if (depth >= kMaxMixNesting)
        ThrowMalformed(text, ". Mixes nest deeper than " + std::to_string(kMaxMixNesting) + ".");
    const juce::Colour first = ParseColourAtDepth(shared, parts->mFirst, depth + 1);
    const juce::Colour second = ParseColourAtDepth(shared, parts->mSecond, depth + 1);
    const float amount = ClampOrLow(Stof(parts->mAmount), 0.0f, 1.0f);
    return first.interpolatedWith(second, amount);
}

juce::Colour AColour::ParseWithAlpha(const SShared& shared, const std::string& text)
{
    std::vector<std::string> pieces;
    stlutils::Split(text, pieces, "/");
    if (pieces.size() != 2)
        ThrowMalformed(text, ". Expecting color formated as COLOR_NAME/alpha_value.");
    const std::optional<juce::Colour> constant = FindConstantOrSubstituted(shared, pieces[0]);
    if (!constant)
        QUENMAR_THROW(pieces[0] + " is not a valid color constant name.");
    const float alpha = ClampOrLow(Stof(pieces[1]), 0.0f, kLargestAlphaPercent);
    const float scaled = std::round(static_cast<float>(constant->getAlpha()) * alpha * kPercent);
    return constant->withAlpha(static_cast<juce::uint8>(std::min(255.0f, scaled)));
}

juce::Colour AColour::ParsePlain(const SShared& shared, const std::string& text)
{
    if (auto colour = FindConstantOrSubstituted(shared, text))
        return *colour;
    if (auto colour = ParseHexOrNamedColour(text))
        return *colour;
    return ParseHexOrNamedColourOrThrow(XMLUtils::ResolveConstants(shared, text));
}

juce::Colour AColour::ColourFromXmlAttribute(const Attribute* attribute, const SShared& shared)
{
    if (attribute == nullptr)
        QUENMAR_THROW("Attribute color empty - should be tested before calling function");
    return ParseColour(shared, std::string(attribute->value(), attribute->value_size()));
}

juce::Colour AColour::GetRequiredColourAttribute(std::string_view name, const Node* node, const Node* style,
                                                 const SShared& shared, std::string_view where)
{
    const Attribute* attribute = XMLUtils::FindAttribute(name, node, style);
    if (attribute == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined(name, where);
    return ColourFromXmlAttribute(attribute, shared);
}

std::optional<juce::Colour> AColour::ParseHexOrNamedColour(const std::string& text)
{
    const juce::Colour white = juce::Colours::white;
    const juce::Colour named = juce::Colours::findColourForName(
        juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), white);
    if (named != white || text == "white")
        return named;

    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    if (!std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    if (digits.size() != kOpaqueHexDigits && digits.size() != kArgbHexDigits)
        return std::nullopt;
    juce::uint32 value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.size() == kOpaqueHexDigits)
        value |= 0xFF000000u;
    return juce::Colour(value);
}

juce::Colour AColour::ParseHexOrNamedColourOrThrow(const std::string& text)
{
    if (auto colour = ParseHexOrNamedColour(text))
        return *colour;
    ThrowMalformed(text, "");
}

std::optional<juce::Colour> AColour::FindColourConstant(const SShared& shared, std::string_view text)
{
    if (text.size() >= 3 && text.substr(0, 2) == "${" && text.back() == '}')
        text = text.substr(2, text.size() - 3);
    else if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    const auto& constants = shared.GetColourConstants();
    const auto found = constants.find(std::string(text));
    if (found == constants.end())
        return std::nullopt;
    return juce::Colour(found->second);
}

bool IsIntegerString(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace Quenmar::JuceQuenmarLib
