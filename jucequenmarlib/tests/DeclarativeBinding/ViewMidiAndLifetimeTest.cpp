#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basictools/tests/ExceptionTestSupport.h"
#include "FakeParameterController.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/IViewOwner.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiAssignable.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

using Quenmar::Testing::ThrownMessage;
using Testing::FakeParameterController;

/// A controller whose MIDI flags the test chooses.
class FlaggedController : public FakeParameterController
{
public:
    FlaggedController(int id, bool assignable) : FakeParameterController(id, {}), mAssignable(assignable) {}
    bool IsMidiAssignable() const override { return mAssignable; }
    bool IsRealTimeMidi() const override { return true; }

private:
    bool mAssignable;
};

class FlaggedGenerator : public IParameterControllerGenerator
{
public:
    std::unique_ptr<IParameterController> CreateParamController(int id, IViewOwner*,
                                                                IViewControlled*) override
    {
        return std::make_unique<FlaggedController>(id, mAssignable);
    }
    void RetargetParamController(IParameterController&, int, IViewControlled*) override {}
    bool mAssignable = true;
};

/// A manager whose current configuration the test fills.
class ConfigManager : public IMidiAssignmentManager
{
public:
    bool IsChannelPressure(int32_t) const override { return false; }
    bool IsPitchBend(int32_t) const override { return false; }
    bool CheckAssignmentLimits(int32_t channels, int32_t perChannel) const override
    {
        return channels == 16 && perChannel == 130;
    }
    bool IsMidiLearnActive() const override { return false; }
    void SetMidiLearnActive(bool) override {}
    int32_t GetMidiLearnParamId() const override { return -1; }
    void SetMidiLearnParamId(int32_t, bool) override {}
    int32_t GetMidiLearnActiveParamId() const override { return -1; }
    int32_t GetAssignmentNotificationParamId() const override { return -1; }
    std::string GetParamName(int32_t) const override { return {}; }

    void AssignCC(int32_t controller, int32_t paramId)
    {
        mConfig.SetName("Mine", false);
        mConfig.AssignCC(controller, 0, paramId, false, false);
        AddOrReplaceMIDIConfig(mConfig.GetKey(), mConfig, false);
        SetCurrentMidiConfigName(mConfig.GetKey());
    }
    /// A slot the parameter shares with others.
    void AssignSharedCC(int32_t controller, int32_t paramId)
    {
        mConfig.SetName("Mine", false);
        mConfig.AssignCC(controller, 0, paramId, false, false);
        mConfig.SetNonExclusive(controller, 0, true);
        AddOrReplaceMIDIConfig(mConfig.GetKey(), mConfig, false);
        SetCurrentMidiConfigName(mConfig.GetKey());
    }

private:
    MidiAssignmentConfig mConfig;
};

class CountingParent : public MidiAssignable::IParent
{
public:
    void RepaintForAssignment() override { ++mRepaints; }
    bool IsEnabledForAssignment() const override { return mEnabled; }
    int mRepaints = 0;
    bool mEnabled = true;
};

/// A controller with every capability, so that each mode can tint.
class CapableController : public FakeParameterController
{
public:
    CapableController(int id, bool assignable) : FakeParameterController(id, {}), mAssignable(assignable) {}
    bool IsMidiAssignable() const override { return mAssignable; }
    bool IsRealTimeMidi() const override { return true; }
    bool IsParamTransferTarget() const override { return true; }
    bool IsMacroMappable() const override { return true; }

private:
    bool mAssignable;
};

/// The widget side: named tables and the owner link, outliving its view.
class Widget : public IViewOwner, public ISignalSlotHolder
{
public:
    std::string GetViewOwnerName() const override { return "Knob1"; }
    void SetViewControlled(IViewControlled* view) override { mView = view; }
    Signals* GetSignalsPart() override { return &mSignals; }
    Slots* GetSlotsPart() override { return &mSlots; }

    IViewControlled* mView = nullptr;
    Signals mSignals;
    Slots mSlots;
};

/// Records what the model tells it, in storage that outlives it.
class RecordingView : public IViewControlled
{
public:
    RecordingView(IParameterControllerGenerator* generator, const std::vector<int>& ids, IViewOwner* owner,
                  std::vector<int>& updates)
        : IViewControlled(generator, ids, owner), mUpdates(updates)
    {
    }
    void UpdateViewFromModel(int paramId) override { mUpdates.push_back(paramId); }

private:
    std::vector<int>& mUpdates;
};

TEST(ViewMidiAssignables, InitialisationReadsTheControllerAndTheCurrentAssignment)
{
    struct Case
    {
        const char* name;
        bool controllerAssignable;
        bool withAssignment;
        bool expectAssignable;
        int expectController;
        int expectRepaints;
    };
    const Case cases[] = {
        {"assignable, assigned to CC 74", true, true, true, 74, 1},
        {"assignable, nothing assigned", true, false, true, MidiAssignable::kNoController, 1},
        {"not assignable, assigned: the assignment is still read", false, true, false, 74, 0},
        {"not assignable, nothing assigned", false, false, false, MidiAssignable::kNoController, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        FlaggedGenerator generator;
        generator.mAssignable = test.controllerAssignable;
        ConfigManager manager;
        if (test.withAssignment)
            manager.AssignCC(74, 12);
        Widget widget;
        std::vector<int> updates;
        RecordingView view(&generator, {-1, 12}, &widget, updates);
        CountingParent parent;
        view.InitMidiAssignables(&manager, &parent);

        const MidiAssignable& handle = view.GetMidiAssignable(12);
        EXPECT_EQ(&handle, &view.GetEntry(1).midiAssignable);
        EXPECT_EQ(view.GetEntry(1).controller->GetMidiAssignable(), &handle);
        EXPECT_EQ(handle.GetManager(), &manager);
        EXPECT_EQ(handle.GetParent(), &parent);
        EXPECT_EQ(handle.IsAssignable(), test.expectAssignable);
        EXPECT_EQ(handle.GetAssignedController(), test.expectController);
        EXPECT_TRUE(handle.IsRealTimeMidi());
        EXPECT_EQ(parent.mRepaints, test.expectRepaints);
        // The entry without a controller is left alone.
        EXPECT_EQ(view.GetEntry(0).midiAssignable.GetManager(), nullptr);
    }
}

TEST(ViewMidiAssignables, LookupsAndErrors)
{
    FlaggedGenerator generator;
    Widget widget;
    std::vector<int> updates;
    RecordingView view(&generator, {12, 13}, &widget, updates);
    EXPECT_EQ(&view.GetMidiAssignable(13), &view.GetEntry(1).midiAssignable);
    EXPECT_EQ(&view.GetMidiAssignable(99), &view.GetEntry(0).midiAssignable) << "unbound id: the first entry";

    ConfigManager manager;
    EXPECT_EQ(ThrownMessage([&] { view.InitMidiAssignables(&manager, nullptr); }),
              "Cannot have a parent null");
    // Entries without a controller need no parent.
    RecordingView unbound(&generator, {-1}, nullptr, updates);
    EXPECT_NO_THROW(unbound.InitMidiAssignables(&manager, nullptr));

    RecordingView empty(&generator, std::vector<int>{}, &widget, updates);
    EXPECT_EQ(ThrownMessage([&] { empty.GetMidiAssignable(12); }),
              "Calling GetMidiAssignable on IViewControlled \"Knob1\" with no parameters.");
}

TEST(ViewMidiAssignables, ControllersFollowTheirHandleWhenEntriesAreAddedOrRebound)
{
    FlaggedGenerator generator;
    Widget widget;
    std::vector<int> updates;
    RecordingView view(&generator, {12}, &widget, updates);
    CountingParent parent;
    ConfigManager manager;
    view.InitMidiAssignables(&manager, &parent);
    // Appending entries may move the first one: its controller follows.
    view.Init({13, 14, 15, 16});
    EXPECT_EQ(view.GetEntry(0).controller->GetMidiAssignable(), &view.GetEntry(0).midiAssignable);
    view.SetParamIdAtIdx(1, 20);
    EXPECT_EQ(view.GetEntry(1).controller->GetMidiAssignable(), &view.GetEntry(1).midiAssignable);
}

/// Ways a slot of a view can still be reached after the view is gone.
struct LateCall
{
    const char* name;
    std::function<void(Widget&, std::function<void()>&)> prepare;
};

TEST(ViewSlotLifetime, ASlotOfADestroyedViewDoesNothing)
{
    using IntSignal = boost::signals2::signal<void(int)>;
    const LateCall calls[] = {
        {"a connection made while the view lived",
         [](Widget& widget, std::function<void()>& late)
         {
             auto signal = std::make_shared<IntSignal>();
             auto source = std::make_shared<Signals>();
             source->RegisterSignal("Changed", signal.get());
             SignalConnector connector(*source, widget.mSlots);
             ASSERT_TRUE(connector.Connect("Changed", "SwitchParam"));
             late = [signal, source] { (*signal)(1); };
         }},
        {"a copy of the slot taken while the view lived",
         [](Widget& widget, std::function<void()>& late)
         {
             SignalSlotEntry entry;
             ASSERT_TRUE(widget.mSlots.GetSlot("SwitchParam", entry));
             auto slot = boost::any_cast<std::function<void(int)>>(entry.mValue);
             late = [slot] { slot(1); };
         }},
        {"a connection made after the view was gone",
         [](Widget& widget, std::function<void()>& late)
         {
             late = [&widget]
             {
                 IntSignal signal;
                 Signals source;
                 source.RegisterSignal("Changed", &signal);
                 SignalConnector connector(source, widget.mSlots);
                 connector.Connect("Changed", "SwitchParam");
                 signal(1);
             };
         }},
    };
    for (const LateCall& call : calls)
    {
        SCOPED_TRACE(call.name);
        Testing::FakeControllerGenerator generator;
        Widget widget;
        std::vector<int> updates;
        auto view = std::make_unique<RecordingView>(&generator, std::vector<int>{12, 13}, &widget, updates);
        ASSERT_TRUE(view->OnSlotRequested(widget, "SwitchParam"));
        std::function<void()> late;
        call.prepare(widget, late);
        view.reset();
        EXPECT_EQ(widget.mView, nullptr);
        updates.clear();
        late();
        EXPECT_TRUE(updates.empty()) << "the destroyed view was called";
    }
}

/// Signals on its destruction, as a widget's member or base may do while the
/// widget is torn down.
struct DestructionSignal
{
    ~DestructionSignal() { mSignal(1); }
    boost::signals2::signal<void(int)> mSignal;
};

/// A widget with its view mixed in, as SmartViewOwner documents the bases:
/// the tables first, the view last, so the view dies before the tables end
/// their connections. A base between them signals while the view is gone.
class MixedWidget : public Widget, public DestructionSignal, public RecordingView
{
public:
    MixedWidget(IParameterControllerGenerator& generator, std::vector<int>& updates)
        : RecordingView(&generator, {12, 13}, this, updates)
    {
    }
};

TEST(ViewSlotLifetime, AMixedInViewIsNotCalledWhileItsWidgetIsTornDown)
{
    Testing::FakeControllerGenerator generator;
    std::vector<int> updates;
    auto widget = std::make_unique<MixedWidget>(generator, updates);
    ASSERT_TRUE(widget->OnSlotRequested(*widget, "SwitchParam"));
    Signals source;
    source.RegisterSignal("Destroyed", &widget->mSignal);
    SignalConnector connector(source, widget->mSlots);
    ASSERT_TRUE(connector.Connect("Destroyed", "SwitchParam"));
    updates.clear();
    widget.reset();
    EXPECT_TRUE(updates.empty()) << "the destroyed view was called";
}

TEST(ViewSlotLifetime, TheWidgetsTableForgetsTheSignalsOfADestroyedView)
{
    Testing::FakeControllerGenerator generator;
    Widget widget;
    std::vector<int> updates;
    auto view = std::make_unique<RecordingView>(&generator, std::vector<int>{12}, &widget, updates);
    const char* names[] = {"ParameterValueChanged", "ParameterValueChangedWithParamId",
                           "DiscreteParameterValueChanged"};
    for (const char* name : names)
        ASSERT_TRUE(view->OnSignalRequested(widget, name)) << name;
    // The view's signals live in one table only.
    Widget other;
    EXPECT_FALSE(view->OnSignalRequested(other, "ParameterValueChanged"));
    view.reset();
    for (const char* name : names)
    {
        SignalSlotEntry entry;
        EXPECT_FALSE(widget.mSignals.GetSignal(name, entry)) << name << " still points at the destroyed view";
    }
}

TEST(ViewSlotLifetime, ASlotOfALiveViewWorks)
{
    Testing::FakeControllerGenerator generator;
    Widget widget;
    std::vector<int> updates;
    RecordingView view(&generator, {12, 13}, &widget, updates);
    ASSERT_TRUE(view.OnSlotRequested(widget, "SwitchParam"));
    SignalSlotEntry entry;
    ASSERT_TRUE(widget.mSlots.GetSlot("SwitchParam", entry));
    boost::any_cast<std::function<void(int)>>(entry.mValue)(1);
    EXPECT_EQ(updates, std::vector<int>{13});
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

// The tint and outline of a control while the user assigns controls: MIDI learn tints assigned
// controls red and unassigned ones blue-violet, the control waiting for learn is outlined; the
// other modes choose by their own selection; later rules win; a disabled control or no active
// mode shows nothing; a control that cannot be assigned is not tinted by MIDI learn.
TEST(MidiLearnOverlay, ColourAndOutlineFollowTheModes)
{
    using Mode = MidiAssignable::Mode;
    constexpr uint32_t kRed = MidiAssignable::kAssignedColour;
    constexpr uint32_t kViolet = MidiAssignable::kUnassignedColour;
    constexpr uint32_t kNone = MidiAssignable::kNoColour;
    struct Case
    {
        const char* name;
        bool assignable;
        bool assigned;
        bool enabled;
        bool learn;
        bool learnSelected;
        std::vector<Mode> modes;
        bool bSelected;
        bool cSelected;
        uint32_t colour;
        bool overlay;
        bool outline;
    };
    const std::vector<Case> cases = {
        {"no mode", true, true, true, false, false, {}, false, false, kNone, false, false},
        {"learn, assigned", true, true, true, true, false, {}, false, false, kRed, true, false},
        {"learn, unassigned", true, false, true, true, false, {}, false, false, kViolet, true, false},
        {"learn, waiting for learn", true, false, true, true, true, {}, false, false, kViolet, true, true},
        {"learn, disabled", true, true, false, true, false, {}, false, false, kNone, false, false},
        {"learn, not assignable", false, true, true, true, false, {}, false, false, kNone, true, false},
        {"mode A, not selected",
         true,
         true,
         true,
         false,
         false,
         {Mode::A},
         false,
         false,
         kViolet,
         true,
         false},
        {"mode B, selected", true, false, true, false, false, {Mode::B}, true, false, kRed, true, true},
        {"learn wins over mode B", true, true, true, true, false, {Mode::B}, false, false, kRed, true, false},
        {"mode C wins over learn",
         true,
         true,
         true,
         true,
         false,
         {Mode::C},
         false,
         false,
         kViolet,
         true,
         false},
        {"mode C, selected", true, false, true, false, false, {Mode::C}, false, true, kRed, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ConfigManager manager;
        if (test.assigned)
            manager.AssignCC(74, 12);
        CountingParent parent;
        CapableController controller(12, test.assignable);
        MidiAssignable handle;
        handle.SetManager(&manager);
        handle.SetParent(&parent);
        handle.Init(controller);
        parent.mEnabled = test.enabled;
        handle.SetLearnActive(test.learn);
        handle.SetLearnSelected(test.learnSelected);
        for (const Mode mode : test.modes)
            handle.SetModeActive(mode, true);
        handle.SetBSelected(test.bSelected);
        handle.SetCSelected(test.cSelected);
        EXPECT_EQ(handle.GetOverlayColour(), test.colour);
        EXPECT_EQ(handle.ShowsOverlay(), test.overlay);
        EXPECT_EQ(handle.ShowsOutline(), test.outline);
    }
}

// A widget leaves its value alone only while a mode is on that its parameter takes part in.
TEST(MidiLearnOverlay, TheAssignmentStateNeedsAModeTheParameterTakesPartIn)
{
    using Mode = MidiAssignable::Mode;
    class Controller : public FakeParameterController
    {
    public:
        Controller(bool assignable, bool target, bool mappable)
            : FakeParameterController(12, {}), mAssignable(assignable), mTarget(target), mMappable(mappable)
        {
        }
        bool IsMidiAssignable() const override { return mAssignable; }
        bool IsParamTransferTarget() const override { return mTarget; }
        bool IsMacroMappable() const override { return mMappable; }

    private:
        bool mAssignable;
        bool mTarget;
        bool mMappable;
    };
    struct Case
    {
        const char* name;
        bool assignable;
        bool target;
        bool mappable;
        bool learn;
        std::vector<Mode> modes;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no mode", true, true, true, false, {}, false},
        {"learn, assignable", true, false, false, true, {}, true},
        {"learn, not assignable", false, true, true, true, {}, false},
        {"mode A, transfer target", false, true, false, false, {Mode::A}, true},
        {"mode B, transfer target", false, true, false, false, {Mode::B}, true},
        {"mode B, no target", true, false, true, false, {Mode::B}, false},
        {"mode C, mappable", false, false, true, false, {Mode::C}, true},
        {"mode C, not mappable", true, true, false, false, {Mode::C}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CountingParent parent;
        Controller controller(test.assignable, test.target, test.mappable);
        MidiAssignable handle;
        handle.SetParent(&parent);
        handle.Init(controller);
        handle.SetLearnActive(test.learn);
        for (const Mode mode : test.modes)
            handle.SetModeActive(mode, true);
        EXPECT_EQ(handle.IsInAssignmentState(), test.expected);
    }
}

// The slot a control shows is its first own slot; a slot shared with other parameters only when it
// has nothing else, and with shared slots alone the slot shown so far stays. Initialising again
// clears the learn selection.
TEST(MidiLearnOverlay, TheSlotShownPrefersTheParametersOwnSlots)
{
    CountingParent parent;
    CapableController controller(12, true);
    const auto slotAfter = [&](ConfigManager& manager, MidiAssignable& handle)
    {
        handle.SetManager(&manager);
        handle.SetParent(&parent);
        handle.Init(controller);
        return handle.GetSlot();
    };
    using Slot = MidiAssignable::Slot;
    {
        ConfigManager manager;
        manager.AssignSharedCC(20, 12);
        manager.AssignCC(30, 12);
        MidiAssignable handle;
        EXPECT_EQ(slotAfter(manager, handle), Slot(30, 0)) << "its own slot, not the shared one";
    }
    {
        ConfigManager manager;
        manager.AssignSharedCC(20, 12);
        MidiAssignable handle;
        EXPECT_EQ(slotAfter(manager, handle), Slot(-1, -1)) << "only shared: none so far stays";
        handle.SetLearnActive(true);
        EXPECT_EQ(handle.GetOverlayColour(), MidiAssignable::kUnassignedColour);
        handle.SetLearnSelected(true);
        ConfigManager empty;
        EXPECT_EQ(slotAfter(empty, handle), Slot(-1, -1));
        EXPECT_FALSE(handle.IsLearnSelected());
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
