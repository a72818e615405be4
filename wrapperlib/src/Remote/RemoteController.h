#pragma once

#include "wrapperlib/src/Remote/Console/CommandConsole.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseController;

/// The remote control console of one plug-in instance: the console a local
/// program drives by text commands, made when the maker's standalone
/// application asks for it and replaced when it asks again.
///
/// What the instance keeps of it here: the server name the console answers
/// under and the keys played on the editor's keyboard. The parameter names
/// its commands complete from are the console's own (CommandConsole), per
/// slot; they go stale when the slot's instrument changes.
///
/// It serves its commands on the local socket of its server name. One socket
/// answers per name: when another console (of this or another instance)
/// already serves the name, this one does not serve (IsServing is false) and
/// says so in the log; the owner shuts its previous console down before it
/// makes a new one.
///
/// Threads: any (the played keys atomic); the owner makes, shuts down and
/// replaces the console on the message thread (or holding its access lock)
/// and hands it out shared, so a user on another thread keeps it alive.
/// Shutdown ends the serving at once whoever still holds the object.
class RemoteController
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr int kKeyCount = 128;

    /// Makes what the commands drive; called once by the constructor.
    using TargetFactory = std::function<std::unique_ptr<IConsoleTarget>(const RemoteController&)>;

    /// controller: the instance the console drives (not owned). Without a
    /// target factory nothing is served (an owner that drives no instance).
    RemoteController(BaseController* controller, std::string serverName, TargetFactory makeTarget = nullptr,
                     CommandConsole::PostToMessageThread post = nullptr);
    virtual ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    const std::string& GetServerName() const { return mServerName; }
    BaseController* GetController() const { return mController; }

    /// A client can reach the console now.
    bool IsServing() const;
    /// Stops serving and ends the commands' state; commands in flight are
    /// answered no more. Message thread (or its access lock). Idempotent.
    void Shutdown();
    /// The console that answers (null once shut down or when it never served).
    CommandConsole* GetConsole() const { return mConsole.get(); }

    std::bitset<kKeyCount> GetPlayedKeys() const;

    /// The console gathers a slot's parameter names again at their next use
    /// (the slot's instrument changed); a slot past the three: nothing.
    void ClearParameterNames(uint32_t slot);

    /// A key of the editor's keyboard went down or up; a key outside 0..127: nothing.
    void SetKeyPlayed(int key, bool played);
    bool IsKeyPlayed(int key) const;

private:
    BaseController* mController;
    std::string mServerName;
    std::unique_ptr<IConsoleTarget> mTarget;
    /// Guards the pointer (not the console) against a slot thread that
    /// forgets parameter names while the owner shuts the console down.
    mutable std::mutex mConsoleMutex;
    std::unique_ptr<CommandConsole> mConsole;
    std::array<std::atomic<bool>, kKeyCount> mPlayedKeys{};
};

} // namespace Quenmar::WrapperLib
