#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <juce_events/juce_events.h>

#include "basictools/tests/ExceptionTestSupport.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "DeclarativeCore/ISignalSlotHolder.h"
#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeCore/IViewOwner.h"
#include "DeclarativeCore/SignalSlotEntry.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeCore/Slots.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/GuiParams/GuiParamControllerGenerator.h"
#include "wrapperlib/src/Params/ItemList.h"
#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "LocalPresets/LocalPresetManager.h"

namespace Quenmar::WrapperLib
{
namespace
{

using JuceQuenmarLib::DeclarativeUI::IParameterController;
using JuceQuenmarLib::DeclarativeUI::ISignalSlotHolder;
using JuceQuenmarLib::DeclarativeUI::IViewControlled;
using JuceQuenmarLib::DeclarativeUI::IViewControlledWithParamList;
using JuceQuenmarLib::DeclarativeUI::IViewOwner;
using JuceQuenmarLib::DeclarativeUI::Signals;
using JuceQuenmarLib::DeclarativeUI::SignalSlotEntry;
using JuceQuenmarLib::DeclarativeUI::Slots;
using Testing::ThrownMessage;

/// Origin codes of the host and of the engine in these tests.
constexpr int kHostOrigin = 1;

/// A parameter manager that stores float values, notifies listeners as the
/// front end does (with the changer's origin) and records the calls that
/// reach the host.
class RecordingParamManager : public IParamManager
{
public:
    RecordingParamManager()
    {
        Describe(12, "Cutoff");
        Describe(13, "Resonance");
        Describe(3, "Drive");
        Describe(7, "Mix");
        Describe(kFilterDisplayId, "Hardware TessarkMk2 Filter Display");
        mValues[kFilterDisplayId] = 0.0f;
        ParamDescriptor& wave = Describe(20, "Wave");
        mWaves.AddItem("Saw", 0);
        mWaves.AddItem("Square", 1);
        mWaves.AddItem("Triangle", 2);
        wave.mItemList = &mWaves;
        wave.mIsDiscrete = 1;
        ParamDescriptor& single = Describe(21, "Single");
        mSingle.AddItem("Only", 0);
        single.mItemList = &mSingle;
        const char name[8] = "abcdefg";
        Describe(30, "Name").mDefaultValue = ParamValue(name, sizeof(name));
    }

    int RegisterController(ParamId id, IParamListener* listener) override
    {
        if (id != kInvalidParamId)
            mNotifier.AddListener(listener, id, false);
        return mNextOrigin++;
    }
    void UnregisterController(ParamId id, IParamListener* listener) override
    {
        if (id != kInvalidParamId)
            mNotifier.RemoveListener(id, listener);
    }
    FrontEndState GetFrontEndState() const override { return mState; }
    void BeginEdit(int origin, ParamId id) override { mCalls.push_back("begin " + std::to_string(id)); }
    void EndEdit(int origin, ParamId id) override { mCalls.push_back("end " + std::to_string(id)); }
    const ParamDescriptor& GetDescriptor(ParamId id) const override
    {
        static const ParamDescriptor kDefault;
        const auto found = mDescriptors.find(id);
        return found == mDescriptors.end() ? kDefault : found->second;
    }
    float GetParamFloatValue(ParamId id) const override
    {
        const auto found = mValues.find(id);
        return found == mValues.end() ? -1.0f : found->second;
    }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        if (value.IsFloat())
            mValues[id] = value.GetFloat();
        else
            mBlocks[id] = value;
        mCalls.push_back("set " + std::to_string(id) + "=" +
                         (value.IsFloat() ? Text(value.GetFloat()) : "data"));
        mNotifier.NotifyListeners(id, value, origin);
        return true;
    }

    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override
    {
        if (index == kFilterDisplayIndex && slot == 0)
            return kFilterDisplayId;
        if (mHasLearnParams && index == kLearnModeIndex && slot == 0)
            return kLearnModeId;
        if (mHasLearnParams && index == kLearnSelectionIndex && slot == 0)
            return kLearnSelectionId;
        return std::nullopt;
    }
    void SetLastSelectedParameterId(int32_t id, bool release, bool notify, const void* owner) override
    {
        mCalls.push_back("select " + std::to_string(id) + (release ? " release" : "") +
                         (notify ? " notify" : ""));
        mSelectionOwner = owner;
    }

    /// The reserved parameter that is on while the hardware shows its filter display.
    static constexpr uint32_t kFilterDisplayIndex = 12;
    static constexpr ParamId kFilterDisplayId = 40;
    const void* mSelectionOwner = nullptr;
    /// MIDI learn's mode and selection, answered only when a test asks for them.
    static constexpr uint32_t kLearnModeIndex = 2;
    static constexpr uint32_t kLearnSelectionIndex = 3;
    static constexpr ParamId kLearnModeId = 41;
    static constexpr ParamId kLearnSelectionId = 42;
    bool mHasLearnParams = false;

    /// A change that does not come from the GUI (host automation, engine).
    void ChangeFromOutside(ParamId id, float value, int origin = kHostOrigin)
    {
        mValues[id] = value;
        mNotifier.NotifyListeners(id, ParamValue(value), origin);
    }

    static std::string Text(float value) { return std::to_string(static_cast<int>(value * 100.0f)) + "%"; }

    FrontEndState mState;
    std::vector<std::string> mCalls;
    std::map<ParamId, ParamValue> mBlocks;

    ParamDescriptor& Describe(ParamId id, const std::string& name)
    {
        ParamDescriptor& descriptor = mDescriptors[id];
        descriptor.mName = name;
        descriptor.mDefaultValue = ParamValue(0.25f);
        mValues[id] = 0.5f;
        return descriptor;
    }

private:
    ParameterNotifier mNotifier;
    std::map<ParamId, ParamDescriptor> mDescriptors;
    std::map<ParamId, float> mValues;
    ItemList mWaves;
    ItemList mSingle;
    int mNextOrigin = 100;
};

/// The widget side: a signal and slot holder that owns a view.
class TestWidget : public IViewOwner, public ISignalSlotHolder
{
public:
    std::string GetViewOwnerName() const override { return "Knob1"; }
    void SetViewControlled(IViewControlled* view) override { mView = view; }
    Signals* GetSignalsPart() override { return &mSignals; }
    Slots* GetSlotsPart() override { return &mSlots; }

    /// Calls a slot made by the view on request.
    template <class... Args> void CallSlot(const std::string& name, Args... args)
    {
        ASSERT_TRUE(mView->OnSlotRequested(*this, name)) << name;
        SignalSlotEntry entry;
        ASSERT_TRUE(mSlots.GetSlot(name, entry)) << name;
        boost::any_cast<std::function<void(Args...)>>(entry.mValue)(args...);
    }

    IViewControlled* mView = nullptr;
    Signals mSignals;
    Slots mSlots;
};

/// A view that records what the model told it and shows the value it reads back.
class TestView : public IViewControlled
{
public:
    using IViewControlled::IViewControlled;
    void UpdateViewFromModel(int paramId) override
    {
        mUpdates.push_back(paramId);
        if (mThrowOnUpdate)
            throw std::runtime_error("widget broke");
        if (paramId != -1 && HasControllers())
            mShown = GetParameterController(paramId).GetValue();
    }
    void OnParamValueNotice(int paramId, float value) override { mNotices.emplace_back(paramId, value); }

    std::vector<int> mUpdates;
    std::vector<std::pair<int, float>> mNotices;
    float mShown = -1.0f;
    bool mThrowOnUpdate = false;
};

/// Some logged message contains the text.
bool Logged(const Quenmar::Testing::SingletonLogCapture& log, const std::string& text)
{
    for (const std::string& message : log.Messages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

class ViewParameterBinding : public ::testing::Test
{
protected:
    RecordingParamManager mManager;
    GuiParamControllerGenerator mGenerator{mManager};
    TestWidget mWidget;
};

TEST_F(ViewParameterBinding, AParameterChangeUpdatesTheView)
{
    TestView view(&mGenerator, 12, &mWidget);
    EXPECT_EQ(mWidget.mView, &view);
    mManager.ChangeFromOutside(12, 0.75f);
    EXPECT_EQ(view.mUpdates, std::vector<int>{12});
    EXPECT_FLOAT_EQ(view.mShown, 0.75f);
    mManager.ChangeFromOutside(13, 0.1f);
    EXPECT_EQ(view.mUpdates, std::vector<int>{12}) << "another parameter";
    // A notice that stores no value reaches the view's notice entry only.
    mManager.ChangeFromOutside(12, 0.2f, OriginCode(ChangeOrigin::kNotifyOnly));
    EXPECT_EQ(view.mUpdates, std::vector<int>{12});
    ASSERT_EQ(view.mNotices.size(), 1u);
    EXPECT_EQ(view.mNotices[0].first, 12);
    EXPECT_FLOAT_EQ(view.mNotices[0].second, 0.2f);
}

// A host changing parameters on its own thread: the view, which repaints, is
// told nothing there; the message thread later tells it once per parameter,
// of the latest change only, however many came meanwhile.
TEST_F(ViewParameterBinding, ChangesOffTheMessageThreadReachTheViewOnceOnTheMessageThread)
{
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    std::thread([manager] { manager->setCurrentThreadAsMessageThread(); }).join();
    {
        TestView view(&mGenerator, std::vector<int>{12, 13}, &mWidget);
        auto& controller = dynamic_cast<JucedGuiParamController&>(view.GetParameterController(12));
        constexpr int kChanges = 1000;
        for (int change = 1; change <= kChanges; ++change)
            mManager.ChangeFromOutside(12, static_cast<float>(change) / kChanges);
        mManager.ChangeFromOutside(13, 0.5f, OriginCode(ChangeOrigin::kNotifyOnly));
        EXPECT_TRUE(view.mUpdates.empty()) << "nothing reaches the view on the host's thread";
        EXPECT_TRUE(view.mNotices.empty());
        EXPECT_EQ(controller.GetMessageThreadNotices().GetPendingCount(), 1u)
            << "one kept change per parameter";

        // What the posted callback does on the message thread.
        controller.GetMessageThreadNotices().DeliverPending();
        auto& other = dynamic_cast<JucedGuiParamController&>(view.GetParameterController(13));
        other.GetMessageThreadNotices().DeliverPending();
        EXPECT_EQ(view.mUpdates, std::vector<int>{12});
        EXPECT_FLOAT_EQ(view.mShown, 1.0f);
        EXPECT_EQ(view.mNotices, (std::vector<std::pair<int, float>>{{13, 0.5f}}));
        EXPECT_EQ(controller.GetMessageThreadNotices().GetPendingCount(), 0u);
    }
    manager->setCurrentThreadAsMessageThread();
    juce::MessageManager::deleteInstance();
}

TEST_F(ViewParameterBinding, AViewEditIsOneGestureAndIsNotEchoed)
{
    TestView view(&mGenerator, 12, &mWidget);
    view.EditParamValue(12, 0.9f, false);
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 12", "set 12=90%", "end 12"}));
    EXPECT_TRUE(view.mUpdates.empty()) << "the view's own change is not sent back to it";
    EXPECT_FLOAT_EQ(view.GetParameterController(12).GetValue(), 0.9f);

    // A second view on the same parameter hears the edit; with refresh the
    // editing view redraws once.
    TestWidget otherWidget;
    TestView other(&mGenerator, 12, &otherWidget);
    mManager.mCalls.clear();
    view.EditParamValue(12, 0.3f, true);
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 12", "set 12=30%", "end 12"}));
    EXPECT_EQ(view.mUpdates, std::vector<int>{12});
    EXPECT_EQ(other.mUpdates, std::vector<int>{12});
    EXPECT_FLOAT_EQ(other.mShown, 0.3f);
}

// The edit's log line names the parameter as described, not the title a
// rename gave it.
TEST_F(ViewParameterBinding, AnEditIsLoggedUnderTheDescribedName)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui info\n");
    mManager.Describe(12, "Cutoff").mDisplayName = "Filter Cutoff";
    TestView view(&mGenerator, 12, &mWidget);
    view.EditParamValue(12, 0.5f, false);
    EXPECT_TRUE(Logged(log, "Gui change to 0.5 - update value for parameter Cutoff id:12"));
}

// A continuous parameter shows its value through its whole ranged mapping.
TEST_F(ViewParameterBinding, TheDisplayValueFollowsTheRangeAndTheDirectionOfTheMapping)
{
    ParamDescriptor& gain = mManager.Describe(12, "Gain");
    gain.mMapping.SetRange(-12.0f, 12.0f);
    TestView view(&mGenerator, 12, &mWidget);
    IParameterController& controller = view.GetParameterController(12);
    mManager.ChangeFromOutside(12, 0.75f);
    EXPECT_FLOAT_EQ(controller.GetDisplayValue(), 6.0f);
    gain.mMapping.SetReverse(true);
    EXPECT_FLOAT_EQ(controller.GetDisplayValue(), -6.0f);
}

TEST_F(ViewParameterBinding, AnErrorOfTheWidgetStaysInTheCallback)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui debug\n");
    TestView view(&mGenerator, 12, &mWidget);
    view.mThrowOnUpdate = true;
    EXPECT_NO_THROW(mManager.ChangeFromOutside(12, 0.75f));
    EXPECT_TRUE(log.HasMessage("UpdateViewFromModel failed for parameter id:12: widget broke"));
    // The gesture is closed even when the view fails after the edit.
    mManager.mCalls.clear();
    EXPECT_NO_THROW(view.EditParamValue(12, 0.5f, true));
    EXPECT_EQ(mManager.mCalls, (std::vector<std::string>{"begin 12", "set 12=50%", "end 12"}));
}

TEST_F(ViewParameterBinding, EntriesSelectionAndLookups)
{
    TestView view(&mGenerator, std::vector<int>{-1, 12, 13}, &mWidget);
    ASSERT_EQ(view.GetEntryCount(), 3u);
    EXPECT_EQ(view.GetEntry(0).controller, nullptr);
    EXPECT_FALSE(view.GetEntry(0).selected);
    EXPECT_TRUE(view.GetEntry(1).selected);
    EXPECT_FALSE(view.GetEntry(2).selected);
    EXPECT_TRUE(view.HasControllers());
    EXPECT_EQ(view.GetSelectedParamNames(), std::vector<std::string>{"Cutoff"});

    mWidget.CallSlot<int>("SwitchParam", 2);
    EXPECT_EQ(view.GetCurrentIndex(), 2);
    EXPECT_EQ(&view.GetParameterController(12), view.GetEntry(2).controller.get());
    EXPECT_EQ(&view.GetParameterController(-1), view.GetEntry(2).controller.get());
    EXPECT_EQ(view.mUpdates, std::vector<int>{13});

    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui debug\n");
    view.mUpdates.clear();
    view.SelectIndex(3);
    EXPECT_EQ(view.mUpdates, std::vector<int>{-1});
    EXPECT_TRUE(
        Logged(log, "[GetParamIdFromIdx] Cannot find index 3 on the parameter controller list (size:3)"));
}

TEST_F(ViewParameterBinding, BindingErrors)
{
    TestView unbound(nullptr, std::vector<int>{}, &mWidget);
    EXPECT_EQ(unbound.GetEntryCount(), 0u);
    const struct
    {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { unbound.Init({}); }, "Init failed, ParameterController Generator is null for component Knob1"},
        {[&]
         {
             TestView view(&mGenerator, std::vector<int>{12}, nullptr);
             view.Init({});
         },
         "Init failed, no param id defined for component"},
        {[&]
         {
             TestView view(&mGenerator, 12, nullptr);
             view.GetParameterController(99);
         },
         "An IViewControlled does not have its IParameterController param_id 99"},
        {[&]
         {
             TestView view(&mGenerator, 12, nullptr);
             view.GetParamControllerAtIdx(1);
         },
         "IViewControlled: out of range ParameterController index 1"},
        {[&]
         {
             TestView view(&mGenerator, std::vector<int>{-1}, nullptr);
             view.GetParamControllerAtIdx(0);
         },
         "IViewControlled: does not have a IParameterController at index 0"},
        {[&]
         {
             TestView view(&mGenerator, 12, nullptr);
             view.CheckParamIsDiscrete(12);
         },
         "IViewControlled - The parameter Cutoff(attached to None) should be discrete but isn't, maybe you "
         "forgot "
         "to assign an item list for this parameter."},
        {[&]
         {
             TestView view(&mGenerator, 20, &mWidget);
             view.CheckParamDiscreteCount(20, 4);
         },
         "IViewControlled - The parameter Wave(attached to Knob1) have 3 discrete values but this not match "
         "to "
         "the component nb values (4)"},
        {[&] {
             IViewControlledWithParamList::BuildParamIds(&mWidget, 2, {"x", "y"}, {12}, {"z"});
         },
         "Knob1 : unsupported parameter z"},
        {[&] {
             IViewControlledWithParamList::BuildParamIds(nullptr, 3, {"x", "y"}, {}, {});
         },
         "IViewControlledWithParamList : param count and param name incompatible"},
        {[&] {
             IViewControlledWithParamList::BuildParamIds(&mWidget, 2, {"x", "y"}, {12}, {"x", "y"});
         },
         "Knob1 : param count and param name incompatible"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThrownMessage(c.call), c.message);
}

TEST_F(ViewParameterBinding, RebindingRefreshAndValueHelpers)
{
    TestView view(&mGenerator, std::vector<int>{7, 3, 7}, &mWidget);
    view.RefreshAllParams();
    EXPECT_EQ(view.mUpdates, (std::vector<int>{3, 7, 7}));

    mWidget.CallSlot<int, int>("SetParamIdForIndex", 1, -1);
    EXPECT_EQ(view.GetEntry(1).controller, nullptr);
    EXPECT_TRUE(view.HasControllers());
    mWidget.CallSlot<int, int>("SetParamIdForIndex", 0, -1);
    mWidget.CallSlot<int, int>("SetParamIdForIndex", 2, -1);
    EXPECT_FALSE(view.HasControllers());
    // The rebound controller follows its new parameter.
    mWidget.CallSlot<int, int>("SetParamIdForIndex", 2, 13);
    view.mUpdates.clear();
    mManager.ChangeFromOutside(13, 0.4f);
    EXPECT_EQ(view.mUpdates, std::vector<int>{13});

    TestView single(&mGenerator, 21, nullptr);
    single.SetParamDiscreteIndex(21, 5, false);
    EXPECT_FLOAT_EQ(single.GetParameterController(21).GetValue(), 0.0f);
    TestView wave(&mGenerator, 20, nullptr);
    wave.SetParamDiscreteIndex(20, 1, false);
    EXPECT_FLOAT_EQ(wave.GetParameterController(20).GetValue(), 0.5f);
    EXPECT_EQ(wave.GetParamValueText(20), "Square");

    TestView name(&mGenerator, 30, nullptr);
    name.SetParamDataValueFromString(30, "longer than eight", false);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    mManager.mBlocks.at(30).GetData(bytes, length);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "longer t");
}

TEST_F(ViewParameterBinding, ADiscreteIndexNeverLeavesTheNormalisedRange)
{
    // Cutoff (12) is continuous and counts no items; Single (21) has one item;
    // Wave (20) has three.
    struct Case
    {
        int paramId;
        int index;
        float value;
    };
    const Case cases[] = {
        {12, 0, 0.0f}, {12, 3, 0.0f}, {12, -1, 0.0f}, {21, 5, 0.0f},
        {20, 0, 0.0f}, {20, 2, 1.0f}, {20, 7, 1.0f},  {20, -2, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Every parameter starts at 0.5: a value left unset would show.
        TestView view(&mGenerator, c.paramId, nullptr);
        mManager.SetParamValue(0, c.paramId, ParamValue(0.5f));
        view.SetParamDiscreteIndex(c.paramId, c.index, false);
        EXPECT_FLOAT_EQ(mManager.GetParamFloatValue(c.paramId), c.value)
            << "parameter " << c.paramId << " index " << c.index;
    }
}

TEST_F(ViewParameterBinding, ParameterSignalsAndSlotsAreMadeOnRequest)
{
    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\ngui debug\n");
    TestView view(&mGenerator, std::vector<int>{12, 13}, &mWidget);
    EXPECT_TRUE(view.OnSignalRequested(mWidget, "ParameterValueChanged"));
    EXPECT_FALSE(view.OnSignalRequested(mWidget, "Unknown"));
    EXPECT_FALSE(view.OnSlotRequested(mWidget, "Unknown"));
    SignalSlotEntry entry;
    ASSERT_TRUE(mWidget.mSignals.GetSignal("ParameterValueChanged", entry));
    double heard = -1.0;
    boost::any_cast<boost::signals2::signal<void(double)>*>(entry.mValue)
        ->connect([&](double v) { heard = v; });
    view.EmitParameterValueChanged(0.5);
    EXPECT_EQ(heard, 0.5);
    // Asking again keeps the registered signal and its connections.
    EXPECT_TRUE(view.OnSignalRequested(mWidget, "ParameterValueChanged"));
    view.EmitParameterValueChanged(0.25);
    EXPECT_EQ(heard, 0.25);

    TestView ownerless(&mGenerator, 12, nullptr);
    EXPECT_FALSE(ownerless.OnSignalRequested(mWidget, "ParameterValueChanged"));
    EXPECT_FALSE(ownerless.OnSlotRequested(mWidget, "SwitchParam"));

    mWidget.CallSlot<>("Parameter_NotifyAll");
    mWidget.CallSlot<double>("SetParamValue", 0.8);
    EXPECT_FLOAT_EQ(view.GetParameterController(12).GetValue(), 0.8f);
    EXPECT_FLOAT_EQ(view.GetParameterController(13).GetValue(), 0.8f);
    mWidget.CallSlot<>("Parameter_NotifyFirst");
    mWidget.CallSlot<const std::string&>("ResetParam", std::string("ignored"));
    EXPECT_FLOAT_EQ(view.GetParameterController(12).GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(view.GetParameterController(13).GetValue(), 0.8f);

    // A slot whose work fails logs instead of throwing into the emitter.
    TestWidget emptyWidget;
    TestView empty(&mGenerator, std::vector<int>{-1}, &emptyWidget);
    EXPECT_NO_THROW(emptyWidget.CallSlot<const std::string&>("ResetParam", std::string()));
    EXPECT_TRUE(Logged(log,
                       "Slot ResetParam failed: An IViewControlled does not have its IParameterController "
                       "param_id -1"));
}

TEST_F(ViewParameterBinding, AViewWithRolesTakesItsIdsByTitle)
{
    IViewControlledWithParamList::ParamListArgs args;
    args.roleNames = {"attack", "decay", "sustain"};
    args.titles = {"sustain", "attack"};
    args.ids = {13, 12};
    args.generator = &mGenerator;
    struct RoleView : IViewControlledWithParamList
    {
        using IViewControlledWithParamList::IViewControlledWithParamList;
        void UpdateViewFromModel(int) override {}
    } view(args, &mWidget);
    EXPECT_EQ(view.GetParamList(), (std::vector<int>{12, -1, 13}));
    EXPECT_EQ(view.GetEntry(1).controller, nullptr);
    mWidget.CallSlot<int, int>("SetParamIdForIndex", 1, 7);
    EXPECT_EQ(view.GetParamList(), (std::vector<int>{12, 7, 13}));
}

} // namespace
} // namespace Quenmar::WrapperLib

namespace Quenmar::WrapperLib
{
namespace
{

TEST_F(ViewParameterBinding, SelectForAssignmentTargetsTheParameterOrTheViewsMacro)
{
    struct Case
    {
        const char* name;
        bool withMacro;
        float filterDisplay;
        bool release;
        bool notify;
        bool expectAnswer;
        std::vector<std::string> expectCalls;
    };
    const Case cases[] = {
        {"own parameter", false, 0.0f, false, true, true, {"select 12 notify"}},
        {"own parameter, released", false, 0.0f, true, false, true, {"select 12 release"}},
        {"the filter display does not matter without macro",
         false,
         1.0f,
         false,
         true,
         true,
         {"select 12 notify"}},
        {"macro parameter instead of its own", true, 0.0f, false, true, true, {"select 7 notify"}},
        {"macro while the filter display is on: nothing", true, 1.0f, false, true, false, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        mManager.ChangeFromOutside(RecordingParamManager::kFilterDisplayId, test.filterDisplay);
        TestView view(&mGenerator, 12, &mWidget);
        if (test.withMacro)
            view.SetMacroController(mGenerator.CreateParamController(7, &mWidget, &view));
        mManager.mCalls.clear();
        mManager.mSelectionOwner = nullptr;
        EXPECT_EQ(view.GetParameterController(12).SelectForAssignment(test.release, test.notify),
                  test.expectAnswer);
        EXPECT_EQ(mManager.mCalls, test.expectCalls);
        if (!test.expectCalls.empty())
            EXPECT_EQ(mManager.mSelectionOwner, static_cast<const void*>(static_cast<IViewOwner*>(&mWidget)));
    }
}

TEST_F(ViewParameterBinding, TheHostsFlagsTheNameAndTheLearnSelectionComeFromTheParameter)
{
    ParamDescriptor& cutoff = mManager.Describe(60, "Cutoff");
    TestView view(&mGenerator, 60, &mWidget);
    auto& controller = dynamic_cast<JucedGuiParamController&>(view.GetParameterController(60));
    // The flags from 2048 up move down by three bits; the automatable bit is
    // off only for a parameter that marks no edit and is saved nowhere.
    const struct
    {
        uint32_t mFlags;
        int mHostFlags;
    } flags[] = {{0, 1},           {8, 0}, {8 | 1, 1}, {8 | 2, 1}, {8 | 2048, 256}, {8 | 4096 | 2, 513},
                 {65536 | 3, 8193}};
    for (const auto& f : flags)
    {
        cutoff.mFlags = f.mFlags;
        EXPECT_EQ(controller.GetFlagsForHost(), f.mHostFlags) << f.mFlags;
    }
    EXPECT_TRUE(controller.HasName());
    EXPECT_EQ(controller.GetNameCopy(), "Cutoff");
    mManager.Describe(50, "");
    TestView unnamed(&mGenerator, 50, &mWidget);
    EXPECT_FALSE(dynamic_cast<JucedGuiParamController&>(unnamed.GetParameterController(50)).HasName());

    // The learn selection names the parameter only while MIDI learn is on.
    // (Made before the fake answers for learn's parameters, which it cannot be listened to on.)
    TestView other(&mGenerator, 7, &mWidget);
    auto& seven = dynamic_cast<JucedGuiParamController&>(other.GetParameterController(7));
    mManager.mHasLearnParams = true;
    const struct
    {
        float mLearnMode;
        float mSelected;
        bool mCutoff;
        bool mSeven;
    } selections[] = {{0.0f, 60.0f, false, false}, {1.0f, 60.0f, true, false}, {1.0f, 7.0f, false, true}};
    for (const auto& c : selections)
    {
        mManager.ChangeFromOutside(RecordingParamManager::kLearnModeId, c.mLearnMode);
        mManager.ChangeFromOutside(RecordingParamManager::kLearnSelectionId, c.mSelected);
        EXPECT_EQ(controller.IsCurrentSelection(), c.mCutoff) << c.mLearnMode << " " << c.mSelected;
        EXPECT_EQ(seven.IsCurrentSelection(), c.mSeven) << c.mLearnMode << " " << c.mSelected;
    }
}

TEST_F(ViewParameterBinding, TheAssignmentSlotsSelectEveryController)
{
    TestView view(&mGenerator, std::vector<int>{12, -1, 13}, &mWidget);
    mManager.mCalls.clear();
    mWidget.CallSlot<>("SelectControllerForAssignment");
    mWidget.CallSlot<>("UnselectControllerForAssignment");
    EXPECT_EQ(mManager.mCalls,
              (std::vector<std::string>{"select 12 notify", "select 13 notify", "select 12 release notify",
                                        "select 13 release notify"}));
}

TEST_F(ViewParameterBinding, AMacroNotificationSetsTheViewsSelectedParameters)
{
    struct Case
    {
        const char* name;
        ParamId notified;
        int origin;
        std::vector<std::string> expectCalls;
        std::vector<int> expectUpdates;
    };
    const Case cases[] = {
        {"the macro's mapping moves the selected parameter",
         7,
         OriginCode(ChangeOrigin::kMidiLearn),
         {"set 12=80%"},
         {12}},
        {"another change of the macro only redraws", 7, kHostOrigin, {}, {7}},
        {"a mapping change of a bound parameter only redraws",
         12,
         OriginCode(ChangeOrigin::kMidiLearn),
         {},
         {12}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TestView view(&mGenerator, std::vector<int>{12, 13}, &mWidget);
        view.SetMacroController(mGenerator.CreateParamController(7, &mWidget, &view));
        mManager.mCalls.clear();
        mManager.ChangeFromOutside(test.notified, 0.8f, test.origin);
        EXPECT_EQ(mManager.mCalls, test.expectCalls);
        EXPECT_EQ(view.mUpdates, test.expectUpdates);
        EXPECT_FLOAT_EQ(mManager.GetParamFloatValue(13), 0.5f) << "an unselected entry keeps its value";
    }
}

} // namespace
} // namespace Quenmar::WrapperLib

namespace Quenmar::WrapperLib
{
namespace
{

TEST_F(ViewParameterBinding, OutputsAreNotWritableAndSamplePathsAreKnown)
{
    mManager.Describe(50, "Meter").mVstFlags |= VstFlags::kMeterValue;
    mManager.Describe(51, "Level").mVstFlags |= VstFlags::kReadOnly;
    const char path[4] = "abc";
    ParamDescriptor& sample = mManager.Describe(52, "Sample");
    sample.mDefaultValue = ParamValue(path, sizeof(path));
    sample.SetFlag(ParamFlags::kAudioSamplePath, true);
    TestView view(&mGenerator, std::vector<int>{12, 50, 51, 52, 30}, &mWidget);
    const auto writable = [&view](int id) { return view.GetParameterController(id).IsWritable(); };
    const auto samplePath = [&view](int id) { return view.GetParameterController(id).IsAudioSamplePath(); };
    EXPECT_TRUE(writable(12));
    EXPECT_FALSE(writable(50));
    EXPECT_FALSE(writable(51));
    EXPECT_TRUE(writable(52));
    EXPECT_TRUE(samplePath(52));
    EXPECT_FALSE(samplePath(30));
    EXPECT_FALSE(samplePath(12));
}

TEST_F(ViewParameterBinding, APresetStateOrViewBeingAppliedIsALoadInProgress)
{
    TestView view(&mGenerator, std::vector<int>{12}, &mWidget);
    const auto loading = [&view] { return view.GetParameterController(12).IsLoadInProgress(); };
    EXPECT_FALSE(loading());
    struct Case
    {
        bool FrontEndState::*flag;
        bool loads;
    };
    for (const Case c :
         {Case{&FrontEndState::applyingPreset, true}, Case{&FrontEndState::restoringState, true},
          Case{&FrontEndState::buildingUserInterface, true}, Case{&FrontEndState::undoReplaying, false},
          Case{&FrontEndState::initialised, false}})
    {
        mManager.mState = {};
        mManager.mState.*c.flag = true;
        EXPECT_EQ(loading(), c.loads);
    }
}

TEST_F(ViewParameterBinding, LocalPresetsKeepThePluginsValuesAndLeaveItsOutputsOut)
{
    using JuceQuenmarLib::LocalPresetManager;
    mManager.Describe(50, "Meter").mVstFlags |= VstFlags::kMeterValue;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("plugin-local-presets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        LocalPresetManager manager("lpm", &mGenerator, {12, 13, 50}, nullptr,
                                   {{{nullptr, 12}, {nullptr, 13}, {nullptr, 50}}}, {-1});
        manager.SetExtension("xx");
        manager.SetUpFolder(folder);
        mManager.ChangeFromOutside(12, 0.75f);
        mManager.ChangeFromOutside(13, 0.125f);
        ASSERT_TRUE(manager.SavePreset("Mine", 0, true));
        std::ifstream file(folder / "User" / "Mine.xx");
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_NE(text.find(R"(nb-params="2")"), std::string::npos) << text;

        mManager.ChangeFromOutside(12, 0.0f);
        mManager.ChangeFromOutside(13, 0.0f);
        mManager.mCalls.clear();
        ASSERT_TRUE(manager.LoadPreset(0, 0));
        EXPECT_FLOAT_EQ(mManager.GetParamFloatValue(12), 0.75f);
        EXPECT_FLOAT_EQ(mManager.GetParamFloatValue(13), 0.125f);
        EXPECT_EQ(std::count_if(mManager.mCalls.begin(), mManager.mCalls.end(),
                                [](const std::string& call) { return call.rfind("set 50", 0) == 0; }),
                  0);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Quenmar::WrapperLib
