// The velocity roll: one slider per step and voice found among its children,
// shown, sized and coloured from the notes' float parameters, highlighted
// from the piano roll's edited notes and by clicks, and dragged together
// with the other highlighted sliders, in code and in a window (Xvfb).

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepRollSupport.h"
#include "math/mapping/LinearPotardMapping.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/steproll/PianoRollWithFloatParams.h"
#include "widgets/steproll/VelocityRollWithFloatParams.h"
#include "../SmartComponent/ServerPointer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kFirstEntry = 700;
constexpr int kFirstSlider = 900;
constexpr unsigned kVSteps = 2;
constexpr int kVVoices = 2;
// 200 pixels for two steps: a step is 100 wide; a voice's slider is 50 high.
constexpr int kVWidth = 200;
constexpr int kVHeight = 100;
constexpr int kSliderH = 50;
constexpr int kPitchValues = 129;
constexpr int kLengthValues = 128;
const juce::Colour kStepsColour{0xff2080e0u};

class VelocityRollTest : public StepRollFixture
{
protected:
    VelocityRollTest() { mRoot->setSize(400, 200); }

    static std::string Slider(const std::string& name, int step, int voice, const std::string& kind)
    {
        return "<slider title=\"" + name + "_Slider_S" + std::to_string(step) + "_I" + std::to_string(voice) +
               "\" param=\"" + std::to_string(SliderParam(step, voice)) + "\" " + kind + " x=\"" +
               std::to_string(step * 100) + "\" y=\"" + std::to_string(voice * kSliderH) +
               "\" w=\"100\" h=\"" + std::to_string(kSliderH) + "\"/>";
    }
    static int SliderParam(int step, int voice) { return kFirstSlider + step * kVVoices + voice; }

    /// Entry i of the list is bound to kFirstEntry + i; `skip` leaves one slider out.
    VelocityRollWithFloatParams& VelRoll(std::size_t bound = 0, int skip = -1,
                                         const std::string& kind = R"(type="fader" fader-size="8")",
                                         const std::string& attributes = "")
    {
        const std::vector<std::string> names = PianoRollWithFloatParams::RoleNames(kVSteps, kVVoices);
        const std::string name = "vel" + std::to_string(mCount++);
        std::string children;
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            if (bound != 0 && i >= bound)
                break;
            const int id = kFirstEntry + static_cast<int>(i);
            if (names[i].rfind("Pitch", 0) == 0)
                mModel.Discrete(id, kPitchValues, 1.0f);
            else if (names[i].rfind("Length", 0) == 0)
                mModel.Discrete(id, kLengthValues);
            else if (names[i] == "TrackLength")
                mModel.Discrete(id, kVSteps);
            children += Role(id, names[i].c_str());
        }
        for (int i = 0; i < static_cast<int>(kVSteps); ++i)
            for (int j = 0; j < kVVoices; ++j)
                if (i * kVVoices + j != skip)
                {
                    mModel.mParams[SliderParam(i, j)].value = 0.5f;
                    children += Slider(name, i, j, kind);
                }
        return BuildNamed<VelocityRollWithFloatParams>(
            "<velocityroll title=\"" + name +
                R"(" x="0" y="0" w="200" h="100" steps-count="2" )"
                R"(max-steps-per-column="2" steps-color="ff2080e0" edited-note-color="ffffffff" )" +
                attributes + ">" + children + "</velocityroll>",
            name);
    }
    int Id(int entry) const { return kFirstEntry + entry; }
    /// A note of pitch h and length index on a step and voice, the step switched on.
    void Note(VelocityRollWithFloatParams& roll, int step, int voice, int h, int lengthIndex, float velocity)
    {
        mModel.Change(Id(roll.LengthEntry(step, voice)),
                      static_cast<float>(lengthIndex) / (kLengthValues - 1));
        mModel.Change(Id(roll.VelocityEntry(step, voice)), velocity);
        mModel.Change(Id(roll.PitchEntry(step, voice)), static_cast<float>(h) / (kPitchValues - 1));
        mModel.Change(Id(roll.StepStateEntry(step)), 1.0f);
    }
    static float Thickness(const ISlider& slider)
    {
        return static_cast<float>(slider.GetAttribute("fader-border-thickness").AsDouble());
    }
};

TEST_F(VelocityRollTest, FindsEverySliderAndRefusesAnIncompleteRoll)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    for (int i = 0; i < static_cast<int>(kVSteps); ++i)
        for (int j = 0; j < kVVoices; ++j)
        {
            ISlider* slider = roll.GetSlider(i, j);
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->getName().toStdString(), roll.SliderName(i, j));
            EXPECT_TRUE(roll.IsWatching(slider));
        }
    EXPECT_EQ(roll.GetMaxNotesPerStep(), kVVoices);
    EXPECT_EQ(roll.GetParam1NoteRange(), 127);

    struct Case
    {
        std::size_t bound;
        int skip;
        const char* message;
    };
    const Case cases[] = {
        {8, -1, "Velocity Roll : unable to find mandatory parameter : IsRunning"},
        {0, 3, "Missing sliders"},
    };
    for (const Case& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        try
        {
            VelRoll(c.bound, c.skip);
            ADD_FAILURE() << "built " << c.message;
        }
        catch (const std::exception& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(VelocityRollTest, ItsNotesCarryAPitchAndAVelocityLikeThePianoRolls)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    std::vector<double> velocities;
    SignalOf<double>(roll, "CurrentEditedParam2").connect([&](double v) { velocities.push_back(v); });
    // A click on the roll itself adds a note, reported with its velocity.
    Gesture(roll, {150.0f, 40.0f}, {});
    ASSERT_FLOAT_EQ(roll.GetLength(51, 1), 1.0f);
    EXPECT_EQ(velocities, std::vector<double>{0.0}) << "the new note's param2-default-val";
    ASSERT_TRUE(roll.IsParam1Bound());
    ASSERT_TRUE(roll.IsParam2Bound());
    EXPECT_FLOAT_EQ(roll.GetParam1(0, 0), 1.0f) << "no pitch";
    EXPECT_FLOAT_EQ(roll.GetParam2(0, 0), 0.8f);
}

TEST_F(VelocityRollTest, SlidersFollowTheirNotesParameters)
{
    struct Case
    {
        int pitch;
        int lengthIndex;
        float stepState;
        bool visible;
        int width;
    };
    // Width: (length index + 1) half steps of a 100-pixel step.
    const Case cases[] = {
        {0, 0, 1.0f, true, 50},   {60, 1, 1.0f, true, 100}, {127, 2, 1.0f, true, 150},
        {128, 1, 1.0f, false, 0}, {60, 1, 0.0f, false, 0},
    };
    for (const Case& c : cases)
    {
        mRoot->DeleteAllSmartChildren();
        VelocityRollWithFloatParams& roll = VelRoll();
        Note(roll, 1, 1, c.pitch, c.lengthIndex, 0.2f);
        mModel.Change(Id(roll.StepStateEntry(1)), c.stepState);
        mModel.Change(Id(roll.PitchEntry(1, 1)), static_cast<float>(c.pitch) / (kPitchValues - 1));
        ISlider& slider = *roll.GetSlider(1, 1);
        EXPECT_EQ(slider.isVisible(), c.visible) << c.pitch << " " << c.stepState;
        if (c.visible)
        {
            EXPECT_EQ(slider.getWidth(), c.width) << c.lengthIndex;
            EXPECT_EQ(slider.GetAttribute("fader-color").AsColour(), roll.GetNoteColour(0.2f));
        }
        EXPECT_FALSE(roll.GetSlider(0, 0)->isVisible()) << "an empty voice is hidden";
    }
}

TEST_F(VelocityRollTest, SlidersWithoutAHandleAreShownAndHighlightedWithoutFault)
{
    VelocityRollWithFloatParams& roll = VelRoll(0, -1, "");
    ASSERT_EQ(roll.GetSlider(0, 0)->GetAttributeTable().Find("fader-color"), nullptr);
    Note(roll, 0, 0, 10, 1, 0.5f);
    EXPECT_TRUE(roll.GetSlider(0, 0)->isVisible());
    EXPECT_NO_THROW((CallSlot<int, int>(roll, "SetEditedNote", 0, 0)));
    EXPECT_EQ(roll.GetHighlighted().size(), 1u);
    EXPECT_NO_THROW((CallSlot<int, int>(roll, "SetEditedNote", -1, -1)));
}

TEST_F(VelocityRollTest, AStepStateChangeShowsOrHidesEveryVoiceOfTheStep)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    Note(roll, 0, 0, 10, 1, 0.5f);
    Note(roll, 0, 1, 12, 1, 0.5f);
    Note(roll, 1, 1, 14, 1, 0.5f);
    ASSERT_TRUE(roll.GetSlider(0, 1)->isVisible());
    for (const float state : {0.0f, 1.0f})
    {
        mModel.Change(Id(roll.StepStateEntry(0)), state);
        const bool on = state != 0.0f;
        EXPECT_EQ(roll.GetSlider(0, 0)->isVisible(), on) << state;
        EXPECT_EQ(roll.GetSlider(0, 1)->isVisible(), on) << "without waiting for a layout: " << state;
        EXPECT_TRUE(roll.GetSlider(1, 1)->isVisible()) << "another step stays: " << state;
    }
}

TEST_F(VelocityRollTest, NoteColourSaturatesWithVelocity)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    const float saturation = kStepsColour.getSaturation();
    for (float v : {0.0f, 0.5f, 1.0f})
    {
        const juce::Colour c = roll.GetNoteColour(v);
        EXPECT_NEAR(c.getSaturation(), std::min(1.0f, (0.4f + 0.6f * v) * saturation), 0.01f) << v;
        EXPECT_NEAR(c.getHue(), kStepsColour.getHue(), 0.01f);
        EXPECT_EQ(c.getAlpha(), kStepsColour.getAlpha());
    }
}

TEST_F(VelocityRollTest, HighlightsFollowTheSlotAndClicks)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    std::vector<std::pair<int, int>> reported;
    SignalOf<int, int>(roll, "CurentNoteChanged")
        .connect([&reported](int s, int v) { reported.emplace_back(s, v); });
    // The piano roll reports several selected notes: all are highlighted.
    CallSlot<int, int>(roll, "SetEditedNote", 0, 0);
    CallSlot<int, int>(roll, "SetEditedNote", 1, 1);
    ASSERT_EQ(roll.GetHighlighted().size(), 2u);
    EXPECT_FLOAT_EQ(Thickness(*roll.GetSlider(1, 1)), 2.0f);
    EXPECT_EQ(roll.GetSlider(1, 1)->GetAttribute("fader-border-color").AsColour(), juce::Colour(0xffffffffu));
    EXPECT_TRUE(reported.empty()) << "the slot does not echo";

    // A click on a highlighted slider changes nothing.
    const juce::MouseEvent event = Mouse(*roll.GetSlider(1, 1), {5.0f, 5.0f}, {5.0f, 5.0f});
    roll.onSmartComponentClicked(roll.GetSlider(1, 1), event);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(roll.GetHighlighted().size(), 2u);
    // A click on another one reports it and highlights it alone.
    roll.onSmartComponentClicked(roll.GetSlider(0, 1), event);
    const std::vector<std::pair<int, int>> expected{{-1, -1}, {0, 1}};
    EXPECT_EQ(reported, expected);
    ASSERT_EQ(roll.GetHighlighted().size(), 1u);
    EXPECT_EQ(roll.GetHighlighted()[0], std::make_pair(0, 1));
    EXPECT_FLOAT_EQ(Thickness(*roll.GetSlider(0, 0)), 0.0f);

    CallSlot<int, int>(roll, "SetEditedNote", -1, -1);
    EXPECT_TRUE(roll.GetHighlighted().empty());
    EXPECT_FLOAT_EQ(Thickness(*roll.GetSlider(0, 1)), 0.0f);
}

TEST_F(VelocityRollTest, WritesOnlyTheTrackLength)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    const std::size_t trackEntry = PianoRollWithFloatParams::RoleNames(kVSteps, kVVoices).size() - 2;
    roll.WriteModelToParams();
    EXPECT_FALSE(mModel.mParams[Id(static_cast<int>(trackEntry))].edits.empty());
    for (int e = 3; e < static_cast<int>(trackEntry); ++e)
        EXPECT_TRUE(mModel.mParams[Id(e)].edits.empty()) << e;
}

/// The list's fifth entry reads its values through a mapping of its own (1 - value).
class MappedFifthEntryTest : public VelocityRollTest
{
protected:
    class MappedController : public ModelController
    {
    public:
        using ModelController::ModelController;
        const MappingTools::IPotardMapping* GetMapping() const override { return &mMapping; }

    private:
        MappingTools::ReversePotardMapping mMapping;
    };

    class Generator : public DeclarativeUI::IParameterControllerGenerator
    {
    public:
        Generator(MixedModel& base, int mappedId) : mBase(base), mMappedId(mappedId) {}
        std::unique_ptr<DeclarativeUI::IParameterController>
        CreateParamController(int id, DeclarativeUI::IViewOwner* owner,
                              DeclarativeUI::IViewControlled* view) override
        {
            if (id != mMappedId)
                return mBase.CreateParamController(id, owner, view);
            ModelParam& param = mBase.mFloats.mParams[id];
            param.view = view;
            return std::make_unique<MappedController>(id, param);
        }
        void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                     DeclarativeUI::IViewControlled*) override
        {
        }

    private:
        MixedModel& mBase;
        int mMappedId;
    };

    MappedFifthEntryTest() { mRegistry.SetParamControllerGenerator(&mGenerator); }

    static constexpr int kFifthEntry = 4;
    Generator mGenerator{mMixed, kFirstEntry + kFifthEntry};
};

// The numbers inside the notes are the fifth entry's mapped values, as on the
// piano roll over the same list: a new note's param1 of 0 reads 1 and is
// drawn; read through another entry it would read 0, which hides the note.
TEST_F(MappedFifthEntryTest, NotesShowTheirParam1ThroughTheFifthEntrysMapping)
{
    const std::size_t onOff = PianoRollWithFloatParams::RoleNames(kVSteps, kVVoices).size() - 1;
    mModel.mParams[Id(static_cast<int>(onOff))].value = 1.0f;
    VelocityRollWithFloatParams& roll =
        VelRoll(0, -1, R"(type="fader" fader-size="8")", R"(show-param-in-step="1" text-color="ffffffff")");
    // Rows of 10 pixels: row 51 of step 1 lies below the sliders.
    roll.setSize(kVWidth, 1280);
    Gesture(roll, {150.0f, 515.0f}, {});
    ASSERT_FLOAT_EQ(roll.GetLength(51, 1), 1.0f);
    ASSERT_FLOAT_EQ(roll.GetParam1(51, 1), 0.0f);

    const juce::Rectangle<int> note(100, 500, 100, 30);
    const juce::Image shot = roll.createComponentSnapshot(note);
    SavePng(shot, "velocity_roll_note_text.png");
    int noteColoured = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            noteColoured += shot.getPixelAt(x, y) == kStepsColour ? 1 : 0;
    EXPECT_GT(noteColoured, 400) << "the note is drawn";
}

class VelocityRollWindowTest : public VelocityRollTest
{
protected:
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
    void Drag(juce::Component& window, juce::Point<float> from, float dy)
    {
        Send(window, from, false);
        Send(window, from, true);
        for (int k = 1; k <= 4; ++k)
            Send(window, from + juce::Point<float>(0.0f, dy * static_cast<float>(k) / 4.0f), true);
        Send(window, from + juce::Point<float>(0.0f, dy), false);
    }
    float SliderValue(int step, int voice) { return mModel.mParams[SliderParam(step, voice)].value; }

    std::int64_t mTime = 1000;
};

TEST_F(VelocityRollWindowTest, HighlightedSlidersAreDraggedTogether)
{
    VelocityRollWithFloatParams& roll = VelRoll();
    Note(roll, 0, 0, 10, 1, 0.9f);
    Note(roll, 0, 1, 20, 0, 0.2f);
    Note(roll, 1, 0, 30, 1, 0.5f);
    juce::Component window;
    Show(window, roll);
    CallSlot<int, int>(roll, "SetEditedNote", 0, 0);
    CallSlot<int, int>(roll, "SetEditedNote", 1, 0);
    DeclarativeUI::Testing::PumpMessages(100);
    const juce::Image shot = window.createComponentSnapshot(window.getLocalBounds());
    SavePng(shot, "velocity_roll_window.png");
    // Two half steps span a whole step, one half step half of it.
    EXPECT_EQ(roll.GetSlider(1, 0)->getWidth(), 100);
    EXPECT_EQ(roll.GetSlider(0, 1)->getWidth(), 50);
    EXPECT_FALSE(roll.GetSlider(1, 1)->isVisible());
    // The unhighlighted fader of step 0, voice 1 in its velocity's colour; nothing where voice 1 of step 1
    // is.
    const juce::Colour fader = roll.GetNoteColour(0.2f);
    const auto near = [](juce::Colour a, juce::Colour b)
    { return std::abs(a.getRed() - b.getRed()) < 16 && std::abs(a.getBlue() - b.getBlue()) < 16; };
    EXPECT_TRUE(near(shot.getPixelAt(25, 75), fader)) << shot.getPixelAt(25, 75).toDisplayString(true);
    EXPECT_FALSE(near(shot.getPixelAt(150, 75), fader));
    int brightest = 0;
    for (int y = 0; y < kSliderH; ++y)
        brightest = std::max(brightest, static_cast<int>(shot.getPixelAt(50, y).getRed()));
    EXPECT_GT(brightest, 200) << "the highlight border";

    // Dragging step 0's slider up moves step 1's with it.
    const float before0 = SliderValue(0, 0);
    const float before1 = SliderValue(1, 0);
    Drag(window, {50.0f, 25.0f}, -20.0f);
    const float after1 = SliderValue(1, 0);
    EXPECT_GT(SliderValue(0, 0), before0);
    EXPECT_GT(after1, before1);
    EXPECT_FLOAT_EQ(SliderValue(0, 1), 0.5f) << "not highlighted";
    // A second press on the other slider drags the first from where it is now.
    const float now0 = SliderValue(0, 0);
    Drag(window, {150.0f, 25.0f}, 10.0f);
    EXPECT_LT(SliderValue(1, 0), after1);
    EXPECT_LT(SliderValue(0, 0), now0);
    EXPECT_GT(SliderValue(0, 0), before0) << "not restarted from the first press";
    SavePng(window.createComponentSnapshot(window.getLocalBounds()), "velocity_roll_dragged.png");
    window.removeChildComponent(&roll);
    mRoot->addChildComponent(roll);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
