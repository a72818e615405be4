#include "xml/xml_tools.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Quenmar::xml_tools
{

namespace
{

namespace fs = std::filesystem;

constexpr int kTemporaryNameAttempts = 16;

/// Creates a new file next to target that nobody else uses; the caller owns
/// the returned handle. Null when none can be made.
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    {
        temporary = target;
        temporary += ".tmp" + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++);
        // "x": fails instead of reusing a file that already exists.
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (file != nullptr)
            return file;
    }
    return nullptr;
}

/// The error of the last failed C library call.
std::error_code LastError()
{
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    std::error_code error;
    return WriteFileAtomically(path, content, error);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::error_code& error)
{
    error.clear();
    fs::path target(path);
    // Writing through a link updates the file it points to, not the link.
    if (fs::is_symlink(target, error))
    {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved;
    }
    // Only a regular file is replaced: renamed over, a FIFO or a device that
    // the path names would be gone (for root, even one in /dev).
    const fs::file_status existing = fs::status(target, error);
    if (fs::exists(existing) && !fs::is_regular_file(existing))
    {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    error.clear();
    fs::path temporary;
    errno = 0;
    std::FILE* file = CreateTemporaryBeside(target, temporary);
    if (file == nullptr)
    {
        error = LastError();
        return false;
    }
    errno = 0;
    const bool written =
        content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool flushed = written && std::fflush(file) == 0;
    if (!(written && flushed))
        error = LastError();
    const bool closed = std::fclose(file) == 0;
    if (!closed && !error)
        error = LastError();
    if (!(written && flushed && closed))
    {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    // Keep the permissions of the file being replaced.
    std::error_code ignored;
    const fs::file_status previous = fs::status(target, ignored);
    if (!ignored && fs::exists(previous))
        fs::permissions(temporary, previous.permissions(), fs::perm_options::replace, ignored);
    fs::rename(temporary, target, error);
    if (error)
    {
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace Quenmar::xml_tools
