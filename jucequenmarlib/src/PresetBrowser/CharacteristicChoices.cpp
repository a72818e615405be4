#include "PresetBrowser/CharacteristicChoices.h"

#include <algorithm>
#include <set>

namespace Quenmar::JuceQuenmarLib
{

CharacteristicChoices::CharacteristicChoices(const std::string& category)
{
    FilterSetup setup;
    setup.mTitle = category;
    setup.mSortNames = false;
    setup.mMultiSelect = true;
    Init(setup, nullptr);
}

void CharacteristicChoices::Bind(ISmartFilledView* view)
{
    if (view == nullptr)
        return;
    view->SetFilterController(this);
    AddView(view);
}

void CharacteristicChoices::SetChoices(const std::vector<std::string>& names)
{
    mNames = names;
    for (auto chosen = mSelected.begin(); chosen != mSelected.end();)
        chosen = IsOffered(*chosen) ? std::next(chosen) : mSelected.erase(chosen);
    // Every offered name can be chosen: none is dimmed as finding no preset.
    SetMatchingNamesFromList(mNames);
}

void CharacteristicChoices::ChooseAmong(const std::vector<std::string>& names)
{
    const std::set<std::string> wanted(names.begin(), names.end());
    std::vector<std::string> chosen;
    std::copy_if(mNames.begin(), mNames.end(), std::back_inserter(chosen),
                 [&wanted](const std::string& name) { return wanted.count(name) != 0; });
    mSelected = std::set<std::string>(chosen.begin(), chosen.end());
    RefreshViews();
}

std::vector<std::string> CharacteristicChoices::GetChosenNames() const
{
    std::vector<std::string> chosen;
    std::copy_if(mNames.begin(), mNames.end(), std::back_inserter(chosen),
                 [this](const std::string& name) { return mSelected.count(name) != 0; });
    return chosen;
}

void CharacteristicChoices::SetChosen(const std::string& name, bool chosen)
{
    if (!IsOffered(name) || IsChosen(name) == chosen)
        return;
    if (chosen)
        mSelected.insert(name);
    else
        mSelected.erase(name);
    RefreshViews();
}

bool CharacteristicChoices::IsOffered(const std::string& name) const
{
    return std::find(mNames.begin(), mNames.end(), name) != mNames.end();
}

} // namespace Quenmar::JuceQuenmarLib
