// Browsing from a controller keyboard over the temporary preset tree: the
// tree of categories, turning, pushing and climbing, the type buttons, the
// announcements, and the forwards to a fake hardware manager.
#include "BrowserControllerFixture.h"

#include "Preset/PresetLog.h"
#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "PresetBrowser/IBrowserToolbar.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/TagsListModel.h"
#include "encoding/Accessibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace PresetDatabaseTest;
using Quenmar::Testing::ObservedLogCapture;

namespace
{

/// Records what the browser asks of the hardware manager.
class FakeBrowserHardware : public IBrowserHardware
{
public:
    void ShowPreset(const PresetData& preset, int, int) override
    {
        mShownPresets.push_back(preset.mId.mName);
    }
    void RefreshPresetDisplay(bool) override { ++mRefreshes; }
    void ShowBrowseDisplay(const HardwareBrowseDisplay& display) override { mDisplays.push_back(display); }
    void SetBrowsingScreen(bool on) override { mBrowsingScreen.push_back(on); }
    std::string GetFavoriteMarker() const override { return "F "; }
    void SetPartMode(unsigned int mode) override { mPartMode = static_cast<int>(mode); }
    void ResetPartMapping() override { ++mPartMappingResets; }
    void RefreshBrowserState() override { ++mBrowserStateRefreshes; }
    bool MatchesFixedModel() const override { return mFixedModel; }
    void OnBrowserNamesChanged() override { ++mNamesChanges; }
    void SetFavoritesMode(bool on) override { mFavoritesMode.push_back(on); }

    bool mFixedModel = true;
    std::vector<std::string> mShownPresets;
    std::vector<HardwareBrowseDisplay> mDisplays;
    std::vector<bool> mBrowsingScreen;
    std::vector<bool> mFavoritesMode;
    int mRefreshes = 0;
    int mPartMode = -1;
    int mPartMappingResets = 0;
    int mBrowserStateRefreshes = 0;
    int mNamesChanges = 0;
};

/// A toolbar that keeps the favourite marks it was told to show.
class MarksToolbar : public IBrowserToolbar
{
public:
    bool IsPresetListShown() const override { return false; }
    void SetFavoriteButton(bool favorite) override { mMarks.push_back(favorite); }
    std::vector<bool> mMarks;
};

/// A browser panel of named buttons only: it records what the hardware does to them.
class ButtonsPanel : public IPresetBrowserPanel
{
public:
    ISmartFilledView* FindFilterView(const std::string&) override { return nullptr; }
    int GetSelectedRowCount() const override { return 0; }
    void SelectRow(int, bool) override {}
    void ScrollResultListToRow(int row) override { mCalls.push_back("scroll to row " + std::to_string(row)); }
    void OnResultSelectionChanged() override {}
    void ClearSearchAndActiveFilters() override { mCalls.push_back("clear search"); }
    void ResetResultListHeader() override { mCalls.push_back("reset header"); }
    void ShowBanksPanel(bool) override {}
    void CloseFilterPanelsAfterChoice() override { mCalls.push_back("close filter panels"); }
    void ShowHideResultButton(bool) override {}

    WidgetState GetWidgetState(const std::string& name) const override
    {
        const auto found = mOn.find(name);
        if (found == mOn.end())
            return WidgetState::Absent;
        return found->second ? WidgetState::On : WidgetState::Off;
    }
    bool IsWidgetShowing(const std::string& name) const override { return mShowing.count(name) != 0; }
    void PressWidget(const std::string& name) override { mCalls.push_back("press " + name); }
    void HoverWidget(const std::string& name, bool hovered) override
    {
        if (hovered)
            mHovered.insert(name);
        else
            mHovered.erase(name);
    }
    void OpenGuiPage(const std::string& signal) override { mCalls.push_back(signal); }
    bool RefreshToggledPanelShowing() override
    {
        mCalls.push_back("home flag");
        return false;
    }

    std::vector<std::string> Presses() const
    {
        std::vector<std::string> presses;
        for (const std::string& call : mCalls)
            if (call.rfind("press ", 0) == 0)
                presses.push_back(call.substr(6));
        return presses;
    }

    /// The panel's buttons and whether each is on.
    std::map<std::string, bool> mOn = {{"Variations Filter Button", false},
                                       {"Types Filter Button", false},
                                       {"Characteristics Filter Button", false},
                                       {"Packs Filter Button", false},
                                       {"Artists Filter Button", false},
                                       {"Liked Sounds Button", false},
                                       {"All Sounds Button", false},
                                       {"Browser Sound Banks Button", false}};
    std::set<std::string> mShowing;
    std::set<std::string> mHovered;
    std::vector<std::string> mCalls;
};

/// A tags list that keeps the tag it was last asked to highlight.
class RecordingTagsList : public ITagsListView
{
public:
    void ShowTags(const std::vector<TagListEntry>&, const std::string& current) override
    {
        mShownCurrent.push_back(current);
    }
    void HighlightTag(const std::string& name) override { mHighlighted.push_back(name); }
    std::vector<std::string> mShownCurrent;
    std::vector<std::string> mHighlighted;
};

std::vector<std::string>& Spoken()
{
    static std::vector<std::string> texts;
    return texts;
}

void RecordSpoken(const std::string& text)
{
    Spoken().push_back(text);
}

class HardwareBrowsingTest : public BrowserControllerFixture
{
protected:
    void SetUp() override
    {
        BrowserControllerFixture::SetUp();
        Spoken().clear();
        Quenmar::SetAnnouncementHandler(&RecordSpoken);
        Quenmar::SetAccessibilityState(true);
        mController.SetBrowserHardware(&mHardware);
        mController.BuildHardwareBrowseTree();
    }

    void TearDown() override
    {
        Quenmar::SetAccessibilityState(false);
        Quenmar::SetAnnouncementHandler(nullptr);
    }

    std::vector<std::string> RootNames() const
    {
        std::vector<std::string> names;
        const Subvisitable& root = mController.GetBrowseRoot();
        for (int i = 0; i < root.ChildCount(); ++i)
            names.push_back(root.ChildAt(i)->mName);
        return names;
    }

    HardwareBrowseDisplay Turn(int steps, float fraction = 0.0f)
    {
        return mController.HardwareBrowseTurn({steps, fraction}, true);
    }

    /// Binds the panel of buttons (it has no filter lists, which the binding reports and keeps it).
    void BindPanel()
    {
        EXPECT_ANY_THROW(mController.setBrowserComponent(&mPanel));
        ASSERT_EQ(mController.GetBrowserPanel(), &mPanel);
    }

    /// Turns by `step` until the controller shows that item (at most 20 turns).
    bool TurnTo(const std::string& item, int step = 1)
    {
        for (int i = 0; i < 20 && mController.GetHardwareBrowseDisplay().mItem != item; ++i)
            Turn(step);
        return mController.GetHardwareBrowseDisplay().mItem == item;
    }

    FakeBrowserHardware mHardware;
    ButtonsPanel mPanel;
};

TEST_F(HardwareBrowsingTest, TheRootListsTheEnabledCategoriesInOrder)
{
    struct Case
    {
        bool mVariations, mTypes, mCharacteristics, mPacks, mArtists;
        std::vector<std::string> mExpected;
    };
    const std::vector<Case> cases = {
        {true,
         true,
         true,
         true,
         true,
         {"Instruments", "Types", "My Favorites", "Characteristics", "Sound Banks", "Artists"}},
        {false, true, false, true, false, {"Types", "My Favorites", "Sound Banks"}},
        {false, false, false, false, false, {"My Favorites"}},
    };
    for (const Case& c : cases)
    {
        mController.GetVariationsFilter().mEnabled = c.mVariations;
        mController.GetTypesFilter().mEnabled = c.mTypes;
        mController.GetCharacteristicsFilter().mEnabled = c.mCharacteristics;
        mController.GetPacksFilter().mEnabled = c.mPacks;
        mController.GetArtistsFilter().mEnabled = c.mArtists;
        mController.BuildHardwareBrowseTree();
        EXPECT_EQ(RootNames(), c.mExpected);
        EXPECT_EQ(mController.GetCurrentBrowseNode(), nullptr);
    }
    // The favourites hold the liked sounds first, then the tags of the tag menu.
    const Subvisitable* favorites = mController.GetBrowseRoot().FindChild(eBrowseMyFavorites);
    ASSERT_NE(favorites, nullptr);
    ASSERT_GE(favorites->ChildCount(), 1);
    EXPECT_EQ(favorites->ChildAt(0)->mName, "Liked Sounds");
    EXPECT_EQ(favorites->ChildCount(), 1 + static_cast<int>(mController.GetModel().GetTags(true).size()));
}

TEST_F(HardwareBrowsingTest, TypeButtonsSelectAndReleaseATypeAndAnnounceIt)
{
    struct Case
    {
        int mCurrent, mPressed;
        std::vector<std::string> mTypes, mVariations;
        std::string mSpoken;
    };
    const std::vector<Case> cases = {
        {0, 3, {"Organ"}, {}, "Select Organ"}, {3, 3, {}, {}, ""},
        {0, 5, {"Bass"}, {}, "Select Bass"},   {5, 6, {"Lead"}, {}, "Select Lead"},
        {0, 9, {}, {"Multi"}, "Select Multi"}, {0, 12, {}, {}, ""},
    };
    for (const Case& c : cases)
    {
        Spoken().clear();
        EXPECT_TRUE(mController.SelectHardwareType(c.mCurrent, c.mPressed));
        EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), c.mTypes) << c.mPressed;
        EXPECT_EQ(mController.GetVariationsFilter().GetSelectedNames(), c.mVariations) << c.mPressed;
        if (c.mSpoken.empty())
            EXPECT_TRUE(Spoken().empty()) << c.mPressed;
        else
            EXPECT_EQ(Spoken(), std::vector<std::string>{c.mSpoken});
    }
    // The bass button lists the two bass presets and loads one of them.
    mRequests.clear();
    mController.SelectHardwareType(0, 5);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Amber Bass", "Drift Bass"}));
    ASSERT_EQ(mRequests.size(), 1u);

    // With the panel, a type press starts from an empty search and a header back at its start.
    BindPanel();
    mPanel.mCalls.clear();
    mController.SelectHardwareType(0, 3);
    const auto at = [this](const std::string& call)
    { return std::find(mPanel.mCalls.begin(), mPanel.mCalls.end(), call) - mPanel.mCalls.begin(); };
    ASSERT_LT(at("reset header"), static_cast<long>(mPanel.mCalls.size()))
        << ::testing::PrintToString(mPanel.mCalls);
    EXPECT_LT(at("clear search"), at("reset header"));
    // The active filters show the pressed type alone.
    const auto activeNames = [this]
    {
        std::vector<std::string> names;
        for (const ActiveFilterEntry& entry : mController.GetActiveFiltersModel().GetEntries())
            names.push_back(entry.mName);
        return names;
    };
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Organ"});
    mController.SelectHardwareType(3, 5);
    EXPECT_EQ(activeNames(), std::vector<std::string>{"Bass"});
}

// An instrument without variations does not show the variations filter: the
// Multi button still chooses its value, which no chip mirrors and no refresh
// of the chips takes away. Once the filter shows, the value has its chip.
TEST_F(HardwareBrowsingTest, AHiddenVariationsFilterKeepsItsValueWithoutAChip)
{
    ActiveFiltersModel& model = mController.GetActiveFiltersModel();
    model.Bind(&mController, nullptr);
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        mController.GetVariationsFilter().mEnabled = shown;
        ASSERT_TRUE(mController.SelectHardwareType(0, 9));
        model.Refresh();
        EXPECT_EQ(mController.GetVariationsFilter().GetSelectedNames(), std::vector<std::string>{"Multi"});
        const auto chips =
            std::count_if(model.GetEntries().begin(), model.GetEntries().end(),
                          [](const ActiveFilterEntry& entry) { return entry.mCode == kFilterVariations; });
        EXPECT_EQ(chips, shown ? 1 : 0);
    }
}

// Previous and next of a keyboard that browses its categories step the category's values and show
// each value's presets; plain steps, or steps while not browsing, walk the presets.
TEST_F(HardwareBrowsingTest, PreviousAndNextStepTheBrowsedCategorysValuesUnlessPlain)
{
    mController.StartHardwareBrowsing();
    ASSERT_TRUE(TurnTo("Sound Banks"));
    mController.HardwareBrowsePush(true);
    ASSERT_TRUE(TurnTo("Patch Stories"));
    mController.HardwareBrowsePush(true);
    ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
    ASSERT_EQ(mController.GetCurrentBrowseNode()->mKind, eBrowsePresetList);
    const std::vector<std::string> first = mController.GetPacksFilter().GetSelectedNames();
    ASSERT_EQ(first, std::vector<std::string>{"Patch Stories"});

    mRequests.clear();
    mController.LoadNextPreset(false);
    ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
    EXPECT_EQ(mController.GetCurrentBrowseNode()->mKind, eBrowsePresetList);
    const std::vector<std::string> second = mController.GetPacksFilter().GetSelectedNames();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
    for (const PresetResultRow& row : mController.GetModel().GetResultRows())
        EXPECT_EQ(row.mId.mPack, second.front());
    EXPECT_TRUE(mRequests.empty()) << "a category step loads nothing";

    mController.LoadPreviousPreset(false);
    EXPECT_EQ(mController.GetPacksFilter().GetSelectedNames(), first);

    // A plain step loads the next preset of the list and leaves the category alone.
    mController.LoadNextPreset(true);
    EXPECT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mController.GetPacksFilter().GetSelectedNames(), first);

    mController.ResetHardwareBrowsing(false);
    mRequests.clear();
    mController.LoadNextPreset(false);
    EXPECT_EQ(mRequests.size(), 1u);
}

TEST_F(HardwareBrowsingTest, AMissingCategoryIsLoggedAndAPresentOneIsShown)
{
    LogCapture log;
    mController.SetCurrentFilterCategory(eBrowseSubtypes);
    bool logged = false;
    for (const auto& line : log.Lines())
        logged = logged || (line.mCategory == "controllers" &&
                            line.mText.find(": Subvisitable not found - 2") != std::string::npos);
    EXPECT_TRUE(logged);

    mHardware.mDisplays.clear();
    mController.SetCurrentFilterCategory(eBrowseSoundBanks);
    ASSERT_EQ(mHardware.mDisplays.size(), 1u);
    EXPECT_EQ(mHardware.mDisplays[0].mCategory, "Sound Banks");
    EXPECT_EQ(mHardware.mDisplays[0].mItem, mController.GetPacksFilter().GetNameAt(0));
    EXPECT_FALSE(mController.IsHardwareBrowsing());
}

TEST_F(HardwareBrowsingTest, TheRootShowsItsSelectedCategoryAndTurnsMoveAfterTheFractionsAddUp)
{
    const std::vector<std::string> categories = RootNames();
    ASSERT_GE(categories.size(), 3u);
    mController.StartHardwareBrowsing();
    EXPECT_TRUE(mController.IsHardwareBrowsing());
    ASSERT_FALSE(mHardware.mDisplays.empty());
    EXPECT_EQ(mHardware.mDisplays.back(), (HardwareBrowseDisplay{categories[0], "Root", "", false}));

    // Two turns of 0.3: only the second one moves.
    EXPECT_EQ(Turn(0, 0.3f).mItem, categories[0]);
    EXPECT_EQ(Turn(0, 0.3f).mItem, categories[1]);
    EXPECT_EQ(Turn(1).mItem, categories[2]);
    // The root clamps at its ends.
    EXPECT_EQ(Turn(20).mItem, categories.back());
    EXPECT_EQ(Turn(-20).mItem, categories.front());
}

TEST_F(HardwareBrowsingTest, ClosingTheLastActiveFilterStepsTheBrowsingUpFromItsValue)
{
    mController.GetHardwareBrowseOptions().BrowsePresetList = true;
    mController.SetCurrentFilterCategory(eBrowseSoundBanks);
    for (int i = 0; i < 10 && mController.GetHardwareBrowseDisplay().mItem != "Voltage Garden"; ++i)
        Turn(1);
    mController.HardwareBrowsePush(true);
    const Subvisitable* value = mController.GetCurrentBrowseNode();
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->mParent, nullptr);
    ASSERT_TRUE(value->mParent->mListFromFilter) << "the browsing stands on the chosen bank";

    ActiveFiltersModel& model = mController.GetActiveFiltersModel();
    model.Bind(&mController, nullptr);
    model.Refresh();
    mController.GetTypesFilter().ToggleName("Bass", true, false);
    model.Refresh();
    ASSERT_EQ((std::vector<ActiveFilterEntry>{{"Banks", "Voltage Garden"}, {"Types", "Bass"}}),
              model.GetEntries());
    model.RemoveEntry(1, true);
    EXPECT_EQ(value, mController.GetCurrentBrowseNode()) << "another chip is left";
    model.RemoveEntry(0, true);
    EXPECT_TRUE(model.GetEntries().empty());
    EXPECT_EQ(value->mParent, mController.GetCurrentBrowseNode());
    // Standing on the list itself, nothing more happens.
    model.AddEntry({"Banks", "Voltage Garden", kFilterBanks});
    model.RemoveEntry(0, false);
    EXPECT_EQ(value->mParent, mController.GetCurrentBrowseNode());
}

TEST_F(HardwareBrowsingTest, PushingABankAppliesItAndTheBankPresetsAreWalkedAndLoaded)
{
    mController.GetHardwareBrowseOptions().BrowsePresetList = true;
    mController.SetCurrentFilterCategory(eBrowseSoundBanks);
    const std::vector<std::string> banks = {"Voltage Garden"};
    for (int i = 0; i < 10 && mController.GetHardwareBrowseDisplay().mItem != banks.front(); ++i)
        Turn(1);
    ASSERT_EQ(mController.GetHardwareBrowseDisplay().mItem, banks.front());
    const HardwareBrowseDisplay pushed = mController.HardwareBrowsePush(true);
    EXPECT_EQ(pushed.mCategory, banks.front());
    EXPECT_EQ(mController.GetPacksFilter().GetSelectedNames(), std::vector<std::string>{banks.front()});
    ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
    EXPECT_EQ(mController.GetCurrentBrowseNode()->mKind, eBrowsePresetList);
    EXPECT_EQ(mHardware.mBrowsingScreen, std::vector<bool>{false});
    for (const PresetResultRow& row : mController.GetModel().GetResultRows())
        EXPECT_EQ(row.mId.mPack, banks.front());

    // In the preset list a turn walks the result rows, a push loads the row shown.
    const std::size_t rows = mController.GetModel().GetResultRows().size();
    ASSERT_GE(rows, 2u);
    const std::string first = mController.GetHardwareBrowseDisplay().mItem;
    const std::string next = Turn(1).mItem;
    EXPECT_NE(next, first);
    mRequests.clear();
    mController.HardwareBrowsePush(true);
    ASSERT_EQ(mRequests.size(), 1u);

    // The announcement counts the list's presets, and names the category only once.
    Spoken().clear();
    const HardwareBrowseDisplay display = mController.GetHardwareBrowseDisplay();
    mController.AnnounceBrowsing(display);
    mController.AnnounceBrowsing(display);
    ASSERT_EQ(Spoken().size(), 2u);
    EXPECT_EQ(Spoken()[0],
              "Browsing " + banks.front() + ", " + std::to_string(rows) + " presets, " + display.mItem);
    EXPECT_EQ(Spoken()[1], display.mItem);
}

TEST_F(HardwareBrowsingTest, ATypeWithOneSubtypeIsEnteredThroughToItsPresets)
{
    mController.SetCurrentFilterCategory(eBrowseTypes);
    const HardwareBrowseDisplay pushed = mController.HardwareBrowsePush(true);
    const Subvisitable* node = mController.GetCurrentBrowseNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->mKind, eBrowsePresetList);
    const std::vector<std::string> types = mController.GetTypesFilter().GetSelectedNames();
    ASSERT_EQ(types.size(), 1u);
    // The single subtype was entered without being applied on top of the type.
    EXPECT_TRUE(mController.GetSubtypesFilter().GetSelectedNames().empty());
    for (const PresetResultRow& row : mController.GetModel().GetResultRows())
        EXPECT_EQ(row.mId.mType, types.front());
    EXPECT_FALSE(pushed.mCategory.empty());
}

TEST_F(HardwareBrowsingTest, TurningBackAboveTheFirstSubtypeFollowsTheOptions)
{
    // A second pad subtype, so that the pad's subtypes make a list of their own.
    WritePreset({"Voltage Garden", "Glass Pad", "Pad", "Glass Pad", "Orvine Kessal", true, {}, ""});
    ASSERT_TRUE(Scan());
    mController.UpdateSmartFilledControllers(true);
    struct Case
    {
        bool mBackEntry, mStay;
        std::string mItem;
        int mKindAfterPush;
    };
    const std::vector<Case> cases = {
        {true, false, "Back", eBrowseTypes},
        {false, true, "", eBrowsePresetList},
    };
    for (const Case& c : cases)
    {
        HardwareBrowseOptions& options = mController.GetHardwareBrowseOptions();
        options.SubtypeBackEntry = c.mBackEntry;
        options.StayInSubtypes = c.mStay;
        mController.BuildHardwareBrowseTree();
        mController.SetCurrentFilterCategory(eBrowseTypes);
        for (int i = 0; i < 10 && mController.GetHardwareBrowseDisplay().mItem != "Pad"; ++i)
            Turn(1);
        ASSERT_EQ(mController.GetHardwareBrowseDisplay().mItem, "Pad");
        mController.HardwareBrowsePush(true);
        const Subvisitable* node = mController.GetCurrentBrowseNode();
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->mKind, eBrowseSubtypes);
        EXPECT_EQ(node->mName, "Pad");
        const HardwareBrowseDisplay back = Turn(-1);
        EXPECT_EQ(mController.GetCurrentBrowseNode(), node);
        if (!c.mItem.empty())
            EXPECT_EQ(back.mItem, c.mItem);
        else
            EXPECT_NE(back.mItem, "Back");
        mController.HardwareBrowsePush(true);
        ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
        EXPECT_EQ(mController.GetCurrentBrowseNode()->mKind, c.mKindAfterPush);
    }
}

TEST_F(HardwareBrowsingTest, ResetEndsBrowsingAndTheForwardsReachTheHardwareOnlyWhenThereIsOne)
{
    mController.StartHardwareBrowsing();
    const PresetDataId shown = mController.ResetHardwareBrowsing(true);
    EXPECT_FALSE(mController.IsHardwareBrowsing());
    EXPECT_EQ(mController.GetCurrentBrowseNode(), nullptr);
    ASSERT_EQ(mHardware.mShownPresets.size(), 1u);
    EXPECT_EQ(mHardware.mShownPresets[0], shown.mName);
    EXPECT_EQ(mController.GetHardwareBrowseDisplay(), HardwareBrowseDisplay{});

    mController.RefreshHardwarePresetDisplay(true);
    mController.SetHardwarePartMode(2);
    mController.ResetHardwarePartMapping();
    mController.RefreshHardwareBrowserState();
    EXPECT_EQ(mHardware.mRefreshes, 1);
    EXPECT_EQ(mHardware.mPartMode, 2);
    EXPECT_EQ(mHardware.mPartMappingResets, 1);
    EXPECT_EQ(mHardware.mBrowserStateRefreshes, 1);

    mController.SetBrowserHardware(nullptr);
    mController.RefreshHardwarePresetDisplay(true);
    mController.StartHardwareBrowsing();
    EXPECT_EQ(mHardware.mRefreshes, 1);
}

TEST_F(HardwareBrowsingTest, ARecountOfMatchingNamesTellsTheHardwareAndLogsEachCategory)
{
    ObservedLogCapture<PresetLog::Channel> log;
    // No category asks for its matching names: nothing is recounted or told.
    mController.UpdateSmartFilledMatchingNames();
    EXPECT_EQ(mHardware.mNamesChanges, 0);
    EXPECT_EQ(log.Count("Update "), 0u);

    mController.GetTypesFilter().mWantsMatchingNames = true;
    mController.GetPacksFilter().mWantsMatchingNames = true;
    mController.UpdateSmartFilledMatchingNames();
    EXPECT_EQ(mHardware.mNamesChanges, 1);
    EXPECT_EQ(log.Count("Update Types & Subtypes."), 1u);
    EXPECT_EQ(log.Count("Update Packs."), 1u);
    EXPECT_EQ(log.Count("Update Characteristics."), 0u);

    // Without a hardware manager the recount still runs and tells nobody.
    mController.SetBrowserHardware(nullptr);
    mController.UpdateSmartFilledMatchingNames();
    EXPECT_EQ(mHardware.mNamesChanges, 1);
    EXPECT_EQ(log.Count("Update Packs."), 2u);
}

TEST_F(HardwareBrowsingTest, ALikeOfTheLoadedPresetReachesTheToolbarTheKeyboardAndScreenReaders)
{
    MarksToolbar toolbar;
    mController.SetToolbarBrowser(&toolbar);
    ASSERT_TRUE(mController.SetFavorite(KeyOf("Ember Keys"), true, true, -1, true));
    EXPECT_EQ(toolbar.mMarks, std::vector<bool>{true});
    EXPECT_EQ(mHardware.mRefreshes, 1);
    EXPECT_TRUE(mManager.GetCurrentPreset().mId.mIsFavorite);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Ember Keys : Liked"});

    // A preset that is not the loaded one: neither the toolbar nor the keyboard hears of it.
    ASSERT_TRUE(mController.SetFavorite(KeyOf("Ember Keys"), false, false, -1, true));
    EXPECT_EQ(toolbar.mMarks, std::vector<bool>{true});
    EXPECT_EQ(mHardware.mRefreshes, 1);
    EXPECT_EQ(Spoken().back(), "Ember Keys : Unliked");
    mController.ForgetToolbarBrowser(&toolbar);
}

TEST_F(HardwareBrowsingTest, ListModeChangesReachTheHardware)
{
    // Entering "Liked Sounds" switches to the favourites list and tells the hardware.
    mController.SetCurrentFilterCategory(eBrowseMyFavorites);
    mHardware.mDisplays.clear();
    mController.HardwareBrowsePush(true);
    EXPECT_EQ(mController.GetBrowserMode(), ePresetListFavorites);
    EXPECT_EQ(mHardware.mFavoritesMode, std::vector<bool>{true});
    EXPECT_FALSE(mHardware.mDisplays.empty());
    // Leaving the favourites tells it again; a change between other modes does not.
    mController.SetBrowseMode(ePresetListAll, false);
    mController.SetBrowseMode(ePresetListUserBanks, false);
    EXPECT_EQ(mHardware.mFavoritesMode, (std::vector<bool>{true, false}));
}

TEST_F(HardwareBrowsingTest, AListModeChangeShowsTheNewListFromItsTopAndKeepsTheBrowsedCategoryOnThePanel)
{
    BindPanel();
    mController.SetCurrentFilterCategory(eBrowseSoundBanks);
    ASSERT_TRUE(TurnTo("My Bank"));
    mPanel.mCalls.clear();
    // The user banks still list the bank the keyboard stands on: its category's button is pressed again.
    mController.SetBrowseMode(ePresetListUserBanks, false);
    EXPECT_EQ(mPanel.Presses(), std::vector<std::string>{"Packs Filter Button"});
    EXPECT_EQ(mController.GetHardwareBrowseDisplay().mItem, "My Bank");
    EXPECT_NE(std::find(mPanel.mCalls.begin(), mPanel.mCalls.end(), "scroll to row 0"), mPanel.mCalls.end())
        << ::testing::PrintToString(mPanel.mCalls);
    // Back to all presets: that list keeps its place.
    mPanel.mCalls.clear();
    mController.SetBrowseMode(ePresetListAll, false);
    EXPECT_EQ(std::find(mPanel.mCalls.begin(), mPanel.mCalls.end(), "scroll to row 0"), mPanel.mCalls.end());
    mController.ClearBrowserComponent();
}

TEST_F(HardwareBrowsingTest, RebuildingTheTreeDropsTheCurrentNode)
{
    mController.SetCurrentFilterCategory(eBrowseSoundBanks);
    mController.HardwareBrowsePush(true);
    ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
    mController.BuildHardwareBrowseTree();
    EXPECT_EQ(mController.GetCurrentBrowseNode(), nullptr);
    // Browsing goes on from the root after a rebuild.
    mController.StartHardwareBrowsing();
    EXPECT_EQ(mController.GetHardwareBrowseDisplay().mCategory, "Root");
}

// ---- The browser panel follows the hardware ----------------------------------------------------------

TEST_F(HardwareBrowsingTest, TurningAtTheRootHoversTheSelectedCategorysButtonOnly)
{
    BindPanel();
    mController.StartHardwareBrowsing();
    // The root starts on its first category with nothing hovered, until the first turn.
    EXPECT_TRUE(mPanel.mHovered.empty());
    struct Case
    {
        std::string mCategory;
        int mStep;
        std::set<std::string> mHovered;
    };
    const std::vector<Case> cases = {
        {"My Favorites", 1, {}},
        {"Sound Banks", 1, {"Packs Filter Button"}},
        {"Types", -1, {"Types Filter Button"}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(TurnTo(c.mCategory, c.mStep)) << c.mCategory;
        EXPECT_EQ(mPanel.mHovered, c.mHovered) << c.mCategory;
    }
    // Turning at the root presses nothing: the root has no button of its own.
    EXPECT_TRUE(mPanel.Presses().empty()) << ::testing::PrintToString(mPanel.Presses());
    mController.ClearBrowserComponent();
}

TEST_F(HardwareBrowsingTest, ACategoryPressesItsButtonUnlessItIsOnAndTheRootOpensTheLibraryPages)
{
    struct Case
    {
        bool mButtonOn, mAllSoundsOn;
        std::vector<std::string> mPresses;
        std::vector<std::string> mPages;
    };
    const std::vector<Case> cases = {
        {false, false, {"Packs Filter Button"}, {"OpenGuiPageLibrary", "home flag", "OpenGuiPageExplore"}},
        {true, true, {}, {}},
    };
    const std::set<std::string> pageCalls = {"OpenGuiPageLibrary", "home flag", "OpenGuiPageExplore"};
    for (const Case& c : cases)
    {
        mPanel.mOn["Packs Filter Button"] = c.mButtonOn;
        mPanel.mOn["All Sounds Button"] = c.mAllSoundsOn;
        BindPanel();
        mPanel.mCalls.clear();
        mController.SetCurrentFilterCategory(eBrowseSoundBanks);
        EXPECT_EQ(mPanel.Presses(), c.mPresses) << "jumping to the category, button on: " << c.mButtonOn;

        mController.StartHardwareBrowsing();
        ASSERT_TRUE(TurnTo("Sound Banks"));
        mPanel.mCalls.clear();
        mController.HardwareBrowsePush(false);
        EXPECT_EQ(mPanel.Presses(), c.mPresses) << "entering from the root, button on: " << c.mButtonOn;
        std::vector<std::string> pages;
        for (const std::string& call : mPanel.mCalls)
            if (pageCalls.count(call) != 0)
                pages.push_back(call);
        EXPECT_EQ(pages, c.mPages);
        mController.ClearBrowserComponent();
    }
}

TEST_F(HardwareBrowsingTest, LikedSoundsUsesThePanelsButtonWhenThereIsOneAndTagsAreHighlightedInTheTagsList)
{
    PresetBrowserModel& model = mController.GetModel();
    model.InsertTag("Stage", "Live Set", 9, true, "000000");
    mController.BuildHardwareBrowseTree();
    RecordingTagsList tags;
    mController.GetTagsModel().SetListView(&tags);
    BindPanel();

    // With the panel's button, the button switches the list, not the hardware.
    mController.SetCurrentFilterCategory(eBrowseMyFavorites);
    mPanel.mCalls.clear();
    mController.HardwareBrowsePush(true);
    EXPECT_EQ(mPanel.Presses(), std::vector<std::string>{"Liked Sounds Button"});
    EXPECT_EQ(mController.GetBrowserMode(), ePresetListAll);
    EXPECT_EQ(mPanel.mHovered, std::set<std::string>{"Liked Sounds Button"});

    // A tag entry is highlighted in the tags list by its name, not its display name.
    mController.SetCurrentFilterCategory(eBrowseMyFavorites);
    tags.mHighlighted.clear();
    ASSERT_TRUE(TurnTo("Live Set"));
    ASSERT_FALSE(tags.mHighlighted.empty());
    EXPECT_EQ(tags.mHighlighted.back(), "Stage");
    EXPECT_TRUE(mPanel.mHovered.empty()) << "the liked sounds' button is left";
    ASSERT_TRUE(TurnTo("Liked Sounds", -1));
    EXPECT_EQ(tags.mHighlighted.back(), "") << "no tag once the selection leaves the tags";

    // Entering the tag makes it the tags list's current tag and lists its presets.
    ASSERT_TRUE(TurnTo("Live Set"));
    mController.HardwareBrowsePush(true);
    EXPECT_EQ(mController.GetBrowserMode(), ePresetListTag);
    ASSERT_FALSE(tags.mShownCurrent.empty());
    EXPECT_EQ(tags.mShownCurrent.back(), "Stage");
    EXPECT_EQ(mController.GetTagsModel().GetCurrentTagName(), "Stage");

    mController.GetTagsModel().SetListView(nullptr);
    mController.ClearBrowserComponent();
}

TEST_F(HardwareBrowsingTest, ResettingWithThePanelOpensTheExplorePageUnlessBanksOrLikedSoundsShowOn)
{
    struct Case
    {
        std::string mShowingOn;
        bool mExplore;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"Browser Sound Banks Button", false},
        {"Liked Sounds Button", false},
    };
    for (const Case& c : cases)
    {
        mPanel.mOn["Browser Sound Banks Button"] = false;
        mPanel.mOn["Liked Sounds Button"] = false;
        mPanel.mShowing.clear();
        if (!c.mShowingOn.empty())
        {
            mPanel.mOn[c.mShowingOn] = true;
            mPanel.mShowing.insert(c.mShowingOn);
        }
        BindPanel();
        mController.StartHardwareBrowsing();
        mPanel.mCalls.clear();
        mController.ResetHardwareBrowsing(true);
        std::vector<std::string> expected = {"close filter panels"};
        if (c.mExplore)
            expected.insert(expected.end(), {"home flag", "OpenGuiPageExplore"});
        EXPECT_EQ(mPanel.mCalls, expected) << c.mShowingOn;
        EXPECT_TRUE(mPanel.mHovered.empty()) << "nothing stays hovered once browsing ends";
        mController.ClearBrowserComponent();
    }
}

} // namespace
