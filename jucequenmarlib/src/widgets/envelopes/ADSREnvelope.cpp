#include "widgets/envelopes/ADSREnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "math/CurveValue.h"
#include "math/mapping/RangedPotardMapping.h"
#include "stlutils/NumberText.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kMaxFloat = std::numeric_limits<float>::max();
/// Curve amounts closer to 0 than this draw straight.
constexpr float kStraightCurve = 0.00001f;
/// Farther than any panel is wide, and well inside an int.
constexpr float kFarthestPixel = 16777216.0f;

/// The share of a span a drag covers, from 0 to 1; none when the layout leaves
/// the span no room (a sustain line as wide as the widget, a widget no taller
/// than its points), where a share would be a division by zero.
std::optional<float> DragShare(float distance, float span)
{
    if (!(span > 0.0f))
        return std::nullopt;
    return std::clamp(distance / span, 0.0f, 1.0f);
}

/// A position in pixels: a time without a display range is the largest
/// float, which no int holds.
int ToPixels(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kFarthestPixel, kFarthestPixel));
}
constexpr int kSegmentHandleSize = 50;
/// The point size and dot diameter at widgets scale 1.
constexpr float kDefaultPointSize = 64.0f;
constexpr float kDefaultFeedbackPointSize = 25.6f;
/// Without a last point placed, the position reported for it.
constexpr double kUnplacedLastPointPosition = 0.3;
const char* const kSlotSetSegmentPointColor = "SetSegmentPointColor";
const char* const kFeedbackTypes[] = {"smooth-scanner", "hard-scanner", "vertical-bar"};

/// The roles whose value is a height above the bottom: the point levels and the playing level.
bool IsLevelRole(int role)
{
    switch (role)
    {
    case ADSREnvelope::kSustain:
    case ADSREnvelope::kPeak:
    case ADSREnvelope::kInitialPeak:
    case ADSREnvelope::kReleaseLevel:
    case ADSREnvelope::kAmplitudeStart:
    case ADSREnvelope::kFeedbackValue:
        return true;
    default:
        return false;
    }
}

const rapidxml::xml_attribute<>* Find(const char* name, const rapidxml::xml_node<>& node,
                                      const rapidxml::xml_node<>* style)
{
    return XMLUtils::FindAttribute(name, &node, style);
}

ADSREnvelopeAttributes ReadAttributes(const rapidxml::xml_node<>& node, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const auto& numbers = shared.GetDoubleConstants();
    ADSREnvelopeAttributes a;
    auto flag = [&](const char* attribute, bool& field)
    { field = XMLUtils::GetBoolAttribute(attribute, &node, style, field, numbers); };
    auto number = [&](const char* attribute, float& field)
    { field = XMLUtils::GetFloatAttributeWithMax(attribute, &node, style, field, numbers, kMaxFloat); };
    auto colour = [&](const char* attribute, juce::Colour& field)
    {
        if (const auto* found = Find(attribute, node, style))
            field = AColour::ColourFromXmlAttribute(found, shared);
    };
    a.index =
        XMLUtils::GetIntAttributeWithMax("index", &node, style, -1, numbers, std::numeric_limits<int>::max());
    const std::string sustain =
        shared.ResolveConstants(XMLUtils::GetStringAttribute("sustain-style", &node, style, "none"));
    if (sustain == "img")
        a.sustainStyle = ADSREnvelopeAttributes::SustainStyle::Image;
    else if (sustain == "line")
    {
        a.sustainStyle = ADSREnvelopeAttributes::SustainStyle::Line;
        number("sustain-size", a.sustainSize);
    }
    flag("using-rates", a.usingRates);
    flag("linear-time", a.linearTime);
    flag("shift-drag-enable", a.shiftDragEnable);
    flag("draw-glow", a.drawGlow);
    flag("fill-below", a.fillBelow);
    flag("pretty-alpha", a.prettyAlpha);
    flag("bipolar", a.bipolar);
    number("line-thickness", a.lineThickness);
    number("pretty-alpha-amount", a.prettyAlphaAmount);
    colour("default-color", a.defaultColour);
    colour("hl-color", a.highlightColour);
    number("fake-decay-release-curve", a.fakeDecayReleaseCurve);
    number("fake-release-curve", a.fakeReleaseCurve);
    // A plain number, read in the C locale: no expression, no constant.
    if (const auto* scale = Find("widgets-scale", node, style))
        a.widgetsScale = StrToFloat(scale->value());
    a.pointSize = kDefaultPointSize * a.widgetsScale;
    a.feedbackPointSize = kDefaultFeedbackPointSize * a.widgetsScale;
    flag("allow-curve-edition", a.allowCurveEdition);
    colour("grid-color", a.gridColour);
    const auto grid = [&](const char* attribute, unsigned& field)
    {
        const int value = XMLUtils::GetIntAttributeWithMax(attribute, &node, style, 0, numbers,
                                                           std::numeric_limits<int>::max());
        if (value > 0)
            field = static_cast<unsigned>(value);
    };
    grid("horizontal-grid", a.horizontalGrid);
    grid("vertical-grid", a.verticalGrid);
    colour("seg-pt-color", a.segmentPointColour);
    colour("disable-color", a.disableColour);
    colour("feedback-color", a.feedbackColour);
    number("feedback-width", a.feedbackWidth);
    number("feedback-point-size", a.feedbackPointSize);
    number("point-size", a.pointSize);
    const std::string type = XMLUtils::GetStringAttribute("feedback-type", &node, style, "");
    if (!type.empty())
    {
        const auto* found = std::find(std::begin(kFeedbackTypes), std::end(kFeedbackTypes), type);
        if (found == std::end(kFeedbackTypes))
            QUENMAR_THROW("[ADSR] Unknown feedback type " + type);
        a.feedbackType = static_cast<int>(found - std::begin(kFeedbackTypes));
    }
    return a;
}
} // namespace

const std::vector<std::string>& ADSREnvelope::RoleNames()
{
    static const std::vector<std::string> names = {"attack",
                                                   "decay",
                                                   "sustain",
                                                   "release",
                                                   "delay",
                                                   "att_curve",
                                                   "dec_curve",
                                                   "rel_curve",
                                                   "peak",
                                                   "initialPeak",
                                                   "releaseLevel",
                                                   "feedback_current_phase",
                                                   "feedback_phase_position",
                                                   "edited_point",
                                                   "amplitudeStart",
                                                   "feedback_value"};
    return names;
}

std::unique_ptr<DeclarativeUI::SmartComponent> ADSREnvelope::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    const ADSREnvelopeAttributes attributes = ReadAttributes(node, shared);
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto envelope = std::make_unique<ADSREnvelope>(name, shared.GetParamControllerGenerator(), binding.ids,
                                                   binding.titles, attributes);
    envelope->ReadPointStyle(node, shared);
    return envelope;
}

ADSREnvelope::ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids, const std::vector<std::string>& titles,
                           const ADSREnvelopeAttributes& attributes)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlledWithParamList(
          DeclarativeUI::IViewControlledWithParamList::ParamListArgs{{}, titles, ids, generator}
              .WithLeadingNames(RoleNames()),
          this),
      mAttributes(attributes)
{
    mRoleValues.fill(std::numeric_limits<float>::max());
    // A feedback type draws the whole envelope in the editor's OpenGL pass.
    mIsOpenGLRendered = attributes.feedbackType >= 0;
    for (int role = kAttack; role <= kRelease; ++role)
        CheckRequiredParam(name, static_cast<std::size_t>(role));
    if (IsBound(kFeedbackValue) && IsBound(kPhasePosition))
        QUENMAR_THROW("(" + name + ") can't use both feedback_value and feedback_phase_position");
    if (IsBound(kCurrentPhase) && !GetParameterController(RoleId(kCurrentPhase)).IsDiscrete())
        QUENMAR_THROW("[ADSR] Feedback Current Phase must be discrete");
    mHasDelay = IsBound(kDelay);
    mHasStartPoint = mHasDelay && IsBound(kAmplitudeStart);
    RegisterSlotsAndSignals();
    for (int index = 0; index < kPointCount; ++index)
    {
        mPoints[static_cast<std::size_t>(index)] = std::make_unique<DraggablePoint>(
            "Point " + std::to_string(index), *this, index, juce::Point<int>());
        addAndMakeVisible(*mPoints[static_cast<std::size_t>(index)]);
    }
    UpdatePointVisibility();
}

ADSREnvelope::~ADSREnvelope() = default;

const AttributeTable& ADSREnvelope::GetEnvelopeTable()
{
    static const AttributeTable table = []
    {
        AttributeTable built("adsrenvelope", SmartComponent::GetSmartTable());
        built.AddAccessors("index", &ADSREnvelope::GetIndexAttribute, &ADSREnvelope::SetIndexAttribute,
                           -1.0f);
        built.AddAccessors("sustain-style", &ADSREnvelope::GetSustainStyleAttribute,
                           &ADSREnvelope::SetSustainStyleAttribute, 0.0f);
        built.AddAccessors("sustain-size", &ADSREnvelope::GetSustainSize, &ADSREnvelope::SetSustainSize,
                           1.0f);
        built.AddAccessors("using-rates", &ADSREnvelope::GetUsingRates, &ADSREnvelope::SetUsingRates, false);
        built.AddAccessors("linear-time", &ADSREnvelope::GetLinearTime, &ADSREnvelope::SetLinearTime, true);
        built.AddAccessors("shift-drag-enable", &ADSREnvelope::GetShiftDragEnable,
                           &ADSREnvelope::SetShiftDragEnable, false);
        built.AddAccessors("draw-glow", &ADSREnvelope::GetDrawGlow, &ADSREnvelope::SetDrawGlow, true);
        built.AddAccessors("default-color", &ADSREnvelope::GetDefaultColour, &ADSREnvelope::SetDefaultColour,
                           juce::Colour(0x4C6551D0u));
        built.AddAccessors("hl-color", &ADSREnvelope::GetHighlightColour, &ADSREnvelope::SetHighlightColour,
                           juce::Colour(0x0000A8FFu));
        return built;
    }();
    return table;
}

void ADSREnvelope::SetFlag(bool& flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    repaint();
}

void ADSREnvelope::SetSustainStyleAttribute(float style)
{
    const int value = static_cast<int>(style);
    mAttributes.sustainStyle = value == 1 || value == 2
                                   ? static_cast<ADSREnvelopeAttributes::SustainStyle>(value)
                                   : ADSREnvelopeAttributes::SustainStyle::None;
    repaint();
}

void ADSREnvelope::SetSustainSize(float size)
{
    mAttributes.sustainSize = size;
    repaint();
}

void ADSREnvelope::SetDefaultColour(juce::Colour colour)
{
    mAttributes.defaultColour = colour;
    repaint();
}

void ADSREnvelope::SetHighlightColour(juce::Colour colour)
{
    mAttributes.highlightColour = colour;
    repaint();
}

void ADSREnvelope::RegisterSlotsAndSignals()
{
    RegisterSignal<double>("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSlot<int, int>("adsrenvelope_status", std::function<void(int, int)>(
                                                      [this](int index, int status)
                                                      {
                                                          if (mAttributes.index == index + 1)
                                                              SetStatus(status);
                                                      }));
    RegisterSlot<>("LastPtPositionAsked", std::function<void()>([this] { EmitLastPointPosition(); }));
    RegisterSlot<const std::string&>("SetPointInnerDotColor",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& text)
                                         {
                                             const juce::Colour colour = ColourFromHexString(text);
                                             for (auto& point : mPoints)
                                                 point->SetDot(colour, GetPointStyle().mDotSize);
                                         }));
}

bool ADSREnvelope::CreateSlot(const std::string& name)
{
    if (name != kSlotSetSegmentPointColor)
        return CreateStandardSlot(name);
    RegisterSlot<const std::string&>(name, std::function<void(const std::string&)>(
                                               [this](const std::string& text)
                                               {
                                                   const juce::Colour colour = ColourFromHexString(text);
                                                   for (BendableSegment* segment : mSegments)
                                                       if (segment != nullptr)
                                                           segment->SetColour(colour);
                                                   repaint();
                                               }));
    return true;
}

BendableSegment* ADSREnvelope::GetSegment(int index) const
{
    return index >= 0 && index < kCurveCount ? mSegments[static_cast<std::size_t>(index)] : nullptr;
}

// ---- Loading and layout -------------------------------------------------------------------------------

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (auto& point : mPoints)
        point->ApplyStyle(GetPointStyle());
    if (mAttributes.sustainStyle == ADSREnvelopeAttributes::SustainStyle::Image)
        mPoints[3]->SetShowImage(true);
    if (mAttributes.allowCurveEdition)
    {
        if (mAttributes.segmentPointColour == juce::Colour(IViewControlled::kNoColour))
            mAttributes.segmentPointColour = GetPointStyle().mColour;
        for (int i = 0; i < kCurveCount; ++i)
        {
            if (!IsBound(static_cast<Role>(kAttackCurve + i)))
                continue;
            auto segment = std::make_unique<BendableSegment>(
                getName().toStdString() + " Segments " + std::to_string(i), *this, i);
            segment->setSize(kSegmentHandleSize, kSegmentHandleSize);
            segment->SetColour(mAttributes.segmentPointColour);
            segment->SetArrowsOnHoverOnly(true);
            // The widget's own layout places and sizes the handles: the base
            // layout leaves them as they are.
            segment->SetResizeMode(kResizeNone);
            addAndMakeVisible(*segment);
            mSegments[static_cast<std::size_t>(i)] =
                static_cast<BendableSegment*>(AddSmartChild(std::move(segment)));
        }
    }
    mHeightAtLoad = std::max(1, getHeight());
    mStatus = kEditable;
    toFront(false);
    EmitLastPointPosition();
    UpdatePointVisibility();
    repaint();
    LayoutChildren();
}

void ADSREnvelope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    mSustainLineLength = mAttributes.sustainStyle == ADSREnvelopeAttributes::SustainStyle::Line
                             ? width * mAttributes.sustainSize * TimeShare()
                             : 0.0f;
    const int side = static_cast<int>(GetScale() * mAttributes.pointSize);
    for (auto& point : mPoints)
        point->setSize(side, side);
    for (int role = 0; role < kRoleCount; ++role)
    {
        if (IsBound(static_cast<Role>(role)))
            ComputeRoleValue(role);
        else if (role == kPeak)
            mRoleValues[kPeak] = height - GetScale() * mAttributes.pointSize / 2.0f;
        else
            // Only a level sits in the middle of a bipolar envelope: a time (the
            // missing delay) in the middle would push the whole curve right.
            mRoleValues[static_cast<std::size_t>(role)] =
                mAttributes.bipolar && IsLevelRole(role) ? height / 2.0f : 0.0f;
        PlacePointsForRole(role, false);
    }
    mPoints[0]->SetCentrePosition(0, static_cast<int>(CentreY(0)));
    mGeometryDirty = true;
    repaint();
}

// ---- Role values and placement --------------------------------------------------------------------------

float ADSREnvelope::Mapped(int role, float position) const
{
    const DeclarativeUI::IParameterController& controller = GetParameterController(RoleId(role));
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    const float u = std::clamp(position, 0.0f, 1.0f);
    // The mapping reverses a reversed parameter itself, as its writes through ValueToNormalized do.
    return mapping != nullptr ? mapping->NormalizedToValue(u) : u;
}

float ADSREnvelope::MappedMaximum(int role) const
{
    // A reversed parameter shows its largest value at its low end.
    return std::max(Mapped(role, 0.0f), Mapped(role, 1.0f));
}

bool ADSREnvelope::ComputeRoleValue(int role)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float side = static_cast<float>(mPoints[0]->getWidth());
    const DeclarativeUI::IParameterController& controller = GetParameterController(RoleId(role));
    const float v = controller.GetValue();
    float value = 0.0f;
    if (IsLevelRole(role))
    {
        const float g = mAttributes.bipolar ? side : side / 2.0f;
        const float o = mAttributes.bipolar ? side / 2.0f : 0.0f;
        value = v * (height - g) + o;
    }
    else
    {
        switch (role)
        {
        case kAttackCurve:
        case kDecayCurve:
        case kReleaseCurve:
            value = Mapped(role, v);
            if (std::fabs(value) < kStraightCurve)
                value = 0.0f;
            break;
        case kAttack:
        case kDecay:
        case kRelease:
        case kDelay:
        {
            const bool linear = mAttributes.linearTime;
            const bool rates = mAttributes.usingRates;
            const float maximum = MappedMaximum(role);
            float e = 0.0f;
            if (linear)
                e = rates ? maximum - Mapped(role, v) : Mapped(role, v);
            else
                e = rates ? 1.0f - v : v;
            const float g = linear ? maximum : 1.0f;
            const float n = mHasDelay ? 4.0f : 3.0f;
            value = g != 0.0f ? e / (g * n) * (width - mSustainLineLength) : 0.0f;
            break;
        }
        case kCurrentPhase:
        {
            int stage = controller.GetDiscreteIndex();
            if (stage != 0 && !mHasDelay)
                ++stage;
            value = static_cast<float>(stage);
            break;
        }
        case kPhasePosition:
            value = v;
            break;
        default:
            value = 0.0f;
            break;
        }
    }
    const bool changed = mRoleValues[static_cast<std::size_t>(role)] != value;
    mRoleValues[static_cast<std::size_t>(role)] = value;
    return changed;
}

float ADSREnvelope::CentreX(int index) const
{
    const DraggablePoint& p = *mPoints[static_cast<std::size_t>(index)];
    return static_cast<float>(p.getX()) + static_cast<float>(p.getWidth()) / 2.0f;
}

float ADSREnvelope::CentreY(int index) const
{
    const DraggablePoint& p = *mPoints[static_cast<std::size_t>(index)];
    return static_cast<float>(p.getY()) + static_cast<float>(p.getWidth()) / 2.0f;
}

void ADSREnvelope::SetPointY(int index, float value)
{
    mPoints[static_cast<std::size_t>(index)]->SetCentreY(getHeight() - ToPixels(value));
}

void ADSREnvelope::PlaceAfter(int index, float distance)
{
    mPoints[static_cast<std::size_t>(index)]->SetCentreX(ToPixels(CentreX(index - 1)) + ToPixels(distance));
}

void ADSREnvelope::PlacePointsForRole(int role, bool onlyThis)
{
    switch (role)
    {
    case kSustain:
        SetPointY(3, mRoleValues[kSustain]);
        break;
    case kPeak:
        SetPointY(2, mRoleValues[kPeak]);
        break;
    case kInitialPeak:
        SetPointY(1, mRoleValues[kInitialPeak]);
        break;
    case kReleaseLevel:
        SetPointY(4, mRoleValues[kReleaseLevel]);
        if (!mHasStartPoint)
            SetPointY(0, mRoleValues[kReleaseLevel]);
        break;
    case kAmplitudeStart:
        SetPointY(0, mRoleValues[kAmplitudeStart]);
        PlacePointsForRole(kDelay, onlyThis);
        return;
    case kDelay:
        mPoints[1]->SetCentreX(ToPixels(mRoleValues[kDelay]));
        if (!onlyThis)
            PlacePointsForRole(kAttack, false);
        return;
    case kAttack:
        PlaceAfter(2, mRoleValues[kAttack]);
        UpdateSegment(0);
        if (!onlyThis)
            PlacePointsForRole(kDecay, false);
        return;
    case kDecay:
        PlaceAfter(3, mRoleValues[kDecay]);
        UpdateSegment(1);
        if (!onlyThis)
            PlacePointsForRole(kRelease, false);
        return;
    case kRelease:
        PlaceAfter(4, mSustainLineLength + mRoleValues[kRelease]);
        UpdateSegment(2);
        break;
    default:
        break;
    }
    UpdateSegmentsForRole(role);
    repaint();
}

void ADSREnvelope::UpdateSegmentsForRole(int role)
{
    if (!mAttributes.allowCurveEdition || role > kReleaseLevel)
        return;
    switch (role)
    {
    case kAttack:
    case kPeak:
        UpdateSegment(0);
        UpdateSegment(1);
        break;
    case kDecay:
    case kSustain:
    case kDecayCurve:
        UpdateSegment(1);
        UpdateSegment(2);
        break;
    case kRelease:
    case kReleaseCurve:
    case kReleaseLevel:
        UpdateSegment(2);
        break;
    default:
        UpdateSegment(0);
        break;
    }
}

void ADSREnvelope::UpdateSegment(int index)
{
    BendableSegment* segment = GetSegment(index);
    if (segment == nullptr)
        return;
    segment->SetBend(mRoleValues[static_cast<std::size_t>(kAttackCurve + index)]);
    const juce::Point<float> a{CentreX(index + 1), CentreY(index + 1)};
    const juce::Point<float> b{CentreX(index + 2), CentreY(index + 2)};
    const int x = static_cast<int>(a.x) + (static_cast<int>(b.x) - static_cast<int>(a.x)) / 2;
    // The handle sits on the curve as drawn, at its own column.
    const float y = ComputeCurveValue(a.x, a.y, b.x, b.y, static_cast<float>(x), segment->GetBend());
    segment->setCentrePosition(x, static_cast<int>(y));
    // The record follows the handle; a widget without a size yet has nothing to scale it by.
    if (!IDrawable::GetBounds().isEmpty())
        segment->UpdateLayoutInParent();
}

// ---- Status -----------------------------------------------------------------------------------------------

void ADSREnvelope::SetStatus(int status)
{
    mStatus = status;
    if (status == kBehind)
        toBack();
    else
        toFront(false);
    if (status == kEditable)
        EmitLastPointPosition();
    UpdatePointVisibility();
    repaint();
}

void ADSREnvelope::UpdatePointVisibility()
{
    const bool editable = mStatus == kEditable;
    for (auto& point : mPoints)
    {
        point->setVisible(editable);
        point->setEnabled(editable);
    }
    if (!mHasStartPoint)
    {
        mPoints[0]->setVisible(false);
        mPoints[0]->setEnabled(false);
    }
    if (!mHasDelay)
    {
        mPoints[1]->setVisible(false);
        mPoints[1]->setEnabled(false);
    }
}

float ADSREnvelope::GetLastPointPosition() const
{
    const juce::Component* parent = getParentComponent();
    const DraggablePoint& last = *mPoints[4];
    if ((mStatus != kHighlighted && mStatus != kEditable) || !isVisible() || parent == nullptr ||
        parent->getWidth() <= 0 || last.getX() <= 0)
        return 0.0f;
    return static_cast<float>(last.getX() + last.getWidth()) / static_cast<float>(parent->getWidth());
}

void ADSREnvelope::EmitLastPointPosition()
{
    if ((mStatus != kHighlighted && mStatus != kEditable) || !isVisible())
        return;
    const float position = GetLastPointPosition();
    mSendLastPtPosition(mPoints[4]->getX() > 0 && position > 0.0f ? static_cast<double>(position)
                                                                  : kUnplacedLastPointPosition);
}

void ADSREnvelope::UpdateViewFromModel(int paramId)
{
    for (int role = 0; role < kRoleCount; ++role)
        if (RoleId(role) == paramId && paramId != -1 && ComputeRoleValue(role))
            PlacePointsForRole(role, false);
    mGeometryDirty = true;
    repaint();
}

bool ADSREnvelope::hitTest(int x, int y)
{
    if (mStatus != kEditable)
        return false;
    for (const auto& point : mPoints)
        if (point->getBounds().contains(x, y))
            return true;
    if (mAttributes.allowCurveEdition)
        for (const BendableSegment* segment : mSegments)
            if (segment != nullptr && segment->getBounds().contains(x, y))
                return true;
    return false;
}

DraggablePoint* ADSREnvelope::GetDraggablePoint(int index)
{
    return index >= 1 && index < kPointCount ? mPoints[static_cast<std::size_t>(index)].get() : nullptr;
}

// ---- Editing
// ------------------------------------------------------------------------------------------------

void ADSREnvelope::PointPressed(DraggablePoint& /*point*/, int index, juce::Point<int> /*centre*/,
                                const juce::MouseEvent& /*event*/)
{
    if (index == 0 && !mHasStartPoint)
        return;
    if (IsBound(kEditedPoint))
    {
        const int number = index - (mHasStartPoint ? 0 : 1);
        SetParamValue(RoleId(kEditedPoint), static_cast<float>(number) * TimeShare(), false);
        EmitDiscreteParameterValueChanged(number);
    }
    if (index > 0)
        mPressPrevCentreX = CentreX(index - 1);
}

int ADSREnvelope::ConstrainPointX(int index, int x, bool shift) const
{
    if (index == 0)
        return 0;
    const float width = static_cast<float>(getWidth());
    const float upper = shift && index <= 3 ? CentreX(index + 1) : width;
    float cx = std::clamp(static_cast<float>(x), std::min(CentreX(index - 1), upper), upper);
    if (!shift)
        return static_cast<int>(cx);
    const float g = (width - mSustainLineLength) / (mHasDelay ? 4.0f : 3.0f);
    auto bound = [&](float lo, float hi)
    {
        lo = std::clamp(lo, 0.0f, width);
        hi = std::clamp(hi, 0.0f, width);
        cx = std::clamp(cx, std::min(lo, hi), hi);
    };
    switch (index)
    {
    case 1:
        bound(CentreX(2) - g, g);
        break;
    case 2:
        bound(CentreX(3) - g, CentreX(1) + g);
        break;
    case 3:
        bound(CentreX(4) - g, CentreX(2) + g);
        break;
    default:
        bound(CentreX(3), CentreX(3) + g);
        break;
    }
    return static_cast<int>(cx);
}

float ADSREnvelope::TimeToParam(int role, float t) const
{
    if (!mAttributes.linearTime)
        return t;
    const DeclarativeUI::IParameterController& controller = GetParameterController(RoleId(role));
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    const float value = t * MappedMaximum(role);
    return mapping != nullptr ? mapping->ValueToNormalized(value) : std::clamp(value, 0.0f, 1.0f);
}

void ADSREnvelope::Write(int role, float value, bool notify)
{
    const int id = RoleId(role);
    EditParamValue(id, value, notify);
    EmitParameterValueChangedWithParamId(id, value);
}

void ADSREnvelope::MovePointAfterShiftDrag(int index, int timeRole)
{
    ComputeRoleValue(timeRole);
    if (index == 1)
        mPoints[1]->SetCentreX(ToPixels(mRoleValues[kDelay]));
    else
        PlaceAfter(index, mRoleValues[static_cast<std::size_t>(timeRole)]);
    UpdateSegment(index == 1 ? 0 : index - 2);
    if (mAttributes.allowCurveEdition && index > 1)
        UpdateSegment(index - 1);
    repaint();
}

void ADSREnvelope::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                                const juce::MouseEvent& event)
{
    if (index == 0 && !mHasStartPoint)
        return;
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const bool shift = mAttributes.shiftDragEnable && event.mods.isShiftDown();
    const float x = static_cast<float>(ConstrainPointX(index, centre.x, shift));
    const float d = index == 4 && mAttributes.sustainStyle == ADSREnvelopeAttributes::SustainStyle::Line
                        ? mSustainLineLength
                        : 0.0f;
    const float span = (width - mSustainLineLength) * TimeShare();
    std::optional<float> t2;
    if (shift)
    {
        const float next = index == 4 ? width : CentreX(index + 1);
        t2 = DragShare(next - x - d, span);
    }
    std::optional<float> t = DragShare(x - mPressPrevCentreX - d, span);
    GetDragAutoScrollInfo().Store(
        static_cast<int>(width / 4.0f * t.value_or(0.0f) + (index > 0 ? CentreX(index - 1) : 0.0f)), index,
        event);
    if (mAttributes.usingRates)
    {
        t = t ? std::optional<float>(1.0f - *t) : std::nullopt;
        t2 = t2 ? std::optional<float>(1.0f - *t2) : std::nullopt;
    }
    const float side = static_cast<float>(mPoints[0]->getWidth());
    const float u = mAttributes.bipolar ? side / 2.0f : 0.0f;
    const float q = mAttributes.bipolar ? side : side / 2.0f;
    const std::optional<float> level = DragShare(height - static_cast<float>(centre.y) - u, height - q);
    // The time roles of the segments ending at points 1 to 4 and, with Shift, of the following ones.
    static constexpr int kTimeRoles[] = {-1, kDelay, kAttack, kDecay, kRelease};
    static constexpr int kNextTimeRoles[] = {-1, kAttack, kDecay, kRelease, -1};
    static constexpr int kLevelRoles[] = {kAmplitudeStart, kInitialPeak, kPeak, kSustain, kReleaseLevel};
    if (index == 0)
    {
        if (level)
            Write(kAmplitudeStart, *level, true);
    }
    else
    {
        const int timeRole = kTimeRoles[index];
        const int nextRole = kNextTimeRoles[index];
        const bool withNext = shift && nextRole != -1 && t2;
        if ((index != 1 || IsBound(kDelay)) && t)
        {
            if (withNext)
            {
                Write(nextRole, TimeToParam(nextRole, *t2), false);
                ComputeRoleValue(nextRole);
            }
            Write(timeRole, TimeToParam(timeRole, *t), !withNext);
            if (withNext)
                MovePointAfterShiftDrag(index, timeRole);
        }
        if (IsBound(static_cast<Role>(kLevelRoles[index])) && level)
            Write(kLevelRoles[index], *level, true);
    }
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseDrag", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseDrag(this, relative); });
}

void ADSREnvelope::PointReleased(DraggablePoint& /*point*/, int index, juce::Point<int> /*centre*/,
                                 const juce::MouseEvent& event)
{
    if (index <= 0)
        return;
    const juce::MouseEvent relative = event.getEventRelativeTo(this);
    ForEachListener("onSmartComponentMouseUp", [&](DeclarativeUI::ISmartComponentListener& listener)
                    { listener.onSmartComponentMouseUp(this, relative); });
}

// ---- Curve handles
// ------------------------------------------------------------------------------------------

int ADSREnvelope::GetSegmentPointY(int pointIndex) const
{
    return pointIndex <= 2 ? static_cast<int>(CentreY(pointIndex + 1)) : getHeight();
}

void ADSREnvelope::OnSegmentPressed(BendableSegment& segment, int, juce::Point<int>,
                                    const juce::MouseEvent& event)
{
    segment.SetLastDragY(static_cast<float>(std::lround(event.position.y - event.mouseDownPosition.y)));
}

void ADSREnvelope::OnSegmentDragged(BendableSegment& segment, int index, juce::Point<int>,
                                    const juce::MouseEvent& event)
{
    const bool fine = event.mods.isCommandDown() || event.mods.isRightButtonDown();
    segment.UpdateBendFromDrag(static_cast<float>(std::lround(event.position.y - event.mouseDownPosition.y)),
                               fine);
    CommitSegmentBend(index);
}

void ADSREnvelope::CommitSegmentBend(int index)
{
    BendableSegment* segment = GetSegment(index);
    if (segment == nullptr)
        return;
    const int role = kAttackCurve + index;
    const MappingTools::RangedPotardMapping* mapping =
        GetParameterController(RoleId(role)).GetRangedMapping();
    const float bend = segment->GetBend();
    EditParamValue(RoleId(role), mapping != nullptr ? mapping->ValueToNormalized(bend) : bend, true);
}

float ADSREnvelope::GetMaxBend() const
{
    for (int role = kAttackCurve; role <= kReleaseCurve; ++role)
        if (IsBound(static_cast<Role>(role)))
            return MappedMaximum(role);
    return BendableSegment::Owner::kDefaultMaxBend;
}

} // namespace Quenmar::JuceQuenmarLib
