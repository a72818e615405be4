#include "widgets/Tooltip.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kMaxHeight = 10000000.0f;
} // namespace

Tooltip::Tooltip()
{
    setAlwaysOnTop(true);
    setBufferedToImage(false);
}

Tooltip::~Tooltip()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
}

void Tooltip::ShowText(juce::Component& target, const std::string& text)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centred);
    attributed.setWordWrap(juce::AttributedString::byWord);
    attributed.append(juce::String::fromUTF8(text.c_str()), juce::Font(kFontHeight),
                      findColour(juce::TooltipWindow::textColourId));
    mLayout.createLayoutWithBalancedLineLengths(attributed, kMaxWidth, kMaxHeight);

    setPosition(&target);
    toFront(false);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    setVisible(true);
    setAlpha(1.0f);
    repaint();
}

void Tooltip::Hide(int delayMs)
{
    mExpiry = delayMs > 0 ? juce::Time::getMillisecondCounter() + static_cast<std::uint32_t>(delayMs) : 0;
    StartChecking();
}

void Tooltip::StartChecking()
{
    if (!isTimerRunning())
        startTimer(kFadeCheckMs);
}

void Tooltip::getContentSize(int& width, int& height)
{
    width = static_cast<int>(mLayout.getWidth()) + kContentMargin;
    height = static_cast<int>(mLayout.getHeight()) + kContentMargin;
}

void Tooltip::paintContent(juce::Graphics& g, int width, int height)
{
    g.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(g, juce::Rectangle<int>(width, height).toFloat());
}

void Tooltip::mouseDown(const juce::MouseEvent&)
{
    mExpiry = 0;
    StartChecking();
}

void Tooltip::timerCallback()
{
    if (mExpiry == 0 || juce::Time::getMillisecondCounter() <= mExpiry)
        return;
    stopTimer();
    juce::Desktop::getInstance().getAnimator().fadeOut(this, kFadeOutMs);
}

} // namespace Quenmar::JuceQuenmarLib
