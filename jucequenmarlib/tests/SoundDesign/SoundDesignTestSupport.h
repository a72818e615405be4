#pragma once

// The sound-designer controller's fixture: a temporary presets tree filled
// into a fresh database, a preset manager in sound-design mode holding the
// browser's controller, and the test thread as JUCE's message thread.
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "resources/Resources.h"

#include "basictools/tests/TestFolders.h"
#include "jucequenmarlib/tests/SmartComponent/MessagePump.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SoundDesignTest
{

using namespace Quenmar::JuceQuenmarLib;
using namespace Quenmar::JuceQuenmarLib::SoundDesignManager;
namespace fs = boost::filesystem;

/// One preset file of a test pack.
struct PackPreset
{
    std::string mBank;
    std::string mName;
    bool mFactory = true;
    std::int32_t mInstrument = 5;
    std::string mComment = "A warm pad with a slow attack.";
    std::map<std::string, float> mParams = {{"Filter_Cutoff", 0.5f}};
    std::map<std::string, std::string> mData = {};
    std::string mArtist = {};
};

/// A pack task runs on a worker and reports through the message loop; a
/// sanitizer build on a loaded machine may need this long.
constexpr int kTaskWaitMs = 10000;

template <class Predicate> bool PumpUntil(Predicate done, int limitMilliseconds = kTaskWaitMs)
{
    return DeclarativeUI::Testing::PumpMessagesUntil(done, limitMilliseconds);
}

/// Counts the notifications of the controller.
struct CountingObserver : ObserverSoundDesigner
{
    void OnPackSelected() override { ++mPackSelected; }
    void OnTaskFinished(std::int32_t& page) override
    {
        ++mTaskFinished;
        mLastPage = page;
    }
    int mPackSelected = 0;
    int mTaskFinished = 0;
    std::int32_t mLastPage = -1;
};

/// The record of a test preset.
inline PresetData RecordOf(const PackPreset& entry)
{
    PresetData preset;
    preset.mId.mName = entry.mName;
    preset.mId.mPack = entry.mBank;
    preset.mId.mIsFactory = entry.mFactory;
    preset.mId.mInstrumentId = entry.mInstrument;
    preset.mId.mComment = entry.mComment;
    preset.mId.mArtist = entry.mArtist;
    preset.mId.mSoundDesigner = "Orvine Kessal";
    preset.mId.mType = "Pad";
    preset.mId.mSubtype = "Warm Pad";
    preset.mParams = entry.mParams;
    for (const auto& [key, text] : entry.mData)
        preset.mData[key] = text;
    return preset;
}

/// Points the resource lookup at a folder holding the spell checker's
/// dictionaries (the product list optional) while it lives.
class ScopedDictionaryResources
{
public:
    explicit ScopedDictionaryResources(bool withAffix = true, bool withProductWords = true)
        : mPrevious(Quenmar::Resources::GetInstance().GetResourcesFolderIfSet())
    {
        const fs::path dictionary = fs::path(mFolder.String()) / "dictionary";
        fs::create_directories(dictionary);
        fs::copy_file(TARVEX_HUNSPELL_EN_US_DIC, dictionary / "en_US.dic");
        if (withAffix)
            fs::copy_file(TARVEX_HUNSPELL_EN_US_AFF, dictionary / "en_US.aff");
        if (withProductWords)
            fs::copy_file(std::string(TARVEX_SOURCE_DIR) + "/resources/dictionary/en_US_quenmar.dic",
                          dictionary / "en_US_quenmar.dic");
        Quenmar::Resources::GetInstance().SetResourcesFolder(mFolder.String());
    }
    ~ScopedDictionaryResources() { Quenmar::Resources::GetInstance().SetResourcesFolder(mPrevious); }
    ScopedDictionaryResources(const ScopedDictionaryResources&) = delete;
    ScopedDictionaryResources& operator=(const ScopedDictionaryResources&) = delete;

private:
    Quenmar::Testing::TempFolder mFolder;
    std::string mPrevious;
};

/// The preset manager with a stand-in for the running instrument: a load
/// keeps the record as the instrument's state, and regenerating macros adds
/// a marker parameter to that state. As in the plug-in, the current preset
/// stays the record as it was loaded; only a collection of the instrument's
/// values sees what changed since.
class InstrumentStandInManager : public PresetManager
{
public:
    static constexpr const char* kGeneratedParam = "Macro2_Amount1";

    bool ApplyPresetDataToController(PresetData& data, bool takeModifiedMark) override
    {
        (void)takeModifiedMark;
        ++mLoads;
        mLoadedIds.push_back(data.mId.mInstrumentId);
        if (!mLoadSucceeds)
            return false;
        mLoaded = data;
        mState = data;
        return true;
    }
    PresetData GetCurrentPresetData() const override { return mLoaded; }
    PresetData CollectPresetData(unsigned part, int flag) override
    {
        (void)part;
        (void)flag;
        return mState;
    }
    bool GenerateMacros(int which, const std::optional<int>& macro) override
    {
        mCalls.push_back("generate " + std::to_string(which));
        Mark(which, macro);
        return true;
    }
    bool LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override
    {
        mCalls.push_back("reload " + std::to_string(slot));
        Mark(slot, request);
        return true;
    }
    bool FixMacroMappings(int slot, unsigned macro) override
    {
        (void)macro;
        mCalls.push_back("fix " + std::to_string(slot));
        if (mFixChangesMacros)
            mState.mParams["Macro1_MinValue1"] = 0.0f;
        return mFixChangesMacros;
    }

    int mLoads = 0;
    std::vector<std::int32_t> mLoadedIds;
    std::vector<std::string> mCalls;
    bool mLoadSucceeds = true;
    bool mFixChangesMacros = false;
    PresetData mLoaded;
    PresetData mState;

private:
    void Mark(int part, const std::optional<int>& macro)
    {
        // Part 1 of a host preset carries the slot's prefix.
        if (macro.has_value() && part == 1)
            mState.mParams["_Slot1_" + std::string(kGeneratedParam)] = 0.7f;
    }
};

class SoundDesignFixture : public ::testing::Test
{
protected:
    SoundDesignFixture()
    {
        fs::create_directories(MakerFolder());
        std::ofstream(MakerFolder() / "sounddesignmode.txt") << "1";
        mManager.ReadInternalModes(MakerFolder());
        mManager.SetPresetsFolder(Root().string());
    }
    ~SoundDesignFixture() override
    {
        mController.reset();
        mManager.SetPresetDatabase(nullptr);
        mManager.SetPresetBrowserController(nullptr);
    }

    fs::path Root() const { return fs::path(mFolder.Path().string()); }
    fs::path MakerFolder() const { return Root() / "maker"; }
    fs::path FileOf(const std::string& bank, const std::string& name, bool factory = true,
                    const std::string& instrument = "Tarvex3") const
    {
        return Root() / instrument / (factory ? "Factory" : "User") / bank / name;
    }

    fs::path WritePreset(const PackPreset& entry, const std::string& instrument = "Tarvex3")
    {
        PresetData preset = RecordOf(entry);
        const fs::path path = FileOf(entry.mBank, entry.mName, entry.mFactory, instrument);
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
        return path;
    }

    /// Writes the presets into the instrument's folder, fills a new database
    /// from them and makes the controller.
    void Fill(const std::vector<PackPreset>& presets, const std::string& instrument = "Tarvex3",
              std::int32_t controllerInstrument = 5)
    {
        for (const PackPreset& entry : presets)
            WritePreset(entry, instrument);
        mBrowser = std::make_shared<PresetBrowserController>((Root() / "db.db3").string(), &mManager,
                                                             std::vector<std::string>{instrument});
        mManager.SetPresetDatabase(mBrowser.get());
        mManager.SetPresetBrowserController(mBrowser);
        mBrowser->Init(false);
        mBrowser->ActivateList();
        mController = std::make_unique<SoundDesignerModeController>(&mManager, controllerInstrument);
        mController->AddObserver(&mObserver);
    }

    /// Removes the controller, the database and the files of Fill, for the next Fill.
    void TearDownPack()
    {
        mController.reset();
        mManager.SetPresetDatabase(nullptr);
        mManager.SetPresetBrowserController(nullptr);
        mBrowser.reset();
        boost::system::error_code error;
        for (const char* name : {"Tarvex3", "db.db3", "db.db3-wal", "db.db3-shm", "tmp"})
            fs::remove_all(Root() / name, error);
    }

    /// Runs the body as the window's views do, waits for its end and acknowledges it.
    void RunAndWait(SoundDesignerModeController::Task task)
    {
        mController->RunTask(std::move(task));
        ASSERT_TRUE(PumpUntil(
            [this] { return mController->GetTaskState() == SoundDesignerModeController::eTaskFinished; }));
        EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    }

    static PresetData ReadBack(const fs::path& path)
    {
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, preset, PresetData::eReadConvert)) << path;
        return preset;
    }

    /// The names of the files below the instrument's folder, as "Factory/pack/name".
    std::vector<std::string> FilesOf(const std::string& instrument = "Tarvex3") const
    {
        std::vector<std::string> files;
        const fs::path folder = Root() / instrument;
        if (!fs::exists(folder))
            return files;
        for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
            if (fs::is_regular_file(it->path()))
                files.push_back(fs::relative(it->path(), folder).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    }

    SoundDesignerModeController::Status Status() const { return mController->GetStatus(); }

    Quenmar::Testing::TempFolder mFolder;
    InstrumentStandInManager mManager;
    std::shared_ptr<PresetBrowserController> mBrowser;
    CountingObserver mObserver;
    std::unique_ptr<SoundDesignerModeController> mController;
};

} // namespace SoundDesignTest
