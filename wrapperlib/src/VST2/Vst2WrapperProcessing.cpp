// The VST2 wrapper's processing calls: set-up, audio blocks, events in and out, parameters and buses.
#include "wrapperlib/src/VST2/Vst2Wrapper.h"

#include "wrapperlib/src/VST2/SpeakerArrangements.h"
#include "wrapperlib/src/VST2/Vst2Identity.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
constexpr int32_t kMinSpeakerEntries = 8;
constexpr int32_t kTimeStateMask = 0xFF0E;
constexpr double kDefaultTempo = 120.0;
} // namespace

// ---- Set-up ---------------------------------------------------------------------------------

void Vst2Wrapper::setSampleRate(float rate)
{
    if (!mProcessing.load() && rate != mWrapperSampleRate)
    {
        mWrapperSampleRate = rate;
        ApplyProcessSetup();
    }
    mSampleRate = mWrapperSampleRate;
    restartComponent(Vst::kLatencyChanged);
}

void Vst2Wrapper::setBlockSize(int32_t frames)
{
    if (mProcessing.load() || frames == mWrapperBlockSize)
        return;
    mWrapperBlockSize = frames;
    ApplyProcessSetup();
    mBlockSize = frames;
    restartComponent(Vst::kLatencyChanged);
}

bool Vst2Wrapper::setProcessPrecision(int32_t precision)
{
    const int32_t size = precision == 0 ? Vst::kSample32 : precision == 1 ? Vst::kSample64 : -1;
    if (size == mSampleSize)
        return true;
    if (size < 0 || !mProcessor || mProcessor->canProcessSampleSize(size) != kResultTrue)
        return false;
    mSampleSize = size;
    ApplyProcessSetup();
    BuildBuses();
    return true;
}

void Vst2Wrapper::suspend()
{
    if (mProcessing.load() && mProcessor)
    {
        mProcessor->setProcessing(false);
        mProcessing.store(false);
    }
    if (mActive && mComponent)
    {
        mComponent->setActive(false);
        mActive = false;
    }
}

void Vst2Wrapper::resume()
{
    if (hasFlag(kFlagIsSynth) || canDo("receiveVstMidiEvent") == 1)
        wantEvents();
    // The host's process level as processing starts: set up here, on the
    // host's thread, so that the first blocks find nothing to change.
    const int32_t level = getCurrentProcessLevel();
    if (level != mLastProcessLevel && !mProcessing.load())
    {
        mLastProcessLevel = level;
        mBlockProcessMode = level == kProcessLevelOffline ? Vst::kOffline : Vst::kRealtime;
        mProcessMode = mBlockProcessMode;
        mPendingProcessMode.store(-1);
        ApplyProcessSetup();
    }
    if (!mActive && mComponent)
    {
        mComponent->setActive(true);
        mActive = true;
    }
    mChunk = nullptr;
}

int32_t Vst2Wrapper::startProcess()
{
    if (mProcessor && !mProcessing.load())
    {
        mProcessor->setProcessing(true);
        mProcessing.store(true);
    }
    return 0;
}

int32_t Vst2Wrapper::stopProcess()
{
    if (mProcessor && mProcessing.load())
    {
        mProcessor->setProcessing(false);
        mProcessing.store(false);
    }
    return 0;
}

int32_t Vst2Wrapper::getGetTailSize()
{
    return mProcessor ? static_cast<int32_t>(mProcessor->getTailSamples()) : 0;
}

int32_t Vst2Wrapper::getNumMidiInputChannels()
{
    Vst::BusInfo info{};
    if (mComponent && mComponent->getBusCount(Vst::kEvent, Vst::kInput) > 0 &&
        mComponent->getBusInfo(Vst::kEvent, Vst::kInput, 0, info) == kResultTrue)
        return info.channelCount;
    return 0;
}

int32_t Vst2Wrapper::getNumMidiOutputChannels()
{
    Vst::BusInfo info{};
    if (mComponent && mComponent->getBusCount(Vst::kEvent, Vst::kOutput) > 0 &&
        mComponent->getBusInfo(Vst::kEvent, Vst::kOutput, 0, info) == kResultTrue)
        return info.channelCount;
    return 0;
}

void Vst2Wrapper::BuildBuses()
{
    BaseWrapper::BuildBuses();
    if (mHasEventOutputBuses)
    {
        if (mOutputEventBlock.empty())
        {
            mOutputEventBlock.assign(sizeof(VstEvents) + kMaxEvents * sizeof(VstEvent*), 0);
            mOutputEventSlots.assign(static_cast<size_t>(kMaxEvents), OutputEventSlot{});
            auto* events = reinterpret_cast<VstEvents*>(mOutputEventBlock.data());
            for (int32_t i = 0; i < kMaxEvents; ++i)
                events->events[i] = reinterpret_cast<VstEvent*>(&mOutputEventSlots[static_cast<size_t>(i)]);
        }
    }
    else
    {
        mOutputEventBlock.clear();
        mOutputEventSlots.clear();
    }
}

// ---- Audio -----------------------------------------------------------------------------------

template <class Sample> void Vst2Wrapper::ProcessBuffers(Sample** inputs, Sample** outputs, int32_t frames)
{
    int32_t hostChannel = 0;
    for (int32_t bus = 0; bus < mProcessData.numInputs; ++bus)
    {
        Vst::AudioBusBuffers& buffers = mProcessData.inputs[bus];
        if (bus < 64 && (mMainAudioInputBuses & (uint64_t{1} << bus)))
        {
            buffers.silenceFlags = 0;
            for (int32_t c = 0; c < buffers.numChannels; ++c)
                mProcessData.SetChannel(true, bus, c, inputs ? inputs[hostChannel++] : nullptr);
        }
        else
        {
            buffers.silenceFlags = ~uint64_t{0};
        }
    }
    hostChannel = 0;
    for (int32_t bus = 0; bus < mProcessData.numOutputs; ++bus)
    {
        Vst::AudioBusBuffers& buffers = mProcessData.outputs[bus];
        buffers.silenceFlags = 0;
        if (bus < 64 && (mMainAudioOutputBuses & (uint64_t{1} << bus)))
            for (int32_t c = 0; c < buffers.numChannels; ++c)
                mProcessData.SetChannel(false, bus, c, outputs[hostChannel++]);
    }
    RunProcessBlock(frames);
}

void Vst2Wrapper::processReplacing(float** inputs, float** outputs, int32_t frames)
{
    ParameterChangeInbox::MarkAudioThread();
    TrackHostProcessLevel(getCurrentProcessLevel());
    if (mSampleSize != Vst::kSample32)
        return;
    ProcessBuffers(inputs, outputs, frames);
}

void Vst2Wrapper::processDoubleReplacing(double** inputs, double** outputs, int32_t frames)
{
    ParameterChangeInbox::MarkAudioThread();
    TrackHostProcessLevel(getCurrentProcessLevel());
    if (mSampleSize != Vst::kSample64)
        return;
    ProcessBuffers(inputs, outputs, frames);
}

int32_t Vst2Wrapper::processEvents(VstEvents* events)
{
    ParameterChangeInbox::MarkAudioThread();
    if (!mInputEvents || !events)
        return 0;
    mInputEvents->Clear();
    for (int i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = events->events[i];
        if (!event)
            continue;
        if (event->type == kMidiType)
        {
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            const MidiTranslation translation =
                TranslateMidiEvent(midi->midiData, midi->deltaFrames, (midi->flags & kEventIsRealtime) != 0,
                                   midi->noteLength, midi->detune);
            TranslateEvent(translation, midi->deltaFrames);
        }
        else if (event->type == kSysExType)
        {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
            Vst::Event converted{};
            converted.busIndex = 0;
            converted.sampleOffset = sysex->deltaFrames;
            converted.type = Vst::Event::kDataEvent;
            converted.data.type = Vst::DataEvent::kMidiSysEx;
            converted.data.size = static_cast<uint32>(static_cast<int32_t>(sysex->dumpBytes));
            converted.data.bytes = reinterpret_cast<const uint8*>(sysex->sysexDump);
            mInputEvents->addEvent(converted);
        }
    }
    return 0;
}

void Vst2Wrapper::FillProcessContext()
{
    mProcessData.processContext = nullptr;
    const VstTimeInfo* info = getTimeInfo(-1);
    if (!info)
        return;
    const int32_t flags = info->flags;
    Vst::ProcessContext& c = mProcessContext;
    c = Vst::ProcessContext{};
    c.state = static_cast<uint32>(flags & kTimeStateMask);
    c.sampleRate = info->sampleRate;
    c.projectTimeSamples = static_cast<Vst::TSamples>(info->samplePos);
    c.systemTime = (flags & kTimeNanosValid) ? static_cast<int64>(info->nanoSeconds) : 0;
    c.projectTimeMusic = (flags & kTimePpqPosValid) ? info->ppqPos : 0.0;
    c.barPositionMusic = (flags & kTimeBarsValid) ? info->barStartPos : 0.0;
    c.cycleStartMusic = (flags & kTimeCyclePosValid) ? info->cycleStartPos : 0.0;
    c.cycleEndMusic = (flags & kTimeCyclePosValid) ? info->cycleEndPos : 0.0;
    c.tempo = (flags & kTimeTempoValid) ? info->tempo : kDefaultTempo;
    c.timeSigNumerator = (flags & kTimeSigValid) ? info->timeSigNumerator : 4;
    c.timeSigDenominator = (flags & kTimeSigValid) ? info->timeSigDenominator : 4;
    if (flags & kTimeSmpteValid)
    {
        c.smpteOffsetSubframes = info->smpteOffset;
        Vst::FrameRate& rate = c.frameRate;
        switch (info->smpteFrameRate)
        {
        case kSmpte24fps:
            rate.framesPerSecond = 24;
            break;
        case kSmpte25fps:
            rate.framesPerSecond = 25;
            break;
        case kSmpte2997fps:
            rate = {30, Vst::FrameRate::kPullDownRate};
            break;
        case kSmpte30fps:
            rate.framesPerSecond = 30;
            break;
        case kSmpte2997dfps:
            rate = {30, Vst::FrameRate::kPullDownRate | Vst::FrameRate::kDropRate};
            break;
        case kSmpte30dfps:
            rate = {30, Vst::FrameRate::kDropRate};
            break;
        case kSmpte239fps:
            rate = {24, Vst::FrameRate::kPullDownRate};
            break;
        case kSmpte249fps:
            rate = {25, Vst::FrameRate::kPullDownRate};
            break;
        case kSmpte599fps:
            rate = {60, Vst::FrameRate::kPullDownRate};
            break;
        case kSmpte60fps:
            rate.framesPerSecond = 60;
            break;
        default:
            c.state &= ~static_cast<uint32>(Vst::ProcessContext::kSmpteValid);
            break;
        }
    }
    c.samplesToNextClock = (flags & kTimeClockValid) ? info->samplesToNextClock : 0;
    mProcessData.processContext = &mProcessContext;
}

void Vst2Wrapper::SendOutputEvents()
{
    if (mOutputEventBlock.empty() || !mOutputEvents || mOutputEvents->getEventCount() == 0)
        return;
    auto* block = reinterpret_cast<VstEvents*>(mOutputEventBlock.data());
    block->numEvents = 0;
    const int32 count = mOutputEvents->getEventCount();
    for (int32 i = 0; i < count && block->numEvents < kMaxEvents; ++i)
    {
        Vst::Event event{};
        if (mOutputEvents->getEvent(i, event) != kResultTrue)
            break;
        OutputEventSlot& slot = mOutputEventSlots[static_cast<size_t>(block->numEvents)];
        if (event.type == Vst::Event::kDataEvent && event.data.type == Vst::DataEvent::kMidiSysEx)
        {
            std::memset(&slot, 0, sizeof(slot));
            slot.mSysex.type = static_cast<decltype(slot.mSysex.type)>(kSysExType);
            slot.mSysex.byteSize = static_cast<int>(sizeof(OutputEventSlot));
            slot.mSysex.deltaFrames = event.sampleOffset;
            slot.mSysex.dumpBytes = static_cast<int32_t>(event.data.size);
            slot.mSysex.sysexDump = reinterpret_cast<char*>(const_cast<uint8*>(event.data.bytes));
        }
        else if (!ToVstMidiEvent(event, slot.mMidi))
        {
            continue;
        }
        block->events[block->numEvents++] = reinterpret_cast<VstEvent*>(&slot);
    }
    mOutputEvents->Clear();
    if (block->numEvents > 0)
        sendVstEventsToHost(block);
}

// ---- Parameters ----------------------------------------------------------------------------------

float Vst2Wrapper::getParameter(int32_t index)
{
    if (!mController || index < 0 || index >= static_cast<int32_t>(mParameterMap.size()))
        return 0.0f;
    return static_cast<float>(
        mController->getParamNormalized(mParameterMap[static_cast<size_t>(index)].mVst3Id));
}

void Vst2Wrapper::setParameter(int32_t index, float value)
{
    if (!mController || index < 0 || index >= static_cast<int32_t>(mParameterMap.size()))
        return;
    // A value no parameter holds (not a number, or beyond 0..1) is refused
    // here, as the controller refuses it: queued, it would reach the engine
    // and the host's display of the parameter.
    if (!(value >= 0.0f && value <= 1.0f))
        return;
    AddParameterChange(mParameterMap[static_cast<size_t>(index)].mVst3Id, value, 0);
}

bool Vst2Wrapper::ParameterInfoOf(int32_t index, Vst::ParameterInfo& info)
{
    if (!mController || index < 0 || index >= static_cast<int32_t>(mParameterMap.size()))
        return false;
    return mController->getParameterInfo(mParameterMap[static_cast<size_t>(index)].mVst3Index, info) ==
           kResultTrue;
}

bool Vst2Wrapper::canParameterBeAutomated(int32_t index)
{
    Vst::ParameterInfo info{};
    return ParameterInfoOf(index, info) && (info.flags & Vst::ParameterInfo::kCanAutomate) != 0;
}

bool Vst2Wrapper::setBypass(bool on)
{
    if (mBypassParameterID == kNoParamId)
        return false;
    AddParameterChange(mBypassParameterID, on ? 1.0 : 0.0, 0);
    return true;
}

// ---- Buses and arrangements -------------------------------------------------------------------

bool Vst2Wrapper::GetPinProperties(Vst::BusDirection direction, int32_t pin, VstPinProperties* properties)
{
    if (!mComponent || !properties || pin < 0)
        return false;
    const uint64_t mask = direction == Vst::kInput ? mMainAudioInputBuses : mMainAudioOutputBuses;
    const int32 buses = mComponent->getBusCount(Vst::kAudio, direction);
    int32_t first = 0;
    for (int32 bus = 0; bus < buses && bus < 64; ++bus)
    {
        if (!(mask & (uint64_t{1} << bus)))
            continue;
        Vst::BusInfo info{};
        if (mComponent->getBusInfo(Vst::kAudio, direction, bus, info) != kResultTrue)
            return false;
        if (pin >= first + info.channelCount)
        {
            first += info.channelCount;
            continue;
        }
        std::memset(properties, 0, sizeof(VstPinProperties));
        properties->flags = kPinIsActive;
        CopyToHostBuffer(SdkTextToUtf8(reinterpret_cast<const char16_t*>(info.name)), properties->label,
                         sizeof(properties->label), sizeof(properties->label) - 1);
        if (info.channelCount == 1)
        {
            properties->flags |= kPinUseSpeaker;
            properties->arrangementType = 0;
        }
        else if (info.channelCount == 2)
        {
            properties->flags |= kPinUseSpeaker | kPinIsStereo;
            properties->arrangementType = 1;
        }
        else
        {
            Vst::SpeakerArrangement arrangement = 0;
            if (!mProcessor || mProcessor->getBusArrangement(direction, bus, arrangement) != kResultTrue)
                return false;
            properties->flags |= kPinUseSpeaker;
            properties->arrangementType = Vst2ArrangementType(arrangement);
        }
        return true;
    }
    return false;
}

bool Vst2Wrapper::getInputProperties(int32_t pin, VstPinProperties* properties)
{
    return GetPinProperties(Vst::kInput, pin, properties);
}

bool Vst2Wrapper::getOutputProperties(int32_t pin, VstPinProperties* properties)
{
    return GetPinProperties(Vst::kOutput, pin, properties);
}

VstSpeakerArrangement* Vst2Wrapper::FillArrangement(std::vector<char>& block,
                                                    Vst::SpeakerArrangement arrangement)
{
    const int32_t channels = Vst::SpeakerArr::getChannelCount(arrangement);
    const int32_t entries = std::max(channels, kMinSpeakerEntries);
    const size_t size =
        sizeof(VstSpeakerArrangement) + static_cast<size_t>(entries) * sizeof(VstSpeakerProperties);
    if (block.size() < size || channels == 0)
        block.assign(size, 0);
    auto* out = reinterpret_cast<VstSpeakerArrangement*>(block.data());
    out->type = Vst2ArrangementType(arrangement);
    out->numChannels = channels;
    int32_t index = 0;
    for (int bit = 0; bit < 64 && index < channels; ++bit)
    {
        const Vst::Speaker speaker = Vst::Speaker{1} << bit;
        if (!(arrangement & speaker))
            continue;
        VstSpeakerProperties& properties = out->speakers[index++];
        std::memset(&properties, 0, sizeof(properties));
        const int32_t type = Vst2SpeakerType(speaker);
        properties.type = type;
        const std::string name = Vst2SpeakerName(type >= 0 ? type : bit);
        CopyToHostBuffer(name, properties.name, sizeof(properties.name), sizeof(properties.name) - 1);
    }
    return out;
}

bool Vst2Wrapper::getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out)
{
    if (!mProcessor)
        return false;
    Vst::SpeakerArrangement input = 0;
    Vst::SpeakerArrangement output = 0;
    if (mProcessor->getBusArrangement(Vst::kInput, 0, input) != kResultTrue)
        input = 0;
    if (mProcessor->getBusArrangement(Vst::kOutput, 0, output) != kResultTrue)
        output = 0;
    *in = FillArrangement(mInputArrangement, input);
    *out = FillArrangement(mOutputArrangement, output);
    return *in && *out;
}

bool Vst2Wrapper::setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out)
{
    if (!mProcessor || !mComponent)
        return false;
    const bool hasInputs = mComponent->getBusCount(Vst::kAudio, Vst::kInput) > 0;
    const bool hasOutputs = mComponent->getBusCount(Vst::kAudio, Vst::kOutput) > 0;
    Vst::SpeakerArrangement currentIn = 0;
    Vst::SpeakerArrangement currentOut = 0;
    if (hasInputs && mProcessor->getBusArrangement(Vst::kInput, 0, currentIn) != kResultTrue)
        return false;
    if (hasOutputs && mProcessor->getBusArrangement(Vst::kOutput, 0, currentOut) != kResultTrue)
        return false;
    Vst::SpeakerArrangement newIn = currentIn;
    Vst::SpeakerArrangement newOut = currentOut;
    if (in && !Vst3Arrangement(in->type, newIn))
        return false;
    if (out && !Vst3Arrangement(out->type, newOut))
        return false;
    if (newIn == currentIn && newOut == currentOut)
        return true;
    const int32 inCount = newIn != 0 && hasInputs ? 1 : 0;
    const int32 outCount = newOut != 0 && hasOutputs ? 1 : 0;
    if (mProcessor->setBusArrangements(&newIn, inCount, &newOut, outCount) != kResultTrue)
        return false;
    restartComponent(Vst::kIoChanged);
    return true;
}

} // namespace Quenmar::Vst2
