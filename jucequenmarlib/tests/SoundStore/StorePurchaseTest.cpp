// The store's timers on a stepped clock, the confirmation of purchases with
// its countdown and "Error" pop-up, the sign-in result and the new-pack count.
#include "StoreTestSupport.h"

using namespace SoundStoreTest;

TEST(StoreTimersTest, FireInTimeOrderEveryPeriodUntilStopped)
{
    std::vector<int> fired;
    StoreTimers* self = nullptr;
    StoreTimers timers(
        [&](int id)
        {
            fired.push_back(id);
            if (id == 3)
                self->Stop(3); // one-shot, as the purchase poll is
        });
    self = &timers;
    timers.Start(4, 50);
    timers.Start(3, 120);
    timers.Advance(49);
    EXPECT_TRUE(fired.empty());
    timers.Advance(151);
    EXPECT_EQ(fired, (std::vector<int>{4, 4, 3, 4, 4}));
    EXPECT_FALSE(timers.IsRunning(3));
    // A restart counts its period from now.
    timers.Advance(30);
    timers.Start(4, 50);
    fired.clear();
    timers.Advance(49);
    EXPECT_TRUE(fired.empty());
    timers.Advance(1);
    EXPECT_EQ(fired, (std::vector<int>{4}));
    // A zero period fires once per millisecond, never forever.
    timers.Stop(4);
    timers.Start(5, 0);
    fired.clear();
    timers.Advance(3);
    EXPECT_EQ(fired.size(), 3u);
}

class StorePurchaseTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Sync({Item(1, "Neon"), Item(2, "Dust"), Item(3, "Glass")});
        mController->OnStoreShown(true);
        mService.mOwnedOnly = true;
    }
    StoreTimers& Timers() { return mController->GetTimers(); }
};

TEST_F(StorePurchaseTest, AnUnconfirmedPurchaseGivesUpWithOneErrorAfterFivePolls)
{
    mController->AddToCart(1);
    mController->AddToCart(2);
    // Before any purchase the countdown (-1) is not running down.
    mController->ConfirmPendingPurchases(false);
    EXPECT_EQ(mController->GetPurchasePollCountdown(), -1);

    mController->OnPurchaseRequestDone({1, 2});
    EXPECT_TRUE(mController->GetCartProductIds().empty());
    EXPECT_EQ(mController->GetPackState(1), PackState::Syncing);
    mController->ConfirmPendingPurchases(true); // the service's first synchronisation: nothing owned yet
    for (int poll = 0; poll < 10; ++poll)
        Timers().Advance(SoundStoreController::kPurchasePollMs);

    EXPECT_EQ(mController->GetPurchasePollCountdown(), 0);
    EXPECT_EQ(mService.mSyncRequests, 4) << "each poll first asks the service for a synchronisation";
    const std::vector<StoreMessage> messages = mController->TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mTitle, "Error");
    EXPECT_EQ(messages[0].mText.rfind("We couldn't confirm the purchase of your preset packs.\n", 0), 0u);
    EXPECT_EQ(mController->GetPendingPurchases(), (std::set<std::int32_t>{1, 2}));
    EXPECT_EQ(mController->GetPackState(2), PackState::Retry);

    // The pack's button asks again once polling gave up, and not while it polls.
    mController->OnPackButtonAction("Dust");
    EXPECT_EQ(mController->GetPackState(2), PackState::Syncing);
    EXPECT_TRUE(Timers().IsRunning(SoundStoreController::kTimerPurchasePoll));
    Timers().Advance(SoundStoreController::kPurchasePollMs);
    const int polling = mController->GetPurchasePollCountdown();
    EXPECT_LT(polling, SoundStoreController::kPurchasePolls);
    mController->OnPackButtonAction("Dust");
    EXPECT_EQ(mController->GetPurchasePollCountdown(), polling);
    EXPECT_TRUE(mController->GetCartProductIds().empty()) << "a pending pack never goes back to the cart";
}

TEST_F(StorePurchaseTest, ConfirmedPurchasesLeaveThePendingSetForTheInstallQueue)
{
    mController->OnPurchaseRequestDone({1, 2});
    mService.mOwned = {2};
    mController->ConfirmPendingPurchases(true);
    EXPECT_EQ(mController->GetPendingPurchases(), (std::set<std::int32_t>{1}));
    EXPECT_EQ(Timers().GetPeriod(SoundStoreController::kTimerInstallQueue), 50);
    EXPECT_EQ(Timers().GetPeriod(SoundStoreController::kTimerPurchasePoll), 2000);
    EXPECT_EQ(mController->GetPurchasePollCountdown(), 4);
    // The queue holds one pack: one tick takes it and stops the timer.
    Timers().Advance(50);
    EXPECT_FALSE(Timers().IsRunning(SoundStoreController::kTimerInstallQueue));
}

TEST_F(StorePurchaseTest, TheCurrentPackWaitsForItsPurchaseThenMovesOn)
{
    mController->SelectPack(StoreList::AllPacks, mController->GetPackName(3));
    ASSERT_EQ(mController->GetCurrentPack().mProductId, 3);
    mController->OnPurchaseRequestDone({3});
    EXPECT_EQ(mController->GetPackStep(), PackStep::AwaitingPurchase);
    EXPECT_EQ(mController->GetPackState(3), PackState::Syncing) << "a pending purchase";

    mController->ConfirmPendingPurchases(false);
    EXPECT_EQ(mController->GetPackStep(), PackStep::AwaitingPurchase) << "not owned yet";

    mService.mOwned = {3};
    mController->SetOwnedProducts({3}); // the catalogue of the synchronisation says so
    mController->ConfirmPendingPurchases(true);
    EXPECT_NE(mController->GetPackStep(), PackStep::AwaitingPurchase);
    EXPECT_TRUE(mController->GetPendingPurchases().empty());
}

TEST_F(StorePurchaseTest, ASignInSynchronisesOnlyForASuccessOfTheSameAccount)
{
    struct Case
    {
        const char* mLabel;
        int mCode;
        const char* mToken;
        bool mNoSync;
        bool mChanged;
        const char* mAccountName;
        int mSyncRequests;
    };
    const std::vector<Case> cases = {
        {"success", 0, "token", false, false, "someone@example.org", 1},
        {"success without sync", 0, "token", true, false, "someone@example.org", 0},
        {"another account", 0, "token", false, true, "someone@example.org", 0},
        {"no token", 0, "", false, false, "", 0},
        {"wrong password", 2, "token", false, false, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        mService.mSyncRequests = 0;
        mController->SetAccountName("earlier@example.org", true);
        mController->OnSignInResult(c.mCode, false, "someone@example.org", c.mToken, c.mNoSync, c.mChanged);
        EXPECT_EQ(mController->GetAccountName(), c.mAccountName);
        EXPECT_EQ(mService.mSyncRequests, c.mSyncRequests);
    }
    // A synchronisation that cannot start confirms at once, and then polls again.
    EXPECT_TRUE(Timers().IsRunning(SoundStoreController::kTimerPurchasePoll));
}

TEST_F(StorePurchaseTest, MarkingPacksSeenClearsTheNewPackCount)
{
    EXPECT_EQ(mController->CountNewPacks(), 3);
    mController->MarkAllPacksSeen();
    EXPECT_EQ(mController->CountNewPacks(), 0);
    Sync({Item(1, "Neon"), Item(2, "Dust"), Item(3, "Glass"), Item(4, "Fresh")});
    EXPECT_EQ(mController->CountNewPacks(), 1) << "only the pack that arrived since";
}
