#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../SmartComponent/SmartComponentTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/Sliders.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::MouseAt;
using Testing::SliderXml;

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

/// A slider of the factory, 40 x 100 (200 x 40 when horizontal), not on screen.
class SliderBaseTest : public Testing::SliderFixture
{
protected:
    ISlider& Build(const std::string& element)
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "Knob", nullptr, mRegistry);
        mSlider->setBounds(mSlider->mHorizontal == 1 ? juce::Rectangle<int>(0, 0, 200, 40)
                                                     : juce::Rectangle<int>(0, 0, 40, 100));
        mSlider->UpdateAfterChildrenLoading();
        return *mSlider;
    }

    /// A press at the middle, drag steps along the axis (pixels of travel
    /// from the press, upwards or to the right positive) and the release.
    void Drag(ISlider& slider, std::initializer_list<float> travel, int modifiers = 0)
    {
        const bool horizontal = slider.mHorizontal == 1;
        const float x0 = horizontal ? 100.0f : 20.0f;
        const float y0 = horizontal ? 20.0f : 50.0f;
        slider.mouseDown(MouseAt(slider, x0, y0, modifiers | kLeft, x0, y0));
        float last = 0.0f;
        for (const float t : travel)
        {
            slider.mouseDrag(MouseAt(slider, horizontal ? x0 + t : x0, horizontal ? y0 : y0 - t,
                                     modifiers | kLeft, x0, y0));
            last = t;
        }
        slider.mouseUp(
            MouseAt(slider, horizontal ? x0 + last : x0, horizontal ? y0 : y0 - last, modifiers, x0, y0));
    }

    /// A level slider pressed and dragged 20 pixels up, its release not come yet.
    ISlider& PressAndDragALevelSlider()
    {
        ISlider& slider = Build(R"(<slider param="Level" unbounded-drag="0"/>)");
        slider.mouseDown(MouseAt(slider, 20.0f, 50.0f, kLeft, 20.0f, 50.0f));
        slider.mouseDrag(MouseAt(slider, 20.0f, 30.0f, kLeft, 20.0f, 50.0f));
        return slider;
    }

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

TEST_F(SliderBaseTest, DragSensitivityFollowsModifiersStepsAndFollowMouse)
{
    struct Case
    {
        const char* name;
        const char* element;
        int param;
        float start;
        float travel;
        int modifiers;
        float expected;
    };
    const Case cases[] = {
        {"coarse", R"(<slider param="Level" unbounded-drag="0"/>)", kLevel, 0.2f, 100.0f, 0, 0.6f},
        {"fine with ctrl", R"(<slider param="Level" unbounded-drag="0"/>)", kLevel, 0.2f, 100.0f, kCtrl,
         0.225f},
        {"fine with the right button", R"(<slider param="Level" unbounded-drag="0"/>)", kLevel, 0.2f, 100.0f,
         kRight, 0.225f},
        {"fine tune off", R"(<slider param="Level" fine-tune="0" unbounded-drag="0"/>)", kLevel, 0.2f, 100.0f,
         kCtrl, 0.6f},
        {"own sensitivity", R"(<slider param="Level" sensitivity="0.002" unbounded-drag="0"/>)", kLevel, 0.2f,
         100.0f, 0, 0.4f},
        {"three values: 0.01 per pixel", R"(<slider param="Wave" unbounded-drag="0"/>)", kWave, 0.0f, 50.0f,
         0, 0.5f},
        {"three values with ctrl: 0.0025 per pixel", R"(<slider param="Wave" unbounded-drag="0"/>)", kWave,
         0.0f, 200.0f, kCtrl, 0.5f},
        {"follow mouse on a 200 pixel wide slider", R"(<slider param="Level" horizontal="1" follow-mouse="1"
         unbounded-drag="0"/>)",
         kLevel, 0.0f, 50.0f, 0, 0.25f},
        {"clamped at the top", R"(<slider param="Level" unbounded-drag="0"/>)", kLevel, 0.9f, 100.0f, 0,
         1.0f},
        {"wrapped round", R"(<slider param="Level" value-wrap="1" unbounded-drag="0"/>)", kLevel, 0.9f, 50.0f,
         0, 0.1f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(c.param).value = c.start;
        ISlider& slider = Build(c.element);
        Drag(slider, {c.travel / 2.0f, c.travel}, c.modifiers);
        EXPECT_NEAR(mModel.Get(c.param).value, c.expected, 1e-4f) << c.name;
    }
}

TEST_F(SliderBaseTest, ManyValuesUseTheirOwnStepSensitivity)
{
    FakeParam& many = mModel.Get(kSteps);
    many.names.clear();
    for (int index = 0; index < 51; ++index)
        many.names.push_back(std::to_string(index));
    many.value = 0.0f;
    ISlider& slider = Build(R"(<slider param="Steps" unbounded-drag="0"/>)");
    EXPECT_NEAR(slider.GetEffectiveSensitivity(MouseAt(slider, 0, 0), kSteps), 0.06666667f / 50.0f, 1e-7f);
}

TEST_F(SliderBaseTest, PressingCtrlDuringADragContinuesFromTheCurrentValue)
{
    mModel.Get(kLevel).value = 0.2f;
    ISlider& slider = Build(R"(<slider param="Level" unbounded-drag="0"/>)");
    slider.mouseDown(MouseAt(slider, 20, 50, kLeft, 20, 50));
    slider.mouseDrag(MouseAt(slider, 20, 0, kLeft, 20, 50));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.4f, 1e-5f);
    // Ctrl now: the value moves on by the fine step, it does not jump back
    // to what the fine sensitivity gives from the press point.
    slider.mouseDrag(MouseAt(slider, 20, -40, kLeft | kCtrl, 20, 50));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.4f + 40.0f * 0.00025f, 1e-5f);
    slider.mouseUp(MouseAt(slider, 20, -40, kCtrl, 20, 50));
}

TEST_F(SliderBaseTest, AnUnboundedDragPastTheEndTurnsBackAtOnce)
{
    mModel.Get(kLevel).value = 0.9f;
    ISlider& slider = Build(R"(<slider param="Level" unbounded-drag="1"/>)");
    slider.mouseDown(MouseAt(slider, 20, 50, kLeft, 20, 50));
    slider.mouseDrag(MouseAt(slider, 20, -250, kLeft, 20, 50));
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 1.0f);
    slider.mouseDrag(MouseAt(slider, 20, -240, kLeft, 20, 50));
    EXPECT_NEAR(mModel.Get(kLevel).value, 1.0f - 10.0f * 0.004f, 1e-5f);
    slider.mouseUp(MouseAt(slider, 20, -240, 0, 20, 50));
}

TEST_F(SliderBaseTest, EveryDragIsOneHostGestureAndModelChangesAreNotEchoed)
{
    mModel.Get(kLevel).value = 0.2f;
    ISlider& slider = Build(R"(<slider param="Level" unbounded-drag="0"/>)");
    const FakeParam& level = mModel.Get(kLevel);
    for (int drag = 0; drag < 3; ++drag)
        Drag(slider, {10.0f, 20.0f, 30.0f});
    EXPECT_EQ(level.beginEdits, 3);
    EXPECT_EQ(level.endEdits, 3);
    EXPECT_EQ(level.openGestures, 0);
    EXPECT_FALSE(level.writes.empty());
    EXPECT_EQ(level.writesOutsideGesture, 0);

    // A change from the host reaches the view without a gesture or a write.
    const std::size_t writes = level.writes.size();
    mModel.SetFromHost(kLevel, 0.75f);
    EXPECT_FLOAT_EQ(slider.mDisplayedValue, 0.75f);
    EXPECT_EQ(level.beginEdits, 3);
    EXPECT_EQ(level.writes.size(), writes);
}

// An editor closed in the middle of a drag: the release never comes, so the
// slider's going closes the gesture its press opened.
TEST_F(SliderBaseTest, ASliderDestroyedMidDragClosesItsGesture)
{
    PressAndDragALevelSlider();
    const FakeParam& level = mModel.Get(kLevel);
    ASSERT_EQ(level.openGestures, 1);
    mSlider.reset();
    EXPECT_EQ(level.openGestures, 0);
    EXPECT_EQ(level.beginEdits, level.endEdits);
}

// Disabled in the middle of a drag (a section switched off by another
// control): the release still closes the press's gesture.
TEST_F(SliderBaseTest, ASliderDisabledMidDragClosesItsGestureAtTheRelease)
{
    ISlider& slider = PressAndDragALevelSlider();
    const FakeParam& level = mModel.Get(kLevel);
    ASSERT_EQ(level.openGestures, 1);
    slider.setEnabled(false);
    slider.mouseUp(MouseAt(slider, 20.0f, 30.0f, 0, 20.0f, 50.0f));
    EXPECT_EQ(level.openGestures, 0);
    mSlider.reset();
    EXPECT_EQ(level.beginEdits, level.endEdits) << "and its going ends nothing twice";
}

TEST_F(SliderBaseTest, DoubleClickResetsToTheDefaultOrTheCustomValue)
{
    struct Case
    {
        const char* element;
        int modifiers;
        bool resettable;
        float expected;
    };
    const Case cases[] = {
        {R"(<slider param="Level"/>)", 0, true, 0.5f},
        {R"(<slider param="Level" reverse="1" custom-reset-value="0.25"/>)", 0, true, 0.75f},
        {R"(<slider param="Level" custom-reset-value="0.25"/>)", 0, true, 0.25f},
        {R"(<slider param="Level"/>)", 0, false, 0.9f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        level.value = 0.9f;
        level.defaultValue = 0.5f;
        level.resettable = c.resettable;
        ISlider& slider = Build(c.element);
        slider.mouseDoubleClick(MouseAt(slider, 20, 50, c.modifiers));
        EXPECT_NEAR(level.value, c.expected, 1e-6f) << c.element;
    }
}

TEST_F(SliderBaseTest, CtrlDoubleClickSnapsTheValueToTheDisplayPrecision)
{
    mModel.Get(kLevel).value = 0.4567f;
    ISlider& slider =
        Build(R"(<slider param="Level" mapping-min="0" mapping-max="100" mapping-precision="1"/>)");
    slider.mouseDoubleClick(MouseAt(slider, 20, 50, kCtrl));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.457f, 1e-6f);
}

juce::MouseEvent WheelEventAt(juce::Component& component, juce::int64 timeMs, int modifiers = 0)
{
    const juce::Point<float> position(20.0f, 50.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(modifiers), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time(timeMs),
                            position, juce::Time(timeMs), 1, false);
}

juce::MouseWheelDetails Wheel(float deltaY, bool smooth)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = deltaY;
    wheel.isSmooth = smooth;
    return wheel;
}

TEST_F(SliderBaseTest, WheelStepsMoveDiscreteValuesAndMappedSteps)
{
    struct Case
    {
        const char* name;
        const char* element;
        int param;
        float start;
        float delta;
        float expected;
    };
    const Case cases[] = {
        {"two values per notch", R"(<slider param="Steps" use-wheel="1" discrete-wheel="1"
         wheel-nb-items-offset="2"/>)",
         kSteps, 0.0f, 1.0f, 0.5f},
        {"one value down", R"(<slider param="Steps" use-wheel="1" discrete-wheel="1"/>)", kSteps, 0.5f, -1.0f,
         0.25f},
        {"mapped step of a continuous parameter", R"(<slider param="Level" use-wheel="1" discrete-wheel="1"
         discrete-wheel-step-mapped="0.2"/>)",
         kLevel, 0.5f, 1.0f, 0.7f},
        {"wheel off: nothing", R"(<slider param="Level"/>)", kLevel, 0.5f, 1.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        mModel.Get(c.param).value = c.start;
        ISlider& slider = Build(c.element);
        slider.mouseWheelMove(WheelEventAt(slider, 1000), Wheel(c.delta, false));
        EXPECT_NEAR(mModel.Get(c.param).value, c.expected, 1e-5f) << c.name;
    }
}

TEST_F(SliderBaseTest, WithoutDiscreteStepsTheWheelDrivesAVirtualDrag)
{
    mModel.Get(kLevel).value = 0.5f;
    ISlider& slider = Build(R"(<slider param="Level" use-wheel="1"/>)");
    // The first notch after entering only sets the drag origin.
    slider.mouseEnter(WheelEventAt(slider, 900));
    slider.mouseWheelMove(WheelEventAt(slider, 1000), Wheel(0.5f, false));
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.5f);
    // Then 20 pixels of virtual drag per wheel unit.
    slider.mouseWheelMove(WheelEventAt(slider, 1010), Wheel(0.5f, false));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.54f, 1e-5f);
    slider.mouseWheelMove(WheelEventAt(slider, 1020), Wheel(-1.0f, false));
    EXPECT_NEAR(mModel.Get(kLevel).value, 0.46f, 1e-5f);
}

TEST_F(SliderBaseTest, AWheelEventRepeatedWithTheSameTimeChangesNothing)
{
    mModel.Get(kSteps).value = 0.0f;
    ISlider& slider = Build(R"(<slider param="Steps" use-wheel="1" discrete-wheel="1"/>)");
    slider.mouseWheelMove(WheelEventAt(slider, 500), Wheel(1.0f, false));
    slider.mouseWheelMove(WheelEventAt(slider, 500), Wheel(1.0f, false));
    EXPECT_FLOAT_EQ(mModel.Get(kSteps).value, 0.25f);
    slider.mouseWheelMove(WheelEventAt(slider, 510), Wheel(1.0f, false));
    EXPECT_FLOAT_EQ(mModel.Get(kSteps).value, 0.5f);
    // A smooth wheel gathers movement until it makes one step.
    slider.mouseWheelMove(WheelEventAt(slider, 520), Wheel(0.05f, true));
    EXPECT_FLOAT_EQ(mModel.Get(kSteps).value, 0.5f);
    slider.mouseWheelMove(WheelEventAt(slider, 530), Wheel(0.06f, true));
    EXPECT_FLOAT_EQ(mModel.Get(kSteps).value, 0.75f);
}

TEST_F(SliderBaseTest, ValuesAreMappedBothWaysReversedSteppedAndSnapped)
{
    mModel.Get(kLevel).value = 0.25f;
    ISlider& reversed = Build(R"(<slider param="Level" reverse="1"/>)");
    EXPECT_FLOAT_EQ(reversed.GetDisplayedValue(kLevel), 0.75f);
    EXPECT_FLOAT_EQ(reversed.SetValueNormalized(0.6f), 0.6f);
    EXPECT_FLOAT_EQ(mModel.Get(kLevel).value, 0.4f);

    struct Case
    {
        const char* element;
        int param;
        float displayed;
        float stored;
    };
    const Case cases[] = {
        {R"(<slider param="Steps"/>)", kSteps, 0.59f, 0.5f},
        {R"(<slider param="Steps"/>)", kSteps, 1.0f, 1.0f},
        {R"(<slider param="Level" mapping-min="0" mapping-max="100" mapping-precision="1"/>)", kLevel,
         0.4567f, 0.457f},
        {R"(<slider param="Level" mapping-min="0" mapping-max="100" mapping-precision="1"
         snap-to-precision="none"/>)",
         kLevel, 0.4567f, 0.4567f},
        {R"(<slider param="Level" mapping-min="0" mapping-max="100" mapping-precision="1"
         snap-to-precision="features"/>)",
         kLevel, 0.4567f, 0.4567f},
    };
    for (const Case& c : cases)
    {
        ISlider& slider = Build(c.element);
        slider.mFineRemainder = 0.0f;
        slider.SetValueNormalized(c.displayed);
        EXPECT_NEAR(mModel.Get(c.param).value, c.stored, 1e-6f) << c.element << " " << c.displayed;
    }
    FakeParam& single = mModel.Add(9, "Single");
    single.names = {"Only"};
    ISlider& one = Build(R"(<slider param="Single"/>)");
    one.SetValueNormalized(0.8f);
    EXPECT_FLOAT_EQ(single.value, 0.0f);
}

TEST_F(SliderBaseTest, ValueTextsAndTooltipEntriesUseTheMapping)
{
    mModel.Get(kCutoff).value = 0.5f;
    ISlider& slider = Build(R"(<slider param="Cutoff" show-standard-tooltip="Freq @"/>)");
    EXPECT_FLOAT_EQ(slider.GetMappedValue(kCutoff), 10010.0f);
    EXPECT_EQ(slider.GetParamValueText(kCutoff), "10010");
    EXPECT_EQ(slider.GetValueText(kCutoff, true, true, 1), "10010 Hz");
    EXPECT_EQ(slider.GetValueText(kCutoff, false, false, 2), "0.50");
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    slider.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().valueText.rfind("Freq ", 0), 0u);

    ISlider& silent = Build(R"(<slider param="Cutoff" slider-tooltip="0"/>)");
    entries.assign(2, {});
    silent.CollectParamEntries(entries);
    EXPECT_TRUE(entries.empty());

    mModel.Get(kWave).value = 0.5f;
    ISlider& wave = Build(R"(<slider param="Wave" discrete-value-offset="1"/>)");
    EXPECT_EQ(wave.GetParamValueText(kWave), "2");
    EXPECT_EQ(wave.GetValueText(kWave, true, false, 0), "Square");

    // With a finer precision, the text keeps its extra digits unless every one of them is zero.
    ISlider& fine = Build(R"(<slider param="Level" mapping-min="0" mapping-max="100" mapping-precision="1"
                                   mapping-precision-finetune="3"/>)");
    const struct
    {
        float normalized;
        const char* text;
    } fineCases[] = {{0.251f, "25.1"}, {0.2511f, "25.110"}, {0.25123f, "25.123"}, {0.0f, "0.0"}};
    for (const auto& c : fineCases)
    {
        mModel.Get(kLevel).value = c.normalized;
        EXPECT_EQ(fine.GetParamValueText(kLevel), c.text) << c.normalized;
    }
}

TEST_F(SliderBaseTest, MoveInParentPlacesTheSliderByTheParameterNotByTheReverse)
{
    juce::Component parent;
    parent.setSize(40, 120);
    for (const char* element : {R"(<slider param="Level" move-in-parent="1"/>)",
                                R"(<slider param="Level" move-in-parent="1" reverse="1"/>)"})
    {
        mModel.Get(kLevel).value = 1.0f;
        mXml = std::make_unique<SliderXml>(element);
        std::unique_ptr<ISlider> slider = CreateSlider(mXml->Root(), "Mover", nullptr, mRegistry);
        parent.addAndMakeVisible(slider.get());
        slider->setBounds(0, 50, 40, 20);
        slider->mDisplayedValue = -1.0f;
        slider->UpdateViewFromModel(kLevel);
        EXPECT_EQ(slider->getY(), 0) << element;
        mModel.SetFromHost(kLevel, 0.0f);
        EXPECT_EQ(slider->getY(), 100) << element;
        parent.removeChildComponent(slider.get());
    }
}

TEST_F(SliderBaseTest, TheAutomaticResetGlidesBackToTheDefaultAfterTheRelease)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.2f;
    level.defaultValue = 0.5f;
    ISlider& slider = Build(R"(<slider param="Level" automatic-reset-ms="100" unbounded-drag="0"/>)");
    Drag(slider, {50.0f});
    EXPECT_NEAR(level.value, 0.4f, 1e-5f);
    const std::size_t before = level.writes.size();
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return level.value == 0.5f; }, 3000));
    EXPECT_EQ(level.writes.size() - before, 10u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
