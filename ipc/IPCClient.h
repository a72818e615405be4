#pragma once

#include "ipc/IMessageClient.h"
#include "ipc/IPCErrorCode.h"
#include "ipc/NamedPipeClient.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Quenmar::IPC
{

/// The client of an IPCServer as a program uses it: sends messages in the
/// shared format and collects the server's reply; what the server sends
/// unasked goes to the handler. One request is in flight at a time.
///
/// Threads: the operations from one thread at a time; the handler runs on the
/// client's worker thread.
class IPCClient : public IMessageClient
{
public:
    static constexpr uint32_t kDefaultTimeoutMs = 15000;
    static constexpr std::size_t kMaxReplyBytes = NamedPipeClient::kMaxReplyBytes;

    /// serverName: the server's name (its socket is SocketPath(serverName));
    /// timeoutMs 0 waits without limit. Nothing is connected yet.
    IPCClient(std::string name, std::string serverName, NotificationHandler handler = {},
              uint32_t timeoutMs = kDefaultTimeoutMs);
    /// Same, at an explicit socket path.
    static IPCClient AtPath(std::string name, std::string socketPath, NotificationHandler handler = {},
                            uint32_t timeoutMs = kDefaultTimeoutMs);

    void SetName(std::string name) override;
    /// Sends a message that wants no reply; connects first when asked.
    IPCErrorCode Send(const std::string& text, bool connect = true) override;
    /// Sends a message that wants a reply; collect it with GetReply.
    IPCErrorCode Request(const std::string& text, bool connect = true) override;
    /// Waits for the reply to the last Request.
    IPCErrorCode GetReply(std::string& text) override;
    std::pair<IPCErrorCode, bool> EnsureConnected() override;
    IPCErrorCode Reconnect() override;

private:
    /// Its own EnsureConnected when asked to connect; success otherwise.
    IPCErrorCode ConnectIfAsked(bool connect);
    IPCClient(std::string name, std::string serverName, std::string socketPath, NotificationHandler handler,
              uint32_t timeoutMs);

    std::unique_ptr<NamedPipeClient> mImpl;
};

} // namespace Quenmar::IPC
