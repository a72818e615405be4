#pragma once

#include "LocalSocket.h"
#include "ipc/IMessageClient.h"
#include "ipc/MessageFormat.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Quenmar::IPC
{

/// The client on the server's local message socket. A worker thread of its
/// own does all the socket's I/O: it performs the queued request and, while
/// none waits, reads what the server sends unasked and hands it to the handler.
///
/// Threads: the operations from one thread at a time; the handler runs on
/// the worker thread.
class NamedPipeClient : public IMessageClient
{
public:
    static constexpr std::size_t kMaxReplyBytes = IPC::kMaxReplyBytes;
    /// How long the worker waits for the socket before it looks for a request again.
    static constexpr int kWorkerTurnMs = 10;

    /// socketPath: where the server listens; timeoutMs 0 waits without limit.
    NamedPipeClient(std::string name, std::string socketPath, NotificationHandler handler, uint32_t timeoutMs,
                    bool connectNow);
    ~NamedPipeClient() override;

    IPCErrorCode Send(const std::string& text, bool connect) override;
    IPCErrorCode Request(const std::string& text, bool connect) override;
    IPCErrorCode GetReply(std::string& text) override;
    std::pair<IPCErrorCode, bool> EnsureConnected() override;
    IPCErrorCode Reconnect() override;

private:
    struct QueuedRequest
    {
        std::string mSource;
        std::string mText;
        bool mReplyWanted = false;
    };

    bool IsResultUncollected();
    /// False when an earlier result stays uncollected for the whole time-out.
    /// Checks the last result was taken, connects when asked and queues the request.
    IPCErrorCode Start(const std::string& text, bool connect, bool replyWanted);
    bool Queue(const std::string& text, bool replyWanted);
    IPCErrorCode Collect();
    /// Under the pipe lock.
    IPCErrorCode ConnectLocked();
    void ClosePipe();

    void Run();
    void Turn();
    void PerformWaitingRequest();
    IPCErrorCode Perform(const QueuedRequest& request);
    /// The message whole, waiting for room at most the time-out.
    IPCErrorCode Write(const QueuedRequest& request);
    /// The end of a wait of the time-out from now; none for no limit.
    std::optional<std::chrono::steady_clock::time_point> Deadline() const;
    /// The next turn of a wait: one worker turn, less near the deadline; 0 once it has passed.
    static int TurnWithin(const std::optional<std::chrono::steady_clock::time_point>& deadline);
    /// Ends a wait that must stop (busy once the client is being destroyed, a
    /// time-out once the deadline has passed, the pipe closed); otherwise sets
    /// wait to the next turn and gives nothing.
    std::optional<IPCErrorCode> NextTurn(const std::optional<std::chrono::steady_clock::time_point>& deadline,
                                         int& wait);
    /// One whole message, waiting at most the time-out for it.
    IPCErrorCode ReadMessage(ParsedMessage& message);
    /// A message the server sent while no request waited for its reply.
    void ReadUnasked();
    void Notify(const std::string& body) const;

    const std::string mSocketPath;
    const NotificationHandler mHandler;
    const uint32_t mTimeoutMs;

    std::mutex mPipeMutex;
    Platform::LocalSocket mSocket;
    std::string mLastReply;

    std::mutex mRequestMutex;
    std::condition_variable mCondition;
    QueuedRequest mRequest;
    std::promise<IPCErrorCode> mPromise;
    /// Valid while a result is uncollected.
    std::future<IPCErrorCode> mFuture;
    std::atomic<bool> mRequestWaiting{false};
    std::atomic<bool> mStop{false};
    std::thread mWorker;
};

} // namespace Quenmar::IPC
