#include "PresetBrowser/SmartFilledController.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>
#include <stdexcept>
#include "stlutils/AsciiCase.h"
#include "stlutils/utils.h"

namespace Quenmar::JuceQuenmarLib
{

const std::string kAllFilterEntry = "All";

std::string JoinTexts(const std::string& separator, const std::vector<std::string>& texts)
{
    return stlutils::join(separator, texts.begin(), texts.end());
}

void AppendSql(SqlStatement& to, const SqlStatement& part)
{
    to.mText += part.mText;
    to.mValues.insert(to.mValues.end(), part.mValues.begin(), part.mValues.end());
}

void AppendSql(SqlStatement& to, const std::string& text)
{
    to.mText += text;
}

void AppendWhereOrAnd(SqlStatement& where, const SqlStatement& condition)
{
    if (condition.mText.empty())
        return;
    where.mText += where.mText.empty() ? " WHERE " : " AND ";
    AppendSql(where, condition);
}

Database* SmartFilledController::GetDatabase() const
{
    return mOwner != nullptr ? &mOwner->GetModel().GetDatabase() : nullptr;
}

void SmartFilledController::Init(const FilterSetup& setup, PresetBrowserController* owner)
{
    mTable = setup.mTable;
    mColumn = setup.mColumn;
    mTitle = setup.mTitle;
    mAlias = setup.mAlias;
    mExtraColumn = setup.mExtraColumn;
    mExtraValue = setup.mExtraValue;
    mExtraComparison = setup.mExtraComparison;
    mSortNames = setup.mSortNames;
    mMultiSelect = setup.mMultiSelect;
    mOwner = owner;
    ReloadDescriptions();
}

void SmartFilledController::ReloadDescriptions()
{
    mDescriptions.clear();
    if (Database* database = GetDatabase())
    {
        database->Execute({"SELECT name, description FROM Descriptions WHERE table_display_name=?", {mTitle}},
                          [this](int count, const char* const* values)
                          {
                              if (count >= 2 && values[0] != nullptr && values[1] != nullptr)
                                  mDescriptions.emplace(values[0], values[1]);
                          });
    }
}

SqlStatement SmartFilledController::BuildNamesQuery(const std::string& joins, const SqlStatement& where,
                                                    const std::string& alias, const SqlStatement& extraSelect,
                                                    const std::string& prefix) const
{
    SqlStatement sql{prefix + "SELECT DISTINCT " + alias + "." + NameColumn() + " ", {}};
    AppendSql(sql, extraSelect);
    AppendSql(sql, " FROM Preset_Id pi " + joins);
    AppendSql(sql, where);
    if (!mExtraColumn.empty())
    {
        sql.mText += where.mText.empty() ? " WHERE " : " AND ";
        const char* comparison = mExtraComparison == eFilterEqual      ? " = "
                                 : mExtraComparison == eFilterNotEqual ? " != "
                                                                       : "";
        sql.mText += alias + "." + mExtraColumn + comparison + "?";
        sql.mValues.emplace_back(static_cast<std::int64_t>(std::strtoll(mExtraValue.c_str(), nullptr, 10)));
    }
    return sql;
}

void SmartFilledController::RefreshNames(const SqlStatement& sql, bool pruneSelection)
{
    mNames.clear();
    if (mShowAllEntry && !mAllEntryHidden)
        mNames.push_back(kAllFilterEntry);
    if (Database* database = GetDatabase())
    {
        database->Execute(sql,
                          [this](int count, const char* const* values)
                          {
                              // A preset without a type, subtype or designer
                              // refers to the empty-named row: no entry to choose.
                              if (count >= 1 && values[0] != nullptr && values[0][0] != '\0')
                                  mNames.emplace_back(values[0]);
                          });
    }
    SortNames(mNames);
    SetMatchingNamesFromList(mNames);
    if (pruneSelection)
    {
        for (auto it = mSelected.begin(); it != mSelected.end();)
            it = std::find(mNames.begin(), mNames.end(), *it) == mNames.end() ? mSelected.erase(it)
                                                                              : std::next(it);
    }
}

void SmartFilledController::SortNames(std::vector<std::string>& names) const
{
    if (!mSortNames)
        return;
    const auto upper = [](char c) { return static_cast<signed char>(stlutils::ToUpperAscii(c)); };
    std::stable_sort(names.begin(), names.end(),
                     [&upper](const std::string& a, const std::string& b)
                     {
                         return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                             [&upper](char x, char y)
                                                             { return upper(x) < upper(y); });
                     });
}

void SmartFilledController::BuildWhereClause(const std::string& separator, SqlStatement& out,
                                             std::string& joins)
{
    (void)joins;
    out = {};
    if (!mSelected.empty() || !mExtraColumn.empty())
        BuildWhereFromNames(separator, out, GetSelectedNames());
}

void SmartFilledController::BuildWhereFromNames(const std::string& separator, SqlStatement& out,
                                                const std::vector<std::string>& names)
{
    std::vector<SqlValue> bound;
    for (const std::string& name : names)
        if (!name.empty())
            bound.emplace_back(name);
    Database* database = GetDatabase();
    if (bound.empty() || database == nullptr)
        return;
    SqlStatement lookUp{"SELECT key_id FROM " + QuoteSqlIdentifier(mTable) + " WHERE " + NameColumn() +
                            " IN (" + SqlPlaceholders(bound.size()) + ")",
                        bound};
    if (!mExtraColumn.empty())
    {
        lookUp.mText += " AND " + QuoteSqlIdentifier(mExtraColumn) + " = ?";
        lookUp.mValues.emplace_back(
            static_cast<std::int64_t>(std::strtoll(mExtraValue.c_str(), nullptr, 10)));
    }
    std::vector<std::int64_t> keys;
    database->Execute(lookUp,
                      [&keys](int count, const char* const* values)
                      {
                          if (count == 1 && values[0] != nullptr)
                              keys.push_back(std::strtoll(values[0], nullptr, 10));
                      });
    for (const std::int64_t key : keys)
    {
        out.mText += (out.mText.empty() ? "(" : separator) + mColumn + "=" + std::to_string(key);
    }
    if (!out.mText.empty())
        out.mText += ")";
}

void SmartFilledController::ToggleName(const std::string& name, bool additive, bool notify)
{
    if (mSelected.count(name) == 0)
    {
        if (!mMultiSelect && !additive)
        {
            mSelected.clear();
            OnSelectionReplaced();
        }
        mSelected.insert(name);
        if (mOwner != nullptr && mOwner->GetPresetManager() != nullptr)
            mOwner->GetPresetManager()->AddUsageEventWithContent("Filter", mTitle, nlohmann::json(name), 1);
    }
    else
    {
        mSelected.erase(name);
    }
    RefreshViews();
    if (notify)
        NotifySelectionChanged();
    if (mOwner != nullptr)
        PresetBrowserController::RefreshActiveFiltersOf(*mOwner);
}

void SmartFilledController::SetSelectedNames(const std::vector<std::string>& names, bool notify)
{
    if (names.empty() && mSelected.empty())
        return;
    mSelected = std::set<std::string>(names.begin(), names.end());
    if (mShowAllEntry && mSelected.count(kAllFilterEntry) != 0)
        mSelected.clear();
    RefreshViews();
    if (notify)
        NotifySelectionChanged();
}

void SmartFilledController::SetMatchingNames(const std::set<std::string>& names)
{
    mMatching = names;
    if (mShowAllEntry && !mAllEntryHidden)
        mMatching.insert(kAllFilterEntry);
    RefreshViews();
}

void SmartFilledController::AddName(const std::string& name)
{
    if (name.empty() || std::find(mNames.begin(), mNames.end(), name) != mNames.end())
        return;
    mNames.push_back(name);
    mSelected.insert(name);
    SetMatchingNamesFromList(mNames);
}

void SmartFilledController::SetMatchingNamesFromList(const std::vector<std::string>& names)
{
    SetMatchingNames(std::set<std::string>(names.begin(), names.end()));
}

bool SmartFilledController::IsNameAvailable(const std::string& name, bool allowEmpty) const
{
    if (name.empty() && !allowEmpty)
        return false;
    if (mSelected.count(name) != 0)
        return true;
    if (!mChoosable)
        return false;
    return mMatching.count(name) != 0;
}

std::vector<int> SmartFilledController::GetAvailableIndices() const
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (IsNameAvailable(mNames[i], mAllowEmptyNames))
            indices.push_back(static_cast<int>(i));
    return indices;
}

std::vector<std::string> SmartFilledController::GetAvailableNames() const
{
    std::vector<std::string> names;
    for (const int index : GetAvailableIndices())
        names.push_back(mNames[static_cast<std::size_t>(index)]);
    return names;
}

std::vector<int> SmartFilledController::GetMatchingIndices() const
{
    std::vector<int> indices;
    if (mOwner == nullptr)
        return indices;
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mMatching.count(mNames[i]) != 0)
            indices.push_back(static_cast<int>(i));
    return indices;
}

int SmartFilledController::StepAvailableIndex(int index, int step, bool singleStep) const
{
    const int count = static_cast<int>(mNames.size());
    if (step == 0 || count == 0)
        return index;
    if (singleStep)
        step = std::clamp(step, -1, 1);
    const auto available = [this](const std::string& name)
    { return (mShowAllEntry && name == kAllFilterEntry) || IsNameAvailable(name, mAllowEmptyNames); };
    int candidate = index + step;
    while (candidate >= 0 && candidate < count && !available(mNames[static_cast<std::size_t>(candidate)]))
        candidate += step;
    if (candidate >= 0 && candidate < count)
        return candidate;
    if (!available(GetNameAt(index)))
        return std::clamp(candidate, 0, count - 1);
    return index;
}

std::string SmartFilledController::GetNameAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(mNames.size()))
        return {};
    return mNames[static_cast<std::size_t>(index)];
}

int SmartFilledController::IndexOfName(const std::string& name) const
{
    const auto found = std::find(mNames.begin(), mNames.end(), name);
    return found == mNames.end() ? -1 : static_cast<int>(found - mNames.begin());
}

void SmartFilledController::SetCurrentIndex(int index, float position)
{
    mCurrentIndex = index;
    for (ISmartFilledView* view : mViews)
        view->SetHighlightedIndex(index, position);
    if (!mViews.empty())
        mViews.front()->ScrollToIndex(index);
}

void SmartFilledController::ToggleCurrent()
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int>(mNames.size()))
        return;
    ToggleName(mNames[static_cast<std::size_t>(mCurrentIndex)], false, false);
    std::vector<ISmartFilledView*> told = mViews;
    if (mHomeView != nullptr)
        told.push_back(mHomeView);
    for (ISmartFilledView* view : told)
    {
        try
        {
            view->RefreshItem(mCurrentIndex);
        }
        catch (const std::out_of_range&)
        {
            // A view without that item (a shorter home list) has nothing to show.
        }
    }
}

void SmartFilledController::NotifySelectionChanged()
{
    if (mOwner != nullptr)
        mOwner->RefreshList();
}

void SmartFilledController::SetAllEntry(bool show, bool hidden)
{
    if (show == mShowAllEntry)
        return;
    if (show && !hidden)
    {
        mNames.insert(mNames.begin(), kAllFilterEntry);
        mMatching.insert(kAllFilterEntry);
    }
    else
    {
        if (!mNames.empty() && mNames.front() == kAllFilterEntry)
            mNames.erase(mNames.begin());
        mMatching.erase(kAllFilterEntry);
    }
    mShowAllEntry = show;
    mAllEntryHidden = hidden;
    RefreshViews();
}

// ---- Bound views ---------------------------------------------------------------------------------

void SmartFilledController::AddView(ISmartFilledView* view)
{
    if (view == nullptr || std::find(mViews.begin(), mViews.end(), view) != mViews.end())
        return;
    mViews.push_back(view);
    view->SetNames(mNames, 0, true);
}

SmartFilledController::~SmartFilledController()
{
    SmartFilledController::ClearViews();
}

void SmartFilledController::ClearViews()
{
    // A view unbound here must not call back into this category later.
    for (ISmartFilledView* view : mViews)
        view->SetFilterController(nullptr);
    if (mHomeView != nullptr)
        mHomeView->SetFilterController(nullptr);
    mViews.clear();
    mHomeView = nullptr;
}

void SmartFilledController::OnViewDeleted(ISmartFilledView* view)
{
    // A view destroyed while bound must not be told anything later.
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
    if (mHomeView == view)
        mHomeView = nullptr;
}

void SmartFilledController::RefreshViews()
{
    for (ISmartFilledView* view : mViews)
        view->SetNames(mNames, 0, true);
    if (mHomeView != nullptr)
        mHomeView->SetNames(mNames, 0, true);
}

void SmartFilledController::SetHomeView(ISmartFilledView* view)
{
    mHomeView = view;
    if (mHomeView != nullptr)
        mHomeView->SetNames(mNames, 0, true);
}

std::string SmartFilledController::GetImageForName(const std::string& name) const
{
    for (const ISmartFilledView* view : mViews)
    {
        std::string path = view->GetImagePathForName(name);
        if (!path.empty())
            return path;
    }
    return {};
}

void SmartFilledController::OnItemClicked(bool closePanels, bool commandDown)
{
    const bool additive = mMultiSelect || commandDown;
    IPresetBrowserPanel* panel = mOwner != nullptr ? mOwner->GetBrowserPanel() : nullptr;
    if (panel == nullptr)
        return;
    if (!additive && closePanels)
        panel->CloseFilterPanelsAfterChoice();
    panel->ShowHideResultButton(additive);
}

void SmartFilledController::FocusResultList() const
{
    IPresetBrowserPanel* panel = mOwner != nullptr ? mOwner->GetBrowserPanel() : nullptr;
    if (panel != nullptr)
        panel->FocusResultList();
}

void SmartFilledController::ShowItemDescription(const FilterItemDescription* item) const
{
    IPresetBrowserPanel* panel = mOwner != nullptr ? mOwner->GetBrowserPanel() : nullptr;
    if (item == nullptr || panel == nullptr)
        return;
    // Descriptions and images are kept under the canonical spelling of a name.
    FilterItemDescription shown = *item;
    const std::string canonical = GetCanonicalInstrumentName(item->mText);
    const auto description = mDescriptions.find(canonical);
    shown.mDescription = description != mDescriptions.end() ? description->second : std::string();
    shown.mImagePath = GetImageForName(canonical);
    panel->ShowFilterItemDescription(shown);
}

void SmartFilledController::SetChoosable(bool choosable)
{
    mChoosable = choosable;
    std::vector<ISmartFilledView*> told = mViews;
    if (mHomeView != nullptr)
        told.push_back(mHomeView);
    const bool selection = !mSelected.empty();
    for (ISmartFilledView* view : told)
    {
        if (!view->IsViewEnabled() && !view->UpdatesWhileDisabled())
            continue;
        view->ShowOrHideView(choosable, choosable || selection);
        view->SetOnlySelectedEnabled(!choosable && selection);
    }
}

} // namespace Quenmar::JuceQuenmarLib
