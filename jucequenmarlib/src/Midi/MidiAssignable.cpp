#include "Midi/MidiAssignable.h"

#include "Midi/IMidiAssignmentManager.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

/// The first controller that the current configuration assigns to the parameter.
std::int32_t FirstAssignedController(const IMidiAssignmentManager* manager, int paramId)
{
    if (manager == nullptr || paramId < 0)
        return MidiAssignable::kNoController;
    const auto slots = manager->GetControllersAssignedToParam(paramId, false, false);
    return slots.empty() ? MidiAssignable::kNoController : slots.front().first;
}

} // namespace

void MidiAssignable::Init(IController& controller)
{
    controller.SetMidiAssignable(this);
    mAssignable = mParent != nullptr && controller.IsMidiAssignable();
    mAssignedController = FirstAssignedController(mManager, controller.GetAssignableParamId());
    mRealTimeMidi = controller.IsRealTimeMidi();
    mParamTransferTarget = controller.IsParamTransferTarget();
    mMacroMappable = controller.IsMacroMappable();
    if (mAssignable)
        mParent->RepaintForAssignment();
}

} // namespace Quenmar::JuceQuenmarLib
