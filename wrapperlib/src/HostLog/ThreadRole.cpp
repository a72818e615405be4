#include "wrapperlib/src/HostLog/ThreadRole.h"

#include <atomic>

namespace Quenmar::WrapperLib
{

namespace
{
// Initial-exec: read at an offset from the thread pointer, where the default model for a
// shared library calls __tls_get_addr on every read, several times a block on the audio thread.
// One byte of the static TLS the loader keeps spare for libraries opened later.
thread_local ThreadRole tRole __attribute__((tls_model("initial-exec"))) = ThreadRole::kUnknown;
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
