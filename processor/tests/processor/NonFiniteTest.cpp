// The processor's output stays finite for patches and settings that used to
// blow up, a processor that went wrong recovers at once, and after a state
// load or a reset it plays exactly as a new instance would.

#include "ProcessorTestSupport.h"

#include "params/ParameterSet.h"
#include "params/PatchRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float Source(int source)
{
    return (static_cast<float>(source) + 2.0f) / 64.0f;
}

std::vector<uint8_t> State(TarvexProcessor& processor)
{
    size_t size = 0;
    processor.GetState(nullptr, &size);
    std::vector<uint8_t> chunk(size);
    processor.GetState(chunk.data(), &size);
    return chunk;
}

/// Renders blocks of the given length with a chord held; false at the first sample that is not finite.
bool RendersFinite(TarvexProcessor& processor, int blocks, std::string& where)
{
    for (const int note : {48, 55, 60, 64})
        processor.NoteOn(note, 120, 0, 1);
    std::vector<float> left(100), right(100), input(100);
    for (int block = 0; block < blocks; ++block)
    {
        const int frames = 37 + block % 64;
        for (int i = 0; i < frames; ++i)
            input[i] = 0.9f * static_cast<float>(std::sin(0.03 * (block * 100 + i)));
        float* inputs[2] = {input.data(), input.data()};
        float* outputs[2] = {left.data(), right.data()};
        processor.Process(inputs, outputs, frames, nullptr);
        for (int i = 0; i < frames; ++i)
            if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
            {
                where = "block " + std::to_string(block) + " sample " + std::to_string(i);
                return false;
            }
    }
    return true;
}

void SetAll(TarvexProcessor& processor, const std::vector<std::pair<int32_t, float>>& values)
{
    for (const auto& [id, value] : values)
        processor.SetParameter(id, value);
}

struct CraftedCase
{
    const char* mName;
    std::function<void(TarvexProcessor&)> mSetUp;
};

// Each of these rendered infinities or values that are not numbers before
// the stages limited what they store: every one now stays finite without the
// last-resort guard ever having to silence a block.
TEST(NonFiniteCrafted, PatchesAndSettingsThatUsedToBlowUpStayFinite)
{
    const std::vector<std::pair<int32_t, float>> effectsWideOpen = {
        {TRAPPE_EFFETS, 1.0f},        {ON_DELAY, 1.0f},
        {DRY_WET_DELAY, 1.0f},        {FEEDBACK_LEFT_DELAY, 1.0f},
        {FEEDBACK_RIGHT_DELAY, 1.0f}, {ON_CHORUS, 1.0f},
        {DRY_WET_CHORUS, 1.0f},       {AMOUNT_LEFT_REVERB, 1.0f},
        {AMOUNT_RIGHT_REVERB, 1.0f},  {VOLUME_GENERAL, 1.0f}};
    const CraftedCase cases[] = {
        {"output copies patched back into the stereo inputs through every effect",
         [&](TarvexProcessor& p)
         {
             SetAll(p, effectsWideOpen);
             SetAll(p, {{IN_LEFT_MIXER, Source(22)}, {IN_RIGHT_MIXER, Source(21)}});
         }},
        {"stereo inputs crossed over, the delay alone",
         [&](TarvexProcessor& p)
         {
             SetAll(p, {{TRAPPE_EFFETS, 1.0f},
                        {ON_DELAY, 1.0f},
                        {DRY_WET_DELAY, 1.0f},
                        {FEEDBACK_LEFT_DELAY, 1.0f},
                        {FEEDBACK_RIGHT_DELAY, 1.0f},
                        {VOLUME_GENERAL, 1.0f}});
             SetAll(p, {{IN_LEFT_MIXER, Source(21)}, {IN_RIGHT_MIXER, Source(22)}});
         }},
        {"delay event with infinite feedback, a time that is not a number and a huge wet level",
         [](TarvexProcessor& p)
         {
             SetAll(p, {{IN_LEFT_MIXER, Source(22)}});
             EngineEvent event{};
             event.mFlag = 1;
             event.mFeedbackLeft = kInf;
             event.mFeedbackRight = -kInf;
             event.mTimeLeft = kNan;
             event.mTimeRight = 1.0e30f;
             event.mWet = 1.0e30f;
             p.GetEngine().Dispatch(event, EV_DELAY);
         }},
        {"chorus event with a rate and depth far outside the controls",
         [](TarvexProcessor& p)
         {
             EngineEvent event{};
             event.mFlag = 1;
             event.mChorusRate = 1.0e30f;
             event.mChorusDepth = kNan;
             event.mWet = kInf;
             p.GetEngine().Dispatch(event, EV_CHORUS);
         }},
        {"filter cut-off, resonance and notch that are not numbers or huge",
         [](TarvexProcessor& p)
         {
             for (const int type : {6, 7, 10, 12})
             {
                 EngineEvent event{};
                 event.mFilterType = type;
                 event.mCutoff = type == 12 ? kNan : kInf;
                 event.mResonance = type == 7 ? kNan : -1.0e30f;
                 event.mNotchRatio = kNan;
                 event.mFilterExtra = 1.0f;
                 p.GetEngine().Dispatch(event, EV_FILTER_TUNE);
             }
         }},
        {"state chunk whose every field is huge",
         [](TarvexProcessor& p)
         {
             std::vector<uint8_t> chunk = State(p);
             for (int32_t id = 0; id < kParameterCount; ++id)
             {
                 const int32_t offset = PatchFieldOffset(id);
                 const ParamKind kind = GetParameterKind(id);
                 if (offset < 0 || kind == ParamKind::PatchInput || kind == ParamKind::VoiceCount)
                     continue;
                 const float value = id % 2 == 0 ? 1.0e30f : -1.0e30f;
                 std::memcpy(chunk.data() + offset, &value, sizeof value);
             }
             p.SetState(chunk.data(), chunk.size());
             SetAll(p, {{IN_LEFT_MIXER, Source(22)}, {IN_RIGHT_MIXER, Source(21)}});
         }},
    };
    for (const CraftedCase& c : cases)
    {
        auto processor = MakeConfiguredProcessor();
        c.mSetUp(*processor);
        std::string where;
        EXPECT_TRUE(RendersFinite(*processor, 1500, where)) << c.mName << ": " << where;
        EXPECT_EQ(processor->GetNonFiniteBlockCount(), 0) << c.mName;
    }
}

/// A processor that has played a while through loops and random settings.
void PlayHard(TarvexProcessor& processor, uint32_t seed)
{
    std::mt19937 random(seed);
    SetAll(processor, {{TRAPPE_EFFETS, 1.0f},
                       {ON_DELAY, 1.0f},
                       {DRY_WET_DELAY, 0.7f},
                       {ON_CHORUS, 1.0f},
                       {DRY_WET_CHORUS, 0.5f},
                       {AMOUNT_LEFT_REVERB, 0.8f},
                       {IN_LEFT_MIXER, Source(22)}});
    for (int block = 0; block < 300; ++block)
    {
        const int32_t id = static_cast<int32_t>(random() % (MODULATION_WHEEL_CONTROL + 1));
        processor.SetParameter(id, GetParameterKind(id) == ParamKind::PatchInput
                                       ? Source(static_cast<int>(random() % 63))
                                       : static_cast<float>(random() % 1000) / 999.0f);
        if (block % 17 == 0)
            processor.NoteOn(40 + static_cast<int>(random() % 40), 100, 0, 1);
        std::vector<float> left(44), right(44);
        float* outputs[2] = {left.data(), right.data()};
        processor.Process(nullptr, outputs, 44, nullptr);
    }
}

Stereo PlayPhrase(TarvexProcessor& processor)
{
    processor.NoteOn(57, 100, 0, 1);
    processor.NoteOn(64, 90, 0, 1);
    Stereo out = Render(processor, 44 * 400);
    processor.NoteOn(57, 0, 0, 1);
    const Stereo tail = Render(processor, 44 * 200);
    out.mLeft.insert(out.mLeft.end(), tail.mLeft.begin(), tail.mLeft.end());
    out.mRight.insert(out.mRight.end(), tail.mRight.begin(), tail.mRight.end());
    return out;
}

/// A patch that reaches oscillators, filter, envelopes, LFO, sequencer and every effect.
std::vector<uint8_t> BusyPatch()
{
    auto processor = MakeConfiguredProcessor();
    SetAll(*processor, {{TRAPPE_EFFETS, 1.0f},
                        {ON_DELAY, 1.0f},
                        {DRY_WET_DELAY, 0.5f},
                        {FEEDBACK_LEFT_DELAY, 0.6f},
                        {ON_CHORUS, 1.0f},
                        {DRY_WET_CHORUS, 0.5f},
                        {AMOUNT_LEFT_REVERB, 0.5f},
                        {AMOUNT_RIGHT_REVERB, 0.5f},
                        {ON_OFF_SEQUENCEUR, 1.0f},
                        {LEVEL_NOISE, 0.3f},
                        {AMOUNT_FM1_OSC3, 0.4f},
                        {IN_FM1_OSC3, Source(39)},
                        {NBR_VOICES, 0.5f}});
    return State(*processor);
}

TEST(NonFiniteRestore, AfterAStateLoadAProcessorPlaysAsANewOne)
{
    const std::vector<uint8_t> patch = BusyPatch();
    auto fresh = MakeProcessor();
    fresh->SetState(patch.data(), patch.size());
    const Stereo expected = PlayPhrase(*fresh);

    for (const uint32_t seed : {3u, 11u, 29u})
    {
        auto used = MakeProcessor();
        PlayHard(*used, seed);
        used->SetState(patch.data(), patch.size());
        const Stereo actual = PlayPhrase(*used);
        ASSERT_EQ(actual.mLeft.size(), expected.mLeft.size());
        for (size_t i = 0; i < expected.mLeft.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(actual.mLeft[i]) && std::isfinite(actual.mRight[i]))
                << seed << " " << i;
            ASSERT_EQ(actual.mLeft[i], expected.mLeft[i]) << "seed " << seed << " sample " << i;
            ASSERT_EQ(actual.mRight[i], expected.mRight[i]) << "seed " << seed << " sample " << i;
        }
    }
}

TEST(NonFiniteRestore, AfterAResetAProcessorPlaysAsANewOne)
{
    auto fresh = MakeProcessor();
    fresh->ReapplyAllParameters();
    const Stereo expected = PlayPhrase(*fresh);

    auto used = MakeProcessor();
    PlayHard(*used, 5u);
    used->Reset();
    used->ReapplyAllParameters();
    const Stereo actual = PlayPhrase(*used);
    for (size_t i = 0; i < expected.mLeft.size(); ++i)
    {
        ASSERT_EQ(actual.mLeft[i], expected.mLeft[i]) << i;
        ASSERT_EQ(actual.mRight[i], expected.mRight[i]) << i;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
