#include "vst3/CVST3Loader.h"

#include "AAXShim_Context.h"
#include "AAXShim_HostServices.h"
#include "AAXShim_Log.h"
#include "IFakeHostOwner.h"
#include "base/source/fstring.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Quenmar::AAXShim
{

using namespace Steinberg;

namespace
{

constexpr int32 kFlagProgramChange = Vst::ParameterInfo::kIsProgramChange; // bit 15
/// Parameters the plug-in keeps out of the bypass role.
constexpr int32 kFlagNotForBypass = 1 << 11;
constexpr int32 kFlagBypass = Vst::ParameterInfo::kIsBypass;          // bit 16
constexpr uint32 kFlagCanAutomate = Vst::ParameterInfo::kCanAutomate; // bit 0
constexpr uint32 kFlagReadOnly = Vst::ParameterInfo::kIsReadOnly;     // bit 1
/// Parameters the plug-in keeps out of the AAX mirror.
constexpr uint32 kFlagNotMirrored = 1u << 10;
/// The restart flags this host reacts to.
constexpr int32 kHandledRestartFlags = Vst::kIoChanged | Vst::kParamValuesChanged | Vst::kParamTitlesChanged |
                                       Vst::kLatencyChanged | Vst::kMidiCCAssignmentChanged;

std::string ToUtf8(const Vst::String128 text)
{
    String converted(text);
    converted.toMultiByte(kCP_Utf8);
    return converted.text8() != nullptr ? std::string(converted.text8()) : std::string();
}
constexpr int32 kMaxBuses = 32;

template <class Interface> Interface* Query(FUnknown* object)
{
    Interface* found = nullptr;
    if (object != nullptr &&
        object->queryInterface(Interface::iid, reinterpret_cast<void**>(&found)) == kResultOk)
    {
        return found;
    }
    return nullptr;
}

template <class Interface> void Release(Interface*& object)
{
    if (object != nullptr)
    {
        object->release();
        object = nullptr;
    }
}

} // namespace

CVST3Loader::CVST3Loader(IPluginFactory* factory, const PClassInfo& classInfo, IFakeHostOwner& owner)
    : mOwner(owner), mMainThread(std::this_thread::get_id()),
      mSilentInput(static_cast<size_t>(kMaxSamplesPerBlock), 0.0f),
      mUnusedOutput(static_cast<size_t>(kMaxSamplesPerBlock), 0.0f)
{
    mDeferred.reserve(64);
    if (factory == nullptr)
    {
        return;
    }
    void* object = nullptr;
    if (factory->createInstance(classInfo.cid, Vst::IAudioProcessor::iid, &object) == kResultOk &&
        object != nullptr)
    {
        mProcessor = static_cast<Vst::IAudioProcessor*>(object);
    }
    if (mProcessor == nullptr)
    {
        return;
    }
    mController = Query<Vst::IEditController>(mProcessor);
    if (mController == nullptr)
    {
        if (auto* component = Query<Vst::IComponent>(mProcessor))
        {
            TUID controllerId;
            if (component->getControllerClassId(controllerId) == kResultOk)
            {
                object = nullptr;
                if (factory->createInstance(controllerId, Vst::IEditController::iid, &object) == kResultOk)
                {
                    mController = static_cast<Vst::IEditController*>(object);
                }
            }
            component->release();
        }
    }
    Init();
}

bool CVST3Loader::Init()
{
    std::printf("Init\n");
    std::fflush(stdout);
    mComponent = Query<Vst::IComponent>(mProcessor);
    mUnitInfo = Query<Vst::IUnitInfo>(mController);
    mMidiMapping = Query<Vst::IMidiMapping>(mController);
    if (mComponent == nullptr)
    {
        // No initialisation was refused: the plug-in stays, without buses.
        return false;
    }
    if (mComponent->initialize(static_cast<Vst::IHostApplication*>(this)) != kResultOk)
    {
        DropPlugin("component");
        return false;
    }
    mComponentInitialized = true;
    if (mController != nullptr)
    {
        Vst::IEditController* same = Query<Vst::IEditController>(mComponent);
        const bool separate = same != mController;
        Release(same);
        if (separate)
        {
            if (mController->initialize(static_cast<Vst::IHostApplication*>(this)) != kResultOk)
            {
                DropPlugin("edit controller");
                return false;
            }
            mControllerInitialized = true;
        }
        mController->setComponentHandler(this);
        mComponentConnection = Query<Vst::IConnectionPoint>(mComponent);
        mControllerConnection = Query<Vst::IConnectionPoint>(mController);
        if (mComponentConnection != nullptr && mControllerConnection != nullptr)
        {
            mComponentConnection->connect(mControllerConnection);
            mControllerConnection->connect(mComponentConnection);
            mConnected = true;
        }
        MemoryStream stream;
        if (mComponent->getState(&stream) == kResultOk)
        {
            stream.seek(0, IBStream::kIBSeekSet, nullptr);
            mController->setComponentState(&stream);
        }
    }
    ScanParameters();
    PrepareBuses();
    BuildMidiMapping();
    return true;
}

void CVST3Loader::DropPlugin(const char* failedPart)
{
    // A plug-in that did not initialise must never be set up, processed or
    // asked for its state: the instance goes on without it, as without a
    // processor.
    Log().Log("bundle", LogLevel::Error, QUENMAR_HERE, "the plug-in's ", failedPart,
              " failed to initialise; the instance runs without it");
    if (mComponentInitialized)
    {
        mComponent->terminate();
        mComponentInitialized = false;
    }
    Release(mMidiMapping);
    Release(mUnitInfo);
    Release(mController);
    Release(mComponent);
    Release(mProcessor);
}

CVST3Loader::~CVST3Loader()
{
    if (mProcessor != nullptr && mProcessingStarted)
    {
        mProcessor->setProcessing(false);
    }
    if (mComponent != nullptr && mActive)
    {
        mComponent->setActive(false);
    }
    std::printf("Delete\n");
    std::fflush(stdout);
    mProcessData.Unprepare();
    if (mConnected)
    {
        mComponentConnection->disconnect(mControllerConnection);
        mControllerConnection->disconnect(mComponentConnection);
    }
    if (mController != nullptr)
    {
        mController->setComponentHandler(nullptr);
        if (mControllerInitialized)
        {
            mController->terminate();
        }
    }
    if (mComponent != nullptr && mComponentInitialized)
    {
        mComponent->terminate();
    }
    Release(mComponentConnection);
    Release(mControllerConnection);
    Release(mMidiMapping);
    Release(mUnitInfo);
    Release(mController);
    Release(mComponent);
    Release(mProcessor);
}

void CVST3Loader::ScanParameters()
{
    const int32 count = mController != nullptr ? mController->getParameterCount() : 0;
    const size_t transferSize = count > 0 ? static_cast<size_t>(2 * count) : 0;
    mMainTransfer.SetCapacity(transferSize);
    mHandlerTransfer.SetCapacity(transferSize);
    mRenderTransfer.SetCapacity(transferSize);
    mOutputTransfer.SetCapacity(transferSize);
    mInputChanges.SetMaxParameters(count);
    mOutputChanges.SetMaxParameters(count);

    struct Collected
    {
        Vst::ParamID mId;
        Vst::UnitID mUnit;
        int32 mSteps;
    };
    std::vector<Collected> programChanges;
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultOk)
        {
            continue;
        }
        if ((info.flags & kFlagProgramChange) != 0)
        {
            programChanges.push_back({info.id, info.unitId, info.stepCount});
        }
        else if ((info.flags & kFlagNotForBypass) != 0)
        {
            continue;
        }
        else if ((info.flags & kFlagBypass) != 0)
        {
            mBypassId = static_cast<int32_t>(info.id);
            mBypassIdText = std::to_string(info.id);
        }
    }
    for (int32 channel = 0; channel < kMidiChannels; ++channel)
    {
        ProgramChange& entry = mProgramChange[static_cast<size_t>(channel)];
        entry = ProgramChange{};
        Vst::UnitID unitId = -1;
        if (mUnitInfo == nullptr ||
            mUnitInfo->getUnitByBus(Vst::kEvent, Vst::kInput, 0, channel, unitId) != kResultOk)
        {
            continue;
        }
        const int32 units = mUnitInfo->getUnitCount();
        for (int32 u = 0; u < units; ++u)
        {
            Vst::UnitInfo unit{};
            if (mUnitInfo->getUnitInfo(u, unit) != kResultOk || unit.id != unitId)
            {
                continue;
            }
            if (unit.programListId != Vst::kNoProgramListId)
            {
                for (const Collected& collected : programChanges)
                {
                    if (collected.mUnit == unit.id)
                    {
                        entry.mId = static_cast<int32_t>(collected.mId);
                        entry.mSteps = collected.mSteps;
                        break;
                    }
                }
            }
            break;
        }
    }
}

void CVST3Loader::PrepareBuses()
{
    if (mComponent == nullptr)
    {
        return;
    }
    mProcessData.Prepare(*mComponent, Vst::kSample32);
    mProcessData.processContext = &mProcessContext;
    ActivateBuses(Vst::kInput);
    ActivateBuses(Vst::kOutput);
    if (mComponent->getBusCount(Vst::kEvent, Vst::kInput) > 0)
    {
        if (!mInputEvents)
        {
            mInputEvents = std::make_unique<Vst2::EventList>(kEventListSize);
        }
    }
    else
    {
        mInputEvents.reset();
    }
    if (mComponent->getBusCount(Vst::kEvent, Vst::kOutput) > 0)
    {
        if (!mOutputEvents)
        {
            mOutputEvents = std::make_unique<Vst2::EventList>(kEventListSize);
        }
    }
    else
    {
        mOutputEvents.reset();
    }
}

int32_t CVST3Loader::ActivateBuses(Vst::BusDirection direction)
{
    int32_t channels = 0;
    if (direction == Vst::kInput)
    {
        mMainInputMask = mAuxInputMask = 0;
    }
    else
    {
        mMainOutputMask = 0;
    }
    const int32 count = mComponent->getBusCount(Vst::kAudio, direction);
    for (int32 i = 0; i < count && i < kMaxBuses; ++i)
    {
        Vst::BusInfo info{};
        if (mComponent->getBusInfo(Vst::kAudio, direction, i, info) != kResultOk)
        {
            continue;
        }
        const uint32_t bit = 1u << i;
        if (info.busType == Vst::kMain)
        {
            (direction == Vst::kInput ? mMainInputMask : mMainOutputMask) |= bit;
            mComponent->activateBus(Vst::kAudio, direction, i, true);
            channels += info.channelCount;
        }
        else if (direction == Vst::kInput)
        {
            mAuxInputMask |= bit;
            mComponent->activateBus(Vst::kAudio, direction, i, true);
            channels += info.channelCount;
        }
        else if ((info.flags & Vst::BusInfo::kDefaultActive) != 0)
        {
            mComponent->activateBus(Vst::kAudio, direction, i, false);
        }
    }
    return channels;
}

void CVST3Loader::BuildMidiMapping()
{
    if (mMidiMapping == nullptr)
    {
        return;
    }
    // Each entry goes straight from its old parameter to its new one, never
    // through "none": a controller whose assignment stays keeps working while
    // the render thread reads the tables.
    for (int32 channel = 0; channel < kMidiChannels; ++channel)
    {
        MidiMappingTable& table = mMidiTables[static_cast<size_t>(channel)];
        for (int32 controller = 0; controller < kMidiMappingSize; ++controller)
        {
            Vst::ParamID id = 0;
            const bool assigned = mMidiMapping->getMidiControllerAssignment(
                                      0, static_cast<int16>(channel),
                                      static_cast<Vst::CtrlNumber>(controller), id) == kResultTrue;
            table[static_cast<size_t>(controller)].mId.store(assigned ? static_cast<int32_t>(id) : -1,
                                                             std::memory_order_relaxed);
        }
    }
}

int32_t CVST3Loader::GetMappedParameter(int32_t channel, int32_t entry) const
{
    if (channel < 0 || channel >= kMidiChannels || entry < 0 || entry >= kMidiMappingSize)
    {
        return -1;
    }
    return mMidiTables[static_cast<size_t>(channel)][static_cast<size_t>(entry)].mId.load(
        std::memory_order_relaxed);
}

bool CVST3Loader::setupProcessing(bool offline)
{
    if (mComponent != nullptr && mActive)
    {
        mComponent->setActive(false);
        mActive = false;
    }
    if (mProcessor == nullptr)
    {
        return false;
    }
    Vst::ProcessSetup setup{};
    mProcessMode = offline ? Vst::kOffline : Vst::kRealtime;
    setup.processMode = mProcessMode;
    setup.symbolicSampleSize = Vst::kSample32;
    setup.maxSamplesPerBlock = kMaxSamplesPerBlock;
    setup.sampleRate = kDefaultSampleRate;
    if (AAX_IController* controller = mOwner.GetAAXController())
    {
        AAX_CSampleRate rate = 0.0f;
        if (controller->GetSampleRate(&rate) != AAX_SUCCESS)
        {
            ReportAssertFailure("res == AAX_SUCCESS", __FILE__, __LINE__);
        }
        else
        {
            setup.sampleRate = rate;
        }
    }
    else
    {
        Log().Log("warning", LogLevel::Notice, QUENMAR_HERE, " Setup hard-coded to 44100");
    }
    mProcessContext.sampleRate = setup.sampleRate;
    if (mProcessor->setupProcessing(setup) != kResultOk)
    {
        return false;
    }
    if (mComponent != nullptr)
    {
        mActive = mComponent->setActive(true) == kResultOk;
    }
    ReportLatency();
    return true;
}

void CVST3Loader::SetProcessing(bool processing)
{
    if (mProcessor != nullptr && mProcessingStarted)
    {
        mProcessor->setProcessing(processing);
    }
}

void CVST3Loader::SetChannelMode(int32_t mode)
{
    mChannelMode.store(mode, std::memory_order_relaxed);
    if (mProcessor == nullptr || mComponent == nullptr)
    {
        return;
    }
    constexpr Vst::SpeakerArrangement kMono = 0x80000; // the single centre speaker
    constexpr Vst::SpeakerArrangement kStereo = 3;
    Vst::SpeakerArrangement input = kMono;
    Vst::SpeakerArrangement output = mode == kChannelMode_Mono ? kMono : kStereo;
    const int32 inputs = mComponent->getBusCount(Vst::kAudio, Vst::kInput) > 0 ? 1 : 0;
    const bool wasActive = mActive;
    if (wasActive)
    {
        mComponent->setActive(false);
        mActive = false;
    }
    mProcessor->setBusArrangements(inputs > 0 ? &input : nullptr, inputs, &output, 1);
    PrepareBuses();
    if (wasActive)
    {
        mActive = mComponent->setActive(true) == kResultOk;
    }
}

// ---- Render thread ----------------------------------------------------------------

void CVST3Loader::SetAudioBuffers(float** inputs, float** outputs)
{
    const int32_t mode = mChannelMode.load(std::memory_order_relaxed);
    int32_t nextInput = 0;
    for (int32 bus = 0; bus < mProcessData.numInputs; ++bus)
    {
        Vst::AudioBusBuffers& buffers = mProcessData.inputs[bus];
        const uint32_t bit = bus < kMaxBuses ? 1u << bus : 0;
        const bool main = (mMainInputMask & bit) != 0;
        const int32_t taken = main ? (mode == kChannelMode_Stereo ? 2 : 1) : 0;
        buffers.silenceFlags = (main || (mAuxInputMask & bit) != 0) ? 0 : ~uint64(0);
        for (int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            float* source = channel < taken && inputs != nullptr ? inputs[nextInput + channel] : nullptr;
            // A channel the AAX host does not feed reads silence, never a null pointer.
            mProcessData.SetChannel(true, bus, channel, source != nullptr ? source : mSilentInput.data());
        }
        nextInput += taken;
    }
    int32_t nextOutput = 0;
    for (int32 bus = 0; bus < mProcessData.numOutputs; ++bus)
    {
        Vst::AudioBusBuffers& buffers = mProcessData.outputs[bus];
        buffers.silenceFlags = 0;
        const uint32_t bit = bus < kMaxBuses ? 1u << bus : 0;
        const bool main = (mMainOutputMask & bit) != 0;
        const int32_t given = main ? (mode == kChannelMode_Mono ? 1 : 2) : 0;
        for (int32 channel = 0; channel < buffers.numChannels; ++channel)
        {
            float* destination =
                channel < given && outputs != nullptr ? outputs[nextOutput + channel] : nullptr;
            mProcessData.SetChannel(false, bus, channel,
                                    destination != nullptr ? destination : mUnusedOutput.data());
        }
        nextOutput += given;
    }
}

void CVST3Loader::ReportLatency()
{
    // Main thread only (set-up and the plug-in's latency restart): the
    // instrument's latency query takes the message thread's lock, so the
    // render thread never asks it.
    if (AAX_IController* controller = mOwner.GetAAXController();
        controller != nullptr && mProcessor != nullptr)
    {
        controller->SetSignalLatency(static_cast<int32_t>(mProcessor->getLatencySamples()));
    }
}

void CVST3Loader::DrainInto(Vst2::ParameterChangeTransfer& transfer, bool discard)
{
    Vst2::ParameterChange change;
    while (transfer.Get(change))
    {
        if (discard)
        {
            continue;
        }
        int32 queueIndex = 0;
        if (Vst::IParamValueQueue* queue = mInputChanges.addParameterData(change.mId, queueIndex))
        {
            int32 pointIndex = 0;
            queue->addPoint(change.mOffset, change.mValue, pointIndex);
        }
    }
}

void CVST3Loader::Process(int32_t samples)
{
    if (mProcessor == nullptr)
    {
        return;
    }
    if (samples > kMaxSamplesPerBlock)
    {
        // More than the processor was prepared for: silence rather than an overrun.
        for (int32 bus = 0; bus < mProcessData.numOutputs; ++bus)
        {
            Vst::AudioBusBuffers& buffers = mProcessData.outputs[bus];
            for (int32 channel = 0; channel < buffers.numChannels; ++channel)
            {
                if (buffers.channelBuffers32[channel] != mUnusedOutput.data())
                {
                    std::memset(buffers.channelBuffers32[channel], 0,
                                sizeof(float) * static_cast<size_t>(samples));
                }
            }
        }
        mInputChanges.ClearQueue();
        if (mInputEvents)
        {
            mInputEvents->Clear();
        }
        return;
    }
    mProcessData.numSamples = samples;
    mProcessData.processMode = mProcessMode;
    if (!mProcessingStarted)
    {
        mProcessor->setProcessing(true);
        mProcessingStarted = true;
    }
    mProcessData.inputEvents = mInputEvents.get();
    mProcessData.outputEvents = mOutputEvents.get();
    // A state restore drops the values the main thread and the editor queued
    // before it. This buffer's MIDI is already in the input changes (and its
    // program changes in the render ring): it was played after the restore, so
    // it reaches the processor.
    const bool dropQueued = mDropPending.exchange(false, std::memory_order_acq_rel);
    DrainInto(mMainTransfer, dropQueued);
    DrainInto(mHandlerTransfer, dropQueued);
    DrainInto(mRenderTransfer, false);
    mOutputChanges.ClearQueue();
    mProcessData.inputParameterChanges = &mInputChanges;
    mProcessData.outputParameterChanges = &mOutputChanges;
    mProcessor->process(mProcessData);

    for (int32 q = 0; q < mOutputChanges.getParameterCount(); ++q)
    {
        Vst::IParamValueQueue* queue = mOutputChanges.getParameterData(q);
        if (queue == nullptr)
        {
            continue;
        }
        for (int32 p = 0; p < queue->getPointCount(); ++p)
        {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
            if (queue->getPoint(p, offset, value) == kResultOk)
            {
                mOutputTransfer.Add(queue->getParameterId(), value, offset);
            }
        }
    }
    mInputChanges.ClearQueue();
    if (mInputEvents)
    {
        mInputEvents->Clear();
    }
    if (mOutputEvents)
    {
        mOutputEvents->Clear();
    }
}

// ---- Main thread --------------------------------------------------------------

void CVST3Loader::AddMainThreadChange(int32_t id, double value)
{
    mMainTransfer.Add(static_cast<Vst::ParamID>(id), value, 0);
}

void CVST3Loader::OnTimer()
{
    Vst2::ParameterChange change;
    while (mOutputTransfer.Get(change))
    {
        if (mController != nullptr)
        {
            mController->setParamNormalized(change.mId, change.mValue);
        }
    }
    DeliverDeferredCalls();
}

void CVST3Loader::DeliverDeferredCalls()
{
    std::vector<HandlerCall> calls;
    {
        std::lock_guard<std::mutex> lock(mDeferredMutex);
        calls.swap(mDeferred);
    }
    for (const HandlerCall& call : calls)
    {
        switch (call.mKind)
        {
        case HandlerCall::Kind::Begin:
            beginEdit(static_cast<Vst::ParamID>(call.mId));
            break;
        case HandlerCall::Kind::Perform:
            mOwner.SetAAXParameterValue(std::to_string(call.mId), call.mValue);
            break;
        case HandlerCall::Kind::End:
            endEdit(static_cast<Vst::ParamID>(call.mId));
            break;
        case HandlerCall::Kind::Restart:
            DeliverRestart(call.mId);
            break;
        }
    }
}

bool CVST3Loader::DeferIfNotMainThread(const HandlerCall& call)
{
    if (std::this_thread::get_id() == mMainThread)
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(mDeferredMutex);
    mDeferred.push_back(call);
    return true;
}

// ---- FUnknown and the host interfaces ----------------------------------------------

tresult PLUGIN_API CVST3Loader::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
    {
        return kInvalidArgument;
    }
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid))
    {
        *obj = static_cast<Vst::IHostApplication*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid))
    {
        *obj = static_cast<Vst::IComponentHandler*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Vst::IUnitHandler::iid))
    {
        *obj = static_cast<Vst::IUnitHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API CVST3Loader::getName(Vst::String128 name)
{
    constexpr size_t kRoom = 128;
    size_t i = 0;
    for (; kHostName[i] != 0 && i < kRoom - 1; ++i)
    {
        name[i] = static_cast<Vst::TChar>(kHostName[i]);
    }
    name[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::createInstance(TUID cid, TUID iid, void** obj)
{
    if (obj == nullptr)
    {
        return kInvalidArgument;
    }
    if (FUnknownPrivate::iidEqual(cid, Vst::IMessage::iid) &&
        FUnknownPrivate::iidEqual(iid, Vst::IMessage::iid))
    {
        *obj = static_cast<Vst::IMessage*>(new Vst::HostMessage);
        return kResultTrue;
    }
    if (FUnknownPrivate::iidEqual(cid, Vst::IAttributeList::iid) &&
        FUnknownPrivate::iidEqual(iid, Vst::IAttributeList::iid))
    {
        *obj = static_cast<Vst::IAttributeList*>(new Vst::HostAttributeList);
        return kResultTrue;
    }
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API CVST3Loader::beginEdit(Vst::ParamID id)
{
    if (DeferIfNotMainThread({HandlerCall::Kind::Begin, static_cast<int32_t>(id), 0.0}))
    {
        return kResultOk;
    }
    mOwner.TouchAAXParameter(std::to_string(id));
    ++mOpenGestures[static_cast<int32_t>(id)];
    mOwner.SetForwardHostChanges(false);
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    // The processor hears the edit at once, whichever thread made it.
    const bool mainThread = std::this_thread::get_id() == mMainThread;
    (mainThread ? mMainTransfer : mHandlerTransfer).Add(id, value, 0);
    if (!DeferIfNotMainThread({HandlerCall::Kind::Perform, static_cast<int32_t>(id), value}))
    {
        mOwner.SetAAXParameterValue(std::to_string(id), value);
    }
    return kResultOk;
}

tresult PLUGIN_API CVST3Loader::endEdit(Vst::ParamID id)
{
    if (DeferIfNotMainThread({HandlerCall::Kind::End, static_cast<int32_t>(id), 0.0}))
    {
        return kResultOk;
    }
    // An end without its begin (or after the editor's close ended it) has nothing to release.
    const auto open = mOpenGestures.find(static_cast<int32_t>(id));
    if (open == mOpenGestures.end())
    {
        return kResultOk;
    }
    mOwner.ReleaseAAXParameter(std::to_string(id));
    if (--open->second == 0)
    {
        mOpenGestures.erase(open);
    }
    if (mOpenGestures.empty())
    {
        mOwner.SetForwardHostChanges(true);
    }
    return kResultOk;
}

void CVST3Loader::EndOpenGestures()
{
    // Gestures begun on the editor's thread but not yet delivered are open too.
    DeliverDeferredCalls();
    if (mOpenGestures.empty())
    {
        return;
    }
    for (const auto& [id, count] : mOpenGestures)
    {
        for (int i = 0; i < count; ++i)
        {
            mOwner.ReleaseAAXParameter(std::to_string(id));
        }
    }
    mOpenGestures.clear();
    mOwner.SetForwardHostChanges(true);
}

tresult PLUGIN_API CVST3Loader::restartComponent(int32 flags)
{
    // Answered at once wherever it is made (one from another thread is
    // delivered later): handled when any of its flags is one this host reacts to.
    if ((flags & kHandledRestartFlags) == 0)
    {
        return kResultFalse;
    }
    if (!DeferIfNotMainThread({HandlerCall::Kind::Restart, flags, 0.0}))
    {
        DeliverRestart(flags);
    }
    return kResultOk;
}

int32_t CVST3Loader::GetParameterCount() const
{
    return mController != nullptr ? mController->getParameterCount() : -1;
}

bool CVST3Loader::GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) const
{
    Vst::ParameterInfo info{};
    if (mController == nullptr || mController->getParameterInfo(index, info) != kResultOk)
    {
        return false;
    }
    value = static_cast<float>(mController->getParamNormalized(info.id));
    name = ToUtf8(info.title);
    automatable = (info.flags & kFlagCanAutomate) != 0;
    if (index != static_cast<int32_t>(info.id))
    {
        ReportCheckFailed("fakehost", "inParamIndex == (int)info.id", __LINE__, __FILE__,
                          "Bad access to parameters info" + VarLine("inParamIndex", index) +
                              VarLine("info.id", info.id) + VarLine("outName", name));
    }
    return (info.flags & (kFlagReadOnly | kFlagNotMirrored)) == 0;
}

void CVST3Loader::RefreshAAXValues()
{
    // Every hosted parameter, mirrored or not: the query's answer only tells
    // whether the AAX side mirrors it. One it cannot describe keeps its value.
    const int32_t count = GetParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        std::string name;
        float value = std::numeric_limits<float>::quiet_NaN();
        bool automatable = false;
        GetParameterInfo(i, name, value, automatable);
        if (!std::isnan(value))
        {
            mOwner.SetAAXParameterValue(std::to_string(i), value);
        }
    }
}

void CVST3Loader::DeliverRestart(int32 flags)
{
    if ((flags & Vst::kIoChanged) != 0)
    {
        PrepareBuses();
    }
    if ((flags & Vst::kParamValuesChanged) != 0)
    {
        RefreshAAXValues();
    }
    if ((flags & Vst::kParamTitlesChanged) != 0)
    {
        mOwner.RefreshParameterTitles();
    }
    if ((flags & Vst::kLatencyChanged) != 0)
    {
        ReportLatency();
    }
    if ((flags & Vst::kMidiCCAssignmentChanged) != 0)
    {
        BuildMidiMapping();
    }
}

} // namespace Quenmar::AAXShim
