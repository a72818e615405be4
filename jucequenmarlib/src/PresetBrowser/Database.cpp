#include "PresetBrowser/Database.h"

#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/ScopedTransaction.h"

#include <sqlite3.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <cstdlib>
#include <exception>

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr int kBusy = SQLITE_BUSY;

/// What a row callback threw, kept until the statement returns.
struct CallbackFrame
{
    const RowCallback* mCallback = nullptr;
    std::string mError;
    bool mDelivered = false;
};

int ExecTrampoline(void* data, int count, char** values, char** /*names*/) noexcept
{
    auto* frame = static_cast<CallbackFrame*>(data);
    frame->mDelivered = true;
    try
    {
        (*frame->mCallback)(count, values);
        return 0;
    }
    catch (const std::exception& error)
    {
        frame->mError = error.what();
    }
    catch (...)
    {
        frame->mError = "unknown exception";
    }
    return 1; // stops the statement: SQLITE_ABORT
}

/// The result of a statement whose row callback threw: the last completed
/// attempt's (only a busy one is retried), or SQLITE_ERROR for the first.
int ResultAfterThrow(int attempt)
{
    PresetDatabaseLog::Log(LogLevel::Notice, "[execute] PREVIOUS CMD THROW");
    return attempt == 0 ? SQLITE_ERROR : kBusy;
}

int BindValue(sqlite3_stmt* statement, int index, const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
    {
        return sqlite3_bind_int64(statement, index, *number);
    }
    if (const auto* text = std::get_if<std::string>(&value))
    {
        return sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(statement, index);
}

class SingleValueReader
{
public:
    RowCallback Callback()
    {
        return [this](int count, const char* const* values)
        {
            if (count == 1)
            {
                mText = values[0] != nullptr ? values[0] : "";
            }
        };
    }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

/// Result codes that say the file itself is bad, not that it is busy or
/// out of reach.
bool IsDamageCode(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// Every row's first column of one statement; the statement's result code.
int ReadColumn(sqlite3* connection, const char* sql, std::vector<std::string>& values)
{
    sqlite3_stmt* prepared = nullptr;
    int result = sqlite3_prepare_v2(connection, sql, -1, &prepared, nullptr);
    while (result == SQLITE_OK || result == SQLITE_ROW)
    {
        result = sqlite3_step(prepared);
        if (result == SQLITE_ROW)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
            values.emplace_back(text != nullptr ? text : "");
        }
    }
    sqlite3_finalize(prepared);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

/// The verdict of a failed step of the check.
DatabaseFileCheck Failed(sqlite3* connection, int result)
{
    DatabaseFileCheck check;
    check.mVerdict =
        IsDamageCode(result) ? DatabaseFileCheck::Verdict::Damaged : DatabaseFileCheck::Verdict::Unchecked;
    check.mProblem = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
    return check;
}

DatabaseFileCheck CheckConnection(sqlite3* connection)
{
    std::vector<std::string> verdict;
    int result = ReadColumn(connection, "PRAGMA quick_check", verdict);
    if (result != SQLITE_OK)
    {
        return Failed(connection, result);
    }
    DatabaseFileCheck check;
    if (verdict != std::vector<std::string>{"ok"})
    {
        check.mVerdict = DatabaseFileCheck::Verdict::Damaged;
        check.mProblem = verdict.empty() ? "no check result" : verdict.front();
        return check;
    }
    std::vector<std::string> version;
    std::vector<std::string> tables;
    result = ReadColumn(connection, "PRAGMA user_version", version);
    if (result == SQLITE_OK)
    {
        result = ReadColumn(connection, "SELECT name FROM sqlite_master WHERE type = 'table'", tables);
    }
    if (result != SQLITE_OK)
    {
        return Failed(connection, result);
    }
    check.mVersion = version.empty() ? 0 : std::atoi(version.front().c_str());
    check.mTables.insert(tables.begin(), tables.end());
    return check;
}

/// The files SQLite keeps beside a database, each moved with it.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal"};
constexpr const char* kSharedMemorySuffix = "-shm";

} // namespace

std::string EscapeSqlString(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 4);
    for (char c : text)
    {
        escaped += c;
        if (c == '\'')
        {
            escaped += '\'';
        }
    }
    return escaped;
}

std::string QuoteSqlIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
    {
        quoted += c;
        if (c == '"')
        {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

DatabaseFileCheck Database::CheckFile(const std::string& path)
{
    boost::system::error_code error;
    if (!boost::filesystem::exists(path, error) || boost::filesystem::file_size(path, error) == 0)
    {
        return {};
    }
    sqlite3* connection = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseFileCheck check;
    if (opened != SQLITE_OK)
    {
        check = Failed(connection, opened);
    }
    else
    {
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
        check = CheckConnection(connection);
    }
    sqlite3_close_v2(connection);
    return check;
}

bool Database::MoveFileAside(const std::string& path, const std::string& suffix, std::string& error)
{
    namespace fs = boost::filesystem;
    const std::string aside = path + suffix;
    boost::system::error_code code;
    // An older copy's journal must not be read as the new copy's.
    for (const char* journal : kJournalSuffixes)
    {
        fs::remove(aside + journal, code);
    }
    // The journal first: left behind, it would be replayed into the new file.
    for (const char* journal : kJournalSuffixes)
    {
        if (fs::exists(path + journal, code))
        {
            fs::rename(path + journal, aside + journal, code);
            if (code)
            {
                error = code.message();
                return false;
            }
        }
    }
    fs::rename(path, aside, code);
    if (code)
    {
        error = code.message();
        return false;
    }
    fs::remove(path + kSharedMemorySuffix, code);
    return true;
}

Database::Database(std::string path, DatabaseOpening opening)
    : mPath(std::move(path)), mMainThread(std::this_thread::get_id()),
      mHostWaitsShort(opening == DatabaseOpening::kOnWorker)
{
    if (opening == DatabaseOpening::kOnWorker)
    {
        return;
    }
    PresetDatabaseLog::Log(LogLevel::Notice, "openDatabase");
    mMainConnection = OpenConnection(kBusyTimeoutMs);
    ConfigureFile();
    mReady.store(true);
}

void Database::ConfigureFile()
{
    SingleValueReader mode;
    if (execute("PRAGMA journal_mode", mode.Callback()) == SQLITE_OK && mode.Text() != "wal" &&
        mode.Text() != "WAL")
    {
        execute("PRAGMA journal_mode=WAL");
    }
    execute("PRAGMA cache_size=-" + std::to_string(kCacheSizeKiB));
}

Database::~Database()
{
    {
        std::lock_guard<std::mutex> lock(mConnectionsMutex);
        for (auto& entry : mConnections)
        {
            CloseConnection(entry.second);
        }
        mConnections.clear();
    }
    CloseConnection(mMainConnection);
}

sqlite3* Database::OpenConnection(int busyTimeoutMs) const
{
    sqlite3* connection = nullptr;
    const int result =
        sqlite3_open_v2(mPath.c_str(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK)
    {
        const std::string message =
            "Failed to open/create database : " + mPath + " : " +
            (connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(result));
        sqlite3_close(connection);
        throw DatabaseError(message, result);
    }
    sqlite3_busy_timeout(connection, busyTimeoutMs);
    return connection;
}

sqlite3* Database::OpenPatientConnection()
{
    sqlite3* connection = OpenConnection(kBusyTimeoutMs);
    sqlite3_busy_handler(connection, &Database::PatientBusyHandler, this);
    return connection;
}

int Database::PatientBusyHandler(void* database, int attempt)
{
    constexpr int kStepMs = 10;
    const auto* self = static_cast<const Database*>(database);
    if (self->mStopWaiting.load() || attempt * kStepMs >= kBusyTimeoutMs)
    {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    return 1;
}

bool Database::WaitUntilReadable()
{
    constexpr int kPollMs = 50;
    while (!mStopWaiting.load())
    {
        const int result = execute("SELECT COUNT(*) FROM sqlite_master");
        // A damaged file still here could not be moved aside: every later
        // statement would fail too, so the opening fails now, once.
        if (result == SQLITE_NOTADB || result == SQLITE_CORRUPT)
        {
            throw DatabaseError("The preset database is damaged and cannot be used: " + mPath, result);
        }
        // Anything but a lock held elsewhere is for the opening to judge.
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED)
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
}

int Database::BusyRetries(sqlite3* connection) const
{
    if (mStopWaiting.load())
    {
        return 0;
    }
    if (!mHostWaitsShort)
    {
        return kBusyRetries;
    }
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    return mPatient.count(connection) != 0 ? kBusyRetries : 0;
}

void Database::CloseConnection(sqlite3* connection)
{
    if (connection != nullptr)
    {
        sqlite3_close_v2(connection);
    }
}

void Database::OpenThreadConnection()
{
    const auto id = std::this_thread::get_id();
    if (!mReady.load())
    {
        return;
    }
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    if (id == mMainThread || mConnections.count(id) != 0)
    {
        return;
    }
    // throws: nothing registered
    sqlite3* connection = OpenConnection(mHostWaitsShort ? kHostBusyTimeoutMs : kBusyTimeoutMs);
    mConnections.emplace(id, connection);
}

void Database::OpenWorkerConnection()
{
    const auto id = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(mConnectionsMutex);
    if (mConnections.count(id) != 0 || (id == mMainThread && mMainConnection != nullptr))
    {
        return;
    }
    sqlite3* connection = OpenPatientConnection(); // throws: nothing registered
    mConnections.emplace(id, connection);
    mPatient.emplace(connection, true);
}

void Database::CloseThreadConnection()
{
    sqlite3* connection = nullptr;
    {
        std::lock_guard<std::mutex> lock(mConnectionsMutex);
        const auto found = mConnections.find(std::this_thread::get_id());
        if (found == mConnections.end())
        {
            return;
        }
        connection = found->second;
        mConnections.erase(found);
        mPatient.erase(connection);
    }
    {
        std::lock_guard<std::mutex> lock(mTransactionsMutex);
        mTransactions.erase(connection);
    }
    CloseConnection(connection);
}

sqlite3* Database::GetConnection() const
{
    const auto id = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(mConnectionsMutex);
        const auto found = mConnections.find(id);
        if (found != mConnections.end())
        {
            return found->second;
        }
    }
    return id == mMainThread ? MainConnection() : nullptr;
}

sqlite3* Database::MainConnection() const
{
    // Only the main thread reaches here: it alone touches its connection.
    if (mMainConnection == nullptr && mReady.load())
    {
        try
        {
            mMainConnection = OpenConnection(kHostBusyTimeoutMs);
        }
        catch (const DatabaseError& error)
        {
            PresetDatabaseLog::Log(LogLevel::Error, error.what());
        }
    }
    return mMainConnection;
}

int Database::RunRaw(sqlite3* connection, const std::string& sql, const RowCallback& callback)
{
    int result = SQLITE_OK;
    for (int attempt = 0;; ++attempt)
    {
        CallbackFrame frame{&callback, {}, false};
        char* error = nullptr;
        result = sqlite3_exec(connection, sql.c_str(), callback ? ExecTrampoline : nullptr,
                              callback ? &frame : nullptr, &error);
        std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        if (!frame.mError.empty())
        {
            result = ResultAfterThrow(attempt);
        }
        if (result != kBusy || attempt >= BusyRetries(connection) || frame.mDelivered)
        {
            if (result != SQLITE_OK)
            {
                LogFailure(result, !frame.mError.empty() ? frame.mError : message, sql);
            }
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetrySleepMs));
    }
}

int Database::RunBound(sqlite3* connection, const SqlStatement& statement, const RowCallback& callback)
{
    for (int attempt = 0;; ++attempt)
    {
        sqlite3_stmt* prepared = nullptr;
        int result = sqlite3_prepare_v2(connection, statement.mText.c_str(),
                                        static_cast<int>(statement.mText.size()), &prepared, nullptr);
        std::string callbackError;
        if (result == SQLITE_OK)
        {
            for (std::size_t i = 0; i < statement.mValues.size() && result == SQLITE_OK; ++i)
            {
                result = BindValue(prepared, static_cast<int>(i + 1), statement.mValues[i]);
            }
        }
        std::vector<const char*> columns;
        bool delivered = false;
        while (result == SQLITE_OK || result == SQLITE_ROW)
        {
            result = sqlite3_step(prepared);
            if (result != SQLITE_ROW || !callback)
            {
                continue;
            }
            const int count = sqlite3_column_count(prepared);
            columns.assign(static_cast<std::size_t>(count), nullptr);
            for (int c = 0; c < count; ++c)
            {
                columns[static_cast<std::size_t>(c)] =
                    reinterpret_cast<const char*>(sqlite3_column_text(prepared, c));
            }
            delivered = true;
            try
            {
                callback(count, columns.data());
            }
            catch (const std::exception& error)
            {
                callbackError = error.what();
            }
            catch (...)
            {
                callbackError = "unknown exception";
            }
            if (!callbackError.empty())
            {
                result = ResultAfterThrow(attempt);
                break;
            }
        }
        if (result == SQLITE_DONE)
        {
            result = SQLITE_OK;
        }
        const std::string message = !callbackError.empty() ? callbackError : sqlite3_errmsg(connection);
        sqlite3_finalize(prepared);
        // A retry after rows were handed out would hand them out twice.
        if (result != kBusy || attempt >= BusyRetries(connection) || delivered)
        {
            if (result != SQLITE_OK)
            {
                LogFailure(result, message, statement.mText);
            }
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kBusyRetrySleepMs));
    }
}

void Database::LogFailure(int result, const std::string& message, const std::string& sql) const
{
    PresetDatabaseLog::Log(LogLevel::Error, "[execute] query failed with error code ", result, " (",
                           message.empty() ? std::string("Unknown sqlite error") : message, "): ", sql);
}

int Database::Run(const std::string& text, const std::function<int(sqlite3*)>& body)
{
    PresetDatabaseLog::Log(LogLevel::Notice, "[execute] ", text);
    sqlite3* connection = GetConnection();
    if (connection == nullptr)
    {
        // Before a worker has set the file up, the browser simply finds no rows.
        PresetDatabaseLog::Log(mReady.load() ? LogLevel::Error : LogLevel::Debug,
                               mReady.load() ? "[execute] refused: this thread has no connection of its own: "
                                             : "[execute] refused: the database is not open yet: ",
                               text);
        return kNoConnection;
    }
    if (HasFailedTransaction(connection))
    {
        LogRefusal(connection, text);
        return kTransactionFailed;
    }
    const int result = body(connection);
    if (result == SQLITE_OK)
    {
        return result;
    }
    bool rollBack = false;
    {
        std::lock_guard<std::mutex> lock(mTransactionsMutex);
        const auto found = mTransactions.find(connection);
        if (found != mTransactions.end() && !found->second.mFailed)
        {
            found->second = {true, result, text};
            rollBack = true;
        }
    }
    if (rollBack)
    {
        // Nothing of a failed transaction may stay: undo it now, so that the
        // statements after this one cannot commit on their own either.
        PresetDatabaseLog::Log(LogLevel::Error, "[transaction] rolled back after a failed statement");
        RunRaw(connection, "ROLLBACK", {});
    }
    return result;
}

void Database::LogRefusal(sqlite3* connection, const std::string& text)
{
    int refused = 0;
    {
        std::lock_guard<std::mutex> lock(mTransactionsMutex);
        const auto found = mTransactions.find(connection);
        if (found != mTransactions.end())
        {
            refused = found->second.mRefused++;
        }
    }
    // The first refusal says why; the rest are counted for the commit's line.
    if (refused == 0)
    {
        PresetDatabaseLog::Log(LogLevel::Warning,
                               "[execute] refused: the transaction already failed: ", text);
    }
    else
    {
        PresetDatabaseLog::Log(LogLevel::Debug, "[execute] refused: ", text);
    }
}

int Database::execute(const std::string& sql, const RowCallback& callback)
{
    return Run(sql, [&](sqlite3* connection) { return RunRaw(connection, sql, callback); });
}

int Database::Execute(const SqlStatement& statement, const RowCallback& callback)
{
    return Run(statement.mText,
               [&](sqlite3* connection) { return RunBound(connection, statement, callback); });
}

int Database::QueryInt(const std::string& sql)
{
    SingleValueReader reader;
    execute(sql, reader.Callback());
    return std::atoi(reader.Text().c_str());
}

int Database::QueryInt(const SqlStatement& statement)
{
    return std::atoi(QueryText(statement).c_str());
}

std::string Database::QueryText(const SqlStatement& statement)
{
    SingleValueReader reader;
    Execute(statement, reader.Callback());
    return reader.Text();
}

bool Database::EmptyDatabase()
{
    PresetDatabaseLog::Log(LogLevel::Notice, "EmptyDatabase");
    bool committed = false;
    {
        ScopedTransaction transaction(*this);
        for (const char* kind : {"index", "table"})
        {
            std::vector<std::string> names;
            Execute({"SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY "
                     "rootpage DESC",
                     {std::string(kind)}},
                    [&names](int count, const char* const* values)
                    {
                        if (count >= 1 && values[0] != nullptr)
                        {
                            names.emplace_back(values[0]);
                        }
                    });
            const std::string drop = std::string(kind) == "index" ? "DROP INDEX " : "DROP TABLE ";
            for (const std::string& name : names)
            {
                PresetDatabaseLog::Log(LogLevel::Debug, drop, name);
                execute(drop + QuoteSqlIdentifier(name));
            }
        }
        committed = transaction.Commit();
        if (!committed)
        {
            PresetDatabaseLog::Log(LogLevel::Warning, "Database was not cleaned correctly.");
        }
    }
    execute("VACUUM");
    return committed;
}

int Database::Checkpoint()
{
    sqlite3* connection = GetConnection();
    if (connection == nullptr)
    {
        return kNoConnection;
    }
    return sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

bool Database::IsInTransaction() const
{
    sqlite3* connection = GetConnection();
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    return connection != nullptr && mTransactions.count(connection) != 0;
}

bool Database::RegisterTransaction(sqlite3* connection, bool begun, int beginResult)
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    if (mTransactions.count(connection) != 0)
    {
        return false;
    }
    TransactionState state;
    if (!begun)
    {
        state = {true, beginResult, "BEGIN IMMEDIATE"};
    }
    mTransactions.emplace(connection, state);
    return true;
}

Database::TransactionState Database::EndTransaction(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    const auto found = mTransactions.find(connection);
    if (found == mTransactions.end())
    {
        return {};
    }
    TransactionState state = found->second;
    mTransactions.erase(found);
    return state;
}

bool Database::HasFailedTransaction(sqlite3* connection) const
{
    std::lock_guard<std::mutex> lock(mTransactionsMutex);
    const auto found = mTransactions.find(connection);
    return found != mTransactions.end() && found->second.mFailed;
}

} // namespace Quenmar::JuceQuenmarLib
