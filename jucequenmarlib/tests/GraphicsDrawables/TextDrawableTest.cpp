// The text drawable: its XML and table rules, case transforms, scaling and
// the three layouts.

#include "DrawableTestSupport.h"

#include "graphics/AFont.h"
#include "graphics/ImageTransparency.h"
#include "graphics/TextDrawable.h"

#include <set>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Rect = juce::Rectangle<float>;

class TextDrawableTest : public DrawableTest
{
protected:
    /// A text part over a 200 x 40 area read from the element.
    TextDrawable& Read(const std::string& attributes, const std::string& style = "")
    {
        mElement = std::make_unique<Element>(attributes, style);
        mText.InitFromXML(mElement->Get(), mElement->Style(), mShared, "", true);
        return mText;
    }
    std::string ReadError(const std::string& attributes)
    {
        return MessageOnly(ErrorOf([&] { Read(attributes); }));
    }
    /// A DejaVu text part of the given bounds.
    TextDrawable MakeText(const std::string& text, Rect bounds, float size)
    {
        TextDrawable part;
        part.SetParentBounds(bounds.withPosition(0, 0));
        part.SetFont(AFont::GetInstance().GetFont("DejaVuSans.ttf"));
        part.SetFontSize(size);
        part.SetColour(juce::Colours::black);
        part.SetText(text);
        return part;
    }

    std::unique_ptr<Element> mElement;
    TextDrawable mText;
};

std::vector<int> LineTops(juce::GlyphArrangement& glyphs)
{
    std::set<int> tops;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        tops.insert(static_cast<int>(glyphs.getGlyph(i).getTop()));
    return {tops.begin(), tops.end()};
}

std::string TextOf(juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text += juce::String::charToString(glyphs.getGlyph(i).getCharacter());
    return text.toStdString();
}

TEST(TextJustificationTest, NumbersAndFlagLetters)
{
    struct Case
    {
        std::string mText;
        int mFlags;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"0x24", 36, ""},
        {"36", 36, ""},
        {"0", 0, ""},
        {"c", 36, ""},
        {"cc", 36, ""},
        {"tl", 9, ""},
        {"tr", 10, ""},
        {"TR", 10, ""},
        {"b", 20, ""},
        {"rc", 34, ""},
        {"j", 96, ""},
        {"lr", 0, "2 horizontal flags in justification type for drawable knob: \"lr\"."},
        {"tb", 0, "2 vertical flags in justification type for drawable knob: \"tb\"."},
        {"top", 0, "Bad justification type for drawable knob: \"top\"."},
        {"", 0, "Bad justification type for drawable knob: \"\"."},
        {"x", 0, "Unknown justification flag 'x' for drawable knob: \"x\"."},
        {"tX", 0, "Unknown justification flag 'X' for drawable knob: \"tX\"."},
    };
    for (const Case& c : cases)
    {
        int flags = -1;
        const std::string error =
            ErrorOf([&] { flags = TextDrawable::GetJustificationFromAttribute(c.mText, "knob"); });
        if (c.mError.empty())
        {
            EXPECT_EQ(flags, c.mFlags) << c.mText;
            continue;
        }
        EXPECT_EQ(MessageOnly(error), c.mError) << c.mText;
        EXPECT_NE(error.find("TextDrawable::GetJustificationFromAttribute"), std::string::npos) << c.mText;
    }
}

TEST(TextCaseTest, PerByteTransforms)
{
    EXPECT_EQ(TextDrawable::ApplyCase("hello  wORLD", TextDrawable::kCaseTitle), "Hello  World");
    EXPECT_EQ(TextDrawable::ApplyCase(" a\tb", TextDrawable::kCaseTitle), " A\tB");
    EXPECT_EQ(TextDrawable::ApplyCase("Mix 1é", TextDrawable::kCaseUpper), "MIX 1é")
        << "bytes above ASCII stay";
    EXPECT_EQ(TextDrawable::ApplyCase("Mix", TextDrawable::kCaseLower), "mix");
    EXPECT_EQ(TextDrawable::ApplyCase("Mix", TextDrawable::kCaseNone), "Mix");
}

TEST_F(TextDrawableTest, XmlErrors)
{
    struct Case
    {
        std::string mAttributes;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"text-rotate-style=\"Left\"", "[TextDrawable] Invalid rotation type attribute: Left"},
        {"text-multiline=\"true\" text-fitted=\"1\"",
         "[TextDrawable] Attributes text-multiline and text-fitted are exclusive."},
        {"text-lowercase=\"true\" text-titlecase=\"true\"",
         "[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are exclusive."},
        {"text-justify=\"lr\"", "2 horizontal flags in justification type for drawable : \"lr\"."},
        {"text-multiline=\"maybe\"", ""},
    };
    for (const Case& c : cases)
    {
        const std::string error = ReadError(c.mAttributes);
        if (c.mError.empty())
            EXPECT_NE(error, "no error") << c.mAttributes;
        else
            EXPECT_EQ(error, c.mError) << c.mAttributes;
    }
    EXPECT_NE(ErrorOf([&] { Read("text-rotate-style=\"x\""); }).find("TextDrawable::InitFromXML"),
              std::string::npos);
    EXPECT_NE(ReadError("text-font=\"Missing.ttf\"").find("Font Missing.ttf not existing on folder fonts/"),
              std::string::npos);
}

TEST_F(TextDrawableTest, XmlReplacesOrKeepsProperties)
{
    TextDrawable& text =
        Read("text=\"${THEME}\" text-rotate=\"90\" text-rotate-style=\"left\" text-uppercase=\"true\" "
             "text-lowercase=\"false\" text-multiline=\"true\" text-justify=\"tl\"");
    EXPECT_EQ(text.GetText(), "ACCENT") << "constants are put in";
    EXPECT_FLOAT_EQ(text.GetRotation(), 1.5707965f);
    EXPECT_DOUBLE_EQ(text.GetAttribute("text-rotate").AsDouble(), static_cast<double>(1.5707965f));
    EXPECT_EQ(text.GetRotationStyle(), TextDrawable::kAroundTopLeft);
    EXPECT_EQ(text.GetCaseMode(), TextDrawable::kCaseUpper);
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::kMultiLine);
    EXPECT_EQ(text.GetJustification(), 9);

    // Keeps: case, layout, justification and rotation style; replaces: text and rotation.
    Read("text-x=\"5\"");
    EXPECT_EQ(text.GetCaseMode(), TextDrawable::kCaseUpper);
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::kMultiLine);
    EXPECT_EQ(text.GetJustification(), 9);
    EXPECT_EQ(text.GetRotationStyle(), TextDrawable::kAroundTopLeft);
    EXPECT_EQ(text.GetText(), "");
    EXPECT_FLOAT_EQ(text.GetRotation(), 0.0f);

    Read("text-multiline=\"false\" text-fitted=\"false\"");
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::kSingleLine);
}

TEST_F(TextDrawableTest, ModeRowsSetTheirModeOrZero)
{
    TextDrawable text;
    text.SetAttribute("text-uppercase", true);
    EXPECT_TRUE(text.GetAttribute("text-uppercase").AsBool());
    text.SetAttribute("text-lowercase", false);
    EXPECT_EQ(text.GetCaseMode(), TextDrawable::kCaseNone) << "false clears whatever mode was set";
    text.SetAttribute("text-fitted", true);
    EXPECT_EQ(text.GetLayoutMode(), TextDrawable::kFitted);
    EXPECT_FALSE(text.GetAttribute("text-multiline").AsBool());
    text.SetAttribute("text-justify", std::int64_t(20));
    EXPECT_EQ(text.GetJustification(), 20);
}

TEST_F(TextDrawableTest, FontSizeIsScaledAndInherited)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(2.0f);
    TextDrawable parent;
    TextDrawable child;
    child.SetParentDrawable(&parent);
    parent.SetScaleSource(&scale);
    EXPECT_FLOAT_EQ(child.GetScaledFontSize(), 28.0f) << "14 times the scale when unset";
    child.SetAttribute("text-fontsize", 28.0);
    EXPECT_DOUBLE_EQ(child.GetAttribute("text-fontsize").AsDouble(), 28.0);
    scale.SetGuiScale(1.0f);
    EXPECT_FLOAT_EQ(child.GetScaledFontSize(), 14.0f) << "28 at scale 2 stored 14";
    EXPECT_FLOAT_EQ(child.GetScaledFont().getHeight(), 14.0f);

    child.SetText("x");
    EXPECT_TRUE(child.IsInvisible()) << "no colour anywhere: transparent black";
    parent.SetColour(juce::Colours::white);
    EXPECT_FALSE(child.IsInvisible());
}

TEST_F(TextDrawableTest, SingleLineAutoReduceHalvesAFontTwiceTooWide)
{
    TextDrawable probe = MakeText("Wide text", Rect(0, 0, 1000, 40), 20.0f);
    const float width = probe.MeasureText("Wide text", false).getWidth();
    ASSERT_GT(width, 0.0f);

    TextDrawable reduced = MakeText("Wide text", Rect(0, 0, std::floor(width / 2.0f), 40), 20.0f);
    reduced.SetAutoReduceFontSize(true);
    juce::GlyphArrangement glyphs;
    reduced.ArrangeGlyphs(glyphs, "Wide text", false);
    EXPECT_EQ(TextOf(glyphs), "Wide text") << "nothing is cut";
    EXPECT_NEAR(glyphs.getBoundingBox(0, -1, true).getWidth(), width / 2.0f, 1.5f);

    TextDrawable fits = MakeText("Wide text", Rect(0, 0, 1000, 40), 20.0f);
    fits.SetAutoReduceFontSize(true);
    EXPECT_NEAR(fits.MeasureText("Wide text", false).getWidth(), width, 0.01f);
    EXPECT_EQ(fits.MeasureText("", false), Rect());

    TextDrawable cut = MakeText("Wide text", Rect(0, 0, std::floor(width / 2.0f), 40), 20.0f);
    cut.SetEllipsize(true);
    juce::GlyphArrangement curtailed;
    cut.ArrangeGlyphs(curtailed, "Wide text", true);
    EXPECT_NE(TextOf(curtailed).find("..."), std::string::npos) << TextOf(curtailed);
}

TEST_F(TextDrawableTest, MultiLineTextIsCutAfterTheLastWordThatLeavesRoomForDots)
{
    TextDrawable text = MakeText("alpha beta gamma delta epsilon", Rect(0, 0, 150, 30), 20.0f);
    text.SetLayoutMode(TextDrawable::kMultiLine);
    juce::GlyphArrangement all;
    text.ArrangeGlyphs(all, text.GetText(), false);
    ASSERT_GE(LineTops(all).size(), 2u) << "the text wraps";

    text.SetEllipsize(true);
    juce::GlyphArrangement cut;
    text.ArrangeGlyphs(cut, text.GetText(), true);
    EXPECT_EQ(LineTops(cut).size(), 1u);
    const std::string shown = TextOf(cut);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
    EXPECT_LE(cut.getBoundingBox(0, -1, true).getRight(), 150.5f) << shown;

    // Vertical placement: bottom justification puts the block at the bottom.
    text.SetEllipsize(false);
    text.SetText("one");
    text.SetJustification(juce::Justification::bottomLeft);
    juce::GlyphArrangement bottom;
    text.ArrangeGlyphs(bottom, "one", false);
    EXPECT_NEAR(bottom.getBoundingBox(0, -1, true).getBottom(), 30.0f, 0.5f);
}

TEST_F(TextDrawableTest, FittedTextShrinksUntilItHasTheAllowedLines)
{
    TextDrawable text = MakeText("first\nsecond", Rect(0, 0, 300, 60), 20.0f);
    text.SetLayoutMode(TextDrawable::kFitted);
    juce::GlyphArrangement twoLines;
    text.ArrangeGlyphs(twoLines, text.GetText(), false);
    EXPECT_EQ(LineTops(twoLines).size(), 2u);

    text.SetFittedMaxLines(1);
    juce::GlyphArrangement shrunk;
    text.ArrangeGlyphs(shrunk, text.GetText(), false);
    // A line break always makes two lines, so the font shrinks to the floor of 8.
    EXPECT_LE(shrunk.getGlyph(0).getBounds().getHeight(), 8.05f);
}

TEST_F(TextDrawableTest, GlowRotationAndMirroringPaint)
{
    auto paint = [](TextDrawable& text)
    {
        juce::Image picture(juce::Image::ARGB, 120, 40, true);
        juce::Graphics g(picture);
        text.Draw(g);
        return picture;
    };
    TextDrawable plain = MakeText("Ab", Rect(0, 0, 120, 40), 24.0f);
    plain.SetJustification(juce::Justification::centredLeft);
    const juce::Image normal = paint(plain);
    EXPECT_FALSE(IsImageFullyTransparent(normal));

    plain.SetFlipHorizontally(true);
    const juce::Image mirrored = paint(plain);
    int leftInk = 0;
    int rightInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            leftInk += mirrored.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
            rightInk += mirrored.getPixelAt(x + 60, y).getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_GT(rightInk, 0);
    EXPECT_EQ(leftInk, 0) << "left-justified text mirrored lies on the right";

    plain.SetFlipHorizontally(false);
    plain.SetGlow(true);
    const juce::Image glowing = paint(plain);
    EXPECT_EQ(normal.getPixelAt(115, 20).getAlpha(), 0);
    int glowPixels = 0;
    int normalPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
        {
            glowPixels += glowing.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
            normalPixels += normal.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_GT(glowPixels, normalPixels) << "the glow spreads around the glyphs";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
