#pragma once

// What the NKS pages (ControllerNks) reach outside themselves: the sections
// and knob list through the units' own interface, the parameters and the
// descriptions through the interfaces their owners already offer the MIDI
// side, and the count of host-visible parameters through the VST3 base's
// container the units use. Tests give fakes.

#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerUnitsPorts.h"
#include "wrapperlib/src/VST3/ParameterSections.h"

#include <vector>

namespace Quenmar::WrapperLib
{

/// The pages the units build from slot 0's instrument (ControllerUnits).
class INksPages
{
public:
    virtual ParameterSections BuildParameterSections() const = 0;
    virtual std::vector<KnobAssignment> GetSmallKeyboardKnobAssignments() const = 0;

protected:
    ~INksPages() = default;
};

/// What ControllerNks is given at construction.
struct NksPorts
{
    const INksPages& mPages;
    const IParamAccess& mParams;
    const IInstrumentDescriptions& mDescriptions;
    /// Its live parameter container: the count of host-visible parameters.
    IUnitsHost& mHost;
};

} // namespace Quenmar::WrapperLib
