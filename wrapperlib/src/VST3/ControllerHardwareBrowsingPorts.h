#pragma once

// What the controller keyboards' browsing and part edits
// (ControllerHardwareBrowsing) reach outside themselves: the parameters, the
// preset manager and hardware output manager, and the usage statistics through
// the interfaces their owners already offer the MIDI side; the listener's
// timers through the interface the message thread offers the audio path; the
// edits' relative steps (ControllerEdits) and the macro mappings' controlled
// part (ControllerMappings) through their own. Tests give fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerProcessingPorts.h"

#include <cstdint>
#include <utility>

namespace Quenmar::WrapperLib
{

/// A keyboard encoder's relative step on a parameter, by the edits' own rule.
class IRelativeControllerChange
{
public:
    /// (steps, fraction) of the encoder turn.
    virtual void ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step) = 0;

protected:
    ~IRelativeControllerChange() = default;
};

/// The part whose mappings the keyboard's knobs control (0 none, 1 or 2 a part).
class IControlledPartTab
{
public:
    virtual uint32_t GetControlledPartTab() = 0;
    /// The knobs move from one part's mappings to another's.
    virtual void ChangeControlledPartTab(uint32_t from, uint32_t to) = 0;

protected:
    ~IControlledPartTab() = default;
};

/// What ControllerHardwareBrowsing is given at construction.
struct HardwareBrowsingPorts
{
    IParamAccess& mParams;
    /// The preset manager (and through it the browser) and the hardware output manager.
    IMidiServices& mServices;
    /// The usage statistics.
    IMidiHost& mHost;
    IRelativeControllerChange& mEdits;
    IControlledPartTab& mPartTab;
    /// The long-press timers.
    IProcessingMessages& mTimers;
};

} // namespace Quenmar::WrapperLib
