#pragma once

#include <string>

struct sqlite3;

namespace Quenmar::JuceQuenmarLib
{

class Database;

/// One write transaction of the calling thread's connection: "BEGIN
/// IMMEDIATE" when created (the write lock is taken up front, so a
/// read-then-write group never meets a busy error that no retry can clear),
/// "COMMIT" on Commit, "ROLLBACK" when it ends uncommitted.
///
/// All or nothing: the first statement that fails inside it rolls the
/// transaction back at once (Database refuses the statements after it) and
/// Commit then returns false with the failure in GetFirstError.
///
/// At most one per connection: a second one on the same thread is logged,
/// does not begin, and its statements belong to the open one.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(Database& database);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    /// True when everything since BEGIN (or the last cut) is committed.
    bool Commit();
    /// Commits what is done so far and goes on in a new transaction. After a
    /// failure it does nothing: the final Commit reports it.
    void CommitAndBegin();

    bool HasBegun() const { return mBegan; }
    /// SQLite's code of the first failure (0 when none) and its statement.
    int GetFirstError() const { return mFirstError; }
    const std::string& GetFirstFailedStatement() const { return mFirstStatement; }

private:
    int Begin();
    void Fail(int code, const std::string& statement);

    Database& mDatabase;
    sqlite3* mConnection = nullptr;
    bool mBegan = false;
    bool mEnded = false;
    bool mCommitted = false;
    int mFirstError = 0;
    std::string mFirstStatement;
};

} // namespace Quenmar::JuceQuenmarLib
