// The playlist model over the database mirror: the flat list read from the
// mirror rows (not the file), the playlist places and their errors, the
// information line, and navigation over the list header A(0) a1(1) a2(2)
// header B(3) b1(4): loading, stepping, the hardware song counter, failed and
// nested loads, and the loaded copy kept current across an edit.
#include "BrowserControllerFixture.h"

#include "Preset/PresetData.h"
#include "encoding/Encoding.h"
#include "Preset/PresetIdentityUpkeep.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"
#include "RecordingPlaylistsMenu.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <iomanip>
#include <sstream>

using namespace PresetDatabaseTest;
using Quenmar::JuceQuenmarLib::Testing::RecordingMenu;
namespace fs = boost::filesystem;

namespace
{

class RecordingView : public IPlaylistController::IView
{
public:
    void PlaylistUpdated() override { mEvents.push_back("updated"); }
    void CurrentEntryChanged(int index) override
    {
        mEvents.push_back("current " + std::to_string(index));
        if (mOnCurrent)
            mOnCurrent(index);
    }
    void ShowEntry(int index) override { mEvents.push_back("show " + std::to_string(index)); }
    void SelectedEntryChanged(int index) override { mEvents.push_back("selected " + std::to_string(index)); }
    std::vector<std::string> mEvents;
    std::function<void(int)> mOnCurrent;
};

class ErrorLines : public PresetLog::IObserver
{
public:
    ErrorLines() { PresetLog::SetObserver(this); }
    ~ErrorLines() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        if (category == "playlists" && level == Quenmar::LogLevel::Error)
            mLines.push_back(message);
    }
    bool Has(const std::string& text) const
    {
        for (const std::string& line : mLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> mLines;
};

class PlaylistModelTest : public BrowserControllerFixture
{
protected:
    PlaylistController& Controller()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    /// Makes a playlist with song A (the first two presets given) and song B (the rest).
    void MakePlaylist(std::string name, const std::vector<fs::path>& a, const std::vector<fs::path>& b)
    {
        std::string error;
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
        for (const auto& [song, presets] : {std::pair{std::string("A"), a}, std::pair{std::string("B"), b}})
        {
            std::string songName = song;
            ASSERT_TRUE(Controller().AddSong(name, songName, error, false)) << error;
            std::vector<std::string> paths;
            for (const fs::path& path : presets)
                paths.push_back(path.generic_string());
            Controller().AddPresetFiles(paths, name);
        }
    }

    /// "Gig": A (Amber Bass, Basalt Pad), B (Cobalt Lead), opened.
    void OpenGig()
    {
        MakePlaylist(
            "Gig",
            {FileOf("Voltage Garden", "Amber Bass", true), FileOf("Voltage Garden", "Basalt Pad", true)},
            {FileOf("Voltage Garden", "Cobalt Lead", true)});
        Controller().SetCurrentPlaylist("Gig");
        ASSERT_EQ("A Amber Bass Basalt Pad B Cobalt Lead", Layout());
    }

    std::string Layout()
    {
        std::string text;
        for (const PlaylistEntry& entry : Controller().GetEntries())
            text += (text.empty() ? "" : " ") + entry.mName;
        return text;
    }

    std::string LastLoaded() const
    {
        return mRequests.empty() ? std::string("<none>")
                                 : fs::path(mRequests.back().mPath).filename().string();
    }

    const PlaylistEntry& Entry(int index)
    {
        return Controller().GetEntries().at(static_cast<std::size_t>(index));
    }
};

// ---- Reading the mirror -------------------------------------------------------------------------------

TEST_F(PlaylistModelTest, TheFlatListComesFromTheMirrorRowsWithEveryPresetsRecord)
{
    OpenGig();
    const PlaylistEntry& a = Entry(0);
    ASSERT_TRUE(a.mIsSong);
    EXPECT_EQ(0, a.mSong.mIdx);
    EXPECT_GT(a.mSong.mKey, 0);
    ASSERT_EQ(2u, a.mSong.mPresets.size()) << "a header holds its song's presets";
    EXPECT_EQ("Basalt Pad", a.mSong.mPresets[1].mName);

    const PlaylistPresetEntry& basalt = Entry(2).mPreset;
    EXPECT_FALSE(Entry(2).mIsSong);
    EXPECT_EQ(-1, Entry(2).mSong.mIdx) << "a preset entry carries the empty song";
    EXPECT_EQ(1, basalt.mIdx);
    EXPECT_EQ(0, basalt.mSongIdx);
    EXPECT_EQ("A", basalt.mSongName);
    EXPECT_EQ("Pad", basalt.mType);
    EXPECT_EQ("Warm Pad", basalt.mSubtype);
    EXPECT_EQ(kProductInstrumentId, basalt.mInstrumentKey);
    EXPECT_FALSE(basalt.mUuid.empty());
    EXPECT_TRUE(fs::exists(basalt.mFilePath)) << "the copy inside the playlist folder: " << basalt.mFilePath;
    EXPECT_NE(fs::path(basalt.mFilePath).parent_path(),
              FileOf("Voltage Garden", "Basalt Pad", true).parent_path());
    EXPECT_EQ(1, Entry(4).mPreset.mSongIdx);

    // The file still lists the preset; without its mirror rows the model no longer shows it.
    Database& database = mController.GetModel().GetDatabase();
    ASSERT_EQ(0, database.Execute({"DELETE FROM Playlist_Presets WHERE uuid = ?", {basalt.mUuid}}));
    EXPECT_EQ("A Amber Bass B Cobalt Lead",
              [&]
              {
                  Controller().RebuildEntries();
                  return Layout();
              }());
    const std::string cobalt = Entry(3).mPreset.mFilePath;
    ASSERT_EQ(0, database.Execute({"DELETE FROM Preset_Id WHERE file_path = ?", {cobalt}}));
    Controller().RebuildEntries();
    EXPECT_EQ("A Amber Bass B", Layout()) << "a preset row missing from Preset_Id drops its entry";
}

TEST_F(PlaylistModelTest, NamesWithQuotesArePlaylistsLikeAnyOtherAndPlacesFollowTheRows)
{
    MakePlaylist("Bob's Set", {FileOf("My Bank", "Flux's Pad", false)}, {});
    MakePlaylist("Second", {}, {});
    Controller().LoadPlaylists();
    ASSERT_EQ(2u, Controller().GetPlaylists().size());
    EXPECT_EQ("Bob's Set", Controller().GetPlaylist(0).mName);
    EXPECT_EQ(1, Controller().GetPlaylist("Second").mIdx);

    std::vector<PlaylistSongEntry> songs;
    ASSERT_TRUE(Controller().GetSongs("Bob's Set", songs));
    ASSERT_EQ(2u, songs.size());
    ASSERT_EQ(1u, songs[0].mPresets.size());
    EXPECT_EQ("Flux's Pad", songs[0].mPresets[0].mName);

    songs.clear();
    EXPECT_FALSE(Controller().GetSongs("", songs));
    EXPECT_TRUE(songs.empty());

    ErrorLines errors;
    const PlaylistRef none = Controller().GetPlaylist(5);
    EXPECT_EQ("", none.mName);
    EXPECT_EQ(-1, none.mIdx);
    EXPECT_TRUE(errors.Has("GetPlaylist() called with argument 5 when there is only 2 playlists."));
    EXPECT_EQ(-1, Controller().GetPlaylist("Nope").mIdx);
    EXPECT_TRUE(errors.Has("GetPlaylist() called with argument Nope which does not exist."));
}

TEST_F(PlaylistModelTest, TheInformationLineCountsSongsAndGivesTheLastChangeInLocalTime)
{
    EXPECT_EQ("", Controller().GetCurrentPlaylistInfo()) << "no playlist open";
    OpenGig();
    const std::time_t stamp = 1709629620; // 2024-03-05 09:07 UTC
    std::tm local{};
    ASSERT_NE(nullptr, localtime_r(&stamp, &local));
    std::ostringstream when;
    when << std::put_time(&local, "%d/%m/%Y - %H:%M");

    Database& database = mController.GetModel().GetDatabase();
    const struct
    {
        std::string mLastChange;
        std::string mInfo;
        bool mLogged;
    } cases[] = {
        {std::to_string(stamp), "2 Songs - Last updated on " + when.str(), false},
        {"yesterday", "2 Songs - Last updated on ", true},
        {"", "2 Songs - Last updated on ", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLastChange);
        ASSERT_EQ(0, database.Execute(
                         {"UPDATE Playlists_V2 SET last_change = ? WHERE name = 'Gig'", {c.mLastChange}}));
        ErrorLines errors;
        EXPECT_EQ(c.mInfo, Controller().GetCurrentPlaylistInfo());
        EXPECT_EQ(c.mLogged, errors.Has("GetCurrentPlaylistInfo() could not get the right time"));
    }
    Controller().RemoveSongs("Gig", {"B"});
    EXPECT_EQ(0u, Controller().GetCurrentPlaylistInfo().rfind("1 Song - Last updated on ", 0));
}

TEST_F(PlaylistModelTest, EveryWriteOfAPlaylistLogsTheFileItWrites)
{
    struct InfoLines : PresetLog::IObserver
    {
        InfoLines() { PresetLog::SetObserver(this); }
        ~InfoLines() override { PresetLog::SetObserver(nullptr); }
        void OnMessage(std::string_view category, int level, const std::string& message) override
        {
            if (category == "playlists" && level == Quenmar::LogLevel::Info &&
                message.rfind("Saving playlist ", 0) == 0)
                mPaths.push_back(message.substr(16));
        }
        std::vector<std::string> mPaths;
    } saved;
    std::string name = "Gig's", song = "A", error;
    ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    ASSERT_TRUE(Controller().AddSong(name, song, error, false)) << error;
    ASSERT_GE(saved.mPaths.size(), 2u);
    for (const std::string& path : saved.mPaths)
    {
        EXPECT_EQ("Gig's.json", fs::path(path).filename().string()) << path;
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
}

// ---- Navigation ------------------------------------------------------------------------------------------

TEST_F(PlaylistModelTest, LoadingStepsOverHeadersAndStopsAtBothEnds)
{
    OpenGig();
    struct Step
    {
        const char* mWhat;
        std::function<void(PlaylistController&)> mRun;
        int mCurrent;
        const char* mLoaded;
    };
    const std::vector<Step> steps = {
        {"next from none loads the first preset", [](PlaylistController& c) { c.LoadNextPreset(); }, 1,
         "Amber Bass"},
        {"load a2", [](PlaylistController& c) { EXPECT_TRUE(c.SelectEntryAndLoad(2, false)); }, 2,
         "Basalt Pad"},
        {"next over the header", [](PlaylistController& c) { c.LoadNextPreset(); }, 4, "Cobalt Lead"},
        {"next at the end", [](PlaylistController& c) { c.LoadNextPreset(); }, 4, "Cobalt Lead"},
        {"previous over the header", [](PlaylistController& c) { c.LoadPreviousPreset(); }, 2, "Basalt Pad"},
        {"previous", [](PlaylistController& c) { c.LoadPreviousPreset(); }, 1, "Amber Bass"},
        {"previous onto the first header loads nothing",
         [](PlaylistController& c) { c.LoadPreviousPreset(); }, 0, "Amber Bass"},
        {"past the end is refused",
         [](PlaylistController& c) { EXPECT_FALSE(c.SelectEntryAndLoad(5, false)); }, 0, "Amber Bass"},
        {"below -1 is refused", [](PlaylistController& c) { EXPECT_FALSE(c.SelectEntryAndLoad(-2, false)); },
         0, "Amber Bass"},
        {"-1 clears the current entry",
         [](PlaylistController& c) { EXPECT_TRUE(c.SelectEntryAndLoad(-1, false)); }, -1, "Amber Bass"},
    };
    std::size_t loads = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        step.mRun(Controller());
        EXPECT_EQ(step.mCurrent, Controller().GetCurrentEntryIndex());
        EXPECT_EQ(step.mLoaded, LastLoaded());
        if (mRequests.size() > loads)
            EXPECT_EQ(Controller().GetCurrentEntryIndex() + 1, mRequests.back().mPlaylistMarker);
        loads = mRequests.size();
    }
    EXPECT_EQ(5u, mRequests.size()) << "one load per preset reached, none for headers or refusals";
    EXPECT_TRUE(Controller().GetPendingUuid().empty());
}

// The plug-in state keeps the loaded copy's identifier; a restore marks that
// copy current again in its own playlist, or that playlist's first preset.
TEST_F(PlaylistModelTest, TheSavedPositionIsTheLoadedCopyAndIsRestoredInItsOwnPlaylist)
{
    MakePlaylist("Earlier", {FileOf("Voltage Garden", "Cobalt Lead", true)}, {});
    OpenGig();
    ASSERT_EQ((std::vector<std::string>{"Earlier", "Gig"}), Controller().GetPlaylistNames());
    EXPECT_TRUE(Controller().GetCurrentEntryId().empty()) << "nothing loaded yet";
    ASSERT_TRUE(Controller().SelectEntryAndLoad(4, false));
    const std::string saved = Controller().GetCurrentEntryId();
    EXPECT_EQ(Entry(4).mUuid, saved);
    const std::string olderForm = mController.GetPlaylistStore().GetRelativePresetPath(Entry(2).mPath);

    struct Case
    {
        const char* mWhat;
        std::string mEntry;
        int mCurrent;
    };
    const std::vector<Case> cases = {
        {"the saved copy", saved, 4},
        {"a copy's path, as states kept it before", olderForm, 2},
        {"a copy no longer there", "0000-0000-0000-0000", 1},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mWhat);
        Controller().SetCurrentPlaylist("Earlier");
        const std::size_t loads = mRequests.size();
        mController.RestorePlaylistWhenReady("Gig", each.mEntry);
        mController.OnDatabaseReady();
        EXPECT_EQ("Gig", Controller().GetCurrentPlaylistName());
        EXPECT_EQ(each.mCurrent, Controller().GetCurrentEntryIndex());
        EXPECT_EQ(Entry(each.mCurrent).mUuid, Controller().GetCurrentEntryId());
        EXPECT_EQ(loads, mRequests.size()) << "a restore marks the entry and loads nothing";
    }
}

TEST_F(PlaylistModelTest, AHeaderKeepsThePositionsAndTheViewsHearInOrder)
{
    OpenGig();
    RecordingView first, second;
    Controller().AddView(&first);
    Controller().AddView(&first);
    Controller().AddView(&second);
    ASSERT_TRUE(Controller().SelectEntryAndLoad(2, false));
    const std::vector<std::string> told = {"show 2", "selected 2", "show 2", "current 2"};
    EXPECT_EQ(told, first.mEvents) << "a listener added twice is told once";
    EXPECT_EQ(told, second.mEvents);

    first.mEvents.clear();
    const std::size_t loads = mRequests.size();
    EXPECT_TRUE(Controller().SelectEntryAndLoad(3, false)) << "a header";
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex());
    EXPECT_EQ(loads, mRequests.size());
    EXPECT_EQ(told, first.mEvents) << "the unchanged current entry is told again";

    Controller().RemoveView(&first);
    first.mEvents.clear();
    Controller().SelectEntry(0, true);
    EXPECT_TRUE(first.mEvents.empty());
    EXPECT_EQ(1, Controller().GetHighlightedEntryIndex()) << "the header gives way to its first preset";
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex()) << "the cursor moves, the loaded entry stays current";
    Controller().SelectEntry(5, false);
    EXPECT_EQ(1, Controller().GetHighlightedEntryIndex()) << "past the end nothing moves";
    Controller().SelectEntry(-1, true);
    EXPECT_EQ(-1, Controller().GetHighlightedEntryIndex()) << "a negative index clears the cursor";
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex());
    Controller().RemoveView(&second);
}

// A preset loaded from outside the playlist leaves no entry current, and the
// views that marked the entry loaded before are told so once.
TEST_F(PlaylistModelTest, ALoadFromElsewhereTellsTheViewsThatNoEntryIsCurrent)
{
    OpenGig();
    RecordingView view;
    Controller().AddView(&view);
    ASSERT_TRUE(Controller().SelectEntryAndLoad(2, false));
    const std::string elsewhere = FileOf("Patch Stories", "Drift Bass", true).generic_string();
    for (const std::vector<std::string>& told :
         {std::vector<std::string>{"current -1"}, std::vector<std::string>{}})
    {
        view.mEvents.clear();
        ASSERT_TRUE(mController.LoadPresetFromPath(1, 0, elsewhere, 0, false));
        EXPECT_EQ("Drift Bass", LastLoaded());
        EXPECT_EQ(told, view.mEvents) << "told only when an entry stops being current";
        EXPECT_EQ(-1, Controller().GetCurrentEntryIndex());
        EXPECT_TRUE(Controller().GetPendingUuid().empty());
    }
    Controller().RemoveView(&view);
}

TEST_F(PlaylistModelTest, ARefusedOrNestedLoadChangesNothing)
{
    OpenGig();
    ASSERT_TRUE(Controller().SelectEntryAndLoad(1, false));
    const std::string pending = Controller().GetPendingUuid();
    ASSERT_EQ(Entry(1).mUuid, pending);

    mController.SetRequestSender([](const PresetLoadRequest&) { return false; });
    // The playlist preset is what the instrument holds, so the pending copy stays through a refusal.
    mManager.GetCurrentPreset().mId.mPlaylistPreset = 2;
    EXPECT_FALSE(Controller().SelectEntryAndLoad(4, false));
    EXPECT_EQ(1, Controller().GetCurrentEntryIndex());
    EXPECT_EQ(pending, Controller().GetPendingUuid());
    // A preset from elsewhere is held: the playlist no longer ties it, even though the load failed.
    mManager.GetCurrentPreset().mId.mPlaylistPreset = 0;
    EXPECT_FALSE(Controller().SelectEntryAndLoad(4, false));
    EXPECT_EQ(1, Controller().GetCurrentEntryIndex());
    EXPECT_EQ("", Controller().GetPendingUuid());
    Controller().LoadNextPreset();
    EXPECT_EQ(1, Controller().GetCurrentEntryIndex()) << "the load of a2 was refused";

    mController.SetRequestSender(
        [this](const PresetLoadRequest& request)
        {
            mRequests.push_back(request);
            return true;
        });
    RecordingView view;
    bool nested = true;
    view.mOnCurrent = [&](int) { nested = Controller().SelectEntryAndLoad(4, false); };
    Controller().AddView(&view);
    EXPECT_TRUE(Controller().SelectEntryAndLoad(2, false));
    EXPECT_FALSE(nested) << "a load asked for while one runs is refused";
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex());
    Controller().RemoveView(&view);
}

TEST_F(PlaylistModelTest, TheHardwareSongCounterSkipsTheHeadersFromItsSong)
{
    OpenGig();
    const struct
    {
        int mSong;
        int mCounter;
        bool mDone;
        int mCurrent;
    } cases[] = {
        {0, 0, true, 1}, {0, 1, true, 2},   {0, 2, true, 4},  {0, 3, false, -1},
        {1, 0, true, 4}, {1, 1, false, -1}, {-1, 0, true, 1}, {0, -1, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mSong) + " / " + std::to_string(c.mCounter));
        ASSERT_TRUE(Controller().SelectEntryAndLoad(-1, true));
        ASSERT_TRUE(Controller().SetHardwareSong(c.mSong));
        EXPECT_EQ(c.mDone, Controller().SelectPresetBySongCounter(c.mCounter));
        EXPECT_EQ(c.mCurrent, Controller().GetCurrentEntryIndex());
    }
    EXPECT_FALSE(Controller().SetHardwareSong(2));
    EXPECT_FALSE(Controller().SetHardwareSong(-2));
}

TEST_F(PlaylistModelTest, TheCursorWalksPresetsAndSongsWithoutLoading)
{
    OpenGig();
    PlaylistController& c = Controller();
    const std::size_t loads = mRequests.size();
    c.SelectNextPreset();
    EXPECT_EQ(1, c.GetHighlightedEntryIndex()) << "from no cursor to the first preset";
    c.SelectNextSong();
    EXPECT_EQ(4, c.GetHighlightedEntryIndex());
    c.SelectNextSong();
    EXPECT_EQ(4, c.GetHighlightedEntryIndex()) << "nothing after the last song";
    c.SelectNextPreset();
    EXPECT_EQ(4, c.GetHighlightedEntryIndex()) << "no wrap";
    c.SelectPreviousPreset();
    EXPECT_EQ(2, c.GetHighlightedEntryIndex());
    EXPECT_EQ("A", c.GetCurrentSongName()) << "the song follows the cursor";
    c.SelectPreviousSong();
    EXPECT_EQ(-1, c.GetHighlightedEntryIndex()) << "no song before the first clears the cursor";
    EXPECT_EQ(loads, mRequests.size());

    c.SelectEntry(4, false);
    c.SelectPreviousSong();
    EXPECT_EQ(1, c.GetHighlightedEntryIndex());
    c.LoadSelectedEntry();
    EXPECT_EQ("Amber Bass", LastLoaded());
    EXPECT_EQ(1, c.GetCurrentEntryIndex());
}

// A song step loads the first preset of the song after the loaded entry's
// (the first song without one), passing over songs without presets; with one
// song, or none holding presets, nothing happens and nothing loops.
TEST_F(PlaylistModelTest, ASongStepLoadsTheNextSongsFirstPreset)
{
    OpenGig();
    PlaylistController& c = Controller();
    c.SelectAdjacentSong(false);
    EXPECT_EQ("Cobalt Lead", LastLoaded()) << "backwards from no loaded entry wraps to the last song";
    EXPECT_EQ(4, c.GetCurrentEntryIndex());
    c.SelectAdjacentSong(true);
    EXPECT_EQ("Amber Bass", LastLoaded());
    EXPECT_EQ(1, c.GetCurrentEntryIndex());
    EXPECT_EQ(1, c.GetHighlightedEntryIndex());

    std::string error;
    for (std::string name : {std::string("Solo"), std::string("Silent")})
    {
        ASSERT_TRUE(c.CreatePlaylist(name, error, false)) << error;
        for (const char* song : {"One", "Two"})
        {
            std::string songName = song;
            if (name == "Solo" && songName == "Two")
                continue;
            ASSERT_TRUE(c.AddSong(name, songName, error, false)) << error;
        }
    }
    c.AddPresetFiles({FileOf("Voltage Garden", "Amber Bass", true).generic_string()}, "Solo");
    for (const char* name : {"Solo", "Silent"})
    {
        SCOPED_TRACE(name);
        c.SetCurrentPlaylist(name);
        const std::size_t loads = mRequests.size();
        c.SelectAdjacentSong(true);
        c.SelectAdjacentSong(false);
        EXPECT_EQ(loads, mRequests.size());
        EXPECT_EQ(-1, c.GetCurrentEntryIndex());
    }
}

TEST_F(PlaylistModelTest, SongAndPresetTextsDescribeTheLoadedEntryAndTheCursor)
{
    OpenGig();
    PlaylistController& c = Controller();
    EXPECT_EQ((std::pair<std::string, std::string>{}), c.GetCurrentSongAndPreset());
    ASSERT_TRUE(c.SelectSongPreset(0, 1, false));
    EXPECT_EQ(2, c.GetCurrentEntryIndex());
    EXPECT_EQ((std::pair<std::string, std::string>{"A", "Basalt Pad"}), c.GetCurrentSongAndPreset());
    EXPECT_EQ("2 *Basalt Pad", c.GetSelectedEntryDisplayName(true)) << "the cursor is on the loaded entry";
    EXPECT_EQ("Basalt Pad", c.GetSelectedEntryDisplayName(false));
    c.SelectNextPreset();
    EXPECT_EQ("1 Cobalt Lead", c.GetSelectedEntryDisplayName(true));
    c.SelectEntry(3, false);
    EXPECT_EQ("", c.GetSelectedEntryDisplayName(true)) << "a header has no preset text";

    EXPECT_FALSE(c.SelectSongPreset(1, 1, false));
    EXPECT_FALSE(c.SelectSongPreset(2, 0, false));
    EXPECT_FALSE(c.SelectSongPreset(-1, 0, false));
    ASSERT_TRUE(c.SelectSongPreset(0, 0, false));
    c.LoadPreviousPreset();
    EXPECT_EQ(0, c.GetCurrentEntryIndex());
    EXPECT_EQ((std::pair<std::string, std::string>{"A", "No preset"}), c.GetCurrentSongAndPreset());
    EXPECT_EQ("B", c.GetSongOfEntry(4).mName);
    EXPECT_EQ(-1, c.GetSongOfEntry(5).mKey);
}

// A file written elsewhere may number a song's presets with gaps; the list
// numbers them by their places, so that the number shown, the preset picked
// by its place (the live panel's buttons, MIDI) and the loaded preset's name
// all name the same preset.
TEST_F(PlaylistModelTest, PresetsNumberedWithGapsInTheirFileAreCountedByTheirPlaces)
{
    OpenGig();
    const fs::path file =
        mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Playlists" / "Gig" / "Gig.json";
    nlohmann::json document;
    {
        std::ifstream in(file.string(), std::ios::binary);
        document = nlohmann::json::parse(in);
    }
    for (nlohmann::json& song : document["songs"])
        for (nlohmann::json& preset : song["presets"])
            preset["idx"] = 3 + 5 * preset["idx"].get<int>();
    std::ofstream(file.string(), std::ios::binary | std::ios::trunc) << document.dump();
    mController.populateDatabase(true);
    Controller().RefreshCurrentPlaylist();
    ASSERT_EQ("A Amber Bass Basalt Pad B Cobalt Lead", Layout());

    PlaylistController& c = Controller();
    for (const auto& [entry, place] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {4, 0}})
    {
        SCOPED_TRACE(entry);
        EXPECT_EQ(place, Entry(entry).mPreset.mIdx);
    }
    ASSERT_EQ(2u, Entry(0).mSong.mPresets.size());
    EXPECT_EQ(1, Entry(0).mSong.mPresets[1].mIdx) << "the header's copy of its song";

    ASSERT_TRUE(c.SelectSongPreset(0, Entry(2).mPreset.mIdx, false));
    EXPECT_EQ("Basalt Pad", LastLoaded());
    EXPECT_EQ((std::pair<std::string, std::string>{"A", "Basalt Pad"}), c.GetCurrentSongAndPreset());
    EXPECT_EQ("2 *Basalt Pad", c.GetSelectedEntryDisplayName(true));
}

TEST_F(PlaylistModelTest, AnEditOfTheOpenPlaylistKeepsTheLoadedCopyCurrentWhereverItMoved)
{
    OpenGig();
    ASSERT_TRUE(Controller().SelectEntryAndLoad(1, false));
    const std::string amber = Entry(1).mUuid;
    RecordingView view;
    Controller().AddView(&view);
    std::vector<PlaylistEntry> entries = Controller().GetEntries();
    ASSERT_TRUE(Controller().OrderPresets("Gig", entries, {amber}, 4));
    EXPECT_EQ("A Basalt Pad B Cobalt Lead Amber Bass", Layout());
    EXPECT_EQ(4, Controller().GetCurrentEntryIndex());
    EXPECT_EQ(amber, Controller().GetPendingUuid());
    ASSERT_FALSE(view.mEvents.empty());
    EXPECT_EQ("updated", view.mEvents.front());
    EXPECT_EQ("current 4", view.mEvents.back());
    Controller().RemoveView(&view);
}

// A song added, renamed or removed, a preset deleted, or the playlist renamed
// while a preset of it is loaded: the loaded copy stays current (its row
// marked, the arrows step from it, the host's state keeps the position). A
// copy that has left the playlist leaves no entry current, rather than the
// one now in its place.
TEST_F(PlaylistModelTest, ASongOrPlaylistEditKeepsTheLoadedCopyCurrent)
{
    using Edit = std::function<void(PlaylistController&, const std::string&)>;
    const struct
    {
        const char* mPlaylist;
        int mLoaded;
        Edit mEdit;
        const char* mLayout;
        int mCurrent; // -1: the loaded copy is gone, no entry current
    } cases[] = {
        {"Song added", 2,
         [](PlaylistController& c, const std::string& playlist)
         {
             std::string song = "C", error;
             ASSERT_TRUE(c.AddSong(playlist, song, error, false)) << error;
         },
         "A Amber Bass Basalt Pad B Cobalt Lead C", 2},
        {"Song renamed", 4,
         [](PlaylistController& c, const std::string& playlist)
         {
             std::string error;
             ASSERT_TRUE(c.RenameSong(playlist, "B", "Bridge", error)) << error;
         },
         "A Amber Bass Basalt Pad Bridge Cobalt Lead", 4},
        {"Song above removed", 4,
         [](PlaylistController& c, const std::string& playlist) { c.RemoveSongs(playlist, {"A"}); },
         "B Cobalt Lead", 1},
        {"Loaded song removed", 1,
         [](PlaylistController& c, const std::string& playlist) { c.RemoveSongs(playlist, {"A"}); },
         "B Cobalt Lead", -1},
        {"Loaded preset deleted", 2, [](PlaylistController& c, const std::string&) { c.DeleteEntries({2}); },
         "A Amber Bass B Cobalt Lead", -1},
        {"Playlist renamed", 2,
         [](PlaylistController& c, const std::string& playlist)
         {
             std::string error;
             ASSERT_TRUE(c.RenamePlaylist(playlist, "Show", error)) << error;
             ASSERT_EQ("Show", c.GetCurrentPlaylistName());
         },
         "A Amber Bass Basalt Pad B Cobalt Lead", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mPlaylist);
        MakePlaylist(
            c.mPlaylist,
            {FileOf("Voltage Garden", "Amber Bass", true), FileOf("Voltage Garden", "Basalt Pad", true)},
            {FileOf("Voltage Garden", "Cobalt Lead", true)});
        Controller().SetCurrentPlaylist(c.mPlaylist);
        ASSERT_TRUE(Controller().SelectEntryAndLoad(c.mLoaded, false));
        const std::string loaded = Entry(c.mLoaded).mUuid;
        c.mEdit(Controller(), c.mPlaylist);
        EXPECT_EQ(c.mLayout, Layout());
        EXPECT_EQ(c.mCurrent, Controller().GetCurrentEntryIndex());
        EXPECT_EQ(c.mCurrent < 0 ? std::string() : loaded, Controller().GetCurrentEntryId());
    }
}

// An open playlist emptied of its presets, by removing its songs or deleting
// its presets, gives the arrows back to the browser: with playlist mode left
// on they would step through nothing.
TEST_F(PlaylistModelTest, AnOpenPlaylistEmptiedOfItsPresetsLeavesPlaylistMode)
{
    using Edit = std::function<void(PlaylistController&, const std::string&)>;
    const struct
    {
        const char* mPlaylist;
        Edit mEdit;
        const char* mLayout;
    } cases[] = {
        {"Songs removed",
         [](PlaylistController& c, const std::string& playlist) {
             c.RemoveSongs(playlist, {"A", "B"});
         },
         ""},
        {"Presets deleted",
         [](PlaylistController& c, const std::string&) {
             c.DeleteEntries({1, 3});
         },
         "A B"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mPlaylist);
        MakePlaylist(c.mPlaylist, {FileOf("Voltage Garden", "Amber Bass", true)},
                     {FileOf("Voltage Garden", "Cobalt Lead", true)});
        Controller().SetCurrentPlaylist(c.mPlaylist);
        ASSERT_TRUE(Controller().IsActive());
        c.mEdit(Controller(), c.mPlaylist);
        EXPECT_EQ(c.mLayout, Layout());
        EXPECT_FALSE(Controller().IsActive());
    }
}

} // namespace

namespace
{

// ---- Adding and dropping presets ----------------------------------------------------------------------

TEST_F(PlaylistModelTest, PresetsGoToTheNamedSongOrElseTheLastOne)
{
    OpenGig();
    const std::string drift = FileOf("Patch Stories", "Drift Bass", true).generic_string();
    const std::string ember = FileOf("My Bank", "Ember Keys", false).generic_string();
    ASSERT_TRUE(Controller().SelectEntryAndLoad(2, false));

    Controller().AddPresetToNamedSong(drift, "Gig", "A");
    EXPECT_EQ("A Amber Bass Basalt Pad Drift Bass B Cobalt Lead", Layout());
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex()) << "the loaded copy stays current";
    Controller().AddPresetToNamedSong(ember, "Gig", "No such song");
    EXPECT_EQ("A Amber Bass Basalt Pad Drift Bass B Cobalt Lead Ember Keys", Layout());
    Controller().AddPresetsToNamedSong({{ember, 0}, {drift, 1}}, "Gig", "B");
    EXPECT_EQ("A Amber Bass Basalt Pad Drift Bass B Ember Keys Drift Bass Cobalt Lead Ember Keys", Layout());
    for (int i = 0; i < static_cast<int>(Controller().GetEntries().size()); ++i)
        if (!Entry(i).mIsSong && i > 4)
            EXPECT_EQ(i - 5, Entry(i).mPreset.mIdx) << "song B is numbered by place";

    std::string name = "Empty";
    std::string error;
    ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    Controller().AddPresetToNamedSong(drift, "Empty", "Intro");
    std::vector<PlaylistSongEntry> songs;
    ASSERT_TRUE(Controller().GetSongs("Empty", songs));
    ASSERT_EQ(1u, songs.size());
    EXPECT_EQ("Song 1", songs[0].mName) << "a playlist without songs gets a new one";
    ASSERT_EQ(1u, songs[0].mPresets.size());
}

class WarningLines : public PresetLog::IObserver
{
public:
    WarningLines() { PresetLog::SetObserver(this); }
    ~WarningLines() override { PresetLog::SetObserver(nullptr); }
    void OnMessage(std::string_view category, int level, const std::string& message) override
    {
        if (category == "playlists" && level == Quenmar::LogLevel::Warning)
            mLines.push_back(message);
    }
    std::vector<std::string> mLines;
};

TEST_F(PlaylistModelTest, CopiesArePresetsOfThePlaylistsInstrument)
{
    OpenGig();
    // A host preset holding this instrument's single in its first part.
    PresetData host;
    ASSERT_TRUE(PresetData::ReadPresetFile(FileOf("Voltage Garden", "Cobalt Lead", true), host,
                                           PresetData::eReadDefault));
    ASSERT_TRUE(host.ConvertPresetToCorvaneSlot(1, PresetDataId::eMode_Multi));
    host.mId.mName = "Host Multi";
    const fs::path hostFile = FileOf("My Bank", "Host Multi", false);
    ASSERT_TRUE(PresetData::WritePresetFile(hostFile, host));

    WarningLines warnings;
    Controller().AddPresetToNamedSong(hostFile.generic_string(), "Gig", "A");
    // The single takes the name of its part.
    ASSERT_EQ("A Amber Bass Basalt Pad Cobalt Lead B Cobalt Lead", Layout());
    PresetData copy;
    ASSERT_TRUE(PresetData::ReadPresetFile(Entry(3).mPreset.mFilePath, copy, PresetData::eReadDefault));
    EXPECT_EQ(kProductInstrumentId, copy.mId.mInstrumentId) << "the copy plays this instrument";
    EXPECT_TRUE(copy.mChildren.empty());
    EXPECT_EQ(1, copy.mId.mPlaylistPreset);
    EXPECT_FALSE(copy.mId.mIsFactory);
    EXPECT_EQ("User", copy.mId.mPack);
    ASSERT_EQ(1u, warnings.mLines.size());
    EXPECT_EQ("[Playlist] Convert preset Host Multi from a (by mistake) Corvane preset to a Tarvex3 preset.",
              warnings.mLines[0]);

    // A playlist of the host product holds its copies as host presets.
    PlaylistFile hostList("Host Set", GetInstrumentName(60, true), mController.GetPlaylistStore(), true, 0);
    const int song = hostList.AddSong("Song", -1);
    ASSERT_TRUE(
        hostList.AddPresetToSong(FileOf("Voltage Garden", "Amber Bass", true).generic_string(), song, -1));
    const JsonData::PlaylistPreset& entry = hostList.GetData().mSongs[0].mPresets.at(0);
    PresetData hosted;
    ASSERT_TRUE(PresetData::ReadPresetFile(PlaylistFile::FullPath(Root().generic_string(), entry.mPath),
                                           hosted, PresetData::eReadDefault));
    EXPECT_EQ(60, hosted.mId.mInstrumentId);
    ASSERT_FALSE(hosted.mChildren.empty());
    EXPECT_EQ(kProductInstrumentId, hosted.mChildren[0].mInstrumentId);
    EXPECT_EQ(1u, hosted.mParams.count("FX1_SELECTOR")) << "the effect selectors follow the part";
    EXPECT_TRUE(hosted.mId.mOriginalFactory);
    EXPECT_EQ("Voltage Garden", hosted.mId.mOriginalPackName);
    EXPECT_EQ(GetProductVersionText(), hosted.mId.mCVVersionFirst) << "a factory preset's first host version";
    EXPECT_EQ(GetProductVersionText(), hosted.mId.mCVVersionLast);
    EXPECT_EQ(1, hosted.mId.mPlaylistPreset);
    EXPECT_EQ("User", hosted.mId.mPack);
}

TEST_F(PlaylistModelTest, DroppedPresetsAreAddedAtTheEndAndMovedToTheirPlace)
{
    OpenGig();
    const std::string drift = FileOf("Patch Stories", "Drift Bass", true).generic_string();
    const std::string ember = FileOf("My Bank", "Ember Keys", false).generic_string();
    const struct
    {
        const char* mWhat;
        int mTarget;
        std::string mLayout;
    } cases[] = {
        {"after the first header", 0, "A Drift Bass Ember Keys Amber Bass Basalt Pad B Cobalt Lead"},
        {"after a preset", 1, "A Amber Bass Drift Bass Ember Keys Basalt Pad B Cobalt Lead"},
        {"after the second header", 3, "A Amber Bass Basalt Pad B Drift Bass Ember Keys Cobalt Lead"},
        {"left at the end", -2, "A Amber Bass Basalt Pad B Cobalt Lead Drift Bass Ember Keys"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Controller().AddPresets({drift, ember}, "Gig", -1);
        Controller().MoveLastEntries("Gig", 2, c.mTarget);
        EXPECT_EQ(c.mLayout, Layout());
        std::set<int> added;
        for (int i = 0; i < static_cast<int>(Controller().GetEntries().size()); ++i)
            if (Entry(i).mName == "Drift Bass" || Entry(i).mName == "Ember Keys")
                added.insert(i);
        Controller().DeleteEntries(added);
        ASSERT_EQ("A Amber Bass Basalt Pad B Cobalt Lead", Layout());
    }
    Controller().AddPresets({drift}, "Gig", 2);
    EXPECT_EQ("A Amber Bass Basalt Pad B Cobalt Lead", Layout()) << "only the end takes dropped presets";
}

} // namespace

namespace
{

// ---- The playlists menu ---------------------------------------------------------------------------------

TEST_F(PlaylistModelTest, TheMenuHearsOfAnOpenedPlaylistOnceAndOfEveryNewList)
{
    OpenGig();
    RecordingMenu menu;
    Controller().SetMenu(&menu);
    Controller().SetCurrentPlaylist("Gig");
    EXPECT_EQ((std::vector<std::string>{"opened", "update"}), menu.mEvents);
    EXPECT_TRUE(Controller().IsPlaylistOpened());

    ASSERT_TRUE(Controller().SelectEntryAndLoad(2, false));
    menu.mEvents.clear();
    Controller().SetCurrentPlaylist("Gig");
    EXPECT_TRUE(menu.mEvents.empty()) << "the open playlist again, once the menu knows it";

    // Once hardware browsing has cleared the mark, the same playlist is read again, positions kept.
    Controller().SetPlaylistOpened(false);
    Controller().SetCurrentPlaylist("Gig");
    EXPECT_EQ((std::vector<std::string>{"opened", "update"}), menu.mEvents);
    EXPECT_EQ(2, Controller().GetCurrentEntryIndex());

    menu.mEvents.clear();
    std::string name = "Encore";
    std::string error;
    ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    ASSERT_FALSE(menu.mEvents.empty());
    EXPECT_EQ("list", menu.mEvents.back());

    menu.mEvents.clear();
    Controller().SetCurrentPlaylist("Encore");
    EXPECT_EQ((std::vector<std::string>{"opened", "update"}), menu.mEvents);
    EXPECT_EQ(-1, Controller().GetCurrentEntryIndex()) << "another playlist starts with no entry current";
    Controller().SetMenu(nullptr);
}

TEST_F(PlaylistModelTest, TheKeyboardsPlaylistsCategoryFollowsEveryChangeOfTheList)
{
    const auto category = [this]
    {
        std::vector<std::string> names;
        if (const Subvisitable* node = mController.GetBrowseRoot().FindChild(eBrowseMyPlaylists))
            for (int i = 0; i < node->ChildCount(); ++i)
                names.push_back(node->ChildAt(i)->mName);
        return names;
    };
    EXPECT_TRUE(category().empty()) << "no playlist yet";
    std::string error;
    for (std::string name : {"Gig", "Encore"})
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
    EXPECT_EQ((std::vector<std::string>{"Gig", "Encore"}), category());
    ASSERT_TRUE(Controller().RenamePlaylist("Gig", "Tour", error)) << error;
    EXPECT_EQ((std::vector<std::string>{"Tour", "Encore"}), category());
    ASSERT_TRUE(Controller().DeletePlaylist("Encore"));
    EXPECT_EQ((std::vector<std::string>{"Tour"}), category());
    ASSERT_TRUE(Controller().DeletePlaylist("Tour"));
    EXPECT_TRUE(category().empty()) << "the keyboard offers no deleted playlist";
}

} // namespace

// ---- The fixed-slot layout ---------------------------------------------------------------------------

namespace
{

/// A controller that plays a grid of three songs of two presets.
class GridController : public PlaylistController
{
public:
    using PlaylistController::PlaylistController;
    bool UsesFixedSlots() const override { return true; }
    std::optional<int> GetMaxSongs() const override { return 3; }
    std::optional<int> GetMaxPresetsPerSong() const override { return 2; }
};

TEST_F(PlaylistModelTest, AGridListsEveryPositionWithPlaceholdersAndAddsTheMissingSongs)
{
    MakePlaylist("Gig",
                 {FileOf("Voltage Garden", "Amber Bass", true), FileOf("Voltage Garden", "Basalt Pad", true),
                  FileOf("Voltage Garden", "Cobalt Lead", true)},
                 {FileOf("Patch Stories", "Drift Bass", true)});
    EXPECT_FALSE(Controller().UsesFixedSlots()) << "this system's playlists have no grid";
    GridController grid(&mController.GetPlaylistStore(), nullptr, false);
    std::vector<PlaylistSongEntry> songs;
    std::vector<PlaylistEntry> entries;
    grid.BuildFixedSlotEntries("Gig", songs, entries);

    std::string layout;
    for (const PlaylistEntry& entry : entries)
        layout += (layout.empty() ? "" : " | ") + entry.mName + (entry.mPreset.mPlaceholder ? "*" : "");
    EXPECT_EQ("A | Amber Bass | Basalt Pad | B | Drift Bass | Init* | Song 3 | Init* | Init*", layout)
        << "a preset past the grid is left out";
    ASSERT_EQ(3u, songs.size());
    for (const PlaylistSongEntry& song : songs)
        EXPECT_EQ(2u, song.mPresets.size()) << song.mName;
    const PlaylistPresetEntry& filler = songs[1].mPresets[1];
    EXPECT_EQ(1, filler.mIdx);
    EXPECT_EQ(1, filler.mSongIdx);
    EXPECT_EQ("B", filler.mSongName);
    EXPECT_EQ(19u, filler.mUuid.size());
    EXPECT_NE(filler.mUuid, songs[2].mPresets[0].mUuid);
    EXPECT_EQ(2u, entries[6].mSong.mPresets.size()) << "the made song's header holds its fillers";

    // The missing song was added to the playlist's file and rows.
    std::vector<PlaylistSongEntry> stored;
    ASSERT_TRUE(Controller().GetSongs("Gig", stored));
    ASSERT_EQ(3u, stored.size());
    EXPECT_EQ("Song 3", stored[2].mName);
    EXPECT_TRUE(stored[2].mPresets.empty());

    // Opening the playlist on the grid controller lists the grid.
    grid.SetCurrentPlaylist("Gig");
    EXPECT_EQ(9u, grid.GetEntries().size());
}

// A reorder on a grid hands the whole grid, empty slots included, to the
// file: the slots are no presets, so none reaches the file or its rows, and
// nothing is logged as a missing preset or a copy that cannot move.
TEST_F(PlaylistModelTest, AReorderedGridWritesItsPresetsWithoutItsEmptySlots)
{
    MakePlaylist("Gig",
                 {FileOf("Voltage Garden", "Amber Bass", true), FileOf("Voltage Garden", "Basalt Pad", true)},
                 {FileOf("Voltage Garden", "Cobalt Lead", true)});
    GridController grid(&mController.GetPlaylistStore(), nullptr, false);
    grid.SetCurrentPlaylist("Gig");
    std::vector<PlaylistEntry> entries = grid.GetEntries();
    ASSERT_EQ(9u, entries.size());
    ASSERT_TRUE(entries[5].mPreset.mPlaceholder);
    const std::string amber = entries[1].mUuid;

    ErrorLines errors;
    ASSERT_TRUE(grid.OrderPresets("Gig", entries, {amber}, 4));
    for (const std::string& line : errors.mLines)
        ADD_FAILURE() << line;

    std::vector<PlaylistSongEntry> stored;
    ASSERT_TRUE(Controller().GetSongs("Gig", stored));
    std::string layout;
    for (const PlaylistSongEntry& song : stored)
    {
        layout += (layout.empty() ? "" : " | ") + song.mName + ":";
        for (const PlaylistPresetEntry& preset : song.mPresets)
            layout += " " + preset.mName + "@" + std::to_string(preset.mIdx);
    }
    EXPECT_EQ("A: Basalt Pad@0 | B: Cobalt Lead@0 Amber Bass@1 | Song 3:", layout);
    EXPECT_EQ("A | Basalt Pad | Init | B | Cobalt Lead | Amber Bass | Song 3 | Init | Init",
              [&]
              {
                  std::string text;
                  for (const PlaylistEntry& entry : grid.GetEntries())
                      text += (text.empty() ? "" : " | ") + entry.mName;
                  return text;
              }())
        << "the grid is listed again from the rows, its slots filled anew";
}

} // namespace

namespace
{

// ---- Names the playlist file cannot hold -----------------------------------------------------------------

/// The playlist's file as the next start reads it: "song: preset preset | song:".
std::string FileLayout(const fs::path& file)
{
    std::ifstream stream(file.string(), std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    const JsonData::Playlist playlist = JsonData::PlaylistFromJson(nlohmann::json::parse(text.str()));
    std::string layout;
    for (const JsonData::PlaylistSong& song : playlist.mSongs)
    {
        layout += (layout.empty() ? "" : " | ") + song.mName + ":";
        for (const JsonData::PlaylistPreset& preset : PlaylistFile::PresetsInListOrder(song))
            layout += " " + preset.mName;
    }
    return layout;
}

// A playlist file holds UTF-8 only: a preset whose file name (or song) is
// other bytes is left out wherever it comes from, while the presets that come
// with it and every later edit still reach the file kept for the next start.
TEST_F(PlaylistModelTest, APresetOrSongNamedInNoUtf8IsLeftOutAndThePlaylistKeepsItsEdits)
{
    const std::string latin = "Caf\xe9";
    // Only the file's name is other bytes: its header names it in UTF-8, as every write does.
    const fs::path bad = FileOf("My Bank", latin, false);
    fs::copy_file(FileOf("My Bank", "Ember Keys", false), bad);
    const std::string good = FileOf("Voltage Garden", "Amber Bass", true).generic_string();
    const auto empty = [this](std::string name)
    {
        std::string error, song = "A";
        ASSERT_TRUE(Controller().CreatePlaylist(name, error, false)) << error;
        ASSERT_TRUE(Controller().AddSong(name, song, error, false)) << error;
    };
    const fs::path root = Root() / "Tarvex3" / "Playlists";
    // A copy put in a playlist's folder by another tool or an archive: playlist / song / uuid / file.
    const auto place = [&](const std::string& playlist, const std::string& song, const std::string& uuid,
                           const fs::path& source)
    {
        const fs::path copy = root / playlist / song / uuid / source.filename();
        fs::create_directories(copy.parent_path());
        fs::copy_file(source, copy);
        return copy.generic_string();
    };
    const struct
    {
        const char* mWhat;
        std::function<void(const std::string&)> mAdd;
        bool mRefusesSong;
    } ways[] = {
        {"added to the playlist",
         [&](const std::string& name)
         {
             empty(name);
             Controller().AddPresetFiles({bad.generic_string(), good}, name);
         },
         false},
        {"dropped at its end",
         [&](const std::string& name)
         {
             empty(name);
             Controller().AddPresets({bad.generic_string(), good}, name, -1);
         },
         false},
        {"dragged onto a song",
         [&](const std::string& name)
         {
             empty(name);
             Controller().AddPresetsToNamedSong({{bad.generic_string(), -1}, {good, 0}}, name, "A");
         },
         false},
        {"dragged onto the new playlist button",
         [&](const std::string& name)
         {
             std::string given = name, error;
             ASSERT_TRUE(
                 Controller().CreatePlaylist(given, error, false, {{{}, bad.generic_string()}, {{}, good}}))
                 << error;
             ASSERT_TRUE(Controller().RenameSong(name, "Song 1", "A", error)) << error;
         },
         false},
        {"found by the folder scan",
         [&](const std::string& name)
         {
             empty(name);
             place(name, "A", "0a1b-0000-0000-0001", good);
             place(name, "A", "0a1b-0000-0000-0002", bad);
             place(name, "A", "\xe9t\xe9", good);
             place(name, latin, "0a1b-0000-0000-0003", good);
             Scan();
         },
         true},
        {"kept by the legacy import",
         [&](const std::string& name)
         {
             empty(name);
             LegacyPlaylistInfo a{0, "A", "", {}};
             a.mPresets.push_back(
                 {0, place(name, "A", "0a1b-0000-0000-0001", good), "Amber Bass", "0a1b-0000-0000-0001"});
             a.mPresets.push_back(
                 {1, place(name, "A", "0a1b-0000-0000-0002", bad), latin, "0a1b-0000-0000-0002"});
             LegacyPlaylistInfo other{1, latin, "", {}};
             other.mPresets.push_back(
                 {0, place(name, latin, "0a1b-0000-0000-0003", good), "Amber Bass", "0a1b-0000-0000-0003"});
             // Files only: the scan that follows enters the copies' rows.
             Controller().SaveLegacyPlaylists({{name, {a, other}}});
             Scan();
         },
         true},
    };
    int n = 0;
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.mWhat);
        const std::string name = "Set " + std::to_string(++n);
        ErrorLines errors;
        way.mAdd(name);
        EXPECT_TRUE(errors.Has("Playlist " + name + " not given a preset whose path is not UTF-8: "));
        EXPECT_EQ(way.mRefusesSong,
                  errors.Has("Playlist " + name + " not given a song whose name is not UTF-8: "));
        for (const std::string& line : errors.mLines)
            EXPECT_TRUE(Quenmar::IsValidUtf8(line)) << line;

        std::string song = "Encore", error;
        EXPECT_TRUE(Controller().AddSong(name, song, error, false)) << error;
        const fs::path file = PlaylistFile::PathFor(Root().generic_string(), "Tarvex3", name);
        EXPECT_EQ("A: Amber Bass | Encore:", FileLayout(file));
        // The next start scans the folders again and finds nothing more to list.
        Scan();
        EXPECT_EQ("A: Amber Bass | Encore:", FileLayout(file));
        std::vector<PlaylistSongEntry> songs;
        EXPECT_TRUE(Controller().GetSongs(name, songs));
        std::string rows;
        for (const PlaylistSongEntry& listed : songs)
        {
            rows += (rows.empty() ? "" : " | ") + listed.mName + ":";
            for (const PlaylistPresetEntry& preset : listed.mPresets)
                rows += " " + fs::path(preset.mFilePath).filename().string();
        }
        EXPECT_EQ("A: Amber Bass | Encore:", rows) << "the rows the list shows";
    }
}

// Rows may still list a song the file never held (written before the file
// refused such names): a reorder leaves that song out, with its presets, and
// the reordered playlist reaches its file.
TEST_F(PlaylistModelTest, AReorderLeavesOutASongOfTheRowsWhoseNameIsNoUtf8)
{
    OpenGig();
    Database& database = mController.GetModel().GetDatabase();
    ASSERT_EQ(0, database.Execute({"INSERT INTO Playlist_Songs (playlist_key, name, idx) "
                                   "SELECT key_id, ?, 2 FROM Playlists_V2 WHERE name = 'Gig'",
                                   {std::string("Caf\xe9")}}));
    Controller().RebuildEntries();
    ASSERT_EQ("A Amber Bass Basalt Pad B Cobalt Lead Caf\xe9", Layout());
    std::vector<PlaylistEntry> entries = Controller().GetEntries();

    ErrorLines errors;
    EXPECT_TRUE(Controller().OrderPresets("Gig", entries, {Entry(1).mUuid}, 3));
    EXPECT_TRUE(errors.Has("Playlist Gig not given a song whose name is not UTF-8: Caf\xef\xbf\xbd"));
    EXPECT_EQ("A: Basalt Pad | B: Amber Bass Cobalt Lead",
              FileLayout(PlaylistFile::PathFor(Root().generic_string(), "Tarvex3", "Gig")));
}

// A playlist folder named in other bytes than UTF-8 names a playlist no file
// can hold: the scan lists no playlist, and writes no rows, for it.
TEST_F(PlaylistModelTest, APlaylistFolderNamedInNoUtf8IsNoPlaylist)
{
    const fs::path copy =
        Root() / "Tarvex3" / "Playlists" / "Caf\xe9" / "A" / "0a1b-0000-0000-0001" / "Amber Bass";
    fs::create_directories(copy.parent_path());
    fs::copy_file(FileOf("Voltage Garden", "Amber Bass", true), copy);
    Scan();
    Controller().LoadPlaylists();
    EXPECT_TRUE(Controller().GetPlaylistNames().empty());
    EXPECT_EQ(0, Count("SELECT COUNT(*) FROM Playlists_V2"));
    EXPECT_EQ(0, Count("SELECT COUNT(*) FROM Playlist_Songs"));
}

} // namespace
