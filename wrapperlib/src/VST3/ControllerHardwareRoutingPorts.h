#pragma once

// What the routing of the keyboards' reserved controls
// (ControllerHardwareRouting) reaches outside itself: the parameters, the
// preset manager and the output managers, and the usage statistics through
// the interfaces their owners already offer the MIDI side; the keyboard
// browsing (ControllerHardwareBrowsing), the edits' decoding of controller
// values (ControllerEdits) and the held part buttons (ControllerMappings)
// through their own; the undo history as it is. Tests give fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quenmar::JuceQuenmarLib
{
class IUndoSystem;
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::WrapperLib
{

/// The keyboard browsing's steps that the reserved controls trigger.
class IRoutedBrowsing
{
public:
    /// True when a browsing change of that source is not the keyboard's.
    virtual bool IsHardwareBrowseChangeIgnored(int source) const = 0;
    virtual void BrowsePresetFromHardware(int32_t steps, float fraction) = 0;
    virtual void BrowseFilterFromHardware(int32_t steps, float fraction, bool fromEncoder) = 0;
    virtual void ValidateFilterFromHardware(bool pressed) = 0;
    virtual void ShowBrowserStateOnHardware() = 0;
    virtual void SetShiftHeld(bool held) = 0;
    virtual bool IsShiftHeld() const = 0;
    virtual void OnPartButton(bool pressed) = 0;
    /// Part 1 or 2: octave (transpose false) or transpose moves by delta steps.
    virtual void StepPartTransposeOrOctave(int32_t part, int32_t delta, bool transpose) = 0;
    /// The entry of the parameter's value list its value falls on, and the list's size.
    virtual std::pair<size_t, size_t> ValueIndex(ParamId id) const = 0;

protected:
    ~IRoutedBrowsing() = default;
};

/// A keyboard control's value read by the edits' rules for the connected keyboard.
class IControllerStepDecoding
{
public:
    /// (steps, fraction) of an encoder's value.
    virtual std::pair<int32_t, float> DecodeControllerStep(ParamId id, float value) = 0;
    /// A button's value as pressed (1) or released (0) or between.
    virtual float DecodeButtonValue(ParamId id, float value) = 0;

protected:
    ~IControllerStepDecoding() = default;
};

/// The keyboard's part buttons held down (the mapping manager keeps them).
class IHeldPartButtons
{
public:
    virtual bool IsPartButtonHeld(uint32_t part) = 0;

protected:
    ~IHeldPartButtons() = default;
};

/// What ControllerHardwareRouting is given at construction.
struct HardwareRoutingPorts
{
    /// The reserved parameters' ids, and the controls the routing sets back itself.
    IParamAccess& mParams;
    /// The preset manager (and through it the browser) and the output managers.
    IMidiServices& mServices;
    /// The usage statistics.
    IMidiHost& mHost;
    IControllerStepDecoding& mSteps;
    IRoutedBrowsing& mBrowsing;
    IHeldPartButtons& mPartButtons;
    /// The keyboard's undo and redo buttons.
    JuceQuenmarLib::IUndoSystem& mHistory;
};

} // namespace Quenmar::WrapperLib
