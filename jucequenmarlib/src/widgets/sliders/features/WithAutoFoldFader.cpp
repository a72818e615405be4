#include "widgets/sliders/features/WithAutoFoldFader.h"

#include <algorithm>
#include <cmath>

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

WithAutoFoldFader::WithAutoFoldFader()
    : timer(std::make_unique<FoldTimer>()), watcher(std::make_unique<MouseWatcher>())
{
}

WithAutoFoldFader::~WithAutoFoldFader()
{
    timer->mCallback = nullptr;
    timer->stopTimer();
    // GetSlider is no longer answered here: the slider was kept when the
    // listener was added.
    if (mListenedTo != nullptr)
        mListenedTo->removeMouseListener(watcher.get());
    timer.reset();
    watcher.reset();
}

void WithAutoFoldFader::AddToAttributeTable(AttributeTable& table)
{
    using F = WithAutoFoldFader;
    WithFader::AddToAttributeTable(table);
    AddMemberAttribute(table, "fader-padding-fold-height", &F::foldPaddingHeight, 0.0f);
    AddMemberAttribute(table, "fader-padding-fold-width", &F::foldPaddingWidth, 0.0f);
    AddMemberAttribute(table, "fold-animation-duration-ms", &F::animationMs, kDefaultAnimationMs);
}

void WithAutoFoldFader::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                  DeclarativeUI::SShared& shared,
                                  const DeclarativeUI::ParametersAttributes& binding)
{
    WithFader::Configure(element, name, shared, binding);
    unfoldedPaddingWidth = paddingWidth;
    unfoldedPaddingHeight = paddingHeight;
    const FeatureXml read(element, shared);
    foldPaddingHeight = read.Float("fader-padding-fold-height", foldPaddingHeight);
    foldPaddingWidth = read.Float("fader-padding-fold-width", foldPaddingWidth);
    animationMs = std::max(0.0f, read.Float("fold-animation-duration-ms", animationMs));
    foldAmount = 1.0f;
    foldTarget = 1.0f;
    ApplyFold();
    timer->mCallback = [this] { Animate(juce::Time::getMillisecondCounterHiRes()); };
    watcher->mOnEnter = [this]
    {
        pointerOver = true;
        FoldTo(false);
    };
    watcher->mOnExit = [this]
    {
        pointerOver = GetSlider().isMouseOver(true);
        if (!pointerOver && !dragging)
            FoldTo(true);
    };
    watcher->mOnDown = [this] { dragging = true; };
    watcher->mOnDrag = [this] { dragging = true; };
    watcher->mOnUp = [this]
    {
        dragging = false;
        if (!GetSlider().isMouseOver(true))
            FoldTo(true);
    };
    mListenedTo = &GetSlider();
    mListenedTo->addMouseListener(watcher.get(), true);
}

void WithAutoFoldFader::FoldTo(bool folded)
{
    foldTarget = folded ? 1.0f : 0.0f;
    if (foldAmount == foldTarget)
        return;
    lastStepMs = juce::Time::getMillisecondCounterHiRes();
    if (animationMs <= 0.0f)
    {
        foldAmount = foldTarget;
        ApplyFold();
        return;
    }
    if (!timer->isTimerRunning())
        timer->startTimer(kTickMs);
}

void WithAutoFoldFader::Animate(double nowMs)
{
    const float step = animationMs <= 0.0f ? 1.0f : static_cast<float>((nowMs - lastStepMs) / animationMs);
    lastStepMs = nowMs;
    foldAmount = foldTarget > foldAmount ? std::min(foldTarget, foldAmount + step)
                                         : std::max(foldTarget, foldAmount - step);
    ApplyFold();
    if (foldAmount == foldTarget)
        timer->stopTimer();
}

void WithAutoFoldFader::ApplyFold()
{
    auto blend = [this](int open, float folded)
    {
        return static_cast<int>(
            std::lround(static_cast<float>(open) + (folded - static_cast<float>(open)) * foldAmount));
    };
    paddingWidth = blend(unfoldedPaddingWidth, foldPaddingWidth);
    paddingHeight = blend(unfoldedPaddingHeight, foldPaddingHeight);
    GetSlider().repaint();
}

} // namespace Quenmar::JuceQuenmarLib
