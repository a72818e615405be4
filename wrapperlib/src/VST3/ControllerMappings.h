#pragma once

#include "wrapperlib/src/Macros/IMidiAssignmentQuery.h"
#include "wrapperlib/src/VST3/ControllerHardwareBrowsingPorts.h"
#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerHardwareRoutingPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/ControllerStatePorts.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
class MidiConfigManager;
class PresetManager;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class IEngineHost;
class IMappingQueries;
class IParamManager;
class UndoSystem;

/// The instance's side of the macro mappings: the mapping manager, host
/// gestures on mapped parameters and the mapping steps of initialize and terminate.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerMappings : public IMidiAssignmentQuery,
                           public IUndoMappings,
                           public IEditsMappings,
                           public IControlledPartTab,
                           public IStateMappings,
                           public ILifecycleMappings,
                           public ISlotMappings,
                           public IMappingManagerSource,
                           public IHeldPartButtons
{
public:
    /// What the mappings reach: the parameter manager the mapping manager works on, the
    /// parameters' descriptions, the part-transfer marks, the keyboard's screen, the MIDI
    /// assignments, the undo history, the preset manager and the engines (both made by
    /// initialize) and the processor slots (a mapping waits while one loads).
    struct Ports
    {
        IParamManager& mParamManager;
        IMappingsParameters& mParams;
        IPartTransferMarks& mPartTransfer;
        IHardwareText& mHardwareText;
        const JuceQuenmarLib::MidiConfigManager& mMidiAssignments;
        UndoSystem& mHistory;
        const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
        const std::unique_ptr<IEngineHost>& mEngineHost;
        const EngineSwapControl::SlotBank& mSlots;
    };

    explicit ControllerMappings(const Ports& ports);
    ~ControllerMappings() override;
    ControllerMappings(const ControllerMappings&) = delete;
    ControllerMappings& operator=(const ControllerMappings&) = delete;

    /// The instance's mapping manager (made on first use, kept to the destructor).
    ParamMappingMgr& GetMappingManager() override;
    // IHeldPartButtons: the mapping manager keeps which part buttons the keyboard holds.
    bool IsPartButtonHeld(uint32_t part) override;
    // IStateMappings: a state's restore holds the mapping loads back, then reads the mappings.
    void SetRestoringState(bool on) override;
    void LoadSlotMappings(uint32_t part) override;
    // ISlotMappings: a slot's tables follow the instrument loaded into it and the banks' exchange.
    void UnloadSlotMappings(uint32_t slot, bool rebaseSlot0Targets) override;
    void InitializeSlotMappings(uint32_t slot, uint32_t instrumentId) override;
    void CommitSlotMappings(uint32_t slot) override;
    /// The manager the audio thread asks for mapped values: set once the
    /// manager is initialized, cleared when it shuts down; never made here.
    ParamMappingMgr* GetEngineSideManager() const { return mEngineSide.load(std::memory_order_acquire); }
    /// The manager's answers for the GUI's mapping highlights; null before it is made.
    const IMappingQueries* GetMappingQueries() const;
    /// The manager's answers for the GUI's macro panel; false before the manager is made.
    bool HasMacroAssignments() const;
    bool HasMacroAssignedToInternalParam() const;
    /// Whether the parameter drives one target of its own slot (its host edits go to the target).
    static bool IsSingleTargetMacro(const ParamDescriptor& descriptor);
    /// Mapping manager steps of initialize and terminate.
    void SetControllerNames(std::vector<std::string> names) override { mControllerNames = std::move(names); }
    bool PrepareMappings(uint32_t instrument) override;
    void LoadInitialMappings() override;
    void TerminateMappings() override;
    /// Marks the part-transfer twins of an edited parameter while a part's transfer assign mode is on.
    void MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor);
    /// Shows a text on the controller keyboard's screen (logged without one).
    void SendHardwareText(const std::string& text);
    /// Lets macros and mapped parameters follow an edit.
    void PropagateMappings(int origin, ParamId id, const ParamValue& value,
                           const ParamDescriptor& descriptor);
    /// The value an internal or part parameter's edit sends to its engine; none when it must not be sent.
    std::optional<ParamValue> GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                 const ParamValue& value);
    /// The id a host gesture on the parameter goes to (a mapped control's target...).
    int32_t GetHostParamId(ParamId id);
    /// True while initialize loads the macro mappings of slot 0.
    bool IsInitialMappingLoad() const { return mInitialMappingLoad; }
    /// IMidiAssignmentQuery: the instance's MIDI assignments, for the mapping manager.
    bool HasMidiAssignment(ParamId id) const override;
    /// IUndoMappings: a hardware control's mapping.
    bool IsParamMappedToHardware(ParamId id) override;
    bool GetParamMapping(ParamId id, int32_t& target) override;
    /// IEditsMappings: the manager or initialize is loading mappings.
    bool IsLoadingMappings() const override;
    /// IControlledPartTab: the mapping manager's current part.
    uint32_t GetControlledPartTab() override;
    void ChangeControlledPartTab(uint32_t from, uint32_t to) override;

private:
    /// Set while initialize loads the macro mappings of slot 0.
    bool mInitialMappingLoad = false;
    std::unique_ptr<ParamMappingMgr> mMappings;
    std::atomic<ParamMappingMgr*> mEngineSide{nullptr};
    /// The controller names of the controllers file, for the mapping manager.
    std::vector<std::string> mControllerNames;
    Ports mPorts;
};

} // namespace Quenmar::WrapperLib
