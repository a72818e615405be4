// Every module at work (the worst-case patch of tarvex-bench and then some):
// after set-up, rendering allocates no memory. This program counts
// allocations (CountingAllocator.h).

#include "processor/tests/modules/EngineRig.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

TEST(ModuleAllocation, EveryModuleRendersWithoutAllocating)
{
    EngineRig rig(48000.0f);
    const std::pair<int32_t, float> patch[] = {
        {MONO_UNI_POLY, 0.0f},
        {NBR_VOICES, 1.0f},
        {CHOIX_TRIGG_ENVELOPPES, 1.0f},
        {TYPE_FILTER, 1.0f},
        {RESONANCE_FILTER, 1.0f},
        {AMOUNT_FM3_FILTER, 0.5f},
        {AMOUNT_AUDIO1_FILTER, 0.6f},
        {AMOUNT_AUDIO3_FILTER, 0.6f},
        {AMOUNT_AUDIO4_FILTER, 0.6f},
        {AMOUNT_AUDIO5_FILTER, 0.6f},
        {LEVEL_NOISE, 0.5f},
        {AMOUNT_AUDIO1_RINGMOD, 1.0f},
        {AMOUNT_AUDIO2_RINGMOD, 1.0f},
        {SELECT_HQ_RINGMOD, 1.0f},
        {AMOUNT_PWM_OSC2, 0.3f},
        {AMOUNT_FM2_OSC1, 0.2f},
        {LEVEL_SAMPLE_HOLD, 1.0f},
        {SYNCHRO_OSC1, 1.0f},
        {SKIP_RESET_SEQUENCEUR, 0.5f},
        {IN_FM4_OSC3, SourceValue(50)},
        {AMOUNT_FM4_OSC3, 1.0f},
        {ON_OFF_SEQUENCEUR, 1.0f},
        {IN_1_VOLTAGE_PROCESSOR, SourceValue(43)},
        {LAG_1_2_VOLTAGE_PROCESSOR, 0.3f},
        {IN_FM1_FILTER, SourceValue(31)},
        {AMOUNT_FM1_FILTER, 0.3f},
        {IN_A_ELECT_SWITCH, SourceValue(5)},
        {IN_1_TRACKING, SourceValue(54)},
        {IN_AUDIO_REVERB, SourceValue(30)},
        {IN_FM2_OSC3, SourceValue(35)},
        {AMOUNT_FM2_OSC3, 0.1f},
        {AMOUNT_AUDIO_ENV_FOLLOW, 0.5f},
        {IN_FM3_OSC2, SourceValue(25)},
        {AMOUNT_FM3_OSC2, 0.1f},
        {IN_AM_LFO, SourceValue(17)},
        {IN_LEFT_MIXER, SourceValue(23)},
        {TRAPPE_EFFETS, 1.0f},
        {DRY_WET_CHORUS, 0.5f},
        {DRY_WET_DELAY, 0.5f},
        {AMOUNT_LEFT_REVERB, 0.5f},
        {AMOUNT_RIGHT_REVERB, 0.5f},
    };
    for (const auto& [id, value] : patch)
        rig.Set(id, value);
    std::vector<float> curve(255, 0.25f);
    uint32_t size = 1020;
    rig.Processor().SetParameterData(COURBE1_TRACKING, curve.data(), &size);
    rig.SetInput([](size_t i) { return static_cast<float>((i / 50) % 2) * 0.3f; });
    for (int n = 0; n < 32; ++n)
        rig.NoteOn(40 + n);
    rig.RenderSeconds(0.5); // the rig's own buffers grow here

    // From now on only the processor's calls, into fixed buffers.
    TarvexProcessor& processor = rig.Processor();
    float left[kEngineBlockLength], right[kEngineBlockLength], input[kEngineBlockLength];
    for (int i = 0; i < kEngineBlockLength; ++i)
        input[i] = 0.1f * static_cast<float>(i % 7);
    float* inputs[1] = {input};
    float* outputs[2] = {left, right};
    TimingInfo timing;
    const long before = Testing::AllocationCount();
    for (int block = 0; block < 2000; ++block)
    {
        if (block % 100 == 0)
        {
            processor.NoteOn(40 + block / 100 % 32, 0, 0, 0);
            processor.NoteOn(40 + block / 100 % 32, 90, 0, 0);
            processor.SetParameter(COARSE_TUNE_FILTER, 0.3f + 0.0001f * static_cast<float>(block));
            processor.SetParameter(SPEED_LFO, 0.2f + 0.0001f * static_cast<float>(block));
        }
        processor.Process(inputs, outputs, kEngineBlockLength, &timing);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0);

    // The counter sees what this program allocates (a direct call: the
    // compiler may drop a new-expression whose result is never used).
    const long probe = Testing::AllocationCount();
    ::operator delete(::operator new(sizeof(int)));
    EXPECT_EQ(Testing::AllocationCount(), probe + 1);
}

} // namespace
} // namespace Quenmar::Processor::Test
