// After set-up, everything a host does on its audio thread (parameters, MIDI,
// processing, output parameters and data, state calls) allocates no memory.
// This program counts allocations (CountingAllocator.h).

#include "ProcessorTestSupport.h"

#include "basictools/tests/CountingAllocator.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

/// One host block: parameter packets, MIDI, the block, the output queries.
void HostBlock(TarvexProcessor& processor, int block, float* left, float* right, float* input, float tempo)
{
    processor.BeginParameterChanges();
    processor.SetParameter(AMOUNT_PAN_MIXER, 0.3f + 0.001f * static_cast<float>(block % 100));
    processor.SetParameter(COARSE_TUNE_FILTER, 0.4f + 0.002f * static_cast<float>(block % 50));
    processor.SetParameter(MODULATION_WHEEL_CONTROL, 0.5f);
    processor.SetParameter(IN_FM2_OSC2, block % 40 < 20 ? (36.0f + 2.0f) / 64.0f : 1.0f / 64.0f);
    processor.SetParameter(TOOLTIP_UPDATE, static_cast<float>(block % 283));
    // A cable patched and pulled again: its source is taken and let go on this thread.
    processor.SetParameter(IN_FM1_FILTER, block % 60 < 30 ? (39.0f + 2.0f) / 64.0f : 0.0f);
    processor.SetParameter(AMOUNT_FM1_FILTER, block % 60 < 30 ? 0.9f : 0.0f);
    processor.EndParameterChanges();
    if (block % 20 == 0)
    {
        const uint32_t on = 0x00640090u | (static_cast<uint32_t>(48 + block % 24) << 8);
        processor.HandleShortMidi(&on);
    }
    if (block % 20 == 15)
    {
        const uint32_t off = 0x00000080u | (static_cast<uint32_t>(48 + (block - 15) % 24) << 8);
        processor.HandleShortMidi(&off);
    }
    const uint32_t pressure = 0x004030A0u;
    processor.HandleShortMidi(&pressure);

    float* inputs[2] = {input, input};
    float* outputs[2] = {left, right};
    HostProcessData data;
    data.mAuxInputs = inputs;
    data.mOutputs = outputs;
    data.mFrameCount = 44;
    data.mTimingV3.mTempo = tempo;
    processor.ProcessBlock(&data);

    OutputParameterChange* changes = nullptr;
    int32_t changeCount = 0;
    processor.GetOutputParameterChanges(&changes, &changeCount);
    OutputDataBlock* blocks = nullptr;
    int32_t blockCount = 0;
    processor.GetOutputData(&blocks, &blockCount);
    OutputEvent* events = nullptr;
    int32_t eventCount = 0;
    processor.GetOutputEvents(&events, &eventCount);
    float indicator = 0.0f;
    processor.GetParameter(LED_EXTERNAL, &indicator);
    processor.GetParameter(SEQ_LED_CLOCK, &indicator);
}

TEST(ProcessorAllocation, RenderingAndParametersAllocateNothingAfterSetUp)
{
    auto processor = MakeConfiguredProcessor();
    // A patch that keeps every part of the engine busy.
    const std::pair<int32_t, float> patch[] = {
        {MONO_UNI_POLY, 0.0f},
        {NBR_VOICES, 1.0f},
        {VOLUME_GENERAL, 0.7f},
        {LEVEL_NOISE, 0.4f},
        {AMOUNT_AUDIO5_FILTER, 0.5f},
        {TRAPPE_EFFETS, 1.0f},
        {DRY_WET_DELAY, 0.5f},
        {DRY_WET_CHORUS, 0.5f},
        {AMOUNT_LEFT_REVERB, 0.5f},
        {AMOUNT_RIGHT_REVERB, 0.5f},
        {ON_OFF_SEQUENCEUR, 1.0f},
        {SELECT_A440, 1.0f},
        {AMOUNT_EXTERNAL_AUDIO, 0.5f},
        {AMOUNT_AUDIO_ENV_FOLLOW, 0.5f},
        {LEVEL_SAMPLE_HOLD, 0.5f},
        {AMOUNT_AUDIO1_RINGMOD, 0.5f},
        {IN_1_VOLTAGE_PROCESSOR, (27.0f + 2.0f) / 64.0f},
        {IN_LEFT_MIXER, (31.0f + 2.0f) / 64.0f},
        {IN_A_ELECT_SWITCH, (39.0f + 2.0f) / 64.0f},
        {IN_1_TRACKING, (55.0f + 2.0f) / 64.0f},
        {AMOUNT_FM1_OSC3, 0.5f},
        {IN_FM1_OSC3, (35.0f + 2.0f) / 64.0f},
        {SYNCHRO_OSC1, 1.0f},
        {IN_EXTERNE_VIBRATO, (60.0f + 2.0f) / 64.0f},
        {IN_AUDIO1_MIXER, (21.0f + 2.0f) / 64.0f},
        {AMOUNT_AUDIO1_MIXER, 0.5f},
        {IN_AUDIO1_VCA, (19.0f + 2.0f) / 64.0f},
    };
    for (const auto& [id, value] : patch)
        processor->SetParameter(id, value);
    // The first storage of a tracking curve may allocate: store each once before counting.
    std::vector<float> curve(255, 0.5f);
    for (int32_t id = COURBE1_TRACKING; id <= COURBE4_TRACKING; ++id)
    {
        uint32_t size = 1020;
        processor->SetParameterData(id, curve.data(), &size);
    }
    std::vector<float> left(44), right(44), input(44, 0.2f);
    std::vector<uint8_t> chunk(5288);
    for (int block = 0; block < 50; ++block)
        HostBlock(*processor, block, left.data(), right.data(), input.data(), 120.0f);

    const long before = Quenmar::Testing::AllocationCount();
    for (int block = 0; block < 2000; ++block)
    {
        HostBlock(*processor, block, left.data(), right.data(), input.data(),
                  block % 500 == 0 ? 0.5f : 133.0f);
        if (block % 250 == 0)
        {
            uint32_t size = 1020;
            processor->SetParameterData(COURBE2_TRACKING, curve.data(), &size);
            size = 1016;
            processor->SetParameterData(COURBE2_TRACKING, curve.data(), &size);
            processor->SetParameter(ALL_NOTES_OFF, 1.0f);
            processor->SetParameter(PresetLoading, 1.0f);
            processor->SetParameter(PresetLoading, 0.0f);
            size_t stateSize = chunk.size();
            processor->GetState(chunk.data(), &stateSize);
            processor->SetState(chunk.data(), chunk.size());
            processor->ReapplyAllParameters();
        }
        if (block % 250 == 125)
        {
            // A reset brings the whole engine back to a new instance's state in place.
            processor->Reset();
            processor->SetState(chunk.data(), chunk.size());
        }
    }
    const long during = Quenmar::Testing::AllocationCount() - before;
    EXPECT_EQ(during, 0);
    EXPECT_GT(Peak(right), 0.0f); // the A440 tone at least

    // The counter sees what this program allocates (a direct call: the
    // compiler may drop a new-expression whose result is never used).
    const long beforeProbe = Quenmar::Testing::AllocationCount();
    ::operator delete(::operator new(sizeof(int)));
    EXPECT_EQ(Quenmar::Testing::AllocationCount(), beforeProbe + 1);
}

} // namespace
} // namespace Quenmar::Processor::Test
