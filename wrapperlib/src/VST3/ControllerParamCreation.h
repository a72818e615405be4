#pragma once

#include "wrapperlib/src/VST3/ControllerSharedState.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"

namespace Quenmar::WrapperLib
{

/// Creating a slot's parameters from its instrument's descriptors and reading
/// its parameter-actions file.
///
/// Threads: the message thread or the preset loader (one at a time).
class ControllerParamCreation : private SharedControllerPart, public ISlotParameterMaker
{
public:
    ControllerParamCreation(BaseController& owner, ControllerSharedState& data);

    /// Creates the slot's parameters from its instrument's descriptors; true.
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                          uint32_t instrumentId) override;
    /// Reads the slot's parameter-actions file into its action set (the stem
    /// followed by "_actions.xml"; slot 0 uses the product's file). Throws
    /// CException on a malformed file (the reader logs it).
    void LoadActions(const SlotData& slotData, const std::string& stem);
};

} // namespace Quenmar::WrapperLib
