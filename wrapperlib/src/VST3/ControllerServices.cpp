// The instance's preset manager and browser, its start state, the default
// preset, mono routing and the accessibility option; its output managers are
// in ControllerServicesOutputs.cpp, its mono/stereo default and a hosted
// instrument's MIDI controllers in ControllerServicesSlots.cpp.
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/ControllerServices.h"

#include "wrapperlib/src/VST3/ControllerPresetHost.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "encoding/Accessibility.h"
#include "log/CLog.h"
#include "resources/Resources.h"
#include "stlutils/AsciiCase.h"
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

} // namespace

ControllerServices::ControllerServices(const ServicesPorts& ports) : mPorts(ports) {}

/// The preset browser's timer 0 on the message thread, at the period the
/// browser asks for (it stops when the browser is gone or asks for none).
class BrowserPollTimer : public juce::Timer
{
public:
    explicit BrowserPollTimer(const std::unique_ptr<JuceQuenmarLib::PresetManager>& presets)
        : mPresets(presets)
    {
    }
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
        JuceQuenmarLib::PresetManager* manager = mPresets.get();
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

    const std::unique_ptr<JuceQuenmarLib::PresetManager>& mPresets;
};

ControllerServices::~ControllerServices()
{
    if (mBrowserTimer != nullptr)
        mBrowserTimer->stopTimer();
    // The unlock must not fire for an instance that is gone.
    mPortUnlock.reset();
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void ControllerServices::CreatePresetBrowser(JuceQuenmarLib::PresetManager& manager)
{
    // An instrument the GUI description names wrongly fails the instance.
    std::vector<std::string> instruments =
        ReadPresetBrowserInstruments(mPorts.mGUIXML, mPorts.mMainInstrumentId);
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
        mPorts.mMidi.mBrowserHandler = [this](MidiFrontEnd::BrowserRequest request, int32_t index)
        {
            JuceQuenmarLib::PresetManager* owner = mPorts.mPresetHost.mPresetManager.get();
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
            mBrowserTimer = std::make_unique<BrowserPollTimer>(mPorts.mPresetHost.mPresetManager);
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
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetHost.mPresetManager.get();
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
    const PresetHostPorts& ports = mPorts.mPresetHost;
    ClearUndoHistory();
    if (ports.mPresetManager == nullptr)
    {
        ports.mPresetManager = MakePluginPresetManager();
        ports.mEditor.ListenEditorToPresets();
    }
    JuceQuenmarLib::PresetManager& manager = *ports.mPresetManager;
    mPresetHost = std::make_unique<ControllerPresetHost>(ports, *this);
    manager.SetHost(mPresetHost.get());
    manager.SetPresetParamWrapper(mPorts.mMakeParamWrapper(manager));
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
    mHostApplication = DetectHostKind(host) == HostKinds::kHostFL ? kFlStudioApplication : 0;
    mHostIsBitwig = stlutils::ToLowerAscii(host).find("bitwig") != std::string::npos;
}

void ControllerServices::MergeSessionStartStatistics()
{
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetHost.mPresetManager.get();
    if (manager == nullptr)
        return;
    constexpr int kSessionRecordRevision = 2;
    std::string wrapper = "VST3";
    if (mPorts.mHost.IsVst2WrapperHost())
        wrapper = "VST2";
    else if (mPorts.mStateHost.IsAuWrapperHost())
        wrapper = "AU";
    else if (mPorts.mHost.IsAAXShimHost())
        wrapper = "AAX";
    else if (mPorts.mHost.IsStandaloneHost())
        wrapper = "Standalone";
    std::string controller;
    mPorts.mPresetHost.mDescriptions.GetSlotSetting("MidiController", controller, 0);
    manager->MergeSessionStatistics({{"session_data",
                                      {{"AppName", ProductInfo::kProductName},
                                       {"Version_Id", ProductInfo::GetVersionText()},
                                       {"wrapper", wrapper},
                                       {"host", mPorts.mHostName},
                                       {"controller", controller},
                                       {"rev", kSessionRecordRevision}}}});
}

void ControllerServices::StartFrontEndServices()
{
    mPorts.mUnits.InitUnitsAndProgramLists();

    IPresetStateRecord& state = mPorts.mPresetHost.mState;
    PresetData& start = state.GetDefaultPresetData();
    if (!start.mId.mName.empty() && !start.mId.mPack.empty())
        mInitialStateApplied = state.setStateFromPresetData(start, true);

    SetAnnouncementHandler(&PostAccessibilityAnnouncement);
    IParamAccess& params = mPorts.mPresetHost.mParams;
    if (const auto accessibility = params.GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0))
    {
        const auto [value, ok] = ReadAccessibilityState();
        if (ok)
        {
            SetAccessibilityState(value);
            params.SetParamValue(OriginCode(ChangeOrigin::kProgram), *accessibility,
                                 ParamValue(value ? 1.0f : 0.0f));
        }
        else
        {
            WriteAccessibilityState(params.GetParamFloatValue(*accessibility) > 0.5f);
        }
    }
}

void ControllerServices::StopFrontEndServices()
{
    // The hardware manager's timers would go on calling into a terminated
    // instance, and on into one being destroyed before its own destructor
    // could stop them: they end with the services they serve.
    ShutDown();
    mPorts.mUnits.ClearUnitsAndProgramLists();
    // The history's preset changes point to the preset manager, which goes at terminate.
    ClearUndoHistory();
    const PresetHostPorts& host = mPorts.mPresetHost;
    if (host.mPresetManager != nullptr)
        host.mPresetManager->SetHost(nullptr);
    host.mState.GetDefaultPresetData() = PresetData();
    host.mUndo.ForgetPresetLoad();
}

void ControllerServices::ShutDown()
{
    if (mBrowserTimer != nullptr)
        mBrowserTimer->stopTimer();
    mPortUnlock.reset();
    if (mOutputHWManager == nullptr)
        return;
    if (JuceQuenmarLib::PresetManager* presets = mPorts.mPresetHost.mPresetManager.get())
        if (JuceQuenmarLib::PresetBrowserController* browser = presets->GetPresetBrowserController())
            browser->SetBrowserHardware(nullptr);
    mPorts.mPresetHost.mUndoSystem.RemoveUndoSystemListener(mOutputHWManager.get());
    mOutputHWManager.reset();
}

// ---- Default preset ---------------------------------------------------------------------------

bool ControllerServices::InitDefaultPreset(const std::string& pack)
{
    const std::unique_ptr<JuceQuenmarLib::PresetManager>& manager = mPorts.mPresetHost.mPresetManager;
    const std::string presets =
        manager != nullptr ? manager->GetPresetsFolder() : JuceQuenmarLib::GetPresetsFolder();
    const std::string path = DefaultPreset::FindInitPresetPath(ProductInfo::kProductName, presets,
                                                               DefaultPreset::kFeaturedFileName, pack,
                                                               UserDefaultPresetPath(pack));
    Log().Log("state", LogLevel::Info, "[InitDefaultPreset] Bank:", pack, " Preset:", path);
    return DefaultPreset::LoadDefaultPreset(path, presets, mPorts.mPresetHost.mState.GetDefaultPresetData());
}

std::string ControllerServices::UserDefaultPresetPath(const std::string& pack) const
{
    // It lives in this user's working folder: the bundle is never written.
    const std::string working = mPorts.mPresetHost.mDescriptions.WorkingFolder();
    return working.empty() ? std::string()
                           : working + "/tmp/defaultpreset" + (IsEffect() ? pack : "") + ".pref";
}

// ---- Mono routing -------------------------------------------------------------------------------

bool ControllerServices::SetMonoIO(bool monoIn, bool monoOut)
{
    bool any = false;
    auto set = [&](size_t index, bool on)
    {
        if (const auto id = mPorts.mPresetHost.mParams.GetReservedParamId(index, 0))
        {
            mPorts.mPresetHost.mParams.SetParamValue(OriginCode(ChangeOrigin::kEngine), *id,
                                                     ParamValue(on ? 1.0f : 0.0f));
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
    if (!mAccessibilityStatePath.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(mAccessibilityStatePath).parent_path(),
                                            error);
        std::ofstream file(mAccessibilityStatePath, std::ios::binary | std::ios::trunc);
        if (file)
            file << (on ? "1" : "0");
    }
    SetAccessibilityState(on);
}

void ControllerServices::OnAccessibilityOptionChanged(ParamId id, const ParamValue& value)
{
    const auto accessibility =
        mPorts.mPresetHost.mParams.GetReservedInternalParamId(ReservedParams::kEnableAccessibility, 0);
    if (!accessibility || id != *accessibility)
        return;
    const bool on = value.IsFloat() && value.GetFloat() > 0.5f;
    if (on != GetAccessibilityState())
        WriteAccessibilityState(on);
}

std::pair<bool, bool> ControllerServices::ReadAccessibilityState() const
{
    std::ifstream file(mAccessibilityStatePath, std::ios::binary);
    if (mAccessibilityStatePath.empty() || !file)
        return {false, false};
    std::string line;
    std::getline(file, line);
    return {line == "1", true};
}

bool ControllerServices::IsEffect() const
{
    return JuceQuenmarLib::InstrumentTables::GetDefault().IsEffect(mPorts.mMainInstrumentId);
}

void ControllerServices::ClearUndoHistory()
{
    if (JuceQuenmarLib::IUndoSystem* history = mPorts.mPresetHost.mUndoSystem.GetUndoSystem())
        history->Clear();
}

} // namespace Quenmar::WrapperLib
