#include "widgets/editors/IMultiPointEnvelopeEditor.h"

#include <cmath>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kSegmentThickness = 2.0f;
constexpr int kSegmentSteps = 64;
constexpr float kFlatBend = 1e-6f;
constexpr std::uint8_t kFillAlpha = 40;
constexpr const char* kPointSignal = "PointChanged";
} // namespace

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& name) : SmartComponent(name) {}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    if (mPointChanged)
        UnregisterSignal<int>(kPointSignal, mPointChanged.get());
}

void IMultiPointEnvelopeEditor::ReadEnvelopeAttributes(const rapidxml::xml_node<>& node,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    const ExpressionHashConstants& constants = shared.GetDoubleConstants();
    const XMLUtils::Attribute* segment = XMLUtils::FindAttribute("segment-color", &node, style);
    if (segment == nullptr)
        XMLUtils::Detail::ThrowRequiredNotDefined("segment-color", getName().toStdString());
    mSegmentColour = AColour::ColourFromXmlAttribute(segment, shared);
    if (const XMLUtils::Attribute* bipolar = XMLUtils::FindAttribute("bipolar-line-color", &node, style))
        mBipolarLineColour = AColour::ColourFromXmlAttribute(bipolar, shared);
    if (const XMLUtils::Attribute* tension = XMLUtils::FindAttribute("max-tension", &node, style))
        mMaxTension = static_cast<float>(XMLUtils::Detail::Evaluate(tension, constants));
    if (const XMLUtils::Attribute* scale = XMLUtils::FindAttribute("widgets-scale", &node, style))
        mWidgetsScale = static_cast<float>(XMLUtils::Detail::Evaluate(scale, constants));
    mConstrainedLastPoint =
        XMLUtils::GetBoolAttribute("constrained-last-point", &node, style, mConstrainedLastPoint, constants);
    mBipolar = XMLUtils::GetBoolAttribute("bipolar", &node, style, mBipolar, constants);
    mFillBottom = XMLUtils::GetBoolAttribute("fill-bottom", &node, style, mFillBottom, constants);
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPointComponent(int index) const
{
    if (index < 0 || index >= static_cast<int>(mPointComponents.size()))
        return nullptr;
    return mPointComponents[static_cast<std::size_t>(index)].get();
}

float IMultiPointEnvelopeEditor::SegmentBend(int index) const
{
    return 2.0f * mMaxTension * GetTension(index) - mMaxTension;
}

void IMultiPointEnvelopeEditor::RebuildFromModel()
{
    const int count = std::clamp(GetModelPointCount(), kMinPoints, kMaxPoints);
    mX.assign(static_cast<std::size_t>(count), 0.0f);
    mY.assign(static_cast<std::size_t>(count), 0.0f);
    mTension.assign(static_cast<std::size_t>(count - 1), kStraight);
    for (int i = 0; i < count; ++i)
    {
        mX[static_cast<std::size_t>(i)] = std::clamp(GetModelPointX(i), 0.0f, 1.0f);
        mY[static_cast<std::size_t>(i)] = std::clamp(GetModelPointY(i), 0.0f, 1.0f);
        if (i + 1 < count)
            mTension[static_cast<std::size_t>(i)] = std::clamp(GetModelTension(i), 0.0f, 1.0f);
    }
    MakePointComponents();
    repaint();
}

void IMultiPointEnvelopeEditor::MakePointComponents()
{
    for (auto& point : mPointComponents)
        removeChildComponent(point.get());
    mPointComponents.clear();
    for (int i = 0; i < GetPointCount(); ++i)
    {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(i), *this, i, kPointSize);
        point->SetColour(mSegmentColour);
        addAndMakeVisible(*point);
        mPointComponents.push_back(std::move(point));
    }
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::LayoutPoints()
{
    for (int i = 0; i < static_cast<int>(mPointComponents.size()); ++i)
        mPointComponents[static_cast<std::size_t>(i)]->setTopLeftPosition(XToPixel(i) - kPointSize / 2,
                                                                          YToPixel(i) - kPointSize / 2);
}

void IMultiPointEnvelopeEditor::PointMoved(int index)
{
    if (mPointChanged)
        (*mPointChanged)(index);
}

void IMultiPointEnvelopeEditor::MovePointTo(int index, float x, float y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    float low = index == 0 ? 0.0f : mX[static_cast<std::size_t>(index - 1)];
    float high = index == count - 1 ? 1.0f : mX[static_cast<std::size_t>(index + 1)];
    if (index == 0)
        high = 0.0f;
    if (index == count - 1 && mConstrainedLastPoint)
        low = 1.0f;
    mX[static_cast<std::size_t>(index)] = std::clamp(x, low, std::max(low, high));
    mY[static_cast<std::size_t>(index)] = std::clamp(y, 0.0f, 1.0f);
    LayoutPoints();
    repaint();
}

int IMultiPointEnvelopeEditor::InsertPoint(float x, float y)
{
    if (GetPointCount() >= kMaxPoints)
        return -1;
    int index = 0;
    while (index < GetPointCount() && mX[static_cast<std::size_t>(index)] <= x)
        ++index;
    // Never before the first point nor after the last: those keep the ends.
    index = std::clamp(index, 1, GetPointCount() - 1);
    mX.insert(mX.begin() + index, std::clamp(x, 0.0f, 1.0f));
    mY.insert(mY.begin() + index, std::clamp(y, 0.0f, 1.0f));
    // The segment it splits keeps its bend on both halves.
    mTension.insert(mTension.begin() + index, mTension[static_cast<std::size_t>(index - 1)]);
    MakePointComponents();
    repaint();
    return index;
}

void IMultiPointEnvelopeEditor::DeletePoint(int index)
{
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    mX.erase(mX.begin() + index);
    mY.erase(mY.begin() + index);
    mTension.erase(mTension.begin() + index);
    MakePointComponents();
    repaint();
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = std::max(1, getHeight());
    RebuildFromModel();
}

void IMultiPointEnvelopeEditor::resized()
{
    SmartComponent::resized();
    LayoutPoints();
}

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!event.mods.isLeftButtonDown())
        return;
    const int index = InsertPoint(PixelToX(event.getPosition().x), PixelToY(event.getPosition().y));
    if (index < 0)
        return;
    PointMoved(index);
    WriteModel();
}

void IMultiPointEnvelopeEditor::PointDragged(int index, juce::Point<int> centre,
                                             const juce::MouseEvent& event)
{
    MovePointTo(index, PixelToX(centre.x), PixelToY(centre.y));
    PointMoved(index);
    juce::ignoreUnused(event);
}

void IMultiPointEnvelopeEditor::PointPressed(int index, juce::Point<int> /*position*/,
                                             const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;
    DeletePoint(index);
    WriteModel();
}

void IMultiPointEnvelopeEditor::PaintSegments(juce::Graphics& g)
{
    if (mBipolar)
    {
        g.setColour(mBipolarLineColour);
        g.fillRect(0, getHeight() / 2, getWidth(), 1);
    }
    if (GetPointCount() < kMinPoints)
        return;
    juce::Path path;
    path.startNewSubPath(static_cast<float>(XToPixel(0)), static_cast<float>(YToPixel(0)));
    for (int i = 0; i + 1 < GetPointCount(); ++i)
    {
        const float x0 = static_cast<float>(XToPixel(i));
        const float y0 = static_cast<float>(YToPixel(i));
        const float x1 = static_cast<float>(XToPixel(i + 1));
        const float y1 = static_cast<float>(YToPixel(i + 1));
        const float bend = SegmentBend(i);
        for (int step = 1; step <= kSegmentSteps; ++step)
        {
            const float t = static_cast<float>(step) / kSegmentSteps;
            const float shaped = std::fabs(bend) > kFlatBend ? std::expm1(bend * t) / std::expm1(bend) : t;
            path.lineTo(x0 + (x1 - x0) * t, y0 + (y1 - y0) * shaped);
        }
    }
    if (mFillBottom)
    {
        juce::Path fill(path);
        fill.lineTo(static_cast<float>(XToPixel(GetPointCount() - 1)), static_cast<float>(getHeight()));
        fill.lineTo(static_cast<float>(XToPixel(0)), static_cast<float>(getHeight()));
        fill.closeSubPath();
        g.setColour(mSegmentColour.withAlpha(kFillAlpha));
        g.fillPath(fill);
    }
    g.setColour(mSegmentColour);
    g.strokePath(path, juce::PathStrokeType(kSegmentThickness));
}

void IMultiPointEnvelopeEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    PaintSegments(g);
}

bool IMultiPointEnvelopeEditor::CreateSignal(const std::string& name)
{
    if (name != kPointSignal)
        return SmartComponent::CreateSignal(name);
    if (!mPointChanged)
    {
        mPointChanged = std::make_unique<IntSignal>();
        RegisterSignal<int>(name, mPointChanged.get());
    }
    return true;
}

} // namespace Quenmar::JuceQuenmarLib
