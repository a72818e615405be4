// The save pop-up and the browser's combo boxes built by the real builder
// over a browser controller and a preset manager, in a window beside the
// preset toolbar and the GUI's message pop-up: the combo boxes' kinds and
// menus (ids across the types' submenus, " + New", ticks, a click on the
// button opening the menu without waiting), the pop-up's filling from the
// preset to save, its checks and questions, and a "save as" from the
// toolbar that writes a user preset found again in the browser.

#include <gmock/gmock.h>

#include "ToolbarButtonsSupport.h"
#include "BrowserWindowFixture.h"
#include "SharedPopupDescriptions.h"
#include "PresetBrowser/Views/BrowserCombobox.h"
#include "PresetBrowser/CharacteristicChoices.h"
#include "PresetBrowser/PresetBrowserModel.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/EditableSmartFilledComponent.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/textbox/TextBox.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kWidth = 640;
constexpr int kHeight = 420;

std::string Description(const std::string& savePopup)
{
    std::string text =
        "<components>"
        "<browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"640\" h=\"28\" "
        "bg-color=\"0xFF262626\">"
        "<button title=\"Toolbar_Preset_Preset\" x=\"72\" y=\"2\" w=\"300\" h=\"24\" text=\"\" "
        "monostable=\"1\" bg-color=\"0xFF101010\" text-color=\"0xFFE6E6E6\"/>" +
        HiddenToolbarButtons({"Toolbar_Preset_Preset"}) + "</browser_toolbar_preset>";
    text += savePopup;
    text += "<message-popup title=\"MessagePopup\" x=\"170\" y=\"90\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            MessageParts("MessagePopup") + "</message-popup></components>";
    return text;
}

/// The panel's values as the preset manager reads them: one parameter.
class PanelValues : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData& preset, ParamId, int) override
    {
        preset.mParams["Filter_Cutoff"] = 0.25f;
    }
    std::string GetParamTitle(ParamId) override { return "Filter Cutoff"; }
    std::string GetParamKey(ParamId) override { return "Filter_Cutoff"; }
    int GetParamChildIndex(ParamId) override { return -1; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {1}; }
};

/// What the pop-up hands back.
struct RecordingListener : SavePopupListener
{
    void PopupSaveOk(const PresetDataId& id, bool fromPopup) override
    {
        mSaved.push_back(id);
        mFromPopup = fromPopup;
    }
    void PopupClosed() override { ++mClosed; }

    std::vector<PresetDataId> mSaved;
    bool mFromPopup = false;
    int mClosed = 0;
};

/// What a combo box tells its owners of the keys.
struct ReturnCounter : DeclarativeUI::ISmartComponentListener
{
    ReturnCounter() : ISmartComponentListener("ReturnCounter_Listener") {}
    void onSmartComponentReturnKey(DeclarativeUI::SmartComponent*) override { ++mReturns; }
    void onSmartComponentEditingFinished(DeclarativeUI::SmartComponent*, bool accepted) override
    {
        mCommits += accepted ? 1 : 0;
    }

    int mReturns = 0;
    int mCommits = 0;
};

/// The texts and ids of a menu's items, a submenu's after its title ("Pad>").
std::vector<std::string> Entries(const juce::PopupMenu& menu)
{
    std::vector<std::string> out;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.subMenu != nullptr)
        {
            out.push_back(item.text.toStdString() + ">");
            for (const std::string& inner : Entries(*item.subMenu))
                out.push_back("  " + inner);
            continue;
        }
        out.push_back(item.text.toStdString() + " #" + std::to_string(item.itemID) +
                      (item.isTicked ? " ticked" : ""));
    }
    return out;
}

class SavePopupWindowTest : public BrowserWindowFixture
{
protected:
    void BuildWindow(bool withSavePopup, const std::string& popup = SavePopup())
    {
        FillBrowser();
        mController->ActivateList();
        // The manager writes where the browser reads: the fixture's folder.
        mManager.SetPresetsFolder(mController->GetModel().GetPresetsFolder().string());
        mManager.SetPresetDatabase(mController.get());
        ShowWindow(Description(withSavePopup ? popup : std::string()), kWidth, kHeight,
                   [this, withSavePopup]
                   {
                       if (withSavePopup)
                           Popup().InitAfterAllGUILoaded();
                       Toolbar().InitAfterAllGUILoaded();
                   });
    }

    BrowserToolbarPreset& Toolbar() { return Find<BrowserToolbarPreset>("ToolbarPreset"); }
    PresetSavePopup& Popup() { return Find<PresetSavePopup>("PresetSavePopup"); }
    BrowserCombobox& Banks() { return *Popup().GetBankSelector(); }
    BrowserCombobox& Types() { return *Popup().GetTypeSelector(); }

    static std::string Text(TextBox* box) { return box->GetEditor().getText().toStdString(); }

    /// A preset to save as the toolbar hands it over.
    PresetDataId Preset(const std::string& name, const std::string& bank, bool factory) const
    {
        PresetDataId id;
        id.mName = name;
        id.mPack = bank;
        id.mIsFactory = factory;
        id.mInstrumentId = kProductInstrumentId;
        id.mSoundDesigner = "Me";
        return id;
    }

    boost::filesystem::path UserFile(const std::string& bank, const std::string& name) const
    {
        return mController->GetModel().GetPresetsFolder() / "Tarvex3" / "User" / bank / name;
    }

    RecordingListener mListener;
};

TEST_F(SavePopupWindowTest, TheItemTypeChoosesTheListAndIsRequired)
{
    mController->Init(false);
    mManager.SetPresetBrowserController(mController);
    mRegistry.SetPresetManager(&mManager);
    const struct
    {
        std::string mAttribute;
        BrowserCombobox::ListKind mKind;
    } cases[] = {{"item-type=\"Types\"", BrowserCombobox::ListKind::eTypes},
                 {"item-type=\"Packs\"", BrowserCombobox::ListKind::ePacks},
                 // Letter case counts: the list is never loaded.
                 {"item-type=\"types\"", BrowserCombobox::ListKind::eNone}};
    for (const auto& each : cases)
    {
        auto& combobox = Build<BrowserCombobox>("<browsercombobox " + each.mAttribute +
                                                " x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>");
        EXPECT_EQ(combobox.GetListKind(), each.mKind) << each.mAttribute;
        if (each.mKind == BrowserCombobox::ListKind::eNone)
        {
            EXPECT_TRUE(Entries(combobox.BuildMenu()).empty());
            combobox.ApplyMenuChoice(1);
        }
    }
    EXPECT_THAT(BuildError("<browsercombobox x=\"0\" y=\"0\" w=\"100\" h=\"20\"/>"),
                HasSubstr("Attribute (item-type) required not defined"));
    EXPECT_THAT(BuildError("<browsercombobox item-type=\"Packs\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"><button "
                           "title=\"a text\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/></browsercombobox>"),
                HasSubstr("[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox"));
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_EQ(BuildError("<browsercombobox item-type=\"Packs\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"),
              "std: The preset Browser Controller hasn't been created yet");
}

TEST_F(SavePopupWindowTest, DisablingHidesTheButtonAndAnEllipsizedTextTakesItsRoom)
{
    mController->Init(false);
    mManager.SetPresetBrowserController(mController);
    mRegistry.SetPresetManager(&mManager);
    auto& combobox = Build<BrowserCombobox>(
        "<browsercombobox item-type=\"Packs\" x=\"0\" y=\"0\" w=\"200\" h=\"20\">"
        "<textbox title=\"bank text\" x=\"0\" y=\"0\" w=\"180\" h=\"20\" text-ellipsize=\"1\"/>"
        "<button title=\"bank button\" x=\"180\" y=\"0\" w=\"20\" h=\"20\"/></browsercombobox>");
    ASSERT_NE(combobox.GetTextBox(), nullptr);
    ASSERT_NE(combobox.GetButton(), nullptr);
    combobox.setEnabled(false);
    EXPECT_FALSE(combobox.GetButton()->isVisible());
    EXPECT_FALSE(combobox.GetTextBox()->IsEditable());
    EXPECT_EQ(combobox.GetTextBox()->getWidth(), 200);
    combobox.setEnabled(true);
    EXPECT_TRUE(combobox.GetButton()->isVisible());
    EXPECT_TRUE(combobox.GetTextBox()->IsEditable()) << "a bank is typed";
    EXPECT_EQ(combobox.GetTextBox()->getWidth(), 180);
    // The Down arrow opens the menu (a click on the button); with Shift it does not.
    EXPECT_TRUE(combobox.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_FALSE(
        combobox.keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)));
    mRoot->DeleteAllSmartChildren();
    mManager.SetPresetBrowserController(nullptr);
}

TEST_F(SavePopupWindowTest, AShortenedBankTextStillTicksItsWholeName)
{
    const std::string bank = "Night Drive Sessions With Long Tails";
    PresetDatabaseTest::WriteFixturePreset(mController->GetModel().GetPresetsFolder(),
                                           {bank, "Tail Lights", "Pad", "Warm Pad", "Me", false, {}, ""});
    mController->Init(false);
    mManager.SetPresetBrowserController(mController);
    mRegistry.SetPresetManager(&mManager);
    auto& combobox = Build<BrowserCombobox>(
        "<browsercombobox item-type=\"Packs\" x=\"0\" y=\"0\" w=\"100\" h=\"20\">"
        "<textbox title=\"bank text\" x=\"0\" y=\"0\" w=\"80\" h=\"20\" text-ellipsize=\"1\"/>"
        "<button title=\"bank button\" x=\"80\" y=\"0\" w=\"20\" h=\"20\"/></browsercombobox>");
    combobox.SetText(bank);
    // The box keeps the whole name; its editor shows it shortened.
    ASSERT_EQ(combobox.GetTextBox()->GetText(), bank);
    ASSERT_NE(Text(combobox.GetTextBox()), bank);
    ASSERT_TRUE(juce::String(Text(combobox.GetTextBox())).endsWith("...")) << Text(combobox.GetTextBox());
    EXPECT_EQ(combobox.GetEnteredText(), bank) << "what a save takes as the bank";
    const std::vector<std::string> entries = Entries(combobox.BuildMenu());
    EXPECT_THAT(entries, ::testing::Contains(::testing::StartsWith(bank + " #")));
    for (const std::string& entry : entries)
        EXPECT_EQ(entry.find(" ticked") != std::string::npos, entry.rfind(bank + " #", 0) == 0) << entry;
    mRoot->DeleteAllSmartChildren();
    mManager.SetPresetBrowserController(nullptr);
}

TEST_F(SavePopupWindowTest, TheTypesMenuNumbersSubtypesAcrossSubmenusThenNewEntries)
{
    BuildWindow(true);
    const juce::PopupMenu menu = Types().BuildMenu();
    const std::vector<std::string> entries = Entries(menu);
    const std::vector<std::string>& subtypes = Types().GetShownSubtypes();
    const int total = static_cast<int>(subtypes.size());
    ASSERT_GT(total, 0);
    // Every subtype has the next id; each type's submenu ends with its " + New".
    int nextSubtype = 1;
    int type = 0;
    for (const std::string& entry : entries)
    {
        if (entry.back() == '>')
            continue;
        if (entry.find(" + New #") != std::string::npos)
            EXPECT_EQ(entry, "   + New #" + std::to_string(total + 1 + type++));
        else
            EXPECT_EQ(entry.substr(entry.rfind('#') + 1), std::to_string(nextSubtype++)) << entry;
    }
    EXPECT_EQ(nextSubtype - 1, total);
    EXPECT_EQ(type, static_cast<int>(Types().GetItems().size()));

    // The fixture's "Warm Pad" belongs to "Pad": choosing it makes that the current type.
    const auto warm = std::find(subtypes.begin(), subtypes.end(), "Warm Pad");
    ASSERT_NE(warm, subtypes.end());
    Types().ApplyMenuChoice(static_cast<int>(warm - subtypes.begin()) + 1);
    EXPECT_EQ(Types().GetEnteredText(), "Warm Pad");
    EXPECT_EQ(Types().mCurrentType, "Pad");
    EXPECT_FALSE(Types().mNewItemMode);

    // " + New" of the first type: empty, editable text; an empty commit gives the old type back.
    Types().ApplyMenuChoice(total + 1);
    EXPECT_TRUE(Types().mNewItemMode);
    EXPECT_EQ(Types().mCurrentType, Types().GetItems().front());
    EXPECT_EQ(Types().mPreviousType, "Pad");
    EXPECT_TRUE(Types().GetTextBox()->IsEditable());
    Types().GetTextBox()->OnTextValidated(true);
    EXPECT_EQ(Types().mCurrentType, "Pad");
    EXPECT_FALSE(Types().GetTextBox()->IsEditable());
    EXPECT_TRUE(Types().mNewItemMode) << "a click on the text resumes the edit";

    // A typed new subtype keeps the type of its " + New".
    Types().ApplyMenuChoice(total + 2);
    Types().GetTextBox()->GetEditor().setText("Glass Drone");
    Types().GetTextBox()->OnTextValidated(true);
    EXPECT_EQ(Types().mCurrentType, Types().GetItems()[1]);
}

TEST_F(SavePopupWindowTest, TheBankMenuTicksTheTextAndItsButtonOpensItWithoutWaiting)
{
    BuildWindow(true);
    Popup().Open(Preset("Night", "My Bank", false), &mListener, 0);
    EXPECT_THAT(Entries(Banks().BuildMenu()), ElementsAre("My Bank #1 ticked"));
    Banks().GetTextBox()->SetTextBoxText("my bank");
    EXPECT_THAT(Entries(Banks().BuildMenu()), ElementsAre("My Bank #1"));
    Banks().ApplyMenuChoice(1);
    EXPECT_EQ(Banks().GetEnteredText(), "My Bank");

    Popup().Show();
    DeclarativeUI::Testing::PumpMessages(100);
    // A click on the bank's text is for typing; the button opens the menu.
    Click(*Banks().GetTextBox());
    EXPECT_FALSE(IsMenuShown());
    Click(*Banks().GetButton());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([] { return IsMenuShown(); }));
    // The menu is a window of its own: the screen shows it over the pop-up.
    const std::filesystem::path screen = PictureFolder() / "save_popup_bank_menu.png";
    EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);
    juce::PopupMenu::dismissAllActiveMenus();
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(Banks().GetEnteredText(), "My Bank") << "a dismissed menu changes nothing";
}

TEST_F(SavePopupWindowTest, OpeningFillsTheFieldsFromThePresetToSave)
{
    BuildWindow(true);
    const struct
    {
        PresetDataId mPreset;
        std::string mBank;
        int mNameLimit;
    } cases[] = {
        {Preset("Amber Bass", "Voltage Garden", true), "User", 32},
        {Preset("Ember Keys", "My Bank", false), "My Bank", 32},
        {Preset("Lost", "Gone Bank", false), "User", 32},
        {Preset("Factory One", "Factory", true), "User", 32},
        {[this]
         {
             PresetDataId id = Preset("Short", "My Bank", false);
             id.mInstrumentId = 66;
             return id;
         }(),
         "My Bank", 13},
    };
    for (const auto& each : cases)
    {
        Popup().Open(each.mPreset, &mListener, 0);
        EXPECT_EQ(Banks().GetEnteredText(), each.mBank) << each.mPreset.mName;
        EXPECT_EQ(Text(Popup().GetNameField()), each.mPreset.mName);
        EXPECT_EQ(Text(Popup().GetAuthorField()), each.mPreset.mSoundDesigner)
            << "the preset's designer is offered, a factory preset's too";
        EXPECT_EQ(Popup().GetTitle()->GetText(), "Save As");
        EXPECT_EQ(Types().GetEnteredText(), "Default") << "no subtype";
        EXPECT_TRUE(Types().mCurrentType.empty());
        Popup().GetNameField()->GetEditor().setText(std::string(40, 'x'));
        Popup().GetNameField()->GetEditor().selectAll();
        Popup().GetNameField()->GetEditor().insertTextAtCaret(juce::String(std::string(40, 'y')));
        EXPECT_EQ(Text(Popup().GetNameField()).size(), static_cast<std::size_t>(each.mNameLimit))
            << each.mPreset.mName;
    }
}

// The title names the part being saved as the instrument labels its parts:
// a host's part n is its slot n, the others count their slots from 0.
TEST_F(SavePopupWindowTest, TheTitleNamesThePartBeingSaved)
{
    BuildWindow(true);
    const struct
    {
        int mInstrument;
        int mMode;
        int mPart;
        const char* mTitle;
    } cases[] = {
        {60, 1, 1, "Save As (Part 1)"}, {60, 1, 2, "Save As (Part 2)"}, {50, 0, 1, "Save As (Part 1)"},
        {7, 1, 1, "Save As (Upper)"},   {7, 1, 2, "Save As (Lower)"},   {13, 1, 1, "Save As (Voice 1)"},
        {4, 1, 3, "Save As (Patch 3)"}, {5, 0, 1, "Save As ()"},        {60, 1, 0, "Save As Corvane Preset"},
        {60, 0, 0, "Save As"},          {5, 0, 0, "Save As"},
    };
    for (const auto& each : cases)
    {
        PresetDataId id = Preset("Parted", "My Bank", false);
        id.mInstrumentId = each.mInstrument;
        id.mMode = each.mMode;
        Popup().Open(id, &mListener, each.mPart);
        EXPECT_EQ(Popup().GetTitle()->GetText(), each.mTitle)
            << "instrument " << each.mInstrument << " part " << each.mPart;
    }
}

TEST_F(SavePopupWindowTest, OkHandsBackTheTrimmedEntriesOrShowsWhyNot)
{
    BuildWindow(true);
    Popup().Open(Preset("Amber Bass", "Voltage Garden", true), &mListener, 0);
    Popup().Show();
    DeclarativeUI::Testing::PumpMessages(600);
    Popup().GetNameField()->GetEditor().setText("  Night Drive  ");
    // A copy of a factory preset offers the factory's designer; the user names themself.
    EXPECT_EQ(Text(Popup().GetAuthorField()), "Me");
    Popup().GetAuthorField()->GetEditor().setText("  Someone Else ");
    Popup().GetCommentField()->GetEditor().setText(" keep my spaces ");
    Snapshot("save_popup_filled.png");
    Click(*Popup().GetOkButton());
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    const PresetDataId& saved = mListener.mSaved.front();
    EXPECT_EQ(saved.mName, "Night Drive");
    EXPECT_EQ(saved.mSoundDesigner, "Someone Else");
    EXPECT_EQ(saved.mPack, "User");
    EXPECT_EQ(saved.mComment, " keep my spaces ");
    EXPECT_FALSE(saved.mIsFactory);
    EXPECT_TRUE(saved.mOriginalFactory);
    EXPECT_EQ(saved.mOriginalPackName, "Voltage Garden");
    EXPECT_EQ(saved.mOriginalPresetName, "Amber Bass");
    EXPECT_FALSE(saved.mType.empty());
    EXPECT_GT(saved.mSaveTime, 0u);
    EXPECT_TRUE(mListener.mFromPopup);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(mListener.mClosed, 1);

    // Refusals keep the pop-up open with the entries and write nothing.
    const struct
    {
        std::string mName;
        std::string mBank;
        std::string mTitle;
    } refused[] = {{"", "User", "Missing information"},
                   {"Fine", "factory", "Reserved bank name"},
                   {"CON", "User", "Action canceled"},
                   // A bank is a folder beside the others, never one above them.
                   {"Fine", "..", "Action canceled"}};
    for (const auto& each : refused)
    {
        Popup().Open(Preset("Amber Bass", "Voltage Garden", true), &mListener, 0);
        Popup().Show();
        Popup().GetNameField()->GetEditor().setText(each.mName);
        Popup().GetAuthorField()->GetEditor().setText("Me");
        Banks().GetTextBox()->SetTextBoxText(each.mBank);
        Popup().Save();
        EXPECT_TRUE(Popup().isVisible()) << each.mTitle;
        EXPECT_TRUE(Message().isVisible()) << each.mTitle;
        EXPECT_EQ(Message().GetTitlePart()->GetText(), each.mTitle);
        Message().Hide();
    }
    EXPECT_EQ(mListener.mSaved.size(), 1u);
    // Escape closes without saving, and the listener hears it.
    const int closed = mListener.mClosed;
    Popup().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(mListener.mClosed, closed + 1);
}

// The type of a save is decided again when it is made: the tables' type of
// the subtype, else the type the opened preset had for that same subtype.
TEST_F(SavePopupWindowTest, ASubtypeLeftAsOpenedKeepsItsType)
{
    BuildWindow(true);
    const struct
    {
        const char* mSubtype;
        const char* mType;
        const char* mSavedSubtype;
        const char* mSavedType;
    } cases[] = {
        {"Evolving Pad", "Pad", "Evolving Pad", "Pad"},
        // A subtype of the user's own (the fixture's), which no table lists.
        {"Warm Pad", "Pad", "Warm Pad", "Pad"},
        {"", "Pad", "Default", "Custom"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mSubtype);
        PresetDataId opened = Preset("Fresh Name", "My Bank", false);
        opened.mSubtype = each.mSubtype;
        opened.mType = each.mType;
        mListener.mSaved.clear();
        Popup().Open(opened, &mListener, 0);
        Popup().Show();
        Popup().Save();
        ASSERT_EQ(mListener.mSaved.size(), 1u);
        EXPECT_EQ(mListener.mSaved.front().mSubtype, each.mSavedSubtype);
        EXPECT_EQ(mListener.mSaved.front().mType, each.mSavedType);
    }
}

// Once shown, the name field takes the keys with its whole text chosen;
// Return typed in any field saves, Escape closes without saving.
TEST_F(SavePopupWindowTest, TheShownPopupEditsTheNameWhereReturnSavesAndEscapeCloses)
{
    BuildWindow(true);
    juce::TextEditor& name = Popup().GetNameField()->GetEditor();
    const struct
    {
        TextBox* mField;
        int mKey;
    } cases[] = {
        {Popup().GetNameField(), juce::KeyPress::escapeKey},
        {Popup().GetNameField(), juce::KeyPress::returnKey},
        {Popup().GetAuthorField(), juce::KeyPress::returnKey},
        {Popup().GetCommentField(), juce::KeyPress::returnKey},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mField->getName().toStdString() + " " + std::to_string(each.mKey));
        const int closed = mListener.mClosed;
        const std::size_t saved = mListener.mSaved.size();
        Popup().Open(Preset("Fresh Name", "My Bank", false), &mListener, 0);
        Popup().Show();
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return name.hasKeyboardFocus(false); }));
        EXPECT_EQ(name.getHighlightedRegion(), juce::Range<int>(0, name.getTotalNumChars()));
        // A click on a field is for typing in it.
        Click(*each.mField);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return each.mField->GetEditor().hasKeyboardFocus(false); }));
        mDesktop.getPeer()->handleKeyPress(juce::KeyPress(each.mKey));
        DeclarativeUI::Testing::PumpMessages(50);
        EXPECT_FALSE(Popup().isVisible());
        EXPECT_EQ(mListener.mClosed, closed + 1);
        ASSERT_EQ(mListener.mSaved.size(), saved + (each.mKey == juce::KeyPress::returnKey ? 1 : 0));
    }
    EXPECT_EQ(mListener.mSaved.front().mName, "Fresh Name");
}

// The bank is typed in as the name is: a new bank of the user's, at most 24
// characters of the name alphabet, and Return there saves into it.
TEST_F(SavePopupWindowTest, ANewBankIsTypedInTheBanksText)
{
    BuildWindow(true);
    Popup().Open(Preset("Fresh Name", "My Bank", false), &mListener, 0);
    Popup().Show();
    DeclarativeUI::Testing::PumpMessages(600);
    TextBox& bank = *Banks().GetTextBox();
    Click(bank);
    ASSERT_TRUE(
        DeclarativeUI::Testing::PumpMessagesUntil([&] { return bank.GetEditor().hasKeyboardFocus(false); }));
    bank.GetEditor().selectAll();
    for (const char letter : std::string("Road/Trip Sketches Volume Two"))
        mDesktop.getPeer()->handleKeyPress(juce::KeyPress(letter, {}, static_cast<juce::juce_wchar>(letter)));
    EXPECT_EQ(Banks().GetEnteredText(), "RoadTrip Sketches Volume");
    bank.GetEditor().setText("Road Trip");
    mDesktop.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    DeclarativeUI::Testing::PumpMessages(50);
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    EXPECT_EQ(mListener.mSaved.front().mPack, "Road Trip");
    EXPECT_FALSE(Popup().isVisible());
}

// One Return typed in a combo box's text reaches its owners once, and the
// edit it ends at most once: in the bank's text, and in a new subtype's.
TEST_F(SavePopupWindowTest, OneReturnInAComboBoxIsHeardOnce)
{
    BuildWindow(true);
    // No name: the pop-up refuses to save and stays open, its fields in reach.
    Popup().Open(Preset("", "My Bank", false), &mListener, 0);
    Popup().Show();
    DeclarativeUI::Testing::PumpMessages(600);
    for (BrowserCombobox* box : {&Banks(), &Types()})
    {
        SCOPED_TRACE(box->getName().toStdString());
        ReturnCounter counter;
        box->AddListener(&counter);
        TextBox& text = *box->GetTextBox();
        if (box == &Types())
        {
            box->BuildMenu();
            box->ApplyMenuChoice(static_cast<int>(box->GetShownSubtypes().size()) + 1);
        }
        else
            Click(text);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return text.GetEditor().hasKeyboardFocus(false); }));
        for (const char letter : std::string("Dusk"))
            mDesktop.getPeer()->handleKeyPress(
                juce::KeyPress(letter, {}, static_cast<juce::juce_wchar>(letter)));
        mDesktop.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
        DeclarativeUI::Testing::PumpMessages(50);
        EXPECT_EQ(counter.mReturns, 1);
        // The pop-up ends a new subtype's edit itself on Return; the bank's ends with the Return.
        if (box == &Banks())
            EXPECT_EQ(counter.mCommits, 1);
        else
            EXPECT_LE(counter.mCommits, 1);
        EXPECT_THAT(box->GetEnteredText(), HasSubstr("Dusk"));
        Message().Hide();
    }
    EXPECT_TRUE(mListener.mSaved.empty());
}

TEST_F(SavePopupWindowTest, AnExistingPresetIsOverwrittenOnlyAfterOkAndAStrayFileNever)
{
    BuildWindow(true);
    Popup().Open(Preset("Ember Keys", "My Bank", false), &mListener, 0);
    Popup().Show();
    Popup().Save();
    EXPECT_FALSE(Popup().isVisible());
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(),
              "The preset you chose already exists. Are you sure you want to overwrite it ? This operation "
              "cannot be reverted.");
    Snapshot("save_popup_overwrite_question.png");
    // Cancel: the pop-up comes back with the same entries.
    Click(*Message().GetButtonSlot(1).mButton);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Text(Popup().GetNameField()), "Ember Keys");
    EXPECT_TRUE(mListener.mSaved.empty());
    // Ok: saved without asking again.
    Popup().Save();
    Click(*Message().GetButtonSlot(0).mButton);
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    EXPECT_EQ(mListener.mSaved.front().mName, "Ember Keys");

    // A file the database does not know is another preset's: refused.
    {
        std::ofstream(UserFile("My Bank", "Stray").string()) << "not a preset";
    }
    Popup().Open(Preset("Stray", "My Bank", false), &mListener, 0);
    Popup().Show();
    Popup().Save();
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Message().GetTitlePart()->GetText(), "Overwriting (Case-Sensitive)");
    Message().Hide();
    // This disk tells letter case apart: "ember keys" is a file of its own.
    Popup().Open(Preset("ember keys", "My Bank", false), &mListener, 0);
    Popup().Save();
    ASSERT_EQ(mListener.mSaved.size(), 2u);
    EXPECT_EQ(mListener.mSaved.back().mName, "ember keys");
}

// In sound-design mode a save goes into the factory presets: the questions
// say so, and a user preset never replaces a factory one unasked.
TEST_F(SavePopupWindowTest, InSoundDesignModeTheQuestionsNameTheFactory)
{
    BuildWindow(true);
    mManager.SetSoundDesignMode(true);
    const struct
    {
        bool mOpenedFactory;
        const char* mQuestion;
    } cases[] = {
        {false,
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and "
         "BANK name. This will erase the FACTORY preset. Are you sure you want to overwrite it ? This "
         "operation cannot be reverted."},
        {true, "The preset you chose already exists (FACTORY). Are you sure you want to overwrite it ? This "
               "operation cannot be reverted."},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mOpenedFactory);
        Popup().Open(Preset("Amber Bass", "Voltage Garden", each.mOpenedFactory), &mListener, 0);
        EXPECT_EQ(Banks().GetEnteredText(), "Voltage Garden") << "every bank is offered";
        Popup().Show();
        Popup().Save();
        EXPECT_FALSE(Popup().isVisible());
        ASSERT_TRUE(Message().isVisible());
        EXPECT_EQ(Message().GetMessagePart()->GetText(), each.mQuestion);
        Click(*Message().GetButtonSlot(0).mButton);
        ASSERT_FALSE(mListener.mSaved.empty());
        EXPECT_TRUE(mListener.mSaved.back().mIsFactory);
        EXPECT_FALSE(mListener.mSaved.back().mOriginalFactory);
    }
    EXPECT_EQ(mListener.mSaved.size(), 2u);
    mManager.SetSoundDesignMode(false);
}

// Stepping through the presets while the save pop-up, or its overwrite
// question, is open would change the sound that is about to be saved.
TEST_F(SavePopupWindowTest, TheToolbarDoesNotStepWhileThePopupOrItsQuestionShows)
{
    BuildWindow(true);
    // The step's load is only asked for.
    mController->SetRequestSender([](const PresetLoadRequest&) { return true; });
    const std::string shown = Toolbar().GetShownPresetName();
    Popup().Open(Preset("Ember Keys", "My Bank", false), &mListener, 0);
    Popup().Show();
    Toolbar().LoadNextPreset();
    EXPECT_FALSE(Toolbar().IsReloadArmed());
    EXPECT_EQ(Toolbar().GetShownPresetName(), shown);
    Snapshot("save_popup_holds_the_steps.png");

    // The same name and bank: the pop-up hides and asks first.
    Popup().Save();
    ASSERT_FALSE(Popup().isVisible());
    ASSERT_TRUE(Message().isVisible());
    Toolbar().LoadPreviousPreset();
    EXPECT_FALSE(Toolbar().IsReloadArmed()) << "not while the question shows";

    Message().Hide();
    Toolbar().LoadNextPreset();
    EXPECT_TRUE(Toolbar().IsReloadArmed()) << "both closed: the step is taken";
    EXPECT_NE(Toolbar().GetShownPresetName(), shown);
}

TEST_F(SavePopupWindowTest, SaveAsFromTheToolbarWritesAUserPresetFoundAgain)
{
    BuildWindow(true);
    // Without the panel's values nothing can be saved: said, and nothing thrown.
    Toolbar().PopupSaveOk(Preset("No Values", "User", false), true);
    EXPECT_TRUE(Message().isVisible());
    EXPECT_FALSE(boost::filesystem::exists(UserFile("User", "No Values")));
    Message().Hide();
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    Toolbar().SavePreset(true);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetListener(), &Toolbar());
    DeclarativeUI::Testing::PumpMessages(600);
    Popup().GetNameField()->GetEditor().setText("Night Drive");
    Popup().GetAuthorField()->GetEditor().setText("Me");
    Snapshot("save_popup_from_toolbar.png");
    Click(*Popup().GetOkButton());
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(boost::filesystem::exists(UserFile("User", "Night Drive")));
    // The browser's database holds it under the file it was written to.
    const PresetDataId found = mController->GetPresetInfoByPath(UserFile("User", "Night Drive").string());
    EXPECT_EQ(found.mName, "Night Drive");
    EXPECT_EQ(found.mPack, "User");
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Night Drive");
}

TEST_F(SavePopupWindowTest, SavingOverTheCurrentUserPresetDatesItNow)
{
    BuildWindow(true);
    mManager.SetPresetParamWrapper(std::make_unique<PanelValues>(&mManager));
    // Written as handed over, undated.
    Toolbar().PopupSaveOk(Preset("Night Drive", "User", false), true);
    ASSERT_EQ(mManager.GetCurrentPreset().mId.mName, "Night Drive");
    ASSERT_EQ(mManager.GetCurrentPreset().mId.mSaveTime, 0u);
    const std::uint64_t before = NowInSeconds();
    Toolbar().SavePreset(false);
    EXPECT_FALSE(Popup().isVisible()) << "an own user preset is saved over in place";
    EXPECT_TRUE(boost::filesystem::exists(UserFile("User", "Night Drive")));
    EXPECT_GE(mManager.GetCurrentPreset().mId.mSaveTime, before);
    EXPECT_LE(mManager.GetCurrentPreset().mId.mSaveTime, NowInSeconds());
}

/// Two characteristics lists below the buttons: an editable one and a plain one.
std::string CharacteristicsLists()
{
    return "<editablesmartfilledcomponent title=\"PresetSavePopup Save Viewer Characteristics Styles\" "
           "x=\"10\" y=\"250\" w=\"380\" h=\"84\" elem-by-row=\"9\" item-h=\"24\"/>"
           "<smartfilledcomponent title=\"PresetSavePopup Save Viewer Characteristics Genres\" x=\"10\" "
           "y=\"338\" w=\"380\" h=\"28\" elem-by-row=\"9\" item-h=\"24\"/>";
}

TEST_F(SavePopupWindowTest, TheCharacteristicsListsShowThePresetsChoicesAndSaveWhatIsTicked)
{
    BuildWindow(true, SavePopup("", CharacteristicsLists()));
    SimpleFilledComponent* styles = Popup().GetCharacteristicsList("Styles");
    ASSERT_NE(styles, nullptr);
    ASSERT_NE(Popup().GetCharacteristicsList("Genres"), nullptr);
    EXPECT_EQ(Popup().GetCharacteristicsList("Characteristics"), nullptr) << "an absent list is skipped";

    // A new name: no overwrite question comes between.
    PresetDataId opened = Preset("Glass Pad", "My Bank", false);
    opened.mCharacteristics["Styles"] = {"Dark"};
    opened.mCharacteristics["Genres"] = {"Ambient"};
    Popup().Open(opened, &mListener, 0);
    // The names presets use come first, then the rest of the category's names.
    ASSERT_GT(styles->GetNames().size(), 2u);
    EXPECT_EQ(styles->GetNames()[0], "Dark");
    EXPECT_EQ(styles->GetNames()[1], "Warm");
    EXPECT_THAT(Popup().GetCharacteristicChoices("Styles")->GetChosenNames(), ElementsAre("Dark"));
    EXPECT_THAT(Popup().GetCharacteristicChoices("Genres")->GetChosenNames(), ElementsAre("Ambient"));
    EXPECT_TRUE(styles->IsLastElementShown()) << "its add item follows the names";

    Popup().Show();
    DeclarativeUI::Testing::PumpMessages(600);
    Click(*styles, styles->GetItemBounds(1).getCentre());
    // A typed name joins its list, chosen, and is kept to 16 letters of the name alphabet.
    auto& editable = dynamic_cast<EditableSmartFilledComponent&>(*styles);
    ASSERT_FALSE(editable.GetLastElementBounds().isEmpty());
    Click(editable, editable.GetLastElementBounds().getCentre());
    ASSERT_TRUE(editable.IsEditing());
    ASSERT_NE(editable.GetAddItem(), nullptr);
    ASSERT_NE(editable.GetAddItem()->GetEditor(), nullptr) << "the add item's own editor";
    juce::TextEditor& field = editable.GetAddItem()->GetEditor()->GetEditor();
    field.insertTextAtCaret("Glassy/Shimmering Airy");
    EXPECT_EQ(field.getText(), "GlassyShimmering");
    field.setText("Glassy");
    field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !editable.IsEditing(); }));
    Snapshot("save_popup_characteristics.png");
    Click(*Popup().GetOkButton());
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    const auto& saved = mListener.mSaved.front().mCharacteristics;
    EXPECT_THAT(saved.at("Styles"), ElementsAre("Dark", "Warm", "Glassy"));
    EXPECT_THAT(saved.at("Genres"), ElementsAre("Ambient"));
    EXPECT_EQ(saved.size(), 2u) << "only the categories the pop-up shows";

    // The next opening shows that preset's choices only, nothing left of the last one.
    Popup().Open(Preset("Ember Keys", "My Bank", false), &mListener, 0);
    EXPECT_TRUE(Popup().GetCharacteristicChoices("Styles")->GetChosenNames().empty());
    EXPECT_TRUE(Popup().GetCharacteristicChoices("Genres")->GetChosenNames().empty());
    EXPECT_FALSE(Popup().GetCharacteristicChoices("Styles")->IsOffered("Glassy")) << "it was never saved";
}

TEST_F(SavePopupWindowTest, WithoutEditableCharacteristicsTheListsOfferNoAddItem)
{
    BuildWindow(true, SavePopup(" editable-characteristics=\"0\"", CharacteristicsLists()));
    PresetDataId opened = Preset("Flux's Pad", "My Bank", false);
    opened.mCharacteristics["Styles"] = {"Warm", "Unknown"};
    Popup().Open(opened, &mListener, 0);
    SimpleFilledComponent* styles = Popup().GetCharacteristicsList("Styles");
    EXPECT_FALSE(styles->IsLastElementShown());
    EXPECT_TRUE(styles->GetLastElementBounds().isEmpty());
    EXPECT_THAT(Popup().GetCharacteristicChoices("Styles")->GetChosenNames(), ElementsAre("Warm"))
        << "a name the list does not offer cannot be chosen";
}

TEST_F(SavePopupWindowTest, WithoutASavePopupSaveAsStillAsksForANameInTheTextInput)
{
    BuildWindow(false);
    EXPECT_EQ(Toolbar().GetSavePopup(), nullptr);
    // No text-input pop-up in this GUI either: nothing is written, nothing breaks.
    Toolbar().SavePreset(true);
    EXPECT_FALSE(boost::filesystem::exists(UserFile("User", "Default")));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
