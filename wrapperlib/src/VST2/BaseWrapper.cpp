#include "wrapperlib/src/VST2/QueryInterface.h"
#include "wrapperlib/src/VST2/BaseWrapper.h"

#include "wrapperlib/src/VST2/BaseEditorWrapper.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cstring>

namespace Quenmar::Vst2
{

using namespace Steinberg;

namespace
{
constexpr int32 kMaxWrapperNameLength = 127;
constexpr const char16_t* kWrapperHostName = u"VST2 Wrapper";
} // namespace

BaseWrapper::BaseWrapper(Vst::IAudioProcessor* processor, Vst::IEditController* controller,
                         IPluginFactory* factory, const TUID classId)
    : mProcessor(processor), mController(controller), mFactory(factory)
{
    std::memcpy(mClassId, classId, sizeof(TUID));
    mProgramChangeParameterIDs.fill(kNoParamId);
    mProgramChangeParameterIdxs.fill(-1);
    mPlugInterfaceSupport = owned(new Vst::PlugInterfaceSupport());
    mProcessContext.sampleRate = mWrapperSampleRate;
    mProcessContext.tempo = 120.0;
}

BaseWrapper::~BaseWrapper()
{
    Terminate();
}

void BaseWrapper::Terminate()
{
    mTimer.reset();
    mProcessData.Unprepare();
    if (mComponentsConnected)
    {
        if (mComponentConnection)
            mComponentConnection->Disconnect();
        if (mControllerConnection)
            mControllerConnection->Disconnect();
        mComponentsConnected = false;
    }
    if (mController)
    {
        mController->setComponentHandler(nullptr);
        if (mControllerInitialized)
            mController->terminate();
        mControllerInitialized = false;
    }
    if (mComponent && mComponentInitialized)
        mComponent->terminate();
    mComponentInitialized = false;
    mInputEvents.reset();
    mOutputEvents.reset();
    mUnitInfo = nullptr;
    mMidiMapping = nullptr;
    mMidiTableCount.store(0, std::memory_order_release);
    mMidiCCTable.clear();
    mController = nullptr;
    mComponent = nullptr;
    mProcessor = nullptr;
    mFactory = nullptr;
    mPlugInterfaceSupport = nullptr;
    mComponentConnection = nullptr;
    mControllerConnection = nullptr;
    mChunk = nullptr;
}

bool BaseWrapper::Init()
{
    mComponent = QueryAs<Vst::IComponent>(mProcessor);
    if (!mComponent)
        return false;
    if (mController)
    {
        mUnitInfo = QueryAs<Vst::IUnitInfo>(mController);
        mMidiMapping = QueryAs<Vst::IMidiMapping>(mController);
    }

    mComponentInitialized = true;
    if (mComponent->initialize(static_cast<Vst::IHostApplication*>(this)) != kResultTrue)
        return false;

    auto ownController = QueryAs<Vst::IEditController>(mComponent);
    const bool separate = mController && ownController.get() != mController.get();
    if (separate)
    {
        mControllerInitialized = true;
        if (mController->initialize(static_cast<Vst::IHostApplication*>(this)) != kResultTrue)
            return false;
    }
    if (mController)
        mController->setComponentHandler(this);

    if (separate)
    {
        auto componentPoint = QueryAs<Vst::IConnectionPoint>(mComponent);
        auto controllerPoint = QueryAs<Vst::IConnectionPoint>(mController);
        if (componentPoint && controllerPoint)
        {
            mComponentConnection = owned(new ConnectionProxy(componentPoint));
            mControllerConnection = owned(new ConnectionProxy(controllerPoint));
            mComponentConnection->connect(controllerPoint);
            mControllerConnection->connect(componentPoint);
            mComponentsConnected = true;
        }
        auto stream = owned(new MemoryStream());
        if (mComponent->getState(stream) == kResultTrue)
        {
            stream->seek(0, IBStream::kIBSeekSet, nullptr);
            mController->setComponentState(stream);
        }
    }

    if (mProcessor->canProcessSampleSize(Vst::kSample64) == kResultTrue)
    {
        EnableDoublePrecision(true);
        if (mProcessor->canProcessSampleSize(Vst::kSample32) != kResultTrue)
            mSampleSize = Vst::kSample64;
    }
    SetHostLatency(static_cast<int32_t>(mProcessor->getLatencySamples()));
    SetNoTail(mProcessor->getTailSamples() == Vst::kNoTail);
    ApplyProcessSetup();

    BuildParameterMap();
    BuildBuses();

    mProgramCount = 0;
    if (mUnitInfo && mUnitInfo->getProgramListCount() > 0)
    {
        const int32 unitCount = mUnitInfo->getUnitCount();
        for (int32 i = 0; i < unitCount; ++i)
        {
            Vst::UnitInfo unit{};
            if (mUnitInfo->getUnitInfo(i, unit) == kResultTrue && unit.id == Vst::kRootUnitId)
            {
                if (unit.programListId != Vst::kNoProgramListId)
                {
                    const int32 lists = mUnitInfo->getProgramListCount();
                    for (int32 l = 0; l < lists; ++l)
                    {
                        Vst::ProgramListInfo list{};
                        if (mUnitInfo->getProgramListInfo(l, list) == kResultTrue &&
                            list.id == unit.programListId)
                        {
                            mProgramCount = list.programCount;
                            break;
                        }
                    }
                }
                break;
            }
        }
    }

    if (!mTimer)
        mTimer = std::make_unique<WrapperTimer>(kTickMs, [this] { OnTimer(); });
    BuildMidiControllerTable();
    return true;
}

bool BaseWrapper::ApplyProcessSetup(int32_t processMode)
{
    if (!mProcessor)
        return false;
    Vst::ProcessSetup setup{};
    setup.processMode = processMode >= 0 ? processMode : mProcessMode;
    setup.symbolicSampleSize = mSampleSize;
    setup.maxSamplesPerBlock = mWrapperBlockSize;
    setup.sampleRate = mWrapperSampleRate;
    return mProcessor->setupProcessing(setup) == kResultTrue;
}

tresult PLUGIN_API BaseWrapper::getName(Vst::String128 name)
{
    std::string product;
    if (!QueryHostProductString(product))
        return kResultFalse;
    const std::u16string text(kWrapperHostName);
    const size_t count = std::min<size_t>(text.size(), kMaxWrapperNameLength);
    std::memcpy(name, text.data(), count * sizeof(char16_t));
    name[count] = 0;
    return kResultTrue;
}

tresult PLUGIN_API BaseWrapper::createInstance(TUID cid, TUID iid, void** obj)
{
    const FUID classId = FUID::fromTUID(cid);
    const FUID interfaceId = FUID::fromTUID(iid);
    if (classId == Vst::IMessage::iid && interfaceId == Vst::IMessage::iid)
    {
        *obj = static_cast<Vst::IMessage*>(new Vst::HostMessage());
        return kResultTrue;
    }
    if (classId == Vst::IAttributeList::iid && interfaceId == Vst::IAttributeList::iid)
    {
        *obj = static_cast<Vst::IAttributeList*>(new Vst::HostAttributeList());
        return kResultTrue;
    }
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API BaseWrapper::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IHostApplication)
    QUERY_INTERFACE(iid, obj, Vst::IHostApplication::iid, Vst::IHostApplication)
    QUERY_INTERFACE(iid, obj, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    QUERY_INTERFACE(iid, obj, Vst::IUnitHandler::iid, Vst::IUnitHandler)
    if (mPlugInterfaceSupport && mPlugInterfaceSupport->queryInterface(iid, obj) == kResultTrue)
        return kResultOk;
    *obj = nullptr;
    return kNoInterface;
}

int32_t BaseWrapper::GetVst2Index(Vst::ParamID id) const
{
    const auto it = mParamIndexMap.find(id);
    return it == mParamIndexMap.end() ? -1 : it->second;
}

tresult PLUGIN_API BaseWrapper::beginEdit(Vst::ParamID id)
{
    const int32_t index = GetVst2Index(id);
    if (index >= 0)
        HostBeginEdit(index);
    return kResultTrue;
}

tresult PLUGIN_API BaseWrapper::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    const int32_t index = GetVst2Index(id);
    if (index >= 0)
        HostAutomate(index, static_cast<float>(value));
    mInputTransfer.Add(id, value, 0);
    return kResultTrue;
}

tresult PLUGIN_API BaseWrapper::endEdit(Vst::ParamID id)
{
    const int32_t index = GetVst2Index(id);
    if (index >= 0)
        HostEndEdit(index);
    return kResultTrue;
}

tresult PLUGIN_API BaseWrapper::restartComponent(int32 flags)
{
    tresult result = kResultFalse;
    if (flags & Vst::kIoChanged)
    {
        BuildBuses();
        NotifyIoChanged();
        result = kResultTrue;
    }
    if ((flags & Vst::kParamValuesChanged) || (flags & Vst::kParamTitlesChanged))
    {
        NotifyDisplayChanged();
        result = kResultTrue;
    }
    if (flags & Vst::kLatencyChanged)
    {
        if (mProcessor)
            SetHostLatency(static_cast<int32_t>(mProcessor->getLatencySamples()));
        NotifyIoChanged();
        result = kResultTrue;
    }
    if (flags & Vst::kMidiCCAssignmentChanged)
    {
        OnMidiAssignmentChanged();
        result = kResultTrue;
    }
    return result;
}

void BaseWrapper::BuildParameterMap()
{
    mParameterMap.clear();
    mParamIndexMap.clear();
    mBypassParameterID = kNoParamId;
    mProgramParameterID = kNoParamId;
    mProgramParameterIdx = -1;
    struct ProgramChangeParam
    {
        Vst::ParamID mId;
        int32 mIndex;
        Vst::UnitID mUnit;
    };
    std::vector<ProgramChangeParam> programChanges;
    const int32 count = mController ? mController->getParameterCount() : 0;
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultTrue)
            continue;
        if (info.flags & Vst::ParameterInfo::kIsBypass)
        {
            if (mBypassParameterID == kNoParamId)
                mBypassParameterID = info.id;
            continue;
        }
        if (info.flags & Vst::ParameterInfo::kIsProgramChange)
        {
            programChanges.push_back({info.id, i, info.unitId});
            if (mProgramParameterID == kNoParamId && info.unitId == Vst::kRootUnitId)
            {
                mProgramParameterID = info.id;
                mProgramParameterIdx = i;
            }
            continue;
        }
        if (info.flags & Vst::ParameterInfo::kIsReadOnly)
            continue;
        mParamIndexMap[info.id] = static_cast<int32_t>(mParameterMap.size());
        mParameterMap.push_back({info.id, i});
    }
    mExportedCount = static_cast<int32_t>(mParameterMap.size());
    const size_t capacity = static_cast<size_t>(std::max<int32>(count, 1)) * 2;
    mInputTransfer.SetCapacity(capacity);
    mGuiTransfer.SetCapacity(capacity);
    mOutputTransfer.SetCapacity(capacity);
    mSnapshotTransfer.SetCapacity(capacity);
    mInputChanges.SetMaxParameters(count);
    mOutputChanges.SetMaxParameters(count);
    mQueuedDisplay = std::make_unique<QueuedDisplay[]>(std::max<size_t>(mParameterMap.size(), 1));

    for (int32 channel = 0; channel < kMidiChannels; ++channel)
    {
        mProgramChangeParameterIDs[static_cast<size_t>(channel)] = kNoParamId;
        mProgramChangeParameterIdxs[static_cast<size_t>(channel)] = -1;
        if (!mUnitInfo)
            continue;
        Vst::UnitID unitId = -1;
        if (mUnitInfo->getUnitByBus(Vst::kEvent, Vst::kInput, 0, channel, unitId) != kResultTrue ||
            unitId < 0)
            continue;
        const int32 units = mUnitInfo->getUnitCount();
        for (int32 u = 0; u < units; ++u)
        {
            Vst::UnitInfo unit{};
            if (mUnitInfo->getUnitInfo(u, unit) != kResultTrue || unit.id != unitId)
                continue;
            if (unit.programListId == Vst::kNoProgramListId)
                break;
            for (const auto& param : programChanges)
            {
                if (param.mUnit == unitId)
                {
                    mProgramChangeParameterIDs[static_cast<size_t>(channel)] = param.mId;
                    mProgramChangeParameterIdxs[static_cast<size_t>(channel)] = param.mIndex;
                    break;
                }
            }
            break;
        }
    }
}

bool BaseWrapper::SetupBusesAndMasks(Vst::BusDirection direction, uint64_t& mask, int32_t& channels)
{
    mask = 0;
    channels = 0;
    const int32 count = mComponent->getBusCount(Vst::kAudio, direction);
    for (int32 i = 0; i < count; ++i)
    {
        Vst::BusInfo info{};
        if (mComponent->getBusInfo(Vst::kAudio, direction, i, info) != kResultTrue)
            continue;
        if (info.busType == Vst::kMain)
        {
            mComponent->activateBus(Vst::kAudio, direction, i, true);
            if (i < 64)
                mask |= uint64_t{1} << i;
            channels += info.channelCount;
        }
        else if (info.flags & Vst::BusInfo::kDefaultActive)
        {
            mComponent->activateBus(Vst::kAudio, direction, i, false);
        }
    }
    return true;
}

void BaseWrapper::BuildBuses()
{
    if (!mComponent)
        return;
    mProcessData.Prepare(*mComponent, mSampleSize);
    int32_t inputs = 0;
    int32_t outputs = 0;
    SetupBusesAndMasks(Vst::kInput, mMainAudioInputBuses, inputs);
    SetInputCount(inputs);
    SetupBusesAndMasks(Vst::kOutput, mMainAudioOutputBuses, outputs);
    SetOutputCount(outputs);

    mHasEventInputBuses = mComponent->getBusCount(Vst::kEvent, Vst::kInput) > 0;
    mHasEventOutputBuses = mComponent->getBusCount(Vst::kEvent, Vst::kOutput) > 0;
    if (mHasEventInputBuses && !mInputEvents)
        mInputEvents = std::make_unique<EventList>(kMaxEvents);
    else if (!mHasEventInputBuses)
        mInputEvents.reset();
    if (mHasEventOutputBuses && !mOutputEvents)
        mOutputEvents = std::make_unique<EventList>(kMaxEvents);
    else if (!mHasEventOutputBuses)
        mOutputEvents.reset();
}

void BaseWrapper::OnMidiAssignmentChanged()
{
    // The module may change its assignments on any of its threads (a preset loaded on its loader,
    // a learn made from a controller value the tick delivered); its mapping is read on the host's
    // UI side, so a change made elsewhere waits for the tick.
    if (WrapperLib::PluginMessageThread::IsMessageThreadOrLocked())
    {
        mMidiTableStale.store(false);
        BuildMidiControllerTable();
        return;
    }
    mMidiTableStale.store(true);
}

void BaseWrapper::BuildMidiControllerTable()
{
    if (!mMidiMapping || !mComponent)
        return;
    const int32 buses = std::min<int32>(mComponent->getBusCount(Vst::kEvent, Vst::kInput), kMaxEventBuses);
    if (mMidiTableCount.load(std::memory_order_acquire) == 0)
    {
        if (buses <= 0)
            return;
        mMidiCCTable.resize(static_cast<size_t>(buses * kMidiChannels));
        for (auto& table : mMidiCCTable)
        {
            table = std::make_unique<std::atomic<int32_t>[]>(kMidiControllerEntries);
            for (int32 entry = 0; entry < kMidiControllerEntries; ++entry)
                table[entry].store(static_cast<int32_t>(kNoParamId), std::memory_order_relaxed);
        }
        mMidiTableCount.store(static_cast<int32_t>(mMidiCCTable.size()), std::memory_order_release);
    }
    const int32 tables = mMidiTableCount.load(std::memory_order_acquire) / kMidiChannels;
    for (int32 bus = 0; bus < tables; ++bus)
    {
        for (int32 channel = 0; channel < kMidiChannels; ++channel)
        {
            std::atomic<int32_t>* table = MidiTable(bus, channel);
            for (int32 entry = 0; entry < kMidiControllerEntries; ++entry)
            {
                Vst::ParamID id = kNoParamId;
                if (mMidiMapping->getMidiControllerAssignment(bus, static_cast<int16>(channel),
                                                              static_cast<Vst::CtrlNumber>(entry),
                                                              id) != kResultTrue)
                    id = kNoParamId;
                table[entry].store(static_cast<int32_t>(id), std::memory_order_relaxed);
            }
        }
    }
}

bool BaseWrapper::GetEditorSize(int32_t& width, int32_t& height)
{
    if (!mEditorWrapper)
        return false;
    return mEditorWrapper->GetSize(width, height);
}

} // namespace Quenmar::Vst2
