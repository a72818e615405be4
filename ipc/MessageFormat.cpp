#include "ipc/MessageFormat.h"

#include "LocalSocket.h"

namespace Quenmar::IPC
{

namespace
{
constexpr char kKeySeparator = ':';

/// The name of a first line that is "source", the separator and the name.
std::optional<std::string_view> SourceOf(std::string_view line)
{
    const std::string_view key(kSourceKey);
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != kKeySeparator)
        return std::nullopt;
    return line.substr(key.size() + 1);
}

/// The text up to (not including) the delimiter, and the position after it;
/// the whole rest when the delimiter is missing (found is then false).
std::string_view ReadUpTo(std::string_view text, std::size_t& position, char delimiter, bool& found)
{
    const std::size_t end = text.find(delimiter, position);
    found = end != std::string_view::npos;
    const std::size_t stop = found ? end : text.size();
    const std::string_view part = text.substr(position, stop - position);
    position = found ? stop + 1 : text.size();
    return part;
}
} // namespace

std::string ComposeMessage(std::string_view source, std::optional<bool> replyWanted, bool notification,
                           std::string_view body)
{
    std::string text;
    text.reserve(source.size() + body.size() + 32);
    text.append(kSourceKey).append(1, kKeySeparator).append(source).append("\n");
    if (replyWanted)
        text.append(kReplyKey)
            .append(1, kKeySeparator)
            .append(*replyWanted ? kReplyWanted : kNoReplyWanted)
            .append("\n");
    text.append(notification ? kNotificationKey : kMessageKey).append(1, kKeySeparator).append(body);
    return text;
}

std::optional<ParsedMessage> ParseMessage(std::string_view text)
{
    ParsedMessage parsed;
    std::size_t position = 0;
    bool found = false;
    const std::string_view first = ReadUpTo(text, position, '\n', found);
    const std::optional<std::string_view> source = SourceOf(first);
    if (!found || !source)
        return std::nullopt;
    parsed.mSource = std::string(*source);
    std::string_view key = ReadUpTo(text, position, kKeySeparator, found);
    if (found && key == kReplyKey)
    {
        const std::string_view value = ReadUpTo(text, position, '\n', found);
        if (value == kReplyWanted)
            parsed.mReplyExpected = true;
        else if (value != kNoReplyWanted)
            return std::nullopt;
        key = ReadUpTo(text, position, kKeySeparator, found);
    }
    if (!found)
        return std::nullopt;
    if (key == kNotificationKey)
        parsed.mNotification = true;
    else if (key != kMessageKey)
        return std::nullopt;
    parsed.mBody = ReadBody(text.substr(position));
    return parsed;
}

std::string ReadBody(std::string_view rest)
{
    std::string body;
    std::size_t position = 0;
    while (position < rest.size())
    {
        bool found = false;
        const std::string_view line = ReadUpTo(rest, position, '\n', found);
        // Empty lines before the first text add nothing; later ones are kept.
        if (!body.empty())
            body.append("\n");
        body.append(line);
    }
    return body;
}

std::string SocketPath(std::string_view serverName)
{
    const std::string folder = Platform::RuntimeFolder();
    if (folder.empty())
        return std::string();
    return folder + "/" + kSocketPrefix + std::string(serverName);
}

} // namespace Quenmar::IPC
