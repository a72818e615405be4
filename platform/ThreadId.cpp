#include "ThreadId.h"

#include <sys/types.h>
#include <unistd.h>

namespace Quenmar::Platform
{

int GetCurrentThreadId()
{
    return static_cast<int>(::gettid());
}

} // namespace Quenmar::Platform
