#include "ipc/NamedPipeClient.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace Quenmar::IPC
{

namespace
{
using Clock = std::chrono::steady_clock;

IPCErrorCode Result(IPCErrorCode::Code code)
{
    return IPCErrorCode(code);
}
} // namespace

NamedPipeClient::NamedPipeClient(std::string name, std::string socketPath, NotificationHandler handler,
                                 uint32_t timeoutMs, bool connectNow)
    : IMessageClient(std::move(name), socketPath), mSocketPath(std::move(socketPath)),
      mHandler(std::move(handler)), mTimeoutMs(timeoutMs)
{
    mWorker = std::thread([this] { Run(); });
    if (connectNow)
        EnsureConnected();
}

NamedPipeClient::~NamedPipeClient()
{
    mStop = true;
    // The worker ends a request still waiting with "busy" on its way out, so
    // an uncollected result is there once it is joined.
    if (mWorker.joinable())
        mWorker.join();
    mCondition.notify_all();
    std::lock_guard<std::mutex> pipe(mPipeMutex);
    mSocket.Close();
}

// ---- The caller's side -------------------------------------------------------------------------

bool NamedPipeClient::IsResultUncollected()
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    return mFuture.valid();
}

bool NamedPipeClient::Queue(const std::string& text, bool replyWanted)
{
    std::unique_lock<std::mutex> lock(mRequestMutex);
    const auto free = [this] { return !mFuture.valid(); };
    if (!free() &&
        (mTimeoutMs == 0 || !mCondition.wait_for(lock, std::chrono::milliseconds(mTimeoutMs), free)))
        return false;
    mPromise = std::promise<IPCErrorCode>();
    mFuture = mPromise.get_future();
    mRequest = QueuedRequest{GetName(), text, replyWanted};
    mRequestWaiting = true;
    return true;
}

IPCErrorCode NamedPipeClient::Collect()
{
    // Only the one caller collects: the wait needs no lock, taking the result does.
    mFuture.wait();
    IPCErrorCode result;
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        result = mFuture.get();
    }
    mCondition.notify_all();
    return result;
}

IPCErrorCode NamedPipeClient::Start(const std::string& text, bool connect, bool replyWanted)
{
    if (IsResultUncollected())
        return Result(IPCErrorCode::kBusy);
    if (connect)
    {
        const IPCErrorCode connected = EnsureConnected().first;
        if (!(connected == IPCErrorCode::kSuccess))
            return connected;
    }
    if (!Queue(text, replyWanted))
        return Result(IPCErrorCode::kBusy);
    return Result(IPCErrorCode::kSuccess);
}

IPCErrorCode NamedPipeClient::Send(const std::string& text, bool connect)
{
    const IPCErrorCode started = Start(text, connect, false);
    if (!(started == IPCErrorCode::kSuccess))
        return started;
    return Collect();
}

IPCErrorCode NamedPipeClient::Request(const std::string& text, bool connect)
{
    const IPCErrorCode started = Start(text, connect, true);
    if (!(started == IPCErrorCode::kSuccess))
        return started;
    return Result(IPCErrorCode::kSuccess);
}

IPCErrorCode NamedPipeClient::GetReply(std::string& text)
{
    if (!IsResultUncollected())
        return Result(IPCErrorCode::kNoRequest);
    const IPCErrorCode result = Collect();
    std::lock_guard<std::mutex> pipe(mPipeMutex);
    text = mLastReply;
    return result;
}

std::pair<IPCErrorCode, bool> NamedPipeClient::EnsureConnected()
{
    std::lock_guard<std::mutex> pipe(mPipeMutex);
    if (mSocket.IsOpen() && !mSocket.IsPeerGone())
        return {Result(IPCErrorCode::kSuccess), false};
    return {ConnectLocked(), true};
}

IPCErrorCode NamedPipeClient::Reconnect()
{
    std::lock_guard<std::mutex> pipe(mPipeMutex);
    return ConnectLocked();
}

IPCErrorCode NamedPipeClient::ConnectLocked()
{
    mSocket.Close();
    mSocket = Platform::LocalSocket::Connect(mSocketPath);
    return Result(mSocket.IsOpen() ? IPCErrorCode::kSuccess : IPCErrorCode::kPipeFailed);
}

void NamedPipeClient::ClosePipe()
{
    mSocket.Close();
}

// ---- The worker ------------------------------------------------------------------------------

void NamedPipeClient::Run()
{
    while (!mStop)
        Turn();
    // A request the worker never took: its caller stops waiting.
    std::lock_guard<std::mutex> lock(mRequestMutex);
    if (mRequestWaiting.exchange(false))
        mPromise.set_value(Result(IPCErrorCode::kBusy));
}

void NamedPipeClient::Turn()
{
    std::unique_lock<std::mutex> pipe(mPipeMutex);
    if (mRequestWaiting)
    {
        PerformWaitingRequest();
        return;
    }
    if (!mSocket.IsOpen())
    {
        pipe.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(kWorkerTurnMs));
        return;
    }
    // The wait is outside the lock, so the caller can connect meanwhile; what
    // was waited on is read only when it is still the socket.
    const int handle = mSocket.Handle();
    pipe.unlock();
    if (Platform::WaitReadable({handle}, kWorkerTurnMs).empty())
        return;
    pipe.lock();
    if (!mRequestWaiting && mSocket.IsOpen() && mSocket.Handle() == handle)
        ReadUnasked();
}

void NamedPipeClient::PerformWaitingRequest()
{
    QueuedRequest request;
    std::promise<IPCErrorCode> promise;
    {
        std::lock_guard<std::mutex> lock(mRequestMutex);
        mRequestWaiting = false;
        request = std::move(mRequest);
        promise = std::move(mPromise);
    }
    // A closed socket is not opened again here: that is the caller's call.
    // The request ends at once instead of waiting for a connection that may
    // never come.
    const IPCErrorCode result = mSocket.IsOpen() ? Perform(request) : Result(IPCErrorCode::kPipeFailed);
    promise.set_value(result);
}

IPCErrorCode NamedPipeClient::Perform(const QueuedRequest& request)
{
    if (!request.mReplyWanted)
        return Write(request);
    mLastReply.clear();
    const IPCErrorCode written = Write(request);
    if (!(written == IPCErrorCode::kSuccess))
        return written;
    for (;;)
    {
        ParsedMessage message;
        const IPCErrorCode read = ReadMessage(message);
        if (!(read == IPCErrorCode::kSuccess))
            return read;
        if (message.mNotification)
        {
            Notify(message.mBody);
            continue;
        }
        mLastReply = std::move(message.mBody);
        return Result(IPCErrorCode::kSuccess);
    }
}

std::optional<Clock::time_point> NamedPipeClient::Deadline() const
{
    if (mTimeoutMs == 0)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(mTimeoutMs);
}

int NamedPipeClient::TurnWithin(const std::optional<Clock::time_point>& deadline)
{
    if (!deadline)
        return kWorkerTurnMs;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, kWorkerTurnMs));
}

std::optional<IPCErrorCode> NamedPipeClient::NextTurn(const std::optional<Clock::time_point>& deadline,
                                                      int& wait)
{
    if (mStop)
        return Result(IPCErrorCode::kBusy);
    wait = TurnWithin(deadline);
    if (wait != 0)
        return std::nullopt;
    ClosePipe();
    return Result(IPCErrorCode::kTimedOut);
}

IPCErrorCode NamedPipeClient::Write(const QueuedRequest& request)
{
    const std::string message = ComposeMessage(request.mSource, request.mReplyWanted, false, request.mText);
    const std::optional<Clock::time_point> deadline = Deadline();
    for (;;)
    {
        const Platform::LocalSocket::Sent sent = mSocket.TrySend(message);
        if (sent == Platform::LocalSocket::Sent::kWhole)
            return Result(IPCErrorCode::kSuccess);
        if (sent == Platform::LocalSocket::Sent::kFailed)
        {
            ClosePipe();
            return Result(IPCErrorCode::kPipeFailed);
        }
        // The server has not taken what we sent before. Waiting for room goes
        // in turns, so that a server that stops reading ends the write with a
        // time-out and a client being destroyed stops waiting.
        int wait = 0;
        if (const std::optional<IPCErrorCode> end = NextTurn(deadline, wait))
            return *end;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

IPCErrorCode NamedPipeClient::ReadMessage(ParsedMessage& message)
{
    const std::optional<Clock::time_point> deadline = Deadline();
    std::string text;
    for (;;)
    {
        // The wait goes in turns, so a client being destroyed does not wait out a silent server.
        int wait = 0;
        if (const std::optional<IPCErrorCode> end = NextTurn(deadline, wait))
            return *end;
        if (Platform::WaitReadable({mSocket.Handle()}, wait).empty())
            continue;
        const Platform::LocalSocket::Received received = mSocket.Receive(text, kMaxReplyBytes, true);
        if (received == Platform::LocalSocket::Received::kNothing)
            continue;
        if (received == Platform::LocalSocket::Received::kOversize)
            return Result(IPCErrorCode::kNotSet);
        if (received != Platform::LocalSocket::Received::kMessage)
        {
            ClosePipe();
            return Result(IPCErrorCode::kPipeFailed);
        }
        std::optional<ParsedMessage> parsed = ParseMessage(text);
        if (!parsed)
            return Result(IPCErrorCode::kMalformed);
        message = std::move(*parsed);
        return Result(IPCErrorCode::kSuccess);
    }
}

void NamedPipeClient::ReadUnasked()
{
    std::string text;
    const Platform::LocalSocket::Received received = mSocket.Receive(text, kMaxReplyBytes, true);
    if (received == Platform::LocalSocket::Received::kClosed ||
        received == Platform::LocalSocket::Received::kFailed)
    {
        ClosePipe();
        return;
    }
    if (received != Platform::LocalSocket::Received::kMessage)
        return;
    if (const std::optional<ParsedMessage> parsed = ParseMessage(text))
        Notify(parsed->mBody);
}

void NamedPipeClient::Notify(const std::string& body) const
{
    if (!mHandler)
        return;
    // The handler is the caller's code on the worker thread: what it throws
    // must not end the process.
    try
    {
        mHandler(body);
    }
    catch (...)
    {
    }
}

} // namespace Quenmar::IPC
