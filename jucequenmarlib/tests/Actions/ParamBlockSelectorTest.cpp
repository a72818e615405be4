// The parameter block selector built from its description on banks of
// parameter blocks: the blocks it finds, the bindings it moves when the
// selector changes, the indexes it keeps to the blocks that exist, and the
// descriptions and targets it refuses.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "actions/ParamBlockSelector.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using DeclarativeUI::SmartComponent;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kSelector = 1;
/// A1_x, A1_y, A1_z, A2_x, ... A4_z.
constexpr int kA = 10;
constexpr int kABlocks = 4;
constexpr int kASize = 3;
/// B1 ... B4: blocks of one parameter.
constexpr int kB = 50;
/// C8, C9, C10.
constexpr int kC = 60;
constexpr int kOther = 90;

/// A widget bound to parameters that records what it was told.
class BoundWidget : public SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    BoundWidget(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<int>& ids)
        : SmartComponent(name), IViewControlled(generator, ids, nullptr)
    {
    }
    void UpdateViewFromModel(int paramId) override { mHeard.push_back(paramId); }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (std::size_t entry = 0; entry < GetEntryCount(); ++entry)
            ids.push_back(GetEntry(entry).paramId);
        return ids;
    }
    std::vector<int> mHeard;
};

/// An action bound to parameters.
class BoundAction : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::ISignalSlotHolder
{
public:
    BoundAction(DeclarativeUI::IParameterControllerGenerator* generator, int id)
        : ISmartComponentListener("bound"), IViewControlled(generator, id, nullptr)
    {
    }
    void UpdateViewFromModel(int) override {}
    Signals* GetSignalsPart() override { return this; }
    DeclarativeUI::Slots* GetSlotsPart() override { return nullptr; }
};

class ParamBlockSelectorTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ParamBlockSelectorTest()
    {
        mModel.Float(kSelector, "selector", 0.0f).items = {"1", "2", "3", "4"};
        for (int block = 0; block < kABlocks; ++block)
        {
            const std::string n = std::to_string(block + 1);
            mModel.Float(kA + kASize * block, "A" + n + "_x", 0.0f);
            mModel.Float(kA + kASize * block + 1, "A" + n + "_y", 0.0f);
            mModel.Float(kA + kASize * block + 2, "A" + n + "_z", 0.0f);
            mModel.Float(kB + block, "B" + n, 0.0f);
        }
        for (int block = 0; block < 3; ++block)
            mModel.Float(kC + block, "C" + std::to_string(8 + block), 0.0f);
        mModel.Float(kOther, "other", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver(
            [this](const std::string&, const std::string& name, bool&)
            {
                const auto alias = mAliases.find(name);
                return alias != mAliases.end() ? alias->second : mModel.IdOf(name);
            });
        mRegistry.GetComponents()["View Component"] = mRoot.get();
    }
    ~ParamBlockSelectorTest() override
    {
        mConnections.clear();
        mAction.reset();
        mBoundAction.reset();
        mRegistry.GetComponents().clear();
        // The widgets' parameter bindings point into the model: they go first.
        mRoot->DeleteAllSmartChildren();
    }

    BoundWidget& Widget(const std::string& name, const std::vector<std::string>& params,
                        SmartComponent* parent = nullptr)
    {
        std::vector<int> ids;
        for (const std::string& param : params)
            ids.push_back(param.empty() ? -1 : mModel.IdOf(param));
        auto* widget =
            static_cast<BoundWidget*>((parent != nullptr ? parent : mRoot.get())
                                          ->AddSmartChild(std::make_unique<BoundWidget>(name, &mModel, ids)));
        mRegistry.GetComponents()[name] = widget;
        return *widget;
    }
    SmartComponent& Plain(const std::string& name)
    {
        SmartComponent* plain = mRoot->AddSmartChild(std::make_unique<SmartComponent>(name));
        mRegistry.GetComponents()[name] = plain;
        return *plain;
    }

    ParamBlockSelector& Build(const std::string& attributes, const std::string& children = "")
    {
        Node& element = Parse("<param_block_selector param=\"selector\" " + attributes + ">" + children +
                              "</param_block_selector>");
        mConnections.clear();
        mAction = mBuilder.CreateAction(element, "param_block_selector", "blocks");
        auto* selector = dynamic_cast<ParamBlockSelector*>(mAction.get());
        if (selector == nullptr)
            throw std::runtime_error("no selector");
        SignalSlotEntry entry;
        if (!selector->GetSignal(ParamBlockSelector::kUpdatingSignal, entry))
            throw std::runtime_error("no updating signal");
        mConnections.emplace_back(
            boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                ->connect([this](int on) { mHeard.push_back("updating " + std::to_string(on)); }));
        if (!selector->GetSignal(ParamBlockSelector::kUpdatedSignal, entry))
            throw std::runtime_error("no updated signal");
        mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                      ->connect([this] { mHeard.push_back("updated"); }));
        selector->onAllGUILoaded();
        return *selector;
    }
    std::string BuildError(const std::string& attributes, const std::string& children = "")
    {
        return ErrorOf([&] { Build(attributes, children); });
    }

    ParamModel mModel;
    std::map<std::string, int> mAliases;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::unique_ptr<BoundAction> mBoundAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(ParamBlockSelectorTest, BlocksAreFoundFromTheirStartNames)
{
    auto& selector =
        Build(R"(block-start-param="ABLOCK_IDX_x,")", R"(<block block-start-param="BBLOCK_IDX"/><ignored/>)");
    ASSERT_EQ(selector.GetBlocks().size(), 2u);
    EXPECT_EQ(selector.GetBlocks()[0].firstId, static_cast<std::uint32_t>(kA));
    EXPECT_EQ(selector.GetBlocks()[0].size, static_cast<std::uint32_t>(kASize));
    EXPECT_EQ(selector.GetBlocks()[1].firstId, static_cast<std::uint32_t>(kB));
    EXPECT_EQ(selector.GetBlocks()[1].size, 1u);
    // A start value of 8 names its second block 9.
    auto& eight = Build(R"(start-value="8" block-start-param="CBLOCK_IDX")");
    EXPECT_EQ(eight.GetBlocks().front().firstId, static_cast<std::uint32_t>(kC));
    EXPECT_EQ(eight.GetBlocks().front().size, 1u);
}

TEST_F(ParamBlockSelectorTest, RefusesBadBlockDescriptions)
{
    struct Case
    {
        const char* attributes;
        const char* children;
        const char* error;
    };
    const Case cases[] = {
        {R"(block-start-param="ABLOCK_IDX_y")", "",
         "blocks: block-start-param 'ABLOCK_IDX_y' is not the first param of the block. There's at least one "
         "parameter before: 'A1_x'"},
        {R"(start-value="9" block-start-param="CBLOCK_IDX")", "",
         "blocks: can't have a start value greater than 8 (the code needs to be changed)."},
        {R"(start-value="-1" block-start-param="ABLOCK_IDX_x")", "", "blocks: invalid start value."},
        {R"(block-start-param="A1_x")", "",
         "blocks: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the "
         "block size."},
        {R"(block-start-param="ABLOCK_IDX_BLOCK_IDX")", "",
         "blocks: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {"", "", "blocks: param_block_selector needs at least one block-start-param attribute."},
        {"", "<block/>", "blocks: Attribute (block-start-param) required not defined"},
        {R"(block-start-param="BBLOCK_IDX" start-value="2")", "", ""},
    };
    for (const Case& row : cases)
    {
        const std::string error = BuildError(row.attributes, row.children);
        if (*row.error == '\0')
            EXPECT_EQ(error, "") << row.attributes;
        else
            EXPECT_THAT(error, HasSubstr(row.error)) << row.attributes;
    }
    // The macro stays a build-time name only.
    EXPECT_EQ(mRegistry.GetStringConstants().count("BLOCK_IDX"), 0u);
    mRegistry.GetStringConstants()["BLOCK_IDX"] = "1";
    EXPECT_THAT(BuildError(R"(block-start-param="ABLOCK_IDX_x")"),
                HasSubstr("blocks: macro BLOCK_IDX is already defined. Can't use param_block_selector :("));
}

TEST_F(ParamBlockSelectorTest, TheSelectorMovesEveryTargetByWholeBlocks)
{
    BoundWidget& envelope = Widget("envelope", {"A1_x", "A1_z", ""});
    BoundWidget& step = Widget("step", {"B1"});
    mBoundAction = std::make_unique<BoundAction>(&mModel, mModel.IdOf("A1_y"));
    mRegistry.GetActions()["bound"] = mBoundAction.get();
    Build(R"(block-start-param="ABLOCK_IDX_x,BBLOCK_IDX")",
          R"(<smartcomponent title="envelope"/><smartcomponent title="step"/><action title="bound"/>)");
    EXPECT_THAT(envelope.Ids(), ElementsAre(kA, kA + 2, -1));

    mModel.ChangeIndex(kSelector, 2);
    EXPECT_THAT(envelope.Ids(), ElementsAre(kA + 2 * kASize, kA + 2 + 2 * kASize, -1));
    EXPECT_THAT(step.Ids(), ElementsAre(kB + 2));
    EXPECT_EQ(mBoundAction->GetEntry(0).paramId, kA + 1 + 2 * kASize);
    EXPECT_THAT(mHeard, ElementsAre("updating 1", "updating 0", "updated"));
    // The views were told of their new parameters.
    EXPECT_THAT(envelope.mHeard, ::testing::IsSupersetOf({kA + 2 * kASize, kA + 2 + 2 * kASize}));

    // The current block again: nothing moves, nothing is said.
    mHeard.clear();
    mModel.ChangeIndex(kSelector, 2);
    EXPECT_TRUE(mHeard.empty());
    mModel.ChangeIndex(kSelector, 0);
    EXPECT_THAT(envelope.Ids(), ElementsAre(kA, kA + 2, -1));
    EXPECT_THAT(step.Ids(), ElementsAre(kB));
    // Other parameters are no concern of the selector.
    mHeard.clear();
    mModel.Change(kOther, 1.0f);
    EXPECT_TRUE(mHeard.empty());
}

TEST_F(ParamBlockSelectorTest, AFirstItemNoneSelectsNoBlock)
{
    BoundWidget& step = Widget("step", {"B1"});
    auto& selector = Build(R"(block-start-param="BBLOCK_IDX" param-first-item-none="1")",
                           R"(<smartcomponent title="step"/>)");
    mModel.ChangeIndex(kSelector, 0);
    EXPECT_THAT(step.Ids(), ElementsAre(kB));
    mModel.ChangeIndex(kSelector, 3);
    EXPECT_THAT(step.Ids(), ElementsAre(kB + 2));
    EXPECT_EQ(selector.GetCurrentBlock(), 2);
    mModel.ChangeIndex(kSelector, 0);
    EXPECT_THAT(step.Ids(), ElementsAre(kB + 2));
}

// Without a bound the selector's later items would move the controls onto
// whatever parameters follow the bank: the bound is taken from the blocks.
TEST_F(ParamBlockSelectorTest, IndexesAreKeptToTheBlocksThatExist)
{
    mModel.mParams.at(kSelector).items = {"1", "2", "3", "4", "5", "6", "7", "8"};
    struct Case
    {
        const char* attributes;
        int maxIndex;
    };
    const Case cases[] = {
        {"", kABlocks - 1},
        {R"(max-block="0")", kABlocks - 1},
        {R"(max-block="2")", 1},
        {R"(max-block="9")", kABlocks - 1},
        {R"(max-block="4" param-first-item-none="1")", kABlocks - 1},
    };
    int made = 0;
    for (const Case& row : cases)
    {
        const std::string name = "envelope" + std::to_string(made++);
        BoundWidget& envelope = Widget(name, {"A1_x"});
        auto& selector = Build(std::string(R"(block-start-param="ABLOCK_IDX_x" )") + row.attributes,
                               "<smartcomponent title=\"" + name + "\"/>");
        EXPECT_EQ(selector.GetMaxBlockIndex(), row.maxIndex) << row.attributes;
        for (int index = 0; index < 8; ++index)
        {
            mModel.ChangeIndex(kSelector, index);
            EXPECT_GE(envelope.Ids().front(), kA) << row.attributes << " " << index;
            EXPECT_LE(envelope.Ids().front(), kA + row.maxIndex * kASize) << row.attributes << " " << index;
        }
        mAction.reset();
    }
    // A selector with fewer items than blocks bounds the indexes itself.
    mModel.mParams.at(kSelector).items = {"1", "2"};
    EXPECT_EQ(Build(R"(block-start-param="ABLOCK_IDX_x")").GetMaxBlockIndex(), 1);
}

TEST_F(ParamBlockSelectorTest, TargetsOutsideTheBlocks)
{
    BoundWidget& mixed = Widget("mixed", {"A1_y", "other"});
    EXPECT_THAT(
        BuildError(R"(block-start-param="ABLOCK_IDX_x")", R"(<smartcomponent title="mixed"/>)"),
        ::testing::StartsWith(
            "ParamBlockSelector 'blocks': Bad parameter in target \"mixed\":\n  Got param other (id 90).\n"
            "  But expected a param between A1_x (id 10) and A2_x (id 13).\n  You might want to add "
            "\"mixed\" "
            "to the exclude list, or check the block-start-param attributes.\n("));
    Build(R"(block-start-param="ABLOCK_IDX_x" ignore-params-outside-block-range="1")",
          R"(<smartcomponent title="mixed"/>)");
    mModel.ChangeIndex(kSelector, 1);
    EXPECT_THAT(mixed.Ids(), ElementsAre(kA + 1 + kASize, kOther));

    // A family whose block lies inside another's: a target on the shared id is refused.
    Widget("shared", {"A1_y"});
    mAliases = {{"X1", kA + 1}, {"X2", kA + 2}};
    EXPECT_THAT(
        BuildError(R"(block-start-param="ABLOCK_IDX_x,XBLOCK_IDX")", R"(<smartcomponent title="shared"/>)"),
        HasSubstr("blocks: blocks managed by the same param_block_selector can't overlap !"));
}

TEST_F(ParamBlockSelectorTest, RefusesBadTargets)
{
    Widget("envelope", {"A1_x"});
    Plain("plain");
    mBoundAction = std::make_unique<BoundAction>(&mModel, kA);
    mRegistry.GetActions()["bound"] = mBoundAction.get();
    struct Case
    {
        const char* children;
        const char* error;
    };
    const Case cases[] = {
        {R"(<smartcomponent title="missing"/>)", "blocks: smartcomponent missing not found."},
        {R"(<smartcomponent title="plain"/>)",
         "blocks: if include-children is false, smartcomponent \"plain\" must be a IViewControlled."},
        {R"(<smartcomponent title="envelope" exclude="x"/>)",
         "blocks: exclude is accepted only if include-children is true"},
        {R"(<action title="missing"/>)", "blocks: action missing not found."},
        {R"(<action title="View Component"/>)", "blocks: action View Component not found."},
        {R"(<action title="bound" include-children="0"/>)",
         "blocks: include-children is not accepted on actions."},
        {R"(<smartcomponent/>)", "Attribute (title) required not defined"},
        {R"(<smartcomponent title="plain" include-children="1"/>)", ""},
    };
    for (const Case& row : cases)
    {
        const std::string error = BuildError(R"(block-start-param="ABLOCK_IDX_x")", row.children);
        if (*row.error == '\0')
            EXPECT_EQ(error, "") << row.children;
        else
            EXPECT_THAT(error, HasSubstr(row.error)) << row.children;
    }
}

TEST_F(ParamBlockSelectorTest, IncludedChildrenLeaveTheExcludedSubtrees)
{
    SmartComponent& panel = Plain("panel");
    BoundWidget& first = Widget("first", {"A1_x"}, &panel);
    SmartComponent* sub = panel.AddSmartChild(std::make_unique<SmartComponent>("sub"));
    BoundWidget& hidden = Widget("hidden", {"A1_y"}, sub);
    BoundWidget& second = Widget("second", {"A1_z"}, &panel);
    auto& selector = Build(R"(block-start-param="ABLOCK_IDX_x")",
                           R"(<smartcomponent title="panel" include-children="1" exclude="sub,  other"/>)");
    EXPECT_EQ(selector.GetTargetCount(), 2u);
    mModel.ChangeIndex(kSelector, 1);
    EXPECT_THAT(first.Ids(), ElementsAre(kA + kASize));
    EXPECT_THAT(second.Ids(), ElementsAre(kA + 2 + kASize));
    EXPECT_THAT(hidden.Ids(), ElementsAre(kA + 1));
}

TEST_F(ParamBlockSelectorTest, EnvelopeEditorsHearOfTheMove)
{
    BoundWidget& editor = Widget("editor", {"A1_x"});
    std::vector<int> told;
    editor.RegisterSlot<int>(ParamBlockSelector::kEditorSlot,
                             std::function<void(int)>([&told](int on) { told.push_back(on); }));
    Build(R"(block-start-param="ABLOCK_IDX_x")", R"(<smartcomponent title="editor"/>)");
    mModel.ChangeIndex(kSelector, 3);
    EXPECT_THAT(told, ElementsAre(1, 0));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
