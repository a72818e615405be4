// The vocal filter point kept inside its circle, its off-centre slot, its
// children's layout, and the distortion curve's drive and points, each also
// seen in a window.

#include <cmath>

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/VocalFilterComponentXY.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class VocalDistortionTest : public Displays2Fixture
{
protected:
    VocalFilterComponentXY& Vocal(int w, int h)
    {
        return Build<VocalFilterComponentXY>(R"(<vocalfilter x="0" y="0" w=")" + std::to_string(w) +
                                             R"(" h=")" + std::to_string(h) +
                                             R"(" fg-color="0xFFFFFFFF"><multiple_params param="1"/>)"
                                             R"(<multiple_params param="2"/></vocalfilter>)");
    }

    void Drag(VocalFilterComponentXY& vocal, float x, float y)
    {
        vocal.mouseDown(At(vocal, x, y));
        vocal.mouseDrag(At(vocal, x, y));
        vocal.mouseUp(At(vocal, x, y));
    }
};

TEST_F(VocalDistortionTest, ADraggedPointStaysInsideTheCircle)
{
    struct Case
    {
        int w, h;
        float mx, my;
        float x, y; // the parameter values written
    };
    const float r = std::sqrt(200.0f * 100.0f) / 2.0f;
    const Case cases[] = {
        // Square: the circle's radius is half the side; a drag far right lands on its right edge.
        {100, 100, 400.0f, 50.0f, 1.0f, 0.5f},
        {100, 100, 50.0f + 30.0f, 50.0f - 30.0f, 0.8f, 0.8f},
        {100, 100, 100.0f, 100.0f, 0.5f + 0.5f / std::sqrt(2.0f), 0.5f - 0.5f / std::sqrt(2.0f)},
        // 200 x 100: a radius of 70.7, wider than the height, so the top edge is inside.
        {200, 100, 100.0f, 0.0f, 0.5f, 1.0f},
        {200, 100, 0.0f, 50.0f, (100.0f - r) / 200.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.mx << "," << c.my);
        VocalFilterComponentXY& vocal = Vocal(c.w, c.h);
        Drag(vocal, c.mx, c.my);
        EXPECT_NEAR(mModel.mParams[1].value, c.x, 1e-4f);
        EXPECT_NEAR(mModel.mParams[2].value, c.y, 1e-4f);
    }
    VocalFilterComponentXY& still = Vocal(100, 100);
    mModel.mParams[1].value = 0.3f;
    still.mouseDrag(At(still, 10.0f, 10.0f));
    EXPECT_EQ(mModel.mParams[1].value, 0.3f) << "a drag without a press moves nothing";
    EXPECT_NE(BuildError(R"(<vocalfilter x="0" y="0" w="10" h="10" param="1"/>)").find("needs an X and a Y"),
              std::string::npos);
}

TEST_F(VocalDistortionTest, TheOffCentreSlotMovesOnlyACentredPoint)
{
    VocalFilterComponentXY& vocal = Vocal(100, 100);
    vocal.InitCurrentXY();
    EXPECT_FLOAT_EQ(mModel.mParams[1].value, 0.6f);
    EXPECT_FLOAT_EQ(mModel.mParams[2].value, 0.4f);
    mModel.mParams[1].edits.clear();
    vocal.InitCurrentXY();
    EXPECT_TRUE(mModel.mParams[1].edits.empty()) << "the point is no longer centred";
}

TEST_F(VocalDistortionTest, ChildrenFollowTheSizeButKeepTheirPlace)
{
    VocalFilterComponentXY& vocal = Build<VocalFilterComponentXY>(
        R"(<vocalfilter x="0" y="0" w="100" h="100"><multiple_params param="1"/><multiple_params param="2"/>)"
        R"(<smartcomponent title="ring" x="10" y="20" w="30" h="40"/></vocalfilter>)");
    juce::Component* ring = vocal.FindChild("ring", false);
    ASSERT_NE(ring, nullptr);
    vocal.setSize(200, 50);
    EXPECT_EQ(ring->getBounds(), juce::Rectangle<int>(10, 20, 60, 20));
}

TEST_F(VocalDistortionTest, DriveFollowsTheTableBetweenItsTenths)
{
    const std::pair<float, float> cases[] = {{-0.5f, 1.0f},   {0.0f, 1.0f}, {0.05f, 1.1f}, {0.5f, 2.6f},
                                             {0.95f, 5.725f}, {1.0f, 6.0f}, {3.0f, 6.0f}};
    for (const auto& [value, drive] : cases)
        EXPECT_NEAR(DistortionScreen::DriveFactor(value), drive, 1e-4f) << value;
    EXPECT_EQ(DistortionScreen::DriveFactor(std::nanf("")), 1.0f);
}

TEST_F(VocalDistortionTest, TheCurveRunsFromBottomLeftToTopRight)
{
    DistortionScreen& screen = Build<DistortionScreen>(
        R"(<distortion-screen x="0" y="0" w="100" h="60" param="5" bg-color="0xFF202040" fg-color="0xFFFFC000"/>)");
    const float g = screen.GetGap();
    mModel.Change(5, 1.0f);
    auto points = screen.CurvePoints();
    ASSERT_EQ(points.size(), 100u);
    EXPECT_NEAR(points.front().y, 60.0f, 1.0f) << "k = 6: the first point at the bottom edge";
    EXPECT_NEAR(points.back().y, g, 1.0f) << "and the last at the gap";
    mModel.Change(5, 0.0f);
    points = screen.CurvePoints();
    EXPECT_NEAR(points.front().y, (std::tanh(1.0f) + 1.0f) * 0.5f * (60.0f - std::trunc(g)) + g, 1e-3f);
    EXPECT_NEAR(points.front().y, 0.88f * (60.0f - g) + g, 0.1f);
}

TEST_F(VocalDistortionTest, PointCircleAndCurveAppearInTheWindow)
{
    VocalFilterComponentXY& vocal = Vocal(100, 100);
    DistortionScreen& distortion = Build<DistortionScreen>(
        R"(<distortion-screen x="150" y="0" w="100" h="60" param="5" bg-color="0xFF202040" fg-color="0xFFFFC000"/>)");
    mModel.Change(5, 1.0f);
    mModel.mParams[1].value = 0.8f;
    mModel.mParams[2].value = 0.5f;
    const juce::Colour window(0xFF000000u);
    Show(window);
    vocal.UpdateViewFromModel(1);
    const juce::Image screen = Capture("vocal_distortion_screen.png");
    ASSERT_TRUE(screen.isValid());
    // The dot (24 pixels) at x = 0.8 of the free width: centred on (72.8, 50).
    EXPECT_GT(Pixel(screen, vocal, 73, 50).getBrightness(), 0.7f) << "the dot";
    EXPECT_GT(Pixel(screen, vocal, 50, 50).getBrightness(), 0.1f) << "the filled circle around the centre";
    EXPECT_EQ(Pixel(screen, vocal, 50, 1), window) << "outside the circle through the dot";
    EXPECT_EQ(Pixel(screen, distortion, 10, 10), juce::Colour(0xFF202040u)) << "a panel";
    EXPECT_EQ(Pixel(screen, distortion, 50, 10), window) << "the vertical gap";
    EXPECT_EQ(Pixel(screen, distortion, 90, 3), juce::Colour(0xFFFFC000u)) << "the curve near the top right";
    SavePng(mRoot->createComponentSnapshot({0, 0, 250, 100}), "vocal_distortion_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
