#include "vst3/CHandleMidi.h"

#include "vst3/CVST3Loader.h"
#include "vst3/ControllerQueue.h"

namespace Quenmar::AAXShim
{

using namespace Steinberg;

namespace
{

constexpr unsigned char kNoteOff = 0x80;
constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kPolyPressure = 0xA0;
constexpr unsigned char kController = 0xB0;
constexpr unsigned char kProgramChange = 0xC0;
constexpr unsigned char kAfterTouch = 0xD0;
constexpr unsigned char kPitchBend = 0xE0;
constexpr double kMaxData = 127.0;
/// The last controller number: the mapping table's entries past it are aftertouch and pitch bend.
constexpr unsigned char kLastController = 127;
constexpr double kMaxPitchBend = 16383.0;
constexpr int32 kNoNoteId = -1;

void AddPoint(Vst::IParameterChanges& changes, int32_t id, int32 offset, double value)
{
    int32 queueIndex = 0;
    if (Vst::IParamValueQueue* queue = changes.addParameterData(static_cast<Vst::ParamID>(id), queueIndex))
    {
        int32 pointIndex = 0;
        queue->addPoint(offset, value, pointIndex);
    }
}

/// A mapped controller value: to the processor, and to the editor when the queue has room.
void SendMapped(Vst::IParameterChanges& changes, ControllerQueue& queue, int32_t id, int32 offset,
                double value)
{
    AddPoint(changes, id, offset, value);
    queue.Push(id, value);
}

Vst::Event MakeEvent(const AAX_CMidiPacket& packet, Vst::Event::EventTypes type)
{
    Vst::Event event{};
    event.busIndex = 0;
    event.sampleOffset = static_cast<int32>(packet.mTimestamp);
    event.ppqPosition = 0.0;
    event.flags = packet.mIsImmediate != 0 ? Vst::Event::kIsLive : 0;
    event.type = type;
    return event;
}

} // namespace

void CHandleMidi::PushInputMidiEvents(AAX_IMIDINode* node, Vst::IEventList* events,
                                      Vst::IParameterChanges& changes, CVST3Loader& loader,
                                      ControllerQueue& controllerQueue)
{
    const AAX_CMidiStream* stream = node != nullptr ? node->GetNodeBuffer() : nullptr;
    if (stream == nullptr || stream->mBuffer == nullptr)
    {
        return;
    }
    for (uint32_t i = 0; i < stream->mBufferSize; ++i)
    {
        const AAX_CMidiPacket& packet = stream->mBuffer[i];
        const unsigned char status = packet.mData[0] & 0xF0;
        const int16 channel = static_cast<int16>(packet.mData[0] & 0x0F);
        const unsigned char d1 = packet.mData[1];
        const unsigned char d2 = packet.mData[2];
        const int32 offset = static_cast<int32>(packet.mTimestamp);
        switch (status)
        {
        case kNoteOff:
            if (events != nullptr)
            {
                Vst::Event event = MakeEvent(packet, Vst::Event::kNoteOffEvent);
                event.noteOff = {channel, static_cast<int16>(d1), static_cast<float>(d2 * (1.0 / kMaxData)),
                                 kNoNoteId, 0.0f};
                events->addEvent(event);
            }
            break;
        case kNoteOn:
            if (events != nullptr)
            {
                // Velocity 0 stays a note-on: the plug-in reads it as its own note-off.
                Vst::Event event = MakeEvent(packet, Vst::Event::kNoteOnEvent);
                event.noteOn = {channel, static_cast<int16>(d1),
                                0.0f,    static_cast<float>(d2 * (1.0 / kMaxData)),
                                0,       kNoNoteId};
                events->addEvent(event);
            }
            break;
        case kPolyPressure:
            if (events != nullptr)
            {
                Vst::Event event = MakeEvent(packet, Vst::Event::kPolyPressureEvent);
                event.polyPressure = {channel, static_cast<int16>(d1 & 0x7F),
                                      static_cast<float>((d2 & 0x7F) / kMaxData), kNoNoteId};
                events->addEvent(event);
            }
            break;
        case kController:
        {
            // A data byte past 127 is no controller: it must not reach the aftertouch or bend entries.
            const int32_t id = d1 <= kLastController ? loader.GetMappedParameter(channel, d1) : -1;
            if (id != -1)
            {
                SendMapped(changes, controllerQueue, id, offset, d2 / kMaxData);
            }
            break;
        }
        case kProgramChange:
        {
            const int32_t id = loader.GetProgramChangeParameter(channel);
            const int32_t steps = loader.GetProgramChangeSteps(channel);
            if (id != -1 && steps > 0 && d1 <= steps)
            {
                loader.GetRenderTransfer().Add(static_cast<Vst::ParamID>(id), static_cast<double>(d1) / steps,
                                               offset);
            }
            break;
        }
        case kAfterTouch:
        {
            const int32_t id = loader.GetMappedParameter(channel, CVST3Loader::kAfterTouchEntry);
            if (id != -1)
            {
                SendMapped(changes, controllerQueue, id, offset, (d1 & 0x7F) / kMaxData);
            }
            break;
        }
        case kPitchBend:
        {
            const int32_t id = loader.GetMappedParameter(channel, CVST3Loader::kPitchBendEntry);
            if (id != -1)
            {
                const double value = (((d2 << 7) & 0x3FFF) + (d1 & 0x7F)) / kMaxPitchBend;
                SendMapped(changes, controllerQueue, id, offset, value);
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Quenmar::AAXShim
