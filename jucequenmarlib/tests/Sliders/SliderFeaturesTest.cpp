// The feature mix-ins of composed sliders, driven on real parameters.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "DeclarativeCore/SignalSlotEntry.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/features/WithCustomResetValue.h"
#include "widgets/sliders/features/WithDiscretization.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithFeedback.h"
#include "widgets/sliders/features/WithHideOnDefaultValue.h"
#include "widgets/sliders/features/WithMappedSensitivity.h"
#include "widgets/sliders/features/WithParamConstrainer.h"
#include "widgets/sliders/features/WithParamSum.h"
#include "widgets/sliders/features/WithSecondaryParam.h"
#include "widgets/sliders/features/WithSwitch.h"
#include "widgets/sliders/features/WithVaryingColor.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
/// A second continuous parameter beside "Level".
constexpr int kOther = 20;
constexpr int kThird = 21;

/// Sliders of the factory, 40 x 100 (200 x 40 when horizontal), not on
/// screen, over "Level", "Other" and "Third" (continuous 0..1).
class SliderFeaturesTest : public Testing::SliderFixture
{
protected:
    SliderFeaturesTest()
    {
        mModel.Add(kOther, "Other").value = 0.3f;
        mModel.Add(kThird, "Third").value = 0.6f;
    }

    ISlider& Build(const std::string& element)
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "Feature", nullptr, mRegistry);
        mSlider->setBounds(mSlider->mHorizontal == 1 ? juce::Rectangle<int>(0, 0, 200, 40)
                                                     : juce::Rectangle<int>(0, 0, 40, 100));
        mSlider->UpdateAfterChildrenLoading();
        return *mSlider;
    }

    template <class Mixin> Mixin& Feature() { return dynamic_cast<Mixin&>(*mSlider); }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Build(element); });
    }

    /// A vertical press at (20, y0), drag steps of upward travel, release.
    void Drag(ISlider& slider, std::initializer_list<float> travel, int modifiers = 0,
              int releaseModifiers = -1, float y0 = 50.0f)
    {
        const float x0 = 20.0f;
        slider.mouseDown(MouseAt(slider, x0, y0, modifiers | kLeft, x0, y0));
        float last = 0.0f;
        for (const float t : travel)
        {
            slider.mouseDrag(MouseAt(slider, x0, y0 - t, modifiers | kLeft, x0, y0));
            last = t;
        }
        slider.mouseUp(
            MouseAt(slider, x0, y0 - last, releaseModifiers < 0 ? modifiers : releaseModifiers, x0, y0));
    }

    template <class... Args> void CallSlot(ISlider& slider, const std::string& name, Args... args)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(slider.GetSlot(name, entry)) << name;
        auto* slot = boost::any_cast<std::function<void(Args...)>>(&entry.mValue);
        ASSERT_NE(slot, nullptr) << name;
        (*slot)(args...);
    }

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

// ---- Fader handle ---------------------------------------------------------------------------------

TEST_F(SliderFeaturesTest, FaderConfigurationErrorsNameTheFault)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<slider param="Level" type="fader" fader-size="20" fader-shape="star"/>)",
         "Feature: Fader shape star doesn't exist."},
        {R"(<slider param="Level" type="fader"/>)", "Fader Feature needs a fader-image or a fader-size"},
        {R"(<slider param="Level" type="fader" fader-size="20" fader-image-hover="h.png"/>)",
         "Fader Feature needs a fader-image to have a fader-image-hover"},
        {R"(<slider param="Level" type="fader" fader-size="20" fader-with-text="1" fader-with-static-text="1"/>)",
         "Feature: cannot have both fader-display-text and fader-display-static-text."},
        {R"(<slider param="Level" type="fader" fader-image="missing.png"/>)",
         "Fader image missing.png doesn't exist."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.element), c.message) << c.element;
}

TEST_F(SliderFeaturesTest, FaderSettingsFollowTheirDefaultsAndSwitches)
{
    struct Case
    {
        const char* attributes;
        bool glow;
        float glowSize;
        int padding;
        DragReleasePos release;
    };
    const Case cases[] = {
        {"", false, 17.0f, 0, DragReleasePos::value},
        {R"(fader-glow-size="5")", true, 5.0f, 0, DragReleasePos::value},
        {R"(fader-glow-size="5" fader-glow="false")", false, 5.0f, 0, DragReleasePos::value},
        {R"(fader-glow-size="-1")", false, 17.0f, 0, DragReleasePos::value},
        {R"(fader-padding-width="-3" automatic-reset-ms="100")", false, 17.0f, 0, DragReleasePos::middle},
        {R"(fader-padding-width="4" drag-release-pos="click")", false, 17.0f, 4, DragReleasePos::click},
    };
    for (const Case& c : cases)
    {
        ISlider& slider = Build(std::string(R"(<slider param="Level" type="fader" fader-size="20" )") +
                                c.attributes + "/>");
        const WithFader& fader = Feature<WithFader>();
        EXPECT_EQ(fader.glow, c.glow) << c.attributes;
        EXPECT_FLOAT_EQ(fader.glowSize, c.glowSize) << c.attributes;
        EXPECT_EQ(fader.paddingWidth, c.padding) << c.attributes;
        EXPECT_EQ(slider.mDragReleasePos, c.release) << c.attributes;
    }
}

TEST_F(SliderFeaturesTest, APressBesideTheHandleJumpsThereAndOneOnItDragsNormally)
{
    struct Case
    {
        const char* attributes;
        float pressY;
        float expected;
    };
    // Level 0.5 on a 100-pixel-high fader with a 20-pixel handle: the
    // handle covers y 40 to 60.
    const Case cases[] = {
        {"", 25.0f, 0.75f},
        {R"(reverse="1")", 25.0f, 0.25f},
        {"", 50.0f, 0.5f},
        {R"(jump-to-mouse="0")", 25.0f, 0.5f},
        {R"(fader-hit-box-expand="40")", 25.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        level.value = 0.5f;
        level.beginEdits = level.endEdits = level.openGestures = 0;
        ISlider& slider =
            Build(std::string(R"(<slider param="Level" type="fader" fader-size="20" unbounded-drag="0" )") +
                  c.attributes + "/>");
        slider.mouseDown(MouseAt(slider, 20.0f, c.pressY, kLeft, 20.0f, c.pressY));
        EXPECT_NEAR(level.value, c.expected, 1e-6f) << c.attributes;
        slider.mouseUp(MouseAt(slider, 20.0f, c.pressY, 0, 20.0f, c.pressY));
        EXPECT_EQ(level.openGestures, 0) << c.attributes;
        EXPECT_EQ(level.beginEdits, 1) << c.attributes;
    }
    // A press on the handle is followed by an ordinary drag.
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider = Build(R"(<slider param="Level" type="fader" fader-size="20" unbounded-drag="0"/>)");
    Drag(slider, {25.0f});
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.6f, 1e-5f);
}

TEST_F(SliderFeaturesTest, FaderHitTestsPopupAndDiscreteSensitivity)
{
    mModel.Get(kLevel).value = 0.5f;
    ISlider& shown = Build(
        R"(<slider param="Level" type="fader" fader-size="20" enable-hit-test="1" fader-color="ff00ff00"/>)");
    EXPECT_TRUE(shown.hitTest(20, 45));
    EXPECT_FALSE(shown.hitTest(20, 30));
    EXPECT_EQ(Feature<WithFader>().GetPopupPosition(), juce::Point<int>(INT_MAX, INT_MAX));
    ISlider& hidden = Build(R"(<slider param="Level" type="fader" fader-size="20" enable-hit-test="1"/>)");
    EXPECT_FALSE(hidden.hitTest(20, 45));
    Build(
        R"(<slider param="Level" type="fader" fader-size="20" fader-padding-width="3" fader-tooltip-tracking="1"/>)");
    EXPECT_EQ(Feature<WithFader>().GetPopupPosition(), juce::Point<int>(37, 50));

    struct Case
    {
        const char* element;
        int modifiers;
        float expected;
    };
    const Case cases[] = {
        {R"(<slider param="Steps" type="fader" fader-size="20"/>)", 0, 0.005f},
        {R"(<slider param="Steps" type="fader" fader-size="20"/>)", kCtrl, 1000.0f},
        {R"(<slider param="Steps" type="fader" fader-size="20"/>)", kRight, 1000.0f},
        {R"(<slider param="Steps" type="fader" fader-size="20" horizontal="1"/>)", 0, 1000.0f},
        {R"(<slider param="Steps" type="fader" fader-size="20" follow-mouse="1"/>)", 0, 1000.0f},
        {R"(<slider param="Level" type="fader" fader-size="20"/>)", 0, 1000.0f},
    };
    for (const Case& c : cases)
    {
        ISlider& slider = Build(c.element);
        EXPECT_FLOAT_EQ(Feature<WithFader>().GetSensitivity(MouseAt(slider, 10, 10, c.modifiers),
                                                            slider.GetMainParamId()),
                        c.expected)
            << c.element << " " << c.modifiers;
    }
}

TEST_F(SliderFeaturesTest, FaderColourSlotsTakeHexadecimalTextAndIgnoreOtherText)
{
    ISlider& slider = Build(R"(<slider param="Level" type="fader" fader-size="20"/>)");
    CallSlot<const std::string&>(slider, "SetFaderColor", std::string("ff102030"));
    EXPECT_EQ(Feature<WithFader>().colour, juce::Colour(0xff102030u));
    CallSlot<const std::string&>(slider, "SetFaderColor", std::string("not a colour"));
    EXPECT_EQ(Feature<WithFader>().colour, juce::Colour(0xff102030u));
    // A path that cannot be stored reaches the slot's caller, which logs it.
    EXPECT_EQ(Testing::ThrownMessage(
                  [&] { CallSlot<const std::string&>(slider, "SetFaderImage", std::string("missing.png")); }),
              "Fader image missing.png doesn't exist.");
}

// ---- Secondary parameter --------------------------------------------------------------------------

constexpr const char* kDoubleSlider =
    R"(<slider param="Level" type="double" unbounded-drag="0"><multiple_params param="Other" title="secondary"/></slider>)";

TEST_F(SliderFeaturesTest, ShiftOrRightDragsEditTheSecondaryFromPressToRelease)
{
    struct Case
    {
        int pressModifiers;
        int releaseModifiers;
        float level;
        float other;
    };
    const Case cases[] = {
        {0, 0, 0.6f, 0.3f},
        {kShift, kShift, 0.5f, 0.4f},
        {kRight, kRight, 0.5f, 0.4f},
        // Shift let go before the button: the secondary's gesture still ends.
        {kShift, 0, 0.5f, 0.4f},
        // Shift pressed only at the release: the main gesture ends.
        {0, kShift, 0.6f, 0.3f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        FakeParam& other = mModel.Get(kOther);
        level.value = 0.5f;
        other.value = 0.3f;
        level.openGestures = other.openGestures = 0;
        ISlider& slider = Build(kDoubleSlider);
        Drag(slider, {25.0f}, c.pressModifiers, c.releaseModifiers);
        EXPECT_NEAR(level.value, c.level, 1e-5f) << c.pressModifiers << "/" << c.releaseModifiers;
        EXPECT_NEAR(other.value, c.other, 1e-5f) << c.pressModifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(level.openGestures, 0) << c.pressModifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(other.openGestures, 0) << c.pressModifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(slider.mMainParamIndex, 0);
    }
}

TEST_F(SliderFeaturesTest, SecondaryDoubleClickTooltipAndMissingTitle)
{
    mModel.Get(kOther).value = 0.9f;
    mModel.Get(kOther).defaultValue = 0.2f;
    mModel.Get(kLevel).value = 0.7f;
    ISlider& slider = Build(kDoubleSlider);
    slider.mouseDoubleClick(MouseAt(slider, 20, 50, kShift));
    EXPECT_FLOAT_EQ(mModel.Get(kOther).value, 0.2f);
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.7f);

    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].displayName, "Other");
    Build(
        R"(<slider param="Level" type="double" hide-secondary-tooltip="1"><multiple_params param="Other" title="secondary"/></slider>)");
    entries.clear();
    mSlider->CollectParamEntries(entries);
    EXPECT_EQ(entries.size(), 1u);

    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="double"/>)"),
              "(Feature) WithSecondaryParam requires a multiple-param with title \"secondary\" ");
}

// ---- Feedback display ----------------------------------------------------------------------------

std::vector<std::uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST_F(SliderFeaturesTest, PlainFeedbackFollowsItsParameterReversedWhenAsked)
{
    mModel.Get(kOther).value = 0.3f;
    Build(
        R"(<slider param="Level" type="feedback" feedback-reverse="1"><multiple_params param="Other" title="feedback"/></slider>)");
    mModel.SetFromHost(kOther, 0.3f);
    EXPECT_FLOAT_EQ(Feature<WithFeedback>().record.mValue, 0.7f);
    mModel.SetFromHost(kOther, 0.1f);
    EXPECT_FLOAT_EQ(Feature<WithFeedback>().record.mValue, 0.9f);
}

TEST_F(SliderFeaturesTest, DataFeedbackKeepsARollingHistoryOfItsWindow)
{
    FakeParam& data = mModel.Get(kThird);
    data.isData = true;
    data.data = FloatBytes({0.1f, 0.2f, 0.3f, 0.4f});
    ISlider& slider = Build(
        R"(<slider param="Level" type="feedback"><multiple_params param="Third" title="feedback"/></slider>)");
    WithFeedback& feedback = Feature<WithFeedback>();
    EXPECT_EQ(feedback.dataSize, 16u);
    EXPECT_EQ(feedback.historySize, 16u);
    mModel.SetFromHost(kThird, 0.0f);
    data.data = FloatBytes({0.9f, 0.5f, 0.6f, 0.05f});
    mModel.SetFromHost(kThird, 0.0f);
    EXPECT_EQ(feedback.history.size(), 8u);
    EXPECT_FLOAT_EQ(feedback.record.mFrom, 0.05f);
    EXPECT_FLOAT_EQ(feedback.record.mTo, 0.9f);
    // The newest sample has factor 1, older ones less.
    EXPECT_FLOAT_EQ(feedback.record.mStartAlphaFactor, 1.0f);
    EXPECT_FLOAT_EQ(feedback.record.mEndAlphaFactor, 13.0f / 16.0f);
    EXPECT_NEAR(feedback.record.mValue, (0.1f + 0.2f + 0.3f + 0.4f + 0.9f + 0.5f + 0.6f + 0.05f) / 8.0f,
                1e-6f);
    for (int change = 0; change < 5; ++change)
        mModel.SetFromHost(kThird, 0.0f);
    EXPECT_EQ(feedback.history.size(), 16u);

    // Hiding empties the history; showing again starts a new one.
    CallSlot<int>(slider, "HideShowFeedback", 1);
    EXPECT_TRUE(feedback.history.empty());
    EXPECT_FLOAT_EQ(feedback.record.mValue, -1.0f);
    CallSlot<int>(slider, "HideShowFeedback", 0);
    mModel.SetFromHost(kThird, 0.0f);
    EXPECT_EQ(feedback.history.size(), 4u);

    // Bytes are scaled to 0..1; one sample is its own minimum, maximum and mean.
    data.data = {255, 0};
    Build(
        R"(<slider param="Level" type="feedback" feedback-data-type="byte" feedback-data-size="1" feedback-history-size="1"><multiple_params param="Third" title="feedback"/></slider>)");
    mModel.SetFromHost(kThird, 0.0f);
    const SpanRecord one = Feature<WithFeedback>().record;
    EXPECT_FLOAT_EQ(one.mFrom, 1.0f);
    EXPECT_FLOAT_EQ(one.mTo, 1.0f);
    EXPECT_FLOAT_EQ(one.mValue, 1.0f);
    EXPECT_FLOAT_EQ(one.mStartAlphaFactor, 1.0f);

    data.data = FloatBytes({0.1f, 0.2f, 0.3f, 0.4f});
    struct Error
    {
        const char* attributes;
        const char* message;
    };
    const Error errors[] = {
        {R"(feedback-data-size="6")",
         "Feature: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {R"(feedback-data-offset="8" feedback-data-size="16")",
         "Feature: bad data size. Param has size 16, feedback-data-offset is 8, feedback-data-size is "
         "16(total: 24)."},
        {R"(feedback-data-type="double")", "Feature: feedback-data-type unknown: double"},
    };
    for (const Error& e : errors)
        EXPECT_EQ(ErrorOf(std::string(R"(<slider param="Level" type="feedback" )") + e.attributes +
                          R"(><multiple_params param="Third" title="feedback"/></slider>)"),
                  e.message)
            << e.attributes;
}

TEST_F(SliderFeaturesTest, TheAssignedParameterShowsAndHidesTheFeedbackAndTheSlider)
{
    ISlider& slider = Build(
        R"(<slider param="Level" type="faderfeedback" fader-size="10" feedback-hide-main-param="1" hide-slider-if-not-assigned="1"><multiple_params param="Other" title="feedback"/><multiple_params param="Third" title="assigned"/></slider>)");
    slider.setVisible(true);
    mModel.SetFromHost(kThird, 0.4f);
    EXPECT_FALSE(Feature<WithFeedback>().shown);
    EXPECT_FALSE(slider.isVisible());
    EXPECT_EQ(slider.mMainValueDisplayState, 0);
    mModel.SetFromHost(kThird, 0.6f);
    EXPECT_TRUE(Feature<WithFeedback>().shown);
    EXPECT_TRUE(slider.isVisible());
    EXPECT_EQ(slider.mMainValueDisplayState, 2);
}

// ---- Value look -----------------------------------------------------------------------------------

TEST_F(SliderFeaturesTest, HideComponentModeMakesTheDefaultValueInvisible)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.5f;
    level.defaultValue = 0.5f;
    ISlider& slider = Build(R"(<slider param="Level" type="hiddenandvarying" hide-component-mode="1"/>)");
    EXPECT_FLOAT_EQ(slider.getAlpha(), 0.0f);
    mModel.SetFromHost(kLevel, 0.51f);
    EXPECT_FLOAT_EQ(slider.getAlpha(), 1.0f);
    mModel.SetFromHost(kLevel, 0.5f);
    EXPECT_FLOAT_EQ(slider.getAlpha(), 0.0f);
    // The displayed value of a reversed slider is compared with the default as stored.
    level.value = 0.5f;
    level.defaultValue = 0.25f;
    Build(R"(<slider param="Level" type="hiddenandvarying" hide-component-mode="1" reverse="1"/>)");
    mModel.SetFromHost(kLevel, 0.75f);
    EXPECT_FLOAT_EQ(mSlider->getAlpha(), 0.0f);
}

TEST_F(SliderFeaturesTest, VaryingColourBlendsOrRampsTheBackground)
{
    struct Case
    {
        const char* attributes;
        float value;
        juce::uint32 expected;
    };
    const Case cases[] = {
        {R"(neutral-color="ff000000" positive-color="ffffffff" negative-color="ffff0000")", 0.75f,
         0xff7f7f7fu},
        {R"(neutral-color="ff000000" positive-color="ffffffff" negative-color="ffff0000")", 0.5f,
         0xff000000u},
        {R"(neutral-color="ff000000" positive-color="ffffffff" negative-color="ffff0000")", 0.0f,
         0xffff0000u},
        {"", 0.5f, 0x80204060u},
        {"", 0.0f, 0xff204060u},
        {"", 1.0f, 0xff204060u},
        {R"(min-alpha="0" max-alpha="1" alpha-origin="0")", 0.25f, 0x40204060u},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        ISlider& slider =
            Build(std::string(R"(<slider param="Level" type="hiddenandvarying" )") + c.attributes + "/>");
        // The background colour is the component's own, set by the builder.
        slider.SetBackgroundColour(juce::Colour(0xff204060u));
        slider.UpdateViewFromModel(kLevel);
        EXPECT_EQ(slider.GetBackground().GetColour().getARGB(), c.expected)
            << c.attributes << " @ " << c.value;
    }
    struct Error
    {
        const char* attributes;
        const char* message;
    };
    const Error errors[] = {
        {R"(min-alpha="1.5")", "(Feature) WithVaryingColor: Invalid min alpha"},
        {R"(max-alpha="0.3")", "(Feature) WithVaryingColor: Invalid max alpha"},
        {R"(alpha-origin="-0.1")", "(Feature) WithVaryingColor: Invalid alpha origin"},
    };
    for (const Error& e : errors)
        EXPECT_EQ(
            ErrorOf(std::string(R"(<slider param="Level" type="hiddenandvarying" )") + e.attributes + "/>"),
            e.message);
}

// ---- Switch zone ----------------------------------------------------------------------------------

constexpr const char* kSwitchSlider =
    R"(<slider param="Level" type="switch" unbounded-drag="0" tooltip-on="Off the scale" tooltip-off="Normal"><multiple_params param="Other" title="Switch"/></slider>)";

TEST_F(SliderFeaturesTest, DraggingPastTheEndTurnsTheSwitchOnAndBackOff)
{
    FakeParam& level = mModel.Get(kLevel);
    FakeParam& other = mModel.Get(kOther);
    level.value = 0.1f;
    other.value = 0.0f;
    ISlider& slider = Build(kSwitchSlider);
    const float x = 20.0f;
    slider.mouseDown(MouseAt(slider, x, 50, kLeft, x, 50));
    // 25 pixels down bring the value to 0; the next 30 (0.12) stay under
    // the threshold; 40 more (0.16 from the new anchor) turn it on.
    slider.mouseDrag(MouseAt(slider, x, 75, kLeft, x, 50));
    EXPECT_NEAR(level.value, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(other.value, 0.0f);
    slider.mouseDrag(MouseAt(slider, x, 105, kLeft, x, 50));
    EXPECT_FLOAT_EQ(other.value, 0.0f);
    slider.mouseDrag(MouseAt(slider, x, 115, kLeft, x, 50));
    EXPECT_FLOAT_EQ(other.value, 1.0f);
    EXPECT_EQ(slider.mMainValueDisplayState, 1);
    // Back up by more than 0.15 turns it off; the value stays at the end.
    slider.mouseDrag(MouseAt(slider, x, 70, kLeft, x, 50));
    EXPECT_FLOAT_EQ(other.value, 0.0f);
    EXPECT_EQ(slider.mMainValueDisplayState, 0);
    EXPECT_NEAR(level.value, 0.0f, 1e-6f);
    slider.mouseUp(MouseAt(slider, x, 70, 0, x, 50));
    EXPECT_EQ(level.openGestures, 0);
    EXPECT_EQ(other.openGestures, 0);

    // Automation turning the switch on moves the value to the end.
    level.value = 0.4f;
    mModel.SetFromHost(kOther, 1.0f);
    EXPECT_TRUE(Feature<WithSwitch>().switchOn);
    EXPECT_FLOAT_EQ(level.value, 0.0f);
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].valueText, "Off the scale");
    mModel.SetFromHost(kOther, 0.0f);
    entries.clear();
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].valueText, "Normal");
}

TEST_F(SliderFeaturesTest, SwitchSettingsAndErrors)
{
    struct Case
    {
        const char* attributes;
        float on;
        float off;
        bool atMin;
    };
    const Case cases[] = {
        {"", 1.0f, 0.0f, true},
        {R"(switch-on-state="0.5")", 0.5f, 1.0f, true},
        {R"(switch-on-state="1" switch-on-max="1")", 1.0f, 0.0f, false},
        {R"(switch-on-min="0")", 1.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        Build(std::string(R"(<slider param="Level" type="switch" )") + c.attributes +
              R"(><multiple_params param="Other" title="Switch"/></slider>)");
        EXPECT_FLOAT_EQ(Feature<WithSwitch>().onValue, c.on) << c.attributes;
        EXPECT_FLOAT_EQ(Feature<WithSwitch>().offValue, c.off) << c.attributes;
        EXPECT_EQ(Feature<WithSwitch>().onAtMin, c.atMin) << c.attributes;
    }
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="switch"/>)"),
              "Can't find switch parameter for component Feature");
    EXPECT_EQ(
        ErrorOf(
            R"(<slider param="Level" type="switch" switch-on-min="1" switch-on-max="1"><multiple_params param="Other" title="Switch"/></slider>)"),
        "Can't have both switch-on-min & switch-on-max in Switch Slider Feature");
}

// ---- Discretization and sensitivity ---------------------------------------------------------------

TEST_F(SliderFeaturesTest, DiscretizationStepsCountFromTheRangeMinimum)
{
    struct Case
    {
        const char* attributes;
        float start;
        float delta;
        float expected;
        bool rebase;
    };
    const Case cases[] = {
        {R"(steps="5")", 0.0f, 0.1f, 0.0f, false},
        {R"(steps="5")", 0.0f, 0.13f, 0.25f, true},
        {R"(steps="5")", 0.5f, 0.0f, 0.5f, false},
        {R"(steps="3" mapping-min="-1" mapping-max="1")", 0.5f, 0.2f, 0.5f, false},
        {R"(steps="3" mapping-min="-1" mapping-max="1")", 0.5f, 0.3f, 1.0f, true},
        // Range 0.5 to 2.5 in steps of 1: 0.5, 1.5 and 2.5 are the values.
        {R"(steps="3" mapping-min="0.5" mapping-max="2.5")", 0.0f, 0.2f, 0.0f, false},
        {R"(steps="3" mapping-min="0.5" mapping-max="2.5")", 0.0f, 0.3f, 0.5f, true},
        {R"(steps="3" mapping-min="0.5" mapping-max="2.5")", 0.5f, 0.5f, 1.0f, true},
        {R"(steps="1")", 0.2f, 0.1f, -1.0f, false},
        {R"(steps="1")", 0.2f, 0.0f, 0.2f, false},
    };
    for (const Case& c : cases)
    {
        Build(std::string(R"(<slider param="Level" type="discretized" )") + c.attributes + "/>");
        const NewValue result = Feature<WithDiscretization>().Quantize(c.start, c.delta, 0);
        EXPECT_NEAR(result.mValue, c.expected, 1e-6f) << c.attributes << " " << c.start << "+" << c.delta;
        EXPECT_EQ(result.mReanchor, c.rebase) << c.attributes << " " << c.start << "+" << c.delta;
    }
    ISlider& slider =
        Build(R"(<slider param="Level" type="discretized" steps="5" apply-discretization-only-on="shift"/>)");
    EXPECT_FLOAT_EQ(Feature<WithDiscretization>().Quantize(0.0f, 0.13f, 0).mValue, -1.0f);
    EXPECT_FLOAT_EQ(Feature<WithDiscretization>().Quantize(0.0f, 0.13f, kShift).mValue, 0.25f);
    CallSlot<int>(slider, "SetNbDiscretizationSteps", 1);
    EXPECT_FLOAT_EQ(Feature<WithDiscretization>().Quantize(0.0f, 0.13f, kShift).mValue, -1.0f);

    // Dragging a discretized slider lands on steps only.
    mModel.Get(kLevel).value = 0.0f;
    ISlider& stepped = Build(R"(<slider param="Level" type="discretized" steps="5" unbounded-drag="0"/>)");
    Drag(stepped, {10.0f, 20.0f, 40.0f});
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.25f, 1e-6f);
}

TEST_F(SliderFeaturesTest, MappedSensitivityFollowsTheValueOrItsDistanceFromTheDefault)
{
    struct Case
    {
        const char* attributes;
        float value;
        bool fine;
        bool resettable;
        float expected;
    };
    const Case cases[] = {
        {"", 0.3f, false, true, 0.004f},
        {"", 0.3f, true, true, 0.00025f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01")", 0.0f, false, true, 0.002f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01")", 0.5f, false, true, 0.006f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01")", 1.0f, false, true, 0.01f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01" bipolar-sensitivity="1")", 0.5f, false, true,
         0.002f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01" bipolar-sensitivity="1")", 0.0f, false, true,
         0.01f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01" bipolar-sensitivity="1")", 1.0f, false, true,
         0.01f},
        {R"(min-sensitivity="0.002" max-sensitivity="0.01" bipolar-sensitivity="1")", 0.5f, false, false,
         0.006f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        level.value = c.value;
        level.defaultValue = 0.5f;
        level.resettable = c.resettable;
        Build(std::string(R"(<slider param="Level" type="mapped_sensitivity" )") + c.attributes + "/>");
        EXPECT_NEAR(Feature<WithMappedSensitivity>().SensitivityAt(kLevel, c.fine), c.expected, 1e-7f)
            << c.attributes << " @ " << c.value;
    }
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="mapped_sensitivity" min-sensitivity="0"/>)"),
              "(Feature) WithMappedSensitivity: Invalid min sensitivity");
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="mapped_sensitivity" max-sensitivity="-1"/>)"),
              "(Feature) WithMappedSensitivity: Invalid max sensitivity");
}

// ---- Constraint, reset and mouse parameters --------------------------------------------------------

TEST_F(SliderFeaturesTest, ConstrainedDragsStayBetweenTheOtherParameters)
{
    struct Case
    {
        const char* params;
        float upper;
        float lower;
        float travel;
        float expected;
    };
    const Case cases[] = {
        // Upper "Other" at 0.7 with a 0.1 margin: up stops at 0.6.
        {R"(<multiple_params param="Other" title="constrain-upper"/>)", 0.7f, 0.0f, 100.0f, 0.6f},
        // Lower only: up to 1, down to 0.3 + 0.05.
        {R"(<multiple_params param="Third" title="constrain-lower"/>)", 0.0f, 0.3f, 100.0f, 0.9f},
        {R"(<multiple_params param="Third" title="constrain-lower"/>)", 0.0f, 0.3f, -100.0f, 0.35f},
        // Crossing limits: the lower one wins.
        {R"(<multiple_params param="Other" title="constrain-upper"/><multiple_params param="Third" title="constrain-lower"/>)",
         0.2f, 0.6f, 10.0f, 0.65f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = 0.5f;
        ISlider& slider = Build(
            std::string(
                R"(<slider param="Level" type="constrained" unbounded-drag="0" constrain-upper-margin="0.1" constrain-lower-margin="0.05">)") +
            c.params + "</slider>");
        mModel.SetFromHost(kOther, c.upper);
        mModel.SetFromHost(kThird, c.lower);
        Drag(slider, {c.travel});
        EXPECT_NEAR(mModel.Get(kLevel).value, c.expected, 1e-5f) << c.params << " " << c.travel;
    }
    // Before any notice the limits are the whole range.
    mModel.Get(kLevel).value = 0.5f;
    ISlider& fresh = Build(
        R"(<slider param="Level" type="constrained" unbounded-drag="0"><multiple_params param="Other" title="constrain-upper"/></slider>)");
    Drag(fresh, {200.0f});
    EXPECT_NEAR(mModel.Get(kLevel).value, 1.0f, 1e-5f);
    EXPECT_EQ(
        ErrorOf(R"(<slider param="Level" type="constrained"/>)"),
        "(Feature) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
        "\"constrain-lower\"");
}

TEST_F(SliderFeaturesTest, ParameterSumsKeepResultEqualToBasePlusOffset)
{
    constexpr const char* kParams =
        R"(><multiple_params param="Other" title="sum-base"/><multiple_params param="Third" title="sum-offset"/></slider>)";
    struct Case
    {
        const char* type;
        float base;
        float offset;
        float result;
    };
    const Case forward[] = {
        {"", 0.3f, 0.5f, 0.3f},         {"bipolar", 0.3f, 0.75f, 0.8f}, {"", 0.9f, 1.0f, 1.0f},
        {"positive", 0.3f, 0.2f, 0.5f}, {"negative", 0.6f, 0.2f, 0.4f},
    };
    for (const Case& c : forward)
    {
        mModel.Get(kOther).value = c.base;
        mModel.Get(kThird).value = 0.0f;
        Build(std::string(R"(<slider param="Level" type="parametersum" sum-offset-type=")") + c.type + "\"" +
              kParams);
        mModel.SetFromHost(kThird, c.offset);
        EXPECT_NEAR(mModel.Get(kLevel).value, c.result, 1e-6f) << c.type << " " << c.base << "+" << c.offset;
    }
    // Back: a new result moves the offset, and each type inverts its own sum.
    const Case back[] = {
        {"bipolar", 0.3f, 0.65f, 0.6f}, {"positive", 0.3f, 0.3f, 0.6f}, {"negative", 0.6f, 0.2f, 0.4f}};
    for (const Case& c : back)
    {
        mModel.Get(kOther).value = c.base;
        mModel.Get(kThird).value = 0.5f;
        Build(std::string(R"(<slider param="Level" type="parametersum" sum-offset-type=")") + c.type + "\"" +
              kParams);
        mModel.SetFromHost(kLevel, c.result);
        EXPECT_NEAR(mModel.Get(kThird).value, c.offset, 1e-6f) << c.type;
        mModel.SetFromHost(kThird, mModel.Get(kThird).value);
        EXPECT_NEAR(mModel.Get(kLevel).value, c.result, 1e-6f) << c.type;
    }
    // While a preset loads, a base or result arriving leaves the offset as
    // stored; an offset arriving still sets the result.
    mModel.Get(kOther).value = 0.3f;
    mModel.Get(kThird).value = 0.5f;
    mModel.Get(kLevel).value = 0.3f;
    Build(std::string(R"(<slider param="Level" type="parametersum")") + kParams);
    mModel.mLoadInProgress = true;
    mModel.SetFromHost(kOther, 0.1f);
    mModel.SetFromHost(kLevel, 0.9f);
    EXPECT_FLOAT_EQ(mModel.Get(kThird).value, 0.5f);
    mModel.SetFromHost(kThird, 0.75f);
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.6f, 1e-6f);
    mModel.mLoadInProgress = false;
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="parametersum"/>)"),
              "(Feature) WithParamSum misses multiple-param with title \"sum-base\" or \"sum-offset\"");
    EXPECT_EQ(
        ErrorOf(std::string(R"(<slider param="Level" type="parametersum" sum-offset-type="up")") + kParams),
        "(Feature) WithParamSum invalid offset type up");
}

TEST_F(SliderFeaturesTest, CustomResetDoubleClicks)
{
    struct Case
    {
        const char* attributes;
        int modifiers;
        int useCustom;
        bool resettable;
        float expected;
    };
    const Case cases[] = {
        {"", 0, 1, true, 0.5f},
        {R"(custom-reset-value="0.8")", 0, 1, true, 0.8f},
        {R"(custom-reset-value="0.8")", 0, 0, true, 0.25f},
        {R"(custom-reset-value="0.8")", 0, -3, true, 0.25f},
        {R"(custom-reset-value="0.8")", 0, 0, false, 0.9f},
        {R"(custom-reset-value="0.8")", 0, 1, false, 0.9f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        level.value = 0.9f;
        level.defaultValue = 0.25f;
        level.resettable = c.resettable;
        ISlider& slider =
            Build(std::string(R"(<slider param="Level" type="customreset" )") + c.attributes + "/>");
        CallSlot<int>(slider, "UseCustomReset", c.useCustom);
        slider.mouseDoubleClick(MouseAt(slider, 20, 50, c.modifiers));
        EXPECT_NEAR(level.value, c.expected, 1e-6f) << c.attributes << " use " << c.useCustom;
    }
}

TEST_F(SliderFeaturesTest, MouseUpAndMouseDownParametersMirrorTheGesture)
{
    for (const bool reverse : {false, true})
    {
        FakeParam& level = mModel.Get(kLevel);
        FakeParam& other = mModel.Get(kOther);
        level.value = 0.2f;
        other.value = 0.1f;
        ISlider& slider = Build(
            std::string(R"(<slider param="Level" type="mouseupnotifier" unbounded-drag="0" reverse=")") +
            (reverse ? "1" : "0") + R"("><multiple_params param="Other" title="secondary"/></slider>)");
        slider.mouseDown(MouseAt(slider, 20, 50, kLeft, 20, 50));
        slider.mouseDrag(MouseAt(slider, 20, reverse ? 200 : -100, kLeft, 20, 50));
        EXPECT_FLOAT_EQ(other.value, 0.1f);
        const float dragged = level.value;
        EXPECT_NE(dragged, 0.2f);
        slider.mouseUp(MouseAt(slider, 20, reverse ? 200 : -100, 0, 20, 50));
        EXPECT_FLOAT_EQ(other.value, dragged) << reverse;
        EXPECT_EQ(level.openGestures, 0);
        level.defaultValue = 0.4f;
        slider.mouseDoubleClick(MouseAt(slider, 20, 50, 0));
        EXPECT_FLOAT_EQ(level.value, 0.4f) << reverse;
        EXPECT_FLOAT_EQ(other.value, 0.4f) << reverse;
    }

    FakeParam& held = mModel.Get(kOther);
    EXPECT_EQ(held.writesOutsideGesture, 0);
    held.value = 0.0f;
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider = Build(
        R"(<slider param="Level" type="mousedownparam" unbounded-drag="0"><multiple_params param="Other" title="mouse-down-param"/></slider>)");
    slider.mouseDown(MouseAt(slider, 20, 50, kLeft, 20, 50));
    EXPECT_FLOAT_EQ(held.value, 1.0f);
    slider.mouseDrag(MouseAt(slider, 20, 25, kLeft, 20, 50));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.6f, 1e-5f);
    slider.mouseUp(MouseAt(slider, 20, 25, 0, 20, 50));
    EXPECT_FLOAT_EQ(held.value, 0.0f);
    EXPECT_EQ(held.writesOutsideGesture, 0);
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="mousedownparam"/>)"),
              "(Feature) WithMouseDownParam requires a multiple-param with title \"mouse-down-param\" ");
    EXPECT_EQ(ErrorOf(R"(<slider param="Level" type="mouseupnotifier"/>)"),
              "(Feature) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
