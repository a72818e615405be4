// The playlist views in a real window, driven by real mouse events through the
// window's peer. The new-playlist button asks for a name in the shared
// text-input pop-up, proposing the first free "Playlist n"; confirming makes
// the playlist with one empty "Song 1", a refused name shows "Error" and
// keeps the input open, and the toolbar slot makes a playlist of the
// browser's selected presets. The playlists menu lists the playlists, opens
// one on a click, follows creation, renames through the text-input pop-up and
// deletes after the message pop-up's confirmation.
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"
#include "PresetBrowser/PlaylistViews/NewPlaylistButton.h"
#include "PresetBrowser/PlaylistViews/PlaylistComponent.h"
#include "PresetBrowser/PlaylistViews/PlaylistsMenu.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"
#include "../Preset/QuietPresetManager.h"
#include "../Preset/HeldMessageThread.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

class PlaylistViewsWindowTest : public ButtonFixture
{
protected:
    PlaylistViewsWindowTest()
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

    ~PlaylistViewsWindowTest() override
    {
        if (mRoot->isOnDesktop())
            mRoot->removeFromDesktop();
        // The views go before the controller they watch, as in the editor.
        mRoot.reset();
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
            "<playlistsmenu title=\"Playlist Titles\" x=\"200\" y=\"10\" w=\"180\" h=\"40\" item-h=\"30\" "
            "item-spacing=\"4\" text-font=\"DejaVu Sans\" text-fontsize=\"18\" text-color=\"0xFFE6E6E6\" "
            "item-active-color=\"0xFFC07020\"/>"
            "<smartcomponent title=\"Playlist Current Playlist Name\" x=\"10\" y=\"84\" w=\"380\" h=\"22\" "
            "text-color=\"0xFFFFFFFF\"/>"
            "<zoomablecomponent title=\"Playlist Zoomable\" x=\"10\" y=\"110\" w=\"380\" h=\"180\" "
            "attached_comp=\"Playlist\" zooming=\"0\">"
            "<playlistcomponent title=\"Playlist\" x=\"0\" y=\"0\" w=\"380\" h=\"30\" item-h=\"26\" "
            "item-active-color=\"0xFFC07020\" text-color=\"0xFFE6E6E6\" text-color-active=\"0xFFFFFFFF\" "
            "text-color-grey=\"0xFFA0A0A8\" "
            "text-fontsize=\"15\"/></zoomablecomponent>"
            "<message-popup title=\"MessagePopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            parts("MessagePopup") +
            "</message-popup>"
            "<text-input-popup title=\"TextInputPopup\" x=\"50\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            parts("TextInputPopup") +
            "<textbox title=\"TextInputPopup Text Entry\" x=\"10\" y=\"70\" w=\"280\" h=\"30\" "
            "editable=\"1\" "
            "bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/></text-input-popup></components>";
        mBuilder.BuildComponentsNode(Parse(description), *mRoot, 0);
        if (auto* zoomable =
                dynamic_cast<DeclarativeUI::SmartComponent*>(mRoot->FindChild("Playlist Zoomable", true)))
            zoomable->LayoutChildren();
        mButton = dynamic_cast<NewPlaylistButton*>(mRoot->FindChild("NewPlaylist", true));
        mMenu = dynamic_cast<PlaylistsMenu*>(mRoot->FindChild("Playlist Titles", true));
        ASSERT_NE(mMenu, nullptr);
        mPanel = dynamic_cast<PlaylistComponent*>(mRoot->FindChild("Playlist", true));
        ASSERT_NE(mPanel, nullptr);
        mMessage = dynamic_cast<MessagePopup*>(mRoot->FindChild("MessagePopup", true));
        mInput = dynamic_cast<TextInputPopup*>(mRoot->FindChild("TextInputPopup", true));
        ASSERT_NE(mButton, nullptr);
        ASSERT_NE(mMessage, nullptr);
        ASSERT_NE(mInput, nullptr);
        mMessage->Hide();
        mInput->Hide();
        mButton->InitAfterAllGUILoaded();
        mMenu->InitAfterAllGUILoaded();
        mPanel->InitAfterAllGUILoaded();
        ASSERT_TRUE(mSignals.Listen(*mMenu, "OpenPlaylistsView", "open view"));
        ASSERT_TRUE(mSignals.Listen(*mMenu, "OpenAllSoundsView", "all sounds"));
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

    void ClickAt(juce::Point<float> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        SendMouse(at, {});
        SendMouse(at, button);
        SendMouse(at, {});
        SendMouse({390.0f, 290.0f}, {});
        DeclarativeUI::Testing::PumpMessages(50);
    }

    void ClickButton() { ClickAt(mButton->getBounds().getCentre().toFloat()); }

    /// The centre of the menu's item in the root's space.
    juce::Point<float> ItemCentre(std::size_t index)
    {
        return mRoot
            ->getLocalPoint(mMenu->GetItem(index), mMenu->GetItem(index)->getLocalBounds().getCentre())
            .toFloat();
    }

    std::vector<std::string> Items()
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < mMenu->GetItemCount(); ++i)
            names.push_back(mMenu->GetItem(i)->mPlaylist.mName +
                            (mMenu->GetItem(i)->GetToggleState() ? " *" : ""));
        return names;
    }

    void MakePlaylists(std::vector<std::string> names)
    {
        std::string error;
        for (std::string& name : names)
            ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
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
    Testing::QuietPresetManager mManager;
    PresetBrowserController mController{mFile.Path(), &mManager, {"Tarvex3"}};
    NewPlaylistButton* mButton = nullptr;
    PlaylistsMenu* mMenu = nullptr;
    PlaylistComponent* mPanel = nullptr;
    DeclarativeUI::Testing::Recorder mSignals;
    MessagePopup* mMessage = nullptr;
    TextInputPopup* mInput = nullptr;
    juce::int64 mTime = juce::Time::currentTimeMillis();
    std::vector<std::string> mLoaded;
};

TEST_F(PlaylistViewsWindowTest, AClickAsksForANameAndMakesAPlaylistWithOneEmptySong)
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

TEST_F(PlaylistViewsWindowTest, TheProposedNameIsTheFirstFreePlaylistNumber)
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

TEST_F(PlaylistViewsWindowTest, TheToolbarSlotMakesAPlaylistOfTheSelectedPresets)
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

/// Keeps the presets the button would ask a name for, to look at what the slot hands on.
class RecordingNewPlaylistButton : public NewPlaylistButton
{
public:
    using NewPlaylistButton::NewPlaylistButton;
    void CreateNewPlaylist(std::vector<DraggedPreset> presets) override { mPresets = std::move(presets); }
    void RunToolbarSlot()
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(GetSlot("NewPlaylistFromToolbar", slot));
        boost::any_cast<std::function<void()>>(slot.mValue)();
    }
    std::vector<DraggedPreset> mPresets;
};

TEST_F(PlaylistViewsWindowTest, WithoutASelectionTheToolbarSlotHandsOnTheCurrentPresetAsItIs)
{
    Show();
    mController.RefreshPresetList(true, true);
    const std::vector<PresetResultRow> rows = mController.GetModel().GetResultRows();
    ASSERT_GE(rows.size(), 1u);
    const std::string savedPath = mController.GetModel().GetFilePathsAt({0}).at(0);
    PresetData saved;
    saved.mId = rows[0].mId;
    PresetData unsaved = saved;
    unsaved.mId.mName = "Never Saved";
    const struct
    {
        std::vector<int> mSelected;
        PresetData mCurrent;
        std::string mPath;
        std::string mPlaylist;
        std::vector<std::string> mSongs;
    } cases[] = {
        {{}, saved, savedPath, "Saved", {"Song 1", "  " + rows[0].mId.mName}},
        // A preset without a file is handed on too; with nothing to copy the playlist gets its first song.
        {{0}, unsaved, "", "Unsaved", {"Song 1"}},
    };
    RecordingNewPlaylistButton recorder("Recorder", &mManager, &Playlists());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mPlaylist);
        mController.GetModel().mSelectedRows = c.mSelected;
        mManager.GetCurrentPreset() = c.mCurrent;
        recorder.RunToolbarSlot();
        ASSERT_EQ(1u, recorder.mPresets.size()) << "the current preset is handed on";
        EXPECT_EQ(c.mCurrent.mId.mName, recorder.mPresets[0].mPreset.mId.mName);
        EXPECT_EQ(c.mPath, recorder.mPresets[0].mPath);

        // The real button takes that list to the name input and the controller.
        mButton->CreateNewPlaylist(recorder.mPresets);
        ASSERT_TRUE(mInput->isVisible());
        Type(c.mPlaylist);
        EXPECT_FALSE(mInput->isVisible());
        EXPECT_FALSE(mMessage->isVisible()) << "no error is shown";
        Playlists().LoadPlaylists();
        EXPECT_EQ(c.mSongs, SongsOf(c.mPlaylist));
    }
}

TEST_F(PlaylistViewsWindowTest, TheToolbarSlotNeedsTheBrowserController)
{
    Testing::QuietPresetManager bare;
    RecordingNewPlaylistButton button("Bare", &bare, &Playlists());
    try
    {
        button.RunToolbarSlot();
        ADD_FAILURE() << "no error without a browser controller";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("The preset Browser Controller hasn't been created yet", error.what());
    }
    EXPECT_TRUE(button.mPresets.empty());
}

/// A text-input pop-up whose memory, once it is destroyed, holds a pattern no
/// pointer can follow: a call that reaches it afterwards crashes at once instead
/// of landing in memory the allocator happened to leave intact. One at a time.
class PoisonedTextInputPopup : public TextInputPopup
{
public:
    using TextInputPopup::TextInputPopup;
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
};

constexpr unsigned char kPoison = 0xA5;
alignas(PoisonedTextInputPopup) unsigned char gPoisonedPopupStorage[sizeof(PoisonedTextInputPopup)];

void* PoisonedTextInputPopup::operator new(std::size_t size)
{
    if (size > sizeof(gPoisonedPopupStorage))
        throw std::bad_alloc();
    return gPoisonedPopupStorage;
}

void PoisonedTextInputPopup::operator delete(void* memory, std::size_t size)
{
    std::memset(memory, kPoison, size);
}

TEST_F(PlaylistViewsWindowTest, TheButtonAndTheSharedInputMayGoInEitherOrder)
{
    // The input first, while it asks for the button's name: the button's end leaves it alone.
    {
        auto input = std::make_unique<PoisonedTextInputPopup>(PopupsHelper::kTextInputPopupName);
        mRegistry.GetComponents()[PopupsHelper::kTextInputPopupName] = input.get();
        auto button = std::make_unique<NewPlaylistButton>("Early", &mManager, &Playlists());
        button->FindPopups(mRegistry);
        ASSERT_EQ(button->GetTextInputPopup(), input.get());
        button->CreateNewPlaylist({});
        mRegistry.GetComponents().erase(PopupsHelper::kTextInputPopupName);
        input.reset();
        button.reset();
    }

    // The button first, while its name is asked: the answer closes the input and makes nothing.
    Show();
    auto button = std::make_unique<NewPlaylistButton>("Late", &mManager, &Playlists());
    button->FindPopups(mRegistry);
    button->CreateNewPlaylist({});
    ASSERT_TRUE(mInput->isVisible());
    button.reset();
    Type("Orphan");
    EXPECT_FALSE(mInput->isVisible());
    Playlists().LoadPlaylists();
    EXPECT_TRUE(Playlists().GetPlaylistNames().empty());
}

// ---- The playlists menu ---------------------------------------------------------------------------------

TEST_F(PlaylistViewsWindowTest, TheMenuListsOpensCreatesRenamesAndDeletesPlaylists)
{
    MakePlaylists({"Gig", "Jazz"});
    Show();
    ASSERT_EQ((std::vector<std::string>{"Gig", "Jazz"}), Items());
    EXPECT_EQ(30, mMenu->GetItem(1)->getHeight());
    EXPECT_EQ(34, mMenu->GetItem(1)->getY()) << "items are item-h high, item-spacing apart";
    EXPECT_EQ(64, mMenu->getHeight()) << "the menu takes the height of its items";

    // A click opens the playlist: it shows as the open one and the GUI is asked for the playlist view.
    ClickAt(ItemCentre(1));
    EXPECT_EQ("Jazz", Playlists().GetCurrentPlaylistName());
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz *"}), Items());
    EXPECT_EQ(std::vector<std::string>{"open view"}, mSignals.mCalls);
    SavePng(Shot(), "playlists_menu_open.png");

    // A playlist made with the button joins the list.
    ClickButton();
    ASSERT_TRUE(mInput->isVisible());
    Type(mInput->GetTextBox()->GetEditor().getText().toStdString());
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz *", "Playlist 1"}), Items());

    // Rename from the item menu's choice, through the shared text input.
    mMenu->OnItemMenuResult(mMenu->GetItem(0)->mPlaylist, PlaylistsMenu::kRename);
    ASSERT_TRUE(mInput->isVisible());
    EXPECT_EQ("Gig", mInput->GetTextBox()->GetEditor().getText().toStdString());
    SavePng(Shot(), "playlists_menu_rename.png");
    Type("Big Gig");
    EXPECT_FALSE(mInput->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Big Gig", "Jazz *", "Playlist 1"}), Items());

    // A rename onto a taken name is refused in the message pop-up; the list stays.
    mMenu->OnItemMenuResult(mMenu->GetItem(0)->mPlaylist, PlaylistsMenu::kRename);
    Type("Jazz");
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Error", mMessage->GetTitlePart()->GetText());
    mMessage->Hide();
    EXPECT_EQ((std::vector<std::string>{"Big Gig", "Jazz *", "Playlist 1"}), Items());

    // Deleting asks first; deleting the open playlist sends the GUI back to all sounds.
    mSignals.mCalls.clear();
    mMenu->OnItemMenuResult(mMenu->GetItem(2)->mPlaylist, PlaylistsMenu::kDelete);
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete Playlist 1 ?", mMessage->GetMessagePart()->GetText());
    SavePng(Shot(), "playlists_menu_delete.png");
    ASSERT_NE(mMessage->GetButtonSlot(0).mButton, nullptr);
    ClickAt(mRoot
                ->getLocalPoint(mMessage->GetButtonSlot(0).mButton,
                                mMessage->GetButtonSlot(0).mButton->getLocalBounds().getCentre())
                .toFloat());
    EXPECT_FALSE(mMessage->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Big Gig", "Jazz *"}), Items());
    EXPECT_TRUE(mSignals.mCalls.empty()) << "another playlist than the open one";

    mMenu->OnItemMenuResult(mMenu->GetItem(1)->mPlaylist, PlaylistsMenu::kDelete);
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ(std::vector<std::string>{"Big Gig"}, Items());
    EXPECT_EQ(std::vector<std::string>{"all sounds"}, mSignals.mCalls);
    EXPECT_EQ("", Playlists().GetCurrentPlaylistName());
    SavePng(Shot(), "playlists_menu_after_delete.png");
}

TEST_F(PlaylistViewsWindowTest, TheMenuDuplicatesAndTheOpenPlaylistsSlotsActOnTheOpenOne)
{
    MakePlaylists({"Gig", "Jazz"});
    Show();

    // Duplicate from the item menu, through the shared text input.
    mMenu->OnItemMenuResult(mMenu->GetItem(0)->mPlaylist, PlaylistsMenu::kDuplicate);
    ASSERT_TRUE(mInput->isVisible());
    EXPECT_EQ("Duplicate Playlist", mInput->GetTitlePart()->GetText());
    EXPECT_EQ("Gig", mInput->GetTextBox()->GetEditor().getText().toStdString());
    Type("Gig Copy");
    EXPECT_FALSE(mInput->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz", "Gig Copy *"}), Items());

    // A copy under its own name is refused in the message pop-up; the input closes anyway.
    mMenu->OnItemMenuResult(mMenu->GetItem(1)->mPlaylist, PlaylistsMenu::kDuplicate);
    Type("Jazz");
    EXPECT_FALSE(mInput->isVisible());
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Error", mMessage->GetTitlePart()->GetText());
    mMessage->Hide();
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz", "Gig Copy *"}), Items());

    // The playlist panel's own menu reaches the open playlist through the menu's slots.
    ClickAt(ItemCentre(1));
    ASSERT_EQ("Jazz", Playlists().GetCurrentPlaylistName());
    const auto call = [this](const char* name)
    {
        DeclarativeUI::SignalSlotEntry slot;
        ASSERT_TRUE(mMenu->GetSlot(name, slot)) << name;
        boost::any_cast<std::function<void()>>(slot.mValue)();
    };
    call("RenameCurrentPlaylist");
    ASSERT_TRUE(mInput->isVisible());
    EXPECT_EQ("Rename Playlist", mInput->GetTitlePart()->GetText());
    EXPECT_EQ("Jazz", mInput->GetTextBox()->GetEditor().getText().toStdString());
    Type("Cool Jazz");
    EXPECT_EQ("Cool Jazz", Playlists().GetCurrentPlaylistName());
    EXPECT_EQ((std::vector<std::string>{"Gig", "Cool Jazz *", "Gig Copy"}), Items());

    mSignals.mCalls.clear();
    call("DeleteCurrentPlaylist");
    ASSERT_TRUE(mMessage->isVisible());
    EXPECT_EQ("Are you sure you want to delete Cool Jazz ?", mMessage->GetMessagePart()->GetText());
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ((std::vector<std::string>{"Gig", "Gig Copy"}), Items());
    EXPECT_EQ(std::vector<std::string>{"all sounds"}, mSignals.mCalls);

    // With no playlist open the slots ask nothing.
    call("RenameCurrentPlaylist");
    call("DeleteCurrentPlaylist");
    EXPECT_FALSE(mInput->isVisible());
    EXPECT_FALSE(mMessage->isVisible());
}

TEST_F(PlaylistViewsWindowTest, ARightClickOffersTheItemMenuAndAForcedHighlightGivesWayToAClick)
{
    MakePlaylists({"Gig", "Jazz"});
    Show();
    mMenu->SetHighlightedPlaylist(0);
    EXPECT_EQ((std::vector<std::string>{"Gig *", "Jazz"}), Items());
    ClickAt(ItemCentre(1));
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz *"}), Items())
        << "the forced highlight is cleared first";

    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    ClickAt(ItemCentre(0), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() > before; }))
        << "the item menu opens without waiting";
    EXPECT_EQ("Jazz", Playlists().GetCurrentPlaylistName()) << "a right click opens nothing";
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return desktop.getNumComponents() == before; }));

    // "ExitPlaylists" keeps the list but shows no playlist open, once the
    // controller's message has run on the message thread.
    HeldMessageThread thread;
    mManager.SetMessageThread(&thread);
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(mMenu->GetSlot("ExitPlaylists", slot));
    boost::any_cast<std::function<void()>>(slot.mValue)();
    EXPECT_FALSE(Playlists().IsPlaylistOpened());
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz *"}), Items()) << "not before the message runs";
    SavePng(Shot(), "playlists_menu_before_exit.png");
    thread.RunAll();
    EXPECT_EQ((std::vector<std::string>{"Gig", "Jazz"}), Items());
    mManager.SetMessageThread(nullptr);
    SavePng(Shot(), "playlists_menu_exit.png");
}

// ---- The playlist panel ---------------------------------------------------------------------------------

TEST_F(PlaylistViewsWindowTest, APanelWithoutItsZoomableIsRefused)
{
    DeclarativeUI::SmartComponent other("Other Root");
    other.setBounds(0, 0, 200, 100);
    mBuilder.BuildComponentsNode(
        Parse("<components><playlistcomponent title=\"Lone\" x=\"0\" y=\"0\" w=\"100\" "
              "h=\"30\"/><smartcomponent title=\"Wrong Zoomable\" x=\"0\" y=\"0\" "
              "w=\"10\" h=\"10\"/><playlistcomponent title=\"Wrong\" x=\"0\" y=\"0\" "
              "w=\"100\" h=\"30\"/></components>"),
        other, 0);
    const struct
    {
        const char* mPanel;
        const char* mError;
    } cases[] = {{"Lone", "Mandatory component Lone Zoomable not found."},
                 {"Wrong", "Mandatory component Wrong Zoomable has wrong type."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mPanel);
        auto* panel = dynamic_cast<PlaylistComponent*>(other.FindChild(c.mPanel, true));
        ASSERT_NE(panel, nullptr);
        try
        {
            panel->InitAfterAllGUILoaded();
            ADD_FAILURE() << "no error";
        }
        catch (const std::exception& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.mError), std::string::npos) << error.what();
        }
    }
}

TEST_F(PlaylistViewsWindowTest, ThePanelShowsTheOpenPlaylistAndLoadsWhatIsClickedOrSteppedTo)
{
    std::string error;
    std::string name = "Gig";
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
    const auto factory = [this](const std::string& bank, const std::string& preset)
    {
        return (mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / bank / preset)
            .generic_string();
    };
    for (std::string song : {"A", "B"})
    {
        ASSERT_TRUE(Playlists().AddSong("Gig", song, error, false)) << error;
        if (song == "A")
            Playlists().AddPresetFiles(
                {factory("Voltage Garden", "Amber Bass"), factory("Voltage Garden", "Basalt Pad")}, "Gig");
        else
            Playlists().AddPresetFiles({factory("Voltage Garden", "Cobalt Lead")}, "Gig");
    }
    Show();
    EXPECT_EQ(0u, mPanel->GetRowCount()) << "no playlist open";

    ClickAt(ItemCentre(0));
    ASSERT_EQ(5u, mPanel->GetRowCount());
    const std::vector<std::string> kinds = {"song A", "preset Amber Bass", "preset Basalt Pad", "song B",
                                            "preset Cobalt Lead"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
    {
        std::string kind;
        if (auto* song = dynamic_cast<SongDetailComponent*>(mPanel->GetRow(i)))
            kind = "song " + song->mSong.mName;
        else if (auto* preset = dynamic_cast<PresetsDetailComponent*>(mPanel->GetRow(i)))
            kind = "preset " + preset->mPreset.mName;
        EXPECT_EQ(kinds[i], kind) << i;
    }
    auto* label = mRoot->FindChild("Playlist Current Playlist Name", true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ("Gig", label->GetText());

    const auto rowCentre = [this](std::size_t row)
    {
        return mRoot->getLocalPoint(mPanel->GetRow(row), mPanel->GetRow(row)->getLocalBounds().getCentre())
            .toFloat();
    };
    ClickAt(rowCentre(2));
    EXPECT_EQ(2, Playlists().GetCurrentEntryIndex());
    ASSERT_FALSE(mLoaded.empty());
    EXPECT_EQ("Basalt Pad", mLoaded.back());
    EXPECT_TRUE(mPanel->GetRow(2)->GetToggleState());
    EXPECT_FALSE(mPanel->GetRow(1)->GetToggleState());
    const juce::Image loaded = Shot();
    SavePng(loaded, "playlist_panel_loaded.png");
    EXPECT_NE(loaded.getPixelAt(20, 110 + 26 * 2 + 13), loaded.getPixelAt(20, 110 + 26 * 1 + 13))
        << "the loaded row looks different from the others";

    const std::size_t loads = mLoaded.size();
    ClickAt(rowCentre(3));
    EXPECT_EQ(loads, mLoaded.size()) << "a song header loads nothing";

    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(4, Playlists().GetCurrentEntryIndex()) << "down steps over the header";
    EXPECT_EQ("Cobalt Lead", mLoaded.back());
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(2, Playlists().GetCurrentEntryIndex());
    EXPECT_EQ("Basalt Pad", mLoaded.back());

    // Deleting the open playlist from the menu empties the panel.
    mMenu->OnItemMenuResult(mMenu->GetItem(0)->mPlaylist, PlaylistsMenu::kDelete);
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ(0u, mPanel->GetRowCount());
}

// The rows take their looks from the panel's description: the grey of the
// numbers and types, the panel's font (larger for song headers) and the item
// height; the panel is as high as its rows, and never lower than 10 pixels.
TEST_F(PlaylistViewsWindowTest, RowsTakeThePanelsLooksAndThePanelIsAsHighAsItsRows)
{
    std::string error;
    std::string name = "Gig";
    ASSERT_TRUE(Playlists().CreatePlaylist(name, error, false)) << error;
    std::string song = "A";
    ASSERT_TRUE(Playlists().AddSong("Gig", song, error, false)) << error;
    Playlists().AddPresetFiles(
        {(mController.GetModel().GetPresetsFolder() / "Tarvex3" / "Factory" / "Voltage Garden" / "Amber Bass")
             .generic_string()},
        "Gig");
    Show();
    EXPECT_EQ(0u, mPanel->GetRowCount());
    EXPECT_EQ(10, mPanel->getHeight()) << "an empty panel without a minimum-height component";

    // The menu's items are written in the menu's own font.
    EXPECT_FLOAT_EQ(18.0f, mMenu->GetItem(0)->GetTextPart().GetScaledFontSize());
    EXPECT_EQ("DejaVu Sans", mMenu->GetItem(0)->GetTextPart().GetFont().getTypefaceName().toStdString());
    SavePng(Shot(), "playlists_menu_font.png");

    ClickAt(ItemCentre(0));
    ASSERT_EQ(2u, mPanel->GetRowCount());
    auto* header = dynamic_cast<SongDetailComponent*>(mPanel->GetRow(0));
    auto* preset = dynamic_cast<PresetsDetailComponent*>(mPanel->GetRow(1));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(juce::Colour(0xFFA0A0A8), preset->mSecondaryColour);
    EXPECT_FLOAT_EQ(15.0f, preset->GetTextPart().GetScaledFontSize());
    EXPECT_FLOAT_EQ(15.0f * 1.3f, header->GetTextPart().GetScaledFontSize());
    for (std::size_t row = 0; row < mPanel->GetRowCount(); ++row)
        EXPECT_EQ(juce::Rectangle<int>(0, 26 * static_cast<int>(row), 380, 26),
                  mPanel->GetRow(row)->getBounds())
            << row;
    EXPECT_EQ(2 * 26, mPanel->getHeight());

    mMenu->OnItemMenuResult(mMenu->GetItem(0)->mPlaylist, PlaylistsMenu::kDelete);
    mMessage->OnButtonClicked(mMessage->GetButtonSlot(0).mButton);
    EXPECT_EQ(0u, mPanel->GetRowCount());
    EXPECT_EQ(10, mPanel->getHeight());
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
