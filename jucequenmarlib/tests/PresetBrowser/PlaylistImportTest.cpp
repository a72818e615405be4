// Playlists through the controller: renaming keeps the playlist readable at
// every step, a new or duplicated playlist never writes over a playlist folder
// not listed yet, deleting spares presets the playlist does not own, and archives
// travel out and back in (under a free name, with new identifiers) while
// hostile archives are refused without leaving anything behind. Imports end
// on the message thread.
#include "BrowserControllerFixture.h"

#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"

#include "ZipFile.h"
#include "../Preset/HeldMessageThread.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace PresetDatabaseTest;
using Quenmar::JuceQuenmarLib::Testing::HeldMessageThread;
namespace fs = boost::filesystem;

namespace
{

const char* const kUuid = "0a1b-2c3d-4e5f-6789";

std::string ReadText(const fs::path& path)
{
    std::ifstream stream(path.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    Quenmar::zip::ZipFile archive;
    for (const auto& [name, contents] : entries)
    {
        std::istringstream in(contents);
        ASSERT_TRUE(archive.AddFile(name, in)) << name;
    }
    std::ofstream out(path.string(), std::ios::binary);
    out << archive;
}

std::set<std::string> Tree(const fs::path& folder)
{
    std::set<std::string> paths;
    if (!fs::exists(folder))
        return paths;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        paths.insert(fs::relative(it->path(), folder).generic_string());
    return paths;
}

class PlaylistImportTest : public BrowserControllerFixture
{
protected:
    void SetUp() override
    {
        BrowserControllerFixture::SetUp();
        mManager.SetMessageThread(&mThread);
        fs::create_directories(mOutside);
    }
    void TearDown() override
    {
        Controller().WaitForImport();
        mThread.RunAll();
        mManager.SetMessageThread(nullptr);
        boost::system::error_code error;
        fs::remove_all(mOutside, error);
    }

    PlaylistController& Controller()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }
    fs::path PlaylistsFolder() const { return Root() / "Tarvex3" / "Playlists"; }
    fs::path Json(const std::string& name) const { return PlaylistsFolder() / name / (name + ".json"); }

    fs::path WriteCopy(const std::string& playlist, const std::string& song, const std::string& uuid,
                       const std::string& name)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "User";
        preset.mId.mType = "Pad";
        preset.mId.mSubtype = "Warm Pad";
        preset.mId.mInstrumentId = kProductInstrumentId;
        const fs::path path = PlaylistsFolder() / playlist / song / uuid / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
        return path;
    }

    /// "Jazz": Intro holding one copy; the scan writes its file and rows.
    void WriteJazz()
    {
        WriteCopy("Jazz", "Intro", kUuid, "Warm");
        mController.populateDatabase(true);
        Controller().LoadPlaylists();
    }

    JsonData::Playlist Read(const std::string& name) const
    {
        return JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(Json(name))));
    }

    /// Starts an import and runs the message thread until it has ended.
    bool Import(const fs::path& archive, std::string& name)
    {
        bool ended = false;
        bool success = false;
        EXPECT_TRUE(Controller().ImportPlaylistFile(archive.string(),
                                                    [&](bool imported, const std::string& playlist)
                                                    {
                                                        ended = true;
                                                        success = imported;
                                                        name = playlist;
                                                    }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ended && std::chrono::steady_clock::now() < deadline)
        {
            mThread.RunAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(ended) << "the import never reported";
        return success;
    }

    bool NoScratchLeft() const { return Tree(Root() / "tmp").empty(); }

    HeldMessageThread mThread;
    fs::path mOutside = fs::temp_directory_path() / fs::unique_path("playlist-outside-%%%%-%%%%");
};

} // namespace

// ---- Rename and delete --------------------------------------------------------------------------

TEST_F(PlaylistImportTest, RenameMovesTheFolderWritesTheNewFileAndThenDropsTheOldOne)
{
    WriteJazz();
    std::string error;
    ASSERT_TRUE(Controller().RenamePlaylist("Jazz", "Blues", error)) << error;

    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Blues" / "Jazz.json"));
    const JsonData::Playlist renamed = Read("Blues");
    EXPECT_EQ("Blues", renamed.mName);
    ASSERT_EQ(1u, renamed.mSongs.size());
    ASSERT_EQ(1u, renamed.mSongs[0].mPresets.size());
    EXPECT_EQ(std::string("/Tarvex3/Playlists/Blues/Intro/") + kUuid + "/Warm",
              renamed.mSongs[0].mPresets[0].mPath);
    EXPECT_EQ(1, Count("SELECT count(*) FROM Playlists_V2 WHERE name = 'Blues'"));
    EXPECT_EQ(0, Count("SELECT count(*) FROM Playlists_V2 WHERE name = 'Jazz'"));
    EXPECT_EQ(1, Count("SELECT count(*) FROM Preset_Id WHERE file_path LIKE '%/Playlists/Blues/Intro/%'"));
    EXPECT_EQ(std::vector<std::string>({"Blues"}), Controller().GetPlaylistNames());
}

TEST_F(PlaylistImportTest, ARenameThatCannotWriteTheNewFileLeavesTheOldPlaylistAsItWas)
{
    WriteJazz();
    const std::string before = ReadText(Json("Jazz"));
    // A folder where the new file would go: the write fails after the folder moved.
    fs::create_directories(PlaylistsFolder() / "Jazz" / "Blues.json");
    std::string error;
    EXPECT_FALSE(Controller().RenamePlaylist("Jazz", "Blues", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(before, ReadText(Json("Jazz"))) << "the old file must survive a failed rename";
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Blues"));
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro" / kUuid / "Warm"));
    EXPECT_EQ(1, Count("SELECT count(*) FROM Playlists_V2 WHERE name = 'Jazz'"));
}

TEST_F(PlaylistImportTest, RenameAndCreateRefuseTakenAndUnsafeNames)
{
    WriteJazz();
    std::string error;
    std::string live = "Live";
    ASSERT_TRUE(Controller().CreatePlaylist(live, error, false)) << error;
    // A folder nobody registered still blocks the name: a rename never replaces it.
    fs::create_directories(PlaylistsFolder() / "Stray");
    struct Case
    {
        std::string mFrom, mTo, mError;
    };
    for (const Case& test :
         std::vector<Case>{{"Jazz", "Live", "This playlist already exists"},
                           {"Gone", "Other", "This playlist does not exist"},
                           {"Jazz", "../Escape", "This Playlist name cannot start or end with a dot."},
                           {"Jazz", "Es/cape", "This Playlist name is not allowed."},
                           {"Jazz", "", "This Playlist name cannot be empty."},
                           {"Jazz", "Stray", "This playlist already exists"}})
    {
        error.clear();
        EXPECT_FALSE(Controller().RenamePlaylist(test.mFrom, test.mTo, error)) << test.mTo;
        EXPECT_EQ(test.mError, error) << test.mTo;
        EXPECT_TRUE(fs::exists(Json("Jazz"))) << test.mTo;
    }
    EXPECT_FALSE(fs::exists(Root() / "Tarvex3" / "Escape"));

    std::string again = "Live";
    EXPECT_FALSE(Controller().CreatePlaylist(again, error, false));
    EXPECT_EQ("This Playlist already exists.", error);
    EXPECT_TRUE(Controller().CreatePlaylist(again, error, true)) << error;
    EXPECT_EQ("Live (1)", again);
    EXPECT_TRUE(fs::exists(Json("Live (1)")));
}

// A playlist folder on disk that the database does not list yet (copied in
// by hand, or not reached by a scan yet): its name is taken, so neither a new
// playlist nor a duplicate writes over its file.
TEST_F(PlaylistImportTest, CreateAndDuplicateNeverWriteOverAnUnlistedPlaylistsFile)
{
    WriteJazz();
    const char* const kStrayUuid = "1a2b-3c4d-5e6f-7a8b";
    WriteCopy("Stray", "Verse", kStrayUuid, "Glass");
    const nlohmann::json stray = {
        {"idx", 1},
        {"instrument", "Tarvex3"},
        {"name", "Stray"},
        {"songs",
         {{{"idx", 0},
           {"name", "Verse"},
           {"presets",
            {{{"idx", 0},
              {"name", "Glass"},
              {"path", std::string("/Tarvex3/Playlists/Stray/Verse/") + kStrayUuid + "/Glass"},
              {"uuid", kStrayUuid}}}}}}},
        {"version", 2}};
    std::ofstream(Json("Stray").string(), std::ios::binary) << stray.dump();
    const std::string before = ReadText(Json("Stray"));
    ASSERT_EQ(0, Count("SELECT count(*) FROM Playlists_V2 WHERE name = 'Stray'"));

    struct Case
    {
        const char* mWhat;
        std::function<bool(std::string& error)> mMake;
        std::string mError;
    };
    const std::vector<Case> cases{
        {"a new playlist",
         [this](std::string& error)
         {
             std::string name = "Stray";
             return Controller().CreatePlaylist(name, error, false);
         },
         "This Playlist already exists."},
        {"a duplicate",
         [this](std::string& error) { return Controller().DuplicatePlaylist("Jazz", "Stray", error); },
         "This playlist already exists"},
    };
    for (const Case& test : cases)
    {
        std::string error;
        EXPECT_FALSE(test.mMake(error)) << test.mWhat;
        EXPECT_EQ(test.mError, error) << test.mWhat;
        EXPECT_EQ(before, ReadText(Json("Stray"))) << test.mWhat;
    }

    // Asked for a free name, the new playlist takes the next one.
    std::string name = "Stray";
    std::string error;
    ASSERT_TRUE(Controller().CreatePlaylist(name, error, true)) << error;
    EXPECT_EQ("Stray (1)", name);
    EXPECT_EQ(before, ReadText(Json("Stray")));
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Stray" / "Verse" / kStrayUuid / "Glass"));
}

TEST_F(PlaylistImportTest, DeletingAPlaylistSparesPresetsItListsButDoesNotOwn)
{
    WriteJazz();
    const fs::path user = FileOf("My Bank", "Ember Keys", false);
    ASSERT_TRUE(fs::exists(user));
    // A damaged or foreign file lists a user preset outside the playlist's folder.
    nlohmann::json document = nlohmann::json::parse(ReadText(Json("Jazz")));
    document["songs"][0]["presets"].push_back(
        {{"idx", 1}, {"name", "Ember Keys"}, {"path", "/Tarvex3/User/My Bank/Ember Keys"}, {"uuid", "x"}});
    std::ofstream(Json("Jazz").string()) << document.dump();

    EXPECT_TRUE(Controller().DeletePlaylist("Jazz"));
    EXPECT_TRUE(fs::exists(user)) << "a playlist deletes only its own copies";
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz"));
    EXPECT_EQ(0, Count("SELECT count(*) FROM Playlists_V2 WHERE name = 'Jazz'"));
    EXPECT_TRUE(Controller().GetPlaylistNames().empty());
}

class PlaylistLogLines : public PresetLog::IObserver
{
public:
    PlaylistLogLines() { PresetLog::SetObserver(this); }
    ~PlaylistLogLines() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        if (category != "playlists")
            return;
        mLines.push_back(std::to_string(level) + " " + message.substr(message.find("] ") + 2));
        std::smatch parts;
        mFunctions.push_back(std::regex_search(message, parts, std::regex(R"(^\S+\.cpp:[0-9]+ \[(\w+)\] )"))
                                 ? parts[1].str()
                                 : "(no location)");
    }
    std::vector<std::string> mLines;
    /// The function each line's source location names.
    std::vector<std::string> mFunctions;
};

TEST_F(PlaylistImportTest, DeletingAnUnlistedPlaylistIsLoggedAndANamelessOneIsCleanedUp)
{
    WriteJazz();
    {
        PlaylistLogLines log;
        EXPECT_FALSE(Controller().DeletePlaylist("Nope"));
        EXPECT_EQ(
            (std::vector<std::string>{
                std::to_string(Quenmar::LogLevel::Error) + " [PlaylistController] Error : GetPlaylist() "
                                                           "called with argument Nope which does not exist.",
                std::to_string(Quenmar::LogLevel::Warning) + " Error: The playlist Nope does not exist"}),
            log.mLines);
        EXPECT_EQ((std::vector<std::string>{"GetPlaylist", "DeletePlaylist"}), log.mFunctions);
    }

    // A row without a name (damaged data) and the nameless file it may have left.
    PresetBrowserPlaylistStore& store = mController.GetPlaylistStore();
    store.InsertPlaylist("", store.GetInstrumentKey(), 1);
    std::ofstream((PlaylistsFolder() / ".json").string()) << "{}";
    Controller().LoadPlaylists();
    ASSERT_EQ((std::vector<std::string>{"Jazz", ""}), Controller().GetPlaylistNames());
    PlaylistLogLines log;
    EXPECT_TRUE(Controller().DeletePlaylist(""));
    ASSERT_FALSE(log.mLines.empty());
    EXPECT_EQ(std::to_string(Quenmar::LogLevel::Warning) +
                  " Cleaning an empty playlist. That should not be possible.",
              log.mLines[0]);
    EXPECT_EQ("DeletePlaylist", log.mFunctions[0]);
    EXPECT_EQ(0, Count("SELECT count(*) FROM Playlists_V2 WHERE name = ''"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / ".json"));
    EXPECT_TRUE(fs::exists(Json("Jazz"))) << "the other playlists stay";
    EXPECT_EQ((std::vector<std::string>{"Jazz"}), Controller().GetPlaylistNames());
}

// ---- Archives ------------------------------------------------------------------------------------

TEST_F(PlaylistImportTest, AnExportedPlaylistImportsBackUnderItsNameWithItsIdentifiers)
{
    WriteJazz();
    const fs::path archive = mOutside / "Jazz.qplst";
    ASSERT_TRUE(Controller().Export("Jazz", archive.string(), "Jazz"));
    const Quenmar::zip::ZipFile read = [&]
    {
        std::ifstream in(archive.string(), std::ios::binary);
        return Quenmar::zip::ZipFile(in);
    }();
    std::set<std::string> names;
    for (const auto& entry : read.mDirectoryEntries)
        names.insert(entry.mFileName);
    EXPECT_EQ(std::set<std::string>({"Jazz/Jazz.json", std::string("Jazz/Intro/") + kUuid + "/Warm"}), names);

    ASSERT_TRUE(Controller().DeletePlaylist("Jazz"));
    std::string name;
    ASSERT_TRUE(Import(archive, name));
    EXPECT_EQ("Jazz", name);
    const JsonData::Playlist imported = Read("Jazz");
    ASSERT_EQ(1u, imported.mSongs.size());
    ASSERT_EQ(1u, imported.mSongs[0].mPresets.size());
    EXPECT_EQ(kUuid, imported.mSongs[0].mPresets[0].mUuid);
    EXPECT_EQ(std::vector<std::string>({"Jazz"}), Controller().GetPlaylistNames()) << "listed once it ended";
    EXPECT_EQ(1, Count("SELECT count(*) FROM Playlist_Presets"));
    EXPECT_TRUE(NoScratchLeft());
}

TEST_F(PlaylistImportTest, ATakenNameGetsANumberAndEveryCopyANewIdentifier)
{
    WriteJazz();
    const fs::path archive = mOutside / "Jazz.qplst";
    ASSERT_TRUE(Controller().Export("Jazz", archive.string(), "Jazz"));
    std::string name;
    ASSERT_TRUE(Import(archive, name));
    EXPECT_EQ("Jazz (1)", name);
    const JsonData::Playlist imported = Read("Jazz (1)");
    ASSERT_EQ(1u, imported.mSongs.size());
    ASSERT_EQ(1u, imported.mSongs[0].mPresets.size());
    const JsonData::PlaylistPreset& copy = imported.mSongs[0].mPresets[0];
    EXPECT_NE(kUuid, copy.mUuid);
    EXPECT_EQ("/Tarvex3/Playlists/Jazz (1)/Intro/" + copy.mUuid + "/Warm", copy.mPath);
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz (1)" / "Intro" / copy.mUuid / "Warm"));
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro" / kUuid / "Warm")) << "the original stays";
    EXPECT_EQ(2u, Controller().GetPlaylistNames().size());
    EXPECT_TRUE(NoScratchLeft());
}

TEST_F(PlaylistImportTest, AnArchiveWhoseFileWasRenamedImportsUnderItsFolderName)
{
    WriteJazz();
    const fs::path archive = mOutside / "Live.qplst";
    ASSERT_TRUE(Controller().Export("Jazz", archive.string(), "Jazz"));
    ASSERT_TRUE(Controller().DeletePlaylist("Jazz"));
    std::string name;
    ASSERT_TRUE(Import(archive, name));
    EXPECT_EQ("Jazz", name);
    EXPECT_TRUE(fs::exists(Json("Jazz")));
}

// An archive zipped elsewhere may name its files in other bytes than UTF-8,
// which a playlist file cannot hold: the scan that follows the import leaves
// those copies and songs out, so that the list and the file agree and the
// playlist takes later edits.
TEST_F(PlaylistImportTest, CopiesAndSongsOfAnArchiveNamedInNoUtf8StayOutOfTheImportedPlaylist)
{
    const std::string preset = ReadText(FileOf("My Bank", "Ember Keys", false));
    const std::string json =
        R"({"idx":0,"instrument":"Tarvex3","name":"Gig","songs":[{"idx":0,"name":"Intro","presets":[)"
        R"({"idx":0,"name":"Warm","path":"/Tarvex3/Playlists/Gig/Intro/0a1b-2c3d-4e5f-6789/Warm",)"
        R"("uuid":"0a1b-2c3d-4e5f-6789"}]}],"version":2})";
    const fs::path archive = mOutside / "Gig.qplst";
    WriteArchive(archive, {{"Gig/Gig.json", json},
                           {std::string("Gig/Intro/") + kUuid + "/Warm", preset},
                           {"Gig/Intro/1111-2222-3333-4444/Caf\xe9", preset},
                           {"Gig/Caf\xe9/5555-6666-7777-8888/Warm", preset}});
    std::string name;
    ASSERT_TRUE(Import(archive, name));
    std::vector<PlaylistSongEntry> songs;
    ASSERT_TRUE(Controller().GetSongs("Gig", songs));
    std::vector<std::string> rows;
    for (const PlaylistSongEntry& listed : songs)
    {
        rows.push_back(listed.mName);
        for (const PlaylistPresetEntry& copy : listed.mPresets)
            rows.push_back(fs::path(copy.mFilePath).filename().string());
    }
    EXPECT_EQ(std::vector<std::string>({"Intro", "Warm"}), rows) << "the list shows what the file holds";

    std::string song = "Encore", error;
    ASSERT_TRUE(Controller().AddSong("Gig", song, error, false)) << error;

    const JsonData::Playlist imported = Read("Gig");
    std::vector<std::string> layout;
    for (const JsonData::PlaylistSong& listed : imported.mSongs)
    {
        layout.push_back(listed.mName);
        for (const JsonData::PlaylistPreset& copy : listed.mPresets)
            layout.push_back(copy.mPath);
    }
    EXPECT_EQ(std::vector<std::string>(
                  {"Intro", std::string("/Tarvex3/Playlists/Gig/Intro/") + kUuid + "/Warm", "Encore"}),
              layout);
}

TEST_F(PlaylistImportTest, ForeignEntriesOfAnImportedPlaylistAreDropped)
{
    const fs::path user = FileOf("My Bank", "Ember Keys", false);
    const std::string json =
        R"({"idx":0,"instrument":"Tarvex3","name":"Gig","songs":[{"idx":0,"name":"Intro","presets":[)"
        R"({"idx":0,"name":"Ember Keys","path":"/Tarvex3/User/My Bank/Ember Keys","uuid":"1111-2222-3333-4444"}]}],"version":2})";
    const fs::path archive = mOutside / "Gig.qplst";
    WriteArchive(archive, {{"Gig/Gig.json", json}});
    std::string name;
    ASSERT_TRUE(Import(archive, name));
    EXPECT_TRUE(Read("Gig").mSongs[0].mPresets.empty())
        << "an entry outside the playlist's folder is not kept";
    ASSERT_TRUE(Controller().DeletePlaylist("Gig"));
    EXPECT_TRUE(fs::exists(user));
}

TEST_F(PlaylistImportTest, HostileAndBrokenArchivesAreRefusedAndLeaveNothingBehind)
{
    WriteJazz();
    const std::string ownJson = ReadText(Json("Jazz"));
    const std::string other = R"({"idx":0,"instrument":"Othersynth2","name":"Solo","songs":[],"version":2})";
    const std::string good = R"({"idx":0,"instrument":"Tarvex3","name":"Solo","songs":[],"version":2})";
    struct Case
    {
        const char* mWhat;
        std::vector<std::pair<std::string, std::string>> mEntries;
    };
    const std::vector<Case> cases = {
        {"climbs out of the unpacking folder", {{"Solo/Solo.json", good}, {"Solo/../../../../evil", "x"}}},
        {"absolute entry", {{"Solo/Solo.json", good}, {"/tmp/evil", "x"}}},
        {"backslash climb", {{"Solo/Solo.json", good}, {"Solo\\..\\..\\..\\evil", "x"}}},
        {"another instrument", {{"Solo/Solo.json", other}}},
        {"no playlist file", {{"Solo/Intro/1111-2222-3333-4444/Warm", "x"}}},
        {"playlist file is no object", {{"Solo/Solo.json", "[1,2]"}}},
        {"playlist file does not parse", {{"Solo/Solo.json", "{\"instrument\":"}}},
        {"instrument is no text", {{"Solo/Solo.json", R"({"instrument":5})"}}},
        {"name no user could type", {{"So\x01lo/So\x01lo.json", good}}},
        {"name with a trailing dot", {{"Solo./Solo..json", good}}},
    };
    const std::set<std::string> before = Tree(PlaylistsFolder());
    for (const Case& test : cases)
    {
        const fs::path archive = mOutside / "Solo.qplst";
        WriteArchive(archive, test.mEntries);
        std::string name;
        EXPECT_FALSE(Import(archive, name)) << test.mWhat;
        EXPECT_EQ(before, Tree(PlaylistsFolder())) << test.mWhat;
        EXPECT_TRUE(NoScratchLeft()) << test.mWhat;
        EXPECT_FALSE(fs::exists(Root() / "evil")) << test.mWhat;
        EXPECT_FALSE(fs::exists("/tmp/evil")) << test.mWhat;
    }
    const fs::path text = mOutside / "Text.qplst";
    std::ofstream(text.string()) << "not an archive";
    std::string name;
    EXPECT_FALSE(Import(text, name));
    EXPECT_TRUE(NoScratchLeft());
    EXPECT_EQ(ownJson, ReadText(Json("Jazz")));
    EXPECT_EQ(std::vector<std::string>({"Jazz"}), Controller().GetPlaylistNames());
}

/// The playlists lines whole, their source location included.
class LocatedPlaylistLines : public PresetLog::IObserver
{
public:
    LocatedPlaylistLines() { PresetLog::SetObserver(this); }
    ~LocatedPlaylistLines() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        if (category == "playlists")
            mLines.emplace_back(level, message);
    }
    std::vector<std::pair<int, std::string>> mLines;
};

TEST_F(PlaylistImportTest, TheImportsLinesNameTheImportWhicheverStepWritesThem)
{
    WriteJazz();
    const std::string other = R"({"idx":0,"instrument":"Othersynth2","name":"Solo","songs":[],"version":2})";
    const std::string good = R"({"idx":0,"instrument":"Tarvex3","name":"Solo","songs":[],"version":2})";
    const fs::path text = mOutside / "Text.qplst";
    std::ofstream(text.string()) << "not an archive";
    struct Case
    {
        std::string mArchive;
        std::vector<std::pair<std::string, std::string>> mEntries;
        int mLevel;
        std::string mText;
    };
    // The last one imports: its name would rename the ones after it.
    const std::vector<Case> cases = {
        {"Solo.qplst",
         {{"Solo/Solo.json", other}},
         Quenmar::LogLevel::Error,
         "[PlaylistController::Import] Wrong instrument : Othersynth2 | Tarvex3"},
        {"Solo.qplst",
         {{"Solo/Solo.json", "[1,2]"}},
         Quenmar::LogLevel::Error,
         "[PlaylistController::Import] Invalid Json file : " +
             PresetLog::QuotePath((PlaylistsFolder() / "Solo" / "Solo.json").generic_string())},
        {"Solo.qplst",
         {{"Solo/Intro/1111-2222-3333-4444/Warm", "x"}},
         Quenmar::LogLevel::Error,
         "[PlaylistController::Import] The playlist doesn't contain any JSON file : "},
        {"Text.qplst",
         {},
         Quenmar::LogLevel::Error,
         "[PlaylistController::Import] Couldn't unzip : " + text.string() + " to "},
        {"Live.qplst",
         {{"Solo/Solo.json", good}},
         Quenmar::LogLevel::Warning,
         "[PlaylistController::Import] Playlist filename has been changed from Solo to Live"},
    };
    const std::regex located(R"(PlaylistImport\.cpp:[0-9]+ \[ImportInNewThread\] (.*))");
    for (const Case& test : cases)
    {
        const fs::path archive = mOutside / test.mArchive;
        if (!test.mEntries.empty())
            WriteArchive(archive, test.mEntries);
        LocatedPlaylistLines log;
        std::string name;
        Import(archive, name);
        const auto line = std::find_if(log.mLines.begin(), log.mLines.end(),
                                       [&](const auto& entry)
                                       { return entry.second.find(test.mText) != std::string::npos; });
        ASSERT_NE(log.mLines.end(), line) << test.mText;
        EXPECT_EQ(test.mLevel, line->first) << test.mText;
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(line->second, parts, located)) << line->second;
        EXPECT_EQ(0u, parts[1].str().rfind(test.mText, 0)) << line->second;
    }
    EXPECT_TRUE(fs::exists(Json("Solo"))) << "the renamed archive imported under its folder's name";
}

TEST_F(PlaylistImportTest, AFailedPresetScanAfterTheMoveIsAnImportLineAndLeavesNoPlaylist)
{
    WriteJazz();
    const fs::path archive = mOutside / "Solo.qplst";
    WriteArchive(archive, {{"Solo/Solo.json",
                            R"({"idx":0,"instrument":"Tarvex3","name":"Solo","songs":[],"version":2})"}});
    // A link to itself in the instrument's folder: the scan that enters the copies cannot read it.
    const fs::path loop = Root() / "Tarvex3" / "Loop";
    fs::create_symlink(loop, loop);
    LocatedPlaylistLines log;
    std::string name;
    EXPECT_FALSE(Import(archive, name));
    fs::remove(loop);

    const std::string text = "[PlaylistController::Import] Failed to processPresetsFiles : ";
    const auto line =
        std::find_if(log.mLines.begin(), log.mLines.end(),
                     [&](const auto& entry) { return entry.second.find(text) != std::string::npos; });
    ASSERT_NE(log.mLines.end(), line);
    EXPECT_EQ(Quenmar::LogLevel::Error, line->first);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line->second, parts,
                                 std::regex(R"(PlaylistImport\.cpp:[0-9]+ \[ImportInNewThread\] (.*))")))
        << line->second;
    EXPECT_EQ(0u, parts[1].str().rfind(text, 0)) << line->second;
    EXPECT_GT(parts[1].str().size(), text.size()) << "the scan's error follows";
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Solo")) << "the moved folder is removed";
    EXPECT_TRUE(NoScratchLeft());
}

TEST_F(PlaylistImportTest, TheImportReportsOnlyThroughTheMessageThread)
{
    WriteJazz();
    const fs::path archive = mOutside / "Jazz.qplst";
    ASSERT_TRUE(Controller().Export("Jazz", archive.string(), "Jazz"));
    bool ended = false;
    ASSERT_TRUE(
        Controller().ImportPlaylistFile(archive.string(), [&](bool, const std::string&) { ended = true; }));
    EXPECT_FALSE(Controller().ImportPlaylistFile(archive.string(), {})) << "one import at a time";
    Controller().WaitForImport();
    EXPECT_FALSE(ended) << "the worker never calls back itself";
    EXPECT_EQ(1u, Controller().GetPlaylistNames().size()) << "the list is the message thread's";
    mThread.RunAll();
    EXPECT_TRUE(ended);
    EXPECT_EQ(2u, Controller().GetPlaylistNames().size());

    // Without a message thread to report to, nothing starts.
    mManager.SetMessageThread(nullptr);
    EXPECT_FALSE(Controller().ImportPlaylistFile(archive.string(), {}));
    mManager.SetMessageThread(&mThread);
}

TEST_F(PlaylistImportTest, AnImportWhoseDatabaseCannotBeOpenedOnItsThreadFailsAndIsReported)
{
    WriteJazz();
    const fs::path archive = mOutside / "Jazz.qplst";
    ASSERT_TRUE(Controller().Export("Jazz", archive.string(), "Jazz"));
    // The import's own connection cannot be made: a folder stands where the file was.
    const fs::path database = mController.GetModel().GetDatabase().GetPath();
    const fs::path aside = database.string() + ".aside";
    fs::rename(database, aside);
    fs::create_directory(database);
    LocatedPlaylistLines log;
    std::string name;
    const bool imported = Import(archive, name);
    fs::remove(database);
    fs::rename(aside, database);

    EXPECT_FALSE(imported);
    EXPECT_TRUE(std::any_of(log.mLines.begin(), log.mLines.end(),
                            [](const auto& line)
                            {
                                return line.first == Quenmar::LogLevel::Error &&
                                       line.second.find("[PlaylistController::Import] ") != std::string::npos;
                            }));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz (1)"));
    EXPECT_TRUE(NoScratchLeft());
    // The next import, with the file back, goes through.
    ASSERT_TRUE(Import(archive, name));
    EXPECT_EQ("Jazz (1)", name);
}

// ---- Songs ---------------------------------------------------------------------------------------

TEST_F(PlaylistImportTest, SongsAreAddedRenamedAndRemovedWithTheirFoldersAndCopies)
{
    WriteJazz();
    WriteCopy("Jazz", "Outro", "9999-8888-7777-6666", "Cold");
    mController.populateDatabase(true);
    std::string error;

    std::string intro = "Intro";
    EXPECT_FALSE(Controller().AddSong("Jazz", intro, error, false));
    EXPECT_EQ("This Song already exists.", error);
    ASSERT_TRUE(Controller().AddSong("Jazz", intro, error, true)) << error;
    EXPECT_EQ("Intro (1)", intro);
    // The check alone names the next free song and adds none.
    std::string next = "Intro";
    ASSERT_TRUE(Controller().CheckNewSongName("Jazz", next, error, true)) << error;
    EXPECT_EQ("Intro (2)", next);
    EXPECT_FALSE(Controller().CheckNewSongName("Jazz", intro, error, false));
    EXPECT_EQ("This Song already exists.", error);
    std::string bad = "../Up";
    EXPECT_FALSE(Controller().AddSong("Jazz", bad, error, false));

    struct Rename
    {
        std::string mFrom, mTo, mError;
    };
    for (const Rename& test : std::vector<Rename>{{"Gone", "Other", "This song does not exist"},
                                                  {"Intro", "Outro", "This song already exists"},
                                                  {"Intro", "A/B", "This Song name is not allowed."}})
    {
        EXPECT_FALSE(Controller().RenameSong("Jazz", test.mFrom, test.mTo, error)) << test.mTo;
        EXPECT_EQ(test.mError, error) << test.mTo;
    }
    EXPECT_TRUE(Controller().RenameSong("Jazz", "Intro", "Intro", error)) << "the same name changes nothing";

    ASSERT_TRUE(Controller().RenameSong("Jazz", "Intro", "Opening", error)) << error;
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro"));
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz" / "Opening" / kUuid / "Warm"));
    JsonData::Playlist jazz = Read("Jazz");
    ASSERT_EQ(3u, jazz.mSongs.size());
    EXPECT_EQ("Opening", jazz.mSongs[0].mName);
    ASSERT_EQ(1u, jazz.mSongs[0].mPresets.size());
    EXPECT_EQ(std::string("/Tarvex3/Playlists/Jazz/Opening/") + kUuid + "/Warm",
              jazz.mSongs[0].mPresets[0].mPath);
    EXPECT_EQ(1, Count("SELECT count(*) FROM Preset_Id WHERE file_path LIKE '%/Jazz/Opening/%'"));
    EXPECT_EQ(1, Count("SELECT count(*) FROM Playlist_Songs WHERE name = 'Opening'"));

    Controller().RemoveSongs("Jazz", {"Opening"});
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz" / "Opening"));
    EXPECT_EQ(0, Count("SELECT count(*) FROM Preset_Id WHERE file_path LIKE '%/Jazz/Opening/%'"));
    jazz = Read("Jazz");
    ASSERT_EQ(2u, jazz.mSongs.size());
    for (std::size_t i = 0; i < jazz.mSongs.size(); ++i)
        EXPECT_EQ(static_cast<std::int32_t>(i), jazz.mSongs[i].mIdx) << "later songs move up";
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz" / "Outro" / "9999-8888-7777-6666" / "Cold"));
}

TEST_F(PlaylistImportTest, SongNamesAreCheckedAgainstTheDatabaseRowsOfThisInstrument)
{
    WriteJazz();
    std::string error;
    std::string name = "Rock'n Roll";
    ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    std::string quoted = "Mike's";
    ASSERT_TRUE(Controller().AddSong("Rock'n Roll", quoted, error, false)) << error;
    auto& database = mController.GetModel().GetDatabase();
    const std::int64_t own = std::stoll(mController.GetModel().GetInstrumentKeys().front());
    // A song row the file does not list ("Bridge"), and another instrument's playlist
    // of the same name with a song of its own ("Solo").
    const std::int64_t jazz = mController.GetModel().GetPlaylistKey("Jazz", own);
    ASSERT_NE(0, jazz);
    ASSERT_EQ(0, database.Execute({"INSERT INTO Playlist_Songs (playlist_key, name, idx) VALUES (?, ?, 5)",
                                   {jazz, std::string("Bridge")}}));
    mController.GetModel().InsertPlaylist("Jazz", own + 1, 0);
    mController.GetModel().InsertPlaylistSong(mController.GetModel().GetPlaylistKey("Jazz", own + 1), "Solo",
                                              0);

    struct Case
    {
        std::string mPlaylist, mSong;
        bool mTaken;
    };
    for (const Case& test : std::vector<Case>{{"Jazz", "Intro", true},
                                              {"Jazz", "Bridge", true},
                                              {"Jazz", "Solo", false},
                                              {"Rock'n Roll", "Mike's", true},
                                              {"Rock'n Roll", "Intro", false},
                                              {"Jazz", "x' OR '1'='1", false},
                                              {"x' OR '1'='1", "Intro", false}})
    {
        SCOPED_TRACE(test.mPlaylist + " / " + test.mSong);
        std::string song = test.mSong;
        error.clear();
        EXPECT_EQ(!test.mTaken, Controller().CheckNewSongName(test.mPlaylist, song, error, false));
        EXPECT_EQ(test.mTaken ? "This Song already exists." : "", error);
        song = test.mSong;
        ASSERT_TRUE(Controller().CheckNewSongName(test.mPlaylist, song, error, true)) << error;
        EXPECT_EQ(test.mTaken ? test.mSong + " (1)" : test.mSong, song);
    }
    EXPECT_FALSE(Controller().RenameSong("Jazz", "Intro", "Bridge", error));
    EXPECT_EQ("This song already exists", error);
    EXPECT_FALSE(Controller().RenameSong("Jazz", "Solo", "Other", error));
    EXPECT_EQ("This song does not exist", error);

    // The first free "Song n" skips the names the rows hold.
    EXPECT_EQ("Song 1", Controller().GetUniqueSongName("Jazz"));
    for (std::string taken : {"Song 1", "Song 2"})
        ASSERT_TRUE(Controller().AddSong("Jazz", taken, error, false)) << error;
    EXPECT_EQ("Song 3", Controller().GetUniqueSongName("Jazz"));
    EXPECT_EQ("Song 1", Controller().GetUniqueSongName("Rock'n Roll"));
}

// ---- Preset copies and duplicates --------------------------------------------------------------

TEST_F(PlaylistImportTest, AddedPresetsAreCopiedAsUserPlaylistPresetsAndOriginalsStayUntouched)
{
    WriteJazz();
    const fs::path factory = FileOf("Voltage Garden", "Amber Bass", true);
    const std::string before = ReadText(factory);
    Controller().AddPresetFiles({factory.string(), (mOutside / "missing").string()}, "Jazz");

    const JsonData::Playlist jazz = Read("Jazz");
    ASSERT_EQ(2u, jazz.mSongs[0].mPresets.size()) << "an unreadable file is left out";
    const JsonData::PlaylistPreset& added = jazz.mSongs[0].mPresets[1];
    EXPECT_EQ(1, added.mIdx);
    EXPECT_EQ("/Tarvex3/Playlists/Jazz/Intro/" + added.mUuid + "/Amber Bass", added.mPath);
    PresetData copy;
    ASSERT_TRUE(PresetData::ReadPresetFile(Root() / added.mPath.substr(1), copy, PresetData::eReadDefault));
    EXPECT_EQ(1, copy.mId.mPlaylistPreset);
    EXPECT_FALSE(copy.mId.mIsFactory);
    EXPECT_EQ("User", copy.mId.mPack);
    EXPECT_TRUE(copy.mId.mOriginalFactory);
    EXPECT_EQ("Voltage Garden", copy.mId.mOriginalPackName);
    EXPECT_EQ(2, Count("SELECT count(*) FROM Playlist_Presets"));

    ASSERT_TRUE(Controller().DeletePlaylist("Jazz"));
    EXPECT_EQ(before, ReadText(factory)) << "the playlist deleted its copy, not the original";
}

TEST_F(PlaylistImportTest, ADuplicateHasItsOwnCopiesUnderNewIdentifiers)
{
    WriteJazz();
    std::string error;
    struct Case
    {
        std::string mSource, mName, mError;
    };
    for (const Case& test :
         std::vector<Case>{{"Jazz", "Jazz", "You must select a different name"},
                           {"Gone", "Other", "This playlist you try to duplicate does not exist"},
                           {"Jazz", "A/B", "This Playlist name is not allowed."}})
    {
        EXPECT_FALSE(Controller().DuplicatePlaylist(test.mSource, test.mName, error)) << test.mName;
        EXPECT_EQ(test.mError, error) << test.mName;
    }

    ASSERT_TRUE(Controller().DuplicatePlaylist("Jazz", "Jazz Copy", error)) << error;
    EXPECT_EQ("Jazz Copy", Controller().GetCurrentPlaylistName());
    const JsonData::Playlist copy = Read("Jazz Copy");
    ASSERT_EQ(1u, copy.mSongs.size());
    ASSERT_EQ(1u, copy.mSongs[0].mPresets.size());
    EXPECT_NE(kUuid, copy.mSongs[0].mPresets[0].mUuid);
    EXPECT_TRUE(fs::exists(Root() / copy.mSongs[0].mPresets[0].mPath.substr(1)));
    EXPECT_EQ(2, Count("SELECT count(*) FROM Playlist_Presets"));
    EXPECT_FALSE(Controller().DuplicatePlaylist("Jazz", "Jazz Copy", error));
    EXPECT_EQ("This playlist already exists", error);

    ASSERT_TRUE(Controller().DeletePlaylist("Jazz Copy"));
    EXPECT_TRUE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro" / kUuid / "Warm"));
}

TEST_F(PlaylistImportTest, APlaylistWhoseFileDoesNotReadIsNotDuplicated)
{
    WriteJazz();
    const std::string damaged = "{not json";
    std::ofstream(Json("Jazz").string(), std::ios::binary | std::ios::trunc) << damaged;
    const std::set<std::string> before = Tree(PlaylistsFolder());
    const int rows = Count("SELECT count(*) FROM Playlists_V2");

    std::string error;
    EXPECT_FALSE(Controller().DuplicatePlaylist("Jazz", "Jazz Copy", error));
    EXPECT_EQ("This playlist could not be read.", error);
    std::set<std::string> after = Tree(PlaylistsFolder());
    after.erase("Jazz/Jazz.json.unreadable");
    EXPECT_EQ(before, after) << "no copy is made";
    EXPECT_EQ(rows, Count("SELECT count(*) FROM Playlists_V2"));
    EXPECT_EQ(damaged, ReadText(Json("Jazz")));
    EXPECT_NE("Jazz Copy", Controller().GetCurrentPlaylistName());
}
