#include "widgets/modulation/SourceEditorWithSlots.h"

#include "DeclarativeCore/SShared.h"
#include "widgets/modulation/ModulationIndex.h"

namespace Quenmar::JuceQuenmarLib
{

SourceEditorWithSlots::SourceEditorWithSlots(const rapidxml::xml_node<>& node, const std::string& name,
                                             DeclarativeUI::SShared& shared, const std::vector<int>& ids,
                                             const std::vector<std::string>& titles)
    : SourceEditorBase(node, name, shared),
      SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      ModulationSlotsParamController(this, ids, titles, nbDest, nbSrc, srcLimit,
                                     shared.GetParamControllerGenerator())
{
}

std::vector<ModulationAssignment> SourceEditorWithSlots::GetAssignedSources(int destination)
{
    std::vector<ModulationAssignment> assigned;
    if (destination < 0 || static_cast<std::size_t>(destination) >= GetSlotDestinationCount())
        return assigned;
    const auto d = static_cast<std::size_t>(destination);
    for (std::size_t slot = 0; slot < GetSlotsPerDestination(); ++slot)
    {
        const int step = SlotSourceStep(slot, d);
        if (step == 0 || SlotValue(slot, d, kAmount) == kNeutralAmount)
            continue;
        ModulationAssignment record;
        record.source = static_cast<std::uint8_t>(step - 1);
        record.amountId = SlotParamId(slot, d, kAmount);
        assigned.push_back(record);
    }
    return assigned;
}

std::optional<int> SourceEditorWithSlots::AssignSource(int source, int destination)
{
    if (destination < 0 || static_cast<std::size_t>(destination) >= GetSlotDestinationCount())
        return std::nullopt;
    const auto d = static_cast<std::size_t>(destination);
    for (std::size_t slot = 0; slot < GetSlotsPerDestination(); ++slot)
    {
        if (SlotSourceStep(slot, d) != 0 && SlotValue(slot, d, kAmount) != kNeutralAmount)
            continue;
        const float step = nbSrc == 0 ? 0.0f : static_cast<float>(source + 1) / static_cast<float>(nbSrc);
        SetSlotValue(slot, d, kSource, step);
        SetSlotValue(slot, d, kAmount, kTentativeAmount);
        return SlotParamId(slot, d, kAmount);
    }
    return std::nullopt;
}

void SourceEditorWithSlots::ResetAmount(int amountId)
{
    std::size_t slot = 0;
    std::size_t destination = 0;
    if (!FindSlotOfAmount(amountId, slot, destination))
        return;
    SetSlotValue(slot, destination, kAmount, kNeutralAmount);
    SetSlotValue(slot, destination, kSource, 0.0f);
}

} // namespace Quenmar::JuceQuenmarLib
