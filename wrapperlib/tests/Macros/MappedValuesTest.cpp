// The mapping maths shared by both threads (response curves, contributions)
// and the audio thread's totals over hand-made snapshots.

#include "wrapperlib/src/Macros/MappedValueComputer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

MappingEnvelopeValues Envelope(float step, std::initializer_list<std::pair<float, float>> points)
{
    MappingEnvelopeValues envelope;
    envelope.mStep = step;
    for (const auto& [x, y] : points)
    {
        envelope.mX[envelope.mPoints] = x;
        envelope.mY[envelope.mPoints] = y;
        ++envelope.mPoints;
    }
    return envelope;
}

struct ResponseCase
{
    const char* mName;
    MappingEnvelopeValues mEnvelope;
    float mAmountParam;
    float mSource;
    bool mTwoValued;
    float mExpected;
};

TEST(MappingMaths, ContributionFollowsAmountAndEnvelope)
{
    const MappingEnvelopeValues none;
    const MappingEnvelopeValues rising = Envelope(1.0f, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}});
    // clang-format off
    const ResponseCase cases[] = {
        {"amount 0.5 contributes nothing",           none,   0.5f,  0.8f,  false, 0.0f},
        {"amount 1.0 adds the source",               none,   1.0f,  0.8f,  false, 0.8f},
        {"amount 0.0 takes the source away",         none,   0.0f,  0.8f,  false, -0.8f},
        {"amount 0.75 adds half",                    none,   0.75f, 0.8f,  false, 0.4f},
        {"step 0: straight line",                    Envelope(0.0f, {{0.0f, 1.0f}, {1.0f, 1.0f}}), 1.0f, 0.3f, false, 0.3f},
        {"first segment interpolates",               rising, 1.0f,  0.25f, false, 0.5f},
        {"second segment interpolates",              rising, 1.0f,  0.75f, false, 0.75f},
        {"source 1.0 takes the last ordinate",       rising, 1.0f,  1.0f,  false, 0.5f},
        {"two-valued: ordinate at segment start",    rising, 1.0f,  0.75f, true,  1.0f},
        {"two-valued: first segment",                rising, 1.0f,  0.49f, true,  0.0f},
        {"half the step: one segment of two",        Envelope(0.5f, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}}), 1.0f, 0.75f, false, 0.75f},
        {"equal abscissae are skipped",              Envelope(1.0f, {{0.5f, 0.2f}, {0.5f, 0.9f}}), 1.0f, 0.5f, false, 0.5f},
        {"negative amount with an envelope",         rising, 0.0f,  0.25f, false, -0.5f},
    };
    // clang-format on
    for (const ResponseCase& c : cases)
        EXPECT_FLOAT_EQ(MappingContribution(c.mEnvelope, c.mAmountParam, c.mSource, c.mTwoValued),
                        c.mExpected)
            << c.mName;
}

/// A snapshot built by hand: sources with their targets, targets with their records.
class SnapshotBuilder
{
public:
    SnapshotBuilder& Source(ParamId id, std::initializer_list<ParamId> targets, bool single = false)
    {
        MappingSnapshot::Source source;
        source.mId = id;
        source.mFirstTarget = static_cast<uint32_t>(mSnapshot.mSourceTargets.size());
        source.mTargetCount = static_cast<uint32_t>(targets.size());
        source.mSingle = single;
        mSnapshot.mSourceTargets.insert(mSnapshot.mSourceTargets.end(), targets);
        mSnapshot.mSources.push_back(source);
        return *this;
    }
    SnapshotBuilder& Target(ParamId id, float current, bool mappable,
                            std::initializer_list<MappingSnapshot::Record> records)
    {
        MappingSnapshot::Target target;
        target.mId = id;
        target.mCurrent = current;
        target.mMappable = mappable;
        target.mFirstRecord = static_cast<uint32_t>(mSnapshot.mRecords.size());
        target.mRecordCount = static_cast<uint32_t>(records.size());
        mSnapshot.mRecords.insert(mSnapshot.mRecords.end(), records);
        mSnapshot.mTargets.push_back(target);
        return *this;
    }
    SnapshotBuilder& Base(ParamId id, float base)
    {
        mSnapshot.mBaseValues.emplace_back(id, base);
        return *this;
    }
    MappingSnapshot Build()
    {
        mSnapshot.Seal();
        return mSnapshot;
    }

private:
    MappingSnapshot mSnapshot;
};

MappingSnapshot::Record Macro(ParamId source, float amountParam, float min, float sourceValue = 0.0f)
{
    MappingSnapshot::Record record;
    record.mSource = source;
    record.mAmountParamValue = amountParam;
    record.mHasMin = true;
    record.mMin = min;
    record.mSourceValue = sourceValue;
    return record;
}

MappingSnapshot::Record Direct(ParamId source)
{
    MappingSnapshot::Record record;
    record.mSource = source;
    record.mDirect = true;
    return record;
}

constexpr ParamId kMacroA = 10;
constexpr ParamId kMacroB = 11;
constexpr ParamId kKnob = 12;
constexpr ParamId kCutoff = 1;
constexpr ParamId kReso = 2;

std::string Dump(const MappingValuePairs& pairs)
{
    std::string text;
    for (const auto& [id, value] : pairs)
        text += std::to_string(id) + "=" + std::to_string(value) + " ";
    return text;
}

MappingValuePairs Reserved(size_t capacity)
{
    MappingValuePairs pairs;
    pairs.reserve(capacity);
    return pairs;
}

TEST(MappedValues, TotalsAddTheContributionsOfEverySourceToTheBase)
{
    // Two macros on the cutoff; macro B's value comes from the block's table.
    const MappingSnapshot snapshot =
        SnapshotBuilder()
            .Source(kMacroA, {kCutoff, kReso})
            .Source(kMacroB, {kCutoff})
            .Target(kCutoff, 0.2f, false, {Macro(kMacroA, 1.0f, 0.1f), Macro(kMacroB, 0.75f, 0.1f, 0.0f)})
            .Target(kReso, 0.9f, false, {Macro(kMacroA, 1.0f, 0.3f)})
            .Base(kCutoff, 0.5f)
            .Build();
    std::vector<float> vst(20, 0.0f);
    vst[kMacroB] = 0.6f;
    MappingValueTables tables;
    tables.mVst[0] = &vst;

    MappingValuePairs out = Reserved(16);
    MappingValuePairs bases = Reserved(16);
    CopyMappingBaseValues(snapshot, bases);
    const MappingComputeResult result = ComputeMappedParamValues(snapshot, kMacroA, 0.3f, tables, out, bases);
    EXPECT_EQ(result.mDropped, 0u);
    // Cutoff: stored base 0.5 + 0.3 x 1 + 0.6 x 0.5 = 1.1, clamped. Reso: no stored base, its minimum 0.3 +
    // 0.3.
    ASSERT_EQ(out.size(), 2u) << Dump(out);
    EXPECT_EQ(out[0].first, kCutoff);
    EXPECT_FLOAT_EQ(out[0].second, 1.0f);
    EXPECT_EQ(out[1].first, kReso);
    EXPECT_FLOAT_EQ(out[1].second, 0.6f);
    // The base stays unclamped; the reso's base joined the block's copy.
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_FLOAT_EQ(bases[0].second, 0.5f);
    EXPECT_EQ(bases[1].first, kReso);
    EXPECT_FLOAT_EQ(bases[1].second, 0.3f);
}

TEST(MappedValues, ADirectControlSetsTheBaseAndIsEchoed)
{
    const MappingSnapshot snapshot =
        SnapshotBuilder()
            .Source(kKnob, {kCutoff}, true)
            .Target(kCutoff, 0.2f, false, {Direct(kKnob), Macro(kMacroA, 1.0f, 0.0f, 0.25f)})
            .Base(kCutoff, 0.1f)
            .Build();
    MappingValuePairs out = Reserved(8);
    MappingValuePairs bases = Reserved(8);
    CopyMappingBaseValues(snapshot, bases);
    ComputeMappedParamValues(snapshot, kKnob, 0.5f, MappingValueTables{}, out, bases);
    // The macro (no block table: its value when the copy was made) adds 0.25.
    ASSERT_EQ(out.size(), 2u) << Dump(out);
    EXPECT_EQ(out[0], (std::pair<ParamId, float>{kCutoff, 0.75f}));
    EXPECT_EQ(out[1], (std::pair<ParamId, float>{kKnob, 0.5f}));
    EXPECT_FLOAT_EQ(bases[0].second, 0.5f);
}

TEST(MappedValues, ALoopOfMappedSourcesIsCutAndAFullOutputDropsInsteadOfGrowing)
{
    // A drives B and B drives A: each step writes one total.
    const MappingSnapshot loop = SnapshotBuilder()
                                     .Source(kMacroA, {kMacroB})
                                     .Source(kMacroB, {kMacroA})
                                     .Target(kMacroB, 0.0f, true, {Macro(kMacroA, 0.75f, 0.0f)})
                                     .Target(kMacroA, 0.0f, true, {Macro(kMacroB, 0.75f, 0.0f)})
                                     .Build();
    MappingValuePairs out = Reserved(64);
    MappingValuePairs bases = Reserved(64);
    MappingComputeResult result =
        ComputeMappedParamValues(loop, kMacroA, 1.0f, MappingValueTables{}, out, bases);
    EXPECT_TRUE(result.mChainCut);
    EXPECT_EQ(out.size(), static_cast<size_t>(MappingSnapshot::kMaxChainDepth));

    MappingValuePairs small = Reserved(3);
    const auto* storage = small.data();
    result = ComputeMappedParamValues(loop, kMacroA, 1.0f, MappingValueTables{}, small, bases);
    EXPECT_EQ(small.size(), 3u);
    EXPECT_EQ(small.data(), storage);
    EXPECT_EQ(result.mDropped, static_cast<size_t>(MappingSnapshot::kMaxChainDepth) - 3u);

    // An unknown source reaches nothing.
    out.clear();
    ComputeMappedParamValues(loop, kCutoff, 1.0f, MappingValueTables{}, out, bases);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
