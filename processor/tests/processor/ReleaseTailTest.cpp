// After the last note's release the sound decays through the effects. Once
// all that is left lies below -120 dB nobody hears it: the engine lets it
// end there instead of computing it down to the smallest floats for about a
// minute (into subnormals where the host does not flush them). What comes
// before must stay as it was, sample for sample.

#include "processor/bench/BenchPatches.h"
#include "engine/EngineConstants.h"
#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{
using namespace BenchPatches;

constexpr float kRate = 48000.0f;
constexpr float kInaudible = 1e-6f; // -120 dB
constexpr int kBlocksPerSecond = static_cast<int>(kRate) / kEngineBlockLength;
constexpr int kTailSeconds = 70;
// The tail may go on below -120 dB at the output for this long before it
// must be silence: each effect judges its own signals, before the return
// levels and the master volume lower them further. (It went on for about
// a minute before.)
constexpr double kGraceSeconds = 5.0;

void ReverbOnly(TarvexProcessor& p)
{
    TypicalPatch(p);
    p.SetParameter(TRAPPE_EFFETS, 0.0f);
}

void DelayOnly(TarvexProcessor& p)
{
    TypicalPatch(p);
    p.SetParameter(DRY_WET_CHORUS, 0.0f);
    p.SetParameter(AMOUNT_LEFT_REVERB, 0.0f);
    p.SetParameter(AMOUNT_RIGHT_REVERB, 0.0f);
}

// The left and right output, interleaved block by block, from a note's
// release on (the note held for a second before).
std::vector<float> RenderTail(void (*setUp)(TarvexProcessor&))
{
    auto p = std::make_unique<TarvexProcessor>();
    p->Initialize(nullptr);
    p->LoadDefaultPatch();
    p->ReapplyAllParameters();
    float rate = kRate;
    p->SetSampleRate(&rate);
    setUp(*p);
    float left[kEngineBlockLength], right[kEngineBlockLength];
    float* outputs[2] = {left, right};
    TimingInfo timing;
    timing.mSampleRate = kRate;
    timing.mTempo = 120.0f;
    p->NoteOn(60, 100, 0, 0);
    for (int b = 0; b < kBlocksPerSecond; ++b)
        p->Process(nullptr, outputs, kEngineBlockLength, &timing);
    p->NoteOn(60, 0, 0, 0);
    std::vector<float> tail;
    tail.reserve(static_cast<size_t>(2 * kEngineBlockLength) * kBlocksPerSecond * kTailSeconds);
    for (int b = 0; b < kBlocksPerSecond * kTailSeconds; ++b)
    {
        p->Process(nullptr, outputs, kEngineBlockLength, &timing);
        tail.insert(tail.end(), left, left + kEngineBlockLength);
        tail.insert(tail.end(), right, right + kEngineBlockLength);
    }
    return tail;
}

uint64_t Hash(const float* samples, size_t count)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, samples + i, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash;
}

struct TailCase
{
    const char* mName;
    void (*mSetUp)(TarvexProcessor&);
    size_t mAudible;       // samples up to the last at or above -120 dB
    uint64_t mAudibleHash; // of those samples, as they were before the tail could end
};

TEST(ReleaseTail, EndsOnceInaudibleAndIsUnchangedBeforeWithoutSubnormals)
{
    // As a host that leaves the processor's flush and denormal modes off.
    const unsigned mode = _mm_getcsr();
    _mm_setcsr(mode & ~(_MM_FLUSH_ZERO_ON | 0x0040u));
    const TailCase cases[] = {
        {"chorus, delay and reverb", TypicalPatch, 381759, 0x07dd35de5582f604ull},
        {"reverb", ReverbOnly, 388289, 0xb093144031b4e10cull},
        {"delay", DelayOnly, 211339, 0xfcf96c38f2492461ull},
    };
    for (const TailCase& c : cases)
    {
        const std::vector<float> tail = RenderTail(c.mSetUp);
        size_t audible = 0;
        size_t subnormals = 0;
        size_t lastNonZero = 0;
        for (size_t i = 0; i < tail.size(); ++i)
        {
            if (std::fabs(tail[i]) >= kInaudible)
                audible = i + 1;
            if (tail[i] != 0.0f)
                lastNonZero = i + 1;
            subnormals += std::fpclassify(tail[i]) == FP_SUBNORMAL ? 1 : 0;
        }
        const double perSecond = 2.0 * kRate; // samples of the interleaved pair
        EXPECT_EQ(audible, c.mAudible) << c.mName;
        EXPECT_EQ(Hash(tail.data(), audible), c.mAudibleHash) << c.mName;
        EXPECT_LE(static_cast<double>(lastNonZero - audible) / perSecond, kGraceSeconds)
            << c.mName << ": the tail goes on " << lastNonZero / perSecond << " s after the release, "
            << (lastNonZero - audible) / perSecond << " s of it below -120 dB";
        EXPECT_EQ(subnormals, 0u) << c.mName;
    }
    _mm_setcsr(mode);
}
} // namespace
} // namespace Quenmar::Processor::Test
