// The selectable list: items found by name, selection by click, ctrl- and
// shift-click and by keys with its signal, the clean children, stacking of
// the visible items, and a list clicked through its window's peer and walked
// with keys typed in the X server.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "../SmartComponent/ServerKeys.h"
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "widgets/lists/SCList.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr juce::uint32 kActive = 0xFF3060C0u;
constexpr juce::uint32 kNormal = 0xFF404040u;

class SCListTest : public ButtonFixture
{
protected:
    /// A list of count items (with the numbers given, 1-based) under the next build name.
    SCList& List(const std::vector<int>& numbers, const std::string& attributes = {}, bool withClean = false)
    {
        const std::string name = "b" + std::to_string(mCount);
        std::string items;
        int y = 0;
        for (const int n : numbers)
        {
            const std::string item = name + "_Item_" + std::to_string(n);
            items += R"(<smartcomponent title=")" + item + R"(" x="0" y=")" + std::to_string(y) +
                     R"(" w="100" h="20" bg-color="0xFF404040">)";
            if (withClean)
                items += R"(<smartcomponent title=")" + item + R"(_Clean" x="80" y="0" w="20" h="20"/>)";
            items += "</smartcomponent>";
            y += 20;
        }
        SCList& list =
            Build<SCList>(R"(<sclist x="0" y="0" w="100" h="260" )" + attributes + ">" + items + "</sclist>");
        mLastActive.clear();
        mCleaned.clear();
        Connect(list);
        return list;
    }

    void Connect(SCList& list)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(list.GetSignal("SCList_LastActive", entry));
        boost::any_cast<boost::signals2::signal<void(const std::string&, int)>*>(entry.mValue)
            ->connect([this](const std::string&, int index) { mLastActive.push_back(index); });
        ASSERT_TRUE(list.GetSignal("SCList_CleanItem", entry));
        boost::any_cast<boost::signals2::signal<void(const std::string&, int)>*>(entry.mValue)
            ->connect([this](const std::string&, int index) { mCleaned.push_back(index); });
    }

    static void ClickItem(SCList& list, int index, juce::ModifierKeys mods = {})
    {
        SmartComponent* item = list.GetItems().at(static_cast<std::size_t>(index)).item;
        DeclarativeUI::MouseEventSpec spec;
        spec.mX = 5.0f;
        spec.mY = 5.0f;
        spec.mEventComponent = item;
        spec.mModifiers = mods.withFlags(juce::ModifierKeys::leftButtonModifier).getRawFlags();
        list.onSmartComponentClicked(item, DeclarativeUI::MakeMouseEvent(spec));
    }

    static juce::Colour ColourOf(const SCList& list, int index)
    {
        return list.GetItems().at(static_cast<std::size_t>(index)).item->GetBackground().GetColour();
    }

    std::vector<int> mLastActive;
    std::vector<int> mCleaned;
};

TEST_F(SCListTest, ItemsAreNumberedFromOneAndAGapEndsTheList)
{
    EXPECT_EQ(List({1, 2, 4}).GetItems().size(), 2u);
    EXPECT_EQ(List({2, 3}).GetItems().size(), 0u);
    SCList& list = List({1, 2, 3, 4, 5});
    EXPECT_EQ(list.GetItems().size(), 5u);
    EXPECT_EQ(list.GetVisibleCount(), 5);
}

TEST_F(SCListTest, ClicksSelectWithTheirModifiers)
{
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
    const struct
    {
        const char* attributes;
        std::vector<std::pair<int, juce::ModifierKeys>> clicks;
        std::vector<int> selection;
        int lastActive;
        std::vector<int> signals;
    } cases[] = {
        {"", {{2, {}}, {0, {}}}, {0}, 0, {2, 0}},
        {"", {{1, {}}, {3, ctrl}}, {1, 3}, 3, {1, 3}},
        // Shift from 5 (index 4) to 2 (index 1): 1, 2, 3 silently, then the anchor with the signal.
        {"", {{4, {}}, {1, shift}}, {1, 2, 3, 4}, 4, {4, 4}},
        {R"(allow-multiple-selection="false")", {{1, {}}, {3, ctrl}, {0, shift}}, {0}, 0, {1, 3, 0}},
        // Ctrl on the only selected item: cleared (no signal) or kept.
        {"", {{2, {}}, {2, ctrl}}, {}, -1, {2}},
        {R"(allow-empty-selection="false")", {{2, {}}, {2, ctrl}}, {2}, 2, {2}},
        // Removing one of two makes the remaining one last active.
        {"", {{1, {}}, {3, ctrl}, {3, ctrl}}, {1}, 1, {1, 3, 1}},
        // Append-only order: ctrl adds without making the item active.
        {R"(multi-select-order="true")", {{1, {}}, {3, ctrl}}, {1, 3}, 1, {1, 3}},
    };
    for (const auto& c : cases)
    {
        SCList& list = List({1, 2, 3, 4, 5}, c.attributes);
        for (const auto& [index, mods] : c.clicks)
            ClickItem(list, index, mods);
        EXPECT_EQ(list.GetSelection(), c.selection) << c.attributes;
        EXPECT_EQ(list.GetLastActive(), c.lastActive) << c.attributes;
        EXPECT_EQ(mLastActive, c.signals) << c.attributes;
    }
}

TEST_F(SCListTest, TheActiveColourFollowsTheSelectionAndNoColourMeansNone)
{
    SCList& list = List({1, 2, 3}, R"(active-color="0xFF3060C0")");
    ClickItem(list, 1);
    EXPECT_EQ(ColourOf(list, 1), juce::Colour(kActive));
    EXPECT_EQ(ColourOf(list, 0), juce::Colour(kNormal));
    ClickItem(list, 2);
    EXPECT_EQ(ColourOf(list, 1), juce::Colour(kNormal)) << "the normal colour comes back";
    EXPECT_EQ(ColourOf(list, 2), juce::Colour(kActive));

    for (const char* attributes : {"", R"(active-color="0")"})
    {
        SCList& plain = List({1, 2}, attributes);
        ClickItem(plain, 1);
        EXPECT_EQ(ColourOf(plain, 1), juce::Colour(kNormal)) << attributes;
        EXPECT_EQ(plain.GetLastActive(), 1) << "selection works without a colour";
    }
}

TEST_F(SCListTest, AnItemAppendedWithoutColourKeepsItsOwnWhenDeselected)
{
    // Append-only order: a ctrl-click on an empty selection adds the item
    // without colouring it, before any item was ever coloured.
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    const struct
    {
        std::vector<std::pair<int, juce::ModifierKeys>> clicks;
        int item;
        juce::uint32 colour;
    } cases[] = {
        {{{0, ctrl}, {2, {}}}, 0, kNormal},
        {{{0, ctrl}, {0, ctrl}}, 0, kNormal},
        {{{0, ctrl}, {2, {}}}, 2, kActive},
        {{{0, ctrl}, {2, {}}, {1, {}}}, 2, kNormal},
    };
    for (const auto& c : cases)
    {
        SCList& list = List({1, 2, 3}, R"(active-color="0xFF3060C0" multi-select-order="true")");
        for (const auto& [index, mods] : c.clicks)
            ClickItem(list, index, mods);
        EXPECT_EQ(ColourOf(list, c.item), juce::Colour(c.colour))
            << c.clicks.size() << " clicks, item " << c.item;
    }
}

TEST_F(SCListTest, KeysWalkTheSelectionAndStopAtTheEnds)
{
    const struct
    {
        int startIndex; // -1: nothing selected
        int key;
        int expected;
    } cases[] = {
        {-1, juce::KeyPress::upKey, 0},        {0, juce::KeyPress::upKey, 0},
        {3, juce::KeyPress::upKey, 2},         {3, juce::KeyPress::downKey, 4},
        {11, juce::KeyPress::downKey, 11},     {5, juce::KeyPress::pageDownKey, 7}, // step ceil(12 × 0.1) = 2
        {11, juce::KeyPress::pageDownKey, 11}, {1, juce::KeyPress::pageUpKey, 0},
    };
    for (const auto& c : cases)
    {
        SCList& list = List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        if (c.startIndex >= 0)
            ClickItem(list, c.startIndex);
        mLastActive.clear();
        EXPECT_TRUE(list.MoveWithHeldKeys([&](int code) { return code == c.key; }));
        EXPECT_EQ(list.GetLastActive(), c.expected) << c.startIndex << " key " << c.key;
        EXPECT_EQ(list.GetSelection(), std::vector<int>{c.expected});
        EXPECT_EQ(mLastActive, std::vector<int>{c.expected});
    }
    SCList& list = List({1, 2});
    EXPECT_FALSE(list.MoveWithHeldKeys([](int code) { return code == juce::KeyPress::leftKey; }));
}

TEST_F(SCListTest, OnlyItemsShownOrHiddenChangeHowFarTheKeysReach)
{
    SCList& list = List({1, 2, 3}, "", true);
    const auto down = [&list]
    { return list.MoveWithHeldKeys([](int code) { return code == juce::KeyPress::downKey; }); };
    // The clear buttons of the two items not chosen go out of sight.
    for (const int index : {1, 2})
        list.FindCleanChild(list.GetItems()[static_cast<std::size_t>(index)].item)->setVisible(false);
    EXPECT_EQ(list.GetVisibleCount(), 3);
    ClickItem(list, 0);
    down();
    down();
    EXPECT_EQ(list.GetLastActive(), 2) << "every item is still in reach";

    // A hidden item takes the last place out of reach; shown again, it is back.
    list.GetItems()[2].item->setVisible(false);
    EXPECT_EQ(list.GetVisibleCount(), 2);
    down();
    EXPECT_EQ(list.GetLastActive(), 1);
    list.GetItems()[2].item->setVisible(true);
    down();
    EXPECT_EQ(list.GetLastActive(), 2);
}

TEST_F(SCListTest, TheSlotAndSelectBeyondTheEnd)
{
    SCList& list = List({1, 2, 3}, R"(active-color="0xFF3060C0")");
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(list.GetSlot("SCList_UpdateLastActive", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(2);
    EXPECT_EQ(list.GetSelection(), std::vector<int>{2});
    EXPECT_EQ(mLastActive, std::vector<int>{2});
    list.Select(7, true);
    EXPECT_EQ(list.GetLastActive(), 3) << "limited to the item count";
    EXPECT_EQ(mLastActive.back(), 3);
}

TEST_F(SCListTest, ACleanChildAsksToClearItsItem)
{
    SCList& list = List({1, 2, 3}, "", true);
    SmartComponent* clean = list.FindCleanChild(list.GetItems()[1].item);
    ASSERT_NE(clean, nullptr);
    DeclarativeUI::MouseEventSpec spec;
    spec.mEventComponent = clean;
    list.onSmartComponentClicked(clean, DeclarativeUI::MakeMouseEvent(spec));
    EXPECT_EQ(mCleaned, std::vector<int>{1});
    EXPECT_TRUE(list.GetSelection().empty());
}

TEST_F(SCListTest, FittingStacksTheVisibleItemsAndFollowsTheirSizes)
{
    SCList& list = List({1, 2, 3, 4}, R"(fit-on-child-resize="true")");
    list.ReorganizeToFit(0);
    EXPECT_EQ(list.getHeight(), 80);
    // A resized item re-stacks the items from it on.
    list.GetItems()[1].item->setSize(100, 50);
    EXPECT_EQ(list.GetItems()[2].item->getY(), 70);
    EXPECT_EQ(list.GetItems()[3].item->getY(), 90);
    EXPECT_EQ(list.getHeight(), 110);
    list.GetItems()[1].item->setVisible(false);
    list.ReorganizeToFit(0);
    EXPECT_EQ(list.getHeight(), 60);
    EXPECT_EQ(list.GetVisibleCount(), 3);
    EXPECT_EQ(list.GetItems()[2].item->getY(), 20) << "the hidden item takes no room";
    // Resizing the item after the hidden one stacks it under the last visible item, not under the hidden one.
    list.GetItems()[2].item->setSize(100, 30);
    EXPECT_EQ(list.GetItems()[2].item->getY(), 20);
    EXPECT_EQ(list.GetItems()[3].item->getY(), 50);
    EXPECT_EQ(list.getHeight(), 70);
    list.setSize(150, list.getHeight());
    list.LayoutChildren();
    EXPECT_EQ(list.GetItems()[0].item->getWidth(), 150) << "items take the list's width";
    // An invalid start moves nothing.
    list.ReorganizeToFit(9);
    EXPECT_EQ(list.getHeight(), 70);
    EXPECT_EQ(list.GetVisibleCount(), 0);
}

TEST_F(SCListTest, ABadBooleanFailsTheBuild)
{
    EXPECT_NE(
        BuildError(R"(<sclist x="0" y="0" w="10" h="10" allow-empty-selection="maybe"/>)").find("maybe"),
        std::string::npos);
}

// Clicked through the window's peer, as the X11 event loop delivers the pointer.
class SCListWindowTest : public SCListTest
{
protected:
    static constexpr int kScreenX = 50;
    static constexpr int kScreenY = 40;

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        // The X11 event loop takes the keys held from each event's state.
        juce::ModifierKeys::currentModifiers = mods;
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    void ClickAt(juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        SendMouse(position, keys);
        SendMouse(position, keys.withFlags(juce::ModifierKeys::leftButtonModifier));
        SendMouse(position, keys);
        DeclarativeUI::Testing::PumpMessages(30);
    }

    void Show()
    {
        mDesktop.setBounds(kScreenX, kScreenY, kRootWidth, kRootHeight);
        mDesktop.addAndMakeVisible(mRoot.get());
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    juce::Component mDesktop;
    juce::int64 mTime = 1000;
};

TEST_F(SCListWindowTest, RealClicksSelectARangeAndTheScreenShowsIt)
{
    SCList& list = List({1, 2, 3, 4, 5}, R"(active-color="0xFF3060C0")");
    Show();

    ClickAt({10.0f, 15.0f});                                    // item 1 (index 0)
    ClickAt({10.0f, 75.0f}, juce::ModifierKeys::shiftModifier); // item 4: 1 to 4
    EXPECT_EQ(list.GetSelection(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(list.GetLastActive(), 0);
    ClickAt({10.0f, 95.0f}, juce::ModifierKeys::ctrlModifier); // item 5 added
    EXPECT_EQ(list.GetLastActive(), 4);
    EXPECT_EQ(mLastActive, (std::vector<int>{0, 0, 4}));
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();

    DeclarativeUI::Testing::PumpMessages(150);
    const std::filesystem::path screen = PictureFolder() / "sclist_screen.png";
    std::filesystem::remove(screen);
    ASSERT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
    const juce::Image shot = juce::ImageFileFormat::loadFrom(juce::File(juce::String(screen.string())));
    ASSERT_TRUE(shot.isValid());
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(shot.getPixelAt(kScreenX + 50, kScreenY + index * 20 + 10), juce::Colour(kActive)) << index;
    SavePng(mRoot->createComponentSnapshot(juce::Rectangle<int>(0, 0, 100, 100)), "sclist_window.png");
}

TEST_F(SCListWindowTest, TheKeyboardWalksTheClickedListOneItemAPress)
{
    // Ten items: Page Down and Page Up move by one (ceil(10 × 0.1)).
    SCList& list = List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, R"(active-color="0xFF3060C0")");
    Show();
    ClickAt({10.0f, 15.0f}); // item 1 (index 0): the click gives the list the keyboard
    ASSERT_TRUE(list.hasKeyboardFocus(false));
    const struct
    {
        int key;
        int expected;
    } presses[] = {
        {juce::KeyPress::downKey, 1},     {juce::KeyPress::downKey, 2}, {juce::KeyPress::upKey, 1},
        {juce::KeyPress::pageDownKey, 2}, {juce::KeyPress::leftKey, 2}, {juce::KeyPress::pageUpKey, 1},
    };
    for (const auto& press : presses)
    {
        TapServerKey(press.key);
        DeclarativeUI::Testing::PumpMessages(100);
        EXPECT_EQ(list.GetLastActive(), press.expected) << "key " << press.key;
        EXPECT_EQ(list.GetSelection(), std::vector<int>{press.expected}) << "key " << press.key;
    }
    EXPECT_EQ(mLastActive, (std::vector<int>{0, 1, 2, 1, 2, 1}))
        << "once a press (the release moves nothing), and not for a key the list does not walk with";

    const juce::Image shot = mRoot->createComponentSnapshot(juce::Rectangle<int>(0, 0, 100, 100));
    SavePng(shot, "sclist_keys.png");
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(shot.getPixelAt(50, index * 20 + 10), juce::Colour(index == 1 ? kActive : kNormal))
            << index;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
