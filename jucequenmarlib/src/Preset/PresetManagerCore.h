#pragma once

#include "Preset/IPresetManager.h"
#include "Preset/TemporaryPresetFiles.h"

#include <boost/filesystem/path.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The state behind IPresetManager: the current preset, its path, its edited
/// mark and the part being edited, the listeners and how they are told, the
/// parameter wrapper (owned), the preset database, the temporary files, and
/// saving and converting the preset. What only the instrument can answer is
/// left to the manager that derives from it.
class PresetManagerCore : public IPresetManager
{
public:
    PresetManagerCore();
    ~PresetManagerCore() override;

    const PresetData& GetCurrentPreset() const override { return mCurrentPreset; }
    PresetData& GetCurrentPreset() override { return mCurrentPreset; }
    const boost::filesystem::path& GetCurrentPresetPath() const override { return mCurrentPresetPath; }
    bool IsCurrentPresetEdited() const override { return mIsCurrentPresetEdited; }
    void SetCurrentPart(int part) override { RecordCurrentPart(part); }
    void RecordCurrentPart(int part) override { mCurrentPartIndex = part; }
    int GetCurrentPart() const override { return mCurrentPartIndex; }
    PresetDataId& GetEditedId() override;
    const PresetDataId& GetEditedId() const override;
    std::vector<PresetDataId>& GetEditedChildList() override;
    std::string GetEditedMark() const override;
    bool CanOverwritePreset(const PresetDataId& id) const override;
    void SetCurrentPresetFavorite(bool favorite) override { mCurrentPreset.mId.mIsFavorite = favorite; }
    void ClearCurrentPresetComment() override { mCurrentPreset.mId.mComment.clear(); }
    void PartParameterChanged(std::int32_t paramId, unsigned part, int child) override;
    void SetChildPresetName(const PresetDataId& source, unsigned part, unsigned child) override;
    void AssignEditedPresetId(const PresetDataId& id, std::int32_t hostInstrument) override;
    void CurrentPresetFileMoved(const std::string& path) override;
    std::string GetInstrumentDisplayName(unsigned part) const override;
    void AddListener(IListener* listener) override;
    void RemoveListener(IListener* listener) override;
    void SetMessageThread(IMessageThread* messageThread) override { mMessageThread = messageThread; }
    IMessageThread* GetMessageThread() const override { return mMessageThread; }
    void NotifyListeners(int code) override;
    void NotifyPresetEdited(unsigned part) override;
    void AnnouncePartChange(unsigned part) override;
    void NotifyCurrentPresetChanged() override;
    void SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part) override;
    void SetPresetParamWrapper(std::unique_ptr<IPresetParamWrapper> wrapper) override;
    IPresetParamWrapper* GetPresetParamWrapper() const override { return mPresetParamWrapper.get(); }
    void RequirePresetParamWrapper() const override;
    PresetData CollectPresetData(unsigned part, int flag) override;
    PresetData CollectCurrentPresetData(int flag) override { return CollectPresetData(0, flag); }
    std::string GetParamTitle(IPresetParamWrapper::ParamId id) override;
    std::string GetParamKey(IPresetParamWrapper::ParamId id) override;
    std::vector<IPresetParamWrapper::ParamId> GetParamIds(unsigned part) override;
    std::vector<IPresetParamWrapper::ParamId>&
    GetParamIdsForQuery(std::vector<IPresetParamWrapper::ParamId>& out, unsigned part, int flag) override;
    void SetPresetDatabase(IPresetDatabase* database) override { mPresetDatabase = database; }
    IPresetDatabase* GetPresetDatabase() const override { return mPresetDatabase; }
    SaveCheckResult CheckPresetSaveInfo(const PresetDataId& id) const override;
    bool SavePreset(const PresetData& identity, unsigned part, bool makeCurrent) override;
    SaveResult SavePresetFileAndUpdatePresetList(const PresetData& data, unsigned part, bool valuesFinal,
                                                 bool scrollToPreset) override;
    void AddPresetsToDataBase(std::vector<PresetData>& presets, bool valuesFinal) override;
    void MakeUniqueBankName(std::string& pack) override;
    void MakeUniquePresetName(PresetDataId& id) override;
    ExportResult ExportPresets(const boost::filesystem::path& target,
                               std::vector<PresetData>& presets) override;
    ImportAdjuster GetImportAdjuster() override;
    std::optional<PresetData> LoadPresetFromBrowser(const PresetDataId& id) override;
    bool PresetFileExists(const PresetDataId& id) const override;
    boost::filesystem::path GetPackImagesFolder() const override;
    bool ConvertCurrentPresetToMulti() override;
    bool ConvertCurrentPresetToSingle(unsigned removedSlot) override;
    void ConvertCurrentEditedPresetFromSingleToMulti(bool applyParams) override;
    void ConvertCurrentEditedPresetFromMultiToSingle() override;
    bool CopyChildParameters(int fromChild, int toChild) override;
    bool LoadPresetIntoChild(const PresetDataId& id, int sourceChild, unsigned targetChild) override;
    bool IsPresetVersionSupported(const PresetData& preset, int kind) override;
    std::pair<std::string, std::string> GetParamDisplayText(std::int32_t instrument, const std::string& name,
                                                            float normalized,
                                                            const ParamVersion& version) const override;
    bool SaveCurrentPresetToTmp(std::string& outPath) override;
    bool SavePartPresetToTmp(std::string& outPath, unsigned part) override;
    bool SavePresetDataToTmp(std::string& outPath, const PresetData& preset) override;
    bool SavePresetFileToTmp(std::string& outPath, unsigned part, const std::string& sourcePath,
                             bool keepNameAndPack) override;
    std::string GetPresetsRoot() const override;

protected:
    void DeliverNotification(int code);
    /// On the message thread: the listeners hear the current preset as a change of `part`.
    void DeliverPartChange(unsigned part);
    /// Puts what was loaded into one part of a multi preset in that part of the
    /// current preset; the other part keeps its preset and values.
    void TakeLoadedPart(const PresetData& data, unsigned part);

    std::set<IListener*> mListeners;
    IMessageThread* mMessageThread = nullptr;
    /// Posted notifications hold a weak reference: they do nothing once the manager is gone.
    std::shared_ptr<PresetManagerCore*> mAlive = std::make_shared<PresetManagerCore*>(this);
    PresetDataId mLastChangedChildId;
    unsigned mLastChangedPartIndex = 0;
    int mLastChangedChildIndex = -1;
    IPresetDatabase* mPresetDatabase = nullptr;
    bool mSuppressListRefresh = false;
    TemporaryPresetFiles mTemporaryFiles;
    PresetData mCurrentPreset;
    bool mIsCurrentPresetEdited = false;
    boost::filesystem::path mCurrentPresetPath;
    unsigned mLoadedPartIndex = 0;
    int mCurrentPartIndex = 0;
    std::unique_ptr<IPresetParamWrapper> mPresetParamWrapper;
};

} // namespace Quenmar::JuceQuenmarLib
