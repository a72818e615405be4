// The processor side of an instance: one host block through the engine host,
// long blocks in parts, blocks without audio, unsupported rates, in-place
// inputs and the output clipper.
#include "tests/VST3/ControllerFixture.h"
#include "tests/VST3/LogLines.h"
#include "tests/VST3/ProcessBlocks.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::WrapperLib;
using namespace Quenmar::WrapperLib::Testing;
using namespace Steinberg;

namespace
{
class Processing : public InitialisedController
{
protected:
    void SetUp() override
    {
        InitialisedController::SetUp();
        Prepare(48000.0, 16384);
    }

    void Prepare(double rate, int32 maxBlock)
    {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, rate};
        ASSERT_EQ(mController->setupProcessing(setup), kResultOk);
        ASSERT_EQ(mController->setActive(true), kResultOk);
    }

    FakeEngineHost& Engine() { return *mController->mEngine; }
};
} // namespace

TEST_F(Processing, ABlockLongerThanTheMixerTakesIsProcessedInParts)
{
    struct Row
    {
        int32 frames;
        std::vector<int32> parts;
    };
    for (const Row& row : {Row{10000, {4096, 4096, 1808}}, Row{4096, {4096}}, Row{8192, {4096, 4096}}})
    {
        SCOPED_TRACE(row.frames);
        Block block(row.frames, false);
        block.events.AddNoteOn(10, 60);
        block.events.AddNoteOn(row.frames - 1, 62);
        block.changes.mQueues.emplace_back(
            3, std::vector<std::pair<int32, double>>{{0, 0.1}, {row.frames - 2, 0.9}});
        Engine().mBlocks.clear();
        ASSERT_EQ(mController->process(block.data), kResultOk);

        std::vector<int32> parts;
        int32 events = 0;
        int32 points = 0;
        for (const auto& seen : Engine().mBlocks)
        {
            parts.push_back(seen.frames);
            for (const int32 offset : seen.eventOffsets)
            {
                EXPECT_GE(offset, 0);
                EXPECT_LT(offset, seen.frames);
                ++events;
            }
            for (const auto& point : seen.parameterPoints)
            {
                EXPECT_LT(point.second, seen.frames);
                ++points;
            }
        }
        EXPECT_EQ(parts, row.parts);
        EXPECT_EQ(events, 2) << "every note reaches the engine once";
        EXPECT_EQ(points, 2);
        EXPECT_EQ(Engine().mBlocks.back().eventOffsets.back(),
                  (row.frames - 1) % 4096 == 4095 ? 4095 : (row.frames - 1) % 4096);
        // The whole block sounds: nothing was left silent.
        for (int32 i = 0; i < row.frames; ++i)
            ASSERT_FLOAT_EQ(block.left[static_cast<size_t>(i)], 0.25f) << i;
    }
}

// A parameter change (automation, or a MIDI controller's helper parameter)
// reaches the engine host at its own frame: in the part that holds it, at its
// offset from the part's start. One dated before the block (a host running
// ahead by the latency) goes to the first part, one past its end to the last.
TEST_F(Processing, ParameterChangesKeepTheirSampleOffsets)
{
    struct Row
    {
        int32 frames;
        int32 offset;
        size_t part;
        int32 offsetInPart;
    };
    for (const Row& row :
         {Row{2048, 1500, 0, 1500}, Row{512, 0, 0, 0}, Row{4096, 4095, 0, 4095}, Row{10000, 6000, 1, 1904},
          Row{10000, 9999, 2, 1807}, Row{10000, -44, 0, -44}, Row{10000, 10010, 2, 1818}})
    {
        SCOPED_TRACE(std::to_string(row.frames) + " frames, offset " + std::to_string(row.offset));
        Block block(row.frames, false);
        block.changes.mQueues.emplace_back(3, std::vector<std::pair<int32, double>>{{row.offset, 0.0}});
        Engine().mBlocks.clear();
        ASSERT_EQ(mController->process(block.data), kResultOk);
        std::vector<std::pair<size_t, int32>> seen;
        for (size_t part = 0; part < Engine().mBlocks.size(); ++part)
            for (const auto& point : Engine().mBlocks[part].parameterPoints)
                seen.emplace_back(part, point.second);
        EXPECT_EQ(seen, (std::vector<std::pair<size_t, int32>>{{row.part, row.offsetInPart}}));
    }
}

// Notes dated outside a long block reach the engine host once: a late one
// with the first part, one past the block's end with the last part.
TEST_F(Processing, NotesDatedOutsideALongBlockReachItsFirstOrLastPart)
{
    Block block(10000, false);
    block.events.AddNoteOn(-44, 60);
    block.events.AddNoteOn(10003, 62);
    Engine().mBlocks.clear();
    ASSERT_EQ(mController->process(block.data), kResultOk);
    ASSERT_EQ(Engine().mBlocks.size(), 3u);
    EXPECT_EQ(Engine().mBlocks[0].eventOffsets, std::vector<int32>{-44});
    EXPECT_TRUE(Engine().mBlocks[1].eventOffsets.empty());
    EXPECT_EQ(Engine().mBlocks[2].eventOffsets, std::vector<int32>{10003 - 8192});
}

// A block without events asks the host's list for its count once, and the host gets its
// process record back as it gave it; a block with notes still delivers them.
TEST_F(Processing, AnEmptyEventListIsAskedOnceAndHandedBack)
{
    Block block(64, false);
    ASSERT_EQ(mController->process(block.data), kResultOk);
    EXPECT_EQ(block.events.mCountQueries, 1);
    EXPECT_EQ(block.data.inputEvents, &block.events);

    block.events.AddNoteOn(5, 60);
    Engine().mBlocks.clear();
    ASSERT_EQ(mController->process(block.data), kResultOk);
    EXPECT_EQ(block.data.inputEvents, &block.events);
    ASSERT_EQ(Engine().mBlocks.size(), 1u);
    EXPECT_EQ(Engine().mBlocks[0].eventOffsets, std::vector<int32>{5});
}

TEST_F(Processing, ABlockWithoutAudioOnlyForwardsParameterChanges)
{
    Block block(0, false);
    block.changes.mQueues.emplace_back(3, std::vector<std::pair<int32, double>>{{0, 0.5}});
    Engine().mBlocks.clear();
    EXPECT_EQ(mController->process(block.data), kResultOk);
    EXPECT_TRUE(Engine().mBlocks.empty());
    EXPECT_EQ(Engine().mForwardedSlots, std::vector<uint32_t>{0});

    // A slot another thread holds is skipped.
    Engine().mForwardedSlots.clear();
    Engine().LockSlot(0, true);
    EXPECT_EQ(mController->process(block.data), kResultOk);
    EXPECT_TRUE(Engine().mForwardedSlots.empty());
    Engine().LockSlot(0, false);
}

TEST_F(Processing, AnUnsupportedRateSilencesAndClampsUntilASupportedOneReturns)
{
    LogLines log;
    Prepare(22050.0, 512);
    EXPECT_FALSE(mController->IsSampleRateSupported());
    EXPECT_FLOAT_EQ(Engine().mSampleRate, 44100.0f);
    Block silent(256, false);
    mController->process(silent.data);
    EXPECT_EQ(silent.left[10], 0.0f);

    Prepare(48000.0, 512);
    EXPECT_TRUE(mController->IsSampleRateSupported());
    EXPECT_FLOAT_EQ(Engine().mSampleRate, 48000.0f);
    Block sounding(256, false);
    mController->process(sounding.data);
    EXPECT_FLOAT_EQ(sounding.left[10], 0.25f);
}

TEST_F(Processing, OutputsAreSilencedWhenTheEngineRendersNothingAndClippedOtherwise)
{
    Engine().mProcessResult = false;
    Block silent(64, false);
    mController->process(silent.data);
    EXPECT_EQ(silent.left[0], 0.0f);
    EXPECT_EQ(silent.right[63], 0.0f);

    Engine().mProcessResult = true;
    Engine().mOutputValue = 3.0f;
    Block loud(64, false);
    mController->process(loud.data);
    EXPECT_NEAR(loud.left[0], 2.9594576f, 2e-6f);
}

TEST_F(Processing, AnExceptionInsideTheBlockNeverReachesTheHost)
{
    Engine().mThrowInProcess = true;
    Block block(64, false);
    EXPECT_EQ(mController->process(block.data), kResultFalse);
    // The buffers were clipped as they were: -7 becomes the negative ceiling.
    EXPECT_NEAR(block.left[0], -3.9810717f, 1e-6f);
    Engine().mThrowInProcess = false;
}

TEST(ProcessingInPlace, TheEngineHearsTheInputBeforeTheOutputOverwritesIt)
{
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(TestController::Make());
    controller->mInfo.mAudioInput = 1;
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000.0};
    ASSERT_EQ(controller->setupProcessing(setup), kResultOk);

    Block block(128, true);
    // The host hands the same buffers as input and output.
    block.input.channelBuffers32 = block.outputPointers.data();
    std::fill(block.left.begin(), block.left.end(), 0.125f);
    ASSERT_EQ(controller->process(block.data), kResultOk);
    EXPECT_FLOAT_EQ(controller->mEngine->mFirstInputSample, 0.125f);
    EXPECT_FLOAT_EQ(block.left[0], 0.25f);
    EXPECT_EQ(block.input.channelBuffers32, block.outputPointers.data()) << "the host's pointers come back";
    controller->terminate();
}

// The instrument's stream parameter carries the address of the slot's first
// stream once processing is set up (the engine host fills it with the slot's
// output); the parameter is never saved and a preset cannot set it.
TEST(ProcessingStreams, TheScopesParametersCarryTheEnginesStreams)
{
    Released<NamedHost> host(new NamedHost(u"Test Host"));
    Released<TestController> controller(TestController::Make());
    controller->mInfo.mStreamCount = 2;
    ASSERT_EQ(controller->initialize(host.get()), kResultOk);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000.0};
    ASSERT_EQ(controller->setupProcessing(setup), kResultOk);
    FakeEngineHost& engine = *controller->mEngine;
    ASSERT_EQ(engine.GetFeedbackStreamCount(0), 2u);
    const uint32_t instrument = controller->GetSlotInstrument(0);
    const struct
    {
        const char* name;
        uint32_t stream;
    } streams[] = {{"Scope_VoiceMix", 0}};
    for (const auto& s : streams)
    {
        SCOPED_TRACE(s.name);
        const std::optional<uint32_t> id = GetParamIdFromName(instrument, s.name);
        ASSERT_TRUE(id.has_value());
        size_t length = 0;
        const uint8_t* data = nullptr;
        controller->GetParamDataValue(*id, length, data);
        ASSERT_EQ(length, sizeof(void*));
        void* address = nullptr;
        std::memcpy(&address, data, sizeof address);
        EXPECT_EQ(address, engine.GetFeedbackStream(0, s.stream));
        const ParamDescriptor& descriptor = GetInstrumentParamDesc(instrument)->GetDescriptor(*id);
        EXPECT_FALSE(descriptor.HasFlag(ParamFlags::kSavedInPreset));
        EXPECT_FALSE(descriptor.HasFlag(ParamFlags::kSavedInState));
        EXPECT_TRUE(descriptor.HasFlag(ParamFlags::kIgnoreOnLoad));
    }
    controller->terminate();
}

TEST(ProcessingUninitialised, ABlockBeforeTheEngineHostExistsIsOnlyClipped)
{
    Released<TestController> controller(TestController::Make());
    Block block(32, false);
    std::fill(block.left.begin(), block.left.end(), 0.5f);
    EXPECT_EQ(controller->process(block.data), kResultOk);
    EXPECT_FLOAT_EQ(block.left[0], 0.5f);
    EXPECT_TRUE(controller->TakeAudioRunning());
    EXPECT_FALSE(controller->TakeAudioRunning());
}

TEST_F(Processing, NoteActivityReachesTheReservedParameterWithoutPostingFromTheAudioThread)
{
    std::optional<ParamId> id;
    {
        ScopedMessageThreadAccess access;
        id = mController->GetReservedParamId(ReservedParams::kMidiEvent, 0);
    }
    if (!id)
        GTEST_SKIP() << "the instrument declares no \"MidiEvent\" parameter";
    Block block(64, false);
    block.events.AddNoteOn(3, 60);
    mController->process(block.data);
    bool set = false;
    for (int i = 0; i < 500 && !set; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ScopedMessageThreadAccess access;
        set = mController->GetParamFloatValue(*id) == 1.0f;
    }
    EXPECT_TRUE(set);
}
