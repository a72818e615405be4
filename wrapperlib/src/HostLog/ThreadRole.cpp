#include "wrapperlib/src/HostLog/ThreadRole.h"

#include <atomic>

namespace Quenmar::WrapperLib
{

namespace
{
// The default TLS model, as the audio-path depth's (HostLog.cpp): a plug-in must open in a
// host whose static TLS other libraries have used up.
thread_local ThreadRole tRole = ThreadRole::kUnknown;
std::atomic<bool (*)()> gMessageThreadCheck{nullptr};
} // namespace

ThreadRole CurrentThreadRole()
{
    return tRole;
}

ScopedThreadRole::ScopedThreadRole(ThreadRole role) : mPrevious(tRole)
{
    tRole = role;
}

ScopedThreadRole::~ScopedThreadRole()
{
    tRole = mPrevious;
}

void SetMessageThreadCheck(bool (*isMessageThread)())
{
    gMessageThreadCheck.store(isMessageThread);
}

bool IsMessageThread()
{
    if (IsAudioThread())
        return false;
    bool (*check)() = gMessageThreadCheck.load(std::memory_order_acquire);
    return check == nullptr || check();
}

} // namespace Quenmar::WrapperLib
