// The mini preset manager on a parameter model and real files in a folder of
// the test's own: save and load, the statuses files load with, reloading,
// undo, the folders it joins and keeps to, and the descriptions it refuses.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/MiniPresetManager.h"
#include "resources/Resources.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;
using DeclarativeUI::SignalSlotEntry;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kCutoff = 1;
constexpr int kWave = 2;
constexpr int kMode = 3;
constexpr int kBlob = 4;
constexpr int kFile = 5;
constexpr int kLoading = 6;
constexpr int kSample = 7;
constexpr std::size_t kBlobSize = 8;

const char* const kMembers = R"(<param key="cut" name="cutoff"/><param key="wave" name="wave"/>
    <condition param="mode" value="poly" value2="legato"><param key="blob" name="blob"/></condition>)";

class MiniPresetManagerTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    MiniPresetManagerTest()
    {
        mModel.Float(kCutoff, "cutoff", 0.5f);
        mModel.Float(kWave, "wave", 0.0f).items = {"saw", "square", "sine"};
        mModel.Float(kMode, "mode", 0.5f).items = {"mono", "poly", "legato"};
        mModel.Data(kBlob, "blob", std::vector<std::uint8_t>(kBlobSize, 0)).dataSize = kBlobSize;
        mModel.Data(kFile, "file", {});
        mModel.Float(kLoading, "loading", 0.0f);
        mModel.Data(kSample, "sample", {}).samplePath = true;
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
        mPresets.mUndo = &mUndo;
        mRegistry.SetPresetManager(&mPresets);
        mFolder = fs::current_path() / ("minipresets-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "res");
        fs::create_directories(mFolder / "samples");
        mSavedResources = Resources::GetInstance().GetResourcesFolderIfSet();
        Resources::GetInstance().SetResourcesFolder((mFolder / "res").string());
    }
    ~MiniPresetManagerTest() override
    {
        mAction.reset();
        Resources::GetInstance().SetResourcesFolder(mSavedResources);
        fs::remove_all(mFolder);
    }

    MiniPresetManager& Build(const std::string& attributes, const std::string& children = kMembers)
    {
        Node& element =
            Parse("<mini_preset_manager " + attributes + ">" + children + "</mini_preset_manager>");
        mAction = mBuilder.CreateAction(element, "mini_preset_manager", "mini");
        auto* manager = dynamic_cast<MiniPresetManager*>(mAction.get());
        if (manager == nullptr)
            throw std::runtime_error("no mini preset manager");
        return *manager;
    }
    /// A manager on the sample folder (no trailing separator), the path data member included.
    MiniPresetManager& BuildWithSamples()
    {
        MiniPresetManager::Settings settings;
        settings.params = {{"cut", kCutoff, {}}, {"sample", kSample, {}}};
        settings.resourcesFolder = (mFolder / "res").string() + "/";
        settings.sampleFolder = (mFolder / "samples").string();
        mAction = std::make_unique<MiniPresetManager>("mini", &mModel, settings);
        return *dynamic_cast<MiniPresetManager*>(mAction.get());
    }
    std::string Res(const std::string& name) const { return (mFolder / "res" / name).string(); }
    void Write(const std::string& path, const std::string& body) const
    {
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" << body
                            << "</rootnode>\n";
    }
    void Call(MiniPresetManager& manager, const std::string& slot, const std::string& argument)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(manager.GetSlot(slot, entry)) << slot;
        boost::any_cast<std::function<void(const std::string&)>>(entry.mValue)(argument);
    }
    float Value(int id) const { return mModel.mParams.at(id).value; }
    std::vector<std::uint8_t> Data(int id) const { return mModel.mParams.at(id).data; }

    ParamModel mModel;
    UndoHistory mUndo;
    UndoPresetManager mPresets;
    fs::path mFolder;
    std::string mSavedResources;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(MiniPresetManagerTest, SavedValuesComeBackAndConditionsChooseTheMembersSaved)
{
    MiniPresetManager& manager = Build("");
    mModel.mParams.at(kCutoff).value = 0.25f;
    mModel.ChangeIndex(kWave, 2);
    mModel.mParams.at(kBlob).data = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(manager.SaveInternal(Res("poly.xml")), MiniPresetManager::kSuccess);
    mModel.ChangeIndex(kMode, 0);
    EXPECT_EQ(manager.SaveInternal(Res("new/mono.xml")), MiniPresetManager::kSuccess);
    std::ifstream saved(Res("new/mono.xml"));
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("<instrument_version value="));
    EXPECT_THAT(text, HasSubstr(R"(<param key="cut" value="0.250000" normalized="0.250000"/>)"));
    EXPECT_THAT(text, HasSubstr(R"(<param key="wave" value="sine")"));
    // The blob's condition (mode poly or legato) is not met.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("blob")));

    mModel.mParams.at(kCutoff).value = 0.9f;
    mModel.ChangeIndex(kWave, 0);
    mModel.mParams.at(kBlob).data = {9, 9};
    Call(manager, "LoadPresetFromResourcesFolder", "poly.xml");
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.25f);
    EXPECT_FLOAT_EQ(Value(kWave), 1.0f);
    EXPECT_EQ(Data(kBlob), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(manager.GetLastError(), "");
    // A member the file lacks keeps its reset value, here the blob.
    Call(manager, "LoadPresetFromResourcesFolder", "new/mono.xml");
    EXPECT_TRUE(Data(kBlob).empty());
}

TEST_F(MiniPresetManagerTest, AFileLoadsWithTheWorstStatusOfItsEntries)
{
    MiniPresetManager& manager = Build("");
    const struct
    {
        std::string body;
        int status;
        float cutoff;
    } cases[] = {
        {R"(<instrument_version value="1.0.0.0"/>)", MiniPresetManager::kSuccess, 0.5f},
        {R"(<param key="cut" value="0.3"/><param key="nobody" value="1"/>)", MiniPresetManager::kSuccess,
         0.3f},
        // An early bad entry is not hidden by good ones after it.
        {R"(<param key="cut" value="loud"/><param key="wave" value="sine"/>)", MiniPresetManager::kCorrupted,
         0.5f},
        {R"(<param key="cut"/><param key="wave" value="sine"/>)", MiniPresetManager::kCorrupted, 0.5f},
        {R"(<param key="blob" value="***"/><param key="cut" value="0.7"/>)", MiniPresetManager::kCorrupted,
         0.7f},
        // Nothing in a file is expanded: a loop is an entry without a key.
        {R"(<for var="I" from="0" to="1"><param key="cut" value="0.9"/></for>)",
         MiniPresetManager::kCorrupted, 0.5f},
        {R"(<param key="wave" value="triangle"/>)", MiniPresetManager::kSuccess, 0.5f},
    };
    int index = 0;
    for (const auto& entry : cases)
    {
        const std::string path = Res("case" + std::to_string(index++) + ".xml");
        Write(path, entry.body);
        mModel.ChangeIndex(kWave, 2);
        EXPECT_EQ(manager.ReadFile(path), entry.status) << entry.body;
        EXPECT_FLOAT_EQ(Value(kCutoff), entry.cutoff) << entry.body;
    }
    // An unknown value name loads as the first value.
    EXPECT_FLOAT_EQ(Value(kWave), 0.0f);
    std::ofstream(Res("broken.xml")) << "<rootnode><param";
    std::ofstream(Res("other.xml")) << "<other/>";
    for (const char* name : {"broken.xml", "other.xml", "absent.xml"})
        EXPECT_EQ(manager.ReadFile(Res(name)), MiniPresetManager::kOpenFailure) << name;
    Call(manager, "LoadPreset", Res("absent.xml"));
    EXPECT_EQ(manager.GetLastError(),
              "An error occured when loading file " + Res("absent.xml") + ". File could not be opened.");
    Call(manager, "LoadPreset", Res("case2.xml"));
    EXPECT_THAT(manager.GetLastError(), ::testing::EndsWith("File content is corrupted."));
}

TEST_F(MiniPresetManagerTest, DontReloadSkipsOnlyAPathThatWasRead)
{
    MiniPresetManager& manager = Build(R"(dont-reload="1")");
    const std::string path = Res("p.xml");
    // A failed path is tried again.
    EXPECT_EQ(manager.ReadFile(path), MiniPresetManager::kOpenFailure);
    EXPECT_EQ(manager.GetCurrentPath(), "");
    Write(path, R"(<param key="cut" value="0.3"/>)");
    EXPECT_EQ(manager.ReadFile(path), MiniPresetManager::kSuccess);
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.3f);
    // Read once: the same path, with either separator, is not read again.
    Write(path, R"(<param key="cut" value="0.6"/>)");
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_EQ(manager.ReadFile(backslashed), MiniPresetManager::kSuccess);
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.3f);

    MiniPresetManager& again = Build("");
    again.ReadFile(path);
    again.ReadFile(path);
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.6f);
    mModel.mParams.at(kCutoff).writes.clear();
    again.ReadFile(path);
    EXPECT_FALSE(mModel.mParams.at(kCutoff).writes.empty());
}

TEST_F(MiniPresetManagerTest, ALoadIsOneUndoStepThatTellsTheTruth)
{
    MiniPresetManager& manager = Build(R"(undo-redo-transaction="1" preset-loading="loading")");
    Write(Res("good.xml"), R"(<param key="cut" value="0.2"/><param key="wave" value="square"/>)");
    Write(Res("bad.xml"), R"(<param key="cut" value="oops"/>)");
    mModel.mParams.at(kCutoff).value = 0.8f;
    mModel.ChangeIndex(kWave, 2);
    mModel.ClearWrites();
    Call(manager, "LoadPresetFromResourcesFolder", "good.xml");
    ASSERT_EQ(mUndo.mEntries.size(), 1u);
    EXPECT_EQ(mUndo.mEntries[0].name, "Load good");
    EXPECT_TRUE(mUndo.IsEnabled());
    EXPECT_EQ(mModel.mParams.at(kLoading).writes, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.2f);
    // Undo restores the members in reverse order: wave first, then cutoff.
    mModel.ClearWrites();
    mUndo.Undo();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.8f);
    EXPECT_FLOAT_EQ(Value(kWave), 1.0f);
    EXPECT_EQ(mModel.mParams.at(kLoading).writes, (std::vector<float>{1.0f, 0.0f}));
    mUndo.Redo();
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.2f);
    // The replay of a load that fails says so.
    mUndo.Clear();
    Call(manager, "LoadPresetFromResourcesFolder", "bad.xml");
    ASSERT_EQ(mUndo.mEntries.size(), 1u);
    EXPECT_FALSE(mUndo.mEntries[0].redo());
    EXPECT_TRUE(mUndo.mEntries[0].undo());
    // A restore stops at the first value that fails.
    mUndo.Clear();
    mModel.mParams.at(kCutoff).value = 0.4f;
    mModel.mParams.at(kWave).items = {"saw"};
    Call(manager, "LoadPresetFromResourcesFolder", "good.xml");
    mModel.mParams.at(kWave).items = {};
    EXPECT_FALSE(mUndo.mEntries[0].undo());
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.2f);
}

TEST_F(MiniPresetManagerTest, FoldersAreJoinedAsPathsAndNeverLeft)
{
    MiniPresetManager& manager = BuildWithSamples();
    Write((mFolder / "samples" / "s.xml").string(), R"(<param key="cut" value="0.35"/>)");
    Call(manager, "LoadPresetFromSampleFolder", "s.xml");
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.35f);
    EXPECT_EQ(manager.GetLastError(), "");

    Write((mFolder / "outside.xml").string(), R"(<param key="cut" value="0.95"/>)");
    for (const auto& [slot, argument] : std::vector<std::pair<std::string, std::string>>{
             {"LoadPresetFromSampleFolder", "../outside.xml"},
             {"LoadPresetFromResourcesFolder", "../outside.xml"},
             {"LoadPreset", (mFolder / "outside.xml").string()},
             {"LoadPreset", (mFolder / "res" / ".." / "outside.xml").string()}})
    {
        Call(manager, slot, argument);
        EXPECT_FLOAT_EQ(Value(kCutoff), 0.35f) << slot << " " << argument;
        EXPECT_THAT(manager.GetLastError(), ::testing::EndsWith("File could not be opened.")) << argument;
    }
    Call(manager, "SavePreset", (mFolder / "written.xml").string());
    EXPECT_FALSE(fs::exists(mFolder / "written.xml"));
    EXPECT_THAT(manager.GetLastError(), ::testing::EndsWith("File could not be written on disk."));
    EXPECT_EQ(manager.SaveInternal(Res("inside.xml")), MiniPresetManager::kSuccess);
}

TEST_F(MiniPresetManagerTest, DataValuesKeepTheirForm)
{
    MiniPresetManager& manager = BuildWithSamples();
    const std::string folder = (mFolder / "samples").string();
    const std::string sample = folder + "/drums/kick.wav";
    mModel.mParams.at(kSample).data.assign(sample.begin(), sample.end());
    ASSERT_EQ(manager.SaveInternal(Res("sample.xml")), MiniPresetManager::kSuccess);
    std::ifstream saved(Res("sample.xml"));
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // Kept relative to the sample folder, without "normalized".
    EXPECT_THAT(text, HasSubstr(R"(<param key="sample" value="/drums/kick.wav"/>)"));
    mModel.mParams.at(kSample).data.clear();
    ASSERT_EQ(manager.ReadFile(Res("sample.xml")), MiniPresetManager::kSuccess);
    const std::vector<std::uint8_t> loaded = Data(kSample);
    EXPECT_EQ(std::string(loaded.begin(), loaded.end()), sample);
    Write(Res("long.xml"), R"(<param key="sample" value=")" + std::string(400, 'x') + R"("/>)");
    ASSERT_EQ(manager.ReadFile(Res("long.xml")), MiniPresetManager::kSuccess);
    EXPECT_EQ(Data(kSample).size(), MiniPresetManager::kMaxPathBytes);

    MiniPresetManager& blobs = Build("");
    mModel.ChangeIndex(kMode, 1);
    Write(Res("short.xml"), R"(<param key="blob" value="AQID"/>)");
    ASSERT_EQ(blobs.ReadFile(Res("short.xml")), MiniPresetManager::kSuccess);
    EXPECT_EQ(Data(kBlob), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(MiniPresetManagerTest, TheLoadParameterLoadsUnlessAPresetIsLoading)
{
    MiniPresetManager& manager = Build(R"(load="file")");
    Write(Res("by-param.xml"), R"(<param key="cut" value="0.15"/>)");
    const std::string path = Res("by-param.xml");
    mPresets.mLoading = true;
    mModel.ChangeData(kFile, std::vector<std::uint8_t>(path.begin(), path.end()));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.5f);
    EXPECT_EQ(manager.GetCurrentPath(), path);
    mPresets.mLoading = false;
    mModel.ChangeData(kFile, std::vector<std::uint8_t>(path.begin(), path.end()));
    EXPECT_FLOAT_EQ(Value(kCutoff), 0.15f);
}

TEST_F(MiniPresetManagerTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(load="cutoff")", "",
         "[MiniPresetManager] Load param should be a data representing a file path. [mini]"},
        {"", R"(<param key="a" name="cutoff"/><param key="a" name="wave"/>)",
         "[MiniPresetManager] Key: a already found. [mini]"},
        {"", R"(<param name="cutoff"/>)", "Attribute (key) required not defined"},
        {"", R"(<param key="a"/>)", "Attribute (name) required not defined"},
        {"", R"(<param key="a" name="ghost"/>)", "[MiniPresetManager] Unknown parameter ghost [mini]"},
        {"", R"(<condition param="mode"><param key="a" name="cutoff"/></condition>)",
         "[MiniPresetManager] Condition values are undefined."},
        {"", R"(<condition param="cutoff" value="x"/>)",
         "[MiniPresetManager] Condition parameter must be discrete: cutoff [mini]"},
        {"", R"(<condition param="mode" value="poly" value1="chord"/>)", ""},
        {"", R"(<condition param="mode" value1="poly" value2="chord"/>)",
         "[MiniPresetManager] Condition value chord not valid for parameter mode [mini]"},
        {"", R"(<condition value="poly"/>)", "Attribute (param) required not defined"},
    };
    for (const auto& entry : cases)
    {
        const std::string error = ErrorOf([&] { Build(entry.attributes, entry.children); });
        if (entry.error.empty())
            EXPECT_THAT(error, ::testing::IsEmpty()) << entry.children;
        else
            EXPECT_THAT(error, StartsWith(entry.error)) << entry.children;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
