#include "PresetBrowser/ActiveFiltersModel.h"

#include "PresetBrowser/PresetBrowserController.h"

#include <initializer_list>

namespace Quenmar::JuceQuenmarLib
{

ActiveFiltersModel::~ActiveFiltersModel()
{
    // A bar that outlives the model must not report to it.
    if (mView != nullptr)
        mView->SetActiveFiltersModel(nullptr);
}

void ActiveFiltersModel::Bind(PresetBrowserController* controller, PresetBrowserController* soundStore,
                              IActiveFiltersView* view)
{
    if (mView != nullptr && mView != view)
        mView->SetActiveFiltersModel(nullptr);
    mController = controller;
    mSoundStore = soundStore;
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

void ActiveFiltersModel::Refresh()
{
    mEntries.clear();
    if (mController != nullptr)
    {
        PresetBrowserController& c = *mController;
        // The categories in the order the browser's filter panels show them.
        for (const SmartFilledController* filter : std::initializer_list<const SmartFilledController*>{
                 &c.GetVariationsFilter(), &c.GetTypesFilter(), &c.GetSubtypesFilter(),
                 &c.GetCharacteristicsFilter(), &c.GetPacksFilter(), &c.GetArtistsFilter(),
                 &c.GetDesignersFilter()})
            for (const std::string& name : filter->GetSelectedNames())
                mEntries.push_back({filter->GetTitle(), name});
    }
    if (mView != nullptr)
        mView->SetActiveFilters(mEntries);
}

} // namespace Quenmar::JuceQuenmarLib
