#include "wrapperlib/src/VST3/ControllerDescriptions.h"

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
#include "wrapperlib/src/Midi/ControllersFolder.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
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
ControllerDescriptions::ControllerDescriptions(const DescriptionsPorts& ports) : mPorts(ports) {}

using namespace Steinberg;

void ControllerDescriptions::SetResourceFiles(const std::string& moduleName)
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
    const std::filesystem::path controllers = std::filesystem::path(paramFolder) / GetControllersFolderPath();
    mControllersPrefMidiXML = (controllers / "controllers.prefmidi.xml").string();
    if (!std::filesystem::is_regular_file(mControllersPrefMidiXML, error))
    {
        mControllersPrefMidiXML = (controllers / "controllers-common.prefmidi.xml").string();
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
    mPorts.mSlots[0].mPreferences.SetFolder(working + "/");
    mPorts.mAltSlots[0].mPreferences.SetFolder(working + "/");
}

std::string ControllerDescriptions::WorkingFolder() const
{
    std::string root;
    if (!Platform::GetKnownFolder(Platform::KnownFolder::UserWorking, root))
        return {};
    return root + "/" + Resources::kMakerFolder + "/" + ProductInfo::kProductName;
}

bool ControllerDescriptions::IsPlainVst3Host() const
{
    return !mPorts.mHost.IsOtherFormatHost();
}

SlotData ControllerDescriptions::MakeSlotData(uint32_t slot, uint32_t bank)
{
    EngineSwapControl::SlotBank& slots = bank == 1 ? mPorts.mAltSlots : mPorts.mSlots;
    SlotData data;
    data.mSlot = &slots[std::min<uint32_t>(slot, IParametersModifier::kSlotCount - 1)];
    data.mVstParameters = bank == 1 ? &mPorts.mAltParameters : &mPorts.mLiveParameters;
    data.mNotifier = mPorts.mNotifier.get();
    data.mSlotId = slot;
    data.mBank = bank;
    return data;
}

SlotData ControllerDescriptions::MakeSlotData(uint32_t slot, uint32_t bank) const
{
    return const_cast<ControllerDescriptions*>(this)->MakeSlotData(slot, bank);
}

uint32_t ControllerDescriptions::SelectedBank() const
{
    return mPorts.mHost.GetPendingSetState() == 1 ? 1u : 0u;
}

SlotData ControllerDescriptions::GetSlotParamContext(uint32_t slot)
{
    return MakeSlotData(slot, SelectedBank());
}

uint32_t ControllerDescriptions::GetSlotInstrument(uint32_t slot) const
{
    if (slot >= IParametersModifier::kSlotCount)
        return 0;
    return (SelectedBank() == 1 ? mPorts.mAltSlots : mPorts.mSlots)[slot].mInstrumentId;
}

bool ControllerDescriptions::IsSlotGuiVisible(uint32_t slot) const
{
    return slot < IParametersModifier::kSlotCount && mPorts.mSlotGuiVisible[slot].load();
}

const InstrumentParamDesc* ControllerDescriptions::GetMainInstrumentParamDesc() const
{
    return GetInstrumentParamDesc(mPorts.mMainInstrumentId);
}

bool ControllerDescriptions::GetSlotSetting(const std::string& key, std::string& value, uint32_t slot) const
{
    if (slot >= IParametersModifier::kSlotCount)
        return false;
    const auto& settings = mPorts.mSlots[slot].mSettings;
    const auto it = settings.find(key);
    if (it == settings.end())
        return false;
    value = it->second;
    return true;
}

std::string ControllerDescriptions::GetInstrumentName(uint32_t instrumentId, bool withVersion) const
{
    return JuceQuenmarLib::GetInstrumentName(instrumentId, withVersion);
}

bool ControllerDescriptions::HasParam(const std::string& name, uint32_t instrumentId) const
{
    return GetParamIdFromSlotPrefixedName(instrumentId, name).has_value();
}

bool ControllerDescriptions::GetDescriptorFlag(const std::string& name, uint32_t instrumentId,
                                               float* defaultValue,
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

bool ControllerDescriptions::GetParamFlag10(const std::string& name, float& defaultValue,
                                            uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d) { return (d.mFlags & (1u << 10)) != 0; });
}

bool ControllerDescriptions::GetParamFlag0(const std::string& name, float& defaultValue,
                                           uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d) { return (d.mFlags & 1u) != 0; });
}

bool ControllerDescriptions::GetParamFlag1Unless15(const std::string& name, float& defaultValue,
                                                   uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, &defaultValue,
                             [](const ParamDescriptor& d)
                             { return (d.mFlags & (1u << 15)) == 0 && (d.mFlags & (1u << 1)) != 0; });
}

bool ControllerDescriptions::GetParamFlag8(const std::string& name, uint32_t instrumentId) const
{
    return GetDescriptorFlag(name, instrumentId, nullptr,
                             [](const ParamDescriptor& d) { return (d.mFlags & (1u << 8)) != 0; });
}

bool ControllerDescriptions::ExportParamNames(const std::string& path, uint32_t slot)
{
    if (slot > 2)
        return false;
    const uint32_t instrument = mPorts.mSlots[slot].mInstrumentId;
    std::string target = path;
    if (target.empty())
    {
        std::string desktop;
        Platform::GetKnownFolder(Platform::KnownFolder::Desktop, desktop);
        target = desktop + "/" + GetInstrumentNameForLog(instrument) + "_ParamNames.xml";
    }
    return DumpParamsToFile(target, instrument);
}

} // namespace Quenmar::WrapperLib
