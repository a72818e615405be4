#include "LocalSocket.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quenmar::Platform
{

namespace
{
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr int kBacklog = 16;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
}

int ConnectHandle(const std::string& path)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return -1;
    const int handle = NewSocket();
    if (handle < 0)
        return -1;
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(handle);
        return -1;
    }
    return handle;
}

/// A socket file nobody listens on any more: a server that died without removing it.
bool IsStaleSocket(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    const int probe = ConnectHandle(path);
    if (probe >= 0)
    {
        ::close(probe);
        return false;
    }
    return errno == ECONNREFUSED;
}
} // namespace

LocalSocket::~LocalSocket()
{
    Close();
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept : mHandle(other.mHandle)
{
    other.mHandle = -1;
}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept
{
    if (this != &other)
    {
        Close();
        mHandle = other.mHandle;
        other.mHandle = -1;
    }
    return *this;
}

void LocalSocket::Close()
{
    if (mHandle >= 0)
        ::close(mHandle);
    mHandle = -1;
}

LocalSocket LocalSocket::Listen(const std::string& path, std::string& error)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
    {
        error = "socket path too long or empty: " + path;
        return LocalSocket();
    }
    LocalSocket socket(NewSocket());
    if (!socket.IsOpen())
    {
        error = std::strerror(errno);
        return LocalSocket();
    }
    int bound = ::bind(socket.mHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    if (bound != 0 && errno == EADDRINUSE && IsStaleSocket(path))
    {
        ::unlink(path.c_str());
        bound = ::bind(socket.mHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    if (bound != 0)
    {
        error = errno == EADDRINUSE ? "a live server already listens at " + path : std::strerror(errno);
        return LocalSocket();
    }
    // The mode is set before listening starts, so no client can connect while
    // the file still has the process's default mode.
    if (::chmod(path.c_str(), kOwnerOnly) != 0 || ::listen(socket.mHandle, kBacklog) != 0 ||
        ::fcntl(socket.mHandle, F_SETFL, O_NONBLOCK) != 0)
    {
        error = std::strerror(errno);
        ::unlink(path.c_str());
        return LocalSocket();
    }
    return socket;
}

LocalSocket LocalSocket::Connect(const std::string& path)
{
    return LocalSocket(ConnectHandle(path));
}

LocalSocket LocalSocket::Accept() const
{
    return LocalSocket(::accept4(mHandle, nullptr, nullptr, SOCK_CLOEXEC));
}

std::optional<uint32_t> LocalSocket::PeerUserId() const
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(mHandle, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return std::nullopt;
    return static_cast<uint32_t>(credentials.uid);
}

bool LocalSocket::Send(std::string_view message, bool dontWait) const
{
    if (dontWait)
        return TrySend(message) == Sent::kWhole;
    const ssize_t sent = ::send(mHandle, message.data(), message.size(), MSG_NOSIGNAL);
    return sent >= 0 && static_cast<size_t>(sent) == message.size();
}

LocalSocket::Sent LocalSocket::TrySend(std::string_view message) const
{
    const ssize_t sent = ::send(mHandle, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Sent::kWouldBlock : Sent::kFailed;
    return static_cast<size_t>(sent) == message.size() ? Sent::kWhole : Sent::kFailed;
}

void LocalSocket::SetSendCapacity(std::size_t bytes) const
{
    // Room for the kernel's own bookkeeping of a message beside its bytes.
    constexpr std::size_t kMessageOverhead = 4096;
    const int requested = static_cast<int>(std::min<std::size_t>(bytes + kMessageOverhead, INT_MAX / 2));
    // Where the system refuses, the default buffer stays: nothing else to do.
    [[maybe_unused]] const int set =
        ::setsockopt(mHandle, SOL_SOCKET, SO_SNDBUF, &requested, sizeof(requested));
}

LocalSocket::Received LocalSocket::Receive(std::string& message, std::size_t maxBytes, bool dontWait) const
{
    // One byte more than allowed, and MSG_TRUNC reports the real length, so an
    // oversize message is recognised without reading it whole.
    message.resize(maxBytes + 1);
    const int flags = MSG_TRUNC | (dontWait ? MSG_DONTWAIT : 0);
    const ssize_t length = ::recv(mHandle, message.data(), message.size(), flags);
    if (length < 0)
    {
        message.clear();
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Received::kNothing : Received::kFailed;
    }
    if (length == 0)
    {
        message.clear();
        return Received::kClosed;
    }
    if (static_cast<size_t>(length) > maxBytes)
    {
        message.clear();
        return Received::kOversize;
    }
    message.resize(static_cast<size_t>(length));
    return Received::kMessage;
}

bool LocalSocket::IsPeerGone() const
{
    char byte = 0;
    const ssize_t length = ::recv(mHandle, &byte, sizeof(byte), MSG_PEEK | MSG_DONTWAIT);
    return length == 0 || (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

WakeEvent::WakeEvent() : mHandle(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent()
{
    if (mHandle >= 0)
        ::close(mHandle);
}

void WakeEvent::Signal()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(mHandle, &one, sizeof(one));
}

void WakeEvent::Drain()
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(mHandle, &count, sizeof(count));
}

std::vector<std::size_t> WaitReadable(const std::vector<int>& handles, int timeoutMs)
{
    std::vector<pollfd> polled;
    polled.reserve(handles.size());
    for (const int handle : handles)
        polled.push_back(pollfd{handle, POLLIN, 0});
    std::vector<std::size_t> ready;
    if (::poll(polled.data(), polled.size(), timeoutMs) <= 0)
        return ready;
    for (std::size_t i = 0; i < polled.size(); ++i)
        if (polled[i].revents != 0)
            ready.push_back(i);
    return ready;
}

uint32_t CurrentUserId()
{
    return static_cast<uint32_t>(::geteuid());
}

std::string RuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder ? std::string(folder) : std::string();
}

} // namespace Quenmar::Platform
