// The playlist panel's selection and editing in a real window, driven by real
// mouse events through the window's peer: Shift and Ctrl clicks selecting
// ranges and single rows of one kind, Delete asking first, copy and paste
// from the keyboard, rows dragged inside the panel to reorder them, presets
// dragged in from another component, the rows as a source of presets, and
// songs that a file written elsewhere numbers with gaps, dragged and stepped
// by their places in the list.
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "PresetDragSupport.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/PlaylistFile.h"
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "../Preset/QuietPresetManager.h"

#include <fstream>
#include <functional>
#include <map>
#include <utility>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kRowHeight = 24;

struct ScopedModifiers
{
    explicit ScopedModifiers(juce::ModifierKeys keys) { juce::ModifierKeys::currentModifiers = keys; }
    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = {}; }
};
constexpr int kPanelY = 10;
constexpr int kNoDoubleClickMs = 1000;
// Six rows of 24 pixels with room to drop below the last.
constexpr int kRoomForSixRows = 170;

class PlaylistPanelEditingWindowTest : public ButtonFixture
{
protected:
    PlaylistPanelEditingWindowTest()
    {
        mRoot = std::make_unique<DragRoot>("root");
        mRoot->setSize(kRootWidth, kRootHeight);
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

    ~PlaylistPanelEditingWindowTest() override
    {
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mRoot.reset();
    }

    std::string Factory(const std::string& bank, const std::string& preset)
    {
        return (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / bank / preset)
            .generic_string();
    }

    /// "Gig": song A (Amber Bass, Basalt Pad), song B (Cobalt Lead), opened
    /// in a panel of that height.
    void Show(int panelHeight = 130)
    {
        std::string error;
        std::string name = "Gig";
        ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
        for (std::string song : {"A", "B"})
        {
            ASSERT_TRUE(Playlists().AddSong("Gig", song, error, false)) << error;
            if (song == "A")
                Playlists().AddPresetFiles(
                    {Factory("Voltage Garden", "Amber Bass"), Factory("Voltage Garden", "Basalt Pad")},
                    "Gig");
            else
                Playlists().AddPresetFiles({Factory("Voltage Garden", "Cobalt Lead")}, "Gig");
        }
        const std::string description =
            "<components>"
            "<zoomablecomponent title=\"Playlist Zoomable\" x=\"10\" y=\"10\" w=\"230\" h=\"" +
            std::to_string(panelHeight) +
            "\" "
            "attached_comp=\"Playlist\" zooming=\"0\">"
            "<playlistcomponent title=\"Playlist\" x=\"0\" y=\"0\" w=\"230\" h=\"30\" item-h=\"24\" "
            "dragging-line-color=\"0xFFFFD000\" item-active-color=\"0xFFC07020\" text-color=\"0xFFE6E6E6\" "
            "text-color-active=\"0xFFFFFFFF\" text-color-grey=\"0xFFA0A0A8\"/></zoomablecomponent>"
            "<message-popup title=\"MessagePopup\" x=\"50\" y=\"150\" w=\"300\" h=\"140\" "
            "bg-color=\"0xFF404048\">"
            "<smartcomponent title=\"MessagePopup Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" "
            "text-color=\"0xFFFFFFFF\"/>"
            "<smartcomponent title=\"MessagePopup Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" "
            "text-color=\"0xFFE0E0E0\"/>"
            "<button title=\"MessagePopup Buttons 1\" x=\"20\" y=\"100\" w=\"80\" h=\"26\" "
            "bg-color=\"0xFF6060A0\" "
            "text-color=\"0xFFFFFFFF\"/>"
            "<button title=\"MessagePopup Buttons 2\" x=\"120\" y=\"100\" w=\"80\" h=\"26\" "
            "bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>"
            "</message-popup>"
            "<text-input-popup title=\"TextInputPopup\" x=\"50\" y=\"150\" w=\"300\" h=\"140\" "
            "bg-color=\"0xFF404048\">"
            "<smartcomponent title=\"TextInputPopup Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" "
            "text-color=\"0xFFFFFFFF\"/>"
            "<smartcomponent title=\"TextInputPopup Message\" x=\"10\" y=\"28\" w=\"280\" h=\"20\" "
            "text-color=\"0xFFE0E0E0\"/>"
            "<button title=\"TextInputPopup Buttons 1\" x=\"20\" y=\"100\" w=\"80\" h=\"26\" "
            "bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>"
            "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"50\" w=\"280\" h=\"30\" "
            "editable=\"1\" "
            "bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        if (auto* zoomable =
                dynamic_cast<DeclarativeUI::SmartComponent*>(mRoot->FindChild("Playlist Zoomable", true)))
            zoomable->LayoutChildren();
        mPanel = dynamic_cast<PlaylistComponent*>(mRoot->FindChild("Playlist", true));
        ASSERT_NE(mPanel, nullptr);
        mMessage = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
        ASSERT_NE(mMessage, nullptr);
        mMessage->Hide();
        mInput = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
        ASSERT_NE(mInput, nullptr);
        mInput->Hide();
        mPanel->InitAfterAllGUILoaded();
        for (const char* signal :
             {"ItemDropped", "RenamePresetDone", "RenamePlaylist", "DeletePlaylist", "ExportPlaylist"})
            ASSERT_TRUE(mSignals.Listen(*mPanel, signal, std::string(signal) + " "));
        Playlists().SetCurrentPlaylist("Gig");
        ASSERT_EQ(5u, mPanel->GetRowCount());
        mSource.setBounds(260, 10, 120, 40);
        mRoot->addAndMakeVisible(mSource);
        // Opaque, the window shows what the root paints: its own background.
        mRoot->SetBackgroundColour(juce::Colour(0xFF181818u));
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        DeclarativeUI::Testing::PumpMessages(100);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(*mRoot, position, mods, mTime += 50);
    }

    /// A point of row `row` (from its top) in the root.
    juce::Point<float> RowPoint(int row, int y = kRowHeight / 2) const
    {
        return {100.0f, static_cast<float>(kPanelY + row * kRowHeight + y)};
    }

    /// A click with the keyboard modifiers held (JUCE reads them from its current modifiers).
    void ClickRow(int row, juce::ModifierKeys keys = {})
    {
        const ScopedModifiers held(keys);
        // Far enough from the last click to be no double click.
        mTime += kNoDoubleClickMs;
        const juce::Point<float> at = RowPoint(row);
        SendMouse(at, keys);
        SendMouse(at, keys.withFlags(juce::ModifierKeys::leftButtonModifier));
        SendMouse(at, keys);
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// Presses at `from`, drags in steps to `to` and releases there. Every
    /// synthetic event also moves the real pointer, and the window system
    /// reports that move as an event of its own, carrying the buttons JUCE
    /// believes are down: the button is held there too for the whole drag,
    /// or such a report, arriving whenever the display connection is next
    /// flushed (sooner on a slow run), drops the drag where it happens to be.
    void Drag(juce::Point<float> from, juce::Point<float> to)
    {
        auto* container = dynamic_cast<DragRoot*>(mRoot.get());
        SendMouse(from, {});
        {
            const ScopedModifiers held(juce::ModifierKeys::leftButtonModifier);
            SendMouse(from, juce::ModifierKeys::leftButtonModifier);
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i)
            {
                SendMouse(from + (to - from) * (static_cast<float>(i) / kSteps),
                          juce::ModifierKeys::leftButtonModifier);
                DeclarativeUI::Testing::PumpMessages(10);
            }
            EXPECT_TRUE(container->isDragAndDropActive()) << "the drag started";
            mDuringDrag = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
            // The drag's picture: the root's one child that is no widget of the GUI.
            mImageDuringDrag = {};
            for (juce::Component* child : mRoot->getChildren())
                if (dynamic_cast<DeclarativeUI::SmartComponent*>(child) == nullptr)
                    mImageDuringDrag = child->getBounds();
            mTargetDuringDrag = mPanel->GetDropTargetIndex();
            SendMouse(to, {});
        }
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([container]
                                                              { return !container->isDragAndDropActive(); }));
        DeclarativeUI::Testing::PumpMessages(30);
    }

    void Type(const std::string& text)
    {
        ASSERT_TRUE(mInput->isVisible());
        mInput->GetTextBox()->GetEditor().setText(text);
        mInput->onSmartComponentReturnKey(mInput->GetTextBox());
        DeclarativeUI::Testing::PumpMessages(20);
    }

    std::string Input() const { return mInput->GetTextBox()->GetEditor().getText().toStdString(); }

    void RunSlot(const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(mPanel->GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void()>>(slot.mValue)();
        DeclarativeUI::Testing::PumpMessages(20);
    }

    /// Rewrites "Gig"'s file as one written elsewhere may be; a scan reads
    /// it again, as at the next start.
    void RewriteFile(const std::function<void(nlohmann::json&)>& edit)
    {
        const boost::filesystem::path file =
            mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Playlists" / "Gig" / "Gig.json";
        nlohmann::json document;
        {
            std::ifstream in(file.string(), std::ios::binary);
            document = nlohmann::json::parse(in);
        }
        edit(document);
        std::ofstream(file.string(), std::ios::binary | std::ios::trunc) << document.dump();
        mController.populateDatabase(true);
        Playlists().RefreshCurrentPlaylist();
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// "Gig" with an empty song C after B, its songs then numbered in its file
    /// as one written elsewhere may number them: A 0, B 7, C 2, so the list
    /// shows A C B.
    void ShowWithSongsNumberedWithGaps()
    {
        ASSERT_NO_FATAL_FAILURE(Show(kRoomForSixRows));
        std::string error;
        std::string song = "C";
        ASSERT_TRUE(Playlists().AddSong("Gig", song, error, false)) << error;
        RewriteFile(
            [](nlohmann::json& document)
            {
                const std::map<std::string, int> numbers{{"A", 0}, {"B", 7}, {"C", 2}};
                for (nlohmann::json& entry : document["songs"])
                    entry["idx"] = numbers.at(entry["name"].get<std::string>());
            });
        ASSERT_EQ((std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "C", "B", "  Cobalt Lead"}),
                  Songs());
        ASSERT_EQ(6u, mPanel->GetRowCount());
    }

    std::vector<std::string> Songs()
    {
        std::vector<PlaylistSongEntry> songs;
        Playlists().GetSongs("Gig", songs);
        std::vector<std::string> names;
        for (const PlaylistSongEntry& song : songs)
        {
            names.push_back(song.mName);
            for (const PlaylistPresetEntry& preset : song.mPresets)
                names.push_back("  " + preset.mName);
        }
        return names;
    }

    PlaylistController& Playlists()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    PresetDatabaseTest::TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    PlaylistComponent* mPanel = nullptr;
    MessagePopup* mMessage = nullptr;
    TextInputPopup* mInput = nullptr;
    DeclarativeUI::Testing::Recorder mSignals;
    PresetSource mSource;
    juce::Image mDuringDrag;
    /// Where the drag's picture was, in the root, when the pointer reached the drop point.
    juce::Rectangle<int> mImageDuringDrag;
    int mTargetDuringDrag = -1;
    juce::int64 mTime = juce::Time::currentTimeMillis();
    std::vector<std::string> mLoaded;
};

const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);

TEST_F(PlaylistPanelEditingWindowTest, ShiftAndCtrlClicksSelectRowsOfOneKind)
{
    Show();
    // Rows: 0 "A", 1 Amber Bass, 2 Basalt Pad, 3 "B", 4 Cobalt Lead.
    const struct
    {
        int mRow;
        juce::ModifierKeys mKeys;
        std::set<int> mSelection;
        int mKind;
        int mLast;
    } steps[] = {
        {1, {}, {1}, PlaylistComponent::kPresets, 1},
        {4, kShift, {1, 2, 4}, PlaylistComponent::kPresets, 4}, // the header between is skipped
        {2, kCtrl, {1, 4}, PlaylistComponent::kPresets, -1},    // Ctrl takes a selected row out
        {2, kCtrl, {1, 2, 4}, PlaylistComponent::kPresets, 2},  // and puts it back
        {3, kCtrl, {3}, PlaylistComponent::kSongs, 3},          // a row of the other kind replaces them
        {0, kShift, {0, 3}, PlaylistComponent::kSongs, 0},      // a range of songs skips the presets
        {1, {}, {1}, PlaylistComponent::kPresets, 1},
        {3, kShift, {1, 2}, PlaylistComponent::kSongs, 3}, // the header clicked stays out
    };
    const std::size_t loadsBefore = mLoaded.size();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mRow);
        ClickRow(step.mRow, step.mKeys);
        EXPECT_EQ(step.mSelection, mPanel->GetSelection());
        EXPECT_EQ(step.mKind, mPanel->GetSelectionKind());
        EXPECT_EQ(step.mLast, mPanel->GetLastSelectedIndex());
    }
    EXPECT_EQ(loadsBefore + 2, mLoaded.size()) << "only the plain clicks on presets load";
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlist_panel_range.png");

    // The last click was on an unselected header: Delete asks about that one song only.
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete 1 Song ?\n", mMessage->GetMessagePart()->GetText());
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(1).mButton);
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_EQ((std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "B", "  Cobalt Lead"}), Songs())
        << "cancelled";
}

TEST_F(PlaylistPanelEditingWindowTest, DeleteAsksFirstAndCopyPasteGoAfterTheSelection)
{
    Show();
    ClickRow(1);
    ClickRow(2, kShift);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete 2 Presets ?\n", mMessage->GetMessagePart()->GetText());
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlist_panel_delete.png");
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "  Cobalt Lead"}), Songs());
    ASSERT_EQ(3u, mPanel->GetRowCount());

    ClickRow(2);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress('c', kCtrl, 'c')));
    ClickRow(0);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress('v', kCtrl, 'v')));
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ((std::vector<std::string>{"A", "  Cobalt Lead", "B", "  Cobalt Lead"}), Songs())
        << "pasted after the selected header";
    ClickRow(1);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress('d', kCtrl, 'd')));
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ((std::vector<std::string>{"A", "  Cobalt Lead", "  Cobalt Lead", "B", "  Cobalt Lead"}),
              Songs());
    EXPECT_FALSE(mPanel->keyPressed(juce::KeyPress('x', kCtrl, 'x')));
}

// Ctrl+C, Ctrl+V and Ctrl+D reach the panel through the window's peer in the
// forms the window systems give them: X11 hands the control character as the
// text (3 for Ctrl+C) and the letter as the key code, Windows no text and the
// capital letter.
TEST_F(PlaylistPanelEditingWindowTest, CtrlLettersWorkInTheFormsTheWindowSystemsSendThem)
{
    Show();
    juce::ComponentPeer* peer = mRoot->getPeer();
    ASSERT_NE(peer, nullptr);
    struct Form
    {
        const char* mSystem;
        bool mCapitalCode;
        bool mControlText;
    };
    const Form forms[] = {{"X11", false, true}, {"Windows", true, false}};
    const auto press = [&](const Form& form, char letter)
    {
        const ScopedModifiers held(kCtrl);
        const int code = form.mCapitalCode ? letter - 'a' + 'A' : letter;
        const juce::juce_wchar text = form.mControlText ? static_cast<juce::juce_wchar>(letter - 'a' + 1) : 0;
        const bool used = peer->handleKeyPress(code, text);
        DeclarativeUI::Testing::PumpMessages(30);
        return used;
    };
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.mSystem);
        const std::size_t before = Songs().size();
        ClickRow(1);
        EXPECT_TRUE(press(form, 'c')) << "copy";
        ClickRow(0);
        EXPECT_TRUE(press(form, 'v')) << "paste";
        EXPECT_EQ(before + 1, Songs().size()) << "pasted after the header";
        ClickRow(1);
        EXPECT_TRUE(press(form, 'd')) << "duplicate";
        EXPECT_EQ(before + 2, Songs().size()) << "duplicated";
    }
}

// Removing songs takes their copies' rows with them; the database entries that
// no preset uses any more are swept then, as after any other deletion.
TEST_F(PlaylistPanelEditingWindowTest, DeletingSongsSweepsTheEntriesNoPresetUsesAnyMore)
{
    Show();
    Database& database = mController.GetModel().GetDatabase();
    const auto designers = [&database]
    { return database.QueryInt("SELECT COUNT(*) FROM Sound_Designers WHERE name = 'Nobody'"); };
    ASSERT_EQ(0, database.Execute({"INSERT INTO Sound_Designers (name) VALUES ('Nobody')", {}}));
    ASSERT_EQ(1, designers());

    ClickRow(3);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete 1 Song ?\n", mMessage->GetMessagePart()->GetText());
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ((std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad"}), Songs());
    EXPECT_EQ(0, designers());
}

TEST_F(PlaylistPanelEditingWindowTest, RowsDraggedInsideThePanelMoveAndSongsLandOnSongBoundaries)
{
    Show();
    // Cobalt Lead onto the upper half of Amber Bass: after the header of A.
    Drag(RowPoint(4), RowPoint(1, 4));
    EXPECT_EQ((std::vector<std::string>{"A", "  Cobalt Lead", "  Amber Bass", "  Basalt Pad", "B"}), Songs());
    SavePng(mDuringDrag, "playlist_panel_drag_inside.png");

    // Song B (now row 4) onto the upper half of the first row: before song A.
    Drag(RowPoint(4), RowPoint(0, 3));
    EXPECT_EQ((std::vector<std::string>{"B", "A", "  Cobalt Lead", "  Amber Bass", "  Basalt Pad"}), Songs());
}

// A song is dragged to the place the list shows, whatever the numbers its
// file gives the songs: after the song it is dropped on, or to the end.
struct SongDropCase
{
    const char* mWhere;
    int mRow;
    std::vector<std::string> mSongs;
};

class SongDropOverGapsTest : public PlaylistPanelEditingWindowTest,
                             public ::testing::WithParamInterface<SongDropCase>
{
};

TEST_P(SongDropOverGapsTest, SongsNumberedWithGapsInTheirFileLandWhereTheyAreDropped)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithSongsNumberedWithGaps());
    // Song A's header onto the lower part of the row.
    Drag(RowPoint(0), RowPoint(GetParam().mRow, kRowHeight - 4));
    EXPECT_EQ(GetParam().mSongs, Songs());
}

// Rows: A(0) Amber Bass(1) Basalt Pad(2) C(3) B(4) Cobalt Lead(5).
INSTANTIATE_TEST_SUITE_P(
    Cases, SongDropOverGapsTest,
    ::testing::Values(
        SongDropCase{"AfterC", 3, {"C", "A", "  Amber Bass", "  Basalt Pad", "B", "  Cobalt Lead"}},
        SongDropCase{
            "AfterTheLastSong", 5, {"C", "B", "  Cobalt Lead", "A", "  Amber Bass", "  Basalt Pad"}}),
    [](const ::testing::TestParamInfo<SongDropCase>& info) { return std::string(info.param.mWhere); });

// The keyboards' song steps and the current song's name count a song by its
// place in the list, whatever the numbers its file gives the songs; an empty
// song is passed over.
TEST_F(PlaylistPanelEditingWindowTest, SongStepsAndTheCurrentSongFollowTheListOverGapsInTheFile)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithSongsNumberedWithGaps());
    ASSERT_TRUE(Playlists().SelectSongPreset(0, 0, false));
    struct Step
    {
        bool mNext;
        const char* mLoaded;
        const char* mSong;
    };
    for (const Step& step : std::vector<Step>{
             {true, "Cobalt Lead", "B"}, {true, "Amber Bass", "A"}, {false, "Cobalt Lead", "B"}})
    {
        SCOPED_TRACE(std::string(step.mNext ? "next to " : "previous to ") + step.mSong);
        const std::size_t loads = mLoaded.size();
        Playlists().SelectAdjacentSong(step.mNext);
        ASSERT_EQ(loads + 1, mLoaded.size());
        EXPECT_EQ(step.mLoaded, mLoaded.back());
        EXPECT_EQ((std::pair<std::string, std::string>{step.mSong, step.mLoaded}),
                  Playlists().GetCurrentSongAndPreset());
        EXPECT_EQ(step.mSong, Playlists().GetCurrentSongName());
    }
}

// A file written elsewhere may number a song's presets with gaps (4 and 9);
// the rows still number them 1, 2 by their places, and are named by their
// entry's index.
TEST_F(PlaylistPanelEditingWindowTest, PresetRowsAreNumberedByTheirPlacesWhateverTheirFileSays)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    RewriteFile(
        [](nlohmann::json& document)
        {
            for (nlohmann::json& song : document["songs"])
                for (nlohmann::json& preset : song["presets"])
                    preset["idx"] = 3 + 5 * preset["idx"].get<int>();
        });
    ASSERT_EQ(5u, mPanel->GetRowCount());
    const std::vector<int> places = {-1, 0, 1, -1, 0};
    for (std::size_t row = 0; row < places.size(); ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ("Playlist_Item_" + std::to_string(row), mPanel->GetRow(row)->getName().toStdString());
        if (auto* preset = dynamic_cast<PresetsDetailComponent*>(mPanel->GetRow(row)))
            EXPECT_EQ(places[row], preset->mPreset.mIdx);
        else
            EXPECT_EQ(-1, places[row]) << "a song header";
    }
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlist_panel_numbers_by_place.png");
}

// The picture of the dragged rows starts where the rows are: it is placed
// by the pointer's place in the row when the drag begins (8 pixels or more
// from the press), and follows the pointer from there.
TEST_F(PlaylistPanelEditingWindowTest, TheDragPictureStartsOverTheDraggedRows)
{
    Show();
    ClickRow(1);
    ClickRow(2, kShift);
    // Pressed 12 pixels into row 1; the first step of the drag, 10 pixels
    // down, starts it with the pointer 22 pixels into the row.
    const juce::Point<float> to = RowPoint(1) + juce::Point<float>(0.0f, 80.0f);
    Drag(RowPoint(1), to);
    SavePng(mDuringDrag, "playlist_panel_drag_picture.png");
    ASSERT_FALSE(mImageDuringDrag.isEmpty()) << "the picture was found";
    EXPECT_EQ(2 * kRowHeight, mImageDuringDrag.getHeight()) << "both selected rows";
    EXPECT_EQ(mPanel->getWidth(), mImageDuringDrag.getWidth());
    EXPECT_EQ(static_cast<int>(to.y) - 22, mImageDuringDrag.getY());
    EXPECT_EQ(mRoot->getLocalPoint(mPanel, juce::Point<int>()).x, mImageDuringDrag.getX());
}

TEST_F(PlaylistPanelEditingWindowTest, PresetsDroppedFromElsewhereLandAfterThePointedRow)
{
    Show();
    mSource.mPaths = {Factory("Patch Stories", "Drift Bass")};
    const juce::Point<float> from =
        mRoot->getLocalPoint(&mSource, mSource.getLocalBounds().getCentre()).toFloat();
    // The lower half of header B: at the start of song B; the header shows the target meanwhile.
    Drag(from, RowPoint(3, 18));
    EXPECT_EQ(3, mTargetDuringDrag);
    SavePng(mDuringDrag, "playlist_panel_drop_over.png");
    const juce::Point<int> line = mRoot->getLocalPoint(mPanel, juce::Point<int>(220, 4 * kRowHeight));
    EXPECT_EQ(juce::Colour(0xFFFFD000), mDuringDrag.getPixelAt(line.x, line.y)) << "the line below the row";
    EXPECT_EQ(
        (std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "B", "  Drift Bass", "  Cobalt Lead"}),
        Songs());
    EXPECT_EQ(-1, mPanel->GetDropTargetIndex());
    EXPECT_FALSE(mPanel->GetDraggingLine().isVisible());

    // Beside the rows (outside their horizontal extent) above the last row: no drop.
    Drag(from, {mRoot->getLocalPoint(mPanel, juce::Point<int>(mPanel->getWidth() + 5, 30)).toFloat()});
    EXPECT_EQ(6u, mPanel->GetRowCount());
}

// A dropped preset that cannot be copied into the playlist (its file is gone)
// adds no entry: only the copies that were made move to the drop place, and
// the last song, where the copies are first added, keeps its own presets.
TEST_F(PlaylistPanelEditingWindowTest, PresetsThatCannotBeCopiedMoveNoOtherEntry)
{
    Show();
    mSource.mPaths = {Factory("Patch Stories", "Drift Bass"), Factory("Patch Stories", "Gone Away")};
    const juce::Point<float> from =
        mRoot->getLocalPoint(&mSource, mSource.getLocalBounds().getCentre()).toFloat();
    // The lower half of header A: at the start of song A.
    Drag(from, RowPoint(0, 18));
    EXPECT_EQ(
        (std::vector<std::string>{"A", "  Drift Bass", "  Amber Bass", "  Basalt Pad", "B", "  Cobalt Lead"}),
        Songs());
    EXPECT_EQ(6u, mPanel->GetRowCount());
}

// A song header clicked before (the selection holds songs) changes nothing
// for presets dragged in from elsewhere: they land where the line showed,
// not on a song boundary as songs moved inside the panel do.
TEST_F(PlaylistPanelEditingWindowTest, PresetsFromElsewhereLandAtTheLineWhileSongsAreSelected)
{
    Show();
    const juce::Point<float> from =
        mRoot->getLocalPoint(&mSource, mSource.getLocalBounds().getCentre()).toFloat();
    const struct
    {
        std::string mPreset;
        int mSongHeader;
        juce::Point<float> mDrop;
        std::vector<std::string> mSongs;
    } cases[] = {
        // The lower half of Amber Bass: right after it.
        {Factory("Patch Stories", "Drift Bass"),
         3,
         RowPoint(1, 18),
         {"A", "  Amber Bass", "  Drift Bass", "  Basalt Pad", "B", "  Cobalt Lead"}},
        // The upper half of the first row: at the start of the first song.
        {Factory("Voltage Garden", "Cobalt Lead"),
         4,
         RowPoint(0, 4),
         {"A", "  Cobalt Lead", "  Amber Bass", "  Drift Bass", "  Basalt Pad", "B", "  Cobalt Lead"}},
    };
    for (const auto& c : cases)
    {
        mSource.mPaths = {c.mPreset};
        ClickRow(c.mSongHeader);
        ASSERT_EQ(PlaylistComponent::kSongs, mPanel->GetSelectionKind());
        Drag(from, c.mDrop);
        EXPECT_EQ(c.mSongs, Songs()) << c.mDrop.toString();
    }
}

TEST_F(PlaylistPanelEditingWindowTest, SongRowsHintAtDroppingPresetsWhileTheMouseIsOverThem)
{
    Show();
    ASSERT_TRUE(mSignals.Listen(*mPanel, "NewTooltipMessage", "hint "));
    const std::string hint = "hint Drag & Drop presets from the presets list";
    // The hint that stands once the pointer rests somewhere (the window
    // system may report a move twice: only the last word counts).
    const auto restAt = [this](juce::Point<float> at)
    {
        mSignals.mCalls.clear();
        SendMouse(at, {});
        DeclarativeUI::Testing::PumpMessages(20);
        return mSignals.mCalls.empty() ? std::string("(none)") : mSignals.mCalls.back();
    };
    restAt({5.0f, 5.0f}); // wherever an earlier test left the pointer
    EXPECT_EQ(hint, restAt(RowPoint(0))) << "over song A";
    EXPECT_EQ("hint ", restAt(RowPoint(1))) << "over a preset of A";
    EXPECT_NE(hint, restAt(RowPoint(2))) << "from preset to preset";
    EXPECT_EQ(hint, restAt(RowPoint(3))) << "over song B";
    EXPECT_EQ("hint ", restAt({5.0f, 5.0f})) << "out of the panel";
}

TEST_F(PlaylistPanelEditingWindowTest, SelectedPresetRowsAreAPresetSource)
{
    Show();
    EXPECT_EQ(0, mPanel->GetDraggedPresetCount());
    ClickRow(1);
    ClickRow(2, kShift);
    Playlists().CopyEntries(mPanel->GetSelection());
    EXPECT_EQ(2, mPanel->GetDraggedPresetCount());
    const std::vector<DraggedPreset> presets = mPanel->GetDraggedPresets();
    ASSERT_EQ(2u, presets.size());
    EXPECT_EQ("Amber Bass", presets[0].mPreset.mId.mName);
    EXPECT_EQ("Basalt Pad", presets[1].mPreset.mId.mName);
    EXPECT_EQ(Playlists().GetEntries()[1].mPath, mPanel->GetFirstDraggedPresetPath());
    ClickRow(3);
    EXPECT_EQ(0, mPanel->GetDraggedPresetCount()) << "songs are no presets";
    EXPECT_TRUE(mPanel->GetDraggedPresets().empty());
}

TEST_F(PlaylistPanelEditingWindowTest, TheShownEntryIsScrolledToTheMiddleOfTheViewport)
{
    Show();
    // The panel's own zoomable scrolls it, made 50 pixels high here.
    auto* zoomable = dynamic_cast<ZoomableComponent*>(mRoot->FindChild("Playlist Zoomable", true));
    ASSERT_NE(zoomable, nullptr);
    zoomable->setBounds(10, 10, 230, 50);
    juce::Viewport& viewport = zoomable->GetViewport();
    viewport.setBounds(zoomable->getLocalBounds());
    viewport.setScrollBarsShown(true, false);
    ASSERT_EQ(5 * kRowHeight, mPanel->getHeight());
    ASSERT_EQ(50, viewport.getViewHeight());
    const struct
    {
        int mEntry;
        int mViewY;
    } cases[] = {
        {4, 5 * kRowHeight - 50}, // the last row: as far as the content goes
        {3, 5 * kRowHeight - 50}, // wholly in view already: no move
        {2, 2 * kRowHeight + kRowHeight / 2 - 25},
        {0, 0},
        {9, 0}, // no such row
    };
    for (const auto& c : cases)
    {
        Playlists().ShowEntry(c.mEntry);
        EXPECT_EQ(c.mViewY, viewport.getViewPositionY()) << c.mEntry;
    }
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlist_panel_scrolled.png");
}

// Presets dragged over the panel near an edge of its zoomable have the
// zoomable scroll, after its delay, until the pointer leaves the edge zone
// or the panel. The moves come as the window's drag container sends them.
TEST_F(PlaylistPanelEditingWindowTest, ADragNearTheZoomablesEdgesScrollsThePanel)
{
    Show();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(mRoot->FindChild("Playlist Zoomable", true));
    ASSERT_NE(zoomable, nullptr);
    zoomable->setBounds(10, 10, 230, 50);
    juce::Viewport& viewport = zoomable->GetViewport();
    viewport.setBounds(zoomable->getLocalBounds());
    ASSERT_EQ(5 * kRowHeight, mPanel->getHeight());
    mSource.mPaths = {Factory("Patch Stories", "Drift Bass")};
    // A move of the drag over the zoomable's point (90, y), in the panel's coordinates.
    const auto moveAt = [zoomable, this](int y)
    {
        const juce::Point<int> at = mPanel->getLocalPoint(zoomable, juce::Point<int>(90, y));
        mPanel->itemDragMove(juce::DragAndDropTarget::SourceDetails("ROW_PRESET_DRAG", &mSource, at));
    };
    const struct
    {
        const char* mWhere;
        int mY;
        int mStep;
    } moves[] = {
        {"near the bottom edge", 46, ZoomableComponent::kAutoScrollStep},
        {"in the middle", 25, 0},
        {"near the top edge", 3, -ZoomableComponent::kAutoScrollStep},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.mWhere);
        moveAt(move.mY);
        EXPECT_EQ(move.mStep, zoomable->GetAutoScrollStep());
        if (move.mStep > 0)
        {
            // After the zoomable's delay the rows move up under the pointer.
            EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
                [&viewport] { return viewport.getViewPositionY() > 0; }));
            SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()),
                    "playlist_panel_drag_scroll.png");
        }
    }
    // Leaving the panel leaves the edge zone too.
    mPanel->itemDragExit(juce::DragAndDropTarget::SourceDetails("ROW_PRESET_DRAG", &mSource, {}));
    EXPECT_EQ(0, zoomable->GetAutoScrollStep());
    EXPECT_EQ(5u, mPanel->GetRowCount()) << "nothing was dropped";
}

TEST_F(PlaylistPanelEditingWindowTest, NamePopUpsAddAndRenameSongsAndPresets)
{
    Show();
    RunSlot("CreateNewSong");
    EXPECT_EQ("Song 1", Input()) << "the first free song name";
    Type("A");
    EXPECT_EQ((std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "B", "  Cobalt Lead", "A (1)"}),
              Songs())
        << "a taken name is made unique";

    // A double click on a song header renames it; a taken name is refused in the message pop-up.
    const juce::Point<float> header = RowPoint(3);
    for (int click = 0; click < 2; ++click)
    {
        SendMouse(header, juce::ModifierKeys::leftButtonModifier);
        SendMouse(header, {});
    }
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ("B", Input());
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlist_panel_rename_song.png");
    Type("A");
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Error", mMessage->GetTitlePart()->GetText());
    mMessage->Hide();
    mPanel->ShowRenameSongPopup("B");
    Type("Encore");
    EXPECT_EQ("Encore", Songs()[3]);

    // Renaming the loaded preset tells the GUI its new name.
    ClickRow(2);
    mSignals.mCalls.clear();
    mPanel->ShowRenamePresetPopup(Playlists().GetEntries()[2].mPreset);
    EXPECT_EQ("Basalt Pad", Input());
    Type("Slow Pad");
    EXPECT_EQ("  Slow Pad", Songs()[2]);
    EXPECT_EQ((std::vector<std::string>{"RenamePresetDone Slow Pad"}), mSignals.mCalls);
}

TEST_F(PlaylistPanelEditingWindowTest, TheMenusOfferWhatTheSelectionAllows)
{
    Show();
    using Items = std::vector<std::pair<int, bool>>;
    using P = PlaylistComponent;
    ClickRow(1);
    EXPECT_EQ((Items{{P::kRenameRow, true},
                     {P::kCopyRows, true},
                     {P::kPasteRows, false},
                     {P::kDeleteRows, true},
                     {P::kDuplicateRows, true}}),
              mPanel->GetRowMenuItems(1));
    mPanel->OnRowMenuResult(1, P::kCopyRows);
    EXPECT_EQ((Items{{P::kRenameRow, true},
                     {P::kCopyRows, true},
                     {P::kPasteRows, true},
                     {P::kDeleteRows, true},
                     {P::kDuplicateRows, true}}),
              mPanel->GetRowMenuItems(4))
        << "paste once something is copied";
    ClickRow(3);
    EXPECT_EQ((Items{{P::kRenameRow, true}, {P::kPasteRows, true}, {P::kDeleteRows, true}}),
              mPanel->GetRowMenuItems(3))
        << "no copy or duplicate of songs";
    mPanel->OnRowMenuResult(3, P::kPasteRows);
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(
        (std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "B", "  Amber Bass", "  Cobalt Lead"}),
        Songs());

    // A real right click opens the row menu without waiting.
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    const juce::Point<float> at = RowPoint(1);
    SendMouse(at, juce::ModifierKeys::rightButtonModifier);
    SendMouse(at, {});
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }));
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() == before; });

    // The playlist menu's choices.
    mSignals.mCalls.clear();
    for (const int item : {int{P::kRenamePlaylist}, int{P::kExportPlaylist}, int{P::kDeletePlaylist}, 0})
        mPanel->OnPlaylistMenuResult(item);
    EXPECT_EQ((std::vector<std::string>{"RenamePlaylist ", "ExportPlaylist ", "DeletePlaylist "}),
              mSignals.mCalls);
    mPanel->OnPlaylistMenuResult(P::kSavePlaylistAs);
    EXPECT_EQ("Gig", Input());
    Type("Gig Copy");
    EXPECT_TRUE(Playlists().PlaylistExists("Gig Copy"));
}

TEST_F(PlaylistPanelEditingWindowTest, DeletingTheCurrentPresetAsksAboutItsEntryOnly)
{
    Show();
    RunSlot("DeleteSelectedPresets");
    EXPECT_FALSE(mMessage->isVisible()) << "no preset of the playlist is loaded";
    ClickRow(2);
    ClickRow(4);
    ClickRow(0, kShift);
    RunSlot("DeleteSelectedPresets");
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete 1 Preset ?\n", mMessage->GetMessagePart()->GetText());
    EXPECT_EQ(std::set<int>{4}, mPanel->GetSelection()) << "the entry of the loaded preset, Cobalt Lead";
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ((std::vector<std::string>{"A", "  Amber Bass", "  Basalt Pad", "B"}), Songs());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
