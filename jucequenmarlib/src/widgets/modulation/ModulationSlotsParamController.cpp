#include "widgets/modulation/ModulationSlotsParamController.h"

#include "DeclarativeCore/IViewOwner.h"
#include "error/CException.h"
#include "widgets/modulation/ModulationIndex.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr std::size_t kRolesWithActivation = 3;
constexpr std::size_t kRolesWithoutActivation = 2;

bool DeclaresActivation(std::size_t count, std::size_t destinations, std::size_t sources)
{
    return count == sources + kRolesWithActivation * destinations &&
           count != kRolesWithoutActivation * destinations;
}

std::string Prefix(std::size_t destination)
{
    return "dest" + std::to_string(destination) + "-";
}

std::vector<std::string> DeclaredRoles(std::size_t destinations, std::size_t sources, bool withActivation)
{
    std::vector<std::string> roles;
    if (withActivation)
        for (std::size_t source = 0; source < sources; ++source)
            roles.push_back("src" + std::to_string(source) + "-activated");
    for (std::size_t destination = 0; destination < destinations; ++destination)
    {
        roles.push_back(Prefix(destination) + "amount-first");
        roles.push_back(Prefix(destination) + "src-first");
        if (withActivation)
            roles.push_back(Prefix(destination) + "activated-first");
    }
    return roles;
}

std::string NameOfOwner(const DeclarativeUI::IViewOwner* owner)
{
    return owner != nullptr ? owner->GetViewOwnerName() : std::string("ModulationSlotsParamController");
}

} // namespace

std::vector<std::string> ModulationSlotsParamController::RoleNames(std::size_t destinations,
                                                                   std::size_t sources, std::size_t slots,
                                                                   bool withActivation)
{
    std::vector<std::string> roles = DeclaredRoles(destinations, sources, withActivation);
    for (std::size_t slot = 1; slot < slots; ++slot)
        for (std::size_t destination = 0; destination < destinations; ++destination)
        {
            const std::string index = std::to_string(slot);
            roles.push_back(Prefix(destination) + "INTERNAL-amount-" + index);
            roles.push_back(Prefix(destination) + "INTERNAL-src-" + index);
            if (withActivation)
                roles.push_back(Prefix(destination) + "INTERNAL-bypass-" + index);
        }
    return roles;
}

DeclarativeUI::IViewControlledWithParamList::ParamListArgs
ModulationSlotsParamController::MakeArgs(DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids,
                                         const std::vector<std::string>& titles, std::size_t destinations,
                                         std::size_t sources, std::size_t slots,
                                         DeclarativeUI::IParameterControllerGenerator* generator)
{
    const std::size_t withoutCount = kRolesWithoutActivation * destinations;
    const std::size_t withCount = sources + kRolesWithActivation * destinations;
    if (ids.size() != withoutCount && ids.size() != withCount)
        QUENMAR_THROW("[ModulationSlotsParamController] Must declare " + std::to_string(withoutCount) +
                      " or  " + std::to_string(withCount) + " param ids");
    const bool withActivation = DeclaresActivation(ids.size(), destinations, sources);
    const std::vector<std::string> declared = DeclaredRoles(destinations, sources, withActivation);
    std::vector<int> ordered = BuildParamIds(owner, declared.size(), declared, ids, titles);
    for (std::size_t position = 0; position < ordered.size(); ++position)
        if (ordered[position] == -1)
            QUENMAR_THROW(NameOfOwner(owner) + ": Missing required parameter " + declared[position]);

    const std::size_t base = withActivation ? sources : 0;
    const std::size_t stride = withActivation ? kRolesWithActivation : kRolesWithoutActivation;
    for (std::size_t slot = 1; slot < slots; ++slot)
        for (std::size_t destination = 0; destination < destinations; ++destination)
            for (std::size_t role = 0; role < stride; ++role)
                ordered.push_back(ordered[base + destination * stride + role] + static_cast<int>(slot));

    ParamListArgs args;
    args.roleNames = RoleNames(destinations, sources, slots, withActivation);
    args.titles = args.roleNames;
    args.ids = ordered;
    args.generator = generator;
    return args;
}

ModulationSlotsParamController::ModulationSlotsParamController(
    DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids, const std::vector<std::string>& titles,
    std::size_t destinations, std::size_t sources, std::size_t slots,
    DeclarativeUI::IParameterControllerGenerator* generator)
    : IViewControlledWithParamList(MakeArgs(owner, ids, titles, destinations, sources, slots, generator),
                                   owner),
      mDestinations(destinations), mSources(sources), mSlots(slots),
      mWithActivation(DeclaresActivation(ids.size(), destinations, sources))
{
}

std::size_t ModulationSlotsParamController::SlotPosition(std::size_t slot, std::size_t destination,
                                                         Role role) const
{
    const std::size_t base = mWithActivation ? mSources : 0;
    const std::size_t stride = mWithActivation ? kRolesWithActivation : kRolesWithoutActivation;
    return base + (destination + slot * mDestinations) * stride + role;
}

int ModulationSlotsParamController::SlotParamId(std::size_t slot, std::size_t destination, Role role) const
{
    if ((role == kActivation && !mWithActivation) || slot >= mSlots || destination >= mDestinations)
        return -1;
    return GetParamList().at(SlotPosition(slot, destination, role));
}

float ModulationSlotsParamController::SlotValue(std::size_t slot, std::size_t destination, Role role) const
{
    const int id = SlotParamId(slot, destination, role);
    if (id == -1)
        return 0.0f;
    const std::size_t position = SlotPosition(slot, destination, role);
    if (GetEntry(position).controller == nullptr)
        return 0.0f;
    return GetParamControllerAtIdx(position).GetValue();
}

int ModulationSlotsParamController::SlotSourceStep(std::size_t slot, std::size_t destination) const
{
    const int id = SlotParamId(slot, destination, kSource);
    const std::size_t position = SlotPosition(slot, destination, kSource);
    if (id == -1 || GetEntry(position).controller == nullptr)
        return 0;
    const DeclarativeUI::IParameterController& controller = GetParamControllerAtIdx(position);
    const int count =
        controller.GetNbValues() > 0 ? controller.GetNbValues() : static_cast<int>(mSources) + 1;
    return ModulationIndex::StepOf(count, controller.GetValue());
}

void ModulationSlotsParamController::SetSlotValue(std::size_t slot, std::size_t destination, Role role,
                                                  float value)
{
    const int id = SlotParamId(slot, destination, role);
    if (id == -1 || GetEntry(SlotPosition(slot, destination, role)).controller == nullptr)
        return;
    DeclarativeUI::IParameterController& controller =
        GetParamControllerAtIdx(SlotPosition(slot, destination, role));
    controller.BeginEdit();
    controller.SetValue(value, true);
    controller.EndEdit();
}

bool ModulationSlotsParamController::FindSlotOfAmount(int amountId, std::size_t& slot,
                                                      std::size_t& destination) const
{
    for (std::size_t s = 0; s < mSlots; ++s)
        for (std::size_t d = 0; d < mDestinations; ++d)
            if (SlotParamId(s, d, kAmount) == amountId)
            {
                slot = s;
                destination = d;
                return true;
            }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
