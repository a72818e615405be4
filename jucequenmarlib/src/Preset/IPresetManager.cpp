#include "jucequenmarlib/src/Preset/IPresetManager.h"

#include "basictools/error/CException.h"

#include <boost/filesystem/path.hpp>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
bool IsHostInstrument(std::int32_t id)
{
    return id == 1 || id == 50 || id == 60;
}
} // namespace

IPresetManager::IPresetManager() = default;

IPresetManager::~IPresetManager()
{
    // The wrapper points back to this manager: release it first.
    mPresetParamWrapper.reset();
}

PresetDataId& IPresetManager::GetEditedId()
{
    return const_cast<PresetDataId&>(static_cast<const IPresetManager*>(this)->GetEditedId());
}

const PresetDataId& IPresetManager::GetEditedId() const
{
    const auto& children = mCurrentPreset.mChildren;
    if (IsHostInstrument(mCurrentPreset.mId.mInstrumentId) && mCurrentPartIndex >= 1 &&
        static_cast<std::size_t>(mCurrentPartIndex) <= children.size())
    {
        return children[static_cast<std::size_t>(mCurrentPartIndex) - 1];
    }
    return mCurrentPreset.mId;
}

std::vector<PresetDataId>& IPresetManager::GetEditedChildList()
{
    auto& groups = mCurrentPreset.mChildGroups;
    if (IsHostInstrument(mCurrentPreset.mId.mInstrumentId) && mCurrentPartIndex >= 1 &&
        static_cast<std::size_t>(mCurrentPartIndex) <= mCurrentPreset.mChildren.size() &&
        static_cast<std::size_t>(mCurrentPartIndex) <= groups.size())
    {
        return groups[static_cast<std::size_t>(mCurrentPartIndex) - 1];
    }
    return mCurrentPreset.mChildren;
}

std::string IPresetManager::GetEditedMark() const
{
    return mIsCurrentPresetEdited ? "*" : "";
}

void IPresetManager::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mPresetParamWrapper = std::move(wrapper);
}

void IPresetManager::RequirePresetParamWrapper() const
{
    if (!mPresetParamWrapper)
    {
        QUENMAR_THROW("You need to define a mPresetParamWrapper to use this function ");
    }
}

PresetData IPresetManager::CollectPresetData(unsigned part, int flag)
{
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginPresetSave(part, flag);
    PresetData data;
    mPresetParamWrapper->GetPresetData(data, part);
    return data;
}

std::string IPresetManager::GetParamTitle(IPresetParamWrapper::ParamId id)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamTitle(id) : std::string();
}

std::string IPresetManager::GetParamKey(IPresetParamWrapper::ParamId id)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamKey(id) : std::string();
}

std::vector<IPresetParamWrapper::ParamId> IPresetManager::GetParamIds(unsigned part)
{
    RequirePresetParamWrapper();
    return mPresetParamWrapper->GetParamIds(part, 0);
}

std::vector<IPresetParamWrapper::ParamId>&
IPresetManager::GetParamIdsForQuery(std::vector<IPresetParamWrapper::ParamId>& out, unsigned part, int flag)
{
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginParamQuery(part, flag);
    out = mPresetParamWrapper->GetParamIds(part, 0);
    return out;
}

std::string IPresetManager::GetPresetsRoot() const
{
    if (mPresetDatabase != nullptr)
        return boost::filesystem::path(mPresetDatabase->GetDatabasePath()).parent_path().string();
    return GetPresetsFolder();
}

bool IPresetManager::SaveCurrentPresetToTmp(std::string& outPath)
{
    PresetData preset = CollectPresetData(0, 0);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, false, outPath);
}

bool IPresetManager::SavePartPresetToTmp(std::string& outPath, unsigned part)
{
    PresetData preset = CollectPresetData(part, 0);
    preset.ConvertCorvaneSlotToPluginSingle(part, false);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, false, outPath);
}

bool IPresetManager::SavePresetDataToTmp(std::string& outPath, const PresetData& preset)
{
    PresetData copy = preset;
    return mTemporaryFiles.Write(GetPresetsRoot(), copy, true, outPath);
}

bool IPresetManager::SavePresetFileToTmp(std::string& outPath, unsigned part, const std::string& sourcePath,
                                         bool keepNameAndPack)
{
    PresetData preset;
    if (!PresetData::ReadPresetFile(sourcePath, preset, PresetData::eReadDefault))
        return false;
    preset.ConvertCorvaneSlotToPluginSingle(part, keepNameAndPack);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, true, outPath);
}

} // namespace Quenmar::JuceQuenmarLib
