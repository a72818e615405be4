// The performance managers with their real polling thread: it starts with the
// first manager, drains and summarises on its own, stops with the last one,
// and consumes the rings while other threads produce into them.
#include "PerformanceTestSupport.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Quenmar::Testing;
using Quenmar::JuceQuenmarLib::Performance::DumpOptions;

std::size_t WindowRecords(const PerformanceManagerImpl& manager)
{
    return manager.GetLatestAudioFrames(nullptr, 0);
}

float NewestAudio(const PerformanceManagerImpl& manager)
{
    AudioFrame frame;
    return manager.GetLatestAudioFrames(&frame, 1) > 0 ? frame.mProcessMilliseconds : -1.0f;
}

TEST(PerformanceThreadTest, DrainsAndSummarisesOnItsOwn)
{
    auto manager = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitUntil([&] { return manager->IsCollecting(); }))
        << "the thread runs soon after registering";
    EXPECT_TRUE(manager->IsThreadRunning());
    EXPECT_EQ(PerformanceManagersThread::GetInstance().getThreadName(), "PerformanceManagers");

    manager->SetStatisticsEnabled(true);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manager->PushAudioFrame(MakeAudioFrame(static_cast<float>(i))));
    manager->PushRenderFrame(MakeRenderFrame(4.0f, 1.0f));
    ASSERT_TRUE(WaitUntil([&] { return manager->GetAudioStatistics().mMax[0] == 9.0f; }))
        << "window " << WindowRecords(*manager);
    EXPECT_EQ(WindowRecords(*manager), 10u);
    EXPECT_EQ(manager->GetAudioWindowSize(), 93u);
    EXPECT_EQ(manager->GetAudioStatistics().mMin[0], 0.0f);
    ASSERT_TRUE(WaitUntil([&] { return manager->GetRenderStatistics().mMax[RenderFrame::kFrame] == 5.0f; }));
}

TEST(PerformanceThreadTest, InstancesShareOneThreadThatStopsWithTheLast)
{
    auto first = std::make_unique<PerformanceManagerImpl>();
    auto second = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitUntil([&] { return second->IsCollecting(); }));
    first.reset();
    EXPECT_TRUE(second->IsThreadRunning()) << "one manager left: the thread goes on";
    ASSERT_TRUE(second->PushAudioFrame(MakeAudioFrame(7.0f)));
    ASSERT_TRUE(WaitUntil([&] { return NewestAudio(*second) == 7.0f; }));
    second.reset();
    EXPECT_FALSE(PerformanceManagersThread::GetInstance().IsRunning()) << "the last one stops it, waiting";

    auto third = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitUntil([&] { return third->IsCollecting(); })) << "a later instance starts it again";
    ASSERT_TRUE(third->PushAudioFrame(MakeAudioFrame(8.0f)));
    EXPECT_TRUE(WaitUntil([&] { return NewestAudio(*third) == 8.0f; }));
}

// One producer per ring, as the audio and rendering threads are, a third
// thread using the locked operations, and the polling thread as the one
// consumer: every record arrives once and in order.
TEST(PerformanceThreadTest, RingsCarryEveryRecordInOrderUnderProducerThreads)
{
    constexpr int kAudioRecords = 100000;
    constexpr int kRenderRecords = 20000;
    TempFolder folder;
    auto manager = std::make_unique<PerformanceManagerImpl>();
    ASSERT_TRUE(WaitUntil([&] { return manager->IsCollecting(); }));
    manager->SetStatisticsEnabled(true);
    manager->StartRecording("Producers");

    std::atomic<int> fullQueues{0};
    const auto produce = [&](int count, auto push)
    {
        for (int i = 0; i < count; ++i)
        {
            while (!push(static_cast<float>(i)))
            {
                fullQueues.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::yield();
            }
        }
    };
    std::atomic<bool> producing{true};
    std::thread audio(
        [&] { produce(kAudioRecords, [&](float n) { return manager->PushAudioFrame(MakeAudioFrame(n)); }); });
    std::thread render(
        [&] {
            produce(kRenderRecords,
                    [&](float n) { return manager->PushRenderFrame(MakeRenderFrame(n, 1.0f)); });
        });
    std::thread reader(
        [&]
        {
            std::vector<AudioFrame> frames(200);
            std::vector<RenderFrame> renderFrames(100);
            while (producing.load())
            {
                manager->GetLatestAudioFrames(frames.data(), frames.size());
                manager->GetRenderFrames(renderFrames.data());
                manager->GetAudioStatistics();
                manager->SetNamedDataPoint("Reader", "ms", 1.0f);
                std::this_thread::yield();
            }
        });
    audio.join();
    render.join();
    ASSERT_TRUE(WaitUntil([&] { return NewestAudio(*manager) == static_cast<float>(kAudioRecords - 1); }));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            std::vector<RenderFrame> frames(100);
            const std::size_t count = manager->GetRenderFrames(frames.data());
            return count > 0 && frames[count - 1].mTimes[RenderFrame::kFrameStart] == kRenderRecords - 1;
        }));
    producing.store(false);
    reader.join();
    manager->StopRecording();

    const std::string path = (folder.Path() / "producers.json").string();
    DumpOptions options;
    options.mNamed = false;
    ASSERT_TRUE(manager->DumpStatistics(path.c_str(), options));
    std::ifstream in(path);
    const nlohmann::json document = nlohmann::json::parse(in);
    const nlohmann::json& points = document["testSuites"][0]["tests"][0]["dataPoints"];
    ASSERT_EQ(points[0]["name"], "AudioProcessing:total time");
    const std::vector<float> audioValues = points[0]["values"];
    ASSERT_EQ(audioValues.size(), static_cast<std::size_t>(kAudioRecords));
    for (int i = 0; i < kAudioRecords; ++i)
        ASSERT_EQ(audioValues[i], static_cast<float>(i)) << "record " << i;
    ASSERT_EQ(points[5]["name"], "RenderFrame");
    const std::vector<float> renderValues = points[5]["values"];
    ASSERT_EQ(renderValues.size(), static_cast<std::size_t>(kRenderRecords));
    for (int i = 0; i < kRenderRecords; ++i)
        ASSERT_EQ(renderValues[i], static_cast<float>(i + 1)) << "frame " << i;
    EXPECT_EQ(manager->GetAudioStatistics().mMax[0], static_cast<float>(kAudioRecords - 1));
    std::cout << "producers waited on a full queue " << fullQueues.load() << " times\n";
}

} // namespace
