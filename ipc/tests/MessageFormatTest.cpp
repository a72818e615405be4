#include "ipc/MessageFormat.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Quenmar::IPC
