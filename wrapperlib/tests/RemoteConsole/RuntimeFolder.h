#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Quenmar::WrapperLib::Testing
{

/// A fresh runtime folder in the system's temporary folder: the console's
/// socket path must fit a socket address (107 bytes), which a folder beside a
/// deep build folder's test program does not.
class RuntimeFolder
{
public:
    RuntimeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-rt-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// The process's runtime folder (where a console's socket lives) is a fresh
/// folder of its own while this lives: no other console of the machine holds
/// the name there.
class ScopedRuntimeFolder
{
public:
    ScopedRuntimeFolder()
    {
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        mPrevious = previous ? std::optional<std::string>(previous) : std::nullopt;
        if (!mFolder.Path().empty())
            ::setenv("XDG_RUNTIME_DIR", mFolder.Path().c_str(), 1);
    }
    ~ScopedRuntimeFolder()
    {
        if (mPrevious)
            ::setenv("XDG_RUNTIME_DIR", mPrevious->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
    ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;
    bool IsSet() const { return !mFolder.Path().empty(); }

private:
    RuntimeFolder mFolder;
    std::optional<std::string> mPrevious;
};

} // namespace Quenmar::WrapperLib::Testing
