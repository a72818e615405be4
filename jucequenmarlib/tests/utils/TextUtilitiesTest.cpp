// The wildcard joiner of the file-locating dialog and the save popup's trimmer.

#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utils/TextUtilities.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

TEST(TextUtilitiesTest, JoinsWildcardsAndTrimsBlanks)
{
    EXPECT_EQ(JoinWildcards(";", {".a", ".b"}), "*.a;*.b");
    EXPECT_EQ(JoinWildcards(";", {".wav"}), "*.wav");
    EXPECT_EQ(JoinWildcards(";", {}), "");
    struct Case
    {
        std::string text, want;
    };
    const Case cases[] = {
        {"  Bass  ", "Bass"}, {"\t\nLead Pad\r\n", "Lead Pad"}, {"   ", ""}, {"", ""}, {"a b", "a b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimWhitespace(c.text, std::locale::classic()), c.want) << "[" << c.text << "]";
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
