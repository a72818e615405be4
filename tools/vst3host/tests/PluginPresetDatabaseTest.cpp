// The instrument's bundle and its preset database as a host reaches them: a
// plug-in scan (the factory asked, a component made and released) never
// opens the database; processing starts the browser, which opens it on its
// worker.
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace Quenmar::Vst3Host::Testing;

namespace
{

/// How long the browser's worker may take to create the file once started.
constexpr std::chrono::seconds kOpenLimit{20};

class PluginPresetDatabase : public BundleFixture
{
protected:
    void SetUp() override
    {
        // The plug-in's user folders (its presets and their database) in a folder of the test's own.
        mUserFolder =
            std::filesystem::temp_directory_path() / ("tarvex-host-database-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mUserFolder);
        std::filesystem::create_directories(mUserFolder);
        ::setenv("XDG_DATA_HOME", (mUserFolder / "data").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (mUserFolder / "state").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(mUserFolder); }

    /// Every preset database file under the user folders.
    std::vector<std::filesystem::path> DatabaseFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(mUserFolder, error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename() == "db.db3")
                files.push_back(it->path());
        return files;
    }

    std::filesystem::path mUserFolder;
};

} // namespace

TEST_F(PluginPresetDatabase, AScanLeavesTheDatabaseAloneAndProcessingOpensIt)
{
    {
        auto scanned = Load();
    }
    EXPECT_TRUE(DatabaseFiles().empty()) << "the host's scan opened the preset database";

    auto plugin = Load();
    plugin->prepareToPlay(kRate, kBlock);
    const auto end = std::chrono::steady_clock::now() + kOpenLimit;
    while (DatabaseFiles().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(DatabaseFiles().empty()) << "processing never started the browser's database";
    plugin->releaseResources();
}
