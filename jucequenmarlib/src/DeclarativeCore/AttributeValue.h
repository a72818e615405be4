#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <juce_graphics/juce_graphics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The kind of an attribute as a table row declares it. Both string forms of
/// AttributeValue are of kind String.
enum class AttributeType : std::uint8_t
{
    Bool = 0,
    Int64 = 1,
    UInt64 = 2,
    Double = 3,
    String = 4,
    Colour = 5,
};

/// The typed value that travels through the attribute tables: getters return
/// one, setters take one, rows keep one as their default.
///
/// Conversions are checked: a conversion that loses range throws
/// std::out_of_range, one that crosses kinds (text to number, number to
/// colour...) throws std::invalid_argument; both messages name the value. No
/// conversion parses text. A failed conversion leaves the value unchanged and
/// logs nothing.
///
/// The string reference form points at a string kept elsewhere (a member of
/// the holder whose getter produced it), so reading a string attribute copies
/// nothing; that string must outlive the value.
class AttributeValue
{
public:
    /// Alternative indexes; part of the value and what every conversion switches on.
    enum Index : std::size_t
    {
        kBool = 0,
        kInt64 = 1,
        kUInt64 = 2,
        kDouble = 3,
        kString = 4,
        kStringReference = 5,
        kColour = 6,
    };

    AttributeValue() : mValue(false) {}
    AttributeValue(bool value) : mValue(value) {}
    /// Signed integers become the int64 alternative, unsigned ones uint64.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    AttributeValue(T value)
    {
        if constexpr (std::is_signed_v<T>)
            mValue = static_cast<std::int64_t>(value);
        else
            mValue = static_cast<std::uint64_t>(value);
    }
    AttributeValue(double value) : mValue(value) {}
    AttributeValue(float value) : mValue(static_cast<double>(value)) {}
    /// Owned text.
    AttributeValue(std::string value) : mValue(std::move(value)) {}
    AttributeValue(const char* value) : mValue(std::string(value)) {}
    AttributeValue(std::string_view value) : mValue(std::string(value)) {}
    /// A reference to a text kept elsewhere: AttributeValue(std::cref(mTitle)).
    AttributeValue(std::reference_wrapper<const std::string> reference) : mValue(&reference.get()) {}
    AttributeValue(juce::Colour value) : mValue(value) {}

    std::size_t GetIndex() const { return mValue.index(); }
    AttributeType GetType() const { return TypeOfIndex(mValue.index()); }
    static AttributeType TypeOfIndex(std::size_t index);

    bool AsBool() const;
    std::int64_t AsInt64() const;
    /// AsInt64, then the 32-bit range.
    int ToIntChecked() const;
    std::uint64_t AsUInt64() const;
    /// AsUInt64, then the 32-bit range.
    unsigned ToUnsignedChecked() const;
    double AsDouble() const;
    /// AsDouble, then the finite float range (a NaN is out of range).
    float ToFloatChecked() const;
    /// The owned text, or the referenced one.
    const std::string& AsString() const;
    std::string_view AsStringView() const;
    juce::Colour AsColour() const;

    /// The left operand decides: the right one is converted to the left one's
    /// alternative with the conversions above (so a number compared with a
    /// text throws), then values are compared.
    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

    /// The value as the conversion messages write it: bools as 0 or 1, numbers
    /// in decimal (doubles as "%f"), texts as they are, colours as eight
    /// upper-case hexadecimal digits ARGB.
    std::string Render() const;

private:
    using Variant = std::variant<bool, std::int64_t, std::uint64_t, double, std::string, const std::string*,
                                 juce::Colour>;

    bool IsString() const { return mValue.index() == kString || mValue.index() == kStringReference; }
    bool IsNumber() const { return mValue.index() <= kDouble; }

    Variant mValue;
};

} // namespace Quenmar::JuceQuenmarLib
