// Pins every sample the engine renders for the benchmark patches: a hash of
// the bits of each output sample, recorded from the engine as it was before
// any speed work (the held notes of the benchmark, and voices that stop and
// start again). Restructuring and speed-ups must leave them as they are; a
// change that is meant to alter the sound updates the hashes in the same commit.
// Recorded again once: a closed exponential amplifier passes exact silence
// instead of -160 dB, a difference of at most 10^-8 of its input that
// AmplifierClosed.DiffersFromTheGainLawByAtMostItsFloor bounds.

#include "processor/bench/BenchPatches.h"
#include "engine/EngineConstants.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quenmar::Processor::Test
{
namespace
{

using namespace Quenmar::Processor::BenchPatches;

struct HashCase
{
    const char* mName;
    void (*mSetUp)(TarvexProcessor&);
    float mRate;
    uint64_t mHash;
};

constexpr int kBlocks = 1500; // about 1.4 s at 48 kHz, after a 0.2 s warm-up
constexpr int kWarmUpBlocks = 200;

uint64_t RenderHash(const HashCase& c)
{
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    processor->LoadDefaultPatch();
    processor->ReapplyAllParameters();
    float rate = c.mRate;
    processor->SetSampleRate(&rate);
    c.mSetUp(*processor);

    float left[kEngineBlockLength];
    float right[kEngineBlockLength];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    timing.mSampleRate = c.mRate;
    timing.mTempo = 120.0f;
    timing.mPlaying = true;
    for (int b = 0; b < kWarmUpBlocks; ++b)
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
    uint64_t hash = kHashStart;
    for (int b = 0; b < kBlocks; ++b)
    {
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
        hash = HashSamples(hash, left, kEngineBlockLength);
        hash = HashSamples(hash, right, kEngineBlockLength);
    }
    return hash;
}

TEST(RenderHashTest, BenchPatchesRenderTheRecordedSamples)
{
    const HashCase cases[] = {
        {"default", DefaultPatch, 48000.0f, 0xb9d3ab803e992d2dull},
        {"typical", TypicalCase, 48000.0f, 0xaf8b78ab4ad1aef3ull},
        {"idle", TypicalPatch, 48000.0f, 0x1b0c9a1a91c30525ull},
        {"worst", WorstCase, 48000.0f, 0xc0a0c744c8c5820bull},
        {"everything", EverythingCase, 48000.0f, 0x613bcba21becbfa4ull},
        {"typical", TypicalCase, 44100.0f, 0xa65e06a2902922ecull},
        {"everything", EverythingCase, 96000.0f, 0x5c335674334fe07eull},
    };
    for (const HashCase& c : cases)
    {
        const uint64_t hash = RenderHash(c);
        EXPECT_EQ(hash, c.mHash) << c.mName << " at " << c.mRate << " Hz renders 0x" << std::hex << hash;
    }
}

// Voices that stop and start again: every 32 notes are released and struck
// again in turn, and one more note comes and goes every 37 blocks. A voice
// that starts afresh writes its first edges' steps behind where its outputs
// are read and reuses the buffers of its last note, which the held notes
// above never do. Every block is hashed, the first ones included.
uint64_t RestartHash(void (*setUp)(TarvexProcessor&), float rate, int strikeBlocks)
{
    constexpr int kRestartBlocks = 4000;
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    processor->LoadDefaultPatch();
    processor->ReapplyAllParameters();
    processor->SetSampleRate(&rate);
    setUp(*processor);

    float left[kEngineBlockLength];
    float right[kEngineBlockLength];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    timing.mSampleRate = rate;
    timing.mTempo = 120.0f;
    timing.mPlaying = true;
    uint64_t hash = kHashStart;
    bool released = false;
    for (int b = 0; b < kRestartBlocks; ++b)
    {
        if (b > 0 && b % strikeBlocks == 0)
        {
            for (int n = 0; n < 32; ++n)
                processor->NoteOn(40 + n, released ? 100 : 0, 0, 0);
            released = !released;
        }
        if (b % 37 == 5)
            processor->NoteOn(30 + b % 50, 90, 0, 0);
        if (b % 37 == 20)
            processor->NoteOn(30 + (b - 15) % 50, 0, 0, 0);
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
        hash = HashSamples(hash, left, kEngineBlockLength);
        hash = HashSamples(hash, right, kEngineBlockLength);
    }
    return hash;
}

TEST(RenderHashTest, VoicesStartingAgainRenderTheRecordedSamples)
{
    struct RestartCase
    {
        const char* mName;
        void (*mSetUp)(TarvexProcessor&);
        float mRate;
        int mStrikeBlocks;
        uint64_t mHash;
    };
    const RestartCase cases[] = {
        {"default", DefaultPatch, 48000.0f, 150, 0x8c28a662f3616941ull},
        {"typical", TypicalPatch, 48000.0f, 150, 0x8387af6c56cfc6e9ull},
        {"worst", WorstCase, 44100.0f, 150, 0xa0596db542cd3eddull},
        {"everything", EverythingCase, 96000.0f, 400, 0xc829096270e173d7ull},
    };
    for (const RestartCase& c : cases)
    {
        const uint64_t hash = RestartHash(c.mSetUp, c.mRate, c.mStrikeBlocks);
        EXPECT_EQ(hash, c.mHash) << c.mName << " at " << c.mRate << " Hz renders 0x" << std::hex << hash;
    }
}

// With no note played, the typical patch renders exact silence once its
// voice's amplifier has closed, so that the effects rest: every sample after
// the first second is 0, on both sides.
TEST(RestingEngine, TheTypicalPatchWithoutNotesRendersExactSilence)
{
    auto processor = std::make_unique<TarvexProcessor>();
    processor->Initialize(nullptr);
    processor->LoadDefaultPatch();
    processor->ReapplyAllParameters();
    float rate = 48000.0f;
    processor->SetSampleRate(&rate);
    TypicalPatch(*processor);
    float left[kEngineBlockLength];
    float right[kEngineBlockLength];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    timing.mSampleRate = rate;
    const int settleBlocks = static_cast<int>(rate) / kEngineBlockLength;
    for (int b = 0; b < settleBlocks; ++b)
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
    int loud = 0;
    for (int b = 0; b < 4 * settleBlocks; ++b)
    {
        processor->Process(nullptr, outputs, kEngineBlockLength, &timing);
        for (int i = 0; i < kEngineBlockLength; ++i)
            loud += (left[i] != 0.0f ? 1 : 0) + (right[i] != 0.0f ? 1 : 0);
    }
    EXPECT_EQ(loud, 0);
}

} // namespace
} // namespace Quenmar::Processor::Test
