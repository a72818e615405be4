// tarvex-editor-bench: what an open editor costs. It opens a bundle's editor
// in a window of its own on the X display (run it under Xvfb), lets it settle,
// then counts for a while the OpenGL buffer swaps of the process, its CPU time
// (every thread: the plug-in's message and render threads and Mesa's
// software-rendering workers) and the X protocol errors its connections
// receive. The host renders audio at the pace of real time throughout, as a
// host with its transport stopped does: first with nothing changing, then
// while it plays notes (a chord struck every second, the panel's oscilloscope
// showing them), then while the pointer drags a knob up and down, and last
// with the preset search field focused (its caret blinking).
//
//   tarvex-editor-bench BUNDLE.vst3 [--seconds N] [--screenshot FILE.png]
//                       [--knob X,Y] [--search X,Y]
//
// --knob and --search place the knob dragged and the search field clicked, in
// pixels of the editor as it opens; without them the pointer takes the
// shipped panel's filter cutoff knob and, the preset browser shown, its
// search field, where they lie at the editor's size. The screenshot is taken after the notes, the
// oscilloscope showing them.
//
// Swaps are counted by this program's own glXSwapBuffers, which the plug-in's
// library binds to before Mesa's (the executable exports it) and which passes
// every call on.

#include "BundleLibrary.h"
#include "HostError.h"
#include "PluginLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

// Last: Xlib's macros (None, Bool...) would clash with JUCE's names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace juce
{
// JUCE's own step of its message loop (declared in its sources, not its headers).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

std::atomic<long> gSwaps{0};
std::atomic<long> gXErrors{0};
/// X errors by (request code, minor code, error code).
std::mutex gErrorMutex;
std::map<std::tuple<int, int, int>, long> gErrorKinds;

} // namespace

/// Counts and forwards to the library's own.
extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = []
    {
        void* found = dlsym(RTLD_NEXT, "glXSwapBuffers");
        if (found == nullptr)
            if (void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD); library != nullptr)
                found = dlsym(library, "glXSwapBuffers");
        return reinterpret_cast<Swap>(found);
    }();
    ++gSwaps;
    if (real != nullptr)
        real(display, drawable);
}

using namespace Quenmar::Vst3Host;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kDefaultSeconds = 20;
constexpr int kSettleMs = 4000;
constexpr int kIdleSleepMs = 5;
constexpr int kChordPeriodMs = 1000;
constexpr int kChordHoldMs = 700;
constexpr int kChord[] = {48, 55, 60, 64};
constexpr float kVelocity = 0.8f;
/// The targets: an idle editor (swaps a second, and per cent of one core over
/// what the process costs with the editor closed), and one whose displays
/// show notes playing (swaps a second).
constexpr double kIdleSwapsTarget = 2.0;
constexpr double kIdleCpuTarget = 5.0;
constexpr double kPlayingSwapsTarget = 30.0;
/// Per cent of one core while notes play, while a knob is dragged, and what a
/// focused search field may add to the idle editor.
constexpr double kPlayingCpuTarget = 20.0;
constexpr double kDragCpuTarget = 20.0;
constexpr double kSearchCpuOverIdleTarget = 2.0;
/// The drag: the pointer sweeps this many pixels up and back down in a
/// period, one step a frame.
constexpr int kDragSweepPixels = 60;
constexpr int kDragPeriodMs = 2000;
constexpr int kDragStepMs = 16;
constexpr int kPointerSettleMs = 200;
/// Long enough for the last chord's tail to die away and for the
/// oscilloscope's seconds shown to scroll it off.
constexpr int kTraceScrollMs = 5000;
/// The shipped panel's places the pointer uses, as fractions of the
/// editor's size (the panel scales as a whole; its widgets live in the
/// plug-in's own toolkit, out of this host's reach): the filter cutoff knob,
/// the toolbar button that shows the preset browser and its search field.
constexpr float kKnobAt[] = {0.7445f, 0.0660f};
constexpr float kBrowseAt[] = {0.2635f, 0.0165f};
constexpr float kSearchAt[] = {0.0940f, 0.0550f};

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1.0e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int CountXError(Display*, XErrorEvent* event)
{
    ++gXErrors;
    const std::lock_guard<std::mutex> lock(gErrorMutex);
    ++gErrorKinds[{event->request_code, event->minor_code, event->error_code}];
    return 0;
}

void Pump(int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(kIdleSleepMs);
}

class HostWindow : public juce::Component
{
public:
    HostWindow() : juce::Component("tarvex-editor-bench") { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};

struct Figures
{
    double mSeconds = 0.0;
    long mSwaps = 0;
    double mCpuSeconds = 0.0;
    long mXErrors = 0;
    double SwapsPerSecond() const { return static_cast<double>(mSwaps) / mSeconds; }
    double CpuPercent() const { return 100.0 * mCpuSeconds / mSeconds; }
};

/// Measures while `step` runs the host's loop until the time is up.
template <class Step> Figures Measure(int seconds, Step&& step)
{
    {
        const std::lock_guard<std::mutex> lock(gErrorMutex);
        gErrorKinds.clear();
    }
    const long swaps = gSwaps.load();
    const long errors = gXErrors.load();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end)
        step(end);
    Figures figures;
    figures.mSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.mSwaps = gSwaps.load() - swaps;
    figures.mCpuSeconds = CpuSeconds() - cpu;
    figures.mXErrors = gXErrors.load() - errors;
    return figures;
}

/// Renders audio at the pace of real time; with notes, strikes the chord
/// every period and releases it before the next one.
class Player
{
public:
    Player(juce::AudioPluginInstance& plugin, bool notes)
        : mPlugin(plugin), mBuffer(std::max(2, plugin.getTotalNumOutputChannels()), kBlock), mNotes(notes)
    {
        mPlugin.prepareToPlay(kRate, kBlock);
        mStart = Clock::now();
    }
    ~Player()
    {
        // A phase may end just after a chord was struck: it is released, as a
        // host stopping its transport does, so no note sounds on into the next.
        if (mNotes)
        {
            juce::MidiBuffer offs;
            for (const int note : kChord)
                offs.addEvent(juce::MidiMessage::noteOff(1, note), 0);
            mBuffer.clear();
            mPlugin.processBlock(mBuffer, offs);
        }
        mPlugin.releaseResources();
    }

    void Step(Clock::time_point end)
    {
        juce::MidiBuffer midi;
        const long periodFrames = static_cast<long>(kRate) * kChordPeriodMs / 1000;
        const long holdFrames = static_cast<long>(kRate) * kChordHoldMs / 1000;
        for (int offset = 0; mNotes && offset < kBlock; ++offset)
        {
            const long position = (mFrame + offset) % periodFrames;
            for (const int note : kChord)
            {
                if (position == 0)
                    midi.addEvent(juce::MidiMessage::noteOn(1, note, kVelocity), offset);
                else if (position == holdFrames)
                    midi.addEvent(juce::MidiMessage::noteOff(1, note), offset);
            }
        }
        mBuffer.clear();
        mPlugin.processBlock(mBuffer, midi);
        mFrame += kBlock;
        const auto due = mStart + std::chrono::microseconds(
                                      static_cast<long>(static_cast<double>(mFrame) * 1.0e6 / kRate));
        while (Clock::now() < std::min(due, end))
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(1);
    }

private:
    juce::AudioPluginInstance& mPlugin;
    juce::AudioBuffer<float> mBuffer;
    bool mNotes;
    long mFrame = 0;
    Clock::time_point mStart;
};

void PrintErrorKinds()
{
    const std::lock_guard<std::mutex> lock(gErrorMutex);
    for (const auto& [kind, count] : gErrorKinds)
        std::printf("    X error %d on request %d.%d: %ld\n", std::get<2>(kind), std::get<0>(kind),
                    std::get<1>(kind), count);
}

void Print(const char* what, const Figures& figures, double swapsTarget, double cpuTarget)
{
    std::printf("  %-8s %6.1f swaps/s  %6.1f %% of one core  %6.1f X errors/s   (%.1f s)\n", what,
                figures.SwapsPerSecond(), figures.CpuPercent(),
                static_cast<double>(figures.mXErrors) / figures.mSeconds, figures.mSeconds);
    PrintErrorKinds();
    const bool swapsMet = figures.SwapsPerSecond() <= swapsTarget;
    const bool cpuMet = cpuTarget <= 0.0 || figures.CpuPercent() <= cpuTarget;
    if (cpuTarget > 0.0)
        std::printf("    target: at most %.0f swaps/s and %.0f %% of one core (%s)\n", swapsTarget, cpuTarget,
                    swapsMet && cpuMet ? "met" : "not met");
    else
        std::printf("    target: at most %.0f swaps/s (%s)\n", swapsTarget, swapsMet ? "met" : "not met");
}

void Screenshot(const std::string& file, const juce::Component& editor)
{
    if (file.empty())
        return;
    const std::string command = "import -window root -crop " + std::to_string(editor.getWidth()) + "x" +
                                std::to_string(editor.getHeight()) + "+0+0 '" + file + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "tarvex-editor-bench: the screenshot %s failed\n", file.c_str());
}

/// The X server's test extension moves the real pointer over the editor, as
/// a user's mouse would.
class Pointer
{
public:
    Pointer() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay == nullptr)
            throw HostError(kExitLoad, "cannot open the X display for the pointer");
    }
    ~Pointer()
    {
        Button(false);
        XCloseDisplay(mDisplay);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    void Move(int x, int y)
    {
        XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime);
        XFlush(mDisplay);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(mDisplay, 1, down ? True : False, CurrentTime);
        XFlush(mDisplay);
    }

private:
    Display* mDisplay;
};

struct Place
{
    int mX = -1;
    int mY = -1;
    bool IsSet() const { return mX >= 0 && mY >= 0; }
};

Place ParsePlace(const std::string& text)
{
    Place place;
    if (std::sscanf(text.c_str(), "%d,%d", &place.mX, &place.mY) != 2)
        place = Place();
    return place;
}

Place PlaceIn(const juce::Component& editor, Place given, const float (&fraction)[2])
{
    if (given.IsSet())
        return given;
    return {juce::roundToInt(fraction[0] * static_cast<float>(editor.getWidth())),
            juce::roundToInt(fraction[1] * static_cast<float>(editor.getHeight()))};
}

/// The host's loop for a while, rendering as it goes.
void RenderFor(Player& player, int milliseconds)
{
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end)
        player.Step(end);
}

void Click(Pointer& pointer, Player& player, Place place)
{
    pointer.Move(place.mX, place.mY);
    RenderFor(player, kPointerSettleMs);
    pointer.Button(true);
    RenderFor(player, kPointerSettleMs);
    pointer.Button(false);
    RenderFor(player, kPointerSettleMs);
}

/// Silence rendered while the pointer drags the knob up and down.
Figures MeasureDrag(juce::AudioPluginInstance& plugin, Place knob, int seconds)
{
    Player silence(plugin, false);
    // The notes' tail dies away and its trace scrolls off the oscilloscope
    // first: the engine renders meanwhile (a tail held back by a pause in
    // the rendering would show up in the measurement instead).
    RenderFor(silence, kTraceScrollMs);
    Pointer pointer;
    pointer.Move(knob.mX, knob.mY);
    RenderFor(silence, kPointerSettleMs);
    pointer.Button(true);
    RenderFor(silence, kPointerSettleMs);
    const auto start = Clock::now();
    auto nextStep = start;
    const Figures figures =
        Measure(seconds,
                [&](Clock::time_point end)
                {
                    silence.Step(end);
                    if (Clock::now() < nextStep)
                        return;
                    nextStep += std::chrono::milliseconds(kDragStepMs);
                    const auto ms =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() %
                        kDragPeriodMs;
                    const long half = kDragPeriodMs / 2;
                    const long rise = ms < half ? ms : kDragPeriodMs - ms;
                    pointer.Move(knob.mX, knob.mY - static_cast<int>(rise * kDragSweepPixels / half));
                });
    pointer.Move(knob.mX, knob.mY);
    RenderFor(silence, kPointerSettleMs);
    return figures;
}

/// Silence rendered with the search field clicked into (the browser shown
/// first): its caret blinks.
Figures MeasureSearch(juce::AudioPluginInstance& plugin, const juce::Component& editor, Place given,
                      int seconds)
{
    Player silence(plugin, false);
    {
        Pointer pointer;
        if (!given.IsSet())
            Click(pointer, silence, PlaceIn(editor, given, kBrowseAt));
        RenderFor(silence, kSettleMs / 4);
        const Place field = PlaceIn(editor, given, kSearchAt);
        Click(pointer, silence, field);
        std::printf("  (the search field at %d,%d focused)\n", field.mX, field.mY);
        // Settled: the browser's own drawing as it opened is not the caret's.
        RenderFor(silence, kSettleMs);
    }
    return Measure(seconds, [&silence](Clock::time_point end) { silence.Step(end); });
}

} // namespace

int main(int argc, char** argv)
{
    std::string bundlePath;
    std::string screenshot;
    int seconds = kDefaultSeconds;
    Place knobGiven;
    Place searchGiven;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (arg == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else if (arg == "--knob" && i + 1 < argc)
            knobGiven = ParsePlace(argv[++i]);
        else if (arg == "--search" && i + 1 < argc)
            searchGiven = ParsePlace(argv[++i]);
        else
            bundlePath = arg;
    }
    if (bundlePath.empty() || seconds < 1)
    {
        std::fprintf(
            stderr,
            "usage: %s BUNDLE.vst3 [--seconds N] [--screenshot FILE.png] [--knob X,Y] [--search X,Y]\n",
            argv[0]);
        return kExitUsage;
    }
    // As a real host's toolkit: Xlib locked for several threads, and X errors
    // do not end the process (they are counted instead).
    XInitThreads();
    XSetErrorHandler(CountXError);
    try
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const BundleLibrary bundle(bundlePath);
        juce::VST3PluginFormat format;
        std::unique_ptr<juce::AudioPluginInstance> plugin =
            CreatePlugin(format, FindAudioModules(format, bundle).front(), kRate, kBlock);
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
        Pump(kSettleMs);
        // Again after the toolkits may have set theirs: every connection of the process reports here.
        XSetErrorHandler(CountXError);
        std::printf("while the editor opened: %ld X errors\n", gXErrors.load());
        PrintErrorKinds();

        std::printf("editor %dx%d open, %d s each, load average %s\n", editor->getWidth(),
                    editor->getHeight(), seconds, LoadAverage().c_str());
        Figures idle;
        {
            Player silence(*plugin, false);
            idle = Measure(seconds, [&silence](Clock::time_point end) { silence.Step(end); });
        }
        Print("idle", idle, kIdleSwapsTarget, 0.0);
        Figures playing;
        {
            Player player(*plugin, true);
            playing = Measure(seconds, [&player](Clock::time_point end) { player.Step(end); });
        }
        Print("playing", playing, kPlayingSwapsTarget, kPlayingCpuTarget);
        Screenshot(screenshot, *editor);
        const Place knob = PlaceIn(*editor, knobGiven, kKnobAt);
        const Figures drag = MeasureDrag(*plugin, knob, seconds);
        std::printf("  (the knob at %d,%d dragged)\n", knob.mX, knob.mY);
        Print("drag", drag, kPlayingSwapsTarget, kDragCpuTarget);
        const Figures search = MeasureSearch(*plugin, *editor, searchGiven, seconds);
        Print("search", search, kPlayingSwapsTarget, 0.0);
        std::printf(
            "    target: a focused search field adds at most %.0f %% of one core to idle: %.1f %% (%s)\n",
            kSearchCpuOverIdleTarget, search.CpuPercent() - idle.CpuPercent(),
            search.CpuPercent() - idle.CpuPercent() <= kSearchCpuOverIdleTarget ? "met" : "not met");
        window.removeChildComponent(editor.get());
        editor.reset();
        Pump(kSettleMs / 4);
        Figures closed;
        {
            Player silence(*plugin, false);
            closed = Measure(seconds, [&silence](Clock::time_point end) { silence.Step(end); });
        }
        std::printf(
            "  closed   %6.1f %% of one core with the editor closed: the editor's share idle %.1f %%, "
            "playing %.1f %%\n",
            closed.CpuPercent(), idle.CpuPercent() - closed.CpuPercent(),
            playing.CpuPercent() - closed.CpuPercent());
        const double idleShare = idle.CpuPercent() - closed.CpuPercent();
        std::printf("    target: an idle editor costs at most %.0f %% of one core (%s)\n", kIdleCpuTarget,
                    idleShare <= kIdleCpuTarget ? "met" : "not met");
        std::printf("load average after: %s\n", LoadAverage().c_str());
        return kExitOk;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-editor-bench: error: %s\n", error.what());
        return kExitLoad;
    }
}
