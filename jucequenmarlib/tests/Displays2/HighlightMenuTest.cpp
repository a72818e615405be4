// The sound-design tips menu: its choices against the three parameters, the
// confirmation before "RemoveAll", the hover mirrored from the watched
// button, the refused descriptions, and the menu opened without a nested
// loop.

#include <gtest/gtest.h>

#include "Displays2TestSupport.h"
#include "widgets/displays2/HighlightMenu.h"
#include "widgets/panels/MessagePopup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kOn = 1;
constexpr int kEdit = 2;
constexpr int kHover = 3;

constexpr const char* kParams = R"(<multiple_params param="1" title="highlight-on"/>)"
                                R"(<multiple_params param="2" title="highlight-edit"/>)"
                                R"(<multiple_params param="3" title="highlight-hover"/>)";

class HighlightMenuTest : public Displays2Fixture
{
protected:
    HighlightMenuTest()
    {
        mBuilder.BuildComponentsNode(Parse(R"(<components>
              <message-popup title="MessagePopup" x="0" y="0" w="300" h="160" bg-color="0xFF404048">
                <smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>
                <smartcomponent title="MessagePopup Message" x="10" y="40" w="280" h="40"/>
                <button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>
                <button title="MessagePopup Buttons 2" x="110" y="120" w="80" h="26"/>
              </message-popup>
              <button title="tips" x="10" y="200" w="60" h="24" bg-color="0xFF606060"/>
            </components>)"),
                                     *mRoot, 0);
        mPopup = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", false));
        mTips = mRoot->FindChild("tips", false);
        mMenu =
            &Build<HighlightMenu>(std::string(R"(<highlightmenu x="100" y="200" w="60" h="24" button="tips" )"
                                              R"(bg-color="0xFF305080" text="Tips">)") +
                                  kParams + "</highlightmenu>");
        mMenu->InitAfterAllGUILoaded();
    }

    float Value(int id) { return mModel.mParams[id].value; }

    MessagePopup* mPopup = nullptr;
    DeclarativeUI::SmartComponent* mTips = nullptr;
    HighlightMenu* mMenu = nullptr;
};

TEST_F(HighlightMenuTest, ChoicesSwitchTheTipParameters)
{
    struct Step
    {
        int item;
        float on, edit;
    };
    mModel.mParams[kOn].value = 1.0f;
    const Step steps[] = {
        {HighlightMenu::kEditTips, 1.0f, 1.0f}, // the editor switches the tips on too
        {HighlightMenu::kEditTips, 1.0f, 0.0f}, // and off alone
        {HighlightMenu::kShowTips, 0.0f, 0.0f}, {HighlightMenu::kEditTips, 1.0f, 1.0f},
        {HighlightMenu::kNoChoice, 1.0f, 1.0f},
    };
    for (const Step& step : steps)
    {
        mMenu->HandleChoice(step.item);
        EXPECT_EQ(Value(kOn), step.on) << step.item;
        EXPECT_EQ(Value(kEdit), step.edit) << step.item;
    }
    const juce::PopupMenu menu = mMenu->BuildMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    std::vector<std::pair<std::string, bool>> seen;
    while (items.next())
        if (!items.getItem().isSeparator)
            seen.emplace_back(items.getItem().text.toStdString(), items.getItem().isTicked);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Sound Design Tips", false},
                                                               {"Show Tips", true},
                                                               {"(Advanced) Edit Tips", true},
                                                               {"Remove All", false}}));
}

TEST_F(HighlightMenuTest, RemoveAllAsksFirstAndEmitsOnceOnOk)
{
    ASSERT_NE(mPopup, nullptr);
    int removed = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mMenu->GetSignal("RemoveAll", entry));
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&] { ++removed; });
    mMenu->HandleChoice(HighlightMenu::kRemoveAll);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(mPopup->GetMessagePart()->GetText(), HighlightMenu::kRemoveQuestion);
    EXPECT_EQ(mPopup->GetButtonSlot(1).mButton->GetText(), "Cancel");
    mPopup->OnButtonClicked(dynamic_cast<DeclarativeUI::SmartComponent*>(mPopup->GetButtonSlot(1).mButton));
    EXPECT_EQ(removed, 0) << "cancelled";
    mMenu->HandleChoice(HighlightMenu::kRemoveAll);
    mPopup->OnButtonClicked(dynamic_cast<DeclarativeUI::SmartComponent*>(mPopup->GetButtonSlot(0).mButton));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Value(kOn), 0.0f) << "no parameter changes";
}

TEST_F(HighlightMenuTest, HoveringTheWatchedButtonIsMirrored)
{
    ASSERT_NE(mTips, nullptr);
    mTips->mouseEnter(At(*mTips, 5.0f, 5.0f));
    EXPECT_EQ(Value(kHover), 1.0f);
    mTips->mouseExit(At(*mTips, 5.0f, 5.0f));
    EXPECT_EQ(Value(kHover), 0.0f);
    mModel.mParams[kOn].value = 1.0f;
    mTips->mouseDown(At(*mTips, 5.0f, 5.0f));
    EXPECT_EQ(Value(kHover), 1.0f) << "a press mirrors highlight-on";
}

TEST_F(HighlightMenuTest, ParametersAndTheWatchedNameAreRequired)
{
    EXPECT_NE(BuildError(R"(<highlightmenu x="0" y="0" w="10" h="10" button="tips">)"
                         R"(<multiple_params param="1" title="highlight-on"/></highlightmenu>)")
                  .find("highlight-edit required"),
              std::string::npos);
    EXPECT_NE(
        BuildError(std::string(R"(<highlightmenu x="0" y="0" w="10" h="10">)") + kParams + "</highlightmenu>")
            .find("Attribute (button) required not defined"),
        std::string::npos);
}

TEST_F(HighlightMenuTest, APressOpensTheMenuWithoutWaiting)
{
    Show(juce::Colour(0xFF000000u));
    DeclarativeUI::Testing::PumpMessages(100);
    mModel.mParams[kOn].value = 1.0f;
    mMenu->mouseDown(At(*mMenu, 5.0f, 5.0f));
    EXPECT_TRUE(mMenu->IsMenuOpen()) << "returned at once with the menu still open";
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !mMenu->IsMenuOpen(); }, 5000))
        << "the menu's callback comes later, from the message loop";
    EXPECT_EQ(Value(kOn), 1.0f) << "dismissed: no choice";
    EXPECT_EQ(Value(kEdit), 0.0f);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
