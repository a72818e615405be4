#include "Preset/Catalogue/PresetClassificationTables.h"
#include "Preset/Legacy/LegacyClassificationTables.h"
#include "Preset/PresetData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Quenmar::JuceQuenmarLib;

struct ClassificationCase
{
    const char* mLabel;
    std::int32_t mInstrument;
    std::string mName;
    std::string mType;
    std::string mSubtype;
    std::string mLegacyType;
    std::vector<std::string> mTags;
    bool mFactory;
    std::int32_t mVariation;
    std::string mExpectedType;
    std::string mExpectedSubtype;
};

PresetDataId MakeId(const ClassificationCase& c)
{
    PresetDataId id;
    id.mInstrumentId = c.mInstrument;
    id.mName = c.mName;
    id.mType = c.mType;
    id.mSubtype = c.mSubtype;
    id.mLegacyType = c.mLegacyType;
    id.mLegacyTags = c.mTags;
    id.mIsFactory = c.mFactory;
    id.mVariationIdx = c.mVariation;
    return id;
}

TEST(LegacyClassification, TypesAndSubtypesFromTheOldClassification)
{
    const std::vector<ClassificationCase> cases = {
        {"default name keeps its subtype empty",
         5,
         "Default",
         "",
         "",
         "SFX",
         {"Noise"},
         false,
         -1,
         "Sound Effects",
         ""},
        {"a set subtype only renames",
         5,
         "A",
         "Synth Lead",
         "Solo Lead",
         "Lead",
         {"Hard"},
         false,
         -1,
         "Lead",
         "Solo Lead"},
        {"keys with funky", 5, "A", "", "", "Keys", {"Dark", "Funky"}, false, -1, "Keys", "Plucked Keys"},
        {"keys without funky", 5, "A", "", "", "Keys", {"Dark"}, false, -1, "Keys", "Classic Synth Keys"},
        {"keys without tags", 5, "A", "", "", "Keys", {}, false, -1, "Keys", ""},
        {"bass: first known tag",
         5,
         "A",
         "",
         "",
         "Bass",
         {"Soft", "Short", "Dark"},
         false,
         -1,
         "Bass",
         "Plucked Bass"},
        {"bass: digital keeps its old subtype",
         5,
         "A",
         "",
         "",
         "Bass",
         {"Digital"},
         false,
         -1,
         "Bass",
         "Digital Bass"},
        {"sequence named arp",
         5,
         "Rising ARPeggio Line",
         "",
         "",
         "Sequence",
         {"Noise"},
         false,
         -1,
         "Sequence",
         "Arpeggio"},
        {"sequence with noise",
         5,
         "Line",
         "",
         "",
         "Sequence",
         {"Noise"},
         false,
         -1,
         "Sequence",
         "Noise Sequence"},
        {"brass", 5, "A", "", "", "Brass", {"Soft"}, false, -1, "Brass & Winds", "Synth Brass"},
        {"sfx", 5, "A", "", "", "SFX", {"Ambient"}, false, -1, "Sound Effects", "Ambient SFX"},
        {"piano variation this catalogue does not list", 28, "A", "", "", "Keys", {}, false, 1, "Piano", ""},
        {"piano without variation", 28, "A", "", "", "Keys", {}, false, -1, "Piano", ""},
        {"factory piano subtype rename",
         5,
         "A",
         "Piano",
         "Grand Piano",
         "Piano",
         {},
         true,
         -1,
         "Piano",
         "Acoustic Grand"},
        {"factory synth woodwind",
         5,
         "A",
         "Brass & Winds",
         "Woodwind",
         "Brass",
         {},
         true,
         -1,
         "Brass & Winds",
         "Winds Synth"},
        {"factory acoustic woodwind",
         26,
         "A",
         "Brass & Winds",
         "Woodwind",
         "Brass",
         {},
         true,
         -1,
         "Brass & Winds",
         "Winds Acoustic"},
        {"unknown type moves to the subtype", 5, "A", "Klang", "", "Pad", {}, false, -1, "Custom", "Klang"},
        {"effect-only row on an instrument", 44, "A", "", "", "Unknown", {}, false, -1, "", ""},
        {"unclassified record stays unclassified", 5, "A", "", "", "Unknown", {}, false, -1, "", ""},
        {"effect without a row skips the legacy rules",
         15,
         "A",
         "",
         "",
         "Bass",
         {"Short"},
         false,
         -1,
         "Bass",
         ""},
        {"organ", 5, "A", "", "", "Organ", {"Soft"}, false, -1, "Organ", "Synth Organ"},
        {"factory ambient pad with soundtrack",
         5,
         "A",
         "",
         "",
         "Pad",
         {"Ambient", "Soundtrack"},
         true,
         -1,
         "Pad",
         "Atmosphere"},
        {"factory ambient pad", 5, "A", "", "", "Pad", {"Ambient"}, true, -1, "Pad", "Classic Synth Pad"},
    };
    for (const ClassificationCase& c : cases)
    {
        PresetDataId id = MakeId(c);
        EXPECT_TRUE(id.ConvertLegacyClassification());
        EXPECT_EQ(id.mType, c.mExpectedType) << c.mLabel;
        EXPECT_EQ(id.mSubtype, c.mExpectedSubtype) << c.mLabel;
    }
}

TEST(LegacyClassification, FactoryTagsAreRenamedSortedAndBecomeCharacteristics)
{
    PresetDataId id = MakeId({"",
                              5,
                              "A",
                              "Lead",
                              "Solo Lead",
                              "Lead",
                              {"Warm", "Quiet", "Overdrive", "Distorted"},
                              true,
                              -1,
                              "",
                              ""});
    id.ConvertLegacyClassification();
    EXPECT_EQ(id.mLegacyTags, (std::vector<std::string>{"Distorted", "Warm"}));
    const std::map<std::string, std::vector<std::string>> expected = {{"Characteristics", {"Distorted"}},
                                                                      {"Styles", {"Warm"}}};
    EXPECT_EQ(id.mCharacteristics, expected);
}

TEST(LegacyClassification, TagsFindTheFirstGroupThatHoldsThem)
{
    PresetDataId id =
        MakeId({"", 5, "A", "Lead", "Solo Lead", "Lead", {"Techno", "Unheard", "Mellow"}, false, -1, "", ""});
    id.ConvertLegacyClassification();
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Characteristics", {"Unheard"}}, {"Genres", {"Techno"}}, {"Styles", {"Mellow"}}};
    EXPECT_EQ(id.mCharacteristics, expected);
}

// Old tags were free texts: one holding a separator of the characteristics
// text gives a characteristic for each piece (each in its own group), an
// empty one none, so that the converted preset saves and reads back as it is.
TEST(LegacyClassification, TagsWithSeparatorsGiveOneCharacteristicPerPiece)
{
    struct Case
    {
        std::vector<std::string> mTags;
        std::map<std::string, std::vector<std::string>> mExpected;
    };
    const Case cases[] = {
        {{"Techno|Mellow"}, {{"Genres", {"Techno"}}, {"Styles", {"Mellow"}}}},
        {{"Unheard;Techno,"}, {{"Characteristics", {"Unheard"}}, {"Genres", {"Techno"}}}},
        {{"", "|"}, {}},
        {{"", "Mellow"}, {{"Styles", {"Mellow"}}}},
    };
    for (const Case& c : cases)
    {
        PresetDataId id = MakeId({"", 5, "A", "Lead", "Solo Lead", "Lead", c.mTags, false, -1, "", ""});
        id.ConvertLegacyClassification();
        EXPECT_EQ(id.mCharacteristics, c.mExpected) << id.GetCharacteristicsText();
        PresetDataId read;
        read.SetCharacteristicsFromText(id.GetCharacteristicsText());
        EXPECT_EQ(read.mCharacteristics, id.mCharacteristics) << id.GetCharacteristicsText();
    }
}

TEST(LegacyClassification, FactoryCharacteristicsDropVintageAndShortenLongRelease)
{
    PresetDataId id = MakeId({"", 5, "A", "Lead", "Solo Lead", "Lead", {}, true, -1, "", ""});
    id.mCharacteristics["Characteristics"] = {"Vintage Factory", "Long Release"};
    id.ConvertLegacyClassification();
    EXPECT_EQ(id.mCharacteristics["Characteristics"], (std::vector<std::string>{"Long"}));
}

// Every subtype the conversion hands out must be one the type table offers,
// or the browser files the preset under a subtype nobody can select. The two
// old subtypes the conversion map keeps as they were are the exceptions, and
// they must stay outside the table ("Ambient Pad" is replaced afterwards).
TEST(LegacyClassification, EveryDerivedSubtypeExistsInTheTypeTable)
{
    const std::set<std::string> oldSubtypes = {"Digital Bass", "Ambient Pad"};
    for (const auto& [legacyType, tags] : LegacyClassification::GetTagSubtypes())
        for (const auto& [tag, subtype] : tags)
            EXPECT_EQ(IsPresetSubtype(LegacyClassification::GetTagSubtypeType(legacyType), subtype, false),
                      oldSubtypes.count(subtype) == 0)
                << legacyType << " / " << tag << " -> " << subtype;
    EXPECT_EQ(LegacyClassification::GetTagSubtypes().at("Bass").at("Digital"), "Digital Bass");
    EXPECT_EQ(LegacyClassification::GetTagSubtypes().count("Sound Effects"), 0u);
    for (const auto& [id, row] : LegacyClassification::GetInstrumentClassifications())
        if (!row.mSubtype.empty())
            EXPECT_TRUE(IsPresetSubtype(row.mType, row.mSubtype, row.mEffectOnly)) << id;
    for (const auto& [type, renames] : LegacyClassification::GetFactorySubtypeRenames())
        for (const auto& [from, to] : renames)
            EXPECT_TRUE(IsPresetSubtype(type, to, false)) << type << " / " << to;
}

TEST(LegacyClassification, UnknownTypeLookupsFallBackToNothing)
{
    EXPECT_FALSE(IsPresetType("Klang", false));
    EXPECT_TRUE(GetPresetSubtypes("Klang", false).empty());
    EXPECT_FALSE(IsPresetSubtype("Klang", "Anything", true));
}

TEST(LegacyClassification, CorvanePartListsOfInstrument58AreDropped)
{
    PresetData single;
    single.mId.mInstrumentId = 58;
    single.mChildren.resize(2);
    single.mChildGroups.resize(2, std::vector<PresetDataId>(1));
    single.ApplyLegacyConversions();
    EXPECT_TRUE(single.mChildren.empty());
    EXPECT_TRUE(single.mChildGroups.empty());

    PresetData multi;
    multi.mId.mInstrumentId = 60;
    multi.mId.mMode = 1;
    multi.mChildren.resize(2);
    multi.mChildren[0].mInstrumentId = 58;
    multi.mChildren[1].mInstrumentId = 5;
    multi.mChildGroups.resize(2, std::vector<PresetDataId>(1));
    multi.ApplyLegacyConversions();
    EXPECT_TRUE(multi.mChildGroups[0].empty());
    EXPECT_EQ(multi.mChildGroups[1].size(), 1u);
}

} // namespace
