#include "actions/ModulationManagerState.h"

#include "widgets/modulation/ModulationIndex.h"

namespace Quenmar::JuceQuenmarLib
{

namespace Index = ModulationIndex;

int ModulationManagerState::GetPairParamId(int first, std::size_t source, std::size_t destination,
                                           std::size_t sources, std::size_t destinations)
{
    return Index::PairParamId(first, source, destination, sources, destinations, "ModulationManager");
}

ModulationManagerState::Reaction ModulationManagerState::OnCurrentSourceChanged(int count, float value)
{
    mCurrentSource = Index::ItemOf(count, value);
    Reaction reaction;
    reaction.clearOther = mCurrentSource != kNone && mCurrentDestination != kNone;
    // The written 0 comes back as a destination change, which clears the destination.
    if (reaction.clearOther)
        mCurrentDestination = kNone;
    reaction.focusedSrcSignal = static_cast<int>(mCurrentSource + 1);
    return reaction;
}

ModulationManagerState::Reaction ModulationManagerState::OnCurrentDestinationChanged(int count, float value)
{
    mCurrentDestination = Index::ItemOf(count, value);
    Reaction reaction;
    if (mCurrentDestination == kNone)
        return reaction;
    mHoveredDestination = kNone;
    reaction.clearOther = mCurrentSource != kNone;
    if (reaction.clearOther)
    {
        mCurrentSource = kNone;
        reaction.focusedSrcSignal = 0;
    }
    return reaction;
}

std::int64_t ModulationManagerState::GetFocusedSource() const
{
    if (mHoveredSource != kNone)
        return mHoveredSource;
    if (mExternalSource != kNone)
        return mExternalSource;
    return mCurrentSource;
}

std::int64_t ModulationManagerState::GetShownDestination() const
{
    return mCurrentDestination != kNone ? mCurrentDestination : mHoveredDestination;
}

int ModulationManagerState::GetHoveredDestSignal() const
{
    if (mHoveredDestination != kNone && mCurrentDestination == kNone)
        return static_cast<int>(mHoveredDestination + 1);
    return 0;
}

} // namespace Quenmar::JuceQuenmarLib
