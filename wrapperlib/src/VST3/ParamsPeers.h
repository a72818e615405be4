#pragma once

// The four narrow interfaces through which the parameter manager
// (ControllerParams) reaches what lies outside it: the undo history, the
// preset's edited mark, the mappings (macro and MIDI) and the host with the
// instance it runs in. The instance implements them with one adapter
// (ControllerParamsAdapter); tests give fakes.

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseParameter;
class ParameterNotifier;
struct SlotData;

/// The undo history as an edit sees it.
class IParamsUndo
{
public:
    /// Called before the value changes: the history keeps the old value.
    virtual void RecordParameterChange(int origin, ParamId id, const ParamValue& newValue,
                                       const ParamDescriptor& descriptor) = 0;
    virtual void BeginGesture(int origin, ParamId id) = 0;
    virtual void EndGesture(int origin, ParamId id) = 0;
    /// An undo or redo is being replayed.
    virtual bool IsReplaying() const = 0;

protected:
    ~IParamsUndo() = default;
};

/// The preset's edited mark and the edits' side effects beside it.
class IParamsEditMark
{
public:
    virtual void MarkPresetModifiedByEdit(int origin, ParamId id, const ParamValue& value,
                                          const BaseParameter& parameter, const ParamDescriptor& descriptor,
                                          uint32_t slot) = 0;
    /// The stored value of a MIDI channel parameter changed.
    virtual void OnMidiChannelEdit(int origin, ParamId id) = 0;

protected:
    ~IParamsEditMark() = default;
};

/// The macro mappings and the MIDI program-change mapping.
class IParamsMappings
{
public:
    /// A part-transfer parameter took a new value.
    virtual void MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor) = 0;
    /// The targets mapped to id follow its new value.
    virtual void PropagateMappings(int origin, ParamId id, const ParamValue& value,
                                   const ParamDescriptor& descriptor) = 0;
    /// The value the engine receives for an edit; none when the mappings keep it from the engine.
    virtual std::optional<ParamValue> GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                         const ParamValue& value) = 0;
    /// A macro with one target: its host edit is the target's.
    virtual bool IsSingleTargetMacro(const ParamDescriptor& descriptor) const = 0;
    /// The mappings of a state are being loaded (failed host edits are expected then).
    virtual bool IsInitialMappingLoad() const = 0;
    /// The host parameter a gesture on id opens (-1: none).
    virtual int32_t GetHostParamId(ParamId id) = 0;
    /// A program-change value selects a preset; true when it did.
    virtual bool SelectPresetFromProgramChange(ParamId id, float value) = 0;

protected:
    ~IParamsMappings() = default;
};

/// The host and the instance the parameters live in: their objects and
/// descriptions, the instance's state, the host's edit calls, the engine and
/// the message thread.
class IParamsHost
{
public:
    /// The reserved-id tables a look-up reads.
    enum class ReservedTable
    {
        kShared,
        kVst,
        kInternal,
    };
    /// What an edit's road depends on.
    struct InstanceState
    {
        bool initialized = false;
        bool terminating = false;
        bool presetLoading = false;
        bool settingState = false;
        bool anySlotLoading = false;
    };
    /// The two kinds of change posted to the message thread.
    enum class PostedChange
    {
        kSet,
        kSetIfChanged,
    };

    // ---- Parameter objects and descriptions ---------------------------------------------
    virtual SlotData GetSlotData(uint32_t slot, uint32_t bank) const = 0;
    /// The bank look-ups by id read (0 live, 1 loading).
    virtual uint32_t SelectedBank() const = 0;
    /// The instrument a slot of a bank holds (0: none).
    virtual uint32_t GetSlotInstrument(uint32_t slot, uint32_t bank) const = 0;
    /// The description shared by every instance.
    virtual const ParamDescriptor& GetSharedDescriptor(ParamId id, uint32_t instrument) const = 0;
    virtual bool GetSlotIdFromParamId(ParamId id, uint32_t& slot) const = 0;
    virtual std::optional<ParamId> GetReservedId(ReservedTable table, uint32_t index,
                                                 uint32_t slot) const = 0;
    virtual ParameterNotifier& GetNotifier() const = 0;
    virtual InstanceState GetState() const = 0;
    /// Saves a slot's parameter kept in its preference file.
    virtual void SaveToPreferences(uint32_t slot, const std::string& name, const ParamValue& value) = 0;

    // ---- The host --------------------------------------------------------------------------
    virtual bool IsProTools() const = 0;
    virtual bool IsFlStudio() const = 0;
    virtual void BeginHostEdit(ParamId id) = 0;
    virtual void EndHostEdit(ParamId id) = 0;
    /// False when the host refused the edit.
    virtual bool PerformHostEdit(ParamId id, double normalized) = 0;
    virtual void RestartHostParamTitles() = 0;

    // ---- The engine and the message thread ----------------------------------------------
    virtual bool HasEngine() const = 0;
    virtual bool PushToEngine(ParamId id, const uint8_t* bytes, size_t length) = 0;
    /// False when there is no message thread to post to.
    virtual bool PostToMessageThread(PostedChange kind, int origin, ParamId id, const ParamValue& value) = 0;

protected:
    ~IParamsHost() = default;
};

} // namespace Quenmar::WrapperLib
