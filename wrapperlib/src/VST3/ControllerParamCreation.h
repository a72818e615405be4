#pragma once

#include "wrapperlib/src/VST3/ControllerDescriptionFiles.h"
#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerTypes.h"
#include "wrapperlib/src/VST3/EditPathPorts.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <functional>
#include <memory>

namespace Quenmar::WrapperLib
{

/// What ControllerParamCreation is given at construction.
struct ParamCreationPorts
{
    /// The instance's parameters as the actions files read them.
    IParamManager& mParamManager;
    EngineSwapControl::SlotBank& mSlots;
    /// The bank a state is loaded into before it goes live.
    EngineSwapControl::SlotBank& mAltSlots;
    const IDescriptionFiles& mFiles;
    /// A live slot's instrument changed: this instance's display changes of the slot go.
    std::function<void(uint32_t slot)> mClearSlotOverrides;
    /// Builds a slot's samples manager from a "samplesmanager" element (pending: for the loaded bank).
    std::function<std::unique_ptr<IParamAction>(const ActionNode&, ActionRegistry&, uint32_t slot,
                                                bool pending)>
        mMakeSamplesManager;
};

/// Creating a slot's parameters from its instrument's descriptors and reading
/// its parameter-actions file.
///
/// Threads: the message thread or the preset loader (one at a time).
class ControllerParamCreation : public ISlotParameterMaker,
                                public ILifecycleParamCreation,
                                public ISlotActionsReader
{
public:
    explicit ControllerParamCreation(ParamCreationPorts ports);

    /// Creates the slot's parameters from its instrument's descriptors; true.
    bool CreateParameters(const SlotData& slotData, IParametersModifier::ReservedIdTableSet& tables,
                          uint32_t instrumentId) override;
    /// Reads the slot's parameter-actions file into its action set (the stem
    /// followed by "_actions.xml"; slot 0 uses the product's file). Throws
    /// CException on a malformed file (the reader logs it).
    void LoadActions(const SlotData& slotData, const std::string& stem) override;

private:
    ParamCreationPorts mPorts;
};

} // namespace Quenmar::WrapperLib
