#include "HandlerTestSupport.h"
#include "LogCapture.h"

#include "wrapperlib/src/Params/InstrumentParamDesc.h"

#include <gtest/gtest.h>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
struct Discrete
{
    explicit Discrete(const std::vector<int32_t>& values, bool automatic)
    {
        mDescriptor.mName = "Choice";
        mDescriptor.mIsDiscrete = 1;
        ItemList& items = mDescriptor.CreateItemList(mOwner);
        for (size_t i = 0; i < values.size(); ++i)
            items.AddItem("item" + std::to_string(i), values[i]);
        items.mAutomaticValues = automatic;
    }
    InstrumentParamDesc mOwner;
    ParamDescriptor mDescriptor;
};
} // namespace

TEST(PacketScaling, ForwardAndBackTables)
{
    struct Case
    {
        std::vector<int32_t> values;
        bool automatic;
        int32_t valueCount;
        float normalized;
        float engine;
    };
    for (const Case& c : {Case{{0, 1, 2}, true, 0, 0.5f, 0.5f}, Case{{0, 1, 2}, true, 0, 1.0f, 1.0f},
                          Case{{0, 1, 2}, true, 0, -0.2f, 0.0f}, Case{{0, 3, 2}, false, 4, 0.4f, 1.0f},
                          Case{{7}, true, 0, 0.9f, 0.0f}})
    {
        Discrete d(c.values, c.automatic);
        float out = -1.0f;
        EXPECT_TRUE(
            PlugInHandler::ScaleParamValueToIProcessor(d.mDescriptor, c.normalized, c.valueCount, out));
        EXPECT_FLOAT_EQ(out, c.engine) << c.normalized;
    }
    struct Back
    {
        std::vector<int32_t> values;
        int32_t valueCount;
        float engine;
        float normalized;
    };
    for (const Back& b :
         {Back{{0, 1, 2}, 0, 0.75f, 1.0f}, Back{{0, 3, 2}, 4, 1.0f, 0.5f}, Back{{7}, 0, 0.3f, 0.0f}})
    {
        Discrete d(b.values, false);
        EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(d.mDescriptor, b.engine, b.valueCount),
                        b.normalized);
    }
    ParamDescriptor continuous;
    float out = 0.0f;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(continuous, 0.123f, 0, out));
    EXPECT_FLOAT_EQ(out, 0.123f);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(continuous, 0.321f, 5), 0.321f);
    // A flipped mapping: the engine runs against the host's value, both ways.
    continuous.mEngineFlipped = 1;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(continuous, 0.25f, 0, out));
    EXPECT_FLOAT_EQ(out, 0.75f);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(continuous, 0.75f, 0), 0.25f);
}

TEST(PacketScaling, ValuesOutsideTheEnginesRangeAreReported)
{
    EngineHostLogCapture capture;
    Discrete d({0, 5}, false);
    float out = 0.0f;
    EXPECT_FALSE(PlugInHandler::ScaleParamValueToIProcessor(d.mDescriptor, 0.9f, 4, out));
    EXPECT_FLOAT_EQ(out, 0.9f);
    EXPECT_TRUE(
        capture.Contains("wrong value to map\n[LOG] ## desc.mName = Choice\n[LOG] ## desc_value_mapped = 5\n"
                         "[LOG] ## inProcessorValueNb = 4"));
    Discrete back({0, 3}, false);
    EXPECT_FLOAT_EQ(PlugInHandler::ScaleIProcessorValueToParam(back.mDescriptor, 0.5f, 4), 0.0f);
    EXPECT_TRUE(capture.Contains("[LOG] ## processor_int = 2"));

    // The packet still goes out, with the normalized value.
    FakeEngineConfig config;
    FakeHandler handler(config);
    d.mDescriptor.mProcessorParamId = 1;
    ParameterPacket packet;
    EXPECT_TRUE(handler->CreateParameterPacket(d.mDescriptor, 0.9f, packet));
    EXPECT_FLOAT_EQ(packet.mValue, 0.9f);
    EXPECT_TRUE(capture.Contains("couldnot map"));
    d.mDescriptor.mProcessorParamId = 40;
    EXPECT_FALSE(handler->CreateParameterPacket(d.mDescriptor, 0.5f, packet));
    EXPECT_TRUE(
        capture.Contains("processor param id 40 (Choice) not found on audio engine (map size is 4) 'Fake'"));
}

TEST(PacketScaling, RecordCapacities)
{
    EngineHostLogCapture capture;
    ProcessDataWithBuffers record;
    for (uint32_t i = 0; i < ProcessDataWithBuffers::kMaxParameterPackets; ++i)
        ASSERT_TRUE(record.AppendParameterPacket(i, 0, 0.0f));
    EXPECT_FALSE(record.AppendParameterPacket(1, 0, 0.0f));
    EXPECT_EQ(record.GetFreeParameterPacketCount(), 0u);
    record.mData.mSlotMidiOutputCount = 4;
    EXPECT_EQ(record.GetSlotMidiOutputQueue(4), nullptr);
    EXPECT_TRUE(capture.Contains("Trying to access a midi output buffer for an unknown slot"));
    record.mData.mSlotMidiOutputCount = 6;
    record.GetSlotMidiOutputQueue(3)->mCount.store(9);
    record.ResetSlotMidiOutputs();
    EXPECT_EQ(record.GetSlotMidiOutputQueue(3)->mCount.load(), 0u);
    EXPECT_TRUE(capture.Contains(
        "The engine requires 6 slot midi outputs, but ProcessDataWithBuffers supports a maximum of 4"));
}
