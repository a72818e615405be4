// The store controller's lists with search and genre filters, the cart, the
// pack cache's look-ups and the pack states.
#include "StoreTestSupport.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <fstream>

using namespace SoundStoreTest;

class StoreControllerTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        PurchasableContent neon = Item(1, "Neon Pads", "$9.99");
        neon.mGenres["Electronic"] = {"Synthwave"};
        neon.mIssuedOn = boost::gregorian::date(2024, 5, 1);
        PurchasableContent dust = Item(2, "Dust", "$19.99");
        dust.mBaseline = "neon-lit textures";
        dust.mGenres["Ambient"] = {"Drone"};
        dust.mIssuedOn = boost::gregorian::date(2024, 1, 1);
        PurchasableContent gift = Item(3, "Gift", "$0");
        gift.mIsFree = true;
        gift.mGenres["Electronic"] = {"Techno"};
        gift.mIssuedOn = boost::gregorian::date(2023, 1, 1);
        PurchasableContent sale = Item(4, "O'Sale", "$5");
        sale.mBasePrice = "$10";
        sale.mIssuedOn = boost::gregorian::date(2022, 1, 1);
        Sync({neon, dust, gift, sale});
        mController->OnStoreShown(true);
    }
    const std::vector<std::string>& Names(StoreList list) { return mController->GetList(list).GetNames(); }
};

TEST_F(StoreControllerTest, ListsFollowModesSearchAndGenres)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"Neon Pads", "Dust", "Gift", "O'Sale"}));
    EXPECT_EQ(Names(StoreList::FreePacks), (V{"Gift"}));
    EXPECT_EQ(Names(StoreList::Promotions), (V{"O'Sale"}));
    EXPECT_TRUE(mController->GetHeadline().mShowPromos);

    // The name ranks before the baseline; a quote in the text is only text.
    mController->SetSearchText("NEON");
    mController->RefreshStore(false);
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"Neon Pads", "Dust"}));
    mController->SetSearchText("o'sa");
    mController->RefreshStore(false);
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"O'Sale"}));
    mController->SetSearchText("nothing' OR 1=1 --");
    mController->RefreshStore(false);
    EXPECT_TRUE(Names(StoreList::AllPacks).empty());
    EXPECT_EQ(mController->GetHeadline().mNoResultsMessage, "No results found for \"nothing' OR 1=1 --\"");
    mController->SetSearchText("");

    // A genre with one of its own sub-genres chosen narrows to that sub-genre.
    mController->SetGenreSelection({"Electronic"}, {});
    mController->RefreshStore(false);
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"Neon Pads", "Gift"}));
    EXPECT_FALSE(mController->GetHeadline().mShowPromos);
    mController->SetGenreSelection({"Electronic"}, {"Techno"});
    mController->RefreshStore(false);
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"Gift"}));
    mController->SetGenreSelection({"Electronic", "Ambient"}, {"Techno"});
    mController->RefreshStore(false);
    EXPECT_EQ(Names(StoreList::AllPacks), (V{"Dust", "Gift"}));
    EXPECT_EQ(mController->GetSubgenresOfGenre("Electronic"), (V{"Synthwave", "Techno"}));
    EXPECT_EQ(mController->GetGenreOfSubgenre("Drone"), std::optional<std::string>("Ambient"));
    EXPECT_EQ(mController->GetGenreOfSubgenre("Nope"), std::nullopt);
}

TEST_F(StoreControllerTest, CartAddsRemovesAndTotals)
{
    mController->AddToCart(1);
    mController->AddToCart(2);
    EXPECT_EQ(Names(StoreList::Cart), (std::vector<std::string>{"Dust", "Neon Pads"}));
    EXPECT_EQ(mController->GetCartSummary().mCount, 2);
    EXPECT_EQ(mController->GetCartSummary().mTotalText, "$ 29.98");
    EXPECT_TRUE(mController->PackIsInCart(1));
    EXPECT_EQ(mController->GetPackState(1), PackState::InCart);

    // An owned pack leaves the cart when the store is shown again.
    mController->SetOwnedProducts({1});
    mController->OnStoreShown(true);
    EXPECT_EQ(mController->GetCartProductIds(), (std::vector<std::int32_t>{2}));
    std::vector<std::int32_t> ids{2};
    mController->RemovePacksFromCart(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(mController->GetCartSummary().mTotalText, "----");
}

TEST_F(StoreControllerTest, ACatalogueUpdateKeepsTheCart)
{
    mController->AddToCart(2);
    PurchasableContent dust = Item(2, "Dust", "$14.99");
    dust.mGenres["Ambient"] = {"Drone"};
    Sync({Item(1, "Neon Pads", "$9.99"), dust});
    mController->RefreshStore(false);
    EXPECT_EQ(mController->GetCartProductIds(), (std::vector<std::int32_t>{2}));
}

TEST_F(StoreControllerTest, LookupsAndStates)
{
    EXPECT_EQ(mController->GetPackProductId("O'Sale"), 4);
    {
        StoreLogCapture log;
        EXPECT_EQ(mController->GetPackProductId("Missing"), -1);
        EXPECT_EQ(log.Count("[GetPackProductId] Cannot find pack Missing"), 1u);
        EXPECT_FALSE(mController->PackIsFree(99));
        EXPECT_FALSE(mController->PackIsInCart(99));
        EXPECT_EQ(mController->GetPackName(99), "");
        for (const char* lookup : {"PackIsFree", "PackIsInCart", "GetPackName"})
            EXPECT_EQ(log.Count("[" + std::string(lookup) + "] Cannot find pack 99"), 1u) << lookup;
    }
    EXPECT_EQ(mController->GetPackName(3), "Gift");
    EXPECT_TRUE(mController->PackIsFree(3));
    EXPECT_EQ(mController->GetPackState(3), PackState::Get);
    EXPECT_EQ(mController->GetPackState(2), PackState::Buy);
    mController->SetOwnedProducts({2});
    mController->UpdatePackState(2);
    EXPECT_EQ(mController->GetPackState(2), PackState::Owned);

    // The grid's button: buy adds to the cart, a free pack is registered.
    mController->OnPackButtonAction("Neon Pads");
    EXPECT_TRUE(mController->PackIsInCart(1));
    mController->OnPackButtonAction("Gift");
    EXPECT_EQ(mService.mRegistered, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(mController->GetPackState(3), PackState::Busy);
}

TEST_F(StoreControllerTest, SelectingAPackNeedsAnOpenStore)
{
    mController->OnStoreShown(false);
    mController->GetTimers().Advance(SoundStoreController::kCloseMs);
    mController->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_TRUE(mController->GetList(StoreList::AllPacks).GetSelectedNames().empty());
    EXPECT_EQ(mController->GetPackStep(), PackStep::None);
    EXPECT_TRUE(mService.mDownloads.empty());

    mController->OnStoreShown(true);
    mController->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_EQ(mController->GetCurrentPack().mProductId, 2);
    // Without a local package the preview download starts at once.
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    EXPECT_EQ(mService.mDownloads[0].mKind, "presets");
    EXPECT_EQ(mController->GetPackStep(), PackStep::Downloading);
}

TEST_F(StoreControllerTest, ThePickedPacksReleaseDateIsReadBackAndABadOneIsReported)
{
    Quenmar::Testing::SingletonLogCapture timings{"LogInRelease 1\ntiming info\n"};
    mController->SelectPack(StoreList::AllPacks, "Neon Pads");
    EXPECT_EQ(mController->GetCurrentPack().mIssuedOn, boost::gregorian::date(2024, 5, 1));
    const auto timed = [&timings](const std::string& label)
    {
        std::size_t count = 0;
        for (const std::string& message : timings.Messages())
            count += message.rfind(label + " : ", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(timed("[SoundStore] PurchasablePackSelected"), 1u);
    EXPECT_EQ(timed("[SoundStore] InitCurrentPresetPackInfo"), 1u);

    // Its instruments come in product-code order, whatever the stored order.
    Db().Execute(
        {"UPDATE `Purchasable_Packs` SET parents=? WHERE product_id=2", {std::string("9,Nine;3;5,Five")}});
    mController->SelectPack(StoreList::AllPacks, "Dust");
    std::vector<std::pair<std::int32_t, std::string>> parents;
    for (const PackParent& parent : mController->GetCurrentPack().mParents)
        parents.emplace_back(parent.mProductCode, parent.mName);
    EXPECT_EQ(parents,
              (std::vector<std::pair<std::int32_t, std::string>>{{3, ""}, {5, "Five"}, {9, "Nine"}}));

    const struct
    {
        const char* mStored;
        std::optional<boost::gregorian::date> mRead; ///< nullopt: reported and left unset
    } cases[] = {
        {"2021/2/3", boost::gregorian::date(2021, 2, 3)},
        {"2021 12,31", boost::gregorian::date(2021, 12, 31)},
        {"not-a-date-time", boost::gregorian::date()},
        {"soon", std::nullopt},
        {"2021-13-01", std::nullopt},
        {"2021-02", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
    {
        Db().Execute(
            {"UPDATE `Purchasable_Packs` SET issued_on=? WHERE product_id=2", {std::string(c.mStored)}});
        StoreLogCapture log;
        mController->SelectPack(StoreList::AllPacks, "Neon Pads");
        mController->SelectPack(StoreList::AllPacks, "Dust");
        const std::string report = std::string("Invalid value for the field 'issued_on' of the pack 2: ") +
                                   c.mStored + " is not a date.";
        EXPECT_EQ(mController->GetCurrentPack().mIssuedOn, c.mRead.value_or(boost::gregorian::date()))
            << c.mStored;
        EXPECT_EQ(log.Contains(report), !c.mRead.has_value()) << c.mStored;
    }
}

TEST_F(StoreControllerTest, AFailedCatalogueRequestLeavesPacksAndCartAlone)
{
    mController->AddToCart(2);
    const auto post = [](std::function<void()> work) { work(); };
    PurchasableCatalogue catalogue(kProductText, InstrumentName);
    const auto update = [this, &catalogue](bool) { mController->UpdatePurchasablePacks(catalogue); };

    // No catalogue yet, then a failed request: the tables keep every pack and the cart.
    mService.mContentSucceeds = false;
    EXPECT_FALSE(mController->UpdatePurchasablePacks(catalogue));
    catalogue.RequestUpdate(mService, post, update);
    EXPECT_EQ(Names(StoreList::AllPacks).size(), 4u);
    EXPECT_EQ(mController->GetCartProductIds(), (std::vector<std::int32_t>{2}));

    // A catalogue that arrives replaces them; that conversion is timed.
    Quenmar::Testing::SingletonLogCapture timings{"LogInRelease 1\ntiming info\n"};
    const auto timed = [&timings]
    {
        std::size_t count = 0;
        for (const std::string& message : timings.Messages())
            count += message.rfind("UpdatePurchasablePacks : ", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(timed(), 0u);
    mService.mContentSucceeds = true;
    mService.mContent = {Item(9, "Fresh")};
    catalogue.RequestUpdate(mService, post, update);
    EXPECT_EQ(Names(StoreList::AllPacks), (std::vector<std::string>{"Fresh"}));
    EXPECT_TRUE(mController->GetCartProductIds().empty());
    EXPECT_EQ(timed(), 1u);
}

namespace
{
/// A served pack that holds only its description (enough for the progression).
fs::path ServeDescriptionOnly(FakeInstallerService& service, const fs::path& root, std::int32_t id)
{
    const fs::path folder = root / "served" / std::to_string(id);
    fs::create_directories(folder / "Presets");
    std::ofstream((folder / "Presets" / PackDescriptionFileName(id)).string()) << "{\"version\":\"1\"}";
    service.mPackFolders[id] = folder;
    return folder;
}
} // namespace

TEST_F(StoreControllerTest, ADownloadedPackageDecidesTheStepWithoutADownload)
{
    struct Case
    {
        std::int32_t mId;
        bool mOwned;
        PackStep mStep;
        PackState mState;
    };
    const std::vector<Case> cases = {
        {2, false, PackStep::NeedsPurchase, PackState::Buy},
        {3, false, PackStep::FreeToGet, PackState::Get},
        {1, true, PackStep::ReadyToInstall, PackState::Owned},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mId);
        if (c.mOwned)
            mController->SetOwnedProducts({c.mId});
        ServeDescriptionOnly(mService, Root(), c.mId);
        mService.DownloadPresetPack(c.mId, mController->GetPackDownloadFolder(c.mId), "");
        mService.mDownloads.clear();
        mController->SelectPack(StoreList::AllPacks, mController->GetPackName(c.mId));
        EXPECT_TRUE(mService.mDownloads.empty());
        EXPECT_EQ(mController->GetPackStep(), c.mStep);
        EXPECT_EQ(mController->GetPackState(c.mId), c.mState);
    }
}

TEST_F(StoreControllerTest, AnOwnershipThatArrivesWhileThePackIsShownMovesItsPageOn)
{
    // Dust is shown waiting for its purchase when the account turns out to own it (bought on
    // another machine): the refresh that follows the report takes the page on to installing.
    ServeDescriptionOnly(mService, Root(), 2);
    mService.DownloadPresetPack(2, mController->GetPackDownloadFolder(2), "");
    mController->SelectPack(StoreList::AllPacks, "Dust");
    ASSERT_EQ(mController->GetPackStep(), PackStep::NeedsPurchase);

    // The catalogue that says so arrives: its conversion refreshes the display.
    PurchasableCatalogue catalogue(kProductText, InstrumentName);
    PurchasableContent dust = Item(2, "Dust", "$19.99");
    dust.mGenres["Ambient"] = {"Drone"};
    catalogue.OnContentReply(true, {Item(1, "Neon Pads", "$9.99"), dust});
    catalogue.SetOwned({2});
    mController->SetOwnedProducts({2});
    ASSERT_TRUE(mController->UpdatePurchasablePacks(catalogue));
    EXPECT_EQ(mController->GetPackStep(), PackStep::ReadyToInstall);
    EXPECT_EQ(mController->GetPackState(2), PackState::Owned);

    // A service report without a conversion (a state change) refreshes the display the same way;
    // a pack the account does not own stays where it is.
    mController->SelectPack(StoreList::AllPacks, "");
    ServeDescriptionOnly(mService, Root(), 1);
    mService.DownloadPresetPack(1, mController->GetPackDownloadFolder(1), "");
    mController->SelectPack(StoreList::AllPacks, "Neon Pads");
    ASSERT_EQ(mController->GetPackStep(), PackStep::NeedsPurchase);
    mController->RefreshDisplay();
    EXPECT_EQ(mController->GetPackStep(), PackStep::NeedsPurchase);
    mController->SetOwnedProducts({1});
    mController->RefreshDisplay();
    EXPECT_EQ(mController->GetPackStep(), PackStep::ReadyToInstall);
}

TEST_F(StoreControllerTest, ACompletedDownloadIsFullForSamplesAndAPreviewOtherwise)
{
    struct Case
    {
        std::string mComponent;
        PackStep mStep;
        std::size_t mDownloads;
    };
    // An owned pack: a full package waits for its installation, a preview asks for the rest.
    const std::vector<Case> cases = {
        {"samples", PackStep::ReadyToInstall, 1},
        {"", PackStep::ReadyToInstall, 1},
        {"presets", PackStep::Downloading, 2},
    };
    mController->SetOwnedProducts({1});
    ServeDescriptionOnly(mService, Root(), 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mComponent);
        mController->SelectPack(StoreList::AllPacks, "");
        fs::remove_all(mController->GetPackDownloadFolder(1));
        mService.mDownloads.clear();
        mController->SelectPack(StoreList::AllPacks, "Neon Pads");
        ASSERT_EQ(mController->GetPackStep(), PackStep::Downloading);
        mController->OnPackDownloadDone(1, true, c.mComponent);
        EXPECT_EQ(mController->GetPackStep(), c.mStep);
        ASSERT_EQ(mService.mDownloads.size(), c.mDownloads);
        if (c.mDownloads == 2)
        {
            EXPECT_EQ(mService.mDownloads[1].mKind, "samples");
        }
    }
    // A completion nobody waits for changes nothing.
    const PackStep step = mController->GetPackStep();
    mController->OnPackDownloadDone(4, true, "");
    EXPECT_EQ(mController->GetPackStep(), step);
}

TEST_F(StoreControllerTest, OpeningTheStoreReadsTheListsDescriptionsFromTheFilledDatabase)
{
    // What the population merges into the database after the controller set
    // its lists up: each list must show it once the store opens.
    for (const auto& [table, name, text] :
         {std::tuple<const char*, const char*, const char*>{"Banks", "Neon Pads", "Bright pads"},
          {"Genres", "Ambient", "Slow and wide"},
          {"Sub-Genres", "Drone", "One long note"}})
        Db().Execute({"INSERT INTO Descriptions (table_display_name, name, description) VALUES (?, ?, ?)",
                      {std::string(table), std::string(name), std::string(text)}});
    mController->OnStoreShown(false);
    mController->OnStoreShown(true);
    using M = std::map<std::string, std::string>;
    for (int list = 0; list < static_cast<int>(StoreList::Count); ++list)
        EXPECT_EQ(mController->GetList(static_cast<StoreList>(list)).GetDescriptions(),
                  (M{{"Neon Pads", "Bright pads"}}))
            << "list " << list;
    EXPECT_EQ(mController->GetGenresFilter().GetDescriptions(), (M{{"Ambient", "Slow and wide"}}));
    EXPECT_EQ(mController->GetSubgenresFilter().GetDescriptions(), (M{{"Drone", "One long note"}}));

    // A description changed by a later population replaces the old one.
    Db().Execute({"UPDATE Descriptions SET description=? WHERE name=?",
                  {std::string("Warm pads"), std::string("Neon Pads")}});
    mController->OnStoreShown(true);
    EXPECT_EQ(mController->GetList(StoreList::AllPacks).GetDescriptions(), (M{{"Neon Pads", "Warm pads"}}));
}
