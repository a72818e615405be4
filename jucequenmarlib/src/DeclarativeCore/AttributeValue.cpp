#include "DeclarativeCore/AttributeValue.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

// 2^63 and 2^64, exact in a double: the first values beyond the 64-bit ranges.
const double kTwoPow63 = std::ldexp(1.0, 63);
const double kTwoPow64 = std::ldexp(1.0, 64);

std::string ColourText(juce::Colour colour)
{
    char buffer[9];
    std::snprintf(buffer, sizeof(buffer), "%08X", static_cast<unsigned>(colour.getARGB()));
    return buffer;
}

[[noreturn]] void ThrowRange(const std::string& value, const char* typeName)
{
    throw std::out_of_range("Attribute value '" + value + "' doesn't fit in " + typeName + ".");
}

} // namespace

AttributeType AttributeValue::TypeOfIndex(std::size_t index)
{
    switch (index)
    {
    case kBool:
        return AttributeType::Bool;
    case kInt64:
        return AttributeType::Int64;
    case kUInt64:
        return AttributeType::UInt64;
    case kDouble:
        return AttributeType::Double;
    case kString:
    case kStringReference:
        return AttributeType::String;
    default:
        return AttributeType::Colour;
    }
}

std::string AttributeValue::Render() const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue) ? "1" : "0";
    case kInt64:
        return std::to_string(std::get<std::int64_t>(mValue));
    case kUInt64:
        return std::to_string(std::get<std::uint64_t>(mValue));
    case kDouble:
        return FormatFixed(std::get<double>(mValue), kFixedDecimals);
    case kString:
    case kStringReference:
        return std::string(AsStringView());
    default:
        return ColourText(std::get<juce::Colour>(mValue));
    }
}

bool AttributeValue::AsBool() const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue);
    case kInt64:
        return std::get<std::int64_t>(mValue) != 0;
    case kUInt64:
        return std::get<std::uint64_t>(mValue) != 0;
    case kDouble:
    {
        const double value = std::get<double>(mValue);
        return !std::isnan(value) && value != 0.0;
    }
    case kString:
    case kStringReference:
        throw std::invalid_argument("std::string attribute '" + Render() + "' can't convert to bool.");
    default:
        throw std::invalid_argument("Colour attribute '" + Render() + "' can't convert to bool");
    }
}

std::int64_t AttributeValue::AsInt64() const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue) ? 1 : 0;
    case kInt64:
        return std::get<std::int64_t>(mValue);
    case kUInt64:
    {
        const std::uint64_t value = std::get<std::uint64_t>(mValue);
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            ThrowRange(Render(), "an int64");
        return static_cast<std::int64_t>(value);
    }
    case kDouble:
    {
        const double value = std::get<double>(mValue);
        // The negated test also refuses a NaN.
        if (!(value >= -kTwoPow63 && value < kTwoPow63))
            ThrowRange(Render(), "an int64");
        return static_cast<std::int64_t>(value);
    }
    case kString:
    case kStringReference:
        throw std::invalid_argument("std::string attribute '" + Render() +
                                    "' can't implicitly convert to int. Use ToInt()");
    default:
        throw std::invalid_argument("Colour attribute '" + Render() + "' can't convert to int");
    }
}

int AttributeValue::ToIntChecked() const
{
    const std::int64_t value = AsInt64();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        ThrowRange(std::to_string(value), "an int");
    return static_cast<int>(value);
}

std::uint64_t AttributeValue::AsUInt64() const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue) ? 1 : 0;
    case kInt64:
    {
        const std::int64_t value = std::get<std::int64_t>(mValue);
        if (value < 0)
            ThrowRange(Render(), "an uint64");
        return static_cast<std::uint64_t>(value);
    }
    case kUInt64:
        return std::get<std::uint64_t>(mValue);
    case kDouble:
    {
        const double value = std::get<double>(mValue);
        if (!(value >= 0.0 && value < kTwoPow64))
            ThrowRange(Render(), "an uint64");
        return static_cast<std::uint64_t>(value);
    }
    case kString:
    case kStringReference:
        throw std::invalid_argument("std::string attribute '" + Render() +
                                    "' can't implicitly convert to unsigned. Use ToUnsigned()");
    default:
        throw std::invalid_argument("Colour attribute '" + Render() + "' can't convert to int");
    }
}

unsigned AttributeValue::ToUnsignedChecked() const
{
    const std::uint64_t value = AsUInt64();
    if (value > std::numeric_limits<unsigned>::max())
        ThrowRange(std::to_string(value), "an unsigned");
    return static_cast<unsigned>(value);
}

double AttributeValue::AsDouble() const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue) ? 1.0 : 0.0;
    case kInt64:
        return static_cast<double>(std::get<std::int64_t>(mValue));
    case kUInt64:
        return static_cast<double>(std::get<std::uint64_t>(mValue));
    case kDouble:
        return std::get<double>(mValue);
    case kString:
    case kStringReference:
        throw std::invalid_argument("std::string attribute '" + Render() +
                                    "' can't implicitly convert to double. Use ToDouble()");
    default:
        throw std::invalid_argument("Colour attribute '" + Render() + "' can't convert to double");
    }
}

float AttributeValue::ToFloatChecked() const
{
    const double value = AsDouble();
    constexpr double kLargestFloat = std::numeric_limits<float>::max();
    if (!(value >= -kLargestFloat && value <= kLargestFloat))
        ThrowRange(FormatFixed(value, kFixedDecimals), "a float");
    return static_cast<float>(value);
}

const std::string& AttributeValue::AsString() const
{
    if (mValue.index() == kString)
        return std::get<std::string>(mValue);
    if (mValue.index() == kStringReference)
        return *std::get<const std::string*>(mValue);
    if (IsNumber())
        throw std::invalid_argument("Number attribute '" + Render() +
                                    "' can't implicitly convert to string. Use ToString().");
    throw std::invalid_argument("Colour attribute '" + Render() +
                                "' can't implicitly convert to string. Use ToString().");
}

std::string_view AttributeValue::AsStringView() const
{
    return AsString();
}

juce::Colour AttributeValue::AsColour() const
{
    if (mValue.index() == kColour)
        return std::get<juce::Colour>(mValue);
    if (IsString())
        throw std::invalid_argument("std::string attribute '" + Render() +
                                    "' can't implicitly convert to Colour. Use ToColour()");
    throw std::invalid_argument("Number attribute '" + Render() + "' can't convert to juce::Colour.");
}

bool AttributeValue::operator==(const AttributeValue& other) const
{
    switch (mValue.index())
    {
    case kBool:
        return std::get<bool>(mValue) == other.AsBool();
    case kInt64:
        return std::get<std::int64_t>(mValue) == other.AsInt64();
    case kUInt64:
        return std::get<std::uint64_t>(mValue) == other.AsUInt64();
    case kDouble:
        return std::get<double>(mValue) == other.AsDouble();
    case kString:
    case kStringReference:
        return AsStringView() == other.AsStringView();
    default:
        return std::get<juce::Colour>(mValue).getARGB() == other.AsColour().getARGB();
    }
}

} // namespace Quenmar::JuceQuenmarLib
