// The processor side: buses, set-up, the per-block process call, the engine
// host and the values the engines report back.
#include "wrapperlib/src/VST3/ControllerProcessing.h"

#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "error/Assert.h"
#include "error/CException.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/SoftClipper.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstring>
#include <set>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
/// How often the demo-song stream's tidy-up runs while it plays.
constexpr int kUrlStreamTidyUpMs = 50;

int CountSpeakers(SpeakerArrangement arrangement)
{
    return static_cast<int>(std::bitset<64>(arrangement).count());
}

/// Raises a flag the message thread takes down (exchange) when it has seen it. Stored only while
/// it is down: a store is a locked instruction on the line the message thread reads, every block.
void RaiseOnce(std::atomic<bool>& flag)
{
    if (!flag.load(std::memory_order_relaxed))
        flag.store(true);
}

/// Every slot the front end has: the engine host may run fewer.
constexpr uint32_t kSlotCount = MixContext::kSlotCount;
} // namespace

ControllerProcessing::ControllerProcessing(const Ports& ports) : mPorts(ports) {}

// ---- Buses and set-up ---------------------------------------------------------------------

tresult ControllerProcessing::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                 SpeakerArrangement* outputs, int32 numOuts)
{
    AssertNotAudioThread();
    if (numIns != 0 && (inputs == nullptr || CountSpeakers(inputs[0]) != 2))
        return kResultFalse;
    if (numOuts != 0 && (outputs == nullptr || CountSpeakers(outputs[0]) != 2))
        return kResultFalse;
    return kResultTrue;
}

uint32 ControllerProcessing::getLatencySamples()
{
    ScopedMessageThreadAccess access;
    if (mPorts.mEngine.mEngineHost == nullptr || mPorts.mEngine.mEngineSlotCount == 0 ||
        !mPorts.mEngine.mEngineHost->HasHandler(0))
        return 0;
    return static_cast<uint32>(std::max(0, mPorts.mEngine.mEngineHost->GetLatencySamples(0)));
}

tresult ControllerProcessing::setupProcessing(ProcessSetup& setup)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    Log().Log("init", LogLevel::Notice, QUENMAR_HERE);
    tresult result = kResultOk;
    if (mPorts.mHost.StoreProcessSetup(setup) != kResultOk)
    {
        result = kResultFalse;
        Log().Log("init", LogLevel::Error, "AudioEffect::setupProcessing failed ");
    }

    try
    {
        const float rate = static_cast<float>(setup.sampleRate);
        if (mMinSampleRate <= rate && rate <= mMaxSampleRate)
        {
            mSampleRateSupported.store(true, std::memory_order_relaxed);
        }
        else if (mSampleRateSupported.exchange(false, std::memory_order_relaxed))
        {
            mPorts.mMessages.PostToMessageThread(BaseControllerMessageListener::kUnsupportedSampleRate, 3,
                                                 0.0f);
        }
        const float clamped = std::clamp(rate, mMinSampleRate, mMaxSampleRate);

        if (mPorts.mEngine.mEngineHost != nullptr)
        {
            std::optional<int32_t> blockSize;
            if (mPorts.mHost.IsStandaloneHost() && setup.maxSamplesPerBlock >= 1 &&
                setup.maxSamplesPerBlock <= 4095)
                blockSize = setup.maxSamplesPerBlock;
            mPorts.mEngine.mEngineHost->SetSampleRate(clamped, blockSize);
            mPorts.mEngine.mEngineHost->SetFeedbackStreamRate(clamped);
            BindEngineStreams(mPorts.mEngine.mSlots[0].mInstrumentId, 0);
            for (uint32_t slot = 1; slot < mPorts.mEngine.mEngineSlotCount && slot < kSlotCount; ++slot)
                if (mPorts.mEngine.mSlots[slot].mInstrumentId != 0)
                    BindEngineStreams(mPorts.mEngine.mSlots[slot].mInstrumentId, slot);
        }
        else
        {
            Log().Log("init", LogLevel::Error, "No plugin mixer at this stage ");
        }

        if (UrlAudioStreamer* stream = mUrlAudioStream.get())
            stream->Prepare(setup.maxSamplesPerBlock, setup.sampleRate);

        const size_t frames = static_cast<size_t>(std::max<int32>(setup.maxSamplesPerBlock, 1));
        for (auto& scratch : mInputScratch)
            scratch.assign(frames, 0.0f);
        mSlicer.Reserve(static_cast<size_t>(mPorts.mHost.GetHostParameterCount()) + 64);

        mMixContext.mQuickFadeStep = 200.0f / clamped;
        mMixContext.mReleaseFadeStep = 0.5f / clamped;
    }
    catch (const std::exception& e)
    {
        Log().Log("init", LogLevel::Error, "setupProcessing: ", e.what());
        return kResultFalse;
    }
    return result;
}

tresult ControllerProcessing::setProcessing(TBool)
{
    return kResultOk;
}

tresult ControllerProcessing::setActive(TBool state)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    try
    {
        if (state != 0)
            mPorts.mPresets.StartPresetBrowser();
        if (mPorts.mEngine.mEngineHost != nullptr)
        {
            mPorts.mEngine.mEngineHost->SetActive(state != 0);
            if (state == 0)
                mPorts.mEngine.mEngineSwaps.ResetOnDeactivation(mMixContext);
        }
        if (mPorts.mHost.IsAAXShimHost() && state != 0 && mPorts.mEngine.mPanicParamId != -1)
        {
            mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                         static_cast<ParamId>(mPorts.mEngine.mPanicParamId),
                                         ParamValue(1.0f));
            mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                         static_cast<ParamId>(mPorts.mEngine.mPanicParamId),
                                         ParamValue(0.0f));
        }
    }
    catch (const std::exception& e)
    {
        // For example a worker thread the system refused to start.
        Log().Log("process", LogLevel::Error, "setActive failed: ", e.what());
        return kResultFalse;
    }
    return kResultOk;
}

// ---- One block --------------------------------------------------------------------------------

tresult ControllerProcessing::process(ProcessData& data)
{
    // Whoever calls process() is the audio thread for the call.
    const ScopedThreadRole audioThread(ThreadRole::kAudio);
    RaiseOnce(mPorts.mEngine.mAudioRunning);
    RaiseOnce(mProcessCalled);
    tresult result = kResultOk;
    float** replacedInputs = nullptr;
    // A block without events goes down the path with no list: the host's list is asked for its
    // count once, where the engines' set-up and the note report would each ask (a host may lock
    // its list for every call).
    IEventList* const hostEvents = data.inputEvents;
    if (hostEvents != nullptr && hostEvents->getEventCount() == 0)
        data.inputEvents = nullptr;
    try
    {
        replacedInputs = CopyInPlaceInputs(data);
        if (data.numSamples > 0 && data.numOutputs > 0)
            ProcessEngines(data);
        else
            ForwardParameterChangesOnly(data);
        ReportNoteActivity(data);
    }
    catch (const std::exception& e)
    {
        AssertFailedNoThrow(e.what(), __LINE__, __FILE__);
        result = kResultFalse;
    }
    catch (...)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__, "Unknown error in BaseController process");
        result = kResultFalse;
    }
    SoftClipOutputs(data);
    if (replacedInputs != nullptr)
        data.inputs[0].channelBuffers32 = replacedInputs;
    data.inputEvents = hostEvents;
    mInPlaceInputs = {};
    return result;
}

float** ControllerProcessing::CopyInPlaceInputs(ProcessData& data)
{
    if (!(data.numInputs > 0 && data.inputs[0].numChannels <= 2 && data.numOutputs > 0 &&
          data.inputs[0].channelBuffers32 != nullptr && data.outputs[0].channelBuffers32 != nullptr))
        return nullptr;
    const int32 channels = std::min(data.inputs[0].numChannels, data.outputs[0].numChannels);
    bool copied = false;
    for (int32 i = 0; i < channels; ++i)
    {
        float* input = data.inputs[0].channelBuffers32[i];
        std::vector<float>& scratch = mInputScratch[static_cast<size_t>(i)];
        if (input != nullptr && input == data.outputs[0].channelBuffers32[i] &&
            static_cast<size_t>(data.numSamples) <= scratch.size())
        {
            std::memcpy(scratch.data(), input, sizeof(float) * static_cast<size_t>(data.numSamples));
            mInPlaceInputs[static_cast<size_t>(i)] = scratch.data();
            copied = true;
        }
        else
        {
            mInPlaceInputs[static_cast<size_t>(i)] = input;
        }
    }
    if (!copied)
        return nullptr;
    float** replaced = data.inputs[0].channelBuffers32;
    data.inputs[0].channelBuffers32 = mInPlaceInputs.data();
    return replaced;
}

void ControllerProcessing::ForwardParameterChangesOnly(ProcessData& data)
{
    if (data.inputParameterChanges == nullptr || mPorts.mEngine.mEngineHost == nullptr)
        return;
    for (uint32_t slot = 0; slot < mPorts.mEngine.mEngineSlotCount; ++slot)
    {
        if (!mPorts.mEngine.mEngineHost->TryLockSlotForAudio(slot))
            continue;
        if (mPorts.mEngine.mEngineHost->HasHandler(slot) && mPorts.mEngine.mEngineHost->IsHandlerReady(slot))
            mPorts.mEngine.mEngineHost->ForwardParameterChanges(*data.inputParameterChanges, slot);
        mPorts.mEngine.mEngineHost->UnlockSlotForAudio(slot);
    }
}

void ControllerProcessing::ReportNoteActivity(ProcessData& data)
{
    if (data.inputEvents == nullptr)
        return;
    const int32 count = data.inputEvents->getEventCount();
    for (int32 i = 0; i < count; ++i)
    {
        Event e{};
        if (data.inputEvents->getEvent(i, e) != kResultOk)
            continue;
        if (e.type == Event::kNoteOnEvent || e.type == Event::kNoteOffEvent)
        {
            // Picked up by the message thread's drain timer: the audio thread posts nothing.
            mNoteActivity.store(true, std::memory_order_release);
            return;
        }
    }
}

void ControllerProcessing::ProcessEngines(ProcessData& data)
{
    if (mPorts.mEngine.mEngineHost == nullptr)
        return;
    if (data.numSamples <= static_cast<int32>(kMaxMixerBlock))
    {
        ProcessEnginePart(data);
    }
    else if (mSlicer.CanSlice(data))
    {
        // Longer than the mixer takes: one part after the other.
        for (int32 start = 0; start < data.numSamples; start += static_cast<int32>(kMaxMixerBlock))
        {
            const int32 length = std::min<int32>(static_cast<int32>(kMaxMixerBlock), data.numSamples - start);
            ProcessEnginePart(mSlicer.MakePart(data, start, length));
        }
    }
    else
    {
        SilenceOutputs(data);
    }
}

void ControllerProcessing::ProcessEnginePart(ProcessData& data)
{
    bool ok = false;
    // Acquire: pairs with the release that lowers the flag once a state is applied, so the
    // block after it sees what the restore wrote. While it is raised the engines are left alone.
    if (!mPorts.mEngine.mSettingState.load(std::memory_order_acquire))
    {
        mMixContext.mHostCode = mPorts.mEngine.mHostKind.load(std::memory_order_relaxed);
        mMixContext.mParallel = mMultiCore.load() ? 1 : 0;
        mMixContext.mWaitForAsyncLoad = mPorts.mEngine.mEngineHost->GetWaitForAsyncLoad() ? 1 : 0;
        const int32_t kind = mPorts.mEngine.mEngineHost->GetTransitionKind();
        if (kind != 0)
            mPorts.mEngine.mEngineSwaps.StartOfBlock(mMixContext, kind);
        else
            mMixContext.mMode = 0;
        mPorts.mEngine.mEngineSwaps.MuteStep(mMixContext);
        ok = mPorts.mEngine.mEngineHost->Process(data, mMixContext);
        mPorts.mEngine.mEngineSwaps.EndOfBlock(mMixContext, data.numSamples);
        const bool sounding = std::any_of(mMixContext.mReady.begin(), mMixContext.mReady.end(),
                                          [](uint8_t flag) { return flag != 0; });
        // Written when it changes: a store is a locked instruction, and the message thread reads the line.
        if (mPorts.mEngine.mAnySlotSounding.load(std::memory_order_relaxed) != sounding)
            mPorts.mEngine.mAnySlotSounding.store(sounding);
        if (UrlAudioStreamer* stream = mUrlAudioStream.get())
            stream->MixInto(data.outputs[0].channelBuffers32, data.outputs[0].numChannels, data.numSamples);
    }
    if (!(ok && mPorts.mHost.IsInitialized() && mSampleRateSupported.load(std::memory_order_relaxed)))
        SilenceOutputs(data);
}

void ControllerProcessing::SilenceOutputs(ProcessData& data)
{
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        AudioBusBuffers& output = data.outputs[bus];
        if (output.channelBuffers32 == nullptr)
            continue;
        for (int32 channel = 0; channel < output.numChannels; ++channel)
            if (float* samples = output.channelBuffers32[channel])
                std::memset(samples, 0,
                            sizeof(float) * static_cast<size_t>(std::max<int32>(data.numSamples, 0)));
        output.silenceFlags = (output.numChannels >= 64) ? ~0ull : ((1ull << output.numChannels) - 1);
    }
}

void ControllerProcessing::SoftClipOutputs(ProcessData& data)
{
    if (data.symbolicSampleSize != kSample32 || data.numSamples <= 0)
        return;
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        AudioBusBuffers& output = data.outputs[bus];
        if (output.channelBuffers32 == nullptr)
            continue;
        for (int32 channel = 0; channel < output.numChannels; ++channel)
            SoftClipper::ClipBlock(output.channelBuffers32[channel], data.numSamples);
    }
}

// ---- Engine host ------------------------------------------------------------------------------

bool ControllerProcessing::InitProcessing()
{
    bool result = true;
    mPorts.mHost.AddAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    mPorts.mHost.AddEventInput(STR16("Midi In"), 16);

    mPorts.mEngine.mEngineHost = mPorts.mHost.CreateEngineHost();
    if (mPorts.mEngine.mEngineHost == nullptr)
    {
        Log().Log("init", LogLevel::Error, "No engine host could be made: ", QUENMAR_HERE);
        return false;
    }
    if (PolyLimiter* limiter = mPorts.mEngine.mSlots[0].mActionSet.mPolyLimiter.get())
        limiter->ApplyInstrument(ProductInfo::kInstrumentId, 0);
    mPorts.mEngine.mEngineSwaps.SetPositions(mPorts.mEngine.mEngineHost.get());
    mPorts.mEngine.mEngineSwaps.SetTimerSwitch(
        [this](bool start)
        { mPorts.mMessages.SwitchTimer(BaseControllerMessageListener::kEngineSwapTimer, start, 10); });

    if (!mPorts.mEngine.mEngineHost->Init(mPorts.mEngineOwner, &mPorts.mPerformance))
    {
        result = false;
        Log().Log("init", LogLevel::Error, "mPlugInsManager->Init(this) failed: ", QUENMAR_HERE);
    }
    const auto start = std::chrono::steady_clock::now();
    if (!mPorts.mEngine.mEngineHost->LoadPlugInsFactories())
    {
        result = false;
        Log().Log("init", LogLevel::Error, "mPlugInsManager->LoadPlugInsFactories() failed: ", QUENMAR_HERE);
    }
    else
    {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        mPorts.mPerformance.SetNamedDataPoint("Audio Engine Creation", "ms", static_cast<float>(ms));
    }
    mPorts.mEngine.mEngineSlotCount = mPorts.mEngine.mEngineHost->GetSlotCount();
    if (const EngineCache* cache = mPorts.mEngine.mSlots[0].mActionSet.mEngineCache.get())
        mPorts.mEngine.mEngineHost->ApplyEngineCache(*cache);

    mPorts.mEngine.mEngineHost->SetUp(mPorts.mEngineOwner);
    if (const auto cpu = mPorts.mParams.GetReservedInternalParamId(ReservedParams::kCpu, 0))
        mPorts.mEngine.mEngineHost->SetCpuParamId(*cpu);

    mPorts.mEngine.mEngineHost->LockSlot(0, true);
    if (mPorts.mHost.UsesUrlAudioStreamer())
        mUrlAudioStream = std::make_unique<UrlAudioStreamer>();
    if (mPorts.mEngine.mEngineSlotCount > 0 && mPorts.mEngine.mEngineHost->HasHandler(0))
    {
        const EngineInfo info = mPorts.mEngine.mEngineHost->GetEngineInfo(0);
        mPorts.mEngine.mEngineHost->SetFeedbackStreamCount(0, info.mStreamCount, 0.0f);
        mMinSampleRate = info.mMinSampleRate;
        mMaxSampleRate = info.mMaxSampleRate;
        if (info.mAudioInput != 0)
            mPorts.mHost.AddAudioInput(STR16("Stereo In"), SpeakerArr::kStereo, kMain);
        if (info.mSidechain != 0)
        {
            const bool main = mPorts.mHost.IsVst2WrapperHost() ||
                              (mPorts.mHost.IsStandaloneHost() && info.mAudioInput == 0);
            mPorts.mHost.AddAudioInput(STR16("Sidechain"),
                                       mPorts.mHost.IsAAXShimHost() ? SpeakerArr::kMono : SpeakerArr::kStereo,
                                       main ? kMain : kAux);
        }
        if (info.mMidiOutput != 0)
            mPorts.mHost.AddEventOutput(STR16("Midi Out"), 0);
    }
    mPorts.mEngine.mEngineHost->LockSlot(0, false);

    mPorts.mMessages.SwitchTimer(BaseControllerMessageListener::kDrainTimer, true, 20);
    return result;
}

std::unique_ptr<IEngineHost> ControllerProcessing::CreateEngineHost()
{
    return MakeEngineHost();
}

bool ControllerProcessing::SetUpEngineSlots(int32_t requestSlot)
{
    if (mPorts.mEngine.mEngineHost == nullptr)
        return true;
    if (requestSlot == 1 || requestSlot == 2)
    {
        const uint32_t slot = static_cast<uint32_t>(requestSlot);
        bool result = true;
        if (mPorts.mEngine.mSlots[slot].mInstrumentId != 0 && slot < mPorts.mEngine.mEngineSlotCount)
        {
            result = mPorts.mEngine.mEngineHost->BindSlotParameters(slot, !mPorts.mEngine.mSettingState);
            mPorts.mEngine.mEngineHost->PrepareSlot(slot);
        }
        return result;
    }
    bool result = true;
    for (uint32_t slot = 0; slot < kSlotCount && slot < mPorts.mEngine.mEngineSlotCount; ++slot)
        if (mPorts.mEngine.mSlots[slot].mInstrumentId != 0)
            result =
                mPorts.mEngine.mEngineHost->BindSlotParameters(slot, !mPorts.mEngine.mSettingState) && result;
    for (uint32_t slot = 0; slot < kSlotCount && slot < mPorts.mEngine.mEngineSlotCount; ++slot)
        mPorts.mEngine.mEngineHost->PrepareSlot(slot);
    return result;
}

void ControllerProcessing::LockSlotProcessing(bool lock, uint32_t slot)
{
    if (!lock && slot == 0)
    {
        if (const auto id = mPorts.mParams.GetReservedParamId(ReservedParams::kMultiCore, 0))
            mMultiCore.store(mPorts.mParams.GetParamFloatValue(*id) > 0.5f);
    }
    if (mPorts.mEngine.mEngineHost == nullptr)
        return;
    if (slot >= mPorts.mEngine.mEngineSlotCount)
        return;
    mPorts.mEngine.mEngineHost->LockSlot(slot, lock);
    if (slot == 0)
        for (uint32_t other = 1; other < mPorts.mEngine.mEngineSlotCount; ++other)
            mPorts.mEngine.mEngineHost->LockSlot(other, lock);
}

SlotData ControllerProcessing::GetParamContext(ParamId id)
{
    return mPorts.mSlotContexts.GetSlotParamContext(SlotOfParamId(id));
}

std::optional<float> ControllerProcessing::TogglePartTransferParameter(uint32_t part, const std::string& name)
{
    const auto index = GetParamIdFromName(mPorts.mEngine.mSlots[0].mInstrumentId,
                                          "SlotTransfer" + std::to_string(part) + "_" + name);
    if (!index)
        return std::nullopt;
    const ParamId id = MakeParamId(0, *index);
    const float value = 1.0f - mPorts.mParams.GetParamFloatValue(id);
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(value));
    return value;
}

// ---- Feedback streams -----------------------------------------------------------------------------

void ControllerProcessing::BindEngineStreams(uint32_t instrumentId, uint32_t slot)
{
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrumentId);
    if (description == nullptr || mPorts.mEngine.mEngineHost == nullptr)
        return;
    std::set<int32_t> seen;
    for (const uint32_t index : description->GetStreamParams())
    {
        const ParamDescriptor& descriptor = description->GetDescriptor(index);
        const int32_t stream = descriptor.mStreamIndex;
        if (!seen.insert(stream).second)
            QUENMAR_THROW("Multiple streams define the same id for their \"stream\" attribute.");
        if (IsParamIndexOutOfRange(instrumentId, GetParamPosition(index), !IsInternalParamId(index)))
        {
            Log().Log("parameters", LogLevel::Error, "Can't send engine value to controller: param ", index,
                      " doesn't exist in slot ", slot);
            return;
        }
        const ParamId id = MakeParamId(slot, index);
        if (stream < 0 ||
            static_cast<uint32_t>(stream) >= mPorts.mEngine.mEngineHost->GetFeedbackStreamCount(slot))
            continue;
        void* address = mPorts.mEngine.mEngineHost->GetFeedbackStream(slot, static_cast<uint32_t>(stream));
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kEngine), id,
                                     ParamValue(&address, sizeof address));
    }
}

void ControllerProcessing::UnbindEngineStreams(uint32_t instrumentId, uint32_t slot)
{
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrumentId);
    if (description == nullptr)
        return;
    const uint64_t zero = 0;
    for (const uint32_t index : description->GetStreamParams())
    {
        if (!IsInternalParamId(index) || IsParamIndexOutOfRange(instrumentId, GetParamPosition(index), false))
            continue;
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kEngine), MakeParamId(slot, index),
                                     ParamValue(&zero, sizeof zero));
    }
}

// ---- Values reported by the engines -----------------------------------------------------------------

void ControllerProcessing::DrainEngineOutputs()
{
    AssertMessageThread();
    if (mNoteActivity.exchange(false, std::memory_order_acq_rel))
        if (const auto id = mPorts.mParams.GetReservedParamId(ReservedParams::kMidiEvent, 0))
            mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kMidiLearn), *id, ParamValue(1.0f));
    if (mPorts.mEngine.mPresetLoading || mPorts.mEngine.mEngineHost == nullptr)
        return;
    bool visible[kSlotCount];
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        visible[slot] = mPorts.mEngine.mSlotGuiVisible[slot].load();
    mPorts.mEngine.mEngineHost->DrainOutputs(
        [this](uint32_t slot, uint32_t index, const ParamValue& value, int32_t steps, bool)
        {
            if (slot < kSlotCount && mPorts.mEngine.mSlots[slot].mInstrumentId != 0)
                ApplyEngineOutputValue(slot, index, value, steps);
        },
        visible);
}

void ControllerProcessing::ApplyEngineOutputValue(uint32_t slot, uint32_t index, const ParamValue& value,
                                                  int32_t)
{
    const ParamId id = MakeParamId(slot, index);
    if (value.IsFloat() && mPorts.mParams.GetParamFloatValue(id) == value.GetFloat())
        return;
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kEngine), id, value);
}

// ---- The demo-song stream --------------------------------------------------------------------------

void ControllerProcessing::OnUrlStreamPlayChanged(ParamId id, const ParamValue& value)
{
    UrlAudioStreamer* stream = mUrlAudioStream.get();
    if (stream == nullptr)
        return;
    const auto play = mPorts.mParams.GetReservedParamId(ReservedParams::kUrlAudioStreamerPlay, 0);
    if (!play || id != *play)
        return;
    const bool start = value.IsFloat() && value.GetFloat() > 0.5f;
    if (start)
        mPorts.mMessages.SwitchTimer(BaseControllerMessageListener::kUrlStreamTimer, true,
                                     kUrlStreamTidyUpMs);
    stream->SetPlaying(start);
}

void ControllerProcessing::OnEngineFlagChanged(ParamId id, const ParamValue& value)
{
    if (const auto multiCore = mPorts.mParams.GetReservedParamId(ReservedParams::kMultiCore, 0);
        multiCore && id == *multiCore)
    {
        // Read by the audio thread at the start of every block.
        mMultiCore.store(value.IsFloat() && value.GetFloat() > 0.5f);
        return;
    }
    const auto latency = mPorts.mParams.GetReservedParamId(ReservedParams::kLatencyUpdated, 0);
    if (!latency || id != *latency)
        return;
    // The stored value, the one the host reads back.
    const bool reported = mPorts.mParams.GetParamFloatValue(*latency) > 0.5f;
    if (!mLatencyReported && reported)
        mPorts.mHost.RestartComponent(Steinberg::Vst::kLatencyChanged);
    mLatencyReported = reported;
}

bool ControllerProcessing::TidyUpUrlStream()
{
    UrlAudioStreamer* stream = mUrlAudioStream.get();
    return stream == nullptr || stream->TidyUp();
}

} // namespace Quenmar::WrapperLib
