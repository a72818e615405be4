#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenmar::Platform
{

/// One end of a local (Unix-domain) message socket: every send is one message
/// and every receive returns one whole message, as the console's protocol needs.
/// Owns its descriptor; move only. Threads: one user at a time.
class LocalSocket
{
public:
    enum class Received
    {
        kMessage,  ///< a whole message is in the text
        kClosed,   ///< the peer went away
        kOversize, ///< the message was longer than allowed (it is dropped)
        kNothing,  ///< non-blocking receive with no message waiting
        kFailed,
    };
    enum class Sent
    {
        kWhole,      ///< the message went out whole
        kWouldBlock, ///< the peer's queue is full: nothing went, try again later
        kFailed,
    };

    LocalSocket() = default;
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept;
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    /// Binds and listens at path, readable and writable by the owner only. A
    /// socket file that no server answers any more (left by a crashed process)
    /// is replaced; one a live server answers is left alone and the result is
    /// closed, with the reason in error.
    static LocalSocket Listen(const std::string& path, std::string& error);
    /// Connects to the server at path; closed on failure.
    static LocalSocket Connect(const std::string& path);

    /// A waiting connection (non-blocking); closed when there is none.
    LocalSocket Accept() const;
    /// The user id of the process at the other end, as the kernel recorded it.
    std::optional<uint32_t> PeerUserId() const;

    /// Sends one message; false when it could not go whole (without waiting
    /// when dontWait is set, so a peer that does not read cannot block us).
    bool Send(std::string_view message, bool dontWait) const;
    /// Sends one message without waiting, telling a full queue from a failure,
    /// so that a sender can wait for room within a time limit of its own.
    Sent TrySend(std::string_view message) const;
    /// Lets this end send messages of up to bytes as far as the system allows
    /// (a message can never be longer than the socket's send buffer, which the
    /// system caps at a limit of its own).
    void SetSendCapacity(std::size_t bytes) const;
    /// Receives one message of at most maxBytes; waits unless dontWait.
    Received Receive(std::string& message, std::size_t maxBytes, bool dontWait) const;

    /// True when the peer has closed its end (a waiting message is not read).
    bool IsPeerGone() const;

    bool IsOpen() const { return mHandle >= 0; }
    int Handle() const { return mHandle; }
    void Close();

private:
    explicit LocalSocket(int handle) : mHandle(handle) {}
    int mHandle = -1;
};

/// A wake-up a thread waiting in WaitReadable can be given from another thread.
class WakeEvent
{
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;
    void Signal();
    /// Clears a given wake-up.
    void Drain();
    int Handle() const { return mHandle; }

private:
    int mHandle = -1;
};

/// Waits at most timeoutMs for any of the handles to become readable (or to
/// hang up); the indexes of those that did, in order; empty on time-out.
std::vector<std::size_t> WaitReadable(const std::vector<int>& handles, int timeoutMs);

/// The user id this process runs as.
uint32_t CurrentUserId();

/// $XDG_RUNTIME_DIR, the per-user folder the system makes for sockets; empty when unset.
std::string RuntimeFolder();

} // namespace Quenmar::Platform
