// The actions element: actions registered under their titles, and the
// "connect" and "multi_connect" connections with their errors.

#include <gmock/gmock.h>

#include "NodeTestSupport.h"
#include "Editor/Tags/ComposedTags.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

/// An action of the tests: signals "Fire" (void) and "Say" (text), slots
/// "Hit" (void) and "Hear" (text) that record their calls in a shared log.
class ProbeAction : public ISmartComponentListener, public ISignalSlotHolder, public Signals, public Slots
{
public:
    ProbeAction(const std::string& title, std::vector<std::string>& calls)
        : ISmartComponentListener(title), mCalls(calls)
    {
        RegisterSignal<>("Fire", &mFire);
        RegisterSignal<const std::string&>("Say", &mSay);
        RegisterSlot<>("Hit",
                       std::function<void()>([this] { mCalls.push_back(GetListenerName() + ".Hit"); }));
        RegisterSlot<const std::string&>("SetText",
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& text)
                                             { mCalls.push_back(GetListenerName() + ".SetText " + text); }));
        RegisterSlot<const std::string&>("Hear",
                                         std::function<void(const std::string&)>(
                                             [this](const std::string& text)
                                             { mCalls.push_back(GetListenerName() + ".Hear " + text); }));
    }
    ~ProbeAction() override { EndConnections(); }
    void onAllGUILoaded() override { mCalls.push_back(GetListenerName() + ".AllGuiLoaded"); }
    Signals* GetSignalsPart() override { return this; }
    Slots* GetSlotsPart() override { return this; }

    boost::signals2::signal<void()> mFire;
    boost::signals2::signal<void(const std::string&)> mSay;
    std::vector<std::string>& mCalls;
};

/// An action with signal and slot tables but no holder interface.
class PlainAction : public ISmartComponentListener, public Signals, public Slots
{
public:
    PlainAction(const std::string& title, std::vector<std::string>& calls) : ISmartComponentListener(title)
    {
        RegisterSignal<>("Fire", &mFire);
        RegisterSlot<>(
            "Hit", std::function<void()>([this, &calls] { calls.push_back(GetListenerName() + ".Hit"); }));
    }
    ~PlainAction() override { EndConnections(); }
    boost::signals2::signal<void()> mFire;
};

/// A builder that knows the tag "probe" as a custom action.
class ProbeBuilder : public NodeBuilder
{
public:
    ProbeBuilder(SShared& registry, std::vector<std::string>& calls)
        : NodeBuilder(registry, ComposedTagTable()), mCalls(calls)
    {
    }
    std::unique_ptr<ISmartComponentListener> CreateCustomAction(const Node& element,
                                                                const std::string& title) override
    {
        const std::string tag(element.name(), element.name_size());
        if (tag == "plain")
            return std::make_unique<PlainAction>(title, mCalls);
        if (tag != "probe")
            return nullptr;
        return std::make_unique<ProbeAction>(title, mCalls);
    }
    std::vector<std::string>& mCalls;
};

class ActionsNodeTest : public NodeBuilderTest
{
protected:
    ActionsNodeTest()
    {
        mProbes.BuildComponentsNode(Parse(R"(<components>
            <smartcomponent x="0" y="0" title="alpha" w="10" h="10"/>
            <smartcomponent x="0" y="0" title="beta" w="10" h="10"/>
            <smartcomponent x="0" y="0" title="betamax" w="10" h="10"/>
          </components>)"),
                                    *mRoot, 0);
    }

    void Build(const std::string& actions) { mProbes.BuildActionsNode(Parse(actions)); }
    std::string BuildError(const std::string& actions)
    {
        return ErrorOf([&] { Build(actions); });
    }
    ProbeAction& Probe(const std::string& title)
    {
        return *dynamic_cast<ProbeAction*>(mRegistry.GetActions().at(title));
    }

    std::vector<std::string> mCalls;
    ProbeBuilder mProbes{mRegistry, mCalls};
};

TEST_F(ActionsNodeTest, ConnectsAComponentsSignalToAnotherComponentsSlot)
{
    Build(R"(<actions><connect src="alpha" signal="TextChanged" dest="beta" slot="SetText"/></actions>)");
    Component("alpha")->SetText("hello");
    EXPECT_EQ(Component("beta")->GetText(), "hello");
    EXPECT_EQ(Component("betamax")->GetText(), "");
}

TEST_F(ActionsNodeTest, ActionsAreRegisteredAndWiredInDocumentOrderIncludingNestedOnes)
{
    mBuilder.SetRecordUsedTags(true);
    Build(R"(<actions>
        <probe title="p1"/>
        <actions><probe title="p2"/></actions>
        <connect src="p1" signal="Say" dest="p2" slot="Hear"/>
        <connect src="p2" signal="Fire" dest="alpha" slot="SimulateMouseClick"/>
      </actions>)");
    Probe("p1").mSay("hi");
    EXPECT_THAT(mCalls, ElementsAre("p2.Hear hi"));
    EXPECT_EQ(mProbes.GetActionCount(), 2u);
    EXPECT_EQ(mProbes.GetActionBuildTimes().count("probe"), 1u);
    EXPECT_EQ(mProbes.GetActionBuildTimes().count("connect"), 1u);
    EXPECT_EQ(mProbes.GetActionBuildTimes().count("actions"), 0u);
}

TEST_F(ActionsNodeTest, EveryActionHearsThatTheGuiIsBuiltInCreationOrder)
{
    // The tutorial action without the tutorial's panels.
    mRegistry.SetBuildFlags(SShared::kTolerateMissingComponents);
    Build(R"(<actions><probe title="first"/><tuto_action title="t"/><probe title="second"/></actions>)");
    mProbes.NotifyActionsAllGuiLoaded();
    EXPECT_THAT(mCalls, ElementsAre("first.AllGuiLoaded", "second.AllGuiLoaded"));
}

TEST_F(ActionsNodeTest, ActionsWithoutTheHolderInterfaceAreWiredThroughTheirTables)
{
    Build(R"(<actions><plain title="a"/><plain title="b"/>
                <connect src="a" signal="Fire" dest="b" slot="Hit"/></actions>)");
    dynamic_cast<PlainAction&>(*dynamic_cast<ISmartComponentListener*>(mRegistry.GetSignalsOf("a"))).mFire();
    EXPECT_THAT(mCalls, ElementsAre("b.Hit"));
}

TEST_F(ActionsNodeTest, ConnectionErrorsNameWhatIsMissingOrWrong)
{
    struct Case
    {
        const char* mActions;
        const char* mMessage;
    };
    const std::vector<Case> cases = {
        {R"(<connect src="ghost" signal="TextChanged" dest="beta" slot="SetText"/>)",
         "'ghost' not found in components and actions."},
        {R"(<connect src="alpha" signal="TextChanged" dest="ghost" slot="SetText"/>)",
         "'ghost' not found in components and actions."},
        {R"(<connect src="alpha" signal="NoSuchSignal" dest="beta" slot="SetText"/>)",
         "Cannot connect signal NoSuchSignal from component  (alpha) to slot SetText for component (beta)"},
        {R"(<connect src="alpha" signal="TextChanged" dest="beta" slot="NoSuchSlot"/>)",
         "Cannot connect signal TextChanged from component  (alpha) to slot NoSuchSlot for component (beta)"},
        // A text signal cannot drive an int slot without an adapter.
        {R"(<connect src="alpha" signal="TextChanged" dest="beta" slot="SetWidth"/>)",
         "Cannot connect signal TextChanged from component  (alpha) to slot SetWidth for component (beta)"},
        {R"(<connect signal="TextChanged" dest="beta" slot="SetText"/>)",
         "connect: can't have attribute signal without attribute src."},
        {R"(<connect src="alpha" dest="beta" slot="SetText"/>)",
         "connect: can't have attribute src without attribute signal."},
        {R"(<connect src="alpha" signal="TextChanged" slot="SetText"/>)",
         "Attribute (dest) required not defined"},
        {R"(<connect src="alpha" signal="TextChanged" dest="beta"/>)",
         "Attribute (slot) required not defined"},
        {R"(<connect dest="beta" slot="SetText"/>)",
         "connect: Connector to beta (SetText) needs the attributes"},
    };
    for (const Case& test : cases)
        EXPECT_THAT(BuildError(std::string("<actions>") + test.mActions + "</actions>"),
                    StartsWith(test.mMessage))
            << test.mActions;
}

TEST_F(ActionsNodeTest, AnAdaptedSlotTextPassesConstantsToTheSlot)
{
    Build(R"X(<actions><probe title="p"/>
                <connect src="p" signal="Fire" dest="beta" slot="SetText('pressed')"/></actions>)X");
    Probe("p").mFire();
    EXPECT_EQ(Component("beta")->GetText(), "pressed");
}

TEST_F(ActionsNodeTest, PatternDestinationsReachEveryMatchingComponentAndEveryActionWithThatSlot)
{
    Build(R"(<actions>
        <probe title="betaprobe"/>
        <probe title="other"/>
        <connect src="alpha" signal="TextChanged" dest="beta" subname="true" slot="SetText"/>
      </actions>)");
    Component("alpha")->SetText("x");
    EXPECT_EQ(Component("beta")->GetText(), "x");
    EXPECT_EQ(Component("betamax")->GetText(), "x");
    EXPECT_THAT(mCalls, ElementsAre("betaprobe.SetText x"));

    mCalls.clear();
    Build(R"(<actions><connect src="betaprobe" signal="Say" dest="*" slot="SetText"/></actions>)");
    Probe("betaprobe").mSay("all");
    EXPECT_EQ(Component("alpha")->GetText(), "all");
    EXPECT_EQ(Component("betamax")->GetText(), "all");
    // alpha's new text reaches betaprobe a second time through the first connection.
    EXPECT_THAT(mCalls,
                UnorderedElementsAre("betaprobe.SetText all", "betaprobe.SetText all", "other.SetText all"));
}

TEST_F(ActionsNodeTest, APatternThatAComponentRefusesFailsButActionsWithoutTheSlotArePassedOver)
{
    EXPECT_THAT(BuildError(R"(<actions><probe title="p"/>
                     <connect src="p" signal="Say" dest="*" slot="Hear"/></actions>)"),
                StartsWith("Cannot connect signal Say from component  (p) to slot Hear for component ("));
    EXPECT_THAT(
        BuildError(
            R"(<actions><probe title="q"/><connect src="q" signal="Say" dest="zzz" subname="1" slot="Nope"/></actions>)"),
        ::testing::IsEmpty());
}

TEST_F(ActionsNodeTest, MultiConnectJoinsEverySourceToEveryDestination)
{
    Build(R"(<actions>
        <probe title="p1"/><probe title="p2"/><probe title="p3"/>
        <multi_connect signal="Fire" slot="Hit" self_connection="false">
          <src name="p1"/><src name="p2"/>
          <dest name="p2"/><dest name="p3"/>
        </multi_connect>
      </actions>)");
    Probe("p1").mFire();
    EXPECT_THAT(mCalls, UnorderedElementsAre("p2.Hit", "p3.Hit"));
    mCalls.clear();
    Probe("p2").mFire();
    EXPECT_THAT(mCalls, ElementsAre("p3.Hit"));
}

TEST_F(ActionsNodeTest, MultiConnectErrors)
{
    struct Case
    {
        const char* mBody;
        const char* mMessage;
    };
    const std::vector<Case> cases = {
        {R"(<multi_connect signal="Fire" slot="Hit"><src name="p"/><other name="x"/></multi_connect>)",
         "[multi_connect] Unknown node other, or missing name attribute"},
        {R"(<multi_connect signal="Fire" slot="Hit"><src/></multi_connect>)",
         "[multi_connect] Unknown node src, or missing name attribute"},
        {R"(<multi_connect signal="Fire" slot="Hit"><src name="p"/></multi_connect>)",
         "[multi_connect] Missing sources or destinations"},
        {R"(<multi_connect signal="Fire" slot="Hit"><src name="ghost"/><dest name="p"/></multi_connect>)",
         "[multi_connect] Connector src (ghost) not found on component or listener"},
        {R"(<multi_connect signal="Fire" slot="Hit"><src name="p"/><dest name="ghost"/></multi_connect>)",
         "'ghost' not found in components and actions."},
        {R"(<multi_connect signal="Fire" slot="SetWidth"><src name="p"/><dest name="alpha"/></multi_connect>)",
         "[multi_connect] Cannot connect signal Fire from component  (p) to slot SetWidth for component "
         "(alpha)"},
        {R"(<multi_connect slot="Hit"><src name="p"/><dest name="p"/></multi_connect>)",
         "Attribute (signal) required not defined"},
    };
    Build(R"(<actions><probe title="p"/></actions>)");
    for (const Case& test : cases)
        EXPECT_THAT(BuildError(std::string("<actions>") + test.mBody + "</actions>"),
                    StartsWith(test.mMessage))
            << test.mBody;
}

TEST_F(ActionsNodeTest, ActionTitlesMustBeNewAmongComponentsAndActions)
{
    EXPECT_THAT(BuildError(R"(<actions><probe/></actions>)"),
                StartsWith("Attribute (title) required not defined"));
    EXPECT_THAT(BuildError(R"(<actions><probe title="alpha"/></actions>)"),
                StartsWith("Name already used for component alpha."));
    EXPECT_THAT(BuildError(R"(<actions><probe title="p"/><layout title="p" component="alpha"/></actions>)"),
                StartsWith("ComponentListener p already found."));
    EXPECT_NE(dynamic_cast<ProbeAction*>(mRegistry.GetActions().at("p")), nullptr);
    EXPECT_EQ(mProbes.GetActionCount(), 1u);
    EXPECT_THAT(BuildError(R"(<actions><Layout title="l"/></actions>)"),
                StartsWith("Actions - Node not existing Layout title = l"));
}

TEST_F(ActionsNodeTest, AConnectionSeesOnlyActionsRegisteredBeforeIt)
{
    EXPECT_THAT(
        BuildError(R"(<actions><connect src="late" signal="Fire" dest="alpha" slot="SimulateMouseClick"/>
                              <probe title="late"/></actions>)"),
        StartsWith("'late' not found in components and actions."));
    EXPECT_THAT(BuildError(R"(<actions><probe title="early"/>
                              <connect src="early" signal="Fire" dest="alpha" slot="SimulateMouseClick"/></actions>)"),
                ::testing::IsEmpty());
}

TEST_F(ActionsNodeTest, TheLastTutorialActionIsTheBuildersAndAnUnknownSlotCannotBeWired)
{
    Build(
        R"(<actions><tuto_action title="t1"/><tuto_action title="t2"/><accessibilitylayer title="keys"/></actions>)");
    ASSERT_NE(mProbes.GetTutorialAction(), nullptr);
    EXPECT_EQ(mProbes.GetTutorialAction()->GetListenerName(), "t2");
    EXPECT_FALSE(Logged("action tag tuto_action: TutorialAction not available in this build"));
    EXPECT_TRUE(Logged("[XML] Add actions tuto_action (t1)"));
    EXPECT_EQ(mRegistry.GetActions().count("keys"), 0u);
    EXPECT_THAT(
        BuildError(R"(<actions><connect src="alpha" signal="TextChanged" dest="t1" slot="Show"/></actions>)"),
        StartsWith(
            "Cannot connect signal TextChanged from component  (alpha) to slot Show for component (t1)"));
    mProbes.ClearActions();
    EXPECT_EQ(mProbes.GetTutorialAction(), nullptr);
    EXPECT_TRUE(mRegistry.GetActions().empty());
}

TEST_F(ActionsNodeTest, TheLegacyProductsSecondarySlotsBuildPlainTabbedGroups)
{
    mRegistry.SetSlotIndex(1);
    mProbes.SetProductName("Tinelle V");
    mProbes.SetRecordUsedTags(true);
    Build(R"(<actions><sliding_tabbed_group title="tabs"/></actions>)");
    // A plain group needs no parameter, where a sliding one does.
    ASSERT_EQ(mRegistry.GetActions().count("tabs"), 1u);
    EXPECT_EQ(mProbes.GetActionBuildTimes().count("tabbed_group"), 1u);
    EXPECT_EQ(mProbes.GetActionBuildTimes().count("sliding_tabbed_group"), 0u);
    // The used tag is the one written.
    EXPECT_EQ(mProbes.GetUsedTags().count("sliding_tabbed_group"), 1u);

    mRegistry.SetSlotIndex(0);
    EXPECT_THAT(BuildError(R"(<actions><sliding_tabbed_group title="slides"/></actions>)"),
                StartsWith("[SlidingTabbedGroupControlled] slides needs a parameter"));
}

TEST_F(ActionsNodeTest, SecondarySlotsSkipConnectionsFromFirstSlotOnlyComponents)
{
    mRegistry.SetSlotIndex(1);
    Build(R"(<actions>
        <probe title="p1"/><probe title="p3"/>
        <connect src="Tutorial" signal="Fire" dest="p1" slot="Hit"/>
        <multi_connect signal="Fire" slot="Hit">
          <src name="p1"/><src name="Tutorial"/><src name="p3"/>
          <dest name="p1"/>
        </multi_connect>
      </actions>)");
    Probe("p1").mFire();
    Probe("p3").mFire();
    // The first source's pairs are made; the walk stops at the first-slot-only source.
    EXPECT_THAT(mCalls, ElementsAre("p1.Hit"));

    mRegistry.SetSlotIndex(0);
    EXPECT_THAT(
        BuildError(R"(<actions><connect src="Tutorial" signal="Fire" dest="p1" slot="Hit"/></actions>)"),
        StartsWith("'Tutorial' not found in components and actions."));
}

TEST_F(ActionsNodeTest, ASignalDispatcherFansItsSourceOutToItsTargetsInOrder)
{
    // The placeholder holds index 1: "TransfertStringToChildren" with 2 reaches beta.
    Build(R"X(<actions>
        <probe title="p1"/><probe title="p2"/>
        <signal_dispatcher title="fan" slot_transfered="SignalAllString" src="p1" signal="Say">
          <target title="p2" slot="Hear"/>
          <target/>
          <target title="beta" slot="SetText"/>
        </signal_dispatcher>
        <signal_dispatcher title="pick" slot_transfered="TransfertStringToChildren">
          <target title="p2" slot="Hear"/>
          <target/>
          <target title="beta" slot="SetText"/>
        </signal_dispatcher>
      </actions>)X");
    Probe("p1").mSay("hi");
    EXPECT_THAT(mCalls, ElementsAre("p2.Hear hi"));
    EXPECT_EQ(Component("beta")->GetText(), "hi");

    Slots* pick = mRegistry.GetActions().at("pick")->GetSlotsPart();
    ASSERT_NE(pick, nullptr);
    Signals caller;
    boost::signals2::signal<void(const std::string&, int)> send;
    caller.RegisterSignal<const std::string&, int>("Send", &send);
    ASSERT_TRUE(SignalConnector(caller, *pick).Connect("Send", "TransfertStringToChildren"));
    send("there", 2);
    EXPECT_EQ(Component("beta")->GetText(), "there");
    send("nobody", 1);
    EXPECT_THAT(mCalls, ElementsAre("p2.Hear hi"));
}

TEST_F(ActionsNodeTest, ASignalDispatcherKeepsTheAdapterListForItsSourceOnly)
{
    // The mode is the text before the list; the source is connected with the whole text.
    Build(R"X(<actions>
        <probe title="p1"/><probe title="p2"/>
        <signal_dispatcher title="fan" slot_transfered="SignalAllString('fixed')" src="p1" signal="Fire">
          <target title="p2" slot="Hear"/>
        </signal_dispatcher>
      </actions>)X");
    Probe("p1").mFire();
    EXPECT_THAT(mCalls, ElementsAre("p2.Hear fixed"));
}

TEST_F(ActionsNodeTest, SignalDispatcherDescriptionErrors)
{
    struct Case
    {
        const char* mActions;
        const char* mMessage;
    };
    const std::vector<Case> cases = {
        {R"(<signal_dispatcher title="d"/>)", "Attribute (slot_transfered) required not defined"},
        {R"(<signal_dispatcher title="d" slot_transfered="SignalAllVoid"><child/></signal_dispatcher>)",
         "[SIGNAL DISPATCHER] Unknown node child"},
        {R"(<signal_dispatcher title="d" slot_transfered="SignalAllVoid"><target slot="Hit"/></signal_dispatcher>)",
         "SignalDispatcher : a child with no title can't have any attributes"},
        {R"(<signal_dispatcher title="d" slot_transfered="SignalAllVoid"><target title="ghost" slot="Hit"/></signal_dispatcher>)",
         "The SignalDispatcher target component \"ghost\" has not been found."},
        {R"(<layout title="still" component="alpha"/><signal_dispatcher title="d" slot_transfered="SignalAllVoid"><target title="still" slot="Hit"/></signal_dispatcher>)",
         "SignalDispatcher d: failed to connect to children slots."},
        {R"(<signal_dispatcher title="d" slot_transfered="ReindexVoid"><target/></signal_dispatcher>)",
         "SignalDispatcher d: must have an \"arguments\" attribute for slot ReindexVoid"},
        {R"(<signal_dispatcher title="d" slot_transfered="ReindexVoid" arguments="1"><target/><target/></signal_dispatcher>)",
         "The SignalDispatcher d cannot have more than one child for slot ReindexVoid"},
        {R"(<signal_dispatcher title="d" slot_transfered="DropInt"/>)",
         "The SignalDispatcher d must have exactly one child for slot DropInt"},
        {R"(<signal_dispatcher title="d" slot_transfered="DropStringInt" nb-generated-slots="2"/>)",
         "SignalDispatcher d: slot DropStringInt doesn't use 'nb-generated-slots' attribute."},
        {R"(<signal_dispatcher title="d" slot_transfered="And" nb-generated-slots="2"/>)",
         "The SignalDispatcher d must have at least one child for slot And"},
        {R"(<probe title="p"/><signal_dispatcher title="d" slot_transfered="SignalAllVoid"><target title="p"/></signal_dispatcher>)",
         "Attribute (slot) required not defined"},
        {R"(<signal_dispatcher title="d" slot_transfered="Sideways"/>)",
         "The SignalDispatcher d cannot handle slot Sideways"},
        {R"(<signal_dispatcher title="d" slot_transfered="Or"><target/></signal_dispatcher>)",
         "SignalDispatcher d: slot Or requires a 'nb-generated-slots' attribute"},
        {R"(<signal_dispatcher title="d" slot_transfered="ReindexVoid" arguments="3, 1"><target/></signal_dispatcher>)",
         "SignalDispatcher d: bad argument \" 1\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="d" slot_transfered="SignalAllVoid" src="alpha"/>)",
         "signal_dispatcher: can't have attribute src without attribute signal."},
    };
    for (const Case& test : cases)
        EXPECT_THAT(BuildError(std::string("<actions>") + test.mActions + "</actions>"),
                    StartsWith(test.mMessage))
            << test.mActions;
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI::Testing
