// The loaded preset's information beside the browser's result list of the
// shipped editor on a 1280x800 screen: read-only for a factory preset, and
// for the user's own preset edited in place and written to its file; the
// loaded preset moved by its information or its bank's rename keeps its
// unsaved edit and is saved where it went.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <boost/filesystem.hpp>

#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/Views/PresetInfoViewer.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/textbox/TextBox.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::PresetInfoViewer;
using JuceQuenmarLib::TextBox;

constexpr const char* kViewer = "Preset Info Viewer";
constexpr const char* kChooser = "Preset Characteristics Chooser";
constexpr const char* kStyles = "Characteristics Set Styles";
constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kSavedName = "Info Edit";
constexpr const char* kUser = "Night Owl";
constexpr const char* kFactoryName = "Glass Organ";
constexpr const char* kFactoryBank = "Voltage Garden";
constexpr const char* kFactoryDesigner = "Factory Designer";
constexpr const char* kComment = "Warm and slow, for pads";
constexpr const char* kTypedBank = "Dusk Tapes";
constexpr float kBrightText = 0.6f;
constexpr int kLegibleTextPixels = 150;

/// What a combo box tells the viewer of the keys: Return, and the edits that
/// ended with one.
struct ReturnCounter : JuceQuenmarLib::DeclarativeUI::ISmartComponentListener
{
    ReturnCounter() : ISmartComponentListener("ReturnCounter_Listener") {}
    void onSmartComponentReturnKey(JuceQuenmarLib::DeclarativeUI::SmartComponent*) override { ++mReturns; }
    void onSmartComponentEditingFinished(JuceQuenmarLib::DeclarativeUI::SmartComponent*,
                                         bool accepted) override
    {
        mCommits += accepted ? 1 : 0;
    }

    int mReturns = 0;
    int mCommits = 0;
};

class ShippedPresetInfoTest : public ShippedEditorTest
{
protected:
    std::string EditorText(const char* name)
    {
        std::string text;
        RunOnMessageThread([&] { text = Find<TextBox>(name)->GetEditorConst().getText().toStdString(); });
        return text;
    }
    bool EditorEnabled(const char* name)
    {
        bool enabled = false;
        RunOnMessageThread([&] { enabled = Find<TextBox>(name)->isEnabled(); });
        return enabled;
    }

    /// Saves the current sound as the user's preset, through the menu and the
    /// save pop-up.
    void SaveAs(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save Preset As..."));
        auto* popup = Find<JuceQuenmarLib::PresetSavePopup>("PresetSavePopup");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(WaitFor([&] { return popup->isShowing(); })) << "save as asks for the name";
        RunOnMessageThread(
            [&]
            {
                popup->GetNameField()->GetEditor().setText(name);
                popup->GetAuthorField()->GetEditor().setText(kUser);
            });
        Click("PresetSavePopup Save Buttons Ok");
        ASSERT_TRUE(WaitFor([&] { return !popup->isShowing(); }));
    }

    std::filesystem::path
    UserFile(const std::string& name,
             const std::string& bank = JuceQuenmarLib::PresetBrowserController::kSaveAsBank)
    {
        JuceQuenmarLib::PresetBrowserController& browser =
            mController->GetPresetManager()->RequirePresetBrowserController();
        return std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3" / "User" /
               bank / name;
    }

    /// The browser's list of banks, whose items open the bank menu; null when
    /// none shows.
    JuceQuenmarLib::BankMenu* BankList()
    {
        JuceQuenmarLib::BankMenu* found = nullptr;
        RunOnMessageThread(
            [&]
            {
                const std::function<void(juce::Component&)> visit = [&](juce::Component& component)
                {
                    if (auto* menu = dynamic_cast<JuceQuenmarLib::BankMenu*>(&component);
                        menu != nullptr && component.isShowing() && found == nullptr)
                        found = menu;
                    for (juce::Component* child : component.getChildren())
                        visit(*child);
                };
                visit(*mController->GetEditor().GetRootView());
            });
        return found;
    }
};

TEST_F(ShippedPresetInfoTest, TheBrowserShowsTheLoadedPresetsInformationAndTheUsersOwnIsEditedAndSaved)
{
    std::filesystem::remove(UserFile(kSavedName));
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    const std::filesystem::path factoryFile = WritePreset(kFactoryName, kFactoryBank, true, kFactoryDesigner);
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kViewer); })) << "the browser shows the preset's information";
    // The list's first row, the factory preset, loaded with a click.
    ClickResultRow(kFactoryName);
    ASSERT_TRUE(WaitFor([&] { return presets.GetCurrentPreset().mId.mIsFactory; }))
        << "a factory preset loads";
    const JuceQuenmarLib::PresetDataId factory = presets.GetCurrentPreset().mId;
    ASSERT_TRUE(WaitFor([&] { return EditorText(PresetInfoViewer::kNameEditor) == factory.mName; }))
        << EditorText(PresetInfoViewer::kNameEditor) << " for " << factory.mName;
    EXPECT_EQ(EditorText(PresetInfoViewer::kNameEditor), factory.mName);
    EXPECT_EQ(EditorText(PresetInfoViewer::kSoundDesignerEditor), factory.mSoundDesigner);
    EXPECT_FALSE(EditorEnabled(PresetInfoViewer::kCommentsEditor)) << "a factory preset is read-only";
    Picture("preset-information-factory.png");
    Click(kBrowseButton);

    ASSERT_NO_FATAL_FAILURE(SaveAs(kSavedName));
    ASSERT_TRUE(std::filesystem::exists(UserFile(kSavedName)));
    Click(kBrowseButton);
    ASSERT_TRUE(
        WaitFor([&] { return Showing(kViewer) && EditorText(PresetInfoViewer::kNameEditor) == kSavedName; }))
        << EditorText(PresetInfoViewer::kNameEditor);
    EXPECT_TRUE(EditorEnabled(PresetInfoViewer::kCommentsEditor)) << "the user's own preset is editable";
    EXPECT_EQ(EditorText(PresetInfoViewer::kSoundDesignerEditor), kUser) << "the copy credits its user";
    ExpectInsideEditor(ScreenBounds(kViewer));

    // A comment typed into its field and ended with Return is written to the
    // file.
    Click(PresetInfoViewer::kCommentsEditor);
    RunOnMessageThread(
        [&]
        {
            juce::TextEditor& editor = Find<TextBox>(PresetInfoViewer::kCommentsEditor)->GetEditor();
            editor.setText(kComment, juce::sendNotification);
            PressDownKeysThenReturn(editor, 0);
        });
    Settle();
    JuceQuenmarLib::PresetData read;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            return JuceQuenmarLib::PresetData::ReadPresetFile(
                       boost::filesystem::path(UserFile(kSavedName).string()), read,
                       JuceQuenmarLib::PresetData::eReadDefault) &&
                   read.mId.mComment == kComment;
        }))
        << "the comment is saved: " << read.mId.mComment;
    const juce::Image shot = Picture("preset-information.png");
    EXPECT_GT(Count(shot, ScreenBounds(PresetInfoViewer::kCommentsEditor),
                    [](juce::Colour c) { return c.getBrightness() > kBrightText; }),
              kLegibleTextPixels)
        << "the comment is drawn";

    // A style ticked in the chooser the EDIT button opens is saved with the
    // preset.
    Click("Preset Info Viewer Characteristics Button");
    ASSERT_TRUE(WaitFor([&] { return Showing(kChooser); })) << "EDIT opens the characteristics";
    auto* styles = Find<JuceQuenmarLib::SimpleFilledComponent>(kStyles);
    ASSERT_NE(styles, nullptr);
    std::string style;
    juce::Rectangle<int> item;
    RunOnMessageThread(
        [&]
        {
            if (!styles->GetNames().empty())
            {
                style = styles->GetNames().front();
                item = styles->GetItemBounds(0);
            }
        });
    ASSERT_FALSE(style.empty()) << "the instrument's styles are offered";
    ExpectInsideEditor(ScreenBounds(kChooser), "the chooser");
    Click(kStyles, item.getCentre());
    EXPECT_TRUE(WaitFor(
        [&]
        {
            JuceQuenmarLib::PresetData ticked;
            if (!JuceQuenmarLib::PresetData::ReadPresetFile(
                    boost::filesystem::path(UserFile(kSavedName).string()), ticked,
                    JuceQuenmarLib::PresetData::eReadDefault))
                return false;
            const auto found = ticked.mId.mCharacteristics.find("Styles");
            return found != ticked.mId.mCharacteristics.end() &&
                   std::find(found->second.begin(), found->second.end(), style) != found->second.end();
        }))
        << style << " is saved";
    Picture("preset-characteristics.png");
    Click("Preset Characteristics Chooser Close");
    EXPECT_TRUE(WaitFor([&] { return !Showing(kChooser); }));

    // A bank typed into the pack's text and ended with Return, on the window's
    // keys, moves the preset there; the viewer hears the Return once.
    auto* pack = Find<JuceQuenmarLib::BrowserCombobox>(PresetInfoViewer::kPackSelector);
    ASSERT_NE(pack, nullptr);
    ReturnCounter heard;
    RunOnMessageThread([&] { pack->AddListener(&heard); });
    Click(*pack->GetTextBox());
    ASSERT_TRUE(WaitFor([&] { return pack->GetTextBox()->GetEditor().hasKeyboardFocus(false); }))
        << "a click on the pack's text is for typing in it";
    RunOnMessageThread(
        [&]
        {
            juce::TextEditor& editor = pack->GetTextBox()->GetEditor();
            editor.selectAll();
            ASSERT_TRUE(TypeOnWindow(editor, kTypedBank, true));
        });
    EXPECT_TRUE(WaitFor(
        [&]
        {
            JuceQuenmarLib::PresetData moved;
            return JuceQuenmarLib::PresetData::ReadPresetFile(
                       boost::filesystem::path(UserFile(kSavedName, kTypedBank).string()), moved,
                       JuceQuenmarLib::PresetData::eReadDefault) &&
                   moved.mId.mPack == kTypedBank;
        }))
        << "the preset moves to the typed bank";
    EXPECT_FALSE(std::filesystem::exists(UserFile(kSavedName)));
    Settle();
    RunOnMessageThread([&] { pack->RemoveListener(&heard); });
    EXPECT_EQ(heard.mReturns, 1);
    EXPECT_EQ(heard.mCommits, 1);
    std::filesystem::remove(UserFile(kSavedName));
    std::filesystem::remove_all(UserFile(kSavedName, kTypedBank).parent_path());
    std::filesystem::remove(factoryFile);
}

// "Rename bank" of the bank list's menu asks for the new name in the GUI's
// text-input pop-up, and the bank's presets move to the folder it names.
TEST_F(ShippedPresetInfoTest, TheBankMenusRenameAsksForTheNameAndMovesTheBanksPresets)
{
    constexpr const char* kBank = "Before Rename";
    constexpr const char* kRenamedBank = "After Rename";
    const std::filesystem::path file = WritePreset("Bank Mover", kBank, false, kUser);
    Click(kBrowseButton);
    JuceQuenmarLib::BankMenu* banks = BankList();
    ASSERT_NE(banks, nullptr) << "the browser lists the banks";
    RunOnMessageThread([&] { banks->OnChoice(JuceQuenmarLib::BankMenu::kRenameBank, kBank); });
    auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "the rename asks for the name";
    Picture("bank-rename.png");
    RunOnMessageThread([&] { input->SetInputText(kRenamedBank); });
    Click("TextInputPopup Buttons 1");
    const std::filesystem::path moved = UserFile("Bank Mover", kRenamedBank);
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(moved) && !std::filesystem::exists(file); }))
        << file << " moves to " << moved;
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::remove_all(moved.parent_path());
}

/// How the loaded preset's file is moved while it holds an unsaved edit.
enum class Move
{
    kNameTyped,
    kBankTyped,
    kBankRenamed,
};

// The loaded user preset, edited and not saved, moved by a rename in its
// information, a bank typed there or its bank renamed: the toolbar shows
// where it now is, the edit stays marked, and "Save Preset" writes the edit
// into the moved file, leaving nothing at the old place.
TEST_F(ShippedPresetInfoTest, TheLoadedPresetMovedWithAnUnsavedEditKeepsItAndSavesWhereItNowIs)
{
    const struct
    {
        const char* what;
        Move move;
        const char* typed;
    } cases[] = {
        {"its name typed", Move::kNameTyped, "Moved By Name"},
        {"its bank typed", Move::kBankTyped, "Moved Tapes"},
        {"its bank renamed", Move::kBankRenamed, "Renamed Tapes"},
    };
    JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kViewer); }));
    float edit = 0.25f;
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        edit += 0.125f;
        const std::string name = "Mover " + std::to_string(++index);
        const std::string bank = "Movers " + std::to_string(index);
        const std::filesystem::path file = WritePreset(name, bank, false, kUser);
        ClickResultRow(name);
        ASSERT_TRUE(WaitFor([&] { return presets.GetCurrentPreset().mId.mName == name; }))
            << presets.GetCurrentPreset().mId.mName;
        ASSERT_TRUE(WaitFor([&] { return EditorText(PresetInfoViewer::kNameEditor) == name; }));
        ASSERT_NO_FATAL_FAILURE(TurnCutoff(edit));
        ASSERT_TRUE(WaitFor([&] { return ToolbarName() == name + "*"; })) << ToolbarName();

        std::string shown = name;
        std::filesystem::path moved = UserFile(name, c.typed);
        if (c.move == Move::kNameTyped)
        {
            shown = c.typed;
            moved = UserFile(c.typed, bank);
            Click(PresetInfoViewer::kNameEditor);
            RunOnMessageThread(
                [&]
                {
                    juce::TextEditor& editor = Find<TextBox>(PresetInfoViewer::kNameEditor)->GetEditor();
                    editor.setText(c.typed, juce::sendNotification);
                    PressDownKeysThenReturn(editor, 0);
                });
        }
        else if (c.move == Move::kBankTyped)
        {
            auto* pack = Find<JuceQuenmarLib::BrowserCombobox>(PresetInfoViewer::kPackSelector);
            ASSERT_NE(pack, nullptr);
            Click(*pack->GetTextBox());
            ASSERT_TRUE(WaitFor([&] { return pack->GetTextBox()->GetEditor().hasKeyboardFocus(false); }));
            RunOnMessageThread(
                [&]
                {
                    juce::TextEditor& editor = pack->GetTextBox()->GetEditor();
                    editor.selectAll();
                    ASSERT_TRUE(TypeOnWindow(editor, c.typed, true));
                });
        }
        else
        {
            // The bank list's menu item "Rename bank", and the new name confirmed in
            // its pop-up.
            JuceQuenmarLib::BankMenu* banks = BankList();
            ASSERT_NE(banks, nullptr) << "the browser lists the banks";
            RunOnMessageThread([&] { banks->OnChoice(JuceQuenmarLib::BankMenu::kRenameBank, bank); });
            auto* input = Find<JuceQuenmarLib::TextInputPopup>("TextInputPopup");
            ASSERT_NE(input, nullptr);
            ASSERT_TRUE(WaitFor([&] { return input->isShowing(); })) << "the rename asks for the name";
            RunOnMessageThread([&] { input->SetInputText(c.typed); });
            Click("TextInputPopup Buttons 1");
        }
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(moved) && !std::filesystem::exists(file); }))
            << file << " moves to " << moved;
        EXPECT_TRUE(WaitFor([&] { return ToolbarName() == shown + "*"; }))
            << "the toolbar shows the moved preset, still edited: " << ToolbarName();
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Save Preset"));
        EXPECT_TRUE(WaitFor([&] { return CutoffIn(moved) == std::optional<float>(edit); }))
            << moved << " holds the edit";
        EXPECT_TRUE(WaitFor([&] { return ToolbarName() == shown; })) << "saved: " << ToolbarName();
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written at the old place";
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::remove_all(moved.parent_path());
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
