// The check of names typed into dialogs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utils/ValidateConfigName.h"

using Quenmar::JuceQuenmarLib::ValidateConfigName;

namespace
{

const std::string kUntouched = "untouched";
const std::string kAlphabet = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
const std::string kEmpty = "Please enter a name for this config";

struct NameCase
{
    std::string mName;
    int mMaximum;
    bool mAccepted;
    /// The message after the call (kUntouched when accepted).
    std::string mMessage;
};

TEST(ValidateConfigName, Cases)
{
    const std::vector<NameCase> cases = {
        {"My Patch (2)", 32, true, kUntouched},
        {"Bass_01-v2.final", 32, true, kUntouched},
        {"{Lead} [Poly] & Co's", 32, true, kUntouched},
        {"'", 1, true, kUntouched},
        {"ABCDEFGHIJ", 10, true, kUntouched},
        {"ABCDEFGHIJK", 10, false, "The name's length cannot exceed 10 characters"},
        {"", 0, false, kEmpty},
        {"", 10, false, kEmpty},
        {"x", 0, false, "The name's length cannot exceed 0 characters"},
        {"x", -1, false, "The name's length cannot exceed -1 characters"},
        {"My/Patch", 32, false, kAlphabet},
        {"Back\\slash", 32, false, kAlphabet},
        {"Tab\there", 32, false, kAlphabet},
        {"Colon:", 32, false, kAlphabet},
        {"Caf\xC3\xA9", 32, false, kAlphabet},
        // Length is counted in bytes and checked first.
        {"Caf\xC3\xA9", 4, false, "The name's length cannot exceed 4 characters"},
        {std::string("nul\0here", 8), 32, false, kAlphabet},
    };
    for (const NameCase& test : cases)
    {
        SCOPED_TRACE(test.mName + " / " + std::to_string(test.mMaximum));
        std::string message = kUntouched;
        EXPECT_EQ(ValidateConfigName(test.mName, test.mMaximum, message), test.mAccepted);
        EXPECT_EQ(message, test.mMessage);
    }
}

TEST(ValidateConfigName, TheWholeAlphabetIsAccepted)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    ASSERT_EQ(alphabet.size(), 74u);
    std::string message;
    EXPECT_TRUE(ValidateConfigName(alphabet, 74, message));
    int accepted = 0;
    for (int byte = 1; byte < 256; ++byte)
        accepted += ValidateConfigName(std::string(1, static_cast<char>(byte)), 1, message) ? 1 : 0;
    EXPECT_EQ(accepted, 74);
}

} // namespace
