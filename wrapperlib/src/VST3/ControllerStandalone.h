#pragma once

#include "wrapperlib/src/VST3/ControllerMessagesPorts.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quenmar
{
class NKSHostNotifier;
} // namespace Quenmar

namespace Quenmar::WrapperLib
{

class RemoteController;
class StandaloneHostNotifier;

/// The instance's side of the link with the maker's standalone application:
/// what it sends when the application connects, how it answers the
/// application's notifications, what it tells the application of its own
/// changes, and the remote console the application asks for. The instance
/// stays the application's listener and notifier; this does the work.
///
/// Threads: the application's notifications come on its thread and take the
/// message thread's lock where they touch what the GUI touches; the console is
/// read from any thread (see GetRemoteConsole).
class ControllerStandalone : public IMidiStandalone, public ISlotConsole, public IMessagesStandalone
{
public:
    /// Makes a remote console for the instance (not yet serving).
    using ConsoleFactory = std::function<std::unique_ptr<RemoteController>()>;

    /// What the link reaches outside it: the parameters (the MIDI channel filter, the keyboard
    /// keys, the tempo, the controller choice), the services (the output MIDI manager, which
    /// may be missing), the link's queue towards the application, the NKS host the keys light
    /// on, and the maker of the remote console.
    struct Ports
    {
        IParamAccess& mParams;
        IMidiServices& mServices;
        StandaloneHostNotifier& mLink;
        NKSHostNotifier& mNks;
        ConsoleFactory mMakeConsole;
    };

    explicit ControllerStandalone(Ports ports);

    /// The application just connected: the MIDI port settings, the values collected since the
    /// last connection (kind 16) and the supported sample-rate range (kind 17) go out.
    void OnApplicationConnected(const std::vector<int32_t>& collected, std::pair<int32_t, int32_t> rateRange);
    /// One notification of the application (a MIDI device found or removed, a new console, the tempo).
    void OnNotification(int32_t type, const void* data, int32_t size);
    /// Tells the standalone application the current controller's input and output ports (kind 1).
    void SendControllerPortsToStandalone();
    void OpenControllerPortsInStandalone() override;
    /// "GlobalInputMidiChannel" changed: its channel index goes to the application (kind 14).
    void OnGlobalInputChannelChanged(ParamId id, const ParamValue& value) override;
    /// A key of the keyboard parameters went down or up: the NKS host lights it, and a key the
    /// engine plays is the remote console's.
    void OnKeyboardNoteChanged(ParamId id, const ParamValue& value, int origin) override;
    /// The remote console; null until the standalone application asks for one. Shared: a user on
    /// another thread keeps it alive while the application replaces it.
    std::shared_ptr<RemoteController> GetRemoteConsole() const;
    /// A slot's instrument changed: the console's names of its parameters belong to the former one.
    void ClearConsoleParameterNames(uint32_t slot) override;
    /// Stops the console serving and forgets it. Message thread or its access lock.
    void ShutDownRemoteConsole();

private:
    void SelectFoundController(const void* data, int32_t size);
    void ApplyTempo(const void* data, int32_t size);

    Ports mPorts;
    /// Made and replaced at the standalone application's request; lives until the instance ends.
    /// Read and replaced with std::atomic_load and std::atomic_store only.
    std::shared_ptr<RemoteController> mRemoteConsole;
};

} // namespace Quenmar::WrapperLib
