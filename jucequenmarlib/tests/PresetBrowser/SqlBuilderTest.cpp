#include "PresetDatabaseTestSupport.h"

#include "PresetBrowser/PresetListSql.h"
#include "PresetBrowser/SqlListBuilders.h"

#include <gtest/gtest.h>

using namespace PresetDatabaseTest;
using namespace Quenmar::JuceQuenmarLib::PresetListSql;

TEST(PresetListSql, InstrumentFilters)
{
    struct Case
    {
        std::vector<std::string> mKeys;
        bool mSkipConverted;
        std::string mPrefix;
        std::string mCondition;
    };
    const Case cases[] = {
        {{}, false, "", "(0=0)"},
        {{"5"}, false, "", "(pi.instrument_key=5)"},
        {{"26"}, false, "", "(pi.mode=1 AND pi.instrument_key=26)"},
        {{"5", "26"},
         false,
         "WITH insts_any AS (VALUES (5)) , insts_multi AS (VALUES (26)) ",
         "(( (pi.instrument_key IN insts_any) OR (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"5", "2"}, false, "WITH insts_any AS (VALUES (5),(2)) ", "(( (pi.instrument_key IN insts_any) ))"},
        {{"16"}, true, "", "(0=0)"},
        {{"16", "28"}, true, "", "(0=0)"},
        {{"16", "5"}, true, "", "(pi.instrument_key=5)"},
        {{"16"}, false, "", "(pi.instrument_key=16)"},
        // Keys are numbers: anything else is left out, never spliced.
        {{"5); DROP TABLE Preset_Id; --"}, false, "", "(0=0)"},
        {{"5", "x"}, false, "", "(pi.instrument_key=5)"},
    };
    for (const Case& c : cases)
    {
        const auto [prefix, condition] = BuildInstrumentFilter(c.mKeys, c.mSkipConverted);
        EXPECT_EQ(prefix, c.mPrefix) << c.mKeys.size();
        EXPECT_EQ(condition, c.mCondition) << c.mKeys.size();
    }
}

TEST(PresetListSql, OrderByClauses)
{
    struct Case
    {
        bool mFavoritesFirst;
        bool mFeatured;
        int mPrimary;
        bool mPrimaryDescending;
        int mSecondary;
        bool mSearch;
        std::string mExpected;
    };
    const Case cases[] = {
        {true, false, 1, false, 3, false,
         " ORDER BY is_allowed.value DESC,  favorite DESC, LOWER(pi.name) ASC , LOWER(sd.name) ASC "},
        {false, false, 1, true, 0, false, " ORDER BY LOWER(pi.name) DESC "},
        {false, false, 0, false, 3, false, ""},
        {false, false, 2, false, 1, true,
         " ORDER BY is_allowed.value DESC,  cast(search_found as text) ASC, LOWER(t.name) ASC , "
         "LOWER(st.name) ASC , "
         "LOWER(pi.name) ASC "},
        {false, true, 1, false, 0, false, " ORDER BY f.featured_idx DESC, LOWER(pi.name) ASC "},
        {false, false, 5, false, 0, false,
         " ORDER BY (CASE WHEN pi.corvane_factory > 0 THEN LOWER('Corvane Factory') ELSE LOWER(p.name) END) "
         "ASC "},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BuildOrderBy(c.mFavoritesFirst, c.mFeatured, c.mPrimary, c.mPrimaryDescending, c.mSecondary,
                               false, c.mSearch),
                  c.mExpected);
    }
}

TEST(PresetListSql, SearchTextIsABoundLowerCasePattern)
{
    EXPECT_EQ(BuildSearchFoundColumn(""), SqlStatement{});
    const SqlStatement column = BuildSearchFoundColumn("O'Dark%BASS");
    EXPECT_EQ(
        column.mText,
        ", CASE WHEN LOWER(pi.name) LIKE ? THEN 1 WHEN LOWER(pi.comment) LIKE ? THEN 2 END search_found ");
    EXPECT_EQ(column.mValues,
              (std::vector<SqlValue>{std::string("%o'dark%bass%"), std::string("%o'dark%bass%")}));
    const SqlStatement select = BuildPresetListSelect("x");
    EXPECT_EQ(select.mText.rfind("SELECT DISTINCT(pi.key_id), pi.name,", 0), 0u);
    EXPECT_NE(select.mText.find("search_found  FROM Preset_Id pi "), std::string::npos);
    EXPECT_EQ(select.mValues.size(), 2u);
}

TEST(PresetListSql, WhereAndJoining)
{
    std::ostringstream stream;
    AppendWhereOrAnd(stream, "");
    AppendWhereOrAnd(stream, "(a)");
    AppendWhereOrAnd(stream, "");
    AppendWhereOrAnd(stream, "(b)");
    EXPECT_EQ(stream.str(), " WHERE (a) AND (b)");
}

TEST(SqlListBuilders, ProductIdsAreParsedAsIntegers)
{
    const std::vector<std::string> ids = {"12", "15"};
    EXPECT_EQ(JoinProductIdConditions(" OR ", ids.begin(), ids.end()),
              "prod_ids.product_id=12 OR prod_ids.product_id=15");
    EXPECT_EQ(JoinProductIdConditions(" OR ", ids.begin(), ids.begin()), "");
    EXPECT_EQ(JoinProductIdConditions(" OR ", ids.begin(), ids.begin() + 1), "prod_ids.product_id=12");
    for (const std::string bad : {"1 OR 1=1", "", "12a", "0x10", "99999999999999999999"})
    {
        const std::vector<std::string> list = {"3", bad};
        EXPECT_THROW(JoinProductIdConditions(" OR ", list.begin(), list.end()), std::invalid_argument) << bad;
    }
}

TEST(SqlListBuilders, PlaceholdersAreOneQuestionMarkPerValue)
{
    EXPECT_EQ(SqlPlaceholders(0), "");
    EXPECT_EQ(SqlPlaceholders(1), "?");
    EXPECT_EQ(SqlPlaceholders(3), "?, ?, ?");
}
