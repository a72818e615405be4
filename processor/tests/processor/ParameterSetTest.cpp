// The parameter set: names and kinds of every id, storing and reading
// values (staging), the patch rule's source values and the data parameters.

#include "engine/EngineLog.h"
#include "params/InputSlots.h"
#include "params/ParameterRows.h"
#include "params/ParameterSet.h"
#include "params/ValueTables.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

struct EngineRow
{
    int32_t mId;
    std::string mName;
};

// The engine rows of the instrument's parameter table (tools/gen-description),
// found by the names in its header line.
std::vector<EngineRow> ReadEngineRows()
{
    std::ifstream in(TARVEX_PARAMETER_TABLE);
    EXPECT_TRUE(in) << TARVEX_PARAMETER_TABLE;
    std::vector<EngineRow> rows;
    std::vector<std::string> header;
    std::string line;
    const auto split = [](const std::string& text)
    {
        std::vector<std::string> cells;
        std::stringstream stream(text);
        for (std::string cell; std::getline(stream, cell, '\t');)
            cells.push_back(cell);
        return cells;
    };
    while (std::getline(in, line))
    {
        if (line.rfind("# engine\t", 0) == 0)
            header = split(line.substr(2));
        if (line.empty() || line[0] == '#')
            continue;
        const auto column = [&](const char* name)
        {
            const auto at = std::find(header.begin(), header.end(), name);
            return at == header.end() ? std::string() : split(line).at(at - header.begin());
        };
        if (column("engine") != "-")
            rows.push_back({std::stoi(column("engine_id")), column("engine")});
    }
    return rows;
}

// Every engine row of the table reaches the host under its id, and the ids
// run 0..297 without a gap: the state chunk and stored sounds rely on them.
TEST(ProcessorParameters, EveryNameByIdAndTheLongestFitsThirtyCharacters)
{
    auto processor = MakeProcessor();
    const std::vector<EngineRow> rows = ReadEngineRows();
    ASSERT_EQ(rows.size(), 298u);
    std::set<int32_t> ids;
    size_t longest = 0;
    for (const EngineRow& row : rows)
    {
        EXPECT_TRUE(ids.insert(row.mId).second) << row.mId;
        char name[256];
        std::memset(name, 'x', sizeof(name));
        ASSERT_TRUE(processor->GetParameterName(static_cast<uint32_t>(row.mId), name)) << row.mId;
        EXPECT_EQ(name, row.mName) << row.mId;
        longest = std::max(longest, std::strlen(name) + 1);
    }
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 297);
    EXPECT_EQ(longest, 30u);
    EXPECT_EQ(processor->GetParameterCount(), 298);
    // A few ids that stored sounds and the state chunk fix, spelled out.
    EXPECT_EQ(WIDTH_OSC1, 0);
    EXPECT_EQ(NBR_VOICES, 254);
    EXPECT_EQ(TRAPPE_EFFETS, 260);
    EXPECT_EQ(TOOLTIP_UPDATE, 297);
}

// No two names of the set are equal, and each fits the name buffer.
TEST(ProcessorParameters, NamesAreDistinctAndFit)
{
    std::set<std::string> names;
    for (int32_t id = 0; id < 298; ++id)
    {
        const char* text = GetParameterNameText(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_LT(std::strlen(text), static_cast<size_t>(kParameterNameCapacity)) << id;
        EXPECT_TRUE(names.insert(text).second) << text;
    }
    EXPECT_EQ(GetParameterNameText(298), nullptr);
}

struct KindRange
{
    int mFirst;
    int mLast;
    ParamKind mKind;
};

TEST(ProcessorParameters, KindOfEveryId)
{
    const KindRange ranges[] = {
        {0, 91, ParamKind::Continuous},    {92, 107, ParamKind::StepValue},
        {108, 113, ParamKind::Continuous}, {114, 115, ParamKind::Controller},
        {116, 117, ParamKind::Continuous}, {118, 135, ParamKind::Switch},
        {136, 137, ParamKind::Continuous}, {138, 170, ParamKind::Switch},
        {171, 171, ParamKind::Continuous}, {172, 176, ParamKind::Switch},
        {177, 177, ParamKind::Continuous}, {178, 206, ParamKind::PatchInput},
        {207, 208, ParamKind::Switch},     {209, 252, ParamKind::PatchInput},
        {253, 253, ParamKind::Switch},     {254, 254, ParamKind::VoiceCount},
        {255, 255, ParamKind::Switch},     {256, 259, ParamKind::CurveData},
        {260, 260, ParamKind::PanelState}, {261, 279, ParamKind::Indicator},
        {280, 282, ParamKind::Switch},     {283, 290, ParamKind::Indicator},
        {291, 292, ParamKind::Controller}, {293, 295, ParamKind::Command},
        {296, 296, ParamKind::TextData},   {297, 297, ParamKind::Command},
    };
    int next = 0;
    int patchInputs = 0;
    for (const KindRange& range : ranges)
    {
        ASSERT_EQ(range.mFirst, next);
        for (int id = range.mFirst; id <= range.mLast; ++id)
        {
            EXPECT_EQ(GetParameterKind(id), range.mKind) << id;
            patchInputs += range.mKind == ParamKind::PatchInput ? 1 : 0;
        }
        next = range.mLast + 1;
    }
    EXPECT_EQ(next, 298);
    EXPECT_EQ(patchInputs, 73);
}

// A patch input applied on its own names its cable slot in the table; the
// slot must be the one whose cable parameter it is, or the cable would patch
// another module's input.
TEST(ProcessorParameters, PatchInputGroupsNameTheirOwnSlot)
{
    int own = 0;
    for (int32_t id = 0; id < kParameterCount; ++id)
    {
        const ParameterRow& row = kParameterRows[id];
        if (row.mKind == ParamKind::PatchInput)
            EXPECT_GE(ParameterSlot(id), 0) << row.mName;
        if (row.mGroup != ParamGroup::PatchInput)
            continue;
        ++own;
        EXPECT_EQ(row.mKind, ParamKind::PatchInput) << row.mName;
        EXPECT_EQ(row.mUnit, ParameterSlot(id)) << row.mName;
        EXPECT_EQ(SlotParameter(row.mUnit), id) << row.mName;
    }
    EXPECT_EQ(own, 31);
}

// ---------------------------------------------------------------- staging

TEST(ProcessorStaging, PatchInputValuesStoreSourceIds)
{
    auto processor = MakeConfiguredProcessor();
    SynthEngine& engine = processor->GetEngine();
    // The default patch normals slot 0 (oscillator 1 FM1) to the keyboard pitch, source 54.
    EXPECT_EQ(engine.GetSlotSource(0), 54);

    struct Case
    {
        float mValue;
        float mStored;
        int mSlotSource;
    };
    const Case cases[] = {
        {0.0f, -2.0f, -1},         // no cable
        {1.0f / 64.0f, -1.0f, 54}, // the normalled source
        {9.0f / 64.0f, 7.0f, 7},   // source 7 (oscillator 2 triangle)
        {(29.0f + 2.0f) / 64.0f, 29.0f, 29},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        processor->SetParameter(IN_FM1_OSC1, c.mValue);
        EXPECT_EQ(RecordFloat(*processor, 76), c.mStored);
        EXPECT_EQ(engine.GetSlotSource(0), c.mSlotSource);
        float back = -1.0f;
        processor->GetParameter(IN_FM1_OSC1, &back);
        EXPECT_FLOAT_EQ(back, c.mStored * 0.015625f + 0.03125f);
    }

    // The amount decides: at 0 the slot is unpatched whatever the cable says, and
    // restoring it re-plugs the same choice.
    processor->SetParameter(IN_FM1_OSC1, 9.0f / 64.0f);
    processor->SetParameter(AMOUNT_FM1_OSC1, 0.0f);
    EXPECT_EQ(engine.GetSlotSource(0), -1);
    processor->SetParameter(AMOUNT_FM1_OSC1, 0.7f);
    EXPECT_EQ(engine.GetSlotSource(0), 7);
}

TEST(ProcessorStaging, VoiceCountStoresItsPositionAndKeepsTheHostValue)
{
    auto processor = MakeProcessor();
    constexpr size_t kPositionOffset = 996;
    // Before any NBR_VOICES call the raw value is 2.0: re-applying stores position 18.
    processor->ReapplyAllParameters();
    EXPECT_EQ(RecordFloat(*processor, kPositionOffset), 18.0f);
    EXPECT_EQ(processor->GetEngine().GetRequestedVoiceCount(), 19);

    struct Case
    {
        float mValue;
        float mPosition;
        int mVoices;
    };
    const Case cases[] = {
        {0.5f, 5.0f, 6},
        {0.0f, 0.0f, 1},
        {7.0f / 9.0f, 7.0f, 8},
        {8.0f / 9.0f, 8.0f, 16},
        {1.0f, 9.0f, 32},
        // Out of range and corrupt values stay inside the positions that name a voice count.
        {-3.0f, 0.0f, 1},
        {500.0f, 31.0f, 32},
        {std::nanf(""), 0.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mValue);
        processor->SetParameter(NBR_VOICES, c.mValue);
        EXPECT_EQ(RecordFloat(*processor, kPositionOffset), c.mPosition);
        EXPECT_EQ(processor->GetEngine().GetRequestedVoiceCount(), c.mVoices);
        float back = 0.0f;
        processor->GetParameter(NBR_VOICES, &back);
        if (std::isnan(c.mValue))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, c.mValue);
    }
}

TEST(ProcessorStaging, FilterFmAmountSnapsToOneNinthWhileTheKeyboardIsNormalled)
{
    auto processor = MakeConfiguredProcessor();
    constexpr size_t kAmountOffset = 216 + 9 * 4;
    const float knob = InverseMap(0.111f);
    ASSERT_GT(Map(ValueTable::Amount, knob), 0.11f);
    ASSERT_LT(Map(ValueTable::Amount, knob), 0.112f);

    processor->SetParameter(AMOUNT_FM1_FILTER, knob);
    EXPECT_EQ(RecordFloat(*processor, kAmountOffset), InverseMap(0.11111f));

    processor->SetParameter(IN_FM1_FILTER, (5.0f + 2.0f) / 64.0f);
    processor->SetParameter(AMOUNT_FM1_FILTER, knob);
    EXPECT_EQ(RecordFloat(*processor, kAmountOffset), knob);
}

TEST(ProcessorStaging, SequencerFmAmountSnapsToClockMultipliers)
{
    auto processor = MakeConfiguredProcessor();
    constexpr size_t kPositionOffset = 772 + 36 * 4;
    // Free running: inside a window the position snaps, outside it is stored as sent.
    processor->SetParameter(AMOUNT_FM_SEQUENCEUR, InverseMap(0.33f));
    EXPECT_EQ(RecordFloat(*processor, kPositionOffset), InverseMap(0.33333334f));
    processor->SetParameter(AMOUNT_FM_SEQUENCEUR, InverseMap(0.3f));
    EXPECT_EQ(RecordFloat(*processor, kPositionOffset), InverseMap(0.3f));
    float raw = 0.0f;
    processor->GetParameter(AMOUNT_FM_SEQUENCEUR, &raw);
    EXPECT_EQ(raw, InverseMap(0.3f));

    // Synchronised: every position falls onto one of the multipliers (or none).
    processor->SetParameter(SYNCHRO_SEQUENCEUR, 1.0f);
    const std::pair<float, float> cases[] = {
        {0.05f, 0.0f},      {0.2f, 1.0f / 6.0f}, {0.25f, 0.26416f},  {0.35f, 0.33333334f},
        {0.45f, 0.430827f}, {0.55f, 0.5f},       {0.9f, 0.6666667f},
    };
    for (const auto& [mapped, target] : cases)
    {
        SCOPED_TRACE(mapped);
        processor->SetParameter(AMOUNT_FM_SEQUENCEUR, InverseMap(mapped));
        const float expected = target == 0.0f ? 0.0f : InverseMap(target);
        EXPECT_EQ(RecordFloat(*processor, kPositionOffset), expected);
    }
}

TEST(ProcessorStaging, CommandsAndControllers)
{
    auto processor = MakeConfiguredProcessor();
    // An id outside the set is accepted and changes nothing.
    std::vector<uint8_t> before(processor->GetPatchRecordBytes(), processor->GetPatchRecordBytes() + 5288);
    EXPECT_TRUE(processor->SetParameter(300, 0.7f));
    EXPECT_TRUE(processor->SetParameter(-1, 0.7f));
    EXPECT_EQ(0, std::memcmp(before.data(), processor->GetPatchRecordBytes(), 5288));
    float value = 5.0f;
    for (const int32_t beyond : {298, 300, 333, -1})
    {
        value = 5.0f;
        EXPECT_TRUE(processor->GetParameter(beyond, &value)) << beyond;
        EXPECT_EQ(value, 0.0f) << beyond;
    }

    processor->SetParameter(HOLD_CONTROL, 0.8f);
    processor->GetParameter(HOLD_CONTROL, &value);
    EXPECT_EQ(value, 0.8f);
    // The hold controller leaves its value as the pressure, which the aftertouch reads back.
    processor->GetParameter(AFTERTOUCH_CONTROL, &value);
    EXPECT_EQ(value, 0.8f);
    processor->SetParameter(AFTERTOUCH_CONTROL, 0.25f);
    processor->GetParameter(AFTERTOUCH_CONTROL, &value);
    EXPECT_EQ(value, 0.25f);
    processor->SetParameter(ALL_NOTES_OFF, 0.3f);
    processor->GetParameter(ALL_NOTES_OFF, &value);
    EXPECT_EQ(value, 0.3f);
    for (const int32_t id : {COURBE1_TRACKING, Panic, PresetLoading, TOOLTIP_TEXT, TOOLTIP_UPDATE})
    {
        processor->GetParameter(id, &value);
        EXPECT_EQ(value, 0.0f) << id;
    }
}

TEST(ProcessorStaging, AllNotesOffSilencesEveryVoiceWhateverItsValue)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(MONO_UNI_POLY, 0.0f);
    processor->SetParameter(NBR_VOICES, 3.0f / 9.0f);
    for (const int note : {60, 64, 67})
        processor->NoteOn(note, 100, 0, 1);
    Render(*processor, 44);
    ASSERT_EQ(processor->GetEngine().GetHeldCount(), 3);
    processor->SetParameter(ALL_NOTES_OFF, 0.0f);
    Render(*processor, 44);
    EXPECT_EQ(processor->GetEngine().GetHeldCount(), 0);
    for (int v = 0; v < 4; ++v)
        EXPECT_LE(processor->GetEngine().GetVoiceNote(v), 0) << v;
}

TEST(ProcessorStaging, PresetLoadingMutesProcessingUntilItEnds)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(SELECT_A440, 1.0f);
    EXPECT_GT(Peak(Render(*processor, 4410).mLeft), 0.0f);

    processor->SetParameter(PresetLoading, 1.0f);
    EXPECT_TRUE(processor->IsPresetLoading());
    const Stereo muted = Render(*processor, 440);
    EXPECT_EQ(Peak(muted.mLeft), 0.0f);
    EXPECT_EQ(Peak(muted.mRight), 0.0f);

    processor->SetParameter(PresetLoading, 0.999f);
    EXPECT_FALSE(processor->IsPresetLoading());
    EXPECT_GT(Peak(Render(*processor, 4410).mLeft), 0.0f);
}

// ------------------------------------------------------- data parameters

TEST(ProcessorDataParameters, CurvesRoundTripAndWrongSizesAreRefused)
{
    auto processor = MakeConfiguredProcessor();
    std::vector<float> curve(255);
    for (int i = 0; i < 255; ++i)
        curve[i] = static_cast<float>(i) / 254.0f;
    uint32_t size = 1020;
    ASSERT_TRUE(processor->SetParameterData(COURBE1_TRACKING, curve.data(), &size));

    std::vector<float> back(255, -1.0f);
    size = 1020;
    ASSERT_TRUE(processor->GetParameterData(COURBE1_TRACKING, back.data(), &size));
    EXPECT_EQ(size, 1020u);
    EXPECT_EQ(curve, back);
    // The curve is part of the record (unit 1's block at 1088).
    EXPECT_EQ(RecordFloat(*processor, 1088 + 4 * 254), 1.0f);

    std::vector<float> other(256, 0.5f);
    for (const uint32_t wrong : {1016u, 1024u, 0u})
    {
        size = wrong;
        EXPECT_FALSE(processor->SetParameterData(COURBE1_TRACKING, other.data(), &size)) << wrong;
    }
    size = 1020;
    processor->GetParameterData(COURBE1_TRACKING, back.data(), &size);
    EXPECT_EQ(curve, back);
}

TEST(ProcessorDataParameters, ReadingACurveChecksTheCallersRoom)
{
    auto processor = MakeConfiguredProcessor();
    // A caller that offers less than a curve gets nothing written and learns the size.
    std::vector<uint8_t> small(1016 + 16, 0xAB);
    uint32_t size = 1016;
    EXPECT_FALSE(processor->GetParameterData(COURBE2_TRACKING, small.data(), &size));
    EXPECT_EQ(size, 1020u);
    for (const uint8_t byte : small)
        ASSERT_EQ(byte, 0xAB);
    size = 4096;
    std::vector<uint8_t> large(4096, 0xAB);
    EXPECT_TRUE(processor->GetParameterData(COURBE2_TRACKING, large.data(), &size));
    EXPECT_EQ(size, 1020u);
    EXPECT_EQ(large[1019], 0);
    EXPECT_EQ(large[1020], 0xAB);
}

TEST(ProcessorDataParameters, TooltipTextAndOtherIds)
{
    auto processor = MakeConfiguredProcessor();
    char text[256] = "ignored";
    uint32_t size = 256;
    EXPECT_TRUE(processor->SetParameterData(TOOLTIP_TEXT, text, &size));
    size = 255;
    EXPECT_FALSE(processor->SetParameterData(TOOLTIP_TEXT, text, &size));
    size = 77;
    EXPECT_TRUE(processor->GetParameterData(TOOLTIP_TEXT, text, &size));
    EXPECT_EQ(size, 0u);
    size = 77;
    EXPECT_FALSE(processor->GetParameterData(WIDTH_OSC1, text, &size));
    EXPECT_EQ(size, 0u);
    size = 4;
    EXPECT_FALSE(processor->SetParameterData(WIDTH_OSC1, text, &size));
}

// ------------------------------------------------------------ indicators

TEST(ProcessorIndicators, ReadOnlyIdsIgnoreWritesAndExternalIndicatorResetsOnRead)
{
    auto processor = MakeConfiguredProcessor();
    float value = 1.0f;
    processor->SetParameter(CAN_CLOSE_TRACKING, 1.0f);
    processor->GetParameter(CAN_CLOSE_TRACKING, &value);
    EXPECT_EQ(value, 0.0f);

    // The external input patched to the envelope follower (its normalled source, 24)
    // lights the indicator when the input is loud.
    processor->SetParameter(AMOUNT_EXTERNAL_AUDIO, 1.0f);
    processor->SetParameter(AMOUNT_AUDIO_ENV_FOLLOW, 0.5f);
    ASSERT_EQ(processor->GetEngine().GetSlotSource(39), 24);
    std::vector<float> input(44, 0.5f);
    std::vector<float> left(44), right(44);
    float* inputs[2] = {input.data(), input.data()};
    float* outputs[2] = {left.data(), right.data()};
    TimingInfo timing;
    processor->Process(inputs, outputs, 44, &timing);
    processor->GetParameter(LED_EXTERNAL, &value);
    EXPECT_EQ(value, 1.0f);
    processor->GetParameter(LED_EXTERNAL, &value);
    EXPECT_EQ(value, 0.0f);
}

} // namespace
} // namespace Quenmar::Processor::Test
