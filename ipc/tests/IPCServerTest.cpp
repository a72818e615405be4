#include "ipc/IPCClient.h"
#include "ipc/IPCServer.h"
#include "ipc/MessageFormat.h"
#include "ipc/tests/SocketFolder.h"

#include "LocalSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <thread>

namespace Quenmar::IPC
{
void PrintTo(const IPCErrorCode& result, std::ostream* out)
{
    *out << "code " << result.GetCode();
}

namespace
{

/// A server whose handler answers "echo:<body>" and counts what it saw.
class IPCServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(mFolder.Path().empty()); }

    bool StartServer(IPCServer& server)
    {
        return server.Start(
            [this](const std::shared_ptr<IMessageServer::Session>& session, const std::string& body,
                   bool replyExpected)
            {
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mBodies.push_back(body);
                    mRemote.push_back(session->IsRemote());
                    mLastSession = session;
                }
                const bool replied = session->Reply("echo:" + body);
                EXPECT_EQ(replied, replyExpected);
            });
    }

    IPCClient MakeClient(uint32_t timeoutMs = 5000) { return IPCClient::AtPath("cli", mPath, {}, timeoutMs); }

    std::vector<std::string> Bodies()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mBodies;
    }

    SocketFolder mFolder;
    std::string mPath = mFolder.Socket("Quenmar.test");
    std::mutex mMutex;
    std::vector<std::string> mBodies;
    std::vector<bool> mRemote;
    std::shared_ptr<IMessageServer::Session> mLastSession;
};

IPCErrorCode Ask(IPCClient& client, const std::string& text, std::string& reply)
{
    const IPCErrorCode sent = client.Request(text);
    if (!(sent == IPCErrorCode::kSuccess))
        return sent;
    return client.GetReply(reply);
}

TEST_F(IPCServerTest, RepliesToTheSenderAndOnlyWhenAsked)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    IPCClient client = MakeClient();
    // Without a reply line nothing comes back: the next reply read is the one asked for.
    ASSERT_EQ(client.Send("quiet"), IPCErrorCode::kSuccess);
    std::string reply;
    ASSERT_EQ(Ask(client, "\n\na\n\nb\n\n", reply), IPCErrorCode::kSuccess);
    // Each way the receiver drops the leading empty lines and the final line
    // feed: the server sees "a\n\nb\n", the client its echo less one more.
    EXPECT_EQ(reply, "echo:a\n\nb");
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"quiet", "a\n\nb\n"}));
    EXPECT_EQ(server.GetClientCount(), 1u);
}

TEST_F(IPCServerTest, SocketIsOwnerOnly)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(mPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IPCServerTest, RefusesAPeerTheCheckRejects)
{
    IPCServer server("srv", mPath);
    std::atomic<int> checked{0};
    std::optional<uint32_t> seen;
    // Stands in for a process of another user: the check sees the kernel's uid and says no.
    server.SetPeerCheck(
        [&](std::optional<uint32_t> uid)
        {
            seen = uid;
            ++checked;
            return false;
        });
    ASSERT_TRUE(StartServer(server));
    IPCClient client = MakeClient();
    std::string reply;
    EXPECT_EQ(Ask(client, "help", reply), IPCErrorCode::kPipeFailed);
    EXPECT_EQ(checked.load(), 1);
    EXPECT_EQ(seen, Platform::CurrentUserId());
    EXPECT_TRUE(Bodies().empty());
    EXPECT_EQ(server.GetClientCount(), 0u);
}

TEST_F(IPCServerTest, DropsOversizeMessagesUnreadAndTakesOnesAtTheLimit)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    const std::string header = ComposeMessage("cli", true, false, "");
    const std::string atLimit(IPCServer::kMaxMessageBytes - header.size(), 'x');
    IPCClient fits = MakeClient();
    std::string reply;
    ASSERT_EQ(Ask(fits, atLimit, reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:" + atLimit);

    IPCClient tooLong = MakeClient();
    EXPECT_EQ(Ask(tooLong, atLimit + "y", reply), IPCErrorCode::kPipeFailed);
    EXPECT_EQ(Bodies().size(), 1u);
}

TEST_F(IPCServerTest, AReplyLongerThanTheSocketBufferArrivesWhole)
{
    // A listing of every preset with its bank and instrument runs to hundreds
    // of kilobytes with a large library: more than a socket takes by default.
    const std::string listing(300 * 1024, 'p');
    IPCServer server("srv", mPath);
    ASSERT_TRUE(server.Start([&](const std::shared_ptr<IMessageServer::Session>& session, const std::string&,
                                 bool) { session->Reply(listing); }));
    IPCClient client = MakeClient();
    std::string reply;
    ASSERT_EQ(Ask(client, "list", reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, listing);
    ASSERT_EQ(Ask(client, "list", reply), IPCErrorCode::kSuccess) << "the client is still served";
}

TEST_F(IPCServerTest, MalformedMessageClosesTheSession)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    Platform::LocalSocket raw = Platform::LocalSocket::Connect(mPath);
    ASSERT_TRUE(raw.IsOpen());
    ASSERT_TRUE(raw.Send("sourc:x\nreply:1\nmessage:help", false));
    std::string text;
    EXPECT_EQ(raw.Receive(text, 1024, false), Platform::LocalSocket::Received::kClosed);
    EXPECT_TRUE(Bodies().empty());
}

TEST_F(IPCServerTest, ReplacesAStaleSocketButNotALiveServer)
{
    {
        std::string error;
        // A server that died: its socket file stays, nobody listens.
        Platform::LocalSocket dead = Platform::LocalSocket::Listen(mPath, error);
        ASSERT_TRUE(dead.IsOpen()) << error;
    }
    IPCServer first("srv", mPath);
    ASSERT_TRUE(StartServer(first));
    IPCServer second("srv", mPath);
    EXPECT_FALSE(second.Start([](const auto&, const std::string&, bool) {}));
    IPCClient client = MakeClient();
    std::string reply;
    ASSERT_EQ(Ask(client, "still", reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:still");
}

TEST_F(IPCServerTest, StopWithAClientConnectedEndsItsConnection)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    IPCClient client = MakeClient();
    std::string reply;
    ASSERT_EQ(Ask(client, "one", reply), IPCErrorCode::kSuccess);
    EXPECT_TRUE(server.Stop());
    EXPECT_FALSE(server.IsRunning());
    struct stat info
    {
    };
    EXPECT_NE(::stat(mPath.c_str(), &info), 0) << "the socket file is removed";
    // The handler's test still holds the session: stopping must close it all the same.
    ASSERT_EQ(client.Request("two", false), IPCErrorCode::kSuccess) << "queued";
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kPipeFailed);
    EXPECT_FALSE(server.Stop()) << "a second stop has nothing to stop";
    // And it can serve again.
    ASSERT_TRUE(StartServer(server));
    EXPECT_EQ(Ask(client, "three", reply), IPCErrorCode::kSuccess);
}

TEST_F(IPCServerTest, NotificationWaitsForTheAnswerAndArrivesBeforeTheNextReply)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    std::vector<std::string> notes;
    IPCClient client = IPCClient::AtPath(
        "cli", mPath, [&](const std::string& text) { notes.push_back(text); }, 5000);
    std::string reply;
    ASSERT_EQ(Ask(client, "first", reply), IPCErrorCode::kSuccess);
    std::shared_ptr<IMessageServer::Session> session;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        session = mLastSession;
    }
    server.SendNotification(session, "tick");
    while (server.HasPendingNotifications())
        std::this_thread::yield();
    ASSERT_EQ(Ask(client, "second", reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:second");
    EXPECT_EQ(notes, std::vector<std::string>{"tick"});
}

TEST_F(IPCServerTest, NotificationForAClientNeverAnsweredWaitsForItsFirstReply)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    // A bare socket: what the server writes is read in the order it was written.
    Platform::LocalSocket raw = Platform::LocalSocket::Connect(mPath);
    ASSERT_TRUE(raw.IsOpen());
    ASSERT_TRUE(raw.Send(ComposeMessage("cli", false, false, "quiet"), false));
    while (Bodies().empty())
        std::this_thread::yield();
    std::shared_ptr<IMessageServer::Session> session;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        session = mLastSession;
    }
    server.SendNotification(session, "tick");
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * IPCServer::kTurnMs));
    EXPECT_TRUE(server.HasPendingNotifications()) << "nothing was ever written to this client";
    ASSERT_TRUE(raw.Send(ComposeMessage("cli", true, false, "second"), false));
    std::string text;
    ASSERT_EQ(raw.Receive(text, 1024, false), Platform::LocalSocket::Received::kMessage);
    EXPECT_EQ(text, ComposeMessage("srv", std::nullopt, false, "echo:second")) << "the reply comes first";
    ASSERT_EQ(raw.Receive(text, 1024, false), Platform::LocalSocket::Received::kMessage);
    EXPECT_EQ(text, ComposeMessage("srv", std::nullopt, true, "tick"));
}

/// The bodies a client's handler was given, as its worker thread hands them over.
class Notes
{
public:
    IMessageClient::NotificationHandler Handler()
    {
        return [this](const std::string& text)
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mTexts.push_back(text);
        };
    }
    /// Waits at most a second for the count.
    std::vector<std::string> WaitFor(std::size_t count)
    {
        for (int i = 0; i < 100; ++i)
        {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mTexts.size() >= count)
                    return mTexts;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mMutex);
        return mTexts;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mTexts;
};

// The client's own thread reads what the server sends while nobody waits for
// a reply: a notification reaches the handler without a further request.
TEST_F(IPCServerTest, AClientHearsNotificationsBetweenItsRequests)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    Notes notes;
    IPCClient client = IPCClient::AtPath("cli", mPath, notes.Handler(), 5000);
    std::string reply;
    ASSERT_EQ(Ask(client, "first", reply), IPCErrorCode::kSuccess);
    std::shared_ptr<IMessageServer::Session> session;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        session = mLastSession;
    }
    server.SendNotification(session, "tick");
    server.SendNotification(session, "tock");
    EXPECT_EQ(notes.WaitFor(2), (std::vector<std::string>{"tick", "tock"}));
    ASSERT_EQ(Ask(client, "second", reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:second");
}

// A server of the test's own answers as the library's server never does: a
// notification ahead of the reply it is waited for, then a reply that is no
// message at all. The first reaches the handler and the reply still arrives;
// the second fails its request only, and the connection serves on.
TEST_F(IPCServerTest, ANotificationAheadOfTheReplyAndAMalformedReply)
{
    std::string error;
    const Platform::LocalSocket listener = Platform::LocalSocket::Listen(mPath, error);
    ASSERT_TRUE(listener.IsOpen()) << error;
    Notes notes;
    IPCClient client = IPCClient::AtPath("cli", mPath, notes.Handler(), 5000);
    ASSERT_EQ(client.Request("a"), IPCErrorCode::kSuccess);
    const Platform::LocalSocket session = listener.Accept();
    ASSERT_TRUE(session.IsOpen());
    const auto answer = [&](const std::vector<std::string>& messages)
    {
        std::string asked;
        ASSERT_EQ(session.Receive(asked, 1024, false), Platform::LocalSocket::Received::kMessage);
        for (const std::string& message : messages)
            ASSERT_TRUE(session.Send(message, false));
    };
    std::string reply;
    ASSERT_NO_FATAL_FAILURE(answer({ComposeMessage("srv", std::nullopt, true, "tick"),
                                    ComposeMessage("srv", std::nullopt, false, "echo:a")}));
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:a");
    EXPECT_EQ(notes.WaitFor(1), std::vector<std::string>{"tick"});

    ASSERT_EQ(client.Request("b", false), IPCErrorCode::kSuccess);
    ASSERT_NO_FATAL_FAILURE(answer({"no header at all"}));
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kMalformed);

    ASSERT_EQ(client.Request("c", false), IPCErrorCode::kSuccess) << "the connection stays open";
    ASSERT_NO_FATAL_FAILURE(answer({ComposeMessage("srv", std::nullopt, false, "echo:c")}));
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:c");
}

// A server that never answers a client with no time-out: the client's thread
// waits for the reply without limit, yet destroying the client ends the wait.
TEST_F(IPCServerTest, DestroyingAClientThatWaitsWithoutTimeOutForAReplyEndsTheWait)
{
    IPCServer server("srv", mPath);
    std::atomic<int> seen{0};
    ASSERT_TRUE(server.Start([&](const auto&, const std::string&, bool) { ++seen; }));
    std::unique_ptr<IPCClient> client(new IPCClient(IPCClient::AtPath("cli", mPath, {}, 0)));
    ASSERT_EQ(client->Request("x"), IPCErrorCode::kSuccess);
    while (seen.load() == 0)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A server that stops reading (its worker stuck in a handler, here one that
// never accepts): once the connection's buffer is full a message without
// reply can go nowhere. The write ends with the time-out and closes the connection,
// instead of holding the client (and its destruction) for good.
TEST_F(IPCServerTest, AWriteToAServerThatStopsReadingEndsWithTheTimeOut)
{
    constexpr uint32_t kTimeoutMs = 200;
    constexpr int kMaxSends = 2000;
    const std::string message(4096, 'x');
    std::string error;
    const Platform::LocalSocket silent = Platform::LocalSocket::Listen(mPath, error);
    ASSERT_TRUE(silent.IsOpen()) << error;
    std::unique_ptr<IPCClient> client(new IPCClient(MakeClient(kTimeoutMs)));
    const auto start = std::chrono::steady_clock::now();
    IPCErrorCode result(IPCErrorCode::kSuccess);
    int sends = 0;
    while (result == IPCErrorCode::kSuccess && sends < kMaxSends)
    {
        result = client->Send(message);
        ++sends;
    }
    EXPECT_EQ(result, IPCErrorCode::kTimedOut) << "after " << sends << " messages";
    EXPECT_EQ(client->Send("x", false), IPCErrorCode::kPipeFailed) << "the connection was closed";
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(IPCServerTest, AHandlerThatThrowsEndsTheServiceNotTheProcess)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(
        server.Start([](const auto&, const std::string&, bool) { throw std::runtime_error("boom"); }));
    IPCClient client = MakeClient();
    std::string reply;
    EXPECT_EQ(Ask(client, "x", reply), IPCErrorCode::kPipeFailed) << "its connection is closed";
    EXPECT_TRUE(server.IsRunning()) << "until Stop collects the worker";
    EXPECT_TRUE(server.Stop());
    EXPECT_FALSE(server.IsRunning());
}

TEST_F(IPCServerTest, InjectedMessagesReachTheHandlerWithNobodyToAnswer)
{
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    server.InjectMessage("self", "local");
    while (Bodies().empty())
        std::this_thread::yield();
    std::lock_guard<std::mutex> lock(mMutex);
    EXPECT_EQ(mBodies.front(), "local");
    EXPECT_FALSE(mRemote.front());
    EXPECT_EQ(mLastSession->GetSource(), "self");
}

TEST_F(IPCServerTest, ClientResultCodes)
{
    IPCClient nobody = MakeClient();
    std::string reply;
    EXPECT_EQ(nobody.Request("x"), IPCErrorCode::kPipeFailed) << "no server";
    IPCServer server("srv", mPath);
    ASSERT_TRUE(StartServer(server));
    IPCClient client = MakeClient();
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kNoRequest);
    ASSERT_EQ(client.Request("a"), IPCErrorCode::kSuccess);
    EXPECT_EQ(client.Request("b"), IPCErrorCode::kBusy);
    EXPECT_EQ(client.GetReply(reply), IPCErrorCode::kSuccess);
    EXPECT_EQ(reply, "echo:a");
}

TEST_F(IPCServerTest, ServerWithoutRuntimeFolderDoesNotStart)
{
    IPCServer server("srv", "");
    EXPECT_FALSE(server.Start([](const auto&, const std::string&, bool) {}));
    EXPECT_FALSE(server.IsRunning());
}

} // namespace
} // namespace Quenmar::IPC
