#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Quenmar::JuceQuenmarLib
{

/// What the animators read the time from: steady-clock nanoseconds. Tests give
/// them a clock of their own to step the frames by hand.
using NanosClock = std::function<std::int64_t()>;

inline std::int64_t SteadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace Quenmar::JuceQuenmarLib
