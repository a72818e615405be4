#include "actions/LayoutAnimations.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kGuiCategory = "gui";
constexpr const char* kItemTag = "smartcomponent";
/// Packed items sit after the toolbar file buttons shown before them.
constexpr const char* kToolbarFileName = "toolbarfile";
constexpr double kNanosPerMs = 1000000.0;

std::string TagOf(const rapidxml::xml_node<>& element)
{
    return std::string(element.name(), element.name_size());
}

/// from + (to - from) * progress, truncated, not beyond to.
int Interpolate(int from, int to, double progress)
{
    const auto value = static_cast<int>(from + (to - from) * progress);
    return from <= to ? std::min(value, to) : std::max(value, to);
}

} // namespace

LayoutAnimations::LayoutAnimations(const std::string& title, const LayoutAttributes& attributes)
    : Layout(title, attributes), mClock(SteadyNanos)
{
}

LayoutAnimations::~LayoutAnimations()
{
    stopTimer();
    mAnimations.clear();
}

bool LayoutAnimations::ReadItemTiming(const Node& child, std::string& title)
{
    const auto* named = child.first_attribute("title");
    const auto* time = child.first_attribute("time-ms");
    const auto* steps = child.first_attribute("nb-step");
    if (named == nullptr || time == nullptr || steps == nullptr)
        return false;
    title.assign(named->value(), named->value_size());
    for (const LayoutItem& item : mItems)
    {
        if (item.component->getName().toStdString() != title)
            continue;
        mTimeMs = std::atoi(time->value());
        mStepCount = std::atoi(steps->value());
    }
    return true;
}

bool LayoutAnimations::canSmartComponentChangeVisibility(SmartComponent* component, bool visible)
{
    if (!mListenComps)
        return true;
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout(component);
        return true;
    }
    // The hide is applied when the run of moves ends.
    return visible || !component->isVisible();
}

void LayoutAnimations::SetLayoutSize(int width, int height)
{
    if (mLayoutComponent == nullptr)
        return;
    if (!mInitialising && (width < mLayoutComponent->getWidth() || height < mLayoutComponent->getHeight()))
    {
        mPendingWidth = width;
        mPendingHeight = height;
        return;
    }
    mLayoutComponent->setBounds(mLayoutComponent->getX(), mLayoutComponent->getY(), width, height);
}

void LayoutAnimations::StartAnimation(const LayoutAnimation& animation)
{
    stopTimer();
    mAnimations.push_back(animation);
    startTimer(kShortestPeriodMs);
}

void LayoutAnimations::Finish(LayoutAnimation& animation)
{
    animation.fromX = animation.fromY = animation.toX = animation.toY = -1;
    animation.stepCount = -1;
    animation.itemIndex = -1;
    animation.lastTime = -1;
    animation.elapsedMs = 0.0;
}

void LayoutAnimations::StepAnimation(LayoutAnimation& animation, std::int64_t now)
{
    if (animation.fromX == animation.toX && animation.fromY == animation.toY)
    {
        Finish(animation);
        return;
    }
    animation.elapsedMs += static_cast<double>(now - animation.lastTime) / kNanosPerMs;
    animation.lastTime = now;
    // A duration of 0 reaches the target at once.
    const double progress = mTimeMs > 0 ? animation.elapsedMs / mTimeMs : 1.0;
    if (animation.itemIndex >= 0 && animation.itemIndex < static_cast<int>(mItems.size()))
    {
        SmartComponent* component = mItems[static_cast<std::size_t>(animation.itemIndex)].component;
        component->setTopLeftPosition(Interpolate(animation.fromX, animation.toX, progress),
                                      Interpolate(animation.fromY, animation.toY, progress));
        component->repaint();
    }
    if (animation.elapsedMs <= mTimeMs)
    {
        ++animation.stepCount;
        return;
    }
    if (mPendingWidth != -1 && mPendingHeight != -1 && mLayoutComponent != nullptr)
    {
        mLayoutComponent->setBounds(mLayoutComponent->getX(), mLayoutComponent->getY(), mPendingWidth,
                                    mPendingHeight);
        mPendingWidth = mPendingHeight = -1;
    }
    Finish(animation);
}

void LayoutAnimations::Tick()
{
    if (mAnimations.empty())
        return;
    const std::int64_t now = mClock();
    bool running = false;
    for (LayoutAnimation& animation : mAnimations)
    {
        if (animation.lastTime == 0)
            animation.lastTime = now;
        StepAnimation(animation, now);
        running = running || animation.stepCount != -1;
    }
    if (running)
    {
        if (!isTimerRunning())
            startTimer(mTimeMs / std::max(1, mStepCount));
        return;
    }
    mAnimations.clear();
    stopTimer();
    ApplyRequestedVisibility();
}

void LayoutAnimations::ApplyRequestedVisibility()
{
    // The plain JUCE setter: the listeners' veto is not asked again.
    for (const LayoutItem& item : mItems)
        item.component->juce::Component::setVisible(item.component->GetWantedVisible());
}

void LayoutAnimations::PackItems(int main,
                                 const std::function<void(SmartComponent*, int, int, int, int)>& place,
                                 const char* where)
{
    const int layoutWidth = mHorizontal ? main : mLayoutComponent->getWidth();
    const int layoutHeight = mHorizontal ? mLayoutComponent->getHeight() : main;
    mLayoutComponent->GetMainDrawable().SetBounds(juce::Rectangle<float>(
        0.0f, 0.0f, static_cast<float>(layoutWidth), static_cast<float>(layoutHeight)));
    int toolbarOffset = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        if (mHorizontal)
            mLayoutComponent->StoreChildLayout(component, toolbarOffset, component->getY(),
                                               component->getWidth(), component->getHeight());
        else
            mLayoutComponent->StoreChildLayout(component, component->getX(), toolbarOffset,
                                               component->getWidth(), component->getHeight());
        if (component->GetWantedVisible() && component->getName() == kToolbarFileName)
            toolbarOffset += MainSize(*component);
    }
    SetLayoutSize(layoutWidth, layoutHeight);
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        if (mHorizontal)
            place(component, position, component->getY(), component->getWidth(), component->getHeight());
        else
            place(component, component->getX(), position, component->getWidth(), component->getHeight());
        if (!component->GetWantedVisible())
            continue;
        position += MainSize(*component);
        QUENMAR_LOG(kGuiCategory, LogLevel::Error, ::Quenmar::LocatedPrefix{__FILE__, __LINE__, where},
                    mHorizontal ? "update width of layout " : "update height of layout ", position,
                    " by adding component ", component->getName().toStdString());
    }
}

std::unique_ptr<AnimatedLayout> AnimatedLayout::Create(const Node& element, const std::string& title,
                                                       DeclarativeUI::SShared& registry)
{
    auto layout = std::make_unique<AnimatedLayout>(title, GetLayoutAttribute(element, title, registry));
    for (const Node* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag = TagOf(*child);
        if (tag != kItemTag)
            throw CException("[LAYOUT] Unknown node " + tag,
                             "Quenmar::JuceQuenmarLib::AnimatedLayout::Create", __LINE__);
        std::string itemTitle;
        layout->ReadItemTiming(*child, itemTitle);
    }
    return layout;
}

void AnimatedLayout::ResizeLayout(SmartComponent* changed)
{
    if (mLayoutComponent == nullptr || changed == nullptr)
        return;
    const int main = mHorizontal ? GetLayoutWidth() : GetLayoutHeight();
    PackItems(
        main,
        [this](SmartComponent* component, int x, int y, int w, int h) { PlaceItem(component, x, y, w, h); },
        "ResizeLayout");
    // Nothing moves: a hide the veto held back would otherwise wait for a
    // run of moves that never comes.
    if (mTabbedGroup != nullptr && mAnimations.empty())
        ApplyRequestedVisibility();
}

void AnimatedLayout::PlaceItem(SmartComponent* component, int x, int y, int width, int height)
{
    if (component->getBounds() == juce::Rectangle<int>(x, y, width, height))
        return;
    const int index = IndexOfItemNamed(*component);
    if (index <= 0 || !component->isVisible() || mInitialising)
    {
        component->setBounds(x, y, width, height);
        return;
    }
    component->setSize(width, height);
    LayoutAnimation animation;
    animation.fromX = component->getX();
    animation.fromY = component->getY();
    animation.toX = x;
    animation.toY = y;
    animation.itemIndex = index;
    StartAnimation(animation);
}

} // namespace Quenmar::JuceQuenmarLib
