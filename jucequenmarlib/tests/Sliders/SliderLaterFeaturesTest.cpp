// The magnet zones, modulation amount, highlighted range, random fader,
// auto-fade and folding handle features, driven through their sliders.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SliderTestSupport.h"
#include "widgets/sliders/SliderKindMakers.h"
#include "widgets/sliders/Sliders.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kAmount = 20;
constexpr int kRegion = 21;
constexpr int kDeviation = 22;
/// Value change per pixel of a plain drag.
constexpr float kPerPixel = ISliderAttribute::kDefaultSensitivity;

/// Sliders of the factory, 40 x 100, not on screen, over "Level" (0..1).
class SliderLaterFeaturesTest : public Testing::SliderFixture
{
protected:
    SliderLaterFeaturesTest()
    {
        mModel.Add(kAmount, "Amount").value = 0.5f;
        FakeParam& region = mModel.Add(kRegion, "Region");
        region.isData = true;
        SetRegion(-1.0f, -1.0f);
        mModel.Add(kDeviation, "Deviation").value = 0.5f;
    }

    void SetRegion(float from, float to)
    {
        const float values[2] = {from, to};
        std::vector<std::uint8_t>& data = mModel.Get(kRegion).data;
        data.resize(sizeof(values));
        std::memcpy(data.data(), values, sizeof(values));
    }

    std::pair<float, float> Region()
    {
        float values[2];
        std::memcpy(values, mModel.Get(kRegion).data.data(), sizeof(values));
        return {values[0], values[1]};
    }

    ISlider& Build(const std::string& element)
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "Later", nullptr, mRegistry);
        mSlider->setBounds(0, 0, 40, 100);
        mSlider->UpdateAfterChildrenLoading();
        return *mSlider;
    }

    template <class Mixin> Mixin& Feature() { return dynamic_cast<Mixin&>(*mSlider); }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Build(element); });
    }

    /// A press at (20, y0), an upward drag by travel pixels, a release.
    void Drag(ISlider& slider, float travel, float y0 = 50.0f, int modifiers = 0)
    {
        slider.mouseDown(MouseAt(slider, 20.0f, y0, modifiers | kLeft, 20.0f, y0));
        slider.mouseDrag(MouseAt(slider, 20.0f, y0 - travel, modifiers | kLeft, 20.0f, y0));
        slider.mouseUp(MouseAt(slider, 20.0f, y0 - travel, modifiers, 20.0f, y0));
    }

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

// ---- Magnet zones ------------------------------------------------------------------------------------

using Zone = WithMagnetism::Zone;

std::string Magnetic(const std::string& children, const std::string& attributes = "")
{
    return R"(<slider param="Level" type="magnetic" unbounded-drag="0")" + attributes + ">" + children +
           "</slider>";
}

void ExpectZones(const std::vector<Zone>& zones, const std::vector<Zone>& expected, const std::string& what)
{
    ASSERT_EQ(zones.size(), expected.size()) << what;
    for (std::size_t i = 0; i < zones.size(); ++i)
    {
        EXPECT_NEAR(zones[i].from, expected[i].from, 1e-5f) << what << " zone " << i;
        EXPECT_NEAR(zones[i].to, expected[i].to, 1e-5f) << what << " zone " << i;
        EXPECT_NEAR(zones[i].valFrom, expected[i].valFrom, 1e-5f) << what << " zone " << i;
        EXPECT_NEAR(zones[i].valTo, expected[i].valTo, 1e-5f) << what << " zone " << i;
        EXPECT_EQ(zones[i].skipAtDragStart, expected[i].skipAtDragStart) << what << " zone " << i;
        EXPECT_EQ(zones[i].tooltip, expected[i].tooltip) << what << " zone " << i;
    }
}

TEST_F(SliderLaterFeaturesTest, MagnetZonesAreReadFromZonesOrBuiltFromMagnetValues)
{
    struct Case
    {
        const char* what;
        std::string element;
        std::vector<Zone> zones;
    };
    const float k = 1.0f / 1.1f;
    const std::vector<Case> cases = {
        {"flat then ramp",
         Magnetic(R"(<zone val="0" size="0.1"/><zone val-to="1"/>)"),
         {{0, 0.1f, 0, 0, false, ""}, {0.1f, 1.1f, 0, 1, false, ""}}},
        {"explicit positions, sorted",
         Magnetic(R"(<zone val-from="0.5" val-to="1" from="2" to="3"/>)"
                  R"(<zone val="0.5" from="0" to="1" skip-at-drag-start="1"/>)"),
         {{0, 1, 0.5f, 0.5f, true, ""}, {2, 3, 0.5f, 1, false, ""}}},
        {"one magnet",
         Magnetic(R"(<magnet-values norm-values="0.5"/>)"),
         {{0, 0.5f, 0, 0.5f, false, ""},
          {0.5f, 0.6f, 0.5f, 0.5f, true, ""},
          {0.6f, 1.1f, 0.5f, 1, false, ""}}},
        {"normalized drag",
         Magnetic(R"(<magnet-values norm-values="0.5"/>)", R"( normalize-drag="1")"),
         {{0, 0.5f * k, 0, 0.5f, false, ""},
          {0.5f * k, 0.6f * k, 0.5f, 0.5f, true, ""},
          {0.6f * k, 1.1f * k, 0.5f, 1, false, ""}}},
        {"magnets at 0 and 1 make none",
         Magnetic(R"(<magnet-values norm-values="0, 1,"/>)"),
         {{0, 1, 0, 1, false, ""}}},
        {"a repeated magnet counts once",
         Magnetic(R"(<magnet-values norm-values="0.3,0.3" dead-zone-size="0.2"/>)"),
         {{0, 0.3f, 0, 0.3f, false, ""},
          {0.3f, 0.5f, 0.3f, 0.3f, true, ""},
          {0.5f, 1.2f, 0.3f, 1, false, ""}}},
        {"tooltips carry after their magnet and always after the last",
         Magnetic(
             R"(<magnet-values norm-values="0.2" tooltip="A" use-tooltip-after="1"/>)"
             R"(<magnet-values norm-values="0.6" tooltip="B"/><magnet-values norm-values="0.4" tooltip="C"/>)"),
         {{0, 0.2f, 0, 0.2f, false, "A"},
          {0.2f, 0.3f, 0.2f, 0.2f, true, "A"},
          {0.3f, 0.5f, 0.2f, 0.4f, false, "A"},
          {0.5f, 0.6f, 0.4f, 0.4f, true, "C"},
          {0.6f, 0.8f, 0.4f, 0.6f, false, "B"},
          {0.8f, 0.9f, 0.6f, 0.6f, true, "B"},
          {0.9f, 1.3f, 0.6f, 1, false, "B"}}},
    };
    for (const Case& c : cases)
    {
        Build(c.element);
        ExpectZones(Feature<WithMagnetism>().zones, c.zones, c.what);
    }
}

TEST_F(SliderLaterFeaturesTest, DragsFollowTheZonesAndStartMidZoneOrAtTheSkippedEdge)
{
    struct Case
    {
        const char* what;
        std::string element;
        float start;
        float delta;
        float expected;
    };
    const std::string flatThenRamp = Magnetic(R"(<zone val="0" size="0.1"/><zone val-to="1"/>)");
    const std::string magnet = Magnetic(R"(<magnet-values norm-values="0.5"/>)");
    const Case cases[] = {
        {"inside the flat zone from its middle", flatThenRamp, 0.0f, 0.04f, 0.0f},
        {"past the flat zone's far half", flatThenRamp, 0.0f, 0.1f, 0.05f},
        {"along the ramp", flatThenRamp, 0.5f, -0.2f, 0.3f},
        {"past the last zone: above 1", flatThenRamp, 0.95f, 0.5f, 1.55f},
        {"before the first zone: below 0", flatThenRamp, 0.0f, -0.5f, -0.45f},
        {"wrapping past the end",
         Magnetic(R"(<zone val="0" size="0.1"/><zone val-to="1"/>)", R"( value-wrap="1")"), 0.9f, 0.3f, 0.1f},
        {"magnet approached from below holds", magnet, 0.45f, 0.1f, 0.5f},
        {"magnet left upwards after its stretch", magnet, 0.45f, 0.2f, 0.55f},
    };
    for (const Case& c : cases)
    {
        Build(c.element);
        const NewValue result = Feature<WithMagnetism>().ComputeNewValue(c.start, c.delta, kLevel);
        EXPECT_NEAR(result.mValue, c.expected, 1e-5f) << c.what;
        EXPECT_FALSE(result.mReanchor) << c.what;
    }
    // Another parameter: no answer, and the press memory is dropped.
    WithMagnetism& feature = Feature<WithMagnetism>();
    EXPECT_EQ(feature.ComputeNewValue(0.5f, 0.1f, kAmount).mValue, -1.0f);
    int other = kAmount;
    feature.dragStartValue = 0.3f;
    feature.HandleMouseEvent(SliderMouseKind::kPress, MouseAt(*mSlider, 20, 50), other);
    EXPECT_EQ(feature.dragStartValue, -1.0f);
}

TEST_F(SliderLaterFeaturesTest, ADragFromASkippedMagnetLeavesItAtOnceThenRebases)
{
    struct Case
    {
        const char* what;
        std::string element;
        float expected;
    };
    // 30 pixels of upward drag in three steps, from the magnet at 0.5.
    const float travel = 30 * kPerPixel;
    const Case cases[] = {
        {"skipped magnet", Magnetic(R"(<magnet-values norm-values="0.5"/>)"), 0.5f + travel},
        {"held magnet: half its stretch first", Magnetic(R"(<zone val="0.5" size="0.1"/><zone val-to="1"/>)"),
         0.5f + travel - 0.05f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        ISlider& slider = Build(c.element);
        slider.mouseDown(MouseAt(slider, 20.0f, 50.0f, kLeft, 20.0f, 50.0f));
        for (float y : {40.0f, 30.0f, 20.0f})
            slider.mouseDrag(MouseAt(slider, 20.0f, y, kLeft, 20.0f, 50.0f));
        slider.mouseUp(MouseAt(slider, 20.0f, 20.0f, 0, 20.0f, 50.0f));
        EXPECT_NEAR(mModel.Get(kLevel).value, c.expected, 1e-4f) << c.what;
        EXPECT_EQ(mModel.Get(kLevel).openGestures, 0) << c.what;
    }
}

TEST_F(SliderLaterFeaturesTest, MagnetWheelStepsJumpFromZoneToZone)
{
    // Two separate magnets and a ramp beyond them.
    const std::string element =
        Magnetic(R"(<zone val="0.25" from="0" to="0.1"/><zone val="0.75" from="0.2" to="0.3"/>)"
                 R"(<zone val-from="0.8" val-to="1" from="0.4" to="0.6"/>)");
    struct Case
    {
        float start;
        float deltaY;
        bool reversed;
        bool handled;
        float expected;
    };
    const Case cases[] = {
        {0.25f, 1.0f, false, true, 0.75f},  // magnet to the next magnet
        {0.75f, -1.0f, false, true, 0.25f}, // and back
        {0.75f, 1.0f, true, true, 0.25f},   // a reversed wheel goes the other way
        {0.25f, -1.0f, false, true, 0.25f}, // nothing below: the step is swallowed
        {0.75f, 1.0f, false, true, 0.8f},   // to the ramp's start
        {0.8f, -1.0f, false, true, 0.75f},  // from the ramp's start down
        {0.9f, 1.0f, false, false, 0.9f},   // inside a ramp: the slider's own step
        {0.8f, 1.0f, false, false, 0.8f},   // at the ramp's start going up, likewise
        {1.0f, 1.0f, false, true, 1.0f},    // at the ramp's end: nothing beyond
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.start;
        ISlider& slider = Build(element);
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = c.deltaY;
        wheel.isReversed = c.reversed;
        int id = kLevel;
        const bool handled = Feature<WithMagnetism>().HandleMouseWheel(MouseAt(slider, 20, 50), wheel, id);
        EXPECT_EQ(handled, c.handled) << c.start << " by " << c.deltaY;
        EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, c.expected) << c.start << " by " << c.deltaY;
        EXPECT_EQ(mModel.Get(kLevel).openGestures, 0);
    }
    mModel.Get(kLevel).value = 0.25f;
    ISlider& slider = Build(element);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    wheel.isInertial = true;
    int id = kLevel;
    EXPECT_FALSE(Feature<WithMagnetism>().HandleMouseWheel(MouseAt(slider, 20, 50), wheel, id));
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.25f);
}

TEST_F(SliderLaterFeaturesTest, ZoneTooltipsReplaceTheSlidersEntryAndSilenceZonesWithout)
{
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider =
        Build(Magnetic(R"(<zone val="0.5" size="0.2" tooltip="Centre {nval*100:1}% {zval} {mval*2:0}"/>)"
                       R"(<zone val-to="1"/>)"));
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].paramId, kLevel);
    EXPECT_EQ(entries[0].valueText, "Centre 50.0% 1.00 1");
    // In the ramp, which has no tooltip, nothing is listed at all.
    mModel.SetFromHost(kLevel, 0.9f);
    entries.clear();
    slider.CollectParamEntries(entries);
    EXPECT_TRUE(entries.empty());
    // A template the expression reader cannot read shows as written.
    entries.clear();
    mModel.Get(kLevel).value = 0.5f;
    Build(Magnetic(R"(<zone val="0.5" size="0.2" tooltip="Bad {nval $ 2}"/>)")).CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].valueText, "Bad {nval $ 2}");
    // Without any zone tooltip the slider's own entry stands.
    entries.clear();
    Build(Magnetic(R"(<zone val="0.5" size="0.2"/>)")).CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].paramId, kLevel);
}

TEST_F(SliderLaterFeaturesTest, MagnetConfigurationErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {Magnetic(""), "(Later) WithMagnetism: need at least one <zone>."},
        {Magnetic(R"(<zone val="0.5" size="0.1"/><magnet-values norm-values="0.2"/>)"),
         "(Later) WithMagnetism: <zone> and <magnet-values> are exclusive."},
        {Magnetic(R"(<zone val="0.5"/>)"),
         "(Later) WithMagnetism: zones with val or mapped-val must have a size or from/to attributes"},
        {Magnetic(R"(<zone val-from="0.2" val-to="0.4" size="0"/>)"),
         "(Later) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {Magnetic(R"(<zone val="0.5" from="0.6" to="0.4"/>)"),
         "(Later) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {Magnetic(R"(<zone val-from="0.2" val-to="0.4" skip-at-drag-start="1"/>)"),
         "(Later) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
        {Magnetic(R"(<magnet-values dead-zone-size="0.1"/>)"),
         "(Later) magnet-values: needs either norm-values or mapped-values attribute."},
        {Magnetic(R"(<magnet-values norm-values="0.1" mapped-values="0.2"/>)"),
         "(Later) magnet-values: needs either norm-values or mapped-values attribute."},
    };
    for (const auto& [element, message] : cases)
        EXPECT_EQ(ErrorOf(element), message) << element;
}

// ---- Modulation amount ---------------------------------------------------------------------------------

std::string Modulated(const std::string& attributes, const std::string& children = "")
{
    return R"(<slider param="Level" type="modulation" unbounded-drag="0")" + attributes +
           R"(><multiple_params param="Amount" title="mod-amount"/>)" + children + "</slider>";
}

TEST_F(SliderLaterFeaturesTest, TheAmountDragSticksAtZeroAndAtTheRangeEnds)
{
    struct Case
    {
        const char* what;
        float base;
        float amount;
        float delta;
        float expected;
        bool rebase;
    };
    const Case cases[] = {
        {"held at zero inside the dead zone", 0.3f, 0.6f, -0.12f, 0.5f, false},
        {"past zero by more than the dead zone", 0.3f, 0.6f, -0.2f, 0.475f, true},
        {"held where the span reaches 1", 0.9f, 0.52f, 0.08f, 0.55f, false},
        {"past the top end by more than the dead zone", 0.9f, 0.52f, 0.2f, 0.645f, true},
        {"held near where the span reaches 0", 0.4f, 0.32f, -0.1f, 0.295f, false},
        {"a base at the range end skips the end checks", 0.01f, 0.6f, -0.3f, 0.375f, true},
        {"leaving zero", 0.5f, 0.5f, 0.1f, 0.6f, true},
        {"a plain move", 0.5f, 0.6f, 0.05f, 0.65f, false},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.base;
        Build(Modulated(R"( mod-assign-always-on="1")"));
        const NewValue result = Feature<WithModulationDisplay>().ComputeNewValue(c.amount, c.delta, kAmount);
        EXPECT_NEAR(result.mValue, c.expected, 1e-5f) << c.what;
        EXPECT_EQ(result.mReanchor, c.rebase) << c.what;
    }
    // Only the amount sticks, and only with a dead zone.
    EXPECT_EQ(Feature<WithModulationDisplay>().ComputeNewValue(0.6f, 0.1f, kLevel).mValue, -1.0f);
    Build(Modulated(R"( mod-assign-always-on="1" mod-dead-zone="0")"));
    EXPECT_EQ(Feature<WithModulationDisplay>().ComputeNewValue(0.6f, -0.2f, kAmount).mValue, -1.0f);
}

TEST_F(SliderLaterFeaturesTest, WhileActiveADragEditsTheAmountUnlessTheBaseClickIsHeld)
{
    constexpr int kShift = juce::ModifierKeys::shiftModifier;
    constexpr int kAlt = juce::ModifierKeys::altModifier;
    struct Case
    {
        const char* attributes;
        int modifiers;
        int expected;
    };
    const Case cases[] = {
        {"", 0, kLevel}, // not active
        {R"( mod-assign-always-on="1")", 0, kAmount},
        {R"( mod-assign-always-on="1")", kShift, kLevel},
        {R"( mod-assign-always-on="1" mod-amount-click="alt")", 0, kLevel},
        {R"( mod-assign-always-on="1" mod-amount-click="alt")", kAlt, kAmount},
        {R"( mod-assign-always-on="1" mod-amount-click="shift+alt" mod-base-click="shift")", kShift | kAlt,
         kAmount},
        {R"( mod-assign-always-on="1" mod-amount-click="shift+alt" mod-base-click="shift")", kShift, kLevel},
    };
    for (const Case& c : cases)
    {
        ISlider& slider = Build(Modulated(c.attributes));
        int id = kLevel;
        slider.HandleMouseEvent(SliderMouseKind::kPress, MouseAt(slider, 20, 50, kLeft | c.modifiers), id);
        EXPECT_EQ(id, c.expected) << c.attributes << " with " << c.modifiers;
    }

    // Real drags: 30 pixels edit the amount at 1/375 per pixel, in the
    // amount's direction; Shift drags the value.
    constexpr float kStep = WithModulationDisplay::kAmountSensitivity;
    struct DragCase
    {
        const char* attributes;
        int modifiers;
        float amount;
        float level;
    };
    const DragCase drags[] = {
        {"", 0, 0.5f, 0.5f + 30 * kPerPixel},
        {R"( mod-assign-always-on="1")", 0, 0.5f + 30 * kStep, 0.5f},
        {R"( mod-assign-always-on="1" mod-reverse="1")", 0, 0.5f - 30 * kStep, 0.5f},
        {R"( mod-assign-always-on="1")", kShift, 0.5f, 0.5f + 30 * kPerPixel},
    };
    for (const DragCase& c : drags)
    {
        mModel.Get(kLevel).value = 0.5f;
        mModel.Get(kAmount).value = 0.5f;
        Drag(Build(Modulated(c.attributes)), 30.0f, 50.0f, c.modifiers);
        EXPECT_NEAR(mModel.Get(kAmount).value, c.amount, 1e-4f) << c.attributes;
        EXPECT_NEAR(mModel.Get(kLevel).value, c.level, 1e-4f) << c.attributes;
        EXPECT_EQ(mModel.Get(kAmount).openGestures, 0);
    }
}

TEST_F(SliderLaterFeaturesTest, TheModulationManagerSwitchesTheDestinationAndItsSignal)
{
    mModel.Add(23, "Activated").value = 1.0f;
    mModel.Get(kAmount).value = 0.75f;
    ISlider& slider = Build(
        R"(<slider param="Level" type="modfader" fader-size="8"><multiple_params param="Amount" title="mod-amount"/>)"
        R"(<multiple_params param="Activated" title="mod-activated"/></slider>)");
    auto* destination = dynamic_cast<ModulationManagerDest*>(&slider);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->GetAmountParamIndex(), 1);
    EXPECT_EQ(destination->GetActivatedParamIndex(), 2);
    EXPECT_EQ(destination->GetAssignedParamIndex(), -1);
    EXPECT_FLOAT_EQ(destination->GetNeutralAmount(), 0.5f);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(slider.GetSignal("HasModulation", entry));
    std::vector<int> emitted;
    auto* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue);
    const boost::signals2::scoped_connection connection =
        signal->connect([&emitted](int value) { emitted.push_back(value); });

    // Inactive: no amount entry, drags edit the value.
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(slider.mMainValueDisplayState, 0);

    destination->SetModulationActive(true);
    EXPECT_EQ(slider.mMainValueDisplayState, 2);
    destination->SetModulationActive(true); // no change: no signal
    entries.clear();
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].paramId, kAmount);
    EXPECT_EQ(entries[1].colour, WithModulationDisplay::kModColour);
    // The activation switch off: the signal reports no modulation.
    mModel.SetFromHost(23, 0.0f);
    mModel.SetFromHost(kAmount, 0.5f);
    mModel.SetFromHost(kAmount, 0.6f);
    destination->SetModulationActive(false);
    EXPECT_EQ(slider.mMainValueDisplayState, 0);
    EXPECT_EQ(emitted, (std::vector<int>{1, 0, 0, 0, 0}));
    // The slot switches it as the manager does.
    ASSERT_TRUE(slider.GetSlot("ShowHideModulation", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(1);
    EXPECT_TRUE(Feature<WithModulationDisplay>().active);

    // Always on: the manager cannot switch it off.
    ISlider& always = Build(Modulated(R"( mod-assign-always-on="1")"));
    dynamic_cast<ModulationManagerDest&>(always).SetModulationActive(false);
    EXPECT_TRUE(Feature<WithModulationDisplay>().active);

    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="modulation"/>)"),
              "(Later) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
}

TEST_F(SliderLaterFeaturesTest, TheDestinationIndexPicksTheFeedbackWindowAndTheAssignedByte)
{
    FakeParam& feedback = mModel.Add(24, "Feedback");
    feedback.isData = true;
    feedback.data.assign(4 * sizeof(float), 0);
    struct Case
    {
        const char* attributes;
        std::uint64_t index;
        std::uint64_t offset;
    };
    const Case cases[] = {
        {R"( feedback-data-offset="4" feedback-data-size="4")", 2, 4},
        {R"( feedback-data-offset="4" feedback-data-size="4" use-dest-index-as-feedback-offset="1")", 2, 12},
    };
    for (const Case& c : cases)
    {
        Build(Modulated(c.attributes, R"(<multiple_params param="Feedback" title="feedback"/>)"));
        WithModulationDisplay& feature = Feature<WithModulationDisplay>();
        feature.history.push_back(0.3f);
        feature.SetDestinationIndex(c.index);
        EXPECT_EQ(feature.effectiveOffset, c.offset) << c.attributes;
        EXPECT_EQ(feature.assignedDataIndex, c.index) << c.attributes;
        EXPECT_EQ(feature.history.empty(), c.offset != 4) << c.attributes;
    }
}

TEST_F(SliderLaterFeaturesTest, TheAmountSpanStartsAtTheValueInItsStateColour)
{
    // A window-less paint into an image: the bar's span colour is counted.
    struct Case
    {
        const char* what;
        std::string attributes;
        float amount;
        juce::uint32 colour;
        bool drawn;
    };
    const Case cases[] = {
        {"amount", R"( mod-assign-always-on="1")", 0.9f, WithModulationDisplay::kModColour, true},
        {"zero amount: nothing", R"( mod-assign-always-on="1" mod-no-amount-color="ff00ff00")", 0.5f,
         0xff00ff00u, false},
        {"inactive", R"( mod-color="ff0000ff")", 0.9f, 0xff0000ffu, false},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.1f;
        mModel.Get(kAmount).value = c.amount;
        mXml =
            std::make_unique<SliderXml>(R"(<softbar param="Level" type="modulation")" + c.attributes +
                                        R"(><multiple_params param="Amount" title="mod-amount"/></softbar>)");
        mSlider = CreateSlider(mXml->Root(), "Later", nullptr, mRegistry);
        mSlider->setBounds(0, 0, 20, 100);
        juce::Image image(juce::Image::ARGB, 20, 100, true);
        {
            juce::Graphics g(image);
            mSlider->paintEntireComponent(g, false);
        }
        int found = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 20; ++x)
                found += image.getPixelAt(x, y).getARGB() == c.colour ? 1 : 0;
        EXPECT_EQ(found > 20, c.drawn) << c.what << ": " << found;
    }
}

// ---- Highlighted range -----------------------------------------------------------------------------------

constexpr int kEdit = 25;

constexpr const char* kHighlight =
    R"(<slider param="Level" type="highlight"><multiple_params param="Region" title="highlighted-region"/></slider>)";
constexpr const char* kEditableHighlight =
    R"(<slider param="Level" type="highlight"><multiple_params param="Region" title="highlighted-region"/>)"
    R"(<multiple_params param="Edit" title="highlight-edit"/></slider>)";

TEST_F(SliderLaterFeaturesTest, AnEditableRangeIsDraggedEndByEndAndKeptAtLeastItsMinimumWide)
{
    mModel.Add(kEdit, "Edit").value = 1.0f;
    constexpr int kShift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, int>> moves; // pointer y and modifiers, from a press at y 50
        std::pair<float, float> expected;
    };
    const Case cases[] = {
        {"upper end up", {{25.0f, 0}}, {0.2f, 0.55f}},
        {"lower end with Shift", {{25.0f, kShift}}, {0.3f, 0.45f}},
        {"lower end pushes the upper one", {{-50.0f, kShift}}, {0.6f, 0.65f}},
        {"lower end at the top", {{-150.0f, kShift}}, {0.95f, 1.0f}},
        {"upper end pushes the lower one", {{110.0f, 0}}, {0.16f, 0.21f}},
        {"upper end at the bottom", {{150.0f, 0}}, {0.0f, 0.05f}},
        {"Shift let go mid-drag restarts from the upper end",
         {{40.0f, kShift}, {30.0f, 0}, {20.0f, 0}},
         {0.24f, 0.49f}},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        SetRegion(0.2f, 0.45f);
        ISlider& slider = Build(kEditableHighlight);
        const int pressModifiers = c.moves.front().second;
        slider.mouseDown(MouseAt(slider, 20.0f, 50.0f, pressModifiers | kLeft, 20.0f, 50.0f));
        for (const auto& [y, modifiers] : c.moves)
            slider.mouseDrag(MouseAt(slider, 20.0f, y, modifiers | kLeft, 20.0f, 50.0f));
        slider.mouseUp(MouseAt(slider, 20.0f, c.moves.back().first, 0, 20.0f, 50.0f));
        EXPECT_NEAR(Region().first, c.expected.first, 1e-4f) << c.what;
        EXPECT_NEAR(Region().second, c.expected.second, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.5f) << c.what;
        EXPECT_EQ(mModel.Get(kRegion).openGestures, 0) << c.what;
        EXPECT_EQ(mModel.Get(kLevel).openGestures, 0) << c.what;
    }
    // Without an edit switch, or with it off, the value drags.
    for (bool bound : {false, true})
    {
        mModel.Get(kLevel).value = 0.5f;
        mModel.Get(kEdit).value = 0.0f;
        SetRegion(0.2f, 0.45f);
        Drag(Build(bound ? kEditableHighlight : kHighlight), 25.0f);
        EXPECT_NEAR(mModel.Get(kLevel).value, 0.6f, 1e-4f) << bound;
        EXPECT_EQ(Region(), std::make_pair(0.2f, 0.45f));
    }
}

TEST_F(SliderLaterFeaturesTest, DoubleClickAndCreateHighlightSetARangeAtTheValue)
{
    mModel.Add(kEdit, "Edit").value = 1.0f;
    struct Case
    {
        float value;
        std::pair<float, float> doubleClick;
        std::pair<float, float> created;
    };
    const Case cases[] = {
        {0.8f, {0.95f, 1.0f}, {0.8f, 1.0f}},
        {0.3f, {0.3f, 0.55f}, {0.3f, 0.55f}},
        {0.99f, {0.95f, 1.0f}, {0.95f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        SetRegion(0.1f, 0.2f);
        ISlider& slider = Build(kEditableHighlight);
        slider.mouseDoubleClick(MouseAt(slider, 20, 50));
        EXPECT_NEAR(Region().first, c.doubleClick.first, 1e-5f) << c.value;
        EXPECT_NEAR(Region().second, c.doubleClick.second, 1e-5f) << c.value;
        auto& highlight = dynamic_cast<Highlightable&>(slider);
        highlight.CreateHighlight(); // a range exists: left alone
        EXPECT_NEAR(Region().first, c.doubleClick.first, 1e-5f) << c.value;
        highlight.RemoveHighlight();
        EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));
        highlight.CreateHighlight();
        EXPECT_NEAR(Region().first, c.created.first, 1e-5f) << c.value;
        EXPECT_NEAR(Region().second, c.created.second, 1e-5f) << c.value;
        EXPECT_EQ(highlight.GetHighlightParamId(), kRegion);
    }
}

TEST_F(SliderLaterFeaturesTest, HasHighlightFollowsTheEditableRangeAndItsRemoval)
{
    mModel.Add(kEdit, "Edit").value = 0.0f;
    SetRegion(0.2f, 0.45f);
    ISlider& slider = Build(kEditableHighlight);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(slider.GetSignal("HasHighlight", entry));
    std::vector<int> emitted;
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
            ->connect([&emitted](int value) { emitted.push_back(value); });
    mModel.SetFromHost(kEdit, 1.0f); // editable: it has a highlight
    mModel.SetFromHost(kEdit, 1.0f);
    ASSERT_TRUE(slider.GetSlot("RemoveHighlight", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(0);
    EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(emitted, (std::vector<int>{1, 0}));

    mModel.Get(kRegion).data.resize(4);
    EXPECT_EQ(ErrorOf(kHighlight),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. "
              "(min value & max value)Later");
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="highlight"/>)"),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component Later");
}

// ---- Random fader ----------------------------------------------------------------------------------------

constexpr const char* kRandomBinding = R"(<multiple_params param="Amount" title="rand-amount"/>)"
                                       R"(<multiple_params param="Deviation" title="deviation"/>)";

TEST_F(SliderLaterFeaturesTest, TheGeneratedValueFollowsAmountDeviationAndItsShape)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        float amount;
        float deviation; // the parameter's value, 0..1 for -1..1
        float expected;
    };
    const Case cases[] = {
        {"scaled", "", 0.2f, 0.75f, 0.6f},
        {"scaled, lowest draw", "", 0.2f, 0.0f, 0.3f},
        {"unscaled", R"( scaled-rand-amount="0")", 0.2f, 0.75f, 1.0f},
        {"triangular, lowest", R"( triangle-random="1")", 1.0f, 0.0f, 0.0f},
        {"triangular, centre", R"( triangle-random="1")", 1.0f, 0.5f, 0.5f},
        {"triangular, highest", R"( triangle-random="1")", 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        Build(std::string(R"(<slider param="Level" type="randomfader" fader-size="8")") + c.attributes + ">" +
              kRandomBinding + "</slider>");
        mModel.SetFromHost(kAmount, c.amount);
        mModel.SetFromHost(kDeviation, c.deviation);
        EXPECT_NEAR(Feature<WithFaderRandom>().GeneratedValue(), c.expected, 1e-5f) << c.what;
    }
    // The triangular draw around a peak at 0: -0.5, 0 and 0.5 for u 0, 0.5, 1.
    EXPECT_NEAR(WithFaderRandom::TriangularOffset(0.0f, -0.5f, 0.5f), -0.5f, 1e-6f);
    EXPECT_NEAR(WithFaderRandom::TriangularOffset(0.5f, -0.5f, 0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(WithFaderRandom::TriangularOffset(1.0f, -0.5f, 0.5f), 0.5f, 1e-6f);
    // The random fader has no attribute rows of its own, not even the fader's.
    EXPECT_EQ(mSlider->GetAttributeTable().Find("fader-size"), nullptr);
}

TEST_F(SliderLaterFeaturesTest, TheRandomBandAndMarkerShowOnlyWithAColourAnAmountAndNoLock)
{
    mModel.Add(26, "Lock").value = 0.0f;
    struct Case
    {
        const char* what;
        const char* attributes;
        float lock;
        bool band;
    };
    const Case cases[] = {
        {"coloured", R"( rand-color="ff00ff00")", 0.0f, true},
        {"no colour", "", 0.0f, false},
        {"locked", R"( rand-color="ff00ff00")", 1.0f, false},
        {"band hidden", R"( rand-color="ff00ff00" show-random-background="0")", 0.0f, false},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        ISlider& slider =
            Build(std::string(R"(<slider param="Level" type="randomfader" fader-size="8")") +
                  R"( fader-color="ffff0000" rand-fader-color="ff0000ff")" + c.attributes + ">" +
                  kRandomBinding + R"(<multiple_params param="Lock" title="rand-lock"/></slider>)");
        mModel.SetFromHost(kAmount, 0.2f);
        mModel.SetFromHost(kDeviation, 0.75f);
        mModel.SetFromHost(26, c.lock);
        juce::Image image(juce::Image::ARGB, 40, 100, true);
        {
            juce::Graphics g(image);
            slider.paintEntireComponent(g, false);
        }
        auto count = [&](juce::uint32 argb)
        {
            int found = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 40; ++x)
                    found += image.getPixelAt(x, y).getARGB() == argb ? 1 : 0;
            return found;
        };
        EXPECT_EQ(count(0xff00ff00u) > 20, c.band) << c.what;
        // The marker at the generated value, 0.6, is drawn with the band.
        const bool marker =
            c.lock == 0.0f && std::string(c.attributes).find("rand-color") != std::string::npos;
        EXPECT_EQ(count(0xff0000ffu) > 0, marker) << c.what;
    }
}

TEST_F(SliderLaterFeaturesTest, TheTooltipFaderNamesTheGeneratedValueAndResetsTheDrawOnATouch)
{
    mModel.Add(27, "Octave").names = {"-2", "-1", "0", "1", "2"};
    struct Case
    {
        const char* what;
        std::string element;
        float value;
        float amount;
        float deviation;
        std::string text;
    };
    const std::string octave =
        R"(<slider param="Octave" type="radomfaderandtooltip" fader-size="8" is-octave="1">)" +
        std::string(kRandomBinding) + "</slider>";
    const std::string plain = R"(<slider param="Level" type="radomfaderandtooltip" fader-size="8">)" +
                              std::string(kRandomBinding) + "</slider>";
    const Case cases[] = {
        {"octave: same index", octave, 0.5f, 0.2f, 0.75f, ""},                     // generated 0.6
        {"octave: one up", octave, 0.5f, 0.3f, 1.0f, "Generated: 1 / Initial: @"}, // generated 0.8
        {"continuous", plain, 0.5f, 0.2f, 0.75f, "Generated: 1 / Initial: @"}, // 0.6 shows as 1 (0 decimals)
        {"continuous, no difference", plain, 0.5f, 0.2f, 0.5f, ""},
    };
    for (const Case& c : cases)
    {
        const int main = c.element.find("Octave") != std::string::npos ? 27 : kLevel;
        mModel.Get(main).value = c.value;
        ISlider& slider = Build(c.element);
        mModel.SetFromHost(kAmount, c.amount);
        mModel.SetFromHost(kDeviation, c.deviation);
        auto& random = Feature<WithFaderRandomAndTooltip>();
        EXPECT_EQ(random.GeneratedText(), c.text) << c.what;
        // Hovering hands the text to the slider; a press clears the draw.
        int id = main;
        random.HandleMouseEvent(SliderMouseKind::kMove, MouseAt(slider, 20, 50), id);
        EXPECT_EQ(slider.mTooltipText, c.text) << c.what;
        random.HandleMouseEvent(SliderMouseKind::kPress, MouseAt(slider, 20, 50, kLeft), id);
        EXPECT_FLOAT_EQ(mModel.Get(kDeviation).value, 0.5f) << c.what;
        slider.mouseUp(MouseAt(slider, 20, 50));
    }
    // Locked: no text.
    mModel.Add(26, "Lock");
    Build(plain.substr(0, plain.size() - 9) +
          R"(<multiple_params param="Lock" title="rand-lock"/></slider>)");
    mModel.SetFromHost(kAmount, 0.5f);
    mModel.SetFromHost(kDeviation, 1.0f);
    mModel.SetFromHost(26, 1.0f);
    EXPECT_EQ(Feature<WithFaderRandomAndTooltip>().GeneratedText(), "");
}

TEST_F(SliderLaterFeaturesTest, RandomFaderSlots)
{
    DeclarativeUI::SignalSlotEntry entry;
    auto call = [&](ISlider& slider, const char* name, int value)
    {
        ASSERT_TRUE(slider.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void(int)>>(entry.mValue)(value);
    };
    mModel.Get(kDeviation).value = 0.9f;
    ISlider& slider =
        Build(R"(<slider param="Level" type="radomfaderandtooltip" fader-size="8" off-color="ff101010">)" +
              std::string(kRandomBinding) + "</slider>");
    auto& random = Feature<WithFaderRandomAndTooltip>();
    const std::pair<int, bool> offCases[] = {{1, true}, {2, false}, {1, true}, {0, false}};
    for (const auto& [argument, off] : offCases)
    {
        call(slider, "SetOff", argument);
        EXPECT_EQ(random.off, off) << argument;
    }
    const std::pair<int, bool> backgroundCases[] = {{0, false}, {3, true}, {-1, false}};
    for (const auto& [argument, shown] : backgroundCases)
    {
        call(slider, "ShowRandomBackground", argument);
        EXPECT_EQ(random.showRandomBackground, shown) << argument;
    }
    // A signal without arguments (a button's click) drives it.
    ASSERT_TRUE(slider.GetSlot("ResetDeviation", entry));
    boost::any_cast<std::function<void()>>(entry.mValue)();
    EXPECT_FLOAT_EQ(mModel.Get(kDeviation).value, 0.5f);
    // Without an off colour or a deviation parameter those slots are absent.
    ISlider& bare = Build(R"(<slider param="Level" type="radomfaderandtooltip" fader-size="8"/>)");
    EXPECT_FALSE(bare.GetSlot("SetOff", entry));
    EXPECT_FALSE(bare.GetSlot("ResetDeviation", entry));
    EXPECT_TRUE(bare.GetSlot("ShowRandomBackground", entry));
}

// ---- Auto-fade and folding handle -----------------------------------------------------------------------

TEST_F(SliderLaterFeaturesTest, AnAutoFadeSliderAppearsOnActivityAndFadesAfterItsIdleTime)
{
    ISlider& slider = Build(
        R"(<slider param="Level" type="autofade" fade-in-time-ms="100" idle-time-ms="200" fade-out-time-ms="100" hide-when-transparent="1"/>)");
    auto& fade = Feature<WithAutoFade>();
    slider.setVisible(true);
    EXPECT_FLOAT_EQ(slider.getAlpha(), 0.0f);
    mModel.SetFromHost(kLevel, 0.8f);
    EXPECT_EQ(fade.phase, WithAutoFade::Phase::fadingIn);
    double now = fade.lastTickMs;
    fade.Step(now += 50);
    EXPECT_NEAR(fade.opacity, 0.5f, 1e-3f);
    fade.Step(now += 60);
    EXPECT_EQ(fade.phase, WithAutoFade::Phase::shown);
    EXPECT_FLOAT_EQ(slider.getAlpha(), 1.0f);
    fade.Step(now = fade.lastActivityMs + 250);
    EXPECT_EQ(fade.phase, WithAutoFade::Phase::fadingOut);
    fade.Step(now += 150);
    EXPECT_EQ(fade.phase, WithAutoFade::Phase::idle);
    EXPECT_FALSE(slider.isVisible());
    // Held by the slot, it never fades out.
    fade.SetForceFadeIn(true);
    EXPECT_TRUE(slider.isVisible());
    fade.Step(now = fade.lastTickMs + 200);
    fade.Step(now += 1000);
    EXPECT_EQ(fade.phase, WithAutoFade::Phase::shown);
    // The idle time defaults to the fade-in time; without hide-when-transparent
    // the slider's visibility is left alone.
    ISlider& plain = Build(R"(<slider param="Level" type="autofade" fade-in-time-ms="300"/>)");
    EXPECT_EQ(Feature<WithAutoFade>().idleMs, 300u);
    EXPECT_EQ(Feature<WithAutoFade>().fadeOutMs, 100u);
    plain.setVisible(false);
    mModel.SetFromHost(kLevel, 0.3f);
    mModel.SetFromHost(kLevel, 0.4f);
    EXPECT_EQ(Feature<WithAutoFade>().phase, WithAutoFade::Phase::fadingIn);
    EXPECT_FALSE(plain.isVisible());
    // "hide-when-transparent" is a number: any non-zero one hides.
    Build(R"(<slider param="Level" type="autofade" hide-when-transparent="2"/>)");
    EXPECT_TRUE(Feature<WithAutoFade>().hideWhenTransparent);
    Build(R"(<slider param="Level" type="autofade" hide-when-transparent="0"/>)");
    EXPECT_FALSE(Feature<WithAutoFade>().hideWhenTransparent);
}

TEST_F(SliderLaterFeaturesTest, TheFoldingHandleUnfoldsWhileThePointerIsOverWithAnEasedAnimation)
{
    Build(
        R"(<slider param="Level" type="autofold" fader-size="8" fader-padding-width="9" fader-padding-fold-width="1" fold-animation-duration-ms="100"/>)");
    auto& fold = Feature<WithAutoFoldFader>();
    EXPECT_EQ(fold.paddingWidth, 1);
    // Eased: a quarter of the way at a quarter of the time is 1/8 of the travel.
    const std::pair<double, int> steps[] = {{25, 2}, {50, 5}, {75, 8}, {100, 9}, {101, 9}};
    fold.watcher->mOnEnter();
    const double start = fold.animationStartMs;
    for (const auto& [ms, padding] : steps)
    {
        fold.Animate(start + ms);
        EXPECT_EQ(fold.paddingWidth, padding) << ms << " ms";
    }
    EXPECT_FALSE(fold.timer->isTimerRunning());
    // Leaving half-way into a fold-in restarts from the present padding.
    fold.watcher->mOnExit();
    fold.Animate(fold.animationStartMs + 50);
    EXPECT_EQ(fold.paddingWidth, 5);
    fold.watcher->mOnEnter();
    EXPECT_FLOAT_EQ(fold.startWidth, 5.0f);
    fold.Animate(fold.animationStartMs + 200);
    EXPECT_EQ(fold.paddingWidth, 9);
    // Zero duration: the first tick jumps to the target.
    Build(
        R"(<slider param="Level" type="autofold" fader-size="8" fader-padding-width="9" fold-animation-duration-ms="0"/>)");
    auto& instant = Feature<WithAutoFoldFader>();
    EXPECT_EQ(instant.paddingWidth, 0);
    instant.watcher->mOnEnter();
    instant.Animate(instant.animationStartMs + 1);
    EXPECT_EQ(instant.paddingWidth, 9);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
