// The "drawable" attribute table, the composite's XML reading and its
// outline and border geometry.

#include "DrawableTestSupport.h"

#include "graphics/ADrawable.h"
#include "graphics/AFont.h"

#include <set>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Rect = juce::Rectangle<float>;

std::set<std::string> NamesOf(const AttributeTable& table)
{
    std::set<std::string> names;
    for (const auto& row : table)
        names.insert(row.mName);
    return names;
}

TEST_F(DrawableTest, TheDrawableTableMergesThePartsUnderTheirPrefixesAndAddsItsOwnRows)
{
    const AttributeTable& table = ADrawable::GetTable();
    EXPECT_EQ(table.GetName(), "drawable");
    const std::set<std::string> names = NamesOf(table);
    const std::vector<std::string> gradientNames = {"gradient-size", "gradient-type", "mirror-gradient",
                                                    "gradient-color", "gradient-direction"};
    for (const std::string prefix : {"bg-", "fg-"})
    {
        EXPECT_TRUE(names.count(prefix + "color")) << prefix;
        EXPECT_TRUE(names.count(prefix + "gradient")) << prefix;
        for (const auto& name : gradientNames)
            EXPECT_TRUE(names.count(prefix + name)) << prefix << name;
    }
    for (const std::string name :
         {"border-thickness", "border-color", "border-gradient", "border-dash-length"})
        EXPECT_TRUE(names.count(name)) << name;
    for (const auto& name : gradientNames)
        EXPECT_TRUE(names.count("border-" + name)) << name;
    for (const auto& row : TextDrawable::GetTable())
        EXPECT_TRUE(names.count(row.mName)) << row.mName;
    EXPECT_EQ(TextDrawable::GetTable().GetSize(), 20u);
    // 43 merged rows and 21 own ones, of which text, text-color and text-justify replace merged rows.
    EXPECT_EQ(table.GetSize(), 7u + 7u + 20u + 9u + 21u - 3u);
}

TEST_F(DrawableTest, OwnRowsHaveTheirKindsAndDefaults)
{
    struct Case
    {
        std::string mName;
        AttributeValue mDefault;
    };
    const std::vector<Case> cases = {
        {"title", std::string()},
        {"border", false},
        {"border-style", std::int64_t(15)},
        {"rounded-corners", std::int64_t(0)},
        {"rounded-corners-size", 0.0},
        {"border-offset", 0.0},
        {"text", std::string()},
        {"ellipsize", false},
        {"text-x", 0.0},
        {"text-h", 0.0},
        {"text-color", juce::Colour(0xFF000000u)},
        {"text-justify", std::int64_t(36)},
        {"text-display", true},
        {"fitted-max-lines", std::int64_t(1000)},
        {"fitted-horizontal-squeeze", 0.0},
        {"fontsize", 14.0},
        {"font", juce::Font::getDefaultSansSerifFontName().toStdString()},
        {"underline", false},
        {"uppercase", false},
        {"bg-color", juce::Colour(0x00FFFFFFu)},
        {"border-thickness", 0.0},
    };
    for (const Case& c : cases)
    {
        const AttributeDesc& desc = AttributesHolder::FindAttribute(ADrawable::GetTable(), c.mName);
        EXPECT_EQ(desc.mType, c.mDefault.GetType()) << c.mName;
        EXPECT_EQ(desc.mDefaultValue.Render(), c.mDefault.Render()) << c.mName;
    }
    EXPECT_NE(AttributesHolder::FindAttribute(ADrawable::GetTable(), "title").mFlags &
                  AttributeDesc::kNotCopied,
              0);
}

TEST_F(DrawableTest, EveryRowWritesAndReadsItsProperty)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(2.0f);
    ADrawable drawable("knob");
    drawable.SetScaleSource(&scale);
    drawable.SetParentBounds(Rect(0, 0, 200, 100));

    struct Case
    {
        std::string mName;
        AttributeValue mValue;
    };
    const std::vector<Case> cases = {
        {"title", std::string("other")},
        {"border", true},
        {"border-style", std::int64_t(5)},
        {"rounded-corners", std::int64_t(8)},
        {"rounded-corners-size", 6.0},
        {"border-offset", 2.0},
        {"text", std::string("Hello")},
        {"ellipsize", true},
        {"text-x", 10.0},
        {"text-y", 4.0},
        {"text-w", 60.0},
        {"text-h", 20.0},
        {"text-color", juce::Colour(0xFF336699u)},
        {"text-justify", std::int64_t(9)},
        {"text-display", false},
        {"fitted-max-lines", std::int64_t(2)},
        {"fitted-horizontal-squeeze", 0.5},
        {"fontsize", 28.0},
        {"underline", true},
        {"uppercase", true},
        {"bg-color", juce::Colour(0xFF010203u)},
        {"bg-gradient", true},
        {"bg-gradient-size", 0.5},
        {"fg-color", juce::Colour(0x80FFFFFFu)},
        {"border-thickness", 3.0},
        {"border-dash-length", 4.0},
        {"border-color", juce::Colour(0xFF00FF00u)},
        {"text-rotate", 0.25},
        {"text-glow", true},
    };
    for (const Case& c : cases)
    {
        drawable.SetAttribute(c.mName, c.mValue);
        const AttributeValue read = drawable.GetAttribute(c.mName);
        if (read.GetIndex() == AttributeValue::kDouble)
            EXPECT_NEAR(read.AsDouble(), c.mValue.AsDouble(), 1e-5) << c.mName;
        else
            EXPECT_EQ(read.Render(), c.mValue.Render()) << c.mName;
    }
    // Through the typed accessors of the parts.
    EXPECT_EQ(drawable.GetBackground().GetColour(), juce::Colour(0xFF010203u));
    EXPECT_EQ(drawable.GetOverlay().GetColour(), juce::Colour(0x80FFFFFFu));
    EXPECT_FLOAT_EQ(drawable.GetBorderPart().GetScaledThickness(), 3.0f);
    EXPECT_FLOAT_EQ(drawable.GetTextPart().GetScaledFontSize(), 28.0f);
    EXPECT_EQ(drawable.GetTextPart().GetCaseMode(), TextDrawable::kCaseUpper);
    ExpectNear(drawable.GetTextPart().GetBounds(), Rect(10, 4, 60, 20), "text bounds");
    EXPECT_EQ(drawable.GetTitle(), "other");
    drawable.SetAttribute("text-w", -5.0);
    EXPECT_DOUBLE_EQ(drawable.GetAttribute("text-w").AsDouble(), 0.0) << "a negative width becomes 0";

    const std::string fontName = "DejaVuSans.ttf";
    drawable.SetAttribute("font", fontName);
    EXPECT_EQ(drawable.GetAttribute("font").AsString(), fontName);

    EXPECT_THROW(drawable.SetAttribute("border", std::string("yes")), std::invalid_argument);
    EXPECT_THROW(drawable.SetAttribute("fitted-max-lines", std::int64_t(1) << 40), std::out_of_range);
}

TEST_F(DrawableTest, CopyingAttributesCopiesTheLookButNotTheTitle)
{
    ADrawable source("source");
    source.SetAttribute("bg-color", juce::Colour(0xFF102030u));
    source.SetAttribute("rounded-corners", std::int64_t(3));
    source.SetText("copied");
    ADrawable target("target");
    target.CopyAttributes(source);
    EXPECT_EQ(target.GetBackground().GetColour(), juce::Colour(0xFF102030u));
    EXPECT_EQ(target.GetRoundedCorners(), 3);
    EXPECT_EQ(target.GetText(), "copied");
    EXPECT_EQ(target.GetTitle(), "target");
}

TEST_F(DrawableTest, SideAndCornerFlagTexts)
{
    struct Case
    {
        std::string mText;
        int mMaxLetters;
        int mFlags;
        std::string mError;
    };
    const std::vector<Case> cases = {
        {"1", 2, 15, ""},
        {"2", 3, 0, ""},
        {" 1xyz", 3, 15, ""},
        {"0x1", 3, 15, ""},
        {"a", 2, 15, ""},
        {"t", 2, 1, ""},
        {"BR", 2, 10, ""},
        {"tlr", 3, 13, ""},
        {"tlr", 2, 0, "Bad corner flag for drawable knob: \"tlr\"."},
        {"", 2, 0, "Bad corner flag for drawable knob: \"\"."},
        {"x", 3, 0, "Unknown Corner flag 'x' for drawable knob: \"x\"."},
        {"tX", 2, 0, "Unknown Corner flag 'X' for drawable knob: \"tX\"."},
    };
    for (const Case& c : cases)
    {
        int flags = -1;
        const std::string error =
            ErrorOf([&] { flags = ADrawable::GetSidesFromAttribute(c.mText, "knob", c.mMaxLetters); });
        if (c.mError.empty())
        {
            EXPECT_EQ(error, "no error") << c.mText;
            EXPECT_EQ(flags, c.mFlags) << c.mText;
        }
        else
        {
            EXPECT_EQ(MessageOnly(error), c.mError) << c.mText;
            EXPECT_NE(error.find("ADrawable::GetSidesFromAttribute"), std::string::npos);
        }
    }
    // The table's parser is the same rule with two letters.
    const auto& parser = AttributesHolder::FindAttribute(ADrawable::GetTable(), "rounded-corners").mParser;
    ASSERT_TRUE(parser);
    EXPECT_EQ(parser("tl", "knob").AsInt64(), 5);
    EXPECT_EQ(MessageOnly(ErrorOf([&] { parser("tlr", "knob"); })),
              "Bad corner flag for drawable knob: \"tlr\".");
}

class CompositeXmlTest : public DrawableTest
{
protected:
    /// A composite of 100 x 60 read from the element.
    ADrawable& Read(const std::string& attributes, const std::string& style = "",
                    const std::string& prefix = "")
    {
        mElement = std::make_unique<Element>(attributes, style);
        mDrawable = std::make_unique<ADrawable>("knob");
        mDrawable->SetParentBounds(Rect(0, 0, 100, 60));
        mDrawable->InitFromXML(mElement->Get(), mElement->Style(), mShared, prefix, true);
        return *mDrawable;
    }
    std::string ReadError(const std::string& attributes)
    {
        return MessageOnly(ErrorOf([&] { Read(attributes); }));
    }

    std::unique_ptr<Element> mElement;
    std::unique_ptr<ADrawable> mDrawable;
};

TEST_F(CompositeXmlTest, CornerAndSideAttributes)
{
    EXPECT_EQ(Read("rounded-corners-size=\"6\"").GetRoundedCorners(), 15)
        << "a size alone rounds every corner";
    EXPECT_EQ(Read("rounded-corners-size=\"6\" rounded-corners=\"t\"").GetRoundedCorners(), 1);
    EXPECT_EQ(Read("rounded-corners-size=\"0\"").GetRoundedCorners(), 0);
    EXPECT_EQ(ReadError("rounded-corners=\"tlr\""), "Bad corner flag for drawable knob: \"tlr\".");
    EXPECT_EQ(Read("border-style=\"tlr\"").GetBorderSides(), 13);
    EXPECT_EQ(Read("border-style=\"1\"").GetBorderSides(), 15);
    EXPECT_EQ(Read("border-style=\"2\"").GetBorderSides(), 0);
    EXPECT_EQ(Read("border-style=\"\"").GetBorderSides(), 15) << "empty: unchanged";
    EXPECT_EQ(ReadError("border-style=\"x\""), "Unknown Corner flag 'x' for drawable knob: \"x\".");
    EXPECT_EQ(Read("", "rounded-corners=\"b\"").GetRoundedCorners(), 2) << "from the style element";
}

TEST_F(CompositeXmlTest, ABorderThicknessAloneSwitchesTheBorderOn)
{
    struct Case
    {
        std::string mAttributes;
        bool mVisible;
    };
    const std::vector<Case> cases = {
        {"border-thickness=\"2\" border-color=\"#000000\"", true},
        {"border-thickness=\"2\" border-color=\"#000000\" border=\"false\"", false},
        {"border=\"true\" border-color=\"#000000\"", false},
        {"border-thickness=\"2\" border-color=\"00000000\"", false},
        {"border-thickness=\"2\" border-color=\"#000000\" border-style=\"2\"", false},
        {"border-thickness=\"2\" border-color=\"00000000\" border-gradient=\"true\" "
         "border-gradient-color=\"0,00000000;1,80000000\"",
         true},
        {"border-thickness=\"2\" border-color=\"00000000\" border-gradient=\"true\" "
         "border-gradient-color=\"0,00000000;1,00000000\"",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.mAttributes).IsBorderVisible(), c.mVisible) << c.mAttributes;
}

TEST_F(CompositeXmlTest, TheOutlineIsInsetByTheOffsetAndItsCornersGrowWithAVisibleBorder)
{
    const DrawableShape inset = Read("border-offset=\"3\"").BuildOutlinePath();
    EXPECT_EQ(inset.mKind, DrawableShape::kRectangle);
    EXPECT_EQ(inset.mRect, Rect(3, 3, 94, 54));

    const DrawableShape hidden =
        Read("rounded-corners-size=\"6\" border-thickness=\"2\" border-color=\"00000000\"")
            .BuildOutlinePath();
    juce::Path expected;
    expected.addRoundedRectangle(0.0f, 0.0f, 100.0f, 60.0f, 6.0f, 6.0f, true, true, true, true);
    EXPECT_EQ(hidden.mKind, DrawableShape::kPath);
    EXPECT_TRUE(hidden.mPath == expected) << "a hidden border leaves the radius alone";

    const DrawableShape shown =
        Read("rounded-corners-size=\"6\" border-thickness=\"2\" border-color=\"#000000\"").BuildOutlinePath();
    juce::Path grown;
    grown.addRoundedRectangle(0.0f, 0.0f, 100.0f, 60.0f, 8.0f, 8.0f, true, true, true, true);
    EXPECT_TRUE(shown.mPath == grown);

    ADrawable& bordered = Read("border-thickness=\"4\" border-color=\"#000000\"");
    EXPECT_EQ(bordered.GetInnerShape().mRect, Rect(4, 4, 92, 52));
}

TEST_F(CompositeXmlTest, BorderPathsFollowTheChosenSides)
{
    // All sides: a closed rectangle on the line inset by half the thickness.
    const DrawableShape closed = Read("border-thickness=\"2\" border-color=\"#000000\"").BuildBorderPath();
    juce::Path rectangle;
    rectangle.addRectangle(1.0f, 1.0f, 98.0f, 58.0f);
    EXPECT_TRUE(closed.mPath == rectangle);

    // Top, left and right: one open path from the bottom-left end up, across and down.
    const DrawableShape open =
        Read("border-thickness=\"2\" border-color=\"#000000\" border-style=\"tlr\"").BuildBorderPath();
    std::vector<juce::Point<float>> points;
    int subPaths = 0;
    for (juce::Path::Iterator it(open.mPath); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++subPaths;
        if (it.elementType == juce::Path::Iterator::startNewSubPath ||
            it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    }
    EXPECT_EQ(subPaths, 1);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), juce::Point<float>(1.0f, 60.0f))
        << "the bottom-left end, extended by half the thickness";
    EXPECT_EQ(points.back(), juce::Point<float>(99.0f, 60.0f));

    const DrawableShape rounded =
        Read(
            "border-thickness=\"2\" border-color=\"#000000\" border-style=\"tl\" rounded-corners-size=\"10\"")
            .BuildBorderPath();
    int curves = 0;
    for (juce::Path::Iterator it(rounded.mPath); it.next();)
        curves += it.elementType == juce::Path::Iterator::cubicTo ? 1 : 0;
    EXPECT_EQ(curves, 1) << "only the corner between two drawn sides is curved";
}

TEST_F(CompositeXmlTest, PartsAreReadWhenTheirAttributesArePresent)
{
    ADrawable& drawable = Read("bg-color=\"ACCENT\" fg-color=\"HALF\" border-color=\"#00FF00\" text=\"Hi\" "
                               "text-x=\"10\" text-color=\"#FFFFFF\"");
    EXPECT_EQ(drawable.GetBackground().GetColour(), juce::Colour(0xFF112233u));
    EXPECT_EQ(drawable.GetOverlay().GetColour(), juce::Colour(0x80FF0000u));
    EXPECT_EQ(drawable.GetBorderPart().GetColour(), juce::Colour(0xFF00FF00u));
    EXPECT_EQ(drawable.GetText(), "Hi");
    EXPECT_EQ(drawable.GetTextPart().GetBounds(), Rect(10, 0, 90, 60));

    EXPECT_NE(ReadError("bg-color=\"nocolour\"").find("nocolour"), std::string::npos);

    // Text bounds are measured in the look, also when the look has bounds of its own.
    ADrawable& placed = Read("x=\"20\" y=\"10\" w=\"50\" h=\"40\" text=\"Hi\" text-x=\"10\" text-w=\"30\"");
    ExpectNear(placed.GetBounds(), Rect(20, 10, 50, 40), "look");
    ExpectNear(placed.GetTextPart().GetBounds(), Rect(10, 0, 30, 40), "text in the look");
}

TEST_F(CompositeXmlTest, ShortTextAndGradientNamesAreReadOnlyWithoutPrefix)
{
    const std::string attributes = "fontsize=\"20\" uppercase=\"1\" underline=\"1\" text-spacing=\"0.5\" "
                                   "ellipsize=\"true\" gradient-color=\"#FF0000\" font=\"DejaVuSans.ttf\"";
    ADrawable& plain = Read(attributes);
    EXPECT_FLOAT_EQ(plain.GetTextPart().GetScaledFontSize(), 20.0f);
    EXPECT_EQ(plain.GetTextPart().GetCaseMode(), TextDrawable::kCaseUpper);
    EXPECT_TRUE(plain.GetTextPart().GetUnderline());
    EXPECT_FLOAT_EQ(plain.GetTextPart().GetCharSpacing(), 0.5f);
    EXPECT_TRUE(plain.GetTextPart().GetEllipsize());
    ASSERT_TRUE(plain.GetBackground().GetOwnGradient().has_value());
    EXPECT_EQ(plain.GetBackground().GetGradient().mStops.size(), 1u);
    EXPECT_EQ(AFont::GetInstance().GetFontName(plain.GetTextPart().GetFont()), "DejaVuSans.ttf");

    ADrawable& prefixed = Read(attributes, "", "hover-");
    EXPECT_FLOAT_EQ(prefixed.GetTextPart().GetScaledFontSize(), 14.0f);
    EXPECT_EQ(prefixed.GetTextPart().GetCaseMode(), TextDrawable::kCaseNone);
    EXPECT_FALSE(prefixed.GetBackground().GetOwnGradient().has_value());

    EXPECT_EQ(Read("fitted-max-lines=\"2\"").GetTextPart().GetFittedMaxLines(), 1000)
        << "read only for fitted text";
    EXPECT_EQ(Read("text-fitted=\"true\" fitted-max-lines=\"2\"").GetTextPart().GetFittedMaxLines(), 2);
}

TEST_F(DrawableTest, PartsInheritFromTheSamePartsOfTheParentComposite)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(2.0f);
    CountingRepaintHandler handler;
    ADrawable parent("parent");
    ADrawable child("child");
    parent.SetScaleSource(&scale);
    parent.SetRepaintHandler(&handler);
    child.SetParentDrawable(&parent);

    parent.SetBackgroundColour(juce::Colours::red);
    parent.GetBorderPart().SetThickness(4.0f);
    parent.SetRoundedCornersSize(8.0f);
    EXPECT_EQ(child.GetBackground().GetColour(), juce::Colours::red);
    EXPECT_FLOAT_EQ(child.GetBorderPart().GetScaledThickness(), 4.0f);
    EXPECT_FLOAT_EQ(child.GetRoundedCornersSize(), 8.0f);
    EXPECT_EQ(child.GetOverlay().GetColour(), juce::Colour()) << "the overlay inherits from the overlay";

    handler.mRequests.clear();
    child.SetBorderColour(juce::Colours::blue);
    ASSERT_EQ(handler.mRequests.size(), 1u);
    EXPECT_EQ(handler.mRequests[0], &child.GetBorderPart()) << "the request names the part";
    scale.SetGuiScale(1.0f);
    EXPECT_FLOAT_EQ(child.GetRoundedCornersSize(), 4.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
