#include "log/CLog.h"
#include "log/LogFileNames.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Quenmar;
using Quenmar::Testing::CapturedLogTest;
using Quenmar::Testing::ReadWholeFile;
using Quenmar::Testing::ScopedEnv;
using Quenmar::Testing::TempFolder;
using Categories = std::map<std::string, int, std::less<>>;

class ReadConfFileTest : public CapturedLogTest
{
protected:
    LogConf Read(const std::string& text) { return CLog::ReadConfFile(mFolder.Write("read.conf", text)); }
};

TEST_F(ReadConfFileTest, MissingOrEmptyFileGivesTheDefaults)
{
    for (const LogConf& conf : {CLog::ReadConfFile(mFolder.String() + "/none.conf"), Read("")})
    {
        EXPECT_TRUE(conf.mCategories.empty());
        EXPECT_EQ("", conf.mOutputFile);
        EXPECT_EQ(0, conf.mLogRotate);
        EXPECT_TRUE(conf.mExtendedFilename);
        EXPECT_FALSE(conf.mLogInRelease);
        EXPECT_TRUE(conf.mLogOutputColors);
        EXPECT_FALSE(conf.mCsvFormat);
    }
    EXPECT_EQ("", Output());
}

TEST_F(ReadConfFileTest, KeysAreEchoedAndApplied)
{
    const LogConf conf = Read("OutputFile /tmp/x.log\r\n"
                              "LogInRelease 1\r\n"
                              "LogOutputColors 0\r\n"
                              "CsvFormat 2\r\n"
                              "ExtendedFilename 0\r\n"
                              "DebugAllFlag 0\r\n"
                              "gui notice\r\n"
                              "\tpreset \t except  \r\n");
    EXPECT_EQ("/tmp/x.log", conf.mOutputFile);
    EXPECT_TRUE(conf.mLogInRelease);
    EXPECT_FALSE(conf.mLogOutputColors);
    EXPECT_TRUE(conf.mCsvFormat);
    EXPECT_FALSE(conf.mExtendedFilename);
    EXPECT_EQ((Categories{{"gui", LogLevel::Notice}, {"preset", LogLevel::Except}}), conf.mCategories);
    EXPECT_EQ("## OutputFile : /tmp/x.log\n"
              "## LogInRelease : 1\n"
              "## LogOutputColors : 0\n"
              "## CsvFormat : 2\n"
              "## ExtendedFilename : 0\n"
              "## DebugAllFlag : 0\n",
              Output());
}

TEST_F(ReadConfFileTest, CommentsBlankLinesAndMalformedLines)
{
    const LogConf conf = Read("// comment\n"
                              "# comment\n"
                              "   \t \n"
                              "\n"
                              "  // word\n"
                              "OutputFile C:/My Logs/x.log\n"
                              "lonely\n"
                              "gui\tdebug\n");
    EXPECT_EQ("", conf.mOutputFile);
    // A "//" that is not in the first column is a category like any other.
    EXPECT_EQ((Categories{{"//", LogLevel::Error}, {"gui", LogLevel::Debug}}), conf.mCategories);
    EXPECT_EQ("Log level word not existing.\n"
              "## WARNING : this line is ignored as not well-formed OutputFile C:/My Logs/x.log\n"
              "## WARNING : this line is ignored as not well-formed lonely\n",
              Output());
}

TEST_F(ReadConfFileTest, PerformanceLoggerLinesAreSkippedSilently)
{
    const LogConf conf = Read("PERF_LOGGER 1\nPERF_HISTO a b c\nPERF_X\ngui info\n");
    EXPECT_EQ((Categories{{"gui", LogLevel::Info}}), conf.mCategories);
    EXPECT_EQ("", Output());
}

TEST_F(ReadConfFileTest, OverlongLinesAreSkippedAndReadingGoesOn)
{
    const std::string longValue(300, 'x');
    const LogConf conf = Read("OutputFile /" + longValue + "\n" + "a" + std::string(253, ' ') + "b\n" +
                              std::string(100000, 'y') + "\n" + "gui info\nlast error");
    EXPECT_EQ("", conf.mOutputFile);
    EXPECT_EQ((Categories{{"a", LogLevel::Error}, {"gui", LogLevel::Info}, {"last", LogLevel::Error}}),
              conf.mCategories);
    // 255 characters ("a", 253 blanks, "b") is still a line; longer ones are not.
    EXPECT_NE(std::string::npos,
              Output().find("## WARNING : this line is ignored as not well-formed OutputFile /xxx"));
    EXPECT_NE(std::string::npos, Output().find("## WARNING : this line is ignored as not well-formed yyy"));
}

TEST_F(ReadConfFileTest, FirstLineOfACategoryWinsAndDebugAllAppliesToLaterLines)
{
    struct Case
    {
        std::string text;
        int gui;
    };
    const std::vector<Case> cases = {
        {"DebugAllFlag 1\ngui error\n", LogLevel::Debug},
        {"gui error\nDebugAllFlag 1\n", LogLevel::Error},
        {"gui info\ngui error\n", LogLevel::Info},
        {"DebugAllFlag yes\ngui error\n", LogLevel::Error},
        {"DebugAllFlag 99999999999999999999\ngui error\n", LogLevel::Error},
        {"DebugAllFlag 1\ngui Bogus\n", LogLevel::Debug},
        {"gui Debug\n", LogLevel::Error},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.gui, Read(c.text).mCategories.at("gui")) << c.text;
    }
}

TEST_F(ReadConfFileTest, RotationSwitchesTheTimeStampOffInEitherOrder)
{
    struct Case
    {
        std::string text;
        int rotate;
        bool extended;
    };
    const std::vector<Case> cases = {
        {"LogRotate 2\nExtendedFilename 1\n", 2, false},
        {"ExtendedFilename 1\nLogRotate 2\n", 2, false},
        {"ExtendedFilename 0\n", 0, false},
        {"LogRotate 0\nExtendedFilename 1\n", 0, true},
        {"LogRotate -1\nExtendedFilename 0\n", -1, true},
        {"LogRotate 3x\n", 3, false},
    };
    for (const Case& c : cases)
    {
        const LogConf conf = Read(c.text);
        EXPECT_EQ(c.rotate, conf.mLogRotate) << c.text;
        EXPECT_EQ(c.extended, conf.mExtendedFilename) << c.text;
    }
}

TEST_F(ReadConfFileTest, AaxFlavourExpandsOneFolderPlaceholder)
{
    TempFolder desktop;
    ScopedEnv desktopEnv("XDG_DESKTOP_DIR", desktop.String());
    ScopedEnv downloadsEnv("XDG_DOWNLOAD_DIR", "/dl");
    ScopedEnv homeEnv("HOME", "/home/u");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"${DESKTOP_DIR}/a.log", desktop.String() + "/a.log"},
        {"${DOWNLOADS_DIR}/a.log", "/dl/a.log"},
        {"${USER_DIR}/logs/${USER_DIR}.log", "/home/u/logs/${USER_DIR}.log"},
        {"${CONF_DIR}/a.log", mFolder.String() + "/a.log"},
        {"${OTHER}/a.log", "${OTHER}/a.log"},
        {"a.log", desktop.String() + "/a.log"},
        {"${NOT_CLOSED", desktop.String() + "/${NOT_CLOSED"},
    };
    for (const auto& [value, expected] : cases)
    {
        const std::string path = mFolder.Write("aax.conf", "OutputFile " + value + "\n");
        EXPECT_EQ(expected, CLog::ReadConfFile(path, CLog::ConfFlavour::AaxShim).mOutputFile) << value;
        EXPECT_EQ(value, CLog::ReadConfFile(path).mOutputFile);
    }
}

TEST(LogFileNamesTest, TimeStampSuffix)
{
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_wday = 5;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 59;
    EXPECT_EQ("_2024_Jan__5_14-03-59", LogTimeStampSuffix(time));
    time.tm_mday = 25;
    time.tm_mon = 11;
    time.tm_hour = 9;
    EXPECT_EQ("_2024_Dec_25_09-03-59", LogTimeStampSuffix(time));
}

TEST(LogFileNamesTest, NumberInsertionPoint)
{
    EXPECT_EQ("C:/x/app_N.log", InsertLogNumber("C:/x/app.log", "_N"));
    EXPECT_EQ("D:/my.logs/run_0", InsertLogNumber("D:/my.logs/run", "_0"));
    EXPECT_EQ("a\\b.c\\run_1", InsertLogNumber("a\\b.c\\run", "_1"));
    EXPECT_EQ("run_2", InsertLogNumber("run", "_2"));
    EXPECT_EQ("/l/a.b_3.txt", InsertLogNumber("/l/a.b.txt", "_3"));
}

class LoadConfigurationTest : public CapturedLogTest
{
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        mDesktop = mDesktopFolder.String();
    }

    void Load(const std::string& path, const std::string& outputOverride = "", bool report = true)
    {
        auto lock = mLog->Lock();
        mLog->LoadConfiguration(path, outputOverride, report);
    }

    /// A new log (a new start), as when the process starts again.
    void Restart()
    {
        mLog = std::make_unique<CLog>();
        mLog->SetTimeSource(&Quenmar::Testing::FakeNow);
        mLog->SetThreadIdSource(&Quenmar::Testing::FakeThreadId);
    }

    TempFolder mDesktopFolder;
    ScopedEnv mDesktopEnv{"XDG_DESKTOP_DIR", mDesktopFolder.String()};
    std::string mDesktop;
};

TEST_F(LoadConfigurationTest, EmptyOrMissingConfigurationKeepsTheLogSilent)
{
    Load("");
    EXPECT_EQ("#### Log conf file empty.\n", Output());
    ClearOutput();
    Load(mFolder.String() + "/missing.conf");
    EXPECT_EQ("Conf file " + mFolder.String() + "/missing.conf not found.\n", Output());
    ClearOutput();
    Load(mFolder.String() + "/missing.conf", "", false);
    EXPECT_EQ("", Output());
    Load(mFolder.Write("empty.conf", ""));
    EXPECT_FALSE(mLog->IsEnabled("internal", LogLevel::Assert));
}

TEST_F(LoadConfigurationTest, BareOutputFileGoesToTheDesktopWithTheStartTime)
{
    Load(mFolder.Write("log.conf", "OutputFile log.txt\ngui info\n"));
    const std::time_t seconds = static_cast<std::time_t>(mLog->GetStartTime() / 10000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The process id follows the time, and a number from this process's
    // second time-stamped file on (other tests of this program open some).
    const std::string stamped =
        mDesktop + "/log.txt" + LogTimeStampSuffix(local) + "_" + std::to_string(::getpid());
    const std::string expected = mLog->GetOutputFilePath();
    ASSERT_EQ(0u, expected.rfind(stamped, 0)) << expected;
    EXPECT_TRUE(std::regex_match(expected.substr(stamped.size()), std::regex("(_[0-9]+)?"))) << expected;
    EXPECT_EQ("## OutputFile : log.txt\n#### Redirect stdout to file " + expected + "\n", Output());
    EXPECT_TRUE(mLog->IsRedirected());
    EXPECT_FALSE(mLog->IsConsoleOutputOn());

    AdvanceMs(7);
    mLog->Log("gui", LogLevel::Info, "to the file");
    mLog->SetCategoryLevel("gui", LogLevel::Error);
    mLog.reset(); // closes the file and gives standard output back
    std::cout << "after";
    EXPECT_EQ("## OutputFile : log.txt\n#### Redirect stdout to file " + expected + "\nafter", Output());
    EXPECT_EQ("#### Stdout redirected to file " + expected + "\n" +
                  "| 7         | T42    | gui         | info    | to the file\n" +
                  "[LOG] Setting category gui to level error\n",
              ReadWholeFile(expected));
}

TEST_F(LoadConfigurationTest, LogsStartedInTheSameSecondWriteFilesOfTheirOwn)
{
    const std::string conf = mFolder.Write("log.conf", "OutputFile log.txt\n");
    const std::string childPath = mFolder.String() + "/child-log-path";
    // Another process, at the same (fake) time: it tells the file it wrote.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Restart();
        Load(conf);
        mLog->Log("x", LogLevel::Error, "other process");
        std::ofstream(childPath) << mLog->GetOutputFilePath();
        mLog.reset();
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string otherProcess = ReadWholeFile(childPath);

    // Two logs of this process.
    Load(conf);
    const std::string first = mLog->GetOutputFilePath();
    mLog->Log("x", LogLevel::Error, "first log");
    Restart();
    Load(conf);
    const std::string second = mLog->GetOutputFilePath();
    mLog->Log("x", LogLevel::Error, "second log");
    mLog.reset();

    const std::pair<std::string, std::string> files[] = {
        {otherProcess, "other process"}, {first, "first log"}, {second, "second log"}};
    for (const auto& [path, line] : files)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(0u, path.rfind(mDesktop + "/log.txt_", 0));
        EXPECT_EQ(1, std::count_if(std::begin(files), std::end(files),
                                   [&](const auto& f) { return f.first == path; }));
        const std::string text = ReadWholeFile(path);
        for (const auto& [otherPath, otherLine] : files)
            EXPECT_EQ(otherLine == line, text.find(otherLine) != std::string::npos) << otherLine;
    }
}

TEST_F(LoadConfigurationTest, PathsWithSeparatorsAreUsedAsGivenAndCsvFilesStartWithTheBanner)
{
    const std::string path = mFolder.String() + "/logs.d/run.csv";
    std::filesystem::create_directories(mFolder.Path() / "logs.d");
    Load(mFolder.Write("log.conf", "OutputFile " + path + "\nExtendedFilename 0\nCsvFormat 1\n"));
    ASSERT_EQ(path, mLog->GetOutputFilePath());
    mLog->Log("x", LogLevel::Error, "say \"hi\"");
    mLog.reset();
    EXPECT_EQ("#### Stdout redirected to file " + path + "\n" + "0,42,x,error,\"say \"\"hi\"\"\"\n",
              ReadWholeFile(path));
}

TEST_F(LoadConfigurationTest, ALogMadeWhileAnotherHoldsTheOutputHandsItBackToWhereItWas)
{
    // A second log made while the first writes the standard output into its
    // file; the first goes, then the second takes the output and gives it
    // back: to what it wrote into before, never to the first's file, gone.
    Load(mFolder.Write("first.conf", "OutputFile " + mFolder.String() + "/first.txt\nExtendedFilename 0\n"));
    auto second = std::make_unique<CLog>();
    mLog.reset();
    ASSERT_EQ(std::cout.rdbuf(), mOut.rdbuf());
    {
        auto lock = second->Lock();
        second->LoadConfiguration(mFolder.Write("second.conf", "OutputFile " + mFolder.String() +
                                                                   "/second.txt\nExtendedFilename 0\n"),
                                  "", true);
    }
    ASSERT_EQ(mFolder.String() + "/second.txt", second->GetOutputFilePath());
    ASSERT_NE(std::cout.rdbuf(), mOut.rdbuf());
    second.reset();
    ASSERT_EQ(std::cout.rdbuf(), mOut.rdbuf());
    ClearOutput();
    std::cout << "after both";
    EXPECT_EQ("after both", Output());
}

TEST_F(LoadConfigurationTest, NumberedFilesRotateThroughTheCounterFile)
{
    const std::string conf =
        mFolder.Write("log.conf", "OutputFile log.txt\nLogRotate 3\nExtendedFilename 1\n");
    const std::vector<std::string> expected = {"log_0.txt", "log_1.txt", "log_2.txt", "log_0.txt"};
    for (const std::string& name : expected)
    {
        Restart();
        Load(conf);
        EXPECT_EQ(mDesktop + "/" + name, mLog->GetOutputFilePath());
    }
    mLog.reset();
    EXPECT_EQ("0", ReadWholeFile(mDesktop + "/log_N.txt"));

    // A counter that holds no number starts again at 0; any number is taken
    // modulo the count.
    const std::vector<std::pair<std::string, std::string>> counters = {
        {"", "log_0.txt"}, {"-7", "log_0.txt"}, {" 1 ", "log_2.txt"}, {"5", "log_0.txt"}};
    for (const auto& [counter, name] : counters)
    {
        std::ofstream(mDesktop + "/log_N.txt") << counter;
        Restart();
        Load(conf);
        EXPECT_EQ(mDesktop + "/" + name, mLog->GetOutputFilePath()) << counter;
    }
}

TEST_F(LoadConfigurationTest, NumberedNamesWithoutExtension)
{
    const std::string base = mFolder.String() + "/my.logs/run";
    std::filesystem::create_directories(mFolder.Path() / "my.logs");
    Load(mFolder.Write("log.conf", "OutputFile " + base + "\nLogRotate 2\n"));
    EXPECT_EQ(base + "_0", mLog->GetOutputFilePath());
    EXPECT_TRUE(std::filesystem::exists(base + "_N"));
}

TEST_F(LoadConfigurationTest, AFileThatIsNotOurLogIsNeverReplaced)
{
    const std::string victim = mFolder.Write("notes.txt", "precious\n");
    Load(mFolder.Write("log.conf", "OutputFile " + victim + "\nExtendedFilename 0\n"));
    EXPECT_FALSE(mLog->IsRedirected());
    EXPECT_EQ("precious\n", ReadWholeFile(victim));
    EXPECT_NE(std::string::npos, Output().find("exists and is not a log: left untouched."));

    // A directory, or a counter file that holds other things, is refused too.
    const std::string folder = mFolder.MakeFolder("a_dir");
    Load(mFolder.Write("log.conf", "OutputFile " + folder + "\nExtendedFilename 0\n"));
    EXPECT_FALSE(mLog->IsRedirected());
    const std::string counter = mFolder.Write("r_N.log", "not a number\n");
    Load(mFolder.Write("log.conf", "OutputFile " + mFolder.String() + "/r.log\nLogRotate 2\n"));
    EXPECT_FALSE(mLog->IsRedirected());
    EXPECT_EQ("not a number\n", ReadWholeFile(counter));

    // An earlier log of ours is replaced.
    const std::string ours = mFolder.String() + "/ours.log";
    const std::string conf = mFolder.Write("log.conf", "OutputFile " + ours + "\nExtendedFilename 0\n");
    Load(conf);
    ASSERT_TRUE(mLog->IsRedirected());
    mLog->Log("x", LogLevel::Error, "first run");
    Restart();
    Load(conf);
    EXPECT_TRUE(mLog->IsRedirected());
    mLog.reset();
    EXPECT_EQ(std::string::npos, ReadWholeFile(ours).find("first run"));
}

TEST_F(LoadConfigurationTest, ReloadReplacesTheSettingsAsAWhole)
{
    const std::string first = mFolder.String() + "/first.log";
    Load(mFolder.Write("a.conf", "OutputFile " + first + "\nExtendedFilename 0\ngui debug\n"));
    mLog->SetCategoryLevel("added", LogLevel::Info);
    ASSERT_TRUE(mLog->IsRedirected());

    // Reloading without a file keeps the open file; with one, it replaces all.
    Load(mFolder.String() + "/missing.conf", "", false);
    EXPECT_EQ(first, mLog->GetOutputFilePath());
    EXPECT_EQ(LogLevel::Info, mLog->GetCategoryLevel("added"));

    Load(mFolder.Write("b.conf", "LogInRelease 1\npreset info\n"));
    EXPECT_FALSE(mLog->IsRedirected());
    EXPECT_TRUE(mLog->IsConsoleOutputOn());
    EXPECT_EQ("", mLog->GetOutputFilePath());
    EXPECT_EQ(-1, mLog->GetCategoryLevel("gui"));
    EXPECT_EQ(-1, mLog->GetCategoryLevel("added"));
    EXPECT_EQ(LogLevel::Info, mLog->GetCategoryLevel("preset"));
    std::cout << "back on the console";
    EXPECT_NE(std::string::npos, Output().find("back on the console"));
}

TEST_F(LoadConfigurationTest, OverrideNamesTheFileEvenWithoutConfiguration)
{
    // "Activate logs for this session" without an sdk.log.conf.
    Load("", "Tarvex_Log.txt", false);
    EXPECT_EQ(0u, mLog->GetOutputFilePath().rfind(mDesktop + "/Tarvex_Log.txt_", 0));
    EXPECT_TRUE(mLog->IsEnabled("gui", LogLevel::Notice) == false);
    EXPECT_TRUE(mLog->IsEnabled("gui", LogLevel::Warning));
}

TEST_F(LoadConfigurationTest, UnopenableFileLeavesConsoleOutputWorking)
{
    Load(mFolder.Write("log.conf",
                       "LogInRelease 1\nOutputFile /nonexistent-folder/x.log\nExtendedFilename 0\n"));
    EXPECT_FALSE(mLog->IsRedirected());
    EXPECT_TRUE(mLog->IsEnabled("x", LogLevel::Warning));
}

} // namespace
