// The "sharedcomponents" element: the objects that the whole GUI shares (the
// tooltip displays and their managers, the message manager, the designers'
// colour selector), owned by the node builder.

#include <utility>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "Editor/Builder/Nodes/ColorSelector.h"
#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/Nodes/OwnedAction.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "DeclarativeUI/StandIns.h"
#include "DeclarativeCore/ISampleMemory.h"
#include "DeclarativeUI/ITooltipOverlay.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/Signals.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kMessageManagerName = "Message Manager";
constexpr const char* kPopupSuffix = "_Popup";
constexpr const char* kTooltipDisplayName = "Tooltip";
constexpr const char* kColourSwatchName = "MyColor";
constexpr std::uint32_t kColourSwatchArgb = 0xFFFF0000;
constexpr const char* kMemoryIndexAttribute = "memory-index";
constexpr std::int64_t kMaxMemoryIndex = 2147483647;

std::string TagOf(const rapidxml::xml_node<>& element)
{
    return std::string(element.name(), element.name_size());
}

void LogSharedComponentUnavailable(const std::string& tag)
{
    QUENMAR_LOG(kGuiCategory, LogLevel::Warning, "[XML] shared component ", tag,
                ": not available in this build");
}

} // namespace

// Here, where every owned part is complete.
NodeBuilder::NodeBuilder(SShared& registry, const TagTable& tags) : mRegistry(registry), mTags(tags)
{
    if (const auto make = tags.GetSharedComponentMakers().mAccessibilityLayers; make != nullptr)
        mAccessibilityLayers = make(registry);
}

NodeBuilder::~NodeBuilder()
{
    ClearActions();
    DropSharedComponents();
}

juce::Component* NodeBuilder::GetColourSelector() const
{
    return mColourSelector.get();
}

void NodeBuilder::DropSharedComponents()
{
    mRegistry.SetTooltipManager(nullptr);
    mParamTooltipManager.reset();
    mTextTooltipManager.reset();
    if (mMessageManager != nullptr)
    {
        if (const auto found = mRegistry.GetComponents().find(kMessageManagerName);
            found != mRegistry.GetComponents().end() && found->second == mMessageManager.get())
            mRegistry.GetComponents().erase(found);
        mMessageManager.reset();
    }
    mTooltipDisplay.reset();
    mColourSelector.reset();
    mMessageManagerParent.clear();
    for (const auto& memory : mSampleMemories)
        mRegistry.RemoveNamedObject(&memory->GetSignals());
    mSampleMemories.clear();
}

bool NodeBuilder::BuildSharedComponentsNode(const Node* element)
{
    DropSharedComponents();
    if (element != nullptr)
        UIBuilderUtils::ForEachChild(
            *element, mRegistry, [this](Node& child) { BuildSharedComponent(child); },
            UIBuilderUtils::kExpandNumericAliases);
    return true;
}

void NodeBuilder::BuildSharedComponent(const Node& child)
{
    const std::string tag = TagOf(child);
    RecordUsedTag(tag);
    if (tag == "text_tooltip")
        BuildTextTooltip(tag);
    else if (tag == "messagemanager")
        BuildMessageManager(child, tag);
    else if (tag == "color_selector")
    {
        mColourSelector.reset();
        mColourSelector = std::make_unique<ColorSelector>(
            std::vector<ColorSelector::Entry>{{kColourSwatchArgb, kColourSwatchName}});
    }
    else if (tag == "predef-xml-file")
        LoadPredefinedStylesFile(child);
    else if (tag == "predefined-style")
        AddPredefinedStyle(child);
    else if (tag == "template-xml-file")
        LoadTemplateFile(child);
    else if (tag == "dialog_midi_assign")
        return;
    else if (tag == "multi_sample_memory" || tag == "swappable_sample_memory")
        BuildSampleMemory(child, tag);
    else if (!BuildCustomSharedComponent(child))
        QUENMAR_THROW("sharedcomponent - Node not existing " + tag);
}

void NodeBuilder::BuildTextTooltip(const std::string& tag)
{
    const SharedComponentMakers& makers = mTags.GetSharedComponentMakers();
    if (makers.mTooltipDisplay == nullptr || makers.mTextTooltips == nullptr)
    {
        LogSharedComponentUnavailable(tag);
        return;
    }
    // A later "text_tooltip" takes over from the message manager's display.
    mTextTooltipManager.reset();
    mTooltipDisplay = makers.mTooltipDisplay();
    mTooltipDisplay->setName(kTooltipDisplayName);
    mTextTooltipManager = makers.mTextTooltips(*mTooltipDisplay);
}

void NodeBuilder::BuildMessageManager(const Node& child, const std::string& tag)
{
    if (mTextTooltipManager != nullptr)
        QUENMAR_THROW("Can't have both \"text_tooltip\" and \"messagemanager\".");
    const SharedComponentMakers& makers = mTags.GetSharedComponentMakers();
    if (makers.mMessageManager == nullptr)
    {
        LogSharedComponentUnavailable(tag);
        return;
    }
    mRegistry.SetTooltipManager(nullptr);
    mParamTooltipManager.reset();
    std::unique_ptr<ITooltipOverlay> overlay;
    if (makers.mTooltipOverlay != nullptr)
        overlay = makers.mTooltipOverlay(std::string(kMessageManagerName) + kPopupSuffix);
    std::unique_ptr<SmartComponent> manager =
        makers.mMessageManager(child, kMessageManagerName, mRegistry, std::move(overlay));
    if (mMessageManager != nullptr)
        mRegistry.GetComponents().erase(kMessageManagerName);
    mMessageManager = std::move(manager);
    mRegistry.GetComponents()[kMessageManagerName] = mMessageManager.get();
    const rapidxml::xml_attribute<>* parent = XMLUtils::FindAttribute("parent", &child, nullptr);
    mMessageManagerParent = parent == nullptr ? std::string()
                                              : mRegistry.SSharedConstants::ResolveConstants(
                                                    std::string(parent->value(), parent->value_size()));
    if (makers.mParamTooltips != nullptr)
        mParamTooltipManager = makers.mParamTooltips(*mMessageManager, mRegistry);
    if (makers.mTextTooltips != nullptr)
        mTextTooltipManager = makers.mTextTooltips(*mMessageManager);
}

void NodeBuilder::BuildSampleMemory(const Node& child, const std::string& tag)
{
    const SharedComponentMakers& makers = mTags.GetSharedComponentMakers();
    if (makers.mSampleMemory == nullptr)
    {
        LogSharedComponentUnavailable(tag);
        return;
    }
    std::unique_ptr<ISampleMemory> memory = makers.mSampleMemory(child, tag, mRegistry);
    if (memory == nullptr)
        return;
    mRegistry.AddNamedObject(memory->GetTitle(), &memory->GetSignals());
    mSampleMemories.push_back(std::move(memory));
}

ISampleMemory* NodeBuilder::FindSampleMemory(const Node& element) const
{
    const rapidxml::xml_node<>* style = mRegistry.GetPredefinedStyleNode(&element);
    if (XMLUtils::FindAttribute(kMemoryIndexAttribute, &element, style) == nullptr)
        return nullptr;
    const auto index = XMLUtils::GetAttributeWithMax<std::int64_t>(
        kMemoryIndexAttribute, &element, style, mRegistry.GetDoubleConstants(), 0, kMaxMemoryIndex);
    for (const auto& memory : mSampleMemories)
        if (memory->GetMemoryIndex() == index)
            return memory.get();
    return nullptr;
}

bool NodeBuilder::BuildCustomSharedComponent(const Node& /*child*/)
{
    return true;
}

void NodeBuilder::LoadPredefinedStylesFile(const Node& element)
{
    QUENMAR_THROW(TagOf(element) + ": style files are read by the GUI builder");
}

void NodeBuilder::AddPredefinedStyle(const Node& element)
{
    QUENMAR_THROW(TagOf(element) + ": predefined styles are read by the GUI builder");
}

void NodeBuilder::LoadTemplateFile(const Node& element)
{
    QUENMAR_THROW(TagOf(element) + ": template files are read by the GUI builder");
}

void NodeBuilder::AttachMessageManager(SmartComponent& root)
{
    if (mMessageManager == nullptr)
        return;
    SmartComponent* parent = &root;
    if (!mMessageManagerParent.empty())
    {
        const auto found = mRegistry.GetComponents().find(mMessageManagerParent);
        parent =
            found == mRegistry.GetComponents().end() ? nullptr : dynamic_cast<SmartComponent*>(found->second);
        if (parent == nullptr)
            QUENMAR_THROW("Couldn't find component " + mMessageManagerParent + " (parent of messagemanager)");
    }
    parent->addAndMakeVisible(mMessageManager.get());
    parent->AddSmartChild(std::move(mMessageManager));
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
