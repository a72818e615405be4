#pragma once
// What a module receives when the engine builds it.

#include "engine/EngineConstants.h"

namespace Quenmar::Processor
{

class FunctionTables;

struct EngineContext
{
    /// Voice slots to allocate (always 32); the active count comes later with SetVoiceCount.
    int mVoiceCount = kEngineMaxVoices;
    int mBlockLength = kEngineBlockLength;
    int mLeadIn = kEngineLeadIn;
    int mBufferLength = kEngineBufferLength;
    /// The build's rate; the engine sends SetSampleRate with the real rate before the first block.
    float mSampleRate = kEngineDefaultSampleRate;
    /// The engine's shared function tables (read-only, live as long as the engine).
    const FunctionTables* mTables = nullptr;
    /// Which instance of its kind: oscillator 1..3, envelope 1..2, tracking unit 1..4, else 1.
    int mInstance = 1;
};

} // namespace Quenmar::Processor
