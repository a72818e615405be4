#pragma once

// Turns the library's log on for one test and collects its lines.

#include "basictools/log/CLog.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{

/// A folder of its own under the system's temporary folder, removed at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        static int counter = 0;
        mPath = (std::filesystem::temp_directory_path() /
                 ("tarvex-vst3-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                    .string();
        std::filesystem::create_directories(mPath);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(mPath, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return mPath; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = mPath + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string mPath;
};

class LogLines : public CLog::Output
{
public:
    explicit LogLines(const std::string& configuration = "LogInRelease 1\n")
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
    ~LogLines() override
    {
        CLog::GetInstance().SetOutput(nullptr);
        CLog::Destroy();
        std::cout.rdbuf(mSavedCout);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    void AddLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText += line;
    }

    std::string Text() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mText.clear();
    }

private:
    mutable std::mutex mMutex;
    std::string mText;
    std::ostringstream mConsole;
    std::streambuf* mSavedCout = nullptr;
    ScratchFolder mFolder;
};

} // namespace Quenmar::WrapperLib::Testing
