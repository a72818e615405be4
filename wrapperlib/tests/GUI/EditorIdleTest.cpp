// What an open editor costs when nothing happens, as a Linux host opens it
// (a child of the host's X window, OpenGL under Mesa): it draws no frames
// while nothing changes, a parameter change redraws the knob that shows it,
// and opening and closing it leaves nothing behind in the X server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Editor/Views/SoftwareOpenGL.h"
#include "widgets/sliders/ISlider.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"

// Last: their macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <unistd.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;

/// The X resources (windows, pixmaps, graphics contexts, colour maps...)
/// that this process's connections hold in the server, by type name.
std::map<std::string, long> ProcessXResources(Display* display)
{
    std::map<std::string, long> counts;
    XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
    long idCount = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &all, &idCount, &ids) != Success)
        return counts;
    for (long i = 0; i < idCount; ++i)
    {
        if (XResGetClientPid(&ids[i]) != static_cast<pid_t>(getpid()))
            continue;
        int typeCount = 0;
        XResType* types = nullptr;
        // Unlike the query of the ids, this one answers in Xlib's way: 0 for a failure.
        if (XResQueryClientResources(display, ids[i].spec.client, &typeCount, &types) == 0)
            continue;
        for (int t = 0; t < typeCount; ++t)
        {
            char* name = XGetAtomName(display, types[t].resource_type);
            counts[name != nullptr ? name : "?"] += types[t].count;
            XFree(name);
        }
        XFree(types);
    }
    XResClientIdsDestroy(idCount, ids);
    return counts;
}

std::string Describe(const std::map<std::string, long>& counts)
{
    std::string text;
    for (const auto& [type, count] : counts)
        text += type + " " + std::to_string(count) + "; ";
    return text;
}

class EditorIdleTest : public InitialisedController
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
        mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1280, 800, 0, 0, 0x202020);
        XMapWindow(mDisplay, mParent);
        XSync(mDisplay, False);
        Resources::GetInstance().AddNewResourcesPath(TARVEX_GENERATED_RESOURCES);
        Resources::GetInstance().AddNewResourcesPath(SourceResources());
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

    JucedViewComp& Root() { return *mController->GetEditor().GetRootView(); }

    int FramesDrawn()
    {
        int frames = 0;
        RunOnMessageThread([&] { frames = Root().GetFramesDrawn(); });
        return frames;
    }

    /// Plays the host's UI thread for a while: its run loop's timers fire.
    void RunHostLoop(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            mFrame.FireTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(kHostTickMs));
        }
    }

    /// Opens the editor in the host's window and waits for its first frame.
    IPlugView* Open()
    {
        IPlugView* view = Create();
        if (view == nullptr)
            return nullptr;
        const int drawn = FramesDrawn();
        if (!Attach(*view))
            return view;
        for (int waited = 0; FramesDrawn() == drawn && waited < kMostWaitMs; waited += kHostTickMs)
            RunHostLoop(kHostTickMs);
        return view;
    }

    /// The editor's view, framed by the host; null if it has none.
    IPlugView* Create()
    {
        IPlugView* view = mController->createView(Vst::ViewType::kEditor);
        if (view != nullptr)
            view->setFrame(&mFrame);
        return view;
    }

    bool Attach(IPlugView& view)
    {
        return view.attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                             kPlatformTypeX11EmbedWindowID) == kResultOk;
    }

    static void Close(IPlugView* view)
    {
        view->removed();
        view->release();
    }

    /// Waits until a whole quiet interval passes without a frame (what
    /// opening asked for has been drawn); false if it never does.
    bool WaitUntilFramesSettle()
    {
        for (int waited = 0; waited < kMostWaitMs; waited += kQuietMs)
        {
            const int before = FramesDrawn();
            RunHostLoop(kQuietMs);
            if (FramesDrawn() == before)
                return true;
        }
        return false;
    }

    /// The editor's pixels on the screen, kept as pictures/<name>.
    static juce::Image Screenshot(const std::string& name, const ViewRect& size)
    {
        std::filesystem::create_directories("pictures");
        const std::string shot = (std::filesystem::current_path() / "pictures" / name).string();
        const std::string command = "import -window root -crop " + std::to_string(size.getWidth()) + "x" +
                                    std::to_string(size.getHeight()) + "+0+0 " + shot;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return juce::ImageFileFormat::loadFrom(juce::File(shot));
    }

    /// As Screenshot, shot again until two pictures in a row are the same:
    /// on a loaded machine a repaint asked for before the first shot may
    /// reach the screen only after it. The last picture is returned either way.
    juce::Image SettledScreenshot(const std::string& name, const ViewRect& size)
    {
        constexpr int kBetweenShotsMs = 300;
        juce::Image last = Screenshot(name, size);
        for (int waited = 0; waited < kMostWaitMs && last.isValid(); waited += kBetweenShotsMs)
        {
            RunHostLoop(kBetweenShotsMs);
            juce::Image next = Screenshot(name, size);
            if (!next.isValid() || (next.getBounds() == last.getBounds() && ChangedPixels(last, next) == 0))
                return next;
            last = next;
        }
        return last;
    }

    /// How many pixels two pictures of one size differ in.
    static juce::int64 ChangedPixels(const juce::Image& a, const juce::Image& b)
    {
        juce::int64 changed = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                changed += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return changed;
    }

    static constexpr int kHostTickMs = 10;
    static constexpr int kQuietMs = 1500;
    static constexpr int kMeasureWaitMs = 2000;
    static constexpr int kMostWaitMs = 20000;

    Display* mDisplay = nullptr;
    ::Window mParent = 0;
    RunLoopFrame mFrame;
};

// Open and quiet, the editor draws nothing, however long; a host's change of
// the filter cutoff redraws the panel's texture only where the cutoff knob
// is, and then it is quiet again. Pictures: pictures/idle-editor.png and
// pictures/idle-editor-cutoff.png (the knob turned).
TEST_F(EditorIdleTest, AQuietEditorDrawsNoFramesAndAParameterChangeRedrawsOnlyItsKnob)
{
    IPlugView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(FramesDrawn(), 0) << "the editor never drew";
    ASSERT_TRUE(WaitUntilFramesSettle()) << "the editor never stops drawing";
    // The drawn frames were measured for the instance's performance manager.
    std::vector<JuceQuenmarLib::Performance::RenderFrame> measured(
        JuceQuenmarLib::Performance::IPerformanceManager::kRenderWindowSize);
    std::size_t measuredFrames = 0;
    for (int wait = 0; wait < kMeasureWaitMs && measuredFrames == 0; ++wait)
    {
        measuredFrames = mController->GetPerformanceManager().GetRenderFrames(measured.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(measuredFrames, 0u);
    EXPECT_GT(measured[measuredFrames - 1].mTimes[JuceQuenmarLib::Performance::RenderFrame::kFrame], 0.0f);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);

    const int quietStart = FramesDrawn();
    RunHostLoop(2 * kQuietMs);
    EXPECT_EQ(FramesDrawn(), quietStart) << "frames drawn while nothing changed";
    // From now on every area the texture repaints is tinted anew, so that
    // what changes on the screen is what was repainted.
    RunOnMessageThread([&] { Root().SetShowRepaintZones(true); });
    const juce::Image idle = Screenshot("idle-editor.png", size);
    ASSERT_TRUE(idle.isValid());

    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    JuceQuenmarLib::ISlider* knob = nullptr;
    juce::Rectangle<int> knobArea;
    RunOnMessageThread(
        [&]
        {
            auto* component =
                mController->GetEditor().FindSlotUIBuilder(0)->FindComponentByName("Filter_Cutoff");
            knob = dynamic_cast<JuceQuenmarLib::ISlider*>(component);
            if (component != nullptr)
                knobArea = Root().getLocalArea(component, component->getLocalBounds());
        });
    ASSERT_NE(knob, nullptr);
    const double before =
        mController->getParamNormalized(static_cast<Vst::ParamID>(mController->GetHostParamId(*cutoff)));
    ASSERT_EQ(mController->setParamNormalized(static_cast<Vst::ParamID>(mController->GetHostParamId(*cutoff)),
                                              before < 0.5 ? 0.9 : 0.1),
              kResultOk);
    PluginMessageThread::WaitForPostedWork();
    ASSERT_TRUE(WaitUntilFramesSettle());
    EXPECT_GT(FramesDrawn(), quietStart) << "the change was never drawn";
    // Repainted: the knob and the few other places that show the cutoff or
    // the edited preset (the mark beside its name), never the panel at large.
    const juce::Image turned = Screenshot("idle-editor-cutoff.png", size);
    ASSERT_TRUE(turned.isValid());
    ASSERT_EQ(turned.getBounds(), idle.getBounds());
    juce::int64 changed = 0;
    juce::int64 knobChanges = 0;
    for (int y = 0; y < idle.getHeight(); ++y)
        for (int x = 0; x < idle.getWidth(); ++x)
            if (idle.getPixelAt(x, y) != turned.getPixelAt(x, y))
            {
                ++changed;
                knobChanges += knobArea.contains(x, y) ? 1 : 0;
            }
    const juce::Rectangle<int> knobOnScreen = knobArea.getIntersection(idle.getBounds());
    EXPECT_EQ(knobChanges, static_cast<juce::int64>(knobOnScreen.getWidth()) * knobOnScreen.getHeight())
        << "the knob at " << knobArea.toString() << " was not repainted whole";
    constexpr int kMostRepaintedShare = 50;
    const juce::int64 panelPixels = static_cast<juce::int64>(size.getWidth()) * size.getHeight();
    EXPECT_LT(changed * kMostRepaintedShare, panelPixels) << changed << " pixels repainted";
    // Untinted again, all of it painted afresh: the knob itself has turned.
    RunOnMessageThread([&] { Root().SetShowRepaintZones(false); });
    ASSERT_TRUE(WaitUntilFramesSettle());
    const juce::Image plain = Screenshot("idle-editor-cutoff-plain.png", size);
    ASSERT_TRUE(plain.isValid());
    ASSERT_EQ(plain.getBounds(), idle.getBounds());
    int knobTurned = 0;
    for (int y = knobOnScreen.getY(); y < knobOnScreen.getBottom(); ++y)
        for (int x = knobOnScreen.getX(); x < knobOnScreen.getRight(); ++x)
            knobTurned += idle.getPixelAt(x, y) != plain.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(knobTurned, 0) << "the knob looks the same";

    const int afterChange = FramesDrawn();
    RunHostLoop(2 * kQuietMs);
    EXPECT_EQ(FramesDrawn(), afterChange) << "frames drawn after the change was shown";
    Close(view);
}

/// The editor's own choice for a software OpenGL while it lives: the test
/// programs otherwise keep drawing through Mesa's (TARVEX_EDITOR_OPENGL).
class DefaultSoftwareOpenGLUse
{
public:
    DefaultSoftwareOpenGLUse()
    {
        if (const char* value = std::getenv(kVariable); value != nullptr)
            mSaved = value;
        unsetenv(kVariable);
    }
    ~DefaultSoftwareOpenGLUse()
    {
        if (mSaved.has_value())
            setenv(kVariable, mSaved->c_str(), 1);
    }
    DefaultSoftwareOpenGLUse(const DefaultSoftwareOpenGLUse&) = delete;
    DefaultSoftwareOpenGLUse& operator=(const DefaultSoftwareOpenGLUse&) = delete;

private:
    static constexpr const char* kVariable = "TARVEX_EDITOR_OPENGL";
    std::optional<std::string> mSaved;
};

// On Mesa's software OpenGL the editor gives its context up and paints with
// JUCE's renderer, which redraws only what changed: with the repaint zones
// shown (each repaint tinted anew), a host's change of the cutoff changes
// the screen only around its knob. Pictures: pictures/painted-editor.png and
// pictures/painted-editor-cutoff.png.
TEST_F(EditorIdleTest, OnSoftwareOpenGLTheEditorPaintsOnlyWhatChanges)
{
    const DefaultSoftwareOpenGLUse defaultUse;
    // No editor of this program has met the software renderer yet, so this
    // one makes its context, asks its renderer's name on its render thread
    // and gives the context up when the answer comes: that may be before
    // this case could look, so the giving up is read from what it leaves.
    ASSERT_FALSE(JuceQuenmarLib::DeclarativeUI::WasSoftwareOpenGLFound());
    IPlugView* view = Create();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Attach(*view));
    bool contextGone = false;
    for (int waited = 0; !contextGone && waited < kMostWaitMs; waited += kHostTickMs)
    {
        RunHostLoop(kHostTickMs);
        RunOnMessageThread([&] { contextGone = Root().GetOpenGLContext() == nullptr; });
    }
    ASSERT_TRUE(contextGone) << "the editor kept drawing through the software OpenGL";
    EXPECT_TRUE(JuceQuenmarLib::DeclarativeUI::WasSoftwareOpenGLFound())
        << "the context went without its renderer being found to be software";
    RunOnMessageThread([&] { Root().SetShowRepaintZones(true); });
    RunHostLoop(kQuietMs);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    const juce::Image idle = SettledScreenshot("painted-editor.png", size);
    ASSERT_TRUE(idle.isValid());
    // Painted, not blank: the panel shows many shades.
    std::set<juce::uint32> shades;
    for (int y = 0; y < idle.getHeight(); y += 4)
        for (int x = 0; x < idle.getWidth(); x += 4)
            shades.insert(idle.getPixelAt(x, y).getARGB());
    constexpr std::size_t kFewestShades = 50;
    EXPECT_GT(shades.size(), kFewestShades);

    const std::optional<uint32_t> cutoff =
        GetParamIdFromName(mController->GetSlotInstrument(0), "Filter_Cutoff");
    ASSERT_TRUE(cutoff.has_value());
    juce::Rectangle<int> knobArea;
    RunOnMessageThread(
        [&]
        {
            if (auto* knob =
                    mController->GetEditor().FindSlotUIBuilder(0)->FindComponentByName("Filter_Cutoff"))
                knobArea = Root().getLocalArea(knob, knob->getLocalBounds());
        });
    ASSERT_FALSE(knobArea.isEmpty());
    const auto hostId = static_cast<Vst::ParamID>(mController->GetHostParamId(*cutoff));
    ASSERT_EQ(
        mController->setParamNormalized(hostId, mController->getParamNormalized(hostId) < 0.5 ? 0.9 : 0.1),
        kResultOk);
    PluginMessageThread::WaitForPostedWork();
    RunHostLoop(kQuietMs);
    const juce::Image turned = SettledScreenshot("painted-editor-cutoff.png", size);
    ASSERT_TRUE(turned.isValid());
    ASSERT_EQ(turned.getBounds(), idle.getBounds());
    juce::int64 changed = 0;
    int knobChanges = 0;
    for (int y = 0; y < idle.getHeight(); ++y)
        for (int x = 0; x < idle.getWidth(); ++x)
            if (idle.getPixelAt(x, y) != turned.getPixelAt(x, y))
            {
                ++changed;
                knobChanges += knobArea.contains(x, y) ? 1 : 0;
            }
    EXPECT_GT(knobChanges, 0) << "the knob was not repainted";
    // The knob and the few other places that show the cutoff or the edited preset.
    constexpr int kMostRepaintedShare = 50;
    EXPECT_LT(changed * kMostRepaintedShare, static_cast<juce::int64>(size.getWidth()) * size.getHeight());
    Close(view);

    // The editor opened next paints at once: a context made only to be given
    // up started the rasteriser's threads again at each opening, and the
    // allocator kept megabytes for them every time.
    IPlugView* next = Create();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Attach(*next));
    bool nextContext = true;
    RunOnMessageThread([&] { nextContext = Root().GetOpenGLContext() != nullptr; });
    EXPECT_FALSE(nextContext) << "the next editor made a context on the software OpenGL again";
    RunHostLoop(kQuietMs);
    const juce::Image painted = Screenshot("painted-next-editor.png", size);
    ASSERT_TRUE(painted.isValid());
    std::set<juce::uint32> nextShades;
    for (int y = 0; y < painted.getHeight(); y += 4)
        for (int x = 0; x < painted.getWidth(); x += 4)
            nextShades.insert(painted.getPixelAt(x, y).getARGB());
    EXPECT_GT(nextShades.size(), kFewestShades) << "the next editor is not painted";
    Close(next);
}

// Every open and close of the editor gives back what it made in the X server:
// after one open and close (what the first one makes for good: cursors,
// fonts), 60 more leave this process's X resources as they were.
TEST_F(EditorIdleTest, OpeningAndClosingTheEditorLeavesNoXResourceBehind)
{
    constexpr int kCycles = 60;
    IPlugView* first = Open();
    ASSERT_NE(first, nullptr);
    Close(first);
    PluginMessageThread::WaitForPostedWork();
    const std::map<std::string, long> before = ProcessXResources(mDisplay);
    ASSERT_FALSE(before.empty()) << "the X server does not report this process's resources";
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        IPlugView* view = Open();
        ASSERT_NE(view, nullptr);
        Close(view);
    }
    PluginMessageThread::WaitForPostedWork();
    const std::map<std::string, long> after = ProcessXResources(mDisplay);
    EXPECT_EQ(after, before) << "before: " << Describe(before) << "\nafter " << kCycles
                             << " cycles: " << Describe(after);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
