#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib::SampleLoaderText
{

/// What a duration is when frames x 1000 does not fit in 64 bits: longer than any limit.
constexpr std::uint64_t kEndlessMs = UINT64_MAX;

/// frames x 1000 / rate, truncated; kEndlessMs past the 64-bit product.
std::uint64_t DurationMs(std::uint64_t frames, std::uint64_t rate);
/// "Sample is longer than " + the maximum in whole seconds + " seconds ".
std::string LongerMessage(std::uint64_t maxMs);
/// "Sample is shorter than " + the minimum in seconds, trailing zeros dropped, + " seconds ".
std::string ShorterMessage(std::uint64_t minMs);
/// The last component of the path (either separator), extension kept.
std::string FileNameOf(const std::string& path);
/// FileNameOf without its last extension.
std::string StemOf(const std::string& path);
/// Whether one path lies inside the other or both name the same file, compared
/// component by component ("/Kick" never matches "/Kick 2"); an empty path
/// matches nothing. A relative path (a record whose file is gone, so its root
/// is not known) is taken as lying under any root of the complete one.
bool PathsOverlap(const std::string& first, const std::string& second);

} // namespace Quenmar::JuceQuenmarLib::SampleLoaderText
