#pragma once

// A private log whose standard output is captured, with an injected clock and
// thread id, for the log's tests.

#include "basictools/log/CLog.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace Quenmar::Testing
{

/// The injected wall clock, in 100-ns units.
inline std::int64_t gFakeNow = 0;
inline std::int64_t FakeNow()
{
    return gFakeNow;
}
inline int FakeThreadId()
{
    return 42;
}

class CapturedLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedCout = std::cout.rdbuf(mOut.rdbuf());
        gFakeNow = 1'000'000;
        mLog = std::make_unique<CLog>();
        mLog->SetTimeSource(&FakeNow);
        mLog->SetThreadIdSource(&FakeThreadId);
    }

    void TearDown() override
    {
        mLog.reset();
        std::cout.rdbuf(mSavedCout);
    }

    /// Loads a configuration made of the given text; the captured output is
    /// cleared afterwards unless asked to keep it.
    void Configure(const std::string& text, bool clearOutput = true)
    {
        const std::string path = mFolder.Write("log.conf", text);
        auto lock = mLog->Lock();
        mLog->LoadConfiguration(path, "", true);
        if (clearOutput)
        {
            ClearOutput();
        }
    }

    void ClearOutput()
    {
        mOut.str("");
        mOut.clear();
    }

    std::string Output() const { return mOut.str(); }

    /// Advances the fake clock by the given milliseconds.
    static void AdvanceMs(std::int64_t ms) { gFakeNow += ms * 10000; }

    std::ostringstream mOut;
    std::streambuf* mSavedCout = nullptr;
    TempFolder mFolder;
    std::unique_ptr<CLog> mLog;
};

} // namespace Quenmar::Testing

namespace Quenmar::Testing
{

/// Turns the library's log on (console into a captured stream) with the given
/// extra configuration lines, and records every line in a sink. Destroys the
/// library's log before and after.
class LibraryLogCapture : public CLog::Output
{
public:
    explicit LibraryLogCapture(const std::string& extraConf = "")
    {
        CLog::Destroy();
        mSavedCout = std::cout.rdbuf(mOut.rdbuf());
        const std::string conf =
            mFolder.Write("capture.conf", "LogInRelease 1\nLogOutputColors 0\n" + extraConf);
        CLog& log = CLog::GetInstance();
        {
            auto lock = log.Lock();
            log.LoadConfiguration(conf, "", true);
        }
        log.SetOutput(this);
    }
    ~LibraryLogCapture() override
    {
        CLog::GetInstance().SetOutput(nullptr);
        CLog::Destroy();
        std::cout.rdbuf(mSavedCout);
    }

    void AddLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mLinesMutex);
        mLines.push_back(line);
    }

    /// The message column of every recorded line.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : mLines)
        {
            // "| ms | Ttid | category | level | message\n"
            std::size_t at = 0;
            for (int bar = 0; bar < 4 && at != std::string::npos; ++bar)
            {
                at = line.find(" | ", bar == 0 ? 0 : at + 3);
            }
            messages.push_back(at == std::string::npos ? line : line.substr(at + 3, line.size() - at - 4));
        }
        return messages;
    }

    bool HasMessage(const std::string& message) const
    {
        for (const std::string& m : Messages())
        {
            if (m == message)
            {
                return true;
            }
        }
        return false;
    }

    void Clear() { mLines.clear(); }

    std::vector<std::string> mLines;

private:
    std::mutex mLinesMutex;
    std::ostringstream mOut;
    std::streambuf* mSavedCout = nullptr;
    TempFolder mFolder;
};

} // namespace Quenmar::Testing
