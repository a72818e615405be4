#include "wrapperlib/src/Macros/Modulation/ModulationManager.h"

#include "DeclarativeCore/IViewControlled.h"
#include "widgets/sliders/features/ModulationManagerDest.h"

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::ModulationManagerDest;
using JuceQuenmarLib::DeclarativeUI::IViewControlled;

ModulationManager::ModulationManager(PairLookup lookup) : mLookup(std::move(lookup)) {}

int ModulationManager::Register(juce::Component& component)
{
    auto* destination = dynamic_cast<ModulationManagerDest*>(&component);
    if (destination == nullptr)
        return -1;
    const std::size_t index = mDestinations.size();
    mDestinations.emplace_back(&component);
    destination->SetDestinationIndex(index);
    Update(component, *destination, index);
    return static_cast<int>(index);
}

void ModulationManager::SelectSource(int source)
{
    mSource = source;
    for (std::size_t index = 0; index < mDestinations.size(); ++index)
        if (juce::Component* component = mDestinations[index].getComponent())
            if (auto* destination = dynamic_cast<ModulationManagerDest*>(component))
                Update(*component, *destination, index);
}

void ModulationManager::Update(juce::Component& component, ModulationManagerDest& destination,
                               std::size_t index) const
{
    auto* view = dynamic_cast<IViewControlled*>(&component);
    if (mSource == kNoSource || view == nullptr || !mLookup)
    {
        destination.SetModulationActive(false);
        return;
    }
    const Pair pair = mLookup(mSource, index);
    const int amountIndex = destination.GetAmountParamIndex();
    if (pair.amountId == -1 || amountIndex < 0)
    {
        destination.SetModulationActive(false);
        return;
    }
    view->SetParamIdAtIdx(static_cast<std::size_t>(amountIndex), pair.amountId);
    view->UpdateViewFromModel(pair.amountId);
    const int activatedIndex = destination.GetActivatedParamIndex();
    if (pair.activatedId != -1 && activatedIndex >= 0)
    {
        view->SetParamIdAtIdx(static_cast<std::size_t>(activatedIndex), pair.activatedId);
        view->UpdateViewFromModel(pair.activatedId);
    }
    const bool assigned =
        pair.assigned.has_value()
            ? *pair.assigned
            : view->GetParameterController(pair.amountId).GetValue() != destination.GetNeutralAmount();
    destination.SetModulationActive(assigned);
}

} // namespace Quenmar::WrapperLib
