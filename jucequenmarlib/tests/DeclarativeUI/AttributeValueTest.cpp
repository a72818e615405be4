#include "DeclarativeCore/AttributeValue.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

using Quenmar::JuceQuenmarLib::AttributeType;
using Quenmar::JuceQuenmarLib::AttributeValue;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kReferenced = "12";

/// The message of the exception of type E that action throws, or a note that
/// it threw another one or nothing.
template <class E> std::string Thrown(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const E& error)
    {
        return error.what();
    }
    catch (const std::exception& error)
    {
        return std::string("other exception: ") + error.what();
    }
    return "nothing thrown";
}

TEST(AttributeValueTest, AlternativesAndKinds)
{
    struct Case
    {
        AttributeValue mValue;
        std::size_t mIndex;
        AttributeType mType;
    };
    const std::vector<Case> cases = {
        {AttributeValue(true), 0, AttributeType::Bool},
        {AttributeValue(-3), 1, AttributeType::Int64},
        {AttributeValue(std::int64_t(-3)), 1, AttributeType::Int64},
        {AttributeValue(3u), 2, AttributeType::UInt64},
        {AttributeValue(std::uint64_t(3)), 2, AttributeType::UInt64},
        {AttributeValue(1.5), 3, AttributeType::Double},
        {AttributeValue(1.5f), 3, AttributeType::Double},
        {AttributeValue("text"), 4, AttributeType::String},
        {AttributeValue(std::string("text")), 4, AttributeType::String},
        {AttributeValue(std::cref(kReferenced)), 5, AttributeType::String},
        {AttributeValue(juce::Colours::red), 6, AttributeType::Colour},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mIndex, c.mValue.GetIndex()) << c.mValue.Render();
        EXPECT_EQ(c.mType, c.mValue.GetType()) << c.mValue.Render();
    }
}

TEST(AttributeValueTest, NumericConversions)
{
    EXPECT_EQ(1, AttributeValue(true).AsInt64());
    EXPECT_EQ(1u, AttributeValue(true).AsUInt64());
    EXPECT_EQ(1.0, AttributeValue(true).AsDouble());
    EXPECT_FALSE(AttributeValue(0.0).AsBool());
    EXPECT_FALSE(AttributeValue(-0.0).AsBool());
    EXPECT_TRUE(AttributeValue(2.5).AsBool());
    EXPECT_FALSE(AttributeValue(kNaN).AsBool());
    EXPECT_TRUE(AttributeValue(-1).AsBool());
    EXPECT_TRUE(AttributeValue(std::uint64_t(7)).AsBool());
    EXPECT_EQ(3, AttributeValue(3.9).AsInt64());
    EXPECT_EQ(-3, AttributeValue(-3.9).AsInt64());
    EXPECT_EQ(3u, AttributeValue(3.9).AsUInt64());
    EXPECT_EQ(std::numeric_limits<std::int64_t>::max(),
              AttributeValue(std::uint64_t(std::numeric_limits<std::int64_t>::max())).AsInt64());
    EXPECT_EQ(2147483648LL, AttributeValue(std::int64_t(2147483648LL)).AsInt64());
    EXPECT_EQ(-2147483647 - 1, AttributeValue(std::int64_t(-2147483648LL)).ToIntChecked());
    EXPECT_EQ(4294967295u, AttributeValue(std::int64_t(4294967295LL)).ToUnsignedChecked());
    EXPECT_EQ(std::numeric_limits<float>::max(),
              AttributeValue(static_cast<double>(std::numeric_limits<float>::max())).ToFloatChecked());
    EXPECT_EQ(0.1f, AttributeValue(0.1).ToFloatChecked());
    // Correct rounding of a 64-bit integer that a double cannot hold exactly.
    EXPECT_EQ(18446744073709551616.0, AttributeValue(std::numeric_limits<std::uint64_t>::max()).AsDouble());
}

TEST(AttributeValueTest, RangeErrorsNameTheValue)
{
    const double twoPow63 = std::ldexp(1.0, 63);
    const double twoPow64 = std::ldexp(1.0, 64);
    struct Case
    {
        std::function<void()> mConvert;
        std::string mMessage;
    };
    const std::vector<Case> cases = {
        {[] { AttributeValue(std::int64_t(2147483648LL)).ToIntChecked(); },
         "Attribute value '2147483648' doesn't fit in an int."},
        {[] { AttributeValue(std::int64_t(-2147483649LL)).ToIntChecked(); },
         "Attribute value '-2147483649' doesn't fit in an int."},
        {[] { AttributeValue(std::uint64_t(1) << 63).AsInt64(); },
         "Attribute value '9223372036854775808' doesn't fit in an int64."},
        {[=] { AttributeValue(twoPow63).AsInt64(); },
         "Attribute value '9223372036854775808.000000' doesn't fit in an int64."},
        {[] { AttributeValue(kNaN).AsInt64(); }, "Attribute value 'nan' doesn't fit in an int64."},
        {[] { AttributeValue(-1.0).AsUInt64(); }, "Attribute value '-1.000000' doesn't fit in an uint64."},
        {[] { AttributeValue(-1).AsUInt64(); }, "Attribute value '-1' doesn't fit in an uint64."},
        {[=] { AttributeValue(twoPow64).AsUInt64(); },
         "Attribute value '18446744073709551616.000000' doesn't fit in an uint64."},
        {[] { AttributeValue(std::uint64_t(4294967296ULL)).ToUnsignedChecked(); },
         "Attribute value '4294967296' doesn't fit in an unsigned."},
        {[] { AttributeValue(1e39).ToFloatChecked(); },
         "Attribute value '999999999999999939709166371603178586112.000000' doesn't fit in a float."},
        {[] { AttributeValue(-1e39).ToFloatChecked(); },
         "Attribute value '-999999999999999939709166371603178586112.000000' doesn't fit in a float."},
        {[] { AttributeValue(kNaN).ToFloatChecked(); }, "Attribute value 'nan' doesn't fit in a float."},
        {[] { AttributeValue(1.5).ToIntChecked(); }, "nothing thrown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mMessage, Thrown<std::out_of_range>(c.mConvert));
}

TEST(AttributeValueTest, KindErrorsNameTheValue)
{
    const AttributeValue text("abc");
    const AttributeValue reference(std::cref(kReferenced));
    const AttributeValue red(juce::Colours::red);
    const AttributeValue half(1.5);
    struct Case
    {
        std::function<void()> mConvert;
        std::string mMessage;
    };
    const std::vector<Case> cases = {
        {[&] { text.AsBool(); }, "std::string attribute 'abc' can't convert to bool."},
        {[&] { red.AsBool(); }, "Colour attribute 'FFFF0000' can't convert to bool"},
        {[&] { reference.AsInt64(); },
         "std::string attribute '12' can't implicitly convert to int. Use ToInt()"},
        {[&] { text.ToIntChecked(); },
         "std::string attribute 'abc' can't implicitly convert to int. Use ToInt()"},
        {[&] { red.AsInt64(); }, "Colour attribute 'FFFF0000' can't convert to int"},
        {[&] { text.AsUInt64(); },
         "std::string attribute 'abc' can't implicitly convert to unsigned. Use ToUnsigned()"},
        {[&] { red.AsUInt64(); }, "Colour attribute 'FFFF0000' can't convert to int"},
        {[&] { text.AsDouble(); },
         "std::string attribute 'abc' can't implicitly convert to double. Use ToDouble()"},
        {[&] { text.ToFloatChecked(); },
         "std::string attribute 'abc' can't implicitly convert to double. Use ToDouble()"},
        {[&] { red.AsDouble(); }, "Colour attribute 'FFFF0000' can't convert to double"},
        {[&] { half.AsString(); },
         "Number attribute '1.500000' can't implicitly convert to string. Use ToString()."},
        {[] { AttributeValue(true).AsStringView(); },
         "Number attribute '1' can't implicitly convert to string. Use ToString()."},
        {[&] { red.AsString(); },
         "Colour attribute 'FFFF0000' can't implicitly convert to string. Use ToString()."},
        {[] { AttributeValue(-4).AsColour(); }, "Number attribute '-4' can't convert to juce::Colour."},
        {[&] { text.AsColour(); },
         "std::string attribute 'abc' can't implicitly convert to Colour. Use ToColour()"},
        {[] { AttributeValue(juce::Colour(0x0000000A)).AsColour(); }, "nothing thrown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mMessage, Thrown<std::invalid_argument>(c.mConvert));
    EXPECT_EQ("0000000A", AttributeValue(juce::Colour(0x0000000A)).Render());
    EXPECT_EQ("abc", text.AsString()) << "a failed conversion leaves the value as it was";
}

TEST(AttributeValueTest, StringFormsShareOneKind)
{
    std::string member = "bg";
    const AttributeValue reference(std::cref(member));
    EXPECT_EQ(&member, &reference.AsString()) << "reading a referenced text copies nothing";
    member = "fg";
    EXPECT_EQ("fg", reference.AsStringView());
    const AttributeValue copy = reference;
    EXPECT_EQ(&member, &copy.AsString());
}

TEST(AttributeValueTest, EqualityConvertsTheRightOperand)
{
    const AttributeValue owned("12");
    const AttributeValue reference(std::cref(kReferenced));
    EXPECT_TRUE(owned == reference);
    EXPECT_TRUE(reference == owned);
    EXPECT_FALSE(AttributeValue("12 ") == owned);
    EXPECT_TRUE(AttributeValue(1) == AttributeValue(true));
    EXPECT_TRUE(AttributeValue(true) == AttributeValue(2.5));
    EXPECT_TRUE(AttributeValue(3) == AttributeValue(3.9));
    EXPECT_TRUE(AttributeValue(3.0) == AttributeValue(std::uint64_t(3)));
    EXPECT_FALSE(AttributeValue(3.5) == AttributeValue(3));
    EXPECT_FALSE(AttributeValue(kNaN) == AttributeValue(kNaN));
    EXPECT_TRUE(AttributeValue(juce::Colour(0x80FF0000)) == AttributeValue(juce::Colour(0x80FF0000)));
    EXPECT_TRUE(AttributeValue(juce::Colour(0x80FF0000)) != AttributeValue(juce::Colour(0x81FF0000)));
    EXPECT_EQ("Number attribute '12' can't implicitly convert to string. Use ToString().",
              Thrown<std::invalid_argument>([&] { (void)(owned == AttributeValue(12)); }));
    EXPECT_EQ("std::string attribute '12' can't implicitly convert to int. Use ToInt()",
              Thrown<std::invalid_argument>([&] { (void)(AttributeValue(12) == owned); }));
    EXPECT_EQ("Attribute value '-1' doesn't fit in an uint64.",
              Thrown<std::out_of_range>([] { (void)(AttributeValue(1u) == AttributeValue(-1)); }));
}

} // namespace
