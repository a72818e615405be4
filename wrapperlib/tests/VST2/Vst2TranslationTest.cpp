// The VST2 adapter's pure rules: MIDI in both directions, program steps,
// version packing, categories, the chunk layout and the change rings.
#include "wrapperlib/src/VST2/MidiTranslation.h"
#include "wrapperlib/src/VST2/ParameterChangeInbox.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChangeTransfer.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChanges.h"
#include "wrapperlib/src/VST2/SpeakerArrangements.h"
#include "wrapperlib/src/VST2/Vst2Chunk.h"
#include "wrapperlib/src/VST2/Vst2EditorWrapper.h"
#include "wrapperlib/src/VST2/Vst2Identity.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <thread>

using namespace Quenmar::Vst2;
using namespace Steinberg;

namespace
{
MidiTranslation Translate(unsigned char status, unsigned char data1, unsigned char data2, bool live = false)
{
    const unsigned char bytes[3] = {status, data1, data2};
    return TranslateMidiEvent(bytes, 17, live, 100, -12);
}
} // namespace

TEST(Vst2MidiIn, NotesAndPressureBecomeEvents)
{
    struct Case
    {
        unsigned char status, data1, data2;
        uint16 type;
        int channel;
        float velocity;
    };
    const Case cases[] = {
        {0x90, 60, 100, Vst::Event::kNoteOnEvent, 0, 100 / 127.0f},
        {0x93, 61, 0, Vst::Event::kNoteOffEvent, 3, 0.0f}, // note-on with velocity 0 is a note-off
        {0x80, 62, 64, Vst::Event::kNoteOffEvent, 0, 64 / 127.0f},
        {0x8F, 63, 127, Vst::Event::kNoteOffEvent, 15, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.status));
        const MidiTranslation t = Translate(c.status, c.data1, c.data2, true);
        ASSERT_EQ(t.mKind, MidiTranslation::Kind::kEvent);
        EXPECT_EQ(t.mEvent.type, c.type);
        EXPECT_EQ(t.mEvent.sampleOffset, 17);
        EXPECT_EQ(t.mEvent.flags, Vst::Event::kIsLive);
        if (c.type == Vst::Event::kNoteOnEvent)
        {
            EXPECT_EQ(t.mEvent.noteOn.channel, c.channel);
            EXPECT_EQ(t.mEvent.noteOn.pitch, c.data1);
            EXPECT_FLOAT_EQ(t.mEvent.noteOn.velocity, c.velocity);
            EXPECT_EQ(t.mEvent.noteOn.length, 100);
            EXPECT_FLOAT_EQ(t.mEvent.noteOn.tuning, -12.0f);
            EXPECT_EQ(t.mEvent.noteOn.noteId, -1);
        }
        else
        {
            EXPECT_EQ(t.mEvent.noteOff.channel, c.channel);
            EXPECT_EQ(t.mEvent.noteOff.pitch, c.data1);
            EXPECT_FLOAT_EQ(t.mEvent.noteOff.velocity, c.velocity);
        }
    }
    const MidiTranslation pressure = Translate(0xA2, 0xC5, 0xFF);
    ASSERT_EQ(pressure.mEvent.type, Vst::Event::kPolyPressureEvent);
    EXPECT_EQ(pressure.mEvent.polyPressure.pitch, 0x45);
    EXPECT_FLOAT_EQ(pressure.mEvent.polyPressure.pressure, 1.0f);
    EXPECT_EQ(pressure.mEvent.flags, 0);
}

TEST(Vst2MidiIn, ControllersPressureAndPitchBendGoToTheirTableEntries)
{
    struct Case
    {
        unsigned char status, data1, data2;
        int entry;
        double value;
    };
    const Case cases[] = {
        {0xB0, 7, 127, 7, 1.0},
        {0xB5, 74, 0, 74, 0.0},
        {0xD1, 64, 99, kChannelPressureEntry, 64 / 127.0},
        {0xE0, 0x00, 0x40, kPitchBendEntry, 8192 / 16383.0},
        {0xE0, 0x7F, 0x7F, kPitchBendEntry, 1.0},
        {0xE0, 0x00, 0x00, kPitchBendEntry, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.status));
        const MidiTranslation t = Translate(c.status, c.data1, c.data2);
        ASSERT_EQ(t.mKind, MidiTranslation::Kind::kController);
        EXPECT_EQ(t.mChannel, c.status & 0x0F);
        EXPECT_EQ(t.mEntry, c.entry);
        EXPECT_DOUBLE_EQ(t.mValue, c.value);
    }
    for (const unsigned char ignored : {0xF0, 0xF8, 0xFF, 0x40})
        EXPECT_EQ(Translate(ignored, 1, 2).mKind, MidiTranslation::Kind::kIgnored) << int(ignored);
}

TEST(Vst2MidiIn, ProgramChangesStepThroughTheProgramParameter)
{
    struct Case
    {
        int program, steps;
        bool taken;
        double value;
    };
    const Case cases[] = {{2, 2, true, 1.0},  {3, 2, false, 0}, {0, 2, true, 0.0},
                          {1, 4, true, 0.25}, {1, 0, false, 0}, {127, 127, true, 1.0}};
    for (const Case& c : cases)
    {
        double value = -1;
        EXPECT_EQ(ProgramChangeValue(c.program, c.steps, value), c.taken) << c.program << "/" << c.steps;
        if (c.taken)
            EXPECT_DOUBLE_EQ(value, c.value);
    }
    const MidiTranslation t = Translate(0xC4, 0x83, 0);
    EXPECT_EQ(t.mKind, MidiTranslation::Kind::kProgramChange);
    EXPECT_EQ(t.mChannel, 4);
    EXPECT_EQ(t.mProgram, 3);
}

TEST(Vst2MidiOut, EveryEventWithAMidiFormGoesOutWithItsBytes)
{
    struct Case
    {
        Vst::Event event;
        unsigned char bytes[3];
    };
    const auto cc = [](uint8 control, int8 channel, int8 value, int8 value2)
    {
        Vst::Event e{};
        e.type = Vst::Event::kLegacyMIDICCOutEvent;
        e.midiCCOut = {control, channel, value, value2};
        return e;
    };
    Vst::Event noteOn{};
    noteOn.type = Vst::Event::kNoteOnEvent;
    noteOn.noteOn = {2, 60, 0.0f, 0.5f, 0, -1};
    Vst::Event silentOn = noteOn;
    silentOn.noteOn.velocity = 0.0f;
    Vst::Event noteOff{};
    noteOff.type = Vst::Event::kNoteOffEvent;
    noteOff.noteOff = {1, 61, 1.0f, -1, 0.0f};
    Vst::Event poly{};
    poly.type = Vst::Event::kPolyPressureEvent;
    poly.polyPressure = {3, 62, 0.5f, -1};
    const Case cases[] = {
        {noteOn, {0x92, 60, 63}}, // int(0.5 × 127 + 0.4999999)
        {silentOn, {0x82, 60, 0}},
        {noteOff, {0x81, 61, 127}},
        {poly, {0xA3, 62, 63}},
        {cc(7, 0, 100, 0), {0xB0, 7, 100}},
        {cc(Vst::kAfterTouch, 5, 33, 0), {0xD5, 33, 0}},
        {cc(Vst::kPitchBend, 1, 0x00, 0x40), {0xE1, 0x00, 0x40}},
        {cc(Vst::kCtrlProgramChange, 9, 12, 0), {0xC9, 12, 0}},
        {cc(Vst::kCtrlPolyPressure, 2, 60, 90), {0xA2, 60, 90}},
    };
    for (const Case& c : cases)
    {
        VstMidiEvent out{};
        ASSERT_TRUE(ToVstMidiEvent(c.event, out));
        EXPECT_EQ(out.type, kMidiType);
        EXPECT_EQ(out.byteSize, 32);
        EXPECT_EQ(std::memcmp(out.midiData, c.bytes, 3), 0)
            << std::hex << int(out.midiData[0]) << " " << int(out.midiData[1]) << " " << int(out.midiData[2]);
    }
    Vst::Event expression{};
    expression.type = Vst::Event::kNoteExpressionValueEvent;
    VstMidiEvent out{};
    EXPECT_FALSE(ToVstMidiEvent(expression, out)) << "an event without MIDI bytes is not sent as zeros";
}

TEST(Vst2Identity, VersionPackingAndCategories)
{
    EXPECT_EQ(PackVersion("1.2.3.4"), 0x01020304);
    EXPECT_EQ(PackVersion(""), 0x01000000);
    EXPECT_EQ(PackVersion("2.5"), 0x02050000);
    EXPECT_EQ(PackVersion("3.1.300"), 0x03012C00);
    struct Case
    {
        const char* sub;
        int32_t category;
    };
    const Case cases[] = {{"Instrument|Synth", 2},
                          {"Fx|Analyzer", 3},
                          {"Fx|Reverb", 6},
                          {"Fx|Dynamics", 4},
                          {"Fx|Restoration", 8},
                          {"Generator", 11},
                          {"Spatial|Fx", 5},
                          {"Fx", 1},
                          {"", 0},
                          {"Other", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PlugCategoryFromSubCategories(c.sub), c.category) << c.sub;
}

TEST(Vst2Identity, HostBuffersAreNeverWrittenPastTheirSize)
{
    char buffer[12];
    std::memset(buffer, 'x', sizeof(buffer));
    CopyToHostBuffer("a long parameter name", buffer, 8, 32);
    EXPECT_STREQ(buffer, "a long ");
    EXPECT_EQ(buffer[8], 'x');
    // A cut never splits a UTF-8 sequence.
    CopyToHostBuffer("abcdef\xC3\xA9", buffer, 8, 7);
    EXPECT_STREQ(buffer, "abcdef");
}

TEST(Vst2Chunk, LayoutAndRefusals)
{
    std::vector<char> chunk;
    Vst2Chunk::Build(std::vector<char>(10, 'a'), std::vector<char>(10, 'b'), chunk);
    ASSERT_EQ(chunk.size(), 36u);
    EXPECT_EQ(chunk[0], 10);
    EXPECT_EQ(chunk[8], 10);
    EXPECT_EQ(chunk[16], 'a');
    EXPECT_EQ(chunk[26], 'b');
    int64_t ao = 0, as = 0, bo = 0, bs = 0;
    ASSERT_TRUE(Vst2Chunk::Parse(chunk.data(), 36, ao, as, bo, bs));
    EXPECT_EQ(ao, 16);
    EXPECT_EQ(as, 10);
    EXPECT_EQ(bo, 26);
    EXPECT_EQ(bs, 10);

    const auto header = [](int64_t a, int64_t b, size_t extra)
    {
        std::vector<char> bytes(16 + extra, 0);
        std::memcpy(bytes.data(), &a, 8);
        std::memcpy(bytes.data() + 8, &b, 8);
        return bytes;
    };
    struct Case
    {
        int64_t a, b;
        size_t extra;
        bool accepted;
    };
    const int64_t max = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {0, 0, 0, true},    {4, 4, 8, true},      {4, 5, 8, false},
        {-1, 0, 8, false},  {0, -8, 8, false},    {max, 1, 8, false},
        {8, max, 8, false}, {max, max, 8, false}, {max - 15, 16, 8, false},
    };
    for (const Case& c : cases)
    {
        const std::vector<char> bytes = header(c.a, c.b, c.extra);
        EXPECT_EQ(Vst2Chunk::Parse(bytes.data(), static_cast<int64_t>(bytes.size()), ao, as, bo, bs),
                  c.accepted)
            << c.a << " " << c.b;
    }
    EXPECT_TRUE(Vst2Chunk::Parse(chunk.data(), 5, ao, as, bo, bs) == false) << "a short chunk with a length";
    const char zeros[4] = {};
    EXPECT_TRUE(Vst2Chunk::Parse(zeros, 4, ao, as, bo, bs));
    EXPECT_FALSE(Vst2Chunk::Parse(chunk.data(), -1, ao, as, bo, bs));
}

TEST(Vst2Rings, AFullRingKeepsCapacityLessOneAndDropsTheNewest)
{
    ParameterChangeTransfer ring(20); // 10 parameters
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(ring.Add(static_cast<Vst::ParamID>(i), i, 0));
    EXPECT_FALSE(ring.Add(99, 1.0, 0));
    ParameterChange change;
    int count = 0;
    while (ring.Get(change))
        EXPECT_EQ(change.mId, static_cast<Vst::ParamID>(count++));
    EXPECT_EQ(count, 19);
}

TEST(Vst2Rings, ADiscardDropsOnlyWhatWasQueuedBeforeItAndOnlyOnTheConsumerSide)
{
    ParameterChangeInbox inbox;
    inbox.SetCapacity(16);
    inbox.Add(1, 0.1, 0);
    inbox.Add(2, 0.2, 0);
    inbox.RequestDiscard();
    inbox.Add(3, 0.3, 0);
    ParameterChange change;
    ASSERT_TRUE(inbox.Get(change));
    EXPECT_EQ(change.mId, 3u);
    EXPECT_FALSE(inbox.Get(change));
}

TEST(Vst2Rings, AudioAndUserInterfaceProducersEachHaveARing)
{
    ParameterChangeInbox inbox;
    inbox.SetCapacity(4096);
    constexpr int kPerThread = 1000;
    std::thread audio(
        [&]
        {
            ParameterChangeInbox::MarkAudioThread();
            for (int i = 0; i < kPerThread; ++i)
                inbox.Add(1, i, 0);
        });
    std::thread ui1(
        [&]
        {
            for (int i = 0; i < kPerThread; ++i)
                inbox.Add(2, i, 0);
        });
    std::thread ui2(
        [&]
        {
            for (int i = 0; i < kPerThread; ++i)
                inbox.Add(3, i, 0);
        });
    int seen[4] = {};
    double last[4] = {-1, -1, -1, -1};
    int total = 0;
    ParameterChange change;
    while (total < 3 * kPerThread)
    {
        if (!inbox.Get(change))
        {
            std::this_thread::yield();
            continue;
        }
        ASSERT_GT(change.mValue, last[change.mId]) << "order within one producer";
        last[change.mId] = change.mValue;
        ++seen[change.mId];
        ++total;
    }
    audio.join();
    ui1.join();
    ui2.join();
    EXPECT_EQ(seen[1], kPerThread);
    EXPECT_EQ(seen[2], kPerThread);
    EXPECT_EQ(seen[3], kPerThread);
}

TEST(Vst2ParameterChanges, PointsKeepOffsetOrderAndReplaceTheSameOffset)
{
    ParameterChanges changes;
    changes.SetMaxParameters(2);
    int32 index = 0;
    Vst::IParamValueQueue* queue = changes.addParameterData(5, index);
    ASSERT_NE(queue, nullptr);
    queue->addPoint(30, 0.3, index);
    queue->addPoint(10, 0.1, index);
    queue->addPoint(30, 0.9, index);
    ASSERT_EQ(queue->getPointCount(), 2);
    int32 offset = 0;
    Vst::ParamValue value = 0;
    queue->getPoint(0, offset, value);
    EXPECT_EQ(offset, 10);
    queue->getPoint(1, offset, value);
    EXPECT_EQ(offset, 30);
    EXPECT_DOUBLE_EQ(value, 0.9);
    EXPECT_EQ(changes.addParameterData(5, index), queue);
    EXPECT_NE(changes.addParameterData(6, index), nullptr);
    EXPECT_EQ(changes.addParameterData(7, index), nullptr) << "no room made ahead: refused";
}

TEST(Vst2Speakers, ArrangementsAndSpeakersPair)
{
    EXPECT_EQ(Vst2ArrangementType(Vst::SpeakerArr::kStereo), 1);
    EXPECT_EQ(Vst2ArrangementType(Vst::SpeakerArr::k51), 15);
    EXPECT_EQ(Vst2ArrangementType(Vst::SpeakerArr::k102), 28);
    EXPECT_EQ(Vst2ArrangementType(Vst::SpeakerArr::kStereoTF), kVst2ArrangementUserDefined);
    Vst::SpeakerArrangement arrangement = 0;
    EXPECT_TRUE(Vst3Arrangement(0, arrangement));
    EXPECT_EQ(arrangement, Vst::SpeakerArr::kMono);
    EXPECT_FALSE(Vst3Arrangement(29, arrangement));
    EXPECT_EQ(Vst2SpeakerType(Vst::kSpeakerM), 0);
    EXPECT_EQ(Vst2SpeakerType(Vst::kSpeakerL), 1);
    EXPECT_EQ(Vst2SpeakerType(Vst::kSpeakerLfe2), 19);
    EXPECT_EQ(Vst2SpeakerName(19), "Lfe2");
    EXPECT_EQ(Vst2SpeakerName(25), "25");
}

TEST(Vst2Editor, KeyUpCarriesTheCharacterOfAsciiKeys)
{
    EXPECT_EQ(Vst2EditorWrapper::KeyUpCharacter(130), u'2');
    EXPECT_EQ(Vst2EditorWrapper::KeyUpCharacter(7), u' ');
    EXPECT_EQ(Vst2EditorWrapper::KeyUpCharacter(12), 0);
}
