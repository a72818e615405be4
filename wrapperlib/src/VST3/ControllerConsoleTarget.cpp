#include "wrapperlib/src/VST3/ControllerConsoleTarget.h"

#include "KnownFolders.h"
#include "resources/Resources.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/EngineSwapControl.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/MixContext.h"
#include "wrapperlib/src/VST3/Slot.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "UserPresets/PlaylistController.h"

#include <algorithm>
#include <set>

namespace Quenmar::WrapperLib
{

namespace
{
using JuceQuenmarLib::PresetBrowserController;

/// The application plays what it receives under this kind as one MIDI message.
constexpr int32_t kConsoleMidiMessage = 3;
/// A console edit is the system's own write: kept like a user's edit and sent
/// on to the host (and through it to the engine), which a host-origin edit is not.
constexpr int kConsoleEdit = OriginCode(ChangeOrigin::kProgram);
constexpr uint32_t kSlotStride = 1000000;
constexpr uint32_t kInternalBit = 0x80000000u;
/// The browser's codes for a load the console asks for: at once (not queued), sent by a remote.
constexpr int kLoadNow = 0;
constexpr int kRemoteOrigin = 3;
/// A part is read as the preset toolbar reads the preset it loads into a part.
constexpr int kPartReadFlags = JuceQuenmarLib::PresetData::eReadDefault;
/// Where the files an imported archive carries (samples) are written, below the data folder.
constexpr const char* kImportedFilesFolder = "Samples";

uint32_t PartOf(uint32_t id)
{
    return (id & ~kInternalBit) / kSlotStride;
}
} // namespace

ControllerConsoleTarget::ControllerConsoleTarget(BaseController& controller, SoundingNotes soundingNotes)
    : mController(controller), mEditor(controller.MakeConsoleEditor()),
      mSoundingNotes(std::move(soundingNotes))
{
}

std::optional<ConsoleParameter> ControllerConsoleTarget::FindParameter(int part, const std::string& name)
{
    std::optional<ParamId> id;
    if (part == 0)
        id = GetParamIdFromSlotPrefixedName(mController.GetSlotInstrument(0), name);
    else
        id = GetSlotParamIdFromName(mController.GetSlotInstrument(static_cast<uint32_t>(part)),
                                    static_cast<uint32_t>(part), name);
    if (!id)
        return std::nullopt;
    const ParamDescriptor& descriptor = mController.GetDescriptor(*id);
    ConsoleParameter parameter;
    parameter.mId = *id;
    parameter.mIsFloat = descriptor.mDefaultValue.IsFloat();
    parameter.mDiscrete = descriptor.mIsDiscrete != 0;
    parameter.mValueNames = descriptor.GetItemList().mItems;
    parameter.mMinimum = descriptor.mMapping.GetMinimum();
    parameter.mMaximum = descriptor.mMapping.GetMaximum();
    if (!parameter.mIsFloat)
    {
        parameter.mDataSize = descriptor.mDefaultValue.GetLength();
        parameter.mVariableSize = descriptor.HasFlag(ParamFlags::kVariableSize);
    }
    const ParamDescriptor::Mapping mapping = descriptor.mMapping;
    parameter.mToNormalized = [mapping](float mapped) { return mapping.ValueToNormalized(mapped); };
    parameter.mToMapped = [mapping](float normalized) { return mapping.NormalizedToValue(normalized); };
    return parameter;
}

std::vector<std::string> ControllerConsoleTarget::GetParameterNames(int part)
{
    std::vector<std::string> names;
    const InstrumentParamDesc* descriptions =
        GetInstrumentParamDesc(mController.GetSlotInstrument(static_cast<uint32_t>(part)));
    if (!descriptions)
        return names;
    for (const auto* list :
         {&descriptions->GetVstParamDescriptors(), &descriptions->GetInternalParamDescriptors()})
        for (const ParamDescriptor& descriptor : *list)
            names.push_back(descriptor.mName);
    return names;
}

float ControllerConsoleTarget::GetNormalized(uint32_t id)
{
    return mController.GetParamFloatValue(id);
}

void ControllerConsoleTarget::SetNormalized(uint32_t id, float normalized)
{
    mController.SetParamValue(kConsoleEdit, id, ParamValue(normalized));
}

std::string ControllerConsoleTarget::GetData(uint32_t id)
{
    const ParamBytes bytes = mController.GetParamData(id);
    return bytes.first ? std::string(reinterpret_cast<const char*>(bytes.first), bytes.second)
                       : std::string();
}

void ControllerConsoleTarget::SetData(uint32_t id, const std::string& bytes)
{
    mController.SetParamValue(kConsoleEdit, id, ParamValue(bytes.data(), bytes.size()));
}

bool ControllerConsoleTarget::HasStandaloneHost()
{
    return mController.IsStandaloneHost();
}

void ControllerConsoleTarget::SendMidi(const std::vector<uint8_t>& message)
{
    mController.SendToStandalone(kConsoleMidiMessage, message);
}

bool ControllerConsoleTarget::HasPresetManager()
{
    return mController.GetPresetManager() != nullptr;
}

void ControllerConsoleTarget::WriteCurrentPreset(const std::string& path)
{
    JuceQuenmarLib::PresetData preset = mController.GetCurrentPresetData();
    JuceQuenmarLib::PresetData::WritePresetFile(boost::filesystem::path(path), preset);
}

ConsolePreset ControllerConsoleTarget::GetCurrentPreset()
{
    const auto* manager = mController.GetPresetManager();
    if (!manager)
        return {};
    const auto& id = manager->GetCurrentPreset().mId;
    return {id.mName, id.mPack};
}

std::vector<ConsolePreset> ControllerConsoleTarget::GetPartPresets()
{
    std::vector<ConsolePreset> parts;
    if (const auto* manager = mController.GetPresetManager())
        for (const auto& part : manager->GetCurrentPreset().mChildren)
            parts.push_back({part.mName, part.mPack});
    return parts;
}

void ControllerConsoleTarget::SaveCurrentPresetAs(const std::string& bank, const std::string& name)
{
    auto* manager = mController.GetPresetManager();
    if (!manager)
        return;
    JuceQuenmarLib::PresetData record = manager->GetCurrentPreset();
    record.mId.mPack = bank;
    record.mId.mName = name;
    manager->SavePreset(record, 0, false);
}

namespace
{
/// A slot whose engine switch is requested or under way: what is heard is not
/// yet the newly loaded sound alone.
bool IsAnySlotChangingOver(BaseController& controller)
{
    for (uint32_t slot = 0; slot < MixContext::kSlotCount; ++slot)
        if (EngineSwapControl::IsChangingOver(controller.GetSlot(slot)))
            return true;
    return false;
}
} // namespace

bool ControllerConsoleTarget::IsLoadingPreset()
{
    // A client that loads and then polls must not hear "done" while its load
    // still waits in the loader's queue, while the front end applies it, nor
    // while a slot still changes over to the new sound.
    const auto* manager = mController.GetPresetManager();
    return manager != nullptr &&
           (manager->IsLoadingPreset() || mController.GetPresetLoader().IsLoading() ||
            mController.GetFrontEndState().applyingPreset || IsAnySlotChangingOver(mController));
}

namespace
{
PresetBrowserController* BrowserOf(BaseController& controller)
{
    const auto* manager = controller.GetPresetManager();
    PresetBrowserController* browser = manager ? manager->GetPresetBrowserController() : nullptr;
    // The database refuses a thread without a connection of its own, and the
    // console may be the first to query it from this thread (no browser view
    // opened yet): without one every list, search and load would find nothing.
    if (browser != nullptr)
        browser->ConnectCallingThread();
    return browser;
}

/// The identities of the presets the browser shows: of the bank (empty: any),
/// factory only (kind 0), user only (1) or both (2), of one instrument.
std::vector<JuceQuenmarLib::PresetDataId> FindPresetIds(BaseController& controller, const std::string& bank,
                                                        int kind, int instrument, bool browsedInstruments)
{
    constexpr int kAnyMode = 2;
    return BrowserOf(controller)
        ->GetPresetsByTypesAndPacks(kAnyMode, bank, kind, "", instrument, "", {}, browsedInstruments);
}
} // namespace

namespace
{
JuceQuenmarLib::PlaylistController* PlaylistsOf(BaseController& controller)
{
    PresetBrowserController* browser = BrowserOf(controller);
    return browser != nullptr
               ? dynamic_cast<JuceQuenmarLib::PlaylistController*>(browser->GetPlaylistController())
               : nullptr;
}
} // namespace

std::optional<std::string> ControllerConsoleTarget::GetPlaylistExtension()
{
    return PlaylistsOf(mController) != nullptr
               ? std::optional<std::string>(JuceQuenmarLib::PlaylistController::GetArchiveExtension())
               : std::nullopt;
}

bool ControllerConsoleTarget::ImportPlaylist(const std::string& path, std::function<void(bool)> done)
{
    JuceQuenmarLib::PlaylistController* playlists = PlaylistsOf(mController);
    // The import runs on its worker; its end is posted back to the message thread.
    return playlists != nullptr &&
           playlists->ImportPlaylistFile(path, [done = std::move(done)](bool success, const std::string&)
                                         { done(success); });
}

bool ControllerConsoleTarget::HasPresetBrowser()
{
    return BrowserOf(mController) != nullptr;
}

std::size_t ControllerConsoleTarget::GetResultRowCount()
{
    return BrowserOf(mController)->GetModel().GetResultRows().size();
}

int ControllerConsoleTarget::GetCurrentResultRow()
{
    return BrowserOf(mController)->GetModel().GetCurrentRow();
}

bool ControllerConsoleTarget::LoadResultRow(std::size_t row)
{
    return BrowserOf(mController)->LoadPresetAtRow(static_cast<int>(row));
}

std::string ControllerConsoleTarget::GetBrowserPresetName()
{
    return BrowserOf(mController)->GetCurrentPresetId().mName;
}

int ControllerConsoleTarget::GetInstrumentIdFromName(const std::string& name)
{
    return JuceQuenmarLib::GetInstrumentIdFromName(name);
}

int ControllerConsoleTarget::GetInstrumentIdFromDisplayName(const std::string& name)
{
    return JuceQuenmarLib::GetInstrumentIdFromDisplayName(name);
}

std::string ControllerConsoleTarget::GetInstrumentDisplayName(int id)
{
    return JuceQuenmarLib::GetInstrumentName(static_cast<unsigned>(id), true);
}

std::vector<std::string> ControllerConsoleTarget::GetBrowsedInstruments()
{
    return BrowserOf(mController)->GetModel().GetInstrumentKeys();
}

bool ControllerConsoleTarget::BankExists(const std::string& bank)
{
    return BrowserOf(mController)->BankExists(bank);
}

bool ControllerConsoleTarget::PresetExists(const std::string& preset)
{
    return BrowserOf(mController)->PresetNameExists(preset);
}

std::vector<ConsolePresetFile>
ControllerConsoleTarget::FindPresetFiles(const std::string& preset, const std::string& bank, int instrument)
{
    std::vector<JuceQuenmarLib::FoundPresetFile> found;
    BrowserOf(mController)->FindPresetFiles(found, preset, bank, instrument);
    std::vector<ConsolePresetFile> files;
    for (const auto& file : found)
        files.push_back({file.mPath, file.mInstrumentKey});
    return files;
}

bool ControllerConsoleTarget::LoadPresetFromPath(int part, const std::string& path)
{
    PresetBrowserController* browser = BrowserOf(mController);
    // The browser's path load takes a playlist marker, not a part: a part's load names its part.
    if (part != 0)
        return browser->LoadPresetIntoPart(kLoadNow, static_cast<unsigned>(part), path, kPartReadFlags);
    return browser->LoadPresetFromPath(kLoadNow, 0, path, kRemoteOrigin, false);
}

std::vector<std::string> ControllerConsoleTarget::CompletePresetNames(const std::string& word,
                                                                      const std::string& bank, int instrument)
{
    std::vector<std::string> names;
    BrowserOf(mController)->FindPresetNamesLike(names, word, bank, instrument);
    return names;
}

std::vector<std::string> ControllerConsoleTarget::CompleteBankNames(const std::string& word,
                                                                    const std::string& preset, int instrument)
{
    std::vector<std::string> names;
    BrowserOf(mController)->FindBankNamesLike(names, word, preset, instrument);
    return names;
}

std::vector<std::string> ControllerConsoleTarget::CompleteInstrumentNames(const std::string& word,
                                                                          const std::string& preset,
                                                                          const std::string& bank)
{
    std::vector<std::string> names;
    BrowserOf(mController)->FindInstrumentNamesLike(names, word, preset, bank);
    return names;
}

std::vector<ConsolePreset> ControllerConsoleTarget::FindPresets(const std::string& bank, int kind,
                                                                int instrument)
{
    std::vector<ConsolePreset> presets;
    for (const JuceQuenmarLib::PresetDataId& id : FindPresetIds(mController, bank, kind, instrument, false))
        presets.push_back({id.mName, id.mPack});
    return presets;
}

void ControllerConsoleTarget::SaveCurrentPreset()
{
    // No pop-ups: a save that would need a name does nothing.
    BrowserOf(mController)->SaveCurrentPreset(false, nullptr, nullptr);
}

void ControllerConsoleTarget::DeleteBank(const std::string& bank)
{
    BrowserOf(mController)->DeleteBank(bank);
}

bool ControllerConsoleTarget::HasSlotManager()
{
    return mController.GetEngineHost() != nullptr;
}

std::optional<PresetTransition> ControllerConsoleTarget::GetEngineCacheTransition()
{
    const EngineCache* cache = mController.GetSlot(0).mActionSet.mEngineCache.get();
    if (cache == nullptr)
        return std::nullopt;
    return PresetTransition{cache->GetTransitionKind(), cache->GetWaitForAsyncLoad()};
}

void ControllerConsoleTarget::SetPresetTransition(const PresetTransition& transition)
{
    if (IEngineHost* host = mController.GetEngineHost())
        host->SetPresetTransition(transition.mKind, transition.mWaitForAsyncLoad);
}

std::size_t ControllerConsoleTarget::ImportSysex(const std::string& path)
{
    auto* manager = mController.GetPresetManager();
    if (manager == nullptr)
        return 0;
    manager->AddUsageEvent("Preset", "Import Sysex", 1);
    std::vector<JuceQuenmarLib::PresetData> presets;
    manager->ImportSysexPresets(path, presets, "User");
    return presets.size();
}

bool ControllerConsoleTarget::ImportArchive(const std::string& path)
{
    auto* manager = mController.GetPresetManager();
    const std::vector<std::string> folders = GetDataFolders();
    if (manager == nullptr || folders.empty())
        return false;
    manager->AddUsageEvent("Preset", "Import Files", 1);
    // The files an archive carries beside its presets land below the data folder only.
    const JuceQuenmarLib::ImportFolders targets{
        boost::filesystem::path(folders.front()) / kImportedFilesFolder, manager->GetPackImagesFolder()};
    std::vector<JuceQuenmarLib::PresetData> presets;
    std::vector<JuceQuenmarLib::PresetDataId> failed;
    try
    {
        if (!JuceQuenmarLib::Import(boost::filesystem::path(path), presets, failed,
                                    manager->GetImportAdjuster(), targets))
            return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    manager->AddPresetsToDataBase(presets, true);
    // The good entries are kept; an entry that failed still fails the import.
    return failed.empty();
}

bool ControllerConsoleTarget::ExportBank(const std::string& bank, const std::string& path,
                                         std::string& message)
{
    constexpr int kFactoryAndUser = 2;
    constexpr bool kBrowsedInstruments = true;
    auto* manager = mController.GetPresetManager();
    PresetBrowserController* browser = BrowserOf(mController);
    if (manager == nullptr || browser == nullptr)
    {
        message = "no preset browser";
        return false;
    }
    // The presets the browser shows for the bank, read as the toolbar's bank export reads them.
    std::vector<JuceQuenmarLib::PresetData> records;
    for (const JuceQuenmarLib::PresetDataId& id :
         FindPresetIds(mController, bank, kFactoryAndUser, static_cast<int>(ProductInfo::kInstrumentId),
                       kBrowsedInstruments))
    {
        if (std::optional<JuceQuenmarLib::PresetData> record = manager->LoadPresetFromBrowser(id))
            records.push_back(std::move(*record));
    }
    QUENMAR_LOG("preset", LogLevel::Info, "Exporting bank ", bank, " with ", records.size(),
                " presets to -> ", path);
    const JuceQuenmarLib::ExportResult result =
        manager->ExportPresets(boost::filesystem::path(path), records);
    message = result.mMessage;
    return result.mSuccess;
}

void ControllerConsoleTarget::StartPerfRecording(const std::string& name)
{
    mController.GetPerformanceManager().StartRecording(name);
}

void ControllerConsoleTarget::StopPerfRecording()
{
    mController.GetPerformanceManager().StopRecording();
}

bool ControllerConsoleTarget::DumpPerf(const std::string& path, const PerfDumpOptions& options)
{
    JuceQuenmarLib::Performance::DumpOptions dump;
    dump.mAudio = options.mAudioStatistics;
    dump.mRender = options.mRenderingStatistics;
    dump.mNamed = options.mNamedDataPoints;
    dump.mLiveOnly = options.mLiveOnly;
    dump.mClearAfter = options.mClearAfter;
    return mController.GetPerformanceManager().DumpStatistics(path.c_str(), dump);
}

void ControllerConsoleTarget::CleanNamedDataPoints()
{
    mController.GetPerformanceManager().ClearNamedDataPoints();
}

std::optional<float> ControllerConsoleTarget::GetNamedDataPoint(const std::string& name)
{
    JuceQuenmarLib::Performance::DataPointUnit unit{};
    float value = 0.0f;
    if (!mController.GetPerformanceManager().GetNamedDataPoint(name.c_str(), unit, value))
        return std::nullopt;
    return value;
}

std::vector<std::string> ControllerConsoleTarget::GetMappedParameterNames()
{
    const ParamMappingMgr& mappings = mController.GetMappingManager();
    std::set<uint32_t> listed;
    std::vector<std::string> names;
    for (uint32_t slot = 0; slot < ParamMappingMgr::kTableCount; ++slot)
        for (const ParamId control : mappings.GetActiveTable(slot).mMappableOrder)
            if (listed.insert(control).second)
                names.push_back(GetParameterDisplayName(control));
    return names;
}

std::string ControllerConsoleTarget::GetParameterDisplayName(uint32_t id)
{
    return GetSlotNamePrefixes(PartOf(id)).first + mController.GetDescriptor(id).mName;
}

std::optional<uint32_t> ControllerConsoleTarget::FindOwnInstrumentParameter(const std::string& name)
{
    return WrapperLib::GetParamIdFromName(ProductInfo::kInstrumentId, name);
}

std::optional<uint32_t> ControllerConsoleTarget::FindSlotPrefixedParameter(int slot, const std::string& name)
{
    return GetParamIdFromSlotPrefixedName(mController.GetSlotInstrument(static_cast<uint32_t>(slot)), name);
}

std::vector<uint32_t> ControllerConsoleTarget::GetMappingTargets(uint32_t id)
{
    std::vector<uint32_t> targets;
    const ParamMappingMgr& mappings = mController.GetMappingManager();
    int32_t target = -1;
    for (std::size_t k = 0; mappings.FindParamMapping(id, target, k); ++k)
        targets.push_back(static_cast<uint32_t>(target));
    return targets;
}

std::vector<std::string> ControllerConsoleTarget::GetDataFolders()
{
    std::string root;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::AppData, root))
        return {};
    return {root + "/" + Resources::kMakerFolder};
}

} // namespace Quenmar::WrapperLib
