#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quenmar::IPC
{

/// The keys and values of the text message format server and client share:
///   "source:<name>\n" ["reply:1\n" | "reply:0\n"] ("message:" | "notif:") <body>
inline constexpr const char* kSourceKey = "source";
inline constexpr const char* kReplyKey = "reply";
inline constexpr const char* kMessageKey = "message";
inline constexpr const char* kNotificationKey = "notif";
inline constexpr const char* kReplyWanted = "1";
inline constexpr const char* kNoReplyWanted = "0";
/// The longest message a client takes from a server: replies (preset lists,
/// help) may be much longer than the commands the server takes.
inline constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
/// Where a server's socket lives: the runtime folder, this prefix, the server's name.
inline constexpr const char* kSocketPrefix = "Quenmar.";

struct ParsedMessage
{
    std::string mSource;
    bool mReplyExpected = false;
    bool mNotification = false;
    std::string mBody;
};

/// A message as the server writes it (no "reply" line) or, with a reply flag,
/// as the client writes it. Nothing is escaped.
std::string ComposeMessage(std::string_view source, std::optional<bool> replyWanted, bool notification,
                           std::string_view body);

/// The header checked and the body read with ReadBody; nullopt when the
/// message is malformed: a first line that is not "source:" and the name, a
/// "reply" value other than 1 or 0, or a key other than "message" or "notif".
std::optional<ParsedMessage> ParseMessage(std::string_view text);

/// The body as the receiver sees it: the text after the key, line by line,
/// the lines joined by line feeds. The line feed that ends the text and the
/// empty lines before the first non-empty one are dropped; empty lines
/// between text lines are kept.
std::string ReadBody(std::string_view rest);

/// The socket path of the server with this name, in the runtime folder; empty
/// when the system gives no runtime folder.
std::string SocketPath(std::string_view serverName);

} // namespace Quenmar::IPC
