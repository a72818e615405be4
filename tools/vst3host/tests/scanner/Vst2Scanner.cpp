// A VST2 host's scan helper in miniature: loads the plug-in library, makes an
// instance, reads what a scanner reads and then leaves in the order given on
// the command line. Hosts leave in every one of these orders, and one whose
// scan process crashes marks the plug-in as broken, so each must end with
// exit code 0.
//
//   tarvex-vst2-scanner <library.so> <order>
//   tarvex-vst2-scanner --folder <folder>
//
// Orders: exit (no effClose, library kept), close (effClose, library kept),
// close-unload, unload (dlclose with the instance open), exit-running (audio
// switched on and a block processed, then exit without switching it off),
// two-open (two instances, one closed, exit with the other open),
// close-at-exit (effClose from an exit handler of the host), playing (an
// audio thread plays a note block after block, and the main thread returns
// from main while it does), playing-exit-from-thread (the same, but another
// thread calls exit() while the main thread waits for it).
//
// With --folder it scans a folder as hosts scan their VST2 folders: every
// ".so" in it and in its sub-folders, hidden ones included, is loaded and
// must have the VST2 entry points; a library without them is what hosts
// report as a broken plug-in.
#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar::Vst2;

namespace
{
constexpr int kExitUsage = 2;
constexpr int kExitLoad = 3;
constexpr int kHostVersion = 2400;
constexpr int kBlockFrames = 64;
constexpr float kSampleRate = 48000.0f;
constexpr size_t kTextBuffer = 256;

// A host's references stay reachable from here until the process ends, as in
// a host that never closes what it opened.
void* gLibrary = nullptr;
std::vector<AEffect*> gEffects;

VstIntPtr HostCallback(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == kAudioMasterVersion ? kHostVersion : 0;
}

VstIntPtr Dispatch(AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

AEffect* OpenEffect()
{
    using Entry = AEffect* (*)(::audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(gLibrary, "VSTPluginMain"));
    if (entry == nullptr)
        return nullptr;
    AEffect* effect = entry(&HostCallback);
    if (effect == nullptr || effect->magic != Quenmar::Vst2::kEffectMagic)
        return nullptr;
    Dispatch(effect, kEffOpen);
    char text[kTextBuffer] = {};
    Dispatch(effect, kEffGetEffectName, 0, 0, text);
    Dispatch(effect, kEffGetVendorString, 0, 0, text);
    for (int index = 0; index < effect->numParams && index < 16; ++index)
        Dispatch(effect, kEffGetParamName, index, 0, text);
    gEffects.push_back(effect);
    return effect;
}

void ProcessOneBlock(AEffect* effect)
{
    Dispatch(effect, kEffSetSampleRate, 0, 0, nullptr, kSampleRate);
    Dispatch(effect, kEffSetBlockSize, 0, kBlockFrames);
    Dispatch(effect, kEffMainsChanged, 0, 1);
    std::vector<std::vector<float>> inputs(static_cast<size_t>(effect->numInputs),
                                           std::vector<float>(kBlockFrames));
    std::vector<std::vector<float>> outputs(static_cast<size_t>(effect->numOutputs),
                                            std::vector<float>(kBlockFrames));
    std::vector<float*> in;
    std::vector<float*> out;
    for (auto& channel : inputs)
        in.push_back(channel.data());
    for (auto& channel : outputs)
        out.push_back(channel.data());
    effect->processReplacing(effect, in.data(), out.data(), kBlockFrames);
}

constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kNotePitch = 48;
constexpr unsigned char kNoteVelocity = 100;
/// Blocks the audio thread plays before the process leaves: the exit then
/// comes while the plug-in's own start-up work (its preset database's
/// filling) is still under way.
constexpr int kBlocksBeforeExit = 40;
/// Blocks the audio thread has played.
std::atomic<int> gBlocksPlayed{0};

/// The host's audio thread: a note, then block after block until the process ends.
void PlayForever(AEffect* effect)
{
    VstMidiEvent note{};
    note.type = static_cast<decltype(note.type)>(kMidiType);
    note.byteSize = sizeof note;
    note.midiData[0] = kNoteOn;
    note.midiData[1] = kNotePitch;
    note.midiData[2] = kNoteVelocity;
    // VstEvents ends in a flexible array: room for one pointer after it.
    alignas(VstEvents) unsigned char events[sizeof(VstEvents) + sizeof(VstEvent*)] = {};
    auto* list = reinterpret_cast<VstEvents*>(events);
    list->numEvents = 1;
    list->events[0] = reinterpret_cast<VstEvent*>(&note);
    Dispatch(effect, kEffProcessEvents, 0, 0, list);
    std::vector<std::vector<float>> outputs(static_cast<size_t>(effect->numOutputs),
                                            std::vector<float>(kBlockFrames));
    std::vector<float*> in(static_cast<size_t>(effect->numInputs), nullptr);
    std::vector<float*> out;
    for (auto& channel : outputs)
        out.push_back(channel.data());
    for (;;)
    {
        effect->processReplacing(effect, in.data(), out.data(), kBlockFrames);
        ++gBlocksPlayed;
    }
}

/// Switches the effect on, starts the audio thread and returns once it has
/// played for a while.
void StartPlaying(AEffect* effect)
{
    Dispatch(effect, kEffSetSampleRate, 0, 0, nullptr, kSampleRate);
    Dispatch(effect, kEffSetBlockSize, 0, kBlockFrames);
    Dispatch(effect, kEffMainsChanged, 0, 1);
    std::thread(PlayForever, effect).detach();
    while (gBlocksPlayed.load() < kBlocksBeforeExit)
        std::this_thread::yield();
}

void Close(AEffect* effect)
{
    Dispatch(effect, kEffClose);
    for (auto it = gEffects.begin(); it != gEffects.end(); ++it)
        if (*it == effect)
        {
            gEffects.erase(it);
            break;
        }
}

constexpr int kExitNotAPlugin = 1;

bool HasVst2Entry(const std::filesystem::path& library)
{
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        std::printf("cannot load %s: %s\n", library.c_str(), dlerror());
        return false;
    }
    const bool entry = dlsym(handle, "VSTPluginMain") != nullptr || dlsym(handle, "main") != nullptr;
    dlclose(handle);
    return entry;
}

int ScanFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    int plugins = 0;
    int broken = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || path.extension() != ".so")
            continue;
        const bool plugin = HasVst2Entry(path);
        std::printf("%s: %s\n", path.c_str(), plugin ? "plug-in" : "not a plug-in");
        ++(plugin ? plugins : broken);
    }
    if (plugins == 0)
        return kExitLoad;
    return broken == 0 ? 0 : kExitNotAPlugin;
}

int Run(const std::string& order)
{
    AEffect* effect = OpenEffect();
    if (effect == nullptr)
        return kExitLoad;
    if (order == "exit")
        return 0;
    if (order == "exit-running")
    {
        ProcessOneBlock(effect);
        return 0;
    }
    if (order == "two-open")
    {
        if (OpenEffect() == nullptr)
            return kExitLoad;
        Close(effect);
        return 0;
    }
    if (order == "close-at-exit")
    {
        std::atexit([] { Close(gEffects.front()); });
        return 0;
    }
    if (order == "close")
    {
        Close(effect);
        return 0;
    }
    if (order == "close-unload")
    {
        Close(effect);
        dlclose(gLibrary);
        gLibrary = nullptr;
        return 0;
    }
    if (order == "unload")
    {
        dlclose(gLibrary);
        gLibrary = nullptr;
        return 0;
    }
    if (order == "playing")
    {
        StartPlaying(effect);
        return 0;
    }
    if (order == "playing-exit-from-thread")
    {
        std::thread exiting(
            [effect]
            {
                StartPlaying(effect);
                std::exit(0);
            });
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
    if (argc == 3 && std::string(argv[1]) == "--folder")
        return ScanFolder(argv[2]);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <library.so> <order> | --folder <folder>\n", argv[0]);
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
