#include "widgets/sliders/features/WithAutoFade.h"

#include <algorithm>

#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

WithAutoFade::~WithAutoFade()
{
    // The timer calls into this mix-in: it goes first.
    timer.reset();
}

void WithAutoFade::AddToAttributeTable(AttributeTable& table)
{
    using F = WithAutoFade;
    AddMemberAttribute(table, "fade-in-time-ms", &F::fadeInMs, kDefaultTimeMs);
    AddMemberAttribute(table, "idle-time-ms", &F::idleMs, kDefaultTimeMs);
    AddMemberAttribute(table, "fade-out-time-ms", &F::fadeOutMs, kDefaultTimeMs);
    AddMemberAttribute(table, "hide-when-transparent", &F::hideWhenTransparent, false);
}

void WithAutoFade::Configure(const rapidxml::xml_node<>& element, const std::string& /*name*/,
                             DeclarativeUI::SShared& shared,
                             const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    const FeatureXml read(element, shared);
    auto readTime = [&](const char* key, std::uint32_t current)
    { return static_cast<std::uint32_t>(std::min<std::uint64_t>(read.UInt64(key, current), UINT32_MAX)); };
    fadeInMs = readTime("fade-in-time-ms", fadeInMs);
    // The idle time defaults to the fade-in time.
    idleMs = readTime("idle-time-ms", fadeInMs);
    fadeOutMs = readTime("fade-out-time-ms", fadeOutMs);
    // A count like the times: any non-zero number hides the faded slider.
    hideWhenTransparent = read.UInt64("hide-when-transparent", 0) != 0;
    timer = std::make_unique<FadeTimer>(*this);
    GetSlider().RegisterSlot<int>("SetForceFadeIn",
                                  std::function<void(int)>([this](int hold) { SetForceFadeIn(hold != 0); }));
    // A new slider starts invisible, until its value first moves.
    phase = Phase::idle;
    ApplyOpacity(0.0f);
}

void WithAutoFade::ApplyOpacity(float alpha)
{
    opacity = std::clamp(alpha, 0.0f, 1.0f);
    GetSlider().SetAlpha(opacity, true);
}

void WithAutoFade::UpdateViewFromModel(int paramId)
{
    const ISlider& slider = GetSlider();
    const int mainId = slider.GetMainParamId();
    if (paramId == mainId)
    {
        const float value = slider.GetParameterController(paramId).GetValue();
        // The first update of a run of the main parameter only sets the
        // reference: loading the value is not activity.
        if (value != lastValue && lastParamId == mainId)
            StartFadeIn();
        lastValue = value;
    }
    lastParamId = paramId;
}

void WithAutoFade::StartFadeIn()
{
    lastActivityMs = juce::Time::getMillisecondCounterHiRes();
    ISlider& slider = GetSlider();
    if (hideWhenTransparent && !slider.isVisible())
        slider.setVisible(true);
    if (phase != Phase::shown)
        phase = Phase::fadingIn;
    lastTickMs = lastActivityMs;
    if (timer != nullptr && !timer->isTimerRunning())
        timer->startTimer(kTickMs);
}

void WithAutoFade::SetForceFadeIn(bool hold)
{
    forced = hold;
    if (hold)
        StartFadeIn();
    else
        lastActivityMs = juce::Time::getMillisecondCounterHiRes();
}

void WithAutoFade::Tick()
{
    Step(juce::Time::getMillisecondCounterHiRes());
}

void WithAutoFade::Step(double nowMs)
{
    const double elapsed = std::max(0.0, nowMs - lastTickMs);
    lastTickMs = nowMs;
    auto rate = [](std::uint32_t ms) { return ms == 0 ? 1.0f : 1.0f / static_cast<float>(ms); };
    switch (phase)
    {
    case Phase::fadingIn:
        ApplyOpacity(opacity + static_cast<float>(elapsed) * rate(fadeInMs));
        if (opacity >= 1.0f)
            phase = Phase::shown;
        break;
    case Phase::shown:
        if (!forced && nowMs - lastActivityMs >= static_cast<double>(idleMs))
            phase = Phase::fadingOut;
        break;
    case Phase::fadingOut:
        ApplyOpacity(opacity - static_cast<float>(elapsed) * rate(fadeOutMs));
        if (opacity <= 0.0f)
        {
            phase = Phase::idle;
            if (hideWhenTransparent)
                GetSlider().setVisible(false);
            if (timer != nullptr)
                timer->stopTimer();
        }
        break;
    case Phase::idle:
        if (timer != nullptr)
            timer->stopTimer();
        break;
    }
}

} // namespace Quenmar::JuceQuenmarLib
