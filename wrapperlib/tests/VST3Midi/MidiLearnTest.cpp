// MIDI learn through the controller helpers, what the editor's selection
// does, and the MIDI configuration carried in the plug-in state.
#include "tests/VST3Midi/MidiFixture.h"

#include "basictools/tests/SingletonLogCapture.h"
#include "Preset/PresetArchive.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/GuiParams/JucedGuiParamController.h"
#include "wrapperlib/src/VST3/StateKeys.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
/// The 24-byte record of "ParamIdMidiAssignmentChanged".
struct AssignmentRecord
{
    int32_t mParam = 0;
    int32_t mController = 0;
    int32_t mChannel = 0;
    float mMin = 0.0f;
    float mMax = 0.0f;
    uint8_t mRelative = 0;
    uint8_t mFallback = 0;
};

AssignmentRecord ReadRecord(const BaseController& controller)
{
    AssignmentRecord record;
    const auto id = controller.GetReservedInternalParamId(4, 0);
    EXPECT_TRUE(id.has_value());
    if (!id)
        return record;
    const auto [bytes, length] = controller.GetParamData(*id);
    EXPECT_EQ(length, 24u);
    if (bytes == nullptr || length < 24)
        return record;
    auto int32At = [bytes = bytes](size_t at)
    {
        return static_cast<int32_t>(
            static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
            static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
    };
    auto floatAt = [&](size_t at)
    {
        const int32_t bits = int32At(at);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    };
    record.mParam = int32At(0);
    record.mController = int32At(4);
    record.mChannel = int32At(8);
    record.mMin = floatAt(12);
    record.mMax = floatAt(16);
    record.mRelative = bytes[20];
    record.mFallback = bytes[21];
    return record;
}
} // namespace

TEST_F(MidiController, LearnTakesTheMovedControllerForTheSelectedParameter)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const ParamId resonance = Id("Filter_Resonance");
    ASSERT_EQ(mController->GetMidiConfigValue(74, 0, false), static_cast<int32_t>(cutoff)) << "factory";
    ASSERT_EQ(mController->GetMidiConfigValue(71, 0, false), static_cast<int32_t>(resonance)) << "factory";

    // The editor turns learn on with the parameter to learn.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, true);
    EXPECT_TRUE(mController->IsMidiLearnActive());
    EXPECT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(cutoff));
    Set(cutoff, 0.25f);
    mHandler.mRestarts.clear();
    EXPECT_EQ(Send7(20, 100), kResultOk);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.25f) << "learning moves nothing";
    EXPECT_EQ(mController->GetMidiConfigValue(20, 0, false), static_cast<int32_t>(cutoff));
    EXPECT_EQ(mController->GetMidiConfigValue(74, 0, false), -1) << "the parameter left its other controller";
    EXPECT_EQ(mHandler.MappingRestarts(), 1u);
    const AssignmentRecord learnt = ReadRecord(*mController);
    EXPECT_EQ(learnt.mParam, static_cast<int32_t>(cutoff));
    EXPECT_EQ(learnt.mController, 20);
    EXPECT_EQ(learnt.mChannel, 0);
    EXPECT_FLOAT_EQ(learnt.mMin, 0.0f);
    EXPECT_FLOAT_EQ(learnt.mMax, 1.0f);
    EXPECT_EQ(learnt.mRelative, 0);
    EXPECT_EQ(learnt.mFallback, 0);
    const JuceQuenmarLib::MidiAssignmentConfig& config = mController->GetCurrentMIDIConfig(false);
    EXPECT_TRUE(config.IsModified());
    EXPECT_FALSE(config.IsFactory()) << "a factory configuration is never edited in place";

    // The same controller again: nothing new to tell the host.
    Send7(20, 90);
    EXPECT_EQ(mHandler.MappingRestarts(), 1u);

    // Resonance takes controller 20 from cutoff (and leaves its own 71).
    mController->SetLastSelectedParameterId(static_cast<int32_t>(resonance), false, false);
    EXPECT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(resonance));
    Send7(20, 10);
    EXPECT_EQ(mController->GetMidiConfigValue(20, 0, false), static_cast<int32_t>(resonance));
    EXPECT_TRUE(
        mController->GetControllersAssignedToParam(static_cast<int32_t>(cutoff), false, false).empty());
    EXPECT_EQ(mController->GetMidiConfigValue(71, 0, false), -1);

    // Learn off (the toggle with unassign): controller 20 now drives resonance.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(resonance), true, true);
    EXPECT_FALSE(mController->IsMidiLearnActive());
    EXPECT_EQ(mController->GetMidiConfigValue(20, 0, false), static_cast<int32_t>(resonance)) << "kept";
    Send7(20, 127);
    EXPECT_FLOAT_EQ(Value(resonance), 1.0f);
}

TEST_F(MidiController, UnlearningAndSelectionsThatLearnNothing)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const auto assign = mController->GetReservedInternalParamId(2, 0);
    ASSERT_TRUE(assign.has_value());
    ASSERT_EQ(mController->GetMidiLearnActiveParamId(), static_cast<int32_t>(*assign));

    // Without learn mode a plain selection does nothing.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, false);
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);

    mController->SetMidiLearnActive(true);
    mHandler.mRestarts.clear();
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), true, false);
    EXPECT_EQ(mController->GetMidiConfigValue(74, 0, false), -1) << "unlearnt";
    EXPECT_EQ(mHandler.MappingRestarts(), 1u);
    const AssignmentRecord removed = ReadRecord(*mController);
    EXPECT_EQ(removed.mParam, static_cast<int32_t>(cutoff));
    EXPECT_EQ(removed.mController, -1);
    EXPECT_EQ(removed.mChannel, -1);
    EXPECT_FLOAT_EQ(removed.mMin, 0.0f);
    EXPECT_FLOAT_EQ(removed.mMax, 1.0f);

    // A parameter that may not be learnt, and an internal one.
    const Vst::ParamID helper = static_cast<Vst::ParamID>(mController->GetMidiFrontEnd().mFirstHelper);
    ASSERT_FALSE(mController->GetDescriptor(helper).HasFlag(ParamFlags::kMidiAssignable));
    mController->SetLastSelectedParameterId(static_cast<int32_t>(helper), false, false);
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);
    mController->SetLastSelectedParameterId(static_cast<int32_t>(*assign), false, false);
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);
    EXPECT_TRUE(mController->IsMidiLearnActive());

    // Choosing "MIDI Assign" itself in learn mode ends the selection.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, false);
    ASSERT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(cutoff));
    mController->SetLastSelectedParameterId(static_cast<int32_t>(*assign), false, false);
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);

    // Deleting a configuration ends it too.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, false);
    mController->DeleteMIDIConfig(mController->GetCurrentMIDIConfig(false).GetKey());
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);
}

// The controller configurations: a controller slot that the current
// configuration leaves free follows the selected controller's configuration.
TEST_F(MidiController, TheControllerConfigurationFillsTheFreeSlots)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const ParamId audio1 = Id("Filter_Audio1Amount");
    struct Case
    {
        const char* mController;
        int mCc;
        ParamId mParam; // kInvalidParamId: nothing moves
    };
    const Case cases[] = {
        {"Generic MIDI Controller", 21, kInvalidParamId},
        {"Generic 9 Knobs", 21, cutoff},
        {"Generic 9 Knobs", 41, kInvalidParamId},
        {"Generic 9 Knobs + 9 Faders", 41, audio1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mController) + " cc " + std::to_string(c.mCc));
        mController->SetCurrentFallbackMidiConfigName(c.mController);
        Set(cutoff, 0.5f);
        Set(audio1, 0.5f);
        Send(c.mCc, 0.25);
        EXPECT_FLOAT_EQ(Value(cutoff), c.mParam == cutoff ? 0.25f : 0.5f);
        EXPECT_FLOAT_EQ(Value(audio1), c.mParam == audio1 ? 0.25f : 0.5f);
    }
}

namespace
{
std::string SaveState(BaseController& controller)
{
    auto stream = owned(new MemoryStream());
    EXPECT_EQ(controller.getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
}

tresult LoadState(BaseController& controller, const std::string& bytes)
{
    auto stream = owned(new MemoryStream());
    int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return controller.setState(stream);
}
} // namespace

TEST_F(MidiController, TheConfigurationTravelsWithThePluginState)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    const std::string unchanged = SaveState(*mController);
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, true);
    Send7(20, 1);
    mController->SetMidiLearnActive(false);
    const std::string learnt = SaveState(*mController);

    NamedHost* host = new NamedHost(u"Test Host");
    TestController* other = TestController::Make();
    ASSERT_EQ(other->initialize(host), kResultOk);

    ASSERT_EQ(LoadState(*other, learnt), kResultOk);
    EXPECT_EQ(other->GetMidiConfigValue(20, 0, false), static_cast<int32_t>(cutoff));
    EXPECT_EQ(other->GetMidiConfigValue(74, 0, false), -1);
    EXPECT_TRUE(other->GetCurrentMIDIConfig(false).IsModified());
    const int32_t first = other->GetMidiFrontEnd().mFirstHelper;
    EXPECT_EQ(other->setParamNormalized(static_cast<Vst::ParamID>(first + 20), 0.3), kResultOk);
    EXPECT_FLOAT_EQ(other->GetParamFloatValue(cutoff), 0.3f)
        << "the restored assignment drives the parameter";

    // The factory configuration as it was: the same factory configuration,
    // with its takeover modes.
    ASSERT_EQ(LoadState(*other, unchanged), kResultOk);
    const JuceQuenmarLib::MidiAssignmentConfig& factory = other->GetCurrentMIDIConfig(false);
    EXPECT_EQ(factory.GetName(), "Generic");
    EXPECT_TRUE(factory.IsFactory());
    EXPECT_FALSE(factory.IsModified());
    EXPECT_EQ(other->GetAssignmentWithFallback(74, 0, true).mTakeover, JuceQuenmarLib::TakeoverMode::Hook);

    // A damaged configuration text keeps the current configuration.
    for (const char* damaged : {"<rootnode><midiconfig", "<rootnode/>", ""})
    {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(other->ImportMidiConfigStateText(damaged));
        EXPECT_EQ(other->GetCurrentMIDIConfig(false).GetName(), "Generic");
        EXPECT_EQ(other->GetMidiConfigValue(74, 0, false), static_cast<int32_t>(cutoff));
    }

    other->terminate();
    other->release();
    host->release();
}

// A shared project whose state carries a configuration nested without end
// (behind a declaration whose ">" once ended the nesting check early) is
// refused with a logged error; the instance keeps its configuration and works.
TEST_F(MidiController, AStateWithAConfigurationNestedWithoutEndIsRefused)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    JuceQuenmarLib::PresetData record;
    JuceQuenmarLib::ReadPresetArchiveText(record, SaveState(*mController));
    constexpr int kLevels = 200000;
    std::string deep = "<?xml version=\"1.0\" note=\"a>b <c '\"?><rootnode><midiconfig name=\"Deep\">";
    for (int level = 0; level < kLevels; ++level)
        deep += "<a>";
    for (int level = 0; level < kLevels; ++level)
        deep += "</a>";
    record.mData[StateKeys::kMidiConfig] = deep + "</midiconfig></rootnode>";
    const std::string bytes = JuceQuenmarLib::WritePresetArchiveText(record);

    Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nmidi error\n");
    EXPECT_EQ(LoadState(*mController, bytes), kResultOk);
    int refusals = 0;
    for (const std::string& line : log.Lines())
    {
        refusals += line.find(" | midi ") != std::string::npos &&
                    line.find("The MIDI configuration of the state could not be read") != std::string::npos &&
                    line.find("elements nested too deep") != std::string::npos;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(mController->GetCurrentMIDIConfigName(), "Generic");
    EXPECT_FALSE(mController->HasMIDIConfig({"Deep", false}));
    // The instance goes on: controllers still move parameters.
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, true);
    Send7(20, 1);
    mController->SetMidiLearnActive(false);
    Send(20, 0.25);
    EXPECT_FLOAT_EQ(Value(cutoff), 0.25f);
}

TEST_F(MidiController, AWidgetsSelectionTogglesLearnForItsParameter)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    JucedGuiParamController widget(*mController, static_cast<int>(cutoff), nullptr, nullptr);
    EXPECT_TRUE(widget.IsMidiAssignable());
    EXPECT_TRUE(widget.SelectForAssignment(false, true));
    EXPECT_TRUE(mController->IsMidiLearnActive());
    EXPECT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(cutoff));
    EXPECT_TRUE(widget.SelectForAssignment(true, true));
    EXPECT_FALSE(mController->IsMidiLearnActive());
}

TEST_F(MidiController, InLearnModeAPressOnAButtonSelectsItsParameterInsteadOfClickingIt)
{
    const ParamId cutoff = Id("Filter_Cutoff");
    JucedGuiParamController widget(*mController, static_cast<int>(cutoff), nullptr, nullptr);
    EXPECT_FALSE(widget.HandleMouseDown(false, false)) << "out of learn mode the press is the button's";
    EXPECT_EQ(mController->GetMidiLearnParamId(), -1);
    mController->SetMidiLearnActive(true);
    EXPECT_FALSE(widget.HandleMouseDown(true, false)) << "a right press stays the button's";
    EXPECT_TRUE(widget.HandleMouseDown(false, false));
    EXPECT_EQ(mController->GetMidiLearnParamId(), static_cast<int32_t>(cutoff));
}

namespace
{
/// A widget as the learn overlay sees it: it counts its repaints.
struct CountingParent : JuceQuenmarLib::MidiAssignable::IParent
{
    void RepaintForAssignment() override { ++mRepaints; }
    int mRepaints = 0;
};

/// One bound widget: its parameter controller and learn handle.
struct LearnWidget
{
    LearnWidget(BaseController& controller, ParamId id)
        : mController(controller, static_cast<int>(id), nullptr, nullptr)
    {
        mHandle.SetManager(&controller);
        mHandle.SetParent(&mParent);
        mHandle.Init(mController);
    }
    CountingParent mParent;
    JuceQuenmarLib::MidiAssignable mHandle;
    JucedGuiParamController mController;
};
} // namespace

TEST_F(MidiController, AWidgetsLearnOverlayFollowsLearnModeItsSelectionAndItsNewController)
{
    // The widgets live on the message thread, where the model's changes reach
    // them at once: the test lets it run instead of standing in for it.
    mAccess.reset();
    RunOnMessageThread(
        [&]
        {
            const ParamId cutoff = Id("Filter_Cutoff");
            const ParamId resonance = Id("Filter_Resonance");
            LearnWidget cutoffWidget(*mController, cutoff);
            LearnWidget resonanceWidget(*mController, resonance);
            ASSERT_TRUE(cutoffWidget.mHandle.IsAssignable());
            EXPECT_EQ(cutoffWidget.mHandle.GetAssignedController(), 74) << "the factory configuration";

            mController->SetMidiLearnActive(true);
            EXPECT_TRUE(cutoffWidget.mHandle.IsLearnActive());
            EXPECT_TRUE(resonanceWidget.mHandle.IsLearnActive());
            EXPECT_GT(cutoffWidget.mParent.mRepaints, 0);
            EXPECT_TRUE(cutoffWidget.mHandle.IsInAssignmentState())
                << "presses go to learn, not to the value";

            mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, false);
            EXPECT_TRUE(cutoffWidget.mHandle.IsLearnSelected());
            EXPECT_FALSE(resonanceWidget.mHandle.IsLearnSelected());

            // Learning controller 20 for cutoff: only cutoff's widget shows it.
            Send7(20, 100);
            EXPECT_EQ(cutoffWidget.mHandle.GetAssignedController(), 20);
            EXPECT_EQ(resonanceWidget.mHandle.GetAssignedController(), 71);

            mController->SetLastSelectedParameterId(static_cast<int32_t>(resonance), false, false);
            EXPECT_FALSE(cutoffWidget.mHandle.IsLearnSelected());
            EXPECT_TRUE(resonanceWidget.mHandle.IsLearnSelected());

            mController->SetMidiLearnActive(false);
            EXPECT_FALSE(cutoffWidget.mHandle.IsLearnActive());
            EXPECT_FALSE(cutoffWidget.mHandle.IsInAssignmentState());
        });
}

TEST_F(MidiController, AWidgetGoneOrRetargetedNoLongerFollowsLearn)
{
    // The widgets live on the message thread, where the model's changes reach
    // them at once: the test lets it run instead of standing in for it.
    mAccess.reset();
    RunOnMessageThread(
        [&]
        {
            const ParamId cutoff = Id("Filter_Cutoff");
            const ParamId resonance = Id("Filter_Resonance");
            {
                LearnWidget gone(*mController, cutoff);
            }
            mController->SetMidiLearnActive(true); // reaches no destroyed controller
            mController->SetMidiLearnActive(false);

            LearnWidget widget(*mController, cutoff);
            widget.mController.Retarget(static_cast<int>(resonance), nullptr);
            mController->SetMidiLearnActive(true);
            EXPECT_TRUE(widget.mHandle.IsLearnActive()) << "still watched after the move";
            mController->SetLastSelectedParameterId(static_cast<int32_t>(resonance), false, false);
            EXPECT_TRUE(widget.mHandle.IsLearnSelected()) << "selected by its new parameter";
        });
}

// A control the keyboard's definition answers (its screen shows what it moves) takes its parameter
// over by knob once learnt.
TEST_F(MidiController, AControlTheDefinitionAnswersTakesOverByKnob)
{
    OutputMidiManager& output = *mController->GetOutputMidiManager();
    ControllerDefinition* current = output.FindControllerToExtend(output.GetCurrentControllerName());
    ASSERT_NE(current, nullptr);
    OutputAction shown;
    shown.mKind = OutputActionKind::SetValue;
    shown.mProtocolVersion = 2;
    shown.mControlNumber = 20;
    current->mControlActions.emplace(20, shown);
    const ParamId cutoff = Id("Filter_Cutoff");
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, true);
    ASSERT_EQ(Send7(20, 100), kResultOk);
    ASSERT_EQ(mController->GetMidiConfigValue(20, 0, false), static_cast<int32_t>(cutoff));
    EXPECT_EQ(mController->GetCurrentMIDIConfig(false).GetAssignment(20, 0).mTakeover,
              JuceQuenmarLib::TakeoverMode::Knob);
    EXPECT_EQ(mController->GetCurrentMIDIConfig(false).GetAssignment(21, 0).mTakeover,
              JuceQuenmarLib::TakeoverMode::None)
        << "a control without an action keeps its own";
}

// Ending a learn selection ("MIDI Assign" chosen in learn mode) sends the keyboard the current values
// of the parameters its definition shows.
TEST_F(MidiController, EndingALearnSelectionRefreshesTheKeyboard)
{
    OutputMidiManager& output = *mController->GetOutputMidiManager();
    ControllerDefinition* current = output.FindControllerToExtend(output.GetCurrentControllerName());
    ASSERT_NE(current, nullptr);
    const ParamId cutoff = Id("Filter_Cutoff");
    OutputAction shown;
    shown.mKind = OutputActionKind::SetValue;
    shown.mProtocolVersion = 2;
    shown.mParamId = static_cast<int32_t>(cutoff);
    current->mParamActions[static_cast<int32_t>(cutoff)] = shown;
    current->mSleepBetweenMessages = true;
    const auto assign = mController->GetReservedInternalParamId(2, 0);
    ASSERT_TRUE(assign.has_value());

    mController->SetMidiLearnActive(true);
    mController->SetLastSelectedParameterId(static_cast<int32_t>(cutoff), false, false);
    const std::size_t before = output.GetPendingValues().size();
    mController->SetLastSelectedParameterId(static_cast<int32_t>(*assign), false, false);
    ASSERT_EQ(output.GetPendingValues().size(), before + 1);
    EXPECT_EQ(output.GetPendingValues().back().first, static_cast<int32_t>(cutoff));
}

// The assignment list and the configuration toolbar change assignments without learn: the keyboard's
// controller-number actions follow every change the model announces.
TEST_F(MidiController, ControllerNumberActionsFollowEveryAnnouncedAssignment)
{
    OutputMidiManager& output = *mController->GetOutputMidiManager();
    ControllerDefinition* current = output.FindControllerToExtend(output.GetCurrentControllerName());
    ASSERT_NE(current, nullptr);
    OutputAction shown;
    shown.mKind = OutputActionKind::SetValue;
    shown.mProtocolVersion = 2;
    shown.mControlNumber = 20;
    current->mControlActions.emplace(20, shown);
    const auto action = [&] { return current->mControlActions.at(20).mParamId; };
    const auto cutoff = static_cast<int32_t>(Id("Filter_Cutoff"));
    const auto resonance = static_cast<int32_t>(Id("Filter_Resonance"));

    ASSERT_TRUE(mController->SetMIDICCAssigned(cutoff, 20, 0, false, false));
    EXPECT_EQ(action(), cutoff) << "an assignment made from the list";
    EXPECT_EQ(mController->GetCurrentMIDIConfig(false).GetAssignment(20, 0).mTakeover,
              JuceQuenmarLib::TakeoverMode::Knob);

    ASSERT_TRUE(mController->SetMIDICCAssigned(cutoff, -1, -1, false, false));
    EXPECT_EQ(action(), -1) << "the parameter's controllers were removed";

    JuceQuenmarLib::MidiAssignmentConfig other;
    other.SetName("Knob Twenty", false);
    other.AssignCC(20, 0, resonance, false, false);
    mController->AddOrReplaceMIDIConfig(other.GetKey(), other, false);
    mController->SetCurrentMidiConfigName(other.GetKey());
    EXPECT_EQ(action(), -1) << "selecting alone announces nothing";
    mController->NotifyMIDIConfigChanged();
    EXPECT_EQ(action(), resonance) << "the switched-to configuration, once announced";
}
