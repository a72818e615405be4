// Layout, size and visibility of a smart component: the recorded child
// layouts re-applied by resize mode, size setters and fitting to text,
// rotation, opacity, and the visibility protocol with its veto and propagation.

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeUI/SmartComponent.h"

namespace Quenmar::JuceQuenmarLib::DeclarativeUI
{

namespace
{

constexpr double kRoundHalf = 0.5;
/// Degrees to radians, in single precision as the transforms were always built.
constexpr float kDegreesToRadians = 0.017453294f;

/// A bound computed from a recorded layout, or nothing when the record holds
/// no usable number (a layout stored while the parent had no size) or the
/// result does not fit an int.
std::optional<int> ToBound(double value)
{
    if (!std::isfinite(value) || value > static_cast<double>(std::numeric_limits<int>::max()) ||
        value < static_cast<double>(std::numeric_limits<int>::min()))
        return std::nullopt;
    return static_cast<int>(value);
}

/// Applies four computed bounds to the child, or leaves it unmoved when any is unusable.
void SetChildBounds(SmartComponent& child, double x, double y, double w, double h)
{
    const std::optional<int> bx = ToBound(x);
    const std::optional<int> by = ToBound(y);
    const std::optional<int> bw = ToBound(w);
    const std::optional<int> bh = ToBound(h);
    if (bx && by && bw && bh)
        child.setBounds(*bx, *by, *bw, *bh);
}

} // namespace

// ---- Scales ----------------------------------------------------------------------------------------

const ComponentScales* SmartComponent::FindComponentScales() const
{
    if (mScales != nullptr)
        return mScales;
    const SmartComponent* ancestor = FindSmartAncestor();
    return ancestor != nullptr ? ancestor->FindComponentScales() : nullptr;
}

namespace
{
void ShareGuiScaleBelow(juce::Component& component, const GuiScaleSource* source)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->ShareGuiScale(source);
        else
            ShareGuiScaleBelow(*child, source);
    }
}
} // namespace

void SmartComponent::ShareGuiScale(const GuiScaleSource* source)
{
    ADrawable::SetScaleSource(source);
    ShareGuiScaleBelow(*this, source);
}

void SmartComponent::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();
    // Only adopts a scale: a root keeps the one its builder gave it.
    const SmartComponent* ancestor = FindSmartAncestor();
    const GuiScaleSource* source = ancestor != nullptr ? IDrawable::FindScaleSource(ancestor) : nullptr;
    if (source != nullptr && source != IDrawable::FindScaleSource(this))
        ADrawable::SetScaleSource(source);
}

float SmartComponent::GetComponentScale() const
{
    const ComponentScales* scales = FindComponentScales();
    return scales != nullptr ? scales->mComponentScale : ComponentScales::kUnscaled;
}

float SmartComponent::GetRenderScale() const
{
    const OpenGLRenderContext* context = FindRenderContext();
    return context != nullptr ? context->mRenderScale.load() : ComponentScales::kUnscaled;
}

juce::Rectangle<float> SmartComponent::GetScaledBounds() const
{
    return getBounds().toFloat() * GetComponentScale();
}

// ---- Recorded layouts -----------------------------------------------------------------------------

SmartComponent* SmartComponent::FindSmartAncestor() const
{
    for (juce::Component* parent = getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    return nullptr;
}

void SmartComponent::StoreChildLayout(SmartComponent* child, int x, int y, int w, int h)
{
    const juce::Rectangle<float> reference = IDrawable::GetBounds();
    const float inverseScale = 1.0f / GetComponentScale();
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    for (SmartChildRecord& record : mSmartChildren)
    {
        if (record.mChild.get() != child)
            continue;
        record.mRelative = {
            static_cast<double>(fx / reference.getWidth()), static_cast<double>(fy / reference.getHeight()),
            static_cast<double>(fw / reference.getWidth()), static_cast<double>(fh / reference.getHeight())};
        record.mUnscaled = {static_cast<double>(fx * inverseScale), static_cast<double>(fy * inverseScale),
                            static_cast<double>(fw * inverseScale), static_cast<double>(fh * inverseScale)};
    }
}

void SmartComponent::StoreLayoutInAncestor(int x, int y, int w, int h)
{
    if (SmartComponent* ancestor = FindSmartAncestor())
        ancestor->StoreChildLayout(this, x, y, w, h);
}

void SmartComponent::UpdateLayoutInParent()
{
    StoreLayoutInAncestor(getX(), getY(), getWidth(), getHeight());
}

void SmartComponent::LayoutChildren()
{
    // First: a child that records its own bounds while it is laid out (one
    // that fits its content) records them against this size, not the last.
    UpdateDrawableBounds();
    const double width = getWidth();
    const double height = getHeight();
    for (SmartChildRecord& record : mSmartChildren)
    {
        SmartComponent& child = *record.mChild;
        const LayoutBox& rel = record.mRelative;
        const LayoutBox& un = record.mUnscaled;
        switch (child.GetResizeMode())
        {
        case kResizeProportional:
            SetChildBounds(child, width * rel.mX + kRoundHalf, height * rel.mY + kRoundHalf,
                           width * rel.mW + kRoundHalf, height * rel.mH + kRoundHalf);
            break;
        case kResizeUsingScale:
        {
            const double s = GetComponentScale();
            SetChildBounds(child, s * un.mX + kRoundHalf, s * un.mY + kRoundHalf, s * un.mW + kRoundHalf,
                           s * un.mH + kRoundHalf);
            break;
        }
        case kResizeUsingDesktopScale:
        {
            // Half of (r × value + 1): the desktop-scaled layouts are kept at
            // twice the size of the component's own pixels.
            const double r = GetRenderScale();
            auto half = [r](double value) { return (r * value + 1.0) * kRoundHalf; };
            SetChildBounds(child, half(un.mX), half(un.mY), half(un.mW), half(un.mH));
            break;
        }
        default:
            break;
        }
    }
    SetRotation(mRotation);
    if (auto* scaled = dynamic_cast<IScaledLookAndFeel*>(mLookAndFeel.get()))
        scaled->SetComponentScale(GetComponentScale());
    EmitSizeSignals();
}

bool SmartComponent::EmitSizeSignals()
{
    if (!Emit(mHeightChanged, "HeightChanged", getHeight()))
        return false;
    return Emit(mWidthChanged, "WidthChanged", getWidth());
}

void SmartComponent::UpdateDrawableBounds()
{
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    ADrawable::SetParentBounds(area);
    ADrawable::SetBounds(area);
    for (const std::unique_ptr<IDrawable>& extra : mExtraDrawables)
    {
        extra->SetParentBounds(area);
        extra->SetBounds(area);
    }
}

void SmartComponent::resized()
{
    if (!GuardCallback("LayoutChildren", [this] { LayoutChildren(); }))
        return;
    ForEachListener("onSmartComponentResized",
                    [this](ISmartComponentListener& listener) { listener.onSmartComponentResized(this); });
}

void SmartComponent::RefreshForDisplay()
{
    for (SmartChildRecord& record : mSmartChildren)
        record.mChild->RefreshForDisplay();
}

bool SmartComponent::HasOpenGLContent() const
{
    if (IsOpenGLRendered())
        return true;
    return std::any_of(mSmartChildren.begin(), mSmartChildren.end(),
                       [](const SmartChildRecord& record)
                       { return record.mChild->isVisible() && record.mChild->HasOpenGLContent(); });
}

// ---- Size ------------------------------------------------------------------------------------------

void SmartComponent::SetSize(int width, int height)
{
    setBounds(getX(), getY(), width, height);
}

void SmartComponent::SetHeight(int height)
{
    setBounds(getX(), getY(), getWidth(), height);
}

void SmartComponent::SetWidth(int width)
{
    setBounds(getX(), getY(), width, getHeight());
}

int SmartComponent::GetDisplayHeightBelow()
{
    const juce::Point<int> topLeft = localPointToGlobal(juce::Point<int>());
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(topLeft);
    if (display == nullptr)
        return kNoDisplayFound;
    return display->userArea.getHeight() - getY();
}

void SmartComponent::SetFitHeightToText(bool fit)
{
    mFitHeightToText = fit;
    if (fit)
        mFitWidthToText = false;
}

void SmartComponent::SetFitWidthToText(bool fit)
{
    mFitWidthToText = fit;
    if (fit)
        mFitHeightToText = false;
}

void SmartComponent::FitHeightToText(const std::string& text, int extra)
{
    const TextDrawable& textPart = GetTextPart();
    const float measured =
        text.empty() ? textPart.GetScaledFont().getHeight() : textPart.MeasureText(text, false).getHeight();
    const int height = extra + static_cast<int>(std::ceil(measured)) + 2 * mPaddingForFitToText;
    StoreLayoutInAncestor(getX(), getY(), getWidth(), height);
    SetHeight(height);
}

void SmartComponent::FitWidthToText()
{
    const std::string padded = " " + ADrawable::GetText() + " ";
    const float textWidth =
        GetTextPart().GetScaledFont().getStringWidthFloat(juce::String::fromUTF8(padded.c_str()));
    const int width = static_cast<int>(std::ceil(textWidth)) + 2 * mPaddingForFitToText;
    StoreLayoutInAncestor(getX(), getY(), width, getHeight());
    SetWidth(width);
}

// ---- Rotation and opacity ---------------------------------------------------------------------------

void SmartComponent::SetRotation(float degrees)
{
    mRotation = degrees;
    if (degrees == 0.0f)
    {
        if (isTransformed())
            setTransform(juce::AffineTransform());
        return;
    }
    const juce::Rectangle<int> bounds = getBounds();
    const float cx = static_cast<float>(bounds.getX() + bounds.getWidth() / 2);
    const float cy = static_cast<float>(bounds.getY() + bounds.getHeight() / 2);
    const float angle = degrees * kDegreesToRadians;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    setTransform(juce::AffineTransform(c, -s, cy * s - cx * c + cx, s, c, cy - (cy * c + cx * s)));
}

void SmartComponent::SetAlpha(float alpha, bool recursive)
{
    // JUCE keeps the opacity as a byte and notifies only when that byte changes.
    setAlpha(alpha);
    if (!recursive)
        return;
    for (SmartChildRecord& record : mSmartChildren)
        record.mChild->SetAlpha(alpha, true);
}

// ---- Visibility ---------------------------------------------------------------------------------------

void SmartComponent::setVisible(bool shouldBeVisible)
{
    // A listener or slot may delete the component; every step below checks.
    const juce::Component::SafePointer<juce::Component> self(this);
    const bool wasVisible = isVisible();
    mWantedVisible = shouldBeVisible;
    const bool agreed =
        AllListeners("canSmartComponentChangeVisibility", [&](ISmartComponentListener& listener)
                     { return listener.canSmartComponentChangeVisibility(this, shouldBeVisible); });
    if (self == nullptr)
        return;
    if (agreed)
    {
        juce::Component::setVisible(shouldBeVisible);
        bool showing = isVisible();
        if (showing)
        {
            if (const juce::Component* parent = getParentComponent())
                showing = parent->isShowing();
            else
                showing = isOnDesktop() && getPeer() != nullptr && !getPeer()->isMinimised();
        }
        PropagateVisibility(showing);
        if (self == nullptr)
            return;
        for (std::size_t index = 0; index < mSmartChildren.size() && self != nullptr; ++index)
            mSmartChildren[index].mChild->visibilityChanged();
        if (self == nullptr)
            return;
    }
    if (!Emit(mVisibilityChanged, "VisibilityChanged", shouldBeVisible ? 1 : 0))
        return;
    if (shouldBeVisible)
    {
        if (Emit(mIsVisible, "IsVisible") && !wasVisible)
            Emit(mSwitchToVisible, "SwitchToVisible");
    }
    else
    {
        if (Emit(mIsNotVisible, "IsNotVisible") && wasVisible)
            Emit(mSwitchToNotVisible, "SwitchToNotVisible");
    }
}

void SmartComponent::PropagateVisibility(bool showing)
{
    const juce::Component::SafePointer<juce::Component> self(this);
    if (!ForEachListener("onSmartComponentVisibilityChanged", [&](ISmartComponentListener& listener)
                         { listener.onSmartComponentVisibilityChanged(this, showing); }))
        return;
    for (std::size_t index = 0; index < mSmartChildren.size() && self != nullptr; ++index)
        if (SmartComponent* child = mSmartChildren[index].mChild.get(); child->isVisible())
            child->PropagateVisibility(showing);
    if (self != nullptr)
        Emit(mIsShown, "IsShown", showing ? 1 : 0);
}

void SmartComponent::OpenOrClose(int value)
{
    if (value >= 1)
        Show();
    else
        Hide();
}

void SmartComponent::CloseOrOpen(int value)
{
    if (value >= 1)
        Hide();
    else
        Show();
}

} // namespace Quenmar::JuceQuenmarLib::DeclarativeUI
