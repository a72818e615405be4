#pragma once

#include "ipc/IPCServer.h"
#include "wrapperlib/src/Remote/Console/IConsoleTarget.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenmar::WrapperLib
{

/// Orders names ignoring case (bytes compared in lower case).
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

/// The remote console: answers the text command lines that local programs send
/// through its IPC server, running each on the message thread.
///
/// Threads: constructed and destroyed on the message thread; commands run
/// there one at a time. The server's worker hands each message over and waits
/// for it; destroying the console releases such a wait at once, so destruction
/// on the message thread never waits for a worker that waits for it.
class CommandConsole
{
public:
    /// The words of one command line; Word(i) is empty past the last word.
    struct Tokens
    {
        std::vector<std::string> mWords;
        const std::string& Word(std::size_t index) const;
        std::size_t Size() const { return mWords.size(); }
    };

    /// Takes a command's reply; message thread.
    using Reply = std::function<void(const std::string&)>;

    struct CommandInfo
    {
        std::string mUsage;
        std::string mHelp;
        std::string mDetails;
        std::function<std::string(const Tokens&)> mHandler;
        std::function<std::string(const Tokens&, uint64_t)> mCompleter;
        /// In place of mHandler for a command whose work may end later on the
        /// message thread: it answers through the reply, at once or then.
        std::function<void(const Tokens&, const Reply&)> mDeferredHandler;
    };
    /// A command's texts, its handlers still to set.
    static CommandInfo MakeInfo(std::string usage, std::string help, std::string details = std::string());

    /// Runs a task on the message thread later; false when there is no message thread.
    using PostToMessageThread = std::function<bool(std::function<void()>)>;

    /// target: the instance driven (not owned; may be null: the console then
    /// answers nothing). The server is started at once; IsServing tells
    /// whether it listens.
    CommandConsole(IConsoleTarget* target, std::unique_ptr<IPC::IPCServer> server, PostToMessageThread post);
    ~CommandConsole();
    CommandConsole(const CommandConsole&) = delete;
    CommandConsole& operator=(const CommandConsole&) = delete;

    bool IsServing() const { return mServer->IsRunning(); }
    IPC::IPCServer& GetServer() { return *mServer; }
    IConsoleTarget* GetTarget() const { return mTarget; }

    /// Adds or replaces a command; its name orders the help listing.
    void AddCommand(const std::string& name, CommandInfo info);
    /// Throws std::out_of_range "Command <name> not found.".
    const CommandInfo& GetCommand(const std::string& name) const;
    /// The reply to a command given the wrong number of arguments, its usage on the lines after.
    std::string UsageLines(const std::string& command) const;

    /// Message thread only. A command that answers later gives an empty reply here.
    std::string ExecuteCommandLine(const std::string& text);
    /// Message thread only: the reply comes when the command's work ends,
    /// which for most commands is before this returns.
    void ExecuteCommandLine(const std::string& text, const Reply& reply);
    std::string CompleteCommandName(const std::string& word) const;
    std::string GetHelp(const std::string& word) const;

    /// Splits a line at spaces, with double quotes and backslash escapes;
    /// throws std::runtime_error with the splitter's text on a bad escape.
    static Tokens Tokenize(const std::string& line);
    /// The candidates beginning with word ignoring case, one a line; with
    /// allWhenNone all of them when none matches.
    static std::string CompleteFromList(const std::string& word, const std::vector<std::string>& candidates,
                                        bool allWhenNone);

    /// The part's parameter names, gathered on first use and kept until forgotten.
    const std::set<std::string, CaseInsensitiveLess>& ParameterNames(int part);
    /// The part's instrument changed: its names are gathered again at next use. Any thread.
    void ForgetParameterNames(int part);

private:
    struct Lifetime
    {
        std::mutex mMutex;
        std::condition_variable mDone;
        bool mGone = false;
    };

    void OnMessage(const std::shared_ptr<IPC::IMessageServer::Session>& session, const std::string& body,
                   bool replyExpected);
    void RunLogged(const std::string& body, const Reply& reply);
    /// The command a line runs through its deferred handler, null for the others.
    const CommandInfo* FindDeferred(const Tokens& tokens) const;

    IConsoleTarget* mTarget;
    std::map<std::string, CommandInfo> mCommands;
    std::array<std::set<std::string, CaseInsensitiveLess>, 3> mParameterNames;
    std::array<bool, 3> mParameterNamesFilled{};
    std::array<std::atomic<bool>, 3> mParameterNamesStale{};
    PostToMessageThread mPost;
    std::shared_ptr<Lifetime> mLifetime = std::make_shared<Lifetime>();
    std::unique_ptr<IPC::IPCServer> mServer;
};

} // namespace Quenmar::WrapperLib
