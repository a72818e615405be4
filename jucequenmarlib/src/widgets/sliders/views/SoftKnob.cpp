#include "widgets/sliders/views/SoftKnob.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/AFont.h"
#include "graphics/ColourFromHexString.h"
#include "widgets/sliders/SliderMemberAttribute.h"
#include "widgets/sliders/views/SliderColours.h"

namespace Quenmar::JuceQuenmarLib
{

using SliderColours::IsSet;
using SliderColours::Over;

namespace
{

using Node = rapidxml::xml_node<>;

constexpr float kFullCircleTolerance = 0.001f;
constexpr float kValueBoundsRadius = 0.8f;
constexpr float kZoneAngleMargin = 0.1f;
constexpr const char* kDefaultFont = "Quenmar.ttf";

struct Reader
{
    const Node& element;
    const Node* style;
    const DeclarativeUI::SShared& shared;

    const rapidxml::xml_attribute<>* Find(const char* name) const
    {
        return XMLUtils::FindAttribute(name, &element, style);
    }
    float Float(const char* name, float current) const
    {
        return XMLUtils::GetFloatAttributeWithMax(name, &element, style, current, shared.GetDoubleConstants(),
                                                  FLT_MAX);
    }
    int Int(const char* name, int current) const
    {
        return XMLUtils::GetIntAttributeWithMax(name, &element, style, current, shared.GetDoubleConstants(),
                                                INT_MAX);
    }
    bool Bool(const char* name, bool absent) const
    {
        return XMLUtils::GetBoolAttribute(name, &element, style, absent, shared.GetDoubleConstants());
    }
    void Colour(const char* name, juce::Colour& field) const
    {
        if (const auto* attribute = Find(name))
            field = AColour::ColourFromXmlAttribute(attribute, shared);
    }
    std::string Text(const char* name, const std::string& absent) const
    {
        const auto* attribute = Find(name);
        if (attribute == nullptr)
            return absent;
        return XMLUtils::ResolveConstants(shared, std::string(attribute->value(), attribute->value_size()));
    }
};

} // namespace

SoftKnob::SoftKnob(const std::string& name, const ISliderAttribute& settings,
                   DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
}

int SoftKnob::ParseCenterPosition(const std::string& text, const std::string& tagName,
                                  const std::string& attribute)
{
    if (text == "under-everything")
        return kUnderEverything;
    if (text == "over-outlines")
        return kOverOutlines;
    if (text == "over-outlines-ring")
        return kOverOutlinesRing;
    QUENMAR_THROW(tagName + ": unknown " + attribute + " : '" + text + "'");
}

int SoftKnob::ParseRingShadowPosition(const std::string& text, const std::string& tagName)
{
    return ParseShadowLayer(text, tagName, "ring shadow position");
}

// ---- Geometry -------------------------------------------------------------------------------------

float SoftKnob::AngleOf(float value) const
{
    return (mAngle + mLeftAngle) * value - mLeftAngle;
}

float SoftKnob::ClampAngle(float angle) const
{
    return std::clamp(angle, -mLeftAngle, mAngle);
}

juce::Point<float> SoftKnob::GetCentre() const
{
    return {static_cast<float>(getWidth()) * 0.5f, static_cast<float>(getHeight()) * 0.5f};
}

juce::Point<float> SoftKnob::PointAt(float angle, float radius) const
{
    const juce::Point<float> centre = GetCentre();
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

float SoftKnob::GetHalfSize() const
{
    return static_cast<float>(std::min(getWidth() / 2, getHeight() / 2));
}

bool SoftKnob::IsKnobHovered() const
{
    // A drag settles it without asking the windowing system where the
    // pointer is, a round trip that a paint would make many times over.
    return mIsDragging || SmartComponent::isMouseOver(false);
}

float SoftKnob::GetCurrentRadius() const
{
    if (mHoverAnimation)
        return (1.0f - mHoverAmount) * mRadius + mHoverAmount * mHoverRadius;
    return IsKnobHovered() ? mHoverRadius : mRadius;
}

float SoftKnob::GetCurrentCenterSize() const
{
    if (mHoverAnimation)
        return (1.0f - mHoverAmount) * mCenterSize + mHoverAmount * mHoverCenterSize;
    return IsKnobHovered() ? mHoverCenterSize : mCenterSize;
}

float SoftKnob::GetCurrentRingThickness() const
{
    if (mHoverAnimation)
        return (1.0f - mHoverAmount) * mRingThickness + mHoverAmount * mHoverRingThickness;
    return IsKnobHovered() ? mHoverRingThickness : mRingThickness;
}

bool SoftKnob::IsFullCircle() const
{
    const float pi = juce::MathConstants<float>::pi;
    return std::fabs(mAngle - pi) < kFullCircleTolerance && std::fabs(mLeftAngle - pi) < kFullCircleTolerance;
}

float SoftKnob::GetMainDisplayedValue() const
{
    return std::clamp(GetDisplayedValue(GetMainParamId()), 0.0f, 1.0f);
}

bool SoftKnob::IsEnabledWithParent() const
{
    return isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
}

bool SoftKnob::Reacts() const
{
    return IsEnabledWithParent() || GetReactToMouseWhenDisabled();
}

juce::Colour SoftKnob::ServiceColour(juce::Colour colour, juce::Colour base) const
{
    juce::Colour result = Over(base, colour);
    if (!IsEnabledWithParent() && mDisableColour.getAlpha() != 0)
        result = Over(mDisableColour, result);
    return result;
}

void SoftKnob::UpdateHasCenter()
{
    mHasCenter = IsSet(mCenterColor) || IsSet(mCenterHoverColor) || IsSet(mCenterValueColor);
}

// ---- ISlider operations ------------------------------------------------------------------------------

bool SoftKnob::IsBipolar(int /*paramId*/) const
{
    return mBipolar;
}

juce::Rectangle<float> SoftKnob::GetValueBounds(float value, float size) const
{
    const juce::Point<float> at =
        PointAt(AngleOf(std::clamp(value, 0.0f, 1.0f)), kValueBoundsRadius * GetKnobRadius());
    return {at.x - size / 2.0f, at.y - size / 2.0f, size, size};
}

bool SoftKnob::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    if (mHitTestRadius <= 0.0f)
        return true;
    const juce::Point<float> centre = GetCentre();
    const float distance =
        juce::Point<float>(static_cast<float>(x), static_cast<float>(y)).getDistanceFrom(centre);
    return std::floor(distance) <= mHitTestRadius * std::min(centre.x, centre.y);
}

bool SoftKnob::HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& paramId)
{
    if (mHasCenter && mPointerZone == kZoneCentre)
        paramId = GetMainParamId();
    return false;
}

bool SoftKnob::AcceptsFeatureMouseEvents() const
{
    return mFeaturesInterceptCenter || !mHasCenter || mPointerZone != kZoneCentre;
}

bool SoftKnob::IsHovered() const
{
    return mPointerZone == kZoneRing && Reacts();
}

void SoftKnob::mouseMove(const juce::MouseEvent& event)
{
    ISlider::mouseMove(event);
    if (!mHasCenter)
        return;
    int p = GetParameterController(-1).GetParamId();
    int q = p;
    const int savedZone = mPointerZone;
    mPointerZone = kZoneUndivided;
    HandleMouseEvent(SliderMouseKind::kMove, event, q);
    mPointerZone = savedZone;
    int zone = kZoneUndivided;
    if (q != p)
    {
        const float w = static_cast<float>(getWidth());
        const float h = static_cast<float>(getHeight());
        const float x = event.position.x;
        const float y = event.position.y;
        const float distance = event.position.getDistanceFrom(GetCentre());
        const float phi = std::atan2(x - w * 0.5f, h * 0.5f - y);
        const float rk = GetKnobRadius();
        const float inner = ((1.0f - GetCurrentRingThickness()) * rk + GetCurrentCenterSize() * rk) * 0.5f;
        if (distance >= inner && std::fabs(phi) <= mAngle + kZoneAngleMargin)
        {
            zone = kZoneRing;
            p = q;
        }
        else
            zone = kZoneCentre;
    }
    mCurrentParamId = p;
    if (zone != mPointerZone)
    {
        mPointerZone = zone;
        setMouseCursor(zone == kZoneRing && Reacts() ? juce::MouseCursor::UpDownResizeCursor
                                                     : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void SoftKnob::mouseEnter(const juce::MouseEvent& event)
{
    ISlider::mouseEnter(event);
    const bool sameLook = mCenterHoverColor == mCenterColor && mCenterHoverShadow == mCenterShadow &&
                          mShadowHoverColor == mShadowColor && !IsSet(mRingHoverColor);
    if (mHasCenter && !sameLook)
        repaint();
}

void SoftKnob::mouseExit(const juce::MouseEvent& event)
{
    ISlider::mouseExit(event);
    if (!mHasCenter)
        return;
    mPointerZone = kZoneUndivided;
    setMouseCursor(juce::MouseCursor::ParentCursor);
    repaint();
}

bool SoftKnob::CreateSlot(const std::string& name)
{
    if (name == "SetBorderHoverColor")
        return AddColourSlot(name, mBorderHoverColor);
    if (name == "SetCenterTextColor")
        return AddColourSlot(name, mCenterTextColor);
    if (name == "SetRingHoverColor")
        return AddColourSlot(name, mRingHoverColor);
    if (name == "SetCenterOuterOutlineColor")
        return AddColourSlot(name, mCenterOuterOutline.mColor);
    if (name == "SetCenterOuterOutlineHoverColor")
        return AddColourSlot(name, mCenterOuterOutline.mHoverColor);
    if (name == "SetCenterValueColor")
    {
        AddTextSlot(name,
                    [this](const std::string& text)
                    {
                        const juce::Colour colour = ColourFromHexString(text);
                        mCenterValueColor = mCenterValueMinColor = mCenterValueMaxColor = colour;
                        repaint();
                    });
        return true;
    }
    if (name == "ShowSpanOutline")
        return AddFlagSlot(name, mShowSpanOutline);
    if (name == "SetCenterText")
    {
        AddTextSlot(name,
                    [this](const std::string& text)
                    {
                        mCenterText = text;
                        repaint();
                    });
        return true;
    }
    return CreateStandardSlot(name);
}

// ---- Settings ---------------------------------------------------------------------------------------

void SoftKnob::SetViewAttributes(const Node& element, const DeclarativeUI::SShared& shared)
{
    const Reader read{element, shared.GetPredefinedStyleNode(&element), shared};
    const std::string tag(element.name(), element.name_size());
    mAngle = read.Float("angle", mAngle);
    mLeftAngle = read.Float("left-angle", mAngle);
    mRadius = read.Float("radius", mRadius);
    mHoverRadius = read.Float("hover-radius", mRadius);
    mRingThickness = read.Float("ring-thickness", mRingThickness);
    Gradient::FromXML(mRingGradient, &element, read.style, shared, GetTitle(), "ring-");
    mRingGradientFit = read.Bool("ring-gradient-fit", mRingGradientFit);
    mRingRoundedCorners = read.Bool("ring-rounded-corners", false);
    mRingDiscrete = read.Bool("ring-discrete", false);
    mRingDiscreteNbValues = read.Int("ring-discrete-nb-values", mRingDiscreteNbValues);
    mRingDiscreteValuesRadius = read.Float("ring-discrete-values-radius", mRingDiscreteValuesRadius);
    mRingOutlineThickness = read.Float("ring-outline-thickness", mRingOutlineThickness);
    mRingOutline3D = read.Bool("ring-outline-3D", false);
    read.Colour("ring-outline-color", mRingOutlineColor);
    read.Colour("ring-hover-color", mRingHoverColor);
    mHoverRingThickness = read.Float("hover-ring-thickness", mRingThickness);
    mInnerRingThickness = read.Float("inner-ring-thickness", mInnerRingThickness);
    mBipolar = read.Bool("bipolar", false);
    mReverseRingDrawing = read.Bool("reverse-ring-drawing", mReverseRingDrawing);
    if (mBipolar && mReverseRingDrawing)
        QUENMAR_THROW(tag + ": bipolar and reverse-ring-drawing can't be used at the same time.");
    mShowSpanOutline = read.Bool("show-span-outline", false);
    mSpanGlow = read.Float("span-glow", 0.0f);
    mSpanHoverGlow = read.Float("span-hover-glow", mSpanGlow);
    mValueMarkerWidth = read.Float("value-marker-width", mValueMarkerWidth);
    mValueMarkerRounded = read.Bool("value-marker-rounded", mValueMarkerRounded);
    mBackgroundValueSpanMin = read.Float("background-value-span-min", mBackgroundValueSpanMin);
    if (mBackgroundValueSpanMin < 0.0f || mBackgroundValueSpanMin >= 1.0f)
        QUENMAR_THROW(tag + ": value of background-value-span-min should be in [0;1[");
    mBackgroundValueSpanMax = read.Float("background-value-span-max", mBackgroundValueSpanMax);
    if (mBackgroundValueSpanMax <= 0.0f || mBackgroundValueSpanMax > 1.0f)
        QUENMAR_THROW(tag + ": value of background-value-span-max should be in ]0;1]");
    if (mBackgroundValueSpanMin >= mBackgroundValueSpanMax)
        QUENMAR_THROW(tag + ": value of background-value-span-min should be strictly less than value of "
                            "background-value-span-max");
    if (mRingOutline3D && (mBackgroundValueSpanMin != 0.0f || mBackgroundValueSpanMax != 1.0f))
        QUENMAR_THROW(tag + ": background-value-span-min and background-value-span-max can't be used with "
                            "ring-outline-3D");
    read.Colour("center-color", mCenterColor);
    mCenterGradientOn = read.Bool("center-gradient", false);
    Gradient::FromXML(mCenterGradient, &element, read.style, shared, GetTitle(), "center-");
    read.Colour("center-hover-color", mCenterHoverColor);
    if (!IsSet(mCenterHoverColor))
        mCenterHoverColor = mCenterColor;
    read.Colour("center-value-color", mCenterValueColor);
    mCenterValueMinColor = mCenterValueMaxColor = mCenterValueColor;
    read.Colour("center-value-min-color", mCenterValueMinColor);
    read.Colour("center-value-max-color", mCenterValueMaxColor);
    mCenterValueThickness = read.Float("center-value-thickness", mCenterValueThickness);
    mCenterValueWidth = read.Float("center-value-width", mCenterValueWidth);
    mCenterValueStart = read.Float("center-value-start", mCenterValueStart);
    mCenterTextDisplay = read.Bool("center-text-display", mCenterTextDisplay);
    mCenterTextDisplayValue = read.Bool("center-text-display-value", mCenterTextDisplayValue);
    mCenterTextValueUnitDisplay = read.Bool("center-text-value-unit-display", mCenterTextValueUnitDisplay);
    mCenterTextValueDisplayMapping =
        read.Bool("center-text-value-display-mapping", mCenterTextValueDisplayMapping);
    mCenterTextAutoRotate = read.Bool("center-text-auto-rotate", mCenterTextAutoRotate);
    mCenterTextSize = read.Float("center-text-size", mCenterTextSize);
    read.Colour("center-text-color", mCenterTextColor);
    if (mCenterTextDisplay)
        mCenterTextFont = AFont::GetInstance().GetFont(read.Text("center-text-font", kDefaultFont));
    mCenterText = read.Text("center-text", std::string());
    mCenterValueDisplayAsIcon = read.Bool("center-value-display-as-icon", false);
    read.Colour("center-value-icon-color", mCenterValueIconColor);
    // Only a knob that shows the glyph needs the icon font loaded.
    if (mCenterValueDisplayAsIcon)
        mIconFont = AFont::GetInstance().GetFont(kDefaultFont);
    mCenterValueIconText = read.Text("center-value-icon-text", std::string());
    mCenterValueIconSize = read.Float("center-value-icon-size", mCenterValueIconSize);
    mCenterValueIconPosition = read.Float("center-value-icon-position", mCenterValueIconPosition);
    mHitTestRadius = read.Float("hittest-radius", mHitTestRadius);
    mRoundedCenterValue = read.Bool("rounded-center-value", mRoundedCenterValue);
    mCenterSize = read.Float("center-size", 0.0f);
    mHoverCenterSize = read.Float("hover-center-size", mCenterSize);
    UpdateHasCenter();
    auto complete = [](float& centre, float& ring)
    {
        if (centre == 0.0f)
        {
            if (ring == 0.0f)
                ring = kDefaultRingThickness;
            centre = kCentreAndRing - ring;
        }
        else if (ring == 0.0f)
            ring = kCentreAndRing - centre;
    };
    complete(mCenterSize, mRingThickness);
    complete(mHoverCenterSize, mHoverRingThickness);
    // The first outline reads its plain colours last, the others right after their width.
    auto readOutline =
        [&read](const std::string& prefix, CenterOutline& outline, bool gradientAbsent, bool coloursLast)
    {
        auto name = [&prefix](const char* suffix) { return prefix + suffix; };
        auto readColours = [&]
        {
            read.Colour(name("-color").c_str(), outline.mColor);
            read.Colour(name("-hover-color").c_str(), outline.mHoverColor);
        };
        outline.mWidth = read.Float(prefix.c_str(), outline.mWidth);
        if (!coloursLast)
            readColours();
        outline.mContrast = read.Float(name("-contrast").c_str(), outline.mContrast);
        outline.mGradient = read.Bool(name("-gradient").c_str(), gradientAbsent);
        outline.mGradientFollowValue = read.Bool(name("-gradient-follow-value").c_str(), false);
        outline.mGradientSize = read.Float(name("-gradient-size").c_str(), outline.mGradientSize);
        outline.mGradientAngle = read.Float(name("-gradient-angle").c_str(), outline.mGradientAngle);
        read.Colour(name("-gradient-start-color").c_str(), outline.mGradientStartColor);
        read.Colour(name("-gradient-end-color").c_str(), outline.mGradientEndColor);
        if (coloursLast)
            readColours();
    };
    // The first outline's hover colour follows its colour unless given.
    const bool firstHoverGiven = read.Find("center-outline-hover-color") != nullptr;
    readOutline("center-outline", mCenterOutline, true, true);
    if (!firstHoverGiven)
        mCenterOutline.mHoverColor = mCenterOutline.mColor;
    readOutline("center-outer-outline", mCenterOuterOutline, false, false);
    // The extra outline's light colour follows the outer one's unless given.
    if (read.Find("center-extra-outline-gradient-start-color") == nullptr)
        mCenterExtraOutline.mGradientStartColor = mCenterOuterOutline.mGradientStartColor;
    readOutline("center-extra-outline", mCenterExtraOutline, false, false);
    mCenterShadow = read.Bool("center-shadow", false);
    mCenterHoverShadow = read.Bool("center-hover-shadow", mCenterShadow);
    mCenterShadowPosition = ParseCenterPosition(read.Text("center-shadow-position", "under-everything"), tag,
                                                "center-shadow-position");
    mCenterPosition =
        ParseCenterPosition(read.Text("center-position", "over-outlines-ring"), tag, "center-position");
    read.Colour("shadow-color", mShadowColor);
    mShadowOffsetXFactor = read.Float("shadow-offset-x-factor", mShadowOffsetXFactor);
    mShadowOffsetYFactor = read.Float("shadow-offset-y-factor", mShadowOffsetYFactor);
    mCenterShadowSize = read.Float("center-shadow-size", mCenterShadowSize);
    mShadowHoverColor = mShadowColor;
    read.Colour("shadow-hover-color", mShadowHoverColor);
    read.Colour("border-hover-color", mBorderHoverColor);
    mHoverColorOnRing = read.Bool("hover-color-on-ring", mHoverColorOnRing);
    read.Colour("max-angle-color", mMaxAngleColor);
    mBipolarSideOpacity = read.Float("bipolar-side-opacity", mBipolarSideOpacity);
    if (read.Bool("center-noise", false))
    {
        mCenterNoise = true;
        const std::string texture =
            XMLUtils::GetRequiredAttribute(shared, kNoiseTextureKey, &read.element, read.style, GetTitle());
        SetImagePathAndLoad(kNoiseTextureKey, texture);
        mCenterNoiseAlpha = read.Float("center-noise-alpha", 1.0f);
    }
    mFeaturesInterceptCenter = read.Bool("features-intercept-center", false);
    mRingInnerShadowPosition = ParseRingShadowPosition(read.Text("ring-inner-shadow-position", "all"), tag);
    mRingDropShadowPosition = ParseRingShadowPosition(read.Text("ring-drop-shadow-position", "all"), tag);
    ShadowSettings::ReadAttributes(mRingInnerShadow, &element, read.style, shared, "ring-inner-");
    ShadowSettings::ReadAttributes(mRingDropShadow, &element, read.style, shared, "ring-drop-");
    ShadowSettings::ReadAttributes(mCenterValueDropShadow, &element, read.style, shared,
                                   "center-value-drop-");
}

namespace
{

/// A row bound to one field of one of the knob's centre outlines.
template <class Value>
void AddOutlineRow(AttributeTable& table, const std::string& name, SoftKnob::CenterOutline SoftKnob::*outline,
                   Value SoftKnob::CenterOutline::*field, Value defaultValue)
{
    auto getter = [outline, field](const AttributesHolder& holder) -> AttributeValue
    {
        const Value& value = dynamic_cast<const SoftKnob&>(holder).*outline.*field;
        if constexpr (std::is_same_v<Value, float>)
            return AttributeValue(static_cast<double>(value));
        else
            return AttributeValue(value);
    };
    auto setter = [outline, field](AttributesHolder& holder, const AttributeValue& value)
    {
        Value converted{};
        if constexpr (std::is_same_v<Value, float>)
            converted = value.ToFloatChecked();
        else if constexpr (std::is_same_v<Value, bool>)
            converted = value.AsBool();
        else
            converted = value.AsColour();
        SoftKnob& knob = dynamic_cast<SoftKnob&>(holder);
        if (knob.*outline.*field == converted)
            return;
        knob.*outline.*field = converted;
        knob.repaint();
    };
    AttributeValue initial;
    if constexpr (std::is_same_v<Value, float>)
        initial = AttributeValue(static_cast<double>(defaultValue));
    else
        initial = AttributeValue(defaultValue);
    table.Add(name, AttributeDesc(initial, getter, setter));
}

/// The rows of one centre outline, in the order the first outline lists them.
void AddFirstOutlineRows(AttributeTable& table)
{
    using O = SoftKnob::CenterOutline;
    const juce::Colour unset(DeclarativeUI::SmartComponent::kUnsetColour);
    SoftKnob::CenterOutline SoftKnob::*outline = &SoftKnob::mCenterOutline;
    AddOutlineRow(table, "center-outline", outline, &O::mWidth, 0.0f);
    AddOutlineRow(table, "center-outline-contrast", outline, &O::mContrast, 0.1f);
    AddOutlineRow(table, "center-outline-gradient", outline, &O::mGradient, true);
    AddOutlineRow(table, "center-outline-gradient-follow-value", outline, &O::mGradientFollowValue, false);
    AddOutlineRow(table, "center-outline-gradient-size", outline, &O::mGradientSize, 1.0f);
    AddOutlineRow(table, "center-outline-gradient-angle", outline, &O::mGradientAngle, 0.0f);
    AddOutlineRow(table, "center-outline-gradient-start-color", outline, &O::mGradientStartColor, unset);
    AddOutlineRow(table, "center-outline-gradient-end-color", outline, &O::mGradientEndColor, unset);
    AddOutlineRow(table, "center-outline-color", outline, &O::mColor, unset);
    AddOutlineRow(table, "center-outline-hover-color", outline, &O::mHoverColor, unset);
}

/// The rows of the outer or extra outline, in their own order.
void AddFurtherOutlineRows(AttributeTable& table, const std::string& prefix,
                           SoftKnob::CenterOutline SoftKnob::*outline)
{
    using O = SoftKnob::CenterOutline;
    const juce::Colour unset(DeclarativeUI::SmartComponent::kUnsetColour);
    AddOutlineRow(table, prefix, outline, &O::mWidth, 0.0f);
    AddOutlineRow(table, prefix + "-color", outline, &O::mColor, unset);
    AddOutlineRow(table, prefix + "-hover-color", outline, &O::mHoverColor, unset);
    AddOutlineRow(table, prefix + "-contrast", outline, &O::mContrast, 0.1f);
    AddOutlineRow(table, prefix + "-gradient", outline, &O::mGradient, false);
    AddOutlineRow(table, prefix + "-gradient-follow-value", outline, &O::mGradientFollowValue, false);
    AddOutlineRow(table, prefix + "-gradient-size", outline, &O::mGradientSize, 1.0f);
    AddOutlineRow(table, prefix + "-gradient-angle", outline, &O::mGradientAngle, 0.0f);
    AddOutlineRow(table, prefix + "-gradient-start-color", outline, &O::mGradientStartColor, unset);
    AddOutlineRow(table, prefix + "-gradient-end-color", outline, &O::mGradientEndColor, unset);
}

} // namespace

const AttributeTable& SoftKnob::GetKnobTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built(kViewKey, ISlider::GetSliderTable());
        using K = SoftKnob;
        const juce::Colour unset(kUnsetColour);
        // The three colours that decide whether the knob has a centre.
        auto addCentreColour = [&built, unset](const char* name, juce::Colour K::*member)
        {
            built.Add(name, AttributeDesc(
                                unset,
                                [member](const AttributesHolder& h)
                                { return AttributeValue(dynamic_cast<const K&>(h).*member); },
                                [member](AttributesHolder& h, const AttributeValue& v)
                                {
                                    K& knob = dynamic_cast<K&>(h);
                                    knob.*member = v.AsColour();
                                    knob.UpdateHasCenter();
                                }));
        };
        auto parseCentre = [](const std::string& text, const std::string& owner)
        { return ParseCenterPosition(text, owner, "center-position"); };
        auto parseRingShadow = [](const std::string& text, const std::string& owner)
        { return ParseRingShadowPosition(text, owner); };
        AddMemberAttribute(built, "angle", &K::mAngle, kDefaultAngle);
        AddMemberAttribute(built, "radius", &K::mRadius, 1.0f);
        AddMemberAttribute(built, "ring-thickness", &K::mRingThickness, kDefaultRingThickness);
        AddMemberAttribute(built, "ring-rounded-corners", &K::mRingRoundedCorners, false);
        AddMemberAttribute(built, "ring-discrete", &K::mRingDiscrete, false);
        AddMemberAttribute(built, "ring-discrete-nb-values", &K::mRingDiscreteNbValues, 0);
        AddMemberAttribute(built, "ring-discrete-values-radius", &K::mRingDiscreteValuesRadius, 10.0f);
        AddMemberAttribute(built, "ring-outline-thickness", &K::mRingOutlineThickness, 0.0f);
        AddMemberAttribute(built, "ring-outline-3D", &K::mRingOutline3D, false);
        AddMemberAttribute(built, "ring-outline-color", &K::mRingOutlineColor, juce::Colour(0xff808080u));
        AddMemberAttribute(built, "inner-ring-thickness", &K::mInnerRingThickness, 0.133f);
        AddMemberAttribute(built, "show-span-outline", &K::mShowSpanOutline, false);
        AddMemberAttribute(built, "span-glow", &K::mSpanGlow, 0.0f);
        AddMemberAttribute(built, "span-hover-glow", &K::mSpanHoverGlow, 0.0f);
        AddMemberAttribute(built, "value-marker-width", &K::mValueMarkerWidth, 0.03f);
        AddMemberAttribute(built, "value-marker-rounded", &K::mValueMarkerRounded, false);
        AddMemberAttribute(built, "bipolar", &K::mBipolar, false);
        AddMemberAttribute(built, "center-size", &K::mCenterSize, 0.0f);
        addCentreColour("center-color", &K::mCenterColor);
        addCentreColour("center-hover-color", &K::mCenterHoverColor);
        addCentreColour("center-value-color", &K::mCenterValueColor);
        AddMemberAttribute(built, "center-value-min-color", &K::mCenterValueMinColor, unset);
        AddMemberAttribute(built, "center-gradient", &K::mCenterGradientOn, false);
        AddMemberAttribute(built, "center-value-max-color", &K::mCenterValueMaxColor, unset);
        AddMemberAttribute(built, "center-value-thickness", &K::mCenterValueThickness, 0.2f);
        AddMemberAttribute(built, "center-value-width", &K::mCenterValueWidth, 0.6f);
        AddMemberAttribute(built, "center-value-start", &K::mCenterValueStart, 0.0f);
        AddMemberAttribute(built, "center-value-display-as-icon", &K::mCenterValueDisplayAsIcon, false);
        AddMemberAttribute(built, "center-value-icon-text", &K::mCenterValueIconText, std::string());
        AddMemberAttribute(built, "center-value-icon-color", &K::mCenterValueIconColor, unset);
        AddMemberAttribute(built, "center-value-icon-position", &K::mCenterValueIconPosition, 1.0f);
        AddMemberAttribute(built, "center-text-display", &K::mCenterTextDisplay, false);
        AddMemberAttribute(built, "center-text-display-value", &K::mCenterTextDisplayValue, false);
        AddMemberAttribute(built, "center-text-value-unit-display", &K::mCenterTextValueUnitDisplay, false);
        AddMemberAttribute(built, "center-text-value-display-mapping", &K::mCenterTextValueDisplayMapping,
                           true);
        AddMemberAttribute(built, "center-text-auto-rotate", &K::mCenterTextAutoRotate, false);
        AddMemberAttribute(built, "center-text", &K::mCenterText, std::string());
        AddMemberAttribute(built, "center-text-size", &K::mCenterTextSize, 20.0f);
        AddMemberAttribute(built, "center-text-color", &K::mCenterTextColor, juce::Colour(0xffffffffu));
        AddMemberAttribute(built, "rounded-center-value", &K::mRoundedCenterValue, false);
        AddMemberAttribute(built, "center-shadow", &K::mCenterShadow, false);
        AddMemberAttribute(built, "center-hover-shadow", &K::mCenterHoverShadow, false);
        AddMemberAttribute<K, int>(built, "center-shadow-position", &K::mCenterShadowPosition,
                                   kUnderEverything,
                                   [](const std::string& text, const std::string& owner)
                                   { return ParseCenterPosition(text, owner, "center-shadow-position"); });
        AddMemberAttribute<K, int>(built, "center-position", &K::mCenterPosition, kOverOutlinesRing,
                                   parseCentre);
        AddFirstOutlineRows(built);
        AddFurtherOutlineRows(built, "center-outer-outline", &K::mCenterOuterOutline);
        AddFurtherOutlineRows(built, "center-extra-outline", &K::mCenterExtraOutline);
        AddMemberAttribute(built, "border-hover-color", &K::mBorderHoverColor, unset);
        AddMemberAttribute(built, "hover-color-on-ring", &K::mHoverColorOnRing, true);
        AddMemberAttribute(built, "max-angle-color", &K::mMaxAngleColor, unset);
        AddMemberAttribute(built, "bipolar-side-opacity", &K::mBipolarSideOpacity, 1.0f);
        AddMemberAttribute(built, "shadow-color", &K::mShadowColor, juce::Colour(0x90000000u));
        AddMemberAttribute(built, "shadow-offset-x-factor", &K::mShadowOffsetXFactor, 4.0f);
        AddMemberAttribute(built, "shadow-offset-y-factor", &K::mShadowOffsetYFactor, 4.0f);
        AddMemberAttribute(built, "shadow-hover-color", &K::mShadowHoverColor, juce::Colour(0x90000000u));
        AddMemberAttribute<K, int>(built, "ring-inner-shadow-position", &K::mRingInnerShadowPosition, 0,
                                   parseRingShadow);
        AddMemberAttribute<K, int>(built, "ring-drop-shadow-position", &K::mRingDropShadowPosition, 0,
                                   parseRingShadow);
        AddGradientGroupAttributes(built, "ring-", &K::mRingGradient);
        return built;
    }();
    return table;
}

} // namespace Quenmar::JuceQuenmarLib
