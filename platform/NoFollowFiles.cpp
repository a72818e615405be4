#include "NoFollowFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
} // namespace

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
    const std::string partial = target + ".partial-XXXXXX";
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

} // namespace Quenmar::Platform
