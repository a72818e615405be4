#include <gtest/gtest.h>

#include <set>

#include "DeclarativeCore/DeclarativeConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

template <std::size_t N> std::set<std::string_view> Distinct(const std::array<std::string_view, N>& names)
{
    return std::set<std::string_view>(names.begin(), names.end());
}

TEST(DeclarativeConstantsTest, NameTablesHoldDistinctWords)
{
    EXPECT_EQ(20u, Distinct(kStandardSignalNames).size());
    EXPECT_EQ(37u, Distinct(kStandardSlotNames).size());
    EXPECT_EQ(3u, Distinct(kViewBindingSignalNames).size());
    EXPECT_EQ(7u, Distinct(kViewBindingSlotNames).size());
    EXPECT_EQ("ComponentChanged", kStandardSignalNames.front());
    EXPECT_EQ("TooltipDisplayOnlyParamName", kStandardSlotNames.back());
    EXPECT_EQ("Parameter_NotifyIdx", kSlotParameterNotifyIdx);
}

TEST(DeclarativeConstantsTest, BackgroundNoiseWordsAreBuiltFromThePlainWords)
{
    EXPECT_EQ("bg-noise", kAttrBgNoise);
    EXPECT_EQ("bg-noise-texture", kAttrBgNoiseTexture);
    EXPECT_EQ("bg-noise-alpha", kAttrBgNoiseAlpha);
}

TEST(DeclarativeConstantsTest, FlexAlignmentMapFollowsTheSelfAlignmentOrder)
{
    const auto& alignment = GetFlexAlignmentMap();
    const struct
    {
        std::string mWord;
        int mValue;
    } cases[] = {{"auto-align", 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}, {"stretch", 4}};
    EXPECT_EQ(5u, alignment.size());
    for (const auto& c : cases)
        EXPECT_EQ(c.mValue, alignment.at(c.mWord)) << c.mWord;
    EXPECT_EQ(0u, alignment.count("baseline"));
    EXPECT_EQ(0u, alignment.count("Stretch"));
    EXPECT_EQ(-1, kAttrFlex.mDefault);
    EXPECT_EQ(0, kAttrFlexOrder.mDefault);
    EXPECT_EQ(0x00FFFFFFu, kUnsetColourArgb);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
