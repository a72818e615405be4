#pragma once

// Records what the engine host writes to the library's log (every category
// the engine host uses opened down to "debug") and to standard output while it
// lives. Messages deferred by the audio path are written out before they are
// read.

#include "wrapperlib/src/HostLog/HostLog.h"

#include "basictools/tests/SingletonLogCapture.h"

#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Quenmar::Testing
{

class EngineHostLogCapture : public SingletonLogCapture
{
public:
    EngineHostLogCapture() : SingletonLogCapture(FlushAndConfigure())
    {
        mSavedCout = std::cout.rdbuf(mOut.rdbuf());
    }
    ~EngineHostLogCapture() override { std::cout.rdbuf(mSavedCout); }

    /// Log lines since the start or the last Clear() (deferred messages written first).
    std::vector<std::string> Lines() const
    {
        WrapperLib::HostLog::Flush();
        std::vector<std::string> lines = SingletonLogCapture::Lines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(mCleared));
        return lines;
    }
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : Lines())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) != 0; }
    /// What was printed to standard output that is not a log line.
    std::string Printed() const
    {
        WrapperLib::HostLog::Flush();
        return mOut.str();
    }
    std::string All() const
    {
        std::string all;
        for (const auto& line : Lines())
            all += line;
        return all;
    }
    void Clear()
    {
        WrapperLib::HostLog::Flush();
        mCleared = SingletonLogCapture::Lines().size();
        mOut.str("");
    }

private:
    /// Writes out what an earlier test left deferred, then gives the configuration.
    static std::string FlushAndConfigure()
    {
        WrapperLib::HostLog::Flush();
        std::string configuration = "LogInRelease 1\nLogOutputColors 0\n";
        for (const char* category : {"process", "external", "init", "internal", "parameters", "message",
                                     "midi", "timing", "description", "param", "exit", "common"})
            configuration += std::string(category) + " debug\n";
        return configuration;
    }

    std::size_t mCleared = 0;
    std::ostringstream mOut;
    std::streambuf* mSavedCout = nullptr;
};

} // namespace Quenmar::Testing
