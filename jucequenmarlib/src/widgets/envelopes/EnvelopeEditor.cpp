#include "widgets/envelopes/EnvelopeEditor.h"

#include "widgets/envelopes/DragPrecision.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/ParameterWidgetBinding.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kPointSizeShare = 0.05f;
constexpr float kStrokeShare = 0.007f;
constexpr float kGlowShare = 0.03f;
constexpr float kPointOutlineShare = 0.005f;
/// 0.13 of full alpha at the top of the fill.
constexpr juce::uint8 kFillTopAlpha = 33;
constexpr juce::uint8 kPointFillAlpha = 128;
/// The release curve's control point: 30 % of the way across, 92 % of the way down.
constexpr float kReleaseControlX = 0.3f;
constexpr float kReleaseControlY = 0.92f;
/// Ctrl or the right button: a fine drag.
constexpr int kFineDragModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
} // namespace

EnvelopeEditorAttributes EnvelopeEditor::GetEnvelopeEditorAttribute(const rapidxml::xml_node<>& node,
                                                                    const DeclarativeUI::SShared& shared)
{
    const NodeAttributeReader read(node, shared);
    EnvelopeEditorAttributes a;
    a.mMousePrecision = read.Int("mouse-precision", a.mMousePrecision);
    a.mMousePrecisionFineTune = read.Int("mouse-precision-finetune", a.mMousePrecisionFineTune);
    a.mY5Locked = read.Bool("y5-locked", a.mY5Locked);
    a.mLineColour = read.Colour("line-color", a.mLineColour);
    return a;
}

std::unique_ptr<DeclarativeUI::SmartComponent> EnvelopeEditor::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const EnvelopeEditorAttributes attributes = GetEnvelopeEditorAttribute(node, shared);
    auto editor =
        std::make_unique<EnvelopeEditor>(name, attributes, shared.GetParamControllerGenerator(), binding.ids);
    ParameterWidgetBinding::Bind(node, name, shared, binding, *editor, *editor, *editor, nullptr, false);
    return editor;
}

EnvelopeEditor::EnvelopeEditor(const std::string& name, const EnvelopeEditorAttributes& attributes,
                               DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mPrecision(attributes.mMousePrecision),
      mNormalPrecision(attributes.mMousePrecision), mFinePrecision(attributes.mMousePrecisionFineTune),
      mLineColour(attributes.mLineColour), mY5Locked(attributes.mY5Locked)
{
    if (mParamIds.size() < kRoleCount)
        QUENMAR_THROW("envelopeeditor " + name + " needs " + std::to_string(kRoleCount) +
                      " parameters, got " + std::to_string(mParamIds.size()));
    for (int role = 0; role < kRoleCount; ++role)
        if (Id(role) == kNoParam)
            QUENMAR_THROW("envelopeeditor " + name + ": parameter " + std::to_string(role) + " is not bound");
    SetClickOnMouseDown(true);
    UpdateViewFromModel(-1);
}

EnvelopeEditor::~EnvelopeEditor()
{
    // An editor closed in the middle of a drag gets no release: the host
    // would keep the point's gestures open and hold their automation.
    ReleaseGrabbedPoint();
}

float EnvelopeEditor::Value(int role) const
{
    return GetParamControllerAtIdx(static_cast<std::size_t>(role)).GetValue();
}

void EnvelopeEditor::UpdateViewFromModel(int /*paramId*/)
{
    for (int k = 1; k <= kPointCount; ++k)
        ReadPoint(k);
    repaint();
}

void EnvelopeEditor::LayoutChildren()
{
    mPointSize = static_cast<int>(static_cast<float>(getHeight()) * kPointSizeShare);
    UpdateViewFromModel(-1);
}

void EnvelopeEditor::ReadPoint(int k)
{
    if (k == 1)
        mLevels[0] = Value(kLevel0);
    else if (k >= 2 && k <= 4)
    {
        mSegmentTimes[static_cast<std::size_t>(k - 2)] = Value(2 * k - 3);
        mLevels[static_cast<std::size_t>(k - 1)] = Value(2 * k - 2);
    }
    else if (k == kPointCount)
    {
        mReleaseSelector = static_cast<int>(Value(kReleaseSelector));
        mSegmentTimes[3] = Value(mReleaseSelector != 0 ? kAlternativeRelease : kRelease);
        mLevels[4] = Value(kLevel4);
    }
    UpdatePointTimes();
}

void EnvelopeEditor::UpdatePointTimes()
{
    float time = 0.0f;
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        if (i == 4)
            time += kSustainWidth;
        if (i > 0)
            time += mSegmentTimes[i - 1];
        mPoints[i] = {time, mLevels[i]};
    }
}

juce::Point<float> EnvelopeEditor::ToValue(juce::Point<float> pixel) const
{
    return {pixel.x / static_cast<float>(getWidth()) * kViewWidth + kViewX,
            kViewTop - pixel.y / static_cast<float>(getHeight()) * kViewHeight};
}

juce::Point<int> EnvelopeEditor::PointPixel(int k) const
{
    const juce::Point<float> p = GetPoint(k);
    const auto w1 = static_cast<float>(getWidth() - 1);
    const auto h1 = static_cast<float>(getHeight() - 1);
    return {static_cast<int>((p.x - kViewX) / kViewWidth * w1 + 0.5f),
            static_cast<int>((kViewTop - p.y) / kViewHeight * h1 + 0.5f)};
}

int EnvelopeEditor::HitTestPoint(juce::Point<float> value) const
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int k = 1; k <= kPointCount; ++k)
    {
        const juce::Point<float> p = GetPoint(k);
        const float d = (value.x - p.x) * (value.x - p.x) + (value.y - p.y) * (value.y - p.y);
        if (best < 0 || d < bestDistance)
        {
            best = k;
            bestDistance = d;
        }
    }
    return bestDistance > kGrabDistance2 ? -1 : best;
}

std::array<int, 2> EnvelopeEditor::PointRoles(int k) const
{
    switch (k)
    {
    case 1:
        return {-1, kLevel0};
    case 2:
        return {kDuration1, kLevel1};
    case 3:
        return {kDuration2, kLevel2};
    case 4:
        return {kDuration3, kLevel3};
    default:
        return {kRelease, kLevel4};
    }
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Point<float> value = ToValue(event.position);
    mSelectedPoint = HitTestPoint(value);
    if (mSelectedPoint > 0)
    {
        for (int role : PointRoles(mSelectedPoint))
            if (role >= 0)
                GetParamControllerAtIdx(static_cast<std::size_t>(role)).BeginEdit();
        const std::size_t i = static_cast<std::size_t>(mSelectedPoint - 1);
        mDragStart = {i == 0 ? 0.0f : mSegmentTimes[i - 1], mLevels[i]};
        mPrecision = (event.mods.getRawFlags() & kFineDragModifiers) != 0 ? mFinePrecision : mNormalPrecision;
        mDownPosition = value;
        repaint();
    }
    SmartComponent::mouseDown(event);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    if (mSelectedPoint > 0)
    {
        const juce::Point<float> value = ToValue(event.position);
        const float q = DragShare(mPrecision);
        const float duration = std::clamp(mDragStart.x - (value.x - mDownPosition.x) * q, 0.0f, 1.0f);
        float level = std::clamp(mDragStart.y - (value.y - mDownPosition.y) * q, 0.0f, 1.0f);
        if (mSelectedPoint == kPointCount && mY5Locked)
            level = mDragStart.y;
        const std::array<int, 2> roles = PointRoles(mSelectedPoint);
        if (roles[0] >= 0)
            SetParamValue(Id(roles[0]), duration, false);
        SetParamValue(Id(roles[1]), level, false);
        ReadPoint(mSelectedPoint);
        repaint();
    }
    SmartComponent::mouseDrag(event);
}

void EnvelopeEditor::ReleaseGrabbedPoint()
{
    if (mSelectedPoint <= 0)
        return;
    for (int role : PointRoles(mSelectedPoint))
        if (role >= 0)
            GetParamControllerAtIdx(static_cast<std::size_t>(role)).EndEdit();
    mSelectedPoint = -1;
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
    {
        // Disabled in the middle of a drag: the release does nothing else,
        // but the host must not keep the press's gestures open.
        ReleaseGrabbedPoint();
        return;
    }
    mDownPosition = {};
    ReleaseGrabbedPoint();
    SmartComponent::mouseUp(event);
}

void EnvelopeEditor::PaintBackground(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    std::array<juce::Point<float>, kPointCount> p;
    for (int k = 1; k <= kPointCount; ++k)
        p[static_cast<std::size_t>(k - 1)] = PointPixel(k).toFloat();
    juce::Path line;
    juce::Path fill;
    line.startNewSubPath(p[0]);
    fill.startNewSubPath(0.0f, h);
    fill.lineTo(0.0f, p[0].y);
    fill.lineTo(p[0]);
    for (std::size_t i = 1; i < 4; ++i)
    {
        line.lineTo(p[i]);
        fill.lineTo(p[i]);
    }
    const juce::Point<float> control(p[3].x + kReleaseControlX * std::abs(p[4].x - p[3].x),
                                     p[3].y + kReleaseControlY * (p[4].y - p[3].y));
    line.quadraticTo(control, p[4]);
    fill.quadraticTo(control, p[4]);
    fill.lineTo(w, p[4].y);
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        look->DrawPathWithGlow(g, line, h * kStrokeShare, h * kGlowShare, mLineColour);
    else
    {
        g.setColour(mLineColour);
        g.strokePath(line, juce::PathStrokeType(h * kStrokeShare));
    }
    fill.lineTo(w, h);
    fill.closeSubPath();
    g.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(kFillTopAlpha), 0.0f, 0.0f,
                                           mLineColour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h,
                                           false));
    g.fillPath(fill);
    for (int k = 1; k <= kPointCount; ++k)
        DrawPoint(g, PointPixel(k));
}

void EnvelopeEditor::DrawPoint(juce::Graphics& g, juce::Point<int> centre) const
{
    const int s = mPointSize;
    const auto x = static_cast<float>(centre.x - s / 2);
    const auto y = static_cast<float>(centre.y - s / 2);
    const auto size = static_cast<float>(s);
    g.setColour(mLineColour);
    g.drawEllipse(x, y, size, size, static_cast<float>(getHeight()) * kPointOutlineShare);
    g.setColour(mLineColour.withAlpha(kPointFillAlpha));
    g.fillEllipse(x + 1.0f, y + 1.0f, size - 2.0f, size - 2.0f);
}

} // namespace Quenmar::JuceQuenmarLib
