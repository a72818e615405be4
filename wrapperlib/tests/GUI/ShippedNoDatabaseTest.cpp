// The shipped editor when the preset database cannot be used: the presets
// folder cannot be made (a file stands where it belongs), the database's
// name is taken by a folder, or the database is damaged and cannot be moved
// aside. The instance opens it on a worker, which fails; the instrument
// still opens whole on a 1280x800 screen: no error pop-up, a knob turned
// with the pointer moves its parameter, the browser opens empty, and the
// browser's poll reports the failure once, not at each poll; no font the
// editor asks for is missing from the bundle.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "Preset/PresetData.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/tests/VST3/LogLines.h"

// Last: it brings in Xlib.
#include "wrapperlib/tests/GUI/ShippedEditorFixture.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

namespace fs = std::filesystem;

constexpr const char* kBrowseButton = "ToolbarPreset Browser";
constexpr const char* kBrowser = "Smart_preset_browser";
constexpr const char* kErrorPopup = "MessagePopup";
constexpr const char* kCutoff = "Filter_Cutoff";
constexpr const char* kDatabaseFile = "db.db3";
constexpr const char* kKeptSuffix = ".kept";
constexpr const char* kDamagedAside = "db.db3.damaged";
constexpr const char* kPollReport = "Exception caught in PresetBrowserController::timerCallback";
constexpr const char* kBuildError = "[XML] Error";
/// A drag of this many pixels up turns a knob well away from where it was.
constexpr int kKnobDragPixels = 60;
constexpr float kMovedValue = 0.01f;

/// How the presets folder is made unusable before the instance starts.
enum class Blocked
{
    kFolderIsAFile,     ///< a file stands where the presets folder belongs
    kDatabaseIsAFolder, ///< the database's file name is taken by a folder
    kDamagedAndStuck,   ///< not a database, and the name it would be moved to is a full folder
};

const char* Describe(Blocked blocked)
{
    switch (blocked)
    {
    case Blocked::kFolderIsAFile:
        return "FolderIsAFile";
    case Blocked::kDatabaseIsAFolder:
        return "DatabaseIsAFolder";
    case Blocked::kDamagedAndStuck:
        return "DamagedAndStuck";
    }
    return "";
}

/// The editor opened on an instance whose presets folder the parameter blocks.
/// The folder as the instance finds it is set aside for the case and put back
/// after it: the program's other cases share it.
class ShippedNoDatabaseTest : public ShippedEditorTest, public ::testing::WithParamInterface<Blocked>
{
protected:
    void SetUp() override
    {
        mFolder = fs::path(JuceQuenmarLib::GetPresetsFolder());
        ASSERT_FALSE(mFolder.empty());
        // A folder an earlier run set aside and could not put back holds the
        // presets it found: it is never removed here.
        ASSERT_FALSE(fs::exists(Kept())) << "set aside by an earlier run: " << Kept();
        std::error_code error;
        fs::rename(mFolder, Kept(), error);
        ASSERT_FALSE(error) << error.message();
        Block(GetParam());
        ShippedEditorTest::SetUp();
    }

    void TearDown() override
    {
        ShippedEditorTest::TearDown();
        std::error_code error;
        fs::remove_all(mFolder, error);
        fs::rename(Kept(), mFolder, error);
        EXPECT_FALSE(error) << error.message();
    }

    void Block(Blocked blocked) const
    {
        switch (blocked)
        {
        case Blocked::kFolderIsAFile:
            std::ofstream(mFolder) << "not a folder";
            break;
        case Blocked::kDatabaseIsAFolder:
            fs::create_directories(mFolder / kDatabaseFile);
            break;
        case Blocked::kDamagedAndStuck:
            // Root may write anywhere: a full folder still refuses the rename.
            fs::create_directories(mFolder / kDamagedAside);
            std::ofstream(mFolder / kDamagedAside / "older") << "an older copy";
            std::ofstream(mFolder / kDatabaseFile) << "not a database";
            break;
        }
    }

    fs::path Kept() const { return fs::path(mFolder.string() + kKeptSuffix); }

    /// The GUI's own error pop-up, or the toolkit's alert box the editor falls back on.
    bool ErrorShown()
    {
        int modal = 0;
        RunOnMessageThread([&]
                           { modal = juce::ModalComponentManager::getInstance()->getNumModalComponents(); });
        return Showing(kErrorPopup) || modal > 0;
    }

    float Value(uint32_t id) { return mController->GetParamFloatValue(id); }

    static std::size_t Occurrences(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    // Made before the instance starts: the failure is logged while it does.
    LogLines mLog;
    fs::path mFolder;
};

TEST_P(ShippedNoDatabaseTest, TheEditorOpensWholeAndPlaysWithTheBrowserEmpty)
{
    const std::string name = Describe(GetParam());
    EXPECT_EQ(mBuilder->GetLastError(), "");
    EXPECT_FALSE(ErrorShown()) << "no error pop-up over the panel";
    for (const char* widget : {kCutoff, "Panel Keyboard", "Patch In 1", kBrowseButton})
        EXPECT_TRUE(Showing(widget)) << widget;
    Picture("no-database-" + name + ".png");
    EXPECT_TRUE(WaitFor([&] { return mLog.Contains(kPollReport); }))
        << "the browser's poll reports the failure";

    // A knob turned with the pointer moves its parameter.
    const std::optional<uint32_t> cutoff = GetParamIdFromName(mController->GetSlotInstrument(0), kCutoff);
    ASSERT_TRUE(cutoff.has_value());
    auto* knob = Find<juce::Component>(kCutoff);
    ASSERT_NE(knob, nullptr);
    const float before = Value(*cutoff);
    juce::Point<int> centre;
    RunOnMessageThread([&] { centre = knob->getLocalBounds().getCentre(); });
    Drag(*knob, centre, centre - juce::Point<int>(0, kKnobDragPixels));
    EXPECT_GT(Value(*cutoff), before + kMovedValue) << "the knob turns up";

    // The browser opens, shows no preset, and leaves the panel working.
    Click(kBrowseButton);
    ASSERT_TRUE(WaitFor([&] { return Showing(kBrowser); })) << "the toolbar opens the browser";
    auto* results = Find<JuceQuenmarLib::PresetBrowserResultList>("PRL Body");
    ASSERT_NE(results, nullptr);
    std::size_t rows = 1;
    RunOnMessageThread([&] { rows = results->GetRows().size(); });
    EXPECT_EQ(rows, 0u);
    EXPECT_FALSE(ErrorShown());
    Picture("no-database-" + name + "-browser.png");
    Click(kBrowseButton);
    EXPECT_TRUE(WaitFor([&] { return !Showing(kBrowser); })) << "the toolbar closes the browser";

    // Many polls later the failure is still told once, and the editor's build reports nothing.
    const std::string log = mLog.Text();
    EXPECT_EQ(Occurrences(log, kPollReport), 1u) << log;
    EXPECT_EQ(Occurrences(log, kBuildError), 0u) << log;
    // Every font the editor and the browser ask for is in the bundle.
    EXPECT_EQ(Occurrences(log, "could not be loaded"), 0u) << log;
    EXPECT_EQ(Occurrences(log, "not existing on folder fonts/"), 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(Blocked, ShippedNoDatabaseTest,
                         ::testing::Values(Blocked::kFolderIsAFile, Blocked::kDatabaseIsAFolder,
                                           Blocked::kDamagedAndStuck),
                         [](const ::testing::TestParamInfo<Blocked>& info) { return Describe(info.param); });

} // namespace
} // namespace Quenmar::WrapperLib::Testing
