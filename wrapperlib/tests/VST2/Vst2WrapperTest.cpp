// The VST2 wrapper over a real plug-in instance: creation, identity, the
// capability and vendor answers, parameters, processing and the state chunk.
#include "tests/VST2/Vst2Fixture.h"

#include "wrapperlib/src/VST2/Vst2Chunk.h"
#include "wrapperlib/src/VST2/Vst2Identity.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace Quenmar::Vst2;
using namespace Quenmar::Vst2::Testing;
using namespace Steinberg;

RecordingHost* RecordingHost::sCurrent = nullptr;

namespace
{
RecordingHost* gEntryHost = nullptr;
VstIntPtr EntryCallback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return RecordingHost::Callback(effect, opcode, index, value, ptr, opt);
}
} // namespace

TEST(Vst2Entry, AHostThatAnswersNoVersionGetsNoEffect)
{
    RecordingHost host;
    host.mVersion = 0;
    RecordingHost::sCurrent = &host;
    void* library = dlopen(TARVEX_VST2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = AEffect* (*)(HostCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    auto mainEntry = reinterpret_cast<Entry>(dlsym(library, "main"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(mainEntry, nullptr);
    EXPECT_EQ(entry(&EntryCallback), nullptr);
    EXPECT_EQ(mainEntry(&EntryCallback), nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);
    EXPECT_EQ(host.Count(kAudioMasterVersion), 2);
    dlclose(library);
    RecordingHost::sCurrent = nullptr;
}

TEST_F(Vst2WrapperTest, CreationFillsTheEffectRecord)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(mEffect->magic, 0x56737450);
    EXPECT_EQ(mEffect->uniqueID, 0x54727633);
    EXPECT_EQ(mEffect->version, 0x01020304);
    EXPECT_TRUE(mEffect->flags & kFlagIsSynth);
    EXPECT_TRUE(mEffect->flags & kFlagProgramChunks);
    EXPECT_TRUE(mEffect->flags & kFlagCanReplacing);
    EXPECT_TRUE(mEffect->flags & kFlagHasEditor);
    EXPECT_EQ(mEffect->numOutputs, 2);
    EXPECT_GT(mEffect->numParams, 0);
    EXPECT_EQ(Dispatch(kEffGetPlugCategory), 2);
    EXPECT_EQ(Dispatch(kEffGetVendorVersion), 0x01020304);
    EXPECT_EQ(Dispatch(kEffGetVstVersion), 2400);
    EXPECT_TRUE(Controller().IsVst2WrapperHost()) << "the module sees the name \"VST2 Wrapper\"";
    char name[64];
    std::memset(name, 'x', sizeof(name));
    EXPECT_EQ(Dispatch(kEffGetEffectName, 0, 0, name), 1);
    EXPECT_STREQ(name, "Tarvex3");
    EXPECT_EQ(Dispatch(kEffGetVendorString, 0, 0, name), 1);
    EXPECT_STREQ(name, "Quenmar");
    EXPECT_EQ(Dispatch(kEffGetProductString, 0, 0, name), 0);
}

TEST_F(Vst2WrapperTest, AnEmptyVersionPacksAsOne)
{
    ASSERT_NE(Open(""), nullptr);
    EXPECT_EQ(mEffect->version, 0x01000000);
}

TEST_F(Vst2WrapperTest, AHostWithoutProductStringLeavesTheModuleOnAPlainHostName)
{
    mHost.mGivesProduct = false;
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Controller().IsVst2WrapperHost());
}

TEST_F(Vst2WrapperTest, CanDoAndVendorSpecificAnswers)
{
    ASSERT_NE(Open(), nullptr);
    struct Case
    {
        const char* text;
        VstIntPtr answer;
    };
    const Case cases[] = {
        {"sendVstEvents", -1},      {"receiveVstEvents", -1},  {"receiveVstMidiEvent", 1},
        {"RECEIVEvstMIDIevent", 1}, {"receiveVstTimeInfo", 1}, {"NKSCallbacks", 1},
        {"nkscallbacks", 0},        {"somethingElse", 0},      {"bypass", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dispatch(kEffCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;

    TUID classId{};
    EXPECT_EQ(Dispatch(kEffVendorSpecific, FourCC('s', 't', 'C', 'A'), FourCC('F', 'U', 'I', 'D'), classId),
              1);
    EXPECT_EQ(std::memcmp(classId, Quenmar::WrapperLib::ProductInfo::kClassId, 16), 0);
    EXPECT_EQ(
        Dispatch(kEffVendorSpecific, FourCC('s', 't', 'C', 'a'), FourCC('W', 'h', 'e', 'e'), nullptr, 1.0f),
        1);
    // Other calls reach the NKS notifier: "NI" 12 writes 3.
    int32_t answer = 0;
    EXPECT_EQ(Dispatch(kEffVendorSpecific, 0x4E49000C, 4, &answer), 1);
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(Dispatch(kEffVendorSpecific, 0x4E49000C, 2, &answer), 0) << "too small a buffer";
}

TEST_F(Vst2WrapperTest, AnNksHostGetsTheControllersEditorWithItsSize)
{
    mHost.mNksAnswer = 1;
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(mEffect->flags & kFlagHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(kEffEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_GT(rect->right - rect->left, 0);
    EXPECT_GT(rect->bottom - rect->top, 0);
}

TEST_F(Vst2WrapperTest, EachTextReachesTheHostWithinItsOwnLimitAndEndsThere)
{
    ASSERT_NE(Open(), nullptr);
    constexpr char kUntouched = 'x';
    struct Case
    {
        int32_t mOpcode;
        size_t mLimit; ///< characters, without the terminating zero
    };
    const Case kCases[] = {{kEffGetParamName, 32}, {kEffGetParamLabel, 8}, {kEffGetParamDisplay, 8}};
    size_t longestName = 0;
    for (const Case& c : kCases)
    {
        for (int32_t index = 0; index < mEffect->numParams; ++index)
        {
            char text[64];
            std::memset(text, kUntouched, sizeof(text));
            Dispatch(c.mOpcode, index, 0, text);
            const size_t length = strnlen(text, sizeof(text));
            ASSERT_LE(length, c.mLimit) << "opcode " << c.mOpcode << " parameter " << index;
            ASSERT_EQ(text[length + 1], kUntouched) << "opcode " << c.mOpcode << " parameter " << index;
            if (c.mOpcode != kEffGetParamName)
                continue;
            // A title that fits reaches the host whole: the same text as the
            // properties' label (the title up to 64 characters).
            VstParameterProperties properties{};
            Dispatch(kEffGetParameterProperties, index, 0, &properties);
            const std::string title(properties.label, strnlen(properties.label, sizeof(properties.label)));
            if (title.size() <= c.mLimit)
                ASSERT_EQ(std::string(text), title) << "parameter " << index;
            longestName = std::max(longestName, length);
        }
    }
    EXPECT_GT(longestName, 16u) << "names are not cut to the nominal 8 bytes";
    char program[64];
    std::memset(program, kUntouched, sizeof(program));
    Dispatch(kEffGetProgramName, 0, 0, program);
    EXPECT_EQ(program[25], kUntouched);
    // Outside the map: empty texts, value 0.
    char text[16] = "unchanged";
    Dispatch(kEffGetParamName, mEffect->numParams, 0, text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(mEffect->getParameter(mEffect, mEffect->numParams), 0.0f);
}

TEST_F(Vst2WrapperTest, SetParameterReachesTheControllerOnTheTickAndShowsQueuedMeanwhile)
{
    ASSERT_NE(Open(), nullptr);
    Vst2Wrapper& wrapper = Wrapper();
    const auto& map = wrapper.GetParameterMap();
    ASSERT_FALSE(map.empty());
    const Vst::ParamID id = map[0].mVst3Id;
    const double before = Controller().getParamNormalized(id);
    const float target = before > 0.5 ? 0.1f : 0.9f;
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access; // hold the tick off
        mEffect->setParameter(mEffect, 0, target);
        double queued = 0;
        EXPECT_TRUE(wrapper.FindQueuedValue(id, queued));
        EXPECT_FLOAT_EQ(static_cast<float>(queued), target);
        wrapper.OnTimer();
    }
    EXPECT_NEAR(Controller().getParamNormalized(id), target, 1e-6);
    double queued = 0;
    EXPECT_FALSE(wrapper.FindQueuedValue(id, queued));
    EXPECT_NEAR(mEffect->getParameter(mEffect, 0), target, 1e-6);
}

TEST_F(Vst2WrapperTest, ProcessingRendersTheModulesOutputAndTakesMidi)
{
    ASSERT_NE(Open(), nullptr);
    Dispatch(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(kEffSetBlockSize, 0, 512);
    Dispatch(kEffMainsChanged, 0, 1);
    EXPECT_GE(mHost.Count(kAudioMasterWantMidi), 1);
    VstMidiEvent note{};
    note.type = static_cast<decltype(note.type)>(kMidiType);
    note.byteSize = sizeof(VstMidiEvent);
    note.deltaFrames = 5;
    note.midiData[0] = 0x90;
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    struct
    {
        int numEvents;
        VstIntPtr reserved;
        VstEvent* events[1];
    } list{1, 0, {reinterpret_cast<VstEvent*>(&note)}};
    Dispatch(kEffProcessEvents, 0, 0, &list);
    std::vector<float> left(256, -1.0f), right(256, -1.0f);
    float* outputs[2] = {left.data(), right.data()};
    mEffect->processReplacing(mEffect, nullptr, outputs, 256);
    auto* engine = Controller().mEngine;
    ASSERT_NE(engine, nullptr);
    ASSERT_FALSE(engine->mBlocks.empty());
    EXPECT_EQ(engine->mBlocks.back().eventOffsets, std::vector<int32_t>{5});
    EXPECT_NE(left[0], -1.0f) << "the output was written";
    Dispatch(kEffMainsChanged, 0, 0);
}

TEST_F(Vst2WrapperTest, AnOfflineHostLevelReappliesTheSetupOnTheTickNotTheAudioThread)
{
    ASSERT_NE(Open(), nullptr);
    Dispatch(kEffMainsChanged, 0, 1);
    std::vector<float> left(64), right(64);
    float* outputs[2] = {left.data(), right.data()};
    mHost.mProcessLevel = kProcessLevelOffline;
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access;
        mEffect->processReplacing(mEffect, nullptr, outputs, 64);
        EXPECT_NE(Controller().getProcessSetup().processMode, Vst::kOffline)
            << "not set up on the audio thread";
        Wrapper().OnTimer();
    }
    EXPECT_EQ(Controller().getProcessSetup().processMode, Vst::kOffline);
    Dispatch(kEffMainsChanged, 0, 0);
}

TEST_F(Vst2WrapperTest, AChunkRestoresIntoAFreshEffect)
{
    ASSERT_NE(Open(), nullptr);
    const auto map = Wrapper().GetParameterMap();
    ASSERT_GT(map.size(), 2u);
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access;
        mEffect->setParameter(mEffect, 1, 0.75f);
        Wrapper().OnTimer();
    }
    const double saved = Controller().getParamNormalized(map[1].mVst3Id);
    void* data = nullptr;
    const VstIntPtr size = Dispatch(kEffGetChunk, 0, 0, &data);
    ASSERT_GT(size, 16);
    ASSERT_NE(data, nullptr);
    int64_t a = 0, b = 0;
    std::memcpy(&a, data, 8);
    std::memcpy(&b, static_cast<char*>(data) + 8, 8);
    EXPECT_EQ(16 + a + b, size);
    const std::vector<char> copy(static_cast<char*>(data), static_cast<char*>(data) + size);
    Close();

    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Controller().getParamNormalized(map[1].mVst3Id), saved);
    EXPECT_EQ(Dispatch(kEffSetChunk, 0, size, const_cast<char*>(copy.data())), 0);
    Quenmar::WrapperLib::PluginMessageThread::WaitForPostedWork();
    EXPECT_NEAR(Controller().getParamNormalized(map[1].mVst3Id), saved, 1e-6);
}

TEST_F(Vst2WrapperTest, AChunkSavedBeforeTheTickKeepsTheHostsLastChange)
{
    ASSERT_NE(Open(), nullptr);
    const auto map = Wrapper().GetParameterMap();
    ASSERT_GT(map.size(), 2u);
    std::vector<char> copy;
    {
        // The tick cannot run in between: the host sets and saves at once.
        Quenmar::WrapperLib::ScopedMessageThreadAccess access;
        mEffect->setParameter(mEffect, 1, 0.75f);
        void* data = nullptr;
        const VstIntPtr size = Dispatch(kEffGetChunk, 0, 0, &data);
        ASSERT_GT(size, 16);
        copy.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    }
    Close();

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Dispatch(kEffSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 0);
    Quenmar::WrapperLib::PluginMessageThread::WaitForPostedWork();
    EXPECT_NEAR(Controller().getParamNormalized(map[1].mVst3Id), 0.75, 1e-6);
}

TEST_F(Vst2WrapperTest, AChunkWhoseLengthsDoNotFitIsRefused)
{
    ASSERT_NE(Open(), nullptr);
    const double before = Controller().getParamNormalized(Wrapper().GetParameterMap()[1].mVst3Id);
    std::vector<char> bytes(64, 0);
    const int64_t lengths[][2] = {
        {40, 40}, {-1, 8}, {INT64_MAX, 16}, {16, INT64_MAX}, {INT64_MAX, INT64_MAX}};
    for (const auto& pair : lengths)
    {
        std::memcpy(bytes.data(), &pair[0], 8);
        std::memcpy(bytes.data() + 8, &pair[1], 8);
        EXPECT_EQ(Dispatch(kEffSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 0);
    }
    Quenmar::WrapperLib::PluginMessageThread::WaitForPostedWork();
    EXPECT_EQ(Controller().getParamNormalized(Wrapper().GetParameterMap()[1].mVst3Id), before);
}

TEST_F(Vst2WrapperTest, ExceptionsStopAtTheEntryPoints)
{
    ASSERT_NE(Open(), nullptr);
    Controller().mEngine->mThrowInProcess = true;
    Dispatch(kEffMainsChanged, 0, 1);
    std::vector<float> left(64), right(64);
    float* outputs[2] = {left.data(), right.data()};
    mEffect->processReplacing(mEffect, nullptr, outputs, 64);
    Dispatch(kEffGetVstVersion);
    Controller().mEngine->mThrowInProcess = false;
    Dispatch(kEffMainsChanged, 0, 0);
    SUCCEED() << "no exception reached the host";
}

namespace
{
constexpr int32_t kVolumeController = 7;

VstMidiEvent ControllerEvent(int channel, int controller, int value)
{
    VstMidiEvent event{};
    event.type = static_cast<decltype(event.type)>(kMidiType);
    event.byteSize = sizeof(VstMidiEvent);
    event.midiData[0] = static_cast<char>(0xB0 | channel);
    event.midiData[1] = static_cast<char>(controller);
    event.midiData[2] = static_cast<char>(value);
    return event;
}
} // namespace

TEST_F(Vst2WrapperTest, TheControllerTableFollowsTheModulesAssignmentsOnEveryThread)
{
    ASSERT_NE(Open(), nullptr);
    Vst2Wrapper& wrapper = Wrapper();
    // "MIDI Channel" holds "All" and the sixteen channels; the module then answers only for its channel.
    ASSERT_NO_FATAL_FAILURE(SelectMidiChannel(0));
    const Vst::ParamID everyChannel = wrapper.GetMidiControllerTarget(0, 3, kVolumeController);
    ASSERT_NE(everyChannel, BaseWrapper::kNoParamId) << "every channel is mapped with the filter off";

    struct Case
    {
        const char* what;
        int channel;    // the module's MIDI channel filter (0: all)
        bool offThread; // the module tells of the change from a thread of its own
    };
    const Case cases[] = {
        {"filter on channel 2, told on the message thread", 2, false},
        {"all channels again, told from a worker", 0, true},
        {"filter on channel 5, told from a worker", 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Vst::ParamID before = wrapper.GetMidiControllerTarget(0, 3, kVolumeController);
        // Off the message thread the notice comes later, from a worker: the setting changes unheard first.
        if (c.offThread)
            Controller().setComponentHandler(nullptr);
        SelectMidiChannel(c.channel);
        if (c.offThread)
            Controller().setComponentHandler(static_cast<Vst::IComponentHandler*>(&wrapper));
        if (c.offThread)
        {
            // Held from before the worker's notice: the message thread's own
            // tick cannot rebuild the table before the checks see it pending.
            Quenmar::WrapperLib::ScopedMessageThreadAccess access;
            std::thread worker([&] { wrapper.restartComponent(Vst::kMidiCCAssignmentChanged); });
            worker.join();
            EXPECT_TRUE(wrapper.IsMidiTableRebuildPending());
            EXPECT_EQ(wrapper.GetMidiControllerTarget(0, 3, kVolumeController), before)
                << "the worker leaves the table to the tick";
            wrapper.OnTimer();
            EXPECT_FALSE(wrapper.IsMidiTableRebuildPending());
        }
        for (int channel = 0; channel < 16; ++channel)
        {
            const bool answered = c.channel == 0 || channel == c.channel - 1;
            EXPECT_EQ(wrapper.GetMidiControllerTarget(0, channel, kVolumeController) !=
                          BaseWrapper::kNoParamId,
                      answered)
                << "channel " << channel;
        }
    }
    EXPECT_EQ(wrapper.GetMidiControllerTarget(0, 4, kVolumeController), everyChannel + 130 * 1)
        << "channel 5 reaches its own helper";
    EXPECT_EQ(wrapper.GetMidiControllerTarget(0, 16, kVolumeController), BaseWrapper::kNoParamId);
    EXPECT_EQ(wrapper.GetMidiControllerTarget(BaseWrapper::kMaxEventBuses, 0, 0), BaseWrapper::kNoParamId);
}

TEST_F(Vst2WrapperTest, ControllerMessagesPlayWhileTheTableIsRebuilt)
{
    ASSERT_NE(Open(), nullptr);
    Vst2Wrapper& wrapper = Wrapper();
    std::vector<Vst::ParamID> table;
    for (int channel = 0; channel < 16; ++channel)
        table.push_back(wrapper.GetMidiControllerTarget(0, channel, kVolumeController));
    Dispatch(kEffSetBlockSize, 0, 64);
    Dispatch(kEffMainsChanged, 0, 1);
    std::atomic<bool> stop{false};
    std::thread audio(
        [&]
        {
            std::vector<float> left(64), right(64);
            float* outputs[2] = {left.data(), right.data()};
            for (int block = 0; block < 200; ++block)
            {
                VstMidiEvent event = ControllerEvent(block % 16, kVolumeController, block % 128);
                struct
                {
                    int numEvents;
                    VstIntPtr reserved;
                    VstEvent* events[1];
                } list{1, 0, {reinterpret_cast<VstEvent*>(&event)}};
                mEffect->dispatcher(mEffect, kEffProcessEvents, 0, 0, &list, 0);
                mEffect->processReplacing(mEffect, nullptr, outputs, 64);
            }
            stop = true;
        });
    int rebuilds = 0;
    while (!stop || rebuilds == 0)
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access;
        wrapper.restartComponent(Vst::kMidiCCAssignmentChanged);
        ++rebuilds;
    }
    audio.join();
    Dispatch(kEffMainsChanged, 0, 0);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(wrapper.GetMidiControllerTarget(0, channel, kVolumeController),
                  table[static_cast<size_t>(channel)])
            << "rebuilt alike, channel " << channel;
}

TEST_F(Vst2WrapperTest, AControllerMessageShowsOnTheHostsDisplayUntilTheTickAppliesIt)
{
    ASSERT_NE(Open(), nullptr);
    Vst2Wrapper& wrapper = Wrapper();
    // A controller number that reaches an exported parameter on channel 1.
    int controller = -1;
    Vst::ParamID id = BaseWrapper::kNoParamId;
    for (int entry = 0; entry < 128 && controller < 0; ++entry)
    {
        id = wrapper.GetMidiControllerTarget(0, 0, entry);
        if (id != BaseWrapper::kNoParamId && wrapper.GetVst2Index(id) >= 0)
            controller = entry;
    }
    ASSERT_GE(controller, 0) << "no controller reaches an exported parameter";
    const int32_t index = wrapper.GetVst2Index(id);
    Dispatch(kEffSetBlockSize, 0, 64);
    Dispatch(kEffMainsChanged, 0, 1);
    const int data = Controller().getParamNormalized(id) > 0.5 ? 3 : 124;
    const auto displayed = [&]
    {
        char text[16] = {};
        Dispatch(kEffGetParamDisplay, index, 0, text);
        return std::string(text);
    };
    const auto textOf = [&](double value)
    {
        Vst::String128 text{};
        Controller().getParamStringByValue(id, value, text);
        char host[16] = {};
        Quenmar::Vst2::CopyToHostBuffer(Quenmar::Vst2::SdkTextToUtf8(reinterpret_cast<char16_t*>(text)), host,
                                        sizeof(host), kMaxParamStrLen);
        return std::string(host);
    };
    const std::string before = displayed();
    ASSERT_NE(textOf(data / 127.0), before) << "the message must change the shown text";
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access; // hold the tick off
        std::thread audio(
            [&]
            {
                VstMidiEvent event = ControllerEvent(0, controller, data);
                struct
                {
                    int numEvents;
                    VstIntPtr reserved;
                    VstEvent* events[1];
                } list{1, 0, {reinterpret_cast<VstEvent*>(&event)}};
                std::vector<float> left(64), right(64);
                float* outputs[2] = {left.data(), right.data()};
                mEffect->dispatcher(mEffect, kEffProcessEvents, 0, 0, &list, 0);
                mEffect->processReplacing(mEffect, nullptr, outputs, 64);
            });
        audio.join();
        EXPECT_EQ(displayed(), textOf(data / 127.0)) << "queued for the tick, shown meanwhile";
        wrapper.OnTimer();
    }
    double queued = 0;
    EXPECT_FALSE(wrapper.FindQueuedValue(id, queued)) << "applied by the tick";
    EXPECT_EQ(displayed(), textOf(Controller().getParamNormalized(id)));
    Dispatch(kEffMainsChanged, 0, 0);
}

TEST_F(Vst2WrapperTest, EachChannelNamesItsMidiProgramsAndItsCurrentOne)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Dispatch(kEffCanDo, 0, 0, const_cast<char*>("midiProgramNames")), 1);
    for (const int32_t channel : {0, 15})
    {
        SCOPED_TRACE(channel);
        MidiProgramName program{};
        program.thisProgramIndex = 5;
        EXPECT_EQ(Dispatch(kEffGetMidiProgramName, channel, 0, &program), 128);
        EXPECT_STREQ(program.name, "ProgramChange 6");
        EXPECT_EQ(program.midiProgram, 5);
        EXPECT_EQ(program.midiBankMsb, -1);
        EXPECT_EQ(program.midiBankLsb, -1);
        EXPECT_EQ(program.parentCategoryIndex, -1);
        EXPECT_EQ(Dispatch(kEffGetMidiProgramName, channel, 0, nullptr), 128) << "the count without a record";
        // A program change selects a preset and leaves the channel's program parameter at 0.
        MidiProgramName current{};
        current.thisProgramIndex = 7;
        EXPECT_EQ(Dispatch(kEffGetCurrentMidiProgram, channel, 0, &current), 0);
        EXPECT_EQ(current.thisProgramIndex, 0);
        EXPECT_STREQ(current.name, "ProgramChange 1");
        EXPECT_EQ(Dispatch(kEffGetMidiProgramCategory, channel, 0, nullptr), 0)
            << "no program names a category";
    }
    MidiProgramName beyond{};
    EXPECT_EQ(Dispatch(kEffGetMidiProgramName, 16, 0, &beyond), 0) << "beyond the sixteen channels";
    EXPECT_EQ(Dispatch(kEffGetCurrentMidiProgram, 16, 0, &beyond), 0);
    EXPECT_EQ(Dispatch(kEffGetMidiProgramCategory, 16, 0, nullptr), 0);
}

TEST_F(Vst2WrapperTest, AHostsTextSetsTheParameterAndIsReportedAsAnAutomation)
{
    ASSERT_NE(Open(), nullptr);
    Vst2Wrapper& wrapper = Wrapper();
    // A parameter whose text for another value reads back as that value.
    int32_t index = -1;
    std::string text;
    double wanted = 0;
    for (int32_t i = 0; i < mEffect->numParams && index < 0; ++i)
    {
        const Vst::ParamID id = wrapper.GetParameterMap()[static_cast<size_t>(i)].mVst3Id;
        const double other = Controller().getParamNormalized(id) > 0.5 ? 0.25 : 0.75;
        Vst::String128 shown{};
        Vst::ParamValue read = -1;
        if (Controller().getParamStringByValue(id, other, shown) != kResultTrue ||
            Controller().getParamValueByString(id, shown, read) != kResultTrue ||
            std::abs(read - Controller().getParamNormalized(id)) < 1e-3)
            continue;
        index = i;
        text = Quenmar::Vst2::SdkTextToUtf8(reinterpret_cast<char16_t*>(shown));
        wanted = read;
    }
    ASSERT_GE(index, 0) << "no parameter reads its own text";
    const Vst::ParamID id = wrapper.GetParameterMap()[static_cast<size_t>(index)].mVst3Id;
    std::vector<char> hostText(text.begin(), text.end());
    hostText.push_back(0);
    mHost.mCalls.clear();
    EXPECT_EQ(Dispatch(kEffString2Parameter, index, 0, hostText.data()), 0) << "the answer is always 0";
    ASSERT_EQ(mHost.Count(kAudioMasterAutomate), 1);
    EXPECT_EQ(mHost.mCalls.back().mIndex, index);
    EXPECT_NEAR(mHost.mCalls.back().mOpt, wanted, 1e-6);
    {
        Quenmar::WrapperLib::ScopedMessageThreadAccess access;
        wrapper.OnTimer();
    }
    EXPECT_NEAR(Controller().getParamNormalized(id), wanted, 1e-6);

    char unreadable[] = "\x01not a value\x02";
    mHost.mCalls.clear();
    Dispatch(kEffString2Parameter, index, 0, unreadable);
    Dispatch(kEffString2Parameter, mEffect->numParams, 0, hostText.data());
    EXPECT_EQ(mHost.Count(kAudioMasterAutomate), 0) << "neither a text it cannot read nor an index outside";
}
