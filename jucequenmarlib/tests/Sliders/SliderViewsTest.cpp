#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "SliderTestSupport.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/sliders/IUncontrolledSlider.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::MouseAt;
using Testing::SliderXml;

constexpr float kPi = juce::MathConstants<float>::pi;

class SliderViewsTest : public Testing::SliderFixture
{
protected:
    template <class View> View& Build(const std::string& element, juce::Rectangle<int> bounds)
    {
        mXml = std::make_unique<SliderXml>(element);
        mSlider = CreateSlider(mXml->Root(), "View", nullptr, mRegistry);
        mSlider->setBounds(bounds);
        mSlider->UpdateAfterChildrenLoading();
        return dynamic_cast<View&>(*mSlider);
    }

    std::string ErrorOf(const std::string& element)
    {
        return Testing::ThrownMessage([&] { Build<ISlider>(element, {0, 0, 100, 100}); });
    }

    std::unique_ptr<SliderXml> mXml;
    std::unique_ptr<ISlider> mSlider;
};

TEST_F(SliderViewsTest, KnobAnglesFollowAngleAndLeftAngle)
{
    SoftKnob& plain = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    EXPECT_NEAR(plain.AngleOf(0.0f), -2.670354f, 1e-5f);
    EXPECT_NEAR(plain.AngleOf(0.5f), 0.0f, 1e-5f);
    EXPECT_NEAR(plain.AngleOf(1.0f), 2.670354f, 1e-5f);
    SoftKnob& symmetric = Build<SoftKnob>(R"(<softknob param="Level" angle="2"/>)", {0, 0, 100, 100});
    EXPECT_NEAR(symmetric.AngleOf(0.0f), -2.0f, 1e-6f);
    SoftKnob& skewed =
        Build<SoftKnob>(R"(<softknob param="Level" angle="2" left-angle="1"/>)", {0, 0, 100, 100});
    EXPECT_NEAR(skewed.AngleOf(0.0f), -1.0f, 1e-6f);
    EXPECT_NEAR(skewed.AngleOf(1.0f / 3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(skewed.AngleOf(1.0f), 2.0f, 1e-6f);
    const juce::Point<float> top = skewed.PointAt(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(top.x, 50.0f);
    EXPECT_FLOAT_EQ(top.y, 40.0f);
    const juce::Point<float> right = skewed.PointAt(kPi / 2.0f, 10.0f);
    EXPECT_NEAR(right.x, 60.0f, 1e-4f);
    EXPECT_NEAR(right.y, 50.0f, 1e-4f);
}

TEST_F(SliderViewsTest, KnobRingAndCentreSizesCompleteEachOther)
{
    struct Case
    {
        const char* element;
        float ring;
        float centre;
    };
    const Case cases[] = {
        {R"(<softknob param="Level"/>)", 0.4f, 0.54f},
        {R"(<softknob param="Level" ring-thickness="0" center-size="0.3"/>)", 0.64f, 0.3f},
        {R"(<softknob param="Level" ring-thickness="0.2"/>)", 0.2f, 0.74f},
        {R"(<softknob param="Level" ring-thickness="0.1" center-size="0.5"/>)", 0.1f, 0.5f},
    };
    for (const Case& c : cases)
    {
        const SoftKnob& knob = Build<SoftKnob>(c.element, {0, 0, 100, 100});
        EXPECT_NEAR(knob.mRingThickness, c.ring, 1e-6f) << c.element;
        EXPECT_NEAR(knob.mCenterSize, c.centre, 1e-6f) << c.element;
    }
}

TEST_F(SliderViewsTest, KnobValueBoundsAndHitDisc)
{
    SoftKnob& knob = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    const juce::Rectangle<float> middle = knob.GetValueBounds(0.5f, 10.0f);
    EXPECT_NEAR(middle.getX(), 45.0f, 1e-4f);
    EXPECT_NEAR(middle.getY(), 5.0f, 1e-4f);
    EXPECT_EQ(knob.GetValueBounds(1.7f, 10.0f), knob.GetValueBounds(1.0f, 10.0f));
    EXPECT_TRUE(knob.hitTest(1, 1));

    SoftKnob& disc = Build<SoftKnob>(R"(<softknob param="Level" hittest-radius="0.5"/>)", {0, 0, 100, 60});
    // Half size 30: the disc has a radius of 15 pixels around (50, 30).
    EXPECT_TRUE(disc.hitTest(50, 30));
    EXPECT_TRUE(disc.hitTest(65, 30));
    EXPECT_TRUE(disc.hitTest(50 + 11, 30 + 11)); // 15.56 pixels away: floored to 15
    EXPECT_FALSE(disc.hitTest(66, 30));
    EXPECT_FALSE(disc.hitTest(50 + 12, 30 + 11)); // 16.28 pixels away
}

TEST_F(SliderViewsTest, KnobPointerZonesSplitTheCentreFromTheRing)
{
    SoftKnob& plain = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    plain.mouseMove(MouseAt(plain, 50, 5));
    EXPECT_EQ(plain.mPointerZone, SoftKnob::kZoneUndivided);
    EXPECT_FALSE(plain.IsHovered());
    EXPECT_TRUE(plain.AcceptsFeatureMouseEvents());

    SoftKnob& centred =
        Build<SoftKnob>(R"(<softknob param="Level" center-color="ff808080"/>)", {0, 0, 100, 100});
    EXPECT_TRUE(centred.mHasCenter);
    // Without a mix-in claiming another parameter the knob stays undivided.
    centred.mouseMove(MouseAt(centred, 50, 5));
    EXPECT_EQ(centred.mPointerZone, SoftKnob::kZoneUndivided);
    centred.mPointerZone = SoftKnob::kZoneCentre;
    EXPECT_FALSE(centred.AcceptsFeatureMouseEvents());
    int id = kCutoff;
    centred.HandleMouseEvent(0, MouseAt(centred, 50, 50), id);
    EXPECT_EQ(id, kLevel);
}

TEST_F(SliderViewsTest, KnobSettingsThatContradictEachOtherAreRefused)
{
    struct Case
    {
        const char* element;
        const char* message;
    };
    const Case cases[] = {
        {R"(<softknob param="Level" bipolar="1" reverse-ring-drawing="1"/>)",
         "softknob: bipolar and reverse-ring-drawing can't be used at the same time."},
        {R"(<softknob param="Level" background-value-span-min="1"/>)",
         "softknob: value of background-value-span-min should be in [0;1["},
        {R"(<softknob param="Level" background-value-span-max="0"/>)",
         "softknob: value of background-value-span-max should be in ]0;1]"},
        {R"(<softknob param="Level" background-value-span-min="0.5" background-value-span-max="0.5"/>)",
         "softknob: value of background-value-span-min should be strictly less than value of "
         "background-value-span-max"},
        {R"(<softknob param="Level" center-position="middle"/>)",
         "softknob: unknown center-position : 'middle'"},
        {R"(<softknob param="Level" ring-drop-shadow-position="top"/>)",
         "softknob: unknown ring shadow position : 'top'"},
        {R"(<softknob param="Level" ring-outline-3D="1" background-value-span-max="0.9"/>)",
         "softknob: background-value-span-min and background-value-span-max can't be used with "
         "ring-outline-3D"},
        {R"(<softbar param="Level" inner-width="10" margin-width="4"/>)",
         "Can't have both inner-width and margin-width for slider View"},
        {R"(<softbar param="Level" bar-drop-shadow-position="top"/>)",
         "softbar: unknown shadow position : 'top'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.element), c.message) << c.element;
}

TEST_F(SliderViewsTest, KnobAttributesAreReadInOrderSoTheFirstFaultIsReported)
{
    // Each pair: a fault read earlier, and one read later on the same element.
    struct Case
    {
        const char* earlier;
        const char* later;
    };
    const Case cases[] = {
        {R"(center-outline-color="nocolour")", R"(center-position="middle")"},
        {R"(center-shadow="maybe")", R"(center-position="middle")"},
        {R"(center-position="middle")", R"(shadow-color="nocolour")"},
        {R"(max-angle-color="nocolour")", R"(center-noise="1")"},
    };
    for (const Case& c : cases)
    {
        const std::string alone = ErrorOf(std::string(R"(<softknob param="Level" )") + c.earlier + "/>");
        ASSERT_NE(alone, "") << c.earlier;
        EXPECT_EQ(ErrorOf(std::string(R"(<softknob param="Level" )") + c.later + " " + c.earlier + "/>"),
                  alone)
            << c.earlier << " before " << c.later;
    }
}

TEST_F(SliderViewsTest, KnobSlotsSetColoursAndTexts)
{
    SoftKnob& knob = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(knob.GetSlot("SetCenterValueColor", entry));
    ASSERT_TRUE(knob.GetSlot("SetCenterText", entry));
    std::function<void(const std::string&)>* setColour = nullptr;
    DeclarativeUI::SignalSlotEntry colourEntry;
    ASSERT_TRUE(knob.GetSlot("SetCenterValueColor", colourEntry));
    setColour = boost::any_cast<std::function<void(const std::string&)>>(&colourEntry.mValue);
    ASSERT_NE(setColour, nullptr);
    (*setColour)("ff00ff00");
    EXPECT_EQ(knob.mCenterValueColor, juce::Colour(0xff00ff00u));
    EXPECT_EQ(knob.mCenterValueMinColor, juce::Colour(0xff00ff00u));
    EXPECT_EQ(knob.mCenterValueMaxColor, juce::Colour(0xff00ff00u));

    // The outer outline's two colours have their own slots.
    for (const char* slot : {"SetCenterOuterOutlineColor", "SetCenterOuterOutlineHoverColor"})
    {
        DeclarativeUI::SignalSlotEntry outline;
        ASSERT_TRUE(knob.GetSlot(slot, outline)) << slot;
        auto* set = boost::any_cast<std::function<void(const std::string&)>>(&outline.mValue);
        ASSERT_NE(set, nullptr) << slot;
        (*set)("ff102030");
    }
    EXPECT_EQ(knob.mCenterOuterOutline.mColor, juce::Colour(0xff102030u));
    EXPECT_EQ(knob.mCenterOuterOutline.mHoverColor, juce::Colour(0xff102030u));
}

TEST_F(SliderViewsTest, BarTrackFromInnerWidthOrMarginAndValueBounds)
{
    struct Case
    {
        const char* element;
        float x;
        float width;
    };
    const Case cases[] = {
        {R"(<softbar param="Level" horizontal="1"/>)", 0.0f, 120.0f},
        {R"(<softbar param="Level" horizontal="1" inner-width="1"/>)", 0.0f, 120.0f},
        {R"(<softbar param="Level" horizontal="1" inner-width="30"/>)", 45.0f, 30.0f},
        {R"(<softbar param="Level" horizontal="1" margin-width="20"/>)", 10.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        const SoftBar& bar = Build<SoftBar>(c.element, {0, 0, 120, 20});
        EXPECT_FLOAT_EQ(bar.GetTrack().getX(), c.x) << c.element;
        EXPECT_FLOAT_EQ(bar.GetTrack().getWidth(), c.width) << c.element;
    }
    const SoftBar& full =
        Build<SoftBar>(R"(<softbar param="Level" horizontal="1" inner-width="30"/>)", {0, 0, 120, 20});
    EXPECT_EQ(full.GetValueBounds(0.5f, 10.0f), juce::Rectangle<float>(55.0f, 0.0f, 10.0f, 20.0f));
    const SoftBar& inner = Build<SoftBar>(R"(<softbar param="Level" horizontal="1" inner-width="30"
        full-position="0"/>)",
                                          {0, 0, 120, 20});
    EXPECT_EQ(inner.GetValueBounds(1.0f, 10.0f), juce::Rectangle<float>(65.0f, 0.0f, 10.0f, 20.0f));
    const SoftBar& vertical = Build<SoftBar>(R"(<softbar param="Level"/>)", {0, 0, 20, 100});
    EXPECT_EQ(vertical.GetValueBounds(0.25f, 10.0f), juce::Rectangle<float>(0.0f, 67.5f, 20.0f, 10.0f));
}

/// Renders a component into an image of its size.
juce::Image Render(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), false, 1.0f);
}

TEST_F(SliderViewsTest, BipolarBarsGrowFromTheCentre)
{
    struct Case
    {
        float value;
        int from;
        int to;
    };
    // A 100 pixel horizontal bar: the foreground spans [from, to).
    const Case cases[] = {{0.5f, 50, 50}, {0.75f, 50, 75}, {0.25f, 25, 50}};
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        SoftBar& bar =
            Build<SoftBar>(R"(<softbar param="Level" horizontal="1" bipolar="1"/>)", {0, 0, 100, 10});
        bar.GetBackground().SetColour(juce::Colours::black);
        bar.GetOverlay().SetColour(juce::Colours::white);
        const juce::Image image = Render(bar);
        int first = -1;
        int last = -1;
        for (int x = 0; x < 100; ++x)
            if (image.getPixelAt(x, 5).getBrightness() > 0.5f)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        if (c.from == c.to)
            EXPECT_EQ(first, -1) << c.value;
        else
        {
            EXPECT_EQ(first, c.from) << c.value;
            EXPECT_EQ(last, c.to - 1) << c.value;
        }
    }
}

TEST_F(SliderViewsTest, CurveSlopeBowsWithTheValue)
{
    struct Case
    {
        float value;
        float controlX;
        float controlY;
    };
    // A 100 x 100 rising curve with a 6 pixel margin: square from 6 to 94.
    const Case cases[] = {{0.0f, 6.0f, 6.0f}, {0.5f, 50.0f, 50.0f}, {1.0f, 94.0f, 94.0f}};
    for (const Case& c : cases)
    {
        mModel.Get(kLevel).value = c.value;
        const CurveSlopeSlider& curve =
            Build<CurveSlopeSlider>(R"(<curveslopeslider param="Level"/>)", {0, 0, 100, 100});
        EXPECT_TRUE(curve.mReverse);
        const juce::Path path = curve.BuildCurve();
        juce::Path::Iterator step(path);
        ASSERT_TRUE(step.next());
        EXPECT_FLOAT_EQ(step.x1, 6.0f);
        EXPECT_FLOAT_EQ(step.y1, 94.0f);
        ASSERT_TRUE(step.next());
        EXPECT_NEAR(step.x1, c.controlX, 1e-4f) << c.value;
        EXPECT_NEAR(step.y1, c.controlY, 1e-4f) << c.value;
    }
    // Reversed at run time, the bow is mirrored.
    mModel.Get(kLevel).value = 0.0f;
    CurveSlopeSlider& curve =
        Build<CurveSlopeSlider>(R"(<curveslopeslider param="Level"/>)", {0, 0, 100, 100});
    curve.mReverse = false;
    const juce::Path path = curve.BuildCurve();
    juce::Path::Iterator step(path);
    step.next();
    step.next();
    EXPECT_NEAR(step.x1, 94.0f, 1e-4f);
}

class Dispersion : public IUncontrolledSlider
{
public:
    Dispersion() : IUncontrolledSlider("Dispersion") {}
    float GetValue() const override { return mValue; }
    void SetValue(float value) override { mValue = value; }
};

TEST_F(SliderViewsTest, TheUncontrolledSliderDragsItsOwnValue)
{
    Dispersion slider;
    slider.setBounds(0, 0, 100, 100);
    slider.mValue = 0.2f;
    slider.mouseDrag(MouseAt(slider, 10, 0));
    EXPECT_FLOAT_EQ(slider.mValue, 0.2f);
    slider.mouseDown(MouseAt(slider, 10, 60));
    slider.mouseDrag(MouseAt(slider, 10, 10));
    EXPECT_NEAR(slider.mValue, 0.7f, 1e-6f);
    slider.mouseDrag(MouseAt(slider, 10, -90));
    EXPECT_FLOAT_EQ(slider.mValue, 1.0f);
    slider.mouseUp(MouseAt(slider, 10, -90));

    slider.mBipolar = true;
    slider.mValue = 0.0f;
    slider.mouseDown(MouseAt(slider, 10, 0));
    slider.mouseDrag(MouseAt(slider, 10, 150));
    EXPECT_FLOAT_EQ(slider.mValue, -1.0f);
    slider.mouseUp(MouseAt(slider, 10, 150));
    slider.mBipolar = false;
    slider.mValue = 0.0f;
    slider.mouseDown(MouseAt(slider, 10, 0));
    slider.mouseDrag(MouseAt(slider, 10, 150));
    EXPECT_FLOAT_EQ(slider.mValue, 0.0f);

    // A bipolar horizontal bar at -0.5 covers x 25 to 50.
    slider.mBipolar = true;
    slider.mValue = -0.5f;
    slider.GetBackground().SetColour(juce::Colours::black);
    const juce::Image image = Render(slider);
    EXPECT_EQ(image.getPixelAt(24, 50).getARGB(), juce::Colours::black.getARGB());
    EXPECT_EQ(image.getPixelAt(25, 50).getARGB(), 0xff00ffffu);
    EXPECT_EQ(image.getPixelAt(49, 50).getARGB(), 0xff00ffffu);
    EXPECT_EQ(image.getPixelAt(50, 50).getARGB(), juce::Colours::black.getARGB());
}

TEST_F(SliderViewsTest, KnobGradientsGlowsShadowsAndGlyphAreRead)
{
    const Testing::ScopedFontResources fonts;
    SoftKnob& plain = Build<SoftKnob>(R"(<softknob param="Level" ring-outline-3D="1"/>)", {0, 0, 100, 100});
    EXPECT_TRUE(plain.mRingOutline3D) << "a full track takes the 3D outline";
    EXPECT_TRUE(plain.mRingGradientFit);
    EXPECT_FALSE(plain.mCenterGradientOn);
    EXPECT_FALSE(plain.mRingDropShadow.mEnabled);
    EXPECT_FALSE(plain.mCenterValueDisplayAsIcon);

    SoftKnob& knob = Build<SoftKnob>(
        R"(<softknob param="Level" ring-gradient-color="0,ffff0000;1,ff0000ff" ring-gradient-type="angular"
            ring-gradient-fit="0" span-glow="6" center-color="ff404040" center-gradient="1"
            center-gradient-color="0,ff000000;1,ffffffff" center-gradient-direction="right"
            ring-drop-shadow="1" ring-drop-shadow-radius="3" ring-inner-shadow="1"
            center-value-drop-shadow="1" center-value-display-as-icon="1" center-value-icon-text="v"
            center-value-icon-color="ff00ff00" center-value-icon-size="12" center-value-icon-position="0.5"/>)",
        {0, 0, 100, 100});
    ASSERT_EQ(knob.mRingGradient.mStops.size(), 2u);
    EXPECT_EQ(knob.mRingGradient.mType, Gradient::kAngular);
    EXPECT_FALSE(knob.mRingGradientFit);
    EXPECT_FLOAT_EQ(knob.mSpanGlow, 6.0f);
    EXPECT_FLOAT_EQ(knob.mSpanHoverGlow, 6.0f) << "the hover glow follows the glow unless told";
    EXPECT_TRUE(knob.mCenterGradientOn);
    ASSERT_EQ(knob.mCenterGradient.mStops.size(), 2u);
    EXPECT_FLOAT_EQ(knob.mCenterGradient.mX1, 1.0f);
    EXPECT_TRUE(knob.mRingDropShadow.mEnabled);
    EXPECT_FALSE(knob.mRingDropShadow.mInner);
    EXPECT_FLOAT_EQ(knob.mRingDropShadow.mRadius, 3.0f);
    EXPECT_TRUE(knob.mRingInnerShadow.mEnabled);
    EXPECT_TRUE(knob.mRingInnerShadow.mInner);
    EXPECT_TRUE(knob.mCenterValueDropShadow.mEnabled);
    EXPECT_TRUE(knob.mCenterValueDisplayAsIcon);
    EXPECT_EQ(knob.mCenterValueIconText, "v");
    EXPECT_EQ(knob.mCenterValueIconColor, juce::Colour(0xff00ff00u));
    EXPECT_FLOAT_EQ(knob.mCenterValueIconSize, 12.0f);
    EXPECT_FLOAT_EQ(knob.mCenterValueIconPosition, 0.5f);
}

TEST_F(SliderViewsTest, KnobTableListsItsRowsInOrderAndTheirSettersWrite)
{
    SoftKnob& knob = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    const AttributeTable& table = SoftKnob::GetKnobTable();
    std::vector<std::string> names;
    for (const auto& row : table)
        names.push_back(row.mName);
    auto at = [&names](const char* name)
    { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const char* inOrder[] = {"angle",
                             "ring-outline-3D",
                             "span-glow",
                             "span-hover-glow",
                             "bipolar",
                             "center-color",
                             "center-gradient",
                             "center-value-icon-position",
                             "center-outline-hover-color",
                             "center-outer-outline",
                             "center-extra-outline-gradient-end-color",
                             "ring-drop-shadow-position",
                             "ring-gradient-size",
                             "ring-gradient-direction"};
    for (std::size_t i = 0; i < std::size(inOrder); ++i)
    {
        ASSERT_LT(at(inOrder[i]), static_cast<long>(names.size())) << inOrder[i];
        if (i > 0)
            EXPECT_LT(at(inOrder[i - 1]), at(inOrder[i])) << inOrder[i];
    }
    EXPECT_EQ(names.back(), "ring-gradient-direction");

    // The centre colours decide whether the knob has a centre.
    EXPECT_FALSE(knob.mHasCenter);
    knob.SetAttribute("center-value-color", AttributeValue(juce::Colour(0xffffffffu)));
    EXPECT_TRUE(knob.mHasCenter);
    knob.SetAttribute("center-value-color", AttributeValue(juce::Colour(SoftKnob::kUnsetColour)));
    EXPECT_FALSE(knob.mHasCenter);

    knob.SetAttribute("center-outer-outline-color", AttributeValue(juce::Colour(0xffff0000u)));
    EXPECT_EQ(knob.mCenterOuterOutline.mColor, juce::Colour(0xffff0000u));
    knob.SetAttribute("center-extra-outline-gradient", AttributeValue(true));
    EXPECT_TRUE(knob.mCenterExtraOutline.mGradient);
    EXPECT_TRUE(knob.GetAttribute("center-outline-gradient").AsBool());
    knob.SetAttribute("ring-gradient-color", AttributeValue(std::string("ff00ff00")));
    ASSERT_EQ(knob.mRingGradient.mStops.size(), 1u);
    EXPECT_EQ(knob.mRingGradient.mStops[0].mColour, juce::Colour(0xff00ff00u));
    const AttributeDesc* position = table.Find("ring-inner-shadow-position");
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(position->mParser);
    knob.SetAttribute("ring-inner-shadow-position", position->mParser("foreground", "softknob"));
    EXPECT_EQ(knob.mRingInnerShadowPosition, 1);
    EXPECT_THAT(Testing::ThrownMessage([&] { position->mParser("top", "softknob"); }),
                ::testing::HasSubstr("unknown ring shadow position : 'top'"));
}

TEST_F(SliderViewsTest, ARegionsHaloGlowsBeyondItsBandAlongTheRegionOnly)
{
    SoftKnob& knob = Build<SoftKnob>(R"(<softknob param="Level"/>)", {0, 0, 100, 100});
    BaseLookAndFeel look("halo");
    knob.setLookAndFeel(&look);
    auto paint = [&](bool halo)
    {
        juce::Image image(juce::Image::ARGB, 100, 100, true);
        juce::Graphics g(image);
        knob.PaintRegionWithOptions(g, 0.2f, 0.4f, juce::Colours::red, juce::Colour(SoftKnob::kUnsetColour),
                                    false, halo);
        return image;
    };
    const juce::Image plain = paint(false);
    const juce::Image glowing = paint(true);
    knob.setLookAndFeel(nullptr);
    // The band lies inside the ring; the halo reaches out into the ring beside it.
    const juce::Point<int> band = knob.PointAt(knob.AngleOf(0.3f), 24.0f).roundToInt();
    const juce::Point<int> beside = knob.PointAt(knob.AngleOf(0.3f), 40.0f).roundToInt();
    const juce::Point<int> elsewhere = knob.PointAt(knob.AngleOf(0.8f), 40.0f).roundToInt();
    EXPECT_GT(plain.getPixelAt(band.x, band.y).getAlpha(), 200);
    EXPECT_EQ(plain.getPixelAt(beside.x, beside.y).getAlpha(), 0);
    EXPECT_GT(glowing.getPixelAt(beside.x, beside.y).getAlpha(), 0);
    EXPECT_EQ(glowing.getPixelAt(elsewhere.x, elsewhere.y).getAlpha(), 0);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
