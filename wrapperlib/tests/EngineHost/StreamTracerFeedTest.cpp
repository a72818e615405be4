// The oscilloscope on a real feedback stream: an audio thread writes block
// after block without the lock and without allocating, while the tracer on
// the message thread reads the stream through the address a stream
// parameter carries (run under ThreadSanitizer too). Then the slot's output
// while the sound engine plays a note through the engine host.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostEvents.h"
#include "RealEngineSupport.h"

#include "jucequenmarlib/tests/Displays/FakeFeedbackStream.h"
#include "basictools/tests/CountingAllocator.h"
#include "widgets/StreamFeedbackTracer.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"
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

TEST(StreamTracerFeed, TheSlotsOutputReachesTheTracerWhileItPlays)
{
    using namespace Quenmar::Testing;
    if (!EngineLibraryBuilt())
        GTEST_SKIP() << "the sound engine library tarvexProcessor.so is not built yet";
    ProcessorDescriptors::GetInstance().Clear();
    ContentLoader loader(kRealInstrument, true, {"Generic"});
    ASSERT_EQ(loader.Load(std::string(TARVEX_SOURCE_DIR) + "/resources/Tarvex3.xml", "Test Host"),
              ContentLoader::kRead);
    constexpr float kRate = 44100.0f;
    constexpr int32_t kHostBlock = 256;
    DescriptionOwner owner;
    EngineHost host;
    const EngineStart start = StartRealEngine(host, owner, kRate);
    ASSERT_TRUE(start.mInitialised);
    ASSERT_TRUE(start.mBound);
    ProcessDataManager& exchange = host.GetProcessData();
    // The engine sends no stream back: the one stream is the host's copy of the slot's output.
    ASSERT_EQ(exchange.GetFeedbackStreamCount(0), 1u);

    JuceQuenmarLib::Testing::StreamModel model;
    StreamFeedbackTracer tracer("Scope", 1, 0, 1.0f, &model, {11}, {"AudioStream0"});
    tracer.setSize(200, 80);
    tracer.LayoutChildren();
    model.Bind(11, static_cast<IFeedbackStreamReader*>(exchange.GetFeedbackStream(0, 0)));

    // The audio thread plays a held note, a second of it, as fast as it can.
    // The streams' rings hold 200 ms: what the reader has not taken by then is dropped.
    constexpr int kBlocks = static_cast<int>(kRate) / kHostBlock;
    constexpr int kWarmUpBlocks = 8;
    std::atomic<long> writerAllocations{-1};
    // The measured blocks wait for the reader's first pass: a loaded machine
    // may otherwise play the whole second before the reader starts.
    std::atomic<bool> readerStarted{false};
    std::thread audio(
        [&]
        {
            SlotTransitionState transition;
            HostProcess block;
            auto play = [&](int index)
            {
                auto& data = block.Begin(kHostBlock);
                if (index == 0)
                    block.mEvents.NoteOn(0, 60, 0.9f);
                host.Process(data, transition);
            };
            for (int b = 0; b < kWarmUpBlocks; ++b)
                play(b);
            while (!readerStarted.load())
                std::this_thread::yield();
            const Quenmar::Testing::ThreadAllocationCounter counter;
            for (int b = kWarmUpBlocks; b < kBlocks; ++b)
                play(b);
            writerAllocations = counter.Count();
        });
    int reads = 0;
    while (writerAllocations.load() < 0)
    {
        tracer.ReadStreams();
        ++reads;
        readerStarted = true;
        std::this_thread::yield();
    }
    audio.join();
    tracer.ReadStreams();
    host.SetActive(false);

    EXPECT_EQ(writerAllocations.load(), 0) << "the audio side allocated";
    EXPECT_GT(reads, 0);
    // The note sounds in the output's stream.
    const std::vector<float> output = tracer.GetHistory(0);
    float loudest = 0.0f;
    for (const float v : output)
        loudest = std::max(loudest, std::fabs(v));
    EXPECT_GT(loudest, 1e-3f);
    EXPECT_LE(loudest, 1.0f);
    model.Bind(11, nullptr);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
