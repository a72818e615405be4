#include "Preset/PresetManager.h"
#include "Preset/UsageStatistics.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using nlohmann::json;
using namespace std::chrono_literals;

std::vector<std::string> Keys(const json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(UsageStatistics, EventsTakeTheirContentAndTheCallersFields)
{
    const struct
    {
        const char* mLabel;
        json mContent;
        std::vector<std::string> mKeys;
    } cases[] = {
        {"no content", nullptr, {"Category", "Event", "rev", "ts"}},
        {"text content", "browser", {"Category", "Event", "content", "rev", "ts"}},
        {"object content", {{"rev", 9}, {"slot", 1}}, {"Category", "Event", "rev", "slot", "ts"}},
    };
    for (const auto& c : cases)
    {
        UsageStatistics statistics;
        statistics.AddUsageEventWithContent("Multi", "Convert To Multi", c.mContent, 1);
        const json& document = statistics.GetDocument();
        ASSERT_EQ(Keys(document), std::vector<std::string>{"Events"}) << c.mLabel;
        ASSERT_EQ(document["Events"].size(), 1u) << c.mLabel;
        const json& event = document["Events"][0];
        EXPECT_EQ(Keys(event), c.mKeys) << c.mLabel;
        EXPECT_EQ(event["rev"], 1) << c.mLabel;
        EXPECT_EQ(event["Category"], "Multi") << c.mLabel;
    }
}

TEST(UsageStatistics, ADocumentThatCannotTakeEventsStaysAsItWas)
{
    UsageStatistics statistics;
    statistics.MergeSessionStatistics({{"Events", "not a list"}});
    statistics.AddUsageEvent("Browser", "Search", 1);
    EXPECT_EQ(statistics.GetDocument()["Events"], "not a list");
}

TEST(UsageStatistics, PresetUsageIsTimedFromOnePresetToTheNext)
{
    UsageStatistics statistics;
    const auto start = UsageStatistics::Clock::now();
    PresetDataId none;
    PresetDataId pad;
    pad.mInstrumentId = 5;
    pad.mName = "Pad";
    pad.mType = "Pad";
    statistics.RecordPresetUsage(pad, start); // no timing yet: only starts it
    EXPECT_TRUE(statistics.GetDocument().is_null());
    statistics.RecordPresetUsage(pad, start + 12s);
    statistics.RecordPresetUsage(none, start + 30s); // instrument 0 records nothing
    const json& events = statistics.GetDocument()["Events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["time_used_s"], "12.000000");
    EXPECT_EQ(events[0]["instrument_name"], "Tarvex");
    EXPECT_EQ(events[0]["Event"], "Loaded");
    EXPECT_EQ(events[0]["rev"], 2);
}

TEST(UsageStatistics, SessionRecordIsMergedAndPatchable)
{
    UsageStatistics statistics;
    statistics.MergeSessionStatistics({{"session_data", {{"host", "Test Host"}}}});
    SessionSystemInfo system;
    system.mRamMB = 1025;
    statistics.AddSessionRecord(system, UsageStatistics::Clock::now() + 5s);
    const json& session = statistics.GetDocument()["session_data"];
    EXPECT_EQ(session["host"], "Test Host");
    EXPECT_EQ(session["ram_mb"], 1025);
    EXPECT_GE(session["duration_s"].get<int>(), 5);
    EXPECT_EQ(session["Date"].get<std::string>().find('\n'), std::string::npos);
    statistics.MergeSessionStatistics({{"session_data", {{"os", nullptr}}}});
    EXPECT_FALSE(statistics.GetDocument()["session_data"].contains("os"));
}

TEST(UsageStatistics, TheSessionEndsWithTheCurrentPresetsUseAndTheSessionRecord)
{
    PresetManager manager;
    PresetData pad;
    pad.mId.mInstrumentId = 5;
    pad.mId.mName = "Pad";
    manager.SetCurrentPreset(pad, "/presets/Pad", 0);
    SessionSystemInfo system;
    system.mRamMB = 2048;
    manager.FinishSession(system);
    const json& document = manager.GetUsageStatistics().GetDocument();
    ASSERT_EQ(document["Events"].size(), 1u);
    EXPECT_EQ(document["Events"][0]["Event"], "Loaded");
    EXPECT_EQ(document["session_data"]["ram_mb"], 2048);
}

} // namespace
