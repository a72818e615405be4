#pragma once

// A private log whose standard output is captured, with an injected clock and
// thread id, for the log's tests.

#include "log/CLog.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>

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
