#pragma once

#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ParamsPeers.h"

#include <atomic>

namespace Quenmar::WrapperLib
{

/// The instance's parameters: look-ups by id and name in either bank,
/// values, descriptors, listeners and host gestures, and the edit path from a
/// change to the parameter object, the host, the listeners and the engine.
///
/// It reaches the undo history, the preset's edited mark, the mappings and
/// the host only through the four interfaces it is given; MIDI reaches it
/// through IParamAccess.
///
/// What the undo history, the edits and the mappings need of the parameters
/// they reach through their own narrow interfaces.
///
/// Threads: the message thread (or a host thread holding its lock);
/// SetParamValue from any other thread is posted.
class ControllerParams : public IParamAccess,
                         public IUndoParameters,
                         public IEditsParameters,
                         public IMappingsParameters,
                         public IProcessingParams,
                         public IStateParams,
                         public ILifecycleParams,
                         public ISlotParameters,
                         public IMessagesParams
{
public:
    ControllerParams(IParamsUndo& undo, IParamsEditMark& editMark, IParamsMappings& mappings,
                     IParamsHost& host);
    ControllerParams(const ControllerParams&) = delete;
    ControllerParams& operator=(const ControllerParams&) = delete;

    VstParam* FindVstParam(ParamId id, const SlotData& slotData) const override;
    VstParam* FindLiveVstParam(ParamId id) const override;
    /// The parameter object of id in the context, or null (with the diagnostic log).
    BaseParameter* FindParam(ParamId id, const SlotData& slotData) const override;
    void LogParamNotFound(ParamId id, const SlotData& slotData) const;
    /// Null for kInvalidParamId; else FindParam in the selected bank.
    BaseParameter* FindParamInterface(ParamId id) const override;
    const ParamInterface& GetParamInterface(ParamId id) const override;
    const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending) override;
    const ParamDescriptor& GetDescriptor(ParamId id) const override;
    std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const;
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override;
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override;
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override;
    /// Null when the reserved entry is not engaged.
    const ParamInterface* GetReservedParamInterface(uint32_t index, uint32_t slot) const;
    /// Throws std::out_of_range when the entry is not engaged.
    const ParamInterface& GetReservedVstParamInterface(uint32_t index, uint32_t slot) const;
    const ParamInterface& GetReservedInternalParamInterface(uint32_t index, uint32_t slot) const override;
    bool IsLoading() const;
    FrontEndState GetFrontEndState() const;
    float GetParamFloatValue(ParamId id) const override;
    std::string GetParamValueText(ParamId id) const;
    std::optional<float> GetParamFloatValueIn(ParamId id, const SlotData& slotData) const;
    float GetParamFloatValueAndFlag(ParamId id, bool& changed) const;
    ParamBytes GetParamData(ParamId id) const override;
    void GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data, bool& changed) const;
    int GetParamDataValue(ParamId id, size_t& length, const uint8_t*& data) const;
    bool GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title);
    bool GetParamValue(ParamId id, ParamValue& value) const override;
    bool HasChangedSinceNotify(ParamId id) const;
    /// Any thread: off the message thread the change is posted (kind 0) and true returned.
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override;
    bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) override;
    bool ApplyParamChange(int origin, ParamId id, const ParamValue& value, BaseParameter* parameter,
                          uint32_t slot);
    /// Hands a value to the engine of the id's slot.
    void SendParamToProcessor(ParamId id, const ParamValue& value) override;
    void SetParamDefaultValue(ParamId id, float normalized);
    void SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping);
    void SetParamUnit(ParamId id, const std::string& unit);
    void SetParamTitle(ParamId id, const std::string& title);
    int RegisterController(ParamId id, IParamListener* listener);
    void UnregisterController(ParamId id, IParamListener* listener);
    void BeginEdit(int origin, ParamId id) override;
    void EndEdit(int origin, ParamId id) override;
    void ResetMidiControllerParam();
    Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID tag);
    /// The parameter the host is automating right now (-1: none).
    int32_t GetAutomatedParamId() const override { return mParamIdAutomation; }
    /// The host parameter whose gesture is open (-1: none).
    int32_t GetOpenHostGesture() const override { return mBeginEditHostId; }
    /// A slot's instrument changed: this instance's display changes of it go.
    void ClearSlotOverrides(uint32_t slot) { mDescriptorOverrides.ClearSlot(slot); }

private:
    /// The value's kind and size fit the descriptor (a refused value is logged).
    bool IsValueAccepted(const ParamValue& value, const ParamDescriptor& descriptor) const;
    /// A program change the host hands back as the engine's value (it selects a preset instead).
    bool IsHandedBackProgramChange(int origin, const ParamDescriptor& descriptor) const;
    /// Stores the value, tells the mappings, and sends it on to the preferences, the host or the engine.
    void StoreAndForward(int origin, ParamId id, const ParamValue& value, BaseParameter& parameter,
                         const ParamDescriptor& descriptor, uint32_t slot);
    /// Whether a change of that origin reaches the host or the engine.
    bool IsHostFacingOrigin(int origin) const;
    /// The stored value to the engine (internal and part parameters) or to the host.
    void SendEditedValue(int origin, ParamId id, const ParamValue& current, const ParamDescriptor& descriptor,
                         uint32_t slot);
    void PerformHostEdit(ParamId id, const ParamValue& current, const ParamDescriptor& descriptor);

    IParamsUndo& mUndo;
    IParamsEditMark& mEditMark;
    IParamsMappings& mMappings;
    IParamsHost& mHost;
    /// This instance's own display changes (mapping, unit) over the shared descriptions.
    ParamDescriptorOverrides mDescriptorOverrides;
    int32_t mEditedParamId = -1;
    int32_t mParamIdAutomation = -1;
    /// Views register on the message thread while a preset load builds its
    /// bank's actions and samples managers on the loader's thread.
    std::atomic<int> mRegistrationCounter{OriginCode(ChangeOrigin::kFirstRegistered)};
    int32_t mBeginEditHostId = -1;
};

} // namespace Quenmar::WrapperLib
