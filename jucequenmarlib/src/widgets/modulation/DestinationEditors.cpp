#include "widgets/modulation/DestinationEditors.h"

#include <functional>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "widgets/modulation/ModulationIndex.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kNeutralAmount = 0.5f;

} // namespace

DestinationEditorWithSlots::DestinationEditorWithSlots(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared,
                                                       const std::vector<int>& ids,
                                                       const std::vector<std::string>& titles)
    : DestinationEditorBase(node, name, shared),
      SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      ModulationSlotsParamController(this, ids, titles, nbDest, nbSrc, srcLimit,
                                     shared.GetParamControllerGenerator())
{
}

std::vector<DestinationEntry> DestinationEditorWithSlots::GetModulatedDestinations(int source)
{
    std::vector<DestinationEntry> entries;
    for (std::size_t k = 0; k < GetSlotDestinationCount(); ++k)
        for (std::size_t i = 0; i < GetSlotsPerDestination(); ++i)
        {
            const int step = SlotSourceStep(i, k);
            if (step == 0 || SlotValue(i, k, kAmount) == kNeutralAmount || step - 1 != source)
                continue;
            entries.push_back(MakeEntry(SlotParamId(i, k, kAmount), SlotParamId(i, k, kActivation),
                                        static_cast<unsigned int>(k)));
        }
    return entries;
}

int DestinationEditorWithSlots::GetSourceActivationParam(int source)
{
    if (!HasActivation() || source < 0 || static_cast<std::size_t>(source) >= GetSlotSourceCount())
        return -1;
    return GetParamList().at(SourceActivationPosition(static_cast<std::size_t>(source)));
}

const std::vector<std::string>& ModulationMatrixParamController::RoleNames()
{
    static const std::vector<std::string> kRoles = {
        "first-amount",    "first-activated", "first-curve",    "first-source-activated",   "first-min-range",
        "first-max-range", "dest-names",      "preset-loading", "__internal-param-getter__"};
    return kRoles;
}

ModulationMatrixParamController::ModulationMatrixParamController(
    DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids, const std::vector<std::string>& titles,
    DeclarativeUI::IParameterControllerGenerator* generator)
    : IViewControlledWithParamList({RoleNames(), titles, ids, generator}, owner)
{
}

int ModulationMatrixParamController::GetPairParamId(Role role, int source, int destination) const
{
    if (source < 0 || destination < 0)
        return -1;
    return ModulationIndex::PairParamId(RoleId(role), static_cast<std::size_t>(source),
                                        static_cast<std::size_t>(destination), mSources, mDestinations,
                                        "ModulationMatrixParamController");
}

float ModulationMatrixParamController::ReadThroughGetter(int paramId)
{
    SetParamIdAtIdx(kParamGetter, paramId);
    if (GetEntry(kParamGetter).controller == nullptr)
        return kNeutralAmount;
    UpdateViewFromModel(paramId);
    return GetParamControllerAtIdx(kParamGetter).GetValue();
}

DestinationEditorWithMatrix::DestinationEditorWithMatrix(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared,
                                                         const std::vector<int>& ids,
                                                         const std::vector<std::string>& titles)
    : DestinationEditorBase(node, name, shared),
      SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      ModulationMatrixParamController(this, ids, titles, shared.GetParamControllerGenerator())
{
    SetMatrixSize(nbDest, nbSrc);
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    if (XMLUtils::GetBoolAttribute("allow-hiding-dests", &node, style, false, shared.GetDoubleConstants()))
    {
        mHidden.assign(nbDest, 0);
        RegisterSlot<int, int>("HideDest", std::function<void(int, int)>(
                                               [this](int destination, int hidden)
                                               {
                                                   if (destination >= 0 &&
                                                       static_cast<std::size_t>(destination) < mHidden.size())
                                                       mHidden[static_cast<std::size_t>(destination)] =
                                                           hidden != 0 ? 1 : 0;
                                               }));
    }
    if (RoleId(kDestNames) != -1 && GetEntry(kDestNames).controller != nullptr)
        SetDestinationNames(GetParamControllerAtIdx(kDestNames).GetTextArray());
}

std::vector<DestinationEntry> DestinationEditorWithMatrix::GetModulatedDestinations(int source)
{
    std::vector<DestinationEntry> entries;
    for (unsigned int d = 0; d < nbDest; ++d)
    {
        if (d < mHidden.size() && mHidden[d] != 0)
            continue;
        const int amount = GetPairParamId(kFirstAmount, source, static_cast<int>(d));
        if (amount == -1)
            continue;
        if (ReadThroughGetter(amount) == kNeutralAmount || d >= GetDestinationNames().size())
            continue;
        entries.push_back(MakeEntry(amount, GetPairParamId(kFirstActivated, source, static_cast<int>(d)), d));
    }
    return entries;
}

int DestinationEditorWithMatrix::GetSourceActivationParam(int source)
{
    const int first = RoleId(kFirstSourceActivated);
    return first == -1 ? -1 : first + source;
}

} // namespace Quenmar::JuceQuenmarLib
