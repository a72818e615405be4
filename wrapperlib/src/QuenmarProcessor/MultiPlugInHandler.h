#pragma once

// The handler of a main processor whose library also has a pre-processor: it
// routes parameter operations by id to its own processor (ids below its
// parameter count M) or to the shared pre-processor. While another instance
// drives the pre-processor, this one keeps the pre-processor's values and data
// pending (copies of the bytes) and replays them when it takes over, framed by
// the pre-processor's "PresetLoading" parameter.
//
// Threads: as PlugInHandler. Keeping a pending value never allocates (the
// table is sized at initialisation); keeping pending data copies the bytes,
// reusing the entry's buffer when it is large enough.

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

#include <vector>

namespace Quenmar::WrapperLib
{

class MultiPlugInHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;
    ~MultiPlugInHandler() override;

    void Reset() override;
    bool Initialize(bool legacy) override;
    const ParamInfoMap& GetParamInfoMap(int which) const override;
    bool ProcessPreProcessor(QuenmarProcessData& data) override;
    bool SetUpProcessing(float* sampleRate) override;
    bool SetHostBlockSize(std::optional<uint32_t> size) override;
    bool Terminate() override;
    bool SetParameter(const ParamDescriptor& descriptor, float value) override;
    bool GetParameter(uint32_t id, float& value) override;
    bool SetParameterData(uint32_t id, const void* data, uint32_t& size) override;
    bool GetParameterData(uint32_t id, void* data, uint32_t& size) override;
    bool IsPreProcessorParam(uint32_t id) const override;
    bool SendParameterPacket(const ParameterPacket& packet) override;
    std::optional<uint32_t> GetPreProcessorParamId(const std::string& name) const override;
    void SetSharedParamLink(uint32_t preProcessorId, uint32_t mainId) override;
    bool IsPreProcessorActive() const override { return mPreActive; }
    int32_t GetProcessorValueNb(uint32_t id) const override;
    void SetPreHandler(PrePlugInHandler* handler) override;
    void SetPreProcessorActive(bool active) override;
    void AddTransitionParam(uint32_t id) override;
    void AddTransitionTrigger(uint32_t id) override;
    const std::unordered_map<uint32_t, uint32_t>& GetSharedParamLinks() const override;

    PrePlugInHandler* GetPreHandler() const { return mPreHandler; }
    /// The main processor's parameter count M.
    uint32_t GetMainParamCount() const { return mMainCount; }
    bool HasPendingValue(uint32_t id) const;
    bool HasPendingData(uint32_t id) const;

private:
    bool Driving() const { return mPreActive && mPreHandler != nullptr; }
    /// The slot of a pre-processor id in the pending tables, or -1.
    int64_t PendingIndex(uint32_t id) const;
    void SizePendingTables();
    void StorePendingValue(uint32_t id, float value);
    void DropPendingValue(uint32_t id);
    bool StorePendingData(uint32_t id, const void* data, uint32_t size);
    void DropPendingData(uint32_t id);
    bool SetOnPreProcessor(uint32_t id, float value);

    PrePlugInHandler* mPreHandler = nullptr;
    uint32_t mPendingBase = 0;
    std::vector<float> mPendingValues;
    std::vector<uint8_t> mPendingValueSet;
    std::vector<std::vector<uint8_t>> mPendingData;
    std::vector<uint8_t> mPendingDataSet;
    bool mPreActive = false;
    ParamInfoMap mEmptyParamInfoMap;
    std::unordered_set<uint32_t> mTransitionParams;
    uint32_t mMainCount = 0;
};

} // namespace Quenmar::WrapperLib
