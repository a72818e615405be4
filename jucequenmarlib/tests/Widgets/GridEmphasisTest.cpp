// The grid rules the envelope, function, step and tracer widgets share:
// which vertical lines of a grid stand out, and a colour faded by a factor,
// against plain written-out references.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr float kWhole = 1.0f;
constexpr float kFaint = 0.35f;
constexpr float kHalf = 0.675f;

// Every line of a grid, written out by hand.
struct ColumnCase
{
    std::uint64_t columns;
    std::vector<float> factors; // lines 0 .. columns
};

std::vector<float> Repeat(const std::vector<float>& pattern, std::uint64_t columns)
{
    std::vector<float> out;
    for (std::uint64_t i = 0; i <= columns; ++i)
        out.push_back(pattern[i % pattern.size()]);
    return out;
}

TEST(GridEmphasisTest, ColumnFactorOfEveryLineMatchesTheWrittenOutGrids)
{
    const std::vector<ColumnCase> cases = {
        {1, {kWhole, kWhole}},
        {4, {kWhole, kWhole, kWhole, kWhole, kWhole}},
        {11, std::vector<float>(12, kWhole)},
        {12, Repeat({kWhole, kFaint, kFaint}, 12)},
        {16, Repeat({kWhole, kFaint, kFaint, kFaint}, 16)},
        {32, Repeat({kWhole, kFaint, kFaint, kFaint, kHalf, kFaint, kFaint, kFaint}, 32)},
        // Any other count from 12 up: every eighth line, no half lines and no thirds.
        {13, Repeat({kWhole, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint}, 13)},
        {24, Repeat({kWhole, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint}, 24)},
        {64, Repeat({kWhole, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint, kFaint}, 64)},
    };
    for (const ColumnCase& c : cases)
    {
        ASSERT_EQ(c.factors.size(), c.columns + 1);
        for (std::uint64_t i = 0; i <= c.columns; ++i)
            EXPECT_FLOAT_EQ(GridEmphasis::ColumnFactor(i, c.columns), c.factors[i])
                << c.columns << " columns, line " << i;
    }
}

TEST(GridEmphasisTest, ScaleAlphaRoundsToTheNearestByteWithinRange)
{
    struct Case
    {
        std::uint8_t alpha;
        float factor;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {200, kFaint, 70},  {255, kHalf, 172},                   // 172.125
        {100, kHalf, 68},                                        // 67.5 rounds up
        {255, kWhole, 255}, {0, kWhole, 0},    {200, 2.0f, 255}, // capped
        {200, -1.0f, 0},                                         // never wraps below 0
    };
    const juce::Colour rgb(0x12, 0x34, 0x56);
    for (const Case& c : cases)
    {
        const juce::Colour faded = GridEmphasis::ScaleAlpha(rgb.withAlpha(c.alpha), c.factor);
        EXPECT_EQ(faded.getAlpha(), c.expected) << int(c.alpha) << " x " << c.factor;
        EXPECT_EQ(faded.getRed(), 0x12);
        EXPECT_EQ(faded.getGreen(), 0x34);
        EXPECT_EQ(faded.getBlue(), 0x56);
    }
}

TEST(GridEmphasisTest, AHalfWayAlphaGoesUpwardOrToTheEvenNeighbourAsAsked)
{
    // Halves upward for the grids and fades; to the even neighbour for the
    // widgets whose fades were always rounded that way (the partial
    // selector's active item, the knobs' and bars' spans, a text's glow).
    struct Case
    {
        std::uint8_t alpha;
        float factor;
        AlphaHalves halves;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {253, 0.5f, AlphaHalves::Upward, 127},  {253, 0.5f, AlphaHalves::ToEven, 126},  // 126.5
        {254, 0.75f, AlphaHalves::Upward, 191}, {254, 0.75f, AlphaHalves::ToEven, 190}, // 190.5
        {255, 0.5f, AlphaHalves::ToEven, 128},                                          // 127.5
        {255, 0.75f, AlphaHalves::ToEven, 191},                                         // 191.25
        {200, 2.0f, AlphaHalves::ToEven, 255},  {200, -1.0f, AlphaHalves::ToEven, 0},   // within range
    };
    const juce::Colour rgb(0x12, 0x34, 0x56);
    for (const Case& c : cases)
    {
        const juce::Colour faded = ScaleAlpha(rgb.withAlpha(c.alpha), c.factor, c.halves);
        EXPECT_EQ(faded.getAlpha(), c.expected) << int(c.alpha) << " x " << c.factor
                                                << (c.halves == AlphaHalves::Upward ? " upward" : " to even");
        EXPECT_EQ(faded.withAlpha(std::uint8_t{0xFF}), rgb.withAlpha(std::uint8_t{0xFF}));
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
