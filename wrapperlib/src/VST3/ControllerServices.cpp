// The instance's preset manager and browser, its output managers, its start
// state, the default preset, mono routing and the accessibility option.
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
#include "wrapperlib/src/VST3/ControllerNks.h"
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

/// A control whose moves go to one target through the mapping manager (a keyboard knob): the
/// name the mapping gives it and the target. A loaded two-part multi names the part as well.
std::function<std::optional<HardwareFrontEnd::MacroControl>(int32_t)>
MacroControlLookup(BaseController& owner)
{
    return [&owner](int32_t id) -> std::optional<HardwareFrontEnd::MacroControl>
    {
        const auto paramId = static_cast<ParamId>(id);
        if (owner.FindParamInterface(paramId) == nullptr)
            return std::nullopt;
        const ParamDescriptor& descriptor = owner.GetDescriptor(paramId);
        if ((descriptor.mMappingFlags & MappingFlags::kMappable) == 0 || descriptor.mNbMapping > 1)
            return std::nullopt;
        const JuceQuenmarLib::PresetManager* presets = owner.GetPresetManager();
        const bool twoParts = presets != nullptr && presets->GetCurrentPreset().mId.IsTwoPartMulti();
        ParamMappingMgr& mappings = owner.GetMappingManager();
        HardwareFrontEnd::MacroControl macro;
        macro.mDisplayName = mappings.GetMappedParamDisplayName(id, twoParts);
        if (!mappings.GetParamMapping(paramId, macro.mTarget))
            macro.mTarget = -1;
        return macro;
    };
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
    void DumpNksInfo() override { ControllerNks(mController).ExportNks2Text(); }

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
        // Saving files presets through the browser's database, and program
        // changes load rows of the browser's list.
        manager.SetPresetDatabase(browser.get());
        // The handler finds the browser at each call: it lives only as long as the manager holds it.
        mOwner.GetMidiFrontEnd().mBrowserHandler = [this](MidiFrontEnd::BrowserRequest request, int32_t index)
        {
            JuceQuenmarLib::PresetManager* owner = mData.mPresetManager.get();
            JuceQuenmarLib::PresetBrowserController* controller =
                owner != nullptr ? owner->GetPresetBrowserController() : nullptr;
            if (request != MidiFrontEnd::BrowserRequest::kPreset || controller == nullptr)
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
            controller->ActivateList();
            controller->LoadPresetByIndex(index);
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

// ---- Output managers --------------------------------------------------------------------------------

HardwareFrontEnd ControllerServices::MakeHardwareFrontEnd()
{
    BaseController& owner = mOwner;
    HardwareFrontEnd frontEnd;
    frontEnd.mFindParam = [&owner](const std::string& name) -> int32_t
    {
        const auto index = GetParamIdFromName(owner.GetSlot(0).mInstrumentId, name);
        return index ? static_cast<int32_t>(MakeParamId(0, *index)) : -1;
    };
    frontEnd.mValueTexts = [&owner](int32_t id)
    { return owner.GetDescriptor(static_cast<ParamId>(id)).GetItemList().mItems; };
    frontEnd.mParamValue = [&owner](int32_t id)
    {
        ParamValue value;
        owner.GetParamValue(static_cast<ParamId>(id), value);
        return value;
    };
    frontEnd.mSetParam = [&params = mData.mParams](int32_t id, const ParamValue& value)
    { params.SetParamValueIfChanged(OriginCode(ChangeOrigin::kProgram), static_cast<ParamId>(id), value); };
    frontEnd.mMaxDataLength = [&owner](int32_t id)
    { return owner.GetDescriptor(static_cast<ParamId>(id)).mDefaultValue.GetLength(); };
    frontEnd.mControllerName = [&owner]
    {
        const OutputMidiManager* output = owner.GetOutputMidiManager();
        return output != nullptr ? output->GetCurrentControllerName() : std::string();
    };
    frontEnd.mControllerFlags = [&owner]() -> uint32_t
    {
        const OutputMidiManager* output = owner.GetOutputMidiManager();
        return output != nullptr ? output->FindController(output->GetCurrentControllerName()).mFlags : 0u;
    };
    frontEnd.mIsStandaloneHost = [&owner] { return owner.IsStandaloneHost(); };
    frontEnd.mOutputPort = [&owner]() -> IMidiOutputPort*
    {
        const OutputMidiManager* output = owner.GetOutputMidiManager();
        return output != nullptr ? output->GetPort() : nullptr;
    };
    frontEnd.mCanUndoOrRedo = [&owner](bool undo)
    {
        const JuceQuenmarLib::IUndoSystem* history = owner.GetUndoSystem();
        return history != nullptr && (undo ? history->CanUndo() : history->CanRedo());
    };
    frontEnd.mPresetManager = [&owner] { return owner.GetPresetManager(); };
    frontEnd.mPopupParam = [&owner](int32_t id) -> std::optional<HardwareFrontEnd::PopupParam>
    {
        const auto paramId = static_cast<ParamId>(id);
        if (owner.FindParamInterface(paramId) == nullptr)
            return std::nullopt;
        const ParamDescriptor& descriptor = owner.GetDescriptor(paramId);
        HardwareFrontEnd::PopupParam param;
        param.mTitle = owner.GetParamInterface(paramId).GetTitle();
        param.mValueTexts = descriptor.GetItemList().mItems;
        const ParamDescriptor::Mapping mapping = descriptor.mMapping;
        param.mToDisplay = [mapping](float v) { return mapping.NormalizedToValue(v); };
        param.mUnit = descriptor.mUnit;
        param.mHostVisible = !IsInternalParamId(paramId);
        param.mSlot = SlotOfParamId(paramId);
        return param;
    };
    frontEnd.mMacroControl = MacroControlLookup(owner);
    frontEnd.mFindSlotParam = [&owner](const std::string& name, uint32_t slot) -> int32_t
    {
        if (slot >= BaseController::kSlotCount)
            return -1;
        const auto index = GetParamIdFromName(owner.GetSlot(slot).mInstrumentId, name);
        return index ? static_cast<int32_t>(MakeParamId(slot, *index)) : -1;
    };
    frontEnd.mFindResource = [](const std::string& relativePath)
    {
        std::string folder;
        if (!Resources::GetInstance().FindFile(relativePath, folder, false))
            return std::string();
        return folder + relativePath;
    };
    frontEnd.mListenToParam = [&owner](int32_t id, IParamListener& listener)
    { owner.AddParamListener(static_cast<ParamId>(id), &listener, false); };
    frontEnd.mDefaultValue = [&owner](int32_t id)
    { return owner.GetDescriptor(static_cast<ParamId>(id)).GetDefaultFloat(); };
    frontEnd.mApplyRelativeChange = [&edits = mData.mEdits](int32_t id, int32_t steps, float fraction) {
        edits.ApplyRelativeControllerChange(static_cast<ParamId>(id), {steps, fraction});
    };
    // The part the keyboard controls becomes the hardware's slot of the parameter mapping.
    frontEnd.mSelectHardwareSlot = [&owner](int32_t part)
    { owner.GetMappingManager().SelectSlotFromHardware(static_cast<uint32_t>(part), part); };
    frontEnd.mValidatePreset = [&browsing = mData.mHardwareBrowsing](int32_t pressed)
    { browsing.ValidatePresetFromHardware(pressed != 0); };
    // The compact keyboard's like button: the like of a long press, with the button already let go.
    frontEnd.mToggleCurrentPresetLike = [&browsing = mData.mHardwareBrowsing]
    { browsing.OnValidateLongPress(false); };
    frontEnd.mBrowseFilter =
        [&browsing = mData.mHardwareBrowsing](int32_t steps, float fraction, bool fromEncoder)
    { browsing.BrowseFilterFromHardware(steps, fraction, fromEncoder); };
    frontEnd.mValidateFilter = [&browsing = mData.mHardwareBrowsing](bool pressed)
    { browsing.ValidateFilterFromHardware(pressed); };
    frontEnd.mChangeMultiPartValue = [&browsing = mData.mHardwareBrowsing](int32_t steps)
    { browsing.StepPartKeyRange(steps); };
    frontEnd.mChangePartOctave = [&browsing = mData.mHardwareBrowsing](int32_t part, int32_t steps)
    { browsing.StepPartTransposeOrOctave(part, steps, false); };
    frontEnd.mChangePartMidiChannel = [&browsing = mData.mHardwareBrowsing](int32_t part, int32_t steps)
    { browsing.StepPartMidiChannel(part, steps); };
    return frontEnd;
}

void ControllerServices::OnControllerLockChanged(const ParamValue& value, int origin)
{
    OutputMidiManager* output = mData.mOutputMidiManager.get();
    if (origin == OriginCode(ChangeOrigin::kProgram) || output == nullptr || !value.IsFloat())
        return;
    if (mPortUnlock == nullptr)
        mPortUnlock = std::make_unique<DelayedPortUnlock>(
            [&owner = mOwner]
            {
                if (OutputMidiManager* manager = owner.GetOutputMidiManager())
                    if (IMidiOutputPort* port = manager->GetPort())
                        port->UnlockPort();
            });
    if (value.GetFloat() <= 0.5f)
    {
        mPortUnlock->Start();
        return;
    }
    mPortUnlock->Cancel();
    mOwner.SelectControllerByName(output->GetCurrentControllerName());
    IMidiOutputPort* port = output->GetPort();
    const bool locked = port != nullptr && port->LockPort();
    if (const auto lock = mOwner.GetReservedParamId(ReservedParams::kMidiControllerLock, 0))
        mData.mParams.SetParamValueIfChanged(OriginCode(ChangeOrigin::kProgram), *lock,
                                             ParamValue(locked ? 1.0f : 0.0f));
    if (mOutputHWManager != nullptr)
    {
        mOutputHWManager->SendSoftConnect(true);
        mOutputHWManager->RefreshHardware(true);
    }
}

void ControllerServices::SendDisplayReleaseText()
{
    static constexpr const char* kReleaseText = "_Q";
    if (mOutputHWManager != nullptr && mOutputHWManager->IsPocketra3Keyboard())
        mOutputHWManager->SendDisplayText(kReleaseText, true);
}

void ControllerServices::CreateOutputHWManager()
{
    JuceQuenmarLib::IUndoSystem* undo = mOwner.GetUndoSystem();
    if (mOutputHWManager != nullptr)
        undo->RemoveListener(mOutputHWManager.get());
    mOutputHWManager = std::make_unique<OutputHWManager>(MakeHardwareFrontEnd());
    mOutputHWManager->UndoSystemChanged();
    undo->AddListener(mOutputHWManager.get());
    if (JuceQuenmarLib::PresetManager* presets = mData.mPresetManager.get())
        if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
            browser->SetBrowserHardware(mOutputHWManager.get());
}

} // namespace Quenmar::WrapperLib

namespace Quenmar::WrapperLib
{

// ---- Mono/stereo default preset ----------------------------------------------------------------

void ControllerServices::LoadMonoStereoDefault(const ParamValue& value)
{
    const float x = value.IsFloat() ? value.GetFloat() : -1.0f;
    const bool valid = value.IsFloat() && (x == 1.0f || x == 0.5f ||
                                           (mData.mHostKind == BaseController::kHostReaper && x == 0.0f));
    if (!valid)
    {
        Log().Log(
            "preset", LogLevel::Warning,
            "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not load a "
            "default preset.");
        return;
    }
    // The host's own state wins over any default.
    if (mOwner.HasReceivedState())
        return;
    std::vector<const char*> packs;
    if (x == 1.0f)
        packs = {"Mono", "Factory"};
    else if (x == 0.5f)
        packs = {"MonoToStereo", "Stereo", "Factory"};
    else
        packs = {"Stereo", "Factory"};
    for (const char* pack : packs)
        if (mOwner.InitDefaultPreset(pack))
            break;
    PresetData& preset = mData.mState.mDefaultPresetData;
    Log().Log("state", LogLevel::Info, "[loadMonoStereoDefault] Bank:", preset.mId.mPack,
              " Preset:", preset.mId.mName);
    ApplyMonoStereoVariation(x);
    mOwner.setStateFromPresetData(preset, false);
}

void ControllerServices::ApplyMonoStereoVariation(float value)
{
    const uint32_t instrument = mData.mSlots[0].mInstrumentId;
    if (const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument))
    {
        const auto& internal = description->GetInternalParamDescriptors();
        for (size_t i = 0; i < internal.size(); ++i)
            if (internal[i].mName == "Variations")
                mOwner.SetParamValue(OriginCode(ChangeOrigin::kProgram),
                                     MakeParamId(0, static_cast<uint32_t>(i) | kInternalParamBit),
                                     ParamValue(value));
    }
    JuceQuenmarLib::PresetManager* manager = mData.mPresetManager.get();
    if (manager == nullptr)
        return;
    const auto* variation = JuceQuenmarLib::InstrumentTables::GetDefault().GetVariation(
        static_cast<int32_t>(ProductInfo::kInstrumentId));
    if (variation == nullptr || variation->mNames.empty())
        return;
    const size_t count = variation->mNames.size();
    manager->GetEditedId().mVariationIdx = static_cast<int32_t>(value * static_cast<float>(count - 1));
}

// ---- MIDI controllers of a hosted instrument -----------------------------------------------------

void ControllerServices::LoadHostedMidiControllerIds(uint32_t baseInstrument, uint32_t hostedInstrument,
                                                     IParametersModifier::ReservedIdTableSet& set,
                                                     uint32_t slot, const std::string& hostedName)
{
    if (slot >= BaseController::kSlotCount)
        return;
    const std::string maker = Resources::GetInstance().GetProgramDataPath() + "/Quenmar/";
    const std::string host = mOwner.GetInstrumentName(60, true);
    const std::array<std::pair<std::string, bool>, 3> candidates = {{
        {maker + hostedName + "/tmp/plugin.prefmidi.xml", false},
        {maker + hostedName + "/resources/plugin.prefmidi.xml", true},
        {maker + host + "/resources/" + hostedName + "/resources/plugin.prefmidi.xml", true},
    }};
    JuceQuenmarLib::MidiConfigManager configs;
    const auto resolver = [hostedInstrument](const std::string& name) -> int32_t
    {
        const auto index = GetParamIdFromName(hostedInstrument, name);
        return index ? static_cast<int32_t>(*index) : -1;
    };
    for (const auto& [path, factory] : candidates)
    {
        if (!std::ifstream(path).is_open())
            continue;
        configs.LoadMIDIConfigs(path, false, resolver, !factory);
        break;
    }
    configs.SelectConfigForController(std::string());
    const JuceQuenmarLib::MidiAssignmentConfig& current = configs.GetCurrentMIDIConfig(false);
    const InstrumentParamDesc* base = GetInstrumentParamDesc(baseInstrument);

    auto& row = set.mControllerIds[slot];
    for (size_t kind = 0; kind < ReservedParams::kControllerKindCount; ++kind)
    {
        for (size_t variant = 0; variant < ReservedParams::kControllerVariantCount; ++variant)
        {
            std::optional<int32_t>& entry = row[kind * ReservedParams::kControllerVariantCount + variant];
            entry.reset();
            const std::string name = ReservedParams::GetControllerParamName(kind, variant);
            if (const auto own = GetParamIdFromName(hostedInstrument, name))
            {
                entry = static_cast<int32_t>(MakeParamId(slot, *own));
                continue;
            }
            const auto inBase = base != nullptr ? base->GetParamIdFromName(name) : std::nullopt;
            if (!inBase)
                continue;
            // The base instrument's controller for it, as the hosted instrument's MIDI file assigns it.
            for (const auto& [controller, entries] : base->GetMidiControllerParams())
            {
                if (entries.empty() || !entries[0] || *entries[0] != *inBase)
                    continue;
                const int32_t assigned = current.GetParamId(static_cast<int32_t>(controller), 0);
                if (assigned >= 0 || (assigned != -1 && IsInternalParamId(static_cast<ParamId>(assigned))))
                {
                    const auto index = static_cast<uint32_t>(assigned);
                    if (!IsParamIndexOutOfRange(hostedInstrument, GetParamPosition(index),
                                                !IsInternalParamId(index)))
                        entry = static_cast<int32_t>(MakeParamId(slot, index));
                }
                break;
            }
        }
    }
}

} // namespace Quenmar::WrapperLib
