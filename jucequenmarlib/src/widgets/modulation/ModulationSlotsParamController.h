#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DeclarativeCore/IViewControlled.h"

namespace Quenmar::JuceQuenmarLib
{

/// The parameter binding of the slot layout of the modulation routing:
/// every destination has `slots` slots, each an amount, a source selector
/// (step 0 none, step v source v - 1) and, in the layout with activation,
/// an activation switch; that layout also has one activation per source.
/// The element declares the first slot of each destination; the further
/// slots are the next ids. Message thread only.
class ModulationSlotsParamController : public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kAmount = 0,
        kSource = 1,
        kActivation = 2,
    };

    /// ids and titles: the element's binding. A count other than 2 ×
    /// destinations or sources + 3 × destinations, or a declared role left
    /// unbound, raises CException.
    ModulationSlotsParamController(DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids,
                                   const std::vector<std::string>& titles, std::size_t destinations,
                                   std::size_t sources, std::size_t slots,
                                   DeclarativeUI::IParameterControllerGenerator* generator);

    /// The role names in binding order: the declared ones, then the derived slots.
    static std::vector<std::string> RoleNames(std::size_t destinations, std::size_t sources,
                                              std::size_t slots, bool withActivation);

    bool HasActivation() const { return mWithActivation; }
    std::size_t GetSlotDestinationCount() const { return mDestinations; }
    std::size_t GetSlotSourceCount() const { return mSources; }
    std::size_t GetSlotsPerDestination() const { return mSlots; }

    /// The binding position of a role of slot `slot` of `destination`.
    std::size_t SlotPosition(std::size_t slot, std::size_t destination, Role role) const;
    /// The binding position of a source's activation (layout with activation).
    std::size_t SourceActivationPosition(std::size_t source) const { return source; }
    /// The parameter id at a slot role; -1 for a role the layout does not have.
    int SlotParamId(std::size_t slot, std::size_t destination, Role role) const;
    /// The normalized value of a slot role's parameter (0 when unbound).
    float SlotValue(std::size_t slot, std::size_t destination, Role role) const;
    /// The source step of a slot: 0 none, v source v - 1.
    int SlotSourceStep(std::size_t slot, std::size_t destination) const;
    /// Writes a slot role as a musician's edit: one host gesture, begin, the value, end.
    void SetSlotValue(std::size_t slot, std::size_t destination, Role role, float value);

    /// Finds the slot whose amount parameter is `amountId`.
    bool FindSlotOfAmount(int amountId, std::size_t& slot, std::size_t& destination) const;

private:
    static ParamListArgs MakeArgs(DeclarativeUI::IViewOwner* owner, const std::vector<int>& ids,
                                  const std::vector<std::string>& titles, std::size_t destinations,
                                  std::size_t sources, std::size_t slots,
                                  DeclarativeUI::IParameterControllerGenerator* generator);

    std::size_t mDestinations;
    std::size_t mSources;
    std::size_t mSlots;
    bool mWithActivation;
};

} // namespace Quenmar::JuceQuenmarLib
