// The velocity viewer's ticks and numbers and the live clock's trail,
// built from their elements and painted into images.

#include <cmath>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/IViewControlled.h"
#include "widgets/displays/LiveClock.h"
#include "widgets/displays/VelocityViewer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kPhase = 4;
const juce::Colour kTick(0xFFFF4040);

class VelocityClockTest : public ButtonFixture
{
protected:
    VelocityViewer& Viewer()
    {
        return Build<VelocityViewer>(R"(<velocityviewer x="0" y="0" w="40" h="300" notes-height="20"
            text-color="0xFFFFFFFF" border-color="0xFFFF4040" font="DejaVuSans.ttf" font-size="11"/>)");
    }
    static juce::Image Paint(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds());
    }
    /// The rows of the image's right edge that carry a tick.
    static std::vector<int> TickRows(const juce::Image& image)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(image.getWidth() - 1, y) == kTick)
                rows.push_back(y);
        return rows;
    }
    /// The rows holding text pixels (bright pixels left of the ticks).
    static std::vector<int> TextRows(const juce::Image& image)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth() * 3 / 4; ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

TEST_F(VelocityClockTest, TheViewerDrawsOnlyValidVelocities)
{
    VelocityViewer& viewer = Viewer();
    EXPECT_FLOAT_EQ(viewer.GetNotesHeight(), 20.0f);
    const struct
    {
        int low;
        int high;
        std::size_t ticks;
    } cases[] = {{0, 0, 0}, {128, 128, 0}, {5, 200, 0}, {64, 64, 1}, {1, 127, 2}};
    for (const auto& c : cases)
    {
        viewer.SetSelectedVelocityRange(c.low, c.high);
        const juce::Image image = Paint(viewer);
        EXPECT_EQ(TickRows(image).size(), c.ticks) << c.low << " " << c.high;
        EXPECT_EQ(TextRows(image).empty(), c.ticks == 0) << c.low << " " << c.high;
    }
    // Velocity 1 sits half a row above the bottom; 128 would be half a row under the top.
    viewer.SetSelectedVelocityRange(1, 127);
    const std::vector<int> ticks = TickRows(Paint(viewer));
    EXPECT_EQ(ticks, (std::vector<int>{int(300 - 10 - 280 * 126.0f / 127.0f), 290}));
    SavePng(Paint(viewer), "velocity-viewer-range.png");
}

TEST_F(VelocityClockTest, CloseVelocitiesArePushedApartAndStayInside)
{
    VelocityViewer& viewer = Viewer();
    for (const auto& [low, high] : {std::pair{64, 65}, std::pair{1, 2}, std::pair{126, 127}})
    {
        viewer.SetSelectedVelocityRange(low, high);
        const std::vector<int> rows = TextRows(Paint(viewer));
        ASSERT_FALSE(rows.empty());
        // Two numbers that overlap would make one band; pushed apart they make two.
        int bands = 1;
        for (std::size_t i = 1; i < rows.size(); ++i)
            bands += rows[i] > rows[i - 1] + 1 ? 1 : 0;
        EXPECT_EQ(bands, 2) << low;
        EXPECT_GE(rows.front(), 0);
        EXPECT_LT(rows.back(), viewer.getHeight());
    }
}

TEST_F(VelocityClockTest, TheNumbersAreDrawnAtTheDescriptionsFontSize)
{
    const auto textHeight = [this](const char* size)
    {
        auto& viewer = Build<VelocityViewer>(
            std::string(R"(<velocityviewer x="0" y="0" w="60" h="300" text-color="0xFFFFFFFF" )") +
            R"(font="DejaVuSans.ttf" text-fontsize=")" + size + R"("/>)");
        viewer.SetSelectedVelocityRange(64, 64);
        const std::vector<int> rows = TextRows(Paint(viewer));
        return rows.empty() ? 0 : rows.back() - rows.front() + 1;
    };
    const int small = textHeight("8");
    const int large = textHeight("24");
    EXPECT_GT(small, 0);
    EXPECT_GT(large, 2 * small) << small << " " << large;
}

TEST_F(VelocityClockTest, TheClockKeepsSixteenAnglesAndContinuesThroughTwelve)
{
    mModel.mParams[kPhase].value = 0.0f;
    auto& clock = Build<LiveClock>(R"(<liveclock param="4" x="0" y="0" w="80" h="80" bg-color="0xFF303030"
        fg-color="0xFF40E0A0"/>)");
    for (int i = 0; i < 20; ++i)
        mModel.Change(kPhase, 0.04f * static_cast<float>(i));
    EXPECT_EQ(clock.GetTrail().size(), LiveClock::kTrailLength);
    mModel.Change(kPhase, 0.9f);
    mModel.Change(kPhase, 0.1f);
    const std::deque<float>& trail = clock.GetTrail();
    const float twoPi = 6.2831855f;
    EXPECT_NEAR(trail[0], 0.1f * twoPi, 1e-5f);
    EXPECT_NEAR(trail[1], 0.9f * twoPi - twoPi, 1e-5f) << "the wrap continues the trail";
    for (std::size_t i = 1; i < trail.size(); ++i)
        EXPECT_LT(trail[i], trail[i - 1]) << i;
    const juce::Image image = Paint(clock);
    SavePng(image, "live-clock.png");
    // The needle points a little right of twelve; the trail's segments cover twelve o'clock.
    const juce::Colour needle = image.getPixelAt(40 + static_cast<int>(std::sin(0.1f * twoPi) * 25.0f),
                                                 40 - static_cast<int>(std::cos(0.1f * twoPi) * 25.0f));
    EXPECT_EQ(needle, juce::Colour(0xFF40E0A0));
    EXPECT_NE(image.getPixelAt(37, 15), juce::Colour(0xFF303030)) << "the trail just left of twelve";
}

TEST(ParamListArgsTest, LeadingNamesComeFirstAndTheRestIsCopied)
{
    DeclarativeUI::IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = {"Gain"};
    args.titles = {"Gain"};
    args.ids = {7};
    const auto copy = args.WithLeadingNames({"Freq", "Q"});
    EXPECT_EQ(copy.roleNames, (std::vector<std::string>{"Freq", "Q", "Gain"}));
    EXPECT_EQ(copy.titles, args.titles);
    EXPECT_EQ(copy.ids, args.ids);
    EXPECT_EQ(args.roleNames, std::vector<std::string>{"Gain"}) << "the original stays";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
