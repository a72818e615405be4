// The parts of a parameter edit beyond storing the value: the preset's
// modified mark, the MIDI channel change, and the steps that hardware
// controller values turn into.
#include "wrapperlib/src/VST3/ControllerEdits.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeRoute.h"
#include "wrapperlib/src/Params/VstParam.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "Midi/MidiControllerNames.h"
#include "Preset/PresetManager.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::WrapperLib
{

namespace
{
/// The value a relative controller sends at rest (64 / 127).
constexpr float kRelativeRest = 0.503937f;

} // namespace

ControllerEdits::ControllerEdits(const Ports& ports) : mPorts(ports) {}

// ---- Modified mark and MIDI channel -------------------------------------------------------

void ControllerEdits::MarkPresetModifiedByEdit(int origin, ParamId id, const ParamValue& value,
                                               const BaseParameter& parameter,
                                               const ParamDescriptor& descriptor, uint32_t slot)
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get();
    if (manager == nullptr)
        return;
    // A takeover preview changes nothing, so it marks nothing either.
    if (!RouteOf(origin).presetMark)
        return;
    if (origin == OriginCode(ChangeOrigin::kEngine) && descriptor.mUpdatePresetChangeFromEngine == 0)
        return;
    if (!descriptor.CanMarkPresetModified())
        return;
    if (manager->IsLoadingPreset() || mPorts.mMappings.IsLoadingMappings())
        return;
    for (const Slot& each : mPorts.mSlots)
        if (each.mLoading != 0)
            return;
    if (value == parameter.GetValue() && origin != OriginCode(ChangeOrigin::kHost))
        return;
    manager->OnParamModified(id, slot, descriptor.mSingleId);
}

void ControllerEdits::OnMidiChannelEdit(int origin, ParamId id)
{
    if (!RouteOf(origin).midiChannel)
        return;
    const auto channel = mPorts.mParams.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    if (!channel || *channel != id)
        return;
    if (const auto allSoundsOff = GetParamIdFromName(mPorts.mSlots[0].mInstrumentId, "VST3_CtrlAllSoundsOff"))
    {
        const ParamId off = MakeParamId(0, *allSoundsOff);
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), off, ParamValue(1.0f));
        mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), off, ParamValue(0.0f));
    }
    if (const auto first = mPorts.mParams.GetReservedParamId(ReservedParams::kKeyboardNote1, 0))
    {
        for (ParamId note = 0; note < 128; ++note)
            if (mPorts.mParams.FindVstParam(*first + note, mPorts.mSlotData.MakeSlotData(0, 0)) != nullptr ||
                IsInternalParamId(*first))
                mPorts.mParams.SetParamValueIfChanged(OriginCode(ChangeOrigin::kProgram), *first + note,
                                                      ParamValue(0.0f));
    }
}

// ---- Hardware controller steps --------------------------------------------------------------

std::pair<int32_t, float> ControllerEdits::DecodeControllerStep(ParamId id, float value)
{
    const std::string& controller = mPorts.mController.GetCurrentControllerName();
    // The generic controllers have absolute knobs.
    if (JuceQuenmarLib::MidiControllerNames::IsGenericController(controller))
    {
        // Per instance: another instance's knob positions are not ours.
        auto& last = mLastControllerValues;
        const auto found = last.find(id);
        if (found == last.end())
        {
            last.emplace(id, value);
            return {0, 0.0f};
        }
        const float previous = found->second;
        found->second = value;
        if (value > previous)
            return {1, 0.0f};
        if (value < previous)
            return {-1, 0.0f};
        return {value > 0.5f ? 1 : -1, 0.0f};
    }
    if (value == kRelativeRest || value == 0.0f)
        return {0, 0.0f};
    const auto position = static_cast<int32_t>(std::lround(value * 127.0f));
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, ParamValue(kRelativeRest));
    return ClampControllerStep(position - 64);
}

std::pair<int32_t, float> ControllerEdits::ClampControllerStep(int32_t delta)
{
    int32_t step = std::clamp(delta, -1, 1);
    if (mPorts.mController.GetCurrentControllerName() == "Pocketra mkII")
    {
        float& accumulator = mStepAccumulator;
        if ((accumulator > 0.0f && step < 0) || (accumulator < 0.0f && step > 0))
            accumulator = 0.0f;
        accumulator += static_cast<float>(step) * 0.2f;
        if (std::fabs(accumulator) >= 1.0f - 1e-4f)
        {
            step = static_cast<int32_t>(std::lround(accumulator));
            accumulator = 0.0f;
        }
        else
        {
            step = 0;
        }
    }
    return {step, 0.0f};
}

float ControllerEdits::DecodeButtonValue(ParamId id, float value)
{
    if (mPorts.mController.GetCurrentControllerName() != "Tinvox" || !mPorts.mController.IsHostBitwig())
        return value;
    bool& state = mButtonStates[id];
    state = !state;
    return state ? 1.0f : 0.0f;
}

void ControllerEdits::ApplyRelativeControllerChange(ParamId id, std::pair<int32_t, float> step)
{
    if (id == kInvalidParamId)
        return;
    float delta = (static_cast<float>(step.first) + step.second) / 127.0f;
    const size_t count = mPorts.mParams.GetDescriptor(id).GetItemList().Size();
    if (count > 0)
    {
        const float entry = 1.0f / static_cast<float>(count);
        delta = step.first > 0 ? std::max(delta, entry) : std::min(delta, -entry);
    }
    const float current = mPorts.mParams.GetParamFloatValue(id);
    mPorts.mParams.SetParamValue(OriginCode(ChangeOrigin::kProgram), id,
                                 ParamValue(std::clamp(current + delta, 0.0f, 1.0f)));
}

// ---- Preset manager for the parameter actions ------------------------------------------------

void ControllerEdits::ReportPresetParamChanged(ParamId id, uint32_t slot)
{
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get())
        manager->OnParamModified(id, slot, mPorts.mParams.GetDescriptor(id).mSingleId);
}

// ---- Banks ---------------------------------------------------------------------------------------

SlotData ControllerEdits::GetBankSlotData(uint32_t slot, uint32_t bank)
{
    return mPorts.mSlotData.MakeSlotData(slot, bank);
}

SlotData ControllerEdits::GetBankSlotData(uint32_t slot, uint32_t bank) const
{
    return mPorts.mSlotData.MakeSlotData(slot, bank);
}

void ControllerEdits::EnsureSlotParameters(uint32_t slot, uint32_t bank, uint32_t instrumentId)
{
    if (slot >= IParametersModifier::kSlotCount)
        return;
    const SlotData slotData = mPorts.mSlotData.MakeSlotData(slot, bank);
    if (slotData.mSlot->mInstrumentId == instrumentId && !slotData.mSlot->mInternalParameters.empty())
        return;
    mPorts.mParameterMaker.CreateParameters(
        slotData, mPorts.mInstance.GetReservedIdTableSet(static_cast<int>(bank)), instrumentId);
}

} // namespace Quenmar::WrapperLib
