#include "PresetBrowser/ScopedTransaction.h"

#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetDatabaseLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::string kBegin = "BEGIN IMMEDIATE";
const std::string kCommit = "COMMIT";
const std::string kRollback = "ROLLBACK";
} // namespace

ScopedTransaction::ScopedTransaction(Database& database) : mDatabase(database)
{
    mConnection = mDatabase.GetConnection();
    if (mConnection == nullptr)
    {
        PresetDatabaseLog::Log(LogLevel::Error,
                               "ScopedTransaction: this thread has no connection of its own.");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mDatabase.mTransactionsMutex);
        if (mDatabase.mTransactions.count(mConnection) != 0)
        {
            PresetDatabaseLog::Log(LogLevel::Error,
                                   "ScopedTransaction: could not begin a transaction on this connection.");
            return;
        }
    }
    const int result = Begin();
    mDatabase.RegisterTransaction(mConnection, result == 0, result);
    mBegan = true;
    if (result != 0)
    {
        mFirstError = result;
        mFirstStatement = kBegin;
    }
}

ScopedTransaction::~ScopedTransaction()
{
    if (!mBegan || mEnded)
    {
        return;
    }
    const Database::TransactionState state = mDatabase.EndTransaction(mConnection);
    if (!state.mFailed)
    {
        mDatabase.RunRaw(mConnection, kRollback, {});
    }
}

int ScopedTransaction::Begin()
{
    return mDatabase.RunRaw(mConnection, kBegin, {});
}

void ScopedTransaction::Fail(int code, const std::string& statement)
{
    std::lock_guard<std::mutex> lock(mDatabase.mTransactionsMutex);
    auto& state = mDatabase.mTransactions[mConnection];
    if (!state.mFailed)
    {
        state = {true, code, statement};
    }
}

bool ScopedTransaction::Commit()
{
    if (!mBegan || mEnded)
    {
        return false;
    }
    mEnded = true;
    const Database::TransactionState state = mDatabase.EndTransaction(mConnection);
    if (state.mFailed)
    {
        mFirstError = state.mFirstError;
        mFirstStatement = state.mFirstStatement;
        PresetDatabaseLog::Log(LogLevel::Error, "[transaction] not committed: statement failed with code ",
                               mFirstError, ": ", mFirstStatement,
                               "; statements refused after it: ", state.mRefused);
        return false;
    }
    const int result = mDatabase.RunRaw(mConnection, kCommit, {});
    if (result != 0)
    {
        mFirstError = result;
        mFirstStatement = kCommit;
        mDatabase.RunRaw(mConnection, kRollback, {});
        return false;
    }
    mCommitted = true;
    return true;
}

void ScopedTransaction::CommitAndBegin()
{
    if (!mBegan || mEnded || mDatabase.HasFailedTransaction(mConnection))
    {
        return;
    }
    int result = mDatabase.RunRaw(mConnection, kCommit, {});
    if (result != 0)
    {
        mDatabase.RunRaw(mConnection, kRollback, {});
        Fail(result, kCommit);
        return;
    }
    result = Begin();
    if (result != 0)
    {
        Fail(result, kBegin);
    }
}

} // namespace Quenmar::JuceQuenmarLib
