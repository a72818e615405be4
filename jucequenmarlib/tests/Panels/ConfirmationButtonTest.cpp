// The confirmation button built with the shared message pop-up: a press only
// opens the warning with the element's text; "Ok" performs exactly the press
// a plain bound button would, "Cancel" leaves the parameter alone. The same
// pop-up routine serves the browsers' questions.
#include "PanelsTestSupport.h"

#include "widgets/buttons/ButtonControlled.h"
#include "widgets/panels/ConfirmationButton.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/panels/OkCancelQuestion.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kParam = 12;

std::string Description(const std::string& button)
{
    const auto part = [](const std::string& name, const std::string& geometry, const std::string& tag)
    {
        return "<" + tag + " title=\"MessagePopup " + name + "\" " + geometry +
               " bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\" font=\"DejaVuSans.ttf\" "
               "font-size=\"14\"/>";
    };
    return R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300" bg-color="0xFF304050">)" +
           button +
           R"(<buttoncontrolled title="Plain" param="13" x="100" y="10" w="80" h="30" bistable="1"/>)" +
           R"(<message-popup title="MessagePopup" x="50" y="60" w="300" h="160" bg-color="0xFF404048">)" +
           part("Title", R"(x="10" y="5" w="280" h="24")", "smartcomponent") +
           part("Message", R"(x="10" y="34" w="280" h="30")", "smartcomponent") +
           part("Buttons 1", R"(x="20" y="120" w="80" h="26")", "button") +
           part("Buttons 2", R"(x="110" y="120" w="80" h="26")", "button") +
           "</message-popup></smartcomponent></components>";
}

const std::string kButton =
    R"(<confirmationbutton title="Reset" param="12" x="10" y="10" w="80" h="30" bistable="1" bg-color="0xFF803030"
         info-text="Reset every ${voice} setting?"/>)";

class ConfirmationButtonTest : public PanelsTest
{
protected:
    ConfirmationButtonTest()
    {
        mModel.Discrete(kParam, {"Off", "On"}, "Reset");
        mModel.Discrete(kParam + 1, {"Off", "On"}, "Plain");
        mGui.Build(Description(kButton));
        mGui.FinishBuild();
    }

    ConfirmationButton& Button() { return mGui.Find<ConfirmationButton>("Reset"); }
    MessagePopup& Popup() { return mGui.Find<MessagePopup>("MessagePopup"); }
    ButtonBase& PopupButton(int index) { return *Popup().GetButtonSlot(index).mButton; }

    BuiltGui mGui{mModel};
};

TEST_F(ConfirmationButtonTest, APressOnlyAsksWithTheWarningAndItsText)
{
    EXPECT_EQ(Button().GetInfoText(), "Reset every ${voice} setting?") << "taken as written";
    Click(Button(), {10, 10});
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_TRUE(Button().HasPendingPress());
    EXPECT_FLOAT_EQ(mModel.mParameters[kParam].value, 0.0f) << "nothing happens before the answer";
    EXPECT_EQ(Popup().GetTitlePart()->GetText(), "Warning");
    EXPECT_EQ(Popup().GetMessagePart()->GetText(), "Reset every ${voice} setting?");
    EXPECT_EQ(PopupButton(0).GetText(), "Ok");
    EXPECT_EQ(PopupButton(1).GetText(), "Cancel");
    EXPECT_TRUE(PopupButton(1).isVisible());
    PumpMessages(100);
    SavePng(mGui.mRoot->createComponentSnapshot(mGui.mRoot->getLocalBounds()), "confirmation-asking.png");
}

TEST_F(ConfirmationButtonTest, CancelLeavesTheParameterAndOkActsAsOnePlainPress)
{
    Click(Button(), {10, 10});
    Click(PopupButton(1), {10, 10});
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_FLOAT_EQ(mModel.mParameters[kParam].value, 0.0f);
    EXPECT_FALSE(Button().GetToggleState());

    // Each confirmed press does what one click of a plain bound button does.
    auto& plain = mGui.Find<ButtonControlled>("Plain");
    for (int press = 0; press < 2; ++press)
    {
        Click(Button(), {10, 10});
        Click(PopupButton(0), {10, 10});
        Click(plain, {10, 10});
        EXPECT_FALSE(Popup().isVisible());
        EXPECT_FALSE(Button().HasPendingPress());
        EXPECT_FLOAT_EQ(mModel.mParameters[kParam].value, mModel.mParameters[kParam + 1].value) << press;
        EXPECT_EQ(Button().GetToggleState(), plain.GetToggleState()) << press;
    }
    EXPECT_FLOAT_EQ(mModel.mParameters[kParam].value, 0.0f) << "on, then off again";
}

TEST_F(ConfirmationButtonTest, WithoutTheSharedPopupTheGuiDoesNotBuild)
{
    BuiltGui gui(mModel);
    gui.Build("<components>" + kButton + "</components>");
    EXPECT_THROW(gui.FinishBuild(), CException);
}

// The browsers' removal and replace questions share the routine the button
// uses: the answer reaches only an asker that still exists, the message part
// shows only with a question, and both buttons come back shown and enabled.
TEST_F(ConfirmationButtonTest, TheSharedQuestionAnswersOnlyAnAskerThatStillExists)
{
    struct Case
    {
        const char* question;
        bool askerGone;
        bool runs;
    };
    for (const Case& c :
         {Case{"Remove it?", false, true}, Case{"Remove it?", true, false}, Case{"", false, true}})
    {
        PopupButton(0).setVisible(false);
        PopupButton(0).setEnabled(false);
        auto asker = std::make_unique<juce::Component>();
        bool ran = false;
        AskOkCancel(&Popup(), *asker, "Delete", c.question,
                    [&ran]
                    {
                        ran = true;
                        return true;
                    });
        EXPECT_TRUE(Popup().isVisible()) << c.question;
        EXPECT_EQ(Popup().GetTitlePart()->GetText(), "Delete");
        EXPECT_EQ(Popup().GetMessagePart()->isVisible(), *c.question != '\0') << c.question;
        EXPECT_TRUE(PopupButton(0).isVisible() && PopupButton(0).isEnabled()) << c.question;
        if (c.askerGone)
            asker.reset();
        Click(PopupButton(0), {10, 10});
        EXPECT_EQ(ran, c.runs) << c.question << c.askerGone;
        EXPECT_FALSE(Popup().isVisible()) << "Ok closes in every case";
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
