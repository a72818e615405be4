#include "QuietPresetHost.h"
#include "QuietPresetManager.h"
#include "PresetTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetSaving.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace PresetTest;
namespace fs = boost::filesystem;

class FakeDatabase : public IPresetDatabase
{
public:
    explicit FakeDatabase(fs::path folder) : mFolder(std::move(folder)) {}
    void AddPresetToDatabase(const PresetDataId& id, const std::string& path, std::uint64_t, bool) override
    {
        mAdded.push_back(path);
        mPresets.insert(id.mPack + "/" + id.mName);
        mNames.insert(id.mName);
    }
    bool PresetExists(const PresetDataId& id, bool) override
    {
        return mPresets.count(id.mPack + "/" + id.mName) != 0;
    }
    std::string GetPresetPath(const PresetDataId& id, bool) override
    {
        return PresetExists(id, true) ? mPaths[id.mPack + "/" + id.mName] : std::string();
    }
    bool PresetNameExists(const std::string& name) override { return mNames.count(name) != 0; }
    bool BankExists(const std::string& name) override { return mBanks.count(name) != 0; }
    void UpdateSmartFilledControllers(bool) override { ++mFilterUpdates; }
    void RefreshPresetList(bool, bool) override { ++mRefreshes; }
    std::string GetDatabasePath() const override { return (mFolder / "db.db3").string(); }
    void UpdateTimeLastOpen(const std::string&) override {}
    void OnPresetLoaded(bool) override {}

    fs::path mFolder;
    std::vector<std::string> mAdded;
    std::set<std::string> mPresets;
    std::set<std::string> mNames;
    std::set<std::string> mBanks;
    std::map<std::string, std::string> mPaths;
    int mFilterUpdates = 0;
    int mRefreshes = 0;
};

class SoundDesignManager : public Testing::QuietPresetManager
{
public:
    bool IsSoundDesignMode() const override { return mSoundDesign; }
    bool mSoundDesign = false;
};

PresetDataId Id(const std::string& pack, const std::string& name, const std::string& type = "Pad")
{
    PresetDataId id;
    id.mInstrumentId = 5;
    id.mPack = pack;
    id.mName = name;
    id.mType = type;
    id.mSoundDesigner = "Me";
    return id;
}

TEST(PresetSaving, SaveInfoChecks)
{
    const struct
    {
        const char* mLabel;
        PresetDataId mId;
        bool mSoundDesign;
        std::string mMessage;
    } cases[] = {
        {"complete", Id("Pads", "Warm"), false, ""},
        {"no name", Id("Pads", ""), false, "Preset's name is mandatory"},
        {"no author",
         []
         {
             auto id = Id("Pads", "Warm");
             id.mSoundDesigner = "";
             return id;
         }(),
         false, "Author's name is mandatory"},
        {"no type", Id("Pads", "Warm", ""), false, "Type's name is mandatory"},
        {"no instrument",
         []
         {
             auto id = Id("Pads", "Warm");
             id.mInstrumentId = 0;
             return id;
         }(),
         false, "The preset has no instrument to be saved for"},
        {"unknown instrument",
         []
         {
             auto id = Id("Pads", "Warm");
             id.mInstrumentId = 9999;
             return id;
         }(),
         false, "The preset has no instrument to be saved for"},
        {"template in sound design", Id("Factory", "Default", "Template"), true, ""},
        {"reserved pack", Id("FACTORY", "Warm"), false, "FACTORY is a reserved bank name"},
        {"reserved pack in sound design", Id("FACTORY", "Warm"), true, ""},
        {"pack with a dot", Id("Pads.", "Warm"), false, "This bank name cannot start or end with a dot."},
        {"name with a separator", Id("Pads", "a/b"), false, "This preset name is not allowed."},
    };
    for (const auto& c : cases)
    {
        SoundDesignManager manager;
        manager.mSoundDesign = c.mSoundDesign;
        const SaveCheckResult result = manager.CheckPresetSaveInfo(c.mId);
        EXPECT_EQ(result.mOk, c.mMessage.empty()) << c.mLabel;
        EXPECT_EQ(result.mMessage, c.mMessage) << c.mLabel;
    }
}

TEST(PresetSaving, SavedFileIsFiledAndTheListRefreshed)
{
    TempFolder folder;
    FakeDatabase database(folder.Path());
    Testing::QuietPresetManager manager;
    manager.SetPresetDatabase(&database);
    PresetData preset;
    preset.mId = Id("Pads", "Warm");
    preset.mId.mIsFactory = true; // outside sound-design mode every save is a user preset
    SaveResult result;
    {
        LogCapture log;
        result = manager.SavePresetFileAndUpdatePresetList(preset, 0, true, false);
        // The whole preset is offered to the part conversion, which declines part 0.
        EXPECT_EQ(log.Find("Cannot convert slot 0 (Not supported) - ").mLevel, Quenmar::LogLevel::Info);
    }
    ASSERT_TRUE(result.mOk);
    EXPECT_EQ(result.mPath, (folder.Path() / "Tarvex3" / "User" / "Pads" / "Warm").generic_string());
    EXPECT_TRUE(fs::exists(result.mPath));
    EXPECT_EQ(database.mAdded, std::vector<std::string>{result.mPath});
    EXPECT_EQ(database.mRefreshes, 1);
    EXPECT_TRUE(manager.PresetFileExists(Id("Pads", "Warm")));

    // Failures are reported, never filed.
    PresetData playlist = preset;
    playlist.mId.mPlaylistPreset = 1;
    EXPECT_FALSE(manager.SavePresetFileAndUpdatePresetList(playlist, 0, true, false).mOk);
    PresetData badName = preset;
    badName.mId.mName = "..";
    EXPECT_FALSE(manager.SavePresetFileAndUpdatePresetList(badName, 0, true, false).mOk);
    // A state without an instrument (a new instance's) is no preset to file.
    PresetData noInstrument = preset;
    noInstrument.mId.mInstrumentId = 0;
    noInstrument.mId.mName = "Lost";
    EXPECT_FALSE(manager.SavePresetFileAndUpdatePresetList(noInstrument, 0, true, false).mOk);
    EXPECT_FALSE(fs::exists(folder.Path() / "User" / "Pads" / "Lost"));
    EXPECT_EQ(database.mAdded.size(), 1u);
}

// A preset loaded from a playlist is the playlist's own copy of it: saving it rewrites that copy,
// and nothing else. A playlist preset that is not the one loaded, or whose copy is gone, is refused.
TEST(PresetSaving, APlaylistPresetIsSavedIntoTheEntrysCopy)
{
    TempFolder folder;
    const fs::path copy =
        folder.Path() / "Tarvex3" / "Playlists" / "Gig" / "Intro" / "0a1b-2c3d-4e5f-6a7b" / "Alpha";
    fs::create_directories(copy.parent_path());
    PresetData loaded;
    loaded.mId = Id("Voltage Garden", "Alpha");
    loaded.mId.mInstrumentId = kProductInstrumentId;
    loaded.mId.mPlaylistPreset = 1;
    loaded.mParams["Filter_Cutoff"] = 0.25f;
    ASSERT_TRUE(PresetData::WritePresetFile(copy, loaded));
    PresetData edited = loaded;
    edited.mParams["Filter_Cutoff"] = 0.75f;

    const struct
    {
        const char* mLabel;
        int mCurrentMarker; // PlaylistPreset of the current preset
        bool mCopyThere;
        bool mSaved;
    } cases[] = {
        {"the loaded entry", 1, true, true},
        {"the current preset is none of the playlist's", 0, true, false},
        {"the entry's copy is gone", 1, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ASSERT_TRUE(PresetData::WritePresetFile(copy, loaded));
        PresetManager manager;
        PresetData current = loaded;
        current.mId.mPlaylistPreset = c.mCurrentMarker;
        manager.SetCurrentPreset(current, copy.string(), 0);
        const fs::path moved = copy.string() + ".away";
        if (!c.mCopyThere)
            fs::rename(copy, moved);
        const SaveResult result = manager.SavePresetFileAndUpdatePresetList(edited, 0, true, false);
        EXPECT_EQ(result.mOk, c.mSaved);
        if (!c.mCopyThere)
        {
            EXPECT_FALSE(fs::exists(copy)) << "no copy is made up";
            fs::rename(moved, copy);
        }
        PresetData read;
        ASSERT_TRUE(PresetData::ReadPresetFile(copy, read, 0));
        EXPECT_FLOAT_EQ(read.mParams["Filter_Cutoff"], c.mSaved ? 0.75f : 0.25f);
        if (c.mSaved)
            EXPECT_EQ(result.mPath, copy.generic_string());
        EXPECT_FALSE(fs::exists(folder.Path() / "Tarvex3" / "User")) << "nothing is filed as a user preset";
    }
}

TEST(PresetSaving, UniqueNames)
{
    TempFolder folder;
    FakeDatabase database(folder.Path());
    Testing::QuietPresetManager manager;
    manager.SetPresetDatabase(&database);
    database.mBanks = {"Lead_3", "Lead_1", std::string(24, 'P')};
    std::string pack = "Lead_3";
    manager.MakeUniqueBankName(pack);
    EXPECT_EQ(pack, "Lead_2");
    std::string longPack(24, 'P');
    manager.MakeUniqueBankName(longPack);
    EXPECT_EQ(longPack, std::string(22, 'P') + "_1");

    database.mNames = {"Bass", "Bass_1", "Bass_7"};
    PresetDataId bass = Id("Pads", "Bass");
    manager.MakeUniquePresetName(bass);
    EXPECT_EQ(bass.mName, "Bass_2");
    PresetDataId seven = Id("Pads", "Bass_7");
    manager.MakeUniquePresetName(seven);
    EXPECT_EQ(seven.mName, "Bass_2");
}

TEST(PresetSaving, ImportedBatchIsFiledUnderFreeNamesWithOneRefresh)
{
    TempFolder folder;
    FakeDatabase database(folder.Path());
    Testing::QuietPresetManager manager;
    manager.SetPresetDatabase(&database);
    database.mPresets = {"Drums/Kick"};
    database.mNames = {"Kick"};
    database.mBanks = {"Drums"};
    std::vector<PresetData> presets(2);
    presets[0].mId = Id("Drums", "Kick");
    presets[1].mId = Id("Drums", "Snare");
    manager.AddPresetsToDataBase(presets, true);
    EXPECT_EQ(presets[0].mId.mPack, "Drums_1");
    EXPECT_EQ(presets[1].mId.mPack, "Drums_1");
    EXPECT_EQ(database.mAdded.size(), 2u);
    EXPECT_EQ(database.mRefreshes, 0);
    EXPECT_EQ(database.mFilterUpdates, 1);
}

// An imported bank's name names its picture: it may never reach outside the
// pictures' folder, whichever separator it uses.
TEST(PresetSaving, BankPictureStaysInItsFolder)
{
    const fs::path images = fs::path("shared") / "packs";
    const struct
    {
        const char* mBank;
        const char* mFile; ///< empty: no picture file
    } cases[] = {
        {"Drums", "Drums.png"},
        {"Bass (2024)", "Bass (2024).png"},
        {"../escape", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"..", ""},
        {"", ""},
        {"x\ny", ""},
    };
    for (const auto& c : cases)
    {
        const fs::path file = PackImagePath(images, c.mBank);
        if (*c.mFile == 0)
            EXPECT_TRUE(file.empty()) << c.mBank << " -> " << file;
        else
            EXPECT_EQ(file, images / c.mFile) << c.mBank;
    }
    EXPECT_TRUE(PackImagePath({}, "Drums").empty());
}

TEST(PresetSaving, IdToSaveAndModeFiles)
{
    SoundDesignManager manager;
    PresetDataId factory = Id("Pads", "Warm");
    factory.mIsFactory = true;
    struct Helper : PresetSaveAsHelper
    {
        using PresetSaveAsHelper::PresetSaveAsHelper;
        bool CheckPresetInformation(const PresetDataId&) override { return false; }
        bool CheckCaseSensitiveOverwrite(const PresetDataId&) override { return false; }
        bool ConfirmFactoryOverwrite(const PresetDataId&) override { return false; }
        bool ConfirmOverwrite(const PresetDataId&) override { return false; }
    } helper(&manager, factory);
    const PresetDataId out = helper.MakePresetToSave();
    EXPECT_FALSE(out.mIsFactory);
    EXPECT_TRUE(out.mOriginalFactory);
    EXPECT_EQ(out.mOriginalPackName, "Pads");
    EXPECT_NE(out.mSaveTime, 0u);
    manager.mSoundDesign = true;
    EXPECT_TRUE(helper.MakePresetToSave().mIsFactory);

    const struct
    {
        const char* mSoundDesignFile; // null: absent
        bool mValidatorFile;
        bool mSoundDesign;
        bool mValidator;
    } cases[] = {{nullptr, true, false, true},
                 {"", true, true, false},
                 {"0", true, false, false},
                 {"1", false, true, false}};
    for (const auto& c : cases)
    {
        TempFolder folder;
        if (c.mSoundDesignFile != nullptr)
            WriteFile(folder.Path() / "sounddesignmode.txt", c.mSoundDesignFile);
        if (c.mValidatorFile)
            WriteFile(folder.Path() / "validatormode.txt", "");
        const InternalModeFlags flags(folder.Path());
        EXPECT_EQ(flags.mSoundDesignMode, c.mSoundDesign);
        EXPECT_EQ(flags.mValidatorMode, c.mValidator);
        EXPECT_EQ(flags.mSoundDesignFilePresent, c.mSoundDesignFile != nullptr);
    }
}

TEST(InternalModes, SoundDesignModeIsReadFromAndKeptInTheMakersFolder)
{
    TempFolder maker;
    const struct
    {
        const char* mFile; ///< content of sounddesignmode.txt; null: no file
        bool mValidatorFile;
        bool mAvailable;
        bool mOn;
        bool mValidator;
    } cases[] = {
        {nullptr, false, false, false, false}, {nullptr, true, false, false, true},
        {"1", true, true, true, false}, // the sound-design file wins over the validator
        {"0", false, true, false, false},      {"", false, true, true, false},
    };
    for (const auto& c : cases)
    {
        fs::remove(maker.Path() / "sounddesignmode.txt");
        fs::remove(maker.Path() / "validatormode.txt");
        if (c.mFile != nullptr)
            WriteFile(maker.Path() / "sounddesignmode.txt", c.mFile);
        if (c.mValidatorFile)
            WriteFile(maker.Path() / "validatormode.txt", "");
        PresetManager manager;
        manager.ReadInternalModes(maker.Path());
        EXPECT_EQ(manager.IsSoundDesignModeAvailable(), c.mAvailable) << (c.mFile ? c.mFile : "none");
        EXPECT_EQ(manager.IsSoundDesignMode(), c.mOn) << (c.mFile ? c.mFile : "none");
        EXPECT_EQ(manager.IsValidatorMode(), c.mValidator) << (c.mFile ? c.mFile : "none");
    }

    PresetManager manager;
    manager.ReadInternalModes(maker.Path());
    manager.SetSoundDesignMode(true);
    EXPECT_EQ(ReadFile(maker.Path() / "sounddesignmode.txt"), "1");
    EXPECT_TRUE(manager.CanOverwritePreset(
        []
        {
            PresetDataId factory;
            factory.mIsFactory = true;
            return factory;
        }()));
    manager.SetSoundDesignMode(false);
    EXPECT_EQ(ReadFile(maker.Path() / "sounddesignmode.txt"), "0");
    PresetManager next;
    next.ReadInternalModes(maker.Path());
    EXPECT_FALSE(next.IsSoundDesignMode());
    EXPECT_TRUE(next.IsSoundDesignModeAvailable());
}

class RecordingHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    bool IsRestoringState() const override { return mRestoring; }
    void BeforePresetLoad(int part) override { mCalls.push_back("undo begin " + std::to_string(part)); }
    void AfterPresetLoad() override { mCalls.push_back("undo end"); }
    void CancelPresetLoad() override { mCalls.push_back("undo drop"); }
    void OnPresetValuesApplied() override {}
    void SetPresetLoadingParam(bool loading) override
    {
        mCalls.push_back(loading ? "loading 1" : "loading 0");
    }
    void SetPresetModeParam(int part, bool multi) override
    {
        mCalls.push_back("mode " + std::to_string(part) + (multi ? " multi" : " single"));
    }
    bool mRestoring = false;
    std::vector<std::string> mCalls;
};

TEST(PluginPresetManager, ModeAndLoadingParametersFollowThePreset)
{
    PresetManager manager;
    RecordingHost host;
    manager.SetHost(&host);
    PresetData multi;
    multi.mId.mName = "Layered";
    multi.mId.mPack = "Pack";
    multi.mId.mInstrumentId = 5;
    multi.mId.mMode = 1;
    manager.SetCurrentPreset(multi, "/presets/Layered", 0);
    PresetData hostSingle = multi;
    hostSingle.mId.mInstrumentId = 60;
    hostSingle.mId.mMode = 0;
    manager.SetCurrentPreset(hostSingle, "/presets/Layered", 0);
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"mode 0 multi", "mode 1 single"}));

    host.mCalls.clear();
    manager.SetPresetLoading(true, 0);
    EXPECT_TRUE(manager.IsPresetLoading());
    manager.SetPresetLoading(false, 0);
    manager.SetPresetLoading(true, 1); // a part: the flag only
    manager.SetPresetLoading(false, 1);
    host.mRestoring = true;
    manager.SetPresetLoading(true, 0); // a state restore: the flag only
    EXPECT_TRUE(manager.IsPresetLoadingOrRestoringState());
    manager.SetPresetLoading(false, 0);
    EXPECT_EQ(host.mCalls,
              (std::vector<std::string>{"undo begin 0", "loading 1", "undo end", "loading 0", "undo begin 1",
                                        "undo end", "undo begin 0", "undo end"}));

    // A child change that fails leaves no undo step behind.
    host.mRestoring = false;
    host.mCalls.clear();
    EXPECT_THROW(manager.CopyChildParameters(0, 1), std::exception); // no parameter wrapper
    EXPECT_EQ(host.mCalls, (std::vector<std::string>{"undo begin 0", "loading 1", "undo drop", "loading 0"}));

    // A part of a host preset is removed only from a named preset.
    PresetData parts = multi;
    parts.mId.mInstrumentId = 60;
    parts.mChildren.resize(2);
    parts.mChildren[1].mName = "Second";
    parts.mId.mName.clear();
    manager.SetCurrentPreset(parts, "/presets/Layered", 0);
    manager.RemovePart(2);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren.at(1).mName, "Second");
    parts.mId.mName = "Layered";
    manager.SetCurrentPreset(parts, "/presets/Layered", 0);
    manager.RemovePart(2);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren.at(1).mName, "");
    manager.SetHost(nullptr);
}

/// A bank dump of fixed names; values say which preset they came from.
class FakeBank : public ISysexBankConverter
{
public:
    explicit FakeBank(std::vector<std::string> names, bool readable = true)
        : mNames(std::move(names)), mReadable(readable)
    {
    }
    bool Load(const std::string&) override { return mReadable; }
    std::size_t GetPresetCount() const override { return mNames.size(); }
    std::string GetPresetName(std::size_t index) const override { return mNames.at(index); }
    void FillPreset(std::size_t index, PresetData& preset) const override
    {
        preset.mId.mInstrumentId = 5;
        preset.mParams["Index"] = static_cast<float>(index);
    }
    std::vector<std::string> mNames;
    bool mReadable;
};

std::vector<std::string> Names(const std::vector<PresetData>& presets)
{
    std::vector<std::string> names;
    for (const PresetData& preset : presets)
        names.push_back(preset.mId.mName);
    return names;
}

TEST(SysexImport, PresetsAreNumberedAndNamedForFiles)
{
    std::vector<std::string> twelve(12, "P");
    const struct
    {
        const char* mLabel;
        std::vector<std::string> mNames;
        std::vector<std::string> mExpected;
    } cases[] = {
        {"one preset: no number", {" Warm Bass "}, {"Warm Bass"}},
        {"forbidden characters go, ends trimmed",
         {"Lead\\/:*?\"<>|1", " Pad ", std::string("A\0B", 3)},
         {"01 Lead1", "02 Pad", "03 AB"}},
        {"an empty name takes the file's", {"***", "Keys"}, {"01 MyBank", "02 Keys"}},
        {"two digits from ten",
         twelve,
         {"01 P", "02 P", "03 P", "04 P", "05 P", "06 P", "07 P", "08 P", "09 P", "10 P", "11 P", "12 P"}},
    };
    for (const auto& c : cases)
    {
        const std::vector<PresetData> presets =
            MakeSysexPresets(FakeBank(c.mNames), "/dumps/MyBank.syx", "Dx");
        EXPECT_EQ(Names(presets), c.mExpected) << c.mLabel;
        for (std::size_t i = 0; i < presets.size(); ++i)
        {
            EXPECT_EQ(presets[i].mId.mPack, "Dx_Sysex") << c.mLabel;
            EXPECT_EQ(presets[i].mId.mType, "Keys") << c.mLabel;
            EXPECT_EQ(presets[i].mId.mSoundDesigner, "SysEx") << c.mLabel;
            EXPECT_EQ(presets[i].mParams.at("Index"), static_cast<float>(i)) << c.mLabel;
        }
    }
}

/// Records what the preset manager asks of the instrument outside loads.
class HookHost : public Quenmar::JuceQuenmarLib::Testing::QuietPresetHost
{
public:
    BuiltInValue GetBuiltInParam(BuiltInParam param, int slot) const override
    {
        mCalls.push_back("get " + std::to_string(static_cast<int>(param)) + " " + std::to_string(slot));
        return mValue;
    }
    int GetBuiltInParamValueCount(BuiltInParam, int) const override { return mValueCount; }
    void SetBuiltInParam(BuiltInParam param, int slot, float value) override
    {
        mCalls.push_back("set " + std::to_string(static_cast<int>(param)) + " " + std::to_string(slot) + " " +
                         std::to_string(value));
    }
    void ShowHardwareText(const std::string& text) override { mCalls.push_back("show " + text); }
    void SendPresetNameToHardware(const std::string& name) override { mCalls.push_back("name " + name); }
    void SetAudioStreamerUrl(const std::string& url) override { mCalls.push_back("url " + url); }
    std::optional<ParamDisplayDescription> FindParamDisplayDescription(std::int32_t instrument,
                                                                       const std::string& name) const override
    {
        if (instrument != 5 || name != "Osc_Wave")
            return std::nullopt;
        ParamDisplayDescription description;
        description.mTitle = "Wave";
        description.mDiscrete = true;
        description.mValueNames = {"Sine", "Saw"};
        return description;
    }
    std::unique_ptr<ISysexBankConverter> CreateSysexBankConverter(const std::string&) override
    {
        return std::move(mBank);
    }
    bool HasSysexBankConverter() const override { return mBank != nullptr; }
    std::int32_t GetSlotInstrument(int part) const override { return part == 1 ? 60 : part == 2 ? 0 : 5; }

    BuiltInValue mValue;
    int mValueCount = 0;
    std::unique_ptr<ISysexBankConverter> mBank;
    mutable std::vector<std::string> mCalls;
};

TEST(PluginPresetManager, HardwareMapTabAndStreamerGoThroughTheInstrument)
{
    using BuiltIn = PresetManager::IHost::BuiltInParam;
    const std::string mode = std::to_string(static_cast<int>(BuiltIn::kHardwareFilterMode));
    const std::string display = std::to_string(static_cast<int>(BuiltIn::kHardwareFilterDisplay));
    const std::string tab = std::to_string(static_cast<int>(BuiltIn::kMapControllerTab));
    const std::string play = std::to_string(static_cast<int>(BuiltIn::kUrlAudioStreamerPlay));

    PresetManager manager;
    // Without an instrument nothing happens and the answers are neutral.
    manager.SetMapControllerTab(2.0f);
    manager.StopAudioStreamer();
    EXPECT_EQ(manager.GetMapControllerTab(), 0.0f);
    EXPECT_FALSE(manager.HasSysexConverter());
    EXPECT_EQ(manager.GetParamDisplayName(5, "Osc_Wave"), "Osc_Wave");

    HookHost host;
    manager.SetHost(&host);
    manager.SetHardwareFilterMode(0.5f);
    manager.SetMapControllerTab(2.0f);
    EXPECT_EQ(manager.StopAudioStreamer(), 0);
    manager.SetHardwareDisplayText("Cutoff 42");
    manager.SendPresetNameToHardware("Warm Bass");
    manager.SetAudioStreamerUrl("https://example.com/demo.mp3");
    EXPECT_EQ(host.mCalls,
              (std::vector<std::string>{"set " + mode + " 0 0.500000", "set " + tab + " 0 2.000000",
                                        "set " + play + " 0 0.000000", "show Cutoff 42", "name Warm Bass",
                                        "url https://example.com/demo.mp3"}));

    // The shown filter is an index among the parameter's value names.
    const struct
    {
        int mCount;
        float mIndex;
        std::string mSet;
    } displays[] = {
        {5, 2.7f, "0.500000"}, {3, 2.0f, "1.000000"}, {1, 3.0f, "0.000000"}, {0, 1.0f, "0.000000"}};
    for (const auto& d : displays)
    {
        host.mCalls.clear();
        host.mValueCount = d.mCount;
        manager.SetHardwareFilterDisplay(d.mIndex);
        EXPECT_EQ(host.mCalls, std::vector<std::string>{"set " + display + " 0 " + d.mSet}) << d.mCount;
    }

    const struct
    {
        PresetManager::IHost::BuiltInValue mValue;
        float mTab;
    } tabs[] = {{{false, std::nullopt}, 0.0f}, {{true, std::nullopt}, -1.0f}, {{true, 3.0f}, 3.0f}};
    for (const auto& t : tabs)
    {
        host.mValue = t.mValue;
        EXPECT_EQ(manager.GetMapControllerTab(), t.mTab);
    }

    EXPECT_EQ(manager.GetParamDisplayName(5, "Osc_Wave"), "Wave");
    // A part names the instrument its slot holds; an empty slot names this instrument.
    EXPECT_EQ(manager.GetInstrumentDisplayName(0), GetInstrumentName(5, true));
    EXPECT_EQ(manager.GetInstrumentDisplayName(1), GetInstrumentName(60, true));
    EXPECT_NE(GetInstrumentName(60, true), GetInstrumentName(5, true));
    EXPECT_EQ(manager.GetInstrumentDisplayName(2), GetInstrumentName(5, true));
    EXPECT_EQ(manager.GetParamDisplayName(5, "Other"), "Other");
    EXPECT_EQ(manager.GetParamDisplayText(5, "Osc_Wave", 0.9f, {3, 0, 0}),
              (std::pair<std::string, std::string>("Wave", "Saw")));
    manager.SetHost(nullptr);
}

TEST(PluginPresetManager, SysexImportNeedsTheInstrumentsConverter)
{
    TempFolder folder;
    FakeDatabase database(folder.Path());
    PresetManager manager;
    manager.SetPresetsFolder(folder.Path().string());
    manager.SetPresetDatabase(&database);
    HookHost host;
    manager.SetHost(&host);
    std::vector<PresetData> presets(1);
    presets[0].mId = Id("Dx_Sysex", "Kept");

    // No converter (this instrument's case), or one that cannot read the file: nothing changes.
    manager.ImportSysexPresets("/dumps/Bank.syx", presets, "Dx");
    host.mBank = std::make_unique<FakeBank>(std::vector<std::string>{"Lead"}, false);
    EXPECT_TRUE(manager.HasSysexConverter());
    manager.ImportSysexPresets("/dumps/Bank.syx", presets, "Dx");
    EXPECT_EQ(Names(presets), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(database.mAdded.empty());

    host.mBank = std::make_unique<FakeBank>(std::vector<std::string>{"Lead", "Pad"});
    manager.ImportSysexPresets("/dumps/Bank.syx", presets, "Dx");
    EXPECT_EQ(Names(presets), (std::vector<std::string>{"Kept", "01 Lead", "02 Pad"}));
    EXPECT_EQ(database.mAdded.size(), 3u);
    for (const std::string& path : database.mAdded)
        EXPECT_TRUE(fs::exists(path)) << path;
    manager.SetHost(nullptr);
}

} // namespace
