#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/ScopedTransaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace PresetDatabaseTest;

TEST(PresetDatabaseEscape, QuotesAreDoubledInLiteralsAndIdentifiers)
{
    struct Case
    {
        std::string mText;
        std::string mLiteral;
        std::string mIdentifier;
    };
    const Case cases[] = {
        {"plain", "plain", "\"plain\""},
        {"Rock'n'Roll", "Rock''n''Roll", "\"Rock'n'Roll\""},
        {"'", "''", "\"'\""},
        {"a\"b", "a\"b", "\"a\"\"b\""},
        {"", "", "\"\""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EscapeSqlString(c.mText), c.mLiteral) << c.mText;
        EXPECT_EQ(QuoteSqlIdentifier(c.mText), c.mIdentifier) << c.mText;
    }
}

TEST(PresetDatabase, OpensInWalModeAndReadsBackBoundValues)
{
    TempDatabase file;
    Database database(file.Path());
    EXPECT_EQ(Rows(database, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    ASSERT_EQ(database.execute("CREATE TABLE t (a TEXT, b INTEGER)"), 0);
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_EQ(database.Execute({"INSERT INTO t VALUES (?, ?)", {hostile, std::int64_t{42}}}), 0);
    ASSERT_EQ(database.Execute({"INSERT INTO t VALUES (?, ?)", {nullptr, std::int64_t{-7}}}), 0);
    EXPECT_EQ(Rows(database, "SELECT a, b FROM t ORDER BY b"),
              (std::vector<std::string>{"<null>|-7", hostile + "|42"}));
    EXPECT_EQ(database.QueryInt("SELECT b FROM t ORDER BY b"), 42); // the last row wins
    EXPECT_EQ(database.QueryInt("SELECT a FROM t WHERE b = 42"), 0);
    EXPECT_EQ(database.QueryInt("SELECT b FROM t WHERE b > 100"), 0);
    EXPECT_EQ(database.QueryText({"SELECT a FROM t WHERE b = ?", {std::int64_t{42}}}), hostile);
}

TEST(PresetDatabase, OpeningAFolderThrowsDatabaseErrorWithTheCode)
{
    TempDatabase file;
    try
    {
        Database database(file.Folder() + "/missing/folder/db.db3");
        FAIL() << "opened";
    }
    catch (const DatabaseError& error)
    {
        EXPECT_NE(error.GetCode(), 0);
        EXPECT_NE(std::string(error.what()).find("Failed to open/create database : "), std::string::npos);
    }
}

TEST(PresetDatabase, AFailedStatementIsLoggedAndReportedByCode)
{
    TempDatabase file;
    Database database(file.Path());
    LogCapture log;
    EXPECT_NE(database.execute("SELECT * FROM missing_table"), 0);
    // Every statement is logged before it runs, a failure after it.
    const std::vector<LogCapture::Line> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u) << log.All();
    EXPECT_EQ(lines[0].mText, "[execute] SELECT * FROM missing_table");
    EXPECT_EQ(lines[0].mLevel, Quenmar::LogLevel::Notice);
    EXPECT_EQ(lines[1].mText, "[execute] query failed with error code 1 (no such table: missing_table): "
                              "SELECT * FROM missing_table");
    EXPECT_EQ(lines[1].mLevel, Quenmar::LogLevel::Error);
    for (const LogCapture::Line& line : lines)
        EXPECT_EQ(line.mCategory, "database");
}

// A row callback that throws must not unwind through SQLite's frames: the
// statement stops, the throw and the error are logged, and the result is
// SQLITE_ERROR.
TEST(PresetDatabase, ThrowingRowCallbacksStopTheStatementAndAreReported)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1),(2),(3)");
    for (bool bound : {false, true})
    {
        LogCapture log;
        int rows = 0;
        const RowCallback thrower = [&rows](int, const char* const*)
        {
            ++rows;
            throw std::invalid_argument("bad row text");
        };
        int result = 0;
        EXPECT_NO_THROW(result = bound ? database.Execute({"SELECT a FROM t", {}}, thrower)
                                       : database.execute("SELECT a FROM t", thrower));
        EXPECT_EQ(result, 1) << "SQLITE_ERROR, bound " << bound;
        EXPECT_EQ(rows, 1);
        EXPECT_TRUE(log.Contains("[execute] PREVIOUS CMD THROW")) << log.All();
        EXPECT_TRUE(log.Contains("[execute] query failed with error code 1 (bad row text): SELECT a FROM t"))
            << log.All();
    }
}

TEST(PresetDatabase, AThreadWithoutItsOwnConnectionIsRefused)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER)");
    LogCapture log;
    int withoutConnection = -1;
    int withConnection = -1;
    int afterClose = -1;
    bool sameAsMain = true;
    std::thread worker(
        [&]
        {
            withoutConnection = database.execute("INSERT INTO t VALUES (1)");
            database.OpenThreadConnection();
            sameAsMain = database.GetConnection() == nullptr;
            withConnection = database.execute("INSERT INTO t VALUES (2)");
            database.CloseThreadConnection();
            afterClose = database.execute("INSERT INTO t VALUES (3)");
        });
    worker.join();
    EXPECT_EQ(withoutConnection, Database::kNoConnection);
    EXPECT_EQ(withConnection, 0);
    EXPECT_EQ(afterClose, Database::kNoConnection);
    EXPECT_FALSE(sameAsMain);
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{"2"});
    EXPECT_TRUE(log.Contains("this thread has no connection of its own"));
}

// Two writers that read before they write: under WAL a deferred BEGIN lets
// both take a read snapshot, and the second writer's stale snapshot gives a
// busy error that no retry clears. BEGIN IMMEDIATE serialises them instead.
TEST(PresetDatabaseTransaction, ReadThenWriteGroupsOfTwoThreadsBothCommit)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (0)");
    std::atomic<int> readers{0};
    std::atomic<int> committed{0};
    const auto incrementSlowly = [&]
    {
        database.OpenThreadConnection();
        {
            ScopedTransaction transaction(database);
            const int n = database.QueryInt("SELECT n FROM counter");
            ++readers;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            database.Execute({"UPDATE counter SET n = ?", {std::int64_t{n + 1}}});
            committed += transaction.Commit() ? 1 : 0;
        }
        database.CloseThreadConnection();
    };
    std::thread first(incrementSlowly);
    std::thread second(incrementSlowly);
    first.join();
    second.join();
    EXPECT_EQ(committed.load(), 2);
    EXPECT_EQ(database.QueryInt("SELECT n FROM counter"), 2) << "no lost update";
}

TEST(PresetDatabaseTransaction, CommitKeepsAndDestructionRollsBack)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER)");
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
        EXPECT_TRUE(transaction.Commit());
    }
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (2)");
    }
    try
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (3)");
        throw std::runtime_error("unwinding");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(database.IsInTransaction());
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{"1"});
}

TEST(PresetDatabaseTransaction, ASecondTransactionOnTheConnectionDoesNotBegin)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER)");
    LogCapture log;
    {
        ScopedTransaction outer(database);
        {
            ScopedTransaction inner(database);
            EXPECT_FALSE(inner.HasBegun());
            database.execute("INSERT INTO t VALUES (1)");
            EXPECT_FALSE(inner.Commit());
        }
        EXPECT_TRUE(log.Contains("ScopedTransaction: could not begin a transaction on this connection."));
        EXPECT_TRUE(outer.Commit());
    }
    ScopedTransaction third(database);
    EXPECT_TRUE(third.HasBegun());
    EXPECT_TRUE(third.Commit());
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{"1"});
}

TEST(PresetDatabaseTransaction, CommitAndBeginKeepsTheWorkBeforeTheCut)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER)");
    {
        ScopedTransaction transaction(database);
        database.execute("INSERT INTO t VALUES (1)");
        transaction.CommitAndBegin();
        database.execute("INSERT INTO t VALUES (2)");
    }
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{"1"});
}

// A statement that fails inside a transaction must not leave the others
// committed: the whole group goes, later statements are refused, and Commit
// says so with the first failure.
TEST(PresetDatabaseTransaction, TheFirstFailureRollsTheWholeTransactionBack)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute("CREATE TABLE t (a INTEGER UNIQUE)");
    LogCapture log;
    {
        ScopedTransaction transaction(database);
        EXPECT_EQ(database.execute("INSERT INTO t VALUES (1)"), 0);
        EXPECT_NE(database.execute("INSERT INTO t VALUES (1)"), 0); // unique constraint
        EXPECT_EQ(database.execute("INSERT INTO t VALUES (2)"), Database::kTransactionFailed);
        transaction.CommitAndBegin(); // must not commit the first row either
        EXPECT_FALSE(transaction.Commit());
        EXPECT_EQ(transaction.GetFirstError(), 19); // SQLITE_CONSTRAINT
        EXPECT_EQ(transaction.GetFirstFailedStatement(), "INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{});
    EXPECT_TRUE(log.Contains("[transaction] not committed"));
    // The connection is usable again afterwards.
    ScopedTransaction next(database);
    EXPECT_EQ(database.execute("INSERT INTO t VALUES (3)"), 0);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(Rows(database, "SELECT a FROM t"), std::vector<std::string>{"3"});
}

TEST(PresetDatabase, EmptyDatabaseDropsEverythingEvenOddNames)
{
    TempDatabase file;
    Database database(file.Path());
    database.execute(
        "CREATE TABLE \"odd \"\"name\" (a INTEGER); CREATE INDEX \"odd index\" ON \"odd \"\"name\"(a);"
        "CREATE TABLE plain (b TEXT)");
    EXPECT_TRUE(database.EmptyDatabase());
    EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM sqlite_master"), 0);
    EXPECT_TRUE(database.EmptyDatabase()) << "an empty file still commits";
}

// A writer that finds the file locked waits for SQLite's busy timeout, then
// retries three times, and reports the busy result once.
TEST(PresetDatabase, AStatementThatStaysBusyIsRetriedThenReported)
{
    TempDatabase file;
    Database holder(file.Path());
    holder.execute("CREATE TABLE t (a INTEGER)");
    ScopedTransaction lock(holder);
    holder.execute("INSERT INTO t VALUES (1)");
    Database writer(file.Path()); // a second connection of this thread
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(writer.execute("INSERT INTO t VALUES (2)"), 5);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(Database::kBusyTimeoutMs +
                                                Database::kBusyRetries * Database::kBusyRetrySleepMs));
    EXPECT_EQ(log.Count("[execute] query failed with error code 5"), 1u);
    EXPECT_TRUE(lock.Commit());
}
