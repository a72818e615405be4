#include "stlutils/FileReplacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

namespace Quenmar
{

namespace
{

namespace fs = std::filesystem;

constexpr int kTemporaryNameAttempts = 16;
constexpr std::size_t kCopyBufferSize = 64 * 1024;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

/// The error of the last failed C library call.
std::error_code LastError()
{
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

bool KernelCopy(const fs::path& from, const fs::path& to, std::error_code& error)
{
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

/// The errors with which a kernel refuses to copy between two files where
/// reading and writing the bytes works: another file system, or a file
/// system that does not offer the kernel's copy.
bool IsRefusedCopy(const std::error_code& error)
{
    return error == std::errc::cross_device_link || error == std::errc::function_not_supported ||
           error == std::errc::operation_not_supported || error == std::errc::invalid_argument;
}

/// Writes the bytes of `from` over the content of `to`, with the permissions of `from`.
bool CopyBytes(const fs::path& from, const fs::path& to, std::error_code& error)
{
    errno = 0;
    const FileHandle in(std::fopen(from.c_str(), "rb"));
    if (in == nullptr)
    {
        error = LastError();
        return false;
    }
    FileHandle out(std::fopen(to.c_str(), "wb"));
    if (out == nullptr)
    {
        error = LastError();
        return false;
    }
    std::vector<char> buffer(kCopyBufferSize);
    for (;;)
    {
        const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (read > 0 && std::fwrite(buffer.data(), 1, read, out.get()) != read)
        {
            error = LastError();
            return false;
        }
        if (read < buffer.size())
            break;
    }
    if (std::ferror(in.get()) != 0 || std::fclose(out.release()) != 0)
    {
        error = LastError();
        return false;
    }
    std::error_code ignored;
    fs::permissions(to, fs::status(from, ignored).permissions(), fs::perm_options::replace, ignored);
    return true;
}

/// A copy that claims success with fewer bytes than its source is no copy.
bool HasSameSize(const fs::path& from, const fs::path& to, std::error_code& error)
{
    const std::uintmax_t expected = fs::file_size(from, error);
    if (error)
        return false;
    const std::uintmax_t written = fs::file_size(to, error);
    if (error)
        return false;
    if (written != expected)
        error = std::make_error_code(std::errc::io_error);
    return !error;
}

/// Gives the finished temporary file the target's name.
bool Install(const fs::path& temporary, const fs::path& target, CopyMode mode, std::error_code& error)
{
    if (mode == CopyMode::ReplaceExisting)
    {
        fs::rename(temporary, target, error);
        return !error;
    }
    // A second name fails when the target's is taken, even by a file that
    // appeared since it was checked.
    fs::create_hard_link(temporary, target, error);
    std::error_code ignored;
    if (!error)
    {
        fs::remove(temporary, ignored);
        return true;
    }
    if (error == std::errc::file_exists)
        return false;
    // A file system without second names: the name is checked just before.
    error.clear();
    if (fs::exists(fs::symlink_status(target, ignored)))
    {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    fs::rename(temporary, target, error);
    return !error;
}

} // namespace

std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && file == nullptr; ++attempt)
    {
        temporary = target;
        temporary += ".tmp" + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++);
        // "x": fails instead of reusing a file that already exists.
        file = std::fopen(temporary.c_str(), "wbx");
    }
    return file;
}

bool ReplaceableTarget(const fs::path& path, fs::path& target, std::error_code& error)
{
    error.clear();
    target = path;
    // Replacing through a link replaces the file it points to, not the link.
    if (fs::is_symlink(path, error))
    {
        const fs::path resolved = fs::weakly_canonical(path, error);
        if (!error)
            target = resolved;
    }
    const fs::file_status existing = fs::status(target, error);
    if (fs::exists(existing) && !fs::is_regular_file(existing))
    {
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    error.clear();
    return true;
}

bool CopyFileSafely(const std::string& source, const std::string& target, CopyMode mode,
                    std::error_code& error)
{
    return CopyFileSafely(source, target, mode, error, KernelCopy);
}

bool CopyFileSafely(const std::string& source, const std::string& target, CopyMode mode,
                    std::error_code& error, const WholeFileCopy& kernelCopy)
{
    error.clear();
    const fs::path from(source);
    fs::path to(target);
    std::error_code ignored;
    if (mode == CopyMode::KeepExisting && fs::exists(fs::symlink_status(to, ignored)))
    {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    if (mode == CopyMode::ReplaceExisting && !ReplaceableTarget(fs::path(target), to, error))
        return false;
    fs::path temporary;
    errno = 0;
    std::FILE* file = CreateTemporaryBeside(to, temporary);
    if (file == nullptr)
    {
        error = LastError();
        return false;
    }
    std::fclose(file);
    bool copied = kernelCopy(from, temporary, error);
    if (!copied && !error)
        error = std::make_error_code(std::errc::io_error);
    if (!copied && IsRefusedCopy(error))
    {
        error.clear();
        copied = CopyBytes(from, temporary, error);
    }
    copied = copied && HasSameSize(from, temporary, error) && Install(temporary, to, mode, error);
    if (!copied)
        fs::remove(temporary, ignored);
    return copied;
}

bool HoldSameBytes(const std::string& first, const std::string& second)
{
    std::error_code error;
    if (!fs::is_regular_file(first, error) || !fs::is_regular_file(second, error) ||
        fs::file_size(first, error) != fs::file_size(second, error) || error)
        return false;
    const FileHandle one(std::fopen(first.c_str(), "rb"));
    const FileHandle other(std::fopen(second.c_str(), "rb"));
    if (one == nullptr || other == nullptr)
        return false;
    std::vector<char> left(kCopyBufferSize);
    std::vector<char> right(kCopyBufferSize);
    for (;;)
    {
        const std::size_t read = std::fread(left.data(), 1, left.size(), one.get());
        if (std::fread(right.data(), 1, right.size(), other.get()) != read ||
            !std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(read), right.begin()))
            return false;
        if (read < left.size())
            return std::ferror(one.get()) == 0 && std::ferror(other.get()) == 0;
    }
}

} // namespace Quenmar
