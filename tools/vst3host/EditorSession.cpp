#include "BundleLibrary.h"
#include "HostCommands.h"
#include "HostError.h"
#include "MessageLoop.h"
#include "PluginLoader.h"
#include "WavWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Bool...) would clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Quenmar::Vst3Host
{
namespace
{

/// Set once an editor was shown: from then on the process runs Mesa's software
/// OpenGL, whose compiled shader code allocates memory that lives as long as
/// the process and that LeakSanitizer cannot trace to any caller (no unwind
/// information), so no suppression can name it.
std::atomic<bool> gEditorShown{false};

constexpr int kSettleMs = 2500;
constexpr int kDragSteps = 20;
constexpr int kDragStepMs = 25;
constexpr int kAfterDragMs = 800;
// The pointer rests at the end of a drag before the button comes up, so a
// drag-and-drop that follows the pointer on its own timer (as JUCE's does)
// sees it over the target, however slowly a loaded machine runs.
constexpr int kDragRestMs = 300;
/// Pixels by which a drag image may miss the pointer (its edge, rounding).
constexpr int kDragImageSlack = 2;
constexpr int kPressSettleMs = 300;
constexpr int kClickHoldMs = 80;
constexpr int kKeyStepMs = 40;
/// The held half second of a press is rendered in this many pieces, the
/// editor's loop turning this long after each.
constexpr int kHeldPieces = 10;
constexpr int kHeldPieceMs = 50;
/// A peak above this in a rendered block: the pressed key's note sounds.
constexpr float kHeardPeak = 1.0e-4f;
/// A slow build (sanitizers) may take this long before the editor has drawn,
/// or before a drag's edits have reached the plug-in's parameters.
constexpr int kMostWaitMs = 20000;
constexpr int kWaitStepMs = 250;
/// A screenshot with fewer colours than this shows no editor.
constexpr std::size_t kMinScreenshotColours = 4;
constexpr int kXErrorTextSize = 128;

/// The host's top-level window: opaque, so it paints its whole area (the
/// editor covers it once shown).
class HostWindow : public juce::Component
{
public:
    HostWindow() : juce::Component("tarvex-host editor") { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};

std::vector<float> Values(juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (const auto* parameter : plugin.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

std::size_t CountColours(const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return colours.size();
}

/// The top-level windows the X server shows: a drag-and-drop's image is one
/// of its own, made when the drag begins.
std::set<Window> ShownTopLevelWindows(Display* display)
{
    std::set<Window> shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return shown;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
            shown.insert(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

/// Whether a window shown since `before` covers (x, y): the drag image of a
/// drag that has begun and followed the pointer there.
bool DragImageCovers(Display* display, const std::set<Window>& before, int x, int y)
{
    for (Window window : ShownTopLevelWindows(display))
    {
        XWindowAttributes attributes;
        if (before.count(window) != 0 || XGetWindowAttributes(display, window, &attributes) == 0)
            continue;
        if (x >= attributes.x - kDragImageSlack && x <= attributes.x + attributes.width + kDragImageSlack &&
            y >= attributes.y - kDragImageSlack && y <= attributes.y + attributes.height + kDragImageSlack)
            return true;
    }
    return false;
}

/// Delivers messages until the drag image covers (x, y); a drag that never
/// begins is an error, since its release would drop nothing.
void WaitForDragImage(Display* display, const std::set<Window>& before, int x, int y)
{
    for (int waited = 0; !DragImageCovers(display, before, x, y); waited += kWaitStepMs)
    {
        if (waited >= kMostWaitMs)
            throw HostError(kExitRender, "the plug-in's drag did not begin or follow the pointer to " +
                                             std::to_string(x) + "," + std::to_string(y));
        Pump(kWaitStepMs);
    }
}

void MovePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

/// A drag with the X server's test extension: the real pointer moves. A
/// plug-in takes the events on its own message thread, which a loaded machine
/// may hold up for the whole drag; a drag-and-drop therefore waits for the
/// plug-in's drag image after its first step and again at its end, so the
/// release always meets a drag in progress.
void Drag(const HostOptions::EditorDrag& drag)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw HostError(kExitRender, "cannot open the X display for the drag");
    const std::set<Window> before = ShownTopLevelWindows(display);
    const auto stepPoint = [&drag](int step)
    {
        return std::pair<int, int>{drag.mX + drag.mDx * step / kDragSteps,
                                   drag.mY + drag.mDy * step / kDragSteps};
    };
    try
    {
        MovePointer(display, drag.mX, drag.mY);
        Pump(100);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        Pump(100);
        for (int step = 1; step <= kDragSteps; ++step)
        {
            const auto [x, y] = stepPoint(step);
            MovePointer(display, x, y);
            Pump(kDragStepMs);
            if (drag.mDragAndDrop && step == 1)
                WaitForDragImage(display, before, x, y);
        }
        Pump(kDragRestMs);
        if (drag.mDragAndDrop)
        {
            const auto [x, y] = stepPoint(kDragSteps);
            WaitForDragImage(display, before, x, y);
            Pump(kDragRestMs);
        }
    }
    catch (...)
    {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XCloseDisplay(display);
        throw;
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

/// Presses (down true) or releases the first mouse button at (x, y) with the X server's test extension.
void Button(int x, int y, bool down)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw HostError(kExitRender, "cannot open the X display for the press");
    // The pointer moves first and the editor sees it arrive before the button changes.
    XTestFakeMotionEvent(display, -1, x - 1, y, CurrentTime);
    XFlush(display);
    Pump(kPressSettleMs);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    Pump(kPressSettleMs);
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

/// A click of the first button at (x, y) with the X server's test extension.
void Click(int x, int y)
{
    Button(x, y, true);
    Pump(kClickHoldMs);
    // Released where it was pressed: no move in between.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw HostError(kExitRender, "cannot open the X display for the click");
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
}

/// Presses and releases one key (with Shift for a capital) with the X server's test extension.
void PressKey(Display* display, KeySym symbol, bool shift)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        throw HostError(kExitRender, "the X display has no key for a typed character");
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    XFlush(display);
    Pump(kKeyStepMs);
}

KeySym SymbolOf(char c)
{
    if (c == ' ')
        return XK_space;
    if (c == '\n')
        return XK_Return;
    const char lower[2] = {static_cast<char>(std::tolower(static_cast<unsigned char>(c))), '\0'};
    return XStringToKeysym(lower);
}

/// Types letters, digits and spaces into the focused window; a newline presses Return.
void TypeText(const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw HostError(kExitRender, "cannot open the X display for typing");
    try
    {
        for (const char c : text)
            PressKey(display, SymbolOf(c), std::isupper(static_cast<unsigned char>(c)) != 0);
    }
    catch (...)
    {
        XCloseDisplay(display);
        throw;
    }
    XCloseDisplay(display);
}

/// One key by its X name; an unknown name fails the run.
void PressNamedKey(const std::string& name)
{
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == NoSymbol)
        throw HostError(kExitUsage, "no key is named '" + name + "'");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw HostError(kExitRender, "cannot open the X display for a key");
    try
    {
        PressKey(display, symbol, false);
    }
    catch (...)
    {
        XCloseDisplay(display);
        throw;
    }
    XCloseDisplay(display);
}

std::string ShotCommand(const juce::File& file, int width, int height)
{
    return "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+0+0 '" +
           file.getFullPathName().toStdString() + "'";
}

/// The editor's pixels as a picture taken now (an invalid image when the grab failed).
juce::Image Grab(const juce::File& file, int width, int height)
{
    if (std::system(ShotCommand(file, width, height).c_str()) != 0)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
}

bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

/// Renders blocks of audio with no MIDI from the host while the message loop
/// runs: whatever sounds comes from the editor.
void RenderWhile(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int from, int to,
                 int block)
{
    juce::MidiBuffer noMidi;
    juce::AudioBuffer<float> buffer(std::max(2, plugin.getTotalNumOutputChannels()), block);
    for (int start = from; start < to; start += block)
    {
        const int frames = std::min(block, to - start);
        buffer.setSize(buffer.getNumChannels(), frames, false, false, true);
        buffer.clear();
        plugin.processBlock(buffer, noMidi);
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            audio.copyFrom(channel, start, buffer, std::min(channel, buffer.getNumChannels() - 1), 0, frames);
        Pump(5);
    }
}

/// Waits until two pictures of the editor taken a moment apart are the same
/// (a slow build may still be laying the editor out or drawing it), at most
/// kMostWaitMs.
void WaitUntilStill(const juce::File& file, int width, int height)
{
    juce::Image last = Grab(file, width, height);
    for (int waited = 0; waited < kMostWaitMs; waited += kWaitStepMs)
    {
        Pump(kWaitStepMs);
        juce::Image next = Grab(file, width, height);
        if (SamePixels(last, next))
            return;
        last = next;
    }
}

/// One click or typed text of --click/--type: then waits until the plug-in's
/// parameters or the editor's pixels change (a slow build may take long),
/// lets the editor settle, and keeps a picture and, when asked, the state.
void RunAction(juce::AudioPluginInstance& plugin, const HostOptions& options, std::size_t number,
               const juce::File& shot, int width, int height, std::ostream& out)
{
    const HostOptions::EditorAction& action = options.mActions[number];
    const juce::File stepShot = shot.getSiblingFile(shot.getFileNameWithoutExtension() + "-step" +
                                                    juce::String(static_cast<int>(number + 1)) + ".png");
    const juce::Image before = Grab(stepShot, width, height);
    const std::vector<float> valuesBefore = Values(plugin);
    if (action.mKind == HostOptions::EditorAction::Kind::Click)
        Click(action.mX, action.mY);
    else if (action.mKind == HostOptions::EditorAction::Kind::Key)
        PressNamedKey(action.mText);
    else
        TypeText(action.mText);
    Pump(kKeyStepMs);
    // Text ending with Return shows at once, but what Return does (a search
    // field loads its first result) follows after the field's own delay: only
    // a change of the parameters ends that wait.
    const bool endsWithReturn = action.mKind == HostOptions::EditorAction::Kind::Type &&
                                !action.mText.empty() && action.mText.back() == '\n';
    for (int waited = 0; waited < kMostWaitMs; waited += kWaitStepMs)
    {
        if (Values(plugin) != valuesBefore ||
            (!endsWithReturn && !SamePixels(before, Grab(stepShot, width, height))))
            break;
        Pump(kWaitStepMs);
    }
    Pump(kAfterDragMs);
    const std::vector<float> valuesAfter = Values(plugin);
    int changed = 0;
    for (std::size_t i = 0; i < valuesBefore.size() && i < valuesAfter.size(); ++i)
        changed += valuesBefore[i] != valuesAfter[i] ? 1 : 0;
    if (action.mKind == HostOptions::EditorAction::Kind::Click)
        out << "Click at " << action.mX << "," << action.mY;
    else if (action.mKind == HostOptions::EditorAction::Kind::Key)
        out << "Key " << action.mText;
    else
    {
        std::string shown = action.mText;
        if (!shown.empty() && shown.back() == '\n')
            shown = shown.substr(0, shown.size() - 1) + "<Return>";
        out << "Typed '" << shown << "'";
    }
    out << ": " << changed << " parameter(s) changed\n";
    if (std::system(ShotCommand(stepShot, width, height).c_str()) == 0)
        out << "Screenshot: " << stepShot.getFullPathName() << "\n";
    if (!options.mStepStates.empty())
        SaveState(plugin, options.mStepStates + "-" + std::to_string(number + 1) + ".state", out);
}

/// What a user dragging the window's border does: the window takes the size,
/// the hosted editor follows it within what the plug-in accepts, and the
/// window then fits the editor. Waits until the editor has drawn at its new
/// size and keeps a picture of it (FILE-resized.png).
void ResizeEditor(juce::Component& window, juce::Component& editor, int wantedWidth, int wantedHeight,
                  const juce::File& shot, int& width, int& height, std::ostream& out)
{
    const juce::File resizedShot = shot.getSiblingFile(shot.getFileNameWithoutExtension() + "-resized.png");
    const juce::Image before =
        Grab(resizedShot, std::max(width, wantedWidth), std::max(height, wantedHeight));
    window.setSize(wantedWidth, wantedHeight);
    editor.setSize(wantedWidth, wantedHeight);
    Pump(kSettleMs / 2);
    window.setSize(std::max(1, editor.getWidth()), std::max(1, editor.getHeight()));
    width = editor.getWidth();
    height = editor.getHeight();
    for (int waited = 0; waited < kMostWaitMs; waited += kWaitStepMs)
    {
        Pump(kWaitStepMs);
        if (!SamePixels(before,
                        Grab(resizedShot, std::max(width, wantedWidth), std::max(height, wantedHeight))))
            break;
    }
    WaitUntilStill(resizedShot, width, height);
    out << "Resized to " << wantedWidth << "x" << wantedHeight << ": editor " << width << "x" << height
        << "\n";
    if (std::system(ShotCommand(resizedShot, width, height).c_str()) == 0)
        out << "Screenshot: " << resizedShot.getFullPathName() << " ("
            << CountColours(juce::ImageFileFormat::loadFrom(resizedShot)) << " colours)\n";
}

/// What GDK's handler does in a GTK 2 host with an X error on any of the
/// process's connections, its own or another library's: it prints the error
/// and ends the process.
int EndProcessOnXError(Display* display, XErrorEvent* event)
{
    char text[kXErrorTextSize] = {};
    XGetErrorText(display, event->error_code, text, sizeof text - 1);
    std::fprintf(stderr,
                 "tarvex-host: X error '%s' (error code %d, request code %d, minor code %d, serial %lu)"
                 ": the host ends, as a GTK 2 host does\n",
                 text, event->error_code, event->request_code, event->minor_code, event->serial);
    std::fflush(stderr);
    // From whichever thread read the error: no exit handlers under the
    // threads still running.
    std::_Exit(kExitXError);
}

} // namespace

void NoteEditorShown()
{
    gEditorShown = true;
}

void PrepareEditorHost(const HostOptions& options)
{
    // What the toolkits of real hosts do: Xlib locks its displays for
    // several threads, and X protocol errors end the process (GTK 2) or do
    // not (GTK 3 and Qt, for the connections they did not open).
    XInitThreads();
    if (options.mFatalXErrors)
        XSetErrorHandler(&EndProcessOnXError);
    else
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

void RunEditor(const HostOptions& options, std::ostream& out)
{
    const BundleLibrary bundle(options.mBundle);
    juce::VST3PluginFormat format;
    const std::vector<juce::PluginDescription> modules = FindAudioModules(format, bundle);
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        CreatePlugin(format, modules.front(), options.mSampleRate, options.mBlockSize);
    out << "Plug-in: " << plugin->getName() << "\n";
    NoteEditorShown();
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    if (editor == nullptr)
        throw HostError(kExitLoad, "the plug-in has no editor");

    HostWindow window;
    window.addAndMakeVisible(editor.get());
    window.setBounds(0, 0, std::max(1, editor->getWidth()), std::max(1, editor->getHeight()));
    window.addToDesktop(0);
    window.setVisible(true);
    Pump(kSettleMs);
    window.setSize(std::max(1, editor->getWidth()), std::max(1, editor->getHeight()));
    Pump(kSettleMs / 2);
    const int shownWidth = editor->getWidth();
    const int shownHeight = editor->getHeight();
    out << "Editor: " << shownWidth << "x" << shownHeight << "\n";
    if (shownWidth <= 1 || shownHeight <= 1)
        throw HostError(kExitRender, "the editor has no size");

    const juce::File shot =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(options.mScreenshot));
    const std::string command = ShotCommand(shot, shownWidth, shownHeight);
    std::size_t colours = 0;
    for (int waited = 0;; waited += kWaitStepMs)
    {
        if (std::system(command.c_str()) != 0)
            throw HostError(kExitRender, "the screenshot failed (is there an X display?)");
        const juce::Image image = juce::ImageFileFormat::loadFrom(shot);
        colours = image.isValid() ? CountColours(image) : 0;
        if (colours >= kMinScreenshotColours || waited >= kMostWaitMs)
            break;
        Pump(kWaitStepMs);
    }
    out << "Screenshot: " << shot.getFullPathName() << " (" << colours << " colours)\n";
    if (colours < kMinScreenshotColours)
        throw HostError(kExitRender, "the editor's window shows nothing");

    int width = shownWidth;
    int height = shownHeight;
    if (options.mResizeWidth > 0)
        ResizeEditor(window, *editor, options.mResizeWidth, options.mResizeHeight, shot, width, height, out);

    for (std::size_t number = 0; number < options.mDrags.size(); ++number)
    {
        const HostOptions::EditorDrag& drag = options.mDrags[number];
        const std::vector<float> before = Values(*plugin);
        Drag(drag);
        Pump(kAfterDragMs);
        std::vector<float> after = Values(*plugin);
        for (int waited = 0; after == before && waited < kMostWaitMs; waited += kWaitStepMs)
        {
            Pump(kWaitStepMs);
            after = Values(*plugin);
        }
        int changed = 0;
        const auto& parameters = plugin->getParameters();
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
            if (before[i] != after[i])
            {
                ++changed;
                out << "Changed: " << parameters[static_cast<int>(i)]->getName(1024) << " " << before[i]
                    << " -> " << after[i] << "\n";
            }
        out << (drag.mDragAndDrop ? "Drop" : "Drag") << " from " << drag.mX << "," << drag.mY << " by ";
        if (drag.mDx != 0)
            out << drag.mDx << ",";
        out << drag.mDy << ": " << changed << " parameter(s) changed\n";
        // After every drag but a single one, a picture of what it left (FILE-drag1.png...).
        if (options.mDrags.size() > 1)
        {
            const juce::File dragShot =
                shot.getSiblingFile(shot.getFileNameWithoutExtension() + "-drag" +
                                    juce::String(static_cast<int>(number + 1)) + ".png");
            const std::string dragCommand = "import -window root -crop " + std::to_string(width) + "x" +
                                            std::to_string(height) + "+0+0 '" +
                                            dragShot.getFullPathName().toStdString() + "'";
            if (std::system(dragCommand.c_str()) == 0)
                out << "Screenshot: " << dragShot.getFullPathName() << "\n";
        }
    }
    // The steps start from an editor at rest (a slow build may still be laying
    // it out), so that the first click meets what it aims at. A focused text
    // field's caret blinks, so later steps wait on their own changes instead.
    if (!options.mActions.empty())
        WaitUntilStill(shot.getSiblingFile(shot.getFileNameWithoutExtension() + "-still.png"), width, height);
    for (std::size_t number = 0; number < options.mActions.size(); ++number)
        RunAction(*plugin, options, number, shot, width, height, out);
    // What the drags left, for a render to play (the turned knob heard).
    if (!options.mSaveState.empty())
        SaveState(*plugin, options.mSaveState, out);
    if (options.mPressX >= 0)
    {
        // A quarter second of silence, the press held for a second, then the release tail.
        const int rate = static_cast<int>(options.mSampleRate);
        const int block = options.mBlockSize;
        juce::AudioBuffer<float> audio(2, rate * 2);
        audio.clear();
        plugin->prepareToPlay(options.mSampleRate, block);
        RenderWhile(*plugin, audio, 0, rate / 4, block);
        Button(options.mPressX, options.mPressY, true);
        // The press reaches the editor through the X server's event queue;
        // a slow build (sanitizers) may take longer before its note sounds.
        Pump(kAfterDragMs);
        juce::AudioBuffer<float> probe(2, block);
        for (int waited = 0; waited < kMostWaitMs; waited += kWaitStepMs)
        {
            RenderWhile(*plugin, probe, 0, block, block);
            if (probe.getMagnitude(0, 0, block) > kHeardPeak)
                break;
            Pump(kWaitStepMs);
        }
        // Rendered in pieces with the editor's loop turning between them, as a
        // host's playback gives it time: a view that follows the output (the
        // scope) draws the held note before the picture, however slow the build.
        const int piece = rate / 2 / kHeldPieces;
        for (int at = rate / 4; at < rate * 3 / 4; at += piece)
        {
            RenderWhile(*plugin, audio, at, std::min(at + piece, rate * 3 / 4), block);
            Pump(kHeldPieceMs);
        }
        // The held key as the user sees it.
        const std::string heldShot = "import -window root -crop " + std::to_string(width) + "x" +
                                     std::to_string(height) + "+0+0 '" +
                                     shot.getFullPathName().toStdString() + ".held.png'";
        if (std::system(heldShot.c_str()) != 0)
            out << "The screenshot of the held key failed\n";
        RenderWhile(*plugin, audio, rate * 3 / 4, rate * 5 / 4, block);
        Button(options.mPressX, options.mPressY, false);
        RenderWhile(*plugin, audio, rate * 5 / 4, rate * 2, block);
        const float before = audio.getMagnitude(0, 0, rate / 4);
        const float held = audio.getMagnitude(0, rate / 2, rate / 2);
        out << "Press at " << options.mPressX << "," << options.mPressY << ": peak " << before << " before, "
            << held << " while held\n";
        if (!options.mOutput.empty())
            WriteWav24(juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(options.mOutput)),
                       audio, options.mSampleRate);
    }
    window.removeChildComponent(editor.get());
    editor.reset();
    Pump(200);
}

} // namespace Quenmar::Vst3Host

/// Leak checking stays on in every mode but the editor's (see gEditorShown);
/// AddressSanitizer's other checks stay on. The sanitizer runtime is a shared
/// library, so the hook is exported (CMakeLists.txt).
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    return Quenmar::Vst3Host::gEditorShown ? 1 : 0;
}
