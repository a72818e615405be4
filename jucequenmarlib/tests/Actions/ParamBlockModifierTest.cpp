// The parameter block modifier built from its description on a bank of
// envelope blocks: the blocks it finds, reset, copy, cut and swap with their
// ignore lists and signals, indexes it refuses, and its description errors.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ParamBlockModifier.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kEnv = 100;
constexpr int kLfo = 200;
constexpr int kBlocks = 4;

class ParamBlockModifierTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ParamBlockModifierTest()
    {
        for (int block = 0; block < kBlocks; ++block)
        {
            const std::string n = std::to_string(block + 1);
            mModel.Float(kEnv + 3 * block, "Env" + n + "Attack", 0.1f).value =
                0.1f * static_cast<float>(block + 1);
            mModel.Float(kEnv + 3 * block + 1, "Env" + n + "Decay", 0.2f).value =
                0.3f + 0.1f * static_cast<float>(block);
            mModel.Data(kEnv + 3 * block + 2, "Env" + n + "Curve", {static_cast<std::uint8_t>(block)});
            mModel.Float(kLfo + block, "Lfo" + n + "Rate", 0.5f).value = 0.05f * static_cast<float>(block);
        }
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~ParamBlockModifierTest() override
    {
        mConnections.clear();
        mAction.reset();
    }

    ParamBlockModifier& Build(const std::string& attributes, const std::string& children = "")
    {
        Node& element =
            Parse("<param_block_modifier " + attributes + ">" + children + "</param_block_modifier>");
        mAction = mBuilder.CreateAction(element, "param_block_modifier", "blocks");
        auto* modifier = dynamic_cast<ParamBlockModifier*>(mAction.get());
        if (modifier == nullptr)
            throw std::runtime_error("no modifier");
        for (const char* name : {"BeforePaste", "AfterPaste", "BeforeSwap", "AfterSwap"})
        {
            SignalSlotEntry entry;
            if (!modifier->GetSignal(name, entry))
                throw std::runtime_error(name);
            const std::string word(name);
            mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                          ->connect([this, word] { mHeard.push_back(word); }));
        }
        return *modifier;
    }
    template <class... Args> void Call(ParamBlockModifier& modifier, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(modifier.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    float Value(int id) const { return mModel.mParams.at(id).value; }
    std::vector<std::uint8_t> Data(int id) const { return mModel.mParams.at(id).data; }
    /// Attack and decay of every envelope block.
    std::vector<float> Envelopes() const
    {
        std::vector<float> values;
        for (int block = 0; block < kBlocks; ++block)
            for (int offset = 0; offset < 2; ++offset)
                values.push_back(Value(kEnv + 3 * block + offset));
        return values;
    }

    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(ParamBlockModifierTest, BlocksAreFoundFromTheirStartNames)
{
    auto& modifier = Build(R"(block-start-param="EnvBLOCK_IDXAttack,LfoBLOCK_IDXRate," max-block="4")");
    ASSERT_EQ(modifier.GetGroups().size(), 1u);
    const auto& blocks = modifier.GetGroups().front();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].firstId, static_cast<std::uint32_t>(kEnv));
    EXPECT_EQ(blocks[0].stride, 3u);
    EXPECT_EQ(blocks[1].firstId, static_cast<std::uint32_t>(kLfo));
    EXPECT_EQ(blocks[1].stride, 1u);
    EXPECT_EQ(modifier.GetMaxIndex(), 3);
    // A start of 0 and the letters are read as such; with a block size no first-parameter check is made.
    mModel.mParams.at(kEnv).name = "EnvAAttack";
    mModel.mParams.at(kEnv + 3).name = "EnvBAttack";
    EXPECT_EQ(
        Build(
            R"(block-start-param="EnvBLOCK_IDXAttack" use-alphabetical-index="1" start-value="12" block-size="3" max-block="2")")
            .GetGroups()
            .front()
            .front()
            .stride,
        3u);
    mModel.mParams.at(kEnv).name = "Env1Attack";
    mModel.mParams.at(kEnv + 3).name = "Env2Attack";
    EXPECT_EQ(
        ErrorOf([&] { Build(R"(block-start-param="EnvBLOCK_IDXDecay" block-size="2" max-block="2")"); }), "");
}

TEST_F(ParamBlockModifierTest, CopyCutResetAndSwapHonourTheirIgnoreLists)
{
    const std::string ignores = R"(<copy_ignore block-start-param="EnvBLOCK_IDXAttack">
        <multiple_params param="EnvBLOCK_IDXDecay"/></copy_ignore>
        <swap_ignore block-start-param="EnvBLOCK_IDXAttack"><multiple_params param="EnvBLOCK_IDXAttack"/></swap_ignore>)";
    auto& modifier = Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="4")", ignores);
    const std::vector<float> before = Envelopes();
    Call(modifier, "CopyPasteBlock", 0, 2);
    EXPECT_THAT(mHeard, ElementsAre("BeforePaste", "AfterPaste"));
    EXPECT_FLOAT_EQ(Value(kEnv + 6), before[0]);
    // The ignored decay stays; the data block is copied.
    EXPECT_FLOAT_EQ(Value(kEnv + 7), before[5]);
    EXPECT_EQ(Data(kEnv + 8), Data(kEnv + 2));

    // A swap twice restores everything; the swap-ignored attack never moves.
    Call(modifier, "SwapBlock", 1, 3);
    EXPECT_FLOAT_EQ(Value(kEnv + 4), before[7]);
    EXPECT_FLOAT_EQ(Value(kEnv + 3), before[2]);
    EXPECT_EQ(Data(kEnv + 5), std::vector<std::uint8_t>{3});
    Call(modifier, "SwapBlock", 1, 3);
    EXPECT_FLOAT_EQ(Value(kEnv + 4), before[3]);
    EXPECT_EQ(Data(kEnv + 5), std::vector<std::uint8_t>{1});

    // A cut moves the others and resets every resettable source parameter, ignored ones too.
    mHeard.clear();
    mModel.mParams.at(kEnv + 5).resettable = false;
    Call(modifier, "CutPasteBlock", 1, 0);
    EXPECT_TRUE(mHeard.empty());
    EXPECT_FLOAT_EQ(Value(kEnv), before[2]);
    EXPECT_FLOAT_EQ(Value(kEnv + 3), 0.1f);
    EXPECT_FLOAT_EQ(Value(kEnv + 4), 0.2f);
    EXPECT_EQ(Data(kEnv + 5), std::vector<std::uint8_t>{1});
    Call(modifier, "ResetBlock", 2);
    EXPECT_FLOAT_EQ(Value(kEnv + 6), 0.1f);
    EXPECT_TRUE(Data(kEnv + 8).empty());
}

TEST_F(ParamBlockModifierTest, IndexesOutsideTheBankChangeNothing)
{
    auto& modifier = Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="3")");
    mModel.ClearWrites();
    Call(modifier, "ResetBlock", 3);
    Call(modifier, "CopyPasteBlock", -1, 0);
    Call(modifier, "CopyPasteBlock", 2, 2);
    Call(modifier, "SwapBlock", 0, 3);
    Call(modifier, "SwapBlock", 1, 1);
    EXPECT_TRUE(mHeard.empty());
    for (const auto& [id, param] : mModel.mParams)
        EXPECT_TRUE(param.writes.empty()) << id;
    EXPECT_TRUE(Logged("Trying to reset slot: 3 whereas mMaxIndex=2"));
    EXPECT_TRUE(Logged("inSrcIdx: 2must be different than inDestIdx:2"));
    EXPECT_TRUE(Logged("inLIdx: 1must be different than inRIdx:1"));
    auto& empty = Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="0")");
    Call(empty, "ResetBlock", 0);
    EXPECT_TRUE(Logged("Trying to reset slot: 0 whereas mMaxIndex=-1"));
}

TEST_F(ParamBlockModifierTest, MaxBlockIsKeptToTheBlocksThatExist)
{
    const struct
    {
        const char* mMaxBlock;
        int mMaxIndex;
        bool mWarned;
    } cases[] = {
        {"4", 3, false},
        {"2", 1, false},
        {"5", 3, true},
        {"2147483647", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMaxBlock);
        auto& modifier =
            Build(std::string(R"(block-start-param="EnvBLOCK_IDXAttack,LfoBLOCK_IDXRate" max-block=")") +
                  c.mMaxBlock + "\"");
        EXPECT_EQ(modifier.GetMaxIndex(), c.mMaxIndex);
        EXPECT_EQ(Logged(std::string("[param_block_modifier] blocks: max-block ") + c.mMaxBlock +
                         " kept to the 4 blocks that exist"),
                  c.mWarned);
        // Nothing past the last block is bound or written.
        mModel.ClearWrites();
        Call(modifier, "ResetBlock", c.mMaxIndex);
        Call(modifier, "ResetBlock", c.mMaxIndex + 1);
        EXPECT_FALSE(mModel.mParams.at(kEnv + 3 * c.mMaxIndex).writes.empty());
    }
    // A family whose third block is missing ends the bank there.
    mModel.mParams.at(kLfo + 2).name = "Other";
    EXPECT_EQ(Build(R"(block-start-param="EnvBLOCK_IDXAttack,LfoBLOCK_IDXRate" max-block="4")").GetMaxIndex(),
              1);
}

TEST_F(ParamBlockModifierTest, GroupsStartTheirBlocksElsewhere)
{
    auto& one = Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2")",
                      R"(<group first-param-block-1="Env2Attack"/>)");
    const std::vector<float> before = Envelopes();
    Call(one, "CopyPasteBlock", 0, 1);
    EXPECT_FLOAT_EQ(Value(kEnv + 6), before[2]);
    auto& two =
        Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2")",
              R"(<group first-param-block-1="Env1Attack"/><group first-param-block-1="Env4Attack"/>)");
    Call(two, "SwapBlock", 0, 1);
    // Index 0 is the first group, 1 the second: Env1 and Env4 trade places.
    EXPECT_FLOAT_EQ(Value(kEnv + 9), before[0]);
    EXPECT_FLOAT_EQ(Value(kEnv), before[6]);
}

TEST_F(ParamBlockModifierTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(block-start-param="EnvAttack" max-block="2")", "",
         "blocks: block-start-param attribute MUST contain the BLOCK_IDX macro."},
        {R"(block-start-param="EnvBLOCK_IDXBLOCK_IDX" max-block="2")", "",
         "blocks: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {R"(block-start-param="EnvBLOCK_IDXAttack,,LfoBLOCK_IDXRate" max-block="2")", "",
         "blocks: block-start-param"},
        {R"(block-start-param="EnvBLOCK_IDXAttack" start-value="9" max-block="2")", "",
         "blocks: can't have a start value greater than 8"},
        {R"(block-start-param="EnvBLOCK_IDXAttack" start-value="-1" max-block="2")", "",
         "blocks: invalid start value."},
        {R"(block-start-param="EnvBLOCK_IDXDecay" max-block="2")", "",
         "blocks: block-start-param 'EnvBLOCK_IDXDecay' is not the first param of the block. There's at "
         "least one "
         "parameter before: 'Env1Attack'"},
        {R"(max-block="2")", "",
         "blocks: param_block_modifier needs at least one block-start-param attribute."},
        {R"(max-block="2")", "<block/>", "blocks: Attribute (block-start-param) required not defined"},
        {R"(block-start-param="EnvBLOCK_IDXAttack")", "", "Attribute (max-block) required not defined"},
        {R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2")",
         R"(<copy_ignore block-start-param="Env"><multiple_params param="Env1Decay"/></copy_ignore>)",
         "Env is not a valid param name"},
        {R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2")",
         R"(<swap_ignore block-start-param="EnvBLOCK_IDXAttack"/>)",
         "No parameters found to add to the list of parameters to ignore"},
        {R"(block-start-param="LfoBLOCK_IDXRate" block-size="2" max-block="2")", "",
         "blocks: param_block_modifier block-size is greater than the size of the block"},
        // With several groups an index selects a group: no more of them than groups.
        {R"(block-start-param="EnvBLOCK_IDXAttack" max-block="3")",
         R"(<group first-param-block-1="Env1Attack"/><group first-param-block-1="Env3Attack"/>)",
         "blocks: max-block 3 is greater than the number of groups (2)"},
        {R"(block-start-param="EnvBLOCK_IDXAttack" max-block="1")",
         R"(<group first-param-block-1="Env1Attack" first-param-block-2="Lfo1Rate"/>)",
         "blocks: group has more first-param-block- attributes than blocks (1)"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.children); }), StartsWith(entry.error))
            << entry.attributes << entry.children;
    mRegistry.GetStringConstants()["BLOCK_IDX"] = "1";
    EXPECT_THAT(ErrorOf([&] { Build(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2")"); }),
                StartsWith("blocks: macro BLOCK_IDX is already defined."));
}

// The start value and the block size are read as the builder reads numbers:
// one that no int holds is refused naming it, never wrapped into another.
TEST_F(ParamBlockModifierTest, ANumberBeyondTheIntRangeIsRefusedWithItsName)
{
    const struct
    {
        const char* attributes;
        const char* error;
    } cases[] = {
        {R"(start-value="99999999999")", "attribute start-value too big: 99999999999"},
        {R"(start-value="-99999999999")", "attribute start-value too small: -99999999999"},
        {R"(block-size="99999999999")", "attribute block-size too big: 99999999999"},
        {R"(block-size="-99999999999")", "attribute block-size too small: -99999999999"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf(
                        [&] {
                            Build(std::string(R"(block-start-param="EnvBLOCK_IDXAttack" max-block="2" )") +
                                  entry.attributes);
                        }),
                    HasSubstr(entry.error))
            << entry.attributes;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
