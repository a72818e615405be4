// The editor view as a Linux host drives it: a child window of the host's X
// window, GUI work on the library's message thread, host-bound calls on the
// host's UI thread through its run loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "resources/Resources.h"
#include "widgets/TextTooltipManager.h"
#include "wrapperlib/src/GUI/HostCallBridge.h"
#include "wrapperlib/src/GUI/IEditorClient.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedEditorContent.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/VST3/LogLines.h"

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib
{
namespace
{

using namespace Steinberg;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

/// The edit controller the view reports to.
class TestController : public Vst::EditController
{
public:
    void editorAttached(Vst::EditorView*) override { ++mAttached; }
    void editorRemoved(Vst::EditorView*) override { ++mRemoved; }
    void editorDestroyed(Vst::EditorView*) override { ++mDestroyed; }
    std::atomic<int> mAttached{0};
    std::atomic<int> mRemoved{0};
    std::atomic<int> mDestroyed{0};
};

class TestClient : public IEditorClient
{
public:
    TestClient() : mBridge(owned(new HostCallBridge())) {}
    HostCallBridge& GetHostCallBridge() override { return *mBridge; }
    void SetEditorVisible(bool visible) override { mVisible.push_back(visible); }
    bool RebuildGui(JucedBaseView&) override { return false; }
    int GetHostType() const override { return 0; }
    IPtr<HostCallBridge> mBridge;
    std::vector<bool> mVisible;
};

/// The host's frame and run loop. The test thread plays the host's UI
/// thread: it fires the registered timers itself.
class TestFrame : public IPlugFrame, public Linux::IRunLoop
{
public:
    explicit TestFrame(bool withRunLoop) : mWithRunLoop(withRunLoop) {}

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* rect) override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mResizes.push_back({rect->getWidth(), rect->getHeight(), std::this_thread::get_id()});
            // A view that keeps asking would hang the run loop: the test
            // host stops answering, so the test fails instead of hanging.
            if (mResizes.size() > kMostResizes)
                return kResultFalse;
        }
        // Hosts answer by resizing their window and calling onSize.
        view->onSize(rect);
        return kResultTrue;
    }
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        mTimers.insert(handler);
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        mTimers.erase(handler);
        return kResultOk;
    }
    void FireTimers()
    {
        const std::set<Linux::ITimerHandler*> timers = mTimers;
        for (Linux::ITimerHandler* timer : timers)
            timer->onTimer();
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        if (mWithRunLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }

    struct Resize
    {
        int mWidth;
        int mHeight;
        std::thread::id mThread;
    };
    std::vector<Resize> Resizes()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mResizes;
    }

    static constexpr std::size_t kMostResizes = 100;
    bool mWithRunLoop;
    std::set<Linux::ITimerHandler*> mTimers;
    std::mutex mMutex;
    std::vector<Resize> mResizes;
};

/// A host's component handler that records the threads of its calls.
class RecordingHandler : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return Record(); }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override { return Record(); }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return Record(); }
    tresult PLUGIN_API restartComponent(int32) override { return Record(); }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult Record()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mThreads.push_back(std::this_thread::get_id());
        return kResultOk;
    }
    std::mutex mMutex;
    std::vector<std::thread::id> mThreads;
};

/// A parameter manager that knows no parameter (the builder's tests).
class NoParams : public IParamManager
{
public:
    int RegisterController(ParamId, IParamListener*) override { return 13; }
    void UnregisterController(ParamId, IParamListener*) override {}
};

class EditorViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Like every X client toolkit a host uses (GTK, Qt, JUCE's own
        // applications), the host keeps X protocol errors from ending the
        // process; JUCE inside a plug-in leaves the handler to the host.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        PluginMessageThread::Acquire();
    }
    static void TearDownTestSuite() { PluginMessageThread::Release(); }

    EditorViewTest()
    {
        Resources::GetInstance().SetResourcesFolder(std::string(TARVEX_SOURCE_DIR) + "/resources");
        mDisplay = XOpenDisplay(nullptr);
        if (mDisplay != nullptr)
        {
            mParent =
                XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 800, 600, 0, 0, 0x202020);
            // A desktop's window manager defines the window-type atom; Xvfb alone does not.
            XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE", False);
            XMapWindow(mDisplay, mParent);
            XSync(mDisplay, False);
        }
    }

    ~EditorViewTest() override
    {
        if (mView != nullptr)
            mView->release();
        RunOnMessageThread(
            [this]
            {
                mRoot.reset();
                mBuilder.reset();
            });
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mParent);
            XCloseDisplay(mDisplay);
        }
    }

    /// A root view with two coloured panels and the view around it, made on the message thread.
    void MakeView(bool guiLoaded = true)
    {
        RunOnMessageThread(
            [this, guiLoaded]
            {
                if (!mRoot)
                {
                    mRoot = std::make_unique<JucedViewComp>();
                    mRoot->setBounds(0, 0, kWidth, kHeight);
                    std::vector<std::unique_ptr<JuceQuenmarLib::DeclarativeUI::SmartComponent>> content;
                    auto left = std::make_unique<JuceQuenmarLib::DeclarativeUI::SmartComponent>("Left");
                    left->setBounds(0, 0, kWidth / 2, kHeight);
                    left->SetBackgroundColour(juce::Colours::darkred);
                    content.push_back(std::move(left));
                    auto right = std::make_unique<JuceQuenmarLib::DeclarativeUI::SmartComponent>("Right");
                    right->setBounds(kWidth / 2, 0, kWidth / 2, kHeight);
                    right->SetBackgroundColour(juce::Colours::darkblue);
                    content.push_back(std::move(right));
                    mRoot->SetContent(std::move(content));
                }
                mView = new JucedBaseView(&mController, mClient, mRoot.get(), mBuilder.get(), guiLoaded);
            });
    }

    int ChildWindowCount()
    {
        XSync(mDisplay, False);
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(mDisplay, mParent, &root, &parent, &children, &count) == 0)
            return -1;
        if (children != nullptr)
            XFree(children);
        return static_cast<int>(count);
    }

    void* ParentHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)); }

    /// Waits until the root view drew its first OpenGL frame (the context's set-up is done).
    void WaitForFirstFrame()
    {
        for (int tries = 0; tries < 200; ++tries)
        {
            int frames = 0;
            RunOnMessageThread([&] { frames = mRoot->GetFramesDrawn(); });
            if (frames > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    /// Lets the message thread run what was posted to it.
    static void Settle() { PluginMessageThread::WaitForPostedWork(); }

    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    TestController mController;
    TestClient mClient;
    std::unique_ptr<JucedViewComp> mRoot;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    NoParams mParams;
    JucedBaseView* mView = nullptr;
};

TEST_F(EditorViewTest, AcceptsOnlyTheX11EmbedPlatformType)
{
    MakeView();
    EXPECT_EQ(mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(mView->isPlatformTypeSupported("X11EmbedWindowIDs"), kResultFalse);
    EXPECT_EQ(mView->isPlatformTypeSupported("x11embedwindowid"), kResultFalse);
    EXPECT_EQ(mView->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(mView->isPlatformTypeSupported(nullptr), kResultFalse);
    {
        Quenmar::WrapperLib::Testing::LogLines log;
        EXPECT_EQ(mView->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
        EXPECT_TRUE(log.Contains("JucedBaseView::attached called with a null parent.")) << log.Text();
        EXPECT_EQ(mView->attached(ParentHandle(), kPlatformTypeHWND), kResultFalse);
        EXPECT_TRUE(log.Contains(std::string("JucedBaseView::attached called with unsupported type ") +
                                 kPlatformTypeHWND))
            << log.Text();
        EXPECT_FALSE(log.Contains("In : JucedBaseView::attached")) << "refused before it begins";
    }
    EXPECT_EQ(mController.mAttached, 0);
    EXPECT_EQ(mView->canResize(), kResultTrue) << "the host may resize it, to the zoom steps";
}

TEST_F(EditorViewTest, AttachSizeRemoveAndAttachAgainAsAHostDoes)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    MakeView();
    TestFrame frame(true);
    EXPECT_EQ(mView->setFrame(&frame), kResultTrue);
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(mController.mAttached, 1);
    EXPECT_EQ(ChildWindowCount(), 1) << "the editor is a child window of the host's window";
    EXPECT_EQ(frame.mTimers.size(), 1u) << "the view delivers through the host's run loop";
    EXPECT_TRUE(mClient.mBridge->IsDeferring());

    ViewRect size;
    EXPECT_EQ(mView->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), kWidth);
    EXPECT_EQ(size.getHeight(), kHeight);
    ViewRect proposal(10, 20, 50, 60);
    EXPECT_EQ(mView->checkSizeConstraint(&proposal), kResultTrue);
    EXPECT_EQ(proposal.left, 10);
    EXPECT_EQ(proposal.top, 20);
    EXPECT_EQ(proposal.right, 10 + kWidth);
    EXPECT_EQ(proposal.bottom, 20 + kHeight);
    EXPECT_EQ(mView->getSize(nullptr), kResultFalse);
    EXPECT_EQ(mView->checkSizeConstraint(nullptr), kResultFalse);

    // The GUI grows: the host is asked on its UI thread, from its run loop, and follows.
    WaitForFirstFrame();
    frame.FireTimers();
    const std::size_t before = frame.Resizes().size();
    RunOnMessageThread([this] { mRoot->SetSize(kWidth + 100, kHeight + 20); });
    EXPECT_EQ(frame.Resizes().size(), before) << "nothing reaches the host from the message thread";
    frame.FireTimers();
    const auto resizes = frame.Resizes();
    ASSERT_GT(resizes.size(), before);
    EXPECT_EQ(resizes.back().mWidth, kWidth + 100);
    EXPECT_EQ(resizes.back().mHeight, kHeight + 20);
    for (const auto& resize : resizes)
        EXPECT_EQ(resize.mThread, std::this_thread::get_id());
    EXPECT_EQ(mView->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), kWidth + 100);

    // The host resizes the view: the content follows on the message thread.
    ViewRect hostSize(0, 0, kWidth, kHeight);
    EXPECT_EQ(mView->onSize(&hostSize), kResultTrue);
    int contentWidth = 0;
    RunOnMessageThread([&] { contentWidth = mView->GetContent()->getWidth(); });
    EXPECT_EQ(contentWidth, kWidth);

    EXPECT_EQ(mView->removed(), kResultOk);
    EXPECT_EQ(mController.mRemoved, 1);
    EXPECT_EQ(ChildWindowCount(), 0);
    EXPECT_TRUE(frame.mTimers.empty()) << "run-loop handlers go in removed, never after";
    EXPECT_FALSE(mClient.mBridge->IsDeferring());
    EXPECT_EQ(mView->removed(), kResultFalse);

    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(mController.mAttached, 2);
    EXPECT_EQ(ChildWindowCount(), 1);
    EXPECT_EQ(frame.mTimers.size(), 1u);
    EXPECT_EQ(mView->removed(), kResultOk);
    // Removed: the view leaves the frame alone (hosts may free it without clearing it).
    const std::size_t afterRemoval = frame.Resizes().size();
    RunOnMessageThread([this] { mRoot->SetSize(kWidth + 30, kHeight); });
    EXPECT_EQ(frame.Resizes().size(), afterRemoval);
    mView->release();
    mView = nullptr;
    EXPECT_EQ(mController.mDestroyed, 1);
}

TEST_F(EditorViewTest, SizesAskedBeforeTheRunLoopFiresReachTheHostOnceAsTheLatest)
{
    constexpr std::size_t kMostRepeatedRequests = 3;
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    MakeView();
    TestFrame frame(true);
    mView->setFrame(&frame);
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    WaitForFirstFrame();
    frame.FireTimers();
    const std::size_t before = frame.Resizes().size();

    // Two sizes wait for the host's run loop; the host answers each request
    // with onSize, which the GUI must not answer with a request of its own.
    RunOnMessageThread(
        [this]
        {
            mRoot->SetSize(kWidth + 100, kHeight + 20);
            mRoot->SetSize(kWidth + 50, kHeight + 10);
        });
    frame.FireTimers();
    frame.FireTimers();
    // The message thread's own layout passes may ask again, but only for the
    // size the GUI has now: the stale one never reaches the host, and the
    // requests stop.
    const auto resizes = frame.Resizes();
    EXPECT_GT(resizes.size(), before);
    EXPECT_LE(resizes.size(), before + kMostRepeatedRequests);
    for (std::size_t index = before; index < resizes.size(); ++index)
    {
        EXPECT_EQ(resizes[index].mWidth, kWidth + 50);
        EXPECT_EQ(resizes[index].mHeight, kHeight + 10);
    }

    // The host's own size is followed without a request of its own; the root
    // view may still keep the size it decides on (the view is not freely
    // resizable), and then asks for that one only.
    ViewRect hostSize(0, 0, kWidth + 10, kHeight + 10);
    EXPECT_EQ(mView->onSize(&hostSize), kResultTrue);
    const std::size_t afterHostSize = frame.Resizes().size();
    frame.FireTimers();
    frame.FireTimers();
    const auto answers = frame.Resizes();
    EXPECT_LE(answers.size(), afterHostSize + kMostRepeatedRequests);
    int rootWidth = 0;
    RunOnMessageThread([&] { rootWidth = mRoot->getWidth(); });
    for (std::size_t index = afterHostSize; index < answers.size(); ++index)
        EXPECT_EQ(answers[index].mWidth, rootWidth);
    EXPECT_EQ(mView->removed(), kResultOk);
}

TEST_F(EditorViewTest, AFrameGivenAfterAttachedStillGetsItsTimerAndNoRunLoopMeansTheMessageThread)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    MakeView();
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_FALSE(mClient.mBridge->IsDeferring());
    TestFrame late(true);
    mView->setFrame(&late);
    EXPECT_EQ(late.mTimers.size(), 1u);
    EXPECT_TRUE(mClient.mBridge->IsDeferring());
    mView->setFrame(nullptr);
    EXPECT_TRUE(late.mTimers.empty());

    WaitForFirstFrame();
    TestFrame noRunLoop(false);
    mView->setFrame(&noRunLoop);
    EXPECT_FALSE(mClient.mBridge->IsDeferring());
    RunOnMessageThread([this] { mRoot->SetSize(kWidth + 40, kHeight); });
    const auto resizes = noRunLoop.Resizes();
    ASSERT_FALSE(resizes.empty()) << "without a run loop the message thread asks the host itself";
    EXPECT_NE(resizes.back().mThread, std::this_thread::get_id());
    EXPECT_EQ(mView->removed(), kResultOk);
}

TEST_F(EditorViewTest, GesturesFromTheGuiReachTheHostOnItsUiThreadWhileTheEditorIsOpen)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    MakeView();
    RecordingHandler host;
    mClient.mBridge->SetHostHandler(&host);
    TestFrame frame(true);
    mView->setFrame(&frame);
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    RunOnMessageThread(
        [this]
        {
            mClient.mBridge->beginEdit(5);
            mClient.mBridge->performEdit(5, 0.5);
            mClient.mBridge->endEdit(5);
        });
    EXPECT_TRUE(host.mThreads.empty());
    frame.FireTimers();
    ASSERT_EQ(host.mThreads.size(), 3u);
    for (const std::thread::id& thread : host.mThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(mView->removed(), kResultOk);
    mClient.mBridge->SetHostHandler(nullptr);
}

TEST_F(EditorViewTest, DestroyedWhileAResizeIsPendingNothingReachesTheGoneView)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    MakeView();
    TestFrame frame(true);
    mView->setFrame(&frame);
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    WaitForFirstFrame();
    frame.FireTimers();
    const std::size_t before = frame.Resizes().size();
    RunOnMessageThread([this] { mRoot->SetSize(kWidth + 60, kHeight); });
    EXPECT_GT(mClient.mBridge->GetQueuedCount(), 0u);
    // A host that destroys the view without removing it first.
    mView->release();
    mView = nullptr;
    EXPECT_EQ(mController.mDestroyed, 1);
    EXPECT_TRUE(frame.mTimers.empty());
    mClient.mBridge->Flush();
    EXPECT_EQ(frame.Resizes().size(), before);
    EXPECT_EQ(ChildWindowCount(), 0);
    // The root view outlives the view and keeps working.
    RunOnMessageThread([this] { mRoot->SetSize(kWidth, kHeight); });
}

TEST_F(EditorViewTest, AFailedGuiBuildShowsTheLoadingErrorScreen)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    const std::filesystem::path broken = std::filesystem::current_path() / "Broken_gui.xml";
    {
        std::FILE* file = std::fopen(broken.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<?xml version=\"1.0\"?>\n<root><components><panel name=", file);
        std::fclose(file);
    }
    bool built = true;
    RunOnMessageThread(
        [&]
        {
            mRoot = std::make_unique<JucedViewComp>();
            mRoot->setBounds(0, 0, kWidth, kHeight);
            mBuilder = std::make_unique<JucedUIBuilder>(mParams, nullptr, nullptr, mRoot.get(), 0);
            built = mBuilder->BuildUI(broken.string(), "", "", true, nullptr);
        });
    EXPECT_FALSE(built);
    MakeView(built);
    std::string error;
    bool loaded = true;
    RunOnMessageThread(
        [&]
        {
            error = mView->GetContent()->GetErrorText();
            loaded = mView->GetContent()->IsGuiLoaded();
        });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(error.empty());
    TestFrame frame(true);
    mView->setFrame(&frame);
    ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Settle();
    std::filesystem::create_directories("pictures");
    const std::string shot =
        (std::filesystem::current_path() / "pictures" / "editor-loading-error.png").string();
    const std::string command = "import -window root -crop " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + "+0+0 " + shot;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(juce::String(shot)));
    ASSERT_TRUE(image.isValid());
    // The error screen writes its text over the veil: more than one colour shows.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            colours.insert(image.getPixelAt(x, y).getARGB());
    EXPECT_GT(colours.size(), 4u);
    EXPECT_EQ(mView->removed(), kResultOk);
}

// A GUI whose resolution has no area is refused with a line in the log, and
// the host still gets an editor it can show, with the loading error in it.
TEST_F(EditorViewTest, AResolutionWithoutAreaIsRefusedAndTheEditorStillHasASize)
{
    ASSERT_NE(mDisplay, nullptr) << "no X display";
    const struct
    {
        const char* mWidth;
        const char* mHeight;
    } cases[] = {{"0", "300"}, {"400", "-20"}, {"-400", "-300"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mWidth) + " x " + c.mHeight);
        const std::filesystem::path file = std::filesystem::current_path() / "Flat_gui.xml";
        {
            std::FILE* out = std::fopen(file.c_str(), "w");
            ASSERT_NE(out, nullptr);
            std::fprintf(out, R"(<?xml version="1.0"?>
<root><resolutions><resolution name="100%%" w="%s" h="%s"/></resolutions>
<components><smartcomponent title="Inside" x="0" y="0" w="100" h="40"/></components></root>)",
                         c.mWidth, c.mHeight);
            std::fclose(out);
        }
        Quenmar::WrapperLib::Testing::LogLines log;
        bool built = true;
        std::string error;
        RunOnMessageThread(
            [&]
            {
                mRoot = std::make_unique<JucedViewComp>();
                mBuilder = std::make_unique<JucedUIBuilder>(mParams, nullptr, nullptr, mRoot.get(), 0);
                built = mBuilder->BuildUI(file.string(), "", "", true, nullptr);
                error = mBuilder->GetErrorText();
                mBuilder->SetResolution("100%");
            });
        EXPECT_FALSE(built);
        EXPECT_NE(error.find("Resolution 100% has no area: "), std::string::npos) << error;
        EXPECT_TRUE(log.Contains("Resolution 100% has no area: ")) << log.Text();
        MakeView(built);
        ViewRect size;
        ASSERT_EQ(mView->getSize(&size), kResultTrue);
        EXPECT_GE(size.getWidth(), 640);
        EXPECT_GE(size.getHeight(), 480);
        EXPECT_LE(size.getWidth(), 1280);
        EXPECT_LE(size.getHeight(), 800 - 100) << "room for the host's frame on the smallest screen";
        EXPECT_TRUE(log.Contains("The GUI gives the editor no size")) << log.Text();
        if (&c == &cases[0])
        {
            TestFrame frame(true);
            mView->setFrame(&frame);
            ASSERT_EQ(mView->attached(ParentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
            WaitForFirstFrame();
            Settle();
            std::filesystem::create_directories("pictures");
            const std::string shot =
                (std::filesystem::current_path() / "pictures" / "editor-without-area.png").string();
            const std::string command = "import -window root -crop " + std::to_string(size.getWidth()) + "x" +
                                        std::to_string(size.getHeight()) + "+0+0 " + shot;
            ASSERT_EQ(std::system(command.c_str()), 0);
            const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(juce::String(shot)));
            ASSERT_TRUE(image.isValid());
            // The error screen writes its text over the veil: more than one colour shows.
            std::set<juce::uint32> colours;
            for (int y = 0; y < image.getHeight(); y += 3)
                for (int x = 0; x < image.getWidth(); x += 3)
                    colours.insert(image.getPixelAt(x, y).getARGB());
            EXPECT_GT(colours.size(), 4u);
            EXPECT_EQ(mView->removed(), kResultOk);
        }
        mView->release();
        mView = nullptr;
    }
}

TEST_F(EditorViewTest, LosingTheFocusTakesTheShownTooltipDown)
{
    const std::filesystem::path file = std::filesystem::current_path() / "Tooltip_gui.xml";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(R"(<?xml version="1.0"?>
<root><components><smartcomponent title="Tipped" x="10" y="10" w="100" h="40" tooltip="Saves the preset"/>
</components></root>)",
                   out);
        std::fclose(out);
    }
    RunOnMessageThread(
        [&]
        {
            mRoot = std::make_unique<JucedViewComp>();
            mRoot->setBounds(0, 0, kWidth, kHeight);
            mBuilder = std::make_unique<JucedUIBuilder>(mParams, nullptr, nullptr, mRoot.get(), 0);
            ASSERT_TRUE(mBuilder->BuildUI(file.string(), "", "", true, nullptr)) << mBuilder->GetErrorText();
        });
    MakeView();
    RunOnMessageThread(
        [&]
        {
            // The text tooltips' manager, as the node builder makes it for a "text_tooltip".
            char shared[] = "<sharedcomponents><text_tooltip/></sharedcomponents>";
            rapidxml::xml_document<> document;
            document.parse<0>(shared);
            JuceQuenmarLib::DeclarativeUI::NodeBuilder& nodes = mBuilder->GetNodeBuilder();
            nodes.BuildSharedComponentsNode(document.first_node());
            auto* tooltips = dynamic_cast<JuceQuenmarLib::TextTooltipManager*>(nodes.GetTextTooltipManager());
            ASSERT_NE(tooltips, nullptr);
            auto* tipped = dynamic_cast<JuceQuenmarLib::DeclarativeUI::SmartComponent*>(
                mBuilder->FindComponentByName("Tipped"));
            ASSERT_NE(tipped, nullptr);
            tooltips->AddComponent(*tipped);
            ASSERT_TRUE(tooltips->HasComponent(tipped));
            JucedEditorContent& content = *mView->GetContent();
            const juce::Time now = juce::Time::getCurrentTime();
            const juce::MouseEvent enter(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                         0.0f, 0.0f, 0.0f, 0.0f, tipped, tipped, now, {}, now, 0, false);
            tooltips->onSmartComponentMouseEnter(tipped, enter);
            ASSERT_EQ(tooltips->GetCurrent(), tipped);
            // Gaining the focus leaves it up; losing it takes it down, once.
            content.SetWindowFocused(true);
            EXPECT_EQ(tooltips->GetCurrent(), tipped);
            content.SetWindowFocused(false);
            EXPECT_FALSE(content.IsWindowFocused());
            EXPECT_EQ(tooltips->GetCurrent(), nullptr);
            EXPECT_FALSE(tooltips->IsRefreshing());
            tooltips->onSmartComponentMouseEnter(tipped, enter);
            content.SetWindowFocused(false);
            EXPECT_EQ(tooltips->GetCurrent(), tipped) << "no change, nothing hidden";
            content.SetWindowFocused(true);
            content.SetWindowFocused(false);
            EXPECT_EQ(tooltips->GetCurrent(), nullptr);
        });
}

} // namespace
} // namespace Quenmar::WrapperLib
