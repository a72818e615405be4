// The instance's mono/stereo default preset and the MIDI controllers of an
// instrument hosted in a slot.
#include "wrapperlib/src/VST3/PresetManagerMessageThread.h"
#include "wrapperlib/src/VST3/ControllerServices.h"

#include "wrapperlib/src/VST3/ReservedParams.h"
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

// ---- Mono/stereo default preset ----------------------------------------------------------------

void ControllerServices::LoadMonoStereoDefault(const ParamValue& value)
{
    const float x = value.IsFloat() ? value.GetFloat() : -1.0f;
    const bool valid = value.IsFloat() &&
                       (x == 1.0f || x == 0.5f || (mPorts.mHostKind == HostKinds::kHostReaper && x == 0.0f));
    if (!valid)
    {
        Log().Log(
            "preset", LogLevel::Warning,
            "Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, will not load a "
            "default preset.");
        return;
    }
    // The host's own state wins over any default.
    if (mPorts.mStateReceived)
        return;
    std::vector<const char*> packs;
    if (x == 1.0f)
        packs = {"Mono", "Factory"};
    else if (x == 0.5f)
        packs = {"MonoToStereo", "Stereo", "Factory"};
    else
        packs = {"Stereo", "Factory"};
    for (const char* pack : packs)
        if (InitDefaultPreset(pack))
            break;
    IPresetStateRecord& state = mPorts.mPresetHost.mState;
    PresetData& preset = state.GetDefaultPresetData();
    Log().Log("state", LogLevel::Info, "[loadMonoStereoDefault] Bank:", preset.mId.mPack,
              " Preset:", preset.mId.mName);
    ApplyMonoStereoVariation(x);
    state.setStateFromPresetData(preset, false);
}

void ControllerServices::ApplyMonoStereoVariation(float value)
{
    const uint32_t instrument = mPorts.mPresetHost.mSlots[0].mInstrumentId;
    if (const InstrumentParamDesc* description = GetInstrumentParamDesc(instrument))
    {
        const auto& internal = description->GetInternalParamDescriptors();
        for (size_t i = 0; i < internal.size(); ++i)
            if (internal[i].mName == "Variations")
                mPorts.mPresetHost.mParams.SetParamValue(
                    OriginCode(ChangeOrigin::kProgram),
                    MakeParamId(0, static_cast<uint32_t>(i) | kInternalParamBit), ParamValue(value));
    }
    JuceQuenmarLib::PresetManager* manager = mPorts.mPresetHost.mPresetManager.get();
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
    if (slot >= IParametersModifier::kSlotCount)
        return;
    const std::string maker = Resources::GetInstance().GetProgramDataPath() + "/Quenmar/";
    const std::string host = mPorts.mPresetHost.mDescriptions.GetInstrumentName(60, true);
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
