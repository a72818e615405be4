#pragma once

#include "PresetBrowser/SoundDesign/ISoundDesignInfoBar.h"
#include "PresetBrowser/SoundDesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

class SoundDesignerModeController;

/// The strip at the bottom of the sound-design window: the controller's status
/// line in the colour of its code, a progress bar and "CANCEL" while a task
/// runs, and the acknowledgement that tells the observers a task is over.
///
/// Message thread only; the status, progress and task state are read through
/// the controller's thread-safe getters at each tick and paint.
class BottomInfoBar : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public ISoundDesignInfoBar
{
public:
    static constexpr float kFadeStep = 0.0075f;
    static constexpr float kFadeEnd = 0.75f;
    static constexpr float kBarShare = 0.75f;

    /// Registers itself as the controller's information bar.
    explicit BottomInfoBar(SoundDesignerModeController& controller);
    /// Leaves the controller without an information bar.
    ~BottomInfoBar() override;

    /// The colour of a status code; none for a code outside the table.
    static std::optional<juce::Colour> ColourOfCode(std::int32_t code);
    /// The width of the progress bar in a bar `width` wide.
    static int ProgressWidth(double progress, int width);

    void ShowStatus(juce::Colour colour, const std::string& text);
    void ShowStatusCode(std::int32_t code, const std::string& text);
    /// The help text of a "Fix All" button in place of the status, and back.
    void ShowHelp(const std::string& text);
    void HideHelp();

    void ShowWithCancel(int timerPeriodMs) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback() override;

    const juce::Label& GetStatusLabel() const { return mStatusLabel; }
    juce::TextButton& GetCancelButton() { return mCancel; }
    juce::Colour GetStatusColour() const { return mStatusColour; }
    float GetFadeLevel() const { return mFadeLevel; }

private:
    /// The label on the left three quarters, "CANCEL" on the right quarter.
    void LayOutWithCancel();

    juce::Colour mSavedColour = juce::Colours::black;
    std::string mSavedText;
    bool mHelpHighlight = false;
    SDLookAndFeel mLookAndFeel;
    float mFadeLevel = 0.0f;
    juce::Label mStatusLabel;
    SoundDesignerModeController& mController;
    juce::Font mLabelFont;
    juce::Colour mStatusColour = juce::Colours::black;
    juce::TextButton mCancel{"CANCEL"};
    juce::Colour mBarColour;
};

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
