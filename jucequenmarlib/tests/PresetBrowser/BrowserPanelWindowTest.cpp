// The preset browser panel and the preset toolbar built from a GUI
// description by the real builder, over a browser controller and a preset
// manager made on another thread (as a host makes the plug-in's), shown in a
// window and driven through the window's peer: the browser lists the
// presets, a search narrows the list, a click on a row loads that preset,
// and the toolbar's previous and next buttons step through the list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ToolbarButtonsSupport.h"
#include "../SmartComponent/MenuWindows.h"
#include "../SmartComponent/ServerPointer.h"
#include "../Buttons/ButtonTestSupport.h"
#include "BrowserControllerFixture.h"
#include "MenuTexts.h"
#include "SharedPopupDescriptions.h"
#include "UserPresets/IPresetDragSource.h"
#include "UserPresets/PlaylistController.h"
#include "Preset/PresetManager.h"
#include "encoding/Accessibility.h"
#include "graphics/QuenmarImageManager.h"
#include "PresetBrowser/IBrowserHardware.h"
#include "PresetBrowser/PlaylistViews/TagColourIcon.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowser.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/Views/PresetPopupMenu.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "PresetBrowser/Views/SmartSearchBarPresetBrowser.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/MessagePopup.h"
#include "widgets/viewport/ZoomableComponent.h"

#include <cstring>
#include <thread>
#include <typeinfo>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kScreenX = 30;
constexpr int kScreenY = 20;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kMostWaitMs = 10000;
const juce::Colour kSelected(0xFFC07020u);

const std::string kDescription =
    R"(<components>
  <browser_toolbar_preset title="ToolbarPreset" x="0" y="0" w="640" h="28" bg-color="0xFF262626">
    <button title="Toolbar_Preset_Previous" x="4" y="2" w="28" h="24" text="&lt;" monostable="1"
        bg-color="0xFF3A3A3A" text-color="0xFFE6E6E6"/>
    <button title="Toolbar_Preset_Next" x="36" y="2" w="28" h="24" text="&gt;" monostable="1"
        bg-color="0xFF3A3A3A" text-color="0xFFE6E6E6"/>
    <label title="Toolbar_Preset_Preset" x="72" y="2" w="300" h="24" text="" text-color="0xFFE6E6E6"
        text-justify="l"/>
    <button title="ToolbarPreset Browser" x="380" y="2" w="90" h="24" text="BROWSE" bg-color="0xFF3A3A3A"
        bg-active-color="0xFFC07020" text-color="0xFFE6E6E6"/>)" +
    HiddenToolbarButtons({"Toolbar_Preset_Previous", "Toolbar_Preset_Next", "Toolbar_Preset_Preset"}) +
    R"(
  </browser_toolbar_preset>
  <smartcomponent title="Covered Section" x="20" y="60" w="100" h="100" bg-color="0xFF305030"/>
  <presetbrowser title="Smart_preset_browser" x="0" y="30" w="640" h="330" bg-color="0xFF141418" hide="1">
    <smartsearchbarpresetbrowser title="searchbar" x="8" y="8" w="200" h="26" refresh-delay="30"/>
    <smartfilledcomponent title="List Types Filter" x="8" y="42" w="200" h="130" elem-by-row="2" item-h="28"
        padding="4" item-active-color="0xFFC07020"/>
    <smartfilledcomponent title="List Packs Filter" x="8" y="180" w="200" h="130" elem-by-row="1" item-h="28"
        padding="4" item-active-color="0xFFC07020"/>
    <button title="Types Filter Button" x="8" y="312" w="96" h="16" text="TYPES" bg-color="0xFF3A3A3A"
        bg-active-color="0xFFC07020" hover-bg-color="0xFF3070C0" text-color="0xFFE6E6E6"/>
    <button title="Packs Filter Button" x="112" y="312" w="96" h="16" text="BANKS" bg-color="0xFF3A3A3A"
        bg-active-color="0xFFC07020" hover-bg-color="0xFF3070C0" text-color="0xFFE6E6E6"/>
    <label title="PRL Count" x="216" y="8" w="416" h="18" text="" text-color="0xFFE6E6E6" text-justify="l"/>
    <presetbrowserresultlist title="PRL Body" x="216" y="30" w="416" h="292"
        bg-active-color="0xFFC07020"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF" text-color="0xFFE6E6E6" text-color-grey="0xFFA0A0A8"/>
    <button title="Liked Sounds Button" x="560" y="312" w="36" h="16" text="LIKED" bg-color="0xFF3A3A3A"/>
    <button title="User Filter Button" x="600" y="312" w="36" h="16" text="USER" bg-color="0xFF3A3A3A"/>
    <button title="clear_searchbar_button" x="210" y="8" w="6" h="26" text="x" monostable="1"
        bg-color="0xFF3A3A3A"/>
    <button title="PRL Message" x="216" y="322" w="6" h="6" text="!" bg-color="0xFF3A3A3A"/>
    <button title="filter_button" x="344" y="314" w="12" h="12" text="f" monostable="1" bg-color="0xFF3A3A3A"/>
    <button title="sort_button" x="360" y="314" w="12" h="12" text="s" monostable="1" bg-color="0xFF3A3A3A"/>
    <smartcomponent title="Grid Filter Panel" x="216" y="312" w="120" h="16" bg-color="0xFF202028">
      <button title="Grid Filter Item" x="0" y="0" w="60" h="16" text="ITEM" bg-color="0xFF3A3A3A"/>
    </smartcomponent>
    <smartcomponent title="Animated Filter Panel" x="216" y="290" w="120" h="20" bg-color="0xFF282030" hide="1"/>
  </presetbrowser>
  <message-popup title="MessagePopup" x="170" y="100" w="300" h="160" bg-color="0xFF404048" hide="1">)" +
    MessageParts("MessagePopup") + R"(</message-popup>
  <smartcomponent title="Info Beauty Shot" x="600" y="330" w="40" h="30" hide="1"/>
</components>)";

std::vector<std::string> Names(const std::vector<SBrowserRow>& rows)
{
    std::vector<std::string> names;
    for (const SBrowserRow& row : rows)
        names.push_back(row.mName);
    return names;
}

/// The texts of a sub-menu ("-" for a separator); empty without that sub-menu.
std::vector<std::string> Submenu(const juce::PopupMenu& menu, const std::string& title)
{
    std::vector<std::string> texts;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (items.getItem().subMenu != nullptr && items.getItem().text.toStdString() == title)
            for (juce::PopupMenu::MenuItemIterator inner(*items.getItem().subMenu); inner.next();)
                texts.push_back(inner.getItem().isSeparator ? "-" : inner.getItem().text.toStdString());
    return texts;
}

/// The window's desktop, which hosts drags as the editor's root view does.
class DragDesktop : public juce::Component, public juce::DragAndDropContainer
{
};

/// Takes dropped presets as a playlist or a tag does: from any preset drag source.
class PresetDropTarget : public juce::Component, public juce::DragAndDropTarget
{
public:
    bool isInterestedInDragSource(const SourceDetails& details) override
    {
        return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get()) != nullptr;
    }
    void itemDropped(const SourceDetails& details) override
    {
        mDescription = details.description.toString().toStdString();
        auto* source = dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
        mFirstPath = source->GetFirstDraggedPresetPath();
        for (const DraggedPreset& preset : source->TakeDraggedPresets())
            mDropped.push_back(preset.mPreset.mId.mName);
    }
    std::string mDescription;
    std::string mFirstPath;
    std::vector<std::string> mDropped;
};

const std::vector<std::string> kAllNames = {"Amber Bass", "Basalt Pad", "Cobalt Lead",
                                            "Drift Bass", "Ember Keys", "Flux's Pad"};

class BrowserPanelWindowTest : public ButtonFixture
{
protected:
    BrowserPanelWindowTest() : BrowserPanelWindowTest(kDescription) {}

    explicit BrowserPanelWindowTest(const std::string& description)
    {
        // The host makes the plug-in, and so the browser's database, on a thread of its own.
        std::thread maker(
            [this]
            {
                mController = std::make_shared<PresetBrowserController>(mFile.Path(), &mManager,
                                                                        std::vector<std::string>{"Tarvex3"});
                for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
                    PresetDatabaseTest::WriteFixturePreset(mController->GetModel().GetPresetsFolder(), entry);
                mController->Init(false);
            });
        maker.join();
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.push_back(boost::filesystem::path(request.mPath).filename().string());
                return true;
            });
        mManager.SetPresetBrowserController(mController);
        mRegistry.SetPresetManager(&mManager);

        mWindow = mBuilder.BuildComponentTree(Parse(description), "window", kWidth, kHeight);
        mWindow->SetBackgroundColour(juce::Colour(0xFF181818u));
        Toolbar().InitAfterAllGUILoaded();
        mDesktop.setBounds(kScreenX, kScreenY, kWidth, kHeight);
        mDesktop.addAndMakeVisible(mWindow.get());
        DeclarativeUI::Testing::ShowFocused(mDesktop, juce::ComponentPeer::windowIsTemporary);
        DeclarativeUI::Testing::PumpMessages(200);
    }

    ~BrowserPanelWindowTest() override
    {
        // The views go before the preset manager they listen to, as the editor goes before the plug-in.
        mRoot->DeleteAllSmartChildren();
        mWindow.reset();
        mDesktop.removeFromDesktop();
        mManager.SetPresetBrowserController(nullptr);
    }

    template <class Widget> Widget& Find(const std::string& name)
    {
        auto* widget = dynamic_cast<Widget*>(mWindow->FindChild(name, true));
        if (widget == nullptr)
            throw std::runtime_error("no " + name);
        return *widget;
    }
    BrowserToolbarPreset& Toolbar() { return Find<BrowserToolbarPreset>("ToolbarPreset"); }
    PresetBrowser& Panel() { return Find<PresetBrowser>("Smart_preset_browser"); }
    PresetBrowserResultList& List() { return Find<PresetBrowserResultList>("PRL Body"); }

    void SendMouse(juce::Point<float> position, juce::ModifierKeys mods)
    {
        ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse(mDesktop, position, mods, mTime += 50);
    }

    /// A click in the middle of an area of a component of the window.
    void ClickAt(juce::Component& component, juce::Rectangle<int> area)
    {
        const juce::Point<float> centre = mWindow->getLocalPoint(&component, area.getCentre()).toFloat();
        SendMouse(centre, {});
        SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
        SendMouse(centre, {});
        // Away, so that the next click is not taken for a double click.
        SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
        mTime += 1000;
        DeclarativeUI::Testing::PumpMessages(30);
    }
    void Click(const std::string& name)
    {
        auto& component = Find<DeclarativeUI::SmartComponent>(name);
        ClickAt(component, component.getLocalBounds());
    }
    void ClickRow(int row)
    {
        const juce::Rectangle<int> bounds = List().GetRowBounds(row);
        ASSERT_FALSE(bounds.isEmpty()) << "row " << row << " is not shown";
        ClickAt(List(), bounds);
    }
    /// A click with Shift held in the middle of a row.
    void ShiftClickRow(int row)
    {
        const juce::Rectangle<int> bounds = List().GetRowBounds(row);
        ASSERT_FALSE(bounds.isEmpty()) << "row " << row << " is not shown";
        const juce::Point<float> centre = mWindow->getLocalPoint(&List(), bounds.getCentre()).toFloat();
        // The key is held while the button goes down and up (the events take the keys from there).
        const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);
        juce::ModifierKeys::currentModifiers = shift;
        SendMouse(centre, shift);
        SendMouse(centre, shift.withFlags(juce::ModifierKeys::leftButtonModifier));
        SendMouse(centre, shift);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        SendMouse({kWidth - 3.0f, kHeight - 3.0f}, {});
        mTime += 1000;
        DeclarativeUI::Testing::PumpMessages(30);
    }

    /// Pumps messages until the list shows these names (or the cap passes).
    bool WaitForNames(const std::vector<std::string>& names)
    {
        for (int waited = 0; waited < kMostWaitMs; waited += 20)
        {
            if (Names(List().GetRows()) == names)
                return true;
            DeclarativeUI::Testing::PumpMessages(20);
        }
        return false;
    }

    std::string SelectedName()
    {
        const std::vector<int> rows = List().GetSelectedRows();
        return rows.size() == 1 ? List().GetRows().at(static_cast<std::size_t>(rows[0])).mName : "";
    }

    PresetDatabaseTest::TempDatabase mFile;
    PresetManager mManager;
    std::shared_ptr<PresetBrowserController> mController;
    std::vector<std::string> mRequests;
    DragDesktop mDesktop;
    std::unique_ptr<DeclarativeUI::SmartComponent> mWindow;
    std::int64_t mTime = 1000;
};

TEST_F(BrowserPanelWindowTest, TheBrowseButtonShowsThePresetsAndBindsTheFiltersAndHidingLetsThemGo)
{
    auto& covered = Find<DeclarativeUI::SmartComponent>("Covered Section");
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_FALSE(Panel().IsBound());
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(Panel().isVisible());
    EXPECT_TRUE(Toolbar().IsBrowserShowing());
    EXPECT_FALSE(covered.isVisible()) << "what the panel covers is hidden while it shows";
    EXPECT_TRUE(Toolbar().isVisible());
    EXPECT_EQ(mController->GetBrowserPanel(), &Panel());
    // The browser was made on another thread: its queries still answer here.
    EXPECT_TRUE(WaitForNames(kAllNames)) << ::testing::PrintToString(Names(List().GetRows()));
    EXPECT_EQ(Find<SimpleFilledComponent>("List Types Filter").GetNames(),
              (std::vector<std::string>{"Bass", "Keys", "Lead", "Pad"}));
    EXPECT_EQ(Find<SimpleFilledComponent>("List Packs Filter").GetNames(),
              (std::vector<std::string>{"Patch Stories", "Voltage Garden", "My Bank"}))
        << "factory banks first";
    EXPECT_EQ(List().GetRows().at(1).mType, "Warm Pad");
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "browser_panel_window.png");

    // A type chosen in its list filters the results through the controller's refresh.
    SimpleFilledComponent& types = Find<SimpleFilledComponent>("List Types Filter");
    ClickAt(types, types.GetItemBounds(2));
    EXPECT_TRUE(WaitForNames({"Cobalt Lead"})) << ::testing::PrintToString(Names(List().GetRows()));

    Click("ToolbarPreset Browser");
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(covered.isVisible());
    EXPECT_FALSE(Panel().IsBound());
    EXPECT_EQ(mController->GetBrowserPanel(), nullptr);
    EXPECT_TRUE(mController->GetTypesFilter().GetViews().empty());
    // The selection outlives the hidden panel.
    EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), std::vector<std::string>{"Lead"});
}

template <class... Args>
boost::signals2::signal<void(Args...)>& PanelSignal(DeclarativeUI::SmartComponent& panel,
                                                    const std::string& name)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!panel.GetSignal(name, entry))
        throw std::runtime_error("no signal " + name);
    return *boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
}

template <class... Args>
void CallPanelSlot(DeclarativeUI::SmartComponent& panel, const std::string& name, Args... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!panel.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    (*boost::any_cast<std::function<void(Args...)>>(&entry.mValue))(args...);
}

// Every signal and slot a GUI description may wire is there, and the ones
// that pick a bank, show a filter category, open a page and name the MIDI
// controller do what their names say.
TEST_F(BrowserPanelWindowTest, ThePanelOffersItsSignalsAndSlotsAndTheyAct)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    PresetBrowser& panel = Panel();
    DeclarativeUI::SignalSlotEntry entry;
    for (const char* signal :
         {"NewPresetToDisplay", "ResultListSelectionChanged", "ShowHideBanksPanel",
          "ShowHideSearchAndFiltersPanel", "SetBankName", "SetBankImage", "CloseFilterPanels",
          "OpenGuiPageLibrary", "OpenGuiPageExplore", "OpenGuiPageInstrument", "OpenGuiPageLiked",
          "ShowHideResultButton", "OpenSidePanelSettings", "CloseSidePanelSettings",
          "HideShowMidiAssignPanel", "ChangeMidiFocusBtnState", "ChangeMidiController",
          "ShowLinkMidiControllerBtn", "FlashMidiLed"})
        EXPECT_TRUE(panel.GetSignal(signal, entry)) << signal;
    for (const char* slot : {"SetSelectedPreset",
                             "ClearAllFilters",
                             "UpdateSearchBar",
                             "UpdateResultListToCurrentPreset",
                             "SelectPackInBrowser",
                             "SelectVariation",
                             "ScrollToCurrentPresetOnResultList",
                             "SetRandomPresetMode",
                             "SwitchToFilterModePreset",
                             "SetHomeMode",
                             "SetExploreMode",
                             "SetLikedMode",
                             "SetTagsMode",
                             "ToggleUserMode",
                             "SelectFirstPreset",
                             "FocusResultList",
                             "FocusSearchBar",
                             "HandleTabSwitch",
                             "SetVariationsFilterVisible",
                             "SetTypesFilterVisible",
                             "SetCharacteristicsFilterVisible",
                             "SetPacksFilterVisible",
                             "SetDesignersFilterVisible",
                             "SetArtistsFilterVisible",
                             "SetCurrentTag",
                             "SelectMidiController"})
        EXPECT_TRUE(panel.GetSlot(slot, entry)) << slot;

    std::vector<std::string> heard;
    const auto hear = [&heard](const std::string& what) { return [&heard, what] { heard.push_back(what); }; };
    boost::signals2::scoped_connection bank =
        PanelSignal<const std::string&>(panel, "SetBankName")
            .connect([&heard](const std::string& name) { heard.push_back("bank " + name); });
    boost::signals2::scoped_connection banks =
        PanelSignal<int>(panel, "ShowHideBanksPanel")
            .connect([&heard](int show) { heard.push_back("banks panel " + std::to_string(show)); });
    boost::signals2::scoped_connection explore =
        PanelSignal<>(panel, "OpenGuiPageExplore").connect(hear("explore"));
    boost::signals2::scoped_connection led = PanelSignal<>(panel, "FlashMidiLed").connect(hear("led"));
    boost::signals2::scoped_connection midi =
        PanelSignal<const std::string&>(panel, "ChangeMidiController")
            .connect([&heard](const std::string& name) { heard.push_back("midi " + name); });

    CallPanelSlot<const std::string&>(panel, "SelectPackInBrowser", "Voltage Garden");
    EXPECT_EQ(mController->GetPacksFilter().GetSelectedNames(), std::vector<std::string>{"Voltage Garden"});
    EXPECT_THAT(heard, ::testing::IsSupersetOf({"explore", "bank Voltage Garden", "banks panel 1"}));
    EXPECT_TRUE(WaitForNames({"Amber Bass", "Basalt Pad", "Cobalt Lead"}))
        << ::testing::PrintToString(Names(List().GetRows()));

    CallPanelSlot<int>(panel, "SetTypesFilterVisible", 1);
    EXPECT_TRUE(mController->GetTypesFilter().mWantsMatchingNames);
    CallPanelSlot<int>(panel, "SetPacksFilterVisible", 1);
    EXPECT_TRUE(mController->GetPacksFilter().mWantsMatchingNames);
    EXPECT_FALSE(mController->GetTypesFilter().mWantsMatchingNames) << "one category shows at a time";
    CallPanelSlot<int>(panel, "SetPacksFilterVisible", 0);
    EXPECT_FALSE(mController->GetPacksFilter().mWantsMatchingNames);

    heard.clear();
    mController->SetMidiControllerName("Desk Keys 49");
    mController->FlashMidiLed();
    EXPECT_EQ(heard, (std::vector<std::string>{"midi Desk Keys 49", "led"}));
}

/// A controller keyboard that counts the times the browser asks it to show its state again.
class CountingBrowserHardware : public IBrowserHardware
{
public:
    void ShowPreset(const PresetData&, int, int) override {}
    void RefreshPresetDisplay(bool) override {}
    void ShowBrowseDisplay(const HardwareBrowseDisplay&) override {}
    void SetBrowsingScreen(bool) override {}
    std::string GetFavoriteMarker() const override { return {}; }
    void SetPartMode(unsigned int) override {}
    void ResetPartMapping() override {}
    void RefreshBrowserState() override { ++mStateRefreshes; }
    bool MatchesFixedModel() const override { return false; }
    void OnBrowserNamesChanged() override {}
    void SetFavoritesMode(bool) override {}
    int mStateRefreshes = 0;
};

// Every tag the GUI names (in any browsing mode) reaches a connected
// controller keyboard, which browses by tag too; without one nothing breaks.
TEST_F(BrowserPanelWindowTest, ANewCurrentTagRefreshesTheControllerKeyboard)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    CallPanelSlot<const std::string&>(Panel(), "SetCurrentTag", "Orange");

    CountingBrowserHardware keyboard;
    mController->SetBrowserHardware(&keyboard);
    CallPanelSlot<const std::string&>(Panel(), "SetCurrentTag", "Liked");
    EXPECT_EQ(keyboard.mStateRefreshes, 1);
    CallPanelSlot<>(Panel(), "SetTagsMode");
    CallPanelSlot<const std::string&>(Panel(), "SetCurrentTag", "Orange");
    EXPECT_EQ(keyboard.mStateRefreshes, 2);
    mController->SetBrowserHardware(nullptr);
}

// The Home tab leaves only the search bar of the browse widgets, any other tab
// shows them all; the artists' filter button goes with them in sound-design mode only.
TEST_F(BrowserPanelWindowTest, TabSwitchesShowAndHideTheBrowseWidgetsAndTheArtistsButtonForSoundDesigners)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    PresetBrowser& panel = Panel();
    panel.AddSmartChild(std::make_unique<DeclarativeUI::SmartComponent>("Home Page Button"))
        ->setVisible(true);
    DeclarativeUI::SmartComponent* artists =
        panel.AddSmartChild(std::make_unique<DeclarativeUI::SmartComponent>("Artists Filter Button"));
    artists->setVisible(true);
    auto& types = Find<DeclarativeUI::SmartComponent>("Types Filter Button");
    auto& search = Find<DeclarativeUI::SmartComponent>("searchbar");

    struct Case
    {
        bool mSoundDesign;
        int mTab;
        bool mBrowseShown;
        bool mArtistsShown;
    };
    for (const Case& c : {Case{false, 0, false, true}, Case{false, 2, true, true},
                          Case{true, 0, false, false}, Case{true, 2, true, true}})
    {
        SCOPED_TRACE(::testing::Message() << "sound design " << c.mSoundDesign << ", tab " << c.mTab);
        mManager.SetSoundDesignMode(c.mSoundDesign);
        CallPanelSlot<int>(panel, "HandleTabSwitch", c.mTab);
        EXPECT_EQ(List().isVisible(), c.mBrowseShown);
        EXPECT_EQ(types.isVisible(), c.mBrowseShown);
        EXPECT_TRUE(search.isVisible());
        EXPECT_EQ(artists->isVisible(), c.mArtistsShown);
    }
    mManager.SetSoundDesignMode(false);
}

TEST_F(BrowserPanelWindowTest, TheUserFilterAndLikedButtonsTellAScreenReaderWhatTheyDo)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    auto& liked = Find<DeclarativeUI::SmartComponent>("Liked Sounds Button");
    EXPECT_EQ(liked.getTitle(), "Liked presets");
    EXPECT_EQ(liked.getDescription(), "Opens the liked presets tab");

    auto& user = Find<DeclarativeUI::SmartComponent>("User Filter Button");
    CallPanelSlot<int>(Panel(), "ToggleUserMode", 1);
    EXPECT_EQ(mController->GetBrowserMode(), 3);
    EXPECT_EQ(
        user.getTitle(),
        "User Filter: On. Currently filters only the user's presets. Press Enter to filter all presets.");
    CallPanelSlot<int>(Panel(), "ToggleUserMode", 0);
    EXPECT_EQ(mController->GetBrowserMode(), 0);
    EXPECT_EQ(
        user.getTitle(),
        "User Filter: Off. Currently filters all presets. Press Enter to filter only the user's presets.");
    EXPECT_EQ(user.getDescription(), "");

    std::vector<std::string> announced;
    static std::vector<std::string>* sAnnounced = nullptr;
    sAnnounced = &announced;
    SetAnnouncementHandler([](const std::string& text) { sAnnounced->push_back(text); });
    SetAccessibilityState(true);
    CallPanelSlot<>(Panel(), "ClearAllFilters");
    SetAccessibilityState(false);
    CallPanelSlot<>(Panel(), "ClearAllFilters");
    SetAnnouncementHandler(nullptr);
    EXPECT_EQ(announced, std::vector<std::string>{"Clear all filters"});
}

TEST_F(BrowserPanelWindowTest, EscapeInAFilterPanelClosesThePanelsAndFocusesTheToggledFilterButton)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    int closed = 0;
    boost::signals2::scoped_connection close =
        PanelSignal<>(Panel(), "CloseFilterPanels").connect([&closed] { ++closed; });
    auto& packs = Find<ButtonBase>("Packs Filter Button");
    packs.SetToggleState(true);
    packs.setWantsKeyboardFocus(true);
    auto& item = Find<DeclarativeUI::SmartComponent>("Grid Filter Item");
    item.setWantsKeyboardFocus(true);
    item.grabKeyboardFocus();
    ASSERT_TRUE(item.hasKeyboardFocus(false));

    ASSERT_NE(mDesktop.getPeer(), nullptr);
    EXPECT_TRUE(mDesktop.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(packs.hasKeyboardFocus(false)) << "the toggled filter button takes the focus back";

    // Escape elsewhere is not the panel's to take.
    auto& liked = Find<DeclarativeUI::SmartComponent>("Liked Sounds Button");
    liked.setWantsKeyboardFocus(true);
    liked.grabKeyboardFocus();
    mDesktop.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(closed, 1);
}

// The view tells whether its filter panel (the grid one) and its second panel (the animated one)
// show: each while it is visible inside the browser that shows.
TEST_F(BrowserPanelWindowTest, TheViewTellsWhetherItsFilterPanelAndItsSecondPanelShow)
{
    auto& grid = Find<DeclarativeUI::SmartComponent>("Grid Filter Panel");
    auto& animated = Find<DeclarativeUI::SmartComponent>("Animated Filter Panel");
    EXPECT_FALSE(Panel().IsFilterPanelShowing()) << "the browser is closed";
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(Panel().isShowing());
    const struct
    {
        bool mGrid;
        bool mAnimated;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases)
    {
        grid.setVisible(c.mGrid);
        animated.setVisible(c.mAnimated);
        EXPECT_EQ(Panel().IsFilterPanelShowing(), c.mGrid) << c.mGrid << c.mAnimated;
        EXPECT_EQ(Panel().IsSecondFilterPanelShowing(), c.mAnimated) << c.mGrid << c.mAnimated;
    }
    grid.setVisible(true);
    animated.setVisible(true);
    Click("ToolbarPreset Browser");
    ASSERT_FALSE(Panel().isVisible());
    EXPECT_FALSE(Panel().IsFilterPanelShowing()) << "inside a closed browser";
    EXPECT_FALSE(Panel().IsSecondFilterPanelShowing()) << "inside a closed browser";
}

// The GUI's filter button runs the list again with what the controller
// holds; the panel listens to its sort button as well.
TEST_F(BrowserPanelWindowTest, TheFilterButtonRefreshesTheListAndTheSortButtonIsHeard)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    EXPECT_TRUE(Find<DeclarativeUI::SmartComponent>("filter_button").HasListener(&Panel()));
    EXPECT_TRUE(Find<DeclarativeUI::SmartComponent>("sort_button").HasListener(&Panel()));
    // A search the list has not been run for yet.
    mController->SetSearchText("Bass");
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(Names(List().GetRows()), kAllNames);
    Click("filter_button");
    EXPECT_TRUE(WaitForNames({"Amber Bass", "Drift Bass"}));
    Click("sort_button");
    EXPECT_EQ(Names(List().GetRows()), (std::vector<std::string>{"Amber Bass", "Drift Bass"}))
        << "the sort button's click changes nothing by itself";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "browser_filter_button.png");
}

TEST_F(BrowserPanelWindowTest, TheClearButtonEndsTheSearchAndHandsTheKeysToTheList)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    auto& bar = Find<SmartSearchBarPresetBrowser>("searchbar");
    bar.StartEditing();
    ASSERT_TRUE(bar.GetEditor().hasKeyboardFocus(false));
    Click("clear_searchbar_button");
    EXPECT_FALSE(bar.GetEditor().hasKeyboardFocus(false));
    EXPECT_TRUE(List().hasKeyboardFocus(true)) << "the result list takes the keys";
    EXPECT_TRUE(bar.IsEditable()) << "the bar can still be typed in";

    // The list's message button is heard, and its click loads nothing.
    EXPECT_TRUE(Find<DeclarativeUI::SmartComponent>("PRL Message").HasListener(&Panel()));
    const std::size_t requests = mRequests.size();
    Click("PRL Message");
    EXPECT_EQ(mRequests.size(), requests);
}

// A list that hands the keyboard on after a click reaches the shown
// panel's result list; a hidden panel keeps its list hidden and unfocused.
TEST_F(BrowserPanelWindowTest, ThePanelGivesTheKeysToItsResultListOnlyWhileItShows)
{
    Panel().FocusResultList();
    EXPECT_FALSE(List().isShowing());
    EXPECT_FALSE(List().hasKeyboardFocus(true));
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    Find<SmartSearchBarPresetBrowser>("searchbar").StartEditing();
    ASSERT_FALSE(List().hasKeyboardFocus(true));
    Panel().FocusResultList();
    EXPECT_TRUE(List().hasKeyboardFocus(true));
}

// The GUI's "FocusResultList" brings back a list it had hidden (a panel laid
// over it) and hands it the keys.
TEST_F(BrowserPanelWindowTest, TheFocusSlotShowsAHiddenListAndGivesItTheKeys)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    Find<SmartSearchBarPresetBrowser>("searchbar").StartEditing();
    List().setVisible(false);
    CallPanelSlot<>(Panel(), "FocusResultList");
    DeclarativeUI::Testing::PumpMessages(20);
    EXPECT_TRUE(List().isShowing());
    EXPECT_TRUE(List().hasKeyboardFocus(true));
}

// An imported archive's bank is chosen in the panel, which is told the
// bank's name and its picture as when the bank is picked there.
TEST_F(BrowserPanelWindowTest, AnImportedBankIsShownWithItsNameAndPicture)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    const boost::filesystem::path root = mController->GetModel().GetPresetsFolder();
    const boost::filesystem::path file = root / "Tarvex3" / "User" / "My Bank" / "Ember Keys";
    PresetData current;
    ASSERT_TRUE(PresetData::ReadPresetFile(file, current, PresetData::eReadDefault));
    mManager.SetPresetsFolder(root.string());
    mManager.SetPresetDatabase(mController.get());
    mManager.SetCurrentPreset(current, file.string(), 0);
    const boost::filesystem::path archive = root.parent_path() / "ember.tvx";
    ASSERT_TRUE(Toolbar().FinishExportPreset(archive.string(), current));

    std::vector<std::string> heard;
    boost::signals2::scoped_connection bank =
        PanelSignal<const std::string&>(Panel(), "SetBankName")
            .connect([&heard](const std::string& name) { heard.push_back("bank " + name); });
    boost::signals2::scoped_connection image =
        PanelSignal<const std::string&>(Panel(), "SetBankImage")
            .connect([&heard](const std::string& path) { heard.push_back("image " + path); });
    Toolbar().FinishImport({archive.string()});
    // The bank comes back beside its original, under a name of its own.
    const std::vector<std::string> chosen = mController->GetPacksFilter().GetSelectedNames();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().rfind("My Bank", 0), 0u) << chosen.front();
    const std::string picture = mController->GetPacksFilter().GetImageForName(chosen.front());
    EXPECT_EQ(heard, (std::vector<std::string>{"bank " + chosen.front(), "image " + picture}));
    mManager.SetPresetDatabase(nullptr);
}

TEST_F(BrowserPanelWindowTest, TheInstrumentPictureComesFromTheSharedInstrumentsFolder)
{
    struct SharedFolderScope
    {
        QuenmarImageManager& mImages = QuenmarImageManager::GetInstance();
        const std::string mPrevious = mImages.GetSharedFolder();
        ~SharedFolderScope() { mImages.SetSharedFolder(mPrevious); }
    } scope;
    const boost::filesystem::path shared = boost::filesystem::path(mFile.Path()).parent_path() / "Shared";
    const std::string size = scope.mImages.GetDefaultContext().GetSizeName().value_or("__SIZE__");
    const boost::filesystem::path folder = shared / "images" / "lumo8_images" / "bmp" / size / "instruments";
    boost::filesystem::create_directories(folder);
    {
        juce::Image image(juce::Image::ARGB, 12, 9, true);
        juce::FileOutputStream out{juce::File((folder / "Tarvex.png").string())};
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    scope.mImages.SetSharedFolder(shared.string());
    Panel().InitAfterAllGUILoaded();
    const juce::Image picture = Find<DeclarativeUI::SmartComponent>("Info Beauty Shot").GetImage("bg-image");
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getBounds(), juce::Rectangle<int>(0, 0, 12, 9));
}

TEST_F(BrowserPanelWindowTest, TheMissingFilesWarningOffersReinstallAndOk)
{
    Panel().InitAfterAllGUILoaded();
    auto& popup = Find<MessagePopup>("MessagePopup");
    Panel().ShowMissingFilesWarning();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessagePart()->GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    ASSERT_NE(popup.GetButtonSlot(0).mButton, nullptr);
    ASSERT_NE(popup.GetButtonSlot(1).mButton, nullptr);
    EXPECT_EQ(popup.GetButtonSlot(0).mButton->GetText(), "Reinstall");
    EXPECT_EQ(popup.GetButtonSlot(1).mButton->GetText(), "Ok");
    EXPECT_TRUE(popup.GetButtonSlot(0).mButton->isVisible());
    EXPECT_TRUE(popup.GetButtonSlot(1).mButton->isVisible());
    popup.OnButtonClicked(dynamic_cast<DeclarativeUI::SmartComponent*>(popup.GetButtonSlot(1).mButton));
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(BrowserPanelWindowTest, TheHardwareHoversTheSelectedCategorysButtonAndPressesItOnEntry)
{
    Click("ToolbarPreset Browser");
    ASSERT_TRUE(WaitForNames(kAllNames));
    auto& types = Find<ButtonBase>("Types Filter Button");
    auto& packs = Find<ButtonBase>("Packs Filter Button");
    const juce::Colour hover(0xFF3070C0u);
    const auto colourIn = [this](juce::Component& button)
    {
        const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
        const juce::Point<int> at =
            mWindow->getLocalPoint(&button, juce::Point<int>(6, button.getHeight() / 2));
        return shot.getPixelAt(at.x, at.y);
    };
    const juce::Colour idle = colourIn(packs);

    mController->BuildHardwareBrowseTree();
    mController->StartHardwareBrowsing();
    for (int i = 0; i < 10 && mController->GetHardwareBrowseDisplay().mItem != "Sound Banks"; ++i)
        mController->HardwareBrowseTurn({1, 0.0f}, true);
    ASSERT_EQ(mController->GetHardwareBrowseDisplay().mItem, "Sound Banks");
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_TRUE(packs.IsHighlighted());
    EXPECT_FALSE(types.IsHighlighted());
    EXPECT_FALSE(packs.GetToggleState()) << "selecting a category only hovers its button";
    EXPECT_EQ(colourIn(packs), hover);
    EXPECT_EQ(colourIn(types), idle);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "browser_panel_hardware_hover.png");

    // Entering the category presses its button as a click would; a button already on is left on.
    mController->HardwareBrowsePush(false);
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_TRUE(packs.GetToggleState());
    EXPECT_FALSE(types.GetToggleState());
    mController->SetCurrentFilterCategory(eBrowseSoundBanks);
    EXPECT_TRUE(packs.GetToggleState()) << "a second press would have switched it off";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()),
            "browser_panel_hardware_pressed.png");

    // Back at the root the hover follows the turns again.
    mController->ReturnToBrowseRoot();
    mController->HardwareBrowseTurn({1, 0.0f}, true);
    for (int i = 0; i < 10 && mController->GetHardwareBrowseDisplay().mItem != "Types"; ++i)
        mController->HardwareBrowseTurn({-1, 0.0f}, true);
    ASSERT_EQ(mController->GetHardwareBrowseDisplay().mItem, "Types");
    EXPECT_TRUE(types.IsHighlighted());
    EXPECT_FALSE(packs.IsHighlighted());
    mController->ResetHardwareBrowsing(true);
}

TEST_F(BrowserPanelWindowTest, TypingInTheSearchBarNarrowsTheList)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    SmartSearchBarPresetBrowser& search = Find<SmartSearchBarPresetBrowser>("searchbar");
    const struct
    {
        const char* mText;
        std::vector<std::string> mNames;
    } cases[] = {
        {"Bass", {"Amber Bass", "Drift Bass"}},
        {"cob", {"Cobalt Lead"}},
        {"Flux's", {"Flux's Pad"}},
        {"nothing like it", {}},
        {"", kAllNames},
    };
    for (const auto& entry : cases)
    {
        // Typed text goes through the editor, which tells the bar after its refresh delay.
        search.GetEditor().setText(entry.mText, true);
        EXPECT_TRUE(WaitForNames(entry.mNames))
            << entry.mText << ": " << ::testing::PrintToString(Names(List().GetRows()));
        EXPECT_EQ(mController->GetModel().mSearchText, entry.mText);
        EXPECT_EQ(Find<DeclarativeUI::SmartComponent>("PRL Count").GetText(),
                  PresetBrowser::CountText(0, entry.mNames.size()));
    }
    // Characters outside the name alphabet never reach the search.
    search.GetEditor().setText("", false);
    search.GetEditor().insertTextAtCaret("Am%ber;");
    EXPECT_EQ(search.GetSearchText(), "Amber");
    EXPECT_TRUE(WaitForNames({"Amber Bass"}));
}

TEST_F(BrowserPanelWindowTest, AClickOnARowLoadsThatPresetAndSelectsIt)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    for (const int row : {2, 0, 5})
    {
        ClickRow(row);
        ASSERT_FALSE(mRequests.empty()) << row;
        EXPECT_EQ(mRequests.back(), kAllNames[static_cast<std::size_t>(row)]);
        EXPECT_EQ(mController->GetModel().GetCurrentRow(), row);
        EXPECT_EQ(SelectedName(), kAllNames[static_cast<std::size_t>(row)]);
    }
    EXPECT_EQ(mRequests.size(), 3u);
    const juce::Image shot = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(shot, "browser_panel_row_loaded.png");
    const juce::Point<int> inRow =
        mWindow->getLocalPoint(&List(), List().GetRowBounds(5).getTopLeft().translated(3, 3));
    EXPECT_EQ(shot.getPixelAt(inRow.x, inRow.y), kSelected);
}

// The arrow keys choose the next or previous row, round the ends, and load it as a click would;
// refilled rows and a double click are told by the list's own signals.
TEST_F(BrowserPanelWindowTest, TheArrowKeysLoadTheNextRowAndTheListSignalsItsRowsAndDoubleClicks)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    int changed = 0;
    int doubleClicked = 0;
    boost::signals2::scoped_connection listChanged =
        PanelSignal<>(List(), "ListChanged").connect([&changed] { ++changed; });
    boost::signals2::scoped_connection listDoubleClicked =
        PanelSignal<>(List(), "ListDoubleClicked").connect([&doubleClicked] { ++doubleClicked; });
    ClickRow(4);
    mRequests.clear();
    const int last = static_cast<int>(kAllNames.size()) - 1;
    struct Step
    {
        int key;
        int row;
    };
    for (const Step& step : {Step{juce::KeyPress::downKey, 5}, Step{juce::KeyPress::downKey, 0},
                             Step{juce::KeyPress::upKey, last}})
    {
        SCOPED_TRACE(step.row);
        EXPECT_TRUE(List().keyPressed(juce::KeyPress(step.key)));
        EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{step.row});
        ASSERT_FALSE(mRequests.empty());
        EXPECT_EQ(mRequests.back(), kAllNames[static_cast<std::size_t>(step.row)]);
    }
    EXPECT_EQ(mRequests.size(), 3u) << "each key loads its row once";

    List().SetRows(List().GetRows());
    EXPECT_EQ(changed, 1) << "replaced rows are told";
    const juce::Rectangle<int> row = List().GetRowBounds(2);
    const juce::Point<float> centre = mWindow->getLocalPoint(&List(), row.getCentre()).toFloat();
    for (int click = 0; click < 2; ++click)
    {
        SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
        SendMouse(centre, {});
    }
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(doubleClicked, 1);
    mTime += 1000;
}

TEST_F(BrowserPanelWindowTest, TheToolbarStepsThroughTheListAndShowsTheLoadedPresetsName)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    ClickRow(1);
    ASSERT_EQ(mRequests, std::vector<std::string>{"Basalt Pad"});
    const struct
    {
        const char* mButton;
        const char* mLoaded;
    } steps[] = {
        {"Toolbar_Preset_Next", "Cobalt Lead"},     {"Toolbar_Preset_Next", "Drift Bass"},
        {"Toolbar_Preset_Previous", "Cobalt Lead"}, {"Toolbar_Preset_Previous", "Basalt Pad"},
        {"Toolbar_Preset_Previous", "Amber Bass"},
    };
    for (const auto& step : steps)
    {
        Click(step.mButton);
        // The toolbar loads once its short reload delay has passed.
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return !mRequests.empty() && mRequests.back() == step.mLoaded; }))
            << step.mButton;
        EXPECT_EQ(mRequests.back(), step.mLoaded) << step.mButton;
        EXPECT_EQ(SelectedName(), step.mLoaded) << step.mButton;
    }

    // The name strip follows the preset manager's current preset, with the edited mark.
    PresetData loaded;
    loaded.mId.mName = "Amber Bass";
    mManager.SetCurrentPreset(loaded, "", 0);
    mManager.NotifyCurrentPresetChanged();
    EXPECT_EQ(Toolbar().GetShownPresetName(), "Amber Bass" + mManager.GetEditedMark());
}

// A step chooses its row quietly, but the selected presets are the row shown:
// deleting the selection takes the stepped-to preset, not the one clicked before.
TEST_F(BrowserPanelWindowTest, AStepMakesTheShownRowTheSelectionThatIsDeleted)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    ClickRow(1);
    Click("Toolbar_Preset_Next");
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&] { return !mRequests.empty() && mRequests.back() == "Cobalt Lead"; }));
    ASSERT_EQ(SelectedName(), "Cobalt Lead");
    mController->DeleteSelectedPresets();
    const std::vector<std::string> left = Names(List().GetRows());
    EXPECT_THAT(left, ::testing::Contains("Basalt Pad"));
    EXPECT_THAT(left, ::testing::Not(::testing::Contains("Cobalt Lead")));
}

TEST_F(BrowserPanelWindowTest, AnInstanceThatPlaysNoNamedPresetShowsTheDefaultsName)
{
    // A host that saves and restores a new instance gives it back the state's
    // unnamed identity; a preset of that name in a real pack keeps its name.
    const struct
    {
        const char* mName;
        const char* mPack;
        const char* mShown;
    } cases[] = {{"", "", "Default"},
                 {"STATE", "STATE", "Default"},
                 {"STATE", "Factory", "STATE"},
                 {"Amber Bass", "STATE", "Amber Bass"}};
    for (const auto& c : cases)
    {
        PresetData current;
        current.mId.mName = c.mName;
        current.mId.mPack = c.mPack;
        mManager.SetCurrentPreset(current, "", 0);
        mManager.ClearPresetModified();
        mManager.NotifyCurrentPresetChanged();
        EXPECT_EQ(Toolbar().GetShownPresetName(), c.mShown) << c.mName << " / " << c.mPack;
    }
}

// A click on the preset's name shows the types menu of presets; a preset
// chosen under its type narrows the browser to that type and is loaded, one
// chosen under "All Presets" clears the filters.
TEST_F(BrowserPanelWindowTest, TheNamesMenuLoadsAPresetAndATypeChoiceNarrowsTheBrowser)
{
    auto& name = Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset");
    const juce::Point<float> centre =
        mWindow->getLocalPoint(&name, name.getLocalBounds().getCentre()).toFloat();
    SendMouse(centre, {});
    SendMouse(centre, juce::ModifierKeys::leftButtonModifier);
    SendMouse(centre, {});
    const auto shownMenu = &DeclarativeUI::Testing::ShownMenuWindow;
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return shownMenu() != nullptr; }))
        << "the types menu shows";
    juce::Component* menuWindow = shownMenu();
    SavePng(menuWindow->createComponentSnapshot(menuWindow->getLocalBounds()), "toolbar_presets_menu.png");
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return shownMenu() == nullptr; }));
    EXPECT_TRUE(mRequests.empty()) << "a dismissed menu loads nothing";

    PresetPopupMenu& menu = Toolbar().GetPresetMenu();
    const auto idOf = [&](const std::string& preset, bool underType)
    {
        const std::vector<PresetPopupMenu::Item>& items = menu.GetItemTable();
        const int first = underType ? menu.GetAllPresetsItemCount() + menu.GetFilterItemCount() : 0;
        for (std::size_t i = static_cast<std::size_t>(first); i < items.size(); ++i)
            if (items[i].mId.mName == preset)
                return static_cast<int>(i) + 1;
        return 0;
    };
    struct Case
    {
        const char* mPreset;
        bool mUnderType;
        std::vector<std::string> mTypes;
        std::vector<std::string> mListed;
    };
    const Case cases[] = {
        {"Cobalt Lead", true, {"Lead"}, {"Cobalt Lead"}},
        {"Ember Keys", false, {}, kAllNames},
    };
    int selectedInToolbar = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("PresetSelectedInToolbar", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
            ->connect([&selectedInToolbar] { ++selectedInToolbar; });
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mPreset);
        menu.RebuildItems(PresetPopupMenu::eKindTypes);
        const int id = idOf(each.mPreset, each.mUnderType);
        ASSERT_GT(id, 0);
        ASSERT_EQ(menu.ChooseResult(id), id);
        mRequests.clear();
        selectedInToolbar = 0;
        Toolbar().ApplyPresetMenuChoice(id);
        EXPECT_EQ(selectedInToolbar, 1) << "the browser's list was cleared for the choice";
        // The chosen preset is loaded once the reload timer fires.
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !mRequests.empty(); }));
        EXPECT_EQ(mRequests, std::vector<std::string>{each.mPreset}) << "the chosen preset is loaded";
        EXPECT_EQ(mController->GetTypesFilter().GetSelectedNames(), each.mTypes);
        std::vector<std::string> listed;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            listed.push_back(row.mId.mName);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, each.mListed);
        EXPECT_EQ(mController->GetModel().GetCurrentPreset().mName, each.mPreset);
    }

    // A list of its own (the liked presets) that holds the choice is left as it is.
    const auto listedNames = [this]
    {
        std::vector<std::string> names;
        for (const PresetResultRow& row : mController->GetModel().GetResultRows())
            names.push_back(row.mId.mName);
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const PresetResultRow& row : mController->GetModel().GetResultRows())
    {
        if (row.mId.mName == "Ember Keys" || row.mId.mName == "Flux's Pad")
        {
            ASSERT_TRUE(mController->SetFavorite(std::to_string(row.mKey), true, false, -1, true));
        }
    }
    const std::vector<std::string> userPresets = {"Ember Keys", "Flux's Pad"};
    // The browser was never shown: its list is computed from here on.
    mController->ActivateList();
    mController->SetBrowserMode(ePresetListFavorites, true);
    ASSERT_EQ(listedNames(), userPresets);
    menu.RebuildItems(PresetPopupMenu::eKindTypes);
    const int flux = idOf("Flux's Pad", false);
    ASSERT_EQ(menu.ChooseResult(flux), flux);
    selectedInToolbar = 0;
    mRequests.clear();
    Toolbar().ApplyPresetMenuChoice(flux);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !mRequests.empty(); }));
    EXPECT_EQ(mRequests, std::vector<std::string>{"Flux's Pad"});
    EXPECT_EQ(selectedInToolbar, 0);
    EXPECT_EQ(listedNames(), userPresets);
}

TEST_F(BrowserPanelWindowTest, TheToolbarStepsEvenWhenTheBrowserWasNeverShown)
{
    // Before the list was ever filled, next loads the first preset after the default.
    Click("Toolbar_Preset_Next");
    // The load follows once the toolbar's reload timer fires.
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return !mRequests.empty(); }));
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_NE(std::find(kAllNames.begin(), kAllNames.end(), mRequests.back()), kAllNames.end());
}

// A right click on a row that is not selected chooses it as a click does and
// loads it before its menu opens; on the selected row it only opens the menu.
TEST_F(BrowserPanelWindowTest, ARightClickLoadsTheRowItSelectsForItsMenuAndNotTheSelectedOne)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    ClickRow(0);
    ASSERT_EQ(mRequests.size(), 1u);
    const struct
    {
        int mRow;
        std::size_t mRequests;
    } cases[] = {{4, 2u}, {4, 2u}, {2, 3u}, {2, 3u}};
    for (const auto& each : cases)
    {
        const std::string name = kAllNames[static_cast<std::size_t>(each.mRow)];
        SCOPED_TRACE(name);
        const juce::Point<float> centre =
            mWindow->getLocalPoint(&List(), List().GetRowBounds(each.mRow).getCentre()).toFloat();
        SendMouse(centre, {});
        SendMouse(centre, juce::ModifierKeys::rightButtonModifier);
        SendMouse(centre, {});
        DeclarativeUI::Testing::PumpMessages(50);
        juce::PopupMenu::dismissAllActiveMenus();
        DeclarativeUI::Testing::PumpMessages(30);
        ASSERT_EQ(mRequests.size(), each.mRequests) << "one load for the newly selected row, none again";
        EXPECT_EQ(mRequests.back(), name);
        EXPECT_EQ(SelectedName(), name) << "the menu's row is selected";
        EXPECT_EQ(mController->GetModel().GetCurrentRow(), each.mRow) << "the menu's row plays";
        mTime += 1000;
    }
}

TEST_F(BrowserPanelWindowTest, ARightClickBelowTheRowsOpensOnlyTheMenuOfASelectionOfSeveral)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    const juce::Rectangle<int> last = List().GetRowBounds(static_cast<int>(kAllNames.size()) - 1);
    ASSERT_FALSE(last.isEmpty());
    const juce::Point<float> below =
        mWindow
            ->getLocalPoint(&List(), juce::Point<int>(last.getCentreX(), last.getBottom() + last.getHeight()))
            .toFloat();
    const auto menuBelowTheRows = [&]
    {
        SendMouse(below, {});
        SendMouse(below, juce::ModifierKeys::rightButtonModifier);
        SendMouse(below, {});
        DeclarativeUI::Testing::PumpMessages(50);
        // Dismissing tells whether a menu was open.
        const bool shown = juce::PopupMenu::dismissAllActiveMenus();
        DeclarativeUI::Testing::PumpMessages(30);
        mTime += 1000;
        return shown;
    };
    ClickRow(1);
    EXPECT_FALSE(menuBelowTheRows()) << "one selected row has no menu there";
    // A Shift-click on row 2 widens the selection.
    ShiftClickRow(2);
    ASSERT_EQ(List().GetSelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(menuBelowTheRows()) << "two selected rows have their menu below the rows";
    EXPECT_EQ(List().GetSelectedRows(), (std::vector<int>{1, 2})) << "the selection stays";
}

TEST_F(BrowserPanelWindowTest, TheRowMenuOffersDeletionOnlyForUserPresetsAndTheTags)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    struct Case
    {
        std::vector<int> mRows;
        bool mDeletable;
    };
    // Rows 0 to 3 are factory presets, 4 and 5 the user's.
    const Case cases[] = {{{4}, true}, {{4, 5}, true}, {{1}, false}, {{3, 5}, false}, {{}, false}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(testing::PrintToString(each.mRows));
        const juce::PopupMenu menu = List().BuildRowMenu(each.mRows);
        std::vector<std::string> texts;
        for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
            if (!items.getItem().isSeparator)
                texts.push_back(items.getItem().text.toStdString());
        if (each.mRows.empty())
        {
            EXPECT_TRUE(texts.empty()) << "no preset, no menu";
            continue;
        }
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front() == "Delete Preset", each.mDeletable);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Tags..."), texts.end());
    }
}

// Each tag of the row menu shows the tag's swatch: a ring of its colour, a
// disc once the rows' presets carry the tag, as in the toolbar's menu.
TEST_F(BrowserPanelWindowTest, TheRowMenusTagsShowTheirSwatchesFilledWhereTheRowsCarryThem)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    mController->GetTagsModel().ReloadTags();
    const std::optional<std::size_t> orange = mController->GetTagsModel().FindTag("Orange");
    ASSERT_TRUE(orange.has_value());
    const TagListEntry tag = mController->GetTagsModel().GetTags()[*orange];
    mController->GetTagsModel().AddPresetsToTag({mController->GetModel().GetResultRows().at(5).mFilePath},
                                                tag);
    const auto swatchOf = [this](const std::vector<int>& rows)
    {
        const juce::PopupMenu menu = List().BuildRowMenu(rows);
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().text == "Orange")
                if (const auto* image = dynamic_cast<const juce::DrawableImage*>(it.getItem().image.get()))
                    return image->getImage();
        return juce::Image();
    };
    const juce::Colour colour = ReadTagColour(tag.mColor);
    const struct
    {
        std::vector<int> mRows;
        bool mFilled;
    } cases[] = {{{4}, false}, {{5}, true}, {{4, 5}, true}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(testing::PrintToString(each.mRows));
        const juce::Image swatch = swatchOf(each.mRows);
        ASSERT_TRUE(swatch.isValid()) << "the tag item carries its swatch";
        EXPECT_EQ(swatch.getPixelAt(50, 11).getARGB(), colour.getARGB()) << "the ring";
        EXPECT_EQ(swatch.getPixelAt(50, 50).getARGB(), each.mFilled ? colour.getARGB() : 0u) << "the centre";
    }

    // The menu a right click on the tagged row opens, as it is drawn.
    const juce::Rectangle<int> row = List().GetRowBounds(5);
    ASSERT_FALSE(row.isEmpty());
    const juce::Point<float> at = mWindow->getLocalPoint(&List(), row.getCentre()).toFloat();
    SendMouse(at, {});
    SendMouse(at, juce::ModifierKeys::rightButtonModifier);
    SendMouse(at, {});
    const auto shownMenu = &DeclarativeUI::Testing::ShownMenuWindow;
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return shownMenu() != nullptr; }));
    juce::Component* menuWindow = shownMenu();
    SavePng(menuWindow->createComponentSnapshot(menuWindow->getLocalBounds()),
            "result_list_row_menu_tags.png");
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return shownMenu() == nullptr; }));
}

TEST_F(BrowserPanelWindowTest, TheRowMenuAddsThePresetsToAPlaylistOrAsksForANewOne)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    auto* playlists = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    std::string name = "Live Set";
    std::string error;
    ASSERT_TRUE(playlists->CreatePlaylist(name, error, false)) << error;
    int created = 0;
    boost::signals2::scoped_connection create =
        PanelSignal<>(List(), "CreateNewPlaylist").connect([&created] { ++created; });

    const juce::PopupMenu menu = List().BuildRowMenu({4, 5});
    EXPECT_EQ(Submenu(menu, "Add To Playlist"),
              (std::vector<std::string>{"Live Set", "-", "+ New Playlist"}));
    ASSERT_TRUE(RunItem(menu, "+ New Playlist"));
    EXPECT_EQ(created, 1);
    ASSERT_TRUE(RunItem(menu, "Live Set"));
    playlists->SetCurrentPlaylist("Live Set");
    std::vector<std::string> entries;
    for (const PlaylistEntry& entry : playlists->GetEntries())
        if (!entry.mName.empty())
            entries.push_back(entry.mName);
    EXPECT_THAT(entries, ::testing::IsSupersetOf({"Ember Keys", "Flux's Pad"}));

    List().SetPlaylistsEnabled(false);
    EXPECT_TRUE(Submenu(List().BuildRowMenu({4}), "Add To Playlist").empty());
}

TEST_F(BrowserPanelWindowTest, DraggingSelectedRowsDropsTheirPresetsOnATarget)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    PresetDropTarget target;
    target.setBounds(0, 0, 200, 30);
    mDesktop.addAndMakeVisible(target);
    target.toFront(false);
    std::vector<std::string> heard;
    const auto hear = [&heard](const std::string& what) { return [&heard, what] { heard.push_back(what); }; };
    boost::signals2::scoped_connection one =
        PanelSignal<>(List(), "StartDraggingPreset").connect(hear("one"));
    boost::signals2::scoped_connection restricted =
        PanelSignal<>(List(), "StartDraggingPresetRestricted").connect(hear("restricted"));
    boost::signals2::scoped_connection many =
        PanelSignal<int>(List(), "StartDraggingPresetList")
            .connect([&heard](int count) { heard.push_back("list " + std::to_string(count)); });
    boost::signals2::scoped_connection dropped =
        PanelSignal<>(List(), "PresetDropped").connect(hear("dropped"));

    const auto drag = [this](int row)
    {
        const juce::Rectangle<int> bounds = List().GetRowBounds(row);
        const juce::Point<float> from = mWindow->getLocalPoint(&List(), bounds.getCentre()).toFloat();
        SendMouse(from, {});
        SendMouse(from, juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> to(100.0f, 15.0f);
        for (int step = 1; step <= 8; ++step)
        {
            SendMouse(from + (to - from) * (static_cast<float>(step) / 8.0f),
                      juce::ModifierKeys::leftButtonModifier);
            DeclarativeUI::Testing::PumpMessages(10);
        }
        SendMouse(to, {});
        mTime += 1000;
        // Until the drag image has gone: the next drag may start only then.
        DeclarativeUI::Testing::PumpMessages(50);
        for (int waited = 0; waited < kMostWaitMs && mDesktop.isDragAndDropActive(); waited += 20)
            DeclarativeUI::Testing::PumpMessages(20);
    };
    drag(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"list 1", "one", "restricted", "dropped"}));
    EXPECT_EQ(target.mDescription, "ROW_PRESET_DRAG");
    EXPECT_EQ(target.mDropped, std::vector<std::string>{"Ember Keys"});
    EXPECT_EQ(target.mFirstPath, mController->GetModel().GetResultRows().at(4).mFilePath);

    // Several selected rows drag together, without the one-preset signals.
    heard.clear();
    target.mDropped.clear();
    // A Shift-click on row 5 adds it to the selection of row 4.
    List().SetSelectedRow(4, false);
    ShiftClickRow(5);
    ASSERT_EQ(List().GetSelectedRows(), (std::vector<int>{4, 5}));
    heard.clear();
    drag(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"list 2", "dropped"}));
    EXPECT_EQ(target.mDropped, (std::vector<std::string>{"Ember Keys", "Flux's Pad"}));
    mDesktop.removeChildComponent(&target);

    // Outside a drag the recommendation slot passes on.
    heard.clear();
    boost::signals2::scoped_connection recommend =
        PanelSignal<>(List(), "OpenRecommendation").connect(hear("recommendation"));
    CallPanelSlot<>(List(), "OpenRecommendation");
    EXPECT_EQ(heard, std::vector<std::string>{"recommendation"});
}

// Where a row's marks and texts go follows the list's columns: a name-only
// list centres its names, and the heart sits in the middle of the name
// column's icon zone of each columns mode.
TEST_F(BrowserPanelWindowTest, TheColumnsModePlacesTheNamesAndTheHeart)
{
    const std::unique_ptr<DeclarativeUI::SmartComponent> lists =
        mBuilder.BuildComponentTree(Parse(R"(<components>
  <presetbrowserresultlist title="Name List" x="0" y="0" w="300" h="48" display-only-preset-name="1"
      bg-color="0xFF000000" text-color="0xFFFFFFFF"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color-grey="0xFFA0A0A8"/>
  <presetbrowserresultlist title="Pair List" x="0" y="50" w="300" h="48" display-only-two-columns="1"
      bg-color="0xFF000000" text-color="0xFFFFFFFF"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color-grey="0xFFA0A0A8"/>
  <presetbrowserresultlist title="Full List" x="0" y="100" w="300" h="48"
      bg-color="0xFF000000" text-color="0xFFFFFFFF"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color-grey="0xFFA0A0A8"/>
</components>)"),
                                    "lists", 300, 150);
    // The lit columns of the first row, between two x positions.
    const auto litColumns = [](PresetBrowserResultList& list, int from, int to)
    {
        const juce::Image shot = list.createComponentSnapshot(list.getLocalBounds());
        std::vector<int> xs;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 24; ++y)
                if (shot.getPixelAt(x, y).getBrightness() > 0.5f)
                {
                    xs.push_back(x);
                    break;
                }
        return xs;
    };
    auto& names = dynamic_cast<PresetBrowserResultList&>(*lists->FindChild("Name List", true));
    SBrowserRow named;
    named.mName = "Amber";
    names.SetRows({named});
    const std::vector<int> text = litColumns(names, 0, names.getWidth());
    ASSERT_FALSE(text.empty());
    EXPECT_GT(text.front(), 60) << "a name-only list centres its names";
    EXPECT_LT(text.back(), 240);

    SBrowserRow liked;
    liked.mFavorite = true;
    for (const auto& [name, iconZone] : {std::pair{"Pair List", 0.11f}, std::pair{"Full List", 0.07f}})
    {
        SCOPED_TRACE(name);
        auto& list = dynamic_cast<PresetBrowserResultList&>(*lists->FindChild(name, true));
        list.SetRows({liked});
        const std::vector<int> heart = litColumns(list, 0, list.getWidth() / 2);
        ASSERT_FALSE(heart.empty());
        const float middle = 0.5f * static_cast<float>(heart.front() + heart.back());
        EXPECT_NEAR(middle, 300.0f * iconZone * 0.5f, 2.0f) << "the heart's middle";
        EXPECT_NEAR(static_cast<float>(list.GetHeartCentreX()), 300.0f * iconZone * 0.5f, 1.0f);
    }
    SavePng(lists->createComponentSnapshot(lists->getLocalBounds()), "result_list_columns_modes.png");
}

// The hearts and the stars take their row's colour: the hover colour on the
// row under the mouse, the selected texts' colour on a selected row, the
// text colour elsewhere.
TEST_F(BrowserPanelWindowTest, TheMarksOfARowTakeItsSelectedOrHoverColour)
{
    const std::unique_ptr<DeclarativeUI::SmartComponent> lists =
        mBuilder.BuildComponentTree(Parse(R"(<components>
  <presetbrowserresultlist title="Marked List" x="0" y="0" w="300" h="72"
      bg-color="0xFF000000"
      bg-active-color="0xFF000000" text-color="0xFFFFFFFF" text-hover-color="0xFFFF0000"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      text-active-color="0xFFFFFFFF" text-color-grey="0xFFA0A0A8"/>
</components>)"),
                                    "marked", 300, 72);
    auto& list = dynamic_cast<PresetBrowserResultList&>(*lists->FindChild("Marked List", true));
    mDesktop.addAndMakeVisible(lists.get());
    lists->toFront(false);
    // Rows without texts: whatever lights up in a row is one of its marks.
    SBrowserRow marked;
    marked.mFavorite = true;
    marked.mFeatured = true;
    list.SetRows({marked, marked, marked});
    DeclarativeUI::Testing::PumpMessages(50);
    const int heartEnd = list.GetHeartCentreX() + 12;

    struct Lit
    {
        int mWhite = 0;
        int mRed = 0;
    };
    // The lit pixels of the heart (left) or the star (right) of a row.
    const auto lit = [&](const juce::Image& shot, int row, bool heart)
    {
        Lit found;
        for (int y = row * 24; y < row * 24 + 24; ++y)
            for (int x = heart ? 0 : heartEnd; x < (heart ? heartEnd : shot.getWidth()); ++x)
            {
                const juce::Colour c = shot.getPixelAt(x, y);
                if (c.getBrightness() < 0.4f)
                    continue;
                if (c.getGreen() > 100)
                    ++found.mWhite;
                else if (c.getRed() > 2 * c.getGreen())
                    ++found.mRed;
            }
        return found;
    };
    // The mouse rests on row 1, between its heart and its star.
    SendMouse(mDesktop.getLocalPoint(&list, juce::Point<int>(40, 36)).toFloat(), {});
    DeclarativeUI::Testing::PumpMessages(50);
    const juce::Image hovered = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(hovered, "result_list_marks_hover.png");
    for (const bool heart : {true, false})
    {
        SCOPED_TRACE(heart ? "heart" : "star");
        const Lit plain = lit(hovered, 0, heart);
        EXPECT_GT(plain.mWhite, 0);
        EXPECT_EQ(plain.mRed, 0);
        const Lit under = lit(hovered, 1, heart);
        EXPECT_GT(under.mRed, 0);
        EXPECT_EQ(under.mWhite, 0);
    }

    // Off the list no row is under the mouse any more.
    SendMouse(mDesktop.getLocalPoint(&list, juce::Point<int>(40, 100)).toFloat(), {});
    DeclarativeUI::Testing::PumpMessages(50);
    const juce::Image left = list.createComponentSnapshot(list.getLocalBounds());
    for (const bool heart : {true, false})
        EXPECT_EQ(lit(left, 1, heart).mRed, 0) << (heart ? "heart" : "star") << " of the row left";

    SendMouse(mDesktop.getLocalPoint(&list, juce::Point<int>(40, 36)).toFloat(), {});
    list.SetSelectedRow(1, false);
    DeclarativeUI::Testing::PumpMessages(50);
    const juce::Image selected = list.createComponentSnapshot(list.getLocalBounds());
    SavePng(selected, "result_list_marks_selected.png");
    for (const bool heart : {true, false})
    {
        SCOPED_TRACE(heart ? "selected heart" : "selected star");
        const Lit chosen = lit(selected, 1, heart);
        EXPECT_GT(chosen.mWhite, 0);
        EXPECT_EQ(chosen.mRed, 0);
    }
    mDesktop.removeChildComponent(lists.get());
}

TEST_F(BrowserPanelWindowTest, TheRecommendationBringsTheChosenRowToTheTopOfItsScrollingContainer)
{
    const std::unique_ptr<DeclarativeUI::SmartComponent> scrolled =
        mBuilder.BuildComponentTree(Parse(R"(<components>
  <zoomablecomponent title="Recommendation View" x="0" y="0" w="300" h="96" attached_comp="Scrolled List"
      zooming="false">
    <presetbrowserresultlist title="Scrolled List" x="0" y="0" w="300" h="96"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color="0xFFE6E6E6" text-color-grey="0xFFA0A0A8"/>
  </zoomablecomponent>
  <presetbrowserresultlist title="Unscrolled List" x="0" y="100" w="300" h="96"
      row-height="24" font="DejaVuSans.ttf" fontsize="13" fontsize-title="13" scrollbar-width="8"
      title-color="0xFFFFFFFF" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" bg-hover-color="0xFF303038"
      bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" text-active-color="0xFFFFFFFF"
      text-color="0xFFE6E6E6" text-color-grey="0xFFA0A0A8"/>
</components>)"),
                                    "scrolled", 300, 200);
    std::vector<SBrowserRow> rows(20);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].mName = "Row " + std::to_string(i);
    auto& view = dynamic_cast<ZoomableComponent&>(*scrolled->FindChild("Recommendation View", true));
    for (const char* name : {"Scrolled List", "Unscrolled List"})
    {
        auto& list = dynamic_cast<PresetBrowserResultList&>(*scrolled->FindChild(name, true));
        list.setSize(list.getWidth(), static_cast<int>(rows.size()) * 24);
        list.InitAfterAllGUILoaded();
        list.SetRows(rows);
        list.SetSelectedRow(7, false);
        CallPanelSlot<>(list, "OpenRecommendation");
    }
    EXPECT_EQ(view.GetViewport().getViewPositionY(), 7 * 24)
        << "the first chosen row's top is the view's top";
}

TEST_F(BrowserPanelWindowTest, TheRowsTellAScreenReaderWhatWasFoundOrChosenWhenTheyTakeTheKeys)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    std::vector<std::string> counts;
    boost::signals2::scoped_connection counting =
        PanelSignal<const std::string&>(List(), "NbPresetsChanged")
            .connect([&counts](const std::string& text) { counts.push_back(text); });
    const auto takeTheKeys = [this]
    {
        Find<DeclarativeUI::SmartComponent>("searchbar").grabKeyboardFocus();
        List().FocusList();
        DeclarativeUI::Testing::PumpMessages(20);
    };
    List().SetSelectedRow(-1, false);
    takeTheKeys();
    EXPECT_EQ(List().getTitle().toStdString(), "6 presets found");
    EXPECT_EQ(counts, std::vector<std::string>{"6 presets"});

    List().SetSelectedRow(2, false);
    List().SetFavorite({2}, true);
    takeTheKeys();
    EXPECT_EQ(List().getTitle().toStdString(), kAllNames[2] + ", liked");

    // Choosing a bank names it before the count.
    List().SetSelectedRow(-1, false);
    List().UpdateAccessibilityText("Voltage Garden", false);
    EXPECT_EQ(List().getTitle().toStdString(), "Voltage Garden presets, 6 presets found");
}

std::vector<std::string> gAnnounced;

// Ctrl+1...9 sets or takes off the tag of that place on the selected presets,
// Delete takes them out of the tag being browsed, and a screen reader hears each.
TEST_F(BrowserPanelWindowTest, TagKeysToggleTheSelectedPresetsTagsAndAreAnnounced)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    mController->GetModel().InsertTag("Orange", "Orange", 0, true, "FFE08030");
    mController->GetModel().InsertTag("Green", "Green", 1, true, "FF30C060");
    mController->GetTagsModel().ReloadTags();
    const std::vector<TagListEntry>& tags = mController->GetTagsModel().GetTags();
    ASSERT_GE(tags.size(), 2u);
    const std::string first = tags[0].mName;
    const std::string second = tags[1].mName;
    gAnnounced.clear();
    SetAnnouncementHandler([](const std::string& text) { gAnnounced.push_back(text); });
    SetAccessibilityState(true);
    const auto tagsOf = [&](int row)
    {
        return mController->GetModel().GetTagsOfPresets(
            {mController->GetModel().GetResultRows().at(static_cast<std::size_t>(row)).mFilePath});
    };
    const auto press = [&](int code, juce::ModifierKeys mods)
    { return List().keyPressed(juce::KeyPress(code, mods, 0)); };
    const juce::ModifierKeys ctrl(juce::ModifierKeys::commandModifier);

    List().SetSelectedRow(5, false);
    EXPECT_TRUE(press('1', ctrl));
    EXPECT_EQ(tagsOf(5).count(first), 1u);
    EXPECT_TRUE(press(juce::KeyPress::numberPad2, ctrl));
    EXPECT_EQ(tagsOf(5).count(second), 1u);
    EXPECT_TRUE(press('1', ctrl));
    EXPECT_EQ(tagsOf(5).count(first), 0u) << "the same key again takes the tag off";
    EXPECT_EQ(tagsOf(4).count(first), 0u) << "only the selection is tagged";
    EXPECT_TRUE(press('9', ctrl)) << "a place without a tag is taken and does nothing";
    ASSERT_EQ(gAnnounced.size(), 3u);
    EXPECT_EQ(gAnnounced[0], "Preset Flux's Pad added to tag " + first);
    EXPECT_EQ(gAnnounced[2], "Preset Flux's Pad removed from tag " + first);
    EXPECT_EQ(PresetBrowserResultList::TagToggleAnnouncement({"/presets/Ember Keys", "/presets/Flux's Pad"},
                                                             "Warm", true),
              "Preset Ember Keys ,Flux's Pad added to tag Warm");

    // Delete only takes presets out of a tag while one is browsed; else it is the result list's
    // (its listeners are asked to delete the selection).
    EXPECT_TRUE(press(juce::KeyPress::deleteKey, {}));
    EXPECT_EQ(tagsOf(5).count(second), 1u);
    mController->SetCurrentTagName(second);
    EXPECT_TRUE(press(juce::KeyPress::deleteKey, {}));
    EXPECT_EQ(tagsOf(5).count(second), 0u);
    EXPECT_EQ(gAnnounced.back(), "Preset Flux's Pad removed from tag " + second);
    SetAccessibilityState(false);
    SetAnnouncementHandler(nullptr);
}

// The same keys pressed while the toolbar has the keyboard tag the list's selection.
TEST_F(BrowserPanelWindowTest, TagKeysOnTheToolbarReachTheResultList)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    mController->GetModel().InsertTag("Orange", "Orange", 0, true, "FFE08030");
    mController->GetTagsModel().ReloadTags();
    ASSERT_FALSE(mController->GetTagsModel().GetTags().empty());
    const std::string tag = mController->GetTagsModel().GetTags().front().mName;
    const std::string path = mController->GetModel().GetResultRows().at(3).mFilePath;
    const auto tagged = [&] { return mController->GetModel().GetTagsOfPresets({path}).count(tag) == 1; };
    List().SetSelectedRow(3, false);
    const juce::KeyPress ctrlOne('1', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE(Toolbar().keyPressed(ctrlOne));
    EXPECT_TRUE(tagged());
    Toolbar().keyPressed(
        juce::KeyPress('1', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0));
    EXPECT_TRUE(tagged()) << "with Alt the key is not a tag shortcut";
    EXPECT_TRUE(Toolbar().keyPressed(ctrlOne));
    EXPECT_FALSE(tagged()) << "the same key again takes the tag off";
}

TEST_F(BrowserPanelWindowTest, TheHeartLikesTheRowWithoutLoadingItAndKeepsTheMarkInTheModel)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    const auto clickHeart = [this](int row)
    {
        const juce::Rectangle<int> bounds = List().GetRowBounds(row);
        ClickAt(List(), juce::Rectangle<int>(bounds.getX() + List().GetHeartCentreX() - 1, bounds.getY(), 3,
                                             bounds.getHeight()));
    };
    ASSERT_FALSE(List().GetRows()[4].mFavorite);
    clickHeart(4);
    EXPECT_TRUE(mRequests.empty()) << "the heart is no load";
    EXPECT_TRUE(List().GetRows()[4].mFavorite);
    EXPECT_TRUE(mController->GetModel().GetResultRows()[4].mId.mIsFavorite);
    const juce::Image liked = mWindow->createComponentSnapshot(mWindow->getLocalBounds());
    SavePng(liked, "browser_panel_row_liked.png");
    clickHeart(4);
    EXPECT_FALSE(List().GetRows()[4].mFavorite);
    EXPECT_FALSE(mController->GetModel().GetResultRows()[4].mId.mIsFavorite);
    EXPECT_TRUE(mRequests.empty());
    // Ctrl+L likes the selection as the first selected row is not.
    List().SetSelectedRow(5, false);
    EXPECT_TRUE(List().keyPressed(juce::KeyPress('l', juce::ModifierKeys::commandModifier, 'l')));
    EXPECT_TRUE(List().GetRows()[5].mFavorite);
}

// Ctrl+L likes and unlikes the selection however the key arrives: built by
// hand, or as the X server delivers it, with the control character 0x0C as
// its text and the letter only in its key code. Ctrl+Alt+L is no like key.
TEST_F(BrowserPanelWindowTest, CtrlLLikesTheSelectionAsTheWindowSystemDeliversIt)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    constexpr int kRow = 3;
    constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    const struct
    {
        const char* mName;
        juce::KeyPress mKey;
        bool mLikes;
    } cases[] = {
        {"typed lower case", juce::KeyPress('l', ctrl, 'l'), true},
        {"typed upper case", juce::KeyPress('L', ctrl | juce::ModifierKeys::shiftModifier, 'L'), true},
        {"from the X server", juce::KeyPress('l', ctrl, static_cast<juce::juce_wchar>(0x0C)), true},
        {"with Alt", juce::KeyPress('l', ctrl | juce::ModifierKeys::altModifier, 'l'), false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        List().SetSelectedRow(kRow, false);
        const bool before = List().GetRows()[kRow].mFavorite;
        List().keyPressed(entry.mKey);
        EXPECT_EQ(List().GetRows()[kRow].mFavorite, entry.mLikes ? !before : before);
        EXPECT_EQ(mController->GetModel().GetResultRows()[kRow].mId.mIsFavorite,
                  List().GetRows()[kRow].mFavorite);
        EXPECT_TRUE(mRequests.empty()) << "liking loads nothing";
    }
}

// The type column shows the model's type text: the subtype ("Other" with its
// type), and the type before the subtype while the list is sorted by type.
TEST_F(BrowserPanelWindowTest, TheTypeColumnShowsTheSubtypeAndTheTypeOnlyWhenSortedByType)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    const auto typeOf = [this](const std::string& name)
    {
        for (const SBrowserRow& row : List().GetRows())
            if (row.mName == name)
                return row.mType;
        return std::string("(not listed)");
    };
    const struct
    {
        const char* mSort;
        int mColumn;
        const char* mPad;
        const char* mKeys;
    } cases[] = {
        {"by name", 0, "Warm Pad", "Other Keys"},
        {"by type", 1, "Pad > Warm Pad", "Keys > Other"},
        {"by name again", 0, "Warm Pad", "Other Keys"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mSort);
        // What a click on the header's column asks of the panel.
        Panel().OnSortRequested(each.mColumn, 0, true);
        EXPECT_EQ(typeOf("Basalt Pad"), each.mPad);
        EXPECT_EQ(typeOf("Ember Keys"), each.mKeys);
    }
}

// A preset loaded from anywhere (the toolbar, the host, a program change)
// takes its row, and the GUI hears "NewPresetToDisplay" as after a click.
TEST_F(BrowserPanelWindowTest, ACurrentPresetChangeSelectsItsRowAndTellsTheGui)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    const std::vector<PresetResultRow> rows = mController->GetModel().GetResultRows();
    ASSERT_GT(rows.size(), 2u);
    int heard = 0;
    boost::signals2::scoped_connection shown =
        PanelSignal<const std::string&, int>(Panel(), "NewPresetToDisplay")
            .connect([&heard](const std::string&, int) { ++heard; });
    PresetData loaded;
    loaded.mId = rows[2].mId;
    mManager.SetCurrentPreset(loaded, rows[2].mFilePath, 0);
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(50);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{2});
    EXPECT_GE(heard, 1);
}

// Unliking the selected rows of the liked list marks every preset against
// the rows as they were chosen, the list being filled again after the last:
// the loaded preset among them loses its mark in the preset manager (the
// toolbar's heart) too, wherever it stood in the selection.
TEST_F(BrowserPanelWindowTest, UnlikingSeveralLikedRowsAlsoUnlikesTheLoadedPresetAmongThem)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    const std::vector<PresetResultRow> rows = mController->GetModel().GetResultRows();
    constexpr std::size_t kBasalt = 1;
    constexpr std::size_t kFlux = 5;
    ASSERT_EQ(rows[kFlux].mId.mName, "Flux's Pad");
    for (const std::size_t row : {kBasalt, kFlux})
        ASSERT_TRUE(mController->SetFavorite(std::to_string(rows[row].mKey), true, false, -1, true));
    ClickRow(static_cast<int>(kFlux));
    PresetData loaded;
    loaded.mId = rows[kFlux].mId;
    loaded.mId.mIsFavorite = true;
    mManager.SetCurrentPreset(loaded, rows[kFlux].mFilePath, 0);
    mManager.NotifyCurrentPresetChanged();
    DeclarativeUI::Testing::PumpMessages(100);
    mController->SetBrowserMode(ePresetListFavorites, true);
    ASSERT_TRUE(WaitForNames({"Basalt Pad", "Flux's Pad"}));
    ASSERT_EQ(mController->GetModel().GetCurrentRow(), 1) << "the loaded preset is the second liked row";
    ASSERT_TRUE(mManager.GetCurrentPreset().mId.mIsFavorite);

    List().SetFavorite({0, 1}, false);
    EXPECT_FALSE(mManager.GetCurrentPreset().mId.mIsFavorite) << "the loaded preset's heart";
    EXPECT_TRUE(WaitForNames({})) << ::testing::PrintToString(Names(List().GetRows()));
    mController->SetBrowserMode(ePresetListAll, true);
    ASSERT_TRUE(WaitForNames(kAllNames));
    for (const SBrowserRow& row : List().GetRows())
        EXPECT_FALSE(row.mFavorite) << row.mName;
}

// The toolbar's heart (and a controller keyboard's) likes the current preset
// through the controller: its row in the list shows the mark at once,
// without a new search.
TEST_F(BrowserPanelWindowTest, TheToolbarsHeartMarksTheCurrentPresetsRow)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    constexpr std::size_t kRow = 2;
    PresetData current;
    current.mId = mController->GetModel().GetResultRows()[kRow].mId;
    mManager.SetCurrentPreset(current, "", 0);
    mManager.ClearPresetModified();
    mManager.NotifyCurrentPresetChanged();
    ASSERT_FALSE(List().GetRows()[kRow].mFavorite);
    for (const bool liked : {true, false})
    {
        SCOPED_TRACE(liked);
        mController->SetCurrentPresetFavorite(liked);
        EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
            [&] { return mController->GetModel().GetResultRows()[kRow].mId.mIsFavorite == liked; }));
        EXPECT_EQ(List().GetRows()[kRow].mFavorite, liked);
        EXPECT_TRUE(mRequests.empty()) << "the heart is no load";
    }
}

// The current preset's row is found by its file, unless the preset plays from
// a playlist: it is then the playlist's entry, and no row of the list is
// chosen, neither when it becomes current nor when the list is filled again.
TEST_F(BrowserPanelWindowTest, APresetPlayedFromAPlaylistSelectsNoRowOfItsFile)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    constexpr std::size_t kRow = 3;
    const auto listed = mController->GetModel().GetResultRows()[kRow];
    const struct
    {
        int mPlaylistPreset;
        std::vector<int> mSelected;
    } cases[] = {{0, {static_cast<int>(kRow)}}, {2, {}}, {0, {static_cast<int>(kRow)}}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mPlaylistPreset);
        PresetData current;
        current.mId = listed.mId;
        current.mId.mPlaylistPreset = each.mPlaylistPreset;
        mManager.SetCurrentPreset(current, listed.mFilePath, 0);
        mManager.NotifyCurrentPresetChanged();
        DeclarativeUI::Testing::PumpMessages(100);
        EXPECT_EQ(List().GetSelectedRows(), each.mSelected) << "when it becomes current";
        mController->RefreshPresetList(true, true);
        DeclarativeUI::Testing::PumpMessages(100);
        EXPECT_EQ(List().GetSelectedRows(), each.mSelected) << "when the list is filled again";
    }
    EXPECT_TRUE(mRequests.empty()) << "choosing the row loads nothing";
}

TEST_F(BrowserPanelWindowTest, TheSearchFieldShowsItsPlaceholderWhileEmptyAlsoWithTheFocus)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    SmartSearchBarPresetBrowser& bar = Find<SmartSearchBarPresetBrowser>("searchbar");
    bar.GetEditor().grabKeyboardFocus();
    DeclarativeUI::Testing::PumpMessages(30);
    // The placeholder's letters: light pixels right of where one typed letter would end.
    const auto placeholderPixels = [&bar]
    {
        constexpr int kPastOneLetter = 40;
        constexpr int kInsideOutline = 3;
        const juce::Image shot = bar.createComponentSnapshot(bar.getLocalBounds());
        int count = 0;
        for (int y = kInsideOutline; y < shot.getHeight() - kInsideOutline; ++y)
            for (int x = kPastOneLetter; x < shot.getWidth() - kInsideOutline; ++x)
                if (shot.getPixelAt(x, y).getPerceivedBrightness() > 0.3f)
                    ++count;
        return count;
    };
    EXPECT_GT(placeholderPixels(), 20) << "the empty field with the focus shows its placeholder";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "browser_search_placeholder.png");
    bar.SetSearchText("B");
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_LT(placeholderPixels(), 3) << "typed text replaces it";
}

const char* const kHeaderLook =
    R"( x="0" y="0" w="380" h="20" font="DejaVuSans.ttf" fontsize-title="12" fontsize="12" scrollbar-width="8" )"
    R"(row-height="20" title-color="0xFFFFC860" header-color="0xFFA0A0A8" bar-color="0xFF3A3A44" )"
    R"(bg-hover-color="0xFF45454E" bg-active-color="0xFFC07020" text-hover-color="0xFFFFFFFF" )"
    R"(text-active-color="0xFFFFFFFF" text-color-grey="0xFF808088")";
std::string HeaderButton(const std::string& name)
{
    return "<button title=\"b0 " + name + R"(" x="2" y="2" w="16" h="16" text=""/>)";
}

/// Records the header's notices.
class HeaderNotices : public PresetBrowserResultListHeader::IListener
{
public:
    void OnColumnTitleChosen(int column, int titleIndex, bool refresh) override
    {
        mNotices.push_back("title " + std::to_string(column) + " " + std::to_string(titleIndex) +
                           (refresh ? " refresh" : ""));
    }
    void OnSortRequested(int column, int, bool) override
    {
        mNotices.push_back("sort " + std::to_string(column));
    }
    void OnFavoritesToggled(bool on, bool refresh) override
    {
        mNotices.push_back(std::string("favorites ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    void OnFeaturedToggled(bool on, bool refresh) override
    {
        mNotices.push_back(std::string("featured ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    std::vector<std::string> mNotices;
};

TEST_F(BrowserPanelWindowTest, TheHeaderCountsTitlesItsThirdColumnAndRelaysItsButtons)
{
    auto& header = Build<PresetBrowserResultListHeader>(
        std::string("<presetbrowserresultlistheader") + kHeaderLook + ">" + HeaderButton("Favorites Button") +
        HeaderButton("Featured Button") + "</presetbrowserresultlistheader>");
    ASSERT_EQ(header.GetColumns().size(), 3u);
    EXPECT_EQ(header.GetColumns()[2].titles, (std::vector<std::string>{"DESIGNER", "BANK"}));
    HeaderNotices notices;
    header.AddListener(&notices);
    header.UpdateCount(2, 5);
    EXPECT_EQ(header.GetCountText(), "5 presets ( 2 selected )");
    for (const int kind : {1, 7, -1})
        header.SetThirdColumnKind(kind);
    EXPECT_EQ(header.GetThirdColumnKind(), 1) << "kinds outside the titles are ignored";
    header.ResetSortDisplay(0);
    EXPECT_EQ(header.GetThirdColumnKind(), 0);
    header.FindChild("b0 Favorites Button", true)->SimulateClick();
    header.FindChild("b0 Featured Button", true)->SimulateClick();
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(notices.mNotices,
              (std::vector<std::string>{"title 2 0", "favorites on refresh", "featured on refresh"}));
    header.RemoveListener(&notices);
}

TEST_F(BrowserPanelWindowTest, AHeaderWithoutItsFeaturedButtonIsRefused)
{
    EXPECT_THAT(BuildError(std::string("<presetbrowserresultlistheader") + kHeaderLook + ">" +
                           HeaderButton("Favorites Button") + "</presetbrowserresultlistheader>"),
                testing::HasSubstr("PRL component is missing : b0 Featured Button"));
}

TEST(PresetBrowserResultListTexts, TheColumnsModeAndTheRowCountFollowTheirInputs)
{
    const struct
    {
        bool mOnlyName;
        bool mTwoColumns;
        int mMode;
    } modes[] = {
        {false, false, PresetBrowserResultList::kThreeColumns},
        {false, true, PresetBrowserResultList::kNameAndType},
        {true, false, PresetBrowserResultList::kNameOnly},
        {true, true, PresetBrowserResultList::kNameOnly},
    };
    for (const auto& each : modes)
        EXPECT_EQ(PresetBrowserResultList::ColumnsModeOf(each.mOnlyName, each.mTwoColumns), each.mMode)
            << each.mOnlyName << each.mTwoColumns;
    EXPECT_EQ(PresetBrowserResultList::RowCountText(0), "0 preset");
    EXPECT_EQ(PresetBrowserResultList::RowCountText(1), "1 preset");
    EXPECT_EQ(PresetBrowserResultList::RowCountText(2), "2 presets");
}

TEST(PresetBrowserCount, TheCountTextIsPluralFromTwoAndNamesASelectionOfTwoOrMore)
{
    const struct
    {
        std::size_t mSelected;
        std::size_t mTotal;
        const char* mText;
    } cases[] = {
        {0, 0, "0 preset"},
        {1, 1, "1 preset"},
        {1, 2, "2 presets"},
        {2, 33, "33 presets ( 2 selected )"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(PresetBrowser::CountText(entry.mSelected, entry.mTotal), entry.mText);
}

TEST_F(BrowserPanelWindowTest, APanelWithoutItsResultListIsRefused)
{
    EXPECT_EQ(
        BuildError(
            R"(<presetbrowser x="0" y="0" w="10" h="10"><label title="only" x="0" y="0" w="1" h="1"/></presetbrowser>)"),
        "std: Failed to load mandatory component PRL Body");
}

/// The description with the panel's result list in its scrolling container, four rows high.
std::string ScrolledListDescription()
{
    std::string text = kDescription;
    const std::string open = R"(<presetbrowserresultlist title="PRL Body" x="216" y="30" w="416" h="292")";
    const std::size_t at = text.find(open);
    const std::size_t end = text.find("/>", at) + 2;
    std::string list = text.substr(at, end - at);
    list.replace(0, open.size(), R"(<presetbrowserresultlist title="PRL Body" x="0" y="0" w="416" h="96")");
    text.replace(
        at, end - at,
        R"(<zoomablecomponent title="PRL View" x="216" y="30" w="416" h="96" attached_comp="PRL Body")"
        R"( zooming="false">)" +
            list + "</zoomablecomponent>");
    return text;
}

class ScrolledBrowserPanelWindowTest : public BrowserPanelWindowTest
{
protected:
    ScrolledBrowserPanelWindowTest() : BrowserPanelWindowTest(ScrolledListDescription()) {}

    int ViewTop() { return Find<ZoomableComponent>("PRL View").GetViewport().getViewPositionY(); }
};

TEST_F(ScrolledBrowserPanelWindowTest, ClearingAllFiltersShowsTheListFromItsFirstRowAndKeepsTheLoadedRow)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    CallPanelSlot<const std::string&, int>(Panel(), "SetSelectedPreset", "", 5);
    CallPanelSlot<>(Panel(), "ScrollToCurrentPresetOnResultList");
    DeclarativeUI::Testing::PumpMessages(30);
    ASSERT_EQ(SelectedName(), kAllNames[5]);
    ASSERT_GT(ViewTop(), 0) << "the loaded preset's row is brought into view";

    CallPanelSlot<>(Panel(), "ClearAllFilters");
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(ViewTop(), 0) << "the list shows its first row";
    EXPECT_EQ(SelectedName(), kAllNames[5]) << "the loaded preset stays selected";
    EXPECT_EQ(mController->GetModel().GetCurrentRow(), 5);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "browser_panel_filters_cleared.png");
}

TEST_F(ScrolledBrowserPanelWindowTest,
       LikedPresetsFirstShowTheListFromItsFirstRowAndTurningThemOffDoesNotScroll)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    CallPanelSlot<const std::string&, int>(Panel(), "SetSelectedPreset", "", 5);
    CallPanelSlot<>(Panel(), "ScrollToCurrentPresetOnResultList");
    DeclarativeUI::Testing::PumpMessages(30);
    const int scrolled = ViewTop();
    ASSERT_GT(scrolled, 0);

    Panel().OnFavoritesToggled(false, true);
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(ViewTop(), scrolled) << "turning the liked presets first off keeps the view";
    Panel().OnFavoritesToggled(true, true);
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(ViewTop(), 0) << "turning it on shows the list from its first row";
    EXPECT_EQ(SelectedName(), kAllNames[5]) << "the loaded preset stays selected";
}

/// The description with the result list's header above the list, with its favourites and featured buttons.
/// A button of the panel's header, named after the header.
std::string PanelHeaderButton(const std::string& name)
{
    return "<button title=\"PRL Header " + name + R"(" x="2" y="2" w="16" h="16" text=""/>)";
}

std::string HeaderedListDescription()
{
    std::string text = kDescription;
    const std::string count = R"(<label title="PRL Count")";
    text.insert(text.find(count), std::string(R"(<presetbrowserresultlistheader title="PRL Header")") +
                                      std::string(kHeaderLook)
                                          .replace(0, std::strlen(R"( x="0" y="0" w="380" h="20")"),
                                                   R"( x="216" y="8" w="416" h="20")") +
                                      ">" + PanelHeaderButton("Favorites Button") +
                                      PanelHeaderButton("Featured Button") +
                                      "</presetbrowserresultlistheader>\n    ");
    return text;
}

class HeaderedBrowserPanelWindowTest : public BrowserPanelWindowTest
{
protected:
    HeaderedBrowserPanelWindowTest() : BrowserPanelWindowTest(HeaderedListDescription()) {}

    bool IsOn(const std::string& button) { return Find<ButtonBase>("PRL Header " + button).GetToggleState(); }
};

// The rows by sound designer (Me, Orvine, Pell) and by bank (My Bank, Patch Stories, Voltage Garden).
const std::vector<std::string> kByDesigner = {"Ember Keys", "Flux's Pad",  "Amber Bass",
                                              "Basalt Pad", "Cobalt Lead", "Drift Bass"};
const std::vector<std::string> kByBank = {"Ember Keys", "Flux's Pad", "Drift Bass",
                                          "Amber Bass", "Basalt Pad", "Cobalt Lead"};

TEST_F(HeaderedBrowserPanelWindowTest,
       ASortedColumnEndsTheOtherOrdersAndTheThirdColumnsTypeSortsWhenItIsSorted)
{
    Toolbar().ToggleBrowser();
    ASSERT_TRUE(WaitForNames(kAllNames));
    PresetBrowserModel& model = mController->GetModel();
    EXPECT_TRUE(model.mFeaturedOrder) << "a first start orders the featured presets first";
    EXPECT_TRUE(IsOn("Featured Button"));
    EXPECT_FALSE(model.mFavoritesFirst);

    Panel().OnFavoritesToggled(true, true);
    EXPECT_TRUE(model.mFavoritesFirst);

    auto& header = Find<PresetBrowserResultListHeader>("PRL Header");
    // A click on the third column's sort button while it names the designers.
    Panel().OnSortRequested(2, 0, true);
    header.SetSortedColumn(2);
    EXPECT_TRUE(WaitForNames(kByDesigner));
    EXPECT_FALSE(model.mFavoritesFirst) << "a sorted column ends the liked presets first";
    EXPECT_FALSE(IsOn("Favorites Button"));
    EXPECT_FALSE(model.mFeaturedOrder) << "and the featured order";
    EXPECT_FALSE(IsOn("Featured Button"));

    // The column's menu now names the banks: the list sorted by it follows at once...
    header.OnTitleChosenFromMenu(2, 2);
    EXPECT_TRUE(WaitForNames(kByBank));
    EXPECT_EQ(List().GetRows().at(0).mThird, "My Bank");

    // ...while a list sorted by name keeps its order when the column changes.
    Panel().OnSortRequested(0, 0, true);
    header.SetSortedColumn(0);
    ASSERT_TRUE(WaitForNames(kAllNames));
    header.SetThirdColumnKind(0);
    Panel().OnColumnTitleChosen(2, 0, true);
    DeclarativeUI::Testing::PumpMessages(30);
    EXPECT_EQ(Names(List().GetRows()), kAllNames);
    EXPECT_EQ(List().GetRows().at(0).mThird, "Orvine Kessal");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
