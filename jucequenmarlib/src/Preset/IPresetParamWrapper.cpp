#include "Preset/IPresetParamWrapper.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetIdentityUpkeep.h"

namespace Quenmar::JuceQuenmarLib
{

IPresetParamWrapper::IPresetParamWrapper(IPresetManager* manager) : mPresetManager(manager) {}

IPresetParamWrapper::~IPresetParamWrapper() = default;

PresetData& IPresetParamWrapper::GetPresetData(PresetData& out, unsigned part)
{
    out = mPresetManager->GetCurrentPreset();
    FilterPresetEntries(out, part, 0);
    for (const ParamId id : GetParamIds(part, 0))
    {
        StoreParamValue(out, id, 0);
    }
    return out;
}

PresetData IPresetParamWrapper::CapturePresetData(unsigned part)
{
    PresetData data;
    GetPresetData(data, part);
    return data;
}

bool IPresetParamWrapper::ApplyPresetData(PresetData& preset, unsigned part, int kind)
{
    const bool hostSingle =
        IsHostInstrument(preset.mId.mInstrumentId) && preset.mId.mMode == PresetDataId::eMode_Single;
    const std::vector<ParamId> ids = GetParamIds(hostSingle ? 0 : part, kind);
    return ApplyParams(ids, preset, part, kind);
}

bool IPresetParamWrapper::ApplyParams(const std::vector<ParamId>& ids, PresetData& preset, unsigned part,
                                      int kind)
{
    if (part != 0 && part <= preset.mChildren.size())
    {
        const PresetDataId& child = preset.mChildren[part - 1];
        if (child.mName.empty() || child.mPack.empty())
        {
            // An empty part: its parameters only return to what the preset says.
            for (const ParamId id : ids)
            {
                ApplyParamValue(preset, id, kind);
            }
            return true;
        }
    }
    for (const ParamId id : ids)
    {
        PrepareParamValue(preset, id, kind);
    }
    ApplyPresetDataEntries(preset, part, kind);
    UpdateInstrumentVersions(preset);
    for (const ParamId id : ids)
    {
        ApplyParamValue(preset, id, kind);
    }
    return true;
}

std::vector<IPresetParamWrapper::ParamId> IPresetParamWrapper::GetParamIdsOfChild(int child, unsigned part)
{
    std::vector<ParamId> ids;
    for (const ParamId id : GetParamIds(part, 0))
    {
        if (GetParamChildIndex(id) == child)
        {
            ids.push_back(id);
        }
    }
    return ids;
}

PresetData& IPresetParamWrapper::CollectChildParams(PresetData& out, int child, unsigned part)
{
    out = PresetData();
    for (const ParamId id : GetParamIdsOfChild(child, part))
    {
        StoreParamValue(out, id, 0);
    }
    return out;
}

bool IPresetParamWrapper::ApplyChildParams(int fromChild, int toChild, unsigned part)
{
    PresetData data;
    CollectChildParams(data, fromChild, part);
    data.mId = mPresetManager->GetEditedId();
    data.ConvertPresetChildXToChildY(fromChild, toChild);
    data.ConvertPresetToCorvaneSlot(part, 2);
    const std::vector<ParamId> ids = GetParamIdsOfChild(toChild, part);
    return ApplyParams(ids, data, part, 0);
}

void IPresetParamWrapper::UpdateInstrumentVersions(PresetData& preset)
{
    preset.mId.mInstrumentVersion = GetInstrumentVersion(preset.mId.mInstrumentId);
    for (std::size_t i = 0; i < preset.mChildren.size(); ++i)
    {
        PresetDataId& child = preset.mChildren[i];
        child.mInstrumentVersion = GetInstrumentVersion(child.mInstrumentId);
        if (i == 0)
        {
            preset.mId.mInstVersionPart1 = child.mInstrumentVersion;
        }
        else if (i == 1)
        {
            preset.mId.mInstVersionPart2 = child.mInstrumentVersion;
        }
    }
    for (std::vector<PresetDataId>& group : preset.mChildGroups)
    {
        for (PresetDataId& member : group)
        {
            member.mInstrumentVersion = GetInstrumentVersion(member.mInstrumentId);
        }
    }
}

std::string IPresetParamWrapper::GetInstrumentVersion(std::int32_t instrumentId)
{
    if (instrumentId == kProductInstrumentId)
    {
        return GetProductVersionText();
    }
    if (instrumentId >= 0 && static_cast<unsigned>(instrumentId) < kInstrumentCount)
    {
        return std::to_string(
            InstrumentTables::GetDefault().GetVersionNumber(static_cast<unsigned>(instrumentId)));
    }
    return "0";
}

} // namespace Quenmar::JuceQuenmarLib
