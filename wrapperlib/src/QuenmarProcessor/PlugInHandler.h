#pragma once

// One processor of a sound-engine library, hosted for one instrument slot:
// created through the library's factory, initialised with its parameter
// table, set up for the sample rate and block size, and driven block by block
// (through the Rebufferizer from interface version 2 on) with parameter
// packets, data and MIDI; it collects the engine's output changes, data and
// MIDI, and answers the engine's callbacks.
//
// Threads: Process, the engine block call, SendParameterPacket,
// SetParameterData and UpdateAsyncLoadState run on the thread that runs the
// slot (audio thread or the mixer's worker), one thread per slot at a time,
// kept apart from other threads by the slot lock of PlugInsManager. The
// handler takes no lock of its own and allocates nothing on that path.

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/QuenmarProcessor/ProcessDataWithBuffers.h"
#include "wrapperlib/src/QuenmarProcessor/Rebufferizer.h"

#include "library/DynamicLibrary.h"
#include "stlutils/Fnv1a.h"
#include "processor/ProcessorInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Performance
{
class IPerformanceManager;
}

namespace Quenmar::WrapperLib
{

using IPerformanceManager = JuceQuenmarLib::Performance::IPerformanceManager;

class PrePlugInHandler;

/// The factories a library gives (LoadLibrary); both null on failure. The
/// owner keeps the library loaded while the factories and their processors live.
struct LibraryBinding
{
    std::unique_ptr<Processor::IProcessorFactory> mPreProcessorFactory;
    std::unique_ptr<Processor::IProcessorFactory> mProcessorFactory;

    bool IsEmpty() const { return !mProcessorFactory && !mPreProcessorFactory; }
};

/// The engine's description of one parameter, as the handler keeps it. The
/// processor interface fills the name; the other fields keep their presets.
struct EngineParamInfo
{
    char mName[256] = {};
    float mMin = 0.0f;
    float mMax = 1.0f;
    int32_t mValueCount = 0;
    int32_t mReservedA = 0;
    int32_t mReservedB = 1;
    int64_t mReservedC = 0;
};

using ParamInfoMap = std::unordered_map<uint32_t, EngineParamInfo>;
using ParamIdByNameMap = std::unordered_map<std::string, uint32_t, Fnv1aHash>;

class PlugInHandler : public Processor::IProcessorHandler, private IRebufferizerClient
{
public:
    static constexpr uint32_t kMaxEngineBlockSize = 4096;
    static constexpr uint32_t kFeedbackBufferSize = 4096;
    static constexpr uint32_t kMaxOutputChanges = 4096;
    static constexpr uint32_t kMaxOutputMidi = 1024;

    /// Creates the processor with the factory (none without a factory).
    PlugInHandler(std::string name, uint32_t instrumentId, Processor::IProcessorFactory* factory,
                  IPerformanceManager* performanceManager);

    /// Frees what the library object held, loads the library at the path and
    /// binds its factories; every failure is logged and gives the empty binding.
    static LibraryBinding LoadLibrary(DynamicLibrary& library, const std::string& path);

    /// The handler for a binding: a MultiPlugInHandler attached to the shared
    /// pre-processor handler (made from the binding when the holder is empty)
    /// when the binding has a pre-processor factory, else a plain handler.
    static std::unique_ptr<PlugInHandler> CreateHandler(const std::string& name, uint32_t instrumentId,
                                                        const LibraryBinding& binding,
                                                        std::unique_ptr<PrePlugInHandler>& preHandlerHolder,
                                                        IPerformanceManager* performanceManager);

    // ---- IProcessorHandler (the engine's callbacks; any thread) -------------
    void Log(const char* text, int32_t type) override;
    void DumpData(const void* data, size_t size) override;
    ~PlugInHandler() override;

    // ---- Virtual operations --------------------------------------------------
    virtual void Reset();
    virtual bool Initialize(bool legacy);
    /// which = 1 asks for the pre-processor's map (MultiPlugInHandler).
    virtual const ParamInfoMap& GetParamInfoMap(int which) const;
    virtual bool Process(QuenmarProcessData& data);
    virtual bool ProcessPreProcessor(QuenmarProcessData& data);
    virtual bool SetUpProcessing(float* sampleRate);
    virtual bool SetHostBlockSize(std::optional<uint32_t> size);
    virtual bool Terminate();
    virtual bool SetParameter(const ParamDescriptor& descriptor, float value);
    virtual bool GetParameter(uint32_t id, float& value);
    virtual bool SetParameterData(uint32_t id, const void* data, uint32_t& size);
    virtual bool GetParameterData(uint32_t id, void* data, uint32_t& size);
    virtual const Processor::Info_V6& GetInfo() const;
    virtual bool IsPreProcessorParam(uint32_t id) const;
    /// True when the id is a transition trigger.
    virtual bool SendParameterPacket(const ParameterPacket& packet);
    virtual std::optional<uint32_t> GetPreProcessorParamId(const std::string& name) const;
    virtual void SetSharedParamLink(uint32_t preProcessorId, uint32_t mainId);
    virtual bool IsPreProcessorActive() const;
    virtual int32_t GetProcessorValueNb(uint32_t id) const;
    virtual void SetPreHandler(PrePlugInHandler* handler);
    virtual void SetPreProcessorActive(bool active);
    virtual void AddTransitionParam(uint32_t id);
    virtual void AddTransitionTrigger(uint32_t id);
    virtual const std::unordered_map<uint32_t, uint32_t>& GetSharedParamLinks() const;

    // ---- Non-virtual operations -----------------------------------------------
    /// Initialises this handler's processor with the id offset (see the engine
    /// host's documentation); throws CException for duplicate parameter names.
    bool Init(uint32_t idOffset, bool legacy);
    std::optional<uint32_t> GetParamIdByName(const std::string& name) const;
    /// 0 when every parameter is continuous or the id is unknown, else the
    /// engine's value count of the id.
    int32_t GetProcessorValueNbOfThis(uint32_t id) const;
    /// The engine's asynchronous-load state (interface version 7 on), timing
    /// each load; called by the mixer once per block.
    bool UpdateAsyncLoadState();
    /// Hands a finished load's duration to the performance manager, whose table takes a lock:
    /// message thread (the output drain), never the thread that processes.
    void ReportPendingMeasures();
    /// The interface-version-7 step made while the engine loads in the background.
    void AsyncLoadStep();
    /// The engine's cache notifications (interface version 6 on).
    void NotifyEnterCache();
    void NotifyExitCache();
    /// The legacy process entry with the given record (the warm-up after a slot set-up).
    bool ProcessLegacy(QuenmarProcessData& data);
    /// The latency the plug-in reports: the engine block up to version 3, the
    /// engine's own answer from version 4 on.
    int32_t GetLatencySamples();

    bool CreateParameterPacket(const ParamDescriptor& descriptor, float value, ParameterPacket& packet) const;
    static bool ScaleParamValueToIProcessor(const ParamDescriptor& descriptor, float value,
                                            int32_t valueCount, float& out);
    static float ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value,
                                             int32_t valueCount);

    bool IsInitialized() const { return mInitialized; }
    bool HasProcessor() const { return mProcessor != nullptr; }
    const std::string& GetName() const { return mName; }
    uint32_t GetInstrumentId() const { return mInstrumentId; }
    const Rebufferizer& GetRebufferizer() const { return mRebufferizer; }
    uint32_t GetEngineBlocksThisCall() const { return mRebufferizer.GetEngineBlocksThisCall(); }
    float** GetFeedbackBuffers() { return mFeedbackPointers.empty() ? nullptr : mFeedbackPointers.data(); }
    Processor::IProcessor* GetProcessor() const { return mProcessor.get(); }
    uint32_t GetIdOffset() const { return mIdOffset; }
    bool AreAllParamsContinuous() const { return mAllParamsContinuous; }

protected:
    /// The engine block call of the Rebufferizer.
    bool ProcessEngineBlock(QuenmarProcessData& engineData) override;
    float GetEngineParameterValue(uint32_t id) override;

    /// The processor seen at a given interface level (null below it).
    Processor::IProcessor_V2* AsV2() const;
    Processor::IProcessor_V3* AsV3() const;
    int32_t Version() const { return mInfo.mInterfaceVersion; }
    bool WriteInfoBack();
    /// The engine block's parameter packets to the engine (ids made the engine's own).
    void SendPacketsToEngine(Processor::IProcessor& processor, const QuenmarProcessData& data);
    /// What the engine hands back after a block: parameter changes, data messages and MIDI (ids made the
    /// host's).
    void CollectOutputChanges(Processor::IProcessor_V3& v3, QuenmarProcessData& data);
    void CollectOutputData(Processor::IProcessor_V3& v3, QuenmarProcessData& data);
    void CollectOutputEvents(Processor::IProcessor_V3& v3, QuenmarProcessData& data);

    std::unique_ptr<Processor::IProcessor> mProcessor;
    std::string mName;
    std::string mAsyncLoadMeasureName;
    uint32_t mInstrumentId;
    ParamInfoMap mParamInfoById;
    ParamIdByNameMap mParamIdByName;
    bool mAllParamsContinuous = true;
    bool mInitialized = false;
    Processor::Info_V6 mInfo;
    Rebufferizer mRebufferizer;
    std::vector<std::vector<float>> mFeedbackBuffers;
    std::vector<float*> mFeedbackPointers;
    std::unordered_map<uint32_t, uint32_t> mSharedParamLinks;
    std::unordered_set<uint32_t> mTransitionTriggers;
    int64_t mAsyncLoadStart = 0;
    /// A finished load's duration in ms, kept by the processing thread until the drain reports it; -1: none.
    std::atomic<int64_t> mPendingAsyncLoadMs{-1};
    bool mAsyncLoading = false;
    IPerformanceManager* mPerformanceManager;
    uint32_t mIdOffset = 0;
};

} // namespace Quenmar::WrapperLib
