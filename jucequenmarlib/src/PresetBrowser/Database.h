#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace Quenmar::JuceQuenmarLib
{

/// A connection to the database file could not be opened.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const std::string& message, int code) : std::runtime_error(message), mCode(code) {}
    int GetCode() const { return mCode; }

private:
    int mCode;
};

/// A value bound to a "?" of a statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// Statement text with "?" placeholders and the values bound to them, in order.
struct SqlStatement
{
    std::string mText;
    std::vector<SqlValue> mValues;

    bool operator==(const SqlStatement& other) const
    {
        return mText == other.mText && mValues == other.mValues;
    }
};

/// One result row: the column count and the column texts (nullptr for NULL).
/// A callback may throw: the statement then stops, the error is logged and
/// reported by the result code; nothing crosses SQLite.
using RowCallback = std::function<void(int columnCount, const char* const* values)>;

/// The text with every single quote doubled, for the inside of an SQL string
/// literal.
std::string EscapeSqlString(const std::string& text);

/// The name as an SQL identifier: between double quotes, inner ones doubled.
std::string QuoteSqlIdentifier(const std::string& name);

/// What a look at a database file found; the file is not changed by it.
struct DatabaseFileCheck
{
    enum class Verdict
    {
        Sound,     ///< opened and passed SQLite's check (or there is no file yet)
        Damaged,   ///< not a database, or its pages do not hold together
        Unchecked, ///< could not be looked at now (held by another process, no rights)
    };
    Verdict mVerdict = Verdict::Sound;
    std::string mProblem; ///< SQLite's words for a damaged or unchecked file
    int mVersion = 0;     ///< its user version
    std::set<std::string> mTables;
};

/// When the file is opened and set up: at once on the constructing thread, or
/// later by a worker (a host thread must never wait on another process that
/// holds the file).
enum class DatabaseOpening
{
    kNow,
    kOnWorker,
};

/// The preset database file, shared by every plug-in instance of the machine.
///
/// Threads: every thread that touches the database has a connection of its
/// own. The thread that constructs the object owns the main connection; any
/// other thread opens one with OpenThreadConnection and closes it with
/// CloseThreadConnection before it ends. A statement from a thread without a
/// connection is refused (kNoConnection) instead of sharing another thread's.
///
/// Transactions: ScopedTransaction registers the connection's open
/// transaction here. The first statement that fails inside it rolls the
/// whole transaction back at once; later statements of that transaction are
/// refused, and its Commit reports the failure.
///
/// Opened on a worker (DatabaseOpening::kOnWorker), nothing touches the file
/// until the worker has set it up (OpenWorkerConnection, then MarkReady):
/// statements from other threads are refused before that, and their
/// connections, opened from then on, give up after a short busy wait instead
/// of waiting out another process's lock.
class Database
{
public:
    static constexpr int kNoConnection = 21;     ///< SQLITE_MISUSE: calling thread has no connection
    static constexpr int kTransactionFailed = 4; ///< SQLITE_ABORT: refused after a failure in the transaction
    static constexpr int kBusyTimeoutMs = 1000;
    /// The busy wait of a host thread's connection to a file opened on a worker.
    static constexpr int kHostBusyTimeoutMs = 100;
    static constexpr int kBusyRetries = 3;
    static constexpr int kBusyRetrySleepMs = 50;
    static constexpr int kCacheSizeKiB = 20000;

    /// Opens the file on a connection of its own and runs SQLite's quick check
    /// (every page and record, without the index cross-checks).
    static DatabaseFileCheck CheckFile(const std::string& path);
    /// Renames the file, with its journal, to path + suffix beside it
    /// (replacing an older copy there) so that the next open makes a new one.
    /// Returns false, leaving the file in place, when it cannot be renamed.
    static bool MoveFileAside(const std::string& path, const std::string& suffix, std::string& error);

    /// Opens the main connection for the calling thread, in WAL mode.
    /// Throws DatabaseError when the file cannot be opened.
    explicit Database(std::string path, DatabaseOpening opening = DatabaseOpening::kNow);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& GetPath() const { return mPath; }

    /// Gives the calling thread its own connection (nothing when it has one,
    /// or while a file opened on a worker is not ready yet).
    /// Throws DatabaseError when it cannot be opened; nothing is registered then.
    void OpenThreadConnection();
    /// The worker's connection: it may be used before the file is ready, and
    /// waits out busy files (up to kBusyTimeoutMs) until StopWaiting.
    void OpenWorkerConnection();
    /// Sets up the file on the calling thread's connection (write-ahead log).
    void ConfigureFile();
    /// The worker has set the file up: other threads may use it from now on.
    void MarkReady() { mReady.store(true); }
    bool IsReady() const { return mReady.load(); }
    /// Busy waits end at once from now on (the owner is closing).
    void StopWaiting() { mStopWaiting.store(true); }
    bool IsStopping() const { return mStopWaiting.load(); }
    /// Waits, on a worker, while another process keeps the file from being
    /// read (busy or locked); false when StopWaiting ended the wait.
    /// Throws DatabaseError when the file is damaged (not a database, or corrupt).
    bool WaitUntilReadable();
    /// Closes the calling thread's own connection (not the main one).
    void CloseThreadConnection();
    /// The calling thread's connection, or nullptr when it has none.
    sqlite3* GetConnection() const;

    /// Runs SQL text (one or more statements, no values spliced from outside)
    /// and returns SQLite's result code (0 = success). Busy results are
    /// retried kBusyRetries times; failures are logged, never thrown.
    int execute(const std::string& sql, const RowCallback& callback = {});
    /// Runs one statement with bound values.
    int Execute(const SqlStatement& statement, const RowCallback& callback = {});

    /// The single column of the last one-column row, read like atoi (0 when
    /// no row came or the text is not a number).
    int QueryInt(const std::string& sql);
    int QueryInt(const SqlStatement& statement);
    /// The single column of the last one-column row; empty when none.
    std::string QueryText(const SqlStatement& statement);

    /// Drops every index and table in one transaction, then VACUUM.
    bool EmptyDatabase();
    /// Full WAL checkpoint on the calling thread's connection.
    int Checkpoint();

    /// Whether the calling thread's connection has a transaction open.
    bool IsInTransaction() const;

private:
    friend class ScopedTransaction;

    struct TransactionState
    {
        bool mFailed = false;
        int mFirstError = 0;
        std::string mFirstStatement;
        int mRefused = 0; ///< statements refused after the failure
    };

    sqlite3* OpenConnection(int busyTimeoutMs) const;
    /// A worker's connection: its busy wait ends when StopWaiting is called.
    sqlite3* OpenPatientConnection();
    static int PatientBusyHandler(void* database, int attempt);
    /// The busy retries a statement on this connection gets.
    int BusyRetries(sqlite3* connection) const;
    /// The main thread's connection, opened once the file is ready.
    sqlite3* MainConnection() const;
    static void CloseConnection(sqlite3* connection);
    /// One statement text on a connection with the busy retries; no
    /// transaction bookkeeping.
    int RunRaw(sqlite3* connection, const std::string& sql, const RowCallback& callback);
    int RunBound(sqlite3* connection, const SqlStatement& statement, const RowCallback& callback);
    /// Shared by execute and Execute: refusals, logging, transaction failure.
    int Run(const std::string& text, const std::function<int(sqlite3*)>& body);
    void LogFailure(int result, const std::string& message, const std::string& sql) const;
    /// Refusal of a statement of a failed transaction: logged once a transaction.
    void LogRefusal(sqlite3* connection, const std::string& text);

    // Transactions (ScopedTransaction).
    bool RegisterTransaction(sqlite3* connection, bool begun, int beginResult);
    TransactionState EndTransaction(sqlite3* connection);
    bool HasFailedTransaction(sqlite3* connection) const;

    std::string mPath;
    std::thread::id mMainThread;
    mutable sqlite3* mMainConnection = nullptr;
    const bool mHostWaitsShort;
    std::atomic<bool> mReady{false};
    std::atomic<bool> mStopWaiting{false};

    mutable std::mutex mConnectionsMutex;
    std::unordered_map<std::thread::id, sqlite3*> mConnections;
    std::unordered_map<sqlite3*, bool> mPatient; ///< worker connections (under mConnectionsMutex)

    mutable std::mutex mTransactionsMutex;
    std::unordered_map<sqlite3*, TransactionState> mTransactions;
};

} // namespace Quenmar::JuceQuenmarLib
