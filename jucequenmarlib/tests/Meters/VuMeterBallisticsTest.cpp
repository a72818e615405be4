// The level meters' ballistics, stepped tick by tick: the release and the
// peak's hold and fall against their time constants, the PPM law against
// decibel marks, and the description's errors.

#include <cmath>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "widgets/meters/SoftVuMeter.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kLevel = 1;

class VuMeterTest : public ButtonFixture
{
protected:
    SoftVuMeter& Meter(const std::string& attributes)
    {
        SoftVuMeter& meter =
            Build<SoftVuMeter>(R"(<softvumeter x="0" y="0" w="20" h="100" param="1" )" + attributes + "/>");
        meter.UpdateAfterChildrenLoading();
        return meter;
    }

    /// The shown values after each tick, the level set first.
    std::vector<float> Ticks(SoftVuMeter& meter, float level, int count, bool peak)
    {
        mModel.Change(kLevel, level);
        std::vector<float> values;
        for (int tick = 0; tick < count; ++tick)
        {
            meter.timerCallback();
            values.push_back(peak ? meter.GetPeakValue() : meter.GetDisplayedValue());
        }
        return values;
    }
};

TEST(PpmLawTest, DecibelMarksLandOnTheirPositionsAndThePiecesJoin)
{
    const struct
    {
        float decibels;
        float position;
    } marks[] = {{0.0f, 1.0f},     {-6.0f, 0.85f},  {-20.0f, 0.5f}, {-30.0f, 0.3f}, {-40.0f, 0.15f},
                 {-50.0f, 0.075f}, {-60.0f, 0.05f}, {-70.0f, 0.0f}, {-90.0f, 0.0f}, {6.0f, 1.15f}};
    for (const auto& mark : marks)
        EXPECT_NEAR(IVuMeter::PpmLaw(std::pow(10.0f, mark.decibels / 20.0f)), mark.position, 1e-3f)
            << mark.decibels << " dB";
    EXPECT_EQ(IVuMeter::PpmLaw(0.0f), 0.0f);
    // Continuity: just above and below each joint agree.
    for (const float joint : {0.1f, 0.031622775f, 0.01f, 0.0031622776f, 0.001f, 0.00031622776f})
        EXPECT_NEAR(IVuMeter::PpmLaw(joint * 1.0001f), IVuMeter::PpmLaw(joint), 1e-3f) << joint;
}

TEST_F(VuMeterTest, AttributesBecomeTicksOfFortyMilliseconds)
{
    const struct
    {
        const char* attributes;
        int release, hold, peakRelease;
        bool peak;
    } cases[] = {
        {"", 10, 10, 10, false}, // defaults: 400 ms each, no cursor size so no peak
        {R"(release-time="30")", 0, 10, 0, false},
        {R"(release-time="119" peak-cursor-size="2")", 2, 10, 2, true}, // truncated to whole ticks
        {R"(release-time="200" peak-release-time="1000" peak-hold-time="80" peak-cursor-size="3")", 5, 2, 25,
         true},
        {R"(peak-hold-time="0" peak-cursor-size="3")", 10, 0, 10, false},
    };
    for (const auto& c : cases)
    {
        SoftVuMeter& meter = Meter(c.attributes);
        EXPECT_EQ(meter.GetReleaseTicks(), c.release) << c.attributes;
        EXPECT_EQ(meter.GetPeakHoldTicks(), c.hold) << c.attributes;
        EXPECT_EQ(meter.GetPeakReleaseTicks(), c.peakRelease) << c.attributes;
        EXPECT_EQ(meter.IsShowingPeak(), c.peak) << c.attributes;
        EXPECT_EQ(meter.isTimerRunning(), c.release > 0 || c.peak) << c.attributes;
    }
}

TEST_F(VuMeterTest, TheBarRisesAtOnceAndFallsLinearlyOverTheReleaseTime)
{
    const struct
    {
        const char* attributes;
        std::vector<float> fall; // after each tick, from full scale to silence
    } cases[] = {
        {R"(vu-mapping="param")", {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f}},
        {R"(vu-mapping="param" release-time="200")", {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}},
        {R"(vu-mapping="param" release-time="1000")", {0.96f, 0.92f, 0.88f}},
    };
    for (const auto& c : cases)
    {
        SoftVuMeter& meter = Meter(c.attributes);
        mModel.Change(kLevel, 1.0f);
        meter.timerCallback();
        EXPECT_FLOAT_EQ(meter.GetDisplayedValue(), 1.0f) << "rises at once";
        const std::vector<float> values = Ticks(meter, 0.0f, static_cast<int>(c.fall.size()), false);
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.fall[i], 1e-5f) << c.attributes << " tick " << i + 1;
        // A rise in the middle of the fall is followed at once.
        mModel.Change(kLevel, 0.95f);
        meter.timerCallback();
        EXPECT_FLOAT_EQ(meter.GetDisplayedValue(), 0.95f) << c.attributes;
    }
}

TEST_F(VuMeterTest, WithoutReleaseTheBarFollowsEachNotificationWithNoTimer)
{
    SoftVuMeter& meter = Meter(R"(vu-mapping="param" release-time="39")");
    ASSERT_FALSE(meter.isTimerRunning());
    for (const float level : {0.7f, 0.2f, 0.9f, 0.0f})
    {
        mModel.Change(kLevel, level);
        EXPECT_FLOAT_EQ(meter.GetDisplayedValue(), level);
    }
}

TEST_F(VuMeterTest, AboveFullScaleTheTargetIsKeptAndTheFallIsCappedAtOne)
{
    SoftVuMeter& meter = Meter("");
    mModel.Change(kLevel, 2.0f); // +6 dB through the PPM law
    meter.timerCallback();
    EXPECT_NEAR(meter.GetTargetValue(), 1.1505f, 1e-3f);
    EXPECT_NEAR(meter.GetDisplayedValue(), 1.1505f, 1e-3f);
    mModel.Change(kLevel, 0.0f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ(meter.GetDisplayedValue(), 1.0f) << "the first step down is capped at full scale";
    meter.timerCallback();
    EXPECT_NEAR(meter.GetDisplayedValue(), 0.9f, 1e-5f);
}

TEST_F(VuMeterTest, ThePeakHoldsThenFallsOverItsOwnTimes)
{
    const struct
    {
        const char* attributes;
        std::vector<float> peak; // after each tick of silence following a full-scale tick
    } cases[] = {
        // Hold 2 ticks, then fall by 1/5 a tick (the release time's default).
        {R"(release-time="200" peak-hold-time="80" peak-cursor-size="3")",
         {1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}},
        // Its own fall: 1/2 a tick after 1 tick of hold.
        {R"(release-time="200" peak-hold-time="40" peak-release-time="80" peak-cursor-size="3")",
         {1.0f, 0.5f, 0.0f}},
        // No peak release: straight down to the target once the hold is over.
        {R"(release-time="400" peak-hold-time="40" peak-release-time="20" peak-cursor-size="3")",
         {1.0f, 0.0f}},
        // Infinite: never below its highest target.
        {R"(release-time="200" peak-hold-time="40" infinite-peak="1" peak-cursor-size="3")",
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SoftVuMeter& meter = Meter(std::string(R"(vu-mapping="param" )") + c.attributes);
        Ticks(meter, 1.0f, 1, true);
        const std::vector<float> values = Ticks(meter, 0.0f, static_cast<int>(c.peak.size()), true);
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.peak[i], 1e-5f) << c.attributes << " tick " << i + 1;
    }
}

TEST_F(VuMeterTest, ThePeakFollowsTheTargetNotTheFallingBar)
{
    SoftVuMeter& meter =
        Meter(R"(vu-mapping="param" release-time="400" peak-hold-time="80" peak-cursor-size="3")");
    Ticks(meter, 0.8f, 1, true);
    // The target drops to 0.5: the bar falls slowly, the peak holds at 0.8 for its 2 ticks.
    Ticks(meter, 0.5f, 2, true);
    EXPECT_FLOAT_EQ(meter.GetPeakValue(), 0.8f);
    EXPECT_NEAR(meter.GetDisplayedValue(), 0.6f, 1e-5f);
    // Falling by 1/10 a tick, the peak stops at the target, above the bar.
    const std::vector<float> values = Ticks(meter, 0.5f, 4, true);
    EXPECT_NEAR(values[0], 0.7f, 1e-5f);
    EXPECT_NEAR(values[1], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(values[2], 0.5f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
    // A new maximum restarts the hold.
    Ticks(meter, 0.9f, 1, true);
    EXPECT_FLOAT_EQ(Ticks(meter, 0.1f, 2, true).back(), 0.9f);
}

TEST_F(VuMeterTest, ParameterValueChangedCarriesTheShownValueWhenAsked)
{
    SoftVuMeter& meter = Meter(R"(vu-mapping="param" release-time="200")");
    std::vector<double> seen;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(meter.GetSignal("ParameterValueChanged", entry));
    boost::any_cast<boost::signals2::signal<void(double)>*>(entry.mValue)
        ->connect([&](double value) { seen.push_back(value); });
    mModel.Change(kLevel, 1.0f);
    meter.timerCallback();
    mModel.Change(kLevel, 0.0f);
    meter.timerCallback();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 1.0);
    EXPECT_NEAR(seen[1], 0.8, 1e-6);
}

TEST_F(VuMeterTest, ZonesComeFromTheNodeElseItsStyleAndTheSlotsMoveTheirThresholds)
{
    mRegistry.GetStyles()["zoned"] = &Parse(R"(<style release-time="200">)"
                                            R"(<optionalcolor color="0xFF0000FF" threshold="-40"/>)"
                                            R"(<optionalclippingcolor color="0xFFFF0000"/></style>)");
    SoftVuMeter& own = Build<SoftVuMeter>(
        R"(<softvumeter x="0" y="0" w="20" h="100" param="1" predefined-style="zoned">)"
        R"(<optionalcolor color="0xFF00FF00" threshold="-20"/>)"
        R"(<optionalcolor color="0xFFFFFF00" threshold="-6" gradient-color="0xFF000000"/></softvumeter>)");
    EXPECT_EQ(own.GetReleaseTicks(), 5) << "attributes from the style";
    ASSERT_EQ(own.GetZones().size(), 2u) << "the node's own zones, not the style's";
    EXPECT_FLOAT_EQ(own.GetZones()[0].threshold, 0.5f);
    EXPECT_EQ(own.GetZones()[0].colour, juce::Colour(0xFF00FF00u));
    EXPECT_FALSE(own.GetZones()[0].hasGradient);
    EXPECT_NEAR(own.GetZones()[1].threshold, 0.85f, 1e-3f);
    EXPECT_TRUE(own.GetZones()[1].hasGradient);
    EXPECT_EQ(own.GetZones()[1].secondColour, juce::Colour(0xFF000000u));
    ASSERT_TRUE(own.HasClippingZone()) << "the node has none: the style's";
    EXPECT_NEAR(own.GetClippingZone().threshold, 1.025f, 1e-4f) << "1 dB by default, above full scale";
    EXPECT_EQ(own.GetClippingZone().colour, juce::Colour(0xFFFF0000u));

    SoftVuMeter& styled =
        Build<SoftVuMeter>(R"(<softvumeter x="0" y="0" w="20" h="100" param="1" predefined-style="zoned"/>)");
    ASSERT_EQ(styled.GetZones().size(), 1u);
    EXPECT_NEAR(styled.GetZones()[0].threshold, 0.15f, 1e-4f);

    const struct
    {
        const char* slot;
        double value;
        int index;
        float first, second;
    } moves[] = {
        {"SetOptionalColorThresholdDB", -30.0, 0, 0.3f, 0.85f},
        {"SetOptionalColorThreshold", 0.1, 1, 0.3f, 0.5f},
        {"SetOptionalColorThreshold", 0.9, -1, 0.3f, 0.5f},
        {"SetOptionalColorThresholdDB", 0.0, 2, 0.3f, 0.5f},
    };
    for (const auto& move : moves)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(own.GetSlot(move.slot, entry)) << move.slot;
        boost::any_cast<std::function<void(double, int)>>(entry.mValue)(move.value, move.index);
        EXPECT_NEAR(own.GetZones()[0].threshold, move.first, 1e-4f) << move.slot << " " << move.index;
        EXPECT_NEAR(own.GetZones()[1].threshold, move.second, 1e-3f) << move.slot << " " << move.index;
    }
}

TEST_F(VuMeterTest, ThePeakCursorTakesTheColourOfTheZonesBelowThePeak)
{
    const std::string zones = R"(<optionalcolor color="0xFF00FF00" threshold="-20"/>)"
                              R"(<optionalcolor color="0xFFFFFF00" threshold="-6"/>)";
    const std::string clipping = R"(<optionalclippingcolor color="0xFFFF0000" threshold="0"/>)";
    const struct
    {
        std::string attributes;
        std::string children;
        float level;
        juce::uint32 colour;
    } cases[] = {
        {"", zones + clipping, 0.01f, 0xFF0000FFu}, // below every zone: the "fg-" colour
        {"", zones + clipping, 0.2f, 0xFF00FF00u},
        {"", zones + clipping, 0.9f, 0xFFFFFF00u},
        {"", zones + clipping, 1.0f, 0xFFFFFF00u}, // clipping, but the zones below the peak recolour it
        {"", clipping, 1.0f, 0xFFFF0000u},         // no zone: the clipping colour
        {"", clipping, 0.5f, 0xFF0000FFu},
        {R"(peak-color="0xFFFFFFFF")", zones + clipping, 0.01f, 0xFFFFFFFFu},
        {R"(peak-color="0xFFFFFFFF")", zones + clipping, 0.2f, 0xFFFFFFFFu},
        {R"(peak-color="0xFFFFFFFF")", zones + clipping, 1.0f, 0xFFFFFFFFu},
        {R"(peak-color="0xFFFFFFFF")", clipping, 1.0f, 0xFFFF0000u}, // clipping before the peak colour
    };
    for (const auto& c : cases)
    {
        SoftVuMeter& meter = Build<SoftVuMeter>(
            R"(<softvumeter x="0" y="0" w="20" h="100" param="1" fg-color="0xFF0000FF" peak-cursor-size="2" )" +
            c.attributes + ">" + c.children + "</softvumeter>");
        Ticks(meter, c.level, 1, true);
        EXPECT_EQ(meter.GetPeakCursorColour(), juce::Colour(c.colour))
            << c.attributes << c.children << " at " << c.level;
    }
}

TEST_F(VuMeterTest, AnUnknownMappingFailsTheBuildNamingTheMeter)
{
    const std::string error =
        BuildError(R"(<softvumeter x="0" y="0" w="20" h="100" param="1" vu-mapping="db"/>)");
    EXPECT_NE(error.find("vu-mappingargument for component b0is not a valid vu-meter mapping."),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("(widgets/IVuMeter:"), std::string::npos) << "the source the error names: " << error;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
