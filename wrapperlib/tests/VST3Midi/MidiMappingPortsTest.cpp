// The MIDI mapping alone, on fakes of the parameters, the descriptions, the
// services and the host, with a real assignment model: the learn parameters
// move the learn state, a learned controller is assigned and announced (and
// the host told, except where it must not be), an assigned controller moves
// its parameter, and the editor's unassign takes the controller away.
#include "tests/VST3Midi/MidiPortFakes.h"

#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include "Midi/MidiAssignmentNotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;

namespace
{
constexpr ParamId kCutoff = 10;
/// A controller number outside the RPN/NRPN and bank-select numbers.
constexpr int32_t kController = 7;
/// The helper parameter's tag is not read by the fakes.
constexpr ParamId kHelperTag = 1000;

JuceQuenmarLib::MidiAssignmentNotice DecodeNotice(const ParamValue& value)
{
    JuceQuenmarLib::MidiAssignmentNotice::Bytes bytes{};
    const uint8_t* data = nullptr;
    size_t length = 0;
    value.GetData(data, length);
    EXPECT_EQ(length, bytes.size());
    if (data != nullptr && length == bytes.size())
        std::memcpy(bytes.data(), data, bytes.size());
    return JuceQuenmarLib::MidiAssignmentNotice::Decode(bytes);
}

class MidiMappingPorts : public ::testing::Test
{
protected:
    MidiMappingPorts()
    {
        mModel.mMapping = &mMapping;
        mAssign = mParams.AddInternal(ReservedParams::kMidiAssign);
        mSelected = mParams.AddInternal(ReservedParams::kSelectedForAssignment);
        mNotice = mParams.AddInternal(ReservedParams::kAssignmentChanged);
        mParams.Add(kCutoff);
    }

    /// Learn on, the cutoff waiting, then the controller moves.
    void Learn()
    {
        mMapping.SetMidiLearnActive(true);
        mMapping.SetMidiLearnParamId(static_cast<int32_t>(kCutoff), false);
        mMapping.SetHelperParamFromHost(kHelperTag, kController, 0, 0.5f);
    }

    FakeMidiParams mParams;
    FakeMidiDescriptions mDescriptions;
    FakeMidiServices mServices;
    FakeMidiHost mHost;
    MappingModel mModel;
    MidiFrontEnd mFrontEnd{mModel};
    int mChannelIndex = 0;
    ControllerMidiMapping mMapping{
        {mModel, mFrontEnd, mParams, mDescriptions, mServices, mHost, mChannelIndex}};
    ParamId mAssign = 0;
    ParamId mSelected = 0;
    ParamId mNotice = 0;
};

TEST_F(MidiMappingPorts, LearnParamsMoveTheLearnState)
{
    mMapping.OnLearnParamChanged(mAssign, ParamValue(1.0f));
    EXPECT_TRUE(mModel.GetLearnState().IsActive());
    EXPECT_TRUE(mMapping.IsMidiLearnActive());

    // The selection parameter holds the id to learn as a float.
    mParams.SetParamValue(0, mSelected, ParamValue(static_cast<float>(kCutoff)));
    mMapping.OnLearnParamChanged(mSelected, ParamValue(static_cast<float>(kCutoff)));
    EXPECT_EQ(mMapping.GetMidiLearnParamId(), static_cast<int32_t>(kCutoff));

    // Another parameter leaves the state alone.
    mMapping.OnLearnParamChanged(kCutoff, ParamValue(0.0f));
    EXPECT_TRUE(mMapping.IsMidiLearnActive());

    mMapping.OnLearnParamChanged(mAssign, ParamValue(0.0f));
    EXPECT_FALSE(mMapping.IsMidiLearnActive());
}

TEST_F(MidiMappingPorts, LearnSetsItsParametersThroughThePort)
{
    mMapping.SetMidiLearnActive(true);
    mMapping.SetMidiLearnParamId(static_cast<int32_t>(kCutoff), false);

    const auto assign = mParams.EditsOf(mAssign);
    ASSERT_EQ(assign.size(), 1u);
    EXPECT_EQ(assign[0].mValue.GetFloat(), 1.0f);
    const auto selected = mParams.EditsOf(mSelected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].mValue.GetFloat(), static_cast<float>(kCutoff));
    EXPECT_EQ(mMapping.GetMidiLearnParamId(), static_cast<int32_t>(kCutoff));
}

TEST_F(MidiMappingPorts, LearnedControllerIsAssignedAnnouncedAndToldToTheHost)
{
    struct Case
    {
        const char* name;
        int hostKind;
        bool plainVst3;
        int restarts;
    };
    const Case cases[] = {
        {"other host", 0, true, 1},
        {"plain VST3 Live", HostKinds::kHostLive, true, 0},
        {"Live through a wrapper", HostKinds::kHostLive, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeMidiParams params;
        const ParamId notice = params.AddInternal(ReservedParams::kAssignmentChanged);
        params.AddInternal(ReservedParams::kMidiAssign);
        params.AddInternal(ReservedParams::kSelectedForAssignment);
        params.Add(kCutoff);
        FakeMidiDescriptions descriptions;
        descriptions.mPlainVst3 = c.plainVst3;
        FakeMidiHost host;
        host.mHostKind = c.hostKind;
        MappingModel model;
        MidiFrontEnd frontEnd(model);
        ControllerMidiMapping mapping(
            {model, frontEnd, params, descriptions, mServices, host, mChannelIndex});
        model.mMapping = &mapping;

        mapping.SetMidiLearnActive(true);
        mapping.SetMidiLearnParamId(static_cast<int32_t>(kCutoff), false);
        EXPECT_EQ(mapping.SetHelperParamFromHost(kHelperTag, kController, 0, 0.5f), Steinberg::kResultOk);

        EXPECT_EQ(model.GetCurrentMIDIConfig(false).GetParamId(kController, 0),
                  static_cast<int32_t>(kCutoff));
        EXPECT_TRUE(model.GetCurrentMIDIConfig(false).IsModified());
        const auto notices = params.EditsOf(notice);
        ASSERT_EQ(notices.size(), 1u);
        const auto record = DecodeNotice(notices[0].mValue);
        EXPECT_EQ(record.mParamId, static_cast<int32_t>(kCutoff));
        EXPECT_EQ(record.mController, kController);
        EXPECT_EQ(record.mChannel, 0);
        EXPECT_EQ(host.mRestarts, c.restarts);
        // While learning, the controller only teaches: the parameter keeps its value.
        EXPECT_TRUE(params.EditsOf(kCutoff).empty());
    }
}

TEST_F(MidiMappingPorts, AssignedControllerMovesItsParameter)
{
    Learn();
    mMapping.SetMidiLearnActive(false);

    EXPECT_EQ(mMapping.SetHelperParamFromHost(kHelperTag, kController, 0, 0.25f), Steinberg::kResultOk);
    const auto edits = mParams.EditsOf(kCutoff);
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back().mOrigin, OriginCode(ChangeOrigin::kMidiLearn));
    EXPECT_FLOAT_EQ(edits.back().mValue.GetFloat(), 0.25f);

    // A controller nobody has moves nothing.
    const size_t before = mParams.mEdits.size();
    mMapping.SetHelperParamFromHost(kHelperTag, kController + 1, 0, 0.75f);
    EXPECT_EQ(mParams.mEdits.size(), before);
}

TEST_F(MidiMappingPorts, EditorsUnassignTakesTheControllerAway)
{
    Learn();
    ASSERT_EQ(mModel.GetCurrentMIDIConfig(false).GetParamId(kController, 0), static_cast<int32_t>(kCutoff));

    mMapping.SetLastSelectedParameterId(static_cast<int32_t>(kCutoff), true, false);

    EXPECT_EQ(mModel.GetCurrentMIDIConfig(false).GetParamId(kController, 0), -1);
    const auto notices = mParams.EditsOf(mNotice);
    ASSERT_EQ(notices.size(), 2u);
    const auto removal = DecodeNotice(notices.back().mValue);
    EXPECT_EQ(removal.mParamId, static_cast<int32_t>(kCutoff));
    EXPECT_EQ(removal.mController, -1);

    // An unassignable parameter is refused before anything changes.
    mParams.mDescriptors[kCutoff].SetFlag(ParamFlags::kMidiAssignable, false);
    Learn();
    EXPECT_EQ(mModel.GetCurrentMIDIConfig(false).GetParamId(kController, 0), static_cast<int32_t>(kCutoff));
    mMapping.SetLastSelectedParameterId(static_cast<int32_t>(kCutoff), true, false);
    EXPECT_EQ(mModel.GetCurrentMIDIConfig(false).GetParamId(kController, 0), static_cast<int32_t>(kCutoff));
}

} // namespace
