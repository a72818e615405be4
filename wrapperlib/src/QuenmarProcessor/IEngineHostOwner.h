#pragma once

// What the engine host asks of the plug-in front end that owns it: parameter
// descriptors and values, the reserved parameter ids of a slot, the slot's
// instrument, the process-called flag, and the front end's MIDI and macro
// services. The front end implements it (beside its own interfaces); tests
// use small doubles. Defaults behave as a front end without parameters.

#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescProxy.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace Quenmar::WrapperLib
{

class IEngineMidiAssignments;
class OutputMidiManager;
class ParamMappingMgr;

/// Up to three (parameter id, value) pairs the front end sends at a slot's set-up.
struct SlotControllerValues
{
    std::array<std::pair<ParamId, float>, 3> mValues{};
    uint32_t mCount = 0;
};

class IEngineHostOwner
{
public:
    virtual ~IEngineHostOwner() = default;

    // ---- Parameters (message thread unless said otherwise) ------------------
    /// The descriptor of id in its slot's current instrument; a default one
    /// (empty name) for an unknown id.
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    /// Applies a value with the origin, as an edit does; false when nothing changed.
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;
    /// The parameter's current value; false for an unknown id.
    virtual bool GetParamValue(ParamId id, ParamValue& value) const = 0;
    /// Whether the parameter changed since its listeners were last notified.
    virtual bool HasChangedSinceNotify(ParamId id) const { return true; }
    /// A built-in internal parameter of a slot by its index (5 "MIDI Channel").
    virtual std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const
    {
        return std::nullopt;
    }
    /// A reserved host-visible parameter of a slot by its index (0 "KeyboardNote1").
    virtual std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const
    {
        return std::nullopt;
    }
    /// The first of the slot's 128 keyboard-note parameters ("KeyboardNote1"):
    /// the on-screen keyboards' notes travel through them to the engine, and
    /// the engine's notes come back through them. Any thread after set-up.
    virtual std::optional<ParamId> GetKeyboardNoteParamId(uint32_t slot) const
    {
        return GetReservedVstParamId(0, slot);
    }
    /// The slot's instrument as the calling thread sees it (0 = none). Any thread.
    virtual uint32_t SlotInstrument(uint32_t slot) const = 0;
    /// Reads and clears the flag that every host process call sets. Any thread.
    virtual bool TakeProcessCalled() = 0;
    /// The descriptor proxy of the instance (slot count checks). Any thread.
    virtual const InstrumentParamDescProxy& GetParamDescProxy() const = 0;

    // ---- Services (may be absent) --------------------------------------------
    virtual OutputMidiManager* GetOutputMidiManager() { return nullptr; }
    virtual IEngineMidiAssignments* GetEngineMidiAssignments() { return nullptr; }
    virtual ParamMappingMgr* GetParamMappingMgr() { return nullptr; }
    /// Runs after every drain tick once the exchange is set up (message thread).
    virtual void PostDrainStep() {}

    // ---- Slot set-up ------------------------------------------------------------
    /// Whether the slot's second output list is wanted. Audio thread; never blocks.
    virtual bool WantsFullOutputs(uint32_t slot) const { return false; }
    /// The flags of the preset load in progress on the calling thread, else 0.
    virtual int GetLoadingState() const { return 0; }
    virtual SlotControllerValues GetSlotControllerValues(uint32_t slot) const { return {}; }
    /// The slot's preset-loading parameter from the table the code selects (-1: none).
    virtual int32_t GetPresetLoadingParamId(int table, uint32_t slot) const { return -1; }
};

} // namespace Quenmar::WrapperLib
