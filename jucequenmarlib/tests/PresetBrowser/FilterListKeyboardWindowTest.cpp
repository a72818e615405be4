// The filter lists' keyboard walk in a shown window: a list of real buttons
// inside an enclosing component, the keys typed through the window's peer
// so that they start at the focused button and climb to the list as the
// window system's keys do, with hidden, disabled and out-of-use buttons.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "../SmartComponent/SmartComponentTestSupport.h"
#include "DeclarativeUI/AccessibilityLayer.h"
#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "PresetBrowser/Views/FilterListKeyboard.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "error/CException.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SmartComponent;

constexpr int kItems = 5;
constexpr int kItemSize = 40;
constexpr int kItemGap = 10;
constexpr int kListX = 10;
constexpr int kListY = 10;
constexpr int kListWidth = kItems * (kItemSize + kItemGap);
constexpr int kWidth = kListWidth + 2 * kListX;
constexpr int kHeight = 100;
constexpr int kScreenX = 40;
constexpr int kScreenY = 30;
const juce::Colour kWindowColour{0xFF181818u};
const juce::Colour kListColour{0xFF303030u};
const juce::Colour kItemColour{0xFF2080E0u};

/// A filter list cut down to its keyboard: the list's buttons, in use up to a
/// count, watched by the list, which hands its keys and their focus changes
/// to the keyboard walk and leaves the rest to its base.
class KeyboardList : public SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     private FilterListKeyboard::Items
{
public:
    KeyboardList() : SmartComponent("keys"), ISmartComponentListener("keys_Listener")
    {
        SetBackgroundColour(kListColour);
        for (int index = 0; index < kItems; ++index)
        {
            auto item = std::make_unique<Button>("keys filters button " + std::to_string(index), true);
            item->SetBackgroundColourInactive(kItemColour);
            item->setBounds(index * (kItemSize + kItemGap), 0, kItemSize, kItemSize);
            item->AddListener(this);
            addAndMakeVisible(item.get());
            mItems.push_back(AddSmartChild(std::move(item)));
        }
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (const std::optional<bool> used = mKeyboard.KeyPressed(key))
            return *used;
        return SmartComponent::keyPressed(key);
    }
    void onSmartComponentFocusGained(SmartComponent* component) override
    {
        mKeyboard.OnItemFocusGained(*component);
    }
    void onSmartComponentFocusLost(SmartComponent* component) override
    {
        mKeyboard.OnItemFocusLost(*component);
    }

    SmartComponent& Item(int index) const { return *mItems[static_cast<std::size_t>(index)]; }
    /// The buttons from `count` on are out of use, and hidden as the list hides them.
    void SetInUse(std::size_t count)
    {
        mInUse = count;
        for (std::size_t index = 0; index < mItems.size(); ++index)
            mItems[index]->setVisible(index < count);
    }

    FilterListKeyboard mKeyboard{*this, *this};

private:
    std::size_t GetItemCount() const override { return mInUse; }
    SmartComponent* GetItem(std::size_t index) const override { return mItems.at(index); }

    std::vector<SmartComponent*> mItems;
    std::size_t mInUse = kItems;
};

/// What encloses a list: the keys no list used reach it (the nested subtype
/// lists leave a Tab to the type list around them).
class Enclosing : public juce::Component
{
public:
    bool keyPressed(const juce::KeyPress& key) override
    {
        mKeys.push_back(key.getKeyCode());
        return true;
    }
    std::vector<int> mKeys;
};

class FilterListKeyboardWindowTest : public DeclarativeUI::Testing::SmartComponentTest
{
protected:
    FilterListKeyboardWindowTest()
    {
        mDesktop.setBounds(kScreenX, kScreenY, kWidth, kHeight);
        mDesktop.setOpaque(true);
        mEnclosing.setBounds(mDesktop.getLocalBounds());
        mDesktop.addAndMakeVisible(mEnclosing);
        mList.setBounds(kListX, kListY, kListWidth, kItemSize);
        mEnclosing.addAndMakeVisible(mList);
        mElsewhere.setBounds(kListX, kHeight - 30, 20, 20);
        mElsewhere.setWantsKeyboardFocus(true);
        mDesktop.addAndMakeVisible(mElsewhere);
        // The list is a focus stop of a layer, before the other component.
        mLayer.Add(mList);
        mLayer.Add(mElsewhere);
        mFocused = DeclarativeUI::Testing::ShowFocused(mDesktop, juce::ComponentPeer::windowIsTemporary);
    }

    ~FilterListKeyboardWindowTest() override { mDesktop.removeFromDesktop(); }

    /// Gives the item the focus as a click would, through the toolkit.
    void FocusOn(juce::Component& component)
    {
        component.setWantsKeyboardFocus(true);
        component.grabKeyboardFocus();
        ASSERT_TRUE(component.hasKeyboardFocus(false)) << component.getName();
    }

    /// A key as the window system hands it over: to the focused component first.
    void Type(int key, juce::ModifierKeys mods = {})
    {
        juce::ComponentPeer* peer = mDesktop.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(key, mods, 0));
    }

    /// The index of the focused item, -1 for the list and -2 for anything else.
    int FocusedItem() const
    {
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == &mList)
            return -1;
        for (int index = 0; index < kItems; ++index)
            if (focused == &mList.Item(index))
                return index;
        return -2;
    }

    class Desktop : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override { g.fillAll(kWindowColour); }
    };

    Desktop mDesktop;
    Enclosing mEnclosing;
    KeyboardList mList;
    SmartComponent mElsewhere{"elsewhere"};
    DeclarativeUI::AccessibilityLayer mLayer{"filters"};
    bool mFocused = false;
};

TEST_F(FilterListKeyboardWindowTest, KeysWalkTheShownEnabledItemsInUse)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    struct Case
    {
        const char* mName;
        int mKey;
        juce::ModifierKeys mMods;
        /// The item focused first; -1 for the list itself.
        int mStart;
        int mExpected;
        std::set<int> mHidden{};
        std::set<int> mDisabled{};
        /// Disabled, but clickable while disabled.
        std::set<int> mClickable{};
        std::size_t mInUse = kItems;
    };
    const juce::ModifierKeys none;
    const Case cases[] = {
        {"Right steps to the next item", juce::KeyPress::rightKey, none, 1, 2},
        {"Down steps like Right", juce::KeyPress::downKey, none, 1, 2},
        {"Left steps back", juce::KeyPress::leftKey, none, 2, 1},
        {"Up steps like Left", juce::KeyPress::upKey, none, 2, 1},
        {"Right skips a hidden item", juce::KeyPress::rightKey, none, 1, 3, {2}},
        {"Right skips a disabled item", juce::KeyPress::rightKey, none, 1, 3, {}, {2}},
        {"Left skips a disabled and a hidden item", juce::KeyPress::leftKey, none, 3, 0, {1}, {2}},
        {"Right from the last item keeps the focus", juce::KeyPress::rightKey, none, 4, 4},
        {"Left from the first item keeps the focus", juce::KeyPress::leftKey, none, 0, 0},
        {"Right with nothing eligible after keeps the focus", juce::KeyPress::rightKey, none, 2, 2, {3}, {4}},
        {"Right stops at the items in use", juce::KeyPress::rightKey, none, 2, 2, {}, {}, {}, 3},
        // Such an item is not skipped, but the toolkit gives a disabled
        // component no focus: the item left takes it back.
        {"a clickable disabled item refuses the focus", juce::KeyPress::rightKey, none, 1, 1, {}, {}, {2}},
        {"Home focuses item 0", juce::KeyPress::homeKey, none, 3, 0},
        {"End focuses the last item", juce::KeyPress::endKey, none, 1, 4},
        {"End focuses the last item in use", juce::KeyPress::endKey, none, 0, 2, {}, {}, {}, 3},
        {"Home with Shift is left to the base", juce::KeyPress::homeKey,
         juce::ModifierKeys(juce::ModifierKeys::shiftModifier), 3, 3},
        {"Right with Ctrl is left to the base", juce::KeyPress::rightKey,
         juce::ModifierKeys(juce::ModifierKeys::ctrlModifier), 1, 1},
        {"Right on the list focuses the first shown item", juce::KeyPress::rightKey, none, -1, 1, {0}},
        {"Up on the list focuses the last shown item", juce::KeyPress::upKey, none, -1, 2, {3}, {}, {}, 4},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mList.SetInUse(each.mInUse);
        for (int index = 0; index < kItems; ++index)
        {
            SmartComponent& item = mList.Item(index);
            if (each.mHidden.count(index) != 0)
                item.setVisible(false);
            const bool clickable = each.mClickable.count(index) != 0;
            item.setEnabled(each.mDisabled.count(index) == 0 && !clickable);
            item.SetReactToMouseWhenDisabled(clickable);
        }
        FocusOn(each.mStart < 0 ? static_cast<juce::Component&>(mList) : mList.Item(each.mStart));
        Type(each.mKey, each.mMods);
        EXPECT_EQ(FocusedItem(), each.mExpected);
        EXPECT_EQ(mList.mKeyboard.GetFocusedIndex(), static_cast<std::size_t>(each.mExpected));
        // Keys with modifiers go through the list's base to the enclosing component.
        const std::vector<int> unused = each.mMods == none ? std::vector<int>{} : std::vector<int>{each.mKey};
        EXPECT_EQ(mEnclosing.mKeys, unused);
        mEnclosing.mKeys.clear();
    }
}

TEST_F(FilterListKeyboardWindowTest, TabFromAnItemGivesTheFocusBackToTheList)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    FocusOn(mList.Item(3));
    Type(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedItem(), -1);
    EXPECT_EQ(mList.mKeyboard.GetFocusedIndex(), 0u);
    EXPECT_FALSE(mList.Item(3).getWantsKeyboardFocus()) << "the item it left is no focus stop of its own";
    EXPECT_TRUE(mEnclosing.mKeys.empty()) << "the Tab result (true) used the key";

    // On the list itself the key is the base's, which moves the focus through the layer.
    Type(juce::KeyPress::tabKey);
    EXPECT_TRUE(mElsewhere.hasKeyboardFocus(false));
    EXPECT_TRUE(mEnclosing.mKeys.empty());

    // A nested list answers false: the list has the focus and the enclosing one hears the Tab.
    mList.mKeyboard.SetTabResult(false);
    FocusOn(mList.Item(2));
    Type(juce::KeyPress::tabKey, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(FocusedItem(), -1);
    EXPECT_EQ(mEnclosing.mKeys, std::vector<int>{juce::KeyPress::tabKey});
}

TEST_F(FilterListKeyboardWindowTest, EdgeItemsAreTheFirstAndLastShownInUse)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    struct Case
    {
        const char* mName;
        bool mFirst;
        std::set<int> mHidden;
        std::size_t mInUse;
        int mExpected;
    };
    const Case cases[] = {
        {"first", true, {}, kItems, 0},
        {"last", false, {}, kItems, 4},
        {"first shown", true, {0, 1}, kItems, 2},
        {"last shown in use", false, {2}, 3, 1},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mList.SetInUse(each.mInUse);
        for (const int index : each.mHidden)
            mList.Item(index).setVisible(false);
        FocusOn(mElsewhere);
        mList.mKeyboard.FocusEdgeItem(each.mFirst);
        EXPECT_EQ(FocusedItem(), each.mExpected);
        EXPECT_EQ(mList.mKeyboard.GetFocusedIndex(), static_cast<std::size_t>(each.mExpected));
    }

    // With no item shown the focus stays where it was.
    mList.SetInUse(0);
    FocusOn(mElsewhere);
    mList.mKeyboard.FocusEdgeItem(true);
    EXPECT_TRUE(mElsewhere.hasKeyboardFocus(false));
}

TEST_F(FilterListKeyboardWindowTest, ItemsTakenByTheMouseAreWhereTheWalkGoesOn)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    // The window shows the list's buttons, and none where one is hidden.
    mList.Item(3).setVisible(false);
    const auto centre = [this](int index)
    {
        return mList.getScreenPosition() +
               juce::Point<int>(index * (kItemSize + kItemGap) + kItemSize / 2, kItemSize / 2);
    };
    const juce::Image screen = DeclarativeUI::Testing::ScreenOnceDrawn(
        "filter-list-keyboard.png", [&](const juce::Image& picture)
        { return picture.getPixelAt(centre(0).x, centre(0).y) == kItemColour; });
    EXPECT_EQ(screen.getPixelAt(centre(2).x, centre(2).y), kItemColour);
    EXPECT_EQ(screen.getPixelAt(centre(3).x, centre(3).y), kListColour);

    FocusOn(mList.Item(2));
    EXPECT_EQ(mList.mKeyboard.GetFocusedIndex(), 2u);
    Type(juce::KeyPress::rightKey);
    EXPECT_EQ(FocusedItem(), 4);
    EXPECT_FALSE(mList.Item(2).getWantsKeyboardFocus());

    // Out of keyboard navigation the list is no focus stop, leaves the keys
    // to its base and its items keep being focus stops.
    mList.mKeyboard.SetKeyboardNavigation(false);
    EXPECT_FALSE(mList.getWantsKeyboardFocus());
    FocusOn(mList.Item(1));
    Type(juce::KeyPress::rightKey);
    EXPECT_EQ(FocusedItem(), 1);
    EXPECT_EQ(mEnclosing.mKeys, std::vector<int>{juce::KeyPress::rightKey});
    FocusOn(mElsewhere);
    EXPECT_TRUE(mList.Item(1).getWantsKeyboardFocus());
    EXPECT_EQ(mList.mKeyboard.ItemTitle("Bass"), "Bass, use arrow keys to navigate through.");
}

/// A filter list built from its description in a shown window, its items real
/// item buttons: the keys reach it through the window's peer.
class FilterListKeysOnAListTest : public ButtonFixture
{
protected:
    FilterListKeysOnAListTest()
    {
        mRoot->setBounds(kScreenX, kScreenY, kListWindowWidth, kListWindowHeight);
        mList = &Build<SimpleFilledComponent>(
            R"(<simplefilledcomponent x="10" y="10" w="300" h="40" elem-by-row="5" item-h="20"/>)");
        CallSlot<const std::string&>(FilterListVocabulary::kFillWithNamesSlot,
                                     std::string("Bass,Keys,Lead,Pad,Warm"));
        mFocused = DeclarativeUI::Testing::ShowFocused(*mRoot, juce::ComponentPeer::windowIsTemporary);
    }

    ~FilterListKeysOnAListTest() override { mRoot->removeFromDesktop(); }

    template <class... Args, class... Values> void CallSlot(const std::string& name, Values&&... args)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(mList->GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(std::forward<Values>(args)...);
    }

    void Type(int key)
    {
        juce::ComponentPeer* peer = mRoot->getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(key, {}, 0));
    }

    /// The index of the focused item, -1 for the list and -2 for anything else.
    int FocusedItem() const
    {
        const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == mList)
            return -1;
        const int index = static_cast<int>(mList->GetItemCount());
        for (int each = 0; each < index; ++each)
            if (focused == mList->GetItem(each))
                return each;
        return -2;
    }

    static constexpr int kListWindowWidth = 320;
    static constexpr int kListWindowHeight = 60;
    SimpleFilledComponent* mList = nullptr;
    bool mFocused = false;
};

// With keyboard navigation (a list's own, unless a layer's entry turns it
// off) the list is one focus stop whose keys walk its item buttons; "Keys" is
// disabled because only chosen names are, and the walk passes it by.
TEST_F(FilterListKeysOnAListTest, TheKeysWalkTheListsItemButtons)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    EXPECT_TRUE(mList->getWantsKeyboardFocus()) << "a list walks its items unless a layer says no";
    EXPECT_FALSE(mList->GetItem(0)->getWantsKeyboardFocus()) << "the items are reached through the list";
    mList->SetSelectedNames({"Bass", "Lead", "Pad", "Warm"}, false);
    mList->SetOnlySelectedEnabled(true);
    ASSERT_FALSE(mList->GetItem(1)->isEnabled()) << "Keys is not chosen";

    mList->grabKeyboardFocus();
    ASSERT_EQ(FocusedItem(), -1);
    const struct
    {
        int mKey;
        int mFocused;
    } walk[] = {{juce::KeyPress::rightKey, 0}, {juce::KeyPress::rightKey, 2}, {juce::KeyPress::endKey, 4},
                {juce::KeyPress::leftKey, 3},  {juce::KeyPress::homeKey, 0},  {juce::KeyPress::tabKey, -1}};
    for (const auto& step : walk)
    {
        Type(step.mKey);
        EXPECT_EQ(FocusedItem(), step.mFocused) << "after key " << step.mKey;
    }
    EXPECT_FALSE(mList->GetItem(0)->getWantsKeyboardFocus()) << "the list is the stop again";
    // The item a click focuses is where the walk goes on from.
    mList->GetItem(3)->setWantsKeyboardFocus(true);
    mList->GetItem(3)->grabKeyboardFocus();
    Type(juce::KeyPress::rightKey);
    EXPECT_EQ(FocusedItem(), 4);
    EXPECT_EQ(mList->createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);

    // Out of the walk the keys are the base's: the focus stays on the item,
    // and every item is a stop of its own.
    mList->SetArrowKeysNavigation(false);
    Type(juce::KeyPress::leftKey);
    EXPECT_EQ(FocusedItem(), 4);
    EXPECT_FALSE(mList->getWantsKeyboardFocus());
    EXPECT_TRUE(mList->GetItem(0)->getWantsKeyboardFocus());
}

// "FocusFirstButton" gives the first shown item the focus whatever its
// argument; "GrabKeyboardFocus" gives it to the list.
TEST_F(FilterListKeysOnAListTest, TheSlotsFocusTheFirstItemAndTheList)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    mList->SetArrowKeysNavigation(true);
    mList->GetItem(0)->setVisible(false);
    CallSlot<int>(FilterListVocabulary::kFocusFirstButtonSlot, 0);
    EXPECT_EQ(FocusedItem(), 1) << "the first shown item";
    CallSlot<int>(FilterListVocabulary::kGrabKeyboardFocusSlot, 0);
    EXPECT_EQ(FocusedItem(), -1);
}

// The item's screen-reader title is its name and the list's hint; the
// picture lists' hint is the Tab one.
TEST_F(FilterListKeysOnAListTest, ItemsAreReadWithTheListsHint)
{
    EXPECT_EQ(mList->GetItem(2)->getTitle(), "Lead, use arrow keys to navigate through.")
        << "the arrow hint until a layer gives another";
    mList->SetAccessibilityTitleEnd(FilterListKeyboard::kTabHint);
    EXPECT_EQ(mList->GetItem(2)->getTitle(), juce::String("Lead") + FilterListKeyboard::kTabHint);
    auto& pictures = Build<SmartFilledWithImage>(
        R"(<smartfilledwithimage x="0" y="0" w="100" h="40" elem-by-row="1" item-h="30"/>)");
    EXPECT_EQ(pictures.GetAccessibilityTitleEnd(), FilterListKeyboard::kTabHint);
}

// The active-filters strip takes the keyboard from the search bar itself:
// it stays a focus stop whatever its layer says of the walk.
TEST_F(FilterListKeysOnAListTest, TheActiveFiltersStripStaysAFocusStop)
{
    auto& strip = Build<ActiveFiltersComponent>(
        R"(<activefilterscomponent x="0" y="0" w="130" h="40" elem-by-row="1" item-h="32"/>)");
    for (const bool walk : {true, false})
    {
        strip.SetArrowKeysNavigation(walk);
        EXPECT_TRUE(strip.getWantsKeyboardFocus()) << walk;
    }
}

// Out of the walk each item is a stop of the list's layer: the items join
// its order right after the list, once each, and Tab goes from item to item.
// An item emptied away hands the focus on through the layer first.
TEST_F(FilterListKeysOnAListTest, OutOfTheWalkTheItemsJoinTheListsLayerAfterIt)
{
    ASSERT_TRUE(mFocused) << "the window never got the focus";
    SmartComponent before{"before"};
    SmartComponent after{"after"};
    after.setBounds(0, kListWindowHeight - 10, 10, 10);
    after.setWantsKeyboardFocus(true);
    mRoot->addAndMakeVisible(after);
    DeclarativeUI::AccessibilityLayer layer{"filters"};
    layer.Add(before);
    layer.Add(*mList);
    layer.Add(after);
    mList->SetArrowKeysNavigation(false);

    mList->SetNames({"Bass", "Keys", "Lead"}, 0, true);
    using Order = std::vector<SmartComponent*>;
    const Order expected{&before, mList, mList->GetItem(0), mList->GetItem(1), mList->GetItem(2), &after};
    EXPECT_EQ(layer.GetComponents(), expected);
    EXPECT_TRUE(mList->GetItem(2)->getWantsKeyboardFocus());
    EXPECT_EQ(mList->GetItem(2)->GetAccessibilityLayer(), &layer);
    mList->SetNames({"Bass", "Keys"}, 0, true);
    EXPECT_EQ(layer.GetComponents(), expected) << "an item joins once";

    mList->GetItem(0)->grabKeyboardFocus();
    Type(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedItem(), 1);
    mList->SetNames({}, 0, true);
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &after)
        << "the emptied item passed the focus on";

    // A list that belongs to a layer without being in its order puts its items first.
    auto& other = Build<SimpleFilledComponent>(
        R"(<simplefilledcomponent x="0" y="0" w="100" h="40" elem-by-row="2" item-h="20"/>)");
    DeclarativeUI::AccessibilityLayer outside{"outside"};
    outside.Add(before);
    other.SetAccessibilityLayer(&outside);
    other.SetArrowKeysNavigation(false);
    other.SetNames({"Dark", "Warm"}, 0, true);
    EXPECT_EQ(outside.GetComponents(), (Order{other.GetItem(0), other.GetItem(1), &before}));
    other.SetAccessibilityLayer(nullptr);

    // With the walk the list is the one stop: nothing joins.
    DeclarativeUI::AccessibilityLayer walked{"walked"};
    auto& third = Build<SimpleFilledComponent>(
        R"(<simplefilledcomponent x="0" y="0" w="100" h="40" elem-by-row="2" item-h="20"/>)");
    walked.Add(third);
    third.SetArrowKeysNavigation(true);
    third.SetNames({"Dark"}, 0, true);
    EXPECT_EQ(walked.GetComponents(), Order{&third});
}

TEST(AccessibilityLayerInsertTest, InsertsInRangeOnceAndRefusesTheRest)
{
    SmartComponent first{"first"};
    SmartComponent second{"second"};
    SmartComponent inserted{"inserted"};
    DeclarativeUI::AccessibilityLayer layer{"layer"};
    layer.Add(first);
    layer.Add(second);
    EXPECT_FALSE(layer.InsertComponent(nullptr, 0));
    EXPECT_FALSE(layer.InsertComponent(&inserted, -1));
    EXPECT_FALSE(layer.InsertComponent(&inserted, 3));
    EXPECT_EQ(inserted.GetAccessibilityLayer(), nullptr) << "refused, nothing changes";
    EXPECT_TRUE(layer.InsertComponent(&inserted, 2));
    EXPECT_EQ(layer.GetComponents(), (std::vector<SmartComponent*>{&first, &second, &inserted}));
    EXPECT_EQ(inserted.GetAccessibilityLayer(), &layer);
    EXPECT_TRUE(inserted.getWantsKeyboardFocus());
    try
    {
        layer.InsertComponent(&first, 0);
        ADD_FAILURE() << "a component in the order twice";
    }
    catch (const CException& error)
    {
        // The text, then where it was raised.
        EXPECT_EQ(std::string(error.what())
                      .rfind("[AccessibilityLayer] The component first is already a child of layer(", 0),
                  0u)
            << error.what();
    }
    EXPECT_EQ(layer.GetComponents().size(), 3u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
