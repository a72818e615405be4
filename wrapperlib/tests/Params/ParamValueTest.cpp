#include "wrapperlib/src/Params/ParamValue.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using Quenmar::WrapperLib::ParamValue;
using Quenmar::WrapperLib::Testing::LogCapture;

namespace
{
std::vector<uint8_t> Bytes(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

std::vector<uint8_t> DataOf(const ParamValue& value)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST(ParamValueTest, DefaultIsFloatZeroOfFourBytes)
{
    ParamValue value;
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetFloat(), 0.0f);
    EXPECT_EQ(value.GetLength(), 4u);
}

TEST(ParamValueTest, StorageKindFollowsTheSixteenByteBoundary)
{
    struct Case
    {
        size_t length;
        ParamValue::Kind kind;
    };
    for (const Case& c : {Case{0, ParamValue::Kind::InlineData}, Case{1, ParamValue::Kind::InlineData},
                          Case{16, ParamValue::Kind::InlineData}, Case{17, ParamValue::Kind::HeapData},
                          Case{1020, ParamValue::Kind::HeapData}})
    {
        const auto bytes = Bytes(c.length);
        ParamValue value(bytes.data(), bytes.size());
        EXPECT_EQ(value.GetKind(), c.kind) << c.length;
        EXPECT_EQ(value.GetLength(), c.length);
        EXPECT_EQ(DataOf(value), bytes);
        if (c.kind == ParamValue::Kind::HeapData)
        {
            EXPECT_EQ(value.GetCapacity(), c.length);
        }
    }
}

TEST(ParamValueTest, HeapBlockIsReusedOnlyBetweenHalfAndFullCapacity)
{
    const auto fifty = Bytes(50);
    struct Case
    {
        size_t newLength;
        size_t capacityAfter;
    };
    // Capacity 50: 20 bytes reallocate (50 > 40), 30 and 50 reuse, 60 reallocates.
    for (const Case& c : {Case{20, 20}, Case{25, 50}, Case{30, 50}, Case{50, 50}, Case{60, 60}})
    {
        ParamValue value(fifty.data(), fifty.size());
        const auto bytes = Bytes(c.newLength, 100);
        value.SetData(bytes.data(), bytes.size());
        EXPECT_EQ(value.GetCapacity(), c.capacityAfter) << c.newLength;
        EXPECT_EQ(DataOf(value), bytes);
    }
}

TEST(ParamValueTest, SmallDataAndFloatsFreeTheHeapBlock)
{
    const auto big = Bytes(40);
    ParamValue value(big.data(), big.size());
    const auto small = Bytes(16, 7);
    value.SetData(small.data(), small.size());
    EXPECT_EQ(value.GetKind(), ParamValue::Kind::InlineData);
    EXPECT_EQ(DataOf(value), small);

    value.SetData(big.data(), big.size());
    value.SetFloat(0.25f);
    EXPECT_TRUE(value.IsFloat());
    EXPECT_EQ(value.GetLength(), 4u);
    EXPECT_EQ(value.GetFloat(), 0.25f);
}

TEST(ParamValueTest, NullSourceStoresZeroBytes)
{
    ParamValue inlineValue(nullptr, 8);
    EXPECT_EQ(inlineValue.GetKind(), ParamValue::Kind::InlineData);
    EXPECT_EQ(DataOf(inlineValue), std::vector<uint8_t>(8, 0));

    ParamValue heapValue;
    heapValue.SetData(nullptr, 30);
    EXPECT_EQ(heapValue.GetKind(), ParamValue::Kind::HeapData);
    EXPECT_EQ(DataOf(heapValue), std::vector<uint8_t>(30, 0));
}

TEST(ParamValueTest, FloatGivesItsFourBytes)
{
    ParamValue value(1.5f);
    const float f = 1.5f;
    std::vector<uint8_t> expected(4);
    std::memcpy(expected.data(), &f, 4);
    EXPECT_EQ(DataOf(value), expected);
}

TEST(ParamValueTest, GetFloatOnDataLogsAndAnswersZero)
{
    LogCapture log;
    const auto bytes = Bytes(4);
    ParamValue value(bytes.data(), bytes.size());
    EXPECT_EQ(value.GetFloat(), 0.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].mCategory, "internal");
    EXPECT_EQ(log.Lines()[0].mText, "GetFloat called on a ParamValue containing data.");
    EXPECT_EQ(DataOf(value), bytes);
}

TEST(ParamValueTest, Equality)
{
    const float half = 0.5f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto big = Bytes(20);
    ParamValue heap(big.data(), big.size());
    ParamValue heapCopy(big.data(), big.size());
    ParamValue shorter(big.data(), 19);
    const auto sixteen = Bytes(16);
    ParamValue inlineSixteen(sixteen.data(), sixteen.size());
    ParamValue heapSixteen(big.data(), big.size());
    heapSixteen.SetData(sixteen.data(), 16);

    struct Case
    {
        const char* what;
        ParamValue a;
        ParamValue b;
        bool equal;
    };
    const Case cases[] = {
        {"same floats", ParamValue(0.5f), ParamValue(0.5f), true},
        {"different floats", ParamValue(0.5f), ParamValue(0.25f), false},
        {"float and its bytes", ParamValue(0.5f), ParamValue(&half, 4), false},
        {"two NaN", ParamValue(nan), ParamValue(nan), true},
        {"NaN and 0.5", ParamValue(nan), ParamValue(0.5f), true},
        {"equal heap data", heap, heapCopy, true},
        {"different lengths", heap, shorter, false},
        {"inline and reused block", inlineSixteen, heapSixteen, true},
        {"different bytes", ParamValue(sixteen.data(), 4), ParamValue(big.data() + 1, 4), false},
        {"empty data", ParamValue(nullptr, 0), ParamValue(big.data(), 0), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST(ParamValueTest, CopiesAreExactAndMovesLeaveAFloatZero)
{
    const auto big = Bytes(64);
    ParamValue source(big.data(), big.size());
    source.SetData(big.data(), 40); // capacity 64, length 40
    ParamValue copy(source);
    EXPECT_EQ(copy.GetCapacity(), 40u);
    EXPECT_EQ(copy, source);

    ParamValue moved(std::move(source));
    EXPECT_EQ(DataOf(moved), std::vector<uint8_t>(big.begin(), big.begin() + 40));
    EXPECT_TRUE(source.IsFloat());
    EXPECT_EQ(source.GetFloat(), 0.0f);
    EXPECT_EQ(source.GetLength(), 4u);

    ParamValue target(0.75f);
    target = std::move(moved);
    EXPECT_EQ(target.GetLength(), 40u);
    EXPECT_TRUE(moved.IsFloat());

    ParamValue& self = target;
    target = std::move(self);
    EXPECT_EQ(target.GetLength(), 40u);
    target = self;
    EXPECT_EQ(target.GetLength(), 40u);
}

TEST(ParamValueTest, StoringItsOwnBytesIsSafe)
{
    const auto big = Bytes(40);
    ParamValue value(big.data(), big.size());
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    value.SetData(bytes + 2, 30); // reuses the block it reads from
    EXPECT_EQ(DataOf(value), std::vector<uint8_t>(big.begin() + 2, big.begin() + 32));
    value.GetData(bytes, length);
    value.SetData(bytes + 1, 10); // switches to inline from its own block
    EXPECT_EQ(DataOf(value), std::vector<uint8_t>(big.begin() + 3, big.begin() + 13));
}
