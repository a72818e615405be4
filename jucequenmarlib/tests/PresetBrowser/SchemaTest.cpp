#include "PresetDatabaseTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/PresetDatabaseSchema.h"

#include <gtest/gtest.h>

using namespace PresetDatabaseTest;

namespace
{

int Count(Database& database, const std::string& type)
{
    return database.QueryInt("SELECT COUNT(*) FROM sqlite_master WHERE type = '" + type +
                             "' AND name NOT LIKE 'sqlite_%'");
}

} // namespace

TEST(PresetDatabaseSchema, ANewFileGetsTheWholeLayoutAndVersion)
{
    TempDatabase file;
    LogCapture log;
    PresetBrowserModel model(file.Path(), {});
    Database& database = model.GetDatabase();
    EXPECT_EQ(Count(database, "table"), 37);
    EXPECT_EQ(Count(database, "index"), 7);
    EXPECT_EQ(database.QueryInt("PRAGMA user_version"), 50);
    EXPECT_EQ(Rows(database, "SELECT value FROM Booleans ORDER BY value"),
              (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(log.Contains("Creating table Songs : "));
    EXPECT_EQ(log.Count("-> fail"), 0u) << log.All();
    for (const auto& table : PresetDatabaseSchema::GetTableStatements())
    {
        const std::string name = table.mLabel == "Songs" ? "Playlist_Songs" : std::string(table.mLabel);
        EXPECT_EQ(database.QueryInt(SqlStatement{
                      "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?", {name}}),
                  1)
            << name;
    }
}

TEST(PresetDatabaseSchema, PresetRowsGetTheirDefaults)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    Database& database = model.GetDatabase();
    ASSERT_EQ(
        database.execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                         "time_last_save) VALUES ('A', 5, 1, 1, '/a', '0')"),
        0);
    EXPECT_EQ(Rows(database,
                   "SELECT featured_idx, instrument_variation_key_id, instrument_variation_part1_key_id, "
                   "instrument_variation_part2_key_id, mode, instrument_version, time_last_open, "
                   "hide_in_browser FROM Preset_Id"),
              std::vector<std::string>{"10000|1|1|1|0||0|0"});
}

TEST(PresetDatabaseSchema, OlderVersionsAreEmptiedAndRebuilt)
{
    TempDatabase file;
    {
        PresetBrowserModel model(file.Path(), {});
        model.GetDatabase().execute("INSERT INTO Status VALUES ('x', 'y', '0'); PRAGMA user_version = 49");
    }
    PresetBrowserModel model(file.Path(), {});
    EXPECT_EQ(model.GetDatabase().QueryInt("PRAGMA user_version"), 50);
    EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Status"), 0);
    EXPECT_EQ(Count(model.GetDatabase(), "table"), 37);
}

TEST(PresetDatabaseSchema, CurrentFilesAreKeptAndAnEmptyOneIsRecreated)
{
    TempDatabase file;
    {
        PresetBrowserModel model(file.Path(), {});
        model.GetDatabase().execute("INSERT INTO Status VALUES ('x', 'y', '0')");
    }
    {
        PresetBrowserModel model(file.Path(), {});
        EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Status"), 1);
        EXPECT_TRUE(model.GetDatabase().EmptyDatabase());
        model.GetDatabase().execute("PRAGMA user_version = 50");
    }
    PresetBrowserModel model(file.Path(), {});
    EXPECT_EQ(Count(model.GetDatabase(), "table"), 37);
}

// Creation is one transaction: a second run on a complete file fails on the
// tables created without IF NOT EXISTS and changes nothing.
TEST(PresetDatabaseSchema, ASecondCreationLeavesTheDataUntouched)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    model.GetDatabase().execute("INSERT INTO Status VALUES ('x', 'y', '0')");
    LogCapture log;
    EXPECT_FALSE(PresetDatabaseSchema::CreateTables(model.GetDatabase()));
    EXPECT_TRUE(log.Contains("Tables not created correctly :("));
    EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Status"), 1);
    EXPECT_EQ(Count(model.GetDatabase(), "table"), 37);
}

TEST(PresetDatabaseSchema, AFileWithoutVersionButWithForeignTablesIsRebuilt)
{
    TempDatabase file;
    {
        Database database(file.Path());
        database.execute("CREATE TABLE Genres (x INTEGER)");
    }
    PresetBrowserModel model(file.Path(), {});
    EXPECT_EQ(Count(model.GetDatabase(), "table"), 37);
    EXPECT_EQ(model.GetDatabase().QueryInt("PRAGMA user_version"), 50);
}

// Every foreign key of the layout names a parent key that exists and is
// unique (SQLite refuses the whole check otherwise, "foreign key mismatch"),
// and a file with presets, some naming no designer, type, subtype or artist,
// and the store's tables filled as the content tools fill them, holds no
// row that breaks one.
TEST(PresetDatabaseSchema, ForeignKeysMatchTheirParents)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    Database& database = model.GetDatabase();
    PresetDataId full;
    full.mName = "Full";
    full.mPack = "Voltage Garden";
    full.mIsFactory = true;
    full.mInstrumentId = kProductInstrumentId;
    full.mSoundDesigner = "Orvine Kessal";
    full.mArtist = "Pell Ashwyne";
    full.mType = "Bass";
    full.mSubtype = "Synth Bass";
    PresetDataId typeOnly = full;
    typeOnly.mName = "Type only";
    typeOnly.mSubtype.clear();
    typeOnly.mArtist.clear();
    PresetDataId bare;
    bare.mName = "Bare";
    bare.mPack = "My Bank";
    bare.mInstrumentId = kProductInstrumentId;
    PresetDataId subtypeOnly = bare;
    subtypeOnly.mName = "Subtype only";
    subtypeOnly.mSubtype = "Synth Bass";
    for (const PresetDataId* preset : {&full, &typeOnly, &bare, &subtypeOnly})
        EXPECT_GT(model.AddOrUpdatePreset(*preset, file.Folder() + "/" + preset->mName, 1), 0);
    ASSERT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id"), 4);
    ASSERT_EQ(database.execute(
                  "INSERT OR IGNORE INTO Instruments (key_id, name, version) VALUES (5, 'Tarvex3', '1.0')"),
              0);
    ASSERT_EQ(database.execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, "
                               "description) VALUES (7, 5, 'Pack', 'b', 'd')"),
              0);
    ASSERT_EQ(database.execute("INSERT INTO Genres (key_id, name) VALUES (1, 'Ambient')"), 0);
    ASSERT_EQ(database.execute("INSERT INTO SubGenres (key_id, genre_id, name) VALUES (1, 1, 'Drone')"), 0);
    ASSERT_EQ(database.execute("INSERT INTO Demo_Songs (key_id, title, url) VALUES (1, 'Song', 'u')"), 0);
    for (const char* row :
         {"INSERT INTO Purchasable_Packs_Presets (key_id, product_id, name) VALUES (1, 7, 'P')",
          "INSERT INTO Purchasable_Packs_SubGenres (product_id, subgenre_id) VALUES (7, 1)",
          "INSERT INTO Purchasable_Packs_DemoSongs (product_id, song_id) VALUES (7, 1)",
          "INSERT INTO Purchasable_Packs_Preview (key_id, product_id, instrument_id, name) "
          "VALUES (1, 7, 5, 'Preview')"})
        ASSERT_EQ(database.execute(row), 0) << row;
    for (const auto& table : PresetDatabaseSchema::GetTableStatements())
    {
        const std::string name = table.mLabel == "Songs" ? "Playlist_Songs" : std::string(table.mLabel);
        EXPECT_EQ(database.execute("PRAGMA foreign_key_check(`" + name + "`)"), 0) << name;
        EXPECT_TRUE(Rows(database, "PRAGMA foreign_key_check(`" + name + "`)").empty()) << name;
    }
    EXPECT_EQ(Rows(database, "SELECT name FROM Preset_Id WHERE artist IS NULL ORDER BY name"),
              (std::vector<std::string>{"Bare", "Subtype only", "Type only"}))
        << "a preset without an artist refers to none";
}
