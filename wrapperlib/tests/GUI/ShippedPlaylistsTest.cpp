// The browser's playlists in the shipped editor on a 1280x800 screen: a
// playlist made with its button, filled from the loaded preset's menu,
// reordered with a drag of the pointer and loaded from with a click; one
// made from the "+ New Playlist" of a result row's or the preset's menu; a list
// longer than the panel, scrolled with the wheel to its last playlist, which
// is then clicked and dropped on; its live view, whose song and preset
// buttons load with one click, over a file that numbers a song's presets with
// gaps too; the arrows stepping over a preset whose file
// is gone; a playlist opened before the browser shows
// the playlists, and the open one deleted goes back to the preset list with
// the live view's toggle still telling its state; a tag chosen beside them
// closes them over the tag's presets, and an editor reopened or rebuilt
// comes back on the view left; the open playlist's buttons show only while
// one is open, and the list draws no row once the last playlist is deleted;
// the loaded copy moved by a rename in the panel keeps its unsaved edit and
// saves into its moved file; a copy exported and imported again while another
// entry is loaded leaves that entry's file alone; a new playlist named like a
// playlist folder not listed yet takes the next free name and leaves that
// folder's file alone.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "UserPresets/IPlaylistController.h"
#include "UserPresets/PlaylistController.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistLivePanel.h"
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/TagsListComponent.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include "basictools/tests/TestFolders.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PlaylistComponent;

constexpr const char* kPanel = "Playlists Panel";
constexpr const char* kToggle = "Browser Playlists Button";
// The name the remote console selects playlists by.
constexpr const char* kMenu = "Playlist Titles";
constexpr const char* kMenuViewport = "Playlist Titles Zoomable";
constexpr const char* kPresetMenuButton = "Preset Info Viewer Menu Button";
constexpr const char* kPlaylistName = "Live Set";
// Its own: the program's tests share the user's folders when run whole.
constexpr const char* kLivePlaylistName = "Encore";
constexpr const char* kFirst = "Amber Keys";
constexpr const char* kSecond = "Blue Drone";
constexpr const char* kBank = "Stage";

class ShippedPlaylistsTest : public ShippedEditorTest
{
protected:
    JuceQuenmarLib::IPlaylistController& Playlists()
    {
        return *mController->GetPresetManager()->RequirePresetBrowserController().GetPlaylistController();
    }
    /// The playlist's preset entries, in order.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                for (const JuceQuenmarLib::PlaylistEntry& entry : Playlists().GetEntries())
                    if (!entry.mIsSong)
                        names.push_back(entry.mName);
            });
        return names;
    }
    std::string Current() { return mController->GetPresetManager()->GetCurrentPreset().mId.mName; }
    /// A click on a row of the open playlist's panel (0 is the song's header),
    /// found and clicked in one go: a load may rebuild the rows.
    bool ClickRow(PlaylistComponent& panel, std::size_t row)
    {
        bool clicked = false;
        RunOnMessageThread(
            [&]
            {
                if (row >= panel.GetItemCount())
                    return;
                juce::Component& target = *panel.GetItem(row);
                mPointer->ClickAt(target, target.getLocalBounds().getCentre());
                clicked = true;
            });
        Settle();
        return clicked;
    }
    static std::string FileBytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// The menu's item showing the playlist; null when none does.
    juce::Component* MenuItem(JuceQuenmarLib::PlaylistsMenu& menu, const std::string& playlist)
    {
        juce::Component* found = nullptr;
        RunOnMessageThread(
            [&]
            {
                for (std::size_t i = 0; i < menu.GetItemCount(); ++i)
                    if (menu.GetItem(i)->mPlaylist.mName == playlist)
                        found = menu.GetItem(i);
            });
        return found;
    }
    /// The part of the component's screen bounds that no ancestor cuts off.
    static juce::Rectangle<int> VisibleOnScreen(juce::Component& component)
    {
        juce::Rectangle<int> visible = component.getScreenBounds();
        for (juce::Component* above = component.getParentComponent(); above != nullptr;
             above = above->getParentComponent())
            visible = visible.getIntersection(above->getScreenBounds());
        return visible;
    }
    bool WhollyVisible(juce::Component& component)
    {
        bool whole = false;
        RunOnMessageThread(
            [&]
            { whole = component.isShowing() && VisibleOnScreen(component) == component.getScreenBounds(); });
        return whole;
    }
    /// The browser opened on a playlist opened before: the playlists show, their toggle lit.
    void OpenBrowserOnOpenPlaylist()
    {
        Click("ToolbarPreset Browser");
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }))
            << "the open playlist shows the playlists";
    }
    /// A playlist of one song holding copies of the given files, made the open one.
    void OpenPlaylistOfOneSong(const std::string& playlist, const std::string& songName,
                               const std::vector<std::filesystem::path>& files)
    {
        auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
        std::vector<std::string> paths;
        for (const std::filesystem::path& file : files)
            paths.push_back(file.generic_string());
        RunOnMessageThread(
            [&]
            {
                std::string name = playlist;
                std::string song = songName;
                std::string error;
                ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
                ASSERT_TRUE(playlists.AddSong(name, song, error, false)) << error;
                playlists.AddPresetFiles(paths, name);
                playlists.SetCurrentPlaylist(name);
            });
    }
    /// A new empty playlist made the open one, and the browser opened on it.
    void OpenBrowserOnNewPlaylist(const std::string& name)
    {
        auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
        RunOnMessageThread(
            [&]
            {
                std::string made = name;
                std::string error;
                ASSERT_TRUE(playlists.CreatePlaylist(made, error, false)) << error;
                playlists.SetCurrentPlaylist(made);
            });
        ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    }
    /// The editor closed by the host and opened again: the built GUI comes back as it was left.
    void Reopen()
    {
        mPointer.reset();
        mView->removed();
        mView->release();
        mView = nullptr;
        ASSERT_NO_FATAL_FAILURE(Open());
        Settle();
    }
    /// The loaded preset filed into the playlist from its menu ("Add To Playlist", then the playlist).
    void AddLoadedToPlaylist() { ChooseFromLoadedPresetsPlaylists(false); }
    /// In the loaded preset's menu, "Add To Playlist" and then its first
    /// playlist, or its last item ("+ New Playlist").
    void ChooseFromLoadedPresetsPlaylists(bool last)
    {
        Click(kPresetMenuButton);
        int position = 0;
        RunOnMessageThread(
            [&]
            {
                const juce::PopupMenu items =
                    mBuilder->GetToolbarComponents().GetToolbarPreset()->BuildPresetMenu();
                position = EnabledItemPosition(items, "Add To Playlist");
            });
        ASSERT_GT(position, 0) << "the menu offers Add To Playlist";
        ChooseFromOpeningMenu(position, last);
    }
    /// A right click on the result list's row of the preset (which loads it),
    /// then in its menu "Add To Playlist" and its last item ("+ New Playlist").
    void ChooseNewPlaylistFromRowMenu(const std::string& preset)
    {
        auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
        ASSERT_NE(results, nullptr);
        juce::Rectangle<int> bounds;
        int position = 0;
        RunOnMessageThread(
            [&]
            {
                const auto& rows = results->GetRows();
                for (std::size_t row = 0; row < rows.size(); ++row)
                    if (rows[row].mName == preset)
                    {
                        bounds = results->GetRowBounds(static_cast<int>(row));
                        position = EnabledItemPosition(results->BuildRowMenu({static_cast<int>(row)}),
                                                       "Add To Playlist");
                    }
            });
        ASSERT_FALSE(bounds.isEmpty()) << preset << " is listed";
        ASSERT_GT(position, 0) << "the row's menu offers Add To Playlist";
        RunOnMessageThread([&] { mPointer->RightClickAt(*results, bounds.getCentre()); });
        ASSERT_TRUE(WaitFor([&] { return Current() == preset; })) << "the row's preset loads: " << Current();
        ChooseFromOpeningMenu(position, true);
    }
    /// In the menu about to show, the submenu at that position and its first or last item.
    void ChooseFromOpeningMenu(int position, bool last)
    {
        juce::Component* menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the menu shows";
        // A menu opened under the pointer lights the item there, where the keys
        // would start: the pointer leaves it first.
        RunOnMessageThread([&] { mPointer->MoveTo(*mController->GetEditor().GetRootView(), {1, 1}); });
        Settle();
        RunOnMessageThread(
            [&]
            {
                if (last)
                    PressDownKeysThenSubmenuLast(*menu, position);
                else
                    PressDownKeysThenSubmenuFirst(*menu, position);
            });
        Settle();
    }
};

TEST_F(ShippedPlaylistsTest, APlaylistIsMadeFilledAndLoadedFrom)
{
    const std::filesystem::path first = WritePreset(kFirst, kBank, false, "Me");
    const std::filesystem::path second = WritePreset(kSecond, kBank, false, "Me");
    Click("ToolbarPreset Browser");

    // Made with the panel's button and named in the text-input pop-up.
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "the browser's PLAYLISTS shows the playlists";
    Click("NewPlaylist");
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "a new playlist asks for its name";
    RunOnMessageThread([&] { input->SetInputText(kPlaylistName); });
    Click("TextInputPopup Buttons 1");
    const auto made = [&]
    {
        const std::vector<std::string> names = Playlists().GetPlaylistNames();
        return std::find(names.begin(), names.end(), kPlaylistName) != names.end();
    };
    ASSERT_TRUE(WaitFor(made)) << "the playlist is made";
    auto* menu = Find<JuceQuenmarLib::PlaylistsMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    Picture("playlist-made.png");
    if (Playlists().GetCurrentPlaylistName() != kPlaylistName)
    {
        juce::Component* item = nullptr;
        RunOnMessageThread(
            [&]
            {
                for (std::size_t i = 0; i < menu->GetItemCount(); ++i)
                    if (menu->GetItem(i)->GetText() == kPlaylistName)
                        item = menu->GetItem(i);
            });
        ASSERT_NE(item, nullptr) << "the playlists list it";
        Click(*item);
    }
    ASSERT_TRUE(WaitFor([&] { return Playlists().GetCurrentPlaylistName() == kPlaylistName; }))
        << Playlists().GetCurrentPlaylistName();

    // Filled: each preset loaded from the list, then added from its menu.
    Click(kToggle);
    for (const char* name : {kFirst, kSecond})
    {
        ClickResultRow(name);
        ASSERT_TRUE(WaitFor([&] { return Current() == name; })) << Current();
        ASSERT_NO_FATAL_FAILURE(AddLoadedToPlaylist());
    }
    ASSERT_TRUE(WaitFor(
        [&] {
            return Entries() == std::vector<std::string>{kFirst, kSecond};
        }))
        << Entries().size();

    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
    auto* panel = Find<PlaylistComponent>("Playlist");
    ASSERT_NE(panel, nullptr);
    std::size_t rows = 0;
    RunOnMessageThread([&] { rows = panel->GetItemCount(); });
    ASSERT_EQ(rows, 3u) << "a song header and the two presets";
    ExpectInsideEditor(ScreenBounds(kPanel), "the playlists");
    Picture("playlist-filled.png");

    // Reordered: the first preset's row dragged onto the lower half of the second's.
    // The X server knows no button is held during a synthetic drag: a pointer
    // event of its own that reaches the window mid-drag (now and then on a
    // busy machine) ends the drag before the drop. Such a drag moves nothing,
    // so it is made again, a few times at most, on rows fetched afresh: the
    // panel may have rebuilt them.
    const auto reordered = [&] { return Entries() == std::vector<std::string>{kSecond, kFirst}; };
    constexpr int kDragAttempts = 3;
    bool moved = false;
    for (int attempt = 0; attempt < kDragAttempts && !moved; ++attempt)
    {
        ASSERT_EQ(Entries(), (std::vector<std::string>{kFirst, kSecond})) << "an ended drag moved nothing";
        // In the panel's coordinates, which outlive its rows.
        juce::Point<int> from;
        juce::Point<int> to;
        bool rowsShown = false;
        RunOnMessageThread(
            [&]
            {
                if (panel->GetItemCount() < 3)
                    return;
                juce::Component* firstRow = panel->GetItem(1);
                juce::Component* secondRow = panel->GetItem(2);
                from = panel->getLocalPoint(firstRow, firstRow->getLocalBounds().getCentre());
                to = panel->getLocalPoint(
                    secondRow, juce::Point<int>(secondRow->getWidth() / 2, secondRow->getHeight() * 3 / 4));
                rowsShown = true;
            });
        ASSERT_TRUE(rowsShown) << "the two presets' rows show";
        Drag(*panel, from, to);
        moved = WaitFor(reordered);
    }
    ASSERT_TRUE(moved) << "the drag moves the first preset after the second";
    Picture("playlist-reordered.png");

    // Loaded from: a click on a row loads the preset it now shows.
    for (const auto& [row, name] : {std::pair<std::size_t, const char*>{2, kFirst}, {1, kSecond}})
    {
        ASSERT_TRUE(ClickRow(*panel, row)) << "row " << row << " shows";
        EXPECT_TRUE(WaitFor([&] { return Current() == name; })) << "row " << row << ": " << Current();
    }
    // And stepped on from there with the arrows.
    RunOnMessageThread([] { PressDownKeyWhereFocused(); });
    EXPECT_TRUE(WaitFor([&] { return Current() == kFirst; })) << "Down after a click: " << Current();
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

// "+ New Playlist" of the result list's row menu and of the loaded preset's
// menu asks for a name, and the playlist it makes holds the preset the menu
// was opened on.
TEST_F(ShippedPlaylistsTest, ANewPlaylistFromAPresetsMenuHoldsThatPreset)
{
    constexpr const char* kPreset = "Coral Pad";
    enum class Menu
    {
        kResultRow,
        kLoadedPreset,
    };
    const struct
    {
        Menu menu;
        const char* playlist;
    } cases[] = {{Menu::kResultRow, "Made From A Row"}, {Menu::kLoadedPreset, "Made From Its Menu"}};
    const std::filesystem::path file = WritePreset(kPreset, kBank, false, "Me");
    // The program's other tests file presets into the first playlist the menu offers.
    struct Cleanup
    {
        ~Cleanup()
        {
            RunOnMessageThread(
                [&]
                {
                    for (const char* name : mNames)
                        mPlaylists.DeletePlaylist(name);
                });
            std::filesystem::remove(mPreset);
        }
        JuceQuenmarLib::PlaylistController& mPlaylists;
        std::vector<const char*> mNames;
        std::filesystem::path mPreset;
    } cleanup{dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()),
              {cases[0].playlist, cases[1].playlist},
              file};
    Click("ToolbarPreset Browser");
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playlist);
        if (c.menu == Menu::kResultRow)
            ASSERT_NO_FATAL_FAILURE(ChooseNewPlaylistFromRowMenu(kPreset));
        else
        {
            ClickResultRow(kPreset);
            ASSERT_TRUE(WaitFor([&] { return Current() == kPreset; })) << Current();
            ASSERT_NO_FATAL_FAILURE(ChooseFromLoadedPresetsPlaylists(true));
        }
        ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "the new playlist asks for its name";
        if (c.menu == Menu::kResultRow)
            Picture("playlist-new-from-row.png");
        RunOnMessageThread([&] { input->SetInputText(c.playlist); });
        Click("TextInputPopup Buttons 1");
        ASSERT_TRUE(WaitFor([&] { return Playlists().HasPlaylistNamed(c.playlist); }))
            << "the playlist is made";
        RunOnMessageThread([&] { Playlists().SetCurrentPlaylist(c.playlist); });
        EXPECT_EQ(Entries(), std::vector<std::string>{kPreset});
        // Opened, it shows the playlists over the preset list: back to the list.
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }));
        Click(kToggle);
        ASSERT_TRUE(WaitFor([&] { return !Showing(kPanel); }));
    }
}

TEST_F(ShippedPlaylistsTest, TheLiveViewLoadsASongsPresetsWithOneClick)
{
    const std::filesystem::path first = WritePreset(kFirst, kBank, false, "Me");
    const std::filesystem::path second = WritePreset(kSecond, kBank, false, "Me");
    ASSERT_NO_FATAL_FAILURE(OpenPlaylistOfOneSong(kLivePlaylistName, "Opener", {first, second}));
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    Click("Playlist Live Button");
    ASSERT_TRUE(WaitFor([&] { return Showing("Playlist Live View"); })) << "LIVE shows the stage view";

    auto* songs = Find<JuceQuenmarLib::PlaylistLivePanel>("Live Playlist Panel");
    auto* presets = Find<JuceQuenmarLib::PlaylistLiveComponent>("Live Playlist Component");
    ASSERT_NE(songs, nullptr);
    ASSERT_NE(presets, nullptr);
    std::vector<std::string> songNames;
    std::vector<juce::Component*> presetButtons;
    RunOnMessageThread(
        [&]
        {
            for (juce::Component* child : songs->getChildren())
                if (auto* button = dynamic_cast<JuceQuenmarLib::Button*>(child))
                    songNames.push_back(button->GetText());
            for (juce::Component* child : presets->getChildren())
                if (dynamic_cast<JuceQuenmarLib::Button*>(child) != nullptr)
                    presetButtons.push_back(child);
        });
    ASSERT_EQ(songNames, std::vector<std::string>{"Opener"});
    ASSERT_EQ(presetButtons.size(), 2u) << "the shown song's presets";
    ExpectInsideEditor(ScreenBounds("Live Playlist Component"), "the live presets");

    for (const auto& [index, name] : {std::pair<std::size_t, const char*>{1, kSecond}, {0, kFirst}})
    {
        Click(*presetButtons[index]);
        EXPECT_TRUE(WaitFor([&] { return Current() == name; })) << "button " << index << ": " << Current();
    }
    // On stage the arrows step on from the preset clicked last: the key
    // goes where the window system sends it, to the component that has the
    // keyboard focus, and up through its parents until one uses it.
    RunOnMessageThread([] { PressDownKeyWhereFocused(); });
    EXPECT_TRUE(WaitFor([&] { return Current() == kSecond; })) << "Down after a click: " << Current();
    Click(*presetButtons[0]);
    EXPECT_TRUE(WaitFor([&] { return Current() == kFirst; })) << Current();
    auto* playing = Find<JuceQuenmarLib::DeclarativeUI::SmartComponent>("Playlist Live Now Playing");
    ASSERT_NE(playing, nullptr);
    std::string shown;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            shown = playing->GetText();
            return shown == std::string("Opener : ") + kFirst;
        }))
        << shown;
    Picture("playlist-live.png");
    // The playlist chooser opens its menu and stays unlit.
    Click("Stage Choose Playlist Menu Button");
    EXPECT_TRUE(WaitFor([] { return OpenMenuWindow() != nullptr; })) << "the playlists menu shows";
    RunOnMessageThread([] { juce::PopupMenu::dismissAllActiveMenus(); });
    Settle();
    EXPECT_FALSE(Lit("Stage Choose Playlist Menu Button"));
    // The other test files presets into the first playlist its menu offers.
    RunOnMessageThread(
        [&] {
            dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()).DeletePlaylist(kLivePlaylistName);
        });
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

// A playlist file written elsewhere may number a song's presets with gaps and
// out of order (0, 5, 2): the list shows them by their numbers, and on stage a
// click loads, lights and names the preset its button shows, and the arrows
// step on from there.
TEST_F(ShippedPlaylistsTest, TheLiveViewLoadsThePresetShownWhateverTheFilesNumbers)
{
    constexpr const char* kThird = "Cedar Pad";
    constexpr const char* kGapped = "Gapped Set";
    const std::vector<std::filesystem::path> files{WritePreset(kFirst, kBank, false, "Me"),
                                                   WritePreset(kSecond, kBank, false, "Me"),
                                                   WritePreset(kThird, kBank, false, "Me")};
    ASSERT_NO_FATAL_FAILURE(OpenPlaylistOfOneSong(kGapped, "Opener", files));
    // The file numbered as one written elsewhere may number it, then read
    // again by the folder scan, as at the next start.
    JuceQuenmarLib::PresetBrowserController& browser =
        mController->GetPresetManager()->RequirePresetBrowserController();
    const boost::filesystem::path root = browser.GetModel().GetPresetsFolder() / "Tarvex3";
    const std::filesystem::path json =
        (root / "Playlists" / kGapped / (std::string(kGapped) + ".json")).string();
    nlohmann::json document = nlohmann::json::parse(FileBytes(json));
    nlohmann::json& stored = document["songs"][0]["presets"];
    ASSERT_EQ(stored.size(), 3u);
    const int numbers[] = {0, 5, 2};
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i]["idx"] = numbers[i];
    std::ofstream(json, std::ios::binary | std::ios::trunc) << document.dump();
    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::PresetPathsAndStamps stamps;
            browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
            browser.processPresetsFiles(root.generic_string(), true, stamps, "", false);
            dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()).RefreshCurrentPlaylist();
        });
    Settle();
    const std::vector<std::string> listed{kFirst, kThird, kSecond};
    ASSERT_EQ(Entries(), listed) << "the list shows the presets by their numbers";

    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    Picture("playlist-gapped.png");
    Click("Playlist Live Button");
    ASSERT_TRUE(WaitFor([&] { return Showing("Playlist Live View"); })) << "LIVE shows the stage view";
    auto* presets = Find<JuceQuenmarLib::PlaylistLiveComponent>("Live Playlist Component");
    ASSERT_NE(presets, nullptr);
    std::vector<JuceQuenmarLib::Button*> buttons;
    std::vector<std::string> shown;
    RunOnMessageThread(
        [&]
        {
            for (juce::Component* child : presets->getChildren())
                if (auto* button = dynamic_cast<JuceQuenmarLib::Button*>(child))
                {
                    buttons.push_back(button);
                    shown.push_back(button->GetText());
                }
        });
    ASSERT_EQ(shown, listed) << "the buttons follow the list";
    const auto lit = [&]
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                for (JuceQuenmarLib::Button* button : buttons)
                    if (button->GetToggleState())
                        names.push_back(button->GetText());
            });
        return names;
    };
    for (const std::size_t index : {std::size_t{1}, std::size_t{2}, std::size_t{0}, std::size_t{1}})
    {
        Click(*buttons[index]);
        EXPECT_TRUE(WaitFor([&] { return Current() == listed[index]; }))
            << "button " << index << " loads " << listed[index] << ": " << Current();
        EXPECT_EQ(lit(), std::vector<std::string>{listed[index]}) << "button " << index;
        // What the information view and the keyboards' screens name as playing.
        std::pair<std::string, std::string> playing;
        RunOnMessageThread([&] { playing = Playlists().GetCurrentSongAndPreset(); });
        EXPECT_EQ(playing, (std::pair<std::string, std::string>{"Opener", listed[index]}))
            << "button " << index;
    }
    // Down goes on to the preset the list shows next.
    RunOnMessageThread([] { PressDownKeyWhereFocused(); });
    EXPECT_TRUE(WaitFor([&] { return Current() == kSecond; })) << "Down after the middle: " << Current();
    EXPECT_EQ(lit(), std::vector<std::string>{kSecond});
    Picture("playlist-live-gapped.png");
    RunOnMessageThread(
        [&] { dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()).DeletePlaylist(kGapped); });
    for (const std::filesystem::path& file : files)
        std::filesystem::remove(file);
}

// A preset whose copy's file went missing from the disk does not load, and
// on stage it must not stop the arrows: a step onto it keeps the sound that
// plays and says the preset can't be found; once that is closed, the next
// step goes on past it, in the open playlist's panel and the live view alike.
TEST_F(ShippedPlaylistsTest, TheArrowsStepPastAPresetWhoseFileIsGone)
{
    constexpr const char* kPlaylist = "Gap In The Set";
    constexpr const char* kThird = "Cedar Bells";
    struct Cleanup
    {
        ~Cleanup()
        {
            RunOnMessageThread([&] { mPlaylists.DeletePlaylist(mName); });
            for (const std::filesystem::path& file : mPresets)
                std::filesystem::remove(file);
        }
        JuceQuenmarLib::PlaylistController& mPlaylists;
        const char* mName;
        std::vector<std::filesystem::path> mPresets;
    } cleanup{dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()),
              kPlaylist,
              {WritePreset(kFirst, kBank, false, "Me"), WritePreset(kSecond, kBank, false, "Me"),
               WritePreset(kThird, kBank, false, "Me")}};
    bool copyRemoved = false;
    RunOnMessageThread(
        [&]
        {
            std::string name = kPlaylist;
            std::string song = "Opener";
            std::string error;
            ASSERT_TRUE(cleanup.mPlaylists.CreatePlaylist(name, error, false)) << error;
            ASSERT_TRUE(cleanup.mPlaylists.AddSong(name, song, error, false)) << error;
            std::vector<std::string> paths;
            for (const std::filesystem::path& file : cleanup.mPresets)
                paths.push_back(file.generic_string());
            cleanup.mPlaylists.AddPresetFiles(paths, name);
            cleanup.mPlaylists.SetCurrentPlaylist(name);
            for (const JuceQuenmarLib::PlaylistEntry& entry : cleanup.mPlaylists.GetEntries())
                if (!entry.mIsSong && entry.mName == kSecond)
                    copyRemoved = std::filesystem::remove(entry.mPath);
        });
    ASSERT_EQ(Entries(), (std::vector<std::string>{kFirst, kSecond, kThird}));
    ASSERT_TRUE(copyRemoved) << "the middle preset's copy is gone";
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    auto* panel = Find<PlaylistComponent>("Playlist");
    auto* message = Find<JuceQuenmarLib::MessagePopup>("MessagePopup");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(message, nullptr);
    const auto messageShowing = [&]
    {
        bool shown = false;
        RunOnMessageThread([&] { shown = message->isShowing(); });
        return shown;
    };
    // One arrow onto the missing preset, its message closed, and one past it.
    const auto stepPastTheMissingOne = [&](bool down, const char* reached)
    {
        SCOPED_TRACE(down ? "Down" : "Up");
        std::string focus;
        bool used = false;
        RunOnMessageThread(
            [&]
            {
                juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
                focus = focused != nullptr ? focused->getName().toStdString() : "-";
                used = down ? PressDownKeyWhereFocused() : PressUpKeyWhereFocused();
            });
        ASSERT_TRUE(WaitFor(messageShowing)) << "the step onto it says so; focus " << focus << " used "
                                             << used << " entry " << Playlists().GetCurrentEntryIndex();
        std::string text;
        RunOnMessageThread([&] { text = message->GetMessagePart()->GetText(); });
        EXPECT_EQ("The preset can't be found.", text);
        EXPECT_EQ(kFirst == reached ? kThird : kFirst, Current()) << "the sound that plays stays";
        Click("MessagePopup Buttons 1");
        ASSERT_TRUE(WaitFor([&] { return !messageShowing(); }));
        const auto focusBack = [&]
        {
            bool back = false;
            RunOnMessageThread(
                [&]
                {
                    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
                    back = focused != nullptr && focused->getName() != "JUCE_BASE_VIEW";
                });
            return back;
        };
        EXPECT_TRUE(WaitFor(focusBack)) << "the keys come back to the playlist";
        RunOnMessageThread([down] { down ? PressDownKeyWhereFocused() : PressUpKeyWhereFocused(); });
        EXPECT_TRUE(WaitFor([&] { return Current() == reached; })) << "the next step goes on: " << Current();
    };

    for (const bool live : {false, true})
    {
        SCOPED_TRACE(live ? "the live view" : "the open playlist's panel");
        if (live)
        {
            Click("Playlist Live Button");
            ASSERT_TRUE(WaitFor([&] { return Showing("Playlist Live View"); }))
                << "LIVE shows the stage view";
            auto* presets = Find<JuceQuenmarLib::PlaylistLiveComponent>("Live Playlist Component");
            ASSERT_NE(presets, nullptr);
            juce::Component* firstButton = nullptr;
            RunOnMessageThread(
                [&]
                {
                    for (juce::Component* child : presets->getChildren())
                        if (firstButton == nullptr &&
                            dynamic_cast<JuceQuenmarLib::PresetLiveComponent*>(child) != nullptr)
                            firstButton = child;
                });
            ASSERT_NE(firstButton, nullptr) << "the song's presets show as preset buttons";
            Click(*firstButton);
        }
        else
            ASSERT_TRUE(ClickRow(*panel, 1)) << "the first preset's row shows";
        ASSERT_TRUE(WaitFor([&] { return Current() == kFirst; })) << Current();
        ASSERT_NO_FATAL_FAILURE(stepPastTheMissingOne(true, kThird));
        ASSERT_NO_FATAL_FAILURE(stepPastTheMissingOne(false, kFirst));
    }
}

TEST_F(ShippedPlaylistsTest, TheOpenPlaylistsButtonsAddASongAndRenameThePlaylist)
{
    constexpr const char* kEdited = "Rehearsal";
    constexpr const char* kRenamed = "Rehearsal Two";
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    std::string proposed;
    RunOnMessageThread(
        [&]
        {
            std::string name = kEdited;
            std::string song = "Intro";
            std::string error;
            ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
            ASSERT_TRUE(playlists.AddSong(name, song, error, false)) << error;
            playlists.SetCurrentPlaylist(name);
            proposed = playlists.GetUniqueSongName(name);
        });
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    const auto songs = [&]
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                for (const JuceQuenmarLib::PlaylistSongEntry& song : playlists.GetSongs())
                    names.push_back(song.mName);
            });
        return names;
    };

    // The song is named as the pop-up proposes.
    Click("Playlist New Song Button");
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "a new song asks for its name";
    Click("TextInputPopup Buttons 1");
    ASSERT_TRUE(WaitFor(
        [&] {
            return songs() == std::vector<std::string>{"Intro", proposed};
        }))
        << songs().size();

    // The playlist menu's first item renames the open playlist.
    Click("Playlist Menu Button");
    juce::Component* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the playlist menu shows";
    RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, 1); });
    Settle();
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "the rename asks for the new name";
    RunOnMessageThread([&] { input->SetInputText(kRenamed); });
    Picture("playlist-rename.png");
    Click("TextInputPopup Buttons 1");
    EXPECT_TRUE(WaitFor([&] { return playlists.GetCurrentPlaylistName() == kRenamed; }))
        << playlists.GetCurrentPlaylistName();
    EXPECT_FALSE(playlists.PlaylistExists(kEdited));
    for (const char* name : {"Playlist New Song Button", "Playlist Menu Button"})
        EXPECT_FALSE(Lit(name)) << name << " acts once and stays unlit";
    RunOnMessageThread([&] { playlists.DeletePlaylist(kRenamed); });
}

// A playlist's folder that the database does not list yet (put back by hand
// while the editor runs): a new playlist given its name with the button takes
// the next free name and leaves that playlist's file as it was.
TEST_F(ShippedPlaylistsTest, ANewPlaylistNamedLikeAnUnlistedFolderTakesTheNextName)
{
    constexpr const char* kRestored = "Restored Set";
    const std::string made = std::string(kRestored) + " (1)";
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    const std::filesystem::path folder = std::filesystem::path(mController->GetPresetManager()
                                                                   ->RequirePresetBrowserController()
                                                                   .GetModel()
                                                                   .GetPresetsFolder()
                                                                   .string()) /
                                         "Tarvex3" / "Playlists" / kRestored;
    const std::filesystem::path file = folder / (std::string(kRestored) + ".json");
    const std::string text = R"({"idx":0,"instrument":"Tarvex3","name":"Restored Set",)"
                             R"("songs":[{"idx":0,"name":"Verse","presets":[]}],"version":2})";
    std::filesystem::create_directories(folder / "Verse");
    std::ofstream(file, std::ios::binary) << text;
    const auto fileText = [&]
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    Click("ToolbarPreset Browser");
    if (!Showing(kPanel))
        Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); })) << "the browser's PLAYLISTS shows the playlists";
    Click("NewPlaylist");
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "a new playlist asks for its name";
    RunOnMessageThread([&] { input->SetInputText(kRestored); });
    Click("TextInputPopup Buttons 1");
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const std::vector<std::string> names = Playlists().GetPlaylistNames();
            return std::find(names.begin(), names.end(), made) != names.end();
        }))
        << "the new playlist takes the next free name";
    EXPECT_EQ(text, fileText()) << "the restored playlist's file is left as it was";
    RunOnMessageThread(
        [&]
        {
            playlists.DeletePlaylist(made);
            playlists.DeletePlaylist(kRestored);
        });
    std::filesystem::remove_all(folder);
}

// A playlist's copy that is the loaded preset and holds an unsaved edit,
// moved on disk by a rename in the panel (of the copy itself, its song or
// its playlist): the toolbar shows its name with the edit still marked, and
// "Save Preset" writes the edit into the moved file, leaving nothing at the
// old place.
TEST_F(ShippedPlaylistsTest, TheLoadedCopyMovedByARenameKeepsItsEditAndSavesWhereItNowIs)
{
    enum class Renamed
    {
        kCopy,
        kSong,
        kPlaylist,
    };
    const struct
    {
        const char* what;
        Renamed renamed;
        const char* playlist;
        const char* typed;
    } cases[] = {
        {"the copy, from its row's menu", Renamed::kCopy, "Renamed Copies", "Amber Keys Live"},
        {"its song, from the song's row menu", Renamed::kSong, "Renamed Songs", "Closer"},
        {"its playlist, from the playlist's menu", Renamed::kPlaylist, "Renamed Sets", "Renamed Sets Two"},
    };
    constexpr const char* kSong = "Opener";
    const std::filesystem::path source = WritePreset(kFirst, kBank, false, "Me");
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    // Away from the knob's default, which a load without it restores.
    float edit = 0.1875f;
    bool browserOpen = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        edit += 0.125f;
        ASSERT_NO_FATAL_FAILURE(OpenPlaylistOfOneSong(c.playlist, kSong, {source}));
        if (!std::exchange(browserOpen, true))
        {
            ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
        }
        auto* panel = Find<PlaylistComponent>("Playlist");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() == 2; })) << "a song and its copy";
        ASSERT_TRUE(ClickRow(*panel, 1)) << "the copy's row shows";
        ASSERT_TRUE(WaitFor(
            [&]
            {
                // The copy of this case's playlist, not the one a case before left loaded.
                const std::string path =
                    mController->GetPresetManager()->GetCurrentPresetPath().generic_string();
                return Current() == kFirst &&
                       path.find(std::string("/") + c.playlist + "/") != std::string::npos;
            }))
            << Current();
        const std::filesystem::path copy = mController->GetPresetManager()->GetCurrentPresetPath().string();
        ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
        ASSERT_NO_FATAL_FAILURE(TurnCutoff(edit));
        ASSERT_TRUE(WaitFor([&] { return ToolbarName() == std::string(kFirst) + "*"; })) << ToolbarName();

        // The copy lies in <playlist>/<song>/<entry>/<name>.
        const std::filesystem::path entry = copy.parent_path();
        const std::filesystem::path song = entry.parent_path();
        std::string shown = kFirst;
        std::filesystem::path moved;
        juce::Component* menu = nullptr;
        if (c.renamed == Renamed::kPlaylist)
        {
            moved = song.parent_path().parent_path() / c.typed / kSong / entry.filename() / copy.filename();
            Click("Playlist Menu Button");
        }
        else
        {
            const std::size_t row = c.renamed == Renamed::kCopy ? 1 : 0;
            if (c.renamed == Renamed::kCopy)
            {
                shown = c.typed;
                moved = entry / c.typed;
            }
            else
                moved = song.parent_path() / c.typed / entry.filename() / copy.filename();
            RunOnMessageThread(
                [&]
                {
                    juce::Component& target = *panel->GetItem(row);
                    mPointer->RightClickAt(target, target.getLocalBounds().getCentre());
                });
        }
        // "Rename" is the first item of each menu.
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the menu shows";
        RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, 1); });
        ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "Rename asks for the new name";
        RunOnMessageThread([&] { input->SetInputText(c.typed); });
        Click("TextInputPopup Buttons 1");
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(moved) && !std::filesystem::exists(copy); }))
            << copy << " moves to " << moved;

        EXPECT_TRUE(WaitFor([&] { return ToolbarName() == shown + "*"; }))
            << "the toolbar shows the moved copy, still edited: " << ToolbarName();
        if (c.renamed == Renamed::kCopy)
            Picture("playlist-copy-renamed.png");
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save Preset"));
        EXPECT_TRUE(WaitFor([&] { return CutoffIn(moved) == std::optional<float>(edit); }))
            << moved << " holds the edit";
        EXPECT_TRUE(WaitFor([&] { return ToolbarName() == shown; })) << "saved: " << ToolbarName();
        EXPECT_FALSE(std::filesystem::exists(copy)) << "nothing is left at the old place";
        const std::string left = c.renamed == Renamed::kPlaylist ? c.typed : c.playlist;
        RunOnMessageThread([&] { playlists.DeletePlaylist(left); });
    }
    std::filesystem::remove(source);
}

// A row copied from its menu and renamed before it is pasted: the paste
// from the same menu adds a copy of the renamed preset below it.
TEST_F(ShippedPlaylistsTest, ARowCopiedThenRenamedIsPastedFromItsMenu)
{
    constexpr const char* kPlaylist = "Copied Then Renamed";
    constexpr const char* kRenamed = "Amber Keys Live";
    const std::filesystem::path source = WritePreset(kFirst, kBank, false, "Me");
    ASSERT_NO_FATAL_FAILURE(OpenPlaylistOfOneSong(kPlaylist, "Opener", {source}));
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    auto* panel = Find<PlaylistComponent>("Playlist");
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() == 2; })) << "a song and its copy";
    // The row menu lists Rename, Copy, Paste, Delete and Duplicate.
    const auto chooseFromRowMenu = [&](int position)
    {
        RunOnMessageThread(
            [&]
            {
                juce::Component& row = *panel->GetItem(1);
                mPointer->RightClickAt(row, row.getLocalBounds().getCentre());
            });
        juce::Component* menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the row menu shows";
        RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, position); });
        Settle();
    };
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(2));
    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(1));
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "Rename asks for the new name";
    RunOnMessageThread([&] { input->SetInputText(kRenamed); });
    Click("TextInputPopup Buttons 1");
    ASSERT_TRUE(WaitFor([&] { return Entries() == std::vector<std::string>{kRenamed}; })) << Entries().size();

    ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(3));
    EXPECT_TRUE(WaitFor(
        [&] {
            return Entries() == std::vector<std::string>{kRenamed, kRenamed};
        }))
        << "the paste adds a copy: " << Entries().size();
    Picture("playlist-pasted-after-rename.png");
    RunOnMessageThread(
        [&] { dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists()).DeletePlaylist(kPlaylist); });
    std::filesystem::remove(source);
}

// A playlist's copy exported from the toolbar carries its playlist mark in
// the file. Imported while another entry of the playlist is loaded, it is
// filed as a preset of the browser like any import, and the loaded entry's
// file keeps that entry.
TEST_F(ShippedPlaylistsTest, AnExportedCopyImportedLeavesTheLoadedEntrysFileAlone)
{
    constexpr const char* kSet = "Exported Copies";
    constexpr const char* kExported = "Copper Bells";
    constexpr const char* kLoaded = "Dusk Choir";
    // The bank a playlist's copies have.
    constexpr const char* kCopiesBank = "User";
    const std::filesystem::path exported = WritePreset(kExported, kBank, false, "Me");
    const std::filesystem::path loaded = WritePreset(kLoaded, kBank, false, "Me");
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    ASSERT_NO_FATAL_FAILURE(OpenPlaylistOfOneSong(kSet, "Opener", {exported, loaded}));
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    auto* panel = Find<PlaylistComponent>("Playlist");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() == 3; })) << "a song and its two copies";
    auto* toolbar = mBuilder->GetToolbarComponents().GetToolbarPreset();
    ASSERT_NE(toolbar, nullptr);

    // "Export Preset" of the first copy, as its file chooser finishes it.
    ASSERT_TRUE(ClickRow(*panel, 1));
    ASSERT_TRUE(WaitFor([&] { return Current() == kExported; })) << Current();
    const Quenmar::Testing::TempFolder folder;
    const std::string archive = (folder.Path() / "exported copy.tvx").string();
    bool done = false;
    RunOnMessageThread(
        [&] {
            done = toolbar->FinishExportPreset(archive, mController->GetPresetManager()->GetCurrentPreset());
        });
    ASSERT_TRUE(done) << "the copy is exported";

    // The second copy loaded, then the archive imported.
    ASSERT_TRUE(ClickRow(*panel, 2));
    ASSERT_TRUE(WaitFor([&] { return Current() == kLoaded; })) << Current();
    const std::filesystem::path copy = mController->GetPresetManager()->GetCurrentPresetPath().string();
    const std::string before = FileBytes(copy);
    ASSERT_FALSE(before.empty()) << copy;
    RunOnMessageThread([&] { done = toolbar->FinishImport({archive}); });
    EXPECT_TRUE(done) << "the import went through";
    Settle();
    EXPECT_TRUE(FileBytes(copy) == before) << "the loaded entry's file is left as it was";
    JuceQuenmarLib::PresetDataId imported;
    imported.mName = kExported;
    imported.mPack = kCopiesBank;
    imported.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    std::string filed;
    RunOnMessageThread(
        [&] {
            filed = mController->GetPresetManager()->RequirePresetBrowserController().GetPresetPath(imported,
                                                                                                    true);
        });
    EXPECT_FALSE(filed.empty()) << "the browser lists the imported preset";
    EXPECT_TRUE(std::filesystem::exists(filed)) << filed;

    RunOnMessageThread(
        [&]
        {
            JuceQuenmarLib::PresetBrowserController& browser =
                mController->GetPresetManager()->RequirePresetBrowserController();
            if (!filed.empty())
                browser.DeletePreset(browser.GetModel().GetPresetKeyFromPath(filed), filed);
            playlists.DeletePlaylist(kSet);
        });
    std::filesystem::remove(exported);
    std::filesystem::remove(loaded);
}

// "+ New Song" and "Playlist ..." act on the open playlist: they show while
// one is open. The list of playlists draws a row per playlist and none once
// the last is deleted.
TEST_F(ShippedPlaylistsTest, TheOpenPlaylistsButtonsAndRowsShowOnlyWhatThereIs)
{
    constexpr const char* kOnly = "Only Set";
    constexpr const char* kNewSong = "Playlist New Song Button";
    constexpr const char* kPlaylistMenu = "Playlist Menu Button";
    constexpr int kDeleteItem = 4; // after rename, save as and export
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    RunOnMessageThread(
        [&]
        {
            // What another test left behind would keep the list from emptying.
            for (const std::string& name : playlists.GetPlaylistNames())
                playlists.DeletePlaylist(name);
            std::string name = kOnly;
            std::string error;
            ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
        });
    ASSERT_TRUE(playlists.GetCurrentPlaylistName().empty()) << "no playlist is open yet";
    const auto buttonsShowing = [&] { return std::make_pair(Showing(kNewSong), Showing(kPlaylistMenu)); };
    const auto rowPixels = [&](const juce::Image& picture)
    {
        // The unlit row's colour, which the list's own background shares.
        const juce::Colour row(0xFF202026);
        return Count(picture, ScreenBounds(kMenuViewport),
                     [&](juce::Colour c)
                     {
                         constexpr int kTolerance = 2;
                         return std::abs(c.getRed() - row.getRed()) <= kTolerance &&
                                std::abs(c.getGreen() - row.getGreen()) <= kTolerance &&
                                std::abs(c.getBlue() - row.getBlue()) <= kTolerance;
                     });
    };

    Click("ToolbarPreset Browser");
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
    EXPECT_EQ(buttonsShowing(), std::make_pair(false, false)) << "no playlist open: no buttons";
    EXPECT_GT(rowPixels(Picture("playlists-none-open.png")), 0) << "the one playlist's row";

    auto* menu = Find<JuceQuenmarLib::PlaylistsMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    juce::Component* item = MenuItem(*menu, kOnly);
    ASSERT_NE(item, nullptr);
    Click(*item);
    ASSERT_TRUE(WaitFor([&] { return playlists.GetCurrentPlaylistName() == kOnly; }));
    EXPECT_TRUE(WaitFor([&] { return buttonsShowing() == std::make_pair(true, true); }))
        << "an open playlist's buttons show";
    Picture("playlists-one-open.png");

    Click(kPlaylistMenu);
    juce::Component* options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = OpenMenuWindow()) != nullptr; }))
        << "the playlist menu shows";
    RunOnMessageThread([&] { PressDownKeysThenReturn(*options, kDeleteItem); });
    Settle();
    ASSERT_TRUE(WaitFor([&] { return Showing("MessagePopup"); })) << "delete asks first";
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(WaitFor([&] { return playlists.GetPlaylistNames().empty(); }))
        << "the last playlist is deleted";
    ASSERT_TRUE(WaitFor([&] { return !Showing(kPanel); }));
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel); }));
    EXPECT_EQ(buttonsShowing(), std::make_pair(false, false)) << "the open playlist deleted: no buttons";
    EXPECT_EQ(rowPixels(Picture("playlists-all-deleted.png")), 0) << "no playlist: no row drawn";

    // The first playlist made again gets its row.
    RunOnMessageThread(
        [&]
        {
            std::string name = kOnly;
            std::string error;
            ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
        });
    EXPECT_TRUE(
        WaitFor([&] { return MenuItem(*menu, kOnly) != nullptr && WhollyVisible(*MenuItem(*menu, kOnly)); }))
        << "the new playlist's row shows";
    RunOnMessageThread([&] { playlists.DeletePlaylist(kOnly); });
}

// The open playlist deleted from its own menu, once answered, takes the
// browser back to the whole preset list: the playlists close, their toggle unlit.
TEST_F(ShippedPlaylistsTest, DeletingTheOpenPlaylistGoesBackToThePresetList)
{
    constexpr const char* kDeleted = "Soundcheck";
    constexpr int kDeleteItem = 4; // after rename, save as and export
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnNewPlaylist(kDeleted));
    Click("Playlist Menu Button");
    juce::Component* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the playlist menu shows";
    RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, kDeleteItem); });
    Settle();
    ASSERT_TRUE(WaitFor([&] { return Showing("MessagePopup"); })) << "delete asks first";
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(WaitFor([&] { return !playlists.PlaylistExists(kDeleted); })) << "the playlist is deleted";
    EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel) && !Lit(kToggle); }))
        << "the playlists close and their toggle goes out";
    EXPECT_TRUE(Showing("PRL Body")) << "the preset list shows";
}

// The tags show beside the playlists (over the filters, not the results), but
// a tag chosen there lists its presets: the playlists over the results close.
TEST_F(ShippedPlaylistsTest, ATagChosenBesideThePlaylistsListsItsPresets)
{
    constexpr const char* kTagsToggle = "Browser Tags Button";
    constexpr const char* kTagsPanel = "Tags Panel";
    constexpr const char* kOpen = "Tag Set";
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnNewPlaylist(kOpen));
    Click(kTagsToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kTagsPanel) && Lit(kTagsToggle); }));
    EXPECT_TRUE(Showing(kPanel) && Lit(kToggle)) << "opening the tags leaves the playlists";
    Picture("playlists-and-tags.png");

    auto* tags = Find<JuceQuenmarLib::TagsListComponent>("Tags List");
    ASSERT_NE(tags, nullptr);
    juce::Component* row = nullptr;
    RunOnMessageThread([&] { row = tags->GetItemCount() > 1 ? tags->GetItem(1) : nullptr; });
    ASSERT_NE(row, nullptr) << "a tag to choose";
    juce::Component* liked = Find<juce::Component>("Liked Sounds Button");
    ASSERT_NE(liked, nullptr);
    for (const auto& [choice, chooser] :
         {std::pair<const char*, juce::Component*>{"a tag", row}, {"liked", liked}})
    {
        if (!Showing(kPanel))
            Click(kToggle);
        ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); })) << choice;
        Click(*chooser);
        EXPECT_TRUE(WaitFor([&] { return !Showing(kPanel) && !Lit(kToggle); }))
            << choice << ": the playlists close and their toggle goes out";
        EXPECT_TRUE(Showing("PRL Body")) << choice << ": the chosen presets show";
        EXPECT_TRUE(Showing(kTagsPanel) && Lit(kTagsToggle)) << choice << ": the tags stay";
    }
    Picture("tag-chosen-beside-playlists.png");
    Click(kTagsToggle);
    RunOnMessageThread([&] { playlists.DeletePlaylist(kOpen); });
}

// The editor closed and opened again, or its GUI built again (a skin chosen),
// comes back on the view the musician left beside a chosen tag: the tag's
// list, or the playlists opened over it again, the tag's panel beside them.
TEST_F(ShippedPlaylistsTest, TheEditorComesBackOnTheViewLeftBesideAChosenTag)
{
    constexpr const char* kTagsToggle = "Browser Tags Button";
    constexpr const char* kOpen = "Tag Stage";
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnNewPlaylist(kOpen));
    Click(kTagsToggle);
    auto* tags = Find<JuceQuenmarLib::TagsListComponent>("Tags List");
    ASSERT_NE(tags, nullptr);
    juce::Component* row = nullptr;
    RunOnMessageThread([&] { row = tags->GetItemCount() > 1 ? tags->GetItem(1) : nullptr; });
    ASSERT_NE(row, nullptr) << "a tag to choose";
    Click(*row);
    ASSERT_TRUE(WaitFor([&] { return !Showing(kPanel) && !Lit(kToggle); })) << "the tag's list shows";

    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_TRUE(WaitFor([&] { return Showing("PRL Body") && !Showing(kPanel) && !Lit(kToggle); }))
        << "reopened on the tag's list: playlists " << Showing(kPanel) << ", lit " << Lit(kToggle);

    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }))
        << "the playlists over the tag's list";
    const std::pair<const char*, std::function<void()>> comebacks[] = {
        {"reopened", [&] { Reopen(); }},
        {"rebuilt", [&] { Rebuild(); }},
    };
    for (const auto& [how, comeback] : comebacks)
    {
        ASSERT_NO_FATAL_FAILURE(comeback()) << how;
        if (!Showing("PRL Body") && !Showing(kPanel))
            Click("ToolbarPreset Browser");
        EXPECT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }))
            << how << ": the playlists show, their toggle lit: " << Showing(kPanel) << ", " << Lit(kToggle);
        EXPECT_TRUE(WaitFor([&] { return Showing("Tags Panel") && Lit(kTagsToggle); }))
            << how << ": the chosen tag's panel shows beside them, TAGS lit";
    }
    Picture("playlists-back-over-a-tag.png");
    RunOnMessageThread([&] { playlists.DeletePlaylist(kOpen); });
}

// The open playlist deleted while its live view is up: the playlists close,
// and opened again they show the live view exactly when LIVE is lit.
TEST_F(ShippedPlaylistsTest, TheLiveViewAndItsToggleAgreeAfterTheOpenPlaylistIsDeleted)
{
    constexpr const char* kLiveToggle = "Playlist Live Button";
    constexpr const char* kLiveView = "Playlist Live View";
    constexpr const char* kDeleted = "Late Set";
    constexpr int kDeleteItem = 4; // after rename, save as and export
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnNewPlaylist(kDeleted));
    Click(kLiveToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kLiveView) && Lit(kLiveToggle); }));
    Click("Playlist Menu Button");
    juce::Component* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; })) << "the playlist menu shows";
    RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, kDeleteItem); });
    Settle();
    ASSERT_TRUE(WaitFor([&] { return Showing("MessagePopup"); })) << "delete asks first";
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(WaitFor([&] { return !playlists.PlaylistExists(kDeleted); })) << "the playlist is deleted";
    ASSERT_TRUE(WaitFor([&] { return !Showing(kPanel) && !Lit(kToggle); }));
    Click(kToggle);
    ASSERT_TRUE(WaitFor([&] { return Showing(kPanel) && Lit(kToggle); }));
    EXPECT_EQ(Showing(kLiveView), Lit(kLiveToggle)) << "LIVE lit: " << Lit(kLiveToggle);
    Picture("playlists-after-live-delete.png");
    if (Lit(kLiveToggle))
        Click(kLiveToggle);
}

TEST_F(ShippedPlaylistsTest, EveryPlaylistOfALongListIsScrolledToClickedAndDroppedOn)
{
    // More playlists than the panel holds rows for: the last ones start below its bottom.
    constexpr int kPlaylists = 40;
    const auto nameOf = [](int n) { return "Set " + std::string(n < 10 ? "0" : "") + std::to_string(n); };
    const std::string source = nameOf(kPlaylists - 1);
    const std::string last = nameOf(kPlaylists);
    const std::filesystem::path preset = WritePreset(kFirst, kBank, false, "Me");
    auto& playlists = dynamic_cast<JuceQuenmarLib::PlaylistController&>(Playlists());
    RunOnMessageThread(
        [&]
        {
            std::string error;
            for (int n = 1; n <= kPlaylists; ++n)
            {
                std::string name = nameOf(n);
                ASSERT_TRUE(playlists.CreatePlaylist(name, error, false)) << error;
            }
            std::string name = source;
            std::string song = "Opener";
            ASSERT_TRUE(playlists.AddSong(name, song, error, false)) << error;
            playlists.AddPresetFiles({preset.generic_string()}, name);
            playlists.SetCurrentPlaylist(nameOf(1));
        });
    // The program's other tests file presets into the first playlist the menu offers.
    struct Cleanup
    {
        ~Cleanup()
        {
            RunOnMessageThread(
                [&]
                {
                    for (int n = 1; n <= kPlaylists; ++n)
                        mPlaylists.DeletePlaylist(mNameOf(n));
                });
            std::filesystem::remove(mPreset);
        }
        JuceQuenmarLib::PlaylistController& mPlaylists;
        std::function<std::string(int)> mNameOf;
        std::filesystem::path mPreset;
    } cleanup{playlists, nameOf, preset};

    ASSERT_NO_FATAL_FAILURE(OpenBrowserOnOpenPlaylist());
    auto* menu = Find<JuceQuenmarLib::PlaylistsMenu>(kMenu);
    ASSERT_NE(menu, nullptr);
    juce::Component* item = MenuItem(*menu, last);
    ASSERT_NE(item, nullptr) << "the menu lists every playlist";
    ASSERT_FALSE(WhollyVisible(*item)) << "the last playlist starts out of sight";

    // The wheel over the menu's visible part brings the last playlist into sight.
    auto* panelView = Find(kPanel);
    ASSERT_NE(panelView, nullptr);
    juce::Point<int> wheelAt;
    RunOnMessageThread([&]
                       { wheelAt = panelView->getLocalPoint(nullptr, VisibleOnScreen(*menu).getCentre()); });
    constexpr int kMostNotches = 200;
    constexpr float kWheelNotch = 0.5f;
    for (int notch = 0; notch < kMostNotches && !WhollyVisible(*item); ++notch)
    {
        RunOnMessageThread([&] { mPointer->WheelAt(*panelView, wheelAt, -kWheelNotch); });
        Settle();
    }
    ASSERT_TRUE(WhollyVisible(*item)) << "the last playlist can be scrolled to";
    ExpectInsideEditor(ScreenBounds(kMenuViewport), "the scrolled playlists");
    Picture("playlists-scrolled.png");

    // Clicked: the click reaches the playlist under the pointer.
    Click(*item);
    ASSERT_TRUE(WaitFor([&] { return Playlists().GetCurrentPlaylistName() == last; }))
        << Playlists().GetCurrentPlaylistName();
    item = MenuItem(*menu, source);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(WhollyVisible(*item)) << "the click keeps the menu where it was scrolled to";
    Click(*item);
    ASSERT_TRUE(WaitFor([&] { return Playlists().GetCurrentPlaylistName() == source; }))
        << Playlists().GetCurrentPlaylistName();

    // Dropped on: the open playlist's preset dragged onto the last playlist joins it.
    auto* rows = Find<PlaylistComponent>("Playlist");
    ASSERT_NE(rows, nullptr);
    const auto presetsOfLast = [&]
    {
        std::vector<std::string> names;
        RunOnMessageThread(
            [&]
            {
                std::vector<JuceQuenmarLib::PlaylistSongEntry> songs;
                playlists.GetSongs(last, songs);
                for (const JuceQuenmarLib::PlaylistSongEntry& song : songs)
                    for (const JuceQuenmarLib::PlaylistPresetEntry& entry : song.mPresets)
                        names.push_back(entry.mName);
            });
        return names;
    };
    // As above, a drag the X server ended early drops nothing and is made again.
    constexpr int kDragAttempts = 3;
    bool dropped = false;
    for (int attempt = 0; attempt < kDragAttempts && !dropped; ++attempt)
    {
        ASSERT_TRUE(presetsOfLast().empty()) << "an ended drag dropped nothing";
        juce::Point<int> from;
        juce::Point<int> to;
        bool shown = false;
        RunOnMessageThread(
            [&]
            {
                juce::Component* target = nullptr;
                for (std::size_t i = 0; i < menu->GetItemCount(); ++i)
                    if (menu->GetItem(i)->mPlaylist.mName == last)
                        target = menu->GetItem(i);
                if (rows->GetItemCount() < 2 || target == nullptr)
                    return;
                juce::Component* row = rows->GetItem(1);
                from = rows->getLocalPoint(row, row->getLocalBounds().getCentre());
                to = rows->getLocalPoint(target, target->getLocalBounds().getCentre());
                shown = true;
            });
        ASSERT_TRUE(shown) << "the preset's row and the last playlist show";
        Drag(*rows, from, to);
        dropped = WaitFor([&] { return !presetsOfLast().empty(); });
    }
    ASSERT_TRUE(dropped) << "the preset dropped on the scrolled-to playlist joins it";
    EXPECT_EQ(presetsOfLast(), std::vector<std::string>{kFirst});
    Picture("playlists-dropped.png");
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
