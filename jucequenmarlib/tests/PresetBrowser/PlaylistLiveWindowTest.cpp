// The live panel in a real window, driven by real mouse events through the
// window's peer: one button per song of the open playlist, the shown song's
// presets below, the loaded preset marked and named through the panel's
// signals, the arrow keys and the song slots stepping through the playlist,
// the browsing cursor marking a preset without loading it, and the menu of
// playlists.
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "DeclarativeCore/GuiScaleSource.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "PresetBrowser/PlaylistViews/PlaylistLiveComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistLivePanel.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr juce::uint32 kActiveBackground = 0xFF3A6EA5;
constexpr juce::uint32 kHover = 0xFF806020;
constexpr juce::uint32 kPanelBackground = 0xFF202028;

class PlaylistLiveWindowTest : public ButtonFixture
{
protected:
    PlaylistLiveWindowTest()
    {
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        mManager.SetPresetDatabase(&mController);
        mRegistry.SetPresetManager(&mManager);
        mController.SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mLoaded.push_back(boost::filesystem::path(request.mPath).filename().string());
                return true;
            });
    }

    ~PlaylistLiveWindowTest() override
    {
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mRoot.reset();
    }

    std::string Factory(const std::string& preset)
    {
        return (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / preset)
            .generic_string();
    }

    /// "Gig": song A (Amber Bass, Basalt Pad), song B (Cobalt Lead), song C (empty).
    void MakeGig(const std::string& name = "Gig")
    {
        std::string error;
        std::string playlist = name;
        ASSERT_TRUE(Playlists().CreatePlaylist(playlist, error, false)) << error;
        for (std::string song : {"A", "B", "C"})
        {
            ASSERT_TRUE(Playlists().AddSong(name, song, error, false)) << error;
            if (song == "A")
                Playlists().AddPresetFiles({Factory("Amber Bass"), Factory("Basalt Pad")}, name);
            else if (song == "B")
                Playlists().AddPresetFiles({Factory("Cobalt Lead")}, name);
        }
    }

    void Show(const std::string& itemHeight = "30")
    {
        const std::string items =
            " item-height=\"" + itemHeight +
            "\" item-bg-color-active=\"0xFF3A6EA5\" item-hover-color=\"0xFF806020\" "
            "item-text-color-active=\"0xFFFFFFFF\" item-text-color-inactive=\"0xFFB0B0B8\" "
            "item-text-x-pos=\"12\"";
        const std::string description =
            "<components>"
            "<zoomablecomponent title=\"Playlist Live Viewport\" x=\"10\" y=\"10\" w=\"180\" h=\"" +
            std::to_string(mSongsViewHeight) +
            "\" attached_comp=\"Live\" zooming=\"0\">"
            "<liveplaylistpanel title=\"Live\" x=\"0\" y=\"0\" w=\"180\" h=\"100\" bg-color=\"0xFF202028\" "
            "text-color=\"0xFFFFFFFF\" check-bounds=\"0\"" +
            items +
            "/></zoomablecomponent>"
            "<zoomablecomponent title=\"Playlist Content Viewport\" x=\"200\" y=\"10\" w=\"190\" h=\"" +
            std::to_string(mPresetsViewHeight) +
            "\" attached_comp=\"Live Playlist Component\" zooming=\"0\">"
            "<liveplaylistcomponent title=\"Live Playlist Component\" x=\"0\" y=\"0\" w=\"190\" h=\"100\" "
            "bg-color=\"0xFF2A2A30\" text-color=\"0xFFFFFFFF\" check-bounds=\"0\"" +
            items +
            "/></zoomablecomponent>"
            "<button title=\"Stage Choose Playlist Menu Button\" x=\"200\" y=\"260\" w=\"190\" h=\"30\" "
            "bg-color=\"0xFF505060\" text=\"Playlists\" text-color=\"0xFFFFFFFF\"/>"
            "</components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        for (const char* zoomable : {"Playlist Live Viewport", "Playlist Content Viewport"})
            if (auto* found = dynamic_cast<DeclarativeUI::SmartComponent*>(mRoot->FindChild(zoomable, true)))
                found->LayoutChildren();
        mPanel = dynamic_cast<PlaylistLivePanel*>(mRoot->FindChild("Live", true));
        ASSERT_NE(mPanel, nullptr);
        mList = dynamic_cast<PlaylistLiveComponent*>(mRoot->FindChild("Live Playlist Component", true));
        ASSERT_NE(mList, nullptr);
        mList->InitAfterAllGUILoaded();
        mPanel->InitAfterAllGUILoaded();
        for (const char* signal : {"song-name-changed", "preset-name-changed", "preset-comments-changed",
                                   "song-preset-name-changed"})
            ASSERT_TRUE(mSignals.Listen(*mPanel, signal, std::string(signal) + "="));
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        DeclarativeUI::Testing::PumpMessages(100);
        // The pointer is where the program's last window test left it, maybe
        // over a button of this panel: park it where none hovers.
        SendMouse({395.0f, 295.0f}, {});
        DeclarativeUI::Testing::PumpMessages(20);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, position, mods, mTime += 50);
    }

    void Click(juce::Component& target)
    {
        const juce::Point<float> at =
            mRoot->getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
        SendMouse(at, {});
        SendMouse(at, juce::ModifierKeys::leftButtonModifier);
        SendMouse(at, {});
        SendMouse({395.0f, 295.0f}, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    std::vector<std::string> SongButtons() const
    {
        std::vector<std::string> names;
        for (const auto& button : mPanel->GetSongButtons())
            names.push_back(button->GetText() + (button->GetToggleState() ? " *" : ""));
        return names;
    }

    std::vector<std::string> PresetButtons() const
    {
        std::vector<std::string> names;
        for (const auto& button : mList->GetButtons())
            names.push_back(button->GetText() + (button->GetToggleState() ? " *" : "") +
                            (button->HasCursorMark() ? " ^" : ""));
        return names;
    }

    /// The last value each signal carried since the last call.
    std::map<std::string, std::string> TakeSignals()
    {
        std::map<std::string, std::string> last;
        for (const std::string& call : mSignals.mCalls)
        {
            const std::size_t equals = call.find('=');
            last[call.substr(0, equals)] = call.substr(equals + 1);
        }
        mSignals.mCalls.clear();
        return last;
    }

    void RunSlot(const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(mPanel->GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void()>>(slot.mValue)();
        DeclarativeUI::Testing::PumpMessages(20);
    }

    juce::Image Shot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds()); }

    PlaylistController& Playlists()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    PresetDatabaseTest::TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    PlaylistLivePanel* mPanel = nullptr;
    PlaylistLiveComponent* mList = nullptr;
    DeclarativeUI::Testing::Recorder mSignals;
    juce::int64 mTime = juce::Time::currentTimeMillis();
    std::vector<std::string> mLoaded;
    int mSongsViewHeight = 280;
    int mPresetsViewHeight = 240;
};

TEST_F(PlaylistLiveWindowTest, SongsAndTheShownSongsPresetsFollowClicksKeysAndSlots)
{
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    DeclarativeUI::Testing::PumpMessages(20);
    ASSERT_EQ((std::vector<std::string>{"A *", "B", "C"}), SongButtons());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Basalt Pad"}), PresetButtons());
    EXPECT_EQ(30, mPanel->GetSongButtons()[1]->getHeight());
    EXPECT_EQ(30, mPanel->GetSongButtons()[1]->getY());
    EXPECT_EQ(90, mPanel->getHeight()) << "the panel takes the height of its songs";
    EXPECT_EQ(60, mList->getHeight());
    EXPECT_EQ("A", TakeSignals()["song-name-changed"]);

    // A click on a preset loads it; it is marked and named.
    Click(*mList->GetButtons()[1]);
    ASSERT_FALSE(mLoaded.empty());
    EXPECT_EQ("Basalt Pad", mLoaded.back());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Basalt Pad * ^"}), PresetButtons())
        << "the cursor follows";
    auto signals = TakeSignals();
    EXPECT_EQ("Basalt Pad", signals["preset-name-changed"]);
    EXPECT_EQ("A : Basalt Pad", signals["song-preset-name-changed"]);
    const juce::Image loaded = Shot();
    SavePng(loaded, "live_panel_loaded.png");
    const juce::Point<int> second =
        mRoot->getLocalPoint(mList->GetButtons()[1].get(), juce::Point<int>(150, 15));
    const juce::Point<int> first =
        mRoot->getLocalPoint(mList->GetButtons()[0].get(), juce::Point<int>(150, 15));
    EXPECT_EQ(juce::Colour(kActiveBackground), loaded.getPixelAt(second.x, second.y)) << "the loaded preset";
    EXPECT_NE(loaded.getPixelAt(second.x, second.y), loaded.getPixelAt(first.x, first.y));

    // Down loads the next preset over the song header; its song is shown later, on the message loop.
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ("Cobalt Lead", mLoaded.back());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Basalt Pad"}), PresetButtons());
    signals = TakeSignals();
    EXPECT_EQ("", signals["preset-name-changed"]);
    EXPECT_EQ("", signals["preset-comments-changed"]);
    EXPECT_EQ("A : ", signals["song-preset-name-changed"]);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ((std::vector<std::string>{"A", "B *", "C"}), SongButtons());
    EXPECT_EQ((std::vector<std::string>{"Cobalt Lead * ^"}), PresetButtons());
    EXPECT_EQ("B : Cobalt Lead", TakeSignals()["song-preset-name-changed"]);
    EXPECT_FALSE(
        mPanel->keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)))
        << "no key is used with a modifier held";

    // A click on another song shows it and loads its first preset.
    Click(*mPanel->GetSongButtons()[0]);
    EXPECT_EQ(0, mPanel->GetShownSong());
    EXPECT_EQ("Amber Bass", mLoaded.back());
    EXPECT_EQ((std::vector<std::string>{"A *", "B", "C"}), SongButtons());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass * ^", "Basalt Pad"}), PresetButtons());

    // The song slots load the first preset of a song other than the loaded one's.
    RunSlot("next-song");
    EXPECT_EQ(1, mPanel->GetShownSong());
    EXPECT_EQ("Cobalt Lead", mLoaded.back());
    // Up steps back over the header to the last preset of song A.
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ("Basalt Pad", mLoaded.back());
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(0, mPanel->GetShownSong());
    RunSlot("next-song");
    std::size_t loads = mLoaded.size();
    // C has no preset: nothing loads and its list is empty.
    RunSlot("next-song");
    EXPECT_EQ(2, mPanel->GetShownSong());
    EXPECT_EQ(loads, mLoaded.size());
    EXPECT_TRUE(PresetButtons().empty());
    EXPECT_FALSE(mList->isVisible());
    EXPECT_EQ(1, mList->getHeight());
    EXPECT_EQ("C", TakeSignals()["song-name-changed"]);
    RunSlot("next-song");
    EXPECT_EQ(2, mPanel->GetShownSong()) << "the last song";
    RunSlot("previous-song");
    EXPECT_EQ(1, mPanel->GetShownSong());
    EXPECT_EQ(loads, mLoaded.size()) << "song B holds the loaded preset already";
    SavePng(Shot(), "live_panel_song_b.png");
    RunSlot("previous-song");
    EXPECT_EQ("Amber Bass", mLoaded.back());
    loads = mLoaded.size();
    RunSlot("previous-song");
    EXPECT_EQ(0, mPanel->GetShownSong()) << "the first song";
    EXPECT_EQ(loads, mLoaded.size());
    RunSlot("next-preset");
    EXPECT_EQ("Basalt Pad", mLoaded.back());
    RunSlot("previous-preset");
    EXPECT_EQ("Amber Bass", mLoaded.back());
}

TEST_F(PlaylistLiveWindowTest, TheBrowsingCursorMarksWithoutLoadingAndAwaitsItsSong)
{
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    ASSERT_TRUE(Playlists().SelectSongPreset(0, 0, false));
    const std::size_t loads = mLoaded.size();

    // Entry 2 is Basalt Pad of the shown song A.
    mPanel->SelectedEntryChanged(2);
    EXPECT_EQ((std::vector<std::string>{"Amber Bass *", "Basalt Pad ^"}), PresetButtons());
    const juce::Image marked = Shot();
    SavePng(marked, "live_panel_cursor.png");
    const juce::Point<int> at = mRoot->getLocalPoint(mList->GetButtons()[1].get(), juce::Point<int>(150, 15));
    EXPECT_EQ(juce::Colour(kHover), marked.getPixelAt(at.x, at.y));

    // The cursor moves to song B, not shown: B's preset is marked once B is shown.
    Playlists().SelectNextSong();
    ASSERT_EQ(4, Playlists().GetHighlightedEntryIndex());
    EXPECT_TRUE(mPanel->IsSelectionElsewhere());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass *", "Basalt Pad"}), PresetButtons());
    mPanel->ShowSong(1, false);
    EXPECT_EQ((std::vector<std::string>{"Cobalt Lead ^"}), PresetButtons())
        << "under the cursor; the loaded Amber Bass stays the current entry";
    EXPECT_EQ(1, Playlists().GetCurrentEntryIndex());
    SavePng(Shot(), "live_panel_cursor_song_b.png");
    EXPECT_FALSE(mPanel->IsSelectionElsewhere());
    EXPECT_EQ(loads, mLoaded.size()) << "the cursor loads nothing";
    DeclarativeUI::Testing::PumpMessages(20);

    // Showing an entry switches the song later, on the message loop.
    mPanel->ShowEntry(1);
    EXPECT_EQ(1, mPanel->GetShownSong());
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ(0, mPanel->GetShownSong());
    EXPECT_EQ(juce::Colour(kPanelBackground),
              Shot().getPixelAt(
                  mRoot->getLocalPoint(mPanel->GetSongButtons()[1].get(), juce::Point<int>(150, 15)).x,
                  mRoot->getLocalPoint(mPanel->GetSongButtons()[1].get(), juce::Point<int>(150, 15)).y))
        << "untoggled songs take the panel's background";
}

// A preset loaded from the toolbar or a host is no entry of the playlist: the
// preset loaded before loses its mark and its name, the cursor stays.
TEST_F(PlaylistLiveWindowTest, APresetLoadedFromElsewhereIsNoLongerShownAsPlaying)
{
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    DeclarativeUI::Testing::PumpMessages(20);
    Click(*mList->GetButtons()[1]);
    ASSERT_EQ((std::vector<std::string>{"Amber Bass", "Basalt Pad * ^"}), PresetButtons());
    EXPECT_EQ("A : Basalt Pad", TakeSignals()["song-preset-name-changed"]);

    const std::string elsewhere =
        (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Patch Stories" / "Drift Bass")
            .generic_string();
    ASSERT_TRUE(mController.LoadPresetFromPath(1, 0, elsewhere, 0, false));
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_EQ("Drift Bass", mLoaded.back());
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Basalt Pad ^"}), PresetButtons());
    auto signals = TakeSignals();
    EXPECT_EQ("", signals["preset-name-changed"]);
    EXPECT_EQ("A : ", signals["song-preset-name-changed"]);
    const juce::Image after = Shot();
    SavePng(after, "live_panel_loaded_elsewhere.png");
    const juce::Point<int> at = mRoot->getLocalPoint(mList->GetButtons()[1].get(), juce::Point<int>(150, 15));
    EXPECT_EQ(juce::Colour(kHover), after.getPixelAt(at.x, at.y)) << "marked by the cursor only";
}

// The plug-in loads a playlist preset after its entry became current: the
// comment of the loaded preset reaches the labels once the load is done.
TEST_F(PlaylistLiveWindowTest, TheLoadedPresetsCommentFollowsTheFinishedLoad)
{
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    DeclarativeUI::Testing::PumpMessages(20);
    Click(*mList->GetButtons()[1]);
    ASSERT_EQ("Basalt Pad", mLoaded.back());
    ASSERT_EQ(2, Playlists().GetCurrentEntryIndex());
    EXPECT_EQ("", TakeSignals()["preset-comments-changed"]) << "nothing loaded yet";
    const std::size_t loads = mLoaded.size();

    const struct
    {
        int mShownSong;
        const char* mComment;
        const char* mSongPresetName;
    } cases[] = {
        {0, "Capo on the second fret", "A : Basalt Pad"},
        {2, "", "C : "}, // the loaded preset's song is not shown
        {0, "Capo on the second fret", "A : Basalt Pad"},
    };
    for (const auto& c : cases)
    {
        mPanel->ShowSong(c.mShownSong, false);
        TakeSignals();
        PresetData loaded;
        loaded.mId.mName = "Basalt Pad";
        loaded.mId.mComment = "Capo on the second fret";
        loaded.mId.mPlaylistPreset = 3;
        mManager.SetCurrentPreset(loaded, Playlists().GetEntries()[2].mPath, 0);
        DeclarativeUI::Testing::PumpMessages(20);
        auto signals = TakeSignals();
        ASSERT_EQ(1u, signals.count("preset-comments-changed")) << c.mShownSong;
        EXPECT_EQ(c.mComment, signals["preset-comments-changed"]) << c.mShownSong;
        EXPECT_EQ(c.mSongPresetName, signals["song-preset-name-changed"]) << c.mShownSong;
    }
    EXPECT_EQ(loads, mLoaded.size()) << "hearing of the load loads nothing";
}

TEST_F(PlaylistLiveWindowTest, ButtonsScaleWithTheGuiAndAnEmptyPlaylistHidesThePanel)
{
    DeclarativeUI::GuiScaleSource scale;
    scale.SetGuiScale(2.0f);
    mRoot->ShareGuiScale(&scale);
    MakeGig();
    std::string error;
    std::string empty = "Empty";
    ASSERT_TRUE(Playlists().CreatePlaylist(empty, error, false)) << error;
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    ASSERT_EQ(3u, mPanel->GetSongButtons().size());
    EXPECT_EQ(60, mPanel->GetSongButtons()[0]->getHeight()) << "item-height 30 at GUI scale 2";
    EXPECT_NEAR(26.4f, mPanel->GetSongButtons()[0]->GetTextHeight(), 1e-3f);
    ASSERT_FALSE(mList->GetButtons().empty());
    EXPECT_EQ(60, mList->GetButtons()[0]->getHeight());

    Playlists().SetCurrentPlaylist("Empty");
    EXPECT_TRUE(mPanel->GetSongButtons().empty());
    EXPECT_FALSE(mPanel->isVisible());
    EXPECT_EQ(1, mPanel->getHeight());
    EXPECT_TRUE(mList->GetButtons().empty());
    EXPECT_FALSE(mList->isVisible());
    EXPECT_EQ("", TakeSignals()["song-name-changed"]);
    mRoot->ShareGuiScale(nullptr);
}

// The preset list and the menu button may go before the panel: it forgets
// them and goes on showing songs (its destructor then leaves them alone).
TEST_F(PlaylistLiveWindowTest, APresetListOrMenuButtonThatGoesIsForgotten)
{
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    ASSERT_EQ(mPanel->GetPresetList(), mList);
    auto* zoomable =
        dynamic_cast<DeclarativeUI::SmartComponent*>(mRoot->FindChild("Playlist Content Viewport", true));
    ASSERT_NE(zoomable, nullptr);
    zoomable->DeleteSmartChild(mList);
    mList = nullptr;
    EXPECT_EQ(mPanel->GetPresetList(), nullptr);
    auto* menuButton = dynamic_cast<DeclarativeUI::SmartComponent*>(
        mRoot->FindChild("Stage Choose Playlist Menu Button", true));
    ASSERT_NE(menuButton, nullptr);
    mRoot->DeleteSmartChild(menuButton);

    TakeSignals();
    RunSlot("next-song");
    EXPECT_EQ((std::vector<std::string>{"A", "B *", "C"}), SongButtons());
    EXPECT_EQ("Cobalt Lead", mLoaded.back());
    EXPECT_EQ("B : ", TakeSignals()["song-preset-name-changed"]) << "no preset list: no preset name";
    mPanel->LayoutChildren();
    SavePng(Shot(), "playlist_live_without_list.png");
}

TEST_F(PlaylistLiveWindowTest, TheMenuButtonListsThePlaylistsAndAChoiceOpensAndLoads)
{
    MakeGig("Gig");
    MakeGig("Jazz");
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    Click(*mRoot->FindChild("Stage Choose Playlist Menu Button", true));
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }))
        << "the menu opens without waiting";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() == before; }));
    EXPECT_EQ("Gig", Playlists().GetCurrentPlaylistName()) << "a dismissed menu changes nothing";

    mPanel->OnPlaylistMenuResult(2);
    EXPECT_EQ("Jazz", Playlists().GetCurrentPlaylistName());
    ASSERT_FALSE(mLoaded.empty());
    EXPECT_EQ("Amber Bass", mLoaded.back()) << "the chosen playlist's first preset";
    const std::size_t loads = mLoaded.size();
    mPanel->OnPlaylistMenuResult(2);
    mPanel->OnPlaylistMenuResult(7);
    EXPECT_EQ(loads, mLoaded.size()) << "the open playlist or no playlist: nothing";
}

TEST_F(PlaylistLiveWindowTest, TheShownEntryIsScrolledIntoTheMiddleOfItsZoomableContainers)
{
    // Views 40 pixels high over buttons of 30: one and a third button in view.
    mSongsViewHeight = 40;
    mPresetsViewHeight = 40;
    MakeGig();
    Show();
    Playlists().SetCurrentPlaylist("Gig");
    DeclarativeUI::Testing::PumpMessages(20);
    auto& songs = dynamic_cast<ZoomableComponent&>(*mRoot->FindChild("Playlist Live Viewport", true));
    auto& presets = dynamic_cast<ZoomableComponent&>(*mRoot->FindChild("Playlist Content Viewport", true));
    ASSERT_EQ(mPanel, songs.GetAttached());
    ASSERT_EQ(mList, presets.GetAttached());
    // Where the view stands relative to a button: -1 above it, 0 centred on it
    // (as near as the content's ends allow), 1 below; the button wholly in view.
    const auto placement = [](ZoomableComponent& zoomable, juce::Component& button)
    {
        const QuenmarViewport& view = zoomable.GetViewport();
        const juce::Rectangle<int> area =
            view.getViewedComponent()->getLocalArea(&button, button.getLocalBounds());
        EXPECT_TRUE(area.getY() >= view.getViewPositionY() &&
                    area.getBottom() <= view.getViewPositionY() + view.getViewHeight())
            << button.getName() << " " << area.toString() << " in " << view.getViewArea().toString();
        const int middle = view.getViewPositionY() + view.getViewHeight() / 2;
        const int highest = view.getViewedComponent()->getHeight() - view.getViewHeight();
        const bool centred = std::abs(area.getCentreY() - middle) <= 1;
        const bool atEnd = view.getViewPositionY() == 0 || view.getViewPositionY() == highest;
        return centred || atEnd;
    };
    const struct
    {
        int mEntry;
        int mShownSong;
        bool mSongsMoved;
        bool mPresetCentred;
    } cases[] = {
        {2, 0, false, true},  // Basalt Pad: its song is in view already; the preset is not
        {4, 1, true, false},  // Cobalt Lead: song B; the first preset of a song is never scrolled to
        {1, 0, true, false},  // Amber Bass: song A back at the top
        {0, 0, false, false}, // a song header: nothing
    };
    for (const auto& c : cases)
    {
        const int songsBefore = songs.GetViewport().getViewPositionY();
        Playlists().ShowEntry(c.mEntry);
        DeclarativeUI::Testing::PumpMessages(30);
        EXPECT_EQ(c.mShownSong, mPanel->GetShownSong()) << c.mEntry;
        EXPECT_EQ(c.mSongsMoved, songs.GetViewport().getViewPositionY() != songsBefore) << c.mEntry;
        if (c.mEntry == 0)
            continue;
        EXPECT_TRUE(placement(songs, *mPanel->GetSongButtons()[static_cast<std::size_t>(c.mShownSong)]))
            << c.mEntry;
        if (c.mPresetCentred)
        {
            EXPECT_NE(0, presets.GetViewport().getViewPositionY());
            EXPECT_TRUE(placement(presets, *mList->GetButtons()[1])) << c.mEntry;
        }
        else
        {
            EXPECT_EQ(0, presets.GetViewport().getViewPositionY()) << c.mEntry;
        }
        if (c.mEntry == 2)
            SavePng(Shot(), "live_panel_scrolled_preset.png");
    }
    EXPECT_EQ(0, songs.GetViewport().getViewPositionY());
}

TEST_F(PlaylistLiveWindowTest, ContainersThatCannotScrollAreRefused)
{
    MakeGig();
    mBuilder.BuildComponentsNode(
        Parse("<components>"
              "<smartcomponent title=\"Playlist Live Viewport\" x=\"0\" y=\"0\" w=\"100\" h=\"100\">"
              "<liveplaylistpanel title=\"Live\" x=\"0\" y=\"0\" w=\"100\" h=\"30\"/></smartcomponent>"
              "<smartcomponent title=\"Playlist Content Viewport\" x=\"100\" y=\"0\" w=\"100\" h=\"100\">"
              "<liveplaylistcomponent title=\"Live Playlist Component\" x=\"0\" y=\"0\" w=\"100\" "
              "h=\"30\"/></smartcomponent>"
              "<button title=\"Stage Choose Playlist Menu Button\" x=\"0\" y=\"100\" w=\"100\" h=\"30\"/>"
              "</components>"),
        *mRoot, 0);
    const auto message = [](DeclarativeUI::SmartComponent* component)
    {
        try
        {
            component->InitAfterAllGUILoaded();
        }
        catch (const CException& error)
        {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    EXPECT_NE(message(mRoot->FindChild("Live Playlist Component", true))
                  .find("Cannot find zoomable parent of PlaylistLiveComponent(Live Playlist Component) named "
                        "Playlist Content Viewport"),
              std::string::npos);
    const std::string panel = message(mRoot->FindChild("Live", true));
    EXPECT_NE(panel.find("Mandatory component Playlist Live Viewport has wrong type."), std::string::npos)
        << panel;
}

TEST_F(PlaylistLiveWindowTest, APresetListOutsideItsViewportIsRefused)
{
    mBuilder.BuildComponentsNode(Parse("<components><liveplaylistcomponent title=\"Lonely\" x=\"0\" y=\"0\" "
                                       "w=\"100\" h=\"30\"/></components>"),
                                 *mRoot, 0);
    auto* list = dynamic_cast<PlaylistLiveComponent*>(mRoot->FindChild("Lonely", true));
    ASSERT_NE(list, nullptr);
    try
    {
        list->InitAfterAllGUILoaded();
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_NE(std::string(error.what())
                      .find("Cannot find zoomable parent of PlaylistLiveComponent(Lonely) named Playlist "
                            "Content Viewport"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
