// The store controller's delayed steps on its steppable clock: closing the
// store after it is hidden, asking again for a refused download, trying a
// preset once its selection rests; and the download progress the views get.
#include "StoreTestSupport.h"

#include "Preset/Loader/PresetLoadRequest.h"

#include <cmath>
#include <limits>

using namespace SoundStoreTest;

namespace
{

/// Records what the controller tells the views, one line per call.
class RecordingDisplay : public IStoreDisplay, public IPackPage
{
public:
    void ShowPackState(const std::string& name, PackState state) override
    {
        mCalls.push_back("state " + name + " " + std::to_string(static_cast<int>(state)));
    }
    void ShowPackProgress(const std::string& name, float progress) override
    {
        mCalls.push_back("progress " + name + " " + Percent(progress));
    }
    void ShowDownloadButtons(const std::string& name, bool downloading) override
    {
        mCalls.push_back("buttons " + name + (downloading ? " on" : " off"));
    }
    void ListsChanged() override {}
    void PresetListChanged() override {}
    void SetPack(const PurchasablePack& pack) override { mCalls.push_back("pack " + pack.mName); }
    void ShowPackStep(int) override {}
    void ApplyButtonState(PackState) override {}
    void ShowProgress(float progress) override { mCalls.push_back("bar " + Percent(progress)); }

    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

private:
    static std::string Percent(float progress) { return std::to_string(std::lround(progress * 100.0f)); }
    std::vector<std::string> mCalls;
};

class StoreTimerStepsTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Sync({Item(1, "Neon"), Item(2, "Dust")});
        // Nothing is owned: selecting a pack asks for its preview.
        mService.mOwnedOnly = true;
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mLoads.push_back(fs::path(request.mPath).filename().string());
                return true;
            });
        mController->OnStoreShown(true);
    }
    StoreTimers& Timers() { return mController->GetTimers(); }
    /// Stands in for the store's preset query: rows with these file names.
    void SetRows(const std::vector<std::string>& files)
    {
        std::vector<PresetResultRow>& rows = mController->GetModel().GetResultRowsForUpdate();
        rows.clear();
        for (const std::string& file : files)
        {
            PresetResultRow row;
            row.mFilePath = file.empty() ? file : (Presets() / file).string();
            rows.push_back(row);
        }
    }

    std::vector<std::string> mLoads;
};

TEST_F(StoreTimerStepsTest, HidingClosesTheStoreOnlyAfterTheCloseDelay)
{
    mController->SetSearchText("neon");
    mController->SelectPack(StoreList::AllPacks, "Neon");
    ASSERT_EQ(mController->GetPackStep(), PackStep::Downloading);

    // A hide followed by a show (a page switch) keeps the store open; the
    // showing starts again on no pack.
    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kCloseMs - 1);
    EXPECT_TRUE(mController->IsStoreOpen());
    mController->OnStoreShown(true);
    Timers().Advance(10 * SoundStoreController::kCloseMs);
    EXPECT_TRUE(mController->IsStoreOpen());
    EXPECT_EQ(mController->GetCurrentPack().mProductId, 0);
    mController->SelectPack(StoreList::AllPacks, "Neon");
    EXPECT_EQ(mController->GetCurrentPack().mProductId, 1);

    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kCloseMs);
    EXPECT_FALSE(mController->IsStoreOpen());
    EXPECT_FALSE(Timers().IsRunning(SoundStoreController::kTimerClose));
    EXPECT_EQ(mController->GetPackStep(), PackStep::None);
    EXPECT_EQ(mController->GetCurrentPack().mProductId, 0);
    EXPECT_TRUE(mController->GetList(StoreList::AllPacks).GetSelectedNames().empty());
    EXPECT_EQ(mController->CountNewPacks(), 0) << "closing marks every pack seen";
    // The search is gone: a selection in the reopened store lists every pack.
    mController->OnStoreShown(true);
    EXPECT_EQ(mController->GetList(StoreList::AllPacks).GetNames().size(), 2u);
}

TEST_F(StoreTimerStepsTest, ASelectedPresetIsTriedOnceTheSelectionRests)
{
    SetRows({"a.tvx", "b.tvx", ""});
    mController->OnStorePresetSelected(0);
    Timers().Advance(SoundStoreController::kPresetSelectionMs / 2);
    // A second selection within the delay starts it again: only it loads.
    mController->OnStorePresetSelected(1);
    Timers().Advance(SoundStoreController::kPresetSelectionMs - 1);
    EXPECT_TRUE(mLoads.empty());
    Timers().Advance(1);
    EXPECT_EQ(mLoads, (std::vector<std::string>{"b.tvx"}));
    EXPECT_FALSE(Timers().IsRunning(SoundStoreController::kTimerPresetSelection));

    // Rows without a file and rows that are gone load nothing.
    for (const int row : {2, 3, -1})
    {
        SCOPED_TRACE(row);
        mController->OnStorePresetSelected(row);
        Timers().Advance(SoundStoreController::kPresetSelectionMs);
        EXPECT_EQ(mLoads.size(), 1u);
    }
}

TEST_F(StoreTimerStepsTest, ClosingBringsBackTheSoundFromBeforeOnlyAfterATry)
{
    const std::string before = (Presets() / "before.tvx").string();
    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kCloseMs);
    PresetDataId current;
    current.mInstrumentId = kInstrument;
    mController->GetModel().SetCurrentPreset(current, before, 0);

    // Only browsing the store leaves the sound alone.
    mController->OnStoreShown(true);
    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kCloseMs);
    EXPECT_TRUE(mLoads.empty());

    mController->OnStoreShown(true);
    SetRows({"tried.tvx"});
    mController->OnStorePresetSelected(0);
    Timers().Advance(SoundStoreController::kPresetSelectionMs);
    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kCloseMs);
    EXPECT_EQ(mLoads, (std::vector<std::string>{"tried.tvx", "before.tvx"}));

    // A selection pending at the close is not tried afterwards.
    mLoads.clear();
    mController->OnStoreShown(true);
    SetRows({"late.tvx"});
    mController->OnStorePresetSelected(0);
    mController->OnStoreShown(false);
    Timers().Advance(SoundStoreController::kPresetSelectionMs);
    EXPECT_TRUE(mLoads.empty());
}

TEST_F(StoreTimerStepsTest, ARefusedDownloadIsAskedOnceMoreThenGivenUp)
{
    struct Case
    {
        const char* mName;
        bool mCurrentPack;
        bool mSecondAccepted;
    };
    const Case cases[] = {
        {"current pack, refused twice", true, false},
        {"current pack, accepted the second time", true, true},
        {"another pack, refused twice", false, false},
        {"another pack, accepted the second time", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mController->SelectPack(StoreList::AllPacks, "");
        mService.mDownloads.clear();
        mService.mAcceptDownloads = false;
        if (c.mCurrentPack)
            mController->SelectPack(StoreList::AllPacks, "Dust");
        else
            EXPECT_FALSE(mController->DownloadPack(2));
        ASSERT_EQ(mService.mDownloads.size(), 1u);
        EXPECT_TRUE(mController->IsPackDownloading(2)) << "a retry is still to come";
        EXPECT_EQ(Timers().GetPeriod(SoundStoreController::kTimerDownloadRetry),
                  SoundStoreController::kDownloadRetryMs);
        if (c.mCurrentPack)
        {
            // Installing now only waits for the download.
            mController->InstallCurrentPack();
            EXPECT_EQ(mService.mDownloads.size(), 1u);
            EXPECT_EQ(mController->GetPackStep(), PackStep::Selected);
        }

        mService.mAcceptDownloads = c.mSecondAccepted;
        Timers().Advance(SoundStoreController::kDownloadRetryMs - 1);
        EXPECT_EQ(mService.mDownloads.size(), 1u);
        Timers().Advance(1);
        ASSERT_EQ(mService.mDownloads.size(), 2u);
        EXPECT_EQ(mService.mDownloads[1].mProductId, 2);
        EXPECT_EQ(mController->IsPackDownloading(2), c.mSecondAccepted);
        if (c.mCurrentPack)
        {
            EXPECT_EQ(mController->GetPackStep(),
                      c.mSecondAccepted ? PackStep::Downloading : PackStep::Selected);
        }

        Timers().Advance(20 * SoundStoreController::kDownloadRetryMs);
        EXPECT_EQ(mService.mDownloads.size(), 2u) << "no third request";
        EXPECT_FALSE(Timers().IsRunning(SoundStoreController::kTimerDownloadRetry));
        mController->OnPackDownloadDone(2, false, "presets");
    }
}

TEST_F(StoreTimerStepsTest, AFailedDownloadLeavesThePackFreeToBeFetchedAgain)
{
    mController->SelectPack(StoreList::AllPacks, "Dust");
    ASSERT_TRUE(mController->IsPackDownloading(2));
    mController->OnPackDownloadDone(2, false, "presets");
    EXPECT_FALSE(mController->IsPackDownloading(2));
    EXPECT_EQ(mController->GetPackStep(), PackStep::Selected);

    // Once owned, the pack installs from a new download instead of waiting
    // for the failed one for ever.
    mService.mOwned.insert(2);
    mController->SetOwnedProducts({2});
    EXPECT_FALSE(mController->InstallPack(2)) << "nothing is downloaded yet";
    ASSERT_EQ(mService.mDownloads.size(), 2u);
    EXPECT_EQ(mService.mDownloads[1].mKind, "");
}

TEST_F(StoreTimerStepsTest, DownloadProgressReachesTheListsAndTheCurrentPacksBar)
{
    RecordingDisplay display;
    mController->SetDisplay(&display);
    mController->SetPackPage(&display);
    mController->SelectPack(StoreList::AllPacks, "Dust");
    const std::vector<std::string> selected = display.Take();
    EXPECT_NE(std::find(selected.begin(), selected.end(), "pack Dust"), selected.end());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float mReported;
        const char* mShown;
    } reports[] = {{0.25f, "25"}, {1.0f, "100"}, {-0.5f, "0"}, {7.0f, "100"}, {nan, "0"}};
    for (const auto& report : reports)
    {
        SCOPED_TRACE(report.mReported);
        mController->SetPackDownloadProgress(2, report.mReported);
        EXPECT_EQ(display.Take(), (std::vector<std::string>{std::string("bar ") + report.mShown,
                                                            std::string("progress Dust ") + report.mShown}));
        EXPECT_FLOAT_EQ(mController->GetPackDownloadProgress(2), std::stof(report.mShown) / 100.0f);
    }

    // Another pack's progress leaves the current pack's bar alone.
    mController->SetPackDownloadProgress(1, 0.5f);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"progress Neon 50"}));

    // A finished download resets the progress and the download buttons.
    mController->OnPackDownloadDone(2, false, "presets");
    const std::vector<std::string> done = display.Take();
    EXPECT_NE(std::find(done.begin(), done.end(), "progress Dust 0"), done.end());
    EXPECT_NE(std::find(done.begin(), done.end(), "bar 0"), done.end());
    EXPECT_NE(std::find(done.begin(), done.end(), "buttons Dust off"), done.end());

    // A state change reaches the lists by name.
    mController->SetPackState(1, PackState::InCart);
    EXPECT_EQ(display.Take(), (std::vector<std::string>{"state Neon 8"}));
    mController->SetDisplay(nullptr);
    mController->SetPackPage(nullptr);
}

} // namespace
