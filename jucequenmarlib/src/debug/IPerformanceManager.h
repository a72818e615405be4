#pragma once

namespace Quenmar::JuceQuenmarLib::Performance
{

/// The developer tools' collector of performance measurements. Only the named
/// values are declared so far; any thread may report.
class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;

    /// Stores a named value with a short unit ("ms", "s"); only the first two
    /// characters of the unit are kept. Never fails.
    virtual void ReportValue(const char* name, const char* unit, float value) = 0;
};

} // namespace Quenmar::JuceQuenmarLib::Performance
