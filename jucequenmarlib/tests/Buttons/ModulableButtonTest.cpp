// The modulable button: its binding's checks, presses that switch the
// modulation amount while a modulation is assigned, the "HasModulation"
// signal, and the assign control's feedback states.

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "widgets/buttons/ModulableButton.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kValue = 1;
constexpr int kAmount = 2;
constexpr int kFeedback = 3;

class ModulableButtonTest : public ButtonFixture
{
protected:
    ModulableButtonTest()
    {
        mModel.Discrete(kValue, 2);
        mModel.Discrete(kAmount, 2);
        mModel.Discrete(kFeedback, 4);
    }
    ModulableButton& Make(bool feedback)
    {
        ModulableButton& button = Build<ModulableButton>(
            std::string(R"(<modbutton x="0" y="0" w="40" h="20" bistable="1" mod-color="0xFF00FF00">)") +
            R"(<multiple_params param="1"/><multiple_params param="2"/>)" +
            (feedback ? R"(<multiple_params param="3"/>)" : "") + "</modbutton>");
        mModel.mParams[kValue].view = &button;
        mModel.mParams[kAmount].view = &button;
        mModel.mParams[kFeedback].view = &button;
        mRecorder.Listen(button, "HasModulation", "mod");
        return button;
    }
    DeclarativeUI::Testing::Recorder mRecorder;
};

TEST_F(ModulableButtonTest, TheBindingNeedsAnOnOffAmountAndAFourStateFeedback)
{
    EXPECT_NE(BuildError(R"(<modbutton x="0" y="0" w="40" h="20" param="1"/>)")
                  .find("ModulableButton need a param for the on/off value and a param for the modulation."),
              std::string::npos);
    mModel.Discrete(kAmount, 3);
    EXPECT_NE(BuildError(R"(<modbutton x="0" y="0" w="40" h="20"><multiple_params param="1"/>)"
                         R"(<multiple_params param="2"/></modbutton>)")
                  .find("ModulableButton: Mod Amount must be a On/Off parameter."),
              std::string::npos);
    mModel.Discrete(kAmount, 2);
    mModel.Discrete(kFeedback, 3);
    EXPECT_NE(BuildError(R"(<modbutton x="0" y="0" w="40" h="20"><multiple_params param="1"/>)"
                         R"(<multiple_params param="2"/><multiple_params param="3"/></modbutton>)")
                  .find("ModulableButton: Feedback param must have 4 discrete values"),
              std::string::npos);
}

TEST_F(ModulableButtonTest, AssignedPressesSwitchTheAmountAndSignalIt)
{
    ModulableButton& button = Make(false);
    Click(button);
    EXPECT_FLOAT_EQ(mModel.mParams[kValue].value, 1.0f) << "unassigned: a plain bound button";
    mModel.Change(kAmount, 1.0f);
    EXPECT_TRUE(mRecorder.mCalls.empty()) << "unassigned amount changes say nothing";

    mModel.mParams[kAmount].value = 0.0f;
    button.SetModulationAssigned(true);
    EXPECT_EQ(mRecorder.mCalls, std::vector<std::string>{"mod0"});
    Click(button);
    EXPECT_FLOAT_EQ(mModel.mParams[kAmount].value, 1.0f);
    EXPECT_FLOAT_EQ(mModel.mParams[kValue].value, 1.0f) << "the main value stays";
    EXPECT_EQ(mRecorder.mCalls.back(), "mod1");
    std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
    button.CollectParamEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].valueText, "On");
    const juce::Image image = button.createComponentSnapshot(button.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(20, 10), juce::Colour(0xFF00FF00)) << "the amount in the modulation colour";

    mRecorder.mCalls.clear();
    button.SetModulationAssigned(false);
    button.SetModulationAssigned(false);
    EXPECT_EQ(mRecorder.mCalls, std::vector<std::string>{"mod0"}) << "removed once, said once";
    EXPECT_TRUE(button.isEnabled()) << "two parameters never disable it";

    // The amount stayed on: a new assignment says so at once.
    mRecorder.mCalls.clear();
    button.SetModulationAssigned(true);
    EXPECT_EQ(mRecorder.mCalls, std::vector<std::string>{"mod1"});
}

TEST_F(ModulableButtonTest, TheAssignControlsStatesDisableAndRetitleTheButton)
{
    ModulableButton& button = Make(true);
    const struct
    {
        float value;
        bool enabled;
        const char* text;
    } cases[] = {{0.0f, true, nullptr},
                 {0.25f, false, "Off (Controlled by an ASSIGN source)"},
                 {0.5f, false, "On (Controlled by an ASSIGN source)"},
                 {0.75f, true, nullptr}};
    for (const auto& c : cases)
    {
        mModel.Change(kFeedback, c.value);
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.value;
        if (c.text == nullptr)
            continue;
        std::vector<DeclarativeUI::IViewControlled::ParamEntry> entries;
        button.CollectParamEntries(entries);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].valueText, c.text);
    }
    mModel.Change(kFeedback, 0.25f);
    button.SetModulationAssigned(true);
    EXPECT_TRUE(button.isEnabled()) << "an assigned modulation enables it";
}

// An editor opened while the assign control already holds the button shows
// it held at once, without waiting for the control to move.
TEST_F(ModulableButtonTest, AnEditorOpenedOverAHeldButtonShowsItHeld)
{
    const struct
    {
        float value;
        bool enabled;
    } cases[] = {{0.0f, true}, {1.0f / 3.0f, false}, {2.0f / 3.0f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        mModel.mParams[kFeedback].value = c.value;
        const ModulableButton& button = Make(true);
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.value;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
