#include "wrapperlib/src/Remote/RemoteController.h"

#include "log/CLog.h"

#include <utility>

namespace Quenmar::WrapperLib
{

RemoteController::RemoteController(BaseController* controller, std::string serverName)
    : mController(controller), mServerName(std::move(serverName))
{
    CLog::GetInstance().Log("qrc", LogLevel::Notice, "Remote console created: ", mServerName);
}

RemoteController::~RemoteController()
{
    CLog::GetInstance().Log("qrc", LogLevel::Notice, "Remote console closed: ", mServerName);
}

std::set<std::string> RemoteController::GetParameterNames(uint32_t slot) const
{
    std::lock_guard<std::mutex> lock(mNamesMutex);
    return slot < kSlotCount ? mParameterNames[slot] : std::set<std::string>();
}

void RemoteController::SetParameterNames(uint32_t slot, std::set<std::string> names)
{
    std::lock_guard<std::mutex> lock(mNamesMutex);
    if (slot < kSlotCount)
        mParameterNames[slot] = std::move(names);
}

void RemoteController::ClearParameterNames(uint32_t slot)
{
    std::lock_guard<std::mutex> lock(mNamesMutex);
    if (slot < kSlotCount)
        mParameterNames[slot].clear();
}

void RemoteController::SetKeyPlayed(int key, bool played)
{
    if (key >= 0 && key < kKeyCount)
        mPlayedKeys[static_cast<size_t>(key)].store(played, std::memory_order_relaxed);
}

bool RemoteController::IsKeyPlayed(int key) const
{
    return key >= 0 && key < kKeyCount &&
           mPlayedKeys[static_cast<size_t>(key)].load(std::memory_order_relaxed);
}

} // namespace Quenmar::WrapperLib
