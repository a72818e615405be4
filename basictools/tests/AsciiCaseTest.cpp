#include "stlutils/AsciiCase.h"

#include "LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

using namespace Quenmar;
using namespace Quenmar::stlutils;

namespace
{

constexpr const char* kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kLower = "abcdefghijklmnopqrstuvwxyz";

/// Every byte 0..255 against the plain reference: only the 26 letters of each
/// alphabet above change, into the letter at the same place of the other.
void ExpectOnlyAsciiLettersChangeCase()
{
    std::string all;
    std::string lowered;
    std::string uppered;
    for (int value = 0; value < 256; ++value)
    {
        const char c = static_cast<char>(value);
        const char* upperAt = value != 0 ? std::strchr(kUpper, c) : nullptr;
        const char* lowerAt = value != 0 ? std::strchr(kLower, c) : nullptr;
        const char lower = upperAt != nullptr ? kLower[upperAt - kUpper] : c;
        const char upper = lowerAt != nullptr ? kUpper[lowerAt - kLower] : c;
        EXPECT_EQ(lower, ToLowerAscii(c)) << "byte " << value;
        EXPECT_EQ(upper, ToUpperAscii(c)) << "byte " << value;
        EXPECT_EQ(upperAt != nullptr, IsAsciiUpper(c)) << "byte " << value;
        EXPECT_EQ(lowerAt != nullptr, IsAsciiLower(c)) << "byte " << value;
        EXPECT_EQ(upperAt != nullptr || lowerAt != nullptr, IsAsciiLetter(c)) << "byte " << value;
        all += c;
        lowered += lower;
        uppered += upper;
    }
    EXPECT_EQ(lowered, ToLowerAscii(all));
    EXPECT_EQ(uppered, ToUpperAscii(all));
}

TEST(AsciiCaseTest, OnlyAsciiLettersChangeCase)
{
    ExpectOnlyAsciiLettersChangeCase();
}

TEST(AsciiCaseTest, EqualsIgnoringAsciiCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"Patch.SYX", "patch.syx", true},
        {"Studio One", "STUDIO ONE", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"abc", "", false},
        // Bytes 0x20 apart that are not letters.
        {"@", "`", false},
        {"[", "{", false},
        {"^_", "~\x7f", false},
        // UTF-8 letters keep their case: e-acute against E-acute.
        {"caf\xc3\xa9", "CAF\xc3\x89", false},
        {"caf\xc3\xa9", "CAF\xc3\xa9", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, EqualsIgnoringAsciiCase(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.equal, EqualsIgnoringAsciiCase(c.b, c.a)) << c.b << " / " << c.a;
    }
}

TEST(AsciiCaseTest, ASingleByteLocaleChangesNothing)
{
    const Testing::ScopedTurkishLocale turkish;
    if (!turkish.Available())
        GTEST_SKIP() << "the tr_TR.ISO-8859-9 locale cannot be generated here";
    // The locale is in force: the C library's case of 'I' is the dotless i.
    ASSERT_EQ(0xfd, std::tolower('I'));
    ASSERT_EQ(0xe7, std::tolower(0xc7));

    ExpectOnlyAsciiLettersChangeCase();
    // "Istanbul" followed by a C-cedilla in UTF-8 (0xC3 0x87).
    EXPECT_EQ("istanbul \xc3\x87", ToLowerAscii("ISTANBUL \xc3\x87"));
    EXPECT_EQ("LINK \xc3\xa7", ToUpperAscii("link \xc3\xa7"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("receiveVstTimeInfo", "RECEIVEVSTTIMEINFO"));
}

} // namespace
