#pragma once

// The handler of a library's pre-processor: a second processor whose
// parameters extend the main processor's id range (ids from mIdOffset on) and
// which several main-processor handlers share. Only the MultiPlugInHandler
// that drives it forwards to it, so one slot reaches it at a time.
//
// Threads: as PlugInHandler.

#include "wrapperlib/src/QuenmarProcessor/PlugInHandler.h"

namespace Quenmar::WrapperLib
{

class PrePlugInHandler : public PlugInHandler
{
public:
    using PlugInHandler::PlugInHandler;

    /// The first id of the pre-processor's range (the main processor's
    /// parameter count), set before initialisation.
    void SetIdOffset(uint32_t offset) { mIdOffset = offset; }
    std::optional<uint32_t> GetPresetLoadingParamId() const { return mPresetLoadingParamId; }
    /// Initialises with the current id offset and finds "PresetLoading".
    bool InitWithOffset(bool legacy);

    bool Initialize(bool legacy) override;
    bool ProcessPreProcessor(QuenmarProcessData& data) override;
    bool SetParameter(const ParamDescriptor& descriptor, float value) override;
    bool GetParameter(uint32_t id, float& value) override;
    bool SetParameterData(uint32_t id, const void* data, uint32_t& size) override;
    bool GetParameterData(uint32_t id, void* data, uint32_t& size) override;
    bool IsPreProcessorParam(uint32_t id) const override;
    bool SendParameterPacket(const ParameterPacket& packet) override;
    std::optional<uint32_t> GetPreProcessorParamId(const std::string& name) const override;
    int32_t GetProcessorValueNb(uint32_t id) const override;

    /// Whether the id is one of this handler's transition triggers.
    bool IsTransitionTrigger(uint32_t id) const { return mTransitionTriggers.count(id) != 0; }

private:
    std::optional<uint32_t> mPresetLoadingParamId;
};

} // namespace Quenmar::WrapperLib
