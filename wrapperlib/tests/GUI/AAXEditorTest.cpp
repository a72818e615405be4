// The editor inside the AAX shim, tested as the shim drives it: the shim
// names itself as the host, finds the view's notifier part by a run-time type
// check and stores its host there; presses, drags and releases on the
// panel's parameter widgets then reach that host as parameter touches, on
// the host's UI thread, and nothing else does.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "DeclarativeCore/IViewControlled.h"
#include "aaxshim/AAXHostNotifier.h"
#include "aaxshim/IAAXHost.h"
#include "wrapperlib/src/GUI/AAXJucedBaseView.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>

#include "wrapperlib/tests/GUI/PanelPointer.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;
using AAXShim::AAXHostNotifier;
using AAXShim::IAAXHost;

constexpr const char* kShimHostName = "Quenmar AAX Wrapper";

/// The shim's host as the plug-in sees it: it records every report.
class RecordingAAXHost : public IAAXHost
{
public:
    struct Report
    {
        int32_t mParamId;
        int32_t mKind;
        std::thread::id mThread;
    };

    void HandleParameterMouse(int32_t paramIndex, int32_t kind) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.push_back({paramIndex, kind, std::this_thread::get_id()});
    }
    std::vector<Report> Reports()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReports;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.clear();
    }

private:
    std::mutex mMutex;
    std::vector<Report> mReports;
};

TEST_F(InitialisedController, APlainHostGetsTheEditorWithoutTheShimsNotifier)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<AAXHostNotifier*>(view), nullptr);
    view->release();
}

class AAXEditorTest : public InitialisedController
{
protected:
    AAXEditorTest() : InitialisedController(u"Quenmar AAX Wrapper") {}

    static void SetUpTestSuite()
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        InitialisedController::SetUp();
        ASSERT_TRUE(mController->IsAAXShimHost()) << kShimHostName;
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr);
        mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1280, 800, 0, 0, 0x202020);
        XMapWindow(mDisplay, mParent);
        XSync(mDisplay, False);
    }

    void TearDown() override
    {
        InitialisedController::TearDown();
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mParent);
            XCloseDisplay(mDisplay);
        }
    }

    /// The editor as the shim opens it: created, attached, framed and given the host.
    IPlugView* OpenEditor()
    {
        IPlugView* view = mController->createView(Vst::ViewType::kEditor);
        if (view == nullptr)
            return nullptr;
        if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                           kPlatformTypeX11EmbedWindowID) != kResultOk)
            return view;
        view->setFrame(&mFrame);
        JucedViewComp* root = mController->GetEditor().GetRootView();
        for (int tries = 0; root != nullptr && tries < 500; ++tries)
        {
            int frames = 0;
            RunOnMessageThread([&] { frames = root->GetFramesDrawn(); });
            if (frames > 0)
                break;
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return view;
    }

    /// Press at the component's centre, drag it up in steps, release.
    void DragUp(PanelPointer& pointer, juce::Component& target, int steps)
    {
        constexpr int kStepPixels = 8;
        RunOnMessageThread(
            [&]
            {
                const juce::Point<int> centre = target.getLocalBounds().getCentre();
                pointer.MoveTo(target, centre);
                pointer.MoveTo(target, centre, true);
                for (int step = 1; step <= steps; ++step)
                    pointer.MoveTo(target, centre.translated(0, -kStepPixels * step), true);
                pointer.MoveTo(target, centre.translated(0, -kStepPixels * steps), false);
            });
    }

    /// What reached the host once the run loop delivered the queue.
    std::vector<RecordingAAXHost::Report> Delivered()
    {
        for (int i = 0; i < 5; ++i)
            mFrame.FireTimers();
        return mAAXHost.Reports();
    }

    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    RunLoopFrame mFrame;
    RecordingAAXHost mAAXHost;
};

TEST_F(AAXEditorTest, TouchesOnAKnobReachTheShimAsDownDragsAndUpWithItsParameter)
{
    IPlugView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    // The shim's run-time type check, then its host stored into the notifier.
    auto* notifier = dynamic_cast<AAXHostNotifier*>(view);
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->GetAAXHost(), nullptr);
    ControllerEditor& editor = mController->GetEditor();
    JucedUIBuilder* builder = editor.FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(editor.GetRootView(), nullptr);
    PanelPointer pointer(*editor.GetRootView(), mDisplay);

    juce::Component* knob = builder->FindComponentByName("Filter_Cutoff");
    ASSERT_NE(knob, nullptr);
    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    ASSERT_EQ(AAXJucedBaseView::ReportedParamId(knob), static_cast<int>(*cutoff));

    // Before the shim gives its host, a touch goes nowhere (and nothing breaks).
    DragUp(pointer, *knob, 2);
    EXPECT_TRUE(Delivered().empty());

    notifier->SetAAXHost(&mAAXHost);
    const float before = mController->GetParamFloatValue(*cutoff);
    DragUp(pointer, *knob, 5);
    const std::vector<RecordingAAXHost::Report> reports = Delivered();
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front().mKind, IAAXHost::kMouseDown);
    EXPECT_EQ(reports.back().mKind, IAAXHost::kMouseUp);
    for (std::size_t i = 0; i < reports.size(); ++i)
    {
        EXPECT_EQ(reports[i].mParamId, static_cast<int32_t>(*cutoff)) << i;
        EXPECT_EQ(reports[i].mThread, std::this_thread::get_id()) << "the host's UI thread";
        if (i > 0 && i + 1 < reports.size())
            EXPECT_EQ(reports[i].mKind, IAAXHost::kMouseDrag) << i;
    }
    // The knob turned as in any host: the touches come on top of the edit.
    EXPECT_GT(mController->GetParamFloatValue(*cutoff), before);

    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    std::filesystem::create_directories("pictures");
    const std::string shot =
        (std::filesystem::current_path() / "pictures" / "aax-editor-knob-turned.png").string();
    const std::string command = "import -window root -crop " + std::to_string(size.getWidth()) + "x" +
                                std::to_string(size.getHeight()) + "+0+0 " + shot;
    EXPECT_EQ(std::system(command.c_str()), 0);

    // A component bound to no parameter reports nothing.
    juce::Component* title = builder->FindComponentByName("Filter Title");
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(AAXJucedBaseView::ReportedParamId(title), -1);
    mAAXHost.Clear();
    DragUp(pointer, *title, 2);
    EXPECT_TRUE(Delivered().empty());

    // The shim takes its host back: nothing more reaches it.
    notifier->SetAAXHost(nullptr);
    DragUp(pointer, *knob, 2);
    EXPECT_TRUE(Delivered().empty());

    EXPECT_EQ(view->removed(), kResultOk);
    view->release();
    EXPECT_EQ(editor.GetPlugView(), nullptr);
}

TEST_F(AAXEditorTest, DestroyedWhileAttachedWithATouchQueuedTheViewHearsAndSendsNothingMore)
{
    IPlugView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    auto* notifier = dynamic_cast<AAXHostNotifier*>(view);
    ASSERT_NE(notifier, nullptr);
    notifier->SetAAXHost(&mAAXHost);
    ControllerEditor& editor = mController->GetEditor();
    JucedViewComp* root = editor.GetRootView();
    ASSERT_NE(root, nullptr);
    juce::Component* knob = editor.FindSlotUIBuilder(0)->FindComponentByName("Filter_Resonance");
    ASSERT_NE(knob, nullptr);
    {
        PanelPointer pointer(*root, mDisplay);
        RunOnMessageThread(
            [&]
            {
                pointer.MoveTo(*knob, knob->getLocalBounds().getCentre());
                pointer.MoveTo(*knob, knob->getLocalBounds().getCentre(), true);
            });
    }
    // A host that releases the view without removing it first, the press still queued.
    view->release();
    EXPECT_EQ(editor.GetPlugView(), nullptr);
    mFrame.FireTimers();
    EXPECT_TRUE(mAAXHost.Reports().empty());

    // The root view lives on in the controller; the gone view no longer listens to it.
    RunOnMessageThread(
        [&]
        {
            root->addToDesktop(0);
            root->setVisible(true);
            PanelPointer pointer(*root, mDisplay);
            pointer.MoveTo(*knob, knob->getLocalBounds().getCentre(), true);
            pointer.MoveTo(*knob, knob->getLocalBounds().getCentre(), false);
            root->removeFromDesktop();
        });
    EXPECT_TRUE(mAAXHost.Reports().empty());
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
