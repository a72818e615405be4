#pragma once

#include "AAXShim_Context.h"

#include <cstdint>
#include <optional>

namespace Quenmar::AAXShim
{

/// The AAX transport's ticks per quarter note.
constexpr double kAaxTicksPerQuarter = 960000.0;

/// What the hosted plug-in is told of the AAX transport at a block's start.
struct AAXShim_Transport
{
    double mTempo = 0.0;
    int32_t mNumerator = 0;
    int32_t mDenominator = 0;
    bool mPlaying = false;
    int64_t mLocation = 0;
    int64_t mTicks = 0;
};

/// Reads the context's transport; none when the context has none. The ticks
/// are the current tick position, or while playing with `ticksAtLocation` the
/// tick position at the sample location read.
std::optional<AAXShim_Transport> ReadTransport(const AAXShim_Context& context, bool ticksAtLocation);

} // namespace Quenmar::AAXShim
