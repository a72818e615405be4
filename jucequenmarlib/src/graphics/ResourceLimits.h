#pragma once

#include <cstdint>

namespace Quenmar::JuceQuenmarLib::ResourceLimits
{

// Resource files come from folders a user can write to (the shared folder,
// the product's data folder); these bounds keep a damaged or hostile file from
// exhausting memory. They lie far above anything the product ships.

/// Largest font file read into memory (the biggest CJK fonts are ~20 MiB).
inline constexpr std::uint64_t kMaxFontFileBytes = 64ull * 1024 * 1024;
/// Largest plain image file decoded.
inline constexpr std::uint64_t kMaxImageFileBytes = 64ull * 1024 * 1024;
/// Largest SVG file parsed.
inline constexpr std::uint64_t kMaxSvgFileBytes = 16ull * 1024 * 1024;
/// Widest or highest picture decoded (a 16384 x 16384 ARGB image is 1 GiB).
inline constexpr std::uint32_t kMaxImageSide = 16384;
/// Most frames one image strip may declare.
inline constexpr std::uint32_t kMaxStripFrames = 4096;

} // namespace Quenmar::JuceQuenmarLib::ResourceLimits
