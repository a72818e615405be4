// The step roll and the piano ruler in a window (Xvfb): notes drawn and
// stretched through the window's peer, the painted bands, key rows, notes,
// outline, track end (also of a float track dragged to its start) and
// playback line read back from a snapshot; the ruler's keys, labels and
// hovered note, and its drags scrolling and zooming the container that holds
// a roll.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StepRollSupport.h"
#include "widgets/steproll/PianoRuler.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

// 16 steps by 12 rows in 640 by 240 pixels: steps 40 wide, rows 20 high.
constexpr int kWideSteps = 16;
constexpr int kWideRows = 12;
constexpr int kWideW = 640;
constexpr int kWideH = 240;

const juce::Colour kDark{0xff303030u};
const juce::Colour kLight{0xff505050u};
const juce::Colour kNotes{0xff2080e0u};
const juce::Colour kInactive{0xff101010u};
const juce::Colour kPlayback{0xffff4040u};

class StepRollWindowTest : public StepRollFixture
{
protected:
    StepRollWindowTest() { mRoot->setSize(800, 300); }

    PianoRoll& WideRoll()
    {
        SizeGrids(kWideRows, kWideSteps);
        return BuildNamed<PianoRoll>(
            R"(<pianoroll title="wide" x="0" y="0" w="640" h="240" rows-count="12" steps-count="16" )"
            R"(bg-dark="ff303030" bg-light="ff505050" steps-color="ff2080e0" col-inactive-color="ff101010" )"
            R"(lines-color="ff000000" color-key-rows="1" show-param-in-step="1" show-param1-as-note="1" text-color="ffffffff">)" +
                Roles() + Role(kTrackLengthFloat, "TrackLength") + Role(kOnOff, "OnOff") + "</pianoroll>",
            "wide");
    }

    /// Moves the widget into a window of its own; the caller puts it back.
    void Show(juce::Component& window, juce::Component& widget)
    {
        window.setBounds(40, 40, widget.getWidth(), widget.getHeight());
        mRoot->removeChildComponent(&widget);
        window.addAndMakeVisible(widget);
        widget.setTopLeftPosition(0, 0);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return window.isShowing(); }));
    }

    void Send(juce::Component& window, juce::Point<float> p, bool down)
    {
        SendPeerMouse(window, p, LeftButtonIf(down), mTime += 50);
    }

    static bool Near(juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) < 8 && std::abs(a.getGreen() - b.getGreen()) < 8 &&
               std::abs(a.getBlue() - b.getBlue()) < 8;
    }

    std::int64_t mTime = 1000;
};

TEST_F(StepRollWindowTest, NotesDrawnThroughThePeerArePaintedWithTheTrackAndPlayback)
{
    mModel.Discrete(kTrackLengthFloat, kWideSteps);
    PianoRoll& roll = WideRoll();
    juce::Component window;
    Show(window, roll);
    // A click on row 1, step 2, then a right-edge drag of a note at row 4 from step 5 to step 9.
    Send(window, {100.0f, 30.0f}, false);
    Send(window, {100.0f, 30.0f}, true);
    Send(window, {100.0f, 30.0f}, false);
    Send(window, {220.0f, 90.0f}, false);
    Send(window, {220.0f, 90.0f}, true);
    Send(window, {220.0f, 90.0f}, false);
    Send(window, {238.0f, 90.0f}, false);
    Send(window, {238.0f, 90.0f}, true);
    Send(window, {380.0f, 90.0f}, true);
    Send(window, {380.0f, 90.0f}, false);
    EXPECT_FLOAT_EQ(roll.GetLength(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(roll.GetLength(4, 5), 5.0f);
    EXPECT_FLOAT_EQ(mMixed.Curve(kState)[4 * kWideSteps + 5], 5.0f);
    // The track ends after step 12; the sequencer plays step 3.
    mModel.Change(kTrackLengthFloat, 11.0f / 15.0f);
    mModel.Change(kIsRunning, 1.0f);
    mModel.Change(kCurrentStep, 3.0f / 15.0f);
    Send(window, {600.0f, 230.0f}, false);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "step_roll_window.png");

    // Bands of four steps alternate; row 1 (a black key, A#) is darker than row 0 (B).
    EXPECT_TRUE(Near(shot.getPixelAt(20, 10), kDark));
    EXPECT_TRUE(Near(shot.getPixelAt(180, 10), kLight));
    EXPECT_LT(shot.getPixelAt(20, 30).getRed(), shot.getPixelAt(20, 10).getRed());
    // The notes, with a gap after their end; the edited note outlined in white.
    EXPECT_TRUE(Near(shot.getPixelAt(116, 38), kNotes));
    EXPECT_TRUE(Near(shot.getPixelAt(300, 95), kNotes));
    EXPECT_FALSE(Near(shot.getPixelAt(399, 95), kNotes));
    EXPECT_GT(shot.getPixelAt(200, 81).getRed(), 240) << "outline";
    // Past the track end (x 480) the inactive colour; the playback line at x 120.
    EXPECT_GT(shot.getPixelAt(480, 10).getRed(), 240) << "track end";
    EXPECT_TRUE(Near(shot.getPixelAt(520, 10), kInactive));
    EXPECT_TRUE(Near(shot.getPixelAt(120, 150), kPlayback));

    // Switched off, the whole roll is inactive.
    mModel.Change(kOnOff, 0.0f);
    const juce::Image off = window.createComponentSnapshot(window.getLocalBounds());
    EXPECT_TRUE(Near(off.getPixelAt(116, 38), kInactive));
    EXPECT_TRUE(Near(off.getPixelAt(20, 10), kInactive));
    window.removeChildComponent(&roll);
    mRoot->addChildComponent(roll);
}

TEST_F(StepRollWindowTest, AFloatTrackDraggedToTheStartIsDrawnWithItsFirstStep)
{
    mModel.Discrete(kTrackLengthFloat, kWideSteps, 1.0f);
    PianoRoll& roll = WideRoll();
    juce::Component window;
    Show(window, roll);
    // The track-length handle at the right edge, dragged past the first step.
    Send(window, {635.0f, 10.0f}, false);
    Send(window, {635.0f, 10.0f}, true);
    Send(window, {300.0f, 10.0f}, true);
    Send(window, {5.0f, 10.0f}, true);
    Send(window, {5.0f, 10.0f}, false);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "step_roll_first_step_track.png");
    EXPECT_FLOAT_EQ(mModel.mParams[kTrackLengthFloat].value, 0.0f);
    EXPECT_TRUE(Near(shot.getPixelAt(20, 10), kDark)) << "the first step stays active";
    EXPECT_GT(shot.getPixelAt(40, 10).getRed(), 240) << "track end";
    EXPECT_TRUE(Near(shot.getPixelAt(60, 10), kInactive));
    window.removeChildComponent(&roll);
    mRoot->addChildComponent(roll);
}

TEST_F(StepRollWindowTest, TheRulerDrawsKeysAndLabelsAndDrivesTheContainer)
{
    BuildNamed<ZoomableComponent>(
        R"(<zoomablecomponent title="zc" x="0" y="0" w="200" h="100" attached_comp="zcroll">)"
        R"(<smartcomponent title="zcroll" x="0" y="0" w="200" h="100"/></zoomablecomponent>)",
        "zc");
    PianoRuler& ruler = BuildNamed<PianoRuler>(
        R"(<pianoruler title="ruler" x="200" y="0" w="60" h="240" zoomable-comp="zc" minimum-midi-note="36" )"
        R"(nb-notes="24" black-keys-color="ff000000" white-keys-color="ffffffff" text-color="ffff0000" )"
        R"(border-color="ff00ff00"/>)",
        "ruler");
    ruler.InitAfterAllGUILoaded();
    EXPECT_EQ(ruler.NoteOfRow(0), 59);
    EXPECT_EQ(ruler.NoteOfRow(23), 36);
    EXPECT_EQ(PianoRuler::Label(60), "C3");
    EXPECT_EQ(PianoRuler::Label(0), "C-2");
    EXPECT_EQ(PianoRuler::Label(127), "G8");

    juce::Component window;
    Show(window, ruler);
    CallSlot<int>(ruler, "SetHoveredNote", 50);
    EXPECT_EQ(ruler.GetHoveredNote(), 50);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "piano_ruler_window.png");
    // Keys 10 pixels high: row 0 (B, white), row 1 (A#, black); labels in the left half.
    EXPECT_GT(shot.getPixelAt(45, 5).getRed(), 240);
    EXPECT_LT(shot.getPixelAt(45, 15).getRed(), 20);
    EXPECT_TRUE(Near(shot.getPixelAt(10, 120), juce::Colour(0xff00ff00u))) << "C2 line across the ruler";
    EXPECT_TRUE(Near(shot.getPixelAt(10, 100), juce::Colour(0xff00ff00u))) << "hovered line (D2)";
    CallSlot<int>(ruler, "SetHoveredNote", -1);
    EXPECT_EQ(ruler.GetHoveredNote(), PianoRuler::kNoNote);

    auto* zoomable = dynamic_cast<ZoomableComponent*>(mRoot->FindChild("zc", true));
    ASSERT_NE(zoomable, nullptr);
    juce::Component* content = zoomable->GetAttached();
    ASSERT_NE(content, nullptr);
    // A mostly horizontal drag to the right zooms in: 1 % a pixel, at most four times the base height.
    Send(window, {30.0f, 70.0f}, false);
    Send(window, {30.0f, 70.0f}, true);
    Send(window, {50.0f, 72.0f}, true);
    EXPECT_EQ(content->getHeight(), 120);
    for (int x = 100; x < 600; x += 50)
        Send(window, {static_cast<float>(x), 72.0f}, true);
    EXPECT_EQ(content->getHeight(), 400);
    // A mostly vertical drag scrolls: the content follows the pointer, within the view.
    const int top = content->getY();
    Send(window, {552.0f, 42.0f}, true);
    EXPECT_EQ(content->getY(), std::max(top - 30, -300));
    Send(window, {552.0f, 2000.0f}, true);
    EXPECT_EQ(content->getY(), 0);
    // Zooming out stops at the view's height.
    for (int x = 500; x > -600; x -= 60)
        Send(window, {static_cast<float>(x), 2000.0f}, true);
    EXPECT_EQ(content->getHeight(), 100);
    Send(window, {0.0f, 70.0f}, false);
    window.removeChildComponent(&ruler);
    mRoot->addChildComponent(ruler);
}

// A hovered C is labelled once, at 80 % opacity: the octave label of its
// boundary gives way to it, and comes back when the hover ends.
TEST_F(StepRollWindowTest, AHoveredCTakesThePlaceOfItsOctaveLabel)
{
    BuildNamed<ZoomableComponent>(
        R"(<zoomablecomponent title="zc" x="0" y="0" w="200" h="100" attached_comp="zcroll">)"
        R"(<smartcomponent title="zcroll" x="0" y="0" w="200" h="100"/></zoomablecomponent>)",
        "zc");
    // All 128 keys, 2 pixels each: the lower edge of note 60 is at y 136.
    PianoRuler& ruler =
        BuildNamed<PianoRuler>(R"(<pianoruler title="ruler" x="200" y="0" w="60" h="256" zoomable-comp="zc" )"
                               R"(text-color="ffff0000" border-color="ff00ff00"/>)",
                               "ruler");
    ruler.InitAfterAllGUILoaded();
    juce::Component window;
    Show(window, ruler);
    // The most opaque pixel of the labels just above that edge, in the left half.
    const auto labelAlpha = [&]
    {
        DeclarativeUI::Testing::PumpMessages(50);
        const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
        int alpha = 0;
        for (int y = 122; y < 136; ++y)
            for (int x = 0; x < 30; ++x)
                if (shot.getPixelAt(x, y).getRed() > 128)
                    alpha = std::max(alpha, static_cast<int>(shot.getPixelAt(x, y).getAlpha()));
        return std::make_pair(alpha, shot);
    };
    CallSlot<int>(ruler, "SetHoveredNote", 60);
    const auto [hovered, shot] = labelAlpha();
    SavePng(shot, "piano_ruler_hovered_c.png");
    EXPECT_GT(hovered, 150) << "the hovered label is drawn";
    EXPECT_LE(hovered, 206) << "drawn once, at 80 % opacity";
    EXPECT_TRUE(Near(shot.getPixelAt(45, 136), juce::Colour(0xff00ff00u))) << "the boundary line";
    CallSlot<int>(ruler, "SetHoveredNote", -1);
    EXPECT_EQ(labelAlpha().first, 255) << "the octave label back in full";
    window.removeChildComponent(&ruler);
    mRoot->addChildComponent(ruler);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
