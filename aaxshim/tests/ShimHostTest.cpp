// The AAX shim as an AAX host loads it: the library laid out beside the
// instrument's VST3 bundle, described, instantiated, played, automated, saved
// and restored, and its editor shown in an X11 window. Its render is compared
// with the bundle's own render through JUCE's VST3 host.
#include "BundleLibrary.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "aaxshim/tests/ShimLibrary.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::AAXShim::Testing;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr AAX_CTypeID kControlsChunk = AAX_FourCC("elck");
constexpr AAX_CTypeID kHostedChunk = AAX_FourCC("Trv3");

/// One instance as the host runs it: data model, controller, automation, context.
struct Instance
{
    explicit Instance(const ShimLibrary& shim, bool offline = true)
        : mProcess(shim.Process()), mParameters(shim.NewParameters()), mContext(kBlock, 2, 2)
    {
        mAutomation.mTarget = mParameters.get();
        mController.mSampleRate = static_cast<AAX_CSampleRate>(kRate);
        mController.mBypassWord = &mContext.mBypass;
        mContext.mSampleRate = static_cast<AAX_CSampleRate>(kRate);
        EXPECT_EQ(mParameters->Initialize(&mController, &mAutomation), AAX_SUCCESS);
        if (offline)
            mParameters->NotificationReceived(AAX_eNotificationEvent_EnteringOfflineMode, nullptr, 0);
        mContext.Reset(*mParameters);
        mParameters->GenerateCoefficients();
    }
    ~Instance()
    {
        if (mParameters)
            mParameters->Uninitialize();
    }

    /// Renders the notes as blocks of kBlock frames, each MIDI message at its frame.
    std::vector<std::vector<float>> Render(const std::vector<Vst3Host::NoteEvent>& notes, double seconds)
    {
        struct Timed
        {
            int64_t mFrame;
            AAX_CMidiPacket mPacket;
            bool mOff;
        };
        std::vector<Timed> messages;
        for (const auto& note : notes)
        {
            messages.push_back({std::llround(note.mStart * kRate),
                                MidiPacket(0, 0x90, static_cast<unsigned char>(note.mPitch),
                                           static_cast<unsigned char>(note.mVelocity)),
                                false});
            messages.push_back({std::llround((note.mStart + note.mLength) * kRate),
                                MidiPacket(0, 0x80, static_cast<unsigned char>(note.mPitch), 0), true});
        }
        std::stable_sort(messages.begin(), messages.end(),
                         [](const Timed& a, const Timed& b)
                         { return a.mFrame != b.mFrame ? a.mFrame < b.mFrame : (a.mOff && !b.mOff); });
        const auto total = static_cast<int>(std::ceil(seconds * kRate));
        std::vector<std::vector<float>> result(2, std::vector<float>(static_cast<size_t>(total), 0.0f));
        size_t next = 0;
        for (int start = 0; start < total; start += kBlock)
        {
            const int frames = std::min(kBlock, total - start);
            mContext.mMidiIn.mPackets.clear();
            for (; next < messages.size() && messages[next].mFrame < start + frames; ++next)
            {
                AAX_CMidiPacket packet = messages[next].mPacket;
                packet.mTimestamp =
                    static_cast<uint32_t>(std::max<int64_t>(0, messages[next].mFrame - start));
                mContext.mMidiIn.mPackets.push_back(packet);
            }
            for (auto& input : mContext.mInputBuffers)
                std::fill(input.begin(), input.end(), 0.0f);
            RenderContexts(mProcess, {&mContext}, frames);
            mParameters->TimerWakeup();
            for (size_t channel = 0; channel < 2; ++channel)
                std::copy_n(mContext.mOutputBuffers[channel].begin(), frames,
                            result[channel].begin() + start);
        }
        return result;
    }

    AAX_CProcessProc mProcess;
    std::unique_ptr<AAX_IEffectParameters> mParameters;
    TestController mController;
    TestAutomation mAutomation;
    TestContext mContext;
};

float Peak(const std::vector<std::vector<float>>& audio)
{
    float peak = 0.0f;
    for (const auto& channel : audio)
        for (float sample : channel)
            peak = std::max(peak, std::fabs(sample));
    return peak;
}

std::vector<std::string> ParameterNames(const AAX_IEffectParameters& parameters, bool withIds = false)
{
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i)
    {
        char id[32] = {};
        char name[256] = {};
        parameters.GetParameterIDFromIndex(i, id, sizeof id);
        parameters.GetParameterName(id, name, sizeof name);
        names.push_back(withIds && std::string(id) != "MasterBypassID" ? std::string(id) + " " + name : name);
    }
    return names;
}

/// Mesa unloads its software driver when the editor's X display closes, and
/// the blocks the driver keeps for itself are then orphaned in a library that
/// is gone: the leak checker reports them, unnamed. A host keeps its own
/// OpenGL loaded; loaded for good here, the driver keeps them reachable.
void KeepMesaDriverLoaded()
{
    constexpr const char* kSoftwareDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    static void* const driver = ::dlopen(kSoftwareDriver, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    (void)driver;
}

class ShimHost : public ::testing::Test
{
protected:
    ShimLibrary mShim;
};

} // namespace

TEST_F(ShimHost, DescribesAStereoSoftwareGeneratorWithMidiAndTransport)
{
    ASSERT_EQ(mShim.mDescribeResult, AAX_SUCCESS);
    EXPECT_TRUE(mShim.mServices.mFailures.empty());
    EXPECT_EQ(mShim.mCollection.mManufacturer, "Quenmar");
    EXPECT_EQ(mShim.mCollection.mPackage, "Tarvex3");
    EXPECT_EQ(mShim.mCollection.mVersion, 1u);
    RecordingEffect* effect = mShim.Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->mName, "Tarvex3");
    EXPECT_EQ(effect->mCategory, 0x800u);
    ASSERT_NE(effect->mAdded, nullptr);
    std::vector<std::pair<std::string, int>> fields;
    for (const Field& field : effect->mAdded->mFields)
        fields.emplace_back(field.mKind, field.mIndex);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, int>>{{"audio in", 5},
                                                                {"audio out", 6},
                                                                {"private", 7},
                                                                {"private", 9},
                                                                {"buffer length", 8},
                                                                {"midi", 2},
                                                                {"midi", 3},
                                                                {"midi", 4},
                                                                {"sample rate", 1},
                                                                {"data in", 0},
                                                                {"private", 10}}));
    ASSERT_NE(effect->mAdded->mProperties, nullptr);
    const auto& properties = effect->mAdded->mProperties->mProperties;
    EXPECT_EQ(properties, (std::vector<std::pair<int32_t, AAX_CPropertyValue>>{
                              {11, static_cast<int32_t>(AAX_FourCC("Qnmr"))},
                              {12, static_cast<int32_t>(AAX_FourCC("Trv3"))},
                              {60, 1},
                              {151, 0},
                              {51, 0x10002},
                              {52, 0x10002},
                              {13, static_cast<int32_t>(AAX_FourCC("Trv3"))},
                              {116, 0},
                              {58, 0x7fffffff}}));
    EXPECT_NE(effect->mAdded->mProcess, nullptr);
    EXPECT_EQ(effect->mProcs.size(), 2u);
}

// A call the host refuses reaches its assertion handler with the check that
// failed; the description goes on, its result is that of the descriptor and
// effect calls, and the package is named whatever failed.
TEST_F(ShimHost, DescriptionFailuresReachTheAssertionHandlerAndTheDescriptionGoesOn)
{
    const auto describe = reinterpret_cast<AAX_GetEffectDescriptionsProc>(
        Platform::FindLibrarySymbol(mShim.mHandle, "GetEffectDescriptions"));
    ASSERT_NE(describe, nullptr);
    const std::string err = "err == AAX_SUCCESS";
    const std::string result = "result == AAX_SUCCESS";
    const struct
    {
        const char* mRefused;
        AAX_Result mResult;
        std::vector<std::string> mReported;
        bool mEffectAdded;
        bool mDeclaresProcess;
    } cases[] = {
        {"NewDescriptor", AAX_ERROR_NULL_OBJECT, {}, false, false},
        {"NewComponentDescriptor", AAX_ERROR_NULL_OBJECT, {result}, false, false},
        {"AddName", AAX_SUCCESS, {err}, true, true},
        {"AddProcPtr", AAX_SUCCESS, {err, err}, true, true},
        {"midi", AAX_SUCCESS, {err, err, err}, true, true},
        {"NewPropertyMap", AAX_SUCCESS, {"properties"}, true, false},
        {"AddProcessProc_Native", AAX_SUCCESS, {err}, true, true},
        {"AddEffect", kRefusedCall, {result}, false, true},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mRefused);
        RecordingCollection collection;
        collection.mFailing = {each.mRefused};
        mShim.mServices.mFailures.clear();
        EXPECT_EQ(describe(&collection), each.mResult);
        EXPECT_EQ(mShim.mServices.mFailures, each.mReported);
        EXPECT_EQ(collection.mManufacturer, "Quenmar");
        EXPECT_EQ(collection.mPackage, "Tarvex3");
        EXPECT_EQ(collection.mVersion, 1u);
        EXPECT_EQ(collection.mEffects.size(), each.mEffectAdded ? 1u : 0u);
        const RecordingEffect* effect =
            collection.mDescriptors.empty() ? nullptr : collection.mDescriptors.front().get();
        const RecordingComponent* component =
            effect == nullptr || effect->mComponents.empty() ? nullptr : effect->mComponents.front().get();
        EXPECT_EQ(component != nullptr && component->mProcess != nullptr, each.mDeclaresProcess);
        // Every field is declared, whichever of them the host refused.
        if (component != nullptr)
        {
            EXPECT_EQ(component->mFields.size(), 11u);
        }
    }
}

TEST_F(ShimHost, RendersTheInstrumentAsTheVst3BundleDoes)
{
    const std::vector<Vst3Host::NoteEvent> notes = {
        {48, 0.0, 0.6, 100}, {55, 0.3, 0.6, 80}, {60, 0.7, 0.5, 127}};
    const double seconds = Vst3Host::PhraseLength(notes, 0.3);
    const std::vector<std::pair<int, float>> parameters = {{0, 0.2f}, {4, 0.7f}};

    juce::VST3PluginFormat format;
    std::vector<std::vector<float>> reference;
    std::vector<std::string> vst3Names;
    {
        Vst3Host::BundleLibrary bundle(TARVEX3_BUNDLE);
        const auto classes = Vst3Host::FindAudioModules(format, bundle);
        ASSERT_EQ(classes.size(), 1u);
        auto plugin = Vst3Host::CreatePlugin(format, classes.front(), kRate, kBlock);
        // What the AAX side mirrors: each parameter the edit controller lists, by
        // index, except the read-only ones and those the plug-in keeps to itself (bit 10).
        auto* component = static_cast<Steinberg::Vst::IComponent*>(plugin->getPlatformSpecificData());
        Steinberg::Vst::IEditController* controller = nullptr;
        ASSERT_TRUE(component != nullptr &&
                    component->queryInterface(Steinberg::Vst::IEditController::iid,
                                              reinterpret_cast<void**>(&controller)) == Steinberg::kResultOk);
        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            ASSERT_EQ(controller->getParameterInfo(i, info), Steinberg::kResultOk);
            ASSERT_EQ(info.id, static_cast<Steinberg::Vst::ParamID>(i));
            if ((info.flags & (Steinberg::Vst::ParameterInfo::kIsReadOnly | (1 << 10))) == 0)
                vst3Names.push_back(
                    std::to_string(i) + " " +
                    juce::String(juce::CharPointer_UTF16(
                                     reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(info.title)))
                        .toStdString());
        }
        controller->release();
        for (const auto& [index, value] : parameters)
            for (auto* parameter : plugin->getParameters())
                if (dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter)->getParameterID() ==
                    juce::String(index))
                    parameter->setValue(value);
        const auto audio = Vst3Host::RenderPhrase(*plugin, notes, kRate, kBlock, 0.3);
        reference.assign(2, std::vector<float>(static_cast<size_t>(audio.getNumSamples())));
        for (int channel = 0; channel < 2; ++channel)
            std::copy_n(audio.getReadPointer(channel), audio.getNumSamples(), reference[channel].begin());
    }

    Instance instance(mShim);
    // Every hosted parameter is mirrored, after "Master Bypass", under its index and name.
    std::vector<std::string> aaxNames = ParameterNames(*instance.mParameters, true);
    ASSERT_FALSE(aaxNames.empty());
    EXPECT_EQ(aaxNames.front(), "Master Bypass");
    aaxNames.erase(aaxNames.begin());
    EXPECT_EQ(aaxNames, vst3Names);

    for (const auto& [index, value] : parameters)
        ASSERT_EQ(instance.mParameters->SetParameterNormalizedValue(std::to_string(index).c_str(), value),
                  AAX_SUCCESS);
    const auto audio = instance.Render(notes, seconds);

    ASSERT_EQ(audio[0].size(), reference[0].size());
    const float peak = Peak(reference);
    EXPECT_GT(peak, 0.01f);
    EXPECT_NEAR(Peak(audio), peak, 1e-4f);
    float difference = 0.0f;
    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < audio[channel].size(); ++i)
            difference = std::max(difference, std::fabs(audio[channel][i] - reference[channel][i]));
    std::printf("peak %.5f, largest difference from the VST3 render %.7f\n", peak, difference);
    EXPECT_LT(difference, 1e-4f);
}

TEST_F(ShimHost, AAXMidiPlaysNotesAndBypassPassesTheInput)
{
    Instance instance(mShim);
    const auto silent = instance.Render({}, 0.3);
    EXPECT_EQ(Peak(silent), 0.0f);
    const auto played = instance.Render({{57, 0.0, 0.3, 110}}, 0.4);
    EXPECT_GT(Peak(played), 0.01f);

    // "Master Bypass" reaches the render as the context's bypass word: the input passes.
    ASSERT_EQ(instance.mParameters->SetParameterNormalizedValue("MasterBypassID", 1.0), AAX_SUCCESS);
    instance.mParameters->GenerateCoefficients();
    ASSERT_EQ(instance.mContext.mBypass, 1);
    for (size_t i = 0; i < kBlock; ++i)
    {
        instance.mContext.mInputBuffers[0][i] = std::sin(0.01f * i);
        instance.mContext.mInputBuffers[1][i] = std::cos(0.01f * i);
    }
    RenderContexts(instance.mProcess, {&instance.mContext}, kBlock);
    EXPECT_EQ(instance.mContext.mOutputBuffers[0], instance.mContext.mInputBuffers[0]);
    EXPECT_EQ(instance.mContext.mOutputBuffers[1], instance.mContext.mInputBuffers[1]);
}

TEST_F(ShimHost, BothChunksRoundTripByteForByte)
{
    Instance first(mShim);
    ASSERT_EQ(first.mParameters->SetParameterNormalizedValue("0", 0.31), AAX_SUCCESS);
    ASSERT_EQ(first.mParameters->SetParameterNormalizedValue("4", 0.66), AAX_SUCCESS);
    auto controls = SaveChunk(*first.mParameters, kControlsChunk);
    auto hosted = SaveChunk(*first.mParameters, kHostedChunk);
    ASSERT_TRUE(controls && hosted);
    EXPECT_STREQ(reinterpret_cast<const char*>(controls->Get()->fName), "Complete Controls State");
    const std::vector<unsigned char> state = hosted->Data();
    ASSERT_GT(state.size(), 64u);
    int32_t length = 0;
    std::memcpy(&length, state.data(), sizeof length);
    // The state's length, the state, and zeros to the reported size.
    EXPECT_EQ(static_cast<size_t>(length) + 60, state.size());
    EXPECT_TRUE(std::all_of(state.begin() + 4 + length, state.end(), [](unsigned char b) { return b == 0; }));

    // In the order a host restores them. The hosted state comes back byte for byte.
    const auto restore = [](Instance& instance, TestChunk& controlsChunk, TestChunk& hostedChunk)
    {
        ASSERT_EQ(instance.mParameters->SetChunk(kControlsChunk, controlsChunk.Get()), AAX_SUCCESS);
        ASSERT_EQ(instance.mParameters->SetChunk(kHostedChunk, hostedChunk.Get()), AAX_SUCCESS);
    };
    Instance second(mShim);
    restore(second, *controls, *hosted);
    double value = 0.0;
    second.mParameters->GetParameterNormalizedValue("4", &value);
    EXPECT_NEAR(value, 0.66, 0.01);
    auto controlsAgain = SaveChunk(*second.mParameters, kControlsChunk);
    auto hostedAgain = SaveChunk(*second.mParameters, kHostedChunk);
    ASSERT_TRUE(controlsAgain && hostedAgain);
    EXPECT_EQ(hostedAgain->Data(), hosted->Data());
    // The controls chunk carries the values the plug-in reports after its restore
    // (it rounds stepped parameters): from there on it stays the same byte for byte.
    Instance third(mShim);
    restore(third, *controlsAgain, *hostedAgain);
    EXPECT_EQ(SaveChunk(*third.mParameters, kControlsChunk)->Data(), controlsAgain->Data());
    EXPECT_EQ(SaveChunk(*third.mParameters, kHostedChunk)->Data(), hosted->Data());
    // The restored instance plays.
    EXPECT_GT(Peak(second.Render({{60, 0.0, 0.2, 100}}, 0.3)), 0.01f);
}

namespace
{

std::atomic<int> gXErrors{0};

/// Hosts keep X errors from ending the process, as toolkits do.
int CountXError(Display*, XErrorEvent*)
{
    ++gXErrors;
    return 0;
}

/// The host's window for the editor: an X11 window where other systems have an HWND.
class X11ViewContainer : public AAX_IViewContainer
{
public:
    X11ViewContainer()
    {
        mPreviousHandler = XSetErrorHandler(&CountXError);
        mDisplay = XOpenDisplay(nullptr);
        if (mDisplay == nullptr)
            return;
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1200, 780, 0, 0, 0x202020);
        XMapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
    }
    ~X11ViewContainer() override
    {
        if (mDisplay != nullptr)
        {
            XDestroyWindow(mDisplay, mWindow);
            XCloseDisplay(mDisplay);
        }
        XSetErrorHandler(mPreviousHandler);
    }
    int32_t GetType() override { return AAX_eViewContainer_Type_HWND; }
    void* GetPtr() override { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }
    AAX_Result GetModifiers(uint32_t* modifiers) override
    {
        *modifiers = 0;
        return AAX_SUCCESS;
    }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        mRequested = size;
        ++mResizes;
        return AAX_SUCCESS;
    }
    AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t) override { return Record("down", id); }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID id, uint32_t) override { return Record("drag", id); }
    AAX_Result HandleParameterMouseUp(AAX_CParamID id, uint32_t) override { return Record("up", id); }

    XErrorHandler mPreviousHandler = nullptr;
    Display* mDisplay = nullptr;
    Window mWindow = 0;
    AAX_Point mRequested;
    std::atomic<int> mResizes{0};
    std::vector<std::string> mMouse;

private:
    AAX_Result Record(const char* kind, AAX_CParamID id)
    {
        mMouse.push_back(std::string(kind) + " " + id);
        return AAX_SUCCESS;
    }
};

} // namespace

TEST_F(ShimHost, ShowsTheEditorInTheHostsWindow)
{
    KeepMesaDriverLoaded();
    Instance instance(mShim, false);
    X11ViewContainer container;
    ASSERT_NE(container.mDisplay, nullptr) << "no X display";
    auto gui = mShim.NewGUI();
    ASSERT_EQ(gui->Initialize(instance.mParameters.get()), AAX_SUCCESS);
    // The host's GUI timer: the editor's host-bound calls arrive from it.
    const auto runTimers = [&](std::chrono::seconds duration)
    {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < until)
        {
            gui->TimerWakeup();
            instance.mParameters->TimerWakeup();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    // How many colours the screen shows: a painted panel has many, the bare window one.
    const auto screenColours = [](const std::string& name)
    {
        const std::string shot = std::filesystem::current_path().string() + "/" + name;
        EXPECT_EQ(std::system(("import -window root " + shot).c_str()), 0);
        FILE* colours = popen(("convert " + shot + " -format %k info:").c_str(), "r");
        int count = 0;
        if (colours != nullptr)
        {
            EXPECT_EQ(std::fscanf(colours, "%d", &count), 1);
            pclose(colours);
        }
        std::printf("%d colours in %s\n", count, shot.c_str());
        return count;
    };

    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    runTimers(std::chrono::seconds(6));
    AAX_Point size;
    gui->GetViewSize(&size);
    EXPECT_GT(size.horz, 200.0f);
    EXPECT_GT(size.vert, 100.0f);
    std::printf("editor %gx%g, %d resize requests\n", size.horz, size.vert, container.mResizes.load());
    EXPECT_GT(screenColours("aaxshim-editor.png"), 200);

    // A press and release on the filter's cutoff knob reach the host's window as
    // the gestures of one parameter, so that the host's own modifier clicks work.
    constexpr int kCutoffKnobX = 848;
    constexpr int kCutoffKnobY = 48;
    XTestFakeMotionEvent(container.mDisplay, -1, kCutoffKnobX, kCutoffKnobY, CurrentTime);
    XFlush(container.mDisplay);
    runTimers(std::chrono::seconds(1));
    XTestFakeButtonEvent(container.mDisplay, 1, True, CurrentTime);
    XFlush(container.mDisplay);
    runTimers(std::chrono::seconds(1));
    XTestFakeButtonEvent(container.mDisplay, 1, False, CurrentTime);
    XFlush(container.mDisplay);
    // The editor takes the X events on its own thread, in order; a loaded machine may hold it up.
    for (int waited = 0; waited < 10 && container.mMouse.size() < 2; ++waited)
        runTimers(std::chrono::seconds(1));
    ASSERT_EQ(container.mMouse.size(), 2u) << "the knob's gestures did not reach the host";
    const std::string parameter = container.mMouse[0].substr(container.mMouse[0].find(' ') + 1);
    EXPECT_FALSE(parameter.empty());
    EXPECT_TRUE(std::all_of(parameter.begin(), parameter.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << parameter;
    EXPECT_EQ(container.mMouse[0], "down " + parameter);
    EXPECT_EQ(container.mMouse[1], "up " + parameter);

    // Closed, the editor leaves the host's window; opened again, a new editor paints it.
    ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    runTimers(std::chrono::seconds(1));
    EXPECT_LT(screenColours("aaxshim-editor-closed.png"), 20);
    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    runTimers(std::chrono::seconds(4));
    AAX_Point reopened;
    gui->GetViewSize(&reopened);
    EXPECT_EQ(reopened.horz, size.horz);
    EXPECT_EQ(reopened.vert, size.vert);
    EXPECT_GT(screenColours("aaxshim-editor-reopened.png"), 200);

    // Closed in the middle of a drag on the knob, the editor never sees the
    // release: the close itself gives the host back the parameter it touched.
    const size_t touches = instance.mAutomation.mTouches.size();
    container.mMouse.clear();
    XTestFakeMotionEvent(container.mDisplay, -1, kCutoffKnobX, kCutoffKnobY, CurrentTime);
    XTestFakeButtonEvent(container.mDisplay, 1, True, CurrentTime);
    XFlush(container.mDisplay);
    for (int waited = 0; waited < 10 && instance.mAutomation.mTouches.size() == touches; ++waited)
        runTimers(std::chrono::seconds(1));
    ASSERT_EQ(instance.mAutomation.mTouches.size(), touches + 1) << "the press did not begin a gesture";
    EXPECT_EQ(instance.mAutomation.mTouches.back(), parameter);
    ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    XTestFakeButtonEvent(container.mDisplay, 1, False, CurrentTime);
    XFlush(container.mDisplay);
    runTimers(std::chrono::seconds(1));
    ASSERT_EQ(instance.mAutomation.mReleases.size(), instance.mAutomation.mTouches.size());
    EXPECT_EQ(instance.mAutomation.mReleases.back(), parameter);
    gui->Uninitialize();
}
