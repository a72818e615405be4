#pragma once

#include "perf/IPerformanceManager.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quenmar::JuceQuenmarLib::Performance
{

/// The performance manager of one plug-in instance: a table of named values
/// guarded by one lock.
class PerformanceManagerImpl : public IPerformanceManager
{
public:
    /// One named value: the unit's first two characters (zero-padded), the
    /// number of reports (saturating at 65535) and the last value.
    struct NamedValue
    {
        std::array<char, 2> mUnit{};
        std::uint16_t mCount = 0;
        float mValue = 0.0f;
    };

    void ReportValue(const char* name, const char* unit, float value) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        NamedValue& entry = mValues[name ? name : ""];
        entry.mUnit = {};
        for (std::size_t i = 0; unit != nullptr && i < entry.mUnit.size() && unit[i] != '\0'; ++i)
        {
            entry.mUnit[i] = unit[i];
        }
        entry.mValue = value;
        if (entry.mCount < UINT16_MAX)
        {
            ++entry.mCount;
        }
    }

    /// The entry of that name, if any value was reported under it.
    std::optional<NamedValue> FindValue(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto it = mValues.find(name);
        if (it == mValues.end())
        {
            return std::nullopt;
        }
        return it->second;
    }

    // ---- Recording (the remote console's perf commands) -------------------------------------
    /// What a dump writes, in the console's order.
    struct DumpOptions
    {
        bool mAudioStatistics = true;
        bool mRenderingStatistics = true;
        bool mNamedDataPoints = true;
        bool mFourth = false;
        bool mFifth = true;
    };

    void StartRecording(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRecordingName = name;
        mRecording = true;
    }
    /// Stopping without a recording is allowed (nothing changes).
    void StopRecording()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRecording = false;
    }
    bool IsRecording() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRecording;
    }
    void ClearNamedValues()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mValues.clear();
    }

    /// Writes what the manager holds as JSON: the recording's name, and the
    /// sections the options ask for. False when the file cannot be written.
    bool Dump(const std::string& path, const DumpOptions& options) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        std::lock_guard<std::mutex> lock(mMutex);
        out << "{\"recording\":" << Quoted(mRecordingName);
        if (options.mAudioStatistics)
            out << ",\"audio\":[]";
        if (options.mRenderingStatistics)
            out << ",\"rendering\":[]";
        if (options.mNamedDataPoints)
        {
            out << ",\"named_data_points\":{";
            const char* separator = "";
            for (const auto& [name, value] : mValues)
            {
                const std::string unit(value.mUnit.data(), ::strnlen(value.mUnit.data(), value.mUnit.size()));
                char number[32];
                std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value.mValue));
                out << separator << Quoted(name) << ":{\"unit\":" << Quoted(unit)
                    << ",\"count\":" << value.mCount << ",\"value\":" << number << "}";
                separator = ",";
            }
            out << "}";
        }
        out << "}\n";
        return static_cast<bool>(out.flush());
    }

private:
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "\"";
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                quoted += '\\';
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                quoted += escape;
                continue;
            }
            quoted += c;
        }
        return quoted + "\"";
    }

    mutable std::mutex mMutex;
    std::string mRecordingName;
    bool mRecording = false;
    std::unordered_map<std::string, NamedValue> mValues;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
