#include "wrapperlib/src/Remote/Console/CommandConsole.h"

#include "log/CLog.h"
#include "wrapperlib/src/Remote/Console/ConsoleCommands.h"
#include "stlutils/AsciiCase.h"

#include <algorithm>
#include <boost/tokenizer.hpp>
#include <iostream>
#include <stdexcept>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kLogCategory = "qrc";
constexpr const char* kCompleteOption = "--complete";
constexpr const char* kCompletionError = "Error: internal autocompletion error.";

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return stlutils::EqualsIgnoringAsciiCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return text; // only spaces: kept, they make empty words
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

/// The command line a message carries: a console sends a typed line with its
/// line end, and blank lines around it are no part of the command.
std::string CommandLineOf(const std::string& body)
{
    constexpr const char* kLineEnds = "\r\n";
    const std::size_t first = body.find_first_not_of(kLineEnds);
    if (first == std::string::npos)
        return std::string();
    return body.substr(first, body.find_last_not_of(kLineEnds) - first + 1);
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            joined.push_back('\n');
        joined.append(lines[i]);
    }
    return joined;
}

/// The integer at the start of a word, as std::stoi reads it; nullopt when none.
std::optional<long long> LeadingInteger(const std::string& word)
{
    try
    {
        return std::stoll(word);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}
} // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y)
                                        { return stlutils::ToLowerAscii(x) < stlutils::ToLowerAscii(y); });
}

const std::string& CommandConsole::Tokens::Word(std::size_t index) const
{
    static const std::string empty;
    return index < mWords.size() ? mWords[index] : empty;
}

std::string CommandConsole::UsageLines(const std::string& command) const
{
    return "Error: incorrect number of arguments in command '" + command + "'.\nusage:\n" +
           GetCommand(command).mUsage;
}

CommandConsole::CommandInfo CommandConsole::MakeInfo(std::string usage, std::string help, std::string details)
{
    CommandInfo info;
    info.mUsage = std::move(usage);
    info.mHelp = std::move(help);
    info.mDetails = std::move(details);
    return info;
}

CommandConsole::CommandConsole(IConsoleTarget* target, std::unique_ptr<IPC::IPCServer> server,
                               PostToMessageThread post)
    : mTarget(target), mPost(std::move(post)), mServer(std::move(server))
{
    AddCoreCommands(*this);
    AddParameterCommands(*this);
    AddMidiCommands(*this);
    AddPresetFileCommands(*this);
    AddPresetCommands(*this);
    AddMacroCommands(*this);
    AddGuiCommands(*this);
    AddDeveloperCommands(*this);
    mServer->SetWorkerName("RemoteConsole");
    mServer->Start([this](const auto& session, const std::string& body, bool replyExpected)
                   { OnMessage(session, body, replyExpected); });
}

CommandConsole::~CommandConsole()
{
    {
        std::lock_guard<std::mutex> lock(mLifetime->mMutex);
        mLifetime->mGone = true;
    }
    // Releases a worker that waits for a command the message thread will now never run for us.
    mLifetime->mDone.notify_all();
    mServer->Stop();
}

void CommandConsole::AddCommand(const std::string& name, CommandInfo info)
{
    mCommands[name] = std::move(info);
}

const CommandConsole::CommandInfo& CommandConsole::GetCommand(const std::string& name) const
{
    const auto found = mCommands.find(name);
    if (found == mCommands.end())
        throw std::out_of_range("Command " + name + " not found.");
    return found->second;
}

void CommandConsole::OnMessage(const std::shared_ptr<IPC::IMessageServer::Session>& session,
                               const std::string& body, bool replyExpected)
{
    if (!mTarget)
        return;
    struct Call
    {
        bool mDone = false;
        /// Set while the posted task runs the command (and holds the lock).
        bool mRunning = false;
        std::string mResult;
    };
    auto call = std::make_shared<Call>();
    const std::shared_ptr<Lifetime> lifetime = mLifetime;
    // Runs on the message thread, inside the task or later (an import ending):
    // it touches only the call and the lifetime, never the console.
    const Reply reply = [call, lifetime](const std::string& result)
    {
        std::unique_lock<std::mutex> lock(lifetime->mMutex, std::defer_lock);
        if (!call->mRunning)
            lock.lock();
        if (call->mDone || lifetime->mGone)
            return;
        call->mResult = result;
        call->mDone = true;
        lifetime->mDone.notify_all();
    };
    const bool posted = mPost && mPost(
                                     [this, call, lifetime, line = CommandLineOf(body), reply]
                                     {
                                         std::lock_guard<std::mutex> lock(lifetime->mMutex);
                                         if (lifetime->mGone)
                                             return; // the console is gone: `this` must not be touched
                                         call->mRunning = true;
                                         RunLogged(line, reply);
                                         call->mRunning = false;
                                     });
    if (!posted)
    {
        if (replyExpected)
            session->Reply("Error: Can't execute command: message manager not created.");
        return;
    }
    std::unique_lock<std::mutex> lock(lifetime->mMutex);
    lifetime->mDone.wait(lock, [&] { return call->mDone || lifetime->mGone; });
    if (call->mDone && replyExpected)
        session->Reply(call->mResult);
}

void CommandConsole::RunLogged(const std::string& body, const Reply& reply)
{
    CLog::GetInstance().Log(kLogCategory, LogLevel::Info, "Received:\n", body);
    const Reply logged = [reply](const std::string& result)
    {
        CLog::GetInstance().Log(kLogCategory, LogLevel::Debug, "Replied:\n", result);
        reply(result);
    };
    try
    {
        ExecuteCommandLine(body, logged);
    }
    catch (const std::exception& error)
    {
        logged(std::string("Error: ") + error.what());
    }
}

const CommandConsole::CommandInfo* CommandConsole::FindDeferred(const Tokens& tokens) const
{
    if (tokens.Size() == 0 ||
        std::find(tokens.mWords.begin(), tokens.mWords.end(), kCompleteOption) != tokens.mWords.end())
        return nullptr;
    const auto found = mCommands.find(tokens.Word(0));
    return found != mCommands.end() && found->second.mDeferredHandler ? &found->second : nullptr;
}

void CommandConsole::ExecuteCommandLine(const std::string& text, const Reply& reply)
{
    Tokens tokens;
    try
    {
        tokens = Tokenize(Trimmed(text));
    }
    catch (const std::runtime_error&)
    {
        reply(ExecuteCommandLine(text)); // reports the parse error
        return;
    }
    if (const CommandInfo* command = FindDeferred(tokens))
        command->mDeferredHandler(tokens, reply);
    else
        reply(ExecuteCommandLine(text));
}

CommandConsole::Tokens CommandConsole::Tokenize(const std::string& line)
{
    using Separator = boost::escaped_list_separator<char>;
    Tokens tokens;
    if (line.empty())
        return tokens;
    boost::tokenizer<Separator> words(line, Separator('\\', ' ', '"'));
    try
    {
        tokens.mWords.assign(words.begin(), words.end());
    }
    catch (const boost::escaped_list_error& error)
    {
        throw std::runtime_error(error.what());
    }
    return tokens;
}

std::string CommandConsole::ExecuteCommandLine(const std::string& text)
{
    Tokens tokens;
    try
    {
        tokens = Tokenize(Trimmed(text));
    }
    catch (const std::runtime_error& error)
    {
        return std::string("Error: can't parse command: ") + error.what();
    }
    if (tokens.Size() == 0)
        return "Error: empty command";

    std::optional<uint64_t> cursor;
    auto& words = tokens.mWords;
    const auto option = std::find(words.begin(), words.end(), kCompleteOption);
    if (option != words.end())
    {
        const auto number = words.erase(option);
        if (number == words.end())
            return kCompletionError;
        const std::optional<long long> index = LeadingInteger(*number);
        if (!index || *index < 0 || *index > static_cast<long long>(words.size()) || *index > INT32_MAX)
            return kCompletionError;
        words.erase(number);
        cursor = static_cast<uint64_t>(*index);
    }
    if (cursor && *cursor == 0)
        return CompleteCommandName(tokens.Word(0));

    const auto found = mCommands.find(tokens.Word(0));
    if (found == mCommands.end())
        return cursor
                   ? std::string()
                   : "Error: command '" + tokens.Word(0) + "' not found. Type 'help' for a list of commands.";
    const CommandInfo& command = found->second;
    if (cursor)
        return command.mCompleter ? command.mCompleter(tokens, *cursor) : std::string();
    if (command.mDeferredHandler && !command.mHandler)
    {
        // Only an answer given at once is returned; a later one has no one to go to.
        const auto answer = std::make_shared<std::string>();
        command.mDeferredHandler(tokens, [answer](const std::string& result) { *answer = result; });
        return *answer;
    }
    if (!command.mHandler)
        return "Error: Command '" + tokens.Word(0) + "' not implemented.";
    return command.mHandler(tokens);
}

std::string CommandConsole::CompleteCommandName(const std::string& word) const
{
    std::vector<std::string> names;
    for (const auto& [name, info] : mCommands)
        if (StartsWithIgnoringCase(name, word))
            names.push_back(name);
    return Join(names);
}

std::string CommandConsole::CompleteFromList(const std::string& word,
                                             const std::vector<std::string>& candidates, bool allWhenNone)
{
    std::vector<std::string> matching;
    for (const std::string& candidate : candidates)
        if (StartsWithIgnoringCase(candidate, word))
            matching.push_back(candidate);
    if (matching.empty() && allWhenNone)
        return Join(candidates);
    return Join(matching);
}

std::string CommandConsole::GetHelp(const std::string& word) const
{
    if (word.empty())
    {
        std::string help = "Available commands: (type 'help <command>' for more info)\n    ";
        bool first = true;
        for (const auto& [name, info] : mCommands)
        {
            if (!first)
                help += "\n    ";
            first = false;
            help += info.mUsage + "\n        " + info.mHelp;
        }
        return help;
    }
    const auto found = mCommands.find(word);
    if (found == mCommands.end())
        return "Error: command '" + word + "' not found. Type 'help' for a list of commands.";
    return found->second.mUsage + "\n    " + found->second.mHelp + "\n" + found->second.mDetails;
}

const std::set<std::string, CaseInsensitiveLess>& CommandConsole::ParameterNames(int part)
{
    const auto index = static_cast<std::size_t>(part);
    if (mParameterNamesStale.at(index).exchange(false))
    {
        mParameterNames[index].clear();
        mParameterNamesFilled[index] = false;
    }
    if (!mParameterNamesFilled.at(index))
    {
        std::cout << "Creating param names set." << std::flush;
        if (mTarget)
            for (const std::string& name : mTarget->GetParameterNames(part))
                mParameterNames[index].insert(name);
        mParameterNamesFilled[index] = true;
    }
    return mParameterNames[index];
}

void CommandConsole::ForgetParameterNames(int part)
{
    if (part >= 0 && static_cast<std::size_t>(part) < mParameterNamesStale.size())
        mParameterNamesStale[static_cast<std::size_t>(part)] = true;
}

} // namespace Quenmar::WrapperLib
