// The view-linked actions on three continuous gains, two discrete selectors
// and a switch: how a change is passed on in each mode, what a switch of the
// link does, the gates that stop it, the groups, and the descriptions they
// refuse.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/ViewLinked.h"
#include "actions/ViewLinkedGroup.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using DeclarativeUI::SignalSlotEntry;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::StartsWith;

constexpr int kFirst = 1;
constexpr int kSecond = 2;
constexpr int kThird = 3;
constexpr int kFourSteps = 4;
constexpr int kEightSteps = 5;
constexpr int kSwitch = 6;
constexpr float kTolerance = 1e-5f;

const char* const kGains =
    R"(<multiple_params param="a"/><multiple_params param="b"/><multiple_params param="c"/>)";
const char* const kSelectors = R"(<multiple_params param="d4"/><multiple_params param="d8"/>)";

class ViewLinkedTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    ViewLinkedTest()
    {
        mModel.Float(kFirst, "a", 0.25f);
        mModel.Float(kSecond, "b", 0.5f);
        mModel.Float(kThird, "c", 0.75f);
        mModel.Float(kFourSteps, "d4", 0.0f).items = {"1", "2", "3", "4"};
        mModel.Float(kEightSteps, "d8", 0.0f).items = {"1", "2", "3", "4", "5", "6", "7", "8"};
        mModel.Float(kSwitch, "switch", 0.0f).items = {"off", "on"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mPresets.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mPresets);
    }
    ~ViewLinkedTest() override
    {
        mConnection.disconnect();
        mAction.reset();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    template <class Action>
    Action& Build(const std::string& tag, const std::string& attributes, const std::string& binding)
    {
        mConnection.disconnect();
        mAction.reset();
        Node& element = Parse("<" + tag + " " + attributes + ">" + binding + "</" + tag + ">");
        mAction = mBuilder.CreateAction(element, tag, "link");
        auto* action = dynamic_cast<Action*>(mAction.get());
        if (action == nullptr)
            throw std::runtime_error("no " + tag);
        return *action;
    }
    ViewLinked& Linked(const std::string& attributes, const std::string& binding = kGains)
    {
        ViewLinked& link = Build<ViewLinked>("view_linked", attributes, binding);
        SignalSlotEntry entry;
        if (!link.GetSignal("IsLinkedAlready", entry))
            throw std::runtime_error("no signal");
        mConnection = boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
                          ->connect([this](int index) { mHeard.push_back(index); });
        return link;
    }
    template <class... Args> void Call(DeclarativeUI::Slots& action, const std::string& slot, Args... args)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(action.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }
    void Set(std::vector<float> values)
    {
        for (std::size_t index = 0; index < values.size(); ++index)
            mModel.mParams.at(kFirst + static_cast<int>(index)).value = values[index];
    }
    std::vector<float> Gains() const { return {Value(kFirst), Value(kSecond), Value(kThird)}; }
    float Value(int id) const { return mModel.mParams.at(id).value; }
    std::string Refusal(const std::string& tag, const std::string& attributes, const std::string& binding)
    {
        return ErrorOf(
            [&]
            {
                mBuilder.CreateAction(Parse("<" + tag + " " + attributes + ">" + binding + "</" + tag + ">"),
                                      tag, "link");
            });
    }

    ParamModel mModel;
    UndoHistory mUndo;
    UndoPresetManager mPresets;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
    boost::signals2::connection mConnection;
    std::vector<int> mHeard;
};

TEST_F(ViewLinkedTest, AChangeIsPassedOnByTheMode)
{
    const struct
    {
        std::string mode;
        std::vector<float> before;
        int changed;
        float value;
        std::vector<float> after;
    } cases[] = {
        {"notified", {0.2f, 0.5f, 0.8f}, kSecond, 0.7f, {0.7f, 0.7f, 0.7f}},
        {"increasing", {0.2f, 0.5f, 0.8f}, kFirst, 0.6f, {0.6f, 0.6f, 0.8f}},
        {"increasing", {0.2f, 0.5f, 0.8f}, kThird, 0.1f, {0.1f, 0.1f, 0.1f}},
        {"increasing", {0.2f, 0.5f, 0.8f}, kSecond, 0.3f, {0.2f, 0.3f, 0.8f}},
    };
    for (const auto& entry : cases)
    {
        Set(entry.before);
        Linked(R"(mode=")" + entry.mode + R"(")");
        mModel.ClearWrites();
        mModel.Change(entry.changed, entry.value);
        EXPECT_THAT(Gains(),
                    ElementsAre(FloatNear(entry.after[0], kTolerance), FloatNear(entry.after[1], kTolerance),
                                FloatNear(entry.after[2], kTolerance)))
            << entry.mode << " " << entry.changed;
        // The changed parameter is never written back, the others at most once.
        EXPECT_TRUE(mModel.mParams.at(entry.changed).writes.empty()) << entry.mode;
        for (int id = kFirst; id <= kThird; ++id)
            EXPECT_LE(mModel.mParams.at(id).writes.size(), 1u) << entry.mode << " " << id;
    }
    // Discrete order: the 8-step selector follows the 4-step one by index, not by value.
    Linked(R"(mode="discrete-increasing")", kSelectors);
    mModel.mParams.at(kEightSteps).value = 1.0f / 8.0f;
    mModel.Change(kFourSteps, 1.0f);
    EXPECT_FLOAT_EQ(Value(kEightSteps), 3.0f / 8.0f);
    // Lowering the second below the first moves the first down to its index.
    mModel.Change(kEightSteps, 0.0f);
    EXPECT_FLOAT_EQ(Value(kFourSteps), 0.0f);
}

TEST_F(ViewLinkedTest, SwitchingTheLinkOnAlignsByAffinity)
{
    const struct
    {
        std::string affinity;
        std::vector<float> after;
    } cases[] = {
        {"min", {0.1f, 0.1f, 0.1f}},
        {"max", {0.9f, 0.9f, 0.9f}},
        // Each default passed on in list order: the last one wins.
        {"reset", {0.75f, 0.75f, 0.75f}},
        // No affinity: the list leads in order, the first value reaches all.
        {"", {0.3f, 0.3f, 0.3f}},
    };
    for (const auto& entry : cases)
    {
        Set({0.3f, 0.1f, 0.9f});
        const std::string affinity =
            entry.affinity.empty() ? "" : R"(link-affinity=")" + entry.affinity + R"(")";
        ViewLinked& link = Linked(R"(start-as-unlinked="true" )" + affinity);
        EXPECT_FALSE(link.IsLinkActive());
        // Starting unlinked changes no value.
        EXPECT_THAT(Gains(), ElementsAre(0.3f, 0.1f, 0.9f)) << entry.affinity;
        Call(link, "ToggleLinkedViewActive", 1);
        EXPECT_THAT(Gains(),
                    ElementsAre(FloatNear(entry.after[0], kTolerance), FloatNear(entry.after[1], kTolerance),
                                FloatNear(entry.after[2], kTolerance)))
            << entry.affinity;
    }
}

TEST_F(ViewLinkedTest, SwitchingOffResetsTheListedPositionsAndOnlyARealSwitchActs)
{
    Set({0.3f, 0.1f, 0.9f});
    ViewLinked& link = Linked(R"(rst-on-unlink="0;2" ignore-updates-condition="1" idx="4")");
    mModel.ClearWrites();
    // The current state again: nothing written, nothing heard.
    Call(link, "ToggleLinkedViewActive", 1);
    EXPECT_TRUE(mHeard.empty());
    EXPECT_TRUE(mModel.mParams.at(kFirst).writes.empty());
    Call(link, "ToggleLinkedViewActive", 0);
    EXPECT_THAT(Gains(), ElementsAre(0.25f, 0.1f, 0.75f));
    EXPECT_THAT(mHeard, ElementsAre(4));
    Call(link, "ToggleLinkedViewActive", 0);
    EXPECT_THAT(mHeard, ElementsAre(4));
    // Unlinked: a change stays where it is made.
    mModel.Change(kSecond, 0.6f);
    EXPECT_THAT(Gains(), ElementsAre(0.25f, 0.6f, 0.75f));
}

TEST_F(ViewLinkedTest, GatesStopTheLink)
{
    // A preset being loaded.
    ViewLinked& loading = Linked("");
    mPresets.mLoading = true;
    mModel.Change(kFirst, 0.9f);
    EXPECT_THAT(Gains(), ElementsAre(0.9f, 0.5f, 0.75f));
    mPresets.mLoading = false;

    // The update condition: only "CheckLink" with its own index closes it.
    Set({0.25f, 0.5f, 0.75f});
    ViewLinked& condition = Linked(R"(ignore-updates-condition="1" idx="2")");
    Call(condition, "CheckLink", 1, 1);
    mModel.Change(kFirst, 0.4f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.4f);
    Call(condition, "CheckLink", 2, 1);
    mModel.Change(kFirst, 0.6f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.4f);
    Call(condition, "CheckLink", 2, 0);
    mModel.Change(kFirst, 0.7f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.7f);

    // A condition of another value is not in use: "CheckLink" does nothing.
    ViewLinked& unused = Linked(R"(ignore-updates-condition="0" idx="2")");
    Call(unused, "CheckLink", 2, 1);
    mModel.Change(kFirst, 0.2f);
    EXPECT_FLOAT_EQ(Value(kThird), 0.2f);

    // A member whose notification is off passes nothing on and receives nothing;
    // indexes outside the list change nothing.
    Set({0.25f, 0.5f, 0.75f});
    ViewLinked& notify = Linked("");
    Call(notify, "Parameter_NotifyIdx", 2, 0);
    Call(notify, "Parameter_NotifyIdx", 7, 0);
    Call(notify, "Parameter_NotifyIdx", -1, 0);
    mModel.Change(kThird, 0.1f);
    EXPECT_THAT(Gains(), ElementsAre(0.25f, 0.5f, 0.1f));
    mModel.Change(kFirst, 0.8f);
    EXPECT_THAT(Gains(), ElementsAre(0.8f, 0.8f, 0.1f));
    (void)loading;
}

TEST_F(ViewLinkedTest, TheControllingParameterSwitchesTheLink)
{
    ViewLinkedControlled& link =
        Build<ViewLinkedControlled>("view_linked_controlled", R"(param="switch")", kGains);
    EXPECT_EQ(link.GetControlParamId(), kSwitch);
    EXPECT_THAT(link.GetLinkedParamIds(), ElementsAre(kFirst, kSecond, kThird));
    // Linked from the start: the switch's value at build time does not count.
    mModel.Change(kFirst, 0.4f);
    EXPECT_THAT(Gains(), ElementsAre(0.4f, 0.4f, 0.4f));
    mModel.Change(kSwitch, 0.0f);
    EXPECT_FALSE(link.IsLinkActive());
    mModel.Change(kFirst, 0.9f);
    EXPECT_THAT(Gains(), ElementsAre(0.9f, 0.4f, 0.4f));
    // A preset being loaded still switches it, but passes nothing on.
    mPresets.mLoading = true;
    mModel.Change(kSwitch, 1.0f);
    EXPECT_TRUE(link.IsLinkActive());
    EXPECT_THAT(Gains(), ElementsAre(0.9f, 0.4f, 0.4f));
    mPresets.mLoading = false;
    // The switch's own change is never passed on to the gains.
    EXPECT_TRUE(mModel.mParams.at(kSwitch).writes.empty());
    mModel.Change(kSecond, 0.2f);
    EXPECT_THAT(Gains(), ElementsAre(0.2f, 0.2f, 0.2f));
    EXPECT_FLOAT_EQ(Value(kSwitch), 1.0f);
}

TEST_F(ViewLinkedTest, FaultyDescriptionsAreRefused)
{
    const struct
    {
        std::string tag;
        std::string attributes;
        std::string binding;
        std::string message;
    } cases[] = {
        {"view_linked", R"(mode="sideways")", kGains, "Unknown mode sideways for ViewLinked"},
        {"view_linked", R"(link-affinity="Min")", kGains, "Unknown affinity Min for ViewLinked"},
        {"view_linked", R"(rst-on-unlink="0;3")", kGains,
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"view_linked", R"(rst-on-unlink="-1")", kGains,
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"view_linked", R"(ignore-updates-condition="1")", kGains,
         "[ViewLinked] link have ignore-updates-condition attribute set to 1 but no idx is set. "},
        {"view_linked", R"(mode="discrete-increasing")", kGains,
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
        // The switch counts: it takes the last position of the binding.
        {"view_linked_controlled", R"(param="switch" rst-on-unlink="3")", kGains, ""},
        {"view_linked_controlled", R"(param="switch" rst-on-unlink="4")", kGains,
         "[ViewLinked] Resettable idx bigger than param list size."},
        {"view_linked_controlled", R"(param="switch" mode="discrete-increasing")", kSelectors, ""},
        {"view_linked_controlled", R"(param="switch" mode="discrete-increasing")", kGains,
         "Trying to use the discrete inscreasing mode with non discrete parameters"},
    };
    for (const auto& entry : cases)
    {
        const std::string error = Refusal(entry.tag, entry.attributes, entry.binding);
        if (entry.message.empty())
            EXPECT_EQ(error, "") << entry.attributes;
        else
            EXPECT_THAT(error, StartsWith(entry.message)) << entry.attributes;
    }
    EXPECT_THAT(Refusal("view_linked", R"(start-as-unlinked="maybe")", kGains),
                StartsWith("Invalid argument for attribute start-as-unlinked"));
    // Without its own parameter the controlled link has nothing to switch it.
    EXPECT_THROW(mBuilder.CreateAction(
                     Parse(std::string("<view_linked_controlled>") + kGains + "</view_linked_controlled>"),
                     "view_linked_controlled", "link"),
                 std::runtime_error);
}

TEST_F(ViewLinkedTest, GroupsCopyTheirMembersValues)
{
    const char* const binding = R"(<multiple_params param="a"/><multiple_params param="b"/>
        <multiple_params param="c"/><multiple_params param="d4"/>)";
    ViewLinkedGroup& group = Build<ViewLinkedGroup>("view_linked_group", R"(mode="bogus")", binding);
    // Every member starts in no group.
    mModel.Change(kFirst, 0.1f);
    EXPECT_THAT(Gains(), ElementsAre(0.1f, 0.5f, 0.75f));
    for (const auto& [position, number] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 0}, {4, 2}, {-1, 2}})
        Call(group, "ChangeGroupValue", position, number);
    EXPECT_THAT(group.GetGroups(), ElementsAre(std::pair{kFirst, 1}, std::pair{kSecond, 1},
                                               std::pair{kThird, 2}, std::pair{kFourSteps, 0}));
    mModel.Change(kSecond, 0.6f);
    EXPECT_THAT(Gains(), ElementsAre(0.6f, 0.6f, 0.75f));
    EXPECT_FLOAT_EQ(Value(kFourSteps), 0.0f);
    mModel.Change(kFourSteps, 1.0f);
    EXPECT_THAT(Gains(), ElementsAre(0.6f, 0.6f, 0.75f));
    // Suspended by the slot, then by the chosen key only.
    Call(group, "SuspendLinks", 1);
    mModel.Change(kFirst, 0.3f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.6f);
    Call(group, "SuspendLinks", 0);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    mModel.Change(kFirst, 0.4f);
    EXPECT_FLOAT_EQ(Value(kSecond), 0.4f);
}

TEST_F(ViewLinkedTest, OffsetGroupsMoveTogetherAndKeepTheirDistance)
{
    mModel.mParams.at(kFirst).value = 0.5f;
    mModel.mParams.at(kSecond).value = 0.9f;
    const char* const binding = R"(<multiple_params param="a"/><multiple_params param="b"/>)";
    ViewLinkedGroup& group =
        Build<ViewLinkedGroup>("view_linked_group", R"(mode="offset" suspend-link="shift")", binding);
    Call(group, "ChangeGroupValue", 0, 1);
    Call(group, "ChangeGroupValue", 1, 1);
    mModel.Change(kFirst, 0.8f);
    EXPECT_FLOAT_EQ(Value(kSecond), 1.0f);
    EXPECT_NEAR(group.GetOffsets()[1].second, 1.2f, kTolerance);
    mModel.Change(kFirst, 0.5f);
    EXPECT_NEAR(Value(kSecond), 0.9f, kTolerance);
    // Held Shift: the moved member alone, and its distance to the other changes.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    mModel.Change(kFirst, 0.3f);
    EXPECT_NEAR(Value(kSecond), 0.9f, kTolerance);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    mModel.Change(kFirst, 0.4f);
    EXPECT_NEAR(Value(kSecond), 1.0f, kTolerance);
    // Another key does not suspend it.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::altModifier);
    mModel.Change(kFirst, 0.3f);
    EXPECT_NEAR(Value(kSecond), 0.9f, kTolerance);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
