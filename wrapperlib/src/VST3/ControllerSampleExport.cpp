#include "wrapperlib/src/VST3/ControllerSampleExport.h"

#include "wrapperlib/src/VST3/PresetParamWrapper.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"
#include "wrapperlib/src/actions/ActionConstants.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetManager.h"
#include "log/CLog.h"
#include "Samples/SampleExportHelper.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"

namespace Quenmar::WrapperLib
{

ControllerSampleExport::ControllerSampleExport(Ports ports) : mPorts(ports) {}

void ControllerSampleExport::Attach()
{
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get())
    {
        manager->SetExportCollector(JuceQuenmarLib::MakeSampleExportCollector(*this));
        manager->SetImportAdjuster(JuceQuenmarLib::MakeSampleImportAdjuster(*this));
    }
}

void ControllerSampleExport::Detach()
{
    if (JuceQuenmarLib::PresetManager* manager = mPorts.mPresetManager.get())
    {
        manager->SetExportCollector({});
        manager->SetImportAdjuster({});
    }
}

std::optional<bool> ControllerSampleExport::SlotSampleInfo(std::int32_t instrumentId,
                                                           JuceQuenmarLib::SampleExportInfo& info) const
{
    // The main instrument is slot 0's; another one is the first slot's that plays it.
    const bool main = instrumentId == JuceQuenmarLib::kProductInstrumentId;
    for (const Slot& slot : mPorts.mSlots)
    {
        if (slot.mInstrumentId != static_cast<uint32_t>(instrumentId) && !main)
            continue;
        const auto* samples = dynamic_cast<const SlotSamplesManager*>(slot.mActionSet.mSamplesManager.get());
        if (samples == nullptr || samples->GetManager() == nullptr)
            return false;
        info = samples->GetManager()->GetExportInfo();
        return true;
    }
    return std::nullopt;
}

bool ControllerSampleExport::GetSampleExportInfo(std::int32_t instrumentId,
                                                 JuceQuenmarLib::SampleExportInfo& info)
{
    return LoadActionsXml(static_cast<std::uint32_t>(instrumentId), info);
}

bool ControllerSampleExport::LoadActionsXml(std::uint32_t instrumentId,
                                            JuceQuenmarLib::SampleExportInfo& description)
{
    if (instrumentId == 0)
        return false; // no instrument, which an empty slot would seem to play
    if (const std::optional<bool> played =
            SlotSampleInfo(static_cast<std::int32_t>(instrumentId), description))
        return *played;
    const std::string name = mPorts.mDescriptions.GetInstrumentName(instrumentId, true);
    const std::optional<std::string> path =
        name.empty() ? std::nullopt : ActionFileParsingHelper::FindSlotActionsFile(name);
    if (!path)
        return false;
    // A broken file of another instrument costs its presets their samples, never the export.
    try
    {
        return ReadActionsFile(*path, name, description);
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("description", LogLevel::Error, "[XML] Error on parse file ",
                                name + std::string(kActionsFileSuffix), " : ", error.what());
    }
    catch (...)
    {
        CLog::GetInstance().Log("description", LogLevel::Error, "[XML] Error on parse file ",
                                name + std::string(kActionsFileSuffix));
    }
    return false;
}

void ControllerSampleExport::ForEachInstrumentSampleDescription(
    JuceQuenmarLib::PresetData& preset, std::vector<JuceQuenmarLib::SampleFileEntry>& files, bool flag,
    const SampleDescriptionStep& step)
{
    JuceQuenmarLib::SampleExportInfo info;
    if (LoadActionsXml(static_cast<std::uint32_t>(preset.mId.mInstrumentId), info))
        step(preset, files, info, std::string(), flag);
}

void ControllerSampleExport::PrepareToSendToHardware(JuceQuenmarLib::PresetData& preset,
                                                     std::vector<JuceQuenmarLib::SampleFileEntry>& files,
                                                     bool needsConversion)
{
    if (needsConversion)
    {
        CLog::GetInstance().Log("pc_comm", LogLevel::Debug,
                                "[PrepareToSendToHardware] Need to convert preset before sending -> ",
                                preset.mId.mName);
        JuceQuenmarLib::PresetManager* presets = mPorts.mPresetManager.get();
        if (auto* wrapper = presets != nullptr
                                ? dynamic_cast<PresetParamWrapper*>(presets->GetPresetParamWrapper())
                                : nullptr)
        {
            JuceQuenmarLib::PresetConversionContext context;
            context.mController = &wrapper->GetController();
            context.mInstrumentId = preset.mId.mInstrumentId;
            context.mPreset = &preset;
            context.mSlotId = &preset.mId;
            wrapper->GetController().GetVersionnedPresetConverter().Convert(context);
        }
    }
    ForEachInstrumentSampleDescription(
        preset, files, false,
        [](JuceQuenmarLib::PresetData& sent, std::vector<JuceQuenmarLib::SampleFileEntry>& list,
           const JuceQuenmarLib::SampleExportInfo& info, const std::string& prefix, bool)
        { JuceQuenmarLib::CollectSamplesForHardware(sent, list, info, prefix); });
}

bool ControllerSampleExport::ReadActionsFile(const std::string& path, const std::string& instrumentName,
                                             JuceQuenmarLib::SampleExportInfo& info)
{
    xml_tools::Document document;
    std::string text;
    if (!xml_tools::LoadDocument(path, document, text))
        return false;
    const xml_tools::Node* root =
        document.first_node(xml_tools::kRootNodeName.data(), xml_tools::kRootNodeName.size());
    // Without its root the file describes no samples: the instrument exports none.
    if (root == nullptr)
        return false;
    ActionRegistry registry;
    registry.SetResourceFolder(Resources::GetInstance().GetResourcesFolderIfSet());
    ActionFileParsingHelper::ParseActionConstants(*root, registry, GetFolderFromPath(path));
    JuceQuenmarLib::SampleExportHelper::ReaderContext context;
    context.mInstrumentName = instrumentName;
    context.mSubstitute = [&registry](const std::string& value) { return registry.ResolveConstants(value); };
    context.mReadConstants =
        [&registry](const JuceQuenmarLib::SampleExportHelper::Node& fileRoot, const std::string& folder)
    { ActionFileParsingHelper::ParseActionConstants(fileRoot, registry, folder); };
    context.mFindFile = [](const std::string& name) -> std::optional<std::string>
    {
        std::string folder;
        if (!Resources::GetInstance().FindFile(name, folder, false))
            return std::nullopt;
        return folder + name;
    };
    const std::optional<JuceQuenmarLib::SampleExportInfo> found =
        JuceQuenmarLib::SampleExportHelper::ReadExportInfo(*root, context);
    if (!found)
        return false;
    info = *found;
    return true;
}

} // namespace Quenmar::WrapperLib
