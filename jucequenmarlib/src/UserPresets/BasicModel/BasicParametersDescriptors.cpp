#include "UserPresets/BasicModel/BasicParametersDescriptors.h"

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

void BasicParameterRecord::SetData(const std::uint8_t* source, std::size_t length)
{
    mHasData = true;
    if (source == nullptr)
        mData.assign(length, 0);
    else
        mData.assign(source, source + length);
}

std::string BasicParameterRecord::GetDataAsText() const
{
    return {mData.begin(), mData.end()};
}

const BasicParameterRecord& BasicParametersDescriptors::Find(unsigned id) const
{
    const auto found = mParameters.find(id);
    return found == mParameters.end() ? mDefault : found->second;
}

void BasicParametersDescriptors::Notify(unsigned id)
{
    // A copy: a view may drop itself while it is told.
    const std::set<DeclarativeUI::IViewControlled*> views = mParameters.at(id).mViews;
    for (DeclarativeUI::IViewControlled* view : views)
        view->UpdateViewFromModel(static_cast<int>(id));
}

void BasicParametersDescriptors::SetValue(unsigned id, float value, bool notify)
{
    const auto found = mParameters.find(id);
    if (found == mParameters.end())
        return;
    found->second.mValue = value;
    if (notify)
        Notify(id);
}

void BasicParametersDescriptors::SetData(unsigned id, const std::uint8_t* source, std::size_t length,
                                         bool notify)
{
    const auto found = mParameters.find(id);
    if (found == mParameters.end())
        return;
    found->second.SetData(source, length);
    if (notify)
        Notify(id);
}

void BasicParametersDescriptors::AddView(unsigned id, DeclarativeUI::IViewControlled* view)
{
    if (const auto found = mParameters.find(id); found != mParameters.end())
        found->second.mViews.insert(view);
}

void BasicParametersDescriptors::RemoveView(unsigned id, DeclarativeUI::IViewControlled* view)
{
    if (const auto found = mParameters.find(id); found != mParameters.end())
        found->second.mViews.erase(view);
}

} // namespace Quenmar::JuceQuenmarLib
