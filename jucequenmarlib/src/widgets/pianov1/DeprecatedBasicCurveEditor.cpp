#include "widgets/pianov1/DeprecatedBasicCurveEditor.h"

#include <algorithm>
#include <cmath>

#include "graphics/ADrawable.h"
#include "widgets/editors/BasicCurveEditor.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr const char* kBgImage = "bg-image";
constexpr const char* kBgImageHover = "bg-image-hover";
} // namespace

// ---- Handle -------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& name,
                                                                       DeprecatedBasicCurveEditor& owner,
                                                                       int index)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseEnter(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseExit(const juce::MouseEvent& /*event*/)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& event)
{
    mPositionAtPress = getPosition();
    // A right press may remove this very handle: nothing of it is touched after that.
    const juce::Component::SafePointer<DeprecatedBasicPoint> self(this);
    mOwner.OnPointPressed(mIndex, event);
    if (self != nullptr)
        mPressed = true;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& event)
{
    SmartComponent::mouseDrag(event);
    const int dx = juce::roundToInt(event.position.x - event.mouseDownPosition.x);
    const int dy = juce::roundToInt(event.position.y - event.mouseDownPosition.y);
    const juce::Point<int> position(std::clamp(mPositionAtPress.x + dx, 0, mOwner.getWidth()),
                                    std::clamp(mPositionAtPress.y + dy, 0, mOwner.getHeight()));
    mOwner.OnPointDragged(mIndex, position);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent& /*event*/)
{
    mPressed = false;
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::PaintBackground(juce::Graphics& g)
{
    if (mPressed && HasImage(kBgImageHover))
    {
        const juce::Image hover = GetImage(kBgImageHover);
        if (hover.isValid())
        {
            g.drawImage(hover, getLocalBounds().toFloat());
            return;
        }
    }
    SmartComponent::PaintBackground(g);
}

// ---- Editor ---------------------------------------------------------------------------

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& name, bool seqXAxisConstraint,
                                                       bool firstXAxisFixed, bool lastXAxisFixed, int gapSize)
    : SmartComponent(name), mSeqXAxisConstraint(seqXAxisConstraint), mFirstXAxisFixed(firstXAxisFixed),
      mLastXAxisFixed(lastXAxisFixed), mGapSize(gapSize)
{
}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    DeleteAllPoints();
}

int DeprecatedBasicCurveEditor::PointSize() const
{
    return mPointImageWidth * getHeight() / std::max(1, mBaseHeight);
}

juce::Point<int> DeprecatedBasicCurveEditor::CentreOf(int index) const
{
    const DeprecatedBasicPoint& point = GetPoint(index);
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getHeight() / 2};
}

void DeprecatedBasicCurveEditor::Renumber()
{
    for (std::size_t i = 0; i < mPoints.size(); ++i)
    {
        mPoints[i]->SetIndex(static_cast<int>(i));
        mPoints[i]->setName(getName() + juce::String(static_cast<int>(i)));
    }
}

void DeprecatedBasicCurveEditor::DeleteAllPoints()
{
    // Last child first, as they were stacked.
    while (!mPoints.empty())
    {
        DeprecatedBasicPoint* point = mPoints.back();
        mPoints.pop_back();
        removeChildComponent(point);
        delete point;
    }
}

void DeprecatedBasicCurveEditor::AddPoint(float x, float y)
{
    const int size = PointSize();
    auto* point = new DeprecatedBasicPoint(getName().toStdString() + std::to_string(mPoints.size()), *this,
                                           GetPointCount());
    point->setBounds(static_cast<int>(static_cast<float>(getWidth() - size) * x),
                     static_cast<int>(static_cast<float>(getHeight() - size) * y), size, size);
    for (const char* key : {kBgImage, kBgImageHover})
        if (HasImage(key))
            point->SetImagePath(key, GetImagePath(key), 0);
    addAndMakeVisible(point);
    const auto before =
        std::find_if(mPoints.begin(), mPoints.end(),
                     [point](const DeprecatedBasicPoint* p) { return p->getX() > point->getX(); });
    mPoints.insert(before, point);
    Renumber();
}

void DeprecatedBasicCurveEditor::RemovePoint(int index)
{
    if (index <= 0 || index >= GetPointCount() - 1)
        return;
    DeprecatedBasicPoint* point = mPoints[static_cast<std::size_t>(index)];
    mPoints.erase(mPoints.begin() + index);
    removeChildComponent(point);
    delete point;
    Renumber();
    RebuildCurve();
}

void DeprecatedBasicCurveEditor::ResetPoints()
{
    DeleteAllPoints();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    UpdatePoints();
}

void DeprecatedBasicCurveEditor::SetPointPosition(int index, int x, int y)
{
    const int count = GetPointCount();
    if (index < 0 || index >= count)
        return;
    const int size = PointSize();
    const int w = getWidth();
    int lo = 0;
    int hi = 0;
    if (index == 0)
        hi = mFirstXAxisFixed || count < 2 ? 0 : GetPoint(1).getX();
    else if (index == count - 1)
    {
        hi = w - size;
        lo = mLastXAxisFixed ? w - size : GetPoint(index - 1).getX();
    }
    else
    {
        lo = GetPoint(index - 1).getX();
        hi = GetPoint(index + 1).getX();
    }
    GetPoint(index).setTopLeftPosition(std::min(hi, std::max(lo, x)),
                                       std::min(std::max(y, 0), getHeight() - size));
}

void DeprecatedBasicCurveEditor::UpdatePoints()
{
    for (int i = 0; i < GetPointCount(); ++i)
        SetPointPosition(i, GetPoint(i).getX(), GetPoint(i).getY());
    RebuildCurve();
}

void DeprecatedBasicCurveEditor::OnPointPressed(int index, const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() || index >= GetPointCount())
        return;
    RemovePoint(index);
    RebuildCurve();
}

void DeprecatedBasicCurveEditor::OnPointDragged(int index, juce::Point<int> position)
{
    SetPointPosition(index, position.x, position.y);
    RebuildCurve();
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!event.mods.isLeftButtonDown() || GetPointCount() >= mMaxPoints)
        return;
    const auto s = static_cast<float>(mPoints.empty() ? PointSize() : mPoints.front()->getWidth());
    const float freeW = std::max(1.0f, static_cast<float>(getWidth()) - s);
    const float freeH = std::max(1.0f, static_cast<float>(getHeight()) - s);
    AddPoint((event.position.x - s * 0.5f) / freeW, (event.position.y - s * 0.5f) / freeH);
    mCurveChanged = true;
    UpdatePoints();
}

void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    mBaseHeight = std::max(1, getHeight());
    mLastBounds = getBounds();
    const juce::Image image = HasImage(kBgImage) ? GetImage(kBgImage) : juce::Image();
    mPointImageWidth = image.isValid() ? image.getWidth() : kDefaultPointImageWidth;
    ResetPoints();
}

void DeprecatedBasicCurveEditor::LayoutChildren()
{
    if (mPoints.empty())
        return;
    int size = static_cast<int>(static_cast<float>(getHeight()) / static_cast<float>(mBaseHeight) *
                                static_cast<float>(mPointImageWidth));
    if (size % 2 != 0)
        size += size > 0 ? 1 : -1;
    // A collapsed previous size gives nothing to rescale from: the handles keep their places.
    const bool rescale = mLastBounds.getWidth() > 0 && mLastBounds.getHeight() > 0;
    for (DeprecatedBasicPoint* point : mPoints)
    {
        if (rescale)
            point->setTopLeftPosition(static_cast<int>(static_cast<float>(point->getX()) /
                                                       static_cast<float>(mLastBounds.getWidth()) *
                                                       static_cast<float>(getWidth())),
                                      static_cast<int>(static_cast<float>(point->getY()) /
                                                       static_cast<float>(mLastBounds.getHeight()) *
                                                       static_cast<float>(getHeight())));
        point->setSize(size, size);
    }
    mLastBounds = getBounds();
    UpdatePoints();
}

void DeprecatedBasicCurveEditor::BuildFill(const std::vector<juce::Point<int>>& centres)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    mFillPath.clear();
    mFillPath.startNewSubPath(0.0f, h);
    mFillPath.lineTo(0.0f, static_cast<float>(centres.front().y));
    for (const juce::Point<int>& c : centres)
        mFillPath.lineTo(c.toFloat());
    mFillPath.lineTo(w, static_cast<float>(centres.back().y));
    mFillPath.lineTo(w, h);
}

void DeprecatedBasicCurveEditor::RebuildCurve()
{
    std::vector<juce::Point<int>> centres;
    for (int i = 0; i < GetPointCount(); ++i)
        centres.push_back(CentreOf(i));
    if (centres.empty())
    {
        // Nothing to draw through: the picture is emptied rather than left stale.
        mCurvePath.clear();
        mFillPath.clear();
        repaint();
        return;
    }
    if (mGapSize > 0)
    {
        const float g = static_cast<float>(mGapSize * getHeight()) / static_cast<float>(mBaseHeight);
        const auto gap = static_cast<float>(static_cast<int>(g));
        juce::Path segments;
        for (std::size_t i = 0; i + 1 < centres.size(); ++i)
        {
            const juce::Point<float> c0 = centres[i].toFloat();
            const juce::Point<float> c1 = centres[i + 1].toFloat();
            const juce::Point<float> d = c1 - c0;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length == 0.0f)
                continue;
            const juce::Point<float> step = d * (gap / length);
            const juce::Point<float> from = c0 + step;
            const juce::Point<float> to = c1 - step;
            segments.startNewSubPath(std::trunc(from.x), std::trunc(from.y));
            segments.lineTo(std::trunc(to.x), std::trunc(to.y));
        }
        if (segments.isEmpty())
            return;
        mCurvePath = segments;
    }
    else
    {
        mCurvePath.clear();
        mCurvePath.startNewSubPath(centres.front().toFloat());
        for (std::size_t i = 1; i < centres.size(); ++i)
            mCurvePath.lineTo(centres[i].toFloat());
    }
    BuildFill(centres);
    repaint();
}

void DeprecatedBasicCurveEditor::PaintBackground(juce::Graphics& g)
{
    const float s = static_cast<float>(getHeight()) / static_cast<float>(mBaseHeight);
    BasicCurveEditor::PaintGlowingCurve(g, *this, mCurvePath, mFillPath, s,
                                        GetCurrentDrawable().GetBackground().GetColour());
}

} // namespace Quenmar::JuceQuenmarLib
