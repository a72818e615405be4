#pragma once

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
}

namespace Quenmar::WrapperLib
{

class IMappingQueries;
class IParamListener;

/// What the front end is doing right now; parameter actions look at it before
/// they react to a change (a preset being applied must not trigger resets...).
struct FrontEndState
{
    /// The preset manager applies a preset's values to the parameters.
    bool applyingPreset = false;
    /// The host's state is being restored (setStateFromPresetData).
    bool restoringState = false;
    /// Set at the end of initialize, cleared by terminate.
    bool initialised = false;
    /// The user interface of some slot is being built.
    bool buildingUserInterface = false;
    /// The undo system replays an undo or redo step.
    bool undoReplaying = false;
    /// The undo system reports itself busy.
    bool undoBusy = false;
};

/// A view of a parameter's data bytes (empty for a float or an unknown id).
/// Valid until the parameter changes.
using ParamBytes = std::pair<const uint8_t*, size_t>;

/// The front end's parameter operations that the parameter model and the
/// parameter actions call. Message thread only.
///
/// The operations after the first two have defaults that behave as a front
/// end without any parameter (unknown ids), so that small test doubles only
/// override what they use.
class IParamManager
{
public:
    virtual ~IParamManager() = default;

    /// Registers the listener on id (unless id is kInvalidParamId) and returns a
    /// fresh origin code by which the listener recognises its own changes.
    virtual int RegisterController(ParamId id, IParamListener* listener) = 0;
    /// Removes a registration made by RegisterController.
    virtual void UnregisterController(ParamId id, IParamListener* listener) = 0;

    // ---- Parameters --------------------------------------------------------

    /// Registers the listener on the parameter (pending until the slot's new
    /// content is committed, when pending) and returns the parameter; an
    /// unknown id throws std::out_of_range "ParamInterface <id> not found".
    virtual const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending)
    {
        (void)listener;
        (void)pending;
        return GetParamInterface(id);
    }
    /// Opens and closes the host's edit gesture on a host-visible parameter.
    virtual void BeginEdit(int origin, ParamId id) {}
    virtual void EndEdit(int origin, ParamId id) {}
    /// The host parameter whose edit gesture is open; -1 for none.
    virtual int32_t GetOpenHostGesture() const { return -1; }

    /// The descriptor of id in its slot's current instrument, including this
    /// instance's own overrides (SetParamMapping, SetParamUnit); a default
    /// descriptor (empty name, float default) for an unknown id.
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const
    {
        static const ParamDescriptor kDefault;
        return kDefault;
    }
    /// The id of a built-in internal parameter of a slot by its index in the
    /// built-in table (16 "PolyLimiter", 17 "PolyBudget", 18
    /// "PolyMaxAllowedCPU"...); none when the slot's instrument lacks it.
    virtual std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const
    {
        return std::nullopt;
    }
    /// The id of a reserved internal parameter of a slot by its index in the
    /// reserved internal table; none when the slot's instrument lacks it.
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const
    {
        return std::nullopt;
    }
    /// The id of a reserved parameter of a slot by its index in the reserved
    /// table ("MapAssignModeOn", "ParamTransferAssignModeOn"...); none when the
    /// slot's instrument lacks it.
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const
    {
        return std::nullopt;
    }
    /// The macro mappings' answers for the GUI's highlights; null when there are none.
    virtual const IMappingQueries* GetMappingQueries() const { return nullptr; }
    /// Makes id the target of MIDI learn (release: takes its assignment away);
    /// notify lets the learn mode follow the selection. owner is the widget
    /// that asked, or null.
    virtual void SetLastSelectedParameterId(int32_t id, bool release, bool notify, const void* owner) {}
    /// The bytes of a data value; empty for a float or an unknown id.
    virtual ParamBytes GetParamData(ParamId id) const { return {nullptr, 0}; }
    /// The float value; -1 for kInvalidParamId, an unknown id or a data value.
    virtual float GetParamFloatValue(ParamId id) const { return -1.0f; }
    /// The text the current value shows (a discrete value's string, a number
    /// as the host shows it); empty for an unknown id or a data value.
    virtual std::string GetParamValueText(ParamId id) const { return {}; }
    /// The parameter; an unknown id throws std::out_of_range "ParamInterface <id> not found".
    virtual const ParamInterface& GetParamInterface(ParamId id) const
    {
        throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
    }
    /// Applies a value (origin: who changes it): updates the parameter,
    /// notifies its listeners synchronously, informs the host and queues the
    /// value for the engine. False when nothing changed (unknown id, same value).
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) { return false; }
    virtual void SetParamDefaultValue(ParamId id, float normalized) {}
    /// Changes how this instance shows the parameter. The descriptions are
    /// shared by every instance of the process, so an implementation keeps
    /// these as per-instance overrides and never writes the shared descriptor.
    virtual void SetParamMapping(ParamId id, const MappingTools::RangedPotardMapping& mapping) {}
    virtual void SetParamUnit(ParamId id, const std::string& unit) {}
    /// Renames the parameter; an empty title restores the descriptor's display name.
    virtual void SetParamTitle(ParamId id, const std::string& title) {}

    // ---- Front-end state the actions read ------------------------------------

    virtual FrontEndState GetFrontEndState() const { return {}; }
    /// The instrument assigned to a slot (0 = none).
    virtual uint32_t SlotInstrument(uint32_t slot) const { return 0; }
    /// The catalogue's display name of an instrument (empty when unknown).
    virtual std::string GetInstrumentName(uint32_t instrumentId, bool withVersion) const { return {}; }

    // ---- Preset manager (optional) -------------------------------------------

    /// The preset manager whose listeners follow the current preset; null without one. Asked
    /// again when a listener leaves: the manager may be gone by then.
    virtual JuceQuenmarLib::IPresetManager* GetFrontEndPresetManager() const { return nullptr; }
    /// Tells the preset manager that a parameter changed, as after an edit.
    virtual void ReportPresetParamChanged(ParamId id, uint32_t slot) {}

    // ---- Hardware controller (optional) ---------------------------------------

    /// Shows the current part on the connected hardware controller; nothing without one.
    virtual void ShowCurrentPartOnHardware() {}
};

} // namespace Quenmar::WrapperLib
