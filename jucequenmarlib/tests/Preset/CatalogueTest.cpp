// Instrument catalogue lookups: names and ids both ways, part naming, and the
// instrument lists built with the variation table.

#include "Preset/Catalogue/InstrumentCatalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quenmar::JuceQuenmarLib;

TEST(InstrumentCatalogue, NamesOfIds)
{
    struct Case
    {
        unsigned mId;
        const char* mTableName;
        const char* mName;
        const char* mNameWithVersion;
    };
    const Case cases[] = {
        {0, "", "", ""},
        {5, "Tarvex", "Tarvex", "Tarvex3"},
        {60, "Corvane", "Corvane", "Corvane"}, // version 5, but never shown
        {1, "Corvane", "Corvane V", "Corvane V4"},
        {2, "Halvorn", "Halvorn V", "Halvorn V"}, // version 1 is not shown
        {104, "Pastrel", "Pastrel V", "Pastrel V"},
        {105, "", "", ""},
        {200, "", "", ""},
        {4294967295u, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mId);
        EXPECT_EQ(GetInstrumentTableName(c.mId), c.mTableName);
        EXPECT_EQ(GetInstrumentName(c.mId, false), c.mName);
        EXPECT_EQ(GetInstrumentName(c.mId, true), c.mNameWithVersion);
    }
    EXPECT_EQ(GetProductDisplayName(), "Tarvex3");
    EXPECT_EQ(InstrumentTables::GetDefault().GetVersionNumber(60), 5);
    EXPECT_EQ(InstrumentTables::GetDefault().GetCategory(5), 1);
}

TEST(InstrumentCatalogue, IdsOfNames)
{
    struct Case
    {
        const char* mName;
        std::int32_t mFromName;
        std::int32_t mFromDisplayName;
    };
    const Case cases[] = {
        {"Tarvex", 5, 0},                          // the table name is not the display name
        {"Tarvex3", 0, 5},     {"Corvane", 1, 60}, // first row of that table name; row 60's display name
        {"Corvane V4", 0, 1},  {"Pastrel", 104, 0},
        {"Pastrel V", 0, 104}, {"", 0, 0},       // row 0 has an empty name: same as no match
        {"Nothing", 0, 0},     {"tarvex", 0, 0}, // case matters
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(GetInstrumentIdFromName(c.mName), c.mFromName);
        EXPECT_EQ(GetInstrumentIdFromDisplayName(c.mName), c.mFromDisplayName);
    }
}

TEST(InstrumentCatalogue, AliasesAndCanonicalNames)
{
    EXPECT_EQ(GetInstrumentAlias(60), "Corvane Studio");
    EXPECT_EQ(GetInstrumentAlias(5), "Tarvex");
    EXPECT_EQ(GetInstrumentAlias(0), "");
    EXPECT_EQ(GetInstrumentAlias(200), "");
    EXPECT_EQ(GetCanonicalInstrumentName("Corvane Studio"), "Corvane");
    EXPECT_EQ(GetCanonicalInstrumentName("Tarvex"), "Tarvex");
    EXPECT_EQ(GetCanonicalInstrumentName("no such thing"), "no such thing");
}

TEST(InstrumentCatalogue, EffectIdsAreTheEffectRowsInOrder)
{
    const std::vector<std::string> ids = GetEffectInstrumentIds();
    ASSERT_FALSE(ids.empty());
    int previous = -1;
    for (const std::string& text : ids)
    {
        const int id = std::stoi(text);
        EXPECT_GT(id, previous);
        EXPECT_TRUE(InstrumentTables::GetDefault().IsEffect(static_cast<unsigned>(id))) << id;
        previous = id;
    }
    EXPECT_EQ(ids.front(), "15");
    EXPECT_FALSE(InstrumentTables::GetDefault().IsEffect(5));
}

TEST(InstrumentCatalogue, PartNaming)
{
    struct Case
    {
        std::int32_t mIndex;
        unsigned mId;
        const char* mPrefix;
        const char* mLabel;
    };
    const Case cases[] = {
        {0, 7, "PROG0_", "Upper"},      {1, 7, "PROG1_", "Lower"},    {0, 60, "", ""},
        {1, 60, "_Slot1_", "Part 1"},   {2, 1, "_Slot2_", "Part 2"},  {2, 13, "Voice2_", "Voice 3"},
        {9, 26, "Voice9_", "Voice 10"}, {0, 4, "Patch0_", "Patch 1"}, {1, 5, "", ""},
    };
    for (const Case& c : cases)
    {
        const auto [prefix, label] = GetSlotParamPrefix(c.mIndex, c.mId);
        EXPECT_EQ(prefix, c.mPrefix) << c.mIndex << " of " << c.mId;
        EXPECT_EQ(label, c.mLabel) << c.mIndex << " of " << c.mId;
    }
    const std::pair<unsigned, unsigned> counts[] = {{1, 2},   {7, 2}, {50, 2}, {60, 2}, {13, 12},
                                                    {26, 10}, {4, 0}, {5, 0},  {0, 0},  {300, 0}};
    for (const auto& [id, count] : counts)
    {
        EXPECT_EQ(GetSlotCount(id), count) << id;
    }
}

TEST(InstrumentCatalogue, InstrumentListsWithVariations)
{
    // A table of its own, so that the list arithmetic does not depend on the
    // shipped variation entries.
    InstrumentVariationTable variations = {
        {15, {"Variations", {"Stereo", "Mono"}, true}},
        {22, {"Variations", {"Stereo", "MonoToStereo", "Mono"}, false}},
    };
    const InstrumentTables tables(GetInstrumentCatalogueRows(), {}, variations);

    const std::vector<std::string> ids = {"22", "15", "5", "15"};
    // {0, 5, 15, 22}: 1 + 1 + 2 (listed variations) + 1
    EXPECT_EQ(tables.CountEntries(ids), 5);
    EXPECT_EQ(tables.FindEntry(ids, 0), std::make_pair(0, std::string()));
    EXPECT_EQ(tables.FindEntry(ids, 5), std::make_pair(1, std::string("Tarvex")));
    EXPECT_EQ(tables.FindEntry(ids, 15), std::make_pair(2, std::string("Stereo")));
    EXPECT_EQ(tables.FindEntry(ids, 22), std::make_pair(4, std::string("Lumeris")));
    EXPECT_EQ(tables.FindEntry(ids, 40), std::make_pair(0, std::string()));
    EXPECT_EQ(tables.CountEntries({}), 1);

    EXPECT_THROW(tables.CountEntries({"x"}), std::invalid_argument);
    EXPECT_THROW(tables.FindEntry({"99999999999"}, 5), std::out_of_range);

    EXPECT_TRUE(tables.IsVariationIndexValid(0, -1));
    EXPECT_TRUE(tables.IsVariationIndexValid(5, 9)); // no entry: anything goes
    EXPECT_TRUE(tables.IsVariationIndexValid(22, 2));
    EXPECT_FALSE(tables.IsVariationIndexValid(22, 3));
    EXPECT_FALSE(tables.IsVariationIndexValid(22, -1));
    const InstrumentTables empty(GetInstrumentCatalogueRows(), {}, {});
    EXPECT_TRUE(empty.IsVariationIndexValid(22, -1));
}
