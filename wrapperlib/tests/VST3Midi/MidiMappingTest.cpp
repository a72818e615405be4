// What the host is told about MIDI controllers (IMidiMapping), the engine
// host's view of the assignments, and the MIDI-controller parameter table.
#include "tests/VST3Midi/MidiFixture.h"

#include "wrapperlib/src/VST3/MidiControllerParamIds.h"

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

TEST_F(MidiController, HostsFindTheMidiMapping)
{
    Vst::IMidiMapping* mapping = nullptr;
    ASSERT_EQ(mController->queryInterface(Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)),
              kResultOk);
    ASSERT_NE(mapping, nullptr);
    Vst::ParamID id = 0;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, id), kResultOk);
    mapping->release();
}

// Controllers the description binds go to their parameters (bus 0 only);
// every other one to its helper; out of range is refused; the MIDI channel
// filter refuses the other channels first.
TEST_F(MidiController, MappingAnswersTable)
{
    const int32_t first = mController->GetMidiFrontEnd().mFirstHelper;
    ASSERT_GE(first, 0);
    const auto helper = [first](int controller, int channel) { return first + channel * 130 + controller; };
    struct Case
    {
        const char* mName;
        int mMidiChannel; // "MIDI Channel": 0 = every channel
        int32_t mBus;
        int16 mChannel;
        int16 mController;
        bool mOk;
        int64_t mId; // expected id when mOk
    };
    const Case cases[] = {
        {"free controller, channel 1", 0, 0, 0, 7, true, helper(7, 0)},
        {"free controller, channel 4", 0, 0, 3, 74, true, helper(74, 3)},
        {"last helper without a binding", 0, 0, 15, 127, true, -2},
        {"mod wheel bound by the description", 0, 0, 5, 1, true, Id("VST3_CtrlModWheel")},
        {"sustain bound by the description", 0, 0, 0, 64, true, Id("VST3_CtrlSustainOnOff")},
        {"pitch bend bound by the description", 0, 0, 9, 129, true, Id("VST3_PitchBend")},
        {"channel pressure bound by the description", 0, 0, 0, 128, true, Id("VST3_AfterTouch")},
        {"bindings are for bus 0 only", 0, 1, 2, 1, true, helper(1, 2)},
        {"controller 130", 0, 0, 0, 130, false, 0},
        {"channel 17", 0, 0, 16, 7, false, 0},
        {"filtered to channel 3: channel 3", 3, 0, 2, 7, true, helper(7, 2)},
        {"filtered to channel 3: channel 1", 3, 0, 0, 7, false, 0},
        {"filtered to channel 3: bound controller on channel 1", 3, 0, 0, 1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        SetMidiChannel(c.mMidiChannel);
        Vst::ParamID id = 12345;
        const tresult result =
            mController->getMidiControllerAssignment(c.mBus, c.mChannel, c.mController, id);
        EXPECT_EQ(result, c.mOk ? kResultOk : kResultFalse);
        if (c.mOk)
        {
            const int64_t expected = c.mId == -2 ? helper(127, 15) : c.mId;
            EXPECT_EQ(id, static_cast<Vst::ParamID>(expected));
        }
    }
}

TEST_F(MidiController, ChangingTheMidiChannelAsksTheHostToReadTheMappingAgain)
{
    mHandler.mRestarts.clear();
    SetMidiChannel(3);
    EXPECT_EQ(mHandler.MappingRestarts(), 1u);
    SetMidiChannel(3);
    EXPECT_EQ(mHandler.MappingRestarts(), 1u) << "same channel, no new restart";
    SetMidiChannel(0);
    EXPECT_EQ(mHandler.MappingRestarts(), 2u);
}

// The engine host reads the same assignments as the message thread, with a
// takeover state of its own, and sees learn mode.
TEST_F(MidiController, TheEngineHostSeesTheSameAssignments)
{
    WrapperLib::IEngineMidiAssignments* engineSide = mController->GetEngineMidiAssignments();
    ASSERT_NE(engineSide, nullptr);

    const MidiAssignment volume = engineSide->GetAssignmentWithFallback(7, 0, true);
    EXPECT_TRUE(volume.mFound);
    EXPECT_EQ(volume.mTarget, static_cast<int64_t>(Id("Master_Volume")));
    EXPECT_EQ(volume.mTakeoverMode, TakeoverMode::kNone);
    const MidiAssignment cutoff = engineSide->GetAssignmentWithFallback(74, 0, true);
    EXPECT_EQ(cutoff.mTarget, static_cast<int64_t>(Id("Filter_Cutoff")));
    EXPECT_EQ(cutoff.mTakeoverMode, TakeoverMode::kHook);
    for (const auto& [controller, channel] : {std::pair<uint32_t, uint32_t>{7, 1}, {3, 0}, {130, 0}, {7, 16}})
    {
        const MidiAssignment none = engineSide->GetAssignmentWithFallback(controller, channel, true);
        EXPECT_FALSE(none.mFound) << controller << "/" << channel;
        EXPECT_EQ(none.mTarget, -1);
    }

    // Hook: the engine side hooks on its own; the message side is still unhooked.
    float value = 0.5f;
    EXPECT_TRUE(engineSide->ApplyTakeover(TakeoverMode::kHook, 74, 0, 0.5f, value));
    float farAway = 0.5f;
    EXPECT_TRUE(engineSide->ApplyTakeover(TakeoverMode::kHook, 74, 0, 0.1f, farAway));
    EXPECT_FLOAT_EQ(farAway, 0.1f);
    EXPECT_EQ(mController->GetTakeoverState(JuceQuenmarLib::MidiConfigManager::kMessageSide, 74, 0).mHooked,
              0);

    EXPECT_FALSE(engineSide->IsMidiLearnActive());
    mController->SetMidiLearnActive(true);
    EXPECT_TRUE(engineSide->IsMidiLearnActive());
    mController->SetMidiLearnActive(false);
    EXPECT_FALSE(engineSide->IsMidiLearnActive());
    // The learn parameter written by someone else (a view, the mapping mode)
    // moves the same state, and nobody needs to ask first.
    const auto assign = mController->GetReservedInternalParamId(ReservedParams::kMidiAssign, 0);
    ASSERT_TRUE(assign.has_value());
    mController->SetParamValue(OriginCode(ChangeOrigin::kMapping), *assign, ParamValue(1.0f));
    EXPECT_TRUE(engineSide->IsMidiLearnActive());
    EXPECT_EQ(mController->GetLearnState().GetPhase(), JuceQuenmarLib::MidiLearnState::Phase::kArmed);
    mController->SetParamValue(OriginCode(ChangeOrigin::kMapping), *assign, ParamValue(0.0f));
    EXPECT_FALSE(engineSide->IsMidiLearnActive());
    EXPECT_FALSE(mController->IsMidiLearnActive());
}

// The table of the 14 controller kinds, each bare and per MIDI channel.
TEST_F(MidiController, ControllerParamTableFilledFromTheDescriptionForOneSlot)
{
    const int32_t pitchBend = static_cast<int32_t>(Id("VST3_PitchBend"));
    const int32_t modWheel = static_cast<int32_t>(Id("VST3_CtrlModWheel"));

    auto entry = [](const MidiControllerParamTable& table, size_t slot, size_t kind, size_t variant)
    { return table[slot][kind * ReservedParams::kControllerVariantCount + variant]; };
    MidiControllerParamTable table;
    for (auto& block : table)
        block.fill(int32_t{-7}); // anything the routine must overwrite

    FillMidiControllerParamIds(5, 0, table);
    EXPECT_EQ(entry(table, 0, ReservedParams::kPitchBend, 0), pitchBend);
    EXPECT_EQ(entry(table, 0, ReservedParams::kModWheel, 0), modWheel);
    EXPECT_EQ(entry(table, 0, ReservedParams::kPitchBend, 3), std::nullopt) << "no Channel3_VST3_PitchBend";
    EXPECT_EQ(entry(table, 0, 3, 0), std::nullopt) << "no VST3_CtrlSustenutoOnOff";
    size_t found = 0;
    for (const auto& value : table[0])
        found += value.has_value() ? 1 : 0;
    EXPECT_EQ(found, 6u) << "pitch bend, aftertouch, sustain, mod wheel, all notes off, all sounds off";
    EXPECT_EQ(entry(table, 1, 0, 0), int32_t{-7}) << "other slots untouched";

    FillMidiControllerParamIds(5, 1, table);
    EXPECT_EQ(entry(table, 1, ReservedParams::kPitchBend, 0), 1000000 + pitchBend);

    FillMidiControllerParamIds(987654, 2, table);
    for (const auto& value : table[2])
        EXPECT_EQ(value, std::nullopt) << "an unknown instrument has none";

    const MidiControllerParamTable before = table;
    FillMidiControllerParamIds(5, 3, table);
    FillMidiControllerParamIds(5, -1, table);
    EXPECT_EQ(table, before) << "slots out of range change nothing";
}
