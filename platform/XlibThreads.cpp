#include "XlibThreads.h"

#include <mutex>

#include <X11/Xlib.h>

namespace Quenmar::Platform
{

void EnableXlibThreads()
{
    static std::once_flag once;
    std::call_once(once, [] { XInitThreads(); });
}

} // namespace Quenmar::Platform
