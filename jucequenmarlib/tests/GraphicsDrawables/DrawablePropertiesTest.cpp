// Inherited optional properties, GUI scaling, bounds, repaint requests and
// the fill, stroke and line drawables.

#include "DrawableTestSupport.h"

#include "graphics/ColourFromHexString.h"
#include "graphics/DrawableLine.h"
#include "graphics/FilledDrawable.h"
#include "graphics/ImageTransparency.h"
#include "graphics/StrokeDrawable.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Rect = juce::Rectangle<float>;

juce::Image Paint(IDrawable& drawable, int width, int height)
{
    juce::Image picture(juce::Image::ARGB, width, height, true);
    juce::Graphics g(picture);
    drawable.Draw(g);
    return picture;
}

TEST_F(DrawableTest, APropertyComesFromItselfElseTheNearestAncestorElseTheDefault)
{
    StrokeDrawable top;
    StrokeDrawable middle;
    StrokeDrawable leaf;
    middle.SetParentDrawable(&top);
    leaf.SetParentDrawable(&middle);

    EXPECT_EQ(leaf.GetColour(), juce::Colour(0x00000000u)) << "unset everywhere: transparent black";
    EXPECT_FLOAT_EQ(leaf.GetScaledThickness(), 0.0f);
    EXPECT_FALSE(leaf.GetUseGradient());
    EXPECT_EQ(&leaf.GetGradient(), &Gradient::GetDefault());

    top.SetColour(juce::Colours::red);
    top.SetThickness(4.0f);
    EXPECT_EQ(leaf.GetColour(), juce::Colours::red);
    EXPECT_FLOAT_EQ(leaf.GetScaledThickness(), 4.0f);

    middle.SetColour(juce::Colours::blue);
    EXPECT_EQ(leaf.GetColour(), juce::Colours::blue) << "the nearest ancestor wins";
    leaf.SetColour(juce::Colours::green);
    EXPECT_EQ(leaf.GetColour(), juce::Colours::green);
    EXPECT_EQ(top.GetColour(), juce::Colours::red) << "a child never writes into its ancestors";

    // The gradient written through the table starts from the inherited one.
    Gradient inherited;
    inherited.mSize = 0.5f;
    inherited.mMirror = true;
    top.GetGradientForWrite() = inherited;
    leaf.SetAttribute("gradient-type", std::int64_t(Gradient::kRadial));
    EXPECT_FLOAT_EQ(leaf.GetGradient().mSize, 0.5f);
    EXPECT_TRUE(leaf.GetGradient().mMirror);
    EXPECT_EQ(leaf.GetGradient().mType, Gradient::kRadial);
    EXPECT_EQ(top.GetGradient().mType, Gradient::kLinear);
}

TEST_F(DrawableTest, LengthsAreStoredInDesignUnitsAndReadAtTheCurrentScale)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(1.5f);
    StrokeDrawable parent;
    StrokeDrawable child;
    child.SetParentDrawable(&parent);
    parent.SetScaleSource(&scale);

    child.SetThickness(3.0f);
    EXPECT_FLOAT_EQ(child.GetScaledThickness(), 3.0f);
    scale.SetGuiScale(2.0f);
    EXPECT_FLOAT_EQ(child.GetScaledThickness(), 4.0f) << "3 px at 1.5 is 2 design units";

    child.SetAttribute("dash-length", 5.0);
    EXPECT_DOUBLE_EQ(child.GetAttribute("dash-length").AsDouble(), 5.0);
    scale.SetGuiScale(1.0f);
    EXPECT_DOUBLE_EQ(child.GetAttribute("dash-length").AsDouble(), 2.5);

    // Values read from XML are stored as written.
    const Element element("thickness=\"3\"");
    StrokeDrawable fromXml;
    fromXml.SetScaleSource(&scale);
    scale.SetGuiScale(2.0f);
    fromXml.InitFromXML(element.Get(), element.Style(), mShared, "", false);
    EXPECT_FLOAT_EQ(fromXml.GetScaledThickness(), 6.0f);
}

TEST_F(DrawableTest, ASetterAsksForOneRepaintPerChangeThroughTheHandlerUpTheChain)
{
    CountingRepaintHandler handler;
    FilledDrawable parent;
    FilledDrawable child;
    child.SetParentDrawable(&parent);
    child.SetColour(juce::Colours::red);
    EXPECT_TRUE(handler.mRequests.empty());

    parent.SetRepaintHandler(&handler);
    child.SetColour(juce::Colours::blue);
    child.SetColour(juce::Colours::blue);
    child.SetAttribute("color", juce::Colours::blue);
    ASSERT_EQ(handler.mRequests.size(), 1u) << "an equal value changes nothing";
    EXPECT_EQ(handler.mRequests[0], &child);
    child.SetAttribute("gradient", true);
    EXPECT_EQ(handler.mRequests.size(), 2u);
}

TEST_F(DrawableTest, BoundsAreRelativeToTheReferenceAreaOnceItsSizeIsKnown)
{
    FilledDrawable drawable;
    drawable.SetParentBounds(Rect(0, 0, 200, 100));
    EXPECT_EQ(drawable.SetBounds(Rect(10, 20, 100, 50)), Rect(0, 0, 200, 100));
    drawable.SetParentBounds(Rect(0, 0, 400, 200));
    EXPECT_EQ(drawable.GetBounds(), Rect(20, 40, 200, 100));

    FilledDrawable early;
    early.SetBounds(Rect(5, 6, 0, 30));
    EXPECT_EQ(early.GetBounds(), Rect(5, 6, 0, 30)) << "absolute before any reference area";
    early.SetParentBounds(Rect(0, 0, 80, 60));
    EXPECT_EQ(early.GetBounds(), Rect(5, 6, 80, 30)) << "a width of 0 takes the area's";
    early.SetParentBounds(Rect(0, 0, 160, 120));
    EXPECT_EQ(early.GetBounds(), Rect(10, 12, 160, 60)) << "now relative";

    FilledDrawable parent;
    FilledDrawable child;
    child.SetParentDrawable(&parent);
    parent.SetParentBounds(Rect(7, 9, 50, 40));
    EXPECT_EQ(child.GetBounds(), Rect(0, 0, 50, 40)) << "inherited area, whole, in local coordinates";
}

TEST_F(DrawableTest, BoundsFromXmlFillMissingSidesToTheAreaEdge)
{
    struct Case
    {
        std::string mAttributes;
        Rect mExpected;
    };
    const std::vector<Case> cases = {
        {"", Rect(0, 0, 100, 50)},
        {"x=\"10\"", Rect(10, 0, 90, 50)},
        {"y=\"5\" h=\"20\"", Rect(0, 5, 100, 20)},
        {"x=\"W*40\" y=\"1\" w=\"30\" h=\"2\"", Rect(10, 1, 30, 2)},
    };
    for (const Case& c : cases)
    {
        const Element element(c.mAttributes);
        FilledDrawable drawable;
        drawable.SetParentBounds(Rect(0, 0, 100, 50));
        drawable.InitFromXML(element.Get(), element.Style(), mShared, "", true);
        ExpectNear(drawable.GetBounds(), c.mExpected, c.mAttributes);
    }
    const Element tooBig("x=\"1000000000000000000000*1000000000000000000\"");
    FilledDrawable drawable;
    const std::string error =
        ErrorOf([&] { drawable.InitFromXML(tooBig.Get(), tooBig.Style(), mShared, "", true); });
    EXPECT_NE(error.find("attribute x too big"), std::string::npos) << error;
}

TEST_F(DrawableTest, AnAttributeMissingFromTheXmlIsUnsetAgainSoThePartInherits)
{
    const Element withColour("bg-color=\"#FF0000\" bg-gradient=\"true\"", "bg-gradient-color=\"${THEME}\"");
    FilledDrawable parent;
    FilledDrawable child;
    child.SetParentDrawable(&parent);
    parent.SetColour(juce::Colours::blue);
    child.InitFromXML(withColour.Get(), withColour.Style(), mShared, "bg-", false);
    EXPECT_EQ(child.GetColour(), juce::Colour(0xFFFF0000u));
    EXPECT_TRUE(child.GetUseGradient());
    ASSERT_EQ(child.GetGradient().mStops.size(), 1u) << "the style element's gradient";
    EXPECT_EQ(child.GetGradient().mStops[0].mColour, juce::Colour(0xFF112233u));

    const Element without("bg-other=\"1\"");
    child.InitFromXML(without.Get(), without.Style(), mShared, "bg-", false);
    EXPECT_EQ(child.GetColour(), juce::Colours::blue);
    EXPECT_FALSE(child.GetUseGradient());
}

TEST_F(DrawableTest, FillsAndStrokesPaintOnlyWhatIsVisible)
{
    FilledDrawable nothing;
    nothing.SetParentBounds(Rect(0, 0, 20, 20));
    EXPECT_TRUE(IsImageFullyTransparent(Paint(nothing, 20, 20))) << "transparent by default";

    StrokeDrawable noThickness;
    noThickness.SetParentBounds(Rect(0, 0, 20, 20));
    noThickness.SetColour(juce::Colours::black);
    EXPECT_TRUE(IsImageFullyTransparent(Paint(noThickness, 20, 20)));

    FilledDrawable fill;
    fill.SetParentBounds(Rect(0, 0, 20, 20));
    fill.SetBounds(Rect(5, 5, 10, 10));
    fill.SetColour(juce::Colours::red);
    const juce::Image filled = Paint(fill, 20, 20);
    EXPECT_EQ(filled.getPixelAt(10, 10), juce::Colours::red);
    EXPECT_EQ(filled.getPixelAt(2, 2).getAlpha(), 0);

    fill.SetShape(DrawableShape::Ellipse(Rect(0, 0, 20, 20)));
    const juce::Image ellipse = Paint(fill, 20, 20);
    EXPECT_EQ(ellipse.getPixelAt(10, 10), juce::Colours::red);
    EXPECT_EQ(ellipse.getPixelAt(0, 0).getAlpha(), 0) << "the corner lies outside the ellipse";

    StrokeDrawable hairline;
    hairline.SetParentBounds(Rect(0, 0, 20, 20));
    hairline.SetColour(juce::Colours::black);
    hairline.SetThickness(0.05f);
    EXPECT_FLOAT_EQ(hairline.GetPaintedThickness(), StrokeDrawable::kMinimumThickness);
    EXPECT_FALSE(IsImageFullyTransparent(Paint(hairline, 20, 20)));
}

TEST_F(DrawableTest, ADashedStrokeLeavesGaps)
{
    StrokeDrawable stroke;
    stroke.SetParentBounds(Rect(0, 0, 40, 10));
    stroke.SetColour(juce::Colours::black);
    stroke.SetThickness(2.0f);
    stroke.SetDashLength(4.0f);
    const juce::Image dashed = Paint(stroke, 40, 10);
    int inked = 0;
    for (int x = 0; x < 40; ++x)
        inked += dashed.getPixelAt(x, 0).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT(inked, 10);
    EXPECT_LT(inked, 30) << "about half of the top edge is a gap";
}

TEST_F(DrawableTest, ALineIsKeptAsFractionsOfTheAreaAndReadsItsAttributesWithLinePrefix)
{
    const Element element("line-thickness=\"2\" line-color=\"#000000\" x2=\"30\"");
    DrawableLine line;
    line.SetParentBounds(Rect(0, 0, 60, 20));
    line.InitFromXML(element.Get(), element.Style(), mShared, "ignored-", true);
    EXPECT_FLOAT_EQ(line.GetScaledThickness(), 2.0f);
    const DrawableLine::Line expected = {0.0f, 0.0f, 0.5f, 0.0f};
    EXPECT_EQ(line.GetLine(), expected) << "only x2 given: from (0, 0) to (x2, 0)";
    line.SetParentBounds(Rect(0, 0, 120, 20));
    EXPECT_FLOAT_EQ(line.GetLineBeginX(), 0.0f);
    const juce::Image picture = Paint(line, 120, 20);
    EXPECT_GT(picture.getPixelAt(30, 0).getAlpha(), 100) << "half of the new width";
    EXPECT_EQ(picture.getPixelAt(90, 0).getAlpha(), 0);

    DrawableLine noArea;
    noArea.SetLine(1, 2, 3, 4);
    EXPECT_EQ(noArea.GetLine(), (DrawableLine::Line{0, 0, 0, 0}));
}

TEST(ColourFromHexStringTest, HexadecimalArgbElseTransparentWhite)
{
    struct Case
    {
        std::string mText;
        std::uint32_t mArgb;
    };
    const std::vector<Case> cases = {
        {"FF102030", 0xFF102030u},  {"0x80FFFFFF", 0x80FFFFFFu}, {"  ff0000", 0x00FF0000u},
        {"12zz", 0x00000012u},      {"", 0x00FFFFFFu},           {"red", 0x00FFFFFFu},
        {"1FFFFFFFF", 0x00FFFFFFu}, {"-1", 0x00FFFFFFu},         {"0", 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourFromHexString(c.mText).getARGB(), c.mArgb) << c.mText;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
