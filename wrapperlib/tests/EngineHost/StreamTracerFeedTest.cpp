// The oscilloscope on a real feedback stream: an audio thread writes block
// after block without the lock and without allocating, while the tracer on
// the message thread reads the stream through the address a stream
// parameter carries (run under ThreadSanitizer too).

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "jucequenmarlib/tests/Displays/FakeFeedbackStream.h"
#include "basictools/tests/CountingAllocator.h"
#include "widgets/StreamFeedbackTracer.h"
#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::StreamFeedbackTracer;

TEST(StreamTracerFeed, TheTracerReadsWhatTheAudioThreadWritesWithoutLocksOrAllocations)
{
    constexpr float kRate = 4000.0f;
    constexpr float kSample = 0.25f;
    constexpr std::size_t kBlock = 64;
    const juce::ScopedJuceInitialiser_GUI gui;
    FeedbackStream stream;
    stream.SetRate(kRate);

    JuceQuenmarLib::Testing::StreamModel model;
    StreamFeedbackTracer tracer("Scope", 0, 1, 1.0f, &model, {11}, {"ValStream0"});
    tracer.setSize(100, 50);
    tracer.LayoutChildren();
    // The front end hands the stream over as its reader interface.
    model.Bind(11, static_cast<IFeedbackStreamReader*>(&stream));
    ASSERT_EQ(tracer.GetBoundStream(0), &stream);
    ASSERT_EQ(tracer.GetHistory(0).size(), 4000u);

    // The writer never waits: a block that finds the ring full is dropped,
    // and this test's writer simply tries again until it has placed them all.
    constexpr long kTotal = 8000;
    std::atomic<long> writerAllocations{-1};
    std::thread writer(
        [&]
        {
            const std::vector<float> block(kBlock, kSample);
            const Quenmar::Testing::ThreadAllocationCounter counter;
            for (long written = 0; written < kTotal;)
            {
                const long count = std::min<long>(static_cast<long>(kBlock), kTotal - written);
                written += static_cast<long>(stream.Write(block.data(), static_cast<std::size_t>(count)));
                std::this_thread::yield();
            }
            writerAllocations = counter.Count();
        });
    while (writerAllocations.load() < 0)
        tracer.ReadStreams();
    writer.join();
    tracer.ReadStreams();

    EXPECT_EQ(writerAllocations.load(), 0) << "the audio side allocated";
    // More than a whole history was read: every value shown is one written.
    const std::vector<float> history = tracer.GetHistory(0);
    for (const float value : history)
        ASSERT_EQ(value, kSample);
    // Whole columns only: what is left is less than one column (40 samples).
    stream.Lock();
    EXPECT_LT(stream.Available(), 40u);
    stream.Unlock();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
