#pragma once
// Fixed sizes and codes of the sound engine, shared by the engine and its modules.

#include <cstdint>

namespace Quenmar::Processor
{

/// Samples the engine renders per call; every signal buffer holds one block.
constexpr int kEngineBlockLength = 44;
/// Samples of the previous block kept in front of every signal buffer.
constexpr int kEngineLeadIn = 9;
/// Lead-in + block.
constexpr int kEngineBufferLength = kEngineLeadIn + kEngineBlockLength;
/// Voice slots allocated by every module at build; the active count only limits which run.
constexpr int kEngineMaxVoices = 32;
/// A voice's run state, in the engine and in every module.
constexpr int kRunStateRunning = 16;
constexpr int kRunStateStopped = 18;
/// Module input slots that a patch cable can reach, and the sources it can start from.
constexpr int kInputSlotCount = 77;
constexpr int kSourceCount = 63;
/// Sample rate of the build, before the first rate event.
constexpr float kEngineDefaultSampleRate = 44100.0f;

} // namespace Quenmar::Processor
