#pragma once

#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/ParamsPeers.h"

#include <atomic>
#include <memory>

namespace Steinberg::Vst
{
class EditController;
}

namespace Quenmar::WrapperLib
{

class BaseControllerMessageListener;
class ControllerMappings;
class ControllerMidiMapping;

/// The instance's side of two of the parameter manager's interfaces (the
/// undo history and the edits implement the other two themselves): each
/// operation goes to the collaborator that owns it (mappings, MIDI mapping,
/// descriptions), to the instance's reserved ids and life, to the data it
/// is given, or to the VST3 base's own host calls.
///
/// Threads: those of the parameter manager.
class ControllerParamsAdapter : public IParamsMappings, public IParamsHost
{
public:
    /// What the two interfaces reach. The notifier, the engines and the message listener are
    /// made (and replaced) by initialize, so they are read through their owners' pointers.
    struct Ports
    {
        ControllerMappings& mMappings;
        ControllerMidiMapping& mMidiMapping;
        const int& mMidiChannelIndex;
        const ISlotDataSource& mSlotData;
        IParametersModifier& mInstance;
        /// The VST3 base: the host's edit calls and its component handler.
        Steinberg::Vst::EditController& mHostEdits;
        EngineSwapControl::SlotBank& mSlots;
        const EngineSwapControl::SlotBank& mAltSlots;
        const std::unique_ptr<ParameterNotifier>& mNotifier;
        const std::atomic<bool>& mPresetLoading;
        const std::atomic<bool>& mSettingState;
        const std::atomic<int>& mHostKind;
        const std::unique_ptr<IEngineHost>& mEngineHost;
        const std::unique_ptr<BaseControllerMessageListener>& mMessageListener;
    };

    explicit ControllerParamsAdapter(const Ports& ports);
    ControllerParamsAdapter(const ControllerParamsAdapter&) = delete;
    ControllerParamsAdapter& operator=(const ControllerParamsAdapter&) = delete;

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

private:
    Ports mPorts;
};

} // namespace Quenmar::WrapperLib
