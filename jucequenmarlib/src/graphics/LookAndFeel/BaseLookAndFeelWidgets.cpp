// Buttons, text editors, window title bars, alert windows, tooltips, tree
// views, bubbles and bar sliders.

#include "graphics/LookAndFeel/BaseLookAndFeel.h"

#include <algorithm>

#include "graphics/AColour.h"
#include "graphics/GraphicsLog.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

const juce::Colour kButtonHighlighted(0xFF111116);
const juce::Colour kButtonNormal(0xFF1B1B20);
const juce::Colour kButtonOutline(0xFF00BCFA);
const juce::Colour kButtonTextDisabled(0xFF808080);
constexpr float kButtonCorner = 2.0f;
constexpr float kButtonOutlineCorner = 1.0f;
constexpr int kButtonTextInset = 4;

const juce::Colour kTickBoxBackground(0xFF2A2A2A);
constexpr float kTickBoxCorner = 5.0f;
constexpr float kTickHalfWidth = 7.0f;
constexpr float kTickHalfHeight = 5.0f;
constexpr float kTickWidth = 13.0f;
constexpr float kTickHeight = 11.0f;
constexpr const char* kTickColourName = "mirel-blue";
constexpr float kToggleBoxMax = 20.0f;
constexpr int kToggleTextGap = 8;
constexpr int kToggleTextRightMargin = 10;
constexpr float kDisabledTextOpacity = 0.5f;

constexpr float kFocusedShadowAlpha = 0.75f;
constexpr int kEditorBevel = 3;
constexpr int kEditorBevelExtraHeight = 2;

const juce::Colour kTitleBarBackground(0xFF111015);
constexpr int kTitleIconHeight = 20;
constexpr int kTitleIconGap = 4;
constexpr float kInactiveIconOpacity = 0.6f;
constexpr float kTitleFontHeight = 15.0f;
constexpr int kTitleBand = 20;
constexpr int kCloseButtonType = juce::DocumentWindow::closeButton;

const juce::Colour kResizerDark(0xFF555555);
const juce::Colour kResizerLight(0xFFD3D3D3);
constexpr int kResizerSteps[] = {2, 6, 10};

constexpr int kAlertWindowFlags = 0x40000000;
constexpr int kAlertButtonHeight = 20;
constexpr float kAlertFontHeight = 12.0f;

constexpr float kPlusMinusCorner = 5.0f;
constexpr int kPlusMinusHalfLength = 4;
constexpr int kPlusMinusLength = 8;
constexpr int kPlusMinusThickness = 2;

constexpr float kBubbleInset = 2.0f;
constexpr float kBubbleCorner = 5.0f;
constexpr float kBubbleArrowMax = 15.0f;
constexpr float kBubbleArrowRatio = 0.3f;
constexpr float kBubbleOutline = 1.33f;
constexpr float kBubbleOutlineDarkening = 0.4f;

/// Disabled itself or under a disabled parent.
bool IsDisabled(const juce::Component& component)
{
    return !component.isEnabled();
}

} // namespace

// ---- Buttons ------------------------------------------------------------------------------------

void BaseLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& /*backgroundColour*/,
                                           bool shouldDrawButtonAsHighlighted,
                                           bool /*shouldDrawButtonAsDown*/)
{
    const juce::Rectangle<float> bounds = button.getLocalBounds().toFloat();
    g.setColour(shouldDrawButtonAsHighlighted ? kButtonHighlighted : kButtonNormal);
    g.fillRoundedRectangle(bounds.reduced(1.0f), kButtonCorner);
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour(kButtonOutline);
        g.drawRoundedRectangle(bounds, kButtonOutlineCorner, 1.0f);
    }
    g.setColour(juce::Colours::black);
}

void BaseLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button,
                                     bool /*shouldDrawButtonAsHighlighted*/, bool shouldDrawButtonAsDown)
{
    if (IsDisabled(button))
        g.setColour(kButtonTextDisabled);
    else
        g.setColour(button.findColour(shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId));
    g.setFont(getTextButtonFont(button, button.getHeight()));
    g.drawFittedText(button.getButtonText(), button.getLocalBounds().reduced(kButtonTextInset),
                     juce::Justification::centred, 1);
}

void BaseLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                  float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown)
{
    if (mSettings.mStandardToggleDrawing)
    {
        juce::LookAndFeel_V2::drawTickBox(g, component, x, y, w, h, ticked, isEnabled,
                                          shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }
    g.setColour(kTickBoxBackground);
    g.fillRoundedRectangle(x, y, w, h, kTickBoxCorner);
    if (ticked)
    {
        const juce::Path tick = getTickShape(1.0f);
        const juce::Rectangle<float> area(x + w / 2.0f - kTickHalfWidth, y + h / 2.0f - kTickHalfHeight,
                                          kTickWidth, kTickHeight);
        g.setColour(mResources->GetColours().GetColour(kTickColourName));
        g.fillPath(tick, tick.getTransformToScaleToFit(area, true));
    }
}

void BaseLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (mSettings.mStandardToggleDrawing)
    {
        juce::LookAndFeel_V2::drawToggleButton(g, button, shouldDrawButtonAsHighlighted,
                                               shouldDrawButtonAsDown);
        return;
    }
    const float box = std::min(kToggleBoxMax, static_cast<float>(button.getHeight()));
    drawTickBox(g, button, 0.0f, 0.0f, box, box, button.getToggleState(), button.isEnabled(),
                shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    g.setColour(juce::Colours::white.withAlpha(IsDisabled(button) ? kDisabledTextOpacity : 1.0f));
    const int boxWidth = static_cast<int>(box);
    g.drawFittedText(button.getButtonText(), boxWidth + kToggleTextGap, 0,
                     button.getWidth() - boxWidth - kToggleTextRightMargin, button.getHeight(),
                     juce::Justification::centredLeft, 1);
}

// ---- Text editors -------------------------------------------------------------------------------

void BaseLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                            juce::TextEditor& editor)
{
    if (IsDisabled(editor))
        return;
    const bool focused = editor.hasKeyboardFocus(true) && !editor.isReadOnly();
    g.setColour(editor.findColour(focused ? juce::TextEditor::focusedOutlineColourId
                                          : juce::TextEditor::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
    g.setOpacity(1.0f);
    juce::Colour shadow = editor.findColour(juce::TextEditor::shadowColourId);
    if (focused)
        shadow = shadow.withMultipliedAlpha(kFocusedShadowAlpha);
    drawBevel(g, 0, 0, width, height + kEditorBevelExtraHeight, kEditorBevel, shadow, shadow);
}

// ---- Windows ------------------------------------------------------------------------------------

void BaseLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w,
                                                 int h, int titleSpaceX, int titleSpaceW,
                                                 const juce::Image* icon, bool /*drawTitleTextOnLeft*/)
{
    g.fillAll(kTitleBarBackground);
    int titleX = titleSpaceX;
    int titleW = titleSpaceW;
    if (icon != nullptr && icon->isValid() && icon->getHeight() > 0)
    {
        const int iconHeight =
            static_cast<int>(getAlertWindowFont().withHeight(kTitleIconHeight).getHeight());
        const int iconWidth = iconHeight * icon->getWidth() / icon->getHeight() + kTitleIconGap;
        g.setOpacity(window.isActiveWindow() ? 1.0f : kInactiveIconOpacity);
        g.drawImageWithin(*icon, titleSpaceX, (h - iconHeight) / 2, iconWidth, iconHeight,
                          juce::RectanglePlacement::centred, false);
        titleX = 2 * titleSpaceX + iconWidth;
        titleW -= titleSpaceX + iconWidth;
    }
    juce::ignoreUnused(w);
    g.setColour(juce::Colours::white);
    g.setFont(GetTextFont().boldened().withHeight(kTitleFontHeight));
    g.drawText(window.getName(), titleX, (h - kTitleBand) / 2, titleW, kTitleBand,
               juce::Justification::centredLeft, true);
}

juce::Button* BaseLookAndFeel::createDocumentWindowButton(int buttonType)
{
    if (buttonType != kCloseButtonType)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    auto* button = new juce::DrawableButton("Close", juce::DrawableButton::ImageOnButtonBackground);
    button->setImages(&mCloseNormal, &mCloseOver, &mCloseDown);
    return button;
}

void BaseLookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool /*isMouseOver*/,
                                        bool /*isMouseDragging*/)
{
    for (const int d : kResizerSteps)
    {
        g.setColour(kResizerDark);
        g.drawLine(static_cast<float>(w - 2 - d), static_cast<float>(h - 2), static_cast<float>(w - 2),
                   static_cast<float>(h - 2 - d), 1.0f);
        g.setColour(kResizerLight);
        g.drawLine(static_cast<float>(w - 3 - d), static_cast<float>(h - 2), static_cast<float>(w - 2),
                   static_cast<float>(h - 3 - d), 1.0f);
    }
}

// ---- Alert windows ------------------------------------------------------------------------------

void BaseLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window,
                                   const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    juce::LookAndFeel_V2::drawAlertBox(g, window, textArea, layout);
}

int BaseLookAndFeel::getAlertBoxWindowFlags()
{
    return kAlertWindowFlags;
}

int BaseLookAndFeel::getAlertWindowButtonHeight()
{
    return kAlertButtonHeight;
}

juce::Font BaseLookAndFeel::getAlertWindowFont()
{
    return juce::Font(kAlertFontHeight);
}

// ---- Tooltips, tree views, bubbles, sliders -----------------------------------------------------

void BaseLookAndFeel::drawTooltip(juce::Graphics& /*g*/, const juce::String& /*text*/, int /*width*/,
                                  int /*height*/)
{
    GraphicsLog::Log(LogLevel::Error, "A reactiver si c'est necessaire");
}

void BaseLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                               juce::Colour backgroundColour, bool isOpen,
                                               bool /*isMouseOver*/)
{
    const int x = static_cast<int>(area.getX());
    const int y = static_cast<int>(area.getY());
    const int w = static_cast<int>(area.getWidth());
    const int h = static_cast<int>(area.getHeight());
    g.setColour(backgroundColour);
    g.drawRoundedRectangle(juce::Rectangle<int>(x, y + (h - w) / 2, w, h).toFloat(), kPlusMinusCorner, 1.0f);
    g.fillRect(x + w / 2 - kPlusMinusHalfLength, y + h / 2 - 1, kPlusMinusLength, kPlusMinusThickness);
    if (!isOpen)
        g.fillRect(x + w / 2 - 1, y + h / 2 - kPlusMinusHalfLength, kPlusMinusThickness, kPlusMinusLength);
}

void BaseLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent& /*bubble*/,
                                 const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const float arrowBase = std::min(
        {kBubbleArrowMax, kBubbleArrowRatio * body.getWidth(), kBubbleArrowRatio * body.getHeight()});
    juce::Path bubble;
    bubble.addBubble(body.reduced(kBubbleInset), body, tip, kBubbleCorner, arrowBase);
    g.setColour(juce::Colours::white);
    g.fillPath(bubble);
    g.setColour(juce::Colours::lightgrey.darker(kBubbleOutlineDarkening));
    g.strokePath(bubble, juce::PathStrokeType(kBubbleOutline));
}

void BaseLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                       juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar)
    {
        juce::LookAndFeel_V2::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                               style, slider);
        return;
    }
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    g.fillRect(x, y, static_cast<int>(sliderPos) - x, height);
}

} // namespace Quenmar::JuceQuenmarLib
