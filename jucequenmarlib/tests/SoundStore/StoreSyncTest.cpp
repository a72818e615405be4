// The store tables follow the catalogue: new packs are added, changed ones
// rewritten, withdrawn ones deleted; a pack whose dependent rows could not be
// stored keeps hash 0 and is written again by the next synchronisation.
#include "StoreTestSupport.h"

using namespace SoundStoreTest;

namespace
{
PurchasableContent Rich(std::int32_t id, const std::string& name)
{
    PurchasableContent item = Item(id, name);
    item.mMetadata.mHasPreviewable = true;
    item.mMetadata.mPreviewable = {"Lead"};
    item.mMetadata.mHasAllPresets = true;
    item.mMetadata.mAllPresets = {"Lead", "Pad"};
    item.mGenres["Electronic"] = {"Synthwave"};
    item.mDemoSongs = {{"Demo", "demo.mp3", "", "https://demo/" + std::to_string(id)}};
    return item;
}
} // namespace

class StoreSyncTest : public StoreFixture
{
};

TEST_F(StoreSyncTest, AddsUpdatesAndDeletesByContentHash)
{
    StoreSyncResult first = Sync({Rich(1, "One"), Rich(2, "Tw'o")});
    EXPECT_EQ(first.mAdded, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(first.mDependentRowsStored);
    EXPECT_EQ(Rows(Db(), "SELECT name, parents FROM Purchasable_Packs ORDER BY product_id"),
              (std::vector<std::string>{"One|", "Tw'o|"}));
    EXPECT_EQ(Rows(Db(), "SELECT product_id, name FROM Purchasable_Packs_Presets ORDER BY key_id").size(),
              4u);

    // Unchanged: nothing to do.
    const StoreSyncResult same = Sync({Rich(1, "One"), Rich(2, "Tw'o")});
    EXPECT_TRUE(same.mAdded.empty() && same.mUpdated.empty() && same.mDeleted.empty());

    // Pack 2 changes its previews and genre; pack 1 is withdrawn.
    PurchasableContent changed = Rich(2, "Tw'o");
    changed.mMetadata.mPreviewable = {"Pad"};
    changed.mGenres = {{"Ambient", {"Drone"}}};
    const StoreSyncResult next = Sync({changed});
    EXPECT_EQ(next.mUpdated, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(next.mDeleted, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Rows(Db(), "SELECT product_id FROM Purchasable_Packs"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Rows(Db(), "SELECT name FROM Purchasable_Packs_Preview WHERE product_id=2"),
              (std::vector<std::string>{"Pad"}));
    EXPECT_EQ(Rows(Db(), "SELECT sg.name FROM Purchasable_Packs_SubGenres p JOIN SubGenres sg ON "
                         "sg.key_id=p.subgenre_id WHERE p.product_id=2"),
              (std::vector<std::string>{"Drone"}));
}

TEST_F(StoreSyncTest, SharedDemoSongsAndSubgenresAreStoredOnce)
{
    PurchasableContent a = Rich(1, "A");
    PurchasableContent b = Rich(2, "B");
    b.mDemoSongs = a.mDemoSongs;
    b.mGenres = {{"Ambient", {"Synthwave"}}};
    Sync({a, b});
    EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Demo_Songs"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Rows(Db(), "SELECT COUNT(*) FROM Purchasable_Packs_DemoSongs"),
              (std::vector<std::string>{"2"}));
    // A sub-genre name stays under the genre that filed it first.
    EXPECT_EQ(Rows(Db(), "SELECT g.name FROM SubGenres sg JOIN Genres g ON g.key_id = sg.genre_id"),
              (std::vector<std::string>{"Electronic"}));
}

TEST_F(StoreSyncTest, AHashWithTheTopBitSetRoundTrips)
{
    PurchasableCatalogue catalogue(kProductText, InstrumentName);
    catalogue.OnContentReply(true, {Rich(1, "One")});
    std::vector<PurchasablePack> packs = catalogue.ConvertContent();
    packs[0].mContentHash = 0x8000000000000001ull;
    mController->SyncPurchasablePacks(packs);
    EXPECT_EQ(Rows(Db(), "SELECT hash FROM Purchasable_Packs"),
              (std::vector<std::string>{"-9223372036854775807"}));
    EXPECT_TRUE(mController->SyncPurchasablePacks(packs).mUpdated.empty());
}

TEST_F(StoreSyncTest, FailedDependentRowsKeepHashZeroAndAreRepairedNextTime)
{
    // A trigger makes the preset rows fail once, as a full disk or a damaged index would.
    ASSERT_EQ(Db().execute("CREATE TABLE Fail (on_ INTEGER); INSERT INTO Fail VALUES (1);"
                           "CREATE TRIGGER refuse BEFORE INSERT ON Purchasable_Packs_Presets "
                           "WHEN (SELECT on_ FROM Fail) = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              0);
    const StoreSyncResult failed = Sync({Rich(1, "One")});
    EXPECT_FALSE(failed.mDependentRowsStored);
    EXPECT_EQ(Rows(Db(), "SELECT name, hash FROM Purchasable_Packs"), (std::vector<std::string>{"One|0"}));
    EXPECT_TRUE(Rows(Db(), "SELECT * FROM Purchasable_Packs_Presets").empty());

    ASSERT_EQ(Db().execute("UPDATE Fail SET on_ = 0"), 0);
    const StoreSyncResult repaired = Sync({Rich(1, "One")});
    EXPECT_EQ(repaired.mUpdated, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(repaired.mDependentRowsStored);
    EXPECT_EQ(Rows(Db(), "SELECT name FROM Purchasable_Packs_Presets ORDER BY name"),
              (std::vector<std::string>{"Lead", "Pad"}));
    EXPECT_NE(Rows(Db(), "SELECT hash FROM Purchasable_Packs"), (std::vector<std::string>{"0"}));
}

TEST_F(StoreSyncTest, OtherInstrumentsRowsAreLeftAlone)
{
    ASSERT_EQ(
        Db().execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, "
                     "icons_folder) VALUES (1, 9, 'Theirs', '', '', '')"),
        0);
    Sync({});
    EXPECT_EQ(Rows(Db(), "SELECT name FROM Purchasable_Packs"), (std::vector<std::string>{"Theirs"}));
}
