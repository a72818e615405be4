#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Midi/MidiAssignable.h"

namespace Quenmar::MappingTools
{
class IPotardMapping;
class RangedPotardMapping;
} // namespace Quenmar::MappingTools

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

class IViewControlled;

/// A widget's handle on one parameter: reads its value and description and
/// edits it through the parameter model. The view that owns it is told of
/// model changes through UpdateViewFromModel (never of the changes this
/// controller made itself). Message thread only.
class IParameterController : public MidiAssignable::IController
{
public:
    IParameterController(int paramId, IViewControlled* view) : mParamId(paramId), mView(view) {}
    ~IParameterController() override = default;
    IParameterController(const IParameterController&) = delete;
    IParameterController& operator=(const IParameterController&) = delete;

    int GetParamId() const { return mParamId; }
    IViewControlled* GetView() const { return mView; }
    /// The MIDI-learn handle that was last initialised on this controller; null before.
    MidiAssignable* GetMidiAssignable() const { return mMidiAssignable; }

    // MidiAssignable::IController. The flags are those of a parameter
    // without description: nothing to assign.
    int GetAssignableParamId() const override { return mParamId; }
    bool IsMidiAssignable() const override { return false; }
    bool IsRealTimeMidi() const override { return false; }
    bool IsParamTransferTarget() const override { return false; }
    bool IsMacroMappable() const override { return false; }
    void SetMidiAssignable(MidiAssignable* handle) override { mMidiAssignable = handle; }

    /// Normalized value, 0 to 1.
    virtual float GetValue() const = 0;
    /// The byte block of a data parameter (empty for a float one).
    virtual std::pair<const std::uint8_t*, std::size_t> GetDataValue() const = 0;
    /// The block read as text, up to its first zero byte.
    virtual std::string GetDataValueAsString() const;
    /// Bound to a described parameter.
    virtual bool IsValid() const = 0;
    virtual bool IsDiscrete() const = 0;
    /// Number of item names; 0 for a continuous parameter.
    virtual int GetNbValues() const = 0;
    /// int(n x value) limited to 0..n-1; 0 when n < 1.
    virtual int GetDiscreteIndex() const;
    /// Discrete: the index; else the value through the mapping.
    virtual float GetDisplayValue() const = 0;
    virtual float GetDefaultValue() const = 0;
    /// The descriptor's integer property that views forward.
    virtual int GetIntProperty() const { return 0; }
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetTitle() const = 0;
    /// The value formatted for display.
    virtual std::string GetValueText() const = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual const std::vector<std::string>& GetTextArray() const = 0;
    /// Normalized value to shown value; null when the parameter has none.
    virtual const MappingTools::IPotardMapping* GetMapping() const = 0;
    virtual bool IsData() const = 0;
    virtual int GetDataSize() const = 0;
    /// False only for a parameter the widgets may not set (an output such as a meter value).
    virtual bool IsWritable() const { return true; }
    /// A data parameter that holds the file path of an audio sample.
    virtual bool IsAudioSamplePath() const { return false; }
    /// The mapping with its output range and precisions; null when the
    /// parameter has none (the widget then keeps its own).
    virtual const MappingTools::RangedPotardMapping* GetRangedMapping() const { return nullptr; }
    /// The unit text shown after values ("Hz", "%"); empty when none.
    virtual std::string GetUnit() const { return {}; }
    /// A value in the parameter's unit, already printed, as the parameter reads it: by default
    /// the unit follows the number; a front end whose units are reading rules applies them.
    virtual std::string WithUnit(const std::string& numberText) const { return numberText + GetUnit(); }
    /// The text put before the name where parameters of several parts are
    /// listed together (the MIDI assignment menus); empty when none.
    virtual std::string GetPrefix() const { return {}; }
    /// True while a preset or the plug-in's state is being applied, or an
    /// instrument view is being built: views then leave derived values alone.
    virtual bool IsLoadInProgress() const { return false; }
    /// True while the plug-in controller applies a state (a host's state restore).
    virtual bool IsApplyingState() const { return false; }
    /// True while the preset manager loads a preset.
    virtual bool IsLoadingPreset() const { return false; }
    /// Whether a double click may put the parameter back to its reset value.
    virtual bool IsResettable() const { return true; }
    /// The normalized value a reset sets.
    virtual float GetResetValue() const { return GetDefaultValue(); }
    /// A press on the widget: makes the parameter the last one selected for
    /// MIDI assignment. True when the click was taken.
    virtual bool NotifyClick(bool /*rightButton*/, bool /*second*/) { return false; }

    /// Opens and closes a user gesture (the host's begin and end edit).
    virtual bool BeginEdit() = 0;
    virtual bool EndEdit() = 0;
    /// Makes the parameter the MIDI-assignment target, or releases it.
    virtual bool SelectForAssignment(bool release, bool notify) = 0;
    /// Sets the normalized value through the parameter model; with refresh the
    /// view's UpdateViewFromModel follows.
    virtual void SetValue(float value, bool refresh) = 0;
    virtual void SetDataValue(const std::vector<std::uint8_t>& block, bool refresh) = 0;
    virtual bool IsAssignmentTarget() const { return false; }
    /// A press on the bound widget: true when the parameter layer takes the
    /// click for itself (MIDI learn, the parameter's own menu), so that the
    /// widget neither acts on it nor on its release. Nothing here.
    virtual bool HandleMouseDown(bool /*rightButton*/, bool /*flag*/) { return false; }

protected:
    /// Rebinding (IParameterControllerGenerator::RetargetParamController).
    void SetParamId(int paramId) { mParamId = paramId; }
    void SetView(IViewControlled* view) { mView = view; }

private:
    int mParamId;
    MidiAssignable* mMidiAssignable = nullptr;
    IViewControlled* mView;
};

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
