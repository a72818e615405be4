// The preset toolbar's menus and the editor's save keys in the shipped
// editor on a 1280x800 screen: each item and key that writes, on an edited
// user preset, is driven as a user drives it (a file chooser answered in its
// own window), and the files on disk are read back for what it did.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "widgets/panels/MessagePopup.h"
#include "KnownFolders.h"
#include "resources/Resources.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "widgets/textbox/TextBox.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamId.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib::Testing
{
namespace
{
/// A key typed into the editor's window as the window system's key event
/// reaches it (before Xlib, whose KeyPress macro would hide JUCE's class).
void TypeIntoWindow(juce::Component& root, int code, int modifiers)
{
    if (juce::ComponentPeer* peer = root.getPeer())
        peer->handleKeyPress(juce::KeyPress(code, juce::ModifierKeys(modifiers), 0));
}
constexpr int kSaveKey = 's';
const int kSaveModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;
const int kSaveAsModifiers = kSaveModifiers | juce::ModifierKeys::shiftModifier;
} // namespace
} // namespace Quenmar::WrapperLib::Testing

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kPresetMenuButton = "Preset Info Viewer Menu Button";
constexpr const char* kSavePopup = "PresetSavePopup";
constexpr const char* kBank = "Stage";
constexpr const char* kMessagePopup = "MessagePopup";
constexpr const char* kImported = "Presets imported successfully.";

/// How a user reaches a command: an item of the toolbar's main menu, of the
/// preset menu (the preset information's menu button), of the menu of the
/// loaded preset's row in the browser's list, or a key.
enum class Reach
{
    kMainMenu,
    kPresetMenu,
    kRowMenu,
    kKey
};

struct Trigger
{
    const char* what;
    Reach reach;
    const char* item;
    int modifiers;
};

class ShippedToolbarTest : public ShippedEditorTest
{
protected:
    JuceQuenmarLib::PresetManager& Presets() { return *mController->GetPresetManager(); }
    JuceQuenmarLib::BrowserToolbarPreset& Toolbar()
    {
        return *mBuilder->GetToolbarComponents().GetToolbarPreset();
    }

    std::string ShownName()
    {
        std::string name;
        RunOnMessageThread([&] { name = Toolbar().GetShownPresetName(); });
        return name;
    }

    /// A user preset of its own file, loaded from the browser's list and then edited:
    /// the cutoff moved to `cutoff`, the toolbar marking it "*".
    std::filesystem::path LoadAndEdit(const std::string& name, float cutoff)
    {
        const std::filesystem::path file = WritePreset(name, kBank, false, "Me");
        if (!Showing(kBrowser))
            Click(kBrowseButton);
        ClickResultRow(name);
        EXPECT_TRUE(WaitFor([&] { return Presets().GetCurrentPreset().mId.mName == name; })) << name;
        TurnCutoff(cutoff);
        EXPECT_TRUE(WaitFor([&] { return Toolbar().GetShownPresetName() == name + "*"; })) << ShownName();
        return file;
    }

    /// The preset menu opened from the preset information's menu button, then
    /// the item with that text chosen with the menu's keys.
    void ChooseFromPresetMenu(const std::string& text)
    {
        if (!Showing(kBrowser))
            Click(kBrowseButton);
        int position = 0;
        RunOnMessageThread([&] { position = EnabledItemPosition(Toolbar().BuildPresetMenu(), text); });
        ASSERT_GT(position, 0) << "the preset menu offers " << text;
        Click(kPresetMenuButton);
        juce::Component* menu = nullptr;
        WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; });
        ASSERT_NE(menu, nullptr) << "the preset menu shows";
        RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, position); });
        Settle();
    }

    /// A click on the heart of the named preset's row in the browser's list.
    void ClickRowHeart(const std::string& name)
    {
        auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
        ASSERT_NE(results, nullptr);
        juce::Point<int> heart;
        RunOnMessageThread(
            [&]
            {
                const auto& rows = results->GetRows();
                for (std::size_t row = 0; row < rows.size(); ++row)
                    if (rows[row].mName == name)
                        heart = {results->GetHeartCentreX(),
                                 results->GetRowBounds(static_cast<int>(row)).getCentreY()};
            });
        ASSERT_GT(heart.y, 0) << name << " is listed";
        Click("PRL Body", heart);
    }

    /// The menu of the loaded preset's row in the browser's list, opened with
    /// a right click on it, then the item with that text chosen with the menu's keys.
    void ChooseFromRowMenu(const std::string& text)
    {
        if (!Showing(kBrowser))
            Click(kBrowseButton);
        auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
        ASSERT_NE(results, nullptr);
        const std::string loaded = Presets().GetCurrentPreset().mId.mName;
        int position = 0;
        juce::Rectangle<int> bounds;
        RunOnMessageThread(
            [&]
            {
                const auto& rows = results->GetRows();
                for (std::size_t row = 0; row < rows.size(); ++row)
                    if (rows[row].mName == loaded)
                    {
                        bounds = results->GetRowBounds(static_cast<int>(row));
                        position = EnabledItemPosition(results->BuildRowMenu({static_cast<int>(row)}), text);
                    }
            });
        ASSERT_FALSE(bounds.isEmpty()) << loaded << " is listed";
        ASSERT_GT(position, 0) << "the row's menu offers " << text;
        RunOnMessageThread([&] { mPointer->RightClickAt(*results, bounds.getCentre()); });
        juce::Component* menu = nullptr;
        WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; });
        ASSERT_NE(menu, nullptr) << "the row's menu shows";
        // The menu opens under the pointer: moved off it, the keys start from its top.
        RunOnMessageThread([&] { mPointer->MoveTo(*mController->GetEditor().GetRootView(), {1, 1}); });
        Settle();
        RunOnMessageThread([&] { PressDownKeysThenReturn(*menu, position); });
        Settle();
    }

    void Run(const Trigger& trigger)
    {
        switch (trigger.reach)
        {
        case Reach::kMainMenu:
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(trigger.item));
            break;
        case Reach::kPresetMenu:
            ASSERT_NO_FATAL_FAILURE(ChooseFromPresetMenu(trigger.item));
            break;
        case Reach::kRowMenu:
            ASSERT_NO_FATAL_FAILURE(ChooseFromRowMenu(trigger.item));
            break;
        case Reach::kKey:
            RunOnMessageThread(
                [&]
                { TypeIntoWindow(*mController->GetEditor().GetRootView(), kSaveKey, trigger.modifiers); });
            Settle();
            break;
        }
    }

    /// The save pop-up filled with the new name and confirmed.
    void ConfirmSaveAs(const std::string& name)
    {
        auto* popup = Find<JuceQuenmarLib::PresetSavePopup>(kSavePopup);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(WaitFor([&] { return popup->isShowing(); })) << "save as asks for the name";
        RunOnMessageThread(
            [&]
            {
                popup->GetNameField()->GetEditor().setText(name);
                if (popup->GetAuthorField()->GetEditor().isEmpty())
                    popup->GetAuthorField()->GetEditor().setText("Me");
            });
        Click("PresetSavePopup Save Buttons Ok");
        ASSERT_TRUE(WaitFor([&] { return !popup->isShowing(); }));
    }

    /// The message pop-up's text, empty while it is hidden.
    std::string ShownMessage()
    {
        std::string text;
        RunOnMessageThread(
            [&]
            {
                auto* popup =
                    dynamic_cast<JuceQuenmarLib::MessagePopup*>(mBuilder->FindComponentByName(kMessagePopup));
                if (popup != nullptr && popup->isShowing() && popup->GetMessagePart() != nullptr)
                    text = popup->GetMessagePart()->GetText();
            });
        return text;
    }

    /// The file chooser's window (JUCE's own dialog here); null while none shows.
    static juce::FileChooserDialogBox* ChooserWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i));
                window != nullptr && window->isShowing())
                return window;
        return nullptr;
    }

    template <class T> static T* FindInside(juce::Component& parent)
    {
        for (juce::Component* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
            if (T* found = FindInside<T>(*child))
                return found;
        }
        return nullptr;
    }

    /// The chooser the toolbar opened: where it proposes to open (its folder
    /// and the file name it offers), then the file given (else the one it
    /// offers) typed into its name box and its action button clicked with the pointer.
    struct Proposal
    {
        std::filesystem::path mFolder;
        std::string mFileName;
    };
    Proposal AnswerChooser(const std::optional<std::filesystem::path>& file = std::nullopt)
    {
        Proposal proposal;
        juce::FileChooserDialogBox* window = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (window = ChooserWindow()) != nullptr; })) << "the chooser shows";
        if (window == nullptr)
            return proposal;
        juce::FileBrowserComponent* browser = nullptr;
        RunOnMessageThread(
            [&]
            {
                browser = FindInside<juce::FileBrowserComponent>(*window);
                ASSERT_NE(browser, nullptr);
                proposal.mFolder = browser->getRoot().getFullPathName().toStdString();
                proposal.mFileName = browser->getSelectedFile(0).getFileName().toStdString();
                if (!file)
                    return;
                // Typed into the name box, as a user does: the chooser hears
                // of the change (later) and enables its button.
                auto* nameBox = FindInside<juce::TextEditor>(*browser);
                ASSERT_NE(nameBox, nullptr);
                nameBox->setText(juce::String(file->string()), true);
            });
        if (browser == nullptr)
            return proposal;
        juce::Button* action = nullptr;
        RunOnMessageThread(
            [&]
            {
                std::function<void(juce::Component&)> visit = [&](juce::Component& parent)
                {
                    for (juce::Component* child : parent.getChildren())
                    {
                        if (auto* button = dynamic_cast<juce::TextButton*>(child);
                            button != nullptr && button->getButtonText() == browser->getActionVerb())
                            action = button;
                        visit(*child);
                    }
                };
                visit(*window);
            });
        EXPECT_NE(action, nullptr) << "the chooser's action button";
        if (action == nullptr)
            return proposal;
        EXPECT_TRUE(WaitFor([&] { return action->isEnabled(); })) << "the chooser takes the file";
        RunOnMessageThread(
            [&] { PanelPointer(*window, mDisplay).ClickAt(*action, action->getLocalBounds().getCentre()); });
        Settle();
        EXPECT_TRUE(WaitFor([] { return ChooserWindow() == nullptr; })) << "the chooser closes";
        return proposal;
    }

    /// In the toolbar's main menu, the submenu with that text opened with the
    /// keys and its first item chosen.
    void ChooseFirstOfSubmenu(const std::string& text) { ChooseFromSubmenu(text, 0); }
    /// In the toolbar's main menu, the submenu with that text opened with the
    /// keys and the item that many down keys below its first chosen.
    void ChooseFromSubmenu(const std::string& text, int downs)
    {
        int position = 0;
        RunOnMessageThread([&] { position = EnabledItemPosition(Toolbar().BuildMainMenu(), text); });
        ASSERT_GT(position, 0) << "the menu offers " << text;
        Click(kMenuButton);
        juce::Component* menu = nullptr;
        WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; });
        ASSERT_NE(menu, nullptr) << "the toolbar's menu shows";
        RunOnMessageThread([&] { PressDownKeysThenSubmenuItem(*menu, position, downs); });
        Settle();
    }
    std::string Resolution()
    {
        std::string name;
        RunOnMessageThread([&] { name = mBuilder->GetCurrentResolution(); });
        return name;
    }
};

TEST_F(ShippedToolbarTest, EverySaveItemAndKeyWritesTheEditIntoThePresetsOwnFile)
{
    const Trigger triggers[] = {
        {"the menu's Save Preset", Reach::kMainMenu, "Save Preset", 0},
        {"the preset menu's Save Preset", Reach::kPresetMenu, "Save Preset", 0},
        {"Ctrl+Alt+S", Reach::kKey, "", kSaveModifiers},
    };
    float cutoff = 0.125f;
    for (const Trigger& trigger : triggers)
    {
        SCOPED_TRACE(trigger.what);
        cutoff += 0.125f;
        const std::string name = std::string("Saved By ") + (trigger.reach == Reach::kKey ? "Key" : "Menu") +
                                 std::to_string(static_cast<int>(cutoff * 8));
        const std::filesystem::path file = LoadAndEdit(name, cutoff);
        ASSERT_NE(CutoffIn(file), std::optional<float>(cutoff)) << "the file holds the sound before the edit";
        ASSERT_NO_FATAL_FAILURE(Run(trigger));
        EXPECT_TRUE(WaitFor([&] { return CutoffIn(file) == std::optional<float>(cutoff); }))
            << file << " holds the edit";
        EXPECT_TRUE(WaitFor([&] { return Toolbar().GetShownPresetName() == name; }))
            << "the edited mark goes: " << ShownName();
        EXPECT_FALSE(Showing(kSavePopup)) << "a preset of one's own is saved unasked";
        if (trigger.reach == Reach::kMainMenu)
            Picture("toolbar-saved-from-menu.png");
        std::filesystem::remove(file);
    }
}

TEST_F(ShippedToolbarTest, EverySaveAsItemAndKeyWritesANewPresetWithTheEdit)
{
    const Trigger triggers[] = {
        {"the menu's Save Preset As...", Reach::kMainMenu, "Save Preset As...", 0},
        {"the preset menu's Save Preset As...", Reach::kPresetMenu, "Save Preset As...", 0},
        {"Ctrl+Alt+Shift+S", Reach::kKey, "", kSaveAsModifiers},
    };
    float cutoff = 0.125f;
    int index = 0;
    for (const Trigger& trigger : triggers)
    {
        SCOPED_TRACE(trigger.what);
        cutoff += 0.125f;
        ++index;
        const std::filesystem::path original = LoadAndEdit("Original " + std::to_string(index), cutoff);
        const std::string copy = "Copy " + std::to_string(index);
        ASSERT_NO_FATAL_FAILURE(Run(trigger));
        ASSERT_NO_FATAL_FAILURE(ConfirmSaveAs(copy));
        EXPECT_TRUE(WaitFor([&] { return Toolbar().GetShownPresetName() == copy; })) << ShownName();
        // The new preset's file, as the browser's database found it.
        std::filesystem::path copyFile;
        RunOnMessageThread(
            [&]
            {
                copyFile = Presets().RequirePresetBrowserController().GetPresetPath(
                    Presets().GetCurrentPreset().mId, true);
            });
        ASSERT_FALSE(copyFile.empty()) << "the database holds the copy";
        EXPECT_EQ(copyFile.filename(), copy);
        EXPECT_EQ(CutoffIn(copyFile), std::optional<float>(cutoff)) << copyFile << " holds the edit";
        EXPECT_NE(CutoffIn(original), std::optional<float>(cutoff)) << "the original file stays as it was";
        std::filesystem::remove(copyFile);
        std::filesystem::remove(original);
    }
}

TEST_F(ShippedToolbarTest, ThePresetMenusDeleteRemovesThePresetsFileOnceAnswered)
{
    int mainMenuDeletes = 0;
    RunOnMessageThread(
        [&]
        {
            const juce::PopupMenu menu = Toolbar().BuildMainMenu();
            for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
                mainMenuDeletes += items.getItem().text == "Delete Preset";
        });
    EXPECT_EQ(mainMenuDeletes, 0) << "the main menu leaves deleting to the preset menu";
    const Trigger triggers[] = {
        {"the preset menu's Delete Preset", Reach::kPresetMenu, "Delete Preset", 0},
        {"the row menu's Delete Preset", Reach::kRowMenu, "Delete Preset", 0},
    };
    int index = 0;
    for (const Trigger& trigger : triggers)
    {
        SCOPED_TRACE(trigger.what);
        const std::filesystem::path file = LoadAndEdit("Doomed " + std::to_string(++index), 0.5f);
        ASSERT_NO_FATAL_FAILURE(Run(trigger));
        ASSERT_TRUE(WaitFor([&] { return Showing("MessagePopup"); })) << "delete asks first";
        if (trigger.reach == Reach::kRowMenu)
            EXPECT_EQ(ShownMessage(), "Are you sure you want to delete 1 preset?");
        EXPECT_TRUE(std::filesystem::exists(file)) << "nothing is deleted before the answer";
        Click("MessagePopup Buttons 1");
        EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(file); })) << file;
        std::string stored;
        RunOnMessageThread(
            [&] {
                stored = Presets().RequirePresetBrowserController().GetPresetInfoByPath(file.string()).mName;
            });
        EXPECT_EQ(stored, "") << "the row went with the file";
    }
}

TEST_F(ShippedToolbarTest, TheHeartWritesAndClearsTheLikedMarkInThePresetsFile)
{
    const std::filesystem::path file = LoadAndEdit("Hearted", 0.25f);
    const auto likedInFile = [&]
    {
        JuceQuenmarLib::PresetData read;
        return JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(file.string()), read,
                                                          JuceQuenmarLib::PresetData::eReadDefault) &&
               read.mId.mIsFavorite;
    };
    ASSERT_FALSE(likedInFile());
    for (const bool liked : {true, false})
    {
        Click("Toolbar_Preset_Favorite");
        EXPECT_TRUE(WaitFor([&] { return likedInFile() == liked; })) << liked;
    }
    EXPECT_NE(CutoffIn(file), std::optional<float>(0.25f)) << "the mark alone is written, not the edit";

    // The heart of the preset's row in the browser's list marks the same file, and the
    // toolbar's heart follows it.
    for (const bool liked : {true, false})
    {
        ASSERT_NO_FATAL_FAILURE(ClickRowHeart("Hearted"));
        EXPECT_TRUE(WaitFor([&] { return likedInFile() == liked; })) << liked;
        EXPECT_TRUE(WaitFor([&] { return Lit("Toolbar_Preset_Favorite") == liked; })) << liked;
    }
    std::filesystem::remove(file);
}

// The header's heart puts the liked presets first, and the GUI built again (a skin
// chosen) still shows them first with the heart lit; a second click ends it.
TEST_F(ShippedToolbarTest, TheHeadersHeartPutsTheLikedPresetsFirstAlsoAfterARebuild)
{
    const std::filesystem::path liked = WritePreset("Zz Liked", kBank, false, "Me");
    const std::filesystem::path plain = WritePreset("Aa Plain", kBank, false, "Me");
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing("PRL Body"); }));
    ASSERT_NO_FATAL_FAILURE(ClickRowHeart("Zz Liked"));
    const auto first = [&]
    {
        std::string name;
        RunOnMessageThread(
            [&]
            {
                auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
                if (results != nullptr && !results->GetRows().empty())
                    name = results->GetRows().front().mName;
            });
        return name;
    };
    ASSERT_NE(first(), "Zz Liked");
    Click("PRL Header Favorites Button");
    EXPECT_TRUE(WaitFor([&] { return first() == "Zz Liked"; })) << first();

    ASSERT_NO_FATAL_FAILURE(Rebuild());
    if (!Showing(kBrowser))
        Click(kBrowseButton);
    EXPECT_TRUE(WaitFor([&] { return Lit("PRL Header Favorites Button"); }));
    EXPECT_TRUE(WaitFor([&] { return first() == "Zz Liked"; })) << first();

    Click("PRL Header Favorites Button");
    EXPECT_TRUE(WaitFor([&] { return first() != "Zz Liked"; })) << first();
    std::filesystem::remove(liked);
    std::filesystem::remove(plain);
}

// A column chosen to sort by ends the liked presets first for good: the browser
// closed and opened again does not bring them back first.
TEST_F(ShippedToolbarTest, ASortedColumnEndsLikedFirstAlsoForTheBrowserOpenedAgain)
{
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing("PRL Body"); }));
    Click("PRL Header Favorites Button");
    JuceQuenmarLib::PresetBrowserModel& model = Presets().RequirePresetBrowserController().GetModel();
    ASSERT_TRUE(WaitFor([&] { return model.mFavoritesFirst; }));
    RunOnMessageThread(
        [&]
        {
            auto* panel =
                dynamic_cast<JuceQuenmarLib::PresetBrowser*>(mBuilder->FindComponentByName(kBrowser));
            ASSERT_NE(panel, nullptr);
            // The header's notice of a click on the type column's sort button.
            panel->OnSortRequested(1, 0, true);
        });
    Settle();
    ASSERT_FALSE(model.mFavoritesFirst);
    ASSERT_FALSE(Lit("PRL Header Favorites Button"));

    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return !Showing(kBrowser); }));
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing("PRL Body"); }));
    EXPECT_FALSE(model.mFavoritesFirst) << "the sorted column's order stays";
    EXPECT_FALSE(Lit("PRL Header Favorites Button"));
}

TEST_F(ShippedToolbarTest, AnArchiveOfOnePresetImportedOnTheOpeningSoundIsLoaded)
{
    // The editor has just opened: no preset was loaded, the toolbar names the default patch.
    ASSERT_EQ(ShownName(), "Default");
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Brought In";
    preset.mId.mPack = kBank;
    preset.mId.mType = "Keys";
    preset.mId.mSoundDesigner = "Me";
    preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    preset.mParams[kCutoff] = 0.375f;
    std::vector<JuceQuenmarLib::PresetData> presets{preset};
    const std::filesystem::path archive = std::filesystem::current_path() / "one-preset-archive";
    std::filesystem::remove(archive);
    ASSERT_TRUE(Presets().ExportPresets(archive.string(), presets).mSuccess);

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Import..."));
    AnswerChooser(archive);
    EXPECT_TRUE(WaitFor([&] { return ShownMessage() == kImported; })) << ShownMessage();
    EXPECT_TRUE(WaitFor([&] { return Presets().GetCurrentPreset().mId.mName == "Brought In"; }))
        << "the one imported preset is loaded";
    EXPECT_TRUE(WaitFor([&] { return ShownName() == "Brought In"; })) << ShownName();
    Picture("toolbar-imported-on-opening-sound.png");
    std::filesystem::remove(archive);
}

TEST_F(ShippedToolbarTest, SaveAsOpeningPresetWritesTheFileTheNextOpeningReads)
{
    std::string working;
    ASSERT_TRUE(Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, working));
    const std::filesystem::path opening = std::filesystem::path(working) / Resources::kMakerFolder /
                                          ProductInfo::kProductName / "tmp" / "defaultpreset.pref";
    std::filesystem::remove(opening);
    LoadAndEdit("Opening Sound", 0.625f);
    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save as Opening Preset"));
    ASSERT_TRUE(WaitFor([&] { return Showing(kMessagePopup); })) << "the item asks first";
    Click("MessagePopup Buttons 1");
    EXPECT_TRUE(WaitFor([&] { return !Showing(kMessagePopup); })) << "written, the question closes";
    EXPECT_EQ(CutoffIn(opening), std::optional<float>(0.625f)) << opening << " holds the sound";
    EXPECT_TRUE(mController->InitDefaultPreset("Factory")) << "the next opening finds it";
    std::filesystem::remove(opening);
}

// A host has no audio and MIDI settings of the plug-in's to open: the menu
// offers none, so no item of it does nothing.
TEST_F(ShippedToolbarTest, TheMenuInAHostOffersNoAudioSettings)
{
    std::vector<std::string> items;
    RunOnMessageThread(
        [&]
        {
            const juce::PopupMenu menu = Toolbar().BuildMainMenu();
            for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
                items.push_back(it.getItem().text.toStdString());
        });
    ASSERT_EQ(std::count(items.begin(), items.end(), "About"), 1) << "the main menu";
    EXPECT_EQ(std::count(items.begin(), items.end(), "Audio Midi Settings"), 0);
}

// The menu's "Resize Window" zoom items step the editor's size as the zoom keys do.
TEST_F(ShippedToolbarTest, TheMenusZoomItemsStepTheEditorsSize)
{
    // The 1280x800 screen opens the editor at 60%, with no room for the next step up.
    ASSERT_EQ(Resolution(), "60%");
    const struct
    {
        const char* item;
        int downs; // below the submenu's first item
        const char* resolution;
    } cases[] = {{"Zoom Out", 0, "50%"}, {"Zoom In", 1, "60%"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        std::string text;
        RunOnMessageThread(
            [&]
            {
                const juce::PopupMenu menu = Toolbar().BuildMainMenu();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                    if (it.getItem().text == "Resize Window" && it.getItem().subMenu != nullptr)
                    {
                        juce::PopupMenu::MenuItemIterator sizes(*it.getItem().subMenu);
                        for (int i = 0; i <= c.downs && sizes.next(); ++i)
                            text = sizes.getItem().text.toStdString();
                    }
            });
        ASSERT_EQ(text, c.item);
        ASSERT_NO_FATAL_FAILURE(ChooseFromSubmenu("Resize Window", c.downs));
        EXPECT_TRUE(WaitFor([&] { return mBuilder->GetCurrentResolution() == c.resolution; }))
            << "the editor is at " << Resolution();
    }
}

// The preset's name opens the menu of the instrument's presets: one chosen
// under its type is loaded and the browser narrows to that type; the step
// buttons then walk the browser's list on from it and back again.
TEST_F(ShippedToolbarTest, TheNamesMenuLoadsTheChosenPresetAndTheStepsWalkOnFromIt)
{
    const std::string names[] = {"Menu Pick A", "Menu Pick B", "Menu Pick C"};
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names)
        files.push_back(WritePreset(name, kBank, false, "Me"));
    const std::string chosen = names[1];
    Click("Toolbar_Preset_Preset");
    juce::Component* menu = nullptr;
    WaitFor([&] { return (menu = OpenMenuWindow()) != nullptr; });
    ASSERT_NE(menu, nullptr) << "the name's menu shows";
    // Where the keys reach the type's submenu, and the preset inside it, in
    // the menu as it opened (rebuilt alike: its ids stay those it shows).
    int typePosition = 0;
    int presetDowns = -1;
    RunOnMessageThread(
        [&]
        {
            const juce::PopupMenu built =
                Toolbar().GetPresetMenu().BuildPopupMenu(JuceQuenmarLib::PresetPopupMenu::eKindTypes);
            typePosition = EnabledItemPosition(built, "Keys");
            for (juce::PopupMenu::MenuItemIterator it(built); it.next();)
                if (it.getItem().text == "Keys" && it.getItem().subMenu != nullptr)
                {
                    int index = 0;
                    for (juce::PopupMenu::MenuItemIterator each(*it.getItem().subMenu); each.next(); ++index)
                        if (each.getItem().text.toStdString() == chosen)
                            presetDowns = index;
                }
        });
    ASSERT_GT(typePosition, 0) << "the menu has the presets' type";
    ASSERT_GE(presetDowns, 0) << "the type's submenu lists " << chosen;
    Picture("toolbar-names-menu.png");
    RunOnMessageThread([&] { PressDownKeysThenSubmenuItem(*menu, typePosition, presetDowns); });
    Settle();
    EXPECT_TRUE(WaitFor([&] { return Presets().GetCurrentPreset().mId.mName == chosen; }))
        << Presets().GetCurrentPreset().mId.mName;
    EXPECT_TRUE(WaitFor([&] { return ShownName() == chosen; })) << ShownName();
    JuceQuenmarLib::PresetBrowserController& browser = Presets().RequirePresetBrowserController();
    std::vector<std::string> types;
    std::vector<std::string> listed;
    RunOnMessageThread(
        [&]
        {
            types = browser.GetTypesFilter().GetSelectedNames();
            for (const JuceQuenmarLib::PresetResultRow& row : browser.GetModel().GetResultRows())
                listed.push_back(row.mId.mName);
        });
    EXPECT_EQ(types, std::vector<std::string>{"Keys"}) << "the browser shows the chosen type";
    const auto at = std::find(listed.begin(), listed.end(), chosen);
    ASSERT_NE(at, listed.end()) << "the browser lists the choice";
    const std::size_t row = static_cast<std::size_t>(at - listed.begin());

    const struct
    {
        const char* button;
        std::string loaded;
    } steps[] = {{"Toolbar_Preset_Next", listed[(row + 1) % listed.size()]},
                 {"Toolbar_Preset_Previous", chosen},
                 {"Toolbar_Preset_Previous", listed[(row + listed.size() - 1) % listed.size()]}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_TRUE(WaitFor([&] { return Presets().GetCurrentPreset().mId.mName == step.loaded; }))
            << Presets().GetCurrentPreset().mId.mName << " instead of " << step.loaded;
        EXPECT_TRUE(WaitFor([&] { return ShownName() == step.loaded; })) << ShownName();
    }
    for (const std::filesystem::path& file : files)
        std::filesystem::remove(file);
}

/// The editor opened for a user whose home folder has no documents folder.
class ShippedToolbarHomeTest : public ShippedToolbarTest
{
protected:
    void SetUp() override
    {
        mHome = std::filesystem::current_path() / "home-without-documents";
        std::filesystem::remove_all(mHome);
        std::filesystem::create_directories(mHome);
        Keep("HOME", mHome.string());
        Keep("XDG_DOCUMENTS_DIR", std::nullopt);
        ShippedToolbarTest::SetUp();
    }
    void TearDown() override
    {
        ShippedToolbarTest::TearDown();
        for (const auto& [name, value] : mKept)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        std::filesystem::remove_all(mHome);
    }

    /// Sets (or clears) an environment variable until the case ends.
    void Keep(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        mKept.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::filesystem::path mHome;
    std::vector<std::pair<std::string, std::optional<std::string>>> mKept;
};

TEST_F(ShippedToolbarHomeTest, ExportOpensInAFolderThatExistsAndWritesThere)
{
    ASSERT_FALSE(std::filesystem::exists(mHome / "Documents"));
    LoadAndEdit("Exported", 0.5f);
    ASSERT_NO_FATAL_FAILURE(ChooseFirstOfSubmenu("Export"));
    const Proposal proposal = AnswerChooser();
    EXPECT_TRUE(std::filesystem::is_directory(proposal.mFolder)) << proposal.mFolder;
    EXPECT_EQ(proposal.mFolder, mHome) << "the home folder stands in for the missing documents";
    ASSERT_FALSE(proposal.mFileName.empty());
    // The offered name has no extension: the export takes the toolbar's, so that the import
    // dialog, which lists only its extensions, offers the file again.
    const std::filesystem::path written = proposal.mFolder / (proposal.mFileName + ".tvx");
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::is_regular_file(written); })) << written;
    EXPECT_EQ(ShownMessage(), "") << "the export reports no error";
    Picture("toolbar-exported-without-documents.png");

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Import..."));
    juce::FileChooserDialogBox* window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = ChooserWindow()) != nullptr; })) << "the import chooser shows";
    bool offered = false;
    RunOnMessageThread(
        [&]
        {
            if (auto* browser = FindInside<juce::FileBrowserComponent>(*window))
                offered = browser->isFileSuitable(juce::File(juce::String(written.string())));
        });
    EXPECT_TRUE(offered) << "the import dialog lists " << written;
    AnswerChooser(written);
    EXPECT_TRUE(WaitFor([&] { return ShownMessage() == kImported; })) << ShownMessage();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
