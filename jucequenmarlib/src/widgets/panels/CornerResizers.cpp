#include "widgets/panels/CornerResizers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "log/LogLevel.h"
#include "math/ArithmeticExpression.h"
#include "timing/CTiming.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr std::uint32_t kGripDark = 0xff555555;
constexpr std::uint32_t kGripLight = 0xffd3d3d3;
constexpr float kGripSpacing = 0.25f;
constexpr int kGripLines = 3;
/// The release nudges the size by this much so that the parent lays out again.
constexpr int kNudge = 10;

/// A mouse offset rounded to the nearest integer, halves to even.
int RoundOffset(float offset)
{
    return static_cast<int>(std::nearbyint(offset));
}

juce::Rectangle<int> ParentBounds(const SmartComponent& parent)
{
    return parent.getBounds();
}

int EvaluateLimit(const rapidxml::xml_node<>& node, const char* name, DeclarativeUI::SShared& shared,
                  int fallback)
{
    const auto* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        return fallback;
    const double value = ArithmeticExpression::Evaluate(
        XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size())),
        shared.GetDoubleConstants());
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}
} // namespace

// ---- SizeLimits --------------------------------------------------------------------------------

int SizeLimits::Scaled(int limit, float scale)
{
    if (limit >= kNoLimit)
        return kNoLimit;
    const double product = static_cast<double>(limit) * static_cast<double>(scale);
    return static_cast<int>(
        std::clamp(std::trunc(product), double(std::numeric_limits<int>::min()), double(kNoLimit)));
}

void SizeLimits::Constrain(juce::Rectangle<int>& r, const juce::Rectangle<int>& old) const
{
    int width = std::max(std::min(r.getWidth(), mMaxWidth), mMinWidth);
    int height = std::max(std::min(r.getHeight(), mMaxHeight), mMinHeight);
    r.setSize(width, height);
    if (width < 1 || height < 1 || !(mAspectRatio > 0.0))
        return;
    const double a = mAspectRatio;
    const double oldRatio =
        old.getHeight() >= 1 ? std::abs(static_cast<double>(old.getWidth()) / old.getHeight()) : 0.0;
    if (oldRatio > std::abs(static_cast<double>(width) / height))
    {
        width = static_cast<int>(height * a);
        if (width < mMinWidth || width > mMaxWidth)
        {
            width = std::clamp(width, mMinWidth, mMaxWidth);
            height = static_cast<int>(width / a + 0.5);
        }
    }
    else
    {
        height = static_cast<int>(width / a);
        if (height < mMinHeight || height > mMaxHeight)
        {
            height = std::clamp(height, mMinHeight, mMaxHeight);
            width = static_cast<int>(height * a + 0.5);
        }
    }
    r.setSize(width, height);
}

int AvailableHeightBelow(int screenY)
{
    int bottom = 0;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (!display.userArea.isEmpty())
            bottom = std::max(bottom, display.userArea.getBottom());
    return bottom - screenY;
}

// ---- CornerHandle ------------------------------------------------------------------------------------

CornerHandle::CornerHandle(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener")
{
}

CornerHandle::~CornerHandle()
{
    if (SmartComponent* parent = SmartParent())
        parent->RemoveListener(this);
}

SmartComponent* CornerHandle::SmartParent() const
{
    return dynamic_cast<SmartComponent*>(getParentComponent());
}

void CornerHandle::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (SmartComponent* parent = SmartParent())
        parent->AddListener(this);
}

void CornerHandle::onSmartComponentResized(SmartComponent* component)
{
    if (component == nullptr || component != SmartParent())
        return;
    setBounds(component->getWidth() - getWidth(), component->getHeight() - getHeight(), getWidth(),
              getHeight());
}

// ---- ScaleCornerComponent ---------------------------------------------------------------------------

ScaleCornerComponent::ScaleCornerComponent(const std::string& name) : CornerHandle(name)
{
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

std::unique_ptr<ScaleCornerComponent> ScaleCornerComponent::Create(const Node& node, const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    auto handle = std::make_unique<ScaleCornerComponent>(name);
    if (const auto* resizers = XMLUtils::FindAttribute("resizers", &node, nullptr))
    {
        const juce::StringArray names = juce::StringArray::fromTokens(
            juce::String(
                XMLUtils::ResolveConstants(shared, std::string(resizers->value(), resizers->value_size()))),
            ",", "");
        std::vector<std::string> list;
        for (const juce::String& entry : names)
            list.push_back(entry.toStdString());
        handle->SetResizerNames(std::move(list));
    }
    handle->SetMinScale(
        XMLUtils::GetFloatAttributeWithMax("min-scale", &node, shared.GetPredefinedStyleNode(&node), 0.25f,
                                           shared.GetDoubleConstants(), std::numeric_limits<float>::max()));
    return handle;
}

std::size_t ScaleCornerComponent::ChooseResolution(const std::vector<int>& widths, float baseWidth,
                                                   float target)
{
    std::size_t chosen = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < widths.size(); ++i)
    {
        const float distance = std::abs(static_cast<float>(widths[i]) / baseWidth - target);
        if (distance < best)
        {
            best = distance;
            chosen = i;
        }
    }
    return chosen;
}

void ScaleCornerComponent::UpdateAfterChildrenLoading()
{
    CornerHandle::UpdateAfterChildrenLoading();
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    mResizers.clear();
    SmartComponent* root = parent;
    while (auto* up = dynamic_cast<SmartComponent*>(root->getParentComponent()))
        root = up;
    for (const std::string& name : mResizerNames)
        if (auto* resizer = dynamic_cast<IWindowResizer*>(root->FindChild(name, true)))
            mResizers.push_back(resizer);
    mBaseWidth = static_cast<float>(parent->getWidth());
}

void ScaleCornerComponent::mouseDown(const juce::MouseEvent& /*event*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    mStartBounds = ParentBounds(*parent).toFloat();
    mLimits.mAspectRatio =
        parent->getHeight() > 0 ? static_cast<double>(parent->getWidth()) / parent->getHeight() : 0.0;
    if (!(mLimits.mAspectRatio > 0.0))
        mLimits.mAspectRatio = 0.0;
    parent->SetFrozen(true, true);
    parent->repaint();
    const float scale = GetComponentScale();
    const int available = AvailableHeightBelow(parent->getScreenY());
    mLimits.mMinWidth = static_cast<int>(mStartBounds.getWidth() / scale * mMinScale);
    mLimits.mMinHeight = std::min(available, static_cast<int>(mStartBounds.getHeight() / scale * mMinScale));
    mLimits.mMaxHeight = std::min(available, static_cast<int>(mStartBounds.getHeight() / scale));
    mLimits.mMaxWidth = SizeLimits::kNoLimit;
}

void ScaleCornerComponent::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    const juce::Point<float> offset = event.position - event.mouseDownPosition;
    juce::Rectangle<int> r(0, 0, static_cast<int>(mStartBounds.getWidth()) + RoundOffset(offset.x),
                           static_cast<int>(mStartBounds.getHeight()) + RoundOffset(offset.y));
    mLimits.Constrain(r, ParentBounds(*parent));
    parent->setSize(r.getWidth(), r.getHeight());
}

void ScaleCornerComponent::mouseUp(const juce::MouseEvent& /*event*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    float widened = mBaseWidth;
    for (const IWindowResizer* resizer : mResizers)
        if (resizer->IsWidening())
            widened += static_cast<float>(resizer->GetExtraWidth());
    const std::vector<int> widths = mResolutions.mWidths ? mResolutions.mWidths() : std::vector<int>();
    std::size_t chosen = 0;
    if (!widths.empty() && mBaseWidth > 0.0f && widened > 0.0f)
        chosen = ChooseResolution(widths, mBaseWidth, static_cast<float>(parent->getWidth()) / widened);
    const int nudge = chosen == 0 ? kNudge : -kNudge;
    juce::Rectangle<int> r(0, 0, parent->getWidth() + nudge, parent->getHeight() + nudge);
    mLimits.Constrain(r, ParentBounds(*parent));
    parent->setSize(r.getWidth(), r.getHeight());
    parent->SetFrozen(false, false);
    if (!widths.empty() && mResolutions.mSwitchTo)
        mResolutions.mSwitchTo(chosen);
    CTiming timing("Reload Cache after ScaleCornerComponent change", LogLevel::Info, "timing");
}

void ScaleCornerComponent::PaintBackground(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float d = GetComponentScale() * static_cast<float>(mDeclaredBounds.getWidth()) * kGripSpacing;
    for (int k = 1; k <= kGripLines; ++k)
    {
        const float step = static_cast<float>(k) * d;
        g.setColour(juce::Colour(kGripDark));
        g.drawLine(w - step, h, w, h - step);
        g.setColour(juce::Colour(kGripLight));
        g.drawLine(w - step - 1.0f, h, w, h - step - 1.0f);
    }
}

// ---- ResizableCornerComponent -----------------------------------------------------------------------

std::unique_ptr<ResizableCornerComponent>
ResizableCornerComponent::Create(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    auto handle = std::make_unique<ResizableCornerComponent>(name);
    handle->mAttachedComponentName = XMLUtils::GetStringAttribute("attached_comp", &node, nullptr, "");
    handle->SetMode(XMLUtils::GetStringAttribute("mode", &node, nullptr, ""));
    handle->SetMinimumSize(EvaluateLimit(node, "resize-min-width", shared, 0),
                           EvaluateLimit(node, "resize-min-height", shared, 0),
                           EvaluateLimit(node, "resize-max-height", shared, SizeLimits::kNoLimit));
    return handle;
}

void ResizableCornerComponent::SetMode(const std::string& mode)
{
    mUniform = mode == "uniform";
    mVerticalOnly = mode == "vertical";
    mHorizontalOnly = mode == "horizontal";
    if (mVerticalOnly)
        setMouseCursor(juce::MouseCursor::BottomEdgeResizeCursor);
    else if (mHorizontalOnly)
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);
}

void ResizableCornerComponent::SetMinimumSize(int width, int height, int maxHeight)
{
    mMinWidth = width;
    mMinHeight = height;
    mMaxHeight = maxHeight;
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent& /*event*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    mStartBounds = ParentBounds(*parent);
    mLimits.mAspectRatio = 0.0;
    if (mUniform && parent->getHeight() > 0)
        mLimits.mAspectRatio = std::max(0.0, static_cast<double>(parent->getWidth()) / parent->getHeight());
    const float scale = GetComponentScale();
    const int available = AvailableHeightBelow(parent->getScreenY());
    mLimits.mMinWidth = SizeLimits::Scaled(mMinWidth, scale);
    mLimits.mMinHeight = std::min(available, SizeLimits::Scaled(mMinHeight, scale));
    mLimits.mMaxHeight = std::min(available, SizeLimits::Scaled(mMaxHeight, scale));
    mLimits.mMaxWidth = SizeLimits::kNoLimit;
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    const juce::Point<float> offset = event.position - event.mouseDownPosition;
    juce::Rectangle<int> r = mStartBounds;
    if (!mVerticalOnly)
        r.setWidth(mStartBounds.getWidth() + RoundOffset(offset.x));
    if (!mHorizontalOnly)
        r.setHeight(mStartBounds.getHeight() + RoundOffset(offset.y));
    mLimits.Constrain(r, ParentBounds(*parent));
    parent->setBounds(mStartBounds.getX(), mStartBounds.getY(), r.getWidth(), r.getHeight());
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent& /*event*/)
{
    if (SmartParent() != nullptr)
        CTiming timing("Reload Cache after ResizableCornerComponent change", LogLevel::Info, "timing");
}

void ResizableCornerComponent::PaintBackground(juce::Graphics& g)
{
    getLookAndFeel().drawCornerResizer(g, getWidth(), getHeight(), isMouseOverOrDragging(),
                                       isMouseButtonDown());
}

} // namespace Quenmar::JuceQuenmarLib
