// The new-playlist button in a real window: a click (real mouse events through
// the window's peer) asks for a name in the shared text-input pop-up,
// proposing the first free "Playlist n"; confirming makes the playlist with
// one empty "Song 1", a refused name shows "Error" and keeps the input open,
// and the toolbar slot makes a playlist of the browser's selected presets.
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "UserPresets/Views/NewPlaylistButton.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class NewPlaylistButtonWindowTest : public ButtonFixture
{
protected:
    NewPlaylistButtonWindowTest()
    {
        for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
            PresetDatabaseTest::WriteFixturePreset(mController.GetModel().GetPresetsFolder(), entry);
        mController.Init(false);
        mController.ActivateList();
        mManager.SetPresetDatabase(&mController);
        mRegistry.SetPresetManager(&mManager);
    }

    ~NewPlaylistButtonWindowTest() override
    {
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
    }

    /// The pop-ups and the button, built from a description and shown in a window.
    void Show()
    {
        const auto parts = [](const std::string& name)
        {
            return "<smartcomponent title=\"" + name +
                   " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
                   "<smartcomponent title=\"" +
                   name +
                   " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"30\" text-color=\"0xFFE0E0E0\"/>"
                   "<button title=\"" +
                   name +
                   " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
                   "text-color=\"0xFFFFFFFF\"/>";
        };
        const std::string description =
            "<components><newplaylistbutton title=\"NewPlaylist\" x=\"20\" y=\"20\" w=\"140\" h=\"30\" "
            "text=\"New Playlist\" bg-color=\"0xFF3A6EA5\" text-color=\"0xFFFFFFFF\"/>"
            "<message-popup title=\"MessagePopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" bg-color=\"0xFF404048\">" +
            parts("MessagePopup") +
            "</message-popup>"
            "<text-input-popup title=\"TextInputPopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            parts("TextInputPopup") +
            "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"70\" w=\"280\" h=\"30\" editable=\"1\" "
            "bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        mButton = dynamic_cast<NewPlaylistButton*>(mRoot->FindChild("NewPlaylist", true));
        mMessage = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
        mInput = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
        ASSERT_NE(mButton, nullptr);
        ASSERT_NE(mMessage, nullptr);
        ASSERT_NE(mInput, nullptr);
        mMessage->Hide();
        mInput->Hide();
        mButton->InitAfterAllGUILoaded();
        mRoot->setOpaque(true);
        mRoot->setTopLeftPosition(40, 40);
        mRoot->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mRoot->setVisible(true);
        DeclarativeUI::Testing::PumpMessages(100);
    }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        juce::ComponentPeer* peer = mRoot->getPeer();
        ASSERT_NE(peer, nullptr);
        juce::Desktop::setMousePosition(peer->localToGlobal(position).roundToInt());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, mTime += 50);
    }

    void ClickButton()
    {
        const juce::Point<float> centre = mButton->getBounds().getCentre().toFloat();
        SendMouse(centre, {});
        SendMouse(centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
        SendMouse(centre, {});
        SendMouse({390.0f, 290.0f}, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    void Type(const std::string& text)
    {
        mInput->GetTextBox()->GetEditor().setText(text);
        mInput->onSmartComponentReturnKey(mInput->GetTextBox());
    }

    juce::Image Shot() { return mRoot->createComponentSnapshot(mRoot->getLocalBounds()); }

    PlaylistController& Playlists()
    {
        return dynamic_cast<PlaylistController&>(*mController.GetPlaylistController());
    }

    std::vector<std::string> SongsOf(const std::string& playlist)
    {
        std::vector<PlaylistSongEntry> songs;
        Playlists().GetSongs(playlist, songs);
        std::vector<std::string> names;
        for (const PlaylistSongEntry& song : songs)
        {
            names.push_back(song.mName);
            for (const PlaylistPresetEntry& preset : song.mPresets)
                names.push_back("  " + preset.mName);
        }
        return names;
    }

    PresetDatabaseTest::TempDatabase mFile;
    IPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    NewPlaylistButton* mButton = nullptr;
    MessagePopup* mMessage = nullptr;
    TextInputPopup* mInput = nullptr;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

TEST_F(NewPlaylistButtonWindowTest, AClickAsksForANameAndMakesAPlaylistWithOneEmptySong)
{
    Show();
    SavePng(Shot(), "new_playlist_button.png");
    ClickButton();
    ASSERT_TRUE(mInput->isVisible()) << "the click opens the name input";
    EXPECT_EQ("Playlist 1", mInput->GetTextBox()->GetEditor().getText().toStdString());
    const juce::Image asking = Shot();
    SavePng(asking, "new_playlist_input.png");
    EXPECT_NE(asking.getPixelAt(60, 30), asking.getPixelAt(200, 120)) << "the window is not blank";

    Type("Live Set");
    EXPECT_FALSE(mInput->isVisible());
    EXPECT_FALSE(mMessage->isVisible());
    Playlists().LoadPlaylists();
    EXPECT_EQ(std::vector<std::string>{"Live Set"}, Playlists().GetPlaylistNames());
    EXPECT_EQ(std::vector<std::string>{"Song 1"}, SongsOf("Live Set"));

    // A taken name is made unique; a refused one shows the controller's text and keeps the input.
    ClickButton();
    ASSERT_TRUE(mInput->isVisible());
    Type("");
    EXPECT_TRUE(mInput->isVisible());
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Error", mMessage->GetTitlePart()->GetText());
    SavePng(Shot(), "new_playlist_refused.png");
    mMessage->Hide();
    Type("Live Set");
    EXPECT_FALSE(mInput->isVisible());
    Playlists().LoadPlaylists();
    EXPECT_EQ((std::vector<std::string>{"Live Set", "Live Set (1)"}), Playlists().GetPlaylistNames());
}

TEST_F(NewPlaylistButtonWindowTest, TheProposedNameIsTheFirstFreePlaylistNumber)
{
    Show();
    const struct
    {
        std::vector<std::string> mExisting;
        std::string mProposed;
    } cases[] = {
        {{}, "Playlist 1"},
        {{"Playlist 2"}, "Playlist 1"},
        {{"Playlist 1"}, "Playlist 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mProposed);
        std::string error;
        for (std::string name : c.mExisting)
            ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
        EXPECT_EQ(c.mProposed, mButton->ProposeName());
    }
}

TEST_F(NewPlaylistButtonWindowTest, TheToolbarSlotMakesAPlaylistOfTheSelectedPresets)
{
    Show();
    mController.RefreshPresetList(true, true);
    const auto& rows = mController.GetModel().GetResultRows();
    ASSERT_GE(rows.size(), 2u);
    mController.GetModel().mSelectedRows = {0, 1};
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(mButton->GetSlot("NewPlaylistFromToolbar", slot));
    boost::any_cast<std::function<void()>>(slot.mValue)();
    ASSERT_TRUE(mInput->isVisible());
    Type("Picks");
    Playlists().LoadPlaylists();
    EXPECT_EQ((std::vector<std::string>{"Song 1", "  " + rows[0].mId.mName, "  " + rows[1].mId.mName}),
              SongsOf("Picks"))
        << "the presets go into one song, with no extra empty song";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
