#include "wrapperlib/src/VST2/MidiTranslation.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
constexpr double kMaxData = 127.0;
constexpr double kMaxPitchBend = 16383.0;
constexpr unsigned char kDataMask = 0x7F;
constexpr unsigned char kStatusMask = 0xF0;
constexpr unsigned char kChannelMask = 0x0F;
constexpr double kRounding = 0.4999999;

unsigned char ToData(double normalized)
{
    return static_cast<unsigned char>(static_cast<int>(normalized * kMaxData + kRounding) & kDataMask);
}

unsigned char Data(int8 value)
{
    return static_cast<unsigned char>(value) & kDataMask;
}
} // namespace

MidiTranslation TranslateMidiEvent(const unsigned char bytes[3], int32_t sampleOffset, bool live,
                                   int32_t noteLength, int32_t detune)
{
    MidiTranslation result;
    const unsigned char status = bytes[0] & kStatusMask;
    const int16 channel = static_cast<int16>(bytes[0] & kChannelMask);
    result.mChannel = channel;
    Vst::Event& event = result.mEvent;
    event.busIndex = 0;
    event.sampleOffset = sampleOffset;
    event.flags = live ? Vst::Event::kIsLive : 0;
    if ((bytes[0] & 0x80) == 0 || status == 0xF0)
        return result;
    switch (status)
    {
    case 0x80:
    case 0x90:
        if (status == 0x80 || bytes[2] == 0)
        {
            event.type = Vst::Event::kNoteOffEvent;
            event.noteOff.channel = channel;
            event.noteOff.pitch = bytes[1];
            event.noteOff.velocity = static_cast<float>(bytes[2] / kMaxData);
            event.noteOff.noteId = -1;
            event.noteOff.tuning = 0.0f;
        }
        else
        {
            event.type = Vst::Event::kNoteOnEvent;
            event.noteOn.channel = channel;
            event.noteOn.pitch = bytes[1];
            event.noteOn.tuning = static_cast<float>(detune);
            event.noteOn.velocity = static_cast<float>(bytes[2] / kMaxData);
            event.noteOn.length = noteLength;
            event.noteOn.noteId = -1;
        }
        result.mKind = MidiTranslation::Kind::kEvent;
        break;
    case 0xA0:
        event.type = Vst::Event::kPolyPressureEvent;
        event.polyPressure.channel = channel;
        event.polyPressure.pitch = static_cast<int16>(bytes[1] & kDataMask);
        event.polyPressure.pressure = static_cast<float>((bytes[2] & kDataMask) / kMaxData);
        event.polyPressure.noteId = -1;
        result.mKind = MidiTranslation::Kind::kEvent;
        break;
    case 0xB0:
        result.mKind = MidiTranslation::Kind::kController;
        result.mEntry = bytes[1] & kDataMask;
        result.mValue = (bytes[2] & kDataMask) / kMaxData;
        break;
    case 0xC0:
        result.mKind = MidiTranslation::Kind::kProgramChange;
        result.mProgram = bytes[1] & kDataMask;
        break;
    case 0xD0:
        result.mKind = MidiTranslation::Kind::kController;
        result.mEntry = kChannelPressureEntry;
        result.mValue = (bytes[1] & kDataMask) / kMaxData;
        break;
    case 0xE0:
        result.mKind = MidiTranslation::Kind::kController;
        result.mEntry = kPitchBendEntry;
        result.mValue = (128.0 * (bytes[2] & kDataMask) + (bytes[1] & kDataMask)) / kMaxPitchBend;
        break;
    default:
        break;
    }
    return result;
}

bool ProgramChangeValue(int32_t program, int32_t stepCount, double& value)
{
    if (stepCount < 1 || program < 0 || program > stepCount)
        return false;
    value = static_cast<double>(program) / stepCount;
    return true;
}

bool ToVstMidiEvent(const Vst::Event& event, VstMidiEvent& out)
{
    std::memset(&out, 0, sizeof(out));
    out.type = static_cast<decltype(out.type)>(kMidiType);
    out.byteSize = static_cast<int>(sizeof(VstMidiEvent));
    out.deltaFrames = event.sampleOffset;
    out.flags = (event.flags & Vst::Event::kIsLive) ? kEventIsRealtime : 0;
    unsigned char* data = out.midiData;
    switch (event.type)
    {
    case Vst::Event::kNoteOnEvent:
        data[0] = static_cast<unsigned char>(0x90 | (event.noteOn.channel & kChannelMask));
        data[1] = static_cast<unsigned char>(event.noteOn.pitch & kDataMask);
        data[2] = ToData(event.noteOn.velocity);
        if (data[2] == 0)
            data[0] = static_cast<unsigned char>(0x80 | (event.noteOn.channel & kChannelMask));
        out.detune = static_cast<short>(event.noteOn.tuning);
        out.noteLength = static_cast<short>(std::min<int32>(event.noteOn.length, 0x7FFF));
        return true;
    case Vst::Event::kNoteOffEvent:
        data[0] = static_cast<unsigned char>(0x80 | (event.noteOff.channel & kChannelMask));
        data[1] = static_cast<unsigned char>(event.noteOff.pitch & kDataMask);
        data[2] = ToData(event.noteOff.velocity);
        out.noteOffVelocity = data[2];
        return true;
    case Vst::Event::kPolyPressureEvent:
        data[0] = static_cast<unsigned char>(0xA0 | (event.polyPressure.channel & kChannelMask));
        data[1] = static_cast<unsigned char>(event.polyPressure.pitch & kDataMask);
        data[2] = ToData(event.polyPressure.pressure);
        return true;
    case Vst::Event::kLegacyMIDICCOutEvent:
    {
        const Vst::LegacyMIDICCOutEvent& cc = event.midiCCOut;
        const unsigned char channel = static_cast<unsigned char>(cc.channel) & kChannelMask;
        switch (cc.controlNumber)
        {
        case Vst::kAfterTouch:
            data[0] = 0xD0 | channel;
            data[1] = Data(cc.value);
            return true;
        case Vst::kPitchBend:
            data[0] = 0xE0 | channel;
            data[1] = Data(cc.value);
            data[2] = Data(cc.value2);
            return true;
        case Vst::kCtrlProgramChange:
            data[0] = 0xC0 | channel;
            data[1] = Data(cc.value);
            return true;
        case Vst::kCtrlPolyPressure:
            data[0] = 0xA0 | channel;
            data[1] = Data(cc.value);
            data[2] = Data(cc.value2);
            return true;
        case Vst::kCtrlQuarterFrame:
            data[0] = 0xF1;
            data[1] = Data(cc.value);
            return true;
        default:
            if (cc.controlNumber > 127)
                return false;
            data[0] = 0xB0 | channel;
            data[1] = cc.controlNumber;
            data[2] = Data(cc.value);
            return true;
        }
    }
    default:
        // Note expression, chords and scales have no MIDI form.
        return false;
    }
}

} // namespace Quenmar::Vst2
