#include "UserPresets/BasicModel/BasicPresetParamWrapper.h"
#include "UserPresets/BasicModel/BasicParametersDescriptors.h"

#include "Preset/PresetData.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const BasicParameterRecord& RecordOf(IPresetParamWrapper::ParamId id)
{
    return BasicParametersDescriptors::GetInstance().Find(id);
}

} // namespace

void BasicPresetParamWrapper::ApplyParamValue(PresetData& preset, ParamId id, int kind)
{
    (void)kind;
    BasicParametersDescriptors& table = BasicParametersDescriptors::GetInstance();
    if (!table.Has(id))
        return;
    const std::string key = RecordOf(id).mName;
    if (const auto data = preset.mData.find(key); data != preset.mData.end())
    {
        const std::string& text = data->second;
        table.SetData(id, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false);
        return;
    }
    if (const auto value = preset.mParams.find(key); value != preset.mParams.end())
        table.SetValue(id, value->second, false);
}

void BasicPresetParamWrapper::StoreParamValue(PresetData& preset, ParamId id, int kind)
{
    (void)kind;
    const BasicParameterRecord& record = RecordOf(id);
    if (record.mHasData)
        preset.mData[record.mName] = record.GetDataAsText();
    else
        preset.mParams[record.mName] = record.mValue;
}

std::string BasicPresetParamWrapper::GetParamTitle(ParamId id)
{
    return RecordOf(id).mTitle;
}

std::string BasicPresetParamWrapper::GetParamKey(ParamId id)
{
    return RecordOf(id).mName;
}

int BasicPresetParamWrapper::GetParamChildIndex(ParamId id)
{
    return RecordOf(id).mIntProperty;
}

std::vector<IPresetParamWrapper::ParamId> BasicPresetParamWrapper::GetParamIds(unsigned part, int flag)
{
    (void)part, (void)flag;
    std::vector<ParamId> ids;
    for (const auto& [id, record] : BasicParametersDescriptors::GetInstance().GetParameters())
        ids.push_back(id);
    return ids;
}

std::string BasicPresetParamWrapper::GetInstrumentVersion(std::int32_t instrumentId)
{
    switch (instrumentId)
    {
    case 3:
        return "2.2";
    case 6:
        return "3.3";
    case 60:
        return "1.1.1.1";
    default:
        return {};
    }
}

} // namespace Quenmar::JuceQuenmarLib
