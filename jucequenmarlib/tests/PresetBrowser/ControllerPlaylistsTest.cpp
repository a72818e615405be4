// Playlists as the preset browser controller uses them: the folder scan of
// playlist folders, the playlist files and their damaged forms, the check of
// playlist rows whose file is gone, and stepping in playlist mode.
#include "BrowserControllerFixture.h"
#include "BrowserPartFakes.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IOutputHWManager.h"
#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/IPlaylistsMenu.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"
#include "../Preset/QuietPresetManager.h"
#include "../Preset/HeldMessageThread.h"
#include "RecordingPlaylistsMenu.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

using namespace PresetDatabaseTest;
using Quenmar::JuceQuenmarLib::Testing::HeldMessageThread;
using Quenmar::JuceQuenmarLib::Testing::RecordingMenu;

namespace
{

std::string ReadText(const boost::filesystem::path& path)
{
    std::ifstream stream(path.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class RecordingPlaylistView : public IPlaylistView
{
public:
    void OnPlaylistModeEnded(bool ended) override { mEnded += ended ? 1 : 0; }
    void HighlightEntry(int entryIndex) override { mHighlighted.push_back(entryIndex); }
    void HighlightPlaylist(int playlistIndex, int) override { mPlaylists.push_back(playlistIndex); }
    int mEnded = 0;
    std::vector<int> mHighlighted;
    std::vector<int> mPlaylists;
};

class ControllerPlaylistsTest : public BrowserControllerFixture
{
protected:
    boost::filesystem::path PlaylistsFolder() const { return Root() / "Tarvex3" / "Playlists"; }
    boost::filesystem::path PlaylistJson(const std::string& name) const
    {
        return PlaylistsFolder() / name / (name + ".json");
    }

    /// A preset file as the playlist folders hold them: playlist / song / entry / preset.
    boost::filesystem::path WritePlaylistPreset(const std::string& playlist, const std::string& song,
                                                const std::string& entry, const std::string& name)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Voltage Garden";
        preset.mId.mType = "Pad";
        preset.mId.mSubtype = "Warm Pad";
        preset.mId.mInstrumentId = kProductInstrumentId;
        preset.mParams["Filter_Cutoff"] = 0.25f;
        const boost::filesystem::path path = PlaylistsFolder() / playlist / song / entry / name;
        boost::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
        return path;
    }

    /// "Gig": Intro (Alpha, Beta), Middle (no presets), Outro (Gamma).
    void WriteGig()
    {
        mAlpha = WritePlaylistPreset("Gig", "Intro", "Alpha", "Alpha");
        mBeta = WritePlaylistPreset("Gig", "Intro", "Beta", "Beta");
        boost::filesystem::create_directories(PlaylistsFolder() / "Gig" / "Middle");
        mGamma = WritePlaylistPreset("Gig", "Outro", "Gamma", "Gamma");
    }

    /// The start-up population followed by its end on the message thread.
    void Populate()
    {
        mController.populateDatabase(true);
        mController.OnDatabaseReady();
    }

    IPlaylistController& Playlists() { return *mController.GetPlaylistController(); }

    /// The file of the last load request, made relative to the playlists folder.
    std::string LastLoaded() const
    {
        if (mRequests.empty())
            return "<none>";
        return boost::filesystem::path(mRequests.back().mPath).filename().string();
    }

    boost::filesystem::path mAlpha, mBeta, mGamma;
};

// ---- Folder scan and playlist files --------------------------------------------------------------

TEST_F(ControllerPlaylistsTest, TheScanWritesAPlaylistFileAndRowsFromThePlaylistFolders)
{
    WriteGig();
    std::ofstream((PlaylistsFolder() / "stray.txt").string()) << "not a playlist";
    Populate();

    EXPECT_FALSE(boost::filesystem::exists(PlaylistsFolder() / "stray.txt")) << "stray files are removed";
    ASSERT_TRUE(boost::filesystem::exists(PlaylistJson("Gig")));
    const nlohmann::json document = nlohmann::json::parse(ReadText(PlaylistJson("Gig")));
    const JsonData::Playlist playlist = JsonData::PlaylistFromJson(document);
    ASSERT_EQ(playlist.mSongs.size(), 3u);
    std::map<std::string, std::vector<std::string>> songs;
    for (const JsonData::PlaylistSong& song : playlist.mSongs)
        for (const JsonData::PlaylistPreset& preset : song.mPresets)
            songs[song.mName].push_back(preset.mPath);
    EXPECT_EQ(songs["Intro"], (std::vector<std::string>{"/Tarvex3/Playlists/Gig/Intro/Alpha/Alpha",
                                                        "/Tarvex3/Playlists/Gig/Intro/Beta/Beta"}));
    EXPECT_EQ(songs["Outro"], (std::vector<std::string>{"/Tarvex3/Playlists/Gig/Outro/Gamma/Gamma"}));
    EXPECT_EQ(songs.count("Middle"), 0u);

    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = 'Gig'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlist_Songs"), 3);
    // The playlist's presets are in the database but hidden from the result list.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), 3);
    const auto listed = ListedNames();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Alpha"), 0);
    EXPECT_EQ(Playlists().GetPlaylistNames(), std::vector<std::string>{"Gig"});

    // A second scan keeps one entry per preset and one row per song.
    Populate();
    const JsonData::Playlist again =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    EXPECT_EQ(again, playlist);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlist_Songs"), 3);

    // The hardware browsing lists the playlist.
    mController.BuildHardwareBrowseTree();
    bool found = false;
    for (int i = 0; i < mController.GetBrowseRoot().ChildCount(); ++i)
    {
        const Subvisitable* node = mController.GetBrowseRoot().ChildAt(i);
        if (node->mKind == eBrowseMyPlaylists)
            found = node->ChildCount() == 1 && node->ChildAt(0)->mName == "Gig";
    }
    EXPECT_TRUE(found);
}

// A copy lies in song / identifier / file; one the playlist file does not
// list (its file lost, or the copy put there by hand) is listed again under
// its file's name and identifier, made a user playlist preset in place, and
// its row takes that converted header.
TEST_F(ControllerPlaylistsTest, TheScanListsAnUnlistedCopyByItsFileNameAndMakesItAPlaylistPreset)
{
    const std::string uuid = "0a1b-2c3d-4e5f-6a7b";
    const boost::filesystem::path copy = WritePlaylistPreset("Gig", "Intro", uuid, "Alpha");
    Populate();

    const JsonData::Playlist playlist =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    ASSERT_EQ(playlist.mSongs.size(), 1u);
    ASSERT_EQ(playlist.mSongs[0].mPresets.size(), 1u);
    const JsonData::PlaylistPreset& entry = playlist.mSongs[0].mPresets[0];
    EXPECT_EQ(entry.mName, "Alpha");
    EXPECT_EQ(entry.mUuid, uuid);
    EXPECT_EQ(entry.mPath, "/Tarvex3/Playlists/Gig/Intro/" + uuid + "/Alpha");
    EXPECT_EQ(entry.mIdx, 0);

    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetId(copy, id, PresetData::eReadDefault));
    EXPECT_EQ(static_cast<int>(id.mPlaylistPreset), 1);
    EXPECT_EQ(id.mPack, "User");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack "
                    "WHERE pi.name = 'Alpha' AND p.name = 'User'"),
              1)
        << "the row is the converted copy's";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Alpha'"), 1) << "one row for the copy";

    // Listed now: a second scan neither adds it again nor writes it over.
    const std::time_t old = std::time(nullptr) - 3600;
    boost::filesystem::last_write_time(copy, old);
    Populate();
    EXPECT_EQ(JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig")))), playlist);
    EXPECT_EQ(boost::filesystem::last_write_time(copy), old);
}

TEST_F(ControllerPlaylistsTest, ADamagedPlaylistFileIsLoggedAndKeptAsItIs)
{
    const std::vector<std::string> damaged = {
        "{not json",
        R"({"version": 1, "idx": 0, "name": "Gig"})",
        R"({"version": 1, "idx": 0, "name": "Gig", "songs": {"Intro": []}})",
        R"({"version": 1, "idx": 0, "name": "Gig", "songs": [{"name": "Intro", "idx": "0", "presets": []}]})",
        R"([1, 2, 3])",
    };
    WriteGig();
    for (const std::string& text : damaged)
    {
        SCOPED_TRACE(text);
        boost::filesystem::remove(PlaylistJson("Gig").string() + ".unreadable");
        std::ofstream(PlaylistJson("Gig").string(), std::ios::binary | std::ios::trunc) << text;
        Populate();
        EXPECT_EQ(ReadText(PlaylistJson("Gig")), text) << "the user's file is not written over";
        EXPECT_EQ(ReadText(PlaylistJson("Gig").string() + ".unreadable"), text)
            << "and a copy is kept beside";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2"), 0);
        // Selecting it by hand gives an empty playlist and leaves playlist mode off.
        Playlists().SelectPlaylist("Gig", 0);
        EXPECT_TRUE(Playlists().GetEntries().empty());
        EXPECT_FALSE(mController.IsPlaylistModeActive());
        mController.LoadNextPreset(true);
    }
    // The presets of the playlist folders are still scanned.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), 3);
}

TEST_F(ControllerPlaylistsTest, PlaylistFilesRefuseNamesThatAreNoFolderNamesAndReadBackWhatTheyWrote)
{
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    for (const std::string name : {"", ".", "..", "../Escape", "a/b", "a\\b"})
    {
        SCOPED_TRACE(name);
        PlaylistFile file(name, "Tarvex3", store, true, 0);
        file.AddSong("Song", -1);
        EXPECT_FALSE(file.IsValid());
        EXPECT_FALSE(file.Save(true));
    }
    EXPECT_FALSE(boost::filesystem::exists(PlaylistsFolder()));
    EXPECT_FALSE(boost::filesystem::exists(Root() / "Tarvex3" / "Escape"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2"), 0);

    PlaylistFile written("Set List", "Tarvex3", store, true, 2);
    // A song is appended: with the idx given, or its place when none is.
    EXPECT_EQ(written.AddSong("Intro", -1), 0);
    EXPECT_EQ(written.AddSong("Verse", 7), 1);
    EXPECT_EQ(written.AddSong("Outro", -1), 2);
    EXPECT_EQ(written.GetData().mSongs[1].mIdx, 7);
    EXPECT_EQ(written.GetData().mSongs[2].mIdx, 2);
    EXPECT_TRUE(boost::filesystem::is_directory(PlaylistsFolder() / "Set List" / "Verse"))
        << "each song's folder is made with it";
    EXPECT_EQ(written.FindSong("Verse"), 1);
    EXPECT_EQ(written.FindSong("verse"), -1) << "songs are found by their exact name";
    written.AddPresetFilesToSong(0, {{"Amber", FileOf("Voltage Garden", "Amber Bass", true).string()}});
    ASSERT_TRUE(written.Save(true));
    const PlaylistFile read("Set List", "Tarvex3", store, true, 0);
    EXPECT_FALSE(read.IsDamaged());
    EXPECT_EQ(read.GetData(), written.GetData());
    EXPECT_EQ(read.GetData().mSongs[0].mPresets[0].mPath, "/Tarvex3/Factory/Voltage Garden/Amber Bass");
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM Playlist_Songs ps JOIN Playlists_V2 p ON p.key_id = ps.playlist_key "
              "WHERE p.name = 'Set List' AND p.idx = 2"),
        3);
}

TEST_F(ControllerPlaylistsTest, APlaylistFileIsWrittenOnlyWhenItsTextChangesAndAnUnreadOneIsKept)
{
    WriteGig();
    Populate();
    const std::string written = ReadText(PlaylistJson("Gig"));
    const std::time_t old = std::time(nullptr) - 3600;
    boost::filesystem::last_write_time(PlaylistJson("Gig"), old);
    Populate();
    EXPECT_EQ(boost::filesystem::last_write_time(PlaylistJson("Gig")), old)
        << "the same text is not rewritten";
    EXPECT_EQ(ReadText(PlaylistJson("Gig")), written);

    // A playlist made without reading its file (an import) replaces it: a
    // file there that does not read is copied beside first.
    const std::string damaged = written.substr(0, written.size() - 1);
    std::ofstream(PlaylistJson("Gig").string(), std::ios::binary | std::ios::trunc) << damaged;
    PlaylistFile imported("Gig", "Tarvex3", mController.GetPlaylistStore(), false, 0);
    imported.AddSong("Encore", -1);
    ASSERT_TRUE(imported.Save(false));
    EXPECT_EQ(ReadText(PlaylistJson("Gig").string() + ".unreadable"), damaged);
    EXPECT_EQ(JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig")))),
              imported.GetData());
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(PlaylistJson("Gig").parent_path()))
        if (boost::filesystem::is_regular_file(entry.path()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Gig.json", "Gig.json.unreadable"}))
        << "no temporary file is left";
}

/// The playlist's preset rows as "song|preset|idx|uuid", in song and entry order.
std::vector<std::string> PresetRows(Database& database, const std::string& playlist)
{
    return Rows(database, "SELECT ps.name, pi.name, pp.idx, pp.uuid FROM Playlist_Presets pp "
                          "JOIN Playlists_V2 p ON p.key_id = pp.playlist_key "
                          "JOIN Playlist_Songs ps ON ps.key_id = pp.song_key AND ps.playlist_key = p.key_id "
                          "JOIN Preset_Id pi ON pi.key_id = pp.preset_key "
                          "WHERE p.name = '" +
                              playlist + "' ORDER BY ps.idx, pp.idx");
}

TEST_F(ControllerPlaylistsTest, SavingAPlaylistMirrorsItsPresetsAndDropsEntriesWhosePresetIsGone)
{
    WriteGig();
    // An entry folder whose name needs quoting in SQL text.
    WritePlaylistPreset("Gig", "Outro", "it's", "Delta");
    Populate();
    Database& database = mController.GetModel().GetDatabase();
    EXPECT_EQ(PresetRows(database, "Gig"),
              (std::vector<std::string>{"Intro|Alpha|0|Alpha", "Intro|Beta|1|Beta", "Outro|Gamma|0|Gamma",
                                        "Outro|Delta|1|it's"}));
    // The file holds each entry's identifier and place.
    const JsonData::Playlist saved =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    ASSERT_EQ(saved.mSongs.size(), 3u);
    EXPECT_EQ(saved.mSongs[2].mPresets.at(1).mUuid, "it's");
    EXPECT_EQ(saved.mSongs[2].mPresets.at(1).mIdx, 1);

    // Alpha's file goes: the next save drops its entry and row, and Beta moves up.
    const std::int64_t alphaKey = mController.GetModel().GetPresetKeyFromPath(mAlpha.generic_string());
    ASSERT_NE(alphaKey, 0);
    boost::filesystem::remove(mAlpha);
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    PlaylistFile gig("Gig", "Tarvex3", store, true, 0);
    ASSERT_TRUE(gig.Save(true));
    EXPECT_EQ(PresetRows(database, "Gig"),
              (std::vector<std::string>{"Intro|Beta|0|Beta", "Outro|Gamma|0|Gamma", "Outro|Delta|1|it's"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE key_id = " + std::to_string(alphaKey)), 0);
    const JsonData::Playlist after =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    ASSERT_EQ(after.mSongs.at(0).mPresets.size(), 1u);
    EXPECT_EQ(after.mSongs[0].mPresets[0].mName, "Beta");
    EXPECT_EQ(after.mSongs[0].mPresets[0].mIdx, 0);

    // A file written elsewhere lists Gamma (of Outro) in Intro too: the copy has one row, so it
    // stays once, in the song whose folder holds it, and the playlist saves.
    JsonData::Playlist twice = after;
    twice.mSongs.at(0).mPresets.push_back(twice.mSongs.at(2).mPresets.at(0));
    twice.mSongs[0].mPresets.back().mIdx = 1;
    ASSERT_EQ(twice.mSongs[0].mPresets.back().mName, "Gamma");
    std::ofstream(PlaylistJson("Gig").string(), std::ios::binary | std::ios::trunc)
        << JsonData::ToJson(twice).dump();
    PlaylistFile listedTwice("Gig", "Tarvex3", store, true, 0);
    ASSERT_FALSE(listedTwice.IsDamaged());
    ASSERT_EQ(listedTwice.GetData(), twice);
    EXPECT_TRUE(listedTwice.Save(true));
    EXPECT_EQ(JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig")))), after);
    EXPECT_EQ(PresetRows(database, "Gig"),
              (std::vector<std::string>{"Intro|Beta|0|Beta", "Outro|Gamma|0|Gamma", "Outro|Delta|1|it's"}));

    // Rows that cannot be written (Gamma's row held by another playlist) leave the file and the
    // rows as they were: the file keeps the inner name a save would have replaced.
    const std::int64_t gammaKey = mController.GetModel().GetPresetKeyFromPath(mGamma.generic_string());
    ASSERT_NE(gammaKey, 0);
    database.execute("UPDATE Playlist_Presets SET playlist_key = 999999 WHERE preset_key = " +
                     std::to_string(gammaKey));
    nlohmann::json renamed = JsonData::ToJson(after);
    renamed["name"] = "Gig Draft";
    const std::string before = renamed.dump();
    std::ofstream(PlaylistJson("Gig").string(), std::ios::binary | std::ios::trunc) << before;
    PlaylistFile refused("Gig", "Tarvex3", store, true, 0);
    ASSERT_FALSE(refused.IsDamaged());
    EXPECT_FALSE(refused.Save(true));
    EXPECT_EQ(ReadText(PlaylistJson("Gig")), before);
    EXPECT_EQ(PresetRows(database, "Gig"),
              (std::vector<std::string>{"Intro|Beta|0|Beta", "Outro|Delta|1|it's"}));
}

/// A population stopped once the first playlist copy has its row: the host
/// closing while the database is being rebuilt.
class StoppedAtFirstCopyRow : public IScanFilling
{
public:
    explicit StoppedAtFirstCopyRow(Database& database) : mDatabase(database) {}
    void KeepUpdateLock() override {}
    bool IsFillStopped() const override
    {
        return mDatabase.QueryInt("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%/Playlists/%'") > 0;
    }
    bool OwnTransaction() const override { return true; }

private:
    Database& mDatabase;
};

// The copies not filed yet when the population stops have no rows: the
// playlist files keep every entry in the musician's order, which the next
// whole scan keeps too.
TEST_F(ControllerPlaylistsTest, AScanStoppedWhileFilingRowsLeavesThePlaylistFilesAsTheyAre)
{
    WriteGig();
    Populate();
    // Beta is played before Alpha: not the order of the folders' names.
    JsonData::Playlist gig = JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    auto& intro = gig.mSongs.at(0).mPresets;
    ASSERT_EQ(intro.size(), 2u);
    std::swap(intro[0], intro[1]);
    intro[0].mIdx = 0;
    intro[1].mIdx = 1;
    const std::string ordered = JsonData::ToJson(gig).dump();
    std::ofstream(PlaylistJson("Gig").string(), std::ios::binary | std::ios::trunc) << ordered;
    // The database is rebuilt: the copies' rows are gone.
    Database& database = mController.GetModel().GetDatabase();
    database.execute("DELETE FROM Preset_Id WHERE file_path LIKE '%/Playlists/%'");

    StoppedAtFirstCopyRow filling(database);
    FakeRows rows(mController.GetModel());
    PresetBrowserScan scan(ScanPorts{mController.GetModel(), mController.GetPlaylistStore(), filling, rows});
    PresetPathsAndStamps stamps;
    mController.FillPathsAndStamps(stamps, PresetBrowserController::kAllInstruments);
    scan.processPresetsFiles((Root() / "Tarvex3").generic_string(), stamps, "", false);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Preset_Id WHERE file_path LIKE '%/Playlists/%'"), 1);
    EXPECT_EQ(ReadText(PlaylistJson("Gig")), ordered);

    Populate();
    const JsonData::Playlist after =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistJson("Gig"))));
    ASSERT_EQ(after.mSongs.at(0).mPresets.size(), 2u);
    EXPECT_EQ(after.mSongs[0].mPresets[0].mName, "Beta");
    EXPECT_EQ(after.mSongs[0].mPresets[1].mName, "Alpha");
    EXPECT_EQ(after.mSongs.at(2).mPresets.size(), 1u);
}

// Every key of an entry is required: one without identifier or place, or
// with either of the wrong type, refuses the whole file.
TEST_F(ControllerPlaylistsTest, AnEntryWithoutIdentifierOrPlaceRefusesTheFile)
{
    const nlohmann::json good =
        nlohmann::json::parse(R"({"version": 1, "instrument": "Tarvex3", "name": "Gig",
        "songs": [{"name": "Intro", "idx": 0, "presets": [
            {"name": "Beta", "path": "/Tarvex3/Playlists/Gig/Intro/c3d4-0000-0000-0000/Beta", "uuid": "kept",
             "idx": 7}]}]})");
    const JsonData::Playlist read = JsonData::PlaylistFromJson(good);
    ASSERT_EQ(read.mSongs.at(0).mPresets.size(), 1u);
    EXPECT_EQ(read.mSongs[0].mPresets[0].mUuid, "kept");
    EXPECT_EQ(read.mSongs[0].mPresets[0].mIdx, 7);
    for (const char* broken : {R"({"name": "A", "path": "/p/a1b2-0000-0000-0000/A", "idx": 0})",
                               R"({"name": "A", "path": "/p/a1b2-0000-0000-0000/A", "uuid": "u"})",
                               R"({"name": "A", "path": "/p/A", "uuid": 3, "idx": 0})",
                               R"({"name": "A", "path": "/p/A", "uuid": "u", "idx": "1"})"})
    {
        nlohmann::json document = good;
        document["songs"][0]["presets"][0] = nlohmann::json::parse(broken);
        EXPECT_ANY_THROW(JsonData::PlaylistFromJson(document)) << broken;
    }
}

TEST_F(ControllerPlaylistsTest, TheRowCheckDropsPlaylistsWhoseFolderIsGoneAndKeepsTheRest)
{
    WriteGig();
    Populate();
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    const std::int64_t own = store.GetInstrumentKey();
    store.InsertPlaylist("Gone", own, 1);
    store.InsertPlaylistSong(store.GetPlaylistKey("Gone", own), "Song", 0);
    store.InsertPlaylist("Elsewhere", own + 1000, 0); // an instrument whose folder is not known here
    // A folder without its file keeps its rows: the scan rebuilds the playlist from the copies.
    store.InsertPlaylist("Bare", own, 2);
    boost::filesystem::create_directories(PlaylistsFolder() / "Bare" / "Song");
    Playlists().RemoveOrphanPlaylistRows();
    EXPECT_EQ(Rows(mController.GetModel().GetDatabase(), "SELECT name FROM Playlists_V2 ORDER BY name"),
              (std::vector<std::string>{"Bare", "Elsewhere", "Gig"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlist_Songs"), 3) << "the missing playlist's songs go too";

    // The population runs the check: a removed playlist folder loses its rows.
    boost::filesystem::remove_all(PlaylistsFolder() / "Gig");
    boost::filesystem::remove_all(PlaylistsFolder() / "Bare");
    Populate();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = 'Gig'"), 0);
    EXPECT_TRUE(Playlists().GetPlaylistNames().empty());
}

TEST_F(ControllerPlaylistsTest, TheRowCheckLooksForOtherInstrumentsPlaylistsInTheirOwnFolders)
{
    WriteGig();
    Populate();
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    const std::int64_t own = store.GetInstrumentKey();
    unsigned other = 1;
    while (other < 105 &&
           (static_cast<std::int64_t>(other) == own || GetInstrumentName(other, true).empty() ||
            GetInstrumentName(other, true) == "Tarvex3"))
        ++other;
    ASSERT_LT(other, 105u);
    const std::string folder = GetInstrumentName(other, true);
    store.InsertPlaylist("Kept", other, 0);
    store.InsertPlaylist("Gone", other, 1);
    store.InsertPlaylistSong(store.GetPlaylistKey("Gone", other), "Song", 0);
    // Only the other instrument's folder holds "Kept"; this instrument's "Gone" folder does not count.
    boost::filesystem::create_directories(Root() / folder / "Playlists" / "Kept");
    boost::filesystem::create_directories(PlaylistsFolder() / "Gone");
    Playlists().RemoveOrphanPlaylistRows();
    EXPECT_EQ(Rows(mController.GetModel().GetDatabase(),
                   "SELECT name FROM Playlists_V2 WHERE instrument_key = " + std::to_string(other)),
              std::vector<std::string>{"Kept"})
        << folder;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlist_Songs WHERE name = 'Song'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = 'Gig'"), 1);
}

TEST_F(ControllerPlaylistsTest, ThePopulationOnItsWorkerChecksTheRowsAndTheMessageThreadReadsTheNames)
{
    WriteGig();
    Populate();
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    store.InsertPlaylist("Gone", store.GetInstrumentKey(), 1);
    mController.GetModel().SetStatus(PresetBrowserModel::kUpdateLockName, "");

    // A second instance on the same database fills it on its worker.
    Testing::QuietPresetManager manager;
    PresetBrowserController second{mFile.Path(), &manager, {"Tarvex3"}};
    second.Init(true);
    second.WaitForPopulation();
    second.OnDatabaseReady();
    ASSERT_NE(second.GetPlaylistController(), nullptr);
    EXPECT_EQ(second.GetPlaylistController()->GetPlaylistNames(), std::vector<std::string>{"Gig"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Playlists_V2 WHERE name = 'Gone'"), 0);
}

// A state restored before the worker has opened the database names a
// playlist the browser cannot know yet: it is selected once the population ends.
TEST_F(ControllerPlaylistsTest, APlaylistRestoredBeforeTheDatabaseOpensIsSelectedWhenItIsReady)
{
    WriteGig();
    Populate();
    Testing::QuietPresetManager manager;
    PresetBrowserController restored{mFile.Path(), &manager, {"Tarvex3"}, DatabaseOpening::kOnWorker};
    restored.RestorePlaylistWhenReady("Gig", std::nullopt);
    restored.Init(true);
    restored.WaitForPopulation();
    restored.timerCallback(0);
    ASSERT_NE(restored.GetPlaylistController(), nullptr);
    EXPECT_EQ(restored.GetPlaylistController()->GetCurrentPlaylistName(), "Gig");
}

// ---- Playlist mode ----------------------------------------------------------------------------------

// A keyboard browsing a playlist steps its songs with previous and next; plain steps still walk
// the presets.
TEST_F(ControllerPlaylistsTest, PreviousAndNextOfABrowsingKeyboardStepThePlaylistsSongs)
{
    WriteGig();
    Populate();
    ASSERT_TRUE(mController.SelectPlaylist(0));
    mController.LoadNextPreset(true);
    ASSERT_EQ(LastLoaded(), "Alpha");
    mController.StartHardwareBrowsing();
    ASSERT_TRUE(mController.IsPlaylistModeActive());
    const std::size_t loads = mRequests.size();

    struct Step
    {
        const char* mWhat;
        void (*mRun)(PresetBrowserController&);
        int mCurrent;
    };
    // Intro(0) Alpha(1) Beta(2) Middle(3, empty) Outro(4) Gamma(5).
    const std::vector<Step> steps = {
        {"next song", [](PresetBrowserController& c) { c.LoadNextPreset(false); }, 5},
        {"next song wraps", [](PresetBrowserController& c) { c.LoadNextPreset(false); }, 1},
        {"previous song wraps", [](PresetBrowserController& c) { c.LoadPreviousPreset(false); }, 5},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        step.mRun(mController);
        EXPECT_EQ(Playlists().GetCurrentEntryIndex(), step.mCurrent);
        EXPECT_EQ(Playlists().GetHighlightedEntryIndex(), step.mCurrent);
    }
    EXPECT_EQ(mRequests.size(), loads + 3) << "a song step loads the song's first preset";
    EXPECT_EQ(LastLoaded(), "Gamma");

    mController.LoadPreviousPreset(true);
    EXPECT_EQ(LastLoaded(), "Beta");
    EXPECT_EQ(Playlists().GetHighlightedEntryIndex(), 2);
}

TEST_F(ControllerPlaylistsTest, SteppingInPlaylistModeWalksThePresetEntriesOverSongHeaders)
{
    WriteGig();
    Populate();
    EXPECT_FALSE(mController.IsPlaylistModeActive());
    EXPECT_FALSE(mController.SelectPlaylist(1));
    EXPECT_FALSE(mController.SelectPlaylist(-1));
    ASSERT_TRUE(mController.SelectPlaylist(0));
    ASSERT_TRUE(mController.IsPlaylistModeActive());
    // Intro, Alpha, Beta, Middle, Outro, Gamma.
    ASSERT_EQ(Playlists().GetEntries().size(), 6u);

    struct Step
    {
        const char* mWhat;
        void (*mRun)(PresetBrowserController&);
        const char* mLoaded; // the last load request's file
        int mCurrent;
    };
    const std::vector<Step> steps = {
        {"next from none", [](PresetBrowserController& c) { c.LoadNextPreset(true); }, "Alpha", 1},
        {"next", [](PresetBrowserController& c) { c.LoadNextPreset(true); }, "Beta", 2},
        {"next over two headers", [](PresetBrowserController& c) { c.LoadNextPreset(true); }, "Gamma", 5},
        {"next at the end", [](PresetBrowserController& c) { c.LoadNextPreset(true); }, "Gamma", 5},
        {"previous over headers", [](PresetBrowserController& c) { c.LoadPreviousPreset(true); }, "Beta", 2},
        {"select previous", [](PresetBrowserController& c) { EXPECT_EQ(c.SelectPreviousPreset(true), -1); },
         "Alpha", 1},
        {"previous over the first header loads nothing",
         [](PresetBrowserController& c) { c.LoadPreviousPreset(true); }, "Alpha", 0},
        {"select next", [](PresetBrowserController& c) { EXPECT_EQ(c.SelectNextPreset(true), -1); }, "Alpha",
         1},
        {"next again", [](PresetBrowserController& c) { c.LoadNextPreset(true); }, "Beta", 2},
        {"encoder: one entry whatever the step",
         [](PresetBrowserController& c)
         {
             (void)c.GetRelativePreset(5, 0.3f);
             c.LoadSelectedPreset();
         },
         "Gamma", 5},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        step.mRun(mController);
        EXPECT_EQ(LastLoaded(), step.mLoaded);
        EXPECT_EQ(Playlists().GetCurrentEntryIndex(), step.mCurrent);
    }
    EXPECT_NE(mRequests.back().mPlaylistMarker, 0);
    const std::size_t loads = mRequests.size();

    // Stepping without loading moves the highlight only; the selected identity follows it.
    const PresetDataId highlighted = mController.GetRelativePreset(-1, 0.0f);
    EXPECT_EQ(highlighted.mName, "Beta");
    EXPECT_EQ(mController.GetSelectedPresetId().mName, "Beta");
    EXPECT_EQ(Playlists().GetCurrentSongName(), "Intro");
    EXPECT_EQ(Playlists().GetEntryDisplayName(2, true), "2 Beta");
    EXPECT_EQ(mRequests.size(), loads);
    EXPECT_EQ(mController.GetRelativePreset(0, 0.0f).mName, "Beta")
        << "0 steps keeps the cursor on the browsed entry";
    EXPECT_EQ(Playlists().GetHighlightedEntryIndex(), 2);
    EXPECT_EQ(Playlists().GetCurrentEntryIndex(), 5);

    // Songs: the first preset of the song after the loaded one's that holds presets is loaded,
    // wrapping; Middle has none.
    for (const auto& [next, loaded] : {std::pair{true, 1}, std::pair{true, 5}, std::pair{false, 1}})
    {
        Playlists().SelectAdjacentSong(next);
        EXPECT_EQ(Playlists().GetCurrentEntryIndex(), loaded);
        EXPECT_EQ(Playlists().GetHighlightedEntryIndex(), loaded);
        EXPECT_EQ(LastLoaded(), loaded == 1 ? "Alpha" : "Gamma");
    }
    EXPECT_EQ(mRequests.size(), loads + 3);

    // The pending entry and the relative selection.
    EXPECT_TRUE(mController.SetPlaylistEntryIndex(5));
    EXPECT_EQ(Playlists().GetPendingEntryIndex(), 5);
    EXPECT_FALSE(mController.SetPlaylistEntryIndex(6));
    EXPECT_FALSE(mController.SetPlaylistEntryIndex(-1));
    EXPECT_TRUE(mController.SelectPlaylistPreset(1));
    EXPECT_EQ(Playlists().GetHighlightedEntryIndex(), 2);

    // A preset loaded from the result list leaves no playlist entry current.
    mController.RefreshPresetList(true, true);
    ASSERT_TRUE(mController.LoadPresetAtRow(0));
    EXPECT_EQ(Playlists().GetCurrentEntryIndex(), -1);
    EXPECT_EQ(mRequests.back().mPlaylistMarker, 0);
}

// Bank selects and program changes from MIDI: a song by its index, then a preset by its place counted
// from the first preset of the song last selected, on into the songs after it. Intro(0) holds Alpha
// and Beta, Middle(1) nothing, Outro(2) Gamma.
TEST_F(ControllerPlaylistsTest, MidiSelectsASongAndThePresetAtAPlaceOfTheCurrentSong)
{
    WriteGig();
    Populate();
    EXPECT_FALSE(mController.SelectPlaylistSong(0)) << "no playlist yet";
    EXPECT_FALSE(mController.SelectCurrentSongPreset(0));
    ASSERT_TRUE(mController.SelectPlaylist(0));

    struct Step
    {
        const char* mWhat;
        bool mSong; // a song select, else a preset of the current song
        int mIndex;
        bool mTaken;
        const char* mLoaded;
        int mCurrent;
    };
    const std::vector<Step> steps = {
        {"a preset before any entry: the first song's", false, 1, true, "Beta", 2},
        {"a song loads its first preset", true, 2, true, "Gamma", 5},
        {"the place counts in the current song", false, 0, true, "Gamma", 5},
        {"past the song's presets", false, 1, false, "Gamma", 5},
        {"a song without presets", true, 1, false, "Gamma", 5},
        {"counted from the song without presets", false, 0, true, "Gamma", 5},
        {"past the songs", true, 3, false, "Gamma", 5},
        {"back to the first song", true, 0, true, "Alpha", 1},
        {"its second preset", false, 1, true, "Beta", 2},
        {"past its presets: on into the next song that has some", false, 2, true, "Gamma", 5},
        {"the first song's first preset", false, 0, true, "Alpha", 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        const bool taken = step.mSong ? mController.SelectPlaylistSong(step.mIndex)
                                      : mController.SelectCurrentSongPreset(step.mIndex);
        EXPECT_EQ(taken, step.mTaken);
        EXPECT_EQ(LastLoaded(), step.mLoaded);
        EXPECT_EQ(Playlists().GetCurrentEntryIndex(), step.mCurrent);
    }
    // A preset loaded from elsewhere does not move the count; opening the playlist again counts from
    // its first song.
    ASSERT_TRUE(mController.SelectPlaylistSong(2));
    ASSERT_TRUE(Playlists().SelectSongPreset(0, 0, false));
    EXPECT_TRUE(mController.SelectCurrentSongPreset(0));
    EXPECT_EQ(LastLoaded(), "Gamma");
    ASSERT_TRUE(mController.SelectPlaylist(0));
    EXPECT_TRUE(mController.SelectCurrentSongPreset(1));
    EXPECT_EQ(LastLoaded(), "Beta");
}

TEST_F(ControllerPlaylistsTest, EndingPlaylistModeGivesTheResultListBackAndTellsTheView)
{
    WriteGig();
    Populate();
    RecordingPlaylistView view;
    Playlists().SetView(&view);
    ASSERT_TRUE(mController.SelectPlaylist(0));
    EXPECT_EQ(view.mPlaylists, std::vector<int>{0});
    mController.LoadNextPreset(true);
    EXPECT_EQ(LastLoaded(), "Alpha");
    EXPECT_FALSE(view.mHighlighted.empty());
    EXPECT_EQ(view.mHighlighted.back(), 1);

    Playlists().SetActive(false);
    EXPECT_EQ(view.mEnded, 1);
    EXPECT_FALSE(mController.IsPlaylistModeActive());
    mController.RefreshPresetList(true, true);
    mController.LoadNextPreset(true);
    EXPECT_NE(LastLoaded(), "Beta") << "stepping walks the result list again";
    EXPECT_EQ(mRequests.back().mPlaylistMarker, 0);
    Playlists().SetView(nullptr);
}

TEST_F(ControllerPlaylistsTest, HardwareBrowsingHighlightsPlaylistsInTheViewAndWalksSongsInPlaylistMode)
{
    WriteGig();
    Populate();
    RecordingPlaylistView view;
    Playlists().SetView(&view);
    mController.BuildHardwareBrowseTree();

    // On "My Playlists" the view highlights the selected playlist and no entry.
    mController.SetCurrentFilterCategory(eBrowseMyPlaylists);
    ASSERT_NE(mController.GetCurrentBrowseNode(), nullptr);
    EXPECT_EQ(mController.GetCurrentBrowseNode()->mKind, eBrowseMyPlaylists);
    EXPECT_EQ(view.mPlaylists, std::vector<int>{0});
    ASSERT_FALSE(view.mHighlighted.empty());
    EXPECT_EQ(view.mHighlighted.back(), -1);

    // In playlist mode the hardware walks the playlist: browsing starts on its first preset entry;
    // a turn moves the cursor to the first preset of the next or previous song that holds presets
    // (Middle has none), with no wrap, and loads nothing; a push loads the entry shown.
    ASSERT_TRUE(mController.SelectPlaylist(0));
    ASSERT_TRUE(mController.IsPlaylistModeActive());
    mController.ResetHardwareBrowsing(false);
    view.mHighlighted.clear();
    mController.StartHardwareBrowsing();
    EXPECT_TRUE(mController.IsPlaylistModeActive());
    EXPECT_EQ(mController.GetHardwareBrowseDisplay(), (HardwareBrowseDisplay{"1 Alpha", "Intro", "", false}));
    EXPECT_EQ(mController.HardwareBrowseTurn({0, 0.3f}, true).mItem, "1 Alpha")
        << "a part turn moves nothing";
    mRequests.clear();
    const struct
    {
        int steps;
        HardwareBrowseDisplay shown;
        const char* why;
    } turns[] = {
        {1, {"1 Gamma", "Outro", "", false}, "the next song with presets"},
        {1, {"1 Gamma", "Outro", "", false}, "the last song goes no further"},
        {-1, {"1 Alpha", "Intro", "", false}, "back over the song without presets"},
    };
    for (const auto& turn : turns)
        EXPECT_EQ(mController.HardwareBrowseTurn({turn.steps, 0.0f}, true), turn.shown) << turn.why;
    EXPECT_TRUE(mRequests.empty()) << "turning loads nothing";
    mController.HardwareBrowseTurn({1, 0.0f}, true);
    EXPECT_EQ(mController.HardwareBrowsePush(true), (HardwareBrowseDisplay{"Gamma", "Outro", "", false}));
    EXPECT_EQ(LastLoaded(), "Gamma");
    EXPECT_EQ(mController.GetHardwareBrowseDisplay().mItem, "1 *Gamma") << "the loaded entry is marked";

    // Starting again while browsing leaves playlist mode: the view is told and shows no entry.
    const int ended = view.mEnded;
    view.mHighlighted.clear();
    mController.StartHardwareBrowsing();
    EXPECT_FALSE(mController.IsPlaylistModeActive());
    EXPECT_EQ(view.mEnded, ended + 1);
    ASSERT_FALSE(view.mHighlighted.empty());
    EXPECT_EQ(view.mHighlighted.front(), -1);
    EXPECT_EQ(mController.GetHardwareBrowseDisplay().mCategory, "Root");
    Playlists().SetView(nullptr);
}

// Starting to browse again and pressing a type button leave the playlist the menu shows as open;
// the menu hears it on the message thread, and not at all when it went in the meantime.
TEST_F(ControllerPlaylistsTest, BrowsingElsewhereLeavesThePlaylistTheMenuShowsOpen)
{
    WriteGig();
    Populate();
    auto& playlists = dynamic_cast<PlaylistController&>(Playlists());
    RecordingMenu menu;
    playlists.SetMenu(&menu);
    HeldMessageThread thread;
    mManager.SetMessageThread(&thread);
    playlists.SetCurrentPlaylist("Gig"); // a click on its item in the menu
    thread.RunAll();
    ASSERT_TRUE(playlists.IsPlaylistOpened());

    mController.StartHardwareBrowsing();
    thread.RunAll();
    EXPECT_TRUE(playlists.IsPlaylistOpened()) << "in playlist mode the keyboard browses the playlist itself";

    menu.mEvents.clear();
    mController.StartHardwareBrowsing();
    EXPECT_FALSE(playlists.IsPlaylistOpened());
    EXPECT_EQ(menu.mEvents, std::vector<std::string>{"highlight -1"}) << "the forced highlight goes at once";
    thread.RunAll();
    EXPECT_EQ(menu.mEvents, (std::vector<std::string>{"highlight -1", "update"}));

    menu.mEvents.clear();
    mController.StartHardwareBrowsing();
    thread.RunAll();
    EXPECT_TRUE(menu.mEvents.empty()) << "nothing open, nothing to leave";

    playlists.SetCurrentPlaylist("Gig"); // a click on its item in the menu
    thread.RunAll();
    ASSERT_TRUE(playlists.IsPlaylistOpened());
    menu.mEvents.clear();
    EXPECT_TRUE(mController.SelectHardwareType(0, 1));
    EXPECT_FALSE(playlists.IsPlaylistOpened());
    thread.RunAll();
    EXPECT_EQ(menu.mEvents, std::vector<std::string>{"update"}) << "the highlight is left as it is";

    playlists.SetCurrentPlaylist("Gig"); // a click on its item in the menu
    thread.RunAll();
    menu.mEvents.clear();
    EXPECT_TRUE(mController.SelectHardwareType(0, 1));
    playlists.SetMenu(nullptr);
    thread.RunAll();
    EXPECT_TRUE(menu.mEvents.empty()) << "the menu went before the message ran";
    mManager.SetMessageThread(nullptr);
}

} // namespace

namespace
{

/// A controller keyboard that counts the refreshes of its display.
class CountingKeyboard : public IOutputHWManager
{
public:
    void ShowPreset(const PresetData&, bool, bool) override {}
    void ShowCurrentPreset(bool refresh) override { mRefreshes += refresh ? 1 : 0; }
    std::string GetLikedPrefix() const override { return {}; }
    bool IsTskm3Keyboard() const override { return false; }
    bool IsPocketra3Keyboard() const override { return false; }
    bool IsTsk3Keyboard() const override { return false; }
    bool CanSelectFilteringMode() const override { return false; }
    bool SetAddOrReplacePart(unsigned) override { return false; }
    int mRefreshes = 0;
};

class ManagerWithKeyboard : public Testing::QuietPresetManager
{
public:
    IOutputHWManager* GetOutputHWManager() const override { return mKeyboard; }
    IOutputHWManager* mKeyboard = nullptr;
};

/// A controller keyboard of one of the two third-generation models, or another.
class ModelKeyboard : public CountingKeyboard
{
public:
    bool IsTskm3Keyboard() const override { return mCompact; }
    bool IsPocketra3Keyboard() const override { return mSmall; }
    bool mCompact = false;
    bool mSmall = false;
};

// The loaded entry under the cursor is marked before the name, before the
// number on the small keyboard, and not at all on the compact one, whose
// screen marks it itself.
TEST(PlaylistEntryText, TheKeyboardModelPlacesTheLoadedMark)
{
    TempDatabase file;
    ManagerWithKeyboard manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    controller.Init(false);
    auto* playlists = dynamic_cast<PlaylistController*>(controller.GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    ASSERT_EQ(playlists->GetCurrentEntryIndex(), playlists->GetHighlightedEntryIndex());
    PlaylistPresetEntry pad;
    pad.mIdx = 2;
    pad.mName = "Pad";
    ModelKeyboard keyboard;
    const struct
    {
        const char* mKeyboard;
        IOutputHWManager* mManager;
        bool mCompact;
        bool mSmall;
        bool mWithNumber;
        const char* mText;
    } cases[] = {
        {"none", nullptr, false, false, true, "3 *Pad"},   {"other", &keyboard, false, false, true, "3 *Pad"},
        {"small", &keyboard, false, true, true, "*3 Pad"}, {"compact", &keyboard, true, false, true, "3 Pad"},
        {"small", &keyboard, false, true, false, "*Pad"},  {"none", nullptr, false, false, false, "Pad"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mKeyboard) + (c.mWithNumber ? " with number" : ""));
        manager.mKeyboard = c.mManager;
        keyboard.mCompact = c.mCompact;
        keyboard.mSmall = c.mSmall;
        EXPECT_EQ(playlists->GetEntryDisplayName(pad, c.mWithNumber), c.mText);
    }
}

// The playlist panel's clicks reach a connected controller keyboard through
// the playlist controller and the browser; without a keyboard nothing happens.
TEST(PlaylistForwarding, TheBrowserRefreshesAConnectedKeyboardsDisplay)
{
    TempDatabase file;
    ManagerWithKeyboard manager;
    PresetBrowserController controller(file.Path(), &manager, {"Tarvex3"});
    controller.Init(false);
    IPlaylistController* playlists = controller.GetPlaylistController();
    ASSERT_NE(playlists, nullptr);
    playlists->ForwardToBrowser(1, 2, 3);
    CountingKeyboard keyboard;
    manager.mKeyboard = &keyboard;
    playlists->ForwardToBrowser(1, 2, 3);
    playlists->ForwardToBrowser(0, 0, 0);
    EXPECT_EQ(keyboard.mRefreshes, 2);
}

} // namespace
