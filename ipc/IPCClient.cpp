#include "ipc/IPCClient.h"

#include "ipc/MessageFormat.h"

#include <optional>

namespace Quenmar::IPC
{

IPCClient::IPCClient(std::string name, std::string serverName, NotificationHandler handler,
                     uint32_t timeoutMs)
    : IPCClient(std::move(name), SocketPath(serverName), std::move(handler), timeoutMs, 0)
{
}

IPCClient::IPCClient(std::string name, std::string socketPath, NotificationHandler handler,
                     uint32_t timeoutMs, int)
    : mName(std::move(name)), mSocketPath(std::move(socketPath)), mHandler(std::move(handler)),
      mTimeoutMs(timeoutMs)
{
}

IPCClient IPCClient::AtPath(std::string name, std::string socketPath, NotificationHandler handler,
                            uint32_t timeoutMs)
{
    return IPCClient(std::move(name), std::move(socketPath), std::move(handler), timeoutMs, 0);
}

void IPCClient::SetName(std::string name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mName = std::move(name);
}

IPCErrorCode IPCClient::ConnectLocked()
{
    mSocket = Platform::LocalSocket::Connect(mSocketPath);
    mReplyPending = false;
    return IPCErrorCode(mSocket.IsOpen() ? IPCErrorCode::kSuccess : IPCErrorCode::kPipeFailed);
}

std::pair<IPCErrorCode, bool> IPCClient::EnsureConnected()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mSocket.IsOpen() && !mSocket.IsPeerGone())
        return {IPCErrorCode(IPCErrorCode::kSuccess), false};
    return {ConnectLocked(), true};
}

IPCErrorCode IPCClient::Reconnect()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return ConnectLocked();
}

IPCErrorCode IPCClient::Write(const std::string& text, bool replyWanted, bool connect)
{
    if (connect)
    {
        const auto [result, reconnected] = EnsureConnected();
        if (!(result == IPCErrorCode::kSuccess))
            return result;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    if (mReplyPending)
        return IPCErrorCode(IPCErrorCode::kBusy);
    if (!mSocket.IsOpen() || !mSocket.Send(ComposeMessage(mName, replyWanted, false, text), false))
    {
        mSocket.Close();
        return IPCErrorCode(IPCErrorCode::kPipeFailed);
    }
    mReplyPending = replyWanted;
    return IPCErrorCode(IPCErrorCode::kSuccess);
}

IPCErrorCode IPCClient::Send(const std::string& text, bool connect)
{
    return Write(text, false, connect);
}

IPCErrorCode IPCClient::Request(const std::string& text, bool connect)
{
    return Write(text, true, connect);
}

IPCErrorCode IPCClient::GetReply(std::string& text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mReplyPending)
        return IPCErrorCode(IPCErrorCode::kNoRequest);
    mReplyPending = false;
    const int timeout = mTimeoutMs == 0 ? -1 : static_cast<int>(mTimeoutMs);
    for (;;)
    {
        if (Platform::WaitReadable({mSocket.Handle()}, timeout).empty())
        {
            mSocket.Close();
            return IPCErrorCode(IPCErrorCode::kTimedOut);
        }
        std::string received;
        if (mSocket.Receive(received, kMaxReplyBytes, false) != Platform::LocalSocket::Received::kMessage)
        {
            mSocket.Close();
            return IPCErrorCode(IPCErrorCode::kPipeFailed);
        }
        const std::optional<ParsedMessage> message = ParseMessage(received);
        if (!message)
            return IPCErrorCode(IPCErrorCode::kMalformed);
        if (message->mNotification)
        {
            if (mHandler)
                mHandler(message->mBody);
            continue;
        }
        text = message->mBody;
        return IPCErrorCode(IPCErrorCode::kSuccess);
    }
}

} // namespace Quenmar::IPC
