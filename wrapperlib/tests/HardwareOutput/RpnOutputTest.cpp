// RPN and NRPN output on a recording port: the four control changes with the
// data value of each RPN mode, the values that send nothing, and the actions
// that MIDI-learn assignments add to a controller definition, followed from a
// parameter change to the port.
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/HardwareOutput/RpnOutput.h"
#include "wrapperlib/tests/VST3Midi/RecordingMidiOutput.h"

#include "basictools/tests/TestFolders.h"
#include "math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::HardwareOutput;
using namespace Quenmar::WrapperLib::Testing;

namespace
{

using Bytes = std::vector<uint8_t>;
constexpr int32_t kBipolar = 10;
constexpr int32_t kUnknown = 11;

std::vector<Bytes> Rpn(int number, int data, bool nrpn = false)
{
    const uint8_t lsb = nrpn ? 0x62 : 0x64;
    const uint8_t msb = nrpn ? 0x63 : 0x65;
    return {{0xB0, lsb, static_cast<uint8_t>(number & 0x7F)},
            {0xB0, msb, static_cast<uint8_t>(number >> 7)},
            {0xB0, 0x26, static_cast<uint8_t>(data & 0x7F)},
            {0xB0, 0x06, static_cast<uint8_t>(data >> 7)}};
}

OutputAction Action(OutputActionKind kind, int32_t param, int32_t item)
{
    OutputAction action;
    action.mKind = kind;
    action.mParamId = param;
    action.mItemId = item;
    return action;
}

class RpnOutput : public ::testing::Test
{
protected:
    RpnOutput()
        : mJournal(std::make_shared<MidiJournal>()), mPort(0, mJournal),
          mManager(std::make_unique<RecordingMidiOutputPortFactory>(1, mJournal))
    {
        mBipolar.mMapping = ParamDescriptor::Mapping(-1.0f, 1.0f, MappingTools::kMappingLinear, 1.0f);
        RegisterControllerSenders(mManager);
        OutputMidiManager::FrontEnd frontEnd;
        frontEnd.mOutputDevices = [] { return std::vector<std::string>{"Keys"}; };
        frontEnd.mParamDescriptor = [this](int32_t id) -> const ParamDescriptor*
        { return id == kBipolar ? &mBipolar : nullptr; };
        mManager.SetFrontEnd(frontEnd);
        OutputMidiManager::ParamResolver resolver;
        resolver.mFindParam = [](const std::string&) { return -1; };
        resolver.mValueCount = [](int32_t) -> size_t { return 0; };
        mManager.LoadMIDIControllers(
            mFolder.Write("controllers.xml",
                          "<?xml version=\"1.0\"?><rootnode><defaultcontroller name=\"K\"/>"
                          "<controller name=\"K\" midiname=\"Keys\"/></rootnode>"),
            resolver);
        mManager.SelectControllerByName("K");
        mJournal->Clear();
    }

    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent;
        for (const MidiJournal::Entry& entry : mJournal->Entries())
            sent.push_back(entry.mBytes);
        mJournal->Clear();
        return sent;
    }

    Quenmar::Testing::TempFolder mFolder;
    std::shared_ptr<MidiJournal> mJournal;
    RecordingMidiOutputPort mPort;
    OutputMidiManager mManager;
    ParamDescriptor mBipolar;
};

} // namespace

TEST_F(RpnOutput, EachModeSendsItsDataValueAsFourControlChanges)
{
    struct Case
    {
        const char* mName;
        int32_t mMode;
        OutputAction mAction;
        float mValue;
        std::vector<Bytes> mExpected;
    };
    const Case cases[] = {
        {"plain half", 1, Action(OutputActionKind::Rpn, kBipolar, 7), 0.5f, Rpn(7, 8191)},
        {"plain above one is clamped", 1, Action(OutputActionKind::Rpn, kBipolar, 7), 1.5f, Rpn(7, 16383)},
        {"plain below zero is clamped", 1, Action(OutputActionKind::Rpn, kBipolar, 7), -0.5f, Rpn(7, 0)},
        {"nrpn number over seven bits", 1, Action(OutputActionKind::Nrpn, kBipolar, 300), 1.0f,
         Rpn(300, 16383, true)},
        {"channel bits of the key are not sent", 1, Action(OutputActionKind::Rpn, kBipolar, 5 + 16384 * 3),
         0.0f, Rpn(5, 0)},
        {"signed positive", 0, Action(OutputActionKind::Rpn, kBipolar, 7), 1.0f, Rpn(7, 8191)},
        {"signed negative half", 0, Action(OutputActionKind::Rpn, kBipolar, 7), 0.25f, Rpn(7, 12288)},
        {"signed outside the range", 0, Action(OutputActionKind::Rpn, kBipolar, 7), 1.5f, {}},
        {"signed without a descriptor", 0, Action(OutputActionKind::Rpn, kUnknown, 7), 0.5f, {}},
        {"other modes send zero", 2, Action(OutputActionKind::Nrpn, kBipolar, 9), 0.75f, Rpn(9, 0, true)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mManager.SetRpnValueMode(c.mMode);
        SendRpnData(mPort, c.mAction, ParamValue(c.mValue), mManager);
        EXPECT_EQ(Sent(), c.mExpected);
    }
}

TEST_F(RpnOutput, EveryProtocolVersionOfTheManagerReachesTheSender)
{
    mManager.SetRpnValueMode(1);
    for (int32_t version = 1; version <= 3; ++version)
    {
        SCOPED_TRACE(version);
        OutputAction action = Action(OutputActionKind::Nrpn, kBipolar, 2);
        action.mProtocolVersion = version;
        mManager.SendAction(action, ParamValue(0.0f));
        EXPECT_EQ(Sent(), Rpn(2, 0, true));
    }
}

TEST_F(RpnOutput, AssignmentsMarkedForActionsAddOneActionPerUnboundParameter)
{
    ControllerDefinition* definition = mManager.FindControllerToExtend("K");
    ASSERT_NE(definition, nullptr);
    OutputAction existing = Action(OutputActionKind::SetValue, 20, 1);
    definition->mParamActions.emplace(20, existing);

    JuceQuenmarLib::MidiAssignmentConfig::RPNTable table;
    JuceQuenmarLib::RPNAssignment marked;
    marked.mSendRpnByAction = true;
    marked.mParamId = kBipolar;
    table.emplace(3 + 16384, marked);
    JuceQuenmarLib::RPNAssignment unmarked;
    unmarked.mParamId = 21;
    table.emplace(4, unmarked);
    JuceQuenmarLib::RPNAssignment alreadyBound = marked;
    alreadyBound.mParamId = 20;
    table.emplace(5, alreadyBound);

    AddRpnOutputActions(*definition, table, true);

    ASSERT_EQ(definition->mParamActions.size(), 2u);
    const OutputAction& added = definition->mParamActions.at(kBipolar);
    EXPECT_EQ(added.mKind, OutputActionKind::Nrpn);
    EXPECT_EQ(added.mProtocolVersion, 1);
    EXPECT_EQ(added.mItemId, 3 + 16384);
    EXPECT_EQ(added.mOnValue, -1);
    EXPECT_EQ(definition->mParamActions.at(20).mKind, OutputActionKind::SetValue);

    // A change of the parameter now leaves as an NRPN on the keyboard's port.
    mManager.SetRpnValueMode(1);
    mManager.ParamChangedNotification(kBipolar, ParamValue(1.0f), 1);
    while (!mManager.GetPendingValues().empty())
        mManager.RunTimerPass();
    EXPECT_EQ(Sent(), Rpn(3, 16383, true));
}
