// A shim instance whose build hosts the instrument's VST3 bundle, made in this
// program: what it writes to the log while it keeps the hosted state.
#include "AAXShim_Parameters.h"
#include "vst3/CFakeHostVST3.h"
#include "vst3/CPlugFrame.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "library/DynamicLibrary.h"
#include "log/CLog.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;

namespace
{

constexpr AAX_CTypeID kHostedChunk = AAX_FourCC("Trv3");

/// A host view of a given kind without a native window: the hosted view is
/// asked for but never attached.
class WindowlessContainer : public AAX_IViewContainer
{
public:
    explicit WindowlessContainer(int32_t type) : mType(type) {}
    int32_t GetType() override { return mType; }
    void* GetPtr() override { return nullptr; }
    AAX_Result GetModifiers(uint32_t* modifiers) override
    {
        *modifiers = 0;
        return AAX_SUCCESS;
    }
    AAX_Result SetViewSize(AAX_Point&) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDown(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseUp(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }

private:
    int32_t mType;
};

std::unique_ptr<AAXShim_Parameters> MakeVst3Instance()
{
    LocatorFolders folders;
    // The first candidate is the bundle; its library lies inside it.
    folders.mResourceHit = TARVEX3_BUNDLE;
    return std::make_unique<AAXShim_Parameters>(MakeBundleInfo("vst3"), folders,
                                                AAXShim_Parameters::HostFactory());
}

/// The instrument's VST3 build hosted and initialised, as an AAX host starts it.
struct HostedVst3
{
    std::unique_ptr<AAXShim_Parameters> mInstance = MakeVst3Instance();
    TestController mController;
    TestAutomation mAutomation;

    void Initialise()
    {
        ASSERT_NE(mInstance->GetFakeHost(), nullptr) << "the VST3 bundle was refused";
        mAutomation.mTarget = mInstance.get();
        ASSERT_EQ(mInstance->Initialize(&mController, &mAutomation), AAX_SUCCESS);
    }
};

} // namespace

TEST(ShimVst3State, TheHostedStateCallsNameTheirDataAreas)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Debug);
    HostedVst3 hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Initialise());
    std::unique_ptr<AAXShim_Parameters>& instance = hosted.mInstance;

    auto saved = SaveChunk(*instance, kHostedChunk);
    ASSERT_TRUE(saved);
    // Asked for its size (no data area), then written (a data area).
    EXPECT_EQ(capture.LinesWith("[LOG] ## outpData = "), 2);
    EXPECT_GE(capture.LinesWith("[LOG] ## controller_size = "), 2);

    ASSERT_EQ(instance->SetChunk(kHostedChunk, saved->Get()), AAX_SUCCESS);
    EXPECT_EQ(capture.LinesWith("[LOG] ## inpData = "), 1);
    EXPECT_EQ(capture.LinesWith("[LOG] ## inSize = "), 1);
    instance->Uninitialize();
}

// A state restored between the AAX host's size request and its write is the
// state written, not the one the size request measured before the restore.
TEST(ShimVst3State, AStateRestoredAfterTheSizeRequestIsTheOneWritten)
{
    HostedVst3 hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Initialise());
    std::unique_ptr<AAXShim_Parameters>& instance = hosted.mInstance;
    char id[32] = {};
    // Index 0 is the master bypass; 1 the first hosted parameter.
    ASSERT_EQ(instance->GetParameterIDFromIndex(1, id, sizeof id), AAX_SUCCESS);
    double value = 0.0;
    ASSERT_EQ(instance->GetParameterNormalizedValue(id, &value), AAX_SUCCESS);
    const auto saved = SaveChunk(*instance, kHostedChunk);
    ASSERT_TRUE(saved);
    ASSERT_EQ(instance->SetParameterNormalizedValue(id, value < 0.5 ? 0.9 : 0.1), AAX_SUCCESS);
    ASSERT_NE(SaveChunk(*instance, kHostedChunk)->Data(), saved->Data()) << id << " is not in the state";

    uint32_t size = 0;
    ASSERT_EQ(instance->GetChunkSize(kHostedChunk, &size), AAX_SUCCESS);
    ASSERT_EQ(instance->SetChunk(kHostedChunk, saved->Get()), AAX_SUCCESS);
    TestChunk written(std::max<uint32_t>(size, static_cast<uint32_t>(saved->Data().size())));
    ASSERT_EQ(instance->GetChunk(kHostedChunk, written.Get()), AAX_SUCCESS);
    EXPECT_EQ(written.Data(), saved->Data());
    instance->Uninitialize();
}

// A controller with nothing to save still gives a chunk the AAX host can
// store and hand back: its length word and the fixed extra bytes, all zero.
TEST(ShimVst3State, AnEmptyControllerStateIsALengthOfZeroInSixtyBytes)
{
    auto owner = MakeVst3Instance();
    CFakeHostVST3 host(*owner, TARVEX_MIDI_MAPPED_MODULE);
    host.Init();
    int32_t size = 0;
    ASSERT_TRUE(host.GetState(size, nullptr, 0));
    EXPECT_EQ(size, 60);
    std::vector<unsigned char> area(64, 0xAB);
    ASSERT_TRUE(host.GetState(size, area.data(), static_cast<int32_t>(area.size())));
    EXPECT_EQ(size, 60);
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), static_cast<long>(area.size()));
    // Too small an area is refused and left as it was.
    std::vector<unsigned char> small(59, 0xAB);
    EXPECT_FALSE(host.GetState(size, small.data(), static_cast<int32_t>(small.size())));
    EXPECT_EQ(std::count(small.begin(), small.end(), 0xAB), static_cast<long>(small.size()));
    host.Quit();
}

TEST(ShimVst3State, EachViewContainerKindIsTracedOnItsCategories)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("gui", LogLevel::Debug);
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Debug);
    auto instance = MakeVst3Instance();
    ASSERT_NE(instance->GetFakeHost(), nullptr) << "the VST3 bundle was refused";
    const struct
    {
        int32_t type;
        int platformLines, unsupportedLines, noTypeLines;
    } cases[] = {
        {AAX_eViewContainer_Type_HWND, 1, 0, 0},   {AAX_eViewContainer_Type_NSView, 1, 0, 0},
        {AAX_eViewContainer_Type_UIView, 1, 1, 0}, {7, 0, 1, 0},
        {AAX_eViewContainer_Type_NULL, 0, 0, 1},
    };
    int platform = 0;
    int unsupported = 0;
    int noType = 0;
    for (const auto& c : cases)
    {
        WindowlessContainer container(c.type);
        instance->GetFakeHost()->CreateGUI(&container);
        instance->GetFakeHost()->DestroyGUI();
        platform += c.platformLines;
        unsupported += c.unsupportedLines;
        noType += c.noTypeLines;
        EXPECT_EQ(capture.LinesWith("platform type "), platform) << c.type;
        EXPECT_EQ(capture.LinesWith("unsupported view container type "), unsupported) << c.type;
        EXPECT_EQ(capture.LinesWith("no view container type"), noType) << c.type;
    }
}

TEST(ShimVst3Editor, AViewLeftHeldAfterItsReleaseIsReportedOnFakehostWithoutThrowing)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    // At this level a failed check of the internal category throws: the AAX host must never see that.
    CLog::GetInstance().SetCategoryLevel("internal", LogLevel::Except);
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Info);
    auto owner = MakeVst3Instance();
    CFakeHostVST3 host(*owner, TARVEX_HELD_VIEW_MODULE);
    host.Init();
    WindowlessContainer container(AAX_eViewContainer_Type_HWND);
    host.CreateGUI(&container);
    float width = 0.0f;
    float height = 0.0f;
    host.GetViewSize(width, height);
    ASSERT_EQ(width, 200.0f) << "the module's view was made";
    EXPECT_NO_THROW(host.DestroyGUI());
    int reports = 0;
    for (const std::string& line : capture.Lines())
        reports += line.find(" | fakehost ") != std::string::npos &&
                   line.find("assert fail  => ret == 0") != std::string::npos &&
                   line.find(" mView not released") != std::string::npos;
    EXPECT_EQ(reports, 1);
    width = 0.0f;
    host.GetViewSize(width, height);
    EXPECT_EQ(width, 0.0f) << "the view is forgotten";
}

namespace
{

/// A host view with a native window that records what the shim asks of it.
class RecordingContainer : public AAX_IViewContainer
{
public:
    static constexpr uint32_t kModifiers = 0x0A;

    int32_t GetType() override { return AAX_eViewContainer_Type_HWND; }
    void* GetPtr() override { return &mWindow; }
    AAX_Result GetModifiers(uint32_t* modifiers) override
    {
        *modifiers = kModifiers;
        return AAX_SUCCESS;
    }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        mSizes.push_back(size);
        return AAX_SUCCESS;
    }
    AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) override
    {
        return Record("down", id, modifiers);
    }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t modifiers) override
    {
        return Record("drag", id, modifiers);
    }
    AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t modifiers) override
    {
        return Record("up", id, modifiers);
    }

    std::vector<std::string> mCalls;
    std::vector<AAX_Point> mSizes;

private:
    AAX_Result Record(const char* kind, AAX_CParamID id, uint32_t modifiers)
    {
        mCalls.push_back(std::string(kind) + " " + id + " " + std::to_string(modifiers));
        return AAX_SUCCESS;
    }

    int mWindow = 0;
};

} // namespace

// What the hosted editor reports of a gesture on a parameter control reaches
// the host's window with the parameter's AAX identifier and the modifier keys
// held then, so that the host's own modifier clicks (automation) work; its
// resize requests size the host's window.
TEST(ShimVst3Editor, GesturesAndResizeRequestsReachTheHostsViewContainer)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("gui", LogLevel::Info);
    auto owner = MakeVst3Instance();
    // A module whose view attaches to any window.
    CFakeHostVST3 host(*owner, TARVEX_HELD_VIEW_MODULE);
    host.Init();
    RecordingContainer container;
    host.CreateGUI(&container);
    ASSERT_EQ(capture.LinesWith("Standard View not created by Controller"), 0);
    const struct
    {
        int32_t kind;
        std::vector<std::string> calls;
    } gestures[] = {
        {IAAXHost::kMouseDown, {"down 12 10"}},
        {IAAXHost::kMouseDrag, {"drag 12 10"}},
        {IAAXHost::kMouseUp, {"up 12 10"}},
        {3, {}},
        {-1, {}},
    };
    for (const auto& gesture : gestures)
    {
        container.mCalls.clear();
        host.HandleParameterMouse(12, gesture.kind);
        EXPECT_EQ(container.mCalls, gesture.calls) << "kind " << gesture.kind;
    }

    CPlugFrame* frame = new CPlugFrame(&container);
    Steinberg::ViewRect request(10, 20, 810, 620);
    EXPECT_EQ(frame->resizeView(nullptr, &request), Steinberg::kResultOk);
    frame->release();
    ASSERT_EQ(container.mSizes.size(), 1u);
    EXPECT_EQ(container.mSizes[0].horz, 800.0f);
    EXPECT_EQ(container.mSizes[0].vert, 600.0f);
    EXPECT_EQ(capture.Count("gui", "info", "Plugin ask to resize width=800 height=600"), 1);

    // Once the editor is closed nothing reaches the window any more.
    host.DestroyGUI();
    container.mCalls.clear();
    host.HandleParameterMouse(12, IAAXHost::kMouseDown);
    EXPECT_TRUE(container.mCalls.empty());
}

namespace
{

/// An instance of the instrument whose editor is played by the MIDI-mapped
/// module: its controller makes the gestures a control of the editor would,
/// through the shim's component handler, while the AAX host's automation goes
/// to the instrument.
class EditorGestures : public ::testing::Test
{
protected:
    using EditGestureProc = bool (*)(unsigned, int);

    void SetUp() override
    {
        mAutomation.mTarget = mOwner.get();
        ASSERT_NE(mOwner->GetFakeHost(), nullptr) << "the VST3 bundle was refused";
        ASSERT_EQ(mOwner->Initialize(&mController, &mAutomation), AAX_SUCCESS);
        ASSERT_TRUE(mModule.LoadLib(TARVEX_MIDI_MAPPED_MODULE, false));
        mEditGesture = mModule.GetFunction<EditGestureProc>("EditGesture");
        ASSERT_NE(mEditGesture, nullptr);
        mEditor.Init();
        mEditor.CreateGUI(&mContainer);
        const int32_t count = mOwner->GetFakeHost()->GetParameterCount();
        for (mTarget = 0; mTarget < count; ++mTarget)
        {
            std::string name;
            float value = 0.0f;
            bool automatable = false;
            if (mOwner->GetFakeHost()->GetParameterInfo(mTarget, name, value, automatable) && automatable)
                break;
        }
        ASSERT_LT(mTarget, count) << "no automatable parameter";
    }
    void TearDown() override
    {
        mEditor.Quit();
        mOwner->Uninitialize();
    }

    void Begin(unsigned id) { ASSERT_TRUE(mEditGesture(id, 1)); }
    void End(unsigned id) { ASSERT_TRUE(mEditGesture(id, 0)); }

    /// Moves the target parameter as the AAX host's automation does; true
    /// when the instrument's controller followed.
    bool AutomationReachesThePlugIn()
    {
        const float before = HostedValue();
        const double step = 0.1 * static_cast<double>(++mMoves % 3);
        const double target = before < 0.5f ? 0.6 + step : 0.4 - step;
        EXPECT_EQ(mOwner->SetParameterNormalizedValue(std::to_string(mTarget).c_str(), target), AAX_SUCCESS);
        return HostedValue() != before;
    }

    std::unique_ptr<AAXShim_Parameters> mOwner = MakeVst3Instance();
    TestController mController;
    TestAutomation mAutomation;
    DynamicLibrary mModule;
    EditGestureProc mEditGesture = nullptr;
    CFakeHostVST3 mEditor{*mOwner, TARVEX_MIDI_MAPPED_MODULE};
    RecordingContainer mContainer;
    int32_t mTarget = 0;

private:
    float HostedValue()
    {
        std::string name;
        float value = -1.0f;
        bool automatable = false;
        mOwner->GetFakeHost()->GetParameterInfo(mTarget, name, value, automatable);
        return value;
    }

    int mMoves = 0;
};

} // namespace

// The AAX host's automation is held while any control of the editor is
// dragged, and reaches the plug-in again once the last drag has ended.
TEST_F(EditorGestures, AutomationIsHeldUntilTheLastOpenGestureEnds)
{
    ASSERT_TRUE(AutomationReachesThePlugIn()) << "the automation never reaches the plug-in";
    Begin(5);
    EXPECT_FALSE(AutomationReachesThePlugIn());
    // A second control dragged meanwhile, and a second gesture of the first one.
    Begin(6);
    Begin(5);
    End(5);
    EXPECT_FALSE(AutomationReachesThePlugIn()) << "held by two gestures on 5 and one on 6";
    End(5);
    EXPECT_FALSE(AutomationReachesThePlugIn()) << "held by the gesture on 6";
    // An end nobody began neither releases nor frees anything.
    End(7);
    EXPECT_FALSE(AutomationReachesThePlugIn()) << "held by the gesture on 6";
    End(6);
    EXPECT_TRUE(AutomationReachesThePlugIn());
    EXPECT_EQ(mAutomation.mTouches, (std::vector<std::string>{"5", "6", "5"}));
    EXPECT_EQ(mAutomation.mReleases, (std::vector<std::string>{"5", "5", "6"}));
}

// An editor closed in the middle of a drag never ends the drag itself: the
// close does, so that the AAX host's automation reaches the plug-in again and
// the host's touch of the parameter is released, once.
TEST_F(EditorGestures, ClosingTheEditorEndsTheGesturesItLeftOpen)
{
    Begin(5);
    Begin(6);
    mEditor.DestroyGUI();
    EXPECT_TRUE(AutomationReachesThePlugIn()) << "a gesture left open holds the automation back";
    EXPECT_EQ(mAutomation.mReleases, (std::vector<std::string>{"5", "6"}));
    // The control's late release ends nothing more.
    End(6);
    EXPECT_EQ(mAutomation.mReleases.size(), 2u);

    // A drag begun on the editor's own thread, not yet handed to the AAX side
    // when the editor closes, is ended too.
    mEditor.CreateGUI(&mContainer);
    std::thread([this] { Begin(8); }).join();
    mEditor.DestroyGUI();
    mEditor.MainThreadTimer();
    EXPECT_TRUE(AutomationReachesThePlugIn())
        << "a gesture delivered after the close holds the automation back";
    EXPECT_EQ(mAutomation.mTouches, (std::vector<std::string>{"5", "6", "8"}));
    EXPECT_EQ(mAutomation.mReleases, (std::vector<std::string>{"5", "6", "8"}));
}

TEST(ShimVst3Editor, AMissingModuleIsLoggedAndItsMissingProcessorReportedWithoutThrowing)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("bundle", LogLevel::Info);
    CLog::GetInstance().SetCategoryLevel("process", LogLevel::Notice);
    auto owner = MakeVst3Instance();
    CFakeHostVST3 host(*owner, "/nonexistent/NoModule.so");
    EXPECT_EQ(capture.Count("process", "notice", "Library not found - Path = /nonexistent/NoModule.so"), 1);
    EXPECT_NO_THROW(host.Init());
    int reports = 0;
    for (const std::string& line : capture.Lines())
        reports += line.find(" | bundle ") != std::string::npos &&
                   line.find("assert fail  => mVst3Loader!=0") != std::string::npos &&
                   line.find("no audio processor") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

namespace
{

/// The edit controller's calls that the MIDI-mapped module recorded.
std::vector<std::pair<unsigned, double>> RecordedSetCalls(const DynamicLibrary& module)
{
    using RecordedProc = int (*)(unsigned*, double*, int);
    const auto recorded = module.GetFunction<RecordedProc>("RecordedSetCalls");
    if (recorded == nullptr)
        return {};
    const int count = recorded(nullptr, nullptr, 0);
    std::vector<unsigned> ids(static_cast<size_t>(count));
    std::vector<double> values(static_cast<size_t>(count));
    recorded(ids.data(), values.data(), count);
    std::vector<std::pair<unsigned, double>> calls;
    for (int i = 0; i < count; ++i)
        calls.emplace_back(ids[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
    return calls;
}

/// The MIDI-mapped module started by the host, and its library opened for the
/// test's view of what the module was given.
void StartMidiMappedModule(CFakeHostVST3& host, DynamicLibrary& module)
{
    host.Init();
    host.Setup();
    ASSERT_TRUE(module.LoadLib(TARVEX_MIDI_MAPPED_MODULE, false));
}

} // namespace

// The controller learns the MIDI-driven values from the main thread's timer
// whether or not the editor is open, each parameter once with its last value;
// the module's audio class is its second class.
TEST(ShimVst3Midi, ControllerMovesReachTheEditControllerWithTheEditorClosed)
{
    constexpr unsigned kModWheelParameter = 3;
    auto owner = MakeVst3Instance();
    CFakeHostVST3 host(*owner, TARVEX_MIDI_MAPPED_MODULE);
    DynamicLibrary module;
    ASSERT_NO_FATAL_FAILURE(StartMidiMappedModule(host, module));
    TestContext context(64, 0, 2);
    auto* slots = static_cast<AAXShim_Context*>(context.Slots());
    context.mBufferLength = 64;
    // A wheel sweep longer than the ring, one move a buffer, with no GUI open.
    constexpr int kMoves = 300;
    for (int i = 0; i < kMoves; ++i)
    {
        context.mMidiIn.mPackets = {MidiPacket(0, 0xB0, 1, static_cast<unsigned char>(i % 128))};
        host.Process(*slots);
        if (i % 50 == 49)
            host.MainThreadTimer();
    }
    host.MainThreadTimer();
    const auto sweep = RecordedSetCalls(module);
    // Opening the editor later sets nothing back to an old value.
    host.TimerWakeup();
    const auto opened = RecordedSetCalls(module);
    ASSERT_FALSE(opened.empty()) << "the edit controller heard nothing";
    EXPECT_EQ(opened.back(), std::make_pair(kModWheelParameter, ((kMoves - 1) % 128) / 127.0));
    EXPECT_EQ(opened.size(), sweep.size()) << "the sweep reached the controller only with the editor";

    // Two moves between two timer calls: one call, with the later value.
    for (unsigned char value : {10, 20})
    {
        context.mMidiIn.mPackets = {MidiPacket(0, 0xB0, 1, value)};
        host.Process(*slots);
    }
    host.TimerWakeup();
    const auto calls = RecordedSetCalls(module);
    ASSERT_EQ(calls.size(), sweep.size() + 1);
    EXPECT_EQ(calls.back(), std::make_pair(kModWheelParameter, 20 / 127.0));
    host.Quit();
}

namespace
{

/// The MIDI-mapped module as an instance's hosted plug-in (its vendor is a test one).
class MidiMappedVst3Host : public CFakeHostVST3
{
public:
    explicit MidiMappedVst3Host(IFakeHostOwner& owner) : CFakeHostVST3(owner, TARVEX_MIDI_MAPPED_MODULE) {}
    std::string GetVendor() override { return "Quenmar"; }
};

} // namespace

// A busy AAX host sends back the values of a drag on the editor late, some
// after the drag has ended, or only the last of them: none moves the
// plug-in's control back to where the drag had been; the host's own
// automation, even to a value the drag passed, still reaches it afterwards.
TEST(ShimVst3Editor, LateEchoesOfADragNeverMoveItsControlBack)
{
    LocatorFolders folders;
    folders.mResourceHit = TARVEX3_BUNDLE;
    AAXShim_Parameters instance(MakeBundleInfo("vst3"), folders,
                                [](IFakeHostOwner& owner, const std::string&)
                                { return std::make_unique<MidiMappedVst3Host>(owner); });
    ASSERT_NE(instance.GetFakeHost(), nullptr) << "the module was refused";
    TestController controller;
    TestAutomation automation;
    automation.mTarget = &instance;
    automation.mLate = true;
    ASSERT_EQ(instance.Initialize(&controller, &automation), AAX_SUCCESS);
    DynamicLibrary module;
    ASSERT_TRUE(module.LoadLib(TARVEX_MIDI_MAPPED_MODULE, false));
    const auto gesture = module.GetFunction<bool (*)(unsigned, int)>("EditGesture");
    const auto edit = module.GetFunction<bool (*)(unsigned, double)>("EditValue");
    ASSERT_NE(gesture, nullptr);
    ASSERT_NE(edit, nullptr);

    constexpr unsigned kDragged = 2;
    const std::string identifier = std::to_string(kDragged);
    const std::vector<double> drag = {0.3, 0.4, 0.5};
    const auto valuesSetSince = [&](size_t first)
    {
        std::vector<double> values;
        const auto calls = RecordedSetCalls(module);
        for (size_t i = first; i < calls.size(); ++i)
            if (calls[i].first == kDragged)
                values.push_back(calls[i].second);
        return values;
    };
    const struct
    {
        const char* mCase;
        size_t mPassedOver;
        size_t mDuringTheDrag;
    } rows[] = {{"all after the end", 0, 0}, {"one during the drag", 0, 1}, {"only the last", 2, 0}};
    for (const auto& row : rows)
    {
        const size_t first = RecordedSetCalls(module).size();
        ASSERT_TRUE(gesture(kDragged, 1));
        for (double value : drag)
            ASSERT_TRUE(edit(kDragged, value));
        automation.mUndelivered.erase(automation.mUndelivered.begin(),
                                      automation.mUndelivered.begin() + static_cast<long>(row.mPassedOver));
        automation.Deliver(row.mDuringTheDrag);
        ASSERT_TRUE(gesture(kDragged, 0));
        automation.Deliver();
        for (double value : valuesSetSince(first))
            EXPECT_EQ(value, drag.back()) << row.mCase << ": the control moved back";
        double stored = 0.0;
        instance.GetParameterNormalizedValue(identifier.c_str(), &stored);
        EXPECT_EQ(stored, drag.back()) << row.mCase;

        const size_t automated = RecordedSetCalls(module).size();
        instance.SetParameterNormalizedValue(identifier.c_str(), drag[1]);
        automation.Deliver();
        EXPECT_EQ(valuesSetSince(automated), std::vector<double>{drag[1]}) << row.mCase;
    }
    instance.Uninitialize();
}

// Tempo-synced sound follows the AAX transport: each buffer's time
// information reaches the processor, the position in quarter notes from the
// tick position that matches the transport's state.
TEST(ShimVst3Process, EachBufferCarriesTheAAXTransportToTheProcessor)
{
    auto owner = MakeVst3Instance();
    CFakeHostVST3 host(*owner, TARVEX_MIDI_MAPPED_MODULE);
    DynamicLibrary module;
    ASSERT_NO_FATAL_FAILURE(StartMidiMappedModule(host, module));
    using LastContextProc = int (*)(Steinberg::Vst::ProcessContext*);
    const auto lastContext = module.GetFunction<LastContextProc>("LastProcessContext");
    ASSERT_NE(lastContext, nullptr);

    TestContext context(64, 0, 2);
    auto* slots = static_cast<AAXShim_Context*>(context.Slots());
    context.mBufferLength = 64;
    context.mSampleRate = 96000.0f;
    TestTransport& transport = context.mTransport;
    transport.mTempo = 97.5;
    transport.mNumerator = 7;
    transport.mDenominator = 8;
    transport.mLocation = 441000;
    // 1.5 quarter notes at the current position, 2.25 at the sample location.
    transport.mTicks = 1440000;
    transport.mCustomTicks = 2160000;
    constexpr uint32_t kAlwaysValid = Steinberg::Vst::ProcessContext::kProjectTimeMusicValid |
                                      Steinberg::Vst::ProcessContext::kTempoValid |
                                      Steinberg::Vst::ProcessContext::kTimeSigValid;
    const struct
    {
        bool mPlaying;
        uint32_t mState;
        double mQuarters;
    } rows[] = {
        {false, kAlwaysValid, 1.5},
        {true, kAlwaysValid | Steinberg::Vst::ProcessContext::kPlaying, 2.25},
        // Stopping again clears the playing flag.
        {false, kAlwaysValid, 1.5},
    };
    for (const auto& row : rows)
    {
        transport.mPlaying = row.mPlaying;
        host.Process(*slots);
        Steinberg::Vst::ProcessContext seen{};
        ASSERT_EQ(lastContext(&seen), 1) << row.mPlaying;
        EXPECT_EQ(seen.state, row.mState) << row.mPlaying;
        EXPECT_DOUBLE_EQ(seen.projectTimeMusic, row.mQuarters) << row.mPlaying;
        EXPECT_DOUBLE_EQ(seen.sampleRate, 96000.0);
        EXPECT_DOUBLE_EQ(seen.tempo, 97.5);
        EXPECT_EQ(seen.timeSigNumerator, 7);
        EXPECT_EQ(seen.timeSigDenominator, 8);
        EXPECT_EQ(seen.projectTimeSamples, 441000);
    }
    host.Quit();
}
