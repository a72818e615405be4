#include "actions/RelativePositionner.h"
#include "stlutils/NumberText.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;

constexpr const char* kCompAttribute = "comp";
constexpr const char* kReferenceAttribute = "reference_comp";
constexpr const char* kConditionAttribute = "if_comp";
constexpr const char* kDirectionAttribute = "direction";
constexpr const char* kOffsetAttribute = "offset";
constexpr const char* kAdaptSizeAttribute = "adapt_size";
constexpr const char* kAdaptVisibilityAttribute = "adapt_visibility";
constexpr const char* kConditionTag = "condition";
constexpr std::array<const char*, 4> kDirectionWords = {"top", "bottom", "left", "right"};
// Where the description errors say they come from: the creator, or the
// reader of one placement.
constexpr const char* kCreateLocation = "Quenmar::JuceQuenmarLib::RelativePositionner::Create";
constexpr const char* kPlacementLocation = "Quenmar::JuceQuenmarLib::GetInfo";

DeclarativeUI::SmartComponent* LookUp(DeclarativeUI::SShared& registry, const std::string& name,
                                      const std::string& title, const char* where)
{
    DeclarativeUI::SmartComponent* component = ActionSupport::FindComponent(registry, name);
    if (component == nullptr)
        throw CException("Component " + name + " not found for Positionner " + title, where, __LINE__);
    return component;
}

RelativePositionner::Placement ReadPlacement(const Node& node, const std::string& title,
                                             DeclarativeUI::SShared& registry)
{
    RelativePositionner::Placement placement;
    std::string text;
    if (ActionSupport::ReadResolved(registry, kReferenceAttribute, node, text))
        placement.mReference = LookUp(registry, text, title, kPlacementLocation);
    if (ActionSupport::ReadResolved(registry, kConditionAttribute, node, text))
        placement.mCondition = LookUp(registry, text, title, kPlacementLocation);
    bool needsReference = false;
    if (ActionSupport::ReadResolved(registry, kDirectionAttribute, node, text))
    {
        needsReference = true;
        int direction = -1;
        for (std::size_t index = 0; index < kDirectionWords.size(); ++index)
            if (text == kDirectionWords[index])
                direction = static_cast<int>(index);
        if (direction < 0)
            throw CException("Direction " + text + " unknown for Positionner " + title, kPlacementLocation,
                             __LINE__);
        placement.mDirection = direction;
    }
    if (const auto* offset = XMLUtils::FindAttribute(kOffsetAttribute, &node, nullptr))
    {
        needsReference = true;
        placement.mOffset = StrToFloat(std::string(offset->value(), offset->value_size()).c_str());
    }
    const auto& constants = registry.GetDoubleConstants();
    if (XMLUtils::FindAttribute(kAdaptSizeAttribute, &node, nullptr) != nullptr)
    {
        needsReference = true;
        placement.mAdaptSize =
            XMLUtils::GetBoolAttribute(kAdaptSizeAttribute, &node, nullptr, false, constants);
    }
    if (XMLUtils::FindAttribute(kAdaptVisibilityAttribute, &node, nullptr) != nullptr)
    {
        needsReference = true;
        placement.mAdaptVisibility =
            XMLUtils::GetBoolAttribute(kAdaptVisibilityAttribute, &node, nullptr, true, constants);
    }
    if (needsReference && placement.mReference == nullptr)
        throw CException("reference_comp is mandatory for repositionner " + title, kPlacementLocation,
                         __LINE__);
    return placement;
}

/// Halves round up, in single precision.
int RoundHalfUp(float value)
{
    return static_cast<int>(std::floor(value + 0.5f));
}

} // namespace

RelativePositionner::RelativePositionner(const std::string& title, DeclarativeUI::SmartComponent* component,
                                         std::vector<Placement> placements)
    : ISmartComponentListener(title), mComponent(component), mPlacements(std::move(placements))
{
    RegisterSlot<>(kRepositionSlot, std::function<void()>([this] { Reposition(); }));
    for (const Placement& placement : mPlacements)
    {
        if (placement.mReference != nullptr)
            placement.mReference->AddListener(this);
        if (placement.mCondition != nullptr)
            placement.mCondition->AddListener(this);
    }
}

RelativePositionner::~RelativePositionner()
{
    EndConnections();
    StopListening();
}

void RelativePositionner::StopListening()
{
    for (const Placement& placement : mPlacements)
    {
        if (placement.mReference != nullptr)
            placement.mReference->RemoveListener(this);
        if (placement.mCondition != nullptr)
            placement.mCondition->RemoveListener(this);
    }
}

std::unique_ptr<RelativePositionner>
RelativePositionner::Create(const Node& element, const std::string& title, DeclarativeUI::SShared& registry)
{
    const std::string name = XMLUtils::GetRequiredAttribute(registry, kCompAttribute, &element, nullptr, "");
    DeclarativeUI::SmartComponent* component = LookUp(registry, name, title, kCreateLocation);
    std::vector<Placement> placements;
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
        if (std::string(child->name(), child->name_size()) == kConditionTag)
            placements.push_back(ReadPlacement(*child, title, registry));
    if (placements.empty())
        placements.push_back(ReadPlacement(element, title, registry));
    return std::make_unique<RelativePositionner>(title, component, std::move(placements));
}

void RelativePositionner::Reposition()
{
    // By index: a placement may show or hide a watched component, which comes
    // back here, and a deletion on the way empties the list.
    for (std::size_t index = 0; index < mPlacements.size(); ++index)
        if (TryPlacement(Placement(mPlacements[index])))
            return;
}

bool RelativePositionner::TryPlacement(const Placement& placement)
{
    if (mDestroyed || mComponent == nullptr)
        return false;
    if (placement.mCondition != nullptr && !placement.mCondition->GetWantedVisible())
        return false;
    // A placement without a reference only ends the search: there is nothing
    // to place against.
    if (placement.mReference == nullptr)
        return true;
    if (placement.mAdaptVisibility)
        mComponent->setVisible(placement.mReference->GetWantedVisible());
    if (!mComponent->GetWantedVisible())
        return true;
    const juce::Rectangle<int> reference = placement.mReference->getBounds();
    juce::Rectangle<int> bounds = mComponent->getBounds();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    const bool vertical = placement.mDirection == kTop || placement.mDirection == kBottom;
    const int shift = RoundHalfUp(static_cast<float>(vertical ? h : w) * placement.mOffset);
    switch (placement.mDirection)
    {
    case kTop:
        bounds.setY(reference.getY() - h + shift);
        break;
    case kBottom:
        bounds.setY(reference.getBottom() + shift);
        break;
    case kLeft:
        bounds.setX(reference.getX() - w + shift);
        break;
    default:
        bounds.setX(reference.getRight() + shift);
        break;
    }
    if (placement.mAdaptSize && vertical)
        bounds = bounds.withX(reference.getX()).withWidth(reference.getWidth());
    else if (placement.mAdaptSize)
        bounds = bounds.withY(reference.getY()).withHeight(reference.getHeight());
    mComponent->setBounds(bounds);
    return true;
}

void RelativePositionner::onSmartComponentResized(DeclarativeUI::SmartComponent* /*component*/)
{
    Reposition();
}

void RelativePositionner::onSmartComponentMoved(DeclarativeUI::SmartComponent* /*component*/)
{
    Reposition();
}

void RelativePositionner::onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* /*component*/,
                                                            bool /*showing*/)
{
    Reposition();
}

void RelativePositionner::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The other watched components still hold this listener: let them go
    // before the records that name them.
    for (const Placement& placement : mPlacements)
    {
        if (placement.mReference != nullptr && placement.mReference != component)
            placement.mReference->RemoveListener(this);
        if (placement.mCondition != nullptr && placement.mCondition != component)
            placement.mCondition->RemoveListener(this);
    }
    mPlacements.clear();
    mDestroyed = true;
}

void RelativePositionner::onAllGUILoaded()
{
    Reposition();
}

} // namespace Quenmar::JuceQuenmarLib
