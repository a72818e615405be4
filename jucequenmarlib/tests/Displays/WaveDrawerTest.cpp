// The drawbar row drawn with the mouse: slider layout and slant, nearest
// slider, values written by presses and drags, the Ctrl lock, resets, the
// inert mismatch state, and the row in a window driven through its peer.

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/displays/VelmoraWaveDrawer.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirst = 20;
constexpr int kWidth = 450;
constexpr int kHeight = 100;

class WaveDrawerTest : public ButtonFixture
{
protected:
    WaveDrawerTest()
    {
        mRoot->setSize(1000, 400);
        // The sliders are frames of the folder's strip ("bars/bar_[n]" is frame n of "bars/.astr").
        WritePng(mResources / "bars" / "bar_", 24, 40, juce::Colour(0xFFE0B040u));
        std::vector<std::string> frames;
        for (int i = 0; i < 9; ++i)
            frames.push_back(
                PngBytes(24, 40, juce::Colour::fromHSV(static_cast<float>(i) / 9.0f, 0.7f, 0.9f, 1.0f)));
        WriteBytes(mResources / "bars" / ".astr", StripBytes(frames, 24, 40));
        for (int i = 0; i < 9; ++i)
            mModel.mParams[kFirst + i].value = 0.5f;
    }

    VelmoraWaveDrawer& Drawer(int sliders = 9, int params = 9)
    {
        std::string xml = R"(<velmora-wavedrawer image="bars/bar_" nb-sliders=")" + std::to_string(sliders) +
                          R"(" x="0" y="0" w=")" + std::to_string(kWidth) + R"(" h=")" +
                          std::to_string(kHeight) + R"(">)";
        for (int i = 0; i < params; ++i)
            xml += R"(<multiple_params param=")" + std::to_string(kFirst + i) + R"("/>)";
        VelmoraWaveDrawer& drawer = Build<VelmoraWaveDrawer>(xml + "</velmora-wavedrawer>");
        drawer.LayoutChildren();
        return drawer;
    }

    static juce::MouseEvent At(juce::Component& target, int x, int y)
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = static_cast<float>(x);
        spec.mY = static_cast<float>(y);
        spec.mEventComponent = &target;
        spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
        return DeclarativeUI::MakeMouseEvent(spec);
    }

    float Value(int slider) { return mModel.mParams[kFirst + slider].value; }
};

TEST_F(WaveDrawerTest, SlidersSpreadOverTheWidthAndSlantWithTheirValue)
{
    VelmoraWaveDrawer& drawer = Drawer();
    const int baseX[] = {0, 49, 98, 147, 196, 245, 294, 343, 392};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(drawer.GetBaseX(i), baseX[i]) << i;
    // Value 0.5: x = (0.5 x 0.015 + 1) x 196, y = (100 - 40) x 0.5.
    EXPECT_EQ(drawer.GetSlider(4)->getPosition(), juce::Point<int>(197, 30));
    mModel.Change(kFirst + 4, 1.0f);
    EXPECT_EQ(drawer.GetSlider(4)->getPosition(), juce::Point<int>(196, 0));
    mModel.Change(kFirst + 4, 0.0f);
    EXPECT_EQ(drawer.GetSlider(4)->getPosition(), juce::Point<int>(198, 60));
    // A wider component scales the whole row.
    drawer.setSize(900, 200);
    drawer.LayoutChildren();
    EXPECT_EQ(drawer.GetSlider(4)->getBoundsInParent().getX(), 396);
}

TEST_F(WaveDrawerTest, PressesAndDragsWriteTheNearestSliderClampedToTheComponent)
{
    VelmoraWaveDrawer& drawer = Drawer();
    const struct
    {
        int x, y;
        int slider;
        float value;
    } cases[] = {
        {196, 50, 4, 0.5f},  {0, 0, 0, 1.0f},
        {449, 100, 8, 0.0f}, {196, -30, 4, 1.0f}, // above the component: 1
        {98, 250, 2, 0.0f},                       // below it: 0
        {24, 0, 0, 1.0f},    {25, 0, 1, 1.0f},
    };
    for (const auto& c : cases)
    {
        mModel.mParams[kFirst + c.slider].value = 0.5f;
        drawer.mouseDrag(At(drawer, c.x, c.y));
        EXPECT_EQ(drawer.NearestSlider(c.x, c.y), c.slider) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(Value(c.slider), c.value) << c.x << "," << c.y;
    }
    // An exact tie between sliders 0 and 1: x 49 of a row twice as wide is 24.5 in
    // the reference frame; the lower index wins.
    drawer.setSize(900, 100);
    EXPECT_EQ(drawer.NearestSlider(49, 0), 0);

    // A press opens a gesture on every parameter, the release closes them.
    mModel.mParams[kFirst + 1].edits.clear();
    drawer.mouseDown(At(drawer, 100, 10));
    drawer.mouseUp(At(drawer, 100, 10));
    EXPECT_EQ(mModel.mParams[kFirst + 1].edits.front(), "begin");
    EXPECT_EQ(mModel.mParams[kFirst + 1].edits.back(), "end");
}

TEST_F(WaveDrawerTest, CtrlLocksTheDrawingToThePressedSlider)
{
    VelmoraWaveDrawer& drawer = Drawer();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    drawer.mouseDown(At(drawer, 147, 20));
    EXPECT_EQ(drawer.GetLockedSlider(), 3);
    for (int x : {0, 200, 440})
        drawer.mouseDrag(At(drawer, x, 80));
    EXPECT_FLOAT_EQ(Value(3), 0.2f);
    EXPECT_FLOAT_EQ(Value(0), 0.5f);
    EXPECT_FLOAT_EQ(Value(8), 0.5f);
    // Released: the lock drops at the next move, the nearest slider is drawn again.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    drawer.mouseDrag(At(drawer, 440, 80));
    EXPECT_EQ(drawer.GetLockedSlider(), -1);
    EXPECT_FLOAT_EQ(Value(8), 0.2f);
    drawer.mouseUp(At(drawer, 440, 80));

    // Double-click resets the nearest slider, with Shift all of them.
    mModel.mParams[kFirst + 8].value = 0.9f;
    drawer.mouseDoubleClick(At(drawer, 440, 10));
    EXPECT_FLOAT_EQ(Value(8), 0.0f);
    EXPECT_FLOAT_EQ(Value(3), 0.2f);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    drawer.mouseDoubleClick(At(drawer, 440, 10));
    EXPECT_FLOAT_EQ(Value(3), 0.0f);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

TEST_F(WaveDrawerTest, ASliderCountOtherThanTheParametersLeavesTheRowInert)
{
    VelmoraWaveDrawer& drawer = Drawer(9, 8);
    EXPECT_TRUE(drawer.IsMismatched());
    ASSERT_NE(drawer.GetSlider(8), nullptr);
    EXPECT_EQ(drawer.GetSlider(8)->getY(), 30);
    drawer.mouseDown(At(drawer, 0, 0));
    drawer.mouseDrag(At(drawer, 0, 0));
    drawer.mouseUp(At(drawer, 0, 0));
    EXPECT_FLOAT_EQ(Value(0), 0.5f);
    EXPECT_TRUE(mModel.mParams[kFirst].edits.empty());
    mModel.Change(kFirst, 1.0f);
    EXPECT_EQ(drawer.GetSlider(0)->getY(), 30);
}

TEST_F(WaveDrawerTest, DescriptionErrors)
{
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<velmora-wavedrawer nb-sliders="2" param="20" x="0" y="0" w="10" h="10"/>)",
         "Attribute (image) required not defined"},
        {R"(<velmora-wavedrawer image="bars/bar_" param="20" x="0" y="0" w="10" h="10"/>)",
         "Attribute (nb-sliders) required not defined"},
        {R"(<velmora-wavedrawer image="nothing.png" nb-sliders="1" param="20" x="0" y="0" w="10" h="10"/>)",
         "Can't find image nothing.png[1] for velmora-wavedrawer"},
    };
    for (const auto& c : cases)
    {
        const std::string error = BuildError(c.element);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

/// The row in a desktop window, drawn over with the mouse through the window's peer.
TEST_F(WaveDrawerTest, DrawingInAWindowMovesTheSliders)
{
    VelmoraWaveDrawer& drawer = Drawer();
    drawer.RefreshAllParams();
    juce::Component window;
    window.setBounds(30, 30, kWidth, kHeight);
    window.addAndMakeVisible(drawer);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    DeclarativeUI::Testing::PumpMessages(100);
    std::int64_t time = 1000;
    auto send = [&](juce::Point<float> p, juce::ModifierKeys mods)
    { SendPeerMouse(window, p, mods, time += 30); };
    const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
    // A stroke from the top left down to the right: a falling ramp of drawbars.
    send({2.0f, 2.0f}, {});
    send({2.0f, 2.0f}, down);
    for (int i = 0; i <= 8; ++i)
        send({static_cast<float>(49 * i + 2), static_cast<float>(2 + 12 * i)}, down);
    send({394.0f, 98.0f}, {});
    DeclarativeUI::Testing::PumpMessages(100);
    EXPECT_FLOAT_EQ(Value(0), 0.98f);
    EXPECT_NEAR(Value(8), 0.02f, 1e-6f);
    EXPECT_GT(Value(1), Value(5));
    EXPECT_LT(drawer.GetSlider(0)->getY(), drawer.GetSlider(8)->getY());
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "wave_drawer_window.png");
    // Each drawbar shows its own frame of the strip.
    const juce::Rectangle<int> first = drawer.GetSlider(0)->getBoundsInParent();
    const juce::Rectangle<int> last = drawer.GetSlider(8)->getBoundsInParent();
    EXPECT_NE(shot.getPixelAt(first.getCentreX(), first.getCentreY()),
              shot.getPixelAt(last.getCentreX(), last.getCentreY()));
    EXPECT_EQ(shot.getPixelAt(first.getCentreX(), first.getCentreY()).getAlpha(), 0xFF);
    window.removeChildComponent(&drawer);
    window.removeFromDesktop();
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
