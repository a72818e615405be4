#include "wrapperlib/src/VST3/SlotSamplesManager.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/VST3/ControllerMidiPorts.h"

#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Preset/PresetManager.h"
#include "Samples/SamplesFolder.h"

#include <filesystem>

namespace Quenmar::WrapperLib
{

std::unique_ptr<SlotSamplesManager> SlotSamplesManager::Create(const ActionNode& node,
                                                               ActionRegistry& registry, std::uint32_t slot,
                                                               IParamManager& params,
                                                               const IMidiServices& services, bool pending)
{
    const std::uint32_t instrument = params.SlotInstrument(slot);
    auto action = std::make_unique<SlotSamplesManager>(params, services);
    auto substitute = [&registry](const std::string& text) { return registry.ResolveConstants(text); };
    auto resolver = [instrument, slot](const std::string& name) -> std::int32_t
    {
        const std::optional<ParamId> id = GetSlotParamIdFromName(instrument, slot, name);
        return id ? static_cast<std::int32_t>(*id) : -1;
    };
    // The sample entries may come from the file's loops and bindings, as every action's children do.
    auto walk = [&registry](const ActionNode& parent, const std::function<void(const ActionNode&)>& visit)
    {
        namespace Walk = JuceQuenmarLib::DeclarativeUI::UIBuilderUtils;
        Walk::ForEachChildExpanded(
            parent, registry, {}, [&visit](ActionNode& child) { visit(child); },
            Walk::kExpandNumericAliases | Walk::kExpandNoArrays);
    };
    action->mManager = JuceQuenmarLib::SamplesManager::Create(
        node, substitute, resolver, action.get(), static_cast<std::int32_t>(instrument),
        params.GetInstrumentName(instrument, true), std::nullopt, walk);
    for (const std::int32_t id : action->mManager->GetSampleParamIds())
        params.AddParamListener(static_cast<ParamId>(id), action.get(), pending);
    for (const std::int32_t id : action->mManager->GetProcessorParamIds())
        params.AddParamListener(static_cast<ParamId>(id), action.get(), pending);
    return action;
}

std::unique_ptr<SlotSamplesManager>
SlotSamplesManager::CreateForViews(std::uint32_t slot, IParamManager& params, const IMidiServices& services)
{
    const std::uint32_t instrument = params.SlotInstrument(slot);
    const std::string name = params.GetInstrumentName(instrument, true);
    const std::string user = JuceQuenmarLib::FindUserSamplesFolder(name);
    std::error_code error;
    if (!user.empty())
        std::filesystem::create_directories(std::filesystem::u8path(user), error);
    std::string folder = JuceQuenmarLib::FindSamplesFolder(name);
    if (!std::filesystem::exists(std::filesystem::u8path(folder), error) && !user.empty())
        folder = user;
    auto action = std::make_unique<SlotSamplesManager>(params, services);
    action->mManager = std::make_unique<JuceQuenmarLib::SamplesManager>(
        std::vector<std::int32_t>{}, std::vector<std::int32_t>{}, folder, action.get(),
        static_cast<std::int32_t>(instrument), JuceQuenmarLib::SamplesManager::InstrumentRule::AnyInstrument);
    if (!user.empty())
        action->mManager->SetUserSamplesFolder(user);
    return action;
}

SlotSamplesManager::SlotSamplesManager(IParamManager& params, const IMidiServices& services)
    : mParams(params), mServices(services)
{
}

void SlotSamplesManager::ParamChangedNotification(ParamId id, const ParamValue& value, int origin)
{
    (void)value;
    (void)origin;
    if (mManager != nullptr)
        mManager->ParamChanged(static_cast<std::int32_t>(id));
}

std::string SlotSamplesManager::GetParamBytes(std::int32_t paramId) const
{
    const ParamBytes bytes = mParams.GetParamData(static_cast<ParamId>(paramId));
    if (bytes.first == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes.first), bytes.second);
}

void SlotSamplesManager::SetParamBytes(std::int32_t origin, std::int32_t paramId, const std::string& bytes)
{
    mParams.SetParamValue(origin, static_cast<ParamId>(paramId), ParamValue(bytes.data(), bytes.size()));
}

std::string SlotSamplesManager::GetParamName(std::int32_t paramId) const
{
    return mParams.GetDescriptor(static_cast<ParamId>(paramId)).mName;
}

std::int32_t SlotSamplesManager::NewChangeSource()
{
    return mParams.RegisterController(kInvalidParamId, nullptr);
}

bool SlotSamplesManager::HasPresetManager() const
{
    return mServices.GetMidiPresetManager() != nullptr;
}

bool SlotSamplesManager::HasPresetBrowserController() const
{
    const JuceQuenmarLib::PresetManager* manager = mServices.GetMidiPresetManager();
    return manager != nullptr && manager->GetPresetBrowserController() != nullptr;
}

} // namespace Quenmar::WrapperLib
