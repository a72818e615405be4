// Values the host sets: setParamNormalized, with the host's gesture and the
// MIDI controller helpers that a host value passes to the MIDI mapping.
#include "wrapperlib/src/VST3/ControllerMidiMapping.h"

#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "error/Assert.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "Midi/MidiHostMapping.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/Params/VstParam.h"

namespace Quenmar::WrapperLib
{

using namespace Steinberg;
namespace MidiHelperIds = JuceQuenmarLib::MidiHelperIds;

namespace
{
constexpr const char* kMidi = "midi";
} // namespace

tresult ControllerMidiMapping::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    try
    {
        if (const JuceQuenmarLib::PresetManager* presets = mPorts.mServices.GetMidiPresetManager();
            presets != nullptr && presets->IsLoadingPreset())
        {
            Log().Log("parameters", LogLevel::Info, "Preset is loading : do not process host event.");
            return kResultFalse;
        }
        Log().Log("parameters", LogLevel::Info, "Controller::setParamNormalized(cc:", tag, ") ", value);
        if (value < 0.0)
            return value == -1.0 ? kResultOk : kResultFalse;
        if (!(value <= 1.0))
            return kResultFalse;
        if (IsInternalParamId(tag) || SlotOfParamId(tag) != 0)
            return kResultFalse;
        int32_t controller = 0;
        int32_t channel = 0;
        if (MidiHelperIds::FromHelperId(mFrontEnd.mFirstHelper, static_cast<int32_t>(tag), controller,
                                        channel))
            return SetHelperParamFromHost(tag, controller, channel, static_cast<float>(value));
        return SetRegularParamFromHost(tag, static_cast<float>(value));
    }
    catch (const std::exception& e)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__, e.what());
    }
    catch (...)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__);
    }
    return kResultFalse;
}

tresult ControllerMidiMapping::SetRegularParamFromHost(ParamId tag, float value)
{
    if (SelectPresetFromProgramChange(tag, value, mPorts.mMidiChannelIndex))
        return kResultOk;

    // A host that sets the parameter itself forgets the controller values it
    // sent before: the helpers start again from "no value received".
    if (mFrontEnd.mFirstHelper >= 0)
    {
        for (const JuceQuenmarLib::MidiConfigManager::ControllerSlot& slot :
             mModel.GetControllersAssignedToParam(static_cast<int32_t>(tag), false, false))
        {
            Log().Log(kMidi, LogLevel::Info, "BaseController::setParamNormalized[", __LINE__,
                      "] Unassigned param id ", tag, " cc ", slot.first, " chan ", slot.second);
            mParams.SetParamValue(OriginCode(ChangeOrigin::kHost),
                                  static_cast<ParamId>(MidiHelperIds::ToHelperId(mFrontEnd.mFirstHelper,
                                                                                 slot.first, slot.second)),
                                  ParamValue(-1.0f));
        }
    }

    VstParam* parameter = mParams.FindLiveVstParam(tag);
    if (parameter == nullptr)
        return kResultFalse;
    const ParamValue& current = parameter->GetValue();
    if (current.IsFloat() && current.GetFloat() == value)
    {
        Log().Log("parameters", LogLevel::Info, " setParamNormalized ", tag, "] IGNORED (equal value) ",
                  value);
        return kResultOk;
    }
    if (static_cast<int32_t>(tag) == mParams.GetOpenHostGesture())
    {
        Log().Log("parameters", LogLevel::Info, " setParamNormalized ", tag,
                  "] IGNORED (param under edition) ", value);
        return kResultOk;
    }
    return mParams.SetParamValue(OriginCode(ChangeOrigin::kHost), tag, ParamValue(value)) ? kResultOk
                                                                                          : kResultFalse;
}

} // namespace Quenmar::WrapperLib
