#include "actions/Positionner.h"

#include <limits>
#include <optional>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kParentAttribute = "parent";
constexpr const char* kParamAttribute = "param";
constexpr const char* kNameAttribute = "name";
constexpr const char* kLayoutTag = "layout";
constexpr const char* kComponentTag = "component";
constexpr const char* kLayoutsTag = "layouts";
constexpr const char* kItemTag = "item";
constexpr const char* kHideAttribute = "hide";
// Where the description errors say they come from.
constexpr const char* kCreateLocation = "Quenmar::JuceQuenmarLib::Positionner::Create";
constexpr const char* kConstructorLocation = "Quenmar::JuceQuenmarLib::Positionner::Positionner";
constexpr const char* kControlledLocation =
    "Quenmar::JuceQuenmarLib::PositionnerControlled::PositionnerControlled";

bool IsTag(const Node& node, const char* tag)
{
    return std::string(node.name(), node.name_size()) == tag;
}

std::optional<double> Expression(const char* name, const Node& node, DeclarativeUI::SShared& registry)
{
    return XMLUtils::GetOptionalAttributeWithMax<double>(name, &node, nullptr, registry.GetDoubleConstants(),
                                                         std::numeric_limits<double>::max());
}

/// One edge: the plain attribute, else the centre one minus half the size,
/// else where the component stands now.
double EdgeOf(const Node& node, DeclarativeUI::SShared& registry, const char* edge, const char* centre,
              int size, int current)
{
    if (const std::optional<double> value = Expression(edge, node, registry))
        return *value;
    if (const std::optional<double> value = Expression(centre, node, registry))
        return *value - 0.5 * static_cast<double>(size);
    return static_cast<double>(current);
}

/// A parent without width or height gives no finite fraction: the item then
/// keeps the parent's origin on that axis.
float RatioOf(double edge, int extent)
{
    return extent > 0 ? static_cast<float>(edge / static_cast<double>(extent)) : 0.0f;
}

Positionner::Layout ReadLayout(const Node& node, const std::string& title, DeclarativeUI::SShared& registry,
                               const DeclarativeUI::SmartComponent& parent,
                               const std::vector<Positionner::Layout>& earlierLayouts)
{
    Positionner::Layout layout;
    layout.mName = XMLUtils::GetRequiredAttribute(registry, kNameAttribute, &node, nullptr, "");
    for (const Positionner::Layout& earlier : earlierLayouts)
        if (earlier.mName == layout.mName)
            throw CException("[Positionner] " + title + " - layout " + layout.mName + " already found",
                             kCreateLocation, __LINE__);
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (!IsTag(*child, kComponentTag))
            continue;
        Positionner::Item item;
        item.mName = XMLUtils::GetRequiredAttribute(registry, kNameAttribute, child, nullptr, "");
        for (const Positionner::Item& earlier : layout.mItems)
            if (earlier.mName == item.mName)
                throw CException("[Positionner] " + title + " - layout " + layout.mName + " - component " +
                                     item.mName + " already found",
                                 kCreateLocation, __LINE__);
        item.mComponent = ActionSupport::FindComponent(registry, item.mName);
        if (item.mComponent == nullptr)
            throw CException("Component " + item.mName + " not found for Positionner " + title,
                             kCreateLocation, __LINE__);
        const DeclarativeUI::SmartComponent& component = *item.mComponent;
        const double left = EdgeOf(*child, registry, "x", "center-x", component.getWidth(), component.getX());
        const double top = EdgeOf(*child, registry, "y", "center-y", component.getHeight(), component.getY());
        item.mXRatio = RatioOf(left, parent.getWidth());
        item.mYRatio = RatioOf(top, parent.getHeight());
        item.mShown =
            !XMLUtils::GetBoolAttribute(kHideAttribute, child, nullptr, false, registry.GetDoubleConstants());
        layout.mItems.push_back(std::move(item));
    }
    return layout;
}

} // namespace

Positionner::Positionner(const std::string& title, std::vector<Layout> layouts,
                         std::vector<std::string> layoutNames, DeclarativeUI::SmartComponent* parent)
    : ISmartComponentListener(title), mLayouts(std::move(layouts)), mLayoutNames(std::move(layoutNames)),
      mParent(parent)
{
    for (const std::string& name : mLayoutNames)
    {
        bool found = false;
        for (const Layout& layout : mLayouts)
            found = found || layout.mName == name;
        if (!found)
            throw CException("[Positionner] " + title + " - layout " + name + " not found",
                             kConstructorLocation, __LINE__);
    }
    if (mParent != nullptr)
        mParent->AddListener(this);
}

Positionner::~Positionner()
{
    // The slot body points at this positioner: no connection may reach it now.
    EndConnections();
    if (mParent != nullptr)
        mParent->RemoveListener(this);
}

std::unique_ptr<Positionner> Positionner::Create(const Node& element, const std::string& title,
                                                 DeclarativeUI::SShared& registry)
{
    const std::string parentName =
        XMLUtils::GetRequiredAttribute(registry, kParentAttribute, &element, nullptr, "");
    DeclarativeUI::SmartComponent* parent = ActionSupport::FindComponent(registry, parentName);
    if (parent == nullptr)
        QUENMAR_THROW(title + ": Component " + parentName + " not found.");
    // Expressions of this element (and of those read later) may use the parent's size.
    registry.SetDoubleConstant("PW", parent->getWidth());
    registry.SetDoubleConstant("PH", parent->getHeight());

    std::vector<Layout> layouts;
    const Node* layoutsNode = nullptr;
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (IsTag(*child, kLayoutTag))
            layouts.push_back(ReadLayout(*child, title, registry, *parent, layouts));
        else if (layoutsNode == nullptr && IsTag(*child, kLayoutsTag))
            layoutsNode = child;
    }
    if (layoutsNode == nullptr)
        QUENMAR_THROW(std::string("Node (") + kLayoutsTag + ") required not defined ");
    std::vector<std::string> names;
    for (const Node* item = layoutsNode->first_node(); item != nullptr; item = item->next_sibling())
        if (IsTag(*item, kItemTag))
            names.push_back(XMLUtils::GetRequiredAttribute(registry, kNameAttribute, item, nullptr, ""));

    if (XMLUtils::FindAttribute(kParamAttribute, &element, nullptr) == nullptr)
        return std::make_unique<Positionner>(title, std::move(layouts), std::move(names), parent);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(element, title, registry, kParamAttribute);
    const int paramId = binding.MainOrFirstId();
    return std::make_unique<PositionnerControlled>(title, registry.GetParamControllerGenerator(), paramId,
                                                   std::move(layouts), std::move(names), parent);
}

void Positionner::UseLayout(long long index)
{
    // Taken as unsigned: a negative number selects nothing.
    const auto position = static_cast<unsigned long long>(index);
    if (position >= mLayoutNames.size())
        return;
    const std::string& name = mLayoutNames[position];
    for (const Layout& layout : mLayouts)
    {
        if (layout.mName != name)
            continue;
        for (const Item& item : layout.mItems)
        {
            if (item.mComponent == nullptr)
                continue;
            item.mComponent->setVisible(item.mShown);
            const juce::Component* owner = item.mComponent->getParentComponent();
            // Without a parent there is nothing to place it against.
            if (owner == nullptr)
                continue;
            const int x = static_cast<int>(static_cast<float>(owner->getWidth()) * item.mXRatio);
            const int y = static_cast<int>(static_cast<float>(owner->getHeight()) * item.mYRatio);
            item.mComponent->setBounds(x, y, item.mComponent->getWidth(), item.mComponent->getHeight());
        }
        return;
    }
}

bool Positionner::CreateSlot(const std::string& name)
{
    if (name != kUseLayoutSlot)
        return false;
    RegisterSlot<int>(kUseLayoutSlot, std::function<void(int)>([this](int index) { UseLayout(index); }));
    return true;
}

void Positionner::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mParent)
        mParent = nullptr;
}

PositionnerControlled::PositionnerControlled(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             int paramId, std::vector<Layout> layouts,
                                             std::vector<std::string> layoutNames,
                                             DeclarativeUI::SmartComponent* parent)
    : Positionner(title, std::move(layouts), std::move(layoutNames), parent),
      IViewControlled(generator, paramId, nullptr)
{
    if (!HasControllers() || GetParameterController(-1).GetNbValues() == 0)
        throw CException("[Positionner] " + title + " : associated parameter should be discrete",
                         kControlledLocation, __LINE__);
    const int count = GetParameterController(-1).GetNbValues();
    if (static_cast<std::size_t>(count) != GetLayoutNames().size())
        throw CException("[Positionner] " + title + " : expected " + std::to_string(count) +
                             " layouts children",
                         kControlledLocation, __LINE__);
}

PositionnerControlled::~PositionnerControlled() = default;

void PositionnerControlled::UpdateViewFromModel(int /*paramId*/)
{
    UseLayout(ActionSupport::DiscreteIndexOf(*this));
}

void PositionnerControlled::onSmartComponentResized(DeclarativeUI::SmartComponent* /*component*/)
{
    UpdateViewFromModel(-1);
}

void PositionnerControlled::onAllGUILoaded()
{
    UpdateViewFromModel(-1);
}

} // namespace Quenmar::JuceQuenmarLib
