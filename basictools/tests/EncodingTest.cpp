#include "encoding/Accessibility.h"
#include "encoding/Encoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace
{

using namespace Quenmar;

TEST(EncodingTest, RoundTrips)
{
    struct Case
    {
        std::string utf8;
        std::u16string wide;
    };
    const std::vector<Case> cases = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", std::u16string(1, char16_t(0xE9))},
        {"\xF0\x9D\x84\x9E", std::u16string{char16_t(0xD834), char16_t(0xDD1E)}}, // U+1D11E
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.wide, Utf8ToWide(c.utf8));
        EXPECT_EQ(c.utf8, WideToUtf8(c.wide));
        EXPECT_EQ(c.utf8, WideToUtf8(c.wide.c_str()));
    }
}

TEST(EncodingTest, InvalidInputIsARangeError)
{
    for (const std::string bad : {"\xC3", "\xFF", "a\x80z", "\xED\xA0\x80"})
    {
        try
        {
            Utf8ToWide(bad);
            FAIL() << "accepted";
        }
        catch (const std::range_error& e)
        {
            EXPECT_STREQ("bad conversion", e.what());
        }
    }
    EXPECT_THROW(WideToUtf8(std::u16string(1, char16_t(0xD800))), std::range_error);
    EXPECT_THROW(WideToUtf8(std::u16string{char16_t(0xDC00), u'a'}), std::range_error);
}

TEST(EncodingTest, MalformedUtf8IsRepairedWithReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"bad \xFF byte", "bad " + replacement + " byte"},
        {"cut \xE2\x82", "cut " + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement},
        {"overlong \xC0\xAF", "overlong " + replacement},
        {"beyond \xF4\x90\x80\x80", "beyond " + replacement},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
    };
    for (const auto& [input, repaired] : cases)
    {
        SCOPED_TRACE(input);
        EXPECT_EQ(IsValidUtf8(input), input == repaired);
        EXPECT_EQ(RepairUtf8(input), repaired);
        EXPECT_TRUE(IsValidUtf8(RepairUtf8(input)));
        // What the converters take is exactly what needs no repair.
        EXPECT_NO_THROW(Utf8ToWide(RepairUtf8(input)));
        std::string text = input;
        EXPECT_EQ(RepairUtf8InPlace(text), input != repaired);
        EXPECT_EQ(text, repaired);
    }
}

TEST(EncodingTest, Utf8PrefixesNeverCutASequence)
{
    const std::string text = "ab\xE2\x82\xAC"; // "ab€"
    EXPECT_EQ(Utf8Prefix(text, 10), text);
    EXPECT_EQ(Utf8Prefix(text, 5), text);
    EXPECT_EQ(Utf8Prefix(text, 4), "ab");
    EXPECT_EQ(Utf8Prefix(text, 3), "ab");
    EXPECT_EQ(Utf8Prefix(text, 2), "ab");
    EXPECT_EQ(Utf8Prefix(text, 0), "");
}

std::vector<std::string> gSpoken;
void Record(const std::string& text)
{
    gSpoken.push_back(text);
}

TEST(AccessibilityTest, AnnouncesOnlyWhileTheOptionIsOn)
{
    gSpoken.clear();
    SetAnnouncementHandler(&Record);
    SetAccessibilityState(false);
    AnnounceForAccessibility("Preset 1");
    EXPECT_TRUE(gSpoken.empty());
    SetAccessibilityState(true);
    AnnounceForAccessibility("Preset 2");
    SetAccessibilityState(false);
    SetAnnouncementHandler(nullptr);
    EXPECT_EQ(std::vector<std::string>{"Preset 2"}, gSpoken);
}

} // namespace
