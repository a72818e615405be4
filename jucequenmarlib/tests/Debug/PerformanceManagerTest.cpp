// The performance manager with the polling thread held off: the test is the
// one consumer of the queues and drains by hand.
#include "PerformanceTestSupport.h"

#include "ProcessMemory.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <vector>

namespace
{

using namespace Quenmar::Testing;
using Quenmar::JuceQuenmarLib::Performance::DataPointUnit;
using Quenmar::JuceQuenmarLib::Performance::DumpOptions;
using Quenmar::JuceQuenmarLib::Performance::IPerformanceManager;
using Quenmar::JuceQuenmarLib::Performance::MemoryUsage;
using Quenmar::JuceQuenmarLib::Performance::StatisticsSummary;

constexpr const char* kLogAll = "LogInRelease 1\nperformance debug\n";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PerformanceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mManager = std::make_unique<PerformanceManagerImpl>();
        mPaused.emplace();
    }
    void TearDown() override
    {
        mPaused.reset();
        mManager.reset();
    }

    void PushAudio(int count, std::uint16_t samples = kBlock, float rate = kRate, int first = 0)
    {
        for (int i = first; i < first + count; ++i)
            ASSERT_TRUE(mManager->PushAudioFrame(MakeAudioFrame(static_cast<float>(i), samples, rate)));
    }

    std::vector<AudioFrame> LatestAudio(std::size_t count, std::size_t* windowRecords = nullptr)
    {
        std::vector<AudioFrame> frames(count);
        const std::size_t inWindow = mManager->GetLatestAudioFrames(frames.data(), count);
        frames.resize(std::min(count, inWindow));
        if (windowRecords != nullptr)
            *windowRecords = inWindow;
        return frames;
    }

    /// Dumps to a file and returns the document.
    std::string Dump(const DumpOptions& options)
    {
        const auto path = mFolder.Path() / "dump.json";
        EXPECT_TRUE(mManager->DumpStatistics(path.c_str(), options));
        return ReadFile(path);
    }

    /// The data points of a dumped document, by name, checking the envelope.
    static nlohmann::json DataPoints(const std::string& document, const std::string& testName)
    {
        const nlohmann::json root = nlohmann::json::parse(document);
        const nlohmann::json& suite = root.at("testSuites").at(0);
        EXPECT_EQ(root.at("testSuites").size(), 1u);
        EXPECT_EQ(suite.at("name"), "Tarvex3");
        EXPECT_TRUE(std::regex_match(suite.at("date").get<std::string>(), std::regex("[0-9]{8}-[0-9]{6}")))
            << suite.at("date");
        EXPECT_EQ(suite.at("tests").size(), 1u);
        EXPECT_EQ(suite.at("tests").at(0).at("name"), testName);
        nlohmann::json byName = nlohmann::json::object();
        for (const auto& point : suite.at("tests").at(0).at("dataPoints"))
        {
            EXPECT_EQ(point.size(), 3u) << point;
            byName[point.at("name").get<std::string>()] = point;
        }
        return byName;
    }

    static std::vector<std::string> Names(const std::string& document)
    {
        std::vector<std::string> names;
        const nlohmann::json root = nlohmann::json::parse(document);
        for (const auto& point : root["testSuites"][0]["tests"][0]["dataPoints"])
            names.push_back(point["name"]);
        return names;
    }

    TempFolder mFolder;
    std::unique_ptr<PerformanceManagerImpl> mManager;
    std::optional<PollingPaused> mPaused;
};

TEST_F(PerformanceManagerTest, QueuesHoldAtMost4096PendingRecordsUntilADrain)
{
    for (std::size_t i = 0; i < IPerformanceManager::kQueueCapacity; ++i)
    {
        ASSERT_TRUE(mManager->PushAudioFrame(MakeAudioFrame(1.0f)));
        ASSERT_TRUE(mManager->PushRenderFrame(MakeRenderFrame(1.0f, 0.0f)));
    }
    EXPECT_FALSE(mManager->PushAudioFrame(MakeAudioFrame(2.0f))) << "the 4097th pending record is dropped";
    EXPECT_FALSE(mManager->PushRenderFrame(MakeRenderFrame(2.0f, 0.0f)));
    mManager->DrainQueues();
    EXPECT_TRUE(mManager->PushAudioFrame(MakeAudioFrame(3.0f)));
    EXPECT_TRUE(mManager->PushRenderFrame(MakeRenderFrame(3.0f, 0.0f)));
    mManager->DrainQueues();
    EXPECT_EQ(LatestAudio(1).at(0).mProcessMilliseconds, 3.0f) << "the dropped record never arrives";
    std::vector<RenderFrame> render(IPerformanceManager::kRenderWindowSize);
    EXPECT_EQ(mManager->GetRenderFrames(render.data()), IPerformanceManager::kRenderWindowSize);
    EXPECT_EQ(render.back().mTimes[RenderFrame::kFrame], 4.0f);
    EXPECT_EQ(render.front().mTimes[RenderFrame::kFrame], 2.0f) << "the render window keeps the newest 100";
}

TEST_F(PerformanceManagerTest, AudioWindowSpansAboutOneSecondAndKeepsTheNewestRecords)
{
    EXPECT_EQ(mManager->GetAudioWindowSize(), PerformanceManagerImpl::kInitialAudioWindowSize);
    PushAudio(200);
    mManager->DrainQueues();
    EXPECT_EQ(mManager->GetAudioWindowSize(), 93u) << "48000 / 512, rounded down";

    std::size_t inWindow = 0;
    const std::vector<AudioFrame> all = LatestAudio(500, &inWindow);
    ASSERT_EQ(inWindow, 93u);
    ASSERT_EQ(all.size(), 93u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].mProcessMilliseconds, static_cast<float>(107 + i)) << "oldest first, newest kept";
    const std::vector<AudioFrame> latest = LatestAudio(3, &inWindow);
    EXPECT_EQ(inWindow, 93u) << "the answer is the window's record count, not the copied count";
    ASSERT_EQ(latest.size(), 3u);
    EXPECT_EQ(latest[0].mProcessMilliseconds, 197.0f);
    EXPECT_EQ(latest[2].mProcessMilliseconds, 199.0f);
    EXPECT_EQ(latest[2].mNumSamples, kBlock);
    EXPECT_EQ(latest[2].mNumInputs, 2);
}

TEST_F(PerformanceManagerTest, AudioWindowCapacityFollowsTheNewestRecord)
{
    struct Case
    {
        float mRate;
        std::uint16_t mSamples;
        std::size_t mCapacity;
    };
    // From 93 (48000 / 512) each newest record sets the capacity, unless it
    // would leave the window no room.
    const Case cases[] = {
        {44100.0f, 64, 689}, {96000.0f, 1024, 93}, {48000.0f, 0, 93},
        {0.0f, 512, 93},     {100.0f, 512, 93},    {48000.0f, 4096, 11},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mRate << " Hz, " << c.mSamples << " samples");
        PushAudio(1, kBlock, kRate);
        mManager->DrainQueues();
        ASSERT_EQ(mManager->GetAudioWindowSize(), 93u);
        PushAudio(1, c.mSamples, c.mRate);
        mManager->DrainQueues();
        EXPECT_EQ(mManager->GetAudioWindowSize(), c.mCapacity);
    }
    mManager->DrainQueues();
    EXPECT_EQ(mManager->GetAudioWindowSize(), 11u) << "a drain without records leaves it alone";
}

TEST_F(PerformanceManagerTest, SummariesCoverTheWindowWhileEnabled)
{
    PushAudio(200);
    for (int i = 0; i < 150; ++i)
        mManager->PushRenderFrame(MakeRenderFrame(static_cast<float>(i), 1.0f + static_cast<float>(i)));
    mManager->DrainQueues();
    mManager->UpdateStatistics();
    const StatisticsSummary untouched{};
    EXPECT_EQ(mManager->GetAudioStatistics().mMax, untouched.mMax) << "disabled: nothing is computed";

    mManager->SetStatisticsEnabled(true);
    mManager->UpdateStatistics();
    const StatisticsSummary audio = mManager->GetAudioStatistics();
    // The window holds records 107..199 (93 of them).
    for (std::size_t field = 0; field < 5; ++field)
    {
        SCOPED_TRACE(field);
        const float offset = field == 0 ? 0.0f : 0.25f * static_cast<float>(field);
        EXPECT_EQ(audio.mMin[field], 107.0f + offset);
        EXPECT_EQ(audio.mMax[field], 199.0f + offset);
        EXPECT_NEAR(audio.mMean[field], 153.0f + offset, 1e-3);
    }
    for (std::size_t field = 5; field < 7; ++field)
        EXPECT_EQ(audio.mMin[field] + audio.mMax[field] + audio.mMean[field], 0.0f)
            << "entries 5 and 6 stay 0";

    const StatisticsSummary render = mManager->GetRenderStatistics();
    // The render window holds frames 50..149.
    for (std::size_t field = 0; field < RenderFrame::kGpu; ++field)
    {
        SCOPED_TRACE(field);
        EXPECT_EQ(render.mMin[field], 50.0f + static_cast<float>(field));
        EXPECT_EQ(render.mMax[field], 149.0f + static_cast<float>(field));
        EXPECT_NEAR(render.mMean[field], 99.5f + static_cast<float>(field), 1e-3);
    }
    EXPECT_EQ(render.mMin[RenderFrame::kGpu], 51.0f);
    EXPECT_EQ(render.mMax[RenderFrame::kGpu], 150.0f);
}

TEST_F(PerformanceManagerTest, EmptyWindowLeavesItsSummaryAlone)
{
    mManager->SetStatisticsEnabled(true);
    PushAudio(3);
    mManager->DrainQueues();
    mManager->UpdateStatistics();
    const StatisticsSummary zero{};
    const StatisticsSummary render = mManager->GetRenderStatistics();
    EXPECT_EQ(render.mMin, zero.mMin) << "no render frames: not the search's starting values";
    EXPECT_EQ(render.mMax, zero.mMax);
    EXPECT_EQ(mManager->GetAudioStatistics().mMax[0], 2.0f);
}

TEST_F(PerformanceManagerTest, NamedDataPointsKeepTwoUnitCharactersAndCountUpTo65535)
{
    struct Case
    {
        const char* mUnit;
        DataPointUnit mStored;
    };
    const Case cases[] = {{"ms", {'m', 's'}},
                          {"s", {'s', '\0'}},
                          {"seconds", {'s', 'e'}},
                          {"", {'\0', '\0'}},
                          {nullptr, {'\0', '\0'}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mUnit ? c.mUnit : "null");
        mManager->SetNamedDataPoint("Boot", "xx", 0.0f);
        mManager->SetNamedDataPoint("Boot", c.mUnit, 1.5f);
        DataPointUnit unit{'?', '?'};
        float value = 0.0f;
        ASSERT_TRUE(mManager->GetNamedDataPoint("Boot", unit, value));
        EXPECT_EQ(unit, c.mStored);
        EXPECT_EQ(value, 1.5f);
    }

    for (int i = 0; i < 70000; ++i)
        mManager->SetNamedDataPoint("Many", "ms", static_cast<float>(i));
    PerformanceManagerImpl::NamedDataPoint point;
    ASSERT_TRUE(mManager->FindNamedDataPoint("Many", point));
    EXPECT_EQ(point.mCount, 65535);
    EXPECT_EQ(point.mValue, 69999.0f) << "the last value set";

    DataPointUnit unit{'?', '?'};
    float value = -1.0f;
    EXPECT_FALSE(mManager->GetNamedDataPoint("Absent", unit, value));
    EXPECT_FALSE(mManager->GetNamedDataPoint(nullptr, unit, value));
    EXPECT_EQ(unit, (DataPointUnit{'?', '?'})) << "outputs left alone";
    EXPECT_EQ(value, -1.0f);

    mManager->ClearNamedDataPoints();
    EXPECT_FALSE(mManager->GetNamedDataPoint("Many", unit, value));
}

TEST_F(PerformanceManagerTest, FirstRenderFrameWithGpuTimeSetsTheFirstPaintOnce)
{
    DataPointUnit unit{};
    float value = 0.0f;
    mManager->PushRenderFrame(MakeRenderFrame(1.0f, 0.0f));
    EXPECT_FALSE(mManager->GetNamedDataPoint("First onscreen paint", unit, value)) << "GPU time 0: not yet";

    const float before =
        static_cast<float>(Quenmar::JuceQuenmarLib::Performance::NanosecondsSinceLibraryLoad() * 1e-9);
    mManager->PushRenderFrame(MakeRenderFrame(2.0f, 3.0f));
    const float after =
        static_cast<float>(Quenmar::JuceQuenmarLib::Performance::NanosecondsSinceLibraryLoad() * 1e-9);
    ASSERT_TRUE(mManager->GetNamedDataPoint("First onscreen paint", unit, value));
    EXPECT_EQ(unit, (DataPointUnit{'s', '\0'}));
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);

    mManager->PushRenderFrame(MakeRenderFrame(3.0f, 4.0f));
    PerformanceManagerImpl::NamedDataPoint point;
    ASSERT_TRUE(mManager->FindNamedDataPoint("First onscreen paint", point));
    EXPECT_EQ(point.mCount, 1) << "set once";
}

TEST_F(PerformanceManagerTest, DumpWritesTheTestSuitesLayout)
{
    mManager->PushAudioFrame(MakeAudioFrame(0.5f));
    mManager->PushAudioFrame(MakeAudioFrame(1234567.0f));
    mManager->PushRenderFrame(MakeRenderFrame(0.1f, 2.0f));
    mManager->DrainQueues();
    DumpOptions options;
    options.mNamed = false;
    std::string document = Dump(options);
    const std::regex date("\"date\": \"[0-9]{8}-[0-9]{6}\"");
    ASSERT_TRUE(std::regex_search(document, date)) << document;
    document = std::regex_replace(document, date, "\"date\": \"D\"");
    // Floats as a stream writes them by default (general, six digits).
    const std::string expected = R"({
  "testSuites": [
    {
      "name": "Tarvex3",
      "date": "D",
      "tests": [
        {
          "name": "Unnamed",
          "dataPoints": [
            {
              "name": "AudioProcessing:total time",
              "unit": "ms",
              "values":[0.5,1.23457e+06]
            }
,            {
              "name": "AudioProcessing:NumSamples",
              "unit": "count",
              "values":[512]
            }
,            {
              "name": "AudioProcessing:MainSlot",
              "unit": "us/sample",
              "values":[0.75,1.23457e+06]
            }
,            {
              "name": "AudioProcessing:SlotA",
              "unit": "us/sample",
              "values":[1,1.23457e+06]
            }
,            {
              "name": "AudioProcessing:SlotB",
              "unit": "us/sample",
              "values":[1.25,1.23457e+06]
            }
,            {
              "name": "RenderFrame",
              "unit": "ms",
              "values":[1.1]
            }
,            {
              "name": "RenderFrame::MessageManagerLock",
              "unit": "ms",
              "values":[2.1]
            }
,            {
              "name": "RenderFrame::Repaint",
              "unit": "ms",
              "values":[3.1]
            }
,            {
              "name": "RenderFrame::RenderOpenGL",
              "unit": "ms",
              "values":[4.1]
            }
,            {
              "name": "RenderFrame::SwapBuffers",
              "unit": "ms",
              "values":[5.1]
            }
,            {
              "name": "GPU",
              "unit": "ms",
              "values":[2]
            }
          ]
        }
      ]
    }
  ]
}
)";
    EXPECT_EQ(document, expected);
}

TEST_F(PerformanceManagerTest, DumpOptionsChooseTheDataPoints)
{
    mManager->SetNamedDataPoint("Audio Engine Creation", "ms", 12.5f);
    mManager->SetNamedDataPoint("Boot first message", "s", 0.25f);
    PushAudio(2);
    mManager->DrainQueues();
    const std::vector<std::string> audio = {"AudioProcessing:total time", "AudioProcessing:NumSamples",
                                            "AudioProcessing:MainSlot", "AudioProcessing:SlotA",
                                            "AudioProcessing:SlotB"};
    const std::vector<std::string> render = {"RenderFrame",
                                             "RenderFrame::MessageManagerLock",
                                             "RenderFrame::Repaint",
                                             "RenderFrame::RenderOpenGL",
                                             "RenderFrame::SwapBuffers",
                                             "GPU"};

    DumpOptions named;
    named.mAudio = named.mRender = false;
    const nlohmann::json points = DataPoints(Dump(named), "Unnamed");
    ASSERT_EQ(points.size(), 3u) << points;
    EXPECT_EQ(points["Audio Engine Creation"]["unit"], "ms");
    EXPECT_EQ(points["Audio Engine Creation"]["values"], nlohmann::json::array({12.5}));
    EXPECT_EQ(points["Boot first message"]["unit"], "s") << "a one-character unit is written without its pad";
    EXPECT_EQ(points["Boot first message"]["values"], nlohmann::json::array({0.25}));
    EXPECT_EQ(points["Peak memory"]["unit"], "MB");
    MemoryUsage usage;
    ASSERT_TRUE(mManager->GetMemoryUsage(usage));
    const double peak = points["Peak memory"]["values"][0];
    EXPECT_GT(peak, 1.0);
    EXPECT_LE(peak, static_cast<double>(usage.mPeak) / 1048576.0 * 1.01);

    DumpOptions audioOnly;
    audioOnly.mNamed = audioOnly.mRender = false;
    EXPECT_EQ(Names(Dump(audioOnly)), audio);

    DumpOptions renderOnly;
    renderOnly.mNamed = renderOnly.mAudio = false;
    const std::string renderDocument = Dump(renderOnly);
    EXPECT_EQ(Names(renderDocument), render) << "render is written even without render frames";
    const nlohmann::json renderPoints = DataPoints(renderDocument, "Unnamed");
    for (const std::string& name : render)
        EXPECT_EQ(renderPoints[name]["values"], nlohmann::json::array()) << name;
    EXPECT_NE(renderDocument.find("\"values\":[]\n"), std::string::npos);
}

TEST_F(PerformanceManagerTest, SampleCountsAreOneValueOnlyWhenAllRecordsAgree)
{
    PushAudio(10);
    mManager->DrainQueues();
    DumpOptions options;
    options.mNamed = options.mRender = false;
    nlohmann::json points = DataPoints(Dump(options), "Unnamed");
    EXPECT_EQ(points["AudioProcessing:NumSamples"]["values"], nlohmann::json::array({512}));
    EXPECT_EQ(points["AudioProcessing:total time"]["values"].size(), 10u);

    mManager->PushAudioFrame(MakeAudioFrame(10.0f, 256));
    mManager->DrainQueues();
    points = DataPoints(Dump(options), "Unnamed");
    std::vector<unsigned> counts(10, 512);
    counts.push_back(256);
    EXPECT_EQ(points["AudioProcessing:NumSamples"]["values"], nlohmann::json(counts));
    const std::vector<float> totals = points["AudioProcessing:total time"]["values"];
    EXPECT_EQ(totals.front(), 0.0f);
    EXPECT_EQ(totals.back(), 10.0f);
}

TEST_F(PerformanceManagerTest, RecordingsAreDumpedUntilClearedThenTheWindowsAre)
{
    SingletonLogCapture log(kLogAll);
    DumpOptions keep;
    keep.mNamed = false;
    keep.mClearAfter = false;
    DumpOptions clear = keep;
    clear.mClearAfter = true;
    const auto totals = [](const nlohmann::json& points)
    { return points["AudioProcessing:total time"]["values"].get<std::vector<float>>(); };

    mManager->StartRecording("");
    PushAudio(4);
    mManager->DrainQueues();
    EXPECT_EQ(totals(DataPoints(Dump(keep), "Unnamed")).size(), 4u) << "an empty name records nothing";

    mManager->StartRecording("Take");
    PushAudio(10, kBlock, kRate, 100);
    mManager->PushRenderFrame(MakeRenderFrame(7.0f, 1.0f));
    mManager->DrainQueues();
    mManager->StopRecording();
    PushAudio(5, kBlock, kRate, 200);
    mManager->DrainQueues();

    nlohmann::json points = DataPoints(Dump(keep), "Take");
    std::vector<float> recorded = totals(points);
    ASSERT_EQ(recorded.size(), 10u) << "the recording, not the window";
    EXPECT_EQ(recorded.front(), 100.0f);
    EXPECT_EQ(recorded.back(), 109.0f);
    EXPECT_EQ(points["RenderFrame"]["values"], nlohmann::json::array({8.0}));

    DumpOptions live = keep;
    live.mLiveOnly = true;
    EXPECT_EQ(totals(DataPoints(Dump(live), "Take")).size(), 19u) << "live only: the window (4 + 10 + 5)";

    DataPoints(Dump(clear), "Take");
    points = DataPoints(Dump(keep), "Unnamed");
    recorded = totals(points);
    ASSERT_EQ(recorded.size(), 19u) << "cleared: the window again";
    EXPECT_EQ(recorded.back(), 204.0f);
    EXPECT_TRUE(log.Lines().empty()) << "nothing to warn about: " << log.Lines().size();
}

TEST_F(PerformanceManagerTest, RecordingStateChangesWarnWhenOutOfTurn)
{
    SingletonLogCapture log(kLogAll);
    mManager->StopRecording();
    EXPECT_EQ(log.Count("performance", "warning", "Stopped recording, but no recording was started."), 1);
    mManager->StartRecording("First");
    PushAudio(3);
    mManager->DrainQueues();
    mManager->StartRecording("Second");
    EXPECT_EQ(
        log.Count("performance", "warning",
                  "Starting a new recording while another was active. Discarding previous with name:First"),
        1);
    PushAudio(2);
    mManager->DrainQueues();
    mManager->StopRecording();
    DumpOptions options;
    options.mNamed = options.mRender = false;
    const nlohmann::json points = DataPoints(Dump(options), "Second");
    EXPECT_EQ(points["AudioProcessing:total time"]["values"].size(), 2u)
        << "the first recording was discarded";
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(PerformanceManagerTest, LongRecordingWarnsOnceAndStopsGrowingAtItsLimit)
{
    SingletonLogCapture log(kLogAll);
    mManager->StartRecording("Long");
    const std::size_t drainsToReserve =
        PerformanceManagerImpl::kRecordingReserve / IPerformanceManager::kQueueCapacity;
    const std::size_t drainsToLimit =
        PerformanceManagerImpl::kRecordingLimit / IPerformanceManager::kQueueCapacity;
    AudioFrame frame;
    frame.mProcessMilliseconds = 1.0f;
    frame.mNumSamples = kBlock;
    frame.mSampleRate = kRate;
    const std::string reserveWarning =
        "Reserve size was reached for recording. Recording is too long and will cause a reallocation.";
    for (std::size_t drain = 0; drain < drainsToLimit + 2; ++drain)
    {
        for (std::size_t i = 0; i < IPerformanceManager::kQueueCapacity; ++i)
            mManager->PushAudioFrame(frame);
        mManager->DrainQueues();
        if (drain + 1 == drainsToReserve - 1)
        {
            ASSERT_EQ(log.Count("performance", "warning", reserveWarning), 0)
                << "not before the reserve is full";
        }
    }
    EXPECT_EQ(log.Count("performance", "warning", reserveWarning), 1) << "once, not on every drain";
    EXPECT_EQ(log.Count("performance", "warning",
                        "Recording reached its limit of 4194304 records: later records are not recorded."),
              1);
    EXPECT_EQ(log.Lines().size(), 2u);

    mManager->PushAudioFrame(MakeAudioFrame(5.0f));
    mManager->DrainQueues();
    EXPECT_EQ(LatestAudio(1).at(0).mProcessMilliseconds, 5.0f) << "the window goes on past the limit";

    mManager->StopRecording();
    DumpOptions options;
    options.mNamed = options.mRender = false;
    // Millions of values: counted in the text rather than parsed.
    const std::string document = Dump(options);
    const std::size_t name = document.find("\"AudioProcessing:total time\"");
    const std::size_t begin = document.find("\"values\":[", name);
    const std::size_t end = document.find(']', begin);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(static_cast<std::size_t>(std::count(document.begin() + begin, document.begin() + end, ',')) + 1,
              PerformanceManagerImpl::kRecordingLimit);
}

TEST_F(PerformanceManagerTest, DumpToTheLogOrToAnUnwritableFile)
{
    SingletonLogCapture log(kLogAll);
    mManager->SetNamedDataPoint("Probe", "ms", 2.0f);
    DumpOptions options;
    options.mAudio = options.mRender = false;
    int dumps = 0;
    for (const char* name : {static_cast<const char*>(nullptr), ""})
    {
        ++dumps;
        EXPECT_TRUE(mManager->DumpStatistics(name, options));
        const std::vector<std::string> messages = log.Messages();
        ASSERT_FALSE(messages.empty());
        const std::string& last = messages.back();
        ASSERT_EQ(last.rfind("Stats dump:\n{\n  \"testSuites\": [", 0), 0u) << last;
        EXPECT_NE(last.find("\"name\": \"Probe\""), std::string::npos);
        EXPECT_EQ(log.LinesWith("Stats dump:"), dumps);
        EXPECT_GE(log.Count("performance", "notice", last), 1);
    }

    mManager->StartRecording("Lost");
    PushAudio(3);
    mManager->DrainQueues();
    mManager->StopRecording();
    const std::string unwritable = (mFolder.Path() / "missing" / "dump.json").string();
    EXPECT_FALSE(mManager->DumpStatistics(unwritable.c_str(), options)) << "a failed dump is not a success";
    EXPECT_EQ(log.Count("performance", "error", "Failed to open file for write:" + unwritable), 1);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    options.mAudio = true;
    options.mNamed = false;
    EXPECT_EQ(DataPoints(Dump(options), "Unnamed")["AudioProcessing:total time"]["values"].size(), 3u)
        << "the failed dump still cleared the recording: the window is dumped";
}

TEST_F(PerformanceManagerTest, NamesThatWouldBreakTheDocumentAreEscaped)
{
    const std::string odd = "Load \"Big\" C:\\pack\n";
    mManager->SetNamedDataPoint(odd.c_str(), "\"", 1.0f);
    mManager->StartRecording("Take \"1\"");
    mManager->StopRecording();
    DumpOptions options;
    options.mAudio = options.mRender = false;
    const nlohmann::json points = DataPoints(Dump(options), "Take \"1\"");
    ASSERT_TRUE(points.contains(odd));
    EXPECT_EQ(points[odd]["unit"], "\"");
}

TEST(ProcessMemoryTest, StatusLinesGiveTheResidentFigures)
{
    struct Case
    {
        const char* mStatus;
        bool mRead;
        std::uint64_t mResident;
        std::uint64_t mPeak;
    };
    const Case cases[] = {
        {"Name:\ttest\nVmHWM:\t    2048 kB\nVmRSS:\t    1024 kB\nThreads:\t3\n", true, 1048576, 2097152},
        {"VmRSS: 1 kB\nVmHWM: 3 kB", true, 1024, 3072},
        {"VmRSS:\t1024 kB\n", false, 7, 7},
        {"VmRSS:\tlots kB\nVmHWM:\t2048 kB\n", false, 7, 7},
        {"", false, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mStatus);
        Quenmar::Platform::ProcessMemory memory{7, 7};
        EXPECT_EQ(Quenmar::Platform::ParseProcessStatus(c.mStatus, memory), c.mRead);
        EXPECT_EQ(memory.mResidentBytes, c.mResident);
        EXPECT_EQ(memory.mPeakResidentBytes, c.mPeak);
    }
    Quenmar::Platform::ProcessMemory own;
    ASSERT_TRUE(Quenmar::Platform::ReadProcessMemory(own));
    EXPECT_GT(own.mResidentBytes, 0u);
    EXPECT_GE(own.mPeakResidentBytes, own.mResidentBytes);
}

} // namespace
