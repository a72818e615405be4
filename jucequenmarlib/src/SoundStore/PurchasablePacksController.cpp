#include "SoundStore/PurchasablePacksController.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "PresetBrowser/SqlListBuilders.h"
#include "SoundStore/SoundStoreController.h"

#include <cstdlib>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
const char* const kGenreJoins =
    " LEFT JOIN Purchasable_Packs_SubGenres ppg ON ppg.product_id = {A}.product_id "
    "LEFT JOIN Subgenres sg ON sg.key_id = ppg.subgenre_id "
    "LEFT JOIN Genres g ON g.key_id = sg.genre_id ";
/// Keeps the store's preset list empty until a pack is chosen.
const char* const kNoPresets = "1=0";

std::string WithAlias(std::string text, const std::string& alias)
{
    for (std::size_t at = text.find("{A}"); at != std::string::npos; at = text.find("{A}", at))
        text.replace(at, 3, alias);
    return text;
}

std::int64_t ReadKey(const std::string& text)
{
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}
} // namespace

void PurchasablePacksController::Init(const FilterSetup& setup, PresetBrowserController* owner)
{
    PacksController::Init(setup, owner);
    mStore = dynamic_cast<SoundStoreController*>(owner);
    // The list query's order is the list's order.
    mSortNames = false;
}

SqlStatement PurchasablePacksController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                                         const std::string& alias,
                                                         const SqlStatement& extraSelect,
                                                         const std::string& prefix) const
{
    (void)joins;
    SqlStatement query{prefix + "SELECT DISTINCT " + alias + ".name ", {}};
    AppendSql(query, extraSelect);
    AppendSql(query, " FROM " + mTable + " " + alias + WithAlias(kGenreJoins, alias));
    std::string separator = " ";
    if (!where.mText.empty())
    {
        AppendSql(query, " ");
        AppendSql(query, where);
        separator = " AND ";
    }
    else
    {
        AppendSql(query, " WHERE ");
    }
    if (!mExtraColumn.empty())
    {
        AppendSql(query,
                  SqlStatement{separator + alias + "." + mExtraColumn + " = ?", {ReadKey(mExtraValue)}});
        separator = " AND ";
    }
    const std::string condition = PackListCondition(mListMode);
    if (!condition.empty())
        AppendSql(query, separator + condition);
    AppendSql(query, " ORDER BY " + (mOrderPrefix.empty() ? std::string() : mOrderPrefix + ", ") + "date(" +
                         alias + ".issued_on) DESC");
    return query;
}

void PurchasablePacksController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    mStorePacks.clear();
    if (Database* database = GetDatabase())
    {
        database->Execute({"SELECT name, product_id, icons_folder FROM " + QuoteSqlIdentifier(mTable), {}},
                          [this](int count, const char* const* values)
                          {
                              if (count < 2 || values[0] == nullptr || values[1] == nullptr)
                                  return;
                              mStorePacks[values[0]] = static_cast<int>(std::strtol(values[1], nullptr, 10));
                              // The folder of the last row that names one.
                              if (count >= 3 && values[2] != nullptr && values[2][0] != '\0')
                                  mStoreIconsFolder = values[2];
                          });
    }
    SmartFilledController::RefreshNames(sql, pruneSelection);
}

void PurchasablePacksController::LoadNamesContaining(const std::string& text)
{
    std::string pattern = "%";
    for (const char c : text)
    {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += "%";
    SqlStatement query{"SELECT name FROM " + QuoteSqlIdentifier(mTable) + " WHERE name LIKE ? ESCAPE '\\'",
                       {pattern}};
    // The table holds other instruments' packs too, which this store cannot open.
    if (!mExtraColumn.empty())
    {
        query.mText += " AND " + QuoteSqlIdentifier(mExtraColumn) + " = ?";
        query.mValues.emplace_back(ReadKey(mExtraValue));
    }
    query.mText += " ORDER BY product_id DESC";
    RefreshNames(query, true);
}

void PurchasablePacksController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                                  std::string& joins)
{
    if (mStore == nullptr)
        return;
    out = {};
    if (mSelected.empty())
    {
        joins += kAllowedJoin;
        if (mStore->GetDisplay() != nullptr && mStore->IsStoreOpen())
            out.mText = kNoPresets;
        return;
    }
    Database* database = GetDatabase();
    if (database == nullptr)
        return;
    SqlStatement lookUp{"SELECT product_id FROM " + QuoteSqlIdentifier(mTable) + " WHERE name IN (" +
                            SqlPlaceholders(mSelected.size()) + ")",
                        {}};
    for (const std::string& name : mSelected)
        lookUp.mValues.emplace_back(name);
    if (!mExtraColumn.empty())
    {
        lookUp.mText += " AND " + QuoteSqlIdentifier(mExtraColumn) + " = ?";
        lookUp.mValues.emplace_back(ReadKey(mExtraValue));
    }
    std::vector<std::string> ids;
    database->Execute(lookUp,
                      [&ids](int count, const char* const* values)
                      {
                          if (count >= 1 && values[0] != nullptr)
                              ids.push_back(std::to_string(ReadKey(values[0])));
                      });
    if (ids.empty())
        return;
    joins += std::string(kProductIdsJoin) + kAllowedJoin;
    out.mText = "(" + JoinProductIdConditions(separator, ids.begin(), ids.end()) + ")";
}

void PurchasablePacksController::SetCurrentIndex(int index, float position)
{
    PacksController::SetCurrentIndex(index, position);
    for (ISmartFilledView* view : mViews)
        view->ScrollToIndex(index);
}

void PurchasablePacksController::NotifySelectionChanged()
{
    if (mStore != nullptr)
        mStore->OnPackListSelectionChanged(*this);
}

template <class F> void PurchasablePacksController::ForEachGrid(F&& f)
{
    // A grid may go while it is told: work on a copy of the list.
    const std::vector<ISmartFilledView*> views = mViews;
    for (ISmartFilledView* view : views)
        if (auto* grid = dynamic_cast<IPackGridView*>(view))
            f(*grid);
}

void PurchasablePacksController::ShowPackState(const std::string& packName, PackState state)
{
    ForEachGrid(
        [&](IPackGridView& grid)
        {
            if (grid.CanShowPackState())
                grid.ApplyPackState(packName, state);
        });
}

void PurchasablePacksController::ShowPackProgress(const std::string& packName, float progress)
{
    ForEachGrid([&](IPackGridView& grid) { grid.ShowProgress(packName, progress); });
}

void PurchasablePacksController::ShowDownloadButtons(const std::string& packName)
{
    ForEachGrid([&](IPackGridView& grid) { grid.UpdateDownloadButtons(packName); });
}

} // namespace Quenmar::JuceQuenmarLib
