#include "SoundStore/FilterStoreControllers.h"

#include "PresetBrowser/PresetBrowserController.h"
#include "SoundStore/SoundStoreController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{
namespace
{
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

void FilterStoreController::Init(const FilterSetup& setup, PresetBrowserController* owner)
{
    SmartFilledController::Init(setup, owner);
    mStore = dynamic_cast<SoundStoreController*>(owner);
}

void FilterStoreController::NotifySelectionChanged()
{
    if (mStore != nullptr)
        mStore->RefreshStore(false);
    else
        SmartFilledController::NotifySelectionChanged();
}

SqlStatement FilterStoreController::BuildTreeQuery(const std::string& joins, const SqlStatement& where,
                                                   const std::string& alias, const SqlStatement& extraSelect,
                                                   const std::string& prefix,
                                                   const std::string& treeJoins) const
{
    SqlStatement query{prefix + "SELECT DISTINCT " + alias + ".name FROM (SELECT pp.product_id ", {}};
    AppendSql(query, extraSelect);
    AppendSql(query, " FROM Purchasable_Packs pp " + joins);
    AppendSql(query, where);
    AppendSql(query, ") AS res JOIN Purchasable_Packs_SubGenres ppg ON res.product_id = ppg.product_id " +
                         treeJoins);
    return query;
}

SqlStatement FilterSubgenresController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                                        const std::string& alias,
                                                        const SqlStatement& extraSelect,
                                                        const std::string& prefix) const
{
    return BuildTreeQuery(joins, where, alias, extraSelect, prefix,
                          "JOIN SubGenres " + alias +
                              " ON sg.key_id = ppg.subgenre_id JOIN Genres g ON g.key_id = " + alias +
                              ".genre_id ");
}

std::vector<std::string> FilterSubgenresController::GetShownNames() const
{
    std::vector<std::string> items;
    if (mStore == nullptr)
        return items;
    std::vector<std::string> genres = mStore->GetGenresFilter().GetSelectedNames();
    for (const std::string& subgenre : GetSelectedNames())
    {
        const std::optional<std::string> genre = mStore->GetGenreOfSubgenre(subgenre);
        if (genre && !Contains(genres, *genre))
            genres.push_back(*genre);
    }
    for (const std::string& genre : genres)
        for (const std::string& subgenre : mStore->GetSubgenresOfGenre(genre))
            items.push_back(subgenre);
    return items;
}

void FilterSubgenresController::RefreshViews()
{
    if (mStore == nullptr)
    {
        SmartFilledController::RefreshViews();
        return;
    }
    const std::vector<std::string> items = GetShownNames();
    for (ISmartFilledView* view : mViews)
        view->SetNames(items, 0, true);
}

SqlStatement FilterGenresController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                                     const std::string& alias,
                                                     const SqlStatement& extraSelect,
                                                     const std::string& prefix) const
{
    return BuildTreeQuery(joins, where, alias, extraSelect, prefix,
                          "JOIN SubGenres sg ON sg.key_id = ppg.subgenre_id JOIN Genres " + alias +
                              " ON sg.genre_id = " + alias + ".key_id ");
}

void FilterGenresController::ClearSelection(bool notify)
{
    SmartFilledController::ClearSelection(notify);
    mSubgenres.ClearSelection(notify);
}

void FilterGenresController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    mSubgenres.RefreshViews();
}

void FilterGenresController::OnSelectionReplaced()
{
    mSubgenres.SetSelectedNames({}, false);
}

void FilterGenresController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                              std::string& joins)
{
    (void)joins;
    out = {};
    std::vector<std::string> genres = GetSelectedNames();
    const std::vector<std::string> chosenSubgenres = mSubgenres.GetSelectedNames();
    if (mStore != nullptr && !genres.empty())
    {
        genres.erase(std::remove_if(genres.begin(), genres.end(),
                                    [&](const std::string& genre)
                                    {
                                        const std::vector<std::string> own =
                                            mStore->GetSubgenresOfGenre(genre);
                                        return std::any_of(own.begin(), own.end(),
                                                           [&](const std::string& subgenre)
                                                           { return Contains(chosenSubgenres, subgenre); });
                                    }),
                     genres.end());
    }
    SqlStatement genrePart;
    BuildWhereFromNames(separator, genrePart, genres);
    if (mStore == nullptr)
    {
        out = genrePart;
        return;
    }
    SqlStatement subgenrePart;
    std::string unusedJoins;
    mSubgenres.BuildWhereClause(" OR ", subgenrePart, unusedJoins);
    if (genrePart.mText.empty() || subgenrePart.mText.empty())
    {
        out = genrePart.mText.empty() ? subgenrePart : genrePart;
        return;
    }
    // One disjunction: the genre part without its ")" and the sub-genre part without its "(".
    out.mText = genrePart.mText.substr(0, genrePart.mText.size() - 1) + " OR " + subgenrePart.mText.substr(1);
}

} // namespace Quenmar::JuceQuenmarLib
