#pragma once

#include <cstdint>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib
{

/// The speech bubble of text tooltips: it floats on the desktop next to its
/// target and fades out a while after it is told to hide. Message thread only.
class Tooltip : public juce::BubbleComponent, private juce::Timer
{
public:
    static constexpr float kFontHeight = 14.0f;
    static constexpr float kMaxWidth = 256.0f;
    static constexpr int kContentMargin = 16;
    static constexpr int kFadeCheckMs = 77;
    static constexpr int kFadeOutMs = 150;

    Tooltip();
    /// Ends a fade still running: its snapshot window would otherwise outlive
    /// the bubble and be torn down with JUCE, after the X display is closed.
    ~Tooltip() override;

    /// Shows the text next to the target; a pending fade still applies.
    void ShowText(juce::Component& target, const std::string& text);
    /// Fades the bubble out after the delay; 0 or less cancels a pending fade.
    void Hide(int delayMs);

    std::uint32_t GetExpiry() const { return mExpiry; }
    const juce::TextLayout& GetLayout() const { return mLayout; }

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    void timerCallback() override;
    void StartChecking();

    juce::TextLayout mLayout;
    /// Millisecond counter value at which the bubble fades; 0: never.
    std::uint32_t mExpiry = 0;
};

} // namespace Quenmar::JuceQuenmarLib
