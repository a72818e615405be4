#include "PresetTestSupport.h"

#include "Preset/ParamDisplayText.h"

#include <gtest/gtest.h>

namespace
{
using namespace PresetTest;

ParamDisplayDescription Discrete(std::vector<std::string> names,
                                 std::vector<ParamDisplayDescription::VersionedNames> versions = {})
{
    ParamDisplayDescription description;
    description.mTitle = "Wave";
    description.mDiscrete = true;
    description.mValueNames = std::move(names);
    description.mVersionedNames = std::move(versions);
    return description;
}

TEST(ParamDisplayText, ReadsStoredValuesAsTheSavingVersionNamedThem)
{
    ParamDisplayDescription continuous;
    continuous.mTitle = "Cutoff";
    continuous.mMapping.SetRange(0.0f, 100.0f);
    const std::vector<ParamDisplayDescription::VersionedNames> history = {
        {{1, 0, 0}, {"Saw", "Square"}},
        {{1, 2, 0}, {}},
        {{2, 0, 0}, {"Saw", "Square", "Noise"}},
    };

    const struct
    {
        const char* mLabel;
        std::optional<ParamDisplayDescription> mDescription;
        float mValue;
        ParamVersion mVersion;
        std::string mTitle;
        std::string mText;
    } cases[] = {
        {"unknown parameter", std::nullopt, 0.25f, {3, 0, 0}, "Osc_Wave", "0.250000"},
        {"continuous: the mapped value", continuous, 0.25f, {3, 0, 0}, "Cutoff", "25"},
        {"current names", Discrete({"Sine", "Tri", "Saw"}), 0.5f, {3, 0, 0}, "Wave", "Tri"},
        {"the top value stays in the list", Discrete({"Sine", "Tri", "Saw"}), 1.0f, {3, 0, 0}, "Wave", "Saw"},
        {"no names", Discrete({}), 0.5f, {3, 0, 0}, "Wave", ""},
        {"older version: its names",
         Discrete({"A", "B", "C", "D"}, history),
         0.9f,
         {1, 1, 7},
         "Wave",
         "Square"},
        {"versions compare by number, not text",
         Discrete({"A", "B", "C", "D"}, history),
         0.9f,
         {1, 10, 0},
         "Wave",
         "D"},
        {"an entry without names: the current ones",
         Discrete({"A", "B", "C", "D"}, history),
         0.9f,
         {1, 5, 0},
         "Wave",
         "D"},
        {"the current version", Discrete({"A", "B", "C", "D"}, history), 0.9f, {2, 0, 0}, "Wave", "D"},
        {"older than every entry", Discrete({"A", "B", "C", "D"}, history), 0.0f, {0, 9, 0}, "Wave", "A"},
    };
    for (const auto& c : cases)
    {
        const auto [title, text] = MakeParamDisplayText(c.mDescription ? &*c.mDescription : nullptr,
                                                        "Osc_Wave", c.mValue, c.mVersion);
        EXPECT_EQ(title, c.mTitle) << c.mLabel;
        EXPECT_EQ(text, c.mText) << c.mLabel;
    }
}

} // namespace
