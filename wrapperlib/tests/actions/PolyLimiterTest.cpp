#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/PolyLimiter.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace
{

std::vector<std::string> Numbered(int first, int last)
{
    std::vector<std::string> items{"None"};
    for (int i = first; i <= last; ++i)
        items.push_back(std::to_string(i));
    return items;
}

class PolyLimiterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPoly = Id(mInstrument.AddDiscrete("Poly", {"Mono", "Legato", "2 Voices", "4 Voices", "8 Voices"}));
        mUnison = Id(mInstrument.AddDiscrete("Unison", {"1 Voice", "2 Voices", "4 Voices", "8 Voices"}));
        mUnisonOn = Id(mInstrument.AddFloat("UnisonOn", 1.0f));
        mPolyOn = Id(mInstrument.AddFloat("PolyOn", 1.0f));
        mDisplay = Id(mInstrument.AddDiscrete("PolyDisplay", {"1", "2", "4", "8", "16"}));
        mOutput = Id(mInstrument.AddDiscrete("OutputPoly", {"1 voice", "4 voices", "16 voices"}));
        mLimiterParam = Id(mInstrument.AddDiscrete("PolyLimiter", Numbered(1, 512)));
        mBudget = Id(mInstrument.AddDiscrete("PolyBudget", Numbered(1, 1000)));
        mCpu = Id(mInstrument.AddFloat("PolyMaxAllowedCPU"));
        mPresetFloat = Id(mInstrument.AddMapped("Glide", 0.0f, 100.0f));
        mPresetDiscrete = Id(mInstrument.AddDiscrete("Mode", {"a", "b", "c", "d", "e"}));
        mContinuousPoly = Id(mInstrument.AddFloat("ContinuousPoly"));
        mVstPoly = MakeParamId(0, mInstrument.AddDiscrete("VstPoly", {"1", "2"}, 0.0f, true));
        mFrontEnd.SetSlotInstrument(0, mInstrument);
        mFrontEnd.mInstrumentNames[7] = "Testinst";
        mFrontEnd.mInstrumentNames[8] = "Otherinst";
    }

    static ParamId Id(uint32_t index) { return MakeParamId(0, index); }

    std::unique_ptr<PolyLimiter> Create(const std::string& xml)
    {
        XmlFixture fixture(xml);
        ActionRegistry registry = MakeRegistry();
        return PolyLimiter::Create(fixture.Root(), 0, &mFrontEnd, registry);
    }

    /// The limiter of one instrument entry with the display on PolyDisplay.
    std::unique_ptr<PolyLimiter> CreateFor(const std::string& instrumentAttributes)
    {
        return Create("<poly_limiter poly_display_param='PolyDisplay'><instrument name='Testinst' " +
                      instrumentAttributes + "/></poly_limiter>");
    }

    static float Norm(size_t index, size_t count)
    {
        return static_cast<float>(index) / static_cast<float>(count - 1);
    }

    TestInstrument mInstrument;
    FakeFrontEnd mFrontEnd;
    ParamId mPoly, mUnison, mUnisonOn, mPolyOn, mDisplay, mOutput, mLimiterParam, mBudget, mCpu, mPresetFloat,
        mPresetDiscrete, mContinuousPoly, mVstPoly;
};

TEST_F(PolyLimiterTest, VoiceCountsFromValueTexts)
{
    EXPECT_THAT(
        PolyLimiter::VoiceCounts({"Mono", "Legato", "2 Voices", "4 Voices", "8 Voices"}, {0, 1, 2, 3, 4}),
        ElementsAre(1, 1, 2, 4, 8));
    EXPECT_THAT(PolyLimiter::VoiceCounts({"MONO glide", "Poly 16", "Off", "Full"}, {0, 1, 5, 7}),
                ElementsAre(1, 16, 6, 8));
}

TEST_F(PolyLimiterTest, UnisonCapsThePolyphonyShown)
{
    mFrontEnd.Edit(mPoly, Norm(4, 5));   // 8 voices
    mFrontEnd.Edit(mUnison, Norm(2, 4)); // 4 voices of unison
    auto limiter = CreateFor("poly_param='Poly' unison_param='Unison' max_voices='8'");
    mFrontEnd.mWrites.clear();
    limiter->ApplyInstrument(7, 0);

    // 8 voices / 4 unison = 2: the display shows the "2" setting.
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(1, 5));
    // The poly parameter is sent again with its own value under the limiter's origin.
    const auto resent = mFrontEnd.WritesTo(mPoly);
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0].origin, limiter->GetOrigin());
    EXPECT_FLOAT_EQ(resent[0].value.GetFloat(), Norm(4, 5));

    // Lowering the unison to 1 voice lets all 8 voices through.
    mFrontEnd.Edit(mUnison, 0.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(3, 5));
}

TEST_F(PolyLimiterTest, WithoutMaximumTheDisplayFollowsThePoly)
{
    auto limiter = CreateFor("poly_param='Poly'");
    limiter->ApplyInstrument(7, 0);
    for (const auto& [index, shown] :
         std::vector<std::pair<size_t, size_t>>{{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}})
    {
        mFrontEnd.Edit(mPoly, Norm(index, 5));
        EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(shown, 5)) << index;
    }
}

TEST_F(PolyLimiterTest, OnOffParameterShowsOneVoiceWhenOff)
{
    mFrontEnd.Edit(mPoly, Norm(3, 5)); // 4 voices
    auto limiter = CreateFor("poly_param='Poly' poly_on_param='PolyOn'");
    limiter->ApplyInstrument(7, 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(2, 5));
    mFrontEnd.Edit(mPolyOn, 0.4f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), 0.0f);

    // The off parameter reads the other way round.
    auto inverted = CreateFor("poly_param='Poly' poly_off_param='PolyOn'");
    limiter->ApplyInstrument(0, 0);
    inverted->ApplyInstrument(7, 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(2, 5));
    mFrontEnd.Edit(mPolyOn, 0.6f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), 0.0f);
}

TEST_F(PolyLimiterTest, OutputPolyParameterDrivesTheDisplayDirectly)
{
    auto limiter = CreateFor("poly_param='Poly' output_poly_param='OutputPoly' max_voices='8'");
    limiter->ApplyInstrument(7, 0);
    mFrontEnd.Edit(mOutput, 1.0f); // 16 voices
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), 1.0f);
    mFrontEnd.Edit(mOutput, 0.5f); // 4 voices
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), Norm(2, 5));
}

TEST_F(PolyLimiterTest, PresetsAndBuiltInsAreWritten)
{
    auto limiter = CreateFor("max_voices='16' budget='250' max_allowed_cpu='150'><param name='Glide' "
                             "scaled_value='25'/><param name='Mode' scaled_value_single='3.7' "
                             "scaled_value_multi='1'/></instrument><instrument name='Otherinst'");
    limiter->ApplyInstrument(7, 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mPresetFloat), 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mPresetDiscrete), 0.75f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mBudget), 0.25f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mCpu), 1.0f);
    // No poly parameter: the built-in limit carries the maximum, and the display shows it.
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mLimiterParam), 16.0f / 512.0f);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), 1.0f);

    limiter->ApplyInstrument(7, 1);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mPresetDiscrete), 0.25f);

    // An instrument without numbers keeps the previous maximum.
    limiter->ApplyInstrument(8, 0);
    EXPECT_EQ(limiter->GetCurrentMaxVoices(), 0);
    limiter->ApplyInstrument(9, 0);
    EXPECT_EQ(limiter->GetCurrentMaxVoices(), 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mLimiterParam), 0.0f);
}

TEST_F(PolyLimiterTest, InstrumentWithoutEntryKeepsThePreviousMaximum)
{
    auto limiter = CreateFor("max_voices='32'");
    limiter->ApplyInstrument(7, 0);
    limiter->ApplyInstrument(42, 0);
    EXPECT_EQ(limiter->GetCurrentMaxVoices(), 32);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mLimiterParam), 32.0f / 512.0f);
}

TEST_F(PolyLimiterTest, SingleAndMultiModes)
{
    auto limiter = CreateFor("max_voices_single='4' max_voices_multi='2'");
    EXPECT_EQ(limiter->GetTable().at(7)[0].mMaxVoices, 4);
    EXPECT_EQ(limiter->GetTable().at(7)[1].mMaxVoices, 2);
    auto both = CreateFor("max_voices='6'");
    EXPECT_EQ(both->GetTable().at(7)[0].mMaxVoices, 6);
    EXPECT_EQ(both->GetTable().at(7)[1].mMaxVoices, 6);
}

TEST_F(PolyLimiterTest, CreationErrors)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<poly_limiter><instrument name='Nope'/></poly_limiter>",
         "poly_limiter: Unknown instrument \"Nope\"."},
        {"<poly_limiter><instrument/></poly_limiter>", "Attribute (name) required not defined"},
        {"<poly_limiter><instrument name='Testinst' max_voices_single='4'/></poly_limiter>",
         "PolyLimiter: Testinst: max_voices_multi required if you have max_voices_single"},
        {"<poly_limiter><instrument name='Testinst' budget_multi='4'/></poly_limiter>",
         "PolyLimiter: Testinst: budget_single required if you have budget_multi"},
        {"<poly_limiter><instrument name='Testinst'><param scaled_value='1'/></instrument></poly_limiter>",
         "Attribute (name) required not defined"},
        {"<poly_limiter><instrument name='Testinst' max_voices='1 +'/></poly_limiter>", "Unexpected end"},
    };
    for (const auto& [xml, error] : cases)
        EXPECT_THAT(ThrownText([&] { Create(xml); }), StartsWith(error)) << xml;
}

TEST_F(PolyLimiterTest, PolyParameterMustBeInternalAndDiscrete)
{
    auto limiter = CreateFor("poly_param='VstPoly'");
    EXPECT_THAT(ThrownText([&] { limiter->ApplyInstrument(7, 0); }),
                StartsWith("PolyLimiter must be used with internal parameters only param:VstPoly"));

    LogCapture log;
    auto continuous = CreateFor("poly_param='ContinuousPoly' max_voices='4'");
    continuous->ApplyInstrument(7, 0);
    EXPECT_TRUE(log.Contains("PolyLimiter : parameter ContinuousPoly in slot 0 should be discrete"));
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mLimiterParam), 4.0f / 512.0f);
}

TEST_F(PolyLimiterTest, StoppingUnregistersEverything)
{
    auto limiter =
        CreateFor("poly_param='Poly' unison_param='Unison' unison_on_param='UnisonOn' max_voices='8'");
    limiter->ApplyInstrument(7, 0);
    EXPECT_GT(limiter->GetRegistrationCount(), 0u);
    limiter->ApplyInstrument(0, 0);
    EXPECT_EQ(limiter->GetRegistrationCount(), 0u);
    const float shown = mFrontEnd.Value(mDisplay);
    mFrontEnd.Edit(mPoly, 1.0f);
    EXPECT_EQ(mFrontEnd.Value(mDisplay), shown);
}

TEST_F(PolyLimiterTest, UnisonBeyondTheMaximumLeavesOneVoice)
{
    // 8 voices of unison over a maximum of 4: the unison keeps its count (its
    // parameter is sent again) and the polyphony falls to one voice.
    mFrontEnd.Edit(mUnison, 1.0f);
    auto limiter =
        CreateFor("poly_param='Poly' unison_param='Unison' unison_on_param='UnisonOn' max_voices='4'");
    limiter->ApplyInstrument(7, 0);
    EXPECT_FLOAT_EQ(mFrontEnd.Value(mDisplay), 0.0f); // 4 / 8 < 1: one voice
    EXPECT_FALSE(mFrontEnd.WritesTo(mUnison).empty());
}

} // namespace
