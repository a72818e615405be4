#include "DeclarativeUI/AccessibilityLayer.h"

#include <algorithm>

#include "DeclarativeUI/SmartComponent.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{
/// Deeper nesting is refused, so that a layer placed inside itself cannot loop.
constexpr int kMaxNesting = 64;
} // namespace

AccessibilityLayer::~AccessibilityLayer()
{
    if (mParentLayer != nullptr)
    {
        auto& siblings = mParentLayer->mNestedLayers;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (AccessibilityLayer* nested : mNestedLayers)
        nested->mParentLayer = nullptr;
    for (SmartComponent* component : mComponents)
        if (component->GetAccessibilityLayer() == this)
            component->SetAccessibilityLayer(nullptr);
}

void AccessibilityLayer::Add(SmartComponent& component)
{
    if (AccessibilityLayer* previous = component.GetAccessibilityLayer();
        previous != nullptr && previous != this)
        previous->Remove(component);
    mComponents.push_back(&component);
    component.SetAccessibilityLayer(this);
}

bool AccessibilityLayer::InsertComponent(SmartComponent* component, int position)
{
    if (component == nullptr || position < 0 || position > static_cast<int>(mComponents.size()))
        return false;
    if (std::find(mComponents.begin(), mComponents.end(), component) != mComponents.end())
        throw CException("[AccessibilityLayer] The component " + component->getName().toStdString() +
                             " is already a child of " + mName,
                         "Quenmar::JuceQuenmarLib::DeclarativeUI::AccessibilityLayer::InsertComponent",
                         __LINE__);
    // A component is in one layer at a time (it leaves only the layer it records).
    if (AccessibilityLayer* previous = component->GetAccessibilityLayer();
        previous != nullptr && previous != this)
        previous->Remove(*component);
    mComponents.insert(mComponents.begin() + position, component);
    component->SetAccessibilityLayer(this);
    component->setWantsKeyboardFocus(true);
    return true;
}

void AccessibilityLayer::Remove(const SmartComponent& component)
{
    mComponents.erase(std::remove(mComponents.begin(), mComponents.end(), &component), mComponents.end());
    if (mCurrent == &component)
        mCurrent = nullptr;
}

void AccessibilityLayer::AddNestedLayer(AccessibilityLayer& layer)
{
    for (const AccessibilityLayer* up = this; up != nullptr; up = up->mParentLayer)
        if (up == &layer)
            return;
    if (layer.mParentLayer != nullptr)
    {
        auto& siblings = layer.mParentLayer->mNestedLayers;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &layer), siblings.end());
    }
    layer.mParentLayer = this;
    mNestedLayers.push_back(&layer);
}

void AccessibilityLayer::AppendFocusOrder(std::vector<SmartComponent*>& order, int depth) const
{
    if (depth > kMaxNesting)
        return;
    order.insert(order.end(), mComponents.begin(), mComponents.end());
    for (const AccessibilityLayer* nested : mNestedLayers)
        nested->AppendFocusOrder(order, depth + 1);
}

std::vector<SmartComponent*> AccessibilityLayer::GetFocusOrder() const
{
    std::vector<SmartComponent*> order;
    AppendFocusOrder(order, 0);
    return order;
}

const AccessibilityLayer& AccessibilityLayer::NavigationScope() const
{
    const AccessibilityLayer* scope = this;
    while (!scope->mKeepFocus && scope->mParentLayer != nullptr)
        scope = scope->mParentLayer;
    return *scope;
}

SmartComponent* AccessibilityLayer::GetNext(const SmartComponent& from, bool forward) const
{
    if (std::find(mComponents.begin(), mComponents.end(), &from) == mComponents.end())
        return nullptr;
    const AccessibilityLayer& scope = NavigationScope();
    const std::vector<SmartComponent*> order = scope.GetFocusOrder();
    const auto found = std::find(order.begin(), order.end(), &from);
    if (found == order.end())
        return nullptr;
    if (forward)
    {
        if (std::next(found) != order.end())
            return *std::next(found);
        return scope.mKeepFocus ? order.front() : nullptr;
    }
    if (found != order.begin())
        return *std::prev(found);
    return scope.mKeepFocus ? order.back() : nullptr;
}

SmartComponent* AccessibilityLayer::GetFirstComponent() const
{
    if (mFirstLayer != nullptr && mFirstLayer != this)
        return mFirstLayer->GetFirstComponent();
    if (!mComponents.empty())
        return mComponents.front();
    const std::vector<SmartComponent*> order = GetFocusOrder();
    return order.empty() ? nullptr : order.front();
}

SmartComponent* AccessibilityLayer::GetComponentForKey(const juce::KeyPress& key) const
{
    return mShortcutLookup != nullptr ? mShortcutLookup->FindShortcutTarget(key) : nullptr;
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
