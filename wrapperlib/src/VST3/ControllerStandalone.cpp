#include "wrapperlib/src/VST3/ControllerStandalone.h"

#include "wrapperlib/src/VST3/BaseController.h"

#include "log/CLog.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/ControllerConsoleTarget.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "math/mapping/IPotardMapping.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
enum NotificationType : int32_t
{
    kControllerFound = 0,
    kDeviceRemoved = 1,
    kRecreateRemoteConsole = 2,
    kTempo = 3,
};

constexpr const char* kRemoteConsoleServerName = "Tarvex3.control";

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

ControllerStandalone::ControllerStandalone(BaseController& owner, ControllerSharedState& data)
    : SharedControllerPart(owner, data)
{
}

void ControllerStandalone::OnApplicationConnected(const std::vector<int32_t>& collected,
                                                  std::pair<int32_t, int32_t> rateRange)
{
    if (mData.mOutputMidiManager)
    {
        const OutputMidiManager::StandaloneSettings& settings =
            mData.mOutputMidiManager->GetStandaloneSettings();
        mOwner.SendToStandalone(Link::kExcludedInputs, NameListBytes(settings.mExcludedMidiInputs));
        mOwner.SendToStandalone(Link::kExcludedOutputs, NameListBytes(settings.mExcludedMidiOutputs));
        if (settings.mEnableMidiOutput)
            mOwner.SendToStandalone(Link::kEnableMidiOutput, std::vector<uint8_t>{1});
        if (settings.mOpenAllInputs || settings.mOpenAllOutputs)
            mOwner.SendToStandalone(Link::kPortOverrides,
                                    {static_cast<uint8_t>(settings.mOpenAllInputs ? 1 : 0),
                                     static_cast<uint8_t>(settings.mOpenAllOutputs ? 1 : 0)});
        if (!settings.mOpenAllInputs)
        {
            if (settings.mMidiInputs.empty())
                SendControllerPortsToStandalone();
            else
                for (const std::string& port : settings.mMidiInputs)
                    mOwner.SendToStandalone(Link::kOpenMidiPort, TextBytes(port));
        }
        if (!settings.mOpenAllOutputs)
            for (const std::string& port : settings.mMidiOutputs)
                mOwner.SendToStandalone(Link::kOpenOutputPort, TextBytes(port));
    }
    if (!collected.empty() && mOwner.HasStandaloneListener())
    {
        std::vector<int32_t> values{static_cast<int32_t>(collected.size())};
        values.insert(values.end(), collected.begin(), collected.end());
        mOwner.SendToStandalone(Link::kCollectedValues, Link::Int32Bytes(values));
    }
    mOwner.SendToStandalone(Link::kRateRange, Link::Int32Bytes({rateRange.first, rateRange.second}));
}

void ControllerStandalone::SendControllerPortsToStandalone()
{
    if (!mData.mOutputMidiManager)
        return;
    const ControllerDefinition& definition =
        mData.mOutputMidiManager->FindController(mData.mOutputMidiManager->GetCurrentControllerName());
    std::string input = mData.mOutputMidiManager->GetInputDeviceName();
    if (input.empty() && !definition.mInputNames.empty())
        input = definition.mInputNames.front();
    std::string output = mData.mOutputMidiManager->GetOutputDeviceName();
    if (output.empty() && !definition.mOutputNames.empty())
        output = definition.mOutputNames.front();
    if (!input.empty())
        mOwner.SendToStandalone(Link::kOpenMidiPort, TextBytes(input));
    if (!output.empty() && output != input)
        mOwner.SendToStandalone(Link::kOpenMidiPort, TextBytes(output));
}

void ControllerStandalone::OpenControllerPortsInStandalone()
{
    if (mOwner.HasStandaloneListener())
        SendControllerPortsToStandalone();
}

void ControllerStandalone::OnGlobalInputChannelChanged(ParamId id, const ParamValue& value)
{
    static const std::optional<size_t> index =
        ReservedParams::FindReservedInternalIndex("GlobalInputMidiChannel");
    const auto channel =
        index ? mOwner.GetReservedInternalParamId(static_cast<uint32_t>(*index), 0) : std::nullopt;
    if (!channel || *channel != id || !value.IsFloat())
        return;
    const BaseParameter* parameter = mOwner.FindParamInterface(id);
    if (parameter == nullptr || parameter->GetNbValueStrings() == 0)
        return;
    const int channelIndex =
        MappingTools::NormalizedToIndex(value.GetFloat(), static_cast<int>(parameter->GetNbValueStrings()));
    mOwner.SendToStandalone(Link::kGlobalInputChannel, {static_cast<uint8_t>(channelIndex)});
}

void ControllerStandalone::OnKeyboardNoteChanged(ParamId id, const ParamValue& value, int origin)
{
    constexpr int kKeyCount = 128;
    const auto first = mOwner.GetKeyboardNoteParamId(0);
    if (!first || id < *first || id >= *first + kKeyCount || !value.IsFloat())
        return;
    const auto key = static_cast<uint8_t>(id - *first);
    const bool down = value.GetFloat() > 0.0f;
    mOwner.GetNksHostNotifier().SetKeyState(key, down ? 1 : 0);
    if (origin == OriginCode(ChangeOrigin::kEngine))
        if (const std::shared_ptr<RemoteController> console = GetRemoteConsole())
            console->SetKeyPlayed(key, down);
}

std::unique_ptr<RemoteController> ControllerStandalone::CreateRemoteConsole()
{
    auto makeTarget = [&owner = mOwner](const RemoteController& console) -> std::unique_ptr<IConsoleTarget>
    {
        const RemoteController* keys = &console;
        return std::make_unique<ControllerConsoleTarget>(owner, [keys] { return keys->GetPlayedKeys(); });
    };
    // Commands run where the GUI runs: the library's message thread. Posting
    // fails once its message manager is gone; the console then says so.
    auto post = [](std::function<void()> work)
    {
        return juce::MessageManager::getInstanceWithoutCreating() != nullptr &&
               juce::MessageManager::callAsync(std::move(work));
    };
    return std::make_unique<RemoteController>(&mOwner, kRemoteConsoleServerName, makeTarget, post);
}

std::shared_ptr<RemoteController> ControllerStandalone::GetRemoteConsole() const
{
    return std::atomic_load(&mData.mRemoteConsole);
}

void ControllerStandalone::ShutDownRemoteConsole()
{
    if (const std::shared_ptr<RemoteController> previous =
            std::atomic_exchange(&mData.mRemoteConsole, std::shared_ptr<RemoteController>()))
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
        if (!data || !mData.mOutputMidiManager)
            return;
        const std::string name = NotifiedText(data, size);
        ScopedMessageThreadAccess access;
        if (mData.mOutputMidiManager->HasDevice(name))
            mData.mOutputMidiManager->RemoveDevice(name);
        return;
    }
    case kRecreateRemoteConsole:
    {
        ScopedMessageThreadAccess access;
        // One socket answers per name: the old console stops serving before
        // the new one binds, even while another thread still holds the old object.
        ShutDownRemoteConsole();
        std::atomic_store(&mData.mRemoteConsole, std::shared_ptr<RemoteController>(CreateRemoteConsole()));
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
    if (!data || !mData.mOutputMidiManager)
        return;
    const std::string name = NotifiedText(data, size);
    // The device must be one a controller definition names: selecting nothing would leave the
    // current controller for a device this instance knows nothing of.
    if (name.empty() || mData.mOutputMidiManager->FindController(name).mName != name)
        return;
    ScopedMessageThreadAccess access;
    if (!mData.mOutputMidiManager->SelectControllerByName(name))
        return;
    mData.mOutputMidiManager->AddDevice(name);
    const auto id = mOwner.GetReservedInternalParamId(ReservedParams::kMidiController, 0);
    const BaseParameter* parameter = id ? mOwner.FindParamInterface(*id) : nullptr;
    if (!parameter)
        return;
    if (mData.mOutputMidiManager->GetCurrentControllerName().empty())
    {
        mOwner.SetParamValue(0, *id, ParamValue(0.0f));
        return;
    }
    const auto& texts = parameter->GetValueStrings();
    const auto found = std::find(texts.begin(), texts.end(), name);
    if (found == texts.end())
        return;
    const auto index = static_cast<float>(found - texts.begin());
    mOwner.SetParamValue(0, *id,
                         ParamValue(texts.size() > 1 ? index / static_cast<float>(texts.size() - 1) : 0.0f));
}

void ControllerStandalone::ApplyTempo(const void* data, int32_t size)
{
    if (!data || size < static_cast<int32_t>(sizeof(float) + 1))
        return;
    float tempo = 0.0f;
    std::memcpy(&tempo, data, sizeof(tempo));
    const uint8_t sync = static_cast<const uint8_t*>(data)[sizeof(float)];
    if (const auto index = ReservedParams::FindReservedIndex("StandaloneTempo"))
        if (const auto id = mOwner.GetReservedParamId(*index, 0))
        {
            const float normalized = mOwner.GetDescriptor(*id).mMapping.ValueToNormalized(tempo);
            if (normalized != mOwner.GetParamFloatValue(*id))
                mOwner.SetParamValue(0, *id, ParamValue(normalized));
        }
    if (const auto index = ReservedParams::FindReservedIndex("StandaloneTempoExternalSync"))
        if (const auto id = mOwner.GetReservedParamId(*index, 0))
        {
            const float value = sync != 0 ? 1.0f : 0.0f;
            if (value != mOwner.GetParamFloatValue(*id))
                mOwner.SetParamValue(0, *id, ParamValue(value));
        }
}

} // namespace Quenmar::WrapperLib
