#include "graphics/AColour.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "error/CException.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "basictools/tests/ObservedLogCapture.h"
#include "graphics/GraphicsLog.h"

namespace
{

using Quenmar::JuceQuenmarLib::AColour;
using Quenmar::JuceQuenmarLib::IsIntegerString;
using Quenmar::Testing::Element;
using Quenmar::Testing::MakeRegistry;
using Quenmar::Testing::SShared;
using Quenmar::Testing::ThrownMessage;

std::string Hex(juce::Colour colour)
{
    return colour.toDisplayString(true).toStdString();
}

/// The colour's ARGB as hex, or the message it throws.
std::string Parse(const SShared& shared, const std::string& text)
{
    try
    {
        return Hex(AColour::ParseColour(shared, text));
    }
    catch (const std::exception& error)
    {
        return Quenmar::Testing::MessageOf(error);
    }
}

TEST(ColourTest, HexadecimalValuesAndColourNames)
{
    const std::vector<std::pair<std::string, std::optional<juce::uint32>>> cases = {
        {"#FFAA00", 0xFFFFAA00},    {"ffaa00", 0xFFFFAA00},      {"80ffaa00", 0x80FFAA00},
        {"0xFFAA00", 0xFFFFAA00},   {"0X80ffaa00", 0x80FFAA00},  {"#00000000", 0x00000000},
        {"white", 0xFFFFFFFF},      {" red ", 0xFFFF0000},       {"RED", 0xFFFF0000},
        {"SkyBlue", 0xFF87CEEB},    {"aqua", 0xFF00FFFF},        {"White", std::nullopt},
        {"#12345", std::nullopt},   {"#1234567", std::nullopt},  {"0x", std::nullopt},
        {"#", std::nullopt},        {"", std::nullopt},          {"#GG0000", std::nullopt},
        {"##FF0000", std::nullopt}, {"#0xFF0000", std::nullopt}, {"FF 0000", std::nullopt},
        {"bleu", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        const std::optional<juce::Colour> colour = AColour::ParseHexOrNamedColour(text);
        ASSERT_EQ(expected.has_value(), colour.has_value()) << '"' << text << '"';
        if (expected)
            EXPECT_EQ(*expected, colour->getARGB()) << text;
    }
    EXPECT_EQ("Attribute color malformed White",
              ThrownMessage([] { AColour::ParseHexOrNamedColourOrThrow("White"); }));
}

TEST(ColourTest, PlainExpressionsWithBracedConstants)
{
    const SShared shared = MakeRegistry(true);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ACCENT", "FF112233"},
        {"${ACCENT}", "FF112233"},
        {"{ACCENT}", "FF112233"},
        {"${THEME}", "FF112233"},
        {"${HEXC}", "FF00FF00"},
        {"blue", "FF0000FF"},
        {"#80102030", "80102030"},
        {"THEME", "Attribute color malformed THEME"},
        {"bleu", "Attribute color malformed bleu"},
        {"${NOPE}", "In string \"${NOPE}\", constant not found: NOPE"},
        {"${UNCLOSED", "Brackets mismatch in string: ${UNCLOSED"},
        {"", "Attribute color empty"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Parse(shared, text)) << text;
}

TEST(ColourTest, PlainExpressionsWithBareConstants)
{
    const SShared shared = MakeRegistry(false);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"THEME", "FF112233"},
        {"${ACCENT}", "FF112233"},
        {"{ACCENT}", "FF112233"},
        {"HEXC", "FF00FF00"},
        {"${THEME}", "FF112233"},
        {"${HEXC}", "Attribute color malformed ${#00FF00}"},
        {"remix-grey",
         "Attribute color malformed remix-grey. Expecting color formated as mix(colorA,colorB,amountOfB)."},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Parse(shared, text)) << text;
}

TEST(ColourTest, ConstantsWithAlpha)
{
    const SShared shared = MakeRegistry(true);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HALF/50", "40FF0000"},
        {"ACCENT/50", "80112233"},
        {"ACCENT/100", "FF112233"},
        {"ACCENT/250", "FF112233"},
        {"ACCENT/0", "00112233"},
        {"ACCENT/-5", "00112233"},
        {"ACCENT/nan", "00112233"},
        {"ACCENT/ 25", "40112233"},
        {"ACCENT//50", "80112233"},
        {"${ACCENT}/50", "80112233"},
        {"${THEME}/50", "80112233"},
        {"#FF0000/50", "#FF0000 is not a valid color constant name."},
        {"red/50", "red is not a valid color constant name."},
        {"ACCENT/", "Attribute color malformed ACCENT/. Expecting color formated as COLOR_NAME/alpha_value."},
        {"/50", "Attribute color malformed /50. Expecting color formated as COLOR_NAME/alpha_value."},
        {"ACCENT/50/2",
         "Attribute color malformed ACCENT/50/2. Expecting color formated as COLOR_NAME/alpha_value."},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, Parse(shared, text)) << text;
    EXPECT_THROW(AColour::ParseColour(shared, "ACCENT/half"), std::invalid_argument);
    EXPECT_THROW(AColour::ParseColour(shared, "ACCENT/1e99"), std::out_of_range);
}

TEST(ColourTest, AlphaIgnoresTheHostsDecimalComma)
{
    const SShared shared = MakeRegistry(true);
    const Quenmar::Testing::ScopedCommaLocale comma;
    EXPECT_EQ("81112233", Parse(shared, "ACCENT/50.5"));
    EXPECT_EQ(juce::Colours::red.interpolatedWith(juce::Colours::blue, 0.25f),
              AColour::ParseColour(shared, "mix(red,blue,0.25)"));
}

TEST(ColourTest, Mixes)
{
    const SShared shared = MakeRegistry(true);
    const juce::Colour red = juce::Colours::red;
    const juce::Colour blue = juce::Colours::blue;
    const juce::Colour green = juce::Colours::green;
    const std::vector<std::pair<std::string, juce::Colour>> cases = {
        {"mix(red,blue,0.5)", red.interpolatedWith(blue, 0.5f)},
        {"mix(red,blue,.25)", red.interpolatedWith(blue, 0.25f)},
        {"mix(red,blue,+1)", blue},
        {"mix(red,blue,1.5)", blue},
        {"mix(red,blue,-2)", red},
        {"mix(mix(red,blue,0.5),green,0.3)", red.interpolatedWith(blue, 0.5f).interpolatedWith(green, 0.3f)},
        {"mix(ACCENT/50,${HEXC},0)", juce::Colour(0x80112233)},
        {"mix(#00000000,#FFFFFFFF,1)", juce::Colour(0xFFFFFFFF)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Hex(expected), Parse(shared, text)) << text;

    const std::string expectation = ". Expecting color formated as mix(colorA,colorB,amountOfB).";
    const std::vector<std::pair<std::string, std::string>> malformed = {
        {"mix(red,mix(blue,green,0.5),0.3)", "Attribute color malformed red,mix(blue,green" + expectation},
        {"mix(red,blue)", "Attribute color malformed mix(red,blue)" + expectation},
        {"mix(red,blue,5.)", "Attribute color malformed mix(red,blue,5.)" + expectation},
        {"mix(red,blue,1e1)", "Attribute color malformed mix(red,blue,1e1)" + expectation},
        {"mix(red,blue,0.5) ", "Attribute color malformed mix(red,blue,0.5) " + expectation},
        {"amix(red,blue,0.5)", "Attribute color malformed amix(red,blue,0.5)" + expectation},
        {"mix(red,\nblue,0.5)", "Attribute color malformed mix(red,\nblue,0.5)" + expectation},
        {"mix(,,0.5)", "Attribute color empty"},
    };
    for (const auto& [text, expected] : malformed)
        EXPECT_EQ(expected, Parse(shared, text)) << text;
}

TEST(ColourTest, DeeplyNestedMixesAreRefusedNotOverflowed)
{
    const SShared shared = MakeRegistry(true);
    const auto nested = [](int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "mix(";
        text += "red";
        for (int i = 0; i < depth; ++i)
            text += ",blue,0)";
        return text;
    };
    EXPECT_EQ(juce::Colours::red, AColour::ParseColour(shared, nested(AColour::kMaxMixNesting)));
    const std::string tooDeep = nested(20000);
    const std::string message = ThrownMessage([&] { AColour::ParseColour(shared, tooDeep); });
    EXPECT_NE(std::string::npos, message.find("Mixes nest deeper than 64.")) << message.substr(0, 200);
}

TEST(ColourTest, ColourConstantsInBraces)
{
    const SShared shared = MakeRegistry(false);
    const std::vector<std::pair<std::string, std::optional<juce::uint32>>> cases = {
        {"ACCENT", 0xFF112233},        {"${ACCENT}", 0xFF112233}, {"{ACCENT}", 0xFF112233},
        {"${{ACCENT}}", std::nullopt}, {"{ACCENT", std::nullopt}, {"THEME", std::nullopt},
        {"${}", std::nullopt},         {"{}", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        const std::optional<juce::Colour> colour = AColour::FindColourConstant(shared, text);
        ASSERT_EQ(expected.has_value(), colour.has_value()) << text;
        if (expected)
            EXPECT_EQ(*expected, colour->getARGB()) << text;
    }
}

TEST(ColourTest, ColourAttributesOfElements)
{
    const SShared shared = MakeRegistry(true);
    const Element knob("color=\"ACCENT/50\"", "border-color=\"blue\"");
    EXPECT_EQ(juce::Colour(0x80112233),
              AColour::GetRequiredColourAttribute("color", knob.Get(), knob.Style(), shared, "knob1"));
    EXPECT_EQ(juce::Colours::blue,
              AColour::GetRequiredColourAttribute("border-color", knob.Get(), knob.Style(), shared, ""));
    EXPECT_EQ("knob1: Attribute (text-color) required not defined",
              ThrownMessage(
                  [&] {
                      AColour::GetRequiredColourAttribute("text-color", knob.Get(), knob.Style(), shared,
                                                          "knob1");
                  }));
    EXPECT_EQ("Attribute (text-color) required not defined",
              ThrownMessage(
                  [&]
                  { AColour::GetRequiredColourAttribute("text-color", knob.Get(), nullptr, shared, ""); }));
    EXPECT_EQ("Attribute color empty - should be tested before calling function",
              ThrownMessage([&] { AColour::ColourFromXmlAttribute(nullptr, shared); }));
    const Element empty("color=\"\"");
    EXPECT_EQ("Attribute color empty",
              ThrownMessage(
                  [&] { AColour::ColourFromXmlAttribute(empty.Get()->first_attribute("color"), shared); }));
}

TEST(ColourTest, ColourConstantsAreAddedOnce)
{
    SShared shared = MakeRegistry(true);
    EXPECT_EQ("Color constant ACCENT already exists !",
              ThrownMessage([&] { shared.AddColourConstant("ACCENT", 0xFF000000u, false); }));
    shared.AddColourConstant("ACCENT", 0xFF000000u, true);
    EXPECT_EQ(0xFF112233u, shared.GetColourConstants().at("ACCENT"));
}

class ThemeColoursTest : public ::testing::Test
{
protected:
    void TearDown() override { AColour::Destroy(); }
};

TEST_F(ThemeColoursTest, DefaultsOfTheThemeTable)
{
    const std::vector<std::pair<std::string, juce::uint32>> cases = {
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
    ASSERT_EQ(23u, cases.size());
    Quenmar::Testing::ObservedLogCapture<Quenmar::JuceQuenmarLib::GraphicsLog::Channel> log;
    for (const auto& [name, argb] : cases)
        EXPECT_EQ(argb, AColour::GetInstance().GetColour(name).getARGB()) << name;
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ThemeColoursTest, UnknownNamesAreRedAndLoggedEachTime)
{
    Quenmar::Testing::ObservedLogCapture<Quenmar::JuceQuenmarLib::GraphicsLog::Channel> log;
    EXPECT_EQ(0xFFFF0000u, AColour::GetInstance().GetColour("Window-bg").getARGB());
    EXPECT_EQ(0xFFFF0000u, AColour::GetInstance().GetColour("Window-bg").getARGB());
    ASSERT_EQ(2u, log.Count());
    const auto line = log.Lines().front();
    EXPECT_EQ("gui", line.mCategory);
    EXPECT_EQ(Quenmar::LogLevel::Error, line.mLevel);
    EXPECT_EQ("Colour Window-bg not found.", line.mText);
}

TEST_F(ThemeColoursTest, SetColourChangesOnlyExistingNames)
{
    AColour& colours = AColour::GetInstance();
    colours.SetColour("window-bg", juce::Colours::hotpink);
    EXPECT_EQ(juce::Colours::hotpink, colours.GetColour("window-bg"));
    try
    {
        colours.SetColour("window-fg", juce::Colours::hotpink);
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const Quenmar::CException& error)
    {
        EXPECT_EQ(0,
                  std::string(error.what())
                      .rfind("Colour window-fg not defined.(Quenmar::JuceQuenmarLib::AColour::SetColour:", 0))
            << error.what();
    }
    EXPECT_EQ(0xFFFF0000u, colours.GetColour("window-fg").getARGB());
    AColour::Destroy();
    EXPECT_EQ(0xFF27272Du, AColour::GetInstance().GetColour("window-bg").getARGB())
        << "a new table starts from the defaults";
}

TEST(ColourTest, IntegerStrings)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"12", true},   {"+12", true},  {"-12", true},   {"0", true},    {"007", true},
        {"-", false},   {"+", false},   {"", false},     {"12 ", false}, {" 12", false},
        {"1.5", false}, {"+-1", false}, {"0x1F", false}, {"12a", false}, {"99999999999999999999", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(expected, IsIntegerString(text)) << '"' << text << '"';
}

} // namespace
