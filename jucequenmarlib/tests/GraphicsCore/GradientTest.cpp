#include "graphics/Gradient.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "error/CException.h"
#include "basictools/tests/ExceptionTestSupport.h"
#include "graphics/GradientAttributes.h"

namespace
{

using Quenmar::JuceQuenmarLib::AttributesHolder;
using Quenmar::JuceQuenmarLib::AttributeTable;
using Quenmar::JuceQuenmarLib::Gradient;
using Quenmar::Testing::Element;
using Quenmar::Testing::MakeRegistry;
using Quenmar::Testing::SShared;
using Quenmar::Testing::ThrownMessage;

const std::string kStopsMalformed =
    "gradient-color attribute malformed. You must define at least 2 positions & "
    "colors. First position must be 0.0 and last one must be 1.0.";
const std::string kStopsSyntax =
    "Bad syntax for gradient-color attribute. Expected \"rel_pos,color;rel_pos,color;...\"";

/// The stops as "pos:ARGB" texts joined by blanks, or the message thrown.
std::string Stops(const std::string& text, const SShared* shared)
{
    try
    {
        std::string result;
        for (const Gradient::ColourStop& stop : Gradient::ParseColourStops(text, shared))
        {
            if (!result.empty())
                result += ' ';
            result += juce::String(stop.mPosition).toStdString() + ":" +
                      stop.mColour.toDisplayString(true).toStdString();
        }
        return result;
    }
    catch (const std::exception& error)
    {
        return Quenmar::Testing::MessageOf(error);
    }
}

TEST(GradientTest, ColourStops)
{
    const SShared shared = MakeRegistry(true);
    struct Case
    {
        std::string mText;
        bool mWithRegistry;
        std::string mExpected;
    };
    const std::vector<Case> cases = {
        {"", false, ""},
        {"red", false, "1:FFFF0000"},
        {"ACCENT/50", true, "1:80112233"},
        {"ACCENT", false, "Attribute color malformed ACCENT"},
        {"0,red;1,blue", false, "0:FFFF0000 1:FF0000FF"},
        {"0,red;0.5,#80FFFFFF;1,blue", false, "0:FFFF0000 0.5:80FFFFFF 1:FF0000FF"},
        {"0,red;0.75,green;0.25,blue;1,white", false, "0:FFFF0000 0.75:FF008000 0.25:FF0000FF 1:FFFFFFFF"},
        {"0,ACCENT;W*4,mix(red,blue,1)", true, "0:FF112233 1:FF0000FF"},
        {";0,red;;1,blue;", false, "0:FFFF0000 1:FF0000FF"},
        {"0.5,red;1,blue", false, kStopsMalformed},
        {"0,red;0.9,blue", false, kStopsMalformed},
        {"0,red;", false, kStopsMalformed},
        {"0,red;1", false, kStopsSyntax},
        {"0,ACCENT;1,blue", false, "Attribute color malformed ACCENT"},
        {"0,red;W*4,blue", false, "Unknown"},
    };
    for (const Case& c : cases)
    {
        const std::string result = Stops(c.mText, c.mWithRegistry ? &shared : nullptr);
        EXPECT_EQ(0u, result.rfind(c.mExpected, 0)) << c.mText << " gave " << result;
        if (c.mExpected != "Unknown")
            EXPECT_EQ(c.mExpected, result) << c.mText;
    }
}

TEST(GradientTest, FormattedStops)
{
    EXPECT_EQ("", Gradient::FormatColourStops({}));
    EXPECT_EQ("ffff0000", Gradient::FormatColourStops({{1.0f, juce::Colours::red}}));
    EXPECT_EQ(
        "0.000000,ffff0000;0.500000,80112233;1.000000,ff0000ff",
        Gradient::FormatColourStops(
            {{0.0f, juce::Colours::red}, {0.5f, juce::Colour(0x80112233)}, {1.0f, juce::Colours::blue}}));
    const auto stops =
        Gradient::ParseColourStops("0.000000,ffff0000;0.500000,80112233;1.000000,ff0000ff", nullptr);
    EXPECT_EQ(3u, stops.size()) << "the formatted text reads back";
}

TEST(GradientTest, Directions)
{
    const std::string noCoordinates =
        "[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for "
        "component ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"up", "0 1 0 0"},
        {"down", "0 0 0 1"},
        {"left", "1 0 0 0"},
        {"right", "0 0 1 0"},
        {"0,0,1,1", "0 0 1 1"},
        {"0,,0,1,1", "0 0 1 1"},
        {"1/2, 0.25 ,(1+1)/4,-1", "0.5 0.25 0.5 -1"},
        {"0,0,1", noCoordinates + "knob1"},
        {"0,0,1,1,0", noCoordinates + "knob1"},
        {"Up", noCoordinates + "knob1"},
        {"0,0,1,1 $", "Unknown character or missing operator"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::string result;
        try
        {
            const Gradient::Axis axis = Gradient::ParseDirection(text, "knob1");
            for (const float value : axis)
                result += (result.empty() ? "" : " ") + juce::String(value).toStdString();
        }
        catch (const std::exception& error)
        {
            result = Quenmar::Testing::MessageOf(error);
        }
        EXPECT_EQ(0u, result.rfind(expected, 0)) << text << " gave " << result;
    }
}

TEST(GradientTest, ReadFromElements)
{
    const SShared shared = MakeRegistry(true);
    const Element plain("bg-color=\"red\"");
    EXPECT_FALSE(Gradient::HasGradientAttributes(plain.Get(), plain.Style(), "bg-"));
    EXPECT_FALSE(Gradient::ReadOptional(plain.Get(), plain.Style(), shared, "bg-").has_value());

    const Element full(
        "bg-gradient-color=\"0,${HEXC};1,ACCENT\" bg-gradient-size=\"W*2\" bg-mirror-gradient=\"true\" "
        "bg-gradient-direction=\"right\" bg-gradient-type=\"angular\" bg-radial-gradient=\"1\"");
    const std::optional<Gradient> read = Gradient::ReadOptional(full.Get(), nullptr, shared, "bg-");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(2u, read->mStops.size());
    EXPECT_EQ(juce::Colour(0xFF00FF00), read->mStops[0].mColour);
    EXPECT_EQ(juce::Colour(0xFF112233), read->mStops[1].mColour);
    EXPECT_EQ(0.5f, read->mSize);
    EXPECT_TRUE(read->mMirror);
    EXPECT_EQ(1.0f, read->mX1);
    EXPECT_EQ(0.0f, read->mY1);
    EXPECT_EQ(Gradient::kAngular, read->mType);
    EXPECT_FALSE(Gradient::HasGradientAttributes(full.Get(), nullptr, "border-"));

    const Element styled("border-radial-gradient=\"1\"",
                         "border-gradient-size=\"0.25\" border-radial-gradient=\"0\"");
    const std::optional<Gradient> fromStyle =
        Gradient::ReadOptional(styled.Get(), styled.Style(), shared, "border-");
    ASSERT_TRUE(fromStyle.has_value());
    EXPECT_EQ(Gradient::kRadial, fromStyle->mType) << "the node wins over its style";
    EXPECT_EQ(0.25f, fromStyle->mSize);
    EXPECT_TRUE(fromStyle->mStops.empty());
    EXPECT_EQ(Gradient::GetDefault().mY1, fromStyle->mY1) << "the direction defaults to down";
}

TEST(GradientTest, KindOfGradient)
{
    const SShared shared = MakeRegistry(true);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gradient-type=\"linear\" radial-gradient=\"true\"", "0"},
        {"gradient-type=\"radial\"", "1"},
        {"gradient-type=\"angular\"", "2"},
        {"gradient-type=\"\" radial-gradient=\"true\"", "1"},
        {"radial-gradient=\"false\"", "0"},
        {"gradient-size=\"2\"", "0"},
        {"gradient-type=\"Radial\"",
         "Unknown gradient-type value. Authorized values are: linear, radial & angular."},
        {"radial-gradient=\"yes\"", "Invalid argument for attribute radial-gradient in node knob: required "
                                    "one of 0, false, 1, true instead of "
                                    ": yes"},
    };
    for (const auto& [attributes, expected] : cases)
    {
        const Element element(attributes);
        std::string result;
        try
        {
            Gradient gradient;
            Gradient::FromXML(gradient, element.Get(), nullptr, shared, "knob1", "");
            result = std::to_string(gradient.mType);
        }
        catch (const std::exception& error)
        {
            result = Quenmar::Testing::MessageOf(error);
        }
        EXPECT_EQ(expected, result) << attributes;
    }
    const Element badDirection("gradient-direction=\"0,1\"");
    Gradient gradient;
    EXPECT_EQ("[Gradient] GradientDirection must explicit x0, y0, x1 & y1 coordinates for component knob1",
              ThrownMessage(
                  [&] { Gradient::FromXML(gradient, badDirection.Get(), nullptr, shared, "knob1", ""); }));
}

TEST(GradientTest, JuceGradientOverARectangle)
{
    const juce::Rectangle<float> area(10.0f, 20.0f, 100.0f, 50.0f);
    Gradient gradient;
    gradient.mStops = {{0.0f, juce::Colours::red}, {1.0f, juce::Colours::blue}};
    juce::ColourGradient made = Gradient::MakeColourGradient(gradient, area, juce::Colours::green);
    EXPECT_EQ(juce::Point<float>(10.0f, 20.0f), made.point1);
    EXPECT_EQ(juce::Point<float>(10.0f, 70.0f), made.point2);
    EXPECT_FALSE(made.isRadial);
    ASSERT_EQ(2, made.getNumColours());
    EXPECT_EQ(juce::Colours::red, made.getColour(0));
    EXPECT_EQ(juce::Colours::blue, made.getColour(1));

    gradient.mSize = 0.5f;
    gradient.mType = Gradient::kRadial;
    made = Gradient::MakeColourGradient(gradient, area, juce::Colours::green);
    EXPECT_EQ(juce::Point<float>(10.0f, 45.0f), made.point1)
        << "the change happens in the half next to the end";
    EXPECT_EQ(juce::Point<float>(10.0f, 70.0f), made.point2);
    EXPECT_TRUE(made.isRadial);
}

TEST(GradientTest, FallbackColourFillsMissingStops)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 10.0f, 10.0f);
    const juce::Colour fallback = juce::Colour::fromHSV(0.6f, 0.5f, 0.5f, 0.8f);
    Gradient gradient;
    juce::ColourGradient made = Gradient::MakeColourGradient(gradient, area, fallback);
    ASSERT_EQ(2, made.getNumColours());
    EXPECT_NEAR(0.45f, made.getColour(0).getBrightness(), 0.01f);
    EXPECT_NEAR(0.55f, made.getColour(1).getBrightness(), 0.01f);
    EXPECT_EQ(fallback.getAlpha(), made.getColour(0).getAlpha());
    EXPECT_NEAR(fallback.getHue(), made.getColour(1).getHue(), 0.01f);

    const juce::Colour bright = juce::Colour::fromHSV(0.1f, 0.3f, 0.95f, 1.0f);
    made = Gradient::MakeColourGradient(gradient, area, bright);
    EXPECT_NEAR(1.0f, made.getColour(1).getBrightness(), 0.01f) << "brightness is capped at 1";

    gradient.mStops = {{1.0f, juce::Colours::blue}};
    made = Gradient::MakeColourGradient(gradient, area, juce::Colours::red);
    ASSERT_EQ(2, made.getNumColours());
    EXPECT_EQ(juce::Colours::red, made.getColour(0));
    EXPECT_EQ(juce::Colours::blue, made.getColour(1));
}

TEST(GradientTest, MirroredGradientDoublesTheAxisBackwards)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, 100.0f, 100.0f);
    Gradient gradient;
    gradient.mMirror = true;
    gradient.mStops = {{0.0f, juce::Colours::red}, {1.0f, juce::Colours::blue}};
    const juce::ColourGradient made = Gradient::MakeColourGradient(gradient, area, juce::Colours::green);
    EXPECT_EQ(juce::Point<float>(0.0f, -100.0f), made.point1);
    EXPECT_EQ(juce::Point<float>(0.0f, 100.0f), made.point2);
    EXPECT_EQ(juce::Colours::blue, made.getColourAtPosition(0.0));
    EXPECT_EQ(juce::Colours::red, made.getColourAtPosition(0.5));
    EXPECT_EQ(juce::Colours::blue, made.getColourAtPosition(1.0));

    gradient.mSize = 0.5f;
    const juce::ColourGradient half = Gradient::MakeColourGradient(gradient, area, juce::Colours::green);
    // The first stop's colour fills the middle half; the change happens in
    // the quarters next to both ends.
    EXPECT_EQ(juce::Colours::blue, half.getColourAtPosition(0.0));
    EXPECT_EQ(juce::Colours::red, half.getColourAtPosition(0.3));
    EXPECT_EQ(juce::Colours::red, half.getColourAtPosition(0.7));
    EXPECT_EQ(juce::Colours::blue, half.getColourAtPosition(1.0));
}

TEST(GradientTest, Inequality)
{
    Gradient a;
    Gradient b;
    EXPECT_FALSE(a != b);
    a.mStops = {{1.0f, juce::Colours::red}};
    b.mStops = {{0.3f, juce::Colours::red}};
    EXPECT_FALSE(a != b) << "one-stop lists compare by colour";
    b.mStops = {{1.0f, juce::Colours::blue}};
    EXPECT_TRUE(a != b);
    b.mStops = {{0.0f, juce::Colours::red}, {1.0f, juce::Colours::red}};
    EXPECT_TRUE(a != b);
    a.mStops = {{0.0f, juce::Colours::red}, {1.0f, juce::Colours::red}};
    EXPECT_FALSE(a != b);
    a.mStops[0].mPosition = 0.1f;
    EXPECT_TRUE(a != b);
    a = b;
    a.mX1 = 0.5f;
    EXPECT_TRUE(a != b);
    a = b;
    a.mMirror = true;
    EXPECT_TRUE(a != b);
}

/// A fill with an own gradient that falls back to its parent's, else the default.
class TestFill : public AttributesHolder
{
public:
    const Gradient& GetGradient() const
    {
        for (const TestFill* fill = this; fill != nullptr; fill = fill->mParent)
            if (fill->mGradient)
                return *fill->mGradient;
        return Gradient::GetDefault();
    }
    Gradient& GetGradientForWrite()
    {
        if (!mGradient)
            mGradient = GetGradient();
        return *mGradient;
    }
    const AttributeTable& GetAttributeTable() const override
    {
        static const AttributeTable table = []
        {
            AttributeTable built("filled-drawable");
            Quenmar::JuceQuenmarLib::AddGradientAttributes<TestFill>(built);
            return built;
        }();
        return table;
    }

    const TestFill* mParent = nullptr;
    std::optional<Gradient> mGradient;
};

TEST(GradientTest, TableRowsReadInheritedAndWriteOwnGradients)
{
    TestFill parent;
    TestFill child;
    child.mParent = &parent;
    EXPECT_EQ("down", AttributesHolder::FindAttribute(child.GetAttributeTable(), "gradient-direction")
                          .mDefaultValue.AsString());
    EXPECT_EQ("0.000000,0.000000,0.000000,1.000000", child.GetAttribute("gradient-direction").AsString());
    EXPECT_EQ("", child.GetAttribute("gradient-color").AsString());
    EXPECT_EQ(1.0, child.GetAttribute("gradient-size").AsDouble());

    parent.SetAttribute("gradient-color", "0,red;1,blue");
    parent.SetAttribute("gradient-type", 7);
    EXPECT_EQ("0.000000,ffff0000;1.000000,ff0000ff", child.GetAttribute("gradient-color").AsString());
    EXPECT_EQ(7, child.GetAttribute("gradient-type").AsInt64()) << "stored unchecked";
    EXPECT_FALSE(child.mGradient.has_value());

    child.SetAttribute("gradient-direction", "up");
    EXPECT_EQ("0.000000,1.000000,0.000000,0.000000", child.GetAttribute("gradient-direction").AsString());
    EXPECT_EQ("0.000000,0.000000,0.000000,1.000000", parent.GetAttribute("gradient-direction").AsString());
    EXPECT_EQ(2u, child.mGradient->mStops.size()) << "the own gradient starts as a copy of the inherited one";

    child.SetAttribute("mirror-gradient", true);
    child.SetAttribute("gradient-size", 0.25);
    EXPECT_TRUE(child.GetAttribute("mirror-gradient").AsBool());
    EXPECT_EQ(0.25, child.GetAttribute("gradient-size").AsDouble());
    EXPECT_FALSE(parent.GetAttribute("mirror-gradient").AsBool());

    TestFill fresh;
    EXPECT_THROW(fresh.SetAttribute("gradient-color", "0.5,red;1,blue"), Quenmar::CException);
    EXPECT_THROW(fresh.SetAttribute("gradient-direction", "0,1"), Quenmar::CException);
    EXPECT_THROW(fresh.SetAttribute("gradient-size", "big"), std::invalid_argument);
    EXPECT_FALSE(fresh.mGradient.has_value()) << "a refused value writes nothing";
}

} // namespace

namespace
{

/// The colour of one pixel as ARGB hex.
std::string Pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).toDisplayString(true).toStdString();
}

TEST(GradientTest, PaintsAMirroredGradientReadFromXml)
{
    const SShared shared = MakeRegistry(true);
    const Element element("bg-gradient-color=\"0,red;1,#0000FF\" bg-gradient-direction=\"0.5,0,1,0\" "
                          "bg-mirror-gradient=\"1\"");
    const std::optional<Gradient> gradient = Gradient::ReadOptional(element.Get(), nullptr, shared, "bg-");
    ASSERT_TRUE(gradient.has_value());

    constexpr int kWidth = 200;
    constexpr int kHeight = 40;
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    {
        juce::Graphics g(image);
        const juce::Rectangle<float> area(0.0f, 0.0f, kWidth, kHeight);
        g.setGradientFill(Gradient::MakeColourGradient(*gradient, area, juce::Colours::green));
        g.fillRect(area);
    }
    const juce::File png = juce::File::getCurrentWorkingDirectory().getChildFile("mirrored-gradient.png");
    png.deleteFile();
    {
        juce::FileOutputStream stream(png);
        ASSERT_TRUE(stream.openedOk());
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
    // The axis starts in the middle and is doubled backwards over the whole
    // width: the first stop's red in the middle, the last stop's blue at both
    // ends.
    EXPECT_EQ("FFFF0000", Pixel(image, kWidth / 2, kHeight / 2));
    EXPECT_GT(image.getPixelAt(1, 5).getBlue(), 240);
    EXPECT_LT(image.getPixelAt(1, 5).getRed(), 15);
    EXPECT_GT(image.getPixelAt(kWidth - 2, 5).getBlue(), 240);
    EXPECT_LT(image.getPixelAt(kWidth - 2, 5).getRed(), 15);
    for (const int x : {kWidth / 4, kWidth * 3 / 4})
    {
        const juce::Colour quarter = image.getPixelAt(x, kHeight / 2);
        EXPECT_NEAR(quarter.getRed(), quarter.getBlue(), 12) << "halfway between blue and red at " << x;
    }
}

} // namespace
