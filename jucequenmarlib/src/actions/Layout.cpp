#include "actions/Layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"
#include "DeclarativeCore/BuilderConstants.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/SignalConnector.h"
#include "DeclarativeCore/UIBuilderUtils.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "actions/ActionSupport.h"
#include "actions/TabbedGroup.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

using Node = rapidxml::xml_node<>;
using DeclarativeUI::SmartComponent;

constexpr const char* kGuiCategory = "gui";
constexpr const char* kItemTag = "smartcomponent";
constexpr const char* kTitleAttribute = "title";

/// Flags the layout sets for the length of a call: placing and resizing
/// notify the layout again synchronously.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~FlagScope() { mFlag = mWas; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

std::string TagOf(const Node& element)
{
    return std::string(element.name(), element.name_size());
}

bool Has(const Node& element, const char* name)
{
    return XMLUtils::FindAttribute(name, &element, nullptr) != nullptr;
}

int EvaluateInt(const Node& element, const char* name, DeclarativeUI::SShared& registry)
{
    const double value = XMLUtils::Detail::Evaluate(XMLUtils::FindAttribute(name, &element, nullptr),
                                                    registry.GetDoubleConstants());
    return static_cast<int>(value);
}

TabbedGroup* FindTabbedGroup(DeclarativeUI::SShared& registry, const std::string& name)
{
    const auto found = registry.GetActions().find(name);
    if (found == registry.GetActions().end() || found->second == nullptr)
        return nullptr;
    return dynamic_cast<TabbedGroup*>(found->second->GetSignalsPart());
}

LayoutItem ReadItem(const Node& child, const LayoutAttributes& layout, DeclarativeUI::SShared& registry)
{
    const std::string title = XMLUtils::GetRequiredAttribute(registry, kTitleAttribute, &child, nullptr, "");
    LayoutItem item;
    item.component = layout.layoutComponent->FindChild(title, false);
    if (item.component == nullptr)
        QUENMAR_THROW("The layout child component " + title +
                      " has not been found. Must be a DIRECT child of layout component " +
                      layout.layoutComponent->getName().toStdString());
    if (Has(child, "fixed-length"))
        item.fixed = XMLUtils::GetPlainBoolAttribute("fixed-length", &child, nullptr, false);
    else if (Has(child, "fixed-width"))
    {
        if (!layout.horizontal)
            QUENMAR_THROW(
                "Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length "
                "instead of fixed-width or fixed-height.");
        item.fixed = XMLUtils::GetPlainBoolAttribute("fixed-width", &child, nullptr, false);
    }
    else if (Has(child, "fixed-height"))
    {
        if (layout.horizontal)
            QUENMAR_THROW(
                "Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length "
                "instead of fixed-width or fixed-height.");
        item.fixed = XMLUtils::GetPlainBoolAttribute("fixed-height", &child, nullptr, false);
    }
    if (item.fixed)
    {
        item.forceUpdate = XMLUtils::GetPlainBoolAttribute("force-update", &child, nullptr, false);
        item.neverResize = XMLUtils::GetPlainBoolAttribute("never-resize", &child, nullptr, false);
    }
    if (Has(child, "min-length"))
        item.minLength = EvaluateInt(child, "min-length", registry);
    if (Has(child, "max-length"))
        item.maxLength = EvaluateInt(child, "max-length", registry);
    else if (Has(child, "min-width"))
    {
        if (!layout.horizontal)
            QUENMAR_THROW("Can't have items with min-width in a vertical layout. Prefer to use min-length "
                          "instead of min-width or min-height.");
        (void)EvaluateInt(child, "min-width", registry);
        item.minLength = std::stoi(XMLUtils::GetStringAttribute("min-width", &child, nullptr, ""));
    }
    else if (Has(child, "min-height"))
    {
        if (layout.horizontal)
            QUENMAR_THROW(
                "Can't have items with min-height in an horizontal layout. Prefer to use min-length "
                "instead of min-width or min-height.");
        item.minLength = EvaluateInt(child, "min-height", registry);
    }
    item.keepRatio = XMLUtils::GetPlainBoolAttribute("keep-ratio", &child, nullptr, false);
    if (item.keepRatio && (item.fixed || item.minLength > 0))
        QUENMAR_THROW("Layout item  " + title +
                      ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")");
    item.length =
        static_cast<float>(layout.horizontal ? item.component->getWidth() : item.component->getHeight());
    return item;
}

} // namespace

LayoutAttributes Layout::GetLayoutAttribute(const Node& element, const std::string& /*title*/,
                                            DeclarativeUI::SShared& registry)
{
    LayoutAttributes attributes;
    if (registry.IsHosted() && XMLUtils::GetPlainBoolAttribute("ignore-if-hosted", &element, nullptr, false))
        return attributes;
    std::string name(DeclarativeUI::kRootComponentName);
    ActionSupport::ReadResolved(registry, "component", element, name);
    attributes.layoutComponent = ActionSupport::FindComponent(registry, name);
    if (attributes.layoutComponent == nullptr)
        QUENMAR_THROW("The layout component " + name + " has not been found.");
    std::string groupName;
    if (ActionSupport::ReadResolved(registry, "tabbed-group", element, groupName))
    {
        attributes.tabbedGroup = FindTabbedGroup(registry, groupName);
        if (attributes.tabbedGroup == nullptr)
            QUENMAR_THROW("[LAYOUT] The tabbed group " + groupName + " has not been found.");
    }
    const auto& constants = registry.GetDoubleConstants();
    attributes.horizontal = XMLUtils::GetBoolAttribute("horizontal", &element, nullptr, false, constants);
    attributes.listenComps = XMLUtils::GetPlainBoolAttribute("listen-comps", &element, nullptr, true);
    if (XMLUtils::GetBoolAttribute("fixed-height", &element, nullptr, false, constants))
        attributes.fixedHeight = attributes.layoutComponent->getHeight();
    if (XMLUtils::GetBoolAttribute("fixed-width", &element, nullptr, false, constants))
        attributes.fixedWidth = attributes.layoutComponent->getWidth();
    DeclarativeUI::UIBuilderUtils::ForEachChildExpanded(
        element, registry, "",
        [&](Node& child)
        {
            const std::string tag = TagOf(child);
            if (tag == "group" || tag == "replace")
                return;
            if (tag != kItemTag)
                QUENMAR_THROW("[LAYOUT] Unknown node " + tag);
            attributes.items.push_back(ReadItem(child, attributes, registry));
        },
        0);
    return attributes;
}

Layout::Layout(const std::string& title, const LayoutAttributes& attributes)
    : ISmartComponentListener(title), mHorizontal(attributes.horizontal),
      mFixedHeight(attributes.fixedHeight), mFixedWidth(attributes.fixedWidth),
      mListenComps(attributes.listenComps), mLayoutComponent(attributes.layoutComponent),
      mItems(attributes.items), mTabbedGroup(attributes.tabbedGroup)
{
    for (LayoutItem& item : mItems)
    {
        item.component->SetResizeMode(SmartComponent::kResizeNone);
        item.component->AddListener(this);
    }
    if (mLayoutComponent != nullptr)
        mLayoutComponent->AddListener(this);
    RegisterSlot<>(kResizeLayoutSlot, std::function<void()>([this] { ResizeLayout(mLayoutComponent); }));
    RegisterSlot<int>(kResizeEndSlot,
                      std::function<void(int)>(
                          [this](int index)
                          {
                              if (index >= 0 && index < static_cast<int>(mItems.size()))
                                  ResizeLayout(mItems[static_cast<std::size_t>(index)].component);
                          }));
}

Layout::~Layout()
{
    StopListening();
}

void Layout::StopListening()
{
    for (LayoutItem& item : mItems)
        item.component->RemoveListener(this);
    if (mLayoutComponent != nullptr)
        mLayoutComponent->RemoveListener(this);
}

int Layout::MainSize(const SmartComponent& component) const
{
    return mHorizontal ? component.getWidth() : component.getHeight();
}

int Layout::CrossSize(const SmartComponent& component) const
{
    return mHorizontal ? component.getHeight() : component.getWidth();
}

int Layout::DeclaredMainSize(const SmartComponent& component) const
{
    return mHorizontal ? component.mDeclaredBounds.getWidth() : component.mDeclaredBounds.getHeight();
}

float Layout::ShownLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.component->GetWantedVisible())
            sum += item.length;
    return sum;
}

void Layout::ResetFixedLength(LayoutItem& item) const
{
    item.length = item.neverResize ? static_cast<float>(MainSize(*item.component))
                                   : static_cast<float>(DeclaredMainSize(*item.component)) *
                                         item.component->GetComponentScale();
}

int Layout::IndexOfItemNamed(const SmartComponent& component) const
{
    for (std::size_t index = 0; index < mItems.size(); ++index)
        if (mItems[index].component->getName() == component.getName())
            return static_cast<int>(index);
    return -1;
}

void Layout::RecordAndPlace(SmartComponent* component, int x, int y, int width, int height)
{
    mLayoutComponent->StoreChildLayout(component, x, y, width, height);
    PlaceItem(component, x, y, width, height);
}

void Layout::onAllGUILoaded()
{
    FlagScope initialising(mInitialising);
    if (mTabbedGroup != nullptr)
    {
        DeclarativeUI::SignalConnector connector(*mTabbedGroup, *this);
        if (!connector.Connect(TabbedGroup::kChangeFinishedForComponentSignal, kResizeEndSlot))
            QUENMAR_THROW(std::string("Cannot connect signal ") +
                          TabbedGroup::kChangeFinishedForComponentSignal + " from tabbed group (" +
                          mTabbedGroup->GetListenerName() + ") to slot " + kResizeEndSlot + " for layout (" +
                          GetListenerName() + ")");
    }
    for (LayoutItem& item : mItems)
        item.length = static_cast<float>(MainSize(*item.component));
    if (mLayoutComponent == nullptr)
        return;
    const int fixed = FixedMainSize();
    const int main = fixed > 0 ? fixed : static_cast<int>(ShownLengthSum());
    if (mHorizontal)
        mLayoutComponent->SetSize(main, mLayoutComponent->getHeight());
    else
        mLayoutComponent->SetSize(mLayoutComponent->getWidth(), main);
    ResizeLayout(mLayoutComponent);
    ArrangeItems(true);
}

void Layout::onSmartComponentResized(SmartComponent* component)
{
    if (!mListenComps || component == nullptr)
        return;
    for (LayoutItem& item : mItems)
        if (item.fixed)
            item.length = (item.forceUpdate || item.neverResize)
                              ? static_cast<float>(MainSize(*item.component))
                              : static_cast<float>(DeclaredMainSize(*item.component)) *
                                    item.component->GetComponentScale();
    if (component == mLayoutComponent)
    {
        ArrangeItems(true);
        if (mHorizontal && mFixedWidth >= 0)
        {
            mFixedWidth = component->getWidth();
            return;
        }
        if (!mHorizontal && mFixedHeight >= 0)
        {
            mFixedHeight = component->getHeight();
            return;
        }
        if (mResizing)
            return;
        FlagScope resizing(mResizing);
        const int main = static_cast<int>(ShownLengthSum());
        if (mHorizontal)
            component->SetSize(main, component->getHeight());
        else
            component->SetSize(component->getWidth(), main);
        return;
    }
    if (mArranging || mResizing)
        return;
    const auto found =
        std::find_if(mItems.begin(), mItems.end(),
                     [component](const LayoutItem& item) { return item.component == component; });
    if (found != mItems.end())
        ResizeChangedItem(*found, *component);
}

void Layout::ResizeChangedItem(LayoutItem& item, SmartComponent& component)
{
    const auto newLength = static_cast<float>(MainSize(component));
    if (FixedMainSize() < 0)
        item.length = newLength;
    else
    {
        float total = 0.0f;
        for (const LayoutItem& each : mItems)
            total += each.length;
        const float old = item.length;
        const float target = std::clamp(newLength, 0.0f, std::max(0.0f, total - 1.0f));
        const float delta = target - old;
        const float others = total - old;
        item.length += delta;
        for (LayoutItem& each : mItems)
            if (&each != &item && !each.fixed && others != 0.0f)
                each.length -= each.length * delta / others;
        ArrangeItems(false);
    }
    ResizeLayout(&component);
}

bool Layout::canSmartComponentChangeVisibility(SmartComponent* component, bool /*visible*/)
{
    if (mTabbedGroup == nullptr && mListenComps)
        Layout::onSmartComponentResized(component);
    return true;
}

void Layout::onSmartComponentDeleted(SmartComponent* component)
{
    for (LayoutItem& item : mItems)
        if (item.component != component)
            item.component->RemoveListener(this);
    if (mLayoutComponent != nullptr && mLayoutComponent != component)
        mLayoutComponent->RemoveListener(this);
    mItems.clear();
    mLayoutComponent = nullptr;
}

void Layout::ArrangeItems(bool stretch)
{
    if (mLayoutComponent == nullptr)
        return;
    FlagScope arranging(mArranging);
    const auto available = static_cast<float>(MainSize(*mLayoutComponent));
    const int cross = CrossSize(*mLayoutComponent);
    float excess = ShownLengthSum() - available;
    float flexSum = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool shown = item.component->GetWantedVisible();
        if (item.keepRatio)
        {
            const int itemCross = CrossSize(*item.component);
            const float old = item.length;
            if (itemCross == cross)
                continue;
            if (cross != 0)
                item.length = itemCross != 0
                                  ? static_cast<float>(cross) * item.length / static_cast<float>(itemCross)
                                  : static_cast<float>(cross) * item.length;
            else
                item.length = item.length / static_cast<float>(itemCross);
            if (shown)
                excess += item.length - old;
        }
        else if (item.fixed)
            ResetFixedLength(item);
        else if (shown)
            flexSum += item.length;
    }
    const float space = std::max(0.0f, flexSum - std::min(flexSum, excess));
    for (LayoutItem& item : mItems)
    {
        if (item.fixed || item.keepRatio)
            continue;
        if (flexSum >= 1.0f)
            item.length = space >= 1.0f ? item.length * space / flexSum : item.length / flexSum;
        else if (space >= 1.0f)
            item.length *= space;
    }
    float carry = 0.0f;
    float total = 0.0f;
    float position = 0.0f;
    for (LayoutItem& item : mItems)
    {
        float placed = item.length;
        if (!item.fixed && !item.keepRatio)
        {
            const float scale = item.component->GetComponentScale();
            placed = std::round(item.length + carry);
            placed = std::max(placed, static_cast<float>(item.minLength) * scale);
            placed = std::min(placed, static_cast<float>(item.maxLength) * scale);
            placed = std::trunc(placed);
            if (mFixedHeight == 0 && mFixedWidth == 0)
                item.length = placed;
        }
        const int itemCross = stretch ? cross : CrossSize(*item.component);
        const auto at = static_cast<int>(position);
        const auto length = static_cast<int>(placed);
        if (mHorizontal)
            RecordAndPlace(item.component, at, 0, length, itemCross);
        else
            RecordAndPlace(item.component, 0, at, itemCross, length);
        if (item.component->GetWantedVisible())
        {
            total += item.length;
            position += static_cast<float>(MainSize(*item.component));
            carry = total - position;
        }
    }
}

void Layout::ResizeLayout(SmartComponent* changed)
{
    if (mLayoutComponent == nullptr || changed == nullptr)
        return;
    FlagScope resizing(mResizing);
    int largest = 0;
    for (const LayoutItem& item : mItems)
        if (item.component->isVisible())
            largest = std::max(largest, CrossSize(*item.component));
    if (largest == 0)
        largest = CrossSize(*mLayoutComponent);
    const int main = mHorizontal ? GetLayoutWidth() : GetLayoutHeight();
    const int width = mHorizontal ? main : largest;
    const int height = mHorizontal ? largest : main;
    mLayoutComponent->GetMainDrawable().SetBounds(
        juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        if (mHorizontal)
            RecordAndPlace(component, position, 0, component->getWidth(), mLayoutComponent->getHeight());
        else
            RecordAndPlace(component, 0, position, mLayoutComponent->getWidth(), component->getHeight());
        if (!component->GetWantedVisible())
            continue;
        position += MainSize(*component);
        QUENMAR_LOG(kGuiCategory, LogLevel::Info,
                    mHorizontal ? "update width of layout " : "update height of layout ", position,
                    " by adding component ", component->getName().toStdString());
    }
    SetLayoutSize(width, height);
}

void Layout::PlaceItem(SmartComponent* component, int x, int y, int width, int height)
{
    component->setBounds(x, y, width, height);
}

void Layout::SetLayoutSize(int width, int height)
{
    if (mHorizontal || mFixedHeight < 1)
        mLayoutComponent->SetSize(width, height);
}

int Layout::GetLayoutWidth() const
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    int size = 0;
    for (const LayoutItem& item : mItems)
    {
        if (mHorizontal && item.component->GetWantedVisible())
            size += item.component->getWidth();
        else if (!mHorizontal)
            size = std::max(size, item.component->getWidth());
    }
    return mHorizontal ? std::max(size, 1) : size;
}

int Layout::GetLayoutHeight() const
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    int size = 0;
    for (const LayoutItem& item : mItems)
    {
        if (!mHorizontal && item.component->GetWantedVisible())
            size += item.component->getHeight();
        else if (mHorizontal)
            size = std::max(size, item.component->getHeight());
    }
    return mHorizontal ? size : std::max(size, 1);
}

} // namespace Quenmar::JuceQuenmarLib
