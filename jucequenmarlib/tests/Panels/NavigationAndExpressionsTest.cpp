// Keyboard-navigation layers (nesting, Tab order, shortcuts), expressions
// (results, dependents, their loop errors and the run-time guard), the
// message manager's timed messages and engine descriptions, and dialogs
// that report their results without blocking.

#include <gmock/gmock.h>

#include "PanelsTestSupport.h"
#include "DeclarativeUI/AccessibilityLayer.h"
#include "DeclarativeCore/SignalConnector.h"
#include "PresetBrowser/Views/SimpleFilledComponent.h"
#include "widgets/panels/AccessibilityLayersManager.h"
#include "widgets/panels/Expression.h"
#include "widgets/panels/MessageManager.h"
#include "widgets/panels/QuenmarDialog.h"
#include "widgets/panels/StatusBar.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// ---- Accessibility layers -----------------------------------------------------------------------

constexpr const char* kButtons = R"(<components>
    <smartcomponent title="a" x="10" y="10" w="40" h="20"/><smartcomponent title="b" x="60" y="10" w="40" h="20"/>
    <smartcomponent title="c" x="110" y="10" w="40" h="20"/><smartcomponent title="d" x="160" y="10" w="40" h="20"/>
    <smartcomponent title="e" x="210" y="10" w="40" h="20"/></components>)";

TEST_F(PanelsTest, NestedLayersGiveTheTabOrderAndAKeepFocusLayerWraps)
{
    BuiltGui gui(mModel);
    // "Tools" is declared with its components at top level and attached later by an empty nested node.
    gui.Build(kButtons, R"(<actions>
        <accessibilitylayer title="Tools" keep-focus="1">
          <smartcomponent title="d" name="Delay" help="Echo" shortcut="Ctrl+Shift+D"/>
          <smartcomponent title="e"/></accessibilitylayer>
        <accessibilitylayer title="Main Layer">
          <smartcomponent title="a" name="Volume" description="Master volume"/>
          <accessibilitylayer title="Zeta"><smartcomponent title="b"/></accessibilitylayer>
          <accessibilitylayer title="Alpha"><smartcomponent title="c"/></accessibilitylayer>
          <accessibilitylayer title="Tools"/>
        </accessibilitylayer>
        <accessibilitylayer title="Orphan"><smartcomponent title="b"/></accessibilitylayer>
      </actions>)");
    gui.FinishBuild();
    auto& layers = dynamic_cast<AccessibilityLayersManager&>(*gui.mBuilder->GetAccessibilityLayers());
    ASSERT_NE(layers.GetRootLayer(), nullptr);
    EXPECT_EQ(layers.GetLayer("Orphan"), nullptr);
    // Nested layers keep their document order, whatever their names.
    std::vector<std::string> order;
    for (SmartComponent* component : layers.GetRootLayer()->GetFocusOrder())
        order.push_back(component->getName().toStdString());
    EXPECT_THAT(order, ElementsAre("a", "b", "c", "d", "e"));
    EXPECT_EQ(layers.GetEdgeComponent(true)->getName(), "a");
    EXPECT_EQ(layers.GetRootLayer()->GetNestedLayers().back()->GetName(), "Tools");

    auto& a = gui.Find<SmartComponent>("a");
    EXPECT_EQ(a.getTitle(), "Volume");
    EXPECT_EQ(a.getDescription(), "Master volume");
    EXPECT_EQ(gui.Find<SmartComponent>("d").getHelpText(), "Shortcut: Ctrl+Shift+D . Echo");

    for (const char* name : {"a", "b", "c", "d", "e"})
        gui.Find<SmartComponent>(name).setWantsKeyboardFocus(true);
    a.grabKeyboardFocus();
    std::vector<std::string> visited;
    for (int step = 0; step < 6; ++step)
    {
        auto* focused = dynamic_cast<SmartComponent*>(juce::Component::getCurrentlyFocusedComponent());
        ASSERT_NE(focused, nullptr);
        visited.push_back(focused->getName().toStdString());
        Key(*focused, juce::KeyPress::tabKey);
    }
    // Tab runs through the root's tree into "Tools", which keeps the focus.
    EXPECT_THAT(visited, ElementsAre("a", "b", "c", "d", "e", "d"));

    // The shortcut jumps from any component of a layer.
    a.grabKeyboardFocus();
    EXPECT_TRUE(Key(
        a, 'D', juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier)));
    EXPECT_TRUE(gui.Find<SmartComponent>("d").hasKeyboardFocus(false));
}

TEST_F(PanelsTest, AFilterListTakesTheNavigationAndTitleEndingItsLayerEntryDeclares)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components>
        <simplefilledcomponent title="Banks" x="10" y="10" w="80" item-h="24" h="60"/>
        <simplefilledcomponent title="Types" x="100" y="10" w="80" item-h="24" h="60"/>
        <simplefilledcomponent title="Modes" x="190" y="10" w="80" item-h="24" h="60"/>
        <smartcomponent title="Plain" x="280" y="10" w="40" h="20"/></components>)",
              R"(<actions><accessibilitylayer title="Main Layer">
          <smartcomponent title="Banks" name="Banks" simplefilled-arrow-keys-navigation="1"
                          simplefilled-accessibility-title-end=" bank"/>
          <smartcomponent title="Types" simplefilled-arrow-keys-navigation="0"/>
          <smartcomponent title="Modes"/>
          <smartcomponent title="Plain" simplefilled-arrow-keys-navigation="1"
                          simplefilled-accessibility-title-end=" x"/>
        </accessibilitylayer></actions>)");
    gui.FinishBuild();
    auto& banks = gui.Find<SimpleFilledComponent>("Banks");
    EXPECT_TRUE(banks.GetArrowKeysNavigation());
    EXPECT_EQ(banks.GetAccessibilityTitleEnd(), " bank");
    EXPECT_EQ(banks.GetItemAccessibilityTitle("Factory"), "Factory bank");
    EXPECT_EQ(banks.getTitle(), "Banks");

    // Off when declared so; a list given nothing keeps its defaults: the
    // arrow-keys walk and its hint.
    auto& types = gui.Find<SimpleFilledComponent>("Types");
    EXPECT_FALSE(types.GetArrowKeysNavigation());
    EXPECT_EQ(types.GetItemAccessibilityTitle("Lead"), "Lead, use arrow keys to navigate through.");
    auto& modes = gui.Find<SimpleFilledComponent>("Modes");
    EXPECT_TRUE(modes.GetArrowKeysNavigation());
    EXPECT_EQ(modes.GetAccessibilityTitleEnd(), ", use arrow keys to navigate through.");
    // The settings mean nothing to a component that is no filter list.
    EXPECT_EQ(gui.Find<SmartComponent>("Plain").getTitle(), "");
}

TEST(AccessibilityShortcut, IsWrittenCtrlShiftAltAndReadAsDeclared)
{
    struct Case
    {
        int code;
        std::uint32_t modifiers;
        const char* text;
    } cases[] = {{'K', 0, "k"},
                 {'k', AccessibilityShortcut::kCtrl, "Ctrl+k"},
                 {'x', AccessibilityShortcut::kShift | AccessibilityShortcut::kCtrl, "Ctrl+Shift+x"},
                 {'1', 7, "Ctrl+Shift+Alt+1"},
                 {0, AccessibilityShortcut::kCtrl, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(AccessibilityShortcut::FormatShortcutKey(c.code, c.modifiers), c.text) << c.text;

    AccessibilityShortcut shortcut;
    EXPECT_TRUE(shortcut.Parse("Cmd+Shift+Q"));
    EXPECT_EQ(shortcut.mModifiers, AccessibilityShortcut::kCtrl | AccessibilityShortcut::kShift);
    EXPECT_EQ(shortcut.mKey, 'q');
    EXPECT_FALSE(shortcut.Parse("Hyper+q"));
    EXPECT_EQ(shortcut.mModifiers, 0u);
    EXPECT_EQ(AccessibilityShortcut::KeyText("Shift+Ctrl+Q"), "Shift+Ctrl+q");
}

TEST_F(PanelsTest, LayerDeclarationsReportTheirErrorsWhileTheGuiIsBuilt)
{
    struct Case
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"(<actions><accessibilitylayer title="L"><smartcomponent title="a" shortcut="Ctrl+a"/>
             <smartcomponent title="b" shortcut="Ctrl+A"/></accessibilitylayer></actions>)",
         "[AccessibilityLayersManager] The shortcut Ctrl+A is already used "},
        {R"(<actions><accessibilitylayer title="L"><button title="a"/></accessibilitylayer></actions>)",
         "[AccessibilityLayersManager] Unknown node button "},
        {R"(<actions><accessibilitylayer title="L"><smartcomponent name="x"/></accessibilitylayer></actions>)",
         "smartcomponent: Attribute (title) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(BuildError(kButtons, c.actions), StartsWith(c.error)) << c.actions;
}

// ---- Expressions ------------------------------------------------------------------------------------

/// Receives an expression's result.
class ResultSink : public DeclarativeUI::Slots
{
public:
    ResultSink()
    {
        RegisterSlot<int>("Int",
                          std::function<void(int)>([this](int v) { mValues.push_back(std::to_string(v)); }));
        RegisterSlot<double>("Double", std::function<void(double)>(
                                           [this](double v) { mValues.push_back(std::to_string(v)); }));
        RegisterSlot<const std::string&>("Text", std::function<void(const std::string&)>(
                                                     [this](const std::string& t) { mValues.push_back(t); }));
    }
    bool Listen(Expression& expression, const char* slot)
    {
        return DeclarativeUI::SignalConnector(expression, *this).Connect("Result", slot);
    }
    std::vector<std::string> mValues;
};

Expression& ExpressionOf(BuiltGui& gui, const std::string& title)
{
    return dynamic_cast<Expression&>(*gui.mRegistry.GetActions().at(title)->GetSignalsPart());
}

TEST_F(PanelsTest, ExpressionsComputeTheirResultByType)
{
    struct Case
    {
        const char* attributes;
        const char* slot;
        const char* result;
    } cases[] = {
        {R"(evaluate="a+b" type="int" a="2" b="3.7")", "Int", "5"},
        {R"(evaluate="a/2" type="bool" a="1")", "Int", "1"},
        {R"(evaluate="a/4" type="double" a="1")", "Double", "0.250000"},
        {R"(evaluate="${x}-${y}" type="string" x="up" y="down")", "Text", "up-down"},
        {R"~(evaluate="p*10" type="int" p="normVal(40)")~", "Int", "5"},
    };
    mModel.Discrete(40, {}, "Level").value = 0.5f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        BuiltGui gui(mModel);
        gui.Build(kButtons,
                  std::string("<actions><expression title=\"x1\" ") + c.attributes + "/></actions>");
        ResultSink sink;
        ASSERT_TRUE(sink.Listen(ExpressionOf(gui, "x1"), c.slot));
        gui.FinishBuild();
        EXPECT_THAT(sink.mValues, ElementsAre(c.result));
    }
}

TEST_F(PanelsTest, ExpressionsFeedTheirDependentsAndOnlyEvaluateOnChange)
{
    mModel.Discrete(41, {}, "Cutoff").value = 0.0f;
    BuiltGui gui(mModel);
    gui.Build(kButtons, R"~(<actions>
        <expression title="half" evaluate="p/2" type="bool" p="normVal(41)"/>
        <expression title="twice" evaluate="h*2+1" type="int" h="exprVal(half)"/>
        <expression title="manual" evaluate="k+1" type="int" evaluate-on-change="0"><k type="int" default="4"/></expression>
        <expression title="label" evaluate="Level ${v}" type="string" v="exprVal(twice)"/>
      </actions>)~");
    ResultSink half;
    ResultSink twice;
    ResultSink manual;
    ResultSink label;
    ASSERT_TRUE(half.Listen(ExpressionOf(gui, "half"), "Int"));
    ASSERT_TRUE(twice.Listen(ExpressionOf(gui, "twice"), "Int"));
    ASSERT_TRUE(manual.Listen(ExpressionOf(gui, "manual"), "Int"));
    ASSERT_TRUE(label.Listen(ExpressionOf(gui, "label"), "Text"));
    gui.FinishBuild();
    half.mValues.clear();
    twice.mValues.clear();
    label.mValues.clear();

    // 0.5 / 2 > 0 emits 1, but the dependent receives the truncated 0: "twice" stays at 1.
    mModel.ChangeFromModel(41, 0.5f);
    EXPECT_THAT(half.mValues, ElementsAre("1"));
    EXPECT_TRUE(twice.mValues.empty());
    mModel.ChangeFromModel(41, 4.0f);
    EXPECT_THAT(twice.mValues, ElementsAre("5"));
    EXPECT_THAT(label.mValues, ElementsAre("Level 5"));

    // Setting a variable to its value changes nothing; "manual" waits for "Evaluate".
    Expression& manualExpression = ExpressionOf(gui, "manual");
    EXPECT_FALSE(manualExpression.SetNumber("k", 4.0, false));
    DeclarativeUI::Testing::Driver driver;
    ASSERT_TRUE(DeclarativeUI::SignalConnector(driver, manualExpression).Connect("Int", "SetInt_k"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(driver, manualExpression).Connect("Void", "Evaluate"));
    driver.mInt(9);
    EXPECT_TRUE(manual.mValues.empty());
    driver.mVoid();
    EXPECT_THAT(manual.mValues, ElementsAre("10"));
}

TEST_F(PanelsTest, ExpressionsThatFeedEachOtherAreRefusedWithTheirLoopNamed)
{
    EXPECT_THAT(BuildError(kButtons, R"~(<actions>
        <expression title="e1" evaluate="x+1" type="int" x="exprVal(e3)"/>
        <expression title="e2" evaluate="y+1" type="int" y="exprVal(e1)"/>
        <expression title="e3" evaluate="z+1" type="int" z="exprVal(e2)"/></actions>)~"),
                HasSubstr("[Expression] Expressions feed each other in a loop: e2 -> e3 -> e1 -> e2"));
    EXPECT_THAT(
        BuildError(
            kButtons,
            R"~(<actions><expression title="self" evaluate="x" type="int" x="exprVal(self)"/></actions>)~"),
        HasSubstr("loop: self -> self"));

    struct Case
    {
        const char* actions;
        const char* error;
    } cases[] = {
        {R"(<expression title="t" evaluate="1" type="float"/>)", "[Expression] Invalid type float"},
        {R"~(<expression title="t" evaluate="1" type="int" x="exprVal(none)"/>)~",
         "[Expression] Expression none not found"},
        {R"(<expression title="t" evaluate="1" type="int"><x src="nobody" signal="S"/></expression>)",
         "[Expression] no component nor action found under the name nobody"},
        {R"(<expression title="t" evaluate="1" type="int" x="1"><x/></expression>)",
         "Argument x is already defined. Remove it from the standard value attributes"},
        {R"~(<expression title="t" evaluate="1" type="int" x="normVal(Nothing)"/>)~",
         "[Expression] Unknown parameter in attributenormVal(Nothing)"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(BuildError(kButtons, std::string("<actions>") + c.actions + "</actions>"),
                    HasSubstr(c.error))
            << c.actions;
}

TEST_F(PanelsTest, AnExpressionReachedAgainWhileEvaluatingIsSkippedAndFailuresAreLogged)
{
    BuiltGui gui(mModel);
    gui.Build(kButtons, R"(<actions><expression title="echo" evaluate="x+1" type="int" x="0"/>
                           <expression title="broken" evaluate="${nothing}" type="string"/></actions>)");
    gui.FinishBuild();
    Expression& echo = ExpressionOf(gui, "echo");
    // Its result sent straight back into its own input, as a wiring mistake would.
    ASSERT_TRUE(DeclarativeUI::SignalConnector(echo, echo).Connect("Result", "SetInt_x"));
    ResultSink sink;
    ASSERT_TRUE(sink.Listen(echo, "Int"));
    echo.Evaluate();
    EXPECT_TRUE(LoggedEndingWith("echo evaluated again while evaluating; the inner evaluation is skipped"));
    EXPECT_FALSE(sink.mValues.empty());

    ResultSink nothing;
    ASSERT_TRUE(nothing.Listen(ExpressionOf(gui, "broken"), "Text"));
    ExpressionOf(gui, "broken").Evaluate();
    EXPECT_TRUE(nothing.mValues.empty());
    EXPECT_THAT(mSmartLog.Messages(),
                ::testing::Contains(HasSubstr("Failed to evaluate expression ${nothing}")));
}

// ---- Message manager ---------------------------------------------------------------------------------

TEST_F(PanelsTest, ATimedMessageKeepsTheLabelAndEndsWithItsLinkedManagers)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components><smartcomponent title="Toolbar_bottom_Description" x="0" y="280" w="400" h="20"
                  text-color="0xFFFFFFFF"/><smartcomponent title="other" x="0" y="0" w="10" h="10"/></components>)");
    MessageManager manager("Message Manager");
    MessageManager settings("Settings Manager");
    gui.mRoot->addChildComponent(manager);
    gui.mRoot->addChildComponent(settings);
    manager.InitAfterAllGUILoaded();
    SmartComponent& label = gui.Find<SmartComponent>("Toolbar_bottom_Description");
    SmartComponent& otherLabel = gui.Find<SmartComponent>("other");
    settings.SetDescriptionLabel(&otherLabel);
    EXPECT_TRUE(manager.SetLinkedManager(&settings));
    EXPECT_FALSE(settings.SetLinkedManager(&manager)) << "a link back would loop";
    EXPECT_FALSE(manager.SetLinkedManager(&manager));
    ASSERT_EQ(manager.GetDescriptionLabel(), &label);

    manager.ShowMessage("Cutoff");
    EXPECT_EQ(label.GetText(), "Cutoff");
    settings.ShowMessage("Slot 2");
    manager.ShowMessageFor("Undo: Cutoff", 200);
    manager.ShowMessage("Resonance");
    manager.ClearDescription();
    EXPECT_EQ(label.GetText(), "Undo: Cutoff");
    ASSERT_TRUE(PumpMessagesUntil([&] { return label.GetText().empty(); }));
    EXPECT_EQ(otherLabel.GetText(), "");
    manager.ShowMessage("Resonance");
    EXPECT_EQ(label.GetText(), "Resonance");
}

TEST_F(PanelsTest, TheBoundManagerAsksTheEngineAndWritesItsAnswerByMode)
{
    mModel.Discrete(50, {}, "Request");
    mModel.Data(51, 64).name = "Answer";
    mModel.Discrete(52, {}, "Cutoff").value = 0.25f;
    struct Case
    {
        int mode;
        const char* answer;
        const char* tooltip;
        const char* label;
    } cases[] = {
        {0, "1.2 kHz", "", "Cutoff: 1.2 kHz"},
        {1, "1.2 kHz", "Move to open", "Move to open"},
        {2, "1.2 kHz", "Move to open", "Cutoff: 1.2 kHz [Move to open]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        BuiltGui gui(mModel);
        gui.Build(
            R"(<components><smartcomponent title="Toolbar_bottom_Description" x="0" y="280" w="400" h="20"/>
                     </components>)");
        MessageManagerControlled manager("Message Manager", &mModel, {50, 51});
        gui.mRoot->addChildComponent(manager);
        manager.InitAfterAllGUILoaded();
        manager.ReadManagerAttributes(gui.Parse(R"(<messagemanager popup-active="false" show-description=")" +
                                                std::to_string(c.mode) + R"("/>)"),
                                      gui.mRegistry);
        StatusBarControlled<StatusBar> view("cutoff", &mModel, {52});
        view.SetTooltipName("Cutoff");

        manager.SetHoveredView(&view);
        EXPECT_EQ(manager.GetStateText(), "waitingforengine");
        ASSERT_TRUE(PumpMessagesUntil([&] { return mModel.mParameters[50].value == 52.0f; }));
        // The same parameter hovered again does not restart the request.
        manager.SetHoveredView(&view);
        EXPECT_EQ(manager.GetStateText(), "waitingforengine");

        const std::string answer = c.answer;
        mModel.mParameters[51].data.assign(answer.begin(), answer.end());
        mModel.ChangeFromModel(51, 0.0f);
        EXPECT_EQ(manager.GetStateText(), answer);
        manager.ShowMessage(c.tooltip);
        EXPECT_EQ(gui.Find<SmartComponent>("Toolbar_bottom_Description").GetText(), c.label);
        manager.SetHoveredView(nullptr);
        EXPECT_EQ(manager.GetHoveredParamId(), -1);

        // A hovered view that goes away is no longer asked about.
        auto gone = std::make_unique<StatusBarControlled<StatusBar>>("gone", &mModel, std::vector<int>{52});
        manager.SetHoveredView(gone.get());
        gone.reset();
        mModel.mParameters[50].value = 0.0f;
        PumpMessages(100);
        EXPECT_EQ(mModel.mParameters[50].value, 0.0f);
    }
}

// ---- Dialogs -------------------------------------------------------------------------------------------

TEST_F(PanelsTest, AnOkCancelDialogIsLaidOutAndChecksItsNamesBeforeClosing)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300"/></components>)");
    int okCalls = 0;
    OkCancelDialog dialog(
        "Save config", "Name of the config", [&](QuenmarDialog*) { return ++okCalls > 0; }, "", "",
        [](QuenmarDialog*) { return true; }, "");
    gui.Find<SmartComponent>("host").addChildComponent(dialog);
    dialog.UpdateAfterChildrenLoading();
    EXPECT_EQ(dialog.GetButton(0).getBounds(), juce::Rectangle<int>(300, 103, 80, 22));
    EXPECT_EQ(dialog.GetButton(1).getBounds(), juce::Rectangle<int>(400, 103, 80, 22));
    EXPECT_EQ(dialog.GetButton(2).getBounds(), juce::Rectangle<int>(500, 103, 80, 22));
    EXPECT_FALSE(dialog.GetButton(0).isVisible());
    EXPECT_EQ(dialog.GetDescription().getBounds(), juce::Rectangle<int>(10, 5, 580, 50));
    dialog.AddTextEditor("name", "Name", "");
    EXPECT_EQ(dialog.GetTextEditor(0).getBounds(), juce::Rectangle<int>(20, 60, 560, 25));

    int result = 99;
    dialog.OpenTempDialog([&](int r) { result = r; });
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(dialog.GetTransparentPanel().isVisible());
    PumpMessages(100);
    dialog.GetButton(OkCancelDialog::kOkButton).triggerClick();
    PumpMessages(100);
    // An empty name: the error in bold red, OK disabled, still open.
    EXPECT_EQ(dialog.GetDescription().getText(), "Please enter a name for this config");
    EXPECT_FALSE(dialog.GetButton(OkCancelDialog::kOkButton).isEnabled());
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_EQ(okCalls, 0);
    const std::filesystem::path screen = PictureFolder() / "panels_dialog_screen.png";
    std::filesystem::remove(screen);
    EXPECT_EQ(std::system(("import -window root " + screen.string()).c_str()), 0);

    dialog.GetTextEditor(0).setText("Bass", true);
    PumpMessages(50);
    EXPECT_TRUE(dialog.GetButton(OkCancelDialog::kOkButton).isEnabled());
    dialog.GetButton(OkCancelDialog::kOkButton).triggerClick();
    ASSERT_TRUE(PumpMessagesUntil([&] { return result != 99; }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(okCalls, 1);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_FALSE(dialog.GetTransparentPanel().isVisible());
    EXPECT_EQ(dialog.GetAttributeValue("name"), "Bass");

    // The title-bar close gives -1 and still collects the values.
    result = 99;
    dialog.OpenTempDialog([&](int r) { result = r; });
    dialog.GetTextEditor(0).setText("Lead", true);
    dialog.GetWindow()->closeButtonPressed();
    ASSERT_TRUE(PumpMessagesUntil([&] { return result != 99; }));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(dialog.GetAttributeValue("name"), "Lead");
    EXPECT_EQ(dialog.GetAttributeValue("nothing"), "");
    EXPECT_TRUE(LoggedEndingWith("Attribute nothing not found for dialog Save config"));
}

TEST_F(PanelsTest, AModelessDialogsButtonsNeverCloseItAndItClosesFromTheQueue)
{
    BuiltGui gui(mModel);
    gui.Build(R"(<components><smartcomponent title="host" x="0" y="0" w="400" h="300">
                   <dialog title="Tools" window-title="Tools" x="0" y="0" w="300" h="120" modal="false"/>
                 </smartcomponent></components>)");
    auto& dialog = gui.Find<QuenmarDialog>("Tools");
    ASSERT_FALSE(dialog.IsModal());
    dialog.UpdateAfterChildrenLoading();
    int clicks = 0;
    for (int i = 0; i < 4; ++i)
        dialog.AddButton("B" + std::to_string(i), [&](QuenmarDialog*) { return ++clicks > 0; });
    // Four buttons in 300 pixels: 300 / 4 - 20 = 55 each.
    EXPECT_EQ(dialog.GetButton(0).getWidth(), 55);
    dialog.AddToggle("again", "Again", nullptr);
    dialog.Show();
    ASSERT_TRUE(dialog.IsOpen());
    dialog.GetButton(1).triggerClick();
    PumpMessages(100);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Hide();
    EXPECT_TRUE(dialog.IsOpen()) << "torn down later, from the message queue";
    ASSERT_TRUE(PumpMessagesUntil([&] { return !dialog.IsOpen(); }));
    EXPECT_EQ(dialog.GetAttributeValue("again"), "0");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
