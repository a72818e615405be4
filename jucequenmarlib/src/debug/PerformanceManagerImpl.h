#pragma once

#include "perf/IPerformanceManager.h"

#include <array>
#include <cstdint>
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

private:
    mutable std::mutex mMutex;
    std::unordered_map<std::string, NamedValue> mValues;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
