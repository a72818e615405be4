// The synced time ruler: step levels and bar.beat.step labels per
// resolution, how much room each tick and label level needs, the three
// variants made from the description, and the grid seen in a window.

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/SyncedTimeRuler.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class SyncedTimeRulerTest : public Displays2Fixture
{
protected:
    SyncedTimeRuler& Ruler(const std::string& attributes, int w = 300)
    {
        return Build<SyncedTimeRuler>(R"(<syncedtimeruler x="0" y="0" w=")" + std::to_string(w) +
                                      R"(" h="40" ruler_height="20" )" + attributes + "/>");
    }
};

TEST_F(SyncedTimeRulerTest, StepsHaveLevelsAndLabels)
{
    struct Case
    {
        int resolution;
        int step;
        int level;
        const char* label;
    };
    const Case cases[] = {
        {16, 37, 3, "3.2.2"}, {16, 36, 1, "3.2"}, {16, 32, 0, "3"},    {32, 3, 4, ""},
        {32, 2, 3, "1.1.2"},  {8, 5, 2, ""},      {8, 6, 1, "1.4"},    {4, 3, 1, "1.4"},
        {6, 3, 1, ""},        {6, 1, 1, ""},      {12, 4, 3, "1.2.2"}, {24, 7, 4, ""},
        {24, 8, 3, "1.2.2"},  {32, 40, 1, "2.2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << c.resolution << " step " << c.step);
        EXPECT_EQ(SyncedTimeRuler::StepLevel(c.step, c.resolution), c.level);
        SyncedTimeRuler& ruler = Ruler("length=\"64\" resolution=\"" + std::to_string(c.resolution) + "\"");
        EXPECT_EQ(ruler.StepLabel(c.step), c.label);
    }
    EXPECT_EQ(SyncedTimeRuler::StepLevel(5, 0), 0) << "no resolution: no division by zero";
}

TEST_F(SyncedTimeRulerTest, TickLevelsNeedThirtyPixelsEach)
{
    SyncedTimeRuler& ruler = Ruler(R"(length="64" resolution="16")");
    struct Case
    {
        int width;
        std::array<bool, SyncedTimeRuler::kLevels> ticks;
    };
    const Case cases[] = {
        {300, {true, false, false, false, false}}, // 16 beats x 30 = 480 > 210
        {700, {true, true, false, false, false}},  // 480 <= 490
        {2742, {true, true, false, false, false}}, // 64 x 30 = 1920 > 1919.4
        {2743, {true, true, false, true, false}},
    };
    for (const Case& c : cases)
    {
        ruler.UpdateTickFlags(16, 64, c.width);
        EXPECT_EQ(ruler.GetTickFlags(), c.ticks) << c.width;
    }
    ruler.UpdateTickFlags(8, 16, 700);
    EXPECT_EQ(ruler.GetTickFlags(), (std::array<bool, 5>{true, true, true, false, false}));
    SyncedTimeRuler& narrow = Ruler(R"(length="640" resolution="16")", 20);
    narrow.UpdateLabelFlags();
    EXPECT_EQ(narrow.GetLabelFlags(), (std::array<bool, 5>{})) << "no room for any label";
}

TEST_F(SyncedTimeRulerTest, TheDescriptionPicksTheVariant)
{
    mModel.Discrete(5, 7, 4.5f / 7.0f);
    auto& controlled = Build<SyncedTimeRulerControlled>(
        R"(<syncedtimeruler x="0" y="0" w="300" h="40" ruler_height="20" length="64" param="5"/>)");
    EXPECT_EQ(controlled.GetResolution(), 8);
    EXPECT_FLOAT_EQ(controlled.GetStepsShown(), 16.0f) << "8 x 64 / 32";
    EXPECT_EQ(controlled.GetMaxZoom(), 32);
    mModel.Change(5, 0.0f);
    EXPECT_EQ(controlled.GetResolution(), 32);
    EXPECT_FLOAT_EQ(controlled.GetStepsShown(), 64.0f);

    mModel.Discrete(6, 2);
    auto& syncable = Build<SyncableTimeRuler>(
        R"(<syncedtimeruler x="0" y="50" w="300" h="40" ruler_height="20" length="32" resolution="8">)"
        R"(<multiple_params param="6"/><multiple_params param="7"/></syncedtimeruler>)");
    EXPECT_FALSE(syncable.IsSynced());
    mModel.Change(6, 1.0f);
    EXPECT_TRUE(syncable.IsSynced());
    mModel.Change(7, 1.0f);
    EXPECT_TRUE(syncable.IsSynced()) << "only the first parameter switches";

    const std::pair<const char*, const char*> errors[] = {
        {R"(length="8" resolution="4")", "Time Ruler - undefined ruler height"},
        {R"(ruler_height="10" resolution="4")", "Synced Time Ruler - undefined length"},
        {R"(ruler_height="10" length="8")", "Synced Time Ruler - undefined resolution"},
        {R"(ruler_height="10" length="8" resolution="0")", "resolution must be 4, 6, 8, 12, 16, 24 or 32"},
    };
    for (const auto& [attributes, message] : errors)
        EXPECT_NE(
            BuildError(std::string(R"(<syncedtimeruler x="0" y="0" w="10" h="10" )") + attributes + "/>")
                .find(message),
            std::string::npos)
            << attributes;
}

TEST_F(SyncedTimeRulerTest, AResizeKeepsTheZoomAndTheFlagsFollowTheZoomedWidth)
{
    // 64 sixteenths: bar ticks only at 300 pixels, beat ticks from 686 (480 <= 0.7 W).
    SyncedTimeRuler& ruler = Ruler(R"(length="64" resolution="16")");
    const std::array<bool, 5> bars{true, false, false, false, false};
    const std::array<bool, 5> beats{true, true, false, false, false};
    EXPECT_EQ(ruler.GetTickFlags(), bars);

    // Zooming in widens the ruler and reveals the beats.
    ruler.ApplyZoom(3.0f);
    EXPECT_EQ(ruler.getWidth(), 900);
    EXPECT_EQ(ruler.GetTickFlags(), beats);
    ruler.ScrollBy(-300);
    EXPECT_EQ(ruler.getX(), -300);

    // A size from outside (the GUI at half its size): the zoom stays, the
    // scroll offset scales with the width, and the flags follow.
    ruler.setBounds(0, 0, 150, 40);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 3.0f);
    EXPECT_EQ(ruler.GetBaseWidth(), 150);
    EXPECT_EQ(ruler.getWidth(), 450);
    EXPECT_EQ(ruler.getX(), -150);
    EXPECT_EQ(ruler.GetTickFlags(), bars) << "480 > 0.7 x 450";

    // A new height re-applies the zoom too; the zoom is still clamped to the maximum.
    ruler.setBounds(0, 0, 400, 60);
    EXPECT_EQ(ruler.GetBaseWidth(), 400);
    EXPECT_EQ(ruler.getWidth(), 1200);
    EXPECT_EQ(ruler.GetTickFlags(), beats);
    ruler.ApplyZoom(1000.0f);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 64.0f) << "the maximum zoom is the length";
    EXPECT_EQ(ruler.getWidth(), 400 * 64);
    EXPECT_TRUE(ruler.GetTickFlags()[3]) << "every sixteenth has room now";
}

TEST_F(SyncedTimeRulerTest, TheGridAppearsInTheWindow)
{
    SyncedTimeRuler& ruler = Build<SyncedTimeRuler>(
        R"(<syncedtimeruler x="0" y="0" w="400" h="60" ruler_height="20" length="16" resolution="4" )"
        R"(bg-color="0xFF303040" marker-line-color="0xFFFFFFFF" marker-text-color="0xFFFFFF00" text-fontsize="11"/>)");
    ruler.LayoutChildren();
    const juce::Image screen = Screen("synced_ruler_screen.png", juce::Colour(0xFF000000u));
    ASSERT_TRUE(screen.isValid());
    EXPECT_EQ(Pixel(screen, ruler, 100, 10), juce::Colour(0xFFFFFFFFu)) << "the tick of bar 2";
    EXPECT_EQ(Pixel(screen, ruler, 50, 10), juce::Colour(0xFF303040u))
        << "no beat ticks: 16 beats need 480 pixels, 70 % of 400 is 280";
    EXPECT_EQ(Pixel(screen, ruler, 100, 30), juce::Colour(0xFFFFFFFFu)) << "bar ticks run below the band";
    bool label = false;
    for (int x = 110; x < 130; ++x)
        for (int y = 0; y < 10; ++y)
            label = label || (Pixel(screen, ruler, x, y).getGreen() > 200 &&
                              Pixel(screen, ruler, x, y).getBlue() < 100);
    EXPECT_TRUE(label) << "the label of bar 2";
    SavePng(mRoot->createComponentSnapshot(ruler.getBounds()), "synced_ruler_window.png");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
