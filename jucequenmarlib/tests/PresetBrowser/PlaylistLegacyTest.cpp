// Playlists of the older multi-instrument host: reading its description file,
// relocating its presets (never from or to a place outside the project or the
// playlist), the one-time migration of the projects folder at population, and
// a legacy archive chosen for import.
#include "BrowserControllerFixture.h"

#include "Preset/PresetData.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"
#include "UserPresets/PlaylistImport.h"
#include "UserPresets/PlaylistLegacyImporter.h"

#include "ZipFile.h"
#include "resources/Resources.h"

#include "basictools/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

using namespace PresetDatabaseTest;
namespace fs = boost::filesystem;

namespace
{

std::string ReadText(const fs::path& path)
{
    std::ifstream stream(path.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string(), std::ios::binary) << text;
}

void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    Quenmar::zip::ZipFile archive;
    for (const auto& [name, contents] : entries)
    {
        std::istringstream in(contents);
        ASSERT_TRUE(archive.AddFile(name, in)) << name;
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path.string(), std::ios::binary);
    out << archive;
}

const char* const kDescription =
    R"(<rootnode><playlist name="Set A" notes="opener"><preset path="Warm"/></playlist></rootnode>)";

class PlaylistLegacyTest : public BrowserControllerFixture
{
protected:
    void SetUp() override
    {
        BrowserControllerFixture::SetUp();
        fs::create_directories(mTemp);
    }
    void TearDown() override
    {
        boost::system::error_code error;
        fs::remove_all(mTemp, error);
    }

    fs::path PlaylistsFolder() const { return Root() / "Tarvex3" / "Playlists"; }

    /// The bytes of a readable preset file.
    std::string PresetBytes(const std::string& name)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "User";
        preset.mId.mType = "Pad";
        preset.mId.mSubtype = "Warm Pad";
        preset.mId.mInstrumentId = kProductInstrumentId;
        const fs::path path = mTemp / "bytes" / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset));
        return ReadText(path);
    }

    PlaylistController& Controller()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    fs::path mTemp = fs::temp_directory_path() / fs::unique_path("playlist-legacy-%%%%-%%%%");
};

} // namespace

TEST_F(PlaylistLegacyTest, TheDescriptionFileIsReadWholeOrRefused)
{
    struct Case
    {
        const char* mText;
        bool mRead;
        std::vector<std::pair<std::string, std::vector<std::string>>> mPlaylists; // name -> preset names
        /// The error logged for a refused file ("" when read), then the path.
        std::string mError;
    };
    const fs::path file = mTemp / "plugin.concert.xml";
    const std::string onParse =
        "[ImportLegacyCVN::ParseFromFile][XML] Error on parse playlist file " + file.string() + " : ";
    const std::string onOpen = " [ImportLegacyCVN::ParseFromFile] Error on opening playlist XML file : ";
    // A missing attribute is told with the place it was found missing.
    const std::string missing = "required not defined(";
    const std::vector<Case> cases = {
        {kDescription, true, {{"Set A", {"Warm"}}}, ""},
        {R"(<rootnode><playlist name="Empty"/></rootnode>)", true, {{"Empty", {}}}, ""},
        {R"(<rootnode><playlist name="P"><preset path="Bass/Warm"/><preset path="X" name="Named"/></playlist></rootnode>)",
         true,
         {{"P", {"Warm", "Named"}}},
         ""},
        {R"(<rootnode/>)",
         false,
         {},
         "[ImportLegacyCVN::ParseFromFile] Failed to parse playlist file, outInfo is empty" + file.string()},
        {R"(<other><playlist name="P"/></other>)", false, {}, onOpen + file.string()},
        {R"(<rootnode><playlist><preset path="Warm"/></playlist></rootnode>)",
         false,
         {},
         onParse + "Attribute (name) " + missing},
        {R"(<rootnode><playlist name="P"><preset name="Warm"/></playlist></rootnode>)",
         false,
         {},
         onParse + "Attribute (path) " + missing},
        {R"(<rootnode><playlist name="P">)", false, {}, onParse},
        {"", false, {}, onOpen + file.string()},
    };
    for (const Case& test : cases)
    {
        WriteText(file, test.mText);
        std::vector<LegacyPlaylistInfo> read;
        const Quenmar::Testing::ObservedLogCapture<PresetLog::Channel> log;
        EXPECT_EQ(test.mRead, PlaylistLegacyImporter::ParseFromFile(read, file.string())) << test.mText;
        if (!test.mRead)
        {
            const auto line = log.Find(test.mError);
            EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error) << test.mText << "\n" << log.All();
            EXPECT_EQ(line.mCategory, "init");
            if (test.mError.find(missing) != std::string::npos)
                EXPECT_NE(line.mText.find("PlaylistLegacyImporter.cpp:"), std::string::npos) << line.mText;
            continue;
        }
        ASSERT_EQ(test.mPlaylists.size(), read.size()) << test.mText;
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(test.mPlaylists[i].first, read[i].mName);
            std::vector<std::string> names;
            for (const LegacyPresetInfo& preset : read[i].mPresets)
            {
                names.push_back(preset.mName);
                EXPECT_TRUE(std::regex_match(preset.mUuid, std::regex("[0-9a-f]{4}(-[0-9a-f]{4}){3}")));
            }
            EXPECT_EQ(test.mPlaylists[i].second, names) << test.mText;
        }
    }
    std::vector<LegacyPlaylistInfo> read;
    EXPECT_FALSE(PlaylistLegacyImporter::ParseFromFile(read, (mTemp / "missing.xml").string()));
}

TEST_F(PlaylistLegacyTest, ABackupThatCannotBeWrittenIsLoggedWithItsPathLast)
{
    WriteText(mTemp / "projects" / "project_info.xml", "");
    // A folder where the archive should be: it cannot be replaced.
    const fs::path blocked = mTemp / "ProjectsBackup.zip";
    fs::create_directories(blocked / "inside");
    const Quenmar::Testing::ObservedLogCapture<PresetLog::Channel> log;
    EXPECT_FALSE(PlaylistLegacyImporter::BackupFolder(blocked.string(), (mTemp / "projects").string()));
    const std::string expected = "[ImportLegacyCVN::BackupFolder] Couldn't archive : \n" + blocked.string();
    const auto line = log.Find(expected);
    EXPECT_EQ(line.mLevel, Quenmar::LogLevel::Error) << log.All();
    EXPECT_EQ(line.mCategory, "init");
    ASSERT_GE(line.mText.size(), expected.size());
    EXPECT_EQ(line.mText.substr(line.mText.size() - expected.size()), expected) << "nothing follows the path";
}

TEST_F(PlaylistLegacyTest, AProjectNameTakenByAnyInstrumentGetsTheNextNumber)
{
    fs::create_directories(PlaylistsFolder() / "Live");
    fs::create_directories(PlaylistsFolder() / "Live (1)");
    std::string name = "Live";
    PlaylistLegacyImporter::MakeProjectNameUnique(name, Root());
    EXPECT_EQ("Live (2)", name);
    std::string fresh = "Fresh";
    PlaylistLegacyImporter::MakeProjectNameUnique(fresh, Root());
    EXPECT_EQ("Fresh", fresh);
}

TEST_F(PlaylistLegacyTest, PresetsAreRelocatedOnlyFromInsideTheProjectAndUnderPlainNames)
{
    const fs::path folder = mTemp / "Show.qplst" / "Playlist";
    WriteText(folder / "Set A" / "Warm", PresetBytes("Warm"));
    // Readable presets outside the project, which a hostile description points at.
    WriteText(mTemp / "outside" / "Evil", PresetBytes("Evil"));
    std::vector<LegacyPlaylistInfo> playlists(2);
    playlists[0].mName = "Set A";
    playlists[0].mPresets = {{0, "Warm", "Warm", "1111-1111-1111-1111"},
                             {1, "../../../outside/Evil", "Evil", "2222-2222-2222-2222"},
                             {2, "Warm", "../../../../escaped", "3333-3333-3333-3333"},
                             {3, "Missing", "Missing", "4444-4444-4444-4444"}};
    playlists[1].mName = "../Up";
    playlists[1].mPresets = {{0, "../Set A/Warm", "Warm", "5555-5555-5555-5555"}};
    LegacyProjectInfo project;
    project.mName = "Show";
    ASSERT_TRUE(PlaylistLegacyImporter::UpdatePathPresetToMove(folder.string(), playlists, project, Root()));
    ASSERT_EQ(1u, project.mMoves.size());
    const fs::path copy = PlaylistsFolder() / "Show" / "Set A" / "1111-1111-1111-1111" / "Warm";
    EXPECT_EQ(copy.generic_string(), playlists[0].mPresets[0].mPath);
    EXPECT_EQ("../../../outside/Evil", playlists[0].mPresets[1].mPath) << "a refused preset keeps its path";

    ASSERT_TRUE(PlaylistLegacyImporter::CopyPlaylists(project.mMoves));
    EXPECT_EQ(ReadText(folder / "Set A" / "Warm"), ReadText(copy));
    EXPECT_FALSE(fs::exists(Root() / "escaped"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Up"));

    LegacyProjectInfo none;
    none.mName = "../Escape";
    EXPECT_FALSE(PlaylistLegacyImporter::UpdatePathPresetToMove(folder.string(), playlists, none, Root()));
    EXPECT_TRUE(PlaylistLegacyImporter::CopyPlaylists({}));
}

TEST_F(PlaylistLegacyTest, ThePopulationMigratesTheProjectsFolderOnceAndKeepsABackup)
{
    const fs::path resources = mTemp / "resources";
    const fs::path projects = resources / "projects";
    WriteText(projects / "project_info.xml", "<info/>");
    WriteArchive(projects / "Show.qplst", {{"Old Show.cvconcert/Playlist/plugin.concert.xml", kDescription},
                                           {"Old Show.cvconcert/Playlist/Set A/Warm", PresetBytes("Warm")}});
    // A project whose archive climbs out of its extraction folder is skipped whole.
    WriteArchive(projects / "Evil.qplst",
                 {{"Evil.qplst/Playlist/plugin.concert.xml", kDescription}, {"../../evil", "payload"}});
    WriteArchive(projects / "Demo Playlist.qplst",
                 {{"Demo Playlist.qplst/Playlist/plugin.concert.xml", kDescription},
                  {"Demo Playlist.qplst/Playlist/Set A/Warm", PresetBytes("Warm")}});

    const std::string before = Quenmar::Resources::GetInstance().GetResourcesFolderIfSet();
    Quenmar::Resources::GetInstance().SetResourcesFolder(resources.string());
    mController.populateDatabase(true);
    Quenmar::Resources::GetInstance().SetResourcesFolder(before);
    Controller().LoadPlaylists();

    EXPECT_EQ(std::vector<std::string>({"Show"}), Controller().GetPlaylistNames());
    const JsonData::Playlist show =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistsFolder() / "Show" / "Show.json")));
    ASSERT_EQ(1u, show.mSongs.size());
    EXPECT_EQ("Set A", show.mSongs[0].mName);
    ASSERT_EQ(1u, show.mSongs[0].mPresets.size());
    PresetData copy;
    ASSERT_TRUE(PresetData::ReadPresetFile(Root() / show.mSongs[0].mPresets[0].mPath.substr(1), copy,
                                           PresetData::eReadDefault));
    EXPECT_EQ(1, copy.mId.mPlaylistPreset) << "the copy became a playlist preset in place";
    EXPECT_EQ(1, Count("SELECT count(*) FROM Playlist_Presets"));

    EXPECT_FALSE(fs::exists(projects)) << "migrated once: the folder is gone";
    EXPECT_TRUE(fs::exists(resources / "ProjectsBackup.zip"));
    EXPECT_FALSE(fs::exists(resources / "evil"));
    EXPECT_FALSE(fs::exists(mTemp / "evil"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Demo Playlist"));

    // The backup holds the projects folder under "projects".
    std::ifstream in((resources / "ProjectsBackup.zip").string(), std::ios::binary);
    const Quenmar::zip::ZipFile backup(in);
    EXPECT_EQ(1u, backup.mDataMap.count("projects/Show.qplst"));
    EXPECT_EQ(1u, backup.mDataMap.count("projects/project_info.xml"));
}

TEST_F(PlaylistLegacyTest, TheBackupKeepsEachFilesModificationTime)
{
    const fs::path resources = mTemp / "resources";
    const fs::path projects = resources / "projects";
    WriteText(projects / "project_info.xml", "<info/>");
    WriteArchive(projects / "Demo Playlist.qplst",
                 {{"Demo Playlist.qplst/Playlist/plugin.concert.xml", kDescription}});
    WriteText(projects / "Demo Playlist" / "left.txt", "left by an earlier run");
    // Local times, on even seconds (the archive keeps two-second steps); the
    // format's dates start in 1980, and earlier files get its first day.
    struct Case
    {
        const char* mFile;
        int mYear, mMonth, mDay, mHour, mMinute, mSecond;
        std::uint16_t mDate, mTime;
    };
    const Case cases[] = {
        {"project_info.xml", 2001, 2, 3, 4, 5, 6, (21 << 9) | (2 << 5) | 3, (4 << 11) | (5 << 5) | 3},
        {"Demo Playlist.qplst", 2019, 12, 31, 23, 59, 58, (39 << 9) | (12 << 5) | 31,
         (23 << 11) | (59 << 5) | 29},
        {"Demo Playlist/left.txt", 1979, 6, 1, 12, 0, 0, (0 << 9) | (1 << 5) | 1, 0},
    };
    for (const Case& c : cases)
    {
        std::tm when{};
        when.tm_year = c.mYear - 1900;
        when.tm_mon = c.mMonth - 1;
        when.tm_mday = c.mDay;
        when.tm_hour = c.mHour;
        when.tm_min = c.mMinute;
        when.tm_sec = c.mSecond;
        when.tm_isdst = -1;
        fs::last_write_time(projects / c.mFile, std::mktime(&when));
    }

    LegacyProjectPlaylists out;
    ASSERT_TRUE(PlaylistLegacyImporter::ImportLegacyCVN(out, {Root(), resources}));
    EXPECT_FALSE(fs::exists(projects));

    std::ifstream in((resources / "ProjectsBackup.zip").string(), std::ios::binary);
    const Quenmar::zip::ZipFile backup(in);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mFile);
        const std::string name = std::string("projects/") + c.mFile;
        const auto entry = std::find_if(backup.mDirectoryEntries.begin(), backup.mDirectoryEntries.end(),
                                        [&](const auto& e) { return e.mFileName == name; });
        ASSERT_NE(entry, backup.mDirectoryEntries.end());
        EXPECT_EQ(c.mDate, entry->mLastModDate);
        EXPECT_EQ(c.mTime, entry->mLastModTime);
    }
}

// A projects folder laid down again (a reinstall, a removal that stopped
// half-way) is migrated again: the earlier backup, the only copy of the
// projects that failed to import, is kept beside the new one.
TEST_F(PlaylistLegacyTest, AnEarlierBackupIsNeverWrittenOver)
{
    const fs::path resources = mTemp / "resources";
    const fs::path projects = resources / "projects";
    WriteText(resources / "ProjectsBackup.zip", "earlier");
    for (const char* expected : {"ProjectsBackup (1).zip", "ProjectsBackup (2).zip"})
    {
        SCOPED_TRACE(expected);
        WriteText(projects / "project_info.xml", "<info/>");
        WriteArchive(projects / "Demo Playlist.qplst",
                     {{"Demo Playlist.qplst/Playlist/plugin.concert.xml", kDescription}});
        LegacyProjectPlaylists out;
        ASSERT_TRUE(PlaylistLegacyImporter::ImportLegacyCVN(out, {Root(), resources}));
        EXPECT_FALSE(fs::exists(projects));
        EXPECT_EQ("earlier", ReadText(resources / "ProjectsBackup.zip"));
        std::ifstream in((resources / expected).string(), std::ios::binary);
        const Quenmar::zip::ZipFile backup(in);
        EXPECT_EQ(1u, backup.mDataMap.count("projects/project_info.xml"));
    }
}

// A project on another file system than the playlists (a separate home, a
// memory file system) gets whole copies of its presets, not empty files.
TEST_F(PlaylistLegacyTest, PresetsAreCopiedWholeFromAnotherFileSystem)
{
    const auto memory = Quenmar::Testing::FolderOnAnotherFileSystem(mTemp.string());
    if (!memory)
        GTEST_SKIP() << "no second file system";
    const fs::path project = fs::path(memory->string()) / fs::unique_path("legacy-project-%%%%-%%%%");
    const std::string bytes = PresetBytes("Warm");
    WriteText(project / "Set A" / "Warm", bytes);
    const fs::path destination = mTemp / "Playlists" / "Show" / "Set A";
    const PresetFileMove move{(project / "Set A" / "Warm").string(), destination.string(),
                              (destination / "Warm").string()};
    EXPECT_TRUE(PlaylistLegacyImporter::CopyPlaylists({move}));
    EXPECT_EQ(bytes, ReadText(destination / "Warm"));
    boost::system::error_code error;
    fs::remove_all(project, error);
}

TEST_F(PlaylistLegacyTest, WithoutTheMarkerNothingIsMigratedAndWithoutArchivesNothingIsArchived)
{
    const fs::path resources = mTemp / "resources";
    WriteArchive(resources / "projects" / "Show.qplst",
                 {{"Show.qplst/Playlist/plugin.concert.xml", kDescription}});
    LegacyProjectPlaylists out;
    EXPECT_TRUE(PlaylistLegacyImporter::ImportLegacyCVN(out, {Root(), resources}));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(fs::exists(resources / "projects" / "Show.qplst"));

    fs::remove(resources / "projects" / "Show.qplst");
    WriteText(resources / "projects" / "project_info.xml", "<info/>");
    EXPECT_FALSE(PlaylistLegacyImporter::ImportLegacyCVN(out, {Root(), resources}));
    EXPECT_TRUE(fs::exists(resources / "projects" / "project_info.xml"));
    EXPECT_FALSE(fs::exists(resources / "ProjectsBackup.zip"));
}

TEST_F(PlaylistLegacyTest, ALegacyArchiveChosenForImportBecomesOnePlaylist)
{
    const fs::path archive = mTemp / "Show.qplst";
    WriteArchive(archive, {{"Show.qplst/Playlist/plugin.concert.xml", kDescription},
                           {"Show.qplst/Playlist/Set A/Warm", PresetBytes("Warm")}});
    std::string name;
    ASSERT_TRUE(PlaylistImport::Import(archive.string(), mController.GetPlaylistStore(), name));
    EXPECT_EQ("Show", name);
    const JsonData::Playlist show =
        JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(PlaylistsFolder() / "Show" / "Show.json")));
    ASSERT_EQ(1u, show.mSongs.size());
    EXPECT_EQ(1u, show.mSongs[0].mPresets.size());
    EXPECT_TRUE(fs::is_empty(Root() / "tmp"));
}
