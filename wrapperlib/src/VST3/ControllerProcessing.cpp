// The processor side: buses, set-up, the per-block process call, the engine
// host and the values the engines report back.
#include "wrapperlib/src/VST3/ControllerProcessing.h"

#include "wrapperlib/src/VST3/BaseController.h"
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
} // namespace

ControllerProcessing::ControllerProcessing(BaseController& owner, ControllerSharedState& data)
    : SharedControllerPart(owner, data)
{
}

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
    if (mData.mEngineHost == nullptr || mData.mEngineSlotCount == 0 || !mData.mEngineHost->HasHandler(0))
        return 0;
    return static_cast<uint32>(std::max(0, mData.mEngineHost->GetLatencySamples(0)));
}

tresult ControllerProcessing::setupProcessing(ProcessSetup& setup)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    Log().Log("init", LogLevel::Notice, QUENMAR_HERE);
    tresult result = kResultOk;
    if (mOwner.StoreProcessSetup(setup) != kResultOk)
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
            mOwner.PostToMessageThread(BaseControllerMessageListener::kUnsupportedSampleRate, 3, 0.0f);
        }
        const float clamped = std::clamp(rate, mMinSampleRate, mMaxSampleRate);

        if (mData.mEngineHost != nullptr)
        {
            std::optional<int32_t> blockSize;
            if (mOwner.IsStandaloneHost() && setup.maxSamplesPerBlock >= 1 &&
                setup.maxSamplesPerBlock <= 4095)
                blockSize = setup.maxSamplesPerBlock;
            mData.mEngineHost->SetSampleRate(clamped, blockSize);
            mData.mEngineHost->SetFeedbackStreamRate(clamped);
            BindEngineStreams(mData.mSlots[0].mInstrumentId, 0);
            for (uint32_t slot = 1; slot < mData.mEngineSlotCount && slot < BaseController::kSlotCount;
                 ++slot)
                if (mData.mSlots[slot].mInstrumentId != 0)
                    BindEngineStreams(mData.mSlots[slot].mInstrumentId, slot);
        }
        else
        {
            Log().Log("init", LogLevel::Error, "No plugin mixer at this stage ");
        }

        if (UrlAudioStreamer* stream = mData.mUrlAudioStream.get())
            stream->Prepare(setup.maxSamplesPerBlock, setup.sampleRate);

        const size_t frames = static_cast<size_t>(std::max<int32>(setup.maxSamplesPerBlock, 1));
        for (auto& scratch : mInputScratch)
            scratch.assign(frames, 0.0f);
        mSlicer.Reserve(static_cast<size_t>(mOwner.GetParameterContainer().getParameterCount()) + 64);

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
            mOwner.StartPresetBrowser();
        if (mData.mEngineHost != nullptr)
        {
            mData.mEngineHost->SetActive(state != 0);
            if (state == 0)
                mData.mEngineSwaps.ResetOnDeactivation(mMixContext);
        }
        if (mOwner.IsAAXShimHost() && state != 0 && mData.mPanicParamId != -1)
        {
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                 static_cast<ParamId>(mData.mPanicParamId), ParamValue(1.0f));
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                 static_cast<ParamId>(mData.mPanicParamId), ParamValue(0.0f));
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
    RaiseOnce(mData.mAudioRunning);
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
    if (data.inputParameterChanges == nullptr || mData.mEngineHost == nullptr)
        return;
    for (uint32_t slot = 0; slot < mData.mEngineSlotCount; ++slot)
    {
        if (!mData.mEngineHost->TryLockSlotForAudio(slot))
            continue;
        if (mData.mEngineHost->HasHandler(slot) && mData.mEngineHost->IsHandlerReady(slot))
            mData.mEngineHost->ForwardParameterChanges(*data.inputParameterChanges, slot);
        mData.mEngineHost->UnlockSlotForAudio(slot);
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
    if (mData.mEngineHost == nullptr)
        return;
    if (data.numSamples <= static_cast<int32>(BaseController::kMaxMixerBlock))
    {
        ProcessEnginePart(data);
    }
    else if (mSlicer.CanSlice(data))
    {
        // Longer than the mixer takes: one part after the other.
        for (int32 start = 0; start < data.numSamples;
             start += static_cast<int32>(BaseController::kMaxMixerBlock))
        {
            const int32 length =
                std::min<int32>(static_cast<int32>(BaseController::kMaxMixerBlock), data.numSamples - start);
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
    if (!mData.mSettingState.load(std::memory_order_acquire))
    {
        mMixContext.mHostCode = mData.mHostKind.load(std::memory_order_relaxed);
        mMixContext.mParallel = mMultiCore.load() ? 1 : 0;
        mMixContext.mWaitForAsyncLoad = mData.mEngineHost->GetWaitForAsyncLoad() ? 1 : 0;
        const int32_t kind = mData.mEngineHost->GetTransitionKind();
        if (kind != 0)
            mData.mEngineSwaps.StartOfBlock(mMixContext, kind);
        else
            mMixContext.mMode = 0;
        mData.mEngineSwaps.MuteStep(mMixContext);
        ok = mData.mEngineHost->Process(data, mMixContext);
        mData.mEngineSwaps.EndOfBlock(mMixContext, data.numSamples);
        const bool sounding = std::any_of(mMixContext.mReady.begin(), mMixContext.mReady.end(),
                                          [](uint8_t flag) { return flag != 0; });
        // Written when it changes: a store is a locked instruction, and the message thread reads the line.
        if (mData.mAnySlotSounding.load(std::memory_order_relaxed) != sounding)
            mData.mAnySlotSounding.store(sounding);
        if (UrlAudioStreamer* stream = mData.mUrlAudioStream.get())
            stream->MixInto(data.outputs[0].channelBuffers32, data.outputs[0].numChannels, data.numSamples);
    }
    if (!(ok && mOwner.IsInitialized() && mSampleRateSupported.load(std::memory_order_relaxed)))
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
    mOwner.addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    mOwner.addEventInput(STR16("Midi In"), 16);

    mData.mEngineHost = mOwner.CreateEngineHost();
    if (mData.mEngineHost == nullptr)
    {
        Log().Log("init", LogLevel::Error, "No engine host could be made: ", QUENMAR_HERE);
        return false;
    }
    if (PolyLimiter* limiter = mData.mSlots[0].mActionSet.mPolyLimiter.get())
        limiter->ApplyInstrument(ProductInfo::kInstrumentId, 0);
    mData.mEngineSwaps.SetPositions(mData.mEngineHost.get());
    mData.mEngineSwaps.SetTimerSwitch(
        [this](bool start)
        { mData.mMessages.SwitchTimer(BaseControllerMessageListener::kEngineSwapTimer, start, 10); });

    if (!mData.mEngineHost->Init(mOwner, &mOwner.GetPerformanceManager()))
    {
        result = false;
        Log().Log("init", LogLevel::Error, "mPlugInsManager->Init(this) failed: ", QUENMAR_HERE);
    }
    const auto start = std::chrono::steady_clock::now();
    if (!mData.mEngineHost->LoadPlugInsFactories())
    {
        result = false;
        Log().Log("init", LogLevel::Error, "mPlugInsManager->LoadPlugInsFactories() failed: ", QUENMAR_HERE);
    }
    else
    {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        mOwner.GetPerformanceManager().SetNamedDataPoint("Audio Engine Creation", "ms",
                                                         static_cast<float>(ms));
    }
    mData.mEngineSlotCount = mData.mEngineHost->GetSlotCount();
    if (const EngineCache* cache = mData.mSlots[0].mActionSet.mEngineCache.get())
        mData.mEngineHost->ApplyEngineCache(*cache);

    mData.mEngineHost->SetUp(mOwner);
    if (const auto cpu = mOwner.GetReservedInternalParamId(ReservedParams::kCpu, 0))
        mData.mEngineHost->SetCpuParamId(*cpu);

    mData.mEngineHost->LockSlot(0, true);
    if (mOwner.UsesUrlAudioStreamer())
        mData.mUrlAudioStream = std::make_unique<UrlAudioStreamer>();
    if (mData.mEngineSlotCount > 0 && mData.mEngineHost->HasHandler(0))
    {
        const EngineInfo info = mData.mEngineHost->GetEngineInfo(0);
        mData.mEngineHost->SetFeedbackStreamCount(0, info.mStreamCount, 0.0f);
        mMinSampleRate = info.mMinSampleRate;
        mMaxSampleRate = info.mMaxSampleRate;
        if (info.mAudioInput != 0)
            mOwner.addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
        if (info.mSidechain != 0)
        {
            const bool main =
                mOwner.IsVst2WrapperHost() || (mOwner.IsStandaloneHost() && info.mAudioInput == 0);
            mOwner.addAudioInput(STR16("Sidechain"),
                                 mOwner.IsAAXShimHost() ? SpeakerArr::kMono : SpeakerArr::kStereo,
                                 main ? kMain : kAux);
        }
        if (info.mMidiOutput != 0)
            mOwner.addEventOutput(STR16("Midi Out"), 0);
    }
    mData.mEngineHost->LockSlot(0, false);

    mData.mMessages.SwitchTimer(BaseController::kDrainTimer, true, 20);
    return result;
}

std::unique_ptr<IEngineHost> ControllerProcessing::CreateEngineHost()
{
    return MakeEngineHost();
}

bool ControllerProcessing::SetUpEngineSlots(int32_t requestSlot)
{
    if (mData.mEngineHost == nullptr)
        return true;
    if (requestSlot == 1 || requestSlot == 2)
    {
        const uint32_t slot = static_cast<uint32_t>(requestSlot);
        bool result = true;
        if (mData.mSlots[slot].mInstrumentId != 0 && slot < mData.mEngineSlotCount)
        {
            result = mData.mEngineHost->BindSlotParameters(slot, !mData.mSettingState);
            mData.mEngineHost->PrepareSlot(slot);
        }
        return result;
    }
    bool result = true;
    for (uint32_t slot = 0; slot < BaseController::kSlotCount && slot < mData.mEngineSlotCount; ++slot)
        if (mData.mSlots[slot].mInstrumentId != 0)
            result = mData.mEngineHost->BindSlotParameters(slot, !mData.mSettingState) && result;
    for (uint32_t slot = 0; slot < BaseController::kSlotCount && slot < mData.mEngineSlotCount; ++slot)
        mData.mEngineHost->PrepareSlot(slot);
    return result;
}

void ControllerProcessing::LockSlotProcessing(bool lock, uint32_t slot)
{
    if (!lock && slot == 0)
    {
        if (const auto id = mOwner.GetReservedParamId(ReservedParams::kMultiCore, 0))
            mMultiCore.store(mOwner.GetParamFloatValue(*id) > 0.5f);
    }
    if (mData.mEngineHost == nullptr)
        return;
    if (slot >= mData.mEngineSlotCount)
        return;
    mData.mEngineHost->LockSlot(slot, lock);
    if (slot == 0)
        for (uint32_t other = 1; other < mData.mEngineSlotCount; ++other)
            mData.mEngineHost->LockSlot(other, lock);
}

SlotData ControllerProcessing::GetParamContext(ParamId id)
{
    return mOwner.GetSlotParamContext(SlotOfParamId(id));
}

std::optional<float> ControllerProcessing::TogglePartTransferParameter(uint32_t part, const std::string& name)
{
    const auto index =
        GetParamIdFromName(mData.mSlots[0].mInstrumentId, "SlotTransfer" + std::to_string(part) + "_" + name);
    if (!index)
        return std::nullopt;
    const ParamId id = MakeParamId(0, *index);
    const float value = 1.0f - mOwner.GetParamFloatValue(id);
    mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(value));
    return value;
}

// ---- Feedback streams -----------------------------------------------------------------------------

void ControllerProcessing::BindEngineStreams(uint32_t instrumentId, uint32_t slot)
{
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrumentId);
    if (description == nullptr || mData.mEngineHost == nullptr)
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
        if (stream < 0 || static_cast<uint32_t>(stream) >= mData.mEngineHost->GetFeedbackStreamCount(slot))
            continue;
        void* address = mData.mEngineHost->GetFeedbackStream(slot, static_cast<uint32_t>(stream));
        mOwner.SetParamValue(OriginCode(ChangeOrigin::kEngine), id, ParamValue(&address, sizeof address));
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
        mOwner.SetParamValue(OriginCode(ChangeOrigin::kEngine), MakeParamId(slot, index),
                             ParamValue(&zero, sizeof zero));
    }
}

// ---- Values reported by the engines -----------------------------------------------------------------

void ControllerProcessing::DrainEngineOutputs()
{
    AssertMessageThread();
    if (mNoteActivity.exchange(false, std::memory_order_acq_rel))
        if (const auto id = mOwner.GetReservedParamId(ReservedParams::kMidiEvent, 0))
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kMidiLearn), *id, ParamValue(1.0f));
    if (mData.mPresetLoading || mData.mEngineHost == nullptr)
        return;
    bool visible[BaseController::kSlotCount];
    for (uint32_t slot = 0; slot < BaseController::kSlotCount; ++slot)
        visible[slot] = mData.mSlotGuiVisible[slot].load();
    mData.mEngineHost->DrainOutputs(
        [this](uint32_t slot, uint32_t index, const ParamValue& value, int32_t steps, bool)
        {
            if (slot < BaseController::kSlotCount && mData.mSlots[slot].mInstrumentId != 0)
                ApplyEngineOutputValue(slot, index, value, steps);
        },
        visible);
}

void ControllerProcessing::ApplyEngineOutputValue(uint32_t slot, uint32_t index, const ParamValue& value,
                                                  int32_t)
{
    const ParamId id = MakeParamId(slot, index);
    if (value.IsFloat() && mOwner.GetParamFloatValue(id) == value.GetFloat())
        return;
    mOwner.SetParamValue(OriginCode(ChangeOrigin::kEngine), id, value);
}

// ---- The demo-song stream --------------------------------------------------------------------------

void ControllerProcessing::OnUrlStreamPlayChanged(ParamId id, const ParamValue& value)
{
    UrlAudioStreamer* stream = mData.mUrlAudioStream.get();
    if (stream == nullptr)
        return;
    const auto play = mOwner.GetReservedParamId(ReservedParams::kUrlAudioStreamerPlay, 0);
    if (!play || id != *play)
        return;
    const bool start = value.IsFloat() && value.GetFloat() > 0.5f;
    if (start)
        mData.mMessages.SwitchTimer(BaseControllerMessageListener::kUrlStreamTimer, true, kUrlStreamTidyUpMs);
    stream->SetPlaying(start);
}

void ControllerProcessing::OnEngineFlagChanged(ParamId id, const ParamValue& value)
{
    if (const auto multiCore = mOwner.GetReservedParamId(ReservedParams::kMultiCore, 0);
        multiCore && id == *multiCore)
    {
        // Read by the audio thread at the start of every block.
        mMultiCore.store(value.IsFloat() && value.GetFloat() > 0.5f);
        return;
    }
    const auto latency = mOwner.GetReservedParamId(ReservedParams::kLatencyUpdated, 0);
    if (!latency || id != *latency)
        return;
    // The stored value, the one the host reads back.
    const bool reported = mOwner.GetParamFloatValue(*latency) > 0.5f;
    if (!mLatencyReported && reported && mOwner.getComponentHandler() != nullptr)
        mOwner.getComponentHandler()->restartComponent(Steinberg::Vst::kLatencyChanged);
    mLatencyReported = reported;
}

bool ControllerProcessing::TidyUpUrlStream()
{
    UrlAudioStreamer* stream = mData.mUrlAudioStream.get();
    return stream == nullptr || stream->TidyUp();
}

} // namespace Quenmar::WrapperLib
