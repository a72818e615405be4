#pragma once

// What the message thread's work (ControllerMessages) reaches outside itself.
// Each interface is implemented by the collaborator that owns what it offers:
// the instance (its message hook, which products and tests override, and
// whether it is initialised), the editor, the parameters, the services, the
// MIDI settings, processing, the hardware browsing, the state, the standalone
// link and the units. Tests give fakes.

#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{
class PresetManager;
}

namespace Quenmar::WrapperLib
{

class BaseControllerMessageListener;
class VstParam;

/// The instance's side: the hook every message goes through (a product or a
/// test may take a kind of its own there) and whether initialize has run.
class IMessagesHost
{
public:
    virtual void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value) = 0;
    virtual bool IsInitialized() const = 0;

protected:
    ~IMessagesHost() = default;
};

/// The editor's side: the pop-up of an unsupported sample rate, the slots'
/// tooltips and the keyboard focus the editor asks for once it is shown.
class IMessagesEditor
{
public:
    virtual void NotifyUnsupportedSampleRate() = 0;
    virtual void HideSlotTooltips() = 0;
    /// True once the editor has the keyboard focus or there is no GUI.
    virtual bool PollEditorFocus() = 0;

protected:
    ~IMessagesEditor() = default;
};

/// The parameters: the posted edits, the reserved ids the reactions compare
/// with, and slot 0's host-visible parameters.
class IMessagesParams
{
public:
    virtual bool SetParamValue(int origin, ParamId id, const ParamValue& value) = 0;
    virtual bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) = 0;
    virtual std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const = 0;
    virtual std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const = 0;
    virtual VstParam* FindVstParam(ParamId id, const SlotData& slotData) const = 0;

protected:
    ~IMessagesParams() = default;
};

/// The services: the default preset of the bus layout and their reactions to
/// reserved parameters.
class IMessagesServices
{
public:
    virtual void LoadMonoStereoDefault(const ParamValue& value) = 0;
    virtual void OnAccessibilityOptionChanged(ParamId id, const ParamValue& value) = 0;
    virtual void OnSoftConnectReceived(const ParamValue& value, int origin) = 0;
    virtual void OnControllerLockChanged(const ParamValue& value, int origin) = 0;

protected:
    ~IMessagesServices() = default;
};

/// The MIDI settings' reactions to their reserved parameters.
class IMessagesMidiSettings
{
public:
    /// False when the change was theirs alone and nothing else reacts to it.
    virtual bool OnMidiReservedParamChanged(ParamId id, const ParamValue& value, int origin) = 0;

protected:
    ~IMessagesMidiSettings() = default;
};

/// Processing: the drain timer's work, the URL stream and the engines' flags.
class IMessagesProcessing
{
public:
    virtual void DrainEngineOutputs() = 0;
    /// True once the stream is tidied up and its timer may stop.
    virtual bool TidyUpUrlStream() = 0;
    virtual void OnEngineFlagChanged(ParamId id, const ParamValue& value) = 0;
    virtual void OnUrlStreamPlayChanged(ParamId id, const ParamValue& value) = 0;

protected:
    ~IMessagesProcessing() = default;
};

/// The hardware browsing's long presses.
class IMessagesHardwareBrowsing
{
public:
    virtual void OnValidateLongPress(bool fromTimer) = 0;
    virtual void OnPartButtonLongPress() = 0;

protected:
    ~IMessagesHardwareBrowsing() = default;
};

/// The state: a restored state applied on the message thread.
class IMessagesState
{
public:
    virtual bool ApplyRestoredState() = 0;

protected:
    ~IMessagesState() = default;
};

/// The standalone link: the changes the application hears of.
class IMessagesStandalone
{
public:
    virtual void OnGlobalInputChannelChanged(ParamId id, const ParamValue& value) = 0;
    virtual void OnKeyboardNoteChanged(ParamId id, const ParamValue& value, int origin) = 0;

protected:
    ~IMessagesStandalone() = default;
};

/// The routing of the keyboards' reserved controls.
class IMessagesHardwareRouting
{
public:
    /// Routes a changed parameter to the hardware controller's reactions; true when it was one.
    virtual bool RouteHardwareControl(ParamId id, const ParamValue& value, int origin) = 0;

protected:
    ~IMessagesHardwareRouting() = default;
};

/// The units: the keys of the host's keyboard show what the reserved parameters set.
class IMessagesKeyboardColours
{
public:
    virtual void UpdateKeyboardColours(int32_t paramId) = 0;

protected:
    ~IMessagesKeyboardColours() = default;
};

/// What the messages are given: the interfaces above, the slot contexts of the
/// descriptions, the data they share with the instance (the live slots, the
/// engine swaps, the setting-state flag, the preset manager and the message
/// listener, both replaced by initialize) and the routing of a hardware
/// control's change.
struct MessagesPorts
{
    IMessagesHost& mHost;
    IMessagesEditor& mEditor;
    IMessagesParams& mParams;
    ISlotDataSource& mSlotContexts;
    IMessagesServices& mServices;
    IMessagesMidiSettings& mMidiSettings;
    IMessagesProcessing& mProcessing;
    IMessagesHardwareBrowsing& mHardwareBrowsing;
    IMessagesState& mState;
    IMessagesStandalone& mStandalone;
    IMessagesKeyboardColours& mKeyboardColours;
    EngineSwapControl::SlotBank& mSlots;
    EngineSwapControl& mEngineSwaps;
    const std::atomic<bool>& mSettingState;
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresetManager;
    const std::unique_ptr<BaseControllerMessageListener>& mMessageListener;
    IMessagesHardwareRouting& mHardwareRouting;
};

} // namespace Quenmar::WrapperLib
