#pragma once

// Allocations that a third-party library makes on this thread and never frees
// (and that the project cannot free for it) are left out of LeakSanitizer's
// report while a ScopedThirdPartyLeaks lives. Without LeakSanitizer it does
// nothing. Only ever put around one call into a third-party library.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Quenmar::Platform
{

class ScopedThirdPartyLeaks
{
public:
#if defined(__SANITIZE_ADDRESS__)
    ScopedThirdPartyLeaks()
    {
        __lsan_disable();
    }
    ~ScopedThirdPartyLeaks()
    {
        __lsan_enable();
    }
#else
    ScopedThirdPartyLeaks() = default;
#endif
    ScopedThirdPartyLeaks(const ScopedThirdPartyLeaks&) = delete;
    ScopedThirdPartyLeaks& operator=(const ScopedThirdPartyLeaks&) = delete;
};

} // namespace Quenmar::Platform
