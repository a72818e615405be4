// The instance's preset manager and browser, its start state, the default
// preset, mono routing and the accessibility option; its output managers are
// in ControllerServicesOutputs.cpp, its mono/stereo default and a hosted
// instrument's MIDI controllers in ControllerServicesSlots.cpp.
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/ControllerServices.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "encoding/Accessibility.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "ModulePath.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/VST3/DefaultPreset.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/VST3/PresetBrowserSetup.h"
#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "xml/xml_tools.h"
#include "Midi/MidiConfigManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "DeclarativeCore/SShared.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace Quenmar::WrapperLib
{

using JuceQuenmarLib::PresetData;

namespace
{
/// Hands an announcement to the GUI library, which speaks it through the
/// platform's screen reader when one listens.
void PostAccessibilityAnnouncement(const std::string& text)
{
    juce::AccessibilityHandler::postAnnouncement(juce::String::fromUTF8(text.c_str()),
                                                 juce::AccessibilityHandler::AnnouncementPriority::medium);
}

using ReservedParams::kMono;
using ReservedParams::kMonoInput;
using ReservedParams::kMonoOutput;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

ControllerServices::ControllerServices(BaseController& owner, ControllerSharedState& data)
    : SharedControllerPart(owner, data)
{
}

/// The preset browser's timer 0 on the message thread, at the period the
/// browser asks for (it stops when the browser is gone or asks for none).
class BrowserPollTimer : public juce::Timer
{
public:
    explicit BrowserPollTimer(BaseController& owner) : mOwner(owner) {}
    ~BrowserPollTimer() override { stopTimer(); }

    void Restart()
    {
        JuceQuenmarLib::PresetBrowserController* browser = Browser();
        const int period = browser != nullptr ? browser->GetTimerPeriodMs() : 0;
        if (period <= 0)
            stopTimer();
        else if (!isTimerRunning() || getTimerInterval() != period)
            startTimer(period);
    }

private:
    JuceQuenmarLib::PresetBrowserController* Browser() const
    {
        JuceQuenmarLib::PresetManager* manager = mOwner.GetPresetManager();
        return manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    }
    void timerCallback() override
    {
        if (JuceQuenmarLib::PresetBrowserController* browser = Browser())
        {
            // The host may have made the browser on a thread other than this message thread.
            try
            {
                browser->ConnectCallingThread();
            }
            catch (const std::exception& error)
            {
                Log().Log("preset", LogLevel::Error,
                          "The preset browser cannot reach its database: ", error.what());
                return;
            }
            browser->timerCallback(0);
        }
        Restart();
    }

    BaseController& mOwner;
};

ControllerServices::~ControllerServices()
{
    if (mBrowserTimer != nullptr)
        mBrowserTimer->stopTimer();
    // The unlock must not fire for an instance that is gone.
    mPortUnlock.reset();
}

/// What of the instance's own state the preset host reaches besides its operations: the live
/// slots, how many engines processing bound, whether initialize is binding them, the engine
/// swaps, the undo history (around a load), the parameters, the slots' preferences, the store
/// and the slot loader (an instrument's description).
struct PresetHostState
{
    const EngineSwapControl::SlotBank& mSlots;
    const std::atomic<uint32_t>& mEngineSlotCount;
    const std::atomic<bool>& mPresetLoading;
    EngineSwapControl& mEngineSwaps;
    ControllerUndo& mUndo;
    ControllerParams& mParams;
    ControllerLifecycle& mLifecycle;
    ControllerStore& mStore;
    ControllerSlots& mSlotLoader;
};

/// The plug-in instance as the preset manager's host.
class ControllerPresetHost : public JuceQuenmarLib::PresetManager::IHost
{
public:
    ControllerPresetHost(BaseController& controller, const PresetHostState& state)
        : mController(controller), mShared(state)
    {
    }

    bool IsRestoringState() const override { return mController.IsSettingState(); }
    void BeforePresetLoad(int part) override { mShared.mUndo.BeforePresetLoad(part); }
    void AfterPresetLoad() override { mShared.mUndo.AfterPresetLoad(); }
    void CancelPresetLoad() override { mShared.mUndo.CancelPresetLoad(); }
    void OnPresetValuesApplied() override
    {
        RestorePresetLocks();
        mController.OnPresetValuesApplied();
    }
    void SelectMidiController(const std::string& name) override { mController.OpenControllerPort(name); }
    JuceQuenmarLib::IUndoSystem* GetUndoSystem() const override { return mController.GetUndoSystem(); }
    JuceQuenmarLib::IUndoSystemGetter* GetUndoSystemGetter() const override { return &mController; }
    void SetPresetLoadingParam(bool loading) override
    {
        SetReserved(ReservedParams::kPresetLoading, 0, loading ? 1.0f : 0.0f);
    }
    void SetPresetModeParam(int part, bool multi) override
    {
        if (part >= 0)
            SetReserved(ReservedParams::kPresetMode, static_cast<uint32_t>(part), multi ? 1.0f : 0.0f);
    }

    // ---- Built-in parameters ------------------------------------------------------------
    BuiltInValue GetBuiltInParam(BuiltInParam param, int slot) const override
    {
        const auto id = FindBuiltIn(param, slot);
        if (!id)
            return {};
        BuiltInValue result;
        result.mKnown = true;
        if (const BaseParameter* parameter = mController.FindParamInterface(*id))
            if (const ParamValue value = parameter->GetValue(); value.IsFloat())
                result.mValue = value.GetFloat();
        return result;
    }
    int GetBuiltInParamValueCount(BuiltInParam param, int slot) const override
    {
        const auto id = FindBuiltIn(param, slot);
        const BaseParameter* parameter = id ? mController.FindParamInterface(*id) : nullptr;
        return parameter != nullptr ? static_cast<int>(parameter->GetValueStrings().size()) : 0;
    }
    void SetBuiltInParam(BuiltInParam param, int slot, float value) override
    {
        if (const auto id = FindBuiltIn(param, slot))
            mController.SetParamValue(OriginCode(ChangeOrigin::kProgram), *id, ParamValue(value));
    }

    // ---- Store, hardware controller, audio streamer, descriptions -------------------------
    bool GetProductDescription(std::int32_t instrument,
                               std::map<std::string, std::string>& result) const override
    {
        return mShared.mStore.GetProductDescription(result, instrument);
    }
    void UpdatePurchasablePacks(bool convert, bool refresh) override
    {
        mShared.mStore.UpdatePurchasablePacks(convert, refresh);
    }
    void ShowHardwareText(const std::string& text) override
    {
        if (OutputHWManager* hardware = mController.GetOutputHWManager())
            hardware->ShowText(text);
    }
    void SendPresetNameToHardware(const std::string& name) override
    {
        if (OutputHWManager* hardware = mController.GetOutputHWManager())
            hardware->SendPresetName(name);
    }
    JuceQuenmarLib::IOutputHWManager* GetOutputHWManager() const override
    {
        return mController.GetOutputHWManager();
    }
    void RefreshHardwareDisplay() override
    {
        if (OutputHWManager* hardware = mController.GetOutputHWManager())
            hardware->RefreshDisplay();
    }
    void SetAudioStreamerUrl(const std::string& url) override
    {
        UrlAudioStreamer* streamer = mController.GetAudioStreamer();
        // The streamer loads a new address at once when it is playing.
        if (streamer != nullptr && streamer->GetAddress() != url)
            streamer->SetAddress(url);
    }
    std::int32_t GetSlotInstrument(int part) const override
    {
        if (part < 0 || static_cast<uint32_t>(part) >= BaseController::kSlotCount)
            return 0;
        return static_cast<std::int32_t>(mController.GetSlotInstrument(static_cast<uint32_t>(part)));
    }
    std::optional<JuceQuenmarLib::ParamDisplayDescription>
    FindParamDisplayDescription(std::int32_t instrument, const std::string& name) const override
    {
        if (instrument <= 0)
            return std::nullopt;
        const InstrumentParamDesc* description = GetInstrumentParamDesc(static_cast<uint32_t>(instrument));
        const auto index = description != nullptr ? description->GetParamIdFromName(name) : std::nullopt;
        if (!index)
            return std::nullopt;
        const ParamDescriptor& descriptor = description->GetDescriptor(*index);
        JuceQuenmarLib::ParamDisplayDescription result;
        result.mTitle = descriptor.mDisplayName.empty() ? descriptor.mName : descriptor.mDisplayName;
        result.mDiscrete = descriptor.mIsDiscrete != 0;
        result.mMapping = descriptor.mMapping;
        result.mValueNames = descriptor.GetItemList().mItems;
        for (const auto& [version, list] : descriptor.mVersionedItemLists)
            result.mVersionedNames.push_back(
                {version, list != nullptr ? list->mItems : std::vector<std::string>()});
        return result;
    }
    // The instrument reads no hardware bank dumps: the import offers none.
    std::unique_ptr<JuceQuenmarLib::ISysexBankConverter> CreateSysexBankConverter(const std::string&) override
    {
        return nullptr;
    }
    bool HasSysexBankConverter() const override { return false; }

    // ---- Engine switch around a load ------------------------------------------------------
    bool IsEngineSwapping() const override
    {
        const IEngineHost* engines = mController.GetEngineHost();
        return engines != nullptr && engines->GetTransitionKind() != 0 && mShared.mEngineSlotCount > 1;
    }
    void DiscardPendingProcessors() override
    {
        if (IEngineHost* engines = mController.GetEngineHost())
            for (uint32_t slot = 0; slot < mShared.mEngineSlotCount; ++slot)
                engines->DiscardStagedEngine(slot);
    }
    // The transition is the engine swap's hand-shake: an engine that does not
    // swap has none (its mixer would re-arm a fade cleared in mid-block).
    void WaitSlotTransition(int part) override
    {
        if (part >= 0 && IsEngineSwapping())
            mShared.mEngineSwaps.MuteSlotAndWait(static_cast<uint32_t>(part), mController.IsSettingState());
    }
    void ClearSlotTransition(int part) override
    {
        if (part >= 0 && static_cast<uint32_t>(part) < BaseController::kSlotCount && IsEngineSwapping())
            mController.GetSlot(static_cast<uint32_t>(part)).mMuteState.exchange(0);
    }
    void CommitPendingSlotSwaps() override { mShared.mEngineSwaps.FinishEngineSwaps(); }
    void FinishSlotSwap(int part, std::int32_t instrument, bool async) override
    {
        (void)async; // the audio side switches at its next block either way
        if (part > 0)
            mShared.mEngineSwaps.RequestEngineSwap(static_cast<uint32_t>(part), instrument, mShared.mSlots);
    }
    void FinishAllSlotSwaps(const std::array<std::int32_t, 3>& instruments, bool async) override
    {
        (void)async;
        std::array<int32_t, MixContext::kSlotCount> ids{};
        for (size_t slot = 0; slot < ids.size() && slot < instruments.size(); ++slot)
            ids[slot] = instruments[slot];
        mShared.mEngineSwaps.RequestEngineSwaps(ids, mShared.mSlots);
    }
    void LockSlots(int part, bool lock) override
    {
        // Slot 0 holds every slot's processing.
        if (part >= 0)
            mController.GetProcessing().LockSlotProcessing(lock, static_cast<uint32_t>(part));
    }

    // ---- The live and loading banks ---------------------------------------------------------
    void SetPreloading(bool preloading) override { mController.GetPresetLoader().SetPreloading(preloading); }
    void LoadSlotInstrument(int part, std::int32_t instrument) override
    {
        if (part >= 0 && instrument >= 0)
            mShared.mSlotLoader.LoadInstrumentInSlot(static_cast<uint32_t>(part),
                                                     static_cast<uint32_t>(instrument));
    }
    void ApplyLoadedSlot(int part, bool swap) override
    {
        if (part >= 0)
            mShared.mSlotLoader.ApplyLoadedSlot(static_cast<uint32_t>(part), swap);
    }

    // ---- Editor and macros ----------------------------------------------------------------
    JuceQuenmarLib::DeclarativeUI::UIBuilder* GetUIBuilder() const override
    {
        return mController.FindSlotUIBuilder(0);
    }
    std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
    CreateUIBuilder(unsigned slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root) override
    {
        if (slot >= BaseController::kSlotCount)
            return nullptr;
        return mController.MakeSharedUIBuilder(slot, root);
    }
    void BuildSlotGui(int part) override
    {
        if (part > 0)
            mController.BuildSlotGui(static_cast<uint32_t>(part));
    }
    void SetMacroCurrentPart(int part) override
    {
        if (part < 0 || static_cast<uint32_t>(part) >= BaseController::kSlotCount)
            return;
        ParamMappingMgr& mappings = mController.GetMappingManager();
        mappings.ChangeControllerTab(mappings.GetCurrentSlot(), static_cast<uint32_t>(part));
    }
    bool IsMacroMappingActive() const override { return mController.GetMappingManager().IsMappingActive(); }
    void SetMacroMappingActive(bool on) override { mController.GetMappingManager().SetMappingActive(on); }
    void LoadCurrentMappingSlot(int slot, const std::optional<int>& request) override
    {
        if (slot < 0 || static_cast<uint32_t>(slot) >= BaseController::kSlotCount)
            return;
        SlotLoadOptions options;
        options.mRequest = request;
        mController.GetMappingManager().LoadCurrentSlot(OriginCode(ChangeOrigin::kProgram),
                                                        static_cast<uint32_t>(slot), options);
    }
    bool GenerateMacros(int which, const std::optional<int>& macro) override
    {
        return mController.GetMappingManager().GenerateMacros(which, macro);
    }
    bool FixMacroMappings(int slot, unsigned macro) override
    {
        if (slot < 0 || static_cast<uint32_t>(slot) >= BaseController::kSlotCount)
            return false;
        return mController.GetMappingManager().FixMacroMappings(static_cast<uint32_t>(slot), macro);
    }
    void SetProcessCachedValue(std::int32_t id, float value) override
    {
        // The value table is the audio side's: the value travels through its ring, and
        // nothing is queued while initialize binds the engines.
        IEngineHost* engines = mController.GetEngineHost();
        if (engines != nullptr && !mShared.mPresetLoading)
            engines->QueueCachedValue(static_cast<ParamId>(id), value);
    }
    bool HasMacroMapping(int table, int page) const override
    {
        return table >= 0 && page >= 0 &&
               mController.GetMappingManager().IsMacroMappedInSlot(static_cast<uint32_t>(table),
                                                                   static_cast<uint32_t>(page));
    }
    ParamMappability GetParamMappability(std::int32_t instrument, std::uint32_t paramId) const override
    {
        if (instrument <= 0)
            return {};
        const ParamDescriptor& descriptor =
            mController.GetParamDescProxy().GetDescriptor(paramId, static_cast<uint32_t>(instrument));
        return {(descriptor.mMappingFlags & MappingFlags::kMappable) != 0, descriptor.mNbMapping};
    }

    // ---- The instrument's state, slot settings, NKS ------------------------------------------
    bool ApplyPresetData(JuceQuenmarLib::PresetData& data, bool takeModifiedMark) override
    {
        return mController.setStateFromPresetData(data, takeModifiedMark);
    }
    JuceQuenmarLib::PresetData GetCurrentPresetData() const override
    {
        return mController.GetCurrentPresetData();
    }
    bool CanReadInstrument(std::int32_t instrument) const override
    {
        return instrument > 0 && mShared.mSlotLoader.ParseParamXml(static_cast<uint32_t>(instrument)).first;
    }
    // The slots are chosen by part, never made active one at a time.
    bool HasActiveSlot() const override { return false; }
    bool GetSlotTextSetting(const std::string& key, std::string& out, unsigned slot) const override
    {
        return mController.GetSlotSetting(key, out, slot);
    }
    void SetSlotTextSetting(const std::string& key, const std::string& value, unsigned slot) override
    {
        if (slot < BaseController::kSlotCount)
            mController.GetSlot(slot).mSettings[key] = value;
    }
    std::optional<float> GetSlotValueSetting(const std::string& key, unsigned slot) const override
    {
        if (slot >= BaseController::kSlotCount)
            return std::nullopt;
        const auto& settings = mShared.mSlots[slot].mValueSettings;
        const auto found = settings.find(key);
        return found != settings.end() ? std::optional<float>(found->second) : std::nullopt;
    }
    void SetSlotValueSetting(const std::string& key, float value, unsigned slot) override
    {
        if (slot < BaseController::kSlotCount)
            mController.GetSlot(slot).mValueSettings[key] = value;
    }
    void SaveSlotPreferences(unsigned slot) override
    {
        if (slot < BaseController::kSlotCount && !mShared.mLifecycle.SaveSlotPreferences(slot))
            Log().Log("preset", LogLevel::Error, "The preferences of slot ", slot, " could not be saved");
    }
    void DumpNksInfo() override { mController.GetNks().ExportNks2Text(); }
    // The instrument has no search for presets that sound alike: the menu leaves it out.
    bool IsSimilarPresetsDiscoveryAvailable() const override { return false; }

private:
    /// The second step of a preset load: the locked parameters of the loaded part (of every
    /// part when part 0 was loaded) take back the values they had before the load.
    void RestorePresetLocks()
    {
        // A restored session keeps exactly the values it was saved with.
        const JuceQuenmarLib::PresetManager* manager = mController.GetPresetManager();
        const auto* wrapper = manager != nullptr
                                  ? dynamic_cast<const PresetParamWrapper*>(manager->GetPresetParamWrapper())
                                  : nullptr;
        if (wrapper == nullptr || mController.IsSettingState())
            return;
        const int part = wrapper->GetLastAppliedPart();
        if (part < 0 || part >= static_cast<int>(BaseController::kSlotCount))
            return;
        for (uint32_t slot = 0; slot < BaseController::kSlotCount; ++slot)
            if (part == 0 || slot == static_cast<uint32_t>(part))
                for (const auto& lock : mController.GetSlot(slot).mActionSet.mPresetLocks)
                    lock->RestoreLockedValues();
    }

    /// A reserved parameter of a slot; nothing when the slot's instrument has none.
    void SetReserved(uint32_t index, uint32_t slot, float value)
    {
        if (const auto id = mController.GetReservedParamId(index, slot))
            mShared.mParams.SetParamValueIfChanged(OriginCode(ChangeOrigin::kMapping), *id,
                                                   ParamValue(value));
    }
    std::optional<ParamId> FindBuiltIn(BuiltInParam param, int slot) const
    {
        if (slot < 0)
            return std::nullopt;
        const auto index = static_cast<uint32_t>(slot);
        switch (param)
        {
        case BuiltInParam::kMapControllerTab:
            return mController.GetReservedParamId(ReservedParams::kMapControllerTab, index);
        case BuiltInParam::kUrlAudioStreamerPlay:
            return mController.GetReservedParamId(ReservedParams::kUrlAudioStreamerPlay, index);
        case BuiltInParam::kHardwareFilterMode:
            return mController.GetReservedInternalParamId(ReservedParams::kHardwareFilterMode, index);
        case BuiltInParam::kHardwareFilterDisplay:
            return mController.GetReservedInternalParamId(ReservedParams::kHardwareFilterDisplay, index);
        }
        return std::nullopt;
    }

    BaseController& mController;
    const PresetHostState mShared;
};

// ---- Lifecycle ---------------------------------------------------------------------------------

void ControllerServices::CreatePresetBrowser(JuceQuenmarLib::PresetManager& manager)
{
    // An instrument the GUI description names wrongly fails the instance.
    std::vector<std::string> instruments =
        ReadPresetBrowserInstruments(mData.mGUIXML, mData.mMainInstrumentId);
    // A database that cannot be opened (a read-only or full presets folder) costs
    // the browser, not the instrument: the plug-in still loads and plays.
    try
    {
        std::string database = manager.GetPresetsFolder() + "/db.db3";
        std::replace(database.begin(), database.end(), '\\', '/');
        std::error_code error;
        const bool existed = std::filesystem::exists(database, error);
        // Outside the test programs the file is not touched here: the host's
        // thread must never wait on another process holding it.
        auto browser = std::make_shared<JuceQuenmarLib::PresetBrowserController>(
            database, &manager, std::move(instruments),
            IsTestModule() ? JuceQuenmarLib::DatabaseOpening::kNow
                           : JuceQuenmarLib::DatabaseOpening::kOnWorker);
        browser->SetDatabaseExisted(existed);
        // With this instrument's own folder present its own scan tells the other instances, so the
        // other instruments' folders count once at the end instead of once each.
        browser->SetDeferCounter(
            std::filesystem::exists(std::filesystem::path(manager.GetPresetsFolder()) /
                                        JuceQuenmarLib::PresetBrowserController::kOwnFolder,
                                    error));
        // Saving files presets through the browser's database, and program
        // changes load rows of the browser's list.
        manager.SetPresetDatabase(browser.get());
        // The handler finds the browser at each call: it lives only as long as the manager holds it.
        mOwner.GetMidiFrontEnd().mBrowserHandler = [this](MidiFrontEnd::BrowserRequest request, int32_t index)
        {
            JuceQuenmarLib::PresetManager* owner = mData.mPresetManager.get();
            JuceQuenmarLib::PresetBrowserController* controller =
                owner != nullptr ? owner->GetPresetBrowserController() : nullptr;
            if (controller == nullptr)
                return;
            try
            {
                // Program changes arrive on the host's thread, which may not be the browser's.
                controller->ConnectCallingThread();
            }
            catch (const std::exception& error)
            {
                Log().Log("preset", LogLevel::Error,
                          "The preset browser cannot reach its database: ", error.what());
                return;
            }
            switch (request)
            {
            case MidiFrontEnd::BrowserRequest::kPlaylist:
                controller->SelectPlaylist(index);
                break;
            case MidiFrontEnd::BrowserRequest::kSong:
                controller->SelectPlaylistSong(index);
                break;
            case MidiFrontEnd::BrowserRequest::kPreset:
                // Outside a playlist there is no song: a program change loads a row of the list.
                if (controller->IsPlaylistModeActive())
                {
                    controller->SelectCurrentSongPreset(index);
                    break;
                }
                controller->ActivateList();
                controller->LoadPresetByIndex(index);
                break;
            }
        };
        // The hardware manager shows the browser's controller-keyboard browsing.
        browser->SetBrowserHardware(mOutputHWManager.get());
        manager.SetPresetBrowserController(std::move(browser));
        if (mBrowserTimer == nullptr)
            mBrowserTimer = std::make_unique<BrowserPollTimer>(mOwner);
        mBrowserTimer->Restart();
    }
    catch (const std::exception& error)
    {
        Log().Log("preset", LogLevel::Error, "The preset database in ", manager.GetPresetsFolder(),
                  " cannot be opened, so the preset browser is off: ", error.what());
    }
}

void ControllerServices::StartPresetBrowser()
{
    JuceQuenmarLib::PresetManager* manager = mData.mPresetManager.get();
    JuceQuenmarLib::PresetBrowserController* browser =
        manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr || browser->IsStarted() || IsTestModule())
        return;
    browser->Start(true);
    if (mBrowserTimer != nullptr)
        mBrowserTimer->Restart();
}

void ControllerServices::CreateFrontEndServices()
{
    mData.mUndo.GetHistory().Clear();
    if (mData.mPresetManager == nullptr)
    {
        mData.mPresetManager = MakePluginPresetManager();
        mOwner.ListenEditorToPresets();
    }
    JuceQuenmarLib::PresetManager& manager = *mData.mPresetManager;
    mPresetHost = std::make_unique<ControllerPresetHost>(
        mOwner, PresetHostState{mData.mSlots, mData.mEngineSlotCount, mData.mPresetLoading,
                                mData.mEngineSwaps, mData.mUndo, mData.mParams, mData.mLifecycle,
                                mOwner.GetStoreFrontEnd(), mData.mSlotLoader});
    manager.SetHost(mPresetHost.get());
    manager.SetPresetParamWrapper(std::make_unique<PresetParamWrapper>(&manager, mOwner));
    // Until a preset loads, the instance plays this instrument's opening sound
    // at its installed version: what is imported or loaded is checked against it.
    JuceQuenmarLib::PresetData& opening = manager.GetCurrentPreset();
    if (opening.mId.mInstrumentId == 0)
    {
        opening.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        manager.GetPresetParamWrapper()->UpdateInstrumentVersions(opening);
    }
    const std::string& dataRoot = Resources::GetInstance().GetProgramDataPath();
    if (!dataRoot.empty())
        manager.ReadInternalModes(boost::filesystem::path(dataRoot) / Resources::kMakerFolder);

    CreatePresetBrowser(manager);

    CreateOutputHWManager();
    // The keyboard is told the instrument listens, and shows what it has.
    mOutputHWManager->SendSoftConnect(true);
    mOutputHWManager->RefreshHardware(true);

    const std::string host = GetFileNameFromPath(Platform::GetExecutablePath());
    mHostApplication = DetectHostKind(host) == BaseController::kHostFL ? kFlStudioApplication : 0;
    mHostIsBitwig = Lower(host).find("bitwig") != std::string::npos;
}

void ControllerServices::MergeSessionStartStatistics()
{
    JuceQuenmarLib::PresetManager* manager = mData.mPresetManager.get();
    if (manager == nullptr)
        return;
    constexpr int kSessionRecordRevision = 2;
    std::string wrapper = "VST3";
    if (mOwner.IsVst2WrapperHost())
        wrapper = "VST2";
    else if (mOwner.IsAuWrapperHost())
        wrapper = "AU";
    else if (mOwner.IsAAXShimHost())
        wrapper = "AAX";
    else if (mOwner.IsStandaloneHost())
        wrapper = "Standalone";
    std::string controller;
    mOwner.GetSlotSetting("MidiController", controller, 0);
    manager->MergeSessionStatistics({{"session_data",
                                      {{"AppName", ProductInfo::kProductName},
                                       {"Version_Id", ProductInfo::GetVersionText()},
                                       {"wrapper", wrapper},
                                       {"host", mOwner.GetHostName()},
                                       {"controller", controller},
                                       {"rev", kSessionRecordRevision}}}});
}

void ControllerServices::StartFrontEndServices()
{
    mData.mUnits.InitUnitsAndProgramLists();

    PresetData& start = mData.mState.mDefaultPresetData;
    if (!start.mId.mName.empty() && !start.mId.mPack.empty())
        mData.mInitialStateApplied = mOwner.setStateFromPresetData(start, true);

    SetAnnouncementHandler(&PostAccessibilityAnnouncement);
    if (const auto accessibility = mOwner.GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0))
    {
        const auto [value, ok] = ReadAccessibilityState();
        if (ok)
        {
            SetAccessibilityState(value);
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram), *accessibility,
                                 ParamValue(value ? 1.0f : 0.0f));
        }
        else
        {
            WriteAccessibilityState(mOwner.GetParamFloatValue(*accessibility) > 0.5f);
        }
    }
}

void ControllerServices::StopFrontEndServices()
{
    // The hardware manager's timers would go on calling into a terminated
    // instance, and on into one being destroyed before its own destructor
    // could stop them: they end with the services they serve.
    ShutDown();
    mData.mUnits.ClearUnitsAndProgramLists();
    // The history's preset changes point to the preset manager, which goes at terminate.
    mData.mUndo.GetHistory().Clear();
    if (mData.mPresetManager != nullptr)
        mData.mPresetManager->SetHost(nullptr);
    mData.mState.mDefaultPresetData = PresetData();
    mData.mUndo.ForgetPresetLoad();
}

void ControllerServices::ShutDown()
{
    if (mBrowserTimer != nullptr)
        mBrowserTimer->stopTimer();
    mPortUnlock.reset();
    if (mOutputHWManager == nullptr)
        return;
    if (JuceQuenmarLib::PresetManager* presets = mData.mPresetManager.get())
        if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
            browser->SetBrowserHardware(nullptr);
    if (JuceQuenmarLib::IUndoSystem* undo = mOwner.GetUndoSystem())
        undo->RemoveListener(mOutputHWManager.get());
    mOutputHWManager.reset();
}

// ---- Default preset ---------------------------------------------------------------------------

bool ControllerServices::InitDefaultPreset(const std::string& pack)
{
    const std::string presets = mData.mPresetManager != nullptr ? mData.mPresetManager->GetPresetsFolder()
                                                                : JuceQuenmarLib::GetPresetsFolder();
    const std::string path = DefaultPreset::FindInitPresetPath(ProductInfo::kProductName, presets,
                                                               DefaultPreset::kFeaturedFileName, pack,
                                                               UserDefaultPresetPath(pack));
    Log().Log("state", LogLevel::Info, "[InitDefaultPreset] Bank:", pack, " Preset:", path);
    return DefaultPreset::LoadDefaultPreset(path, presets, mData.mState.mDefaultPresetData);
}

std::string ControllerServices::UserDefaultPresetPath(const std::string& pack) const
{
    // It lives in this user's working folder: the bundle is never written.
    const std::string working = mData.mDescriptions.WorkingFolder();
    return working.empty() ? std::string()
                           : working + "/tmp/defaultpreset" + (mOwner.IsEffect() ? pack : "") + ".pref";
}

// ---- Mono routing -------------------------------------------------------------------------------

bool ControllerServices::SetMonoIO(bool monoIn, bool monoOut)
{
    bool any = false;
    auto set = [&](size_t index, bool on)
    {
        if (const auto id = mOwner.GetReservedParamId(index, 0))
        {
            mOwner.SetParamValue(OriginCode(ChangeOrigin::kEngine), *id, ParamValue(on ? 1.0f : 0.0f));
            any = true;
        }
    };
    set(kMono, monoIn && monoOut);
    set(kMonoInput, monoIn);
    set(kMonoOutput, monoOut);
    return any;
}

// ---- Accessibility ----------------------------------------------------------------------------------

void ControllerServices::WriteAccessibilityState(bool on)
{
    if (!mData.mAccessibilityStatePath.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(
            std::filesystem::path(mData.mAccessibilityStatePath).parent_path(), error);
        std::ofstream file(mData.mAccessibilityStatePath, std::ios::binary | std::ios::trunc);
        if (file)
            file << (on ? "1" : "0");
    }
    SetAccessibilityState(on);
}

void ControllerServices::OnAccessibilityOptionChanged(ParamId id, const ParamValue& value)
{
    const auto accessibility = mOwner.GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0);
    if (!accessibility || id != *accessibility)
        return;
    const bool on = value.IsFloat() && value.GetFloat() > 0.5f;
    if (on != GetAccessibilityState())
        WriteAccessibilityState(on);
}

std::pair<bool, bool> ControllerServices::ReadAccessibilityState() const
{
    std::ifstream file(mData.mAccessibilityStatePath, std::ios::binary);
    if (mData.mAccessibilityStatePath.empty() || !file)
        return {false, false};
    std::string line;
    std::getline(file, line);
    return {line == "1", true};
}

bool ControllerServices::IsEffect() const
{
    return JuceQuenmarLib::InstrumentTables::GetDefault().IsEffect(mData.mMainInstrumentId);
}

} // namespace Quenmar::WrapperLib
