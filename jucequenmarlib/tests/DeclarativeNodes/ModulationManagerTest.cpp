// The modulation manager over built buttons and knobs: its declaration
// checks, the following of the current source and destination, the pair
// parameters it points the widgets at, and the writes of its menu and clicks.

#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "actions/ModulationManager.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/buttons/ModulableButton.h"
#include "widgets/sliders/features/ModulationManagerDest.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class IntRecorder : public Slots
{
public:
    IntRecorder()
    {
        RegisterSlot<int>("Record", std::function<void(int)>([this](int v) { mValues.push_back(v); }));
        RegisterSlot<int, int>(
            "Record2", std::function<void(int, int)>([this](int a, int s) { mPairs.emplace_back(a, s); }));
    }
    ~IntRecorder() override { EndConnections(); }
    std::vector<int> mValues;
    std::vector<std::pair<int, int>> mPairs;
};

// Two sources and two destinations: pair (s, d) at first + 2 d + s.
constexpr int kSources = 2;
constexpr int kDests = 2;
constexpr int kCurrentSrc = 1;
constexpr int kCurrentDest = 2;
constexpr int kFirstAmount = 1000;
constexpr int kFirstActivated = 1100;
constexpr int kFirstSidechain = 1200;
constexpr int kFirstScAmount = 1300;
constexpr int kKnobParam = 10;
constexpr float kNeutral = 0.5f;
constexpr int kButtonParam = 4;

int Pair(int first, int s, int d)
{
    return first + d * kSources + s;
}

const std::string kBinding = R"(<multiple_params param="1000" title="first-amount"/>)"
                             R"(<multiple_params param="1" title="current-mod-src"/>)"
                             R"(<multiple_params param="2" title="current-mod-dest"/>)"
                             R"(<multiple_params param="1100" title="first-activated"/>)";
const std::string kSidechainBinding = R"(<multiple_params param="1200" title="first-sidechain"/>)"
                                      R"(<multiple_params param="1300" title="first-sidechain-amount"/>)";
const std::string kSrcs = R"(<src title="src0" amount="amt0"/><src title="src1" amount="amt1"/>)";
const std::string kDestsXml =
    R"(<dest title="knob0" select="sel0" group="1"/><dest title="knob1" select="sel1"/>)";

class ModulationManagerTest : public ActionTest
{
protected:
    ModulationManagerTest()
    {
        mModel.Add(kCurrentSrc, "CurrentSrc").names = {"None", "LFO", "Env"};
        mModel.Add(kCurrentDest, "CurrentDest").names = {"None", "Cutoff", "Reso"};
        mModel.Add(3, "TwoValues").names = {"None", "A"};
        for (int d = 0; d < kDests; ++d)
        {
            mModel.Add(kKnobParam + d, "Knob" + std::to_string(d)).value = 0.3f;
            for (int s = 0; s < kSources; ++s)
            {
                mModel.Add(Pair(kFirstAmount, s, d), "Amount").value = kNeutral;
                mModel.Add(Pair(kFirstActivated, s, d), "Activated").value = 1.0f;
                mModel.Add(Pair(kFirstSidechain, s, d), "Sidechain").names = {"None", "LFO", "Env"};
                mModel.Add(Pair(kFirstScAmount, s, d), "ScAmount").value = 0.0f;
            }
        }
        std::string components = "<components>";
        for (int i = 0; i < 2; ++i)
        {
            const std::string n = std::to_string(i);
            const std::string x = std::to_string(i * 60);
            components += "<buttoncontrolled title=\"src" + n + "\" param=\"1\" x=\"" + x +
                          "\" y=\"0\" w=\"50\" h=\"20\"/>";
            components += "<buttoncontrolled title=\"sel" + n + "\" param=\"2\" x=\"" + x +
                          "\" y=\"30\" w=\"50\" h=\"20\"/>";
            components += "<softknob title=\"knob" + n + "\" param=\"" + std::to_string(kKnobParam + i) +
                          "\" type=\"modulation\" x=\"" + x +
                          "\" y=\"60\" w=\"50\" h=\"50\">"
                          "<multiple_params param=\"1000\" title=\"mod-amount\"/></softknob>";
            components += "<softknob title=\"amt" + n + "\" param=\"1000\" x=\"" + x +
                          "\" y=\"120\" w=\"50\" h=\"50\"/>";
            components += "<softknob title=\"sc" + n + "\" param=\"1300\" x=\"" + x +
                          "\" y=\"180\" w=\"50\" h=\"50\"/>";
        }
        // A button the modulation can drive: on/off value, then its amount.
        mModel.Add(kButtonParam, "ButtonValue").names = {"Off", "On"};
        components += R"(<modbutton title="btn" x="120" y="0" w="50" h="20" bistable="1">)"
                      R"(<multiple_params param="4"/><multiple_params param="3"/></modbutton>)";
        BuildComponents(components + "</components>");
    }

    ModulationManager& Build(const std::string& attributes = "",
                             const std::string& children = kSrcs + kDestsXml,
                             const std::string& binding = kBinding)
    {
        BuildActions(R"(<actions><modulationmanager title="mm" )" + attributes + ">" + binding + children +
                     "</modulationmanager></actions>");
        return ActionNamed<ModulationManager>("mm");
    }

    std::string BuildError(const std::string& attributes, const std::string& children,
                           const std::string& binding = kBinding)
    {
        try
        {
            Build(attributes, children, binding);
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "no error";
    }

    ModulationManagerDest& Dest(const std::string& name)
    {
        return *dynamic_cast<ModulationManagerDest*>(Component(name));
    }
    IViewControlled& View(const std::string& name)
    {
        return *dynamic_cast<IViewControlled*>(Component(name));
    }
    int BoundId(const std::string& name, std::size_t entry) { return View(name).GetParamIdFromIdx(entry); }
    float Value(int id) { return mModel.Get(id).value; }
};

TEST_F(ModulationManagerTest, DeclarationFaultsAreRefusedWithTheirMessages)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        std::string children;
        std::string binding;
        std::string message;
    };
    const std::string minimal = R"(<multiple_params param="1000" title="first-amount"/>)"
                                R"(<multiple_params param="1" title="current-mod-src"/>)";
    const std::vector<Case> cases = {
        {"transparent white colour", R"(src-color-assigned="0x00FFFFFF")", kSrcs, kBinding,
         "Cannot use transparentwhite colour for attribute src-color-assigned on component mmas it is the "
         "default "
         "value"},
        {"one parameter", "", kSrcs, R"(<multiple_params param="1000" title="first-amount"/>)",
         "mm: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {"no current source", "", kSrcs,
         R"(<multiple_params param="1000" title="first-amount"/><multiple_params param="2" title="current-mod-dest"/>)",
         "mm: Missing required parameter current-mod-src."},
        {"unknown role", "", kSrcs, kBinding + R"(<multiple_params param="3" title="nonsense"/>)",
         "IViewControlledWithParamList : unsupported parameter nonsense"},
        {"source count", "", R"(<src title="src0"/>)", minimal,
         "mm: modulationmanager has 1 sources, but the param for current mod source has 3 discrete values. "
         "It "
         "should have 2 values. (counting the value 0 for no src)"},
        {"destination count", "", kSrcs + R"(<dest title="knob0"/>)", kBinding,
         "mm: modulationmanager has 1 destinations, but the param for current mod dest has 3 discrete "
         "values. It "
         "should have 2 values. (counting the value 0 for no dest)"},
        {"title not a button", "", R"(<src title="knob0"/><src/>)", minimal, "Must be a ButtonControlled."},
        {"amount without parameter", "", R"(<src amount="mm_missing"/><src/>)", minimal, "mm_missing"},
        {"source button on another parameter", "", R"(<src title="sel0"/><src/>)", minimal,
         "mm: src 0: component sel0 should be a buttoncontrolled connected to the current-mod-src param."},
        {"dest with attributes and children", "",
         kSrcs + R"(<dest title="knob0"><dest title="knob1"/></dest><dest/>)", kBinding,
         "[ModulationManager]mm: <dest/> nodes should either have attibutes or child nodes, but not both."},
        {"title used twice", "", kSrcs + R"(<dest title="knob0"/><dest title="knob0"/>)", kBinding,
         "mm: title Component knob0 already used in another select or in another title"},
        {"title and select", "", kSrcs + R"(<dest title="knob0" select="knob0"/><dest/>)", kBinding,
         "mm: Component knob0 already used in another select or in a title"},
        {"title without modulation", "", kSrcs + R"(<dest title="amt0"/><dest/>)", kBinding,
         "mm: Component amt0 doesn't have a parameter for modulation amount."},
        {"title not controlling", "", kSrcs + R"(<dest title="src0"/><dest/>)", kBinding,
         "mm: Component src0 doesn't have a parameter for modulation amount."},
        {"four groups", "", kSrcs + R"(<dest title="knob0" group="1,2,3,4"/><dest/>)", kBinding,
         "mm: dests are currently limited to 3 groups maximum."},
        {"trailing comma", "", R"(<src title="src0,"/><src/>)", minimal, "Mandatory component  not found"},
        {"select on another parameter", "", kSrcs + R"(<dest select="src0"/><dest/>)", kBinding,
         "mm: dest 0: 'select' component src0 should be a buttoncontrolled connected to the current-mod-dest "
         "param."},
        {"misc without group", "", kSrcs + R"(<misc title="src0"/>)", minimal,
         "misc: Attribute (group) required not defined"},
        {"slot without type", "", kSrcs + R"(<slot title="S" transfer-to-group="0" slot="X"/>)", minimal,
         "mm: Attribute (type) required not defined"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mBuilder.ClearActions();
        mRegistry.GetActions().clear();
        EXPECT_THAT(BuildError(c.attributes, c.children, c.binding), HasSubstr(c.message));
    }
}

TEST_F(ModulationManagerTest, SelectingASourceShowsItsPairsOnTheDestinationsAndClearsTheDestination)
{
    ModulationManager& manager = Build();
    IntRecorder recorder;
    ASSERT_TRUE(SignalConnector(manager, recorder).Connect("FocusedSrc", "Record"));
    // The buttons write the value of their item.
    EXPECT_FLOAT_EQ(dynamic_cast<ButtonControlled*>(Component("src1"))->mOnValue, 1.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<ButtonControlled*>(Component("sel0"))->mOnValue, 0.5f);
    EXPECT_EQ(Dest("knob0").GetAmountParamIndex() >= 0, true);

    mModel.SetFromHost(kCurrentDest, 1.0f); // destination 1
    EXPECT_EQ(manager.GetState().GetCurrentDestination(), 1);
    EXPECT_EQ(BoundId("amt0", 0), Pair(kFirstAmount, 0, 1));
    EXPECT_EQ(BoundId("amt1", 0), Pair(kFirstAmount, 1, 1));

    mModel.SetFromHost(kCurrentSrc, 1.0f); // source 1
    EXPECT_EQ(manager.GetState().GetCurrentSource(), 1);
    EXPECT_EQ(manager.GetState().GetCurrentDestination(), -1);
    EXPECT_FLOAT_EQ(Value(kCurrentDest), 0.0f);
    const auto amountEntry = static_cast<std::size_t>(Dest("knob0").GetAmountParamIndex());
    EXPECT_EQ(BoundId("knob0", amountEntry), Pair(kFirstAmount, 1, 0));
    EXPECT_EQ(BoundId("knob1", amountEntry), Pair(kFirstAmount, 1, 1));
    EXPECT_THAT(recorder.mValues, ElementsAre(2));

    // Selecting a destination clears the source again.
    mModel.SetFromHost(kCurrentDest, 0.5f);
    EXPECT_EQ(manager.GetState().GetCurrentSource(), -1);
    EXPECT_FLOAT_EQ(Value(kCurrentSrc), 0.0f);
    EXPECT_EQ(BoundId("amt1", 0), Pair(kFirstAmount, 1, 0));
    EXPECT_THAT(recorder.mValues, ElementsAre(2, 0));
}

TEST_F(ModulationManagerTest, AModulableButtonIsADestinationAssignedWhileASourceIsSelected)
{
    Build("", kSrcs + R"(<dest title="knob0" select="sel0"/><dest title="btn" select="sel1"/>)");
    auto* button = dynamic_cast<ModulableButton*>(Component("btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsModulationAssigned());

    mModel.SetFromHost(kCurrentSrc, 1.0f); // source 1
    EXPECT_TRUE(button->IsModulationAssigned());
    const int amount = Pair(kFirstAmount, 1, 1);
    EXPECT_EQ(BoundId("btn", ModulableButton::kModAmount), amount);
    // A click switches the pair's amount, not the button's own value.
    button->setBounds(0, 0, 50, 20);
    button->SetSimulatedHover(true);
    const juce::MouseEvent click = EventOn(*button, {5, 5}, {5, 5}, juce::ModifierKeys::leftButtonModifier);
    button->mouseDown(click);
    button->mouseUp(click);
    EXPECT_FLOAT_EQ(Value(amount), 0.0f);
    EXPECT_FLOAT_EQ(Value(kButtonParam), 0.0f);
    button->mouseDown(click);
    button->mouseUp(click);
    EXPECT_FLOAT_EQ(Value(amount), 1.0f);

    mModel.SetFromHost(kCurrentDest, 0.5f); // a destination clears the source
    EXPECT_FALSE(button->IsModulationAssigned());
    button->mouseDown(click);
    button->mouseUp(click);
    EXPECT_FLOAT_EQ(Value(kButtonParam), 1.0f) << "unassigned, the button switches its own value";
}

TEST_F(ModulationManagerTest, RestrictedSourcesAreAssignableOnlyToTheirGroupsOrWhereTheyModulate)
{
    ModulationManager& manager = Build(
        "",
        R"(<src title="src0" amount="amt0" only-assign-to-groups="1"/><src title="src1" amount="amt1"/>)" +
            kDestsXml);
    mModel.SetFromHost(kCurrentDest, 1.0f); // destination 1, groups 0, 0, 0
    EXPECT_FALSE(Component("amt0")->isEnabled());
    EXPECT_TRUE(Component("amt1")->isEnabled());
    mModel.SetFromHost(kCurrentDest, 0.5f); // destination 0, groups 1, 0, 0
    EXPECT_TRUE(Component("amt0")->isEnabled());
    // Where it already modulates, it stays assignable.
    mModel.Get(Pair(kFirstAmount, 0, 1)).value = 0.7f;
    mModel.SetFromHost(kCurrentDest, 1.0f);
    EXPECT_TRUE(Component("amt0")->isEnabled());
    EXPECT_EQ(manager.GetState().GetCurrentDestination(), 1);
}

TEST_F(ModulationManagerTest, HoverFollowsTheSourceAndTheDestinationAfterTheTimers)
{
    ModulationManager& manager = Build(R"(hover-on-src="1" signal-assigned-to-dst="1")");
    IntRecorder focused;
    IntRecorder hovered;
    IntRecorder assigned;
    ASSERT_TRUE(SignalConnector(manager, focused).Connect("FocusedSrc", "Record"));
    ASSERT_TRUE(SignalConnector(manager, hovered).Connect("HoveredDest", "Record"));
    ASSERT_TRUE(SignalConnector(manager, assigned).Connect("SrcAssignedToCurrentDst", "Record2"));
    ASSERT_TRUE(SignalConnector(manager, assigned).Connect("AtLeastOneSrcAssignedToCurrentDst", "Record"));
    SmartComponent& src0 = *Component("src0");
    SmartComponent& knob1 = *Component("knob1");
    const juce::MouseEvent event = EventOn(src0, {5, 5}, {5, 5});

    struct Step
    {
        const char* what;
        SmartComponent* component;
        bool enter;
        int timer;
        int focusedSrc;  // the last FocusedSrc, -1 for none emitted
        int hoveredDest; // the last HoveredDest, -1 for none emitted
    };
    const std::vector<Step> steps = {
        {"enter source 0", &src0, true, ModulationManager::kSourceTimer, 1, -1},
        {"leave source 0", &src0, false, ModulationManager::kSourceTimer, 0, -1},
        {"enter knob 1", &knob1, true, ModulationManager::kDestTimer, -1, 2},
        {"leave knob 1", &knob1, false, ModulationManager::kDestTimer, -1, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        focused.mValues.clear();
        hovered.mValues.clear();
        if (step.enter)
            manager.onSmartComponentMouseEnter(step.component, event);
        else
            manager.onSmartComponentMouseExit(step.component, event);
        EXPECT_TRUE(manager.isTimerRunning(step.timer));
        EXPECT_TRUE(focused.mValues.empty());
        manager.timerCallback(step.timer);
        EXPECT_FALSE(manager.isTimerRunning(step.timer));
        // Showing the current source again reports it once more.
        if (step.focusedSrc >= 0)
        {
            ASSERT_FALSE(focused.mValues.empty());
            EXPECT_EQ(focused.mValues.back(), step.focusedSrc);
        }
        if (step.hoveredDest >= 0)
        {
            EXPECT_THAT(hovered.mValues, ElementsAre(step.hoveredDest));
        }
    }

    // An amount of the hovered destination away from neutral is reported.
    mModel.Get(Pair(kFirstAmount, 1, 1)).value = 0.8f;
    assigned.mPairs.clear();
    assigned.mValues.clear();
    mModel.SetFromHost(kCurrentDest, 1.0f);
    EXPECT_THAT(assigned.mValues, ElementsAre(1));
    EXPECT_THAT(assigned.mPairs, ElementsAre(std::make_pair(0, 0), std::make_pair(1, 1)));

    // The external hover wins over the current source once no source is hovered.
    focused.mValues.clear();
    Sender sender;
    ASSERT_TRUE(sender.Connect("Int", manager, "SetCurrentSrcHovered"));
    sender.mInt(1);
    manager.timerCallback(ModulationManager::kSourceTimer);
    EXPECT_THAT(focused.mValues, ElementsAre(2));
}

TEST_F(ModulationManagerTest, TheModulatorsMenuListsModulatingSourcesAndItsItemsWriteThePairs)
{
    ModulationManager& manager =
        Build(R"(allow-rm-popup="1")", kSrcs + kDestsXml, kBinding + kSidechainBinding);
    std::vector<std::uint64_t> listed;
    juce::PopupMenu empty = manager.BuildModulatorsMenu(0, listed);
    EXPECT_TRUE(listed.empty());
    juce::PopupMenu::MenuItemIterator emptyItems(empty);
    ASSERT_TRUE(emptyItems.next());
    EXPECT_EQ(emptyItems.getItem().text, "No modulation assigned");
    EXPECT_FALSE(emptyItems.getItem().isEnabled);

    struct Case
    {
        const char* what;
        std::vector<float> amounts; // of sources 0 and 1 on destination 0
        int result;
        std::vector<float> amountsAfter;
        std::vector<float> activatedAfter;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"remove the second listed",
         {0.7f, 0.2f},
         2,
         {0.7f, kNeutral},
         {0.0f, 1.0f},
         {"Modulators", "Remove LFO", "Remove Env", "", "Mute All", "Unmute All", "Remove All"}},
        {"mute all",
         {0.7f, 0.2f},
         3,
         {0.7f, 0.2f},
         {0.0f, 0.0f},
         {"Modulators", "Remove LFO", "Remove Env", "", "Mute All", "Unmute All", "Remove All"}},
        {"unmute the only one",
         {kNeutral, 0.2f},
         3,
         {kNeutral, 0.2f},
         {0.0f, 1.0f},
         {"Modulators", "Remove Env", "", "Mute All", "Unmute All"}},
        {"dismissed",
         {0.7f, 0.2f},
         0,
         {0.7f, 0.2f},
         {0.0f, 0.0f},
         {"Modulators", "Remove LFO", "Remove Env", "", "Mute All", "Unmute All", "Remove All"}},
        {"remove all",
         {0.7f, 0.2f},
         5,
         {kNeutral, kNeutral},
         {1.0f, 1.0f},
         {"Modulators", "Remove LFO", "Remove Env", "", "Mute All", "Unmute All", "Remove All"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int s = 0; s < kSources; ++s)
        {
            mModel.Get(Pair(kFirstAmount, s, 0)).value = c.amounts[static_cast<std::size_t>(s)];
            mModel.Get(Pair(kFirstActivated, s, 0)).value = 0.0f;
            mModel.Get(Pair(kFirstSidechain, s, 0)).value = 0.5f;
        }
        juce::PopupMenu menu = manager.BuildModulatorsMenu(0, listed);
        std::vector<std::string> items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            items.push_back(it.getItem().text.toStdString());
        EXPECT_EQ(items, c.items);
        manager.HandleModulatorsMenuResult(0, listed, c.result);
        for (int s = 0; s < kSources; ++s)
        {
            const auto i = static_cast<std::size_t>(s);
            EXPECT_FLOAT_EQ(Value(Pair(kFirstAmount, s, 0)), c.amountsAfter[i]) << s;
            EXPECT_FLOAT_EQ(Value(Pair(kFirstActivated, s, 0)), c.activatedAfter[i]) << s;
        }
    }
    // Removing writes the sidechain of the pair back to none too.
    EXPECT_FLOAT_EQ(Value(Pair(kFirstSidechain, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(Value(Pair(kFirstScAmount, 0, 0)), kNeutral);
}

TEST_F(ModulationManagerTest, AClickOnAnOnlyOneSrcTitleKeepsOnlyTheCurrentSource)
{
    ModulationManager& manager =
        Build("", kSrcs + R"(<dest title="knob0" only-one-src="1"/><dest title="knob1"/>)");
    for (int s = 0; s < kSources; ++s)
        for (int d = 0; d < kDests; ++d)
            mModel.Get(Pair(kFirstAmount, s, d)).value = 0.9f;
    mModel.SetFromHost(kCurrentSrc, 0.5f); // source 0
    SmartComponent& knob0 = *Component("knob0");
    SmartComponent& knob1 = *Component("knob1");
    manager.onSmartComponentClicked(&knob1, EventOn(knob1, {5, 5}, {5, 5}));
    EXPECT_FLOAT_EQ(Value(Pair(kFirstAmount, 1, 1)), 0.9f);
    manager.onSmartComponentClicked(&knob0, EventOn(knob0, {5, 5}, {5, 5}));
    EXPECT_FLOAT_EQ(Value(Pair(kFirstAmount, 0, 0)), 0.9f);
    EXPECT_FLOAT_EQ(Value(Pair(kFirstAmount, 1, 0)), kNeutral);
}

class TextSender : public Signals
{
public:
    TextSender() { RegisterSignal<const std::string&>("Text", &mText); }
    boost::signals2::signal<void(const std::string&)> mText;
};

TEST_F(ModulationManagerTest, GroupSlotsReachEveryMemberAndGroupSignalsCombineTheMembers)
{
    const std::string children =
        R"(<src title="src0" group="2"/><src title="src1" group="1"/><misc title="sel0" group="1"/>)"
        R"(<dest title="knob0"/><dest title="knob1"/>)"
        R"(<slot title="Paint" transfer-to-group="1" slot="SetBackgroundColorInactive" type="string"/>)"
        R"(<signal title="AnyOn" from-group="1,2" signal="ToggleStateChanged" type="int" combine="Or"/>)";
    ModulationManager& manager = Build("", children);
    TextSender sender;
    ASSERT_TRUE(SignalConnector(sender, manager).Connect("Text", "Paint"));
    IntRecorder recorder;
    ASSERT_TRUE(SignalConnector(manager, recorder).Connect("AnyOn", "Record"));

    sender.mText("ff123456");
    for (const char* name : {"src1", "sel0"})
        EXPECT_EQ(Component(name)->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xff123456u))
            << name;
    EXPECT_NE(Component("src0")->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xff123456u));

    // One member on makes the combination 1; all off again makes it 0.
    dynamic_cast<ButtonControlled*>(Component("src0"))->SetToggleState(true);
    dynamic_cast<ButtonControlled*>(Component("src0"))->SetToggleState(false);
    ASSERT_FALSE(recorder.mValues.empty());
    EXPECT_EQ(recorder.mValues.front(), 1);
    EXPECT_EQ(recorder.mValues.back(), 0);
}

TEST_F(ModulationManagerTest, AWidgetReportedDestroyedIsNoLongerTouched)
{
    ModulationManager& manager = Build(
        R"(src-color-assigned="ffff0000" src-color-default="ff00ff00")",
        R"(<src title="src0" amount="amt0" sc-amount="sc0"/><src title="src1" amount="amt1" sc-amount="sc1"/>)" +
            kDestsXml,
        kBinding + kSidechainBinding);
    mModel.SetFromHost(kCurrentDest, 1.0f);
    EXPECT_EQ(BoundId("amt0", 0), Pair(kFirstAmount, 0, 1));
    EXPECT_EQ(BoundId("sc0", 0), Pair(kFirstScAmount, 0, 1));
    for (const char* name : {"amt0", "sc0", "src0"})
        manager.onSmartComponentDeleted(Component(name));
    mModel.Get(Pair(kFirstAmount, 1, 0)).value = 0.9f;
    mModel.SetFromHost(kCurrentDest, 0.5f);
    // The others follow the destination; the reported ones keep what they had.
    EXPECT_EQ(BoundId("amt1", 0), Pair(kFirstAmount, 1, 0));
    EXPECT_EQ(BoundId("sc1", 0), Pair(kFirstScAmount, 1, 0));
    EXPECT_EQ(BoundId("amt0", 0), Pair(kFirstAmount, 0, 1));
    EXPECT_EQ(BoundId("sc0", 0), Pair(kFirstScAmount, 0, 1));
    EXPECT_EQ(Component("src1")->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xffff0000u));
}

// Without a matrix block the pairs are cables and input amounts: source s is a
// cable value, and a destination's pair with s is the input whose cable carries it.
TEST_F(ModulationManagerTest, RoutedPairsAreTheInputsWhoseCablesCarryTheSource)
{
    constexpr float kLfoCable = 41.0f / 64.0f;
    constexpr float kEnvCable = 18.0f / 64.0f;
    constexpr int kCable00 = 2000, kCable01 = 2001, kCable10 = 2002;
    constexpr int kAmount00 = 2010, kAmount01 = 2011, kAmount10 = 2012;
    for (int id : {kCable00, kCable01, kCable10})
        mModel.Add(id, "Cable").value = 1.0f / 64.0f;
    for (int id : {kAmount00, kAmount01, kAmount10})
        mModel.Add(id, "InputAmount").value = 0.0f;
    // The envelope modulates destination 0 through its second input; the first
    // input carries the LFO with no depth, which is no modulation.
    mModel.Get(kCable00).value = kLfoCable;
    mModel.Get(kCable01).value = kEnvCable;
    mModel.Get(kAmount01).value = 0.4f;
    ModulationManager& manager = Build(
        R"(src-color-assigned="ffff0000" src-color-default="ff00ff00" mod-source-cables="0.640625,0.28125" )"
        R"(mod-inputs="2000:2010|2001:2011;2002:2012")");

    mModel.SetFromHost(kCurrentDest, 0.5f); // destination 0
    EXPECT_EQ(BoundId("amt0", 0), kAmount00);
    EXPECT_EQ(BoundId("amt1", 0), kAmount01);
    EXPECT_EQ(Component("src1")->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xffff0000u));
    EXPECT_EQ(Component("src0")->GetMainDrawable().GetBackground().GetColour(), juce::Colour(0xff00ff00u))
        << "a cable without depth is no modulation";

    mModel.SetFromHost(kCurrentSrc, 1.0f); // the envelope
    const auto amountEntry = static_cast<std::size_t>(Dest("knob0").GetAmountParamIndex());
    EXPECT_EQ(BoundId("knob0", amountEntry), kAmount01);
    EXPECT_TRUE(dynamic_cast<WithModulationDisplay&>(Dest("knob0")).active);
    EXPECT_EQ(BoundId("knob1", amountEntry), -1) << "no input of destination 1 carries the envelope";
    EXPECT_FALSE(dynamic_cast<WithModulationDisplay&>(Dest("knob1")).active);

    // The menu's "Remove" takes the input's depth to 0 and leaves its cable.
    std::vector<std::uint64_t> listed;
    manager.BuildModulatorsMenu(0, listed);
    ASSERT_EQ(listed, std::vector<std::uint64_t>{1});
    manager.HandleModulatorsMenuResult(0, listed, 1);
    EXPECT_FLOAT_EQ(Value(kAmount01), 0.0f);
    EXPECT_FLOAT_EQ(Value(kCable01), kEnvCable);
    EXPECT_FLOAT_EQ(Value(kAmount00), 0.0f) << "the other input is untouched";
}

TEST_F(ModulationManagerTest, RoutesNeedBothAttributesAndKnownParameters)
{
    EXPECT_THAT(BuildError(R"(mod-source-cables="0.5")", kSrcs + kDestsXml), HasSubstr("go together"));
    EXPECT_THAT(BuildError(R"(mod-source-cables="0.5" mod-inputs="2000")", kSrcs + kDestsXml),
                HasSubstr("is not cable:amount"));
    EXPECT_THAT(BuildError(R"(mod-source-cables="x" mod-inputs="2000:2010")", kSrcs + kDestsXml),
                HasSubstr("is no cable value"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
