#include "perf/PerfLoggerConf.h"

#include "log/CLog.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace Quenmar
{

namespace
{

constexpr int32_t kDefaultHeight = 4;
constexpr int32_t kDefaultBarCount = 10;
constexpr int64_t kDefaultTimeMax = 1000000;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The leading integer of a text, like atoi, but clamped instead of overflowing.
int32_t ReadInteger(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The number at the start of a text (like strtod, independent of the locale) and the rest as its unit.
void SplitNumberAndUnit(const std::string& text, double& number, std::string& unit)
{
    number = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
    {
        ++first;
    }
    const std::from_chars_result result = std::from_chars(first, last, number);
    if (result.ec == std::errc())
    {
        unit.assign(result.ptr, last);
        return;
    }
    number = 0.0;
    unit = text;
}

// Prints a refused setting and leaves a line in the log as well.
void Refuse(std::ostream& messages, const std::string& message)
{
    messages << message << std::endl;
    CLog::GetInstance().Log("perf", LogLevel::Warning, message);
}

} // namespace

void PerfLoggerConf::ReadConfFile(std::istream& in, PerfSettingsTable& table)
{
    std::string token;
    while (in >> token)
    {
        std::string rest;
        std::getline(in, rest);
        const bool isKey =
            token[0] != '#' && token[0] != '/' && token.size() > 4 && StartsWith(token, "PERF_");
        if (!isKey)
        {
            continue;
        }
        const size_t start = rest.find_first_not_of(" \t");
        rest = start == std::string::npos ? std::string() : rest.substr(start);
        std::string value;
        if (!rest.empty() && rest[0] == '"')
        {
            const size_t close = rest.find('"', 1);
            value = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        }
        else
        {
            // A carriage return also ends the value, so that files written on Windows read the same.
            value = rest.substr(0, rest.find_first_of(" \t#/\r"));
        }
        table[token] = value;
    }
}

void PerfLoggerConf::ApplySettings(const PerfSettingsTable& table, std::ostream& messages)
{
    auto setting = [&table](const char* key) -> std::string
    {
        if (const char* environment = std::getenv(key))
        {
            return environment;
        }
        const auto found = table.find(key);
        return found == table.end() ? std::string() : found->second;
    };

    mEnabled = setting("PERF_LOGGER") == "1";
    mColors = setting("PERF_LOGGER_COLOR") != "0";
    mHistogramName = setting("PERF_HISTO");
    if (mHistogramName.empty())
    {
        return;
    }

    // The height divides the bars' scale and the bar count indexes the meter's fixed counters:
    // values that would break either are refused.
    const std::string height = setting("PERF_HISTO_HEIGHT");
    mHeight = height.empty() ? kDefaultHeight : ReadInteger(height);
    if (mHeight < 1)
    {
        Refuse(messages, "PerfLogger error: PERF_HISTO_HEIGHT must be at least 1, " + height + " refused, " +
                             std::to_string(kDefaultHeight) + " used.");
        mHeight = kDefaultHeight;
    }
    const std::string bars = setting("PERF_HISTO_NB_BARS");
    mBarCount = bars.empty() ? kDefaultBarCount : ReadInteger(bars);
    if (mBarCount < 1 || mBarCount > kMaxBars)
    {
        Refuse(messages, "PerfLogger error: PERF_HISTO_NB_BARS must lie between 1 and " +
                             std::to_string(kMaxBars) + ", " + bars + " refused, " +
                             std::to_string(kDefaultBarCount) + " used.");
        mBarCount = kDefaultBarCount;
    }

    const std::string glyphs = setting("PERF_HISTO_CHARSET");
    if (glyphs.empty() || glyphs == "FillBlock")
    {
        mGlyphSet = PerfGlyphSet::FillBlock;
    }
    else if (glyphs == "Shaded")
    {
        mGlyphSet = PerfGlyphSet::Shaded;
    }
    else if (glyphs == "Ascii")
    {
        mGlyphSet = PerfGlyphSet::Ascii;
    }
    else
    {
        messages << "PerfLogger error: unknown PERF_HISTO_CHARSET : " << glyphs << std::endl;
        mGlyphSet = PerfGlyphSet::FillBlock;
    }

    const std::string minimum = setting("PERF_HISTO_MIN");
    const std::string maximum = setting("PERF_HISTO_MAX");
    if (minimum.empty() || maximum.empty())
    {
        messages
            << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is not empty."
            << std::endl;
        mBudgetMin = 0.0f;
        mBudgetMax = 1.0f;
        mTimeMin = 0;
        mTimeMax = kDefaultTimeMax;
        return;
    }
    double minNumber = 0.0;
    double maxNumber = 0.0;
    std::string minUnit;
    std::string maxUnit;
    SplitNumberAndUnit(minimum, minNumber, minUnit);
    SplitNumberAndUnit(maximum, maxNumber, maxUnit);
    if (minUnit == "%")
    {
        if (maxUnit != "%")
        {
            messages << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit."
                     << std::endl;
            maxNumber = 100.0;
        }
        mBudgetMin = static_cast<float>(minNumber * 0.01);
        mBudgetMax = static_cast<float>(maxNumber * 0.01);
        return;
    }
    int64_t nanoseconds = 0;
    mTimeMin = ParseDurationSetting(minNumber, minUnit, nanoseconds, messages) ? nanoseconds : 0;
    mTimeMax =
        ParseDurationSetting(maxNumber, maxUnit, nanoseconds, messages) ? nanoseconds : kDefaultTimeMax;
}

bool ParseDurationSetting(double number, const std::string& unit, int64_t& nanoseconds,
                          std::ostream& messages)
{
    auto tooBig = [&]()
    {
        // The number as a default stream writes it, with a '.' whatever the process locale.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << number;
        messages << "PerfLogger error: " << text.str() << unit << " is too big for a measure duration."
                 << std::endl;
        return false;
    };
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // Beyond +-2^63 (and for NaN) the integer part has no int64 value at all.
    if (!(number <= kLimit) || number < -kLimit)
    {
        return tooBig();
    }
    int64_t factor = 0;
    if (unit == "ns")
    {
        factor = 1;
    }
    else if (unit == "us")
    {
        factor = 1000;
    }
    else if (unit == "ms")
    {
        factor = 1000000;
    }
    else if (unit == "s")
    {
        factor = 1000000000;
    }
    else
    {
        messages
            << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: %, ns, us, "
               "ms, s."
            << std::endl;
        return false;
    }
    const double whole = std::trunc(number);
    if (whole >= kLimit || whole < -kLimit)
    {
        return tooBig();
    }
    const int64_t integer = static_cast<int64_t>(whole);
    if (INT64_MAX / factor < integer || INT64_MIN / factor > integer)
    {
        return tooBig();
    }
    nanoseconds = integer * factor;
    return true;
}

} // namespace Quenmar
