#include "error/Assert.h"
#include "log/AppendInteger.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/QuotedPath.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <thread>
#include <stdexcept>
#include <vector>

namespace
{

using namespace Quenmar;
using Quenmar::Testing::CapturedLogTest;
using Quenmar::Testing::gFakeNow;

int gFormatted = 0;
struct CountingPart
{
    friend std::ostream& operator<<(std::ostream& s, const CountingPart&)
    {
        ++gFormatted;
        return s;
    }
};

class RecordingSink : public CLog::Output
{
public:
    void AddLine(const std::string& line) override { mLines.push_back(line); }
    std::vector<std::string> mLines;
};

using CLogFormatTest = CapturedLogTest;

TEST_F(CLogFormatTest, TextLinePadsEveryFieldOnTheRightAndNeverCuts)
{
    struct Case
    {
        std::string category;
        int level;
        std::string message;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"gui", LogLevel::Warning, "hello", "| 1234      | T42    | gui         | warning | hello\n"},
        {"twelve_chars", LogLevel::Except, "x", "| 1234      | T42    | twelve_chars | except  | x\n"},
        {"preset", LogLevel::Debug, "", "| 1234      | T42    | preset      | debug   | \n"},
        {"db", LogLevel::Assert, "two\nlines", "| 1234      | T42    | db          | assert  | two\nlines\n"},
    };
    AdvanceMs(1234);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, mLog->FormatTextLine(c.category, c.level, c.message)) << c.category;
    }
}

TEST_F(CLogFormatTest, ElapsedTimeIsTruncatedMillisecondsSinceTheStart)
{
    gFakeNow += 9999; // 0.9999 ms
    EXPECT_EQ(0u, mLog->FormatTextLine("a", 0, "").rfind("| 0         |", 0));
    gFakeNow += 1;
    EXPECT_EQ(0u, mLog->FormatTextLine("a", 0, "").rfind("| 1         |", 0));
    AdvanceMs(123456789);
    EXPECT_EQ(0u, mLog->FormatTextLine("a", 0, "").rfind("| 123456790 |", 0));
}

TEST_F(CLogFormatTest, CsvLineQuotesOnlyTheMessageAndDoublesItsQuotes)
{
    AdvanceMs(1234);
    EXPECT_EQ("1234,42,gui,error,\"say \"\"hi\"\"\"\n",
              mLog->FormatCsvLine("gui", LogLevel::Error, "say \"hi\""));
    EXPECT_EQ("1234,42,a,b,info,\"\"\n", mLog->FormatCsvLine("a,b", LogLevel::Info, ""));
    // The CSV form carries 64-bit milliseconds: no wrap after 24.8 days.
    AdvanceMs(3'000'000'000LL);
    EXPECT_EQ("3000001234,42,x,debug,\"m\"\n", mLog->FormatCsvLine("x", LogLevel::Debug, "m"));
}

using CLogFilterTest = CapturedLogTest;

TEST_F(CLogFilterTest, SilentLogPassesNothingAndAddsNoCategory)
{
    for (int level = 0; level < LogLevel::Count; ++level)
    {
        EXPECT_FALSE(mLog->IsEnabled("internal", level));
        EXPECT_FALSE(mLog->IsEnabled("gui", level));
    }
    EXPECT_EQ(-1, mLog->GetCategoryLevel("internal"));
    EXPECT_EQ(-1, mLog->GetCategoryLevel("gui"));

    RecordingSink sink;
    mLog->SetOutput(&sink);
    mLog->Log("gui", LogLevel::Assert, "never");
    EXPECT_TRUE(sink.mLines.empty());
    EXPECT_EQ("", Output());
    mLog->SetOutput(nullptr);
}

TEST_F(CLogFilterTest, UnknownCategoryCountsAsWarningAndIsEnteredOnFirstUse)
{
    Configure("LogInRelease 1\n");
    const bool expected[LogLevel::Count] = {false, false, false, true, true, true, true};
    for (int level = 0; level < LogLevel::Count; ++level)
    {
        EXPECT_EQ(expected[level], mLog->IsEnabled("fresh", level)) << LogLevelName(level);
    }
    EXPECT_EQ(LogLevel::Warning, mLog->GetCategoryLevel("fresh"));
}

TEST_F(CLogFilterTest, ConfiguredAndSetLevelsDecide)
{
    Configure("LogInRelease 1\ngui debug\npreset error\n");
    EXPECT_TRUE(mLog->IsEnabled("gui", LogLevel::Debug));
    EXPECT_FALSE(mLog->IsEnabled("preset", LogLevel::Warning));
    EXPECT_TRUE(mLog->IsEnabled("preset", LogLevel::Error));

    mLog->SetCategoryLevel("preset", LogLevel::Info);
    EXPECT_EQ("[LOG] Setting category preset to level info\n", Output());
    EXPECT_TRUE(mLog->IsEnabled("preset", LogLevel::Info));
    mLog->SetCategoryLevel("brand_new", LogLevel::Assert);
    EXPECT_FALSE(mLog->IsEnabled("brand_new", LogLevel::Except));
}

TEST_F(CLogFilterTest, ParseLevelIsExactAndCaseSensitive)
{
    EXPECT_EQ(LogLevel::Debug, CLog::ParseLevel("debug"));
    EXPECT_EQ(LogLevel::Except, CLog::ParseLevel("except"));
    EXPECT_EQ(LogLevel::Assert, CLog::ParseLevel("assert"));
    EXPECT_EQ("", Output());
    EXPECT_EQ(LogLevel::Error, CLog::ParseLevel("Debug"));
    EXPECT_EQ("Log level Debug not existing.\n", Output());
}

using CLogOutputTest = CapturedLogTest;

TEST_F(CLogOutputTest, ConsoleColoursWarningAndErrorAndResetsAfterEveryLine)
{
    Configure("LogInRelease 1\nx debug\n");
    AdvanceMs(5);
    mLog->Log("x", LogLevel::Info, "i");
    EXPECT_EQ("| 5         | T42    | x           | info    | i\n\x1b[0m", Output());
    ClearOutput();
    mLog->Log("x", LogLevel::Warning, "w");
    EXPECT_EQ("\x1b[1;33m| 5         | T42    | x           | warning | w\n\x1b[0m", Output());
    ClearOutput();
    mLog->Log("x", LogLevel::Error, "e");
    EXPECT_EQ("\x1b[1;31m| 5         | T42    | x           | error   | e\n\x1b[0m", Output());
}

TEST_F(CLogOutputTest, ConsoleWithoutColoursWritesThePlainLine)
{
    Configure("LogInRelease 1\nLogOutputColors 0\nCsvFormat 1\n");
    mLog->Log("x", LogLevel::Error, "e");
    EXPECT_EQ("0,42,x,error,\"e\"\n", Output());
}

TEST_F(CLogOutputTest, SinkReceivesEachPassingLineUntilRemoved)
{
    Configure("LogInRelease 1\n");
    RecordingSink first;
    RecordingSink second;
    mLog->SetOutput(&first);
    mLog->Log("x", LogLevel::Warning, "one");
    mLog->Log("x", LogLevel::Info, "filtered");
    mLog->SetOutput(&second);
    mLog->Log("x", LogLevel::Error, "two");
    mLog->SetOutput(nullptr);
    mLog->Log("x", LogLevel::Error, "three");
    ASSERT_EQ(1u, first.mLines.size());
    EXPECT_EQ("| 0         | T42    | x           | warning | one\n", first.mLines[0]);
    ASSERT_EQ(1u, second.mLines.size());
    EXPECT_NE(std::string::npos, second.mLines[0].find("| two\n"));
}

TEST_F(CLogOutputTest, PartsAreJoinedWithDefaultStreamFormatting)
{
    Configure("LogInRelease 1\nLogOutputColors 0\n");
    RecordingSink sink;
    mLog->SetOutput(&sink);
    mLog->Log("x", LogLevel::Error, "count ", 3, '/', true, ' ', 0.1, ' ', 1234567.0, ' ', -2.5f);
    mLog->Log("x", LogLevel::Error, "", std::string());
    mLog->Log("x", LogLevel::Error);
    mLog->SetOutput(nullptr);
    ASSERT_EQ(3u, sink.mLines.size());
    EXPECT_NE(std::string::npos, sink.mLines[0].find("| count 3/1 0.1 1.23457e+06 -2.5\n"));
    EXPECT_NE(std::string::npos, sink.mLines[1].find("| error   | \n"));
    EXPECT_EQ(sink.mLines[1], sink.mLines[2]);
}

TEST_F(CLogOutputTest, FilteredPartsAreNeverFormatted)
{
    gFormatted = 0;
    Configure("LogInRelease 1\n");
    mLog->Log("x", LogLevel::Info, CountingPart{});
    EXPECT_EQ(0, gFormatted);
    mLog->Log("x", LogLevel::Error, CountingPart{});
    EXPECT_EQ(1, gFormatted);
}

TEST_F(CLogOutputTest, RemovingTheSinkWaitsForALineInProgress)
{
    Configure("LogInRelease 1\n");
    struct BlockingSink : CLog::Output
    {
        void AddLine(const std::string&) override
        {
            mEntered.set_value();
            mRelease.get_future().wait();
            mFinished = true;
        }
        std::promise<void> mEntered;
        std::promise<void> mRelease;
        std::atomic<bool> mFinished{false};
    } sink;
    mLog->SetOutput(&sink);
    std::thread writer([&] { mLog->Log("x", LogLevel::Error, "slow"); });
    sink.mEntered.get_future().wait();
    std::atomic<bool> removed{false};
    std::thread remover(
        [&]
        {
            mLog->SetOutput(nullptr);
            removed = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(removed.load());
    sink.mRelease.set_value();
    remover.join();
    writer.join();
    EXPECT_TRUE(sink.mFinished.load());
    EXPECT_TRUE(removed.load());
}

TEST_F(CLogOutputTest, LinesFromManyThreadsNeverInterleave)
{
    const std::string path = mFolder.String() + "/threads.log";
    Configure("OutputFile " + path + "\nExtendedFilename 0\n");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    mLog->Log("x", LogLevel::Error, "thread ", t, " line ", i, " ",
                              std::string(50, char('a' + t)));
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    mLog.reset();
    std::istringstream file(Quenmar::Testing::ReadWholeFile(path));
    std::string line;
    int count = 0;
    std::getline(file, line); // the redirection banner
    while (std::getline(file, line))
    {
        ++count;
        const std::size_t at = line.find("| thread ");
        ASSERT_NE(std::string::npos, at) << line;
        const char letter = char('a' + (line[at + 9] - '0'));
        EXPECT_EQ(std::string(50, letter), line.substr(line.size() - 50)) << line;
    }
    EXPECT_EQ(800, count);
}

// The GUI's log view waits in AddLine for the message thread; the message
// thread may log (or remove the view) meanwhile. Neither may wait for a lock
// that the blocked AddLine holds.
TEST_F(CLogOutputTest, SinkRunsWithoutTheLogsLocksSoTheThreadItWaitsForCanLog)
{
    Configure("LogInRelease 1\n");
    struct WaitingSink : CLog::Output
    {
        void AddLine(const std::string& line) override
        {
            if (line.find("| from worker") != std::string::npos)
            {
                mEntered.set_value();
                mMessageThreadLogged =
                    mLogged.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            }
            ++mLines;
        }
        std::promise<void> mEntered;
        std::promise<void> mLogged;
        std::atomic<bool> mMessageThreadLogged{false};
        std::atomic<int> mLines{0};
    } sink;
    mLog->SetOutput(&sink);
    std::thread worker([&] { mLog->Log("x", LogLevel::Error, "from worker"); });
    sink.mEntered.get_future().wait();
    mLog->Log("x", LogLevel::Error, "from the message thread"); // must not block
    sink.mLogged.set_value();
    worker.join();
    EXPECT_TRUE(sink.mMessageThreadLogged.load());
    EXPECT_EQ(2, sink.mLines.load());
    mLog->SetOutput(nullptr);
}

TEST_F(CLogOutputTest, SinkMayRemoveItselfFromItsOwnAddLine)
{
    Configure("LogInRelease 1\n");
    struct LeavingSink : CLog::Output
    {
        void AddLine(const std::string&) override
        {
            ++mLines;
            mLog->SetOutput(nullptr); // returns: it does not wait for this very call
        }
        CLog* mLog = nullptr;
        int mLines = 0;
    } sink;
    sink.mLog = mLog.get();
    mLog->SetOutput(&sink);
    mLog->Log("x", LogLevel::Error, "first");
    mLog->Log("x", LogLevel::Error, "second");
    EXPECT_EQ(1, sink.mLines);
}

// Once SetOutput has returned, the sink it replaced never receives a line,
// however many threads log meanwhile.
TEST_F(CLogOutputTest, ReplacedSinkReceivesNothingAfterSetOutputReturns)
{
    Configure("LogInRelease 1\n");
    struct CheckedSink : CLog::Output
    {
        void AddLine(const std::string&) override
        {
            if (mRemoved.load())
            {
                ++mLate;
            }
            ++mLines;
        }
        std::atomic<bool> mRemoved{false};
        std::atomic<int> mLate{0};
        std::atomic<int> mLines{0};
    };
    std::vector<std::unique_ptr<CheckedSink>> sinks;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
    {
        writers.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    mLog->Log("x", LogLevel::Error, "line");
                }
            });
    }
    std::atomic<int> delivered{0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; i < 200 || (delivered.load() < 500 && std::chrono::steady_clock::now() < deadline); ++i)
    {
        if (!sinks.empty())
        {
            delivered += sinks.back()->mLines.load();
        }
        sinks.push_back(std::make_unique<CheckedSink>());
        CheckedSink* const previous = sinks.size() > 1 ? sinks[sinks.size() - 2].get() : nullptr;
        mLog->SetOutput(sinks.back().get());
        if (previous != nullptr)
        {
            previous->mRemoved = true;
        }
    }
    mLog->SetOutput(nullptr);
    sinks.back()->mRemoved = true;
    stop = true;
    for (std::thread& writer : writers)
    {
        writer.join();
    }
    int lines = 0;
    for (const auto& sink : sinks)
    {
        EXPECT_EQ(0, sink->mLate.load());
        lines += sink->mLines.load();
    }
    EXPECT_GE(lines, 500);
}

// What a failed assertion does, by the state of the log and the level of
// "internal".
TEST_F(CapturedLogTest, AssertionMatrix)
{
    struct Case
    {
        const char* conf; // nullptr: log silent
        bool logged;
        bool throws;
        bool result;
    };
    const std::vector<Case> cases = {
        {nullptr, false, false, false},
        {"LogInRelease 1\n", true, true, false},
        {"LogInRelease 1\ninternal debug\n", true, true, false},
        {"LogInRelease 1\ninternal warning\n", true, true, false},
        {"LogInRelease 1\ninternal error\n", true, true, false},
        {"LogInRelease 1\ninternal except\n", false, true, false},
        {"LogInRelease 1\ninternal assert\n", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.conf ? c.conf : "silent");
        mLog = std::make_unique<CLog>();
        mLog->SetTimeSource(&Quenmar::Testing::FakeNow);
        mLog->SetThreadIdSource(&Quenmar::Testing::FakeThreadId);
        if (c.conf)
        {
            Configure(std::string(c.conf) + "LogOutputColors 0\n");
        }
        ClearOutput();
        bool threw = false;
        bool result = false;
        try
        {
            result = mLog->AssertFailed("a < b", 12, "/src/dir/File.cpp");
        }
        catch (const std::logic_error& e)
        {
            threw = true;
            EXPECT_STREQ("a < b", e.what());
        }
        EXPECT_EQ(c.throws, threw);
        EXPECT_EQ(c.result, result);
        const std::string expectedLine =
            "| 0         | T42    | internal    | error   | assert fail  => a < b\nat file : File.cpp:12\n\n";
        EXPECT_EQ(c.logged ? expectedLine : std::string(), Output());
    }
}

TEST_F(CapturedLogTest, AssertionMessageFollowsTheReport)
{
    Configure("LogInRelease 1\nLogOutputColors 0\ninternal assert\ngui debug\n");
    mLog->SetCategoryLevel("internal", LogLevel::Error);
    ClearOutput();
    EXPECT_THROW(mLog->AssertFailed("false", 7, "C:\\src\\x.cpp", "extra"), std::logic_error);
    EXPECT_EQ(
        "| 0         | T42    | internal    | error   | assert fail  => false\nat file : x.cpp:7\nextra\n",
        Output());
}

TEST_F(CapturedLogTest, SoftCheckLogsInItsCategoryAndNeverThrows)
{
    Configure("LogInRelease 1\nLogOutputColors 0\nquiet except\n");
    mLog->ConditionFailed("ptr != nullptr", 30, "/a/b/Check.cpp", "quiet");
    EXPECT_EQ("", Output());
    mLog->ConditionFailed("ptr != nullptr", 30, "/a/b/Check.cpp", "preset");
    EXPECT_EQ("| 0         | T42    | preset      | error   | Condition failed  => ptr != nullptr\n"
              "in file : Check.cpp:30\n\n",
              Output());
}

TEST(AssertMacroTest, SilentLibraryLogMakesAssertionsInvisible)
{
    CLog::Destroy();
    int after = 0;
    QUENMAR_ASSERT(1 + 1 == 3);
    QUENMAR_ASSERT_MSG(false, "message");
    QUENMAR_ASSERT_UNREACHABLE();
    QUENMAR_CHECK(false, "gui");
    after = 1;
    EXPECT_EQ(1, after);
    EXPECT_EQ(-1, CLog::GetInstance().GetCategoryLevel("internal"));
}

TEST(AssertMacroTest, NoThrowFormKeepsTheExceptionInside)
{
    Quenmar::Testing::TempFolder folder;
    const std::string conf = folder.Write("log.conf", "LogInRelease 1\n");
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    CLog::Destroy();
    {
        auto lock = CLog::GetInstance().Lock();
        CLog::GetInstance().LoadConfiguration(conf, "", true);
    }
    EXPECT_THROW(QUENMAR_ASSERT(false), std::logic_error);
    auto noThrow = []() noexcept { QUENMAR_ASSERT_NOTHROW(2 < 1); };
    noThrow();
    EXPECT_NE(std::string::npos, out.str().find("assert fail  => 2 < 1\nat file : CLogTest.cpp:"));
    CLog::Destroy();
    std::cout.rdbuf(saved);
}

TEST(LogHelpersTest, LocatedPrefixShowsBaseNameAndUnqualifiedFunction)
{
    std::ostringstream s;
    s << LocatedPrefix{"C:\\work\\src\\State.cpp", 88, "Quenmar::WrapperLib::Controller::SetState"};
    EXPECT_EQ("State.cpp:88 [SetState] ", s.str());
    s.str("");
    s << "In : " << QUENMAR_HERE;
    EXPECT_EQ(0u, s.str().rfind("In : CLogTest.cpp:", 0));
    EXPECT_NE(std::string::npos, s.str().find(" [TestBody] "));
}

TEST(LogHelpersTest, VariableDumpPutsEachVariableOnItsOwnLine)
{
    const int size = 12;
    const std::string name = "bass";
    std::ostringstream s;
    s << "Read failed" << QUENMAR_VAR(name) << QUENMAR_VAR(size * 2);
    EXPECT_EQ("Read failed\n[LOG] ## name = bass\n[LOG] ## size * 2 = 24", s.str());
}

TEST(LogHelpersTest, QuotedPathEscapesQuotesAndAmpersandsOnly)
{
    const struct
    {
        const char* mPath;
        const char* mQuoted;
    } cases[] = {
        {"", "\"\""},
        {"C:\\Samples\\kick.wav", "\"C:\\Samples\\kick.wav\""},
        {"/a/\"b\"&c", "\"/a/&\"b&\"&&c\""},
        {"&&", "\"&&&&\""},
        {"/Café/ß.wav", "\"/Café/ß.wav\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedPath(c.mPath), c.mQuoted) << c.mPath;
}

TEST(AppendIntegerTest, TableAndDigitLoopAgree)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {255, "255"},
        {256, "256"},
        {-255, "-255"},
        {1000, "1000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& [value, digits] : cases)
    {
        std::string text = "Channel";
        EXPECT_EQ("Channel" + digits, AppendInteger(text, value));
    }
    std::string chained;
    AppendInteger(AppendInteger(chained, 1) += "_", 16);
    EXPECT_EQ("1_16", chained);
}

} // namespace
