// The instance's macro mappings: the mapping manager's life beside the
// instance, the edits that macros and mapped parameters follow, the part
// transfer marks, and the parameter a host gesture goes to.
#include "wrapperlib/src/VST3/ControllerMappings.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeRoute.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "Midi/MidiConfigManager.h"
#include "Preset/PresetManager.h"
#include "log/CLog.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

namespace Quenmar::WrapperLib
{

namespace
{
/// Entry controls whose edits re-base their entry's target.
constexpr uint32_t kEntryControlBits =
    MappingFlags::kIsMappingAmountParam | MappingFlags::kIsMappingAmountEnvParam |
    MappingFlags::kIsMappingMinValueParam | MappingFlags::kIsMappingMaxValueParam;
/// Entry controls whose host gestures go to their entry's target.
constexpr uint32_t kGestureToTargetBits = MappingFlags::kIsMappingAmountEnvParam |
                                          MappingFlags::kIsMappingMinValueParam |
                                          MappingFlags::kIsMappingMaxValueParam;
} // namespace

ControllerMappings::ControllerMappings(const Ports& ports) : mPorts(ports) {}

ControllerMappings::~ControllerMappings() = default;

ParamMappingMgr& ControllerMappings::GetMappingManager()
{
    if (mMappings == nullptr)
        mMappings = std::make_unique<ParamMappingMgr>(mPorts.mParamManager);
    return *mMappings;
}

bool ControllerMappings::IsPartButtonHeld(uint32_t part)
{
    return GetMappingManager().IsPartButtonHeld(part);
}

void ControllerMappings::SetRestoringState(bool on)
{
    GetMappingManager().SetRestoringState(on);
}

void ControllerMappings::LoadSlotMappings(uint32_t part)
{
    GetMappingManager().LoadSlotMappings(part);
}

void ControllerMappings::UnloadSlotMappings(uint32_t slot, bool rebaseSlot0Targets)
{
    GetMappingManager().UnloadSlot(slot, rebaseSlot0Targets);
}

void ControllerMappings::InitializeSlotMappings(uint32_t slot, uint32_t instrumentId)
{
    GetMappingManager().InitializeSlot(slot, instrumentId);
}

void ControllerMappings::CommitSlotMappings(uint32_t slot)
{
    GetMappingManager().CommitSlot(slot);
}

const IMappingQueries* ControllerMappings::GetMappingQueries() const
{
    return mMappings.get();
}

bool ControllerMappings::HasMacroAssignments() const
{
    return mMappings != nullptr && mMappings->HasAnyMacroMapped();
}

bool ControllerMappings::HasMacroAssignedToInternalParam() const
{
    return mMappings != nullptr && mMappings->HasMacroMappedToInternalParam();
}

bool ControllerMappings::IsSingleTargetMacro(const ParamDescriptor& descriptor)
{
    return (descriptor.mMappingFlags & MappingFlags::kMappable) != 0 && descriptor.mNbMapping == 1 &&
           descriptor.mMappedSlot == -1;
}

// ---- Life ----------------------------------------------------------------------------------------

bool ControllerMappings::PrepareMappings(uint32_t instrument)
{
    ParamMappingMgr& mappings = GetMappingManager();
    mappings.SetControllerNames(mControllerNames);
    mappings.SetUndoSystem(&mPorts.mHistory);
    // The macro panel selects a part for editing and reads the edited part through it.
    mappings.SetPresetManager(mPorts.mPresetManager.get());
    mappings.SetMidiAssignments(this);
    if (!mappings.Init(instrument))
        return false;
    mappings.InitializeSlot(0, instrument);
    mappings.CommitSlot(0);
    mEngineSide.store(&mappings, std::memory_order_release);
    return true;
}

void ControllerMappings::LoadInitialMappings()
{
    ParamMappingMgr& mappings = GetMappingManager();
    mappings.SetEnabled(true);
    mInitialMappingLoad = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mInitialMappingLoad};
    mappings.LoadSlotMappings(0);
}

void ControllerMappings::TerminateMappings()
{
    mEngineSide.store(nullptr, std::memory_order_release);
    if (mMappings != nullptr)
    {
        mMappings->Shutdown();
        mMappings->SetUndoSystem(nullptr);
        mMappings->SetPresetManager(nullptr);
        mMappings->SetMidiAssignments(nullptr);
    }
}

bool ControllerMappings::HasMidiAssignment(ParamId id) const
{
    const auto assignedIn = [this, id](bool fallback)
    {
        return !mPorts.mMidiAssignments
                    .GetControllersAssignedToParam(static_cast<int32_t>(id), fallback, false)
                    .empty();
    };
    // The user's own configuration, or the connected controller's.
    return assignedIn(false) || assignedIn(true);
}

bool ControllerMappings::IsParamMappedToHardware(ParamId id)
{
    return GetMappingManager().IsParamMappedToHardware(id);
}

bool ControllerMappings::GetParamMapping(ParamId id, int32_t& target)
{
    return GetMappingManager().GetParamMapping(id, target);
}

bool ControllerMappings::IsLoadingMappings() const
{
    return mInitialMappingLoad || (mMappings != nullptr && mMappings->IsLoading());
}

uint32_t ControllerMappings::GetControlledPartTab()
{
    return GetMappingManager().GetCurrentSlot();
}

void ControllerMappings::ChangeControlledPartTab(uint32_t from, uint32_t to)
{
    GetMappingManager().ChangeControllerTab(from, to);
}

// ---- Edits ---------------------------------------------------------------------------------------

void ControllerMappings::MarkPartTransfer(ParamId id, float value, const ParamDescriptor& descriptor)
{
    const ParamMappingMgr& mappings = GetMappingManager();
    if (mappings.GetAssignMode(0))
        return;
    const bool part1 = mappings.GetAssignMode(1);
    const bool part2 = mappings.GetAssignMode(2);
    if (!part1 && !part2)
        return;
    bool toggled = false;
    if (part1 && mPorts.mPartTransfer.TogglePartTransferParameter(1, descriptor.mName))
        toggled = true;
    if (part2 && mPorts.mPartTransfer.TogglePartTransferParameter(2, descriptor.mName))
        toggled = true;
    if (!toggled)
        return;
    const std::string state = value == 1.0f ? "On" : "Off";
    const std::string prefix = part1 && part2 ? "Part 1 & 2 : " : (part1 ? "Part 1 " : "Part 2 ");
    const BaseParameter* parameter = mPorts.mParams.FindParamInterface(id);
    const std::string title = parameter != nullptr ? parameter->GetTitle() : descriptor.mDisplayName;
    mPorts.mHardwareText.SendHardwareText(title + ":\n" + prefix + state);
    // Screen-reader announcements have no backend on this platform.
}

void ControllerMappings::SendHardwareText(const std::string& text)
{
    Log().Log("midi", LogLevel::Info, "Hardware text: ", text);
}

void ControllerMappings::PropagateMappings(int origin, ParamId id, const ParamValue& value,
                                           const ParamDescriptor& descriptor)
{
    if (!RouteOf(origin).mappings)
        return;
    ParamMappingMgr& mappings = GetMappingManager();
    if (mappings.IsLoading())
        return;
    for (const Slot& slot : mPorts.mSlots)
        if (slot.mLoading != 0)
            return;
    const uint32_t flags = descriptor.mMappingFlags;

    // A target moved by the user, the host or the engine keeps its value: its base follows.
    if ((flags & MappingFlags::kMappable) == 0 && value.IsFloat() &&
        (origin == OriginCode(ChangeOrigin::kHost) || origin == OriginCode(ChangeOrigin::kEngine) ||
         origin == OriginCode(ChangeOrigin::kMidiLearn) ||
         origin > OriginCode(ChangeOrigin::kMappingFollow) || mPorts.mHistory.IsPerformingUndoRedo()) &&
        mappings.IsOnMappingPage(id))
        mappings.OnTargetChanged(origin, id, value.GetFloat());

    if (flags == 0)
        return;
    if ((flags & MappingFlags::kMappable) != 0)
    {
        if (descriptor.mNbMapping == 1)
            mappings.EditSingleMappingControl(origin, id, value);
        else
            mappings.OnMacroEdited(id, value);
    }
    if ((flags & kEntryControlBits) != 0)
        mappings.OnMappingControlEdited(origin, id);
    if ((flags & MappingFlags::kIsMappingBaseValueParam) != 0)
        mappings.OnBaseValueParamEdited(origin, id, value);
    if ((flags & MappingFlags::kIsMappingTotalValueParam) != 0)
        mappings.OnTotalValueParamEdited(origin, id, value);
    if ((flags & MappingFlags::kIsMacroNameParam) != 0)
        mappings.OnMacroNameEdited(id);
    // The host or an undo step re-points an entry through its mapping parameter
    // (the manager's own writes have re-pointed it already; a restored state is
    // read once it is all in).
    if ((flags & MappingFlags::kIsMappingParam) != 0 && origin != OriginCode(ChangeOrigin::kProgram) &&
        !mappings.IsRestoringState())
        mappings.OnMappingParamEdited(id);
}

std::optional<ParamValue> ControllerMappings::GetEngineSendValue(int origin, ParamId id, uint32_t slot,
                                                                 const ParamValue& value)
{
    // A mapped part parameter edited by the user reaches its engine through the
    // mapping's own follow-up write.
    if (origin >= OriginCode(ChangeOrigin::kMappingAssign) && slot >= 1 && slot <= 3 &&
        GetMappingManager().IsOnMappingPage(id))
        return std::nullopt;
    const IEngineHost* engines = mPorts.mEngineHost.get();
    if (engines != nullptr && slot < IParametersModifier::kSlotCount &&
        (!engines->HasHandler(slot) || !engines->IsHandlerReady(slot)))
        return std::nullopt;
    if (slot < IParametersModifier::kSlotCount)
        if (const PolyLimiter* limiter = mPorts.mSlots[slot].mActionSet.mPolyLimiter.get())
            if (const auto overridden = limiter->GetOverride(id))
                return ParamValue(*overridden);
    return value;
}

int32_t ControllerMappings::GetHostParamId(ParamId id)
{
    if (id == kInvalidParamId)
        return -1;
    const ParamMappingMgr& mappings = GetMappingManager();
    const ParamDescriptor& descriptor = mPorts.mParams.GetDescriptor(id);
    int32_t chosen = -1;
    if (IsSingleTargetMacro(descriptor))
    {
        int32_t target = -1;
        if (mappings.GetParamMapping(id, target))
            chosen = target;
    }
    ParamId probe = id;
    if ((descriptor.mMappingFlags & kGestureToTargetBits) != 0)
    {
        const int32_t target =
            mappings.FindParamMapping(descriptor.mMappableParam, descriptor.mMappingIndex, SlotOfParamId(id));
        if (target != -1)
        {
            chosen = target;
            probe = static_cast<ParamId>(target);
        }
    }
    if ((probe & ~kInternalParamBit) >= kParamIdsPerSlot)
    {
        for (const auto& entry : mappings.GetMappingIndexForParam(probe))
            if (entry.mId != -1 && entry.mPage == -1)
                chosen = entry.mId;
    }
    return chosen != -1 ? chosen : static_cast<int32_t>(id);
}

} // namespace Quenmar::WrapperLib
