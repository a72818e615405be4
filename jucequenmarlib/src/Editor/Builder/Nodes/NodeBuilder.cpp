#include "Editor/Builder/Nodes/NodeBuilder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <unordered_set>
#include <vector>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "Editor/Builder/Nodes/TagTable.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kTitleAttribute = "title";
constexpr const char* kGenericTag = "component";
constexpr const char* kGenericTagAttribute = "component";
constexpr const char* kPlainComponentTag = "smartcomponent";
constexpr const char* kGroupingTag = "components";
constexpr const char* kParamsTag = "params";
constexpr const char* kXmlFileComponentTag = "xmlfile_component";
constexpr const char* kBuildComponentNodeLocation =
    "Quenmar::JuceQuenmarLib::DeclarativeUI::UIBuilder::BuildComponentNode";
constexpr int kNoSourceLine = 0;
/// Indentation of the "Node not existing" message per depth level.
constexpr const char* kDepthIndent = "    ";
/// The catalogue entry taken for a build without a product name.
constexpr std::int32_t kDefaultCatalogueEntry = 5;
/// An entry whose GUI has no extra components although it is not in the set.
constexpr std::int32_t kPlainGuiCatalogueEntry = 47;
constexpr std::array<std::int32_t, 8> kEntriesWithoutExtraComponents = {71, 77, 78, 82, 84, 86, 96, 101};

/// Elements that are data of their parent element, never components.
constexpr std::array<const char*, 10> kSkippedTags = {
    "graphics", "multiple_params", "input-submenu", "output-submenu", "submenu",
    "signals",  "point",           "content",       "lookandfeel",    "project-save-popup"};

/// Layout variables that attaching a widget resets before it reads its geometry.
constexpr std::array<const char*, 7> kResetOnAttach = {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"};

std::string Text(const rapidxml::xml_attribute<>& attribute)
{
    return std::string(attribute.value(), attribute.value_size());
}

std::string TagOf(const rapidxml::xml_node<>& element)
{
    return std::string(element.name(), element.name_size());
}

bool IsSkippedTag(const std::string& tag)
{
    return std::any_of(kSkippedTags.begin(), kSkippedTags.end(),
                       [&tag](const char* skipped) { return tag == skipped; });
}

std::int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The string constants substituted, in the registry's syntax (no item lists).
std::string SubstituteConstants(const SShared& registry, const std::string& text)
{
    return registry.SSharedConstants::ResolveConstants(text);
}

void SetBoundsConstants(SShared& registry, const juce::Rectangle<int>& bounds)
{
    const int x = bounds.getX();
    const int y = bounds.getY();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    registry.SetDoubleConstant("PXB", x);
    registry.SetDoubleConstant("PXE", x + w);
    registry.SetDoubleConstant("PYB", y);
    registry.SetDoubleConstant("PYE", y + h);
    registry.SetDoubleConstant("PXC", x + w / 2);
    registry.SetDoubleConstant("PYC", y + h / 2);
}

void SetParentSizeConstants(SShared& registry, const SmartComponent& parent)
{
    registry.SetDoubleConstant("PW", parent.getWidth());
    registry.SetDoubleConstant("PH", parent.getHeight());
}

} // namespace

int NodeBuilder::GetSlotIndex() const
{
    return static_cast<int>(mRegistry.GetSlotIndex());
}

bool NodeBuilder::HasNoExtraComponents(std::int32_t catalogueEntry)
{
    return catalogueEntry == kPlainGuiCatalogueEntry ||
           std::find(kEntriesWithoutExtraComponents.begin(), kEntriesWithoutExtraComponents.end(),
                     catalogueEntry) != kEntriesWithoutExtraComponents.end();
}

void NodeBuilder::RecordUsedTag(const std::string& tag)
{
    if (mRecordUsedTags)
        mUsedTags.insert(tag);
}

void NodeBuilder::AddBuildTime(BuildTimes& times, const std::string& tag, std::int64_t microseconds)
{
    // A 32-bit count per tag; it saturates instead of wrapping.
    std::int32_t& total = times[tag];
    const std::int64_t sum = static_cast<std::int64_t>(total) + std::max<std::int64_t>(microseconds, 0);
    total = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

// ---- Component elements ---------------------------------------------------------------------------

std::unique_ptr<SmartComponent>
NodeBuilder::BuildComponentTree(const Node& components, const std::string& rootName, int width, int height)
{
    auto root = std::make_unique<SmartComponent>(rootName);
    root->setSize(width, height);
    try
    {
        BuildComponentsNode(components, *root, 0);
    }
    catch (...)
    {
        ForgetTree(*root);
        throw;
    }
    return root;
}

void NodeBuilder::ForgetTree(SmartComponent& root)
{
    // The tree goes with the failure: the registry must not keep its names.
    // Only the tree, which is alive, is walked; the registry's other entries
    // are compared, never read, as a tree built earlier may be gone already.
    std::unordered_set<const ISignalSlotHolder*> inTree;
    std::vector<const juce::Component*> pending{&root};
    while (!pending.empty())
    {
        const juce::Component* component = pending.back();
        pending.pop_back();
        if (const auto* smart = dynamic_cast<const SmartComponent*>(component))
            inTree.insert(smart);
        for (const juce::Component* child : component->getChildren())
            pending.push_back(child);
    }
    auto& registered = mRegistry.GetComponents();
    for (auto entry = registered.begin(); entry != registered.end();)
    {
        if (inTree.count(entry->second) != 0)
            entry = registered.erase(entry);
        else
            ++entry;
    }
}

bool NodeBuilder::BuildComponentsNode(const Node& element, SmartComponent& parent, int depth)
{
    SetParentSizeConstants(mRegistry, parent);
    UIBuilderUtils::ForEachChild(
        element, mRegistry,
        [this, &parent, depth](Node& child)
        {
            const std::string tag = TagOf(child);
            if (tag == kGroupingTag)
                (void)BuildComponentsNode(child, parent, depth);
            else if (tag != kParamsTag)
                BuildComponentNode(child, parent, depth);
            SetParentSizeConstants(mRegistry, parent);
            if (SmartComponent* last = parent.FindChild(parent.GetLastAddedChildName(), false))
                SetBoundsConstants(mRegistry, last->getBounds());
        },
        UIBuilderUtils::kExpandNumericAliases | UIBuilderUtils::kExpandTiming);
    return true;
}

void NodeBuilder::BuildComponentNode(const Node& element, SmartComponent& parent, int depth)
{
    std::string tag = TagOf(element);
    if (tag == kGenericTag)
    {
        const rapidxml::xml_attribute<>* attribute = XMLUtils::FindAttribute(
            kGenericTagAttribute, &element, mRegistry.GetPredefinedStyleNode(&element));
        if (attribute == nullptr)
            tag = kPlainComponentTag;
        else
        {
            tag = SubstituteConstants(mRegistry, Text(*attribute));
            if (tag.empty())
                QUENMAR_THROW(std::string("Use of generic component tag <") + kGenericTag + "/> but \" " +
                              kGenericTagAttribute + "\" attribute is left empty.");
        }
    }
    RecordUsedTag(tag);
    if (IsSkippedTag(tag))
        return;
    if (tag == kXmlFileComponentTag)
    {
        BuildXMLFileComponentNode(parent, depth, element);
        return;
    }

    const std::int64_t start = NowMicroseconds();
    const rapidxml::xml_attribute<>* title = XMLUtils::FindAttribute(kTitleAttribute, &element, nullptr);
    if (title == nullptr)
        QUENMAR_THROW(tag + ": Attribute (" + kTitleAttribute + ") required not defined." +
                      " Parent: " + parent.getName().toStdString());
    const std::string name = SubstituteConstants(mRegistry, Text(*title));

    std::uint8_t buildChildren = 1;
    std::unique_ptr<SmartComponent> created = CreateComponent(element, tag, name, buildChildren);
    if (created == nullptr)
    {
        std::string indent;
        for (int level = 0; level < depth; ++level)
            indent += kDepthIndent;
        throw CException("[XML] " + indent + "(" + std::to_string(depth) + ") Node not existing " + tag +
                             " title = " + name,
                         kBuildComponentNodeLocation, kNoSourceLine);
    }
    SmartComponent& widget = AttachAndRegisterComponent(parent, std::move(created), element);
    AddBuildTime(mComponentBuildTimes, tag, NowMicroseconds() - start);

    if (buildChildren == 1 && !BuildComponentsNode(element, widget, depth + 1))
        throw CException("[XML] Error to build children of node " + tag + " title = " + name,
                         kBuildComponentNodeLocation, kNoSourceLine);

    const std::int64_t finishing = NowMicroseconds();
    widget.UpdateAfterChildrenLoading();
    AddBuildTime(mComponentBuildTimes, tag, NowMicroseconds() - finishing);
    if (mTextTooltipManager != nullptr)
        mTextTooltipManager->OnComponentBuilt(widget);
}

void NodeBuilder::BuildXMLFileComponentNode(SmartComponent& /*parent*/, int /*depth*/, const Node& element)
{
    const rapidxml::xml_attribute<>* title = XMLUtils::FindAttribute(kTitleAttribute, &element, nullptr);
    QUENMAR_THROW("XML File component " + (title != nullptr ? Text(*title) : std::string()) +
                  " needs the GUI builder to read its file");
}

SmartComponent& NodeBuilder::AttachAndRegisterComponent(SmartComponent& parent,
                                                        std::unique_ptr<SmartComponent> widget,
                                                        const Node& element)
{
    const std::string name = widget->getName().toStdString();
    // Refused before the widget joins the tree, so a duplicate leaves no trace.
    if (const auto found = mRegistry.GetComponents().find(name);
        found != mRegistry.GetComponents().end() && found->second != nullptr)
        QUENMAR_THROW("Component " + name + " already found.");
    parent.addAndMakeVisible(widget.get());
    for (const char* variable : kResetOnAttach)
        mRegistry.SetDoubleConstant(variable, 0.0);
    SmartComponent::GetSmartComponentAttribute(&element, *widget, mRegistry);
    SmartComponent* attached = parent.AddSmartChild(std::move(widget));
    mRegistry.GetComponents()[name] = attached;
    return *attached;
}

// ---- Component tag factory ---------------------------------------------------------------------------

SmartComponent* NodeBuilder::GetTutoZoneSelection() const
{
    return dynamic_cast<SmartComponent*>(mTutoZoneSelection.getComponent());
}

std::unique_ptr<SmartComponent> NodeBuilder::CreateComponent(const Node& element, const std::string& tag,
                                                             const std::string& name,
                                                             std::uint8_t& buildChildren)
{
    if (const ComponentTagRow* row = mTags.FindComponentRow(tag))
    {
        std::unique_ptr<SmartComponent> widget =
            CreateFromRow(ComponentCreation{*this, element, tag, name, buildChildren, *row});
        if ((row->mFlags & ComponentTagFlags::kWindowResizer) != 0)
            mWindowResizerButtons.push_back(widget.get());
        if ((row->mFlags & ComponentTagFlags::kTutoZoneSelection) != 0)
            mTutoZoneSelection = widget.get();
        return widget;
    }
    std::unique_ptr<SmartComponent> slider;
    if (CreateSliderComponent(slider, element, tag, name))
    {
        buildChildren = 0;
        return slider;
    }
    const std::int32_t entry =
        mProductName.empty() ? kDefaultCatalogueEntry : GetInstrumentIdFromDisplayName(mProductName);
    if (HasNoExtraComponents(entry))
        return CreateUnknownComponent(element, name, buildChildren);
    return CreateExtraComponent(element, name);
}

bool NodeBuilder::CreateSliderComponent(std::unique_ptr<SmartComponent>& widget, const Node& element,
                                        const std::string& tag, const std::string& name)
{
    return CreateStandardSlider(widget, element, tag, name);
}

bool NodeBuilder::CreateStandardSlider(std::unique_ptr<SmartComponent>& widget, const Node& element,
                                       const std::string& tag, const std::string& name)
{
    std::set<std::string> usedNames;
    if (!mTags.CreateFallbackComponent(widget, *this, element, tag, name,
                                       mRecordUsedTags ? &usedNames : nullptr))
        return false;
    for (const std::string& used : usedNames)
        RecordUsedTag(used);
    return true;
}

std::unique_ptr<SmartComponent> NodeBuilder::CreateUnknownComponent(const Node& /*element*/,
                                                                    const std::string& /*name*/,
                                                                    std::uint8_t& buildChildren)
{
    buildChildren = 1;
    return nullptr;
}

std::unique_ptr<SmartComponent> NodeBuilder::CreateExtraComponent(const Node& /*element*/,
                                                                  const std::string& /*name*/)
{
    return nullptr;
}

// ---- Lookups ---------------------------------------------------------------------------------------------

SmartComponent* NodeBuilder::GetComponentFromAttribute(const rapidxml::xml_attribute<>* attribute,
                                                       const std::string& attributeName,
                                                       const std::string& context, bool required)
{
    if (attribute == nullptr)
    {
        if (!required)
            return nullptr;
        QUENMAR_THROW("Attribute (" + attributeName + ") required not defined");
    }
    const std::string name = SubstituteConstants(mRegistry, Text(*attribute));
    const auto found = mRegistry.GetComponents().find(name);
    auto* component =
        found == mRegistry.GetComponents().end() ? nullptr : dynamic_cast<SmartComponent*>(found->second);
    if (component == nullptr)
        QUENMAR_THROW("Widget (" + name + ") not found on node " + context);
    return component;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
