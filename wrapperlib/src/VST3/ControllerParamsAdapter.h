#pragma once

#include "wrapperlib/src/VST3/ControllerSharedState.h"
#include "wrapperlib/src/VST3/ParamsPeers.h"

namespace Quenmar::WrapperLib
{

/// The instance's side of two of the parameter manager's interfaces (the
/// undo history and the edits implement the other two themselves): each
/// operation goes to the collaborator that owns it (mappings, MIDI mapping)
/// or to the instance's shared members and the host.
///
/// Threads: those of the parameter manager.
class ControllerParamsAdapter : public IParamsMappings, public IParamsHost, private SharedControllerPart
{
public:
    ControllerParamsAdapter(BaseController& owner, ControllerSharedState& data);

    // IParamsMappings
    void MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor) override;
    void PropagateMappings(int origin, ParamId id, const ParamValue& value,
                           const ParamDescriptor& descriptor) override;
    std::optional<ParamValue> GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                 const ParamValue& value) override;
    bool IsSingleTargetMacro(const ParamDescriptor& descriptor) const override;
    bool IsInitialMappingLoad() const override;
    int32_t GetHostParamId(ParamId id) override;
    bool SelectPresetFromProgramChange(ParamId id, float value) override;

    // IParamsHost
    SlotData GetSlotData(uint32_t slot, uint32_t bank) const override;
    uint32_t SelectedBank() const override;
    uint32_t GetSlotInstrument(uint32_t slot, uint32_t bank) const override;
    const ParamDescriptor& GetSharedDescriptor(ParamId id, uint32_t instrument) const override;
    bool GetSlotIdFromParamId(ParamId id, uint32_t& slot) const override;
    std::optional<ParamId> GetReservedId(ReservedTable table, uint32_t index, uint32_t slot) const override;
    ParameterNotifier& GetNotifier() const override;
    InstanceState GetState() const override;
    void SaveToPreferences(uint32_t slot, const std::string& name, const ParamValue& value) override;
    bool IsProTools() const override;
    bool IsFlStudio() const override;
    void BeginHostEdit(ParamId id) override;
    void EndHostEdit(ParamId id) override;
    bool PerformHostEdit(ParamId id, double normalized) override;
    void RestartHostParamTitles() override;
    bool HasEngine() const override;
    bool PushToEngine(ParamId id, const uint8_t* bytes, size_t length) override;
    bool PostToMessageThread(PostedChange kind, int origin, ParamId id, const ParamValue& value) override;
};

} // namespace Quenmar::WrapperLib
