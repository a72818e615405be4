#include "PresetBrowser/FilterControllers.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/Catalogue/InstrumentCatalogueCompanions.h"
#include "Preset/Catalogue/PresetTaxonomy.h"
#include "PresetBrowser/PresetBrowserController.h"

#include "stlutils/FileReplacement.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <functional>
#include <optional>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The multi-instrument host whose two-part presets the "Multi" variation lists.
const std::string kMultiVariation = "Multi";
const std::string kHostVariationName = "Corvane";

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

/// The text after a name's last blank (the whole name without one).
std::string LastWord(const std::string& name)
{
    const std::size_t blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
}

/// Steps over `list` as the base steps over its names.
int StepOver(const std::vector<std::string>& list, int index, int step, bool singleStep,
             const std::function<bool(const std::string&)>& available)
{
    const int count = static_cast<int>(list.size());
    if (step == 0 || count == 0)
        return index;
    if (singleStep)
        step = std::clamp(step, -1, 1);
    int candidate = index + step;
    while (candidate >= 0 && candidate < count && !available(list[static_cast<std::size_t>(candidate)]))
        candidate += step;
    if (candidate >= 0 && candidate < count)
        return candidate;
    if (index < 0 || index >= count || !available(list[static_cast<std::size_t>(index)]))
        return std::clamp(candidate, 0, count - 1);
    return index;
}
} // namespace

// ---- Types -------------------------------------------------------------------------------------

void FilterTypesController::SortNames(std::vector<std::string>& names) const
{
    names = PresetTaxonomy::SortByTypeOrder(names);
}

void FilterTypesController::OnSelectionReplaced()
{
    if (mOwner == nullptr)
        return;
    mOwner->GetSubtypesFilter().SetSelectedNames({}, false);
    mOwner->GetSubtypesFilter().SetCurrentIndex(0, 0.0f);
}

void FilterTypesController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                             std::string& joins)
{
    out = {};
    std::vector<std::string> types = GetSelectedNames();
    if (mOwner != nullptr && !types.empty())
    {
        FilterSubtypesController& subtypes = mOwner->GetSubtypesFilter();
        const std::vector<std::string> selected = subtypes.GetSelectedNames();
        const auto hasSelectedSubtype = [&](const std::string& type)
        {
            for (const std::string& subtype : subtypes.GetSubtypesOfType(type))
                if (Contains(selected, subtype))
                    return !(subtype == kAllFilterEntry && subtypes.HasAllEntry());
            return false;
        };
        types.erase(std::remove_if(types.begin(), types.end(), hasSelectedSubtype), types.end());
    }
    BuildWhereFromNames(separator, out, types);
    SqlStatement subtypesPart;
    if (mOwner != nullptr)
        mOwner->GetSubtypesFilter().BuildWhereClause(" OR ", subtypesPart, joins);
    if (!out.mText.empty() && !subtypesPart.mText.empty())
    {
        out.mText.pop_back();
        out.mText += " OR ";
        subtypesPart.mText.erase(0, 1);
    }
    AppendSql(out, subtypesPart);
}

void FilterTypesController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    if (mOwner != nullptr)
        mOwner->GetSubtypesFilter().RefreshViews();
}

// ---- Subtypes ----------------------------------------------------------------------------------

void FilterSubtypesController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    SmartFilledController::RefreshNames(sql, pruneSelection);
    mSubtypeGroups.clear();
    Database* database = GetDatabase();
    const std::string marker = " FROM Preset_Id pi";
    const std::size_t at = sql.mText.find(marker);
    if (database == nullptr || at == std::string::npos)
        return;
    SqlStatement grouped = sql;
    grouped.mText.insert(at, " , t.name ");
    database->Execute(grouped,
                      [this](int count, const char* const* values)
                      {
                          if (count < 2 || values[0] == nullptr || values[1] == nullptr)
                              return;
                          auto group = std::find_if(mSubtypeGroups.begin(), mSubtypeGroups.end(),
                                                    [&](const auto& g) { return g.first == values[1]; });
                          if (group == mSubtypeGroups.end())
                              group = mSubtypeGroups.insert(mSubtypeGroups.end(), {values[1], {}});
                          group->second.emplace_back(values[0]);
                      });
    for (auto& group : mSubtypeGroups)
        SortNames(group.second);
    RefreshViews();
}

std::vector<std::string> FilterSubtypesController::GetSubtypesOfType(const std::string& type) const
{
    for (const auto& group : mSubtypeGroups)
    {
        if (group.first != type)
            continue;
        std::vector<std::string> subtypes = group.second;
        // Each type's list offers "All" as the category's main list does, even where that hides it.
        if (mShowAllEntry)
            subtypes.insert(subtypes.begin(), kAllFilterEntry);
        return subtypes;
    }
    return {};
}

std::optional<std::vector<std::string>> FilterSubtypesController::SelectedTypeSubtypes() const
{
    if (mOwner == nullptr)
        return std::nullopt;
    const std::vector<std::string> types = mOwner->GetTypesFilter().GetSelectedNames();
    if (types.empty())
        return std::nullopt;
    return GetSubtypesOfType(types.front());
}

std::vector<int> FilterSubtypesController::GetAvailableIndices() const
{
    const std::optional<std::vector<std::string>> list = SelectedTypeSubtypes();
    if (!list)
        return mOwner == nullptr ? std::vector<int>{} : SmartFilledController::GetAvailableIndices();
    std::vector<int> indices;
    for (std::size_t i = 0; i < list->size(); ++i)
        if (IsNameAvailable((*list)[i], mAllowEmptyNames))
            indices.push_back(static_cast<int>(i));
    return indices;
}

int FilterSubtypesController::StepAvailableIndex(int index, int step, bool singleStep) const
{
    const std::optional<std::vector<std::string>> list = SelectedTypeSubtypes();
    if (!list)
        return SmartFilledController::StepAvailableIndex(index, step, singleStep);
    const int count = static_cast<int>(list->size());
    if (step == 0 || count == 0)
        return index;
    if (singleStep)
        step = std::clamp(step, -1, 1);
    const auto available = [&](int i)
    { return IsNameAvailable((*list)[static_cast<std::size_t>(i)], mAllowEmptyNames); };
    int candidate = index + step;
    while (candidate >= 0 && candidate < count && !available(candidate))
        candidate += step;
    if (candidate >= 0 && candidate < count)
        return candidate;
    if (index < 0 || index >= count || !available(index))
        return std::clamp(candidate, 0, count - 1);
    return index;
}

void FilterSubtypesController::RefreshViews()
{
    if (mOwner == nullptr)
        return;
    FilterTypesController& types = mOwner->GetTypesFilter();
    for (const std::string& type : types.GetNames())
    {
        const auto bound = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                        [&](const FilterTypeView& each) { return each.mName == type; });
        if (bound != mTypeViews.end() && bound->mView != nullptr)
            bound->mView->SetNames(GetSubtypesOfType(type), 0, true);
    }
    // The main views list the subtypes of the selected types, and of the
    // types of the selected subtypes (a subtype chosen from the keyboard).
    std::vector<std::string> listed = types.GetSelectedNames();
    for (const std::string& subtype : GetSelectedNames())
    {
        const std::optional<std::string> type =
            PresetTaxonomy::GetTypeOfSubtype(PresetBrowserController::kOwnInstrumentId, subtype);
        if (type && !Contains(listed, *type))
            listed.push_back(*type);
    }
    std::vector<std::string> shown;
    for (const std::string& type : listed)
    {
        const std::vector<std::string> subtypes = GetSubtypesOfType(type);
        shown.insert(shown.end(), subtypes.begin(), subtypes.end());
    }
    for (ISmartFilledView* view : mViews)
        view->SetNames(shown, 0, true);
}

void FilterSubtypesController::SetCurrentIndex(int index, float position)
{
    SmartFilledController::SetCurrentIndex(index, position);
    if (mTypeViews.empty() || mOwner == nullptr)
        return;
    const std::vector<std::string> types = mOwner->GetTypesFilter().GetSelectedNames();
    const std::string type = types.empty() ? std::string() : types.front();
    const auto bound = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                    [&](const FilterTypeView& each) { return each.mName == type; });
    if (bound != mTypeViews.end() && bound->mView != nullptr)
        bound->mView->SetHighlightedIndex(index, position);
}

void FilterSubtypesController::OnViewDeleted(ISmartFilledView* view)
{
    SmartFilledController::OnViewDeleted(view);
    const auto bound = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                    [&](const FilterTypeView& each) { return each.mView == view; });
    if (bound != mTypeViews.end())
        bound->mView = nullptr;
}

FilterSubtypesController::~FilterSubtypesController()
{
    FilterSubtypesController::ClearViews();
}

void FilterSubtypesController::ClearViews()
{
    SmartFilledController::ClearViews();
    // The type views go with the panel that made them.
    for (const FilterTypeView& bound : mTypeViews)
        if (bound.mView != nullptr)
            bound.mView->SetFilterController(nullptr);
    mTypeViews.clear();
}

void FilterSubtypesController::AddTypeView(const std::string& type, ISmartFilledView* view)
{
    const auto bound = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                    [&](const FilterTypeView& each) { return each.mName == type; });
    if (bound != mTypeViews.end())
    {
        if (bound->mView != nullptr && bound->mView != view)
            bound->mView->RemoveFromParentView();
        mTypeViews.erase(bound);
    }
    mTypeViews.push_back({type, view});
    if (view != nullptr)
        view->SetNames(GetSubtypesOfType(type), 0, true);
}

std::string FilterSubtypesController::GetNameAt(int index) const
{
    const std::optional<std::vector<std::string>> list = SelectedTypeSubtypes();
    if (!list)
        return SmartFilledController::GetNameAt(index);
    if (list->empty())
        return {};
    return (*list)[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1))];
}

// ---- Characteristics -----------------------------------------------------------------------------

SqlStatement FilterCharacteristicsController::BuildNamesQuery(const std::string& joins,
                                                              const SqlStatement& where,
                                                              const std::string& alias,
                                                              const SqlStatement& extraSelect,
                                                              const std::string& prefix) const
{
    SqlStatement sql{prefix + "SELECT DISTINCT " + alias +
                         ".name, ct.name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ",
                     {}};
    AppendSql(sql, extraSelect);
    AppendSql(sql, " FROM Preset_Id pi " + joins);
    AppendSql(sql, where);
    AppendSql(sql,
              ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " +
                  alias + " ON pc.characteristic_key = " + alias +
                  ".key_id JOIN Characteristics_Types ct ON ct.key_id = " + alias + ".type_key ");
    return sql;
}

void FilterCharacteristicsController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    (void)pruneSelection;
    mNames.clear();
    if (mShowAllEntry && !mAllEntryHidden)
        mNames.push_back(kAllFilterEntry);
    mNamesByType.clear();
    if (Database* database = GetDatabase())
    {
        database->Execute(sql,
                          [this](int count, const char* const* values)
                          {
                              if (count < 1 || values[0] == nullptr)
                                  return;
                              mNames.emplace_back(values[0]);
                              if (count >= 2 && values[1] != nullptr)
                                  mNamesByType[values[1]].emplace_back(values[0]);
                          });
    }
    for (auto& entry : mNamesByType)
        SortNames(entry.second);
    SetMatchingNamesFromList(mNames);
}

const std::vector<std::string>& FilterCharacteristicsController::CurrentTypeNames() const
{
    static const std::vector<std::string> kNone;
    const auto found = mNamesByType.find(mCurrentType);
    return found == mNamesByType.end() ? kNone : found->second;
}

void FilterCharacteristicsController::RefreshViews()
{
    static const std::vector<std::string> kNone;
    for (const auto& entry : mNamesByType)
    {
        for (const FilterTypeView& bound : mTypeViews)
        {
            if (bound.mName != entry.first || bound.mView == nullptr)
                continue;
            const auto names = mNamesByType.find(LastWord(bound.mName));
            bound.mView->SetNames(names == mNamesByType.end() ? kNone : names->second, 0, true);
        }
    }
}

FilterCharacteristicsController::~FilterCharacteristicsController()
{
    FilterCharacteristicsController::ClearViews();
}

void FilterCharacteristicsController::ClearViews()
{
    SmartFilledController::ClearViews();
    for (const FilterTypeView& bound : mTypeViews)
        if (bound.mView != nullptr)
            bound.mView->SetFilterController(nullptr);
    mTypeViews.clear();
}

void FilterCharacteristicsController::OnViewDeleted(ISmartFilledView* view)
{
    SmartFilledController::OnViewDeleted(view);
    mTypeViews.erase(std::remove_if(mTypeViews.begin(), mTypeViews.end(),
                                    [view](const FilterTypeView& each) { return each.mView == view; }),
                     mTypeViews.end());
}

void FilterCharacteristicsController::AddTypeView(const std::string& name, ISmartFilledView* view)
{
    if (view == nullptr)
        return;
    const auto same = std::find_if(mTypeViews.begin(), mTypeViews.end(),
                                   [&](const FilterTypeView& each) {
                                       return each.mName == name && each.mView != nullptr &&
                                              each.mView->GetViewName() == view->GetViewName();
                                   });
    if (same != mTypeViews.end())
    {
        if (same->mView != view)
            same->mView->RemoveFromParentView();
        mTypeViews.erase(same);
    }
    mTypeViews.push_back({name, view});
    static const std::vector<std::string> kNone;
    const auto names = mNamesByType.find(LastWord(name));
    view->SetNames(names == mNamesByType.end() ? kNone : names->second, 0, true);
}

void FilterCharacteristicsController::SetCurrentIndex(int index, float position)
{
    SmartFilledController::SetCurrentIndex(index, position);
    for (const FilterTypeView& bound : mTypeViews)
        if (bound.mName == mCurrentType && bound.mView != nullptr)
            bound.mView->SetHighlightedIndex(index, position);
}

std::vector<int> FilterCharacteristicsController::GetAvailableIndices() const
{
    const std::vector<std::string>& current = CurrentTypeNames();
    if (current.empty())
        return SmartFilledController::GetAvailableIndices();
    std::vector<int> indices(current.size());
    for (std::size_t i = 0; i < current.size(); ++i)
        indices[i] = static_cast<int>(i);
    return indices;
}

std::vector<std::string> FilterCharacteristicsController::GetAvailableNames() const
{
    const std::vector<std::string>& current = CurrentTypeNames();
    if (current.empty())
        return SmartFilledController::GetAvailableNames();
    std::vector<std::string> names;
    for (const std::string& name : current)
        if (mMatching.count(name) != 0)
            names.push_back(name);
    return names;
}

int FilterCharacteristicsController::StepAvailableIndex(int index, int step, bool singleStep) const
{
    const std::vector<std::string>& current = CurrentTypeNames();
    if (current.empty())
        return SmartFilledController::StepAvailableIndex(index, step, singleStep);
    return StepOver(current, index, step, singleStep,
                    [this](const std::string& name) { return IsNameAvailable(name, mAllowEmptyNames); });
}

std::string FilterCharacteristicsController::GetNameAt(int index) const
{
    const std::vector<std::string>& current = CurrentTypeNames();
    if (index >= 0 && index < static_cast<int>(current.size()))
        return current[static_cast<std::size_t>(index)];
    return SmartFilledController::GetNameAt(index);
}

int FilterCharacteristicsController::IndexOfName(const std::string& name) const
{
    const std::vector<std::string> available = GetAvailableNames();
    const auto found = std::find(available.begin(), available.end(), name);
    return found == available.end() ? 0 : static_cast<int>(found - available.begin());
}

void FilterCharacteristicsController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                                       std::string& joins)
{
    (void)separator;
    out = {};
    if (mSelected.empty())
        return;
    joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
             "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
    out.mText = "c0.name IN ( " + SqlPlaceholders(mSelected.size()) + " )";
    for (const std::string& name : mSelected)
        out.mValues.emplace_back(name);
}

// ---- Designers -------------------------------------------------------------------------------------

void FilterDesignersController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    mDesignerCounts.clear();
    if (Database* database = GetDatabase())
    {
        database->execute("SELECT sd.name, count(pi.key_id) FROM Sound_Designers sd JOIN Preset_Id pi ON "
                          "pi.sound_designer = sd.key_id GROUP BY sd.name ORDER BY count(pi.key_id) DESC;",
                          [this](int count, const char* const* values)
                          {
                              if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                                  mDesignerCounts.emplace_back(values[0],
                                                               std::strtoll(values[1], nullptr, 10));
                          });
    }
    SmartFilledController::RefreshNames(sql, pruneSelection);
}

void FilterDesignersController::SortNames(std::vector<std::string>& names) const
{
    std::vector<std::string> ordered;
    for (const auto& [name, count] : mDesignerCounts)
        if (count >= kMinListedPresets && Contains(names, name))
            ordered.push_back(name);
    for (const std::string& name : names)
    {
        const bool counted = std::any_of(mDesignerCounts.begin(), mDesignerCounts.end(),
                                         [&](const auto& entry) { return entry.first == name; });
        if (!counted)
            ordered.push_back(name);
    }
    names = std::move(ordered);
}

// ---- Variations ------------------------------------------------------------------------------------

SqlStatement FilterVariationsController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                                         const std::string& alias,
                                                         const SqlStatement& extraSelect,
                                                         const std::string& prefix) const
{
    SqlStatement sql{prefix + "SELECT DISTINCT " + alias + ".display_name as name0 ", {}};
    AppendSql(sql, extraSelect);
    AppendSql(sql, " FROM Preset_Id pi " + joins);
    AppendSql(sql, where);
    std::vector<std::string> keys;
    for (const auto& pair : InstrumentCatalogueCompanions::InstrumentKeyPairs())
        keys.push_back(std::to_string(pair.first));
    sql.mText += (where.mText.empty() ? " WHERE " : " AND ") + std::string("pi.instrument_key NOT IN (") +
                 JoinTexts(",", keys) + ")";
    return sql;
}

void FilterVariationsController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                                  std::string& joins)
{
    SmartFilledController::BuildWhereClause(separator, out, joins);
    if (mSelected.size() == 1 && *mSelected.begin() == kMultiVariation)
    {
        out = {"(v.name=? AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)",
               {kHostVariationName}};
    }
}

std::string FilterVariationsController::GetImageForName(const std::string& name) const
{
    return SmartFilledController::GetImageForName(GetCanonicalInstrumentName(name));
}

// ---- Packs -----------------------------------------------------------------------------------------

SqlStatement PacksController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                              const std::string& alias, const SqlStatement& extraSelect,
                                              const std::string& prefix) const
{
    SqlStatement sql{prefix + "SELECT DISTINCT p.name AS packname ", {}};
    AppendSql(sql, extraSelect);
    AppendSql(sql, " FROM Preset_Id pi " + joins);
    AppendSql(sql, where);
    sql.mText += " ORDER BY packname = ? ASC, LOWER(" + alias + ".factory) DESC, LOWER(p.name) ASC";
    sql.mValues.emplace_back(InstrumentCatalogueCompanions::kFactoryBank);
    return sql;
}

void PacksController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    mStorePacks.clear();
    if (Database* database = GetDatabase())
    {
        SqlStatement store{
            "SELECT DISTINCT pp.name, pp.product_id, pp.icons_folder FROM Purchasable_Packs pp  "
            "WHERE pp.name IN (",
            {}};
        AppendSql(store, sql);
        AppendSql(store, ");");
        database->Execute(store,
                          [this](int count, const char* const* values)
                          {
                              if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                                  mStorePacks.emplace(values[0],
                                                      static_cast<int>(std::strtol(values[1], nullptr, 10)));
                              if (count >= 3 && values[2] != nullptr)
                                  mStoreIconsFolder = values[2];
                          });
    }
    SmartFilledController::RefreshNames(sql, pruneSelection);
}

std::string PacksController::GetImageForName(const std::string& name) const
{
    const auto pack = mStorePacks.find(name);
    if (pack != mStorePacks.end() && !mStoreIconsFolder.empty())
    {
        const boost::filesystem::path source =
            boost::filesystem::path(mStoreIconsFolder + std::to_string(pack->second) + ".png");
        for (const ISmartFilledView* view : mViews)
        {
            boost::system::error_code error;
            const std::string folder = view->GetResolvedImageFolder();
            if (folder.empty() || !boost::filesystem::exists(source, error))
                continue;
            const boost::filesystem::path target = boost::filesystem::path(folder) / (name + ".png");
            // A bank name from the store must not lead the copy out of the views' folder.
            if (target.filename().generic_string() != name + ".png")
                continue;
            std::error_code copyError;
            if (!boost::filesystem::exists(target, error))
                CopyFileSafely(source.string(), target.string(), CopyMode::KeepExisting, copyError);
        }
    }
    return SmartFilledController::GetImageForName(name);
}

std::vector<std::string> PacksController::HomeNames() const
{
    if (mNames.size() == 1 && mNames.front() == InstrumentCatalogueCompanions::kFactoryBank)
        return {};
    return mNames;
}

void PacksController::RefreshViews()
{
    for (ISmartFilledView* view : mViews)
    {
        view->SetNames(mNames, 0, true);
        view->UpdateSelectionSummary();
    }
    if (mHomeView != nullptr)
        mHomeView->SetNames(HomeNames(), 0, true);
}

void PacksController::SetHomeView(ISmartFilledView* view)
{
    mHomeView = view;
    if (mHomeView != nullptr)
        mHomeView->SetNames(HomeNames(), 0, true);
}

} // namespace Quenmar::JuceQuenmarLib
