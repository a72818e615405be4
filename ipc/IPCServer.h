#pragma once

#include "ipc/IMessageServer.h"

#include "LocalSocket.h"

#include <atomic>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Quenmar::IPC
{

/// The message server on a local message socket: one worker thread owns the
/// listening socket and every client connection; other threads only queue
/// notifications and injected messages for it.
///
/// Safety: the socket file is readable and writable by its owner only, and a
/// client whose user id (as the kernel reports it) differs from ours is
/// disconnected before anything it sends is read. A message longer than
/// kMaxMessageBytes closes its connection unread.
///
/// Threads: construct, Start, Stop and destroy from one thread; the rest from any.
/// The handler runs on the worker thread, with no lock of the server held; one
/// that throws ends the worker (IsRunning stays true until Stop).
class IPCServer : public IMessageServer
{
public:
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
    static constexpr std::size_t kMaxSessions = 64;
    static constexpr int kTurnMs = 50;

    /// Decides whether a connecting peer, by user id (none when the kernel
    /// could not tell), may talk to the server.
    using PeerCheck = std::function<bool(std::optional<uint32_t>)>;

    /// The socket lives at SocketPath(name).
    explicit IPCServer(std::string name);
    /// The socket lives at socketPath.
    IPCServer(std::string name, std::string socketPath);
    ~IPCServer() override;

    const std::string& GetSocketPath() const { return mSocketPath; }
    /// Replaces the same-user check; only while stopped.
    void SetPeerCheck(PeerCheck check);

    void SetWorkerName(const std::string& name) override;
    /// False when the socket could not be made (no runtime folder, or a live
    /// server already answers at the path); the reason is logged.
    bool Start(MessageHandler handler) override;
    bool IsRunning() const override;
    /// Ends the worker (at most one turn plus a handler call in progress),
    /// closes every connection and removes the socket file.
    bool Stop() override;
    void SendNotification(const std::shared_ptr<Session>& session, const std::string& text) override;
    bool HasPendingNotifications() const override;
    bool IsListening() const override;
    uint32_t GetClientCount() const override;
    void InjectMessage(const std::string& source, const std::string& text) override;

private:
    class SocketSession;
    struct Notification
    {
        std::weak_ptr<Session> mSession;
        std::string mText;
    };

    void RunGuarded();
    void Run();
    void AcceptClients();
    void Serve(const std::shared_ptr<SocketSession>& session);
    void DeliverNotifications();
    void RunInjectedMessages();
    void DropClosedSessions();

    std::string mSocketPath;
    std::string mWorkerName;
    MessageHandler mHandler;
    PeerCheck mPeerCheck;
    Platform::LocalSocket mListener;
    Platform::WakeEvent mWake;
    mutable std::mutex mSessionsMutex;
    std::vector<std::shared_ptr<SocketSession>> mSessions;
    mutable std::mutex mNotificationsMutex;
    std::list<Notification> mNotifications;
    std::mutex mInjectedMutex;
    std::deque<std::pair<std::string, std::string>> mInjected;
    std::thread mWorker;
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mRunning{false};
    uint64_t mSessionCounter = 0;
};

} // namespace Quenmar::IPC
