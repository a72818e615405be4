#include "DeclarativeUI/Layout/Flex.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>

#include "DeclarativeUI/Layout/Easing.h"
#include "DeclarativeUI/Layout/ResolutionChangeSource.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "math/ArithmeticExpression.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr const char* kListenerSuffix = "_Listener";
constexpr const char* kParamAttribute = "param";
constexpr const char* kHorizontalAlign = "horizontal-align";
constexpr const char* kVerticalAlign = "vertical-align";
constexpr const char* kAlignContent = "align-content";
constexpr const char* kAlignItems = "align-items";
constexpr const char* kWrap = "wrap";
constexpr const char* kReverse = "reverse";
constexpr const char* kIgnoreVisibleState = "ignore-visible-state";
constexpr const char* kIgnoreOwnVisibleState = "ignore-own-visible-state";
constexpr const char* kForceScaleResize = "force-scale-resize";
constexpr const char* kAdaptToChildrenLength = "adapt-to-children-length";
constexpr const char* kAnimateResize = "animate-resize";
constexpr const char* kAnimationDuration = "animation-duration";
constexpr const char* kEasingTypeAttribute = "easing-type";
constexpr const char* kFramesPerSecond = "animation-frames-per-second";
constexpr const char* kDefaultEasingName = "OutCubic";
constexpr int kIntMaximum = 2147483647;
constexpr int kMillisecondsPerSecond = 1000;
/// A relative size this close to 1 fills the container.
constexpr double kWholeTolerance = 0.0001;
constexpr double kRoundHalf = 0.5;
/// JUCE's "not assigned" size and the column direction's first value.
constexpr float kNotAssigned = -1.0f;
constexpr std::int32_t kColumn = static_cast<std::int32_t>(juce::FlexBox::Direction::column);
constexpr std::int32_t kHorizontalDirections = 2;

using WordTable = std::map<std::string, int>;

const WordTable& JustifyWords()
{
    static const WordTable table{{"flex-start", 0},    {"flex-end", 1},     {"center", 2},
                                 {"space-between", 3}, {"space-around", 4}, {"space-evenly", 5}};
    return table;
}
const WordTable& AlignContentWords()
{
    static const WordTable table{{"stretch", 0}, {"flex-start", 1},    {"flex-end", 2},
                                 {"center", 3},  {"space-between", 4}, {"space-around", 5}};
    return table;
}
const WordTable& AlignItemsWords()
{
    static const WordTable table{{"stretch", 0}, {"flex-start", 1}, {"flex-end", 2}, {"center", 3}};
    return table;
}
const WordTable& WrapWords()
{
    static const WordTable table{{"no-wrap", 0}, {"wrap", 1}, {"wrapReverse", 2}};
    return table;
}

/// The axis table, by direction then wrap.
constexpr std::array<Flex::AxisInfo, 12> kAxisTable{{
    {0, 0, true, false},
    {0, 1, true, true},
    {0, 2, false, true},
    {2, 0, true, true},
    {2, 1, true, false},
    {2, 2, false, false},
    {1, 0, false, false},
    {1, 1, true, false},
    {1, 2, false, true},
    {3, 0, false, true},
    {3, 1, true, false},
    {3, 2, false, false},
}};

int ReadWord(const XMLUtils::Node* element, const XMLUtils::Node* style, SShared& shared,
             const char* attribute, const char* defaultWord, const WordTable& table)
{
    const std::string word = XMLUtils::ResolveConstants(
        shared, XMLUtils::GetStringAttribute(attribute, element, style, defaultWord));
    const auto found = table.find(word);
    if (found == table.end())
        QUENMAR_THROW(std::string(attribute) + ": '" + word + "' doesn't exist.");
    return found->second;
}

float ScaledOrUnset(std::int32_t value, float scale)
{
    return value == -1 ? kNotAssigned : static_cast<float>(value) * scale;
}

/// A margin never set (-1) is no margin: a negative margin would overlap neighbours.
float ScaledMargin(std::int32_t value, float scale)
{
    return value < 0 ? 0.0f : static_cast<float>(value) * scale;
}

} // namespace

Flex::Flex(const std::string& name) : SmartComponent(name), ISmartComponentListener(name + kListenerSuffix)
{
    mFlexBox.flexDirection = juce::FlexBox::Direction::row;
    mFlexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mFlexBox.alignContent = juce::FlexBox::AlignContent::flexStart;
    mFlexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    mFlexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    mAxisInfo = kAxisTable.front();
}

Flex::~Flex()
{
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        GetSmartChildAt(i)->RemoveListener(this);
    mFlexBox.items.clear();
    stopTimer();
}

std::unique_ptr<Flex> Flex::Create(const Node* element, const std::string& name, SShared& shared,
                                   bool horizontal)
{
    // Read as every widget creator does, so a bad binding fails the same way;
    // the container keeps nothing of it.
    ParametersAttributes::Parse(*element, name, shared, kParamAttribute);
    const Node* style = shared.GetPredefinedStyleNode(element);
    auto flex = std::make_unique<Flex>(name);
    flex->ReadFlexAttributes(element, shared, style, horizontal);
    return flex;
}

void Flex::ReadFlexAttributes(const Node* element, SShared& shared, const Node* style, bool horizontal)
{
    const auto& constants = shared.GetDoubleConstants();
    mFlexBox.justifyContent = static_cast<juce::FlexBox::JustifyContent>(
        ReadWord(element, style, shared, horizontal ? kHorizontalAlign : kVerticalAlign, "flex-start",
                 JustifyWords()));
    mFlexBox.alignContent = static_cast<juce::FlexBox::AlignContent>(
        ReadWord(element, style, shared, kAlignContent, "flex-start", AlignContentWords()));
    mFlexBox.alignItems = static_cast<juce::FlexBox::AlignItems>(
        ReadWord(element, style, shared, kAlignItems, "stretch", AlignItemsWords()));
    mFlexBox.flexWrap =
        static_cast<juce::FlexBox::Wrap>(ReadWord(element, style, shared, kWrap, "no-wrap", WrapWords()));
    mIgnoreVisibleState =
        XMLUtils::GetBoolAttribute(kIgnoreVisibleState, element, style, mIgnoreVisibleState, constants);
    mIgnoreOwnVisibleState =
        XMLUtils::GetBoolAttribute(kIgnoreOwnVisibleState, element, style, mIgnoreOwnVisibleState, constants);
    mForceChildrenScaleResize =
        XMLUtils::GetBoolAttribute(kForceScaleResize, element, style, mForceChildrenScaleResize, constants);
    const int reverse = XMLUtils::GetBoolAttribute(kReverse, element, style, false, constants) ? 1 : 0;
    mFlexBox.flexDirection =
        static_cast<juce::FlexBox::Direction>(horizontal ? reverse : kHorizontalDirections + reverse);
    if (const auto* adapt = XMLUtils::FindAttribute(kAdaptToChildrenLength, element, style))
        mAdaptToChildrenLength = XMLUtils::Detail::Evaluate(adapt, constants) != 0.0;
    mAnimateResize = XMLUtils::GetBoolAttribute(kAnimateResize, element, style, mAnimateResize, constants);
    mAnimationDurationMs = XMLUtils::GetIntAttributeWithMax(kAnimationDuration, element, style,
                                                            kXmlAnimationDurationMs, constants, kIntMaximum);
    mEasingType = Easing::GetTypeFromName(XMLUtils::ResolveConstants(
        shared, XMLUtils::GetStringAttribute(kEasingTypeAttribute, element, style, kDefaultEasingName)));
    mAnimationFramesPerSecond = XMLUtils::GetIntAttributeWithMax(
        kFramesPerSecond, element, style, mAnimationFramesPerSecond, constants, kIntMaximum);
}

Flex::AxisInfo Flex::FindAxisInfo(std::int32_t direction, std::int32_t wrap)
{
    for (const AxisInfo& row : kAxisTable)
    {
        if (row.mDirection == direction && row.mWrap == wrap)
            return row;
    }
    return kAxisTable.front();
}

bool Flex::IsColumn() const
{
    return Direction() >= kColumn;
}

bool Flex::UsesComponentScale(const SmartComponent& child) const
{
    return (mForceChildrenScaleResize && child.mForceScaleResize) ||
           child.GetResizeMode() == kResizeUsingScale;
}

int Flex::ItemLength(const SmartChildRecord& record, bool width) const
{
    const SmartComponent& child = *record.mChild;
    const int own = width ? getWidth() : getHeight();
    if (width ? mItemsFillWidth : mItemsFillHeight)
        return own;
    const double relative = width ? record.mRelative.mW : record.mRelative.mH;
    if (std::fabs(relative - 1.0) < kWholeTolerance)
        return own;
    const double unscaled = width ? record.mUnscaled.mW : record.mUnscaled.mH;
    if (UsesComponentScale(child))
        return static_cast<int>(GetComponentScale() * unscaled + kRoundHalf);
    if (child.GetResizeMode() == kResizeUsingDesktopScale)
        return static_cast<int>((GetRenderScale() * unscaled + 1.0) * kRoundHalf);
    return static_cast<int>(own * relative + kRoundHalf);
}

int Flex::ItemWidth(const SmartChildRecord& record) const
{
    return ItemLength(record, true);
}

int Flex::ItemHeight(const SmartChildRecord& record) const
{
    return ItemLength(record, false);
}

juce::FlexItem Flex::MakeFlexItem(const SmartChildRecord& record) const
{
    SmartComponent& child = *record.mChild;
    juce::FlexItem item;
    item.order = child.mFlexOrder;
    item.flexGrow = 0.0f;
    item.flexShrink = 1.0f;
    item.flexBasis = 0.0f;
    if (child.mFlex >= 0)
    {
        item.flexGrow = static_cast<float>(child.mFlex);
        if (IsColumn())
            item.width = static_cast<float>(ItemWidth(record));
        else
            item.height = static_cast<float>(ItemHeight(record));
    }
    else
    {
        item.width = static_cast<float>(ItemWidth(record));
        item.height = static_cast<float>(ItemHeight(record));
    }
    float scale = 1.0f;
    if (UsesComponentScale(child))
        scale = GetComponentScale();
    else if (child.GetResizeMode() == kResizeUsingDesktopScale)
        scale = getDesktopScaleFactor();
    item.minWidth = ScaledOrUnset(child.mMinWidth, scale);
    item.maxWidth = ScaledOrUnset(child.mMaxWidth, scale);
    item.minHeight = ScaledOrUnset(child.mMinHeight, scale);
    item.maxHeight = ScaledOrUnset(child.mMaxHeight, scale);
    item.margin = juce::FlexItem::Margin(
        ScaledMargin(child.mFlexMarginTop, scale), ScaledMargin(child.mFlexMarginRight, scale),
        ScaledMargin(child.mFlexMarginBottom, scale), ScaledMargin(child.mFlexMarginLeft, scale));
    item.alignSelf = static_cast<juce::FlexItem::AlignSelf>(child.mAlignSelf);
    item.associatedComponent = &child;
    return item;
}

void Flex::Layout()
{
    if (!mInitialised || mInLayout || !(isVisible() || mIgnoreOwnVisibleState) || mAnimating)
        return;
    mInLayout = true;
    mFlexBox.items.clear();
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
    {
        const SmartChildRecord* record = GetSmartChildRecord(GetSmartChildAt(i));
        if (record != nullptr && (mIgnoreVisibleState || record->mChild->isVisible()))
            mFlexBox.items.add(MakeFlexItem(*record));
    }
    juce::Rectangle<float> box(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    if (mAdaptToChildrenLength)
    {
        if (mAxisInfo.mMeasureVertically)
            box.setHeight(static_cast<float>(mProbeLength));
        else
            box.setWidth(static_cast<float>(mProbeLength));
    }
    mFlexBox.performLayout(box);
    if (mAdaptToChildrenLength)
    {
        const int content = ComputeContentLength();
        const int current = mAxisInfo.mMeasureVertically ? getHeight() : getWidth();
        if (content != current)
        {
            if (mAnimateResize && mRootView != nullptr && !RootIsChangingResolution())
                StartAnimation(content, current);
            else
                SetLength(content);
        }
    }
    UpdateDrawableBounds();
    SetRotation(GetRotation());
    // The flag is cleared first: a slot of the size signals may lay out again.
    mInLayout = false;
    EmitSizeSignals();
}

int Flex::ComputeContentLength() const
{
    const auto& items = mFlexBox.items;
    if (items.isEmpty())
        return 1;
    const bool vertical = mAxisInfo.mMeasureVertically;
    if (Wrap() == static_cast<std::int32_t>(juce::FlexBox::Wrap::noWrap))
    {
        const juce::FlexItem& item =
            mAxisInfo.mMeasureFromLast ? items.getReference(items.size() - 1) : items.getReference(0);
        const juce::Rectangle<int> bounds = item.associatedComponent->getBounds();
        if (vertical)
            return bounds.getBottom() + static_cast<int>(item.margin.bottom) + 1;
        return bounds.getRight() + static_cast<int>(item.margin.right) + 1;
    }
    int largest = 0;
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
    {
        const SmartComponent& child = *GetSmartChildAt(i);
        if (!mIgnoreVisibleState && !child.isVisible())
            continue;
        const int end = vertical ? child.getBottom() + child.mFlexMarginBottom
                                 : child.getRight() + child.mFlexMarginRight;
        largest = std::max(largest, end);
    }
    return largest + 1;
}

void Flex::SetLength(int length)
{
    if (SmartComponent* ancestor = FindSmartAncestor())
    {
        if (mAxisInfo.mMeasureVertically)
            ancestor->StoreChildLayout(this, getX(), getY(), getWidth(), length);
        else
            ancestor->StoreChildLayout(this, getX(), getY(), length, getHeight());
    }
    if (mAxisInfo.mMeasureVertically)
        SetHeight(length);
    else
        SetWidth(length);
}

std::int64_t Flex::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Flex::RootIsChangingResolution() const
{
    return mRootView != nullptr && mRootView->IsChangingResolution();
}

void Flex::StartAnimation(int target, int start)
{
    if (mAnimating)
        return;
    mAnimating = true;
    mAnimationProgress = 0.0;
    mAnimationDelta = target - start;
    mAnimationTarget = target;
    mAnimationStart = start;
    mAnimationLastTickMs = static_cast<std::int32_t>(NowMs());
    mAnimationStep = mAnimationDurationMs > 0 ? 1.0 / mAnimationDurationMs : 1.0;
    mAnimationGrowing = target > start;
    if (mAnimationFramesPerSecond > 0)
        startTimer(kMillisecondsPerSecond / mAnimationFramesPerSecond);
    else
        stopTimer();
}

void Flex::StopAnimation()
{
    mAnimating = false;
    stopTimer();
}

void Flex::timerCallback()
{
    const auto now = static_cast<std::int32_t>(NowMs());
    const std::int32_t elapsed = now - mAnimationLastTickMs;
    mAnimationLastTickMs = now;
    mAnimationProgress = std::min(1.0, mAnimationProgress + elapsed * mAnimationStep);
    const float eased = Easing::Apply(static_cast<float>(mAnimationProgress), mEasingType);
    const int length = static_cast<int>(eased * static_cast<float>(mAnimationDelta)) + mAnimationStart;
    SetLength(length);
    if ((mAnimationGrowing && length >= mAnimationTarget) ||
        (!mAnimationGrowing && length <= mAnimationTarget))
        StopAnimation();
}

void Flex::InitAfterAllGUILoaded()
{
    SelectAxisInfo();
    mInitialised = true;
    // The root view sits anywhere above: under the host's window, or above
    // the component a secondary view was built into.
    mRootView = findParentComponentOfClass<ResolutionChangeSource>();
    Layout();
}

void Flex::RefreshForDisplay()
{
    Layout();
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
        GetSmartChildAt(i)->RefreshForDisplay();
}

void Flex::setVisible(bool shouldBeVisible)
{
    const bool wasVisible = isVisible();
    SmartComponent::setVisible(shouldBeVisible);
    if (shouldBeVisible != wasVisible)
        Layout();
}

void Flex::PropagateVisibility(bool showing)
{
    const bool wasShowing = isShowing();
    SmartComponent::PropagateVisibility(showing);
    if (showing != wasShowing)
        Layout();
}

SmartComponent* Flex::AddSmartChild(std::unique_ptr<SmartComponent> child)
{
    if (child)
        child->AddListener(this);
    return SmartComponent::AddSmartChild(std::move(child));
}

void Flex::RemoveSmartChild(SmartComponent* child)
{
    if (child != nullptr)
        child->RemoveListener(this);
    SmartComponent::RemoveSmartChild(child);
    Layout();
}

std::unique_ptr<SmartComponent> Flex::ReleaseSmartChild(const std::string& name)
{
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
    {
        const SmartComponent* child = GetSmartChildAt(i);
        const SmartChildRecord* record = GetSmartChildRecord(child);
        if (record != nullptr && record->mName == name)
        {
            GetSmartChildAt(i)->RemoveListener(this);
            break;
        }
    }
    std::unique_ptr<SmartComponent> released = SmartComponent::ReleaseSmartChild(name);
    Layout();
    return released;
}

void Flex::DeleteSmartChild(SmartComponent* child)
{
    if (child != nullptr)
        child->RemoveListener(this);
    SmartComponent::DeleteSmartChild(child);
    // The listener was removed first, so the deletion is not reported: the
    // remaining children close the gap here.
    Layout();
}

void Flex::DeleteAllSmartChildren()
{
    while (GetSmartChildCount() > 0)
        DeleteSmartChild(GetSmartChildAt(0));
}

void Flex::onSmartComponentResized(SmartComponent* /*component*/)
{
    if (mInLayout)
        return;
    StopAnimation();
    Layout();
}

void Flex::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    StopAnimation();
    Layout();
}

void Flex::onSmartComponentVisibilityChanged(SmartComponent* /*component*/, bool /*showing*/)
{
    if (mIgnoreVisibleState)
        return;
    StopAnimation();
    Layout();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
