// The copy-block button: its menu of the other blocks and their labels, the
// copy it announces inside one undo transaction, the translation of the
// target through a bound block order, the names it refuses, and the menu a
// press on it shows in a window.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeTestSupport.h"
#include "../SmartComponent/MessagePump.h"
#include "DeclarativeUI/MouseEventSpec.h"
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
    for (int block = 2; block <= 4; ++block)
        widget.PerformCopy(block, 1);
    EXPECT_THAT(mCopies, ElementsAre("0->1", "0->2", "0->3")) << "the identity order keeps the chosen block";
    mCopies.clear();
    mModel.ChangeData(kOrderParam, {3, 2, 1, 0});
    // The menu's first entry (block 2) is the first of the order without the current block: 3.
    widget.PerformCopy(2, 1);
    EXPECT_THAT(mCopies, ElementsAre("0->3"));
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

TEST_F(CopyBlockTest, APressShowsTheMenuWhoseChoiceCopiesAndWhoseDismissalDoesNothing)
{
    auto& widget = Make(R"(index="2" nb-blocks="4" block-name="Pattern" use-letters="1")");
    juce::Component window;
    window.setBounds(60, 60, 200, 100);
    widget.setBounds(10, 10, 40, 20);
    window.addAndMakeVisible(widget);
    // A menu shows only while the process has the focus, which the X server gives a new window late.
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    window.toFront(true);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([] { return juce::Process::isForegroundProcess(); }));
    juce::Desktop& screen = juce::Desktop::getInstance();
    const int windows = screen.getNumComponents();
    const auto press = [&]
    {
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = spec.mMouseDownX = 5.0f;
        spec.mY = spec.mMouseDownY = 5.0f;
        spec.mEventComponent = &widget;
        widget.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
    };
    const auto menuShown = [&] { return screen.getNumComponents() > windows; };
    const auto menuGone = [&] { return screen.getNumComponents() == windows; };

    const struct
    {
        const char* what;
        std::vector<juce::KeyPress> keys; ///< none: the menu is dismissed
        std::vector<std::string> copies;
        std::vector<std::string> undo;
    } cases[] = {
        {"dismissed", {}, {}, {}},
        {"first item chosen",
         {juce::KeyPress(juce::KeyPress::downKey), juce::KeyPress(juce::KeyPress::returnKey)},
         {"1->0"},
         {"begin Copy Pattern B into Pattern A", "end merge"}},
    };
    for (const auto& entry : cases)
    {
        mCopies.clear();
        mUndo.mLog.clear();
        press();
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(menuShown)) << entry.what;
        juce::Component* menu = screen.getComponent(screen.getNumComponents() - 1);
        if (entry.keys.empty())
            juce::PopupMenu::dismissAllActiveMenus();
        for (const juce::KeyPress& key : entry.keys)
            menu->keyPressed(key);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(menuGone)) << entry.what;
        DeclarativeUI::Testing::PumpMessages(50);
        EXPECT_EQ(mCopies, entry.copies) << entry.what;
        EXPECT_EQ(mUndo.mLog, entry.undo) << entry.what;
    }

    // A disabled button shows no menu.
    widget.setEnabled(false);
    press();
    DeclarativeUI::Testing::PumpMessages(200);
    EXPECT_TRUE(menuGone());
    juce::PopupMenu::dismissAllActiveMenus();
    window.removeChildComponent(&widget);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
