#include "Midi/MidiAssignable.h"

#include "Midi/IMidiAssignmentManager.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void MidiAssignable::Init(IController& controller)
{
    controller.SetMidiAssignable(this);
    mAssignable = mParent != nullptr && controller.IsMidiAssignable();
    const int paramId = controller.GetAssignableParamId();
    if (mManager != nullptr)
    {
        const auto all = mManager->GetControllersAssignedToParam(paramId, false, false);
        if (all.empty())
        {
            mSlot = {kNoController, kNoController};
        }
        else
        {
            // A slot shared with other parameters is shown only when the parameter has no other;
            // with only shared slots the slot shown so far stays.
            const auto shared = mManager->GetControllersAssignedToParam(paramId, false, true);
            if (shared.empty())
            {
                mSlot = all.front();
            }
            else
            {
                const auto own =
                    std::find_if(all.begin(), all.end(),
                                 [&shared](const Slot& slot)
                                 { return std::find(shared.begin(), shared.end(), slot) == shared.end(); });
                if (own != all.end())
                    mSlot = *own;
            }
        }
    }
    if (mAssignable)
        mParent->RepaintForAssignment();
    mRealTimeMidi = controller.IsRealTimeMidi();
    mParamTransferTarget = controller.IsParamTransferTarget();
    mMacroMappable = controller.IsMacroMappable();
    mBSelected = false;
    mLearnSelected = false;
}

void MidiAssignable::SetModeActive(Mode mode, bool active)
{
    switch (mode)
    {
    case Mode::A:
        mModeAActive = active;
        break;
    case Mode::B:
        mModeBActive = active;
        break;
    case Mode::C:
        mModeCActive = active;
        break;
    }
}

bool MidiAssignable::IsModeActive(Mode mode) const
{
    switch (mode)
    {
    case Mode::A:
        return mModeAActive;
    case Mode::B:
        return mModeBActive;
    case Mode::C:
        return mModeCActive;
    }
    return false;
}

bool MidiAssignable::IsAnyModeActive() const
{
    return mLearnActive || mModeAActive || mModeBActive || mModeCActive;
}

std::uint32_t MidiAssignable::GetOverlayColour() const
{
    std::uint32_t colour = kNoColour;
    if ((mParent != nullptr && !mParent->IsEnabledForAssignment()) || !IsAnyModeActive())
        return colour;
    // Later rules win.
    if (mParamTransferTarget && (mModeAActive || mModeBActive))
        colour = (mBSelected || mBMarked) ? kAssignedColour : kUnassignedColour;
    if (mAssignable && mLearnActive)
        colour = mSlot.first == kNoController ? kUnassignedColour : kAssignedColour;
    if (mMacroMappable && mModeCActive)
        colour = (mCSelected || mCMarked) ? kAssignedColour : kUnassignedColour;
    return colour;
}

bool MidiAssignable::IsInAssignmentState() const
{
    return (mAssignable && mLearnActive) || (mParamTransferTarget && (mModeAActive || mModeBActive)) ||
           (mMacroMappable && mModeCActive);
}

bool MidiAssignable::ShowsOverlay() const
{
    return mManager != nullptr && mParent != nullptr && mParent->IsEnabledForAssignment() &&
           IsAnyModeActive();
}

} // namespace Quenmar::JuceQuenmarLib
