#include "log/CLog.h"

#include "error/Assert.h"

#include "stlutils/PathUtils.h"
#include "Console.h"
#include "ThreadId.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <locale>
#include <stdexcept>
#include <vector>

namespace Quenmar
{

namespace
{

std::int64_t SystemTimeIn100ns()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr std::string_view kInternal = "internal";

/// The sinks that this thread is delivering lines to now (innermost last).
thread_local std::vector<CLog::Output*> tDeliveries;

} // namespace

CLog::CLog() : mTimeSource(&SystemTimeIn100ns), mThreadIdSource(&Platform::GetCurrentThreadId)
{
    std::cout.clear();
    mStartTime = SystemTimeIn100ns();
}

CLog::~CLog()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mConsoleAttached)
    {
        Platform::ReleaseConsole();
        mConsoleAttached = false;
    }
    CloseOutputFile();
}

bool CLog::IsEnabled(std::string_view category, int level)
{
    if (!mConsoleOutput.load(std::memory_order_relaxed) && !mRedirected.load(std::memory_order_relaxed))
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mConf.mCategories.find(category);
    if (it == mConf.mCategories.end())
    {
        it = mConf.mCategories.emplace(std::string(category), LogLevel::Warning).first;
    }
    return level >= it->second;
}

void CLog::Write(std::string_view category, int level, const std::ostringstream& message)
{
    Write(category, level, std::string_view(message.str()));
}

void CLog::Write(std::string_view category, int level, std::string_view message)
{
    try
    {
        const std::string line = FormatLine(category, level, message);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mRedirected.load(std::memory_order_relaxed))
            {
                // Standard output is the log file while redirected.
                std::cout << line;
                std::cout.flush();
            }
            else if (mConsoleOutput.load(std::memory_order_relaxed))
            {
                const bool colours = mOutputColors.load(std::memory_order_relaxed);
                if (colours && level == LogLevel::Warning)
                {
                    std::cout << "\x1b[1;33m";
                }
                else if (colours && level == LogLevel::Error)
                {
                    std::cout << "\x1b[1;31m";
                }
                std::cout << line;
                if (colours)
                {
                    std::cout << "\x1b[0m";
                }
                std::cout.flush();
            }
        }
        DeliverToSink(line);
    }
    catch (...)
    {
        // Logging never throws into its caller; a line that cannot be made or
        // delivered is dropped.
    }
}

std::string CLog::FormatLine(std::string_view category, int level, std::string_view message) const
{
    return mCsvFormat.load(std::memory_order_relaxed) ? FormatCsvLine(category, level, message)
                                                      : FormatTextLine(category, level, message);
}

std::string CLog::FormatTextLine(std::string_view category, int level, std::string_view message) const
{
    const std::int64_t elapsed = (mTimeSource.load()() - mStartTime) / 10000;
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::left;
    stream << "| " << std::setw(9) << static_cast<std::int32_t>(elapsed);
    stream << " | T" << std::setw(5) << mThreadIdSource.load()();
    stream << " | " << std::setw(mCategoryWidth) << category;
    stream << " | " << std::setw(7) << LogLevelName(level);
    stream << " | " << message << "\n";
    return stream.str();
}

std::string CLog::FormatCsvLine(std::string_view category, int level, std::string_view message) const
{
    const std::int64_t elapsed = (mTimeSource.load()() - mStartTime) / 10000;
    std::string line = std::to_string(elapsed);
    line += ',';
    line += std::to_string(mThreadIdSource.load()());
    line += ',';
    line += category;
    line += ',';
    line += LogLevelName(level);
    line += ",\"";
    for (char c : message)
    {
        if (c == '"')
        {
            line += '"';
        }
        line += c;
    }
    line += "\"\n";
    return line;
}

void CLog::SetCategoryLevel(std::string_view category, int level)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::cout << "[LOG] Setting category " << category << " to level " << LogLevelName(level) << "\n";
    auto it = mConf.mCategories.find(category);
    if (it == mConf.mCategories.end())
    {
        mConf.mCategories.emplace(std::string(category), level);
    }
    else
    {
        it->second = level;
    }
}

int CLog::GetCategoryLevel(std::string_view category) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto it = mConf.mCategories.find(category);
    return it == mConf.mCategories.end() ? -1 : it->second;
}

int CLog::ParseLevel(std::string_view name)
{
    for (int level = 0; level < LogLevel::Count; ++level)
    {
        if (LogLevelName(level) == name)
        {
            return level;
        }
    }
    std::cout << "Log level " << name << " not existing."
              << "\n";
    return LogLevel::Error;
}

void CLog::DeliverToSink(const std::string& line)
{
    Output* sink = nullptr;
    {
        std::lock_guard<std::mutex> sinkLock(mSinkMutex);
        sink = mSink;
        if (sink == nullptr)
        {
            return;
        }
        ++mSinkCalls[sink];
    }
    // The sink runs without any lock of ours: it may wait for another thread
    // (the GUI's view waits for the message thread), and that thread may log
    // or replace the sink meanwhile.
    struct Delivery
    {
        CLog& mLog;
        Output* mSink;
        Delivery(CLog& log, Output* sink) : mLog(log), mSink(sink) { tDeliveries.push_back(sink); }
        ~Delivery()
        {
            tDeliveries.pop_back();
            std::lock_guard<std::mutex> sinkLock(mLog.mSinkMutex);
            const auto it = mLog.mSinkCalls.find(mSink);
            if (it != mLog.mSinkCalls.end() && --it->second <= 0)
            {
                mLog.mSinkCalls.erase(it);
            }
            mLog.mSinkIdle.notify_all();
        }
    } delivery(*this, sink);
    sink->AddLine(line);
}

void CLog::SetOutput(Output* sink)
{
    std::unique_lock<std::mutex> sinkLock(mSinkMutex);
    Output* const previous = mSink;
    mSink = sink;
    if (previous == nullptr || previous == sink)
    {
        return;
    }
    // Calls of this very thread (SetOutput from inside AddLine) cannot finish
    // before this one returns: wait only for the other threads' calls.
    const int own = static_cast<int>(std::count(tDeliveries.begin(), tDeliveries.end(), previous));
    mSinkIdle.wait(sinkLock,
                   [&]
                   {
                       const auto it = mSinkCalls.find(previous);
                       return it == mSinkCalls.end() || it->second <= own;
                   });
}

bool CLog::AssertFailed(std::string_view condition, int line, const char* file, std::string_view message)
{
    return AssertFailedIn(*this, kInternal, condition, line, file, message);
}

bool AssertFailedIn(CLog& log, std::string_view category, std::string_view condition, int line,
                    const char* file, std::string_view message)
{
    if (log.IsEnabled(category, LogLevel::Error))
    {
        std::ostringstream report;
        report.imbue(std::locale::classic());
        report << "assert fail  => " << condition << "\n"
               << "at file : " << StripDirectoryFromPath(file) << ":" << line << "\n"
               << message;
        log.Write(category, LogLevel::Error, report);
    }
    if (log.IsEnabled(category, LogLevel::Except))
    {
        throw std::logic_error(std::string(condition));
    }
    return log.IsEnabled(category, LogLevel::Assert);
}

void CLog::ConditionFailed(std::string_view condition, int line, const char* file, const char* category,
                           std::string_view message) noexcept
{
    try
    {
        const std::string_view name = category ? category : "";
        if (IsEnabled(name, LogLevel::Error))
        {
            std::ostringstream report;
            report.imbue(std::locale::classic());
            report << "Condition failed  => " << condition << "\n"
                   << "in file : " << StripDirectoryFromPath(file) << ":" << line << "\n"
                   << message;
            Write(name, LogLevel::Error, report);
        }
    }
    catch (...)
    {
    }
}

LogConf CLog::GetConf() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mConf;
}

std::string CLog::GetOutputFilePath() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFilePath;
}

void CLog::SetTimeSource(TimeSource now)
{
    const TimeSource source = now ? now : &SystemTimeIn100ns;
    mTimeSource.store(source);
    mStartTime = source();
}

void CLog::SetThreadIdSource(ThreadIdSource threadId)
{
    mThreadIdSource.store(threadId ? threadId : &Platform::GetCurrentThreadId);
}

void CLog::CloseOutputFile()
{
    if (mRedirected.load() || mFile.is_open())
    {
        std::cout.flush();
        // Only while the standard output still writes into our file: another
        // log that redirected it since owns it now.
        if (std::cout.rdbuf() == mFile.rdbuf())
            std::cout.rdbuf(mSavedStdout);
        mSavedStdout = nullptr;
        mFile.close();
        mFile.clear();
        mRedirected.store(false);
        mFilePath.clear();
    }
}

void CLog::SetUpConsole()
{
    Platform::DebugOutput("InitLog");
    mConsoleAttached = Platform::AttachConsole();
}

} // namespace Quenmar
