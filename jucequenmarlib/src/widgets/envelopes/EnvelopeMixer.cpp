#include "widgets/envelopes/EnvelopeMixer.h"

#include "widgets/envelopes/DragPrecision.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
/// The diamond's turn (close to, but not exactly, a quarter of pi) and the
/// scale that fits the turned square into the window.
constexpr float kAngle = 0.785379f;
constexpr float kShrink = 0.70710677f;
constexpr float kGrow = 1.4142135f;
constexpr float kLineShare = 0.007f;
constexpr int kFineDragModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
const char* const kCoordinateNames[] = {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
const char* const kImageSuffixes[] = {"Off.png", "On.png"};

std::string ImageKey(int index)
{
    return EnvelopeMixer::kImageKey + std::to_string(index);
}
} // namespace

EnvelopeMixerAttributes EnvelopeMixer::GetEnvelopeMixerAttribute(const rapidxml::xml_node<>& node,
                                                                 const DeclarativeUI::SShared& shared)
{
    const NodeAttributeReader read(node, shared);
    EnvelopeMixerAttributes a;
    if (read.Find(kImageKey) != nullptr)
    {
        const std::string prefix = read.Text(kImageKey);
        for (int k = 0; k < kPointCount; ++k)
            for (const char* suffix : kImageSuffixes)
                a.mImageFiles.push_back(prefix + std::to_string(k) + suffix);
    }
    a.mMousePrecision = read.Int("mouse-precision", a.mMousePrecision);
    a.mMousePrecisionFineTune = read.Int("mouse-precision-finetune", a.mMousePrecisionFineTune);
    a.mComputeCoefficients = read.Bool("compute-coeff", a.mComputeCoefficients);
    a.mLineColour = read.Colour("line-color", a.mLineColour);
    a.mHighlightColour = read.Colour("hl-line-color", a.mHighlightColour);
    return a;
}

std::unique_ptr<DeclarativeUI::SmartComponent> EnvelopeMixer::Create(const rapidxml::xml_node<>& node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const EnvelopeMixerAttributes attributes = GetEnvelopeMixerAttribute(node, shared);
    auto mixer =
        std::make_unique<EnvelopeMixer>(name, attributes, shared.GetParamControllerGenerator(), binding.ids);
    for (std::size_t i = 0; i < attributes.mImageFiles.size(); ++i)
        if (!mixer->SetImagePath(ImageKey(static_cast<int>(i)), attributes.mImageFiles[i], 0))
            QUENMAR_THROW("Can't find image " + attributes.mImageFiles[i] + " for envelopemixer " + name);
    ParamTooltipManager::AddComponent(*mixer, *mixer, shared.GetTooltipManager(), binding);
    return mixer;
}

EnvelopeMixer::EnvelopeMixer(const std::string& name, const EnvelopeMixerAttributes& attributes,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mImageFiles(attributes.mImageFiles), mParamIds(ids),
      mPrecision(attributes.mMousePrecision), mNormalPrecision(attributes.mMousePrecision),
      mFinePrecision(attributes.mMousePrecisionFineTune), mLineColour(attributes.mLineColour),
      mHighlightColour(attributes.mHighlightColour), mComputeCoefficients(attributes.mComputeCoefficients)
{
    const std::size_t needed = kCoordinateCount + (mComputeCoefficients ? kWeightCount : 0);
    mParamIds.resize(std::max(mParamIds.size(), needed), -1);
    for (std::size_t i = 0; i < needed; ++i)
        if (mParamIds[i] < 0)
            QUENMAR_THROW(i < kCoordinateCount
                              ? "EnvelopeMixer::Create : unable to find parameter attached to " +
                                    std::string(kCoordinateNames[i])
                              : "EnvelopeMixer::Create : unable to find corner weight parameter " +
                                    std::to_string(i - kCoordinateCount));
    SetClickOnMouseDown(true);
    for (int k = 1; k <= kPointCount; ++k)
        ReadPoint(k);
    RegisterSegmentSlots();
    repaint();
}

EnvelopeMixer::~EnvelopeMixer()
{
    // Closed in the middle of a drag, the release never comes: the host would keep the
    // point's two parameters in a gesture and hold their automation.
    ReleaseGrab();
}

void EnvelopeMixer::RegisterSegmentSlots()
{
    for (int on = 1; on >= 0; --on)
        for (int segment = 1; segment <= kSegmentCount; ++segment)
            RegisterSlot<>("segment-" + std::to_string(segment) + (on != 0 ? "-hl" : "-no-hl"),
                           std::function<void()>(
                               [this, segment, on]
                               {
                                   mHighlights[static_cast<std::size_t>(segment - 1)] = on != 0;
                                   repaint();
                               }));
}

std::array<float, EnvelopeMixer::kWeightCount> EnvelopeMixer::CornerWeights(float x, float y)
{
    return {(1.0f - x) * (1.0f - y), x * (1.0f - y), x * y, (1.0f - x) * y};
}

juce::Point<float> EnvelopeMixer::Rotate(juce::Point<float> p, float angle, float scale)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = p.x - 0.5f;
    const float dy = p.y - 0.5f;
    return {0.5f + scale * (c * dx - s * dy), 0.5f + scale * (s * dx + c * dy)};
}

float EnvelopeMixer::Value(int index) const
{
    return GetParamControllerAtIdx(static_cast<std::size_t>(index)).GetValue();
}

void EnvelopeMixer::ReadPoint(int k)
{
    if (k < 1 || k > kPointCount)
        return;
    mPoints[static_cast<std::size_t>(k - 1)] = {Value(2 * (k - 1)), Value(2 * (k - 1) + 1)};
}

void EnvelopeMixer::UpdateViewFromModel(int /*paramId*/)
{
    for (int k = 1; k <= kPointCount; ++k)
        ReadPoint(k);
    repaint();
}

void EnvelopeMixer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mImageSharePending = true;
    MeasureImageShare();
}

void EnvelopeMixer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Loaded before its bounds were known: the share is taken at the first real size.
    MeasureImageShare();
}

void EnvelopeMixer::MeasureImageShare()
{
    if (!mImageSharePending || getWidth() <= 0 || getHeight() <= 0)
        return;
    mImageSharePending = false;
    const juce::Image image = HasImage(ImageKey(0)) ? GetImage(ImageKey(0)) : juce::Image();
    if (image.isValid())
        mImageShare = {static_cast<float>(image.getWidth()) / static_cast<float>(getWidth()),
                       static_cast<float>(image.getHeight()) / static_cast<float>(getHeight())};
    else
        mImageShare = {};
}

juce::Point<int> EnvelopeMixer::PointPixel(int index) const
{
    const juce::Point<float> turned = Rotate(GetPoint(index), -kAngle, kShrink);
    return {
        static_cast<int>((turned.x - kViewOrigin) / kViewSize * static_cast<float>(getWidth() - 1) + 0.5f),
        static_cast<int>((turned.y - kViewOrigin) / kViewSize * static_cast<float>(getHeight() - 1) + 0.5f)};
}

juce::Point<float> EnvelopeMixer::ToValue(juce::Point<float> pixel) const
{
    const juce::Point<float> turned(pixel.x / static_cast<float>(getWidth()) * kViewSize + kViewOrigin,
                                    pixel.y / static_cast<float>(getHeight()) * kViewSize + kViewOrigin);
    return Rotate(turned, kAngle, kGrow);
}

int EnvelopeMixer::DrawnHighlight() const
{
    const auto found = std::find(mHighlights.begin(), mHighlights.end(), true);
    return found == mHighlights.end() ? 0 : static_cast<int>(found - mHighlights.begin()) + 1;
}

void EnvelopeMixer::PaintBackground(juce::Graphics& g)
{
    const float thickness = static_cast<float>(getHeight()) * kLineShare;
    const int highlighted = DrawnHighlight();
    for (int segment = 1; segment <= kSegmentCount; ++segment)
    {
        g.setColour(segment == highlighted ? mHighlightColour : mLineColour);
        g.drawLine(juce::Line<float>(PointPixel(segment - 1).toFloat(), PointPixel(segment).toFloat()),
                   thickness);
    }
    const int iw = static_cast<int>(static_cast<float>(getWidth()) * mImageShare.x);
    const int ih = static_cast<int>(static_cast<float>(getHeight()) * mImageShare.y);
    // Images are drawn whole, whatever the alpha of the last line colour.
    g.setOpacity(1.0f);
    for (int k = 0; k < kPointCount; ++k)
    {
        const std::string key = ImageKey(k + 1 == mSelectedPoint ? 2 * k : 2 * k + 1);
        if (!HasImage(key))
            continue;
        const juce::Point<int> p = PointPixel(k);
        g.drawImage(GetImage(key),
                    juce::Rectangle<float>(static_cast<float>(p.x - iw / 2), static_cast<float>(p.y - ih / 2),
                                           static_cast<float>(iw), static_cast<float>(ih)));
    }
}

void EnvelopeMixer::mouseDown(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    const juce::Point<float> value = ToValue(event.position);
    int best = 0;
    float bestDistance = value.getDistanceSquaredFrom(mPoints[0]);
    for (int k = 1; k < kPointCount; ++k)
    {
        const float d = value.getDistanceSquaredFrom(mPoints[static_cast<std::size_t>(k)]);
        if (d < bestDistance)
        {
            best = k;
            bestDistance = d;
        }
    }
    mSelectedPoint = bestDistance > kGrabDistance2 ? -1 : best + 1;
    if (mSelectedPoint > 0)
    {
        GetParamControllerAtIdx(static_cast<std::size_t>(2 * best)).BeginEdit();
        GetParamControllerAtIdx(static_cast<std::size_t>(2 * best + 1)).BeginEdit();
        mDragStart = mPoints[static_cast<std::size_t>(best)];
        mPrecision = (event.mods.getRawFlags() & kFineDragModifiers) != 0 ? mFinePrecision : mNormalPrecision;
        mDownPosition = value;
        repaint();
    }
    SmartComponent::mouseDown(event);
}

void EnvelopeMixer::mouseDrag(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
        return;
    if (mSelectedPoint > 0)
    {
        const int index = 2 * (mSelectedPoint - 1);
        const juce::Point<float> value = ToValue(event.position);
        const float q = DragShare(mPrecision);
        const float x = std::clamp(mDragStart.x - (value.x - mDownPosition.x) * q, 0.0f, 1.0f);
        const float y = std::clamp(mDragStart.y - (value.y - mDownPosition.y) * q, 0.0f, 1.0f);
        SetParamValue(mParamIds[static_cast<std::size_t>(index)], x, false);
        SetParamValue(mParamIds[static_cast<std::size_t>(index + 1)], y, false);
        if (mComputeCoefficients)
        {
            // From the values just sent: the binding need not echo them back first.
            const auto weights = CornerWeights(x, y);
            for (std::size_t i = 0; i < weights.size(); ++i)
                SetParamValue(mParamIds[kCoordinateCount + i], weights[i], false);
        }
        ReadPoint(mSelectedPoint);
        repaint();
    }
    SmartComponent::mouseDrag(event);
}

void EnvelopeMixer::ReleaseGrab()
{
    if (mSelectedPoint <= 0)
        return;
    const auto index = static_cast<std::size_t>(2 * (mSelectedPoint - 1));
    mSelectedPoint = -1;
    GetParamControllerAtIdx(index).EndEdit();
    GetParamControllerAtIdx(index + 1).EndEdit();
}

void EnvelopeMixer::mouseUp(const juce::MouseEvent& event)
{
    if (IsDisabledForMouse())
    {
        // Disabled while a point was dragged: the release still closes the gesture the
        // press opened, else the host would hold the point's automation.
        if (mSelectedPoint > 0)
        {
            ReleaseGrab();
            repaint();
        }
        return;
    }
    mDownPosition = {};
    if (mSelectedPoint > 0)
    {
        ReleaseGrab();
        repaint();
    }
    SmartComponent::mouseUp(event);
}

} // namespace Quenmar::JuceQuenmarLib
