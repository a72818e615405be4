#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace Quenmar::WrapperLib
{

class BaseController;

/// The remote control console of one plug-in instance: the console a local
/// program drives by text commands, made when the maker's standalone
/// application asks for it and replaced when it asks again.
///
/// What the instance keeps of it here: the server name the console answers
/// under, per slot (main, part 1, part 2) the parameter names its commands
/// complete from, which go stale when the slot's instrument changes, and the
/// keys played on the editor's keyboard.
///
/// Threads: any (the parameter names under the console's own lock, the
/// played keys atomic); the owner replaces the console on the message thread
/// and hands it out shared, so a user on another thread keeps it alive.
class RemoteController
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr int kKeyCount = 128;

    /// controller: the instance the console drives (not owned).
    RemoteController(BaseController* controller, std::string serverName);
    virtual ~RemoteController();
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    const std::string& GetServerName() const { return mServerName; }
    BaseController* GetController() const { return mController; }

    /// The parameter names of a slot known to the console (empty until first used).
    std::set<std::string> GetParameterNames(uint32_t slot) const;
    void SetParameterNames(uint32_t slot, std::set<std::string> names);
    /// Forgets a slot's parameter names (its instrument changed); a slot past the three: nothing.
    void ClearParameterNames(uint32_t slot);

    /// A key of the editor's keyboard went down or up; a key outside 0..127: nothing.
    void SetKeyPlayed(int key, bool played);
    bool IsKeyPlayed(int key) const;

private:
    BaseController* mController;
    std::string mServerName;
    mutable std::mutex mNamesMutex;
    std::array<std::set<std::string>, kSlotCount> mParameterNames;
    std::array<std::atomic<bool>, kKeyCount> mPlayedKeys{};
};

} // namespace Quenmar::WrapperLib
