// The "constants" element, constants chosen by a discrete parameter, copies
// with constants, and predefined styles with inheritance, loops and arrays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "DeclarativeCore/UIBuilderUtils.h"

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::Testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

class ConstantsTest : public ::testing::Test
{
protected:
    DeclarativeUI::SShared& Shared() { return mBuilder.GetShared(); }
    bool Read(const std::string& xml, int syntax = 2)
    {
        Shared().SetSyntaxVersion(syntax);
        mTexts.push_back(std::make_unique<XmlText>(xml));
        return mBuilder.BuildConstantsAndMacrosNode(&mTexts.back()->Root(), true);
    }
    std::string Attribute(const std::string& style, const char* name)
    {
        const auto found = Shared().GetStyles().find(style);
        if (found == Shared().GetStyles().end())
            return "<no style>";
        const rapidxml::xml_attribute<>* attribute = found->second->first_attribute(name);
        return attribute == nullptr ? "<none>" : std::string(attribute->value(), attribute->value_size());
    }
    bool ReadStyles(const std::string& xml, int syntax = 2)
    {
        Shared().SetSyntaxVersion(syntax);
        mTexts.push_back(std::make_unique<XmlText>(xml));
        return mBuilder.BuildPredefinedStylesNode(&mTexts.back()->Root());
    }

    Quenmar::Testing::SingletonLogCapture mLog{kBuilderLogConfiguration};
    DeclarativeUI::SmartComponent mRoot{"root"};
    TestBuilder mBuilder{&mRoot};
    std::vector<std::unique_ptr<XmlText>> mTexts;
};

TEST_F(ConstantsTest, KindsAndBuiltIns)
{
    mBuilder.SetProductName("Tarvex");
    ASSERT_TRUE(
        Read("<constants><double name='W' value='PW/2 + 3'/><color name='Red' value='0xFFFF0000'/>"
             "<string name='Title' value='${PRODUCT_NAME} panel'/>"
             "<string name='Kept' value='first'/><string name='Kept' value='second' ignore-if-exists='1'/>"
             "<for src='i' from='1' to='2'><double name='D${i}' value='i*10'/></for></constants>"));
    EXPECT_EQ(Shared().GetDoubleConstants().at("W"), 3.0) << "PW is still 0 while constants are read";
    EXPECT_EQ(Shared().GetColourConstants().at("Red"), 0xFFFF0000u);
    EXPECT_EQ(Shared().GetStringConstants().at("Title"), "Tarvex panel");
    EXPECT_EQ(Shared().GetStringConstants().at("Kept"), "first");
    EXPECT_EQ(Shared().GetDoubleConstants().at("D2"), 20.0);
    EXPECT_EQ(Shared().GetDoubleConstants().at("__HOSTED__"), 0.0);
    EXPECT_EQ(Shared().GetDoubleConstants().at("SOUND_DESIGN_MODE"), 0.0);
    // Reading the built-ins again is harmless.
    EXPECT_TRUE(Read("<constants/>"));
}

// A colour constant's value is a colour expression: other constants, with
// an alpha in percent, and mixes.
TEST_F(ConstantsTest, ColourConstantsAreColourExpressions)
{
    ASSERT_TRUE(Read("<constants><color name='Base' value='0xFF000080'/><color name='Faded' value='Base/50'/>"
                     "<color name='Grey' value='mix(0xFF000000,0xFFFFFFFF,0.5)'/>"
                     "<color name='Same' value='Base'/></constants>"));
    const auto& colours = Shared().GetColourConstants();
    EXPECT_EQ(colours.at("Faded"), 0x80000080u);
    EXPECT_EQ(colours.at("Grey"),
              juce::Colour(0xFF000000).interpolatedWith(juce::Colour(0xFFFFFFFF), 0.5f).getARGB());
    EXPECT_EQ(colours.at("Same"), 0xFF000080u);
}

TEST_F(ConstantsTest, UnknownKindIsLoggedAndTheRestRead)
{
    EXPECT_FALSE(Read("<constants><integer name='X' value='1'/><double name='Y' value='2'/></constants>"));
    EXPECT_TRUE(mLog.HasMessage("[XML] Constants Node not existing integer title = X"));
    EXPECT_EQ(Shared().GetDoubleConstants().at("Y"), 2.0);
}

TEST_F(ConstantsTest, NameErrors)
{
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"<constants><string name='2X' value='a'/></constants>", 2,
         "Constants can't begin with a '-' or a number: 2X"},
        {"<constants><double name='-a' value='1'/></constants>", 2,
         "Constants can't begin with a '-' or a number: -a"},
        {"<constants><string name='' value='a'/></constants>", 2,
         "Constants can't begin with a '-' or a number: "},
        {"<constants><string value='a'/></constants>", 2, "Attribute (name) required not defined"},
        {"<constants><double name='V'/></constants>", 2, "Attribute (value) required not defined"},
        {"<constants><string name='BLOCK' value='a'/></constants>", 1,
         "Constant BLOCK conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {"<constants><string name='MY_BLOCK_IDX_2' value='a'/></constants>", 1,
         "Constant MY_BLOCK_IDX_2 conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {"<constants><string name='BLOCK_IDX' value='a'/></constants>", 2,
         "Constant BLOCK_IDX is reserved by ParamBlockSelector."},
        {"<constants><double name='Dup' value='1'/><double name='Dup' value='2'/></constants>", 2,
         "Double constant Dupalready exists !"},
    };
    for (const auto& [xml, syntax, error] : cases)
    {
        DeclarativeUI::SmartComponent root("r");
        TestBuilder builder(&root);
        builder.GetShared().SetSyntaxVersion(syntax);
        XmlText text(xml);
        EXPECT_THAT(ThrownText([&] { builder.BuildConstantsAndMacrosNode(&text.Root(), false); }),
                    StartsWith(error))
            << xml;
    }
    // With the braced syntax only the exact reserved name is refused.
    EXPECT_TRUE(Read("<constants><string name='BLOCK' value='a'/><string name='MY_BLOCK_IDX' value='b'/>"
                     "</constants>"));
}

TEST_F(ConstantsTest, SkinMacroWithoutSkinsIsIgnored)
{
    EXPECT_TRUE(Read("<constants><string name='__SKIN__' value='dark'/></constants>"));
    EXPECT_TRUE(mLog.HasMessage(
        "[UIBuilder] Found __SKIN__ macro definition but no skins are available. Let's ignore it."));
    EXPECT_EQ(Shared().GetStringConstants().count("__SKIN__"), 0u);
}

TEST_F(ConstantsTest, ConstantChosenByADiscreteParameter)
{
    mBuilder.mItems[7] = {"low", "mid", "high"};
    const std::string three = "<double name='Gain' param='7'><v val='1'/><v val='2'/><v val='3'/></double>";
    const std::vector<std::pair<float, double>> cases = {{0.0f, 1.0}, {0.5f, 2.0}, {1.0f, 3.0}};
    for (const auto& [value, expected] : cases)
    {
        mBuilder.mValues[7] = value;
        XmlText text(three);
        EXPECT_EQ(
            DeclarativeUI::UIBuilder::GetDoubleConstantForParam(text.Root(), "Gain", mBuilder, Shared()),
            expected)
            << value;
    }
    XmlText names("<string name='Label' param='7'><v val='L'/><v val='M'/><v val='H'/></string>");
    mBuilder.mValues[7] = 0.5f;
    EXPECT_EQ(DeclarativeUI::UIBuilder::GetTextConstantForParam(names.Root(), "Label", mBuilder, Shared()),
              "M");

    XmlText two("<double name='Gain' param='7'><v val='1'/><v val='2'/></double>");
    EXPECT_THAT(
        ThrownText(
            [&]
            { DeclarativeUI::UIBuilder::GetDoubleConstantForParam(two.Root(), "Gain", mBuilder, Shared()); }),
        StartsWith("Number of values node of constant Gain doesn't match with nb of discrete values of param "
                   "param : 2 "
                   "vs 3 "));
    XmlText missing("<double name='Gain' param='7'><v val='1'/><v val='2'/><v/></double>");
    mBuilder.mValues[7] = 0.0f;
    EXPECT_THAT(ThrownText(
                    [&] {
                        DeclarativeUI::UIBuilder::GetDoubleConstantForParam(missing.Root(), "Gain", mBuilder,
                                                                            Shared());
                    }),
                StartsWith("Attribute (val) required not defined"));

    // Through the constants element.
    mBuilder.mValues[7] = 1.0f;
    ASSERT_TRUE(Read("<constants>" + three + "</constants>"));
    EXPECT_EQ(Shared().GetDoubleConstants().at("Gain"), 3.0);
}

TEST_F(ConstantsTest, CopyWithConstants)
{
    Shared().AddStringConstant("N", "5", false);
    XmlText source("<a k='x${N}' u='${unknown}'><b j='${N}'/>text</a>");
    DeclarativeUI::UIBuilder::Document document;
    rapidxml::xml_node<>* copy = DeclarativeUI::UIBuilderUtils::CopyElementWithConstants(
        document, "copy", nullptr, source.Root(), Shared().GetStringConstants(), true);
    // The text node becomes an element without name or attributes.
    EXPECT_EQ(Quenmar::xml_tools::PrintToString(copy),
              "<copy k=\"x5\" u=\"${unknown}\">\n\t<b j=\"5\"/>\n\t</>\n</copy>\n");
}

TEST_F(ConstantsTest, StylesInheritAndOverride)
{
    ASSERT_TRUE(ReadStyles(
        "<predefined-styles><predefined-style title='Base' w='10' h='20'><child/></predefined-style>"
        "<predefined-style title='Derived:Base' w='30'><extra/></predefined-style>"
        "</predefined-styles>"));
    EXPECT_EQ(Attribute("Derived", "w"), "30");
    EXPECT_EQ(Attribute("Derived", "h"), "20");
    EXPECT_EQ(Attribute("Derived", "title"), "<none>");
    EXPECT_EQ(Attribute("Base", "w"), "10");
    const rapidxml::xml_node<>* derived = Shared().GetStyles().at("Derived");
    ASSERT_NE(derived->first_node("child"), nullptr);
    EXPECT_NE(derived->first_node("extra"), nullptr);

    const std::vector<std::pair<std::string, std::string>> errors = {
        {"<predefined-styles><predefined-style title='Base'/></predefined-styles>",
         "Style    Base already found    in predefined styles"},
        {"<predefined-styles><predefined-style title='X:Nope'/></predefined-styles>",
         "Style    Nope not found in predefined styles so X can't inherits from"},
        {"<predefined-styles><predefined-style/></predefined-styles>",
         "Attribute (title) required not defined"},
        {"<predefined-styles><style title='X'/></predefined-styles>",
         "predefined-styles    - Node not existing    style"},
    };
    for (const auto& [xml, error] : errors)
        EXPECT_THAT(ThrownText([&] { ReadStyles(xml); }), StartsWith(error)) << xml;
}

TEST_F(ConstantsTest, StyleConditionsLoopsAndArrays)
{
    Shared().AddDoubleConstant("TWO", 2, false);
    Shared().AddStringConstant("K", "", false);
    ASSERT_TRUE(ReadStyles("<predefined-styles>"
                           "<if constant='1'><predefined-style title='One'/></if>"
                           "<if constant='0'><predefined-style title='Zero'/></if>"
                           "<if constant='TWO' positive_or_negative=''><predefined-style title='Two'/></if>"
                           "<for src='i' from='1' to='2'><predefined-style title='S${i}' w='${i}0'/></for>"
                           "<array><replace src='K' from='1' to='2'/><predefined-styles>"
                           "<predefined-style title='A${K}' h='${K}'/></predefined-styles></array>"
                           "</predefined-styles>"));
    EXPECT_EQ(Shared().GetStyles().count("One"), 1u);
    EXPECT_EQ(Shared().GetStyles().count("Zero"), 0u);
    EXPECT_EQ(Shared().GetStyles().count("Two"), 1u);
    EXPECT_EQ(Attribute("S1", "w"), "10");
    EXPECT_EQ(Attribute("S2", "w"), "20");
    EXPECT_EQ(Attribute("A2", "h"), "2");
    EXPECT_EQ(Shared().GetStringConstants().count("i"), 0u);

    EXPECT_THAT(ThrownText([&] { ReadStyles("<predefined-styles><if constant='2'/></predefined-styles>"); }),
                StartsWith("<if>: constant must evaluate to 0 or 1."));
    EXPECT_THAT(
        ThrownText(
            [&] {
                ReadStyles(
                    "<predefined-styles><if constant='0-1' positive_or_negative='1'/></predefined-styles>");
            }),
        StartsWith("<if>: constant must evaluate to 0 or 1."));
    EXPECT_THAT(ThrownText([&] { ReadStyles("<predefined-styles><if/></predefined-styles>"); }),
                StartsWith("if: Attribute (constant) required not defined"));
    EXPECT_THAT(ThrownText(
                    [&]
                    {
                        ReadStyles("<predefined-styles><array><replace src='K' from='1' "
                                   "to='1'/></array></predefined-styles>");
                    }),
                StartsWith("Node (predefined-styles) required not defined "));
}

} // namespace
