// The browser's filter lists built from a GUI description by the real
// builder, bound to a browser controller over a temporary preset tree, shown
// in a window and clicked through the window's peer: the clicks choose names
// in the categories, the lists follow the selection and the matching names,
// and the window is saved as a picture.

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "PresetBrowser/Views/ActiveFiltersComponent.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/FilterListVocabulary.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledIcon.h"
#include "PresetBrowser/Views/SmartFilledTypes.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "PresetBrowser/Views/SmartFilledWithImage.h"
#include "graphics/AFont.h"
#include "graphics/TextDrawable.h"
#include "resources/Resources.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "../Preset/QuietPresetManager.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kScreenX = 40;
constexpr int kScreenY = 30;
constexpr int kWidth = 520;
constexpr int kHeight = 260;
const juce::Colour kActive(0xFF2E8B57u);
const juce::Colour kItem(0xFF3A3A44u);

/// The container a type item keeps for its subtypes, found as the
/// component tree shows it: the item's child named after the types list
/// and the type (null when the item, or its container, is missing).
ZoomableComponent* SubtypesZoomableOf(SmartFilledComponent& types, const std::string& type)
{
    const std::vector<std::string>& names = types.GetNames();
    const auto found = std::find(names.begin(), names.end(), type);
    if (found == names.end())
        return nullptr;
    EditableButton* item = types.GetItem(static_cast<int>(found - names.begin()));
    return dynamic_cast<ZoomableComponent*>(
        item->FindChild(types.getName().toStdString() + " subtypes filter zoomable " + type, false));
}

/// The nested list of a type's subtypes: the container's child by its name.
SmartFilledComponent* SubtypesViewOf(SmartFilledComponent& types, const std::string& type)
{
    ZoomableComponent* zoomable = SubtypesZoomableOf(types, type);
    return zoomable != nullptr ? dynamic_cast<SmartFilledComponent*>(zoomable->FindChild(
                                     types.getName().toStdString() + " subtypes filter " + type, false))
                               : nullptr;
}

const char* const kDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" item-disable-color="0xFF24242A"
      not-matching="obscure" close-on-click="true"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="330" h="110" elem-by-row="2" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" not-matching="hide"/>
  <smartfilledcomponent title="List Characteristics Styles Filter" x="180" y="130" w="330" h="120"
      elem-by-row="3" item-h="30" padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"
      border-color-active="0xFFFFC040"/>
</components>)";

/// The browser panel: the built window, searched for its lists by name.
class WindowPanel : public IPresetBrowserPanel
{
public:
    explicit WindowPanel(DeclarativeUI::SmartComponent& window) : mWindow(window) {}
    ISmartFilledView* FindFilterView(const std::string& name) override
    {
        return dynamic_cast<ISmartFilledView*>(mWindow.FindChild(name, true));
    }
    int GetSelectedRowCount() const override { return 0; }
    void SelectRow(int, bool) override {}
    void OnResultSelectionChanged() override {}
    void ClearSearchAndActiveFilters() override {}
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override { ++mClosed; }
    void ShowHideResultButton(bool show) override { mResultButton.push_back(show); }
    void FocusResultList() override { ++mResultListFocused; }
    void ShowFilterItemDescription(const FilterItemDescription& item) override
    {
        mDescriptions.push_back(item);
    }

    DeclarativeUI::SmartComponent& mWindow;
    int mClosed = 0;
    int mResultListFocused = 0;
    std::vector<bool> mResultButton;
    std::vector<FilterItemDescription> mDescriptions;
};

class FilterListWindowTest : public ButtonFixture
{
protected:
    explicit FilterListWindowTest(const char* description = kDescription)
    {
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        // The open bank panel asks for the names that still find presets.
        mController.GetPacksFilter().mWantsMatchingNames = true;
        mController.GetTypesFilter().mWantsMatchingNames = true;

        mWindow = mBuilder.BuildComponentTree(Parse(description), "window", kWidth, kHeight);
        mWindow->SetBackgroundColour(juce::Colour(0xFF181818u));
        mPanel = std::make_unique<WindowPanel>(*mWindow);
        mController.setBrowserComponent(mPanel.get());
        mDesktop.setBounds(kScreenX, kScreenY, kWidth, kHeight);
        mDesktop.addAndMakeVisible(mWindow.get());
        mDesktop.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mDesktop.setVisible(true);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    ~FilterListWindowTest() override
    {
        mWindow.reset();
        mDesktop.removeFromDesktop();
    }

    SimpleFilledComponent& List(const std::string& name)
    {
        return dynamic_cast<SimpleFilledComponent&>(*mWindow->FindChild(name, true));
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    /// A click in the middle of the named item of a list, with or without Ctrl.
    void ClickItem(const std::string& list, const std::string& item, bool ctrl = false)
    {
        ClickItemOf(List(list), item, ctrl);
    }

    void ClickItemOf(SimpleFilledComponent& view, const std::string& item, bool ctrl = false)
    {
        const auto& names = view.GetNames();
        const auto found = std::find(names.begin(), names.end(), item);
        ASSERT_NE(found, names.end()) << item;
        const juce::Rectangle<int> bounds = view.GetItemBounds(static_cast<int>(found - names.begin()));
        ASSERT_FALSE(bounds.isEmpty()) << item << " is not shown";
        const juce::Point<float> centre = mWindow->getLocalPoint(&view, bounds.getCentre()).toFloat();
        // JUCE reads the keys of a click from its keyboard state, as X11 key events leave it.
        const juce::ModifierKeys held = ctrl ? juce::ModifierKeys::ctrlModifier : 0;
        juce::ModifierKeys::currentModifiers = held;
        SendMouse(centre, held);
        SendMouse(centre, held.withFlags(juce::ModifierKeys::leftButtonModifier));
        SendMouse(centre, held);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    /// The colour at the middle of an item in a picture of the window.
    juce::Colour ColourOfItem(const juce::Image& shot, const std::string& list, const std::string& item)
    {
        SimpleFilledComponent& view = List(list);
        const auto& names = view.GetNames();
        const int index = static_cast<int>(std::find(names.begin(), names.end(), item) - names.begin());
        // Left of the centred text, inside the item.
        const juce::Rectangle<int> bounds = view.GetItemBounds(index);
        const juce::Point<int> at =
            mWindow->getLocalPoint(&view, bounds.getTopLeft().translated(4, bounds.getHeight() / 2));
        return shot.getPixelAt(at.x, at.y);
    }

    PresetDatabaseTest::TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    juce::Component mDesktop;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
    std::unique_ptr<WindowPanel> mPanel;
    std::int64_t mTime = 1000;
};

TEST_F(FilterListWindowTest, ClicksChooseNamesAndTheListsFollowTheSelectionAndTheMatchingNames)
{
    EXPECT_EQ(List("List Types Filter").GetNames(),
              (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ(List("List Characteristics Styles Filter").GetNames(),
              (std::vector<std::string>{"Dark", "Warm"}));

    // A bank chosen by a plain click in a list that closes its panel.
    ClickItem("List Packs Filter", "Patch Stories");
    EXPECT_EQ(mController.GetPacksFilter().GetSelectedNames(), std::vector<std::string>{"Patch Stories"});
    EXPECT_EQ(mPanel->mClosed, 1);
    EXPECT_EQ(mPanel->mResultButton, std::vector<bool>{false});
    EXPECT_EQ(List("List Packs Filter").GetSelectionSummary(), "Patch Stories");
    // The types that still find presets: only the bank's "Bass"; the types list hides the others.
    EXPECT_TRUE(List("List Types Filter").GetItemBounds(2).isEmpty()) << "Lead finds nothing in that bank";
    ClickItem("List Packs Filter", "Patch Stories"); // deselects
    EXPECT_TRUE(mController.GetPacksFilter().GetSelectedNames().empty());

    // Types: a plain click replaces, a Ctrl click adds.
    ClickItem("List Types Filter", "Pad");
    ClickItem("List Types Filter", "Lead");
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Lead"});
    ClickItem("List Types Filter", "Bass", true);
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), (std::vector<std::string>{"Bass", "Lead"}));
    EXPECT_EQ(List("List Types Filter").GetSelectionSummary(), "Bass,Lead") << "joined without a blank";
    // The types list leaves "close-on-click" unset: its plain clicks close the panels too, its Ctrl click
    // not.
    EXPECT_EQ(mPanel->mClosed, 4);
    std::vector<std::string> listed;
    for (const PresetResultRow& row : mController.GetModel().GetResultRows())
        listed.push_back(row.mId.mName);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Amber Bass", "Cobalt Lead", "Drift Bass"}));

    // Styles combine (multi-select without Ctrl); the stepping cursor is outlined.
    ClickItem("List Characteristics Styles Filter", "Dark");
    mController.GetCharacteristicsFilter().SetCurrentType("Styles");
    mController.GetCharacteristicsFilter().SetCurrentIndex(1, 0.0f);
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(List("List Characteristics Styles Filter").GetHighlightedIndex(), 1);

    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(shot, "filter_lists_window.png");
    EXPECT_EQ(ColourOfItem(shot, "List Types Filter", "Lead"), kActive);
    EXPECT_EQ(ColourOfItem(shot, "List Types Filter", "Bass"), kActive);
    EXPECT_EQ(ColourOfItem(shot, "List Characteristics Styles Filter", "Dark"), kActive);
    EXPECT_NE(ColourOfItem(shot, "List Characteristics Styles Filter", "Warm"), kActive);
}

// The types as a list of descriptions: a click asks for the item's
// description pop-up and chooses nothing.
const char* const kPreviewDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"/>
  <smartfilledcomponent title="List Characteristics Styles Filter" x="180" y="130" w="330" h="120"
      elem-by-row="3" item-h="30"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="330" h="110" elem-by-row="2" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" not-matching="show"
      preview-panel="true"/>
</components>)";

class FilterPreviewWindowTest : public FilterListWindowTest
{
protected:
    FilterPreviewWindowTest() : FilterListWindowTest(kPreviewDescription) {}
};

TEST_F(FilterPreviewWindowTest, AClickInAPreviewListAsksForTheItemsDescriptionAndChoosesNothing)
{
    SimpleFilledComponent& types = List("List Types Filter");
    ASSERT_EQ(types.GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    struct Case
    {
        const char* mItem;
        bool mFirstInRow;
        bool mLastInRow;
    };
    for (const Case& each : {Case{"Bass", true, false}, Case{"Keys", false, true}, Case{"Lead", true, false}})
    {
        SCOPED_TRACE(each.mItem);
        mPanel->mDescriptions.clear();
        ClickItem("List Types Filter", each.mItem);
        ASSERT_EQ(mPanel->mDescriptions.size(), 1u);
        const FilterItemDescription& shown = mPanel->mDescriptions[0];
        EXPECT_EQ(shown.mText, each.mItem);
        EXPECT_EQ(shown.mFirstInRow, each.mFirstInRow);
        EXPECT_EQ(shown.mLastInRow, each.mLastInRow);
        EXPECT_FLOAT_EQ(shown.mValue, 10.0f) << "the offset at a scale of 1";
        const auto& names = types.GetNames();
        const int index = static_cast<int>(std::find(names.begin(), names.end(), each.mItem) - names.begin());
        const juce::Point<int> centre = types.localPointToGlobal(types.GetItemBounds(index).getCentre());
        EXPECT_EQ(juce::Point<int>(shown.mCentreX, shown.mCentreY), centre) << "the item's centre on screen";
    }
    EXPECT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty()) << "a preview chooses nothing";
    EXPECT_TRUE(mPanel->mResultButton.empty());
}

// The banks as pictures and the types with their subtypes: lists a user
// leaves for the presets at once, so a click hands the keyboard on to the
// result list; a plain list keeps it.
const char* const kHandOnDescription = R"(<components>
  <smartfilledwithimage title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"
      image-path="no-pictures"/>
  <smartfilledtypes title="List Types Filter" x="180" y="10" w="330" h="160" elem-by-row="1" item-h="100"
      padding="4" element-resize="1" element-bounds="4,4,60,36" display-title-out-of-element="1"
      title-bounds="66,0,200,18" not-matching="show"/>
  <smartfilledcomponent title="List Characteristics Styles Filter" x="180" y="180" w="330" h="70"
      elem-by-row="3" item-h="30"/>
</components>)";

class FilterHandOnWindowTest : public FilterListWindowTest
{
protected:
    FilterHandOnWindowTest() : FilterListWindowTest(kHandOnDescription) {}
};

TEST_F(FilterHandOnWindowTest, AClickOnABankPictureATypeOrASubtypeHandsTheKeyboardToTheResultList)
{
    auto& types = dynamic_cast<SmartFilledTypes&>(List("List Types Filter"));
    EXPECT_EQ(List("List Packs Filter").GetItemAccessibilityTitle("Factory"),
              "Factory, use tab to navigate through.");
    ClickItem("List Characteristics Styles Filter", "Warm");
    EXPECT_EQ(mPanel->mResultListFocused, 0) << "a plain list keeps the keyboard";
    ASSERT_FALSE(List("List Packs Filter").GetNames().empty());
    ClickItem("List Packs Filter", List("List Packs Filter").GetNames().front());
    EXPECT_EQ(mPanel->mResultListFocused, 1);
    ClickItem("List Types Filter", "Bass");
    EXPECT_EQ(mPanel->mResultListFocused, 2);
    ASSERT_NE(SubtypesViewOf(types, "Bass"), nullptr);
    ClickItemOf(*SubtypesViewOf(types, "Bass"), "Synth Bass");
    EXPECT_EQ(mController.GetSubtypesFilter().GetSelectedNames(), (std::vector<std::string>{"Synth Bass"}));
    EXPECT_EQ(mPanel->mResultListFocused, 3);
}

// "not-matching" is a keyword compared as it stands; any other text keeps obscure.
const char* const kKeywordsDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="330" h="110" elem-by-row="2" item-h="30"/>
  <smartfilledcomponent title="List Characteristics Styles Filter" x="180" y="130" w="330" h="120"
      elem-by-row="3" item-h="30"/>
  <simplefilledcomponent title="Keyword show" x="0" y="0" w="10" item-h="24" h="10" not-matching="show"/>
  <simplefilledcomponent title="Keyword hide" x="0" y="0" w="10" item-h="24" h="10" not-matching="hide"/>
  <simplefilledcomponent title="Keyword obscure" x="0" y="0" w="10" item-h="24" h="10" not-matching="obscure"/>
  <simplefilledcomponent title="Keyword HIDE" x="0" y="0" w="10" item-h="24" h="10" not-matching="HIDE"/>
  <simplefilledcomponent title="Keyword none" x="0" y="0" w="10" item-h="24" h="10" not-matching="none"/>
</components>)";

class FilterKeywordsWindowTest : public FilterListWindowTest
{
protected:
    FilterKeywordsWindowTest() : FilterListWindowTest(kKeywordsDescription) {}
};

TEST_F(FilterKeywordsWindowTest, NotMatchingIsAKeywordAndAnyOtherTextKeepsObscure)
{
    using NotMatching = SimpleFilledComponent::NotMatching;
    const std::pair<const char*, NotMatching> cases[] = {
        {"Keyword show", NotMatching::kShow},       {"Keyword hide", NotMatching::kHide},
        {"Keyword obscure", NotMatching::kObscure}, {"Keyword HIDE", NotMatching::kObscure},
        {"Keyword none", NotMatching::kObscure},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(List(list).GetStyle().mNotMatching, expected) << list;
}

// The packs list leaves "item-hover-color" unset, the types list gives it.
const char* const kHighlightDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="330" h="110" elem-by-row="2" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" item-hover-color="0xFF8040C0"/>
  <smartfilledcomponent title="Unbound Highlight" x="180" y="130" w="330" h="40" elem-by-row="2" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
</components>)";

class FilterHighlightWindowTest : public FilterListWindowTest
{
protected:
    FilterHighlightWindowTest() : FilterListWindowTest(kHighlightDescription)
    {
        // The pointer rests where no item is, wherever an earlier window left it: only the
        // browsing may show an item as hovered.
        SendMouse({static_cast<float>(kWidth - 1), static_cast<float>(kHeight - 1)}, {});
    }
};

TEST_F(FilterHighlightWindowTest, TheBrowsedItemIsFilledWithTheHoverColourOrTranslucentWhite)
{
    const juce::Colour behind(0xFF181818u);
    const juce::Colour translucentWhite =
        behind.overlaidWith(juce::Colours::white.withAlpha(juce::uint8{102}));
    struct Case
    {
        const char* mList;
        SmartFilledController& mFilter;
        juce::Colour mFill;
    };
    const Case cases[] = {
        {"List Packs Filter", mController.GetPacksFilter(), translucentWhite},
        {"List Types Filter", mController.GetTypesFilter(), juce::Colour(0xFF8040C0u)},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mList);
        const std::vector<std::string> names = List(each.mList).GetNames();
        ASSERT_GE(names.size(), 2u);
        // A selected item browsed to shows the browsing too; the others keep their colours.
        each.mFilter.SetSelectedNames({names[0]}, false);
        each.mFilter.SetCurrentIndex(0, 0.0f);
        DeclarativeUI::Testing::PumpMessages(20);
        juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
        const juce::Colour browsed = ColourOfItem(shot, each.mList, names[0]);
        EXPECT_LE(std::abs(browsed.getRed() - each.mFill.getRed()), 2) << browsed.toDisplayString(true);
        EXPECT_LE(std::abs(browsed.getGreen() - each.mFill.getGreen()), 2) << browsed.toDisplayString(true);
        EXPECT_LE(std::abs(browsed.getBlue() - each.mFill.getBlue()), 2) << browsed.toDisplayString(true);
        EXPECT_EQ(ColourOfItem(shot, each.mList, names[1]), kItem);

        each.mFilter.SetCurrentIndex(-1, 0.0f);
        shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
        EXPECT_EQ(ColourOfItem(shot, each.mList, names[0]), kActive) << "no browsing: the selection shows";
        each.mFilter.ClearSelection(false);
    }
}

// The browsed item is one state: the list's own HighlightItem and the
// category's cursor show it the same way, one item at a time, and
// ClearHighlight gives the item its own look back.
TEST_F(FilterHighlightWindowTest, HighlightItemAndTheCursorAreOneBrowsedItem)
{
    const juce::Colour behind(0xFF181818u);
    const juce::Colour translucentWhite =
        behind.overlaidWith(juce::Colours::white.withAlpha(juce::uint8{102}));
    const auto near = [](juce::Colour seen, juce::Colour expected)
    {
        return std::abs(seen.getRed() - expected.getRed()) <= 2 &&
               std::abs(seen.getGreen() - expected.getGreen()) <= 2 &&
               std::abs(seen.getBlue() - expected.getBlue()) <= 2;
    };
    SimpleFilledComponent& packs = List("List Packs Filter");
    const std::vector<std::string> names = packs.GetNames();
    ASSERT_GE(names.size(), 3u);
    const auto shot = [this] { return mWindow->createComponentSnapshot(mWindow->getLocalBounds()); };

    packs.HighlightItem(1);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(packs.GetHighlightedIndex(), 1);
    juce::Image picture = shot();
    SavePng(picture, "filter_list_highlight_item.png");
    EXPECT_TRUE(near(ColourOfItem(picture, "List Packs Filter", names[1]), translucentWhite))
        << ColourOfItem(picture, "List Packs Filter", names[1]).toDisplayString(true);
    EXPECT_EQ(ColourOfItem(picture, "List Packs Filter", names[0]), kItem);

    // The cursor moves the same state: the item highlighted before shows as itself again.
    mController.GetPacksFilter().SetCurrentIndex(2, 0.0f);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(packs.GetHighlightedIndex(), 2);
    EXPECT_FALSE(packs.GetItem(1)->IsHighlighted());
    picture = shot();
    EXPECT_EQ(ColourOfItem(picture, "List Packs Filter", names[1]), kItem);
    EXPECT_TRUE(near(ColourOfItem(picture, "List Packs Filter", names[2]), translucentWhite));

    packs.ClearHighlight();
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(packs.GetHighlightedIndex(), -1);
    EXPECT_FALSE(packs.GetItem(2)->IsHighlighted());
    EXPECT_EQ(ColourOfItem(shot(), "List Packs Filter", names[2]), kItem);

    // New names without the browsed index: nothing stays browsed.
    packs.HighlightItem(2);
    packs.SetNames({names[0]}, 0, false);
    EXPECT_EQ(packs.GetHighlightedIndex(), -1);
    EXPECT_FALSE(packs.GetItem(2)->IsHighlighted());
}

// The browsed fill is the category's: a list no category is bound to keeps
// its items' own fill when one of them is highlighted, as a plain list does.
TEST_F(FilterHighlightWindowTest, OnlyAListBoundToACategoryFillsTheItemItBrowsesTo)
{
    SimpleFilledComponent& unbound = List("Unbound Highlight");
    ASSERT_EQ(dynamic_cast<SmartFilledComponent&>(unbound).GetFilterController(), nullptr);
    unbound.SetNames({"Dark", "Warm"}, 0, true);
    unbound.HighlightItem(1);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(unbound.GetHighlightedIndex(), 1);
    EXPECT_TRUE(unbound.GetItem(1)->IsHighlighted());
    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    EXPECT_EQ(ColourOfItem(shot, "Unbound Highlight", "Warm"), kItem)
        << ColourOfItem(shot, "Unbound Highlight", "Warm").toDisplayString(true);
    EXPECT_EQ(ColourOfItem(shot, "Unbound Highlight", "Dark"), kItem);
}

// The types list names one type and the designers list a text with a comma;
// the banks list names none.
const char* const kDefaultSelectedDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="330" h="110" elem-by-row="2" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" default-selected="Bass"/>
  <smartfilledcomponent title="List Designers Filter" x="180" y="130" w="330" h="110" elem-by-row="2"
      item-h="30" padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"
      default-selected="Orvine Kessal,Pell Ashwyne"/>
</components>)";

class FilterDefaultSelectedWindowTest : public FilterListWindowTest
{
protected:
    FilterDefaultSelectedWindowTest() : FilterListWindowTest(kDefaultSelectedDescription) {}
};

// Once the whole GUI is loaded a bound list chooses its "default-selected"
// name in its category, tells its selection and whether it is empty; the
// whole text is one name, commas and all. A list without one stays silent.
TEST_F(FilterDefaultSelectedWindowTest, ABoundListChoosesItsDefaultNameOnceTheGuiIsLoaded)
{
    namespace V = FilterListVocabulary;
    SimpleFilledComponent& types = List("List Types Filter");
    SimpleFilledComponent& designers = List("List Designers Filter");
    SimpleFilledComponent& packs = List("List Packs Filter");
    ASSERT_NE(dynamic_cast<SmartFilledComponent&>(types).GetFilterController(), nullptr);
    ASSERT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty()) << "nothing chosen before";
    DeclarativeUI::Testing::Recorder recorder;
    for (SimpleFilledComponent* list : {&types, &designers, &packs})
        for (const char* signal : {V::kSelectedNamesSignal, V::kIsEmptySignal})
            ASSERT_TRUE(recorder.Listen(*list, signal, list->getName().toStdString() + " " + signal + ":"))
                << signal;

    // The builder's last phase, after the browser bound its lists.
    types.InitAfterAllGUILoaded();
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Bass"});
    // The category's refresh tells its lists first; the list's own word comes last.
    const auto lastTwo = [&recorder]
    {
        const std::vector<std::string>& calls = recorder.mCalls;
        return calls.size() < 2 ? calls : std::vector<std::string>(calls.end() - 2, calls.end());
    };
    EXPECT_EQ(lastTwo(), (std::vector<std::string>{"List Types Filter SelectedNames:Bass",
                                                   "List Types Filter IsEmpty:0"}));
    DeclarativeUI::Testing::PumpMessages(20);
    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(shot, "filter_list_default_selected.png");
    EXPECT_EQ(ColourOfItem(shot, "List Types Filter", "Bass"), kActive);
    for (const PresetResultRow& row : mController.GetModel().GetResultRows())
        EXPECT_NE(row.mFilePath.find("Bass"), std::string::npos)
            << "the category refiltered: " << row.mFilePath;

    recorder.mCalls.clear();
    designers.InitAfterAllGUILoaded();
    EXPECT_EQ(mController.GetDesignersFilter().GetSelectedNames(),
              std::vector<std::string>{"Orvine Kessal,Pell Ashwyne"})
        << "one name, not two";
    // No preset has that designer: the category shows no name any more.
    EXPECT_EQ(lastTwo(),
              (std::vector<std::string>{"List Designers Filter SelectedNames:Orvine Kessal,Pell Ashwyne",
                                        "List Designers Filter IsEmpty:1"}));

    recorder.mCalls.clear();
    packs.InitAfterAllGUILoaded();
    EXPECT_TRUE(recorder.mCalls.empty()) << "no default name: nothing to tell";
    EXPECT_TRUE(mController.GetPacksFilter().GetSelectedNames().empty());
}

TEST_F(FilterListWindowTest, AnIconItemIsAsWideAsItsPictureAtTheItemHeight)
{
    // Among the resources, where the items' pictures may come from.
    const boost::filesystem::path folder = boost::filesystem::path(mResources.string()) / "icons";
    boost::filesystem::create_directories(folder);
    const auto writePicture = [&folder](const std::string& name, int width, int height)
    {
        juce::Image picture(juce::Image::ARGB, width, height, true);
        picture.clear(picture.getBounds(), juce::Colours::red);
        const juce::File file(juce::String((folder / name).string()));
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out));
        return (folder / name).string();
    };
    const std::string wide = writePicture("wide.png", 200, 100);
    const std::string tall = writePicture("tall.png", 30, 120);
    SmartFilledIcon& icons = Build<SmartFilledIcon>(
        R"(<smartfilledicon x="0" y="0" w="390" h="60" elem-by-row="3" item-h="40" padding="5"/>)");
    icons.SetNames({wide, tall, (folder / "missing.png").string()}, 0, true);
    const juce::Rectangle<int> gridPlace = icons.GetItemBounds(2);
    struct Case
    {
        int mIndex;
        int mWidth;
    };
    for (const Case& each : {Case{0, 80}, Case{1, 10}, Case{2, gridPlace.getWidth()}})
    {
        const juce::Rectangle<int> item = icons.GetItemBounds(each.mIndex);
        EXPECT_EQ(item.getWidth(), each.mWidth) << each.mIndex;
        EXPECT_EQ(item.getHeight(), 40) << each.mIndex;
        EXPECT_EQ(item.getY(), gridPlace.getY()) << "the grid keeps the place of every item";
    }
    EXPECT_GT(gridPlace.getWidth(), 80) << "a missing picture keeps the grid's width";

    // The item buttons draw the pictures themselves; the one without a picture shows its name.
    const juce::Image shot = icons.createComponentSnapshot(icons.getLocalBounds(), true, 1.0f);
    for (int index : {0, 1})
    {
        const EditableButton& item = *icons.GetItem(index);
        EXPECT_TRUE(item.HasImage("bg-image")) << index;
        EXPECT_FALSE(item.GetImage("bg-image").isNull()) << index;
        EXPECT_EQ(item.getBounds(), icons.GetItemBounds(index)) << index;
        const juce::Point<int> centre = item.getBounds().getCentre();
        EXPECT_EQ(shot.getPixelAt(centre.x, centre.y).getRed(), 255)
            << "the picture is drawn on item " << index;
        EXPECT_FALSE(item.GetTextDisplay()) << "the path is not written over the picture";
    }
    const EditableButton& missing = *icons.GetItem(2);
    EXPECT_FALSE(missing.HasImage("bg-image"));
    EXPECT_TRUE(missing.GetTextDisplay());
    SavePng(shot, "filter_icon_items.png");
}

/// The delete glyph's icon font among the test's resources; the font cache is
/// the process's, so its fonts go when the returned guard does.
struct IconFontForTest
{
    explicit IconFontForTest(const std::filesystem::path& resources)
    {
        std::filesystem::create_directories(resources / "fonts");
        std::filesystem::copy_file(std::filesystem::path(TARVEX_GENERATED_FONTS_DIR) / "Quenmar.ttf",
                                   resources / "fonts" / "Quenmar.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~IconFontForTest() { AFont::Destroy(); }
    IconFontForTest(const IconFontForTest&) = delete;
    IconFontForTest& operator=(const IconFontForTest&) = delete;
};

TEST_F(FilterListWindowTest, WithCrossEachActiveFilterCarriesTheDeleteGlyphNearItsRightEdge)
{
    const IconFontForTest iconFont(mResources);
    const auto inkOfGlyph = [&](const char* cross)
    {
        auto& strip = Build<ActiveFiltersComponent>(
            std::string(
                R"(<activefilterscomponent x="0" y="0" w="130" h="40" elem-by-row="1" item-h="32" padding="4"
                item-active-color="0xFF303036" text-color-hover="0xFF00FF00" cross=")") +
            cross + R"("/>)");
        strip.SetNames({"Pad"}, 0, true);
        const juce::Rectangle<int> item = strip.GetItemBounds(0);
        const juce::Image shot = strip.createComponentSnapshot(strip.getLocalBounds());
        // The glyph's square: 24 wide, its right side 1.2 times that plus 4 from the item's right.
        const juce::Rectangle<int> square(item.getRight() - 28 - 4, item.getY() + 5, 24, 24);
        int ink = 0;
        for (int y = square.getY(); y < square.getBottom(); ++y)
            for (int x = square.getX(); x < square.getRight(); ++x)
                ink += shot.getPixelAt(x, y).getGreen() > 160 && shot.getPixelAt(x, y).getRed() < 100 ? 1 : 0;
        SavePng(shot, std::string("active_filter_cross_") + cross + ".png");
        // The glyph is the item's own child, not drawn over it by the strip.
        const Button* glyph = strip.GetItem(0)->GetDeleteButton();
        EXPECT_EQ(glyph != nullptr && glyph->isVisible(), std::string(cross) == "1") << cross;
        return ink;
    };
    EXPECT_GT(inkOfGlyph("1"), 10);
    EXPECT_EQ(inkOfGlyph("0"), 0);

    // The item that clears every filter has none, also where it takes over the button of a filter.
    auto& strip = Build<ActiveFiltersComponent>(
        R"(<activefilterscomponent x="0" y="0" w="130" h="120" elem-by-row="1" item-h="32" padding="4"
            text-color-hover="0xFF00FF00" cross="1" last-element="1" last-element-name="Clear"/>)");
    strip.SetNames({"Pad", "Lead"}, 0, true);
    ASSERT_NE(strip.GetItem(1)->GetDeleteButton(), nullptr);
    EXPECT_EQ(strip.GetItem(2)->GetDeleteButton(), nullptr);
    strip.SetNames({"Pad"}, 0, true);
    EXPECT_TRUE(strip.GetItem(0)->GetDeleteButton()->isVisible());
    EXPECT_FALSE(strip.GetItem(1)->GetDeleteButton()->isVisible()) << "the last element now";
}

/// Flowing, a filter's item is wider by the cross's room and centres its name
/// in the rest, so a long name neither runs under the glyph nor loses its
/// start; the clear item, without a cross, keeps its name in its middle.
TEST_F(FilterListWindowTest, AFlowingFilterCentresItsNameLeftOfItsDeleteCross)
{
    const IconFontForTest iconFont(mResources);
    auto& strip = Build<ActiveFiltersComponent>(
        R"(<activefilterscomponent x="0" y="0" w="380" h="40" item-h="32" padding="4"
            title-text-color="0xFFFF0000" text-color-hover="0xFF00FF00" cross="1" last-element="1"
            last-element-name="Clear all filters"/>)");
    strip.SetNames({"Analog Strings Wide"}, 0, true);
    const juce::Image shot = strip.createComponentSnapshot(strip.getLocalBounds());
    SavePng(shot, "active_filter_flow_cross.png");
    const auto isName = [](juce::Colour c)
    { return c.getRed() > 160 && c.getGreen() < 100 && c.getBlue() < 100; };
    const auto nameInk = [&](juce::Rectangle<int> box)
    {
        int ink = 0;
        int sumX = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (isName(shot.getPixelAt(x, y)))
                {
                    ++ink;
                    sumX += x;
                }
        return std::make_pair(ink, ink == 0 ? 0.0 : static_cast<double>(sumX) / ink);
    };
    const juce::Rectangle<int> filter = strip.GetItemBounds(0);
    ASSERT_FALSE(filter.isEmpty());
    ASSERT_NE(strip.GetItem(0)->GetDeleteButton(), nullptr);
    // The glyph's square (as wide as three quarters of the item's height) and
    // its margins at the right edge: none of the name's ink.
    const juce::Rectangle<int> glyph =
        strip.GetItem(0)->GetDeleteButton()->getBounds() + filter.getPosition();
    const juce::Rectangle<int> underGlyph = glyph.withRight(filter.getRight()).withTrimmedLeft(2);
    EXPECT_EQ(nameInk(underGlyph).first, 0) << "the name runs under the cross";
    const auto [filterInk, filterMiddle] = nameInk(filter);
    EXPECT_GT(filterInk, 50);
    // Centred in the room left of the cross, so the name's start is not cut off either.
    const int crossRoom = 30;
    EXPECT_NEAR(filterMiddle, filter.getX() + (filter.getWidth() - crossRoom) / 2.0, 4);
    EXPECT_EQ(nameInk(filter.withWidth(3)).first, 0) << "the name's start falls off the item";

    const juce::Rectangle<int> clear = strip.GetLastElementBounds();
    ASSERT_FALSE(clear.isEmpty());
    const auto [clearInk, clearMiddle] = nameInk(clear);
    EXPECT_GT(clearInk, 50);
    EXPECT_NEAR(clearMiddle, clear.getCentreX(), 4);
}

/// The names line up as the list's text justification says, centred when it says nothing.
TEST_F(FilterListWindowTest, ItemsTakeTheListsTextJustification)
{
    const struct
    {
        const char* mJustify;
        int mExpectedOffset; // the name's ink middle from the item's middle, roughly
    } cases[] = {{"", 0}, {R"( text-justify="l")", -40}, {R"( text-justify="r")", 40}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mJustify);
        auto& list = Build<SimpleFilledComponent>(
            std::string(R"(<simplefilledcomponent x="0" y="0" w="400" h="40" elem-by-row="2" item-h="32"
                padding="4" item-bg-color="0xFF303036" title-text-color="0xFFFF0000")") +
            each.mJustify + "/>");
        list.SetNames({"Pad", "Lead"}, 0, true);
        const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
        const juce::Rectangle<int> item = list.GetItemBounds(0);
        ASSERT_FALSE(item.isEmpty());
        int ink = 0;
        long sumX = 0;
        for (int y = item.getY(); y < item.getBottom(); ++y)
            for (int x = item.getX(); x < item.getRight(); ++x)
                if (const juce::Colour c = shot.getPixelAt(x, y); c.getRed() > 160 && c.getGreen() < 100)
                {
                    ++ink;
                    sumX += x;
                }
        ASSERT_GT(ink, 20);
        const double offset = static_cast<double>(sumX) / ink - item.getCentreX();
        if (each.mExpectedOffset == 0)
            EXPECT_NEAR(offset, 0.0, 4.0);
        else if (each.mExpectedOffset < 0)
            EXPECT_LT(offset, each.mExpectedOffset);
        else
            EXPECT_GT(offset, each.mExpectedOffset);
    }
}

/// The flags read as expressions: above 0 is on, whatever the form of the number.
TEST_F(FilterListWindowTest, FlagsAreExpressionsOnAboveZeroAndTheItemHeightIsRequired)
{
    const std::pair<const char*, bool> cases[] = {
        {"0", false}, {"1", true}, {"0.5", true}, {"2-1", true}, {"-1", false}, {"1/4", true},
    };
    int built = 0;
    for (const auto& [value, on] : cases)
    {
        const std::string flag = std::string("\"") + value + "\"";
        const std::string title = "Flags " + std::to_string(++built);
        std::unique_ptr<DeclarativeUI::SmartComponent> tree = mBuilder.BuildComponentTree(
            Parse("<components><activefilterscomponent title=\"" + title +
                  "\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" "
                  "item-h=\"20\" last-element=" +
                  flag + " separator=" + flag + " cross=" + flag + "/></components>"),
            "flags", 100, 40);
        const SimpleFilledComponent::Style& style =
            dynamic_cast<SimpleFilledComponent&>(*tree->FindChild(title, true)).GetStyle();
        EXPECT_EQ(style.mLastElement, on) << value;
        EXPECT_EQ(style.mSeparator, on) << value;
        EXPECT_EQ(style.mCross, on) << value;
    }

    std::string error;
    try
    {
        mBuilder.BuildComponentTree(
            Parse(
                R"(<components><simplefilledcomponent title="No Height" x="0" y="0" w="10" h="10"/></components>)"),
            "unit", 10, 10);
    }
    catch (const std::exception& thrown)
    {
        error = thrown.what();
    }
    EXPECT_NE(error.find("Attribute (item-h) required not defined"), std::string::npos) << error;
}

// The numbers of a list's description are read as every widget's are: a value
// that no int holds is refused with its name, never wrapped into another.
TEST_F(FilterListWindowTest, ANumberBeyondTheIntRangeIsRefusedWithItsName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"elem-by-row", "99999999999"}, {"max-rows", "99999999999"},     {"padding", "99999999999"},
        {"item-h", "99999999999"},      {"elem-by-row", "-99999999999"}, {"item-h", "-99999999999"},
    };
    int built = 0;
    for (const auto& [name, value] : cases)
    {
        const std::string attributes = std::string(name) == "item-h"
                                           ? std::string("item-h=\"") + value + "\""
                                           : std::string("item-h=\"20\" ") + name + "=\"" + value + "\"";
        std::string error;
        try
        {
            mBuilder.BuildComponentTree(
                Parse("<components><simplefilledcomponent title=\"Range " + std::to_string(++built) +
                      "\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" " + attributes + "/></components>"),
                "range", 10, 10);
        }
        catch (const std::exception& thrown)
        {
            error = thrown.what();
        }
        const std::string expected =
            std::string("attribute ") + name + (value[0] == '-' ? " too small: " : " too big: ") + value;
        EXPECT_NE(error.find(expected), std::string::npos) << name << "=" << value << ": " << error;
    }
}

const char* const kPagedList = R"(<components>
  <smartfilledcomponent title="Paged Types" x="0" y="0" w="300" h="80" elem-by-row="3" item-h="30"
      padding="6" max-rows="1" last-element="1" last-element-name="See all" item-bg-color="0xFF3A3A44"
      item-active-color="0xFF2E8B57" title-text-color="0xFFE0E0E0"/>
</components>)";

/// A list's signal of (text, int), recorded as "text:int".
void ListenTextInt(DeclarativeUI::SmartComponent& list, const std::string& signal,
                   std::vector<std::string>& out)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(list.GetSignal(signal, entry)) << signal;
    boost::any_cast<boost::signals2::signal<void(const std::string&, int)>*>(entry.mValue)
        ->connect([&out](const std::string& text, int value)
                  { out.push_back(text + ":" + std::to_string(value)); });
}

template <class... Args, class... Values>
void CallSlot(DeclarativeUI::SmartComponent& list, const std::string& name, Values&&... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(list.GetSlot(name, entry)) << name;
    boost::any_cast<std::function<void(Args...)>>(entry.mValue)(std::forward<Values>(args)...);
}

/// A press and release of the list's item button at the index (the extra
/// last item follows the names), as the pointer gives them to the button.
void PressItem(SimpleFilledComponent& list, int index, int modifiers = 0)
{
    EditableButton* item = list.GetItem(index);
    ASSERT_NE(item, nullptr) << index;
    ASSERT_TRUE(item->isVisible()) << index;
    DeclarativeUI::MouseEventSpec spec;
    spec.mX = static_cast<float>(item->getWidth()) / 2.0f;
    spec.mY = static_cast<float>(item->getHeight()) / 2.0f;
    spec.mMouseDownX = spec.mX;
    spec.mMouseDownY = spec.mY;
    spec.mEventComponent = item;
    spec.mModifiers = modifiers | juce::ModifierKeys::leftButtonModifier;
    const juce::MouseEvent event = DeclarativeUI::MakeMouseEvent(spec);
    const juce::Component::SafePointer<juce::Component> alive(item);
    item->mouseDown(event);
    if (alive != nullptr)
        item->mouseUp(event);
}

TEST_F(FilterListWindowTest, TheActiveFiltersRestOffInTheTitleColourAndTheClearItemIsAPushButton)
{
    namespace V = FilterListVocabulary;
    auto& strip = Build<ActiveFiltersComponent>(
        R"(<activefilterscomponent x="0" y="0" w="130" h="120" elem-by-row="1" item-h="32" padding="4"
            text-color-active="0xFF2060A0" title-text-color="0xFFFFD700" text-color="0xFF00FFFF"
            last-element="1" last-element-name="Clear"/>)");
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(strip, V::kLastAdditionalElementClickedSignal, "clear"));
    // No filter in force: the item that clears them has nothing to clear and does not show.
    strip.SetNames({}, 0, true);
    ASSERT_EQ(strip.GetItemCount(), 1u);
    EXPECT_FALSE(strip.GetItem(0)->isVisible());
    EXPECT_TRUE(strip.GetLastElementBounds().isEmpty());

    strip.SetNames({"Pad", "Lead"}, 0, true);
    DeclarativeUI::Testing::PumpMessages(30);
    const juce::Image shot = strip.createComponentSnapshot(strip.getLocalBounds());
    SavePng(shot, "active_filters_styled.png");
    const auto inkIn = [&shot](juce::Rectangle<int> box, juce::Colour colour)
    {
        int ink = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const juce::Colour c = shot.getPixelAt(x, y);
                ink += std::abs(c.getRed() - colour.getRed()) < 40 &&
                               std::abs(c.getGreen() - colour.getGreen()) < 40 &&
                               std::abs(c.getBlue() - colour.getBlue()) < 40
                           ? 1
                           : 0;
            }
        return ink;
    };
    for (int i : {0, 1})
    {
        SCOPED_TRACE(i);
        EditableButton& filter = *strip.GetItem(i);
        EXPECT_TRUE(filter.isVisible());
        EXPECT_FALSE(filter.GetToggleState()) << "a filter in force rests off";
        EXPECT_TRUE(filter.IsToggle());
        EXPECT_EQ(filter.GetTextPart().GetColour(), juce::Colour(0xFFFFD700u));
        const juce::Rectangle<int> box = strip.GetItemBounds(i);
        EXPECT_EQ(shot.getPixelAt(box.getX() + 6, box.getY() + 3), juce::Colour(0xFF2060A0u)) << "its fill";
        EXPECT_GT(inkIn(box, juce::Colour(0xFFFFD700u)), 10) << "its name in the title colour";
    }
    EditableButton& clear = *strip.GetItem(2);
    EXPECT_TRUE(clear.isVisible());
    EXPECT_EQ(clear.GetText(), "Clear");
    EXPECT_FALSE(clear.IsToggle()) << "a push button";
    EXPECT_EQ(clear.GetTextPart().GetColour(), juce::Colour(0xFF00FFFFu)) << "the list's own text colour";
    EXPECT_GT(inkIn(strip.GetLastElementBounds(), juce::Colour(0xFF00FFFFu)), 10);
    PressItem(strip, 2);
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"clear"});
    EXPECT_FALSE(clear.GetToggleState()) << "pushed, not toggled";

    // The button of a filter that becomes the clear item (and back) takes the new role's look.
    strip.SetNames({"Pad"}, 0, true);
    EXPECT_FALSE(strip.GetItem(1)->IsToggle());
    EXPECT_EQ(strip.GetItem(1)->GetTextPart().GetColour(), juce::Colour(0xFF00FFFFu));
    strip.SetNames({"Pad", "Lead"}, 0, true);
    EXPECT_TRUE(strip.GetItem(1)->IsToggle());
    EXPECT_EQ(strip.GetItem(1)->GetTextPart().GetColour(), juce::Colour(0xFFFFD700u));
}

TEST_F(FilterListWindowTest, APagedListSignalsItsPagesItsExtraItemAndItsChanges)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kPagedList), "paged", 300, 80);
    auto& list = dynamic_cast<SmartFilledComponent&>(*tree->FindChild("Paged Types", true));
    DeclarativeUI::Testing::Recorder recorder;
    for (const char* signal :
         {V::kDisablePreviousSignal, V::kDisableNextSignal, V::kHideSeeAllSignal, V::kReorganizedSignal,
          V::kComponentChangedSignal, V::kUpdateListenersColorSignal, V::kLastAdditionalElementClickedSignal})
        ASSERT_TRUE(recorder.Listen(list, signal, std::string(signal) + ":")) << signal;
    std::vector<std::string> toggled;
    ListenTextInt(list, V::kAddOrRemoveNamesSignal, toggled);

    // Four types and "See all" take two rows of three; one row shows at a time.
    SmartFilledController& types = mController.GetTypesFilter();
    list.SetFilterController(&types);
    types.AddView(&list);
    ASSERT_EQ(list.GetNames().size(), 4u);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"DisableNext:0", "HideSeeAll:0",
                                                         "Reorganized:", "UpdateListenersColor:FFE0E0E0",
                                                         "ComponentChanged:"}));
    EXPECT_FALSE(list.GetItemBounds(2).isEmpty());
    EXPECT_TRUE(list.GetItemBounds(3).isEmpty()) << "on the second page";
    EXPECT_TRUE(list.GetLastElementBounds().isEmpty());

    // Five items in use (the four types and "See all"): a page moves by two
    // items, to the last three at most.
    struct PageCase
    {
        const char* mSlot;
        int mArgument; // for ShowAll
        int mFirstShown;
        std::vector<std::string> mSignals;
    };
    const PageCase pages[] = {
        {V::kScrollNextSlot, 0, 2, {"DisablePrevious:0", "DisableNext:1", "Reorganized:"}},
        {V::kScrollNextSlot, 0, 2, {"DisablePrevious:0", "DisableNext:1", "Reorganized:"}},
        {V::kScrollPreviousSlot, 0, 0, {"DisablePrevious:1", "DisableNext:0", "Reorganized:"}},
        {V::kShowAllSlot, 1, 0, {"Reorganized:"}},
        {V::kShowAllSlot, 1, 0, {}},
    };
    for (const PageCase& each : pages)
    {
        SCOPED_TRACE(each.mSlot);
        recorder.mCalls.clear();
        if (std::string(each.mSlot) == V::kShowAllSlot)
            CallSlot<int>(list, each.mSlot, each.mArgument);
        else
            CallSlot<>(list, each.mSlot);
        EXPECT_EQ(list.GetFirstShownIndex(), each.mFirstShown);
        EXPECT_EQ(recorder.mCalls, each.mSignals);
        if (each.mFirstShown == 2)
            SavePng(list.createComponentSnapshot(list.getLocalBounds()), "filter_list_second_page.png");
    }
    ASSERT_FALSE(list.GetLastElementBounds().isEmpty());
    SavePng(list.createComponentSnapshot(list.getLocalBounds()), "filter_list_all_pages.png");

    // The extra item only signals; a name toggles and says which way.
    recorder.mCalls.clear();
    PressItem(list, static_cast<int>(list.GetNames().size()));
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"LastAdditionalElementClicked:"});
    EXPECT_TRUE(types.GetSelectedNames().empty());
    const std::string first = list.GetNames().front();
    PressItem(list, 0);
    PressItem(list, 0);
    EXPECT_EQ(toggled, (std::vector<std::string>{first + ":1", first + ":0"}));

    // The active text colour: a colour is taken, anything else is dropped. The
    // title's colour goes out: the selected one (now the new colour) while
    // something is selected, else "title-text-color".
    recorder.mCalls.clear();
    CallSlot<const std::string&>(list, V::kSetTextColorActiveSlot, std::string("0xFF112233"));
    CallSlot<const std::string&>(list, V::kSetTextColorActiveSlot, std::string("no colour"));
    EXPECT_EQ(list.GetStyle().mActiveTextColour, juce::Colour(0xFF112233u));
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"UpdateListenersColor:FFE0E0E0"});
    recorder.mCalls.clear();
    // The new content goes out: the chosen names that the shown page holds, sorted.
    CallSlot<int>(list, V::kShowAllSlot, 0);
    recorder.mCalls.clear();
    const std::vector<std::string> all = list.GetNames();
    types.SetSelectedNames({all[3], all[1], all[0]}, false);
    ASSERT_TRUE(list.GetItemBounds(3).isEmpty()) << "the fourth type is on the second page";
    ASSERT_FALSE(list.GetItem(3)->isVisible());
    const auto changed =
        std::find_if(recorder.mCalls.begin(), recorder.mCalls.end(),
                     [](const std::string& call) { return call.rfind("ComponentChanged:", 0) == 0; });
    ASSERT_NE(changed, recorder.mCalls.end());
    const std::set<std::string> shownChosen{all[0], all[1]};
    EXPECT_EQ(*changed, "ComponentChanged:" + *shownChosen.begin() + "," + *shownChosen.rbegin());
    CallSlot<int>(list, V::kShowAllSlot, 1);
    types.SetSelectedNames({first}, false);
    recorder.mCalls.clear(); // the category refreshes its lists
    CallSlot<const std::string&>(list, V::kSetTextColorActiveSlot, std::string("0xFF445566"));
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"UpdateListenersColor:FF445566"});
    types.ClearSelection(false);

    // Names given by the description's wiring replace the items; the first page shows again.
    CallSlot<>(list, V::kScrollNextSlot);
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Alpha, Beta,,Gamma "));
    EXPECT_EQ(list.GetNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(list.GetFirstShownIndex(), 0);
    types.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
}

const char* const kSevenPagedList = R"(<components>
  <simplefilledcomponent title="Seven Paged" x="0" y="0" w="300" h="40" elem-by-row="3" item-h="20"
      padding="10" max-rows="1"/>
  <simplefilledcomponent title="Not Paged" x="0" y="50" w="300" h="40" elem-by-row="3" item-h="20"
      padding="10"/>
</components>)";

// One row of three from seven names: a page moves by two items and never
// past the last three; back to the first one by two again.
TEST_F(FilterListWindowTest, APageMovesByItsColumnsLessOneItemUpToTheLastFullPage)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kSevenPagedList), "seven", 300, 90);
    auto& list = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Seven Paged", true));
    auto& plain = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Not Paged", true));
    DeclarativeUI::Testing::Recorder recorder;
    for (const char* signal :
         {V::kDisablePreviousSignal, V::kDisableNextSignal, V::kHideSeeAllSignal, V::kIsEmptySignal})
        ASSERT_TRUE(recorder.Listen(list, signal, std::string(signal) + ":")) << signal;
    list.InitAfterAllGUILoaded();
    plain.InitAfterAllGUILoaded();
    // Without names the first page is the last: no next page to offer.
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"DisablePrevious:1", "DisableNext:1"}));
    recorder.mCalls.clear();
    const std::string names = "A,B,C,D,E,F,G";
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, names);
    CallSlot<const std::string&>(plain, V::kFillWithNamesSlot, names);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"IsEmpty:0", "DisableNext:0", "HideSeeAll:0"}));
    const auto shown = [](const SimpleFilledComponent& of)
    {
        std::string items;
        for (int i = 0; i < static_cast<int>(of.GetItemCount()); ++i)
            if (of.GetItem(i)->isVisible())
                items += of.GetItem(i)->GetText();
        return items;
    };
    EXPECT_EQ(shown(list), "ABC");
    EXPECT_EQ(list.GetItem(0)->getBounds(), juce::Rectangle<int>(0, 0, 93, 20));
    EXPECT_EQ(list.getHeight(), 21 + 2 * 10) << "one row";

    struct PageCase
    {
        const char* mSlot;
        int mFirstShown;
        const char* mShown;
        std::vector<std::string> mSignals;
    };
    const PageCase pages[] = {
        {V::kScrollNextSlot, 2, "CDE", {"DisablePrevious:0", "DisableNext:0"}},
        {V::kScrollNextSlot, 4, "EFG", {"DisablePrevious:0", "DisableNext:1"}},
        {V::kScrollNextSlot, 4, "EFG", {"DisablePrevious:0", "DisableNext:1"}},
        {V::kScrollPreviousSlot, 2, "CDE", {"DisablePrevious:0", "DisableNext:0"}},
        {V::kScrollPreviousSlot, 0, "ABC", {"DisablePrevious:1", "DisableNext:0"}},
    };
    for (const PageCase& each : pages)
    {
        SCOPED_TRACE(std::string(each.mSlot) + " to " + each.mShown);
        recorder.mCalls.clear();
        CallSlot<>(list, each.mSlot);
        EXPECT_EQ(list.GetFirstShownIndex(), each.mFirstShown);
        EXPECT_EQ(shown(list), each.mShown);
        EXPECT_EQ(recorder.mCalls, each.mSignals);
        // The page's first item starts the row.
        EXPECT_EQ(list.GetItem(each.mFirstShown)->getX(), 0);
    }

    // Every row shows, then the page again; a list without "max-rows" shows all and does not page.
    CallSlot<int>(list, V::kShowAllSlot, 1);
    EXPECT_EQ(shown(list), "ABCDEFG");
    EXPECT_EQ(list.getHeight(), 3 * 21 + 4 * 10);
    CallSlot<int>(list, V::kShowAllSlot, 0);
    EXPECT_EQ(shown(list), "ABC");
    EXPECT_EQ(plain.GetFirstShownIndex(), -1);
    CallSlot<>(plain, V::kScrollNextSlot);
    CallSlot<int>(plain, V::kShowAllSlot, 0);
    EXPECT_EQ(plain.GetFirstShownIndex(), -1);
    EXPECT_EQ(shown(plain), "ABCDEFG");

    // No names: empty, nothing further to page to.
    recorder.mCalls.clear();
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string(""));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"IsEmpty:1", "DisableNext:1", "HideSeeAll:1"}));
    EXPECT_EQ(list.getHeight(), 1);

    // Fewer names than a row: the one page stays, and paging either way offers no next page.
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("A,B"));
    for (const char* slot : {V::kScrollNextSlot, V::kScrollPreviousSlot})
    {
        SCOPED_TRACE(slot);
        recorder.mCalls.clear();
        CallSlot<>(list, slot);
        EXPECT_EQ(list.GetFirstShownIndex(), 0);
        EXPECT_EQ(shown(list), "AB");
        EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"DisablePrevious:1", "DisableNext:1"}));
    }
}

const char* const kEditableLists = R"(<components>
  <editablesmartfilledcomponent title="My Banks" x="0" y="0" w="330" h="110" elem-by-row="3" item-h="30"
      padding="6" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" edit-width="140"
      edit-text-color="0xFFFFD700"/>
  <editablesmartfilledcomponent title="Plain Editable" x="0" y="120" w="330" h="60" elem-by-row="3" item-h="30"/>
</components>)";

TEST_F(FilterListWindowTest, AnEditableListAddsTheNameTypedInItsAddItem)
{
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kEditableLists), "editable", 330, 190);
    struct LookCase
    {
        const char* mName;
        int mEditWidth;
        juce::Colour mEditText;
    };
    for (const LookCase& c :
         {LookCase{"My Banks", 140, juce::Colour(0xFFFFD700u)},
          LookCase{"Plain Editable", EditableSmartFilledComponent::kDefaultEditWidth, juce::Colours::white}})
    {
        auto* editable = dynamic_cast<EditableSmartFilledComponent*>(tree->FindChild(c.mName, true));
        ASSERT_NE(editable, nullptr) << c.mName;
        EXPECT_EQ(editable->GetEditWidth(), c.mEditWidth) << c.mName;
        EXPECT_EQ(editable->GetEditTextColour(), c.mEditText) << c.mName;
    }
    auto& list = dynamic_cast<EditableSmartFilledComponent&>(*tree->FindChild("My Banks", true));
    // Over the window's other lists, on a background of its own.
    tree->SetBackgroundColour(juce::Colour(0xFF181818u));
    mWindow->addAndMakeVisible(tree.get());
    tree->setTopLeftPosition(180, 10);
    SmartFilledController& packs = mController.GetPacksFilter();
    list.SetFilterController(&packs);
    packs.AddView(&list);
    const std::vector<std::string> banks = list.GetNames();
    ASSERT_EQ(banks.size(), 3u);
    // The add item follows the names, square.
    juce::Rectangle<int> add = list.GetLastElementBounds();
    ASSERT_FALSE(add.isEmpty());
    EXPECT_EQ(add.getWidth(), add.getHeight());

    struct EndCase
    {
        std::string mTyped;
        bool mReturn;       // else Escape
        std::string mAdded; // empty: nothing added
    };
    const std::vector<EndCase> endings = {
        {"", true, ""},
        {EditableSmartFilledComponent::kAddItemName, true, ""}, // typed, "+" is refused: blanks remain
        {"Live Set", false, ""},
        {"Live/Set", true, "LiveSet"}, // the name alphabet has no "/"
    };
    for (const EndCase& c : endings)
    {
        SCOPED_TRACE("typed \"" + c.mTyped + "\"");
        const int addIndex = static_cast<int>(list.GetNames().size());
        PressItem(list, addIndex);
        ASSERT_TRUE(list.IsEditing());
        // The add item itself is typed into: on, widened, its text in the edit's colour.
        EditableButton& item = *list.GetItem(addIndex);
        ASSERT_EQ(list.GetAddItem(), &item);
        EXPECT_TRUE(item.IsEditable());
        EXPECT_TRUE(item.GetToggleState());
        EXPECT_EQ(list.GetLastElementBounds().getWidth(), 140);
        EXPECT_EQ(item.getBounds(), list.GetLastElementBounds());
        ASSERT_NE(item.GetEditor(), nullptr);
        TextBox& editor = *item.GetEditor();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.getParentComponent(), &item);
        EXPECT_EQ(editor.getRight(), item.getWidth()) << "over the item's text area to its right edge";
        EXPECT_EQ(item.GetTextPart().GetColour(), juce::Colour(0xFFFFD700u));
        EXPECT_EQ(editor.GetEditor().findColour(juce::TextEditor::textColourId), juce::Colour(0xFFFFD700u));
        editor.GetEditor().insertTextAtCaret(juce::String(c.mTyped));
        if (c.mAdded == "LiveSet")
        {
            DeclarativeUI::Testing::PumpMessages(30);
            SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "editable_list_typing.png");
        }
        editor.GetEditor().keyPressed(
            juce::KeyPress(c.mReturn ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        // The field tells its listeners through the message loop.
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !list.IsEditing(); }));
        EXPECT_FALSE(editor.isVisible());
        ASSERT_NE(list.GetAddItem(), nullptr);
        EXPECT_EQ(list.GetAddItem()->GetText(), EditableSmartFilledComponent::kAddItemName);
        EXPECT_FALSE(list.GetAddItem()->GetToggleState());
        add = list.GetLastElementBounds();
        EXPECT_EQ(add.getWidth(), add.getHeight()) << "the add item is square again";
        std::vector<std::string> expected = banks;
        if (!c.mAdded.empty())
            expected.push_back(c.mAdded);
        EXPECT_EQ(packs.GetNames(), expected);
        EXPECT_EQ(list.GetNames(), expected);
    }
    // The add item's own text, given whole, makes no name either.
    PressItem(list, static_cast<int>(list.GetNames().size()));
    ASSERT_TRUE(list.IsEditing());
    TextBox& editor = *list.GetAddItem()->GetEditor();
    editor.GetEditor().setText(EditableSmartFilledComponent::kAddItemName, false);
    editor.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !list.IsEditing(); }));
    add = list.GetLastElementBounds();
    EXPECT_EQ(add.getWidth(), add.getHeight());
    EXPECT_EQ(packs.GetNames().size(), banks.size() + 1);
    // The new name is chosen, and a Ctrl click replaces the choice rather than adding to it.
    EXPECT_EQ(packs.GetSelectedNames(), std::vector<std::string>{"LiveSet"});
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "editable_list_added.png");
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
    PressItem(list, 0, juce::ModifierKeys::ctrlModifier);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_EQ(packs.GetSelectedNames(), std::vector<std::string>{banks.front()});
    packs.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
    mWindow->removeChildComponent(tree.get());
}

TEST(FilterListNames, LongNamesAreShortenedInTheMiddleKeepingBothEnds)
{
    struct Case
    {
        std::string mName;
        int mMax;
        std::string mShown;
    };
    const std::vector<Case> cases = {
        {"ABCDEFGHIJKLMNOP", 10, "ABCDEF...MNOP"},
        {"ABCDEFGHIJ", 10, "ABCDEFGHIJ"},
        {"ABCDEFGHIJKLMNOP", 0, "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOP", 3, "ABCDEFGHIJKLMNOP"}, // too short a limit for both ends: whole
        {"ABCDEFGHIJKLMNOP", 4, "...MNOP"},
        {"\xC3\xA9t\xC3\xA9 d\xE2\x80\x99hiver", 8, "\xC3\xA9t\xC3\xA9 ...iver"}, // characters, not bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimpleFilledComponent::ShortenedName(c.mName, c.mMax), c.mShown)
            << c.mName << " / " << c.mMax;
}

const char* const kLookLists = R"(<components>
  <smartfilledcomponent title="Separated" x="0" y="0" w="300" h="80" elem-by-row="2" item-h="30" padding="6"
      nb-char-before-ellipsize="10 chars" separator="1" separator-color="0xFFFF0000"
      item-bg-disable-color="0xFF0000FF" item-border-disable-color="0xFF00FF00" image-type="jpg"
      multiple-selection-using-command="0"/>
  <smartfilledcomponent title="Plain" x="0" y="90" w="300" item-h="24" h="40" nb-char-before-ellipsize="many"/>
</components>)";

TEST_F(FilterListWindowTest, SeparatorsLieBetweenTheRowsAndLongNamesAreDrawnShortened)
{
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kLookLists), "look", 300, 140);
    auto& separated = dynamic_cast<SmartFilledComponent&>(*tree->FindChild("Separated", true));
    auto& plain = dynamic_cast<SmartFilledComponent&>(*tree->FindChild("Plain", true));
    EXPECT_EQ(separated.GetStyle().mMaxDisplayChars, 10) << "a leading number";
    EXPECT_TRUE(separated.GetStyle().mSeparator);
    EXPECT_EQ(plain.GetStyle().mMaxDisplayChars, 0) << "no leading digits";
    EXPECT_FALSE(plain.GetStyle().mSeparator);

    separated.SetNames({"ABCDEFGHIJKLMNOP", "Short", "Third"}, 0, true);
    const juce::Image shot = separated.createComponentSnapshot(separated.getLocalBounds());
    SavePng(shot, "filter_list_separators.png");
    const juce::Rectangle<int> first = separated.GetItemBounds(0);
    const juce::Rectangle<int> third = separated.GetItemBounds(2);
    ASSERT_GT(third.getY(), first.getBottom());
    // One line per full row, a child of the list in the gap right above the second row.
    ASSERT_EQ(separated.GetSeparatorCount(), 1U);
    EXPECT_EQ(plain.GetSeparatorCount(), 0U);
    const DeclarativeUI::SmartComponent& line = *separated.GetSeparator(0);
    EXPECT_EQ(line.getName(), "Separated filters button 0");
    EXPECT_EQ(line.getParentComponent(), &separated);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.getBounds(), juce::Rectangle<int>(0, third.getY() - 2, separated.getWidth(), 2));
    EXPECT_GT(line.getY(), first.getBottom());
    EXPECT_EQ(shot.getPixelAt(separated.getWidth() / 2, third.getY() - 1), juce::Colour(0xFFFF0000u))
        << "between the rows";
    EXPECT_NE(shot.getPixelAt(separated.getWidth() / 2, third.getBottom() + 2), juce::Colour(0xFFFF0000u))
        << "no line under the last row";
    // A click on the line goes on to the list.
    EXPECT_NE(separated.getComponentAt(separated.getWidth() / 2, line.getY()), &line);
    // Fewer rows hide the line, more make another one; lines are never destroyed.
    separated.SetNames({"One"}, 0, true);
    EXPECT_EQ(separated.GetSeparatorCount(), 1U);
    EXPECT_FALSE(separated.GetSeparator(0)->isVisible());
    separated.SetNames({"A", "B", "C", "D", "E"}, 0, true);
    ASSERT_EQ(separated.GetSeparatorCount(), 2U);
    EXPECT_EQ(separated.GetSeparator(0)->getY(), separated.GetItemBounds(2).getY() - 2);
    EXPECT_EQ(separated.GetSeparator(1)->getY(), separated.GetItemBounds(4).getY() - 2);
    EXPECT_TRUE(separated.GetSeparator(1)->isVisible());
    separated.SetNames({"ABCDEFGHIJKLMNOP", "Short", "Third"}, 0, true);
    EXPECT_EQ(separated.GetSeparatorCount(), 2U);
    EXPECT_TRUE(separated.GetSeparator(0)->isVisible());
    EXPECT_FALSE(separated.GetSeparator(1)->isVisible());
    // The list and its category keep the whole name.
    EXPECT_EQ(separated.GetNames().front(), "ABCDEFGHIJKLMNOP");

    // Disabled items take the disabled background and border; the plain list keeps its disabled colour.
    EXPECT_EQ(separated.GetStyle().mImageType, "jpg");
    EXPECT_EQ(plain.GetStyle().mImageType, "png");
    EXPECT_FALSE(plain.GetStyle().mDisabledBackground.has_value());
    separated.SetOnlySelectedEnabled(true);
    const juce::Image disabled = separated.createComponentSnapshot(separated.getLocalBounds());
    SavePng(disabled, "filter_list_disabled.png");
    const juce::Rectangle<int> box = separated.GetItemBounds(1);
    EXPECT_EQ(disabled.getPixelAt(box.getX() + 4, box.getCentreY()), juce::Colour(0xFF0000FFu));
    const juce::Colour edge = disabled.getPixelAt(box.getCentreX(), box.getY());
    EXPECT_GT(edge.getGreen(), 120) << edge.toDisplayString(true);
    EXPECT_LT(edge.getBlue(), 200) << edge.toDisplayString(true);

    // Without "multiple-selection-using-command" a Ctrl click replaces the choice.
    SmartFilledController& types = mController.GetTypesFilter();
    for (SmartFilledComponent* list : {&separated, &plain})
    {
        list->SetOnlySelectedEnabled(false);
        list->SetFilterController(&types);
        types.AddView(list);
        types.ClearSelection(false);
        for (int item : {0, 1})
        {
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys::ctrlModifier;
            PressItem(*list, item, juce::ModifierKeys::ctrlModifier);
            juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        }
        EXPECT_EQ(types.GetSelectedNames().size(), list == &separated ? 1u : 2u) << list->GetViewName();
        types.OnViewDeleted(list);
        list->SetFilterController(nullptr);
    }
    types.ClearSelection(false);
}

// Framed: the list draws a border and rounds all corners, so its items do
// too at their own size and thickness; Square leaves both out and pictures
// its items; Dynamic sizes its cells to the names; Padded leaves room under
// its rows; Titled places its items inside their cells and writes each
// name under its item; Iconed flows its items with an icon before each name,
// Flowing without.
const char* const kItemLookLists = R"(<components>
  <smartfilledcomponent title="Framed" x="0" y="0" w="300" h="60" elem-by-row="3" item-h="20" padding="10"
      border="1" border-thickness="1" border-color="0xFF0000FF" rounded-corners="a"
      item-rounded-corners-size="8" item-border-thickness="3" item-bg-color="0xFF3A3A44"
      item-active-color="0xFF2E8B57" hover-active-color="0xFFFF00FF" text-color-active="0xFFFFFF00"
      highlight-alpha="0.5"/>
  <smartfilledcomponent title="Square" x="0" y="70" w="300" h="60" elem-by-row="3" item-h="20" padding="10"
      item-rounded-corners-size="8" item-border-thickness="3" item-bg-color="0xFF3A3A44"
      item-bg-img-off="item-looks/off.png" item-bg-img-on="item-looks/on.png"/>
  <smartfilledcomponent title="Dynamic" x="0" y="140" w="300" h="30" elem-by-row="3" item-h="20"
      padding="10" dynamic-width="1"/>
  <smartfilledcomponent title="Padded" x="0" y="180" w="300" h="30" elem-by-row="3" item-h="20"
      padding="10" bottom-padding="1"/>
  <smartfilledcomponent title="Titled" x="0" y="220" w="300" h="60" elem-by-row="3" item-h="40" padding="10"
      element-resize="1" element-bounds="10, 0, 60, 20" display-title-out-of-element="1"
      title-bounds="0,22,90,16" title-text-color="0xFFE0E0E0" text-color-active="0xFFFFFF00"
      item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
  <smartfilledcomponent title="Flowing" x="0" y="290" w="300" h="30" item-h="20" padding="10"/>
  <smartfilledcomponent title="Iconed" x="0" y="330" w="300" h="30" item-h="20" padding="10"
      icon-font="DejaVu Sans" icon-text="#" icon-fontsize="14"/>
</components>)";

TEST_F(FilterListWindowTest, ItemsTakeTheirCornersBordersPicturesAndWidthsFromTheDescription)
{
    // The items' pictures are found among the resources like any other.
    const boost::filesystem::path resources = mController.GetModel().GetPresetsFolder() / "look-resources";
    boost::filesystem::create_directories(resources / "item-looks");
    for (const auto& [file, colour] :
         {std::pair{"off.png", juce::Colours::blue}, {"on.png", juce::Colours::lime}})
    {
        juce::Image picture(juce::Image::ARGB, 16, 16, true);
        picture.clear(picture.getBounds(), colour);
        juce::FileOutputStream out(juce::File(juce::String((resources / "item-looks" / file).string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    const std::string savedResources = Resources::GetInstance().GetResourcesFolder();
    Resources::GetInstance().SetResourcesFolder(resources.string() + "/");
    struct RestoreResources
    {
        std::string mFolder;
        ~RestoreResources() { Resources::GetInstance().SetResourcesFolder(mFolder); }
    } restore{savedResources};

    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kItemLookLists), "item looks", 300, 370);
    SmartFilledController& types = mController.GetTypesFilter();
    std::vector<SmartFilledComponent*> lists;
    for (const char* name : {"Framed", "Square", "Dynamic", "Padded", "Titled"})
    {
        auto& list = dynamic_cast<SmartFilledComponent&>(*tree->FindChild(name, true));
        // The builder's last step, once every component is built.
        list.InitAfterAllGUILoaded();
        list.SetFilterController(&types);
        types.AddView(&list);
        ASSERT_EQ(list.GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
        lists.push_back(&list);
    }
    SmartFilledComponent& framed = *lists[0];
    SmartFilledComponent& square = *lists[1];
    SmartFilledComponent& dynamic = *lists[2];
    SmartFilledComponent& padded = *lists[3];
    SmartFilledComponent& titled = *lists[4];
    types.SetSelectedNames({"Keys"}, false);

    // Three cells fill the 300 pixels: 93 wide, the gaps widened from 10 to 10.5.
    const std::vector<juce::Rectangle<int>> cells = {
        {0, 0, 93, 20}, {103, 0, 93, 20}, {207, 0, 93, 20}, {0, 30, 93, 20}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(framed.GetItemBounds(i), cells[static_cast<std::size_t>(i)]) << framed.GetNames()[i];
    // The lists take the height of their rows, whatever the description's:
    // a pixel a row and the padding around the rows, or with
    // "bottom-padding" the padding doubled and half an item more.
    EXPECT_EQ(framed.getHeight(), 2 * 21 + 3 * 10);
    EXPECT_EQ(padded.getHeight(), 2 * 21 + 2 * 3 * 10 + 10);
    EXPECT_EQ(padded.getWidth(), 300) << "the width stays";
    // Dynamic cells are as wide as their names and start where the full cells do.
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<int> item = dynamic.GetItemBounds(i);
        EXPECT_EQ(item.getX(), cells[static_cast<std::size_t>(i)].getX());
        EXPECT_GT(item.getWidth(), 20) << dynamic.GetNames()[i];
        EXPECT_LT(item.getWidth(), 60) << dynamic.GetNames()[i];
    }

    // Off: the list's border colour on the item fill, the corner left out.
    juce::Image shot = framed.createComponentSnapshot(framed.getLocalBounds());
    SavePng(shot, "filter_items_framed.png");
    const juce::Rectangle<int> bass = framed.GetItemBounds(0);
    const juce::Rectangle<int> keys = framed.GetItemBounds(1);
    const auto near = [](juce::Colour seen, juce::Colour expected)
    {
        return std::abs(seen.getRed() - expected.getRed()) <= 40 &&
               std::abs(seen.getGreen() - expected.getGreen()) <= 40 &&
               std::abs(seen.getBlue() - expected.getBlue()) <= 40;
    };
    EXPECT_EQ(shot.getPixelAt(bass.getX() + 12, bass.getCentreY()), kItem);
    EXPECT_TRUE(near(shot.getPixelAt(bass.getCentreX(), bass.getY() + 1), juce::Colour(0xFF0000FFu)))
        << shot.getPixelAt(bass.getCentreX(), bass.getY() + 1).toDisplayString(true);
    EXPECT_FALSE(near(shot.getPixelAt(bass.getRight() - 2, bass.getBottom() - 2), kItem))
        << "the rounded corner is left out";
    // On: the active fill, the border in the active text colour.
    EXPECT_EQ(shot.getPixelAt(keys.getX() + 12, keys.getCentreY()), kActive);
    EXPECT_TRUE(near(shot.getPixelAt(keys.getCentreX(), keys.getY() + 1), juce::Colour(0xFFFFFF00u)))
        << shot.getPixelAt(keys.getCentreX(), keys.getY() + 1).toDisplayString(true);

    // On under the pointer: the hover-active fill, the border at "highlight-alpha".
    // The pointer moves over the item button in the window.
    mWindow->addAndMakeVisible(tree.get());
    tree->setTopLeftPosition(0, 0);
    SendMouse(mWindow->getLocalPoint(&framed, keys.getCentre()).toFloat(), {});
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return framed.GetItem(1)->isMouseOver(); }));
    shot = framed.createComponentSnapshot(framed.getLocalBounds());
    SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
    DeclarativeUI::Testing::PumpMessages(30);
    SavePng(shot, "filter_items_framed_hover.png");
    EXPECT_EQ(shot.getPixelAt(keys.getX() + 12, keys.getCentreY()), juce::Colour(0xFFFF00FFu));
    const juce::Colour halfYellow = shot.getPixelAt(keys.getCentreX(), keys.getY() + 1);
    // Yellow at half alpha over the magenta fill: green about half way.
    EXPECT_GT(halfYellow.getGreen(), 90) << halfYellow.toDisplayString(true);
    EXPECT_LT(halfYellow.getGreen(), 170) << halfYellow.toDisplayString(true);

    // Without a list border or corners: square items, no border, the state's picture.
    shot = square.createComponentSnapshot(square.getLocalBounds());
    SavePng(shot, "filter_items_pictures.png");
    const juce::Rectangle<int> squareBass = square.GetItemBounds(0);
    const juce::Rectangle<int> squareKeys = square.GetItemBounds(1);
    // The picture's last pixel may take a trace of the fill under its edge.
    EXPECT_TRUE(near(shot.getPixelAt(squareBass.getRight() - 1, squareBass.getBottom() - 1),
                     juce::Colour(juce::Colours::blue)))
        << "square corner, the off picture, no border: "
        << shot.getPixelAt(squareBass.getRight() - 1, squareBass.getBottom() - 1).toDisplayString(true);
    EXPECT_EQ(shot.getPixelAt(squareKeys.getX() + 2, squareKeys.getCentreY()),
              juce::Colour(juce::Colours::lime));
    // "element-bounds" places each item inside its cell; the title box lies
    // under it and writes the name, in the active colour while it is on.
    EXPECT_EQ(titled.GetItemBounds(0), juce::Rectangle<int>(10, 0, 60, 20));
    EXPECT_EQ(titled.GetItemBounds(1), juce::Rectangle<int>(113, 0, 60, 20));
    shot = titled.createComponentSnapshot(titled.getLocalBounds());
    SavePng(shot, "filter_items_titled.png");
    const auto inkIn = [&shot](juce::Rectangle<int> box, auto isInk)
    {
        int ink = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                ink += isInk(shot.getPixelAt(x, y)) ? 1 : 0;
        return ink;
    };
    const auto yellow = [](juce::Colour c)
    { return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() < 80; };
    const auto grey = [](juce::Colour c)
    { return c.getRed() > 150 && std::abs(c.getRed() - c.getBlue()) < 30; };
    const juce::Rectangle<int> bassTitle(10, 22, 90, 16);
    const juce::Rectangle<int> keysTitle(113, 22, 90, 16);
    EXPECT_GT(inkIn(bassTitle, grey), 10) << "the name of an item that is off";
    EXPECT_EQ(inkIn(bassTitle, yellow), 0);
    EXPECT_GT(inkIn(keysTitle, yellow), 10) << "the name of an item that is on";
    struct BoundsCase
    {
        const char* mText;
        juce::Rectangle<int> mBounds;
    };
    const BoundsCase bounds[] = {{"1,2,3,4", {1, 2, 3, 4}}, {"1,,2, 3,4", {1, 2, 3, 4}}, {"1,2,3", {}},
                                 {"1,2,x,4", {}},           {"1,2,3,4,5", {}},           {"", {}}};
    for (const BoundsCase& each : bounds)
        EXPECT_EQ(SimpleFilledComponent::ParseBounds(each.mText), each.mBounds) << each.mText;

    // A flowing item with an icon is wider by the icon and its margins, and
    // the icon is drawn at its left.
    auto& flowing = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Flowing", true));
    auto& iconed = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Iconed", true));
    for (SimpleFilledComponent* list : {&flowing, &iconed})
        list->SetNames({"Voltage Garden"}, 0, true);
    const int widening = iconed.GetItemBounds(0).getWidth() - flowing.GetItemBounds(0).getWidth();
    EXPECT_GT(widening, 18) << "the icon's width and two margins of 9";
    EXPECT_LT(widening, 40);
    shot = iconed.createComponentSnapshot(iconed.getLocalBounds());
    SavePng(shot, "filter_items_icon.png");
    const auto bright = [](juce::Colour c) { return c.getBrightness() > 0.6f; };
    const juce::Rectangle<int> iconArea = iconed.GetItemBounds(0).withWidth(widening);
    EXPECT_GT(inkIn(iconArea, bright), 5) << "the icon";
    // The item button draws the icon itself, at the description's size.
    EditableButton& iconItem = *iconed.GetItem(0);
    EXPECT_EQ(iconItem.GetIcon().text, "#");
    EXPECT_FLOAT_EQ(iconItem.GetIcon().font.getHeight(), 14.0f);
    EXPECT_TRUE(flowing.GetItem(0)->GetIcon().text.empty());
    shot = iconItem.createComponentSnapshot(iconItem.getLocalBounds());
    EXPECT_GT(inkIn(juce::Rectangle<int>(0, 0, widening, iconItem.getHeight()), bright), 5)
        << "the icon on the item's own picture";

    types.ClearSelection(false);
    for (SmartFilledComponent* list : lists)
    {
        types.OnViewDeleted(list);
        list->SetFilterController(nullptr);
    }
    // No names: no rows, one pixel high.
    padded.SetNames({}, 0, true);
    EXPECT_EQ(padded.getHeight(), 1);
}

TEST_F(FilterListWindowTest, AnImageListShowsTheFoundPicturesInsetWithRoundedCorners)
{
    const boost::filesystem::path folder = mController.GetModel().GetPresetsFolder() / "type-images";
    boost::filesystem::create_directories(folder);
    juce::Image red(juce::Image::ARGB, 64, 64, true);
    red.clear(red.getBounds(), juce::Colours::red);
    {
        juce::FileOutputStream out(juce::File(juce::String((folder / "Bass.png").string())));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(red, out));
    }
    const std::string description = R"(<components>
  <smartfilledwithimage title="Type Pictures" x="0" y="0" w="400" h="90" elem-by-row="4" item-h="80"
      padding="6" item-bg-color="0xFF3A3A44" title-text-color="0xFFE0E0E0" image-path=")" +
                                    folder.string() + R"(" image-horizontal-padding="8" image-top-padding="6"
      image-corner="10"/>
</components>)";
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(description), "pictures", 400, 90);
    auto& list = dynamic_cast<SmartFilledWithImage&>(*tree->FindChild("Type Pictures", true));
    EXPECT_EQ(list.GetImageLayout().mHorizontalPadding, 8);
    EXPECT_EQ(list.GetImageLayout().mTopPadding, 6);
    EXPECT_EQ(list.GetImageLayout().mCorner, 10);
    {
        // A list that gives no insets keeps its pictures 15 pixels in, square.
        std::unique_ptr<DeclarativeUI::SmartComponent> plain = mBuilder.BuildComponentTree(
            Parse(
                R"(<components><smartfilledwithimage title="Plain Pictures" x="0" y="0" w="40" item-h="24" h="40"/>
</components>)"),
            "plain pictures", 40, 40);
        const auto& layout =
            dynamic_cast<SmartFilledWithImage&>(*plain->FindChild("Plain Pictures", true)).GetImageLayout();
        EXPECT_EQ(layout.mHorizontalPadding, 15);
        EXPECT_EQ(layout.mTopPadding, 15);
        EXPECT_EQ(layout.mCorner, 0);
    }
    SmartFilledController& types = mController.GetTypesFilter();
    list.SetFilterController(&types);
    types.AddView(&list);
    ASSERT_EQ(list.GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));

    const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(shot, "filter_list_pictures.png");
    const juce::Rectangle<int> bass = list.ImageArea(list.GetItemBounds(0));
    const juce::Rectangle<int> keys = list.ImageArea(list.GetItemBounds(1));
    EXPECT_EQ(bass.getX(), list.GetItemBounds(0).getX() + 8);
    EXPECT_EQ(bass.getY(), list.GetItemBounds(0).getY() + 6);
    EXPECT_EQ(shot.getPixelAt(bass.getCentreX(), bass.getCentreY()), juce::Colour(juce::Colours::red));
    EXPECT_NE(shot.getPixelAt(bass.getX(), bass.getY()), juce::Colour(juce::Colours::red))
        << "a rounded corner";
    EXPECT_NE(shot.getPixelAt(keys.getCentreX(), keys.getCentreY()), juce::Colour(juce::Colours::red))
        << "no picture of that name";

    // A found picture is looked up once; a name without one is asked again.
    const std::string bassPath = list.GetImagePathForName("Bass");
    ASSERT_FALSE(bassPath.empty());
    boost::filesystem::copy_file(bassPath, (folder / "Keys.png").string());
    boost::filesystem::remove(folder / "Bass.png");
    EXPECT_EQ(list.GetImagePathForName("Bass"), bassPath);
    EXPECT_EQ(list.GetImagePathForName("Keys"), (folder / "Keys.png").string());
    types.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
}

// A tile too narrow for its name at the tile's size shows it whole on two
// lines rather than cut short.
TEST_F(FilterListWindowTest, ANameTooWideForItsTileGoesOnTwoLines)
{
    const std::string description = R"(<components>
  <smartfilledwithimage title="Bank Tiles" x="0" y="0" w="180" h="70" elem-by-row="3" item-h="60"
      padding="4" item-bg-color="0xFF3A3A44" title-text-color="0xFFE0E0E0" image-path="no-pictures"/>
</components>)";
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(description), "tiles", 180, 70);
    auto& list = dynamic_cast<SmartFilledWithImage&>(*tree->FindChild("Bank Tiles", true));
    SmartFilledController& packs = mController.GetPacksFilter();
    list.SetFilterController(&packs);
    packs.AddView(&list);
    const std::vector<std::string>& names = list.GetNames();
    const auto garden = std::find(names.begin(), names.end(), "Voltage Garden");
    ASSERT_NE(garden, names.end());
    const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(shot, "filter_list_tile_names.png");
    const juce::Rectangle<int> tile = list.GetItemBounds(static_cast<int>(garden - names.begin()));
    // Rows of the tile with the name's ink, in runs: one run a line.
    constexpr float kInk = 0.6f;
    int lines = 0;
    bool inked = false;
    for (int y = tile.getY(); y < tile.getBottom(); ++y)
    {
        bool row = false;
        for (int x = tile.getX(); x < tile.getRight() && !row; ++x)
            row = shot.getPixelAt(x, y).getBrightness() > kInk;
        lines += row && !inked ? 1 : 0;
        inked = row;
    }
    EXPECT_EQ(lines, 2);
    packs.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
}

// The bank tiles are read out one at a time as banks, with how to move
// between them; the list itself stays out of the screen reader's tree.
TEST_F(FilterListWindowTest, BankTilesAreReadOutAsPresetBanks)
{
    const std::string description = R"(<components>
  <smartfilledbankimage title="Bank Pictures" x="0" y="0" w="180" h="70" elem-by-row="3" item-h="60"
      padding="4" image-path="no-pictures"/>
</components>)";
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(description), "banks", 180, 70);
    auto& list = dynamic_cast<SmartFilledBankImage&>(*tree->FindChild("Bank Pictures", true));
    list.SetAccessibilityTitleEnd(" (from the layer)");
    SmartFilledController& packs = mController.GetPacksFilter();
    list.SetFilterController(&packs);
    packs.AddView(&list);
    ASSERT_FALSE(list.GetNames().empty());
    const std::string& bank = list.GetNames().front();
    EXPECT_EQ(list.GetItemAccessibilityTitle(bank),
              bank + ": preset bank. Navigate through banks with Tab, Press Enter to select one or Escape to "
                     "stop browsing.");
    const std::unique_ptr<juce::AccessibilityHandler> handler = list.createAccessibilityHandler();
    ASSERT_NE(dynamic_cast<SmartFilledBankImage::SmartFilledBankImageAH*>(handler.get()), nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::ignored);
    packs.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
}

// The types list as a column of type boxes: a small rounded box, its title
// beside it, and under the title the nested list of the type's subtypes.
const char* const kTypesDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="400" y="200" w="110" h="50" elem-by-row="1" item-h="20"/>
  <smartfilledtypes title="List Types Filter" x="0" y="0" w="390" h="260" elem-by-row="1" item-h="100"
      padding="4" element-resize="1" element-bounds="4,4,60,36" display-title-out-of-element="1"
      title-bounds="66,0,200,18" border="1" border-thickness="1" border-color-active="0xFFFFC040"
      item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" title-text-color="0xFFE0E0E0"
      text-color-active="0xFFFFFF00" not-matching="show"/>
</components>)";

class FilterTypesWindowTest : public FilterListWindowTest
{
protected:
    FilterTypesWindowTest() : FilterListWindowTest(kTypesDescription) {}

    SmartFilledTypes& Types() { return dynamic_cast<SmartFilledTypes&>(List("List Types Filter")); }

    void PressKey(int key, juce::ModifierKeys mods = {})
    {
        mDesktop.getPeer()->handleKeyPress(juce::KeyPress(key, mods, 0));
        DeclarativeUI::Testing::PumpMessages(20);
    }

    /// The index of the type item holding the keyboard focus (-1: none).
    int FocusedType()
    {
        SmartFilledTypes& types = Types();
        for (std::size_t i = 0; i < types.GetItemCount(); ++i)
            if (types.GetItem(static_cast<int>(i))->hasKeyboardFocus(false))
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(FilterTypesWindowTest, EachTypeCarriesItsBoundSubtypesListInAContainerUnderItsTitle)
{
    SmartFilledTypes& types = Types();
    FilterSubtypesController& subtypes = mController.GetSubtypesFilter();
    ASSERT_EQ(types.GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    ASSERT_EQ(subtypes.GetTypeViews().size(), 4u) << "one nested list per type";
    struct Case
    {
        const char* mType;
        std::vector<std::string> mSubtypes;
    };
    const std::vector<Case> cases{
        {"Bass", {"Synth Bass"}}, {"Keys", {"Other"}}, {"Lead", {"Mono Lead"}}, {"Pad", {"Warm Pad"}}};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const Case& each = cases[i];
        SCOPED_TRACE(each.mType);
        EditableButton& item = *types.GetItem(static_cast<int>(i));
        ZoomableComponent* zoomable = SubtypesZoomableOf(types, each.mType);
        SmartFilledComponent* view = SubtypesViewOf(types, each.mType);
        ASSERT_NE(zoomable, nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(zoomable->getName().toStdString(),
                  std::string("List Types Filter subtypes filter zoomable ") + each.mType);
        EXPECT_EQ(view->getName().toStdString(),
                  std::string("List Types Filter subtypes filter ") + each.mType);
        EXPECT_EQ(zoomable->getParentComponent(), &types) << "shown by the types list";
        EXPECT_EQ(zoomable->GetAttached(), view) << "the nested list is the container's content";
        EXPECT_EQ(item.FindChild(zoomable->getName().toStdString(), false), zoomable) << "kept by its item";
        EXPECT_TRUE(zoomable->isVisible());
        EXPECT_TRUE(view->isVisible());
        // Bound to the subtypes category as the view of its type.
        EXPECT_EQ(view->GetFilterController(), &subtypes);
        const auto bound = std::find_if(subtypes.GetTypeViews().begin(), subtypes.GetTypeViews().end(),
                                        [&](const FilterTypeView& v) { return v.mName == each.mType; });
        ASSERT_NE(bound, subtypes.GetTypeViews().end());
        EXPECT_EQ(bound->mView, view);
        EXPECT_EQ(view->GetNames(), each.mSubtypes);
        EXPECT_FALSE(view->GetTabResult()) << "the types list hears a Tab in its subtypes";
        EXPECT_TRUE(view->FocusesResultListAfterClick());
        EXPECT_EQ(
            view->GetItemAccessibilityTitle("Warm"),
            "Warm: subtype. Use Tab to navigate through types, arrow keys to navigate through subtypes, "
            "Enter to select a filter or Escape to end filter browsing.");
        // Under the title, from the item's middle down: the item's row less
        // two title heights, and no wider than the types list leaves.
        const juce::Component* title =
            item.FindChild(std::string("List Types Filter title ") + each.mType, false);
        ASSERT_NE(title, nullptr);
        const int cellY = static_cast<int>(i) * 104;
        EXPECT_EQ(item.getBounds(), juce::Rectangle<int>(4, cellY + 4, 60, 36));
        EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(70, cellY + 4, 200, 18));
        EXPECT_EQ(zoomable->getBounds(), juce::Rectangle<int>(70, cellY + 22, 320, 64));
        EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 305, 64));
        EXPECT_FLOAT_EQ(view->GetBorderPart().GetScaledThickness(), 2.0f);
        EXPECT_FLOAT_EQ(view->GetRoundedCornersSize(), 10.0f);
        ASSERT_FALSE(view->GetItemBounds(0).isEmpty());
        EXPECT_LE(view->GetItemBounds(0).getBottom(), view->getHeight()) << "the subtypes fit their box";
    }
    EXPECT_EQ(types.GetItemAccessibilityTitle("Bass"),
              "Bass: type. Use Tab to navigate through types, arrow keys to navigate through subtypes, Enter "
              "to select a filter or Escape to end filter browsing.");
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "filter_types_nested.png");

    // A pointer click on a type's box chooses the type; one on a subtype in
    // its nested list chooses the subtype; both hand the keyboard on.
    ClickItem("List Types Filter", "Keys");
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Keys"});
    EXPECT_EQ(mPanel->mResultListFocused, 1);
    ClickItemOf(*SubtypesViewOf(types, "Bass"), "Synth Bass");
    EXPECT_EQ(subtypes.GetSelectedNames(), std::vector<std::string>{"Synth Bass"});
    EXPECT_EQ(mPanel->mResultListFocused, 2);
    EXPECT_TRUE(SubtypesViewOf(types, "Bass")->GetItem(0)->GetToggleState()) << "the nested list shows it";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "filter_types_nested_chosen.png");

    // An item given another type drops the container it kept; the dropped
    // list leaves the subtypes category, and the new type gets its own.
    // Watched rather than compared by address: the new list may be made where the old one was.
    juce::Component::SafePointer<SmartFilledComponent> oldBass(SubtypesViewOf(types, "Bass"));
    types.SetNames({"Pad", "Bass"}, 0, true);
    EXPECT_EQ(types.GetItem(0)->GetSmartChildCount(), 2u) << "its title and its container, no left-overs";
    ASSERT_NE(SubtypesViewOf(types, "Pad"), nullptr);
    EXPECT_EQ(SubtypesViewOf(types, "Pad")->GetNames(), std::vector<std::string>{"Warm Pad"});
    ASSERT_NE(SubtypesViewOf(types, "Bass"), nullptr);
    EXPECT_EQ(oldBass.getComponent(), nullptr) << "made again for its new item";
    // The spare items keep theirs (hidden) as they keep their titles.
    std::set<const void*> living;
    for (std::size_t i = 0; i < types.GetItemButtonCount(); ++i)
        for (std::size_t c = 0; c < types.GetItem(static_cast<int>(i))->GetSmartChildCount(); ++c)
            if (auto* zoomable =
                    dynamic_cast<ZoomableComponent*>(types.GetItem(static_cast<int>(i))->GetSmartChildAt(c)))
                living.insert(dynamic_cast<ISmartFilledView*>(zoomable->GetAttached()));
    for (const FilterTypeView& bound : subtypes.GetTypeViews())
    {
        if (bound.mView != nullptr)
        {
            EXPECT_EQ(living.count(bound.mView), 1u) << bound.mName << " points at a dropped list";
        }
        if (bound.mName == "Keys")
        {
            EXPECT_EQ(bound.mView, nullptr) << "its item now shows Bass";
        }
    }
    EXPECT_FALSE(types.GetItem(3)->isVisible());
    EXPECT_FALSE(types.GetItem(3)->GetSmartChildAt(1)->isVisible()) << "hidden with its item";
    subtypes.ToggleName("Warm Pad", false, true); // reaches only living lists

    // Unbound, the lists go and leave the category.
    mController.GetTypesFilter().OnViewDeleted(&types);
    types.SetFilterController(nullptr);
    EXPECT_EQ(SubtypesViewOf(types, "Pad"), nullptr);
    for (const FilterTypeView& bound : subtypes.GetTypeViews())
        EXPECT_EQ(bound.mView, nullptr) << bound.mName << " still points at a dropped list";
    subtypes.ToggleName("Warm Pad", false, true);
}

TEST_F(FilterTypesWindowTest, TabWalksTheTypesAndTheArrowsGoIntoTheCurrentTypesSubtypes)
{
    SmartFilledTypes& types = Types();
    // The current type shows in what it steers: the list the arrows enter
    // and the type a Tab from inside that list goes back to.
    const auto subtypeFocused = [&types](const char* type)
    {
        SmartFilledComponent* view = SubtypesViewOf(types, type);
        return view != nullptr && view->GetItem(0)->hasKeyboardFocus(false);
    };
    EditableButton& bass = *types.GetItem(0);
    bass.setWantsKeyboardFocus(true);
    bass.grabKeyboardFocus();
    DeclarativeUI::Testing::PumpMessages(20);
    ASSERT_EQ(FocusedType(), 0);
    PressKey(juce::KeyPress::downKey);
    EXPECT_TRUE(subtypeFocused("Bass")) << "the first type is the current one at the start";
    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 0) << "back to the nested list's own type";

    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 1);
    PressKey(juce::KeyPress::rightKey);
    EXPECT_TRUE(subtypeFocused("Keys")) << "Tab made the next type the current one";
    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 1);
    PressKey(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(FocusedType(), 0) << "Shift goes back";
    PressKey(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(FocusedType(), 0) << "the first type keeps it";
    for (int step = 0; step < 4; ++step)
        PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 3) << "the last type keeps it";

    // Right goes to the first subtype of the current type, Left to its last;
    // Tab leaves the nested list for its type.
    PressKey(juce::KeyPress::rightKey);
    EXPECT_TRUE(subtypeFocused("Pad"));
    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 3) << "back to the nested list's own type";
    PressKey(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(FocusedType(), 2);
    PressKey(juce::KeyPress::leftKey);
    EXPECT_TRUE(subtypeFocused("Lead")) << "its only subtype";
    PressKey(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE(subtypeFocused("Lead")) << "with Shift the arrow is not the types list's";

    // A pointer on a type gives it the focus: the walk goes on from there.
    types.GetItem(1)->grabKeyboardFocus();
    DeclarativeUI::Testing::PumpMessages(20);
    PressKey(juce::KeyPress::upKey);
    EXPECT_TRUE(subtypeFocused("Keys")) << "the focused type is the current one";
    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 1);
}

// A type's subtypes are one stop walked with the arrows: the types list's
// arrow enters them and the subtypes list's own walk steps through them,
// never back out to the type, until Tab returns to the type.
TEST_F(FilterTypesWindowTest, TheArrowsWalkOnThroughTheCurrentTypesSubtypes)
{
    SmartFilledTypes& types = Types();
    SmartFilledComponent& bass = *SubtypesViewOf(types, "Bass");
    bass.SetNames({"Synth Bass", "Sub Bass", "Acid Bass"}, 0, false);
    const auto focusedSubtype = [&bass]
    {
        for (std::size_t i = 0; i < bass.GetItemCount(); ++i)
            if (bass.GetItem(static_cast<int>(i))->hasKeyboardFocus(false))
                return bass.GetNames()[i];
        return std::string("none");
    };
    EXPECT_FALSE(types.GetArrowKeysNavigation()) << "each type is a stop of its own";
    EXPECT_EQ(types.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::ignored);
    EXPECT_TRUE(bass.GetArrowKeysNavigation()) << "the subtypes are one stop";
    EXPECT_EQ(bass.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::button);

    types.GetItem(0)->grabKeyboardFocus();
    DeclarativeUI::Testing::PumpMessages(20);
    ASSERT_EQ(FocusedType(), 0) << "a type takes the focus as a click gives it";
    const struct
    {
        int mKey;
        const char* mFocused;
    } walk[] = {{juce::KeyPress::downKey, "Synth Bass"}, {juce::KeyPress::rightKey, "Sub Bass"},
                {juce::KeyPress::downKey, "Acid Bass"},  {juce::KeyPress::rightKey, "Acid Bass"},
                {juce::KeyPress::leftKey, "Sub Bass"},   {juce::KeyPress::upKey, "Synth Bass"},
                {juce::KeyPress::leftKey, "Synth Bass"}, {juce::KeyPress::endKey, "Acid Bass"},
                {juce::KeyPress::homeKey, "Synth Bass"}};
    for (const auto& step : walk)
    {
        PressKey(step.mKey);
        EXPECT_EQ(focusedSubtype(), step.mFocused) << "after key " << step.mKey;
    }
    PressKey(juce::KeyPress::rightKey);
    PressKey(juce::KeyPress::tabKey);
    EXPECT_EQ(FocusedType(), 0) << "Tab leaves the subtypes for their type";
    EXPECT_FALSE(bass.GetItem(1)->getWantsKeyboardFocus()) << "the subtype left is no stop of its own";
    PressKey(juce::KeyPress::leftKey);
    EXPECT_EQ(focusedSubtype(), "Acid Bass") << "Left enters at the last subtype";
}

TEST_F(FilterTypesWindowTest, TheBrowsedTypeMarksItsTitleAndClearsTheBrowsingInItsSubtypes)
{
    SmartFilledTypes& types = Types();
    const auto title = [&types](int index)
    { return types.GetItem(index)->FindChild("List Types Filter title " + types.GetNames()[index], false); };
    SmartFilledComponent& keys = *SubtypesViewOf(types, "Keys");
    keys.HighlightItem(0);
    ASSERT_EQ(keys.GetHighlightedIndex(), 0);

    types.SetHighlightedIndex(1, 0.0f);
    EXPECT_TRUE(title(1)->IsHighlighted());
    EXPECT_FALSE(title(0)->IsHighlighted());
    EXPECT_EQ(keys.GetHighlightedIndex(), -1) << "the browsing is the types list's now";
    keys.HighlightItem(0);
    types.SetHighlightedIndex(2, 0.0f);
    EXPECT_FALSE(title(1)->IsHighlighted());
    EXPECT_TRUE(title(2)->IsHighlighted());
    EXPECT_EQ(keys.GetHighlightedIndex(), -1) << "the type left clears its nested list too";
}

TEST_F(FilterListWindowTest, ATypesListWithoutTitlesCarriesNoSubtypes)
{
    const char* const description = R"(<components>
  <smartfilledtypes title="Bare Types" x="0" y="0" w="400" h="90" elem-by-row="4" item-h="30" padding="6"/>
</components>)";
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(description), "bare", 400, 90);
    auto& list = dynamic_cast<SmartFilledTypes&>(*tree->FindChild("Bare Types", true));
    SmartFilledController& types = mController.GetTypesFilter();
    const std::size_t before = mController.GetSubtypesFilter().GetTypeViews().size();
    list.SetFilterController(&types);
    types.AddView(&list);
    ASSERT_EQ(list.GetNames().size(), 4u);
    EXPECT_EQ(SubtypesViewOf(list, "Bass"), nullptr);
    EXPECT_EQ(list.GetItem(0)->GetSmartChildCount(), 0u);
    EXPECT_EQ(mController.GetSubtypesFilter().GetTypeViews().size(), before);
    types.OnViewDeleted(&list);
    list.SetFilterController(nullptr);
}

TEST_F(FilterListWindowTest, AListDestroyedWhileBoundLeavesItsCategory)
{
    ASSERT_EQ(mController.GetTypesFilter().GetViews().size(), 1u);
    ASSERT_EQ(mController.GetCharacteristicsFilter().GetTypeViews().size(), 1u);
    mDesktop.removeChildComponent(mWindow.get());
    mWindow.reset();
    EXPECT_TRUE(mController.GetTypesFilter().GetViews().empty());
    EXPECT_TRUE(mController.GetPacksFilter().GetViews().empty());
    EXPECT_TRUE(mController.GetCharacteristicsFilter().GetTypeViews().empty());
    // The categories go on without their lists.
    mController.GetTypesFilter().ToggleName("Pad", false, true);
    EXPECT_EQ(mController.GetModel().GetResultRows().size(), 2u);
}

const char* const kPlainAndBoundLists = R"(<components>
  <simplefilledcomponent title="Grid Packs Filter" x="0" y="0" w="300" h="40" elem-by-row="3" item-h="20"/>
  <smartfilledcomponent title="Grid Types Filter" x="0" y="50" w="300" h="40" elem-by-row="3" item-h="20"/>
</components>)";

TEST_F(FilterListWindowTest, OnlyACategoryListIsBoundWhileAPlainListKeepsItsOwnSelection)
{
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kPlainAndBoundLists), "plain and bound", 300, 90);
    mDesktop.addAndMakeVisible(tree.get());
    DeclarativeUI::SmartComponent* plainChild = tree->FindChild("Grid Packs Filter", true);
    auto* smart = dynamic_cast<SmartFilledComponent*>(tree->FindChild("Grid Types Filter", true));
    // The two tags give the two classes: only the second is a view a category binds.
    auto* plain = dynamic_cast<SimpleFilledComponent*>(plainChild);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<ISmartFilledView*>(plainChild), nullptr);
    ASSERT_NE(smart, nullptr);
    EXPECT_EQ(smart->GetFilterController(), nullptr);
    EXPECT_FALSE(smart->FocusesResultListAfterClick());

    // A plain list of a bank list's name is no bank list to the browser.
    WindowPanel panel(*tree);
    try
    {
        mController.setBrowserComponent(&panel);
        ADD_FAILURE() << "bound without a bank list";
    }
    catch (const Quenmar::CException& error)
    {
        EXPECT_NE(
            std::string(error.what())
                .find("SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found"),
            std::string::npos)
            << error.what();
    }
    mController.setBrowserComponent(mPanel.get());

    // The plain list's click turns its own item on; the bound list's goes through its category.
    plain->SetNames({"One", "Two", "Three"}, 0, true);
    DeclarativeUI::Testing::PumpMessages(50);
    PressItem(*plain, 1);
    EXPECT_EQ(plain->GetSelectedNames(), std::vector<std::string>{"Two"});
    SmartFilledController& types = mController.GetTypesFilter();
    smart->SetFilterController(&types);
    types.AddView(smart);
    ASSERT_EQ(smart->GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    const std::size_t told = mPanel->mResultButton.size();
    PressItem(*smart, 2);
    EXPECT_EQ(types.GetSelectedNames(), std::vector<std::string>{"Lead"});
    EXPECT_EQ(smart->GetSelectedNames(), std::vector<std::string>{"Lead"});
    EXPECT_TRUE(smart->GetItem(2)->GetToggleState());
    EXPECT_EQ(mPanel->mResultButton.size(), told + 1) << "the category heard of the click";
    EXPECT_EQ(mPanel->mResultListFocused, 0) << "a plain category list keeps the keyboard";
    types.ClearSelection(false);
    types.OnViewDeleted(smart);
    smart->SetFilterController(nullptr);
    mDesktop.removeChildComponent(tree.get());
}

// One record per list: the table's defaults, the element's value before its
// predefined style's, and each attribute read by its own rule.
TEST_F(FilterListWindowTest, TheRecordTakesTheElementThenItsStyleAndReadsEachAttributeByItsRule)
{
    mRegistry.GetStyles()["filter-list-style"] =
        &Parse(R"(<style elem-by-row="5" padding="9" close-on-click="0" item-bg-img-on="style_on.png"/>)");
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> trees;
    const auto record = [&](const std::string& attributes) -> const SmartFilledAttributes&
    {
        const std::string title = "Record " + std::to_string(trees.size());
        trees.push_back(mBuilder.BuildComponentTree(
            Parse("<components><simplefilledcomponent title=\"" + title +
                  R"(" x="0" y="0" w="100" h="40" item-h="20" )" + attributes + "/></components>"),
            "record", 100, 40));
        return dynamic_cast<SimpleFilledComponent&>(*trees.back()->FindChild(title, true))
            .GetStyle()
            .mAttributes;
    };

    const SmartFilledAttributes& plain = record("");
    EXPECT_EQ(plain.itemH, 20);
    EXPECT_EQ(plain.elemByRow, 0);
    EXPECT_EQ(plain.padding, 0);
    EXPECT_FALSE(plain.bottomPadding);
    EXPECT_TRUE(plain.closeOnClick);
    EXPECT_TRUE(plain.multipleSelectionUsingCommand);
    EXPECT_EQ(plain.notMatching, SmartFilledAttributes::NotMatching::kObscure);
    EXPECT_EQ(plain.imageType, "png");
    EXPECT_FLOAT_EQ(plain.highlightAlpha, 0.6f);
    EXPECT_FLOAT_EQ(plain.titleFontsizeRatio, 1.0f);
    EXPECT_EQ(plain.titleJustification, juce::Justification::centred);
    for (juce::Colour unset : {plain.itemBgColor, plain.borderHoverColor, plain.hoverActiveColor,
                               plain.titleTextSelectedColor, plain.separatorColor})
        EXPECT_FALSE(SmartFilledAttributes::IsSet(unset)) << unset.toString();
    EXPECT_TRUE(plain.itemBgImgOnHover.empty());
    EXPECT_TRUE(plain.titleBounds.empty());

    const SmartFilledAttributes& styled = record(R"(predefined-style="filter-list-style" elem-by-row="7/2")");
    EXPECT_EQ(styled.elemByRow, 3) << "the element's own value, truncated toward zero";
    EXPECT_EQ(styled.padding, 9) << "the style's";
    EXPECT_FALSE(styled.closeOnClick) << "the style's";
    EXPECT_EQ(styled.itemBgImgOn, "style_on.png");

    const SmartFilledAttributes& read = record(
        R"(bottom-padding="true" nb-char-before-ellipsize="12ab" image-type="" title-fontsize-ratio="3/2" )"
        R"(title-justification="l" title-bounds="1,2,30,10" element-bounds="0,4,80,16" )"
        R"(item-bg-img-off="off.png" item-bg-img-on-hover="on_hover.png" item-bg-img-off-hover="off_hover.png" )"
        R"(item-bg-img-disable="disabled.png" border-hover-color="0xFF102030" hover-active-color="0xFF405060" )"
        R"(title-text-selected-color="0xFF708090" display-title-out-of-element="1" is-title-button="1" )"
        R"(dynamic-width="1" adapt-to-children-width="1" default-selected="Bass" )"
        R"(item-rounded-corners-size="6" item-border-thickness="2" highlight-alpha="0.25" icon-text="X")");
    EXPECT_TRUE(read.bottomPadding) << "a flag, not a number";
    EXPECT_EQ(read.nbCharBeforeEllipsize, 12);
    EXPECT_EQ(read.imageType, "");
    EXPECT_FLOAT_EQ(read.titleFontsizeRatio, 1.5f);
    EXPECT_EQ(read.titleJustification, TextDrawable::GetJustificationFromAttribute("l", "x"));
    EXPECT_EQ(read.titleBounds, "1,2,30,10");
    EXPECT_EQ(read.elementBounds, "0,4,80,16");
    EXPECT_EQ(read.itemBgImgOff, "off.png");
    EXPECT_EQ(read.itemBgImgOnHover, "on_hover.png");
    EXPECT_EQ(read.itemBgImgOffHover, "off_hover.png");
    EXPECT_EQ(read.itemBgImgDisable, "disabled.png");
    EXPECT_EQ(read.borderHoverColor, juce::Colour(0xFF102030u));
    EXPECT_EQ(read.hoverActiveColor, juce::Colour(0xFF405060u));
    EXPECT_EQ(read.titleTextSelectedColor, juce::Colour(0xFF708090u));
    EXPECT_TRUE(read.displayTitleOutOfElement && read.isTitleButton && read.dynamicWidth &&
                read.adaptToChildrenWidth);
    EXPECT_EQ(read.defaultSelected, "Bass");
    EXPECT_EQ(read.itemRoundedCornersSize, 6);
    EXPECT_EQ(read.itemBorderThickness, 2);
    EXPECT_FLOAT_EQ(read.highlightAlpha, 0.25f);
    EXPECT_EQ(read.icon.text, "X");
}

// Without "elem-by-row" (or with 0) the items flow: each as wide as its text
// and at least two item heights, a row wrapping when the next does not fit.
const char* const kFlowDescription = R"(<components>
  <smartfilledcomponent title="List Packs Filter" x="10" y="10" w="160" h="240" elem-by-row="1" item-h="30"/>
  <smartfilledcomponent title="List Types Filter" x="180" y="10" w="150" h="110" elem-by-row="0" item-h="30"
      padding="6" not-matching="show"/>
  <smartfilledcomponent title="List Characteristics Styles Filter" x="180" y="130" w="330" h="120"
      item-h="30" padding="6"/>
</components>)";

class FilterFlowWindowTest : public FilterListWindowTest
{
protected:
    FilterFlowWindowTest() : FilterListWindowTest(kFlowDescription) {}
};

TEST_F(FilterFlowWindowTest, WithoutItemsPerRowTheItemsFlowInRowsOfTheirOwnWidths)
{
    SimpleFilledComponent& types = List("List Types Filter");
    ASSERT_EQ(types.GetNames(), (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    // Short names: each takes the two item heights; two fit in 150 with the gap of 6.
    const std::vector<juce::Rectangle<int>> expected = {
        {0, 0, 60, 30}, {66, 0, 60, 30}, {0, 36, 60, 30}, {66, 36, 60, 30}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(types.GetItemBounds(i), expected[static_cast<std::size_t>(i)]) << types.GetNames()[i];
    SimpleFilledComponent& styles = List("List Characteristics Styles Filter");
    ASSERT_EQ(styles.GetNames(), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_EQ(styles.GetItemBounds(1), juce::Rectangle<int>(66, 0, 60, 30)) << "absent is 0: the same row";
    // A click still chooses the flowing item under it.
    ClickItem("List Types Filter", "Pad");
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "filter_lists_flow.png");

    // The walk goes over the item buttons: one without a name takes no place
    // and stays hidden, the next one takes its place.
    styles.SetNames({"Dark", "", "Warm"}, 0, false);
    ASSERT_EQ(styles.GetItemCount(), 3u);
    EXPECT_FALSE(styles.GetItem(1)->isVisible());
    EXPECT_TRUE(styles.GetItemBounds(1).isEmpty());
    EXPECT_EQ(styles.GetItem(2)->getBounds(), juce::Rectangle<int>(66, 0, 60, 30));
    EXPECT_EQ(styles.GetShownNames(), (std::set<std::string>{"Dark", "Warm"}));
    // Fewer names: the spare buttons keep their texts and stay hidden.
    styles.SetNames({"Dark"}, 0, false);
    EXPECT_EQ(styles.GetItem(2)->GetText(), "Warm");
    EXPECT_FALSE(styles.GetItem(2)->isVisible());
    EXPECT_EQ(styles.GetItem(0)->getBounds(), juce::Rectangle<int>(0, 0, 60, 30));
}

const char* const kOwnList = R"(<components>
  <simplefilledcomponent title="Own Names" x="0" y="0" w="300" h="100" elem-by-row="3" item-h="20"
      padding="10" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57" text-color-active="0xFFFFFF00"/>
</components>)";

// A list without a category: its names are item buttons of its own, the
// clicks of the pointer toggle them, and fewer names hide buttons it keeps.
TEST_F(FilterListWindowTest, AListOfItsOwnShowsItsNamesAsItemButtonsThatTheClicksToggle)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kOwnList), "own", 300, 100);
    auto& list = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Own Names", true));
    list.InitAfterAllGUILoaded();
    tree->SetBackgroundColour(juce::Colour(0xFF181818u));
    // Over the window's styles list, where the pointer finds it first.
    mWindow->addAndMakeVisible(tree.get());
    tree->setTopLeftPosition(180, 130);
    std::vector<std::string> toggled;
    ListenTextInt(list, V::kAddOrRemoveNamesSignal, toggled);
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Dark,Warm,,Bright,Airy,Soft"));

    // Five names in three columns of a 300 pixel list: 93 wide cells, the
    // gaps widened to 10.5, two rows and 2 x 21 + 3 x 10 pixels high.
    ASSERT_EQ(list.GetItemCount(), 5u);
    const std::vector<juce::Rectangle<int>> cells = {
        {0, 0, 93, 20}, {103, 0, 93, 20}, {207, 0, 93, 20}, {0, 30, 93, 20}, {103, 30, 93, 20}};
    std::vector<EditableButton*> buttons;
    for (int i = 0; i < 5; ++i)
    {
        EditableButton* item = list.GetItem(i);
        ASSERT_NE(item, nullptr) << i;
        buttons.push_back(item);
        EXPECT_EQ(item->getParentComponent(), &list) << i;
        EXPECT_EQ(item->getName().toStdString(), "Own Names filters button " + std::to_string(i));
        EXPECT_EQ(item->GetText(), list.GetNames()[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(item->GetToggleState()) << "the names a description gives are chosen";
        EXPECT_TRUE(item->isVisible()) << i;
        EXPECT_EQ(item->getBounds(), cells[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(list.getHeight(), 72);
    EXPECT_EQ(list.GetSelectedNames(), (std::vector<std::string>{"Airy", "Bright", "Dark", "Soft", "Warm"}));

    // The pointer's click turns "Warm" off; the items show their states in their own colours.
    ClickItemOf(list, "Warm");
    EXPECT_FALSE(buttons[1]->GetToggleState());
    EXPECT_EQ(toggled, std::vector<std::string>{"Warm:0"});
    EXPECT_EQ(list.GetSelectedNames(), (std::vector<std::string>{"Airy", "Bright", "Dark", "Soft"}));
    const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(shot, "filter_items_own_list.png");
    EXPECT_EQ(shot.getPixelAt(cells[0].getX() + 4, cells[0].getCentreY()), kActive);
    EXPECT_EQ(shot.getPixelAt(cells[1].getX() + 4, cells[1].getCentreY()), kItem);
    // The names are drawn: the active text colour shows in the chosen item.
    bool yellow = false;
    for (int x = cells[0].getX(); x < cells[0].getRight(); ++x)
        for (int y = cells[0].getY(); y < cells[0].getBottom(); ++y)
        {
            const juce::Colour ink = shot.getPixelAt(x, y);
            yellow = yellow || (ink.getRed() > 200 && ink.getGreen() > 200 && ink.getBlue() < 80);
        }
    EXPECT_TRUE(yellow) << "the chosen name in the active text colour";

    // The right button opens menus: it toggles nothing and tells nothing.
    const juce::Point<float> dark =
        mWindow->getLocalPoint(&list, list.GetItemBounds(0).getCentre()).toFloat();
    SendMouse(dark, {});
    SendMouse(dark, juce::ModifierKeys::rightButtonModifier);
    SendMouse(dark, {});
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_TRUE(buttons[0]->GetToggleState());
    EXPECT_EQ(toggled, std::vector<std::string>{"Warm:0"});

    // Fewer names: the same buttons, the spare ones hidden with their last texts.
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Dark,Warm"));
    EXPECT_EQ(list.GetItemCount(), 2u);
    EXPECT_EQ(list.GetItemButtonCount(), 5u);
    EXPECT_EQ(list.GetItem(0), buttons[0]);
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(buttons[static_cast<std::size_t>(i)]->isVisible()) << i;
    EXPECT_EQ(buttons[4]->GetText(), "Soft");
    EXPECT_EQ(list.GetShownNames(), (std::set<std::string>{"Dark", "Warm"}));
    EXPECT_EQ(list.getHeight(), 21 + 2 * 10) << "one row";
    try
    {
        list.SetItemName(5, "Beyond");
        ADD_FAILURE() << "no item button 5";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "SmartFilledComponent: index out of range");
    }
    mWindow->removeChildComponent(tree.get());
}

const char* const kTwoOwnLists = R"(<components>
  <simplefilledcomponent title="Left Names" x="0" y="0" w="300" h="60" elem-by-row="4" item-h="20"
      padding="4" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
  <simplefilledcomponent title="Right Names" x="0" y="60" w="300" h="60" elem-by-row="4" item-h="20"
      padding="4" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
</components>)";

// A list of its own tells its selection on "SelectedNames" only where it is
// asked to: once per item button when the selection is set with notification,
// never when a slot sets it. So two lists wired to follow each other's
// selection hand a click on once, and the click does not come back.
TEST_F(FilterListWindowTest, APlainListTellsASelectionSetWithoutNotificationToNoOne)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kTwoOwnLists), "own", 300, 120);
    auto& left = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Left Names", true));
    auto& right = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Right Names", true));
    for (SimpleFilledComponent* list : {&left, &right})
    {
        list->InitAfterAllGUILoaded();
        list->SetNames({"Air", "Bass", "Keys", "Pad"}, 0, true);
    }
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(left, V::kSelectedNamesSignal, "left:"));
    ASSERT_TRUE(recorder.Listen(right, V::kSelectedNamesSignal, "right:"));

    const struct
    {
        const char* mWhat;
        std::function<void()> mChange;
        std::vector<std::string> mTold;
    } cases[] = {
        {"the slot SelectedNames",
         [&] { CallSlot<const std::string&>(left, V::kSelectedNamesSlot, std::string("Bass,Pad")); },
         {}},
        {"the slot ClearSelection", [&] { CallSlot<>(left, V::kClearSelectionSlot); }, {}},
        {"the slot ClearSelectionAndRefilter",
         [&] { CallSlot<>(left, V::kClearSelectionAndRefilterSlot); },
         {}},
        {"a selection set without notification", [&] { left.SetSelectedNames({"Keys"}, false); }, {}},
        // After each of the four item buttons in turn (Keys on before), the
        // last with the whole new selection.
        {"a selection set with notification",
         [&] {
             left.SetSelectedNames({"Air", "Pad"}, true);
         },
         {"left:Air,Keys", "left:Air,Keys", "left:Air", "left:Air,Pad"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        recorder.mCalls.clear();
        c.mChange();
        ASSERT_EQ(recorder.mCalls, c.mTold);
    }
    EXPECT_EQ(left.GetSelectedNames(), (std::vector<std::string>{"Air", "Pad"}));

    // Wired both ways, as a description's connections wire them: a click on
    // the left list chooses the same names on the right, and stops there.
    ASSERT_TRUE(
        DeclarativeUI::SignalConnector(left, right).Connect(V::kSelectedNamesSignal, V::kSelectedNamesSlot));
    ASSERT_TRUE(
        DeclarativeUI::SignalConnector(right, left).Connect(V::kSelectedNamesSignal, V::kSelectedNamesSlot));
    recorder.mCalls.clear();
    PressItem(left, 1);
    EXPECT_EQ(left.GetSelectedNames(), (std::vector<std::string>{"Air", "Bass", "Pad"}));
    EXPECT_EQ(right.GetSelectedNames(), (std::vector<std::string>{"Air", "Bass", "Pad"}));
    EXPECT_EQ(recorder.mCalls, std::vector<std::string>{"left:Air,Bass,Pad"});
}

const char* const kResizedList = R"(<components>
  <simplefilledcomponent title="Resized Items" x="0" y="0" w="300" h="100" elem-by-row="3" item-h="40"
      padding="10" element-resize="1" element-bounds="10, 4, 60, 20" border="1" border-thickness="2"
      border-offset="3" border-color="0xFF0000FF" item-border-thickness="1" item-rounded-corners-size="4"
      item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
</components>)";

// "element-resize": each item button lies in its box inside the cell the
// grid gives it, nearly round and with the list's own border stroke and
// offset; its clicks keep that shape, and a new zoom resizes every button.
TEST_F(FilterListWindowTest, AResizedItemLiesInItsBoxInsideItsCellAtEveryZoom)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kResizedList), "resized", 300, 100);
    DeclarativeUI::ComponentScales scales;
    tree->SetComponentScales(&scales);
    auto& list = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Resized Items", true));
    list.InitAfterAllGUILoaded();
    DeclarativeUI::Testing::Recorder recorder;
    ASSERT_TRUE(recorder.Listen(list, V::kReorganizedSignal, "Reorganized"));
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Dark,Warm,Bright,Airy,Soft"));
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Dark,Warm,Bright,Airy"));
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"Reorganized", "Reorganized"}))
        << "once a layout, when it ends";

    struct ZoomCase
    {
        float mScale;
        int mWidth;
        // 93 wide cells 103.5 apart at 1, rows 40 + 10 apart; the item 10, 4 into its cell.
        std::vector<juce::Rectangle<int>> mItems;
    };
    const ZoomCase zooms[] = {
        {1.0f, 300, {{10, 4, 60, 20}, {113, 4, 60, 20}, {217, 4, 60, 20}, {10, 54, 60, 20}}},
        {2.0f, 600, {{20, 8, 120, 40}, {227, 8, 120, 40}, {434, 8, 120, 40}, {20, 108, 120, 40}}},
    };
    for (const ZoomCase& zoom : zooms)
    {
        SCOPED_TRACE(zoom.mScale);
        scales.mComponentScale = zoom.mScale;
        list.setSize(zoom.mWidth, list.getHeight());
        for (int i = 0; i < 4; ++i)
        {
            EditableButton& item = *list.GetItem(i);
            EXPECT_EQ(item.getBounds(), zoom.mItems[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(list.GetItemBounds(i), item.getBounds()) << "where the list finds item " << i;
        }
        // A click refreshes the item's look: its shape stays the resized one.
        PressItem(list, 1);
        for (int i : {0, 1})
        {
            EditableButton& item = *list.GetItem(i);
            for (const ADrawable* look : {&item.GetMainDrawable(), &item.GetHoverDrawable()})
            {
                EXPECT_FLOAT_EQ(look->GetRoundedCornersSize(), 200.0f * zoom.mScale) << i;
                EXPECT_FLOAT_EQ(look->GetBorderPart().GetScaledThickness(),
                                list.GetBorderPart().GetScaledThickness())
                    << i;
                EXPECT_FLOAT_EQ(look->GetBorderOffset(), list.GetBorderOffset()) << i;
            }
        }
    }
    EXPECT_EQ(list.GetItem(4)->getBounds().withZeroOrigin(), juce::Rectangle<int>(80, 80))
        << "the new zoom's items' size, square, also on a spare button";
    EXPECT_GT(list.GetItem(0)->GetMainDrawable().GetBorderPart().GetScaledThickness(), 1.0f)
        << "the list's stroke, not the items' own 1 at the zoom";
}

const char* const kScrolledList = R"(<components>
  <zoomablecomponent title="Scrolled Names" x="0" y="0" w="300" h="60" attached_comp="Long Names" zooming="false">
    <simplefilledcomponent title="Long Names" x="0" y="0" w="280" h="60" elem-by-row="1" item-h="20"
        padding="4" item-bg-color="0xFF3A3A44"/>
  </zoomablecomponent>
</components>)";

// Browsing by keyboard or hardware shows the chosen item as under the
// pointer, the one before no more, and scrolls the list's container to it.
TEST_F(FilterListWindowTest, TheBrowsedItemShowsAsHoveredAndTheContainerScrollsToIt)
{
    namespace V = FilterListVocabulary;
    // Through the category's browsing cursor, on the window's types list.
    SimpleFilledComponent& types = List("List Types Filter");
    // The pointer is kept off the list: only the browsing cursor may light an item.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(
        types.getScreenBounds().getBottomRight().toFloat() + juce::Point<float>(40.0f, 40.0f));
    DeclarativeUI::Testing::PumpMessages(50);
    mController.GetTypesFilter().SetCurrentIndex(1, 0.0f);
    EXPECT_EQ(types.GetHighlightedIndex(), 1);
    EXPECT_TRUE(types.GetItem(1)->IsHighlighted());
    mController.GetTypesFilter().SetCurrentIndex(0, 0.0f);
    EXPECT_TRUE(types.GetItem(0)->IsHighlighted());
    EXPECT_FALSE(types.GetItem(1)->IsHighlighted()) << "the item browsed before shows as itself again";
    mController.GetTypesFilter().SetCurrentIndex(-1, 0.0f);
    EXPECT_EQ(types.GetHighlightedIndex(), -1);
    EXPECT_FALSE(types.GetItem(0)->IsHighlighted());

    // A list longer than its container: the container scrolls towards the browsed item.
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kScrolledList), "scrolled", 300, 60);
    auto& zoomable = dynamic_cast<ZoomableComponent&>(*tree->FindChild("Scrolled Names", true));
    auto& list = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Long Names", true));
    list.InitAfterAllGUILoaded();
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot,
                                 std::string("A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12"));
    ASSERT_GT(list.getHeight(), zoomable.getHeight());
    ASSERT_EQ(zoomable.GetViewport().getViewPositionY(), 0);
    list.HighlightItem(10);
    EXPECT_TRUE(list.GetItem(10)->IsHighlighted());
    EXPECT_GT(zoomable.GetViewport().getViewPositionY(), 0) << "towards item 10";
    list.HighlightItem(99);
    EXPECT_EQ(list.GetHighlightedIndex(), 10) << "an index beyond the items changes nothing";
    list.ClearHighlight();
    EXPECT_FALSE(list.GetItem(10)->IsHighlighted());
}

// A name past "nb-char-before-ellipsize" shows shortened on its item; the
// list, its selection and the item's text keep it whole.
TEST_F(FilterListWindowTest, ALongNameShowsShortenedOnItsItemWhileTheListKeepsItWhole)
{
    namespace V = FilterListVocabulary;
    auto& list = Build<SimpleFilledComponent>(
        R"(<simplefilledcomponent x="0" y="0" w="300" h="50" elem-by-row="1" item-h="20" nb-char-before-ellipsize="10"/>)");
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Voltage Garden Deluxe,Pad"));
    ASSERT_EQ(list.GetItemCount(), 2u);
    EXPECT_EQ(list.GetItem(0)->GetText(), "Voltage Garden Deluxe");
    EXPECT_EQ(list.GetItem(0)->GetDisplayedText(), "Voltag...luxe");
    EXPECT_EQ(list.GetItem(1)->GetDisplayedText(), "Pad");
    EXPECT_EQ(list.GetSelectedNames(), (std::vector<std::string>{"Pad", "Voltage Garden Deluxe"}));
}

// Screen readers: with the arrow keys the list is one button, without it
// the list is left out and its items, read with the title ending, are the stops.
TEST_F(FilterListWindowTest, TheListIsOneStopWithTheArrowKeysAndItsItemsAreTheStopsWithout)
{
    namespace V = FilterListVocabulary;
    auto& list = Build<SimpleFilledComponent>(
        R"(<simplefilledcomponent x="0" y="0" w="300" h="50" elem-by-row="2" item-h="20"/>)");
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Bass,Pad"));
    list.SetAccessibilityTitleEnd(", use tab to navigate through.");
    EXPECT_EQ(list.GetItem(1)->getTitle(), "Pad, use tab to navigate through.");
    const struct
    {
        bool mArrows;
        juce::AccessibilityRole mRole;
    } cases[] = {{true, juce::AccessibilityRole::button}, {false, juce::AccessibilityRole::ignored}};
    for (const auto& each : cases)
    {
        list.SetArrowKeysNavigation(each.mArrows);
        // The handler a screen reader gets (the window is not on the desktop).
        EXPECT_EQ(list.createAccessibilityHandler()->getRole(), each.mRole) << each.mArrows;
    }
}

// "not-matching" obscure: a name that finds nothing under the other filters
// is disabled and faded to alpha 102; chosen, it stays enabled.
TEST_F(FilterListWindowTest, AnObscuredItemIsDisabledAndFadedWhileAChosenOneStaysEnabled)
{
    ClickItem("List Types Filter", "Lead");
    SimpleFilledComponent& packs = List("List Packs Filter");
    SmartFilledController& category = mController.GetPacksFilter();
    int obscured = -1;
    int matching = -1;
    for (int i = 0; i < static_cast<int>(packs.GetNames().size()); ++i)
        (category.IsMatchingName(packs.GetNames()[static_cast<std::size_t>(i)]) ? matching : obscured) = i;
    ASSERT_GE(obscured, 0) << "a bank without a lead";
    ASSERT_GE(matching, 0) << "a bank with a lead";
    EXPECT_FALSE(packs.GetItem(obscured)->isEnabled());
    EXPECT_EQ(packs.GetItem(obscured)->GetTextPart().GetColour().getAlpha(), 102);
    EXPECT_TRUE(packs.GetItem(matching)->isEnabled());
    EXPECT_EQ(packs.GetItem(matching)->GetTextPart().GetColour().getAlpha(), 255);

    const std::string name = packs.GetNames()[static_cast<std::size_t>(obscured)];
    category.SetSelectedNames({name}, false);
    EXPECT_FALSE(category.IsMatchingName(name));
    EXPECT_TRUE(packs.GetItem(obscured)->isEnabled()) << "chosen, it stays enabled";
    EXPECT_TRUE(packs.GetItem(obscured)->GetToggleState());
    category.ClearSelection(false);
}

TEST_F(FilterListWindowTest, AnEditableListOfItsOwnAddsATypedNameOnceAndTurnsItOn)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kEditableLists), "editable", 330, 190);
    tree->SetBackgroundColour(juce::Colour(0xFF181818u));
    mWindow->addAndMakeVisible(tree.get());
    tree->setTopLeftPosition(180, 10);
    auto& list = dynamic_cast<EditableSmartFilledComponent&>(*tree->FindChild("Plain Editable", true));
    std::vector<std::string> toggled;
    ListenTextInt(list, V::kAddOrRemoveNamesSignal, toggled);
    list.SetNames({"Alpha"}, 0, false);
    struct AddCase
    {
        std::string mTyped;
        std::vector<std::string> mNames;
    };
    for (const AddCase& c : {AddCase{"Beta", {"Alpha", "Beta"}}, AddCase{"Alpha", {"Alpha", "Beta"}}})
    {
        SCOPED_TRACE("typed " + c.mTyped);
        toggled.clear();
        PressItem(list, static_cast<int>(list.GetNames().size()));
        ASSERT_TRUE(list.IsEditing());
        TextBox& editor = *list.GetAddItem()->GetEditor();
        editor.GetEditor().insertTextAtCaret(juce::String(c.mTyped));
        editor.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !list.IsEditing(); }));
        EXPECT_EQ(list.GetNames(), c.mNames) << "a duplicate is not made twice";
        EXPECT_TRUE(list.IsNameSelected(c.mTyped));
        EXPECT_EQ(toggled, std::vector<std::string>{c.mTyped + ":1"});
        const juce::Rectangle<int> add = list.GetLastElementBounds();
        EXPECT_EQ(add.getWidth(), add.getHeight()) << "the add item stays last, square";
    }
    DeclarativeUI::Testing::PumpMessages(30);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "editable_list_own_added.png");
}

// Captioned writes each name under its item, Title Buttons makes each name a
// button of its own beside the item; both place their titles inside the item's cell.
const char* const kTitledLists = R"(<components>
  <simplefilledcomponent title="Captioned" x="0" y="0" w="300" h="60" elem-by-row="3" item-h="40"
      padding="10" element-resize="1" element-bounds="10, 0, 60, 20" display-title-out-of-element="1"
      title-bounds="0,22,90,16" title-text-color="0xFFE0E0E0" text-color-active="0xFFFFFF00"
      item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
  <simplefilledcomponent title="Title Buttons" x="0" y="70" w="300" h="60" elem-by-row="3" item-h="40"
      padding="10" element-resize="1" element-bounds="10, 0, 60, 20" display-title-out-of-element="1"
      is-title-button="1" title-bounds="0,22,90,16" title-fontsize-ratio="0.8" border="1"
      border-thickness="1" border-color-active="0xFFFFC040" title-text-color="0xFFE0E0E0"
      text-color-active="0xFFFFFF00" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57"/>
</components>)";

// The titles are child components of the list and smart children of their
// items: a caption that lets the clicks through, or a button clicked as its
// item; an item given another name keeps only that name's title.
TEST_F(FilterListWindowTest, TitlesAreChildrenBesideTheirItemsAndATitleButtonIsClickedAsItsItem)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kTitledLists), "titled", 300, 130);
    DeclarativeUI::ComponentScales scales;
    tree->SetComponentScales(&scales);
    tree->SetBackgroundColour(juce::Colour(0xFF181818u));
    mWindow->addAndMakeVisible(tree.get());
    tree->setTopLeftPosition(180, 100);
    auto& captioned = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Captioned", true));
    auto& buttons = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Title Buttons", true));
    for (SimpleFilledComponent* list : {&captioned, &buttons})
    {
        list->InitAfterAllGUILoaded();
        CallSlot<const std::string&>(*list, V::kFillWithNamesSlot, std::string("Dark,Warm,Bright"));
    }
    // Only Dark stays on.
    CallSlot<const std::string&>(captioned, V::kSelectedNamesSlot, std::string("Dark"));
    CallSlot<const std::string&>(buttons, V::kSelectedNamesSlot, std::string("Dark"));
    DeclarativeUI::Testing::PumpMessages(30);

    const auto titleOf = [](SimpleFilledComponent& list, int index) -> DeclarativeUI::SmartComponent*
    {
        EditableButton* item = list.GetItem(index);
        return item != nullptr && item->GetSmartChildCount() == 1 ? item->GetSmartChildAt(0) : nullptr;
    };
    for (SimpleFilledComponent* list : {&captioned, &buttons})
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = list->GetNames()[static_cast<std::size_t>(i)];
            SCOPED_TRACE(list->getName().toStdString() + " " + name);
            DeclarativeUI::SmartComponent* title = titleOf(*list, i);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getName().toStdString(), list->getName().toStdString() + " title " + name);
            EXPECT_EQ(title->getParentComponent(), list);
            EXPECT_TRUE(title->isVisible());
            EXPECT_EQ(title->GetText(), name);
            const juce::Rectangle<int> item = list->GetItem(i)->getBounds();
            EXPECT_EQ(title->getPosition(), item.getPosition().translated(0, 22)) << "title-bounds x, y";
            EXPECT_EQ(title->getHeight(), 16);
            EXPECT_EQ(title->GetTextPart().GetColour(), juce::Colour(i == 0 ? 0xFFFFFF00u : 0xFFE0E0E0u))
                << "the active text colour while the item is on";
        }
    // A caption is the box's width and lets the clicks through; a title
    // button is as wide as its name and 20 pixels more, and is on with its item.
    EXPECT_EQ(titleOf(captioned, 0)->getWidth(), 90);
    bool clicks = true;
    bool childClicks = true;
    titleOf(captioned, 0)->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);
    auto* warmTitle = dynamic_cast<Button*>(titleOf(buttons, 1));
    ASSERT_NE(warmTitle, nullptr);
    EXPECT_TRUE(dynamic_cast<Button&>(*titleOf(buttons, 0)).GetToggleState());
    EXPECT_FALSE(warmTitle->GetToggleState());
    const float warmWidth =
        warmTitle->GetTextPart().GetScaledFont().getStringWidthFloat(juce::String("Warm"));
    EXPECT_EQ(warmTitle->getWidth(), static_cast<int>(std::ceil(warmWidth)) + 20);
    EXPECT_GT(titleOf(buttons, 2)->getWidth(), warmTitle->getWidth()) << "Bright is wider than Warm";
    EXPECT_FLOAT_EQ(warmTitle->GetTextPart().GetScaledFontSize(), 20.0f * 0.5f * 0.8f)
        << "half the item's height times title-fontsize-ratio";

    // The pointer clicks the Warm title button: Warm is chosen, as a click on its item chooses it.
    std::vector<std::string> toggled;
    ListenTextInt(buttons, V::kAddOrRemoveNamesSignal, toggled);
    const juce::Point<float> onTitle =
        mWindow->getLocalPoint(warmTitle, warmTitle->getLocalBounds().getCentre()).toFloat();
    SendMouse(onTitle, {});
    SendMouse(onTitle, juce::ModifierKeys::leftButtonModifier);
    SendMouse(onTitle, {});
    SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(toggled, std::vector<std::string>{"Warm:1"});
    EXPECT_EQ(buttons.GetSelectedNames(), (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_TRUE(buttons.GetItem(1)->GetToggleState());
    EXPECT_TRUE(warmTitle->GetToggleState());
    EXPECT_EQ(warmTitle->GetTextPart().GetColour(), juce::Colour(0xFFFFFF00u));
    const juce::Image shot = tree->createComponentSnapshot(tree->getLocalBounds());
    SavePng(shot, "filter_list_title_children.png");

    // A click on a caption reaches the item under it: none lies there, so nothing is chosen.
    const juce::Point<float> onCaption =
        mWindow->getLocalPoint(titleOf(captioned, 1), juce::Point<int>(45, 8)).toFloat();
    SendMouse(onCaption, {});
    SendMouse(onCaption, juce::ModifierKeys::leftButtonModifier);
    SendMouse(onCaption, {});
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(captioned.GetSelectedNames(), std::vector<std::string>{"Dark"});

    // New names: each item keeps only its new name's title; a hidden item hides its title.
    DeclarativeUI::SmartComponent* brightTitle = titleOf(buttons, 2);
    CallSlot<const std::string&>(buttons, V::kFillWithNamesSlot, std::string("Airy,Soft"));
    for (int i = 0; i < 2; ++i)
    {
        DeclarativeUI::SmartComponent* title = titleOf(buttons, i);
        ASSERT_NE(title, nullptr) << i;
        EXPECT_EQ(title->getName().toStdString(),
                  "Title Buttons title " + buttons.GetNames()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(title->GetText(), buttons.GetNames()[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(tree->FindChild("Title Buttons title Dark", true), nullptr) << "the left-over is deleted";
    EXPECT_EQ(titleOf(buttons, 2), brightTitle) << "a spare item keeps its last title";
    EXPECT_FALSE(brightTitle->isVisible()) << "hidden with its item";

    // At twice the zoom the titles follow their items at twice the offsets and sizes.
    scales.mComponentScale = 2.0f;
    captioned.setSize(600, captioned.getHeight());
    buttons.setSize(600, buttons.getHeight());
    for (SimpleFilledComponent* list : {&captioned, &buttons})
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(list->getName().toStdString() + " at zoom 2, item " + std::to_string(i));
            DeclarativeUI::SmartComponent* title = titleOf(*list, i);
            ASSERT_NE(title, nullptr);
            const juce::Rectangle<int> item = list->GetItem(i)->getBounds();
            EXPECT_EQ(item.getHeight(), 40);
            EXPECT_EQ(title->getPosition(), item.getPosition().translated(0, 44));
            EXPECT_EQ(title->getHeight(), 32);
        }
    EXPECT_EQ(titleOf(captioned, 0)->getWidth(), 180);
    EXPECT_FLOAT_EQ(titleOf(buttons, 0)->GetTextPart().GetScaledFontSize(), 40.0f * 0.5f * 0.8f);
    // Each list alone: at this zoom the two lists' boxes overlap in the unzoomed fixture.
    SavePng(captioned.createComponentSnapshot(captioned.getLocalBounds()), "filter_list_captions_zoom2.png");
    SavePng(buttons.createComponentSnapshot(buttons.getLocalBounds()), "filter_list_title_buttons_zoom2.png");
    mWindow->removeChildComponent(tree.get());
}

// A red line along the bottom of the element: each item carries one.
const char* const kDecoratedList = R"(<components>
  <simplefilledcomponent title="Decorated" x="0" y="0" w="300" h="40" elem-by-row="3" item-h="20"
      padding="10" item-bg-color="0xFF3A3A44" item-active-color="0xFF2E8B57">
    <graphics>
      <line title="mark" line-thickness="2" line-color="#FFFF0000" x1="0" y1="PH-3" x2="PW" y2="PH-3"/>
    </graphics>
  </simplefilledcomponent>
</components>)";

// The drawables declared inside a list's element are its items'
// decorations: the list keeps them and draws none, every item (those made
// later too) draws a copy over its own box.
TEST_F(FilterListWindowTest, DrawablesInsideTheListsElementDecorateEachItem)
{
    namespace V = FilterListVocabulary;
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(kDecoratedList), "decorated", 300, 60);
    tree->SetBackgroundColour(juce::Colour(0xFF181818u));
    auto& list = dynamic_cast<SimpleFilledComponent&>(*tree->FindChild("Decorated", true));
    list.InitAfterAllGUILoaded();
    EXPECT_TRUE(list.GetExtraDrawables().empty()) << "the list draws none itself";
    CallSlot<const std::string&>(list, V::kFillWithNamesSlot, std::string("Dark,Warm,Bright,Airy"));
    ASSERT_EQ(list.GetItemCount(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const auto& carried = list.GetItem(i)->GetExtraDrawables();
        ASSERT_EQ(carried.size(), 1u) << i;
        EXPECT_EQ(carried[0]->GetTitle(), "mark");
        EXPECT_EQ(carried[0]->GetBounds(), list.GetItem(i)->getLocalBounds().toFloat())
            << "sized to its item";
    }
    const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(shot, "filter_list_decorations.png");
    const auto red = [](juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };
    for (int i = 0; i < 4; ++i)
    {
        const juce::Rectangle<int> item = list.GetItemBounds(i);
        EXPECT_TRUE(red(shot.getPixelAt(item.getX() + 3, item.getBottom() - 2))) << "along item " << i;
        EXPECT_FALSE(red(shot.getPixelAt(item.getX() + 3, item.getCentreY()))) << "only the bottom of " << i;
    }
    // Between two items and between the rows: no line.
    const juce::Rectangle<int> first = list.GetItemBounds(0);
    EXPECT_FALSE(red(shot.getPixelAt(first.getRight() + 4, first.getBottom() - 2)));
    EXPECT_FALSE(red(shot.getPixelAt(first.getX() + 3, first.getBottom() + 4)));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
