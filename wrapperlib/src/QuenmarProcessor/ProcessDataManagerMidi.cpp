// ProcessDataManager: host MIDI to engine events, the hand-over between engine
// instances, engine MIDI back to the host and the reflection of played notes.

#include "wrapperlib/src/QuenmarProcessor/ProcessDataManager.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/IEngineHostOwner.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataManagerQueues.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::WrapperLib
{

using Steinberg::Vst::Event;

namespace
{
constexpr int32_t kStateWaitingForFirstNote = 1;
constexpr int32_t kStateDeferring = 2;
constexpr int32_t kStateClosing = 4;
constexpr uint32_t kPolyPressureController = 131;
constexpr Steinberg::uint32 kSysexDataType = 0;

bool IsNoteOn(const EngineMidiEvent& event)
{
    return (event.mStatus & 0xF0) == 0x90 && event.mData2 != 0;
}

bool IsNoteOff(const EngineMidiEvent& event)
{
    return (event.mStatus & 0xF0) == 0x80 || ((event.mStatus & 0xF0) == 0x90 && event.mData2 == 0);
}

uint8_t ToByte(float normalized)
{
    return static_cast<uint8_t>(static_cast<int>(normalized * 127.0f));
}

/// A three-byte channel message: the status nibble with the channel, the
/// key, and the normalised value as a 7-bit byte.
void FillChannelEvent(EngineMidiEvent& event, uint8_t status, int32_t channel, int32_t key, float value)
{
    event.mStatus = static_cast<uint8_t>(status | (channel & 0x0F));
    event.mData1 = static_cast<uint8_t>(key);
    event.mData2 = ToByte(value);
    event.mLength = 3;
}
} // namespace

bool ProcessDataManager::SteinbergToQuenmarMIDIPacket(const Event& hostEvent, EngineMidiEvent& event)
{
    event.mSampleOffset = BlockOffset(hostEvent.sampleOffset);
    switch (hostEvent.type)
    {
    case Event::kNoteOnEvent:
        FillChannelEvent(event, 0x90, hostEvent.noteOn.channel, hostEvent.noteOn.pitch,
                         hostEvent.noteOn.velocity);
        HostLog::Log("midi", LogLevel::Notice,
                     "Quenmar::WrapperLib::ProcessDataManager::SteinbergToQuenmarMIDIPacket", __LINE__,
                     " send note ON ", static_cast<int>(event.mData1), " vel ",
                     static_cast<int>(event.mData2));
        return true;
    case Event::kNoteOffEvent:
        FillChannelEvent(event, 0x80, hostEvent.noteOff.channel, hostEvent.noteOff.pitch,
                         hostEvent.noteOff.velocity);
        HostLog::Log("midi", LogLevel::Notice,
                     "Quenmar::WrapperLib::ProcessDataManager::SteinbergToQuenmarMIDIPacket", __LINE__,
                     " send note OFF");
        return true;
    case Event::kPolyPressureEvent:
        FillChannelEvent(event, 0xA0, hostEvent.polyPressure.channel, hostEvent.polyPressure.pitch,
                         hostEvent.polyPressure.pressure);
        HostLog::Log("midi", LogLevel::Notice,
                     "Quenmar::WrapperLib::ProcessDataManager::SteinbergToQuenmarMIDIPacket", __LINE__,
                     " send PolyPressure ", static_cast<int>(event.mData1), " vel ",
                     static_cast<int>(event.mData2));
        return true;
    case Event::kDataEvent:
    {
        const uint8_t first =
            hostEvent.data.size > 0 && hostEvent.data.bytes != nullptr ? hostEvent.data.bytes[0] : 0;
        if (first >= 0xA0 && first <= 0xAF)
            HostLog::Log("midi", LogLevel::Notice, "Receive Polyphonic aftertouch event : ignored");
        else if (first >= 0xB0 && first <= 0xBF)
            HostLog::Log("midi", LogLevel::Notice, "Receive CC event : ignored");
        else if (first >= 0xC0 && first <= 0xCF)
            HostLog::Log("midi", LogLevel::Notice,
                         "Receive Program change event : already processed in processor");
        else if (first >= 0xD0 && first <= 0xDF)
            HostLog::Log("midi", LogLevel::Notice, "Receive Channel Aftertouch event : ignored");
        else if (first >= 0xE0 && first <= 0xEF)
            HostLog::Log("midi", LogLevel::Notice, "Receive Pitchbend event : ignored");
        else if (first >= 0xF0 || hostEvent.data.type == kSysexDataType)
            HostLog::Log("midi", LogLevel::Notice, "Receive Sysex Data : ignored");
        else
            HostLog::Log("midi", LogLevel::Notice,
                         "Quenmar::WrapperLib::ProcessDataManager::SteinbergToQuenmarMIDIPacket", __LINE__,
                         " ", "send data event not implemented");
        return false;
    }
    default:
        HostLog::Log("midi", LogLevel::Info, QUENMAR_HERE,
                     "This case is not handled here, steinberg event type is ",
                     static_cast<int>(hostEvent.type));
        return false;
    }
}

bool ProcessDataManager::EngineMidiToHostEvent(const EngineMidiEvent& event, Event& hostEvent,
                                               uint16_t channelOverride)
{
    const int16_t channel =
        static_cast<int16_t>(channelOverride >= 256 ? (channelOverride & 0xFF) : (event.mStatus & 0x0F));
    std::memset(&hostEvent, 0, sizeof(hostEvent));
    hostEvent.sampleOffset = event.mSampleOffset;
    const uint8_t kind = event.mStatus & 0xF0;
    if (kind == 0x90 && event.mData2 != 0)
    {
        hostEvent.type = Event::kNoteOnEvent;
        hostEvent.noteOn.channel = channel;
        hostEvent.noteOn.pitch = event.mData1;
        hostEvent.noteOn.velocity = static_cast<float>(event.mData2) / 127.0f;
        return true;
    }
    if (kind == 0x80 || kind == 0x90)
    {
        hostEvent.type = Event::kNoteOffEvent;
        hostEvent.noteOff.channel = channel;
        hostEvent.noteOff.pitch = event.mData1;
        hostEvent.noteOff.velocity = static_cast<float>(event.mData2) / 127.0f;
        return true;
    }
    hostEvent.type = Event::kLegacyMIDICCOutEvent;
    hostEvent.midiCCOut.channel = static_cast<Steinberg::int8>(channel);
    switch (kind)
    {
    case 0xB0:
        hostEvent.midiCCOut.controlNumber = event.mData1;
        hostEvent.midiCCOut.value = static_cast<Steinberg::int8>(event.mData2);
        return true;
    case 0xD0:
        hostEvent.midiCCOut.controlNumber = 128;
        hostEvent.midiCCOut.value = static_cast<Steinberg::int8>(event.mData1);
        return true;
    case 0xE0:
        hostEvent.midiCCOut.controlNumber = 129;
        hostEvent.midiCCOut.value = static_cast<Steinberg::int8>(event.mData1);
        hostEvent.midiCCOut.value2 = static_cast<Steinberg::int8>(event.mData2);
        return true;
    case 0xA0:
        hostEvent.midiCCOut.controlNumber = static_cast<Steinberg::uint8>(kPolyPressureController);
        hostEvent.midiCCOut.value = static_cast<Steinberg::int8>(event.mData1);
        hostEvent.midiCCOut.value2 = static_cast<Steinberg::int8>(event.mData2);
        return true;
    default:
        return false;
    }
}

bool ProcessDataManager::AddMidiEventForEngine(uint32_t slot, PlugInHandler& handler,
                                               ProcessDataWithBuffers& record, const EngineMidiEvent& event,
                                               int32_t& handOverState, bool fromHost)
{
    SlotQueues& queues = mQueues[slot];
    if (fromHost && handOverState == kStateDeferring)
    {
        EngineMidiEvent deferred = event;
        deferred.mSampleOffset = 0;
        queues.mDeferredMidiQueue.push(deferred);
        return false;
    }
    const bool noteOn = IsNoteOn(event);
    const bool noteOff = !noteOn && IsNoteOff(event);
    if (noteOn)
    {
        if (!mActiveNotes[slot].test(event.mData1 & 0x7F))
        {
            mActiveNotes[slot].set(event.mData1 & 0x7F);
            ++mActiveNoteCount[slot];
        }
    }
    else if (noteOff)
    {
        if (mActiveNotes[slot].test(event.mData1 & 0x7F))
        {
            mActiveNotes[slot].reset(event.mData1 & 0x7F);
            --mActiveNoteCount[slot];
        }
    }
    else
    {
        const uint32_t packed = static_cast<uint32_t>(event.mStatus) |
                                (static_cast<uint32_t>(event.mData1) << 8) |
                                (static_cast<uint32_t>(event.mData2) << 16);
        if (!FilterEvent(slot, handler, record, packed, event.mSampleOffset))
            return false;
    }
    if (slot != 0 && InstrumentOfSlot(slot) == 0 &&
        !(mPlugInsManager != nullptr && mPlugInsManager->GetTransitionKind() != 0))
        return false;
    const bool heldBack =
        (!noteOff && handOverState == kStateClosing) ||
        (noteOn && (handOverState == kStateWaitingForFirstNote || handOverState == kStateClosing));
    if (!heldBack)
        record.AppendMidiEvent(event);
    if (fromHost && noteOn && handOverState == kStateWaitingForFirstNote)
    {
        EngineMidiEvent deferred = event;
        deferred.mSampleOffset = 0;
        queues.mDeferredMidiQueue.push(deferred);
        handOverState = kStateDeferring;
    }
    return noteOn;
}

void ProcessDataManager::DrainUIMidiQueue(uint32_t slot, PlugInHandler& handler,
                                          ProcessDataWithBuffers& record, bool deferred,
                                          int32_t& handOverState)
{
    SlotQueues& queues = mQueues[slot];
    auto& ring = deferred ? queues.mDeferredMidiQueue : queues.mUIMidiInputQueue;
    // A drained event that is deferred again goes to the deferred ring: stop
    // at the events that were there when the drain began.
    size_t pending = ring.read_available();
    EngineMidiEvent event;
    while (pending-- > 0 && handOverState != kStateDeferring && ring.pop(event))
        AddMidiEventForEngine(slot, handler, record, event, handOverState, true);
}

void ProcessDataManager::SetUpMidi(Steinberg::Vst::ProcessData& host, ProcessDataWithBuffers& record,
                                   uint32_t slot, PlugInHandler& handler, int32_t& handOverState)
{
    if (slot >= kSlotCount)
        return;
    if (handOverState != kStateDeferring)
        DrainUIMidiQueue(slot, handler, record, true, handOverState);
    OnMidiInput(slot);
    if (handOverState != kStateDeferring)
        DrainUIMidiQueue(slot, handler, record, false, handOverState);
    Steinberg::Vst::IEventList* events = host.inputEvents;
    if (events == nullptr)
        return;
    QuenmarProcessData& data = record.mData;
    const uint32_t room = data.mMidiEventCount >= ProcessDataWithBuffers::kMaxMidiEvents
                              ? 0
                              : ProcessDataWithBuffers::kMaxMidiEvents - data.mMidiEventCount;
    int32_t count = events->getEventCount();
    if (count > static_cast<int32_t>(room))
    {
        HostLog::Log("process", LogLevel::Error, QUENMAR_HERE,
                     "too many midi messages in input, overflow, some message are ignored");
        count = static_cast<int32_t>(room);
    }
    int32_t selected = 0;
    if (mMidiChannelParamId && mOwner != nullptr)
    {
        const uint32_t channelSlot = SlotOfParamId(*mMidiChannelParamId);
        if (channelSlot < kValueSlotCount)
        {
            const uint32_t position = GetParamPosition(GetInSlotParamIdx(*mMidiChannelParamId));
            const auto& table = IsInternalParamId(*mMidiChannelParamId) ? mSlotValues[channelSlot].mInternal
                                                                        : mSlotValues[channelSlot].mVst;
            if (position < table.size())
                selected = static_cast<int32_t>(table[position] * 16.0f);
        }
    }
    for (int32_t i = 0; i < count; ++i)
    {
        Event hostEvent{};
        if (events->getEvent(i, hostEvent) != Steinberg::kResultOk)
        {
            HostLog::Log("process", LogLevel::Error, QUENMAR_HERE, "error when reading event");
            continue;
        }
        EngineMidiEvent event;
        if (!SteinbergToQuenmarMIDIPacket(hostEvent, event))
            continue;
        const int32_t channel = event.mStatus & 0x0F;
        HostLog::Log("midi", LogLevel::Info, "Note on channel ", channel, " - selected channel = ", selected);
        if (selected == 0 || selected == channel + 1)
            AddMidiEventForEngine(slot, handler, record, event, handOverState, true);
    }
}

void ProcessDataManager::SendMidiToHost(ProcessDataWithBuffers& record, Steinberg::Vst::ProcessData& host,
                                        uint32_t slot)
{
    OnMidiToHost(slot);
    if (host.outputEvents == nullptr || !mMidiToHostEnabled || mMidiToHostMode.mMode == 0 ||
        mMidiToHostMode.mMode == 3)
        return;
    if (mMidiToHostMode.mMode == 1 && slot != 0)
        return;
    const SlotMidiToHost& state = mSlotMidiToHost[slot];
    if (state.mState == 2)
        return;
    const QuenmarProcessData& data = record.mData;
    const bool input = mMidiToHostMode.mMode == 1 || state.mState == 0;
    const EngineMidiEvent* list = input ? data.mMidiEvents : data.mOutputMidi;
    const uint32_t count = input ? data.mMidiEventCount : data.mOutputMidiCount;
    const uint16_t override =
        (slot != 0 && state.mUseOwnOverride) ? state.mChannelOverride : mMidiToHostMode.mChannelOverride;
    for (uint32_t i = 0; list != nullptr && i < count; ++i)
    {
        Event hostEvent{};
        if (EngineMidiToHostEvent(list[i], hostEvent, override))
            host.outputEvents->addEvent(hostEvent);
    }
}

void ProcessDataManager::ReflectMidiEvents(const EngineMidiEvent* events, uint32_t count, uint32_t slot,
                                           PlugInHandler& handler)
{
    if (!mPolyPressureParamId)
    {
        if (const InstrumentParamDesc* description = GetInstrumentParamDesc(handler.GetInstrumentId()))
        {
            const auto& controllers = description->GetMidiControllerParams();
            const auto it = controllers.find(kPolyPressureController);
            if (it != controllers.end() && !it->second.empty() && it->second[0])
                mPolyPressureParamId = MakeParamId(slot, *it->second[0]);
        }
    }
    const std::optional<ParamId> base = mNoteParamBase[slot];
    const bool outputEnabled = mOutputMidiManager != nullptr && mOutputMidiManager->IsEnabled();
    for (uint32_t i = 0; events != nullptr && i < count; ++i)
    {
        const EngineMidiEvent& event = events[i];
        const uint8_t kind = event.mStatus & 0xF0;
        const float value = static_cast<float>(event.mData2) / 127.0f;
        if (kind == 0x80 || kind == 0x90)
        {
            const float level = IsNoteOn(event) ? value : 0.0f;
            NoteReflection& entry = mNoteReflection[event.mData1 & 0x7F];
            if (entry.mPacket.mId == 0xFFFFFFFFu)
                mReflectedNotes[mReflectedNoteCount++] = static_cast<uint8_t>(event.mData1 & 0x7F);
            entry.mPacket = ParameterPacket{(event.mData1 & 0x7Fu) + (base ? *base : 0u), 0, level};
            entry.mChannel = event.mStatus & 0x0F;
            if (outputEnabled)
            {
                mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(
                    OutputMidiManager::ParameterRecord{entry.mPacket.mId, 0, level,
                                                       static_cast<uint32_t>(entry.mChannel)});
                if (mOutputMidiManager->GetMode() == OutputMidiManager::kNotesAsNotes)
                    mOutputMidiManager->AddMidiNoteOnAudioMidiOutputQueue(
                        event.mData1, ToByte(level), level > 0.0f, slot,
                        static_cast<uint32_t>(entry.mChannel));
            }
        }
        else if (kind == 0xA0 && outputEnabled && mPolyPressureParamId)
        {
            mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(
                OutputMidiManager::ParameterRecord{*mPolyPressureParamId, 0, value, event.mData1});
        }
    }
}

void ProcessDataManager::ReflectNotes(ProcessDataWithBuffers& record, uint32_t slot, PlugInHandler& handler)
{
    if (!mFirstSlotNoteParamBase || !mNoteParamBase[slot])
        return;
    const QuenmarProcessData& data = record.mData;
    if (data.mOutputMidiCount == 0 && data.mMidiEventCount == 0)
        return;
    mReflectedNoteCount = 0;
    ReflectMidiEvents(data.mOutputMidi, data.mOutputMidiCount, slot, handler);
    ReflectMidiEvents(data.mMidiEvents, data.mMidiEventCount, slot, handler);
    // In note order, as the whole table would be visited.
    std::sort(mReflectedNotes.begin(), mReflectedNotes.begin() + mReflectedNoteCount);
    for (uint32_t i = 0; i < mReflectedNoteCount; ++i)
    {
        const uint32_t note = mReflectedNotes[i];
        NoteReflection& entry = mNoteReflection[note];
        AddParameterPacketOnOutputQueue(entry.mPacket, slot);
        if (slot != 0)
            AddParameterPacketOnOutputQueue(
                ParameterPacket{note + *mFirstSlotNoteParamBase, 0, entry.mPacket.mValue}, slot);
        entry.mPacket.mId = 0xFFFFFFFFu;
    }
    mReflectedNoteCount = 0;
}

} // namespace Quenmar::WrapperLib
