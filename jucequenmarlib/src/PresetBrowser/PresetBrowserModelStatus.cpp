// Status rows and the update lock that keeps two plug-in instances (in one
// process or several) from filling the database at the same time.

#include "PresetBrowser/PresetBrowserModel.h"

#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"

#include <cstdlib>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kLocked = "1";
const std::string kFree = "0";
} // namespace

const std::string PresetBrowserModel::kUpdateLockName = "DBUpdate";
const std::string PresetBrowserModel::kUpdateLockOwner = "DBUpdateOwner";
const std::string PresetBrowserModel::kUpdateCounterName = "UpdateCounter";

int PresetBrowserModel::SetStatus(const std::string& name, const std::string& value)
{
    return WriteStatus(name, value, NowInSeconds());
}

int PresetBrowserModel::WriteStatus(const std::string& name, const std::string& value,
                                    std::uint64_t timestamp)
{
    return mDatabase.Execute({"INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                              {name, value, std::to_string(timestamp)}});
}

bool PresetBrowserModel::HoldsUpdateLock(const std::string& owner)
{
    std::string value;
    std::string holder;
    std::uint64_t timestamp = 0;
    return GetStatus(kUpdateLockName, value, timestamp) == 0 &&
           GetStatus(kUpdateLockOwner, holder, timestamp) == 0 && value == kLocked && holder == owner;
}

int PresetBrowserModel::GetStatus(const std::string& name, std::string& value, std::uint64_t& timestamp)
{
    value.clear();
    timestamp = 0;
    return mDatabase.Execute({"SELECT value,timestamp FROM Status WHERE name = ?", {name}},
                             [&](int count, const char* const* values)
                             {
                                 if (count == 2)
                                 {
                                     value = values[0] != nullptr ? values[0] : "";
                                     timestamp =
                                         values[1] != nullptr ? std::strtoull(values[1], nullptr, 10) : 0;
                                 }
                             });
}

bool PresetBrowserModel::TryTakeUpdateLock(const std::string& owner, std::uint64_t staleAfterSeconds)
{
    mDatabase.Checkpoint();
    ScopedTransaction transaction(mDatabase);
    std::string value;
    std::uint64_t heartbeat = 0;
    if (GetStatus(kUpdateLockName, value, heartbeat) != 0)
    {
        return false;
    }
    const std::uint64_t now = NowInSeconds();
    if (value == kLocked && now < heartbeat + staleAfterSeconds)
    {
        // Held by a live filler: write nothing, the caller polls again later.
        return false;
    }
    if (value == kLocked)
    {
        PresetDatabaseLog::Log(LogLevel::Warning, "Taking over the update lock: its holder stopped at ",
                               heartbeat);
    }
    SetStatus(kUpdateLockName, kLocked);
    SetStatus(kUpdateLockOwner, owner);
    const bool taken = transaction.Commit();
    mDatabase.Checkpoint();
    return taken;
}

bool PresetBrowserModel::RefreshUpdateLock(const std::string& owner)
{
    // A filler refreshes inside its own transaction: the stamp is then
    // committed with its next cut.
    std::optional<ScopedTransaction> transaction;
    if (!mDatabase.IsInTransaction())
    {
        transaction.emplace(mDatabase);
    }
    if (!HoldsUpdateLock(owner))
    {
        return false;
    }
    const int result = SetStatus(kUpdateLockName, kLocked);
    return transaction ? transaction->Commit() : result == 0;
}

bool PresetBrowserModel::ReleaseUpdateLock(const std::string& owner)
{
    ScopedTransaction transaction(mDatabase);
    if (!HoldsUpdateLock(owner))
    {
        return false;
    }
    SetStatus(kUpdateLockName, kFree);
    SetStatus(kUpdateLockOwner, "");
    const bool released = transaction.Commit();
    mDatabase.Checkpoint();
    return released;
}

bool PresetBrowserModel::AbandonUpdateLock(const std::string& owner)
{
    ScopedTransaction transaction(mDatabase);
    if (!HoldsUpdateLock(owner))
    {
        return false;
    }
    // No time stamp: a free lock with one reads as "just filled".
    WriteStatus(kUpdateLockName, kFree, 0);
    SetStatus(kUpdateLockOwner, "");
    const bool released = transaction.Commit();
    mDatabase.Checkpoint();
    return released;
}

} // namespace Quenmar::JuceQuenmarLib
