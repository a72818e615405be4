// The data model, the render callback, the transport reader and the plug-in search
// of the shim, with a scripted in-process host in place of a plug-in library.
#include "AAXShim_HostServices.h"
#include "AAXShim_Parameters.h"
#include "AAXShim_RenderCallback.h"
#include "AAXShim_Transport.h"
#include "CWrapperGUI.h"
#include "PluginLocator.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "error/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;

namespace
{

/// Neither a CException nor a standard exception.
struct Unusual
{
};

/// What a scripted host was asked, and how it answers.
struct Script
{
    std::string mVendor = "Quenmar";
    int32_t mUniqueId = 0;
    std::vector<std::string> mNames = {"Cutoff", "Resonance", "Drive", "Hidden", "Level"};
    std::vector<float> mValues = {0.5f, 0.25f, 0.0f, 0.0f, 0.75f};
    int32_t mNotMirrored = 3;
    int32_t mBypassIndex = -1;
    /// Indices the hosted plug-in says cannot be automated.
    std::vector<int32_t> mNotAutomatable;
    /// The channel modes the shim asked for, in order.
    std::vector<int32_t> mChannelModes;
    /// Thrown by Process: 0 none, 1 CException, 2 std::runtime_error, 3 something else.
    int mThrow = 0;
    /// Every output sample Process writes.
    float mOutput = 0.5f;
    /// False: no hosted plug-in runs (one that never initialised), and Process writes nothing.
    bool mRuns = true;
    std::vector<unsigned char> mState = {1, 2, 3, 4, 5, 6, 7};

    bool mInitCalled = false;
    int mProcessCalls = 0;
    std::vector<std::pair<int32_t, double>> mSetParameter;
    std::vector<std::pair<int32_t, double>> mProcessorChanges;
    std::vector<unsigned char> mRestored;
    std::atomic<bool> mInProcess{false};
    /// A state restore or an offline switch came while Process ran.
    std::atomic<bool> mOverlapped{false};
    std::vector<bool> mOfflineSwitches;
    /// Called while the hosted state is being restored.
    std::function<void()> mDuringRestore;
    int mEditorsOpened = 0;
    int mEditorsClosed = 0;
};

class ScriptedHost : public IFakeHost
{
public:
    ScriptedHost(IFakeHostOwner& owner, Script& script) : IFakeHost(owner), mScript(script) {}

    void Init() override { mScript.mInitCalled = true; }
    void Setup() override {}
    void Quit() override {}
    std::string GetVendor() override { return mScript.mVendor; }
    std::string GetVersion() override { return "1.0"; }
    int32_t GetUniqueID() override { return mScript.mUniqueId; }
    int32_t GetParameterCount() override { return static_cast<int32_t>(mScript.mNames.size()); }
    bool GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) override
    {
        if (index < 0 || index >= GetParameterCount() || index == mScript.mNotMirrored)
            return false;
        name = mScript.mNames[static_cast<size_t>(index)];
        value = mScript.mValues[static_cast<size_t>(index)];
        automatable = std::find(mScript.mNotAutomatable.begin(), mScript.mNotAutomatable.end(), index) ==
                      mScript.mNotAutomatable.end();
        return true;
    }
    bool Process(AAXShim_Context& context) override
    {
        if (!mScript.mRuns)
            return false;
        mScript.mInProcess.store(true);
        ++mScript.mProcessCalls;
        if (mScript.mThrow == 1)
            throw CException("engine failed", __FILE__, __LINE__);
        if (mScript.mThrow == 2)
            throw std::runtime_error("out of range");
        if (mScript.mThrow == 3)
            throw Unusual{};
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < *context.mBufferLength; ++i)
                context.mOutputs[channel][i] = mScript.mOutput;
        mScript.mInProcess.store(false);
        return true;
    }
    void SetOfflineMode(bool offline, const void*, uint32_t) override
    {
        if (mScript.mInProcess.load())
            mScript.mOverlapped.store(true);
        mScript.mOfflineSwitches.push_back(offline);
    }
    void AddInputChangeForProcessing(int32_t index, double value) override
    {
        mScript.mProcessorChanges.emplace_back(index, value);
    }
    void SetParameter(int32_t index, double value) override
    {
        mScript.mSetParameter.emplace_back(index, value);
        if (index >= 0 && index < GetParameterCount())
            mScript.mValues[static_cast<size_t>(index)] = static_cast<float>(value);
    }
    void DestroyGUI() override { ++mScript.mEditorsClosed; }
    void CreateGUI(AAX_IViewContainer*) override { ++mScript.mEditorsOpened; }
    void GetViewSize(float&, float&) override {}
    bool GetState(int32_t& size, void* data, int32_t capacity) override
    {
        size = static_cast<int32_t>(mScript.mState.size()) + 60;
        if (data == nullptr)
            return true;
        if (size > capacity)
            return false;
        std::memcpy(data, mScript.mState.data(), mScript.mState.size());
        return true;
    }
    void SetState(int32_t size, const void* data) override
    {
        if (mScript.mInProcess.load())
            mScript.mOverlapped.store(true);
        if (mScript.mDuringRestore)
            mScript.mDuringRestore();
        const auto* bytes = static_cast<const unsigned char*>(data);
        mScript.mRestored.assign(bytes, bytes + std::max(0, size - 60));
    }
    int32_t GetBypassParameterIndex() override { return mScript.mBypassIndex; }
    void SetChannelMode(int32_t mode) override { mScript.mChannelModes.push_back(mode); }
    std::string GetBypassParameterID() override
    {
        return mScript.mBypassIndex < 0 ? std::string() : std::to_string(mScript.mBypassIndex);
    }

private:
    Script& mScript;
};

/// A plug-in file for the search: <tmp>/<name>.
class TempFolder
{
public:
    TempFolder()
    {
        mPath = std::filesystem::temp_directory_path() /
                ("aaxshim-test-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    std::string Write(const std::string& relative)
    {
        const auto file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "library";
        return file.string();
    }
    std::string Path() const { return mPath.string(); }

private:
    static inline int sCounter = 0;
    std::filesystem::path mPath;
};

BundleInfo Vst3Info()
{
    return MakeBundleInfo("vst3");
}

/// A host window without a native window behind it.
class PlainContainer : public AAX_IViewContainer
{
public:
    int32_t GetType() override { return AAX_eViewContainer_Type_HWND; }
    void* GetPtr() override { return nullptr; }
    AAX_Result GetModifiers(uint32_t*) override { return AAX_SUCCESS; }
    AAX_Result SetViewSize(AAX_Point&) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDown(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseDrag(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
    AAX_Result HandleParameterMouseUp(AAX_CParamID, uint32_t) override { return AAX_SUCCESS; }
};

/// One instance on a scripted host whose library file exists.
class ShimInstance : public ::testing::Test
{
protected:
    std::unique_ptr<AAXShim_Parameters> MakeInstance(bool initialize = true)
    {
        auto instance = std::make_unique<AAXShim_Parameters>(Vst3Info(), Folders(), Factory(mScript));
        mAutomation.mTarget = instance.get();
        if (initialize)
            instance->Initialize(&mController, &mAutomation);
        return instance;
    }

    LocatorFolders Folders()
    {
        LocatorFolders folders;
        folders.mAppData = mFolder.Path();
        mFolder.Write("Quenmar/Tarvex3/x64/Tarvex3.vst3/Contents/x86_64-linux/Tarvex3.so");
        return folders;
    }

    AAXShim_Parameters::HostFactory Factory(Script& script)
    {
        return [this, &script](IFakeHostOwner& owner, const std::string& file)
        {
            mLibraryFiles.push_back(file);
            return std::make_unique<ScriptedHost>(owner, script);
        };
    }

    std::vector<std::string> ParameterIds(const AAX_IEffectParameters& parameters)
    {
        int32_t count = 0;
        parameters.GetNumberOfParameters(&count);
        std::vector<std::string> ids;
        for (int32_t i = 0; i < count; ++i)
        {
            char id[32] = {};
            parameters.GetParameterIDFromIndex(i, id, sizeof id);
            ids.push_back(id);
        }
        return ids;
    }

    TempFolder mFolder;
    Script mScript;
    TestController mController;
    TestAutomation mAutomation;
    std::vector<std::string> mLibraryFiles;
};

} // namespace

// ---- Loading and checks -------------------------------------------------------

TEST_F(ShimInstance, MirrorsEveryDescribableParameterPlusMasterBypass)
{
    auto instance = MakeInstance();
    EXPECT_TRUE(mScript.mInitCalled);
    // Index 3 cannot be described: no AAX parameter has its identifier.
    EXPECT_EQ(ParameterIds(*instance), (std::vector<std::string>{"MasterBypassID", "0", "1", "2", "4"}));
    char name[64] = {};
    instance->GetParameterName("4", name, sizeof name);
    EXPECT_STREQ(name, "Level");
    double value = 0.0;
    instance->GetParameterNormalizedValue("4", &value);
    EXPECT_DOUBLE_EQ(value, 0.75);
    instance->GetParameterName("MasterBypassID", name, sizeof name);
    EXPECT_STREQ(name, "Master Bypass");
}

TEST_F(ShimInstance, TheVendorCheckComesBeforeTheHostedInstanceStarts)
{
    const std::string productId =
        "\n[LOG] ## VSTUniqueID = 1234\n[LOG] ## cWrapper_ProductID = " + std::to_string(AAX_FourCC("Trv3"));
    const struct
    {
        const char* mVendor;
        int32_t mUniqueId;
        bool mAccepted;
        /// The refusal's line on fakehost (error).
        std::string mRefusal;
    } cases[] = {
        {"QUENMAR", 0, true, ""},
        {"quenmar", static_cast<int32_t>(AAX_FourCC("Trv3")), true, ""},
        {"Quenmar Audio", 0, false, "WARNING !!! Plugins not enabled, coming from quenmar audio"},
        {"", 0, false, "WARNING !!! Plugins not enabled, coming from "},
        {"Quenmar", 1234, false,
         "WARNING !!! AAX Plugins product ID different of VST unique id " + productId},
    };
    for (const auto& c : cases)
    {
        const Quenmar::Testing::SingletonLogCapture capture;
        mScript.mVendor = c.mVendor;
        mScript.mUniqueId = c.mUniqueId;
        mScript.mInitCalled = false;
        auto instance = MakeInstance();
        EXPECT_EQ(instance->GetFakeHost() != nullptr, c.mAccepted) << c.mVendor << " " << c.mUniqueId;
        // A refused library never starts an instance.
        EXPECT_EQ(mScript.mInitCalled, c.mAccepted) << c.mVendor;
        EXPECT_EQ(capture.LinesWith("WARNING !!! "), c.mAccepted ? 0 : 1) << c.mVendor;
        if (!c.mAccepted)
        {
            EXPECT_EQ(capture.Count("fakehost", "error", c.mRefusal), 1) << c.mVendor;
            EXPECT_EQ(ParameterIds(*instance), std::vector<std::string>{"MasterBypassID"});
        }
    }
}

TEST(PluginSearch, CandidatesAreAbsoluteAndInOrder)
{
    LocatorFolders folders;
    folders.mResourceHit = "/res/x64/Tarvex3.vst3";
    folders.mAppData = "/data";
    folders.mHome = "/home/u";
    EXPECT_EQ(BuildCandidatePaths(MakeBundleInfo("vst3"), folders),
              (std::vector<std::string>{"/res/x64/Tarvex3.vst3", "/data/Quenmar/Tarvex3/x64/Tarvex3.vst3",
                                        "/home/u/.vst3/Tarvex3.vst3", "/usr/local/lib/vst3/Tarvex3.vst3",
                                        "/usr/lib/vst3/Tarvex3.vst3"}));
    // A resource lookup without a resources folder answers a relative path, and an
    // unknown folder is empty: neither may make the host's working folder a candidate.
    folders.mResourceHit = "x64/Tarvex3.vst3";
    folders.mAppData.clear();
    folders.mHome = "relative/home";
    EXPECT_EQ(BuildCandidatePaths(MakeBundleInfo("vst3"), folders),
              (std::vector<std::string>{"/usr/local/lib/vst3/Tarvex3.vst3", "/usr/lib/vst3/Tarvex3.vst3"}));
    // A VST2 build searches for the plain library file.
    EXPECT_EQ(BuildCandidatePaths(MakeBundleInfo("vst"), LocatorFolders{"", "/data", ""}).front(),
              "/data/Quenmar/Tarvex3/x64/Tarvex3.so");
}

TEST(PluginSearch, TheFirstCandidateWhoseLibraryOpensIsUsed)
{
    TempFolder folder;
    const std::string third = folder.Write("three/Tarvex3.vst3/Contents/x86_64-linux/Tarvex3.so");
    // A bundle folder without its library does not count.
    folder.Write("two/Tarvex3.vst3/Contents/Resources/log.conf");
    const std::vector<std::string> candidates = {folder.Path() + "/one/Tarvex3.vst3",
                                                 folder.Path() + "/two/Tarvex3.vst3",
                                                 folder.Path() + "/three/Tarvex3.vst3"};
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Debug);
    EXPECT_EQ(ChooseLibraryFile(candidates, MakeBundleInfo("vst3")), third);
    // Each candidate passed over is named as it was tried: the bundle, not its inner file.
    EXPECT_EQ(capture.LinesWith("VST file not found on "), 2);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(capture.Count("fakehost", "warning", "VST file not found on " + candidates[i]), 1) << i;
    EXPECT_EQ(ChooseLibraryFile({candidates[0]}, MakeBundleInfo("vst3")), "");
}

TEST(PluginSearch, ABuildOfAnUnknownFormatHostsNothingAndSaysWhy)
{
    TempFolder folder;
    folder.Write("Quenmar/Tarvex3/x64/Tarvex3.au");
    LocatorFolders folders;
    folders.mAppData = folder.Path();
    const Quenmar::Testing::SingletonLogCapture capture;
    AAXShim_Parameters instance(MakeBundleInfo("au"), folders, AAXShim_Parameters::HostFactory());
    EXPECT_EQ(instance.GetFakeHost(), nullptr);
    EXPECT_EQ(capture.Count("fakehost", "error",
                            "Extension not well defined \n[LOG] ## VST_PLUGIN_NAME = Tarvex3"
                            "\n[LOG] ## file_extension = au"),
              1);
    EXPECT_EQ(capture.Count("fakehost", "error", "Fakehost null."), 1);
    EXPECT_EQ(capture.LinesWith("Plugins Info"), 0);
}

TEST_F(ShimInstance, NoLibraryFoundMeansNothingIsLoaded)
{
    LocatorFolders nowhere;
    nowhere.mAppData = mFolder.Path();
    bool factoryCalled = false;
    AAXShim_Parameters instance(Vst3Info(), nowhere,
                                [&](IFakeHostOwner&, const std::string&)
                                {
                                    factoryCalled = true;
                                    return std::unique_ptr<IFakeHost>();
                                });
    // An empty path would have opened the host program itself as the plug-in.
    EXPECT_FALSE(factoryCalled);
    EXPECT_EQ(instance.GetFakeHost(), nullptr);
}

// ---- Parameters -------------------------------------------------------------------

TEST_F(ShimInstance, AAXUpdatesReachBothSidesOfTheHostedPluginOnlyOutsideItsGestures)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("parameters", LogLevel::Debug);
    auto instance = MakeInstance();
    ASSERT_EQ(instance->SetParameterNormalizedValue("1", 0.8), AAX_SUCCESS);
    EXPECT_EQ(mScript.mSetParameter, (std::vector<std::pair<int32_t, double>>{{1, 0.8}}));
    EXPECT_EQ(mScript.mProcessorChanges, (std::vector<std::pair<int32_t, double>>{{1, 0.8}}));
    // A value within a millionth of the hosted one is not sent again.
    instance->SetParameterNormalizedValue("1", 0.8 + 1e-7);
    EXPECT_EQ(mScript.mSetParameter.size(), 1u);
    // During an edit gesture of the hosted editor the AAX value is stored, nothing is forwarded.
    instance->SetForwardHostChanges(false);
    instance->SetParameterNormalizedValue("0", 0.1);
    double stored = 0.0;
    instance->GetParameterNormalizedValue("0", &stored);
    EXPECT_DOUBLE_EQ(stored, 0.1);
    EXPECT_EQ(mScript.mSetParameter.size(), 1u);
    EXPECT_EQ(capture.Count("parameters", "debug",
                            "AAXShim_Parameters::UpdateParameterNormalizedValue Parameter 0 was changed from "
                            "GUI: no need to process it."),
              1);
    EXPECT_EQ(instance->SetParameterNormalizedValue("77", 0.1), AAX_ERROR_INVALID_PARAMETER_ID);
    // A value moved during the gesture and back to the hosted one needs nothing.
    instance->SetParameterNormalizedValue("2", 0.7);
    instance->SetParameterNormalizedValue("2", 0.0);
    // When the gesture ends, what the AAX side stored meanwhile reaches the plug-in, once.
    instance->SetForwardHostChanges(true);
    EXPECT_EQ(mScript.mSetParameter, (std::vector<std::pair<int32_t, double>>{{1, 0.8}, {0, 0.1}}));
    EXPECT_EQ(mScript.mProcessorChanges, (std::vector<std::pair<int32_t, double>>{{1, 0.8}, {0, 0.1}}));
    instance->SetForwardHostChanges(true);
    EXPECT_EQ(mScript.mSetParameter.size(), 2u);
}

// The AAX host may destroy an instance's GUI and its data model in either
// order. A GUI destroyed with its editor open closes the editor while the
// instance lives. A GUI outliving its instance never reaches it again: here a
// second instance takes the first one's place in memory, as the host's
// allocator may arrange, and must not see the old GUI close its editor.
TEST_F(ShimInstance, TheGuiAndItsInstanceMayGoInEitherOrder)
{
    PlainContainer container;
    {
        auto instance = MakeInstance();
        std::unique_ptr<AAX_IEffectGUI> gui(CWrapperGUI::Create());
        ASSERT_EQ(gui->Initialize(instance.get()), AAX_SUCCESS);
        ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
        EXPECT_EQ(mScript.mEditorsOpened, 1);
        gui.reset();
        EXPECT_EQ(mScript.mEditorsClosed, 1) << "the GUI went with its editor open";
    }

    alignas(AAXShim_Parameters) unsigned char place[sizeof(AAXShim_Parameters)];
    auto* first = new (place) AAXShim_Parameters(Vst3Info(), Folders(), Factory(mScript));
    std::unique_ptr<AAX_IEffectGUI> gui(CWrapperGUI::Create());
    ASSERT_EQ(gui->Initialize(first), AAX_SUCCESS);
    ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    first->~AAXShim_Parameters();
    Script other;
    auto* second = new (place) AAXShim_Parameters(Vst3Info(), Folders(), Factory(other));
    AAX_Point size;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    gui.reset();
    EXPECT_EQ(other.mEditorsClosed, 0) << "a GUI reached the instance that took its own one's place";
    second->~AAXShim_Parameters();
}

// Field 10 tells the render callback which data model an instance is; a
// block of another size than that pointer's is never written beyond zeros.
TEST_F(ShimInstance, TheHostsPrivateBlocksAreZeroedAndOneNamesTheDataModel)
{
    auto instance = MakeInstance();
    Quenmar::AAXShim::Testing::RecordingHostServices services;
    SetHostServices(&services);
    const struct
    {
        AAX_CFieldIndex mField;
        uint32_t mSize;
        bool mNamesTheModel;
    } rows[] = {
        {kField_Reserved7, 8, false},   {kField_Reserved9, 8, false},    {kField_PrivateData, 8, true},
        {kField_PrivateData, 4, false}, {kField_PrivateData, 16, false},
    };
    for (const auto& row : rows)
    {
        services.mFailures.clear();
        // One guard byte past the block shows nothing is written beyond it.
        std::vector<unsigned char> block(row.mSize + 1, 0xAB);
        EXPECT_EQ(instance->ResetFieldData(row.mField, block.data(), row.mSize), AAX_SUCCESS);
        EXPECT_EQ(block.back(), 0xAB) << row.mField << " " << row.mSize;
        block.pop_back();
        if (row.mNamesTheModel)
        {
            AAXShim_PrivateData data;
            std::memcpy(&data, block.data(), sizeof data);
            EXPECT_EQ(data.mParameters, instance.get());
        }
        else
        {
            EXPECT_EQ(std::count(block.begin(), block.end(), 0), static_cast<long>(row.mSize))
                << row.mField << " " << row.mSize;
        }
        const bool wrongSize = row.mField == kField_PrivateData && row.mSize != sizeof(AAXShim_PrivateData);
        EXPECT_EQ(services.mFailures,
                  wrongSize ? std::vector<std::string>{"iDataSize == sizeof(AAXShim_PrivateData)"}
                            : std::vector<std::string>{})
            << row.mSize;
    }
    SetHostServices(nullptr);
}

TEST_F(ShimInstance, MasterBypassFollowsAndDrivesTheHostedBypass)
{
    mScript.mBypassIndex = 2;
    auto instance = MakeInstance();
    instance->SetParameterNormalizedValue("MasterBypassID", 1.0);
    EXPECT_EQ(mScript.mProcessorChanges.back(), (std::pair<int32_t, double>{2, 1.0}));
    // The hosted bypass moved by the plug-in moves "Master Bypass" too.
    instance->UpdateParameterNormalizedValue("2", 0.0, 0);
    double master = 1.0;
    instance->GetParameterNormalizedValue("MasterBypassID", &master);
    EXPECT_EQ(master, 0.0);
    // The bypass word reaches the context as a packet.
    TestContext context(64, 2, 2);
    mController.mBypassWord = &context.mBypass;
    instance->SetParameterNormalizedValue("MasterBypassID", 1.0);
    instance->GenerateCoefficients();
    EXPECT_EQ(context.mBypass, 1);
}

TEST_F(ShimInstance, RefreshedTitlesRenameTheMirrorsButKeepTheirAutomationStatus)
{
    auto instance = MakeInstance();
    mScript.mNames[0] = "Cutoff Env";
    mScript.mNotAutomatable = {1};
    instance->RefreshParameterTitles();
    char name[64] = {};
    instance->GetParameterName("0", name, sizeof name);
    EXPECT_STREQ(name, "Cutoff Env");
    instance->GetParameterName("4", name, sizeof name);
    EXPECT_STREQ(name, "Level");
    // The host was told once that the parameter can be automated: that stays.
    bool automatable = false;
    instance->GetParameterIsAutomatable("1", &automatable);
    EXPECT_TRUE(automatable);
}

// ---- Stems --------------------------------------------------------------------------

namespace
{
struct StemCase
{
    const char* mWhat;
    int32_t mInput;
    int32_t mOutput;
    std::vector<int32_t> mChannelModes;
    int32_t mOutputChannels;
};

void PrintTo(const StemCase& stems, std::ostream* out)
{
    *out << stems.mWhat;
}

class ShimStems : public ShimInstance, public ::testing::WithParamInterface<StemCase>
{
};
} // namespace

TEST_P(ShimStems, OnlyAMonoInputChangesTheHostedChannelMode)
{
    mController.mInputStem = GetParam().mInput;
    mController.mOutputStem = GetParam().mOutput;
    auto instance = MakeInstance();
    EXPECT_EQ(mScript.mChannelModes, GetParam().mChannelModes);
    EXPECT_EQ(instance->GetOutputChannelCount(), GetParam().mOutputChannels);
}

INSTANTIATE_TEST_SUITE_P(
    Shim, ShimStems,
    ::testing::Values(
        StemCase{"MonoToMono", AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, {kChannelMode_Mono}, 1},
        StemCase{
            "MonoToStereo", AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, {kChannelMode_MonoToStereo}, 2},
        StemCase{"StereoToStereo", AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, {}, 2},
        StemCase{"StereoToMono", AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono, {}, 1}),
    [](const ::testing::TestParamInfo<StemCase>& info) { return std::string(info.param.mWhat); });

// ---- Render callback ----------------------------------------------------------------

TEST_F(ShimInstance, TheRenderCallbackPlaysCopiesOrSilencesEachInstance)
{
    auto instance = MakeInstance();
    constexpr int kSamples = 32;
    const auto fill = [](TestContext& context)
    {
        for (int i = 0; i < kSamples; ++i)
        {
            context.mInputBuffers[0][static_cast<size_t>(i)] = 0.1f * i;
            context.mInputBuffers[1][static_cast<size_t>(i)] = -0.1f * i;
            context.mOutputBuffers[0][static_cast<size_t>(i)] = 9.0f;
            context.mOutputBuffers[1][static_cast<size_t>(i)] = 9.0f;
        }
    };
    TestContext context(kSamples, 2, 2);
    context.Reset(*instance);

    fill(context);
    RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
    EXPECT_EQ(mScript.mProcessCalls, 1);
    EXPECT_EQ(context.mOutputBuffers[1][5], 0.5f);

    // Bypassed without a hosted bypass: the inputs, sample for sample.
    context.mBypass = 1;
    fill(context);
    RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
    EXPECT_EQ(mScript.mProcessCalls, 1);
    EXPECT_EQ(context.mOutputBuffers[0], context.mInputBuffers[0]);
    EXPECT_EQ(context.mOutputBuffers[1], context.mInputBuffers[1]);
    // A missing input reads as silence.
    fill(context);
    context.mInputs[1] = nullptr;
    RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
    EXPECT_EQ(context.mOutputBuffers[1], std::vector<float>(kSamples, 0.0f));

    // No first output: nothing is called, nothing written.
    context.mBypass = 0;
    float* first = context.mOutputs[0];
    context.mOutputs[0] = nullptr;
    fill(context);
    RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
    EXPECT_EQ(mScript.mProcessCalls, 1);
    context.mOutputs[0] = first;

    // No hosted plug-in ran: silence on every channel, not what the host left there.
    mScript.mRuns = false;
    fill(context);
    RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
    EXPECT_EQ(context.mOutputBuffers[0], std::vector<float>(kSamples, 0.0f));
    EXPECT_EQ(context.mOutputBuffers[1], std::vector<float>(kSamples, 0.0f));
    mScript.mRuns = true;

    // No data model in the private data: silence, never the host's old buffer contents.
    TestContext orphan(kSamples, 2, 2);
    fill(orphan);
    RenderContexts(&AAXShim_RenderCallback, {&orphan}, kSamples);
    EXPECT_EQ(orphan.mOutputBuffers[0], std::vector<float>(kSamples, 0.0f));
}

TEST_F(ShimInstance, AHostedBypassKeepsThePluginRenderingWhenBypassed)
{
    mScript.mBypassIndex = 2;
    auto instance = MakeInstance();
    TestContext context(16, 2, 2);
    context.Reset(*instance);
    context.mBypass = 1;
    RenderContexts(&AAXShim_RenderCallback, {&context}, 16);
    EXPECT_EQ(mScript.mProcessCalls, 1);
}

TEST_F(ShimInstance, NoNonFiniteSampleOfThePluginReachesTheHost)
{
    auto instance = MakeInstance();
    constexpr int kSamples = 16;
    TestContext context(kSamples, 2, 2);
    context.Reset(*instance);
    const struct
    {
        float mPlugin;
        float mHost;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {-0.25f, -0.25f},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
    };
    for (const auto& c : cases)
    {
        mScript.mOutput = c.mPlugin;
        RenderContexts(&AAXShim_RenderCallback, {&context}, kSamples);
        for (const auto& channel : context.mOutputBuffers)
            EXPECT_EQ(channel, std::vector<float>(kSamples, c.mHost)) << c.mPlugin;
    }
    EXPECT_EQ(mScript.mProcessCalls, 5);
}

TEST_F(ShimInstance, AFailingInstanceIsSilencedAloneAndReportedOnTheMainThread)
{
    for (int kind : {1, 2, 3})
    {
        Script second;
        auto failing = MakeInstance();
        LocatorFolders folders;
        folders.mAppData = mFolder.Path();
        AAXShim_Parameters healthy(Vst3Info(), folders,
                                   [&](IFakeHostOwner& owner, const std::string&)
                                   { return std::make_unique<ScriptedHost>(owner, second); });
        healthy.Initialize(&mController, nullptr);
        mScript.mThrow = kind;
        mScript.mProcessCalls = 0;
        TestContext a(16, 2, 2);
        TestContext b(16, 2, 2);
        a.Reset(*failing);
        b.Reset(healthy);
        std::fill(a.mOutputBuffers[0].begin(), a.mOutputBuffers[0].end(), 9.0f);
        // Nothing leaves the callback, whatever the plug-in throws.
        EXPECT_NO_THROW(RenderContexts(&AAXShim_RenderCallback, {&a, &b}, 16)) << kind;
        EXPECT_EQ(mScript.mProcessCalls, 1);
        EXPECT_EQ(second.mProcessCalls, 1) << "the instance after the failing one is rendered too";
        EXPECT_EQ(b.mOutputBuffers[0][3], 0.5f);
        EXPECT_EQ(a.mOutputBuffers[0], std::vector<float>(16, 0.0f));
        EXPECT_EQ(failing->TimerWakeup(), AAX_SUCCESS);
        mScript.mThrow = 0;
    }
}

// ---- Chunks -------------------------------------------------------------------

TEST_F(ShimInstance, ChunkIndicesAndIds)
{
    auto instance = MakeInstance();
    int32_t count = 0;
    instance->GetNumberOfChunks(&count);
    EXPECT_EQ(count, 2);
    AAX_CTypeID id = 1;
    EXPECT_EQ(instance->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
    EXPECT_EQ(id, AAX_FourCC("elck"));
    EXPECT_EQ(instance->GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
    EXPECT_EQ(id, AAX_FourCC("Trv3"));
    EXPECT_EQ(instance->GetChunkIDFromIndex(2, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
    uint32_t size = 1;
    EXPECT_EQ(instance->GetChunkSize(AAX_FourCC("abcd"), &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(size, 0u);
}

TEST_F(ShimInstance, TheHostedStateChunkIsFullyDefinedAndBounded)
{
    auto instance = MakeInstance();
    auto chunk = SaveChunk(*instance, AAX_FourCC("Trv3"));
    ASSERT_TRUE(chunk);
    const std::vector<unsigned char> data = chunk->Data();
    ASSERT_EQ(data.size(), mScript.mState.size() + 60);
    EXPECT_TRUE(std::equal(mScript.mState.begin(), mScript.mState.end(), data.begin()));
    // The 60 bytes beyond the state are zeros, not what the host's memory held.
    EXPECT_TRUE(std::all_of(data.begin() + static_cast<long>(mScript.mState.size()), data.end(),
                            [](unsigned char b) { return b == 0; }));
    // A state that grew since the size was asked is refused, not written past the area.
    uint32_t size = 0;
    instance->GetChunkSize(AAX_FourCC("Trv3"), &size);
    mScript.mState.resize(100, 7);
    TestChunk small(size);
    EXPECT_EQ(instance->GetChunk(AAX_FourCC("Trv3"), small.Get()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
}

TEST_F(ShimInstance, ControlsChunkRoundTripsEveryValue)
{
    auto instance = MakeInstance();
    instance->SetParameterNormalizedValue("0", 0.125);
    instance->SetParameterNormalizedValue("MasterBypassID", 1.0);
    auto saved = SaveChunk(*instance, AAX_FourCC("elck"));
    ASSERT_TRUE(saved);
    EXPECT_STREQ(reinterpret_cast<const char*>(saved->Get()->fName), "Complete Controls State");

    auto restored = MakeInstance();
    ASSERT_EQ(restored->SetChunk(AAX_FourCC("elck"), saved->Get()), AAX_SUCCESS);
    double value = 0.0;
    restored->GetParameterNormalizedValue("0", &value);
    EXPECT_DOUBLE_EQ(value, 0.125);
    restored->GetParameterNormalizedValue("MasterBypassID", &value);
    EXPECT_DOUBLE_EQ(value, 1.0);
    auto again = SaveChunk(*restored, AAX_FourCC("elck"));
    EXPECT_EQ(again->Data(), saved->Data());
}

TEST_F(ShimInstance, EveryChunkRestoreEndsWithTheInstancePlaying)
{
    auto instance = MakeInstance();
    auto controls = SaveChunk(*instance, AAX_FourCC("elck"));
    auto hosted = SaveChunk(*instance, AAX_FourCC("Trv3"));
    TestChunk truncated(2);
    const std::vector<AAX_SPlugInChunk*> chunks = {controls->Get(), hosted->Get(), truncated.Get()};
    for (AAX_SPlugInChunk* chunk : chunks)
        for (AAX_CTypeID id : {AAX_FourCC("elck"), AAX_FourCC("Trv3"), AAX_FourCC("none")})
        {
            instance->SetChunk(id, chunk);
            EXPECT_FALSE(instance->IsProcessingSuspended()) << id;
        }
    // The controls chunk alone: the instance renders again at once.
    instance->SetChunk(AAX_FourCC("elck"), controls->Get());
    TestContext context(16, 2, 2);
    context.Reset(*instance);
    const int before = mScript.mProcessCalls;
    RenderContexts(&AAXShim_RenderCallback, {&context}, 16);
    EXPECT_EQ(mScript.mProcessCalls, before + 1);
}

TEST_F(ShimInstance, NeitherAStateRestoreNorAnOfflineSwitchOverlapsARender)
{
    auto instance = MakeInstance();
    auto hosted = SaveChunk(*instance, AAX_FourCC("Trv3"));
    // Each operation runs on the main thread while the render thread renders.
    const struct
    {
        const char* mName;
        std::function<void()> mOperation;
    } operations[] = {
        {"state restore", [&] { instance->SetChunk(AAX_FourCC("Trv3"), hosted->Get()); }},
        {"offline switch",
         [&]
         {
             instance->NotificationReceived(AAX_eNotificationEvent_EnteringOfflineMode, nullptr, 0);
             instance->NotificationReceived(AAX_eNotificationEvent_ExitingOfflineMode, nullptr, 0);
         }},
    };
    for (const auto& operation : operations)
    {
        mScript.mOverlapped.store(false);
        TestContext context(64, 2, 2);
        context.Reset(*instance);
        std::atomic<bool> stop{false};
        std::atomic<int> renders{0};
        std::thread render(
            [&]
            {
                while (!stop.load())
                {
                    RenderContexts(&AAXShim_RenderCallback, {&context}, 64);
                    ++renders;
                }
            });
        while (renders.load() < 10)
            std::this_thread::yield();
        for (int i = 0; i < 2000; ++i)
            operation.mOperation();
        stop.store(true);
        render.join();
        EXPECT_FALSE(mScript.mOverlapped.load()) << operation.mName;
        EXPECT_FALSE(instance->IsProcessingSuspended()) << operation.mName;
    }
    EXPECT_EQ(mScript.mRestored, mScript.mState);
    ASSERT_EQ(mScript.mOfflineSwitches.size(), 4000u);
    EXPECT_TRUE(mScript.mOfflineSwitches[0]);
    EXPECT_FALSE(mScript.mOfflineSwitches[1]);
}

TEST_F(ShimInstance, WhileTheStateIsRestoredTheInstanceRendersSilence)
{
    auto instance = MakeInstance();
    auto hosted = SaveChunk(*instance, AAX_FourCC("Trv3"));
    TestContext context(16, 2, 2);
    context.Reset(*instance);
    int callsDuringRestore = -1;
    mScript.mDuringRestore = [&]
    {
        std::fill(context.mOutputBuffers[0].begin(), context.mOutputBuffers[0].end(), 9.0f);
        std::fill(context.mOutputBuffers[1].begin(), context.mOutputBuffers[1].end(), 9.0f);
        const int before = mScript.mProcessCalls;
        RenderContexts(&AAXShim_RenderCallback, {&context}, 16);
        callsDuringRestore = mScript.mProcessCalls - before;
    };
    ASSERT_EQ(instance->SetChunk(AAX_FourCC("Trv3"), hosted->Get()), AAX_SUCCESS);
    EXPECT_EQ(callsDuringRestore, 0);
    // Silence, not whatever the host's buffers held.
    EXPECT_EQ(context.mOutputBuffers[0], std::vector<float>(16, 0.0f));
    EXPECT_EQ(context.mOutputBuffers[1], std::vector<float>(16, 0.0f));
}

// Both fake hosts take the transport through one reader; only the VST3 host
// asks for the tick position at the sample location, and only while playing.
TEST(ShimTransport, TicksAreTakenAtTheLocationOnlyWhilePlayingAndWhenAsked)
{
    AAXShim_Context context{};
    EXPECT_FALSE(ReadTransport(context, true).has_value());
    TestMidiNode node;
    context.mTransport = &node;
    EXPECT_FALSE(ReadTransport(context, true).has_value());

    TestTransport transport;
    transport.mTempo = 97.5;
    transport.mLocation = 4410;
    transport.mTicks = 111;
    transport.mCustomTicks = 222;
    node.mTransport = &transport;
    struct Row
    {
        bool playing;
        bool atLocation;
        int64_t ticks;
    };
    for (const Row& row :
         {Row{false, false, 111}, Row{false, true, 111}, Row{true, false, 111}, Row{true, true, 222}})
    {
        transport.mPlaying = row.playing;
        const std::optional<AAXShim_Transport> read = ReadTransport(context, row.atLocation);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->mTicks, row.ticks) << row.playing << row.atLocation;
        EXPECT_EQ(read->mPlaying, row.playing);
        EXPECT_EQ(read->mLocation, 4410);
        EXPECT_DOUBLE_EQ(read->mTempo, 97.5);
        EXPECT_EQ(read->mNumerator, 4);
        EXPECT_EQ(read->mDenominator, 4);
    }
}
