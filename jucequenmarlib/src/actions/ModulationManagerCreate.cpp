// Reading the declaration of a modulation manager and checking it.
#include <climits>
#include <cstdlib>
#include <limits>
#include <string>

#include "actions/ModulationManager.h"

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "stlutils/utils.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/features/ModulationManagerDest.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SShared;

constexpr const char* kParamAttribute = "param";
constexpr const char* kColourAssigned = "src-color-assigned";
constexpr const char* kColourDefault = "src-color-default";
constexpr const char* kHoverOnSrc = "hover-on-src";
constexpr const char* kSignalAssigned = "signal-assigned-to-dst";
constexpr const char* kAllowRmPopup = "allow-rm-popup";
constexpr const char* kSrcTag = "src";
constexpr const char* kDestTag = "dest";
constexpr const char* kMiscTag = "misc";
constexpr const char* kTitle = "title";
constexpr const char* kAmount = "amount";
constexpr const char* kScAmount = "sc-amount";
constexpr const char* kSidechain = "sidechain";
constexpr const char* kActivated = "activated";
constexpr const char* kScAmountIndex = "sc-amount-param-index";
constexpr const char* kGroup = "group";
constexpr const char* kOnlyAssignToGroups = "only-assign-to-groups";
constexpr const char* kOnlyOneSrc = "only-one-src";
constexpr const char* kSelect = "select";
constexpr std::size_t kMinimumParams = 2;
constexpr int kIntMax = std::numeric_limits<int>::max();

std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (true)
    {
        const auto end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

/// Every attribute of the element called name, constants substituted.
std::vector<std::string> AttributeTexts(const SShared& registry, const Node& element, const char* name)
{
    std::vector<std::string> texts;
    for (const rapidxml::xml_attribute<>* attribute = element.first_attribute(name); attribute != nullptr;
         attribute = attribute->next_attribute(name))
        texts.push_back(
            XMLUtils::ResolveConstants(registry, std::string(attribute->value(), attribute->value_size())));
    return texts;
}

class DeclarationParser
{
public:
    DeclarationParser(const std::string& name, SShared& registry, ModulationManagerAttributes& attributes)
        : mName(name), mRegistry(registry), mAttributes(attributes)
    {
    }

    void Walk(const Node& node)
    {
        DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
            node, mRegistry, "",
            [this](const Node& child)
            {
                const std::string tag(child.name(), child.name_size());
                if (tag == kDestTag)
                    ParseDest(child, mAttributes.destCount++);
                else if (tag == kSrcTag)
                    ParseSrc(child, mAttributes.srcCount++);
                else if (tag == kMiscTag)
                    ParseMisc(child);
            },
            0);
    }

private:
    template <class T> T* Lookup(const std::string& component, const std::string& reason) const
    {
        return mRegistry.GetRequiredComponentAs<T>(component, mName, reason);
    }

    std::vector<std::string> Names(const std::string& text, char separator) const
    {
        return SplitKeepingEmpty(text, separator);
    }

    void ParseSrc(const Node& node, std::uint64_t source)
    {
        const auto& constants = mRegistry.GetDoubleConstants();
        const int scIndex =
            XMLUtils::GetIntAttributeWithMax(kScAmountIndex, &node, nullptr, 0, constants, kIntMax);
        const int group = XMLUtils::GetIntAttributeWithMax(kGroup, &node, nullptr, 0, constants, kIntMax);
        for (const std::string& text : AttributeTexts(mRegistry, node, kTitle))
            for (const std::string& name : Names(text, ','))
                mAttributes.srcTitles.push_back(
                    {source, Lookup<ButtonControlled>(name, "Must be a ButtonControlled."), group});
        for (const std::string& text : AttributeTexts(mRegistry, node, kAmount))
            for (const std::string& name : Names(text, ','))
            {
                auto* component = Lookup<SmartComponent>(name, "");
                auto* view = dynamic_cast<IViewControlled*>(component);
                if (view == nullptr)
                    QUENMAR_THROW(mName + ": Amount Component " + name + " doesn't control a parameter.");
                mAttributes.srcAmounts.push_back({source, component, view});
            }
        for (const std::string& text : AttributeTexts(mRegistry, node, kScAmount))
            for (const std::string& name : Names(text, ','))
                mAttributes.sidechainAmounts.push_back(
                    {source, Lookup<IViewControlled>(name, "Must be a IViewControlled."), scIndex});
        for (const std::string& text : AttributeTexts(mRegistry, node, kSidechain))
            for (const std::string& name : Names(text, ','))
                mAttributes.sidechains.push_back(
                    {source, Lookup<IViewControlled>(name, "Must be a IViewControlled.")});
        for (const std::string& text : AttributeTexts(mRegistry, node, kActivated))
            for (const std::string& name : Names(text, ','))
                mAttributes.activatedSwitches.push_back(
                    {source, Lookup<IViewControlled>(name, "Must be a IViewControlled.")});
        const std::string restriction = XMLUtils::GetStringAttribute(kOnlyAssignToGroups, &node, nullptr, "");
        if (!restriction.empty())
        {
            ModulationManagerAttributes::SourceGroups entry{source, {}};
            std::vector<std::string> items;
            stlutils::Split(restriction, items, ",");
            for (const std::string& item : items)
                entry.groups.push_back(std::atoi(item.c_str()));
            if (!entry.groups.empty())
                mAttributes.srcGroupRestrictions.push_back(std::move(entry));
        }
    }

    void ParseDest(const Node& node, std::uint64_t dest)
    {
        if (node.first_attribute() == nullptr)
        {
            for (const Node* child = node.first_node(kDestTag); child != nullptr;
                 child = child->next_sibling(kDestTag))
                ParseDest(*child, dest);
            return;
        }
        if (node.first_node() != nullptr)
            QUENMAR_THROW("[ModulationManager]" + mName +
                          ": <dest/> nodes should either have attibutes or child nodes, but not both.");
        const bool onlyOneSrc =
            XMLUtils::GetBoolAttribute(kOnlyOneSrc, &node, nullptr, false, mRegistry.GetDoubleConstants());
        const std::array<std::int32_t, ModulationManagerAttributes::kGroupsPerDest> groups = ReadGroups(node);
        for (const std::string& text : AttributeTexts(mRegistry, node, kTitle))
        {
            const char separator = text.find(';') != std::string::npos ? ';' : ',';
            for (const std::string& name : Names(text, separator))
                AddTitle(name, dest, onlyOneSrc, groups);
        }
        for (const std::string& text : AttributeTexts(mRegistry, node, kSelect))
            for (const std::string& name : Names(text, ','))
            {
                auto* component = Lookup<SmartComponent>(name, "");
                if (mAttributes.destSelects.count(component) != 0 ||
                    mAttributes.destTitles.count(component) != 0)
                    QUENMAR_THROW(mName + ": Component " + name +
                                  " already used in another select or in a title");
                mAttributes.destSelects.emplace(component,
                                                ModulationManagerAttributes::SelectRecord{dest, component});
            }
    }

    std::array<std::int32_t, ModulationManagerAttributes::kGroupsPerDest> ReadGroups(const Node& node) const
    {
        std::array<std::int32_t, ModulationManagerAttributes::kGroupsPerDest> groups{};
        const std::string text = XMLUtils::GetStringAttribute(kGroup, &node, nullptr, "");
        if (text.empty())
            return groups;
        std::vector<std::string> items;
        stlutils::Split(text, items, ",");
        if (items.size() > ModulationManagerAttributes::kGroupsPerDest)
            QUENMAR_THROW(mName + ": dests are currently limited to " +
                          std::to_string(ModulationManagerAttributes::kGroupsPerDest) + " groups maximum.");
        for (std::size_t i = 0; i < items.size(); ++i)
            groups[i] = std::atoi(items[i].c_str());
        return groups;
    }

    void AddTitle(const std::string& name, std::uint64_t dest, bool onlyOneSrc,
                  const std::array<std::int32_t, ModulationManagerAttributes::kGroupsPerDest>& groups)
    {
        auto* component = Lookup<SmartComponent>(name, "");
        if (mAttributes.destTitles.count(component) != 0 || mAttributes.destSelects.count(component) != 0)
            QUENMAR_THROW(mName + ": title Component " + name +
                          " already used in another select or in another title");
        auto* view = dynamic_cast<IViewControlled*>(component);
        if (view == nullptr)
            QUENMAR_THROW(mName + ": Component " + name + " doesn't control a parameter.");
        auto* modDest = dynamic_cast<ModulationManagerDest*>(component);
        if (modDest == nullptr)
            QUENMAR_THROW(mName + ": Component " + name + " doesn't have a parameter for modulation amount.");
        modDest->SetDestinationIndex(dest);
        mAttributes.destTitles.emplace(component, ModulationManagerAttributes::TitleRecord{
                                                      dest, component, view, modDest, onlyOneSrc, groups});
    }

    void ParseMisc(const Node& node)
    {
        const std::string context = kMiscTag;
        const std::string titles = mRegistry.GetRequiredAttributeValue(kTitle, &node, context);
        mRegistry.GetRequiredAttributeValue(kGroup, &node, context);
        const auto group = XMLUtils::GetRequiredAttributeWithMax<unsigned int>(
            kGroup, &node, nullptr, mRegistry.GetDoubleConstants(), context,
            static_cast<unsigned int>(kIntMax));
        for (const std::string& name : Names(titles, ','))
            mAttributes.miscComponents.push_back(
                {static_cast<std::int32_t>(group), Lookup<SmartComponent>(name, "")});
    }

    const std::string& mName;
    SShared& mRegistry;
    ModulationManagerAttributes& mAttributes;
};

std::uint32_t ReadColour(const SShared& registry, const Node& node, const Node* style, const char* attribute,
                         const std::string& name)
{
    const rapidxml::xml_attribute<>* found = XMLUtils::FindAttribute(attribute, &node, style);
    if (found == nullptr)
        return ModulationManagerAttributes::kTransparentWhite;
    const std::string text =
        XMLUtils::ResolveConstants(registry, std::string(found->value(), found->value_size()));
    const std::uint32_t colour = AColour::ParseColour(registry, text).getARGB();
    if (colour == ModulationManagerAttributes::kTransparentWhite)
        QUENMAR_THROW(std::string("Cannot use transparentwhite colour for attribute ") + attribute +
                      " on component " + name + "as it is the default value");
    return colour;
}

} // namespace

std::unique_ptr<ModulationManager> ModulationManager::Create(const Node& node, const std::string& name,
                                                             SShared& registry)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, registry, kParamAttribute);
    ModulationManagerAttributes attributes;
    const Node* style = registry.GetPredefinedStyleNode(&node);
    attributes.colourAssigned = ReadColour(registry, node, style, kColourAssigned, name);
    attributes.colourDefault = ReadColour(registry, node, style, kColourDefault, name);
    attributes.coloursSet =
        attributes.colourAssigned != kTransparentWhite || attributes.colourDefault != kTransparentWhite;
    if (binding.ids.size() < kMinimumParams)
        QUENMAR_THROW(
            name +
            ": ModulationManager requires at least 2 parameters: first mod amount and current mod src");
    attributes.hoverOnSrc =
        XMLUtils::GetBoolAttribute(kHoverOnSrc, &node, style, false, registry.GetDoubleConstants());
    attributes.signalAssignedToDst =
        XMLUtils::GetBoolAttribute(kSignalAssigned, &node, style, false, registry.GetDoubleConstants());
    attributes.allowRmPopup =
        XMLUtils::GetBoolAttribute(kAllowRmPopup, &node, style, false, registry.GetDoubleConstants());
    attributes.routes = ModulationRoutes::Parse(node, style, name, registry);
    DeclarationParser parser(name, registry, attributes);
    parser.Walk(node);
    if (style != nullptr)
    {
        const std::uint64_t dests = attributes.destCount;
        const std::uint64_t sources = attributes.srcCount;
        parser.Walk(*style);
        if (dests != 0 && attributes.destCount != dests)
            QUENMAR_THROW(name + ": can't have dest nodes in the predefined-style if there are dests in the "
                                 "modulationmanager node. (the order would be ambiguous)");
        if (sources != 0 && attributes.srcCount != sources)
            QUENMAR_THROW(name + ": can't have src nodes in the predefined-style if there are srcs in the "
                                 "modulationmanager node. (the order would be ambiguous)");
    }
    auto manager = std::make_unique<ModulationManager>(name, registry.GetParamControllerGenerator(),
                                                       binding.ids, binding.titles, std::move(attributes));
    manager->CreateGroupSlots(node, registry);
    return manager;
}

} // namespace Quenmar::JuceQuenmarLib
