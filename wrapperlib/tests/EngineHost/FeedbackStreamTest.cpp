// A feedback stream's ring replacement: sizes, the rates that keep the ring,
// the lock shared with the display reader, and the replacement while the
// audio thread keeps writing (run under the sanitizers too), whose writes
// never allocate.

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "basictools/tests/CountingAllocator.h"
#include "wrapperlib/src/QuenmarProcessor/FeedbackStream.h"

using Quenmar::WrapperLib::FeedbackStream;

namespace
{

const float kFour[4] = {1.0f, 2.0f, 3.0f, 4.0f};

TEST(FeedbackStream, RingHoldsAFifthOfASecond)
{
    FeedbackStream stream;
    EXPECT_EQ(stream.GetCapacity(), 0u);
    EXPECT_EQ(stream.Write(kFour, 4), 0u) << "no ring before the first rate";
    stream.SetRate(0.0f);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    stream.SetRate(48000.0f);
    EXPECT_EQ(stream.GetCapacity(), 9600u);
    stream.SetRate(44100.0f);
    EXPECT_EQ(stream.GetCapacity(), 8820u);
    stream.SetRate(12.0f);
    EXPECT_EQ(stream.GetCapacity(), 2u);
    EXPECT_EQ(stream.Write(kFour, 4), 2u) << "a full ring drops the rest";
}

TEST(FeedbackStream, TheSameRateKeepsTheRingAndANewOneLosesItsValues)
{
    FeedbackStream stream;
    stream.SetRate(48000.0f);
    ASSERT_EQ(stream.Write(kFour, 4), 4u);
    stream.SetRate(48000.0f);
    stream.SetRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(stream.GetRate(), 48000.0f);
    stream.Lock();
    EXPECT_EQ(stream.Available(), 4u);
    stream.Unlock();

    stream.SetRate(44100.0f);
    stream.Lock();
    EXPECT_EQ(stream.Available(), 0u);
    stream.Unlock();

    stream.SetRate(0.0f);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    EXPECT_EQ(stream.Write(kFour, 4), 0u) << "no room until a real rate is set";
}

TEST(FeedbackStream, ARingTooLargeLeavesTheStreamAsItWas)
{
    FeedbackStream stream;
    stream.SetRate(1000.0f);
    ASSERT_EQ(stream.Write(kFour, 4), 4u);
    EXPECT_ANY_THROW(stream.SetRate(std::numeric_limits<float>::max()));
    EXPECT_EQ(stream.GetRate(), 1000.0f);
    EXPECT_EQ(stream.GetCapacity(), 200u);
    // The lock is free again.
    stream.Lock();
    EXPECT_EQ(stream.Available(), 4u);
    stream.Unlock();
}

TEST(FeedbackStream, SetRateWaitsForTheReadersLock)
{
    FeedbackStream stream;
    stream.SetRate(1000.0f);
    stream.Lock();
    std::atomic<bool> replaced{false};
    std::thread setter(
        [&]
        {
            stream.SetRate(2000.0f);
            replaced = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(replaced.load());
    EXPECT_EQ(stream.GetCapacity(), 200u) << "the ring is not replaced under the reader";
    stream.Unlock();
    setter.join();
    EXPECT_TRUE(replaced.load());
    EXPECT_EQ(stream.GetCapacity(), 400u);
}

// The audio thread writes block after block without the lock while the
// rate changes and a display reads: the old rings must outlive every write
// into them, and the writer never allocates.
TEST(FeedbackStream, RingsAreReplacedUnderARunningWriter)
{
    FeedbackStream stream;
    stream.SetRate(48000.0f);
    std::atomic<bool> stop{false};
    std::atomic<long> writerAllocations{-1};
    std::atomic<long> blocks{0};

    std::thread writer(
        [&]
        {
            std::vector<float> block(256, 0.25f);
            const Quenmar::Testing::ThreadAllocationCounter counter;
            while (!stop.load(std::memory_order_relaxed))
            {
                stream.Write(block.data(), block.size());
                blocks.fetch_add(1, std::memory_order_relaxed);
            }
            writerAllocations = counter.Count();
        });
    std::thread reader(
        [&]
        {
            std::vector<float> out(4096);
            while (!stop.load(std::memory_order_relaxed))
            {
                stream.Lock();
                const size_t read = stream.Read(out.data(), out.size());
                stream.Unlock();
                for (size_t i = 0; i < read; ++i)
                    ASSERT_EQ(out[i], 0.25f);
                std::this_thread::yield();
            }
        });

    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f, 0.0f};
    for (int round = 0; round < 400; ++round)
    {
        stream.SetRate(rates[round % 5]);
        // Let the writer run into the new ring before the next replacement.
        const long seen = blocks.load();
        while (blocks.load() < seen + 2)
            std::this_thread::yield();
    }
    stop = true;
    writer.join();
    reader.join();
    EXPECT_EQ(writerAllocations.load(), 0);
    EXPECT_GT(blocks.load(), 800);
}

} // namespace
