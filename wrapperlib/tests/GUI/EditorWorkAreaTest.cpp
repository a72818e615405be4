// The zoom step the editor first opens at, on a screen of 1600 x 1000 (the
// program's own virtual screen): the host puts its own frame around the
// editor (Ardour's plug-in window is 33 pixels taller than the editor it
// holds), and the whole window must stay within the screen's work area.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <juce_gui_basics/juce_gui_basics.h>

#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/tests/GUI/RunLoopFrame.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"

// Last: its macros (Bool, None...) would clash with the names above.
#include <X11/Xlib.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;

/// How much taller than the editor a host's window is: Ardour's, measured.
constexpr int kHostFrameHeight = 33;

using EditorWorkAreaTest = InitialisedController;

TEST_F(EditorWorkAreaTest, TheOpeningStepLeavesRoomForTheHostsFrameInTheWorkArea)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int screen = DefaultScreen(display);
    ASSERT_EQ(DisplayWidth(display, screen), 1600) << "the program's own screen";
    ASSERT_EQ(DisplayHeight(display, screen), 1000);
    const ::Window parent =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1600, 1000, 0, 0, 0x202020);
    XMapWindow(display, parent);
    XSync(display, False);

    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    juce::Rectangle<int> workArea;
    std::string step;
    int largerSteps = 0;
    RunOnMessageThread(
        [&]
        {
            workArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
            step = builder->GetCurrentResolution();
            bool after = false;
            for (const auto& entry : builder->GetResolutions())
            {
                largerSteps += after ? 1 : 0;
                after = after || entry.name == step;
            }
        });
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_LE(size.getHeight() + kHostFrameHeight, workArea.getHeight())
        << step << " opens " << size.getWidth() << " x " << size.getHeight() << " in a work area of "
        << workArea.getWidth() << " x " << workArea.getHeight();
    EXPECT_LE(size.getWidth(), workArea.getWidth());
    EXPECT_GT(largerSteps, 0) << "a larger step stays for the user to choose";

    RunLoopFrame frame;
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                             kPlatformTypeX11EmbedWindowID),
              kResultOk);
    JucedViewComp& root = *mController->GetEditor().GetRootView();
    int frames = 0;
    for (int tries = 0; tries < 500 && frames == 0; ++tries)
    {
        frame.FireTimers();
        RunOnMessageThread([&] { frames = root.GetFramesDrawn(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::filesystem::create_directories("pictures");
    const std::string shot =
        (std::filesystem::current_path() / "pictures" / "opening-step-1600x1000.png").string();
    // The panel's modules, knobs and texts, not an empty window. A drawn
    // frame reaches the screen a little later on a loaded machine.
    std::set<juce::uint32> colours;
    for (int tries = 0; tries < 60 && colours.size() <= 50u; ++tries)
    {
        frame.FireTimers();
        ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
        const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(juce::String(shot)));
        ASSERT_TRUE(image.isValid());
        colours.clear();
        for (int y = 0; y < size.getHeight(); y += 4)
            for (int x = 0; x < size.getWidth(); x += 4)
                colours.insert(image.getPixelAt(x, y).getARGB());
        if (colours.size() <= 50u)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_GT(colours.size(), 50u);
    view->removed();
    view->release();
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
