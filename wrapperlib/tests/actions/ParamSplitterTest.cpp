#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ParamSplitter.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

std::vector<std::string> Items(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back("v" + std::to_string(i));
    return items;
}

class ParamSplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSource = Id(mInstrument.AddDiscrete("Packed", Items(16)));
        mTarget = Id(mInstrument.AddDiscrete("Part", Items(5)));
        mTarget4 = Id(mInstrument.AddDiscrete("Part4", Items(4)));
        mFloat = Id(mInstrument.AddFloat("Level", 0.2f));
        mOther = Id(mInstrument.AddFloat("Other"));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
    }
    static ParamId Id(uint32_t index) { return MakeParamId(0, index); }
    static float SourceValue(int index) { return static_cast<float>(index) / 15.0f; }

    std::unique_ptr<ParamSplitter> Create(const std::string& cases)
    {
        XmlFixture fixture("<param_splitter param='Packed'>" + cases + "</param_splitter>");
        ActionRegistry registry = MakeRegistry();
        return ParamSplitter::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry);
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mSource, mTarget, mTarget4, mFloat, mOther;
};

TEST_F(ParamSplitterTest, ParsesBitPatterns)
{
    const BitPattern pattern = ParamSplitter::ParseBitPattern("1?aa");
    EXPECT_EQ(pattern.mMaskBits, 0b1000u);
    EXPECT_EQ(pattern.mValueBits, 0b1000u);
    ASSERT_EQ(pattern.mVariables.count('a'), 1u);
    EXPECT_EQ(pattern.mVariables.at('a'), std::make_pair(0, 2));

    const BitPattern mixed = ParamSplitter::ParseBitPattern("0bb1?");
    EXPECT_EQ(mixed.mMaskBits, 0b10010u);
    EXPECT_EQ(mixed.mValueBits, 0b00010u);
    EXPECT_EQ(mixed.mVariables.at('b'), std::make_pair(2, 4));

    EXPECT_THAT(ThrownText([] { ParamSplitter::ParseBitPattern("a1a"); }),
                StartsWith("[param_splitter] pattern for variable a is not continguous: a1a"));
    const std::string tooLong(33, '?');
    EXPECT_THAT(ThrownText([&] { ParamSplitter::ParseBitPattern(tooLong); }),
                StartsWith("[param_splitter] bit_pattern is too long: " + tooLong));
    EXPECT_EQ(ParamSplitter::ParseBitPattern(std::string(32, 'x')).mVariables.at('x'), std::make_pair(0, 32));
}

TEST_F(ParamSplitterTest, FirstMatchingCaseSetsItsTarget)
{
    auto splitter = Create("<case bit_pattern='1?aa' param='Part' value='_a_'/>"
                           "<case bit_pattern='10?\?' param='Other' value='0.5'/>"
                           "<case bit_pattern='0\?\?\?' param='Part4' value='1'/>");
    // 9 = 0b1001 matches the first case with _a_ = 1 (the second case matches too).
    mFrontEnd.Edit(mSource, SourceValue(9));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTarget), 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mOther), 0.0f);
    // _a_ = 3 on a 5-value target: 3 / 4.
    mFrontEnd.Edit(mSource, SourceValue(11));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTarget), 0.75f);
    // 5 = 0b0101 does not match "1?aa".
    EXPECT_FALSE(splitter->ComputeTarget(SourceValue(5))->first == mTarget);
}

TEST_F(ParamSplitterTest, ResultsAreClampedAndNaNIsZero)
{
    auto splitter = Create("<case bit_pattern='00aa' param='Level' value='_a_ * 2'/>"
                           "<case bit_pattern='01aa' param='Level' value='0 - _a_'/>"
                           "<case bit_pattern='1\?\?\?' param='Level' value='(0 - 1) % 0'/>");
    EXPECT_FLOAT_EQ(splitter->ComputeTarget(SourceValue(1))->second, 1.0f);
    EXPECT_FLOAT_EQ(splitter->ComputeTarget(SourceValue(5))->second, 0.0f);
    EXPECT_FLOAT_EQ(splitter->ComputeTarget(SourceValue(8))->second, 0.0f);
}

TEST_F(ParamSplitterTest, InvInvertsTheTarget)
{
    auto splitter = Create("<case bit_pattern='?\??\?' param='Level' value='INV'/>");
    mFrontEnd.Edit(mSource, SourceValue(3));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mFloat), 0.8f);
    mFrontEnd.Edit(mSource, SourceValue(4));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mFloat), 0.2f);
}

TEST_F(ParamSplitterTest, MergeWritesTheTargetBackIntoTheSource)
{
    auto splitter = Create("<case bit_pattern='10bb' param='Part4' value='_b_' merge='1'/>");
    mFrontEnd.Edit(mTarget4, 2.0f / 3.0f); // third value
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mSource), SourceValue(0b1010));
    // The echo does not move the target again.
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mTarget4), 2.0f / 3.0f);
    // Preset values are not merged.
    mFrontEnd.Edit(mTarget4, 1.0f, 4);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mSource), SourceValue(0b1010));
}

TEST_F(ParamSplitterTest, CreationErrors)
{
    const std::string backquote = "`";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<param_splitter param='Nope'/>", "[param_splitter] source param not found"},
        {"<param_splitter/>", "Attribute (param) required not defined"},
        {"<param_splitter param='Level'/>", "[param_splitter] source param must be discrete: Level"},
        {"<param_splitter param='Packed'><when/></param_splitter>", "[param_splitter] unknown node 'when'"},
        {"<param_splitter param='Packed'><case bit_pattern='ab' param='Part' value='1' merge='1'/>"
         "</param_splitter>",
         "Only 1 variable is allowed when using the " + backquote + "merge" + backquote + " attribute "},
        {"<param_splitter param='Packed'><case bit_pattern='aa' param='Level' value='1' merge='1'/>"
         "</param_splitter>",
         "Parameter declared with attribute `merge` are required to be discrete: `Level`"},
        {"<param_splitter param='Packed'><case bit_pattern='1aa' param='Part' value='1' merge='1'/>"
         "</param_splitter>",
         "The value does not fit in the bit pattern"},
        {"<param_splitter param='Packed'><case bit_pattern='1aa' param='Part' value='1' merge='maybe'/>"
         "</param_splitter>",
         "Invalid argument for attribute"},
    };
    for (const auto& [xml, error] : cases)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        EXPECT_THAT(
            ThrownText(
                [&] { ParamSplitter::Create(fixture.Root(), ResolverOf(mFrontEnd), &mFrontEnd, registry); }),
            StartsWith(error))
            << xml;
    }
}

TEST_F(ParamSplitterTest, ExpressionErrorsStopAtTheNotificationBoundary)
{
    LogCapture log;
    auto splitter = Create("<case bit_pattern='?\??\?' param='Level' value='_a_ 2'/>");
    // The evaluation itself reports the error...
    EXPECT_THAT(ThrownText([&] { splitter->ComputeTarget(SourceValue(1)); }), HasSubstr("Unknown constant"));
    // ...but a change of the source neither throws into the caller nor keeps
    // the other listeners of the source from hearing it.
    auto second = Create("<case bit_pattern='?\??\?' param='Other' value='1'/>");
    EXPECT_NO_THROW(mFrontEnd.Edit(mSource, SourceValue(2)));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mOther), 1.0f);
    EXPECT_TRUE(log.Contains("a listener failed on a change")) << log.All();
    // The notifier stays usable.
    EXPECT_FALSE(mFrontEnd.mNotifier.IsBusy());

    auto trailing = Create("<case bit_pattern='aaaa' param='Level' value='_a_ 2'/>");
    EXPECT_THAT(ThrownText([&] { trailing->ComputeTarget(SourceValue(1)); }),
                HasSubstr("Unknown character or missing operator"));
}

} // namespace
