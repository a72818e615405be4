#pragma once

#include <cstdint>

namespace Quenmar::Platform
{

/// The processor's time-stamp counter: a cheap, monotonic tick count for timing real-time work.
/// Convert ticks with a factor calibrated against the system clock.
uint64_t ReadTimeStampCounter();

} // namespace Quenmar::Platform
