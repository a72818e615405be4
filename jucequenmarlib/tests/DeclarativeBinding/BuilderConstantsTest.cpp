#include <gtest/gtest.h>

#include "DeclarativeCore/BuilderConstants.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{
namespace
{

TEST(BuilderConstantsTest, ScaleMasksAndWeightsAgree)
{
    const auto& table = GetScaleTable();
    EXPECT_EQ(table.size(), 29u);
    for (const auto& [name, scale] : table)
    {
        EXPECT_EQ(scale.mask & ~0xFFFu, 0u) << name;
        EXPECT_EQ(scale.weights[0], 6) << name << ": the root weighs 6";
        EXPECT_TRUE((scale.mask & 1u) != 0) << name;
        for (std::size_t pitch = 0; pitch < kPitchClassCount; ++pitch)
        {
            const int weight = scale.weights[pitch];
            EXPECT_GE(weight, 1) << name;
            EXPECT_LE(weight, 6) << name;
            const bool inScale = (scale.mask >> pitch & 1u) != 0;
            const bool bluesB = name == "Blues" && kNoteNames[pitch] == "B";
            if (!inScale && !bluesB)
                EXPECT_EQ(weight, 1) << name << " " << kNoteNames[pitch];
        }
    }
    EXPECT_EQ(table.at("Blues").weights[11], 3);
    EXPECT_EQ(table.at("Fifth").mask, 0x081u);
    EXPECT_EQ(table.at("Fifth").weights[7], 6);
    EXPECT_EQ(table.count("major"), 0u);
    EXPECT_EQ(table.count("Major "), 0u);
    EXPECT_EQ(table.count("Maj/Min"), 1u);
    // Scales that share a mask differ in their weights.
    EXPECT_EQ(table.at("Phrygian").mask, table.at("All About The Bass").mask);
    EXPECT_NE(table.at("Phrygian").weights, table.at("All About The Bass").weights);
}

TEST(BuilderConstantsTest, RoleListsAndNames)
{
    EXPECT_EQ(GetPianoRollRoles().size(), 6u);
    EXPECT_EQ(GetPianoRollRoles()[1], "CurentPosition");
    EXPECT_EQ(GetVelocityRollRoles(),
              (std::vector<std::string>{"IsRunning", "CurentPosition", "TrackLength"}));
    EXPECT_EQ(GetFunctionEditorRoles().size() + GetFunctionDataRoles().size(), 14u);
    EXPECT_EQ(GetFunctionDataRoles(), (std::vector<std::string>{"function-data"}));
    EXPECT_EQ(kNoteNames[1], "C#");
    EXPECT_EQ(kRootComponentName, "View Component");
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
