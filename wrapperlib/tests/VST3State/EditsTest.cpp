// Parameter edits from every change source: what the listeners, the undo
// history, the preset's modified mark, the host and the engine see; edit
// gestures; the undo history's names and replays; hardware controller steps
// and the keyboard's screen buttons and encoder on their way to its screens.

#include "tests/VST3State/StateTestSupport.h"

#include "Preset/PresetManager.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/Controllers/Tskm3Browser.h"
#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"
#include "Midi/MidiControllerNames.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int64_t kSecond = 1'000'000'000LL;

class RecordingListener : public IParamListener
{
public:
    void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) override
    {
        mHeard.emplace_back(origin, value.IsFloat() ? value.GetFloat() : -1.0f);
    }
    std::vector<std::pair<int, float>> mHeard;
};

struct SourceCase
{
    int source;
    bool listeners;
    bool undo;
    bool modified;
    std::vector<std::string> host; // edits reported, "%" stands for the id
    bool changes;                  // the parameter takes the value
};

std::vector<std::string> WithId(const std::vector<std::string>& calls, ParamId id)
{
    std::vector<std::string> out;
    for (std::string call : calls)
    {
        const size_t at = call.find('%');
        if (at != std::string::npos)
            call.replace(at, 1, std::to_string(id));
        out.push_back(call);
    }
    return out;
}

TEST(Edits, EachChangeSourceHasItsOwnEffects)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    RecordingListener listener;
    {
        ScopedMessageThreadAccess access;
        controller.RegisterController(cutoff, &listener);
    }
    const std::vector<SourceCase> cases = {
        {0, true, false, true, {}, true},
        {1, false, false, false, {}, true},
        {2, true, false, true, {"perform % 0.5"}, true},
        {3, true, true, false, {}, true},
        {4, false, false, false, {}, true},
        {5, true, true, true, {}, true},
        {6, true, false, false, {}, false},
        {8, true, false, false, {}, true},
        {9, true, true, true, {"perform % 0.5"}, true},
        {10, true, true, true, {"begin %", "perform % 0.5", "end %"}, true},
        {11, true, true, true, {"perform % 0.5"}, true},
        {12, true, true, true, {"perform % 0.5"}, true},
        {13, true, true, true, {"perform % 0.5"}, true},
        {27, true, true, true, {"perform % 0.5"}, true},
    };
    auto& manager = *controller.GetPresetManager();
    auto& history = controller.GetUndoHistory();
    for (const SourceCase& each : cases)
    {
        SCOPED_TRACE("source " + std::to_string(each.source));
        // The program's own change: the history's reference follows it, nothing is recorded.
        instance.Edit(cutoff, ParamValue(0.25f), OriginCode(ChangeOrigin::kProgram));
        {
            // The edited mark is the message thread's: its preset listeners read it there.
            ScopedMessageThreadAccess access;
            manager.ClearPresetModified();
        }
        listener.mHeard.clear();
        instance.handler->mCalls.clear();
        controller.mEngine->mPushed.clear();
        instance.Advance(kSecond);
        const int before = history.GetNumTransactions();

        const bool result = instance.Edit(cutoff, ParamValue(0.5f), each.source);
        EXPECT_EQ(result, each.source != 6);
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), each.changes ? 0.5f : 0.25f);
        using Heard = std::vector<std::pair<int, float>>;
        const Heard heard = each.listeners ? Heard{{each.source, 0.5f}} : Heard{};
        EXPECT_EQ(listener.mHeard, heard);
        EXPECT_EQ(history.GetNumTransactions() - before, each.undo ? 1 : 0);
        EXPECT_EQ(manager.IsPresetModified(), each.modified);
        EXPECT_EQ(instance.handler->Edits(), WithId(each.host, cutoff));
        // A host parameter reaches the engine through the host, never directly.
        EXPECT_TRUE(controller.mEngine->mPushed.empty());
    }
    {
        ScopedMessageThreadAccess access;
        controller.UnregisterController(cutoff, &listener);
    }

    // An internal parameter goes straight to the engine.
    const auto channel = controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(channel.has_value());
    controller.mEngine->mPushed.clear();
    instance.Edit(*channel, ParamValue(0.5f), OriginCode(ChangeOrigin::kProgram));
    ASSERT_EQ(controller.mEngine->mPushed.size(), 1u);
    EXPECT_EQ(controller.mEngine->mPushed[0].first, *channel);
}

TEST(Edits, AGestureIsOneHostEditAndOneUndoStep)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const ParamId width = instance.Id("Osc1_Width");
    const int knob = OriginCode(ChangeOrigin::kFirstRegistered) + 40;
    auto& history = controller.GetUndoHistory();
    const float start = instance.Value("Filter_Cutoff");
    {
        ScopedMessageThreadAccess access;
        controller.BeginEdit(knob, cutoff);
        controller.BeginEdit(knob, cutoff); // the same gesture: nothing more
        for (const float value : {0.6f, 0.7f, 0.8f})
        {
            instance.Advance(kSecond); // slow drag: the gesture keeps it together
            controller.SetParamValue(knob, cutoff, ParamValue(value));
        }
        controller.EndEdit(knob, cutoff);
    }
    EXPECT_EQ(instance.handler->Edits(),
              WithId({"begin %", "perform % 0.6", "perform % 0.7", "perform % 0.8", "end %"}, cutoff));
    ASSERT_EQ(history.GetNumTransactions(), 1);
    const std::string name = history.GetTransactionName(1);
    EXPECT_EQ(name.rfind("Filter Cutoff : ", 0), 0u) << name;
    EXPECT_NE(name.find(" > "), std::string::npos) << name;

    // Undo replays the start value as a program edit, which is not recorded again.
    instance.handler->mCalls.clear();
    instance.Advance(kSecond);
    {
        ScopedMessageThreadAccess access;
        history.Undo();
    }
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), start);
    EXPECT_EQ(history.GetCurrentIndex(), 0);
    EXPECT_EQ(history.GetNumTransactions(), 1);
    char startText[32];
    std::snprintf(startText, sizeof(startText), "%g", start);
    EXPECT_EQ(instance.handler->Edits(),
              WithId({"begin %", std::string("perform % ") + startText, "end %"}, cutoff));
    instance.Advance(kSecond);
    {
        ScopedMessageThreadAccess access;
        history.Redo();
    }
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.8f);

    // A second gesture on another parameter closes the first for the host.
    instance.handler->mCalls.clear();
    {
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\nparameters notice\n");
        ScopedMessageThreadAccess access;
        controller.BeginEdit(knob, cutoff);
        controller.BeginEdit(knob, width);
        controller.EndEdit(knob, width);
        EXPECT_TRUE(log.HasMessage("[BeginEdit] Currently editing param " + std::to_string(cutoff) +
                                   " while receiving another param " + std::to_string(width)));
    }
    EXPECT_EQ(instance.handler->Edits(),
              (std::vector<std::string>{"begin " + std::to_string(cutoff), "end " + std::to_string(cutoff),
                                        "begin " + std::to_string(width), "end " + std::to_string(width)}));

    // Moving a knob back to its start within one gesture leaves no step.
    instance.Advance(kSecond);
    const int steps = history.GetNumTransactions();
    {
        ScopedMessageThreadAccess access;
        const float before = controller.GetParamFloatValue(width);
        controller.BeginEdit(knob, width);
        instance.Advance(kSecond);
        controller.SetParamValue(knob, width, ParamValue(0.9f));
        instance.Advance(kSecond);
        controller.SetParamValue(knob, width, ParamValue(before));
        controller.EndEdit(knob, width);
    }
    EXPECT_EQ(history.GetNumTransactions(), steps);
}

TEST(Edits, ChangingTheMidiChannelSilencesTheInstrument)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    const auto channel = controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(channel.has_value());
    const ParamId allSoundsOff = instance.Id("VST3_CtrlAllSoundsOff");
    instance.handler->mCalls.clear();
    instance.Edit(*channel, ParamValue(0.3f), OriginCode(ChangeOrigin::kFirstRegistered));
    EXPECT_EQ(instance.handler->Edits(), WithId({"perform % 1", "perform % 0"}, allSoundsOff));
    // The program's own change of the channel does not.
    instance.handler->mCalls.clear();
    instance.Edit(*channel, ParamValue(0.4f), OriginCode(ChangeOrigin::kProgram));
    EXPECT_TRUE(instance.handler->Edits().empty());
}

TEST(Edits, HardwareControllerStepsAreKeptPerInstance)
{
    LiveInstance first;
    LiveInstance second;
    ASSERT_TRUE(first.initialised && second.initialised);
    const ParamId cutoff = first.Id("Filter_Cutoff");
    for (LiveInstance* instance : {&first, &second})
        instance->controller->SetCurrentControllerName("Generic 9 Knobs");
    ScopedMessageThreadAccess access;
    // Absolute knobs: the first value only sets the start; each instance has its own.
    EXPECT_EQ(first.controller->GetEdits().DecodeControllerStep(cutoff, 0.4f).first, 0);
    EXPECT_EQ(second.controller->GetEdits().DecodeControllerStep(cutoff, 0.9f).first, 0);
    EXPECT_EQ(first.controller->GetEdits().DecodeControllerStep(cutoff, 0.5f).first, 1);
    EXPECT_EQ(second.controller->GetEdits().DecodeControllerStep(cutoff, 0.8f).first, -1);
    // A knob held at an end keeps stepping.
    EXPECT_EQ(first.controller->GetEdits().DecodeControllerStep(cutoff, 0.5f).first, -1);
    EXPECT_EQ(first.controller->GetEdits().DecodeControllerStep(cutoff, 1.0f).first, 1);
    EXPECT_EQ(first.controller->GetEdits().DecodeControllerStep(cutoff, 1.0f).first, 1);

    // Relative encoders around 64: one step a message, the parameter back at rest.
    StateController& relative = *second.controller;
    relative.SetCurrentControllerName("Tessark mk3");
    const std::vector<std::pair<float, int>> relativeCases = {
        {0.503937f, 0}, {0.0f, 0}, {66.0f / 127.0f, 1}, {70.0f / 127.0f, 1}, {60.0f / 127.0f, -1}};
    for (const auto& [value, step] : relativeCases)
    {
        EXPECT_EQ(relative.GetEdits().DecodeControllerStep(cutoff, value).first, step) << value;
    }
    EXPECT_FLOAT_EQ(relative.GetParamFloatValue(cutoff), 0.503937f);
    // Five detents of the slow encoder make one step, and a turn back starts again.
    relative.SetCurrentControllerName("Pocketra mkII");
    std::vector<int> steps;
    for (const int delta : {1, 1, 1, 1, 1, 1, -1, 1})
        steps.push_back(relative.ClampControllerStep(delta).first);
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0}));
    // Relative changes of a list move at least one entry.
    const ParamId range = first.Id("Osc1_Range");
    const float before = relative.GetParamFloatValue(range);
    relative.GetEdits().ApplyRelativeControllerChange(range, {1, 0.0f});
    EXPECT_GT(relative.GetParamFloatValue(range), before + 0.19f);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

TEST(PresetUndo, PresetLoadsAreUndoneAndRedoneThroughTheirOwnTemporaryFiles)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    auto& browser = manager.RequirePresetBrowserController();
    auto& history = controller.GetUndoHistory();
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const float start = instance.Value("Filter_Cutoff");

    // Another instance's temporary file must outlive every undo here.
    const std::filesystem::path stranger =
        std::filesystem::path(manager.GetPresetsFolder()) / "tmp" / "other" / "keep";
    std::filesystem::create_directories(stranger.parent_path());
    std::ofstream(stranger) << "another instance's preset";

    instance.Advance(kSecond);
    instance.Edit(cutoff, ParamValue(0.7f));
    ASSERT_TRUE(manager.IsPresetModified());

    JuceQuenmarLib::PresetData bright;
    bright.mId.mName = "Bright";
    bright.mId.mPack = "Factory";
    bright.mParams["Filter_Cutoff"] = 0.2f;
    const std::string file = UserRoot() + "/presets/Bright";
    std::filesystem::create_directories(UserRoot() + "/presets");
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, bright));

    instance.Advance(kSecond);
    {
        ScopedMessageThreadAccess access;
        ASSERT_TRUE(browser.LoadPresetFromPath(0, 0, file, 3, true));
    }
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.2f);
    EXPECT_FALSE(manager.IsPresetModified());
    ASSERT_EQ(history.GetNumTransactions(), 2);
    EXPECT_EQ(history.GetTransactionName(2), "Preset Load : Bright");

    auto step = [&](const std::function<void()>& move)
    {
        instance.Advance(kSecond);
        ScopedMessageThreadAccess access;
        move();
    };
    step([&] { history.Undo(); });
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.7f);
    // The load had followed unsaved changes: they are unsaved again.
    EXPECT_TRUE(manager.IsPresetModified());
    step([&] { history.Redo(); });
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.2f);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Bright");
    EXPECT_EQ(history.GetNumTransactions(), 2); // replays are not recorded

    // Straight back to the start: the load is undone first, then the edit.
    step([&] { history.GoTo(0); });
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), start);
    step([&] { history.GoTo(2); });
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.2f);

    // Only this instance's temporary files went.
    EXPECT_TRUE(std::filesystem::exists(stranger));
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(stranger.parent_path().parent_path()))
        left += entry.path().filename() != "other" ? 1 : 0;
    EXPECT_EQ(left, 0u);
    std::filesystem::remove_all(stranger.parent_path());
}

/// What a preset name label shows: the current name and its edited mark, taken again at each notice.
class ShownNameListener : public JuceQuenmarLib::IPresetManager::IListener
{
public:
    explicit ShownNameListener(JuceQuenmarLib::PresetManager& manager) : mManager(manager) {}
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override { Take(); }
    void PartPresetChanged(const JuceQuenmarLib::PresetDataId&, unsigned, int) override { Take(); }
    std::string mShown;

private:
    void Take() { mShown = mManager.GetCurrentPreset().mId.mName + mManager.GetEditedMark(); }
    JuceQuenmarLib::PresetManager& mManager;
};

// Undoing a load that followed unsaved edits brings the edits back: the views that show the name
// hear that the preset is edited again, or its mark stays off through every later edit.
TEST(PresetUndo, UndoingALoadOverUnsavedEditsShowsTheEditedMark)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    auto& browser = manager.RequirePresetBrowserController();
    auto& history = controller.GetUndoHistory();
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    ShownNameListener label(manager);
    {
        ScopedMessageThreadAccess access;
        manager.AddListener(&label);
    }

    JuceQuenmarLib::PresetData bright;
    bright.mId.mName = "Bright";
    bright.mId.mPack = "Factory";
    bright.mParams["Filter_Cutoff"] = 0.2f;
    const std::string file = UserRoot() + "/presets/Bright";
    std::filesystem::create_directories(UserRoot() + "/presets");
    ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, bright));
    // Each step as the editor takes it: on the message thread, where the views are told at once.
    auto step = [&](const std::function<void()>& move)
    {
        instance.Advance(kSecond);
        ASSERT_TRUE(juce::MessageManager::callAsync(move));
        PluginMessageThread::WaitForPostedWork();
    };

    step([&] { EXPECT_TRUE(browser.LoadPresetFromPath(0, 0, file, 3, true)); });
    EXPECT_EQ(label.mShown, "Bright");
    step([&] { instance.Edit(cutoff, ParamValue(0.7f)); });
    EXPECT_EQ(label.mShown, "Bright*");
    step([&] { EXPECT_TRUE(browser.LoadPresetFromPath(0, 0, file, 3, true)); });
    EXPECT_EQ(label.mShown, "Bright");

    step([&] { history.Undo(); });
    ASSERT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.7f);
    ASSERT_TRUE(manager.IsPresetModified());
    EXPECT_EQ(label.mShown, "Bright*");
    step([&] { instance.Edit(cutoff, ParamValue(0.6f)); });
    EXPECT_EQ(label.mShown, "Bright*");
    ScopedMessageThreadAccess access;
    manager.RemoveListener(&label);
}

TEST(PresetUndo, OnlyAKeyboardsOwnSoftConnectIsAnswered)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    const ParamId receive = instance.Id("HardwareReceiveSoftConnect");
    const ParamId send = instance.Id("HardwareSendSoftConnect");
    ScopedMessageThreadAccess access;
    // Only the keyboard's own announcement, through its learned controls with the button let go,
    // is answered: the instance's and the host's writes are none.
    const struct
    {
        const char* mName;
        ChangeOrigin mOrigin;
        float mValue;
        float mAnswer;
    } cases[] = {
        {"the instance's own write", ChangeOrigin::kProgram, 0.0f, 0.0f},
        {"the host's write", ChangeOrigin::kHost, 0.0f, 0.0f},
        {"the button held", ChangeOrigin::kMidiLearn, 1.0f, 0.0f},
        {"the keyboard's announcement", ChangeOrigin::kMidiLearn, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        controller.SetParamValue(OriginCode(ChangeOrigin::kProgram), send, ParamValue(0.0f));
        // A value the notification sees as a change.
        controller.SetParamValue(OriginCode(ChangeOrigin::kProgram), receive, ParamValue(0.5f));
        controller.SetParamValue(OriginCode(c.mOrigin), receive, ParamValue(c.mValue));
        ParamValue answer;
        ASSERT_TRUE(controller.GetParamValue(send, answer));
        EXPECT_FLOAT_EQ(answer.GetFloat(), c.mAnswer);
    }
}

TEST(PresetUndo, RecordingCanBeSwitchedOffAndTheHardwareLightsFollowTheHistory)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& history = controller.GetUndoHistory();
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    // One hardware output manager among the listeners, however often it is made.
    {
        ScopedMessageThreadAccess access;
        controller.GetFrontEndServices().CreateOutputHWManager();
        controller.GetFrontEndServices().CreateOutputHWManager();
    }
    ASSERT_EQ(history.GetListeners().size(), 1u);
    EXPECT_EQ(*history.GetListeners().begin(),
              static_cast<JuceQuenmarLib::IUndoSystem::Listener*>(controller.GetOutputHWManager()));

    instance.Advance(kSecond);
    instance.Edit(cutoff, ParamValue(0.1f));
    EXPECT_EQ(history.GetNumTransactions(), 1);
    {
        ScopedMessageThreadAccess access;
        controller.GetUndo().SetRecording(false, true);
    }
    EXPECT_FALSE(controller.GetUndo().IsRecording());
    EXPECT_EQ(history.GetNumTransactions(), 0);
    instance.Advance(10 * kSecond);
    instance.Edit(cutoff, ParamValue(0.2f));
    EXPECT_EQ(history.GetNumTransactions(), 0);
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

/// A compact keyboard's hardware manager over the instance's presets, recording what reaches the
/// front end.
struct CompactKeyboardRecorder
{
    explicit CompactKeyboardRecorder(StateController& controller)
    {
        HardwareFrontEnd frontEnd;
        frontEnd.mControllerName = []
        { return JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard; };
        frontEnd.mPresetManager = [&controller] { return controller.GetPresetManager(); };
        frontEnd.mValidatePreset = [this](int32_t pressed)
        { mCalls.push_back("validate preset " + std::to_string(pressed)); };
        frontEnd.mBrowseFilter = [this](int32_t steps, float, bool)
        { mCalls.push_back("browse filter " + std::to_string(steps)); };
        frontEnd.mValidateFilter = [this](bool pressed)
        { mCalls.push_back(std::string("validate filter ") + (pressed ? "1" : "0")); };
        mManager = std::make_unique<OutputHWManager>(std::move(frontEnd));
    }
    std::vector<std::string> mCalls;
    std::unique_ptr<OutputHWManager> mManager;
};

/// The instance's parameters as the routing reads and sets them.
class InstanceParams : public IParamAccess
{
public:
    explicit InstanceParams(StateController& controller) : mController(controller) {}

    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override
    {
        return mController.GetReservedParamId(index, slot);
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override
    {
        return mController.GetReservedInternalParamId(index, slot);
    }
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        return mController.GetReservedVstParamId(index, slot);
    }
    const ParamInterface& GetReservedInternalParamInterface(uint32_t, uint32_t) const override
    {
        throw std::out_of_range("not asked by the routing");
    }
    const ParamDescriptor& GetDescriptor(ParamId id) const override { return mController.GetDescriptor(id); }
    BaseParameter* FindParamInterface(ParamId id) const override
    {
        return mController.FindParamInterface(id);
    }
    const ParamInterface& GetParamInterface(ParamId id) const override
    {
        return mController.GetParamInterface(id);
    }
    VstParam* FindLiveVstParam(ParamId) const override { return nullptr; }
    bool GetParamValue(ParamId id, ParamValue& value) const override
    {
        return mController.GetParamValue(id, value);
    }
    float GetParamFloatValue(ParamId id) const override { return mController.GetParamFloatValue(id); }
    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        return mController.SetParamValue(origin, id, value);
    }
    const ParamInterface& AddParamListener(ParamId id, IParamListener* listener, bool pending) override
    {
        return mController.AddParamListener(id, listener, pending);
    }
    int32_t GetAutomatedParamId() const override { return -1; }
    int32_t GetOpenHostGesture() const override { return mController.GetOpenHostGesture(); }

private:
    StateController& mController;
};

/// The instance's preset manager and MIDI output, with the recorder's hardware manager (or none).
class RecorderServices : public IMidiServices
{
public:
    RecorderServices(StateController& controller, OutputHWManager* hardware)
        : mController(controller), mHardware(hardware)
    {
    }

    JuceQuenmarLib::PresetManager* GetMidiPresetManager() const override
    {
        return mController.GetPresetManager();
    }
    OutputMidiManager* GetMidiOutputManager() const override { return mController.GetOutputMidiManager(); }
    OutputHWManager* GetMidiHardwareManager() const override { return mHardware; }
    void SetCurrentControllerName(const std::string&) override {}
    void SendDisplayReleaseText() override {}
    void SetControllerLockState(int) override {}

private:
    StateController& mController;
    OutputHWManager* mHardware;
};

class InstancePartButtons : public IHeldPartButtons
{
public:
    explicit InstancePartButtons(StateController& controller) : mController(controller) {}
    bool IsPartButtonHeld(uint32_t part) override
    {
        return mController.GetMappingManager().IsPartButtonHeld(part);
    }

private:
    StateController& mController;
};

/// A routing over the instance's own parameters, edits, browsing, mappings and history, that
/// reaches the recorder's hardware manager instead of the instance's.
struct RecordedRouting
{
    RecordedRouting(StateController& controller, OutputHWManager* hardware)
        : mParams(controller), mServices(controller, hardware), mPartButtons(controller),
          mRouting({mParams, mServices, controller, controller.GetEdits(), controller.GetHardwareBrowsing(),
                    mPartButtons, controller.GetUndoHistory()})
    {
    }
    bool Route(ParamId id, float value, int origin)
    {
        return mRouting.RouteHardwareControl(id, ParamValue(value), origin);
    }

    InstanceParams mParams;
    RecorderServices mServices;
    InstancePartButtons mPartButtons;
    ControllerHardwareRouting mRouting;
};

TEST(HardwareRouting, ScreenButtonsAndTheEncoderReachTheCompactKeyboard)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    // The keyboard's encoder is relative around 64.
    controller.SetCurrentControllerName(JuceQuenmarLib::MidiControllerNames::kCompactThirdGenKeyboard);
    ScopedMessageThreadAccess access;
    const ParamId firstButton = instance.Id("HardwareDisplayControl1");
    const ParamId browse = instance.Id("Browse Preset");
    const ParamId validate = instance.Id("Validate Preset");
    const int keyboard = OriginCode(ChangeOrigin::kMidiLearn);
    const int host = OriginCode(ChangeOrigin::kHost);
    const int program = OriginCode(ChangeOrigin::kProgram);
    constexpr float kOneStepUp = 66.0f / 127.0f;

    struct Step
    {
        const char* mWhat;
        ParamId mId;
        float mValue;
        int mOrigin;
        bool mRouted;
        int mState; // the compact keyboard's state afterwards
        std::vector<std::string> mCalls;
    };
    const std::vector<Step> steps = {
        {"an automated screen button is no press",
         firstButton,
         1.0f,
         host,
         true,
         Tskm3Browser::kBrowsingPresets,
         {}},
        {"an encoder click while browsing presets is the manager's validation",
         validate,
         1.0f,
         keyboard,
         true,
         Tskm3Browser::kBrowsingPresets,
         {"validate preset 1"}},
        {"its release",
         validate,
         0.0f,
         keyboard,
         true,
         Tskm3Browser::kBrowsingPresets,
         {"validate preset 0"}},
        {"the first screen button opens the filters",
         firstButton,
         1.0f,
         keyboard,
         true,
         Tskm3Browser::kBrowsingFilters,
         {}},
        {"the filters take the turn",
         browse,
         kOneStepUp,
         keyboard,
         true,
         Tskm3Browser::kBrowsingFilters,
         {"browse filter 1"}},
        {"the instance's own re-centring is no turn",
         browse,
         kOneStepUp,
         program,
         true,
         Tskm3Browser::kBrowsingFilters,
         {}},
        {"and the click",
         validate,
         1.0f,
         keyboard,
         true,
         Tskm3Browser::kBrowsingFilters,
         {"validate filter 1"}},
        {"another parameter is not the keyboard's",
         instance.Id("Filter_Cutoff"),
         1.0f,
         keyboard,
         false,
         Tskm3Browser::kBrowsingFilters,
         {}},
    };
    CompactKeyboardRecorder recorder(controller);
    RecordedRouting routing(controller, recorder.mManager.get());
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        EXPECT_EQ(routing.Route(step.mId, step.mValue, step.mOrigin), step.mRouted);
        EXPECT_EQ(recorder.mManager->GetTskm3Browser().GetId(), step.mState);
        EXPECT_EQ(std::exchange(recorder.mCalls, {}), step.mCalls);
    }
    EXPECT_FALSE(RecordedRouting(controller, nullptr).Route(firstButton, 1.0f, keyboard))
        << "no hardware manager";
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
