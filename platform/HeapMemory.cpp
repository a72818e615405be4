#include "HeapMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Quenmar::Platform
{

std::uint64_t HeapBytesInUse()
{
#if defined(__GLIBC__)
    // uordblks: the arenas' blocks in use; hblkhd: the blocks mapped on their own.
    const struct mallinfo2 figures = mallinfo2();
    return static_cast<std::uint64_t>(figures.uordblks) + static_cast<std::uint64_t>(figures.hblkhd);
#else
    return 0;
#endif
}

} // namespace Quenmar::Platform
