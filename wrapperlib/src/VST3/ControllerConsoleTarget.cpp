#include "wrapperlib/src/VST3/ControllerConsoleTarget.h"

#include "KnownFolders.h"
#include "resources/Resources.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ProductInfo.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Quenmar::WrapperLib
{

namespace
{
using JuceQuenmarLib::PresetBrowserController;

/// The application plays what it receives under this kind as one MIDI message.
constexpr int32_t kConsoleMidiMessage = 3;
constexpr uint32_t kSlotStride = 1000000;
constexpr uint32_t kInternalBit = 0x80000000u;
/// The browser's codes for a load the console asks for: at once (not queued), sent by a remote.
constexpr int kLoadNow = 0;
constexpr int kRemoteOrigin = 3;

uint32_t PartOf(uint32_t id)
{
    return (id & ~kInternalBit) / kSlotStride;
}

std::string SlotPrefix(uint32_t part)
{
    return part == 0 ? std::string() : "_Slot" + std::to_string(part) + "_";
}
} // namespace

ControllerConsoleTarget::ControllerConsoleTarget(BaseController& controller, SoundingNotes soundingNotes)
    : mController(controller), mSoundingNotes(std::move(soundingNotes))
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
        parameter.mVariableSize = parameter.mDataSize == 0;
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
    mController.SetParamValue(0, id, ParamValue(normalized));
}

std::string ControllerConsoleTarget::GetData(uint32_t id)
{
    const ParamBytes bytes = mController.GetParamData(id);
    return bytes.first ? std::string(reinterpret_cast<const char*>(bytes.first), bytes.second)
                       : std::string();
}

void ControllerConsoleTarget::SetData(uint32_t id, const std::string& bytes)
{
    mController.SetParamValue(0, id, ParamValue(bytes.data(), bytes.size()));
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

bool ControllerConsoleTarget::IsLoadingPreset()
{
    const auto* manager = mController.GetPresetManager();
    return manager && manager->IsLoadingPreset();
}

namespace
{
PresetBrowserController* BrowserOf(BaseController& controller)
{
    const auto* manager = controller.GetPresetManager();
    return manager ? manager->GetPresetBrowserController() : nullptr;
}
} // namespace

bool ControllerConsoleTarget::HasPresetBrowser()
{
    return BrowserOf(mController) != nullptr;
}

std::size_t ControllerConsoleTarget::GetResultRowCount()
{
    return BrowserOf(mController)->GetModel().GetResultRows().size();
}

std::size_t ControllerConsoleTarget::GetCurrentResultRow()
{
    const int row = BrowserOf(mController)->GetModel().GetCurrentRow();
    return row < 0 ? 0 : static_cast<std::size_t>(row);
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
    return BrowserOf(mController)->LoadPresetFromPath(kLoadNow, part, path, kRemoteOrigin, false);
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

void ControllerConsoleTarget::SaveCurrentPreset()
{
    // No pop-ups: a save that would need a name does nothing.
    BrowserOf(mController)->SaveCurrentPreset(false, nullptr, nullptr);
}

void ControllerConsoleTarget::DeleteBank(const std::string& bank)
{
    BrowserOf(mController)->DeleteBank(bank);
}

std::string ControllerConsoleTarget::GetParameterDisplayName(uint32_t id)
{
    return SlotPrefix(PartOf(id)) + mController.GetDescriptor(id).mName;
}

std::optional<uint32_t> ControllerConsoleTarget::FindOwnInstrumentParameter(const std::string& name)
{
    return WrapperLib::GetParamIdFromName(ProductInfo::kInstrumentId, name);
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
