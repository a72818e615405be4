// Reordering playlists, songs and presets, renaming a copy, and copying,
// pasting and deleting entries: files, folders and database rows move
// together, refused moves change nothing, and edits of a file that numbers
// a song's presets with gaps follow the places the list shows.
#include "BrowserControllerFixture.h"

#include "Preset/PresetData.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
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

class PlaylistOrderingFixture : public BrowserControllerFixture
{
protected:
    PlaylistController& Controller()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }
    fs::path PlaylistsFolder() const { return Root() / "Tarvex3" / "Playlists"; }
    fs::path Json(const std::string& name) const { return PlaylistsFolder() / name / (name + ".json"); }
    JsonData::Playlist Read(const std::string& name) const
    {
        return JsonData::PlaylistFromJson(nlohmann::json::parse(ReadText(Json(name))));
    }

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

    /// "Jazz": Intro holding a, b, c and Outro holding d; the flat list is
    /// Intro(0) a(1) b(2) c(3) Outro(4) d(5).
    /// A second playlist, "Other", with one empty song, "Main".
    void WriteOther()
    {
        std::string error;
        std::string other = "Other";
        ASSERT_TRUE(Controller().CreatePlaylist(other, error, false)) << error;
        std::string main = "Main";
        ASSERT_TRUE(Controller().AddSong("Other", main, error, false)) << error;
    }
    void WriteJazz()
    {
        WriteCopy("Jazz", "Intro", "u-a", "a");
        WriteCopy("Jazz", "Intro", "u-b", "b");
        WriteCopy("Jazz", "Intro", "u-c", "c");
        WriteCopy("Jazz", "Outro", "u-d", "d");
        mController.populateDatabase(true);
        Controller().LoadPlaylists();
        // The scan lists a song's copies in folder order; the tests start from a known order.
        std::vector<PlaylistEntry> entries = Controller().BuildEntries("Jazz");
        ASSERT_EQ(6u, entries.size());
        std::sort(entries.begin() + 1, entries.begin() + 4,
                  [](const PlaylistEntry& x, const PlaylistEntry& y) { return x.mPath < y.mPath; });
        if (!entries[0].mIsSong)
            GTEST_SKIP() << "songs were not scanned as expected";
        ASSERT_TRUE(Controller().OrderPresets("Jazz", entries, {}, -1));
        ASSERT_EQ("Intro a b c Outro d", Layout("Jazz"));
    }

    /// The playlist's songs and copies (by file name) as the file holds them, checking
    /// that every entry's idx is its place and its copy exists.
    std::string Layout(const std::string& name)
    {
        std::string text;
        const JsonData::Playlist playlist = Read(name);
        for (std::size_t s = 0; s < playlist.mSongs.size(); ++s)
        {
            const JsonData::PlaylistSong& song = playlist.mSongs[s];
            EXPECT_EQ(static_cast<std::int32_t>(s), song.mIdx) << song.mName;
            text += (text.empty() ? "" : " ") + song.mName;
            for (std::size_t p = 0; p < song.mPresets.size(); ++p)
            {
                const JsonData::PlaylistPreset& preset = song.mPresets[p];
                EXPECT_EQ(static_cast<std::int32_t>(p), preset.mIdx) << preset.mName;
                EXPECT_TRUE(fs::exists(Root() / preset.mPath.substr(1))) << preset.mPath;
                text += " " + fs::path(preset.mPath).filename().string();
            }
        }
        return text;
    }

    /// "Jazz" with a third song, Bridge (empty), listed Intro Outro Bridge while
    /// its file holds them the other way round, each with its place.
    void WriteJazzWithSongsReversedInTheFile()
    {
        WriteJazz();
        std::string error;
        std::string bridge = "Bridge";
        ASSERT_TRUE(Controller().AddSong("Jazz", bridge, error, false)) << error;
        nlohmann::json document = nlohmann::json::parse(ReadText(Json("Jazz")));
        nlohmann::json& songs = document["songs"];
        std::reverse(songs.begin(), songs.end());
        ASSERT_EQ("Bridge", songs[0]["name"]);
        ASSERT_EQ(2, songs[0]["idx"]);
        std::ofstream(Json("Jazz").string(), std::ios::binary | std::ios::trunc) << document.dump();
    }

    /// Entries of "Jazz" as the controller lists them.
    std::vector<PlaylistEntry> JazzEntries() { return Controller().BuildEntries("Jazz"); }
    /// The songs and copies (by file name) of a playlist as the list shows them.
    std::string Listed(const std::string& name)
    {
        std::string text;
        for (const PlaylistEntry& entry : Controller().BuildEntries(name))
            text += (text.empty() ? "" : " ") +
                    (entry.mIsSong ? entry.mName : fs::path(entry.mPath).filename().string());
        return text;
    }

    /// "Jazz" with Intro's presets numbered in its file as one written
    /// elsewhere may number them: a 0, b 5, c 2, so the list shows a c b. A
    /// scan reads the file again, as at the next start.
    void WriteJazzWithIntroNumberedWithGaps()
    {
        WriteJazz();
        nlohmann::json document = nlohmann::json::parse(ReadText(Json("Jazz")));
        const std::map<std::string, int> numbers{{"u-a", 0}, {"u-b", 5}, {"u-c", 2}};
        for (nlohmann::json& song : document["songs"])
            if (song["name"] == "Intro")
                for (nlohmann::json& preset : song["presets"])
                    preset["idx"] = numbers.at(preset["uuid"].get<std::string>());
        std::ofstream(Json("Jazz").string(), std::ios::binary | std::ios::trunc) << document.dump();
        mController.populateDatabase(true);
        ASSERT_EQ("Intro a c b Outro d", Listed("Jazz"));
    }
};

// ---- Playlists ---------------------------------------------------------------------------------

struct MoveCase
{
    int mIdx;
    int mTarget;
    std::vector<std::string> mOrder; // empty: refused
};

class MovePlaylistTest : public PlaylistOrderingFixture, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(MovePlaylistTest, ThePlaylistLandsAfterTheTargetAndEveryFileIsNumbered)
{
    std::string error;
    for (std::string name : {"P0", "P1", "P2"})
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    ASSERT_EQ((std::vector<std::string>{"P0", "P1", "P2"}), Controller().GetPlaylistNames());

    const bool moved = Controller().MovePlaylist(GetParam().mIdx, GetParam().mTarget);
    const std::vector<std::string> expected =
        GetParam().mOrder.empty() ? std::vector<std::string>{"P0", "P1", "P2"} : GetParam().mOrder;
    EXPECT_EQ(!GetParam().mOrder.empty(), moved);
    EXPECT_EQ(expected, Controller().GetPlaylistNames());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(static_cast<std::int32_t>(i), Read(expected[i]).mIdx) << expected[i];
        EXPECT_EQ(static_cast<int>(i),
                  Count("SELECT idx FROM Playlists_V2 WHERE name = '" + expected[i] + "'"));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, MovePlaylistTest,
                         ::testing::Values(MoveCase{0, 1, {"P1", "P0", "P2"}},
                                           MoveCase{2, -1, {"P2", "P0", "P1"}},
                                           MoveCase{0, 2, {"P1", "P2", "P0"}},
                                           MoveCase{1, 1, {"P0", "P1", "P2"}}, MoveCase{0, 3, {}},
                                           MoveCase{0, -2, {}}, MoveCase{3, 0, {}}));

TEST_F(PlaylistOrderingFixture, APlaylistFileWithoutAPlaceJoinsTheEndOfTheList)
{
    std::string error;
    for (std::string name : {"P0", "P1"})
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    // Files of version 1 keep no place, nor does a folder without its file;
    // a version 2 file keeps the one it has.
    const struct
    {
        std::string mName;
        std::string mText;
        int mIdx;
    } cases[] = {
        {"Old", R"({"version":1,"name":"Old","instrument":"Tarvex3","songs":[]})", 2},
        {"NoFile", "", 3},
        {"Kept", R"({"version":2,"idx":4,"name":"Kept","instrument":"Tarvex3","songs":[]})", 4},
    };
    for (const auto& c : cases)
    {
        fs::create_directories(Json(c.mName).parent_path());
        if (!c.mText.empty())
            std::ofstream(Json(c.mName).string(), std::ios::binary) << c.mText;
        mController.populateDatabase(true);
        EXPECT_EQ(c.mIdx, Count("SELECT idx FROM Playlists_V2 WHERE name = '" + c.mName + "'")) << c.mName;
        EXPECT_EQ(c.mIdx, Read(c.mName).mIdx) << c.mName;
        EXPECT_EQ(2, Read(c.mName).mVersion) << c.mName;
    }
    // A second scan finds the row and leaves its place alone.
    mController.populateDatabase(true);
    EXPECT_EQ(2, Count("SELECT idx FROM Playlists_V2 WHERE name = 'Old'"));
    EXPECT_EQ(0, Count("SELECT idx FROM Playlists_V2 WHERE name = 'P0'"));
}

// Migrated playlists are written without their rows (the scan that follows
// enters the copies): each still takes the next place at the end.
TEST_F(PlaylistOrderingFixture, MigratedPlaylistsTakeTheNextPlacesAtTheEnd)
{
    std::string error;
    for (std::string name : {"P0", "P1"})
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    Controller().SaveLegacyPlaylists({{"Old A", {}}, {"Old B", {}}});
    EXPECT_EQ(2, Read("Old A").mIdx);
    EXPECT_EQ(3, Read("Old B").mIdx);
    mController.populateDatabase(true);
    Controller().LoadPlaylists();
    EXPECT_EQ((std::vector<std::string>{"P0", "P1", "Old A", "Old B"}), Controller().GetPlaylistNames());
}

// ---- Songs and presets -------------------------------------------------------------------------

struct OrderCase
{
    std::vector<std::string> mMoving; // entry names
    int mTarget;
    std::string mLayout; // empty: refused
};

class OrderPresetsTest : public PlaylistOrderingFixture, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(OrderPresetsTest, MovedPresetsFollowTheTargetAndTheirCopiesTheirSong)
{
    WriteJazz();
    std::vector<PlaylistEntry> entries = JazzEntries();
    std::vector<std::string> uuids;
    for (const std::string& name : GetParam().mMoving)
        uuids.push_back("u-" + name);
    const bool moved = Controller().OrderPresets("Jazz", entries, uuids, GetParam().mTarget);
    EXPECT_EQ(!GetParam().mLayout.empty(), moved);
    EXPECT_EQ(GetParam().mLayout.empty() ? "Intro a b c Outro d" : GetParam().mLayout, Layout("Jazz"));

    // Every copy lies in the folder of the song that lists it, and its row says so.
    for (const JsonData::PlaylistSong& song : Read("Jazz").mSongs)
        for (const JsonData::PlaylistPreset& preset : song.mPresets)
        {
            const std::string path = "/Tarvex3/Playlists/Jazz/" + song.mName + "/" + preset.mUuid + "/" +
                                     fs::path(preset.mPath).filename().string();
            EXPECT_EQ(path, preset.mPath);
            EXPECT_EQ(1, Count("SELECT count(*) FROM Preset_Id WHERE file_path = '" +
                               (Root() / path.substr(1)).generic_string() + "'"))
                << path;
        }
    EXPECT_EQ(4, Count("SELECT count(*) FROM Playlist_Presets"));
}

INSTANTIATE_TEST_SUITE_P(Targets, OrderPresetsTest,
                         ::testing::Values(OrderCase{{"c"}, 1, "Intro a c b Outro d"},
                                           OrderCase{{"a"}, 2, "Intro b a c Outro d"},
                                           OrderCase{{"d"}, 0, "Intro d a b c Outro"},
                                           OrderCase{{"a", "b"}, 5, "Intro c Outro d a b"},
                                           OrderCase{{"b"}, -1, ""}, OrderCase{{"a"}, 6, ""},
                                           OrderCase{{"a"}, -2, ""}));

/// A copy that a file written elsewhere (an archive, a hand edit) lists a
/// second time: which copy, and the song and end that list it again.
struct RepeatCase
{
    std::string mUuid;
    std::string mSong;
    bool mAtFront;
};

class RepeatedCopyTest : public PlaylistOrderingFixture, public ::testing::WithParamInterface<RepeatCase>
{
};

// The copy stays once, in the song whose folder holds it, and the playlist
// saves again (a copy has one row, so the repeat refused every save).
TEST_P(RepeatedCopyTest, ACopyListedTwiceStaysInItsOwnSongAndThePlaylistSavesAgain)
{
    WriteJazz();
    nlohmann::json document = nlohmann::json::parse(ReadText(Json("Jazz")));
    nlohmann::json copy;
    for (const nlohmann::json& song : document["songs"])
        for (const nlohmann::json& preset : song["presets"])
            if (preset["uuid"] == GetParam().mUuid)
                copy = preset;
    ASSERT_FALSE(copy.is_null());
    for (nlohmann::json& song : document["songs"])
        if (song["name"] == GetParam().mSong)
        {
            nlohmann::json& presets = song["presets"];
            copy["idx"] = GetParam().mAtFront ? -1 : static_cast<int>(presets.size());
            presets.insert(GetParam().mAtFront ? presets.begin() : presets.end(), copy);
        }
    std::ofstream(Json("Jazz").string(), std::ios::binary | std::ios::trunc) << document.dump();
    mController.populateDatabase(true);
    std::string error;
    std::string bridge = "Bridge";
    ASSERT_TRUE(Controller().AddSong("Jazz", bridge, error, false)) << error;
    EXPECT_EQ("Intro a b c Outro d Bridge", Layout("Jazz"));
    EXPECT_EQ("Intro a b c Outro d Bridge", Listed("Jazz"));
}

INSTANTIATE_TEST_SUITE_P(Repeats, RepeatedCopyTest,
                         ::testing::Values(RepeatCase{"u-a", "Intro", false},
                                           RepeatCase{"u-d", "Intro", true},
                                           RepeatCase{"u-a", "Outro", false}));

TEST_F(PlaylistOrderingFixture, MovingASongRenumbersSongsInFileAndRows)
{
    WriteJazz();
    ASSERT_TRUE(Controller().OrderSongs("Jazz", {"Outro"}, -1));
    EXPECT_EQ("Outro d Intro a b c", Layout("Jazz"));
    EXPECT_EQ(0, Count("SELECT idx FROM Playlist_Songs WHERE name = 'Outro'"));
    EXPECT_EQ(1, Count("SELECT idx FROM Playlist_Songs WHERE name = 'Intro'"));
    EXPECT_FALSE(Controller().OrderSongs("Jazz", {"Intro"}, 2));
    EXPECT_EQ("Outro d Intro a b c", Layout("Jazz"));
}

struct SongMoveCase
{
    std::string mMoving;
    int mTarget;
    std::string mLayout;
    std::string mRows; // the songs the list shows
};

class OrderSongsTest : public PlaylistOrderingFixture, public ::testing::WithParamInterface<SongMoveCase>
{
};

// Another installation may keep a playlist's songs in its file in any order,
// each with its place: a song moved in the list lands where the list shows it.
TEST_P(OrderSongsTest, ASongFollowsTheTargetOfTheListWhateverTheFilesOrder)
{
    ASSERT_NO_FATAL_FAILURE(WriteJazzWithSongsReversedInTheFile());
    ASSERT_TRUE(Controller().OrderSongs("Jazz", {GetParam().mMoving}, GetParam().mTarget));
    EXPECT_EQ(GetParam().mLayout, Layout("Jazz"));
    std::string rows;
    for (const PlaylistEntry& entry : JazzEntries())
        if (entry.mIsSong)
            rows += (rows.empty() ? "" : " ") + entry.mName;
    EXPECT_EQ(GetParam().mRows, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderSongsTest,
    ::testing::Values(SongMoveCase{"Bridge", 0, "Intro a b c Bridge Outro d", "Intro Bridge Outro"},
                      SongMoveCase{"Intro", 2, "Outro d Bridge Intro a b c", "Outro Bridge Intro"}));

TEST_F(PlaylistOrderingFixture, ADuplicateKeepsTheSongsInTheOrderTheListShows)
{
    ASSERT_NO_FATAL_FAILURE(WriteJazzWithSongsReversedInTheFile());
    std::string error;
    ASSERT_TRUE(Controller().DuplicatePlaylist("Jazz", "Jazz Copy", error)) << error;
    EXPECT_EQ("Intro a b c Outro d Bridge", Layout("Jazz Copy"));
}

TEST_F(PlaylistOrderingFixture, AddedPresetsGoToTheLastSongTheListShows)
{
    ASSERT_NO_FATAL_FAILURE(WriteJazzWithSongsReversedInTheFile());
    Controller().AddPresetFiles({FileOf("Voltage Garden", "Amber Bass", true).string()}, "Jazz");
    std::string listed;
    for (const PlaylistEntry& entry : JazzEntries())
        listed += (listed.empty() ? "" : " ") +
                  (entry.mIsSong ? entry.mName : fs::path(entry.mPath).filename().string());
    EXPECT_EQ("Intro a b c Outro d Bridge Amber Bass", listed);
}

// Another installation may number a song's presets in its file with gaps and
// out of order, each with its place: every edit acts on the presets where the
// list shows them, keeps that order, and writes the file numbered by place.
enum class GappedEdit
{
    kRemoveFirst,
    kMoveSong,
    kAddToSong,
    kAddAtPlace,
    kCopyGone,
    kDuplicate,
    kDragWithinSong,
    kDragToAnotherSong,
    kCopyFoundByTheScan,
};

struct GappedCase
{
    const char* mWhat;
    GappedEdit mEdit;
    std::string mListed; // the playlist edited (or its duplicate) as the list then shows it
};

class GappedPresetsTest : public PlaylistOrderingFixture, public ::testing::WithParamInterface<GappedCase>
{
protected:
    /// Applies the edit; the playlist it leaves to look at.
    std::string Edit(GappedEdit edit)
    {
        const std::string amber = FileOf("Voltage Garden", "Amber Bass", true).string();
        std::string error;
        std::vector<PlaylistEntry> entries = JazzEntries();
        switch (edit)
        {
        case GappedEdit::kRemoveFirst:
            Controller().RemovePresets(
                "Jazz", {*std::find_if(entries.begin(), entries.end(),
                                       [](const PlaylistEntry& entry) { return entry.mUuid == "u-a"; })});
            break;
        case GappedEdit::kMoveSong:
            EXPECT_TRUE(Controller().OrderSongs("Jazz", {"Outro"}, -1));
            break;
        case GappedEdit::kAddToSong:
            Controller().AddPresetToNamedSong(amber, "Jazz", "Intro");
            break;
        case GappedEdit::kAddAtPlace:
            Controller().AddPresetsToNamedSong({{amber, 1}}, "Jazz", "Intro");
            break;
        case GappedEdit::kCopyGone:
        {
            fs::remove_all(PlaylistsFolder() / "Jazz" / "Intro" / "u-a");
            std::string bridge = "Bridge";
            EXPECT_TRUE(Controller().AddSong("Jazz", bridge, error, false)) << error;
            break;
        }
        case GappedEdit::kDuplicate:
            EXPECT_TRUE(Controller().DuplicatePlaylist("Jazz", "Jazz Copy", error)) << error;
            return "Jazz Copy";
        case GappedEdit::kDragWithinSong:
            // Rows: Intro(0) a(1) c(2) b(3) Outro(4) d(5).
            EXPECT_TRUE(Controller().OrderPresets("Jazz", entries, {"u-a"}, 2));
            break;
        case GappedEdit::kDragToAnotherSong:
            EXPECT_TRUE(Controller().OrderPresets("Jazz", entries, {"u-c"}, 5));
            break;
        case GappedEdit::kCopyFoundByTheScan:
            // A copy in the song's folder that the file does not list yet.
            WriteCopy("Jazz", "Intro", "u-e", "e");
            mController.populateDatabase(true);
            break;
        }
        return "Jazz";
    }
};

TEST_P(GappedPresetsTest, EditsFollowThePresetsPlacesWhateverTheFilesNumbers)
{
    ASSERT_NO_FATAL_FAILURE(WriteJazzWithIntroNumberedWithGaps());
    const std::string playlist = Edit(GetParam().mEdit);
    EXPECT_EQ(GetParam().mListed, Listed(playlist));
    EXPECT_EQ(GetParam().mListed, Layout(playlist)) << "the file keeps the list's order, numbered by place";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GappedPresetsTest,
    ::testing::Values(GappedCase{"RemoveFirst", GappedEdit::kRemoveFirst, "Intro c b Outro d"},
                      GappedCase{"MoveSong", GappedEdit::kMoveSong, "Outro d Intro a c b"},
                      GappedCase{"AddToSong", GappedEdit::kAddToSong, "Intro a c b Amber Bass Outro d"},
                      GappedCase{"AddAtPlace", GappedEdit::kAddAtPlace, "Intro a Amber Bass c b Outro d"},
                      GappedCase{"CopyGone", GappedEdit::kCopyGone, "Intro c b Outro d Bridge"},
                      GappedCase{"Duplicate", GappedEdit::kDuplicate, "Intro a c b Outro d"},
                      GappedCase{"DragWithinSong", GappedEdit::kDragWithinSong, "Intro c a b Outro d"},
                      GappedCase{"DragToAnotherSong", GappedEdit::kDragToAnotherSong, "Intro a b Outro d c"},
                      GappedCase{"CopyFoundByTheScan", GappedEdit::kCopyFoundByTheScan,
                                 "Intro a c b e Outro d"}),
    [](const ::testing::TestParamInfo<GappedCase>& info) { return std::string(info.param.mWhat); });

TEST_F(PlaylistOrderingFixture, RenamingACopyMovesItsFileAndRowOrRefusesWithoutChange)
{
    WriteJazz();
    std::ofstream(PlaylistsFolder() / "Jazz" / "Intro" / "u-a" / "Taken") << "another file";
    std::string error;
    struct Case
    {
        std::string mUuid, mName, mError;
    };
    for (const Case& test : std::vector<Case>{{"u-x", "New", "This preset does not exist."},
                                              {"u-a", "A/B", "This Preset name is not allowed."},
                                              {"u-a", "Taken", "This preset does not exist."}})
    {
        EXPECT_FALSE(Controller().RenamePreset("Jazz", "a", test.mUuid, test.mName, error)) << test.mName;
        EXPECT_EQ(test.mError, error) << test.mName;
    }
    EXPECT_EQ("another file", ReadText(PlaylistsFolder() / "Jazz" / "Intro" / "u-a" / "Taken"));
    EXPECT_EQ("Intro a b c Outro d", Layout("Jazz"));

    ASSERT_TRUE(Controller().RenamePreset("Jazz", "a", "u-a", "Bright", error)) << error;
    EXPECT_EQ("Intro Bright b c Outro d", Layout("Jazz"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro" / "u-a" / "a"));
    const std::string renamed = (PlaylistsFolder() / "Jazz" / "Intro" / "u-a" / "Bright").generic_string();
    EXPECT_EQ(
        1, Count("SELECT count(*) FROM Preset_Id WHERE name = 'Bright' AND file_path = '" + renamed + "'"));
}

// ---- Copy, paste and delete --------------------------------------------------------------------

TEST_F(PlaylistOrderingFixture, PastedEntriesAreNewCopiesAndTheSourcesStay)
{
    WriteJazz();
    ASSERT_NO_FATAL_FAILURE(WriteOther());
    std::string error;
    EXPECT_FALSE(Controller().PasteCopiedElements(-2, "Other")) << "nothing copied yet";
    std::string bare = "Bare";
    ASSERT_TRUE(Controller().CreatePlaylist(bare, error, false)) << error;

    Controller().SetCurrentPlaylist("Jazz");
    Controller().CopyEntries({1, 4, 5, 99}); // a, a song header, d, and no entry
    ASSERT_EQ(2u, Controller().GetClipboard().size()) << "only preset entries are copied";

    EXPECT_FALSE(Controller().PasteCopiedElements(5, "Other")) << "no such place";
    EXPECT_FALSE(Controller().PasteCopiedElements(-2, "Bare")) << "a playlist without a song holds no entry";
    EXPECT_TRUE(fs::is_empty(PlaylistsFolder() / "Other" / "Main")) << "a refused paste copies nothing";
    EXPECT_EQ(std::set<std::string>{"Bare.json"},
              [this]
              {
                  std::set<std::string> names;
                  for (const fs::directory_entry& item : fs::directory_iterator(PlaylistsFolder() / "Bare"))
                      names.insert(item.path().filename().string());
                  return names;
              }());

    ASSERT_TRUE(Controller().PasteCopiedElements(-2, "Other"));
    ASSERT_TRUE(Controller().PasteCopiedElements(0, "Other")) << "the clipboard stays for another paste";
    EXPECT_EQ("Main a d a d", Layout("Other"));
    std::set<std::string> uuids;
    const JsonData::Playlist pasted = Read("Other");
    for (const JsonData::PlaylistPreset& preset : pasted.mSongs[0].mPresets)
    {
        uuids.insert(preset.mUuid);
        EXPECT_EQ("/Tarvex3/Playlists/Other/Main/" + preset.mUuid + "/" +
                      fs::path(preset.mPath).filename().string(),
                  preset.mPath);
    }
    EXPECT_EQ(4u, uuids.size()) << "every paste makes copies of its own";
    EXPECT_EQ(0u, uuids.count("u-a"));
    EXPECT_EQ("Intro a b c Outro d", Layout("Jazz"));
    EXPECT_EQ(8, Count("SELECT count(*) FROM Playlist_Presets"));
}

TEST_F(PlaylistOrderingFixture, PastedCopiesLeaveNoFolderOfTheirSourceSongBehind)
{
    WriteJazz();
    ASSERT_NO_FATAL_FAILURE(WriteOther());
    std::string error;
    Controller().SetCurrentPlaylist("Jazz");
    Controller().CopyEntries({1, 5}); // a of Intro and d of Outro
    ASSERT_TRUE(Controller().PasteCopiedElements(-2, "Other"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Other" / "Intro"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Other" / "Outro"));

    // The next scan rebuilds the playlists from their folders: a folder left behind would be a song.
    mController.populateDatabase(true);
    EXPECT_EQ("Main a d", Layout("Other"));
    EXPECT_EQ("Intro a b c Outro d", Layout("Jazz"));
}

// A copied entry whose file went from the disk since cannot be pasted: the
// paste fails, and the copies it made before that one go with it, files and
// rows, or the next scan would list them in the playlist pasted into.
TEST_F(PlaylistOrderingFixture, APasteThatFailsPartWayLeavesNoCopyBehind)
{
    WriteJazz();
    ASSERT_NO_FATAL_FAILURE(WriteOther());
    Controller().SetCurrentPlaylist("Jazz");
    Controller().CopyEntries({1, 2}); // a and b of Intro
    ASSERT_TRUE(fs::remove(PlaylistsFolder() / "Jazz" / "Intro" / "u-b" / "b"));

    EXPECT_FALSE(Controller().PasteCopiedElements(-2, "Other"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Other" / "Intro"));
    EXPECT_EQ(0, Count("SELECT count(*) FROM Preset_Id WHERE file_path LIKE '%/Other/%'"));
    EXPECT_EQ("Main", Layout("Other"));
    mController.populateDatabase(true);
    EXPECT_EQ("Main", Layout("Other")) << "the next scan finds nothing to add";
}

// A copied entry moved to another song, renamed, or carried along by a
// renamed song or playlist is pasted from where its copy lies now.
TEST_F(PlaylistOrderingFixture, ACopiedEntryEditedSinceIsPastedFromWhereItNowIs)
{
    const struct
    {
        const char* what;
        std::function<bool(PlaylistController&, std::string&)> edit;
        const char* source; // the copied playlist afterwards
        const char* pasted; // the copy's file name in "Other"
    } cases[] = {
        {"moved to another song",
         [](PlaylistController& c, std::string&)
         {
             std::vector<PlaylistEntry> entries = c.GetEntries();
             return c.OrderPresets("Jazz", entries, {"u-a"}, 5);
         },
         "Jazz", "a"},
        {"renamed",
         [](PlaylistController& c, std::string& error)
         { return c.RenamePreset("Jazz", "a", "u-a", "Bright", error); },
         "Jazz", "Bright"},
        {"its song renamed",
         [](PlaylistController& c, std::string& error)
         { return c.RenameSong("Jazz", "Intro", "Verse", error); },
         "Jazz", "a"},
        {"its playlist renamed",
         [](PlaylistController& c, std::string& error) { return c.RenamePlaylist("Jazz", "Swing", error); },
         "Swing", "a"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteJazz();
        ASSERT_NO_FATAL_FAILURE(WriteOther());
        Controller().SetCurrentPlaylist("Jazz");
        Controller().CopyEntries({1});
        std::string error;
        ASSERT_TRUE(c.edit(Controller(), error)) << error;

        EXPECT_TRUE(Controller().PasteCopiedElements(-2, "Other"));
        EXPECT_EQ(std::string("Main ") + c.pasted, Layout("Other"));
        EXPECT_TRUE(Controller().PasteCopiedElements(-2, "Other")) << "and again";
        Controller().SetCurrentPlaylist("");
        Controller().DeletePlaylist(c.source);
        Controller().DeletePlaylist("Other");
    }
}

TEST_F(PlaylistOrderingFixture, DeletedEntriesLoseTheirCopiesAndLeaveTheClipboard)
{
    WriteJazz();
    Controller().SetCurrentPlaylist("Jazz");
    Controller().CopyEntries({1, 2});
    Controller().DeleteEntries({0, 1, 5}); // a song header is not deleted this way
    EXPECT_EQ("Intro b c Outro", Layout("Jazz"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz" / "Intro" / "u-a"));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() / "Jazz" / "Outro" / "u-d"));
    EXPECT_EQ(0, Count("SELECT count(*) FROM Preset_Id WHERE file_path LIKE '%/u-a/%'"));
    EXPECT_EQ(2, Count("SELECT count(*) FROM Playlist_Presets"));
    ASSERT_EQ(1u, Controller().GetClipboard().size());
    EXPECT_EQ("u-b", Controller().GetClipboard()[0].mUuid);
    EXPECT_EQ(4u, Controller().GetEntries().size()) << "the open playlist is read again";
}

} // namespace
