// A VST3 host's scan and session in miniature: loads the plug-in library of a
// bundle, reads its factory, makes an instance and leaves in the order given
// on the command line. Hosts leave in every one of these orders (a scanner
// that exits right after reading, a host killed off with instances it never
// released), and each must end with exit code 0.
//
//   tarvex-vst3-scanner <library.so> <order>
//
// Orders: scan (factory read and released), released (instance terminated
// and released, module exit), released-unload (and the library unloaded),
// terminated (terminated, never released), unreleased (neither), unload
// (the library unloaded under an instance never released), active (the
// instance switched on and left so), released-at-exit (released by an exit
// handler of the host, as a host's global objects release theirs), playing
// (an audio thread plays a note block after block, and the main thread
// returns from main while it does), playing-exit-from-thread (the same, but
// another thread calls exit() while the main thread waits for it).
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <dlfcn.h>

#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr int kExitUsage = 2;
constexpr int kExitLoad = 3;
constexpr int kExitInstance = 4;

// A host's references stay reachable from here until the process ends.
void* gLibrary = nullptr;
IPluginFactory* gFactory = nullptr;
Vst::IComponent* gComponent = nullptr;
Vst::HostApplication* gHost = nullptr;

bool ReadFactory()
{
    using GetFactory = IPluginFactory* (*)();
    using Entry = bool (*)(void*);
    if (auto entry = reinterpret_cast<Entry>(dlsym(gLibrary, "ModuleEntry"));
        entry != nullptr && !entry(gLibrary))
        return false;
    auto getFactory = reinterpret_cast<GetFactory>(dlsym(gLibrary, "GetPluginFactory"));
    gFactory = getFactory != nullptr ? getFactory() : nullptr;
    if (gFactory == nullptr)
        return false;
    PFactoryInfo factoryInfo{};
    gFactory->getFactoryInfo(&factoryInfo);
    for (int32 i = 0; i < gFactory->countClasses(); ++i)
    {
        PClassInfo info{};
        gFactory->getClassInfo(i, &info);
    }
    return true;
}

bool MakeInstance()
{
    PClassInfo info{};
    for (int32 i = 0; i < gFactory->countClasses(); ++i)
        if (gFactory->getClassInfo(i, &info) == kResultOk &&
            std::strcmp(info.category, kVstAudioEffectClass) == 0)
            break;
    void* made = nullptr;
    if (gFactory->createInstance(info.cid, Vst::IComponent::iid, &made) != kResultOk || made == nullptr)
        return false;
    gComponent = static_cast<Vst::IComponent*>(made);
    gHost = new Vst::HostApplication();
    if (gComponent->initialize(gHost) != kResultOk)
        return false;
    Vst::IEditController* controller = nullptr;
    if (gComponent->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) ==
        kResultOk)
    {
        controller->getParameterCount();
        controller->release();
    }
    return true;
}

constexpr int32 kBlockFrames = 256;
constexpr double kSampleRate = 48000.0;
constexpr int16 kNotePitch = 48;
/// Blocks the audio thread plays before the process leaves: the exit then
/// comes while the plug-in's own start-up work (its preset database's
/// filling) is still under way.
constexpr int kBlocksBeforeExit = 40;

/// One note-on at the start of the block it is given to, as a host's event
/// list carries it. The host owns it: reference counts are not kept.
class NoteOnList : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getEventCount() override { return 1; }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& event) override
    {
        if (index != 0)
            return kInvalidArgument;
        event = {};
        event.type = Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = kNotePitch;
        event.noteOn.velocity = 1.0f;
        event.noteOn.noteId = -1;
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event&) override { return kResultFalse; }
};

/// Blocks the audio thread has played.
std::atomic<int> gBlocksPlayed{0};

/// Switches the instance on for real-time processing, every audio bus active.
Vst::IAudioProcessor* StartProcessing()
{
    Vst::IAudioProcessor* processor = nullptr;
    if (gComponent->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) !=
        kResultOk)
        return nullptr;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlockFrames, kSampleRate};
    processor->setupProcessing(setup);
    for (const Vst::BusDirection direction : {Vst::kInput, Vst::kOutput})
        for (int32 bus = 0; bus < gComponent->getBusCount(Vst::kAudio, direction); ++bus)
            gComponent->activateBus(Vst::kAudio, direction, bus, true);
    gComponent->setActive(true);
    processor->setProcessing(true);
    return processor;
}

/// A block's buffers for the audio buses of one direction.
struct BusBuffers
{
    explicit BusBuffers(Vst::BusDirection direction)
    {
        const int32 count = gComponent->getBusCount(Vst::kAudio, direction);
        mPointers.resize(static_cast<size_t>(count));
        mBuffers.resize(static_cast<size_t>(count));
        for (int32 bus = 0; bus < count; ++bus)
        {
            Vst::BusInfo info{};
            gComponent->getBusInfo(Vst::kAudio, direction, bus, info);
            for (int32 channel = 0; channel < info.channelCount; ++channel)
                mPointers[bus].push_back(mSamples.emplace_back(kBlockFrames).data());
            mBuffers[bus].numChannels = info.channelCount;
            mBuffers[bus].channelBuffers32 = mPointers[bus].data();
        }
    }

    std::vector<std::vector<float>> mSamples;
    std::vector<std::vector<float*>> mPointers;
    std::vector<Vst::AudioBusBuffers> mBuffers;
};

/// The host's audio thread: the note, then block after block until the
/// process ends.
void PlayForever(Vst::IAudioProcessor* processor)
{
    BusBuffers inputs(Vst::kInput);
    BusBuffers outputs(Vst::kOutput);
    NoteOnList note;
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.numSamples = kBlockFrames;
    data.numInputs = static_cast<int32>(inputs.mBuffers.size());
    data.inputs = inputs.mBuffers.data();
    data.numOutputs = static_cast<int32>(outputs.mBuffers.size());
    data.outputs = outputs.mBuffers.data();
    data.inputEvents = &note;
    for (;;)
    {
        processor->process(data);
        data.inputEvents = nullptr;
        ++gBlocksPlayed;
    }
}

/// Starts the audio thread and returns once it has played for a while.
bool StartPlaying()
{
    Vst::IAudioProcessor* processor = StartProcessing();
    if (processor == nullptr)
        return false;
    std::thread(PlayForever, processor).detach();
    while (gBlocksPlayed.load() < kBlocksBeforeExit)
        std::this_thread::yield();
    return true;
}

void ReleaseInstance()
{
    gComponent->terminate();
    gComponent->release();
    gComponent = nullptr;
    // The SDK's host application counts no references: the host owns it.
    delete gHost;
    gHost = nullptr;
}

void ExitModule()
{
    gFactory->release();
    gFactory = nullptr;
    using Exit = bool (*)();
    if (auto exitModule = reinterpret_cast<Exit>(dlsym(gLibrary, "ModuleExit")))
        exitModule();
}

void Unload()
{
    dlclose(gLibrary);
    gLibrary = nullptr;
}

int Run(const std::string& order)
{
    if (!ReadFactory())
        return kExitLoad;
    if (order == "scan")
    {
        ExitModule();
        return 0;
    }
    if (!MakeInstance())
        return kExitInstance;
    if (order == "released" || order == "released-unload")
    {
        ReleaseInstance();
        ExitModule();
        if (order == "released-unload")
            Unload();
        return 0;
    }
    if (order == "terminated")
    {
        gComponent->terminate();
        return 0;
    }
    if (order == "unreleased")
        return 0;
    if (order == "unload")
    {
        Unload();
        return 0;
    }
    if (order == "active")
    {
        gComponent->setActive(true);
        return 0;
    }
    if (order == "released-at-exit")
    {
        std::atexit([] { ReleaseInstance(); });
        return 0;
    }
    if (order == "playing")
        return StartPlaying() ? 0 : kExitInstance;
    if (order == "playing-exit-from-thread")
    {
        std::thread exiting([] { std::exit(StartPlaying() ? 0 : kExitInstance); });
        // The process ends while this thread waits here.
        exiting.join();
        return kExitUsage;
    }
    std::fprintf(stderr, "unknown order '%s'\n", order.c_str());
    return kExitUsage;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <library.so> <order>\n", argv[0]);
        return kExitUsage;
    }
    gLibrary = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (gLibrary == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return kExitLoad;
    }
    const int code = Run(argv[2]);
    std::printf("left in order %s: %d\n", argv[2], code);
    return code;
}
