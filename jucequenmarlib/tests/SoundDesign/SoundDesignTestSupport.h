#pragma once

// The sound-designer controller's fixture: a temporary presets tree filled
// into a fresh database, a preset manager in sound-design mode holding the
// browser's controller, and the test thread as JUCE's message thread.
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "debug/SoundDesign/SoundDesignerModeController.h"

#include "basictools/tests/TestFolders.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own message pump step (no header declares it; modal loops are off).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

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
};

/// Delivers JUCE's pending messages until `done` holds or the limit passed.
template <class Predicate> bool PumpUntil(Predicate done, int limitMilliseconds = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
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

class SoundDesignFixture : public ::testing::Test
{
protected:
    SoundDesignFixture()
    {
        fs::create_directories(MakerFolder());
        std::ofstream(MakerFolder() / "sounddesignmode.txt") << "1";
        mManager.ReadInternalModes(MakerFolder());
        mManager.SetPresetsFolder(Root().string());
        mManager.SetPresetDatabase(mBrowser.get());
        mManager.SetPresetBrowserController(mBrowser);
    }
    ~SoundDesignFixture() override
    {
        mController.reset();
        mManager.SetPresetDatabase(nullptr);
        mManager.SetPresetBrowserController(nullptr);
    }

    fs::path Root() const { return fs::path(mFolder.Path().string()); }
    fs::path MakerFolder() const { return fs::path(mFolder.Path().string()) / "maker"; }
    fs::path FileOf(const std::string& bank, const std::string& name, bool factory = true,
                    const std::string& instrument = "Tarvex3") const
    {
        return Root() / instrument / (factory ? "Factory" : "User") / bank / name;
    }

    static PresetData RecordOf(const PackPreset& entry)
    {
        PresetData preset;
        preset.mId.mName = entry.mName;
        preset.mId.mPack = entry.mBank;
        preset.mId.mIsFactory = entry.mFactory;
        preset.mId.mInstrumentId = entry.mInstrument;
        preset.mId.mComment = entry.mComment;
        preset.mId.mSoundDesigner = "Orvine Kessal";
        preset.mId.mType = "Pad";
        preset.mId.mSubtype = "Warm Pad";
        preset.mParams = entry.mParams;
        for (const auto& [key, text] : entry.mData)
            preset.mData[key] = text;
        return preset;
    }

    fs::path WritePreset(const PackPreset& entry)
    {
        PresetData preset = RecordOf(entry);
        const fs::path path = FileOf(entry.mBank, entry.mName, entry.mFactory);
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset)) << path;
        return path;
    }

    /// Writes the presets, fills the database and makes the controller.
    void Fill(const std::vector<PackPreset>& presets)
    {
        for (const PackPreset& entry : presets)
            WritePreset(entry);
        mBrowser->Init(false);
        mBrowser->ActivateList();
        mController = std::make_unique<SoundDesignerModeController>(&mManager, 5);
        mController->AddObserver(&mObserver);
    }

    /// Runs the body as the window's views do, waits for its end and acknowledges it.
    void RunAndWait(SoundDesignerModeController::Task task)
    {
        mController->RunTask(std::move(task));
        ASSERT_TRUE(PumpUntil(
            [this] { return mController->GetTaskState() == SoundDesignerModeController::eTaskFinished; }));
        EXPECT_TRUE(mController->AcknowledgeFinishedTask());
    }

    PresetData ReadBack(const fs::path& path) const
    {
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(path, preset, PresetData::eReadConvert)) << path;
        return preset;
    }

    SoundDesignerModeController::Status Status() const { return mController->GetStatus(); }

    juce::ScopedJuceInitialiser_GUI mJuce;
    Quenmar::Testing::TempFolder mFolder;
    PresetManager mManager;
    std::shared_ptr<PresetBrowserController> mBrowser =
        std::make_shared<PresetBrowserController>((fs::path(mFolder.Path().string()) / "db.db3").string(),
                                                  &mManager, std::vector<std::string>{"Tarvex3"});
    CountingObserver mObserver;
    std::unique_ptr<SoundDesignerModeController> mController;
};

} // namespace SoundDesignTest
