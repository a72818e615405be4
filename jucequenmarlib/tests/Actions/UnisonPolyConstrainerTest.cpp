// The unison/poly constrainer built from its description on a parameter
// model: the bindings it refuses (a voice count of 0 among them, which the
// limit would divide by), the lowered choice, the disabled items and the
// restored choice.

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/UnisonPolyConstrainer.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kPolyMode = 1;
constexpr int kUnison = 2;
constexpr int kPoly = 3;
constexpr int kSwitch = 4;
constexpr const char* kBinding = R"(<multiple_params param="polymode"/><multiple_params param="unison"/>
    <multiple_params param="poly"/><multiple_params param="switch"/>)";

class UnisonPolyConstrainerTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    UnisonPolyConstrainerTest()
    {
        mModel.Float(kPolyMode, "polymode", 1.0f);
        mModel.Float(kUnison, "unison", 0.0f).items = {"1", "2", "3", "4"};
        mModel.Float(kPoly, "poly", 0.0f).items = {"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"};
        mModel.Float(kSwitch, "switch", 1.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mRegistry.SetPresetManager(&mPresets);
    }
    ~UnisonPolyConstrainerTest() override { mBuilder.ClearActions(); }

    UnisonPolyConstrainer& Build(const std::string& attributes = {}, const std::string& binding = kBinding)
    {
        BuildActions("<actions><unisonpolyconstrainer title=\"upc\" " + attributes + ">" + binding +
                     "</unisonpolyconstrainer></actions>");
        auto* action =
            dynamic_cast<UnisonPolyConstrainer*>(mRegistry.GetActions().at("upc")->GetSignalsPart());
        if (action == nullptr)
            throw std::runtime_error("no constrainer");
        DeclarativeUI::SignalSlotEntry entry;
        if (!action->GetSignal(UnisonPolyConstrainer::kDisableItemSignal, entry))
            throw std::runtime_error("no DisableItem");
        mConnection = boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.mValue)
                          ->connect([this](int item, int disabled) { mDisabled[item] = disabled; });
        return *action;
    }
    std::vector<int> DisabledItems() const
    {
        std::vector<int> items;
        for (const auto& [item, disabled] : mDisabled)
            if (disabled != 0)
                items.push_back(item);
        return items;
    }
    int PolyIndex() const { return static_cast<int>(std::lround(mModel.mParams.at(kPoly).value * 9.0f)); }

    ParamModel mModel;
    UndoPresetManager mPresets;
    std::map<int, int> mDisabled;
    boost::signals2::scoped_connection mConnection;
};

TEST_F(UnisonPolyConstrainerTest, RefusesBindingsItCannotWorkWith)
{
    const struct
    {
        std::vector<std::string> unisonNames;
        std::string binding;
        std::string error;
    } cases[] = {
        {{}, kBinding, "[UnisonPolyConstrainer] Unison voices parameter must be discrete."},
        {{"1", "two"},
         kBinding,
         "[UnisonPolyConstrainer] Error converting unison voices parameter list to number"},
        {{"1", "2x"},
         kBinding,
         "[UnisonPolyConstrainer] Error converting unison voices parameter list to number"},
        {{"0", "2"}, kBinding, "[UnisonPolyConstrainer] Unison voices must be above 0, not 0."},
        {{"1", "-2"}, kBinding, "[UnisonPolyConstrainer] Unison voices must be above 0, not -2."},
        {{"1", "2"},
         R"(<multiple_params param="polymode"/><multiple_params param="unison"/>)",
         "[UnisonPolyConstrainer] Expected 4 parameters"},
    };
    for (const auto& entry : cases)
    {
        mModel.mParams.at(kUnison).items = entry.unisonNames;
        EXPECT_THAT(ErrorOf([&] { Build({}, entry.binding); }), ::testing::StartsWith(entry.error))
            << ::testing::PrintToString(entry.unisonNames);
    }
}

TEST_F(UnisonPolyConstrainerTest, ReadsItsListsSortedAndAsNumbers)
{
    mModel.mParams.at(kUnison).items = {"1", "4", "12"};
    UnisonPolyConstrainer& constrainer = Build(R"(poly-voices="4,2,8")");
    EXPECT_EQ(constrainer.GetPolyVoicesList(), (std::vector<int>{2, 4, 8}));
    EXPECT_EQ(constrainer.GetUnisonVoicesList(), (std::vector<int>{1, 4, 12}));
}

TEST_F(UnisonPolyConstrainerTest, UnisonLowersTheVoicesAndDisablesTheChoicesAboveTheLimit)
{
    const struct
    {
        int unisonIndex;
        int allowedIndex;
        std::vector<int> disabled;
    } cases[] = {
        {3, 7, {8, 9}}, // 4 voices per note: 32 / 4 = 8
        {2, 7, {8, 9}}, // 3 voices per note: 10 leaves 8
        {1, 8, {9}},    // 2 voices per note: 16
    };
    for (const auto& entry : cases)
    {
        UnisonPolyConstrainer& constrainer = Build();
        mModel.ChangeIndex(kPoly, 8); // 16 voices chosen
        mModel.Change(kPolyMode, 1.0f);
        mModel.ChangeIndex(kUnison, entry.unisonIndex);
        EXPECT_EQ(PolyIndex(), entry.allowedIndex) << entry.unisonIndex;
        EXPECT_EQ(DisabledItems(), entry.disabled) << entry.unisonIndex;
        EXPECT_EQ(constrainer.GetSavedPolyVoices(), 16);
        mBuilder.ClearActions();
        mRegistry.GetActions().clear();
        mDisabled.clear();
    }
}

TEST_F(UnisonPolyConstrainerTest, EndingUnisonEnablesEveryChoiceAndRestoresTheSavedOne)
{
    Build();
    mModel.ChangeIndex(kPoly, 8);
    mModel.ChangeIndex(kUnison, 3);
    ASSERT_EQ(PolyIndex(), 7);
    mModel.ChangeIndex(kUnison, 0);
    EXPECT_TRUE(DisabledItems().empty());
    EXPECT_EQ(PolyIndex(), 8);
    // The unison switch works the same way.
    mModel.ChangeIndex(kUnison, 3);
    ASSERT_EQ(PolyIndex(), 7);
    mModel.Change(kSwitch, 0.0f);
    EXPECT_EQ(PolyIndex(), 8);
}

TEST_F(UnisonPolyConstrainerTest, APresetBeingLoadedIsLeftAsItIs)
{
    Build();
    mModel.ChangeIndex(kPoly, 9);
    mPresets.mLoading = true;
    mModel.ChangeIndex(kUnison, 3);
    mModel.Change(kPolyMode, 1.0f);
    EXPECT_EQ(PolyIndex(), 9);
    EXPECT_TRUE(DisabledItems().empty());
}

TEST_F(UnisonPolyConstrainerTest, InvertedPolyModeIsOnBelowHalf)
{
    Build(R"(invert-poly-mode="1")");
    mModel.ChangeIndex(kPoly, 9);
    mModel.ChangeIndex(kUnison, 3);
    ASSERT_EQ(PolyIndex(), 7);
    mDisabled.clear();
    // Off (above half): a poly-voices change is not constrained.
    mModel.Change(kPolyMode, 0.8f);
    mModel.ChangeIndex(kPoly, 9);
    EXPECT_EQ(PolyIndex(), 9);
    mModel.Change(kPolyMode, 0.2f);
    EXPECT_EQ(PolyIndex(), 7);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
