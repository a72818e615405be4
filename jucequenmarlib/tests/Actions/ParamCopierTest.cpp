// The parameter copier on three blocks of four parameters: which blocks a
// copy takes, where a paste puts them, the data form, its undo step, and the
// descriptions it refuses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ParamCopier.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using ::testing::ElementsAre;
using ::testing::StartsWith;

constexpr int kDest = 30;
/// Block k, offset j: three blocks of four, two ids apart.
int Id(int block, int offset)
{
    return 10 + block * 6 + offset;
}
const char* const kBinding =
    R"(<multiple_params param="s0"/><multiple_params param="s1"/><multiple_params param="s2"/>
    <multiple_params param="p10"/><multiple_params param="p13"/><multiple_params param="dest"/>)";

class NamedUndo : public UndoHistory
{
public:
    void BeginTransaction(const std::string& name, bool) override { mOpened.push_back(name); }
    void EndTransaction(bool) override { ++mClosed; }
    std::vector<std::string> mOpened;
    int mClosed = 0;
};

class ParamCopierTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ParamCopierTest()
    {
        for (int selector = 0; selector < 3; ++selector)
            mModel.Float(1 + selector, "s" + std::to_string(selector), 0.0f);
        for (int block = 0; block < 3; ++block)
            for (int offset = 0; offset < 4; ++offset)
                mModel.Float(Id(block, offset), "p" + std::to_string(Id(block, offset)), 0.5f).value =
                    0.1f * static_cast<float>(block + 1) + 0.01f * static_cast<float>(offset);
        mModel.Float(kDest, "dest", 0.0f).items = {"none", "b1", "b2", "b3"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mPresets.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mPresets);
    }
    ~ParamCopierTest() override
    {
        mConnections.clear();
        mAction.reset();
    }

    ParamCopier& Build(const std::string& attributes, const std::string& binding = kBinding)
    {
        Node& element = Parse(R"(<param_copier selectors_count="3" jump="2" )" + attributes + ">" + binding +
                              "</param_copier>");
        mAction = mBuilder.CreateAction(element, "param_copier", "copier");
        auto* copier = dynamic_cast<ParamCopier*>(mAction.get());
        if (copier == nullptr)
            throw std::runtime_error("no copier");
        for (const char* name : {"PasteSignal", "CopySignal"})
        {
            SignalSlotEntry entry;
            copier->GetSignal(name, entry);
            const std::string word = std::string(name).substr(0, 4);
            mConnections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                    ->connect([this, word](int block) { mHeard.push_back(word + std::to_string(block)); }));
        }
        for (const char* name : {"PasteSignalVoid", "CopySignalVoid"})
        {
            SignalSlotEntry entry;
            copier->GetSignal(name, entry);
            const std::string word = std::string(name).substr(0, 4) + "Void";
            mConnections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                          ->connect([this, word] { mHeard.push_back(word); }));
        }
        return *copier;
    }
    template <class... Args> void Call(ParamCopier& copier, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(copier.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    float Value(int id) const { return mModel.mParams.at(id).value; }
    std::vector<float> Block(int block) const
    {
        std::vector<float> values;
        for (int offset = 0; offset < 4; ++offset)
            values.push_back(Value(Id(block, offset)));
        return values;
    }
    void Select(float a, float b, float c)
    {
        mModel.mParams.at(1).value = a;
        mModel.mParams.at(2).value = b;
        mModel.mParams.at(3).value = c;
    }

    ParamModel mModel;
    NamedUndo mUndo;
    UndoPresetManager mPresets;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::vector<std::string> mHeard;
};

TEST_F(ParamCopierTest, SelectedBlocksArePastedFromTheDestination)
{
    ParamCopier& copier = Build("");
    const std::vector<float> first = Block(0);
    const std::vector<float> third = Block(2);
    Select(1.0f, 0.0f, 1.0f);
    Call(copier, "Copy");
    EXPECT_THAT(mHeard, ElementsAre("Copy0", "Copy2", "CopyVoid"));
    mHeard.clear();
    mModel.ChangeIndex(kDest, 1);
    Call(copier, "Paste");
    EXPECT_THAT(mHeard, ElementsAre("Past0", "Past1", "PastVoid"));
    EXPECT_EQ(Block(0), first);
    EXPECT_EQ(Block(1), third);
    // A selector halfway is no choice for a copy, but takes a paste in selected blocks.
    ParamCopier& selected = Build(R"(paste-in-selected="1")");
    Select(0.0f, 0.5f, 0.0f);
    Call(selected, "CopyAtIndex", 2);
    Select(0.5f, 0.0f, 1.0f);
    Call(selected, "Paste");
    EXPECT_EQ(Block(0), third);
    EXPECT_EQ(Block(2), third);
}

TEST_F(ParamCopierTest, ResetCopiesAndPastesOfNothing)
{
    ParamCopier& copier = Build("");
    // Nothing stored: no whole block to paste, whatever the slot.
    mModel.ChangeIndex(kDest, 2);
    const std::vector<float> third = Block(2);
    Call(copier, "Paste");
    EXPECT_TRUE(mHeard.empty());
    Call(copier, "PasteAtIndex", 2);
    EXPECT_EQ(Block(2), third);
    mModel.mParams.at(Id(0, 1)).resettable = false;
    Call(copier, "CopyAtIndexAsReset", 0);
    Call(copier, "PasteAtIndex", 1);
    EXPECT_THAT(Block(1), ElementsAre(0.5f, Value(Id(0, 1)), 0.5f, 0.5f));
    // A series of pastes is one undo step, named after the destination.
    Build(R"(not-empty="1" transaction_name="Paste to @")");
    auto& named = *dynamic_cast<ParamCopier*>(mAction.get());
    Call(named, "CopyAtIndex", 0);
    Call(named, "PasteFirst");
    Call(named, "PasteLast");
    EXPECT_THAT(mUndo.mOpened, ElementsAre("Paste to 3"));
    EXPECT_EQ(mUndo.mClosed, 1);
}

TEST_F(ParamCopierTest, DataBlocksAreCopiedUpToTheirLimit)
{
    for (int block = 0; block < 3; ++block)
        for (int offset = 0; offset < 4; ++offset)
        {
            ModelParam& param = mModel.mParams.at(Id(block, offset));
            param.isData = true;
            param.data = std::vector<std::uint8_t>(3, static_cast<std::uint8_t>(block));
        }
    ParamCopier& copier = Build(R"(is_data="1")");
    Call(copier, "CopyAtIndex", 2);
    Call(copier, "PasteAtIndex", 0);
    EXPECT_EQ(mModel.mParams.at(Id(0, 3)).data, std::vector<std::uint8_t>(3, 2));
    mHeard.clear();
    mModel.mParams.at(Id(1, 2)).data.assign(ParamCopier::kMaxDataBytes + 1, 9);
    Call(copier, "CopyAtIndex", 1);
    EXPECT_TRUE(mHeard.empty());
    EXPECT_TRUE(Logged("[Param Copier] : param data is bigger than max allowed : 1281"));
}

TEST_F(ParamCopierTest, RefusesBadDescriptions)
{
    EXPECT_THAT(ErrorOf([&] { Build("", R"(<multiple_params param="s0"/><multiple_params param="p10"/>)"); }),
                StartsWith("[ParamCopier] invalid number of parameters :2"));
    EXPECT_THAT(ErrorOf([&] { Build("", std::string(kBinding) + R"(<multiple_params param="s1"/>)"); }),
                StartsWith("[ParamCopier] invalid number of parameters :7"));
    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                Build(
                    "",
                    R"(<multiple_params param="s0"/><multiple_params param="s1"/><multiple_params param="s2"/>
                       <multiple_params param="p13"/><multiple_params param="p10"/><multiple_params param="dest"/>)");
            }),
        StartsWith("[ParamCopier] copier: the last parameter of a block comes before its first"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
