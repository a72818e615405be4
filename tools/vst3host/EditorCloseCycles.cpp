#include "BundleLibrary.h"
#include "HostCommands.h"
#include "HostError.h"
#include "PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Bool...) would clash with JUCE's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace juce
{
// JUCE's own step of its message loop (declared in its sources, not its headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Quenmar::Vst3Host
{
namespace
{

/// A slow build (sanitizers) may take this long before the editor has drawn
/// or the window manager has framed or released the window.
constexpr int kMostWaitMs = 20000;
constexpr int kWaitStepMs = 50;
/// A screenshot with fewer colours than this shows no editor.
constexpr std::size_t kMinShotColours = 4;
/// _NET_CLOSE_WINDOW's source: a pager or other tool acting for the user.
constexpr long kSourcePager = 2;
constexpr int kClientMessageFormat = 32;
/// Where the user clicks into the editor before closing it, from its
/// bottom-left corner: the panel's edge, no control.
constexpr int kFocusClickInset = 3;
constexpr int kClickHoldMs = 80;

/// A framed top-level window that remembers the window manager's request to close it.
class ClosableHostWindow : public juce::Component
{
public:
    ClosableHostWindow() : juce::Component("tarvex-host editor") { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    void userTriedToCloseWindow() override { mCloseAsked = true; }
    bool CloseAsked() const { return mCloseAsked; }

private:
    bool mCloseAsked = false;
};

void Pump(int milliseconds)
{
    const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(5);
}

/// Delivers messages until `done` holds; a wait that never ends is an error.
template <class Done> void PumpUntil(Done&& done, const std::string& what)
{
    for (int waited = 0; !done(); waited += kWaitStepMs)
    {
        if (waited >= kMostWaitMs)
            throw HostError(kExitRender, what);
        Pump(kWaitStepMs);
    }
}

/// The test connection of the host's checks: kept apart from the toolkit's,
/// as a window manager's view of the screen would be.
class ScreenView
{
public:
    ScreenView() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay == nullptr)
            throw HostError(kExitRender, "cannot open the X display");
    }
    ~ScreenView() { XCloseDisplay(mDisplay); }
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;

    /// Whether a window manager has put the window into a frame of its own.
    bool IsFramed(Window window) const
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(mDisplay, window, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        return parent != root;
    }

    /// Whether the window with the keyboard focus is one of the window's
    /// own (the editor's, say), not the window itself.
    bool HoldsFocusBelow(Window window) const
    {
        Window focused = 0;
        int revertTo = 0;
        XGetInputFocus(mDisplay, &focused, &revertTo);
        if (focused == window || focused == PointerRoot || focused == 0)
            return false;
        for (Window walked = focused; walked != 0;)
        {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(mDisplay, walked, &root, &parent, &children, &count) == 0)
                return false;
            if (children != nullptr)
                XFree(children);
            if (parent == window)
                return true;
            walked = parent == root ? 0 : parent;
        }
        return false;
    }

    /// A click of the first button at (x, y) of the window, with the X server's test extension.
    void Click(Window window, int x, int y) const
    {
        int screenX = 0;
        int screenY = 0;
        Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &screenX, &screenY,
                              &child);
        XTestFakeMotionEvent(mDisplay, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
        XFlush(mDisplay);
        Pump(kClickHoldMs);
        XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
        XFlush(mDisplay);
    }

    bool IsShown(Window window) const
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(mDisplay, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /// What a user's click on the frame's close button does: the window
    /// manager is asked to close the window and asks its client in turn.
    void AskWindowManagerToClose(Window window) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(mDisplay, "_NET_CLOSE_WINDOW", False);
        event.xclient.format = kClientMessageFormat;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = kSourcePager;
        XSendEvent(mDisplay, DefaultRootWindow(mDisplay), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(mDisplay);
    }

    /// "import"'s crop of the window's area on the screen.
    std::string CropOf(Window window, int width, int height) const
    {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
        return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
               std::to_string(y);
    }

private:
    Display* const mDisplay;
};

std::size_t CountColours(const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return colours.size();
}

/// A screenshot of the window's area (the editor's OpenGL drawing included) and its colours.
std::size_t ShotColours(const ScreenView& screen, Window window, const juce::Component& editor,
                        const juce::File& shot)
{
    const std::string command =
        "import -window root -crop " +
        screen.CropOf(window, std::max(1, editor.getWidth()), std::max(1, editor.getHeight())) + " '" +
        shot.getFullPathName().toStdString() + "'";
    if (std::system(command.c_str()) != 0)
        return 0;
    const juce::Image image = juce::ImageFileFormat::loadFrom(shot);
    return image.isValid() ? CountColours(image) : 0;
}

/// One open and close of the editor in a framed window: shown until the
/// window manager framed it and the editor drew, then closed as a user
/// closes it, through the window manager; the host hides its window as GTK
/// hosts do, and once the window manager has let it go, deletes the editor.
void OpenAndClose(juce::AudioPluginInstance& plugin, const ScreenView& screen, const juce::File& shot,
                  std::ostream& out)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
        throw HostError(kExitLoad, "the plug-in has no editor");
    auto window = std::make_unique<ClosableHostWindow>();
    window->addAndMakeVisible(editor.get());
    window->setBounds(0, 0, std::max(1, editor->getWidth()), std::max(1, editor->getHeight()));
    window->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    window->setVisible(true);
    const auto client = reinterpret_cast<Window>(window->getPeer()->getNativeHandle());
    PumpUntil([&] { return screen.IsFramed(client) && screen.IsShown(client); },
              "the window manager did not frame the editor's window");
    std::size_t colours = 0;
    PumpUntil(
        [&]
        {
            colours = ShotColours(screen, client, *editor, shot);
            return colours >= kMinShotColours;
        },
        "the editor's window shows nothing");
    out << "Screenshot: " << shot.getFullPathName() << " (" << colours << " colours)\n";

    // The user works in the editor, which takes the keyboard focus, then
    // closes its window.
    screen.Click(client, kFocusClickInset, editor->getHeight() - kFocusClickInset);
    bool focused = false;
    for (int waited = 0; !focused && waited < kMostWaitMs / 10; waited += kWaitStepMs)
    {
        Pump(kWaitStepMs);
        focused = screen.HoldsFocusBelow(client);
    }
    out << "Focus: " << (focused ? "editor" : "not the editor") << "\n";
    screen.AskWindowManagerToClose(client);
    PumpUntil([&] { return window->CloseAsked(); }, "the window manager did not ask to close the window");
    window->setVisible(false);
    PumpUntil([&] { return !screen.IsFramed(client); }, "the window manager kept the hidden window's frame");
    Pump(kWaitStepMs);
    window->removeChildComponent(editor.get());
    editor.reset();
    window.reset();
    Pump(kWaitStepMs);
}

} // namespace

void RunEditorCloseCycles(const HostOptions& options, std::ostream& out)
{
    const BundleLibrary bundle(options.mBundle);
    juce::VST3PluginFormat format;
    const std::vector<juce::PluginDescription> modules = FindAudioModules(format, bundle);
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        CreatePlugin(format, modules.front(), options.mSampleRate, options.mBlockSize);
    out << "Plug-in: " << plugin->getName() << "\n";
    NoteEditorShown();
    const ScreenView screen;
    const juce::File first =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(options.mScreenshot));
    const juce::File last = first.getSiblingFile(first.getFileNameWithoutExtension() + "-last.png");
    for (int cycle = 1; cycle <= options.mCloseCycles; ++cycle)
    {
        OpenAndClose(*plugin, screen, cycle == 1 ? first : last, out);
        out << "Closed " << cycle << " of " << options.mCloseCycles << "\n" << std::flush;
    }
}

} // namespace Quenmar::Vst3Host
