// Image-strip sliders, digit strips, image and sliding knobs, and the
// stand-alone double, hoverable and joystick controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Midi/MidiAssignable.h"
#include "SliderImagesTestSupport.h"
#include "basictools/tests/LocaleTestSupport.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/DoubleSlider.h"
#include "widgets/sliders/HoverableSlider.h"
#include "widgets/sliders/Joystick.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/views/ImageSlider.h"
#include "widgets/sliders/views/ImageTextSlider.h"
#include "widgets/sliders/views/SlidingKnob.h"
#include "widgets/sliders/views/SoftKnob.h"
#include "widgets/sliders/views/SoftImageKnob.h"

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
constexpr int kOther = 20;
constexpr int kKnobSize = 40;
constexpr int kBlank = 12;
constexpr int kMinus = 11;

class SliderImagesTest : public Testing::SliderFixture
{
protected:
    SliderImagesTest()
    {
        mModel.Add(kOther, "Other").value = 0.3f;
        auto knob = [](juce::Graphics& g, int frame, int count)
        { Testing::DrawKnobFrame(g, frame, count, kKnobSize, juce::Colour(0xff3070c0u)); };
        mFolder.WriteStrip("knob_64", 64, kKnobSize, kKnobSize, knob);
        mFolder.WriteStrip("switch_2", 2, kKnobSize, kKnobSize, knob);
        mFolder.WriteStrip("switch", 2, kKnobSize, kKnobSize, knob);
        mFolder.WriteStrip("big_64", 64, 50, 50, knob);
        mFolder.WriteStrip("digits", 13, 12, 20,
                           [](juce::Graphics& g, int frame, int count)
                           { Testing::DrawDigitFrame(g, frame, count, 12, 20); });
        mFolder.WriteStrip("pad_25", 25, 30, 30,
                           [](juce::Graphics& g, int frame, int count)
                           { Testing::DrawKnobFrame(g, frame, count, 30, juce::Colour(0xff806020u)); });
        juce::Image centre(juce::Image::ARGB, 20, 10, true);
        centre.clear(centre.getBounds(), juce::Colours::orange);
        mFolder.Write("centre.png", centre);
    }

    template <class View = ISlider> View& Build(const std::string& element, juce::Rectangle<int> bounds = {})
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "Feature", nullptr, mRegistry);
        if (!bounds.isEmpty())
            mSlider->setBounds(bounds);
        mSlider->UpdateAfterChildrenLoading();
        return dynamic_cast<View&>(*mSlider);
    }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Build(element, {0, 0, 40, 40}); });
    }

    Testing::ResourceFolder mFolder;
    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

// ---- Image strips --------------------------------------------------------------------------------

TEST_F(SliderImagesTest, TheFrameFollowsTheValueThroughTheMappingTable)
{
    struct Case
    {
        const char* attributes;
        float value;
        int frame;
    };
    const Case cases[] = {
        {"", 1.0f, 64},
        {"", 0.999f, 64},
        {"", 0.5f, 33},
        {"", 0.0f, 1},
        {R"(reverse="1")", 0.0f, 64},
        {R"(image-mapping-table="0, 0.5, 1")", 0.25f, 17},
        // The first half of the value covers the first 80 % of the frames.
        {R"(image-mapping-table="0, 0.8, 1")", 0.5f, 52},
        {R"(image-mapping-table="0, 0.8, 1")", 0.75f, 58},
        {R"(image-mapping-table="0.5")", 0.0f, 33},
        {R"(image-mapping-table="0.5")", 1.0f, 33},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        ImageSlider& slider = Build<ImageSlider>(
            std::string(R"(<imageslider param="Level" image="knob_64.png" )") + c.attributes + "/>");
        EXPECT_EQ(slider.mImageNb, 64);
        EXPECT_EQ(slider.mCurrentFrame, c.frame) << c.attributes << " @ " << c.value;
    }
    // The frame follows the parameter; the slider took the frame's size.
    ImageSlider& slider = Build<ImageSlider>(R"(<imageslider param="Level" image="knob_64.png"/>)");
    EXPECT_EQ(slider.getWidth(), kKnobSize);
    mModel.SetFromHost(kLevel, 0.5f);
    EXPECT_EQ(slider.mCurrentFrame, 33);
}

TEST_F(SliderImagesTest, StripCountsAndTablesAreCheckedWhenBuilt)
{
    EXPECT_EQ(Build<ImageSlider>(R"(<imageslider param="Level" image="switch_2.png"/>)").mImageNb, 2);
    EXPECT_EQ(Build<ImageSlider>(R"(<imageslider param="Level" image="switch.png" image-nb="2"/>)").mImageNb,
              2);
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<imageslider param="Level" image="switch.png"/>)",
         "Feature: Attribute (image-nb) required not defined"},
        {R"(<imageslider param="Level" image="knob_64.png" image-mapping-table="0, 1.2"/>)",
         "Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider Feature"},
        {R"(<imageslider param="Level" image="knob_64.png" image-mapping-table="0.5, 0.2"/>)",
         "TablePotardMapping: table is not striclty increasing."},
        {R"(<imageslider param="Level" image="none_4.png"/>)",
         "Can't find image strip none_4.png for slider Feature"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.element), c.message) << c.element;
}

TEST_F(SliderImagesTest, HitsFollowTheOpaquePixelsOfTheFrame)
{
    ImageSlider& slider =
        Build<ImageSlider>(R"(<imageslider param="Level" image="knob_64.png"/>)", {0, 0, 80, 80});
    EXPECT_TRUE(slider.hitTest(40, 40));
    EXPECT_FALSE(slider.hitTest(1, 1));
    EXPECT_FALSE(slider.hitTest(-1, 40));
    slider.mAlphaHitTestOff = true;
    EXPECT_TRUE(slider.hitTest(1, 1));
}

// ---- Digits ------------------------------------------------------------------------------------

TEST_F(SliderImagesTest, DigitsAreRightAlignedWithTheSignFirstAndThePointBetweenSlots)
{
    struct Case
    {
        const char* attributes;
        double value;
        const char* name;
        std::vector<int> frames;
        int point;
    };
    auto digit = [](int d) { return d + 1; };
    const Case cases[] = {
        {R"(nb-digits="3")", 5.0, nullptr, {kBlank, digit(5), digit(0)}, 2},
        {R"(nb-digits="4")", -5.0, nullptr, {kMinus, digit(5), digit(0), digit(0)}, 2},
        {R"(nb-digits="3")", 1234.0, nullptr, {kBlank, digit(1), digit(2)}, -1},
        {R"(nb-digits="3")", 0.0, nullptr, {kBlank, kMinus, kBlank}, -1},
        {R"(nb-digits="3" display-zero-with-minus-sign="0")", 0.0, nullptr, {kBlank, digit(0), digit(0)}, 2},
        {R"(nb-digits="4" signed-digits="0" float-precision="1")",
         12.34,
         nullptr,
         {kBlank, digit(1), digit(2), digit(3)},
         3},
        {R"(nb-digits="3" signed-digits="0")", -7.0, nullptr, {digit(7), digit(0), digit(0)}, 1},
        {R"(nb-digits="3")", 0.0, "0", {kBlank, kMinus, kBlank}, -1},
        {R"(nb-digits="3")", 0.0, "12", {kBlank, digit(1), digit(2)}, -1},
    };
    for (const Case& c : cases)
    {
        ImageTextSlider& slider = Build<ImageTextSlider>(
            std::string(R"(<imagetextslider param="Level" image="digits.png" )") + c.attributes + "/>",
            {0, 0, 80, 30});
        const ImageTextSlider::Glyphs glyphs =
            slider.BuildGlyphs(c.value, c.name != nullptr ? c.name : "", c.name != nullptr);
        EXPECT_EQ(glyphs.frames, c.frames) << c.attributes << " " << c.value;
        EXPECT_EQ(glyphs.pointSlot, c.point) << c.attributes << " " << c.value;
    }
    // The parameter's value in its own units is what is shown.
    mModel.Get(kCutoff).value = 0.0f;
    ImageTextSlider& cutoff = Build<ImageTextSlider>(
        R"(<imagetextslider param="Cutoff" image="digits.png" nb-digits="4" signed-digits="0"/>)",
        {0, 0, 80, 30});
    EXPECT_EQ(cutoff.CurrentGlyphs().frames, (std::vector<int>{digit(2), digit(0), digit(0), digit(0)}));
    EXPECT_EQ(cutoff.CurrentGlyphs().pointSlot, 2);
}

TEST_F(SliderImagesTest, TheDigitCountIsBoundedAndASingleSlotSitsInTheMiddle)
{
    struct Case
    {
        const char* digits;
        bool accepted;
    };
    const Case cases[] = {{"1", true},  {"0", true},   {"2", true},
                          {"32", true}, {"33", false}, {"18446744073709551615", false}};
    for (const Case& c : cases)
    {
        const std::string element =
            std::string(R"(<imagetextslider param="Level" image="digits.png" nb-digits=")") + c.digits +
            R"("/>)";
        const std::string error = ErrorOf(element);
        if (c.accepted)
            EXPECT_EQ(error, "") << c.digits;
        else
            EXPECT_NE(error.find("nb-digits"), std::string::npos) << c.digits << ": " << error;
    }

    // Unsigned at value 0, the one slot shows the minus glyph, in the middle
    // of the usable width (x 34 to 46 of 80); no slots show nothing.
    const juce::Colour glyph(0xff40ff80u);
    auto glyphColumns = [&](const char* digits)
    {
        mModel.Get(kLevel).value = 0.0f;
        ImageTextSlider& slider = Build<ImageTextSlider>(
            std::string(
                R"(<imagetextslider param="Level" image="digits.png" signed-digits="0" nb-digits=")") +
                digits + R"("/>)",
            {0, 0, 80, 30});
        const juce::Image image = slider.createComponentSnapshot(slider.getLocalBounds(), false, 1.0f);
        juce::Range<int> columns;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y) == glyph)
                    columns = columns.isEmpty() ? juce::Range<int>(x, x + 1)
                                                : columns.getUnionWith(juce::Range<int>(x, x + 1));
        return columns;
    };
    const juce::Range<int> single = glyphColumns("1");
    EXPECT_FALSE(single.isEmpty());
    EXPECT_GE(single.getStart(), 34);
    EXPECT_LE(single.getEnd(), 46);
    EXPECT_TRUE(glyphColumns("0").isEmpty());
}

// ---- Drawn knob texture ----------------------------------------------------------------------------

TEST_F(SliderImagesTest, TheNoiseTextureStartsAtTheCentreDiscsRoundedEdges)
{
    // Each column of the texture has its own red, so the column drawn at a
    // pixel tells where the texture starts.
    constexpr int kTextureSize = 64;
    constexpr int kRedStep = 4;
    juce::Image texture(juce::Image::ARGB, kTextureSize, kTextureSize, true);
    for (int x = 0; x < kTextureSize; ++x)
        texture.clear({x, 0, 1, kTextureSize}, juce::Colour(static_cast<juce::uint8>(x * kRedStep), 0, 0,
                                                            static_cast<juce::uint8>(255)));
    mFolder.Write("noise.png", texture);
    // Radius 1 of a 100 pixel knob and centre size 0.405: the disc spans
    // 29.75 to 70.25, so its rounded box starts at 30 (not at 29).
    SoftKnob& knob = Build<SoftKnob>(
        R"(<softknob param="Level" center-color="ff202020" center-size="0.405" center-noise="1"
            center-noise-texture="noise.png"/>)",
        {0, 0, 100, 100});
    ASSERT_TRUE(knob.mCenterNoise);
    const juce::Image image = knob.createComponentSnapshot(knob.getLocalBounds(), false, 1.0f);
    for (const int x : {35, 50, 65})
        EXPECT_EQ(image.getPixelAt(x, 50).getRed(), (x - 30) * kRedStep) << "column " << x;
}

// ---- Image knob and sliding knob -----------------------------------------------------------------

TEST_F(SliderImagesTest, TheCentreImageTakesItsPlaceAndScalesWithTheHeight)
{
    struct Case
    {
        const char* attributes;
        juce::Rectangle<float> bounds;
    };
    const Case cases[] = {
        {R"(center-image-x="5" center-image-y="6")", {5.0f, 6.0f, 20.0f, 10.0f}},
        {R"(center-image-x="5" center-image-w="30" center-image-h="12")", {5.0f, 0.0f, 30.0f, 12.0f}},
        {R"(center-image-relative-w="0.5")", {0.0f, 0.0f, 50.0f, 80.0f}},
    };
    for (const Case& c : cases)
    {
        SoftImageKnob& knob = Build<SoftImageKnob>(
            std::string(R"(<softimageknob param="Level" center-image="centre.png" )") + c.attributes + "/>",
            {0, 0, 100, 80});
        EXPECT_EQ(knob.mCenterImageBounds, c.bounds) << c.attributes;
        EXPECT_EQ(knob.GetImagePath("center-hover-image"), knob.GetImagePath("center-image"));
    }
    SoftImageKnob& knob = Build<SoftImageKnob>(
        R"(<softimageknob param="Level" center-image="centre.png" center-image-x="5" center-image-y="6"/>)",
        {0, 0, 100, 80});
    knob.setSize(200, 160);
    EXPECT_EQ(knob.GetCenterImageTarget(), juce::Rectangle<float>(10.0f, 12.0f, 40.0f, 20.0f));
    EXPECT_EQ(ErrorOf(R"(<softimageknob param="Level"/>)"),
              "Can't find center-hover-image  for component Feature");
    EXPECT_EQ(ErrorOf(R"(<softimageknob param="Level" center-image="gone.png"/>)"),
              "Can't find center-image gone.png for component Feature");
}

TEST_F(SliderImagesTest, TheThumbSitsAgainstTheValueAsPlaced)
{
    struct Case
    {
        const char* attributes;
        float value;
        float start;
        float extent;
    };
    // With angle = left-angle = pi/2 the sweep is pi and the default thumb
    // (pi/20) is a twentieth of it.
    const Case cases[] = {
        {"", 0.0f, 0.0f, 0.05f},
        {"", 1.0f, 0.95f, 0.05f},
        {"", 0.5f, 0.475f, 0.05f},
        {R"(thumb-position="centered")", 0.5f, 0.475f, 0.05f},
        {R"(thumb-position="left")", 0.0f, -0.05f, 0.05f},
        {R"(thumb-position="right")", 0.3f, 0.3f, 0.05f},
        {R"(thumb-angle="3.14159265")", 0.7f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SlidingKnob& knob = Build<SlidingKnob>(
            std::string(R"(<slidingknob param="Level" angle="1.5707963" left-angle="1.5707963" )") +
                c.attributes + "/>",
            {0, 0, 60, 60});
        const auto [start, extent] = knob.GetThumb(c.value);
        EXPECT_NEAR(start, c.start, 1e-5f) << c.attributes << " @ " << c.value;
        EXPECT_NEAR(extent, c.extent, 1e-5f) << c.attributes;
    }
    EXPECT_EQ(ErrorOf(R"(<slidingknob param="Level" bipolar="1"/>)"),
              "Feature: SlidingKnob can't be bipolar.");
    EXPECT_EQ(ErrorOf(R"(<slidingknob param="Level" thumb-position="middle"/>)"),
              "Feature: thumb-position unknown: 'middle'.");
}

// ---- Double and hoverable sliders ----------------------------------------------------------------

TEST_F(SliderImagesTest, ADoubleSliderDragsItsSecondParameterWithShiftOrTheRightButton)
{
    struct Case
    {
        int modifiers;
        int releaseModifiers;
        float level;
        float other;
    };
    // 50 pixels up of 250 for the whole range.
    const Case cases[] = {
        {0, 0, 0.7f, 0.3f},
        {kShift, kShift, 0.5f, 0.5f},
        {kRight, kRight, 0.5f, 0.5f},
        {kShift, 0, 0.5f, 0.5f},
        // Shift only at the release: the gesture still ends on the first.
        {0, kShift, 0.7f, 0.3f},
    };
    for (const Case& c : cases)
    {
        FakeParam& level = mModel.Get(kLevel);
        FakeParam& other = mModel.Get(kOther);
        level.value = 0.5f;
        other.value = 0.3f;
        level.openGestures = other.openGestures = 0;
        SliderXml xml(
            R"(<double_knob param="Level" unbounded-drag="0"><multiple_params param="Other"/></double_knob>)");
        auto slider = DoubleSlider::Create(xml.Root(), "Double", mRegistry);
        slider->setBounds(0, 0, 40, 40);
        slider->mouseDown(MouseAt(*slider, 20, 20, c.modifiers | kLeft, 20, 20));
        slider->mouseDrag(MouseAt(*slider, 20, -30, c.modifiers | kLeft, 20, 20));
        slider->mouseUp(MouseAt(*slider, 20, -30, c.releaseModifiers, 20, 20));
        EXPECT_NEAR(level.value, c.level, 1e-4f) << c.modifiers << "/" << c.releaseModifiers;
        EXPECT_NEAR(other.value, c.other, 1e-4f) << c.modifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(level.openGestures, 0) << c.modifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(other.openGestures, 0) << c.modifiers << "/" << c.releaseModifiers;
        EXPECT_EQ(slider->GetCurrentIndex(), 0);
    }
    FakeParam& level = mModel.Get(kLevel);
    FakeParam& other = mModel.Get(kOther);
    level.defaultValue = 0.1f;
    other.defaultValue = 0.9f;
    SliderXml xml(R"(<double_knob param="Level"><multiple_params param="Other"/></double_knob>)");
    auto slider = DoubleSlider::Create(xml.Root(), "Double", mRegistry);
    slider->mouseDoubleClick(MouseAt(*slider, 20, 20, 0));
    EXPECT_FLOAT_EQ(level.value, 0.1f);
    EXPECT_FLOAT_EQ(other.value, 0.9f);

    // A second parameter that is never bound: the first one stays current.
    SliderXml lone(R"(<double_knob param="Level" unbounded-drag="0"/>)");
    auto single = DoubleSlider::Create(lone.Root(), "Double", mRegistry);
    single->setBounds(0, 0, 40, 40);
    level.value = 0.5f;
    single->mouseDown(MouseAt(*single, 20, 20, kShift | kLeft, 20, 20));
    single->mouseDrag(MouseAt(*single, 20, -30, kShift | kLeft, 20, 20));
    single->mouseUp(MouseAt(*single, 20, -30, kShift, 20, 20));
    EXPECT_NEAR(level.value, 0.7f, 1e-4f);

    // A continuous second parameter with a discrete value offset fails at the switch.
    SliderXml offset(
        R"(<double_knob param="Steps" discrete-value-offset="1"><multiple_params param="Other"/></double_knob>)");
    auto stepped = DoubleSlider::Create(offset.Root(), "Double", mRegistry);
    EXPECT_EQ(Testing::ThrownMessage([&] { stepped->SelectParam(1); }),
              "The slider attribute discrete-value-offset can be used only for discrete parameters.");
}

TEST_F(SliderImagesTest, AHoverableKnobTakesTheMouseInsideItsCircleAndCentresTheSmallerFrame)
{
    mFolder.WriteStrip("hover_64", 64, 50, 50,
                       [](juce::Graphics& g, int frame, int count)
                       { Testing::DrawKnobFrame(g, frame, count, 50, juce::Colour(0xffc04030u)); });
    SliderXml missing(R"(<hoverable_knob param="Level" image="knob_64.png"/>)");
    EXPECT_EQ(Testing::ThrownMessage([&] { HoverableSlider::Create(missing.Root(), "Hover", mRegistry); }),
              "Attribute (hover-image) required not defined");

    SliderXml xml(R"(<hoverable_knob param="Level" image="knob_64.png" hover-image="hover_64.png"/>)");
    auto knob = HoverableSlider::Create(xml.Root(), "Hover", mRegistry);
    EXPECT_EQ(knob->getBounds().getWidth(), 50);
    EXPECT_EQ(knob->GetFrameTarget(), juce::Rectangle<int>(5, 5, 40, 40));
    knob->mouseEnter(MouseAt(*knob, 25, 25));
    EXPECT_EQ(knob->GetFrameTarget(), juce::Rectangle<int>(0, 0, 50, 50));
    knob->mouseExit(MouseAt(*knob, 25, 25));

    knob->setBounds(0, 0, 100, 100);
    knob->mAlphaHitTestOff = true;
    struct Case
    {
        float radius;
        int x;
        bool hit;
    };
    const Case cases[] = {
        {1.0f, 50 + 49, true}, {1.0f, 50 + 50, false}, {0.25f, 50 + 24, true}, {0.25f, 50 + 25, false}};
    for (const Case& c : cases)
    {
        knob->mHitRadius = c.radius;
        EXPECT_EQ(knob->hitTest(c.x, 50), c.hit) << c.radius << " " << c.x;
    }
}

TEST_F(SliderImagesTest, StandAloneControlsTintTheirOwnPictureWhileTheirParameterLearns)
{
    // The tint lies on the drawn disc only: the transparent corners of the
    // frame keep whatever is behind the control.
    mFolder.WriteStrip("hover_64", 64, kKnobSize, kKnobSize,
                       [](juce::Graphics& g, int frame, int count)
                       { Testing::DrawKnobFrame(g, frame, count, kKnobSize, juce::Colour(0xffc04030u)); });
    Testing::LearningManager manager;
    mModel.Get(kLevel).midiAssignable = true;
    mModel.Get(kLevel).value = 0.0f;
    SliderXml knobXml(R"(<knob param="Level" image="knob_64.png"/>)");
    SliderXml hoverXml(R"(<hoverable_knob param="Level" image="knob_64.png" hover-image="hover_64.png"/>)");
    SliderXml stickXml(
        R"(<joystick param="Level" image="knob_64.png"><multiple_params param="Other"/></joystick>)");
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> controls;
    controls.push_back(Slider::Create(knobXml.Root(), "Knob", mRegistry));
    controls.push_back(HoverableSlider::Create(hoverXml.Root(), "Hover", mRegistry));
    controls.push_back(Joystick::Create(stickXml.Root(), "Stick", nullptr, mRegistry));
    // Below the centre: the pointer line never turns that far.
    const juce::Point<int> disc(kKnobSize / 2, kKnobSize / 2 + 12);
    const juce::Point<int> corner(1, 1);
    for (auto& control : controls)
    {
        auto& view = dynamic_cast<DeclarativeUI::IViewControlled&>(*control);
        control->setBounds(0, 0, kKnobSize, kKnobSize);
        MidiAssignable& handle = view.GetMidiAssignable(kLevel);
        handle.SetManager(&manager);
        const juce::Image before = control->createComponentSnapshot(control->getLocalBounds(), false, 1.0f);
        handle.SetLearnActive(true);
        const juce::Image learning = control->createComponentSnapshot(control->getLocalBounds(), false, 1.0f);
        handle.SetLearnActive(false);
        const juce::Colour expected =
            before.getPixelAt(disc.x, disc.y).overlaidWith(juce::Colour(MidiAssignable::kUnassignedColour));
        const juce::Colour seen = learning.getPixelAt(disc.x, disc.y);
        EXPECT_NEAR(seen.getRed(), expected.getRed(), 3) << control->getName();
        EXPECT_NEAR(seen.getGreen(), expected.getGreen(), 3) << control->getName();
        EXPECT_NEAR(seen.getBlue(), expected.getBlue(), 3) << control->getName();
        EXPECT_EQ(learning.getPixelAt(corner.x, corner.y), before.getPixelAt(corner.x, corner.y))
            << control->getName();
    }
}

// ---- Joystick ---------------------------------------------------------------------------------------

class JoystickTest : public SliderImagesTest
{
protected:
    std::unique_ptr<Joystick> Make(const std::string& attributes)
    {
        mJoystickXml = std::make_unique<SliderXml>(std::string(R"(<joystick param="Level" )") + attributes +
                                                   R"(><multiple_params param="Other"/></joystick>)");
        auto joystick = Joystick::Create(mJoystickXml->Root(), "Stick", nullptr, mRegistry);
        joystick->setBounds(0, 0, 100, 100);
        return joystick;
    }

    void Drag(Joystick& stick, float dx, float dy, int modifiers = 0)
    {
        stick.mouseDown(MouseAt(stick, 50, 50, modifiers | kLeft, 50, 50));
        stick.mouseDrag(MouseAt(stick, 50 + dx, 50 + dy, modifiers | kLeft, 50, 50));
        stick.mouseUp(MouseAt(stick, 50 + dx, 50 + dy, modifiers, 50, 50));
    }

    std::unique_ptr<SliderXml> mJoystickXml;
};

TEST_F(JoystickTest, ThePictureIsTheCellOfThePosition)
{
    struct Case
    {
        const char* attributes;
        float x;
        float y;
        int picture;
    };
    const Case cases[] = {
        {R"(image="pad_25.png")", 0.0f, 1.0f, 1},
        {R"(image="pad_25.png")", 1.0f, 0.0f, 25},
        {R"(image="pad_25.png")", 0.5f, 0.5f, 13},
        {R"(image="pad_25.png")", 1.5f, 0.0f, 25},
        {R"(image="pad_25.png" image-nb="10")", 1.0f, 0.0f, 25},
        {R"(image-nb="10")", 1.0f, 0.0f, 9},
        {"", 0.7f, 0.2f, 1},
    };
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.x;
        mModel.Get(kOther).value = c.y;
        auto stick = Make(c.attributes);
        stick->mImageNb = std::string(c.attributes) == R"(image-nb="10")" ? 10 : stick->mImageNb;
        stick->UpdateViewFromModel(kLevel);
        EXPECT_EQ(stick->mCurrentImage, c.picture) << c.attributes << " " << c.x << "," << c.y;
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { Make(R"(image="pad.png")"); }),
              "Attribute (image-nb) required not defined");
    SliderXml lone(R"(<joystick param="Level"/>)");
    EXPECT_EQ(Testing::ThrownMessage([&] { Joystick::Create(lone.Root(), "Stick", nullptr, mRegistry); }),
              "Joystick Stick needs two parameters, X and Y");
}

TEST_F(JoystickTest, DragsMoveBothAxesFromThePressWithoutDrift)
{
    struct Case
    {
        const char* attributes;
        float dx;
        float dy;
        int modifiers;
        float x;
        float y;
    };
    const Case cases[] = {
        {"", 125.0f, 0.0f, 0, 1.0f, 0.5f},
        {"", 50.0f, 0.0f, kCtrl, 0.5125f, 0.5f},
        {"", 50.0f, 0.0f, kRight, 0.5125f, 0.5f},
        // Up raises Y; no vertical movement leaves Y where it was.
        {"", 0.0f, -50.0f, 0, 0.5f, 0.7f},
        {"", 0.0f, 0.0f, 0, 0.5f, 0.5f},
        {"", -500.0f, 500.0f, 0, 0.0f, 0.0f},
        // Turned: right raises both, up raises X and lowers Y.
        {R"(rotate="1")", 50.0f, 0.0f, 0, 0.7f, 0.7f},
        {R"(rotate="1")", 0.0f, -50.0f, 0, 0.7f, 0.3f},
    };
    for (const Case& c : cases)
    {
        FakeParam& x = mModel.Get(kLevel);
        FakeParam& y = mModel.Get(kOther);
        x.value = 0.5f;
        y.value = 0.5f;
        x.openGestures = y.openGestures = 0;
        x.writesOutsideGesture = y.writesOutsideGesture = 0;
        auto stick = Make(c.attributes);
        Drag(*stick, c.dx, c.dy, c.modifiers);
        EXPECT_NEAR(x.value, c.x, 1e-3f) << c.attributes << " " << c.dx << "," << c.dy;
        EXPECT_NEAR(y.value, c.y, 1e-3f) << c.attributes << " " << c.dx << "," << c.dy;
        EXPECT_EQ(x.openGestures + y.openGestures, 0);
        EXPECT_EQ(x.writesOutsideGesture + y.writesOutsideGesture, 0);
    }
}

TEST_F(JoystickTest, DoubleClicksCentreTheStickAndTheTooltipShowsBothValues)
{
    FakeParam& x = mModel.Get(kLevel);
    FakeParam& y = mModel.Get(kOther);
    struct Case
    {
        int modifiers;
        bool resettable;
        float expected;
    };
    const Case cases[] = {{0, true, 0.5f}, {kCtrl, true, 0.2f}, {0, false, 0.2f}};
    for (const Case& c : cases)
    {
        x.value = y.value = 0.2f;
        y.resettable = c.resettable;
        auto stick = Make("");
        stick->mouseDoubleClick(MouseAt(*stick, 50, 50, c.modifiers));
        EXPECT_FLOAT_EQ(x.value, c.expected);
        EXPECT_FLOAT_EQ(y.value, c.expected);
    }
    y.resettable = true;
    x.value = y.value = 0.5f;
    auto stick = Make(R"(mapping-min="-10" mapping-max="10")");
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    stick->CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].valueText, "X:0.000, Y:0.000");
    {
        // A host's decimal comma does not reach the text, and a long value is cut to 29 characters.
        const Quenmar::Testing::ScopedCommaLocale german;
        x.value = 0.75f;
        y.value = 0.25f;
        stick->CollectParamEntries(entries);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].valueText, "X:5.000, Y:-5.000");
        auto wide = Make(R"(mapping-min="0" mapping-max="1000000000000")");
        wide->CollectParamEntries(entries);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].valueText.size(), 29u) << entries[0].valueText;
        EXPECT_EQ(entries[0].valueText.rfind("X:7", 0), 0u) << entries[0].valueText;
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { Make(R"(mapping="linear")"); }),
              "Attribute (mapping-min) required not defined");
}

TEST_F(JoystickTest, WhileAssigningTheStickNeitherMovesNorCentres)
{
    FakeParam& x = mModel.Get(kLevel);
    FakeParam& y = mModel.Get(kOther);
    x.midiAssignable = true;
    x.value = y.value = 0.2f;
    auto stick = Make("");
    stick->GetMidiAssignable(kLevel).SetLearnActive(true);
    Drag(*stick, 100.0f, -100.0f);
    stick->mouseDoubleClick(MouseAt(*stick, 50, 50));
    EXPECT_FLOAT_EQ(x.value, 0.2f);
    EXPECT_FLOAT_EQ(y.value, 0.2f);
    EXPECT_EQ(x.openGestures + y.openGestures, 0);
    stick->GetMidiAssignable(kLevel).SetLearnActive(false);
    Drag(*stick, 100.0f, 0.0f);
    EXPECT_NEAR(x.value, 0.6f, 1e-3f) << "after assigning the stick moves again";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
