#include "actions/ComponentAnimator.h"

#include <cstdlib>
#include <cmath>

#include "error/CException.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kItemTag = "smartcomponent";
constexpr std::array<const char*, 4> kPositionAttributes = {"initial-pos-x", "initial-pos-y", "final-pos-x",
                                                            "final-pos-y"};

std::string TagOf(const rapidxml::xml_node<>& element)
{
    return std::string(element.name(), element.name_size());
}

} // namespace

ComponentAnimator::ComponentAnimator(const std::string& title, const LayoutAttributes& attributes)
    : LayoutAnimations(title, attributes)
{
    for (const LayoutItem& item : mItems)
        item.component->SetResizeMode(SmartComponent::kResizeProportional);
    RegisterSlot<>(kAnimateSlot, std::function<void()>([this] { AnimateLayout(); }));
}

std::unique_ptr<ComponentAnimator> ComponentAnimator::Create(const Node& element, const std::string& title,
                                                             DeclarativeUI::SShared& registry)
{
    auto animator = std::make_unique<ComponentAnimator>(title, GetLayoutAttribute(element, title, registry));
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag = TagOf(*child);
        if (tag != kItemTag)
            throw CException("[ComponentAnimator] Unknown node " + tag,
                             "Quenmar::JuceQuenmarLib::ComponentAnimator::Create", __LINE__);
        Positions positions{};
        // Fractions of the parent's size, read as the builder reads numbers:
        // beyond the largest float or not a number, refused with the name.
        for (std::size_t index = 0; index < kPositionAttributes.size(); ++index)
            positions[index] = XMLUtils::GetNumberFloatAttribute(kPositionAttributes[index], child, nullptr,
                                                                 0.0f, registry.GetDoubleConstants());
        const auto* named = child->first_attribute("title");
        const auto* time = child->first_attribute("time-ms");
        const auto* steps = child->first_attribute("nb-step");
        if (named != nullptr && time != nullptr && steps != nullptr)
            animator->SetItemAnimation(std::string(named->value(), named->value_size()),
                                       std::atoi(time->value()), std::atoi(steps->value()), positions);
    }
    return animator;
}

void ComponentAnimator::SetItemAnimation(const std::string& title, int timeMs, int stepCount,
                                         const Positions& positions)
{
    for (const LayoutItem& item : mItems)
    {
        if (item.component->getName().toStdString() != title)
            continue;
        mTimeMs = timeMs;
        mStepCount = stepCount;
        mPositions[title] = positions;
    }
}

int ComponentAnimator::GetLayoutHeight() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getHeight() : 0;
}

int ComponentAnimator::GetLayoutWidth() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getWidth() : 0;
}

void ComponentAnimator::AnimateLayout()
{
    if (mLayoutComponent == nullptr)
        return;
    PackItems(
        mHorizontal ? GetLayoutWidth() : GetLayoutHeight(),
        [this](SmartComponent* component, int x, int y, int w, int h) { AnimateItem(component, x, y, w, h); },
        "AnimateLayout");
}

void ComponentAnimator::AnimateItem(SmartComponent* component, int x, int y, int width, int height)
{
    const int index = IndexOfItemNamed(*component);
    const auto entry = mPositions.find(component->getName().toStdString());
    component->setSize(width, height);
    for (LayoutAnimation& running : mAnimations)
    {
        if (running.itemIndex != index || running.stepCount == -1)
            continue;
        std::swap(running.fromX, running.toX);
        std::swap(running.fromY, running.toY);
        running.elapsedMs = mTimeMs - running.elapsedMs;
        stopTimer();
        startTimer(kShortestPeriodMs);
        return;
    }
    LayoutAnimation animation;
    animation.itemIndex = index;
    animation.fromX = component->getX();
    animation.fromY = component->getY();
    animation.toX = x;
    animation.toY = y;
    if (entry != mPositions.end())
    {
        const auto layoutWidth = static_cast<float>(mLayoutComponent->getWidth());
        const auto layoutHeight = static_cast<float>(mLayoutComponent->getHeight());
        const Positions& at = entry->second;
        const juce::Point<int> initial(static_cast<int>(layoutWidth * at[0]),
                                       static_cast<int>(layoutHeight * at[1]));
        const juce::Point<int> finalAt(static_cast<int>(layoutWidth * at[2]),
                                       static_cast<int>(layoutHeight * at[3]));
        const bool nearInitial = std::abs(component->getX() - initial.x) <= kNearInitialPx &&
                                 std::abs(component->getY() - initial.y) <= kNearInitialPx;
        const juce::Point<int> from = nearInitial ? initial : finalAt;
        const juce::Point<int> to = nearInitial ? finalAt : initial;
        if (!nearInitial)
            component->setTopLeftPosition(finalAt);
        animation.fromX = from.x;
        animation.fromY = from.y;
        animation.toX = to.x;
        animation.toY = to.y;
    }
    if (animation.toX == component->getX() && animation.toY == component->getY())
        return;
    StartAnimation(animation);
}

} // namespace Quenmar::JuceQuenmarLib
