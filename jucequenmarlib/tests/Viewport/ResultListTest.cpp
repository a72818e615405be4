// The result list and its header in a zoomable container in a window:
// selection with releases and keys, scrolling the current row into view,
// painting of selected, hovered and unselectable rows, the marquee of long
// texts, drags with their image, and the header's sorting and title menu.
#include "ViewportTestSupport.h"

#include <algorithm>
#include <array>

#include "widgets/ResultList.h"
#include "widgets/ResultListHeader.h"
#include "widgets/buttons/Button.h"
#include "widgets/viewport/ZoomableComponent.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using Row = std::array<std::string, 2>;

constexpr int kWidth = 300;
constexpr int kRowHeight = 20;
constexpr int kViewHeight = 200;
const juce::Colour kBackground(0xFF20242A);
const juce::Colour kBgActive(0xFF3050A0);
const juce::Colour kBgHover(0xFF505860);

ResultListParams Params()
{
    ResultListParams params;
    params.titleColour = juce::Colour(0xFFFFFFFF);
    params.headerColour = juce::Colour(0xFFB0B0C0);
    params.barColour = juce::Colour(0xFF6080FF);
    params.bgHoverColour = kBgHover;
    params.bgActiveColour = kBgActive;
    params.textHoverColour = juce::Colour(0xFFFFFF80);
    params.textActiveColour = juce::Colour(0xFFFFFFFF);
    params.textGreyColour = juce::Colour(0xFFA0A0A0);
    params.font = "DejaVuSans.ttf";
    params.fontTitle = "DejaVuSans.ttf";
    params.fontSizeTitle = 14.0f;
    params.fontSize = 13.0f;
    params.rowHeight = static_cast<float>(kRowHeight);
    return params;
}

/// A list of two columns whose unselectable rows and started drags are the test's.
class TestList : public ResultList
{
public:
    TestList(ISRows& rows) : ResultList("List", Params(), rows)
    {
        mColumns.resize(2);
        mColumns[0].widthRatio = 0.6f;
        mColumns[1].widthRatio = 0.4f;
    }
    bool IsRowSelectable(int row) const override { return mUnselectable.count(row) == 0; }
    void StartRowDrag(juce::DragAndDropContainer&, const juce::Image& image, juce::Point<int> offset) override
    {
        mDragImage = image;
        mDragOffset = offset;
        ++mDragsStarted;
    }
    void Enable(bool marquee, bool drag)
    {
        mMarqueeEnabled = marquee;
        mDragEnabled = drag;
    }

    std::set<int> mUnselectable;
    juce::Image mDragImage;
    juce::Point<int> mDragOffset;
    int mDragsStarted = 0;
};

/// What the list tells its listeners, one line each.
class Listener : public ResultList::IListener, public ResultListHeader::IListener
{
public:
    void OnRowClicked(int row, int kind) override { Add("click", row, kind); }
    void OnDeleteRequested(const std::vector<int>& rows) override
    {
        Add("delete", static_cast<int>(rows.size()));
    }
    void OnSelectionChanged(const std::vector<int>&) override {}
    void OnHoveredRowChanged(int) override {}
    void OnColumnTitleChosen(int column, int titleIndex, bool) override { Add("title", column, titleIndex); }
    void OnSortRequested(int column, int titleIndex, bool ascending) override
    {
        Add(ascending ? "sort-up" : "sort-down", column, titleIndex);
    }
    void Add(const std::string& what, int a, int b = -9)
    {
        mCalls.push_back(what + " " + std::to_string(a) + (b == -9 ? "" : " " + std::to_string(b)));
    }
    std::vector<std::string> mCalls;
};

/// The window's root: drags of rows need a drag-and-drop container above them.
class DragRoot : public SmartComponent, public juce::DragAndDropContainer
{
public:
    DragRoot() : SmartComponent("root") {}
};

class ResultListTest : public ViewportTestBase
{
protected:
    ResultListTest()
        : mSource([](const Row& row, int column)
                  { return column < 2 ? row[static_cast<std::size_t>(column)] : ""; })
    {
    }
    ~ResultListTest() override
    {
        if (mList != nullptr)
            mList->RemoveListener(&mListener);
    }

    /// The list of `count` rows in a zoomable of 300 x 200 in a window.
    TestList& BuildList(int count, bool initialise = true)
    {
        for (int i = 0; i < count; ++i)
            mSource.Rows().push_back({"Preset " + std::to_string(i), i % 2 == 0 ? "Pad" : "Lead"});
        mRoot = std::make_unique<DragRoot>();
        mRoot->setBounds(0, 0, kWidth, kViewHeight);
        ZoomableComponent::Settings settings;
        settings.attachedName = "List";
        settings.zooming = false;
        auto zoom = std::make_unique<ZoomableComponent>("Zoom", settings);
        zoom->setBounds(0, 0, kWidth, kViewHeight);
        auto list = std::make_unique<TestList>(mSource);
        list->setBounds(0, 0, kWidth, kViewHeight);
        list->SetBackgroundColour(kBackground);
        list->GetTextPart().SetColour(juce::Colour(0xFFE0E0E0));
        mList = list.get();
        zoom->addAndMakeVisible(list.get());
        zoom->AddSmartChild(std::move(list));
        mZoom = zoom.get();
        mRoot->addAndMakeVisible(zoom.get());
        mRoot->AddSmartChild(std::move(zoom));
        if (initialise)
            mList->UpdateAfterChildrenLoading();
        mZoom->UpdateAfterChildrenLoading();
        mList->InitAfterAllGUILoaded();
        mZoom->InitAfterAllGUILoaded();
        mList->AddListener(&mListener);
        Show(kWidth, kViewHeight);
        mList->LayoutChildren();
        return *mList;
    }

    void Release(int row, juce::int64 atMs, juce::ModifierKeys mods = {})
    {
        const juce::Point<int> at(20, row * kRowHeight + kRowHeight / 2);
        mList->mouseUp(Event(*mList, at, at, mods, juce::Time(mStart + atMs)));
    }
    void Key(int code) { mList->keyPressed(juce::KeyPress(code)); }
    int ViewY() const { return mZoom->GetViewport().getViewPositionY(); }

    juce::Image Snapshot() { return mList->createComponentSnapshot(mList->getLocalBounds()); }

    /// The brightest pixel of a row's first column, to compare text weights.
    static int Brightest(const juce::Image& image, int row)
    {
        int best = 0;
        for (int y = row * kRowHeight; y < (row + 1) * kRowHeight - 1; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
                best = std::max(best, static_cast<int>(image.getPixelAt(x, y).getBrightness() * 255.0f));
        return best;
    }

    SRows<Row> mSource;
    TestList* mList = nullptr;
    ZoomableComponent* mZoom = nullptr;
    Listener mListener;
    const juce::int64 mStart = juce::Time::getCurrentTime().toMilliseconds();
};

// ---- Selection with the mouse ------------------------------------------------------------------------

struct ReleaseStep
{
    int row;
    juce::int64 atMs;
    juce::ModifierKeys mods;
};

struct ReleaseCase
{
    const char* what;
    std::vector<ReleaseStep> releases;
    std::vector<int> selection;
    std::vector<std::string> calls;
};

class ReleaseTest : public ResultListTest, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(ReleaseTest, SelectsAndReportsAsTheKeysAndTimingSay)
{
    const ReleaseCase& c = GetParam();
    BuildList(5);
    for (const ReleaseStep& release : c.releases)
        Release(release.row, release.atMs, release.mods);
    EXPECT_EQ(mList->GetSelectedRows(), c.selection) << c.what;
    EXPECT_EQ(mListener.mCalls, c.calls) << c.what;
}

const juce::ModifierKeys kRight(juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys kCtrlKey(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShiftKey(juce::ModifierKeys::shiftModifier);

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseTest,
    ::testing::Values(
        ReleaseCase{"399 ms apart: a click then a double click",
                    {{2, 0, {}}, {2, 399, {}}},
                    {2},
                    {"click 2 1", "click 2 0"}},
        ReleaseCase{"400 ms apart: two clicks", {{2, 0, {}}, {2, 400, {}}}, {2}, {"click 2 1", "click 2 1"}},
        ReleaseCase{"a right release never starts a double click",
                    {{2, 0, kRight}, {2, 100, {}}},
                    {2},
                    {"click 2 1"}},
        ReleaseCase{"the spare row under the last is never clicked", {{5, 0, {}}}, {}, {}},
        ReleaseCase{"below every row counts as row 0", {{9, 0, {}}}, {0}, {"click 0 1"}},
        ReleaseCase{"ctrl toggles rows and reports no click",
                    {{1, 0, {}}, {3, 1000, kCtrlKey}, {1, 2000, kCtrlKey}},
                    {3},
                    {"click 1 1"}},
        ReleaseCase{"shift selects the range from the last row",
                    {{1, 0, {}}, {3, 1000, kShiftKey}},
                    {1, 2, 3},
                    {"click 1 1"}}));

TEST_F(ResultListTest, AnUnselectableRowIsNotChosenByAClick)
{
    BuildList(5);
    mList->mUnselectable = {2};
    Release(1, 0);
    Release(2, 1000);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"click 1 1"});
}

TEST_F(ResultListTest, ACtrlReleaseTitlesTheListAfterWhatStaysSelected)
{
    BuildList(5);
    Release(1, 0);
    Release(3, 1000, kCtrlKey);
    EXPECT_EQ(mList->getTitle(), "Preset 3, Lead");
    // Taking the row out again: the title names the row left selected, not the one removed.
    Release(3, 2000, kCtrlKey);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(mList->getTitle(), "Preset 1, Lead");
}

// ---- Keys and scrolling into view --------------------------------------------------------------------

TEST_F(ResultListTest, UpAndDownWrapAroundAndKeepTheRowInView)
{
    BuildList(30);
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{0}) << "nothing selected: row 0";
    Key(juce::KeyPress::upKey);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{29}) << "up from row 0: the last row";
    const int border = 3 * kRowHeight;
    const int viewHeight = mZoom->GetViewport().getViewHeight();
    const auto inView = [&](int row)
    {
        const int top = row * kRowHeight - ViewY();
        return top >= border && top <= viewHeight - border;
    };
    EXPECT_EQ(ViewY(), mList->getHeight() - viewHeight) << "the last row: the end of the list";
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{0}) << "down from the last row: row 0";
    EXPECT_EQ(ViewY(), 0);
    for (int i = 0; i < 12; ++i)
        Key(juce::KeyPress::downKey);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{12});
    EXPECT_TRUE(inView(12)) << ViewY();
    mList->SetSelectedRows({20}, true);
    EXPECT_TRUE(inView(20)) << ViewY();
    mList->SetHighlightedRow(5);
    EXPECT_TRUE(inView(5) || ViewY() == 0) << ViewY();
    EXPECT_EQ(mList->GetFirstVisibleRow(), std::max(0, ViewY() / kRowHeight - 1));
    EXPECT_EQ(mList->GetEndVisibleRow(), std::min(30, (ViewY() + viewHeight - 1) / kRowHeight + 1));
}

TEST_F(ResultListTest, AnEmptyListIsOneRowHighAndOnlyDeleteStillNotifies)
{
    BuildList(0);
    EXPECT_EQ(mList->getHeight(), kRowHeight);
    Release(0, 0);
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::upKey);
    EXPECT_TRUE(mList->GetSelectedRows().empty());
    Key(juce::KeyPress::deleteKey);
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"delete 0"});
}

// ---- Painting and the marquee ------------------------------------------------------------------------

TEST_F(ResultListTest, NothingIsPaintedBeforeTheChildrenAreLoaded)
{
    BuildList(5, false);
    const juce::Image image = Snapshot();
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(0x00000000));
    EXPECT_EQ(image.getPixelAt(5, kRowHeight + 5), juce::Colour(0x00000000));
}

TEST_F(ResultListTest, PaintsSelectedHoveredAndUnselectableRowsApart)
{
    BuildList(8);
    mList->mUnselectable = {3};
    Release(1, 0);
    mList->mouseMove(Event(*mList, {20, 2 * kRowHeight + 5}, {20, 2 * kRowHeight + 5}, {}));
    mList->SetHighlightedRow(5);
    mList->mouseMove(Event(*mList, {20, 1 * kRowHeight + 5}, {20, 1 * kRowHeight + 5}, {}));
    mList->mouseMove(Event(*mList, {20, 2 * kRowHeight + 5}, {20, 2 * kRowHeight + 5}, {}));
    PumpMessages(100);
    // JUCE's own check of the real pointer, which is not over the list, may
    // have ended the hover while the messages ran: the pointer comes back.
    mList->mouseMove(Event(*mList, {20, 2 * kRowHeight + 5}, {20, 2 * kRowHeight + 5}, {}));
    const juce::Image image = Snapshot();
    const auto background = [&](int row) { return image.getPixelAt(kWidth - 3, row * kRowHeight + 3); };
    EXPECT_EQ(background(0), kBackground);
    EXPECT_EQ(background(1), kBgActive) << "selected";
    EXPECT_EQ(background(2), kBgHover) << "hovered";
    EXPECT_EQ(background(5), kBgHover) << "highlighted looks hovered";
    EXPECT_EQ(background(4), kBackground);
    EXPECT_LT(Brightest(image, 3), Brightest(image, 4) - 40) << "the unselectable row's text is dimmed";
    EXPECT_GT(Brightest(image, 0), 150) << "texts are drawn";
    SavePng(image, "result-list-rows.png");
    Screenshot("result-list-window.png", kWidth, kViewHeight);
}

TEST_F(ResultListTest, TheHoveredRowScrollsATextThatDoesNotFitAndStopsAtItsEnd)
{
    mSource.Rows().push_back({"A preset name far too long for its column to show", "Pad"});
    BuildList(3);
    mList->Enable(true, false);
    const juce::Font font = mList->GetRowFont();
    const int margin = mList->GetColumnTextWidth(0) -
                       static_cast<int>(std::ceil(font.getStringWidthFloat(mSource.GetCellText(0, 0))));
    ASSERT_LT(margin, 0);
    mList->mouseMove(Event(*mList, {20, 5}, {20, 5}, {}));
    PumpMessages(300);
    ASSERT_FALSE(mList->GetMarqueeOffsets().empty());
    EXPECT_EQ(mList->GetMarqueeOffsets()[0], 0) << "it waits before scrolling";
    EXPECT_TRUE(PumpMessagesUntil([&] { return mList->GetMarqueeOffsets()[0] == margin; }, 15000));
    EXPECT_EQ(mList->GetMarqueeOffsets()[1], 0) << "the fitting column stays";
    SavePng(Snapshot(), "result-list-marquee.png");
    // A row that fits never scrolls.
    mList->mouseMove(Event(*mList, {20, kRowHeight + 5}, {20, kRowHeight + 5}, {}));
    PumpMessages(1200);
    EXPECT_EQ(mList->GetMarqueeRow(), 1);
    for (int offset : mList->GetMarqueeOffsets())
        EXPECT_EQ(offset, 0);
}

TEST_F(ResultListTest, OnlyAListWithTheMarqueeOnRunsATimerForAHoveredLongRow)
{
    mSource.Rows().push_back({"A preset name far too long for its column to show", "Pad"});
    BuildList(3);
    for (const bool marquee : {false, true})
    {
        mList->Enable(marquee, false);
        mList->mouseExit(Event(*mList, {20, 5}, {20, 5}, {}));
        mList->mouseMove(Event(*mList, {20, 5}, {20, 5}, {}));
        EXPECT_EQ(mList->isTimerRunning(ResultList::kTextScrollTimer), marquee) << "marquee " << marquee;
        mList->mouseMove(Event(*mList, {20, kRowHeight + 5}, {20, kRowHeight + 5}, {}));
    }
}

// ---- Drags ---------------------------------------------------------------------------------------------

TEST_F(ResultListTest, ADragCarriesTheSelectionSortedAndLeavesItAsItWas)
{
    BuildList(40);
    mList->Enable(false, true);
    mList->SetSelectedRows({4, 1}, false);
    const juce::Point<int> from(30, 4 * kRowHeight + 5);
    mList->mouseDown(Event(*mList, from, from, juce::ModifierKeys::leftButtonModifier));
    mList->mouseDrag(
        Event(*mList, from + juce::Point<int>(4, 4), from, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mList->mDragsStarted, 0) << "6 pixels are not a drag yet";
    mList->mouseDrag(
        Event(*mList, from + juce::Point<int>(5, 5), from, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ(mList->mDragsStarted, 1);
    EXPECT_EQ(mList->GetDraggedRows(), (std::vector<int>{1, 4}));
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int>{4, 1}));
    const int margin = static_cast<int>(kWidth * 0.025f);
    EXPECT_EQ(mList->mDragImage.getWidth(), kWidth - margin);
    EXPECT_EQ(mList->mDragImage.getHeight(), 2 * kRowHeight);
    // The row under the mouse (row 4, second dragged) lies under the pointer.
    EXPECT_EQ(mList->mDragOffset, juce::Point<int>(-35, kRowHeight / 2 - 2 * kRowHeight));
    mList->mouseUp(Event(*mList, from, from, {}));
    EXPECT_TRUE(mListener.mCalls.empty()) << "the release of a drag is no click";
    SavePng(mList->mDragImage, "result-list-drag-two.png");

    // An unselected row is dragged alone; an image shows at most 25 rows.
    const juce::Point<int> other(30, 7 * kRowHeight + 5);
    mList->mouseDown(Event(*mList, other, other, juce::ModifierKeys::leftButtonModifier));
    mList->mouseDrag(
        Event(*mList, other + juce::Point<int>(20, 0), other, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mList->GetDraggedRows(), std::vector<int>{7});
    EXPECT_EQ(mList->GetSelectedRows(), (std::vector<int>{4, 1}));
    mList->mouseUp(Event(*mList, other, other, {}));
    std::vector<int> all(40);
    for (int i = 0; i < 40; ++i)
        all[static_cast<std::size_t>(i)] = 39 - i;
    mList->SetSelectedRows(all, false);
    mList->mouseDown(Event(*mList, other, other, juce::ModifierKeys::leftButtonModifier));
    mList->mouseDrag(
        Event(*mList, other + juce::Point<int>(20, 0), other, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(mList->mDragImage.getHeight(), 25 * kRowHeight);
    mList->mouseUp(Event(*mList, other, other, {}));
    SavePng(mList->mDragImage, "result-list-drag-many.png");
}

// A quick drag whose first move already lies over other rows drags the row that was pressed.
TEST_F(ResultListTest, AQuickDragTakesThePressedRowNotTheOneThePointerReached)
{
    BuildList(40);
    mList->Enable(false, true);
    mList->SetSelectedRows({}, false);
    const juce::Point<int> from(30, 6 * kRowHeight + 5);
    const juce::Point<int> far(30, 2 * kRowHeight + 5);
    mList->mouseDown(Event(*mList, from, from, juce::ModifierKeys::leftButtonModifier));
    mList->mouseDrag(Event(*mList, far, from, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ(mList->mDragsStarted, 1);
    EXPECT_EQ(mList->GetDraggedRows(), std::vector<int>{6});
    mList->mouseUp(Event(*mList, far, from, {}));
}

// ---- Header --------------------------------------------------------------------------------------------

/// A header of two columns; the second has a title menu and a header component.
class TestHeader : public ResultListHeader
{
public:
    TestHeader() : ResultListHeader("H", Params())
    {
        mColumns.resize(2);
        mColumns[0].SetTitles({"Name"});
        mColumns[1].SetTitles({"Type", "Author"});
        mTitle = "Presets";
    }
    void SetTitle(const std::string& title, bool displayed)
    {
        mTitle = title;
        mParams.displayTitle = displayed;
        repaint();
    }
};

class HeaderTest : public ViewportTestBase
{
protected:
    HeaderTest()
    {
        mRoot = std::make_unique<SmartComponent>("root");
        auto header = std::make_unique<TestHeader>();
        header->setBounds(0, 0, kWidth, 60);
        header->SetBackgroundColour(juce::Colour(0xFF181C20));
        header->GetTextPart().SetColour(juce::Colour(0xFFFFFFFF));
        mHeader = header.get();
        for (const char* name : {"H Sort Button 1", "H Sort Button 2", "H Sel Button 2"})
        {
            auto button = std::make_unique<Button>(name, false);
            button->setBounds(std::string(name) == "H Sort Button 1" ? 150 : 260, 34, 20, 20);
            button->SetBackgroundColour(juce::Colour(0xFF405060));
            mHeader->addAndMakeVisible(button.get());
            mHeader->AddSmartChild(std::move(button));
        }
        mHeader->FindChild("H Sel Button 2", false)->setTopLeftPosition(280, 34);
        auto component = std::make_unique<SmartComponent>("H Header Component 2");
        component->setBounds(180, 34, 70, 20);
        mHeader->addAndMakeVisible(component.get());
        mHeader->AddSmartChild(std::move(component));
        mRoot->addAndMakeVisible(header.get());
        mRoot->AddSmartChild(std::move(header));
        mHeader->UpdateAfterChildrenLoading();
        mHeader->AddListener(&mListener);
        Show(kWidth, 60);
        mHeader->LayoutChildren();
    }
    ~HeaderTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mHeader->RemoveListener(&mListener);
    }

    SmartComponent& Child(const std::string& name) { return *mHeader->FindChild(name, false); }
    void Click(const std::string& name)
    {
        SmartComponent& child = Child(name);
        child.SetSimulatedHover(true);
        const juce::Point<int> at(5, 5);
        child.mouseDown(Event(child, at, at, juce::ModifierKeys::leftButtonModifier));
        child.mouseUp(Event(child, at, at, {}));
        child.SetSimulatedHover(false);
    }

    TestHeader* mHeader = nullptr;
    Listener mListener;
};

TEST_F(HeaderTest, TheSortButtonOfTheSortedColumnFlipsTheDirection)
{
    Click("H Sort Button 1");
    EXPECT_EQ(Child("H Sort Button 1").GetText(), juce::String::charToString(0xF0D7).toStdString());
    Click("H Sort Button 1");
    EXPECT_EQ(Child("H Sort Button 1").GetText(), juce::String::charToString(0xF0D8).toStdString());
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"sort-down 0 0", "sort-up 0 0"}));
}

TEST_F(HeaderTest, LayingTheHeaderOutLaysItsColumnButtonsOut)
{
    // An icon sort button sized by the GUI scale keeps its bounds when the
    // header widens; its icon must still make room for the direction glyph.
    auto& sort = static_cast<Button&>(Child("H Sort Button 1"));
    sort.SetResizeMode(SmartComponent::kResizeUsingScale);
    IconAttributes icon;
    icon.isIcon = true;
    icon.text = "#";
    icon.fontName = "DejaVuSans.ttf";
    sort.SetIconAttributes(icon);
    ASSERT_GT(sort.GetIcon().x, 0.0f) << "a lone icon is centred";
    Click("H Sort Button 1");
    const juce::Rectangle<int> bounds = sort.getBounds();
    mHeader->setSize(kWidth + 100, 60);
    EXPECT_EQ(sort.getBounds(), bounds);
    EXPECT_EQ(sort.GetIcon().x, 0.0f) << "the icon goes before the glyph";
}

TEST_F(HeaderTest, AnotherColumnsHeaderComponentSortsByItAndShowsItsSortButton)
{
    EXPECT_FALSE(Child("H Sort Button 2").isVisible()) << "only the sorted column's button shows";
    mHeader->OnTitleChosenFromMenu(1, 2);
    mListener.mCalls.clear();
    mHeader->SetSortedColumn(0);
    Click("H Header Component 2");
    EXPECT_EQ(mHeader->GetSortedColumn(), 1);
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"title 1 0", "sort-up 1 1"}));
    EXPECT_TRUE(Child("H Sort Button 2").isVisible());
    EXPECT_EQ(Child("H Header Component 2").GetTextPart().GetColour(), juce::Colour(0xFFFFFFFF));
    Click("H Header Component 2");
    EXPECT_EQ(mListener.mCalls.back(), "sort-down 1 1");
}

TEST_F(HeaderTest, TheTitleMenuIsAsynchronousAndOnlyAChoiceNotifies)
{
    Click("H Sel Button 2");
    EXPECT_TRUE(mListener.mCalls.empty()) << "the click returns while the menu is open";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus()) << "a menu was showing";
    PumpMessages(200);
    EXPECT_TRUE(mListener.mCalls.empty()) << "dismissing notifies nobody";
    EXPECT_EQ(mHeader->GetColumns()[1].title, "Type");

    mHeader->OnTitleChosenFromMenu(1, 2);
    EXPECT_EQ(mHeader->GetColumns()[1].title, "Author");
    EXPECT_EQ(mListener.mCalls, (std::vector<std::string>{"title 1 1", "sort-up 1 1"}));
    mListener.mCalls.clear();
    mHeader->OnTitleChosenFromMenu(1, 1);
    EXPECT_EQ(mListener.mCalls, std::vector<std::string>{"title 1 0"}) << "the sorted column only retitles";
    PumpMessages(100);
    EXPECT_GT(ColourCount(*mHeader), 6) << "title, column titles and bar are drawn";
    Screenshot("result-list-header.png", kWidth, 60);
}

/// Where the header's painting puts ink in its first column's area: the
/// rows that hold anything but the background, the bar's row left out.
struct Ink
{
    int top = -1;
    int bottom = -1;
    juce::Colour brightest;
};

struct TitleCase
{
    const char* what;
    const char* title;
    bool displayed;
    bool titleDrawn;
    /// The column titles' row: from the middle down, or the whole height.
    int columnRowTop;
};

class HeaderPaintTest : public HeaderTest, public ::testing::WithParamInterface<TitleCase>
{
protected:
    static constexpr int kHeight = 60;
    static constexpr int kBarY = kHeight - 4;
    static constexpr int kFirstColumnRight = 140;

    /// The ink of the rows from `from` to `to` in the first column.
    static Ink InkBetween(const juce::Image& image, int from, int to, juce::Colour background)
    {
        Ink ink;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < kFirstColumnRight; ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                if (pixel == background)
                    continue;
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
                if (pixel.getBrightness() > ink.brightest.getBrightness())
                    ink.brightest = pixel;
            }
        return ink;
    }
};

TEST_P(HeaderPaintTest, TheTitleBandIsReservedForATitleEvenWhenItIsNotShown)
{
    const TitleCase& c = GetParam();
    mHeader->SetTitle(c.title, c.displayed);
    const juce::Image image = mHeader->createComponentSnapshot(mHeader->getLocalBounds());
    const juce::Colour background(0xFF181C20);
    const int band = kHeight / 4;
    const Ink title = InkBetween(image, band, 2 * band, background);
    const Ink columns = InkBetween(image, c.columnRowTop, kBarY, background);
    // Without a title there is no band: the column titles cross that height.
    if (*c.title != '\0')
    {
        EXPECT_EQ(title.top >= 0, c.titleDrawn) << "ink in the title band";
    }
    if (c.titleDrawn)
    {
        EXPECT_GT(title.brightest.getBrightness(), 0.9f) << "the title is drawn in the title colour";
    }
    ASSERT_GE(columns.top, 0) << "the column titles are drawn";
    const int middle = (columns.top + columns.bottom) / 2;
    const int rowMiddle = (c.columnRowTop + kHeight) / 2;
    EXPECT_NEAR(middle, rowMiddle, 3) << "column titles are centred in their row";
    // The bar along the bottom, whatever the title.
    EXPECT_EQ(image.getPixelAt(10, kBarY), juce::Colour(0xFF6080FF));
    EXPECT_EQ(image.getPixelAt(kWidth - 2, kBarY), juce::Colour(0xFF6080FF));
    EXPECT_EQ(image.getPixelAt(10, kBarY - 1), background);
}

INSTANTIATE_TEST_SUITE_P(Titles, HeaderPaintTest,
                         ::testing::Values(TitleCase{"Shown", "Presets", true, true, 30},
                                           TitleCase{"Hidden", "Presets", false, false, 30},
                                           TitleCase{"None", "", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HeaderTest, AHoveredHeaderComponentLightsUpAndGoesBackToItsColumnsColour)
{
    SmartComponent& component = Child("H Header Component 2");
    const juce::Colour sorted(0xFFFFFFFF);
    const juce::Colour grey(0xFFA0A0A0);
    const juce::Point<int> at(5, 5);
    ASSERT_EQ(component.GetTextPart().GetColour(), grey) << "an unsorted column starts grey";
    component.mouseEnter(Event(component, at, at, {}));
    EXPECT_EQ(component.GetTextPart().GetColour(), sorted);
    component.mouseExit(Event(component, at, at, {}));
    EXPECT_EQ(component.GetTextPart().GetColour(), grey);
    mHeader->SetSortedColumn(1);
    component.mouseEnter(Event(component, at, at, {}));
    component.mouseExit(Event(component, at, at, {}));
    EXPECT_EQ(component.GetTextPart().GetColour(), sorted) << "the sorted column stays lit";
}

/// The popup menu window below the component (itself included); null when none.
juce::Component* FindMenuWindow(juce::Component& component)
{
    if (component.getName() == "menu")
        return &component;
    for (juce::Component* child : component.getChildren())
        if (juce::Component* found = FindMenuWindow(*child))
            return found;
    return nullptr;
}

/// The open popup menu window, on the desktop or inside a window; null when none.
juce::Component* OpenMenuWindow()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* found = FindMenuWindow(*desktop.getComponent(i)))
            return found;
    return nullptr;
}

TEST_F(HeaderTest, TheTitleMenuKeepsTheMenusOwnItemHeight)
{
    // The header's font size (13 at its width of 300) is a share of its width
    // below one: the menu's items keep the height a plain menu gives them.
    Click("H Sel Button 2");
    juce::Component* shown = OpenMenuWindow();
    ASSERT_NE(shown, nullptr);
    const int height = shown->getHeight();
    const juce::Image picture = shown->createComponentSnapshot(shown->getLocalBounds());
    SavePng(picture, "result-list-header-menu.png");
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(200);

    juce::PopupMenu plain;
    plain.addItem(1, "Type", true, true);
    plain.addItem(2, "Author");
    plain.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&Child("H Sel Button 2")));
    juce::Component* reference = OpenMenuWindow();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(height, reference->getHeight());
    juce::PopupMenu::dismissAllActiveMenus();
    PumpMessages(200);
    EXPECT_TRUE(mListener.mCalls.empty());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
