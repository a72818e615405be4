#include "wrapperlib/src/VST3/PresetParamWrapper.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <array>
#include <cstring>
#include <memory>

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::PresetParamDesc;
using JuceQuenmarLib::PresetParamValue;

namespace
{
PresetParamValue ToPresetValue(const ParamValue& value)
{
    if (value.IsFloat())
        return PresetParamValue::Float(value.GetFloat());
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    value.GetData(bytes, length);
    return PresetParamValue::Data(std::string(reinterpret_cast<const char*>(bytes), length));
}

ParamValue FromPresetValue(const PresetParamValue& value)
{
    if (value.mIsFloat)
        return ParamValue(value.mFloat);
    return ParamValue(value.mData.data(), value.mData.size());
}

/// A knob mapping of one description version, as the preset code converts values through it.
class VersionedMapping : public JuceQuenmarLib::IPresetValueMapping
{
public:
    explicit VersionedMapping(const ParamDescriptor::Mapping& mapping) : mMapping(mapping) {}
    double NormalizedToValue(double normalized) const override
    {
        return mMapping.NormalizedToValue(static_cast<float>(normalized));
    }
    double ValueToNormalized(double value) const override
    {
        return mMapping.ValueToNormalized(static_cast<float>(value));
    }
    double GetMinimum() const override { return mMapping.GetMinimum(); }
    double GetMaximum() const override { return mMapping.GetMaximum(); }

private:
    ParamDescriptor::Mapping mMapping;
};

std::array<std::int32_t, 3> ToVersion(const DescriptionVersion& version)
{
    return {version[0], version[1], version[2]};
}

/// How the parameter looked in each description version that changed it, oldest first, so that
/// values saved by an older version are converted to the current list or mapping.
std::vector<JuceQuenmarLib::VersionedParamEntry> ToVersionedEntries(const ParamDescriptor& descriptor)
{
    std::vector<JuceQuenmarLib::VersionedParamEntry> entries;
    if (!descriptor.mVersionedItemLists.empty())
    {
        for (const auto& [version, items] : descriptor.mVersionedItemLists)
            entries.push_back(
                {ToVersion(version), items != nullptr ? items->mItems : std::vector<std::string>{}, nullptr});
        return entries;
    }
    for (const auto& [version, mapping] : descriptor.mVersionedMappings)
        entries.push_back({ToVersion(version), {}, std::make_shared<VersionedMapping>(mapping)});
    return entries;
}

} // namespace

PresetParamDesc ToPresetParamDesc(const ParamDescriptor& descriptor)
{
    PresetParamDesc desc;
    desc.mKey = descriptor.mName;
    desc.mTitle = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
    desc.mFlags = descriptor.mFlags;
    desc.mDefault = ToPresetValue(descriptor.mDefaultValue);
    desc.mResetValue = descriptor.mResetValue;
    desc.mDataSize =
        descriptor.mDefaultValue.IsFloat() ? 0u : static_cast<uint32_t>(descriptor.mDefaultValue.GetLength());
    desc.mIsDiscrete = descriptor.mIsDiscrete != 0 && descriptor.GetItemList().Size() > 0;
    desc.mValueNames = descriptor.GetItemList().mItems;
    desc.mSingleId = descriptor.mSingleId;
    desc.mVersionedEntries = ToVersionedEntries(descriptor);
    return desc;
}

PresetParamController::PresetParamController(BaseController& controller) : mController(controller)
{
    mDefaultDesc.mDefault = PresetParamValue::Float(0.0f);
}

std::int32_t PresetParamController::GetSlotInstrument(unsigned slot, bool preload) const
{
    if (slot >= IParametersModifier::kSlotCount)
        return 0;
    return static_cast<std::int32_t>(mController.GetSlot(slot, preload ? 1 : 0).mInstrumentId);
}

const PresetParamController::Descs& PresetParamController::GetDescs(std::int32_t instrument) const
{
    auto found = mDescs.find(instrument);
    if (found != mDescs.end())
        return found->second;
    Descs descs;
    if (const InstrumentParamDesc* description =
            instrument > 0 ? GetInstrumentParamDesc(static_cast<uint32_t>(instrument)) : nullptr)
    {
        for (const ParamDescriptor& descriptor : description->GetInternalParamDescriptors())
            descs.mInternal.push_back(ToPresetParamDesc(descriptor));
        for (const ParamDescriptor& descriptor : description->GetVstParamDescriptors())
            descs.mVisible.push_back(ToPresetParamDesc(descriptor));
    }
    else
    {
        // An unknown instrument is not kept: its description may come later.
        static const Descs kEmpty;
        return kEmpty;
    }
    return mDescs.emplace(instrument, std::move(descs)).first->second;
}

const std::vector<PresetParamDesc>& PresetParamController::GetInternalDescs(std::int32_t instrument) const
{
    return GetDescs(instrument).mInternal;
}

const std::vector<PresetParamDesc>& PresetParamController::GetHostVisibleDescs(std::int32_t instrument) const
{
    return GetDescs(instrument).mVisible;
}

std::string PresetParamController::GetInstrumentDescVersion(std::int32_t instrument) const
{
    const InstrumentParamDesc* description =
        instrument > 0 ? GetInstrumentParamDesc(static_cast<uint32_t>(instrument)) : nullptr;
    if (description == nullptr)
        return {};
    const auto& version = description->GetVersion();
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]);
}

void PresetParamController::CreateParameters(std::int32_t instrument, bool preload)
{
    mController.EnsureSlotParameters(0, preload ? 1 : 0, static_cast<uint32_t>(instrument));
}

std::optional<PresetParamValue> PresetParamController::GetParamValue(ParamId id, bool preload) const
{
    const BaseParameter* parameter =
        mController.FindParam(id, mController.GetBankSlotData(SlotOfParamId(id), preload ? 1 : 0));
    if (parameter == nullptr)
        return std::nullopt;
    return ToPresetValue(parameter->GetValue());
}

void PresetParamController::SetParamValueAsEdit(ParamId id, const PresetParamValue& value)
{
    mController.SetParamValue(OriginCode(ChangeOrigin::kProgram), id, FromPresetValue(value));
}

bool PresetParamController::SetParamValueQuietly(ParamId id, bool preload, const PresetParamValue& value,
                                                 int origin)
{
    BaseParameter* parameter =
        mController.FindParam(id, mController.GetBankSlotData(SlotOfParamId(id), preload ? 1 : 0));
    if (parameter == nullptr)
        return false;
    ParamValue next = FromPresetValue(value);
    const bool changed =
        !(parameter->GetValue() == next) || parameter->GetValue().IsFloat() != next.IsFloat();
    if (!parameter->SetValue(std::move(next), origin, NotifyMode::Never))
        return false;
    if (changed && !preload)
        mController.NoteLoadChangedParam(id);
    return true;
}

std::string PresetParamController::GetParamValueBytes(ParamId id) const
{
    const auto value = GetParamValue(id, false);
    if (!value || value->mIsFloat)
        return {};
    return value->mData;
}

std::string PresetParamController::ReadInternalParamData(ParamId id) const
{
    const auto value = GetParamValue(id, false);
    const float number = value && value->mIsFloat ? value->mFloat : 0.0f;
    std::string bytes(sizeof(float), '\0');
    std::memcpy(bytes.data(), &number, sizeof(float));
    return bytes;
}

float PresetParamController::GetNormalizedValue(ParamId id) const
{
    const auto value = GetParamValue(id, false);
    return value && value->mIsFloat ? value->mFloat : 0.0f;
}

bool PresetParamController::IsMacroUserChanged() const
{
    return mController.GetMappingManager().AreMacrosModified();
}

PresetParamWrapper::PresetParamWrapper(JuceQuenmarLib::IPresetManager* manager, BaseController& controller)
    : DescriptorPresetParamWrapper(manager, &mAdapter), mAdapter(controller)
{
}

bool PresetParamWrapper::ApplyPresetData(JuceQuenmarLib::PresetData& preset, unsigned part, int kind)
{
    mLastAppliedPart = static_cast<int>(part);
    return DescriptorPresetParamWrapper::ApplyPresetData(preset, part, kind);
}

} // namespace Quenmar::WrapperLib
