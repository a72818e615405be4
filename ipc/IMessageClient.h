#pragma once

#include "ipc/IPCErrorCode.h"

#include <functional>
#include <string>
#include <utility>

namespace Quenmar::IPC
{

/// A client of a message server: its own name (the "source" of every message
/// it sends) and the server it talks to. One request is in flight at a time.
class IMessageClient
{
public:
    /// Takes the body of a message the server sent unasked.
    using NotificationHandler = std::function<void(const std::string&)>;

    IMessageClient(std::string name, std::string serverName)
        : mName(std::move(name)), mServerName(std::move(serverName))
    {
    }
    virtual ~IMessageClient() = default;
    IMessageClient(const IMessageClient&) = delete;
    IMessageClient& operator=(const IMessageClient&) = delete;

    virtual void SetName(std::string name) { mName = std::move(name); }
    /// Sends a message that wants no reply, and waits until it went out.
    virtual IPCErrorCode Send(const std::string& text, bool connect) = 0;
    /// Sends a message that wants a reply; collect it with GetReply.
    virtual IPCErrorCode Request(const std::string& text, bool connect) = 0;
    /// Waits for the reply to the last Request.
    virtual IPCErrorCode GetReply(std::string& text) = 0;
    /// Connects unless connected; the flag tells whether it (re)connected.
    virtual std::pair<IPCErrorCode, bool> EnsureConnected() = 0;
    virtual IPCErrorCode Reconnect() = 0;

    const std::string& GetName() const { return mName; }
    const std::string& GetServerName() const { return mServerName; }

private:
    std::string mName;
    std::string mServerName;
};

} // namespace Quenmar::IPC
