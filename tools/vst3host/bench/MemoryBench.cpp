// tarvex-memory-bench: the host's memory over cycles of what a host does to a
// plug-in all day, the plug-in's library loaded once for the whole run, as
// hosts keep it:
//   add-remove  an instance made, prepared, played, released and destroyed
//               (a plug-in added to a track and removed again);
//   reopen      a song saved and opened again: the state the last instance
//               saved is set on a new instance, which is prepared, played,
//               saved and destroyed;
//   none        the same cycle without any instance: the host's own baseline.
// With --editor each instance's editor is opened in a window, drawn and closed
// in its cycle (this needs an X display). --vst2 takes a VST2 library through
// JUCE's VST2 host instead of a VST3 bundle, to compare a peer plug-in.
// After each cycle the host's message loop runs until it is idle, then the
// heap in use (bytes handed out by the allocator and not given back) and the
// resident memory are read; the report gives their growth per cycle after the
// warm-up cycles, told apart from one-off steps (MemoryTrend.h). With
// --max-growth-kb the program fails (exit code 5) when the heap grows by more
// than that per cycle.
//
//   tarvex-memory-bench BUNDLE.vst3|--vst2 LIBRARY.so [--cycle add-remove|reopen|none]
//                       [--editor] [--runs N] [--max-growth-kb KB]

#include "HostCommands.h"
#include "HostError.h"
#include "LoadedPlugin.h"
#include "MemoryTrend.h"
#include "MessageLoop.h"
#include "PluginLoader.h"

#include "HeapMemory.h"
#include "ProcessMemory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Quenmar::Vst3Host;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kChannels = 2;
constexpr int kDefaultRuns = 30;
/// Blocks played in each cycle, a note struck in the first and released half-way.
constexpr int kPlayedBlocks = 40;
constexpr int kNote = 60;
constexpr juce::uint8 kVelocity = 100;
/// Cycles left out of the trend: the first ones fill caches that stay (the
/// system's font and X caches, the allocator's arenas, the plug-in's shared data).
constexpr std::size_t kWarmUpCycles = 4;
constexpr double kBytesPerKilobyte = 1024.0;
constexpr int kExitGrowth = 5;
/// How long an editor stays open in its cycle: long enough to lay out and draw
/// its panel and run its timers a few times.
constexpr int kEditorShownMs = 1000;

enum class Cycle
{
    AddRemove,
    Reopen,
    None
};

struct Options
{
    std::string mPlugin;
    bool mVst2 = false;
    Cycle mCycle = Cycle::AddRemove;
    bool mEditor = false;
    int mRuns = kDefaultRuns;
    double mMaxGrowthKb = -1.0;
};

const char* CycleName(Cycle cycle)
{
    switch (cycle)
    {
    case Cycle::AddRemove:
        return "add-remove";
    case Cycle::Reopen:
        return "reopen";
    case Cycle::None:
        return "none";
    }
    return "";
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue)
            options.mRuns = std::atoi(argv[++i]);
        else if (arg == "--max-growth-kb" && hasValue)
            options.mMaxGrowthKb = std::atof(argv[++i]);
        else if (arg == "--vst2" && hasValue)
        {
            options.mVst2 = true;
            options.mPlugin = argv[++i];
        }
        else if (arg == "--cycle" && hasValue)
        {
            const std::string name = argv[++i];
            if (name == CycleName(Cycle::AddRemove))
                options.mCycle = Cycle::AddRemove;
            else if (name == CycleName(Cycle::Reopen))
                options.mCycle = Cycle::Reopen;
            else if (name == CycleName(Cycle::None))
                options.mCycle = Cycle::None;
            else
                return false;
        }
        else if (arg == "--editor")
            options.mEditor = true;
        else if (!arg.empty() && arg[0] != '-')
            options.mPlugin = arg;
        else
            return false;
    }
    return !options.mPlugin.empty() && options.mRuns >= static_cast<int>(kWarmUpCycles) + 3;
}

/// Plays the blocks a cycle plays: a note struck, then released half-way.
void Play(juce::AudioPluginInstance* plugin, juce::AudioBuffer<float>& audio)
{
    juce::MidiBuffer midi;
    for (int block = 0; block < kPlayedBlocks; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, kNote, kVelocity), 0);
        if (block == kPlayedBlocks / 2)
            midi.addEvent(juce::MidiMessage::noteOff(1, kNote), 0);
        audio.clear();
        if (plugin != nullptr)
            plugin->processBlock(audio, midi);
    }
}

/// Opens the instance's editor in a window of its own, lets it draw, closes it.
void ShowEditorOnce(juce::AudioPluginInstance& plugin)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
        throw HostError(kExitLoad, "the plug-in has no editor");
    juce::Component window("tarvex-memory-bench editor");
    window.setOpaque(true);
    window.addAndMakeVisible(editor.get());
    window.setBounds(0, 0, std::max(1, editor->getWidth()), std::max(1, editor->getHeight()));
    window.addToDesktop(0);
    window.setVisible(true);
    Pump(kEditorShownMs);
    window.removeChildComponent(editor.get());
    editor.reset();
}

/// One cycle; `song` is the state the last reopen cycle saved (empty at first).
void RunCycle(const Options& options, LoadedPlugin& loaded, juce::MemoryBlock& song,
              juce::AudioBuffer<float>& audio)
{
    if (options.mCycle == Cycle::None)
    {
        Play(nullptr, audio);
        return;
    }
    auto plugin = CreatePlugin(*loaded.mFormat, loaded.mClasses.front(), kRate, kBlock);
    if (options.mCycle == Cycle::Reopen && song.getSize() > 0)
        plugin->setStateInformation(song.getData(), static_cast<int>(song.getSize()));
    plugin->prepareToPlay(kRate, kBlock);
    Play(plugin.get(), audio);
    if (options.mEditor)
        ShowEditorOnce(*plugin);
    if (options.mCycle == Cycle::Reopen)
    {
        song.reset();
        plugin->getStateInformation(song);
    }
    plugin->releaseResources();
    plugin.reset();
}

struct Figures
{
    std::vector<double> mHeapKb;
    std::vector<double> mResidentKb;
};

void ReadFigures(Figures& figures)
{
    Quenmar::Platform::ProcessMemory memory;
    if (!Quenmar::Platform::ReadProcessMemory(memory))
        throw HostError(kExitLoad, "the process's memory figures cannot be read");
    figures.mResidentKb.push_back(static_cast<double>(memory.mResidentBytes) / kBytesPerKilobyte);
    figures.mHeapKb.push_back(static_cast<double>(Quenmar::Platform::HeapBytesInUse()) / kBytesPerKilobyte);
}

/// Prints the figures after each cycle and answers their growth per warm cycle (kB).
double Report(const char* what, const std::vector<double>& kb)
{
    std::printf("%s after each cycle (kB):", what);
    for (const double value : kb)
        std::printf(" %.0f", value);
    const double growth = GrowthPerCycle(kb, kWarmUpCycles);
    std::printf("\n  growth per cycle after %zu warm-up cycles: %.1f kB (first to last: %.0f kB)\n",
                kWarmUpCycles, growth, kb.back() - kb.front());
    return growth;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s BUNDLE.vst3|--vst2 LIBRARY.so [--cycle add-remove|reopen|none] [--editor]\n"
                     "       [--runs N (at least %zu)] [--max-growth-kb KB]\n",
                     argv[0], kWarmUpCycles + 3);
        return kExitUsage;
    }
    try
    {
        if (options.mEditor)
            PrepareEditorHost(HostOptions{});
        juce::ScopedJuceInitialiser_GUI juce;
        LoadedPlugin loaded(options.mPlugin, options.mVst2);
        juce::AudioBuffer<float> audio(kChannels, kBlock);
        juce::MemoryBlock song;
        Figures figures;
        for (int cycle = 0; cycle < options.mRuns; ++cycle)
        {
            RunCycle(options, loaded, song, audio);
            PumpUntilIdle();
            ReadFigures(figures);
        }
        std::printf("%s cycles of %s%s (%d, %.0f Hz, block %d)\n", CycleName(options.mCycle),
                    loaded.mClasses.front().name.toRawUTF8(), options.mEditor ? " with its editor" : "",
                    options.mRuns, kRate, kBlock);
        const double heapGrowth = Report("heap in use", figures.mHeapKb);
        Report("resident memory", figures.mResidentKb);
        if (options.mMaxGrowthKb >= 0.0 && heapGrowth > options.mMaxGrowthKb)
        {
            std::fprintf(stderr, "tarvex-memory-bench: the heap grows %.1f kB per cycle (at most %.1f)\n",
                         heapGrowth, options.mMaxGrowthKb);
            return kExitGrowth;
        }
        return kExitOk;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "tarvex-memory-bench: error: %s\n", error.what());
        return kExitLoad;
    }
}
