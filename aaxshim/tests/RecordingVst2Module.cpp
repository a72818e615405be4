// A VST2 effect for the shim's VST2 host tests: the maker's vendor text, a
// vendor version the test sets, a fixed editor rectangle, and a record of the
// MIDI events each event call brought.
#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include <cstring>
#include <vector>

using namespace Quenmar::Vst2;

namespace
{

constexpr int32_t kUniqueId = 0;
constexpr short kEditorWidth = 300;
constexpr short kEditorHeight = 200;

/// One MIDI event as the effect received it, with the event call it came in.
struct ReceivedEvent
{
    int mCall;
    int mDeltaFrames;
    int mFlags;
    unsigned char mStatus;
};
std::vector<ReceivedEvent> gReceived;
int gEventCalls = 0;
int32_t gVendorVersion = 0;
ERect gEditorRect = {0, 0, kEditorHeight, kEditorWidth};

void ReceiveEvents(const VstEvents& events)
{
    ++gEventCalls;
    for (int i = 0; i < events.numEvents; ++i)
    {
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(events.events[i]);
        gReceived.push_back({gEventCalls, midi->deltaFrames, midi->flags, midi->midiData[0]});
    }
}

VstIntPtr Dispatch(AEffect* effect, int opcode, int, VstIntPtr, void* const ptr, float)
{
    switch (opcode)
    {
    case kEffClose:
        delete effect;
        return 1;
    case kEffGetVendorString:
        std::strcpy(static_cast<char*>(ptr), "Quenmar");
        return 1;
    case kEffGetVendorVersion:
        return gVendorVersion;
    case kEffEditGetRect:
        *static_cast<ERect**>(ptr) = &gEditorRect;
        return 1;
    case kEffProcessEvents:
        ReceiveEvents(*static_cast<const VstEvents*>(ptr));
        return 1;
    default:
        return 0;
    }
}

void ProcessReplacing(AEffect*, float**, float** outputs, int frames)
{
    for (int channel = 0; channel < 2; ++channel)
        std::memset(outputs[channel], 0, sizeof(float) * static_cast<size_t>(frames));
}

void SetParameter(AEffect*, int, float) {}

float GetParameter(AEffect*, int)
{
    return 0.0f;
}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback)
{
    auto* effect = new AEffect{};
    effect->magic = Quenmar::Vst2::kEffectMagic;
    effect->dispatcher = &Dispatch;
    effect->setParameter = &SetParameter;
    effect->getParameter = &GetParameter;
    effect->processReplacing = &ProcessReplacing;
    effect->numOutputs = 2;
    effect->uniqueID = kUniqueId;
    return effect;
}

extern "C" __attribute__((visibility("default"))) void SetVendorVersion(int32_t version)
{
    gVendorVersion = version;
}

/// The events received so far: each one's event call, delta frames, flags
/// and status byte, up to room of them; answers how many there were.
extern "C" __attribute__((visibility("default"))) int ReceivedEvents(int* calls, int* deltaFrames, int* flags,
                                                                     unsigned char* status, int room)
{
    const int count = static_cast<int>(gReceived.size());
    for (int i = 0; i < count && i < room; ++i)
    {
        const ReceivedEvent& event = gReceived[static_cast<size_t>(i)];
        calls[i] = event.mCall;
        deltaFrames[i] = event.mDeltaFrames;
        flags[i] = event.mFlags;
        status[i] = event.mStatus;
    }
    return count;
}
