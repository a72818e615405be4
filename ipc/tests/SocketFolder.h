#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

/// A fresh folder beside the test for its sockets and files. Sockets are named
/// relative to the working folder: a socket's path may hold only 107 bytes,
/// which a deep build folder would exceed.
class SocketFolder
{
public:
    SocketFolder()
    {
        std::string pattern = "sock-XXXXXX";
        if (::mkdtemp(pattern.data()))
        {
            mRelative = pattern;
            mPath = std::filesystem::absolute(pattern).string();
        }
    }
    ~SocketFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string File(const std::string& name) const { return mPath + "/" + name; }
    std::string Socket(const std::string& name) const { return mRelative + "/" + name; }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    std::string mRelative;
};
