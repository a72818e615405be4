// The tutorial editor controller picking the GUI's components for the current
// step: highlighted components, the destinations of its signals, the highlight
// flags of each selection mode, and the spelling check of step texts (also as
// the step editor panel shows them).

#include "debug/TutoEditor/TutoEditorController.h"
#include "debug/TutoEditor/TutoStepEditor.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/MouseEventSpec.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "Editor/Builder/UIBuilder.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/EditedZone.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "resources/Resources.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{
namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const char* const kTutorial = R"(<rootnode>
<screen title="Pick" components="Knob" listeners="Play">
  <signal dest="Stop" slot="SwitchOff" value="1"/>
  <body style="body" text="Turn the knob."/>
</screen>
<screen title="Second">
</screen>
</rootnode>)";

const char* const kSystemDictionary = "/usr/share/hunspell";

class CountingObserver : public TutoCompObserver
{
public:
    void UpdateFromController() override { ++mUpdates; }
    int mUpdates = 0;
};

/// Points the resources at a folder of its own for the life of the object.
class ScopedResourceFolder
{
public:
    explicit ScopedResourceFolder(const std::string& folder)
    {
        Resources::GetInstance().EnsureInitialized();
        mSaved = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(folder);
    }
    ~ScopedResourceFolder() { Resources::GetInstance().SetResourcesFolder(mSaved); }
    ScopedResourceFolder(const ScopedResourceFolder&) = delete;
    ScopedResourceFolder& operator=(const ScopedResourceFolder&) = delete;

private:
    std::string mSaved;
};

class TutoEditorPickingTest : public ::testing::Test
{
protected:
    TutoEditorPickingTest()
    {
        mPath = mFolder.Write("gui_xml/tutorials/Pick.xml", kTutorial);
        for (const char* name : {"Play", "Stop", "Rec", "Loop", "Mute", "Solo", "Arp", "Hold"})
            Register(std::make_unique<Button>(name, false));
        Register(std::make_unique<DeclarativeUI::SmartComponent>("Knob"));
        Register(std::make_unique<DeclarativeUI::SmartComponent>("Panel"));
        TutorialAction::Setup setup;
        setup.mName = "Tutorial";
        setup.mFolder = mFolder.Path() / "gui_xml/tutorials";
        mAction = std::make_unique<TutorialAction>(std::move(setup), nullptr, mRegistry, nullptr,
                                                   [](const std::string&) { return true; });
        mController =
            std::make_unique<TutoEditorController>(nullptr, mAction.get(), &mZones, &mRegistry, false);
        mController->mObservers.push_back(&mObserver);
    }

    ~TutoEditorPickingTest() override { mController.reset(); }

    void Register(std::unique_ptr<DeclarativeUI::SmartComponent> component)
    {
        mRegistry.GetComponents()[component->getName().toStdString()] = component.get();
        mComponents[component->getName().toStdString()] = std::move(component);
    }

    DeclarativeUI::SmartComponent& C(const std::string& name) { return *mComponents.at(name); }
    bool Lit(const std::string& name) { return C(name).mShowErrorHighlight; }

    void Click(const std::string& name)
    {
        DeclarativeUI::SmartComponent& component = C(name);
        DeclarativeUI::MouseEventSpec spec;
        spec.mEventComponent = &component;
        mController->onSmartComponentClicked(&component, DeclarativeUI::MakeMouseEvent(spec));
    }

    void Load(int mode)
    {
        mController->LoadTutoFromPath(mPath);
        mController->mSelectionMode = mode;
        mController->ApplySelectionMode();
    }

    StepController& Step() { return *mController->GetCurrentStep(); }

    Quenmar::Testing::SingletonLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    std::string mPath;
    DeclarativeUI::SShared mRegistry;
    std::map<std::string, std::unique_ptr<DeclarativeUI::SmartComponent>> mComponents;
    TutoZoneSelection mZones{"Zones"};
    std::unique_ptr<TutorialAction> mAction;
    CountingObserver mObserver;
    std::unique_ptr<TutoEditorController> mController;
};

TEST_F(TutoEditorPickingTest, ComponentModePicksAndUnpicksNamesOfBothLists)
{
    Load(TutoEditorController::kModeComponents);
    // From the file: "Knob" (components) and "Play" (listeners).
    EXPECT_TRUE(Lit("Knob"));
    EXPECT_TRUE(Lit("Play"));

    Click("Panel");
    EXPECT_TRUE(Lit("Panel"));
    EXPECT_THAT(Step().mComponents, ElementsAre("Knob", "Panel"));

    Click("Play"); // picked from the listeners: unpicking removes it there
    EXPECT_FALSE(Lit("Play"));
    EXPECT_THAT(Step().mListeners, IsEmpty());

    Click("Play"); // picked again: a new name in the components
    EXPECT_THAT(Step().mComponents, ElementsAre("Knob", "Panel", "Play"));
    EXPECT_EQ(mController->mPickedComponents.size(), 3u);

    Click("Knob");
    EXPECT_FALSE(Lit("Knob"));
    EXPECT_THAT(Step().mComponents, ElementsAre("Panel", "Play"));
}

TEST_F(TutoEditorPickingTest, AListenerNameIsPickedWithoutAddingIt)
{
    Load(TutoEditorController::kModeComponents);
    Click("Play"); // unpicked, and gone from the listeners
    Step().mListeners = {"Play"};
    Click("Play"); // picked again: the name is a listener already
    EXPECT_THAT(Step().mComponents, ElementsAre("Knob"));
    EXPECT_THAT(Step().mListeners, ElementsAre("Play"));
    EXPECT_TRUE(Lit("Play"));
}

TEST_F(TutoEditorPickingTest, DestinationModeFillsClearsAndRefusesButtons)
{
    Load(TutoEditorController::kModeDestination);
    ASSERT_EQ(mController->GetDestinationComponent(0), &C("Stop"));
    EXPECT_TRUE(Lit("Stop"));

    // A non-button changes nothing.
    Click("Knob");
    EXPECT_EQ(mController->GetDestinationComponent(0), &C("Stop"));

    // The active destination's own button clears it and its signal.
    Click("Stop");
    EXPECT_EQ(mController->GetDestinationComponent(0), nullptr);
    EXPECT_THAT(Step().mSignals, IsEmpty());
    EXPECT_FALSE(Lit("Stop"));

    Click("Rec");
    EXPECT_EQ(mController->GetDestinationComponent(0), &C("Rec"));
    EXPECT_EQ(Step().mSignals.at("Rec"), 1);
    EXPECT_TRUE(Lit("Rec"));

    // A new button for a filled destination keeps the former one's signal.
    Click("Loop");
    EXPECT_EQ(mController->GetDestinationComponent(0), &C("Loop"));
    EXPECT_FALSE(Lit("Rec"));
    EXPECT_EQ(Step().mSignals.count("Rec"), 1u);

    // A button that fills another destination is not assigned again.
    mController->mActiveDestination = 1;
    Click("Play");
    mController->mActiveDestination = 0;
    Click("Loop"); // clears destination 0
    Click("Play");
    EXPECT_EQ(mController->GetDestinationComponent(0), nullptr);
    EXPECT_EQ(mController->GetDestinationComponent(1), &C("Play"));
    EXPECT_FALSE(Lit("Loop"));
}

TEST_F(TutoEditorPickingTest, SignalSlotsAndTheFirstSixDestinationsInNameOrder)
{
    Load(TutoEditorController::kModeNone);
    for (const char* name : {"Play", "Stop", "Rec", "Loop", "Mute", "Solo", "Arp", "Hold", "Gone"})
        Step().mSignals[name] = 1;
    mController->UpdateHighlights();
    std::vector<std::string> names;
    for (int number = 0; number < 8; ++number)
        if (auto* component = mController->GetDestinationComponent(number))
            names.push_back(component->getName().toStdString());
    EXPECT_THAT(names, ElementsAre("Arp", "Hold", "Loop", "Mute", "Play", "Rec"));
    EXPECT_EQ(mController->mDestinations.count(7), 0u) << "the lookup creates no entry";

    mController->SetSignalSlot("Hold", 2);
    EXPECT_EQ(mController->mDestinations.at(1)->slotId, 2);
    EXPECT_EQ(Step().mSignals.at("Hold"), 2);
}

TEST_F(TutoEditorPickingTest, EachModeSetsTheHighlightsAndTheZoneOverlay)
{
    struct Case
    {
        int mode;
        bool picked, destination, zones;
    };
    const Case cases[] = {
        {TutoEditorController::kModeNone, false, false, false},
        {TutoEditorController::kModeComponents, true, false, false},
        {TutoEditorController::kModeZones, false, false, true},
        {TutoEditorController::kModeDestination, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Load(c.mode);
        EXPECT_EQ(Lit("Knob"), c.picked);
        EXPECT_EQ(Lit("Stop"), c.destination);
        EXPECT_EQ(mZones.isVisible(), c.zones);
    }
}

TEST_F(TutoEditorPickingTest, ClicksNotifyOnlyWhileLoaded)
{
    Click("Play");
    EXPECT_EQ(mObserver.mUpdates, 0);
    Load(TutoEditorController::kModeZones);
    const int afterLoad = mObserver.mUpdates;
    Click("Play");
    EXPECT_EQ(mObserver.mUpdates, afterLoad + 1);
    EXPECT_TRUE(mZones.isVisible());
}

TEST_F(TutoEditorPickingTest, ADeletedComponentLeavesThePicksAndDestinations)
{
    Load(TutoEditorController::kModeComponents);
    mController->onSmartComponentDeleted(&C("Knob"));
    mController->onSmartComponentDeleted(&C("Stop"));
    EXPECT_EQ(mController->mPickedComponents.size(), 1u);
    EXPECT_EQ(mController->GetDestinationComponent(0), nullptr);
    mController->mSelectionMode = TutoEditorController::kModeNone;
    mController->ApplySelectionMode(); // must not touch the deleted ones
    EXPECT_FALSE(Lit("Play"));
}

TEST_F(TutoEditorPickingTest, DeletingTheTutorialForgetsAndUnlightsItsPicks)
{
    Load(TutoEditorController::kModeComponents);
    ASSERT_TRUE(Lit("Knob"));
    ASSERT_EQ(mController->GetDestinationComponent(0), &C("Stop"));
    mController->DeleteTutorial();
    ASSERT_FALSE(fs::exists(mPath));
    EXPECT_THAT(mController->mPickedComponents, IsEmpty());
    EXPECT_EQ(mController->GetDestinationComponent(0), nullptr);
    EXPECT_FALSE(Lit("Knob"));
    EXPECT_FALSE(Lit("Play"));
    // Switching modes with no tutorial lights none of the deleted one's components.
    mController->mSelectionMode = TutoEditorController::kModeDestination;
    mController->ApplySelectionMode();
    EXPECT_FALSE(Lit("Stop"));
}

TEST_F(TutoEditorPickingTest, AStepChangeLeavesNoComponentOfTheFormerStepLit)
{
    // The second step picks nothing: whatever the first one lit must go dark
    // with the next mode change, and at the latest when the editor closes.
    using Change = void (*)(TutoEditorController&);
    const struct
    {
        const char* label;
        int mode;
        const char* lit;
        Change change;
    } kChanges[] = {
        {"another step chosen", TutoEditorController::kModeComponents, "Knob",
         [](TutoEditorController& controller) { controller.SelectStep(1); }},
        {"a new step", TutoEditorController::kModeComponents, "Play",
         [](TutoEditorController& controller) { controller.AddStep(); }},
        {"the current step removed", TutoEditorController::kModeComponents, "Knob",
         [](TutoEditorController& controller) { controller.RemoveStep(0); }},
        {"another step chosen from a destination", TutoEditorController::kModeDestination, "Stop",
         [](TutoEditorController& controller) { controller.SelectStep(1); }},
    };
    for (const auto& change : kChanges)
    {
        SCOPED_TRACE(change.label);
        mController =
            std::make_unique<TutoEditorController>(nullptr, mAction.get(), &mZones, &mRegistry, false);
        Load(change.mode);
        ASSERT_TRUE(Lit(change.lit));
        change.change(*mController);
        mController->mSelectionMode = TutoEditorController::kModeNone;
        mController->ApplySelectionMode();
        EXPECT_FALSE(Lit(change.lit)) << "after the mode change";

        mController->mSelectionMode = change.mode;
        mController->ApplySelectionMode();
        mController.reset();
        for (const auto& [name, component] : mComponents)
            EXPECT_FALSE(component->mShowErrorHighlight) << name << " after closing";
    }
}

class TutoEditorSpellingTest : public TutoEditorPickingTest
{
protected:
    TutoEditorSpellingTest()
    {
        const fs::path dictionary = mFolder.MakeFolder("resources/dictionary");
        for (const char* name : {"en_US.aff", "en_US.dic"})
            fs::copy_file(fs::path(kSystemDictionary) / name, dictionary / name);
        mFolder.Write("resources/dictionary/en_US_quenmar.dic", "1\nTarvex\n");
        mController =
            std::make_unique<TutoEditorController>(nullptr, mAction.get(), &mZones, &mRegistry, false);
    }
    ScopedResourceFolder mResources{(mFolder.Path() / "resources").string()};
};

TEST_F(TutoEditorSpellingTest, RejectedWordsGiveWarningsWithSuggestions)
{
    ASSERT_NE(mController->mSpellChecker, nullptr);
    mController->CheckSpelling("Turn teh knob of the Tarvex; now!");
    ASSERT_EQ(mController->mSpellWarnings.size(), 1u);
    EXPECT_THAT(mController->mSpellWarnings[0], StartsWith("teh -> "));
    EXPECT_THAT(mController->mSpellWarnings[0], HasSubstr("the "));

    // The list grows; one trailing mark is dropped, a second one stays.
    mController->CheckSpelling("Fine!! good.");
    ASSERT_EQ(mController->mSpellWarnings.size(), 2u);
    EXPECT_THAT(mController->mSpellWarnings[1], StartsWith("Fine! -> "));
}

// The step editor's spelling check: the warnings of its rows' texts, one label
// each, replacing the earlier ones; with no row, none.
TEST_F(TutoEditorSpellingTest, TheStepEditorListsTheWarningsOfItsRows)
{
    Load(TutoEditorController::kModeNone);
    Step().mTexts = {{"Turn teh knob.", 1}, {"Then wrods.", 2}};
    TutoStepEditor panel(mController.get());
    panel.setSize(800, 600);
    panel.UpdateFromController();
    mController->CheckSpelling("Earlier mistaek");
    ASSERT_EQ(mController->mSpellWarnings.size(), 1u);

    panel.buttonClicked(&panel.GetSpellButton());
    ASSERT_EQ(mController->mSpellWarnings.size(), 2u);
    EXPECT_THAT(mController->mSpellWarnings[0], StartsWith("teh -> "));
    EXPECT_THAT(mController->mSpellWarnings[1], StartsWith("wrods -> "));
    const auto& labels = panel.GetWarningLabels();
    ASSERT_EQ(labels.size(), 2u);
    for (std::size_t j = 0; j < labels.size(); ++j)
    {
        EXPECT_EQ(labels[j]->getText().toStdString(), mController->mSpellWarnings[j]);
        EXPECT_TRUE(labels[j]->isVisible());
        EXPECT_EQ(labels[j]->getBounds(), juce::Rectangle<int>(0, static_cast<int>(j) * 16, 800 - 40, 16));
        EXPECT_FLOAT_EQ(labels[j]->getFont().getHeight(), 16.0f);
    }

    Step().mTexts.clear();
    panel.UpdateFromController();
    panel.buttonClicked(&panel.GetSpellButton());
    EXPECT_THAT(mController->mSpellWarnings, IsEmpty());
    EXPECT_TRUE(panel.GetWarningLabels().empty());
}

// The step editor shows each destination's component with its signal slot, and
// its slot box sets the slot of that component in the step.
TEST_F(TutoEditorPickingTest, TheStepEditorShowsTheDestinationsAndSetsTheirSlots)
{
    Load(TutoEditorController::kModeNone);
    for (const char* name : {"Play", "Rec", "Loop", "Mute", "Solo"})
        Step().mSignals[name] = 1; // with "Stop" (SwitchOff) from the file
    mController->UpdateHighlights();
    TutoStepEditor panel(mController.get());
    panel.setSize(800, 600);
    panel.UpdateFromController();
    const char* const shown[] = {"Loop", "Mute", "Play", "Rec", "Solo", "Stop"};
    for (int k = 0; k < TutoStepEditor::kDestinationCount; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(panel.GetDestinationButton(k).getButtonText(), shown[k]);
        EXPECT_TRUE(panel.GetSignalBox(k).isVisible());
        EXPECT_EQ(panel.GetSignalBox(k).getSelectedId(), k == 5 ? 2 : 1);
    }

    panel.GetSignalBox(0).setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(Step().mSignals.at("Loop"), 2);
    EXPECT_EQ(mController->mDestinations.at(0)->slotId, 2);
    panel.GetSignalBox(5).setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(Step().mSignals.at("Stop"), 1);

    // A destination the controller no longer fills shows the prompt and no slot box.
    Step().mSignals.erase("Mute");
    mController->UpdateHighlights();
    panel.UpdateFromController();
    EXPECT_EQ(panel.GetDestinationButton(4).getButtonText(), "Stop");
    EXPECT_EQ(panel.GetDestinationButton(5).getButtonText(), TutoStepEditor::kSelectComponent);
    EXPECT_FALSE(panel.GetSignalBox(5).isVisible());
}

// The step editor hears of a new or removed step once the controller holds
// that step's destinations, so its buttons never name the former step's.
TEST_F(TutoEditorPickingTest, TheStepEditorShowsTheDestinationsOfAStepAddedOrLeftByARemoval)
{
    Load(TutoEditorController::kModeNone);
    TutoStepEditor panel(mController.get());
    panel.setSize(800, 600);
    panel.UpdateFromController();
    ASSERT_EQ(panel.GetDestinationButton(0).getButtonText(), "Stop");

    mController->AddStep();
    EXPECT_EQ(panel.GetDestinationButton(0).getButtonText(), TutoStepEditor::kSelectComponent)
        << "the new step has no signal";
    EXPECT_FALSE(panel.GetSignalBox(0).isVisible());

    mController->RemoveStep(Step().mId);
    EXPECT_EQ(panel.GetDestinationButton(0).getButtonText(), "Stop") << "the first step is current again";
    EXPECT_TRUE(panel.GetSignalBox(0).isVisible());
}

/// A click as the mouse gives it: a toggling button has flipped its state
/// before its listeners hear of it.
void Press(juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState(!button.getToggleState(), juce::sendNotificationSync);
    else
        button.triggerClick();
}

// The selection-mode buttons: the mode and destination each click sequence
// leaves in the controller, and which buttons then show as on. However the
// zone editor is left, its button goes off and reads "Zones Selection".
TEST_F(TutoEditorPickingTest, TheModeButtonsSetTheModeAndShowItOnlyInTheOnesThatAreOn)
{
    constexpr int kHighlight = -1;
    constexpr int kZones = -2;
    constexpr int kNone = TutoEditorController::kModeNone;
    constexpr int kComponents = TutoEditorController::kModeComponents;
    constexpr int kZoneEditing = TutoEditorController::kModeZones;
    constexpr int kDestination = TutoEditorController::kModeDestination;
    struct Case
    {
        std::vector<int> clicks; // a destination number, kHighlight or kZones
        int mode, active;
        bool highlightOn, zonesOn;
        const char* zonesText;
        int destinationOn; // -1 for none
    };
    const Case cases[] = {
        {{2}, kDestination, 2, false, false, "Zones Selection", 2},
        {{2, 2}, kNone, 2, false, false, "Zones Selection", -1},
        {{2, 4}, kDestination, 4, false, false, "Zones Selection", 4},
        {{kHighlight}, kComponents, 0, true, false, "Zones Editor", -1},
        {{kHighlight, kHighlight}, kNone, 0, false, false, "Zones Editor", -1},
        {{3, kHighlight}, kComponents, 0, true, false, "Zones Selection", -1},
        {{kZones}, kZoneEditing, 0, false, true, "Save Zones", -1},
        {{kZones, kZones}, kNone, 0, false, false, "Zones Selection", -1},
        {{kHighlight, kZones}, kZoneEditing, 0, false, true, "Save Zones", -1},
        {{1, kZones}, kZoneEditing, 0, false, true, "Save Zones", -1},
        {{kZones, 3}, kDestination, 3, false, false, "Zones Selection", 3},
        {{kZones, kHighlight}, kComponents, 0, true, false, "Zones Selection", -1},
        {{kZones, kHighlight, kZones}, kZoneEditing, 0, false, true, "Save Zones", -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Load(kNone);
        mController->mActiveDestination = 0;
        TutoStepEditor panel(mController.get());
        panel.setSize(800, 600);
        panel.UpdateFromController();
        for (const int click : c.clicks)
            Press(click == kHighlight ? panel.GetHighlightButton()
                  : click == kZones   ? panel.GetZonesButton()
                                      : panel.GetDestinationButton(click));
        EXPECT_EQ(mController->mSelectionMode, c.mode);
        EXPECT_EQ(mController->mActiveDestination, c.active);
        EXPECT_EQ(panel.GetHighlightButton().getToggleState(), c.highlightOn);
        EXPECT_EQ(panel.GetZonesButton().getToggleState(), c.zonesOn);
        EXPECT_EQ(panel.GetZonesButton().getButtonText().toStdString(), c.zonesText);
        EXPECT_EQ(mZones.isVisible(), c.mode == kZoneEditing);
        for (int k = 0; k < TutoStepEditor::kDestinationCount; ++k)
            EXPECT_EQ(panel.GetDestinationButton(k).getToggleState(), k == c.destinationOn) << k;
    }
}

// Zones drawn in the zone editor reach the step when "Component Selection"
// ends the editing, as they do when it is switched off.
TEST_F(TutoEditorPickingTest, LeavingTheZoneEditorForComponentSelectionKeepsTheZones)
{
    Load(TutoEditorController::kModeNone);
    TutoStepEditor panel(mController.get());
    panel.setSize(800, 600);
    panel.UpdateFromController();
    Press(panel.GetZonesButton());
    EditedZone drawn;
    drawn.id = "Drawn";
    mZones.SetZones({drawn});
    Press(panel.GetHighlightButton());
    ASSERT_EQ(Step().mZones.size(), 1u);
    EXPECT_EQ(Step().mZones[0].id, "Drawn");
}

// The step editor's layout over a panel of 960 x 600, after an update: every
// widget where its row of the layout puts it, the title label as wide as the
// step number it now shows, and the text area ending at five sixths of the
// height less the bottom row and margins.
TEST_F(TutoEditorPickingTest, TheStepEditorLaysItsWidgetsOutForTheTextsTheyShow)
{
    Load(TutoEditorController::kModeNone);
    for (int n = 0; n < 9; ++n)
        mController->AddStep(); // the tenth step is the current one
    ASSERT_EQ(mController->mCurrentStep, 9u);
    Step().mTexts = {{"One.", 1}, {"Two.", 2}};
    TutoStepEditor panel(mController.get());
    panel.setSize(960, 600);
    panel.UpdateFromController();
    ASSERT_EQ(panel.GetTitleLabel().getText(), "Step 10 title ");

    const auto textWidth = [](juce::Label& label)
    { return static_cast<int>(std::ceil(label.getFont().getStringWidthFloat(label.getText()))); };
    const int titleWidth = 10 + textWidth(panel.GetTitleLabel());
    const juce::Component& warnings = *panel.GetSpellButton().getParentComponent();
    juce::Label* warningsLabel = nullptr;
    for (juce::Component* child : warnings.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child);
            label != nullptr && label->getText() == "Spell warnings:")
            warningsLabel = label;
    ASSERT_NE(warningsLabel, nullptr);
    const int warningsWidth = textWidth(*warningsLabel);

    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] = {
        {&panel.GetTitleLabel(), {10, 0, titleWidth, 30}},
        {&panel.GetTitleEditor(), {titleWidth + 20, 0, 250, 30}},
        {&panel.GetPreloadLabel(), {355, 0, 250, 30}},
        {&panel.GetSaveStateButton(), {710, 0, 250, 30}},
        {&panel.GetDestinationButton(0), {20, 50, 120, 30}},
        {&panel.GetDestinationButton(5), {670, 50, 120, 30}},
        {&panel.GetSignalBox(3), {410, 80, 120, 30}},
        {panel.GetRows()[1].get(), {0, 65, 920, 60}},
        {warningsLabel, {0, 460, warningsWidth, 20}},
        {&panel.GetSpellButton(), {warningsWidth + 10, 460, warningsWidth, 20}},
        {&panel.GetAddButton(), {0, 570, 160, 30}},
        {&panel.GetHighlightButton(), {640, 570, 160, 30}},
        {&panel.GetZonesButton(), {800, 570, 160, 30}},
    };
    for (std::size_t i = 0; i < std::size(layout); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout[i].first->getBounds(), layout[i].second);
    }
    const juce::Viewport* texts = panel.GetRows()[0]->findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->getBounds(), juce::Rectangle<int>(20, 115, 930, 335));
}

/// A builder of a GUI without parameters.
class ParameterlessBuilder : public DeclarativeUI::UIBuilder
{
public:
    using UIBuilder::UIBuilder;
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
};

// The opener only registers the controller with the builder: the builder
// attaches it to the GUI and has it find the components it anchors zones to.
TEST(TutoEditorRegistration, TheBuilderIntroducesTheGuiToTheControllerItRegisters)
{
    const DeclarativeUI::TagTable tags(std::vector<DeclarativeUI::TagSpans>{});
    DeclarativeUI::SmartComponent root("View Component");
    DeclarativeUI::SmartComponent toolbar(TutoEditorController::kToolbarContainer);
    DeclarativeUI::SmartComponent viewport(TutoEditorController::kMainViewport);
    DeclarativeUI::SmartComponent bottom(TutoEditorController::kToolbarBottom);
    ParameterlessBuilder builder(tags, nullptr, &root, 0);
    for (DeclarativeUI::SmartComponent* component : {&toolbar, &viewport, &bottom})
        builder.GetShared().GetComponents()[component->getName().toStdString()] = component;
    TutoEditorController controller(nullptr, nullptr, nullptr, &builder.GetShared(), false);

    builder.SetTutoEditorListener(&controller);
    EXPECT_EQ(controller.mRootComponent, &root);
    EXPECT_EQ(controller.mToolbarContainer, &toolbar);
    EXPECT_EQ(controller.mMainViewport, &viewport);
    EXPECT_EQ(controller.mToolbarBottom, &bottom);
    builder.SetTutoEditorListener(nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::TutoEditor
