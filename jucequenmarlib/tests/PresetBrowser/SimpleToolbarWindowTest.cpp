// The simple preset toolbar built by the real builder over a browser
// controller and a preset manager, in a window: a click on the preset's name
// shows the bank and type menu, a choice narrows the result list that
// previous and next step through, and "Delete current" asks first.

#include <gtest/gtest.h>

#include "ToolbarButtonsSupport.h"
#include "BrowserWindowFixture.h"
#include "MenuTexts.h"
#include "PresetBrowser/Views/SimpleBrowserToolbarPreset.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 260;

std::string PopupParts(const std::string& name)
{
    return "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"240\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
           "<smartcomponent title=\"" +
           name + " Title Icon\" x=\"256\" y=\"5\" w=\"24\" h=\"24\" text-color=\"0xFFFFFFFF\"/>" +
           "<smartcomponent title=\"" + name +
           " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"50\" text-color=\"0xFFE0E0E0\" "
           "text-multiline=\"1\"/>" +
           "<button title=\"" + name +
           " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           name +
           " Buttons 2\" x=\"120\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>";
}

/// A GUI holds one main toolbar: the menu's deletion is shown by a toolbar with or without it.
std::string Description(bool inlineDelete)
{
    return "<components>"
           "<simple_browser_toolbar_preset title=\"Simple Toolbar\" x=\"0\" y=\"0\" w=\"640\" h=\"28\" "
           "bg-color=\"0xFF262626\"" +
           std::string(inlineDelete ? " inline-delete=\"1\"" : "") +
           ">"
           "<button title=\"Toolbar_Preset_Previous\" x=\"4\" y=\"2\" w=\"28\" h=\"24\" text=\"&lt;\" "
           "monostable=\"1\" bg-color=\"0xFF3A3A3A\" text-color=\"0xFFE6E6E6\"/>"
           "<button title=\"Toolbar_Preset_Next\" x=\"36\" y=\"2\" w=\"28\" h=\"24\" text=\"&gt;\" "
           "monostable=\"1\" bg-color=\"0xFF3A3A3A\" text-color=\"0xFFE6E6E6\"/>"
           "<button title=\"Toolbar_Preset_Preset\" x=\"72\" y=\"2\" w=\"300\" h=\"24\" text=\"\" "
           "monostable=\"1\" bg-color=\"0xFF101010\" bg-active-color=\"0xFFC07020\" "
           "text-color=\"0xFFE6E6E6\"/>" +
           HiddenToolbarButtons({"Toolbar_Preset_Previous", "Toolbar_Preset_Next", "Toolbar_Preset_Preset"}) +
           "</simple_browser_toolbar_preset>"
           "<message-popup title=\"MessagePopup\" x=\"170\" y=\"70\" w=\"300\" h=\"160\" "
           "bg-color=\"0xFF404048\">" +
           PopupParts("MessagePopup") + "</message-popup></components>";
}

/// One item of a menu as a user sees it.
struct MenuItem
{
    int mId;
    std::string mText;
    bool mTicked;
    bool operator==(const MenuItem& other) const
    {
        return mId == other.mId && mText == other.mText && mTicked == other.mTicked;
    }
};

std::ostream& operator<<(std::ostream& out, const MenuItem& item)
{
    return out << "{" << item.mId << ", " << item.mText << (item.mTicked ? ", ticked}" : "}");
}

/// The items of a menu and of its submenus, depth first; a submenu by its
/// name with id 0.
std::vector<MenuItem> Items(const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            continue;
        items.push_back({item.itemID, item.text.toStdString(), item.isTicked});
        if (item.subMenu != nullptr)
            for (const MenuItem& inner : Items(*item.subMenu))
                items.push_back(inner);
    }
    return items;
}

/// The fixture's menu before any choice, without the deletion.
const std::vector<MenuItem>& UntouchedMenu()
{
    static const std::vector<MenuItem> items = {
        {1, "ALL", true},
        {0, "Banks", false},
        {2, "My Bank", false},
        {3, "Patch Stories", false},
        {4, "Voltage Garden", false},
        {0, "Types", false},
        {5, "Bass", false},
        {6, "Keys", false},
        {7, "Lead", false},
        {8, "Pad", false},
    };
    return items;
}

/// The builder's context the toolbar is built in: the GUI's slot and
/// whether the GUI uses playlists (its IS_USING_PLAYLISTS constant).
struct BuildContext
{
    int mSlot = 0;
    bool mPlaylists = true;
};

class SimpleToolbarWindowTest : public BrowserWindowFixture
{
protected:
    explicit SimpleToolbarWindowTest(bool inlineDelete = true, BuildContext context = {})
    {
        mRegistry.SetSlotIndex(static_cast<unsigned>(context.mSlot));
        if (!context.mPlaylists)
            mRegistry.AddDoubleConstant("IS_USING_PLAYLISTS", 0.0, false);
        FillBrowser();
        mController->SetRequestSender([](const PresetLoadRequest&) { return true; });
        ShowWindow(Description(inlineDelete), kWidth, kHeight, [this] { Simple().InitAfterAllGUILoaded(); });
    }

    SimpleBrowserToolbarPreset& Simple() { return Find<SimpleBrowserToolbarPreset>("Simple Toolbar"); }

    SimpleBrowserToolbarPreset::FilterMenu Menu(SimpleBrowserToolbarPreset& toolbar)
    {
        std::optional<SimpleBrowserToolbarPreset::FilterMenu> menu = toolbar.BuildFilterMenu();
        if (!menu)
            throw std::runtime_error("no menu");
        return std::move(*menu);
    }
    void Choose(const std::string& text)
    {
        SimpleBrowserToolbarPreset::FilterMenu menu = Menu(Simple());
        for (const MenuItem& item : Items(menu.mMenu))
            if (item.mText == text && item.mId != 0)
            {
                Simple().RunFilterChoice(menu, item.mId);
                return;
            }
        FAIL() << "no item " << text;
    }
    /// The preset menu's texts while the user preset of the fixture is the current one.
    std::vector<std::string> PresetMenuOfAUserPreset()
    {
        const boost::filesystem::path file =
            mController->GetModel().GetPresetsFolder() / "Tarvex3" / "User" / "My Bank" / "Ember Keys";
        PresetData preset;
        if (!PresetData::ReadPresetFile(file, preset, PresetData::eReadDefault))
            throw std::runtime_error("no preset " + file.string());
        mManager.SetCurrentPreset(preset, file.string(), 0);
        return Texts(Simple().BuildPresetMenu());
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        return names;
    }
};

TEST_F(SimpleToolbarWindowTest, TheMenuNumbersAllThenBanksThenTypesAndTicksTheLastChoice)
{
    using Toolbar = SimpleBrowserToolbarPreset;
    std::vector<MenuItem> withDelete = UntouchedMenu();
    withDelete.push_back({Toolbar::kDeleteItem, "Delete current", false});
    EXPECT_EQ(Items(Menu(Simple()).mMenu), withDelete);

    struct Case
    {
        const char* mChoice;
        int mKind;
        int mTickedId;
        std::vector<std::string> mBanks;
        std::vector<std::string> mTypes;
    };
    const Case cases[] = {
        {"Patch Stories", Toolbar::eFilterBank, 3, {"Patch Stories"}, {}},
        {"Patch Stories", Toolbar::eFilterBank, 3, {"Patch Stories"}, {}}, // the ticked bank again
        {"Pad", Toolbar::eFilterType, 8, {}, {"Pad"}},
        {"ALL", Toolbar::eFilterAll, 1, {}, {}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mChoice);
        Choose(each.mChoice);
        EXPECT_EQ(Simple().GetMenuFilterKind(), each.mKind);
        EXPECT_EQ(mController->GetPacksFilter().GetSelectedNames(), each.mBanks);
        EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), each.mTypes);
        std::vector<int> ticked;
        for (const MenuItem& item : Items(Menu(Simple()).mMenu))
            if (item.mTicked)
                ticked.push_back(item.mId);
        EXPECT_EQ(ticked, std::vector<int>{each.mTickedId});
    }

    // A bank chosen in the browser's own filters is not ticked while the
    // menu's last choice was "ALL".
    mController->GetPacksFilter().SetSelectedNames({"My Bank"}, false);
    for (const MenuItem& item : Items(Menu(Simple()).mMenu))
        EXPECT_EQ(item.mTicked, item.mId == Toolbar::kAllItem) << item;
}

class PlainToolbarWindowTest : public SimpleToolbarWindowTest
{
protected:
    PlainToolbarWindowTest() : SimpleToolbarWindowTest(false) {}
};

TEST_F(PlainToolbarWindowTest, WithoutInlineDeleteTheMenuOffersNoDeletion)
{
    EXPECT_EQ(Items(Menu(Simple()).mMenu), UntouchedMenu());
}

// The toolbar is built from the builder's context as the full toolbar is:
// the main GUI's toolbar is the main one and offers the playlists; a slot's
// GUI gives it that slot, and a GUI without playlists offers none.
TEST_F(SimpleToolbarWindowTest, TheMainGuisToolbarIsTheMainOneAndOffersThePlaylists)
{
    EXPECT_EQ(Simple().GetToolbarIndex(), 0);
    const std::vector<std::string> menu = PresetMenuOfAUserPreset();
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Add To Playlist>"), menu.end());
}

class SlotToolbarWindowTest : public SimpleToolbarWindowTest
{
protected:
    SlotToolbarWindowTest() : SimpleToolbarWindowTest(false, {1, false}) {}
};

TEST_F(SlotToolbarWindowTest, ASlotGuiWithoutPlaylistsGivesItsSlotAndOffersNoPlaylists)
{
    EXPECT_EQ(Simple().GetToolbarIndex(), 1) << "the toolbar shows and loads the slot's part";
    const std::vector<std::string> menu = PresetMenuOfAUserPreset();
    EXPECT_EQ(std::find(menu.begin(), menu.end(), "Add To Playlist>"), menu.end());
    // The separator opens the tags (every default tag of the database); no playlist menu follows them.
    EXPECT_EQ(menu, (std::vector<std::string>{"Save Preset", "Save Preset As...", "Delete Preset", "-", "Red",
                                              "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
}

TEST_F(SimpleToolbarWindowTest, AChosenTypeNarrowsTheListThatTheStepsWalkAround)
{
    Choose("Bass");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Amber Bass", "Drift Bass"}));
    std::vector<std::string> stepped;
    for (int i = 0; i < 3; ++i)
    {
        Click(Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Next"));
        stepped.push_back(mController->GetModel().GetCurrentPreset().mName);
    }
    ASSERT_EQ(stepped.size(), 3u);
    EXPECT_NE(stepped[0], stepped[1]);
    EXPECT_EQ(stepped[2], stepped[0]) << "the steps wrap around the two basses";
    for (const std::string& name : stepped)
        EXPECT_TRUE(name == "Amber Bass" || name == "Drift Bass") << name;
    Choose("Voltage Garden");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Amber Bass", "Basalt Pad", "Cobalt Lead"}));
    Choose("ALL");
    EXPECT_EQ(Listed().size(), PresetDatabaseTest::kPresets.size());
}

TEST_F(SimpleToolbarWindowTest, AClickOnTheNameShowsTheMenuWithoutWaitingAndItsChoiceApplies)
{
    Choose("Pad");
    auto& name = Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset");
    // The click as a pointer gives it; the menu is then taken at once, as a
    // user's next key reaches it.
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&name, name.getLocalBounds().getCentre()).toFloat();
    SendMouse(centre, {});
    SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
    SendMouse(centre, {});
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return ShownMenuWindow() != nullptr; }))
        << "the menu shows";
    juce::Component* menu = ShownMenuWindow();
    SavePng(menu->createComponentSnapshot(menu->getLocalBounds()), "simple_toolbar_menu.png");
    // Down to the first item, "ALL", and return picks it.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return ShownMenuWindow() == nullptr; }));
    EXPECT_EQ(Simple().GetMenuFilterKind(), SimpleBrowserToolbarPreset::eFilterAll);
    EXPECT_TRUE(mController->GetTypesFilter().GetSelectedNames().empty()) << "the type filter is cleared";
    auto* button = dynamic_cast<ButtonBase*>(&name);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetToggleState()) << "the name's button is off again once the menu closed";
}

TEST_F(SimpleToolbarWindowTest, DeleteCurrentAsksFirstAndRefusesAFactoryPreset)
{
    struct Case
    {
        const char* mBank;
        const char* mName;
        bool mFactory;
        const char* mQuestion;
    };
    const Case cases[] = {
        {"Voltage Garden", "Amber Bass", true, "You are not allowed to delete the selected preset"},
        {"My Bank", "Ember Keys", false, "Are you sure you want to delete preset Ember Keys?"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mName);
        const boost::filesystem::path file = mController->GetModel().GetPresetsFolder() / "Tarvex3" /
                                             (each.mFactory ? "Factory" : "User") / each.mBank / each.mName;
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(file, preset, PresetData::eReadDefault));
        mManager.SetCurrentPreset(preset, file.string(), 0);
        Choose("Pad");
        Choose("Delete current");
        EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Pad"})
            << "the filters stay as they are";
        MessagePopup& message = Message();
        ASSERT_TRUE(message.isVisible());
        ASSERT_NE(message.GetMessagePart(), nullptr);
        EXPECT_EQ(message.GetMessagePart()->GetText(), each.mQuestion);
        // Refused or asked, it is a delete message: the kind's title and icon, "Ok" alone on a refusal.
        ASSERT_NE(message.GetTitlePart(), nullptr);
        EXPECT_EQ(message.GetTitlePart()->GetText(), "Delete");
        ASSERT_NE(message.GetTitleIconPart(), nullptr);
        EXPECT_EQ(message.GetTitleIconPart()->GetText(), IMessagePopup::kDeleteIcon);
        std::vector<std::string> buttons;
        for (int i = 0; i < IMessagePopup::kButtonCount; ++i)
            if (const auto* button = message.GetButtonSlot(i).mButton;
                button != nullptr && button->isVisible())
                buttons.push_back(button->GetText());
        const std::vector<std::string> expected =
            each.mFactory ? std::vector<std::string>{"Ok"} : std::vector<std::string>{"Ok", "Cancel"};
        EXPECT_EQ(buttons, expected);
        DeclarativeUI::Testing::PumpMessages(50);
        SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()),
                std::string("simple_toolbar_delete_") + (each.mFactory ? "refused" : "asked") + ".png");
        message.OnButtonClicked(message.GetButtonSlot(0).mButton);
        EXPECT_FALSE(message.isVisible());
        EXPECT_EQ(boost::filesystem::exists(file), each.mFactory) << "only the user preset goes on Ok";
        Choose("ALL");
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
