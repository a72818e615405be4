#pragma once

// Records what the engine host writes to the library's log (through a sink,
// with every category the engine host uses opened down to "debug") and to
// standard output while it lives.

#include "wrapperlib/src/QuenmarProcessor/HostLog.h"

#include "basictools/log/CLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quenmar::Testing
{

class EngineHostLogCapture : public CLog::Output
{
public:
    EngineHostLogCapture()
    {
        static std::once_flag configured;
        std::call_once(configured, [] {
            const std::string path = (std::filesystem::temp_directory_path() /
                                      ("enginehost-log-" + std::to_string(::getpid()) + ".conf"))
                                         .string();
            {
                std::ofstream conf(path);
                conf << "LogInRelease 1\nLogOutputColors 0\n";
                for (const char* category : {"process", "external", "init", "internal", "parameters", "message",
                                             "midi", "timing", "description", "param", "exit", "common"})
                    conf << category << " debug\n";
            }
            CLog& log = CLog::GetInstance();
            auto lock = log.Lock();
            log.LoadConfiguration(path, "", false);
            std::remove(path.c_str());
        });
        WrapperLib::HostLog::Flush();
        mSavedCout = std::cout.rdbuf(mOut.rdbuf());
        CLog::GetInstance().SetOutput(this);
    }
    ~EngineHostLogCapture() override
    {
        CLog::GetInstance().SetOutput(nullptr);
        std::cout.rdbuf(mSavedCout);
    }
    EngineHostLogCapture(const EngineHostLogCapture&) = delete;
    EngineHostLogCapture& operator=(const EngineHostLogCapture&) = delete;

    void AddLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    /// Log lines (deferred messages written first).
    std::vector<std::string> Lines()
    {
        WrapperLib::HostLog::Flush();
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    size_t Count(const std::string& text)
    {
        size_t count = 0;
        for (const auto& line : Lines())
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }
    bool Contains(const std::string& text) { return Count(text) != 0; }
    /// What was printed to standard output that is not a log line.
    std::string Printed()
    {
        WrapperLib::HostLog::Flush();
        return mOut.str();
    }
    std::string All()
    {
        std::string all;
        for (const auto& line : Lines())
            all += line;
        return all;
    }
    void Clear()
    {
        WrapperLib::HostLog::Flush();
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
        mOut.str("");
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
    std::ostringstream mOut;
    std::streambuf* mSavedCout = nullptr;
};

} // namespace Quenmar::Testing
