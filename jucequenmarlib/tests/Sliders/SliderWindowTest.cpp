#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../SmartComponent/ServerPointer.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::FakeParam;
using Testing::LearningManager;
using Testing::SliderXml;

constexpr int kKnobCount = 3;
constexpr int kPanelWidth = 360;
constexpr int kPanelHeight = 200;
/// Largest difference of a colour channel between the picture and its reference.
constexpr int kChannelTolerance = 48;
/// Pixels that may differ beyond the tolerance (anti-aliasing of arcs).
constexpr int kDifferentPixelsAllowed = 60;

/// A panel in a real window with drawn knobs and bars bound to parameters.
class SliderWindowTest : public Testing::SliderFixture
{
protected:
    SliderWindowTest()
    {
        // Away from the windows of the other GUI tests on the shared X server.
        mWindow.setBounds(700, 420, kPanelWidth, kPanelHeight);
        mWindow.setOpaque(true);
        mWindow.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mWindow.setVisible(true);
        mPanel = std::make_unique<DeclarativeUI::SmartComponent>("Panel");
        mPanel->setBounds(0, 0, kPanelWidth, kPanelHeight);
        mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xff202428u));
        mWindow.addAndMakeVisible(mPanel.get());
        const float values[kKnobCount] = {0.0f, 0.35f, 1.0f};
        for (int index = 0; index < kKnobCount; ++index)
        {
            FakeParam& param = mModel.Add(10 + index, "Knob" + std::to_string(index));
            param.value = values[index];
        }
    }

    ~SliderWindowTest() override
    {
        for (auto& slider : mSliders)
            mPanel->removeChildComponent(slider.get());
        mWindow.removeChildComponent(mPanel.get());
        mWindow.removeFromDesktop();
    }

    ISlider& Add(const std::string& element, juce::Rectangle<int> bounds,
                 IMidiAssignmentManager* manager = nullptr)
    {
        mXmls.push_back(std::make_unique<SliderXml>(element));
        mSliders.push_back(
            CreateSlider(mXmls.back()->Root(), "S" + std::to_string(mSliders.size()), manager, mRegistry));
        ISlider& slider = *mSliders.back();
        slider.GetBackground().SetColour(juce::Colour(0xff3a4048u));
        slider.GetOverlay().SetColour(juce::Colour(0xff40c0ffu));
        mPanel->addAndMakeVisible(&slider);
        slider.setBounds(bounds);
        slider.UpdateAfterChildrenLoading();
        return slider;
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods, std::int64_t timeMs)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mWindow, position, mods, timeMs);
    }

    /// The panel's picture, also saved under name for looking at.
    juce::Image Snapshot(const std::string& name)
    {
        // The pointer of an earlier test may rest over a slider: hover looks differ.
        SendMouse({kPanelWidth - 2.0f, kPanelHeight - 2.0f}, juce::ModifierKeys(),
                  juce::Time::currentTimeMillis());
        mWindow.repaint();
        DeclarativeUI::Testing::PumpMessages(100);
        const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
        juce::FileOutputStream out(juce::File((std::filesystem::current_path() / name).string()));
        out.setPosition(0);
        out.truncate();
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
        return picture;
    }

    /// The panel point of a knob at a value and a distance from its centre.
    static juce::Point<int> KnobPoint(const SoftKnob& knob, float value, float radius)
    {
        return (knob.PointAt(knob.AngleOf(value), radius) + knob.getPosition().toFloat()).roundToInt();
    }

    juce::Component mWindow;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPanel;
    std::vector<std::unique_ptr<SliderXml>> mXmls;
    std::vector<std::unique_ptr<ISlider>> mSliders;
};

TEST_F(SliderWindowTest, DraggingADrawnKnobMovesItsParameterInOneGesture)
{
    FakeParam& level = mModel.Get(kLevel);
    level.value = 0.2f;
    ISlider& knob = Add(R"(<softknob param="Level" unbounded-drag="0"/>)", {20, 20, 80, 80});
    const juce::ModifierKeys none;
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    std::int64_t time = 1000;
    SendMouse({60.0f, 60.0f}, none, time += 10);
    SendMouse({60.0f, 60.0f}, left, time += 10);
    for (int step = 1; step <= 5; ++step)
        SendMouse({60.0f, 60.0f - 10.0f * static_cast<float>(step)}, left, time += 10);
    SendMouse({60.0f, 10.0f}, none, time += 10);
    EXPECT_NEAR(level.value, 0.2f + 50.0f * 0.004f, 1e-4f);
    EXPECT_EQ(level.beginEdits, 1);
    EXPECT_EQ(level.endEdits, 1);
    EXPECT_EQ(level.writesOutsideGesture, 0);
    EXPECT_FLOAT_EQ(knob.mDisplayedValue, level.value);

    // With the pointer unbounded (the default) the drag still makes one
    // gesture and raises the value; the pointer comes back afterwards.
    const float before = level.value;
    SendMouse({60.0f, 60.0f}, left, time += 10);
    for (int step = 1; step <= 3; ++step)
        SendMouse({60.0f, 60.0f - 5.0f * static_cast<float>(step)}, left, time += 10);
    SendMouse({60.0f, 45.0f}, none, time += 10);
    EXPECT_GT(level.value, before);
    EXPECT_EQ(level.beginEdits, 2);
    EXPECT_EQ(level.endEdits, 2);
}

TEST_F(SliderWindowTest, KnobsAndBarsInSeveralStatesMatchTheirReferencePicture)
{
    const char* knobs[kKnobCount] = {
        R"(<softknob param="Knob0" center-color="ff606870" center-value-color="ffffffff"/>)",
        R"(<softknob param="Knob1" bipolar="1" radius="0.6" max-angle-color="ffff8040"/>)",
        R"(<softknob param="Knob2" center-color="ff505860" center-value-color="ffffc040" ring-thickness="0.2"/>)"};
    for (int index = 0; index < kKnobCount; ++index)
        Add(knobs[index], {20 + 110 * index, 10, 90, 90});
    mModel.Get(kLevel).value = 0.65f;
    mModel.Get(kCutoff).value = 0.3f;
    Add(R"(<softbar param="Level" horizontal="1" margin-height="6" center-color="ffffffff" center-thickness="2"/>)",
        {20, 120, 200, 24});
    Add(R"(<softbar param="Cutoff" horizontal="1" bipolar="1"/>)", {20, 160, 200, 24});
    Add(R"(<softbar param="Level"/>)", {250, 110, 24, 80});
    Add(R"(<softbar param="Cutoff" reverse-bar-drawing="1"/>)", {300, 110, 24, 80});
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    const std::filesystem::path built = std::filesystem::current_path() / "sliders-knobs-and-bars.png";
    {
        juce::FileOutputStream out(juce::File(built.string()));
        out.setPosition(0);
        out.truncate();
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    const std::filesystem::path reference = std::filesystem::path(TARVEX_SOURCE_DIR) /
                                            "jucequenmarlib/tests/Sliders/references/knobs-and-bars.png";
    ASSERT_TRUE(std::filesystem::exists(reference)) << "no reference picture; this run's is " << built;
    const juce::Image expected = juce::ImageFileFormat::loadFrom(juce::File(reference.string()));
    ASSERT_EQ(expected.getBounds(), picture.getBounds());
    int different = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const juce::Colour a = picture.getPixelAt(x, y);
            const juce::Colour b = expected.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > kChannelTolerance ||
                std::abs(a.getGreen() - b.getGreen()) > kChannelTolerance ||
                std::abs(a.getBlue() - b.getBlue()) > kChannelTolerance)
                ++different;
        }
    EXPECT_LE(different, kDifferentPixelsAllowed) << "compare " << built << " with " << reference;

    // The pictures tell the states apart: the empty knob shows no span at
    // its start, the full one shows it at its end, the bipolar one at the top.
    auto isSpan = [&](int x, int y)
    { return picture.getPixelAt(x, y).getBlue() > 200 && picture.getPixelAt(x, y).getRed() < 100; };
    EXPECT_FALSE(isSpan(65, 19));
    EXPECT_TRUE(isSpan(285, 14));
}

TEST_F(SliderWindowTest, BarsDrawTheirShadowsAndGradientStops)
{
    mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xffc8ccd0u));
    mModel.Get(kLevel).value = 0.65f;
    mModel.Get(kCutoff).value = 1.0f;
    // A drop shadow under the value bar only, an inner shadow in the track.
    Add(R"(<softbar param="Level" horizontal="1" margin-height="15" bar-drop-shadow="1" bar-drop-shadow-radius="6"
               bar-drop-shadow-offset="0,5" bar-drop-shadow-color="ff000000" bar-drop-shadow-position="foreground"
               bar-inner-shadow="1" bar-inner-shadow-radius="5" bar-inner-shadow-color="ff000000"
               bar-inner-shadow-position="background"/>)",
        {20, 10, 200, 50});
    // Colour stops across the track (the gradient's default axis runs downwards).
    ISlider& stops = Add(R"(<softbar param="Cutoff" horizontal="1"/>)", {20, 80, 200, 24});
    auto& stopsBar = dynamic_cast<SoftBar&>(stops);
    stopsBar.GetOverlay().SetUseGradient(true);
    stopsBar.SetForegroundGradientColor("0,ffff2020;1,ff20ff20");
    // A text that is no list of stops keeps the stops and is logged.
    stopsBar.SetForegroundGradientColor("0,notacolour;;");
    // The automatic gradient, made steeper by the track's gradient size.
    ISlider& automatic = Add(R"(<softbar param="Cutoff"/>)", {260, 20, 30, 150});
    automatic.GetOverlay().SetUseGradient(true);
    automatic.GetBackground().GetGradientForWrite().mSize = 0.25f;
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);

    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    {
        juce::FileOutputStream out(
            juce::File((std::filesystem::current_path() / "sliders-bar-effects.png").string()));
        out.setPosition(0);
        out.truncate();
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    const auto brightness = [&](int x, int y) { return picture.getPixelAt(x, y).getBrightness(); };
    const float panel = brightness(5, 5);
    // The track ends at y 52. Below the value bar (which ends at
    // 20 + 130) the shadow darkens the panel; below the empty track it does not.
    EXPECT_LT(brightness(80, 55), panel - 0.1f);
    EXPECT_NEAR(brightness(200, 55), panel, 0.05f);
    // Red at the top of the track, green at its bottom.
    const juce::Colour start = picture.getPixelAt(100, 81);
    const juce::Colour end = picture.getPixelAt(100, 102);
    EXPECT_GT(start.getRed(), start.getGreen() + 100);
    EXPECT_GT(end.getGreen(), end.getRed() + 100);
    // A vertical bar's automatic gradient is full at the bottom and, steeper,
    // already faint halfway up: the middle looks like the top.
    EXPECT_GT(picture.getPixelAt(275, 166).getBlue(), 200);
    EXPECT_LT(std::abs(picture.getPixelAt(275, 95).getBlue() - picture.getPixelAt(275, 25).getBlue()), 30);
}

TEST_F(SliderWindowTest, BarShadowsAreSettingsOfTheAttributeTable)
{
    auto& bar = dynamic_cast<SoftBar&>(Add(
        R"(<softbar param="Level" bar-drop-shadow="1" bar-drop-shadow-radius="3" bar-drop-shadow-offset="1,2"/>)",
        {20, 20, 30, 100}));
    EXPECT_TRUE(bar.GetAttribute("bar-drop-shadow").AsBool());
    EXPECT_EQ(bar.GetAttribute("bar-drop-shadow-offset").AsString(), "1,2");
    EXPECT_FALSE(bar.GetAttribute("bar-inner-shadow").AsBool());

    bar.SetAttribute("bar-inner-shadow", AttributeValue(true));
    bar.SetAttribute("bar-inner-shadow-radius", AttributeValue(4.0));
    bar.SetAttribute("bar-inner-shadow-offset", AttributeValue(std::string("2 * 3, -1")));
    bar.SetAttribute("bar-inner-shadow-color", AttributeValue(juce::Colour(0x80ff0000u)));
    EXPECT_TRUE(bar.mInnerShadow.mEnabled);
    EXPECT_TRUE(bar.mInnerShadow.mInner);
    EXPECT_FLOAT_EQ(bar.mInnerShadow.mRadius, 4.0f);
    EXPECT_EQ(bar.mInnerShadow.mOffsetX, 6);
    EXPECT_EQ(bar.mInnerShadow.mOffsetY, -1);
    EXPECT_EQ(bar.mInnerShadow.mColour, juce::Colour(0x80ff0000u));
    EXPECT_THROW(bar.SetAttribute("bar-inner-shadow-offset", AttributeValue(std::string("3"))), CException);
    EXPECT_EQ(bar.mInnerShadow.mOffsetX, 6) << "a refused offset changes nothing";
}

TEST_F(SliderWindowTest, KnobCentresHaveShadedAndPlainOutlines)
{
    // A grey centre with a light-above, dark-below outline, and a red band beyond it.
    auto& knob =
        dynamic_cast<SoftKnob&>(Add(R"(<softknob param="Knob1" center-color="ff808080" center-outline="0.1"
        center-outline-contrast="0.5" center-outer-outline="0.15" center-outer-outline-color="ffff0000"
        center-outer-outline-hover-color="ffff0000" center-position="over-outlines"/>)",
                                    {20, 20, 160, 160}));
    EXPECT_TRUE(knob.mCenterOutline.mGradient) << "the first outline is shaded unless told";
    EXPECT_FALSE(knob.mCenterOuterOutline.mGradient);
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    {
        juce::FileOutputStream out(
            juce::File((std::filesystem::current_path() / "sliders-knob-outlines.png").string()));
        out.setPosition(0);
        out.truncate();
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    // Scan down the vertical through the centre for the outline's shades and the red band.
    const int cx = 20 + 80;
    int lightest = 0;
    int darkest = 255;
    int reds = 0;
    for (int y = 20; y < 180; ++y)
    {
        const juce::Colour pixel = picture.getPixelAt(cx, y);
        if (pixel.getRed() > 200 && pixel.getGreen() < 60)
            ++reds;
        else if (std::abs(pixel.getRed() - pixel.getBlue()) < 10 &&
                 std::abs(pixel.getRed() - pixel.getGreen()) < 10)
        {
            lightest = std::max<int>(lightest, pixel.getRed());
            darkest = std::min<int>(darkest, pixel.getRed());
        }
    }
    EXPECT_GT(lightest, 128 + 30) << "the light side of the outline";
    EXPECT_LT(darkest, 128 - 30) << "the dark side of the outline";
    EXPECT_GT(reds, 4) << "the outer band, above and below";

    EXPECT_THAT(Testing::ThrownMessage(
                    [&] {
                        Add(R"(<softknob param="Knob0" center-noise="1"/>)", {0, 0, 10, 10});
                    }),
                ::testing::HasSubstr("center-noise-texture"));
}

TEST_F(SliderWindowTest, AKnobCentreCastsItsShadowDownAndRight)
{
    mPanel->GetMainDrawable().SetBackgroundColour(juce::Colour(0xffd0d0d0u));
    auto& knob =
        dynamic_cast<SoftKnob&>(Add(R"(<softknob param="Knob0" center-color="ffffffff" center-shadow="1"
        shadow-color="ff000000" shadow-hover-color="ff000000" shadow-offset-x-factor="8" shadow-offset-y-factor="8"
        center-shadow-size="3" ring-thickness="0.1" center-position="over-outlines"/>)",
                                    {20, 20, 160, 160}));
    EXPECT_TRUE(knob.mCenterHoverShadow) << "the hover shadow follows the shadow unless told";
    knob.GetBackground().SetColour(juce::Colours::transparentBlack);
    mWindow.repaint();
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image picture = mPanel->createComponentSnapshot(mPanel->getLocalBounds(), false, 1.0f);
    {
        juce::FileOutputStream out(
            juce::File((std::filesystem::current_path() / "sliders-knob-shadow.png").string()));
        out.setPosition(0);
        out.truncate();
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    // Just outside the disc's edge: dark below right, light above left.
    const float r = knob.GetCurrentCenterSize() * knob.GetKnobRadius();
    const juce::Point<float> centre = knob.GetCentre() + juce::Point<float>(20.0f, 20.0f);
    const float away = r * 0.7071f + 5.0f;
    EXPECT_LT(picture.getPixelAt(juce::roundToInt(centre.x + away), juce::roundToInt(centre.y + away))
                  .getBrightness(),
              0.5f);
    EXPECT_GT(picture.getPixelAt(juce::roundToInt(centre.x - away), juce::roundToInt(centre.y - away))
                  .getBrightness(),
              0.7f);
}

TEST_F(SliderWindowTest, KnobSpansTakeTheirGradientAlongTheArcAndGlow)
{
    // An angular and a linear gradient, each laid along a full span: red at
    // the span's start, blue at its end, whatever the kind.
    const char* gradients[] = {
        R"(<softknob param="Knob2" ring-gradient-color="0,ffff0000;1,ff0000ff" ring-gradient-type="angular"/>)",
        R"(<softknob param="Knob2" ring-gradient-color="0,ffff0000;1,ff0000ff"/>)"};
    std::vector<SoftKnob*> knobs;
    for (int index = 0; index < 2; ++index)
    {
        knobs.push_back(&dynamic_cast<SoftKnob&>(Add(gradients[index], {20 + 110 * index, 10, 90, 90})));
        knobs.back()->GetOverlay().SetUseGradient(true);
    }
    // A glowing span on a smaller knob, so that the glow stays inside the
    // component; the glow is the look-and-feel's.
    BaseLookAndFeel look("glow");
    mPanel->setLookAndFeel(&look);
    auto& glowing = dynamic_cast<SoftKnob&>(
        Add(R"(<softknob param="Knob1" radius="0.8" span-glow="10"/>)", {240, 10, 90, 90}));
    const juce::Image picture = Snapshot("sliders-knob-gradients-glow.png");
    for (SoftKnob* knob : knobs)
    {
        const float middle = 0.8f * knob->GetKnobRadius();
        const juce::Colour start =
            picture.getPixelAt(KnobPoint(*knob, 0.03f, middle).x, KnobPoint(*knob, 0.03f, middle).y);
        const juce::Colour end =
            picture.getPixelAt(KnobPoint(*knob, 0.97f, middle).x, KnobPoint(*knob, 0.97f, middle).y);
        EXPECT_GT(start.getRed(), start.getBlue() + 100) << knob->getX();
        EXPECT_GT(end.getBlue(), end.getRed() + 100) << knob->getX();
    }
    // Just outside the ring the glow lights the panel beside the span, not beyond the value.
    const float outside = glowing.GetKnobRadius() + 2.0f;
    const juce::Point<int> lit = KnobPoint(glowing, 0.2f, outside);
    const juce::Point<int> dark = KnobPoint(glowing, 0.8f, outside);
    EXPECT_GT(picture.getPixelAt(lit.x, lit.y).getBlue(), picture.getPixelAt(dark.x, dark.y).getBlue() + 20);
    EXPECT_EQ(picture.getPixelAt(dark.x, dark.y), juce::Colour(0xff202428u)) << "no glow beyond the value";
    mPanel->setLookAndFeel(nullptr);
}

TEST_F(SliderWindowTest, TheThreeDOutlineFadesAtAQuarterAndTheGlyphReplacesTheLine)
{
    const Testing::ScopedFontResources fonts;
    auto& outlined = dynamic_cast<SoftKnob&>(
        Add(R"(<softknob param="Knob0" ring-thickness="0.25" ring-outline-thickness="0.12" ring-outline-3D="1"
                ring-outline-color="ffffffff"/>)",
            {20, 10, 90, 90}));
    auto& glyph = dynamic_cast<SoftKnob&>(
        Add(R"(<softknob param="Knob1" center-color="ff606870" center-value-color="ffffffff"
                center-value-display-as-icon="1" center-value-icon-text="&#xE900;" center-value-icon-color="ff00ff00"
                center-value-icon-size="16" center-value-icon-position="0.6"/>)",
            {130, 10, 90, 90}));
    const juce::Image picture = Snapshot("sliders-knob-3d-outline-glyph.png");
    // The outline shows inside the track: full at the range's ends and middle, gone at a quarter.
    const float band = (1.0f - 0.25f - 0.06f) * outlined.GetKnobRadius();
    auto brightness = [&](float value)
    {
        const juce::Point<int> at = KnobPoint(outlined, value, band);
        return picture.getPixelAt(at.x, at.y).getBrightness();
    };
    EXPECT_GT(brightness(0.02f), 0.7f);
    EXPECT_LT(brightness(0.25f), 0.3f);
    EXPECT_GT(brightness(0.5f), 0.7f);
    EXPECT_LT(brightness(0.75f), 0.3f);

    // The glyph in its own colour, and no value line in the value colour.
    int green = 0;
    int white = 0;
    for (int y = glyph.getY(); y < glyph.getBottom(); ++y)
        for (int x = glyph.getX(); x < glyph.getRight(); ++x)
        {
            const juce::Colour pixel = picture.getPixelAt(x, y);
            green += pixel.getGreen() > 200 && pixel.getRed() < 80 ? 1 : 0;
            white += pixel.getRed() > 240 && pixel.getGreen() > 240 && pixel.getBlue() > 240 ? 1 : 0;
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(white, 0);
    const juce::Point<int> star =
        KnobPoint(glyph, 0.35f, 0.6f * 1.05f * glyph.GetCurrentCenterSize() * glyph.GetKnobRadius());
    EXPECT_GT(picture.getPixelAt(star.x, star.y).getGreen(), 200)
        << "the glyph sits on the value's direction";
}

TEST_F(SliderWindowTest, WhileLearningSlidersAreTintedInTheirShapesAndDragsChangeNothing)
{
    LearningManager manager;
    FakeParam& level = mModel.Get(kLevel);
    level.midiAssignable = true;
    level.value = 0.2f;
    FakeParam& cutoff = mModel.Get(kCutoff);
    cutoff.midiAssignable = true;
    auto& knob = dynamic_cast<SoftKnob&>(
        Add(R"(<softknob param="Level" unbounded-drag="0"/>)", {20, 20, 80, 80}, &manager));
    ISlider& bar =
        Add(R"(<softbar param="Cutoff" horizontal="1" margin-height="6"/>)", {140, 40, 180, 30}, &manager);
    const juce::Image before = Snapshot("sliders-learn-off.png");
    EXPECT_FALSE(knob.IsInAssignmentState(-1));

    knob.GetMidiAssignable(kLevel).SetLearnActive(true);
    bar.GetMidiAssignable(kCutoff).SetLearnActive(true);
    EXPECT_TRUE(knob.IsInAssignmentState(-1));
    const juce::Image learning = Snapshot("sliders-learn-on.png");
    const juce::Colour tint(MidiAssignable::kUnassignedColour);
    auto expectTinted = [&](juce::Point<int> at)
    {
        const juce::Colour expected = before.getPixelAt(at.x, at.y).overlaidWith(tint);
        const juce::Colour seen = learning.getPixelAt(at.x, at.y);
        EXPECT_NEAR(seen.getRed(), expected.getRed(), 3) << at.toString();
        EXPECT_NEAR(seen.getGreen(), expected.getGreen(), 3) << at.toString();
        EXPECT_NEAR(seen.getBlue(), expected.getBlue(), 3) << at.toString();
    };
    expectTinted(KnobPoint(knob, 0.7f, 0.8f * knob.GetKnobRadius()));
    expectTinted({230, 55});
    // Once only, and only the ring: the knob's corner and the bar's margin keep the panel.
    EXPECT_EQ(learning.getPixelAt(22, 22), before.getPixelAt(22, 22));
    EXPECT_EQ(learning.getPixelAt(230, 42), before.getPixelAt(230, 42));

    const juce::ModifierKeys none;
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    std::int64_t time = 1000;
    SendMouse({60.0f, 60.0f}, none, time += 10);
    SendMouse({60.0f, 60.0f}, left, time += 10);
    for (int step = 1; step <= 4; ++step)
        SendMouse({60.0f, 60.0f - 10.0f * static_cast<float>(step)}, left, time += 10);
    SendMouse({60.0f, 20.0f}, none, time += 10);
    EXPECT_FLOAT_EQ(level.value, 0.2f) << "a drag while learning leaves the value alone";
    EXPECT_TRUE(level.writes.empty());

    knob.GetMidiAssignable(kLevel).SetLearnActive(false);
    SendMouse({60.0f, 60.0f}, left, time += 10);
    SendMouse({60.0f, 40.0f}, left, time += 10);
    SendMouse({60.0f, 40.0f}, none, time += 10);
    EXPECT_GT(level.value, 0.2f) << "after learning the drag edits again";
}

TEST_F(SliderWindowTest, FeatureDrawingsTakeTheLearnTintOfTheParameterTheyShow)
{
    // Each mix-in draws one parameter's value in green; while that parameter
    // learns, its drawing is tinted like the slider's own shapes.
    constexpr int kShown = 11;
    struct Case
    {
        const char* name;
        std::string element;
        int learning;
        float at;
    };
    const Case cases[] = {
        {"secondary marker",
         R"(<softbar param="Level" type="double" horizontal="1" marker-size="12" show-both-params="1" )"
         R"(secondary-color="ff00ff00">)"
         R"(<multiple_params param="Knob1" title="secondary"/></softbar>)",
         kShown, 0.8f},
        {"modulation span",
         R"(<softbar param="Level" type="modulation" horizontal="1" mod-assign-always-on="1" mod-color="ff00ff00">)"
         R"(<multiple_params param="Knob1" title="mod-amount"/></softbar>)",
         kShown, 0.6f},
        {"ghost span", R"(<softbar param="Level" type="ghost" horizontal="1" ghost-color="ff00ff00"/>)",
         kLevel, 0.8f},
    };
    LearningManager manager;
    mModel.Get(kShown).midiAssignable = true;
    mModel.Get(kShown).value = 0.8f;
    mModel.Get(kLevel).midiAssignable = true;
    mModel.Get(kLevel).value = 0.5f;
    for (const Case& c : cases)
    {
        auto& bar = dynamic_cast<SoftBar&>(Add(c.element, {40, 120, 280, 30}, &manager));
        bar.OnParamValueNotice(kLevel, 0.9f);
        const juce::Point<int> point =
            (bar.GetMarkerBounds(c.at).getCentre() + bar.getPosition().toFloat()).roundToInt();
        const juce::Colour before = Snapshot("learn-tint-off.png").getPixelAt(point.x, point.y);
        EXPECT_GT(before.getGreen(), 200) << c.name << " is drawn";
        EXPECT_LT(before.getRed(), 80) << c.name << " is drawn";

        bar.GetMidiAssignable(c.learning).SetLearnActive(true);
        const juce::Colour seen = Snapshot("learn-tint-on.png").getPixelAt(point.x, point.y);
        const juce::Colour expected = before.overlaidWith(juce::Colour(MidiAssignable::kUnassignedColour));
        EXPECT_NEAR(seen.getRed(), expected.getRed(), 3) << c.name;
        EXPECT_NEAR(seen.getGreen(), expected.getGreen(), 3) << c.name;
        EXPECT_NEAR(seen.getBlue(), expected.getBlue(), 3) << c.name;
        bar.GetMidiAssignable(c.learning).SetLearnActive(false);
        mPanel->removeChildComponent(&bar);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
