// The store's pack and genre filter categories: their list queries, the
// conditions their selections put on the preset and pack lists, the
// sub-genre items their views show and the pack display states they pass on.
#include "StoreTestSupport.h"

#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserController.h"

using namespace SoundStoreTest;

namespace
{
/// A bound view that keeps the names it was given and the display calls of a pack grid.
class RecordingGrid : public ISmartFilledView, public IPackGridView
{
public:
    void SetNames(const std::vector<std::string>& names, int, bool) override { mNames = names; }
    void RefreshItem(int) override {}
    void SetHighlightedIndex(int, float) override {}
    void ScrollToIndex(int index) override { mScrolledTo.push_back(index); }
    std::string GetImagePathForName(const std::string&) const override { return {}; }
    std::string GetResolvedImageFolder() const override { return {}; }
    void SetOnlySelectedEnabled(bool) override {}
    void UpdateSelectionSummary() override {}
    bool IsViewEnabled() const override { return true; }
    bool UpdatesWhileDisabled() const override { return true; }
    void ShowOrHideView(bool, bool) override {}
    std::string GetViewName() const override { return "grid"; }
    void RemoveFromParentView() override {}
    void SetFilterController(SmartFilledController*) override {}

    bool CanShowPackState() const override { return mHasActionTemplate; }
    void ApplyPackState(const std::string& name, PackState state) override
    {
        mCalls.push_back("state " + name + " " + std::to_string(static_cast<int>(state)));
    }
    void UpdateDownloadButtons(const std::string& name) override { mCalls.push_back("download " + name); }
    void ShowProgress(const std::string& name, float progress) override
    {
        mCalls.push_back("progress " + name + " " + std::to_string(static_cast<int>(progress * 100)));
    }

    std::vector<std::string> mNames;
    std::vector<int> mScrolledTo;
    std::vector<std::string> mCalls;
    bool mHasActionTemplate = true;
};

/// Stands for the store panel: the store then counts as having one.
class NullDisplay : public IStoreDisplay
{
public:
    void ShowPackState(const std::string&, PackState) override {}
    void ShowPackProgress(const std::string&, float) override {}
    void ShowDownloadButtons(const std::string&, bool) override {}
    void ListsChanged() override {}
    void PresetListChanged() override {}
};
} // namespace

class StoreFilterControllersTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        PurchasableContent neon = Item(1, "Neon Pads");
        neon.mGenres["Electronic"] = {"Synthwave", "Techno"};
        neon.mIssuedOn = boost::gregorian::date(2024, 5, 1);
        PurchasableContent dust = Item(2, "Dust");
        dust.mGenres["Ambient"] = {"Drone"};
        dust.mIssuedOn = boost::gregorian::date(2024, 1, 1);
        PurchasableContent quote = Item(3, "O'Brien's Keys");
        quote.mIsFree = true;
        quote.mBasePrice = "$ 19.99";
        quote.mIssuedOn = boost::gregorian::date(2023, 1, 1);
        Sync({neon, dust, quote});
        mController->OnStoreShown(true);
    }
    void TearDown() override
    {
        mController->SetDisplay(nullptr);
        StoreFixture::TearDown();
    }
    std::string Key(const std::string& table, const std::string& name)
    {
        return Db().QueryText({"SELECT key_id FROM " + table + " WHERE name = ?", {name}});
    }
    PurchasablePacksController& Packs(StoreList list) { return mController->GetPackList(list); }

    NullDisplay mDisplay;
};

TEST_F(StoreFilterControllersTest, PackListQueryKeepsItsFragmentsInOrderForEveryMode)
{
    const SqlStatement free = Packs(StoreList::FreePacks).BuildNamesQuery("ignored", {}, "pp", {}, "");
    EXPECT_EQ(free.mText,
              "SELECT DISTINCT pp.name  FROM Purchasable_Packs pp LEFT JOIN Purchasable_Packs_SubGenres "
              "ppg ON ppg.product_id = pp.product_id LEFT JOIN Subgenres sg ON sg.key_id = "
              "ppg.subgenre_id LEFT JOIN Genres g ON g.key_id = sg.genre_id  WHERE  pp.instrument_id "
              "= ? AND  is_free=1  ORDER BY date(pp.issued_on) DESC");
    ASSERT_EQ(free.mValues.size(), 1u);
    EXPECT_EQ(free.mValues.front(), SqlValue(std::int64_t{kInstrument}));

    // Every mode's query runs with or without a WHERE part of its own; packs
    // without a sub-genre are listed too, once each.
    using V = std::vector<std::string>;
    struct Case
    {
        PackListMode mMode;
        V mExpected;
    };
    const Case cases[] = {
        {PackListMode::All, {"Neon Pads", "Dust", "O'Brien's Keys"}},
        {PackListMode::Owned, {}},
        {PackListMode::Promotions, {"O'Brien's Keys"}},
        {PackListMode::RegularPrice, {"Neon Pads", "Dust"}},
        {PackListMode::InCart, {}},
        {PackListMode::Free, {"O'Brien's Keys"}},
    };
    PurchasablePacksController& list = Packs(StoreList::AllPacks);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mMode));
        list.SetListMode(c.mMode);
        list.RefreshNames(list.BuildNamesQuery("", {}, "pp", {}, ""), true);
        EXPECT_EQ(list.GetNames(), c.mExpected);
        list.RefreshNames(
            list.BuildNamesQuery("", {" WHERE pp.product_id != ?", {std::int64_t{2}}}, "pp", {}, ""), true);
        V withoutDust = c.mExpected;
        withoutDust.erase(std::remove(withoutDust.begin(), withoutDust.end(), "Dust"), withoutDust.end());
        EXPECT_EQ(list.GetNames(), withoutDust);
    }
    EXPECT_EQ(list.GetStorePacks().at("O'Brien's Keys"), 3);

    // The cart orders by name first, then newest first.
    const SqlStatement cart = Packs(StoreList::Cart).BuildNamesQuery("", {}, "pp", {}, "");
    EXPECT_NE(cart.mText.find(" ORDER BY  pp.name ASC , date(pp.issued_on) DESC"), std::string::npos);
}

TEST_F(StoreFilterControllersTest, PackConditionFollowsTheSelectionAndTheOpenStore)
{
    PurchasablePacksController& list = Packs(StoreList::AllPacks);
    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mSelection;
        bool mWithPanel;
        std::string mWhere;
        std::string mJoins;
    };
    const std::string allowed = PurchasablePacksController::kAllowedJoin;
    const std::string productIds = std::string(PurchasablePacksController::kProductIdsJoin) + allowed;
    const Case cases[] = {
        {"nothing chosen, open panel", {}, true, "1=0", allowed},
        {"nothing chosen, no panel", {}, false, "", allowed},
        {"a quoted name", {"O'Brien's Keys"}, true, "(prod_ids.product_id=3)", productIds},
        {"two packs",
         {"Dust", "Neon Pads"},
         true,
         "(prod_ids.product_id=1 OR prod_ids.product_id=2)",
         productIds},
        {"a name the store does not sell", {"' OR 1=1 --"}, true, "", "before"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        mController->SetDisplay(c.mWithPanel ? &mDisplay : nullptr);
        list.SetSelectedNames(c.mSelection, false);
        SqlStatement where{"stale", {}};
        std::string joins = "before";
        list.BuildWhereClause(" OR ", where, joins);
        EXPECT_EQ(where.mText, c.mWhere);
        EXPECT_EQ(joins, c.mJoins == "before" ? joins : "before" + c.mJoins);
    }
}

TEST_F(StoreFilterControllersTest, EveryListMapsAllPacksAndKeepsTheIconsFolderARowGives)
{
    // Only the first pack names an icons folder; the packs read after it leave theirs empty.
    Db().Execute(
        {"UPDATE Purchasable_Packs SET icons_folder=? WHERE product_id=1", {std::string("/store/icons/")}});
    mController->RefreshStore(false);
    const std::map<std::string, int> all = {{"Dust", 2}, {"Neon Pads", 1}, {"O'Brien's Keys", 3}};
    for (const StoreList list : {StoreList::AllPacks, StoreList::FreePacks})
    {
        SCOPED_TRACE(static_cast<int>(list));
        EXPECT_EQ(Packs(list).GetStorePacks(), all);
        EXPECT_EQ(Packs(list).GetStoreIconsFolder(), "/store/icons/");
    }
}

TEST_F(StoreFilterControllersTest, AnOwnerThatIsNoStoreLeavesThePackConditionAlone)
{
    PresetBrowserController browser((Presets() / "other.db3").string(), nullptr, {"Tarvex3"});
    PurchasablePacksController list;
    list.Init(FilterSetup("Purchasable_Packs", "", "Banks", "p"), &browser);
    EXPECT_EQ(list.GetStore(), nullptr);
    SqlStatement where{"kept", {}};
    std::string joins = "kept";
    list.BuildWhereClause(" OR ", where, joins);
    EXPECT_EQ(where.mText, "kept");
    EXPECT_EQ(joins, "kept");
}

TEST_F(StoreFilterControllersTest, AChosenSubgenreNarrowsOnlyItsOwnGenre)
{
    FilterGenresController& genres = mController->GetGenresFilter();
    const std::string electronic = Key("Genres", "Electronic");
    const std::string ambient = Key("Genres", "Ambient");
    const std::string techno = Key("SubGenres", "Techno");
    struct Case
    {
        std::vector<std::string> mGenres;
        std::vector<std::string> mSubgenres;
        std::string mExpected;
    };
    const Case cases[] = {
        {{"Electronic"}, {}, "(sg.genre_id=" + electronic + ")"},
        {{"Electronic"}, {"Techno"}, "(ppg.subgenre_id=" + techno + ")"},
        {{"Ambient", "Electronic"},
         {"Techno"},
         "(sg.genre_id=" + ambient + " OR ppg.subgenre_id=" + techno + ")"},
        {{}, {"Techno"}, "(ppg.subgenre_id=" + techno + ")"},
        {{}, {}, ""},
    };
    for (const Case& c : cases)
    {
        mController->SetGenreSelection(c.mGenres, c.mSubgenres);
        SqlStatement where;
        std::string joins = "untouched";
        genres.BuildWhereClause(" OR ", where, joins);
        EXPECT_EQ(where.mText, c.mExpected);
        EXPECT_EQ(joins, "untouched");
    }
}

TEST_F(StoreFilterControllersTest, GenreListsAndSubgenreItemsFollowTheChoice)
{
    using V = std::vector<std::string>;
    FilterGenresController& genres = mController->GetGenresFilter();
    FilterSubgenresController& subgenres = mController->GetSubgenresFilter();
    // Only genres with a sub-genre of a listed pack; the genre list keeps the query's order.
    EXPECT_EQ(mController->GetSubgenreNames(), (V{"Drone", "Synthwave", "Techno"}));
    V sortedGenres = genres.GetNames();
    std::sort(sortedGenres.begin(), sortedGenres.end());
    EXPECT_EQ(sortedGenres, (V{"Ambient", "Electronic"}));

    RecordingGrid view;
    subgenres.AddView(&view);
    genres.RefreshViews();
    EXPECT_TRUE(view.mNames.empty());
    genres.ToggleName("Electronic", false, false);
    EXPECT_EQ(view.mNames, (V{"Synthwave", "Techno"}));
    // A sub-genre alone shows its genre's sub-genres.
    genres.SetSelectedNames({}, false);
    subgenres.ToggleName("Drone", false, false);
    EXPECT_EQ(view.mNames, (V{"Drone"}));
    // Choosing a genre afresh starts with no sub-genre.
    genres.ToggleName("Electronic", false, false);
    EXPECT_TRUE(subgenres.GetSelectedNames().empty());
    subgenres.ToggleName("Techno", false, false);
    genres.ClearSelection(false);
    EXPECT_TRUE(genres.GetSelectedNames().empty());
    EXPECT_TRUE(subgenres.GetSelectedNames().empty());
    EXPECT_TRUE(view.mNames.empty());
    subgenres.ClearViews();
}

TEST_F(StoreFilterControllersTest, AGenreClickRebuildsTheStoreLists)
{
    FilterGenresController& genres = mController->GetGenresFilter();
    genres.ToggleName("Ambient", false, true);
    EXPECT_EQ(mController->GetList(StoreList::AllPacks).GetNames(), (std::vector<std::string>{"Dust"}));
    genres.ToggleName("Ambient", false, true);
    EXPECT_EQ(mController->GetList(StoreList::AllPacks).GetNames().size(), 3u);
}

TEST_F(StoreFilterControllersTest, PackDisplayStatesReachTheGridsOfTheirLists)
{
    RecordingGrid promotions, all, library, cart, free, bare;
    bare.mHasActionTemplate = false;
    const std::pair<StoreList, RecordingGrid*> grids[] = {
        {StoreList::Promotions, &promotions}, {StoreList::AllPacks, &all},
        {StoreList::Library, &library},       {StoreList::Cart, &cart},
        {StoreList::FreePacks, &free},        {StoreList::AllPacks, &bare},
    };
    for (const auto& [list, grid] : grids)
        Packs(list).AddView(grid);

    mController->SetPackState(2, PackState::InCart);
    mController->SetPackDownloadProgress(2, 0.5f);
    mController->SetPackDownloading(2, false);
    using V = std::vector<std::string>;
    const std::string inCart = "state Dust " + std::to_string(static_cast<int>(PackState::InCart));
    EXPECT_EQ(all.mCalls, (V{inCart, "progress Dust 50", "progress Dust 0", "download Dust"}));
    EXPECT_EQ(promotions.mCalls, all.mCalls);
    EXPECT_EQ(free.mCalls, all.mCalls);
    EXPECT_EQ(library.mCalls, (V{"progress Dust 50", "progress Dust 0", "download Dust"}));
    EXPECT_EQ(bare.mCalls, library.mCalls);
    EXPECT_TRUE(cart.mCalls.empty());

    // A highlight scrolls every view of the list, not only the first.
    Packs(StoreList::AllPacks).SetCurrentIndex(1, 0.0f);
    EXPECT_FALSE(all.mScrolledTo.empty());
    EXPECT_FALSE(bare.mScrolledTo.empty());
    for (const auto& [list, grid] : grids)
        Packs(list).ClearViews();
}

TEST_F(StoreFilterControllersTest, ANameSearchListsThePacksHoldingTheText)
{
    using V = std::vector<std::string>;
    struct Case
    {
        const char* mText;
        V mExpected;
    };
    const Case cases[] = {
        {"", {"O'Brien's Keys", "Dust", "Neon Pads"}},
        {"o'b", {"O'Brien's Keys"}},
        {"NEON", {"Neon Pads"}},
        {"%", {}},
        {"_", {}},
        {"' OR 1=1 --", {}},
    };
    // Another instrument's packs share the table; this store never lists them.
    for (const char* row : {"11, 9, 'Dust'", "12, 9, 'Neon Keys'"})
        ASSERT_EQ(Db().execute(std::string("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, "
                                           "baseline, description, icons_folder) VALUES (") +
                               row + ", '', '', '')"),
                  0);
    PurchasablePacksController& list = Packs(StoreList::AllPacks);
    list.SetSelectedNames({"Dust"}, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        list.LoadNamesContaining(c.mText);
        EXPECT_EQ(list.GetNames(), c.mExpected);
    }
    EXPECT_TRUE(list.GetSelectedNames().empty()) << "a pack no longer listed is no longer chosen";
}
