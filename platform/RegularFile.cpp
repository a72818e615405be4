#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quenmar::Platform
{

RegularFileOpening OpenRegularFile(const std::string& path)
{
    RegularFileOpening result;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        result.mError = errno;
        result.mStatus = result.mError == ENOENT || result.mError == ENOTDIR ? RegularFileStatus::Missing
                                                                             : RegularFileStatus::Unreadable;
        return result;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        result.mError = 0;
        result.mStatus = RegularFileStatus::NotRegular;
        ::close(descriptor);
        return result;
    }
    // Reads of a regular file never block; the flag is cleared all the same.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    result.mFile = ::fdopen(descriptor, "rb");
    if (result.mFile == nullptr)
    {
        result.mError = errno;
        result.mStatus = RegularFileStatus::Unreadable;
        ::close(descriptor);
        return result;
    }
    result.mStatus = RegularFileStatus::Opened;
    return result;
}

} // namespace Quenmar::Platform
