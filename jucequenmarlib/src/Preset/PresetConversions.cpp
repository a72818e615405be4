#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManagerCore.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetVersion.h"
#include "Undo/IUndoSystem.h"

#include <string>

namespace Quenmar::JuceQuenmarLib
{

// Structure changes of the current preset: single and multi forms of the
// preset or of the part being edited, and loading into one child.

namespace
{
constexpr const char* kCategory = "preset";

bool IsHost(std::int32_t id)
{
    return id == 1 || id == kMultiHostInstrumentId;
}

/// Brackets a structure change with the manager's loading state (and so
/// with one undo step). A change that does not succeed drops its undo step:
/// nothing changed, so there is nothing to undo.
class LoadingScope
{
public:
    LoadingScope(IPresetManager& manager, int part) : mManager(manager), mPart(part)
    {
        mManager.SetPresetLoading(true, mPart);
    }
    ~LoadingScope()
    {
        if (!mSucceeded)
            mManager.AbortPresetUndoStep();
        mManager.SetPresetLoading(false, mPart);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

    bool Result(bool succeeded)
    {
        mSucceeded = succeeded;
        return succeeded;
    }

private:
    IPresetManager& mManager;
    int mPart;
    bool mSucceeded = false;
};

/// Opens a named group of the undo history when none is open, so that the
/// steps of one structure change undo together; closes it at the end, also
/// when the change throws. A group already open (the caller's) takes them.
/// With a manager, a preset undo step is opened before the group and dropped
/// before it closes: the steps recorded inside stand for the change.
class UndoGroupScope
{
public:
    UndoGroupScope(IUndoSystem* undo, const std::string& name, bool mergeOnEnd,
                   IPresetManager* stepOwner = nullptr)
        : mUndo(undo != nullptr && !undo->IsTransactionOpen() ? undo : nullptr), mMergeOnEnd(mergeOnEnd),
          mStepOwner(mUndo != nullptr ? stepOwner : nullptr)
    {
        if (mStepOwner != nullptr)
            mStepOwner->BeginPresetUndoStep(0);
        if (mUndo != nullptr)
            mUndo->BeginTransaction(name, true);
    }
    ~UndoGroupScope()
    {
        if (mStepOwner != nullptr)
            mStepOwner->AbortPresetUndoStep();
        if (mUndo != nullptr)
            mUndo->EndTransaction(mMergeOnEnd);
    }
    UndoGroupScope(const UndoGroupScope&) = delete;
    UndoGroupScope& operator=(const UndoGroupScope&) = delete;

private:
    IUndoSystem* mUndo;
    bool mMergeOnEnd;
    IPresetManager* mStepOwner;
};
} // namespace

bool PresetManagerCore::ConvertCurrentPresetToMulti()
{
    PresetLog::Log(kCategory, LogLevel::Notice, "Convert Single On Slot 1 To Multi ",
                   mCurrentPreset.mId.ToDebugString());
    AddUsageEvent("Multi", "Convert To Multi", 1);
    PresetDataId& id = mCurrentPreset.mId;
    id.mMode = PresetDataId::eMode_Multi;
    id.mConvertedToMulti = true;
    if (IsHost(id.mInstrumentId) && id.mInstrumentPart1 != 0 && id.mInstrumentPart2 != 0 && !id.mPartsFlag)
        id.mPartsFlag = true;
    mIsCurrentPresetEdited = true;
    NotifyListeners(eCurrentPresetChanged);
    return true;
}

bool PresetManagerCore::ConvertCurrentPresetToSingle(unsigned removedSlot)
{
    PresetLog::Log(kCategory, LogLevel::Notice, "Turn Multi to Single By removing slot ", removedSlot);
    mCurrentPreset.mId.mMode = PresetDataId::eMode_Single;
    if (mCurrentPreset.mChildren.size() == 2)
        mCurrentPreset.mId.mName = mCurrentPreset.mChildren[removedSlot == 2 ? 0 : 1].mName;
    NotifyListeners(eCurrentPresetChanged);
    return true;
}

void PresetManagerCore::ConvertCurrentEditedPresetFromSingleToMulti(bool applyParams)
{
    PresetDataId& target = GetEditedId();
    std::vector<PresetDataId>& children = GetEditedChildList();
    PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Convert Single To Multi ", target.ToDebugString());
    if (target.mMode == PresetDataId::eMode_Multi)
        return;
    const UndoGroupScope group(GetUndoSystem(), "Convert to Multi", true, this);
    const PresetDataId copy = target;
    const std::size_t count = GetSlotCount(static_cast<unsigned>(std::max(0, target.mInstrumentId)));
    children.assign(count, copy);
    // The lists below may hold the ones above: nothing taken before is used after this.
    if (mCurrentPreset.mChildGroups.size() != mCurrentPreset.mChildren.size())
        mCurrentPreset.mChildGroups.assign(mCurrentPreset.mChildren.size(), {});
    GetEditedId().mMode = PresetDataId::eMode_Multi;
    if (applyParams && count > 1)
    {
        RequirePresetParamWrapper();
        mPresetParamWrapper->BeginChildCopy();
        for (std::size_t i = 1; i < count; ++i)
            CopyChildParameters(0, static_cast<int>(i));
    }
    UpdatePresetModeParam(mCurrentPartIndex);
    NotifyListeners(eCurrentPresetChanged);
}

void PresetManagerCore::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PresetDataId& target = GetEditedId();
    PRESET_LOG_LOCATED(kCategory, LogLevel::Error, "Convert Multi To Single ", target.ToDebugString());
    target.mMode = PresetDataId::eMode_Single;
    UpdatePresetModeParam(mCurrentPartIndex);
    NotifyListeners(eCurrentPresetChanged);
}

bool PresetManagerCore::CopyChildParameters(int fromChild, int toChild)
{
    const int part = mCurrentPartIndex;
    // The scope ends the loading state also when the copy throws.
    LoadingScope loading(*this, part);
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginChildCopy();
    return loading.Result(
        mPresetParamWrapper->ApplyChildParams(fromChild, toChild, static_cast<unsigned>(part)));
}

bool PresetManagerCore::LoadPresetIntoChild(const PresetDataId& id, int sourceChild, unsigned targetChild)
{
    const int part = mCurrentPartIndex;
    const UndoGroupScope group(GetUndoSystem(),
                               "Single " + std::to_string(targetChild + 1) + " Load : " + id.mName, false);
    LoadingScope loading(*this, part);
    RequirePresetParamWrapper();
    mPresetParamWrapper->BeginChildCopy();
    std::optional<PresetData> preset = LoadPresetFromBrowser(id);
    if (!preset)
        return false;
    preset->ConvertPresetChildXToChildY(sourceChild < 0 ? 0 : sourceChild, static_cast<int>(targetChild));
    preset->ConvertPresetToCorvaneSlot(static_cast<unsigned>(part), 2);
    const auto ids =
        mPresetParamWrapper->GetParamIdsOfChild(static_cast<int>(targetChild), static_cast<unsigned>(part));
    const bool result = mPresetParamWrapper->ApplyParams(ids, *preset, static_cast<unsigned>(part), 0);
    std::vector<PresetDataId>& children = GetEditedChildList();
    if (result && targetChild < children.size())
        children[targetChild] = id;
    return loading.Result(result);
}

bool PresetManagerCore::IsPresetVersionSupported(const PresetData& preset, int kind)
{
    if (kind == 0)
        return true;
    RequirePresetParamWrapper();
    if (kind == kMultiHostInstrumentId)
    {
        for (const PresetDataId& child : preset.mChildren)
        {
            if (child.mInstrumentId == 0)
                continue;
            const std::string installed = mPresetParamWrapper->GetInstrumentVersion(child.mInstrumentId);
            if (installed.empty())
                return true;
            if (VersionAStrictlyGreaterThanVersionB(child.mInstrumentVersion, installed))
                return false;
        }
        return true;
    }
    const std::string installed = mPresetParamWrapper->GetInstrumentVersion(preset.mId.mInstrumentId);
    return installed.empty() ||
           !VersionAStrictlyGreaterThanVersionB(preset.mId.mInstrumentVersion, installed);
}

} // namespace Quenmar::JuceQuenmarLib
