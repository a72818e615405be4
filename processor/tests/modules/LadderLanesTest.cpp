// The ladder runs its voices side by side, in vectors of four or two lanes
// depending on how many voices play. A voice's output must not depend on
// which lane it takes or on the voices beside it: each voice, played among
// 1 to 32 others, must give exactly what it gives when it plays alone, and
// every voice must give exactly what the one-lane loop gives.

#include "ModuleTestKit.h"

#include "modules/Filter.h"
#include "modules/FilterMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kBlocks = 60;
constexpr int kFmInput = Filter::kAudioInputs; // the first cut-off modulation input

// Each voice its own input, cut-off and resonance; with audio-rate FM, its own sweep.
// The drift depth as the drift event sets it: 10 × the event's ratio (0:
// the voices' cut-offs do not drift; the generator is shared by the voices).
void SetDrift(Filter& filter, float ratio)
{
    EngineEvent event{};
    event.mRatio = ratio;
    filter.HandleEvent(EV_DRIFT, event);
}

float Input(int v, long i)
{
    return 0.4f * static_cast<float>(std::sin(0.01 * (v + 3) * static_cast<double>(i)));
}
float Sweep(int v, long i)
{
    return 0.3f * static_cast<float>(std::sin(0.002 * (v + 1) * static_cast<double>(i)));
}
float Cutoff(int v)
{
    return 300.0f + 170.0f * static_cast<float>(v);
}
float Resonance(int v)
{
    return 2.0f + 0.5f * static_cast<float>(v % 7);
}

// Renders the listed voices of a ladder (the others stopped) and returns
// each voice's output, block after block.
std::vector<std::vector<float>> Render(const std::vector<int>& voices, bool audioRateFm)
{
    Filter filter;
    Prepare(filter, 44100.0f, kEngineMaxVoices);
    SetDrift(filter, 0.0f);
    TestSource audio;
    PatchPerVoice(filter, 0, audio);
    const float levels[Filter::kAudioInputs] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    filter.SetAudioLevels(levels);
    TestSource fm;
    if (audioRateFm)
    {
        PatchPerVoice(filter, kFmInput, fm);
        const float amounts[Filter::kFmInputs] = {1.0f, 0.0f, 0.0f};
        filter.SetFmAmounts(amounts);
    }
    Take(filter, 0);
    std::vector<std::vector<float>> out(kEngineMaxVoices);
    for (int block = 0; block < kBlocks; ++block)
    {
        audio.Next(Input, kEngineMaxVoices);
        fm.Next(Sweep, kEngineMaxVoices);
        for (int v : voices)
        {
            filter.SetVoiceState(v, kVoiceRunning);
            filter.SetVoiceControl(v, Cutoff(v), Resonance(v), 1.0f, kFilterLadder, 1.0f);
        }
        filter.Process();
        for (int v : voices)
            out[v].insert(out[v].end(), filter.Output(v), filter.Output(v) + kEngineBlockLength);
    }
    return out;
}

TEST(LadderLanes, AVoiceSoundsTheSameBesideAnyNumberOfOthers)
{
    for (const bool audioRateFm : {false, true})
    {
        std::vector<std::vector<float>> alone(kEngineMaxVoices);
        for (int v = 0; v < kEngineMaxVoices; ++v)
        {
            alone[v] = Render({v}, audioRateFm)[v];
            float peak = 0.0f;
            for (float s : alone[v])
                peak = std::max(peak, std::fabs(s));
            ASSERT_GT(peak, 0.05f) << "voice " << v << " plays";
        }
        // Counts that leave every remainder of the vectors of four and two.
        for (const int count : {2, 3, 4, 5, 6, 7, 8, 9, 11, 32})
        {
            std::vector<int> voices;
            for (int v = 0; v < count; ++v)
                voices.push_back((v * 5 + count) % kEngineMaxVoices); // not only the first voices
            const std::vector<std::vector<float>> together = Render(voices, audioRateFm);
            for (int v : voices)
            {
                ASSERT_EQ(together[v].size(), alone[v].size());
                for (size_t i = 0; i < alone[v].size(); ++i)
                    ASSERT_TRUE(SameBits(together[v][i], alone[v][i]))
                        << (audioRateFm ? "audio-rate FM, " : "") << count << " voices, voice " << v
                        << ", sample " << i << ": " << together[v][i] << " alone " << alone[v][i];
            }
        }
    }
}

// The limiter's rarer turns, rendered by 1 and by 32 voices: a loud input
// that drives the envelope past 5 and clears the recursion again and again,
// and one at high resonance whose envelope crosses the limiter's bands, so
// that its gain glides (also under audio-rate cut-off modulation). The
// hashes were recorded from the one-voice loop run lane by lane.
struct LimiterCase
{
    const char* mName;
    float mLevel;     // of a square wave, before the input's limit of 5
    float mResonance; // the filter's setting (k = 0.2 of it)
    bool mAudioRateFm;
    int mVoices;
    uint64_t mHash;
};

uint64_t LimiterHash(const LimiterCase& c)
{
    Filter filter;
    Prepare(filter, 48000.0f, kEngineMaxVoices);
    SetDrift(filter, 0.0f);
    TestSource audio;
    PatchPerVoice(filter, 0, audio);
    const float levels[Filter::kAudioInputs] = {c.mLevel, 0.0f, 0.0f, 0.0f, 0.0f};
    filter.SetAudioLevels(levels);
    TestSource fm;
    if (c.mAudioRateFm)
    {
        PatchPerVoice(filter, kFmInput, fm);
        const float amounts[Filter::kFmInputs] = {1.0f, 0.0f, 0.0f};
        filter.SetFmAmounts(amounts);
    }
    Take(filter, 0);
    auto square = [](int v, long i) { return ((i / (40 + 7 * v)) % 2 == 0) ? 1.0f : -1.0f; };
    uint64_t hash = 1469598103934665603ull;
    for (int block = 0; block < kBlocks; ++block)
    {
        audio.Next(square, kEngineMaxVoices);
        fm.Next(Sweep, kEngineMaxVoices);
        for (int v = 0; v < c.mVoices; ++v)
        {
            filter.SetVoiceState(v, kVoiceRunning);
            filter.SetVoiceControl(v, Cutoff(v), c.mResonance, 1.0f, kFilterLadder, 1.0f);
        }
        filter.Process();
        for (int v = 0; v < c.mVoices; ++v)
            for (int i = 0; i < kEngineBlockLength; ++i)
            {
                uint32_t bits = 0;
                std::memcpy(&bits, filter.Output(v) + i, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
    }
    return hash;
}

TEST(LadderLanes, TheLimiterClearsAndGlidesAsRecorded)
{
    const LimiterCase cases[] = {
        {"runaway", 8.0f, 0.0f, false, 1, 0x9b4eaa9c3ec75714ull},
        {"runaway", 8.0f, 0.0f, false, 32, 0x7c6abd31f3516fd2ull},
        {"gliding gain", 1.5f, 17.0f, false, 1, 0xb006eab8c0f5b4d1ull},
        {"gliding gain", 1.5f, 17.0f, false, 32, 0xaaadecc95d01d005ull},
        {"gliding gain, audio-rate FM", 1.5f, 17.0f, true, 1, 0xc931285c48324516ull},
        {"gliding gain, audio-rate FM", 1.5f, 17.0f, true, 32, 0x4306c14dce10d273ull},
    };
    for (const LimiterCase& c : cases)
        EXPECT_EQ(LimiterHash(c), c.mHash)
            << c.mName << ", " << c.mVoices << " voices: 0x" << std::hex << LimiterHash(c);
}

// A random patch of the ladder: which voices play, each one's cut-off and
// resonance (up to self-oscillation, whose start draws excitation noise),
// the input's level (up to the limiter's runaway), the cut-off modulation
// (none, per block or per sample) and the drift.
struct RandomPatch
{
    float mRate = 44100.0f;
    std::vector<int> mVoices;
    std::vector<float> mCutoff, mResonance, mJump;
    float mLevel = 1.0f;
    float mFmAmount = 0.0f;
    bool mFmControlRate = false;
    double mDrift = 0.0;
};

RandomPatch MakePatch(std::mt19937& random)
{
    auto uniform = [&random](double low, double high)
    { return std::uniform_real_distribution<double>(low, high)(random); };
    RandomPatch p;
    const float rates[] = {44100.0f, 48000.0f, 96000.0f};
    p.mRate = rates[random() % 3];
    const int count = 1 + static_cast<int>(random() % kEngineMaxVoices);
    for (int v = 0; v < kEngineMaxVoices; ++v)
        p.mVoices.push_back(v);
    std::shuffle(p.mVoices.begin(), p.mVoices.end(), random);
    p.mVoices.resize(count);
    for (int v = 0; v < kEngineMaxVoices; ++v)
    {
        p.mCutoff.push_back(static_cast<float>(20.0 * std::pow(1000.0, uniform(0.0, 1.0))));
        // A fifth of the voices at or near full resonance.
        p.mResonance.push_back(
            static_cast<float>(random() % 5 == 0 ? uniform(19.9, 20.0) : uniform(0.0, 20.0)));
        // Some cut-offs jump halfway, beyond the per-block glide's reach.
        p.mJump.push_back(static_cast<float>(random() % 3 == 0 ? uniform(0.2, 5.0) : 1.0));
    }
    p.mLevel = static_cast<float>(random() % 4 == 0 ? uniform(2.0, 8.0) : uniform(0.05, 1.5));
    const int fm = static_cast<int>(random() % 3);
    p.mFmAmount = fm == 0 ? 0.0f : static_cast<float>(uniform(-1.0, 1.0));
    p.mFmControlRate = fm == 1;
    p.mDrift = random() % 2 == 0 ? 0.0 : 1.0;
    return p;
}

std::vector<std::vector<float>> RenderPatch(const RandomPatch& p, bool sideBySide)
{
    Filter filter;
    Prepare(filter, p.mRate, kEngineMaxVoices);
    filter.SetSideBySide(sideBySide);
    SetDrift(filter, static_cast<float>(0.1 * p.mDrift)); // a depth of about p.mDrift
    TestSource audio;
    PatchPerVoice(filter, 0, audio);
    const float levels[Filter::kAudioInputs] = {p.mLevel, 0.0f, 0.0f, 0.0f, 0.0f};
    filter.SetAudioLevels(levels);
    TestSource fm(p.mFmControlRate);
    if (p.mFmAmount != 0.0f)
    {
        PatchPerVoice(filter, kFmInput, fm);
        const float amounts[Filter::kFmInputs] = {p.mFmAmount, 0.0f, 0.0f};
        filter.SetFmAmounts(amounts);
    }
    Take(filter, 0);
    auto input = [](int v, long i)
    { return v % 2 == 0 ? Input(v, i) : (((i / (30 + 11 * v)) % 2 == 0) ? 1.0f : -1.0f); };
    std::vector<std::vector<float>> out(kEngineMaxVoices);
    for (int block = 0; block < kBlocks; ++block)
    {
        audio.Next(input, kEngineMaxVoices);
        fm.Next(Sweep, kEngineMaxVoices);
        for (int v : p.mVoices)
        {
            const float cutoff = p.mCutoff[v] * (block >= kBlocks / 2 ? p.mJump[v] : 1.0f);
            filter.SetVoiceState(v, kVoiceRunning);
            filter.SetVoiceControl(v, cutoff, p.mResonance[v], 1.0f, kFilterLadder, 1.0f);
        }
        filter.Process();
        for (int v : p.mVoices)
            out[v].insert(out[v].end(), filter.Output(v), filter.Output(v) + kEngineBlockLength);
    }
    return out;
}

TEST(LadderLanes, RandomPatchesSoundAsTheOneLaneLoopBitForBit)
{
    std::mt19937 random(47);
    for (int n = 0; n < 60; ++n)
    {
        const RandomPatch p = MakePatch(random);
        const std::vector<std::vector<float>> lanes = RenderPatch(p, true);
        const std::vector<std::vector<float>> reference = RenderPatch(p, false);
        for (int v : p.mVoices)
            for (size_t i = 0; i < reference[v].size(); ++i)
                ASSERT_TRUE(SameBits(lanes[v][i], reference[v][i]))
                    << "patch " << n << " (" << p.mVoices.size() << " voices, fm " << p.mFmAmount
                    << (p.mFmControlRate ? " per block" : " per sample") << ", level " << p.mLevel
                    << "), voice " << v << " (cut-off " << p.mCutoff[v] << ", resonance " << p.mResonance[v]
                    << "), sample " << i << ": " << lanes[v][i] << ", one lane " << reference[v][i];
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
