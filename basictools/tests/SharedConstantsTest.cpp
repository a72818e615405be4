#include "constants/FrameworkConstants.h"
#include "constants/TextConstants.h"
#include "constants/XmlTextConstants.h"

#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Quenmar;

TEST(SharedConstantsTest, NameCharacterSets)
{
    const std::string_view names = kAllowedNameCharacters;
    const std::string_view extra = kExtraTextCharacters;
    EXPECT_EQ(74u, names.size());
    EXPECT_EQ(13u, extra.size());
    EXPECT_EQ(std::string_view::npos, names.find(','));
    EXPECT_NE(std::string_view::npos, extra.find(','));
    const std::set<char> distinct(names.begin(), names.end());
    EXPECT_EQ(74u, distinct.size());
    for (const char c : extra)
        EXPECT_EQ(0u, distinct.count(c)) << c;
    // Text boxes that take punctuation accept both sets, names first.
    EXPECT_EQ(std::string(names) + std::string(extra), kPunctuatedTextCharacters);
}

TEST(SharedConstantsTest, AttributeAssignmentForms)
{
    EXPECT_EQ("=\"", kAttributeAssignmentForms[0]);
    EXPECT_EQ(" = \"", kAttributeAssignmentForms[3]);
    EXPECT_EQ(kAttributeAssignmentForms[0], kAttributeAssignment);
    EXPECT_EQ("\"", kQuote);
}

TEST(SharedConstantsTest, ReservedDeviceNamesIgnoreCase)
{
    EXPECT_EQ(22u, GetReservedDeviceNames().size());
    for (const char* name : {"com1", "Lpt9", "CON", "nul", "aux", "Prn"})
        EXPECT_TRUE(IsReservedDeviceName(name)) << name;
    for (const char* name : {"COM10", "LPT0", "console", "", "COM"})
        EXPECT_FALSE(IsReservedDeviceName(name)) << name;
}

TEST(SharedConstantsTest, TutorialStylesBothWays)
{
    EXPECT_EQ(0, GetTutorialStylesByName().at("title"));
    EXPECT_EQ(10, GetTutorialStylesByName().at("above-header"));
    EXPECT_EQ("title", GetTutorialStyleNames().at(kStyleTitle));
    EXPECT_THROW(GetTutorialStylesByName().at("footer"), std::out_of_range);
    ASSERT_EQ(11u, GetTutorialStyleNameList().size());
    for (int code = 0; code < kTutorialTextStyleCount; ++code)
    {
        EXPECT_EQ(code, GetTutorialStyleCodes().at(code));
        EXPECT_EQ(GetTutorialStyleNames().at(code), GetTutorialStyleNameList()[code]);
        EXPECT_EQ(code, GetTutorialStylesByName().at(GetTutorialStyleNameList()[code]));
    }
}

TEST(SharedConstantsTest, EasingAndSwitchNames)
{
    EXPECT_EQ("Linear", kEasingNames.front());
    EXPECT_EQ("BounceEaseInOut", kEasingNames.back());
    EXPECT_EQ("ExponentialEaseIn", kEasingNames[19]);
    EXPECT_EQ(31u, std::set<std::string_view>(kEasingNames.begin(), kEasingNames.end()).size());
    EXPECT_EQ("SwitchOn", GetSwitchStateNames().at(1));
    EXPECT_EQ(2, GetSwitchStateCodes().at("SwitchOff"));
    EXPECT_EQ("*.qplst", kPlaylistFilePattern);
}

} // namespace
