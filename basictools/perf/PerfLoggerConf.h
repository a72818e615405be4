#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace Quenmar
{

/// Glyph sets of the text histogram.
enum class PerfGlyphSet : int32_t
{
    FillBlock = 0, ///< a space and the eight lower block elements
    Shaded = 1,    ///< a space, light, medium and dark shade, full block
    Ascii = 2,     ///< " _.:!|"
};

/// The part of the settings that a meter copies when its histogram is set up.
struct PerfHistogramSettings
{
    /// Bars between the range ends ("PERF_HISTO_NB_BARS", 1 to kMaxBars).
    int32_t mBarCount = 10;
    /// Rows of the histogram ("PERF_HISTO_HEIGHT", at least 1).
    int32_t mHeight = 4;
    /// Range of a time column, in nanoseconds.
    int64_t mTimeMin = 0;
    int64_t mTimeMax = 1000000;
    /// Range of a budget column, as fractions of the budget.
    float mBudgetMin = 0.0f;
    float mBudgetMax = 100.0f;
    PerfGlyphSet mGlyphSet = PerfGlyphSet::FillBlock;

    static constexpr int32_t kMaxBars = 20;
};

/// Key -> value of the "PERF_" lines of "log.conf".
using PerfSettingsTable = std::map<std::string, std::string>;

/// The performance logger's settings: the "PERF_" lines of "log.conf", overridden by environment
/// variables of the same names.
struct PerfLoggerConf : PerfHistogramSettings
{
    bool mEnabled = false;      ///< "PERF_LOGGER" is "1"
    bool mColors = true;        ///< "PERF_LOGGER_COLOR" is not "0"
    std::string mHistogramName; ///< "PERF_HISTO": the column that gets a histogram; empty = none

    /// Reads the "PERF_" lines of a configuration stream into the table (a later line with the same
    /// key replaces the earlier value); every other line is skipped.
    static void ReadConfFile(std::istream& in, PerfSettingsTable& table);

    /// Applies the settings, each looked up first in the environment (a variable that is set, even
    /// empty, wins) and then in the table. Configuration errors are printed to the messages stream
    /// and fall back to usable values.
    void ApplySettings(const PerfSettingsTable& table, std::ostream& messages);
};

/// Converts a number and a unit ("ns", "us", "ms", "s") into nanoseconds; the number is cut to an
/// integer before it is scaled. Prints the reason to the messages stream and returns false when the
/// unit is unknown or the duration does not fit.
bool ParseDurationSetting(double number, const std::string& unit, int64_t& nanoseconds,
                          std::ostream& messages);

} // namespace Quenmar
