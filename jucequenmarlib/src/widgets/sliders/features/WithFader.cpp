#include "widgets/sliders/features/WithFader.h"

#include <algorithm>
#include <cmath>

#include "error/CException.h"
#include "graphics/AFont.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/features/FeatureXml.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{

constexpr const char* kFaderImage = "fader-image";
constexpr const char* kFaderImageHover = "fader-image-hover";
constexpr const char* kFaderImageDisabled = "fader-image-disabled";
constexpr const char* kDefaultArrowsFont = "fontawesome-webfont.ttf";
/// U+F077 and U+F078 (chevrons up and down) in UTF-8.
constexpr const char* kNextIcon = "\xef\x81\xb7";
constexpr const char* kPrevIcon = "\xef\x81\xb8";
constexpr float kMinimumBorder = 0.1f;
constexpr juce::uint32 kUnset = DeclarativeUI::SmartComponent::kUnsetColour;

bool Inside(juce::Rectangle<float> r, int x, int y)
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    return r.getX() <= fx && fx < r.getRight() && r.getY() <= fy && fy < r.getBottom();
}

juce::Path ShapeRectangle(juce::Rectangle<float> r, float corner)
{
    juce::Path path;
    if (corner > 0.0f)
        path.addRoundedRectangle(r, corner);
    else
        path.addRectangle(r);
    return path;
}

} // namespace

void WithFader::AddToAttributeTable(AttributeTable& table)
{
    using F = WithFader;
    for (const char* key : {kFaderImage, kFaderImageHover, kFaderImageDisabled})
        table.Add(key, AttributeDesc(AttributeValue(std::string())));
    AddMemberAttribute(table, "fader-size", &F::size, 0.0f);
    AddMemberAttribute(table, "fader-moustache-box-external-size", &F::moustacheBoxExternalSize, 0.0f);
    AddMemberAttribute<F, FaderShape>(table, "fader-shape", &F::shape, rectangle,
                                      [](const std::string& text, const std::string& owner)
                                      { return ParseShape(text, owner); });
    AddMemberAttribute(table, "fader-hover-size-ratio", &F::hoverSizeRatio, 1.0f);
    AddMemberAttribute(table, "fader-color", &F::colour, juce::Colour(0u));
    AddMemberAttribute(table, "fader-border-color", &F::borderColour, juce::Colour(0u));
    AddMemberAttribute(table, "fader-hover-border-color", &F::hoverBorderColour, juce::Colour(0u));
    AddMemberAttribute(table, "fader-glow", &F::glow, false);
    AddMemberAttribute(table, "fader-glow-size", &F::glowSize, kDefaultGlowSize);
    AddMemberAttribute(table, "fader-border-thickness", &F::borderThickness, 0.0f);
    AddMemberAttribute(table, "fader-hover-border-thickness", &F::hoverBorderThickness, 0.0f);
    AddMemberAttribute(table, "fader-corners-size", &F::cornersSize, 0.0f);
    AddMemberAttribute(table, "jump-to-mouse", &F::jumpToMouse, true);
    AddMemberAttribute(table, "fader-with-text", &F::withText, false);
    AddMemberAttribute(table, "enable-hit-test", &F::enableHitTest, false);
    AddMemberAttribute(table, "fader-padding-width", &F::paddingWidth, 0);
    AddMemberAttribute(table, "fader-padding-height", &F::paddingHeight, 0);
    AddMemberAttribute(table, "fader-display-arrows", &F::displayArrows, false);
    AddMemberAttribute(table, "fader-display-arrows-hover-only", &F::arrowsHoverOnly, false);
    AddMemberAttribute(table, "fader-arrows-size", &F::arrowsSize, -1.0f);
    AddMemberAttribute(table, "fader-arrows-color", &F::arrowsColour, juce::Colour(0xffffffffu));
    AddMemberAttribute(table, "fader-arrow-next-icon", &F::nextIcon, std::string(kNextIcon));
    AddMemberAttribute(table, "fader-arrow-prev-icon", &F::prevIcon, std::string(kPrevIcon));
    AddMemberAttribute(table, "fader-arrows-spacing", &F::arrowsSpacing, 0.0f);
    AddMemberAttribute(table, "fader-hit-box-expand", &F::hitBoxExpand, 0.0f);
}

WithFader::FaderShape WithFader::ParseShape(const std::string& text, const std::string& name)
{
    if (text == "rectangle")
        return rectangle;
    if (text == "circle")
        return circle;
    if (text == "moustache-box")
        return moustacheBox;
    QUENMAR_THROW(name + ": Fader shape " + text + " doesn't exist.");
}

void WithFader::SetFaderImage(const std::string& name, const std::string& path)
{
    ISlider& slider = GetSlider();
    if (!path.empty())
    {
        if (!slider.SetImagePath(kFaderImage, path, 1))
            QUENMAR_THROW("Fader image " + path + " doesn't exist.");
        return;
    }
    slider.RemoveImage(kFaderImage);
    if (size == 0.0f)
        QUENMAR_THROW("Fader " + name + " needs a " + kFaderImage + " or a fader-size");
}

void WithFader::SetSecondaryImage(const std::string& name, const std::string& path, const std::string& key,
                                  const std::string& faderImagePath)
{
    if (path.empty())
        return;
    if (faderImagePath.empty())
        QUENMAR_THROW("Fader " + name + " needs a " + kFaderImage + " to have a " + key);
    if (!GetSlider().SetImagePath(key, path, 1))
        QUENMAR_THROW("Fader hover image " + path + " doesn't exists.");
}

void WithFader::CheckImageSize(const std::string& path, const std::string& key, int width, int height)
{
    ISlider& slider = GetSlider();
    if (!slider.HasImage(key))
        return;
    int w = 0;
    int h = 0;
    if (!slider.GetImageSize(key, w, h))
        QUENMAR_THROW("Can't get size of image: " + path);
    if (w != width || h != height)
        QUENMAR_THROW(std::string("The sizes of images ") + kFaderImage + " and " + key + " do not match");
}

void WithFader::Configure(const rapidxml::xml_node<>& element, const std::string& name,
                          DeclarativeUI::SShared& shared,
                          const DeclarativeUI::ParametersAttributes& /*binding*/)
{
    ISlider& slider = GetSlider();
    const FeatureXml read(element, shared);
    const std::string imagePath = read.Text(kFaderImage);
    const std::string hoverPath = read.Text(kFaderImageHover);
    const std::string disabledPath = read.Text(kFaderImageDisabled);
    size = read.Float("fader-size", 0.0f);
    moustacheBoxExternalSize = read.Float("fader-moustache-box-external-size", 0.0f);
    shape = ParseShape(read.Text("fader-shape", "rectangle"), name);
    SetFaderImage(name, imagePath);
    SetSecondaryImage(name, hoverPath, kFaderImageHover, imagePath);
    SetSecondaryImage(name, disabledPath, kFaderImageDisabled, imagePath);
    if (size == 0.0f)
    {
        int width = 0;
        int height = 0;
        if (!slider.GetImageSize(kFaderImage, width, height))
            QUENMAR_THROW("Can't get size of image: " + imagePath);
        CheckImageSize(hoverPath, kFaderImageHover, width, height);
        CheckImageSize(disabledPath, kFaderImageDisabled, width, height);
        size = static_cast<float>(slider.mHorizontal == 1 ? width : height);
    }
    read.Colour("fader-color", colour);
    hoverColour = colour;
    read.Colour("fader-hover-color", hoverColour);
    jumpToMouse = read.Bool("jump-to-mouse", jumpToMouse);
    const float readGlow = read.Float("fader-glow-size", -1.0f);
    if (readGlow == -1.0f)
        glowSize = kDefaultGlowSize;
    else
    {
        glowSize = readGlow;
        glow = true;
    }
    glow = read.Bool("fader-glow", glow);
    hoverSizeRatio = read.Float("fader-hover-size-ratio", hoverSizeRatio);
    cornersSize = read.Float("fader-corners-size", cornersSize);
    withText = read.Bool("fader-with-text", withText);
    withStaticText = read.Bool("fader-with-static-text", withStaticText);
    if (withText && withStaticText)
        QUENMAR_THROW(name + ": cannot have both fader-display-text and fader-display-static-text.");
    enableHitTest = read.Bool("enable-hit-test", enableHitTest);
    hitBoxExpand = read.Float("fader-hit-box-expand", hitBoxExpand);
    borderThickness = read.Float("fader-border-thickness", borderThickness);
    read.Colour("fader-border-color", borderColour);
    hoverBorderThickness = read.Float("fader-hover-border-thickness", hoverBorderThickness);
    read.Colour("fader-hover-border-color", hoverBorderColour);
    shadowColour = juce::Colour(0xff000000u);
    read.Colour("fader-shadow-color", shadowColour);
    shadowSize = read.Float("fader-shadow-size", 0.0f);
    shadowX = read.Float("fader-shadow-x", 0.0f);
    shadowY = read.Float("fader-shadow-y", 0.0f);
    paddingWidth = std::max(0, read.Int("fader-padding-width", 0));
    paddingHeight = std::max(0, read.Int("fader-padding-height", 0));
    if (read.Has("drag-release-pos"))
        forceDragReleasePos = read.Bool("fader-force-drag-release-pos", forceDragReleasePos);
    else
        slider.mDragReleasePos =
            slider.mAutomaticResetMs == -1 ? DragReleasePos::value : DragReleasePos::middle;

    auto colourSlot = [&slider](juce::Colour& field)
    {
        return std::function<void(const std::string&)>(
            [&slider, &field](const std::string& text)
            {
                ParseHexColour(text, field);
                slider.repaint();
            });
    };
    slider.RegisterSlot<const std::string&>("SetFaderColor", colourSlot(colour));
    slider.RegisterSlot<const std::string&>("SetFaderHoverColor", colourSlot(hoverColour));
    slider.RegisterSlot<const std::string&>("SetFaderBorderColor", colourSlot(borderColour));
    slider.RegisterSlot<const std::string&>("SetFaderHoverBorderColor", colourSlot(hoverBorderColour));
    // A path that cannot be stored throws through to the connection that
    // runs the slot, which logs the error.
    auto imageSlot = [&slider](std::function<void(const std::string&)> change)
    {
        return std::function<void(const std::string&)>(
            [&slider, change](const std::string& path)
            {
                change(path);
                slider.repaint();
            });
    };
    slider.RegisterSlot<const std::string&>(
        "SetFaderImage", imageSlot([this, name](const std::string& path) { SetFaderImage(name, path); }));
    slider.RegisterSlot<const std::string&>(
        "SetFaderImageHover", imageSlot([this, name, imagePath](const std::string& path)
                                        { SetSecondaryImage(name, path, kFaderImageHover, imagePath); }));
    slider.RegisterSlot<const std::string&>(
        "SetFaderImageDisabled",
        imageSlot([this, name, imagePath](const std::string& path)
                  { SetSecondaryImage(name, path, kFaderImageDisabled, imagePath); }));
    ReadArrowAttributes(element, shared);
    tooltipTracking = read.Bool("fader-tooltip-tracking", tooltipTracking);
}

void WithFader::ReadArrowAttributes(const rapidxml::xml_node<>& element, const DeclarativeUI::SShared& shared)
{
    const FeatureXml read(element, shared);
    displayArrows = read.Bool("fader-display-arrows", displayArrows);
    arrowsHoverOnly = read.Bool("fader-display-arrows-hover-only", arrowsHoverOnly);
    if (!displayArrows && !arrowsHoverOnly)
        return;
    arrowsFont = AFont::GetInstance().GetFont(read.Text("fader-arrows-font", kDefaultArrowsFont));
    arrowsSize = read.Float("fader-arrows-size", arrowsSize);
    read.Colour("fader-arrows-color", arrowsColour);
    nextIcon = read.Text("fader-arrow-next-icon", kNextIcon);
    prevIcon = read.Text("fader-arrow-prev-icon", kPrevIcon);
    arrowsSpacing = read.Float("fader-arrows-spacing", arrowsSpacing);
}

// ---- Geometry ---------------------------------------------------------------------------------------

bool WithFader::IsHoveredOrDragged() const
{
    return GetSlider().IsHighlighted() || GetSlider().mIsDragging;
}

bool WithFader::IsHoverLook() const
{
    return GetSlider().IsHighlighted() && !GetSlider().IsHovered();
}

float WithFader::Ratio() const
{
    const ISlider& slider = GetSlider();
    return slider.mReferenceHeight > 0
               ? static_cast<float>(slider.getHeight()) / static_cast<float>(slider.mReferenceHeight)
               : 1.0f;
}

float WithFader::DisplayedMain() const
{
    const ISlider& slider = GetSlider();
    return slider.GetDisplayedValue(slider.GetMainParamId());
}

juce::Rectangle<float> WithFader::HandleBounds(float length, float value) const
{
    return GetSlider().GetValueBounds(value, length);
}

// ---- Painting ---------------------------------------------------------------------------------------

void WithFader::PaintBackground(juce::Graphics& g)
{
    PaintHandleAt(g, DisplayedMain(), juce::Colour(0u));
}

void WithFader::PaintHandleAt(juce::Graphics& g, float value, juce::Colour fillOverride)
{
    ISlider& slider = GetSlider();
    const bool hovered = slider.IsHighlighted();
    const juce::Image hoverImage = slider.GetImage(kFaderImageHover);
    const juce::Image normal = hovered && hoverImage.isValid() ? hoverImage : slider.GetImage(kFaderImage);
    const juce::Image disabled = slider.GetImage(kFaderImageDisabled);
    const float s = slider.GetComponentScale();
    const float length = s * (IsHoveredOrDragged() ? size * hoverSizeRatio : size);
    const juce::Rectangle<float> handle = HandleBounds(length, value);
    juce::Colour fill = IsHoverLook() && hoverColour.getARGB() != 0 ? hoverColour : colour;
    if (fillOverride.getARGB() != 0)
        fill = fillOverride;
    if (slider.IsDisabled() && disabled.isValid())
        PaintImage(g, handle, disabled, false);
    else if (normal.isValid())
        PaintImage(g, handle, normal, true);
    else if (fill.getARGB() != 0)
        PaintShape(g, handle, fill);
    if (displayArrows || (arrowsHoverOnly && hovered))
        PaintArrows(g, handle);
}

void WithFader::PaintArrows(juce::Graphics& g, juce::Rectangle<float> handle)
{
    const ISlider& slider = GetSlider();
    const float s = slider.GetComponentScale();
    g.setColour(arrowsColour);
    juce::Font font = arrowsFont;
    font.setHeight(s * arrowsSize / font.getTypefacePtr()->getHeightToPointsFactor());
    g.setFont(font);
    const float fh = font.getHeight();
    const float wnExact = font.getStringWidthFloat(juce::String::fromUTF8(nextIcon.c_str()));
    const float wpExact = font.getStringWidthFloat(juce::String::fromUTF8(prevIcon.c_str()));
    const int wn = juce::roundToInt(wnExact);
    const int wp = juce::roundToInt(wpExact);
    const int fhi = juce::roundToInt(fh);
    const float pw = s * static_cast<float>(paddingWidth);
    const float ph = s * static_cast<float>(paddingHeight);
    const float sp = s * arrowsSpacing;
    const auto next = juce::String::fromUTF8(nextIcon.c_str());
    const auto prev = juce::String::fromUTF8(prevIcon.c_str());
    const float x = handle.getX();
    const float y = handle.getY();
    const float w = handle.getWidth();
    const float h = handle.getHeight();
    if (slider.mHorizontal == 1)
    {
        const int top = juce::roundToInt(y + h / 2.0f - fh / 2.0f);
        g.drawText(prev, juce::roundToInt(x - wpExact + pw - sp), top, wp, fhi, juce::Justification::left,
                   false);
        g.drawText(next, juce::roundToInt(x + w - pw + sp), top, wn, fhi, juce::Justification::left, false);
    }
    else
    {
        const int left = juce::roundToInt(x + w / 2.0f - wnExact / 2.0f);
        g.drawText(next, left, juce::roundToInt(y - static_cast<float>(fhi) + ph - sp), wn, fhi,
                   juce::Justification::left, false);
        g.drawText(prev, left, juce::roundToInt(y + h - ph + sp), wn, fhi, juce::Justification::left, false);
    }
}

void WithFader::PaintImage(juce::Graphics& g, juce::Rectangle<float> handle, const juce::Image& image,
                           bool overlay)
{
    ISlider& slider = GetSlider();
    const juce::Rectangle<int> area = handle.getSmallestIntegerContainer();
    g.setColour(juce::Colours::white);
    g.drawImage(image, area.toFloat(), juce::RectanglePlacement::stretchToFit, false);
    // While an assignment is shown the handle's shape takes the tint.
    if (slider.PaintLearnOverlay(g, slider.GetMainParamId()))
        g.drawImage(image, area.toFloat(), juce::RectanglePlacement::stretchToFit, true);
    if (overlay && slider.IsDisabled() && slider.mDisableColour.getARGB() != kUnset)
    {
        g.setColour(slider.mDisableColour);
        g.fillRect(area);
    }
}

void WithFader::PaintShape(juce::Graphics& g, juce::Rectangle<float> handle, juce::Colour fill)
{
    ISlider& slider = GetSlider();
    const float s = slider.GetComponentScale();
    const float ratio = Ratio();
    const bool hoverLook = IsHoverLook();
    const float padW = s * static_cast<float>(paddingWidth);
    const float padH = s * static_cast<float>(paddingHeight);
    const juce::Rectangle<float> inner(handle.getX() + padW, handle.getY() + padH,
                                       std::max(0.0f, handle.getWidth() - 2.0f * padW),
                                       std::max(0.0f, handle.getHeight() - 2.0f * padH));
    const juce::Colour border =
        hoverLook && hoverBorderColour.getARGB() != 0 ? hoverBorderColour : borderColour;
    const float thickness =
        hoverLook && hoverBorderThickness != 0.0f ? hoverBorderThickness : borderThickness;
    const float corner = cornersSize > 0.0f ? ratio * cornersSize : 0.0f;
    juce::Path path;
    switch (shape)
    {
    case circle:
    {
        const float d = ratio * size;
        path.addEllipse(juce::Rectangle<float>(d, d).withCentre(handle.getCentre()));
        break;
    }
    case moustacheBox:
    {
        const juce::Rectangle<float> outer =
            HandleBounds(ratio * moustacheBoxExternalSize, DisplayedMain()).withCentre(handle.getCentre());
        path = ShapeRectangle(outer, corner);
        path.addPath(ShapeRectangle({handle.getX() + handle.getWidth() / 4.0f, handle.getY(),
                                     std::max(0.0f, handle.getWidth() / 2.0f), handle.getHeight()},
                                    corner));
        break;
    }
    case rectangle:
    default:
        path = ShapeRectangle(inner, corner);
        break;
    }
    if (shadowSize > 0.0f && shadowColour.getAlpha() != 0)
        juce::DropShadow(shadowColour, std::max(1, static_cast<int>(s * shadowSize)),
                         {static_cast<int>(s * shadowX), static_cast<int>(s * shadowY)})
            .drawForPath(g, path);
    if (glow)
        if (auto* look = dynamic_cast<BaseLookAndFeel*>(&slider.getLookAndFeel()))
            look->DrawGlow(g, path, ratio * glowSize, fill);
    if (!g.getClipBounds().isEmpty() && !path.isEmpty())
    {
        g.setColour(fill.overlaidWith(slider.GetLearnOverlayColour(slider.GetMainParamId())));
        g.fillPath(path);
    }
    if (thickness > 0.0f)
    {
        float w = s * thickness;
        if (w <= kMinimumBorder)
            w = kMinimumBorder;
        g.setColour(border);
        if (shape == rectangle)
        {
            const juce::Rectangle<float> line(inner.getX() + w / 2.0f, inner.getY() + w / 2.0f,
                                              std::max(0.0f, inner.getWidth() - w),
                                              std::max(0.0f, inner.getHeight() - w));
            if (corner > 0.0f)
                g.drawRoundedRectangle(line, corner, w);
            else
                g.drawRect(line, w);
        }
        else if (shape == circle)
        {
            const float d = ratio * size - w;
            g.drawEllipse(juce::Rectangle<float>(d, d).withCentre(handle.getCentre()), w);
        }
    }
    if (slider.IsDisabled() && slider.mDisableColour.getARGB() != kUnset)
    {
        g.setColour(slider.mDisableColour);
        g.fillRect(glow ? inner.expanded(ratio * glowSize) : inner);
    }
    std::string text;
    if (withStaticText)
        text = slider.GetText();
    else if (withText)
        text = slider.GetParamValueText(slider.GetMainParamId());
    if (!text.empty())
    {
        const TextDrawable& part = slider.GetTextPart();
        g.setFont(part.GetScaledFont());
        g.setColour(part.GetColour());
        g.drawText(juce::String::fromUTF8(text.c_str()), inner, juce::Justification::centred, true);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------------

bool WithFader::HitTest(int x, int y)
{
    if (!enableHitTest)
        return true;
    const ISlider& slider = GetSlider();
    const juce::Rectangle<float> handle = HandleBounds(Ratio() * (hitBoxExpand + size), DisplayedMain());
    const bool drawn = slider.HasImage(kFaderImage) || colour.getARGB() != 0;
    return drawn && Inside(handle, x, y);
}

bool WithFader::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    if (forceDragReleasePos && !slider.IsHovered())
    {
        if (kind == SliderMouseKind::kPress)
        {
            savedDragReleasePos = slider.mDragReleasePos;
            slider.mDragReleasePos =
                slider.mAutomaticResetMs == -1 ? DragReleasePos::value : DragReleasePos::middle;
        }
        else if (kind == SliderMouseKind::kRelease)
        {
            slider.mDragReleasePos = savedDragReleasePos;
            return false;
        }
    }
    if (kind == SliderMouseKind::kEnterExit)
    {
        if (colour != hoverColour || borderColour != hoverBorderColour)
            slider.repaint();
        return false;
    }
    if (kind != SliderMouseKind::kPress || !jumpToMouse)
        return false;
    if (slider.IsInAssignmentState(paramId) || paramId != slider.GetMainParamId())
        return false;
    const float current = slider.GetDisplayedValue(slider.GetParameterController(-1).GetParamId());
    const juce::Rectangle<float> handle = HandleBounds(Ratio() * (hitBoxExpand + size), current);
    const int x = static_cast<int>(event.position.x);
    const int y = static_cast<int>(event.position.y);
    if (Inside(handle, x, y))
        return false;
    slider.GetParameterController(paramId).BeginEdit();
    const float target = slider.mHorizontal == 1
                             ? static_cast<float>(x) / static_cast<float>(std::max(1, slider.getWidth()))
                             : juce::jlimit(0.0f, 1.0f,
                                            1.0f - static_cast<float>(y) /
                                                       static_cast<float>(std::max(1, slider.getHeight())));
    slider.ApplyValueDelta(target, paramId);
    return true;
}

float WithFader::GetSensitivity(const juce::MouseEvent& event, int paramId)
{
    const ISlider& slider = GetSlider();
    const int mods = event.mods.getRawFlags();
    if ((mods & (SliderModifiers::kCtrl | SliderModifiers::kRight)) != 0)
        return kNoSensitivity;
    if (slider.GetParameterController(paramId).GetNbValues() < 1 || slider.mHorizontal != 0 ||
        slider.mFollowMouse || slider.getHeight() <= 0)
        return kNoSensitivity;
    return kDiscreteTravel / static_cast<float>(slider.getHeight());
}

juce::Point<int> WithFader::GetPopupPosition() const
{
    if (!tooltipTracking)
        return {INT_MAX, INT_MAX};
    const ISlider& slider = GetSlider();
    const float s = slider.GetComponentScale();
    const float length = std::round(Ratio() * (IsHoveredOrDragged() ? size * hoverSizeRatio : size));
    const juce::Rectangle<float> handle = HandleBounds(length, DisplayedMain());
    return {static_cast<int>(std::round(handle.getRight() - s * static_cast<float>(paddingWidth))),
            static_cast<int>(std::round(handle.getY() + handle.getHeight() * 0.5f))};
}

} // namespace Quenmar::JuceQuenmarLib
