// A delay line that is cleared or sized again reads back only +0.0, whatever
// was written before: the line skips zeroing a buffer it knows is untouched,
// and must not take a written one (negative zeros included) for untouched.

#include "modules/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr double kRate = 48000.0;
constexpr double kCapacityMs = 10.0;

/// Every position of the line, read as the newest sample and each delay behind it.
bool ReadsOnlyPositiveZeros(const DelayLine& line)
{
    for (int k = 0; k < line.Length() - 3; ++k)
    {
        const float value = line.Read(k / line.SamplesPerMs());
        if (value != 0.0f || std::signbit(value))
            return false;
    }
    return true;
}

TEST(DelayLineTest, ClearingOrSizingAgainLeavesOnlyZerosWhateverWasWritten)
{
    struct Writing
    {
        std::string mName;
        std::function<void(DelayLine&)> mWrite;
    };
    const std::vector<Writing> writings = {
        {"nothing", [](DelayLine&) {}},
        {"one sample", [](DelayLine& line) { line.Write(0.5f); }},
        {"negative zeros only",
         [](DelayLine& line)
         {
             for (int n = 0; n < 3 * line.Length(); ++n)
                 line.Write(-0.0f);
         }},
        {"a full turn and a half",
         [](DelayLine& line)
         {
             for (int n = 0; n < line.Length() * 3 / 2; ++n)
                 line.Write(static_cast<float>(n % 7) - 3.0f);
         }},
        {"exactly one turn",
         [](DelayLine& line)
         {
             for (int n = 0; n < line.Length(); ++n)
                 line.Write(1.0f);
         }},
    };
    const std::vector<std::pair<std::string, std::function<void(DelayLine&)>>> resets = {
        {"Clear", [](DelayLine& line) { line.Clear(); }},
        {"same rate", [](DelayLine& line) { line.SetSampleRate(kRate); }},
        {"other rate", [](DelayLine& line) { line.SetSampleRate(kRate / 2); }},
        {"Create again", [](DelayLine& line) { line.Create(kRate, kCapacityMs, DelayLine::ReadMode::Raw); }},
    };
    for (const Writing& writing : writings)
        for (const auto& [resetName, reset] : resets)
        {
            DelayLine line;
            line.Create(kRate, kCapacityMs, DelayLine::ReadMode::Raw);
            writing.mWrite(line);
            reset(line);
            EXPECT_TRUE(ReadsOnlyPositiveZeros(line)) << writing.mName << ", then " << resetName;
            EXPECT_TRUE(line.IsSilent()) << writing.mName << ", then " << resetName;
            // Written again after the reset, the line holds the new sample.
            line.Write(0.25f);
            EXPECT_EQ(line.Read(0.0), 0.25f) << writing.mName << ", then " << resetName;
        }
}

} // namespace
} // namespace Quenmar::Processor::Test

namespace Quenmar::Processor::Test
{
namespace
{
// A silent line moved on by AdvanceSilent reads as one fed that many zeros,
// for advances inside a turn, up to its end and across it.
TEST(DelayLineTest, AdvancingASilentLineIsWritingZeros)
{
    for (const int count : {1, 43, 44, 399, 400, 401, 1000, 1237})
    {
        DelayLine advanced;
        DelayLine written;
        for (DelayLine* line : {&advanced, &written})
        {
            line->Create(40000.0, 10.0, DelayLine::ReadMode::Raw); // 400 samples
            for (int n = 0; n < 157; ++n)
                line->Write(0.0f);
        }
        advanced.AdvanceSilent(count);
        for (int n = 0; n < count; ++n)
            written.Write(0.0f);
        for (int n = 0; n < 450; ++n)
        {
            const float value = 0.001f * static_cast<float>(n + 1);
            advanced.Write(value);
            written.Write(value);
            for (const double ms : {0.0, 0.5, 3.3, 9.9})
                ASSERT_EQ(advanced.Read(ms), written.Read(ms)) << count << " zeros, then " << n << " writes";
        }
    }
}
} // namespace
} // namespace Quenmar::Processor::Test
