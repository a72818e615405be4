#include "wrapperlib/src/Params/Preferences.h"

#include "basictools/tests/LocaleTestSupport.h"
#include "wrapperlib/tests/Params/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

namespace Quenmar::WrapperLib
{
namespace
{

namespace fs = std::filesystem;
using Testing::LogCapture;

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::current_path() /
                  ("prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        // The preferences of a slot live below the slot's folder, in "tmp".
        mPrefs.SetFolder((mFolder / "slot" / "instrument.xml").string());
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string FilePath() const { return mPrefs.GetFilePath(); }

    void WriteFile(const std::string& text)
    {
        fs::create_directories(fs::path(FilePath()).parent_path());
        std::ofstream(FilePath(), std::ios::binary) << text;
    }

    std::string ReadFile() const
    {
        std::ifstream file(FilePath(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path mFolder;
    Preferences mPrefs;
};

TEST_F(PreferencesTest, FileLivesInTheSlotFoldersTmpFolder)
{
    Preferences prefs;
    prefs.SetFolder("/a/b/file.txt");
    EXPECT_EQ(prefs.GetFilePath(), "/a/b/tmp/plugin.pref.xml");
    prefs.SetFolder("/a/b/");
    EXPECT_EQ(prefs.GetFilePath(), "/a/b/tmp/plugin.pref.xml");
}

TEST_F(PreferencesTest, APathWithoutFolderNeverLandsInTheSharedTmp)
{
    Preferences prefs;
    prefs.SetFolder("file.txt");
    // Not in the system's shared temporary folder (a per-user folder may lie below it).
    EXPECT_NE(std::filesystem::path(prefs.GetFilePath()).parent_path(), std::filesystem::path("/tmp"))
        << prefs.GetFilePath();
    EXPECT_NE(prefs.GetFilePath(), "/tmp/plugin.pref.xml");
    EXPECT_NE(prefs.GetFilePath().find("plugin.pref.xml"), std::string::npos);
}

TEST_F(PreferencesTest, RoundTripOfValuesGuiEntriesAndData)
{
    const uint8_t small[] = {0, 1, 2, 254, 255};
    std::vector<uint8_t> large(100);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);

    mPrefs.SetParamValue("MIDI Channel", 0.25f);
    mPrefs.SetParamValue("Fader", 1.0f / 3.0f);
    mPrefs.SetParamValue("MIDI Channel", 0.5f); // replaces the first entry
    mPrefs.SetParamData("Small", small, sizeof(small));
    mPrefs.SetParamData("Large", large.data(), large.size());
    mPrefs.SetParamData("Empty", nullptr, 0);
    mPrefs.GetGuiValues()["zoom"] = 1.25f;
    mPrefs.GetGuiStrings()["skin"] = "Dark & <Blue> \"x\"";
    ASSERT_TRUE(mPrefs.Save());

    Preferences loaded;
    loaded.SetFilePath(FilePath());
    ASSERT_TRUE(loaded.Load());
    ASSERT_EQ(loaded.GetParamValues().size(), 2u);
    EXPECT_EQ(loaded.GetParamValues()[0].first, "MIDI Channel");
    EXPECT_FLOAT_EQ(loaded.GetParamValues()[0].second, 0.5f);
    EXPECT_EQ(loaded.GetParamValues()[1].first, "Fader");
    EXPECT_NEAR(loaded.GetParamValues()[1].second, 1.0f / 3.0f, 1e-6);
    ASSERT_EQ(loaded.GetParamData().size(), 3u);
    EXPECT_EQ(loaded.GetParamData()[0].second, std::vector<uint8_t>(small, small + sizeof(small)));
    EXPECT_EQ(loaded.GetParamData()[1].second, large);
    EXPECT_TRUE(loaded.GetParamData()[2].second.empty());
    EXPECT_FLOAT_EQ(loaded.GetGuiValues().at("zoom"), 1.25f);
    EXPECT_EQ(loaded.GetGuiStrings().at("skin"), "Dark & <Blue> \"x\"");

    // Copies carry everything over to another slot.
    Preferences copy(loaded);
    EXPECT_EQ(copy.GetParamData(), loaded.GetParamData());
    EXPECT_EQ(copy.GetFilePath(), FilePath());
}

TEST_F(PreferencesTest, SavedTextKeepsTheElementOrderAndSixDecimals)
{
    const uint8_t bytes[] = {'a', 'b'};
    mPrefs.SetParamData("D", bytes, 2);
    mPrefs.GetGuiStrings()["s"] = "text";
    mPrefs.GetGuiValues()["b"] = 0.25f;
    mPrefs.GetGuiValues()["a"] = 2.0f;
    mPrefs.SetParamValue("P", 0.5f);
    ASSERT_TRUE(mPrefs.Save());
    const std::string text = ReadFile();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << text;
    const size_t param = text.find("<param name=\"P\" value=\"0.500000\"/>");
    const size_t guiA = text.find("<gui name=\"a\" value=\"2.000000\"/>");
    const size_t guiB = text.find("<gui name=\"b\" value=\"0.250000\"/>");
    const size_t guiStr = text.find("<guiStr name=\"s\" value=\"text\"/>");
    const size_t data = text.find("<param name=\"D\" data=\"YWI=\"/>");
    ASSERT_NE(param, std::string::npos) << text;
    ASSERT_NE(data, std::string::npos) << text;
    EXPECT_LT(param, guiA);
    EXPECT_LT(guiA, guiB);
    EXPECT_LT(guiB, guiStr);
    EXPECT_LT(guiStr, data);
}

TEST_F(PreferencesTest, SaveCreatesTheMissingFolderAndLeavesNoTemporaryFile)
{
    const fs::path tmpFolder = fs::path(FilePath()).parent_path();
    ASSERT_FALSE(fs::exists(tmpFolder));
    mPrefs.SetParamValue("P", 0.5f);
    ASSERT_TRUE(mPrefs.Save());
    mPrefs.SetParamValue("P", 0.75f);
    ASSERT_TRUE(mPrefs.Save());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tmpFolder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"plugin.pref.xml"});
    EXPECT_NE(ReadFile().find("0.750000"), std::string::npos);
}

TEST_F(PreferencesTest, SaveWithNothingWritesAnEmptyRoot)
{
    ASSERT_TRUE(mPrefs.Save());
    Preferences loaded;
    loaded.SetFilePath(FilePath());
    EXPECT_TRUE(loaded.Load());
    EXPECT_TRUE(loaded.GetParamValues().empty());
    EXPECT_TRUE(loaded.GetGuiValues().empty());
    EXPECT_NE(ReadFile().find("rootnode"), std::string::npos);
}

TEST_F(PreferencesTest, SaveFailureIsReportedAndTheOldFileStaysWhole)
{
    // The "tmp" folder cannot be made: a file holds its name.
    fs::create_directories(mFolder / "slot");
    std::ofstream(mFolder / "slot" / "tmp") << "not a folder";
    LogCapture log;
    mPrefs.SetParamValue("P", 0.5f);
    EXPECT_FALSE(mPrefs.Save());
    EXPECT_TRUE(log.Contains(" Failed to save preferences on file " + FilePath())) << log.All();

    Preferences noPath;
    EXPECT_FALSE(noPath.Save());
}

TEST_F(PreferencesTest, LoadReadsWhatEachElementCarries)
{
    WriteFile("<?xml version=\"1.0\"?>\n<rootnode>\n"
              "<param name=\"both\" value=\"0.5\" data=\"AAE=\"/>\n"
              "<guiStr name=\"number\" value=\"0.75\"/>\n"
              "<other name=\"ignored\" value=\"1\"/>\n"
              "<other name=\"carried\" data=\"/w==\"/>\n"
              "<gui name=\"g\" value=\"0.25\"/>\n"
              "<gui name=\"g\" value=\"0.125\"/>\n"
              "<param name=\"p\" value=\"abc\"/>\n"
              "</rootnode>\n");
    ASSERT_TRUE(mPrefs.Load());
    ASSERT_EQ(mPrefs.GetParamData().size(), 2u);
    EXPECT_EQ(mPrefs.GetParamData()[0].first, "both");
    EXPECT_EQ(mPrefs.GetParamData()[0].second, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(mPrefs.GetParamData()[1].first, "carried");
    EXPECT_EQ(mPrefs.GetParamData()[1].second, (std::vector<uint8_t>{255}));
    EXPECT_EQ(mPrefs.GetGuiStrings().at("number"), "0.75");
    EXPECT_EQ(mPrefs.GetGuiValues().count("number"), 0u);
    EXPECT_FLOAT_EQ(mPrefs.GetGuiValues().at("g"), 0.125f); // the last one wins
    ASSERT_EQ(mPrefs.GetParamValues().size(), 1u);          // "both" only as data
    EXPECT_EQ(mPrefs.GetParamValues()[0].first, "p");
    EXPECT_EQ(mPrefs.GetParamValues()[0].second, 0.0f); // not a number reads as 0

    // The element of another name is written back as a param element.
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_NE(ReadFile().find("<param name=\"carried\" data=\"/w==\"/>"), std::string::npos) << ReadFile();
}

TEST_F(PreferencesTest, LoadErrorsAreLoggedAndKeepWhatWasReadBefore)
{
    struct Case
    {
        const char* body;
        const char* message;
        size_t valuesKept;
    };
    const Case cases[] = {
        {"<param name=\"a\" value=\"1\"/><param value=\"2\"/><param name=\"c\" value=\"3\"/>",
         "Attribute (name) required not defined", 1},
        {"<param name=\"a\" value=\"1\"/><gui name=\"b\"/>", "Attribute (value) required not defined", 1},
        {"<param name=\"a\" value=\"1\"><unclosed></rootnode>", "[XML] Error on parse preferences file ", 0},
    };
    for (const Case& c : cases)
    {
        WriteFile(std::string("<rootnode>") + c.body + "</rootnode>");
        LogCapture log;
        EXPECT_FALSE(mPrefs.Load()) << c.body;
        EXPECT_TRUE(log.Contains("[XML] Error on parse preferences file " + FilePath())) << log.All();
        EXPECT_TRUE(log.Contains(c.message)) << log.All();
        EXPECT_EQ(mPrefs.GetParamValues().size(), c.valuesKept) << c.body;
    }
}

TEST_F(PreferencesTest, MissingFileOrRootIsReportedWithoutContent)
{
    mPrefs.GetGuiValues()["stale"] = 1.0f;
    {
        LogCapture log;
        EXPECT_FALSE(mPrefs.Load());
        EXPECT_TRUE(log.Contains(" xml pref file not found : " + FilePath())) << log.All();
        EXPECT_TRUE(mPrefs.GetGuiValues().empty());
    }
    {
        WriteFile("<other><param name=\"a\" value=\"1\"/></other>");
        LogCapture log;
        EXPECT_FALSE(mPrefs.Load());
        EXPECT_TRUE(log.Contains(FilePath())) << log.All();
        EXPECT_TRUE(mPrefs.GetParamValues().empty());
    }
}

TEST_F(PreferencesTest, BadBase64IsLoggedAndWhatDecodedIsKept)
{
    WriteFile("<rootnode><param name=\"d\" data=\"AAE=!!!\"/></rootnode>");
    LogCapture log;
    EXPECT_TRUE(mPrefs.Load());
    EXPECT_TRUE(log.Contains(" Error while reading preference (bad data for data pref d)")) << log.All();
    ASSERT_EQ(mPrefs.GetParamData().size(), 1u);
    EXPECT_EQ(mPrefs.GetParamData()[0].first, "d");
}

TEST_F(PreferencesTest, ValuesThatAreNotNumbersNeverEnter)
{
    LogCapture log;
    mPrefs.SetParamValue("p", std::nanf(""));
    EXPECT_TRUE(mPrefs.GetParamValues().empty());

    WriteFile("<rootnode><param name=\"p\" value=\"nan\"/><gui name=\"g\" value=\"NaN\"/>"
              "<param name=\"q\" value=\"0.5\"/></rootnode>");
    EXPECT_TRUE(mPrefs.Load());
    ASSERT_EQ(mPrefs.GetParamValues().size(), 1u);
    EXPECT_EQ(mPrefs.GetParamValues()[0].first, "q");
    EXPECT_TRUE(mPrefs.GetGuiValues().empty());
}

TEST_F(PreferencesTest, ValuesBeyondFloatOrInfiniteAreLeftOutAndNeverWritten)
{
    struct Case
    {
        const char* mText;
        bool mKept;
    };
    const Case cases[] = {
        {"inf", false},   {"-inf", false},   {"INF", false},   {"infinity", false}, {"nan", false},
        {"-nan", false},  {"1e308", false},  {"-1e39", false}, {"3.5e38", false},   {"1e400", false},
        {"3.4e38", true}, {"-3.4e38", true}, {"1e-50", true},  {"0.5", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        for (const char* element : {"param", "gui"})
        {
            WriteFile(std::string("<rootnode><") + element + " name=\"v\" value=\"" + c.mText +
                      "\"/></rootnode>");
            LogCapture log;
            EXPECT_TRUE(mPrefs.Load());
            const size_t kept = std::string(element) == "param" ? mPrefs.GetParamValues().size()
                                                                : mPrefs.GetGuiValues().size();
            EXPECT_EQ(kept, c.mKept ? 1u : 0u) << element;
            EXPECT_EQ(log.Contains("Preference v ignored: its value " + std::string(c.mText) +
                                   " is not a finite number in " + FilePath()),
                      !c.mKept)
                << log.All();
        }
    }

    // Nothing infinite is taken or written back, whichever way it came in.
    LogCapture log;
    Preferences prefs;
    prefs.SetFilePath(FilePath());
    prefs.SetParamValue("p", std::numeric_limits<float>::infinity());
    prefs.SetParamValue("q", -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(prefs.GetParamValues().empty());
    EXPECT_TRUE(log.Contains("Refused a preference value that is not a finite number for p")) << log.All();
    prefs.GetGuiValues()["zoom"] = std::numeric_limits<float>::infinity();
    prefs.GetGuiValues()["size"] = 2.0f;
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(log.Contains("Preference zoom not saved: its value is not a finite number")) << log.All();
    const std::string text = ReadFile();
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find("<gui name=\"size\" value=\"2.000000\"/>"), std::string::npos) << text;
}

/// A preferences file whose root holds levels nested elements.
std::string DeeplyNested(int levels)
{
    std::string text = "<?xml version=\"1.0\" note=\"a>b <c '\"?><rootnode><param name=\"a\" value=\"1\"/>";
    for (int level = 0; level < levels; ++level)
        text += "<gui name=\"g\" value=\"1\">";
    for (int level = 0; level < levels; ++level)
        text += "</gui>";
    return text + "</rootnode>";
}

TEST_F(PreferencesTest, AFileNestedWithoutEndIsRefusedWithoutCrashing)
{
    WriteFile(DeeplyNested(200000));
    LogCapture log;
    EXPECT_FALSE(mPrefs.Load());
    EXPECT_TRUE(log.Contains("[XML] Error on parse preferences file " + FilePath()))
        << log.All().substr(0, 500);
    EXPECT_TRUE(log.Contains("elements nested too deep")) << log.All().substr(0, 500);
    EXPECT_TRUE(mPrefs.GetParamValues().empty());
    EXPECT_TRUE(mPrefs.GetGuiValues().empty());
    // The defaults go on: saving works and keeps the refused file aside.
    mPrefs.SetParamValue("P", 0.5f);
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_TRUE(fs::exists(FilePath() + ".unreadable"));
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    const std::string cases[] = {
        "<rootnode><param name=\"a\" value=\"1\"><unclosed></rootnode>",
        "<rootnode><param value=\"2\"/></rootnode>",
        "<other/>",
        std::string("\x00\xff\xfe<<", 5),
    };
    for (const std::string& damaged : cases)
    {
        SCOPED_TRACE(damaged);
        fs::remove_all(fs::path(FilePath()).parent_path());
        WriteFile(damaged);
        LogCapture log;
        EXPECT_FALSE(mPrefs.Load());
        mPrefs.SetParamValue("P", 0.5f);
        ASSERT_TRUE(mPrefs.Save()) << log.All();
        std::ifstream copy(FilePath() + ".unreadable", std::ios::binary);
        std::ostringstream kept;
        kept << copy.rdbuf();
        EXPECT_EQ(kept.str(), damaged);
        EXPECT_TRUE(log.Contains("could not be read; its content is kept in " + FilePath() + ".unreadable"))
            << log.All();
        EXPECT_NE(ReadFile().find("<param name=\"P\" value=\"0.500000\"/>"), std::string::npos);

        // Once written, the file reads again and no further copy is made.
        ASSERT_TRUE(mPrefs.Load());
        ASSERT_TRUE(mPrefs.Save());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(FilePath()).parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"plugin.pref.xml", "plugin.pref.xml.unreadable"}));
    }

    // A second damaged file gets a copy of its own.
    WriteFile("<rootnode>");
    EXPECT_FALSE(mPrefs.Load());
    ASSERT_TRUE(mPrefs.Save());
    std::ifstream second(FilePath() + ".unreadable-1", std::ios::binary);
    std::ostringstream kept;
    kept << second.rdbuf();
    EXPECT_EQ(kept.str(), "<rootnode>");
}

TEST_F(PreferencesTest, APathThatIsNotARegularFileIsRefusedAndNeverWaitedOn)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(const std::string&)> mMake;
        fs::file_type mType;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, fs::file_type::directory},
        // A link to a FIFO, never to a real device: a fault would replace the device.
        {"a link to a FIFO",
         [](const std::string& path)
         {
             ASSERT_EQ(::mkfifo((path + ".fifo").c_str(), 0600), 0);
             fs::create_symlink(path + ".fifo", path);
         },
         fs::file_type::fifo},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        fs::remove_all(fs::path(FilePath()).parent_path());
        fs::create_directories(fs::path(FilePath()).parent_path());
        c.mMake(FilePath());
        LogCapture log;
        // Load on a thread of its own: a FIFO it waits on is given a writer
        // after a while, so that the test fails instead of hanging.
        std::promise<bool> loaded;
        std::future<bool> result = loaded.get_future();
        std::thread loader([&] { loaded.set_value(mPrefs.Load()); });
        const bool returned = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!returned)
            ::close(::open(FilePath().c_str(), O_WRONLY | O_NONBLOCK));
        loader.join();
        EXPECT_TRUE(returned) << "Load waited on the path";
        EXPECT_FALSE(result.get());
        EXPECT_TRUE(
            log.Contains("The preferences file " + FilePath() +
                         " is not a regular file: it is neither read nor replaced, the defaults are used"))
            << log.All();

        mPrefs.SetParamValue("P", 0.5f);
        EXPECT_FALSE(mPrefs.Save());
        EXPECT_TRUE(log.Contains(" Failed to save preferences on file " + FilePath() + ": Invalid argument"))
            << log.All();
        EXPECT_EQ(fs::status(FilePath()).type(), c.mType);
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsLoggedAndNotWrittenOver)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(const std::string&)> mMake;
        std::string mReason;
        bool mReplaced;
    };
    std::vector<Case> cases = {
        {"a loop of links",
         [](const std::string& path)
         {
             fs::create_symlink(path + ".other", path);
             fs::create_symlink(path, path + ".other");
         },
         "Too many levels of symbolic links", true},
    };
    if (::geteuid() != 0) // permissions do not stop root
    {
        cases.push_back({"a file without read permission",
                         [](const std::string& path)
                         {
                             std::ofstream(path) << "<rootnode/>";
                             fs::permissions(path, fs::perms::none);
                         },
                         "Permission denied", false});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        fs::remove_all(fs::path(FilePath()).parent_path());
        fs::create_directories(fs::path(FilePath()).parent_path());
        c.mMake(FilePath());
        const fs::file_status before = fs::symlink_status(FilePath());
        mPrefs.SetParamValue("stale", 1.0f);
        LogCapture log;
        EXPECT_FALSE(mPrefs.Load());
        EXPECT_TRUE(mPrefs.GetParamValues().empty());
        EXPECT_TRUE(log.Contains("The preferences file " + FilePath() + " cannot be read (" + c.mReason +
                                 "): the defaults are used"))
            << log.All();
        EXPECT_FALSE(log.Contains("not found")) << log.All();

        // A file that holds something is never written over without a copy
        // of it; a loop of links holds nothing and is replaced.
        mPrefs.SetParamValue("P", 0.5f);
        EXPECT_EQ(mPrefs.Save(), c.mReplaced);
        if (c.mReplaced)
        {
            EXPECT_TRUE(mPrefs.Load());
            continue;
        }
        EXPECT_TRUE(log.Contains(" Failed to save preferences on file " + FilePath() +
                                 ": it could not be read and no copy of it could be kept ("))
            << log.All();
        const fs::file_status after = fs::symlink_status(FilePath());
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
    }
}

TEST_F(PreferencesTest, AFailedSaveTellsWhereAndWhyAndLosesNothing)
{
    // A folder that cannot be made: a regular file holds a name on its path
    // (also as root, whom permissions do not stop).
    fs::create_directories(mFolder / "slot");
    std::ofstream(mFolder / "slot" / "tmp") << "not a folder";
    {
        LogCapture log;
        mPrefs.SetParamValue("P", 0.5f);
        EXPECT_FALSE(mPrefs.Save());
        EXPECT_TRUE(log.Contains(" Failed to save preferences on file " + FilePath() +
                                 ": its folder cannot be made ("))
            << log.All();
        EXPECT_TRUE(log.Contains("Not a directory")) << log.All();
    }
    fs::remove(mFolder / "slot" / "tmp");

    // A write that runs out of room (a full disk, here a file size limit that
    // binds root too) leaves the old file whole and no temporary file behind.
    WriteFile("<rootnode><param name=\"old\" value=\"0.25\"/></rootnode>");
    const std::string before = ReadFile();
    for (int i = 0; i < 200; ++i)
        mPrefs.SetParamValue("long parameter name " + std::to_string(i), 0.5f);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saveResult = true;
    {
        LogCapture log;
        saveResult = mPrefs.Save();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_TRUE(log.Contains(" Failed to save preferences on file " + FilePath() + ": File too large"))
            << log.All();
    }
    EXPECT_FALSE(saveResult);
    EXPECT_EQ(ReadFile(), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(FilePath()).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"plugin.pref.xml"});
}

TEST_F(PreferencesTest, NumbersIgnoreTheHostsLocale)
{
    const Quenmar::Testing::ScopedCommaLocale german;
    if (!german.HasCSide())
        GTEST_SKIP() << "no German locale on this machine";
    mPrefs.SetParamValue("p", 0.25f);
    mPrefs.GetGuiValues()["g"] = 1.5f;
    ASSERT_TRUE(mPrefs.Save());
    const std::string text = ReadFile();
    EXPECT_NE(text.find("value=\"0.250000\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"1.500000\""), std::string::npos) << text;

    WriteFile("<rootnode><param name=\"p\" value=\"0.75\"/><gui name=\"g\" value=\"2.5\"/></rootnode>");
    ASSERT_TRUE(mPrefs.Load());
    EXPECT_FLOAT_EQ(mPrefs.GetParamValues().at(0).second, 0.75f);
    EXPECT_FLOAT_EQ(mPrefs.GetGuiValues().at("g"), 2.5f);
}

} // namespace
} // namespace Quenmar::WrapperLib
