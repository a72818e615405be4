// The message thread's work alone, on fakes of what it reaches: which timer
// does what, where each message goes, the re-notification of the slots and
// what is left out while the state is set, and the reactions to a changed
// parameter. The listener's own tests run with the library's message thread,
// as the instance runs it.
#include "wrapperlib/src/VST3/ControllerMessages.h"

#include "Preset/PresetManager.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/VST3/Slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar::WrapperLib;

namespace
{

using Listener = BaseControllerMessageListener;
using Journal = std::vector<std::string>;

/// Ids of the reserved parameters the fakes answer.
constexpr ParamId kPresetLoadingBase = 100;
constexpr ParamId kMidiEventId = 200;
constexpr ParamId kControllerLockId = 201;
constexpr ParamId kSoftConnectId = 202;
constexpr ParamId kPlainId = 7;
/// An instrument no description is registered for: a slot holds it, its parameters are not walked.
constexpr uint32_t kUndescribedInstrument = 4242;

std::string Value(const ParamValue& value)
{
    return std::to_string(value.GetFloat()).substr(0, 3);
}

/// Every collaborator the messages reach, each writing what it was asked into one journal (so the
/// order between them shows too). The instance's hook comes back to the messages, as the instance's
/// own does.
class FakeCollaborators : public IMessagesHost,
                          public IMessagesEditor,
                          public IMessagesParams,
                          public ISlotDataSource,
                          public IMessagesServices,
                          public IMessagesMidiSettings,
                          public IMessagesProcessing,
                          public IMessagesHardwareBrowsing,
                          public IMessagesState,
                          public IMessagesStandalone,
                          public IMessagesKeyboardColours,
                          public IMessagesHardwareRouting
{
public:
    bool RouteHardwareControl(ParamId id, const ParamValue&, int origin) override
    {
        mLog.push_back("route " + std::to_string(id) + " " + std::to_string(origin));
        return false;
    }

    void HandleMessage(int32_t kind, int32_t first, int32_t second, const ParamValue& value) override
    {
        mLog.push_back("hook " + std::to_string(kind));
        mMessages->HandleMessage(kind, first, second, value);
    }
    bool IsInitialized() const override { return mInitialized; }

    void NotifyUnsupportedSampleRate() override { mLog.push_back("rate pop-up"); }
    void HideSlotTooltips() override { mLog.push_back("tooltips hidden"); }
    bool PollEditorFocus() override
    {
        mLog.push_back("focus poll");
        return mFocused;
    }

    bool SetParamValue(int origin, ParamId id, const ParamValue& value) override
    {
        mLog.push_back("set " + std::to_string(origin) + " " + std::to_string(id) + " " + Value(value));
        return true;
    }
    bool SetParamValueIfChanged(int origin, ParamId id, const ParamValue& value) override
    {
        mLog.push_back("set if changed " + std::to_string(origin) + " " + std::to_string(id) + " " +
                       Value(value));
        return true;
    }
    std::optional<ParamId> GetReservedParamId(uint32_t index, uint32_t slot) const override
    {
        if (index == ReservedParams::kPresetLoading && mHasPresetLoading)
            return kPresetLoadingBase + slot;
        if (index == ReservedParams::kMidiEvent && slot == 0)
            return kMidiEventId;
        if (index == ReservedParams::kMidiControllerLock && slot == 0)
            return kControllerLockId;
        return std::nullopt;
    }
    std::optional<ParamId> GetReservedInternalParamId(uint32_t index, uint32_t slot) const override
    {
        if (index == ReservedParams::kHardwareReceiveSoftConnect && slot == 0)
            return kSoftConnectId;
        return std::nullopt;
    }
    VstParam* FindVstParam(ParamId, const SlotData&) const override { return nullptr; }

    SlotData MakeSlotData(uint32_t slot, uint32_t bank) const override
    {
        SlotData data;
        data.mSlotId = slot;
        data.mBank = bank;
        return data;
    }
    uint32_t SelectedBank() const override { return 0; }

    void LoadMonoStereoDefault(const ParamValue& value) override
    {
        mLog.push_back("mono/stereo " + Value(value));
    }
    void OnAccessibilityOptionChanged(ParamId id, const ParamValue&) override
    {
        mLog.push_back("accessibility " + std::to_string(id));
    }
    void OnSoftConnectReceived(const ParamValue&, int) override { mLog.push_back("soft connect"); }
    void OnControllerLockChanged(const ParamValue&, int) override { mLog.push_back("controller lock"); }

    bool OnMidiReservedParamChanged(ParamId id, const ParamValue&, int) override
    {
        mLog.push_back("midi settings " + std::to_string(id));
        return mMidiSettingsPassOn;
    }

    void DrainEngineOutputs() override { mLog.push_back("drain"); }
    bool TidyUpUrlStream() override
    {
        mLog.push_back("tidy url stream");
        return mStreamTidy;
    }
    void OnEngineFlagChanged(ParamId id, const ParamValue&) override
    {
        mLog.push_back("engine flag " + std::to_string(id));
    }
    void OnUrlStreamPlayChanged(ParamId id, const ParamValue&) override
    {
        mLog.push_back("url play " + std::to_string(id));
    }

    void OnValidateLongPress(bool fromTimer) override
    {
        mLog.push_back(std::string("validate long press") + (fromTimer ? " (timer)" : ""));
    }
    void OnPartButtonLongPress() override { mLog.push_back("part button long press"); }

    bool ApplyRestoredState() override
    {
        mLog.push_back("apply restored state");
        return true;
    }

    void OnGlobalInputChannelChanged(ParamId id, const ParamValue&) override
    {
        mLog.push_back("input channel " + std::to_string(id));
    }
    void OnKeyboardNoteChanged(ParamId id, const ParamValue&, int) override
    {
        mLog.push_back("keyboard note " + std::to_string(id));
    }

    void UpdateKeyboardColours(int32_t paramId) override
    {
        mLog.push_back("colours " + std::to_string(paramId));
    }

    Journal mLog;
    ControllerMessages* mMessages = nullptr;
    bool mInitialized = true;
    bool mFocused = false;
    bool mStreamTidy = false;
    bool mHasPresetLoading = true;
    bool mMidiSettingsPassOn = true;
};

/// The messages on the fakes, with the data the instance shares with them.
class MessagesFixture : public ::testing::Test
{
protected:
    MessagesFixture()
    {
        mSwaps.SetTimerSwitch([this](bool start)
                              { mFakes.mLog.push_back(start ? "swap timer on" : "swap timer off"); });
        mFakes.mMessages = &mMessages;
    }

    std::vector<bool> PendingMarks() const
    {
        std::vector<bool> marks;
        for (const Slot& slot : mSlots)
            marks.push_back(slot.mRenotifyPending != 0);
        return marks;
    }
    void MarkPending(std::initializer_list<uint32_t> slots)
    {
        for (uint32_t slot : slots)
            mSlots[slot].mRenotifyPending = 1;
    }
    Journal TakeLog() { return std::exchange(mFakes.mLog, {}); }

    FakeCollaborators mFakes;
    EngineSwapControl::SlotBank mSlots;
    std::atomic<bool> mAudioRunning{false};
    std::atomic<bool> mAnySlotSounding{false};
    EngineSwapControl mSwaps{mSlots, mAudioRunning, mAnySlotSounding};
    std::atomic<bool> mSettingState{false};
    std::unique_ptr<Quenmar::JuceQuenmarLib::PresetManager> mPresetManager;
    std::unique_ptr<BaseControllerMessageListener> mListener;
    ControllerMessages mMessages{{mFakes, mFakes, mFakes, mFakes, mFakes, mFakes, mFakes, mFakes, mFakes,
                                  mFakes, mFakes, mSlots, mSwaps, mSettingState, mPresetManager, mListener,
                                  mFakes}};
};

TEST_F(MessagesFixture, EachTimerTicksItsOwnWork)
{
    struct Case
    {
        int timer;
        Journal expected;
    };
    const Case cases[] = {
        {Listener::kEngineSwapTimer, {"swap timer off"}},
        {Listener::kDrainTimer, {"drain"}},
        {Listener::kValidateLongPressTimer, {"validate long press (timer)"}},
        {Listener::kPartButtonTimer, {"part button long press"}},
        {Listener::kUrlStreamTimer, {"tidy url stream"}},
        {Listener::kEditorFocusTimer, {"focus poll"}},
        {99, {}},
    };
    for (const Case& each : cases)
    {
        mMessages.HandleTimer(each.timer);
        EXPECT_EQ(TakeLog(), each.expected) << "timer " << each.timer;
    }
}

TEST_F(MessagesFixture, EachMessageReachesItsOwner)
{
    struct Case
    {
        int32_t kind;
        int32_t first;
        int32_t second;
        float value;
        Journal expected;
    };
    const Case cases[] = {
        {Listener::kSetParamValue, 2, 5, 0.5f, {"set 2 5 0.5"}},
        {Listener::kSetParamValueIfChanged, 2, 5, 0.25f, {"set if changed 2 5 0.2"}},
        {Listener::kApplyRestoredState, 2, 0, 0.0f, {"apply restored state"}},
        {Listener::kUnsupportedSampleRate, 3, -1, 0.0f, {"rate pop-up"}},
        {Listener::eLoadMonoStereoDefaultPreset, 0, -1, 1.0f, {"mono/stereo 1.0"}},
        {Listener::kHideSlotTooltips, 0, -1, 0.0f, {"tooltips hidden"}},
        {99, 0, 0, 0.0f, {}},
    };
    for (const Case& each : cases)
    {
        mMessages.HandleMessage(each.kind, each.first, each.second, ParamValue(each.value));
        EXPECT_EQ(TakeLog(), each.expected) << "kind " << each.kind;
    }
}

TEST_F(MessagesFixture, OnTheMessageThreadAPostIsHandledAtOnceThroughTheInstancesHook)
{
    // No message thread runs: this thread is the message thread.
    ASSERT_FALSE(PluginMessageThread::IsOffMessageThread());
    mMessages.PostToMessageThread(Listener::eLoadMonoStereoDefaultPreset, 0, 0.5f);
    EXPECT_EQ(TakeLog(), (Journal{"hook 5", "mono/stereo 0.5"}));
    // Nothing to post a restored state to: the caller applies it itself.
    EXPECT_FALSE(mMessages.PostApplyRestoredState());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MessagesFixture, ARenotifyPostMarksEverySlotAndNotifiesTheOnesWithAnInstrument)
{
    mSlots[1].mInstrumentId = kUndescribedInstrument;
    mMessages.PostToMessageThread(Listener::kRenotifySlots, 1, 0.0f);
    // Slot 1 alone holds an instrument: its preset-loading flag goes up and down around its
    // notification, and its mark is taken; the empty slots keep theirs for their instrument.
    const int mapping = OriginCode(ChangeOrigin::kMapping);
    EXPECT_EQ(TakeLog(), (Journal{"hook 3", "set " + std::to_string(mapping) + " 101 1.0",
                                  "set " + std::to_string(mapping) + " 101 0.0"}));
    EXPECT_EQ(PendingMarks(), (std::vector<bool>{true, false, true}));
}

TEST_F(MessagesFixture, RenotifyingAPartTakesOnlyAPendingMark)
{
    int completions = 0;
    const auto completion = [&completions] { return ++completions; };

    // One slot: only when it is marked, instrument or not.
    EXPECT_EQ(mMessages.RenotifySlots(2, 1, completion), 0);
    EXPECT_EQ(completions, 0);
    MarkPending({2});
    EXPECT_EQ(mMessages.RenotifySlots(2, 1, completion), 1);
    EXPECT_EQ(PendingMarks(), (std::vector<bool>{false, false, false}));

    // Every slot (0, or -1 from the state): the marked ones that hold an instrument; the answer
    // is the last completion's.
    mSlots[0].mInstrumentId = kUndescribedInstrument;
    mSlots[2].mInstrumentId = kUndescribedInstrument;
    MarkPending({0, 1, 2});
    EXPECT_EQ(mMessages.RenotifySlots(static_cast<uint32_t>(-1), 1, completion), 3);
    EXPECT_EQ(PendingMarks(), (std::vector<bool>{false, true, false}));

    // A slot past the last one is left alone.
    EXPECT_EQ(mMessages.RenotifySlots(IParametersModifier::kSlotCount, 1, completion), 0);
    EXPECT_EQ(completions, 3);
}

TEST_F(MessagesFixture, ARequestMarksWhatItRenotifies)
{
    struct Case
    {
        uint32_t slot;
        int notified;
    };
    // Every slot holds an instrument and none is marked: a request for all (0) renotifies all, one
    // for a part that part alone, one past the slots none.
    const Case cases[] = {{0, 3}, {2, 1}, {IParametersModifier::kSlotCount, 0}};
    for (Slot& slot : mSlots)
        slot.mInstrumentId = kUndescribedInstrument;
    for (const Case& each : cases)
    {
        int completions = 0;
        mMessages.RequestSlotRenotify(each.slot, 1, [&completions] { return ++completions; });
        EXPECT_EQ(completions, each.notified) << "slot " << each.slot;
        EXPECT_EQ(PendingMarks(), (std::vector<bool>{false, false, false})) << "slot " << each.slot;
    }
}

TEST_F(MessagesFixture, ThePresetLoadingFlagIsLeftAloneForTheMainSlotAndWhileTheStateIsSet)
{
    struct Case
    {
        const char* name;
        uint32_t slot;
        bool settingState;
        bool hasPresetLoading;
        bool raised;
    };
    const Case cases[] = {
        {"a part", 1, false, true, true},
        {"the main slot", 0, false, true, false},
        {"a part while the state is set", 2, true, true, false},
        {"an instrument without the flag", 2, false, false, false},
    };
    for (const Case& each : cases)
    {
        mSettingState = each.settingState;
        mFakes.mHasPresetLoading = each.hasPresetLoading;
        mSlots[each.slot].mInstrumentId = kUndescribedInstrument;
        mSlots[each.slot].mRenotifyPending = 1;
        mMessages.NotifySlotParameters(each.slot, 1, nullptr);
        EXPECT_EQ(TakeLog().size(), each.raised ? 2u : 0u) << each.name;
        EXPECT_EQ(mSlots[each.slot].mRenotifyPending, 0) << each.name;
    }
}

/// An internal parameter that writes its notifications into the journal.
class JournalParam : public InternalParam
{
public:
    JournalParam(ParamId id, const ParamDescriptor& descriptor, Journal& log)
        : InternalParam(id, descriptor, nullptr), mLog(log)
    {
    }
    void NotifyListeners(const ParamValue&, int kind) override
    {
        mLog.push_back("notify " + GetTitle() + " " + std::to_string(kind));
    }

private:
    Journal& mLog;
};

/// An instrument of internal parameters, one per rule of the notification (registered once: the
/// descriptions are kept per process).
uint32_t FlagsInstrument()
{
    static const uint32_t id = []
    {
        constexpr uint32_t kId = 4343;
        InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().AddInstrument(kId);
        const std::pair<const char*, uint32_t> rows[] = {
            {"preset", ParamFlags::kSavedInPreset},
            {"state", ParamFlags::kSavedInState},
            {"ignored", ParamFlags::kIgnoreOnLoad | ParamFlags::kSavedInPreset},
            {"unchanged", ParamFlags::kOptimizeLoad | ParamFlags::kSavedInPreset},
            {"changed", ParamFlags::kOptimizeLoad | ParamFlags::kSavedInPreset},
            {"plain", 0u},
        };
        for (uint32_t i = 0; i < std::size(rows); ++i)
        {
            ParamDescriptor d;
            d.mName = rows[i].first;
            d.mDisplayName = rows[i].first;
            d.mFlags = rows[i].second;
            desc.AddDescriptor(d, i | kInternalParamBit);
        }
        return kId;
    }();
    return id;
}

TEST_F(MessagesFixture, ALoadNotifiesWhatThePresetHoldsAndWhatTheStateHoldsWhileItIsSet)
{
    const InstrumentParamDesc& desc = *GetInstrumentParamDesc(FlagsInstrument());
    Slot& slot = mSlots[0];
    slot.mInstrumentId = FlagsInstrument();
    const auto& internals = desc.GetInternalParamDescriptors();
    for (size_t i = 0; i < internals.size(); ++i)
        slot.mInternalParameters.push_back(std::make_unique<JournalParam>(
            static_cast<ParamId>(i) | kInternalParamBit, internals[i], mFakes.mLog));
    slot.mInternalParameters[4]->SetChangedSinceNotify(true);

    struct Case
    {
        const char* name;
        int kind;
        bool settingState;
        bool initialized;
        std::vector<std::string> notified;
    };
    // Never what a load ignores, nor an optimised parameter that did not change; a load (kind 4)
    // only what the preset holds, and what the state holds while it is set (once initialised).
    const Case cases[] = {
        {"a refresh", 1, false, true, {"preset", "state", "changed", "plain"}},
        {"a load", 4, false, true, {"preset", "changed"}},
        {"a load while the state is set", 4, true, true, {"preset", "state", "changed"}},
        {"a load while the state is set before initialize", 4, true, false, {"preset", "changed"}},
    };
    for (const Case& each : cases)
    {
        mSettingState = each.settingState;
        mFakes.mInitialized = each.initialized;
        mMessages.NotifySlotParameters(0, each.kind, [this] { return mFakes.mLog.push_back("done"), 0; });
        Journal expected;
        for (const std::string& name : each.notified)
            expected.push_back("notify " + name + " " + std::to_string(each.kind));
        expected.push_back("done");
        EXPECT_EQ(TakeLog(), expected) << each.name;
    }
}

TEST_F(MessagesFixture, AChangedParameterReachesEveryReactionInOrder)
{
    const int host = OriginCode(ChangeOrigin::kHost);
    mMessages.ParamChangedNotification(kPlainId, ParamValue(0.5f), host);
    EXPECT_EQ(TakeLog(),
              (Journal{"midi settings 7", "input channel 7", "keyboard note 7", "accessibility 7",
                       "engine flag 7", "url play 7", "route 7 " + std::to_string(host), "colours 7"}));

    // The soft connect and the controller lock answer their own parameter only.
    for (const auto& [id, reaction] :
         {std::pair{kSoftConnectId, "soft connect"}, std::pair{kControllerLockId, "controller lock"}})
    {
        mMessages.ParamChangedNotification(id, ParamValue(1.0f), host);
        const Journal log = TakeLog();
        ASSERT_EQ(log.size(), 9u) << reaction;
        EXPECT_EQ(log[7], reaction);
        EXPECT_EQ(log[8], "colours " + std::to_string(id));
    }
}

// A preset manager whose database would not open has no browser and so no MIDI light: a note
// still reaches every reaction after it.
TEST_F(MessagesFixture, ANoteWithoutABrowserStillReachesEveryReaction)
{
    mPresetManager = std::make_unique<Quenmar::JuceQuenmarLib::PresetManager>();
    const int host = OriginCode(ChangeOrigin::kHost);
    const std::string id = std::to_string(kMidiEventId);
    EXPECT_NO_THROW(mMessages.ParamChangedNotification(kMidiEventId, ParamValue(1.0f), host));
    EXPECT_EQ(TakeLog(), (Journal{"midi settings " + id, "input channel " + id, "keyboard note " + id,
                                  "accessibility " + id, "engine flag " + id, "url play " + id,
                                  "route " + id + " " + std::to_string(host), "colours " + id}));
}

TEST_F(MessagesFixture, APreviewOrAChangeTheMidiSettingsKeepReachesNothingElse)
{
    mMessages.ParamChangedNotification(kPlainId, ParamValue(0.5f), OriginCode(ChangeOrigin::kNotifyOnly));
    EXPECT_TRUE(TakeLog().empty());

    mFakes.mMidiSettingsPassOn = false;
    mMessages.ParamChangedNotification(kPlainId, ParamValue(0.5f), OriginCode(ChangeOrigin::kHost));
    EXPECT_EQ(TakeLog(), (Journal{"midi settings 7"}));
}

TEST_F(MessagesFixture, WithoutAListenerTheTimersAreNotSwitched)
{
    // The instance is not initialised yet (or is terminated): nothing to start, nothing breaks.
    mMessages.SwitchTimer(Listener::kUrlStreamTimer, true, 10);
    mFakes.mStreamTidy = true;
    mMessages.HandleTimer(Listener::kUrlStreamTimer);
    EXPECT_EQ(TakeLog(), (Journal{"tidy url stream"}));
}

/// The messages with a listener on the library's message thread.
class ListenedMessages : public MessagesFixture
{
protected:
    void SetUp() override
    {
        PluginMessageThread::Acquire();
        ScopedMessageThreadAccess access;
        mListener = std::make_unique<BaseControllerMessageListener>(&mMessages);
    }
    void TearDown() override
    {
        {
            ScopedMessageThreadAccess access;
            mListener.reset();
        }
        PluginMessageThread::Release();
    }
};

TEST_F(ListenedMessages, TheStreamAndFocusTimersStopThemselvesOnceDone)
{
    struct Case
    {
        int timer;
        bool FakeCollaborators::*done;
    };
    const Case cases[] = {
        {Listener::kUrlStreamTimer, &FakeCollaborators::mStreamTidy},
        {Listener::kEditorFocusTimer, &FakeCollaborators::mFocused},
    };
    ScopedMessageThreadAccess access;
    for (const Case& each : cases)
    {
        // A period no tick of the loop reaches: the test ticks it.
        mMessages.SwitchTimer(each.timer, true, 60000);
        mMessages.HandleTimer(each.timer);
        EXPECT_TRUE(mListener->isTimerRunning(each.timer)) << "timer " << each.timer;
        mFakes.*each.done = true;
        mMessages.HandleTimer(each.timer);
        EXPECT_FALSE(mListener->isTimerRunning(each.timer)) << "timer " << each.timer;
    }
}

TEST_F(ListenedMessages, APostFromAnotherThreadRunsOnTheMessageThreadThroughTheInstancesHook)
{
    ASSERT_TRUE(PluginMessageThread::IsOffMessageThread());
    mMessages.PostToMessageThread(Listener::eLoadMonoStereoDefaultPreset, 0, 0.5f);
    // Nothing ran on this thread.
    ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
    EXPECT_EQ(TakeLog(), (Journal{"hook 5", "mono/stereo 0.5"}));

    // A restored state read off the message thread is applied there.
    EXPECT_TRUE(mMessages.PostApplyRestoredState());
    ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
    EXPECT_EQ(TakeLog(), (Journal{"hook 2", "apply restored state"}));
}

TEST_F(ListenedMessages, ADetachedListenerDropsWhatIsQueuedAndStopsItsTimers)
{
    {
        ScopedMessageThreadAccess access;
        mMessages.SwitchTimer(Listener::kDrainTimer, true, 60000);
        // Queued before the detach, it arrives after it (the message thread waits for the lock).
        mListener->postMessage(
            new Listener::PostMessageToMessageQueue(Listener::kHideSlotTooltips, 0, -1, {}));
        mListener->DetachOwner();
        EXPECT_FALSE(mListener->isTimerRunning(Listener::kDrainTimer));
    }
    ASSERT_TRUE(PluginMessageThread::WaitForPostedWork());
    EXPECT_TRUE(TakeLog().empty());
}

} // namespace
