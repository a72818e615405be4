// The console's GUI commands on a running instance with its real editor:
// they reach the editor's components, slots and repaint zones, and answer
// their not-ready texts while no editor GUI is built.
#include "tests/VST3/ControllerFixture.h"

#include "ipc/IPCClient.h"
#include "ipc/MessageFormat.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "UserPresets/PlaylistController.h"
#include "widgets/textbox/TextBox.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/RemoteConsole/RuntimeFolder.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{
using namespace Steinberg;

constexpr int kRecreateConsole = 2;
constexpr const char* kServerName = "Tarvex3.control";
/// Past the screen: the X server puts the pointer in its far corner, off the editor.
constexpr int kScreenCorner = 5000;
/// Rounds of the message loop the pointer's move may take to arrive.
constexpr int kPointerWaitTries = 200;

class ConsoleEditorTest : public InitialisedController
{
protected:
    ConsoleEditorTest() : InitialisedController(u"Standalone Quenmar") {}

    static void SetUpTestSuite()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        ASSERT_FALSE(mRuntime.Path().empty());
        ::setenv("XDG_RUNTIME_DIR", mRuntime.Path().c_str(), 1);
        InitialisedController::SetUp();
        mController->OnStandaloneHostNotification(kRecreateConsole, nullptr, 0);
        ASSERT_NE(mController->GetStandaloneLink().GetRemoteConsole(), nullptr);
        ASSERT_TRUE(mController->GetStandaloneLink().GetRemoteConsole()->IsServing());
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        const int screen = DefaultScreen(mDisplay);
        mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                      static_cast<unsigned>(DisplayWidth(mDisplay, screen)),
                                      static_cast<unsigned>(DisplayHeight(mDisplay, screen)), 0, 0, 0x202020);
        XMapWindow(mDisplay, mParent);
        XSync(mDisplay, False);
    }

    void TearDown() override
    {
        if (mView != nullptr)
        {
            EXPECT_EQ(mView->removed(), kResultOk);
            mView->release();
        }
        InitialisedController::TearDown();
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mParent);
            XCloseDisplay(mDisplay);
        }
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    void OpenEditor()
    {
        Resources::GetInstance().AddNewResourcesPath(TARVEX_GENERATED_RESOURCES);
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        mView = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        mView->setFrame(&mFrame);
        ASSERT_EQ(mView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                                  kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        JucedViewComp* root = mController->GetEditor().GetRootView();
        ASSERT_NE(root, nullptr);
        for (int tries = 0; tries < 500; ++tries)
        {
            int frames = 0;
            RunOnMessageThread([&] { frames = root->GetFramesDrawn(); });
            if (frames > 0)
                break;
            Pump(1);
        }
        // The real pointer stays off the editor, so only the commands hover and click.
        RunOnMessageThread([] { juce::Desktop::setMousePosition({kScreenCorner, kScreenCorner}); });
        Pump(5);
    }

    void Pump(int rounds)
    {
        for (int i = 0; i < rounds; ++i)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::string Ask(const std::string& line)
    {
        // A bound, not a speed: a sanitizer build on a loaded machine may take seconds to answer.
        constexpr uint32_t kReplyTimeoutMs = 20000;
        IPC::IPCClient client("test", kServerName, {}, kReplyTimeoutMs);
        std::string reply;
        if (!(client.Request(line) == IPC::IPCErrorCode::kSuccess) ||
            !(client.GetReply(reply) == IPC::IPCErrorCode::kSuccess))
            return "<no reply>";
        return reply;
    }

    JucedUIBuilder& Builder() { return *mController->GetEditor().FindSlotUIBuilder(0); }

    ParamId Id(const char* name)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0);
    }

    RuntimeFolder mRuntime;
    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    RunLoopFrame mFrame;
    IPlugView* mView = nullptr;
};

TEST_F(ConsoleEditorTest, WithoutAnEditorTheGuiCommandsAnswerTheirNotReadyTexts)
{
    struct Case
    {
        const char* mLine;
        const char* mReply;
    };
    const Case cases[] = {
        {"click Filter_Cutoff", "Error: UIBuilder not ready yet"},
        {"click textbox __Macro1_Name Bass", "Error: UIBuilder not ready yet"},
        {"mouse down x Filter_Cutoff", "Error: Component doesn't exist Filter_Cutoff"},
        {"signal UnselectModSrc \"Modulation Manager\"", "Error: BaseController or UIBuilder not ready yet"},
        {"debug_repaint 1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
}

TEST_F(ConsoleEditorTest, MouseAndClickReachTheEditorsComponents)
{
    OpenEditor();
    struct Case
    {
        const char* mLine;
        const char* mReply;
    };
    const Case cases[] = {
        {"click Filter_Cutoff", "MouseClick Filter_Cutoff"},
        {"click NoSuchWidget", "Error: Component doesn't exists "},
        {"mouse down x NoSuchWidget", "Error: Component doesn't exist NoSuchWidget"},
        {"mouse jump x Filter_Cutoff", "Error:  Action not found jump"},
        {"mouse down x Filter_Cutoff", "Simulated down"},
        {"mouse up x Filter_Cutoff", "Simulated up"},
        {"mouse hover true Filter_Cutoff", "Simulated hover"},
        {"mouse hover false Filter_Cutoff", "Simulated hover"},
        {"click textbox Filter_Cutoff Bass", "Error: Component Filter_Cutoff doesn't exists"},
        {"click textbox __Macro1_Name Bass", "__Macro1_Name"},
        // The shipped panel has no filter lists.
        {"click smartfilled Filter_Cutoff 1", "Error: Component Filter_Cutoff doesn't exists"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
    // Hover stays as set until changed; a click leaves its component not hovered.
    const auto highlighted = [&]
    {
        bool on = false;
        RunOnMessageThread([&] { on = Builder().FindComponentByName("Filter_Resonance")->IsHighlighted(); });
        return on;
    };
    EXPECT_FALSE(highlighted());
    EXPECT_EQ(Ask("mouse hover true Filter_Resonance"), "Simulated hover");
    EXPECT_TRUE(highlighted());
    EXPECT_EQ(Ask("click Filter_Resonance"), "MouseClick Filter_Resonance");
    // A knob puts the real pointer back where the press was once released,
    // which hovers it again as soon as the window system says so: the
    // pointer goes off the editor before hovering is read.
    RunOnMessageThread([] { juce::Desktop::setMousePosition({kScreenCorner, kScreenCorner}); });
    for (int tries = 0; tries < kPointerWaitTries && highlighted(); ++tries)
        Pump(1);
    EXPECT_FALSE(highlighted());
    EXPECT_EQ(Ask("mouse hover true Filter_Resonance"), "Simulated hover");
    EXPECT_EQ(Ask("mouse hover false Filter_Resonance"), "Simulated hover");
    EXPECT_FALSE(highlighted());
    RunOnMessageThread(
        [&]
        {
            auto* box =
                dynamic_cast<JuceQuenmarLib::TextBox*>(Builder().FindComponentByName("__Macro1_Name"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetEditor().getText().toStdString(), "Bass");
        });
}

TEST_F(ConsoleEditorTest, FilterListItemsAreClickedOnTheirOwnButtons)
{
    OpenEditor();
    constexpr const char* kName = "Console Test List";
    constexpr const char* kChildName = "Console Test Pad Child";
    std::unique_ptr<JuceQuenmarLib::SimpleFilledComponent> list;
    JuceQuenmarLib::Button* child = nullptr;
    std::vector<std::string> clicked;
    RunOnMessageThread(
        [&]
        {
            list = std::make_unique<JuceQuenmarLib::SimpleFilledComponent>(kName);
            JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
            ASSERT_TRUE(list->GetSignal("ElementClickedString", entry));
            boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
                ->connect([&clicked](const std::string& name) { clicked.push_back(name); });
            list->SetNames({"Bass", "Keys", "Lead", "Pad", "Sequence"}, -1, true);
            mController->GetEditor().GetRootView()->addAndMakeVisible(*list);
            list->setBounds(0, 0, 200, 300);
            Builder().GetShared().GetComponents()[kName] = list.get();
            // An item holding a component of its own, as the nested items of a list do.
            JuceQuenmarLib::EditableButton& pad = *list->GetItem(3);
            child = dynamic_cast<JuceQuenmarLib::Button*>(
                pad.AddSmartChild(std::make_unique<JuceQuenmarLib::Button>(kChildName, true)));
            pad.addAndMakeVisible(child);
        });
    struct Case
    {
        const char* mLine;
        const char* mReply;
    };
    const Case cases[] = {
        {"click smartfilled \"Console Test List\" 7", "Error: Component doesn't exists "},
        {"click smartfilled \"Console Test List\" -1", "Error: Component doesn't exists "},
        {"click smartfilled \"Console Test List\" abc", "Error: Wrong indexabc"},
        {"click smartfilledchild \"Console Test List\" abc", "Error: Wrong index abc"},
        {"click smartfilledchild \"Console Test List\" 9", "Error: Component not found"},
        {"click smartfilledchild \"Console Test List\" 2", "Error: Component doesn't exists "},
        {"click smartfilled Filter_Cutoff 1", "Error: Component Filter_Cutoff doesn't exists"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
    // The item is the list's button: the reply names that widget.
    EXPECT_EQ(Ask("click smartfilled \"Console Test List\" 2"),
              "MouseClick Console Test List filters button 2");
    EXPECT_EQ(Ask("click smartfilledchild \"Console Test List\" 3"), std::string("MouseClick ") + kChildName);
    RunOnMessageThread(
        [&]
        {
            // The list goes on the message thread whatever the checks find.
            const std::unique_ptr<JuceQuenmarLib::SimpleFilledComponent> gone = std::move(list);
            Builder().GetShared().GetComponents().erase(kName);
            EXPECT_EQ(clicked, std::vector<std::string>{"Lead"}) << "only the valid click reached the list";
            EXPECT_TRUE(child->GetToggleState()) << "the child click reached the child";
            // The press went to the item's button: it is on, the others are not.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(gone->GetItem(i)->GetToggleState(), i == 2) << i;
        });
}

TEST_F(ConsoleEditorTest, PlaylistMakesTheMenusPlaylistCurrent)
{
    OpenEditor();
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(
        *mController->GetPresetManager()->RequirePresetBrowserController().GetPlaylistController());
    const std::vector<std::string> names = {"Console Opener", "Console Encore"};
    RunOnMessageThread(
        [&]
        {
            std::string error;
            for (std::string name : names)
                ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
            playlists.SetCurrentPlaylist(names[0]);
        });
    const auto current = [&]
    {
        std::string name;
        RunOnMessageThread([&] { name = playlists.GetCurrentPlaylistName(); });
        return name;
    };
    ASSERT_EQ(current(), names[0]);
    struct Case
    {
        const char* mLine;
        const char* mReply;
        const std::string& mCurrent;
    };
    // Counted from 0 in the menu's order; a number past the list changes nothing.
    const Case cases[] = {
        {"click playlist 1", "Selected playlist 1", names[1]},
        {"click playlist 7", "Selected playlist 7", names[1]},
        {"click playlist 0", "Selected playlist 0", names[0]},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Ask(c.mLine), c.mReply) << c.mLine;
        EXPECT_EQ(current(), c.mCurrent) << c.mLine;
    }
    RunOnMessageThread(
        [&]
        {
            for (const std::string& name : names)
                playlists.DeletePlaylist(name);
        });
}

TEST_F(ConsoleEditorTest, SignalFiresANamedSlotOnceEachTime)
{
    OpenEditor();
    const ParamId source = Id("Mod_CurrentSource");
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(Ask("set Mod_CurrentSource 0.5n").rfind("\"Mod_CurrentSource\" -> ", 0), 0u);
        ASSERT_GT(mController->GetParamFloatValue(source), 0.0f);
        // The modulation manager's slot clears the current source.
        EXPECT_EQ(Ask("signal UnselectModSrc \"Modulation Manager\""), "UnselectModSrcModulation Manager")
            << "round " << round;
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(source), 0.0f) << "round " << round;
    }
    EXPECT_EQ(Ask("signal NoSuchSlot \"Modulation Manager\""), "Error");
    EXPECT_EQ(Ask("signal UnselectModSrc NoSuchObject"), "Error while sending signal : NoSuchObject");
    EXPECT_EQ(Ask("signal UnselectModSrc"), "Error: incorrect number of arguments in command 'signal'.");
}

TEST_F(ConsoleEditorTest, DebugRepaintShowsTheZonesOfTheOpenEditor)
{
    OpenEditor();
    JucedViewComp* root = mController->GetEditor().GetRootView();
    auto showing = [&]
    {
        bool show = false;
        RunOnMessageThread([&] { show = root->GetShowRepaintZones(); });
        return show;
    };
    EXPECT_EQ(Ask("debug_repaint 1"), "");
    EXPECT_TRUE(showing());
    // A change repaints its widget: that zone is drawn tinted.
    EXPECT_EQ(Ask("set Filter_Cutoff 0.1n").rfind("\"Filter_Cutoff\" -> ", 0), 0u);
    Pump(30);
    std::filesystem::create_directories("pictures");
    const std::string shot =
        (std::filesystem::current_path() / "pictures" / "console-repaint-zones.png").string();
    EXPECT_EQ(std::system(("import -window root -crop 1280x800+0+0 " + shot).c_str()), 0);
    EXPECT_EQ(Ask("debug_repaint"), "") << "no word: off";
    EXPECT_FALSE(showing());
    EXPECT_EQ(Ask("debug_repaint 0"), "");
    EXPECT_FALSE(showing());
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
