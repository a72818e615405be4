// The preset information viewer built by the real builder beside the browser
// panel, over the fixture's presets: what it shows for the loaded preset and
// for several rows selected together, what an edit ended with Return writes
// to the files and the database, a save the controller refuses, the
// characteristics lists, who may edit, and the delete question.

#include <algorithm>
#include <gmock/gmock.h>

#include "ToolbarButtonsSupport.h"
#include "BrowserWindowFixture.h"
#include "DeclarativeCore/SignalConnector.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetInfoViewer.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledComponent.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textbox/TextBox.h"
#include "UserPresets/IPlaylistController.h"

// The colours, font and sizes every result list's node declares.
#define TEST_RESULT_LIST_LOOK                                                                                \
    "font=\"DejaVuSans.ttf\" fontsize=\"13\" fontsize-title=\"13\" scrollbar-width=\"8\" "                   \
    "text-color=\"0xFFE6E6E6\" title-color=\"0xFFFFFFFF\" header-color=\"0xFFA0A0A8\" "                      \
    "bar-color=\"0xFF3A3A44\" bg-hover-color=\"0xFF303038\" text-hover-color=\"0xFFFFFFFF\" "                \
    "text-active-color=\"0xFFFFFFFF\" text-color-grey=\"0xFFA0A0A8\""

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kWidth = 900;
constexpr int kHeight = 520;
/// The set lists stand below the viewer.
constexpr int kSetListsX = 536;

std::string Editor(const std::string& name, int y)
{
    return "<textbox title=\"" + name + "\" x=\"110\" y=\"" + std::to_string(y) +
           "\" w=\"240\" h=\"24\" editable=\"1\" bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/>"
           "<label title=\"" +
           name + " Caption\" x=\"6\" y=\"" + std::to_string(y) + "\" w=\"100\" h=\"24\" text=\"" +
           name.substr(7, name.rfind(' ') - 7) + "\" text-color=\"0xFFB0B0B0\"/>";
}

std::string Selector(const std::string& name, const std::string& kind, int y)
{
    return "<browsercombobox title=\"" + name + "\" item-type=\"" + kind + "\" x=\"110\" y=\"" +
           std::to_string(y) + "\" w=\"240\" h=\"24\"><textbox title=\"" + name +
           " text\" x=\"0\" y=\"0\" w=\"216\" h=\"24\" bg-color=\"0xFF202020\" text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           name +
           " button\" x=\"216\" y=\"0\" w=\"24\" h=\"24\" text=\"v\" monostable=\"1\" "
           "bg-color=\"0xFF505070\" "
           "text-color=\"0xFFFFFFFF\"/></browsercombobox>";
}

std::string List(const std::string& name, int y, int height, int x = 6)
{
    return "<smartfilledcomponent title=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" w=\"344\" h=\"" + std::to_string(height) +
           "\" elem-by-row=\"4\" item-h=\"22\" padding=\"3\" item-bg-color=\"0xFF3A3A44\" "
           "item-active-color=\"0xFF2E8B57\"/>";
}

/// The viewer's children; `without` leaves one out.
std::string ViewerChildren(const std::string& without = "")
{
    const std::pair<std::string, std::string> parts[] = {
        {PresetInfoViewer::kSummaryList, List(PresetInfoViewer::kSummaryList, 186, 50)},
        {PresetInfoViewer::kNameEditor, Editor(PresetInfoViewer::kNameEditor, 6)},
        {PresetInfoViewer::kCommentsEditor, Editor(PresetInfoViewer::kCommentsEditor, 36)},
        {PresetInfoViewer::kSoundDesignerEditor, Editor(PresetInfoViewer::kSoundDesignerEditor, 66)},
        {PresetInfoViewer::kArtistEditor, Editor(PresetInfoViewer::kArtistEditor, 96)},
        {PresetInfoViewer::kTypeSelector, Selector(PresetInfoViewer::kTypeSelector, "Types", 126)},
        {PresetInfoViewer::kPackSelector, Selector(PresetInfoViewer::kPackSelector, "Packs", 156)},
        {PresetInfoViewer::kPlaylistTitle, "<label title=\"" + std::string(PresetInfoViewer::kPlaylistTitle) +
                                               "\" x=\"6\" y=\"236\" w=\"344\" h=\"14\" text=\"\" "
                                               "text-color=\"0xFFE0C080\" text-justify=\"l\"/>"},
    };
    std::string text;
    for (const auto& [name, element] : parts)
        if (name != without)
            text += element;
    return text;
}

std::string MessageParts(const std::string& name)
{
    std::string text = "<smartcomponent title=\"" + name +
                       " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
                       "<smartcomponent title=\"" +
                       name +
                       " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"80\" text-color=\"0xFFE0E0E0\" "
                       "text-multiline=\"1\"/>";
    for (int button = 1; button <= 2; ++button)
        text += "<button title=\"" + name + " Buttons " + std::to_string(button) + "\" x=\"" +
                std::to_string(20 + 100 * (button - 1)) +
                "\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" text-color=\"0xFFFFFFFF\"/>";
    return text;
}

std::string Description()
{
    return "<components>"
           "<browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"900\" h=\"28\" "
           "bg-color=\"0xFF262626\">"
           "<label title=\"Toolbar_Preset_Preset\" x=\"72\" y=\"2\" w=\"300\" h=\"24\" text=\"\" "
           "text-color=\"0xFFE6E6E6\"/>"
           "<button title=\"ToolbarPreset Browser\" x=\"380\" y=\"2\" w=\"90\" h=\"24\" text=\"BROWSE\" "
           "bg-color=\"0xFF3A3A3A\" text-color=\"0xFFE6E6E6\"/>" +
           HiddenToolbarButtons({"Toolbar_Preset_Preset"}) +
           "</browser_toolbar_preset>"
           "<presetbrowser title=\"Smart_preset_browser\" x=\"0\" y=\"30\" w=\"520\" h=\"330\" "
           "bg-color=\"0xFF141418\" hide=\"1\">"
           "<smartfilledcomponent title=\"List Types Filter\" x=\"8\" y=\"8\" w=\"90\" h=\"150\" "
           "elem-by-row=\"1\" item-h=\"24\"/>"
           "<smartfilledcomponent title=\"List Packs Filter\" x=\"8\" y=\"166\" w=\"90\" h=\"150\" "
           "elem-by-row=\"1\" item-h=\"24\"/>"
           "<presetbrowserresultlist title=\"PRL Body\" x=\"104\" y=\"8\" w=\"410\" h=\"314\" "
           "row-height=\"24\" "
           "bg-active-color=\"0xFFC07020\" " TEST_RESULT_LIST_LOOK "/>"
           "</presetbrowser>"
           "<preset-viewer title=\"Viewer\" x=\"530\" y=\"30\" w=\"360\" h=\"250\" bg-color=\"0xFF24262C\">" +
           ViewerChildren() + "</preset-viewer>" + List("Characteristics Set Styles", 290, 50, kSetListsX) +
           List("Characteristics Set Genres", 346, 50, kSetListsX) +
           List("Characteristics Set Characteristics", 402, 50, kSetListsX) +
           "<message-popup title=\"MessagePopup\" x=\"300\" y=\"150\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           MessageParts("MessagePopup") + "</message-popup></components>";
}

class PresetInfoViewerWindowTest : public BrowserWindowFixture
{
protected:
    void BuildWindow()
    {
        FillBrowser();
        mController->ActivateList();
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.push_back(boost::filesystem::path(request.mPath).filename().string());
                return true;
            });
        mManager.SetPresetsFolder(mController->GetModel().GetPresetsFolder().string());
        mManager.SetPresetDatabase(mController.get());
        MakeCurrent("Flux's Pad", false, "My Bank");
        ShowWindow(Description(), kWidth, kHeight,
                   [this]
                   {
                       Find<BrowserToolbarPreset>("ToolbarPreset").InitAfterAllGUILoaded();
                       Viewer().InitAfterAllGUILoaded();
                       Viewer().InitAsynchronouslyAtTheEnd();
                       // As the GUI description connects them: a click in a set list reaches the viewer.
                       for (const auto& [category, list] : PresetInfoViewer::kSetLists)
                           ASSERT_TRUE(
                               DeclarativeUI::SignalConnector(Find<SimpleFilledComponent>(list), Viewer())
                                   .Connect("AddOrRemoveNames", "AddOrRemoveCharacteristicsSet"));
                   });
        Click(Find<DeclarativeUI::SmartComponent>("ToolbarPreset Browser"));
        ASSERT_EQ(mController->GetBrowserPanel(), &Find<PresetBrowser>("Smart_preset_browser"));
        ASSERT_TRUE(
            DeclarativeUI::Testing::PumpMessagesUntil([this] { return Rows().GetRows().size() == 6; }));
        Viewer().UpdateInfo();
    }

    PresetInfoViewer& Viewer() { return Find<PresetInfoViewer>("Viewer"); }
    // The viewer's editors and lists, found by the names the GUI description gives them.
    TextBox* NameEditor() { return &Find<TextBox>(PresetInfoViewer::kNameEditor); }
    TextBox* CommentsEditor() { return &Find<TextBox>(PresetInfoViewer::kCommentsEditor); }
    TextBox* SoundDesignerEditor() { return &Find<TextBox>(PresetInfoViewer::kSoundDesignerEditor); }
    BrowserCombobox* TypeSelector() { return &Find<BrowserCombobox>(PresetInfoViewer::kTypeSelector); }
    BrowserCombobox* PackSelector() { return &Find<BrowserCombobox>(PresetInfoViewer::kPackSelector); }
    SmartFilledComponent* SummaryList()
    {
        return &Find<SmartFilledComponent>(PresetInfoViewer::kSummaryList);
    }
    PresetBrowserResultList& Rows() { return Find<PresetBrowserResultList>("PRL Body"); }
    static std::string Text(TextBox* box) { return box->GetEditor().getText().toStdString(); }

    boost::filesystem::path FileOf(const std::string& bank, const std::string& name, bool factory) const
    {
        return mController->GetModel().GetPresetsFolder() / "Tarvex3" / (factory ? "Factory" : "User") /
               bank / name;
    }

    /// Makes the fixture preset of that name the current preset.
    void MakeCurrent(const std::string& name, bool factory, const std::string& bank)
    {
        PresetData preset;
        ASSERT_TRUE(
            PresetData::ReadPresetFile(FileOf(bank, name, factory), preset, PresetData::eReadDefault));
        mManager.SetCurrentPreset(preset, FileOf(bank, name, factory).string(), 0);
        mManager.ClearPresetModified();
    }

    /// The row's click through the window; with Shift held it widens the selection.
    void ClickRow(int row, bool shift = false)
    {
        // The mouse events take the keys held from the keyboard's state, not from the event.
        const juce::ModifierKeys before = juce::ModifierKeys::currentModifiers;
        if (shift)
            juce::ModifierKeys::currentModifiers = before.withFlags(juce::ModifierKeys::shiftModifier);
        Click(Rows(), Rows().GetRowBounds(row).getCentre());
        juce::ModifierKeys::currentModifiers = before;
    }
    int RowOf(const std::string& name)
    {
        const auto& rows = Rows().GetRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].mName == name)
                return static_cast<int>(i);
        throw std::runtime_error("no row " + name);
    }

    /// Types into the editor and ends the edit with Return.
    static void TypeAndReturn(TextBox& box, const std::string& text)
    {
        box.GetEditor().setText(text, true);
        box.GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The editor tells its Return through the message loop.
        DeclarativeUI::Testing::PumpMessages(50);
    }

    PresetInfoFields Stored(const std::string& bank, const std::string& name, bool factory)
    {
        const PresetDataId id = mController->GetPresetInfoByPath(FileOf(bank, name, factory).string());
        PresetInfoFields fields;
        fields.mName = id.mName;
        fields.mComment = id.mComment;
        fields.mTypeName = id.mType;
        fields.mSubtypeName = id.mSubtype;
        fields.mCharacteristics = id.mCharacteristics;
        return fields;
    }

    std::vector<std::string> mRequests;
};

TEST_F(PresetInfoViewerWindowTest, MissingPartsAndAMissingControllerAreNamed)
{
    FillBrowser();
    const std::string box = " x=\"0\" y=\"0\" w=\"360\" h=\"250\">";
    const struct
    {
        std::string mWithout;
        std::string mError;
    } cases[] = {
        {PresetInfoViewer::kSummaryList,
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {PresetInfoViewer::kNameEditor, "Mandatory component Preset Name Editor not found"},
        {PresetInfoViewer::kTypeSelector, "Mandatory component Preset Type Selector not found"},
        {PresetInfoViewer::kArtistEditor, ""},
    };
    // Each build starts from an empty GUI: the editors' names are the viewer's own.
    const auto buildWithout = [this, &box](const std::string& children)
    {
        mRoot->DeleteAllSmartChildren();
        mRegistry.GetComponents().clear();
        return BuildError("<preset-viewer" + box + children + "</preset-viewer>");
    };
    for (const auto& each : cases)
    {
        const std::string error = buildWithout(ViewerChildren(each.mWithout));
        if (each.mError.empty())
            EXPECT_EQ(error, "") << each.mWithout;
        else
            EXPECT_THAT(error, HasSubstr(each.mError)) << each.mWithout;
    }
    // A selector of the wrong kind counts as missing.
    std::string wrongKind =
        ViewerChildren(PresetInfoViewer::kPackSelector) + Editor(PresetInfoViewer::kPackSelector, 156);
    EXPECT_THAT(buildWithout(wrongKind), HasSubstr("Mandatory component Preset Pack Selector not found"));
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_EQ(buildWithout(ViewerChildren()), "std: The preset Browser Controller hasn't been created yet");
    mRoot->DeleteAllSmartChildren();
}

TEST_F(PresetInfoViewerWindowTest, ASetListThatIsNoCategoryListIsRefusedByName)
{
    FillBrowser();
    std::string description = Description();
    const std::string genres = List("Characteristics Set Genres", 346, 50, kSetListsX);
    const std::string tag = "<smartfilledcomponent";
    std::string plain = genres;
    plain.replace(0, tag.size(), "<simplefilledcomponent");
    description.replace(description.find(genres), genres.size(), plain);
    std::unique_ptr<DeclarativeUI::SmartComponent> tree =
        mBuilder.BuildComponentTree(Parse(description), "window", kWidth, kHeight);
    auto& viewer = dynamic_cast<PresetInfoViewer&>(*tree->FindChild("Viewer", true));
    // The viewer binds its set lists once the whole GUI is built: a plain list cannot show a category.
    std::string error;
    try
    {
        viewer.InitAfterAllGUILoaded();
    }
    catch (const std::exception& thrown)
    {
        error = thrown.what();
    }
    EXPECT_THAT(error, HasSubstr("Mandatory component Characteristics Set Genres has wrong type."));
    tree.reset();
    mRegistry.GetComponents().clear();
}

TEST_F(PresetInfoViewerWindowTest, TheLoadedPresetIsShownAndAReturnWritesTheTrimmedName)
{
    BuildWindow();
    ParkPointer();
    EXPECT_EQ(Text(NameEditor()), "Flux's Pad");
    EXPECT_EQ(Text(SoundDesignerEditor()), "Me");
    EXPECT_EQ(TypeSelector()->GetEnteredText(), "Warm Pad") << "the subtype stands for its type";
    EXPECT_EQ(PackSelector()->GetEnteredText(), "My Bank");
    EXPECT_THAT(SummaryList()->GetNames(), ElementsAre("Dark", "Warm"));
    EXPECT_THAT(Find<SmartFilledComponent>("Characteristics Set Styles").GetSelectedNames(),
                ElementsAre("Dark", "Warm"));
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u) << "the loaded preset's row is found";
    EXPECT_TRUE(Viewer().IsEditable()) << "a user preset";
    EXPECT_TRUE(NameEditor()->isEnabled());
    Snapshot("info_viewer_single.png");

    // The modified mark and the blanks around the name are not part of it.
    TypeAndReturn(*NameEditor(), "  Night Flux *");
    EXPECT_TRUE(boost::filesystem::exists(FileOf("My Bank", "Night Flux", false)));
    EXPECT_FALSE(boost::filesystem::exists(FileOf("My Bank", "Flux's Pad", false)));
    EXPECT_EQ(Stored("My Bank", "Night Flux", false).mName, "Night Flux");
    EXPECT_EQ(Text(NameEditor()), "Night Flux");
    EXPECT_NO_THROW(RowOf("Night Flux")) << "the list shows the new name";
}

/// A playlist whose current entry is one preset of a song.
class OneEntryPlaylist : public IPlaylistController
{
public:
    OneEntryPlaylist(const std::string& preset, const std::string& path)
    {
        PlaylistEntry entry;
        entry.mName = preset;
        entry.mPath = path;
        entry.mSongName = "Encore";
        mEntries.push_back(entry);
    }
    std::string GetCurrentPlaylistName() const override { return "Live"; }
    std::string GetCurrentEntryId() const override { return {}; }
    bool HasPlaylistNamed(const std::string& name) const override { return name == "Live"; }
    void SetCurrentPlaylist(const std::string&) override {}
    bool SelectEntryById(const std::string&) override { return false; }
    void SelectEntry(int, int, bool) override {}
    const std::vector<PlaylistEntry>& GetEntries() const override { return mEntries; }
    int GetCurrentEntryIndex() const override { return 0; }
    std::pair<std::string, std::string> GetCurrentSongAndPreset() const override
    {
        return {mEntries.front().mSongName, mEntries.front().mName};
    }

private:
    std::vector<PlaylistEntry> mEntries;
};

// The loaded preset played from a playlist is the playlist's entry: the
// viewer shows its song and takes the entry's file.
TEST_F(PresetInfoViewerWindowTest, APresetPlayedFromAPlaylistShowsItsSongAndTakesTheEntrysFile)
{
    BuildWindow();
    auto& title = Find<DeclarativeUI::SmartComponent>(PresetInfoViewer::kPlaylistTitle);
    const std::string path = FileOf("My Bank", "Flux's Pad", false).string();
    IPlaylistController* const own = mController->GetPlaylistController();

    // Another preset is the playlist's current entry: the viewer stays as it was.
    OneEntryPlaylist other("Ember Keys", FileOf("My Bank", "Ember Keys", false).string());
    mController->SetPlaylistController(&other);
    Viewer().UpdateInfo();
    EXPECT_EQ(title.GetText(), "");
    EXPECT_EQ(Viewer().GetInfo().mFilePath, "");

    OneEntryPlaylist playing("Flux's Pad", path);
    mController->SetPlaylistController(&playing);
    Viewer().UpdateInfo();
    EXPECT_EQ(title.GetText(), "Encore: Flux's Pad");
    EXPECT_EQ(Viewer().GetInfo().mFilePath, path);
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u) << "the entry's file finds the preset's row";
    EXPECT_EQ(Text(NameEditor()), "Flux's Pad");
    Snapshot("info_viewer_playlist_entry.png");
    mController->SetPlaylistController(own);
}

TEST_F(PresetInfoViewerWindowTest, ASaveKeepsTheCharacteristicsOfCategoriesNoListShows)
{
    BuildWindow();
    // A category the viewer has no list for, linked to the preset beside its styles.
    PresetBrowserModel& model = mController->GetModel();
    const std::map<std::string, std::vector<std::string>> linked = {{"Moods", {"Calm"}},
                                                                    {"Styles", {"Dark", "Warm"}}};
    model.AddCharacteristics(linked);
    CharacteristicKeys keys;
    model.LoadCharacteristicKeys(keys);
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u);
    model.LinkPresetToCharacteristics(linked, std::stoll(Viewer().GetInfo().mKeys.front()), keys);

    TypeAndReturn(*CommentsEditor(), "calm and dark");
    const PresetInfoFields stored = Stored("My Bank", "Flux's Pad", false);
    EXPECT_EQ(stored.mComment, "calm and dark");
    EXPECT_THAT(stored.mCharacteristics.at("Moods"), ElementsAre("Calm"));
    EXPECT_THAT(stored.mCharacteristics.at("Styles"), ::testing::UnorderedElementsAre("Dark", "Warm"));
}

TEST_F(PresetInfoViewerWindowTest, ARefusedSaveIsExplainedAndTheEditorsShowTheStoredInformation)
{
    BuildWindow();
    ParkPointer();
    TypeAndReturn(*NameEditor(), "Ember Keys");
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetTitlePart()->GetText(), "Operation canceled");
    EXPECT_THAT(Message().GetMessagePart()->GetText(), HasSubstr("existing preset"));
    Snapshot("info_viewer_refused.png");
    EXPECT_EQ(Text(NameEditor()), "Flux's Pad");
    EXPECT_TRUE(boost::filesystem::exists(FileOf("My Bank", "Flux's Pad", false))) << "nothing written";
    EXPECT_EQ(Stored("My Bank", "Ember Keys", false).mSubtypeName, "Other")
        << "the other preset is untouched";
}

TEST_F(PresetInfoViewerWindowTest, SeveralRowsShowWhatTheyShareAndAnEditReachesEachOfThem)
{
    BuildWindow();
    ClickRow(RowOf("Ember Keys"));
    ClickRow(RowOf("Flux's Pad"), true);
    ParkPointer();
    ASSERT_EQ(Rows().GetSelectedRows().size(), 2u);
    Viewer().UpdateInfo();
    const PresetInfoFields& info = Viewer().GetInfo();
    EXPECT_EQ(info.mKeys.size(), 2u);
    EXPECT_EQ(Text(NameEditor()), "");
    EXPECT_EQ(NameEditor()->GetEmptyText(), "Multiple Selection (2)");
    EXPECT_EQ(CommentsEditor()->GetEmptyText(), "Multiple Selection");
    EXPECT_EQ(Text(SoundDesignerEditor()), "Me") << "a shared value shows";
    EXPECT_EQ(TypeSelector()->GetEnteredText(), "") << "their subtypes differ";
    EXPECT_FALSE(NameEditor()->isEnabled()) << "one name cannot be given to both";
    EXPECT_THAT(SummaryList()->GetNames(), ElementsAre("Dark", "Warm"));
    Snapshot("info_viewer_several.png");

    // A typed comment goes to both; the differing subtypes, left empty, stay their own.
    TypeAndReturn(*CommentsEditor(), "shared note");
    const PresetInfoFields ember = Stored("My Bank", "Ember Keys", false);
    const PresetInfoFields flux = Stored("My Bank", "Flux's Pad", false);
    EXPECT_EQ(ember.mComment, "shared note");
    EXPECT_EQ(flux.mComment, "shared note");
    EXPECT_EQ(ember.mSubtypeName, "Other");
    EXPECT_EQ(flux.mSubtypeName, "Warm Pad");
    EXPECT_EQ(ember.mName, "Ember Keys");
    EXPECT_TRUE(ember.mCharacteristics.empty()) << "no characteristic was ticked: none is spread";
    EXPECT_THAT(flux.mCharacteristics.at("Styles"), ElementsAre("Dark", "Warm"));

    // Only what is ticked or unticked changes: Warm off, then on, for both; Dark stays Flux's alone.
    SimpleFilledComponent& styles = Find<SimpleFilledComponent>("Characteristics Set Styles");
    ASSERT_EQ(styles.GetNames().at(1), "Warm");
    Click(styles, styles.GetItemBounds(1).getCentre());
    EXPECT_THAT(Stored("My Bank", "Flux's Pad", false).mCharacteristics.at("Styles"), ElementsAre("Dark"));
    Click(styles, styles.GetItemBounds(1).getCentre());
    ParkPointer();
    EXPECT_THAT(Stored("My Bank", "Ember Keys", false).mCharacteristics.at("Styles"), ElementsAre("Warm"));
    EXPECT_THAT(Stored("My Bank", "Flux's Pad", false).mCharacteristics.at("Styles"),
                ::testing::UnorderedElementsAre("Dark", "Warm"));

    // Delete asks with the count and the plural.
    Viewer().AskToDelete();
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Are you sure you want to delete 2 presets?");
    Click(*Message().GetButtonSlot(1).mButton);
    EXPECT_FALSE(Message().isVisible());
    EXPECT_TRUE(boost::filesystem::exists(FileOf("My Bank", "Ember Keys", false))) << "cancelled";
}

TEST_F(PresetInfoViewerWindowTest, AnEditOfSeveralRowsKeepsEachPresetsOwnLike)
{
    BuildWindow();
    const auto keyOf = [this](const std::string& name)
    {
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            if (row.mId.mName == name)
                return std::to_string(row.mKey);
        throw std::runtime_error("no row " + name);
    };
    // Liked as the file and the database hold it.
    const auto liked = [this](const std::string& name)
    {
        PresetData file;
        EXPECT_TRUE(
            PresetData::ReadPresetFile(FileOf("My Bank", name, false), file, PresetData::eReadDefault));
        const bool row =
            mController->GetPresetInfoByPath(FileOf("My Bank", name, false).string()).mIsFavorite;
        EXPECT_EQ(file.mId.mIsFavorite, row) << name;
        return row;
    };
    // The loaded preset is Flux's Pad; the like is on the other preset, then on the loaded one.
    const struct
    {
        bool mEmberLiked;
        bool mFluxLiked;
        const char* mComment;
    } cases[] = {{true, false, "first note"}, {false, true, "second note"}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mComment);
        ASSERT_TRUE(mController->SetFavorite(keyOf("Ember Keys"), each.mEmberLiked, false, -1, true));
        // The loaded preset's like is the manager's too.
        ASSERT_TRUE(mController->SetFavorite(keyOf("Flux's Pad"), each.mFluxLiked, true, -1, true));
        ClickRow(RowOf("Ember Keys"));
        ClickRow(RowOf("Flux's Pad"), true);
        ParkPointer();
        ASSERT_EQ(Rows().GetSelectedRows().size(), 2u);
        Viewer().UpdateInfo();
        ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 2u);
        TypeAndReturn(*CommentsEditor(), each.mComment);
        EXPECT_EQ(Stored("My Bank", "Ember Keys", false).mComment, each.mComment);
        EXPECT_EQ(liked("Ember Keys"), each.mEmberLiked);
        EXPECT_EQ(liked("Flux's Pad"), each.mFluxLiked);
    }
}

TEST_F(PresetInfoViewerWindowTest, AClickInASetListLinksOrUnlinksTheCharacteristic)
{
    BuildWindow();
    SimpleFilledComponent& styles = Find<SimpleFilledComponent>("Characteristics Set Styles");
    // The names presets use come first, then the rest of the category's.
    ASSERT_GT(styles.GetNames().size(), 2u);
    ASSERT_EQ(styles.GetNames()[1], "Warm");
    Click(styles, styles.GetItemBounds(1).getCentre());
    ParkPointer();
    EXPECT_THAT(SummaryList()->GetNames(), ElementsAre("Dark"));
    EXPECT_THAT(Stored("My Bank", "Flux's Pad", false).mCharacteristics.at("Styles"), ElementsAre("Dark"));
    Snapshot("info_viewer_unlinked.png");
    Click(styles, styles.GetItemBounds(1).getCentre());
    EXPECT_THAT(Stored("My Bank", "Flux's Pad", false).mCharacteristics.at("Styles"),
                ElementsAre("Dark", "Warm"));
}

TEST_F(PresetInfoViewerWindowTest, AFactoryPresetIsReadOnlyAndMayNotBeDeletedOutsideSoundDesign)
{
    BuildWindow();
    MakeCurrent("Amber Bass", true, "Voltage Garden");
    int disabled = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Viewer().GetSignal("DisableEdit", entry));
    const boost::signals2::scoped_connection counting =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&disabled] { ++disabled; });
    Viewer().UpdateInfo();
    EXPECT_FALSE(Viewer().IsEditable());
    EXPECT_FALSE(CommentsEditor()->isEnabled());
    EXPECT_FALSE(PackSelector()->isEnabled());
    EXPECT_GE(disabled, 1);
    Viewer().AskToDelete();
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "You are not allowed to delete the selected presets");
    Message().Hide();

    // One user preset: the question has no plural.
    MakeCurrent("Ember Keys", false, "My Bank");
    Viewer().UpdateInfo();
    EXPECT_TRUE(Viewer().IsEditable());
    Viewer().AskToDelete();
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Are you sure you want to delete 1 preset?");
}

// The loaded preset that the list's filters hide is the one the viewer shows
// and asks about: "Ok" deletes it, and a listed one goes as the selected row.
TEST_F(PresetInfoViewerWindowTest, DeletingTheShownPresetDeletesItAlsoWhenTheListHidesIt)
{
    BuildWindow();
    const struct
    {
        const char* mName;
        const char* mListedType;
    } cases[] = {{"Flux's Pad", "Bass"}, {"Ember Keys", ""}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mName);
        const std::vector<std::string> listed =
            *each.mListedType != 0 ? std::vector<std::string>{each.mListedType} : std::vector<std::string>();
        mController->GetTypesFilter().SetSelectedNames(listed, false);
        mController->RefreshPresetList(true, true);
        // Loaded as the manager loads: the browser hears of it, and its list shows it when listed.
        MakeCurrent(each.mName, false, "My Bank");
        mController->NotifyPresetLoaded(0);
        mController->RefreshPresetList(true, true);
        ASSERT_EQ(Rows().GetSelectedRows().size(), listed.empty() ? 1u : 0u);
        Viewer().UpdateInfo();
        ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u);
        Viewer().AskToDelete();
        ASSERT_EQ(Message().GetMessagePart()->GetText(), "Are you sure you want to delete 1 preset?");
        Click(*Message().GetButtonSlot(0).mButton);
        EXPECT_FALSE(Message().isVisible());
        EXPECT_FALSE(boost::filesystem::exists(FileOf("My Bank", each.mName, false)));
        const auto& rows = mController->GetModel().GetResultRows();
        EXPECT_TRUE(std::none_of(rows.begin(), rows.end(),
                                 [&each](const PresetResultRow& row) { return row.mId.mName == each.mName; }))
            << "its row is gone";
    }
    mController->GetTypesFilter().SetSelectedNames({}, false);
    mController->RefreshPresetList(true, true);
    EXPECT_TRUE(boost::filesystem::exists(FileOf("Voltage Garden", "Amber Bass", true)))
        << "nothing else was deleted";
}

// A single turned into a multi exists as such only in memory: its
// information is shown, but no file or row holds it to edit.
TEST_F(PresetInfoViewerWindowTest, APresetConvertedToMultiInMemoryIsShownReadOnly)
{
    BuildWindow();
    ASSERT_TRUE(CommentsEditor()->isEnabled());
    int disabled = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Viewer().GetSignal("DisableEdit", entry));
    const boost::signals2::scoped_connection counting =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&disabled] { ++disabled; });
    ASSERT_TRUE(mManager.ConvertCurrentPresetToMulti());
    Viewer().UpdateInfo();
    EXPECT_EQ(Text(NameEditor()), "Flux's Pad") << "still shown";
    const std::vector<juce::Component*> editors = {NameEditor(), CommentsEditor(), SoundDesignerEditor(),
                                                   TypeSelector(), PackSelector()};
    for (const juce::Component* editor : editors)
        EXPECT_FALSE(editor->isEnabled()) << editor->getName();
    EXPECT_GE(disabled, 1);
}

TEST_F(PresetInfoViewerWindowTest, ANameKeepsToItsInstrumentsLengthAndTakesTheMarkAfterAPartChange)
{
    BuildWindow();
    const struct
    {
        std::int32_t mInstrument;
        bool mPartChanged;
        std::size_t mLimit;
        std::string mMarkedName;
    } cases[] = {
        {kProductInstrumentId, false, 32, "ab"},
        {66, false, 13, "ab"},
        // The name shown after a part change carries the modified mark.
        {66, true, 14, "ab*"},
        {kProductInstrumentId, true, 33, "ab*"},
    };
    TextBox& name = *NameEditor();
    for (const auto& each : cases)
    {
        SCOPED_TRACE(std::to_string(each.mInstrument) + (each.mPartChanged ? " after a part change" : ""));
        mManager.GetCurrentPreset().mId.mInstrumentId = each.mInstrument;
        if (each.mPartChanged)
            Viewer().PartPresetChanged(mManager.GetCurrentPreset().mId, 0, -1);
        else
            Viewer().SetEditable(true);
        name.GetEditor().setText("");
        name.GetEditor().insertTextAtCaret(juce::String(std::string(40, 'x')));
        EXPECT_EQ(Text(&name).size(), each.mLimit);
        name.GetEditor().setText("");
        name.GetEditor().insertTextAtCaret("ab*");
        EXPECT_EQ(Text(&name), each.mMarkedName);
    }
}

TEST_F(PresetInfoViewerWindowTest, TheSaveActionWritesTheEditsBeforeItSignals)
{
    BuildWindow();
    int saves = 0;
    DeclarativeUI::SignalSlotEntry signal;
    ASSERT_TRUE(Viewer().GetSignal("Save", signal));
    const boost::signals2::scoped_connection counting =
        boost::any_cast<boost::signals2::signal<void()>*>(signal.mValue)->connect([&saves] { ++saves; });
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(Viewer().GetSlot("SavePreset", slot));
    const auto save = boost::any_cast<std::function<void(int)>>(slot.mValue);
    CommentsEditor()->GetEditor().setText("saved by the action", true);
    save(0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Stored("My Bank", "Flux's Pad", false).mComment, "");
    save(1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Stored("My Bank", "Flux's Pad", false).mComment, "saved by the action");
}

TEST_F(PresetInfoViewerWindowTest, ASavedPlaylistPresetIsAnnouncedAsAChangeOfItsWholePreset)
{
    class PartChanges : public IPresetManager::IListener
    {
    public:
        void PresetManagerChanged() override {}
        void CurrentPresetChanged() override {}
        void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override
        {
            (void)child;
            mHeard.push_back(id.mName + ":" + std::to_string(part));
        }
        std::vector<std::string> mHeard;
    };
    BuildWindow();
    ParkPointer();
    // The loaded preset is a playlist's copy, hidden from the browser.
    mManager.GetCurrentPreset().mId.mPlaylistPreset = 1;
    mController->GetModel().GetDatabase().Execute(
        {"UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = ?", {std::string("Flux's Pad")}});
    Viewer().UpdateInfo();
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u);
    PartChanges changes;
    mManager.AddListener(&changes);
    TypeAndReturn(*CommentsEditor(), "for the set list");
    mManager.RemoveListener(&changes);
    EXPECT_EQ(changes.mHeard, (std::vector<std::string>{"Flux's Pad:0"}));
    EXPECT_FALSE(mManager.IsCurrentPresetEdited()) << "its sound is as loaded";
}

// A new subtype typed for one preset is not resumed on the next one shown:
// a click on the type's text opens the types menu again.
TEST_F(PresetInfoViewerWindowTest, ANewSubtypeEditEndsWhenAnotherPresetIsShown)
{
    BuildWindow();
    ParkPointer();
    BrowserCombobox& types = *TypeSelector();
    types.BuildMenu();
    // " + New" of the first type, typed and ended with Return.
    types.ApplyMenuChoice(static_cast<int>(types.GetShownSubtypes().size()) + 1);
    ASSERT_TRUE(types.GetTextBox()->IsEditable());
    TypeAndReturn(*types.GetTextBox(), "Glass Drone");

    MakeCurrent("Ember Keys", false, "My Bank");
    Viewer().UpdateInfo();
    ASSERT_EQ(types.GetEnteredText(), "Other");
    Click(*types.GetTextBox());
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([] { return IsMenuShown(); }));
    EXPECT_FALSE(types.GetTextBox()->IsEditable()) << "the shown subtype is not typed over";
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessages(50);
}

// " + New" of a type, typed and ended with Return, saves the text as a
// subtype of that type, which the menu then offers; the type's own name typed
// there is no subtype of it.
TEST_F(PresetInfoViewerWindowTest, ASubtypeTypedAfterNewIsSavedUnderItsTypeAndOfferedAgain)
{
    BuildWindow();
    ParkPointer();
    BrowserCombobox& types = *TypeSelector();
    types.BuildMenu();
    ASSERT_GE(types.GetItems().size(), 2u);
    const std::string first = types.GetItems()[0];
    const std::string second = types.GetItems()[1];
    const struct
    {
        std::size_t mType;
        std::string mTyped;
        std::string mSavedType;
        bool mSubtypeSaved;
    } cases[] = {{0, "Glass Drone", first, true}, {1, second, second, false}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mTyped);
        types.BuildMenu();
        const int total = static_cast<int>(types.GetShownSubtypes().size());
        types.ApplyMenuChoice(total + 1 + static_cast<int>(each.mType));
        ASSERT_TRUE(types.GetTextBox()->IsEditable());
        TypeAndReturn(*types.GetTextBox(), each.mTyped);

        const PresetInfoFields stored = Stored("My Bank", "Flux's Pad", false);
        EXPECT_EQ(stored.mTypeName, each.mSavedType);
        if (each.mSubtypeSaved)
            EXPECT_EQ(stored.mSubtypeName, each.mTyped);
        else
            EXPECT_NE(stored.mSubtypeName, each.mTyped) << "a type is no subtype of itself";
        EXPECT_FALSE(types.GetTextBox()->IsEditable()) << "the edit ended with Return";
        types.BuildMenu();
        const std::vector<std::string>& offered = types.GetShownSubtypes();
        EXPECT_EQ(std::count(offered.begin(), offered.end(), each.mTyped), each.mSubtypeSaved ? 1 : 0);
    }
}

// The type's own name typed after " + New" gives the preset that type with
// no subtype. A subtype exists only under its own type: a preset whose type
// changes leaves its old subtype behind, in its file and in its row, so the
// new type's subtypes never list it; a preset that keeps its type keeps its
// own subtype.
TEST_F(PresetInfoViewerWindowTest, ANewTypeWithoutASubtypeLeavesTheOldTypesSubtypeBehind)
{
    BuildWindow();
    MakeCurrent("Ember Keys", false, "My Bank");
    Viewer().UpdateInfo();
    ParkPointer();
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 1u);
    BrowserCombobox& types = *TypeSelector();
    const struct
    {
        const char* mNewUnder;
        const char* mSubtype;
    } cases[] = {{"Keys", "Other"}, {"Bass", ""}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mNewUnder);
        types.BuildMenu();
        const std::vector<std::string>& typeNames = types.GetItems();
        const auto type = std::find(typeNames.begin(), typeNames.end(), each.mNewUnder);
        ASSERT_NE(type, typeNames.end());
        types.ApplyMenuChoice(static_cast<int>(types.GetShownSubtypes().size()) + 1 +
                              static_cast<int>(type - typeNames.begin()));
        TypeAndReturn(*types.GetTextBox(), each.mNewUnder);

        const PresetInfoFields row = Stored("My Bank", "Ember Keys", false);
        EXPECT_EQ(row.mTypeName, each.mNewUnder);
        EXPECT_EQ(row.mSubtypeName, each.mSubtype);
        PresetData file;
        ASSERT_TRUE(PresetData::ReadPresetFile(FileOf("My Bank", "Ember Keys", false), file,
                                               PresetData::eReadDefault));
        EXPECT_EQ(file.mId.mType, each.mNewUnder);
        EXPECT_EQ(file.mId.mSubtype, each.mSubtype);
    }
    // What the browser's subtype filter and the types menu offer under the new type.
    const std::vector<std::string> bass =
        mController->GetModel().GetSubtypesOfType("Bass", PresetBrowserController::kOwnInstrumentId);
    EXPECT_EQ(std::count(bass.begin(), bass.end(), "Other"), 0) << "no bass subtype";
    EXPECT_EQ(std::count(bass.begin(), bass.end(), "Synth Bass"), 1);
}

// A type chosen alone for several presets is theirs, with no subtype: its
// lack of a subtype is no unknown subtype.
TEST_F(PresetInfoViewerWindowTest, ATypeChosenAloneForSeveralPresetsIsGivenToEachOfThem)
{
    BuildWindow();
    ClickRow(RowOf("Ember Keys"));
    ClickRow(RowOf("Flux's Pad"), true);
    ParkPointer();
    Viewer().UpdateInfo();
    ASSERT_EQ(Viewer().GetInfo().mKeys.size(), 2u);
    BrowserCombobox& types = *TypeSelector();
    types.BuildMenu();
    const std::vector<std::string>& typeNames = types.GetItems();
    const auto bass = std::find(typeNames.begin(), typeNames.end(), "Bass");
    ASSERT_NE(bass, typeNames.end());
    types.ApplyMenuChoice(static_cast<int>(types.GetShownSubtypes().size()) + 1 +
                          static_cast<int>(bass - typeNames.begin()));
    TypeAndReturn(*types.GetTextBox(), "Bass");
    for (const char* name : {"Ember Keys", "Flux's Pad"})
    {
        SCOPED_TRACE(name);
        const PresetInfoFields row = Stored("My Bank", name, false);
        EXPECT_EQ(row.mTypeName, "Bass");
        EXPECT_EQ(row.mSubtypeName, "");
        PresetData file;
        ASSERT_TRUE(
            PresetData::ReadPresetFile(FileOf("My Bank", name, false), file, PresetData::eReadDefault));
        EXPECT_EQ(file.mId.mType, "Bass");
        EXPECT_EQ(file.mId.mSubtype, "");
    }
}

// " + New" ended with Escape changes nothing stored, and the selector shows
// the stored subtype again rather than the emptied text.
TEST_F(PresetInfoViewerWindowTest, ANewSubtypeAbandonedWithEscapeShowsTheStoredTypeAgain)
{
    BuildWindow();
    ParkPointer();
    BrowserCombobox& types = *TypeSelector();
    ASSERT_EQ(types.GetEnteredText(), "Warm Pad");
    types.BuildMenu();
    types.ApplyMenuChoice(static_cast<int>(types.GetShownSubtypes().size()) + 1);
    ASSERT_TRUE(types.GetTextBox()->IsEditable());
    ASSERT_EQ(types.GetEnteredText(), "");
    types.GetTextBox()->GetEditor().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    DeclarativeUI::Testing::PumpMessages(50);
    Snapshot("info_viewer_new_subtype_escaped.png");
    EXPECT_EQ(types.GetEnteredText(), "Warm Pad");
    EXPECT_EQ(types.mCurrentType, "Pad");
    EXPECT_FALSE(types.GetTextBox()->IsEditable());
    const PresetInfoFields stored = Stored("My Bank", "Flux's Pad", false);
    EXPECT_EQ(stored.mTypeName, "Pad");
    EXPECT_EQ(stored.mSubtypeName, "Warm Pad");
    // A click on the shown subtype opens the types menu again instead of resuming the edit.
    Click(*types.GetTextBox());
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([] { return IsMenuShown(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessages(50);
}

TEST_F(PresetInfoViewerWindowTest, InSoundDesignModeAFactoryPresetOpensToEditsAndShortcuts)
{
    BuildWindow();
    MakeCurrent("Amber Bass", true, "Voltage Garden");
    Viewer().UpdateInfo();
    const juce::KeyPress q('q', 0, 'q');
    EXPECT_FALSE(Viewer().keyPressed(q)) << "no shortcut outside sound-design mode";
    EXPECT_FALSE(Viewer().IsEditable());

    mManager.SetSoundDesignMode(true);
    EXPECT_TRUE(Viewer().keyPressed(q));
    EXPECT_TRUE(Viewer().IsEditable());
    EXPECT_TRUE(CommentsEditor()->isEnabled());
    EXPECT_FALSE(PackSelector()->GetTextBox()->IsEditable()) << "q leaves the bank's text alone";
    EXPECT_FALSE(Viewer().keyPressed(juce::KeyPress('x', 0, 'x')));
    // "z" saves and closes the edit; "d" steps on to the next preset.
    CommentsEditor()->GetEditor().setText("designer note", true);
    EXPECT_TRUE(Viewer().keyPressed(juce::KeyPress('z', 0, 'z')));
    EXPECT_EQ(Stored("Voltage Garden", "Amber Bass", true).mComment, "designer note");
    mRequests.clear();
    EXPECT_TRUE(Viewer().keyPressed(juce::KeyPress('d', 0, 'd')));
    EXPECT_EQ(mRequests.size(), 1u);
    mManager.SetSoundDesignMode(false);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
