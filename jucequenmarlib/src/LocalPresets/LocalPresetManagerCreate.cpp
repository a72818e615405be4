// Reading a "localpresetmanager" element of a GUI description: its targets
// (the controls and parameters it saves), its folder and settings, and the
// widgets that show its presets.

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Preset/IPresetManager.h"
#include "Samples/ISamplesManager.h"
#include "Utils/XMLUtils.h"
#include "LocalPresets/LocalPresetManager.h"
#include "error/CException.h"
#include "resources/Resources.h"
#include "xml/xml_tools.h"

namespace Quenmar::JuceQuenmarLib
{

namespace fs = std::filesystem;

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::ISignalSlotHolder;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SShared;

constexpr const char* kHandlerContext = "Local Preset Manager";
constexpr const char* kHandlerDetail = "Must be a GuiHandler.";
constexpr const char* kControlledTag = "controlled";

/// The attribute of the element with the registry's constants substituted; empty when absent.
std::string TextWithConstants(const SShared& registry, const Node& element, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(name, &element, nullptr);
    if (attribute == nullptr)
        return {};
    return registry.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
}

bool BoolWithConstants(const SShared& registry, const Node& element, const char* name, bool defaultValue)
{
    if (XMLUtils::FindAttribute(name, &element, nullptr) == nullptr)
        return defaultValue;
    return xml_tools::ParseBool(TextWithConstants(registry, element, name),
                                std::string_view(element.name(), element.name_size()), name);
}

/// What a declaration collects before the action exists.
struct Declaration
{
    std::vector<LocalPresetManager::Target> targets;
    std::vector<int> presetNameIds;
    std::vector<int> boundIds;

    void Bind(int id)
    {
        if (id != -1 && std::find(boundIds.begin(), boundIds.end(), id) == boundIds.end())
            boundIds.push_back(id);
    }
    void AddControl(LocalPresetManager::Target& target, IViewControlled& control)
    {
        target.push_back({&control, -1});
        for (std::size_t index = 0; index < control.GetEntryCount(); ++index)
            Bind(control.GetEntry(index).paramId);
    }
};

int ResolveParam(SShared& registry, const std::string& owner, const std::string& text)
{
    bool internal = false;
    return registry.ResolveParamName(owner, text, internal);
}

IViewControlled* AsControl(ISignalSlotHolder* holder)
{
    if (holder == nullptr)
        return nullptr;
    if (auto* control = dynamic_cast<IViewControlled*>(holder))
        return control;
    // An action registered through a holder of its signal and slot tables.
    if (auto* control = dynamic_cast<IViewControlled*>(holder->GetSignalsPart()))
        return control;
    return dynamic_cast<IViewControlled*>(holder->GetSlotsPart());
}

void AddSubtree(Declaration& declaration, LocalPresetManager::Target& target, SmartComponent& component)
{
    if (auto* control = dynamic_cast<IViewControlled*>(&component))
        declaration.AddControl(target, *control);
    for (std::size_t index = 0; index < component.GetSmartChildCount(); ++index)
        if (SmartComponent* child = component.GetSmartChildAt(index))
            AddSubtree(declaration, target, *child);
}

void AddNamedControl(Declaration& declaration, LocalPresetManager::Target& target, SShared& registry,
                     const Node& controlled, const std::string& name)
{
    const auto component = registry.GetComponents().find(name);
    if (component != registry.GetComponents().end() && component->second != nullptr)
    {
        auto* smart = dynamic_cast<SmartComponent*>(component->second);
        if (smart != nullptr && BoolWithConstants(registry, controlled, "recursive", false))
            AddSubtree(declaration, target, *smart);
        else if (IViewControlled* control = AsControl(component->second))
            declaration.AddControl(target, *control);
        return;
    }
    const auto action = registry.GetActions().find(name);
    if (action != registry.GetActions().end())
        if (IViewControlled* control = AsControl(action->second))
            declaration.AddControl(target, *control);
}

void ReadControlled(Declaration& declaration, LocalPresetManager::Target& target, SShared& registry,
                    const Node& controlled, const std::string& owner)
{
    const bool hasName = XMLUtils::FindAttribute("name", &controlled, nullptr) != nullptr;
    const bool hasParam = XMLUtils::FindAttribute("param", &controlled, nullptr) != nullptr;
    if (!hasName && !hasParam)
        QUENMAR_THROW(owner + ": " + kControlledTag + " requires either 'name' or 'param' attribute.");
    if (hasName && hasParam)
        QUENMAR_THROW(owner + ": " + kControlledTag + " can't have both 'name' and 'param' attribute.");
    if (hasName)
    {
        AddNamedControl(declaration, target, registry, controlled,
                        TextWithConstants(registry, controlled, "name"));
        return;
    }
    const int id = ResolveParam(registry, owner, TextWithConstants(registry, controlled, "param"));
    target.push_back({nullptr, id});
    declaration.Bind(id);
}

Declaration ReadTargets(const Node& node, const std::string& owner, SShared& registry)
{
    Declaration declaration;
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        node, registry, "controlled-block",
        [&](Node& block)
        {
            LocalPresetManager::Target target;
            const std::string nameParam = TextWithConstants(registry, block, "preset-name-param");
            const int nameId = nameParam.empty() ? -1 : ResolveParam(registry, owner, nameParam);
            declaration.Bind(nameId);
            DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
                block, registry, kControlledTag,
                [&](Node& controlled) { ReadControlled(declaration, target, registry, controlled, owner); },
                0);
            declaration.targets.push_back(std::move(target));
            declaration.presetNameIds.push_back(nameId);
        },
        0);
    return declaration;
}

fs::path PresetFolder(const Node& node, const std::string& path, IPresetManager* presetManager,
                      const SShared& registry)
{
    if (path.empty())
        QUENMAR_THROW("Local Preset Manager : The preset path is empty.");
    if (XMLUtils::GetPlainBoolAttribute("path_shared", &node, nullptr, false))
    {
        if (presetManager == nullptr)
            QUENMAR_THROW(
                "Local Preset Manager : The shared preset path needs the instrument's preset manager.");
        const std::string instrument = presetManager->GetInstrumentDisplayName(registry.GetSlotIndex());
        return fs::u8path(Resources::GetInstance().GetSharedFolder()) / fs::u8path(instrument) /
               fs::u8path(path);
    }
    // Beside the folder of the GUI description: <its parent>/resources/<path>.
    fs::path guiFolder = fs::u8path(registry.GetGuiFolder());
    if (!guiFolder.has_filename())
        guiFolder = guiFolder.parent_path();
    return guiFolder.parent_path() / "resources" / fs::u8path(path);
}

void LinkHandlers(LocalPresetManager& manager, const Node& node, const SShared& registry)
{
    for (const rapidxml::xml_attribute<>* attribute = node.first_attribute("handler"); attribute != nullptr;
         attribute = attribute->next_attribute("handler"))
    {
        const std::string names =
            registry.ResolveConstants(std::string(attribute->value(), attribute->value_size()));
        std::size_t start = 0;
        while (start <= names.size())
        {
            const std::size_t comma = std::min(names.find(',', start), names.size());
            auto* handler = registry.GetRequiredComponentAs<LocalPresetManager::GuiHandler>(
                names.substr(start, comma - start), kHandlerContext, kHandlerDetail);
            manager.AddHandler(*handler);
            start = comma + 1;
        }
    }
}

} // namespace

std::unique_ptr<LocalPresetManager> LocalPresetManager::Create(const rapidxml::xml_node<>& node,
                                                               const std::string& name,
                                                               IPresetManager* presetManager,
                                                               DeclarativeUI::SShared& registry)
{
    Declaration declaration = ReadTargets(node, name, registry);
    auto manager = std::make_unique<LocalPresetManager>(
        name, registry.GetParamControllerGenerator(), declaration.boundIds, presetManager,
        std::move(declaration.targets), std::move(declaration.presetNameIds));
    manager->SetExtension(registry.GetRequiredAttributeValue("extension", &node, name));
    const std::string path = registry.GetRequiredAttributeValue("path", &node, name);
    manager->SetUpFolder(PresetFolder(node, path, presetManager, registry));
    manager->SetShowSubfolders(BoolWithConstants(registry, node, "show-subfolders", false));
    manager->SetSaveOnlyShownTargets(BoolWithConstants(registry, node, "save-only-shown-targets", false));
    manager->SetSaveAllTargets(BoolWithConstants(registry, node, "save-all-targets", false));
    manager->SetHistoryDescription(TextWithConstants(registry, node, "history-description"));
    manager->SetReverseUndo(BoolWithConstants(registry, node, "reverse-undo", false));
    manager->SetVerboseSave(BoolWithConstants(registry, node, "verbose-save", false));
    LinkHandlers(*manager, node, registry);
    if (const rapidxml::xml_attribute<>* prioritary =
            XMLUtils::FindAttribute("prioritary-param", &node, nullptr))
        manager->SetPrioritaryParam(
            std::atoi(std::string(prioritary->value(), prioritary->value_size()).c_str()));
    if (ISamplesManager* samples = registry.GetSamplesManager())
        manager->SetSamplesFolder(samples->GetSamplesFolder());
    // Listed once every setting is known (the subfolder setting changes the lists).
    manager->RefreshPresetLists();
    return manager;
}

} // namespace Quenmar::JuceQuenmarLib
