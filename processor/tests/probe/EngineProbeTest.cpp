// A host written from the processor interface alone: it loads the built
// library, reaches the processor through the factory and checks what a host
// may rely on: the information record, the parameter set with its names, the
// state chunk, a rendered A440 and that two instances render alike. It uses
// no engine header, so nothing the engine defines can make it agree.

#include "processor/ProcessorInterface.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Quenmar::Processor;

/// The names of the parameter set, by id, row by row.
const char* const kNameRows[] = {
    "WIDTH_OSC1, FINE_TUNE_OSC1, COARSE_TUNE_OSC1, AMOUNT_FM1_OSC1, AMOUNT_FM2_OSC1, AMOUNT_FM3_OSC1, "
    "AMOUNT_FM4_OSC1, AMOUNT_PWM_OSC1",
    "WIDTH_OSC2, FINE_TUNE_OSC2, COARSE_TUNE_OSC2, AMOUNT_FM1_OSC2, AMOUNT_FM2_OSC2, AMOUNT_FM3_OSC2, "
    "AMOUNT_FM4_OSC2, AMOUNT_PWM_OSC2",
    "WIDTH_OSC3, FINE_TUNE_OSC3, COARSE_TUNE_OSC3, AMOUNT_FM1_OSC3, AMOUNT_FM2_OSC3, AMOUNT_FM3_OSC3, "
    "AMOUNT_FM4_OSC3, AMOUNT_PWM_OSC3",
    "FINE_TUNE_FILTER, COARSE_TUNE_FILTER, RESONANCE_FILTER, NOTCH_FREQ_FILTER, AMOUNT_AUDIO1_FILTER, "
    "AMOUNT_AUDIO2_FILTER, AMOUNT_AUDIO3_FILTER, AMOUNT_AUDIO4_FILTER, AMOUNT_AUDIO5_FILTER, "
    "AMOUNT_FM1_FILTER, "
    "AMOUNT_FM2_FILTER, AMOUNT_FM3_FILTER",
    "ATTACK_ENVELOPPE1, DECAY_ENVELOPPE1, SUSTAIN_ENVELOPPE1, RELEASE_ENVELOPPE1",
    "ATTACK_ENVELOPPE2, RELEASE_ENVELOPPE2",
    "AMOUNT_AUDIO1_VCA, AMOUNT_AUDIO2_VCA, AMOUNT_AM_LIN_VCA, AMOUNT_AM_EXP_VCA",
    "AMOUNT_AUDIO1_MIXER, AMOUNT_AUDIO2_MIXER, AMOUNT_PAN_MIXER",
    "AMOUNT_LEFT_REVERB, AMOUNT_RIGHT_REVERB",
    "AMOUNT_AUDIO_ENV_FOLLOW",
    "AMOUNT_AUDIO1_RINGMOD, AMOUNT_AUDIO2_RINGMOD",
    "CUTOFFF_NOISE, LEVEL_NOISE",
    "LEVEL_SAMPLE_HOLD, RATE_SAMPLE_HOLD",
    "MIXE_1_2_VOLTAGE_PROCESSOR, MIXE_3_4_VOLTAGE_PROCESSOR, MIXE_5_6_VOLTAGE_PROCESSOR, "
    "LEVEL_7_VOLTAGE_PROCESSOR, "
    "LAG_1_2_VOLTAGE_PROCESSOR, LAG_3_4_VOLTAGE_PROCESSOR, LAG_5_6_VOLTAGE_PROCESSOR, "
    "LAG_7_VOLTAGE_PROCESSOR, "
    "AMOUNT_AM_1_VOLTAGE_PROCESSOR, AMOUNT_AM_3_VOLTAGE_PROCESSOR, AMOUNT_AM_5_VOLTAGE_PROCESSOR, "
    "AMOUNT_AM_7_VOLTAGE_PROCESSOR",
    "AMOUNT_1_TRACKING, AMOUNT_2_TRACKING, AMOUNT_3_TRACKING, AMOUNT_4_TRACKING, SMOOTH_1_TRACKING, "
    "SMOOTH_2_TRACKING, SMOOTH_3_TRACKING, SMOOTH_4_TRACKING, FREQ_1_TRACKING, FREQ_2_TRACKING, "
    "FREQ_3_TRACKING, "
    "FREQ_4_TRACKING",
    "SPEED_LFO, DEPTH_VIBRATO, DELAI_VIBRATO, AMOUNT_AM_LFO",
    "RATE_CHORUS, DEPTH_CHORUS, DRY_WET_CHORUS",
    "FEEDBACK_LEFT_DELAY, FEEDBACK_RIGHT_DELAY, DRY_WET_DELAY",
    "SET_PAS1_SEQUENCEUR, SET_PAS2_SEQUENCEUR, SET_PAS3_SEQUENCEUR, SET_PAS4_SEQUENCEUR, "
    "SET_PAS5_SEQUENCEUR, "
    "SET_PAS6_SEQUENCEUR, SET_PAS7_SEQUENCEUR, SET_PAS8_SEQUENCEUR, SET_PAS9_SEQUENCEUR, "
    "SET_PAS10_SEQUENCEUR, "
    "SET_PAS11_SEQUENCEUR, SET_PAS12_SEQUENCEUR, SET_PAS13_SEQUENCEUR, SET_PAS14_SEQUENCEUR, "
    "SET_PAS15_SEQUENCEUR, "
    "SET_PAS16_SEQUENCEUR",
    "RATE_SEQUENCEUR, AMOUNT_FM_SEQUENCEUR, AMOUNT_PWM_SEQUENCEUR, WIDTH_SEQUENCEUR",
    "PORTAMENTO, AMOUNT_EXTERNAL_AUDIO, PITCH_WHEEL_CONTROL, MODULATION_WHEEL_CONTROL, VOLUME_GENERAL, "
    "TUNE_GENERAL",
    "RANGE_OSC1, SYNCHRO_OSC1, RANGE_OSC2, SYNCHRO_OSC2, RANGE_OSC3, SYNCHRO_OSC3, TYPE_FILTER, "
    "START_ENVELOPPES, "
    "CHOIX_TRIGG_ENVELOPPES, SELECT_DC_RINGMOD, SELECT_HQ_RINGMOD, LINK_3_4_VOLTAGE_PROCESSOR, "
    "LINK_5_6_VOLTAGE_PROCESSOR, LINK_7_VOLTAGE_PROCESSOR, INV_1_2_VOLTAGE_PROCESSOR, "
    "INV_3_4_VOLTAGE_PROCESSOR, "
    "INV_5_6_VOLTAGE_PROCESSOR, INV_7_VOLTAGE_PROCESSOR, TIME_LEFT_DELAY, TIME_RIGHT_DELAY, SYNCHRO_DELAY, "
    "ON_DELAY, ON_CHORUS, SYNCHRO_LFO, SYNCHRO_SAMPLE_HOLD, SYNCHRO_1_TRACKING, SYNCHRO_2_TRACKING, "
    "SYNCHRO_3_TRACKING, SYNCHRO_4_TRACKING, SWITCH_PAS1_SEQUENCEUR",
    "SWITCH_PAS2_SEQUENCEUR, SWITCH_PAS3_SEQUENCEUR, SWITCH_PAS4_SEQUENCEUR, SWITCH_PAS5_SEQUENCEUR, "
    "SWITCH_PAS6_SEQUENCEUR, SWITCH_PAS7_SEQUENCEUR, SWITCH_PAS8_SEQUENCEUR, SWITCH_PAS9_SEQUENCEUR, "
    "SWITCH_PAS10_SEQUENCEUR, SWITCH_PAS11_SEQUENCEUR, SWITCH_PAS12_SEQUENCEUR, SWITCH_PAS13_SEQUENCEUR, "
    "SWITCH_PAS14_SEQUENCEUR, SWITCH_PAS15_SEQUENCEUR, SWITCH_PAS16_SEQUENCEUR, SELECT_16_SEQUENCEUR, "
    "SELECT_RANDOM_SEQUENCEUR, SYNCHRO_SEQUENCEUR, STEP_SEQUENCEUR, RESET_SEQUENCEUR, ON_OFF_SEQUENCEUR, "
    "SKIP_RESET_SEQUENCEUR, SEQ_START, VOICE_DETUNE, KEYBOARD_HOLD, PORTAMENTO_MANUEL, PORTAMENTO_ON, "
    "LEGATO_ON, "
    "SELECT_A440, COARSE_BENDER_OSC",
    "IN_FM1_OSC1, IN_FM2_OSC1, IN_FM3_OSC1, IN_FM4_OSC1, IN_PWM_OSC1, IN_FM1_OSC2, IN_FM2_OSC2, IN_FM3_OSC2, "
    "IN_FM4_OSC2, IN_PWM_OSC2, IN_FM1_OSC3, IN_FM2_OSC3, IN_FM3_OSC3, IN_FM4_OSC3, IN_PWM_OSC3, "
    "IN_AUDIO1_FILTER, "
    "IN_AUDIO2_FILTER, IN_AUDIO3_FILTER, IN_AUDIO4_FILTER, IN_AUDIO5_FILTER, IN_FM1_FILTER, IN_FM2_FILTER, "
    "IN_FM3_FILTER, IN_TRIGG_ENVELOPPE_ADSR, IN_TRIGG_ENVELOPPE_ALL, IN_AUDIO1_VCA, IN_AUDIO2_VCA, "
    "IN_AM_LIN_VCA, "
    "IN_AM_EXP_VCA, MODE_AM1_VCA",
    "MODE_AM2_VCA, IN_AUDIO1_MIXER, IN_AUDIO2_MIXER, IN_LEFT_MIXER, IN_RIGHT_MIXER, IN_PAN_MIXER, "
    "IN_AUDIO_REVERB, "
    "IN_AUDIO_ENV_FOLLOW, IN_AUDIO1_RINGMOD, IN_AUDIO2_RINGMOD, IN_AUDIO_SAMPLE_HOLD, IN_CLOCK_SAMPLE_HOLD, "
    "IN_A_ELECT_SWITCH, IN_B_ELECT_SWITCH, IN_CLK_ELECT_SWITCH, IN_1_VOLTAGE_PROCESSOR, "
    "IN_2_VOLTAGE_PROCESSOR, "
    "IN_3_VOLTAGE_PROCESSOR, IN_4_VOLTAGE_PROCESSOR, IN_5_VOLTAGE_PROCESSOR, IN_6_VOLTAGE_PROCESSOR, "
    "IN_7_VOLTAGE_PROCESSOR, IN_8_VOLTAGE_PROCESSOR, IN_AM_1_VOLTAGE_PROCESSOR, IN_AM_3_VOLTAGE_PROCESSOR, "
    "IN_AM_5_VOLTAGE_PROCESSOR, IN_AM_7_VOLTAGE_PROCESSOR, IN_1_TRACKING, IN_2_TRACKING, IN_3_TRACKING",
    "IN_4_TRACKING, IN_EXTERNE_VIBRATO, IN_AM_LFO, IN_KEYBOARD_SEQUENCEUR, IN_CLOCK_FM_SEQUENCEUR, "
    "IN_CLOCK_PWM_SEQUENCEUR, IN_A_SEQUENCEUR, IN_B_SEQUENCEUR, IN_TRIGG_ON_SEQUENCEUR, "
    "IN_TRIGG_OFF_SEQUENCEUR, "
    "IN_TRIGG_ON_OFF_SEQUENCEUR, IN_TRIGG_STEP_SEQUENCEUR, IN_TRIGG_RESET_SEQUENCEUR, IN_TRIGG_PORTAMENTO, "
    "IN_LATCH_KEYBOARD",
    "MONO_UNI_POLY, NBR_VOICES, KEYB_AUTO_REPEAT, COURBE1_TRACKING, COURBE2_TRACKING, COURBE3_TRACKING, "
    "COURBE4_TRACKING",
    "TRAPPE_EFFETS, CAN_CLOSE_TRACKING, SEQ_LED1, SEQ_LED2, SEQ_LED3, SEQ_LED4, SEQ_LED5, SEQ_LED6, "
    "SEQ_LED7, "
    "SEQ_LED8, SEQ_LED9, SEQ_LED10, SEQ_LED11, SEQ_LED12, SEQ_LED13, SEQ_LED14, SEQ_LED15, SEQ_LED16, "
    "SEQ_LED_CLOCK, LED_EXTERNAL",
    "OSC1_INVERT_SAW, OSC2_INVERT_SAW, OSC3_INVERT_SAW, TRACKING_POS1, TRACKING_POS2, TRACKING_POS3, "
    "TRACKING_POS4, "
    "TRACKING_ACTIVE1, TRACKING_ACTIVE2, TRACKING_ACTIVE3, TRACKING_ACTIVE4, AFTERTOUCH_CONTROL, "
    "HOLD_CONTROL, "
    "ALL_NOTES_OFF, Panic, PresetLoading, TOOLTIP_TEXT, TOOLTIP_UPDATE",
};

std::vector<std::string> ExpectedNames()
{
    std::vector<std::string> names;
    for (const char* row : kNameRows)
    {
        std::stringstream in(row);
        std::string name;
        while (std::getline(in >> std::ws, name, ','))
            names.push_back(name);
    }
    return names;
}

constexpr int32_t kSetSize = 298;
constexpr size_t kChunkSize = 5288;
constexpr int32_t kVolumeGeneral = 116;
constexpr int32_t kSelectA440 = 176;
constexpr uint32_t kBlock = 44;
constexpr float kRate = 48000.0f;

struct ProcessorDeleter
{
    void operator()(IProcessor* processor) const { delete processor; }
};
using ProcessorPtr = std::unique_ptr<IProcessor_V9, ProcessorDeleter>;

class EngineProbe : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLibrary = dlopen(TARVEX_PROCESSOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(sLibrary, nullptr) << dlerror();
        auto entry = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(sLibrary, "GetProcessorFactory"));
        ASSERT_NE(entry, nullptr);
        sFactory = entry();
    }

    static void TearDownTestSuite()
    {
        // The caller owns the factory; its code lives in the library, closed last.
        delete sFactory;
        sFactory = nullptr;
        if (sLibrary != nullptr)
            dlclose(sLibrary);
        sLibrary = nullptr;
    }

    ProcessorPtr Create()
    {
        if (sFactory == nullptr)
            return nullptr;
        ProcessorPtr processor(static_cast<IProcessor_V9*>(sFactory->CreateProcessor()));
        if (processor != nullptr && processor->Initialize(nullptr))
            processor->SetSampleRate(&kRate);
        return processor;
    }

    /// The A440 reference tone at a moderate volume, rendered for a second.
    static std::vector<float> RenderA440(IProcessor_V9& processor)
    {
        processor.SetParameter(kVolumeGeneral, 0.7f);
        processor.SetParameter(kSelectA440, 1.0f);
        std::vector<float> left(static_cast<size_t>(kRate)), right(left.size());
        for (size_t done = 0; done + kBlock <= left.size(); done += kBlock)
        {
            float* outputs[2] = {left.data() + done, right.data() + done};
            HostProcessData data;
            data.mOutputs = outputs;
            data.mOutputCount = 2;
            data.mFrameCount = kBlock;
            data.mTimingV3.mTempo = 120.0f;
            processor.ProcessBlock(&data);
        }
        return left;
    }

    static inline void* sLibrary = nullptr;
    static inline IProcessorFactory* sFactory = nullptr;
};

TEST_F(EngineProbe, InformationRecordAndParameterSet)
{
    ASSERT_NE(sFactory, nullptr);
    EXPECT_EQ(sFactory->GetVersion(), 9);
    ProcessorPtr processor = Create();
    ASSERT_NE(processor, nullptr);
    const Info* info = processor->GetInfo();
    EXPECT_EQ(info->mParameterNumber, kSetSize);
    EXPECT_EQ(info->mAudioOutputNumber, 2);
    EXPECT_EQ(info->mAudioInputNumber, 0);
    EXPECT_EQ(info->mAuxOutputNumber, 0);
    EXPECT_EQ(info->mBlockSize, 44);
    EXPECT_EQ(processor->GetParameterCount(), kSetSize);

    const std::vector<std::string> expected = ExpectedNames();
    ASSERT_EQ(expected.size(), static_cast<size_t>(kSetSize));
    char name[256];
    for (uint32_t id = 0; id < static_cast<uint32_t>(kSetSize); ++id)
    {
        ASSERT_TRUE(processor->GetParameterName(id, name)) << id;
        EXPECT_EQ(expected[id], name) << id;
        uint32_t infoId = ~0u;
        ASSERT_TRUE(processor->GetParameterInfo(id, &infoId, name)) << id;
        EXPECT_EQ(infoId, id);
        EXPECT_EQ(expected[id], name) << id;
    }
    for (const uint32_t beyond : {298u, 299u, 300u, 333u, 334u})
    {
        uint32_t infoId = 0;
        EXPECT_FALSE(processor->GetParameterName(beyond, name)) << beyond;
        EXPECT_FALSE(processor->GetParameterInfo(beyond, &infoId, name)) << beyond;
        // Outside the set a read gives nothing but the default answer.
        float value = 0.25f;
        processor->SetParameter(static_cast<int32_t>(beyond), 0.9f);
        EXPECT_TRUE(processor->GetParameter(static_cast<int32_t>(beyond), &value)) << beyond;
        EXPECT_EQ(value, 0.0f) << beyond;
    }
}

TEST_F(EngineProbe, StateChunkIsThePatchRecordAndComesBackWhole)
{
    ProcessorPtr processor = Create();
    ASSERT_NE(processor, nullptr);
    size_t size = 0;
    ASSERT_TRUE(processor->GetState(nullptr, &size));
    EXPECT_EQ(size, kChunkSize);
    processor->SetParameter(kVolumeGeneral, 0.3f);
    std::vector<uint8_t> chunk(kChunkSize);
    size = chunk.size();
    ASSERT_TRUE(processor->GetState(chunk.data(), &size));

    ProcessorPtr other = Create();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->SetState(chunk.data(), chunk.size()));
    float value = 0.0f;
    ASSERT_TRUE(other->GetParameter(kVolumeGeneral, &value));
    EXPECT_EQ(value, 0.3f);
    // A loaded chunk saves again as it loads: a second round trip changes nothing.
    std::vector<uint8_t> again(kChunkSize), third(kChunkSize);
    size = again.size();
    ASSERT_TRUE(other->GetState(again.data(), &size));
    ProcessorPtr last = Create();
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->SetState(again.data(), again.size()));
    size = third.size();
    ASSERT_TRUE(last->GetState(third.data(), &size));
    EXPECT_EQ(again, third);
}

TEST_F(EngineProbe, A440SoundsAtItsPitchAndTwoInstancesRenderAlike)
{
    ProcessorPtr first = Create();
    ProcessorPtr second = Create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::vector<float> a = RenderA440(*first);
    const std::vector<float> b = RenderA440(*second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));

    // Over the last half second: loud enough, and 220 rising zero crossings (440 Hz).
    const size_t from = a.size() / 2;
    float peak = 0.0f;
    int rising = 0;
    for (size_t i = from; i < a.size(); ++i)
    {
        peak = std::max(peak, std::fabs(a[i]));
        rising += a[i - 1] < 0.0f && a[i] >= 0.0f ? 1 : 0;
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_NEAR(rising, 220, 2);
}

} // namespace
