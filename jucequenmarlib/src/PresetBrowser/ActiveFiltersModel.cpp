#include "PresetBrowser/ActiveFiltersModel.h"

#include "PresetBrowser/BrowserFilterRegistry.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

ActiveFiltersModel::~ActiveFiltersModel()
{
    // A bar that outlives the model must not report to it.
    if (mView != nullptr)
        mView->SetActiveFiltersModel(nullptr);
}

void ActiveFiltersModel::Bind(PresetBrowserController* controller, IActiveFiltersView* view)
{
    if (mView != nullptr && mView != view)
        mView->SetActiveFiltersModel(nullptr);
    mController = controller;
    mView = view;
    if (mView != nullptr)
        mView->SetActiveFiltersModel(this);
}

void ActiveFiltersModel::ClearView()
{
    if (mView != nullptr)
        mView->SetActiveFiltersModel(nullptr);
    mView = nullptr;
}

void ActiveFiltersModel::OnViewDeleted(const IActiveFiltersView* view)
{
    if (view != nullptr && view == mView)
        mView = nullptr;
}

SmartFilledController* ActiveFiltersModel::FilterOf(std::int64_t code) const
{
    const BrowserFilterRow* row = FilterRowOfCategory(code);
    if (mController == nullptr || row == nullptr)
        return nullptr;
    return &mController->GetFilter(row->mFilter);
}

bool ActiveFiltersModel::AddEntry(ActiveFilterEntry entry)
{
    const bool present = std::any_of(mEntries.begin(), mEntries.end(),
                                     [&entry](const ActiveFilterEntry& e)
                                     { return e.mCode == entry.mCode && e.mName == entry.mName; });
    if (present)
        return false;
    mEntries.push_back(std::move(entry));
    return true;
}

void ActiveFiltersModel::RunRemoval(const ActiveFilterEntry& entry)
{
    SmartFilledController* filter = FilterOf(entry.mCode);
    if (filter == nullptr)
        return;
    std::vector<std::string> selected = filter->GetSelectedNames();
    selected.erase(std::remove(selected.begin(), selected.end(), entry.mName), selected.end());
    filter->SetSelectedNames(selected, true);
}

void ActiveFiltersModel::RemoveEntry(std::size_t index, bool runAction)
{
    if (index >= mEntries.size())
        return;
    // A copy: the action may refresh the list under it.
    const ActiveFilterEntry entry = mEntries[index];
    if (runAction)
        RunRemoval(entry);
    if (index >= mEntries.size() || !(mEntries[index] == entry) || mEntries[index].mCode != entry.mCode)
        return;
    if (mEntries.size() == 1)
    {
        // The last chip closed: no filter value is left for the hardware to stand on.
        if (mController != nullptr)
            mController->StepBrowsingUpFromFilterValue();
        mEntries.clear();
    }
    else
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

void ActiveFiltersModel::RemoveAllEntries()
{
    while (!mEntries.empty())
        RemoveEntry(0, false);
}

void ActiveFiltersModel::RefreshCategory(SmartFilledController* filter, std::int64_t code)
{
    if (filter == nullptr)
        return;
    const std::vector<std::string> selected = filter->GetSelectedNames();
    const std::vector<std::string>& names = filter->GetNames();
    const auto contains = [](const std::vector<std::string>& list, const std::string& name)
    { return std::find(list.begin(), list.end(), name) != list.end(); };
    std::vector<std::size_t> removable;
    std::vector<ActiveFilterEntry> unavailable;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        const ActiveFilterEntry& entry = mEntries[i];
        if (entry.mCode != code)
            continue;
        if (!contains(names, entry.mName) || !contains(selected, entry.mName))
            removable.push_back(i);
        else if (filter->IsNameUnavailable(entry.mName))
            unavailable.push_back(entry);
    }
    std::sort(removable.rbegin(), removable.rend());
    for (const std::size_t index : removable)
        RemoveEntry(index, false);
    // Deselected once the list is walked: the removal may refresh the entries under it.
    for (const ActiveFilterEntry& entry : unavailable)
    {
        RunRemoval(entry);
        const auto left = std::find_if(mEntries.begin(), mEntries.end(),
                                       [&entry](const ActiveFilterEntry& e)
                                       { return e.mCode == entry.mCode && e.mName == entry.mName; });
        if (left != mEntries.end())
            RemoveEntry(static_cast<std::size_t>(left - mEntries.begin()), false);
    }
    for (const std::string& name : selected)
    {
        const bool deselected = std::any_of(unavailable.begin(), unavailable.end(),
                                            [&name](const ActiveFilterEntry& e) { return e.mName == name; });
        if (!deselected)
            AddEntry({filter->GetTitle(), name, code});
    }
}

void ActiveFiltersModel::Refresh()
{
    if (mController != nullptr)
        for (const BrowserFilter filter :
             FiltersByRank([](const BrowserFilterRow& row) { return row.mBarRank; }))
        {
            SmartFilledController& controller = mController->GetFilter(filter);
            // The variations count only while the browser shows their filter
            // (an instrument without variations hides it): no chip, and the
            // chips leave the value a hardware button chose there alone.
            if (filter == BrowserFilter::kVariations && !controller.mEnabled)
                continue;
            RefreshCategory(&controller, FilterRowOf(filter).mCategoryCode);
        }
    if (mView != nullptr)
        mView->SetActiveFilters(mEntries);
}

} // namespace Quenmar::JuceQuenmarLib
