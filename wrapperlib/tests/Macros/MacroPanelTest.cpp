// The macro panel in a real window under Xvfb, driven with synthetic mouse
// events: its rows show the selected macro's targets, clicks select rows
// (shift extends from the anchor, ctrl adds), the row menu deletes, hiding
// the panel leaves mapping mode; a parameter selector's menu assigns its
// control.

#include "LookupFixture.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"
#include "jucequenmarlib/tests/SmartComponent/ServerPointer.h"

#include "widgets/buttons/Button.h"
#include "wrapperlib/src/Macros/IMidiAssignmentQuery.h"
#include "wrapperlib/src/Macros/Views/MacroContentPanel.h"
#include "wrapperlib/src/Macros/Views/ParamSelector.h"
#include "Preset/PresetManager.h"
#include "jucequenmarlib/tests/Preset/QuietPresetHost.h"

#include <gtest/gtest.h>

#include <set>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::WrapperLib::MacrosTest
{
namespace
{

/// A fresh file of that name in the pictures/ folder of the test's working
/// folder (its build folder under ctest), where the GUI tests leave their pictures.
juce::File PictureFile(const std::string& name)
{
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("pictures");
    folder.createDirectory();
    const juce::File file = folder.getChildFile(juce::String(name));
    file.deleteFile();
    return file;
}

using JuceQuenmarLib::Button;
using JuceQuenmarLib::DeclarativeUI::SmartComponent;

constexpr int kRowHeight = 30;

using JuceQuenmarLib::DeclarativeUI::Testing::PumpMessages;
using JuceQuenmarLib::DeclarativeUI::Testing::PumpMessagesUntil;

SmartComponent& Add(SmartComponent& parent, std::unique_ptr<SmartComponent> child,
                    juce::Rectangle<int> bounds)
{
    child->setBounds(bounds);
    SmartComponent* added = parent.AddSmartChild(std::move(child));
    parent.addAndMakeVisible(added);
    return *added;
}

/// A row's container and its widgets, as a GUI description would lay them out.
void AddRow(SmartComponent& panel, size_t n)
{
    const int y = static_cast<int>(n - 1) * kRowHeight + 4;
    auto& button = static_cast<Button&>(
        Add(panel, std::make_unique<Button>("Macro Container " + std::to_string(n), true),
            {0, y, 200, kRowHeight - 4}));
    button.SetBackgroundColour(juce::Colour(0xFF3A4A5A));
    button.SetTextColour(juce::Colours::white);
    button.SetOffTextColour(juce::Colours::white);
    button.SetOnTextColour(juce::Colours::yellow);
    Add(button, std::make_unique<SmartComponent>("Macro Min " + std::to_string(n) + " Knob"),
        {150, 0, 20, 20});
    Add(button, std::make_unique<SmartComponent>("Macro Max " + std::to_string(n) + " Knob"),
        {175, 0, 20, 20});
    Add(panel, std::make_unique<SmartComponent>("Macro Envelope " + std::to_string(n) + " Macro View"),
        {210, y, 20, 20});
    Add(panel, std::make_unique<SmartComponent>("Macro Envelope " + std::to_string(n) + " Editor"),
        {240, y, 50, 20});
}

/// Moves the pointer over a component, then presses and releases a mouse
/// button there through its window's peer, as the window system would deliver it.
void Click(juce::Component& target, int modifiers)
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    // Far apart in time: no two clicks make a double-click.
    constexpr juce::int64 kApartMs = 2000;
    juce::ComponentPeer* peer = target.getPeer();
    ASSERT_NE(peer, nullptr);
    const juce::Point<float> position =
        peer->globalToLocal(target.localPointToGlobal(target.getLocalBounds().getCentre()).toFloat());
    const int keys = modifiers & juce::ModifierKeys::allKeyboardModifiers;
    const int button = (modifiers & juce::ModifierKeys::allMouseButtonModifiers) != 0
                           ? modifiers & juce::ModifierKeys::allMouseButtonModifiers
                           : juce::ModifierKeys::leftButtonModifier;
    // Events take their keyboard modifiers from the keyboard's state; the
    // pointer goes there too (hover is judged from where it really is).
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(keys);
    juce::Component& window = peer->getComponent();
    using ::Quenmar::JuceQuenmarLib::Testing::SendPeerMouse;
    SendPeerMouse(window, position, juce::ModifierKeys(keys), time += kApartMs);
    SendPeerMouse(window, position, juce::ModifierKeys(keys | button), time += 10);
    SendPeerMouse(window, position, juce::ModifierKeys(keys), time += 10);
}

class MacroPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = std::make_unique<SmartComponent>("Root");
        mRoot->setBounds(0, 0, 320, 200);
        mRoot->setOpaque(true);
        auto& shared = Add(*mRoot, std::make_unique<SmartComponent>("macroPanel"), {0, 0, 320, 26});
        auto& add = Add(shared, std::make_unique<Button>(MacroContentPanel::kAddDestinationName, true),
                        {0, 0, 80, 24});
        add.SetText("Add");
        add.SetBackgroundColour(juce::Colour(0xFF6A4A2A));
        add.SetTextColour(juce::Colours::white);
        mToolbar =
            &Add(*mRoot, std::make_unique<SmartComponent>("Toolbar_Macros 1 Slider"), {300, 0, 10, 10});
        mInfo = &Add(*mRoot, std::make_unique<SmartComponent>("Info Macro 1 Knob"), {310, 0, 10, 10});
        auto panel = std::make_unique<MacroContentPanel>("Macro Panel", &mRig.mManager);
        mPanel = panel.get();
        Add(*mRoot, std::move(panel), {0, 26, 320, 174});
        for (size_t n = 1; n <= 3; ++n)
            AddRow(*mPanel, n);
        mRoot->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        mRoot->setVisible(true);
        ASSERT_TRUE(PumpMessagesUntil([this] { return mRoot->isShowing(); }));
        mPanel->InitAfterAllGUILoaded();
        for (const char* target : {"Cutoff", "Reso", "Drive"})
            mRig.mManager.AssignMapping(Rig::Id("Macro1"), static_cast<int32_t>(Rig::Id(target)), mNext++);
        mPanel->Refresh();
    }
    void TearDown() override
    {
        mRoot->removeFromDesktop();
        mRoot.reset();
    }
    /// Writes the window's picture to pictures/ beside the test (to look at).
    void Screenshot(const std::string& name) const
    {
        const juce::File file = PictureFile(name);
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE(png.writeImageToStream(mRoot->createComponentSnapshot(mRoot->getLocalBounds()), out));
        std::cout << "screenshot: " << file.getFullPathName() << '\n';
    }
    std::string Selection() const
    {
        std::string text;
        for (size_t i = 0; i < mPanel->GetRowCount(); ++i)
            text += mPanel->GetRowButton(i)->GetToggleState() ? '1' : '0';
        return text;
    }

    Rig mRig;
    std::unique_ptr<SmartComponent> mRoot;
    MacroContentPanel* mPanel = nullptr;
    SmartComponent* mToolbar = nullptr;
    SmartComponent* mInfo = nullptr;
    int mNext = 0;
};

TEST_F(MacroPanelTest, RowsShowTheTargetsAndClicksSelectThem)
{
    ASSERT_EQ(mPanel->GetRowCount(), 3u);
    EXPECT_EQ(mPanel->GetRowButton(0)->GetText(), "Cutoff");
    EXPECT_EQ(mPanel->GetRowButton(2)->GetText(), "Drive");

    Screenshot("macro_panel_rows.png");
    const int shift = juce::ModifierKeys::shiftModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    Click(*mPanel->GetRowButton(0), 0);
    EXPECT_EQ(Selection(), "100");
    EXPECT_EQ(mPanel->GetAnchorRow(), 0);
    EXPECT_EQ(mRig.mManager.GetCurrentMapAssignTarget(), static_cast<int32_t>(Rig::Id("Cutoff")));
    Click(*mPanel->GetRowButton(2), shift);
    EXPECT_EQ(Selection(), "111") << "shift extends from the anchor";
    Click(*mPanel->GetRowButton(1), 0);
    EXPECT_EQ(Selection(), "000") << "a plain click turns its row over and every other row off";
    EXPECT_EQ(mRig.mManager.GetCurrentMapAssignTarget(), -1);
    Click(*mPanel->GetRowButton(1), 0);
    EXPECT_EQ(Selection(), "010");
    EXPECT_EQ(mPanel->GetAnchorRow(), 1);
    Click(*mPanel->GetRowButton(2), ctrl);
    EXPECT_EQ(Selection(), "011") << "ctrl adds";
    EXPECT_EQ(mPanel->GetAnchorRow(), 1) << "the anchor stays while it is selected";
    Click(*mPanel->GetRowButton(0), shift);
    EXPECT_EQ(Selection(), "110") << "shift selects from the anchor to the clicked row only";
    Screenshot("macro_panel_selection.png");
    EXPECT_EQ(mRig.mManager.GetCurrentMapAssignTarget(), static_cast<int32_t>(Rig::Id("Cutoff")));
}

TEST_F(MacroPanelTest, RightClickDeleteRemovesEveryOnRowOrOnlyTheClickedOne)
{
    auto chooseDelete = []
    {
        return PumpMessagesUntil(
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; });
    };
    const int right = juce::ModifierKeys::rightButtonModifier;
    Click(*mPanel->GetRowButton(0), 0);
    Click(*mPanel->GetRowButton(1), juce::ModifierKeys::ctrlModifier);
    ASSERT_EQ(Selection(), "110");
    // On a row that is off: only that row goes.
    Click(*mPanel->GetRowButton(2), right);
    ASSERT_TRUE(chooseDelete());
    juce::ModalComponentManager::getInstance()->getModalComponent(0)->exitModalState(
        MacroContentPanel::kDeleteItem);
    ASSERT_TRUE(PumpMessagesUntil([this] { return !mPanel->GetRowButton(2)->isVisible(); }));
    EXPECT_EQ(mRig.Entry(2), -1);
    EXPECT_NE(mRig.Entry(0), -1);
    Click(*mPanel->GetRowButton(0), 0);
    Click(*mPanel->GetRowButton(1), juce::ModifierKeys::ctrlModifier);
    // On a row that is on: every row that is on goes.
    Click(*mPanel->GetRowButton(0), right);
    ASSERT_TRUE(chooseDelete());
    juce::ModalComponentManager::getInstance()->getModalComponent(0)->exitModalState(
        MacroContentPanel::kDeleteItem);
    ASSERT_TRUE(PumpMessagesUntil([this] { return mRig.Entry(0) == -1 && mRig.Entry(1) == -1; }));
    EXPECT_FALSE(mPanel->GetRowButton(0)->isVisible()) << "an unmapped row is hidden";
    EXPECT_FALSE(mToolbar->isEnabled()) << "a macro that drives nothing cannot be moved from the toolbar";
    EXPECT_FALSE(mInfo->isEnabled());
    mRig.mManager.AssignMapping(Rig::Id("Macro1"), static_cast<int32_t>(Rig::Id("Reso")), 1);
    mPanel->UpdateMacroKnobs();
    EXPECT_TRUE(mToolbar->isEnabled());
    EXPECT_TRUE(mPanel->GetRowButton(1)->isVisible());
    EXPECT_EQ(mPanel->GetRowButton(1)->GetText(), "Reso");
}

TEST_F(MacroPanelTest, PressingARowsEnvelopeOpensAHostGestureOnItsMinimum)
{
    auto* editor = mPanel->FindChild("Macro Envelope 2 Editor", true);
    ASSERT_NE(editor, nullptr);
    Click(*editor, 0);
    EXPECT_EQ(mRig.mParameters.mGestures, (std::vector<std::string>{"begin Macro1_Min2", "end Macro1_Min2"}));
    Click(*mPanel->GetRowButton(0), 0);
    EXPECT_EQ(mRig.mParameters.mGestures.size(), 2u) << "other presses open no gesture";
}

TEST_F(MacroPanelTest, CtrlATurnsEveryRowOverAndDeleteUnmapsTheSelectedRows)
{
    Click(*mPanel->GetRowButton(0), 0);
    Click(*mPanel->GetRowButton(1), juce::ModifierKeys::ctrlModifier);
    ASSERT_EQ(Selection(), "110");
    const juce::KeyPress selectAll('a', juce::ModifierKeys::ctrlModifier, 0);
    EXPECT_TRUE(mPanel->keyPressed(selectAll));
    EXPECT_EQ(Selection(), "000") << "every row takes the opposite of the first row's state";
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress('A', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ(Selection(), "111");
    EXPECT_FALSE(mPanel->keyPressed(juce::KeyPress('x')));
    Click(*mPanel->GetRowButton(1), juce::ModifierKeys::ctrlModifier);
    ASSERT_EQ(Selection(), "101");
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(mRig.Entry(0), -1);
    EXPECT_NE(mRig.Entry(1), -1);
    EXPECT_EQ(mRig.Entry(2), -1);
    EXPECT_TRUE(mPanel->keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
}

TEST_F(MacroPanelTest, APartTargetIsPrefixedOnlyInAPresetOfTwoParts)
{
    mRig.UseAnySlotMacros();
    mPanel->InitAfterAllGUILoaded();
    mRig.mManager.AssignMapping(Rig::Id("Macro1"), static_cast<int32_t>(Rig::Id("Reso", 2)), 1);
    mPanel->Refresh();
    EXPECT_EQ(mPanel->GetRowButton(1)->GetText(), "Reso") << "a single preset shows no part";
    mRig.mParameters.mSlotInstruments = {kLookupInstrument, kLookupInstrument, kLookupInstrument};
    mPanel->Refresh();
    EXPECT_EQ(mPanel->GetRowButton(1)->GetText(), "P2 Reso");
    EXPECT_EQ(mPanel->GetRowButton(0)->GetText(), "Cutoff") << "main slot targets carry no part";
    Screenshot("macro_panel_parts.png");
}

TEST_F(MacroPanelTest, HidingThePanelLeavesMappingMode)
{
    Click(*mPanel->GetAddDestination(), 0);
    EXPECT_FLOAT_EQ(mRig.mParameters.mValues[Rig::Id("MapAssignModeOn")], 1.0f);
    mRig.mManager.SetCurrentMapAssignTarget(static_cast<int32_t>(Rig::Id("Reso")));
    mPanel->setVisible(false);
    mPanel->PropagateVisibility(false);
    EXPECT_FLOAT_EQ(mRig.mParameters.mValues[Rig::Id("MapAssignModeOn")], 0.0f);
    EXPECT_EQ(mRig.mManager.GetCurrentMapAssignTarget(), -1);
    EXPECT_FALSE(mPanel->GetAddDestination()->GetToggleState());
}

/// Waits for a menu to open; the top modal component then is its window.
juce::Component* WaitForMenu()
{
    auto* modal = juce::ModalComponentManager::getInstance();
    return PumpMessagesUntil([modal] { return modal->getNumModalComponents() > 0; })
               ? modal->getModalComponent(0)
               : nullptr;
}

/// Chooses an item of the open menu by its id (0 dismisses it) and waits for the menu's answer.
void Choose(juce::Component& menu, int id)
{
    menu.exitModalState(id);
    ASSERT_TRUE(PumpMessagesUntil(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    // The answer is posted: let it arrive.
    PumpMessages(50);
}

class ParamSelectorTest : public MacroPanelTest
{
protected:
    ParamSelector& AddSelector(const std::string& param, int index)
    {
        ParamSelector::Config config;
        config.mParamName = param;
        config.mMappingIndex = index;
        auto selector = std::make_unique<ParamSelector>(param + " Selector", &mRig.mManager, config);
        selector->SetBackgroundColour(juce::Colour(0xFF2A5A3A));
        selector->SetTextColour(juce::Colours::white);
        auto& added = static_cast<ParamSelector&>(
            Add(*mRoot, std::move(selector), {210, 30 + 30 * mSelectors++, 100, 24}));
        added.toFront(false);
        return added;
    }
    int32_t HardwareTarget() const
    {
        int32_t target = -1;
        return mRig.mManager.GetParamMapping(Rig::Id("HW_Knob1"), target) ? target : -1;
    }
    int mSelectors = 0;
};

TEST_F(ParamSelectorTest, TheMenuAssignsClearsAndIsDismissed)
{
    ParamSelector& selector = AddSelector("HW_Knob1", -1);
    std::vector<int> defined;
    selector.mSetParamDefined.connect([&defined](int on) { defined.push_back(on); });
    mRig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Reso")), -1);
    EXPECT_EQ(selector.GetText(), "Reso") << "a registered selector follows its control";
    EXPECT_EQ(defined, std::vector<int>{1});

    Click(selector, 0);
    juce::Component* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    {
        const juce::File file = PictureFile("param_selector_menu.png");
        juce::FileOutputStream out(file);
        juce::PNGImageFormat png;
        ASSERT_TRUE(png.writeImageToStream(menu->createComponentSnapshot(menu->getLocalBounds()), out));
        std::cout << "screenshot: " << file.getFullPathName() << '\n';
    }
    // The targets are Cutoff (1) and Drive (2) in "Main".
    Choose(*menu, 2);
    EXPECT_EQ(HardwareTarget(), static_cast<int32_t>(Rig::Id("Drive")));
    EXPECT_EQ(selector.GetText(), "Drive");

    Click(selector, 0);
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, 0);
    EXPECT_EQ(HardwareTarget(), static_cast<int32_t>(Rig::Id("Drive"))) << "dismissing changes nothing";

    Click(selector, 0);
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ParamSelector::kClearItem);
    EXPECT_EQ(HardwareTarget(), -1);
    EXPECT_EQ(selector.GetText(), "-");
    EXPECT_EQ(defined.back(), 0);
}

TEST_F(ParamSelectorTest, AMacroSelectorOpensTheMacroPanelAndAssignModeOnlyEnds)
{
    ParamSelector& macro = AddSelector("Macro1", -1);
    int opened = 0;
    mPanel->mOpenMacroPanel.connect([&opened] { ++opened; });
    mRig.mParameters.mValues[Rig::Id("Macro Edited")] = 1.0f;
    Click(macro, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(mRig.mManager.GetSelectedMacro(), 0);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no menu";

    ParamSelector& hardware = AddSelector("HW_Knob1", -1);
    mRig.mManager.SetMappingActive(true);
    mRig.mManager.SetCurrentMapAssignTarget(static_cast<int32_t>(Rig::Id("Cutoff")));
    Click(hardware, 0);
    EXPECT_FALSE(mRig.mManager.IsMappingActive());
    PumpMessages(50);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0)
        << "the click only ends assign mode";
}

TEST_F(ParamSelectorTest, AssignStartsAssignModeOnTheSelectorsTarget)
{
    ParamSelector& selector = AddSelector("HW_Knob1", -1);
    mRig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Drive")), -1);
    int opened = -1;
    mPanel->mOpenEditViewPanel.connect([&opened](int part) { opened = part; });
    Click(selector, 0);
    juce::Component* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ParamSelector::kAssignItem);
    EXPECT_TRUE(mRig.mManager.IsMappingActive());
    EXPECT_EQ(opened, 0) << "the main slot's edit view opens";
    EXPECT_EQ(mRig.mManager.GetSelectedSource(), static_cast<int32_t>(Rig::Id("HW_Knob1")));
    EXPECT_EQ(mRig.mManager.GetCurrentMapAssignTarget(), static_cast<int32_t>(Rig::Id("Drive")));
    EXPECT_EQ(HardwareTarget(), static_cast<int32_t>(Rig::Id("Drive")));

    // With an empty text the slot is emptied first.
    mRig.mManager.SetMappingActive(false);
    selector.SetText("");
    Click(selector, 0);
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ParamSelector::kAssignItem);
    EXPECT_EQ(HardwareTarget(), -1);
    EXPECT_EQ(selector.GetText(), "");
    EXPECT_TRUE(mRig.mManager.IsMappingActive());
}

/// The instrument side of a preset manager, recording what a part switch asks of it.
class PartSwitchHost : public JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    explicit PartSwitchHost(ParamMappingMgr& mappings) : mMappings(mappings) {}
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int part) override { (void)part; }
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
    void BuildSlotGui(int part) override { mCalls.push_back("build " + std::to_string(part)); }
    void SetMacroCurrentPart(int part) override { mCalls.push_back("macros " + std::to_string(part)); }
    bool IsMacroMappingActive() const override { return mMappings.IsMappingActive(); }
    void SetMacroMappingActive(bool on) override
    {
        mCalls.push_back(on ? "mapping on" : "mapping off");
        mMappings.SetMappingActive(on);
    }
    std::vector<std::string> mCalls;

private:
    ParamMappingMgr& mMappings;
};

TEST_F(ParamSelectorTest, AssigningInMappingModeRecordsTheTabsPartAndKeepsMappingMode)
{
    JuceQuenmarLib::PresetManager presets;
    PartSwitchHost host(mRig.mManager);
    presets.SetHost(&host);
    presets.RecordCurrentPart(2);
    mRig.mManager.SetPresetManager(&presets);
    struct Detach
    {
        ParamMappingMgr& mManager;
        ~Detach() { mManager.SetPresetManager(nullptr); }
    } detach{mRig.mManager};
    ParamSelector& selector = AddSelector("HW_Knob1", -1);
    mRig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Drive")), -1);
    Click(selector, 0);
    juce::Component* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    Choose(*menu, ParamSelector::kAssignItem);
    EXPECT_EQ(presets.GetCurrentPart(), 0) << "the tab's part is the one edited";
    EXPECT_TRUE(mRig.mManager.IsMappingActive());
    EXPECT_EQ(host.mCalls, std::vector<std::string>{}) << "no editor rebuilt and mapping mode never left";

    // The manager's own part switch to the main part does leave mapping mode.
    presets.SetCurrentPart(0);
    EXPECT_FALSE(mRig.mManager.IsMappingActive());
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"macros 0", "mapping off"}));
}

/// The menu's items, one line each: sub-menus with their items in brackets, ticks as "*".
std::string Describe(const juce::PopupMenu& menu)
{
    std::string text;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        text += item.text.toStdString() + (item.isTicked ? "*" : "");
        if (item.subMenu != nullptr)
            text += "[" + Describe(*item.subMenu) + "]";
        text += " ";
    }
    return text;
}

TEST_F(ParamSelectorTest, TheMenuOffersThePartsOfTheCurrentTab)
{
    ParamSelector& selector = AddSelector("HW_Knob1", -1);
    selector.SetText("Drive");
    EXPECT_EQ(Describe(selector.BuildMenu()), "Main[Cutoff Drive* ] Part 1[] Part 2[] - Assign ");
    selector.SetText("-");
    mRig.mManager.ChangeControllerTab(0, 1);
    EXPECT_EQ(Describe(selector.BuildMenu()), "Main[Cutoff Drive ] Part 1[] -* ")
        << "part 1's tab: no part 2, and no Assign while part 1 offers nothing";
    mRig.mManager.ChangeControllerTab(1, 2);
    EXPECT_EQ(Describe(selector.BuildMenu()), "Main[Cutoff Drive ] Part 2[] -* ");
}

TEST_F(ParamSelectorTest, ASelectorGoneReceivesNothing)
{
    {
        ParamSelector& selector = AddSelector("HW_Knob1", -1);
        mRoot->RemoveSmartChild(&selector);
        delete &selector;
    }
    // The manager no longer holds the widget (a sanitizer build would see a use after free).
    mRig.mManager.AssignMapping(Rig::Id("HW_Knob1"), static_cast<int32_t>(Rig::Id("Reso")), -1);
    EXPECT_EQ(HardwareTarget(), static_cast<int32_t>(Rig::Id("Reso")));
}

/// The MIDI assignments: the parameters some controller is assigned to.
class MidiAssignments : public IMidiAssignmentQuery
{
public:
    bool HasMidiAssignment(ParamId id) const override { return mAssigned.count(id) > 0; }
    std::set<ParamId> mAssigned;
};

// A hardware control that a MIDI controller drives, mapped to a macro whose
// first entry drives a bipolar parameter: its selector's bipolar signal goes
// on at the slot load, and off at the next load once the controller is gone.
TEST_F(ParamSelectorTest, TheBipolarSignalFollowsWhatAMidiDrivenControlFinallyDrives)
{
    ParamMappingInstrumentData data;
    data.mBipolar = {"Drive"};
    mRig.mManager.SetInstrumentData(kLookupInstrument, data);
    MidiAssignments midi;
    midi.mAssigned.insert(Rig::Id("HW_Knob1"));
    mRig.mManager.SetMidiAssignments(&midi);
    mRig.mParameters.SetData(Rig::Id("__HW_Mapped__0"), static_cast<int32_t>(Rig::Id("Macro1")));
    mRig.mParameters.SetData(Rig::Id("Macro1_Mapped1"), static_cast<int32_t>(Rig::Id("Drive")));
    ParamSelector& selector = AddSelector("HW_Knob1", -1);
    std::vector<int> bipolar;
    std::vector<int> steps;
    selector.mSetBipolar.connect([&bipolar](int on) { bipolar.push_back(on); });
    selector.mSetNbDiscretizationSteps.connect([&steps](int n) { steps.push_back(n); });

    mRig.mManager.LoadCurrentSlot(OriginCode(ChangeOrigin::kPreset), 0);
    EXPECT_EQ(bipolar, (std::vector<int>{0, 1})) << "cleared, then set";
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_EQ(selector.GetIndicatorFlags(), ParamSelector::kBipolarFlag);

    midi.mAssigned.clear();
    bipolar.clear();
    mRig.mManager.LoadCurrentSlot(OriginCode(ChangeOrigin::kPreset), 0);
    EXPECT_EQ(bipolar, std::vector<int>{0});
    EXPECT_EQ(selector.GetIndicatorFlags(), 0);
    mRig.mManager.SetMidiAssignments(nullptr);
}

} // namespace
} // namespace Quenmar::WrapperLib::MacrosTest
