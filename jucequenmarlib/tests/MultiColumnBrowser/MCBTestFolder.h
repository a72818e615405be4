#pragma once

#include "MultiColumnBrowser/MCBLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::Testing
{

/// A temporary folder, removed at the end of the case.
class TempFolder
{
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            "mcb-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        mPath = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }

    const std::filesystem::path& Path() const { return mPath; }
    /// Writes a file (parents created); a name ending in "/" makes a folder.
    std::filesystem::path Add(const std::string& relative, const std::string& content = "x") const
    {
        const std::filesystem::path path = mPath / relative;
        if (!relative.empty() && relative.back() == '/')
        {
            std::filesystem::create_directories(path);
            return path;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

private:
    std::filesystem::path mPath;
};

/// Collects what the browsers log while it lives.
class LogCapture : public ILogObserver
{
public:
    LogCapture() { MCBLog::SetObserver(this); }
    ~LogCapture() override { MCBLog::SetObserver(nullptr); }
    void OnMessage(std::string_view, int, const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.push_back(message);
    }
    bool Has(const std::string& part) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& message : mMessages)
            if (message.find(part) != std::string::npos)
                return true;
        return false;
    }
    /// Whether a whole message matches the regular expression.
    bool HasMatch(const std::string& pattern) const
    {
        const std::regex expression(pattern);
        std::lock_guard<std::mutex> lock(mMutex);
        for (const std::string& message : mMessages)
            if (std::regex_match(message, expression))
                return true;
        return false;
    }
    std::size_t Count() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMessages.size();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mMessages;
};

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser::Testing
