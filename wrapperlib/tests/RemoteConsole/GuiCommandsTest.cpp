#include "wrapperlib/tests/RemoteConsole/ConsoleTestSupport.h"

namespace Quenmar::WrapperLib
{
namespace
{
using namespace Testing;

/// A fake editor: a button, a text box, the playlists menu and a filter list
/// of three items (the second one empty, the third without children).
class GuiCommandsTest : public RemoteConsoleTest
{
protected:
    void SetUp() override
    {
        RemoteConsoleTest::SetUp();
        Add("Play");
        Add("Search")->mTextBox = true;
        Add("Playlist Titles")->mPlaylists = true;
        const auto list = Add("Banks");
        list->mFilled = true;
        auto first = std::make_shared<FakeComponent>("Bank0", &mTarget.mEvents);
        first->mChild = std::make_shared<FakeComponent>("Bank0Star", &mTarget.mEvents);
        list->mItems = {first, nullptr, std::make_shared<FakeComponent>("Bank2", &mTarget.mEvents)};
    }

    std::shared_ptr<FakeComponent> Add(const std::string& name)
    {
        auto component = std::make_shared<FakeComponent>(name, &mTarget.mEvents);
        mTarget.mComponents[name] = component;
        return component;
    }

    struct EventCase
    {
        std::string mLine;
        std::string mReply;
        std::vector<std::string> mEvents; ///< what the components received, in order
    };

    void ExpectEvents(const std::vector<EventCase>& cases)
    {
        for (const EventCase& c : cases)
        {
            mTarget.mEvents.clear();
            EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
            EXPECT_EQ(mTarget.mEvents, c.mEvents) << c.mLine;
        }
    }
};

const std::vector<std::string> kClickPlay = {"Play hover on", "Play down", "Play up", "Play hover off"};

TEST_F(GuiCommandsTest, MouseEvents)
{
    const std::string count = "Error: incorrect number of arguments in command 'mouse'.";
    ExpectEvents({
        {"mouse down x Play", "Simulated down", {"Play down"}},
        {"mouse up x Play", "Simulated up", {"Play up"}},
        {"mouse down Play", count, {}},
        {"mouse up x Play y", count, {}},
        {"mouse down x Nope", "Error: Component doesn't exist Nope", {}},
        {"mouse jump x Play", "Error:  Action not found jump", {}},
        {"mouse hover true Play", "Simulated hover", {"Play hover on"}},
        {"mouse hover True Play", "Simulated hover", {"Play hover off"}},
    });
    mTarget.mHasBuilder = false;
    ExpectEvents({{"mouse down x Play", "Error: Component doesn't exist Play", {}}});
}

TEST_F(GuiCommandsTest, ClickForms)
{
    ExpectEvents({
        {"click Play", "MouseClick Play", kClickPlay},
        {"click Nope", "Error: Component doesn't exists ", {}},
        {"click Play x", "Error: incorrect number of arguments in command 'click'.", {}},
        {"click playlist 3", "Selected playlist 3", {"Playlist Titles playlist 3"}},
        {"click playlist 12", "Error, should be a number between 0-9", {}},
        {"click playlist x", "Error: Wrong index", {}},
        {"click playlist \"\"", "Error: Wrong index", {}},
        {"click playlist", "Error: incorrect number of arguments in command 'playlist'", {}},
        {"click smartfilled Banks 0",
         "MouseClick Bank0",
         {"Bank0 hover on", "Bank0 down", "Bank0 up", "Bank0 hover off"}},
        {"click smartfilled Banks 7", "Error: Component doesn't exists ", {}},
        {"click smartfilled Banks -1", "Error: Component doesn't exists ", {}},
        {"click smartfilled Banks 1", "Error: Component doesn't exists ", {}},
        {"click smartfilled Banks abc", "Error: Wrong indexabc", {}},
        {"click smartfilled Play 0", "Error: Component Play doesn't exists", {}},
        {"click smartfilled Banks", "Error: incorrect number of arguments in command 'smartfilled'.", {}},
        {"click smartfilledchild Banks 0",
         "MouseClick Bank0Star",
         {"Bank0Star hover on", "Bank0Star down", "Bank0Star up", "Bank0Star hover off"}},
        {"click smartfilledchild Banks 1", "Error: Component not found", {}},
        {"click smartfilledchild Banks 9", "Error: Component not found", {}},
        {"click smartfilledchild Banks 2", "Error: Component doesn't exists ", {}},
        {"click smartfilledchild Banks x", "Error: Wrong index x", {}},
        {"click smartfilledchild Banks",
         "Error: incorrect number of arguments in command 'smartfilledchild'.",
         {}},
        {"click textbox Search \"warm pad\"", "Search", {"Search text warm pad"}},
        {"click textbox Play hello", "Error: Component Play doesn't exists", {}},
        {"click textbox Search", "Error: incorrect number of arguments in command 'textbox'.", {}},
    });
    EXPECT_FALSE(mTarget.mComponents["Play"]->mHovered) << "a click leaves no forced hover";
    Add("Page")->mGoesOnRelease = true;
    ExpectEvents(
        {{"click Page", "MouseClick Page", {"Page hover on", "Page down", "Page up", "Page hover off"}}});
    mTarget.mComponents.erase("Playlist Titles");
    ExpectEvents(
        {{"click playlist 1", "Error: Couldn't get [Playlist Titles] (playlistsmenu) component ", {}}});
    mTarget.mHasBuilder = false;
    ExpectEvents({{"click Play", "Error: UIBuilder not ready yet", {}}});
}

TEST_F(GuiCommandsTest, SignalsFireTheSlotOnce)
{
    testing::internal::CaptureStdout();
    ExpectEvents({
        {"signal Refresh Play", "RefreshPlay", {"Play slot Refresh"}},
        {"signal Refresh Play", "RefreshPlay", {"Play slot Refresh"}},
        {"signal Refresh Ghost", "Error while sending signal : Ghost", {}},
        {"signal Refresh Nobody", "Error while sending signal : Nobody", {}},
        {"signal Other Play", "Error", {}},
        {"signal Refresh", "Error: incorrect number of arguments in command 'signal'.", {}},
    });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error while sending signal : Ghost - Unknown object Ghost\n");
    mTarget.mHasBuilder = false;
    ExpectEvents({{"signal Refresh Play", "Error: BaseController or UIBuilder not ready yet", {}}});
}

TEST_F(GuiCommandsTest, RepaintZonesRepaintTheEditorWhenTurnedOff)
{
    struct RepaintCase
    {
        std::string mLine;
        bool mZones;
        int mFullRepaints;
    };
    const RepaintCase cases[] = {
        {"debug_repaint 0", false, 0},   {"debug_repaint 1", true, 0},  {"debug_repaint 1", true, 0},
        {"debug_repaint", false, 1},     {"debug_repaint 0", false, 1}, {"debug_repaint 1", true, 1},
        {"debug_repaint yes", false, 2},
    };
    for (const RepaintCase& c : cases)
    {
        EXPECT_EQ(Ask(c.mLine), "") << c.mLine;
        EXPECT_EQ(mTarget.mZones, c.mZones) << c.mLine;
        EXPECT_EQ(mTarget.mFullRepaints, c.mFullRepaints) << c.mLine;
    }
    EXPECT_EQ(Ask("debug_repaint x --complete 1"), "0\n1");
    EXPECT_EQ(Ask("debug_repaint 1 --complete 1"), "1");
    EXPECT_EQ(Ask("debug_repaint 1 --complete 2"), "");
    mTarget.mHasRootView = false;
    EXPECT_EQ(Ask("debug_repaint 1"), "");
    EXPECT_FALSE(mTarget.mZones) << "no root view: nothing to set";
}

} // namespace
} // namespace Quenmar::WrapperLib
