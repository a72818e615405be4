#include "wrapperlib/src/VST3/ControllerSampleExport.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/SlotSamplesManager.h"
#include "wrapperlib/src/actions/ActionFileParsingHelper.h"

#include "DeclarativeCore/SShared.h"
#include "Preset/PresetManager.h"
#include "Samples/SampleExportHelper.h"
#include "resources/Resources.h"
#include "stlutils/PathUtils.h"
#include "xml/xml_tools.h"

namespace Quenmar::WrapperLib
{

ControllerSampleExport::ControllerSampleExport(BaseController& owner) : ControllerPart(owner) {}

void ControllerSampleExport::Attach()
{
    if (JuceQuenmarLib::PresetManager* manager = mOwner.GetPresetManager())
    {
        manager->SetExportCollector(JuceQuenmarLib::MakeSampleExportCollector(*this));
        manager->SetImportAdjuster(JuceQuenmarLib::MakeSampleImportAdjuster(*this));
    }
}

void ControllerSampleExport::Detach()
{
    if (JuceQuenmarLib::PresetManager* manager = mOwner.GetPresetManager())
    {
        manager->SetExportCollector({});
        manager->SetImportAdjuster({});
    }
}

bool ControllerSampleExport::GetSampleExportInfo(std::int32_t instrumentId,
                                                 JuceQuenmarLib::SampleExportInfo& info)
{
    if (instrumentId <= 0)
        return false;
    const Slot& first = mOwner.mSlots[0];
    if (first.mInstrumentId == static_cast<uint32_t>(instrumentId))
        if (const auto* samples =
                dynamic_cast<const SlotSamplesManager*>(first.mActionSet.mSamplesManager.get()))
            if (samples->GetManager() != nullptr)
            {
                info = samples->GetManager()->GetExportInfo();
                return true;
            }
    const std::string name = mOwner.GetInstrumentName(static_cast<uint32_t>(instrumentId), true);
    const std::optional<std::string> path = ActionFileParsingHelper::FindSlotActionsFile(name);
    return path && ReadActionsFile(*path, name, info);
}

bool ControllerSampleExport::ReadActionsFile(const std::string& path, const std::string& instrumentName,
                                             JuceQuenmarLib::SampleExportInfo& info)
{
    xml_tools::Document document;
    std::string text;
    const xml_tools::Node* root = xml_tools::LoadRootNode(path, document, text);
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
