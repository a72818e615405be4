// The local preset combo browser over a real local preset action: the menu's
// entries (folders, delete marks, current entry, Save / Save As / custom),
// loads, saves, deletes through the shared pop-ups, the slots, the
// controlled variant's target, and the asynchronous menu in a real window,
// including the browser destroyed while its menu is open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../SmartComponent/ServerPointer.h"
#include "../GraphicsMedia/GraphicsTestSupport.h"
#include "LocalPresetTestSupport.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "widgets/panels/ITextInputPopup.h"
#include "widgets/panels/MessagePopup.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;
using Quenmar::JuceQuenmarLib::DeclarativeUI::Testing::PumpMessagesUntil;

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;

/// The shared text-input pop-up: records what it was asked and lets the test answer.
class FakeTextInput : public DeclarativeUI::SmartComponent, public ITextInputPopup
{
public:
    FakeTextInput() : SmartComponent("TextInputPopup") {}
    void SetTitle(const std::string& title, const std::string& icon) override { mTitle = title + "|" + icon; }
    void SetInputText(const std::string& text) override { mText = text; }
    void SetInputRestrictions(int maxLength, const std::string& allowed) override
    {
        mMaxLength = maxLength;
        mAllowed = allowed;
    }
    void SetValidateCallback(std::function<bool(const std::string&)> callback) override
    {
        mValidate = std::move(callback);
    }
    void SetCancelCallback(std::function<void()> callback) override { mCancel = std::move(callback); }
    void ShowInput() override { mShown = true; }
    void CloseInput() override { mShown = false; }

    std::string mTitle, mText, mAllowed;
    int mMaxLength = 0;
    bool mShown = false;
    std::function<bool(const std::string&)> mValidate;
    std::function<void()> mCancel;
};

constexpr const char* kPopup =
    R"(<message-popup title="MessagePopup" x="0" y="0" w="300" h="160" bg-color="0xFF404048">
      <smartcomponent title="MessagePopup Title" x="10" y="5" w="280" h="24"/>
      <smartcomponent title="MessagePopup Message" x="10" y="40" w="280" h="40"/>
      <button title="MessagePopup Buttons 1" x="20" y="120" w="80" h="26"/>
      <button title="MessagePopup Buttons 2" x="110" y="120" w="80" h="26"/>
    </message-popup>)";

struct Entry
{
    std::string text;
    bool header = false;
    bool deletable = false;
    bool current = false;
    bool enabled = true;
    int id = 0;
};

class LocalPresetBrowserTest : public LocalPresetTest
{
protected:
    LocalPresetBrowserTest()
    {
        WriteFile("Factory/Default.xx", Preset("Factory", 1, R"(<param id="0" value="0.100000"/>)"));
        WriteFile("Factory/Bright.xx", Preset("Factory", 1, R"(<param id="0" value="0.900000"/>)"));
        WriteFile("User/Global.xx", Preset("User", 1, R"(<param id="0" value="0.300000"/>)"));
        WriteFile("User/Pads/Warm.xx", Preset("User", 1, R"(<param id="0" value="0.400000"/>)"));
        WriteFile("User/Pads/Wide.xx", Preset("User", 1, R"(<param id="0" value="0.450000"/>)"));
        WriteFile("User/Keys/Soft.xx", Preset("User", 1, R"(<param id="0" value="0.600000"/>)"));
        mRegistry.GetComponents()["TextInputPopup"] = &mTextInput;
    }
    ~LocalPresetBrowserTest() override { mRegistry.GetComponents().erase("TextInputPopup"); }

    LocalPresetComboboxBrowser&
    Browser(const std::string& attributes =
                R"(show-preset-name="1" show-save="1" custom-item="Init..." use-global="1")",
            const std::string& managerAttributes = R"(show-subfolders="1")")
    {
        BuildComponents(std::string("<components>") + kPopup +
                        R"(<localpresetcombobrowser title="Browser" x="10" y="200" w="160" h="24" )" +
                        attributes + "/></components>");
        BuildFilter(std::string(R"(handler="Browser" )") + managerAttributes);
        auto& browser = dynamic_cast<LocalPresetComboboxBrowser&>(*Component("Browser"));
        browser.InitAfterAllGUILoaded();
        return browser;
    }

    MessagePopup& Popup() { return dynamic_cast<MessagePopup&>(*Component("MessagePopup")); }

    static std::vector<Entry> Entries(const juce::PopupMenu& menu)
    {
        std::vector<Entry> entries;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.isSeparator)
                continue;
            Entry entry;
            entry.text = item.text.toStdString();
            entry.header = item.isSectionHeader;
            entry.enabled = item.isEnabled;
            entry.id = item.itemID;
            if (auto* holder = dynamic_cast<LocalPresetPopupMenuItem*>(item.customComponent.get()))
            {
                entry.text = holder->GetItem().GetText();
                entry.deletable = holder->GetItem().IsDeletable();
                entry.current = holder->GetItem().IsCurrent();
            }
            entries.push_back(entry);
        }
        return entries;
    }

    FakeTextInput mTextInput;
};

TEST_F(LocalPresetBrowserTest, MenuListsFactoryThenUserPresetsUnderTheirFolders)
{
    LocalPresetComboboxBrowser& browser = Browser();
    EXPECT_EQ(browser.GetText(), "None");
    auto context = std::make_shared<LocalPresetMenuContext>();
    const std::vector<Entry> entries = Entries(browser.BuildMenu(context));
    const struct
    {
        const char* text;
        bool header, deletable;
        int id;
    } expected[] = {
        {"Default", false, false, 1}, {"Bright", false, false, 2},  {"Global", false, false, 3},
        {"Keys", true, false, 0},     {"Soft", false, true, 4},     {"Pads", true, false, 0},
        {"Warm", false, true, 5},     {"Wide", false, true, 6},     {"Save", false, false, 7},
        {"Save As", false, false, 8}, {"Init...", false, false, 9},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(entries[i].text, expected[i].text);
        EXPECT_EQ(entries[i].header, expected[i].header);
        EXPECT_EQ(entries[i].deletable, expected[i].deletable);
        if (!entries[i].header)
        {
            EXPECT_EQ(entries[i].id, expected[i].id);
        }
    }
    // Nothing current: Save is disabled; a factory preset current keeps it disabled.
    EXPECT_FALSE(entries[8].enabled);
    browser.HandleMenuResult(2, false);
    EXPECT_EQ(browser.GetText(), "Bright");
    EXPECT_NEAR(Value(kCutoff), 0.9f, 1e-5f);
    std::vector<Entry> again = Entries(browser.BuildMenu(context));
    EXPECT_TRUE(again[1].current);
    EXPECT_FALSE(again[8].enabled);
    browser.HandleMenuResult(5, false);
    again = Entries(browser.BuildMenu(context));
    EXPECT_TRUE(again[6].current);
    EXPECT_TRUE(again[8].enabled);
}

TEST_F(LocalPresetBrowserTest, ChoosingEntriesLoadsSavesAsksAndSignals)
{
    LocalPresetComboboxBrowser& browser = Browser();
    std::vector<int> global;
    int custom = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(browser.GetSignal("GlobalPresetClicked", entry));
    boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
        ->connect([&](int value) { global.push_back(value); });
    ASSERT_TRUE(browser.GetSignal("CustomItemClicked", entry));
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&] { ++custom; });
    auto context = std::make_shared<LocalPresetMenuContext>();
    browser.BuildMenu(context);

    browser.HandleMenuResult(3, false);
    browser.HandleMenuResult(6, false);
    EXPECT_THAT(global, ElementsAre(1, 0));
    EXPECT_EQ(browser.GetCurrentIndex(), 5);
    EXPECT_NEAR(Value(kCutoff), 0.45f, 1e-5f);
    browser.HandleMenuResult(9, false);
    EXPECT_EQ(custom, 1);
    browser.HandleMenuResult(0, false);
    EXPECT_EQ(browser.GetCurrentIndex(), 5);

    // Save As: the shared text input with its title, text and restrictions; its
    // validation saves a new preset, which becomes current.
    browser.HandleMenuResult(8, false);
    ASSERT_TRUE(mTextInput.mShown);
    EXPECT_EQ(mTextInput.mTitle, std::string("Save As|") + LocalPresetComboboxBrowser::kSaveAsIcon);
    EXPECT_EQ(mTextInput.mText, "Wide");
    EXPECT_EQ(mTextInput.mMaxLength, 256);
    EXPECT_EQ(mTextInput.mAllowed, LocalPresetComboboxBrowser::kNameCharacters);
    mModel.mParams[kCutoff].value = 0.77f;
    EXPECT_TRUE(mTextInput.mValidate("Mine"));
    EXPECT_EQ(browser.GetText(), "Mine");
    // Top-level user presets are listed before the folders: "Mine" follows "Global".
    EXPECT_EQ(browser.GetCurrentIndex(), 2 + 1);
    EXPECT_THAT(ReadFile("User/Mine.xx"), ::testing::HasSubstr(R"(value="0.770000")"));

    // Saving an existing name as new fails: the error pop-up shows the manager's text.
    EXPECT_TRUE(mTextInput.mValidate("Mine"));
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetMessagePart()->GetText(), "Preset already existing. Please choose another name.");
    EXPECT_EQ(Popup().GetTitlePart()->GetText(), "Error");
}

TEST_F(LocalPresetBrowserTest, DeleteMarksAskForAConfirmationOnUserPresetsOnly)
{
    LocalPresetComboboxBrowser& browser = Browser();
    auto context = std::make_shared<LocalPresetMenuContext>();
    const juce::PopupMenu menu = browser.BuildMenu(context);

    // The mark reacts only in the right 15 % of a deletable entry.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (auto* holder = dynamic_cast<LocalPresetPopupMenuItem*>(it.getItem().customComponent.get()))
        {
            LocalPresetPopupItem& item = holder->GetItem();
            item.setSize(200, 20);
            for (const auto& [x, marks] : {std::pair{169.0f, false}, std::pair{171.0f, true}})
            {
                context->deleteMark = false;
                DeclarativeUI::MouseEventSpec spec;
                spec.mX = x;
                spec.mY = 10.0f;
                spec.mEventComponent = &item;
                item.mouseDown(DeclarativeUI::MakeMouseEvent(spec));
                EXPECT_EQ(context->deleteMark, marks && item.IsDeletable()) << item.GetText() << " at " << x;
            }
        }

    // A mark on a factory preset or on "Global" loads it instead.
    browser.HandleMenuResult(1, true);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_EQ(browser.GetCurrentIndex(), 0);
    browser.HandleMenuResult(3, true);
    EXPECT_EQ(browser.GetCurrentIndex(), 2);

    browser.HandleMenuResult(5, true);
    EXPECT_EQ(browser.GetPendingDelete(), 4);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetMessagePart()->GetText(), LocalPresetComboboxBrowser::kDeleteQuestion);
    EXPECT_EQ(Popup().GetButtonSlot(1).mButton->GetText(), "Cancel");
    // Cancel keeps the file, Ok removes it.
    Popup().OnButtonClicked(dynamic_cast<DeclarativeUI::SmartComponent*>(Popup().GetButtonSlot(1).mButton));
    EXPECT_TRUE(std::filesystem::exists(PresetFolder() / "User/Pads/Warm.xx"));
    browser.HandleMenuResult(5, true);
    Popup().OnButtonClicked(dynamic_cast<DeclarativeUI::SmartComponent*>(Popup().GetButtonSlot(0).mButton));
    EXPECT_FALSE(std::filesystem::exists(PresetFolder() / "User/Pads/Warm.xx"));
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(LocalPresetBrowserTest, SlotsStepLoadAndSaveTheGlobalPreset)
{
    LocalPresetComboboxBrowser& browser = Browser();
    browser.SetNextItem();
    EXPECT_EQ(browser.GetCurrentIndex(), 0);
    browser.SetPreviousItem();
    browser.SetPreviousItem();
    EXPECT_EQ(browser.GetCurrentIndex(), 4);
    EXPECT_EQ(browser.GetText(), "Warm");

    mModel.mParams[kCutoff].value = 0.0f;
    browser.LoadGlobal();
    EXPECT_NEAR(Value(kCutoff), 0.3f, 1e-5f);
    EXPECT_EQ(browser.GetCurrentIndex(), 2);
    mModel.mParams[kCutoff].value = 0.55f;
    browser.SaveGlobal();
    EXPECT_THAT(ReadFile("User/Global.xx"), ::testing::HasSubstr(R"(value="0.550000")"));

    browser.UnselectPreset();
    EXPECT_EQ(browser.GetCurrentIndex(), -1);
    EXPECT_EQ(browser.GetText(), "None");
    EXPECT_EQ(mModel.Text(kName), "");

    // A current preset whose file went away is no longer current when the menu opens.
    browser.HandleMenuResult(6, false);
    std::filesystem::remove(PresetFolder() / "User/Pads/Wide.xx");
    WriteFile("User/Pads/Wider.xx", Preset("User", 0, ""));
    auto context = std::make_shared<LocalPresetMenuContext>();
    browser.BuildMenu(context);
    EXPECT_EQ(browser.GetCurrentIndex(), -1);
}

TEST_F(LocalPresetBrowserTest, WithoutPresetsTheStepsDoNothingAndAMissingManagerIsAnError)
{
    std::filesystem::remove_all(PresetFolder());
    std::filesystem::create_directories(PresetFolder() / "Factory");
    LocalPresetComboboxBrowser& browser = Browser();
    browser.SetNextItem();
    browser.SetPreviousItem();
    EXPECT_EQ(browser.GetCurrentIndex(), -1);

    LocalPresetComboboxBrowser lonely("Lonely");
    EXPECT_THAT(ErrorOf([&] { lonely.InitAfterAllGUILoaded(); }),
                ::testing::StartsWith("Local Preset Combo Browser : no manager linked."));
}

TEST_F(LocalPresetBrowserTest, ControlledVariantTakesItsTargetFromADiscreteParameter)
{
    const struct
    {
        int step, offset;
        unsigned target;
    } cases[] = {{1, 2, 0}, {3, 2, 1}, {2, 2, 0}, {5, 0, 5}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LocalPresetComboboxBrowserControlled::TargetOfStep(c.step, c.offset), c.target)
            << c.step << " - " << c.offset;

    mModel.Float(40, "slot", 0.0f, {"a", "b", "c", "d"});
    BuildComponents(
        R"(<components><localpresetcombobrowser_controlled title="CB" param="slot" target-id-offset="2" x="0" y="0" w="50" h="20"/></components>)");
    auto& controlled = dynamic_cast<LocalPresetComboboxBrowserControlled&>(*Component("CB"));
    mModel.mParams[40].value = 0.8f;
    controlled.UpdateViewFromModel(40);
    EXPECT_EQ(controlled.GetTargetId(), 1u);

    EXPECT_THAT(
        ErrorOf(
            [&]
            {
                BuildComponents(
                    R"(<components><localpresetcombobrowser_controlled title="CC" param="cutoff" x="0" y="0" w="50" h="20"/></components>)");
            }),
        ::testing::StartsWith("Local Preset Combo Browser Controlled: parameter must be discrete."));
}

// The target numbers are read as the builder reads numbers: expressions over
// the GUI's constants, and a value that no int holds refused naming it.
TEST_F(LocalPresetBrowserTest, TargetNumbersAreExpressionsOverTheGuiConstants)
{
    mRegistry.SetDoubleConstant("OFFSET", 2.0);
    mModel.Float(40, "slot", 0.0f, {"a", "b", "c", "d"});
    BuildComponents(
        R"(<components><localpresetcombobrowser_controlled title="CB" param="slot" target-id-offset="OFFSET" x="0" y="0" w="50" h="20"/></components>)");
    auto& controlled = dynamic_cast<LocalPresetComboboxBrowserControlled&>(*Component("CB"));
    mModel.mParams[40].value = 0.8f;
    controlled.UpdateViewFromModel(40);
    EXPECT_EQ(controlled.GetTargetId(), 1u) << "step 3 less the offset OFFSET";

    const struct
    {
        const char* element;
        const char* error;
    } cases[] = {
        {R"(<localpresetcombobrowser_controlled title="CD" param="slot" target-id-offset="99999999999")",
         "attribute target-id-offset too big: 99999999999"},
        {R"(<localpresetcombobrowser_controlled title="CE" param="slot" target-id-offset="-99999999999")",
         "attribute target-id-offset too small: -99999999999"},
        {R"(<localpresetcombobrowser title="CF" target-id="99999999999")",
         "attribute target-id too big: 99999999999"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf(
                        [&]
                        {
                            BuildComponents(std::string("<components>") + entry.element +
                                            R"( x="0" y="0" w="50" h="20"/></components>)");
                        }),
                    ::testing::HasSubstr(entry.error))
            << entry.element;
}

/// The menu opened by a click in a real window, an entry chosen with the mouse,
/// and the browser destroyed while its menu is open.
TEST_F(LocalPresetBrowserTest, MenuIsAsynchronousInAWindowAndSurvivesItsBrowser)
{
    LocalPresetComboboxBrowser& browser = Browser(
        R"(show-preset-name="1" show-save="1" use-global="1" bg-color="0xFF303038" text-color="0xFFFFFFFF" browser-hover-color="0xFF3070D0")");
    PumpMessages(100);
    std::int64_t time = 1000;
    auto send = [&](juce::Component& window, juce::Point<float> p, juce::ModifierKeys mods)
    { SendPeerMouse(window, p, mods, time += 40); };
    const juce::ModifierKeys down(juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> onBox = browser.getBounds().getCentre().toFloat();
    const int windows = juce::Desktop::getInstance().getNumComponents();
    // As in a host, the editor's window has the keyboard focus when it is clicked.
    mRoot->setWantsKeyboardFocus(true);
    mRoot->toFront(true);
    PumpMessagesUntil([&] { return juce::Component::getCurrentlyFocusedComponent() != nullptr; });
    send(*mRoot, onBox, {});
    send(*mRoot, onBox, down);
    send(*mRoot, onBox, {});
    ASSERT_TRUE(browser.IsMenuOpen());
    juce::Component* menuWindow = nullptr;
    ASSERT_TRUE(PumpMessagesUntil(
        [&]
        {
            juce::Desktop& desktop = juce::Desktop::getInstance();
            menuWindow = desktop.getNumComponents() > windows
                             ? desktop.getComponent(desktop.getNumComponents() - 1)
                             : nullptr;
            return menuWindow != nullptr && menuWindow->isShowing();
        }));
    juce::Component::SafePointer<juce::Component> menuAlive(menuWindow);
    PumpMessages(300);
    ASSERT_NE(menuAlive, nullptr);
    SavePng(menuWindow->createComponentSnapshot(menuWindow->getLocalBounds()), "local_preset_menu.png");

    // "Bright", the second entry, chosen with the mouse.
    juce::Component* bright = nullptr;
    std::function<void(juce::Component&)> findItem = [&](juce::Component& parent)
    {
        for (juce::Component* child : parent.getChildren())
        {
            if (auto* item = dynamic_cast<LocalPresetPopupItem*>(child);
                item != nullptr && item->GetText() == "Bright")
                bright = child;
            findItem(*child);
        }
    };
    findItem(*menuWindow);
    ASSERT_NE(bright, nullptr);
    const juce::Point<float> onItem = menuWindow->getLocalPoint(bright, bright->getLocalBounds().getCentre())
                                          .toFloat()
                                          .translated(-20.0f, 0.0f);
    // The menu follows the pointer itself: the pointer is put over the entry too.
    ::Quenmar::JuceQuenmarLib::Testing::MoveServerPointer(
        menuWindow->localPointToGlobal(onItem).roundToInt());
    for (int step = 0; step < 5; ++step)
    {
        send(*menuWindow, onItem.translated(0.0f, static_cast<float>(step)), {});
        PumpMessages(60);
    }
    // The entry under the pointer is highlighted; under Xvfb the pointer's buttons
    // are read from the server, so the choice is confirmed with the Return key.
    auto* holder = dynamic_cast<juce::PopupMenu::CustomComponent*>(bright->getParentComponent());
    ASSERT_TRUE(PumpMessagesUntil([&] { return holder->isItemHighlighted(); }));
    menuWindow->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !browser.IsMenuOpen(); }));
    EXPECT_EQ(browser.GetText(), "Bright");
    EXPECT_NEAR(Value(kCutoff), 0.9f, 1e-5f);
    SavePng(mRoot->createComponentSnapshot(browser.getBounds().expanded(4)), "local_preset_box.png");

    // Open again, then the browser goes while its menu is shown: closing the
    // menu afterwards reaches nobody.
    send(*mRoot, onBox, {});
    send(*mRoot, onBox, down);
    send(*mRoot, onBox, {});
    ASSERT_TRUE(PumpMessagesUntil([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }));
    mRegistry.GetComponents().erase("Browser");
    mRoot->DeleteSmartChild(&browser);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return juce::Desktop::getInstance().getNumComponents() == windows; }));
    PumpMessages(100);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
