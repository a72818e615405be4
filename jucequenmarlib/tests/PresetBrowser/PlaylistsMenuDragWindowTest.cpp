// The playlists menu in a real window, driven by real mouse events through
// the window's peer: a playlist dragged inside the menu moves, presets
// dragged from the browser onto a playlist join it, presets held over a
// playlist open it, and an export says how it went.
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "../SmartComponent/ServerPointer.h"
#include "PresetDragSupport.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "PresetBrowser/PlaylistViews/NewPlaylistButton.h"
#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textbox/TextBox.h"
#include "widgets/panels/MessagePopup.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kItemHeight = 30;
constexpr int kMenuY = 10;

class PlaylistsMenuDragWindowTest : public ButtonFixture
{
protected:
    PlaylistsMenuDragWindowTest()
    {
        mRoot = std::make_unique<DragRoot>("root");
        mRoot->setSize(kRootWidth, kRootHeight);
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        mManager.SetPresetDatabase(&mController);
        mRegistry.SetPresetManager(&mManager);
    }

    ~PlaylistsMenuDragWindowTest() override
    {
        // A case that stopped mid-drag leaves no button held for the next.
        HoldServerButton(false);
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        mRoot.reset();
    }

    std::string Factory(const std::string& preset)
    {
        return (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / preset)
            .generic_string();
    }

    /// Playlists Gig, Jazz and Rock (each with one empty song) in a menu beside a preset source;
    /// `more` describes further components, `menuLook` further attributes of the menu.
    void Show(const std::string& more = "", const std::string& menuLook = "")
    {
        std::string error;
        for (std::string name : {"Gig", "Jazz", "Rock"})
        {
            const std::string playlist = name;
            ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
            std::string song = "Song 1";
            ASSERT_TRUE(Playlists().AddSong(playlist, song, error, false)) << error;
        }
        const std::string description =
            "<components>"
            "<playlistsmenu title=\"Playlist Titles\" x=\"10\" y=\"10\" w=\"200\" h=\"40\" item-h=\"30\" "
            "text-color=\"0xFFE8E8E8\" bg-color=\"0xFF2A2A30\" item-active-color=\"0xFF3A6EA5\" "
            "text-color-active=\"0xFFFFFFFF\" dragging-line-color=\"0xFFFFD000\" " +
            menuLook +
            "/>"
            "<message-popup title=\"MessagePopup\" x=\"20\" y=\"150\" w=\"300\" h=\"120\" "
            "bg-color=\"0xFF404048\">"
            "<smartcomponent title=\"MessagePopup Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" "
            "text-color=\"0xFFFFFFFF\"/>"
            "<smartcomponent title=\"MessagePopup Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" "
            "text-color=\"0xFFE0E0E0\"/>"
            "<button title=\"MessagePopup Buttons 1\" x=\"20\" y=\"80\" w=\"100\" h=\"26\" "
            "bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>"
            "</message-popup>" +
            more + "</components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        mMenu = dynamic_cast<PlaylistsMenu*>(mRoot->FindChild("Playlist Titles", true));
        ASSERT_NE(mMenu, nullptr);
        mMessage = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
        ASSERT_NE(mMessage, nullptr);
        mMessage->Hide();
        mMenu->InitAfterAllGUILoaded();
        ASSERT_EQ(3u, mMenu->GetItemCount());
        mSource.setBounds(260, 10, 120, 40);
        mRoot->addAndMakeVisible(mSource);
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

    /// A point of item `index` (from its top) in the root.
    juce::Point<float> ItemPoint(int index, int y) const
    {
        return {100.0f, static_cast<float>(kMenuY + index * kItemHeight + y)};
    }

    juce::Point<float> SourcePoint() const { return mSource.getBounds().getCentre().toFloat(); }

    bool DragActive() const { return dynamic_cast<DragRoot&>(*mRoot).isDragAndDropActive(); }

    /// Presses at `from` and moves in steps to `to`, the button held (in the
    /// X server and JUCE's modifiers too, by SendMouse); `Release` ends it.
    void DragTo(juce::Point<float> from, juce::Point<float> to)
    {
        SendMouse(from, {});
        SendMouse(from, juce::ModifierKeys::leftButtonModifier);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i)
        {
            SendMouse(from + (to - from) * (static_cast<float>(i) / kSteps),
                      juce::ModifierKeys::leftButtonModifier);
            DeclarativeUI::Testing::PumpMessages(10);
        }
        EXPECT_TRUE(DragActive());
    }

    void Release(juce::Point<float> at)
    {
        SendMouse(at, {});
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([this] { return !DragActive(); }));
        DeclarativeUI::Testing::PumpMessages(20);
    }

    std::vector<std::string> Items() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < mMenu->GetItemCount(); ++i)
            names.push_back(mMenu->GetItem(i)->mPlaylist.mName);
        return names;
    }

    std::vector<std::string> PresetsOf(const std::string& playlist)
    {
        std::vector<PlaylistSongEntry> songs;
        Playlists().GetSongs(playlist, songs);
        std::vector<std::string> names;
        for (const PlaylistSongEntry& song : songs)
            for (const PlaylistPresetEntry& preset : song.mPresets)
                names.push_back(preset.mName);
        return names;
    }

    PlaylistController& Playlists()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    PresetDatabaseTest::TempDatabase mFile;
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    PlaylistsMenu* mMenu = nullptr;
    MessagePopup* mMessage = nullptr;
    PresetSource mSource;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(PlaylistsMenuDragWindowTest, DropIndexesFollowTheHalvesOfTheItems)
{
    Show();
    const struct
    {
        int mY;
        int mIndex;
    } cases[] = {
        {5, -1},                  // upper half of the first item: to the front
        {kItemHeight - 5, 0},     // lower half of item 0
        {2 * kItemHeight + 5, 1}, // upper half of item 2: after item 1
        {3 * kItemHeight - 5, 2}, // lower half of item 2
        {3 * kItemHeight + 5, 2}, // below the last item
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mIndex, mMenu->GetDropIndex({100, c.mY})) << c.mY;
    EXPECT_EQ(PlaylistsMenu::kNoDrop, mMenu->GetDropIndex({mMenu->getWidth() + 5, 5})) << "beside the items";
}

TEST_F(PlaylistsMenuDragWindowTest, APlaylistDraggedInsideTheMenuMovesWhereTheLineShowed)
{
    Show();
    // A press moved by less than the threshold starts no drag.
    SendMouse(ItemPoint(0, 10), {});
    SendMouse(ItemPoint(0, 10), juce::ModifierKeys::leftButtonModifier);
    SendMouse(ItemPoint(0, 10) + juce::Point<float>(0.0f, 6.0f), juce::ModifierKeys::leftButtonModifier);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_FALSE(DragActive());
    SendMouse(ItemPoint(0, 16), {});
    DeclarativeUI::Testing::PumpMessages(20);

    // Gig onto the lower half of Rock: after it.
    DragTo(ItemPoint(0, 15), ItemPoint(2, kItemHeight - 6));
    EXPECT_TRUE(mMenu->GetDraggingLine().isVisible());
    EXPECT_EQ(mMenu->getHeight() - UserPresetsViewBase::kDraggingLineHeight, mMenu->GetDraggingLine().getY());
    const juce::Image during = mRoot->createComponentSnapshot(mRoot->getLocalBounds());
    SavePng(during, "playlists_menu_drag.png");
    Release(ItemPoint(2, kItemHeight - 6));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [this] {
            return Items() == std::vector<std::string>{"Jazz", "Rock", "Gig"};
        }))
        << Items().front();
    EXPECT_FALSE(mMenu->GetDraggingLine().isVisible());

    // Rock onto the upper half of the first item: to the front.
    DragTo(ItemPoint(1, 15), ItemPoint(0, 4));
    EXPECT_EQ(0, mMenu->GetDraggingLine().getY());
    Release(ItemPoint(0, 4));
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [this] {
            return Items() == std::vector<std::string>{"Rock", "Jazz", "Gig"};
        }));
}

TEST_F(PlaylistsMenuDragWindowTest, PresetsDroppedOnAPlaylistJoinItAndRestingOverOneOpensIt)
{
    Show();
    mSource.mPaths = {Factory("Amber Bass"), Factory("Cobalt Lead")};
    DragTo(SourcePoint(), ItemPoint(1, 15));
    EXPECT_TRUE(mMenu->IsDragHovering());
    EXPECT_EQ(1, mMenu->GetDragHoverIndex());
    EXPECT_TRUE(mMenu->GetItem(1)->GetToggleState()) << "the hovered playlist shows selected";
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlists_menu_preset_hover.png");
    // Held still: the playlist opens once the hover time has passed.
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [this] { return Playlists().GetCurrentPlaylistName() == "Jazz"; }));
    Release(ItemPoint(1, 15));
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Cobalt Lead"}), PresetsOf("Jazz"));
    EXPECT_TRUE(PresetsOf("Gig").empty());
    EXPECT_FALSE(mMenu->IsDragHovering());

    // Leaving the playlist before the hover time opens nothing; a drop beside the items adds nothing.
    DragTo(SourcePoint(), ItemPoint(2, 15));
    SendMouse({static_cast<float>(mMenu->getRight() + 20), static_cast<float>(kMenuY + 75)},
              juce::ModifierKeys::leftButtonModifier);
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_FALSE(mMenu->IsDragHovering());
    Release({static_cast<float>(mMenu->getRight() + 20), static_cast<float>(kMenuY + 75)});
    EXPECT_EQ("Jazz", Playlists().GetCurrentPlaylistName());
    EXPECT_TRUE(PresetsOf("Rock").empty());
}

TEST_F(PlaylistsMenuDragWindowTest, BackOverTheOpenedPlaylistItIsTheDropTargetAgain)
{
    Show("", "item-spacing=\"8\"");
    const auto at = [this](std::size_t item, float share)
    {
        const juce::Rectangle<int> bounds = mRoot->getLocalArea(mMenu, mMenu->GetItem(item)->getBounds());
        return juce::Point<float>(static_cast<float>(bounds.getCentreX()),
                                  static_cast<float>(bounds.getY()) +
                                      share * static_cast<float>(bounds.getHeight()));
    };
    const juce::Point<float> jazz = at(1, 0.5f);
    mSource.mPaths = {Factory("Amber Bass"), Factory("Cobalt Lead")};
    DragTo(SourcePoint(), jazz);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [this] { return Playlists().GetCurrentPlaylistName() == "Jazz"; }));

    // Away from the opened playlist and back onto it in less than the hover
    // time, then held there: it is the target again and nothing else opens.
    const struct
    {
        const char* mWay;
        juce::Point<float> mVia;
    } ways[] = {
        {"through Rock", at(2, 0.5f)},
        {"through the spacing below it", at(1, 1.0f) + juce::Point<float>(0.0f, 4.0f)},
    };
    for (const auto& way : ways)
    {
        SendMouse(way.mVia, juce::ModifierKeys::leftButtonModifier);
        DeclarativeUI::Testing::PumpMessages(20);
        SendMouse(jazz, juce::ModifierKeys::leftButtonModifier);
        DeclarativeUI::Testing::PumpMessages(20);
        EXPECT_TRUE(mMenu->IsDragHovering()) << way.mWay;
        EXPECT_EQ(1, mMenu->GetDragHoverIndex()) << way.mWay;
        EXPECT_TRUE(mMenu->GetItem(1)->GetToggleState()) << way.mWay;
        EXPECT_FALSE(mMenu->GetItem(2)->GetToggleState()) << way.mWay;
        DeclarativeUI::Testing::PumpMessages(3 * PlaylistsMenu::kHoverOpenMs / 2);
        EXPECT_EQ("Jazz", Playlists().GetCurrentPlaylistName())
            << way.mWay << ": only the playlist under the pointer opens";
    }
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlists_menu_back_over_opened.png");
    Release(jazz);
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Cobalt Lead"}), PresetsOf("Jazz"));
    EXPECT_TRUE(PresetsOf("Rock").empty());
}

TEST_F(PlaylistsMenuDragWindowTest, AnExportThatFailsSaysSoAndOneThatWorksClosesTheMessage)
{
    Show();
    const PlaylistRef gig = mMenu->GetItem(0)->mPlaylist;
    const boost::filesystem::path folder = boost::filesystem::path(mFile.Path()).parent_path();
    mMenu->FinishExport(gig, (folder / "gig.qplst").string());
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_TRUE(boost::filesystem::exists(folder / "gig.qplst"));

    mMenu->FinishExport(gig, (folder / "no such folder" / "gig.qplst").string());
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("An error occurred while exporting the bank.", mMessage->GetMessagePart()->GetText());
    SavePng(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), "playlists_menu_export_error.png");
    mMenu->FinishExport(gig, {});
    EXPECT_FALSE(mMessage->isVisible()) << "a cancelled dialog hides the message";
}

TEST_F(PlaylistsMenuDragWindowTest, PresetsDroppedOnTheNewPlaylistButtonMakeAPlaylistHoldingThem)
{
    Show("<newplaylistbutton title=\"NewPlaylist\" x=\"10\" y=\"110\" w=\"140\" h=\"30\" text=\"New\" "
         "bg-color=\"0xFF3A6EA5\" text-color=\"0xFFFFFFFF\"/>"
         "<text-input-popup title=\"TextInputPopup\" x=\"20\" y=\"150\" w=\"300\" h=\"120\" "
         "bg-color=\"0xFF404048\"><smartcomponent title=\"TextInputPopup Title\" x=\"10\" y=\"5\" w=\"280\" "
         "h=\"24\"/><smartcomponent title=\"TextInputPopup Message\" x=\"10\" y=\"30\" w=\"280\" h=\"10\"/>"
         "<button title=\"TextInputPopup Buttons 1\" x=\"20\" y=\"80\" w=\"80\" h=\"26\"/>"
         "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"40\" w=\"280\" h=\"30\" "
         "editable=\"1\"/></text-input-popup>");
    auto* button = dynamic_cast<NewPlaylistButton*>(mRoot->FindChild("NewPlaylist", true));
    auto* input = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(input, nullptr);
    input->Hide();
    button->InitAfterAllGUILoaded();
    DeclarativeUI::Testing::PumpMessages(20);

    mSource.mPaths = {Factory("Amber Bass"), Factory("Cobalt Lead")};
    const juce::Point<float> onButton = button->getBounds().getCentre().toFloat();
    DragTo(SourcePoint(), onButton);
    Release(onButton);
    ASSERT_TRUE(input->isVisible()) << "the drop asks for the new playlist's name";
    EXPECT_EQ("Playlist 1", input->GetTextBox()->GetEditor().getText().toStdString());
    input->GetTextBox()->GetEditor().setText("Dropped");
    input->onSmartComponentReturnKey(input->GetTextBox());
    EXPECT_FALSE(input->isVisible());
    std::vector<PlaylistSongEntry> songs;
    ASSERT_TRUE(Playlists().GetSongs("Dropped", songs));
    ASSERT_EQ(1u, songs.size()) << "one song holding the presets, no extra empty one";
    EXPECT_EQ((std::vector<std::string>{"Amber Bass", "Cobalt Lead"}), PresetsOf("Dropped"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
