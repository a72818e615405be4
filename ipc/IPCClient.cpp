#include "ipc/IPCClient.h"

#include "ipc/MessageFormat.h"

namespace Quenmar::IPC
{

IPCClient::IPCClient(std::string name, std::string serverName, NotificationHandler handler,
                     uint32_t timeoutMs)
    : IPCClient(name, serverName, SocketPath(serverName), std::move(handler), timeoutMs)
{
}

IPCClient::IPCClient(std::string name, std::string serverName, std::string socketPath,
                     NotificationHandler handler, uint32_t timeoutMs)
    : IMessageClient(name, std::move(serverName)),
      mImpl(std::make_unique<NamedPipeClient>(std::move(name), std::move(socketPath), std::move(handler),
                                              timeoutMs, false))
{
}

IPCClient IPCClient::AtPath(std::string name, std::string socketPath, NotificationHandler handler,
                            uint32_t timeoutMs)
{
    return IPCClient(std::move(name), socketPath, socketPath, std::move(handler), timeoutMs);
}

void IPCClient::SetName(std::string name)
{
    // The implementation writes the name into every message.
    mImpl->SetName(name);
    IMessageClient::SetName(std::move(name));
}

IPCErrorCode IPCClient::ConnectIfAsked(bool connect)
{
    if (!connect)
        return IPCErrorCode(IPCErrorCode::kSuccess);
    return EnsureConnected().first;
}

IPCErrorCode IPCClient::Send(const std::string& text, bool connect)
{
    const IPCErrorCode connected = ConnectIfAsked(connect);
    if (!(connected == IPCErrorCode::kSuccess))
        return connected;
    return mImpl->Send(text, false);
}

IPCErrorCode IPCClient::Request(const std::string& text, bool connect)
{
    const IPCErrorCode connected = ConnectIfAsked(connect);
    if (!(connected == IPCErrorCode::kSuccess))
        return connected;
    return mImpl->Request(text, false);
}

IPCErrorCode IPCClient::GetReply(std::string& text)
{
    return mImpl->GetReply(text);
}

std::pair<IPCErrorCode, bool> IPCClient::EnsureConnected()
{
    return mImpl->EnsureConnected();
}

IPCErrorCode IPCClient::Reconnect()
{
    return mImpl->Reconnect();
}

} // namespace Quenmar::IPC
