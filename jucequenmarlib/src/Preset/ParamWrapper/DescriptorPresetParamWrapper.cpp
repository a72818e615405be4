#include "Preset/ParamWrapper/DescriptorPresetParamWrapper.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"

#include "Preset/IPresetManager.h"
#include "Preset/PresetIdentityUpkeep.h"
#include "Preset/PresetLog.h"

#include "encoding/Encoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kPreset = "preset";

/// trunc(count × value) clamped to 0 .. count - 1; a product outside the int
/// range counts as the smallest int.
std::int32_t ScaledIndex(std::size_t count, float value)
{
    if (count == 0)
    {
        return 0;
    }
    const float product = static_cast<float>(count) * value;
    std::int32_t index = std::numeric_limits<std::int32_t>::min();
    if (std::isfinite(product) && product > -2147483648.0f && product < 2147483648.0f)
    {
        index = static_cast<std::int32_t>(product);
    }
    return std::clamp(index, 0, static_cast<std::int32_t>(count) - 1);
}

bool IsVersionBefore(const std::array<std::int32_t, 3>& a, const std::array<std::int32_t, 3>& b)
{
    return a < b;
}

float FloatFromBytes(const std::string& bytes)
{
    if (bytes.size() != sizeof(float))
    {
        return 0.0f;
    }
    float value;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value;
}
} // namespace

DescriptorPresetParamWrapper::DescriptorPresetParamWrapper(IPresetManager* manager,
                                                           IPresetParamController* controller)
    : IPresetParamWrapper(manager), mController(controller)
{
}

// ---- Modes -----------------------------------------------------------------

void DescriptorPresetParamWrapper::EndOperation()
{
    mFlagMask = 0;
}

void DescriptorPresetParamWrapper::BeginStateRestore()
{
    mFlagMask = PresetParamDesc::eSavedInState;
    mChangeOrigin = eOriginStateRestore;
}

void DescriptorPresetParamWrapper::BeginPresetLoad()
{
    mFlagMask = PresetParamDesc::eSavedInPreset;
    mChangeOrigin = eOriginPresetLoad;
}

void DescriptorPresetParamWrapper::BeginPresetSave(unsigned, int)
{
    BeginPresetLoad();
}

void DescriptorPresetParamWrapper::BeginChildCopy()
{
    mFlagMask = PresetParamDesc::eSavedInPreset;
    mChangeOrigin = eOriginEdit;
}

void DescriptorPresetParamWrapper::BeginParamQuery(unsigned, int)
{
    mFlagMask = PresetParamDesc::eMidiAssignable;
    mChangeOrigin = eOriginEdit;
}

// ---- Descriptions ------------------------------------------------------------

std::string DescriptorPresetParamWrapper::GetKeyForSlot(const std::string& key, unsigned slot)
{
    return slot == 0 ? key : "_Slot" + std::to_string(slot) + "_" + key;
}

bool DescriptorPresetParamWrapper::TakesPart(const PresetParamDesc& desc) const
{
    return mFlagMask == 0 || (desc.mFlags & mFlagMask) == mFlagMask ||
           desc.Has(PresetParamDesc::eResetOnLoad);
}

const PresetParamDesc& DescriptorPresetParamWrapper::GetDescriptor(ParamId id, std::int32_t instrument) const
{
    const unsigned slot = GetSlotOfParam(id);
    if (slot > 2)
    {
        return mController->GetDefaultDesc();
    }
    const ParamId local = (id & ~kInternalBit) - slot * kSlotStride;
    const std::vector<PresetParamDesc>& descs = (id & kInternalBit)
                                                    ? mController->GetInternalDescs(instrument)
                                                    : mController->GetHostVisibleDescs(instrument);
    return local < descs.size() ? descs[local] : mController->GetDefaultDesc();
}

const PresetParamDesc& DescriptorPresetParamWrapper::GetDescriptorForKind(ParamId id, int kind) const
{
    const unsigned slot = GetSlotOfParam(id);
    const std::int32_t instrument = slot > 2 ? 0 : mController->GetSlotInstrument(slot, IsPreload(kind));
    return GetDescriptor(id, instrument);
}

std::string DescriptorPresetParamWrapper::GetParamTitle(ParamId id)
{
    return GetDescriptorForKind(id, 0).mTitle;
}

std::string DescriptorPresetParamWrapper::GetParamKey(ParamId id)
{
    return GetDescriptorForKind(id, 0).mKey;
}

int DescriptorPresetParamWrapper::GetParamChildIndex(ParamId id)
{
    return GetDescriptorForKind(id, 0).mSingleId;
}

std::vector<unsigned> DescriptorPresetParamWrapper::GetTargetSlots(unsigned slot, bool preload) const
{
    if (slot != 0)
    {
        return {slot};
    }
    std::vector<unsigned> slots;
    for (unsigned s = 0; s < 3; ++s)
    {
        if (mController->GetSlotInstrument(s, preload) != 0)
        {
            slots.push_back(s);
        }
    }
    return slots;
}

std::vector<IPresetParamWrapper::ParamId> DescriptorPresetParamWrapper::GetParamIds(unsigned slot, int kind)
{
    const bool preload = IsPreload(kind);
    const std::vector<unsigned> slots = GetTargetSlots(slot, preload);
    std::size_t capacity = 0;
    for (const unsigned s : slots)
    {
        const std::int32_t instrument = mController->GetSlotInstrument(s, preload);
        capacity += mController->GetInternalDescs(instrument).size() +
                    mController->GetHostVisibleDescs(instrument).size();
    }
    std::vector<ParamId> ids;
    ids.reserve(capacity);
    for (const unsigned s : slots)
    {
        const std::int32_t instrument = mController->GetSlotInstrument(s, preload);
        const ParamId base = s * kSlotStride;
        const auto& internal = mController->GetInternalDescs(instrument);
        for (std::size_t i = 0; i < internal.size(); ++i)
        {
            if (TakesPart(internal[i]))
            {
                ids.push_back((base + static_cast<ParamId>(i)) | kInternalBit);
            }
        }
        const auto& visible = mController->GetHostVisibleDescs(instrument);
        for (std::size_t i = 0; i < visible.size(); ++i)
        {
            if (TakesPart(visible[i]))
            {
                ids.push_back(base + static_cast<ParamId>(i));
            }
        }
    }
    return ids;
}

// ---- Applying a preset ---------------------------------------------------------

bool DescriptorPresetParamWrapper::ApplyPresetData(PresetData& preset, unsigned slot, int kind)
{
    const bool preload = IsPreload(kind);
    if (IsHostInstrument(preset.mId.mInstrumentId) && preset.mId.mMode == PresetDataId::eMode_Single)
    {
        slot = 0;
    }
    const std::vector<unsigned> targets = GetTargetSlots(slot, preload);

    const bool emptyPart =
        slot >= 1 && slot <= preset.mChildren.size() &&
        (preset.mChildren[slot - 1].mName.empty() || preset.mChildren[slot - 1].mPack.empty());
    if (!emptyPart)
    {
        for (const unsigned s : targets)
        {
            const std::int32_t instrument = mController->GetSlotInstrument(s, preload);
            if (instrument == 0)
            {
                continue;
            }
            for (const auto* descs :
                 {&mController->GetInternalDescs(instrument), &mController->GetHostVisibleDescs(instrument)})
            {
                for (const PresetParamDesc& desc : *descs)
                {
                    if (!desc.mVersionedEntries.empty())
                    {
                        ConvertVersionedValue(preset, desc, GetKeyForSlot(desc.mKey, s), s);
                    }
                }
            }
        }
        ApplyPresetDataEntries(preset, slot, kind);
        UpdateInstrumentVersions(preset);
    }

    if (mFlagMask == 0)
    {
        return true;
    }
    for (const unsigned s : targets)
    {
        const std::int32_t instrument = mController->GetSlotInstrument(s, preload);
        if (instrument == 0)
        {
            continue;
        }
        if (s == 0)
        {
            mController->CreateParameters(instrument, preload);
        }
        const ParamId base = s * kSlotStride;
        const auto& internal = mController->GetInternalDescs(instrument);
        for (std::size_t i = 0; i < internal.size(); ++i)
        {
            if (TakesPart(internal[i]))
            {
                ApplyValue(preset, internal[i], GetKeyForSlot(internal[i].mKey, s),
                           (base + static_cast<ParamId>(i)) | kInternalBit, preload);
            }
        }
        const auto& visible = mController->GetHostVisibleDescs(instrument);
        for (std::size_t i = 0; i < visible.size(); ++i)
        {
            if (TakesPart(visible[i]))
            {
                ApplyValue(preset, visible[i], GetKeyForSlot(visible[i].mKey, s),
                           base + static_cast<ParamId>(i), preload);
            }
        }
    }
    return true;
}

void DescriptorPresetParamWrapper::ApplyParamValue(PresetData& preset, ParamId id, int kind)
{
    const PresetParamDesc& desc = GetDescriptorForKind(id, kind);
    ApplyValue(preset, desc, GetKeyForSlot(desc.mKey, GetSlotOfParam(id)), id, IsPreload(kind));
}

void DescriptorPresetParamWrapper::ApplyValue(PresetData& preset, const PresetParamDesc& desc,
                                              const std::string& key, ParamId id, bool preload)
{
    if (desc.IsFloat())
    {
        if (desc.Has(PresetParamDesc::eResetOnLoad))
        {
            WriteValue(id, desc, PresetParamValue::Float(desc.mResetValue), preload);
            return;
        }
        const bool skipUnchanged = !preload && desc.Has(PresetParamDesc::eOptimizeLoad);
        const auto current = skipUnchanged ? mController->GetParamValue(id, preload) : std::nullopt;
        const auto holds = [&](float value)
        { return current && current->mIsFloat && current->mFloat == value; };
        const auto stored = preset.mParams.find(key);
        if (stored != preset.mParams.end())
        {
            if (!holds(stored->second))
            {
                WriteValue(id, desc, PresetParamValue::Float(stored->second), preload);
            }
            return;
        }
        if (!holds(desc.mDefault.GetFloat()))
        {
            WriteValue(id, desc, desc.mDefault, preload);
        }
        return;
    }

    if (desc.Has(PresetParamDesc::eResetOnLoad))
    {
        WriteValue(id, desc, desc.mDefault, preload);
        return;
    }
    const auto stored = preset.mData.find(key);
    if (stored == preset.mData.end())
    {
        WriteValue(id, desc, desc.mDefault, preload);
        return;
    }
    const std::string& bytes = stored->second;
    const std::size_t size = desc.mDataSize;
    if (desc.Has(PresetParamDesc::eTextData))
    {
        // A text keeps its length: padding it would change the bytes the next save writes. Bytes
        // that are no UTF-8 are replaced here, where the text is read, not where it is shown.
        std::string text = bytes;
        if (RepairUtf8InPlace(text))
        {
            PresetLog::Log(kPreset, LogLevel::Warning, "Text of parameter ", key,
                           " in preset: ", preset.mId.mName, ", in bank: ", preset.mId.mPack,
                           " is no UTF-8: its malformed bytes are replaced");
        }
        if (text.size() > size)
        {
            PresetLog::Log(kPreset, LogLevel::Error, "Text too long for parameter ", key,
                           " in preset: ", preset.mId.mName, ", in bank: ", preset.mId.mPack,
                           ", expected at most:", size, ", received: ", text.size());
            text = std::string(Utf8Prefix(text, size));
        }
        WriteValue(id, desc, PresetParamValue::Data(std::move(text)), preload);
        return;
    }
    if (bytes.empty())
    {
        WriteValue(id, desc, PresetParamValue::Data(std::string(size, '\0')), preload);
        return;
    }
    if (bytes.size() == size || desc.Has(PresetParamDesc::eVariableSize))
    {
        WriteValue(id, desc, PresetParamValue::Data(bytes), preload);
        return;
    }
    const bool tooBig = bytes.size() > size;
    PresetLog::Log(kPreset, tooBig ? LogLevel::Error : LogLevel::Warning,
                   tooBig ? "Data size too big for parameter " : "Unexpected data size for parameter ", key,
                   " in preset: ", preset.mId.mName, ", in bank: ", preset.mId.mPack, ", expected:", size,
                   ", received: ", bytes.size());
    std::string fitted = bytes.substr(0, size);
    fitted.resize(size, '\0');
    WriteValue(id, desc, PresetParamValue::Data(std::move(fitted)), preload);
}

void DescriptorPresetParamWrapper::WriteValue(ParamId id, const PresetParamDesc& desc,
                                              const PresetParamValue& value, bool preload)
{
    if (mChangeOrigin == eOriginEdit)
    {
        mController->SetParamValueAsEdit(id, value);
        return;
    }
    if (value.mIsFloat != desc.IsFloat())
    {
        return;
    }
    if (!value.mIsFloat && !desc.Has(PresetParamDesc::eVariableSize) && value.mData.size() > desc.mDataSize)
    {
        return;
    }
    mController->SetParamValueQuietly(id, preload, value, mChangeOrigin);
}

// ---- Capturing values ------------------------------------------------------------

void DescriptorPresetParamWrapper::StoreParamValue(PresetData& preset, ParamId id, int kind)
{
    const PresetParamDesc& desc = GetDescriptorForKind(id, kind);
    const std::string key = GetKeyForSlot(desc.mKey, GetSlotOfParam(id));
    const bool internal = (id & kInternalBit) != 0;
    const bool macroGated =
        desc.Has(PresetParamDesc::eSavedInPresetIfUserChangeMacro) && !mController->IsMacroUserChanged();

    if (internal && !desc.IsFloat())
    {
        std::string bytes = mController->GetParamValueBytes(id);
        if (desc.Has(PresetParamDesc::eOptimizeSave) && bytes.size() == desc.mDataSize &&
            bytes == desc.mDefault.mData)
        {
            preset.mData.erase(key);
        }
        else if (desc.Has(PresetParamDesc::eResetOnLoad) || macroGated)
        {
            preset.mData.erase(key);
        }
        else
        {
            preset.mData[key] = std::move(bytes);
        }
        return;
    }

    const float value = internal ? FloatFromBytes(mController->ReadInternalParamData(id))
                                 : mController->GetNormalizedValue(id);
    if (desc.Has(PresetParamDesc::eOptimizeSave) && value == desc.mDefault.GetFloat())
    {
        preset.mParams.erase(key);
    }
    else if (desc.Has(PresetParamDesc::eResetOnLoad) || macroGated)
    {
        preset.mParams.erase(key);
    }
    else
    {
        preset.mParams[key] = value;
    }
}

void DescriptorPresetParamWrapper::FilterPresetEntries(PresetData& preset, unsigned slot, int kind)
{
    if (mFlagMask == 0)
    {
        return;
    }
    const std::int32_t instrument = slot > 2 ? 0 : mController->GetSlotInstrument(slot, IsPreload(kind));
    if (instrument == 0)
    {
        return;
    }
    for (const auto* descs :
         {&mController->GetInternalDescs(instrument), &mController->GetHostVisibleDescs(instrument)})
    {
        for (const PresetParamDesc& desc : *descs)
        {
            if ((desc.mFlags & mFlagMask) != mFlagMask)
            {
                if (desc.IsFloat())
                {
                    preset.mParams.erase(desc.mKey);
                }
                else
                {
                    preset.mData.erase(desc.mKey);
                }
            }
        }
    }
}

// ---- Versions ------------------------------------------------------------------

void DescriptorPresetParamWrapper::PrepareParamValue(PresetData& preset, ParamId id, int kind)
{
    const PresetParamDesc& desc = GetDescriptorForKind(id, kind);
    if (desc.mVersionedEntries.empty())
    {
        return;
    }
    const unsigned slot = GetSlotOfParam(id);
    ConvertVersionedValue(preset, desc, GetKeyForSlot(desc.mKey, slot), slot);
}

void DescriptorPresetParamWrapper::ConvertVersionedValue(PresetData& preset, const PresetParamDesc& desc,
                                                         const std::string& key, unsigned slot)
{
    const auto entry = preset.mParams.find(key);
    if (entry == preset.mParams.end() || desc.mVersionedEntries.empty())
    {
        return;
    }
    float& value = entry->second;
    if (desc.Has(PresetParamDesc::eResetOnLoad))
    {
        value = desc.mResetValue;
    }
    const std::array<std::int32_t, 3> saved =
        preset.GetInstrumentVersionNumbersOfChild(static_cast<int>(slot));
    const auto applies = [&](const VersionedParamEntry& versioned)
    { return !IsVersionBefore(saved, versioned.mVersion); };
    const VersionedParamEntry& current = desc.mVersionedEntries.back();

    if (desc.mIsDiscrete)
    {
        std::string oldName;
        for (const VersionedParamEntry& versioned : desc.mVersionedEntries)
        {
            if (applies(versioned) && !versioned.mValueNames.empty())
            {
                oldName = versioned.mValueNames[static_cast<std::size_t>(
                    ScaledIndex(versioned.mValueNames.size(), value))];
            }
        }
        bool found = false;
        const std::size_t names = desc.mValueNames.size();
        for (std::size_t p = 0; p < current.mValueNames.size(); ++p)
        {
            if (current.mValueNames[p] == oldName)
            {
                value = names > 1 ? static_cast<float>(p) / static_cast<float>(names - 1) : 0.0f;
                found = true;
            }
        }
        if (!found)
        {
            PresetLog::Log(kPreset, LogLevel::Error, "This preset [", preset.mId.mName, "] Had value [",
                           oldName, "] for parameter [", desc.mKey, "] which does not exist anymore.");
            value = desc.mDefault.GetFloat();
        }
        return;
    }

    bool anyApplied = false;
    double plain = 0.0;
    for (const VersionedParamEntry& versioned : desc.mVersionedEntries)
    {
        if (applies(versioned) && versioned.mMapping)
        {
            plain = versioned.mMapping->NormalizedToValue(value);
            anyApplied = true;
        }
    }
    if (!anyApplied || !current.mMapping)
    {
        PresetLog::Log(kPreset, LogLevel::Error, "Preset [", preset.mId.mName, "] was saved with version '",
                       saved[0], ".", saved[1], ".", saved[2],
                       "', which is not found in versionned descriptor for param ", desc.mKey);
        return;
    }
    const double low = std::min(current.mMapping->GetMinimum(), current.mMapping->GetMaximum());
    const double high = std::max(current.mMapping->GetMinimum(), current.mMapping->GetMaximum());
    value = static_cast<float>(current.mMapping->ValueToNormalized(std::clamp(plain, low, high)));
}

bool DescriptorPresetParamWrapper::ApplyPresetDataEntries(PresetData& preset, unsigned slot, int kind)
{
    PresetConversionContext context;
    context.mController = mController;
    context.mInstrumentId = slot > 2 ? 0 : mController->GetSlotInstrument(slot, IsPreload(kind));
    context.mKeyPrefix = slot == 0 ? std::string() : GetKeyForSlot(std::string(), slot);
    context.mLabelPrefix = slot == 0 ? std::string() : "Part " + std::to_string(slot);
    context.mSlot = slot;
    context.mPreset = &preset;
    context.mSlotId =
        slot == 0 ? &preset.mId : (slot <= preset.mChildren.size() ? &preset.mChildren[slot - 1] : nullptr);
    return mController->GetVersionnedPresetConverter().Convert(context);
}

std::string DescriptorPresetParamWrapper::GetInstrumentVersion(std::int32_t instrumentId)
{
    if (instrumentId == kProductInstrumentId)
    {
        return GetProductVersionText();
    }
    return mController->GetInstrumentDescVersion(instrumentId);
}

} // namespace Quenmar::JuceQuenmarLib
