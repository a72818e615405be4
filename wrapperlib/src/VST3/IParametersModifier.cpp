#include "wrapperlib/src/VST3/IParametersModifier.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/MidiControllerParamIds.h"

#include <algorithm>
#include <utility>

namespace Quenmar::WrapperLib
{

using namespace ReservedParams;

namespace
{
template <size_t N> std::optional<ParamId> Engaged(const std::array<int32_t, N>& row, size_t index)
{
    if (index >= N || row[index] == -1)
        return std::nullopt;
    return static_cast<ParamId>(row[index]);
}

template <size_t N>
void FillRow(std::array<int32_t, N>& row, const std::array<const char*, N>& names, uint32_t instrumentId,
             uint32_t slot)
{
    for (size_t i = 0; i < N; ++i)
    {
        const auto index = GetParamIdFromName(instrumentId, names[i]);
        row[i] = index ? static_cast<int32_t>(MakeParamId(slot, *index)) : -1;
    }
}
} // namespace

IParametersModifier::IParametersModifier()
{
    ConstructReservedIdTables(mReservedIdSet0, 0);
    ConstructReservedIdTables(mReservedIdSet1, 1);
}

IParametersModifier::~IParametersModifier() = default;

void IParametersModifier::ExchangeReservedIdTables(uint32_t slot, bool swap)
{
    if (!swap || slot >= kSlotCount)
        return;
    std::swap(mReservedIdSet0.mReservedIds[slot], mReservedIdSet1.mReservedIds[slot]);
    std::swap(mReservedIdSet0.mReservedVstIds[slot], mReservedIdSet1.mReservedVstIds[slot]);
    std::swap(mReservedIdSet0.mReservedInternalIds[slot], mReservedIdSet1.mReservedInternalIds[slot]);
    std::swap(mReservedIdSet0.mControllerIds[slot], mReservedIdSet1.mControllerIds[slot]);
}

void IParametersModifier::ConstructReservedIdTables(ReservedIdTableSet& set, int32_t number)
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        set.mReservedIds[slot].fill(-1);
        set.mReservedVstIds[slot].fill(-1);
        set.mReservedInternalIds[slot].fill(-1);
        set.mControllerIds[slot].fill(std::nullopt);
    }
    set.mNumber = number;
}

void IParametersModifier::FillReservedIds(uint32_t instrumentId, ReservedIdTableSet& set, uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    if (instrumentId == 0)
    {
        set.mReservedIds[slot].fill(-1);
        set.mReservedVstIds[slot].fill(-1);
        set.mReservedInternalIds[slot].fill(-1);
        if (slot == 0)
            set.mControllerIds[slot].fill(std::nullopt);
        return;
    }
    FillRow(set.mReservedIds[slot], kReservedNames, instrumentId, slot);
    FillRow(set.mReservedVstIds[slot], kReservedVstNames, instrumentId, slot);
    FillRow(set.mReservedInternalIds[slot], kReservedInternalNames, instrumentId, slot);
    if (slot == 0)
        FillMidiControllerParamIds(static_cast<int32_t>(instrumentId), 0, set.mControllerIds);
}

const IParametersModifier::ReservedIdTableSet& IParametersModifier::SelectedSet() const
{
    return GetPendingSetState() == 1 ? mReservedIdSet1 : mReservedIdSet0;
}

std::optional<ParamId> IParametersModifier::GetSharedReservedId(size_t index, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return std::nullopt;
    return Engaged(SelectedSet().mReservedIds[slot], index);
}

std::optional<ParamId> IParametersModifier::GetSharedReservedVstId(size_t index, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return std::nullopt;
    return Engaged(SelectedSet().mReservedVstIds[slot], index);
}

std::optional<ParamId> IParametersModifier::GetSharedReservedInternalId(size_t index, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return std::nullopt;
    return Engaged(SelectedSet().mReservedInternalIds[slot], index);
}

std::optional<ParamId> IParametersModifier::GetSharedControllerId(size_t kind, size_t variant,
                                                                  uint32_t slot) const
{
    if (slot >= kSlotCount || kind >= kControllerKindCount || variant >= kControllerVariantCount)
        return std::nullopt;
    const auto& entry = SelectedSet().mControllerIds[slot][kind * kControllerVariantCount + variant];
    if (!entry)
        return std::nullopt;
    return static_cast<ParamId>(*entry);
}

} // namespace Quenmar::WrapperLib
