#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quenmar::IPC
{

/// A server that accepts local clients, hands each text message to a handler
/// and writes the handler's reply back to the sender. Its name is the source
/// of everything it writes and the last part of its socket's name.
class IMessageServer
{
public:
    /// One conversation partner.
    class Session
    {
    public:
        virtual ~Session() = default;
        /// Queues the answer to the last message; false when that message asked
        /// for none (or was already answered). Call from inside the handler.
        virtual bool Reply(const std::string& text) = 0;
        /// True for a connected client, false for an injected local message.
        virtual bool IsRemote() const = 0;
        /// The "source" name the partner gave with its last message.
        virtual std::string GetSource() const = 0;
        virtual uint64_t GetId() const = 0;
    };

    /// Stands for a message injected by this process: nobody to answer.
    class DummySession : public Session
    {
    public:
        static constexpr uint64_t kId = ~uint64_t{0} - 1;
        explicit DummySession(std::string source) : mSource(std::move(source)) {}
        bool Reply(const std::string&) override { return false; }
        bool IsRemote() const override { return false; }
        std::string GetSource() const override { return mSource; }
        uint64_t GetId() const override { return kId; }

    private:
        std::string mSource;
    };

    /// Called on the server's worker thread for each message: the session, the
    /// body and whether the sender waits for a reply.
    using MessageHandler = std::function<void(const std::shared_ptr<Session>&, const std::string&, bool)>;

    explicit IMessageServer(std::string name) : mName(std::move(name)) {}
    virtual ~IMessageServer() = default;
    IMessageServer(const IMessageServer&) = delete;
    IMessageServer& operator=(const IMessageServer&) = delete;

    const std::string& GetName() const { return mName; }

    virtual void SetWorkerName(const std::string&) {}
    virtual bool Start(MessageHandler handler) = 0;
    virtual bool IsRunning() const = 0;
    virtual bool Stop() = 0;
    virtual void SendNotification(const std::shared_ptr<Session>& session, const std::string& text) = 0;
    virtual bool HasPendingNotifications() const = 0;
    virtual bool IsListening() const = 0;
    virtual uint32_t GetClientCount() const = 0;
    virtual void InjectMessage(const std::string& source, const std::string& text) = 0;

private:
    std::string mName;
};

} // namespace Quenmar::IPC
