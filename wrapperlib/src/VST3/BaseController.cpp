#include "wrapperlib/src/VST3/BaseController.h"
#include "debug/PerformanceManagersThread.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "log/LogInstance.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "KnownFolders.h"
#include "ModulePath.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/ReservedParams.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <vector>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
/// Taken while the library is being loaded: a host that loaded it by a
/// relative path may change its working folder afterwards.
const std::string kModulePathAtLoad = Platform::GetOwnModulePath();

std::mutex gFirstConstructionMutex;
int gFirstConstructionCount = 0;
/// The first instance's performance manager while that instance lives: it
/// receives "Boot first message" (under gFirstConstructionMutex).
JuceQuenmarLib::Performance::IPerformanceManager* gFirstManager = nullptr;
constexpr double kSecondsPerNanosecond = 1e-9;

/// Instances that initialised the JUCE user interface and have not shut it down.
std::vector<BaseController*>& GuiRegistry()
{
    static std::vector<BaseController*> registry;
    return registry;
}

} // namespace

std::string BaseController::ModuleNameFromPath(const std::string& path)
{
    std::string name = GetFileNameFromPath(path);
    if (name.compare(0, 3, "lib") == 0)
        name.erase(0, 3);
    return name;
}

BaseController::BaseController() : BaseController(ModuleNameFromPath(kModulePathAtLoad)) {}

BaseController::BaseController(const std::string& moduleName) : ControllerParts(*this, mStateReceived)
{
    AddInstrument(ProductInfo::kInstrumentId);
    {
        std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
        if (gFirstConstructionCount == 0)
            InitLogForInstance();
        ++gFirstConstructionCount;
    }
    Log().Log("init", LogLevel::Debug, "In : ", QUENMAR_HERE, this);

    bool first = false;
    {
        std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
        first = gFirstConstructionCount == 1;
        if (first)
            gFirstManager = mPerformanceManager.get();
    }
    if (first)
    {
        // Measured once the message loop delivers its first message.
        juce::MessageManager::callAsync(
            []
            {
                const double seconds =
                    static_cast<double>(JuceQuenmarLib::Performance::NanosecondsSinceLibraryLoad()) *
                    kSecondsPerNanosecond;
                std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
                if (gFirstConstructionCount > 0)
                    Log().Log("timing", LogLevel::Notice, "Boot first message : ", seconds, " s");
                if (gFirstManager != nullptr)
                    gFirstManager->SetNamedDataPoint("Boot first message", "s", static_cast<float>(seconds));
            });
    }

    SetResourceFiles(moduleName);
    std::string appData;
    if (Platform::GetKnownFolder(Platform::KnownFolder::AppData, appData))
        SetAccessibilityStatePath(appData + "/" + Resources::kMakerFolder + "/AccessibilityState.txt");
}

BaseController::~BaseController()
{
    {
        std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
        Log().Log("exit", LogLevel::Debug, "In : ", QUENMAR_HERE, this, " FirstCtorLastDtor::Id ",
                  gFirstConstructionCount);
    }
    {
        // The listener dies on the message thread's terms: no callback runs meanwhile.
        ScopedMessageThreadAccess access;
        // First, so that no console command runs against what goes below.
        mStandalone.ShutDownRemoteConsole();
        // The hardware manager's and the services' timers run on the message thread.
        mFrontEndServices.ShutDown();
        if (mOutputMidiManager != nullptr)
            mOutputMidiManager->StopTimerPasses();
        mLifecycle.DestroyMessageListener();
        if (mEngineHost != nullptr)
        {
            mEngineHost->SetActive(false);
            mEngineHost.reset();
        }
        for (EngineSwapControl::SlotBank* bank : {&mSlots, &mAltSlots})
        {
            for (Slot& slot : *bank)
            {
                slot.mActionSet.Clear();
                slot.mInternalParameters.clear();
                slot.mSlotVstParameters.clear();
            }
        }
        parameters.removeAll();
        mAltVstParameters.removeAll();
        mParamNotifiers.reset();
        mPresetManager.reset();
        // The history's preset changes point to the preset manager; its listeners are still here.
        mUndo.GetHistory().Clear();
    }
    std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
    if (gFirstManager == mPerformanceManager.get())
        gFirstManager = nullptr;
    if (--gFirstConstructionCount == 0)
        ReleaseLogForInstance();
}

FUnknown* BaseController::CreateInstance(void*)
{
    try
    {
        auto* controller = new BaseController();
        return static_cast<Vst::IAudioProcessor*>(controller);
    }
    catch (...)
    {
        Log().Log("internal", LogLevel::Error, "could not create instance of controller\n");
        return nullptr;
    }
}

// ---- Description files ------------------------------------------------------------------

// ---- JUCE user interface registry -------------------------------------------------------

void BaseController::InitJuceGui(BaseController* controller)
{
    std::vector<BaseController*>& registry = GuiRegistry();
    if (!registry.empty())
        Log().Log("gui", LogLevel::Error, "JUCE already initialized, ", registry.size(), " running.");
    else
    {
        // JUCE's default look-and-feel is installed by the first editor (on
        // the message thread), not here.
        Log().Log("gui", LogLevel::Notice, "JUCE INITIALIZE GUI");
    }
    // An instance initialised again (a wrapper host may do it) is counted once:
    // otherwise its terminate would leave it registered for ever.
    if (std::find(registry.begin(), registry.end(), controller) == registry.end())
        registry.push_back(controller);
}

void BaseController::ShutdownJuceGui(BaseController* controller)
{
    std::vector<BaseController*>& registry = GuiRegistry();
    const auto it = std::find(registry.begin(), registry.end(), controller);
    if (it != registry.end())
        registry.erase(it);
    if (!registry.empty())
        Log().Log("gui", LogLevel::Error, "JUCE shutdowned asked, still ", registry.size(), " running.");
    else
        Log().Log("gui", LogLevel::Notice, "JUCE SHUTDOWN GUI ", registry.size(), " instance");
}

void BaseController::OnCurrentPresetChanged()
{
    // The hardware output's save indicator follows the preset's edited mark.
    if (OutputHWManager* output = GetOutputHWManager(); output != nullptr)
        output->SetPresetModified(mPresetManager != nullptr && mPresetManager->IsCurrentPresetEdited());
}

void BaseController::SetLastSelectedParameterId(int32_t id, bool release, bool notify, const void* /*owner*/)
{
    ParamMappingMgr& mappings = GetMappingManager();
    if (!release && id >= 0 && mappings.IsMappingActive())
    {
        mappings.AssignToSelectedMacro(id);
        return;
    }
    mMidiMapping.SetLastSelectedParameterId(id, release, notify);
}

const std::string& BaseController::GetResourcesVersion() const
{
    return mLifecycle.GetResourcesVersion();
}

int32_t BaseController::GetPresetLoadingParamId(int table, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return -1;
    return GetReservedIdTableSet(table == 1 ? 1 : 0).mReservedIds[slot][ReservedParams::kPresetLoading];
}

size_t BaseController::GetJuceGuiUserCount()
{
    return GuiRegistry().size();
}

// ---- Slots ----------------------------------------------------------------------------------

// ---- Queries by name ---------------------------------------------------------------------

std::unique_ptr<IEngineHost> BaseController::CreateEngineHost()
{
    return mProcessing.CreateEngineHost();
}

// ---- Note input ----------------------------------------------------------------------------------

std::optional<ParamId> BaseController::GetKeyboardNoteParamId(uint32_t slot) const
{
    return GetReservedParamId(ReservedParams::kKeyboardNote1, slot);
}

void BaseController::PlayKeyboardNote(int note, bool on, bool force)
{
    constexpr int kNoteCount = 128;
    constexpr float kNoteOnValue = 100.0f / 127.0f;
    constexpr int kNoteInputOrigin = 2;
    const auto first = GetKeyboardNoteParamId(0);
    if (!first || note < 0 || note >= kNoteCount)
        return;
    const ParamId id = *first + static_cast<ParamId>(note);
    if (!on && !force && GetParamFloatValue(id) == 0.0f)
        return;
    BeginEdit(kNoteInputOrigin, id);
    SetParamValue(kNoteInputOrigin, id, ParamValue(on ? kNoteOnValue : 0.0f));
    EndEdit(kNoteInputOrigin, id);
}

} // namespace Quenmar::WrapperLib
