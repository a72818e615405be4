#include "Preset/PresetManagerCore.h"

#include "error/CException.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"

#include <boost/filesystem/path.hpp>

namespace Quenmar::JuceQuenmarLib
{

PresetManagerCore::PresetManagerCore() = default;

PresetManagerCore::~PresetManagerCore()
{
    // The wrapper points back to this manager: release it first.
    mPresetParamWrapper.reset();
}

PresetDataId& PresetManagerCore::GetEditedId()
{
    return const_cast<PresetDataId&>(static_cast<const PresetManagerCore*>(this)->GetEditedId());
}

const PresetDataId& PresetManagerCore::GetEditedId() const
{
    const auto& children = mCurrentPreset.mChildren;
    if (IsHostInstrument(mCurrentPreset.mId.mInstrumentId) && mCurrentPartIndex >= 1 &&
        static_cast<std::size_t>(mCurrentPartIndex) <= children.size())
    {
        return children[static_cast<std::size_t>(mCurrentPartIndex) - 1];
    }
    return mCurrentPreset.mId;
}

std::vector<PresetDataId>& PresetManagerCore::GetEditedChildList()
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

std::string PresetManagerCore::GetEditedMark() const
{
    return mIsCurrentPresetEdited ? "*" : "";
}

void PresetManagerCore::SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper)
{
    mPresetParamWrapper = std::move(wrapper);
}

void PresetManagerCore::RequirePresetParamWrapper() const
{
    if (!mPresetParamWrapper)
    {
        QUENMAR_THROW("You need to define a mPresetParamWrapper to use this function ");
    }
}

PresetData PresetManagerCore::CollectPresetData(unsigned part, int flag)
{
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginPresetSave(part, flag);
    PresetData data;
    mPresetParamWrapper->GetPresetData(data, part);
    return data;
}

std::string PresetManagerCore::GetParamTitle(IPresetParamWrapper::ParamId id)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamTitle(id) : std::string();
}

std::string PresetManagerCore::GetParamKey(IPresetParamWrapper::ParamId id)
{
    return mPresetParamWrapper ? mPresetParamWrapper->GetParamKey(id) : std::string();
}

std::vector<IPresetParamWrapper::ParamId> PresetManagerCore::GetParamIds(unsigned part)
{
    RequirePresetParamWrapper();
    return mPresetParamWrapper->GetParamIds(part, 0);
}

std::vector<IPresetParamWrapper::ParamId>&
PresetManagerCore::GetParamIdsForQuery(std::vector<IPresetParamWrapper::ParamId>& out, unsigned part,
                                       int flag)
{
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginParamQuery(part, flag);
    out = mPresetParamWrapper->GetParamIds(part, 0);
    return out;
}

std::pair<std::string, std::string> PresetManagerCore::GetParamDisplayText(std::int32_t instrument,
                                                                           const std::string& name,
                                                                           float normalized,
                                                                           const ParamVersion& version) const
{
    (void)instrument;
    return MakeParamDisplayText(nullptr, name, normalized, version);
}

ImportAdjuster PresetManagerCore::GetImportAdjuster()
{
    return [this](PresetData& preset, std::vector<FileToImport>& files)
    { AdjustImportedFiles(preset, files, 0); };
}

std::string PresetManagerCore::GetPresetsRoot() const
{
    if (mPresetDatabase != nullptr)
        return boost::filesystem::path(mPresetDatabase->GetDatabasePath()).parent_path().string();
    return GetPresetsFolder();
}

bool PresetManagerCore::SaveCurrentPresetToTmp(std::string& outPath)
{
    PresetData preset = CollectPresetData(0, 0);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, false, outPath);
}

bool PresetManagerCore::SavePartPresetToTmp(std::string& outPath, unsigned part)
{
    PresetData preset = CollectPresetData(part, 0);
    preset.ConvertCorvaneSlotToPluginSingle(part, false);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, false, outPath);
}

bool PresetManagerCore::SavePresetDataToTmp(std::string& outPath, const PresetData& preset)
{
    PresetData copy = preset;
    return mTemporaryFiles.Write(GetPresetsRoot(), copy, true, outPath);
}

bool PresetManagerCore::SavePresetFileToTmp(std::string& outPath, unsigned part,
                                            const std::string& sourcePath, bool keepNameAndPack)
{
    PresetData preset;
    if (!PresetData::ReadPresetFile(sourcePath, preset, PresetData::eReadDefault))
        return false;
    preset.ConvertCorvaneSlotToPluginSingle(part, keepNameAndPack);
    return mTemporaryFiles.Write(GetPresetsRoot(), preset, true, outPath);
}

void PresetManagerCore::AddListener(IListener* listener)
{
    if (listener != nullptr)
        mListeners.insert(listener);
}

void PresetManagerCore::RemoveListener(IListener* listener)
{
    mListeners.erase(listener);
}

void PresetManagerCore::NotifyListeners(int code)
{
    if (mMessageThread == nullptr || mMessageThread->IsMessageThread())
    {
        DeliverNotification(code);
        return;
    }
    std::weak_ptr<PresetManagerCore*> alive = mAlive;
    mMessageThread->Post(
        [alive, code]
        {
            if (const auto owner = alive.lock())
                (*owner)->DeliverNotification(code);
        });
}

void PresetManagerCore::DeliverNotification(int code)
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

void PresetManagerCore::NotifyPresetEdited(unsigned part)
{
    mIsCurrentPresetEdited = true;
    AnnouncePartChange(part);
}

void PresetManagerCore::AnnouncePartChange(unsigned part)
{
    if (mMessageThread == nullptr || mMessageThread->IsMessageThread())
    {
        DeliverPartChange(part);
        return;
    }
    // The listeners, the current preset and the last change belong to the message thread:
    // the announcement goes there whole, and a later edit's change cannot take its part.
    std::weak_ptr<PresetManagerCore*> alive = mAlive;
    mMessageThread->Post(
        [alive, part]
        {
            if (const auto owner = alive.lock())
                (*owner)->DeliverPartChange(part);
        });
}

void PresetManagerCore::DeliverPartChange(unsigned part)
{
    if (mListeners.empty())
        return;
    mLastChangedChildId = mCurrentPreset.mId;
    mLastChangedPartIndex = part;
    mLastChangedChildIndex = -1;
    DeliverNotification(ePartPresetChanged);
}

void PresetManagerCore::NotifyCurrentPresetChanged()
{
    DeliverNotification(eCurrentPresetChanged);
}

bool PresetManagerCore::CanOverwritePreset(const PresetDataId& id) const
{
    return IsSoundDesignMode() || !id.mIsFactory;
}

void PresetManagerCore::PartParameterChanged(std::int32_t paramId, unsigned part, int child)
{
    (void)paramId;
    mIsCurrentPresetEdited = true;
    PresetDataId carried;
    if (part != 0)
    {
        const auto& children = mCurrentPreset.mChildren;
        if (part > children.size())
            return;
        const PresetDataId& partId = children[part - 1];
        const auto& groups = mCurrentPreset.mChildGroups;
        if (partId.mMode == 1 && child >= 0 && part <= groups.size() &&
            static_cast<std::size_t>(child) < groups[part - 1].size())
        {
            carried = groups[part - 1][static_cast<std::size_t>(child)];
        }
        else
        {
            carried = partId;
            child = -1;
        }
    }
    else if (mCurrentPreset.mId.mMode == 1 && child >= 0 &&
             static_cast<std::size_t>(child) < mCurrentPreset.mChildren.size())
    {
        carried = mCurrentPreset.mChildren[static_cast<std::size_t>(child)];
    }
    else
    {
        carried = mCurrentPreset.mId;
        child = -1;
    }
    if (mListeners.empty())
        return;
    mLastChangedChildId = carried;
    mLastChangedPartIndex = part;
    mLastChangedChildIndex = child;
    NotifyListeners(ePartPresetChanged);
}

void PresetManagerCore::SetChildPresetName(const PresetDataId& source, unsigned part, unsigned child)
{
    PresetDataId carried;
    if (part != 0)
    {
        auto& groups = mCurrentPreset.mChildGroups;
        if (part > groups.size() || child >= groups[part - 1].size())
            return;
        groups[part - 1][child].mName = source.mName;
        if (part <= mCurrentPreset.mChildren.size())
            carried = mCurrentPreset.mChildren[part - 1];
    }
    else
    {
        auto& children = mCurrentPreset.mChildren;
        if (child >= children.size())
            return;
        children[child].mName = source.mName;
        carried = children[child];
    }
    mIsCurrentPresetEdited = true;
    if (mListeners.empty())
        return;
    mLastChangedChildId = carried;
    mLastChangedPartIndex = part;
    mLastChangedChildIndex = static_cast<int>(child);
    NotifyListeners(ePartPresetChanged);
}

void PresetManagerCore::AssignEditedPresetId(const PresetDataId& id, std::int32_t hostInstrument)
{
    PresetDataId& current = mCurrentPreset.mId;
    current = id;
    if (!IsHostInstrument(hostInstrument))
        return;
    if (!IsHostInstrument(id.mInstrumentId))
        current.mMode = 0;
    current.mInstrumentPart1 = id.mInstrumentId;
    current.mInstVersionPart1 = id.mInstrumentVersion;
    current.mInstrumentId = hostInstrument;
    current.mInstrumentVersion = id.mCVVersionLast;
    if (current.mMode == 0)
        mCurrentPreset.mChildren = {id, PresetDataId()};
}

void PresetManagerCore::CurrentPresetFileMoved(const std::string& path)
{
    // Only the file's place changed: the sound and the unsaved edits stay.
    mCurrentPresetPath = path;
    PresetData::TakeIdentityFromFileSystem(mCurrentPresetPath, mCurrentPreset.mId);
    NotifyListeners(eCurrentPresetChanged);
}

std::string PresetManagerCore::GetInstrumentDisplayName(unsigned part) const
{
    (void)part;
    return GetInstrumentName(static_cast<unsigned>(kProductInstrumentId), true);
}

void PresetManagerCore::SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part)
{
    mLoadedPartIndex = part;
    mCurrentPresetPath = path;
    if (path.empty())
    {
        mCurrentPresetPath = data.mId.GetPresetFileUnder(GetPresetsRoot());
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
        TakeLoadedPart(data, part);
    }
    if (mPresetParamWrapper != nullptr)
        mPresetParamWrapper->UpdateInstrumentVersions(mCurrentPreset);
    NotifyListeners(eCurrentPresetChanged);
}

void PresetManagerCore::TakeLoadedPart(const PresetData& data, unsigned part)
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

} // namespace Quenmar::JuceQuenmarLib
