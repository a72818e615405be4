#pragma once

// What the units, program lists and key colours (ControllerUnits) reach
// outside themselves: the parameters and the descriptions through the
// interfaces their owners already offer the MIDI side, the VST3 base's unit
// and program-list lists through the instance, and the host's keyboard
// through the NKS notifier. Tests give fakes.

#include "wrapperlib/src/VST3/ControllerMidiPorts.h"

#include <cstdint>
#include <string>

namespace Steinberg::Vst
{
class ParameterContainer;
class ProgramList;
class Unit;
} // namespace Steinberg::Vst

namespace Quenmar
{
class NKSHostNotifier;
} // namespace Quenmar

namespace Quenmar::WrapperLib
{

/// The instance's side the units use: the VST3 base's units, program lists
/// and live parameter container, and the hooks a product may override (the
/// key colour sent to the host, the knob assignments of a controller).
class IUnitsHost
{
public:
    /// Adds a unit to the VST3 base's list, which takes it over.
    virtual void AddHostUnit(Steinberg::Vst::Unit* unit) = 0;
    /// Adds a program list to the VST3 base's list, which takes it over.
    virtual void AddHostProgramList(Steinberg::Vst::ProgramList* list) = 0;
    /// Empties the VST3 base's units and program lists.
    virtual void ClearHostUnits() = 0;
    /// The live bank's host-visible parameters.
    virtual Steinberg::Vst::ParameterContainer& GetHostParameters() = 0;
    /// One key colour for the host's keyboard.
    virtual void SendKeyColour(int key, int colour) = 0;
    /// The parameter a controller's knob is assigned to (-1: none).
    virtual int32_t GetAssignedParamForController(const std::string& controllerName,
                                                  int controller) const = 0;

protected:
    ~IUnitsHost() = default;
};

/// What ControllerUnits is given at construction.
struct UnitsPorts
{
    IUnitsHost& mHost;
    IParamAccess& mParams;
    IInstrumentDescriptions& mDescriptions;
    /// Bound before it is made (it follows the units in the instance); used once the instance is.
    NKSHostNotifier& mKeyboard;
};

} // namespace Quenmar::WrapperLib
