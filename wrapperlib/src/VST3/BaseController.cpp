#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "basictools/log/CLog.h"
#include "basictools/log/LogHelpers.h"
#include "basictools/log/LogInstance.h"
#include "basictools/resources/Resources.h"
#include "basictools/stlutils/PathUtils.h"
#include "platform/KnownFolders.h"
#include "platform/ModulePath.h"
#include "jucequenmarlib/src/Preset/Catalogue/InstrumentCatalogue.h"
#include "jucequenmarlib/src/Preset/PresetManager.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/QuenmarProcessor/ContentLoader.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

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
/// Taken when the library's constants are set up: "Boot first message" measures from here.
const auto kLibraryLoadTime = std::chrono::steady_clock::now();
/// Taken while the library is being loaded: a host that loaded it by a
/// relative path may change its working folder afterwards.
const std::string kModulePathAtLoad = Platform::GetOwnModulePath();

std::mutex gFirstConstructionMutex;
int gFirstConstructionCount = 0;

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

BaseController::BaseController(const std::string& moduleName)
    : mParamNotifiers(std::make_unique<ParameterNotifier>()),
      mEngineSwaps(mSlots, mAudioRunning, mAnySlotSounding)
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
    }
    if (first)
    {
        // Measured once the message loop delivers its first message.
        juce::MessageManager::callAsync(
            []
            {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - kLibraryLoadTime)
                        .count();
                std::lock_guard<std::mutex> lock(gFirstConstructionMutex);
                if (gFirstConstructionCount > 0)
                    Log().Log("timing", LogLevel::Notice, "Boot first message : ", seconds, " s");
            });
    }

    SetResourceFiles(moduleName);
    std::string appData;
    if (Platform::GetKnownFolder(Platform::KnownFolder::AppData, appData))
        mAccessibilityStatePath = appData + "/" + Resources::kMakerFolder + "/AccessibilityState.txt";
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
        if (mMessageListener != nullptr)
            mMessageListener->DetachOwner();
        mMessageListener.reset();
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

void BaseController::SetResourceFiles(const std::string& moduleName)
{
    const std::string base = RemoveExtension(moduleName);
    Resources& resources = Resources::GetInstance();
    std::string folder;

    const std::string filename = base + ".xml";
    const bool fileStatus = resources.FindFile(filename, folder, true);
    if (fileStatus)
    {
        mParamXML = folder + filename;
    }
    else
    {
        Log().Log("description", LogLevel::Error, "Condition failed  => fileStatus\nin file : ", QUENMAR_HERE,
                  "\n[XML] File not found, unlock and exit.", QUENMAR_VAR(filename), QUENMAR_VAR(mParamXML));
    }

    const std::string actions = base + "_actions.xml";
    if (resources.FindFile(actions, folder, false))
        mActionsXML = folder + actions;
    else
        Log().Log("description", LogLevel::Notice, "There's no parameter actions XML.");

    const std::string paramFolder = GetFolderFromPath(mParamXML);
    std::error_code error;
    mControllersPrefMidiXML = paramFolder + "/controllers/controllers.prefmidi.xml";
    if (!std::filesystem::is_regular_file(mControllersPrefMidiXML, error))
    {
        mControllersPrefMidiXML = paramFolder + "/controllers/controllers-common.prefmidi.xml";
        if (!std::filesystem::is_regular_file(mControllersPrefMidiXML, error))
            mControllersPrefMidiXML.clear();
    }

    const std::string filename_gui = base + "_gui.xml";
    if (resources.FindFile(filename_gui, folder, true))
    {
        mGUIXML = folder + filename_gui;
    }
    else
    {
        Log().Log("description", LogLevel::Error, "Condition failed  => fileStatus\nin file : ", QUENMAR_HERE,
                  "\n[XML] File not found, unlock and exit.", QUENMAR_VAR(filename_gui),
                  QUENMAR_VAR(mGUIXML));
    }

    if (!paramFolder.empty())
    {
        Log().Log("description", LogLevel::Notice, "Set Resources Folder to : ", paramFolder);
        resources.SetResourcesFolder(paramFolder);
    }

    // Preference files live in this user's working folder, never in the
    // bundle or the shared /tmp.
    const std::string working = WorkingFolder();
    mSlots[0].mPreferences.SetFolder(working + "/");
    mAltSlots[0].mPreferences.SetFolder(working + "/");
}

std::string BaseController::WorkingFolder() const
{
    std::string root;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, root))
        return {};
    return root + "/" + Resources::kMakerFolder + "/" + ProductInfo::kProductName;
}

// ---- JUCE user interface registry -------------------------------------------------------

void BaseController::InitJuceGui(BaseController* controller)
{
    std::vector<BaseController*>& registry = GuiRegistry();
    if (!registry.empty())
        Log().Log("gui", LogLevel::Error, "JUCE already initialized, ", registry.size(), " running.");
    else
        Log().Log("gui", LogLevel::Notice, "JUCE INITIALIZE GUI");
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

size_t BaseController::GetJuceGuiUserCount()
{
    return GuiRegistry().size();
}

bool BaseController::IsPlainVst3Host() const
{
    return !IsVst2WrapperHost() && !IsAuWrapperHost() && !IsStandaloneHost() && !IsAAXShimHost();
}

// ---- Slots ----------------------------------------------------------------------------------

SlotData BaseController::MakeSlotData(uint32_t slot, uint32_t bank)
{
    EngineSwapControl::SlotBank& slots = bank == 1 ? mAltSlots : mSlots;
    SlotData data;
    data.mSlot = &slots[std::min<uint32_t>(slot, kSlotCount - 1)];
    data.mVstParameters = bank == 1 ? &mAltVstParameters : &parameters;
    data.mNotifier = mParamNotifiers.get();
    data.mSlotId = slot;
    data.mBank = bank;
    return data;
}

SlotData BaseController::MakeSlotData(uint32_t slot, uint32_t bank) const
{
    return const_cast<BaseController*>(this)->MakeSlotData(slot, bank);
}

uint32_t BaseController::SelectedBank() const
{
    return GetPendingSetState() == 1 ? 1u : 0u;
}

SlotData BaseController::GetSlotParamContext(uint32_t slot)
{
    return MakeSlotData(slot, SelectedBank());
}

uint32_t BaseController::GetSlotInstrument(uint32_t slot) const
{
    if (slot >= kSlotCount)
        return 0;
    return (SelectedBank() == 1 ? mAltSlots : mSlots)[slot].mInstrumentId;
}

bool BaseController::IsSlotGuiVisible(uint32_t slot) const
{
    return slot < kSlotCount && mSlotGuiVisible[slot].load();
}

const InstrumentParamDesc* BaseController::GetMainInstrumentParamDesc() const
{
    return GetInstrumentParamDesc(mMainInstrumentId);
}

bool BaseController::GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const
{
    if (slot >= kSlotCount)
        return false;
    const auto& settings = mSlots[slot].mSettings;
    const auto it = settings.find(key);
    if (it == settings.end())
        return false;
    value = it->second;
    return true;
}

bool BaseController::AddPresetListener(JuceQuenmarLib::IPresetManagerListener* listener)
{
    if (mPresetManager == nullptr)
        return false;
    mPresetManager->AddListener(listener);
    return true;
}

void BaseController::RemovePresetListener(JuceQuenmarLib::IPresetManagerListener* listener)
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(listener);
}

std::string BaseController::GetInstrumentName(uint32_t instrumentId, bool withVersion) const
{
    return JuceQuenmarLib::GetInstrumentName(instrumentId, withVersion);
}

bool BaseController::GetPresetManagerFlag() const
{
    return mPresetManager != nullptr && mPresetManager->GetFlag();
}

// ---- Queries by name ---------------------------------------------------------------------

bool BaseController::HasParam(const std::string& name, uint32_t instrumentId) const
{
    return GetParamIdFromSlotPrefixedName(instrumentId, name).has_value();
}

bool BaseController::GetDescriptorFlag(const std::string& name, uint32_t instrumentId, float* defaultValue,
                                       const std::function<bool(const ParamDescriptor&)>& test) const
{
    const auto id = GetParamIdFromSlotPrefixedName(instrumentId, name);
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrumentId);
    if (!id || description == nullptr)
        return false;
    const ParamDescriptor& descriptor = description->GetDescriptor(GetInSlotParamIdx(*id));
    if (defaultValue != nullptr && descriptor.mDefaultValue.IsFloat())
        *defaultValue = descriptor.mDefaultValue.GetFloat();
    return test(descriptor);
}

bool BaseController::GetParamFlag10(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d) { return (d.mFlags & (1u << 10)) != 0; });
}

bool BaseController::GetParamFlag0(const std::string& name, float& defaultValue, uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d) { return (d.mFlags & 1u) != 0; });
}

bool BaseController::GetParamFlag1Unless15(const std::string& name, float& defaultValue,
                                           uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d)
                             { return (d.mFlags & (1u << 15)) == 0 && (d.mFlags & (1u << 1)) != 0; });
}

bool BaseController::GetParamFlag8(const std::string& name, uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, nullptr,
                             [](const ParamDescriptor& d) { return (d.mFlags & (1u << 8)) != 0; });
}

bool BaseController::ExportParamNames(const std::string& path, uint32_t slot)
{
    if (slot > 2)
        return false;
    const uint32_t instrument = mSlots[slot].mInstrumentId;
    std::string target = path;
    if (target.empty())
    {
        std::string desktop;
        Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop);
        target = desktop + "/" + GetInstrumentNameForLog(instrument) + "_ParamNames.xml";
    }
    return DumpParamsToFile(target, instrument);
}

std::unique_ptr<ContentLoader> BaseController::CreateContentLoader(uint32_t instrumentId, int32_t value,
                                                                   const std::vector<std::string>& entries)
{
    return mSlotLoader.CreateContentLoader(instrumentId, value, entries);
}

std::unique_ptr<IEngineHost> BaseController::CreateEngineHost()
{
    return mProcessing.CreateEngineHost();
}

} // namespace Quenmar::WrapperLib
