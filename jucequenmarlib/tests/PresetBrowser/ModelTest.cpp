#include "PresetDatabaseTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/DefaultTags.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/ScopedTransaction.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>

using namespace PresetDatabaseTest;

namespace
{

PresetDataId MakePreset(const std::string& pack, const std::string& name)
{
    PresetDataId id(pack, name, "Bass", "Tarvex Sound Team");
    id.mInstrumentId = kProductInstrumentId;
    id.mType = "Bass";
    id.mSubtype = "Sub Bass";
    id.mIsFactory = true;
    id.mComment = "A round bass.";
    id.mCharacteristics = {{"Styles", {"Warm", "Deep"}}, {"Genres", {"Techno"}}};
    id.mMetadata = {{"k", "v"}};
    id.mProductIds = {7, 9};
    return id;
}

class PresetModelTest : public ::testing::Test
{
protected:
    std::string PresetPath(const std::string& name) const { return mFile.Folder() + "/" + name; }

    std::int64_t Add(const PresetDataId& id)
    {
        std::ofstream(PresetPath(id.mName)) << "x";
        const std::int64_t key = mModel.AddOrUpdatePreset(id, PresetPath(id.mName), 100);
        CharacteristicKeys keys;
        mModel.LoadCharacteristicKeys(keys);
        mModel.LinkPresetToCharacteristics(id.mCharacteristics, key, keys);
        return key;
    }

    int Count(const std::string& table)
    {
        return mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM " + table);
    }

    TempDatabase mFile;
    PresetBrowserModel mModel{mFile.Path(), {"Tarvex3"}};
};

} // namespace

TEST(PresetModelStartUp, InstrumentRowsAreWrittenForKnownNames)
{
    TempDatabase file;
    {
        LogCapture log;
        PresetBrowserModel model(file.Path(), {});
        EXPECT_TRUE(model.GetInstrumentKeys().empty());
        EXPECT_FALSE(log.Contains("Adding Instruments : "));
    }
    LogCapture log;
    PresetBrowserModel model(file.Path(), {"Tarvex3", "No Such Synth", "Halvorn"});
    EXPECT_EQ(model.GetInstrumentKeys(), (std::vector<std::string>{"5", "2"}));
    EXPECT_EQ(log.Count("No valid instrument id found for instrument: No Such Synth"), 1u);
    EXPECT_TRUE(log.Contains("-> success"));
    EXPECT_EQ(Rows(model.GetDatabase(),
                   "SELECT key_id, name, display_name, version, category_id FROM Instruments "
                   "ORDER BY key_id"),
              (std::vector<std::string>{"2|Halvorn|Halvorn|1|1", "5|Tarvex3|Tarvex|3|1"}));
}

TEST(PresetModelRows, PendingAndCurrentRows)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    model.mPendingRow = 0;
    EXPECT_EQ(model.ApplyPendingRow(), -1) << "an empty result";
    EXPECT_EQ(model.GetCurrentRow(), -1);

    const auto row = [](const char* name, const char* path, const char* instrument)
    {
        std::vector<const char*> values(27, nullptr);
        values[1] = name;
        values[3] = "Bank";
        values[4] = "1";
        values[5] = path;
        values[11] = instrument;
        return values;
    };
    for (auto values : {row("A", "/a", "5"), row("B", "", "5"), row("C", "/c", "0"), row("D", "/d", "5")})
    {
        model.AppendResultRow(27, values.data());
    }
    model.AppendResultRow(25, row("short", "/s", "5").data()); // too few columns: ignored
    ASSERT_EQ(model.GetResultRows().size(), 4u);
    EXPECT_EQ(model.GetFilePathsAt({-1, 0, 4}), std::vector<std::string>{"/a"});

    model.mPendingRow = 3;
    EXPECT_EQ(model.ApplyPendingRow(), 3);
    EXPECT_EQ(model.GetCurrentPresetPath(), "/d");
    model.SelectRowFrom(1); // row 1 has no path, row 2 is instrument 0: nothing changes
    EXPECT_EQ(model.GetCurrentRow(), 3);
    model.SelectRowBackFrom(1);
    EXPECT_EQ(model.GetCurrentRow(), 0);
    EXPECT_EQ(model.FindCurrentPresetRow(model.GetResultRows()[3].mId, 0), 3);
    model.SetCurrentPreset(model.GetResultRows()[0].mId, "", 0);
    EXPECT_EQ(model.GetCurrentRow(), -1);
}

TEST(PresetModelRows, TypeDisplayText)
{
    TempDatabase file;
    PresetBrowserModel model(file.Path(), {});
    PresetDataId id;
    id.mType = "Sound Effects";
    id.mSubtype = "Other";
    EXPECT_EQ(model.GetTypeDisplayText(id), "Other Sound Effects");
    model.mPrimarySort = 2;
    EXPECT_EQ(model.GetTypeDisplayText(id), "Sound Effects > Other");
    id.mSubtype.clear();
    EXPECT_EQ(model.GetTypeDisplayText(id), "Sound Effects > ");
}

TEST_F(PresetModelTest, CatalogueRowsAreFoundAgainByName)
{
    EXPECT_EQ(mModel.AddPack("", false), 0);
    EXPECT_EQ(mModel.AddType(""), 0);
    const std::int64_t pack = mModel.AddPack("Rock'n'Roll", false);
    EXPECT_NE(pack, 0);
    EXPECT_EQ(mModel.AddPack("Rock'n'Roll", false), pack);
    EXPECT_NE(mModel.AddPack("Rock'n'Roll", true), pack) << "a factory and a user bank may share a name";
    EXPECT_EQ(mModel.GetPackKey("Rock'n'Roll", false), pack);
    const std::int64_t type = mModel.AddType("Bass");
    EXPECT_EQ(mModel.GetTypeKey("Bass"), type);
    EXPECT_NE(mModel.AddSubtype("", "Bass"), 0) << "the type's empty-named subtype";
    EXPECT_EQ(mModel.AddSubtype("Sub", "No Type"), 0);
    mModel.AddArtists({""});
    EXPECT_EQ(Count("Artists"), 0);
    mModel.AddCharacteristics({{"Styles", {}}});
    EXPECT_EQ(Count("Characteristics_Types"), 0);

    EXPECT_EQ(mModel.GetOrAddVariation(-1, 15, true), 1);
    EXPECT_EQ(mModel.GetOrAddVariation(2, 15, true), 1);
    EXPECT_EQ(mModel.GetOrAddVariation(1, 15, true), 0);
    const std::int64_t mono = mModel.GetOrAddVariation(1, 15, false);
    EXPECT_NE(mono, 0);
    mModel.GetDatabase().execute("UPDATE Variations SET name = 'Old' WHERE key_id = " + std::to_string(mono));
    EXPECT_EQ(mModel.GetOrAddVariation(1, 15, true), mono) << "renamed in place";
    EXPECT_EQ(mModel.GetDatabase().QueryText({"SELECT name FROM Variations WHERE key_id = ?", {mono}}),
              "Mono");

    mModel.AddInstrument(0);
    mModel.AddInstrument(200);
    EXPECT_EQ(
        Rows(mModel.GetDatabase(), "SELECT name, version, category_id FROM Instruments WHERE key_id = 200"),
        std::vector<std::string>{"|0|0"});

    mModel.AddTypes({"Lead", "Brass & Winds"});
    mModel.AddSubtypes({{"bass", "Lead"}, {"Brass", "Lead"}});
    mModel.AddInstrumentSet({5});
    const std::vector<std::string> leads = mModel.GetSubtypesOfType("Lead", 5);
    EXPECT_EQ(leads.size(), 9u) << "the table's subtypes; bass and Brass are used by no preset";
    EXPECT_EQ(leads.front(), "Big Lead");
    EXPECT_EQ(leads.back(), "Synced Lead");
    NameKeyCaches caches;
    mModel.LoadNameKeyCaches(caches);
    EXPECT_EQ((caches.mPacks[{"Rock'n'Roll", false}]), pack);
    EXPECT_EQ((caches.mPacks[{"Never", false}]), 0);
}

// The scan adds its catalogue rows in one transaction: a subtype whose type
// has no row is left out without taking the other rows with it.
TEST_F(PresetModelTest, ASubtypeOfAnUnknownTypeIsLeftOutOfTheScansBatchAlone)
{
    {
        ScopedTransaction transaction(mModel.GetDatabase());
        mModel.AddTypes({"Lead"});
        mModel.AddSubtypes({{"Acid", "No Such Type"}, {"Big", "Lead"}});
        mModel.AddSoundDesigners({"Someone"});
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Rows(mModel.GetDatabase(), "SELECT name FROM Subtypes_V2"), std::vector<std::string>{"Big"});
    EXPECT_EQ(Count("Sound_Designers"), 1);
}

// A type's subtypes, in use or from the table, sort without regard to case
// and byte by byte as signed characters: a non-ASCII first letter sorts first.
TEST_F(PresetModelTest, SubtypesOfATypeSortWithoutCaseNonAsciiFirst)
{
    PresetDataId odd = MakePreset("Bank", "Odd");
    odd.mSubtype = "\xC3\x84ther";
    Add(odd);
    PresetDataId low = MakePreset("Bank", "Low");
    low.mSubtype = "acid";
    Add(low);
    EXPECT_EQ(mModel.GetSubtypesOfType("Bass", kProductInstrumentId),
              (std::vector<std::string>{"\xC3\x84ther", "acid", "Bass Line", "Hard Bass", "Plucked Bass",
                                        "Soft Bass", "Sub Bass"}));
}

TEST_F(PresetModelTest, PresetsAreAddedUpdatedAndDeleted)
{
    PresetDataId preset = MakePreset("Factory", "Round Bass");
    const std::int64_t key = Add(preset);
    ASSERT_NE(key, 0);
    EXPECT_EQ(Count("Preset_Characteristics"), 3);
    EXPECT_EQ(Count("Preset_ProductIds"), 2);
    EXPECT_EQ(Count("Preset_Metadata"), 1);
    EXPECT_TRUE(mModel.PresetExists(preset, true));
    EXPECT_EQ(mModel.GetPresetPath(preset, true),
              mModel.GetDatabase().QueryText({"SELECT file_path FROM Preset_Id WHERE key_id = ?", {key}}));

    mModel.GetDatabase().execute("UPDATE Preset_Id SET hide_in_browser = 1");
    preset.mComment = "Changed.";
    EXPECT_EQ(Add(preset), key) << "same path: updated in place";
    EXPECT_EQ(Rows(mModel.GetDatabase(), "SELECT comment, hide_in_browser FROM Preset_Id"),
              std::vector<std::string>{"Changed.|1"});
    EXPECT_FALSE(mModel.PresetExists(preset, true)) << "hidden presets are never found";

    PresetDataId copy = MakePreset("Factory", "Playlist Copy");
    copy.mPlaylistPreset = 3;
    Add(copy);
    EXPECT_EQ(
        mModel.GetDatabase().QueryInt("SELECT hide_in_browser FROM Preset_Id WHERE name = 'Playlist Copy'"),
        1);
    EXPECT_EQ(mModel.GetPresetPath(copy, false), "");

    mModel.SetFavorite(0, true);
    mModel.SetFavorites({}, true);
    mModel.SetFavorites({key}, true);
    EXPECT_EQ(
        mModel.GetDatabase().QueryInt("SELECT favorite FROM Preset_Id WHERE key_id = " + std::to_string(key)),
        1);

    mModel.DeletePresetRows(key, true);
    EXPECT_EQ(mModel.GetPresetKeyFromPath(PresetPath("Round Bass")), 0);
    EXPECT_EQ(mModel.GetDatabase().QueryInt(
                  "SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = " + std::to_string(key)),
              0);
}

TEST_F(PresetModelTest, UnknownCharacteristicsStopTheLinksAndAreLogged)
{
    const std::int64_t key = Add(MakePreset("Factory", "Links"));
    CharacteristicKeys keys;
    mModel.LoadCharacteristicKeys(keys);
    LogCapture log;
    mModel.LinkPresetToCharacteristics({{"Genres", {"Techno"}}, {"Styles", {"Warm", "Unknown"}}}, key, keys);
    EXPECT_EQ(log.Count("Some characteristics are missing in the database"), 1u);
    EXPECT_EQ(Count("Preset_Characteristics"), 1);
}

TEST_F(PresetModelTest, OrphansAndCleanUp)
{
    PresetDataId gone = MakePreset("User Bank", "Gone");
    PresetDataId stays = MakePreset("Other Bank", "Stays");
    gone.mIsFactory = stays.mIsFactory = false;
    const std::int64_t key = Add(gone);
    Add(stays);
    mModel.AddPack("Empty Factory Bank", true);
    mModel.AddSoundDesigner("Nobody");
    mModel.InsertTag("Red", "Red", 0, true, "E41D1D");
    mModel.GetDatabase().execute("INSERT INTO Preset_Tags_V2 VALUES (" + std::to_string(key) + ", 99, '0')");
    mModel.GetDatabase().execute("INSERT INTO Variations (name, instrument_id) VALUES ('Lost', 77)");
    mModel.GetDatabase().execute("DELETE FROM Preset_Id WHERE key_id = " + std::to_string(key));

    mModel.CleanUnusedEntries(true);
    auto& db = mModel.GetDatabase();
    EXPECT_EQ(Rows(db, "SELECT name FROM Packs ORDER BY name"),
              (std::vector<std::string>{"Empty Factory Bank", "Other Bank"}));
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM Sound_Designers WHERE name = 'Nobody'"), 0);
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM Preset_Tags_V2"), 0);
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM Variations WHERE name = 'Lost'"), 0);
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM Preset_Metadata"), 1);

    // The orphan sweep quotes its names: a hostile name is an identifier.
    LogCapture log;
    mModel.DeleteOrphanRows("Packs; DROP TABLE Preset_Id", "pack", "Preset_Id", "", "");
    EXPECT_TRUE(log.Contains("no such table: Packs; DROP TABLE Preset_Id"));
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM Preset_Id"), 1);
}

TEST_F(PresetModelTest, CleanUpTwiceRemovesCharacteristicsOfRemovedLinks)
{
    const std::int64_t key = Add(MakePreset("Bank", "Only"));
    mModel.GetDatabase().execute("DELETE FROM Preset_Id WHERE key_id = " + std::to_string(key));
    mModel.CleanUnusedEntries(true);
    EXPECT_EQ(Count("Characteristics"), 3) << "links of the gone preset were swept after the characteristics";
    mModel.CleanUnusedEntries(true);
    EXPECT_EQ(Count("Characteristics"), 0);
    EXPECT_EQ(Count("Characteristics_Types"), 0);
    mModel.CleanUnusedEntries(true);
    EXPECT_EQ(Count("Characteristics"), 0);
}

TEST_F(PresetModelTest, TagMirror)
{
    for (const JsonData::Tag& tag : kDefaultTags)
    {
        mModel.InsertTag(tag.mName, tag.mName, tag.mIdx, tag.mShowInMenu, tag.mColor);
    }
    mModel.InsertTag("Mine", "Mine", 9, true, "000000");
    mModel.DeleteNonDefaultTags();
    EXPECT_EQ(mModel.GetTags(true),
              (std::vector<TagListEntry>{
                  {"Red", "Red", "E41D1D"}, {"Orange", "Orange", "CE6300"}, {"Yellow", "Yellow", "FFB628"}}));
    EXPECT_EQ(mModel.GetTags(false).size(), kDefaultTagCount);
    EXPECT_EQ(mModel.GetTagKey(""), 0);
    EXPECT_EQ(mModel.GetTagKey("Mine"), 0);
    const std::int64_t red = mModel.GetTagKey("Red");
    mModel.UpdateTag(red, "Red", "Rot'e", 0, true, "E41D1D");
    EXPECT_EQ(mModel.GetTagName("Rot'e"), "Red");
    mModel.SetTagShowInMenu(red, false);
    EXPECT_EQ(mModel.GetTags(true).size(), 2u);

    const std::int64_t a = Add(MakePreset("Bank", "A"));
    const std::int64_t b = Add(MakePreset("Bank", "B"));
    for (std::int64_t key : {a, b})
    {
        mModel.GetDatabase().Execute({"INSERT INTO Preset_Tags_V2 VALUES (?, ?, '0')", {key, red}});
    }
    const std::string pathA =
        mModel.GetDatabase().QueryText({"SELECT file_path FROM Preset_Id WHERE key_id = ?", {a}});
    const std::string pathB =
        mModel.GetDatabase().QueryText({"SELECT file_path FROM Preset_Id WHERE key_id = ?", {b}});
    EXPECT_EQ(mModel.GetPresetTags(pathA), std::vector<std::string>{"Red"});
    EXPECT_EQ(mModel.GetTagsOfPresets({pathA, pathB}), std::set<std::string>{"Red"});
    EXPECT_TRUE(mModel.GetTagsOfPresets({}).empty());
}

TEST_F(PresetModelTest, PlaylistMirror)
{
    mModel.InsertPlaylist("Live 'Set'", 5, 1);
    mModel.InsertPlaylist("Live 'Set'", 5, 7);
    mModel.InsertPlaylist("Live 'Set'", 2, 0);
    mModel.InsertPlaylist("Warm Up", 5, 0);
    EXPECT_EQ(mModel.GetPlaylistNames(5), (std::vector<std::string>{"Warm Up", "Live 'Set'"}));
    const std::int64_t key = mModel.GetPlaylistKey("Live 'Set'", 5);
    ASSERT_NE(key, 0);
    EXPECT_EQ(
        mModel.GetDatabase().QueryInt(SqlStatement{"SELECT idx FROM Playlists_V2 WHERE key_id = ?", {key}}),
        1);
    mModel.GetDatabase().execute("UPDATE Playlists_V2 SET last_change = '0'");
    mModel.SetPlaylistLastChange("Live 'Set'");
    EXPECT_EQ(mModel.GetDatabase().QueryInt("SELECT COUNT(*) FROM Playlists_V2 WHERE last_change != '0'"), 2);

    mModel.InsertPlaylistSong(key, "Song's One", 0);
    mModel.InsertPlaylistSong(key, "Song's One", 4);
    EXPECT_EQ(mModel.GetPlaylistSongKey(key, ""), 0);
    EXPECT_NE(mModel.GetPlaylistSongKey(key, "Song's One"), 0);
    mModel.SetPlaylistSongIdx(key, "Song's One", 3);
    mModel.RenamePlaylistSong(key, "Song's One", "Encore");
    EXPECT_EQ(Rows(mModel.GetDatabase(), "SELECT name, idx FROM Playlist_Songs"),
              std::vector<std::string>{"Encore|3"});
    mModel.DeletePlaylist(key);
    mModel.DeletePlaylist(9999);
    EXPECT_EQ(Count("Playlist_Songs"), 0);
    EXPECT_EQ(mModel.GetPlaylistNames(5), std::vector<std::string>{"Warm Up"});
}

TEST_F(PresetModelTest, FeaturedPresetsFollowTheFileOrder)
{
    const boost::filesystem::path folder = mModel.GetPresetsFolder() / GetInstrumentName(5, true);
    boost::filesystem::create_directories(folder);
    const auto write = [&folder](const std::string& items)
    { std::ofstream(folder.string() + "/presets.featured.xml") << "<rootnode>" << items << "</rootnode>"; };
    EXPECT_FALSE(mModel.LoadFeaturedPresets(5)) << "no file";
    Add(MakePreset("Bank", "A"));
    Add(MakePreset("Bank", "C"));
    const std::string a =
        mModel.GetDatabase().QueryText({"SELECT file_path FROM Preset_Id WHERE name = 'A'", {}});
    const std::string c =
        mModel.GetDatabase().QueryText({"SELECT file_path FROM Preset_Id WHERE name = 'C'", {}});
    const std::string prefix = mModel.GetPresetsFolder().string();
    const auto item = [&prefix](const std::string& path, const std::string& extra = "")
    { return "<item path=\"" + path.substr(prefix.size()) + "\"" + extra + "/>"; };
    write(item(a) + item(prefix + "/B") + item(c));
    LogCapture log;
    EXPECT_TRUE(mModel.LoadFeaturedPresets(5));
    EXPECT_EQ(log.Count("from presets.featured.xml not found in db."), 1u);
    const std::string query =
        "SELECT p.name, f.featured_idx FROM Featured f INNER JOIN Preset_Id p ON p.key_id = "
        "f.preset_key ORDER BY f.featured_idx DESC";
    EXPECT_EQ(Rows(mModel.GetDatabase(), query), (std::vector<std::string>{"A|3", "C|1"}));
    EXPECT_TRUE(mModel.LoadFeaturedPresets(5));
    EXPECT_EQ(Rows(mModel.GetDatabase(), query), (std::vector<std::string>{"A|3", "C|1"}))
        << "rebuilt, not added";

    log.Clear();
    write(item(a) + item(prefix + "/B", " ignore-not-existing=\"1\""));
    EXPECT_TRUE(mModel.LoadFeaturedPresets(5));
    EXPECT_EQ(log.Count("not found in db."), 0u);
    // A malformed item leaves the rows as they were.
    write(item(c) + "<item/>");
    EXPECT_ANY_THROW(mModel.LoadFeaturedPresets(5));
    EXPECT_EQ(Rows(mModel.GetDatabase(), query), (std::vector<std::string>{"A|2"}));
}

TEST_F(PresetModelTest, DescriptionsAreMerged)
{
    const std::string path = mFile.Folder() + "/descriptions.xml";
    EXPECT_FALSE(mModel.LoadDescriptions(path));
    const auto write = [&path](const std::string& items)
    { std::ofstream(path) << "<rootnode>" << items << "</rootnode>"; };
    write("<item table_display_name=\"Types\" name=\"Bass\" description=\"Low.\"/>"
          "<item table_display_name=\"Types\" name=\"Lead\" description=\"First.\"/>"
          "<item table_display_name=\"Types\" name=\"Lead\" description=\"Second.\"/>");
    EXPECT_TRUE(mModel.LoadDescriptions(path));
    write("<item table_display_name=\"Types\" name=\"Bass\" description=\"It&apos;s low.\"/>");
    EXPECT_TRUE(mModel.LoadDescriptions(path));
    EXPECT_EQ(Rows(mModel.GetDatabase(), "SELECT name, description FROM Descriptions ORDER BY name"),
              (std::vector<std::string>{"Bass|It's low.", "Lead|First."}));
    write("<item table_display_name=\"Types\" name=\"Pad\" description=\"Wide.\"/><item name=\"x\"/>");
    EXPECT_ANY_THROW(mModel.LoadDescriptions(path));
    EXPECT_EQ(Count("Descriptions"), 2) << "the whole file is rolled back";
}

TEST(PresetContent, TheShippedFeaturedListAndDescriptionsLoad)
{
    TempDatabase file;
    const boost::filesystem::path resources = boost::filesystem::path(TARVEX_SOURCE_DIR) / "resources";
    boost::filesystem::create_directories(boost::filesystem::path(file.Folder()) / "Tarvex3");
    boost::filesystem::copy_file(resources / "presets" / "Tarvex3" / "presets.featured.xml",
                                 boost::filesystem::path(file.Folder()) / "Tarvex3" / "presets.featured.xml");
    PresetBrowserModel model(file.Path(), {"Tarvex3"});
    EXPECT_TRUE(model.LoadFeaturedPresets(5));
    EXPECT_TRUE(model.LoadDescriptions(resources / "descriptions.xml"));
    EXPECT_GT(
        model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Descriptions WHERE table_display_name = 'Types'"),
        0);
}

TEST_F(PresetModelTest, PresetInformationRowsFillIdentities)
{
    Add(MakePreset("Factory", "Info"));
    std::vector<PresetDataId> ids;
    mModel.GetDatabase().execute(
        "SELECT pi.key_id, pi.name, pi.instrument_key, pi.instrument_version, sd.name, t.name, p.name, "
        "pi.favorite, "
        "p.factory, pi.comment, pi.mode, pi.time_last_save, pi.instrument_variation_key_id, "
        "pi.hide_in_browser, "
        "st.name, '', pi.instrument_key_part1, pi.instrument_key_part2 FROM Preset_Id pi INNER JOIN Packs p "
        "ON "
        "p.key_id = pi.pack LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer LEFT JOIN Types_V2 "
        "t ON "
        "t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2",
        PresetIdRowCallback(ids));
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].mName, "Info");
    EXPECT_EQ(ids[0].mInstrumentId, 5);
    EXPECT_EQ(ids[0].mSoundDesigner, "Tarvex Sound Team");
    EXPECT_EQ(ids[0].mType, "Bass");
    EXPECT_EQ(ids[0].mSubtype, "Sub Bass");
    EXPECT_TRUE(ids[0].mIsFactory);
    EXPECT_EQ(ids[0].mComment, "A round bass.");
    EXPECT_EQ(ids[0].mSaveTime, 100u);
}
