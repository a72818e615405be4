#include "widgets/buttons/IWindowResizer.h"

#include <cmath>
#include <limits>

#include "DeclarativeCore/IResizableRootView.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLUtils.h"
#include "graphics/OpenGL/OpenGLRenderContext.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr int kIntMaximum = std::numeric_limits<int>::max();

int ScaledStep(int step, float scale)
{
    return static_cast<int>(std::floor(static_cast<float>(step) * scale));
}
} // namespace

ResizerAttributes ResizerAttributes::Read(const rapidxml::xml_node<>& node,
                                          const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& constants = shared.GetDoubleConstants();
    ResizerAttributes attributes;
    attributes.mWidthStep =
        XMLUtils::GetIntAttributeWithMax(kWidthResize, &node, style, 0, constants, kIntMaximum);
    attributes.mHeightStep =
        XMLUtils::GetIntAttributeWithMax(kHeightResize, &node, style, 0, constants, kIntMaximum);
    return attributes;
}

float IWindowResizer::Scale() const
{
    return GetResizerComponent().GetComponentScale();
}

int IWindowResizer::GetExtraWidth() const
{
    return ScaledStep(mWidthStep, Scale());
}

void IWindowResizer::ApplyIfOn()
{
    if (IsResizerOn())
        Resize(true);
}

void IWindowResizer::Resize(bool outward)
{
    // Switched back while the first resize still waits: nothing was resized,
    // so there is nothing to undo (undoing it would shrink the editor below
    // the size it was built at).
    if (mPending && outward != mPendingOutward)
    {
        mPending = false;
        stopTimer();
        return;
    }
    const float scale = Scale();
    const int sign = outward ? 1 : -1;
    const int dx = ScaledStep(mWidthStep, scale);
    const int dy = ScaledStep(mHeightStep, scale);
    // The root view is the component of the render context the button draws
    // in; before the button has joined the editor's tree there is none yet.
    const OpenGLRenderContext* context = GetResizerComponent().FindRenderContext();
    auto* root =
        context != nullptr ? dynamic_cast<DeclarativeUI::IResizableRootView*>(context->mRoot) : nullptr;
    if (root == nullptr)
    {
        mPending = true;
        mPendingOutward = outward;
        startTimer(kRetryMs);
        return;
    }
    const int requestedHeight = std::max(0, root->GetRequestedHeight());
    root->RequestRootSize(root->GetRootWidth() + sign * dx, requestedHeight + sign * dy);
    mPending = false;
    stopTimer();
}

void IWindowResizer::timerCallback()
{
    if (!mPending)
    {
        stopTimer();
        return;
    }
    const OpenGLRenderContext* context = GetResizerComponent().FindRenderContext();
    if (context != nullptr && context->mRoot != nullptr)
        Resize(IsResizerOn());
}

} // namespace Quenmar::JuceQuenmarLib
