#pragma once

#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/ControllerNksPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerUnitsPorts.h"

namespace Quenmar::WrapperLib
{

/// The instance's units and program lists for hosts, the parameter sections
/// they are built from, the controller keyboard's key colours and the small
/// keyboard's knob list.
///
/// Threads: the message thread (or a host thread holding its lock).
class ControllerUnits : public INksPages, public IUnitsLists, public IMessagesKeyboardColours
{
public:
    explicit ControllerUnits(const UnitsPorts& ports);

    ParameterSections BuildParameterSections() const override;
    void InitUnitsAndProgramLists() override;
    void ClearUnitsAndProgramLists() override;
    Steinberg::tresult getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                    Steinberg::int32 busIndex, Steinberg::int32 channel,
                                    Steinberg::Vst::UnitID& unitId);
    /// The key colour sent to the host's keyboard (the NKS notifier; nothing without one).
    void SendKeyColour(int key, int colour);
    void UpdateKeyboardColours(int32_t paramId) override;
    std::vector<KnobAssignment> GetSmallKeyboardKnobAssignments() const override;

private:
    UnitsPorts mPorts;
};

} // namespace Quenmar::WrapperLib
