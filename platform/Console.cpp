#include "Console.h"

namespace Quenmar::Platform
{

bool AttachConsole()
{
    return false;
}

void ReleaseConsole() {}

void DebugOutput(const char*) {}

} // namespace Quenmar::Platform
