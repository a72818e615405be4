#include <algorithm>
#include <cmath>

#include "DeclarativeCore/MidiLearnOverlay.h"
#include "widgets/sliders/Slider.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr juce::uint8 kGhostAlpha = 128;
constexpr float kGhostContrast = 0.1f;

bool IsSet(juce::Colour colour)
{
    return colour.getARGB() != DeclarativeUI::SmartComponent::kUnsetColour;
}

} // namespace

juce::Rectangle<int> Slider::GetCursorBounds(int imageWidth, int imageHeight, float value) const
{
    const int w = getWidth();
    const int h = getHeight();
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    const int style = mSettings.mStyle;
    if (style == kHorizontalFader || style == kHorizontalFaderAndBar)
    {
        const int cursorWidth = static_cast<int>(static_cast<float>(imageWidth) * static_cast<float>(h) /
                                                 static_cast<float>(imageHeight));
        return {static_cast<int>(static_cast<float>(w - cursorWidth) * value), 0, cursorWidth, h};
    }
    const int cursorHeight = static_cast<int>(static_cast<float>(imageHeight) * static_cast<float>(w) /
                                              static_cast<float>(imageWidth));
    const float travel = static_cast<float>(h - cursorHeight);
    float y = (1.0f - value) * travel;
    float x = 0.0f;
    float width = static_cast<float>(w);
    const float reference = static_cast<float>(std::max(1, mReferenceHeight));
    if (mSettings.mShiftPx != 0)
    {
        const float k = std::fabs(static_cast<float>(mSettings.mShiftPx) * static_cast<float>(h) / reference);
        x = mSettings.mShiftPx > 0 ? k * value : k * (1.0f - value);
        width = static_cast<float>(w) - k;
    }
    if ((mSettings.mCroppingMin != 0 || mSettings.mCroppingMax != 0) && travel != 0.0f)
    {
        const float a = static_cast<float>(h) / reference * static_cast<float>(mSettings.mCroppingMin);
        const float b = static_cast<float>(h) / reference * static_cast<float>(mSettings.mCroppingMax);
        y = ((b + a) / travel + 1.0f) * y - a;
    }
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), cursorHeight};
}

bool Slider::LearnOverlayOn(juce::Graphics& g)
{
    if (GetEntryCount() == 0 || !HasControllers())
        return false;
    return DeclarativeUI::PaintMidiLearnOverlay(GetMidiAssignable(GetParameterController(-1).GetParamId()), g,
                                                getWidth(), getHeight());
}

void Slider::FillImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                       juce::Colour colour)
{
    g.setColour(colour);
    g.drawImage(image, area.toFloat(), juce::RectanglePlacement::stretchToFit, true);
}

void Slider::PaintImageStrip(juce::Graphics& g, float value)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<int> all(0, 0, w, h);
    const juce::Image frame =
        mSettings.mImageNb > 0 ? GetImageFromStrip("image", mCurrentFrame) : juce::Image();
    if (frame.isValid())
    {
        g.setOpacity(1.0f);
        g.drawImage(frame, all.toFloat(), juce::RectanglePlacement::stretchToFit);
        if (LearnOverlayOn(g))
            g.drawImage(frame, all.toFloat(), juce::RectanglePlacement::stretchToFit, true);
        if (mSettings.mShowGhost && mGhostValue >= 0.0f)
        {
            const juce::Image ghost = GetImageFromStrip("image", mGhostFrame);
            if (ghost.isValid())
            {
                g.setOpacity(static_cast<float>(kGhostAlpha) / 255.0f);
                g.drawImage(ghost, all.toFloat(), juce::RectanglePlacement::stretchToFit);
                g.setOpacity(1.0f);
            }
        }
        const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
        if (isEnabled() && isMouseOver(false) && hover.getAlpha() != 0)
            FillImage(g, frame, all, hover);
        if (IsSet(GetOverlay().GetColour()))
            FillImage(g, frame, all, GetOverlay().GetColour());
        if (!isEnabled() && mDisableColour.getAlpha() != 0)
            FillImage(g, frame, all, mDisableColour);
        return;
    }
    const int top = static_cast<int>((1.0f - value) * static_cast<float>(h));
    const int origin = static_cast<int>(static_cast<float>(h) * mSettings.mOrigin);
    const juce::Rectangle<int> bar(0, std::min(top, origin), w, std::max(std::abs(origin - top), 1));
    g.setColour(GetBackground().GetColour());
    g.fillRect(bar);
    const juce::Colour overlay = GetOverlay().GetColour();
    if (IsSet(overlay))
    {
        if (GetBackground().GetUseGradient())
            g.setGradientFill(juce::ColourGradient(overlay, 0.0f, static_cast<float>(top),
                                                   juce::Colour(kUnsetColour), 0.0f,
                                                   static_cast<float>(origin), false));
        else
            g.setColour(overlay);
        g.fillRect(bar);
    }
    DrawBorder(g);
}

void Slider::PaintFaderCursor(juce::Graphics& g, float value)
{
    int iw = 0;
    int ih = 0;
    const bool single = mSettings.mImageNb < 1 && !mSettings.mImage.empty() && GetImageSize("image", iw, ih);
    if (!single)
    {
        PaintImageStrip(g, value);
        return;
    }
    const juce::Image image = GetImage("image");
    const juce::Rectangle<int> area = GetCursorBounds(iw, ih, value);
    g.drawImage(image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    if (LearnOverlayOn(g))
        g.drawImage(image, area.toFloat(), juce::RectanglePlacement::stretchToFit, true);
    if (mSettings.mShowGhost && mGhostValue >= 0.0f && mGhostValue != value)
    {
        const bool horizontal = IsHorizontalStyle();
        const juce::Rectangle<int> ghost =
            horizontal
                ? area.withX(static_cast<int>(static_cast<float>(getWidth() - area.getWidth()) * mGhostValue))
                : area.withY(static_cast<int>(static_cast<float>(getHeight() - area.getHeight()) *
                                              (1.0f - mGhostValue)));
        g.setOpacity(static_cast<float>(kGhostAlpha) / 255.0f);
        g.drawImage(image, ghost.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setOpacity(1.0f);
    }
    const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
    if (isEnabled() && isMouseOver(false) && hover.getAlpha() != 0)
        FillImage(g, image, area, hover);
}

void Slider::PaintVerticalBar(juce::Graphics& g, float value)
{
    const int w = getWidth();
    const int h = getHeight();
    int barWidth = w;
    int x0 = 0;
    if (mSettings.mInnerWidth < 1.0f)
    {
        barWidth = static_cast<int>(std::ceil(static_cast<float>(w) * mSettings.mInnerWidth));
        x0 = (w - barWidth) / 2;
    }
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(GetBackground().GetColour());
    g.fillRect(x0, 0, barWidth, h);
    const int fill = static_cast<int>(static_cast<float>(h) * value);
    const int top = h - fill;
    const juce::Image image = GetImage("image");
    if (mSettings.mStyle == kVerticalBar && image.isValid())
    {
        const juce::Rectangle<float> area = juce::Rectangle<int>(x0, top, barWidth, fill).toFloat();
        g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
        if (LearnOverlayOn(g))
            g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
        return;
    }
    g.setColour(GetOverlay().GetColour());
    g.fillRect(x0, top, barWidth, fill);
    if (LearnOverlayOn(g))
        g.fillRect(x0, top, barWidth, fill);
    if (mSettings.mStyle == kVerticalBar && mSettings.mShowGhost && mGhostValue >= 0.0f &&
        mGhostValue != value)
    {
        const int ghost = static_cast<int>(static_cast<float>(h) * mGhostValue);
        g.setColour(GetOverlay().GetColour().withAlpha(kGhostAlpha).contrasting(kGhostContrast));
        if (top < h - ghost)
            g.fillRect(x0, h - ghost, barWidth, ghost);
        else
            g.fillRect(x0, h - ghost, barWidth, top + ghost - h);
    }
}

void Slider::PaintHorizontalBar(juce::Graphics& g, float value)
{
    const int w = getWidth();
    const int h = getHeight();
    int barHeight = h;
    int y0 = 0;
    if (mSettings.mInnerWidth < 1.0f)
    {
        barHeight = static_cast<int>(std::ceil(static_cast<float>(h) * mSettings.mInnerWidth));
        y0 = (h - barHeight) / 2;
    }
    juce::Graphics::ScopedSaveState state(g);
    g.setColour(GetBackground().GetColour());
    g.fillRect(0, y0, w, barHeight);
    const int x = static_cast<int>(static_cast<float>(w) * value);
    const int origin = static_cast<int>(static_cast<float>(w) * mSettings.mOrigin);
    const juce::Image image = GetImage("image");
    if (mSettings.mStyle == kHorizontalBar && image.isValid())
    {
        const juce::Rectangle<float> area = juce::Rectangle<int>(0, y0, x, barHeight).toFloat();
        g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
        if (LearnOverlayOn(g))
            g.drawImage(image, area, juce::RectanglePlacement::stretchToFit, true);
        return;
    }
    const juce::Rectangle<int> span(std::min(x, origin), y0, std::abs(x - origin), barHeight);
    g.setColour(GetOverlay().GetColour());
    g.fillRect(span);
    if (LearnOverlayOn(g))
        g.fillRect(span);
    if (mSettings.mStyle == kHorizontalBar && mSettings.mShowGhost && mGhostValue >= 0.0f &&
        mGhostValue != value)
    {
        const int ghost = static_cast<int>(static_cast<float>(w) * mGhostValue);
        g.setColour(GetOverlay().GetColour().withAlpha(kGhostAlpha).contrasting(kGhostContrast));
        if (ghost < x)
            g.fillRect(0, y0, ghost, barHeight);
        else
            g.fillRect(x, y0, ghost - x, barHeight);
    }
}

void Slider::PaintValueText(juce::Graphics& g)
{
    DrawBackground(g);
    g.setColour(GetTextPart().GetColour());
    g.setFont(GetTextPart().GetScaledFont());
    const std::string text = mNbSteps > 0 ? GetText() : GetParamValueText(-1);
    g.drawText(text, getLocalBounds(), juce::Justification(GetTextPart().GetJustification()), true);
    if (LearnOverlayOn(g))
        g.fillRect(getLocalBounds());
    if (!isEnabled() && mDisableColour.getAlpha() != 0)
    {
        g.setColour(mDisableColour);
        g.fillRect(getLocalBounds());
    }
}

void Slider::PaintValueIcon(juce::Graphics& g, float value)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(GetBackground().GetColour());
    g.fillRect(0, 0, w, h);
    const int top = static_cast<int>((1.0f - value) * static_cast<float>(h));
    const int origin = static_cast<int>(static_cast<float>(h) * mSettings.mOrigin);
    int x0 = 0;
    int width = w;
    if (mSettings.mInnerWidth < 1.0f)
    {
        width = static_cast<int>(std::ceil(static_cast<float>(w) * mSettings.mInnerWidth));
        x0 = width / 2;
    }
    if (IsSet(GetOverlay().GetColour()))
    {
        g.setColour(GetOverlay().GetColour());
        g.fillRect(x0, std::min(top, origin), width, std::max(std::abs(top - origin), 1));
    }
    const juce::Font font = GetTextPart().GetScaledFont();
    const float fontHeight = font.getHeight();
    g.setColour(GetTextPart().GetColour());
    g.setFont(font);
    g.drawText(GetText(),
               juce::Rectangle<int>(0, top - static_cast<int>(fontHeight / 2.0f), std::min(w, h),
                                    static_cast<int>(fontHeight)),
               juce::Justification(GetTextPart().GetJustification()), false);
}

void Slider::PaintBackground(juce::Graphics& g)
{
    const float value = GetDisplayedValue();
    switch (mSettings.mStyle)
    {
    case kVerticalFader:
    case kHorizontalFader:
        PaintFaderCursor(g, value);
        break;
    case kVerticalBar:
    case kVerticalFaderAndBar:
        PaintVerticalBar(g, value);
        if (mSettings.mStyle == kVerticalFaderAndBar)
            PaintFaderCursor(g, value);
        break;
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
        PaintHorizontalBar(g, value);
        if (mSettings.mStyle == kHorizontalFaderAndBar)
            PaintFaderCursor(g, value);
        break;
    case kDraggableText:
        PaintValueText(g);
        break;
    case kDraggableIcon:
        PaintValueIcon(g, value);
        break;
    default:
        PaintImageStrip(g, value);
        break;
    }
}

bool Slider::hitTest(int x, int y)
{
    if (mAlphaHitTestOff || (mSettings.mStyle != kRotaryKnob && mSettings.mStyle != kVerticalFader))
        return true;
    const juce::Image frame = GetImageFromStrip("image", mCurrentFrame);
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    const int px = static_cast<int>(static_cast<float>(frame.getWidth()) / static_cast<float>(getWidth()) *
                                    static_cast<float>(x));
    const int py = static_cast<int>(static_cast<float>(frame.getHeight()) / static_cast<float>(getHeight()) *
                                    static_cast<float>(y));
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    return frame.getPixelAt(px, py).getAlpha() >= kAlphaHitThreshold;
}

} // namespace Quenmar::JuceQuenmarLib
