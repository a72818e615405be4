// The preset list: filtering, search, the recount of matching names, and
// the list queries that other parts of the program ask for.
#include "PresetBrowser/PresetBrowserControllerList.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "Preset/PresetLog.h"
#include "PresetBrowser/ISmartFilledView.h"
#include "PresetBrowser/PresetBrowserPlaces.h"
#include "PresetBrowser/PresetDatabaseLog.h"
#include "PresetBrowser/PresetListSql.h"
#include "timing/CTiming.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The result list keeps presets without a type.
const char* const kTypesListJoin = "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
const char* const kBooleansJoin = " LEFT OUTER JOIN Booleans is_allowed ON is_allowed.value = 1 ";
const char* const kTagJoins = " LEFT JOIN Preset_Tags_V2 pt ON pt.preset_key = pi.key_id LEFT JOIN Tags_V2 "
                              "tags ON tags.key_id = pt.tag_key ";

/// The preset-identity query (18 columns) with its joins.
const char* const kPresetIdentitySelect =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, "
    "COALESCE(sd.name, '') AS sdName, COALESCE(t.name, '') AS typeName, p.name AS pkName, "
    "pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, pi.time_last_save, "
    "pi.instrument_variation_key_id,pi.hide_in_browser, COALESCE(st.name, '') AS subtypeName, "
    "COALESCE(a.name, '') AS artistName,pi.instrument_key_part1, pi.instrument_key_part2";
// A user's own preset may have no type, subtype or sound designer yet: it is
// listed all the same, so those tables are joined where they have a row.
const char* const kPresetIdentityJoins =
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " //
    "LEFT JOIN Types_V2 t ON t.key_id = pi.type_v2 "
    "LEFT JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 "
    "LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
    "INNER JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Artists a ON a.key_id = pi.artist ";

SqlStatement Text(const std::string& text)
{
    return {text, {}};
}

} // namespace

PresetBrowserList::PresetBrowserList(const ListPorts& ports)
    : mModel(ports.mModel), mHooks(ports.mHooks), mViews(ports.mViews)
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
        mFilters[static_cast<std::size_t>(row.mFilter)] = row.mMake();
}

std::string PresetBrowserList::FixedJoins()
{
    return std::string(kTypesListJoin) + kSubtypesJoin +
           "INNER JOIN Instruments i ON i.key_id = pi.instrument_key " + kPacksJoin + kVariationsJoins +
           "LEFT JOIN Artists a ON a.key_id = pi.artist LEFT JOIN Artists ar ON ar.key_id = pi.artist "
           "LEFT JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
           "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = " +
           std::to_string(PresetBrowserPlaces::kOwnInstrumentId);
}

SqlStatement PresetBrowserList::VariationCondition() const
{
    if (!mVariationKey)
        return {};
    return {"pi.instrument_variation_key_id = " + std::to_string(*mVariationKey), {}};
}

PresetBrowserList::FilterWhereParts PresetBrowserList::BuildFilterWhereParts(const std::string& searchText,
                                                                             bool baseOnly)
{
    FilterWhereParts parts;
    if (!baseOnly)
    {
        // The characteristics' part brings joins: they come first, as before
        // any other part's (none of which adds joins).
        GetFilter(BrowserFilter::kCharacteristics)
            .BuildWhereClause(FilterRowOf(BrowserFilter::kCharacteristics).mWhereSeparator,
                              parts.mFilters[static_cast<std::size_t>(BrowserFilter::kCharacteristics)],
                              parts.mExtraJoins);
        for (const BrowserFilterRow& row : kBrowserFilterRows)
            if (row.mWhereSeparator != nullptr && row.mFilter != BrowserFilter::kCharacteristics)
                GetFilter(row.mFilter)
                    .BuildWhereClause(row.mWhereSeparator,
                                      parts.mFilters[static_cast<std::size_t>(row.mFilter)],
                                      parts.mExtraJoins);
    }
    const auto [prefix, condition] = mHooks.BuildPresetInstrumentFilter(mModel.GetInstrumentKeys(), true);
    parts.mPrefix = prefix;
    parts.mInstruments = Text(condition);
    parts.mExtraJoins += kBooleansJoin;
    if (!searchText.empty())
        parts.mSearch = Text(" search_found ");
    AppendWhereOrAnd(parts.mStream, Text(mHooks.GetVisibilityCondition(0)));
    if (!baseOnly)
    {
        switch (mModel.mListMode)
        {
        case ePresetListFavorites:
            AppendWhereOrAnd(parts.mStream, Text(" (pi.favorite = 1) "));
            break;
        case ePresetListTag:
            AppendWhereOrAnd(parts.mStream, {" (tags.name = ?) ", {mCurrentTagName}});
            break;
        case ePresetListUserBanks:
            AppendWhereOrAnd(parts.mStream, Text(" (p.factory = 0) "));
            break;
        default:
            break;
        }
    }
    AppendWhereOrAnd(parts.mStream, VariationCondition());
    if (!baseOnly && mModel.mListMode == ePresetListTag)
        parts.mExtraJoins += kTagJoins;
    return parts;
}

void PresetBrowserList::filterPresetList(const std::string& searchText, int mode, bool favoritesFirst,
                                         bool featuredFirst, int primary, bool primaryDescending,
                                         int secondary, bool secondaryDescending)
{
    CTiming timing("Time to filterPresetList", LogLevel::Info, "timing");
    mModel.mSearchText = searchText;
    mModel.mListMode = mode;
    mModel.mFavoritesFirst = favoritesFirst;
    mModel.mFeaturedOrder = featuredFirst;
    mModel.mPrimarySort = primary;
    mModel.mPrimaryDescending = primaryDescending;
    mModel.mSecondarySort = secondary;
    mModel.mSecondaryDescending = secondaryDescending;

    FilterWhereParts parts = BuildFilterWhereParts(searchText, false);
    SqlStatement where = parts.mStream;
    for (const SqlStatement* part : OrderedWhereParts(parts, nullptr))
        AppendWhereOrAnd(where, *part);
    const std::size_t characteristics = GetCharacteristicsFilter().GetSelectedCount();
    if (GetCharacteristicsFilter().mEnabled && characteristics > 0)
        where.mText +=
            " GROUP BY pi.key_id HAVING COUNT(pi.key_id) = " + std::to_string(characteristics) + " ";

    const std::string orderBy =
        PresetListSql::BuildOrderBy(favoritesFirst, featuredFirst, primary, primaryDescending, secondary,
                                    secondaryDescending, !searchText.empty());
    SqlStatement query{parts.mPrefix, {}};
    AppendSql(query, PresetListSql::BuildPresetListSelect(searchText));
    AppendSql(query, FixedJoins() + parts.mExtraJoins);
    AppendSql(query, where);
    AppendSql(query, orderBy);
    PresetDatabaseLog::Log(LogLevel::Debug, "[Filter Query] ", query.mText);

    mModel.ClearResults();
    mModel.GetDatabase().Execute(query, [this](int count, const char* const* values)
                                 { mModel.AppendResultRow(count, values); });
    if (mRandomOrder)
    {
        mModel.ShuffleResults();
    }
    mLastWhere = where;
    mHooks.UpdateSmartFilledMatchingNames();
}

void PresetBrowserList::RefreshPresetList(bool refilter, bool showCurrent)
{
    if (mRefreshRunning)
        return;
    mRefreshRunning = true;
    const int selectedRows =
        mViews.GetBrowserPanel() != nullptr ? mViews.GetBrowserPanel()->GetSelectedRowCount() : 0;
    if (refilter)
    {
        filterPresetList(mModel.mSearchText, mModel.mListMode, mModel.mFavoritesFirst, mModel.mFeaturedOrder,
                         mModel.mPrimarySort, mModel.mPrimaryDescending, mModel.mSecondarySort,
                         mModel.mSecondaryDescending);
    }
    if (showCurrent)
    {
        // The current preset keeps its row when it is still listed.
        const std::string path = mModel.GetCurrentPresetPath();
        const auto& rows = mModel.GetResultRows();
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const PresetResultRow& row) { return row.mFilePath == path; });
        if (!path.empty() && found != rows.end())
            mModel.SetCurrentPreset(mModel.GetCurrentPreset(), path, static_cast<int>(found - rows.begin()));
    }
    if (mViews.GetBrowserPanel() != nullptr)
    {
        mViews.GetBrowserPanel()->FillResultRows();
        // New rows leave at most the current row selected: a multiple selection
        // made before must not outlive them in the model.
        if (selectedRows > 1)
            mViews.GetBrowserPanel()->OnResultSelectionChanged();
    }
    mRefreshRunning = false;
}

void PresetBrowserList::UpdateSmartFilledControllers(bool refilter)
{
    if (!mActivated)
        return;
    CTiming timing(std::string("UpdateSmartFilledControllers") + (refilter ? " + Refilter" : ""),
                   LogLevel::Notice, "timing");
    FilterWhereParts parts = BuildFilterWhereParts("", true);
    SqlStatement where = parts.mStream;
    AppendWhereOrAnd(where, parts.mInstruments);
    const std::string extra = parts.mExtraJoins;
    const SqlStatement none;
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        std::string joins;
        for (const char* join : row.mNamesJoins)
            if (join != nullptr)
                joins += join;
        SmartFilledController& filter = GetFilter(row.mFilter);
        filter.RefreshNames(
            filter.BuildNamesQuery(joins + extra, where, filter.GetAlias(), none, parts.mPrefix),
            row.mPruneOnRefresh);
    }
    if (refilter)
        mHooks.RefreshPresetList(true, true);
}

std::vector<const SqlStatement*> PresetBrowserList::OrderedWhereParts(const FilterWhereParts& parts,
                                                                      const SqlStatement* left)
{
    std::vector<const SqlStatement*> ordered;
    const auto add = [&](const SqlStatement& part)
    {
        if (&part != left)
            ordered.push_back(&part);
    };
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        if (row.mWhereSeparator != nullptr)
            add(parts.mFilters[static_cast<std::size_t>(row.mFilter)]);
        if (row.mFilter == kInstrumentsWhereAfter)
            add(parts.mInstruments);
    }
    add(parts.mSearch);
    return ordered;
}

void PresetBrowserList::UpdateSmartFilledMatchingNames()
{
    CTiming timing("Time to UpdateSmartFilledMatchingNames", LogLevel::Info, "timing");
    const auto counted = [](const BrowserFilterRow& row) { return row.mRecountStep != nullptr; };
    if (std::none_of(kBrowserFilterRows.begin(), kBrowserFilterRows.end(),
                     [&](const BrowserFilterRow& row)
                     { return counted(row) && GetFilter(row.mFilter).mWantsMatchingNames; }))
        return;
    FilterWhereParts parts = BuildFilterWhereParts(mModel.mSearchText, false);
    const std::string joins = FixedJoins() + parts.mExtraJoins;
    const SqlStatement search = PresetListSql::BuildSearchFoundColumn(mModel.mSearchText);
    const auto without = [&](const SqlStatement* left)
    {
        SqlStatement where = parts.mStream;
        for (const SqlStatement* part : OrderedWhereParts(parts, left))
            AppendWhereOrAnd(where, *part);
        return where;
    };
    const auto recount = [&](SmartFilledController& filter, const SqlStatement& where)
    {
        std::set<std::string> names;
        mModel.GetDatabase().Execute(
            filter.BuildNamesQuery(joins, where, filter.GetAlias(), search, parts.mPrefix),
            [&names](int count, const char* const* values)
            {
                if (count >= 1 && values[0] != nullptr)
                    names.insert(values[0]);
            });
        filter.SetMatchingNames(names);
    };
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        SmartFilledController& filter = GetFilter(row.mFilter);
        if (!counted(row) || !filter.mEnabled || !filter.mWantsMatchingNames)
            continue;
        PresetLog::Log("timing", LogLevel::Info, row.mRecountStep);
        const SqlStatement where = row.mRecountOverList
                                       ? mLastWhere
                                       : without(&parts.mFilters[static_cast<std::size_t>(row.mFilter)]);
        for (const BrowserFilterRow& follower : kBrowserFilterRows)
            if (follower.mRecountedWith == row.mFilter && follower.mFilter != row.mFilter &&
                GetFilter(follower.mFilter).mEnabled)
                recount(GetFilter(follower.mFilter), where);
        recount(filter, where);
    }
    // The keyboard's browsing screen shows which names still match.
    mViews.NotifyHardwareNamesChanged();
}

void PresetBrowserList::RefreshFilterViewStates()
{
    for (const BrowserFilterRow& row : kBrowserFilterRows)
    {
        SmartFilledController& filter = GetFilter(row.mFilter);
        filter.SetChoosable(filter.IsChoosable());
    }
}

void PresetBrowserList::LoadFirstResult()
{
    if (mModel.GetResultRows().empty())
        return;
    mLoadingFirstResult = true;
    mModel.mPendingRow = 0;
    mHooks.LoadSelectedPreset();
    mLoadingFirstResult = false;
}

bool PresetBrowserList::SelectPresetInResults(const std::string& path)
{
    const auto& rows = mModel.GetResultRows();
    for (const PresetResultRow& row : rows)
    {
        if (row.mFilePath == path)
        {
            mHooks.SelectResultRowByPath(row.mId, path);
            return true;
        }
    }
    mHooks.ClearResultSelection();
    return false;
}

// ---- Queries of other parts ----------------------------------------------------------------------

std::vector<std::string> PresetBrowserList::GetTypeNames(int mode, const std::string& bank, int factoryKind,
                                                         int instrument)
{
    SqlStatement where;
    if (!bank.empty())
        AppendWhereOrAnd(where, {" p.name = ?", {bank}});
    if (factoryKind != 2)
        AppendWhereOrAnd(where, Text(std::string(" p.factory = ") + (factoryKind == 0 ? "1" : "0")));
    if (mode != 2)
        AppendWhereOrAnd(where, {"  pi.mode = ?", {std::int64_t{mode}}});
    if (instrument != static_cast<int>(PresetBrowserPlaces::kAllInstruments))
        AppendWhereOrAnd(where, {" pi.instrument_key = ?", {std::int64_t{instrument}}});
    AppendWhereOrAnd(where, VariationCondition());
    AppendWhereOrAnd(where, Text(" (pi.hide_in_browser = 0) "));
    // The empty-named type stands for none.
    AppendWhereOrAnd(where, Text(" t.name != '' "));
    SqlStatement query{
        "SELECT DISTINCT(t.name) FROM Types_V2 t INNER JOIN Preset_Id pi ON pi.type_v2 = t.key_id "
        "INNER JOIN Packs p ON pi.pack = p.key_id ",
        {}};
    if (instrument != static_cast<int>(PresetBrowserPlaces::kAllInstruments))
        query.mText += " INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
    AppendSql(query, where);
    query.mText += " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    mModel.GetDatabase().Execute(query,
                                 [&names](int count, const char* const* values)
                                 {
                                     for (int i = 0; i < count; ++i)
                                         if (values[i] != nullptr)
                                             names.emplace_back(values[i]);
                                 });
    return names;
}

std::vector<PresetDataId> PresetBrowserList::GetPresets(int mode, int instrument)
{
    return GetPresetsByTypesAndPacks(mode, "", 2, "", instrument, "", {}, true);
}

std::vector<PresetDataId> PresetBrowserList::GetPresetsByTypesAndPacks(
    int mode, const std::string& bank, int factoryKind, const std::string& type, int instrument,
    const std::string& subtype, const std::vector<std::string>& characteristics, bool useBrowserInstruments)
{
    std::string prefix;
    SqlStatement instrumentCondition;
    if (instrument == 60 && useBrowserInstruments)
    {
        const auto filter = mHooks.BuildPresetInstrumentFilter(mModel.GetInstrumentKeys(), true);
        prefix = filter.first;
        instrumentCondition = Text(filter.second);
    }
    else if (instrument != static_cast<int>(PresetBrowserPlaces::kAllInstruments))
    {
        instrumentCondition = {" pi.instrument_key = ?", {std::int64_t{instrument}}};
    }
    SqlStatement where;
    if (!bank.empty())
        AppendWhereOrAnd(where, {" p.name = ?", {bank}});
    if (factoryKind != 2)
        AppendWhereOrAnd(where, Text(std::string(" p.factory = ") + (factoryKind == 0 ? "1" : "0")));
    if (!type.empty())
        AppendWhereOrAnd(where, {"t.name = ? ", {type}});
    if (!subtype.empty())
        AppendWhereOrAnd(where, {"st.name = ? ", {subtype}});
    if (!characteristics.empty())
    {
        SqlStatement in{"c.name IN ( " + SqlPlaceholders(characteristics.size()) + " )", {}};
        for (const std::string& name : characteristics)
            in.mValues.emplace_back(name);
        AppendWhereOrAnd(where, in);
    }
    if (mode != 2)
        AppendWhereOrAnd(where, {"  pi.mode = ?", {std::int64_t{mode}}});
    AppendWhereOrAnd(where, VariationCondition());
    AppendWhereOrAnd(where, Text(" pi.hide_in_browser=0 "));
    AppendWhereOrAnd(where, instrumentCondition);

    SqlStatement query{prefix + kPresetIdentitySelect, {}};
    if (!characteristics.empty())
        query.mText += ", COUNT(DISTINCT c.name) AS nbCharacs ";
    query.mText += std::string(" FROM Preset_Id pi ") + kPresetIdentityJoins + kBooleansJoin;
    if (!characteristics.empty())
        query.mText +=
            " JOIN Preset_Characteristics pc ON pi.key_id = pc.preset_key JOIN Characteristics c ON "
            "pc.characteristic_key = c.key_id ";
    AppendSql(query, where);
    if (!characteristics.empty())
        query.mText += " GROUP BY pi.name HAVING nbCharacs = " + std::to_string(characteristics.size());
    query.mText += PresetListSql::BuildOrderBy(mModel.mFavoritesFirst, false, mModel.mPrimarySort,
                                               mModel.mPrimaryDescending, mModel.mSecondarySort,
                                               mModel.mSecondaryDescending, false);
    PresetDatabaseLog::Log(LogLevel::Debug, "[GetPresetsByTypesAndPacks] ", query.mText);
    std::vector<PresetDataId> ids;
    mModel.GetDatabase().Execute(query, PresetIdRowCallback(ids));
    return ids;
}

void PresetBrowserList::GetCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out)
{
    const bool effect = InstrumentTables::GetDefault().IsEffect(PresetBrowserPlaces::kOwnInstrumentId);
    const auto& catalogue =
        effect ? PresetTaxonomy::EffectCharacteristics() : PresetTaxonomy::InstrumentCharacteristics();
    if (mHooks.IsSoundDesignerMode())
    {
        out = catalogue;
        return;
    }
    const std::vector<std::string> effects = InstrumentTables::GetDefault().GetEffectIds();
    std::string query = "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN "
                        "Characteristics_Types ct ON ct.key_id = "
                        "c.type_key INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id "
                        "INNER JOIN Preset_Id pi "
                        "ON pi.key_id = pc.preset_key INNER JOIN Instruments i ON i.key_id = "
                        "pi.instrument_key  WHERE i.key_id " +
                        std::string(effect ? "" : " NOT") + " IN (";
    std::vector<SqlValue> values;
    for (const std::string& id : effects)
        values.emplace_back(static_cast<std::int64_t>(std::strtoll(id.c_str(), nullptr, 10)));
    query +=
        SqlPlaceholders(values.size()) + ") ORDER BY c.name == 'Vintage Factory' DESC, LOWER(c.name) ASC";
    mModel.GetDatabase().Execute({query, values},
                                 [&out](int count, const char* const* row)
                                 {
                                     if (count >= 2 && row[0] != nullptr && row[1] != nullptr)
                                         out[row[1]].emplace_back(row[0]);
                                 });
    for (const auto& [type, names] : catalogue)
    {
        std::vector<std::string>& list = out[type];
        for (const std::string& name : names)
            if (std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
    }
}

void PresetBrowserList::GetAllCharacteristicNames(std::vector<std::string>& out)
{
    std::map<std::string, std::vector<std::string>> byType;
    mHooks.GetCharacteristicsByType(byType);
    for (const auto& entry : byType)
        out.insert(out.end(), entry.second.begin(), entry.second.end());
}

} // namespace Quenmar::JuceQuenmarLib
