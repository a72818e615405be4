#include "wrapperlib/src/VST3/ControllerStandalone.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include "math/mapping/IPotardMapping.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kFirstSlot = 0;

enum NotificationType : int32_t
{
    kControllerFound = 0,
    kDeviceRemoved = 1,
    kRecreateRemoteConsole = 2,
    kTempo = 3,
};

/// A text the application sent: up to its first zero byte, never past its size.
std::string NotifiedText(const void* data, int32_t size)
{
    const auto* text = static_cast<const char*>(data);
    return std::string(text, strnlen(text, size > 0 ? static_cast<size_t>(size) : 0));
}

std::vector<uint8_t> TextBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

/// Names joined by zero bytes.
std::vector<uint8_t> NameListBytes(const std::vector<std::string>& names)
{
    std::vector<uint8_t> bytes;
    for (const std::string& name : names)
    {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    return bytes;
}

using Link = StandaloneHostNotifier;

} // namespace

ControllerStandalone::ControllerStandalone(Ports ports) : mPorts(std::move(ports)) {}

void ControllerStandalone::OnApplicationConnected(const std::vector<int32_t>& collected,
                                                  std::pair<int32_t, int32_t> rateRange)
{
    if (const OutputMidiManager* output = mPorts.mServices.GetMidiOutputManager())
    {
        const OutputMidiManager::StandaloneSettings& settings = output->GetStandaloneSettings();
        mPorts.mLink.SendToStandalone(Link::kExcludedInputs, NameListBytes(settings.mExcludedMidiInputs));
        mPorts.mLink.SendToStandalone(Link::kExcludedOutputs, NameListBytes(settings.mExcludedMidiOutputs));
        if (settings.mEnableMidiOutput)
            mPorts.mLink.SendToStandalone(Link::kEnableMidiOutput, std::vector<uint8_t>{1});
        if (settings.mOpenAllInputs || settings.mOpenAllOutputs)
            mPorts.mLink.SendToStandalone(Link::kPortOverrides,
                                          {static_cast<uint8_t>(settings.mOpenAllInputs ? 1 : 0),
                                           static_cast<uint8_t>(settings.mOpenAllOutputs ? 1 : 0)});
        if (!settings.mOpenAllInputs)
        {
            if (settings.mMidiInputs.empty())
                SendControllerPortsToStandalone();
            else
                for (const std::string& port : settings.mMidiInputs)
                    mPorts.mLink.SendToStandalone(Link::kOpenMidiPort, TextBytes(port));
        }
        if (!settings.mOpenAllOutputs)
            for (const std::string& port : settings.mMidiOutputs)
                mPorts.mLink.SendToStandalone(Link::kOpenOutputPort, TextBytes(port));
    }
    if (!collected.empty() && mPorts.mLink.HasStandaloneListener())
    {
        std::vector<int32_t> values{static_cast<int32_t>(collected.size())};
        values.insert(values.end(), collected.begin(), collected.end());
        mPorts.mLink.SendToStandalone(Link::kCollectedValues, Link::Int32Bytes(values));
    }
    mPorts.mLink.SendToStandalone(Link::kRateRange, Link::Int32Bytes({rateRange.first, rateRange.second}));
}

void ControllerStandalone::SendControllerPortsToStandalone()
{
    const OutputMidiManager* manager = mPorts.mServices.GetMidiOutputManager();
    if (!manager)
        return;
    const ControllerDefinition& definition = manager->FindController(manager->GetCurrentControllerName());
    std::string input = manager->GetInputDeviceName();
    if (input.empty() && !definition.mInputNames.empty())
        input = definition.mInputNames.front();
    std::string output = manager->GetOutputDeviceName();
    if (output.empty() && !definition.mOutputNames.empty())
        output = definition.mOutputNames.front();
    if (!input.empty())
        mPorts.mLink.SendToStandalone(Link::kOpenMidiPort, TextBytes(input));
    if (!output.empty() && output != input)
        mPorts.mLink.SendToStandalone(Link::kOpenMidiPort, TextBytes(output));
}

void ControllerStandalone::OpenControllerPortsInStandalone()
{
    if (mPorts.mLink.HasStandaloneListener())
        SendControllerPortsToStandalone();
}

void ControllerStandalone::OnGlobalInputChannelChanged(ParamId id, const ParamValue& value)
{
    static const std::optional<size_t> index =
        ReservedParams::FindReservedInternalIndex("GlobalInputMidiChannel");
    const auto channel =
        index ? mPorts.mParams.GetReservedInternalParamId(static_cast<uint32_t>(*index), kFirstSlot)
              : std::nullopt;
    if (!channel || *channel != id || !value.IsFloat())
        return;
    const BaseParameter* parameter = mPorts.mParams.FindParamInterface(id);
    if (parameter == nullptr || parameter->GetNbValueStrings() == 0)
        return;
    const int channelIndex =
        MappingTools::NormalizedToIndex(value.GetFloat(), static_cast<int>(parameter->GetNbValueStrings()));
    mPorts.mLink.SendToStandalone(Link::kGlobalInputChannel, {static_cast<uint8_t>(channelIndex)});
}

void ControllerStandalone::OnKeyboardNoteChanged(ParamId id, const ParamValue& value, int origin)
{
    constexpr int kKeyCount = 128;
    const auto first = mPorts.mParams.GetReservedParamId(ReservedParams::kKeyboardNote1, kFirstSlot);
    if (!first || id < *first || id >= *first + kKeyCount || !value.IsFloat())
        return;
    const auto key = static_cast<uint8_t>(id - *first);
    const bool down = value.GetFloat() > 0.0f;
    mPorts.mNks.SetKeyState(key, down ? 1 : 0);
    if (origin == OriginCode(ChangeOrigin::kEngine))
        if (const std::shared_ptr<RemoteController> console = GetRemoteConsole())
            console->SetKeyPlayed(key, down);
}

std::shared_ptr<RemoteController> ControllerStandalone::GetRemoteConsole() const
{
    return std::atomic_load(&mRemoteConsole);
}

void ControllerStandalone::ClearConsoleParameterNames(uint32_t slot)
{
    if (const std::shared_ptr<RemoteController> console = GetRemoteConsole())
        console->ClearParameterNames(slot);
}

void ControllerStandalone::ShutDownRemoteConsole()
{
    if (const std::shared_ptr<RemoteController> previous =
            std::atomic_exchange(&mRemoteConsole, std::shared_ptr<RemoteController>()))
        previous->Shutdown();
}

void ControllerStandalone::OnNotification(int32_t type, const void* data, int32_t size)
{
    switch (type)
    {
    case kControllerFound:
        SelectFoundController(data, size);
        return;
    case kDeviceRemoved:
    {
        OutputMidiManager* manager = mPorts.mServices.GetMidiOutputManager();
        if (!data || !manager)
            return;
        const std::string name = NotifiedText(data, size);
        ScopedMessageThreadAccess access;
        if (manager->HasDevice(name))
            manager->RemoveDevice(name);
        return;
    }
    case kRecreateRemoteConsole:
    {
        ScopedMessageThreadAccess access;
        // One socket answers per name: the old console stops serving before
        // the new one binds, even while another thread still holds the old object.
        ShutDownRemoteConsole();
        std::atomic_store(&mRemoteConsole, std::shared_ptr<RemoteController>(mPorts.mMakeConsole()));
        return;
    }
    case kTempo:
        ApplyTempo(data, size);
        return;
    default:
        return;
    }
}

void ControllerStandalone::SelectFoundController(const void* data, int32_t size)
{
    OutputMidiManager* manager = mPorts.mServices.GetMidiOutputManager();
    if (!data || !manager)
        return;
    const std::string device = NotifiedText(data, size);
    if (device.empty())
        return;
    ScopedMessageThreadAccess access;
    // The application names the MIDI input it found, as the machine names it (often with a port
    // suffix); the controller is the definition that knows that input. A device no definition
    // knows leaves the current controller.
    if (!manager->SelectControllerForInputDevice(device))
        return;
    manager->AddDevice(device);
    const auto id = mPorts.mParams.GetReservedInternalParamId(ReservedParams::kMidiController, kFirstSlot);
    const BaseParameter* parameter = id ? mPorts.mParams.FindParamInterface(*id) : nullptr;
    if (!parameter)
        return;
    const std::string controller = manager->GetCurrentControllerName();
    if (controller.empty())
    {
        mPorts.mParams.SetParamValue(0, *id, ParamValue(0.0f));
        return;
    }
    // The parameter's choices are controller names, so it follows the controller the device
    // selected, never the device's own name.
    const auto& texts = parameter->GetValueStrings();
    const auto found = std::find(texts.begin(), texts.end(), controller);
    if (found == texts.end())
        return;
    mPorts.mParams.SetParamValue(
        0, *id,
        ParamValue(MappingTools::IndexToNormalized(static_cast<int>(found - texts.begin()),
                                                   static_cast<int>(texts.size()))));
}

void ControllerStandalone::ApplyTempo(const void* data, int32_t size)
{
    if (!data || size < static_cast<int32_t>(sizeof(float) + 1))
        return;
    float tempo = 0.0f;
    std::memcpy(&tempo, data, sizeof(tempo));
    const uint8_t sync = static_cast<const uint8_t*>(data)[sizeof(float)];
    if (const auto index = ReservedParams::FindReservedIndex("StandaloneTempo"))
        if (const auto id = mPorts.mParams.GetReservedParamId(*index, kFirstSlot))
        {
            const float normalized = mPorts.mParams.GetDescriptor(*id).mMapping.ValueToNormalized(tempo);
            if (normalized != mPorts.mParams.GetParamFloatValue(*id))
                mPorts.mParams.SetParamValue(0, *id, ParamValue(normalized));
        }
    if (const auto index = ReservedParams::FindReservedIndex("StandaloneTempoExternalSync"))
        if (const auto id = mPorts.mParams.GetReservedParamId(*index, kFirstSlot))
        {
            const float value = sync != 0 ? 1.0f : 0.0f;
            if (value != mPorts.mParams.GetParamFloatValue(*id))
                mPorts.mParams.SetParamValue(0, *id, ParamValue(value));
        }
}

} // namespace Quenmar::WrapperLib
