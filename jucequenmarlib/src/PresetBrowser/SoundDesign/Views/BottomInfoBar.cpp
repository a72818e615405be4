#include "PresetBrowser/SoundDesign/Views/BottomInfoBar.h"

#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"
#include "graphics/ColourFromHexString.h"

#include <algorithm>
#include <cmath>

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
using Controller = SoundDesignerModeController;
constexpr float kFontHeight = 20.0f;
constexpr const char* kBarColour = "FF03bcfa";
constexpr const char* kFirstStatus = "Please select a Pack and press Validate";
} // namespace

BottomInfoBar::BottomInfoBar(SoundDesignerModeController& controller)
    : mStatusLabel({}, kFirstStatus), mController(controller), mLabelFont(kFontHeight),
      mBarColour(ColourFromHexString(kBarColour))
{
    mStatusLabel.setJustificationType(juce::Justification::centred);
    mStatusLabel.setFont(mLabelFont);
    addAndMakeVisible(mStatusLabel);
    addAndMakeVisible(mCancel);
    mCancel.setVisible(false);
    mCancel.setColour(juce::TextButton::buttonColourId, mBarColour);
    mCancel.setColour(juce::TextButton::buttonOnColourId, mBarColour);
    mCancel.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    mCancel.setLookAndFeel(&mLookAndFeel);
    mCancel.addListener(this);
    mController.SetInfoBar(this);
}

BottomInfoBar::~BottomInfoBar()
{
    stopTimer();
    mController.SetInfoBar(nullptr);
    mCancel.setLookAndFeel(nullptr);
}

std::optional<juce::Colour> BottomInfoBar::ColourOfCode(std::int32_t code)
{
    switch (code)
    {
    case Controller::eStatusError:
        return juce::Colours::red;
    case Controller::eStatusSuccess:
        return juce::Colours::green;
    case Controller::eStatusProgress:
        return juce::Colours::darkorange;
    case Controller::eStatusBusy:
        return juce::Colours::blue;
    case Controller::eStatusHelp:
        return juce::Colours::goldenrod;
    default:
        return std::nullopt;
    }
}

int BottomInfoBar::ProgressWidth(double progress, int width)
{
    const double full = static_cast<double>(kBarShare) * width;
    const int limit = static_cast<int>(std::lround(full));
    return std::clamp(static_cast<int>(std::lround(progress * full)), 0, limit);
}

void BottomInfoBar::ShowStatus(juce::Colour colour, const std::string& text)
{
    mStatusLabel.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    mStatusColour = colour;
}

void BottomInfoBar::ShowStatusCode(std::int32_t code, const std::string& text)
{
    if (const std::optional<juce::Colour> colour = ColourOfCode(code))
        ShowStatus(*colour, text);
}

void BottomInfoBar::ShowHelp(const std::string& text)
{
    mSavedColour = mStatusColour;
    mSavedText = mStatusLabel.getText().toStdString();
    ShowStatusCode(Controller::eStatusHelp, text);
    mHelpHighlight = true;
    repaint();
}

void BottomInfoBar::HideHelp()
{
    mHelpHighlight = false;
    ShowStatus(mSavedColour, mSavedText);
    repaint();
}

void BottomInfoBar::LayOutWithCancel()
{
    const int width = getWidth();
    const int labelWidth = static_cast<int>(kBarShare * static_cast<float>(width));
    mStatusLabel.setBounds(0, 0, labelWidth, getHeight());
    mCancel.setBounds(labelWidth, 0, static_cast<int>((1.0f - kBarShare) * static_cast<float>(width)),
                      getHeight());
}

void BottomInfoBar::ShowWithCancel(int timerPeriodMs)
{
    mCancel.setVisible(true);
    LayOutWithCancel();
    mFadeLevel = 0.0f;
    startTimer(timerPeriodMs);
}

void BottomInfoBar::resized()
{
    if (mController.GetTaskState() != Controller::eTaskRunning)
    {
        mStatusLabel.setBounds(getLocalBounds());
        return;
    }
    LayOutWithCancel();
}

void BottomInfoBar::paint(juce::Graphics& g)
{
    if (mController.GetTaskState() == Controller::eTaskRunning)
    {
        g.fillAll(juce::Colours::black);
        g.setColour(mBarColour);
        g.fillRect(0, 0, ProgressWidth(mController.GetProgress(), getWidth()), getHeight());
        return;
    }
    const juce::Colour base = mHelpHighlight ? juce::Colours::goldenrod : juce::Colours::black;
    const float alpha = std::clamp(mFadeLevel, 0.0f, 1.0f);
    g.fillAll(mStatusColour.overlaidWith(base.withAlpha(alpha)));
}

void BottomInfoBar::buttonClicked(juce::Button* button)
{
    if (button == &mCancel)
        mController.CancelTask();
}

void BottomInfoBar::timerCallback()
{
    const SoundDesignerModeController::Status status = mController.GetStatus();
    ShowStatusCode(status.mCode, status.mText);
    const std::int32_t state = mController.GetTaskState();
    switch (state)
    {
    case Controller::eTaskRunning:
        break;
    case Controller::eTaskFinished:
        // Observers may rebuild any view; this bar stays, the window owns it.
        RunGuardedHandler(mController, "Task end", [this] { mController.AcknowledgeFinishedTask(); });
        break;
    default:
        mCancel.setVisible(false);
        mStatusLabel.setBounds(getLocalBounds());
        mFadeLevel += kFadeStep;
        if (mFadeLevel >= kFadeEnd)
        {
            mFadeLevel = 1.0f;
            // A cancelled task still finishing is acknowledged only by this
            // timer: stopped now, it would leave every later task refused.
            if (state != Controller::eTaskCancelRequested)
                stopTimer();
        }
        break;
    }
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
