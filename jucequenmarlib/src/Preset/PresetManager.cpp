#include "Preset/PresetManager.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetLog.h"
#include "Preset/PresetNameValidity.h"
#include "Preset/PresetSaving.h"

#include <boost/filesystem.hpp>
#include <boost/filesystem/fstream.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <stdexcept>
#include <unistd.h>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const char* const kSoundDesignModeFile = "sounddesignmode.txt";
/// The slot the built-in parameters that are not per part live in.
constexpr int kFirstSlot = 0;
/// GetMapControllerTab when the parameter's object or its float is missing.
constexpr float kNoTab = -1.0f;

/// One mapping table per slot; four macro pages each.
constexpr int kMappingTableCount = 3;
constexpr int kMacroPageCount = 4;
/// A parameter id: slot x 1,000,000 + local index, the top bit marking an internal one.
constexpr std::uint32_t kInternalParamBit = 0x80000000u;
constexpr std::uint32_t kParamIdsPerSlot = 1000000u;
/// A parameter mapped once per part rather than once for the whole single.
constexpr std::uint64_t kPerPartMappingCount = 4;

/// The parameter wrapper's kind of a load: the live bank of slots, or the loading bank that
/// a queued load fills while the current sound keeps playing.
constexpr int kLiveBankKind = 0;
constexpr int kLoadingBankKind = 1;
/// The parts of a host preset that other instruments fill (slots 1 and 2).
constexpr unsigned kPartSlotCount = 2;

/// Keeps a part's slot faded out, or its audio processing held, until the
/// load is over, whichever way it ends.
class SlotHold
{
public:
    SlotHold(PresetManager::IHost* host, int part) : mHost(host), mPart(part) {}
    ~SlotHold() { End(); }
    SlotHold(const SlotHold&) = delete;
    SlotHold& operator=(const SlotHold&) = delete;

    void HoldTransition()
    {
        if (mHost == nullptr)
            return;
        mHost->WaitSlotTransition(mPart);
        mTransition = true;
    }
    void ReleaseTransition()
    {
        if (mTransition)
            mHost->ClearSlotTransition(mPart);
        mTransition = false;
    }
    void Lock()
    {
        if (mHost == nullptr)
            return;
        mHost->LockSlots(mPart, true);
        mLocked = true;
    }
    void Unlock()
    {
        if (mLocked)
            mHost->LockSlots(mPart, false);
        mLocked = false;
    }
    void End()
    {
        Unlock();
        ReleaseTransition();
    }

private:
    PresetManager::IHost* mHost;
    int mPart;
    bool mTransition = false;
    bool mLocked = false;
};
} // namespace

PresetManager::~PresetManager()
{
    // The browser may point back to this manager.
    mBrowser.reset();
}

void PresetManager::MarkCurrentPresetModified()
{
    // The views that show the mark derive it from this flag when they are told:
    // a mark set without telling them stays off there through every later edit.
    if (!mIsCurrentPresetEdited)
        SetPresetModified(0, -1);
}

void PresetManager::SetPresetModified(int part, int subIndex)
{
    mLastModifiedSubIndex = subIndex;
    // The views that show the edited mark hear which preset was edited.
    NotifyPresetEdited(part > 0 ? static_cast<unsigned>(part) : 0u);
}

void PresetManager::OnParamModified(std::uint32_t, std::uint32_t, std::int32_t)
{
    MarkCurrentPresetModified();
}

bool PresetManager::IsLoadingPreset() const
{
    return mLoaderState.load() == 1 || mLoadingFlag0.load() != 0 || mLoadingFlag1.load() != 0;
}

void PresetManager::SetCurrentPreset(const PresetData& data, const std::string& path, unsigned part)
{
    mStatistics.RecordPresetUsage(mCurrentPreset.mId);
    PresetManagerCore::SetCurrentPreset(data, path, part);
    const PresetDataId& id = mCurrentPreset.mId;
    const bool hostSingle = IsHostInstrument(id.mInstrumentId) && part == 0 && id.mMode == 0;
    UpdatePresetModeParam(hostSingle ? 1 : static_cast<int>(part));
}

bool PresetManager::SavePreset(const PresetData& identity, unsigned part, bool makeCurrent)
{
    // The placeholder a host state carries for an instance that played no
    // named preset is no name to file a preset under.
    if (IsUnnamedState(identity.mId))
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Error, "A preset is saved under a name and bank of its own ",
                           identity.mId.ToDebugString());
        return false;
    }
    PresetData cleaned = identity;
    // A new instance's sound is this instrument's even before it has a name.
    if (part == 0 && cleaned.mId.mInstrumentId == 0)
        cleaned.mId.mInstrumentId = kProductInstrumentId;
    auto clean = [](PresetDataId& id)
    {
        id.mProductIds.clear();
        id.mExtraText.clear();
    };
    clean(cleaned.mId);
    for (PresetDataId& child : cleaned.mChildren)
        clean(child);
    for (auto& group : cleaned.mChildGroups)
        for (PresetDataId& child : group)
            clean(child);
    // Made current, the saved preset reaches the listeners as a current-preset change.
    return PresetManagerCore::SavePreset(cleaned, part, makeCurrent);
}

std::string PresetManager::GetParamKeyFromTitle(const std::string& title) const
{
    if (mPresetParamWrapper == nullptr)
        return {};
    for (const IPresetParamWrapper::ParamId id : mPresetParamWrapper->GetParamIds(0, 0))
        if (mPresetParamWrapper->GetParamTitle(id) == title)
            return mPresetParamWrapper->GetParamKey(id);
    return {};
}

void PresetManager::RemovePart(unsigned index)
{
    if (!mCurrentPreset.mId.mName.empty() && !mCurrentPreset.mId.mPack.empty())
        mCurrentPreset.RemoveSlot(index);
}

// ---- Editor, parts and macros ------------------------------------------------------------------

DeclarativeUI::UIBuilder* PresetManager::GetUIBuilder() const
{
    return mHost != nullptr ? mHost->GetUIBuilder() : nullptr;
}

std::shared_ptr<DeclarativeUI::UIBuilder> PresetManager::CreateUIBuilder(unsigned slot,
                                                                         DeclarativeUI::SmartComponent* root)
{
    if (mHost == nullptr)
        return nullptr;
    return mHost->CreateUIBuilder(slot, root);
}

void PresetManager::SetCurrentPart(int part)
{
    PresetManagerCore::SetCurrentPart(part);
    if (mHost == nullptr)
        return;
    if (part != 0)
        mHost->BuildSlotGui(part);
    mHost->SetMacroCurrentPart(part);
    if (part == 0 && mHost->IsMacroMappingActive())
        mHost->SetMacroMappingActive(false);
}

bool PresetManager::GenerateMacros(int which, const std::optional<int>& macro)
{
    return mHost != nullptr && mHost->GenerateMacros(which, macro);
}

bool PresetManager::LoadCurrentMappingSlot(int slot, const std::optional<int>& request)
{
    if (mHost != nullptr)
        mHost->LoadCurrentMappingSlot(slot, request);
    return true;
}

bool PresetManager::FixMacroMappings(int slot, unsigned macro)
{
    return mHost != nullptr && mHost->FixMacroMappings(slot, macro);
}

bool PresetManager::HasMacroAssignments() const
{
    if (mHost == nullptr)
        return false;
    // Instrument 60 keeps the macros of its two parts in tables of their own.
    const int tables = mCurrentPreset.mId.mInstrumentId == kMultiHostInstrumentId ? kMappingTableCount : 1;
    for (int table = 0; table < tables; ++table)
        for (int page = 0; page < kMacroPageCount; ++page)
            if (mHost->HasMacroMapping(table, page))
                return true;
    return false;
}

void PresetManager::PartParameterChanged(std::int32_t paramId, unsigned part, int child)
{
    PresetManagerCore::PartParameterChanged(paramId, part, child);
    const PresetDataId& id = mCurrentPreset.mId;
    if (mHost == nullptr || id.mInstrumentId != kMultiHostInstrumentId || id.mMode != 0)
        return;
    const std::uint32_t plainId = static_cast<std::uint32_t>(paramId) & ~kInternalParamBit;
    if (plainId / kParamIdsPerSlot != 0)
        return;
    // The single's own parameters that macros cannot follow need the parts of a multi.
    const IHost::ParamMappability mappability =
        mHost->GetParamMappability(kMultiHostInstrumentId, static_cast<std::uint32_t>(paramId));
    if (!mappability.mMappable || mappability.mMappingCount == kPerPartMappingCount)
        ConvertCurrentPresetToMulti();
}

void PresetManager::RefreshBrowser()
{
    RequirePresetBrowserController();
    // The browser is the database the manager files presets in.
    if (mPresetDatabase != nullptr)
        mPresetDatabase->RefreshPresetList(true, true);
}

// ---- The instrument's state, slot settings, NKS ------------------------------------------------

bool PresetManager::ApplyPresetDataToController(PresetData& data, bool takeModifiedMark)
{
    return mHost != nullptr && mHost->ApplyPresetData(data, takeModifiedMark);
}

PresetData PresetManager::GetCurrentPresetData() const
{
    return mHost != nullptr ? mHost->GetCurrentPresetData() : PresetData();
}

bool PresetManager::CanLoadInstrument(std::int32_t instrument) const
{
    return instrument != 0 && mHost != nullptr && mHost->CanReadInstrument(instrument);
}

bool PresetManager::GetSlotSetting(const std::string& key, std::string& out, unsigned slot) const
{
    return mHost != nullptr && mHost->GetSlotTextSetting(key, out, slot);
}

bool PresetManager::GetSlotSettingIndex(const std::string& key, int& out, unsigned slot) const
{
    const std::optional<float> value =
        mHost != nullptr ? mHost->GetSlotValueSetting(key, slot) : std::nullopt;
    if (!value || !std::isfinite(*value))
        return false;
    // The settings are stored as floats: an index is their nearest whole number.
    constexpr float kLargestIndex = 2.0e9f; // below the int limits, so the rounding cannot overflow
    out = static_cast<int>(std::lround(std::clamp(*value, -kLargestIndex, kLargestIndex)));
    return true;
}

void PresetManager::SetSlotDataValue(const std::string& key, const std::string& value, bool notify,
                                     unsigned slot)
{
    if (mHost == nullptr)
        return;
    mHost->SetSlotTextSetting(key, value, slot);
    if (notify)
        mHost->SaveSlotPreferences(slot);
}

void PresetManager::SetSlotParamValue(const std::string& key, float value, bool notify, unsigned slot)
{
    if (mHost == nullptr)
        return;
    mHost->SetSlotValueSetting(key, value, slot);
    if (notify)
        mHost->SaveSlotPreferences(slot);
}

void PresetManager::DumpNksInfo()
{
    if (mHost != nullptr)
        mHost->DumpNksInfo();
}

// ---- Hardware controller, map tab, audio streamer ---------------------------------------------

void PresetManager::SetHardwareFilterMode(float mode)
{
    if (mHost != nullptr)
        mHost->SetBuiltInParam(IHost::BuiltInParam::kHardwareFilterMode, kFirstSlot, mode);
}

void PresetManager::SetHardwareFilterDisplay(float index)
{
    if (mHost == nullptr)
        return;
    constexpr IHost::BuiltInParam kDisplay = IHost::BuiltInParam::kHardwareFilterDisplay;
    const int count = mHost->GetBuiltInParamValueCount(kDisplay, kFirstSlot);
    const float normalized =
        count > 1 ? static_cast<float>(static_cast<int>(index)) / static_cast<float>(count - 1) : 0.0f;
    mHost->SetBuiltInParam(kDisplay, kFirstSlot, normalized);
}

void PresetManager::SetHardwareDisplayText(const std::string& text)
{
    if (mHost != nullptr)
        mHost->ShowHardwareText(text);
}

void PresetManager::SendPresetNameToHardware(const std::string& name)
{
    if (mHost != nullptr)
        mHost->SendPresetNameToHardware(name);
}

void PresetManager::SetMapControllerTab(float tab)
{
    if (mHost != nullptr)
        mHost->SetBuiltInParam(IHost::BuiltInParam::kMapControllerTab, kFirstSlot, tab);
}

PresetManager::IHost::BuiltInValue PresetManager::GetBuiltIn(IHost::BuiltInParam param) const
{
    return mHost != nullptr ? mHost->GetBuiltInParam(param, kFirstSlot) : IHost::BuiltInValue();
}

float PresetManager::GetMapControllerTab() const
{
    const IHost::BuiltInValue tab = GetBuiltIn(IHost::BuiltInParam::kMapControllerTab);
    if (!tab.mKnown)
        return 0.0f;
    return tab.mValue.value_or(kNoTab);
}

void PresetManager::SetAudioStreamerUrl(const std::string& url)
{
    if (mHost != nullptr)
        mHost->SetAudioStreamerUrl(url);
}

int PresetManager::StopAudioStreamer()
{
    if (mHost != nullptr)
        mHost->SetBuiltInParam(IHost::BuiltInParam::kUrlAudioStreamerPlay, kFirstSlot, 0.0f);
    return 0;
}

// ---- Parameter texts and bank dumps ------------------------------------------------------------

std::pair<std::string, std::string> PresetManager::GetParamDisplayText(std::int32_t instrument,
                                                                       const std::string& name,
                                                                       float normalized,
                                                                       const ParamVersion& version) const
{
    std::optional<ParamDisplayDescription> description;
    if (mHost != nullptr)
        description = mHost->FindParamDisplayDescription(instrument, name);
    return MakeParamDisplayText(description ? &*description : nullptr, name, normalized, version);
}

std::string PresetManager::GetParamDisplayName(std::int32_t instrument, const std::string& name) const
{
    if (mHost == nullptr)
        return name;
    const std::optional<ParamDisplayDescription> description =
        mHost->FindParamDisplayDescription(instrument, name);
    return description ? description->mTitle : name;
}

void PresetManager::ImportSysexPresets(const std::string& path, std::vector<PresetData>& presets,
                                       const std::string& bankName)
{
    if (mHost == nullptr)
        return;
    const std::unique_ptr<ISysexBankConverter> converter = mHost->CreateSysexBankConverter(path);
    if (converter == nullptr)
        return;
    if (!converter->Load(path))
    {
        PRESET_LOG_LOCATED("preset", LogLevel::Error, "The bank dump cannot be read: ", path);
        return;
    }
    std::vector<PresetData> imported = MakeSysexPresets(*converter, path, bankName);
    if (imported.empty())
        return;
    presets.insert(presets.end(), std::make_move_iterator(imported.begin()),
                   std::make_move_iterator(imported.end()));
    AddPresetsToDataBase(presets, true);
}

bool PresetManager::HasSysexConverter() const
{
    return mHost != nullptr && mHost->HasSysexBankConverter();
}

void PresetManager::FinishSession(const SessionSystemInfo& system)
{
    mStatistics.RecordPresetUsage(mCurrentPreset.mId);
    mStatistics.AddSessionRecord(system);
}

std::string PresetManager::GetInstrumentDisplayName(unsigned part) const
{
    const std::int32_t instrument = mHost != nullptr ? mHost->GetSlotInstrument(static_cast<int>(part)) : 0;
    if (instrument <= 0)
        return PresetManagerCore::GetInstrumentDisplayName(part);
    return GetInstrumentName(static_cast<unsigned>(instrument), true);
}

void PresetManager::ReadInternalModes(const boost::filesystem::path& makerFolder)
{
    mMakerFolder = makerFolder;
    const InternalModeFlags flags(makerFolder);
    mSoundDesignFilePresent = flags.mSoundDesignFilePresent;
    mSoundDesignMode = flags.mSoundDesignMode;
    mValidatorMode = flags.mValidatorMode;
}

void PresetManager::SetSoundDesignMode(bool on)
{
    mSoundDesignMode = on;
    if (mMakerFolder.empty())
        return;
    boost::filesystem::ofstream out(mMakerFolder / kSoundDesignModeFile, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        PresetLog::Log("preset", LogLevel::Error, "Cannot write ",
                       (mMakerFolder / kSoundDesignModeFile).string());
        return;
    }
    out << (on ? '1' : '0');
}

void PresetManager::SetPresetLoading(bool loading, int part)
{
    if (mHost != nullptr)
        mHost->SetPresetLoadingFlag(loading);
    if (loading && !mLoading)
        BeginPresetUndoStep(part);
    else if (!loading)
        EndPresetUndoStep();
    if (part == 0 && !IsRestoringState())
    {
        PresetLog::Log("audio_engine", LogLevel::Notice, "[Controller] set param PresetLoading to ",
                       loading ? 1 : 0);
        if (mHost != nullptr)
            mHost->SetPresetLoadingParam(loading);
    }
    if (loading)
        return;
    const std::set<IPresetManager::IListener*> listeners = mListeners;
    for (IPresetManager::IListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->PresetLoadingFinished();
}

void PresetManager::BeginPresetUndoStep(int kind)
{
    if (mUndoStepOpen || mHost == nullptr)
        return;
    mHost->BeforePresetLoad(kind);
    mUndoStepOpen = true;
}

void PresetManager::EndPresetUndoStep()
{
    if (!mUndoStepOpen)
        return;
    mUndoStepOpen = false;
    if (mHost != nullptr)
        mHost->AfterPresetLoad();
}

void PresetManager::AbortPresetUndoStep()
{
    if (!mUndoStepOpen)
        return;
    mUndoStepOpen = false;
    if (mHost != nullptr)
        mHost->CancelPresetLoad();
}

void PresetManager::UpdatePresetModeParam(int part)
{
    std::int32_t mode = mCurrentPreset.mId.mMode;
    if (part > 0 && static_cast<std::size_t>(part) <= mCurrentPreset.mChildren.size())
        mode = mCurrentPreset.mChildren[static_cast<std::size_t>(part) - 1].mMode;
    if (mHost != nullptr)
        mHost->SetPresetModeParam(part, mode == 1);
}

bool PresetManager::ConvertCurrentPresetToMulti()
{
    if (IsPresetLoadInProgress())
    {
        PresetLog::Log("preset", LogLevel::Warning, "Cannot convert to multi during a preset load");
        return false;
    }
    return PresetManagerCore::ConvertCurrentPresetToMulti();
}

bool PresetManager::ConvertCurrentPresetToSingle(unsigned removedSlot)
{
    if (IsPresetLoadInProgress())
    {
        PresetLog::Log("preset", LogLevel::Warning, "Cannot come back to single during a preset load");
        return false;
    }
    return PresetManagerCore::ConvertCurrentPresetToSingle(removedSlot);
}

void PresetManager::CancelPendingLoad()
{
    mLoadingFlag0.exchange(0);
    mLoadingFlag1.exchange(0);
    mLoader.ClearLoadInProgress();
}

bool PresetManager::LoadPresetData(PresetData& record, const PresetLoadRequest& request)
{
    if (IsStopping())
        return false;
    if (mLoading)
    {
        // A load that starts while another applies its values would be lost: say so.
        PRESET_LOG_LOCATED("preset", LogLevel::Error,
                           "A preset load is already running, ignored: ", request.mPath);
        return false;
    }
    RequirePresetParamWrapper();

    struct LoadingScope
    {
        PresetManager& manager;
        explicit LoadingScope(PresetManager& owner) : manager(owner)
        {
            manager.mLoading = true;
            manager.mLoaderState = 1;
        }
        ~LoadingScope()
        {
            manager.mLoaderState = 0;
            manager.mLoading = false;
        }
    };

    const std::lock_guard<std::recursive_mutex> loadLock(mLoadMutex);
    const int part = static_cast<int>(request.mPart);
    // A queued load wrote its values into the loading bank in step 1. A newer
    // load's step 1 may have refilled the bank since: then this step has nothing to bring.
    const bool preloaded = request.mAsync != 0;
    if (preloaded)
    {
        if (mPreloadedPath != request.mPath)
        {
            PresetLog::Log("preset", LogLevel::Notice, "A newer preset load replaced ", request.mPath);
            return false;
        }
        mPreloadedPath.reset();
    }
    const bool swapping = mHost != nullptr && mHost->IsEngineSwapping();
    SlotHold hold(mHost, part);
    if (swapping)
    {
        // Nothing prepared for an earlier load may switch in the middle of this one.
        mHost->DiscardPendingProcessors();
        hold.HoldTransition();
        hold.ReleaseTransition();
        mHost->CommitPendingSlotSwaps();
    }

    bool applied = false;
    {
        LoadingScope scope(*this);
        if (mHost != nullptr)
            mHost->BeforePresetLoad(0);
        SetPresetLoading(true, part);
        try
        {
            if (preloaded)
            {
                applied = true;
            }
            else
            {
                IPresetParamWrapper& wrapper = *mPresetParamWrapper;
                SetApplyingPresetData(true);
                // A host state, or a record made in memory, names no preset file.
                const auto load =
                    request.mPath.empty() ? &PresetLoader::LoadRecord : &PresetLoader::LoadPreset;
                applied =
                    load(record, static_cast<unsigned>(part), wrapper, IsRestoringState(), kLiveBankKind);
                SetApplyingPresetData(false);
                wrapper.EndOperation();
            }
        }
        catch (...)
        {
            SetApplyingPresetData(false);
            mPresetParamWrapper->EndOperation();
            if (mHost != nullptr)
            {
                mHost->SetPresetLoadingFlag(false);
                mHost->CancelPresetLoad();
            }
            throw;
        }
        const auto makeCurrent = [&]
        {
            // The preset that stops being current has been used until now.
            mStatistics.RecordPresetUsage(mCurrentPreset.mId);
            // Into a part of the current multi preset only that part changes: the other
            // part and its unsaved edits stay, and the current preset's file stays the
            // whole preset's, which the browser shows as loaded and a file move follows.
            // A single with a name and a bank becomes a multi preset under that name, its
            // sound in the first part: taking the loaded part's name would make a save
            // overwrite that part's own file.
            const PresetDataId& current = mCurrentPreset.mId;
            const bool keepsSingle =
                !IsHostInstrument(current.mInstrumentId) && !current.mName.empty() && !current.mPack.empty();
            const bool intoPart = part != 0 && record.mId.mMode != PresetDataId::eMode_Single &&
                                  IsHostInstrument(record.mId.mInstrumentId) &&
                                  (IsHostInstrument(current.mInstrumentId) || keepsSingle);
            if (intoPart)
            {
                if (keepsSingle)
                    mCurrentPreset.ConvertPresetToCorvaneSlot(PresetData::kFirstPart,
                                                              PresetDataId::eMode_Multi);
                if (&record != &mCurrentPreset)
                    TakeLoadedPart(record, static_cast<unsigned>(part));
                return;
            }
            if (&record != &mCurrentPreset)
                mCurrentPreset = record;
            // A part that becomes a preset of its own is in no file yet.
            mCurrentPresetPath = part == 0 ? request.mPath : std::string();
            mIsCurrentPresetEdited = false;
        };
        if (mHost == nullptr)
            makeCurrent();
        else
        {
            try
            {
                if (swapping)
                    SwitchEngines(record, part, preloaded);
                else
                    hold.HoldTransition(); // the slot is quiet before its engine takes the new values
                hold.Lock();
                // A part whose instrument leaves is removed from the preset that was
                // current; what was loaded becomes current afterwards.
                mHost->ApplyLoadedSlot(part, preloaded);
                makeCurrent();
                if (!swapping)
                    hold.ReleaseTransition();
                mHost->OnPresetValuesApplied();
            }
            catch (...)
            {
                // The load is over either way: nothing may show it as still running.
                hold.End();
                mHost->SetPresetLoadingFlag(false);
                mHost->CancelPresetLoad();
                throw;
            }
        }
        UpdatePresetModeParam(part);
        hold.End();
        // The listeners hear of the new preset while the load still shows (the
        // actions that reset a value on every load look for it, and what they
        // write is part of the load, no edit), and no longer under the slots' lock.
        // A host may restore its state off the message thread: the views hear of it there.
        try
        {
            NotifyListeners(eCurrentPresetChanged);
        }
        catch (...)
        {
            // The preset is current: a listener that fails leaves no load showing.
            if (mHost != nullptr)
                mHost->AfterPresetLoad();
            SetPresetLoading(false, part);
            throw;
        }
    }
    if (mHost != nullptr)
        mHost->AfterPresetLoad();
    SetPresetLoading(false, part);
    if (mHost != nullptr)
        mHost->RefreshHardwareDisplay();
    return applied;
}

bool PresetManager::PreparePresetData(PresetData& record, const PresetLoadRequest& request, bool preload)
{
    if (IsStopping())
        return false;
    RequirePresetParamWrapper();
    const std::lock_guard<std::recursive_mutex> loadLock(mLoadMutex);
    const int part = static_cast<int>(request.mPart);

    /// Lookups of this thread name the loading bank until the values are written, however it ends.
    struct PreloadScope
    {
        PresetManager& manager;
        bool preload;
        PreloadScope(PresetManager& owner, bool on) : manager(owner), preload(on)
        {
            if (preload && manager.mHost != nullptr)
                manager.mHost->SetPreloading(true);
        }
        ~PreloadScope()
        {
            if (preload)
            {
                manager.SetApplyingPresetData(false);
                manager.mPresetParamWrapper->EndOperation();
                if (manager.mHost != nullptr)
                    manager.mHost->SetPreloading(false);
            }
        }
    };
    const PreloadScope scope(*this, preload);
    if (mHost != nullptr)
        LoadPartInstruments(record, part);
    if (!preload)
        return true;
    IPresetParamWrapper& wrapper = *mPresetParamWrapper;
    mPreloadedPath.reset();
    SetApplyingPresetData(true);
    if (!PresetLoader::LoadPreset(record, static_cast<unsigned>(part), wrapper, false, kLoadingBankKind))
        return false;
    mPreloadedPath = request.mPath;
    return true;
}

void PresetManager::LoadPartInstruments(const PresetData& record, int part)
{
    if (!IsHostInstrument(record.mId.mInstrumentId))
        return;
    if (part != 0)
    {
        mHost->LoadSlotInstrument(part, record.GetInstrumentOfChild(static_cast<unsigned>(part)));
        return;
    }
    for (unsigned child = 1; child <= kPartSlotCount && child <= record.mChildren.size(); ++child)
        mHost->LoadSlotInstrument(static_cast<int>(child), record.mChildren[child - 1].mInstrumentId);
}

void PresetManager::SwitchEngines(const PresetData& record, int part, bool async)
{
    if (part != 0)
    {
        mHost->FinishSlotSwap(part, record.mId.mInstrumentId, async);
    }
    else
    {
        std::array<std::int32_t, 3> instruments{record.mId.mInstrumentId, 0, 0};
        if (IsHostInstrument(record.mId.mInstrumentId))
            for (unsigned child = 1; child < instruments.size(); ++child)
                instruments[child] = record.GetInstrumentOfChild(child);
        mHost->FinishAllSlotSwaps(instruments, async);
    }
    mHost->DiscardPendingProcessors();
}

bool PresetManager::LoadPresetAsync(const PresetLoadRequest& request)
{
    if (IsStopping())
        return false;
    if (mLoadRequestHandler)
        return mLoadRequestHandler(request);
    return mLoader.Load(request);
}

bool PresetManager::WriteTemporaryPresetFile(std::string& path, PresetData& preset)
{
    if (mPresetsFolder.empty())
        return false;
    // The names come from presets and host states: only plain names become path elements.
    PresetData named = preset;
    if (!IsSafePathElement(named.mId.mPack))
        named.mId.mPack = "STATE";
    if (!IsSafePathElement(named.mId.mName))
        named.mId.mName = "STATE";
    return mTemporaryFiles.Write(mPresetsFolder, named, true, path);
}

std::string PresetManager::GetPresetsRoot() const
{
    return mPresetsFolder.empty() ? PresetManagerCore::GetPresetsRoot() : mPresetsFolder;
}

std::string PresetManager::GetCurrentPlaylistEntryPath() const
{
    // Only a file that is there is an entry's copy: a path made up from the identity is not.
    boost::system::error_code error;
    if (mCurrentPreset.mId.mPlaylistPreset == 0 || mCurrentPresetPath.empty() ||
        !boost::filesystem::is_regular_file(mCurrentPresetPath, error))
        return {};
    return mCurrentPresetPath.generic_string();
}

PresetBrowserController& PresetManager::RequirePresetBrowserController() const
{
    if (mBrowser == nullptr)
        throw std::runtime_error(kNoBrowserControllerText);
    return *mBrowser;
}

PresetBrowserController& PresetManager::RequirePresetBrowserController(const IPresetManager* manager)
{
    const auto* presets = dynamic_cast<const PresetManager*>(manager);
    if (presets == nullptr)
        throw std::runtime_error(kNoBrowserControllerText);
    return presets->RequirePresetBrowserController();
}

void PresetManager::SetPresetBrowserController(std::shared_ptr<PresetBrowserController> browser)
{
    mBrowser = std::move(browser);
}

} // namespace Quenmar::JuceQuenmarLib
