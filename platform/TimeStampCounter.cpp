#include "TimeStampCounter.h"

#include <x86intrin.h>

namespace Quenmar::Platform
{

uint64_t ReadTimeStampCounter()
{
    return __rdtsc();
}

} // namespace Quenmar::Platform
