#pragma once

// Turns the library's own log (CLog::GetInstance()) on for one test and collects its lines, so that
// tests of code which logs through the singleton can check what was logged.

#include "log/CLog.h"
#include "TestFolders.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Quenmar::Testing
{

class SingletonLogCapture : public CLog::Output
{
public:
    /// Starts a fresh log configured by the given text (console output on by default); standard
    /// output is captured meanwhile.
    explicit SingletonLogCapture(const std::string& configuration = "LogInRelease 1\n")
    {
        mSavedCout = std::cout.rdbuf(mConsole.rdbuf());
        CLog::Destroy();
        const std::string path = mFolder.Write("log.conf", configuration);
        {
            auto lock = CLog::GetInstance().Lock();
            CLog::GetInstance().LoadConfiguration(path, "", true);
        }
        CLog::GetInstance().SetOutput(this);
    }

    ~SingletonLogCapture() override
    {
        CLog::GetInstance().SetOutput(nullptr);
        CLog::Destroy();
        std::cout.rdbuf(mSavedCout);
    }

    SingletonLogCapture(const SingletonLogCapture&) = delete;
    SingletonLogCapture& operator=(const SingletonLogCapture&) = delete;

    void AddLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

    /// The message column of every line.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : Lines())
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
        const std::vector<std::string> messages = Messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    /// How many lines hold the text anywhere.
    int LinesWith(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Lines())
        {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    /// How many lines of that category and level carry exactly that message.
    int Count(const std::string& category, const std::string& level, const std::string& message) const
    {
        int count = 0;
        for (const std::string& line : Lines())
        {
            const bool place = line.find(" | " + category + " ") != std::string::npos &&
                               line.find(" | " + level + " ") != std::string::npos;
            const std::string tail = " | " + message + "\n";
            if (place && line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            {
                ++count;
            }
        }
        return count;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    std::ostringstream mConsole;
    std::streambuf* mSavedCout = nullptr;
    TempFolder mFolder;
};

} // namespace Quenmar::Testing
