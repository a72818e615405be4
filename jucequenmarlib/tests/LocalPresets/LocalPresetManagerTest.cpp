// The local preset action built from descriptions: its lists, loads, saves,
// deletes, slots, names and declaration errors, on a parameter model.

#include <gmock/gmock.h>

#include "LocalPresetTestSupport.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/Slots.h"
#include "Preset/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "../Preset/QuietPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr float kTolerance = 1e-5f;

/// Records the loading signal's values; may run a load of its own inside one.
class LoadingWatcher : public DeclarativeUI::Slots
{
public:
    explicit LoadingWatcher(LocalPresetManager& manager) : mManager(manager)
    {
        RegisterSlot<int>("Seen", std::function<void(int)>(
                                      [this](int value)
                                      {
                                          mValues.push_back(value);
                                          if (mNestedLoad && value == 1)
                                              mNestedResults.push_back(mManager.LoadPreset(0, 0));
                                      }));
        EXPECT_TRUE(DeclarativeUI::SignalConnector(mManager, *this)
                        .Connect(LocalPresetManager::kLoadingSignal, "Seen"));
    }
    ~LoadingWatcher() override { EndConnections(); }

    LocalPresetManager& mManager;
    std::vector<int> mValues;
    bool mNestedLoad = false;
    std::vector<bool> mNestedResults;
};

TEST_F(LocalPresetTest, ListsFactoryThenUserPresetsWithDefaultFirst)
{
    for (const char* name : {"Factory/b.xx", "Factory/Default.xx", "Factory/a.xx", "Factory/C.xx",
                             "Factory/d.XX", "User/u.xx", "Factory/Sub/x.xx"})
        WriteFile(name, Preset("Factory", 0, ""));
    LocalPresetManager& manager = BuildFilter();
    EXPECT_THAT(manager.GetFactoryPresets(), ElementsAre("Default", "C", "a", "b"));
    EXPECT_THAT(manager.GetUserPresets(), ElementsAre("u"));

    EXPECT_EQ(manager.GetPresetPathFromIdx(4), (PresetFolder() / "User" / "u.xx").string());
    EXPECT_EQ(manager.GetPresetPathFromIdx(5), "");
    EXPECT_EQ(manager.GetLastError(), LocalPresetManager::kFileNotFound);
    EXPECT_EQ(manager.GetErrorText(), "File not found.");
    EXPECT_EQ(manager.GetPresetNameFromIdx(5), "");

    // Without its Factory folder nothing is listed, not even the user presets.
    std::filesystem::remove_all(PresetFolder() / "Factory");
    manager.RefreshPresetLists();
    EXPECT_TRUE(manager.GetFactoryPresets().empty());
    EXPECT_TRUE(manager.GetUserPresets().empty());
}

TEST_F(LocalPresetTest, ShowsPresetsOneSubfolderDownAndLoadsThem)
{
    WriteFile("Factory/b.xx", Preset("Factory", 0, ""));
    WriteFile("Factory/Sub/x.xx", Preset("Factory", 1, R"(<param id="0" value="0.750000"/>)"));
    LocalPresetManager& manager = BuildFilter(R"(show-subfolders="1")");
    ASSERT_THAT(manager.GetFactoryPresets(), ElementsAre("b", "Sub/x"));
    EXPECT_EQ(manager.GetPresetNameFromIdx(1), "x");
    ASSERT_TRUE(manager.LoadPreset(1, 0));
    EXPECT_NEAR(Value(kCutoff), 0.75f, kTolerance);
    EXPECT_EQ(manager.GetTargetPresetNames()[0], "x");
}

TEST_F(LocalPresetTest, SavesAndLoadsEveryKindOfValue)
{
    LocalPresetManager& manager = BuildFilter(R"(verbose-save="true")");
    manager.SetSamplesFolder("/samples/");
    mModel.mParams[kCutoff].value = 0.25f;
    mModel.mParams[kMode].value = 0.9f;
    mModel.mParams[kBlob].data = {1, 2, 3, 250};
    mModel.SetText(kSample, "/samples/drums/kick.wav");
    mModel.mParams[kDrive].value = 0.5f;

    ASSERT_TRUE(manager.SavePreset("Mine", 0, true));
    const std::string file = ReadFile("User/Mine.xx");
    EXPECT_THAT(file, HasSubstr(R"(<protection flag="User")"));
    EXPECT_THAT(file, HasSubstr(R"(nb-params="5")"));
    EXPECT_THAT(file, HasSubstr(R"(param-name="cutoff" mapped-value="25.000000" id="0" value="0.250000")"));
    EXPECT_THAT(file, HasSubstr(R"(param-name="mode" mapped-value="HP" id="1")"));
    EXPECT_THAT(file, HasSubstr(R"(param-name="blob" id="2" value="AQID+g==")"));
    EXPECT_THAT(file, HasSubstr(R"(id="3" value="drums/kick.wav")"));
    EXPECT_THAT(file, ::testing::Not(HasSubstr("meter")));
    EXPECT_THAT(manager.GetUserPresets(), ElementsAre("Mine"));
    EXPECT_EQ(mModel.Text(kName), "Mine");

    mModel.mParams[kCutoff].value = 1.0f;
    mModel.mParams[kBlob].data = {0, 0, 0, 0};
    mModel.SetText(kSample, "");
    LoadingWatcher watcher(manager);
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_NEAR(Value(kCutoff), 0.25f, kTolerance);
    EXPECT_THAT(mModel.mParams[kBlob].data, ElementsAre(1, 2, 3, 250));
    EXPECT_EQ(mModel.Text(kSample), "/samples/drums/kick.wav");
    EXPECT_THAT(watcher.mValues, ElementsAre(1, 0));
    EXPECT_EQ(manager.GetCurrentPreset(), 0u);
    EXPECT_EQ(manager.GetErrorText(), "No error.");

    // A second save of the name is refused when asked, and allowed otherwise.
    EXPECT_FALSE(manager.SavePreset("Mine", 0, true));
    EXPECT_EQ(manager.GetLastError(), LocalPresetManager::kPresetExists);
    EXPECT_TRUE(manager.SavePreset("Mine", 0, false));
}

TEST_F(LocalPresetTest, SamplePathOutsideTheSamplesFolderIsSavedEmpty)
{
    LocalPresetManager& manager = BuildFilter();
    manager.SetSamplesFolder("/samples/");
    mModel.SetText(kSample, "/elsewhere/kick.wav");
    ASSERT_TRUE(manager.SavePreset("Out", 0, true));
    EXPECT_THAT(ReadFile("User/Out.xx"), HasSubstr(R"(id="3" value="")"));
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_EQ(mModel.Text(kSample), "");
}

struct LoadCase
{
    const char* what;
    std::string content;
    bool loaded;
    int error;
    float cutoff;
    float drive;
};

TEST_F(LocalPresetTest, LoadsOrRefusesFilesAsTheyAre)
{
    // List positions: 0 cutoff, 1 mode, 2 blob, 3 sample, 4 drive (the meter is output-only).
    const std::vector<LoadCase> cases = {
        {"count above the elements",
         Preset("User", 3, R"(<param id="0" value="0.9"/><param id="4" value="0.9"/>)"), false,
         LocalPresetManager::kCorruptedFile, 0.3f, 0.3f},
        {"no size", R"(<rootnode><param id="0" value="0.9"/></rootnode>)", false,
         LocalPresetManager::kCorruptedFile, 0.3f, 0.3f},
        {"size without count", R"(<rootnode><size/></rootnode>)", false, LocalPresetManager::kCorruptedFile,
         0.3f, 0.3f},
        {"not XML", "<rootnode><size", false, LocalPresetManager::kCannotOpenFile, 0.3f, 0.3f},
        {"no rootnode", R"(<other><size nb-params="0"/></other>)", false, LocalPresetManager::kCannotOpenFile,
         0.3f, 0.3f},
        {"param without value", Preset("User", 1, R"(<param id="0"/>)"), false, LocalPresetManager::kNoError,
         0.3f, 0.3f},
        // Uncovered positions (from the count on) go back to their defaults.
        {"param without id", Preset("User", 1, R"(<param value="0.9"/>)"), true, 0, 0.9f, 0.1f},
        {"id beyond the list",
         Preset("User", 2, R"(<param id="0" value="0.8"/><param id="40" value="0.2"/>)"), true, 0, 0.8f,
         0.1f},
        {"negative id", Preset("User", 1, R"(<param id="-1" value="0.2"/>)"), true, 0, 0.3f, 0.1f},
        {"every position", Preset("User", 5, R"(<param id="4" value="0.7"/><param id="0" value="0.6"/>
            <param id="1" value="0"/><param id="2" value="AAAAAA=="/><param id="3" value=""/>)"),
         true, 0, 0.6f, 0.7f},
    };
    LocalPresetManager& manager = BuildFilter();
    for (const LoadCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        WriteFile("User/case.xx", test.content);
        manager.RefreshPresetLists();
        mModel.mParams[kCutoff].value = 0.3f;
        mModel.mParams[kDrive].value = 0.3f;
        LoadingWatcher watcher(manager);
        EXPECT_EQ(manager.LoadPreset(0, 0), test.loaded);
        EXPECT_EQ(manager.GetLastError(), test.error);
        EXPECT_NEAR(Value(kCutoff), test.cutoff, kTolerance);
        EXPECT_NEAR(Value(kDrive), test.drive, kTolerance);
        EXPECT_THAT(watcher.mValues, ElementsAre(1, 0));
        EXPECT_FALSE(manager.IsLoading());
    }
}

TEST_F(LocalPresetTest, BadDataIsLoggedAndLoadedAsFarAsItDecodes)
{
    WriteFile("User/bad.xx", Preset("User", 3, R"(<param id="0" value="0.5"/><param id="1" value="0"/>
        <param id="2" value="AQI*"/>)"));
    LocalPresetManager& manager = BuildFilter();
    mModel.mParams[kBlob].data = {9, 9, 9, 9};
    EXPECT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_THAT(mModel.mParams[kBlob].data, ElementsAre(0, 0, 0, 0));
    EXPECT_TRUE(Logged("Error while reading preset (bad data for param index 2 - name blob)"));
}

TEST_F(LocalPresetTest, PrioritaryParameterLeadsTheList)
{
    LocalPresetManager& manager = Build(R"(prioritary-param="1" verbose-save="1")",
                                        R"(<controlled-block><controlled name="A"/><controlled name="B"/>
                                           </controlled-block>)");
    ASSERT_TRUE(manager.SavePreset("Order", 0, true));
    const std::string file = ReadFile("User/Order.xx");
    const auto at = [&file](const char* name)
    { return file.find(std::string("param-name=\"") + name + "\""); };
    EXPECT_LT(at("b1"), at("a1"));
    EXPECT_LT(at("a1"), at("a0"));
    EXPECT_LT(at("a0"), at("b0"));
}

TEST_F(LocalPresetTest, HiddenControlsAreLeftOutWhenAsked)
{
    LocalPresetManager& manager = Build(R"(save-only-shown-targets="1")",
                                        R"(<controlled-block><controlled name="A"/><controlled name="B"/>
                                           <controlled param="drive"/></controlled-block>)");
    mControls[0]->setVisible(false);
    ASSERT_TRUE(manager.SavePreset("Shown", 0, true));
    const std::string file = ReadFile("User/Shown.xx");
    EXPECT_THAT(file, HasSubstr(R"(nb-params="3")"));
    EXPECT_THAT(file, HasSubstr(R"(id="2")"));
    EXPECT_THAT(file, HasSubstr(R"(id="4")"));
    EXPECT_THAT(file, ::testing::Not(HasSubstr(R"(id="0")")));
}

TEST_F(LocalPresetTest, TargetsAreSavedAloneOrAllTogether)
{
    const std::string targets = R"(<controlled-block><controlled name="A"/></controlled-block>
                                   <controlled-block><controlled name="B"/></controlled-block>)";
    LocalPresetManager& manager = Build("", targets);
    ASSERT_TRUE(manager.SavePreset("Second", 1, true));
    EXPECT_THAT(ReadFile("User/Second.xx"), HasSubstr(R"(nb-params="2")"));
    EXPECT_FALSE(manager.LoadPreset(0, 2));
    EXPECT_EQ(manager.GetLastError(), LocalPresetManager::kCannotLoadOrSaveParameters);
    EXPECT_FALSE(manager.SavePreset("Third", 2, true));
    EXPECT_EQ(manager.GetLastError(), LocalPresetManager::kCannotCreateFile);

    mBuilder.ClearActions();
    LocalPresetManager& all = Build(R"(save-all-targets="true")", targets);
    ASSERT_TRUE(all.SavePreset("Both", 1, true));
    EXPECT_THAT(ReadFile("User/Both.xx"), HasSubstr(R"(nb-params="4")"));
}

TEST_F(LocalPresetTest, NamesThatLeaveTheUserFolderAreRefused)
{
    LocalPresetManager& manager = BuildFilter();
    std::filesystem::create_directories(PresetFolder() / "User" / "Sub");
    const std::vector<std::pair<std::string, int>> cases = {
        {"", LocalPresetManager::kInvalidFileName},
        {"../escape", LocalPresetManager::kInvalidFileName},
        {"..", LocalPresetManager::kInvalidFileName},
        {"Sub/../../escape", LocalPresetManager::kInvalidFileName},
        {"/tmp/escape", LocalPresetManager::kInvalidFileName},
        {"a\\b", LocalPresetManager::kInvalidFileName},
        {"Sub/x/y", LocalPresetManager::kInvalidFileName},
        {"Sub/", LocalPresetManager::kInvalidFileName},
        {"Missing/x", LocalPresetManager::kCannotCreateFile},
    };
    for (const auto& [name, error] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager.SavePreset(name, 0, false));
        EXPECT_EQ(manager.GetLastError(), error);
    }
    EXPECT_FALSE(std::filesystem::exists(PresetFolder() / "escape.xx"));
    EXPECT_TRUE(manager.SavePreset("Sub/inner", 0, true));
    EXPECT_TRUE(std::filesystem::exists(PresetFolder() / "User" / "Sub" / "inner.xx"));
}

TEST_F(LocalPresetTest, DeletesOnlyPresetsNotProtectedAsFactory)
{
    WriteFile("Factory/userflag.xx", Preset("User", 0, ""));
    WriteFile("User/factoryflag.xx", Preset("Factory", 0, ""));
    LocalPresetManager& manager = BuildFilter();
    ASSERT_THAT(manager.GetFactoryPresets(), ElementsAre("userflag"));
    ASSERT_THAT(manager.GetUserPresets(), ElementsAre("factoryflag"));
    EXPECT_FALSE(manager.DeletePreset(1));
    EXPECT_EQ(manager.GetErrorText(), "Removing factory presets is not allowed.");
    EXPECT_TRUE(manager.DeletePreset(0));
    EXPECT_TRUE(manager.GetFactoryPresets().empty());
    EXPECT_FALSE(manager.DeletePreset(7));
    EXPECT_EQ(manager.GetLastError(), LocalPresetManager::kFileNotFound);
}

TEST_F(LocalPresetTest, SlotsStepThroughThePresets)
{
    LocalPresetManager& empty = BuildFilter();
    DeclarativeUI::SignalSlotEntry next;
    ASSERT_TRUE(empty.GetSlot("LoadNext", next));
    LoadingWatcher quiet(empty);
    boost::any_cast<std::function<void()>>(next.mValue)();
    EXPECT_TRUE(quiet.mValues.empty());
    mBuilder.ClearActions();

    for (const char* name : {"Factory/a.xx", "Factory/b.xx", "User/c.xx"})
        WriteFile(name, Preset("User", 1, R"(<param id="0" value="0.5"/>)"));
    LocalPresetManager& manager = BuildFilter();
    DeclarativeUI::SignalSlotEntry previous;
    DeclarativeUI::SignalSlotEntry index;
    ASSERT_TRUE(manager.GetSlot("LoadPrevious", previous));
    ASSERT_TRUE(manager.GetSlot("LoadNext", next));
    ASSERT_TRUE(manager.GetSlot("LoadIdx", index));
    boost::any_cast<std::function<void()>>(previous.mValue)();
    EXPECT_EQ(manager.GetCurrentPreset(), 2u);
    boost::any_cast<std::function<void()>>(next.mValue)();
    EXPECT_EQ(manager.GetCurrentPreset(), 0u);
    boost::any_cast<std::function<void(int)>>(index.mValue)(1);
    EXPECT_EQ(manager.GetCurrentPreset(), 1u);
    LoadingWatcher watcher(manager);
    boost::any_cast<std::function<void(int)>>(index.mValue)(-1);
    boost::any_cast<std::function<void(int)>>(index.mValue)(3);
    EXPECT_TRUE(watcher.mValues.empty());
    EXPECT_EQ(manager.GetCurrentPreset(), 1u);
}

TEST_F(LocalPresetTest, LoadRequestedDuringALoadIsRefusedSilently)
{
    WriteFile("User/one.xx", Preset("User", 1, R"(<param id="0" value="0.9"/>)"));
    LocalPresetManager& manager = BuildFilter();
    LoadingWatcher watcher(manager);
    watcher.mNestedLoad = true;
    EXPECT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_THAT(watcher.mNestedResults, ElementsAre(false));
    EXPECT_THAT(watcher.mValues, ElementsAre(1, 0));
}

TEST_F(LocalPresetTest, HandlersHearOfNameChangesAndUnlinkWhenGone)
{
    LocalPresetManager& manager = BuildFilter(R"(handler="Shower")");
    ASSERT_EQ(mShower->mLocalPresetManager, &manager);
    ASSERT_TRUE(manager.SavePreset("Named", 0, true));
    mModel.SetText(kName, "Elsewhere");
    manager.UpdateViewFromModel(kName);
    EXPECT_THAT(mShower->mNames, ::testing::Contains("0:Elsewhere"));
    EXPECT_EQ(manager.GetTargetPresetNames()[0], "Elsewhere");
    mShower.reset();
    EXPECT_TRUE(manager.GetHandlers().empty());
    manager.UpdateViewFromModel(kName);
}

class RecordingUndo : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int GetCurrentIndex() const override { return 0; }
    int GetNumTransactions() const override { return 0; }
    std::string GetTransactionName(int) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsPerformingUndoRedo() const override { return false; }
    void Clear() override {}
    void GoTo(int) override {}
    void BeginTransaction(const std::string& name, bool reverse) override
    {
        mCalls.push_back("begin " + name + (reverse ? " reversed" : ""));
    }
    void EndTransaction(bool merge) override { mCalls.push_back(merge ? "end merge" : "end"); }
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return false; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return false; }
    void SetTransactionUndoOrder(bool) override {}

    std::vector<std::string> mCalls;
};

class UndoPresetManager : public Testing::QuietPresetManager
{
public:
    IUndoSystem* GetUndoSystem() const override { return &mUndo; }
    mutable RecordingUndo mUndo;
};

TEST_F(LocalPresetTest, LoadIsOneUndoStep)
{
    UndoPresetManager presets;
    mRegistry.SetPresetManager(&presets);
    WriteFile("User/one.xx", Preset("User", 1, R"(<param id="0" value="0.9"/>)"));
    LocalPresetManager& manager = BuildFilter(R"(history-description="Filter" reverse-undo="1")");
    ASSERT_TRUE(manager.LoadPreset(0, 0));
    EXPECT_THAT(presets.mUndo.mCalls, ElementsAre("begin Filter one reversed", "end"));
    mBuilder.ClearActions();
    mRegistry.SetPresetManager(nullptr);
}

TEST_F(LocalPresetTest, DeclarationErrorsNameTheirCause)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<localpresetmanager title="x" path="P"/>)", "x: Attribute (extension) required not defined"},
        {R"(<localpresetmanager title="x" extension="xx"/>)", "x: Attribute (path) required not defined"},
        {R"(<localpresetmanager title="x" extension="xx" path=""/>)", "The preset path is empty."},
        {R"(<localpresetmanager title="x" extension="xx" path="P"><controlled-block><controlled/>
            </controlled-block></localpresetmanager>)",
         "x: controlled requires either 'name' or 'param' attribute."},
        {R"(<localpresetmanager title="x" extension="xx" path="P"><controlled-block>
            <controlled name="A" param="drive"/></controlled-block></localpresetmanager>)",
         "x: controlled can't have both 'name' and 'param' attribute."},
        {R"(<localpresetmanager title="x" extension="xx" path="P" handler="A"/>)",
         "[Local Preset Manager] Mandatory component A has wrong type. Must be a GuiHandler."},
        {R"(<localpresetmanager title="x" extension="xx" path="P" handler="Shower,Nobody"/>)",
         "[Local Preset Manager] Mandatory component Nobody not found. Must be a GuiHandler."},
        {R"(<localpresetmanager title="x" extension="xx" path="P" verbose-save="maybe"/>)",
         "Invalid argument for attribute verbose-save"},
    };
    for (const auto& [element, message] : cases)
    {
        SCOPED_TRACE(element);
        EXPECT_THAT(ErrorOf([&] { BuildActions("<actions>" + element + "</actions>"); }), HasSubstr(message));
    }
}

TEST_F(LocalPresetTest, ControlsAreFoundInSubtreesAndAmongActions)
{
    auto panel = std::make_unique<DeclarativeUI::SmartComponent>("Panel");
    panel->AddSmartChild(std::make_unique<BoundBox>("Inner", mModel, std::vector<int>{kDrive}));
    mRegistry.GetComponents()["Panel"] = mRoot->AddSmartChild(std::move(panel));
    BuildActions(R"(<actions><param_changed_notifier title="notify" param="cutoff"/></actions>)");
    LocalPresetManager& manager = Build(R"(verbose-save="1")",
                                        R"(<controlled-block><controlled name="Panel" recursive="true"/>
                                           <controlled name="notify"/><controlled name="Nowhere"/>
                                           </controlled-block>)");
    ASSERT_TRUE(manager.SavePreset("Tree", 0, true));
    const std::string file = ReadFile("User/Tree.xx");
    EXPECT_THAT(file, HasSubstr(R"(nb-params="2")"));
    EXPECT_THAT(file, HasSubstr(R"(param-name="drive" mapped-value="10.000000" id="0")"));
    EXPECT_THAT(file, HasSubstr(R"(param-name="cutoff" mapped-value="50.000000" id="1")"));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
