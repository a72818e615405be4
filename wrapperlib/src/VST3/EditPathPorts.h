#pragma once

// The narrow interfaces through which the edit path's neighbours (the undo
// history, the edits' side effects and the macro mappings) reach the
// collaborators that own what they use. Each is implemented by its owner
// (the parameters by ControllerParams, the mapping answers by
// ControllerMappings...); tests give fakes.

#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/IParametersModifier.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseParameter;
class VstParam;
struct SlotData;

/// The parameters as the undo history records, names and replays them.
class IUndoParameters
{
public:
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    /// Null when the selected bank has no such parameter.
    virtual BaseParameter* FindParamInterface(ParamId id) const = 0;
    /// The host parameter of id in the live bank, or null.
    virtual VstParam* FindLiveVstParam(ParamId id) const = 0;
    /// The host parameter whose gesture is open (-1: none).
    virtual int32_t GetOpenHostGesture() const = 0;
    virtual void BeginEdit(int origin, ParamId id) = 0;
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;
    virtual void EndEdit(int origin, ParamId id) = 0;

protected:
    ~IUndoParameters() = default;
};

/// The mapping answers the undo history needs to tell a host's follow-up change.
class IUndoMappings
{
public:
    virtual bool IsParamMappedToHardware(ParamId id) = 0;
    /// The parameter a control is mapped to; false when none.
    virtual bool GetParamMapping(ParamId id, int32_t& target) = 0;

protected:
    ~IUndoMappings() = default;
};

/// The parameters as the edits' side effects read and write them.
class IEditsParameters
{
public:
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    virtual float GetParamFloatValue(ParamId id) const = 0;
    virtual VstParam* FindVstParam(ParamId id, const SlotData& slotData) const = 0;
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;
    virtual bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) = 0;

protected:
    ~IEditsParameters() = default;
};

/// Whether the macro mappings are being loaded (their writes mark nothing then).
class IEditsMappings
{
public:
    virtual bool IsLoadingMappings() const = 0;

protected:
    ~IEditsMappings() = default;
};

/// The connected hardware controller and the host, as its steps and buttons depend on them.
class IEditsControllerIdentity
{
public:
    virtual const std::string& GetCurrentControllerName() const = 0;
    virtual bool IsHostBitwig() const = 0;

protected:
    ~IEditsControllerIdentity() = default;
};

/// The slot contexts of the banks (0 live, 1 loading).
class ISlotDataSource
{
public:
    virtual SlotData MakeSlotData(uint32_t slot, uint32_t bank) const = 0;
    /// The bank look-ups by id read.
    virtual uint32_t SelectedBank() const = 0;

protected:
    ~ISlotDataSource() = default;
};

/// Makes the parameter objects of an instrument in a slot context.
class ISlotParameterMaker
{
public:
    virtual bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                                  uint32_t instrumentId) = 0;

protected:
    ~ISlotParameterMaker() = default;
};

/// The parameters as the mappings name and describe them.
class IMappingsParameters
{
public:
    virtual const ParamDescriptor& GetDescriptor(ParamId id) const = 0;
    virtual BaseParameter* FindParamInterface(ParamId id) const = 0;

protected:
    ~IMappingsParameters() = default;
};

/// The part-transfer marks a mapped edit toggles.
class IPartTransferMarks
{
public:
    /// The mark's new state; none when the part has no such parameter.
    virtual std::optional<float> TogglePartTransferParameter(uint32_t part, const std::string& name) = 0;

protected:
    ~IPartTransferMarks() = default;
};

/// The controller keyboard's screen; a product can show its texts its own way.
class IHardwareText
{
public:
    virtual void SendHardwareText(const std::string& text) = 0;

protected:
    ~IHardwareText() = default;
};

} // namespace Quenmar::WrapperLib
