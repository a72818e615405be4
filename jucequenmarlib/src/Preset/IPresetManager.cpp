#include "Preset/IPresetManager.h"

#include "error/CException.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"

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

void IPresetManager::AddListener(IListener* listener)
{
    if (listener != nullptr)
        mListeners.insert(listener);
}

void IPresetManager::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

void IPresetManager::NotifyListeners(int code)
{
    if (mMessageThread == nullptr || mMessageThread->IsMessageThread())
    {
        DeliverNotification(code);
        return;
    }
    std::weak_ptr<IPresetManager*> alive = mAlive;
    mMessageThread->Post(
        [alive, code]
        {
            if (const auto owner = alive.lock())
                (*owner)->DeliverNotification(code);
        });
}

void IPresetManager::DeliverNotification(int code)
{
    // A listener may remove itself while it is told.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
    {
        if (mListeners.count(listener) == 0)
            continue;
        switch (code)
        {
        case ePartPresetChanged:
            listener->PartPresetChanged(mLastChangedChildId, mLastChangedPartIndex, mLastChangedChildIndex);
            break;
        case eCurrentPresetChanged:
            listener->CurrentPresetChanged();
            break;
        case ePresetManagerChanged:
            listener->PresetManagerChanged();
            break;
        default:
            break;
        }
    }
}

void IPresetManager::NotifyPresetEdited(unsigned part)
{
    mIsCurrentPresetEdited = true;
    if (mListeners.empty())
        return;
    mLastChangedChildId = mCurrentPreset.mId;
    mLastChangedPartIndex = part;
    mLastChangedChildIndex = -1;
    NotifyListeners(ePartPresetChanged);
}

void IPresetManager::SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part)
{
    mLoadedPartIndex = part;
    mCurrentPresetPath = path;
    if (path.empty())
    {
        const boost::filesystem::path folder =
            boost::filesystem::path(GetPresetsRoot()) /
            (data.mId.mInstrumentId > 0
                 ? GetInstrumentName(static_cast<unsigned>(data.mId.mInstrumentId), true)
                 : std::string());
        mCurrentPresetPath = data.mId.GetPresetFilePath(folder, data.mId.mIsFactory);
        PresetLog::Log("preset", LogLevel::Info, "SetCurrentPreset -> Got an empty path, set path to ",
                       PresetLog::QuotePath(mCurrentPresetPath.string()));
    }
    if (part == 0 || data.mId.mMode == 0)
    {
        mCurrentPreset = data;
        if (part == 0)
            mCurrentPreset.mChildGroups.resize(mCurrentPreset.mChildren.size());
        mIsCurrentPresetEdited = false;
    }
    else
    {
        if (mCurrentPreset.mChildren.empty())
            mCurrentPreset.ConvertPresetToCorvaneSlot(part, data.mId.mMode);
        mCurrentPreset.mChildGroups.resize(mCurrentPreset.mChildren.size());
        mCurrentPreset.RemoveSlot(part);
        if (part <= data.mChildren.size() && part <= mCurrentPreset.mChildren.size())
            mCurrentPreset.mChildren[part - 1] = data.mChildren[part - 1];
        if (part <= data.mChildGroups.size() && part <= mCurrentPreset.mChildGroups.size())
            mCurrentPreset.mChildGroups[part - 1] = data.mChildGroups[part - 1];
        const std::int32_t instrument = mCurrentPreset.GetInstrumentOfChild(part);
        const std::int32_t variation = mCurrentPreset.GetVariationIdxOfChild(part);
        if (part == 1)
        {
            mCurrentPreset.mId.mInstrumentPart1 = instrument;
            mCurrentPreset.mId.mInstrumentPart1VariationIdx = variation;
        }
        else if (part == 2)
        {
            mCurrentPreset.mId.mInstrumentPart2 = instrument;
            mCurrentPreset.mId.mInstrumentPart2VariationIdx = variation;
        }
        if (instrument == 0)
            mCurrentPreset.mId.mMode = 1;
        for (const auto& [name, value] : data.mParams)
            mCurrentPreset.mParams[name] = value;
        for (const auto& [key, value] : data.mData)
            mCurrentPreset.mData[key] = value;
    }
    if (mPresetParamWrapper != nullptr)
        mPresetParamWrapper->UpdateInstrumentVersions(mCurrentPreset);
    NotifyListeners(eCurrentPresetChanged);
}

} // namespace Quenmar::JuceQuenmarLib
