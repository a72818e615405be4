#pragma once

#include <functional>
#include <memory>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/sliders/features/WithFader.h"

namespace Quenmar::JuceQuenmarLib
{

/// A fader handle that folds (its padding shrinks to the fold padding)
/// while the pointer is away from the slider, and unfolds to the fader's
/// own padding when it comes over it (or its children), with a quadratic
/// ease-in-out animation.
class WithAutoFoldFader : public WithFader
{
public:
    static constexpr float kDefaultAnimationMs = 500.0f;
    static constexpr int kTickMs = 10;

    /// Hands the slider's mouse events (its children's too) to callbacks.
    class MouseWatcher : public juce::MouseListener
    {
    public:
        void mouseEnter(const juce::MouseEvent&) override { Call(mOnEnter); }
        void mouseExit(const juce::MouseEvent&) override { Call(mOnExit); }
        void mouseDown(const juce::MouseEvent&) override { Call(mOnDown); }
        void mouseDrag(const juce::MouseEvent&) override { Call(mOnDrag); }
        void mouseUp(const juce::MouseEvent&) override { Call(mOnUp); }

        std::function<void()> mOnEnter, mOnExit, mOnDown, mOnDrag, mOnUp;

    private:
        static void Call(const std::function<void()>& callback)
        {
            if (callback)
                callback();
        }
    };

    /// Steps the fold animation.
    class FoldTimer : public juce::Timer
    {
    public:
        void timerCallback() override
        {
            if (mCallback)
                mCallback();
        }
        std::function<void()> mCallback;
    };

    WithAutoFoldFader();
    ~WithAutoFoldFader() override;
    WithAutoFoldFader(const WithAutoFoldFader&) = delete;
    WithAutoFoldFader& operator=(const WithAutoFoldFader&) = delete;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);

    /// Starts folding (true) or unfolding (false) from the present padding.
    void FoldTo(bool folded);
    /// One animation step at a time in milliseconds.
    void Animate(double nowMs);
    /// The quadratic ease-in-out of a time fraction.
    static float Ease(float t);

    float foldPaddingHeight = 0.0f;
    float foldPaddingWidth = 0.0f;
    int unfoldPaddingHeight = 0;
    int unfoldPaddingWidth = 0;
    float targetHeight = 0.0f;
    float targetWidth = 0.0f;
    float startHeight = 0.0f;
    float startWidth = 0.0f;
    float durationMs = kDefaultAnimationMs;
    double animationStartMs = 0.0;
    std::unique_ptr<FoldTimer> timer;
    std::unique_ptr<MouseWatcher> watcher;

private:
    ISlider* mListenedTo = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
