#include "NoFollowFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quenmar::Platform
{
namespace
{
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kCopiedFileMode = 0644;
constexpr std::size_t kCopyBlock = 65536;
/// Folders deeper than this are not removed: each level holds a descriptor.
constexpr int kMaxRemovalDepth = 128;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
/// A copy's file beside its target: the target's name, this, and mkostemp's
/// six unique characters.
constexpr const char* kPartialInfix = ".partial-";
constexpr std::size_t kUniqueLength = 6;

std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int descriptor, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Copies every byte of one open file to another; false on a read or write error.
bool CopyBytes(int from, int to)
{
    std::vector<char> block(kCopyBlock);
    for (;;)
    {
        const ssize_t got = ::read(from, block.data(), block.size());
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!WriteAll(to, block.data(), static_cast<std::size_t>(got)))
            return false;
    }
}
bool RemoveEntryAt(int folder, const std::string& name, int depth, const std::string& shownPath,
                   std::string& error)
{
    struct stat status
    {
    };
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno == ENOENT)
            return true;
        error = SystemError("cannot read", shownPath);
        return false;
    }
    if (!S_ISDIR(status.st_mode))
    {
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
        {
            error = SystemError("cannot remove", shownPath);
            return false;
        }
        return true;
    }
    if (depth >= kMaxRemovalDepth)
    {
        error = "folders nested too deep to remove: " + shownPath;
        return false;
    }
    const int descriptor = ::openat(folder, name.c_str(), kFolderOpenFlags);
    if (descriptor < 0)
    {
        error = SystemError("cannot open", shownPath);
        return false;
    }
    DIR* listing = ::fdopendir(descriptor);
    if (listing == nullptr)
    {
        error = SystemError("cannot list", shownPath);
        ::close(descriptor);
        return false;
    }
    // Names first, removals after: a folder is not changed while it is read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    bool removed = true;
    for (const std::string& entryName : names)
        removed = RemoveEntryAt(::dirfd(listing), entryName, depth + 1, shownPath + "/" + entryName, error) &&
                  removed;
    ::closedir(listing);
    if (removed && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
    {
        error = SystemError("cannot remove", shownPath);
        removed = false;
    }
    return removed;
}

std::vector<std::string> SplitRelative(const std::string& relative)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = relative.find('/', start);
        parts.push_back(relative.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}
} // namespace

bool RemoveBelowNoFollow(const std::string& root, const std::string& relative, std::string& error)
{
    const std::vector<std::string> parts = SplitRelative(relative);
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == "..")
        {
            error = "not a name below " + root + ": \"" + relative + "\"";
            return false;
        }
    int folder = ::open(root.c_str(), kFolderOpenFlags);
    if (folder < 0)
    {
        error = SystemError("cannot open", root);
        return false;
    }
    std::string shown = root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
    {
        shown += "/" + parts[i];
        const int next = ::openat(folder, parts[i].c_str(), kFolderOpenFlags);
        const int openError = errno;
        ::close(folder);
        if (next < 0)
        {
            if (openError == ENOENT)
                return true;
            errno = openError;
            error = SystemError("not a plain folder (or unreadable)", shown);
            return false;
        }
        folder = next;
    }
    const bool removed = RemoveEntryAt(folder, parts.back(), 0, shown + "/" + parts.back(), error);
    ::close(folder);
    return removed;
}

bool MakePrivateFolder(const std::string& parent, const std::string& prefix, std::string& path,
                       std::string& error)
{
    if (parent.empty())
    {
        error = "no folder to create the temporary folder in";
        return false;
    }
    if (::mkdir(parent.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
    {
        error = SystemError("cannot create", parent);
        return false;
    }
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp picks a name nobody has and creates it with mode 0700 in one step.
    if (::mkdtemp(buffer.data()) == nullptr)
    {
        error = SystemError("cannot create a folder in", parent);
        return false;
    }
    path.assign(buffer.data());
    return true;
}

bool CopyRegularFileNoFollow(const std::string& source, const std::string& target, std::string& error)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (from < 0)
    {
        error = SystemError("cannot open", source);
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode))
    {
        error = "not a regular file: " + source;
        ::close(from);
        return false;
    }
    const std::string partial = target + kPartialInfix + std::string(kUniqueLength, 'X');
    std::vector<char> name(partial.begin(), partial.end());
    name.push_back('\0');
    const int to = ::mkostemp(name.data(), O_CLOEXEC);
    if (to < 0)
    {
        error = SystemError("cannot create a file beside", target);
        ::close(from);
        return false;
    }
    bool copied = CopyBytes(from, to) && ::fchmod(to, kCopiedFileMode) == 0;
    if (!copied)
        error = SystemError("cannot copy", source);
    copied = (::close(to) == 0) && copied;
    ::close(from);
    if (copied && ::rename(name.data(), target.c_str()) != 0)
    {
        error = SystemError("cannot rename onto", target);
        copied = false;
    }
    if (!copied)
        ::unlink(name.data());
    return copied;
}

bool ReadRegularFileNoFollow(const std::string& path,
                             const std::function<bool(const unsigned char* data, std::size_t size)>& consume)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return false;
    struct stat status
    {
    };
    bool ok = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::vector<unsigned char> block(kCopyBlock);
    while (ok)
    {
        const ssize_t got = ::read(descriptor, block.data(), block.size());
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0 && consume(block.data(), static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return ok;
}

bool IsInterruptedCopyName(const std::string& fileName)
{
    const std::size_t infixLength = std::strlen(kPartialInfix);
    if (fileName.size() <= infixLength + kUniqueLength)
        return false;
    const std::size_t unique = fileName.size() - kUniqueLength;
    return fileName.compare(unique - infixLength, infixLength, kPartialInfix) == 0 &&
           std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(unique), fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> RemoveInterruptedCopies(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code error;
    // The iterator follows no link to a folder; a regular file is checked as itself.
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
    {
        std::error_code typeError;
        if (entry->symlink_status(typeError).type() != fs::file_type::regular ||
            !IsInterruptedCopyName(entry->path().filename().string()))
            continue;
        std::error_code removeError;
        if (fs::remove(entry->path(), removeError))
            removed.push_back(entry->path().string());
    }
    return removed;
}

} // namespace Quenmar::Platform
