#include "widgets/editors/DraggablePoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/DeclarativeConstants.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The shadow size of a style read from XML without "pt-shadow-size".
constexpr float kXmlShadowSize = 1.5f;
constexpr float kXmlBorderThickness = 2.0f;
/// The image map's key of the point's image (the style's, or its owner's "bg-image").
const std::string kBgImageKey(DeclarativeUI::kAttrBgImage);
/// Transparent white: a style colour left unset, the point colour stands in.
constexpr std::uint32_t kUnsetColour = 0x00ffffffu;
/// Fill alpha of an unfilled point, at rest and hovered.
constexpr std::uint8_t kRestFillAlpha = 76;
constexpr std::uint8_t kHoverFillAlpha = 153;
/// The selection ring: 0.9 of the reference height, fainter and thinner than the outline.
constexpr float kRingDiameter = 23.4f;
constexpr float kRingAlphaFactor = 0.6f;
constexpr float kRingThicknessFactor = 2.0f / 3.0f;
/// The label's font height as a share of the drawn diameter.
constexpr float kLabelHeightShare = 0.8f;

/// The pointer's travel on one axis: whole pixels, a quarter of them (truncated) while Ctrl is held.
int Travel(float pixels, bool fine)
{
    const auto whole = static_cast<int>(std::lround(pixels));
    return fine ? static_cast<int>(static_cast<float>(whole) * DraggablePoint::kFineDragFactor) : whole;
}
} // namespace

void DraggablePoint::Owner::ReadPointStyle(const rapidxml::xml_node<>& node,
                                           const DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    const rapidxml::xml_node<>* style =
        shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
    PointStyle& s = mPointStyle;
    const std::string shape =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("pt-shape", &node, style, "circle"));
    if (shape == "circle")
        s.mShape = PointShape::Circle;
    else if (shape == "square")
        s.mShape = PointShape::Square;
    auto flag = [&](const char* name, bool& field)
    { field = XMLUtils::GetBoolAttribute(name, &node, style, field, numbers); };
    auto colour = [&](const char* name, juce::Colour fallback)
    {
        const auto* attribute = XMLUtils::FindAttribute(name, &node, style);
        return attribute != nullptr ? AColour::ColourFromXmlAttribute(attribute, shared) : fallback;
    };
    auto number = [&](const char* name, float fallback)
    {
        return XMLUtils::GetFloatAttributeWithMax(name, &node, style, fallback, numbers,
                                                  std::numeric_limits<float>::max());
    };
    flag("pt-fill", s.mFill);
    s.mColour = colour("pt-color", s.mColour);
    s.mFillColour = colour("pt-fill-color", s.mFillColour);
    s.mCircleColour = colour("circled-pt-color", juce::Colour(0x00ffffffu));
    flag("circled-pt", s.mCircled);
    s.mImagePath = shared.ResolveConstants(XMLUtils::GetStringAttribute("pt-img", &node, style, ""));
    flag("diplay-pt-img", s.mDisplayImage);
    flag("display-pt-on-hover", s.mDisplayOnHover);
    flag("display-pt-shadow", s.mDisplayShadow);
    s.mShadowColour = colour("pt-shadow-color", juce::Colour(0xff000000u));
    s.mShadowSize = number("pt-shadow-size", kXmlShadowSize);
    s.mShadowX = number("pt-shadow-x", 0.0f);
    s.mShadowY = number("pt-shadow-y", 0.0f);
    s.mBorderThickness = number("pt-border-thickness", kXmlBorderThickness);
    s.mDotColour = colour("pt-dot-color", juce::Colour(0x00000000u));
    s.mDotSize = number("pt-dot-size", 0.0f);
    flag("flat-design", s.mFlatDesign);
    mPointStyleRead = true;
}

DraggablePoint::DraggablePoint(const std::string& name, Owner& owner, int index, juce::Point<int> centre)
    : SmartComponent(name), mOwner(owner), mStyle(owner.GetPointStyle()), mStyled(owner.HasPointStyle()),
      mIndex(index)
{
    const int size = static_cast<int>(kReferenceSize);
    setSize(size, size);
    mDiameter = kRestDiameter;
    SetCentrePosition(static_cast<float>(centre.x), static_cast<float>(centre.y));
    setRepaintsOnMouseActivity(true);
    // A point shows its label only when its description asks for it.
    SetTextDisplay(false);
    if (mStyled)
        TakeStyleImage();
}

DraggablePoint::~DraggablePoint()
{
    stopTimer();
}

void DraggablePoint::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mDiameter = static_cast<float>(getHeight()) / kReferenceSize * kRestDiameter;
}

void DraggablePoint::RequestHoverStep(bool& request)
{
    request = true;
    if (!isTimerRunning())
        startTimer(kHoverTickMs);
}

void DraggablePoint::StepHoverAnimation()
{
    const float scale = static_cast<float>(getHeight()) / kReferenceSize;
    if (mGrowing)
    {
        mDiameter += 1.0f;
        if (mDiameter > kHoverDiameter * scale)
        {
            mDiameter = kHoverDiameter * scale;
            mGrowing = false;
        }
    }
    else if (mShrinking)
    {
        mDiameter -= 1.0f;
        if (mDiameter < kRestDiameter * scale)
        {
            mDiameter = kRestDiameter * scale;
            mShrinking = false;
        }
    }
    if (!mGrowing && !mShrinking)
        stopTimer();
    repaint();
}

void DraggablePoint::SetCircled(bool on)
{
    if (mStyle.mCircled == on)
        return;
    mStyle.mCircled = on;
    repaint();
}

const juce::Component* DraggablePoint::OwnerComponent() const
{
    return dynamic_cast<const juce::Component*>(&mOwner);
}

void DraggablePoint::StoreNormalised(juce::Point<float> centre, bool x, bool y)
{
    const juce::Component* owner = OwnerComponent();
    if (owner == nullptr)
        return;
    if (x && owner->getWidth() > 0)
        mNormX = centre.x / static_cast<float>(owner->getWidth());
    if (y && owner->getHeight() > 0)
        mNormY = centre.y / static_cast<float>(owner->getHeight());
}

void DraggablePoint::SetCentrePosition(float x, float y)
{
    StoreNormalised({x, y}, true, true);
    // Points are square: half the width serves both axes.
    const auto half = static_cast<float>(getWidth() / 2);
    setTopLeftPosition(juce::roundToInt(x - half), juce::roundToInt(y - half));
}

void DraggablePoint::SetCentreX(int x)
{
    StoreNormalised({static_cast<float>(x), 0.0f}, true, false);
    setTopLeftPosition(x - getWidth() / 2, getY());
}

void DraggablePoint::SetCentreY(int y)
{
    StoreNormalised({0.0f, static_cast<float>(y)}, false, true);
    setTopLeftPosition(getX(), y - getWidth() / 2);
}

void DraggablePoint::ApplyStyle(const PointStyle& style)
{
    const bool circled = mStyle.mCircled;
    mStyle = style;
    mStyle.mCircled = circled || style.mCircled;
    mStyled = true;
    TakeStyleImage();
    repaint();
}

void DraggablePoint::TakeStyleImage()
{
    // Found once per name, as every description's image is: inside the
    // resource and shared folders only.
    if (mStyle.mImagePath == mStyleImageName)
        return;
    mStyleImageName = mStyle.mImagePath;
    RemoveImage(kBgImageKey);
    if (!mStyleImageName.empty())
        SetImagePath(kBgImageKey, mStyleImageName, 0);
}

void DraggablePoint::SetShowImage(bool on)
{
    mStyle.mDisplayImage = on;
    repaint();
}

void DraggablePoint::SetDot(juce::Colour colour, float size)
{
    mStyle.mDotColour = colour;
    mStyle.mDotSize = size;
    repaint();
}

juce::Point<int> DraggablePoint::GetCentre() const
{
    return {getX() + getWidth() / 2, getY() + getWidth() / 2};
}

void DraggablePoint::SetColour(juce::Colour colour)
{
    mColour = colour;
    repaint();
}

void DraggablePoint::SetPointHighlighted(bool on)
{
    if (mHighlighted == on)
        return;
    mHighlighted = on;
    repaint();
}

void DraggablePoint::SetHighlightColour(juce::Colour colour)
{
    mHighlightColour = colour;
    if (mHighlighted)
        repaint();
}

void DraggablePoint::PaintBackground(juce::Graphics& g)
{
    // A styled point draws all of itself, its image cut to its shape included.
    if (mStyled)
    {
        PaintFromStyle(g);
        return;
    }
    SmartComponent::PaintBackground(g);
    if (HasImage(kBgImageKey))
        return;
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    g.setColour(mHighlighted ? mHighlightColour : mColour);
    g.fillEllipse(
        area.withSizeKeepingCentre(area.getWidth() * kDiscProportion, area.getHeight() * kDiscProportion));
}

void DraggablePoint::PaintFromStyle(juce::Graphics& g)
{
    const bool hovered = isMouseOver(false);
    if (mStyle.mDisplayOnHover && !hovered)
        return;
    PaintShadow(g);
    const float thickness = static_cast<float>(getHeight()) / kReferenceSize * mStyle.mBorderThickness;
    const juce::Colour line = mHighlighted ? mHighlightColour : mStyle.mColour;
    juce::Colour fill = mStyle.mFillColour == juce::Colour(kUnsetColour) ? line : mStyle.mFillColour;
    if (!mStyle.mFill)
        fill = fill.withAlpha(hovered ? kHoverFillAlpha : kRestFillAlpha);
    if (mStyle.mShape == PointShape::Square)
        PaintStyledSquare(g, line, fill, thickness);
    else
        PaintStyledCircle(g, line, fill, thickness);
    PaintLabel(g);
}

juce::Image DraggablePoint::GetStyleImage() const
{
    return HasImage(kBgImageKey) ? GetImage(kBgImageKey) : juce::Image();
}

void DraggablePoint::PaintLabel(juce::Graphics& g)
{
    if (!GetTextDisplay())
        return;
    const std::string text = GetText();
    if (text.empty())
        return;
    g.setColour(mStyle.mColour);
    g.setFont(juce::Font(kLabelHeightShare * mDiameter));
    g.drawText(juce::String(text), getLocalBounds(), juce::Justification::centred, true);
}

bool DraggablePoint::hitTest(int x, int y)
{
    // A disabled point lets the click through, unless it is set to react while disabled.
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return false;
    return !mOwner.PointLetsPressThrough(*this, mIndex, getPosition() + juce::Point<int>(x, y));
}

void DraggablePoint::PaintShadow(juce::Graphics& g)
{
    if (!mStyle.mDisplayShadow || mStyle.mColour.getAlpha() == 0)
        return;
    const float c = mDiameter;
    const juce::Point<float> centre{static_cast<float>(getWidth()) / 2.0f + c * mStyle.mShadowX,
                                    static_cast<float>(getHeight()) / 2.0f + c * mStyle.mShadowY};
    g.setGradientFill(juce::ColourGradient(mStyle.mShadowColour, centre, mStyle.mShadowColour.withAlpha(0.0f),
                                           centre.translated(c * mStyle.mShadowSize, 0.0f), true));
    g.fillRect(getLocalBounds());
}

void DraggablePoint::PaintStyledCircle(juce::Graphics& g, juce::Colour line, juce::Colour fill, float t)
{
    const float c = mDiameter;
    const float x = (static_cast<float>(getWidth()) - c) / 2.0f;
    const juce::Rectangle<float> area = getLocalBounds().toFloat();
    const juce::Image image = mStyle.mDisplayImage ? GetStyleImage() : juce::Image();
    if (image.isValid())
    {
        // The image fills the disc and its outline, cut to the circle.
        const juce::Rectangle<float> disc = area.withSizeKeepingCentre(c + 2.0f * t, c + 2.0f * t);
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path clip;
        clip.addEllipse(disc);
        g.reduceClipRegion(clip);
        const float corner = std::floor(disc.getX());
        const float size = std::ceil(disc.getWidth());
        g.drawImage(image, juce::Rectangle<float>(corner, corner, size, size));
    }
    else
    {
        g.setColour(fill);
        if (mStyle.mFlatDesign)
            g.fillEllipse(x, x, c, c);
        else
            g.fillEllipse(x + t / 2.0f, x + t / 2.0f, c - t, c - t);
        if (mStyle.mDotSize > 0.0f && mStyle.mDotColour.getAlpha() != 0)
        {
            g.setColour(mStyle.mDotColour);
            g.fillEllipse(area.withSizeKeepingCentre(c * mStyle.mDotSize, c * mStyle.mDotSize));
        }
        g.setColour(line);
        g.drawEllipse(x, x, c, c, t);
    }
    if (!mStyle.mCircled)
        return;
    const juce::Colour ring =
        mStyle.mCircleColour == juce::Colour(kUnsetColour) ? line : mStyle.mCircleColour;
    const float ringDiameter = static_cast<float>(getHeight()) / kReferenceSize * kRingDiameter;
    g.setColour(GridEmphasis::ScaleAlpha(ring, kRingAlphaFactor));
    g.drawEllipse(area.withSizeKeepingCentre(ringDiameter, ringDiameter), t * kRingThicknessFactor);
}

void DraggablePoint::PaintStyledSquare(juce::Graphics& g, juce::Colour line, juce::Colour fill, float t)
{
    const float c = mDiameter;
    const float x = (static_cast<float>(getWidth()) - c) / 2.0f;
    // A square point shows its image whenever it has one.
    if (const juce::Image image = GetStyleImage(); image.isValid())
    {
        const float corner = std::trunc(x);
        g.drawImage(image, juce::Rectangle<float>(corner, corner, std::round(c), std::round(c)));
        return;
    }
    juce::Path outline;
    outline.addRectangle(x, x, c, c);
    g.setColour(line);
    g.strokePath(outline, juce::PathStrokeType(t));
    g.setColour(fill);
    g.fillRect(x + t / 2.0f, x + t / 2.0f, c - t, c - t);
}

juce::Point<int> DraggablePoint::ClampToOwner(juce::Point<int> centre) const
{
    const juce::Component* owner = OwnerComponent();
    if (owner == nullptr)
        return centre;
    return {std::clamp(centre.x, 0, owner->getWidth()), std::clamp(centre.y, 0, owner->getHeight())};
}

void DraggablePoint::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    mCentreAtPress = GetCentre();
    mOwner.PointPressed(*this, mIndex, ClampToOwner(mCentreAtPress), event);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    // The pointer's travel since the press keeps the point where it was taken.
    const juce::Point<float> offset = event.position - event.mouseDownPosition;
    const bool fine = event.mods.isCommandDown();
    const juce::Point<int> travel{Travel(offset.x, fine), Travel(offset.y, fine)};
    mOwner.PointDragged(*this, mIndex, ClampToOwner(mCentreAtPress + travel), event);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mOwner.PointReleased(*this, mIndex, ClampToOwner(GetCentre()), event);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& event)
{
    // A double click goes to the owner alone.
    mOwner.PointDoubleClicked(*this, mIndex, event);
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& event)
{
    SmartComponent::mouseEnter(event);
    mOwner.PointMouseEnter(*this, mIndex, event);
    RequestHoverStep(mGrowing);
}

void DraggablePoint::mouseExit(const juce::MouseEvent& event)
{
    SmartComponent::mouseExit(event);
    mOwner.PointMouseExit(*this, mIndex, event);
    RequestHoverStep(mShrinking);
}

void DraggablePoint::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (!mOwner.PointMouseWheelMoved(*this, mIndex, event, wheel))
        SmartComponent::mouseWheelMove(event, wheel);
}

} // namespace Quenmar::JuceQuenmarLib
