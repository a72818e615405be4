#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "SliderTestSupport.h"
#include "error/CException.h"
#include "widgets/sliders/ISliderAttribute.h"
#include "widgets/sliders/SliderMemberAttribute.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::SliderXml;

class SliderSettingsTest : public Testing::SliderFixture
{
protected:
    ISliderAttribute Read(const std::string& element)
    {
        SliderXml xml(element);
        ISliderAttribute record;
        record.ReadFromXml(xml.Root(), mRegistry);
        return record;
    }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Read(element); });
    }
};

TEST_F(SliderSettingsTest, DefaultsAndReadAttributesFillTheRecord)
{
    const ISliderAttribute plain = Read("<slider/>");
    EXPECT_EQ(plain.mHorizontal, 0);
    EXPECT_FLOAT_EQ(plain.mSensitivity, 0.004f);
    EXPECT_FLOAT_EQ(plain.mFineSensitivity, 0.00025f);
    EXPECT_TRUE(plain.mFineTune);
    EXPECT_TRUE(plain.mUnboundedDrag);
    EXPECT_FALSE(plain.mHasOwnMapping);
    EXPECT_EQ(plain.mDragReleasePos, DragReleasePos::click);
    EXPECT_EQ(plain.mSnapToPrecision, SnapToPrecision::all);
    EXPECT_EQ(plain.mAutomaticResetMs, -1);
    EXPECT_FALSE(plain.mCustomResetValue.has_value());

    const ISliderAttribute read =
        Read(R"(<slider horizontal="1" reverse="true" sensitivity="0.008" use-wheel="1" discrete-wheel="1"
                 wheel-nb-items-offset="2" drag-release-pos="value" snap-to-precision="main"
                 mapping-min="0.5" mapping-max="2" mapping-precision="2" automatic-reset-ms="100"
                 hover-animation="2" custom-reset-value="0.25" show-standard-tooltip="Cut @"/>)");
    EXPECT_EQ(read.mHorizontal, 1);
    EXPECT_TRUE(read.mReverse);
    EXPECT_FLOAT_EQ(read.mSensitivity, 0.008f);
    EXPECT_FLOAT_EQ(read.mFineSensitivity, 0.0005f);
    EXPECT_TRUE(read.mUseWheel);
    EXPECT_TRUE(read.mDiscreteWheel);
    EXPECT_EQ(read.mWheelNbItemsOffset, 2);
    EXPECT_EQ(read.mDragReleasePos, DragReleasePos::value);
    EXPECT_EQ(read.mSnapToPrecision, SnapToPrecision::main);
    EXPECT_TRUE(read.mHasOwnMapping);
    EXPECT_FLOAT_EQ(read.mMapping.GetMinimum(), 0.5f);
    EXPECT_FLOAT_EQ(read.mMapping.GetMaximum(), 2.0f);
    EXPECT_EQ(read.mMappingPrecision, 2);
    EXPECT_EQ(read.mMappingPrecisionFineTune, -1);
    EXPECT_EQ(read.mAutomaticResetMs, 100);
    EXPECT_TRUE(read.mHoverAnimation);
    ASSERT_TRUE(read.mCustomResetValue.has_value());
    EXPECT_FLOAT_EQ(*read.mCustomResetValue, 0.25f);
    EXPECT_EQ(read.mTooltipText, "Cut @");
}

TEST_F(SliderSettingsTest, APredefinedStyleGivesAttributesTheElementLacks)
{
    SliderXml styles(R"(<style name="Reversed" reverse="1" sensitivity="0.01"/>)");
    mRegistry.GetStyles()["Reversed"] = &styles.Root();
    const ISliderAttribute styled = Read(R"(<slider predefined-style="Reversed" sensitivity="0.02"/>)");
    EXPECT_TRUE(styled.mReverse);
    EXPECT_FLOAT_EQ(styled.mSensitivity, 0.02f);
}

TEST_F(SliderSettingsTest, MalformedAttributesAreRefusedWithTheirMessages)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<slider mapping-max="2"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping="linear"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping-min="0"/>)", "Attribute (mapping-max) required not defined"},
        {R"(<slider drag-release-pos="Middle"/>)", "slider: unknown drag-release-pos : 'Middle'"},
        {R"(<slider snap-to-precision="All"/>)", "Unknown value for snap-to-precision: All"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.element), c.message) << c.element;
    EXPECT_NE(ErrorOf(R"(<slider reverse="yes"/>)"), "");
    EXPECT_NE(ErrorOf(R"(<slider mapping="NoSuchCurve" mapping-min="0" mapping-max="1"/>)"), "");
}

TEST_F(SliderSettingsTest, PrecisionSnappingAndReleaseWordsParseAsListed)
{
    EXPECT_EQ(ISliderAttribute::ParseSnapToPrecision("1"), SnapToPrecision::all);
    EXPECT_EQ(ISliderAttribute::ParseSnapToPrecision("all"), SnapToPrecision::all);
    EXPECT_EQ(ISliderAttribute::ParseSnapToPrecision("0"), SnapToPrecision::none);
    EXPECT_EQ(ISliderAttribute::ParseSnapToPrecision("none"), SnapToPrecision::none);
    EXPECT_EQ(ISliderAttribute::ParseSnapToPrecision("features"), SnapToPrecision::features);
    EXPECT_EQ(ISliderAttribute::ParseDragReleasePos("clip-to-bounds", "slider"),
              DragReleasePos::clipToBounds);
    EXPECT_EQ(ISliderAttribute::ParseDragReleasePos("middle", "slider"), DragReleasePos::middle);
}

TEST_F(SliderSettingsTest, ModifierListsCombineWordsAndAnyClears)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"shift+ctrl", 3}, {"any+alt", 4}, {"shift+any", 0}, {"right+cmd", 34}, {"left+middle", 80}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseMouseModifiers(c.text), c.expected) << c.text;
    EXPECT_THROW(ParseMouseModifiers("Shift"), CException);
    SliderXml xml(R"(<slider mods="alt" empty=""/>)");
    EXPECT_EQ(GetMouseModifiersAttribute("mods", xml.Root(), nullptr, 7, mRegistry), 4);
    EXPECT_EQ(GetMouseModifiersAttribute("empty", xml.Root(), nullptr, 7, mRegistry), 7);
    EXPECT_EQ(GetMouseModifiersAttribute("absent", xml.Root(), nullptr, 9, mRegistry), 9);
}

namespace
{

/// A component with a gradient of its own, for the gradient-group rows.
class RowHolder : public juce::Component, public AttributesHolder
{
public:
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("rows");
            AddGradientGroupAttributes(built, "shade-", &RowHolder::mShade);
            return built;
        }();
        return table;
    }

    Gradient mShade;
};

} // namespace

TEST_F(SliderSettingsTest, GradientGroupRowsCarryThePrefixAndWriteTheGradient)
{
    RowHolder holder;
    std::vector<std::string> names;
    for (const auto& row : holder.GetAttributeTable())
        names.push_back(row.mName);
    EXPECT_THAT(names,
                ::testing::ElementsAre("shade-gradient-size", "shade-gradient-type", "shade-mirror-gradient",
                                       "shade-gradient-color", "shade-gradient-direction"));
    EXPECT_EQ(holder.GetAttribute("shade-gradient-direction").AsString(),
              "0.000000,0.000000,0.000000,1.000000");

    holder.SetAttribute("shade-gradient-color", AttributeValue(std::string("0,ffff0000;1,ff0000ff")));
    holder.SetAttribute("shade-gradient-direction", AttributeValue(std::string("right")));
    holder.SetAttribute("shade-gradient-size", AttributeValue(0.5));
    holder.SetAttribute("shade-gradient-type", AttributeValue(std::int64_t(Gradient::kAngular)));
    holder.SetAttribute("shade-mirror-gradient", AttributeValue(true));
    ASSERT_EQ(holder.mShade.mStops.size(), 2u);
    EXPECT_EQ(holder.mShade.mStops[1].mColour, juce::Colour(0xff0000ffu));
    EXPECT_FLOAT_EQ(holder.mShade.mX1, 1.0f);
    EXPECT_FLOAT_EQ(holder.mShade.mY1, 0.0f);
    EXPECT_FLOAT_EQ(holder.mShade.mSize, 0.5f);
    EXPECT_EQ(holder.mShade.mType, Gradient::kAngular);
    EXPECT_TRUE(holder.mShade.mMirror);
    EXPECT_EQ(holder.GetAttribute("shade-gradient-color").AsString(),
              Gradient::FormatColourStops(holder.mShade.mStops));

    EXPECT_THROW(holder.SetAttribute("shade-gradient-direction", AttributeValue(std::string("sideways"))),
                 CException);
    EXPECT_FLOAT_EQ(holder.mShade.mX1, 1.0f) << "a refused direction changes nothing";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
