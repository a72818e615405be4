// The VST3 loader and the AAX MIDI translation against a small in-test
// plug-in that records what its processor receives.
#include "IFakeHostOwner.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "log/CLog.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "vst3/CHandleMidi.h"
#include "vst3/CVST3Loader.h"
#include "vst3/ControllerQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;
using namespace Steinberg;

namespace
{

constexpr int32 kParameters = 64;
constexpr Vst::ParamID kProgramParameter = 10;
constexpr int32 kProgramSteps = 7;
constexpr Vst::ParamID kVolumeParameter = 5;
constexpr Vst::ParamID kBendParameter = 6;
constexpr Vst::ParamID kPressureParameter = 8;
constexpr Vst::UnitID kUnit = 1;

/// One object that is component, processor, edit controller, MIDI mapping and
/// unit information, as the instrument is. Its processor keeps every point
/// and event it receives.
class RecordingPlugin : public Vst::IComponent,
                        public Vst::IAudioProcessor,
                        public Vst::IEditController,
                        public Vst::IMidiMapping,
                        public Vst::IUnitInfo
{
public:
    // FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IPluginBase::iid) ||
            FUnknownPrivate::iidEqual(iid, Vst::IComponent::iid))
            *obj = static_cast<Vst::IComponent*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IAudioProcessor::iid))
            *obj = static_cast<Vst::IAudioProcessor*>(this);
        else if (mOffersController && FUnknownPrivate::iidEqual(iid, Vst::IEditController::iid))
            *obj = static_cast<Vst::IEditController*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IMidiMapping::iid))
            *obj = static_cast<Vst::IMidiMapping*>(this);
        else if (FUnknownPrivate::iidEqual(iid, Vst::IUnitInfo::iid))
            *obj = static_cast<Vst::IUnitInfo*>(this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    // IPluginBase (shared by component and controller)
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        ++mInitialized;
        return context != nullptr && !mFailInitialize ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API terminate() override
    {
        ++mTerminated;
        return kResultOk;
    }

    // IComponent
    tresult PLUGIN_API getControllerClassId(TUID id) override
    {
        if (mOffersController)
            return kNotImplemented;
        std::fill(id, id + sizeof(TUID), 0);
        return kResultOk;
    }
    tresult PLUGIN_API setIoMode(Vst::IoMode) override { return kResultOk; }
    int32 PLUGIN_API getBusCount(Vst::MediaType type, Vst::BusDirection direction) override
    {
        return type == Vst::kAudio ? (direction == Vst::kOutput ? 1 : 0) : (direction == Vst::kInput ? 1 : 0);
    }
    tresult PLUGIN_API getBusInfo(Vst::MediaType type, Vst::BusDirection, int32 index,
                                  Vst::BusInfo& bus) override
    {
        if (index != 0)
            return kInvalidArgument;
        bus = {};
        bus.mediaType = type;
        bus.channelCount = type == Vst::kAudio ? 2 : 16;
        bus.busType = Vst::kMain;
        return kResultOk;
    }
    tresult PLUGIN_API getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API setActive(TBool) override { return kResultOk; }
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*,
                                          int32) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API getBusArrangement(Vst::BusDirection, int32,
                                         Vst::SpeakerArrangement& arrangement) override
    {
        arrangement = 3;
        return kResultOk;
    }
    tresult PLUGIN_API canProcessSampleSize(int32 size) override
    {
        return size == Vst::kSample32 ? kResultOk : kResultFalse;
    }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override
    {
        ++mSetUp;
        return kResultOk;
    }
    tresult PLUGIN_API setProcessing(TBool) override { return kResultOk; }
    tresult PLUGIN_API process(Vst::ProcessData& data) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mProcessed;
        if (data.inputParameterChanges != nullptr)
            for (int32 q = 0; q < data.inputParameterChanges->getParameterCount(); ++q)
            {
                Vst::IParamValueQueue* queue = data.inputParameterChanges->getParameterData(q);
                for (int32 p = 0; p < queue->getPointCount(); ++p)
                {
                    int32 offset = 0;
                    Vst::ParamValue value = 0.0;
                    queue->getPoint(p, offset, value);
                    mPoints[queue->getParameterId()].push_back({offset, value});
                }
            }
        if (data.inputEvents != nullptr)
            for (int32 e = 0; e < data.inputEvents->getEventCount(); ++e)
            {
                Vst::Event event{};
                data.inputEvents->getEvent(e, event);
                mEvents.push_back(event);
            }
        return kResultOk;
    }
    uint32 PLUGIN_API getTailSamples() override { return 0; }

    // IEditController
    tresult PLUGIN_API setComponentState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getParameterCount() override { return kParameters; }
    tresult PLUGIN_API getParameterInfo(int32 index, Vst::ParameterInfo& info) override
    {
        if (index < 0 || index >= kParameters)
            return kInvalidArgument;
        info = {};
        info.id = static_cast<Vst::ParamID>(index) + mIdOffset;
        info.flags = Vst::ParameterInfo::kCanAutomate;
        if (info.id == kProgramParameter)
        {
            info.flags |= Vst::ParameterInfo::kIsProgramChange;
            info.stepCount = kProgramSteps;
            info.unitId = kUnit;
        }
        return kResultOk;
    }
    tresult PLUGIN_API getParamStringByValue(Vst::ParamID, Vst::ParamValue, Vst::String128) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API getParamValueByString(Vst::ParamID, Vst::TChar*, Vst::ParamValue&) override
    {
        return kNotImplemented;
    }
    Vst::ParamValue PLUGIN_API normalizedParamToPlain(Vst::ParamID, Vst::ParamValue v) override { return v; }
    Vst::ParamValue PLUGIN_API plainParamToNormalized(Vst::ParamID, Vst::ParamValue v) override { return v; }
    Vst::ParamValue PLUGIN_API getParamNormalized(Vst::ParamID id) override { return id * 0.01; }
    tresult PLUGIN_API setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override
    {
        mControllerValues.emplace_back(id, value);
        return kResultOk;
    }
    tresult PLUGIN_API setComponentHandler(Vst::IComponentHandler* handler) override
    {
        mHandler = handler;
        return kResultOk;
    }
    IPlugView* PLUGIN_API createView(FIDString) override { return nullptr; }

    // IMidiMapping: CC 7, channel aftertouch and pitch bend of channel 0.
    tresult PLUGIN_API getMidiControllerAssignment(int32 bus, int16 channel, Vst::CtrlNumber controller,
                                                   Vst::ParamID& id) override
    {
        if (bus != 0 || channel != 0)
            return kResultFalse;
        if (controller == 7)
            id = mVolumeTarget.load();
        else if (controller == Vst::kPitchBend)
            id = kBendParameter;
        else if (controller == Vst::kAfterTouch)
            id = kPressureParameter;
        else
            return kResultFalse;
        return kResultTrue;
    }

    // IUnitInfo: one unit with a program list, serving every MIDI channel.
    int32 PLUGIN_API getUnitCount() override { return 1; }
    tresult PLUGIN_API getUnitInfo(int32 index, Vst::UnitInfo& info) override
    {
        if (index != 0)
            return kInvalidArgument;
        info = {};
        info.id = kUnit;
        info.programListId = 1;
        return kResultOk;
    }
    int32 PLUGIN_API getProgramListCount() override { return 1; }
    tresult PLUGIN_API getProgramListInfo(int32, Vst::ProgramListInfo&) override { return kNotImplemented; }
    tresult PLUGIN_API getProgramName(Vst::ProgramListID, int32, Vst::String128) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API getProgramInfo(Vst::ProgramListID, int32, Vst::CString, Vst::String128) override
    {
        return kNotImplemented;
    }
    tresult PLUGIN_API hasProgramPitchNames(Vst::ProgramListID, int32) override { return kResultFalse; }
    tresult PLUGIN_API getProgramPitchName(Vst::ProgramListID, int32, int16, Vst::String128) override
    {
        return kNotImplemented;
    }
    Vst::UnitID PLUGIN_API getSelectedUnit() override { return kUnit; }
    tresult PLUGIN_API selectUnit(Vst::UnitID) override { return kResultOk; }
    tresult PLUGIN_API getUnitByBus(Vst::MediaType, Vst::BusDirection, int32, int32,
                                    Vst::UnitID& unit) override
    {
        unit = kUnit;
        return kResultOk;
    }
    tresult PLUGIN_API setUnitProgramData(int32, int32, IBStream*) override { return kNotImplemented; }

    std::map<Vst::ParamID, std::vector<std::pair<int32, double>>> Points()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPoints;
    }

    std::mutex mMutex;
    std::map<Vst::ParamID, std::vector<std::pair<int32, double>>> mPoints;
    std::vector<Vst::Event> mEvents;
    /// Where CC 7 goes: a MIDI learn moves it.
    std::atomic<Vst::ParamID> mVolumeTarget{kVolumeParameter};
    /// Added to each parameter's id: a plug-in whose ids are not its indexes.
    Vst::ParamID mIdOffset = 0;
    std::vector<std::pair<Vst::ParamID, double>> mControllerValues;
    Vst::IComponentHandler* mHandler = nullptr;
    int mInitialized = 0;
    bool mFailInitialize = false;
    /// False: a component whose edit controller is a separate object.
    bool mOffersController = true;
    int mTerminated = 0;
    int mSetUp = 0;
    int mProcessed = 0;
};

class RecordingFactory : public IPluginFactory
{
public:
    explicit RecordingFactory(RecordingPlugin& plugin, RecordingPlugin* controller = nullptr)
        : mPlugin(plugin), mController(controller)
    {
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo*) override { return kNotImplemented; }
    int32 PLUGIN_API countClasses() override { return 1; }
    tresult PLUGIN_API getClassInfo(int32, PClassInfo*) override { return kNotImplemented; }
    tresult PLUGIN_API createInstance(FIDString, FIDString iid, void** obj) override
    {
        if (mController != nullptr && FUnknownPrivate::iidEqual(iid, Vst::IEditController::iid))
            return mController->queryInterface(iid, obj);
        return mPlugin.queryInterface(iid, obj);
    }

private:
    RecordingPlugin& mPlugin;
    RecordingPlugin* mController;
};

class RecordingOwner : public IFakeHostOwner
{
public:
    AAX_IController* GetAAXController() const override { return nullptr; }
    AAX_Result TouchAAXParameter(const std::string& id) override
    {
        mCalls.push_back("touch " + id);
        return AAX_SUCCESS;
    }
    AAX_Result SetAAXParameterValue(const std::string& id, double value) override
    {
        mCalls.push_back("set " + id);
        mValues[id] = value;
        return AAX_SUCCESS;
    }
    AAX_Result ReleaseAAXParameter(const std::string& id) override
    {
        mCalls.push_back("release " + id);
        return AAX_SUCCESS;
    }
    void SetForwardHostChanges(bool forward) override { mCalls.push_back(forward ? "forward" : "hold"); }
    void RefreshParameterTitles() override { mCalls.push_back("titles"); }

    std::vector<std::string> mCalls;
    std::map<std::string, double> mValues;
};

class Vst3Loader : public ::testing::Test
{
protected:
    Vst3Loader() : mFactory(mPlugin), mLoader(&mFactory, PClassInfo{}, mOwner)
    {
        mLoader.setupProcessing(false);
        mLoader.SetAudioBuffers(nullptr, mOutputs);
    }

    void Process(const std::vector<AAX_CMidiPacket>& packets = {})
    {
        mMidi.mPackets = packets;
        CHandleMidi::PushInputMidiEvents(&mMidi, mLoader.GetInputEvents(), mLoader.GetInputChanges(), mLoader,
                                         mQueue);
        mLoader.SetAudioBuffers(nullptr, mOutputs);
        mLoader.Process(kSamples);
    }

    static constexpr int kSamples = 64;
    RecordingPlugin mPlugin;
    RecordingFactory mFactory;
    RecordingOwner mOwner;
    CVST3Loader mLoader;
    TestMidiNode mMidi;
    ControllerQueue mQueue;
    float mLeft[kSamples] = {};
    float mRight[kSamples] = {};
    float* mOutputs[2] = {mLeft, mRight};
};

} // namespace

TEST_F(Vst3Loader, NotesBendsControllersAndProgramsReachTheProcessor)
{
    Process({MidiPacket(17, 0x91, 60, 100, true), MidiPacket(3, 0xB0, 7, 127), MidiPacket(9, 0xB0, 7, 0),
             MidiPacket(20, 0xE0, 0x7F, 0x7F), MidiPacket(30, 0xE0, 0x00, 0x40), MidiPacket(40, 0xC0, 3, 0),
             MidiPacket(41, 0xC0, 9, 0), MidiPacket(42, 0xB0, 8, 64), MidiPacket(43, 0xB0, 128, 64),
             MidiPacket(44, 0xB0, 129, 64)});
    ASSERT_EQ(mPlugin.mEvents.size(), 1u);
    const Vst::Event& note = mPlugin.mEvents[0];
    EXPECT_EQ(note.type, Vst::Event::kNoteOnEvent);
    EXPECT_EQ(note.sampleOffset, 17);
    EXPECT_EQ(note.flags, Vst::Event::kIsLive);
    EXPECT_EQ(note.noteOn.channel, 1);
    EXPECT_EQ(note.noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(note.noteOn.velocity, 100.0f / 127.0f);
    EXPECT_EQ(note.noteOn.noteId, -1);

    const auto points = mPlugin.Points();
    // Controller 7 moved twice in one buffer: two points.
    EXPECT_EQ(points.at(kVolumeParameter), (std::vector<std::pair<int32, double>>{{3, 1.0}, {9, 0.0}}));
    EXPECT_EQ(points.at(kBendParameter),
              (std::vector<std::pair<int32, double>>{{20, 1.0}, {30, 8192.0 / 16383.0}}));
    // Program 3 of 7 steps; program 9 is past the last step and dropped.
    EXPECT_EQ(points.at(kProgramParameter), (std::vector<std::pair<int32, double>>{{40, 3.0 / 7.0}}));
    EXPECT_EQ(points.size(), 3u) << "an unassigned controller reaches nothing";
    // Controller numbers 128 and 129 (malformed data bytes) do not move aftertouch or the bend.

    // The editor side gets every mapped value, in order.
    std::vector<std::pair<int32_t, double>> queued;
    ControllerQueue::Entry entry;
    while (mQueue.Pop(entry))
        queued.emplace_back(entry.mId, entry.mValue);
    EXPECT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[1], (std::pair<int32_t, double>{kVolumeParameter, 0.0}));
}

TEST_F(Vst3Loader, ReleasesPressuresAndAftertouchReachTheProcessorAsTheirOwnKinds)
{
    // Bytes past 0x7F in a pressure are masked; system messages and channel 1's
    // unmapped aftertouch reach nothing.
    Process({MidiPacket(5, 0x82, 64, 127), MidiPacket(6, 0xA3, 0xC0, 0xFF), MidiPacket(7, 0xF8, 1, 2),
             MidiPacket(8, 0xD0, 0x40, 0), MidiPacket(9, 0xD1, 0x7F, 0), MidiPacket(10, 0xD0, 0xFF, 0)});
    ASSERT_EQ(mPlugin.mEvents.size(), 2u);
    const Vst::Event& release = mPlugin.mEvents[0];
    EXPECT_EQ(release.type, Vst::Event::kNoteOffEvent);
    EXPECT_EQ(release.sampleOffset, 5);
    EXPECT_EQ(release.flags, 0) << "a packet that is not immediate is not live";
    EXPECT_EQ(release.noteOff.channel, 2);
    EXPECT_EQ(release.noteOff.pitch, 64);
    EXPECT_FLOAT_EQ(release.noteOff.velocity, 1.0f);
    EXPECT_EQ(release.noteOff.noteId, -1);
    const Vst::Event& pressure = mPlugin.mEvents[1];
    EXPECT_EQ(pressure.type, Vst::Event::kPolyPressureEvent);
    EXPECT_EQ(pressure.sampleOffset, 6);
    EXPECT_EQ(pressure.polyPressure.channel, 3);
    EXPECT_EQ(pressure.polyPressure.pitch, 0x40);
    EXPECT_FLOAT_EQ(pressure.polyPressure.pressure, 1.0f);
    EXPECT_EQ(pressure.polyPressure.noteId, -1);

    const auto points = mPlugin.Points();
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(points.at(kPressureParameter),
              (std::vector<std::pair<int32, double>>{{8, 64.0 / 127.0}, {10, 1.0}}));
    ControllerQueue::Entry entry;
    int queued = 0;
    while (mQueue.Pop(entry))
        queued += entry.mId == static_cast<int32_t>(kPressureParameter);
    EXPECT_EQ(queued, 2) << "the editor follows the aftertouch too";
}

TEST_F(Vst3Loader, EveryProducingThreadHasItsOwnRingToTheProcessor)
{
    // The AAX main thread, the editor's thread and the render thread (program
    // changes) all send values at the same time. Each ring keeps its order, so
    // what the processor receives of each sender rises, and ends with its last
    // value; a ring shared by two senders loses, doubles or mixes entries.
    constexpr int kEach = 2000;
    constexpr int kBurst = 16;
    constexpr Vst::ParamID kMainParameter = 1;
    constexpr Vst::ParamID kEditorParameter = 2;
    std::atomic<bool> producing{true};
    std::atomic<int> processed{0};
    // A sender waits for two process calls after each burst: the ring never fills.
    const auto send = [&](const std::function<void(double)>& add)
    {
        for (int i = 0; i < kEach; ++i)
        {
            add((i + 1) / double(kEach));
            if (i % kBurst == kBurst - 1)
            {
                const int from = processed.load();
                while (processed.load() < from + 2)
                    std::this_thread::yield();
            }
        }
    };
    std::thread render(
        [&]
        {
            int program = 0;
            while (producing.load())
            {
                mMidi.mPackets = {
                    MidiPacket(0, 0xC0, static_cast<unsigned char>(program++ % (kProgramSteps + 1)), 0)};
                CHandleMidi::PushInputMidiEvents(&mMidi, mLoader.GetInputEvents(), mLoader.GetInputChanges(),
                                                 mLoader, mQueue);
                mLoader.SetAudioBuffers(nullptr, mOutputs);
                mLoader.Process(kSamples);
                ++processed;
            }
        });
    std::thread editor([&] { send([&](double v) { mLoader.performEdit(kEditorParameter, v); }); });
    send([&](double v) { mLoader.AddMainThreadChange(kMainParameter, v); });
    editor.join();
    const int from = processed.load();
    while (processed.load() < from + 2)
        std::this_thread::yield();
    producing.store(false);
    render.join();
    const auto points = mPlugin.Points();
    for (Vst::ParamID id : {kMainParameter, kEditorParameter})
    {
        const auto& received = points.at(id);
        ASSERT_FALSE(received.empty()) << id;
        for (size_t i = 1; i < received.size(); ++i)
            ASSERT_LT(received[i - 1].second, received[i].second) << id << " at " << i;
        EXPECT_DOUBLE_EQ(received.back().second, 1.0) << id;
    }
    EXPECT_FALSE(points.at(kProgramParameter).empty());
}

TEST_F(Vst3Loader, AMidiLearnDuringRenderingMovesOnlyTheLearnedController)
{
    // The main thread rebuilds the mapping after each learn while the render
    // thread looks controllers up. Every CC 7 reaches one of its two targets,
    // and the bend, whose assignment never changes, is never lost on the way.
    constexpr Vst::ParamID kLearnedParameter = 12;
    constexpr int kLearns = 200;
    std::atomic<bool> rendering{true};
    std::atomic<int> renders{0};
    std::thread render(
        [&]
        {
            while (rendering.load())
            {
                mMidi.mPackets = {MidiPacket(0, 0xB0, 7, 64), MidiPacket(1, 0xE0, 0x00, 0x40)};
                CHandleMidi::PushInputMidiEvents(&mMidi, mLoader.GetInputEvents(), mLoader.GetInputChanges(),
                                                 mLoader, mQueue);
                mLoader.SetAudioBuffers(nullptr, mOutputs);
                mLoader.Process(kSamples);
                ++renders;
            }
        });
    for (int learn = 0; learn < kLearns; ++learn)
    {
        // At least one buffer between two learns: the render thread keeps up.
        const int from = renders.load();
        while (renders.load() == from)
            std::this_thread::yield();
        mPlugin.mVolumeTarget.store(learn % 2 == 0 ? kLearnedParameter : kVolumeParameter);
        EXPECT_EQ(mLoader.restartComponent(Vst::kMidiCCAssignmentChanged), kResultOk);
    }
    mPlugin.mVolumeTarget.store(kLearnedParameter);
    mLoader.restartComponent(Vst::kMidiCCAssignmentChanged);
    rendering.store(false);
    render.join();

    auto points = mPlugin.Points();
    const size_t learned = points[kLearnedParameter].size();
    const size_t volume = points[kVolumeParameter].size();
    EXPECT_EQ(learned + volume, static_cast<size_t>(renders.load()));
    EXPECT_EQ(points[kBendParameter].size(), static_cast<size_t>(renders.load()));
    EXPECT_EQ(points.size(), 3u) << "no controller reached a parameter it was never assigned to";

    // After the last learn, CC 7 moves only the learned parameter.
    Process({MidiPacket(0, 0xB0, 7, 127)});
    points = mPlugin.Points();
    ASSERT_EQ(points[kLearnedParameter].size(), learned + 1);
    EXPECT_EQ(points[kVolumeParameter].size(), volume);
    EXPECT_EQ(points[kLearnedParameter].back(), (std::pair<int32, double>{0, 1.0}));
}

TEST_F(Vst3Loader, EditsOffTheMainThreadReachTheAAXSideFromTheTimer)
{
    std::thread(
        [&]
        {
            mLoader.beginEdit(3);
            mLoader.performEdit(3, 0.5);
            mLoader.endEdit(3);
        })
        .join();
    EXPECT_TRUE(mOwner.mCalls.empty());
    mLoader.OnTimer();
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"touch 3", "hold", "set 3", "release 3", "forward"}));
    // The processor heard the edit at the next process call.
    Process();
    EXPECT_EQ(mPlugin.Points().at(3), (std::vector<std::pair<int32, double>>{{0, 0.5}}));
}

// A state restore drops the values queued for the processor before it, from
// the main thread and from the editor's, but the MIDI of the first buffer
// played after it reaches the processor whole; later values arrive again.
TEST_F(Vst3Loader, ARestoreDropsTheQueuedValuesButNotTheNextBuffersMidi)
{
    mLoader.AddMainThreadChange(3, 0.5);
    std::thread([&] { mLoader.performEdit(4, 0.25); }).join();
    mLoader.DropPendingChanges();
    Process({MidiPacket(2, 0xB0, 7, 127), MidiPacket(4, 0xE0, 0x7F, 0x7F), MidiPacket(6, 0xC0, 3, 0),
             MidiPacket(8, 0xD0, 0x40, 0), MidiPacket(10, 0x90, 60, 100)});
    auto points = mPlugin.Points();
    EXPECT_EQ(points.count(3), 0u) << "a value queued before the restore";
    EXPECT_EQ(points.count(4), 0u) << "an editor value queued before the restore";
    EXPECT_EQ(points[kVolumeParameter], (std::vector<std::pair<int32, double>>{{2, 1.0}}));
    EXPECT_EQ(points[kBendParameter], (std::vector<std::pair<int32, double>>{{4, 1.0}}));
    EXPECT_EQ(points[kProgramParameter], (std::vector<std::pair<int32, double>>{{6, 3.0 / 7.0}}));
    EXPECT_EQ(points[kPressureParameter], (std::vector<std::pair<int32, double>>{{8, 64.0 / 127.0}}));
    EXPECT_EQ(mPlugin.mEvents.size(), 1u);

    mLoader.AddMainThreadChange(3, 0.75);
    Process();
    EXPECT_EQ(mPlugin.Points()[3], (std::vector<std::pair<int32, double>>{{0, 0.75}}));
}

TEST_F(Vst3Loader, RestartFlags)
{
    EXPECT_EQ(mLoader.restartComponent(1), kResultFalse);
    EXPECT_TRUE(mOwner.mCalls.empty());
    EXPECT_EQ(mLoader.restartComponent(Vst::kParamValuesChanged | Vst::kParamTitlesChanged), kResultOk);
    ASSERT_EQ(mOwner.mCalls.size(), static_cast<size_t>(kParameters + 1));
    EXPECT_EQ(mOwner.mCalls.front(), "set 0");
    EXPECT_EQ(mOwner.mCalls.back(), "titles");
    // The values come as the parameter query gives them to the AAX mirror: 32-bit.
    for (const Vst::ParamID id : {1u, 7u, 33u})
        EXPECT_EQ(mOwner.mValues.at(std::to_string(id)), static_cast<double>(static_cast<float>(id * 0.01)))
            << id;

    // From another thread the restart waits for the timer, but its answer is the same.
    mOwner.mCalls.clear();
    tresult unlisted = kResultOk;
    tresult titles = kResultFalse;
    std::thread(
        [&]
        {
            unlisted = mLoader.restartComponent(1);
            titles = mLoader.restartComponent(Vst::kParamTitlesChanged);
        })
        .join();
    EXPECT_EQ(unlisted, kResultFalse);
    EXPECT_EQ(titles, kResultOk);
    EXPECT_TRUE(mOwner.mCalls.empty());
    mLoader.OnTimer();
    EXPECT_EQ(mOwner.mCalls, (std::vector<std::string>{"titles"}));
}

TEST_F(Vst3Loader, TheParameterQueryDescribesEachHostedParameter)
{
    EXPECT_EQ(mLoader.GetParameterCount(), kParameters);
    std::string name;
    float value = -1.0f;
    bool automatable = false;
    EXPECT_TRUE(mLoader.GetParameterInfo(5, name, value, automatable));
    EXPECT_EQ(value, static_cast<float>(5 * 0.01));
    EXPECT_TRUE(automatable);
    value = -1.0f;
    EXPECT_FALSE(mLoader.GetParameterInfo(kParameters, name, value, automatable));
    EXPECT_EQ(value, -1.0f) << "an index it cannot describe leaves the outputs alone";
}

TEST_F(Vst3Loader, AParameterWhoseIdIsNotItsIndexIsReportedWithoutThrowingIntoTheHost)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    // A failed check of an enabled category throws; the AAX host asking for a parameter must not see it.
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Info);
    mPlugin.mIdOffset = 100;
    std::string name;
    float value = -1.0f;
    bool automatable = false;
    bool described = false;
    EXPECT_NO_THROW(described = mLoader.GetParameterInfo(5, name, value, automatable));
    EXPECT_TRUE(described) << "the query goes on";
    int reports = 0;
    for (const std::string& line : capture.Lines())
        reports += line.find(" | fakehost ") != std::string::npos &&
                   line.find("assert fail  => inParamIndex == (int)info.id") != std::string::npos &&
                   line.find("Bad access to parameters info") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(Vst3LoaderFailedInit, APluginThatFailsToInitialiseIsNeverSetUpProcessedOrAsked)
{
    struct Case
    {
        const char* mName;
        bool mSeparateController;
        bool mComponentFails;
        const char* mLogged;
        int mComponentTerminated;
    };
    const Case cases[] = {
        {"single object", false, true, "the plug-in's component failed to initialise", 0},
        {"separate controller", true, false, "the plug-in's edit controller failed to initialise", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const Quenmar::Testing::SingletonLogCapture capture;
        CLog::GetInstance().SetCategoryLevel("bundle", LogLevel::Info);
        RecordingPlugin plugin;
        RecordingPlugin separate;
        plugin.mOffersController = !c.mSeparateController;
        plugin.mFailInitialize = c.mComponentFails;
        separate.mFailInitialize = !c.mComponentFails;
        RecordingFactory factory(plugin, c.mSeparateController ? &separate : nullptr);
        RecordingOwner owner;
        CVST3Loader loader(&factory, PClassInfo{}, owner);
        RecordingPlugin& controller = c.mSeparateController ? separate : plugin;
        ASSERT_EQ(controller.mInitialized, 1) << "the failing initialisation was reached";

        EXPECT_FALSE(loader.HasProcessor());
        EXPECT_EQ(loader.GetController(), nullptr);
        EXPECT_EQ(loader.GetParameterCount(), -1);
        EXPECT_FALSE(loader.setupProcessing(false));
        constexpr int kSamples = 64;
        constexpr float kGiven = 0.25f;
        std::vector<float> left(kSamples, kGiven);
        std::vector<float> right(kSamples, kGiven);
        float* outputs[2] = {left.data(), right.data()};
        loader.SetAudioBuffers(nullptr, outputs);
        loader.Process(kSamples);
        loader.OnTimer();
        EXPECT_EQ(plugin.mSetUp, 0);
        EXPECT_EQ(plugin.mProcessed, 0);
        EXPECT_EQ(left, std::vector<float>(kSamples, kGiven))
            << "the loader writes nothing: the render callback silences the outputs";
        EXPECT_EQ(plugin.mTerminated, c.mComponentTerminated) << "only what initialised is terminated";
        EXPECT_EQ(separate.mTerminated, 0);
        EXPECT_TRUE(controller.mControllerValues.empty());
        EXPECT_EQ(controller.mHandler, nullptr);

        int reports = 0;
        for (const std::string& line : capture.Lines())
            reports +=
                line.find(" | bundle ") != std::string::npos && line.find(c.mLogged) != std::string::npos;
        EXPECT_EQ(reports, 1);
    }
}
