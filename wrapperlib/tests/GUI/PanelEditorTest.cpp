// The instrument's editor as a host opens it: the controller builds the
// panel from the bundle's GUI description, the view becomes a child of the
// host's window, and a GUI edit reaches the host as a gesture on its UI thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <typeinfo>
#include <functional>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/filesystem.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/DebugToolWindow.h"
#include "debug/DebugTool/DebugWindow.h"
#include "Editor/Views/DeveloperMode.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetIdentityUpkeep.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "dialogs/AboutPanel.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "widgets/TextTooltipManager.h"
#include "widgets/buttons/Button.h"
#include "widgets/displays2/CurveEditor.h"
#include "widgets/buttons/IButton.h"
#include "widgets/highlight/HighlightContainer.h"
#include "widgets/highlight/HighlightOverlay.h"
#include "widgets/keyboards/SoftKeyboard.h"
#include "widgets/mcb/MCBBrowserItem.h"
#include "widgets/mcb/MCBBrowserListContainer.h"
#include "PresetBrowser/ToolbarBrowser/MCBToolbarPresetBrowser.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/textbox/TextBox.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/HostCallBridge.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "Midi/MidiControllerNames.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/GUI/TestScreen.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "jucequenmarlib/tests/GraphicsMedia/GraphicsTestSupport.h"

namespace Quenmar::WrapperLib::Testing
{
/// A key typed into the editor's window, as the window system's key event
/// reaches it (before Xlib, whose KeyPress macro would hide JUCE's class).
inline void TypeKey(juce::ComponentPeer& peer, int code, int modifiers)
{
    peer.handleKeyPress(juce::KeyPress(code, juce::ModifierKeys(modifiers), 0));
}
inline const int kEscapeKeyCode = juce::KeyPress::escapeKey;
inline const int kDownKeyCode = juce::KeyPress::downKey;
inline const int kReturnKeyCode = juce::KeyPress::returnKey;
inline const int kNumberPadAddKeyCode = juce::KeyPress::numberPadAdd;
/// The save pop-up's name, and an author when it offers none (a copy of a
/// factory sound credits nobody until the user names themself).
inline void FillSavePopup(JuceQuenmarLib::PresetSavePopup& popup, const std::string& name)
{
    popup.GetNameField()->GetEditor().setText(juce::String(name));
    if (popup.GetAuthorField()->GetEditor().isEmpty())
        popup.GetAuthorField()->GetEditor().setText("Me");
}
/// Chooses the n-th enabled item of an open pop-up menu with its keys, as a
/// user does (the menu window takes the keys while it shows).
inline void ChooseMenuItem(juce::Component& menuWindow, int position)
{
    for (int i = 0; i < position; ++i)
        menuWindow.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menuWindow.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}
/// The position ChooseMenuItem takes for the top-level item with that text
/// (the keys pass over separators and disabled items); 0 when absent.
inline int MenuItemPosition(const juce::PopupMenu& menu, const std::string& text)
{
    int position = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator || !item.isEnabled)
            continue;
        ++position;
        if (item.text.toStdString() == text)
            return position;
    }
    return 0;
}
} // namespace Quenmar::WrapperLib::Testing

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include "jucequenmarlib/tests/SmartComponent/MenuWindows.h"
#include "wrapperlib/tests/GUI/PanelPointer.h"
#include "wrapperlib/tests/GUI/HostWindowFocus.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;

class GestureRecorder : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return Record("begin", id, 0.0); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        return Record("perform", id, value);
    }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return Record("end", id, 0.0); }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }

    struct Call
    {
        std::string mWhat;
        Vst::ParamID mId;
        double mValue;
        std::thread::id mThread;
    };
    tresult Record(const char* what, Vst::ParamID id, double value)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back({what, id, value, std::this_thread::get_id()});
        return kResultOk;
    }
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
    std::mutex mMutex;
    std::vector<Call> mCalls;
};

/// Everything written to the standard error while it lives (JUCE's debug
/// build writes its failed assertions there), written on to the real
/// standard error when it ends.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : mFile(std::tmpfile())
    {
        std::fflush(stderr);
        mSaved = ::dup(STDERR_FILENO);
        if (mFile != nullptr)
            ::dup2(::fileno(mFile), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Stop(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    /// The text written meanwhile.
    const std::string& Stop()
    {
        if (mSaved < 0)
            return mText;
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
        mSaved = -1;
        if (mFile == nullptr)
            return mText;
        std::rewind(mFile);
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, mFile)) > 0;)
            mText.append(buffer, read);
        std::fclose(mFile);
        mFile = nullptr;
        std::fwrite(mText.data(), 1, mText.size(), stderr);
        return mText;
    }

private:
    std::FILE* mFile;
    int mSaved = -1;
    std::string mText;
};

std::vector<std::string> JuceAssertionLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (line.find("JUCE Assertion failure") != std::string::npos)
            lines.push_back(line);
    return lines;
}

class PanelEditorTest : public InitialisedController
{
protected:
    static void SetUpTestSuite()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        InitialisedController::SetUp();
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        // The host's window covers the screen, so the largest zoom step that fits shows whole.
        const int screen = DefaultScreen(mDisplay);
        mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0,
                                      static_cast<unsigned>(DisplayWidth(mDisplay, screen)),
                                      static_cast<unsigned>(DisplayHeight(mDisplay, screen)), 0, 0, 0x202020);
        XMapWindow(mDisplay, mParent);
        XSync(mDisplay, False);
        mController->setComponentHandler(&mHost);
    }

    void TearDown() override
    {
        mController->setComponentHandler(nullptr);
        InitialisedController::TearDown();
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mParent);
            XCloseDisplay(mDisplay);
        }
    }

    void WaitForFirstFrame(JucedViewComp& root)
    {
        for (int tries = 0; tries < 500; ++tries)
        {
            int frames = 0;
            RunOnMessageThread([&] { frames = root.GetFramesDrawn(); });
            if (frames > 0)
                return;
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Opens the editor on the shipped resources and shows its first frame in
    // the parent window. The bundle's fonts are added as the plug-in finds them
    // beside its resources; the source resources stay the first folder.
    void OpenShippedPanel(IPlugView*& view, JucedUIBuilder*& builder, ViewRect& size)
    {
        Resources::GetInstance().AddNewResourcesPath(TARVEX_GENERATED_RESOURCES);
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
        view = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ControllerEditor& editor = mController->GetEditor();
        builder = editor.FindSlotUIBuilder(0);
        ASSERT_NE(builder, nullptr);
        EXPECT_EQ(builder->GetLastError(), "");
        view->setFrame(&mFrame);
        ParkPointerOffThePanel();
        ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                                 kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        WaitForFirstFrame(*editor.GetRootView());
        ASSERT_EQ(view->getSize(&size), kResultTrue);
    }

    // An earlier case may have left the X pointer where this panel opens;
    // a window mapped under it gets an enter event and shows hover marks
    // before the case moves the pointer, so it waits in the screen's far
    // corner, outside the panel.
    void ParkPointerOffThePanel()
    {
        const int screen = DefaultScreen(mDisplay);
        XWarpPointer(mDisplay, 0L, DefaultRootWindow(mDisplay), 0, 0, 0, 0,
                     DisplayWidth(mDisplay, screen) - 1, DisplayHeight(mDisplay, screen) - 1);
        XSync(mDisplay, False);
    }

    // As ShootEditor, shot again until `drawn` holds for the picture or the
    // wait runs out (the last picture is returned either way): a window opened
    // over the panel reaches the screen late on a loaded machine.
    template <class Drawn>
    juce::Image ShootEditorOnceDrawn(const std::string& file, int width, int height, Drawn drawn)
    {
        constexpr int kMostWaitMs = 15000;
        constexpr int kRetryMs = 250;
        juce::Image image;
        for (int waited = 0; waited < kMostWaitMs; waited += kRetryMs)
        {
            mFrame.FireTimers();
            image =
                juce::ImageFileFormat::loadFrom(juce::File(juce::String(ShootEditor(file, width, height))));
            if (image.isValid() && drawn(image))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        }
        return image;
    }

    // The screen's top left, as large as the editor shows (or the given
    // part of it), into pictures/FILE under the working folder; returns
    // the picture's path.
    std::string ShootEditor(const std::string& file, int width, int height)
    {
        std::filesystem::create_directories("pictures");
        const std::string shot = (std::filesystem::current_path() / "pictures" / file).string();
        const std::string command = "import -window root -crop " + std::to_string(width) + "x" +
                                    std::to_string(height) + "+0+0 " + shot;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return shot;
    }

    void GiveWindowFocusAsTheHost(ControllerEditor& editor)
    {
        Testing::GiveWindowFocusAsTheHost(mDisplay, mFrame, *editor.GetRootView());
    }

    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    RunLoopFrame mFrame;
    GestureRecorder mHost;
};

TEST_F(PanelEditorTest, TheHostOpensThePanelAndAGuiEditReachesItAsAGestureOnItsUiThread)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    ControllerEditor& editor = mController->GetEditor();
    JucedUIBuilder* builder = editor.FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetLastError(), "");
    ASSERT_NE(editor.GetRootView(), nullptr);

    // Every host-visible parameter of a panel module has its widget.
    // Patch inputs are jacks named by the cable manager's numbering.
    for (const char* name : {"Osc2_Width", "Osc3_Coarse", "Filter_Cutoff", "Filter_Resonance", "Seq_Step1Bus",
                             "Patch", "Patch In 1", "Patch In 73", "Patch Out 63", "__Macro1", "__Macro4"})
        EXPECT_NE(builder->FindComponentByName(name), nullptr) << name;
    // Oscillator 1's pulse width is fixed in the engine: no knob offers it.
    EXPECT_EQ(builder->FindComponentByName("Osc1_Width"), nullptr);

    view->setFrame(&mFrame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                             kPlatformTypeX11EmbedWindowID),
              kResultOk);
    WaitForFirstFrame(*editor.GetRootView());
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_GT(size.getWidth(), 600);
    EXPECT_LE(size.getHeight(), 800) << "the panel fits the screen";
    for (int i = 0; i < 30; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("instrument-panel.png", size.getWidth(), size.getHeight());

    // A knob's controller as the GUI drives it, on the message thread.
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    RunOnMessageThread(
        [&]
        {
            auto controller = builder->CreateParamController(static_cast<int>(*cutoff), nullptr, nullptr);
            ASSERT_NE(controller, nullptr);
            controller->BeginEdit();
            controller->SetValue(0.25f, false);
            controller->EndEdit();
        });
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*cutoff), 0.25f);
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();
    const auto calls = mHost.Calls();
    std::vector<std::string> kinds;
    for (const auto& call : calls)
    {
        EXPECT_EQ(call.mThread, std::this_thread::get_id()) << call.mWhat;
        if (call.mId == static_cast<Vst::ParamID>(mController->GetHostParamId(*cutoff)))
            kinds.push_back(call.mWhat);
    }
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds.back(), "end");

    // The panel's keyboard: a press on middle C plays note 60 through its
    // keyboard-note parameter, which lights the key; the release sends 0.
    const std::optional<uint32_t> middleC =
        GetParamIdFromName(mController->GetSlotInstrument(0), "KeyboardNote61");
    ASSERT_TRUE(middleC.has_value());
    auto* keyboard =
        dynamic_cast<JuceQuenmarLib::SoftKeyboard*>(builder->FindComponentByName("Panel Keyboard"));
    ASSERT_NE(keyboard, nullptr);
    ASSERT_EQ(keyboard->NoteOfKey(24), 60);
    ASSERT_EQ(keyboard->GetEntryCount(), 61u);
    EXPECT_EQ(keyboard->GetParamIdFromIdx(24), static_cast<int>(*middleC));
    JuceQuenmarLib::IButton* key = keyboard->GetKey(24);
    ASSERT_NE(key, nullptr);
    auto pressAt = [&](bool down)
    {
        RunOnMessageThread(
            [&]
            {
                JuceQuenmarLib::DeclarativeUI::MouseEventSpec spec;
                spec.mX = 5.0f;
                spec.mY = static_cast<float>(key->getHeight());
                spec.mEventComponent = key;
                spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
                const juce::MouseEvent event = JuceQuenmarLib::DeclarativeUI::MakeMouseEvent(spec);
                if (down)
                    key->mouseDown(event);
                else
                    key->mouseUp(event);
            });
    };
    pressAt(true);
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*middleC), 1.0f);
    bool lit = false;
    RunOnMessageThread([&] { lit = key->GetToggleState(); });
    EXPECT_TRUE(lit);
    pressAt(false);
    EXPECT_EQ(mController->GetParamFloatValue(*middleC), 0.0f);

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
    EXPECT_EQ(editor.GetPlugView(), nullptr);
}

// The panel's macro knobs, titled by the names the default macros give them:
// a drag up on the first one (the pointer through the editor's window) turns
// the macro, which the host hears as a gesture of the macro alone, and its
// default targets, the filter's cutoff and resonance, follow inside the
// plug-in; nothing else moves. Picture: pictures/macro-drag.png.
TEST_F(PanelEditorTest, DraggingAMacroKnobMovesItsMappedParameters)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();

    const uint32_t instrument = mController->GetSlotInstrument(0);
    auto id = [&](const char* name)
    {
        const std::optional<uint32_t> index = GetParamIdFromName(instrument, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? *index : kInvalidParamId;
    };
    const char* names[] = {"Brightness", "Motion", "Space", "Drive"};
    RunOnMessageThread(
        [&]
        {
            for (int m = 0; m < 4; ++m)
            {
                const std::string box = "__Macro" + std::to_string(m + 1) + "_Name";
                auto* name = dynamic_cast<JuceQuenmarLib::TextBox*>(builder->FindComponentByName(box));
                ASSERT_NE(name, nullptr) << box;
                EXPECT_EQ(name->GetEditor().getText().toStdString(), names[m]);
            }
        });
    const ParamId macro = id("__Macro1");
    const std::vector<ParamId> targets = {id("Filter_Cutoff"), id("Filter_Resonance")};
    const std::vector<ParamId> others = {id("LFO_VibratoDepth"), id("Env1_Release"), id("Osc1_Coarse"),
                                         id("__Macro2")};
    std::vector<float> rest;
    for (ParamId target : targets)
        rest.push_back(mController->GetParamFloatValue(target));
    std::vector<float> otherValues;
    for (ParamId other : others)
        otherValues.push_back(mController->GetParamFloatValue(other));

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    RunOnMessageThread(
        [&]
        {
            auto* knob = builder->FindComponentByName("__Macro1");
            ASSERT_NE(knob, nullptr);
            const juce::Point<int> centre = knob->getLocalBounds().getCentre();
            pointer.MoveTo(*knob, centre);
            pointer.MoveTo(*knob, centre, true);
            for (int step = 1; step <= 6; ++step)
                pointer.MoveTo(*knob, centre - juce::Point<int>(0, 10 * step), true);
            pointer.MoveTo(*knob, centre - juce::Point<int>(0, 60), false);
        });
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();
    PluginMessageThread::WaitForPostedWork();

    const float turned = mController->GetParamFloatValue(macro);
    EXPECT_GT(turned, 0.1f) << "the drag up turns the macro";
    for (size_t t = 0; t < targets.size(); ++t)
        EXPECT_GT(mController->GetParamFloatValue(targets[t]), rest[t] + 0.02f)
            << mController->GetDescriptor(targets[t]).mName << " did not follow its macro";
    for (size_t o = 0; o < others.size(); ++o)
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(others[o]), otherValues[o])
            << mController->GetDescriptor(others[o]).mName;
    std::set<Vst::ParamID> gestured;
    for (const auto& call : mHost.Calls())
        if (call.mWhat == "perform")
            gestured.insert(call.mId);
    EXPECT_EQ(gestured,
              std::set<Vst::ParamID>{static_cast<Vst::ParamID>(mController->GetHostParamId(macro))});

    for (int i = 0; i < 30; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("macro-drag.png", size.getWidth(), size.getHeight());

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The panel as a musician clicks it: Keyboard Hold shows OFF on a new instance
// and lights when a click makes it hold; the switches the engine ignores are
// greyed, show a dash whatever they hold, tell why and take no click; a
// stroke across a tracking curve draws it into the curve its unit plays.
TEST_F(PanelEditorTest, HoldShowsWhatItDoesInertSwitchesTakeNoClickAndACurveTakesAStroke)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    const uint32_t instrument = mController->GetSlotInstrument(0);
    auto id = [&](const std::string& name)
    {
        const std::optional<uint32_t> index = GetParamIdFromName(instrument, name);
        EXPECT_TRUE(index.has_value()) << name;
        return index ? *index : kInvalidParamId;
    };
    auto button = [&](const char* name)
    { return dynamic_cast<JuceQuenmarLib::Button*>(builder->FindComponentByName(name)); };
    const std::vector<std::string> inert = {"Osc2_Sync", "Osc3_Sync", "RingMod_Coupling", "Chorus_On",
                                            "Delay_On"};
    // A stored sound may hold an inert switch at ON: the panel shows no position for it either.
    RunOnMessageThread(
        [&]
        {
            mController->SetParamValue(OriginCode(ChangeOrigin::kFirstRegistered), id("Chorus_On"),
                                       ParamValue(1.0f));
        });
    for (int i = 0; i < 5; ++i)
        mFrame.FireTimers();
    std::vector<float> inertValues;
    for (const std::string& name : inert)
        inertValues.push_back(mController->GetParamFloatValue(id(name)));
    const ParamId hold = id("Keyboard_Hold");
    // Item 1 ("Off"): keys let go.
    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(hold), 1.0f);

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    RunOnMessageThread(
        [&]
        {
            auto* holdSwitch = button("Keyboard_Hold");
            ASSERT_NE(holdSwitch, nullptr);
            EXPECT_FALSE(holdSwitch->GetToggleState()) << "a new instance's keys let go: Hold shows OFF";
            EXPECT_TRUE(button("Chorus_On")->GetToggleState()) << "the stored ON reaches the switch";
            for (const std::string& name : inert)
            {
                auto* inertSwitch = button(name.c_str());
                ASSERT_NE(inertSwitch, nullptr) << name;
                EXPECT_FALSE(inertSwitch->isEnabled()) << name;
                EXPECT_EQ(inertSwitch->GetCurrentDrawable().GetText(), "\u2014")
                    << name << " shows a position";
                EXPECT_NE(inertSwitch->mTooltip.find("changes nothing"), std::string::npos)
                    << name << ": " << inertSwitch->mTooltip;
                pointer.ClickAt(*inertSwitch, inertSwitch->getLocalBounds().getCentre());
            }
            pointer.ClickAt(*holdSwitch, holdSwitch->getLocalBounds().getCentre());
            auto* curve =
                dynamic_cast<JuceQuenmarLib::CurveEditor*>(builder->FindComponentByName("Track1_Curve"));
            ASSERT_NE(curve, nullptr);
            ASSERT_TRUE(curve->IsCurveParamDataValid());
            // A stroke from the bottom left to the top right: a rising line.
            const juce::Rectangle<int> box = curve->getLocalBounds().reduced(3);
            pointer.MoveTo(*curve, box.getBottomLeft());
            pointer.MoveTo(*curve, box.getBottomLeft(), true);
            constexpr int kSteps = 12;
            for (int step = 1; step <= kSteps; ++step)
                pointer.MoveTo(*curve,
                               box.getBottomLeft() + juce::Point<int>(box.getWidth() * step / kSteps,
                                                                      -box.getHeight() * step / kSteps),
                               true);
            pointer.MoveTo(*curve, box.getTopRight(), false);
        });
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();
    PluginMessageThread::WaitForPostedWork();

    EXPECT_FLOAT_EQ(mController->GetParamFloatValue(hold), 0.0f) << "a click on OFF holds the keys";
    RunOnMessageThread([&] { EXPECT_TRUE(button("Keyboard_Hold")->GetToggleState()) << "holding shows ON"; });
    for (size_t i = 0; i < inert.size(); ++i)
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(id(inert[i])), inertValues[i]) << inert[i];

    size_t length = 0;
    const uint8_t* data = nullptr;
    mController->GetParamDataValue(id("Track1_Curve"), length, data);
    ASSERT_EQ(length, 255u * sizeof(float));
    std::vector<float> points(255);
    std::memcpy(points.data(), data, length);
    EXPECT_LT(points[20], -0.5f) << "the stroke starts low";
    EXPECT_GT(points[234], 0.5f) << "and ends high";
    EXPECT_LT(points[60], points[190]);

    for (int i = 0; i < 30; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("hold-inert-curve.png", size.getWidth(), size.getHeight());
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

/// The host's edit calls for one parameter, cut into gestures (begin to
/// end); a value sent outside any gesture lands in `stray`.
struct GestureLog
{
    std::vector<std::vector<double>> gestures; // the values each gesture carried
    std::vector<double> stray;
    bool unclosed = false;
};

GestureLog GesturesOf(const std::vector<GestureRecorder::Call>& calls, Vst::ParamID id)
{
    GestureLog log;
    bool open = false;
    for (const auto& call : calls)
    {
        if (call.mId != id)
            continue;
        if (call.mWhat == "begin")
        {
            log.unclosed = log.unclosed || open;
            log.gestures.emplace_back();
            open = true;
        }
        else if (call.mWhat == "end")
            open = false;
        else if (call.mWhat == "perform")
            (open ? log.gestures.back() : log.stray).push_back(call.mValue);
    }
    log.unclosed = log.unclosed || open;
    return log;
}

// A musician's quick edits on a panel knob, through the editor's window: a
// double click resets the cutoff to its default and the wheel turns it.
// Each reaches the host as exactly one gesture carrying the new value (the
// presses of the double click and the wheel's anchoring notch carry none),
// and nothing follows after it.
TEST_F(PanelEditorTest, ADoubleClickResetAndAWheelNotchAreEachOneHostGesture)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    const auto hostId = static_cast<Vst::ParamID>(mController->GetHostParamId(*cutoff));
    const float defaultValue = 0.75f;
    const float away = 0.3f;

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    const struct
    {
        const char* edit;
        std::function<void(juce::Component&, juce::Point<int>)> act;
        std::function<bool(double)> expected;
    } cases[] = {
        {"double click",
         [&](juce::Component& knob, juce::Point<int> at)
         {
             pointer.ClickAt(knob, at);
             pointer.ClickAt(knob, at);
         },
         [&](double v) { return std::fabs(v - defaultValue) < 1e-6; }},
        // The first notch after the pointer arrives anchors the wheel's
        // virtual drag; the second turns the knob.
        {"wheel notches",
         [&](juce::Component& knob, juce::Point<int> at)
         {
             pointer.WheelAt(knob, at, 0.5f);
             pointer.WheelAt(knob, at, 0.5f);
         },
         [&](double v) { return v > away + 0.005; }},
    };
    for (const auto& c : cases)
    {
        RunOnMessageThread([&] { mController->setParamNormalized(hostId, away); });
        for (int i = 0; i < 5; ++i)
            mFrame.FireTimers();
        {
            std::lock_guard<std::mutex> lock(mHost.mMutex);
            mHost.mCalls.clear();
        }
        RunOnMessageThread(
            [&]
            {
                auto* knob = builder->FindComponentByName("Filter_Cutoff");
                ASSERT_NE(dynamic_cast<JuceQuenmarLib::ISlider*>(knob), nullptr);
                c.act(*knob, knob->getLocalBounds().getCentre());
            });
        // Long enough for anything sent late (timers, posted work) to arrive.
        for (int i = 0; i < 20; ++i)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        PluginMessageThread::WaitForPostedWork();
        mFrame.FireTimers();

        const GestureLog log = GesturesOf(mHost.Calls(), hostId);
        EXPECT_TRUE(log.stray.empty()) << c.edit << ": " << log.stray.size() << " value(s) outside a gesture";
        EXPECT_FALSE(log.unclosed) << c.edit;
        std::vector<std::vector<double>> carrying;
        for (const auto& gesture : log.gestures)
            if (!gesture.empty())
                carrying.push_back(gesture);
        ASSERT_EQ(carrying.size(), 1u) << c.edit << ": gestures carrying a value";
        EXPECT_EQ(carrying[0].size(), 1u) << c.edit;
        EXPECT_TRUE(c.expected(carrying[0].back())) << c.edit << ": " << carrying[0].back();
        EXPECT_TRUE(c.expected(mController->GetParamFloatValue(*cutoff))) << c.edit;
    }

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The maker's standalone application leaves undo and redo to the editor.
class StandalonePanelEditorTest : public PanelEditorTest
{
protected:
    StandalonePanelEditorTest() { mHostName = u"Standalone Quenmar"; }
};

// A knob dragged with the mouse, then the undo and redo keys typed into the
// editor's window: Ctrl+Z puts the knob back, Ctrl+Y and Ctrl+Shift+Z move
// it again, each through the controller's undo history.
TEST_F(StandalonePanelEditorTest, CtrlZUndoesAKnobMoveAndTheRedoKeysMoveItAgain)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    const float start = mController->GetParamFloatValue(*cutoff);
    // The history's clock, a second on at each reading and starting well
    // after the opening's preset load: the pauses a musician leaves between
    // opening the editor, the drag and the keys.
    constexpr int64_t kPause = 10000000000LL;
    std::atomic<int64_t> now{std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count() +
                             kPause};
    mController->GetUndoHistory().SetClock([&now] { return now += 1000000000LL; });

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    RunOnMessageThread(
        [&]
        {
            auto* knob = builder->FindComponentByName("Filter_Cutoff");
            ASSERT_NE(knob, nullptr);
            const juce::Point<int> centre = knob->getLocalBounds().getCentre();
            pointer.MoveTo(*knob, centre);
            pointer.MoveTo(*knob, centre, true);
            for (int step = 1; step <= 4; ++step)
                pointer.MoveTo(*knob, centre + juce::Point<int>(0, 10 * step), true);
            pointer.MoveTo(*knob, centre + juce::Point<int>(0, 40), false);
        });
    const float moved = mController->GetParamFloatValue(*cutoff);
    ASSERT_LT(moved, start - 0.02f) << "the drag down turns the knob down";

    auto type = [&](int code, int modifiers)
    {
        RunOnMessageThread(
            [&]
            {
                juce::ComponentPeer* peer = editor.GetRootView()->getPeer();
                ASSERT_NE(peer, nullptr);
                TypeKey(*peer, code, modifiers);
            });
        PluginMessageThread::WaitForPostedWork();
    };
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    const struct
    {
        int code;
        int modifiers;
        float expected;
        const char* what;
    } keys[] = {
        {'z', ctrl, start, "Ctrl+Z"},
        {'y', ctrl, moved, "Ctrl+Y"},
        {'z', ctrl, start, "Ctrl+Z again"},
        {'z', ctrl | shift, moved, "Ctrl+Shift+Z"},
    };
    for (const auto& key : keys)
    {
        type(key.code, key.modifiers);
        EXPECT_FLOAT_EQ(mController->GetParamFloatValue(*cutoff), key.expected) << key.what;
    }
    mController->GetUndoHistory().SetClock({});

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The preset keys typed into the editor's window. Ctrl+F shows the browser
// with its search field focused. Ctrl+Alt+S on the sound a new instance
// starts from opens the save pop-up (that sound has no file of its own): a
// refused name is reported and the pop-up stays, a good one files a user
// preset that becomes current. Ctrl+Alt+S then writes the edited sound over
// that file without asking; Ctrl+Alt+Shift+S asks again, and Escape closes it.
TEST_F(PanelEditorTest, TheBrowserAndSaveKeysShowTheBrowserAndSaveThroughTheSavePopup)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    const std::filesystem::path userBank =
        std::filesystem::path(
            presets.RequirePresetBrowserController().GetModel().GetPresetsFolder().string()) /
        "Tarvex3" / "User" / JuceQuenmarLib::PresetBrowserController::kSaveAsBank;
    const std::filesystem::path saved = userBank / "Night Keys";
    std::filesystem::remove(saved);

    auto type = [&](int code, int modifiers)
    {
        RunOnMessageThread(
            [&]
            {
                juce::ComponentPeer* peer = editor.GetRootView()->getPeer();
                ASSERT_NE(peer, nullptr);
                TypeKey(*peer, code, modifiers);
            });
        PluginMessageThread::WaitForPostedWork();
        for (int i = 0; i < 10; ++i)
            mFrame.FireTimers();
    };
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    const int alt = juce::ModifierKeys::altModifier;
    const int shift = juce::ModifierKeys::shiftModifier;

    JuceQuenmarLib::BrowserToolbarPreset* toolbar = nullptr;
    JuceQuenmarLib::PresetSavePopup* savePopup = nullptr;
    JuceQuenmarLib::MessagePopup* message = nullptr;
    RunOnMessageThread(
        [&]
        {
            toolbar = builder->GetToolbarComponents().GetToolbarPreset();
            savePopup = dynamic_cast<JuceQuenmarLib::PresetSavePopup*>(
                builder->FindComponentByName("PresetSavePopup"));
            message =
                dynamic_cast<JuceQuenmarLib::MessagePopup*>(builder->FindComponentByName("MessagePopup"));
        });
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(savePopup, nullptr);
    ASSERT_NE(message, nullptr);
    auto showing = [&](juce::Component& component)
    {
        bool shown = false;
        RunOnMessageThread([&] { shown = component.isShowing(); });
        return shown;
    };

    // The keys are typed straight into the window, not through the X server,
    // so the window has the keyboard focus only if it is given it, as the
    // host does when the musician clicks in it. Only then has the editor
    // taken the focus for itself: a focus event that arrived earlier would
    // move the focus back to it after a key had given it to a field. An
    // earlier window of the same process may still hold the focus for a
    // moment while the server takes it down.
    ASSERT_NO_FATAL_FAILURE(GiveWindowFocusAsTheHost(editor));

    ASSERT_FALSE(showing(*toolbar->GetBrowserPanel()));
    type('f', ctrl);
    EXPECT_TRUE(showing(*toolbar->GetBrowserPanel()));
    // The field takes the focus at once in a focused window; the wait only
    // covers a loaded machine's message thread.
    bool searchFocused = false;
    constexpr int kFocusTries = 2000; // about 20 s, as TSan on a busy machine needed
    for (int tries = 0; tries < kFocusTries && !searchFocused; ++tries)
    {
        RunOnMessageThread(
            [&]
            {
                auto* search = builder->GetToolbarComponents().GetSearchBar();
                searchFocused = search != nullptr && search->GetEditor().hasKeyboardFocus(false);
            });
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string why;
    RunOnMessageThread(
        [&]
        {
            auto* search = builder->GetToolbarComponents().GetSearchBar();
            juce::Component* f = juce::Component::getCurrentlyFocusedComponent();
            why = std::string("search=") + (search ? "yes" : "null") +
                  " showing=" + (search && search->isShowing() ? "1" : "0") +
                  " editorShowing=" + (search && search->GetEditor().isShowing() ? "1" : "0") +
                  " wants=" + (search && search->GetEditor().getWantsKeyboardFocus() ? "1" : "0") +
                  " enabled=" + (search && search->GetEditor().isEnabled() ? "1" : "0") +
                  " peerFocused=" + (editor.GetRootView()->getPeer()->isFocused() ? "1" : "0") +
                  " focused=" + (f ? (f->getName().toStdString() + "/" + typeid(*f).name()) : "none") +
                  " modal=" +
                  std::to_string(juce::ModalComponentManager::getInstance()->getNumModalComponents());
        });
    EXPECT_TRUE(searchFocused) << "the search field takes the typing " << why;
    RunOnMessageThread(
        [&]
        {
            toolbar->ToggleBrowser();
            editor.GetRootView()->getParentComponent()->grabKeyboardFocus();
        });
    EXPECT_FALSE(showing(*toolbar->GetBrowserPanel()));

    ASSERT_FALSE(showing(*savePopup));
    type('s', ctrl | alt);
    ASSERT_TRUE(showing(*savePopup)) << "a sound without a file of its own is saved as a new preset";
    for (int i = 0; i < 20; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("save-as.png", size.getWidth(), std::min(size.getHeight(), 800));
    EXPECT_FALSE(std::filesystem::exists(saved));
    // The field offers the name the toolbar shows (pictures/save-as.png).
    RunOnMessageThread([&] { EXPECT_EQ(savePopup->GetNameField()->GetEditor().getText(), "Default"); });

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    auto confirm = [&](const std::string& name)
    {
        RunOnMessageThread(
            [&]
            {
                FillSavePopup(*savePopup, name);
                auto* ok = builder->FindComponentByName("PresetSavePopup Save Buttons Ok");
                ASSERT_NE(ok, nullptr);
                pointer.ClickAt(*ok, ok->getLocalBounds().getCentre());
            });
        for (int i = 0; i < 10; ++i)
            mFrame.FireTimers();
    };
    confirm("CON");
    EXPECT_TRUE(showing(*message)) << "a reserved name is refused";
    EXPECT_TRUE(showing(*savePopup)) << "and the name is asked again";
    RunOnMessageThread([&] { message->Hide(); });
    confirm("Night Keys");
    EXPECT_FALSE(showing(*savePopup));
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_EQ(presets.GetCurrentPreset().mId.mName, "Night Keys");
    std::string shownName;
    for (int tries = 0; tries < 100 && shownName != "Night Keys"; ++tries)
    {
        PluginMessageThread::WaitForPostedWork();
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RunOnMessageThread([&] { shownName = toolbar->GetShownPresetName(); });
    }
    EXPECT_EQ(shownName, "Night Keys") << "the toolbar names the new preset";

    // An edit, then a plain save: the preset's own file takes it, unasked.
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    constexpr float kEdited = 0.125f;
    RunOnMessageThread(
        [&] {
            mController->SetParamValue(OriginCode(ChangeOrigin::kFirstRegistered), *cutoff,
                                       ParamValue(kEdited));
        });
    type('s', ctrl | alt);
    EXPECT_FALSE(showing(*savePopup));
    JuceQuenmarLib::PresetData read;
    ASSERT_TRUE(JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(saved.string()), read,
                                                           JuceQuenmarLib::PresetData::eReadDefault));
    EXPECT_FLOAT_EQ(read.mParams["Filter_Cutoff"], kEdited);

    type('s', ctrl | alt | shift);
    EXPECT_TRUE(showing(*savePopup)) << "save as asks for a name even for a preset of one's own";
    RunOnMessageThread([&] { EXPECT_EQ(savePopup->GetNameField()->GetEditor().getText(), "Night Keys"); });
    type(kEscapeKeyCode, 0);
    EXPECT_FALSE(showing(*savePopup));

    std::filesystem::remove(saved);
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The preset toolbar over the shipped panel, driven with clicks and the
// menu's keys: "save as" from its menu writes a new user preset (never over
// a file the database does not know, and beside one whose name differs only
// in letter case), which the browser's database finds. A change told on a
// host's thread reaches the toolbar on the message thread only.
// How long a toolbar picture waits for the window's next frames.
constexpr int kScreenshotSettleFrames = 30;
constexpr int kScreenshotFrameMs = 10;

TEST_F(PanelEditorTest, TheToolbarSavesUnderANewNameAndRefusesToReplaceOtherFiles)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    JuceQuenmarLib::PresetBrowserController& browser = presets.RequirePresetBrowserController();
    const std::filesystem::path userBank =
        std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3" / "User" /
        JuceQuenmarLib::PresetBrowserController::kSaveAsBank;
    const std::filesystem::path saved = userBank / "Toolbar Keys";
    const std::filesystem::path other = userBank / "Held Name";
    for (const auto& file : {saved, other})
        std::filesystem::remove(file);

    JuceQuenmarLib::BrowserToolbarPreset* toolbar = nullptr;
    JuceQuenmarLib::PresetSavePopup* savePopup = nullptr;
    JuceQuenmarLib::MessagePopup* message = nullptr;
    RunOnMessageThread(
        [&]
        {
            toolbar = builder->GetToolbarComponents().GetToolbarPreset();
            savePopup = dynamic_cast<JuceQuenmarLib::PresetSavePopup*>(
                builder->FindComponentByName("PresetSavePopup"));
            message =
                dynamic_cast<JuceQuenmarLib::MessagePopup*>(builder->FindComponentByName("MessagePopup"));
        });
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(savePopup, nullptr);
    ASSERT_NE(message, nullptr);
    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    const auto settle = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
        }
    };
    const auto showing = [&](juce::Component& component)
    {
        bool shown = false;
        RunOnMessageThread([&] { shown = component.isShowing(); });
        return shown;
    };
    const auto click = [&](const std::string& name)
    {
        RunOnMessageThread(
            [&]
            {
                auto* target = builder->FindComponentByName(name);
                ASSERT_NE(target, nullptr) << name;
                pointer.ClickAt(*target, target->getLocalBounds().getCentre());
            });
        settle();
    };
    const auto screenshot = [&](const std::string& file)
    {
        // The window shows a change once its next frame is drawn.
        for (int frame = 0; frame < kScreenshotSettleFrames; ++frame)
        {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(kScreenshotFrameMs));
        }
        ShootEditor(file, size.getWidth(), std::min(size.getHeight(), 800));
    };
    // The menu opens on a click on its button and shows without waiting.
    // The main menu opens from the settings button; the preset menu from the preset information's button.
    const auto openMenuAndChoose =
        [&](const std::string& text, const std::string& picture, bool presetMenu = false)
    {
        int position = 0;
        RunOnMessageThread(
            [&] {
                position = MenuItemPosition(
                    presetMenu ? toolbar->BuildPresetMenu() : toolbar->BuildMainMenu(), text);
            });
        ASSERT_GT(position, 0) << "the menu offers " << text;
        click(presetMenu ? "Preset Info Viewer Menu Button" : "Toolbar_Settings_Button");
        juce::Component* menu = nullptr;
        for (int tries = 0; tries < 200 && menu == nullptr; ++tries)
        {
            RunOnMessageThread(
                [&]
                {
                    const std::vector<juce::Component*> windows =
                        JuceQuenmarLib::DeclarativeUI::Testing::MenuWindows();
                    menu = windows.empty() ? nullptr : windows.back();
                });
            settle();
        }
        ASSERT_NE(menu, nullptr) << "the toolbar's menu shows";
        if (!picture.empty())
            screenshot(picture);
        RunOnMessageThread([&] { ChooseMenuItem(*menu, position); });
        settle();
    };
    const auto confirmSave = [&](const std::string& name)
    {
        RunOnMessageThread(
            [&]
            {
                FillSavePopup(*savePopup, name);
                auto* ok = builder->FindComponentByName("PresetSavePopup Save Buttons Ok");
                ASSERT_NE(ok, nullptr);
                pointer.ClickAt(*ok, ok->getLocalBounds().getCentre());
            });
        settle();
    };
    const auto shownName = [&]
    {
        std::string name;
        RunOnMessageThread([&] { name = toolbar->GetShownPresetName(); });
        return name;
    };
    const auto waitFor = [&](const std::function<bool()>& done)
    {
        for (int tries = 0; tries < 500; ++tries)
        {
            settle();
            bool met = false;
            RunOnMessageThread([&] { met = done(); });
            if (met)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };

    // An edited sound saved under a new name from the toolbar's menu.
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    constexpr float kSavedCutoff = 0.1875f;
    RunOnMessageThread(
        [&]
        {
            mController->SetParamValue(OriginCode(ChangeOrigin::kFirstRegistered), *cutoff,
                                       ParamValue(kSavedCutoff));
        });
    // Files the database does not know: one under a name the user will type,
    // one under the same name in other letters, a different file on this disk.
    const std::string heldText = "not a preset of the database";
    const std::filesystem::path otherCase = userBank / "toolbar keys";
    std::filesystem::create_directories(userBank);
    for (const auto& file : {other, otherCase})
        std::ofstream(file) << heldText;
    ASSERT_NO_FATAL_FAILURE(openMenuAndChoose("Save Preset As...", "toolbar-menu.png"));
    ASSERT_TRUE(showing(*savePopup)) << "save as asks for the new preset's name and details";
    bool bankTakesTyping = false;
    RunOnMessageThread(
        [&]
        {
            const juce::TextEditor& bank = savePopup->GetBankSelector()->GetTextBox()->GetEditor();
            bankTakesTyping = bank.isEnabled() && !bank.isReadOnly();
        });
    EXPECT_TRUE(bankTakesTyping) << "a new bank is typed in";
    confirmSave("Held Name");
    EXPECT_TRUE(showing(*message)) << "a file the new preset would replace is refused";
    EXPECT_TRUE(showing(*savePopup)) << "and the name is asked again";
    EXPECT_EQ(std::filesystem::file_size(other), heldText.size());
    RunOnMessageThread([&] { message->Hide(); });
    confirmSave("Toolbar Keys");
    EXPECT_FALSE(showing(*savePopup)) << "a name that differs only in letter case is another file here";
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_EQ(std::filesystem::file_size(otherCase), heldText.size());
    EXPECT_TRUE(waitFor([&] { return toolbar->GetShownPresetName() == "Toolbar Keys"; })) << shownName();

    // Found again: the browser's database holds the new preset under its file.
    std::string found;
    RunOnMessageThread([&] { found = browser.GetPresetPath(presets.GetCurrentPreset().mId, true); });
    EXPECT_EQ(std::filesystem::path(found).filename(), saved.filename()) << found;
    JuceQuenmarLib::PresetData read;
    ASSERT_TRUE(JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(saved.string()), read,
                                                           JuceQuenmarLib::PresetData::eReadDefault));
    EXPECT_FLOAT_EQ(read.mParams["Filter_Cutoff"], kSavedCutoff) << "the file holds the edited sound";
    screenshot("toolbar-saved.png");

    // A host thread marks the preset edited while the message thread is busy:
    // the toolbar shows it once the message thread is free, never before.
    std::string sameThread;
    RunOnMessageThread(
        [&]
        {
            std::thread host([&] { presets.SetPresetModified(0, -1); });
            host.join();
            sameThread = toolbar->GetShownPresetName();
        });
    EXPECT_EQ(sameThread, "Toolbar Keys") << "nothing of the view changed on the host's thread";
    EXPECT_TRUE(waitFor([&] { return toolbar->GetShownPresetName() == "Toolbar Keys*"; })) << shownName();

    // The heart marks the preset a favourite in the database, and unmarks it.
    const auto storedFavorite = [&](const std::filesystem::path& file)
    {
        bool favorite = false;
        RunOnMessageThread([&] { favorite = browser.GetPresetInfoByPath(file.string()).mIsFavorite; });
        return favorite;
    };
    for (const bool mark : {true, false})
    {
        click("Toolbar_Preset_Favorite");
        EXPECT_TRUE(waitFor([&] { return toolbar->IsFavoriteShown() == mark; })) << mark;
        EXPECT_EQ(storedFavorite(saved), mark);
    }

    // The preset menu offers to delete the saved preset; the main menu leaves deleting to it.
    const auto menuItemEnabled = [&](bool presetMenu, const std::string& text)
    {
        bool enabled = false;
        RunOnMessageThread(
            [&]
            {
                const juce::PopupMenu menu =
                    presetMenu ? toolbar->BuildPresetMenu() : toolbar->BuildMainMenu();
                for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
                    if (items.getItem().text.toStdString() == text)
                        enabled = items.getItem().isEnabled;
            });
        return enabled;
    };
    EXPECT_FALSE(menuItemEnabled(false, "Delete Preset"));
    EXPECT_TRUE(menuItemEnabled(true, "Delete Preset"));

    // Deleted from the browser's preset menu once the question is answered "Ok": the file and its row go.
    click("ToolbarPreset Browser");
    ASSERT_NO_FATAL_FAILURE(openMenuAndChoose("Delete Preset", "", true));
    ASSERT_TRUE(showing(*message)) << "delete asks first";
    EXPECT_TRUE(std::filesystem::exists(saved)) << "nothing is deleted before the answer";
    screenshot("toolbar-delete-question.png");
    click("MessagePopup Buttons 1");
    EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(saved); })) << saved;
    std::string stillStored;
    RunOnMessageThread([&] { stillStored = browser.GetPresetInfoByPath(saved.string()).mName; });
    EXPECT_EQ(stillStored, "") << "the row went with the file";

    for (const auto& file : {saved, other, otherCase})
        std::filesystem::remove(file);
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The size the description gives the knobs' labels, at 100 %.
constexpr float kCutoffLabelFullZoomPixels = 15.0f;

// The step a zoom shows on the test screen: itself, or the largest that is
// not taller than the screen.
const JuceQuenmarLib::DeclarativeUI::ResolutionEntry&
StepShownFor(const std::vector<JuceQuenmarLib::DeclarativeUI::ResolutionEntry>& steps,
             const JuceQuenmarLib::DeclarativeUI::ResolutionEntry& asked, int screenHeight)
{
    if (asked.height <= screenHeight)
        return asked;
    const JuceQuenmarLib::DeclarativeUI::ResolutionEntry* shown = &steps.front();
    for (const auto& step : steps)
        if (step.height <= screenHeight && step.height > shown->height)
            shown = &step;
    return *shown;
}

// The host drags its window to sizes between the GUI's zoom steps: each
// proposal snaps to the largest step it holds, and taking it lays the panel out, and
// draws its texts, at that step (pictures/zoom-<step>.png). A step taller
// than the screen is never squeezed under its texts: the largest step that
// fits is shown in its place, whole. The zoom keys then step down and up.
TEST_F(PanelEditorTest, TheHostResizesTheEditorToItsZoomStepsAndTheZoomKeysStepThem)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    EXPECT_EQ(view->canResize(), kResultTrue);
    std::vector<JuceQuenmarLib::DeclarativeUI::ResolutionEntry> steps;
    RunOnMessageThread([&] { steps = builder->GetResolutions(); });
    ASSERT_GE(steps.size(), 2u);

    auto settle = [&]
    {
        for (int i = 0; i < 30; ++i)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    auto current = [&]
    {
        std::string name;
        RunOnMessageThread([&] { name = builder->GetCurrentResolution(); });
        return name;
    };
    constexpr int kOffStep = 9; // pixels away from the step's width
    const int screenHeight = ScreenHeight();
    ASSERT_GT(steps.back().height, screenHeight) << "the largest step is taller than the test screen";
    ASSERT_LE(steps[1].height, screenHeight) << "two steps fit the test screen";
    // Windows a little larger than each step, a pixel short of the next
    // step up (which must give the step below), and smaller and larger than
    // every step.
    struct Proposal
    {
        int width;
        int height;
        std::size_t expected;
    };
    std::vector<Proposal> proposals{{steps.back().width * 3, steps.back().height * 3, steps.size() - 1}};
    for (std::size_t index = steps.size(); index-- > 0;)
    {
        proposals.push_back({steps[index].width + kOffStep, steps[index].height + kOffStep, index});
        if (index > 0)
            proposals.push_back({steps[index].width - 1, steps[index].height + kOffStep, index - 1});
        if (index > 0)
            proposals.push_back({steps[index].width + kOffStep, steps[index].height - 1, index - 1});
    }
    proposals.push_back({steps.front().width / 2, steps.front().height / 2, 0});
    for (const Proposal& asked : proposals)
    {
        const auto& step = steps[asked.expected];
        const auto& shown = StepShownFor(steps, step, screenHeight);
        const std::string where = std::to_string(asked.width) + "x" + std::to_string(asked.height);
        ViewRect proposal(0, 0, asked.width, asked.height);
        ASSERT_EQ(view->checkSizeConstraint(&proposal), kResultTrue);
        EXPECT_EQ(proposal.getWidth(), shown.width) << where;
        EXPECT_EQ(proposal.getHeight(), shown.height) << where;
        ViewRect window(0, 0, asked.width, asked.height);
        ASSERT_EQ(view->onSize(&window), kResultTrue);
        settle();
        EXPECT_EQ(current(), shown.name) << where;
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        const bool holdsAStep = asked.width >= steps.front().width && asked.height >= steps.front().height;
        if (holdsAStep)
        {
            EXPECT_LE(size.getWidth(), asked.width) << where << ": the editor fits its window";
            EXPECT_LE(size.getHeight(), asked.height) << where << ": the editor fits its window";
        }
        const auto it = &step;
        EXPECT_EQ(size.getWidth(), shown.width) << it->name;
        EXPECT_EQ(size.getHeight(), shown.height) << it->name << ": the panel is not squeezed";
        // Texts follow the zoom as the boxes do: a label's font is its
        // 100 % size times the step's.
        RunOnMessageThread(
            [&]
            {
                const auto* label = builder->FindComponentByName("Filter_Cutoff Label");
                ASSERT_NE(label, nullptr);
                const float percent = std::stof(shown.name.substr(0, shown.name.size() - 1));
                EXPECT_NEAR(label->GetMainDrawable().GetTextPart().GetScaledFontSize(),
                            kCutoffLabelFullZoomPixels * percent / 100.0f, 0.01f)
                    << shown.name;
            });
        if (asked.width != step.width + kOffStep || asked.height != step.height + kOffStep)
            continue;
        std::string file = it->name.substr(0, it->name.size() - 1);
        ShootEditor("zoom-" + file + ".png", std::min(size.getWidth(), 1280),
                    std::min(size.getHeight(), screenHeight));
    }
    ASSERT_EQ(current(), steps.front().name);

    const int ctrl = juce::ModifierKeys::ctrlModifier;
    // The largest step that fits the screen: the keys never go past it.
    std::size_t fitting = 0;
    while (fitting + 1 < steps.size() && steps[fitting + 1].height <= screenHeight)
        ++fitting;
    const struct
    {
        int code;
        int modifiers;
        int move;
    } moves[] = {// Ctrl+= alone, which does not zoom; Ctrl+plus and back down;
                 // Ctrl+Shift+= as X reports it on a US layout ("+" with shift);
                 // the keypad's plus (up to the largest step that fits); down.
                 {'=', ctrl, 0},
                 {'+', ctrl, 1},
                 {'-', ctrl, -1},
                 {'+', ctrl | juce::ModifierKeys::shiftModifier, 1},
                 {kNumberPadAddKeyCode, ctrl, 1},
                 {'-', ctrl, -1}};
    ASSERT_EQ(steps.size(), 4u);
    struct Key
    {
        int code;
        int modifiers;
        std::size_t step;
    };
    std::vector<Key> keys;
    std::size_t at = 0;
    for (const auto& each : moves)
    {
        const std::size_t wanted = each.move < 0 ? at - 1 : at + static_cast<std::size_t>(each.move);
        at = std::min(wanted, fitting);
        keys.push_back({each.code, each.modifiers, at});
    }
    for (const Key& key : keys)
    {
        RunOnMessageThread(
            [&]
            {
                juce::ComponentPeer* peer = editor.GetRootView()->getPeer();
                ASSERT_NE(peer, nullptr);
                TypeKey(*peer, key.code, key.modifiers);
            });
        settle();
        EXPECT_EQ(current(), steps[key.step].name) << "key " << key.code;
    }

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The keypad's zoom keys as the window system sends them: Ctrl with the
// keypad's minus, then with its plus, each a key event on the editor's window.
TEST_F(PanelEditorTest, TheKeypadsZoomKeysStepTheZoomAsTheWindowSystemSendsThem)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    ASSERT_NO_FATAL_FAILURE(GiveWindowFocusAsTheHost(editor));
    std::vector<JuceQuenmarLib::DeclarativeUI::ResolutionEntry> steps;
    std::string opened;
    ::Window window = 0;
    RunOnMessageThread(
        [&]
        {
            steps = builder->GetResolutions();
            opened = builder->GetCurrentResolution();
            window = reinterpret_cast<::Window>(editor.GetRootView()->getPeer()->getNativeHandle());
        });
    const auto index = [&](const std::string& name)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    const int first = index(opened);
    ASSERT_GE(first, 1) << "the editor opens above its smallest step";
    // The Ctrl key goes down first and up last, as a keyboard sends it: JUCE
    // follows the modifiers from the modifier keys' own events.
    const auto send = [&](int type, KeySym symbol, unsigned int state)
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = mDisplay;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(mDisplay);
        event.xkey.same_screen = True;
        event.xkey.state = state;
        event.xkey.keycode = XKeysymToKeycode(mDisplay, symbol);
        ASSERT_NE(event.xkey.keycode, 0u) << "the keyboard map has the key";
        XSendEvent(mDisplay, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    };
    const auto press = [&](KeySym symbol)
    {
        send(KeyPress, XK_Control_L, 0);
        send(KeyPress, symbol, ControlMask);
        send(KeyRelease, symbol, ControlMask);
        send(KeyRelease, XK_Control_L, ControlMask);
        XSync(mDisplay, False);
    };
    const auto waitForStep = [&](int wanted)
    {
        std::string now;
        for (int tries = 0; tries < 2000; ++tries)
        {
            mFrame.FireTimers();
            RunOnMessageThread([&] { now = builder->GetCurrentResolution(); });
            if (index(now) == wanted)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return index(now);
    };
    press(XK_KP_Subtract);
    EXPECT_EQ(waitForStep(first - 1), first - 1) << "Ctrl with the keypad's minus zooms out";
    // The new zoom rebuilt the panel: the host hands it the focus again, as
    // after any click, before the next key.
    PluginMessageThread::WaitForPostedWork();
    ASSERT_NO_FATAL_FAILURE(GiveWindowFocusAsTheHost(editor));
    RunOnMessageThread(
        [&] { window = reinterpret_cast<::Window>(editor.GetRootView()->getPeer()->getNativeHandle()); });
    press(XK_KP_Add);
    EXPECT_EQ(waitForStep(first), first) << "Ctrl with the keypad's plus zooms in";
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The preset browser's lists at two zoom steps: the result rows, their text
// and the filter items are their declared sizes times the step's, as the
// rest of the panel is (pictures/browser-<step>.png).
TEST_F(PanelEditorTest, TheBrowsersListsFollowTheZoom)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    // The declared sizes of the shipped browser (Tarvex3_gui.xml).
    constexpr float kRowHeight = 26.0f;
    constexpr float kRowText = 15.0f;
    constexpr float kFilterItemHeight = 30.0f;
    constexpr float kSearchText = 15.0f;
    JuceQuenmarLib::BrowserToolbarPreset* toolbar = nullptr;
    JuceQuenmarLib::SmartSearchBarPresetBrowser* search = nullptr;
    JuceQuenmarLib::PresetBrowserResultList* results = nullptr;
    JuceQuenmarLib::SimpleFilledComponent* types = nullptr;
    RunOnMessageThread(
        [&]
        {
            toolbar = builder->GetToolbarComponents().GetToolbarPreset();
            results = dynamic_cast<JuceQuenmarLib::PresetBrowserResultList*>(
                builder->FindComponentByName("PRL Body"));
            types = dynamic_cast<JuceQuenmarLib::SimpleFilledComponent*>(
                builder->FindComponentByName("List Types Filter"));
            search = dynamic_cast<JuceQuenmarLib::SmartSearchBarPresetBrowser*>(
                builder->FindComponentByName("searchbar"));
            if (toolbar != nullptr && !toolbar->IsBrowserShowing())
                toolbar->ToggleBrowser();
            // This program's user folders hold no bank: the lists are given
            // rows of their own to show.
            if (results != nullptr && types != nullptr)
            {
                std::vector<JuceQuenmarLib::SBrowserRow> rows(3);
                rows[0].mName = "Glass Bells";
                rows[0].mType = "Keys";
                rows[1].mName = "Night Keys";
                rows[1].mType = "Keys";
                rows[2].mName = "Sub Drone";
                rows[2].mType = "Bass";
                results->SetRows(rows);
                types->SetNames({"Bass", "Keys", "Lead", "Pad"}, 0, true);
            }
        });
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(results, nullptr);
    ASSERT_NE(types, nullptr);
    ASSERT_NE(search, nullptr);
    bool suggests = false;
    RunOnMessageThread([&] { suggests = search->GetSuggestions() != nullptr; });
    EXPECT_TRUE(suggests) << "the shipped search bar has its suggestions panel";
    for (const char* step : {"50%", "60%"})
    {
        RunOnMessageThread([&] { builder->SetResolution(step); });
        for (int i = 0; i < 30; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const float zoom = std::stof(step) / 100.0f;
        RunOnMessageThread(
            [&]
            {
                ASSERT_EQ(builder->GetCurrentResolution(), step);
                ASSERT_FALSE(results->GetRows().empty());
                // The rows follow the list's width, which the zoom rounded to whole pixels: the row
                // height is truncated, the text size off by the rounding at most.
                EXPECT_EQ(results->GetRowBounds(0).getHeight(), static_cast<int>(kRowHeight * zoom)) << step;
                EXPECT_NEAR(results->GetRowFont().getHeight(), kRowText * zoom, 0.02f) << step;
                ASSERT_FALSE(types->GetItemBounds(0).isEmpty());
                EXPECT_EQ(types->GetItemBounds(0).getHeight(), std::lround(kFilterItemHeight * zoom)) << step;
                EXPECT_FLOAT_EQ(search->GetEditor().getFont().getHeight(), kSearchText * zoom) << step;
            });
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        ShootEditor("browser-" + std::string(step).substr(0, 2) + ".png", size.getWidth(), size.getHeight());
    }

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The result list's hearts and star are drawn as glyphs of the font it draws
// them in: a font without them shows an empty box for each.
TEST_F(PanelEditorTest, TheResultListsMarksAreGlyphsOfTheirFont)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    RunOnMessageThread(
        [&]
        {
            auto* results = dynamic_cast<JuceQuenmarLib::PresetBrowserResultList*>(
                builder->FindComponentByName("PRL Body"));
            ASSERT_NE(results, nullptr);
            const JuceQuenmarLib::PresetBrowserResultList::Marks marks = results->GetMarks();
            juce::Typeface::Ptr typeface = marks.mFont.getTypefacePtr();
            ASSERT_NE(typeface, nullptr);
            const auto outlineOf = [&](juce::juce_wchar character)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                typeface->getGlyphPositions(juce::String::charToString(character), glyphs, offsets);
                juce::Path outline;
                if (glyphs.size() == 1)
                    typeface->getOutlineForGlyph(glyphs[0], outline);
                return outline.toString();
            };
            // A font draws a character it lacks as its missing-glyph box.
            constexpr juce::juce_wchar kNoSuchCharacter = 0x10FFFD;
            const juce::String missing = outlineOf(kNoSuchCharacter);
            for (const juce::juce_wchar glyph :
                 {marks.mGlyphs.mFilledHeart, marks.mGlyphs.mOutlineHeart, marks.mGlyphs.mFeatured})
            {
                const juce::String outline = outlineOf(glyph);
                EXPECT_FALSE(outline.isEmpty()) << std::hex << glyph << " in " << typeface->getName();
                EXPECT_NE(outline, missing) << std::hex << glyph << " in " << typeface->getName();
            }
        });
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// A musician with many types and banks: the factory's, the user's own and
// those of many imports, more than the lists' boxes show at once. At the
// opening and the smallest zoom every type and bank can be wheeled into
// view inside its box, and the boxes stay inside the browser's panel
// (pictures/browser-filters-<step>-<top|bottom>.png).
TEST_F(PanelEditorTest, TheBrowsersFilterListsHoldTheFactoryAndTheUsersTypesAndBanks)
{
    // Two rows of types and two of banks more than their boxes hold.
    constexpr int kUserTypes = 10;
    constexpr int kImportedBanks = 14;
    constexpr int kMostNotches = 200;
    std::set<std::string> factoryTypes;
    std::set<std::string> factoryBanks;
    const juce::var factory =
        juce::JSON::parse(juce::File(SourceResources() + "/presets/factory_presets.json"));
    if (const juce::Array<juce::var>* presets = factory["presets"].getArray())
        for (const juce::var& preset : *presets)
        {
            factoryTypes.insert(preset["type"].toString().toStdString());
            factoryBanks.insert(preset["pack"].toString().toStdString());
        }
    ASSERT_GE(factoryTypes.size(), 10u);
    ASSERT_GE(factoryBanks.size(), 8u);
    std::vector<std::string> types(factoryTypes.begin(), factoryTypes.end());
    for (int i = 0; i < kUserTypes; ++i)
        types.push_back("My Type " + std::to_string(i + 1));
    std::vector<std::string> banks(factoryBanks.begin(), factoryBanks.end());
    banks.push_back("User");
    for (int i = 0; i < kImportedBanks; ++i)
        banks.push_back("Imported " + std::to_string(i + 1));

    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    PanelPointer pointer(*mController->GetEditor().GetRootView(), mDisplay);
    struct Case
    {
        const char* mList;
        const std::vector<std::string>& mNames;
    };
    const Case cases[] = {{"List Types Filter", types}, {"List Packs Filter", banks}};
    const auto settle = [&]
    {
        for (int i = 0; i < 30; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::BrowserToolbarPreset* toolbar =
                builder->GetToolbarComponents().GetToolbarPreset();
            ASSERT_NE(toolbar, nullptr);
            if (!toolbar->IsBrowserShowing())
                toolbar->ToggleBrowser();
            for (const Case& each : cases)
            {
                auto* list = dynamic_cast<JuceQuenmarLib::SimpleFilledComponent*>(
                    builder->FindComponentByName(each.mList));
                ASSERT_NE(list, nullptr) << each.mList;
                list->SetNames(each.mNames, 0, true);
            }
        });
    // The step the panel opens at on this screen and the smallest one.
    for (const char* step : {"60%", "50%"})
    {
        SCOPED_TRACE(step);
        RunOnMessageThread([&] { builder->SetResolution(step); });
        settle();
        const std::string shot = std::string("browser-filters-") + std::string(step).substr(0, 2);
        // What a list shows on the screen: where it lies, clipped by every
        // component it lies in.
        const auto shownOnScreen = [](juce::Component& component, juce::Rectangle<int> area)
        {
            juce::Rectangle<int> shown = component.localAreaToGlobal(area);
            for (juce::Component* above = component.getParentComponent(); above != nullptr;
                 above = above->getParentComponent())
                shown = shown.getIntersection(above->getScreenBounds());
            return shown;
        };
        RunOnMessageThread(
            [&]
            {
                juce::Rectangle<int> shown[2];
                for (int i = 0; i < 2; ++i)
                {
                    juce::Component* list = builder->FindComponentByName(cases[i].mList);
                    ASSERT_NE(list, nullptr);
                    shown[i] = shownOnScreen(*list, list->getLocalBounds());
                }
                EXPECT_FALSE(shown[0].intersects(shown[1]))
                    << "the types draw over the banks: " << shown[0].toString() << " and "
                    << shown[1].toString();
            });
        for (const bool down : {true, false})
        {
            for (const Case& each : cases)
            {
                SCOPED_TRACE(each.mList);
                std::set<std::string> seen;
                RunOnMessageThread(
                    [&]
                    {
                        ASSERT_EQ(builder->GetCurrentResolution(), step);
                        auto* list = dynamic_cast<JuceQuenmarLib::SimpleFilledComponent*>(
                            builder->FindComponentByName(each.mList));
                        juce::Component* browser = builder->FindComponentByName("Smart_preset_browser");
                        ASSERT_NE(list, nullptr);
                        ASSERT_NE(browser, nullptr);
                        ASSERT_EQ(list->GetNames(), each.mNames);
                        const juce::Rectangle<int> panel = browser->getScreenBounds();
                        // The list's box: the part of it the screen shows. Whatever of
                        // the list lies outside the panel is a strip a musician sees
                        // and cannot reach.
                        const juce::Rectangle<int> box = shownOnScreen(*list, list->getLocalBounds());
                        ASSERT_FALSE(box.isEmpty());
                        EXPECT_TRUE(panel.contains(box)) << box.toString() << " in " << panel.toString();
                        juce::Point<int> lastTop(-1, -1);
                        for (int notch = 0; notch < kMostNotches; ++notch)
                        {
                            for (std::size_t i = 0; i < each.mNames.size(); ++i)
                            {
                                const juce::Rectangle<int> item = list->GetItemBounds(static_cast<int>(i));
                                const juce::Rectangle<int> onScreen = list->localAreaToGlobal(item);
                                if (!item.isEmpty() && shownOnScreen(*list, item) == onScreen &&
                                    panel.contains(onScreen))
                                    seen.insert(each.mNames[i]);
                            }
                            const juce::Point<int> top = list->getScreenPosition();
                            if (top == lastTop)
                                break;
                            lastTop = top;
                            const juce::Rectangle<int> boxInList = list->getLocalArea(nullptr, box);
                            pointer.WheelAt(*list, boxInList.getCentre(), down ? -0.5f : 0.5f);
                        }
                    });
                for (const std::string& name : each.mNames)
                    EXPECT_EQ(seen.count(name), 1u) << name << " is never wholly shown";
            }
            settle();
            ASSERT_EQ(view->getSize(&size), kResultTrue);
            ShootEditor(shot + (down ? "-bottom.png" : "-top.png"), size.getWidth(), size.getHeight());
        }
        // A hardware controller's encoder browsing the banks: the bank it
        // stands on is scrolled into view, the last and then the first.
        RunOnMessageThread(
            [&]
            {
                JuceQuenmarLib::PresetBrowserController* browsing =
                    mController->GetPresetManager()->GetPresetBrowserController();
                ASSERT_NE(browsing, nullptr);
                auto* list = dynamic_cast<JuceQuenmarLib::SimpleFilledComponent*>(
                    builder->FindComponentByName("List Packs Filter"));
                ASSERT_NE(list, nullptr);
                const juce::Rectangle<int> box = shownOnScreen(*list, list->getLocalBounds());
                for (const int index : {static_cast<int>(banks.size()) - 1, 0})
                {
                    browsing->GetPacksFilter().SetCurrentIndex(index, 0.0f);
                    const juce::Rectangle<int> item = list->localAreaToGlobal(list->GetItemBounds(index));
                    EXPECT_TRUE(box.contains(item)) << banks[static_cast<std::size_t>(index)] << " at "
                                                    << item.toString() << " outside " << box.toString();
                }
            });
    }
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

std::pair<float, float> RegionOf(BaseController& controller, const std::string& name)
{
    const std::optional<uint32_t> id = GetParamIdFromName(controller.GetSlotInstrument(0), name);
    if (!id)
        return {0.0f, 0.0f};
    size_t length = 0;
    const uint8_t* data = nullptr;
    controller.GetParamDataValue(*id, length, data);
    float bounds[2] = {0.0f, 0.0f};
    if (data != nullptr && length == sizeof bounds)
        std::memcpy(bounds, data, sizeof bounds);
    return {bounds[0], bounds[1]};
}

// A hardware controller that shows the values itself: the front end, on a
// host thread, asks the message thread to take the editors' tooltips down.
TEST_F(PanelEditorTest, TheFrontEndTakesTheShownTooltipDownFromAHostThread)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    JuceQuenmarLib::TextTooltipManager* tooltips = nullptr;
    JuceQuenmarLib::DeclarativeUI::SmartComponent* knob = nullptr;
    RunOnMessageThread(
        [&]
        {
            char shared[] = "<sharedcomponents><text_tooltip/></sharedcomponents>";
            rapidxml::xml_document<> document;
            document.parse<0>(shared);
            builder->GetNodeBuilder().BuildSharedComponentsNode(document.first_node());
            tooltips = dynamic_cast<JuceQuenmarLib::TextTooltipManager*>(
                builder->GetNodeBuilder().GetTextTooltipManager());
            ASSERT_NE(tooltips, nullptr);
            knob = dynamic_cast<JuceQuenmarLib::DeclarativeUI::SmartComponent*>(
                builder->FindComponentByName("Filter_Cutoff"));
            ASSERT_NE(knob, nullptr);
            knob->mTooltip = "Cutoff";
            tooltips->AddComponent(*knob);
            const juce::Time now = juce::Time::getCurrentTime();
            tooltips->onSmartComponentMouseEnter(
                knob, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, knob, knob, now, {}, now, 0, false));
            EXPECT_EQ(tooltips->GetCurrent(), knob);
        });
    ASSERT_NE(tooltips, nullptr);
    std::thread host(
        [this]
        { mController->PostToMessageThread(BaseControllerMessageListener::kHideSlotTooltips, 0, 0.0f); });
    host.join();
    PluginMessageThread::WaitForPostedWork();
    bool hidden = false;
    RunOnMessageThread([&] { hidden = tooltips->GetCurrent() == nullptr && !tooltips->IsRefreshing(); });
    EXPECT_TRUE(hidden);
    RunOnMessageThread([&] { knob->mTooltip.clear(); });
    view->release();
}

TEST_F(PanelEditorTest, PointingAtAModuleOffersItsMarkAndMarkingItHighlightsTheModule)
{
    using JuceQuenmarLib::HighlightContainer;
    using JuceQuenmarLib::HighlightOverlay;
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();

    auto* osc = dynamic_cast<HighlightContainer*>(builder->FindComponentByName("Osc 1 Section bg"));
    auto* filter = dynamic_cast<HighlightContainer*>(builder->FindComponentByName("Filter Section bg"));
    auto* overlay = dynamic_cast<HighlightOverlay*>(builder->FindComponentByName("Highlight Overlay"));
    ASSERT_NE(osc, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(overlay, nullptr);
    // No module is marked in a new instance; the overlay waits hidden.
    EXPECT_EQ(RegionOf(*mController, "Highlight_Filter"), std::make_pair(-1.0f, -1.0f));
    RunOnMessageThread(
        [&]
        {
            EXPECT_EQ(overlay->GetContainerCount(), 23u)
                << "every module, the macros, the modulation section and the scope are in a container";
            EXPECT_FALSE(overlay->isVisible());
            EXPECT_EQ(filter->GetComp()->getName(), "Filter Section");
            ASSERT_NE(filter->GetLabel(), nullptr);
            EXPECT_EQ(filter->GetLabel()->getName(), "Filter Title");
            EXPECT_FALSE(filter->HasRegion());
            EXPECT_FALSE(filter->GetEditButton()->isVisible());
        });

    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    // Over a knob of the first oscillator, then over the filter's title.
    RunOnMessageThread(
        [&]
        {
            auto* knob = builder->FindComponentByName("Osc1_FineTune");
            ASSERT_NE(knob, nullptr);
            pointer.MoveTo(*knob, knob->getLocalBounds().getCentre());
            EXPECT_TRUE(osc->IsMouseOverContainer());
            EXPECT_TRUE(osc->GetEditButton()->isVisible());
            EXPECT_FALSE(filter->IsMouseOverContainer());
            auto* title = builder->FindComponentByName("Filter Title");
            ASSERT_NE(title, nullptr);
            pointer.MoveTo(*title, {10, title->getHeight() / 2});
            EXPECT_FALSE(osc->IsMouseOverContainer());
            EXPECT_FALSE(osc->GetEditButton()->isVisible());
            EXPECT_TRUE(filter->IsMouseOverContainer());
            EXPECT_TRUE(filter->GetEditButton()->isVisible());
            // The mark's glyph follows the panel's size (60 % here) and is
            // drawn from a box larger than the small button.
            const JuceQuenmarLib::Button& mark = *filter->GetEditButton();
            const auto& glyph = mark.GetMainDrawable().GetTextPart();
            EXPECT_LT(mark.getHeight(), 18);
            EXPECT_NEAR(glyph.GetFont().getHeight() *
                            glyph.GetFont().getTypefacePtr()->getHeightToPointsFactor(),
                        1.2f * static_cast<float>(mark.getHeight()), 0.01f);
            EXPECT_LE(
                glyph.GetBounds().getCentre().getDistanceFrom(mark.getLocalBounds().toFloat().getCentre()),
                1.0f);
            EXPECT_GT(glyph.GetBounds().getHeight(), static_cast<float>(mark.getHeight()));
        });
    auto screenshot = [&](const std::string& name)
    {
        for (int i = 0; i < 30; ++i)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ShootEditor(name, size.getWidth(), size.getHeight());
    };
    screenshot("highlight-hover.png");

    // A click on the filter's mark marks it: the whole region, a highlighted
    // border and title, and the overlay leaves the module undimmed.
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::Button& mark = *filter->GetEditButton();
            pointer.ClickAt(mark, mark.getLocalBounds().getCentre());
            EXPECT_TRUE(mark.GetToggleState());
            EXPECT_TRUE(filter->IsHighlightShown());
            EXPECT_EQ(filter->GetComp()->GetBorderPart().GetColour(),
                      juce::Colour(HighlightContainer::kDefaultHighlight));
            EXPECT_EQ(filter->GetLabel()->GetTextPart().GetColour(),
                      juce::Colour(HighlightContainer::kDefaultHighlight));
            EXPECT_FALSE(osc->IsHighlightShown());
            juce::RectangleList<int> dimmed(overlay->getLocalBounds());
            overlay->SubtractHighlightAreas(dimmed);
            const juce::Point<int> inFilter =
                overlay->getLocalPoint(filter, filter->getLocalBounds().getCentre());
            const juce::Point<int> inOsc = overlay->getLocalPoint(osc, osc->getLocalBounds().getCentre());
            EXPECT_FALSE(dimmed.containsPoint(inFilter));
            EXPECT_TRUE(dimmed.containsPoint(inOsc));
            // Away from the module its mark stays, toggled on.
            auto* knob = builder->FindComponentByName("Osc1_FineTune");
            pointer.MoveTo(*knob, knob->getLocalBounds().getCentre());
            EXPECT_FALSE(filter->IsMouseOverContainer());
            EXPECT_TRUE(mark.isVisible());
        });
    EXPECT_EQ(RegionOf(*mController, "Highlight_Filter"), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(RegionOf(*mController, "Highlight_Osc1"), std::make_pair(-1.0f, -1.0f));
    screenshot("highlight-marked.png");
    RunOnMessageThread([&] { overlay->Show(); });
    screenshot("highlight-overlay.png");

    // A second click takes the mark away again.
    RunOnMessageThread(
        [&]
        {
            overlay->Hide();
            JuceQuenmarLib::Button& mark = *filter->GetEditButton();
            pointer.ClickAt(mark, mark.getLocalBounds().getCentre());
            EXPECT_FALSE(mark.GetToggleState());
            EXPECT_FALSE(filter->IsHighlightShown());
            EXPECT_EQ(filter->GetComp()->GetBorderPart().GetColour().getAlpha(), 0);
        });
    EXPECT_EQ(RegionOf(*mController, "Highlight_Filter"), std::make_pair(-1.0f, -1.0f));

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

TEST_F(PanelEditorTest, HoveringAKnobWritesItsParameterIntoTheDescriptionStripAndLeavingItClearsIt)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();

    using JuceQuenmarLib::DeclarativeUI::SmartComponent;
    SmartComponent* label = nullptr;
    SmartComponent* knob = nullptr;
    SmartComponent* title = nullptr;
    RunOnMessageThread(
        [&]
        {
            // The shipped GUI's message manager sits in the built tree, and the
            // panel's knobs are watched by its parameter tooltip manager.
            auto* manager = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Message Manager"));
            ASSERT_NE(manager, nullptr);
            EXPECT_NE(manager->getParentComponent(), nullptr);
            EXPECT_EQ(builder->GetNodeBuilder().GetOwnedMessageManager(), nullptr);
            ASSERT_NE(builder->GetNodeBuilder().GetParamTooltipManager(), nullptr);
            ASSERT_NE(builder->GetNodeBuilder().GetTextTooltipManager(), nullptr);
            label = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Toolbar_bottom_Description"));
            knob = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Filter_Cutoff"));
            title = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Filter Title"));
        });
    ASSERT_NE(label, nullptr);
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(title, nullptr);

    auto describedAs = [&](auto condition)
    {
        std::string text;
        for (int tries = 0; tries < 500; ++tries)
        {
            RunOnMessageThread([&] { text = label->GetText(); });
            if (condition(text))
                break;
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    };
    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    RunOnMessageThread([&] { pointer.MoveTo(*knob, knob->getLocalBounds().getCentre()); });
    const std::string described = describedAs([](const std::string& text) { return !text.empty(); });
    std::string valueText;
    RunOnMessageThread(
        [&]
        {
            auto* controlled = dynamic_cast<JuceQuenmarLib::DeclarativeUI::IViewControlled*>(knob);
            ASSERT_NE(controlled, nullptr);
            std::vector<JuceQuenmarLib::DeclarativeUI::IViewControlled::ParamEntry> entries;
            controlled->CollectParamEntries(entries);
            ASSERT_EQ(entries.size(), 1u);
            valueText = entries.front().displayName + ": " + entries.front().valueText;
        });
    EXPECT_EQ(described, valueText);
    EXPECT_NE(described.find("Cutoff"), std::string::npos) << described;

    for (int i = 0; i < 30; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("knob-description.png", size.getWidth(), size.getHeight());

    // A title has no help: leaving the knob for it takes the text down.
    RunOnMessageThread([&] { pointer.MoveTo(*title, {10, title->getHeight() / 2}); });
    EXPECT_EQ(describedAs([](const std::string& text) { return text.empty(); }), "");

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// A keyboard control that moves a parameter shows its name and value on the keyboard, and the
// editor mirrors them in its description strip until the keyboard's popup ends.
TEST_F(PanelEditorTest, AKeyboardsParameterPopupIsMirroredInTheDescriptionStripUntilItEnds)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    using JuceQuenmarLib::DeclarativeUI::SmartComponent;
    SmartComponent* label = nullptr;
    RunOnMessageThread(
        [&] {
            label = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Toolbar_bottom_Description"));
        });
    ASSERT_NE(label, nullptr);
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    constexpr int32_t kModulationWheel = 20;

    std::string expected;
    const auto movePopupKnob = [&]
    {
        RunOnMessageThread(
            [&]
            {
                OutputHWManager* hardware = mController->GetOutputHWManager();
                ASSERT_NE(hardware, nullptr);
                hardware->ShowParameterValue(static_cast<int32_t>(*cutoff), 0.5f, kModulationWheel, false,
                                             true);
                expected = hardware->GetPopupTitle() + " " + hardware->GetPopupValue();
            });
    };
    movePopupKnob();
    ASSERT_NE(expected.find("Cutoff"), std::string::npos) << expected;
    auto shownAs = [&](auto condition)
    {
        std::string text;
        for (int tries = 0; tries < 500; ++tries)
        {
            RunOnMessageThread([&] { text = label->GetText(); });
            if (condition(text))
                break;
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    };
    EXPECT_EQ(shownAs([&](const std::string& text) { return text == expected; }), expected);
    // The strip draws the text: light glyph pixels in its box (a loaded machine shows the frame late).
    juce::Rectangle<int> strip;
    RunOnMessageThread([&] { strip = label->getScreenBounds(); });
    const auto lightInStrip = [&strip](const juce::Image& shot)
    {
        int light = 0;
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
                light += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
        return light;
    };
    constexpr int kTextPixels = 20;
    // A loaded machine may put the frame on the screen after the popup's two seconds have run
    // out: the knob moves again before each new shot, as a hand on it would.
    const juce::Image shot =
        ShootEditorOnceDrawn("keyboard-popup-description.png", size.getWidth(), size.getHeight(),
                             [&](const juce::Image& image)
                             {
                                 if (lightInStrip(image) > kTextPixels)
                                     return true;
                                 movePopupKnob();
                                 return false;
                             });
    EXPECT_GT(lightInStrip(shot), kTextPixels) << "the strip shows the popup's text";
    // The popup ends two seconds after the last change, and the strip is cleared with it.
    EXPECT_EQ(shownAs([](const std::string& text) { return text.empty(); }), "");

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// The smallest screen the panel is read on (a common laptop's), whatever
// screen the test has, and the smallest text a musician reads at the size
// the editor opens at there without leaning in.
constexpr int kSmallScreenWidth = 1280;
constexpr int kSmallScreenHeight = 800;
constexpr float kSmallestLegiblePixels = 9.0f;
// Label bounds are whole pixels at every zoom: a text may pass them by the rounding.
constexpr float kRoundingPixels = 1.0f;

// What a label shows: its text, the height its glyphs are drawn at (after any
// shrink to fit) and whether the text passes the width of its box. (The zoom
// narrows the boxes; texts keep the size they are given.)
struct LabelReading
{
    std::string mName;
    std::string mText;
    float mPixels;
    bool mClipped;
};

LabelReading ReadLabel(const JuceQuenmarLib::DeclarativeUI::SmartComponent& label)
{
    const auto& part = label.GetMainDrawable().GetTextPart();
    const juce::Font font = part.GetScaledFont();
    const std::string text = part.GetDisplayText();
    const float width = font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()));
    const auto available = static_cast<float>(label.getWidth());
    float pixels = part.GetScaledFontSize();
    bool clipped = false;
    if (width > available + kRoundingPixels)
    {
        if (part.GetAutoReduceFontSize())
            pixels *= available / width;
        else
            clipped = true;
    }
    return {label.getName().toStdString(), text, pixels, clipped};
}

// A text of words or numbers, not a mark (a jack's ring, an arrow, an icon
// font's glyph, a greyed switch's dash), which is drawn as a picture is.
bool ReadsAsWords(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Every widget of a tree that shows a text: the labels (titles included), and
// the switches, combo boxes and buttons with their texts.
void CollectLabels(juce::Component& component, std::vector<LabelReading>& labels)
{
    using JuceQuenmarLib::DeclarativeUI::SmartComponent;
    auto* smart = dynamic_cast<SmartComponent*>(&component);
    if (smart != nullptr && smart->isShowing() &&
        ReadsAsWords(smart->GetMainDrawable().GetTextPart().GetDisplayText()))
        labels.push_back(ReadLabel(*smart));
    for (juce::Component* child : component.getChildren())
        CollectLabels(*child, labels);
}

TEST_F(PanelEditorTest, EveryLabelReadsWholeAndLargeEnoughAtTheDefaultZoomAndEveryJackNamesItself)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    // Read at the size the editor opens at on the small screen (its 60 % step), whatever screen the
    // test has.
    std::string opening;
    RunOnMessageThread(
        [&]
        {
            builder->SelectInitialResolution(kSmallScreenWidth, kSmallScreenHeight, 1.0f);
            opening = builder->GetCurrentResolution();
        });
    EXPECT_EQ(opening, "60%");
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();

    std::vector<LabelReading> labels;
    RunOnMessageThread([&] { CollectLabels(*editor.GetRootView(), labels); });
    // The panel's module titles and its control and jack labels, not a few strays.
    EXPECT_GT(labels.size(), 300u);
    for (const LabelReading& label : labels)
    {
        EXPECT_GE(label.mPixels, kSmallestLegiblePixels) << label.mName << " \"" << label.mText << "\"";
        EXPECT_FALSE(label.mClipped) << label.mName << " \"" << label.mText << "\" passes its bounds";
    }

    // Every jack tells its full name and what it carries, and no two jacks
    // of one module read alike.
    using JuceQuenmarLib::DeclarativeUI::SmartComponent;
    std::map<std::string, std::set<std::string>> jackNames;
    RunOnMessageThread(
        [&]
        {
            for (const auto& [prefix, count] :
                 {std::pair<std::string, int>{"Patch In ", 73}, {"Patch Out ", 63}})
                for (int number = 1; number <= count; ++number)
                {
                    const std::string name = prefix + std::to_string(number);
                    auto* jack = dynamic_cast<SmartComponent*>(builder->FindComponentByName(name));
                    auto* label =
                        dynamic_cast<SmartComponent*>(builder->FindComponentByName(name + " Label"));
                    ASSERT_NE(jack, nullptr) << name;
                    ASSERT_NE(label, nullptr) << name;
                    EXPECT_NE(jack->mTooltip.find("patch "), std::string::npos)
                        << name << ": " << jack->mTooltip;
                    const auto* section =
                        jack->findParentComponentOfClass<JuceQuenmarLib::HighlightContainer>();
                    ASSERT_NE(section, nullptr) << name;
                    const std::string text = label->GetMainDrawable().GetTextPart().GetDisplayText();
                    EXPECT_TRUE(jackNames[section->getName().toStdString()].insert(text).second)
                        << name << " repeats \"" << text << "\" in " << section->getName();
                }
        });

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

TEST_F(PanelEditorTest, AWidgetsValueReadsInItsParametersUnit)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    // What the description strip shows for a widget: a time in ms or s, a
    // frequency on either side of 1 kHz, a percentage and an item's name.
    const struct
    {
        const char* mWidget;
        float mValue;
        const char* mShown;
    } cases[] = {
        {"Env1_Attack", 0.0f, "Env 1 Attack: 0.5 ms"},
        {"Env1_Attack", 0.5f, "Env 1 Attack: 100.0 ms"},
        {"Env1_Attack", 1.0f, "Env 1 Attack: 10.00 s"},
        {"Filter_Cutoff", 0.3f, "Filter Cutoff: 86.0 Hz"},
        {"Filter_Cutoff", 0.9f, "Filter Cutoff: 9.80 kHz"},
        {"Env1_Sustain", 0.5f, "Env 1 Sustain: 50 %"},
        {"Filter_Type", 0.7f, "Filter Type: Low Pass 12 dB"},
    };
    for (const auto& c : cases)
        RunOnMessageThread(
            [&]
            {
                auto* widget = dynamic_cast<JuceQuenmarLib::DeclarativeUI::IViewControlled*>(
                    builder->FindComponentByName(c.mWidget));
                ASSERT_NE(widget, nullptr) << c.mWidget;
                widget->GetParameterController(-1).SetValue(c.mValue, true);
                std::vector<JuceQuenmarLib::DeclarativeUI::IViewControlled::ParamEntry> entries;
                widget->CollectParamEntries(entries);
                ASSERT_EQ(entries.size(), 1u) << c.mWidget;
                EXPECT_EQ(entries.front().displayName + ": " + entries.front().valueText, c.mShown)
                    << c.mWidget << " at " << c.mValue;
            });
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

TEST_F(PanelEditorTest, HoveringAJackWritesItsFullNameIntoTheDescriptionStrip)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    using JuceQuenmarLib::DeclarativeUI::SmartComponent;
    SmartComponent* strip = nullptr;
    RunOnMessageThread(
        [&] {
            strip = dynamic_cast<SmartComponent*>(builder->FindComponentByName("Toolbar_bottom_Description"));
        });
    ASSERT_NE(strip, nullptr);
    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    // The first oscillator's square output, the keyboard's first pitch output
    // and the filter's first audio input.
    for (const auto& [jackName, fullName] :
         {std::pair<std::string, std::string>{"Patch Out 4", "Osc 1 Square"},
          {"Patch Out 55", "Keyboard Pitch 1"},
          {"Patch In 16", "Filter Audio In 1"}})
    {
        RunOnMessageThread(
            [&]
            {
                auto* jack = builder->FindComponentByName(jackName);
                ASSERT_NE(jack, nullptr) << jackName;
                pointer.MoveTo(*jack, jack->getLocalBounds().getCentre());
            });
        std::string text;
        for (int tries = 0; tries < 500 && text.find(fullName) == std::string::npos; ++tries)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            RunOnMessageThread([&] { text = strip->GetText(); });
        }
        EXPECT_NE(text.find(fullName), std::string::npos) << jackName << " shows \"" << text << "\"";
    }
    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
}

// A host automates knobs from its own thread while the editor is open: the
// knobs follow, but only on the message thread (never inside the host's
// call), and JUCE's debug build raises no assertion of the message
// manager's lock.
TEST_F(PanelEditorTest, KnobsFollowAHostThreadsParametersOnTheMessageThreadOnly)
{
    StandardErrorCapture errors;
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));

    struct Knob
    {
        const char* mName;
        JuceQuenmarLib::ISlider* mSlider = nullptr;
        Vst::ParamID mHostId = 0;
        float mShownBefore = 0.0f;
    };
    std::vector<Knob> knobs{{"Filter_Cutoff"}, {"Filter_Resonance"}, {"Osc2_Width"}, {"Osc3_Coarse"}};
    for (Knob& knob : knobs)
    {
        const std::optional<uint32_t> id = GetParamIdFromName(mController->GetSlotInstrument(0), knob.mName);
        ASSERT_TRUE(id.has_value()) << knob.mName;
        knob.mHostId = static_cast<Vst::ParamID>(mController->GetHostParamId(*id));
        RunOnMessageThread(
            [&]
            {
                knob.mSlider =
                    dynamic_cast<JuceQuenmarLib::ISlider*>(builder->FindComponentByName(knob.mName));
                if (knob.mSlider != nullptr)
                    knob.mShownBefore = knob.mSlider->mDisplayedValue;
            });
        ASSERT_NE(knob.mSlider, nullptr) << knob.mName;
    }

    // This thread plays the host's: many changes, each knob ending on its own value.
    constexpr int kRounds = 200;
    const auto finalValue = [](std::size_t index) { return 0.15 + 0.2 * static_cast<double>(index); };
    {
        // Held as the host's call holds it: the message thread waits meanwhile.
        ScopedMessageThreadAccess host;
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t index = 0; index < knobs.size(); ++index)
            {
                const double value = round + 1 == kRounds ? finalValue(index) : (round % 10) / 10.0;
                ASSERT_EQ(mController->setParamNormalized(knobs[index].mHostId, value), kResultOk);
            }
        for (const Knob& knob : knobs)
            EXPECT_EQ(knob.mSlider->mDisplayedValue, knob.mShownBefore)
                << knob.mName << " was redrawn inside the host's call";
    }
    PluginMessageThread::WaitForPostedWork();
    for (std::size_t index = 0; index < knobs.size(); ++index)
    {
        float shown = 0.0f;
        float model = 0.0f;
        RunOnMessageThread(
            [&]
            {
                shown = knobs[index].mSlider->mDisplayedValue;
                model = knobs[index].mSlider->GetDisplayedValue(knobs[index].mSlider->GetMainParamId());
            });
        EXPECT_EQ(shown, model) << knobs[index].mName;
        EXPECT_NE(shown, knobs[index].mShownBefore) << knobs[index].mName;
    }
    for (int i = 0; i < 30; ++i)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ShootEditor("host-automation.png", size.getWidth(), size.getHeight());

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
    const std::vector<std::string> assertions = JuceAssertionLines(errors.Stop());
    EXPECT_TRUE(assertions.empty()) << assertions.size() << " JUCE assertions, the first: "
                                    << (assertions.empty() ? std::string() : assertions.front());
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using FrontEndOperationsTest = InitialisedController;

TEST_F(FrontEndOperationsTest, SlotBuildersPresetDataAndTheCurrentPresetsEditedMark)
{
    try
    {
        mController->GetSlotUIBuilder(1);
        ADD_FAILURE() << "slot 1 has no builder before its GUI is built";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "No UI builder available for this slot idx: 1");
    }
    EXPECT_NO_THROW(mController->GetCurrentPresetData());

    // The hardware output's save indicator follows the current preset's edited mark.
    mController->GetFrontEndServices().CreateOutputHWManager();
    OutputHWManager* output = mController->GetOutputHWManager();
    ASSERT_NE(output, nullptr);
    for (const bool edited : {true, false})
    {
        RunOnMessageThread(
            [&]
            {
                JuceQuenmarLib::PresetManager* presets = mController->GetPresetManager();
                if (edited)
                    presets->MarkCurrentPresetModified();
                else
                    presets->ClearPresetModified();
                presets->NotifyCurrentPresetChanged();
            });
        EXPECT_EQ(output->IsSaveLedArmed(), edited);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using UIBuilderNamesTest = InitialisedController;

TEST_F(UIBuilderNamesTest, NamesResolveInTheSlotsInstrumentAndTheParameterListLeavesOutMidiHelpersOnRequest)
{
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::DeclarativeUI::SmartComponent root("Root");
            std::unique_ptr<JucedUIBuilder> builder = mController->MakeUIBuilder(0, "", &root);
            const std::optional<uint32_t> index =
                GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
            ASSERT_TRUE(index.has_value());
            bool internal = false;
            EXPECT_EQ(builder->ResolveParamId("Knob", "Filter_Cutoff", internal), static_cast<int>(*index));
            EXPECT_FALSE(internal);
            EXPECT_EQ(builder->ResolveParamId("Knob", "No Such Name", internal), -1);

            builder->SetBuildFlags(JucedUIBuilder::kFlagStrictParams);
            try
            {
                builder->ResolveParamId("Knob", "No Such Name", internal);
                ADD_FAILURE() << "strict names throw";
            }
            catch (const std::exception& error)
            {
                EXPECT_NE(
                    std::string(error.what())
                        .find("Vst Parameter (name:No Such Name,idx:-1) not defined for component Knob"),
                    std::string::npos)
                    << error.what();
            }

            const std::string without = builder->MakeParamList(false);
            const std::string with = builder->MakeParamList(true);
            EXPECT_NE(without.find("Param: Filter_Cutoff"), std::string::npos);
            EXPECT_EQ(without.find(JucedUIBuilder::kMidiHelperMarker), std::string::npos);
            EXPECT_NE(with.find(JucedUIBuilder::kMidiHelperMarker), std::string::npos);
            EXPECT_NE(with.find(" ---- "), std::string::npos) << "a switch lists its value strings";
        });
}

} // namespace

// The toolbar's "TYPES" button opens the preset columns: the types of the
// factory and user presets in the first column, a type's presets in the
// second. A click on a preset loads it: it becomes the current preset and the
// sound's parameters change; the columns close. Each column draws one row
// as chosen; the type opened or the row the keys moved to is drawn apart.
TEST_F(PanelEditorTest, TheToolbarPresetColumnsListThePresetsByTypeAndLoadOne)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    PanelPointer pointer(*editor.GetRootView(), mDisplay);
    ASSERT_NO_FATAL_FAILURE(GiveWindowFocusAsTheHost(editor));
    const auto settle = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
        }
    };
    const auto waitFor = [&](const std::function<bool()>& done)
    {
        for (int tries = 0; tries < 500; ++tries)
        {
            settle();
            bool met = false;
            RunOnMessageThread([&] { met = done(); });
            if (met)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const auto screenshot = [&](const std::string& file)
    {
        // The OpenGL view draws its next frame on its own thread.
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        settle();
        return juce::ImageFileFormat::loadFrom(
            juce::File(juce::String(ShootEditor(file, size.getWidth(), std::min(size.getHeight(), 800)))));
    };
    const auto rowTexts = [](const JuceQuenmarLib::MCBBrowserListContainer& list)
    {
        std::vector<std::string> texts;
        for (long row = 0; row < list.GetRowCount(); ++row)
            if (const auto* item = dynamic_cast<const JuceQuenmarLib::MCBBrowserItem*>(list.GetRow(row)))
                texts.push_back(item->GetItemText());
        return texts;
    };
    const auto values = [&]
    {
        std::vector<double> all;
        for (int32 i = 0; i < mController->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            if (mController->getParameterInfo(i, info) == kResultOk)
                all.push_back(mController->getParamNormalized(info.id));
        }
        return all;
    };

    // Two user presets of two types, each with a filter of its own.
    JuceQuenmarLib::PresetBrowserController& browser = presets.RequirePresetBrowserController();
    const boost::filesystem::path root = browser.GetModel().GetPresetsFolder();
    // Each type also holds a second preset whose name sorts right after the first: the down
    // key then moves to one of these whatever other presets of the type the database lists.
    const std::tuple<const char*, const char*, float> made[] = {{"Column Bass", "Bass", 0.125f},
                                                                {"Column Bass 2", "Bass", 0.25f},
                                                                {"Column Lead", "Lead", 0.875f},
                                                                {"Column Lead 2", "Lead", 0.75f}};
    for (const auto& [name, presetType, cutoff] : made)
    {
        JuceQuenmarLib::PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Columns";
        preset.mId.mType = presetType;
        preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        preset.mId.mIsFactory = false;
        preset.mParams["Filter_Cutoff"] = cutoff;
        const boost::filesystem::path file = root / "Tarvex3" / "User" / "Columns" / name;
        boost::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, preset));
    }
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::PresetPathsAndStamps stamps;
            browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
            browser.processPresetsFiles((root / "Tarvex3").generic_string(), true, stamps, "", false);
        });

    JuceQuenmarLib::MCBToolbarPresetBrowser* columns = nullptr;
    JuceQuenmarLib::BrowserToolbarPreset* toolbar = nullptr;
    juce::Component* button = nullptr;
    RunOnMessageThread(
        [&]
        {
            columns = dynamic_cast<JuceQuenmarLib::MCBToolbarPresetBrowser*>(
                builder->FindComponentByName("ToolbarPreset Columns Browser"));
            toolbar = builder->GetToolbarComponents().GetToolbarPreset();
            button = builder->FindComponentByName("ToolbarPreset Columns");
        });
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(button, nullptr);

    // What each made row of each column is drawn in: the chosen orange, the
    // blue of the row the clicks or keys have moved to, or neither. The
    // background is read at the row's right end, clear of its icon and text.
    // Named, so that a failure says what was drawn.
    using Look = std::string;
    const Look kChosen = "chosen";
    const Look kBrowsed = "browsed";
    const Look kOther = "other";
    struct Drawn
    {
        long mRow;
        Look mLook;
    };
    const auto lookOf = [&](juce::Colour colour)
    {
        constexpr int kTolerance = 24;
        constexpr juce::uint32 kChosenOrange = 0xFFC07020;
        constexpr juce::uint32 kBrowsedBlue = 0xFF2F5C8C;
        const auto near = [&](juce::uint32 argb)
        {
            const juce::Colour want(argb);
            return std::abs(colour.getRed() - want.getRed()) < kTolerance &&
                   std::abs(colour.getGreen() - want.getGreen()) < kTolerance &&
                   std::abs(colour.getBlue() - want.getBlue()) < kTolerance;
        };
        return near(kChosenOrange) ? kChosen : near(kBrowsedBlue) ? kBrowsed : kOther;
    };
    const auto drawnRows = [&](const juce::Image& shot)
    {
        constexpr int kFromRight = 30;
        std::vector<std::vector<Drawn>> drawn;
        RunOnMessageThread(
            [&]
            {
                for (const JuceQuenmarLib::MCBBrowserListContainer* list : columns->GetLists())
                {
                    drawn.emplace_back();
                    for (long row = 0; row < list->GetRowCount(); ++row)
                    {
                        const JuceQuenmarLib::IMCBBrowserItem* item = list->GetRow(row);
                        if (item == nullptr || !item->isShowing())
                            continue;
                        const juce::Rectangle<int> area =
                            item->getScreenBounds().getIntersection(list->getScreenBounds());
                        const juce::Point<int> at(area.getRight() - kFromRight, area.getCentreY());
                        if (area.getHeight() > 2 && shot.getBounds().contains(at))
                            drawn.back().push_back({row, lookOf(shot.getPixelAt(at.x, at.y))});
                    }
                }
            });
        return drawn;
    };
    // Each column draws its chosen row, and only that, in orange, and the row
    // browsed to (when it is another) in blue.
    const auto expectOneChosenAndTheBrowsedApart = [&](const juce::Image& shot, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::vector<std::vector<Drawn>> drawn = drawnRows(shot);
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 0; i < drawn.size(); ++i)
        {
            long selected = -1;
            long preSelected = -1;
            RunOnMessageThread(
                [&]
                {
                    selected = columns->GetLists()[i]->GetSelectedRow();
                    preSelected = columns->GetLists()[i]->GetPreSelectedRow();
                });
            for (const Drawn& row : drawn[i])
            {
                const Look wanted = row.mRow == selected      ? kChosen
                                    : row.mRow == preSelected ? kBrowsed
                                                              : kOther;
                EXPECT_EQ(row.mLook, wanted) << "column " << i << " row " << row.mRow << " (chosen "
                                             << selected << ", browsed " << preSelected << ")";
            }
        }
    };
    RunOnMessageThread([&] { EXPECT_FALSE(columns->isShowing()); });

    // At every zoom the columns sit side by side at the list's declared width
    // times the zoom and fill the browser's height; each row spans its column,
    // drawn from end to end, with its type's icon inside it. The declared
    // sizes are those of the generated columns (tools/gen-gui/preset_columns.py).
    constexpr float kListWidth = 224.0f;
    constexpr float kRowWidth = 222.0f;
    constexpr float kRowHeight = 26.0f;
    // The layout rounds the zoomed lengths; a row's own sizes are rounded down.
    constexpr int kLayoutSlack = 2;
    constexpr int kBandInset = 3;
    constexpr int kIconContrast = 40;
    const auto rowBand = [](juce::Colour colour)
    {
        constexpr int kExact = 4;
        for (const juce::uint32 argb : {0xFF2A2E35u, 0xFFC07020u, 0xFF2F5C8Cu})
        {
            const juce::Colour want(argb);
            if (std::abs(colour.getRed() - want.getRed()) < kExact &&
                std::abs(colour.getGreen() - want.getGreen()) < kExact &&
                std::abs(colour.getBlue() - want.getBlue()) < kExact)
                return true;
        }
        return false;
    };
    const auto expectColumnsAtTheZoom = [&](const juce::Image& shot, float zoom, const std::string& what)
    {
        SCOPED_TRACE(what);
        RunOnMessageThread(
            [&]
            {
                const juce::Rectangle<int> browser = columns->getScreenBounds();
                const int width = static_cast<int>(std::floor(kListWidth * zoom));
                const int rowWidth = static_cast<int>(std::floor(kRowWidth * zoom));
                const int rowHeight = static_cast<int>(std::floor(kRowHeight * zoom));
                const std::vector<JuceQuenmarLib::MCBBrowserListContainer*>& lists = columns->GetLists();
                ASSERT_FALSE(lists.empty());
                // Two columns at most (the types, a type's presets): the first stays at the left.
                const juce::Rectangle<int> first = lists[0]->getScreenBounds();
                EXPECT_NEAR(first.getX(), browser.getX(), kLayoutSlack) << "the first list at the left";
                for (std::size_t i = 0; i < lists.size(); ++i)
                {
                    const juce::Rectangle<int> list = lists[i]->getScreenBounds();
                    EXPECT_NEAR(list.getWidth(), width, kLayoutSlack) << "list " << i;
                    EXPECT_NEAR(list.getX() - first.getX(), static_cast<int>(i) * width, kLayoutSlack)
                        << "list " << i << " beside the one before";
                    EXPECT_NEAR(list.getY(), browser.getY(), kLayoutSlack) << "list " << i;
                    EXPECT_NEAR(list.getHeight(), browser.getHeight(), kLayoutSlack) << "list " << i;
                    for (long r = 0; r < lists[i]->GetRowCount(); ++r)
                    {
                        const auto* row =
                            dynamic_cast<const JuceQuenmarLib::MCBBrowserItem*>(lists[i]->GetRow(r));
                        if (row == nullptr || !row->isShowing())
                            continue;
                        const juce::Rectangle<int> area = row->getScreenBounds();
                        // Rows scrolled up or down out of the column are not drawn.
                        if (area.getY() < browser.getY() || area.getBottom() > browser.getBottom())
                            continue;
                        SCOPED_TRACE("list " + std::to_string(i) + " row " + std::to_string(r));
                        EXPECT_NEAR(area.getX(), list.getX(), kLayoutSlack);
                        EXPECT_TRUE(area.getX() >= browser.getX() && area.getRight() <= browser.getRight())
                            << "the row whole in the browser: " << area.toString() << " in "
                            << browser.toString();
                        EXPECT_EQ(area.getWidth(), rowWidth);
                        EXPECT_EQ(area.getHeight(), rowHeight);
                        const int y = area.getCentreY();
                        for (const int x : {list.getX() + kBandInset, list.getX() + rowWidth - kBandInset})
                            EXPECT_TRUE(rowBand(shot.getPixelAt(x, y)))
                                << "the row's band at x " << x - list.getX() << ": "
                                << shot.getPixelAt(x, y).toDisplayString(true);
                        const juce::Component* icon = row->GetItemIcon();
                        if (icon == nullptr || !icon->isVisible())
                            continue;
                        const juce::Rectangle<int> box = icon->getScreenBounds();
                        EXPECT_TRUE(browser.contains(box) && list.contains(box) && area.contains(box))
                            << "the icon in view: " << box.toString() << " in " << list.toString() << " in "
                            << browser.toString();
                        const juce::Colour band = shot.getPixelAt(list.getX() + kBandInset, y);
                        int drawn = 0;
                        for (int py = box.getY(); py < box.getBottom(); ++py)
                            for (int px = box.getX(); px < box.getRight(); ++px)
                            {
                                const juce::Colour pixel = shot.getPixelAt(px, py);
                                if (std::abs(pixel.getRed() - band.getRed()) > kIconContrast ||
                                    std::abs(pixel.getGreen() - band.getGreen()) > kIconContrast ||
                                    std::abs(pixel.getBlue() - band.getBlue()) > kIconContrast)
                                    ++drawn;
                            }
                        EXPECT_GT(drawn, 0) << "the icon is drawn in " << box.toString();
                    }
                }
            });
    };

    // The columns drop down over the panel and over the browser alike: the
    // clicks go through the X server, so a list under another is missed.
    struct Case
    {
        bool mBrowserShown;
        const char* mType;
        const char* mPreset;
        const char* mShot;
    };
    const Case cases[] = {
        {false, "Lead", "Column Lead", "panel-toolbar-preset-columns.png"},
        {true, "Bass", "Column Bass", "panel-toolbar-preset-columns-over-browser.png"},
    };
    // The editor's opening zoom, then another of its steps: the lists made
    // at the first are laid out again at the second.
    std::string opening;
    RunOnMessageThread([&] { opening = builder->GetCurrentResolution(); });
    ASSERT_FALSE(opening.empty());
    for (const std::string& step : {opening, std::string("50%")})
    {
        SCOPED_TRACE(step);
        RunOnMessageThread([&] { builder->SetResolution(step); });
        ASSERT_TRUE(waitFor([&] { return builder->GetCurrentResolution() == step; }));
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        const float zoom = std::stof(step) / 100.0f;
        // The opening zoom's pictures keep their names; another step's carry it.
        const auto named = [&](std::string file)
        {
            if (step != opening)
                file.insert(file.size() - std::string(".png").size(), "-" + step.substr(0, step.size() - 1));
            return file;
        };
        // Each case changes what is chosen: the one the last step left loaded comes last.
        std::vector<Case> order(std::begin(cases), std::end(cases));
        if (presets.GetCurrentPreset().mId.mName == order.front().mPreset)
            std::reverse(order.begin(), order.end());
        for (const Case& each : order)
        {
            SCOPED_TRACE(each.mPreset);
            RunOnMessageThread(
                [&]
                {
                    if (toolbar->IsBrowserShowing() != each.mBrowserShown)
                        toolbar->ToggleBrowser();
                });
            settle();
            RunOnMessageThread([&] { pointer.ClickAt(*button, button->getLocalBounds().getCentre()); });
            ASSERT_TRUE(waitFor([&] { return columns->isShowing() && !columns->GetLists().empty(); }));
            std::vector<std::string> entries;
            RunOnMessageThread([&] { entries = rowTexts(*columns->GetLists()[0]); });
            ASSERT_GE(entries.size(), 2u);
            EXPECT_EQ(entries[0], "All");

            const auto typeEntry = std::find(entries.begin(), entries.end(), each.mType);
            ASSERT_NE(typeEntry, entries.end());
            const long type = static_cast<long>(typeEntry - entries.begin());
            RunOnMessageThread(
                [&]
                {
                    JuceQuenmarLib::IMCBBrowserItem* row = columns->GetLists()[0]->GetRow(type);
                    ASSERT_NE(row, nullptr);
                    pointer.ClickAt(*row, row->getLocalBounds().getCentre());
                });
            ASSERT_TRUE(waitFor(
                [&]
                { return columns->GetLists().size() >= 2 && columns->GetLists()[1]->GetRowCount() > 0; }));
            std::vector<std::string> names;
            RunOnMessageThread([&] { names = rowTexts(*columns->GetLists()[1]); });
            const auto found = std::find(names.begin(), names.end(), each.mPreset);
            ASSERT_NE(found, names.end());
            const long choice = static_cast<long>(found - names.begin());
            const juce::Image shot = screenshot(named(each.mShot));
            {
                const std::vector<std::vector<Drawn>> drawn = drawnRows(shot);
                ASSERT_FALSE(drawn.empty());
                const auto clicked = std::find_if(drawn[0].begin(), drawn[0].end(),
                                                  [&](const Drawn& row) { return row.mRow == type; });
                ASSERT_NE(clicked, drawn[0].end());
                EXPECT_EQ(clicked->mLook, kBrowsed) << "the type whose presets the second column lists";
                EXPECT_EQ(std::count_if(drawn[0].begin(), drawn[0].end(),
                                        [&](const Drawn& row) { return row.mLook == kChosen; }),
                          1)
                    << "one type in the chosen look";
            }
            expectOneChosenAndTheBrowsedApart(shot, "after a click on a type");
            expectColumnsAtTheZoom(shot, zoom, "after a click on a type");

            const std::vector<double> soundBefore = values();
            RunOnMessageThread(
                [&]
                {
                    JuceQuenmarLib::IMCBBrowserItem* row = columns->GetLists()[1]->GetRow(choice);
                    ASSERT_NE(row, nullptr);
                    pointer.ClickAt(*row, row->getLocalBounds().getCentre());
                    // The load is queued; the toolbar shows the choice at once.
                    EXPECT_EQ(toolbar->GetShownPresetName(), each.mPreset);
                });
            ASSERT_TRUE(waitFor([&] { return presets.GetCurrentPreset().mId.mName == each.mPreset; }))
                << presets.GetCurrentPreset().mId.mName;
            EXPECT_TRUE(waitFor([&] { return values() != soundBefore; }))
                << "the loaded preset changes the sound";
            RunOnMessageThread(
                [&] { EXPECT_FALSE(columns->isShowing()) << "a click on a preset closes the columns"; });
            RunOnMessageThread([&] { EXPECT_EQ(toolbar->IsBrowserShowing(), each.mBrowserShown); });
        }
        screenshot(named("panel-toolbar-preset-loaded.png"));

        // The window holds the keys (given from the start), so the open columns
        // take them: Down moves to the next preset, drawn apart from the chosen
        // one, and Return plays what was moved to.
        RunOnMessageThread([&] { pointer.ClickAt(*button, button->getLocalBounds().getCentre()); });
        ASSERT_TRUE(waitFor([&] { return columns->isShowing() && columns->GetLists().size() >= 2; }));
        const auto typeKey = [&](int code)
        {
            RunOnMessageThread(
                [&]
                {
                    juce::ComponentPeer* peer = editor.GetRootView()->getPeer();
                    ASSERT_NE(peer, nullptr);
                    TypeKey(*peer, code, 0);
                });
            settle();
        };
        typeKey(kDownKeyCode);
        const juce::Image keyed = screenshot(named("panel-toolbar-preset-columns-keys.png"));
        expectOneChosenAndTheBrowsedApart(keyed, "after the down key");
        expectColumnsAtTheZoom(keyed, zoom, "after the down key");
        std::string browsed;
        RunOnMessageThread(
            [&]
            {
                const JuceQuenmarLib::MCBBrowserListContainer& last = *columns->GetLists().back();
                if (const auto* item = dynamic_cast<const JuceQuenmarLib::MCBBrowserItem*>(
                        last.GetRow(last.GetPreSelectedRow())))
                    browsed = item->GetItemText();
            });
        ASSERT_FALSE(browsed.empty());
        ASSERT_NE(browsed, presets.GetCurrentPreset().mId.mName) << "the down key moved";
        const std::vector<std::vector<Drawn>> drawn = drawnRows(keyed);
        EXPECT_TRUE(std::any_of(drawn.back().begin(), drawn.back().end(),
                                [&](const Drawn& row) { return row.mLook == kBrowsed; }))
            << "the preset moved to is drawn";
        typeKey(kReturnKeyCode);
        EXPECT_TRUE(waitFor([&] { return presets.GetCurrentPreset().mId.mName == browsed; }))
            << presets.GetCurrentPreset().mId.mName;
        RunOnMessageThread([&] { EXPECT_FALSE(columns->isShowing()) << "Return closes the columns"; });
    }

    // A zoom while the columns are open lays the open columns and their rows out again.
    RunOnMessageThread([&] { pointer.ClickAt(*button, button->getLocalBounds().getCentre()); });
    ASSERT_TRUE(waitFor([&] { return columns->isShowing() && columns->GetLists().size() >= 2; }));
    RunOnMessageThread([&] { builder->SetResolution(opening); });
    ASSERT_TRUE(waitFor([&] { return builder->GetCurrentResolution() == opening; }));
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    const juce::Image rezoomed = screenshot("panel-toolbar-preset-columns-zoomed-open.png");
    RunOnMessageThread([&] { ASSERT_TRUE(columns->isShowing()); });
    expectOneChosenAndTheBrowsedApart(rezoomed, "zoomed while open");
    expectColumnsAtTheZoom(rezoomed, std::stof(opening) / 100.0f, "zoomed while open");
    view->removed();
    view->release();
}

// In debug mode (its marker in the maker's folder) Shift+D opens the debug
// window over the panel and closes it again, and the preset toolbar's menu
// offers it; without the marker Shift+D does nothing.
TEST_F(PanelEditorTest, InDebugModeShiftDAndTheToolbarMenuOpenTheDebugWindowOverThePanel)
{
    const std::filesystem::path programData =
        std::filesystem::temp_directory_path() / ("tarvex-debug-mode-" + std::to_string(::getpid()));
    const std::filesystem::path marker =
        programData / Resources::kMakerFolder /
        (std::string(JuceQuenmarLib::DeclarativeUI::DeveloperMode::kDebugKey) +
         JuceQuenmarLib::DeclarativeUI::DeveloperMode::kMarkerSuffix);
    std::filesystem::create_directories(marker.parent_path());
    std::ofstream(marker) << "1";
    const std::string savedProgramData = Resources::GetInstance().GetProgramDataPath();
    Resources::GetInstance().SetProgramDataPath(programData.string());
    struct Restore
    {
        ~Restore()
        {
            Resources::GetInstance().SetProgramDataPath(saved);
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
        std::string saved;
        std::filesystem::path folder;
    } restore{savedProgramData, programData};

    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    ControllerEditor& editor = mController->GetEditor();
    auto type = [&](int code, int modifiers)
    {
        RunOnMessageThread(
            [&]
            {
                juce::ComponentPeer* peer = editor.GetRootView()->getPeer();
                ASSERT_NE(peer, nullptr);
                // Typed in the editor's window: the debug window, which
                // took the focus when it opened, has lost it.
                juce::Component::unfocusAllComponents();
                TypeKey(*peer, code, modifiers);
            });
        for (int i = 0; i < 10; ++i)
            mFrame.FireTimers();
    };
    auto window = [&]
    {
        juce::DocumentWindow* open = nullptr;
        RunOnMessageThread([&] { open = builder->GetDebugWindow(); });
        return open;
    };
    const int shift = juce::ModifierKeys::shiftModifier;

    std::filesystem::remove(marker);
    type('D', shift);
    EXPECT_EQ(window(), nullptr) << "no debug mode, no window";

    std::ofstream(marker) << "1";
    type('D', shift);
    ASSERT_NE(window(), nullptr);
    bool onDesktop = false;
    RunOnMessageThread([&] { onDesktop = window()->isOnDesktop() && window()->isVisible(); });
    EXPECT_TRUE(onDesktop);
    // The new window took the focus as it came up; the keys go back to the
    // editor, so that the next Shift+D there closes it.
    bool editorFocused = false;
    RunOnMessageThread(
        [&]
        {
            juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
            juce::Component* top = editor.GetRootView()->getTopLevelComponent();
            editorFocused = focused != nullptr && (focused == top || top->isParentOf(focused));
        });
    EXPECT_TRUE(editorFocused) << "the editor takes the keys back";
    // An Alt-click on a knob of the panel selects it into the inspectors.
    std::string moverTitle;
    std::string paramName;
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::DeclarativeUI::SmartComponent* knob = builder->FindComponentByName("Osc2_Width");
            ASSERT_NE(knob, nullptr);
            auto& controller = static_cast<JuceQuenmarLib::Debug::DebugWindow*>(window())->GetController();
            JuceQuenmarLib::DeclarativeUI::MouseEventSpec spec;
            spec.mEventComponent = knob;
            spec.mModifiers = juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier;
            controller.onSmartComponentClicked(knob, JuceQuenmarLib::DeclarativeUI::MakeMouseEvent(spec));
            moverTitle = controller.GetMover().FindAttributeEditor("title")->GetValue();
            paramName = controller.GetParamEditor().FindAttributeEditor("param")->GetValue();
        });
    EXPECT_EQ(moverTitle, "Osc2_Width");
    EXPECT_FALSE(paramName.empty());
    // The debug window's own background, right of its fields, over the panel.
    const auto debugBackground = [](const juce::Image& image)
    {
        constexpr int kTolerance = 16;
        const juce::Colour background = image.getPixelAt(560, 500);
        return std::abs(background.getRed() - 0x1B) + std::abs(background.getBlue() - 0x20) <= kTolerance;
    };
    const juce::Image image = ShootEditorOnceDrawn("debug-window-over-panel.png", 700, 800, debugBackground);
    ASSERT_TRUE(image.isValid());
    EXPECT_TRUE(debugBackground(image)) << image.getPixelAt(560, 500).toDisplayString(true);

    type('D', shift);
    EXPECT_EQ(window(), nullptr) << "Shift+D again closes it";

    // The toolbar's menu offers it and opens it.
    juce::PopupMenu menu;
    RunOnMessageThread([&] { menu = builder->GetToolbarComponents().GetToolbarPreset()->BuildMainMenu(); });
    bool opened = false;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == "Open Debug Window " && it.getItem().action)
            RunOnMessageThread([&] { it.getItem().action(); });
    RunOnMessageThread([&] { opened = builder->GetDebugWindow() != nullptr; });
    ASSERT_TRUE(opened);

    // Shift+R rebuilds the GUI: the debug window comes back, where it was, on the new builder.
    const juce::Rectangle<int> moved(150, 120, 500, 680);
    // The old window is watched, not the builder's address: a new builder
    // may well be allocated where the old one was.
    juce::Component::SafePointer<juce::Component> oldWindow;
    RunOnMessageThread(
        [&]
        {
            builder->GetDebugWindow()->setBounds(moved);
            oldWindow = builder->GetDebugWindow();
        });
    type('R', shift);
    JucedUIBuilder* rebuilt = nullptr;
    bool rebuiltWithWindow = false;
    for (int tries = 0; tries < 2000 && !rebuiltWithWindow; ++tries)
    {
        mFrame.FireTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RunOnMessageThread(
            [&]
            {
                rebuilt = editor.FindSlotUIBuilder(0);
                rebuiltWithWindow =
                    oldWindow == nullptr && rebuilt != nullptr && rebuilt->GetDebugWindow() != nullptr;
            });
    }
    ASSERT_TRUE(rebuiltWithWindow) << "the GUI was rebuilt and the debug window came back";
    juce::Rectangle<int> reopened;
    bool editorHasKeys = false;
    RunOnMessageThread(
        [&]
        {
            if (rebuilt->GetDebugWindow() != nullptr)
                reopened = rebuilt->GetDebugWindow()->getBounds();
            juce::Component* content = editor.GetRootView()->getParentComponent();
            editorHasKeys = content != nullptr && content->hasKeyboardFocus(true);
        });
    EXPECT_EQ(reopened, moved);
    EXPECT_TRUE(editorHasKeys) << "the editor takes the keys back from the reopened window";
    RunOnMessageThread([&] { rebuilt->CloseDebugWindow(); });
    view->removed();
    view->release();
}

} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{

// The contrast body text needs against its background to read at a glance.
constexpr float kBodyTextContrast = 4.5f;

TEST_F(PanelEditorTest, TheToolbarMenusAboutItemShowsTheAboutBoxAndAClickClosesIt)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    juce::PopupMenu menu;
    RunOnMessageThread([&] { menu = builder->GetToolbarComponents().GetToolbarPreset()->BuildMainMenu(); });
    bool chosen = false;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == "About" && it.getItem().action)
        {
            RunOnMessageThread([&] { it.getItem().action(); });
            chosen = true;
        }
    ASSERT_TRUE(chosen) << "the menu offers About";
    auto* panel = dynamic_cast<JuceQuenmarLib::AboutPanel*>(builder->FindComponentByName("AboutPanel"));
    ASSERT_NE(panel, nullptr);
    std::string name;
    std::string version;
    bool shown = false;
    RunOnMessageThread(
        [&]
        {
            shown = panel->isShowing();
            name = builder->FindComponentByName("AboutPanel_Name")->GetText();
            version = builder->FindComponentByName("AboutPanel_Version")->GetText();
        });
    EXPECT_TRUE(shown);
    EXPECT_EQ(name, "Tarvex3");
    EXPECT_EQ(version, JuceQuenmarLib::GetProductVersionText());
    juce::Rectangle<int> box;
    RunOnMessageThread([&] { box = panel->getScreenBounds(); });
    // The panels draw through OpenGL: the X server's picture shows what the
    // musician sees. The box's own background inside it, the darkened panel
    // outside it.
    const auto boxBackground = [&box](const juce::Image& image)
    {
        constexpr int kTolerance = 12;
        const juce::Colour inside = image.getPixelAt(box.getX() + 8, box.getBottom() - 8);
        return std::abs(inside.getRed() - 0x20) + std::abs(inside.getGreen() - 0x22) +
                   std::abs(inside.getBlue() - 0x28) <=
               kTolerance;
    };
    // Pixels bright enough to be the name and version in the box's upper half.
    const auto lightIn = [&box](const juce::Image& image)
    {
        int light = 0;
        for (int y = box.getY(); y < box.getY() + box.getHeight() / 2; ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                light += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
        return light;
    };
    constexpr int kTextPixels = 100;
    // A slow machine may show a frame with the box but not yet its texts.
    const juce::Image image = ShootEditorOnceDrawn(
        "about-box-over-panel.png", box.getRight() + 1, box.getBottom() + 1,
        [&](const juce::Image& shot) { return boxBackground(shot) && lightIn(shot) > kTextPixels; });
    ASSERT_TRUE(image.isValid());
    const juce::Colour inside = image.getPixelAt(box.getX() + 8, box.getBottom() - 8);
    EXPECT_TRUE(boxBackground(image)) << inside.toDisplayString(true);
    EXPECT_GT(lightIn(image), kTextPixels) << "the name and version are drawn";
    // Every line of the box reads at a legible size, the hint under them
    // too, and stands out from the box as body text must (4.5:1): its
    // brightest pixel on the picture against the box's background.
    std::vector<LabelReading> labels;
    juce::Rectangle<int> hint;
    RunOnMessageThread(
        [&]
        {
            CollectLabels(*panel, labels);
            hint = builder->FindComponentByName("AboutPanel Hint")->getScreenBounds();
        });
    bool hintRead = false;
    for (const LabelReading& label : labels)
    {
        hintRead = hintRead || label.mName == "AboutPanel Hint";
        EXPECT_GE(label.mPixels, kSmallestLegiblePixels) << label.mName << " \"" << label.mText << "\"";
        EXPECT_FALSE(label.mClipped) << label.mName;
    }
    EXPECT_TRUE(hintRead);
    juce::Colour brightest = inside;
    for (int y = hint.getY(); y < hint.getBottom(); ++y)
        for (int x = hint.getX(); x < hint.getRight(); ++x)
            if (image.getPixelAt(x, y).getPerceivedBrightness() > brightest.getPerceivedBrightness())
                brightest = image.getPixelAt(x, y);
    EXPECT_GE(JuceQuenmarLib::Testing::ContrastRatio(brightest, inside), kBodyTextContrast)
        << brightest.toDisplayString(true) << " on " << inside.toDisplayString(true);

    RunOnMessageThread(
        [&]
        {
            auto* content = builder->FindComponentByName("AboutPanel_Content");
            JuceQuenmarLib::DeclarativeUI::MouseEventSpec spec;
            spec.mX = spec.mMouseDownX = 20.0f;
            spec.mY = spec.mMouseDownY = 20.0f;
            spec.mEventComponent = content;
            spec.mModifiers = juce::ModifierKeys::leftButtonModifier;
            content->mouseDown(JuceQuenmarLib::DeclarativeUI::MakeMouseEvent(spec));
            spec.mModifiers = 0;
            content->mouseUp(JuceQuenmarLib::DeclarativeUI::MakeMouseEvent(spec));
            shown = panel->isShowing();
        });
    EXPECT_FALSE(shown) << "a click on the box closes it";
    view->removed();
    view->release();
}

// The toolbar's menu follows the host family the controller recognised:
// Pro Tools keeps its own opening preset, Live takes the zoom keys' names.
TEST_F(PanelEditorTest, TheToolbarsMenuFollowsTheHostFamilyTheControllerRecognised)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    EXPECT_EQ(builder->GetHostKind(), mController->GetHostKind());
    const auto menuTexts = [&](int hostKind)
    {
        std::vector<std::string> texts;
        RunOnMessageThread(
            [&]
            {
                builder->SetHostKind(hostKind);
                builder->KeepBuiltComponents();
                const juce::PopupMenu menu =
                    builder->GetToolbarComponents().GetToolbarPreset()->BuildMainMenu();
                for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
                    texts.push_back(it.getItem().text.toStdString());
            });
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& text)
    { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    struct Case
    {
        int mHostKind;
        bool mOpeningPreset;
        const char* mZoomOut;
    };
    const Case cases[] = {
        {BaseController::kHostOther, true, "Zoom Out"},
        {BaseController::kHostProTools, false, "Zoom Out"},
        {BaseController::kHostLive, true, "Zoom Out (Ctrl -)"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mHostKind);
        const std::vector<std::string> texts = menuTexts(each.mHostKind);
        EXPECT_EQ(has(texts, "Save as Opening Preset"), each.mOpeningPreset);
        EXPECT_TRUE(has(texts, each.mZoomOut));
    }
    view->removed();
    view->release();
}

} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
// A controller port that could not be opened before the editor existed: the editor opens with the
// retry dialog, and "Retry" tries the controller again and closes it.
TEST_F(PanelEditorTest, APortThatFailedBeforeTheEditorOffersRetryWhenItOpens)
{
    mController->OfferPortRetry("Generic 9 Knobs");
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    OpenShippedPanel(view, builder, size);
    ASSERT_NE(view, nullptr);
    JuceQuenmarLib::MessagePopup* popup = nullptr;
    RunOnMessageThread(
        [&]
        {
            popup = dynamic_cast<JuceQuenmarLib::MessagePopup*>(builder->FindComponentByName("MessagePopup"));
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(popup->isVisible());
            ASSERT_NE(popup->GetTitlePart(), nullptr);
            EXPECT_EQ(popup->GetTitlePart()->GetMainDrawable().GetTextPart().GetText(), "Information");
            ASSERT_NE(popup->GetMessagePart(), nullptr);
            EXPECT_EQ(popup->GetMessagePart()->GetMainDrawable().GetTextPart().GetText(),
                      "Couldn't open port Generic 9 Knobs.");
        });
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();
    ShootEditor("port-retry.png", size.getWidth(), size.getHeight());
    JuceQuenmarLib::ButtonBase* retry = popup->GetButtonSlot(1).mButton;
    ASSERT_NE(retry, nullptr);
    PanelPointer pointer(*mController->GetEditor().GetRootView(), mDisplay);
    RunOnMessageThread(
        [&]
        {
            EXPECT_TRUE(retry->isShowing());
            pointer.ClickAt(*retry, retry->getLocalBounds().getCentre());
        });
    for (int i = 0; i < 10; ++i)
        mFrame.FireTimers();
    PluginMessageThread::WaitForPostedWork();
    RunOnMessageThread([&] { EXPECT_FALSE(popup->isVisible()) << "Retry closes the dialog"; });
    EXPECT_EQ(mController->GetOutputMidiManager()->GetCurrentControllerName(), "Generic 9 Knobs")
        << "and tries the controller again";
    view->release();
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{
/// Counts what reaches the keyboard's display parameter.
class DisplayWrites : public IParamListener
{
public:
    void ParamChangedNotification(ParamId, const ParamValue& value, int) override
    {
        if (!value.IsFloat())
            ++mCount;
    }
    int mCount = 0;
};

// A GUI reload may come with edited resources: the keyboard's screens are built again from the
// current controller's description, and the keyboard is told what they show.
TEST_F(PanelEditorTest, ReloadingTheGuiBuildsTheKeyboardsScreensAgainAndRefreshesTheKeyboard)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    OpenShippedPanel(view, builder, size);
    ASSERT_NE(view, nullptr);
    OutputHWManager* hardware = mController->GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    const auto display = mController->GetReservedInternalParamId(
        static_cast<uint32_t>(*ReservedParams::FindReservedInternalIndex("Hardware Display")), 0);
    ASSERT_TRUE(display.has_value());
    const SysexComponent* before = nullptr;
    RunOnMessageThread(
        [&]
        {
            mController->SelectControllerByName("Tessark mk3");
            before = hardware->GetRootComponent();
        });
    ASSERT_NE(before, nullptr) << "the shipped keyboard has screens of its own";
    ASSERT_NE(hardware->GetControllerBrowser(), nullptr);

    DisplayWrites writes;
    RunOnMessageThread([&] { mController->RegisterController(*display, &writes); });
    EXPECT_TRUE(mController->GetEditor().ReloadGUI());
    PluginMessageThread::WaitForPostedWork();
    RunOnMessageThread(
        [&]
        {
            const SysexComponent* after = hardware->GetRootComponent();
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before) << "the screens were built again";
            EXPECT_EQ(after->GetName(), "Tessark mk3") << "for the controller they were built for";
            EXPECT_NE(hardware->GetControllerBrowser(), nullptr);
            EXPECT_GT(writes.mCount, 0) << "and the keyboard was sent what they show";
            mController->UnregisterController(*display, &writes);
        });
    view->release();
}

// The editor follows the keyboard: when the shipped keyboard starts walking the filters, the
// editor's preset browser opens to show them.
TEST_F(PanelEditorTest, TheKeyboardsFilterWalkOpensTheEditorsPresetBrowser)
{
    IPlugView* view = nullptr;
    JucedUIBuilder* builder = nullptr;
    ViewRect size;
    ASSERT_NO_FATAL_FAILURE(OpenShippedPanel(view, builder, size));
    OutputHWManager* hardware = mController->GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    JuceQuenmarLib::BrowserToolbarPreset* toolbar = nullptr;
    RunOnMessageThread(
        [&]
        {
            mController->SelectControllerByName(JuceQuenmarLib::MidiControllerNames::kThirdGenKeyboard);
            toolbar = builder->GetToolbarComponents().GetToolbarPreset();
        });
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(hardware->IsTsk3Keyboard());
    const auto settle = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            PluginMessageThread::WaitForPostedWork();
            mFrame.FireTimers();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PluginMessageThread::WaitForPostedWork();
    };
    RunOnMessageThread([&]
                       { EXPECT_FALSE(toolbar->IsBrowserShowing()) << "the panel opens on the instrument"; });
    // The browser's view switches to its filter pane through its explore page.
    int explored = 0;
    boost::signals2::scoped_connection explore;
    RunOnMessageThread(
        [&]
        {
            auto* browserView = dynamic_cast<JuceQuenmarLib::DeclarativeUI::SmartComponent*>(
                builder->FindComponentByName("Smart_preset_browser"));
            ASSERT_NE(browserView, nullptr);
            JuceQuenmarLib::DeclarativeUI::SignalSlotEntry entry;
            ASSERT_TRUE(browserView->GetSignal("OpenGuiPageExplore", entry));
            explore =
                boost::any_cast<JuceQuenmarLib::DeclarativeUI::SmartComponent::VoidSignal*>(entry.mValue)
                    ->connect([&explored] { ++explored; });
        });

    RunOnMessageThread([&] { hardware->SetFilterBrowsing(true); });
    settle();
    RunOnMessageThread([&] { EXPECT_TRUE(toolbar->IsBrowserShowing()); });
    EXPECT_EQ(explored, 1) << "the opened browser shows its filter pane";
    ShootEditor("panel-keyboard-filter-walk-opens-browser.png", size.getWidth(),
                std::min(size.getHeight(), 800));

    // Leaving the walk leaves the browser to the user.
    RunOnMessageThread([&] { hardware->SetFilterBrowsing(false); });
    settle();
    RunOnMessageThread([&] { EXPECT_TRUE(toolbar->IsBrowserShowing()); });
    RunOnMessageThread([&] { explore.disconnect(); });
    view->removed();
    view->release();
}
} // namespace
} // namespace Quenmar::WrapperLib::Testing
