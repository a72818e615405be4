#pragma once

#include "LocalSocket.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Quenmar::IPC
{

/// The result of a client operation.
class IPCErrorCode
{
public:
    enum Code : int32_t
    {
        kSuccess = 0,
        kNotSet = 1,
        kPipeFailed = 2, ///< could not connect, or a send or receive failed (the connection is closed)
        kTimedOut = 3,   ///< no answer within the time-out (the connection is closed)
        kBusy = 4,       ///< an earlier reply has not been collected
        kNoRequest = 5,  ///< no request waits for a reply
        kMalformed = 6,  ///< the reply was not a well-formed message
    };
    IPCErrorCode() = default;
    explicit IPCErrorCode(int32_t code) : mCode(code) {}
    virtual ~IPCErrorCode() = default;
    int32_t GetCode() const { return mCode; }
    const std::string& GetMessage() const { return mMessage; }
    bool operator==(Code code) const { return mCode == code; }

private:
    int32_t mCode = kNotSet;
    std::string mMessage;
};

/// The client of an IPCServer: sends messages in the shared format and
/// collects the server's reply; notifications that arrive while it waits go
/// to the handler. One request is in flight at a time.
///
/// Threads: any one thread at a time (the connection is under one lock); the
/// handler runs on the thread that waits for a reply.
class IPCClient
{
public:
    static constexpr uint32_t kDefaultTimeoutMs = 15000;
    /// Replies (preset lists, help) may be longer than the commands the server takes.
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
    using NotificationHandler = std::function<void(const std::string&)>;

    /// serverName: the server's name (its socket is SocketPath(serverName));
    /// timeoutMs 0 waits without limit.
    IPCClient(std::string name, std::string serverName, NotificationHandler handler = {},
              uint32_t timeoutMs = kDefaultTimeoutMs);
    /// Same, at an explicit socket path.
    static IPCClient AtPath(std::string name, std::string socketPath, NotificationHandler handler = {},
                            uint32_t timeoutMs = kDefaultTimeoutMs);

    void SetName(std::string name);
    /// Sends a message that wants no reply.
    IPCErrorCode Send(const std::string& text, bool connect = true);
    /// Sends a message that wants a reply; collect it with GetReply.
    IPCErrorCode Request(const std::string& text, bool connect = true);
    /// Waits for the reply to the last Request.
    IPCErrorCode GetReply(std::string& text);
    /// Connects unless connected; the flag tells whether it (re)connected.
    std::pair<IPCErrorCode, bool> EnsureConnected();
    IPCErrorCode Reconnect();

private:
    IPCClient(std::string name, std::string socketPath, NotificationHandler handler, uint32_t timeoutMs, int);
    IPCErrorCode Write(const std::string& text, bool replyWanted, bool connect);
    IPCErrorCode ConnectLocked();

    std::string mName;
    std::string mSocketPath;
    NotificationHandler mHandler;
    uint32_t mTimeoutMs;
    std::mutex mMutex;
    Platform::LocalSocket mSocket;
    bool mReplyPending = false;
};

} // namespace Quenmar::IPC
