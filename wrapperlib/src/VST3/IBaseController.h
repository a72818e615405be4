#pragma once

#include "wrapperlib/src/Params/ParamId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{
struct PresetData;
struct SampleFileEntry;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

class InstrumentParamDesc;
struct SlotData;

/// What the GUI, the actions and the tools reach of a plug-in instance beside
/// its parameters. Message thread unless said otherwise.
class IBaseController
{
public:
    virtual ~IBaseController() = default;

    /// Finds the description files of the product from the module's name.
    virtual void SetResourceFiles(const std::string& moduleName) = 0;
    /// The description of the main instrument (null before it was read).
    virtual const InstrumentParamDesc* GetMainInstrumentParamDesc() const = 0;
    /// The slot's lookup context: the loading bank on the preset loader's
    /// thread during a load into it, else the live bank.
    virtual SlotData GetSlotParamContext(uint32_t slot) = 0;
    /// Sets the reserved parameter "MIDI Controller" to 0.
    virtual void ResetMidiControllerParam() = 0;
    virtual bool WasInitialStateApplied() const = 0;
    /// Whether a macro the GUI's "Macro Edited" offers drives a target in the current part.
    virtual bool HasMacroAssignments() const = 0;
    /// Whether one of those macros drives a parameter the host does not see.
    virtual bool HasMacroAssignedToInternalParam() const = 0;
    /// Writes the parameter names of a slot's instrument to a file ("_ParamNames.xml").
    virtual bool ExportParamNames(const std::string& path, uint32_t slot) = 0;
    /// Flag byte, value-text count and title of a host-visible parameter.
    virtual bool GetVstParamInfo(ParamId id, uint8_t& flags, size_t& valueTextCount, std::string& title) = 0;
    /// Any thread: whether audio ran since the last call (the flag is cleared).
    virtual bool TakeAudioRunning() = 0;
    /// Whether a parameter of that name ("_Slot<n>_" prefix allowed) exists.
    virtual bool HasParam(const std::string& name, uint32_t instrumentId) const = 0;
    virtual bool GetParamFlag10(const std::string& name, float& defaultValue,
                                uint32_t instrumentId) const = 0;
    virtual bool GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const = 0;
    virtual bool GetParamFlag1Unless15(const std::string& name, float& defaultValue,
                                       uint32_t instrumentId) const = 0;
    virtual bool GetParamFlag8(const std::string& name, uint32_t instrumentId) const = 0;
    /// Before a preset goes to a hardware instrument: converts it when asked and lists the sample
    /// files it references.
    virtual void PrepareToSendToHardware(JuceQuenmarLib::PresetData& preset,
                                         std::vector<JuceQuenmarLib::SampleFileEntry>& files,
                                         bool needsConversion) = 0;
};

} // namespace Quenmar::WrapperLib
