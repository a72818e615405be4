// The plug-in preset manager's operations that reach the instrument: the
// editor's builders, part switching, macros, slot settings, the NKS dump,
// imported files and the session statistics.
#include "PresetTestSupport.h"
#include "QuietPresetHost.h"
#include "QuietPresetManager.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace
{
using namespace PresetTest;

constexpr std::int32_t kPartsHost = 60;
constexpr std::uint32_t kInternalBit = 0x80000000u;

/// Records what the manager asks of the instrument and answers from its fields.
class InstrumentHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int kind) override { mCalls.push_back("undo begin " + std::to_string(kind)); }
    void AfterPresetLoad() override { mCalls.push_back("undo end"); }
    void CancelPresetLoad() override { mCalls.push_back("undo drop"); }
    void OnPresetValuesApplied() override {}
    void SetPresetModeParam(int part, bool multi) override
    {
        mCalls.push_back("mode " + std::to_string(part) + (multi ? " multi" : " single"));
    }

    void BuildSlotGui(int part) override { mCalls.push_back("gui " + std::to_string(part)); }
    void SetMacroCurrentPart(int part) override { mCalls.push_back("macro part " + std::to_string(part)); }
    bool IsMacroMappingActive() const override { return mMappingActive; }
    void SetMacroMappingActive(bool on) override
    {
        mMappingActive = on;
        mCalls.push_back(on ? "mapping on" : "mapping off");
    }
    bool GenerateMacros(int which, const std::optional<int>& macro) override
    {
        mCalls.push_back("generate " + std::to_string(which) + " " +
                         (macro ? std::to_string(*macro) : "all"));
        return mGenerateResult;
    }
    void LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override
    {
        mCalls.push_back("load slot " + std::to_string(slot) + " " +
                         (request ? std::to_string(*request) : "none"));
    }
    bool FixMacroMappings(int slot, unsigned macro) override
    {
        mCalls.push_back("fix " + std::to_string(slot) + " " + std::to_string(macro));
        return mGenerateResult;
    }
    void SetProcessCachedValue(std::int32_t id, float value) override
    {
        mCalls.push_back("cache " + std::to_string(id) + " " + std::to_string(value));
    }
    bool HasMacroMapping(int table, int page) const override { return mMapped.count({table, page}) != 0; }
    ParamMappability GetParamMappability(std::int32_t instrument, std::uint32_t paramId) const override
    {
        mCalls.push_back("mappability " + std::to_string(instrument) + " " + std::to_string(paramId));
        return mMappability;
    }

    bool ApplyPresetData(PresetData& data, bool takeModifiedMark) override
    {
        mCalls.push_back("apply " + data.mId.mName + (takeModifiedMark ? " marked" : ""));
        return true;
    }
    PresetData GetCurrentPresetData() const override
    {
        PresetData live;
        live.mId.mName = "Live";
        return live;
    }
    bool CanReadInstrument(std::int32_t instrument) const override { return instrument != 77; }
    bool HasActiveSlot() const override { return true; }
    bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        const auto found = mTexts.find({slot, key});
        if (found == mTexts.end())
            return false;
        out = found->second;
        return true;
    }
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override
    {
        mTexts[{slot, key}] = value;
    }
    std::optional<float> GetSlotValueSetting(const std::string& key, unsigned slot) const override
    {
        const auto found = mValues.find({slot, key});
        return found == mValues.end() ? std::nullopt : std::optional<float>(found->second);
    }
    void SetSlotValueSetting(const std::string& key, float value, unsigned slot) override
    {
        mValues[{slot, key}] = value;
    }
    void SaveSlotPreferences(unsigned slot) override
    {
        mCalls.push_back("save prefs " + std::to_string(slot));
    }
    void DumpNksInfo() override { mCalls.push_back("nks"); }

    bool mMappingActive = false;
    bool mGenerateResult = true;
    std::set<std::pair<int, int>> mMapped;
    ParamMappability mMappability;
    std::map<std::pair<unsigned, std::string>, std::string> mTexts;
    std::map<std::pair<unsigned, std::string>, float> mValues;
    mutable std::vector<std::string> mCalls;
};

/// A manager with the instrument attached (detached again before either goes).
struct HostedManager
{
    HostedManager() { mManager.SetHost(&mHost); }
    ~HostedManager() { mManager.SetHost(nullptr); }
    InstrumentHost mHost;
    PresetManager mManager;
};

PresetData Preset(std::int32_t instrument, std::int32_t mode)
{
    PresetData preset;
    preset.mId.mName = "Stack";
    preset.mId.mPack = "Pack";
    preset.mId.mInstrumentId = instrument;
    preset.mId.mMode = mode;
    return preset;
}

TEST(PresetManagerHost, WithoutInstrumentEveryOperationIsNeutral)
{
    PresetManager manager;
    IPresetManager& base = manager;
    EXPECT_EQ(base.GetUIBuilder(), nullptr);
    EXPECT_EQ(base.CreateUIBuilder(1, nullptr), nullptr);
    EXPECT_FALSE(base.GenerateMacros(1, std::nullopt));
    EXPECT_TRUE(base.LoadCurrentMappingSlot(1, 2));
    EXPECT_FALSE(base.HasMacroAssignments());
    PresetData data = Preset(5, 0);
    EXPECT_FALSE(base.ApplyPresetDataToController(data, true));
    EXPECT_TRUE(base.GetCurrentPresetData().mId.mName.empty());
    EXPECT_FALSE(base.CanLoadInstrument(5));
    EXPECT_FALSE(base.HasActiveSlot());
    EXPECT_EQ(base.GetUndoSystemGetter(), nullptr);
    manager.SetProcessCachedValue(1000004, 0.5f); // nothing to store it in
    std::string text = "unchanged";
    int index = 7;
    base.SetSlotDataValue("MidiController", std::string("Keys"), true, 0);
    base.SetSlotParamValue("Octave", 2.0f, true, 0);
    EXPECT_FALSE(base.GetSlotSetting("MidiController", text, 0));
    EXPECT_FALSE(base.GetSlotSettingIndex("Octave", index, 0));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(index, 7);
    base.DumpNksInfo();
    base.SetCurrentPart(2);
    EXPECT_EQ(base.GetCurrentPart(), 2);

    // The interface's own defaults, for a manager that is not the plug-in's.
    Testing::QuietPresetManager plain;
    EXPECT_TRUE(plain.GenerateMacros(0, std::nullopt));
    EXPECT_TRUE(plain.ApplyPresetDataToController(data, false));
    EXPECT_FALSE(plain.CanLoadInstrument(5));
}

TEST(PresetManagerHost, PartSwitchingBuildsThePartAndEndsMacroAssignmentAtTheTop)
{
    const struct
    {
        const char* mLabel;
        int mPart;
        bool mMappingActive;
        std::vector<std::string> mCalls;
    } cases[] = {
        {"a part gets its GUI and macros", 1, false, {"gui 1", "macro part 1"}},
        {"a part keeps the assignment mode", 2, true, {"gui 2", "macro part 2"}},
        {"the top level ends the assignment mode", 0, true, {"macro part 0", "mapping off"}},
        {"the top level without assignment", 0, false, {"macro part 0"}},
    };
    for (const auto& c : cases)
    {
        HostedManager hosted;
        hosted.mHost.mMappingActive = c.mMappingActive;
        hosted.mManager.SetCurrentPart(c.mPart);
        EXPECT_EQ(hosted.mManager.GetCurrentPart(), c.mPart) << c.mLabel;
        EXPECT_EQ(hosted.mHost.mCalls, c.mCalls) << c.mLabel;
    }
    // A caller that already shows the part and edits its macros only records it.
    HostedManager hosted;
    hosted.mHost.mMappingActive = true;
    hosted.mManager.RecordCurrentPart(0);
    EXPECT_EQ(hosted.mManager.GetCurrentPart(), 0);
    EXPECT_TRUE(hosted.mHost.mCalls.empty());
    EXPECT_TRUE(hosted.mHost.mMappingActive);
    // The macro manager's cached values go to the instrument, which hands them to its audio side.
    hosted.mManager.SetProcessCachedValue(1000004, 0.5f);
    EXPECT_EQ(hosted.mHost.mCalls, std::vector<std::string>{"cache 1000004 0.500000"});
}

TEST(PresetManagerHost, MacroGenerationAndSlotReloadReachTheMacroManager)
{
    HostedManager hosted;
    IPresetManager& manager = hosted.mManager;
    EXPECT_TRUE(manager.GenerateMacros(1, std::nullopt));
    hosted.mHost.mGenerateResult = false; // e.g. a macro number beyond the macros
    EXPECT_FALSE(manager.GenerateMacros(2, 9));
    // Reloading a slot always answers true, whatever the macro manager did.
    EXPECT_TRUE(manager.LoadCurrentMappingSlot(2, 3));
    EXPECT_TRUE(manager.LoadCurrentMappingSlot(0, std::nullopt));
    EXPECT_EQ(hosted.mHost.mCalls, (std::vector<std::string>{"generate 1 all", "generate 2 9",
                                                             "load slot 2 3", "load slot 0 none"}));
    // The repair of a macro answers what the macro manager did; the values the
    // macro manager keeps for the audio side reach the instrument through the interface.
    hosted.mHost.mCalls.clear();
    EXPECT_FALSE(manager.FixMacroMappings(1, 2));
    hosted.mHost.mGenerateResult = true;
    EXPECT_TRUE(manager.FixMacroMappings(0, 3));
    manager.SetProcessCachedValue(4, 0.25f);
    EXPECT_EQ(hosted.mHost.mCalls, (std::vector<std::string>{"fix 1 2", "fix 0 3", "cache 4 0.250000"}));
    PresetManager alone;
    EXPECT_FALSE(static_cast<IPresetManager&>(alone).FixMacroMappings(0, 0)) << "no instrument";
}

TEST(PresetManagerHost, MacroAssignmentsCountThePartsTablesOnlyForThePartsHost)
{
    const struct
    {
        const char* mLabel;
        std::int32_t mInstrument;
        std::set<std::pair<int, int>> mMapped;
        bool mExpected;
    } cases[] = {
        {"nothing mapped", kPartsHost, {}, false},
        {"first table, last page", 5, {{0, 3}}, true},
        {"first table, first page, parts host", kPartsHost, {{0, 0}}, true},
        {"a part's table of the parts host", kPartsHost, {{2, 1}}, true},
        {"a part's table of another instrument", 5, {{1, 0}, {2, 3}}, false},
        {"another host instrument keeps one table", 1, {{1, 2}}, false},
    };
    for (const auto& c : cases)
    {
        HostedManager hosted;
        hosted.mManager.SetCurrentPreset(Preset(c.mInstrument, 0), "/presets/Stack", 0);
        hosted.mHost.mMapped = c.mMapped;
        EXPECT_EQ(hosted.mManager.HasMacroAssignments(), c.mExpected) << c.mLabel;
    }
}

TEST(PresetManagerHost, AnEditMacrosCannotFollowTurnsThePartsHostSingleIntoAMulti)
{
    using Mappability = PresetManager::IHost::ParamMappability;
    const struct
    {
        const char* mLabel;
        std::int32_t mInstrument;
        std::int32_t mMode;
        std::uint32_t mParamId;
        Mappability mMappability;
        bool mLoading;
        bool mAsked;
        std::int32_t mModeAfter;
    } cases[] = {
        {"not mappable", kPartsHost, 0, 12, {false, 1}, false, true, 1},
        {"mapped once per part", kPartsHost, 0, 12, {true, 4}, false, true, 1},
        {"an internal parameter of slot 0", kPartsHost, 0, kInternalBit | 3, {false, 1}, false, true, 1},
        {"mappable", kPartsHost, 0, 12, {true, 1}, false, true, 0},
        {"a part's parameter", kPartsHost, 0, 1000012, {false, 1}, false, false, 0},
        {"an internal parameter of a part",
         kPartsHost,
         0,
         kInternalBit | 2000003,
         {false, 1},
         false,
         false,
         0},
        {"already a multi", kPartsHost, 1, 12, {false, 1}, false, false, 1},
        {"another host instrument", 1, 0, 12, {false, 1}, false, false, 0},
        {"this instrument", 5, 0, 12, {false, 1}, false, false, 0},
        {"during a load the conversion is refused", kPartsHost, 0, 12, {false, 1}, true, true, 0},
    };
    for (const auto& c : cases)
    {
        HostedManager hosted;
        hosted.mManager.SetCurrentPreset(Preset(c.mInstrument, c.mMode), "/presets/Stack", 0);
        hosted.mHost.mMappability = c.mMappability;
        hosted.mHost.mCalls.clear();
        hosted.mManager.GetLoadingFlag(0) = c.mLoading ? 1 : 0;
        LogCapture log;
        hosted.mManager.PartParameterChanged(static_cast<std::int32_t>(c.mParamId), 0, -1);
        EXPECT_TRUE(hosted.mManager.IsCurrentPresetEdited()) << c.mLabel;
        EXPECT_EQ(hosted.mManager.GetCurrentPreset().mId.mMode, c.mModeAfter) << c.mLabel;
        const std::string asked = "mappability 60 " + std::to_string(c.mParamId);
        EXPECT_EQ(hosted.mHost.mCalls == std::vector<std::string>{asked}, c.mAsked) << c.mLabel;
        EXPECT_EQ(log.Contains("Cannot convert to multi during a preset load"), c.mLoading) << c.mLabel;
        hosted.mManager.GetLoadingFlag(0) = 0;
    }
}

TEST(PresetManagerHost, SlotSettingsAreStoredPerSlotAndSavedWhenAsked)
{
    HostedManager hosted;
    IPresetManager& manager = hosted.mManager;
    manager.SetSlotDataValue("MidiController", std::string("Keys 49"), false, 1);
    const std::string copied = "Pads";
    manager.SetSlotDataValue("MidiController", copied, true, 2);
    manager.SetSlotParamValue("Octave", 2.0f, true, 1);
    EXPECT_EQ(hosted.mHost.mCalls, (std::vector<std::string>{"save prefs 2", "save prefs 1"}));

    std::string text;
    EXPECT_TRUE(manager.GetSlotSetting("MidiController", text, 1));
    EXPECT_EQ(text, "Keys 49");
    EXPECT_TRUE(manager.GetSlotSetting("MidiController", text, 2));
    EXPECT_EQ(text, "Pads");
    EXPECT_FALSE(manager.GetSlotSetting("MidiController", text, 0));
    EXPECT_FALSE(manager.GetSlotSetting("midicontroller", text, 1)); // exact keys only

    // A number setting read as an index is its nearest whole number.
    const struct
    {
        const char* mLabel;
        float mValue;
        bool mFound;
        int mIndex;
    } indexes[] = {
        {"whole", 2.0f, true, 2},
        {"rounded up", 2.6f, true, 3},
        {"rounded down", 2.4f, true, 2},
        {"negative", -1.0f, true, -1},
        {"huge", 1.0e30f, true, 2000000000},
        {"not a number", std::nanf(""), false, 0},
        {"infinite", std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const auto& c : indexes)
    {
        manager.SetSlotParamValue("Index", c.mValue, false, 0);
        int index = 0;
        EXPECT_EQ(manager.GetSlotSettingIndex("Index", index, 0), c.mFound) << c.mLabel;
        EXPECT_EQ(index, c.mIndex) << c.mLabel;
    }
    int index = 5;
    EXPECT_FALSE(manager.GetSlotSettingIndex("Missing", index, 0));
    EXPECT_EQ(index, 5);
}

TEST(PresetManagerHost, StateBuildersAndNksGoToTheInstrument)
{
    HostedManager hosted;
    IPresetManager& manager = hosted.mManager;
    PresetData data = Preset(5, 0);
    EXPECT_TRUE(manager.ApplyPresetDataToController(data, true));
    EXPECT_EQ(manager.GetCurrentPresetData().mId.mName, "Live");
    manager.DumpNksInfo();
    EXPECT_EQ(hosted.mHost.mCalls, (std::vector<std::string>{"apply Stack marked", "nks"}));
    EXPECT_TRUE(manager.HasActiveSlot());

    const struct
    {
        std::int32_t mInstrument;
        bool mExpected;
    } instruments[] = {{0, false}, {5, true}, {60, true}, {77, false}};
    for (const auto& c : instruments)
        EXPECT_EQ(manager.CanLoadInstrument(c.mInstrument), c.mExpected) << c.mInstrument;
    // No builder without an editor.
    EXPECT_EQ(manager.GetUIBuilder(), nullptr);
    EXPECT_EQ(manager.CreateUIBuilder(1, nullptr), nullptr);
}

TEST(PresetManagerHost, ImportedFilesGoThroughTheAdjuster)
{
    PresetManager manager;
    PresetData preset = Preset(5, 0);
    std::vector<FileToImport> files{{"Samples/kick.wav", "RIFF"}};

    // Without an adjuster the import keeps the files as they came.
    manager.GetImportAdjuster()(preset, files);
    EXPECT_EQ(files.at(0).mPath, "Samples/kick.wav");

    manager.SetImportAdjuster(
        [](PresetData& adjusted, std::vector<FileToImport>& list)
        {
            adjusted.mData["Sample"] = "User/kick.wav";
            list.at(0).mPath = "User/kick.wav";
        });
    manager.GetImportAdjuster()(preset, files);
    EXPECT_EQ(files.at(0).mPath, "User/kick.wav");
    EXPECT_EQ(preset.mData.at("Sample"), "User/kick.wav");
    manager.SetImportAdjuster({});
    files.at(0).mPath = "Samples/snare.wav";
    manager.AdjustImportedFiles(preset, files, 0);
    EXPECT_EQ(files.at(0).mPath, "Samples/snare.wav");
}

TEST(PresetManagerHost, SessionStatisticsAreMergedAndEventsCarryTheirContent)
{
    PresetManager manager;
    IPresetManager& base = manager;
    base.MergeSessionStatistics({{"session_data", {{"AppName", "Tarvex3"}, {"rev", 2}, {"host", "Test"}}}});
    base.MergeSessionStatistics({{"session_data", {{"host", nullptr}, {"wrapper", "VST3"}}}});
    base.AddUsageEventWithContent("Browser", "Load", {{"Preset", "Stack"}}, 3);
    const nlohmann::json& document = manager.GetUsageStatistics().GetDocument();
    EXPECT_EQ(document.at("session_data"),
              (nlohmann::json{{"AppName", "Tarvex3"}, {"rev", 2}, {"wrapper", "VST3"}}));
    ASSERT_EQ(document.at("Events").size(), 1u);
    const nlohmann::json& event = document.at("Events").at(0);
    EXPECT_EQ(event.at("Preset"), "Stack");
    EXPECT_EQ(event.at("Event"), "Load");
    EXPECT_EQ(event.at("Category"), "Browser");
    EXPECT_EQ(event.at("rev"), 3);
}

/// One parameter, "Cutoff", that the saved presets carry.
class OneParamWrapper : public IPresetParamWrapper
{
public:
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData& preset, ParamId, int) override { preset.mParams["Cutoff"] = 0.25f; }
    std::string GetParamTitle(ParamId) override { return "Cutoff"; }
    std::string GetParamKey(ParamId) override { return "Cutoff"; }
    int GetParamChildIndex(ParamId) override { return -1; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {1}; }
};

class CountingListener : public IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override { ++mChanges; }
    int mChanges = 0;
};

TEST(PresetManagerHost, SavingUnderANewIdentityIsOneUndoStepAndTellsTheListeners)
{
    const struct
    {
        const char* mLabel;
        std::string mName;
        std::string mPack;
        bool mMakeCurrent;
        std::vector<std::string> mCalls;
        std::string mCurrentName;
        int mChanges;
    } cases[] = {
        {"a new name",
         "Brighter",
         "Pack",
         true,
         {"undo begin 0", "mode 0 single", "undo end"},
         "Brighter",
         1},
        {"a new pack", "Stack", "Mine", true, {"undo begin 0", "mode 0 single", "undo end"}, "Stack", 1},
        {"the same identity: no undo step", "Stack", "Pack", true, {"mode 0 single"}, "Stack", 1},
        {"not made current", "Brighter", "Pack", false, {}, "Stack", 0},
    };
    for (const auto& c : cases)
    {
        TempFolder folder;
        HostedManager hosted;
        PresetManager& manager = hosted.mManager;
        manager.SetPresetsFolder(folder.Path().string());
        manager.SetPresetParamWrapper(std::make_unique<OneParamWrapper>(&manager));
        manager.SetCurrentPreset(Preset(5, 0), "/presets/Stack", 0);
        manager.PartParameterChanged(1, 0, -1);
        hosted.mHost.mCalls.clear();
        CountingListener listener;
        manager.AddListener(&listener);

        PresetData identity = Preset(5, 0);
        identity.mId.mName = c.mName;
        identity.mId.mPack = c.mPack;
        identity.mId.mType = "Bass";
        ASSERT_TRUE(manager.SavePreset(identity, 0, c.mMakeCurrent)) << c.mLabel;
        EXPECT_EQ(hosted.mHost.mCalls, c.mCalls) << c.mLabel;
        EXPECT_EQ(manager.GetCurrentPreset().mId.mName, c.mCurrentName) << c.mLabel;
        EXPECT_EQ(listener.mChanges, c.mChanges) << c.mLabel;
        EXPECT_EQ(manager.IsCurrentPresetEdited(), !c.mMakeCurrent) << c.mLabel;
        if (c.mMakeCurrent)
        {
            EXPECT_EQ(manager.GetCurrentPreset().mParams.at("Cutoff"), 0.25f) << c.mLabel;
            EXPECT_TRUE(boost::filesystem::exists(manager.GetCurrentPresetPath())) << c.mLabel;
        }
        manager.RemoveListener(&listener);
    }
}

TEST(PresetManagerHost, RefreshingTheBrowserNeedsTheBrowser)
{
    PresetManager manager;
    try
    {
        manager.RefreshBrowser();
        FAIL() << "no browser: the refresh must throw";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
    }
}

} // namespace
