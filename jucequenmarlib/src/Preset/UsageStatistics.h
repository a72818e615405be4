#pragma once

#include "Preset/PresetDataId.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// What the session record says about the machine; the front end fills it
/// from the system's statistics.
struct SessionSystemInfo
{
    std::string mOs = "Unknown OS";
    std::string mCpuName;
    std::int64_t mCpuSpeedMHz = 0;
    std::int64_t mLogicalCpus = 0;
    std::int64_t mPhysicalCpus = 0;
    std::int64_t mRamMB = 0;
};

/// The usage statistics of one plug-in instance: a JSON document with the
/// list of "Events" (presets used and for how long, conversions, browser and
/// hardware actions) and the "session_data" record.
///
/// Threads: the message thread only (callers elsewhere post there).
class UsageStatistics
{
public:
    using Clock = std::chrono::steady_clock;

    /// Applies a JSON Merge Patch to the document.
    void MergeSessionStatistics(const nlohmann::json& patch) { mDocument.merge_patch(patch); }
    void AddUsageEvent(const std::string& category, const std::string& event, int revision)
    {
        AddUsageEventWithContent(category, event, nullptr, revision);
    }
    /// Appends an event: the content's members (or the content under
    /// "content"), then "ts", "rev", "Event" and "Category". A document that
    /// cannot take it is left as it was (logged).
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  nlohmann::json content, int revision);

    /// The previous preset's time of use becomes a "Preset"/"Loaded" event
    /// (none for instrument 0); the timing restarts for the preset now current.
    void RecordPresetUsage(const PresetDataId& previous, Clock::time_point now = Clock::now());
    /// The termination record, merged under "session_data".
    void AddSessionRecord(const SessionSystemInfo& system, Clock::time_point now = Clock::now());

    const nlohmann::json& GetDocument() const { return mDocument; }

private:
    nlohmann::json mDocument;
    Clock::time_point mSessionStart = Clock::now();
    Clock::time_point mUsageStart;
    bool mUsageTimingStarted = false;
};

} // namespace Quenmar::JuceQuenmarLib
