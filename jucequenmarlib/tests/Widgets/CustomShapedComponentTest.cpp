// The custom-shaped component: the shapes its points make at any size, the
// quarter-circle corners of axis-parallel edges, the lines of open shapes
// and the descriptions it refuses.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeCore/SShared.h"
#include "widgets/CustomShapedComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::HasSubstr;

const char* const kRectangle =
    R"(<point x="0" y="0"/><point x="100" y="0"/><point x="100" y="50"/><point x="0" y="50"/>)";

class CustomShapedComponentTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    rapidxml::xml_node<>& Parse(const std::string& text)
    {
        mBuffers.emplace_back(text.begin(), text.end());
        mBuffers.back().push_back('\0');
        mDocuments.emplace_back(std::make_unique<rapidxml::xml_document<>>());
        mDocuments.back()->parse<0>(mBuffers.back().data());
        return *mDocuments.back()->first_node();
    }
    std::unique_ptr<CustomShapedComponent> Make(const std::string& attributes, const std::string& points,
                                                int width = 100, int height = 50)
    {
        const std::string geometry = R"( x="0" y="0" w=")" + std::to_string(std::max(width, 1)) + R"(" h=")" +
                                     std::to_string(std::max(height, 1)) + R"(" )";
        rapidxml::xml_node<>& node = Parse("<custom-shaped-component" + geometry + attributes + ">" + points +
                                           "</custom-shaped-component>");
        auto shape = CustomShapedComponent::Create(node, "shape", mRegistry);
        // The looks every widget reads (corners, border), as the builder reads them.
        DeclarativeUI::SmartComponent::GetSmartComponentAttribute(&node, *shape, mRegistry);
        shape->setBounds(0, 0, width, height);
        shape->UpdateAfterChildrenLoading();
        return shape;
    }
    std::string ErrorOf(const std::string& attributes, const std::string& points)
    {
        try
        {
            Make(attributes, points);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static int CountColour(const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt(x, y) == colour;
        return count;
    }

    std::vector<std::vector<char>> mBuffers;
    std::vector<std::unique_ptr<rapidxml::xml_document<>>> mDocuments;
    DeclarativeUI::SShared mRegistry;
};

TEST_F(CustomShapedComponentTest, AClosedShapeFillsWhatItsPointsEncloseAtAnySize)
{
    auto rectangle = Make("", kRectangle);
    rectangle->SetBackgroundColour(juce::Colours::red);
    rectangle->setSize(200, 100);
    EXPECT_EQ(rectangle->GetScaledPath().getBounds(), juce::Rectangle<float>(0, 0, 200, 100));
    const juce::Image filled = rectangle->createComponentSnapshot(rectangle->getLocalBounds());
    // Every pixel but the antialiased edge of the clip.
    EXPECT_GE(CountColour(filled, juce::Colours::red), 200 * 100 - 200);
    EXPECT_GT(filled.getPixelAt(199, 99).getAlpha(), 240);

    // A triangle fills about half its box, and the right half of the top row stays empty.
    auto triangle = Make("", R"(<point x="0" y="0"/><point x="100" y="50"/><point x="0" y="50"/>)");
    triangle->SetBackgroundColour(juce::Colours::blue);
    triangle->GetOverlay().SetColour(juce::Colours::transparentBlack);
    const juce::Image half = triangle->createComponentSnapshot(triangle->getLocalBounds());
    SavePng(half, "custom-shaped-triangle.png");
    EXPECT_NEAR(CountColour(half, juce::Colours::blue), 100 * 50 / 2, 150);
    EXPECT_NE(half.getPixelAt(5, 45), juce::Colours::transparentBlack);
    EXPECT_EQ(half.getPixelAt(95, 5).getAlpha(), 0);

    // Built without a size, the shape never draws, even once it has one.
    auto sizeless = Make("", kRectangle, 0, 0);
    sizeless->setSize(100, 50);
    EXPECT_TRUE(sizeless->GetScaledPath().isEmpty());
}

TEST_F(CustomShapedComponentTest, AxisParallelCornersBecomeQuarterCircles)
{
    // Point (100,0) of the rectangle: the previous point is left of it, the next one below.
    const auto corner = CustomShapedComponent::CornerAt({0, 0}, {100, 0}, {100, 50}, 10.0f);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->mStart, juce::Point<float>(90, 0));
    EXPECT_EQ(corner->mControl1, juce::Point<float>(95.5f, 0));
    EXPECT_EQ(corner->mControl2, juce::Point<float>(100, 4.5f));
    EXPECT_EQ(corner->mEnd, juce::Point<float>(100, 10));
    const struct
    {
        juce::Point<float> previous;
        juce::Point<float> point;
        juce::Point<float> next;
        juce::Point<float> start;
        juce::Point<float> end;
    } cases[] = {
        {{0, 50}, {0, 0}, {100, 0}, {0, 10}, {10, 0}},        // below, then right
        {{200, 0}, {100, 0}, {100, 50}, {110, 0}, {100, 10}}, // from the right, then down
        {{100, 0}, {100, 50}, {0, 50}, {100, 40}, {90, 50}},  // from above, then left
        {{0, 50}, {100, 50}, {100, 0}, {90, 50}, {100, 40}},  // from the left, then up
    };
    for (const auto& entry : cases)
    {
        const auto found = CustomShapedComponent::CornerAt(entry.previous, entry.point, entry.next, 10.0f);
        ASSERT_TRUE(found.has_value()) << entry.point.toString();
        EXPECT_EQ(found->mStart, entry.start) << entry.point.toString();
        EXPECT_EQ(found->mEnd, entry.end) << entry.point.toString();
    }
    EXPECT_FALSE(CustomShapedComponent::CornerAt({0, 50}, {50, 50}, {100, 50}, 10.0f).has_value())
        << "a straight run has no corner";

    // The rounded rectangle leaves its corners empty and fills its middle.
    auto rounded = Make(R"(rounded-corners-size="10" cubic-rounded-corners="1")", kRectangle);
    rounded->SetBackgroundColour(juce::Colours::green);
    const juce::Image image = rounded->createComponentSnapshot(rounded->getLocalBounds());
    SavePng(image, "custom-shaped-rounded.png");
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(99, 49).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(50, 25), juce::Colours::green);
}

TEST_F(CustomShapedComponentTest, AnOpenShapeIsALineOnlyWithABorder)
{
    const char* line = R"(<point x="10" y="25"/><point x="90" y="25"/>)";
    auto shape = Make(R"(closed-shape="0" end-cap-style="square" border="1" border-thickness="4")", line);
    shape->GetBorderPart().SetColour(juce::Colours::white);
    const juce::Image drawn = shape->createComponentSnapshot(shape->getLocalBounds());
    EXPECT_EQ(drawn.getPixelAt(50, 25), juce::Colours::white);
    EXPECT_EQ(drawn.getPixelAt(50, 10).getAlpha(), 0);

    auto borderless = Make(R"(closed-shape="0")", line);
    borderless->GetBorderPart().SetColour(juce::Colours::white);
    const juce::Image nothing = borderless->createComponentSnapshot(borderless->getLocalBounds());
    EXPECT_EQ(CountColour(nothing, juce::Colours::white), 0);

    // Built without a size the line never shows, but its text still does.
    auto sizeless = Make(R"(closed-shape="0" border="1" border-thickness="4")", line, 0, 0);
    sizeless->setSize(100, 50);
    sizeless->GetBorderPart().SetColour(juce::Colours::white);
    sizeless->GetTextPart().SetColour(juce::Colours::yellow);
    sizeless->SetText("Label");
    const juce::Image labelled = sizeless->createComponentSnapshot(sizeless->getLocalBounds());
    SavePng(labelled, "custom-shaped-sizeless-line.png");
    EXPECT_EQ(CountColour(labelled, juce::Colours::white), 0);
    int inked = 0;
    for (int y = 0; y < labelled.getHeight(); ++y)
        for (int x = 0; x < labelled.getWidth(); ++x)
        {
            const juce::Colour c = labelled.getPixelAt(x, y);
            inked += c.getAlpha() > 128 && c.getRed() > 128 && c.getBlue() < 64 ? 1 : 0;
        }
    EXPECT_GT(inked, 10);
}

TEST_F(CustomShapedComponentTest, OutlinesFollowTheShapeNotTheRectangle)
{
    // A triangle: its outline must leave the rectangle's empty corner out.
    auto triangle = Make("", R"(<point x="0" y="0"/><point x="100" y="50"/><point x="0" y="50"/>)");
    triangle->setBounds(0, 0, 200, 100);
    const DrawableShape outline = triangle->GetOutlineShape();
    EXPECT_EQ(outline.mKind, DrawableShape::kPath);
    EXPECT_EQ(outline.mRect, juce::Rectangle<float>(0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_TRUE(outline.mPath.contains(20.0f, 80.0f));
    EXPECT_FALSE(outline.mPath.contains(180.0f, 20.0f));
    EXPECT_FALSE(triangle->GetInnerShape().IsUnset());
    EXPECT_FALSE(triangle->GetInnerShape().mPath.contains(180.0f, 20.0f));

    // An open line is as wide as its stroke, and has no inside.
    const char* line = R"(<point x="10" y="25"/><point x="90" y="25"/>)";
    auto stroked = Make(R"(closed-shape="0" end-cap-style="butt" border="1" border-thickness="4")", line);
    const DrawableShape band = stroked->GetOutlineShape();
    EXPECT_TRUE(band.mPath.contains(50.0f, 25.0f));
    EXPECT_FALSE(band.mPath.contains(50.0f, 30.0f));
    EXPECT_FALSE(band.mPath.contains(5.0f, 25.0f));
    EXPECT_NEAR(band.mRect.getHeight(), 4.0f, 0.01f);
    EXPECT_TRUE(stroked->GetInnerShape().IsUnset());

    auto borderless = Make(R"(closed-shape="0")", line);
    EXPECT_TRUE(borderless->GetOutlineShape().IsUnset());
    EXPECT_TRUE(borderless->GetInnerShape().IsUnset());
}

TEST_F(CustomShapedComponentTest, TooFewPointsOrAnUnknownEndCapAreRefused)
{
    const struct
    {
        std::string attributes;
        std::string points;
        std::string message;
    } cases[] = {
        {"", R"(<point x="0" y="0"/><point x="1" y="1"/>)",
         "CustomShapedComponent shape needs at least 2 points to be drawn, 3 points if closed"},
        {R"(closed-shape="0")", R"(<point x="0" y="0"/>)", "needs at least 2 points to be drawn"},
        {R"(closed-shape="0" end-cap-style="pointy")", R"(<point x="0" y="0"/><point x="1" y="1"/>)",
         "CustomShapedComponent shape has invalid end-cap-style : pointy"},
        {"", R"(<point x="0"/><point x="1" y="1"/><point x="2" y="0"/>)",
         "Attribute (y) required not defined"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf(entry.attributes, entry.points), HasSubstr(entry.message)) << entry.points;
    // A closed shape reads no end cap at all.
    EXPECT_EQ(ErrorOf(R"(end-cap-style="pointy")", kRectangle), "");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
