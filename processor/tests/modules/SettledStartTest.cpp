// Smoothed settings start at their targets: after a state load, a preset
// load or a new instance's first block, the engine answers an impulse on the
// external input exactly as one that has held the same settings for seconds.
// (Before, the delay time glided from 1000 ms, the dry gains faded in from 0
// and the volume from 0 dB, so the first echoes came late and out of tune.)

#include "processor/tests/modules/EngineRig.h"
#include "processor/tests/modules/ModuleTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr int kExternal = 24;
constexpr double kRate = 48000.0;
// Where the impulse falls inside the first block after the load.
constexpr size_t kImpulseInBlock = 10;
// What is compared after the impulse: long enough for the first two echoes.
constexpr size_t kResponseLength = 30000;
// The reference's settled stretch before its impulse: three seconds of blocks.
constexpr size_t kSettledLead = 3300 * kEngineBlockLength;

using Settings = std::vector<std::pair<int32_t, float>>;

struct SettledCase
{
    const char* mName;
    Settings mSettings;
};

// The external input, patched into the mixer, carries an impulse at `at`.
Settings WithImpulsePath(Settings settings)
{
    settings.insert(settings.begin(),
                    {{AMOUNT_EXTERNAL_AUDIO, 1.0f}, {IN_AUDIO2_MIXER, SourceValue(kExternal)}});
    return settings;
}

void Apply(EngineRig& rig, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        rig.Set(id, value);
}

void ImpulseAt(EngineRig& rig, size_t at)
{
    rig.SetInput([at](size_t i) { return i == at ? 0.5f : 0.0f; });
}

// The state a host would save with these settings.
std::vector<uint8_t> StateOf(const Settings& settings)
{
    EngineRig rig(static_cast<float>(kRate));
    Apply(rig, settings);
    size_t size = 0;
    rig.Processor().GetState(nullptr, &size);
    std::vector<uint8_t> state(size);
    EXPECT_TRUE(rig.Processor().GetState(state.data(), &size));
    return state;
}

std::vector<float> Slice(const std::vector<float>& x, size_t from)
{
    return std::vector<float>(x.begin() + static_cast<long>(from),
                              x.begin() + static_cast<long>(from + kResponseLength + kImpulseInBlock));
}

// Left and right after the load, from the first block on.
struct Response
{
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

Response Taken(const EngineRig& rig, size_t from)
{
    return Response{Slice(rig.Left(), from), Slice(rig.Right(), from)};
}

// The same state after three seconds of silence: every glide has ended.
Response Settled(const std::vector<uint8_t>& state)
{
    EngineRig rig(static_cast<float>(kRate));
    rig.Processor().SetState(state.data(), state.size());
    ImpulseAt(rig, kSettledLead + kImpulseInBlock);
    rig.Render(kSettledLead + kResponseLength + kImpulseInBlock);
    return Taken(rig, kSettledLead);
}

void ExpectSame(const Response& got, const Response& want, const char* name, const char* path)
{
    const double tolerance = 1e-6;
    size_t firstLeft = got.mLeft.size(), firstRight = got.mRight.size();
    for (size_t i = 0; i < got.mLeft.size(); ++i)
    {
        if (firstLeft == got.mLeft.size() && std::fabs(got.mLeft[i] - want.mLeft[i]) > tolerance)
            firstLeft = i;
        if (firstRight == got.mRight.size() && std::fabs(got.mRight[i] - want.mRight[i]) > tolerance)
            firstRight = i;
    }
    EXPECT_EQ(firstLeft, got.mLeft.size())
        << name << ", " << path << ": left differs from sample " << firstLeft;
    EXPECT_EQ(firstRight, got.mRight.size())
        << name << ", " << path << ": right differs from sample " << firstRight;
    // The impulse is heard at all (a silent path would compare equal).
    EXPECT_GT(Peak(want.mLeft) + Peak(want.mRight), 0.01) << name;
}

class SettledStart : public ::testing::TestWithParam<SettledCase>
{
};

TEST_P(SettledStart, FirstBlockAfterALoadAnswersAsTheSettledEngine)
{
    const SettledCase& c = GetParam();
    const Settings settings = WithImpulsePath(c.mSettings);
    const std::vector<uint8_t> state = StateOf(settings);
    const Response reference = Settled(state);

    {
        // A state loaded into a new instance.
        EngineRig rig(static_cast<float>(kRate));
        rig.Processor().SetState(state.data(), state.size());
        ImpulseAt(rig, kImpulseInBlock);
        rig.Render(kResponseLength + kImpulseInBlock);
        ExpectSame(Taken(rig, 0), reference, c.mName, "state load");
    }
    {
        // Settings given to a new instance before its first block.
        EngineRig rig(static_cast<float>(kRate));
        Apply(rig, settings);
        ImpulseAt(rig, kImpulseInBlock);
        rig.Render(kResponseLength + kImpulseInBlock);
        ExpectSame(Taken(rig, 0), reference, c.mName, "first block");
    }
    {
        // A preset loaded into an instance that has played other settings.
        EngineRig rig(static_cast<float>(kRate));
        Apply(rig, WithImpulsePath({{TRAPPE_EFFETS, 1.0f},
                                    {DRY_WET_DELAY, 0.3f},
                                    {TIME_LEFT_DELAY, 0.9f},
                                    {TIME_RIGHT_DELAY, 0.7f},
                                    {VOLUME_GENERAL, 0.9f},
                                    {AMOUNT_PAN_MIXER, 0.9f},
                                    {AMOUNT_AUDIO2_MIXER, 0.2f}}));
        const size_t played = 1100 * kEngineBlockLength;
        ImpulseAt(rig, played + kImpulseInBlock);
        rig.Render(played);
        EngineRig loaded(static_cast<float>(kRate));
        loaded.Processor().SetState(state.data(), state.size());
        rig.Set(PresetLoading, 1.0f);
        for (int32_t id = 0; id <= HOLD_CONTROL; ++id)
        {
            float value = 0.0f;
            if (loaded.Processor().GetParameter(id, &value))
                rig.Set(id, value);
        }
        rig.Set(PresetLoading, 0.0f);
        rig.Render(kResponseLength + kImpulseInBlock);
        ExpectSame(Taken(rig, played), reference, c.mName, "preset load");
    }
}

// Each case moves smoothed settings far from the values an instance is built with.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettledStart,
    ::testing::Values(
        SettledCase{"volume, pan and mixer level",
                    {{VOLUME_GENERAL, 0.5f}, {AMOUNT_PAN_MIXER, 0.2f}, {AMOUNT_AUDIO2_MIXER, 0.6f}}},
        SettledCase{"delay time, feedback and wet",
                    {{TRAPPE_EFFETS, 1.0f},
                     {DRY_WET_DELAY, 0.5f},
                     {TIME_LEFT_DELAY, 0.2f},
                     {TIME_RIGHT_DELAY, 0.1f},
                     {FEEDBACK_LEFT_DELAY, 0.5f},
                     {FEEDBACK_RIGHT_DELAY, 0.25f}}},
        SettledCase{"synchronised delay",
                    {{TRAPPE_EFFETS, 1.0f},
                     {DRY_WET_DELAY, 1.0f},
                     {SYNCHRO_DELAY, 1.0f},
                     {TIME_LEFT_DELAY, 0.4f},
                     {TIME_RIGHT_DELAY, 0.45f}}},
        SettledCase{"reverb returns", {{AMOUNT_LEFT_REVERB, 0.5f}, {AMOUNT_RIGHT_REVERB, 0.3f}}}),
    [](const ::testing::TestParamInfo<SettledCase>& info) { return std::to_string(info.index); });

TEST(SettledStart, DelaysFirstEchoComesAtTheKnobsTimeAfterAStateLoad)
{
    // All wet, 50 ms (knob 0.2) on the left: the echo of an impulse in the
    // first block comes 50 ms (plus the sample a read lags) later, at full
    // height, and nothing comes before it.
    const std::vector<uint8_t> state = StateOf(WithImpulsePath(
        {{TRAPPE_EFFETS, 1.0f}, {DRY_WET_DELAY, 1.0f}, {TIME_LEFT_DELAY, 0.2f}, {TIME_RIGHT_DELAY, 0.2f}}));
    EngineRig rig(static_cast<float>(kRate));
    rig.Processor().SetState(state.data(), state.size());
    ImpulseAt(rig, kImpulseInBlock);
    rig.Render(static_cast<size_t>(0.1 * kRate));
    const std::vector<float>& l = rig.Left();
    const size_t echo = kImpulseInBlock + static_cast<size_t>(0.050 * kRate) + 1;
    EXPECT_NEAR(l[echo], 1.0, 1e-3);
    EXPECT_LT(Peak(std::vector<float>(l.begin(), l.begin() + static_cast<long>(echo))), 1e-3);
}

} // namespace
} // namespace Quenmar::Processor::Test