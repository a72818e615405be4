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
    AddMemberAttribute(table, "fold-animation-duration-ms", &F::durationMs, kDefaultAnimationMs);
}

void WithAutoFoldFader::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                                  DeclarativeUI::SShared& shared,
                                  const DeclarativeUI::ParametersAttributes& binding)
{
    WithFader::Configure(element, name, shared, binding);
    unfoldPaddingHeight = paddingHeight;
    unfoldPaddingWidth = paddingWidth;
    const FeatureXml read(element, shared);
    foldPaddingHeight = read.Float("fader-padding-fold-height", foldPaddingHeight);
    foldPaddingWidth = read.Float("fader-padding-fold-width", foldPaddingWidth);
    durationMs = std::floor(std::max(0.0f, read.Float("fold-animation-duration-ms", durationMs)));
    // The handle starts folded.
    paddingHeight = static_cast<int>(foldPaddingHeight);
    paddingWidth = static_cast<int>(foldPaddingWidth);
    timer->mCallback = [this] { Animate(juce::Time::getMillisecondCounterHiRes()); };
    watcher->mOnEnter = [this] { FoldTo(false); };
    watcher->mOnExit = [this] { FoldTo(true); };
    mListenedTo = &GetSlider();
    mListenedTo->addMouseListener(watcher.get(), true);
}

void WithAutoFoldFader::FoldTo(bool folded)
{
    startHeight = static_cast<float>(paddingHeight);
    startWidth = static_cast<float>(paddingWidth);
    targetHeight = folded ? foldPaddingHeight : static_cast<float>(unfoldPaddingHeight);
    targetWidth = folded ? foldPaddingWidth : static_cast<float>(unfoldPaddingWidth);
    animationStartMs = juce::Time::getMillisecondCounterHiRes();
    timer->startTimer(kTickMs);
}

float WithAutoFoldFader::Ease(float t)
{
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

void WithAutoFoldFader::Animate(double nowMs)
{
    const double elapsed = nowMs - animationStartMs;
    if (elapsed > static_cast<double>(durationMs))
    {
        paddingHeight = static_cast<int>(targetHeight);
        paddingWidth = static_cast<int>(targetWidth);
        timer->stopTimer();
    }
    else
    {
        const float e = Ease(static_cast<float>(elapsed / static_cast<double>(durationMs)));
        paddingHeight = static_cast<int>((targetHeight - startHeight) * e + startHeight);
        paddingWidth = static_cast<int>((targetWidth - startWidth) * e + startWidth);
    }
    GetSlider().repaint();
}

} // namespace Quenmar::JuceQuenmarLib
