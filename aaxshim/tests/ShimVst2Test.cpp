// A shim instance whose build hosts the instrument's VST2 library: found,
// checked, mirrored, played from AAX MIDI and its state kept in the chunk.
#include "AAXShim_Parameters.h"
#include "AAXShim_HostServices.h"
#include "AAXShim_RenderCallback.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "library/DynamicLibrary.h"
#include "log/CLog.h"
#include "vst2/CFakeHostVST2.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;

namespace
{

constexpr int kBlock = 256;

class ShimVst2 : public ::testing::Test
{
protected:
    ShimVst2()
    {
        LocatorFolders folders;
        // The VST2 build is a plain library file named after the product.
        folders.mResourceHit = TARVEX_VST2_LIBRARY;
        mInstance = std::make_unique<AAXShim_Parameters>(MakeBundleInfo("vst"), folders,
                                                         AAXShim_Parameters::HostFactory());
        mAutomation.mTarget = mInstance.get();
        mInstance->Initialize(&mController, &mAutomation);
        mContext.Reset(*mInstance);
        mController.mBypassWord = &mContext.mBypass;
        mInstance->GenerateCoefficients();
    }
    ~ShimVst2() override { mInstance->Uninitialize(); }

    float RenderPeak(std::vector<AAX_CMidiPacket> firstPackets, int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            mContext.mMidiIn.mPackets = b == 0 ? firstPackets : std::vector<AAX_CMidiPacket>{};
            RenderContexts(&AAXShim_RenderCallback, {&mContext}, kBlock);
            for (const auto& channel : mContext.mOutputBuffers)
                for (int i = 0; i < kBlock; ++i)
                    peak = std::max(peak, std::fabs(channel[static_cast<size_t>(i)]));
        }
        return peak;
    }

    TestController mController;
    TestAutomation mAutomation;
    TestContext mContext{kBlock, 2, 2};
    std::unique_ptr<AAXShim_Parameters> mInstance;
};

} // namespace

TEST_F(ShimVst2, HostsTheVst2BuildAndPlaysFromAAXMidi)
{
    auto* host = dynamic_cast<CFakeHostVST2*>(mInstance->GetFakeHost());
    ASSERT_NE(host, nullptr) << "the VST2 library was refused";
    int32_t count = 0;
    mInstance->GetNumberOfParameters(&count);
    EXPECT_EQ(count, host->GetParameterCount() + 1);
    EXPECT_EQ(host->GetSampleRate(), 48000.0);
    EXPECT_EQ(RenderPeak({}, 4), 0.0f);
    EXPECT_GT(RenderPeak({MidiPacket(10, 0x90, 57, 110, true)}, 40), 0.01f);
}

// The effect takes the events of one call as all of its next block's MIDI:
// a note followed in its buffer by another packet must still sound.
TEST_F(ShimVst2, EveryPacketOfABufferReachesTheEffect)
{
    ASSERT_NE(mInstance->GetFakeHost(), nullptr);
    EXPECT_GT(RenderPeak({MidiPacket(10, 0x90, 57, 110, true), MidiPacket(20, 0x80, 64, 0)}, 40), 0.01f);
}

TEST_F(ShimVst2, TheStateChunkIsTheEffectsChunkPlusSixtyZeroBytes)
{
    ASSERT_NE(mInstance->GetFakeHost(), nullptr);
    ASSERT_EQ(mInstance->SetParameterNormalizedValue("0", 0.3), AAX_SUCCESS);
    auto saved = SaveChunk(*mInstance, AAX_FourCC("Trv3"));
    ASSERT_TRUE(saved);
    const auto data = saved->Data();
    ASSERT_GT(data.size(), 60u);
    EXPECT_TRUE(std::all_of(data.end() - 60, data.end(), [](unsigned char b) { return b == 0; }));
    ASSERT_EQ(mInstance->SetChunk(AAX_FourCC("Trv3"), saved->Get()), AAX_SUCCESS);
    EXPECT_EQ(SaveChunk(*mInstance, AAX_FourCC("Trv3"))->Data(), data);
}

// A state restored between the host's size request and its write is the
// state written, not the one the size request measured before the restore.
TEST_F(ShimVst2, AStateRestoredAfterTheSizeRequestIsTheOneWritten)
{
    ASSERT_NE(mInstance->GetFakeHost(), nullptr);
    const AAX_CTypeID id = AAX_FourCC("Trv3");
    ASSERT_EQ(mInstance->SetParameterNormalizedValue("0", 0.3), AAX_SUCCESS);
    const auto saved = SaveChunk(*mInstance, id);
    ASSERT_TRUE(saved);
    ASSERT_EQ(mInstance->SetParameterNormalizedValue("0", 0.8), AAX_SUCCESS);
    ASSERT_NE(SaveChunk(*mInstance, id)->Data(), saved->Data()) << "the value is not in the state";

    uint32_t size = 0;
    ASSERT_EQ(mInstance->GetChunkSize(id, &size), AAX_SUCCESS);
    ASSERT_EQ(mInstance->SetChunk(id, saved->Get()), AAX_SUCCESS);
    TestChunk written(std::max<uint32_t>(size, static_cast<uint32_t>(saved->Data().size())));
    ASSERT_EQ(mInstance->GetChunk(id, written.Get()), AAX_SUCCESS);
    EXPECT_EQ(written.Data(), saved->Data());
}

namespace
{

std::unique_ptr<AAXShim_Parameters> MakeVst2Instance()
{
    LocatorFolders folders;
    folders.mResourceHit = TARVEX_VST2_LIBRARY;
    return std::make_unique<AAXShim_Parameters>(MakeBundleInfo("vst"), folders,
                                                AAXShim_Parameters::HostFactory());
}

} // namespace

TEST(ShimVst2CheckSequence, RunsOnlyWithBundleDebugOutputAndReportsTheLibrary)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("init", LogLevel::Debug);
    MakeVst2Instance();
    EXPECT_EQ(capture.LinesWith("HOST> Init check sequence..."), 0);
    CLog::GetInstance().SetCategoryLevel("bundle", LogLevel::Debug);
    ASSERT_NE(MakeVst2Instance()->GetFakeHost(), nullptr);
    std::string text;
    for (const std::string& line : capture.Messages())
        text += line + "\n";
    size_t at = 0;
    for (const char* expected :
         {"*** This is a 64 Bit Build! ***",
          "VstIntPtr = 8 Bytes, VstInt32 = 4 Bytes, Pointer = 8 Bytes, AEffect = ",
          "HOST> Init check sequence...", "HOST> Gathering properties...",
          "numParams = ", "Iterate Program OK", "Param 0: ", "Iterate parameters OK",
          "Can do receiveVstEvents", "Can do midiProgramNames", "Can-Do OK", "HOST> Resume effect...",
          "HOST> Process Replacing...", "HOST> Suspend effect...", "HOST> Done..."})
    {
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << text;
        at = found;
    }
}

TEST(ShimVst2Traces, NameTheSourceFileLineAndFunction)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    for (const char* category : {"parameters", "fakehost"})
        CLog::GetInstance().SetCategoryLevel(category, LogLevel::Info);
    ASSERT_NE(MakeVst2Instance()->GetFakeHost(), nullptr);
    const struct
    {
        const char* mPrefix;
        const char* mText;
    } traces[] = {
        {"CFakeHostVST2.cpp:", " [Quit] "},
        {"AAXShim_Parameters.cpp:", " [~AAXShim_Parameters] "},
        {"AAXShim_Parameters.cpp:", " [~AAXShim_Parameters]  QUIT OK"},
        {"AAXShim_Parameters.cpp:", " [~AAXShim_Parameters]  DELETE  OK"},
        {"AAXShim_Parameters.cpp:", " [~AAXShim_Parameters]  NULL  OK"},
    };
    for (const auto& trace : traces)
    {
        const auto messages = capture.Messages();
        const bool found = std::any_of(
            messages.begin(), messages.end(),
            [&](const std::string& line)
            {
                const size_t at = line.find(trace.mPrefix);
                if (at == std::string::npos)
                    return false;
                size_t digits = at + std::string(trace.mPrefix).size();
                const size_t first = digits;
                while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
                    ++digits;
                return digits > first && line.compare(digits, std::string::npos, trace.mText) == 0;
            });
        EXPECT_TRUE(found) << trace.mPrefix << "<line>" << trace.mText;
    }
}

TEST(ShimVst2ViewSize, ListsTheEditorRectangleAtDebugLevel)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    auto instance = MakeVst2Instance();
    ASSERT_NE(instance->GetFakeHost(), nullptr);
    float width = 0.0f;
    float height = 0.0f;
    instance->GetFakeHost()->GetViewSize(width, height);
    EXPECT_EQ(capture.LinesWith("[LOG] ## eRect->bottom = "), 0);
    CLog::GetInstance().SetCategoryLevel("gui", LogLevel::Debug);
    instance->GetFakeHost()->GetViewSize(width, height);
    EXPECT_GT(width, 0.0f);
    for (const char* variable : {"[LOG] ## eRect->bottom = ", "[LOG] ## eRect->top = ",
                                 "[LOG] ## eRect->right = ", "[LOG] ## eRect->left = "})
    {
        EXPECT_EQ(capture.LinesWith(variable), 1) << variable;
    }
}

TEST(ShimVst2HostCallback, AnswersTheSampleRateItselfWithAWarningOffTheRenderThread)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    auto instance = MakeVst2Instance();
    auto* host = dynamic_cast<CFakeHostVST2*>(instance->GetFakeHost());
    ASSERT_NE(host, nullptr);
    const VstIntPtr answer =
        CFakeHostVST2::HostCallback(host->GetEffect(), Vst2::kAudioMasterGetSampleRate, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(answer, static_cast<VstIntPtr>(host->GetSampleRate()));
    EXPECT_EQ(capture.LinesWith("VST2 - audioMasterGetSampleRate "), 1);
}

TEST(ShimVst2ParameterInfo, ABadIndexIsReportedOnFakehostAndAnsweredFalse)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    auto instance = MakeVst2Instance();
    IFakeHost* host = instance->GetFakeHost();
    ASSERT_NE(host, nullptr);
    const int32_t count = host->GetParameterCount();
    for (const int32_t index : {-1, count})
    {
        std::string name = "untouched";
        float value = 0.0f;
        bool automatable = false;
        bool answer = true;
        // The data model asks while the AAX host initialises it: nothing may be thrown at the host.
        EXPECT_NO_THROW(answer = host->GetParameterInfo(index, name, value, automatable)) << index;
        EXPECT_FALSE(answer) << index;
        EXPECT_EQ(name, "untouched");
        const std::string variables = "\n[LOG] ## inID = " + std::to_string(index) +
                                      "\n[LOG] ## GetParameterCount() = " + std::to_string(count);
        int reports = 0;
        for (const std::string& line : capture.Lines())
            reports +=
                line.find(" | fakehost ") != std::string::npos &&
                line.find("assert fail  => 0<=inID && inID<GetParameterCount()") != std::string::npos &&
                line.find("Bad access to parameters info" + variables) != std::string::npos;
        EXPECT_EQ(reports, 1) << index;
    }
}

TEST(ShimVst2HostCallback, AutomationFromAnotherThreadIsLoggedAndCheckedOnTheMainThread)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Debug);
    RecordingHostServices services;
    SetHostServices(&services);
    auto instance = MakeVst2Instance();
    auto* host = dynamic_cast<CFakeHostVST2*>(instance->GetFakeHost());
    ASSERT_NE(host, nullptr);
    TestController controller;
    TestAutomation automation;
    automation.mTarget = instance.get();
    ASSERT_EQ(instance->Initialize(&controller, &automation), AAX_SUCCESS);
    // Index 0 is an AAX parameter; no AAX parameter has the identifier 100000.
    std::thread processing(
        [&]
        {
            CFakeHostVST2::HostCallback(host->GetEffect(), Vst2::kAudioMasterAutomate, 0, 0, nullptr, 0.25f);
            CFakeHostVST2::HostCallback(host->GetEffect(), Vst2::kAudioMasterAutomate, 100000, 0, nullptr,
                                        0.5f);
        });
    processing.join();
    EXPECT_EQ(capture.LinesWith("Plugin asked us to automate parameter "), 0)
        << "nothing logged off the main thread";
    EXPECT_TRUE(services.mFailures.empty());
    instance->TimerWakeup();
    double value = 0.0;
    ASSERT_EQ(instance->GetParameterNormalizedValue("0", &value), AAX_SUCCESS);
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_EQ(capture.Count("fakehost", "debug", "Plugin asked us to automate parameter 0 0.25"), 1);
    EXPECT_EQ(capture.Count("fakehost", "debug", "Plugin asked us to automate parameter 100000 0.5"), 1);
    EXPECT_EQ(services.mFailures, std::vector<std::string>{"res == AAX_SUCCESS"});
    SetHostServices(nullptr);
    instance->Uninitialize();
}

TEST(ShimVst2Library, AMissingLibraryOrEntryPointIsLoggedAndLeavesEveryQueryEmpty)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("bundle", LogLevel::Info);
    CLog::GetInstance().SetCategoryLevel("process", LogLevel::Notice);
    auto owner = MakeVst2Instance();
    ASSERT_NE(owner->GetFakeHost(), nullptr);
    // A library that loads but holds none of the VST2 entry points: the maths library.
    Dl_info maths{};
    ASSERT_NE(dladdr(dlsym(RTLD_DEFAULT, "cos"), &maths), 0);
    const std::string missing = ::testing::TempDir() + "no_such_effect.so";
    const struct
    {
        std::string mPath;
        const char* mCategory;
        const char* mLevel;
        std::string mMessage;
    } cases[] = {
        {missing, "process", "notice", "Library not found - Path = " + missing},
        {maths.dli_fname, "bundle", "error",
         "VST Plugin main entry not found (" + std::string(maths.dli_fname) + ")"},
    };
    for (const auto& c : cases)
    {
        const int loads = capture.Count("bundle", "info", "HOST> Load library...");
        const int loaded = capture.LinesWith("Loaded.");
        {
            CFakeHostVST2 host(*owner, c.mPath);
            EXPECT_EQ(capture.Count("bundle", "info", "HOST> Load library..."), loads + 1) << c.mPath;
            EXPECT_EQ(capture.Count(c.mCategory, c.mLevel, c.mMessage), 1) << c.mPath;
            EXPECT_EQ(host.GetEffect(), nullptr);
            host.Init();
            host.Setup();
            EXPECT_EQ(host.GetVendor(), "");
            EXPECT_EQ(host.GetVersion(), "");
            EXPECT_EQ(host.GetUniqueID(), -1);
            EXPECT_EQ(host.GetParameterCount(), -1);
            std::string name;
            float value = 0.0f;
            bool automatable = false;
            EXPECT_FALSE(host.GetParameterInfo(0, name, value, automatable));
            int32_t size = -1;
            EXPECT_TRUE(host.GetState(size, nullptr, 0));
            EXPECT_EQ(size, 0);
            host.Quit();
        }
        EXPECT_EQ(capture.LinesWith("Loaded."), loaded + (c.mPath == missing ? 0 : 1)) << c.mPath;
    }
}

namespace
{

/// What the recording effect received: event call, delta frames, flags, status byte.
using ReceivedEvent = std::tuple<int, int, int, int>;

std::vector<ReceivedEvent> ReceivedEvents(const DynamicLibrary& module)
{
    using ReceivedProc = int (*)(int*, int*, int*, unsigned char*, int);
    const auto received = module.GetFunction<ReceivedProc>("ReceivedEvents");
    if (received == nullptr)
        return {};
    const auto count = static_cast<size_t>(received(nullptr, nullptr, nullptr, nullptr, 0));
    std::vector<int> calls(count), deltaFrames(count), flags(count);
    std::vector<unsigned char> status(count);
    received(calls.data(), deltaFrames.data(), flags.data(), status.data(), static_cast<int>(count));
    std::vector<ReceivedEvent> events;
    for (size_t i = 0; i < count; ++i)
        events.emplace_back(calls[i], deltaFrames[i], flags[i], status[i]);
    return events;
}

/// An AAX view without a native window that keeps the sizes it is given (vertical, horizontal).
class SizeRecordingContainer : public AAX_IViewContainer
{
public:
    int32_t GetType() override { return AAX_eViewContainer_Type_HWND; }
    void* GetPtr() override { return nullptr; }
    AAX_Result GetModifiers(uint32_t* modifiers) override
    {
        *modifiers = 0;
        return AAX_SUCCESS;
    }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        mSizes.emplace_back(size.vert, size.horz);
        mThreads.push_back(std::this_thread::get_id());
        return AAX_SUCCESS;
    }
    AAX_Result HandleParameterMouseDown(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseUp(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }

    std::vector<std::pair<float, float>> mSizes;
    std::vector<std::thread::id> mThreads;
};

} // namespace

TEST(ShimVst2Events, EachBufferIsOneEventCallWithEveryPacketAndItsOwnRealTimeFlag)
{
    auto owner = MakeVst2Instance();
    CFakeHostVST2 host(*owner, TARVEX_RECORDING_VST2_MODULE);
    host.Init();
    DynamicLibrary module;
    ASSERT_TRUE(module.LoadLib(TARVEX_RECORDING_VST2_MODULE, false));
    TestContext context(64, 0, 2);
    auto* slots = static_cast<AAXShim_Context*>(context.Slots());
    context.mBufferLength = 64;
    const std::vector<std::vector<AAX_CMidiPacket>> buffers = {
        {MidiPacket(5, 0x90, 60, 100, true), MidiPacket(9, 0x80, 60, 0)},
        {},
        {MidiPacket(3, 0xB0, 1, 64)},
    };
    for (const auto& packets : buffers)
    {
        context.mMidiIn.mPackets = packets;
        host.Process(*slots);
    }
    // A buffer without MIDI makes no call.
    EXPECT_EQ(ReceivedEvents(module),
              (std::vector<ReceivedEvent>{{1, 5, 1, 0x90}, {1, 9, 0, 0x80}, {2, 3, 0, 0xB0}}));
    host.Quit();
}

TEST(ShimVst2Effect, TheVersionTextListsTheVendorVersionsBytesFromTheHighestSet)
{
    auto owner = MakeVst2Instance();
    CFakeHostVST2 host(*owner, TARVEX_RECORDING_VST2_MODULE);
    DynamicLibrary module;
    ASSERT_TRUE(module.LoadLib(TARVEX_RECORDING_VST2_MODULE, false));
    const auto setVersion = module.GetFunction<void (*)(int32_t)>("SetVendorVersion");
    ASSERT_NE(setVersion, nullptr);
    const struct
    {
        int32_t mVersion;
        const char* mText;
    } cases[] = {{0, ""}, {0x010203, "V1.2.3"}, {0x0A0000, "V10.0.0"}, {0x7F, "V127"}};
    for (const auto& c : cases)
    {
        setVersion(c.mVersion);
        EXPECT_EQ(host.GetVersion(), c.mText) << c.mVersion;
    }
    setVersion(0);
}

TEST(ShimVst2Editor, TheEffectsSizeReachesTheOpenAAXViewOnly)
{
    auto owner = MakeVst2Instance();
    CFakeHostVST2 host(*owner, TARVEX_RECORDING_VST2_MODULE);
    host.Init();
    SizeRecordingContainer container;
    host.CreateGUI(&container);
    // The editor's own rectangle, once, from the GUI timer.
    host.TimerWakeup();
    host.TimerWakeup();
    const auto sizeWindow = [&host](int32_t width, VstIntPtr height)
    {
        return CFakeHostVST2::HostCallback(host.GetEffect(), Vst2::kAudioMasterSizeWindow, width, height,
                                           nullptr, 0.0f);
    };
    EXPECT_EQ(sizeWindow(0, 150), 1);
    EXPECT_EQ(sizeWindow(320, 0), 1);
    EXPECT_EQ(sizeWindow(320, 240), 1);
    host.DestroyGUI();
    EXPECT_EQ(sizeWindow(320, 240), 1);
    EXPECT_EQ(container.mSizes, (std::vector<std::pair<float, float>>{{200.0f, 300.0f}, {240.0f, 320.0f}}));
    host.Quit();
}

TEST(ShimVst2Editor, ASizeAskedFromTheEditorsOwnThreadReachesTheAAXViewFromTheGuiTimer)
{
    auto owner = MakeVst2Instance();
    CFakeHostVST2 host(*owner, TARVEX_RECORDING_VST2_MODULE);
    host.Init();
    SizeRecordingContainer container;
    const auto sizeWindowElsewhere = [&host](int32_t width, VstIntPtr height)
    {
        VstIntPtr answer = 0;
        std::thread editorThread(
            [&]
            {
                answer = CFakeHostVST2::HostCallback(host.GetEffect(), Vst2::kAudioMasterSizeWindow, width,
                                                     height, nullptr, 0.0f);
            });
        editorThread.join();
        return answer;
    };
    host.CreateGUI(&container);
    host.TimerWakeup();
    EXPECT_EQ(sizeWindowElsewhere(320, 240), 1);
    EXPECT_EQ(sizeWindowElsewhere(640, 480), 1);
    EXPECT_EQ(container.mSizes.size(), 1u) << "nothing reaches the view before the GUI timer";
    host.TimerWakeup();
    host.TimerWakeup();
    // A size asked for while the editor closes never reaches the next one.
    EXPECT_EQ(sizeWindowElsewhere(800, 600), 1);
    host.DestroyGUI();
    host.CreateGUI(&container);
    host.TimerWakeup();
    host.TimerWakeup();
    EXPECT_EQ(container.mSizes,
              (std::vector<std::pair<float, float>>{{200.0f, 300.0f}, {480.0f, 640.0f}, {200.0f, 300.0f}}));
    EXPECT_EQ(container.mThreads,
              std::vector<std::thread::id>(container.mSizes.size(), std::this_thread::get_id()));

    // A size then asked on the main thread is newer than the one still waiting
    // from the editor's thread: the view keeps it.
    container.mSizes.clear();
    EXPECT_EQ(sizeWindowElsewhere(320, 240), 1);
    EXPECT_EQ(
        CFakeHostVST2::HostCallback(host.GetEffect(), Vst2::kAudioMasterSizeWindow, 640, 480, nullptr, 0.0f),
        1);
    host.TimerWakeup();
    EXPECT_EQ(container.mSizes, (std::vector<std::pair<float, float>>{{480.0f, 640.0f}}));
    host.Quit();
}
