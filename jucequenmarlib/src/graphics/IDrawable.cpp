#include "graphics/IDrawable.h"

#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr float kLargestFloat = std::numeric_limits<float>::max();

bool HasPositiveSize(juce::Rectangle<float> area)
{
    return area.getWidth() > 0.0f && area.getHeight() > 0.0f;
}

} // namespace

const IDrawable::ScaleSource* IDrawable::FindScaleSource(const IDrawable* drawable)
{
    for (; drawable != nullptr; drawable = drawable->GetParentDrawable())
    {
        if (drawable->mScaleSource != nullptr)
            return drawable->mScaleSource;
    }
    return nullptr;
}

float IDrawable::FindScale(const IDrawable* drawable)
{
    const ScaleSource* source = FindScaleSource(drawable);
    return source != nullptr ? source->GetGuiScale() : ScaleSource::kUnscaled;
}

IDrawable::RepaintHandler* IDrawable::FindRepaintHandler(const IDrawable* drawable)
{
    for (; drawable != nullptr; drawable = drawable->GetParentDrawable())
    {
        if (drawable->mRepaintHandler != nullptr)
            return drawable->mRepaintHandler;
    }
    return nullptr;
}

juce::Rectangle<float> IDrawable::FindParentBounds(const IDrawable* drawable)
{
    for (; drawable != nullptr; drawable = drawable->GetParentDrawable())
    {
        if (drawable->mParentBounds.has_value())
            return *drawable->mParentBounds;
    }
    return {};
}

juce::Rectangle<float> IDrawable::FindRelativeBounds(const IDrawable* drawable)
{
    for (; drawable != nullptr; drawable = drawable->GetParentDrawable())
    {
        if (drawable->mRelativeBounds.has_value())
            return *drawable->mRelativeBounds;
    }
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

juce::Rectangle<float> IDrawable::GetReferenceArea() const
{
    return FindParentBounds(this);
}

juce::Rectangle<float> IDrawable::ReferenceForBounds() const
{
    return mParentBounds.has_value() ? *mParentBounds : FindParentBounds(mParent);
}

void IDrawable::RequestRepaint()
{
    if (RepaintHandler* handler = FindRepaintHandler(this))
        handler->RepaintRequested(*this);
}

void IDrawable::SetParentBounds(juce::Rectangle<float> bounds)
{
    mParentBounds = bounds;
    if (!mAbsoluteBounds.has_value())
        return;
    juce::Rectangle<float> absolute = *mAbsoluteBounds;
    if (absolute.getWidth() <= 0.0f)
        absolute.setWidth(bounds.getWidth());
    if (absolute.getHeight() <= 0.0f)
        absolute.setHeight(bounds.getHeight());
    SetBounds(absolute);
}

juce::Rectangle<float> IDrawable::SetBounds(juce::Rectangle<float> bounds)
{
    const juce::Rectangle<float> reference = ReferenceForBounds();
    if (HasPositiveSize(reference))
    {
        const float w = reference.getWidth();
        const float h = reference.getHeight();
        mRelativeBounds = juce::Rectangle<float>(bounds.getX() / w, bounds.getY() / h, bounds.getWidth() / w,
                                                 bounds.getHeight() / h);
        mAbsoluteBounds.reset();
    }
    else
    {
        mAbsoluteBounds = bounds;
        mRelativeBounds.reset();
    }
    return reference;
}

juce::Rectangle<float> IDrawable::GetBounds() const
{
    if (mAbsoluteBounds.has_value())
        return *mAbsoluteBounds;
    const juce::Rectangle<float> reference = ReferenceForBounds();
    const juce::Rectangle<float> relative = FindRelativeBounds(this);
    const float w = reference.getWidth();
    const float h = reference.getHeight();
    return {w * relative.getX(), h * relative.getY(), w * relative.getWidth(), h * relative.getHeight()};
}

void IDrawable::InitBoundsFromXML(const Node* node, const Node* style, const DeclarativeUI::SShared& shared,
                                  const std::string& prefix)
{
    const auto& constants = shared.GetDoubleConstants();
    const auto x =
        XMLUtils::GetOptionalAttributeWithMax<float>(prefix + "x", node, style, constants, kLargestFloat);
    const auto y =
        XMLUtils::GetOptionalAttributeWithMax<float>(prefix + "y", node, style, constants, kLargestFloat);
    const auto w =
        XMLUtils::GetOptionalAttributeWithMax<float>(prefix + "w", node, style, constants, kLargestFloat);
    const auto h =
        XMLUtils::GetOptionalAttributeWithMax<float>(prefix + "h", node, style, constants, kLargestFloat);
    if (!x && !y && !w && !h)
        return;
    const juce::Rectangle<float> reference = ReferenceForBounds();
    const float left = x.value_or(0.0f);
    const float top = y.value_or(0.0f);
    SetBounds({left, top, w.value_or(reference.getWidth() - left), h.value_or(reference.getHeight() - top)});
}

} // namespace Quenmar::JuceQuenmarLib
