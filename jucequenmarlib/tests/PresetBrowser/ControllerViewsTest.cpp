// The browser controller bound to its views: the panel's filter lists found
// by name, the names, selection and cursor pushed to them, the per-type
// lists of subtypes and characteristics, the banks' home view and store
// icons, and the questions the toolbar and menus ask.
#include "BrowserControllerFixture.h"

#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "error/CException.h"
#include "../Preset/QuietPresetManager.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

using namespace PresetDatabaseTest;

namespace
{

/// A filter list that records what its category tells it.
class RecordingView : public ISmartFilledView
{
public:
    explicit RecordingView(std::string name) : mName(std::move(name)) {}
    /// As a real list: a view that goes tells its category.
    ~RecordingView() override
    {
        if (mController != nullptr)
            mController->OnViewDeleted(this);
    }

    void SetNames(const std::vector<std::string>& names, int, bool) override
    {
        mNames = names;
        ++mSetNamesCalls;
    }
    void RefreshItem(int index) override
    {
        if (index < 0 || index >= static_cast<int>(mNames.size()))
            throw std::out_of_range("SmartFilledComponent: index out of range");
        mRefreshed.push_back(index);
    }
    void SetHighlightedIndex(int index, float) override { mHighlighted = index; }
    void ScrollToIndex(int index) override { mScrolledTo = index; }
    std::string GetImagePathForName(const std::string& name) const override
    {
        return mImages.count(name) != 0 ? mImages.at(name) : std::string();
    }
    std::string GetResolvedImageFolder() const override { return mImageFolder; }
    void SetOnlySelectedEnabled(bool on) override { mOnlySelectedEnabled = on; }
    void UpdateSelectionSummary() override { ++mSummaryUpdates; }
    bool IsViewEnabled() const override { return mEnabled; }
    bool UpdatesWhileDisabled() const override { return mUpdateWhileDisabled; }
    void ShowOrHideView(bool show, bool visible) override
    {
        mShown = show;
        mVisible = visible;
    }
    std::string GetViewName() const override { return mName; }
    void RemoveFromParentView() override { mRemoved = true; }
    void SetFilterController(SmartFilledController* controller) override { mController = controller; }

    std::string mName;
    std::vector<std::string> mNames;
    int mSetNamesCalls = 0;
    std::vector<int> mRefreshed;
    int mHighlighted = -2;
    int mScrolledTo = -2;
    std::map<std::string, std::string> mImages;
    std::string mImageFolder;
    bool mOnlySelectedEnabled = false;
    int mSummaryUpdates = 0;
    bool mEnabled = true;
    bool mUpdateWhileDisabled = false;
    bool mShown = true;
    bool mVisible = true;
    bool mRemoved = false;
    SmartFilledController* mController = nullptr;
};

/// A browser panel holding recording views under the names it was given.
class RecordingPanel : public IPresetBrowserPanel
{
public:
    explicit RecordingPanel(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            mViews.emplace(name, std::make_unique<RecordingView>(name));
    }
    RecordingView& View(const std::string& name) { return *mViews.at(name); }

    ISmartFilledView* FindFilterView(const std::string& name) override
    {
        const auto found = mViews.find(name);
        return found == mViews.end() ? nullptr : found->second.get();
    }
    int GetSelectedRowCount() const override { return mSelectedRows; }
    void SelectRow(int row, bool) override { mCalls.push_back("SelectRow " + std::to_string(row)); }
    void OnResultSelectionChanged() override { mCalls.push_back("OnResultSelectionChanged"); }
    void ClearSearchAndActiveFilters() override { mCalls.push_back("ClearSearchAndActiveFilters"); }
    void ShowBanksPanel(bool show) override
    {
        mCalls.push_back(std::string("ShowBanksPanel ") + (show ? "1" : "0"));
    }
    void CloseFilterPanelsAfterChoice() override { mCalls.push_back("CloseFilterPanelsAfterChoice"); }
    void ShowHideResultButton(bool show) override
    {
        mCalls.push_back(std::string("ShowHideResultButton ") + (show ? "1" : "0"));
    }

    IActiveFiltersView* FindActiveFiltersView(const std::string& name) override
    {
        return mBar != nullptr && name == "Active Filters" ? mBar : nullptr;
    }
    void ApplyResultListPreferences(const ResultListPreferences& preferences) override
    {
        mPreferences.push_back(preferences);
    }
    void ShowFilterItemDescription(const FilterItemDescription& item) override
    {
        mDescriptions.push_back(item);
    }

    std::vector<ResultListPreferences> mPreferences;
    std::vector<FilterItemDescription> mDescriptions;

    std::map<std::string, std::unique_ptr<RecordingView>> mViews;
    int mSelectedRows = 0;
    std::vector<std::string> mCalls;
    IActiveFiltersView* mBar = nullptr;
};

/// An active-filters bar that keeps what its model shows.
class RecordingBar : public IActiveFiltersView
{
public:
    void SetActiveFilters(const std::vector<ActiveFilterEntry>& entries) override
    {
        mEntries = entries;
        ++mShown;
    }
    void SetActiveFiltersModel(ActiveFiltersModel* model) override { mModel = model; }

    std::vector<ActiveFilterEntry> mEntries;
    int mShown = 0;
    ActiveFiltersModel* mModel = nullptr;
};

const std::vector<std::string> kFullPanel = {"List Packs Filter",
                                             "Grid Packs Filter",
                                             "List Types Filter",
                                             "List Subtypes Filter",
                                             "List Designers Filter",
                                             "List Artists Filter",
                                             "List Characteristics Styles Filter",
                                             "Browser Sound Banks Filter",
                                             "Home Instruments Filter",
                                             "Home Types Filter",
                                             "Home Designers Filter",
                                             "Home Banks Filter"};

using ControllerViewsTest = BrowserControllerFixture;

// ---- Binding the panel ---------------------------------------------------------------------------------

TEST_F(ControllerViewsTest, ThePanelsListsAreBoundByNameAndAMissingBankOrTypeListIsRefused)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mViews;
        std::string mError; // empty: binds
        std::size_t mPackViews;
        std::size_t mTypeViews;
    };
    const Case cases[] = {
        {"every list", kFullPanel, "", 2, 1},
        {"only a grid of banks and a list of types", {"Grid Packs Filter", "List Types Filter"}, "", 1, 1},
        {"no bank list",
         {"List Types Filter"},
         "SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found",
         0,
         0},
        {"no type list",
         {"List Packs Filter"},
         "SmartFilledComponent named \"List Types Filter\" or \"Grid Types Filter\" not found",
         0,
         0},
        {"the bank check comes first",
         {},
         "SmartFilledComponent named \"List Packs Filter\" or \"Grid Packs Filter\" not found",
         0,
         0},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mController.SetBrowserShown(false);
        RecordingPanel panel(each.mViews);
        if (each.mError.empty())
        {
            EXPECT_NO_THROW(mController.setBrowserComponent(&panel));
        }
        else
        {
            try
            {
                mController.setBrowserComponent(&panel);
                ADD_FAILURE() << "no error";
            }
            catch (const Quenmar::CException& error)
            {
                EXPECT_NE(std::string(error.what()).find(each.mError), std::string::npos) << error.what();
            }
            EXPECT_EQ(mController.GetBrowserPanel(), &panel) << "the panel is kept";
        }
        EXPECT_EQ(mController.GetPacksFilter().GetViews().size(), each.mPackViews);
        EXPECT_EQ(mController.GetTypesFilter().GetViews().size(), each.mTypeViews);
        mController.SetBrowserShown(false);
    }
    EXPECT_THROW(mController.setBrowserComponent(nullptr), std::runtime_error);
}

TEST_F(ControllerViewsTest, BoundListsGetTheirNamesSelectionAndCursor)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    RecordingView& types = panel.View("List Types Filter");
    RecordingView& homeTypes = panel.View("Home Types Filter");
    EXPECT_EQ(types.mNames, (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ(homeTypes.mNames, types.mNames);
    EXPECT_FALSE(types.mOnlySelectedEnabled) << "a choosable category's states are applied after binding";
    EXPECT_EQ(types.mController, &mController.GetTypesFilter());
    EXPECT_EQ(panel.View("Home Instruments Filter").mController, &mController.GetVariationsFilter());
    EXPECT_FALSE(panel.View("List Artists Filter").mRemoved);

    // A click refreshes the views; the cursor goes to the bound views, the scroll to the first only.
    const int before = types.mSetNamesCalls;
    mController.GetTypesFilter().ToggleName("Lead", false, false);
    EXPECT_GT(types.mSetNamesCalls, before);
    mController.GetTypesFilter().SetCurrentIndex(2, 0.5f);
    EXPECT_EQ(types.mHighlighted, 2);
    EXPECT_EQ(types.mScrolledTo, 2);
    EXPECT_EQ(homeTypes.mHighlighted, -2) << "the home view gets no cursor";
    mController.GetTypesFilter().ToggleCurrent();
    EXPECT_EQ(types.mRefreshed, std::vector<int>{2});

    // A view that is going away is never told anything again.
    mController.GetTypesFilter().OnViewDeleted(&homeTypes);
    const int homeCalls = homeTypes.mSetNamesCalls;
    mController.GetTypesFilter().ToggleName("Pad", false, false);
    EXPECT_EQ(homeTypes.mSetNamesCalls, homeCalls);

    // Hiding the browser forgets the views and keeps the selection.
    mController.SetBrowserShown(false);
    EXPECT_TRUE(mController.GetTypesFilter().GetViews().empty());
    EXPECT_EQ(mController.GetBrowserPanel(), nullptr);
    EXPECT_EQ(mController.GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"});
}

TEST_F(ControllerViewsTest, AClickClosesThePanelsUnlessAdditiveAndShowsTheResultButton)
{
    struct Case
    {
        const char* mName;
        SmartFilledController* mFilter;
        bool mClosePanels;
        bool mCommand;
        std::vector<std::string> mCalls;
    };
    const Case cases[] = {
        {"replacing click on a closing view",
         &mController.GetTypesFilter(),
         true,
         false,
         {"CloseFilterPanelsAfterChoice", "ShowHideResultButton 0"}},
        {"ctrl click", &mController.GetTypesFilter(), true, true, {"ShowHideResultButton 1"}},
        {"a view that stays open", &mController.GetTypesFilter(), false, false, {"ShowHideResultButton 0"}},
        {"multi-select category",
         &mController.GetCharacteristicsFilter(),
         true,
         false,
         {"ShowHideResultButton 1"}},
    };
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        panel.mCalls.clear();
        each.mFilter->OnItemClicked(each.mClosePanels, each.mCommand);
        EXPECT_EQ(panel.mCalls, each.mCalls);
    }
}

TEST_F(ControllerViewsTest, AnUnchoosableCategoryHidesItsViewsUnlessSomethingIsSelected)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    RecordingView& list = panel.View("List Designers Filter");
    RecordingView& home = panel.View("Home Designers Filter");
    home.mEnabled = false;
    FilterDesignersController& designers = mController.GetDesignersFilter();

    designers.SetChoosable(false);
    EXPECT_FALSE(list.mShown);
    EXPECT_FALSE(list.mVisible);
    EXPECT_FALSE(list.mOnlySelectedEnabled);
    EXPECT_TRUE(home.mShown) << "a disabled view is left alone";

    designers.SetSelectedNames({"Me"}, false);
    home.mUpdateWhileDisabled = true;
    designers.SetChoosable(false);
    EXPECT_TRUE(list.mVisible) << "the selection stays visible";
    EXPECT_TRUE(list.mOnlySelectedEnabled);
    EXPECT_FALSE(home.mShown) << "unless it asks to be updated while disabled";

    designers.SetChoosable(true);
    EXPECT_TRUE(list.mShown);
    EXPECT_FALSE(list.mOnlySelectedEnabled);
}

// ---- Per-type lists --------------------------------------------------------------------------------------

TEST_F(ControllerViewsTest, SubtypeListsShowTheSubtypesOfTheChosenTypes)
{
    WritePreset({"Voltage Garden", "Gravel Sub", "Bass", "Sub Bass", "Me", true, {}, ""});
    WritePreset({"Voltage Garden", "Glass Lead", "Lead", "Solo Lead", "Me", true, {}, ""});
    ASSERT_TRUE(Scan());
    mController.UpdateSmartFilledControllers(true);
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    RecordingView& subtypes = panel.View("List Subtypes Filter");
    FilterSubtypesController& filter = mController.GetSubtypesFilter();
    mController.GetTypesFilter().ToggleName("Bass", false, false);
    EXPECT_EQ(subtypes.mNames, (std::vector<std::string>{"Sub Bass", "Synth Bass"}));
    mController.GetTypesFilter().ClearSelection(false);
    EXPECT_TRUE(subtypes.mNames.empty()) << "no type chosen: no subtypes";

    // A subtype chosen without its type (from the keyboard) brings its type's subtypes.
    mController.GetTypesFilter().ClearSelection(false);
    filter.SetSelectedNames({"Solo Lead"}, false);
    EXPECT_EQ(subtypes.mNames, (std::vector<std::string>{"Mono Lead", "Solo Lead"}));

    // A view of one type's subtypes; a second one for that type replaces it.
    RecordingView first("Zoom Bass"), second("Zoom Bass");
    filter.AddTypeView("Bass", &first);
    EXPECT_EQ(first.mNames, (std::vector<std::string>{"Sub Bass", "Synth Bass"}));
    filter.AddTypeView("Bass", &second);
    EXPECT_TRUE(first.mRemoved);
    ASSERT_EQ(filter.GetTypeViews().size(), 1u);
    filter.OnViewDeleted(&second);
    EXPECT_EQ(filter.GetTypeViews().front().mView, nullptr) << "the binding keeps its name, not the view";
    mController.GetTypesFilter().ToggleName("Bass", false, false); // must not reach the deleted view

    // The cursor also goes to the first selected type's view.
    RecordingView third("Zoom Bass");
    filter.AddTypeView("Bass", &third);
    third.SetFilterController(&filter);
    filter.SetCurrentIndex(1, 0.0f);
    EXPECT_EQ(third.mHighlighted, 1);
    filter.ClearViews();
    EXPECT_EQ(third.mController, nullptr) << "an unbound view forgets its category";

    // With the category's "All" entry, hidden from its main list or not, each type's
    // subtypes start with it, in its views and for the keyboard's navigation.
    filter.SetAllEntry(true, true);
    EXPECT_EQ(filter.GetSubtypesOfType("Bass"), (std::vector<std::string>{"All", "Sub Bass", "Synth Bass"}));
    EXPECT_TRUE(filter.GetSubtypesOfType("Choir").empty()) << "a type without presets has no list";
    RecordingView fourth("Zoom Bass");
    filter.AddTypeView("Bass", &fourth);
    EXPECT_EQ(fourth.mNames, (std::vector<std::string>{"All", "Sub Bass", "Synth Bass"}));
    mController.GetTypesFilter().SetSelectedNames({"Bass"}, false);
    EXPECT_EQ(filter.GetNameAt(0), "All");
    EXPECT_EQ(filter.GetNameAt(2), "Synth Bass");
    filter.ClearViews();
}

TEST_F(ControllerViewsTest, CharacteristicListsShowOneTypeAndNavigationFollowsTheCurrentType)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    FilterCharacteristicsController& filter = mController.GetCharacteristicsFilter();
    RecordingView& styles = panel.View("List Characteristics Styles Filter");
    EXPECT_EQ(styles.mNames, (std::vector<std::string>{"Dark", "Warm"}));
    EXPECT_EQ(styles.mController, &filter);
    ASSERT_EQ(filter.GetTypeViews().size(), 1u);
    EXPECT_EQ(filter.GetTypeViews().front().mName, "Styles");

    struct Case
    {
        const char* mName;
        std::string mType;
        int mStepFrom;
        int mStepTo;
        std::string mNameAtZero;
    };
    const Case cases[] = {
        {"over the type's names", "Styles", 0, 1, "Dark"},
        {"a type without names falls back to the whole list", "Genres", 0, 1, filter.GetNames().at(0)},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        filter.SetCurrentType(each.mType);
        EXPECT_EQ(filter.StepAvailableIndex(each.mStepFrom, 1, true), each.mStepTo);
        EXPECT_EQ(filter.GetNameAt(0), each.mNameAtZero);
    }
    filter.SetCurrentType("Styles");
    EXPECT_EQ(filter.IndexOfName("Warm"), 1);
    EXPECT_EQ(filter.IndexOfName("Nothing"), 0);
    filter.SetCurrentIndex(1, 0.0f);
    EXPECT_EQ(styles.mHighlighted, 1);

    // Binding a view of the same name again replaces the first.
    RecordingView again("List Characteristics Styles Filter");
    filter.AddTypeView("Styles", &again);
    EXPECT_TRUE(styles.mRemoved);
    EXPECT_EQ(again.mNames, (std::vector<std::string>{"Dark", "Warm"}));
    filter.ClearViews();
    EXPECT_TRUE(filter.GetTypeViews().empty());
}

// ---- Banks
// -------------------------------------------------------------------------------------------------

TEST_F(ControllerViewsTest, TheHomeBankListHidesALoneFactoryBankAndStoreIconsAreCopiedOnce)
{
    RecordingPanel panel(kFullPanel);
    RecordingView& list = panel.View("List Packs Filter");
    const boost::filesystem::path images = Root() / "images";
    const boost::filesystem::path icons = Root() / "icons";
    boost::filesystem::create_directories(images);
    boost::filesystem::create_directories(icons);
    list.mImageFolder = images.string();
    mController.setBrowserComponent(&panel);
    RecordingView& home = panel.View("Home Banks Filter");
    EXPECT_EQ(home.mNames, list.mNames);

    // The store knows "Patch Stories" as product 42, its icon in the icons folder.
    std::ofstream(icons / "42.png") << "store icon";
    mController.GetModel().GetDatabase().Execute(
        {"INSERT INTO Purchasable_Packs (product_id, name, baseline, description, icons_folder) "
         "VALUES (42, 'Patch Stories', '', '', ?)",
         {(icons.string() + "/")}});
    mController.UpdateSmartFilledControllers(false);
    EXPECT_GT(list.mSummaryUpdates, 0) << "a bank list's summary follows its names";
    EXPECT_EQ(mController.GetPacksFilter().GetStorePacks().count("Patch Stories"), 1u);
    list.mImages["Patch Stories"] = (images / "Patch Stories.png").string();
    EXPECT_EQ(mController.GetPacksFilter().GetImageForName("Patch Stories"), list.mImages["Patch Stories"]);
    const auto read = [](const boost::filesystem::path& path)
    {
        std::ifstream in(path.string());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(images / "Patch Stories.png"), "store icon");
    std::ofstream(icons / "42.png") << "newer icon";
    (void)mController.GetPacksFilter().GetImageForName("Patch Stories");
    EXPECT_EQ(read(images / "Patch Stories.png"), "store icon") << "an icon in place is not overwritten";

    // Only the "Factory" bank left: the home list shows none.
    mController.GetPacksFilter().SetHomeView(nullptr);
    RecordingView factoryOnly("Home Banks Filter");
    Database& database = mController.GetModel().GetDatabase();
    ASSERT_EQ(
        database.execute("UPDATE Packs SET name = 'Factory' WHERE key_id = (SELECT MIN(key_id) FROM Packs)"),
        0);
    ASSERT_EQ(database.execute("UPDATE Preset_Id SET pack = (SELECT MIN(key_id) FROM Packs)"), 0);
    mController.UpdateSmartFilledControllers(false);
    ASSERT_EQ(mController.GetPacksFilter().GetNames(), std::vector<std::string>{"Factory"});
    mController.GetPacksFilter().SetHomeView(&factoryOnly);
    EXPECT_TRUE(factoryOnly.mNames.empty());
    EXPECT_EQ(list.mNames, std::vector<std::string>{"Factory"});
    mController.GetPacksFilter().SetHomeView(nullptr);
}

// ---- Filter state and questions -------------------------------------------------------------------------

TEST_F(ControllerViewsTest, ActiveFiltersCountEverythingButALoneType)
{
    struct Case
    {
        const char* mName;
        std::function<void(PresetBrowserController&)> mSetUp;
        bool mActive;
        bool mBesidesTypes;
    };
    const Case cases[] = {
        {"nothing", [](PresetBrowserController&) {}, false, false},
        {"one type", [](PresetBrowserController& c) { c.GetTypesFilter().ToggleName("Pad", false, false); },
         false, false},
        {"two types",
         [](PresetBrowserController& c) {
             c.GetTypesFilter().SetSelectedNames({"Pad", "Lead"}, false);
         },
         true, false},
        {"a bank", [](PresetBrowserController& c) { c.GetPacksFilter().ToggleName("My Bank", false, false); },
         true, true},
        {"a search", [](PresetBrowserController& c) { c.SetSearchText("pad"); }, true, true},
        {"the sound banks do not count",
         [](PresetBrowserController& c) { c.GetSoundBanksFilter().ToggleName("My Bank", false, false); },
         false, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        mController.ClearFilters(true);
        each.mSetUp(mController);
        EXPECT_EQ(mController.HasActiveFilters(), each.mActive);
        EXPECT_EQ(mController.HasActiveFiltersBesidesTypes(), each.mBesidesTypes);
    }
}

TEST_F(ControllerViewsTest, ClearingKeepsTheSoundBanksUnlessEverythingGoesAndResetsThePanel)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    mController.GetSoundBanksFilter().ToggleName("My Bank", false, false);
    mController.GetTypesFilter().ToggleName("Pad", false, false);
    panel.mSelectedRows = 2;
    mController.ClearFilters(false);
    EXPECT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty());
    EXPECT_EQ(mController.GetSoundBanksFilter().GetSelectedNames(), std::vector<std::string>{"My Bank"});
    const std::string row = "SelectRow " + std::to_string(mController.GetModel().GetCurrentRow());
    EXPECT_EQ(panel.mCalls, (std::vector<std::string>{"ClearSearchAndActiveFilters", "ShowBanksPanel 0", row,
                                                      "OnResultSelectionChanged"}));
    panel.mSelectedRows = 1;
    panel.mCalls.clear();
    mController.ClearFilters(true);
    EXPECT_TRUE(mController.GetSoundBanksFilter().GetSelectedNames().empty());
    EXPECT_EQ(panel.mCalls.size(), 3u) << "one selected row: the model keeps its selection";
}

/// A panel whose home page may be showing, keeping the pages it is asked to open.
class PagedPanel : public RecordingPanel
{
public:
    PagedPanel() : RecordingPanel(kFullPanel) {}
    WidgetState GetWidgetState(const std::string& name) const override
    {
        return name == "Home Page Button" && mHomeShown ? WidgetState::On : WidgetState::Off;
    }
    void OpenGuiPage(const std::string& signal) override { mCalls.push_back(signal); }
    bool RefreshToggledPanelShowing() override
    {
        mCalls.push_back("RefreshToggledPanelShowing");
        return false;
    }
    bool mHomeShown = false;
};

TEST_F(ControllerViewsTest, AStepShowsItsPendingRowAndLeavesTheHomePage)
{
    PagedPanel panel;
    mController.setBrowserComponent(&panel);
    mController.RefreshPresetList(true, true);
    mController.LoadPresetAtRow(1);
    struct Case
    {
        const char* mName;
        bool mHomeShown;
        std::vector<std::string> mPages;
    };
    const Case cases[] = {
        {"on the lists", false, {}},
        {"on the home page",
         true,
         {"OpenGuiPageLibrary", "RefreshToggledPanelShowing", "OpenGuiPageExplore"}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        panel.mHomeShown = each.mHomeShown;
        panel.mCalls.clear();
        (void)mController.GetRelativePreset(1, 0.0f);
        std::vector<std::string> expected = each.mPages;
        expected.push_back("SelectRow " + std::to_string(mController.GetModel().mPendingRow));
        EXPECT_EQ(panel.mCalls, expected);
    }
    EXPECT_EQ(mController.GetModel().mPendingRow, 3) << "two steps from row 1";
}

TEST_F(ControllerViewsTest, ThePanelShowsTheCurrentPresetsRowOrNoSelectionWhenItIsNotListed)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    mController.RefreshPresetList(true, true);
    ASSERT_TRUE(mController.LoadPresetAtRow(RowOf("Ember Keys")));

    // Only the user banks: the current preset is still listed, at its new row.
    panel.mCalls.clear();
    mController.SetBrowseMode(ePresetListUserBanks, false);
    ASSERT_FALSE(panel.mCalls.empty());
    EXPECT_EQ(panel.mCalls.back(), "SelectRow " + std::to_string(RowOf("Ember Keys")));
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), RowOf("Ember Keys"));

    // A preset loaded from elsewhere that the list does not hold leaves nothing selected.
    PresetData elsewhere;
    elsewhere.mId = PresetDataId("Elsewhere", "Far Away", "Bass", "Me");
    elsewhere.mId.mInstrumentId = kProductInstrumentId;
    mManager.SetCurrentPreset(elsewhere, (Root() / "elsewhere").string(), 0);
    panel.mCalls.clear();
    mController.NotifyPresetLoaded(0);
    EXPECT_EQ(panel.mCalls, std::vector<std::string>{"SelectRow -1"});
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), -1);
    mController.ClearBrowserComponent();
}

TEST_F(ControllerViewsTest, ARefreshPublishesTheNewSelectionOnlyAfterAMultipleOne)
{
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    for (const int selected : {0, 1, 2, 5})
    {
        SCOPED_TRACE(selected);
        panel.mSelectedRows = selected;
        panel.mCalls.clear();
        mController.RefreshPresetList(true, true);
        const std::vector<std::string> published =
            selected > 1 ? std::vector<std::string>{"OnResultSelectionChanged"} : std::vector<std::string>{};
        EXPECT_EQ(panel.mCalls, published);
    }
    mController.ClearBrowserComponent();
}

TEST_F(ControllerViewsTest, AChosenPresetOpensTheInstrumentPageButTheFirstResultDoesNot)
{
    PagedPanel panel;
    mController.setBrowserComponent(&panel);
    mController.RefreshPresetList(true, true);
    const auto pages = [&]
    {
        std::vector<std::string> opened;
        for (const std::string& call : panel.mCalls)
            if (call.rfind("OpenGuiPage", 0) == 0)
                opened.push_back(call);
        return opened;
    };
    panel.mCalls.clear();
    mController.LoadFirstResult();
    EXPECT_TRUE(pages().empty()) << "a list change loads its first result where the user browses";
    panel.mCalls.clear();
    (void)mController.GetRelativePreset(2, 0.0f);
    mController.LoadSelectedPreset();
    EXPECT_EQ(pages(), std::vector<std::string>{"OpenGuiPageInstrument"});
    EXPECT_EQ(mController.GetModel().GetCurrentRow(), 2);
}

TEST_F(ControllerViewsTest, TheToolbarsQuestionsAreAnswered)
{
    EXPECT_EQ(mController.GetTotalPresetCount(), 6u);
    EXPECT_EQ(mController.GetInstrumentPresetCount(), 6u);
    EXPECT_EQ(mController.GetDefaultPresetName(), "Default");
    EXPECT_EQ(boost::filesystem::path(mController.GetDefaultPresetPath()),
              boost::filesystem::path(mFile.Folder()) / GetInstrumentName(kProductInstrumentId, true) /
                  "Factory" / "Factory" / "Default");
    EXPECT_TRUE(mController.HasSingleSelection()) << "no panel";
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    panel.mSelectedRows = 2;
    EXPECT_FALSE(mController.HasSingleSelection());

    struct PatternCase
    {
        std::string mExtension, mBackup, mPattern;
    };
    for (const PatternCase& each : std::vector<PatternCase>{{"tvx", "tvxbak", "*.tvx;*.tvxbak"},
                                                            {"tvx", "", "*.tvx"},
                                                            {"", "tvxbak", "*.tvxbak"},
                                                            {"", "", ""}})
    {
        mController.SetPresetExtensions(each.mExtension, each.mBackup);
        mController.BuildImportFilePattern();
        EXPECT_EQ(mController.GetImportFilePattern(), each.mPattern);
    }

    struct OverwriteCase
    {
        const char* mName;
        bool mFactory;
        int mPlaylist;
        bool mCanOverwrite;
    };
    for (const OverwriteCase& each :
         std::vector<OverwriteCase>{{"user preset", false, 0, true},
                                    {"factory preset", true, 0, false},
                                    {"factory preset of a playlist", true, 1, true}})
    {
        SCOPED_TRACE(each.mName);
        mManager.GetCurrentPreset().mId.mIsFactory = each.mFactory;
        mManager.GetCurrentPreset().mId.mPlaylistPreset = each.mPlaylist;
        EXPECT_EQ(mController.CanOverwriteCurrentPreset(), each.mCanOverwrite);
        EXPECT_EQ(mController.CanSavePreset(), each.mCanOverwrite);
        EXPECT_EQ(mController.IsCurrentPresetOutsidePlaylist(), each.mPlaylist == 0);
    }
    PresetBrowserController none(mFile.Path(), nullptr, {"Tarvex3"});
    EXPECT_FALSE(none.CanOverwriteCurrentPreset());
}

// ---- The active-filters bar ------------------------------------------------------------------------

TEST_F(ControllerViewsTest, TheActiveFiltersBarFollowsEveryChoiceAndIsForgottenWithThePanel)
{
    RecordingBar bar;
    RecordingPanel panel(kFullPanel);
    panel.mBar = &bar;
    mController.setBrowserComponent(&panel);
    EXPECT_EQ(bar.mModel, &mController.GetActiveFiltersModel());
    EXPECT_EQ(bar.mShown, 1) << "binding shows the current choices";
    EXPECT_TRUE(bar.mEntries.empty());

    using Entries = std::vector<ActiveFilterEntry>;
    struct Case
    {
        const char* mName;
        std::function<void(PresetBrowserController&)> mChange;
        Entries mEntries;
    };
    const Case cases[] = {
        {"a click on a type",
         [](PresetBrowserController& c) { c.GetTypesFilter().ToggleName("Pad", false, true); },
         {{"Types", "Pad"}}},
        {"an added bank",
         [](PresetBrowserController& c) { c.GetPacksFilter().ToggleName("My Bank", true, true); },
         {{"Types", "Pad"}, {"Banks", "My Bank"}}},
        {"a second click takes the type back",
         [](PresetBrowserController& c) { c.GetTypesFilter().ToggleName("Pad", false, true); },
         {{"Banks", "My Bank"}}},
        {"a bank made afresh refreshes the bar",
         [](PresetBrowserController& c)
         {
             boost::filesystem::path folder;
             c.GetPacksFilter().SetSelectedNames({"Patch Stories"}, false);
             c.CreateBank("Fresh", folder);
         },
         {{"Banks", "Patch Stories"}}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        const int before = bar.mShown;
        each.mChange(mController);
        EXPECT_GT(bar.mShown, before);
        EXPECT_EQ(bar.mEntries, each.mEntries);
        EXPECT_EQ(mController.GetActiveFiltersModel().GetEntries(), each.mEntries);
    }

    // The bar goes with its panel: the model must not reach it afterwards.
    mController.ClearBrowserComponent();
    EXPECT_EQ(bar.mModel, nullptr);
    const int shown = bar.mShown;
    mController.GetTypesFilter().ToggleName("Lead", false, true);
    EXPECT_EQ(bar.mShown, shown);
    EXPECT_EQ(mController.GetActiveFiltersModel().GetEntries(),
              (Entries{{"Banks", "Patch Stories"}, {"Types", "Lead"}}))
        << "entries keep the order they were chosen in";
}

TEST_F(ControllerViewsTest, ActiveFiltersKeepTheirPlacesAndAClosedOneLeavesItsFilter)
{
    RecordingBar bar;
    RecordingPanel panel(kFullPanel);
    panel.mBar = &bar;
    mController.setBrowserComponent(&panel);
    ActiveFiltersModel& model = mController.GetActiveFiltersModel();
    using Entries = std::vector<ActiveFilterEntry>;
    mController.GetTypesFilter().ToggleName("Pad", true, true);
    mController.GetPacksFilter().ToggleName("My Bank", true, true);
    mController.GetTypesFilter().ToggleName("Bass", true, true);
    EXPECT_EQ((Entries{{"Types", "Pad"}, {"Banks", "My Bank"}, {"Types", "Bass"}}), model.GetEntries())
        << "a later choice goes at the end, not with its category";
    mController.GetTypesFilter().ToggleName("Pad", true, true);
    EXPECT_EQ((Entries{{"Banks", "My Bank"}, {"Types", "Bass"}}), model.GetEntries());

    // Closing a chip takes its value out of its filter.
    model.RemoveEntry(1, true);
    EXPECT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty());
    EXPECT_EQ((Entries{{"Banks", "My Bank"}}), model.GetEntries());
    model.RemoveEntry(5, true);
    EXPECT_EQ(1u, model.GetEntries().size()) << "an index out of range changes nothing";
    EXPECT_FALSE(model.AddEntry({"Banks", "My Bank", kFilterBanks})) << "one entry per category and value";
    model.RemoveEntry(0, true);
    EXPECT_TRUE(model.GetEntries().empty());
    EXPECT_TRUE(mController.GetPacksFilter().GetSelectedNames().empty());
    mController.ClearBrowserComponent();
}

TEST_F(ControllerViewsTest, AChosenValueOfAFilterThatCannotBeChosenAnyMoreIsDeselected)
{
    RecordingBar bar;
    RecordingPanel panel(kFullPanel);
    panel.mBar = &bar;
    mController.setBrowserComponent(&panel);
    ActiveFiltersModel& model = mController.GetActiveFiltersModel();
    using Entries = std::vector<ActiveFilterEntry>;
    mController.GetTypesFilter().ToggleName("Pad", true, true);
    mController.GetPacksFilter().ToggleName("My Bank", true, true);
    ASSERT_EQ((Entries{{"Types", "Pad"}, {"Banks", "My Bank"}}), model.GetEntries());

    mController.GetTypesFilter().mEnabled = false;
    model.Refresh();
    EXPECT_TRUE(mController.GetTypesFilter().GetSelectedNames().empty()) << "the value leaves its filter";
    EXPECT_EQ((Entries{{"Banks", "My Bank"}}), model.GetEntries());
    EXPECT_EQ((Entries{{"Banks", "My Bank"}}), bar.mEntries) << "the bar shows what is left";
    mController.GetTypesFilter().mEnabled = true;
    mController.ClearBrowserComponent();
}

TEST_F(ControllerViewsTest, ThePanelsBarIsBoundEvenWhenItsListsAreRefused)
{
    RecordingBar bar;
    RecordingPanel panel({"List Types Filter"});
    panel.mBar = &bar;
    EXPECT_THROW(mController.setBrowserComponent(&panel), Quenmar::CException);
    EXPECT_EQ(bar.mModel, &mController.GetActiveFiltersModel());
    // Hiding the browser forgets the bar as well as the lists.
    mController.SetBrowserShown(false);
    EXPECT_EQ(bar.mModel, nullptr);
    EXPECT_EQ(mController.GetActiveFiltersModel().GetView(), nullptr);
}

// ---- Saving into a part ------------------------------------------------------------------------------

namespace
{
/// A preset manager that records the saves it is asked for.
class SavingManager : public Testing::QuietPresetManager
{
public:
    bool SavePreset(const PresetData& identity, unsigned part, bool makeCurrent) override
    {
        mSaves.push_back({identity, part, makeCurrent});
        return true;
    }
    struct Save
    {
        PresetData mPreset;
        unsigned mPart;
        bool mMakeCurrent;
    };
    std::vector<Save> mSaves;
};
} // namespace

TEST(ControllerSaveIntoPartTest, TheIdentityGoesToTheWholePresetOrItsPartAndIncompleteOnesAreRefused)
{
    TempDatabase file;
    SavingManager manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    PresetDataId& current = manager.GetCurrentPreset().mId;
    current.mName = "Old";
    current.mPack = "Old Bank";
    current.mInstrumentId = 26;
    current.mMode = PresetDataId::eMode_Single;

    const auto identity = [](const std::string& name, const std::string& bank)
    {
        PresetDataId id;
        id.mName = name;
        id.mPack = bank;
        return id;
    };
    struct Case
    {
        const char* mName;
        PresetDataId mIdentity;
        unsigned mPart;
        bool mSaved;
    };
    const Case cases[] = {
        {"the whole preset", identity("New", "My Bank"), 0, true},
        {"a part of a single", identity("New", "My Bank"), 1, true},
        {"no name", identity("", "My Bank"), 0, false},
        {"no bank", identity("New", ""), 0, false},
        {"a part the preset cannot have", identity("New", "My Bank"), 3, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        manager.mSaves.clear();
        EXPECT_EQ(controller.SavePresetIntoPart(each.mIdentity, each.mPart), each.mSaved);
        ASSERT_EQ(manager.mSaves.size(), each.mSaved ? 1u : 0u);
        if (!each.mSaved)
            continue;
        const SavingManager::Save& save = manager.mSaves.front();
        EXPECT_EQ(save.mPart, each.mPart);
        EXPECT_TRUE(save.mMakeCurrent);
        EXPECT_EQ(save.mPreset.mId.mName, "New");
        EXPECT_EQ(save.mPreset.mId.mPack, "My Bank");
        if (each.mPart == 0)
        {
            EXPECT_EQ(save.mPreset.mId.mInstrumentId, 5) << "saved as this instrument";
        }
    }
    PresetBrowserController alone(file.Path(), nullptr, {"Tarvex3"});
    EXPECT_FALSE(alone.SavePresetIntoPart(identity("New", "My Bank"), 0));
}

// ---- Usage statistics ------------------------------------------------------------------------------------

namespace
{
/// A preset manager that records the usage events it is told, with their contents.
class UsageManager : public Testing::QuietPresetManager
{
public:
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  const nlohmann::json& content, int revision) override
    {
        mEvents.push_back(category + "/" + event + " " + content.dump() + " r" + std::to_string(revision));
    }
    std::vector<std::string> mEvents;
};
} // namespace

TEST(ControllerUsageTest, ASearchIsReportedWithItsTextAndASaveWithTheCurrentIdentity)
{
    TempDatabase file;
    UsageManager manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    controller.SetSearchText("warm pad");
    controller.SetSearchText(""); // clearing the search is no search
    PresetDataId& current = manager.GetCurrentPreset().mId;
    current.mName = "Old";
    current.mPack = "Old Bank";
    current.mInstrumentId = 5;
    SaveRequest whole;
    controller.CheckSaveAllowed(whole);
    SaveRequest part;
    part.mPartIndex = 1;
    controller.CheckSaveAllowed(part);
    const std::string identity = current.ToJson().dump();
    EXPECT_EQ(manager.mEvents,
              (std::vector<std::string>{"Filter/Search \"warm pad\" r1", "Preset/Save As " + identity + " r1",
                                        "Preset/Save As Part " + identity + " r1"}));
}

TEST(ControllerUsageTest, AChosenFilterNameAndALikeAreReportedWithWhatWasChosen)
{
    TempDatabase file;
    UsageManager manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    const FixturePreset& user = kPresets[4];
    const auto path = WriteFixturePreset(controller.GetModel().GetPresetsFolder(), user);
    controller.Init(false);
    controller.ActivateList();
    const std::string key = std::to_string(controller.GetModel().GetDatabase().QueryInt(
        SqlStatement{"SELECT key_id FROM Preset_Id WHERE name = ?", {user.mName}}));
    manager.mEvents.clear();

    controller.GetTypesFilter().ToggleName(user.mType, false, false);
    controller.GetTypesFilter().ToggleName(user.mType, false, false); // a deselection chooses nothing
    controller.GetCharacteristicsFilter().ToggleName("Dark", true, false);
    ASSERT_TRUE(controller.SetFavorite(key, true, false, -1, true));
    ASSERT_TRUE(controller.SetFavorite(key, false, false, -1, true));
    EXPECT_FALSE(controller.SetFavorite("424242", true, false, -1, true)); // no preset, no event

    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::eReadDefault));
    const std::string identity = read.mId.ToJson().dump();
    EXPECT_NE(identity.find("\"preset_name\":\"Ember Keys\""), std::string::npos) << identity;
    EXPECT_EQ(
        manager.mEvents,
        (std::vector<std::string>{"Filter/Types \"Keys\" r1", "Filter/Styles \"Dark\" r1",
                                  "Preset/Liked " + identity + " r1", "Preset/Unliked " + identity + " r1"}));
}

// ---- The panel's list settings, the main toolbar and the browser's keys ---------------------------------

/// A preset manager whose slot settings are a map (absent keys are not stored).
class PreferencesManager : public Testing::QuietPresetManager
{
public:
    bool GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const override
    {
        const auto found = mSettings.find(key);
        if (slot != 0 || found == mSettings.end())
            return false;
        out = found->second;
        return true;
    }
    std::map<std::string, int> mSettings;
};

TEST(ControllerPanelTest, TheStoredListSettingsReachTheBoundPanel)
{
    struct Case
    {
        const char* mName;
        std::map<std::string, int> mStored;
        int mThirdColumn;
        std::optional<bool> mFavoritesFirst;
        bool mFeatured;
    };
    const std::string column = PresetBrowserController::kThirdColumnPreference;
    const std::string favorites = PresetBrowserController::kFavoritesFirstPreference;
    const std::string featured = PresetBrowserController::kFeaturedPreference;
    const Case cases[] = {
        {"nothing stored: designer, favourites untouched, featured on", {}, 0, std::nullopt, true},
        {"the bank column, favourites first, featured off",
         {{column, 1}, {favorites, 1}, {featured, 0}},
         1,
         true,
         false},
        {"an unknown column kind shows the designer", {{column, 2}}, 0, std::nullopt, true},
        {"a negative kind too", {{column, -1}, {favorites, 0}}, 0, false, true},
        {"featured stored on", {{featured, 3}}, 0, std::nullopt, true},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        TempDatabase file;
        PreferencesManager manager;
        manager.mSettings = each.mStored;
        PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
        controller.ApplyResultListPreferences(); // no panel: nothing to reach
        RecordingPanel panel(kFullPanel);
        controller.setBrowserComponent(&panel);
        controller.ApplyResultListPreferences();
        ASSERT_EQ(panel.mPreferences.size(), 1u);
        EXPECT_EQ(panel.mPreferences[0].mThirdColumnKind, each.mThirdColumn);
        EXPECT_EQ(panel.mPreferences[0].mFavoritesFirst, each.mFavoritesFirst);
        EXPECT_EQ(panel.mPreferences[0].mFeaturedFirst, each.mFeatured);
        controller.ClearBrowserComponent();
    }
}

/// A toolbar whose preset list shows or not.
class ShowingToolbar : public IBrowserToolbar
{
public:
    bool IsPresetListShown() const override { return mShown; }
    bool mShown = false;
};

TEST_F(ControllerViewsTest, TheMainToolbarIsKeptAndAskedWhetherItsPresetListShows)
{
    EXPECT_FALSE(mController.IsToolbarPresetListShown()) << "no toolbar yet";
    try
    {
        mController.SetToolbarBrowser(nullptr);
        ADD_FAILURE() << "a null toolbar is refused";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Failed to load toolbar browser");
    }
    ShowingToolbar toolbar;
    mController.SetToolbarBrowser(&toolbar);
    EXPECT_EQ(mController.GetToolbarBrowser(), &toolbar);
    EXPECT_FALSE(mController.IsToolbarPresetListShown());
    toolbar.mShown = true;
    EXPECT_TRUE(mController.IsToolbarPresetListShown());
}

/// A playlist controller in playlist mode that records its steps.
class SteppingPlaylist : public IPlaylistController
{
public:
    std::string GetCurrentPlaylistName() const override { return "Set"; }
    std::string GetCurrentEntryId() const override { return {}; }
    bool HasPlaylistNamed(const std::string&) const override { return true; }
    void SetCurrentPlaylist(const std::string&) override {}
    bool SelectEntryById(const std::string&) override { return true; }
    void SelectEntry(int, int, bool) override {}
    bool IsActive() const override { return mActive; }
    void LoadNextPreset() override { mSteps.push_back("next"); }
    void LoadPreviousPreset() override { mSteps.push_back("previous"); }
    bool mActive = true;
    std::vector<std::string> mSteps;
};

TEST_F(ControllerViewsTest, TheArrowKeysStepThroughAPlaylistOnlyInPlaylistMode)
{
    constexpr int kReturnKey = 13;
    EXPECT_FALSE(mController.HandleBrowserKey(PresetBrowserController::kKeyDown)) << "no playlist controller";
    SteppingPlaylist playlist;
    mController.SetPlaylistController(&playlist);
    struct Case
    {
        int mKey;
        bool mHandled;
        const char* mStep;
    };
    const Case cases[] = {
        {PresetBrowserController::kKeyDown, true, "next"},
        {PresetBrowserController::kKeyUp, true, "previous"},
        {kReturnKey, false, nullptr},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mKey);
        playlist.mSteps.clear();
        EXPECT_EQ(mController.HandleBrowserKey(each.mKey), each.mHandled);
        EXPECT_EQ(playlist.mSteps,
                  each.mStep != nullptr ? std::vector<std::string>{each.mStep} : std::vector<std::string>{});
    }
    playlist.mActive = false;
    playlist.mSteps.clear();
    EXPECT_FALSE(mController.HandleBrowserKey(PresetBrowserController::kKeyDown)) << "playlist mode ended";
    EXPECT_TRUE(playlist.mSteps.empty());
    mController.SetPlaylistController(nullptr);
}

TEST_F(ControllerViewsTest, AnItemsDescriptionGoesToThePanelWithTheImageItsViewsKnow)
{
    SmartFilledController& packs = mController.GetPacksFilter();
    FilterItemDescription item;
    item.mCentreX = 120;
    item.mCentreY = 40;
    item.mText = "Keys";
    item.mValue = 0.5f;
    item.mLastInRow = true;
    packs.ShowItemDescription(&item); // no panel bound: nothing happens
    RecordingPanel panel(kFullPanel);
    mController.setBrowserComponent(&panel);
    panel.View("List Packs Filter").mImages["Keys"] = "/images/Keys.png";
    packs.ShowItemDescription(nullptr);
    EXPECT_TRUE(panel.mDescriptions.empty()) << "no item, no description";
    packs.ShowItemDescription(&item);
    ASSERT_EQ(panel.mDescriptions.size(), 1u);
    const FilterItemDescription& shown = panel.mDescriptions[0];
    EXPECT_EQ(shown.mText, "Keys");
    EXPECT_EQ(shown.mImagePath, "/images/Keys.png");
    EXPECT_EQ(shown.mCentreX, 120);
    EXPECT_EQ(shown.mCentreY, 40);
    EXPECT_FLOAT_EQ(shown.mValue, 0.5f);
    EXPECT_FALSE(shown.mFirstInRow);
    EXPECT_TRUE(shown.mLastInRow);
    mController.ClearBrowserComponent();
}

TEST(ControllerViewsEmptyTest, AnEmptyDatabaseCountsNoPresets)
{
    TempDatabase file;
    Testing::QuietPresetManager manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    EXPECT_EQ(controller.GetTotalPresetCount(), 0u);
}

// ---- The filter rows: each place that lists the filters reaches every row ----------------

/// The node of that kind anywhere below `node`; null when none.
const Subvisitable* FindBrowseNode(const Subvisitable& node, int kind)
{
    if (node.mKind == kind)
        return &node;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (const Subvisitable* found = FindBrowseNode(*node.ChildAt(i), kind))
            return found;
    return nullptr;
}

/// Every view name of the rows, the home lists and one list per characteristic type.
std::vector<std::string> RowViewNames()
{
    std::vector<std::string> names = {"List Characteristics Styles Filter"};
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        for (const char* name : row.mViews.mViews)
            if (name != nullptr)
                names.emplace_back(name);
        if (row.mViews.mHome != nullptr)
            names.emplace_back(row.mViews.mHome);
    }
    return names;
}

class FilterRowsTest : public BrowserControllerFixture
{
protected:
    void SetUp() override
    {
        BrowserControllerFixture::SetUp();
        // The fixture's presets name no artist: one that does gives the artists' filter a name.
        PresetData preset;
        preset.mId.mName = "Tribute Lead";
        preset.mId.mPack = "Voltage Garden";
        preset.mId.mType = "Lead";
        preset.mId.mSubtype = "Mono Lead";
        preset.mId.mSoundDesigner = "Pell Ashwyne";
        preset.mId.mArtist = "Ashwyne Tribute";
        preset.mId.mIsFactory = true;
        preset.mId.mInstrumentId = kProductInstrumentId;
        const boost::filesystem::path path = FileOf("Voltage Garden", "Tribute Lead", true);
        ASSERT_TRUE(PresetData::WritePresetFile(path, preset));
        ASSERT_TRUE(Scan());
        mController.UpdateSmartFilledControllers(false);
    }

    /// The filter's first name, selected alone. A filter that lists none of
    /// its table's names (the designers list only the prolific) gets the
    /// table's first one as a name the user made.
    std::string SelectFirstName(const BrowserFilterRow& row)
    {
        SmartFilledController& filter = mController.GetFilter(row.mFilter);
        if (filter.GetNames().empty())
        {
            std::string name;
            mController.GetModel().GetDatabase().Execute(
                SqlStatement{std::string("SELECT name FROM ") + row.mTable + " ORDER BY name LIMIT 1", {}},
                [&name](int count, const char* const* values)
                {
                    if (count >= 1 && values[0] != nullptr)
                        name = values[0];
                });
            filter.AddName(name);
        }
        if (filter.GetNames().empty())
            return {};
        filter.SetSelectedNames({filter.GetNames().front()}, false);
        return filter.GetNames().front();
    }
};

TEST_F(FilterRowsTest, EachRowIsSetUpBoundAndBrowsed)
{
    RecordingPanel panel(RowViewNames());
    RecordingBar bar;
    panel.mBar = &bar;
    mController.setBrowserComponent(&panel);
    std::set<const SmartFilledController*> filters;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        SmartFilledController& filter = mController.GetFilter(row.mFilter);
        SCOPED_TRACE(row.mTitle);
        EXPECT_TRUE(filters.insert(&filter).second) << "one filter per row";
        EXPECT_EQ(filter.GetTitle(), row.mTitle);
        EXPECT_EQ(filter.GetAlias(), row.mAlias);
        for (const char* name : row.mViews.mViews)
        {
            if (name != nullptr)
            {
                EXPECT_EQ(panel.View(name).mController, &filter) << name;
            }
        }
        if (row.mViews.mHome != nullptr)
        {
            EXPECT_EQ(panel.View(row.mViews.mHome).mController, &filter) << row.mViews.mHome;
            EXPECT_EQ(filter.GetHomeView(), &panel.View(row.mViews.mHome));
        }
        if (row.mViews.mPerCharacteristicType)
        {
            EXPECT_EQ(panel.View("List Characteristics Styles Filter").mController, &filter);
        }
        // A filter switched off (the instruments without a listed variation) has no node.
        const Subvisitable* node = FindBrowseNode(mController.GetBrowseRoot(), row.mBrowse.mKind);
        if (row.mBrowse.mKind >= 0 && filter.mEnabled)
        {
            ASSERT_NE(node, nullptr) << "a browse node";
            EXPECT_EQ(node->mFilter, &filter);
            EXPECT_EQ(node->mWidget, row.mBrowse.mWidget);
            const Subvisitable* parent = node->mParent;
            if (row.mBrowseParent == row.mFilter)
            {
                EXPECT_EQ(parent, &mController.GetBrowseRoot());
            }
            else
            {
                EXPECT_EQ(parent->mFilter, &mController.GetFilter(row.mBrowseParent));
            }
        }
        else if (row.mBrowse.mKind >= 0)
        {
            EXPECT_EQ(node, nullptr);
        }
    }
    // The favourites' branch sits between the root nodes of lower and higher rank.
    std::vector<int> kinds;
    for (int i = 0; i < mController.GetBrowseRoot().ChildCount(); ++i)
        kinds.push_back(mController.GetBrowseRoot().ChildAt(i)->mKind);
    const auto favorites = std::find(kinds.begin(), kinds.end(), eBrowseMyFavorites);
    ASSERT_NE(favorites, kinds.end());
    for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
        for (const BrowserFilterRow& row : kBrowserFilterRows)
        {
            if (row.mBrowse.mKind == *kind)
            {
                EXPECT_EQ(kind < favorites, row.mBrowse.mRank < kBrowseFavoritesRank) << row.mTitle;
            }
        }
    mController.ClearBrowserComponent();
}

TEST_F(FilterRowsTest, EachRowReachesTheListTheRecountTheBarAndTheClear)
{
    RecordingPanel panel(RowViewNames());
    RecordingBar bar;
    panel.mBar = &bar;
    mController.setBrowserComponent(&panel);
    mController.RefreshPresetList(true, false);
    const std::string unfiltered = mController.GetLastWhere().mText;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        SmartFilledController& filter = mController.GetFilter(row.mFilter);
        SCOPED_TRACE(row.mTitle);
        if (!filter.mEnabled)
            continue;
        const std::string name = SelectFirstName(row);
        ASSERT_FALSE(name.empty()) << "the fixture gives every filter a name";

        // Its selection reaches the preset list's condition (the subtypes' through the types').
        mController.RefreshPresetList(true, false);
        const bool ownPart = row.mWhereSeparator != nullptr || row.mRecountedWith != row.mFilter;
        EXPECT_EQ(mController.GetLastWhere().mText != unfiltered, ownPart);

        // The recount of matching names reaches it, through its leader for a follower.
        const BrowserFilterRow& leader = FilterRowOf(row.mRecountedWith);
        if (leader.mRecountStep != nullptr)
        {
            filter.SetMatchingNames({});
            SmartFilledController& asking = mController.GetFilter(leader.mFilter);
            asking.mWantsMatchingNames = true;
            mController.UpdateSmartFilledMatchingNames();
            asking.mWantsMatchingNames = false;
            EXPECT_TRUE(filter.IsMatchingName(name)) << "recounted";
        }

        // The active-filters bar shows it under its code, and closing the entry deselects it.
        ActiveFiltersModel& model = mController.GetActiveFiltersModel();
        model.Refresh();
        const auto entry =
            std::find_if(bar.mEntries.begin(), bar.mEntries.end(),
                         [&](const ActiveFilterEntry& e) { return e.mCode == row.mCategoryCode; });
        if (row.mCategoryCode >= 0)
        {
            ASSERT_NE(entry, bar.mEntries.end()) << "an entry on the bar";
            EXPECT_EQ(entry->mName, name);
            EXPECT_EQ(entry->mCategory, row.mTitle);
            model.RemoveEntry(static_cast<std::size_t>(std::distance(bar.mEntries.begin(), entry)), true);
            EXPECT_TRUE(filter.GetSelectedNames().empty()) << "the bar's removal reaches the filter";
            SelectFirstName(row);
        }

        // A plain clear empties it unless only a full clear does.
        mController.ClearFilters(false);
        EXPECT_EQ(filter.GetSelectedNames().empty(), row.mClearedWithFilters);
        mController.ClearFilters(true);
        EXPECT_TRUE(filter.GetSelectedNames().empty());
    }
    mController.ClearBrowserComponent();
}

TEST(FilterRowsShippedTest, TheShippedPanelHasEveryListThePanelMustHave)
{
    std::ifstream file(boost::filesystem::path(TARVEX_SOURCE_DIR) / "resources" / "Tarvex3_gui.xml");
    ASSERT_TRUE(file.is_open());
    const std::string panel{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        if (!row.mViews.mRequired)
            continue;
        const bool found =
            std::any_of(row.mViews.mViews.begin(), row.mViews.mViews.end(),
                        [&](const char* name) {
                            return name != nullptr &&
                                   panel.find(std::string("title=\"") + name + "\"") != std::string::npos;
                        });
        EXPECT_TRUE(found) << row.mTitle;
    }
}

TEST(FilterRowsShippedTest, TheShippedSuggestionsPanelHasEveryRowInTheRowsOrder)
{
    std::ifstream file(boost::filesystem::path(TARVEX_SOURCE_DIR) / "resources" / "Tarvex3_gui.xml");
    ASSERT_TRUE(file.is_open());
    const std::string panel{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<const FilterSuggestions*> rows(kSuggestionRowCount, nullptr);
    rows[static_cast<std::size_t>(kStoreSuggestions.mRow)] = &kStoreSuggestions;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (row.mSuggestions.mRow >= 0)
            rows[static_cast<std::size_t>(row.mSuggestions.mRow)] = &row.mSuggestions;
    // Each zone holds its chips' row, and the zones come top to bottom in the rows' order.
    std::size_t previous = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        ASSERT_NE(rows[i], nullptr) << "row " << i;
        const std::string zone = rows[i]->mZone;
        const std::size_t at = panel.find("title=\"" + zone + " Filter Zone\"");
        ASSERT_NE(at, std::string::npos) << zone;
        EXPECT_EQ(panel.find("<smartcomponent title=\"" + zone + " Filter Result\"", at),
                  panel.find("<smartcomponent", at))
            << zone << "'s chips' row is the first thing in its zone";
        EXPECT_GT(at, previous) << zone << " comes after the row above it";
        previous = at;
    }
    std::size_t zones = 0;
    for (std::size_t at = panel.find(" Filter Zone\""); at != std::string::npos;
         at = panel.find(" Filter Zone\"", at + 1))
        ++zones;
    EXPECT_EQ(zones, kSuggestionRowCount) << "no zone of a row the filters do not give";
}

} // namespace
