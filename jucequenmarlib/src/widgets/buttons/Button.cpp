#include "widgets/buttons/Button.h"

#include <algorithm>
#include <cmath>

#include "Utils/XMLUtils.h"
#include "graphics/AFont.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/ImageTransparency.h"
#include "graphics/QuenmarImageManager.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kImgOn = "img-on";
constexpr const char* kImgOff = "img-off";
constexpr const char* kImgHoverOn = "img-hover-on";
constexpr const char* kImgHoverOff = "img-hover-off";
constexpr const char* kImgDisable = "img-disable";
constexpr const char* kSvgExtension = ".svg";

constexpr float kDefaultIconMarginPixels = 8.0f;
constexpr float kVerticalHalf = 0.5f;
constexpr float kVerticalTextBeforeY = 0.1f;
constexpr float kVerticalIconAfterY = 0.45f;
constexpr float kMinIconFontHeight = 0.1f;
constexpr float kMaxIconFontHeight = 10000.0f;
constexpr float kGlowExtentOfHeight = 0.5f;
constexpr float kGlowBaseAlpha = 18.0f;
constexpr int kAllCorners = 15;
constexpr juce::uint32 kIconHoverBackground = 0x44FFFFFFu;
constexpr juce::uint32 kIconBackground = 0xFF000000u;
constexpr juce::uint32 kIconDisabledColour = 0x80FFFFFFu;

bool IsUnset(juce::Colour colour)
{
    return colour == kButtonUnsetColour;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

QuenmarImageManager& Images()
{
    return QuenmarImageManager::GetInstance();
}
} // namespace

Button::ButtonAH::ButtonAH(Button& button) : SmartComponentAH(button, juce::AccessibilityRole::button) {}

Button::Button(const std::string& name, bool isToggle) : ButtonBase(name), mIsToggle(isToggle) {}

Button::~Button() = default;

// ---- State ---------------------------------------------------------------------------------------------

void Button::SetBackgroundColourInactive(juce::Colour colour)
{
    mBackgroundColoursSet = true;
    mBackgroundColourInactive = colour;
    if (!mToggleState)
        GetMainDrawable().SetBackgroundColour(colour);
}

juce::Colour Button::GetStateBackgroundColour(bool on) const
{
    if (!mBackgroundColoursSet)
        return GetMainDrawable().GetBackground().GetColour();
    return on ? mBackgroundColourActive : mBackgroundColourInactive;
}

void Button::SetToggleState(bool on)
{
    const bool changed = on != mToggleState;
    if (changed)
    {
        ApplyEffectStates(on);
        SwapStateTexts(on);
    }
    ApplyStateTextColours(on);
    ApplyStateBorderColours(on);
    if (mBackgroundColoursSet)
    {
        if (!mHoverBackgroundCaptured)
        {
            mHoverBackgroundInactive = GetHoverBackground();
            mHoverBackgroundCaptured = true;
        }
        GetMainDrawable().SetBackgroundColour(on ? mBackgroundColourActive : mBackgroundColourInactive);
        juce::Colour hover = mHoverBackgroundInactive;
        if (on)
            hover = IsUnset(mHoverActiveColour) ? mBackgroundColourActive : mHoverActiveColour;
        SetHoverBackground(hover);
    }
    if (mTextGlowActive)
        GetTextPart().SetGlow(on);
    if (changed)
    {
        mToggleState = on;
        if (!Emit(mToggleStateChanged, "ToggleStateChanged", on ? 1 : 0) ||
            !Emit(mToggleStateChangedInverted, "ToggleStateChangedInverted", on ? 0 : 1))
            return;
        if (!(on ? Emit(mToggleOn, "ToggleOn") : Emit(mToggleOff, "ToggleOff")))
            return;
        if (!ForEachListener("onSmartComponentStateChanged",
                             [&](DeclarativeUI::ISmartComponentListener& listener)
                             { listener.onSmartComponentStateChanged(this); }))
            return;
        repaint();
    }
    EmitStatus();
}

bool Button::EmitStatus()
{
    return Emit(mToggleStatus, "ToggleStatus", mToggleState ? 1 : 0) &&
           Emit(mToggleStatusInverted, "ToggleStatusInverted", mToggleState ? 0 : 1);
}

void Button::ApplyEffectStates(bool on)
{
    ComponentFXStack* effects = GetEffects();
    if (effects == nullptr)
        return;
    const auto& list = effects->GetEffects();
    const std::size_t count = std::min(mFxStates.size(), list.size());
    for (std::size_t index = 0; index < count; ++index)
    {
        const bool flag = on ? mFxStates[index].second : mFxStates[index].first;
        // Turning an effect on drops its cached rendering, so it is drawn anew.
        list[index]->SetOn(flag);
    }
}

void Button::SwapStateTexts(bool on)
{
    auto swapLabel = [&]
    {
        if (on)
        {
            mTextInactive = GetMainDrawable().GetText();
            GetMainDrawable().SetText(mTextActive);
        }
        else
            GetMainDrawable().SetText(mTextInactive);
    };
    auto finishIcon = [&]
    {
        mIcon.isIcon = !mIcon.text.empty();
        UpdateIconLayout();
    };
    if (!mIconTextActive.empty())
    {
        if (!mTextActive.empty())
            swapLabel();
        if (mIcon.isIcon)
        {
            if (on)
            {
                mIconTextInactive = mIcon.text;
                mIcon.text = mIconTextActive;
            }
            else
                mIcon.text = mIconTextInactive;
            finishIcon();
        }
        return;
    }
    if (mTextActive.empty())
        return;
    if (mIcon.isIcon)
    {
        if (on)
        {
            mTextInactive = mIcon.text;
            mIcon.text = mTextActive;
        }
        else
            mIcon.text = mTextInactive;
        finishIcon();
        return;
    }
    swapLabel();
}

void Button::ApplyStateTextColours(bool on)
{
    if (mTextColoursSet)
        GetMainDrawable().SetTextColour(on ? mTextColourActive : mTextColourInactive);
    if (IsUnset(mTextColourHover))
        return;
    const bool enabled = isEnabled();
    if (!IsUnset(mTextColourHoverActive) && enabled && on)
        GetHoverDrawable().SetTextColour(mTextColourHoverActive);
    else if (mTextColoursSet && on)
        GetHoverDrawable().SetTextColour(mTextColourActive);
    else if (enabled)
        GetHoverDrawable().SetTextColour(mTextColourHover);
}

void Button::SetOnTextColour(juce::Colour colour)
{
    mTextColourActive = colour;
    mTextColoursSet = true;
    ApplyStateTextColours(mToggleState);
}

void Button::SetOffTextColour(juce::Colour colour)
{
    if (!mTextColoursSet)
        mTextColourActive = GetTextPart().GetColour();
    mTextColourInactive = colour;
    mTextColoursSet = true;
    ApplyStateTextColours(mToggleState);
}

void Button::ApplyStateBorderColours(bool on)
{
    if (mBorderColoursSet)
        GetMainDrawable().SetBorderColour(on ? mBorderColourActive : mBorderColourInactive);
    if (IsUnset(mBorderColourHover))
        return;
    const bool enabled = isEnabled();
    if (!IsUnset(mBorderColourHoverActive) && enabled && on)
        GetHoverDrawable().SetBorderColour(mBorderColourHoverActive);
    else if (mBorderColoursSet && on)
        GetHoverDrawable().SetBorderColour(mBorderColourActive);
    else if (enabled)
        GetHoverDrawable().SetBorderColour(mBorderColourHover);
}

juce::Colour Button::GetHoverBackground()
{
    const juce::Colour hover = GetHoverDrawable().GetBackground().GetColour();
    return hover == GetMainDrawable().GetBackground().GetColour() ? kButtonUnsetColour : hover;
}

void Button::SetHoverBackground(juce::Colour colour)
{
    // Without a hover background the hover look shows the main look's fill.
    GetHoverDrawable().SetBackgroundColour(IsUnset(colour) ? GetMainDrawable().GetBackground().GetColour()
                                                           : colour);
}

void Button::SetActiveBackgroundColour(juce::Colour colour)
{
    mBackgroundColoursSet = true;
    mBackgroundColourActive = colour;
    if (!mToggleState)
        return;
    GetMainDrawable().SetBackgroundColour(colour);
    SetHoverBackground(IsUnset(mHoverActiveColour) ? colour : mHoverActiveColour);
}

void Button::SetActiveBorderColour(juce::Colour colour)
{
    mBorderColoursSet = true;
    mBorderColourActive = colour;
    ApplyStateBorderColours(mToggleState);
}

void Button::SetActiveText(const std::string& text)
{
    mTextActive = text;
    if (mToggleState)
        GetMainDrawable().SetText(text);
}

void Button::SetInactiveText(const std::string& text)
{
    mTextInactive = text;
    if (!mToggleState)
        GetMainDrawable().SetText(text);
}

juce::Image Button::GetStateImage(bool on) const
{
    if (!isEnabled())
    {
        const juce::Image disabled = GetImage(kImgDisable);
        if (!disabled.isNull())
            return disabled;
    }
    const bool hover = IsHighlighted();
    if (on)
        return GetImage(hover ? kImgHoverOn : kImgOn);
    return GetImage(hover ? kImgHoverOff : kImgOff);
}

// ---- Signals and slots ------------------------------------------------------------------------------------

bool Button::CreateSignal(const std::string& name)
{
    auto make = [&](auto& member)
    {
        RegisterSignalOnce(name, member);
        return true;
    };
    if (name == "ToggleStateChanged")
        return make(mToggleStateChanged);
    if (name == "ToggleStateChangedInverted")
        return make(mToggleStateChangedInverted);
    if (name == "ToggleOn")
        return make(mToggleOn);
    if (name == "ToggleOff")
        return make(mToggleOff);
    if (name == "ToggleStatus")
        return make(mToggleStatus);
    if (name == "ToggleStatusInverted")
        return make(mToggleStatusInverted);
    return CreateStandardSignal(name);
}

template <class... Args, class Function> void Button::AddSlot(const std::string& name, Function slot)
{
    RegisterSlot<Args...>(name, std::function<void(Args...)>(std::move(slot)));
}

bool Button::CreateSlot(const std::string& name)
{
    using Text = const std::string&;
    // The state slots repaint through the state change; the others repaint here.
    auto colourSlot = [&](std::function<void(juce::Colour)> apply)
    {
        AddSlot<Text>(name,
                      [this, apply](Text text)
                      {
                          apply(ColourFromHexString(text));
                          repaint();
                      });
        return true;
    };
    if (name == "SwitchOn")
        AddSlot<>(name, [this] { SetToggleState(true); });
    else if (name == "SwitchOff")
        AddSlot<>(name, [this] { SetToggleState(false); });
    else if (name == "InverseToggleState")
        AddSlot<>(name, [this] { SetToggleState(!GetToggleState()); });
    else if (name == "ChangeToggleState")
        AddSlot<int>(name, [this](int value) { SetToggleState(value != 0); });
    else if (name == "ChangeToggleStateReversed")
        AddSlot<int>(name, [this](int value) { SetToggleState(value == 0); });
    else if (name == "ChangeToggleStateBasedOnMiddle")
        AddSlot<double>(name, [this](double value) { SetToggleState(!(value <= 0.5)); });
    else if (name == "SetSwitchColor")
        return colourSlot([this](juce::Colour c) { mSwitch.colour = c; });
    else if (name == "SetTextInactive")
        AddSlot<Text>(name,
                      [this](Text text)
                      {
                          SetInactiveText(text);
                          repaint();
                      });
    else if (name == "SetTextActive")
        AddSlot<Text>(name,
                      [this](Text text)
                      {
                          SetActiveText(text);
                          repaint();
                      });
    else if (name == "SetTextColorInactive")
        return colourSlot(
            [this](juce::Colour c)
            {
                mTextColoursSet = true;
                mTextColourInactive = c;
                ApplyStateTextColours(mToggleState);
            });
    else if (name == "SetTextColorActive")
        return colourSlot(
            [this](juce::Colour c)
            {
                mTextColoursSet = true;
                mTextColourActive = c;
                ApplyStateTextColours(mToggleState);
            });
    else if (name == "SetTextColorHover")
        return colourSlot([this](juce::Colour c) { mTextColourHover = c; });
    else if (name == "SetBackgroundColorInactive")
        return colourSlot([this](juce::Colour c) { SetBackgroundColourInactive(c); });
    else if (name == "SetBackgroundColorActive")
        return colourSlot([this](juce::Colour c) { SetActiveBackgroundColour(c); });
    else if (name == "SetBackgroundColorHover")
        return colourSlot(
            [this](juce::Colour c)
            {
                SetHoverBackground(c);
                mHoverBackgroundInactive = c;
            });
    else if (name == "SetBorderColorInactive")
        return colourSlot(
            [this](juce::Colour c)
            {
                mBorderColoursSet = true;
                mBorderColourInactive = c;
                ApplyStateBorderColours(mToggleState);
            });
    else if (name == "SetBorderColorActive")
        return colourSlot([this](juce::Colour c) { SetActiveBorderColour(c); });
    else if (name == "SetIconText")
        AddSlot<Text>(name,
                      [this](Text text)
                      {
                          SetIconText(text);
                          repaint();
                      });
    else if (name == "DisplayHoverImage")
        AddSlot<int>(name,
                     [this](int value)
                     {
                         SetSimulatedHover(value > 0);
                         repaint();
                     });
    else
        return CreateStandardSlot(name);
    return true;
}

// ---- Mouse ---------------------------------------------------------------------------------------------

bool Button::AcceptsButton(const juce::MouseEvent& event) const
{
    const bool right = event.mods.isRightButtonDown();
    return (!mRightClickOnly || right) && (!mLeftClickOnly || !right);
}

bool Button::IsDebugInspectedClick(const juce::MouseEvent& event) const
{
    // The debug tool moves its selected component with Shift held.
    return mDebugToolSelected && event.mods.isShiftDown();
}

bool Button::IsDebugSelectingClick(const juce::MouseEvent& event) const
{
    return mDebugToolWatched && event.mods.isAltDown();
}

void Button::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    if (GetClickOnMouseDown() && AcceptsButton(event) && !IsDebugInspectedClick(event))
    {
        const juce::Component::SafePointer<juce::Component> self(this);
        SetToggleState(!GetToggleState());
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseDown(event);
}

void Button::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Component::SafePointer<juce::Component> self(this);
    if (!mIsToggle)
    {
        SetToggleState(false);
        if (self == nullptr)
            return;
    }
    // A release outside the button is no click (touch releases always count).
    if (!IsHighlighted() && !event.source.isTouch())
        return;
    if (!GetClickOnMouseDown() && mIsToggle && AcceptsButton(event) && !IsDebugSelectingClick(event) &&
        !IsDebugInspectedClick(event))
    {
        SetToggleState(!GetToggleState());
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseUp(event);
}

bool Button::IsHoverImageSvg() const
{
    const std::string path = GetImagePath(kImgHoverOff);
    return path.size() >= 4 && EndsWith(path, kSvgExtension) && Images().GetDrawable(path) != nullptr;
}

void Button::mouseEnter(const juce::MouseEvent& event)
{
    const bool on = mToggleState;
    if ((!on && !IsUnset(mTextColourHover)) || (on && !IsUnset(mTextColourHoverActive)))
    {
        ApplyStateTextColours(on);
        repaint();
    }
    if (!IsUnset(on ? mBorderColourHoverActive : mBorderColourHover))
    {
        ApplyStateBorderColours(on);
        repaint();
    }
    const juce::Image hoverOff = GetImage(kImgHoverOff);
    if ((!hoverOff.isNull() && hoverOff != GetImage(kImgOff)) || IsHoverImageSvg())
        repaint();
    if (!mHoverText.empty())
    {
        GetHoverDrawable().SetText(mHoverText);
        repaint();
    }
    SmartComponent::mouseEnter(event);
}

void Button::mouseExit(const juce::MouseEvent& event)
{
    const bool on = mToggleState;
    const juce::Image hoverOff = GetImage(kImgHoverOff);
    const bool hoverLook = !IsUnset(on ? mTextColourHoverActive : mTextColourHover) ||
                           !IsUnset(on ? mBorderColourHoverActive : mBorderColourHover) ||
                           !IsUnset(GetHoverBackground()) ||
                           (!hoverOff.isNull() && hoverOff != GetImage(kImgOff)) || IsHoverImageSvg();
    if (hoverLook)
        repaint();
    if (!mHoverText.empty())
    {
        const std::string& label = on ? mTextActive : mTextInactive;
        if (!label.empty())
            GetMainDrawable().SetText(label);
        repaint();
    }
    SmartComponent::mouseExit(event);
}

bool Button::hitTest(int x, int y)
{
    const bool base = juce::Component::hitTest(x, y);
    if (mAlphaHitTestOff && base)
        return true;
    const juce::Image image = GetImage(mToggleState ? kImgOn : kImgOff);
    if (!image.isNull())
    {
        if (getWidth() <= 0 || getHeight() <= 0)
            return false;
        const int ix = static_cast<int>(static_cast<double>(image.getWidth()) / getWidth() * x);
        const int iy = static_cast<int>(static_cast<double>(image.getHeight()) / getHeight() * y);
        int alpha = 0;
        if (ix >= 0 && ix < image.getWidth() && iy >= 0 && iy < image.getHeight())
            alpha = image.getPixelAt(ix, iy).getAlpha();
        if (mAlphaHitTestThreshold > static_cast<float>(alpha) / 255.0f)
            return false;
    }
    else if (GetMainDrawable().GetBackground().GetColour().getAlpha() == 0)
        return false;
    return base;
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    repaint();
    const bool enabled = isEnabled();
    if (!enabled && HasImage(kImgDisable))
        return;
    const bool hover = IsHighlighted();
    const char* stateImage = mToggleState ? (hover ? kImgHoverOn : kImgOn) : (hover ? kImgHoverOff : kImgOff);
    if (HasImage(stateImage))
        return;
    const juce::Colour colour = enabled ? mOverlayColourEnabled : mDisableColour;
    if (GetOverlay().GetColour() == colour)
        return;
    GetOverlay().SetColour(colour);
    RequestRepaint();
}

std::unique_ptr<juce::AccessibilityHandler> Button::createAccessibilityHandler()
{
    return std::make_unique<ButtonAH>(*this);
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void Button::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mTextColourInactive = GetTextPart().GetColour();
    if (IsUnset(mTextColourActive))
        mTextColourActive = mTextColourInactive;
    mBackgroundColourInactive = GetBackground().GetColour();
    if (IsUnset(mBackgroundColourActive))
        mBackgroundColourActive = mBackgroundColourInactive;
    mBorderColourInactive = GetBorderPart().GetColour();
    if (IsUnset(mBorderColourActive))
        mBorderColourActive = mBorderColourInactive;
    if (!IsUnset(mOverlayColourEnabled))
        mOverlayColourEnabled = GetOverlay().GetColour();
    if (!mHoverBackgroundCaptured)
    {
        mHoverBackgroundInactive = GetHoverBackground();
        mHoverBackgroundCaptured = true;
    }
    if (mIcon.isIcon && getWidth() > 0)
    {
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(std::max(1, getHeight()));
        mIcon.fontSize = mIcon.fontSize > 0.0f ? mIcon.fontSize / width
                                               : GetTextPart().GetScaledFont().getHeight() / width;
        if (!mIcon.autoLayout)
        {
            mIcon.x /= width;
            mIcon.w = mIcon.w != 0.0f ? mIcon.w / width : 1.0f - mIcon.x;
            mIcon.y /= height;
            mIcon.h = mIcon.h != 0.0f ? mIcon.h / height : 1.0f - mIcon.y;
        }
    }
    UpdateIconLayout();
}

void Button::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    EmitStatus();
}

void Button::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdateIconLayout();
}

ADrawable& Button::GetCurrentDrawable()
{
    if (!mIsToggle && mToggleState)
        return GetMainDrawable();
    return SmartComponent::GetCurrentDrawable();
}

// ---- Painting -------------------------------------------------------------------------------------------

void Button::PaintBackground(juce::Graphics& g)
{
    PaintStateImage(g, GetStateImage(mToggleState));
}

void Button::PaintStateImage(juce::Graphics& g, const juce::Image& image)
{
    const int width = getWidth();
    const int height = getHeight();
    const bool enabled = isEnabled();
    if (!image.isNull())
    {
        auto draw = [&](bool tint)
        { g.drawImage(image, 0, 0, width, height, 0, 0, image.getWidth(), image.getHeight(), tint); };
        draw(false);
        if (IsHighlighted() && !isMouseButtonDown() && enabled)
        {
            const juce::Colour hover = GetHoverBackground();
            if (hover.getAlpha() > 0 && !IsUnset(hover))
            {
                g.setColour(hover);
                if (IsImageFullyTransparent(image))
                    g.fillRect(getLocalBounds());
                else
                    draw(true);
            }
        }
        else if (!enabled)
        {
            g.setColour(mDisableColour);
            draw(false);
            draw(true);
        }
    }
    else
    {
        const char* name = !enabled ? kImgDisable
                                    : (mToggleState ? (IsHighlighted() ? kImgHoverOn : kImgOn)
                                                    : (IsHighlighted() ? kImgHoverOff : kImgOff));
        const std::string path = GetImagePath(name);
        if (EndsWith(path, kSvgExtension))
        {
            if (juce::Drawable* svg = Images().GetDrawable(path))
            {
                // Single-colour icons drawn in black take the label's colour.
                const juce::Colour colour = GetTextPart().GetColour();
                const juce::Colour black(0xFF000000u);
                g.setColour(colour);
                svg->replaceColour(black, colour);
                svg->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
                svg->replaceColour(colour, black);
            }
        }
    }
    SmartComponent::PaintBackground(g);
    PaintIcon(g);
    PaintSwitch(g);
    PaintDisabledOverlay(g);
}

void Button::PaintDisabledOverlay(juce::Graphics& g)
{
    if (!GetStateImage(mToggleState).isNull() || isEnabled())
        return;
    if (!IsUnset(mDisableColour))
        FillOutline(g, mDisableColour);
}

void Button::PaintIcon(juce::Graphics& g)
{
    if (!mIcon.isIcon || mIcon.text.empty())
        return;
    juce::Graphics::ScopedSaveState state(g);
    juce::Colour colour = GetTextPart().GetColour();
    if (isEnabled())
    {
        if (!IsUnset(mTextColourHover) && IsHighlighted() && (!mTextColoursSet || !mToggleState))
            colour = mTextColourHover;
    }
    else
    {
        const juce::Colour disabledText = GetDisabledDrawable().GetTextPart().GetColour();
        const juce::Colour base = IsUnset(disabledText) ? colour : disabledText;
        colour = base.overlaidWith(mDisableColour);
    }
    const juce::Justification justification(!mIcon.autoLayout || mIcon.vertical
                                                ? juce::Justification::centred
                                                : juce::Justification::centredRight);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const juce::Rectangle<float> area(width * mIcon.x, height * mIcon.y, width * mIcon.w, height * mIcon.h);
    if (mIcon.rotation > 0.0f)
        g.addTransform(juce::AffineTransform::rotation(mIcon.rotation, area.getCentreX(), area.getCentreY()));
    if (GetTextPart().GetGlow())
    {
        PaintIconGlow(g, area, justification, colour);
        return;
    }
    g.setColour(colour);
    g.setFont(mIcon.font);
    g.drawText(juce::String::fromUTF8(mIcon.text.c_str()), area.toNearestIntEdges(), justification, false);
}

void Button::PaintIconGlow(juce::Graphics& g, const juce::Rectangle<float>& area,
                           juce::Justification justification, juce::Colour colour)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(mIcon.font, juce::String::fromUTF8(mIcon.text.c_str()), area.getX(), area.getY(),
                         area.getWidth(), area.getHeight(), justification, 1);
    juce::Path path;
    glyphs.createPath(path);
    const float extent = static_cast<float>(getHeight()) * kGlowExtentOfHeight;
    const int rings = static_cast<int>(extent);
    float sum = 0.0f;
    for (int ring = rings; ring >= 0 && extent > 0.0f; --ring)
    {
        const float distance = 2.0f / extent * static_cast<float>(ring);
        const float weight = std::exp(-(distance * distance));
        const float part = (weight - sum) / (1.0f - sum);
        const int alpha = std::min(255, static_cast<int>(std::lround(kGlowBaseAlpha * part)));
        juce::Path stroke;
        juce::PathStrokeType(static_cast<float>(ring + 1), juce::PathStrokeType::curved,
                             juce::PathStrokeType::rounded)
            .createStrokedPath(stroke, path);
        g.setColour(colour.withAlpha(static_cast<juce::uint8>(alpha)));
        g.fillPath(stroke);
        sum = weight;
    }
    g.setColour(colour);
    g.fillPath(path);
}

void Button::PaintSwitch(juce::Graphics& g)
{
    if (!mSwitch.on)
        return;
    const float scale = GetScale();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float knobWidth = scale * mSwitch.width;
    const float knobHeight = scale * mSwitch.height;
    const float margin = std::min((height - knobHeight) / 2.0f, (width - knobWidth) / 2.0f);
    const int position = mToggleState ? mSwitch.positionActive : mSwitch.position;
    juce::Point<float> origin;
    if (position == ADrawable::kTop || position == ADrawable::kLeft)
        origin = {margin, margin};
    else if (position == ADrawable::kBottom)
        origin = {margin, height - knobHeight - margin};
    else if (position == ADrawable::kRight)
        origin = {width - knobWidth - margin, margin};
    const juce::Rectangle<float> knob(origin.x, origin.y, knobWidth, knobHeight);
    const int corners = GetRoundedCorners();
    const float cornerSize = GetRoundedCornersSize();
    juce::Path shape;
    if (corners != 0)
        shape.addRoundedRectangle(knob.getX(), knob.getY(), knob.getWidth(), knob.getHeight(), cornerSize,
                                  cornerSize, (corners & 5) == 5, (corners & 9) == 9, (corners & 6) == 6,
                                  (corners & 10) == 10);
    else
        shape.addRectangle(knob);
    if (mSwitch.shadowRadius > 0.0f)
    {
        const juce::DropShadow shadow(
            mSwitch.shadowColour, std::max(1, static_cast<int>(mSwitch.shadowRadius * scale)),
            {static_cast<int>(scale * mSwitch.shadowX), static_cast<int>(scale * mSwitch.shadowY)});
        shadow.drawForPath(g, shape);
    }
    const juce::Colour knobColour =
        (mSwitch.inactiveColourSet && !mToggleState) ? mSwitch.inactiveColour : mSwitch.colour;
    const float borderWidth = scale * mSwitch.borderThickness;
    g.setColour(knobColour);
    g.fillPath(shape);
    g.setColour(mSwitch.borderColour);
    if (corners != 0)
        g.drawRoundedRectangle(knob, cornerSize, borderWidth);
    else
        g.drawRect(knob, borderWidth);
}

// ---- Icon
// --------------------------------------------------------------------------------------------------

void Button::SetIconAttributes(const IconAttributes& icon)
{
    mIcon = icon;
    mIcon.font = AFont::GetInstance().GetFont(mIcon.fontName);
    mIcon.font.setHeight(mIcon.fontSize > 0.0f ? mIcon.fontSize : GetTextPart().GetScaledFont().getHeight());
    UpdateIconLayout();
    if (GetRoundedCorners() != kAllCorners)
    {
        SetRoundedCorners(kAllCorners);
        RequestRepaint();
    }
    ApplyIconDefaults(nullptr, nullptr);
    mIconDefaultsPending = true;
}

void Button::ApplyIconDefaults(const Node* node, const Node* style)
{
    // Before the element's looks are read (no node), every default applies;
    // afterwards only where the element gave no value of its own.
    auto given = [&](const char* name)
    { return node != nullptr && XMLUtils::FindAttribute(name, node, style) != nullptr; };
    if (!given("rounded-corners"))
        SetRoundedCorners(kAllCorners);
    if (!given("hover-color") && !given("hover-bg-color"))
        GetHoverDrawable().SetBackgroundColour(juce::Colour(kIconHoverBackground));
    if (!given("bg-color"))
        GetMainDrawable().SetBackgroundColour(juce::Colour(kIconBackground));
    if (!given("disable-color"))
        mDisableColour = juce::Colour(kIconDisabledColour);
}

void Button::ReadCustomAttributes(const Node* node, const Node* style, const DeclarativeUI::SShared& shared)
{
    ButtonBase::ReadCustomAttributes(node, style, shared);
    if (mIconDefaultsPending && node != nullptr)
        ApplyIconDefaults(node, style);
    mIconDefaultsPending = false;
}

void Button::SetIconText(const std::string& text)
{
    mIcon.text = text;
    mIcon.isIcon = !text.empty();
    UpdateIconLayout();
}

void Button::SetIconFont(const std::string& name)
{
    mIcon.fontName = name;
    mIcon.font = AFont::GetInstance().GetFont(name);
    mIcon.font.setHeight(mIcon.fontSize > 0.0f ? mIcon.fontSize : GetTextPart().GetScaledFont().getHeight());
    UpdateIconLayout();
}

void Button::UpdateIconLayout()
{
    const float width = static_cast<float>(getWidth());
    if (!mIcon.isIcon || width == 0.0f)
        return;
    const float height = static_cast<float>(getHeight());
    if (mIconFontFollowsWidth)
    {
        const float target = std::clamp(width * mIcon.fontSize, kMinIconFontHeight, kMaxIconFontHeight);
        if (target != mIcon.font.getHeight())
            mIcon.font.setHeight(target);
    }
    if (!mIcon.marginsRelative)
    {
        if (mIcon.marginBefore != IconAttributes::kUnsetMargin)
            mIcon.marginBefore /= width;
        if (mIcon.marginAfter != IconAttributes::kUnsetMargin)
            mIcon.marginAfter /= width;
        mIcon.marginsRelative = true;
    }
    if (!mIcon.autoLayout)
        return;
    mIcon.x = 0.0f;
    mIcon.y = 0.0f;
    mIcon.h = 1.0f;
    juce::Rectangle<float> label = GetTextPart().GetBounds();
    float budget = width;
    bool applyTextMargin = true;
    if (!mIcon.text.empty())
    {
        const float textWidth =
            std::ceil(mIcon.font.getStringWidthFloat(juce::String::fromUTF8(mIcon.text.c_str()))) / width;
        if (GetMainDrawable().GetText().empty())
        {
            mIcon.w = textWidth;
            mIcon.x = mIcon.marginBefore != IconAttributes::kUnsetMargin ? mIcon.marginBefore
                                                                         : (1.0f - textWidth) / 2.0f;
            applyTextMargin = false;
        }
        else if (mIcon.vertical)
        {
            mIcon.w = textWidth;
            mIcon.h = kVerticalHalf;
            mIcon.x = (1.0f - textWidth) / 2.0f;
            const bool textFirst = mIcon.textBeforeIcon;
            label = {0.0f, height * (textFirst ? kVerticalTextBeforeY : kVerticalIconAfterY), width,
                     height * kVerticalHalf};
            mIcon.y = textFirst ? kVerticalIconAfterY : kVerticalTextBeforeY;
            applyTextMargin = false;
        }
        else
        {
            const float defaultMargin = kDefaultIconMarginPixels / width;
            const float before =
                mIcon.marginBefore != IconAttributes::kUnsetMargin ? mIcon.marginBefore : defaultMargin;
            const float after =
                mIcon.marginAfter != IconAttributes::kUnsetMargin ? mIcon.marginAfter : defaultMargin;
            if (mIcon.textBeforeIcon)
            {
                label.setX(0.0f);
                mIcon.x = 1.0f - textWidth - after;
                mIcon.w = textWidth;
                label.setWidth((1.0f - textWidth - after - before) * width);
                applyTextMargin = false;
            }
            else
            {
                mIcon.x = 0.0f;
                mIcon.w = std::min((1.0f - textWidth) / 2.0f, before) + textWidth;
                label.setX((mIcon.w + mIcon.x + after) * width);
                budget = width - label.getX();
            }
        }
    }
    else
    {
        mIcon.w = 0.0f;
        budget = width - label.getX();
    }
    if (applyTextMargin)
        label.setWidth(budget - GetScale() * mIcon.textMarginAfter);
    GetTextPart().SetBounds(label);
    for (ADrawable* look : {&GetHoverDrawable(), &GetDisabledDrawable()})
        if (look->GetTextPart().GetBounds() != label)
            look->GetTextPart().SetBounds(label);
}

} // namespace Quenmar::JuceQuenmarLib
