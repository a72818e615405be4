// Two file browsers behind one dispatcher: the default one is shown, the
// dispatcher passes on only the active browser's signals, and a bound path
// switches to the browser that holds it.

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MCBBrowserTestSupport.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "widgets/mcb/MCBDispatcher.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;

class MCBDispatcherTest : public MCBBrowserFixture
{
protected:
    MCBDispatcherTest()
    {
        Touch("Drums/Factory/Kicks/Hard.wav");
        Touch("Keys/Factory/Pianos/Grand.wav");
    }

    static std::string BrowserText(const std::string& name, const std::string& folder)
    {
        return R"(<MCBFileBrowser title=")" + name + R"(" x="0" y="0" w="480" h="200" root-folder=")" +
               folder + R"(" close-on-click="false" )" + PartAttributes(name) + ">" +
               BrowserChildren(480, 200, name) + "</MCBFileBrowser>";
    }

    template <class... Args>
    static void CallSlot(DeclarativeUI::SmartComponent& component, const std::string& name, Args... args)
    {
        DeclarativeUI::SignalSlotEntry entry;
        if (!component.GetSlot(name, entry))
            throw std::runtime_error("no slot " + name);
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }

    MCBDispatcher& Make()
    {
        auto& dispatcher = dynamic_cast<MCBDispatcher&>(
            Build("MCBDispatcher",
                  R"(title="dispatcher" x="0" y="0" w="480" h="200" default-browser="keys" param="FilePath")",
                  BrowserText("drums", "Drums") + BrowserText("keys", "Keys")));
        Listen(dispatcher, "dispatcher.");
        DeclarativeUI::SignalSlotEntry entry;
        if (dispatcher.GetSignal(MCBDispatcher::kActiveBrowserChanged, entry))
            boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                ->connect([this](int index) { mHeard.push_back("active=" + std::to_string(index)); });
        return dispatcher;
    }
};

TEST_F(MCBDispatcherTest, TheDefaultBrowserIsShownAndOnlyItsSignalsPassOn)
{
    MCBDispatcher& dispatcher = Make();
    ASSERT_EQ(dispatcher.GetBrowsers().size(), 2u);
    IMCBBrowser& drums = *dispatcher.GetBrowsers()[0];
    IMCBBrowser& keys = *dispatcher.GetBrowsers()[1];
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &keys);
    EXPECT_FALSE(drums.isVisible());
    EXPECT_TRUE(keys.isVisible());

    mHeard.clear();
    drums.EmitBrowserSignal("ItemNameChanged", "Hard");
    EXPECT_TRUE(mHeard.empty()) << "an inactive browser's signal";
    keys.EmitBrowserSignal("ItemNameChanged", "Grand");
    EXPECT_THAT(mHeard, ElementsAre("dispatcher.ItemNameChanged=Grand"));

    mHeard.clear();
    dispatcher.SetActiveBrowser(1);
    EXPECT_TRUE(mHeard.empty()) << "the active index again changes nothing";
    Picture("mcb-dispatcher-keys.png");
}

TEST_F(MCBDispatcherTest, ABoundPathOrAClickSwitchesTheActiveBrowser)
{
    MCBDispatcher& dispatcher = Make();
    IMCBBrowser& drums = *dispatcher.GetBrowsers()[0];
    const std::string path = PathOf("Drums/Factory/Kicks/Hard.wav");
    mModel.ChangeData(kPathParam, std::vector<std::uint8_t>(path.begin(), path.end()));
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &drums);
    EXPECT_THAT(mHeard, ::testing::Contains("active=0"));

    IMCBBrowser& keys = *dispatcher.GetBrowsers()[1];
    keys.setVisible(true);
    keys.OnItemClicked(0, 0);
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &keys);
    EXPECT_FALSE(drums.isVisible());

    // Closing the active browser hides the dispatcher.
    keys.Hide();
    EXPECT_FALSE(dispatcher.isVisible());
}

// Closed, the dispatcher keeps its active browser visible inside it: opening
// it again through the forwarded slots must show the dispatcher itself.
TEST_F(MCBDispatcherTest, TheOpenAndToggleSlotsBringTheClosedDispatcherBack)
{
    MCBDispatcher& dispatcher = Make();
    IMCBBrowser& drums = *dispatcher.GetBrowsers()[0];
    IMCBBrowser& keys = *dispatcher.GetBrowsers()[1];
    ASSERT_TRUE(dispatcher.isVisible());

    CallSlot(dispatcher, "CloseBrowser");
    EXPECT_FALSE(dispatcher.isVisible());
    CallSlot(dispatcher, "OpenBrowser");
    EXPECT_TRUE(dispatcher.isVisible());
    EXPECT_TRUE(keys.isVisible());
    EXPECT_FALSE(drums.isVisible());

    CallSlot(dispatcher, "ToggleVisibleBrowser");
    EXPECT_FALSE(dispatcher.isVisible());
    CallSlot(dispatcher, "ToggleVisibleBrowser");
    EXPECT_TRUE(dispatcher.isVisible());
    EXPECT_TRUE(keys.isShowing());
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &keys);
}

TEST_F(MCBDispatcherTest, ItsSlotsPickTheActiveBrowserAndOnlyTheActiveOneOrARelayoutCloseIt)
{
    MCBDispatcher& dispatcher = Make();
    IMCBBrowser& drums = *dispatcher.GetBrowsers()[0];
    IMCBBrowser& keys = *dispatcher.GetBrowsers()[1];
    mHeard.clear();
    CallSlot<const std::string&>(dispatcher, "ChangeActiveBrowserString", "drums");
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &drums);
    CallSlot(dispatcher, "ChangeActiveBrowserIndex", 0);
    EXPECT_THAT(mHeard, ElementsAre("active=0")) << "the active index again tells nothing";
    EXPECT_FALSE(keys.isVisible());

    keys.Hide();
    EXPECT_TRUE(dispatcher.isVisible()) << "an inactive browser's close";
    ASSERT_TRUE(dispatcher.isShowing());
    dispatcher.LayoutChildren();
    EXPECT_FALSE(dispatcher.isVisible()) << "a re-layout while shown";
}

/// What keyboard focus depends on: the window's X input focus is the
/// display's, the rest is the component's own. A failure names which failed.
std::string FocusState(const juce::Component& browser)
{
    const juce::ComponentPeer* peer = browser.getPeer();
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    std::string state = "showing=" + std::to_string(browser.isShowing()) +
                        " wants-focus=" + std::to_string(browser.getWantsKeyboardFocus()) +
                        " window-has-x-focus=" + std::to_string(peer != nullptr && peer->isFocused());
    return state +
           " focused=" + (focused != nullptr ? focused->getName().toStdString() : std::string("none"));
}

// A click on the GUI's background gives the keys to the browser shown; the
// hidden one hears it too and leaves the dispatcher as it is.
TEST_F(MCBDispatcherTest, AClickOnTheBackgroundGivesTheKeysToTheShownBrowser)
{
    mRegistry.GetComponents()[std::string(DeclarativeUI::kRootComponentName)] = mRoot.get();
    MCBDispatcher& dispatcher = Make();
    // The editor finishes every component of the GUI, the browsers inside the dispatcher too.
    for (IMCBBrowser* browser : dispatcher.GetBrowsers())
        browser->InitAfterAllGUILoaded();
    IMCBBrowser& keys = *dispatcher.GetBrowsers()[1];
    ASSERT_EQ(dispatcher.GetActiveBrowser(), &keys);
    juce::Component::unfocusAllComponents();
    ASSERT_FALSE(keys.hasKeyboardFocus(true));
    mHeard.clear();

    const juce::MouseEvent event = At(*mRoot, kWindowWidth - 5.0f, kWindowHeight - 5.0f);
    mRoot->mouseDown(event);
    mRoot->mouseUp(event);
    EXPECT_TRUE(keys.hasKeyboardFocus(true)) << FocusState(keys);
    EXPECT_EQ(dispatcher.GetActiveBrowser(), &keys);
    EXPECT_TRUE(mHeard.empty()) << "no other browser became active";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
