// Longer than 600 lines: one handler for every version of the engine's processor interface.

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"

#include "wrapperlib/src/QuenmarProcessor/DenormalScope.h"
#include "wrapperlib/src/HostLog/HostLog.h"
#include "wrapperlib/src/QuenmarProcessor/MultiPlugInHandler.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include "error/CException.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessorInfoReader.h"
#include "perf/IPerformanceManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

namespace Quenmar::WrapperLib
{

using namespace Processor;

namespace
{
constexpr uint32_t kInvalidPacketId = 0xFFFFFFFFu;

int LevelOfLogType(int32_t type)
{
    if (type == 1)
        return LogLevel::Warning;
    if (type == 2)
        return LogLevel::Error;
    return LogLevel::Notice;
}

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t PackShortMidi(const EngineMidiEvent& event)
{
    return static_cast<uint32_t>(event.mStatus) | (static_cast<uint32_t>(event.mData1) << 8) |
           (static_cast<uint32_t>(event.mData2) << 16);
}

static_assert(sizeof(OutputDataBlock) == sizeof(DataPacket));
static_assert(offsetof(OutputDataBlock, mId) == offsetof(DataPacket, mId));
static_assert(offsetof(OutputDataBlock, mSize) == offsetof(DataPacket, mSize));
static_assert(offsetof(OutputDataBlock, mData) == offsetof(DataPacket, mData));
} // namespace

PlugInHandler::PlugInHandler(std::string name, uint32_t instrumentId, IProcessorFactory* factory,
                             IPerformanceManager* performanceManager)
    : mName(std::move(name)), mAsyncLoadMeasureName(mName + ": async load duration"),
      mInstrumentId(instrumentId), mPerformanceManager(performanceManager)
{
    ResetProcessorInfo(mInfo);
    if (factory != nullptr)
        mProcessor.reset(factory->CreateProcessor());
}

PlugInHandler::~PlugInHandler()
{
    if (mInitialized)
    {
        Terminate();
        HostLog::Log("process", LogLevel::Info, "Dtor (call terminate) for plugins ", mName, "...");
    }
}

// ---------------------------------------------------------------- library

LibraryBinding PlugInHandler::LoadLibrary(DynamicLibrary& library, const std::string& path)
{
    LibraryBinding binding;
    if (library.IsLoaded())
        library.Free();
    try
    {
        HostLog::Log("process", LogLevel::Notice, "Loading PlugIn ", path, "...");
        {
            std::ifstream file(path, std::ios::binary);
            if (!file.is_open())
            {
                HostLog::Log("process", LogLevel::Error, "Library not found - Path = ", path);
                return binding;
            }
        }
        if (!library.LoadLib(path, false))
        {
            HostLog::Log("process", LogLevel::Error, "Library not loaded - Path = ", path,
                         " Error : ", library.GetErrorText());
            return binding;
        }
        HostLog::Log("process", LogLevel::Info, "Loaded.");
        auto processorEntry = library.GetFunction<GetProcessorFactoryFunction>("GetProcessorFactory");
        auto preProcessorEntry = library.GetFunction<GetProcessorFactoryFunction>("GetPreProcessorFactory");
        if (processorEntry == nullptr)
        {
            HostLog::Log("process", LogLevel::Error, "Factory Create Error : ", library.GetErrorText());
            return binding;
        }
        HostLog::Log("process", LogLevel::Info, "Factory Create Ptr found.");
        std::unique_ptr<IProcessorFactory> preFactory(preProcessorEntry != nullptr ? preProcessorEntry()
                                                                                   : nullptr);
        std::unique_ptr<IProcessorFactory> factory(processorEntry());
        if (!factory)
        {
            HostLog::Log("process", LogLevel::Error, "ERROR : Factory could not be created");
            return binding;
        }
        HostLog::Log("process", LogLevel::Info, "Factory loaded");
        HostLog::Log("process", LogLevel::Info,
                     " -- Version : ", std::string(factory->mVersion, strnlen(factory->mVersion, 256)));
        HostLog::Log("process", LogLevel::Info,
                     " -- Vendor  : ", std::string(factory->mVendor, strnlen(factory->mVendor, 256)));
        HostLog::Log("process", LogLevel::Info,
                     " -- Name    : ", std::string(factory->mName, strnlen(factory->mName, 256)));
        binding.mPreProcessorFactory = std::move(preFactory);
        binding.mProcessorFactory = std::move(factory);
        return binding;
    }
    catch (...)
    {
        HostLog::Log("process", LogLevel::Error, "ERROR : exception caught");
        return LibraryBinding{};
    }
}

std::unique_ptr<PlugInHandler>
PlugInHandler::CreateHandler(const std::string& name, uint32_t instrumentId, const LibraryBinding& binding,
                             std::unique_ptr<PrePlugInHandler>& preHandlerHolder,
                             IPerformanceManager* performanceManager)
{
    if (binding.mPreProcessorFactory)
    {
        auto handler = std::make_unique<MultiPlugInHandler>(
            name, instrumentId, binding.mProcessorFactory.get(), performanceManager);
        if (preHandlerHolder)
        {
            handler->SetPreHandler(preHandlerHolder.get());
        }
        else
        {
            preHandlerHolder = std::make_unique<PrePlugInHandler>(
                name, instrumentId, binding.mPreProcessorFactory.get(), performanceManager);
            handler->SetPreHandler(preHandlerHolder.get());
            handler->SetPreProcessorActive(true);
        }
        return handler;
    }
    return std::make_unique<PlugInHandler>(name, instrumentId, binding.mProcessorFactory.get(),
                                           performanceManager);
}

// ---------------------------------------------------------------- callbacks

void PlugInHandler::Log(const char* text, int32_t type)
{
    HostLog::Log("external", LevelOfLogType(type), text != nullptr ? text : "");
}

void PlugInHandler::DumpData(const void* data, size_t size)
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    const char* stamp = ctime_r(&now, buffer);
    std::string name;
    for (const char* c = stamp != nullptr ? stamp : ""; *c != '\0'; ++c)
    {
        if (*c != ' ' && *c != '\n' && *c != '\r')
            name.push_back(*c);
    }
    name += ".dumplog";
    HostLog::Log("external", LogLevel::Notice, "Dump data in file ", name);
    std::ofstream file(name, std::ios::out | std::ios::trunc);
    if (!file.is_open())
    {
        HostLog::Log("external", LogLevel::Error, "File failed to open", name);
        return;
    }
    if (data != nullptr && size > 0)
        file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// ---------------------------------------------------------------- levels

IProcessor_V2* PlugInHandler::AsV2() const
{
    return Version() >= 2 ? static_cast<IProcessor_V2*>(mProcessor.get()) : nullptr;
}

IProcessor_V3* PlugInHandler::AsV3() const
{
    return Version() >= 3 ? static_cast<IProcessor_V3*>(mProcessor.get()) : nullptr;
}

// ---------------------------------------------------------------- set-up

bool PlugInHandler::Init(uint32_t idOffset, bool legacy)
{
    IProcessor& processor = *mProcessor;
    if (!processor.Initialize(this))
    {
        HostLog::Log("process", LogLevel::Error, "Processor init failed");
        return false;
    }
    mIdOffset = idOffset;
    const int32_t count = std::max(0, processor.GetInfo()->mParameterNumber);
    mParamInfoById.clear();
    mParamIdByName.clear();
    mParamInfoById.reserve(static_cast<size_t>(count));
    mParamIdByName.reserve(static_cast<size_t>(count));
    mAllParamsContinuous = true;
    bool duplicateName = false;
    for (int32_t index = 0; index < count; ++index)
    {
        EngineParamInfo info;
        uint32_t engineId = 0xFFFFFFFFu;
        if (!processor.GetParameterInfo(static_cast<uint32_t>(index), &engineId, info.mName))
        {
            HostLog::Log("process", LogLevel::Error,
                         "ERROR : Processor Parameters info can not be accessed for idx ", index);
            return false;
        }
        info.mName[sizeof(info.mName) - 1] = '\0';
        if (info.mValueCount != 0)
            mAllParamsContinuous = false;
        const uint32_t id = idOffset + engineId;
        const std::string name(info.mName);
        if (!mParamIdByName.emplace(name, id).second)
        {
            HostLog::Log("process", LogLevel::Error, "Duplicate param name: ", name, ", idx: ", index,
                         ", paramId:", id);
            duplicateName = true;
        }
        if (!mParamInfoById.emplace(id, info).second)
        {
            HostLog::Log("process", LogLevel::Error, "Duplicate param id: ", id, " for param: ", name,
                         ", idx: ", index);
        }
    }
    if (duplicateName)
    {
        throw CException("[PluginHandler] Duplicate param name found in processor during initialisation",
                         __FILE__, __LINE__);
    }
    if (count == 0)
    {
        HostLog::Log("process", LogLevel::Error, "Condition failed  => ",
                     "inProcessor.GetInfo().mParameterNumber != 0",
                     "\nin file : ", StripDirectoryFromPath(__FILE__), ":", __LINE__, "\n",
                     "ERROR : inProcessor.GetInfo().mParameterNumber empty !");
    }

    const int32_t level = legacy ? 1 : processor.GetInfo()->mInterfaceVersion;
    Info_V6* destination = &mInfo;
    ReadProcessorInfo(processor, level, destination);

    const uint32_t streams = static_cast<uint32_t>(std::max(0, mInfo.mAuxOutputNumber));
    mFeedbackBuffers.resize(streams);
    for (auto& buffer : mFeedbackBuffers)
        buffer.resize(kFeedbackBufferSize, 0.0f);
    mFeedbackPointers.resize(streams);
    for (uint32_t i = 0; i < streams; ++i)
        mFeedbackPointers[i] = mFeedbackBuffers[i].data();

    if (mInfo.mInterfaceVersion > 1)
        mRebufferizer.SetUp(mInfo, idOffset);
    mInitialized = true;
    return true;
}

bool PlugInHandler::Initialize(bool legacy)
{
    if (!mProcessor)
    {
        HostLog::Log("process", LogLevel::Error, "Processor has not been initialized");
        return false;
    }
    return Init(0, legacy);
}

void PlugInHandler::Reset()
{
    mRebufferizer.Reset();
}

bool PlugInHandler::WriteInfoBack()
{
    const int32_t version = Version();
    if (version == 9)
    {
        Info_V6* record = static_cast<IProcessor_V9*>(mProcessor.get())->GetInfoV6();
        record->mBlockSize = mInfo.mBlockSize;
        record->mSampleRateLow = mInfo.mSampleRateLow;
        record->mSampleRateHigh = mInfo.mSampleRateHigh;
        return true;
    }
    if (version >= 6 && version <= 8)
    {
        static_cast<IProcessor_V6*>(mProcessor.get())->GetInfoV5()->mBlockSize = mInfo.mBlockSize;
        return true;
    }
    if (version == 4 || version == 5)
    {
        mProcessor->GetInfo()->mBlockSize = mInfo.mBlockSize;
        return true;
    }
    return false;
}

bool PlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (!mInitialized || !mProcessor)
    {
        HostLog::Log("init", LogLevel::Error, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    const int32_t version = Version();
    if (version > 1)
    {
        int32_t size = mInfo.mBlockSize;
        if (IProcessor_V3* v3 = AsV3())
            size = v3->GetBlockSize(*sampleRate);
        if (version >= 4 && version <= 9)
        {
            mInfo.mBlockSize = size;
            WriteInfoBack();
        }
        if (size >= static_cast<int32_t>(kMaxEngineBlockSize) || size <= 0)
        {
            HostLog::Log("process", LogLevel::Error, "New buffer size (", size,
                         ") is bigger than max allowed (", kMaxEngineBlockSize, ")");
            return false;
        }
        mRebufferizer.SetEngineBlockSize(size);
        HostLog::Log("process", LogLevel::Notice, "Changed rebufferized buffer size to ", size, " samples");
    }
    HostLog::Log("process", LogLevel::Notice, "SetUpProcessing to audio engine, samplerate=", *sampleRate);
    return mProcessor->SetSampleRate(sampleRate);
}

bool PlugInHandler::SetHostBlockSize(std::optional<uint32_t> size)
{
    if (size && *size >= kMaxEngineBlockSize)
    {
        mRebufferizer.SetHostBlockSize(std::nullopt);
        return false;
    }
    mRebufferizer.SetHostBlockSize(size);
    return true;
}

bool PlugInHandler::Terminate()
{
    if (!mInitialized)
    {
        HostLog::Log("process", LogLevel::Error,
                     "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    if (mProcessor && !mProcessor->Terminate())
        return false;
    mParamInfoById.clear();
    mParamIdByName.clear();
    mInitialized = false;
    return true;
}

// ---------------------------------------------------------------- parameters

const ParamInfoMap& PlugInHandler::GetParamInfoMap(int) const
{
    return mParamInfoById;
}

bool PlugInHandler::SetParameter(const ParamDescriptor& descriptor, float value)
{
    if (!mInitialized || !mProcessor)
        return false;
    return mProcessor->SetParameter(descriptor.mProcessorParamId, value);
}

bool PlugInHandler::GetParameter(uint32_t id, float& value)
{
    if (!mInitialized || !mProcessor)
        return false;
    return mProcessor->GetParameter(static_cast<int32_t>(id), &value);
}

bool PlugInHandler::SetParameterData(uint32_t id, const void* data, uint32_t& size)
{
    if (!mInitialized || !mProcessor)
        return false;
    return mProcessor->SetParameterData(static_cast<int32_t>(id), data, &size);
}

bool PlugInHandler::GetParameterData(uint32_t id, void* data, uint32_t& size)
{
    if (!mInitialized || !mProcessor)
        return false;
    return mProcessor->GetParameterData(static_cast<int32_t>(id), data, &size);
}

const Info_V6& PlugInHandler::GetInfo() const
{
    return mInfo;
}

bool PlugInHandler::IsPreProcessorParam(uint32_t) const
{
    return false;
}

bool PlugInHandler::SendParameterPacket(const ParameterPacket& packet)
{
    AssertAudioThread();
    if (!mInitialized || !mProcessor)
        return false;
    mProcessor->SetParameter(static_cast<int32_t>(packet.mId), packet.mValue);
    return mTransitionTriggers.count(packet.mId) != 0;
}

std::optional<uint32_t> PlugInHandler::GetPreProcessorParamId(const std::string&) const
{
    return std::nullopt;
}

void PlugInHandler::SetSharedParamLink(uint32_t preProcessorId, uint32_t mainId)
{
    mSharedParamLinks[preProcessorId] = mainId;
}

bool PlugInHandler::IsPreProcessorActive() const
{
    return false;
}

int32_t PlugInHandler::GetProcessorValueNb(uint32_t) const
{
    return 0;
}

void PlugInHandler::SetPreHandler(PrePlugInHandler*) {}

void PlugInHandler::SetPreProcessorActive(bool) {}

void PlugInHandler::AddTransitionParam(uint32_t) {}

void PlugInHandler::AddTransitionTrigger(uint32_t id)
{
    mTransitionTriggers.insert(id);
}

const std::unordered_map<uint32_t, uint32_t>& PlugInHandler::GetSharedParamLinks() const
{
    return mSharedParamLinks;
}

std::optional<uint32_t> PlugInHandler::GetParamIdByName(const std::string& name) const
{
    const auto it = mParamIdByName.find(name);
    if (it == mParamIdByName.end())
        return std::nullopt;
    return it->second;
}

int32_t PlugInHandler::GetProcessorValueNbOfThis(uint32_t id) const
{
    if (mAllParamsContinuous)
        return 0;
    const auto it = mParamInfoById.find(id);
    return it == mParamInfoById.end() ? 0 : it->second.mValueCount;
}

// ---------------------------------------------------------------- processing

bool PlugInHandler::ProcessPreProcessor(QuenmarProcessData&)
{
    return false;
}

float PlugInHandler::GetEngineParameterValue(uint32_t id)
{
    float value = 0.0f;
    if (!mProcessor || id < mIdOffset)
        return 0.0f;
    if (!mProcessor->GetParameter(static_cast<int32_t>(id - mIdOffset), &value))
        return 0.0f;
    return value;
}

bool PlugInHandler::ProcessEngineBlock(QuenmarProcessData& data)
{
    // Runs inside Process, whose scope flushes denormals for the engine.
    try
    {
        IProcessor& processor = *mProcessor;
        IProcessor_V2* v2 = AsV2();
        IProcessor_V3* v3 = AsV3();
        if (v3 != nullptr)
            v3->BeginParameterChanges();
        SendPacketsToEngine(processor, data);
        if (v3 != nullptr)
            v3->EndParameterChanges();
        if (v2 != nullptr)
        {
            for (uint32_t i = 0; i < data.mMidiEventCount; ++i)
            {
                const uint32_t word = PackShortMidi(data.mMidiEvents[i]);
                v2->HandleShortMidi(&word);
            }
        }
        bool result = false;
        const int32_t version = Version();
        if (version == 2)
            result = v2->ProcessBlockV2(&data);
        else if (version == 3)
            result = v3->ProcessBlockV3(&data);
        else if (version == 4 || version == 5)
            result = static_cast<IProcessor_V4&>(processor).ProcessBlockV4(&data);
        else if (version == 6 || version == 7)
            result = static_cast<IProcessor_V6&>(processor).ProcessBlockV6(&data);
        else if (version == 8 || version == 9)
            result = static_cast<IProcessor_V8&>(processor).ProcessBlock(&data);

        data.mOutputChangeCount = 0;
        if (v3 != nullptr)
            CollectOutputChanges(*v3, data);
        return result;
    }
    catch (...)
    {
        HostLog::Log("process", LogLevel::Error, "ERROR : exception caught");
        return false;
    }
}

void PlugInHandler::SendPacketsToEngine(IProcessor& processor, const QuenmarProcessData& data)
{
    for (uint32_t i = 0; i < data.mParameterPacketCount; ++i)
    {
        const ParameterPacket& packet = data.mParameterPackets[i];
        if (packet.mId == kInvalidPacketId)
        {
            HostLog::Log("process", LogLevel::Error, "Trying to send param id -1 to engine");
            continue;
        }
        if (packet.mId < mIdOffset)
            continue;
        processor.SetParameter(static_cast<int32_t>(packet.mId - mIdOffset), packet.mValue);
    }
}

void PlugInHandler::CollectOutputChanges(IProcessor_V3& v3, QuenmarProcessData& data)
{
    OutputParameterChange* changes = nullptr;
    int32_t count = 0;
    if (!v3.GetOutputParameterChanges(&changes, &count) || data.mOutputChanges == nullptr ||
        changes == nullptr || count <= 0)
        return;
    const uint32_t kept = std::min(static_cast<uint32_t>(count), kMaxOutputChanges);
    for (uint32_t i = 0; i < kept; ++i)
    {
        data.mOutputChanges[i] =
            ParameterPacket{static_cast<uint32_t>(changes[i].mId) + mIdOffset,
                            static_cast<uint32_t>(changes[i].mReserved), changes[i].mValue};
    }
    data.mOutputChangeCount = kept;
    if (static_cast<uint32_t>(count) > kept)
    {
        HostLog::Log("", LogLevel::Error, "Failed to push parameters from engine, queue is full. ",
                     static_cast<uint32_t>(count) - kept, " packets lost.");
    }
}

bool PlugInHandler::Process(QuenmarProcessData& data)
{
    AssertAudioThread();
    if (!mInitialized || !mProcessor)
        return false;
    const int32_t version = Version();
    if (version == 0 || version == 1)
    {
        DenormalScope denormals;
        try
        {
            return mProcessor->ProcessBlockV1(&data);
        }
        catch (...)
        {
            return false;
        }
    }
    if (version < 0 || version > 9)
        return false;

    const std::optional<uint32_t> held = mRebufferizer.GetHostBlockSize();
    if (held && *held != data.mFrameCount)
    {
        HostLog::Log("process", LogLevel::Error,
                     "Standalone error: called setUpProcessing with a buffer size of ", *held,
                     ", but called process with a buffer size of ", data.mFrameCount, ".");
        return false;
    }
    // Flush-to-zero while the engine works on this host block (its data, then
    // its engine blocks), the thread's previous mode restored on every way out.
    DenormalScope denormals;
    {
        for (uint32_t i = 0; i < data.mDataPacketCount; ++i)
        {
            const DataPacket& packet = data.mDataPackets[i];
            if (packet.mId < static_cast<int32_t>(mIdOffset) || packet.mId < 0)
                continue;
            uint32_t size = static_cast<uint32_t>(packet.mSize);
            mProcessor->SetParameterData(packet.mId - static_cast<int32_t>(mIdOffset), packet.mData, &size);
        }
    }
    const bool result = mRebufferizer.Rebufferize(data, *this);

    IProcessor_V3* v3 = AsV3();
    if (v3 != nullptr)
        CollectOutputData(*v3, data);
    if (!mInfo.mFlagV3)
    {
        data.mOutputMidiCount = 0;
        if (v3 != nullptr)
            CollectOutputEvents(*v3, data);
    }
    return result;
}

void PlugInHandler::CollectOutputData(IProcessor_V3& v3, QuenmarProcessData& data)
{
    OutputDataBlock* blocks = nullptr;
    int32_t count = 0;
    if (!v3.GetOutputData(&blocks, &count))
        return;
    data.mOutputData = reinterpret_cast<DataPacket*>(blocks);
    data.mOutputDataCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    if (mIdOffset != 0 && blocks != nullptr)
    {
        for (int32_t i = 0; i < count; ++i)
            blocks[i].mId += static_cast<int32_t>(mIdOffset);
    }
}

void PlugInHandler::CollectOutputEvents(IProcessor_V3& v3, QuenmarProcessData& data)
{
    OutputEvent* events = nullptr;
    int32_t count = 0;
    if (!v3.GetOutputEvents(&events, &count) || data.mOutputMidi == nullptr || events == nullptr ||
        count <= 0)
        return;
    const uint32_t kept = std::min(static_cast<uint32_t>(count), kMaxOutputMidi);
    std::copy(events, events + kept, data.mOutputMidi);
    data.mOutputMidiCount = kept;
    if (static_cast<uint32_t>(count) > kept)
    {
        HostLog::Log("", LogLevel::Error, "Failed to push Midi Output from engine, queue is full. ",
                     static_cast<uint32_t>(count) - kept, " packets lost.");
    }
}

bool PlugInHandler::ProcessLegacy(QuenmarProcessData& data)
{
    if (!mProcessor)
        return false;
    DenormalScope denormals;
    try
    {
        return mProcessor->ProcessBlockV1(&data);
    }
    catch (...)
    {
        return false;
    }
}

int32_t PlugInHandler::GetLatencySamples()
{
    if (Version() >= 4 && mProcessor)
        return static_cast<IProcessor_V4*>(mProcessor.get())->GetLatency();
    return mInfo.mBlockSize;
}

bool PlugInHandler::UpdateAsyncLoadState()
{
    AssertAudioThread();
    if (Version() < 7 || !mProcessor)
        return false;
    const bool loading = static_cast<IProcessor_V7*>(mProcessor.get())->IsLoadingInBackground();
    if (loading != mAsyncLoading)
    {
        if (loading)
        {
            mAsyncLoadStart = SteadyNanoseconds();
        }
        else
        {
            const int64_t milliseconds = (SteadyNanoseconds() - mAsyncLoadStart) / 1000000;
            HostLog::Log("timing", LogLevel::Notice, mName, ": async load duration: ", milliseconds, " ms.");
            mPendingAsyncLoadMs.store(milliseconds, std::memory_order_release);
        }
    }
    mAsyncLoading = loading;
    return loading;
}

void PlugInHandler::ReportPendingMeasures()
{
    const int64_t milliseconds = mPendingAsyncLoadMs.exchange(-1, std::memory_order_acq_rel);
    if (milliseconds >= 0 && mPerformanceManager != nullptr)
        mPerformanceManager->SetNamedDataPoint(mAsyncLoadMeasureName.c_str(), "ms",
                                               static_cast<float>(milliseconds));
}

void PlugInHandler::AsyncLoadStep()
{
    if (Version() >= 7 && mProcessor)
        static_cast<IProcessor_V7*>(mProcessor.get())->OnBackgroundLoading();
}

void PlugInHandler::NotifyEnterCache()
{
    if (Version() >= 6 && mProcessor)
        static_cast<IProcessor_V6*>(mProcessor.get())->OnEnterCache();
}

void PlugInHandler::NotifyExitCache()
{
    if (Version() >= 6 && mProcessor)
        static_cast<IProcessor_V6*>(mProcessor.get())->OnExitCache();
}

} // namespace Quenmar::WrapperLib
