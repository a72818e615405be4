#pragma once

#include "PresetBrowser/ActiveFiltersModel.h"
#include "PresetBrowser/FilterControllers.h"
#include "PresetBrowser/Subvisitable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The filters of the preset browser, in the order their conditions join
/// the preset list's WHERE clause (the order of the rows below).
enum class BrowserFilter : int
{
    kPacks,
    kTypes,
    kSubtypes,
    kCharacteristics,
    kVariations,
    kArtists,
    kDesigners,
    kSoundBanks,
};
constexpr std::size_t kBrowserFilterCount = 8;

/// Where a filter's names are shown on the panel: the lists bound to it
/// (list and grid forms), the home page's list, and whether the panel must
/// have one of them.
struct FilterViewNames
{
    std::array<const char*, 2> mViews{};
    const char* mHome = nullptr;
    bool mRequired = false;
    /// One list per characteristic type ("List Characteristics <type> Filter")
    /// instead of the lists above.
    bool mPerCharacteristicType = false;
};

/// The filter's node of the tree a controller keyboard walks (kind -1: none).
struct FilterBrowseNode
{
    int mKind = -1;
    const char* mName = nullptr;
    /// The panel button pressed when the node is entered.
    const char* mWidget = nullptr;
    /// How the node's list of names enters itself.
    unsigned int mAutoEnter = Subvisitable::kAutoEnterNever;
    /// Place among the root's filter nodes; see kBrowseFavoritesRank.
    int mRank = -1;
};

/// The filter's row of the search suggestions panel: the zone "<mZone>
/// Filter Zone" holding the chips' row "<mZone> Filter Result", its place
/// from the top (-1: no row), and what a chip's accessible title says it
/// does. Written through SuggestionRow, which the GUI generator reads.
struct FilterSuggestions
{
    const char* mZone = nullptr;
    const char* mChipTitle = nullptr;
    int mRow = -1;
    // ---- For a filter whose names are suggested: its place in the order of
    // the queries (the chips' order; -1: not queried), how many names it
    // offers, and the join from its table to Preset_Id (null: through the
    // filter's key column).
    int mQueryRank = -1;
    int mLimit = 0;
    const char* mJoin = nullptr;

    constexpr FilterSuggestions Queried(int rank, int limit, const char* join = nullptr) const
    {
        FilterSuggestions suggestions = *this;
        suggestions.mQueryRank = rank;
        suggestions.mLimit = limit;
        suggestions.mJoin = join;
        return suggestions;
    }
};

constexpr FilterSuggestions SuggestionRow(const char* zone, const char* chipTitle, int row)
{
    FilterSuggestions suggestions;
    suggestions.mZone = zone;
    suggestions.mChipTitle = chipTitle;
    suggestions.mRow = row;
    return suggestions;
}

/// The sound store's row of the suggestions panel, between the filters'
/// rows: its categories belong to no filter of this browser.
constexpr FilterSuggestions kStoreSuggestions = SuggestionRow("SoundStore", "Search in sound store", 5);

/// A new filter of class `T`.
template <typename T> std::unique_ptr<SmartFilledController> MakeFilter()
{
    return std::make_unique<T>();
}

/// The browser panel's slot "Set<name>FilterVisible" that shows and hides the
/// filter's list (null: none), and the button that takes the focus when it
/// hides (null: none).
struct FilterPanelSlot
{
    const char* mName = nullptr;
    const char* mFocusButton = nullptr;
};

/// One filter of the browser: everything the controller, its views, the
/// active-filters bar, the search suggestions and the keyboard browsing
/// need to know about it. Each place that lists the filters walks these
/// rows; a filter over an existing field is one row here, its controller
/// class and its panel entry.
struct BrowserFilterRow
{
    BrowserFilter mFilter = BrowserFilter::kPacks;
    /// Makes the filter's controller.
    std::unique_ptr<SmartFilledController> (*mMake)() = &MakeFilter<SmartFilledController>;
    // ---- Set-up: the category table, its key column in Preset_Id, the title, the alias.
    const char* mTable = "";
    const char* mColumn = "";
    const char* mTitle = "";
    const char* mAlias = "";
    bool mSortNames = true;
    bool mMultiSelect = false;
    // ---- Its name list: the joins under its names query, in order, and
    // whether names gone from the list leave the selection.
    std::array<const char*, 3> mNamesJoins{};
    bool mPruneOnRefresh = true;
    // ---- Its condition in the preset list: the separator of its names
    // (null: it adds no part of its own).
    const char* mWhereSeparator = nullptr;
    // ---- The recount of its names that still find presets: the log step
    // (null: not recounted on its own), and whether the count runs over the
    // whole list's condition (its own part included).
    const char* mRecountStep = nullptr;
    bool mRecountOverList = false;
    /// The filter whose recount also counts this one (this one first), and
    /// whose part the count leaves out; itself for most.
    BrowserFilter mRecountedWith = BrowserFilter::kPacks;
    // ---- Clearing: emptied by every clear (false: only by a full one), and
    // whether a selection counts as a filter the user set besides the types.
    bool mClearedWithFilters = true;
    bool mCountsAsActive = true;
    FilterViewNames mViews;
    // ---- The active-filters bar and the search suggestions share the codes
    // (-1: neither); the suggestions' name of the category (null: none).
    std::int64_t mCategoryCode = -1;
    const char* mSearchName = nullptr;
    /// Place in the active-filters bar's refresh (-1: not shown there).
    int mBarRank = -1;
    FilterSuggestions mSuggestions;
    FilterBrowseNode mBrowse;
    FilterPanelSlot mSlot;
    /// The filter whose browse node lists this one's names (itself: a root node).
    BrowserFilter mBrowseParent = BrowserFilter::kPacks;

    // Builders, so that each row reads as its parts.
    /// This row with one member set.
    template <typename Member, typename Value>
    constexpr BrowserFilterRow With(Member BrowserFilterRow::*member, Value value) const
    {
        BrowserFilterRow row = *this;
        row.*member = value;
        return row;
    }
    template <typename T> constexpr BrowserFilterRow Controller() const
    {
        return With(&BrowserFilterRow::mMake, &MakeFilter<T>);
    }
    constexpr BrowserFilterRow Setup(const char* table, const char* column, const char* title,
                                     const char* alias) const
    {
        return With(&BrowserFilterRow::mTable, table)
            .With(&BrowserFilterRow::mColumn, column)
            .With(&BrowserFilterRow::mTitle, title)
            .With(&BrowserFilterRow::mAlias, alias);
    }
    constexpr BrowserFilterRow Unsorted() const { return With(&BrowserFilterRow::mSortNames, false); }
    constexpr BrowserFilterRow MultiSelect() const { return With(&BrowserFilterRow::mMultiSelect, true); }
    constexpr BrowserFilterRow Names(std::array<const char*, 3> joins, bool prune) const
    {
        return With(&BrowserFilterRow::mNamesJoins, joins).With(&BrowserFilterRow::mPruneOnRefresh, prune);
    }
    constexpr BrowserFilterRow Where(const char* separator) const
    {
        return With(&BrowserFilterRow::mWhereSeparator, separator);
    }
    constexpr BrowserFilterRow Recount(const char* step, bool overList) const
    {
        return With(&BrowserFilterRow::mRecountStep, step)
            .With(&BrowserFilterRow::mRecountOverList, overList);
    }
    constexpr BrowserFilterRow RecountedWith(BrowserFilter leader) const
    {
        return With(&BrowserFilterRow::mRecountedWith, leader);
    }
    constexpr BrowserFilterRow Clearing(bool withFilters, bool countsAsActive) const
    {
        return With(&BrowserFilterRow::mClearedWithFilters, withFilters)
            .With(&BrowserFilterRow::mCountsAsActive, countsAsActive);
    }
    constexpr BrowserFilterRow Views(FilterViewNames views) const
    {
        return With(&BrowserFilterRow::mViews, views);
    }
    constexpr BrowserFilterRow Category(std::int64_t code, const char* searchName, int barRank) const
    {
        return With(&BrowserFilterRow::mCategoryCode, code)
            .With(&BrowserFilterRow::mSearchName, searchName)
            .With(&BrowserFilterRow::mBarRank, barRank);
    }
    constexpr BrowserFilterRow Suggestions(FilterSuggestions suggestions) const
    {
        return With(&BrowserFilterRow::mSuggestions, suggestions);
    }
    constexpr BrowserFilterRow Browse(FilterBrowseNode node) const
    {
        return With(&BrowserFilterRow::mBrowse, node);
    }
    constexpr BrowserFilterRow Slot(FilterPanelSlot slot) const
    {
        return With(&BrowserFilterRow::mSlot, slot);
    }
    constexpr BrowserFilterRow BrowsedUnder(BrowserFilter parent) const
    {
        return With(&BrowserFilterRow::mBrowseParent, parent);
    }
};

/// A row for `filter`, its recount and browse node its own.
constexpr BrowserFilterRow FilterRow(BrowserFilter filter)
{
    BrowserFilterRow row;
    row.mFilter = filter;
    row.mRecountedWith = filter;
    row.mBrowseParent = filter;
    return row;
}

// The joins of the filters' name lists.
constexpr const char* kPacksJoin = "INNER JOIN Packs p ON p.key_id = pi.pack ";
/// The type filter's own names come only from presets that have a type.
constexpr const char* kTypesJoin = "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
constexpr const char* kSubtypesJoin = "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ";
constexpr const char* kVariationsJoins =
    "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id LEFT OUTER JOIN Variations v1 ON "
    "v1.key_id "
    "= pi.instrument_variation_part1_key_id LEFT OUTER JOIN Variations v2 ON v2.key_id = "
    "pi.instrument_variation_part2_key_id ";
constexpr const char* kDesignersNamesJoin = "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";
constexpr const char* kArtistsNamesJoin = "LEFT JOIN Artists a ON a.key_id = pi.artist ";
/// A characteristic reaches its presets through their list of characteristics.
constexpr const char* kCharacteristicsSuggestionJoin =
    "INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = t.key_id LEFT  JOIN Preset_Id pi ON "
    "pi.key_id = pc.preset_key ";

/// The instruments' condition joins the preset list's WHERE clause right
/// after this filter's part.
constexpr BrowserFilter kInstrumentsWhereAfter = BrowserFilter::kCharacteristics;
/// The root's "My Favorites" and "My Playlists" nodes come between the
/// filter nodes of lower and higher rank.
constexpr int kBrowseFavoritesRank = 2;

constexpr std::array<BrowserFilterRow, kBrowserFilterCount> kBrowserFilterRows = {{
    FilterRow(BrowserFilter::kPacks)
        .Controller<PacksController>()
        .Setup("Packs", "pack", "Banks", "p")
        .Slot({"Packs", "Packs Filter Button"})
        .Unsorted()
        .Names({kPacksJoin, kVariationsJoins}, false)
        .Where(" OR ")
        .Recount("Update Packs.", false)
        .Views({{"List Packs Filter", "Grid Packs Filter"}, "Home Banks Filter", true})
        .Category(kFilterBanks, "Bank", 4)
        .Suggestions(SuggestionRow("Banks", "Filter by bank", 4).Queried(3, 2))
        .Browse({eBrowseSoundBanks, "Sound Banks", "Packs Filter Button", Subvisitable::kAutoEnterNever, 4}),
    FilterRow(BrowserFilter::kTypes)
        .Controller<FilterTypesController>()
        .Setup("Types_V2", "type_v2", "Types", "t")
        .Slot({"Types", "Types Filter Button"})
        .Names({kTypesJoin, kPacksJoin, kVariationsJoins}, true)
        .Where(" OR ")
        .Recount("Update Types & Subtypes.", false)
        .Clearing(true, false)
        .Views({{"List Types Filter", "Grid Types Filter"}, "Home Types Filter", true})
        .Category(kFilterTypes, "Type", 0)
        .Suggestions(SuggestionRow("Type", "Filter by type", 1).Queried(0, 3))
        .Browse({eBrowseTypes, "Types", "Types Filter Button", Subvisitable::kAutoEnterNever, 1}),
    // Its condition is part of the types' (FilterTypesController).
    FilterRow(BrowserFilter::kSubtypes)
        .Controller<FilterSubtypesController>()
        .Setup("Subtypes_V2", "subtype_v2", "Subtypes", "st")
        .Names({kTypesJoin, kSubtypesJoin, kPacksJoin}, true)
        .RecountedWith(BrowserFilter::kTypes)
        .Views({{"List Subtypes Filter", nullptr}, nullptr, false})
        .Category(kFilterSubtypes, "Subtype", 1)
        .Suggestions(SuggestionRow("Subtype", "Filter by sub-type", 2).Queried(1, 2))
        .Browse({eBrowseSubtypes, nullptr, "Types Filter Button", Subvisitable::kAutoEnterAtMostOne, -1})
        .BrowsedUnder(BrowserFilter::kTypes),
    // The selection combines with AND: a preset has every chosen characteristic.
    FilterRow(BrowserFilter::kCharacteristics)
        .Controller<FilterCharacteristicsController>()
        .Setup("Characteristics", "", "Styles", "c")
        .Slot({"Characteristics", "Characteristics Filter Button"})
        .MultiSelect()
        .Names({kPacksJoin, kVariationsJoins}, true)
        .Where(" AND ")
        .Recount("Update Characteristics.", true)
        .Views({{}, nullptr, false, true})
        .Category(kFilterCharacteristics, "Style", 3)
        .Suggestions(
            SuggestionRow("Style", "Filter by style", 3).Queried(2, 3, kCharacteristicsSuggestionJoin))
        .Browse({eBrowseCharacteristics, "Characteristics", "Characteristics Filter Button",
                 Subvisitable::kAutoEnterAtMostOne, 3}),
    FilterRow(BrowserFilter::kVariations)
        .Controller<FilterVariationsController>()
        .Setup("Variations", "instrument_variation_key_id", "Instruments", "v")
        .Slot({"Variations", nullptr})
        .Names({kVariationsJoins, kPacksJoin}, true)
        .Where(" OR ")
        .Recount("Update Variations.", false)
        .Views({{}, "Home Instruments Filter", false})
        .Category(kFilterVariations, "Instrument", 2)
        .Suggestions(SuggestionRow("Instrument", "Filter by instrument", 0))
        .Browse({eBrowseInstruments, "Instruments", "Variations Filter Button", Subvisitable::kAutoEnterNever,
                 0}),
    FilterRow(BrowserFilter::kArtists)
        .Setup("Artists", "artist", "Artists", "a")
        .Slot({"Artists", "Artists Filter Button"})
        .Names({kArtistsNamesJoin, kPacksJoin, kVariationsJoins}, true)
        .Where(" OR ")
        .Recount("Update Artists.", false)
        .Views({{"List Artists Filter", nullptr}, nullptr, false})
        .Category(kFilterArtists, "Artist", 6)
        .Suggestions(SuggestionRow("Artist", "Filter by artist", 7))
        .Browse({eBrowseArtists, "Artists", "Artists Filter Button", Subvisitable::kAutoEnterAtMostOne, 5}),
    FilterRow(BrowserFilter::kDesigners)
        .Controller<FilterDesignersController>()
        .Setup("Sound_Designers", "sound_designer", "Sound Designers", "sd")
        .Slot({"Designers", nullptr})
        .Unsorted()
        .Names({kDesignersNamesJoin, kPacksJoin, kVariationsJoins}, true)
        .Where(" OR ")
        .Recount("Update Designers.", false)
        .Views({{"List Designers Filter", "Grid Designers Filter"}, "Home Designers Filter", false})
        .Category(kFilterDesigners, "Designer", 5)
        .Suggestions(SuggestionRow("Designer", "Filter by designer", 6)),
    // The sound banks are a choice of their own: only a full clear forgets them.
    FilterRow(BrowserFilter::kSoundBanks)
        .Controller<PacksController>()
        .Setup("Packs", "pack", "Banks", "p")
        .Unsorted()
        .Names({kPacksJoin, kVariationsJoins}, false)
        .Clearing(false, false)
        .Views({{"Browser Sound Banks Filter", nullptr}, nullptr, false}),
}};

constexpr const BrowserFilterRow& FilterRowOf(BrowserFilter filter)
{
    return kBrowserFilterRows[static_cast<std::size_t>(filter)];
}

namespace BrowserFilterChecks
{
constexpr bool RowsInEnumOrder()
{
    for (std::size_t i = 0; i < kBrowserFilterCount; ++i)
        if (static_cast<std::size_t>(kBrowserFilterRows[i].mFilter) != i)
            return false;
    return true;
}

/// Every rank of one kind held by one row at most, and none at `reserved`
/// (the favourites' place; -1 reserves none).
template <typename Rank> constexpr bool RanksUnique(Rank rank, int reserved)
{
    for (std::size_t i = 0; i < kBrowserFilterCount; ++i)
    {
        const int value = rank(kBrowserFilterRows[i]);
        if (value < 0)
            continue;
        if (value == reserved)
            return false;
        for (std::size_t j = i + 1; j < kBrowserFilterCount; ++j)
            if (rank(kBrowserFilterRows[j]) == value)
                return false;
    }
    return true;
}

/// A filter of the bar or the suggestions has a code, and the other way round.
constexpr bool CategoriesComplete()
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if ((row.mCategoryCode >= 0) != (row.mBarRank >= 0) ||
            (row.mCategoryCode >= 0) != (row.mSearchName != nullptr))
            return false;
    return true;
}

constexpr std::size_t SuggestionRowCount()
{
    std::size_t count = 1; // the store's
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        count += row.mSuggestions.mRow >= 0 ? 1 : 0;
    return count;
}

/// The suggestions panel's rows: each held by one filter (or the store),
/// from the top without a gap; a row's filter has a category, a queried one
/// a table and names to offer.
constexpr bool SuggestionRowsComplete()
{
    const int count = static_cast<int>(SuggestionRowCount());
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        const FilterSuggestions& suggestions = row.mSuggestions;
        if (suggestions.mRow < 0 && suggestions.mQueryRank >= 0)
            return false;
        if (suggestions.mRow < 0)
            continue;
        if (suggestions.mRow >= count || row.mCategoryCode < 0 || suggestions.mZone == nullptr ||
            suggestions.mChipTitle == nullptr)
            return false;
        if (suggestions.mQueryRank >= 0 && (suggestions.mLimit <= 0 || row.mTable[0] == '\0'))
            return false;
    }
    return kStoreSuggestions.mRow >= 0 && kStoreSuggestions.mRow < count;
}
} // namespace BrowserFilterChecks

/// The rows of the search suggestions panel: the filters' and the store's.
constexpr std::size_t kSuggestionRowCount = BrowserFilterChecks::SuggestionRowCount();

static_assert(BrowserFilterChecks::RowsInEnumOrder(), "the filter rows follow BrowserFilter");
static_assert(BrowserFilterChecks::RanksUnique([](const BrowserFilterRow& row) { return row.mBarRank; }, -1),
              "one active-filters bar place per filter");
static_assert(BrowserFilterChecks::RanksUnique([](const BrowserFilterRow& row) { return row.mBrowse.mRank; },
                                               kBrowseFavoritesRank),
              "one browse place per root filter node");
static_assert(BrowserFilterChecks::RanksUnique([](const BrowserFilterRow& row)
                                               { return static_cast<int>(row.mCategoryCode); },
                                               -1),
              "one filter per category code");
static_assert(BrowserFilterChecks::CategoriesComplete(),
              "a category code comes with a bar place and a search name");
static_assert(BrowserFilterChecks::RanksUnique([](const BrowserFilterRow& row)
                                               { return row.mSuggestions.mRow; },
                                               kStoreSuggestions.mRow),
              "one filter per suggestions row, the store's row its own");
static_assert(BrowserFilterChecks::RanksUnique([](const BrowserFilterRow& row)
                                               { return row.mSuggestions.mQueryRank; },
                                               -1),
              "one place per queried filter in the chips' order");
static_assert(BrowserFilterChecks::SuggestionRowsComplete(),
              "the suggestions rows follow each other, each with a category, a queried one with a table");

/// The filters in rank order by `rank` (rows without a rank left out).
template <typename Rank> std::vector<BrowserFilter> FiltersByRank(Rank rank)
{
    std::vector<BrowserFilter> filters;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (rank(row) >= 0)
            filters.push_back(row.mFilter);
    std::sort(filters.begin(), filters.end(),
              [&rank](BrowserFilter a, BrowserFilter b)
              { return rank(FilterRowOf(a)) < rank(FilterRowOf(b)); });
    return filters;
}

/// The row of the filter with that category code; null for none.
inline const BrowserFilterRow* FilterRowOfCategory(std::int64_t code)
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        if (code >= 0 && row.mCategoryCode == code)
            return &row;
    return nullptr;
}

} // namespace Quenmar::JuceQuenmarLib
