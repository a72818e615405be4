#include "wrapperlib/src/Remote/RemoteController.h"

#include "log/CLog.h"

#include <utility>

namespace Quenmar::WrapperLib
{

RemoteController::RemoteController(BaseController* controller, std::string serverName,
                                   TargetFactory makeTarget, CommandConsole::PostToMessageThread post)
    : mController(controller), mServerName(std::move(serverName))
{
    CLog& log = CLog::GetInstance();
    if (makeTarget)
        mTarget = makeTarget(*this);
    if (!mTarget)
    {
        log.Log("qrc", LogLevel::Notice,
                "Remote console created without an instance to drive: ", mServerName);
        return;
    }
    auto console = std::make_unique<CommandConsole>(
        mTarget.get(), std::make_unique<IPC::IPCServer>(mServerName), std::move(post));
    if (!console->IsServing())
    {
        // Another console answers under this name (the server logged why): two
        // servers on one socket would split the clients between instances.
        log.Log("qrc", LogLevel::Warning, "Remote console not served, the name is taken: ", mServerName);
        return;
    }
    mConsole = std::move(console);
    log.Log("qrc", LogLevel::Notice, "Remote console created: ", mServerName);
}

RemoteController::~RemoteController()
{
    Shutdown();
}

bool RemoteController::IsServing() const
{
    std::lock_guard<std::mutex> lock(mConsoleMutex);
    return mConsole != nullptr && mConsole->IsServing();
}

void RemoteController::Shutdown()
{
    std::unique_ptr<CommandConsole> console;
    {
        std::lock_guard<std::mutex> lock(mConsoleMutex);
        console = std::move(mConsole);
    }
    if (!console)
        return;
    console.reset(); // stops the server: its socket is free for the next console
    CLog::GetInstance().Log("qrc", LogLevel::Notice, "Remote console closed: ", mServerName);
}

std::bitset<RemoteController::kKeyCount> RemoteController::GetPlayedKeys() const
{
    std::bitset<kKeyCount> keys;
    for (int key = 0; key < kKeyCount; ++key)
        keys.set(static_cast<size_t>(key), IsKeyPlayed(key));
    return keys;
}

void RemoteController::ClearParameterNames(uint32_t slot)
{
    std::lock_guard<std::mutex> lock(mConsoleMutex);
    if (mConsole && slot < kSlotCount)
        mConsole->ForgetParameterNames(static_cast<int>(slot));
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
