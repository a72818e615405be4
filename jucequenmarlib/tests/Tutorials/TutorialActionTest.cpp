// The tutorial action: its catalogue built by the GUI's action factory, a
// tutorial run step by step (signals, settings, slot calls), a step's preset
// whose values arrive after the load request, and the host's help tutorial.

#include "Tutorials/Action/TutorialAction.h"

#include "TutorialPanels.h"
#include "../Actions/ActionTestSupport.h"
#include "../DeclarativeNodes/NodeBuildFixture.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "Tutorials/Action/TutorialActionTags.h"
#include "Tutorials/TutorialFiles.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "basictools/tests/TestFolders.h"
#include "resources/Resources.h"
#include "../Preset/HeldMessageThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kHost = 0;
constexpr int kCutoff = 1000001;
constexpr int kWave = 1000002;

/// Records the action's signals and the slot calls of the steps, in order.
class Probe : public DeclarativeUI::Slots, public DeclarativeUI::ISignalSlotHolder
{
public:
    Probe()
    {
        Add<int>("Launched", [this](int on) { Note("Launched(" + std::to_string(on) + ")"); });
        Add<>("LaunchedVoid", [this] { Note("LaunchedVoid"); });
        Add<>("ClosedVoid", [this] { Note("ClosedVoid"); });
        Add<>("HelpLaunched", [this] { Note("HelpLaunched"); });
        Add<int>("Show", [this](int page) { Note("Show(" + std::to_string(page) + ")"); });
        // A slot of a step that reads the parameter when it is called.
        Add<>("ReadCutoff", [this] { Note("ReadCutoff(" + std::to_string(mReadValue()) + ")"); });
    }
    ~Probe() override { EndConnections(); }
    DeclarativeUI::Signals* GetSignalsPart() override { return nullptr; }
    DeclarativeUI::Slots* GetSlotsPart() override { return this; }

    std::vector<std::string> mCalls;
    std::function<float()> mReadValue = [] { return 0.0f; };

private:
    template <class... Args, class Function> void Add(const char* name, Function function)
    {
        RegisterSlot<Args...>(name, std::function<void(Args...)>(function));
    }
    void Note(const std::string& call) { mCalls.push_back(call); }
};

TutorialParamSetting Setting(int id, float value, bool toMapped)
{
    TutorialParamSetting setting;
    setting.mParamId = id;
    setting.mValue = value;
    setting.mToMapped = toMapped;
    return setting;
}

PreSignal Call(const std::string& slot, const std::string& value = {})
{
    return PreSignal{"Probe", slot, value};
}

TutorialStep Step(std::vector<TutorialParamSetting> settings, std::vector<PreSignal> signals,
                  std::string preset = {})
{
    TutorialStep step;
    step.mPreset = std::move(preset);
    step.mSettings = std::move(settings);
    step.mSignals = std::move(signals);
    return step;
}

TutorialData Tutorial(const std::string& name, std::vector<TutorialStep> steps,
                      const std::string& category = {})
{
    TutorialData tutorial;
    tutorial.mName = name;
    tutorial.mCategory = category;
    tutorial.mSteps = std::move(steps);
    return tutorial;
}

class TutorialActionTest : public ::testing::Test
{
protected:
    TutorialActionTest()
    {
        mModel.Float(kHost, "host", 0.0f).items = {"Ableton Live 11 Suite", "Reaper"};
        mModel.Float(kCutoff, "cutoff", 0.5f);
        mModel.Float(kWave, "wave", 0.0f).items = {"saw", "square", "triangle", "sine", "noise"};
        mRegistry.GetComponents()["Probe"] = &mProbe;
        mProbe.mReadValue = [this] { return mModel.mParams.at(kCutoff).value; };
    }
    ~TutorialActionTest() override { mAction.reset(); }

    TutorialAction& Make(std::vector<TutorialData> tutorials)
    {
        TutorialAction::Setup setup;
        setup.mName = "Tutorial";
        setup.mParamIds = {kHost, kCutoff, kWave};
        setup.mTutorials = std::move(tutorials);
        mAction = std::make_unique<TutorialAction>(std::move(setup), &mModel, mRegistry, &mPresets,
                                                   [this](const std::string& preset)
                                                   {
                                                       mRequests.push_back(preset);
                                                       if (mLoadsAtOnce)
                                                           mAction->PresetLoadingFinished();
                                                       return mAcceptLoads;
                                                   });
        mAction->BindComponents();
        DeclarativeUI::SignalConnector connector(*mAction, mProbe);
        for (const auto& [signal, slot] : {std::pair{"TutoLaunched", "Launched"},
                                           {"TutoLaunchedVoid", "LaunchedVoid"},
                                           {"TutoClosedVoid", "ClosedVoid"},
                                           {"TutoHelpLaunched", "HelpLaunched"}})
            EXPECT_TRUE(connector.Connect(signal, slot)) << signal;
        mProbe.mCalls.clear();
        return *mAction;
    }

    void CallSlot(const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(mAction->GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void()>>(entry.mValue)();
    }

    float Value(int id) const { return mModel.mParams.at(id).value; }
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        std::swap(calls, mProbe.mCalls);
        return calls;
    }
    bool Logged(const std::string& text) const
    {
        const std::vector<std::string> messages = mLog.Messages();
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& message)
                           { return message.find(text) != std::string::npos; });
    }

    Quenmar::Testing::SingletonLogCapture mLog;
    ParamModel mModel;
    UndoPresetManager mPresets;
    DeclarativeUI::SShared mRegistry;
    TutorialPanels mPanels{mRegistry};
    Probe mProbe;
    std::vector<std::string> mRequests;
    bool mAcceptLoads = true;
    bool mLoadsAtOnce = false;
    std::unique_ptr<TutorialAction> mAction;
};

TEST_F(TutorialActionTest, StepsForwardAndBackAndClosesPastEitherEnd)
{
    TutorialAction& action =
        Make({Tutorial("01_Tour", {Step({}, {Call("Show", "1")}), Step({}, {Call("Show", "2")}),
                                   Step({}, {Call("Show", "3")})})});
    ASSERT_TRUE(action.LaunchTutoByName("01_Tour"));
    // A launch closes first, also when nothing runs.
    EXPECT_THAT(Calls(), ElementsAre("Launched(0)", "ClosedVoid", "Launched(1)", "LaunchedVoid", "Show(1)"));
    EXPECT_EQ(action.GetCurrentIndex(), 0);
    EXPECT_EQ(action.GetStepIndex(), 0);

    struct Move
    {
        bool forward;
        int step; ///< -1: closed
        const char* call;
    };
    for (const Move& move : {Move{true, 1, "Show(2)"}, Move{true, 2, "Show(3)"}, Move{false, 1, "Show(2)"},
                             Move{false, 0, "Show(1)"}, Move{false, -1, "ClosedVoid"}})
    {
        EXPECT_TRUE(action.GoToStep(move.forward));
        EXPECT_EQ(action.GetStepIndex(), move.step) << move.call;
        EXPECT_EQ(Calls().back(), move.call);
    }
    EXPECT_EQ(action.GetCurrentIndex(), -1);

    // Next on the last step is the Close button.
    action.LoadTuto(0);
    action.GoToStep(true);
    action.GoToStep(true);
    Calls();
    EXPECT_TRUE(action.GoToStep(true));
    EXPECT_THAT(Calls(), ElementsAre("Launched(0)", "ClosedVoid"));
    EXPECT_EQ(action.GetCurrentIndex(), -1);
}

TEST_F(TutorialActionTest, ATutorialWithoutStepsClosesAtOnceAndAnUnknownNameLaunchesNothing)
{
    TutorialAction& action = Make({Tutorial("01_Empty", {})});
    EXPECT_TRUE(action.LoadTuto(0));
    EXPECT_THAT(Calls(), ElementsAre("Launched(1)", "LaunchedVoid", "Launched(0)", "ClosedVoid"));
    EXPECT_EQ(action.GetCurrentIndex(), -1);

    // The error is shown in the editor's message pop-up, which this GUI lacks.
    try
    {
        action.LaunchTutoByName("02_Missing");
        ADD_FAILURE() << "no pop-up, no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Mandatory component MessagePopup not found");
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Logged("Tutorials - [GetTutoIdFromName] Couldn't load Tutorial 02_Missing"));
}

TEST_F(TutorialActionTest, SettingsAreNormalizedOrMappedAndAFailingSlotCallStopsTheStep)
{
    TutorialAction& action =
        Make({Tutorial("01_Set", {Step({Setting(kCutoff, 0.25f, false), Setting(kWave, 2.9f, true)},
                                       {Call("Show", "5"), Call("NoSuchSlot"), Call("Show", "6")}),
                                  Step({}, {})})});
    // The step fails at its second slot call: the third is not made.
    EXPECT_FALSE(action.LoadTuto(0));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.25f);
    // A step index of a discrete parameter of five values: index 2 of 4.
    EXPECT_FLOAT_EQ(Value(kWave), 0.5f);
    EXPECT_THAT(Calls(), ElementsAre("Launched(1)", "LaunchedVoid", "Show(5)"));
    EXPECT_TRUE(Logged("Tutorials - [SendPreSignal] slot doesn't exist : NoSuchSlot"));
    // The step stays current.
    EXPECT_EQ(action.GetStepIndex(), 0);
}

TEST_F(TutorialActionTest, AStepsSettingsAndSlotCallsFollowItsPresetOnceLoaded)
{
    TutorialAction& action = Make({Tutorial(
        "01_Preset", {Step({Setting(kCutoff, 0.8f, false)}, {Call("ReadCutoff")}, "Factory/Init/Saw.cvn"),
                      Step({}, {Call("Show", "2")})})});
    ASSERT_TRUE(action.LoadTuto(0));
    EXPECT_THAT(mRequests, ElementsAre("Factory/Init/Saw.cvn"));
    EXPECT_TRUE(action.IsWaitingForPreset());
    // The loader writes the preset's values after the request returned,
    // then reports the load finished.
    mModel.mParams.at(kCutoff).value = 0.1f;
    action.PresetLoadingFinished();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.8f) << "the preset overwrote the step's setting";
    EXPECT_THAT(Calls(), ElementsAre("Launched(1)", "LaunchedVoid", "ReadCutoff(0.800000)"));
    EXPECT_FALSE(action.IsWaitingForPreset());
    // A later load (another preset chosen by the user) changes nothing of the tutorial's.
    mModel.mParams.at(kCutoff).value = 0.3f;
    action.PresetLoadingFinished();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.3f);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TutorialActionTest, WithAMessageThreadTheSettingsFollowWhatTheLoadsOwnListenersRebuild)
{
    HeldMessageThread thread;
    mPresets.SetMessageThread(&thread);
    TutorialAction& action =
        Make({Tutorial("01_Preset", {Step({Setting(kCutoff, 0.8f, false)}, {Call("ReadCutoff")}, "A.cvn"),
                                     Step({Setting(kCutoff, 0.6f, false)}, {}, "B.cvn")})});
    ASSERT_TRUE(action.LoadTuto(0));
    mModel.mParams.at(kCutoff).value = 0.1f;
    action.PresetLoadingFinished();
    // Listeners that rebuild values after a load are told after this notice.
    mModel.mParams.at(kCutoff).value = 0.2f;
    thread.RunAll();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.8f);
    EXPECT_EQ(Calls().back(), "ReadCutoff(0.800000)");

    // A step left before its posted settings run gives them up.
    ASSERT_TRUE(action.GoToStep(true));
    action.PresetLoadingFinished();
    action.CloseTuto();
    thread.RunAll();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.8f);
    mPresets.SetMessageThread(nullptr);
}

TEST_F(TutorialActionTest, APresetLoadThatFinishesInsideTheRequestOrIsRefusedOrIsLeft)
{
    const auto steps = std::vector<TutorialStep>{Step({Setting(kCutoff, 0.7f, false)}, {}, "A.cvn"),
                                                 Step({Setting(kCutoff, 0.9f, false)}, {}, "B.cvn")};
    TutorialAction& action = Make({Tutorial("01_Presets", steps)});

    // Finished inside the request: applied when the request returns.
    mLoadsAtOnce = true;
    ASSERT_TRUE(action.LoadTuto(0));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.7f);
    EXPECT_FALSE(action.IsWaitingForPreset());

    // Refused: logged, nothing set, the step fails.
    mLoadsAtOnce = false;
    mAcceptLoads = false;
    EXPECT_FALSE(action.GoToStep(true));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.7f);
    EXPECT_TRUE(Logged("Tutorials - [ExecuteAction] Couldn't load preset B.cvn"));
    EXPECT_FALSE(action.IsWaitingForPreset());

    // Closed before its preset arrived: the step's settings are dropped.
    mAcceptLoads = true;
    ASSERT_TRUE(action.GoToStep(false));
    EXPECT_TRUE(action.IsWaitingForPreset());
    action.CloseTuto();
    action.PresetLoadingFinished();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.7f);
}

TEST_F(TutorialActionTest, TheHostParameterNamesTheHelpTutorialItsSlotsLaunchAndClose)
{
    TutorialAction& action = Make({Tutorial("01_Tour", {Step({}, {})}),
                                   Tutorial("Ableton Live", {Step({}, {Call("Show", "9")})}, "Routing Help"),
                                   Tutorial("Reaper", {Step({}, {})}, "Routing Help")});
    struct HostCase
    {
        int index;
        const char* hostName;
    };
    // A text naming a known host family is shortened to the family; others are kept whole.
    for (const HostCase& host :
         {HostCase{0, "Ableton Live"}, HostCase{1, "Reaper"}, HostCase{0, "Ableton Live"}})
    {
        mModel.ChangeIndex(kHost, host.index);
        EXPECT_EQ(action.GetHostName(), host.hostName);
    }
    CallSlot("CloseTutoHelp"); // nothing runs: no close
    CallSlot("CloseTuto");     // nothing was ever launched: no close
    EXPECT_TRUE(Calls().empty());

    CallSlot("LoadTutoHelp");
    EXPECT_EQ(action.GetCurrentIndex(), 1);
    EXPECT_THAT(Calls(), ElementsAre("Launched(0)", "ClosedVoid", "Launched(1)", "LaunchedVoid",
                                     "HelpLaunched", "Show(9)"));
    CallSlot("LoadTutoHelp"); // already running
    EXPECT_TRUE(Calls().empty());

    action.LaunchTutoByName("01_Tour");
    Calls();
    CallSlot("CloseTutoHelp"); // another tutorial runs
    EXPECT_EQ(action.GetCurrentIndex(), 0);
    CallSlot("CloseTuto");
    EXPECT_EQ(action.GetCurrentIndex(), -1);
}

TEST_F(TutorialActionTest, CategoriesInOrderOfFirstAppearance)
{
    TutorialAction& action = Make({Tutorial("01_A", {}, "Basics"), Tutorial("02_B", {}, "Routing Help"),
                                   Tutorial("03_C", {}, "Basics")});
    const std::vector<TutorialAction::Category> expected = {{"Basics", {"01_A", "03_C"}},
                                                            {"Routing Help", {"02_B"}}};
    EXPECT_EQ(action.GetTutosByCategory(), expected);
    EXPECT_THAT(action.GetTutoNames(), ElementsAre("01_A", "02_B", "03_C"));
}

TEST_F(TutorialActionTest, WithoutTheStepPanelsNoStepIsShownAndWithoutTheTitleNoPanel)
{
    struct PanelCase
    {
        std::string missing;
        bool stepsRun;   ///< needs the overlay, the main and list panels and the viewport
        bool panelsShow; ///< needs the overlay, the main and list panels and the title
    };
    const PanelCase cases[] = {
        {"Tutorial_Focus", false, false},    {"Tutorial_Main", false, false}, {"Tuto_List", false, false},
        {"Tuto Text Viewport", false, true}, {"Tutorial_Title", true, false},
    };
    // A GUI built without some of its panels.
    mRegistry.SetBuildFlags(DeclarativeUI::SShared::kTolerateMissingComponents);
    for (const PanelCase& panel : cases)
    {
        SCOPED_TRACE(panel.missing);
        auto& components = mRegistry.GetComponents();
        DeclarativeUI::ISignalSlotHolder* const kept = components.at(panel.missing);
        components.erase(panel.missing);
        TutorialAction& action =
            Make({Tutorial("01_Tour", {Step({}, {Call("Show", "1")}), Step({}, {Call("Show", "2")})})});
        components[panel.missing] = kept;

        EXPECT_EQ(action.LoadTuto(0), panel.stepsRun);
        EXPECT_EQ(action.GetStepIndex(), panel.stepsRun ? 0 : -1);
        EXPECT_EQ(action.GoToStep(true), panel.stepsRun);
        EXPECT_EQ(action.GetStepIndex(), panel.stepsRun ? 1 : -1);
        const std::vector<std::string> shown = {"Launched(1)", "LaunchedVoid", "Show(1)", "Show(2)"};
        const std::vector<std::string> none = {"Launched(1)", "LaunchedVoid"};
        EXPECT_EQ(Calls(), panel.stepsRun ? shown : none);
        EXPECT_EQ(mPanels.mMain.isVisible(), panel.panelsShow);
        EXPECT_EQ(mPanels.mFocus->isVisible(), panel.panelsShow);
        action.CloseTuto();
        EXPECT_FALSE(mPanels.mMain.isVisible());
        EXPECT_FALSE(mPanels.mFocus->isVisible());
    }

    // With every panel the launch shows the overlay and the main panel; closing hides them.
    TutorialAction& action = Make({Tutorial("01_Tour", {Step({}, {})})});
    ASSERT_TRUE(action.LoadTuto(0));
    EXPECT_TRUE(mPanels.mMain.isVisible());
    EXPECT_TRUE(mPanels.mFocus->isVisible());
    EXPECT_EQ(mPanels.mTitle.GetText(), GetTutoDisplayName("01_Tour"));
    action.CloseTuto();
    EXPECT_FALSE(mPanels.mMain.isVisible());
    EXPECT_FALSE(mPanels.mFocus->isVisible());
}

/// The action as the GUI description's actions element builds it, from the
/// tutorials' own row.
class TutorialActionFactoryTest : public DeclarativeUI::Testing::NodeBuildFixture
{
protected:
    TutorialActionFactoryTest()
    {
        Resources::GetInstance().EnsureInitialized();
        mSaved = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder(mFolder.String() + "/");
        // The actions element alone: none of the tutorial's panels.
        mRegistry.SetBuildFlags(DeclarativeUI::SShared::kTolerateMissingComponents);
    }
    ~TutorialActionFactoryTest() override
    {
        mBuilder.ClearActions();
        Resources::GetInstance().SetResourcesFolder(mSaved);
    }

    void WriteTutorial(const std::string& name, const std::string& children)
    {
        mFolder.Write("gui_xml/tutorials/" + name,
                      "<?xml version=\"1.0\"?>\n<rootnode>" + children + "</rootnode>");
    }

    void BuildActions(const std::string& text) { mBuilder.BuildActionsNode(Parse(text)); }

    Quenmar::Testing::SingletonLogCapture mLog;
    Quenmar::Testing::TempFolder mFolder;
    std::string mSaved;
    ParamModel mModel;
    DeclarativeUI::TagTable mTable{{DeclarativeUI::TutorialActionTags()}};
    DeclarativeUI::NodeBuilder mBuilder{mRegistry, mTable};
};

TEST_F(TutorialActionFactoryTest, TheActionsElementBuildsTheActionWithItsCatalogue)
{
    WriteTutorial("02_Filters.xml", R"(<category title="Basics"/><screen cond="next" title="Cutoff"/>)");
    WriteTutorial("01_First_Patch.xml", R"(<category title="Basics"/><screen cond="next" title="Hello"/>
        <screen cond="next" title="Oscillators"/>)");
    BuildActions(R"(<actions><tuto_action title="Tutorial"/></actions>)");
    auto* action = dynamic_cast<TutorialAction*>(mRegistry.GetActions().at("Tutorial")->GetSlotsPart());
    ASSERT_NE(action, nullptr) << "a stand-in was built";
    EXPECT_THAT(action->GetTutoNames(), ElementsAre("01_First_Patch", "02_Filters"));
    EXPECT_TRUE(action->HasCategory());
    ASSERT_EQ(action->GetTutorials().front().mSteps.size(), 2u);
    for (const std::string& message : mLog.Messages())
        EXPECT_THAT(message, ::testing::Not(HasSubstr("not available in this build")));

    // The whole GUI loaded: the catalogue is read again (a file added since shows).
    WriteTutorial("03_Envelopes.xml", R"(<screen cond="next" title="Attack"/>)");
    mBuilder.NotifyActionsAllGuiLoaded();
    EXPECT_THAT(action->GetTutoNames(), ElementsAre("01_First_Patch", "02_Filters", "03_Envelopes"));
}

/// The pre-signals a step fires are the action's own: its signal table, as the
/// GUI build registers it, makes each type's on first request and keeps it,
/// and a step's send leaves no connection in it.
TEST_F(TutorialActionFactoryTest, TheActionsSignalTableHoldsThePreSignalsOfItsSteps)
{
    WriteTutorial("01_Tour.xml", R"(<screen cond="next" title="One"><signal dest="Tutorial" slot="CloseTuto"/>
        </screen>)");
    BuildActions(R"(<actions><tuto_action title="Tutorial"/></actions>)");
    DeclarativeUI::ISignalSlotHolder& holder = *mRegistry.GetActions().at("Tutorial");
    auto* action = dynamic_cast<TutorialAction*>(holder.GetSlotsPart());
    ASSERT_NE(action, nullptr);
    DeclarativeUI::Signals& table = *holder.GetSignalsPart();
    ASSERT_EQ(&table, static_cast<DeclarativeUI::Signals*>(action));

    const std::pair<const char*, DeclarativeUI::SignatureType> kinds[] = {
        {"void", DeclarativeUI::e_void_void},
        {"int_float", DeclarativeUI::e_void_int_float},
        {"string_int", DeclarativeUI::e_void_string_int},
        {"double_int", DeclarativeUI::e_void_double_int},
    };
    for (const auto& [key, type] : kinds)
    {
        DeclarativeUI::SignalSlotEntry first;
        ASSERT_TRUE(table.GetSignal(std::string("__Internal_PreAction") + key, first)) << key;
        EXPECT_EQ(first.mType, type) << key;
    }
    // Made once, then the same signal whenever it is asked for.
    using VoidSignal = boost::signals2::signal<void()>*;
    DeclarativeUI::SignalSlotEntry first;
    DeclarativeUI::SignalSlotEntry again;
    ASSERT_TRUE(table.GetSignal("__Internal_PreActionvoid", first));
    ASSERT_TRUE(table.GetSignal("__Internal_PreActionvoid", again));
    EXPECT_EQ(boost::any_cast<VoidSignal>(again.mValue), boost::any_cast<VoidSignal>(first.mValue));
    DeclarativeUI::SignalSlotEntry none;
    EXPECT_FALSE(table.GetSignal("__Internal_PreActionbytes", none));
    EXPECT_FALSE(table.GetSignal("__Internal_PreAction", none));

    // A step's slot call goes through the action's table and leaves it as it was.
    action->LoadTuto(0);
    ASSERT_EQ(action->GetCurrentIndex(), 0);
    EXPECT_TRUE(action->SendPreSignal({"Tutorial", "CloseTuto", ""}));
    EXPECT_EQ(action->GetCurrentIndex(), -1);
    EXPECT_TRUE(table.GetConnections().empty());
}

TEST_F(TutorialActionFactoryTest, TheHostParameterIsBoundFirstAndUnresolvedCountsAsZeroWhenTolerant)
{
    constexpr int kHostId = 7;
    mModel.Float(0, "first", 0.0f);
    mModel.Float(kHostId, "Host", 0.0f).items = {"Reaper"};
    mRegistry.SetParamControllerGenerator(&mModel);
    mRegistry.SetParamIdResolver([](const std::string&, const std::string& name, bool&)
                                 { return name == "Host" ? kHostId : -1; });
    struct HostCase
    {
        const char* name;
        bool tolerant;
        const char* param;
        std::vector<int> bound;
    };
    const HostCase cases[] = {
        {"resolved", false, "Host", {kHostId}},
        {"resolved, tolerant", true, "Host", {kHostId}},
        {"unresolved, tolerant", true, "NoSuchParam", {0}},
        {"unresolved", false, "NoSuchParam", {}},
    };
    for (const HostCase& host : cases)
    {
        SCOPED_TRACE(host.name);
        mBuilder.ClearActions();
        mRegistry.SetBuildFlags(host.tolerant ? DeclarativeUI::SShared::kTolerateMissingComponents : 0u);
        BuildActions(std::string(R"(<actions><tuto_action title="Tutorial" param=")") + host.param +
                     "\"/></actions>");
        auto* action = dynamic_cast<TutorialAction*>(mRegistry.GetActions().at("Tutorial")->GetSlotsPart());
        ASSERT_NE(action, nullptr);
        std::vector<int> bound;
        for (std::size_t index = 0; index < action->GetEntryCount(); ++index)
            bound.push_back(action->GetEntry(index).paramId);
        EXPECT_EQ(bound, host.bound);
    }
}

TEST_F(TutorialActionTest, EachStepClosesTheOpenPanelsAndTheRunningOverlayTakesTheKeys)
{
    DeclarativeUI::SmartComponent root(std::string(DeclarativeUI::kRootComponentName));
    ATopLevelComponent popup("Popup", 0);
    root.addChildComponent(popup);
    mRegistry.GetComponents()[std::string(DeclarativeUI::kRootComponentName)] = &root;
    TutorialAction& action = Make({Tutorial("01_Tour", {Step({}, {}), Step({}, {})})});
    mPanels.mFocus->WatchTopLevelComponents();
    popup.setVisible(true);
    ASSERT_TRUE(action.LoadTuto(0));
    EXPECT_FALSE(popup.isVisible()) << "the first step closes what was open";
    EXPECT_TRUE(mPanels.mFocus->isVisible());
    EXPECT_TRUE(mPanels.mFocus->getWantsKeyboardFocus());
    popup.setVisible(true);
    ASSERT_TRUE(action.GoToStep(true));
    EXPECT_FALSE(popup.isVisible()) << "a panel opened during a step closes with it";
    action.CloseTuto();
    EXPECT_FALSE(mPanels.mFocus->isVisible());
    EXPECT_FALSE(mPanels.mFocus->getWantsKeyboardFocus());
    mRegistry.GetComponents().erase(std::string(DeclarativeUI::kRootComponentName));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
