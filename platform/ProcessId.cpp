#include "ProcessId.h"

#include <unistd.h>

namespace Quenmar::Platform
{

int GetCurrentProcessId()
{
    return static_cast<int>(::getpid());
}

} // namespace Quenmar::Platform
