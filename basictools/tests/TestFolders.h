#pragma once

// Temporary folder trees and environment overrides for tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <sys/stat.h>

namespace Quenmar::Testing
{

/// A fresh folder under the system's temporary folder, removed with its
/// content at the end of the test.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device device;
        const auto base = std::filesystem::temp_directory_path();
        for (;;)
        {
            mPath = base / ("tarvex-test-" + std::to_string(device()));
            if (std::filesystem::create_directory(mPath))
            {
                break;
            }
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string String() const { return mPath.string(); }

    /// Writes a file (folders created as needed) and returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const
    {
        const auto path = mPath / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path.string();
    }

    std::string MakeFolder(const std::string& relative) const
    {
        const auto path = mPath / relative;
        std::filesystem::create_directories(path);
        return path.string();
    }

private:
    std::filesystem::path mPath;
};

/// Sets an environment variable for the scope and restores the old value.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            mOld = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (mOld)
        {
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        }
        else
        {
            ::unsetenv(mName.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

/// Removes an environment variable for the scope and restores it afterwards.
class ScopedNoEnv
{
public:
    explicit ScopedNoEnv(const char* name) : mName(name)
    {
        if (const char* old = std::getenv(name))
        {
            mOld = old;
        }
        ::unsetenv(name);
    }
    ~ScopedNoEnv()
    {
        if (mOld)
        {
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        }
    }
    ScopedNoEnv(const ScopedNoEnv&) = delete;
    ScopedNoEnv& operator=(const ScopedNoEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

/// A folder on another file system than `here` (the memory file system), for
/// copies that must arrive whole across file systems; none where there is none.
inline std::optional<std::filesystem::path> FolderOnAnotherFileSystem(const std::filesystem::path& here)
{
    const std::filesystem::path memory = "/dev/shm";
    struct stat other = {};
    struct stat own = {};
    if (::stat(memory.c_str(), &other) != 0 || !S_ISDIR(other.st_mode) || ::stat(here.c_str(), &own) != 0 ||
        other.st_dev == own.st_dev)
        return std::nullopt;
    return memory;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace Quenmar::Testing
