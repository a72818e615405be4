#include "widgets/editors/BasicCurveEditor.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBgImage = "bg-image";
constexpr float kCurveThickness = 2.0f;
} // namespace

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
    {
        mPoints[i]->SetIndex(static_cast<int>(i));
        mPoints[i]->setName("Point " + juce::String(static_cast<int>(i)));
    }
}

int BasicCurveEditor::AddPoint(int x, int y)
{
    auto point = std::make_unique<DraggablePoint>("Point", *this, 0, std::max(1, ScaledPointSize()));
    point->SetColour(mCurveColour);
    point->SetCentrePosition(x, y);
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
    RebuildCurve();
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

void BasicCurveEditor::RebuildCurve()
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
    repaint();
}

void BasicCurveEditor::ResetCurve()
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
    RebuildCurve();
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = std::max(1, getHeight());
    int width = 0;
    int height = 0;
    mPointSize = GetImageSize(kBgImage, width, height) && width > 0 ? width : kDefaultPointSize;
    ResetCurve();
}

void BasicCurveEditor::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    g.setColour(mCurveColour);
    g.strokePath(mCurve, juce::PathStrokeType(kCurveThickness));
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    if (mDraggedIndex >= 0 && mDraggedIndex < GetPointCount())
        PointDragged(mDraggedIndex, event.getPosition(), event);
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& event)
{
    SmartComponent::mouseUp(event);
    mDraggedIndex = -1;
}

} // namespace Quenmar::JuceQuenmarLib
