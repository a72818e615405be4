// The copy-block button: its menu of the other blocks and their labels, the
// copy it announces inside one undo transaction, the translation of the
// target through a bound block order, and the names it refuses.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "widgets/undo/CopyBlockComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kOrderParam = 5;
constexpr int kFloatParam = 6;

/// Records the transactions the widget opens and closes.
class RecordingUndo : public UndoHistory
{
public:
    void BeginTransaction(const std::string& name, bool reverse) override
    {
        mLog.push_back("begin " + name + (reverse ? " reversed" : ""));
        mOpen = true;
    }
    void EndTransaction(bool merge) override
    {
        mLog.push_back(merge ? "end merge" : "end");
        mOpen = false;
    }
    bool IsTransactionOpen() const override { return mOpen; }
    std::vector<std::string> mLog;
    bool mOpen = false;
};

class CopyBlockTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    CopyBlockTest()
    {
        mModel.Data(kOrderParam, "order", {0, 1, 2, 3});
        mModel.Float(kFloatParam, "level", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mManager.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mManager);
    }

    CopyBlockComponent& Make(const std::string& attributes)
    {
        std::uint8_t buildChildren = 1;
        mWidget = mBuilder.CreateComponent(Parse("<copyblockcomp " + attributes + "/>"), "copyblockcomp",
                                           "copy", buildChildren);
        auto* widget = dynamic_cast<CopyBlockComponent*>(mWidget.get());
        if (widget == nullptr)
            throw std::runtime_error("not a copy-block button");
        widget->UpdateAfterChildrenLoading();
        mConnection = widget->mPerformCopyPaste.connect(
            [this](int source, int target)
            { mCopies.push_back(std::to_string(source) + "->" + std::to_string(target)); });
        return *widget;
    }
    std::string CreationError(const std::string& attributes)
    {
        try
        {
            Make(attributes);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    static std::vector<std::string> Items(const CopyBlockComponent& widget, int firstId = 1)
    {
        juce::PopupMenu menu;
        widget.FillCopyMenu(menu, firstId, CopyBlockComponent::kMenuPrefix);
        std::vector<std::string> items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(std::to_string(it.getItem().itemID) + " " + it.getItem().text.toStdString());
        return items;
    }
    void CallSlot(CopyBlockComponent& widget, const std::string& name, const std::string& argument)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(widget.GetSlot(name, entry));
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(argument);
    }

    ParamModel mModel;
    RecordingUndo mUndo;
    UndoPresetManager mManager;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWidget;
    boost::signals2::scoped_connection mConnection;
    std::vector<std::string> mCopies;
};

TEST_F(CopyBlockTest, TheMenuListsTheOtherBlocksAndACopyIsOneNamedTransaction)
{
    auto& widget = Make(R"(index="2" nb-blocks="4" block-name="Pattern" use-letters="1")");
    EXPECT_THAT(Items(widget),
                ElementsAre("1 Copy to Pattern A", "3 Copy to Pattern C", "4 Copy to Pattern D"));
    int clicks = 0;
    const boost::signals2::scoped_connection clicked = widget.mCopyItemClicked.connect([&] { ++clicks; });
    widget.PerformCopy(4, 1);
    EXPECT_THAT(mCopies, ElementsAre("1->3"));
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(mUndo.mLog, ElementsAre("begin Copy Pattern B into Pattern D", "end merge"));

    // The editor's sub-menu numbers from 6: the same copy.
    EXPECT_THAT(Items(widget, 6),
                ElementsAre("6 Copy to Pattern A", "8 Copy to Pattern C", "9 Copy to Pattern D"));
    widget.PerformCopy(9, 6);
    EXPECT_THAT(mCopies, ElementsAre("1->3", "1->3"));
    // Ids of no block (a dismissed menu gives 0) do nothing at all.
    mUndo.mLog.clear();
    for (int id : {0, 5, 10})
        widget.PerformCopy(id, 6);
    widget.PerformCopy(0, 1);
    EXPECT_EQ(mCopies.size(), 2u);
    EXPECT_TRUE(mUndo.mLog.empty());

    // A transaction already open is joined, not ended.
    mUndo.mOpen = true;
    widget.PerformCopy(1, 1);
    EXPECT_TRUE(mUndo.mLog.empty());
    EXPECT_EQ(mCopies.back(), "1->0");
}

TEST_F(CopyBlockTest, LabelsComeFromIndexNamesLettersOrNumbers)
{
    const struct
    {
        std::string attributes;
        int block;
        std::string label;
    } cases[] = {
        {R"(index="1" nb-blocks="27" block-name="P" use-letters="1")", 26, "Z"},
        {R"(index="1" nb-blocks="27" block-name="P" use-letters="1")", 27, "0"},
        {R"(index="1" nb-blocks="3" block-name="P" use-letters="1" index-names="Intro,,Verse,Chorus")", 2,
         "Verse"},
        {R"(index="1" nb-blocks="12" block-name="P")", 12, "12"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Make(entry.attributes).GetBlockLabel(entry.block), entry.label) << entry.attributes;

    // With one block the menu is empty; an index outside the blocks lists them all.
    EXPECT_TRUE(Items(Make(R"(index="1" nb-blocks="1" block-name="P")")).empty());
    auto& widget = Make(R"(index="1" nb-blocks="3" block-name="P")");
    widget.SetIndex(9);
    EXPECT_EQ(Items(widget).size(), 3u);
    widget.PerformCopy(2, 1);
    EXPECT_THAT(mCopies, ElementsAre("8->1"));
}

TEST_F(CopyBlockTest, ABoundBlockOrderTranslatesTheTarget)
{
    auto& widget = Make(R"(param="order" index="1" nb-blocks="4" block-name="Slot")");
    EXPECT_THAT(widget.GetBlockOrder(), ElementsAre(0, 1, 2, 3));
    widget.PerformCopy(3, 1);
    EXPECT_THAT(mCopies, ElementsAre("0->2")) << "the identity order keeps the chosen block";
    mModel.ChangeData(kOrderParam, {3, 2, 1, 0});
    // The menu's first entry (block 2) is the first of the order without the current block: 3.
    widget.PerformCopy(2, 1);
    EXPECT_THAT(mCopies, ElementsAre("0->2", "0->3"));
}

TEST_F(CopyBlockTest, MenuNamesMustBeOnePerBlockAndOtherListsAreIgnored)
{
    auto& widget =
        Make(R"(index="2" nb-blocks="3" block-name="P" menu-item-names="To first;To second;To third")");
    EXPECT_THAT(Items(widget), ElementsAre("1 To first", "3 To third"));
    CallSlot(widget, "SetMenuItemNames", "One;Two;Three");
    EXPECT_THAT(Items(widget), ElementsAre("1 One", "3 Three"));
    // A list of the wrong length would name the wrong blocks or read past its end.
    for (const char* names : {"Only", "A;B;C;D"})
    {
        CallSlot(widget, "SetMenuItemNames", names);
        EXPECT_THAT(Items(widget), ElementsAre("1 One", "3 Three")) << names;
    }
    EXPECT_TRUE(Logged("1 menu item names for 3 blocks, ignored"));
    // An empty list (or one of empty entries only) clears the names: the items read the labels again.
    for (const char* names : {"", ";;"})
    {
        CallSlot(widget, "SetMenuItemNames", "One;Two;Three");
        CallSlot(widget, "SetMenuItemNames", names);
        EXPECT_THAT(Items(widget), ElementsAre("1 Copy to P 1", "3 Copy to P 3")) << '"' << names << '"';
    }

    const struct
    {
        std::string attributes;
        std::string message;
    } refused[] = {
        {R"(index="1" nb-blocks="3" block-name="P" menu-item-names="a;b")",
         "The number of item names (2) must be the same than the number of block (3)"},
        {R"(index="1" nb-blocks="3" block-name="P" index-names="a,b")",
         "CopyBlockComponent: index names must contain as many indexes as the number of blocks"},
        {R"(param="level" index="1" nb-blocks="3" block-name="P")",
         "CopyBlockComponent: parameter should be a data."},
        {R"(param="order" index="1" nb-blocks="3" block-name="P")",
         "CopyBlockComponent: parameter data size > number of slot. Should be 3 bytes."},
        {R"(nb-blocks="3" block-name="P")", "Attribute (index) required not defined"},
        {R"(index="1" nb-blocks="3")", "Attribute (block-name) required not defined"},
    };
    for (const auto& entry : refused)
        EXPECT_THAT(CreationError(entry.attributes), HasSubstr(entry.message)) << entry.attributes;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
