// The simulated rope: laid straight, sags and settles with pinned ends,
// makes room for the finger, fades when asked, and is redrawn only when it
// moved; the drawn tube's strokes.

#include <gtest/gtest.h>

#include <cmath>

#include "widgets/cables/PatchCable.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

double MiddleY(const PatchCable& cable)
{
    return cable.GetPoints()[PatchCable::kPointCount / 2].y;
}

TEST(PatchCableTest, ResetLaysItStraightThenItSagsAndSettles)
{
    CablePhysics physics;
    physics.fingerActive = false;
    PatchCable cable("c", 0, 100, 390, 100, physics);
    for (const RopePoint& point : cable.GetPoints())
        EXPECT_DOUBLE_EQ(point.y, 100.0);
    EXPECT_DOUBLE_EQ(cable.GetPoints()[13].x, 130.0);
    std::int64_t now = 0;
    for (int tick = 0; tick < 40; ++tick)
        cable.Step(now += 25);
    const double sag = MiddleY(cable) - 100.0;
    EXPECT_GT(sag, 5.0) << "hangs below its ends";
    EXPECT_DOUBLE_EQ(cable.GetPoints().front().y, 100.0);
    EXPECT_DOUBLE_EQ(cable.GetPoints().back().x, 390.0);
    for (int tick = 0; tick < 400; ++tick)
        cable.Step(now += 25);
    const double settled = MiddleY(cable);
    cable.Step(now += 25);
    EXPECT_NEAR(MiddleY(cable), settled, 0.05) << "air damping brings it to rest";
}

TEST(PatchCableTest, FingerPushesNearbyPointsAway)
{
    CablePhysics physics;
    PatchCable still("a", 0, 100, 390, 100, physics);
    PatchCable pushed("b", 0, 100, 390, 100, physics);
    // Far away: no effect at all (beyond the reach).
    still.Step(25);
    physics.fingerX = 195;
    physics.fingerY = 95;
    pushed.Step(25);
    EXPECT_GT(MiddleY(pushed), MiddleY(still)) << "pushed down, away from a finger above it";
    EXPECT_DOUBLE_EQ(pushed.GetPoints().back().y, 100.0);
}

TEST(PatchCableTest, FadingWithAnInactiveFinger)
{
    CablePhysics physics;
    physics.fingerActive = false;
    PatchCable cable("c", 0, 100, 390, 100, physics);
    std::int64_t now = 1000;
    for (int tick = 0; tick < 10; ++tick)
        cable.Step(now += 25);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.8f, 0.01f) << "rests at 0.8";
    // Over the middle: nothing for 300 ms, then 0.1 per tick down to 0.2.
    physics.fingerX = cable.GetPoints()[20].x;
    physics.fingerY = cable.GetPoints()[20].y;
    cable.Step(now += 25);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.8f, 0.01f);
    for (int tick = 0; tick < 20; ++tick)
        cable.Step(now += 25);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.2f, 0.01f);
    // Near an end it does not fade; leaving restores it step by step.
    physics.fingerX = 5;
    physics.fingerY = 100;
    cable.Step(now += 25);
    EXPECT_NEAR(cable.GetStyle().getAlpha(), 0.3f, 0.01f);
}

TEST(PatchCableTest, RedrawnOnlyWhenMovedEnough)
{
    CablePhysics physics;
    PatchCable cable("c", 0, 0, 0, 0, physics);
    cable.Reset(0, 0, 390, 0);
    cable.UpdateIfMoved();
    EXPECT_EQ(cable.GetStyle().GetPolyline()[39], juce::Point<int>(390, 0));
    // One point moved by 9 pixels scores 3: not redrawn.
    cable.GetPoints()[10].y += 9;
    cable.UpdateIfMoved();
    EXPECT_EQ(cable.GetStyle().GetPolyline()[10].y, 0);
    for (int index = 11; index < 15; ++index)
        cable.GetPoints()[static_cast<std::size_t>(index)].y += 9;
    cable.UpdateIfMoved();
    EXPECT_EQ(cable.GetStyle().GetPolyline()[10].y, 9);
    const juce::Rectangle<int> bounds = cable.GetStyle().getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<int>(-10, -10, 410, 29)) << "the polyline's box grown by 10";
}

TEST(PatchCableTest, TubeStrokesFromDarkEdgeToBrightCore)
{
    CableStyle style("s");
    style.SetCableColour(juce::Colour(0xFF806040));
    struct Case
    {
        int thickness;
        std::vector<int> shades;
    };
    for (const Case& item : {Case{5, {0, 170, 255}}, Case{1, {0}}, Case{2, {0}}, Case{8, {0, 85, 170, 255}}})
    {
        style.SetWidth(item.thickness);
        std::vector<int> shades;
        for (const CableStyle::Stroke& stroke : style.GetStrokes())
            shades.push_back(stroke.shade);
        EXPECT_EQ(shades, item.shades) << item.thickness;
        EXPECT_EQ(style.GetStrokes().front().alpha, 128);
        EXPECT_NEAR(style.GetStrokes().front().width, item.thickness * 0.6666667f, 1e-4);
    }
    EXPECT_GT(style.GetShade(255).getBrightness(), style.GetShade(0).getBrightness());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
