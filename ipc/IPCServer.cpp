#include "ipc/IPCServer.h"

#include "ipc/MessageFormat.h"
#include "log/CLog.h"

#include "ThreadName.h"

#include <algorithm>
#include <unistd.h>

namespace Quenmar::IPC
{

namespace
{
constexpr const char* kLogCategory = "qrc";
} // namespace

/// One connected client. Touched by the worker thread only, except its id and open flag.
class IPCServer::SocketSession : public Session
{
public:
    SocketSession(uint64_t id, std::string serverName, Platform::LocalSocket socket)
        : mId(id), mServerName(std::move(serverName)), mSocket(std::move(socket))
    {
    }

    bool Reply(const std::string& text) override
    {
        if (!mReplyExpected)
            return false;
        mReplyExpected = false;
        mOutgoing.push_back(ComposeMessage(mServerName, std::nullopt, false, text));
        return true;
    }
    bool IsRemote() const override { return true; }
    std::string GetSource() const override { return mSource; }
    uint64_t GetId() const override { return mId; }

    /// Sends what is queued; a client that cannot take it whole at once is dropped.
    void Flush()
    {
        for (const std::string& message : mOutgoing)
            if (!mSocket.Send(message, true))
            {
                CLog::GetInstance().Log(kLogCategory, LogLevel::Warning, "IPC server ", mServerName,
                                        ": dropped a client that could not take a message of ",
                                        message.size(), " bytes");
                Close();
                break;
            }
            else
                mWritten = true;
        mOutgoing.clear();
    }

    void Close()
    {
        mOpen = false;
        mSocket.Close();
    }
    /// Any thread (the client count reads it); the socket itself is the worker's.
    bool IsOpen() const { return mOpen; }
    /// Not yet answered once, or waiting for the answer to its last message: a
    /// client reads what we write first as the answer to what it sent.
    bool IsBusy() const { return !mWritten || mReplyExpected; }

    const Platform::LocalSocket& Socket() const { return mSocket; }
    void Received(const ParsedMessage& message)
    {
        mSource = message.mSource;
        mReplyExpected = message.mReplyExpected;
    }
    void QueueNotification(const std::string& text)
    {
        mOutgoing.push_back(ComposeMessage(mServerName, std::nullopt, true, text));
    }

private:
    uint64_t mId;
    std::string mServerName;
    Platform::LocalSocket mSocket;
    std::string mSource;
    bool mReplyExpected = false;
    std::vector<std::string> mOutgoing;
    bool mWritten = false;
    std::atomic<bool> mOpen{true};
};

IPCServer::IPCServer(std::string name) : IPCServer(name, SocketPath(name)) {}

IPCServer::IPCServer(std::string name, std::string socketPath)
    : IMessageServer(std::move(name)), mSocketPath(std::move(socketPath))
{
    const uint32_t self = Platform::CurrentUserId();
    mPeerCheck = [self](std::optional<uint32_t> uid) { return uid && *uid == self; };
}

IPCServer::~IPCServer()
{
    Stop();
}

void IPCServer::SetPeerCheck(PeerCheck check)
{
    if (!IsRunning())
        mPeerCheck = std::move(check);
}

void IPCServer::SetWorkerName(const std::string& name)
{
    if (!IsRunning())
        mWorkerName = name;
}

bool IPCServer::Start(MessageHandler handler)
{
    if (IsRunning())
        return true;
    std::string error = "no runtime folder (XDG_RUNTIME_DIR) for the socket";
    if (!mSocketPath.empty())
        mListener = Platform::LocalSocket::Listen(mSocketPath, error);
    if (!mListener.IsOpen())
    {
        CLog::GetInstance().Log(kLogCategory, LogLevel::Error, "IPC server ", GetName(),
                                " not started: ", error);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        mSessions.clear();
    }
    mHandler = std::move(handler);
    mSessionCounter = 0;
    mStopRequested = false;
    mWake.Drain();
    mRunning = true;
    mWorker = std::thread([this] { RunGuarded(); });
    return true;
}

bool IPCServer::IsRunning() const
{
    return mWorker.joinable();
}

bool IPCServer::Stop()
{
    mStopRequested = true;
    mWake.Signal();
    if (mWorker.joinable())
    {
        mWorker.join();
        // The file goes while our socket still listens: a server starting now
        // sees a live socket and leaves it, never one that we unlink under it.
        ::unlink(mSocketPath.c_str());
        mListener.Close();
    }
    return mRunning.exchange(false);
}

void IPCServer::SendNotification(const std::shared_ptr<Session>& session, const std::string& text)
{
    if (!mRunning || !session)
        return;
    {
        std::lock_guard<std::mutex> lock(mNotificationsMutex);
        mNotifications.push_back({session, text});
    }
    mWake.Signal();
}

bool IPCServer::HasPendingNotifications() const
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    return !mNotifications.empty();
}

bool IPCServer::IsListening() const
{
    std::lock_guard<std::mutex> lock(mSessionsMutex);
    return mRunning && mListener.IsOpen() && mSessions.size() < kMaxSessions;
}

uint32_t IPCServer::GetClientCount() const
{
    std::lock_guard<std::mutex> lock(mSessionsMutex);
    return static_cast<uint32_t>(std::count_if(mSessions.begin(), mSessions.end(),
                                               [](const auto& session) { return session->IsOpen(); }));
}

void IPCServer::InjectMessage(const std::string& source, const std::string& text)
{
    if (!mRunning)
        return;
    {
        std::lock_guard<std::mutex> lock(mInjectedMutex);
        mInjected.emplace_back(source, text);
    }
    mWake.Signal();
}

void IPCServer::RunGuarded()
{
    try
    {
        Run();
    }
    catch (...)
    {
        // A handler that throws ends the service, not the host: nobody is served
        // until Stop, and every connection is closed so that clients see it.
        CLog::GetInstance().Log(kLogCategory, LogLevel::Error, "IPC server ", GetName(),
                                ": the message handler failed; the server stops serving");
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        for (const auto& session : mSessions)
            session->Close();
        mSessions.clear();
    }
}

void IPCServer::Run()
{
    if (!mWorkerName.empty())
        Platform::SetCurrentThreadName(mWorkerName);
    while (!mStopRequested)
    {
        DeliverNotifications();
        RunInjectedMessages();
        std::vector<std::shared_ptr<SocketSession>> sessions;
        {
            std::lock_guard<std::mutex> lock(mSessionsMutex);
            sessions = mSessions;
        }
        std::vector<int> handles{mListener.Handle(), mWake.Handle()};
        for (const auto& session : sessions)
            handles.push_back(session->Socket().Handle());
        const std::vector<std::size_t> ready = Platform::WaitReadable(handles, kTurnMs);
        for (const std::size_t index : ready)
        {
            if (mStopRequested)
                break;
            if (index == 0)
                AcceptClients();
            else if (index == 1)
                mWake.Drain();
            else
                Serve(sessions[index - 2]);
        }
        DropClosedSessions();
    }
    DeliverNotifications();
    std::lock_guard<std::mutex> lock(mSessionsMutex);
    // Closed here, not when released: a handler may still hold a session.
    for (const auto& session : mSessions)
        session->Close();
    mSessions.clear();
}

void IPCServer::AcceptClients()
{
    for (;;)
    {
        Platform::LocalSocket client = mListener.Accept();
        if (!client.IsOpen())
            return;
        if (!mPeerCheck(client.PeerUserId()))
        {
            CLog::GetInstance().Log(kLogCategory, LogLevel::Warning, "IPC server ", GetName(),
                                    ": refused a client of another user");
            continue;
        }
        // A socket's default send buffer is shorter than a long reply (a whole
        // preset listing), and a message longer than it cannot go at all. Where
        // the system caps the buffer lower, Flush says so when a reply fails.
        client.SetSendCapacity(kMaxReplyBytes);
        std::lock_guard<std::mutex> lock(mSessionsMutex);
        if (mSessions.size() >= kMaxSessions)
            continue; // closing it tells the client there is no room
        mSessions.push_back(std::make_shared<SocketSession>(++mSessionCounter, GetName(), std::move(client)));
    }
}

void IPCServer::Serve(const std::shared_ptr<SocketSession>& session)
{
    std::string text;
    const auto received = session->Socket().Receive(text, kMaxMessageBytes, true);
    if (received == Platform::LocalSocket::Received::kNothing)
        return;
    if (received == Platform::LocalSocket::Received::kOversize)
        CLog::GetInstance().Log(kLogCategory, LogLevel::Warning, "IPC server ", GetName(),
                                ": dropped a client that sent a message over ", kMaxMessageBytes, " bytes");
    if (received != Platform::LocalSocket::Received::kMessage)
    {
        session->Close();
        return;
    }
    const std::optional<ParsedMessage> message = ParseMessage(text);
    if (!message)
    {
        session->Close();
        return;
    }
    session->Received(*message);
    if (mHandler)
        mHandler(session, message->mBody, message->mReplyExpected);
    session->Flush();
}

void IPCServer::DeliverNotifications()
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    for (auto entry = mNotifications.begin(); entry != mNotifications.end();)
    {
        const std::shared_ptr<Session> target = entry->mSession.lock();
        auto* session = dynamic_cast<SocketSession*>(target.get());
        if (session && session->IsOpen() && session->IsBusy())
        {
            ++entry;
            continue;
        }
        if (session && session->IsOpen())
        {
            session->QueueNotification(entry->mText);
            session->Flush();
        }
        entry = mNotifications.erase(entry);
    }
}

void IPCServer::RunInjectedMessages()
{
    std::deque<std::pair<std::string, std::string>> injected;
    {
        std::lock_guard<std::mutex> lock(mInjectedMutex);
        injected.swap(mInjected);
    }
    if (!mHandler)
        return;
    for (const auto& [source, text] : injected)
        mHandler(std::make_shared<DummySession>(source), text, false);
}

void IPCServer::DropClosedSessions()
{
    std::lock_guard<std::mutex> lock(mSessionsMutex);
    mSessions.erase(std::remove_if(mSessions.begin(), mSessions.end(),
                                   [](const auto& session) { return !session->IsOpen(); }),
                    mSessions.end());
}

} // namespace Quenmar::IPC
