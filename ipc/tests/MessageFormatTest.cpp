#include "ipc/MessageFormat.h"

#include <gtest/gtest.h>

#include <utility>

namespace Quenmar::IPC
{
namespace
{

struct ParseCase
{
    const char* mText;
    bool mWellFormed;
    const char* mSource;
    bool mReply;
    bool mNotification;
    const char* mBody;
};

TEST(MessageFormat, ParsesHeadersAndBodies)
{
    const ParseCase cases[] = {
        {"source:cli\nmessage:help", true, "cli", false, false, "help"},
        {"source:cli\nreply:1\nmessage:help", true, "cli", true, false, "help"},
        {"source:cli\nreply:0\nmessage:help", true, "cli", false, false, "help"},
        {"source:\nmessage:x", true, "", false, false, "x"},
        {"source:srv\nnotif:ping", true, "srv", false, true, "ping"},
        {"source:c\nmessage:a\n\nb\n", true, "c", false, false, "a\n\nb"},
        {"source:c\nmessage:\n\nhello", true, "c", false, false, "hello"},
        {"source:c\nmessage:", true, "c", false, false, ""},
        {"sourc:cli\nmessage:help", false, "", false, false, ""},
        {"sour\nmessage:help", false, "", false, false, ""},
        {"source:cli\nreply:2\nmessage:help", false, "", false, false, ""},
        {"source:cli\nbody:help", false, "", false, false, ""},
        {"source:cli\n", false, "", false, false, ""},
        {"source:cli", false, "", false, false, ""},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        const auto parsed = ParseMessage(c.mText);
        ASSERT_EQ(parsed.has_value(), c.mWellFormed);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->mSource, c.mSource);
        EXPECT_EQ(parsed->mReplyExpected, c.mReply);
        EXPECT_EQ(parsed->mNotification, c.mNotification);
        EXPECT_EQ(parsed->mBody, c.mBody);
    }
}

TEST(MessageFormat, ComposedMessagesParseBack)
{
    EXPECT_EQ(ComposeMessage("srv", std::nullopt, false, "ok"), "source:srv\nmessage:ok");
    EXPECT_EQ(ComposeMessage("srv", std::nullopt, true, "n"), "source:srv\nnotif:n");
    EXPECT_EQ(ComposeMessage("cli", true, false, "get a"), "source:cli\nreply:1\nmessage:get a");
    const auto parsed = ParseMessage(ComposeMessage("cli", false, false, "line1\nline2"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->mBody, "line1\nline2");
    EXPECT_FALSE(parsed->mReplyExpected);
}

TEST(MessageFormat, BodiesLoseTheFinalLineFeedAndLeadingEmptyLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"help", "help"},
        {"a\n", "a"},
        {"a\n\n", "a\n"},
        {"\n", ""},
        {"\n\n", ""},
        {"\nhello", "hello"},
        {"\n\nhello\n", "hello"},
        {"a\n\nb\n", "a\n\nb"},
        {"a\n\n\nb", "a\n\n\nb"},
        {"line1\nline2", "line1\nline2"},
        {"x\r\n", "x\r"},
        {"key:value", "key:value"},
        {"reply:1\nmessage:x", "reply:1\nmessage:x"},
        {"source:other\n", "source:other"},
        {"  padded ", "  padded "},
        {"tab\there\n", "tab\there"},
    };
    const std::string sources[] = {"cli", "", "a:b", "name with spaces"};
    const std::optional<bool> replies[] = {std::nullopt, true, false};
    for (const auto& [sent, received] : cases)
        for (const std::string& source : sources)
            for (const std::optional<bool> reply : replies)
                for (const bool notification : {false, true})
                {
                    const std::string text = ComposeMessage(source, reply, notification, sent);
                    SCOPED_TRACE(text);
                    const auto parsed = ParseMessage(text);
                    ASSERT_TRUE(parsed);
                    EXPECT_EQ(parsed->mSource, source);
                    EXPECT_EQ(parsed->mReplyExpected, reply.value_or(false));
                    EXPECT_EQ(parsed->mNotification, notification);
                    EXPECT_EQ(parsed->mBody, received);
                }
}

TEST(MessageFormat, MalformedHeadersAreRefused)
{
    const char* const malformed[] = {
        "",
        "\nmessage:x",
        "source\nmessage:x",
        "sourceXcli\nmessage:x",
        "source cli\nmessage:x",
        "source;\nmessage:x",
        "Source:cli\nmessage:x",
        " source:cli\nmessage:x",
        "sourc:cli\nmessage:x",
        "source:cli",
        "source:cli\n",
        "source:cli\nmessage",
        "source:cli\nMessage:x",
        "source:cli\nnotify:x",
        "source:cli\nreply:1\n",
        "source:cli\nreply:1\nmessage",
        "source:cli\nreply:\nmessage:x",
        "source:cli\nreply:10\nmessage:x",
        "source:cli\nreply:yes\nmessage:x",
        "source:cli\nreply:1\nreply:1\nmessage:x",
        "source:cli\nextra\nmessage:x",
    };
    for (const char* text : malformed)
        EXPECT_FALSE(ParseMessage(text)) << text;
}

} // namespace
} // namespace Quenmar::IPC
