// The graduation scale: where its main and sub marks fall for each style,
// mapping and spacing, the label values, the refused descriptions, and the
// marks and labels read back from a window.

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/GraduationComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Marks = std::vector<std::pair<float, float>>;

class GraduationTest : public Displays2Fixture
{
protected:
    GraduationComponent& Scale(const std::string& attributes, int h = 200, int w = 40)
    {
        return Build<GraduationComponent>(R"(<graduation x="0" y="0" w=")" + std::to_string(w) + R"(" h=")" +
                                          std::to_string(h) + "\" " + attributes + "/>");
    }

    static Marks Main(const GraduationComponent& scale)
    {
        Marks marks;
        for (const auto& mark : scale.GetMainMarks())
            marks.emplace_back(mark.position, mark.value);
        return marks;
    }
};

struct MarkCase
{
    const char* attributes;
    int height;
    Marks main;
    std::vector<float> sub;
};

TEST_F(GraduationTest, MarksFollowStyleMappingAndSpacing)
{
    const MarkCase cases[] = {
        // Every tenth of 200 pixels, the 0.9 mark 20 pixels from the end stays.
        {"",
         200,
         {{200, 0},
          {180, 0.1f},
          {160, 0.2f},
          {140, 0.3f},
          {120, 0.4f},
          {100, 0.5f},
          {80, 0.6f},
          {60, 0.7f},
          {40, 0.8f},
          {20, 0.9f},
          {0, 1}},
         {}},
        // 10 pixels apart is closer than 15: every other step is skipped and becomes a sub mark.
        {R"(sub-graduation-step="0.05")",
         100,
         {{100, 0}, {80, 0.2f}, {60, 0.4f}, {40, 0.6f}, {20, 0.8f}, {0, 1}},
         {95, 90, 75, 70, 55, 50, 35, 30, 15, 10}},
        {R"(factor="100" graduation-step="0.25")",
         200,
         {{200, 0}, {150, 25}, {100, 50}, {50, 75}, {0, 100}},
         {}},
        {R"(style="top-to-bottom" padding="10" graduation-step="0.5")",
         220,
         {{10, 0}, {110, 0.5f}, {210, 1}},
         {}},
        // A falling mapping steps downwards and starts with its first value at the bottom.
        {R"(mapping-min="1" mapping-max="0" graduation-step="0.5")",
         200,
         {{200, 1}, {100, 0.5f}, {0, 0}},
         {}},
        // Its sub marks step down from its first value too: the first interval's lie between 1 and 0.5.
        {R"(mapping-min="1" mapping-max="0" graduation-step="0.5" sub-graduation-step="0.25")",
         200,
         {{200, 1}, {100, 0.5f}, {0, 0}},
         {150, 50}},
        {R"(mapping-min="0" mapping-max="10" graduation-step="4")",
         200,
         {{200, 0}, {120, 4}, {40, 8}, {0, 10}},
         {}},
        // The last step lands too close to the end: it gives way to the end mark.
        {R"(mapping-min="0" mapping-max="10" graduation-step="3")",
         100,
         {{100, 0}, {70, 3}, {40, 6}, {0, 10}},
         {}},
    };
    for (const MarkCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        const GraduationComponent& scale = Scale(c.attributes, c.height);
        const Marks marks = Main(scale);
        ASSERT_EQ(marks.size(), c.main.size());
        for (std::size_t i = 0; i < marks.size(); ++i)
        {
            EXPECT_NEAR(marks[i].first, c.main[i].first, 0.01f) << "mark " << i;
            EXPECT_NEAR(marks[i].second, c.main[i].second, 0.0001f) << "mark " << i;
        }
        ASSERT_EQ(scale.GetSubMarks().size(), c.sub.size());
        for (std::size_t i = 0; i < c.sub.size(); ++i)
            EXPECT_NEAR(scale.GetSubMarks()[i], c.sub[i], 0.01f) << "sub mark " << i;
    }
}

TEST_F(GraduationTest, HorizontalStylesRunAlongTheWidthAndFollowResizes)
{
    GraduationComponent& scale = Scale(R"(style="right-to-left" graduation-step="0.5")", 20, 100);
    EXPECT_EQ(Main(scale), (Marks{{100, 0}, {50, 0.5f}, {0, 1}}));
    scale.setSize(200, 20);
    EXPECT_EQ(Main(scale), (Marks{{200, 0}, {100, 0.5f}, {0, 1}})) << "rebuilt on layout";
}

TEST_F(GraduationTest, ContradictoryOrUnusableDescriptionsAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(param="3" mapping-min="1")",
         ": can't define mapping-type, mapping-min or mapping-max if param is defined."},
        {R"(style="sideways")", ": unknown style 'sideways'."},
        {R"(graduation-step="0")", ": graduation-step must not be 0."},
        // Lost in the rounding of the range's values: the marks' loop would never advance.
        {R"(mapping-min="100000000" mapping-max="100000010" graduation-step="0.5")",
         ": graduation-step 0.500000 is too small for the range"},
        {R"(mapping-min="0" mapping-max="20000" graduation-step="0.001")", "(at most 10000 marks)."},
        {R"(mapping-min="0" mapping-max="20000" graduation-step="1000" sub-graduation-step="0.0001")",
         ": sub-graduation-step 0.000100 is too small for the range"},
    };
    for (const auto& [attributes, message] : cases)
    {
        const std::string error =
            BuildError(std::string(R"(<graduation x="0" y="0" w="40" h="100" )") + attributes + "/>");
        EXPECT_NE(error.find(std::string("Graduation component ")), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // A sub step as large as the step would never end its loop: it is dropped.
    EXPECT_TRUE(Scale(R"(sub-graduation-step="0.1")").GetSubMarks().empty());
}

TEST_F(GraduationTest, MarksAndLabelsAppearInTheWindow)
{
    const juce::Colour window(0xFF000000u);
    GraduationComponent& scale = Build<GraduationComponent>(
        R"(<graduation x="20" y="20" w="60" h="200" graduation-step="0.25" factor="100" )"
        R"(graduation-color="0xFFFF0000" text-color="0xFFFFFFFF" text-justify="l" text-fontsize="12"/>)");
    const juce::Colour mark(0xFFFF0000u);
    auto labelled = [&](const juce::Image& screen)
    {
        for (int x = 12; x < 40; ++x)
            for (int y = 94; y < 106; ++y)
                if (Pixel(screen, scale, x, y).getBrightness() > 0.5f)
                    return true;
        return false;
    };
    const juce::Image screen = ScreenOnceDrawn(
        "graduation_screen.png", window,
        [&](const juce::Image& shown) { return Pixel(shown, scale, 2, 100) == mark && labelled(shown); });
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(Pixel(screen, scale, 2, 100), mark) << "the 50 mark at mid height";
    EXPECT_EQ(Pixel(screen, scale, 2, 90), window) << "nothing between the marks";
    EXPECT_TRUE(labelled(screen)) << "a label right of the mark";
    SavePng(mRoot->createComponentSnapshot(scale.getBounds()), "graduation_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
