#include "widgets/editors/BasicCurveEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "graphics/ScaledAlpha.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBgImage = "bg-image";
constexpr const char* kBgImageHover = "bg-image-hover";
constexpr float kCurveThickness = 2.0f;
/// The line and glow at the reference height.
constexpr float kLineThickness = 3.0f;
constexpr float kGlowSize = 30.0f;

bool IsOne(const rapidxml::xml_node<>& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    return attribute != nullptr && juce::String(attribute->value()).getIntValue() == 1;
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> BasicCurveEditor::Create(const rapidxml::xml_node<>& node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared)
{
    const int gap = XMLUtils::GetIntAttributeWithMax(
        "gap-size", &node, nullptr, 0, shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    return std::make_unique<BasicCurveEditor>(name, false, IsOne(node, "firstxaxisfixed"),
                                              IsOne(node, "lastxaxisfixed"), gap);
}

BasicCurveEditor::BasicCurveEditor(const std::string& name, bool seqXAxisConstraint, bool firstXAxisFixed,
                                   bool lastXAxisFixed, int gapSize)
    : SmartComponent(name), mSeqXAxisConstraint(seqXAxisConstraint), mFirstXAxisFixed(firstXAxisFixed),
      mLastXAxisFixed(lastXAxisFixed), mGapSize(gapSize)
{
}

BasicCurveEditor::~BasicCurveEditor()
{
    RemoveAllPoints();
}

int BasicCurveEditor::ScaledPointSize() const
{
    return mPointSize * getHeight() / std::max(1, mReferenceHeight);
}

void BasicCurveEditor::Renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetIndex(static_cast<int>(i));
}

int BasicCurveEditor::AddPoint(int x, int y)
{
    // Named once, by the count when it was made: a point keeps its name as others come and go.
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(GetPointCount()),
                                                  *this, GetPointCount(), juce::Point<int>(x, y));
    const int size = std::max(1, ScaledPointSize());
    point->setSize(size, size);
    point->SetColour(mCurveColour);
    point->SetCentrePosition(static_cast<float>(x), static_cast<float>(y));
    for (const char* key : {kBgImage, kBgImageHover})
        if (HasImage(key))
            point->SetImagePath(key, GetImagePath(key), 0);
    DraggablePoint* added = point.get();
    addAndMakeVisible(point.release());
    const auto before = std::find_if(mPoints.begin(), mPoints.end(),
                                     [x](const DraggablePoint* p) { return p->GetCentre().x > x; });
    const auto inserted = mPoints.insert(before, added);
    Renumber();
    return static_cast<int>(inserted - mPoints.begin());
}

void BasicCurveEditor::RemovePoint(int index)
{
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    DraggablePoint* point = mPoints[static_cast<std::size_t>(index)];
    mPoints.erase(mPoints.begin() + index);
    removeChildComponent(point);
    delete point;
    if (mDraggedIndex == index)
        mDraggedIndex = -1;
    Renumber();
    RebuildPaths();
}

void BasicCurveEditor::RemoveAllPoints()
{
    for (DraggablePoint* point : mPoints)
    {
        removeChildComponent(point);
        delete point;
    }
    mPoints.clear();
    mDraggedIndex = -1;
}

bool BasicCurveEditor::BuildGappedLine(int gap)
{
    juce::Path line;
    const auto g = static_cast<float>(gap);
    for (std::size_t i = 0; i + 1 < mPoints.size(); ++i)
    {
        const juce::Point<float> a = mPoints[i]->GetCentre().toFloat();
        const juce::Point<float> b = mPoints[i + 1]->GetCentre().toFloat();
        if (a == b)
            continue;
        const juce::Point<float> u = (b - a) / a.getDistanceFrom(b);
        const juce::Point<float> from = a + u * g;
        const juce::Point<float> to = b - u * g;
        line.startNewSubPath(std::trunc(from.x), std::trunc(from.y));
        line.lineTo(std::trunc(to.x), std::trunc(to.y));
    }
    if (line.isEmpty())
        return false;
    mCurve = line;
    return true;
}

void BasicCurveEditor::BuildFill()
{
    mFill.clear();
    if (mPoints.empty())
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    mFill.startNewSubPath(0.0f, h);
    mFill.lineTo(0.0f, static_cast<float>(mPoints.front()->GetCentre().y));
    for (const DraggablePoint* point : mPoints)
        mFill.lineTo(point->GetCentre().toFloat());
    mFill.lineTo(w, static_cast<float>(mPoints.back()->GetCentre().y));
    mFill.lineTo(w, h);
    mFill.closeSubPath();
}

void BasicCurveEditor::RebuildPaths()
{
    if (mGapSize >= 1)
    {
        const int gap = mGapSize * getHeight() / std::max(1, mReferenceHeight);
        // Points all on one spot leave no line to draw: the last picture stays.
        if (!BuildGappedLine(gap))
            return;
    }
    else
    {
        mCurve.clear();
        for (std::size_t i = 0; i < mPoints.size(); ++i)
        {
            const juce::Point<float> centre = mPoints[i]->GetCentre().toFloat();
            if (i == 0)
                mCurve.startNewSubPath(centre);
            else
                mCurve.lineTo(centre);
        }
    }
    BuildFill();
    repaint();
}

void BasicCurveEditor::ResetPoints()
{
    RemoveAllPoints();
    AddPoint(0, getHeight());
    AddPoint(getWidth(), 0);
    ApplyConstraints();
}

void BasicCurveEditor::MovePoint(int index, int x, int y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    const int gap = mSeqXAxisConstraint ? mGapSize : 0;
    auto centreX = [this](int i) { return mPoints[static_cast<std::size_t>(i)]->GetCentre().x; };
    int low = 0;
    int high = getWidth();
    if (index == 0)
        high = mFirstXAxisFixed ? 0 : (count > 1 ? centreX(1) - gap : high);
    else if (index == count - 1)
        low = mLastXAxisFixed ? getWidth() : centreX(index - 1) + gap;
    else
    {
        low = centreX(index - 1) + gap;
        high = centreX(index + 1) - gap;
    }
    if (index == count - 1 && mLastXAxisFixed)
        high = getWidth();
    x = std::clamp(x, std::min(low, high), std::max(low, high));
    y = std::clamp(y, 0, getHeight());
    mPoints[static_cast<std::size_t>(index)]->SetCentrePosition(x, y);
}

void BasicCurveEditor::ApplyConstraints()
{
    for (int i = 0; i < GetPointCount(); ++i)
    {
        const juce::Point<int> centre = GetPoint(i).GetCentre();
        MovePoint(i, centre.x, centre.y);
    }
    RebuildPaths();
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = std::max(1, getHeight());
    int width = 0;
    int height = 0;
    mPointSize = GetImageSize(kBgImage, width, height) && width > 0 ? width : kDefaultPointSize;
    mPreviousBounds = getBounds();
    ResetPoints();
}

void BasicCurveEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mPoints.empty())
        return;
    int d = ScaledPointSize();
    if (d % 2 != 0)
        ++d;
    const auto previousWidth = static_cast<float>(std::max(1, mPreviousBounds.getWidth()));
    const auto previousHeight = static_cast<float>(std::max(1, mPreviousBounds.getHeight()));
    for (DraggablePoint* point : mPoints)
    {
        const float half = static_cast<float>(point->getWidth()) / 2.0f;
        const float x =
            (static_cast<float>(point->getX()) + half) / previousWidth * static_cast<float>(getWidth());
        const float y =
            (static_cast<float>(point->getY()) + half) / previousHeight * static_cast<float>(getHeight());
        point->setSize(std::max(1, d), std::max(1, d));
        point->SetCentrePosition(static_cast<int>(x), static_cast<int>(y));
    }
    mPreviousBounds = getBounds();
    ApplyConstraints();
}

void BasicCurveEditor::PaintPlainCurve(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    g.setColour(mCurveColour);
    g.strokePath(mCurve, juce::PathStrokeType(kCurveThickness));
}

void BasicCurveEditor::PaintGlowingCurve(juce::Graphics& g, const juce::Component& widget,
                                         const juce::Path& curve, const juce::Path& fill, float scale,
                                         juce::Colour colour)
{
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&widget.getLookAndFeel()))
        look->DrawPathWithGlow(g, curve, kLineThickness * scale, kGlowSize * scale, colour);
    else
    {
        g.setColour(colour);
        g.strokePath(curve, juce::PathStrokeType(kLineThickness * scale));
    }
    g.setGradientFill(juce::ColourGradient(WithHalfAlpha(colour), 0.0f, 0.0f,
                                           colour.withAlpha(static_cast<juce::uint8>(0)), 0.0f,
                                           static_cast<float>(widget.getHeight()), false));
    g.fillPath(fill);
}

void BasicCurveEditor::PaintBackground(juce::Graphics& g)
{
    const float k = static_cast<float>(getHeight()) / static_cast<float>(std::max(1, mReferenceHeight));
    PaintGlowingCurve(g, *this, mCurve, mFill, k, GetOverlay().GetColour());
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!event.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints)
        return;
    const int index = AddPoint(event.getPosition().x, event.getPosition().y);
    mDraggedIndex = index;
    mPointHasPress = true;
    GetPoint(index).mouseDown(event.getEventRelativeTo(&GetPoint(index)));
    ApplyConstraints();
}

void BasicCurveEditor::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                                    const juce::MouseEvent& /*event*/)
{
    if (index >= GetPointCount())
        return;
    MovePoint(index, centre.x, centre.y);
    RebuildPaths();
}

void BasicCurveEditor::PointPressed(DraggablePoint& /*point*/, int index, juce::Point<int> /*position*/,
                                    const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;
    RemovePoint(index);
    RebuildPaths();
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mDraggedIndex < 0 || mDraggedIndex >= GetPointCount())
        return;
    if (mPointHasPress)
    {
        DraggablePoint& point = GetPoint(mDraggedIndex);
        point.mouseDrag(event.getEventRelativeTo(&point));
    }
    else
        PointDragged(GetPoint(mDraggedIndex), mDraggedIndex, event.getPosition(), event);
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mDraggedIndex = -1;
    mPointHasPress = false;
}

} // namespace Quenmar::JuceQuenmarLib
