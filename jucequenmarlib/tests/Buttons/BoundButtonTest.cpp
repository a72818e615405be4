// The buttons bound to a parameter: on and off values, following the
// parameter, stepping a discrete parameter, and clicks the parameter layer takes.

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/IButton.h"
#include "widgets/buttons/ButtonLearnOverlay.h"
#include "Midi/IMidiAssignmentManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::Testing::Recorder;

constexpr int kParam = 7;

/// MIDI learn switched on or off, waiting for one parameter.
class LearnManager : public IMidiAssignmentManager
{
public:
    bool IsChannelPressure(int32_t) const override { return false; }
    bool IsPitchBend(int32_t) const override { return false; }
    bool IsMidiLearnActive() const override { return mActive; }
    void SetMidiLearnActive(bool active) override { mActive = active; }
    int32_t GetMidiLearnParamId() const override { return mWaiting; }
    void SetMidiLearnParamId(int32_t paramId, bool) override { mWaiting = paramId; }
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetAssignmentNotificationParamId() const override { return -1; }
    std::string GetParamName(int32_t) const override { return {}; }

    bool mActive = false;
    int32_t mWaiting = -1;
};

class BoundButtonTest : public ButtonFixture
{
protected:
    ModelParam& Param() { return mModel.mParams[kParam]; }
};

TEST_F(BoundButtonTest, AToggleWritesItsDiscreteOnValueAndShowsOnOnlyAtThatIndex)
{
    mModel.Discrete(kParam, 4);
    auto& button = Build<ButtonControlled>(
        R"(<buttoncontrolled param="7" state-on-discrete-value="2" x="0" y="0" w="40" h="20"/>)");
    Click(button);
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_NEAR(Param().value, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Param().edits, (std::vector<std::string>{"begin", "set 0.6666", "end"}));
    Click(button);
    EXPECT_EQ(Param().value, 0.0f);

    struct Case
    {
        float value;
        bool on;
    };
    for (const Case c : {Case{0.5f, true}, Case{0.74f, true}, Case{0.76f, false}, Case{0.25f, false}})
    {
        mModel.Change(kParam, c.value);
        EXPECT_EQ(button.GetToggleState(), c.on) << c.value;
    }
}

TEST_F(BoundButtonTest, OnAndOffValuesInversionAndMidiOnlyDecideWhatIsWritten)
{
    struct Case
    {
        const char* attributes;
        float start;
        bool stateAfterClick;
        float valueAfterClick;
        bool signalled;
    };
    const Case cases[] = {
        {R"(state-on-value="0.8" state-off-value="0.2")", 0.0f, true, 0.8f, true},
        // Inverted: the parameter at 0.5 is on, so the button starts off; on writes the off value.
        {R"(invert="true")", 0.5f, true, 0.0f, true},
        // MIDI only: the state changes and is announced, the parameter stays.
        {R"(midi-only="true")", 0.0f, true, 0.0f, true},
        // A push button on trigger-on-press writes on then off.
        {R"(monostable="true")", 0.0f, false, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        mModel.mParams.erase(kParam);
        Param().value = c.start;
        auto& button = Build<ButtonControlled>(std::string(R"(<buttoncontrolled param="7" )") + c.attributes +
                                               R"( x="0" y="0" w="40" h="20"/>)");
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(button.GetSignal("ParameterValueChangedWithParamId", entry));
        int signals = 0;
        const boost::signals2::scoped_connection connection =
            boost::any_cast<boost::signals2::signal<void(int, float)>*>(entry.mValue)
                ->connect([&](int id, float) { signals += id == kParam ? 1 : 100; });
        Click(button);
        EXPECT_EQ(button.GetToggleState(), c.stateAfterClick) << c.attributes;
        EXPECT_FLOAT_EQ(Param().value, c.valueAfterClick) << c.attributes;
        EXPECT_EQ(signals > 0, c.signalled) << c.attributes;
    }
}

TEST_F(BoundButtonTest, AContinuousParameterAboveZeroShowsOnAndAnEqualValueIsNotWrittenAgain)
{
    auto& button = Build<ButtonControlled>(R"(<buttoncontrolled param="7" x="0" y="0" w="40" h="20"/>)");
    mModel.Change(kParam, 0.01f);
    EXPECT_TRUE(button.GetToggleState());
    mModel.Change(kParam, 1.0f);
    Param().edits.clear();
    button.WriteParameter();
    EXPECT_TRUE(Param().edits.empty());
}

TEST_F(BoundButtonTest, AClickThatTheParameterLayerTakesNeitherTogglesNorWrites)
{
    mModel.Discrete(8, 4);
    auto& button = Build<ButtonControlled>(R"(<buttoncontrolled param="7" x="0" y="0" w="40" h="20"/>)");
    auto& circular = Build<CircularButton>(R"(<circularbutton param="8" x="0" y="30" w="40" h="20"/>)");
    auto& ibutton = Build<IButton>(R"(<ibutton param="9" x="0" y="60" w="40" h="20"/>)");
    Param().takesPresses = true;
    mModel.mParams[8].takesPresses = true;
    mModel.mParams[9].takesPresses = true;
    Click(button, true);
    Click(circular, true);
    Click(ibutton, true);
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_FALSE(ibutton.GetToggleState());
    EXPECT_TRUE(Param().edits.empty());
    EXPECT_TRUE(mModel.mParams[8].edits.empty());
    EXPECT_TRUE(mModel.mParams[9].edits.empty());
}

TEST_F(BoundButtonTest, AnAltClickTheDebugWindowTakesNeitherTogglesNorWritesNorSteps)
{
    mModel.Discrete(8, 4);
    auto& plain = Build<Button>(R"(<button x="0" y="90" w="40" h="20" bg-color="0xFF303030"/>)");
    auto& button = Build<ButtonControlled>(R"(<buttoncontrolled param="7" x="0" y="0" w="40" h="20"/>)");
    auto& circular = Build<CircularButton>(R"(<circularbutton param="8" x="0" y="30" w="40" h="20"/>)");
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = 5.0f;
    spec.mY = 5.0f;
    spec.mModifiers = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier;
    auto altClick = [&spec](auto& widget)
    {
        spec.mEventComponent = &widget;
        const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
        widget.SetSimulatedHover(true);
        widget.mouseDown(event);
        widget.mouseUp(event);
    };
    for (const bool watched : {true, false})
    {
        plain.mDebugToolWatched = watched;
        button.mDebugToolWatched = watched;
        circular.mDebugToolWatched = watched;
        altClick(plain);
        altClick(button);
        altClick(circular);
        // Watched by the debug window, the Alt-click selects the component
        // there; otherwise Alt changes nothing.
        EXPECT_EQ(plain.GetToggleState(), !watched);
        EXPECT_EQ(button.GetToggleState(), !watched);
        EXPECT_EQ(Param().edits.empty(), watched);
        EXPECT_EQ(mModel.mParams[8].edits.empty(), watched);
    }
}

TEST_F(BoundButtonTest, WhileMidiLearnIsOnEveryBoundButtonIsCoveredWithTheLearnColour)
{
    mModel.Discrete(8, 4);
    const std::string look = R"( w="40" h="20" bg-color="0xFFFFFFFF"/>)";
    auto& button = Build<ButtonControlled>(R"(<buttoncontrolled param="7" x="0" y="0")" + look);
    auto& circular = Build<CircularButton>(R"(<circularbutton param="8" x="0" y="30")" + look);
    auto& ibutton = Build<IButton>(R"(<ibutton param="9" x="0" y="60")" + look);
    const std::initializer_list<DeclarativeUI::SmartComponent*> widgets{&button, &circular, &ibutton};
    LearnManager manager;
    button.InitMidiAssignables(&manager, &button);
    circular.InitMidiAssignables(&manager, &circular);
    ibutton.InitMidiAssignables(&manager, &ibutton);
    mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    mRoot->setVisible(true);
    auto pixel = [](DeclarativeUI::SmartComponent& widget, int x, int y)
    { return widget.createComponentSnapshot(widget.getLocalBounds()).getPixelAt(x, y); };
    for (DeclarativeUI::SmartComponent* widget : widgets)
        EXPECT_EQ(pixel(*widget, 20, 10), juce::Colours::white) << widget->getName();

    manager.mActive = true;
    const juce::Colour covered = juce::Colours::white.overlaidWith(ButtonLearnOverlay::kLearnColour);
    for (DeclarativeUI::SmartComponent* widget : widgets)
    {
        const juce::Colour centre = pixel(*widget, 20, 10);
        EXPECT_NEAR(centre.getRed(), covered.getRed(), 2) << widget->getName();
        EXPECT_NEAR(centre.getGreen(), covered.getGreen(), 2) << widget->getName();
        EXPECT_NEAR(centre.getBlue(), covered.getBlue(), 2) << widget->getName();
        // Only the parameter waiting for learn is outlined (in black, under the learn colour).
        EXPECT_EQ(pixel(*widget, 0, 0), centre) << widget->getName();
    }
    manager.mWaiting = 7;
    EXPECT_NE(pixel(button, 0, 0), pixel(button, 20, 10));
    mRoot->removeFromDesktop();
}

TEST_F(BoundButtonTest, AnAutomaticResetKeepsTheButtonOnWhileItFadesThenSwitchesItOff)
{
    auto& button = Build<ButtonControlled>(
        R"(<buttoncontrolled param="7" automatic-reset-ms="200" x="0" y="0" w="40" h="20"/>)");
    mModel.Change(kParam, 1.0f);
    EXPECT_TRUE(button.GetToggleState());
    mModel.Change(kParam, 0.0f);
    EXPECT_TRUE(button.GetToggleState());
    bool faded = false;
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&]
        {
            faded = faded || button.getAlpha() < 0.99f;
            return !button.GetToggleState();
        }));
    EXPECT_TRUE(faded);
    EXPECT_EQ(button.getAlpha(), 1.0f);
    EXPECT_EQ(Param().value, 0.0f);

    auto& instant = Build<ButtonControlled>(R"(<buttoncontrolled param="9" x="0" y="30" w="40" h="20"/>)");
    mModel.Change(9, 1.0f);
    mModel.Change(9, 0.0f);
    EXPECT_FALSE(instant.GetToggleState());
}

TEST_F(BoundButtonTest, TheParameterAttributesAreCheckedAgainstTheParameter)
{
    mModel.Discrete(kParam, 4);
    struct Case
    {
        const char* attributes;
        const char* error;
    };
    const Case cases[] = {
        {R"(state-on-discrete-value="3")", ""},
        {R"(state-on-discrete-value="4")",
         "using state-on-discrete-value=\"4\" but param has 4 discrete values."},
        {R"(state-on-discrete-value="-1")",
         "using state-on-discrete-value=\"-1\" but param has 4 discrete values."},
        {R"(state-on-value="1" state-on-discrete-value="1")",
         "state-on-value and state-on-discrete-value are exclusive."},
        {R"(state-off-value="0" state-off-discrete-value="1")",
         "state-off-value and state-off-discrete-value are exclusive."},
        {R"(automatic-reset-ms="soon")", "std: stoi"},
    };
    for (const Case& c : cases)
    {
        const std::string error = BuildError(std::string(R"(<buttoncontrolled param="7" )") + c.attributes +
                                             R"( x="0" y="0" w="9" h="9"/>)");
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.attributes;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.attributes << " gave: " << error;
    }
    mModel.mParams.erase(10);
    EXPECT_NE(
        BuildError(R"(<buttoncontrolled param="10" state-off-discrete-value="1" x="0" y="0" w="9" h="9"/>)")
            .find("can't use state-off-discrete-value with non-discrete parameter"),
        std::string::npos);
}

TEST_F(BoundButtonTest, ACircularButtonStepsThroughTheValuesAsItsStepWrapAndSkipsSay)
{
    struct Case
    {
        const char* attributes;
        int start;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {R"(step="1")", 3, {0, 1}},
        {R"(step="1" wrap="false")", 3, {3, 3}},
        {R"(step="-1")", 0, {3, 2}},
        {R"(values-skipped="1,2")", 0, {3, 0, 3}},
        // Without wrap, the last value skipped: the clamp stops the search on it.
        {R"(wrap="false" values-skipped="3")", 2, {3}},
        {R"(step="2")", 1, {3, 1}},
    };
    int id = 20;
    for (const Case& c : cases)
    {
        mModel.Discrete(id, 4, static_cast<float>(c.start) / 3.0f);
        auto& button = Build<CircularButton>(std::string(R"(<circularbutton param=")") + std::to_string(id) +
                                             "\" " + c.attributes + R"( x="0" y="0" w="40" h="20"/>)");
        for (const int expected : c.indices)
        {
            button.SetSimulatedHover(true);
            button.mouseDown(Event(button));
            EXPECT_TRUE(button.GetToggleState());
            button.mouseUp(Event(button));
            EXPECT_FALSE(button.GetToggleState());
            EXPECT_FLOAT_EQ(mModel.mParams[id].value, static_cast<float>(expected) / 3.0f) << c.attributes;
        }
        ++id;
    }
}

TEST_F(BoundButtonTest, ACircularButtonRefusesToSkipEveryValueAndNeverLoopsOnSkipsAddedLater)
{
    mModel.Discrete(kParam, 4);
    EXPECT_NE(BuildError(R"(<circularbutton param="7" values-skipped="0,1,2,3" x="0" y="0" w="9" h="9"/>)")
                  .find("[CircularButton] You should not skip as many values"),
              std::string::npos);
    auto& button = Build<CircularButton>(
        R"(<circularbutton param="7" values-skipped="0,1,2" x="0" y="0" w="9" h="9"/>)");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(button.GetSlot("SetValueSkipped", entry));
    boost::any_cast<std::function<void(int, int)>>(entry.mValue)(3, 1);
    // Every value skipped: one step still ends.
    Click(button);
    EXPECT_EQ(mModel.mParams[kParam].edits.size(), 3u);
    EXPECT_NE(BuildError(R"(<circularbutton param="7" values-skipped="x" x="0" y="0" w="9" h="9"/>)")
                  .find("std: stoi"),
              std::string::npos);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
