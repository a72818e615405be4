// The patch record: the default patch byte for byte, the state chunk's size
// protocol and round trip, and what a loaded chunk may contain.

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

constexpr size_t kSize = 5288;

struct FieldRow
{
    size_t mOffset;
    std::vector<std::pair<int, float>> mFields; // (parameter id, default)
};

// The parameter fields of the record, row by row, written out independently of
// the engine's own field table: each row starts at its offset and holds
// consecutive 4-byte fields.
const std::vector<FieldRow>& FieldRows()
{
    static const std::vector<FieldRow> rows = {
        {36,
         {{0, 0.5f},
          {1, 0.5f},
          {2, 0.5f},
          {3, 1.0f},
          {4, 0.0f},
          {5, 0.0f},
          {6, 0.0f},
          {7, 0.0f},
          {118, 0.5f},
          {119, 0.0f},
          {178, -1.0f},
          {179, -1.0f},
          {180, -1.0f},
          {181, -1.0f},
          {182, -1.0f}}}, // Oscillator 1
        {96,
         {{8, 0.5f},
          {9, 0.5f},
          {10, 0.5f},
          {11, 0.0f},
          {12, 0.0f},
          {13, 0.0f},
          {14, 0.0f},
          {15, 0.0f},
          {120, 0.5f},
          {121, 0.0f},
          {183, -1.0f},
          {184, -1.0f},
          {185, -1.0f},
          {186, -1.0f},
          {187, -1.0f}}}, // Oscillator 2
        {156,
         {{16, 0.5f},
          {17, 0.5f},
          {18, 0.5f},
          {19, 0.0f},
          {20, 0.0f},
          {21, 0.0f},
          {22, 0.0f},
          {23, 0.0f},
          {122, 0.5f},
          {123, 0.0f},
          {188, -1.0f},
          {189, -1.0f},
          {190, -1.0f},
          {191, -1.0f},
          {192, -1.0f}}}, // Oscillator 3
        {216, {{24, 0.5f},   {25, 0.5f},   {26, 0.5f},   {27, 0.5f},   {28, 0.0f},   {29, 1.0f},
               {30, 0.0f},   {31, 0.0f},   {32, 0.0f},   {33, 0.0f},   {34, 0.0f},   {35, 0.0f},
               {124, 0.0f},  {193, -1.0f}, {194, -1.0f}, {195, -1.0f}, {196, -1.0f}, {197, -1.0f},
               {198, -1.0f}, {199, -1.0f}, {200, -1.0f}}}, // Filter
        {300,
         {{36, 0.0f},
          {37, 0.0f},
          {38, 1.0f},
          {39, 0.0f},
          {40, 0.0f},
          {41, 0.0f},
          {125, 0.0f},
          {126, 0.0f},
          {201, -1.0f},
          {202, -1.0f}}}, // Envelopes
        {340,
         {{42, 1.0f},
          {43, 0.0f},
          {44, 0.0f},
          {45, 1.0f},
          {203, -1.0f},
          {204, -1.0f},
          {205, -1.0f},
          {206, -1.0f},
          {207, 0.0f},
          {208, 1.0f}}}, // Amplifier
        {380,
         {{46, 0.0f},
          {47, 1.0f},
          {48, 0.5f},
          {209, -1.0f},
          {210, -1.0f},
          {211, -1.0f},
          {212, -1.0f},
          {213, -1.0f}}},                              // Mixer
        {412, {{49, 0.0f}, {50, 0.0f}, {214, -1.0f}}}, // Reverb
        {424, {{51, 0.0f}, {215, -1.0f}}},             // Envelope follower
        {432,
         {{52, 0.0f}, {53, 0.0f}, {127, 0.0f}, {128, 0.0f}, {216, -1.0f}, {217, -1.0f}}}, // Ring modulator
        {456, {{54, 0.0f}, {55, 0.0f}}},                                                  // Noise
        {464, {{56, 0.0f}, {57, 0.5f}, {142, 0.0f}, {218, -1.0f}, {219, -1.0f}}},         // Sample and hold
        {484, {{220, -1.0f}, {221, -1.0f}, {222, -1.0f}}},                                // Electronic switch
        {496,
         {{58, 0.0f},   {59, 0.5f},   {60, 0.5f},   {61, 0.0f},   {62, 0.0f},   {63, 0.0f},   {64, 0.0f},
          {65, 0.0f},   {129, 0.0f},  {130, 0.0f},  {131, 0.0f},  {132, 0.0f},  {133, 0.0f},  {134, 0.0f},
          {135, 0.0f},  {223, -1.0f}, {224, -1.0f}, {225, -1.0f}, {226, -1.0f}, {227, -1.0f}, {228, -1.0f},
          {229, -1.0f}, {230, -1.0f}, {231, -1.0f}, {232, -1.0f}, {233, -1.0f}, {234, -1.0f}, {66, 0.5f},
          {67, 0.5f},   {68, 0.5f},   {69, 0.5f}}}, // Voltage processors
        {
            620, {{70, 0.5f},  {71, 0.5f},   {72, 0.5f},   {73, 0.5f},   {74, 0.5f},
                  {75, 0.5f},  {76, 0.5f},   {77, 0.5f},   {78, 0.5f},   {79, 0.5f},
                  {80, 0.5f},  {81, 0.5f},   {143, 0.0f},  {144, 0.0f},  {145, 0.0f},
                  {146, 0.0f}, {235, -1.0f}, {236, -1.0f}, {237, -1.0f}, {238, -1.0f}}}, // Tracking units
        {700,
         {{82, 0.5f}, {83, 0.5f}, {84, 0.5f}, {141, 0.0f}, {85, 0.5f}, {239, -1.0f}, {240, -1.0f}}}, // LFO
        {728, {{86, 0.5f}, {87, 0.5f}, {88, 0.0f}, {140, 0.0f}}},                                    // Chorus
        {744,
         {{89, 0.5f}, {90, 0.5f}, {136, 0.5f}, {137, 0.5f}, {138, 0.0f}, {91, 0.0f}, {139, 0.0f}}}, // Delay
        {772,
         {{92, 0.5f},   {93, 0.5f},   {94, 0.5f},   {95, 0.5f},   {96, 0.5f},   {97, 0.5f},   {98, 0.5f},
          {99, 0.5f},   {100, 0.5f},  {101, 0.5f},  {102, 0.5f},  {103, 0.5f},  {104, 0.5f},  {105, 0.5f},
          {106, 0.5f},  {107, 0.5f},  {163, 0.0f},  {164, 0.0f},  {147, 0.0f},  {148, 0.0f},  {149, 0.0f},
          {150, 0.0f},  {151, 0.0f},  {152, 0.0f},  {153, 0.0f},  {154, 0.0f},  {155, 0.0f},  {156, 0.0f},
          {157, 0.0f},  {158, 0.0f},  {159, 0.0f},  {160, 0.0f},  {161, 0.0f},  {162, 0.0f},  {165, 0.0f},
          {108, 0.5f},  {109, 0.0f},  {110, 1.0f},  {111, 0.5f},  {166, 0.0f},  {167, 0.0f},  {168, 0.0f},
          {169, 0.0f},  {170, 1.0f},  {241, -1.0f}, {242, -1.0f}, {243, -1.0f}, {244, -1.0f}, {245, -1.0f},
          {246, -1.0f}, {247, -1.0f}, {248, -1.0f}, {249, -1.0f}, {250, -1.0f}}}, // Sequencer
        {988,
         {{171, 0.0f},
          {253, 1.0f},
          {254, 0.09375f},
          {172, 0.0f},
          {112, 0.5f},
          {173, 0.0f},
          {174, 0.0f},
          {175, 0.0f},
          {113, 0.0f},
          {280, 0.0f},
          {281, 0.0f},
          {282, 0.0f},
          {251, -1.0f},
          {252, -1.0f}}}, // Voices and keyboard
        {1044, {}},       // three fields no parameter uses
        {1056,
         {{114, 0.5f},
          {115, 0.0f},
          {177, 0.0f},
          {176, 0.0f},
          {116, 0.5f},
          {117, 0.5f},
          {255, 0.5f},
          {260, 0.0f}}}, // Performance
    };
    return rows;
}

std::vector<uint8_t> ExpectedDefaultPatch(uint8_t filler)
{
    std::vector<uint8_t> bytes(kSize, filler);
    const float one = 1.0f;
    std::memcpy(bytes.data(), &one, 4);
    std::memcpy(bytes.data() + 4, "Tarvex-v2 V2.0", 15);
    for (const FieldRow& row : FieldRows())
    {
        size_t offset = row.mOffset;
        for (const auto& field : row.mFields)
        {
            std::memcpy(bytes.data() + offset, &field.second, 4);
            offset += 4;
        }
    }
    std::memset(bytes.data() + 1088, 0, 4 * 1020);
    std::memcpy(bytes.data() + 5232, "defaut", 7);
    std::memset(bytes.data() + 5284, 0, 4);
    return bytes;
}

std::vector<uint8_t> State(TarvexProcessor& processor)
{
    std::vector<uint8_t> chunk(kSize);
    size_t size = kSize;
    EXPECT_TRUE(processor.GetState(chunk.data(), &size));
    return chunk;
}

TEST(ProcessorPatchRecord, OffsetTableCoversEveryStoredParameterOnce)
{
    std::vector<int> seen(298, 0);
    size_t end = 0;
    for (const FieldRow& row : FieldRows())
    {
        EXPECT_EQ(row.mOffset, end == 0 ? 36u : end);
        for (const auto& field : row.mFields)
            ++seen[field.first];
        end = row.mOffset + 4 * (row.mFields.empty() ? 3 : row.mFields.size());
    }
    EXPECT_EQ(end, 1088u);
    int stored = 0;
    for (int id = 0; id < 298; ++id)
    {
        const bool hasField = id <= 282 && !(id >= 256 && id <= 259) && !(id >= 261 && id <= 279);
        EXPECT_EQ(seen[id], hasField ? 1 : 0) << id;
        stored += seen[id];
    }
    EXPECT_EQ(stored, 260);
}

TEST(ProcessorPatchRecord, DefaultPatchByteForByte)
{
    // A fresh processor's record is zeroed at construction, so the bytes that the
    // default patch leaves alone read 0.
    auto processor = MakeProcessor();
    const std::vector<uint8_t> expected = ExpectedDefaultPatch(0);
    const std::vector<uint8_t> actual = State(*processor);
    for (size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(actual[i], expected[i]) << "offset " << i;

    float value = 0.0f;
    processor->GetParameter(AMOUNT_FM1_OSC1, &value);
    EXPECT_EQ(value, 1.0f);
    processor->GetParameter(IN_FM1_OSC1, &value);
    EXPECT_EQ(value, 1.0f / 64.0f);
    processor->GetParameter(MONO_UNI_POLY, &value);
    EXPECT_EQ(value, 1.0f);
}

TEST(ProcessorPatchRecord, LoadingTheDefaultPatchLeavesTheUnwrittenBytes)
{
    auto processor = MakeProcessor();
    void* record = nullptr;
    size_t size = 0;
    processor->GetPatchRecord(&record, &size);
    ASSERT_EQ(size, kSize);
    std::memset(record, 0x5A, kSize);
    processor->LoadDefaultPatch();
    const std::vector<uint8_t> expected = ExpectedDefaultPatch(0x5A);
    EXPECT_EQ(0, std::memcmp(record, expected.data(), kSize));
}

TEST(ProcessorPatchRecord, FreshRecordHoldsNoStaleMemory)
{
    // Construct over dirty memory: nothing of it may show through GetState.
    alignas(TarvexProcessor) static uint8_t storage[sizeof(TarvexProcessor)];
    std::memset(storage, 0xCD, sizeof(storage));
    auto* processor = new (storage) TarvexProcessor();
    std::vector<uint8_t> chunk(kSize, 0xEE);
    size_t size = kSize;
    ASSERT_TRUE(processor->GetState(chunk.data(), &size));
    for (size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(chunk[i], 0) << "offset " << i;
    processor->~TarvexProcessor();
}

TEST(ProcessorStateChunk, SizeProtocol)
{
    auto processor = MakeProcessor();
    size_t size = 0;
    EXPECT_TRUE(processor->GetState(nullptr, &size));
    EXPECT_EQ(size, kSize);

    std::vector<uint8_t> small(100, 0x77);
    size = 100;
    EXPECT_FALSE(processor->GetState(small.data(), &size));
    EXPECT_EQ(size, kSize);
    for (const uint8_t byte : small)
        ASSERT_EQ(byte, 0x77);

    size = kSize + 1;
    std::vector<uint8_t> large(kSize + 1, 0x77);
    EXPECT_FALSE(processor->GetState(large.data(), &size));
    EXPECT_EQ(size, kSize);
}

TEST(ProcessorStateChunk, RoundTripRestoresFieldsInputsAndCurvesButKeepsTheVoiceCount)
{
    auto source = MakeConfiguredProcessor();
    source->SetParameter(WIDTH_OSC2, 0.25f);
    source->SetParameter(TYPE_FILTER, 0.9f);
    source->SetParameter(IN_AUDIO1_VCA, (7.0f + 2.0f) / 64.0f);
    source->SetParameter(TRAPPE_EFFETS, 1.0f);
    source->SetParameter(NBR_VOICES, 1.0f);
    std::vector<float> curve(255, 0.25f);
    uint32_t curveSize = 1020;
    source->SetParameterData(COURBE3_TRACKING, curve.data(), &curveSize);
    const std::vector<uint8_t> chunk = State(*source);

    auto target = MakeConfiguredProcessor();
    target->SetParameter(NBR_VOICES, 3.0f / 9.0f);
    EventTrace trace(*target);
    ASSERT_TRUE(target->SetState(chunk.data(), chunk.size()));
    const std::vector<uint8_t> loaded = State(*target);
    for (size_t i = 0; i < kSize; ++i)
    {
        if (i >= 996 && i < 1000)
            continue; // the voice-count position is recomputed from the host value
        ASSERT_EQ(loaded[i], chunk[i]) << "offset " << i;
    }
    EXPECT_EQ(RecordFloat(*target, 996), 3.0f);
    EXPECT_EQ(target->GetEngine().GetRequestedVoiceCount(), 4);
    // Every patch input re-patched, every group re-posted.
    EXPECT_EQ(target->GetEngine().GetSlotSource(28), 7);
    EXPECT_EQ(trace.Last(EV_FILTER_TUNE).mFilterType, 12);
    // Each of an oscillator's six pitch ids re-sends its whole pitch event.
    EXPECT_EQ(trace.Count(EV_OSC_PITCH), 18);
    std::vector<float> back(255);
    curveSize = 1020;
    target->GetParameterData(COURBE3_TRACKING, back.data(), &curveSize);
    EXPECT_EQ(back, curve);
}

TEST(ProcessorStateChunk, ShortChunksLoadOverTheDefaultPatch)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(WIDTH_OSC3, 0.1f);
    const uint8_t bytes[10] = {1, 2, 3, 4, 'A', 'B', 'C', 'D', 'E', 'F'};
    ASSERT_TRUE(processor->SetState(bytes, sizeof(bytes)));
    std::vector<uint8_t> expected = ExpectedDefaultPatch(0);
    std::memcpy(expected.data(), bytes, sizeof(bytes));
    const std::vector<uint8_t> actual = State(*processor);
    for (size_t i = 0; i < kSize; ++i)
    {
        if (i >= 996 && i < 1000)
            continue;
        ASSERT_EQ(actual[i], expected[i]) << "offset " << i;
    }
    EXPECT_TRUE(processor->SetState(nullptr, 0));
    EXPECT_EQ(RecordFloat(*processor, 156), 0.5f);
}

TEST(ProcessorStateChunk, CorruptValuesFallBackToDefaultsAndNeverLeaveTheTables)
{
    auto processor = MakeConfiguredProcessor();
    std::vector<uint8_t> chunk = State(*processor);
    auto put = [&chunk](size_t offset, float value) { std::memcpy(chunk.data() + offset, &value, 4); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    put(36, nan);        // WIDTH_OSC1
    put(44, -inf);       // COARSE_TUNE_OSC1
    put(68, 1e30f);      // RANGE_OSC1: a huge switch value is still a valid position
    put(76, 4000.0f);    // IN_FM1_OSC1: no such source
    put(80, 3.5f);       // IN_FM2_OSC1: not a whole source id
    put(84, -7.0f);      // IN_FM3_OSC1
    put(1056, nan);      // PITCH_WHEEL_CONTROL
    put(1072, -1e9f);    // VOLUME_GENERAL
    put(1080, nan);      // KEYB_AUTO_REPEAT
    put(1088 + 40, inf); // a curve point
    put(992, 0.5f);      // unison
    put(996, 1e9f);      // voice-count position: recomputed anyway
    ASSERT_TRUE(processor->SetState(chunk.data(), chunk.size()));

    EXPECT_EQ(RecordFloat(*processor, 36), 0.5f);
    EXPECT_EQ(RecordFloat(*processor, 44), 0.5f);
    EXPECT_EQ(RecordFloat(*processor, 68), 1e30f);
    EXPECT_EQ(RecordFloat(*processor, 76), -1.0f);
    EXPECT_EQ(RecordFloat(*processor, 80), -1.0f);
    EXPECT_EQ(RecordFloat(*processor, 84), -1.0f);
    EXPECT_EQ(RecordFloat(*processor, 1056), 0.5f);
    EXPECT_EQ(RecordFloat(*processor, 1072), -1e9f);
    EXPECT_EQ(RecordFloat(*processor, 1080), 0.5f);
    EXPECT_EQ(RecordFloat(*processor, 1088 + 40), 0.0f);
    EXPECT_EQ(processor->GetEngine().GetSlotSource(0), 54);
    const int voices = processor->GetEngine().GetVoiceCount();
    EXPECT_GE(voices, 1);
    EXPECT_LE(voices, 32);

    // The loaded patch renders finite samples.
    processor->NoteOn(60, 100, 0, 1);
    const Stereo out = Render(*processor, 4410);
    for (size_t i = 0; i < out.mLeft.size(); ++i)
        ASSERT_TRUE(std::isfinite(out.mLeft[i]) && std::isfinite(out.mRight[i])) << i;
}

} // namespace
} // namespace Quenmar::Processor::Test
