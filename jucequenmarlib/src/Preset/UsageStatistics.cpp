#include "Preset/UsageStatistics.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kPresetUsageRevision = 2;
constexpr int kSessionRevision = 2;

std::string SecondsText(std::int64_t seconds)
{
    return FormatFixed(static_cast<double>(seconds), kFixedDecimals);
}

std::string LocalDateText()
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    std::string text = ctime_r(&now, buffer) != nullptr ? buffer : "";
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}
} // namespace

void UsageStatistics::AddUsageEventWithContent(const std::string& category, const std::string& event,
                                               nlohmann::json content, int revision)
{
    const std::string contentText = content.dump();
    try
    {
        nlohmann::json entry = content.is_object() ? std::move(content) : nlohmann::json::object();
        if (!content.is_null() && !content.is_object())
            entry["content"] = std::move(content);
        entry["ts"] = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        entry["rev"] = revision;
        entry["Event"] = event;
        entry["Category"] = category;
        if (!mDocument.is_object())
            mDocument = nlohmann::json::object();
        nlohmann::json& events = mDocument["Events"];
        if (events.is_null())
            events = nlohmann::json::array();
        events.push_back(std::move(entry));
    }
    catch (const std::exception& error)
    {
        PresetLog::Log("stats", LogLevel::Error, "Error while adding stats ", contentText, " : ",
                       error.what());
    }
}

void UsageStatistics::RecordPresetUsage(const PresetDataId& previous, Clock::time_point now)
{
    if (mUsageTimingStarted && previous.mInstrumentId != 0)
    {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - mUsageStart).count();
        nlohmann::json content = {
            {"instrument_name", previous.mInstrumentId > 0
                                    ? GetInstrumentTableName(static_cast<unsigned>(previous.mInstrumentId))
                                    : std::string()},
            {"preset_name", previous.mName},
            {"type_name", previous.mType},
            {"time_used_s", SecondsText(seconds)},
        };
        AddUsageEventWithContent("Preset", "Loaded", std::move(content), kPresetUsageRevision);
    }
    mUsageStart = now;
    mUsageTimingStarted = true;
}

void UsageStatistics::AddSessionRecord(const SessionSystemInfo& system, Clock::time_point now)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - mSessionStart).count();
    nlohmann::json record = {
        {"Date", LocalDateText()},
        {"duration_s", static_cast<std::int32_t>(seconds)},
        {"rev", kSessionRevision},
        {"os", system.mOs},
        {"is_64", true},
        {"cpu_name", system.mCpuName},
        {"cpu_speed_mhz", system.mCpuSpeedMHz},
        {"cpu_logical_nb", system.mLogicalCpus},
        {"cpu_physical_nb", system.mPhysicalCpus},
        {"ram_mb", system.mRamMB},
    };
    MergeSessionStatistics({{"session_data", std::move(record)}});
}

} // namespace Quenmar::JuceQuenmarLib
