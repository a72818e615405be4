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

constexpr const char* kMagnet =
    R"(<slider param="Level" type="magnetic" unbounded-drag="0"><zone val="0.5" size="0.2" tooltip="Centre {nval*100}"/></slider>)";

TEST_F(SliderLaterFeaturesTest, AMagnetHoldsItsValueOverItsOwnStretchOfTravel)
{
    struct Case
    {
        float start;
        float pixels;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 10.0f, 0.5f},                         // inside the zone's half stretch
        {0.5f, 50.0f, 0.5f + 50 * kPerPixel - 0.1f}, // out of it: the half stretch is travel only
        {0.3f, 50.0f, 0.5f},                         // from below, caught by the zone
        {0.3f, 100.0f, 0.3f + 100 * kPerPixel - 0.2f},
        {0.5f, -50.0f, 0.5f - 50 * kPerPixel + 0.1f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.start;
        ISlider& slider = Build(kMagnet);
        Drag(slider, c.pixels);
        EXPECT_NEAR(mModel.Get(kLevel).value, c.expected, 1e-4f) << c.start << " + " << c.pixels << " px";
        EXPECT_EQ(mModel.Get(kLevel).openGestures, 0);
    }
}

TEST_F(SliderLaterFeaturesTest, MagnetWheelStepsLabelsAndErrors)
{
    mModel.Get(kLevel).value = 0.2f;
    EXPECT_TRUE(Build(R"(<slider param="Level" type="magnetic"><zone val="0.5" size="0.2"/></slider>)")
                    .GetMagnetZonesUnlabelled());
    ISlider& slider = Build(kMagnet);
    EXPECT_FALSE(slider.GetMagnetZonesUnlabelled());
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    int id = kLevel;
    EXPECT_TRUE(slider.HandleMouseWheel(MouseAt(slider, 20, 50), wheel, id));
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.5f);
    // Past the last zone there is nowhere to jump: the step is still taken.
    EXPECT_TRUE(slider.HandleMouseWheel(MouseAt(slider, 20, 50), wheel, id));
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.5f);
    wheel.isInertial = true;
    EXPECT_FALSE(slider.HandleMouseWheel(MouseAt(slider, 20, 50), wheel, id));

    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.back().valueText, "Centre 50.00");
    // Outside a labelled zone the slider's own entry stands once.
    mModel.SetFromHost(kLevel, 0.9f);
    entries.clear();
    slider.CollectParamEntries(entries);
    EXPECT_EQ(entries.size(), 1u);

    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="magnetic"/>)"),
              "(Later) WithMagnetism: need at least one <zone>.");
    EXPECT_EQ(
        ErrorOf(
            R"(<slider param="Level" type="magnetic"><zone val="0.5" size="0.1"/><magnet-values norm-values="0.2"/></slider>)"),
        "(Later) WithMagnetism: <zone> and <magnet-values> are exclusive.");
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="magnetic"><zone val="0.5"/></slider>)"),
              "(Later) WithMagnetism: zones with val or mapped-val must have a size or from/to attributes");
    EXPECT_EQ(
        ErrorOf(R"(<slider param="Level" type="magnetic"><zone val="0.5" from="0.6" to="0.4"/></slider>)"),
        "(Later) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'.");
    EXPECT_EQ(
        ErrorOf(
            R"(<slider param="Level" type="magnetic"><zone val-from="0.2" val-to="0.4" size="0.1"/></slider>)"),
        "(Later) WithMagnetism: size is only for zones with a single 'val'.");
    EXPECT_EQ(
        ErrorOf(R"(<slider param="Level" type="magnetic"><magnet-values dead-zone-size="0.1"/></slider>)"),
        "(Later) magnet-values: needs either norm-values or mapped-values attribute.");
}

// ---- Modulation amount ---------------------------------------------------------------------------------

TEST_F(SliderLaterFeaturesTest, WhileActiveADragEditsTheAmountPastItsDeadZone)
{
    struct Case
    {
        const char* attributes;
        float pixels;
        float amount;
        float level;
    };
    constexpr float kStep = WithModulationDisplay::kAmountSensitivity;
    constexpr float kHalfZone = WithModulationDisplay::kDefaultDeadZone / 2;
    const Case cases[] = {
        // Not active: the value moves, the amount stays.
        {"", 50.0f, 0.5f, 0.5f + 50 * kPerPixel},
        {R"( mod-assign-always-on="1")", 10.0f, 0.5f, 0.5f},
        {R"( mod-assign-always-on="1")", 50.0f, 0.5f + 50 * kStep - kHalfZone, 0.5f},
        {R"( mod-assign-always-on="1" mod-reverse="1")", 50.0f, 0.5f - 50 * kStep + kHalfZone, 0.5f},
        {R"( mod-assign-always-on="1" mod-dead-zone="0")", 10.0f, 0.5f + 10 * kStep, 0.5f},
        // Alt is the base click here: it keeps the value's drag.
        {R"( mod-assign-always-on="1" mod-base-click="alt")", 50.0f, 0.5f + 50 * kStep - kHalfZone, 0.5f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        mModel.Get(kAmount).value = 0.5f;
        ISlider& slider =
            Build(std::string(R"(<slider param="Level" type="modulation" unbounded-drag="0")") +
                  c.attributes + R"(><multiple_params param="Amount" title="mod-amount"/></slider>)");
        Drag(slider, c.pixels);
        EXPECT_NEAR(mModel.Get(kAmount).value, c.amount, 1e-4f) << c.attributes;
        EXPECT_NEAR(mModel.Get(kLevel).value, c.level, 1e-4f) << c.attributes;
        EXPECT_EQ(mModel.Get(kAmount).openGestures, 0);
    }
    // The base click drags the value.
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider = Build(
        R"(<slider param="Level" type="modulation" unbounded-drag="0" mod-assign-always-on="1" mod-base-click="alt"><multiple_params param="Amount" title="mod-amount"/></slider>)");
    Drag(slider, 50.0f, 50.0f, juce::ModifierKeys::altModifier);
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.5f + 50 * kPerPixel, 1e-4f);
}

TEST_F(SliderLaterFeaturesTest, TheModulationManagerTurnsAmountEditingOnAndOff)
{
    mModel.Get(kAmount).value = 0.7f;
    ISlider& slider = Build(
        R"(<slider param="Level" type="modfader" fader-size="8"><multiple_params param="Amount" title="mod-amount"/></slider>)");
    auto* destination = dynamic_cast<ModulationManagerDest*>(&slider);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->GetModAmountParamIndex(), 1);
    EXPECT_EQ(destination->GetModActivatedParamIndex(), -1);
    EXPECT_EQ(destination->GetModDestinationParamId(), kLevel);
    EXPECT_FLOAT_EQ(Feature<WithModulationDisplay>().amount, 0.7f);
    EXPECT_EQ(slider.mMainValueDisplayState, 0);
    destination->SetModActive(true, true);
    EXPECT_EQ(slider.mMainValueDisplayState, 2);
    int id = kLevel;
    slider.HandleMouseEvent(SliderMouseKind::kPress, MouseAt(slider, 20, 50, kLeft), id);
    EXPECT_EQ(id, kAmount);
    destination->SetModActive(false, true);
    EXPECT_EQ(slider.mMainValueDisplayState, 0);
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="modulation"/>)"),
              "(Later) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
}

// ---- Highlighted range -----------------------------------------------------------------------------------

constexpr const char* kHighlight =
    R"(<slider param="Level" type="highlight"><multiple_params param="Region" title="highlighted-region"/></slider>)";

TEST_F(SliderLaterFeaturesTest, TheRangeIsDraggedEndByEndAndSetByADoubleClick)
{
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider = Build(kHighlight);
    // No range yet: the value drags.
    Drag(slider, 25.0f);
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.6f, 1e-4f);
    EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));

    mModel.Get(kLevel).value = 0.5f;
    SetRegion(0.2f, 0.45f);
    mModel.SetFromHost(kRegion, 0.0f);
    // A press near the upper end (y 55 is 0.45) drags it up to 0.7.
    Drag(slider, 25.0f, 55.0f);
    EXPECT_NEAR(Region().first, 0.2f, 1e-5f);
    EXPECT_NEAR(Region().second, 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.5f);
    EXPECT_EQ(mModel.Get(kLevel).openGestures, 0);
    // The upper end dragged below the lower one: the ends swap.
    Drag(slider, -90.0f, 30.0f);
    EXPECT_NEAR(Region().first, 0.0f, 1e-5f);
    EXPECT_NEAR(Region().second, 0.2f, 1e-5f);

    slider.mouseDoubleClick(MouseAt(slider, 20, 50));
    EXPECT_NEAR(Region().first, 0.5f, 1e-5f);
    EXPECT_NEAR(Region().second, 0.75f, 1e-5f);
    auto& highlight = dynamic_cast<Highlightable&>(slider);
    EXPECT_EQ(highlight.GetHighlightParamId(), kRegion);
    highlight.RemoveHighlight();
    EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));
    highlight.SetDefaultHighlight();
    EXPECT_NEAR(Region().second, 0.75f, 1e-5f);

    mModel.Get(kRegion).data.resize(4);
    EXPECT_EQ(ErrorOf(kHighlight),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. "
              "(min value & max value)Later");
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="highlight"/>)"),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component Later");
}

// ---- Random fader ----------------------------------------------------------------------------------------

TEST_F(SliderLaterFeaturesTest, TheGeneratedValueFollowsAmountDeviationAndLock)
{
    mModel.Get(kLevel).value = 0.4f;
    ISlider& slider = Build(
        R"(<slider param="Level" type="randomfader" fader-size="8" rand-color="80ffffff"><multiple_params param="Amount" title="rand-amount"/><multiple_params param="Deviation" title="deviation"/></slider>)");
    auto& random = Feature<WithFaderRandom>();
    mModel.SetFromHost(kAmount, 0.2f);
    mModel.SetFromHost(kDeviation, 1.0f);
    EXPECT_FLOAT_EQ(random.amount, 0.2f);
    EXPECT_FLOAT_EQ(random.deviation, 1.0f);
    EXPECT_NEAR(random.GeneratedValue(), 0.6f, 1e-5f);
    mModel.SetFromHost(kDeviation, 0.0f);
    EXPECT_NEAR(random.GeneratedValue(), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(WithFaderRandom::Triangle(0.75f), 0.5f);
    // The random fader has no attribute rows of its own, not even the fader's.
    EXPECT_EQ(slider.GetAttributeTable().Find("fader-size"), nullptr);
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
}

TEST_F(SliderLaterFeaturesTest, TheFoldingHandleUnfoldsWhileThePointerIsOver)
{
    Build(
        R"(<slider param="Level" type="autofold" fader-size="8" fader-padding-width="6" fader-padding-fold-width="1" fold-animation-duration-ms="100"/>)");
    auto& fold = Feature<WithAutoFoldFader>();
    EXPECT_EQ(fold.paddingWidth, 1);
    fold.watcher->mOnEnter();
    fold.Animate(fold.lastStepMs + 50);
    EXPECT_TRUE(fold.paddingWidth == 3 || fold.paddingWidth == 4) << fold.paddingWidth;
    fold.Animate(fold.lastStepMs + 60);
    EXPECT_EQ(fold.paddingWidth, 6);
    fold.watcher->mOnExit();
    fold.Animate(fold.lastStepMs + 200);
    EXPECT_EQ(fold.paddingWidth, 1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
