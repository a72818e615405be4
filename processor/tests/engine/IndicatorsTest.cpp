// The read-only indicator parameters of the processor, over recording modules
// whose sequencer and tracking units report what the test sets.

#include "params/ParameterIds.h"
#include "processor/TarvexProcessor.h"
#include "RecordingModules.h"

#include <gtest/gtest.h>

namespace Quenmar::Processor::Test
{
namespace
{

float Read(TarvexProcessor& processor, int32_t id)
{
    float value = -1.0f;
    processor.GetParameter(id, &value);
    return value;
}

TEST(ProcessorIndicators, SequencerLedsFollowTheStepAndTheMode)
{
    ClearRecords();
    TarvexProcessor processor;
    processor.Initialize(nullptr);
    // Eight-step mode at step 2: LEDs 3 and 11 light together.
    gSequencerSixteen = false;
    gSequencerStep = 2;
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(Read(processor, SEQ_LED1 + k - 1), (k == 3 || k == 11) ? 1.0f : 0.0f) << k;
    // Sixteen-step mode at step 10: only LED 11.
    gSequencerSixteen = true;
    gSequencerStep = 10;
    for (int k = 1; k <= 16; ++k)
        EXPECT_EQ(Read(processor, SEQ_LED1 + k - 1), k == 11 ? 1.0f : 0.0f) << k;
    // The clock LED reads the tick flag and resets it.
    gSequencerTick = 1;
    EXPECT_EQ(Read(processor, SEQ_LED_CLOCK), 1.0f);
    EXPECT_EQ(Read(processor, SEQ_LED_CLOCK), 0.0f);
    // Setting an indicator changes nothing.
    processor.SetParameter(SEQ_LED5, 1.0f);
    EXPECT_EQ(Read(processor, SEQ_LED5), 0.0f);
}

TEST(ProcessorIndicators, TrackingPositionsAndActivity)
{
    ClearRecords();
    TarvexProcessor processor;
    processor.Initialize(nullptr);
    for (int u = 0; u < 4; ++u)
    {
        EXPECT_EQ(Read(processor, TRACKING_POS1 + u), 0.25f * static_cast<float>(u)) << u;
        EXPECT_EQ(Read(processor, TRACKING_ACTIVE1 + u), static_cast<float>(u % 2)) << u;
    }
}

} // namespace
} // namespace Quenmar::Processor::Test
