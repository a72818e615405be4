#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <juce_events/juce_events.h>

#include "widgets/sliders/SliderFeature.h"

namespace Quenmar::JuceQuenmarLib
{

/// A slider that stays invisible until its value moves: it fades in on
/// activity, stays for the idle time after the last change, then fades out
/// (and, with "hide-when-transparent", hides). The slot "SetForceFadeIn"
/// holds it visible.
class WithAutoFade : public SliderFeature
{
public:
    static constexpr std::uint32_t kDefaultTimeMs = 100;
    static constexpr int kTickMs = 17;

    /// Drives the fade from the message thread.
    class FadeTimer : public juce::Timer
    {
    public:
        explicit FadeTimer(WithAutoFade& owner) : mOwner(owner) {}
        void timerCallback() override { mOwner.Tick(); }

    private:
        WithAutoFade& mOwner;
    };

    enum class Phase
    {
        idle,
        fadingIn,
        shown,
        fadingOut,
    };

    WithAutoFade() = default;
    ~WithAutoFade() override;
    WithAutoFade(const WithAutoFade&) = delete;
    WithAutoFade& operator=(const WithAutoFade&) = delete;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void UpdateViewFromModel(int paramId);

    /// Records activity now and fades in from the present opacity.
    void StartFadeIn();
    /// One step of the fade, at the given time (the timer passes now).
    void Tick();
    void Step(double nowMs);
    void SetForceFadeIn(bool hold);

    std::uint32_t fadeInMs = kDefaultTimeMs;
    std::uint32_t idleMs = kDefaultTimeMs;
    std::uint32_t fadeOutMs = kDefaultTimeMs;
    bool hideWhenTransparent = false;
    int lastParamId = -1;
    float lastValue = std::numeric_limits<float>::infinity();
    bool forced = false;
    Phase phase = Phase::idle;
    double lastActivityMs = 0.0;
    double lastTickMs = 0.0;
    float opacity = 0.0f;
    std::unique_ptr<FadeTimer> timer;

private:
    void ApplyOpacity(float alpha);
};

} // namespace Quenmar::JuceQuenmarLib
