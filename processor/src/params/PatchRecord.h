#pragma once
// The patch record: the processor's whole sound setting in 5288 bytes, which
// is also its state chunk (a persisted format: little-endian, float32 fields).
//
//   0     float, not read by the engine (1.0)
//   4     version tag, 32 characters
//   36    263 parameter fields (float32) in the order of the field table
//   1088  the four tracking curves, 255 float32 each
//   5168  64 bytes carried unchanged
//   5232  patch name, 52 characters
//   5284  32-bit field, not interpreted

#include <cstddef>
#include <cstdint>

namespace Quenmar::Processor
{

constexpr size_t kPatchRecordSize = 5288;
constexpr size_t kPatchVersionOffset = 4;
constexpr size_t kPatchFieldsOffset = 36;
constexpr size_t kPatchCurvesOffset = 1088;
constexpr size_t kPatchCurveBytes = 1020;
constexpr int kPatchCurvePoints = 255;
constexpr size_t kPatchNameOffset = 5232;
constexpr size_t kPatchClosingOffset = 5284;

/// Byte offset of a parameter's field, or -1 when it has none. The fields of
/// AMOUNT_FM_SEQUENCEUR and NBR_VOICES hold derived positions (the sequencer FM
/// position and the voice-count position), not the host value.
int32_t PatchFieldOffset(int32_t id);

/// Writes the default patch: name, float at 0, version tag, every parameter
/// field, the zeroed curves and the closing field. The bytes after each text's
/// terminator, the three unused floats at 1044 and the 64 bytes at 5168 keep
/// what they held.
void WriteDefaultPatch(uint8_t* record);

} // namespace Quenmar::Processor
