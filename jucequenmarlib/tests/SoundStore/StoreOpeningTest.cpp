// What showing the store tells the preset manager and the panel, the usage
// events of the user's actions, and a free pack whose registration the
// installer service refuses.
#include "StoreTestSupport.h"
#include "../Preset/QuietPresetManager.h"

#include <fstream>
#include <utility>

using namespace SoundStoreTest;

namespace
{

/// Keeps what the store reports to the preset manager.
class RecordingPresetManager : public Testing::QuietPresetManager
{
public:
    void AddUsageEventWithContent(const std::string& category, const std::string& event,
                                  const nlohmann::json& content, int revision) override
    {
        mEvents.push_back({category + "/" + event + "/" + std::to_string(revision), content});
    }
    void SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot) override
    {
        mValues.push_back({key, value});
        mNotified = mNotified || notify || slot != 0;
    }
    void UpdatePurchasablePacks(bool convert, bool refresh) override
    {
        mCatalogueUpdates.push_back({convert, refresh});
    }
    void SetAudioStreamerUrl(const std::string& url) override { mDemoUrls.push_back(url); }
    /// The events of one name, as their contents.
    std::vector<nlohmann::json> Events(const std::string& event) const
    {
        std::vector<nlohmann::json> found;
        for (const auto& [name, content] : mEvents)
            if (name == "Store/" + event + "/1")
                found.push_back(content);
        return found;
    }

    std::vector<std::pair<std::string, nlohmann::json>> mEvents;
    std::vector<std::pair<std::string, float>> mValues;
    std::vector<std::pair<bool, bool>> mCatalogueUpdates;
    std::vector<std::string> mDemoUrls;
    bool mNotified = false;
};

/// Keeps the panel's "store initializing" indications.
class RecordingDisplay : public IStoreDisplay
{
public:
    void ShowPackState(const std::string&, PackState) override {}
    void ShowPackProgress(const std::string&, float) override {}
    void ShowDownloadButtons(const std::string&, bool) override {}
    void ListsChanged() override {}
    void PresetListChanged() override {}
    void ShowStoreInitializing(bool empty) override { mInitializing.push_back(empty); }
    void UpdateNewPackBadges() override { ++mBadgeUpdates; }

    std::vector<bool> mInitializing;
    int mBadgeUpdates = 0;
};

} // namespace

class StoreOpeningTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        mManager = &mRecorder;
        mService.mOwnedOnly = true;
        StoreFixture::SetUp();
        mController->SetDisplay(&mDisplay);
    }
    void TearDown() override
    {
        mController->SetDisplay(nullptr);
        StoreFixture::TearDown();
    }
    void SyncPacks()
    {
        PurchasableContent gift = Item(3, "Gift", "$0");
        gift.mIsFree = true;
        Sync({Item(1, "Neon"), Item(2, "Dust"), gift});
    }
    void Reopen()
    {
        mController->OnStoreShown(false);
        mController->GetTimers().Advance(SoundStoreController::kCloseMs);
        ASSERT_FALSE(mController->IsStoreOpen());
        mController->OnStoreShown(true);
    }

    RecordingPresetManager mRecorder;
    RecordingDisplay mDisplay;
};

TEST_F(StoreOpeningTest, ShowingPublishesThePackCountAndWhetherTheStoreIsStillEmpty)
{
    mController->OnStoreShown(true);
    SyncPacks();
    Reopen();

    const std::vector<std::pair<std::string, float>> expected{{"Pref_SoundStore_PacksViewedCount", 0.0f},
                                                              {"Pref_SoundStore_PacksViewedCount", 3.0f}};
    EXPECT_EQ(mRecorder.mValues, expected);
    EXPECT_FALSE(mRecorder.mNotified);
    // Each opening's refresh says the preset database is not being filled, then
    // the pack count says whether the store still has nothing to list.
    EXPECT_EQ(mDisplay.mInitializing, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(mRecorder.Events("Open"), (std::vector<nlohmann::json>{nullptr, nullptr}));
    EXPECT_EQ(mService.mStoreShown, (std::vector<bool>{true, true}));
}

TEST_F(StoreOpeningTest, ACatalogueArrivingAfterAnEmptyOpeningEndsTheInitializingState)
{
    mController->OnStoreShown(true);
    ASSERT_FALSE(mDisplay.mInitializing.empty());
    EXPECT_TRUE(mDisplay.mInitializing.back()) << "nothing to list yet";

    PurchasableCatalogue catalogue(kProductText, InstrumentName);
    catalogue.OnContentReply(true, {Item(1, "Neon"), Item(2, "Dust")});
    ASSERT_TRUE(mController->UpdatePurchasablePacks(catalogue));
    EXPECT_EQ(mController->GetList(StoreList::AllPacks).GetNames().size(), 2u);
    ASSERT_FALSE(mDisplay.mInitializing.empty());
    EXPECT_FALSE(mDisplay.mInitializing.back()) << "the packs are there and the database is not being filled";
}

TEST_F(StoreOpeningTest, ClosingTheStoreMarksItsPacksSeenAndTellsThePanel)
{
    SyncPacks();
    mController->OnStoreShown(true);
    ASSERT_EQ(mController->CountNewPacks(), 3);
    const int before = mDisplay.mBadgeUpdates;
    Reopen();
    EXPECT_EQ(mController->CountNewPacks(), 0);
    EXPECT_EQ(mDisplay.mBadgeUpdates, before + 1) << "the badges follow the packs marked seen";
}

TEST_F(StoreOpeningTest, OnlyTheFirstShowingAsksForTheCatalogue)
{
    mController->OnStoreShown(true);
    EXPECT_EQ(mRecorder.mCatalogueUpdates, (std::vector<std::pair<bool, bool>>{{true, true}}));
    Reopen();
    mController->OnStoreShown(false);
    mController->OnStoreShown(true);
    EXPECT_EQ(mRecorder.mCatalogueUpdates.size(), 1u);
}

TEST_F(StoreOpeningTest, ShowingTheStoreAgainStartsWithNoPackSelected)
{
    SyncPacks();
    mController->OnStoreShown(true);
    mController->SelectPack(StoreList::FreePacks, "Gift");
    ASSERT_NE(mController->GetPackStep(), PackStep::None);
    Reopen();
    EXPECT_TRUE(mController->GetPackList(StoreList::FreePacks).GetSelectedNames().empty());
    EXPECT_EQ(mController->GetPackStep(), PackStep::None);
    EXPECT_EQ(mController->GetCurrentPack().mProductId, 0);

    // The same pack picked again is a new selection, reported and opened once more.
    mController->SelectPack(StoreList::FreePacks, "Gift");
    EXPECT_NE(mController->GetPackStep(), PackStep::None);
    EXPECT_EQ(mRecorder.Events("Selected"), (std::vector<nlohmann::json>{"Gift", "Gift"}));
}

TEST_F(StoreOpeningTest, SelectionAndCartActionsAreReportedWithThePackName)
{
    SyncPacks();
    mController->OnStoreShown(true);
    mController->SelectPack(StoreList::AllPacks, "Neon");
    mController->SelectPack(StoreList::AllPacks, "Neon");
    mController->OnPackInfoViewerAction();
    mController->OnPackButtonAction("Dust");
    // Already in the cart: nothing is added or reported again.
    mController->OnPackButtonAction("Dust");
    std::vector<std::int32_t> both{1, 2};
    mController->RemovePacksFromCart(both);
    mController->AddToCart(2);
    mController->RemoveFromCart(2);

    using J = std::vector<nlohmann::json>;
    EXPECT_EQ(mRecorder.Events("Selected"), (J{"Neon"}));
    EXPECT_EQ(mRecorder.Events("Add to cart from PackInfoViewer"), (J{"Neon"}));
    EXPECT_EQ(mRecorder.Events("Add to cart from PurchasablePacksFilter"), (J{"Dust"}));
    EXPECT_EQ(mRecorder.Events("Add to cart"), (J{"Neon", "Dust", "Dust"}));
    EXPECT_EQ(mRecorder.Events("Removed from cart"), (J{"Neon", "Dust", "Dust"}));
}

TEST_F(StoreOpeningTest, ARefusedFreePackRegistrationOpensTheStoreAgain)
{
    SyncPacks();
    mController->OnStoreShown(true);
    mController->SelectPack(StoreList::FreePacks, "Gift");
    ASSERT_EQ(mController->GetPackState(3), PackState::Get);
    mService.mAcceptRegistrations = false;

    mController->OnPackInfoViewerAction();
    EXPECT_EQ(mService.mRegistered, (std::vector<std::int32_t>{3}));
    // Nothing stays busy, and the store went through its opening once more.
    EXPECT_EQ(mController->GetPackState(3), PackState::Get);
    EXPECT_EQ(mService.mStoreShown.size(), 2u);
    EXPECT_EQ(mRecorder.Events("Register Current Free Pack").size(), 1u);

    // From the grid a refusal leaves the pack as it was and is still reported.
    mController->OnPackButtonAction("Gift");
    EXPECT_EQ(mController->GetPackState(3), PackState::Get);
    EXPECT_EQ(mRecorder.Events("Register Free Pack"), (std::vector<nlohmann::json>{"Gift"}));

    // The opening left the pack page: the user picks the pack again.
    EXPECT_EQ(mController->GetPackStep(), PackStep::None);
    mService.mAcceptRegistrations = true;
    mController->SelectPack(StoreList::FreePacks, "Gift");
    mController->OnPackInfoViewerAction();
    EXPECT_EQ(mController->GetPackState(3), PackState::Busy);
    EXPECT_EQ(mService.mStoreShown.size(), 2u);
}

TEST_F(StoreOpeningTest, ADownloadRequestIsLoggedWithItsKindAndFolder)
{
    SyncPacks();
    mController->OnStoreShown(true);
    StoreLogCapture log;
    ASSERT_TRUE(mController->DownloadPack(1));
    ASSERT_EQ(mService.mDownloads.size(), 1u);
    const FakeInstallerService::Download& download = mService.mDownloads.front();
    EXPECT_EQ(log.Count("Start QHub Preset Pack download " + download.mKind + " " + download.mDestination),
              1u);
}

TEST_F(StoreOpeningTest, AStoreThatCannotMakeItsFolderSaysSoAndDownloadsNothing)
{
    SyncPacks();
    // A plain file where the store's folders go: no folder can be made there.
    {
        std::ofstream blocker((Root() / "work").string());
        blocker << "not a folder";
    }
    StoreLogCapture log;
    mController->OnStoreShown(true);
    const std::string failure = "SoundStoreController: failed to create temporary directory: ";
    const StoreLogCapture::Line found = log.Find(failure);
    ASSERT_EQ(found.mText.rfind(failure, 0), 0u) << log.All();
    EXPECT_EQ(found.mCategory, "init");
    EXPECT_EQ(found.mLevel, Quenmar::LogLevel::Error);
    EXPECT_GT(found.mText.size(), failure.size()) << "the reason follows the text";
    // Without a folder of its own the store has nowhere safe to put a pack.
    EXPECT_FALSE(mController->DownloadPack(1));
    EXPECT_TRUE(mService.mDownloads.empty());
    EXPECT_FALSE(mController->IsPackDownloading(1));
}

TEST_F(StoreOpeningTest, APackShownOnThePanelHandsItsDemoSongToTheDemoStream)
{
    PurchasableContent neon = Item(1, "Neon");
    neon.mDemoSongs = {{"Night drive", "night.mp3", "", "https://example.com/night.mp3"}};
    PurchasableContent dust = Item(2, "Dust");
    Sync({neon, dust});
    mController->OnStoreShown(true);

    mController->SelectPack(StoreList::AllPacks, "Neon");
    mController->SelectPack(StoreList::AllPacks, "Dust");
    // The same pack picked again opens its page again, with its demo.
    mController->SelectPack(StoreList::AllPacks, "Neon");
    mController->SelectPack(StoreList::AllPacks, "Neon");
    EXPECT_EQ(mRecorder.mDemoUrls,
              (std::vector<std::string>{"https://example.com/night.mp3", "", "https://example.com/night.mp3",
                                        "https://example.com/night.mp3"}));

    // Without the panel nothing is playing the demo, so its address is left alone.
    mController->SetDisplay(nullptr);
    mController->SelectPack(StoreList::AllPacks, "Dust");
    EXPECT_EQ(mRecorder.mDemoUrls.size(), 4u);
    mController->SetDisplay(&mDisplay);
}
