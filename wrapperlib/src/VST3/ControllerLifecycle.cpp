// Lifecycle of a plug-in instance: initialize, terminate, the slot preference files.
#include "wrapperlib/src/VST3/ControllerLifecycle.h"

#include "wrapperlib/src/VST3/SlotPolyLimiters.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/Params/WrapperLibLog.h"

#include "error/Assert.h"
#include "loader/MultiThreadLoader.h"
#include "log/CLog.h"
#include "log/LogHelpers.h"
#include "math/mapping/IPotardMapping.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "timing/CTiming.h"
#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/Midi/HardwareOutput/ControllerSenders.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParameterNotifier.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/HostRecognition.h"
#include "wrapperlib/src/VST3/IEngineHost.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <juce_core/juce_core.h>
#include <utf8.h>

#include <filesystem>

namespace Quenmar::WrapperLib
{

using namespace Steinberg;

namespace
{
/// The record names the Windows versions it knows; every other system is "Unknown OS".
std::string SessionOsName(juce::SystemStats::OperatingSystemType type)
{
    switch (type)
    {
    case juce::SystemStats::Win2000:
        return "Windows 2000";
    case juce::SystemStats::WinXP:
        return "Windows XP";
    case juce::SystemStats::WinVista:
        return "Windows Vista";
    case juce::SystemStats::Windows7:
        return "Windows 7";
    case juce::SystemStats::Windows8_0:
        return "Windows 8.0";
    case juce::SystemStats::Windows8_1:
        return "Windows 8.1";
    case juce::SystemStats::Windows10:
        return "Windows 10";
    default:
        return "Unknown OS";
    }
}

/// The record counts total memory as whole MiB plus one; JUCE adds that one
/// itself only on Windows.
std::int64_t SessionRamMB()
{
#if JUCE_WINDOWS
    return juce::SystemStats::getMemorySizeInMegabytes();
#else
    return static_cast<std::int64_t>(juce::SystemStats::getMemorySizeInMegabytes()) + 1;
#endif
}

} // namespace

JuceQuenmarLib::SessionSystemInfo ReadSessionSystemInfo()
{
    JuceQuenmarLib::SessionSystemInfo system;
    system.mOs = SessionOsName(juce::SystemStats::getOperatingSystemType());
    system.mCpuName = juce::SystemStats::getCpuVendor().toStdString();
    system.mCpuSpeedMHz = juce::SystemStats::getCpuSpeedInMegahertz();
    system.mLogicalCpus = juce::SystemStats::getNumCpus();
    system.mPhysicalCpus = juce::SystemStats::getNumPhysicalCpus();
    system.mRamMB = SessionRamMB();
    return system;
}

namespace
{

/// The NKS host interface a plain VST3 host may offer.

/// Reads a description file once per process through the parse-once loader:
/// the instance that asks first reads it, the others get its status.
class DescriptionFileLoader : public MultiThreadLoader
{
public:
    explicit DescriptionFileLoader(ContentLoader& loader) : mLoader(loader) {}

protected:
    int32_t ReadContent(void* argument) override
    {
        mLoader.SetPath(mFilePath);
        return mLoader.ReadContent(*static_cast<const std::string*>(argument));
    }

private:
    ContentLoader& mLoader;
};

std::string ToUtf8(const Vst::String128 text)
{
    std::u16string wide;
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        wide.push_back(static_cast<char16_t>(text[i]));
    std::string result;
    try
    {
        utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(result));
    }
    catch (const utf8::exception&)
    {
        result.clear();
    }
    return result;
}

std::string VersionText(const InstrumentParamDesc& description)
{
    const auto& version = description.GetVersion();
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]);
}
} // namespace

ControllerLifecycle::ControllerLifecycle(const LifecyclePorts& ports) : mPorts(ports) {}

ControllerLifecycle::~ControllerLifecycle() = default;

void ControllerLifecycle::DestroyMessageListener()
{
    if (mMessageListener != nullptr)
        mMessageListener->DetachOwner();
    mMessageListener.reset();
}

const void* ControllerLifecycle::InstanceAddress() const
{
    // The whole instance's address, as its other log lines print it.
    return dynamic_cast<const void*>(&mPorts.mHost);
}

// ---- initialize -------------------------------------------------------------------------------

tresult ControllerLifecycle::initialize(FUnknown* context)
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    if (mPorts.mHost.IsInitialized() && mPorts.mDescriptions.IsPlainVst3Host())
        return kResultOk;
    try
    {
        return InitializeBody(context);
    }
    catch (const std::exception& e)
    {
        // Logged as a failed assertion; nothing may reach the host.
        AssertFailedNoThrow(e.what(), __LINE__, __FILE__);
    }
    catch (...)
    {
        AssertFailedNoThrow("false", __LINE__, __FILE__);
    }
    return kResultFalse;
}

tresult ControllerLifecycle::InitializeBody(FUnknown* context)
{
    Log().Log("init", LogLevel::Debug, "In : ", QUENMAR_HERE, InstanceAddress());
    Log().Log("description", LogLevel::Notice, "VST3 64 bits");

    mPorts.mHost.JoinJuceGui();

    if (mMessageListener != nullptr)
        mMessageListener->DetachOwner();
    mMessageListener = mPorts.mHost.MakeMessageListener();
    if (mMessageListener != nullptr)
        mMessageListener->postMessage(new juce::Message());

    if (mPorts.mParamNotifiers == nullptr || mPorts.mParamNotifiers->IsCleared())
        mPorts.mParamNotifiers = std::make_unique<ParameterNotifier>();

    mPorts.mOutputMidiManager = std::make_unique<OutputMidiManager>();
    HardwareOutput::RegisterControllerSenders(*mPorts.mOutputMidiManager);
    mPorts.mOutputMidiManager->StartWorker();

    mPorts.mMainInstrumentId = ProductInfo::kInstrumentId;

    if (mPorts.mHost.HasHostContext())
        return kResultFalse;
    if (mPorts.mHost.InitializeBase(context) != kResultOk)
        return kResultFalse;

    if (mPorts.mDescriptions.IsPlainVst3Host() && context != nullptr)
    {
        nks::INKSHostInterface* nks = nullptr;
        if (context->queryInterface(nks::INKSHostInterface::iid, reinterpret_cast<void**>(&nks)) != kResultOk)
            nks = nullptr;
        mNksHostInterface = owned(nks);
        mPorts.mNksHost.SetVst3Host(nks);
    }

    // The working folder of this user (preference files, temporary files).
    const std::string working = mPorts.mDescriptions.WorkingFolder() + "/tmp";
    std::error_code error;
    if (!working.empty() && !std::filesystem::is_directory(working, error))
        std::filesystem::create_directories(working);

    mPorts.mPresetManager = mPorts.mMakePresetManager();
    mPorts.mEditor.ListenEditorToPresets();

    EngineSwapControl::SlotBank& slots = mPorts.mSlots;
    slots[0].mPreferences.Load();

    if (slots[0].mInstrumentId == 0)
        slots[0].mInstrumentId = mPorts.mMainInstrumentId;
    mPorts.mAltSlots[0].mInstrumentId = slots[0].mInstrumentId;

    // The controllers the user may choose from ("MIDI Controller"), also for the macro mappings.
    std::vector<std::string> controllerNames = mPorts.mMidiSettings.ReadMidiControllerNames();
    mPorts.mMappings.SetControllerNames(controllerNames);
    mContentLoader =
        std::make_unique<ContentLoader>(slots[0].mInstrumentId, true, std::move(controllerNames));
    mPorts.mServices.CreateFrontEndServices();
    mPorts.mPresetLoader.Start();
    mPorts.mSampleExport.Attach();

    mPorts.mHostName.clear();
    if (context != nullptr)
    {
        Vst::IHostApplication* application = nullptr;
        if (context->queryInterface(Vst::IHostApplication::iid, reinterpret_cast<void**>(&application)) ==
                kResultOk &&
            application != nullptr)
        {
            Vst::String128 name = {};
            if (application->getName(name) == kResultOk)
                mPorts.mHostName = ToUtf8(name);
            application->release();
        }
    }
    mPorts.mServices.MergeSessionStartStatistics();

    {
        const std::string& paramXml = mPorts.mDescriptions.GetParamXML();
        CTiming timing("Read Parameter XML " + GetFileNameFromPath(paramXml), LogLevel::Notice, "timing");
        DescriptionFileLoader loader(*mContentLoader);
        const int32_t status = loader.Load(paramXml, &mPorts.mHostName);
        if (const InstrumentParamDesc* description =
                GetInstrumentParamDesc(mContentLoader->GetInstrumentId()))
            mResourcesVersion = VersionText(*description);
        if (status == MultiThreadLoader::kStatusFailed || paramXml.empty())
            return kResultFalse;
    }

    mPorts.mServices.InitDefaultPreset("");

    const uint32_t instrument = slots[0].mInstrumentId;
    if (!mPorts.mParamCreation.CreateParameters(mPorts.mSlotData.MakeSlotData(0, 0), mPorts.mReservedIds,
                                                instrument))
        return kResultFalse;
    if (mPorts.mPresetManager != nullptr && !mPorts.mMappings.PrepareMappings(instrument))
        return kResultFalse;

    mPorts.mParamCreation.LoadActions(mPorts.mSlotData.MakeSlotData(0, 0), "");

    ILifecycleProcessing& processing = mPorts.mProcessing;
    if (!processing.InitProcessing())
        return kResultFalse;

    mPorts.mPresetLoading = true;
    mPorts.mBindingEngines = true;
    processing.LockSlotProcessing(true, 0);
    processing.SetUpEngineSlots(-1);
    mPorts.mBindingEngines = false;
    mPorts.mPresetLoading = false;
    processing.LockSlotProcessing(false, 0);

    processing.LockSlotProcessing(true, 0);
    ApplySlotPreferences(0, 0);
    processing.LockSlotProcessing(false, 0);

    ListenToReservedParams();
    ApplySlotPolyLimiters(slots, mPorts.mPresetManager.get());

    if (const auto panic = GetParamIdFromName(instrument, "Panic"))
        mPanicParamId = static_cast<int32_t>(*panic);

    // Units, the start state and the output managers.
    mPorts.mServices.StartFrontEndServices();

    mPorts.mHostKind = DetectHostKind(GetFileNameFromPath(GetHostFullPath()));

    mPorts.mMidiSettings.InitializeMidiAssignment();

    // Release: everything initialize set up is visible to a thread that sees the flag raised.
    mPorts.mHost.SetInitialized(true);
    mPorts.mHost.SetTerminating(false);

    if (mPorts.mPresetManager != nullptr)
        mPorts.mPresetManager->NotifyCurrentPresetChanged();

    mPorts.mMappings.LoadInitialMappings();
    // Each part's flag tells whether the part holds an instrument.
    if (mPorts.mPresetManager != nullptr)
        for (uint32_t part = 1; part < IParametersModifier::kSlotCount; ++part)
            mPorts.mSlotLoader.SetSlotActive(part, slots[part].mInstrumentId != 0);

    if (mPorts.mEngineHost != nullptr)
    {
        const std::string host = GetFileNameFromPath(GetHostFullPath());
        if (DetectHostKind(host) == HostKinds::kHostDigitalPerformer)
            mPorts.mEngineHost->SetEngineMidiOutputToHost(false);
        if (DetectHostKind(host) == HostKinds::kHostLive && mPorts.mDescriptions.IsPlainVst3Host())
            mPorts.mEngineHost->SetLiveHost(true);
    }

    Log().Log("init", LogLevel::Debug, "Out : ", QUENMAR_HERE, InstanceAddress());
    return kResultOk;
}

void ControllerLifecycle::ListenToReservedParams()
{
    const SlotData slot0 = mPorts.mSlotData.MakeSlotData(0, 0);
    const ILifecycleParams& params = mPorts.mParams;
    auto listen = [this, &slot0](std::optional<ParamId> first, size_t run)
    {
        if (!first)
            return;
        for (size_t i = 0; i < run; ++i)
        {
            const ParamId id = *first + static_cast<ParamId>(i);
            if (mListenedReservedParams.count(id) != 0)
                continue;
            const bool internal = IsInternalParamId(id);
            const uint32_t position = GetParamPosition(GetInSlotParamIdx(id));
            const bool exists =
                internal ? position < slot0.mSlot->mInternalParameters.size()
                         : position < static_cast<uint32_t>(mPorts.mHostParameters.getParameterCount());
            if (!exists)
                continue;
            mListenedReservedParams.insert(id);
            mPorts.mParamNotifiers->AddListener(&mPorts.mReservedParamListener, id, false);
        }
    };
    for (size_t i = 0; i < ReservedParams::kReservedCount; ++i)
        listen(params.GetReservedParamId(i, 0), ReservedParams::GetReservedRunLength(i));
    for (size_t i = 0; i < ReservedParams::kReservedVstCount; ++i)
        listen(params.GetReservedVstParamId(i, 0), ReservedParams::GetReservedVstRunLength(i));
    for (size_t i = 0; i < ReservedParams::kReservedInternalCount; ++i)
        listen(params.GetReservedInternalParamId(i, 0), ReservedParams::GetReservedInternalRunLength(i));
}

// ---- terminate --------------------------------------------------------------------------------

tresult ControllerLifecycle::terminate()
{
    AssertNotAudioThread();
    ScopedMessageThreadAccess access;
    Log().Log("exit", LogLevel::Debug, "In : ", QUENMAR_HERE, InstanceAddress());
    tresult result = kResultFalse;
    struct Guard
    {
        const LifecyclePorts& ports;
        tresult& result;
        ~Guard()
        {
            if (result == kResultFalse)
            {
                ports.mHostParameters.removeAll();
                ports.mHost.RemoveAllBuses();
                ports.mHost.TerminateBase();
                // The base is gone: a later initialize must run again, not find the instance initialized.
                ports.mHost.SetInitialized(false);
            }
            ports.mHost.LeaveJuceGui();
        }
    } guard{mPorts, result};

    try
    {
        mPorts.mHost.SetTerminating(true);
        // No timer of this instance runs once it has terminated: the engine
        // host they drain and the swaps they finish are going away.
        if (mMessageListener != nullptr)
            mMessageListener->StopTimers();
        if (mPorts.mPresetManager != nullptr)
            mPorts.mPresetManager->Stop();
        mPorts.mServices.SendDisplayReleaseText();
        mPorts.mPresetLoader.Stop();
        mPorts.mSampleExport.Detach();
        mPorts.mServices.StopFrontEndServices();
        if (mPorts.mPresetManager != nullptr)
            mPorts.mPresetManager->FinishSession(ReadSessionSystemInfo());

        EngineSwapControl::SlotBank& slots = mPorts.mSlots;
        if (mPorts.mEngineHost != nullptr)
        {
            mPorts.mProcessing.UnbindEngineStreams(slots[0].mInstrumentId, 0);
            for (uint32_t slot = 1; slot < mPorts.mEngineSlotCount && slot < IParametersModifier::kSlotCount;
                 ++slot)
                if (slots[slot].mInstrumentId != 0)
                    mPorts.mProcessing.UnbindEngineStreams(slots[slot].mInstrumentId, slot);
            mPorts.mEngineHost->SetActive(false);
            mPorts.mEngineHost.reset();
        }
        mPorts.mEngineSlotCount = 0;

        mPorts.mMappings.TerminateMappings();
        if (mPorts.mParamNotifiers != nullptr)
            mPorts.mParamNotifiers->Clear();
        mListenedReservedParams.clear();
        for (Slot& slot : slots)
            slot.mActionSet.Clear();

        for (uint32_t slot = 0; slot < IParametersModifier::kSlotCount; ++slot)
            SaveSlotPreferences(slot);
        mPorts.mPresetManager.reset();

        for (Slot& slot : slots)
        {
            slot.mInternalParameters.clear();
            slot.mSlotVstParameters.clear();
            slot.mInstrumentId = 0;
            slot.mInstrumentUI.clear();
        }

        Log().Log("exit", LogLevel::Debug, "Out : ", QUENMAR_HERE, InstanceAddress());
        mPorts.mNksHost.SetVst3Host(nullptr);
        mNksHostInterface = nullptr;

        mPorts.mHostParameters.removeAll();
        mPorts.mHost.RemoveAllBuses();
        result = mPorts.mHost.TerminateBase();
        mPorts.mHost.SetInitialized(false);
    }
    catch (const std::exception& e)
    {
        Log().Log("internal", LogLevel::Error, "could not terminate with exception : ", e.what());
        result = kResultFalse;
    }
    catch (...)
    {
        Log().Log("internal", LogLevel::Error, "could not terminate");
        result = kResultFalse;
    }
    return result;
}

// ---- Slot preferences ---------------------------------------------------------------------------

const ParamDescriptor* ControllerLifecycle::FindPreferenceDescriptor(uint32_t slot, uint32_t instrument,
                                                                     const std::string& name, bool asFloat,
                                                                     ParamId& id) const
{
    const auto index = GetParamIdFromName(instrument, name);
    if (!index)
        return nullptr;
    id = MakeParamId(slot, *index);
    const ParamDescriptor& descriptor = mPorts.mParamDescProxy.GetDescriptor(id, instrument);
    if (!descriptor.HasFlag(ParamFlags::kSavedInPrefFile) || descriptor.mDefaultValue.IsFloat() != asFloat)
        return nullptr;
    return &descriptor;
}

bool ControllerLifecycle::ApplySlotPreferences(uint32_t slot, uint32_t bank)
{
    if (slot >= IParametersModifier::kSlotCount)
        return false;
    const SlotData slotData = mPorts.mSlotData.MakeSlotData(slot, bank);
    Slot& target = *slotData.mSlot;
    if (slot != 0 && target.mInstrumentId == 0)
        return true;
    const uint32_t instrument = target.mInstrumentId;
    // Only slot 0's start-up values go straight to its engine.
    const bool toEngine = slot == 0 && bank == 0 && !mPorts.mHost.IsInitialized();

    for (const auto& [name, value] : target.mPreferences.GetParamValues())
    {
        ParamId id = 0;
        const ParamDescriptor* descriptor = FindPreferenceDescriptor(slot, instrument, name, true, id);
        if (descriptor == nullptr)
            continue;
        BaseParameter* parameter = mPorts.mParams.FindParam(id, slotData);
        if (parameter == nullptr)
            continue;
        parameter->SetValue(ParamValue(value), OriginCode(ChangeOrigin::kSilent), NotifyMode::Never);
        if (toEngine && descriptor->mProcessorParamId >= 0)
            mPorts.mParams.SendParamToProcessor(id, parameter->GetValue());
        if (name == ReservedParams::kReservedInternalNames[ReservedParams::kMidiChannel])
        {
            if (const size_t count = parameter->GetNbValueStrings(); count > 0)
                mPorts.mMidiChannelIndex = MappingTools::NormalizedToIndex(value, static_cast<int>(count));
        }
    }
    for (const auto& [name, bytes] : target.mPreferences.GetParamData())
    {
        ParamId id = 0;
        const ParamDescriptor* descriptor = FindPreferenceDescriptor(slot, instrument, name, false, id);
        if (descriptor == nullptr)
            continue;
        const bool fits = descriptor->HasFlag(ParamFlags::kVariableSize) ||
                          descriptor->mDefaultValue.GetLength() >= bytes.size();
        BaseParameter* parameter = fits ? mPorts.mParams.FindParam(id, slotData) : nullptr;
        if (parameter == nullptr)
            continue;
        parameter->SetValue(ParamValue(bytes.data(), bytes.size()), OriginCode(ChangeOrigin::kSilent),
                            NotifyMode::Never);
        if (toEngine)
            mPorts.mParams.SendParamToProcessor(id, parameter->GetValue());
    }
    return true;
}

bool ControllerLifecycle::SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id)
{
    if (slot >= IParametersModifier::kSlotCount)
        return false;
    Slot& target = mPorts.mSlots[slot];
    if (slot != 0 && target.mInstrumentId == 0)
        return true;
    const uint32_t instrument = target.mInstrumentId;
    const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument);
    if (description == nullptr)
        return true;
    const SlotData slotData = mPorts.mSlotData.MakeSlotData(slot, 0);

    auto store = [&](ParamId paramId, const ParamDescriptor& descriptor, bool onlyWhenNotDefault)
    {
        BaseParameter* parameter = mPorts.mParams.FindParam(paramId, slotData);
        if (parameter == nullptr)
            return;
        const ParamValue& value = parameter->GetValue();
        if (value.IsFloat())
        {
            if (onlyWhenNotDefault && descriptor.mDefaultValue.IsFloat() && value == descriptor.mDefaultValue)
                return;
            target.mPreferences.SetParamValue(descriptor.mName, value.GetFloat());
        }
        else
        {
            const uint8_t* bytes = nullptr;
            size_t length = 0;
            value.GetData(bytes, length);
            target.mPreferences.SetParamData(descriptor.mName, bytes, length);
        }
    };

    if (id)
    {
        store(*id, mPorts.mParamDescProxy.GetDescriptor(*id, instrument), false);
    }
    else
    {
        for (const auto& [index, descriptor] : description->GetPrefFileParams())
            store(MakeParamId(slot, index), *descriptor, descriptor->HasFlag(ParamFlags::kOptimizeSave));
    }
    if (target.mPreferences.GetFilePath().empty())
        return false;
    return target.mPreferences.Save();
}

} // namespace Quenmar::WrapperLib
