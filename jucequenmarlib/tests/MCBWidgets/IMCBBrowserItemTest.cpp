#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "widgets/mcb/IMCBBrowserItem.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

class TestItem : public IMCBBrowserItem
{
public:
    using IMCBBrowserItem::IMCBBrowserItem;
    std::unique_ptr<IMCBBrowserItem> Clone(const std::string& text) const override
    {
        auto copy = std::make_unique<TestItem>("tmp");
        copy->CopyItemBaseFrom(*this);
        copy->SetItemText(text);
        return copy;
    }
    void SetItemText(const std::string& text) override { mText = text; }
    std::string mText;
};

class RecordingList : public IMCBBrowserItem::Owner
{
public:
    std::size_t GetListIndex() const override { return 2; }
    int GetItemsPerLine() const override { return mPerLine; }
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    void OnItemClicked(std::size_t listIndex, long row) override { mClicks.emplace_back(listIndex, row); }
    void OnItemDoubleClicked(bool close) override { mDoubleClicks += close ? 1 : 0; }
    void RequestRemove(std::size_t listIndex, long row) override { mRemovals.emplace_back(listIndex, row); }

    int mPerLine = 1;
    bool mSoundDesign = false;
    std::vector<std::pair<std::size_t, long>> mClicks;
    std::vector<std::pair<std::size_t, long>> mRemovals;
    int mDoubleClicks = 0;
};

class MCBItemTest : public ::testing::Test
{
protected:
    static inline const juce::Colour kSubMenuColour{0xff203040u};
    static inline const juce::Colour kDeleteColour{0xff405060u};

    /// A declared template with both icon templates as children.
    static std::unique_ptr<TestItem> MakeTemplate()
    {
        auto item = std::make_unique<TestItem>("Row");
        item->setBounds(0, 0, 40, 20);
        auto subMenu = std::make_unique<DeclarativeUI::SmartComponent>("Row_SubMenuIcon");
        subMenu->setBounds(30, 2, 8, 8);
        subMenu->SetAttribute("bg-color", kSubMenuColour);
        item->AddSmartChild(std::move(subMenu));
        auto remove = std::make_unique<DeclarativeUI::SmartComponent>("Row_DeleteIcon");
        remove->setBounds(2, 2, 6, 6);
        remove->SetAttribute("bg-color", kDeleteColour);
        item->AddSmartChild(std::move(remove));
        item->UpdateAfterChildrenLoading();
        return item;
    }

    std::unique_ptr<IMCBBrowserItem> MakeRow(const TestItem& rowTemplate, long row, bool factory, bool leaf,
                                             bool removable, juce::Point<float> separator = {})
    {
        auto item = rowTemplate.Clone("text");
        item->SetOwner(&mList, row);
        item->SetFactory(factory);
        item->InitFromTemplate(rowTemplate, row, separator);
        item->CreateIcons(rowTemplate, leaf, removable);
        return item;
    }

    juce::MouseEvent Event(juce::Component& target, int clicks, bool dragged, juce::Point<float> at = {5, 5})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                                &target, now, at, now, clicks, dragged);
    }

    RecordingList mList;
};

TEST_F(MCBItemTest, RowsAreLaidOutFromTheTemplateOneAfterAnotherOrSeveralPerLine)
{
    struct Case
    {
        long mRow;
        int mPerLine;
        juce::Point<float> mSeparator;
        juce::Rectangle<int> mExpected;
    };
    const Case cases[] = {
        {0, 1, {0, 0}, {0, 0, 40, 20}},
        {2, 1, {0, 2}, {0, 44, 40, 20}},
        // 4 * 20 + 4 * 2 = 88, minus 20 for its place in the line, over 3 rows a line.
        {4, 3, {4, 2}, {44, 22, 40, 20}},
    };
    const auto rowTemplate = MakeTemplate();
    for (const Case& c : cases)
    {
        mList.mPerLine = c.mPerLine;
        const auto row = MakeRow(*rowTemplate, c.mRow, false, true, true, c.mSeparator);
        EXPECT_EQ(row->getBounds(), c.mExpected) << "row " << c.mRow;
        EXPECT_EQ(row->getName(), "Row_" + juce::String(c.mRow));
    }
}

TEST_F(MCBItemTest, FoldersGetASubMenuIconAndOnlyRemovableUserRowsADeleteIcon)
{
    struct Case
    {
        bool mFactory;
        bool mLeaf;
        bool mRemovable;
        bool mSoundDesign;
        bool mSubMenu;
        bool mDelete;
    };
    const Case cases[] = {
        {false, true, true, false, false, true}, {true, true, true, false, false, false},
        {true, true, true, true, false, true},   {false, false, false, false, true, false},
        {false, false, true, false, true, true},
    };
    const auto rowTemplate = MakeTemplate();
    for (const Case& c : cases)
    {
        mList.mSoundDesign = c.mSoundDesign;
        const auto row = MakeRow(*rowTemplate, 1, c.mFactory, c.mLeaf, c.mRemovable);
        EXPECT_EQ(row->GetSubMenuIcon() != nullptr, c.mSubMenu);
        EXPECT_EQ(row->GetDeleteIcon() != nullptr, c.mDelete);
        // The icons draw what their templates declare.
        if (row->GetSubMenuIcon() != nullptr)
        {
            EXPECT_EQ(row->GetSubMenuIcon()->GetAttribute("bg-color").AsColour(), kSubMenuColour);
        }
        if (row->GetDeleteIcon() != nullptr)
        {
            EXPECT_EQ(row->GetDeleteIcon()->GetAttribute("bg-color").AsColour(), kDeleteColour);
            EXPECT_FALSE(row->GetDeleteIcon()->isVisible());
            row->mouseEnter(Event(*row, 1, false));
            EXPECT_TRUE(row->GetDeleteIcon()->isVisible()) << "shown while the pointer is on the row";
            row->mouseExit(Event(*row, 1, false, {-10, -10}));
            EXPECT_FALSE(row->GetDeleteIcon()->isVisible());
        }
    }
}

TEST_F(MCBItemTest, TheStatesSelectAndShowTheSubMenuIconOnlyWhenSelectedAndPreSelected)
{
    const auto rowTemplate = MakeTemplate();
    const auto row = MakeRow(*rowTemplate, 0, false, false, false);
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kSelectedAndPreSelected, 0);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_TRUE(row->GetToggleState());
    EXPECT_TRUE(row->GetSubMenuIcon()->isVisible());

    row->ApplyState(*rowTemplate, IMCBBrowserItem::kSelected, 0);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_FALSE(row->GetSubMenuIcon()->isVisible());

    row->ApplyState(*rowTemplate, IMCBBrowserItem::kNormal, 0);
    EXPECT_FALSE(row->IsSelected());
    EXPECT_FALSE(row->GetToggleState());

    // Without pre-selection colours the pre-selected state only hides the icon.
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kSelectedAndPreSelected, 0);
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kPreSelected, 0);
    EXPECT_FALSE(row->GetSubMenuIcon()->isVisible());
    EXPECT_TRUE(row->IsSelected());

    rowTemplate->GetPreSelectedColours() = {true, juce::Colours::red, kButtonUnsetColour, kButtonUnsetColour};
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kNormal, 0);
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kPreSelected, 0);
    EXPECT_TRUE(row->GetSubMenuIcon()->isVisible());
    EXPECT_TRUE(row->GetToggleState());
    EXPECT_FALSE(row->IsSelected()) << "pre-selection shows on, but selects nothing";

    // A declared pre-selection border is drawn as the row's on-state border.
    rowTemplate->GetPreSelectedColours().mBorder = juce::Colours::green;
    row->ApplyState(*rowTemplate, IMCBBrowserItem::kPreSelected, 0);
    EXPECT_EQ(row->GetMainDrawable().GetBorderPart().GetColour(), juce::Colours::green);
}

TEST_F(MCBItemTest, ADoubleClickReportsOneClickThenTheDoubleClick)
{
    const auto rowTemplate = MakeTemplate();
    const auto row = MakeRow(*rowTemplate, 3, false, true, true);
    row->mouseDown(Event(*row, 1, false));
    row->mouseUp(Event(*row, 1, false));
    row->mouseDown(Event(*row, 2, false));
    row->mouseUp(Event(*row, 2, false));
    row->mouseDoubleClick(Event(*row, 2, false));
    ASSERT_EQ(mList.mClicks.size(), 1u);
    EXPECT_EQ(mList.mClicks[0], (std::pair<std::size_t, long>{2, 3}));
    EXPECT_EQ(mList.mDoubleClicks, 1);
}

TEST_F(MCBItemTest, TheDeleteIconAsksForRemovalUnlessThePointerWasDragged)
{
    const auto rowTemplate = MakeTemplate();
    const auto row = MakeRow(*rowTemplate, 5, false, true, true);
    auto* icon = row->GetDeleteIcon();
    ASSERT_NE(icon, nullptr);
    row->onSmartComponentClicked(icon, Event(*icon, 1, true));
    EXPECT_TRUE(mList.mRemovals.empty());
    row->onSmartComponentClicked(icon, Event(*icon, 1, false));
    ASSERT_EQ(mList.mRemovals.size(), 1u);
    EXPECT_EQ(mList.mRemovals[0], (std::pair<std::size_t, long>{2, 5}));
}

TEST_F(MCBItemTest, TheRowStaysHoveredWhileThePointerIsOnItsDeleteIcon)
{
    const auto rowTemplate = MakeTemplate();
    const auto row = MakeRow(*rowTemplate, 0, false, true, true);
    auto* icon = row->GetDeleteIcon();
    ASSERT_NE(icon, nullptr);
    row->mouseEnter(Event(*row, 1, false));
    row->onSmartComponentMouseEnter(icon, Event(*icon, 1, false));
    row->mouseExit(Event(*row, 1, false, {3, 3}));
    EXPECT_TRUE(row->IsHighlighted()) << "the pointer is on the row's own icon";
    EXPECT_TRUE(icon->isVisible());
    row->onSmartComponentMouseExit(icon, Event(*row, 1, false, {-10, -10}));
    EXPECT_FALSE(row->IsHighlighted());
    EXPECT_FALSE(icon->isVisible());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
