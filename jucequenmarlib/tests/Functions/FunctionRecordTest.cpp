// The stored function record: round trips, and blocks whose count or size
// does not fit the 72-point record are clamped or refused instead of being
// read or written past their ends.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "StoredFunctionBlock.h"
#include "widgets/functions/FunctionRecord.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST(FunctionRecordTest, RoundTripsStoredPoints)
{
    const std::vector<float> values = {0.0f, 0.25f, 0.5f, 0.4f, 1.0f, 0.9f, 0.75f, 0.0f, 0.1f};
    const auto stored = StoredFunctionBlock(3, values, FunctionRecord::kBytes);
    FunctionRecord record;
    ASSERT_TRUE(record.Read(stored.data(), stored.size()));
    EXPECT_EQ(record.count, 3u);
    EXPECT_EQ(record.entries[1].x, 0.4f);
    EXPECT_EQ(record.entries[1].y, 1.0f);
    EXPECT_EQ(record.entries[1].curve, 0.9f);
    EXPECT_EQ(record.entries[3].curve, 0.0f);
    EXPECT_EQ(record.Write(stored.size()), stored);
    EXPECT_EQ(FunctionRecord::kBytes, 868u);
    EXPECT_EQ(FunctionRecord().entries[71].curve, 0.5f);
}

TEST(FunctionRecordTest, ClampsTheCountToTheRecordAndTheBlock)
{
    struct Case
    {
        std::uint32_t count;
        std::size_t size;
        std::uint32_t read;
    };
    const Case cases[] = {
        {1000, FunctionRecord::kBytes, 72}, // beyond the record
        {0xFFFFFFFFu, 2000, 72},            // a larger block still holds 72 at most
        {10, 4 + 12 * 3, 3},                // beyond what the block holds
        {5, 4 + 12 * 5 - 1, 4},             // a partial last entry is not read
        {2, 4, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<float> values(c.size > 4 ? (c.size - 4) / 4 : 0, 0.5f);
        const auto block = StoredFunctionBlock(c.count, values, c.size);
        FunctionRecord record;
        ASSERT_TRUE(record.Read(block.data(), block.size())) << c.count;
        EXPECT_EQ(record.count, c.read) << c.count << " in " << c.size;
    }
}

TEST(FunctionRecordTest, RefusesBlocksWithoutACount)
{
    FunctionRecord record;
    record.count = 2;
    const std::uint8_t three[3] = {1, 0, 0};
    EXPECT_FALSE(record.Read(three, sizeof three));
    EXPECT_FALSE(record.Read(nullptr, 0));
    EXPECT_EQ(record.count, 2u);
    EXPECT_TRUE(record.Write(3).empty());
}

TEST(FunctionRecordTest, WritesExactlyTheParameterSize)
{
    FunctionRecord record;
    record.count = 3;
    record.entries[0] = {0.1f, 0.2f, 0.3f};
    // A larger parameter gets the record and zeros; nothing past the record is read.
    const auto large = record.Write(2000);
    ASSERT_EQ(large.size(), 2000u);
    FunctionRecord back;
    ASSERT_TRUE(back.Read(large.data(), large.size()));
    EXPECT_EQ(back.count, 3u);
    EXPECT_EQ(back.entries[0].y, 0.2f);
    EXPECT_TRUE(std::all_of(large.begin() + 4 + 12 * 3, large.end(), [](std::uint8_t b) { return b == 0; }));
    // A smaller one stores the points that fit and says so in its count.
    const auto small = record.Write(4 + 12 * 2 + 5);
    ASSERT_EQ(small.size(), 33u);
    std::uint32_t count = 0;
    std::memcpy(&count, small.data(), sizeof count);
    EXPECT_EQ(count, 2u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
