#include "PresetBrowser/SoundDesign/FactorySampleCheck.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Samples/AudioSample.h"
#include "Samples/SamplesLog.h"

#include "basictools/tests/TestFolders.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace
{
using namespace Quenmar;
using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager;
namespace fs = boost::filesystem;

struct LogRecorder : ILogObserver
{
    void OnMessage(std::string_view, int level, const std::string& message) override
    {
        mLines.push_back(std::to_string(level) + " " + message);
    }
    bool Has(int level, const std::string& text) const
    {
        for (const std::string& line : mLines)
        {
            if (line.rfind(std::to_string(level) + " ", 0) == 0 && line.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> mLines;
};

/// A checkout and an installation in a folder of this process's own.
class FactorySampleCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRoot = fs::temp_directory_path() / fs::unique_path("sd-factory-%%%%-%%%%");
        fs::create_directories(mRoot);
        mFolders =
            GetFactorySampleFolders((mRoot / "build/bin/lib/plugin.so").string(),
                                    (mRoot / "install/resources").string() + "/", kProductInstrumentId);
        SamplesLog::SetObserver(&mLog);
    }
    void TearDown() override
    {
        SamplesLog::SetObserver(nullptr);
        boost::system::error_code error;
        fs::remove_all(mRoot, error);
    }

    static void WriteFile(const std::string& path, const std::string& content)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void MakeCheckout() { fs::create_directories(mFolders.mFactorySampleFolder); }

    PresetData PresetWith(const std::string& slot, const std::string& path)
    {
        PresetData preset;
        preset.mId.mName = "Glass";
        preset.mId.mInstrumentId = kProductInstrumentId;
        preset.mData[slot] = AudioSample::Serialize(AudioSample(path, 0));
        return preset;
    }
    static std::string PathIn(const PresetData& preset, const std::string& slot)
    {
        return AudioSample::Deserialize(preset.mData.at(slot)).GetPathText();
    }

    fs::path mRoot;
    FactorySampleFolders mFolders;
    LogRecorder mLog;
    const std::vector<SampleSlot> mSlots = {{"Osc1_SampleObject", false}, {"Preview_SampleObject", true}};
};

TEST_F(FactorySampleCheckTest, FoldersFollowTheModuleAndResources)
{
    const std::string instrument = GetInstrumentName(kProductInstrumentId, true);
    EXPECT_EQ(mFolders.mFactoryTree, (mRoot / "tarvex").string());
    EXPECT_EQ(mFolders.mFactorySampleFolder,
              (mRoot / "tarvex/data/sample").string() + "/" + instrument + "/");
    EXPECT_EQ(mFolders.mInstalledSampleFolder, (mRoot / "install/sample").string() + "/" + instrument + "/");
}

TEST_F(FactorySampleCheckTest, WithoutTheCheckoutNothingIsCheckedOrChanged)
{
    PresetData preset = PresetWith("Preview_SampleObject", "Factory/Pads/Air.wav");
    bool changed = true;
    EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), "");
    EXPECT_FALSE(changed);
    EXPECT_EQ(PathIn(preset, "Preview_SampleObject"), "Factory/Pads/Air.wav");
}

TEST_F(FactorySampleCheckTest, PreviewSlotIsEmptied)
{
    MakeCheckout();
    PresetData preset = PresetWith("Preview_SampleObject", "Factory/Pads/Air.wav");
    bool changed = false;
    EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), "");
    EXPECT_TRUE(changed);
    const AudioSample sample = AudioSample::Deserialize(preset.mData.at("Preview_SampleObject"));
    EXPECT_EQ(sample.GetPathText(), "");
    EXPECT_EQ(sample.mState, -1);
    EXPECT_TRUE(
        mLog.Has(LogLevel::Warning,
                 "Preview slot not empty for preset Glass : removing Factory/Pads/Air.wav from slot."));
}

TEST_F(FactorySampleCheckTest, UserSampleFoundInFactoryIsRepointed)
{
    MakeCheckout();
    WriteFile(mFolders.mFactorySampleFolder + "Pads/Air.wav", "RIFF1234");
    WriteFile(mFolders.mInstalledSampleFolder + "User/mine/Air.wav", "RIFF5678");
    PresetData preset = PresetWith("Osc1_SampleObject", "User/mine/Air.wav");
    bool changed = false;
    EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), "");
    EXPECT_TRUE(changed);
    EXPECT_EQ(PathIn(preset, "Osc1_SampleObject"), "Pads/Air.wav");
}

TEST_F(FactorySampleCheckTest, UnresolvedSamplesAreReported)
{
    MakeCheckout();
    WriteFile(mFolders.mFactorySampleFolder + "Pads/Air.wav", "RIFF1234");
    WriteFile(mFolders.mInstalledSampleFolder + "User/Air.wav", "RIFF-longer");
    struct Case
    {
        std::string mPath;
        std::string mReport;
        bool mChanged;
    };
    const Case cases[] = {
        {"User/Lost.wav", "User Sample in preset : Glass not found in Factory : User/Lost.wav\n", false},
        {"User/Air.wav",
         "Sample User/Air.wav found but file not corresponding to the one in Factory for preset Glass\n",
         false},
        {"Other/Air.wav",
         "Fail to find non Factory sample : " + mFolders.mInstalledSampleFolder +
             "Other/Air.wav for preset Glass\n",
         true},
        {"Factory/Gone.wav",
         "Missing Factory Sample : " + mFolders.mInstalledSampleFolder +
             "Factory/Gone.wav not existing for preset Glass\n",
         false},
    };
    for (const Case& c : cases)
    {
        PresetData preset = PresetWith("Osc1_SampleObject", c.mPath);
        bool changed = false;
        EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), c.mReport) << c.mPath;
        EXPECT_EQ(changed, c.mChanged) << c.mPath;
        EXPECT_TRUE(mLog.Has(LogLevel::Error, c.mReport)) << c.mPath;
    }
}

TEST_F(FactorySampleCheckTest, InstalledFactorySampleIsCopiedIntoTheTree)
{
    MakeCheckout();
    WriteFile(mFolders.mInstalledSampleFolder + "Factory/Keys/Ep.wav", "RIFFdata");
    PresetData preset = PresetWith("Osc1_SampleObject", "Factory/Keys/Ep.wav");
    bool changed = true;
    EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), "");
    EXPECT_FALSE(changed);
    const std::string copied = mFolders.mFactorySampleFolder + "Factory/Keys/Ep.wav";
    ASSERT_TRUE(fs::exists(copied));
    std::ifstream in(copied, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RIFFdata");
    EXPECT_TRUE(
        mLog.Has(LogLevel::Notice, "Copy Factory Sample : Factory/Keys/Ep.wav from preset Glass in component "
                                   "tarvex samples folder : " +
                                       copied));
}

// The installed content and the checkout often sit on different file systems
// (a separate home, a memory file system): the copy must arrive whole there too.
TEST_F(FactorySampleCheckTest, InstalledFactorySampleIsCopiedFromAnotherFileSystem)
{
    const auto memory = Quenmar::Testing::FolderOnAnotherFileSystem(mRoot.string());
    if (!memory)
        GTEST_SKIP() << "no second file system";
    const fs::path install = fs::path(memory->string()) / fs::unique_path("sd-install-%%%%-%%%%");
    FactorySampleFolders folders =
        GetFactorySampleFolders((mRoot / "build/bin/lib/plugin.so").string(),
                                (install / "resources").string() + "/", kProductInstrumentId);
    fs::create_directories(folders.mFactorySampleFolder);
    WriteFile(folders.mInstalledSampleFolder + "Factory/Keys/Ep.wav", "RIFFdata");
    PresetData preset = PresetWith("Osc1_SampleObject", "Factory/Keys/Ep.wav");
    bool changed = true;
    EXPECT_EQ(CheckFactorySamples(preset, mSlots, folders, changed), "");
    const std::string copied = folders.mFactorySampleFolder + "Factory/Keys/Ep.wav";
    std::ifstream in(copied, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RIFFdata");
    EXPECT_FALSE(mLog.Has(LogLevel::Error, "Error when trying to copy sample"));
    boost::system::error_code error;
    fs::remove_all(install, error);
}

TEST_F(FactorySampleCheckTest, FactorySamplePathLeavingTheTreeIsNotCopied)
{
    MakeCheckout();
    // An imported preset's path that climbs out of both sample folders: from the installed
    // folder to the test's root, from the factory folder to the factory tree.
    const std::string climb = "Factory/../../../../";
    fs::create_directories(mFolders.mInstalledSampleFolder + "Factory");
    fs::create_directories(mFolders.mFactorySampleFolder + "Factory");
    WriteFile((mRoot / "Stolen.wav").string(), "RIFFdata");
    ASSERT_TRUE(fs::exists(mFolders.mInstalledSampleFolder + climb + "Stolen.wav"));
    for (const std::string& name : {"Stolen.wav", "Planted.wav"})
    {
        const std::string path = climb + name;
        PresetData preset = PresetWith("Osc1_SampleObject", path);
        bool changed = true;
        const std::string report = "Invalid Factory Sample path : " + path + " for preset Glass\n";
        EXPECT_EQ(CheckFactorySamples(preset, mSlots, mFolders, changed), report) << path;
        EXPECT_FALSE(changed) << path;
        EXPECT_EQ(PathIn(preset, "Osc1_SampleObject"), path);
        EXPECT_TRUE(mLog.Has(LogLevel::Error, report)) << path;
    }
    EXPECT_FALSE(fs::exists(mFolders.mFactoryTree + "/Stolen.wav"));
}

} // namespace
