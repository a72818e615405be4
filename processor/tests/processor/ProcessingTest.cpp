// Processing: MIDI decoding, the host tempo, blocks of any length, the A440
// tone, determinism, output parameters and data, the note ring's limit and the
// library's log and export.

#include "log/CLog.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "engine/EngineLog.h"
#include "processor/TarvexProcessorFactory.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>
#include <memory>
#include <optional>
#include <vector>

namespace Quenmar::Processor::Test
{
namespace
{

TEST(ProcessorMidi, ShortMessagesDecodeToNotesAndPressure)
{
    auto processor = MakeConfiguredProcessor();
    EventTrace trace(*processor);
    struct Case
    {
        uint32_t mWord;
        int mCode; // -1: ignored
        int mFlag; // note kind
        int mNote;
        int mVelocity;
        float mPressure;
    };
    const Case cases[] = {
        {0x00003C90u, EV_NOTE, kNoteKindOff, 60, 0, 0.0f}, // note-on with velocity 0 is a note-off
        {0x00643C90u, EV_NOTE, kNoteKindOn, 60, 100, 0.0f},
        {0x00403C80u, EV_NOTE, kNoteKindOff, 60, 0, 0.0f},
        {0x00643C9Fu, EV_NOTE, kNoteKindOn, 60, 100, 0.0f}, // any channel
        {0x00FFBC90u, EV_NOTE, kNoteKindOn, 60, 127, 0.0f}, // data bytes masked to 7 bits
        {0x00503CA2u, EV_PRESSURE, 0, 60, 0, 80.0f * 0.007874016f},
        {0x00400BB0u, -1, 0, 0, 0, 0.0f}, // control change
        {0x004000E0u, -1, 0, 0, 0, 0.0f}, // pitch bend
        {0x000040D0u, -1, 0, 0, 0, 0.0f}, // channel pressure
        {0x000000F8u, -1, 0, 0, 0, 0.0f}, // clock
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWord);
        trace.Clear();
        EXPECT_TRUE(processor->HandleShortMidi(&c.mWord));
        if (c.mCode < 0)
        {
            EXPECT_TRUE(trace.Events().empty());
            continue;
        }
        ASSERT_EQ(trace.Codes(), std::vector<int>{c.mCode});
        const EngineEvent& event = trace.Events()[0].second;
        EXPECT_EQ(event.mNote, c.mNote);
        if (c.mCode == EV_NOTE)
        {
            EXPECT_EQ(event.mFlag, c.mFlag);
            EXPECT_EQ(event.mVelocity, c.mVelocity);
        }
        else
            EXPECT_FLOAT_EQ(event.mPressure, c.mPressure);
    }
}

TEST(ProcessorMidi, NoteRingPlaysSixtyThreeNotesInOrderAndDropsTheRest)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(MONO_UNI_POLY, 0.0f);
    processor->SetParameter(NBR_VOICES, 1.0f);
    SynthEngine& engine = processor->GetEngine();
    Render(*processor, 44); // takes the all-notes-off that set-up left in the ring
    ASSERT_EQ(engine.GetPendingNoteCount(), 0);
    for (int i = 0; i < 63; ++i)
        processor->NoteOn(40 + i, 100, 0, 1);
    EXPECT_EQ(engine.GetPendingNoteCount(), 63);
    EXPECT_EQ(engine.GetDroppedNoteCount(), 0);
    // A full ring keeps what it holds: the newest notes are dropped, nothing pending is lost.
    processor->NoteOn(110, 100, 0, 1);
    processor->NoteOn(111, 100, 0, 1);
    EXPECT_EQ(engine.GetPendingNoteCount(), 63);
    EXPECT_EQ(engine.GetDroppedNoteCount(), 2);

    Render(*processor, 44);
    EXPECT_EQ(engine.GetHeldCount(), 63);
    // Round robin over 32 voices in posting order, starting after voice 0: notes 40..71
    // fill voices 1..31 and 0, notes 72..102 then take voices 1..31 again.
    EXPECT_EQ(engine.GetVoiceNote(0), 71);
    for (int v = 1; v < 32; ++v)
        EXPECT_EQ(engine.GetVoiceNote(v), 71 + v) << v;
    // After the block the ring takes notes again.
    processor->NoteOn(110, 100, 0, 1);
    EXPECT_EQ(engine.GetPendingNoteCount(), 1);
}

TEST(ProcessorTempo, HostTempoIsClampedAndResendsTheSyncedParameters)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(SYNCHRO_LFO, 1.0f);
    EventTrace trace(*processor);
    struct Case
    {
        float mHost;
        double mStored;
        bool mResent;
    };
    const Case cases[] = {
        {120.0f, 120.0, false}, {0.5f, 1.0, true},    {0.5f, 1.0, true}, // below 1: re-sent on every block
        {90.0f, 90.0, true},    {90.0f, 90.0, false}, {500.0f, 350.0, true}, {350.0f, 350.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mHost);
        trace.Clear();
        Render(*processor, 44, c.mHost);
        EXPECT_EQ(processor->GetHostTempo(), c.mStored);
        const int lfoEvents = trace.Count(EV_LFO);
        EXPECT_EQ(lfoEvents, c.mResent ? 1 : 0);
        if (c.mResent)
        {
            // The eight synchronised groups in their order, with the stored tempo.
            std::vector<int> groups;
            for (const int code : trace.Codes())
                if (code == EV_DELAY || code == EV_LFO || code == EV_SEQ_SETTINGS || code == EV_SAMPLE_HOLD ||
                    code == EV_TRACKING)
                    groups.push_back(code);
            EXPECT_EQ(groups, (std::vector<int>{EV_DELAY, EV_LFO, EV_SEQ_SETTINGS, EV_SAMPLE_HOLD,
                                                EV_TRACKING, EV_TRACKING, EV_TRACKING, EV_TRACKING}));
            EXPECT_EQ(trace.Last(EV_LFO).mTempo, static_cast<float>(c.mStored));
        }
    }
}

TEST(ProcessorProcess, ShortHostBlocksAreNeverWrittenPastTheirEnd)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(SELECT_A440, 1.0f);
    processor->SetParameter(VOLUME_GENERAL, 0.7f);
    for (const int frames : {0, 1, 17, 43, 44, 45, 100})
    {
        SCOPED_TRACE(frames);
        std::vector<float> left(frames + 64, 7.0f);
        std::vector<float> right(frames + 64, 7.0f);
        float* outputs[2] = {left.data(), right.data()};
        TimingInfo timing;
        processor->Process(nullptr, outputs, frames, &timing);
        for (int i = frames; i < frames + 64; ++i)
        {
            ASSERT_EQ(left[i], 7.0f) << i;
            ASSERT_EQ(right[i], 7.0f) << i;
        }
        for (int i = 0; i < frames; ++i)
            ASSERT_NE(left[i], 7.0f) << i;
    }
}

TEST(ProcessorProcess, ProcessBlockTakesTheAuxiliaryInputs)
{
    auto processor = MakeConfiguredProcessor();
    processor->SetParameter(AMOUNT_EXTERNAL_AUDIO, 1.0f);
    processor->SetParameter(AMOUNT_AUDIO_ENV_FOLLOW, 0.5f);
    std::vector<float> aux(44, 0.5f), main(44, 0.0f), left(44), right(44);
    float* auxInputs[2] = {aux.data(), aux.data()};
    float* mainInputs[2] = {main.data(), main.data()};
    float* outputs[2] = {left.data(), right.data()};
    HostProcessData data;
    data.mInputs = mainInputs;
    data.mAuxInputs = auxInputs;
    data.mOutputs = outputs;
    data.mFrameCount = 44;
    data.mTimingV3.mTempo = 120.0f;
    EXPECT_TRUE(processor->ProcessBlock(&data));
    float indicator = 0.0f;
    processor->GetParameter(LED_EXTERNAL, &indicator);
    EXPECT_EQ(indicator, 1.0f);
}

TEST(ProcessorProcess, SilentPatchRendersZerosWithOrWithoutInputs)
{
    auto processor = MakeProcessor();
    const Stereo out = Render(*processor, 44 * 4);
    EXPECT_EQ(Peak(out.mLeft), 0.0f);
    EXPECT_EQ(Peak(out.mRight), 0.0f);
}

TEST(ProcessorProcess, A440ToneAt440HzWithAmplitudeOneQuarterAtThePanGains)
{
    auto processor = MakeQuietProcessor();
    processor->SetParameter(SELECT_A440, 1.0f);
    const Stereo out = Render(*processor, 44100);
    const size_t settled = 22050;
    EXPECT_NEAR(ZeroCrossingFrequency(out.mLeft, settled, 44100.0), 440.0, 0.05);
    EXPECT_NEAR(ZeroCrossingFrequency(out.mRight, settled, 44100.0), 440.0, 0.05);
    // Pan 0.5: each channel carries half of the 0.25 tone.
    EXPECT_NEAR(Peak(out.mLeft, settled), 0.125f, 0.002f);
    EXPECT_NEAR(Peak(out.mRight, settled), 0.125f, 0.002f);

    processor->SetParameter(AMOUNT_PAN_MIXER, 0.0f);
    const Stereo panned = Render(*processor, 44100);
    EXPECT_NEAR(Peak(panned.mLeft, settled), 0.25f, 0.004f);
    EXPECT_LT(Peak(panned.mRight, settled), 1e-4f);
    processor->SetParameter(SELECT_A440, 0.0f);
    // Off: what remains is the DC blocker's state dying away.
    const Stereo off = Render(*processor, 44100);
    EXPECT_LT(Peak(off.mLeft, 22050), 1e-5f);
}

TEST(ProcessorProcess, TwoProcessorsWithTheSameCallsRenderBitIdenticalOutput)
{
    auto play = [](TarvexProcessor& processor)
    {
        processor.SetParameter(MONO_UNI_POLY, 0.0f);
        processor.SetParameter(NBR_VOICES, 0.5f);
        processor.SetParameter(VOLUME_GENERAL, 0.7f);
        processor.SetParameter(LEVEL_NOISE, 0.3f);
        processor.SetParameter(AMOUNT_AUDIO5_FILTER, 0.5f);
        processor.SetParameter(DECAY_ENVELOPPE1, 0.6f);
        processor.SetParameter(SUSTAIN_ENVELOPPE1, 0.4f);
        processor.SetParameter(TRAPPE_EFFETS, 1.0f);
        processor.SetParameter(DRY_WET_DELAY, 0.5f);
        processor.SetParameter(DRY_WET_CHORUS, 0.5f);
        processor.SetParameter(AMOUNT_LEFT_REVERB, 0.6f);
        processor.SetParameter(SELECT_A440, 1.0f);
        Stereo all;
        for (int block = 0; block < 400; ++block)
        {
            if (block % 50 == 0)
                processor.NoteOn(48 + block / 50 * 3, 90, 0, 1);
            if (block % 50 == 30)
                processor.NoteOn(48 + block / 50 * 3, 0, 0, 1);
            const Stereo out = Render(processor, 44);
            all.mLeft.insert(all.mLeft.end(), out.mLeft.begin(), out.mLeft.end());
            all.mRight.insert(all.mRight.end(), out.mRight.begin(), out.mRight.end());
        }
        return all;
    };
    auto first = MakeConfiguredProcessor();
    auto second = MakeConfiguredProcessor();
    const Stereo a = play(*first);
    const Stereo b = play(*second);
    ASSERT_EQ(a.mLeft.size(), b.mLeft.size());
    EXPECT_EQ(0, std::memcmp(a.mLeft.data(), b.mLeft.data(), a.mLeft.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(a.mRight.data(), b.mRight.data(), a.mRight.size() * sizeof(float)));
    EXPECT_GT(Peak(a.mLeft), 0.0f);
}

TEST(ProcessorProcess, SampleRateZeroMeans44100AndOtherRatesKeepTheBlock)
{
    auto processor = MakeQuietProcessor();
    const float zero = 0.0f;
    EXPECT_TRUE(processor->SetSampleRate(&zero));
    EXPECT_EQ(processor->GetEngine().GetSampleRate(), 44100.0f);
    const float high = 96000.0f;
    EXPECT_TRUE(processor->SetSampleRate(&high));
    EXPECT_EQ(processor->GetEngine().GetSampleRate(), 96000.0f);
    EXPECT_EQ(processor->GetBlockSize(96000.0f), 44);
    processor->SetParameter(SELECT_A440, 1.0f);
    const Stereo out = Render(*processor, 96000);
    EXPECT_NEAR(ZeroCrossingFrequency(out.mLeft, 48000, 96000.0), 440.0, 0.05);
}

// ----------------------------------------------------------- outputs

TEST(ProcessorOutputs, ParameterChangesReportTheTrapDoorAndTrackingPanel)
{
    auto processor = MakeConfiguredProcessor();
    OutputParameterChange* list = nullptr;
    int32_t count = -1;
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].mId, TRAPPE_EFFETS);
    EXPECT_EQ(list[0].mValue, 0.0f);
    EXPECT_EQ(list[1].mId, CAN_CLOSE_TRACKING);
    EXPECT_EQ(list[1].mValue, 1.0f);
    EXPECT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    EXPECT_EQ(count, 0);

    // A tracking unit's output in use keeps its panel open.
    processor->SetParameter(IN_FM2_OSC2, (36.0f + 2.0f) / 64.0f);
    processor->SetParameter(AMOUNT_FM2_OSC2, 1.0f);
    processor->SetParameter(TRAPPE_EFFETS, 1.0f);
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].mValue, 1.0f);
    EXPECT_EQ(list[1].mValue, 0.0f);
    processor->SetParameter(AMOUNT_FM2_OSC2, 0.0f);
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].mId, CAN_CLOSE_TRACKING);
    EXPECT_EQ(list[0].mValue, 1.0f);
    // So does a patched tracking input.
    std::vector<uint8_t> unpatched(kPatchRecordSize);
    size_t size = unpatched.size();
    ASSERT_TRUE(processor->GetState(unpatched.data(), &size));
    processor->SetParameter(IN_4_TRACKING, (3.0f + 2.0f) / 64.0f);
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].mValue, 0.0f);
    // A state without the cable closes it again, and a reset keeps what the patch says.
    ASSERT_TRUE(processor->SetState(unpatched.data(), size));
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].mId, CAN_CLOSE_TRACKING);
    EXPECT_EQ(list[0].mValue, 1.0f);
    processor->SetParameter(IN_4_TRACKING, (3.0f + 2.0f) / 64.0f);
    processor->Reset();
    ASSERT_TRUE(processor->GetOutputParameterChanges(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].mValue, 0.0f);
}

TEST(ProcessorOutputs, TooltipIsPublishedOnceWhenItHasText)
{
    auto processor = MakeConfiguredProcessor();
    OutputDataBlock* list = nullptr;
    int32_t count = 0;
    EXPECT_FALSE(processor->GetOutputData(&list, &count));
    processor->SetParameter(TOOLTIP_UPDATE, static_cast<float>(IN_FM1_OSC1)); // a patch input has no text
    EXPECT_FALSE(processor->GetOutputData(&list, &count));
    processor->SetParameter(TOOLTIP_UPDATE, static_cast<float>(ATTACK_ENVELOPPE1));
    ASSERT_TRUE(processor->GetOutputData(&list, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list->mId, TOOLTIP_TEXT);
    EXPECT_EQ(list->mSize, 256);
    EXPECT_STREQ(static_cast<const char*>(list->mData), "0.5 ms");
    EXPECT_FALSE(processor->GetOutputData(&list, &count));
    processor->UpdateTooltip(RANGE_OSC1);
    ASSERT_TRUE(processor->GetOutputData(&list, &count));
    EXPECT_STREQ(static_cast<const char*>(list->mData), "1 octave below");
    // Values that are no id publish nothing.
    for (const float v : {-5.0f, static_cast<float>(kParameterCount), 1e20f, std::nanf("")})
    {
        processor->SetParameter(TOOLTIP_UPDATE, v);
        EXPECT_FALSE(processor->GetOutputData(&list, &count)) << v;
    }
}

// --------------------------------------------------------------- log

TEST(ProcessorLog, TheLibraryLogLivesUntilTheLastProcessorGoes)
{
    CLog::Destroy();
    auto first = std::make_unique<TarvexProcessor>();
    auto second = std::make_unique<TarvexProcessor>();
    ASSERT_TRUE(CLog::Exists());
    EXPECT_EQ(EngineLog::UserCount(), 2);
    const CLog* instance = &CLog::GetInstance();
    first.reset();
    EXPECT_TRUE(CLog::Exists());
    EXPECT_EQ(&CLog::GetInstance(), instance);
    EXPECT_EQ(EngineLog::UserCount(), 1);
    const float zero = 0.0f;
    second->SetSampleRate(&zero); // logs its warning through the live instance
    second.reset();
    EXPECT_EQ(EngineLog::UserCount(), 0);
    EXPECT_FALSE(CLog::Exists());
}

/// The library's log made to pass its lines into a list once the processor
/// is set up.
class ProcessorLogLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mProcessor = MakeConfiguredProcessor();
        mLines.emplace();
    }
    void TearDown() override
    {
        mLines.reset();
        mProcessor.reset();
    }

    std::unique_ptr<TarvexProcessor> mProcessor;
    std::optional<Quenmar::Testing::SingletonLogCapture> mLines;
};

TEST_F(ProcessorLogLines, SampleRateZeroWarnsOncePerCall)
{
    const float zero = 0.0f;
    mProcessor->SetSampleRate(&zero);
    mProcessor->SetSampleRate(&zero);
    const std::string text =
        "You're trying to set sample rate to 0, which is not supported. We automatically force "
        "sample rate to 44100";
    EXPECT_EQ(mLines->LinesWith(text), 2);
    EXPECT_EQ(mLines->LinesWith("dsp"), 2);
    EXPECT_EQ(mLines->LinesWith("warning"), 2);
}

// The delay and chorus lines are sized by the rate: a rate beyond any
// interface's is held at the highest supported one instead of asking for
// gigabytes of lines.
TEST_F(ProcessorLogLines, RatesAboveTheHighestSupportedOneAreHeldThere)
{
    const float huge = 2.0e6f;
    EXPECT_TRUE(mProcessor->SetSampleRate(&huge));
    EXPECT_EQ(mProcessor->GetEngine().GetSampleRate(), 768000.0f);
    EXPECT_EQ(mLines->LinesWith("Sample rate above 768000 Hz is not supported; using 768000 Hz"), 1);
    mProcessor->SetParameter(SELECT_A440, 1.0f);
    const Stereo out = Render(*mProcessor, 768000 / 4);
    EXPECT_NEAR(ZeroCrossingFrequency(out.mLeft, 768000 / 8, 768000.0), 440.0, 0.05);
}

TEST_F(ProcessorLogLines, RefusedDataSizesAndDroppedNotesAreLoggedOutsideProcessing)
{
    std::vector<float> curve(256, 0.0f);
    uint32_t size = 1016;
    EXPECT_FALSE(mProcessor->SetParameterData(COURBE1_TRACKING, curve.data(), &size));
    Render(*mProcessor, 44);
    for (int i = 0; i < 70; ++i)
        mProcessor->NoteOn(40 + i % 50, 100, 0, 1);
    // Nothing is written while processing; the next set-up call writes it.
    EXPECT_TRUE(mLines->Lines().empty());
    size_t stateSize = 0;
    mProcessor->GetState(nullptr, &stateSize);
    EXPECT_EQ(mLines->LinesWith("Set Parameter size failed for paramId 256\n[LOG] ## inByteSize = 1016"), 1);
    EXPECT_EQ(mLines->LinesWith("Note ring full: notes dropped since the last report: 7"), 1);
    for (const std::string& line : mLines->Lines())
        EXPECT_NE(line.find("error"), std::string::npos) << line;
    mProcessor->GetState(nullptr, &stateSize);
    EXPECT_EQ(mLines->Lines().size(), 2u);
}

// ------------------------------------------------------------ library

#ifdef TARVEX_PROCESSOR_LIBRARY
TEST(ProcessorLibrary, LoadsThroughItsOnlyExport)
{
    void* library = dlopen(TARVEX_PROCESSOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(library, "GetProcessorFactory"));
    ASSERT_NE(entry, nullptr);
    // The engine's own classes stay inside the library.
    EXPECT_EQ(dlsym(library, "_ZN7Quenmar9Processor11SynthEngine6RenderEPKfS3_PfS4_"), nullptr);

    IProcessorFactory* factory = entry();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetVersion(), 9);
    EXPECT_STREQ(factory->mName, "Tarvex");
    auto* processor = static_cast<IProcessor_V9*>(factory->CreateProcessor());
    ASSERT_TRUE(processor->Initialize(nullptr));
    EXPECT_EQ(processor->GetInfo()->mParameterNumber, 298);
    const float rate = 44100.0f;
    processor->SetSampleRate(&rate);
    processor->SetParameter(VOLUME_GENERAL, 0.7f);
    processor->SetParameter(SELECT_A440, 1.0f);
    std::vector<float> left(44 * 100), right(44 * 100);
    for (size_t done = 0; done < left.size(); done += 44)
    {
        float* outputs[2] = {left.data() + done, right.data() + done};
        HostProcessData data;
        data.mOutputs = outputs;
        data.mFrameCount = 44;
        data.mTimingV3.mTempo = 120.0f;
        ASSERT_TRUE(processor->ProcessBlock(&data));
    }
    EXPECT_GT(Peak(left, 2200), 0.1f);
    delete processor;
    delete factory;
    dlclose(library);
}
#endif

} // namespace
} // namespace Quenmar::Processor::Test
