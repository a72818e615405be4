// An instrument of a part shown inside the main GUI: its GUI is built into
// the main GUI's holder view, its specific toolbar and settings panel move
// into holders of the main GUI and go back before the slot's GUI is torn down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/signals2.hpp>

#include "DeclarativeCore/SignalConnector.h"
#include "error/CException.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"
#include "widgets/panels/MessageManager.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/ControllerSlotGuis.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "Undo/IUndoSystemGetter.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "wrapperlib/tests/VST3/LogLines.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using JuceQuenmarLib::DeclarativeUI::SmartComponent;

// The main GUI with the holders of slot 1: a view, a toolbar holder 600 x 50,
// the close button and the settings holder inside the main settings panel.
constexpr const char* kMainGui = R"(<gui syntax_version="1">
  <sharedcomponents><messagemanager/></sharedcomponents>
  <components x="0" y="0" w="800" h="600">
    <smartcomponent title="Main" x="0" y="0" w="800" h="600">
      <smartcomponent title="Slot 1 View" x="0" y="100" w="700" h="300"/>
      <smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="600" h="50"/>
      <button title="Close Instrument View 1" x="700" y="0" w="40" h="20"/>
      <smartcomponent title="settingsPanel" x="0" y="420" w="400" h="150">
        <smartcomponent title="Settings Slot 1 Content" x="0" y="0" w="380" h="10"/>
      </smartcomponent>
    </smartcomponent>
  </components>
</gui>)";

// A part's GUI: its toolbar (40 high, children ending at x = 120) and its
// settings panel (70 high).
std::string PartGui(const std::string& toolbar)
{
    return R"(<gui syntax_version="1">
  <constants><color name="BROWSER_SPEC_COLOR_1" value="0xFF102030"/><color name="BROWSER_SPEC_COLOR_2" value="0xFF405060"/></constants>
  <sharedcomponents><messagemanager/></sharedcomponents>
  <components x="0" y="0" w="640" h="280">
    <smartcomponent title="Part" x="0" y="0" w="640" h="280">
      <smartcomponent title="toolbarfile" x="0" y="0" w="640" h="60">
        <smartcomponent title="Toolbar Box" x="0" y="0" w="640" h="60">)" +
           toolbar + R"(
        </smartcomponent>
      </smartcomponent>
      <smartcomponent title="Settings_Content_Fixed" x="0" y="100" w="300" h="100">
        <smartcomponent title="settingsPanel" x="0" y="0" w="300" h="70"/>
      </smartcomponent>
    </smartcomponent>
  </components>
</gui>)";
}

constexpr const char* kToolbar = R"(<smartcomponent title="Toolbar_Specific" x="10" y="0" w="200" h="40">
            <button title="Part Button" x="0" y="0" w="60" h="20"/>
            <smartcomponent title="Part Label" x="60" y="0" w="60" h="20"/>
          </smartcomponent>)";

class SlotGuiTest : public InitialisedController
{
protected:
    void SetUp() override
    {
        InitialisedController::SetUp();
        Write("SlotHost_gui.xml", kMainGui);
        Write("PartWithToolbar_gui.xml", PartGui(kToolbar));
        Write("PartWithoutToolbar_gui.xml", PartGui(""));
        mSavedResources = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().AddNewResourcesPath(mFolder.Path().string());
        RunOnMessageThread(
            [&]
            {
                ControllerEditor& editor = mController->GetEditor();
                editor.CreateRootView();
                editor.CreateSlotUIBuilder(0, "", editor.GetRootView());
                mBuilt = editor.FindSlotUIBuilder(0)->BuildUI((mFolder.Path() / "SlotHost_gui.xml").string(),
                                                              "", "", true, nullptr);
            });
        ASSERT_TRUE(mBuilt);
    }

    void TearDown() override
    {
        RunOnMessageThread([&] { mController->GetEditor().UnloadPartGuis(); });
        if (!mSavedResources.empty())
            Resources::GetInstance().AddNewResourcesPath(mSavedResources);
        InitialisedController::TearDown();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(mFolder.Path() / name) << text;
    }

    // Writes a part GUI with its toolbar for slot 0's instrument, which here
    // shadows the bundle's file; gives the instrument and its name.
    std::uint32_t ShadowMainInstrumentGui(std::string& name)
    {
        const std::uint32_t instrument = mController->GetSlotInstrument(0);
        name = mController->GetInstrumentName(instrument, false);
        Write(name + "_gui.xml", PartGui(kToolbar));
        return instrument;
    }

    SmartComponent* Main(const std::string& name)
    {
        return mController->GetEditor().GetRootView()->FindChild(name, true);
    }

    TempFolder mFolder;
    std::string mSavedResources;
    bool mBuilt = false;
};

TEST_F(SlotGuiTest, ThePartsToolbarAndSettingsMoveIntoTheMainGuiAndGoBackWhenItIsUnloaded)
{
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            ASSERT_TRUE(editor.LoadSlotGui(1, "PartWithToolbar", false, false));
            JucedUIBuilder* part = editor.FindSlotUIBuilder(1);
            ASSERT_NE(part, nullptr);
            // The statistics say which instrument's GUI was opened.
            const nlohmann::json events =
                mController->GetPresetManager()->GetUsageStatistics().GetDocument().value(
                    "Events", nlohmann::json::array());
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back().value("Category", ""), "GUI");
            EXPECT_EQ(events.back().value("Event", ""), "Open Instrument");
            EXPECT_EQ(events.back().value("content", ""), "PartWithToolbar");

            SmartComponent* view = Main("Slot 1 View");
            ASSERT_NE(view, nullptr);
            SmartComponent* slotRoot = view->FindChild("Slot 1 View Comp", false);
            ASSERT_NE(slotRoot, nullptr);
            EXPECT_EQ(slotRoot->getParentComponent(), view);
            EXPECT_EQ(view->getWidth(), slotRoot->getWidth()) << "the holder takes the part GUI's size";

            // Right-aligned in the 600 x 50 holder, centred, as wide as its children reach.
            SmartComponent* holder = Main("Slot 1 Toolbar_Specific");
            SmartComponent* toolbar = holder->FindChild("Toolbar_Specific", false);
            ASSERT_NE(toolbar, nullptr);
            EXPECT_EQ(toolbar->getParentComponent(), holder);
            EXPECT_EQ(toolbar->getBounds(), juce::Rectangle<int>(470, 5, 120, 40));
            EXPECT_FALSE(part->FindComponentByName("toolbarfile")->isVisible());
            auto* partButton =
                dynamic_cast<JuceQuenmarLib::Button*>(part->FindComponentByName("Part Button"));
            ASSERT_NE(partButton, nullptr);

            // The settings panel takes the holder's width; the holder its height.
            SmartComponent* settings = Main("Settings Slot 1 Content");
            SmartComponent* panel = settings->FindChild("settingsPanel", false);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(settings->getHeight(), 70);
            EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 380, 70));
            // The part's timed messages end with the main GUI's message timer.
            auto* partManager =
                dynamic_cast<JuceQuenmarLib::MessageManager*>(part->FindComponentByName("Message Manager"));
            auto* mainManager = dynamic_cast<JuceQuenmarLib::MessageManager*>(
                editor.FindSlotUIBuilder(0)->FindComponentByName("Message Manager"));
            ASSERT_NE(partManager, nullptr);
            ASSERT_NE(mainManager, nullptr);
            EXPECT_EQ(partManager->GetLinkedManager(), mainManager);
            EXPECT_EQ(mainManager->GetLinkedManager(), nullptr);

            // Built again without unloading: the previous GUI's parts do not stay behind.
            ASSERT_TRUE(editor.LoadSlotGui(1, "PartWithToolbar", false, false));
            part = editor.FindSlotUIBuilder(1);
            EXPECT_EQ(holder->GetSmartChildCount(), 1u);
            EXPECT_EQ(settings->GetSmartChildCount(), 1u);

            // The main GUI's signals reach the part's widgets until the part goes.
            JucedViewComp& root = *editor.GetRootView();
            auto* rebuilt = dynamic_cast<JuceQuenmarLib::Button*>(part->FindComponentByName("Part Button"));
            ASSERT_NE(rebuilt, nullptr);
            JuceQuenmarLib::DeclarativeUI::SignalConnector connector(root, *rebuilt);
            ASSERT_TRUE(connector.Connect("CurrentSlotEdited", "ChangeToggleState"));
            root.mCurrentSlotEdited(1);
            EXPECT_TRUE(rebuilt->GetToggleState());
            const std::size_t connections = root.GetConnections().size();

            // Unloading hands both back before the part's GUI goes.
            EXPECT_TRUE(editor.UnloadSlotGui(1, false)) << "it was visible";
            EXPECT_EQ(root.GetConnections().size(), connections - 1)
                << "the connection into the part's button went with it";
            EXPECT_EQ(root.mCurrentSlotEdited.num_slots(), 0u);
            EXPECT_EQ(holder->GetSmartChildCount(), 0u);
            EXPECT_EQ(settings->GetSmartChildCount(), 0u);
            EXPECT_EQ(view->GetSmartChildCount(), 0u);
            EXPECT_EQ(editor.FindSlotUIBuilder(1), nullptr);
            EXPECT_FALSE(editor.UnloadSlotGui(1, false)) << "no longer visible";
        });
}

TEST_F(SlotGuiTest, APartsGuiLooksUpWhatItLacksInTheMainGuiAndKeepsItsOwnNames)
{
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            ASSERT_TRUE(editor.LoadSlotGui(1, "PartWithToolbar", false, false));
            JucedUIBuilder* part = editor.FindSlotUIBuilder(1);
            JucedUIBuilder* main = editor.FindSlotUIBuilder(0);
            ASSERT_NE(part, nullptr);
            auto& registry = part->GetShared();

            // Only the main GUI has the close button: every lookup of the part finds the main one.
            SmartComponent* close = main->FindComponentByName("Close Instrument View 1");
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(part->FindComponentByName("Close Instrument View 1"), close);
            EXPECT_EQ(registry.GetRequiredComponentAs<SmartComponent>("Close Instrument View 1", "", ""),
                      close);
            EXPECT_EQ(registry.GetSignalsOf("Close Instrument View 1"), close->GetSignalsPart());
            EXPECT_EQ(registry.GetSlotsOf("Close Instrument View 1"), close->GetSlotsPart());
            // Both have a message manager: the part keeps its own.
            auto* own = part->FindComponentByName("Message Manager");
            ASSERT_NE(own, nullptr);
            EXPECT_NE(own, main->FindComponentByName("Message Manager"));
            EXPECT_EQ(own, dynamic_cast<SmartComponent*>(registry.GetComponents().at("Message Manager")));
            // The main GUI never looks into the part's, and a name neither has still fails.
            EXPECT_EQ(main->FindComponentByName("Part"), nullptr);
            EXPECT_EQ(part->FindComponentByName("Nowhere"), nullptr);
            EXPECT_THROW(registry.GetRequiredComponent("Nowhere", "", ""), CException);
            EXPECT_THROW(registry.GetSignalsOf("Nowhere"), CException);
        });
}

TEST_F(SlotGuiTest, APartGuiTakenDownWhileTheInstanceTerminatesTellsNoParameter)
{
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            ASSERT_TRUE(editor.LoadSlotGui(1, "PartWithToolbar", false, false));
            EXPECT_TRUE(editor.UnloadSlotGui(1, true)) << "it was visible";
            EXPECT_FALSE(editor.UnloadSlotGui(1, true)) << "no longer visible";
            mController->SetTerminating(true);
            EXPECT_TRUE(editor.UnloadSlotGui(1, true)) << "terminating: nothing is told, true is answered";
            EXPECT_FALSE(editor.UnloadSlotGui(1, false)) << "without notice the visibility is answered";
            mController->SetTerminating(false);
        });
}

TEST_F(SlotGuiTest, APartWithoutItsToolbarFailsButItsViewIsStillShown)
{
    LogLines log;
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            EXPECT_FALSE(editor.LoadSlotGui(1, "PartWithoutToolbar", false, false));
            SmartComponent* view = Main("Slot 1 View");
            EXPECT_NE(view->FindChild("Slot 1 View Comp", false), nullptr);
            EXPECT_FALSE(editor.LoadSlotGui(1, "NoSuchPart", false, false)) << "no GUI file";
            EXPECT_FALSE(editor.LoadSlotGui(2, "PartWithToolbar", false, false)) << "no holder for slot 2";
        });
    EXPECT_TRUE(log.Contains("Cannot find Toolbar_Specific component on slot 1")) << log.Text();
    EXPECT_TRUE(log.Contains("The GUI file does not contain any instrument View")) << log.Text();
}

TEST_F(SlotGuiTest, APartBecomingCurrentRebuildsItsGuiOnlyWhenItsInstrumentChanged)
{
    // Part 1 plays the instrument of slot 0.
    std::string name;
    const std::uint32_t instrument = ShadowMainInstrumentGui(name);
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            JucedViewComp& root = *editor.GetRootView();
            std::vector<std::string> events;
            boost::signals2::scoped_connection edited = root.mCurrentSlotEdited.connect(
                [&](int slot) { events.push_back("edited " + std::to_string(slot)); });
            boost::signals2::scoped_connection loaded =
                root.mSlotLoaded.connect([&] { events.push_back("loaded"); });
            boost::signals2::scoped_connection invalid =
                root.mCurrentGuiBuildInvalid.connect([&] { events.push_back("invalid"); });
            boost::signals2::scoped_connection splash = root.mCurrentGuiVariation.connect(
                [&](const std::string& image) { events.push_back("splash " + image); });

            JuceQuenmarLib::PresetData& preset = mController->GetPresetManager()->GetCurrentPreset();
            const auto children = preset.mChildren;
            preset.mChildren.assign(1, {});
            preset.mChildren[0].mInstrumentId = static_cast<std::int32_t>(instrument);

            editor.BuildSlotGui(1);
            JucedUIBuilder* built = editor.FindSlotUIBuilder(1);
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(events, (std::vector<std::string>{"edited 1",
                                                        "splash images/instrument_splash/" + name + ".jpg",
                                                        "loaded", "splash "}));
            events.clear();
            editor.BuildSlotGui(1);
            EXPECT_EQ(editor.FindSlotUIBuilder(1), built) << "the same instrument is not built again";
            EXPECT_EQ(events, (std::vector<std::string>{"edited 1", "loaded", "splash "}));

            // A GUI that cannot be placed is unloaded again and reported.
            Write(name + "_gui.xml", PartGui(""));
            mController->GetSlot(1).mInstrumentUI.clear();
            events.clear();
            editor.BuildSlotGui(1);
            EXPECT_EQ(editor.FindSlotUIBuilder(1), nullptr);
            EXPECT_EQ(events.back(), "invalid");
            preset.mChildren = children;
        });
}

TEST_F(SlotGuiTest, ALoadedPresetsOnlyPartBecomesCurrentAndItsGuiIsBuiltOnce)
{
    std::string name;
    const std::uint32_t instrument = ShadowMainInstrumentGui(name);
    RunOnMessageThread(
        [&]
        {
            ControllerEditor& editor = mController->GetEditor();
            JucedViewComp& root = *editor.GetRootView();
            int builds = 0;
            boost::signals2::scoped_connection edited =
                root.mCurrentSlotEdited.connect([&](int slot) { builds += slot == 1 ? 1 : 100; });
            JuceQuenmarLib::PresetManager& presets = *mController->GetPresetManager();
            JuceQuenmarLib::PresetData& preset = presets.GetCurrentPreset();
            const auto children = preset.mChildren;
            preset.mChildren.assign(2, {});
            preset.mChildren[0].mInstrumentId = static_cast<std::int32_t>(instrument);

            // Part 2 was edited; the loaded preset has only part 1.
            presets.RecordCurrentPart(2);
            editor.OnSlotPresetLoaded(0);
            EXPECT_EQ(presets.GetCurrentPart(), 1);
            EXPECT_EQ(builds, 1) << "the part's GUI is built once, for part 1 only";
            EXPECT_NE(editor.FindSlotUIBuilder(1), nullptr);
            ParamMappingMgr& mappings = mController->GetMappingManager();
            EXPECT_EQ(mappings.GetCurrentSlot(), 1u) << "the macros edit the current part";

            // Back to the main part: mapping mode ends, and no part GUI is built.
            mappings.SetMappingActive(true);
            presets.SetCurrentPart(0);
            EXPECT_FALSE(mappings.IsMappingActive());
            EXPECT_EQ(mappings.GetCurrentSlot(), 0u);
            EXPECT_EQ(builds, 1);
            ASSERT_NE(presets.GetUndoSystemGetter(), nullptr);
            EXPECT_EQ(presets.GetUndoSystemGetter()->GetUndoSystem(),
                      static_cast<JuceQuenmarLib::IUndoSystemGetter*>(mController)->GetUndoSystem())
                << "widgets reach the instance's undo history through the manager";
            preset.mChildren = children;
        });
}

TEST(SlotToolbarPlacement, AToolbarIsRightAlignedAndOneWiderThanItsHolderIsReported)
{
    struct Case
    {
        int toolbarWidth, toolbarHeight, childRight, holderWidth, holderHeight;
        juce::Rectangle<int> placed;
        bool fits;
    };
    const Case cases[] = {
        {200, 40, 120, 600, 50, {470, 5, 120, 40}, true},
        {300, 40, 300, 250, 50, {-60, 5, 300, 40}, false},
        {100, 60, 80, 300, 50, {205, 0, 80, 60}, true}, // taller than the holder: top edge
    };
    LogLines log;
    for (const Case& c : cases)
    {
        RunOnMessageThread(
            [&]
            {
                SmartComponent holder("Holder");
                holder.setSize(c.holderWidth, c.holderHeight);
                SmartComponent toolbar("Toolbar_Specific");
                toolbar.setSize(c.toolbarWidth, c.toolbarHeight);
                auto child = std::make_unique<SmartComponent>("Child");
                child->setBounds(c.childRight - 20, 0, 20, 10);
                toolbar.AddSmartChild(std::move(child));
                EXPECT_EQ(ControllerSlotGuis::PlaceToolbar(toolbar, holder, "specific toolbar"), c.fits);
                EXPECT_EQ(toolbar.getBounds(), c.placed) << c.toolbarWidth;
            });
    }
    EXPECT_TRUE(log.Contains("Error when loading specific toolbar - w:300 must be < 250")) << log.Text();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
