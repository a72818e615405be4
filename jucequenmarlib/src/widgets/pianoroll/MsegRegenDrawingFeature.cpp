#include "widgets/pianoroll/MsegRegenDrawingFeature.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/editors/EnvelopeCurve.h"
#include "widgets/pianoroll/FreeRollDrawing.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr float kRegenThreshold = 0.5f;
/// One 32-bit draw scaled to [0, 1).
constexpr double kDrawScale = 1.0 / 4294967296.0;
constexpr std::uint8_t kBandAlpha = 38;
constexpr float kColumnMargin = 4.0f;
} // namespace

template <class Editor>
MsegRegenDrawingFeature<Editor>::MsegRegenDrawingFeature(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids)
    : Editor(name, generator, ids)
{
}

template <class Editor> MsegRegenDrawingFeature<Editor>::~MsegRegenDrawingFeature()
{
    this->RemoveEnvelopeListener(this);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::PointAdded(int index)
{
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(mPointCentres.size())));
    const DraggablePoint* point = this->GetPoint(index);
    mPointCentres.insert(mPointCentres.begin() + static_cast<std::ptrdiff_t>(at),
                         point != nullptr ? point->GetCentre() : juce::Point<int>(-1, -1));
}

template <class Editor> bool MsegRegenDrawingFeature<Editor>::CanRemovePoint(int index)
{
    if (index < 0 || index >= static_cast<int>(mPointCentres.size()))
        return false;
    mPointCentres.erase(mPointCentres.begin() + index);
    return true;
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::PointMoved(DraggablePoint* point, int index)
{
    if (point == nullptr || index < 0 || index >= static_cast<int>(mPointCentres.size()))
        return;
    mPointCentres[static_cast<std::size_t>(index)] = point->GetCentre();
}

template <class Editor>
std::unique_ptr<DeclarativeUI::SmartComponent>
MsegRegenDrawingFeature<Editor>::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                        DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    auto editor = std::make_unique<MsegRegenDrawingFeature<Editor>>(
        name, shared.GetParamControllerGenerator(), binding.ids);
    editor->BindParameters(
        node, BasicMultiPointEnvelopEditor::BindingNames(*editor, binding.ids, binding.titles), shared);
    return editor;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::BindParameters(const rapidxml::xml_node<>& node,
                                                     const std::vector<std::string>& names,
                                                     const DeclarativeUI::SShared& shared)
{
    Editor::BindParameters(node, names, shared);
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == kRegenOnRole)
            mRegenOnIndex = static_cast<int>(i);
        else if (names[i].find(kRegenAmountRole) != std::string::npos)
            mRegenAmountIndex = static_cast<int>(i);
        else if (names[i] == kDrawingToolRole)
            mDrawingToolIndex = static_cast<int>(i);
    }
    FreeRollDrawing::ReadColours(node, shared, {{"cursor-color", &mCursorColour}});
    this->AddEnvelopeListener(this);
}

template <class Editor> int MsegRegenDrawingFeature<Editor>::RoleIndexOf(int paramId) const
{
    const std::vector<int>& ids = this->GetBoundIds();
    for (int role : {mRegenOnIndex, mRegenAmountIndex, mDrawingToolIndex})
        if (role >= 0 && static_cast<std::size_t>(role) < ids.size() &&
            ids[static_cast<std::size_t>(role)] == paramId)
            return role;
    return -1;
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::UpdateViewFromModel(int paramId)
{
    const int role = paramId == DeclarativeUI::IViewControlled::kNoParam ? -1 : RoleIndexOf(paramId);
    const bool visible = this->isVisible();
    if (role >= 0 && role == mDrawingToolIndex)
    {
        mDrawingMode = this->GetParameterController(paramId).GetDiscreteIndex();
        UpdateToolCursor();
        return;
    }
    if (role >= 0 && role == mRegenOnIndex && visible)
    {
        const bool on = this->GetParameterController(paramId).GetValue() > kRegenThreshold;
        if (on && !mRegenOn)
            Regenerate();
        mRegenOn = on;
        return;
    }
    if (role >= 0 && role == mRegenAmountIndex && mRegenOn && visible)
    {
        ApplyRegenAmount(this->GetParameterController(paramId).GetValue());
        return;
    }
    Editor::UpdateViewFromModel(paramId);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::Regenerate()
{
    const int count = this->GetPointCount();
    mOriginalValues.assign(static_cast<std::size_t>(count), 0.0f);
    mRegenValues.assign(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const float captured = this->PointY(i);
        const double unit = static_cast<double>(mRandom()) * kDrawScale;
        mOriginalValues[static_cast<std::size_t>(i)] = captured;
        mRegenValues[static_cast<std::size_t>(i)] = captured + static_cast<float>(2.0 * unit - 1.0);
    }
    if (count > 0 && this->IsLinkingFirstAndLast())
        mRegenValues.back() = mOriginalValues.front();
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::ApplyRegenAmount(float amount)
{
    if (amount == mRegenAmount)
        return;
    const int points = this->GetPointCount();
    const int count = std::min(points, static_cast<int>(mRegenValues.size()));
    // The editor's last point now, which points added since the capture may have moved on.
    const int linked = points > 1 && this->IsLinkingFirstAndLast() ? points - 1 : -1;
    for (int i = 0; i < count; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        const float value =
            i == linked ? this->PointY(0)
                        : std::clamp(mOriginalValues[k] + amount * (mRegenValues[k] - mOriginalValues[k]),
                                     0.0f, 1.0f);
        this->SetPointValues(i, this->PointX(i), value);
        this->SendPoint(i);
    }
    if (linked >= count)
    {
        this->SetPointValues(linked, this->PointX(linked), this->PointY(0));
        this->SendPoint(linked);
    }
    mRegenAmount = amount;
    this->repaint();
}

template <class Editor> juce::Point<int> MsegRegenDrawingFeature<Editor>::Centre(int index) const
{
    if (index < 0 || index >= static_cast<int>(mPointCentres.size()))
        return {-1, -1};
    return mPointCentres[static_cast<std::size_t>(index)];
}

template <class Editor> float MsegRegenDrawingFeature<Editor>::CurveYAt(float x) const
{
    const int count = this->GetPointCount();
    for (int i = 0; i + 1 < count; ++i)
    {
        const juce::Point<int> a = Centre(i);
        const juce::Point<int> b = Centre(i + 1);
        if (static_cast<float>(a.x) <= x && x <= static_cast<float>(b.x))
        {
            // The column's edges carry over the bent curve, not a straight line between the points.
            const float maxBend = this->GetPointModel().GetSettings().mMaxTension;
            const float bend =
                std::clamp(this->GetPointModel().CurvatureOf(this->SegmentCurve(i)), -maxBend, maxBend);
            return EnvelopeCurve::Value(static_cast<float>(a.x), static_cast<float>(a.y),
                                        static_cast<float>(b.x), static_cast<float>(b.y), x, bend);
        }
    }
    return count > 0 ? static_cast<float>(Centre(count - 1).y) : static_cast<float>(this->getHeight());
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::MovePointTo(int index, float x, float y)
{
    // The editor's own point move: its grid and neighbours hold the point,
    // a linked end and the looping form's pins follow it, and it is written.
    this->MovePoint(static_cast<int>(x), static_cast<int>(y), index, true, false);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::DrawStep(const juce::MouseEvent& event)
{
    const int columns = this->GetGridSize();
    const int width = this->getWidth();
    const int height = this->getHeight();
    if (columns <= 0 || width <= 0)
        return;
    const juce::Point<int> at = event.getPosition();
    const int c =
        std::clamp(static_cast<int>(std::floor(static_cast<float>(at.x) / static_cast<float>(width) *
                                               static_cast<float>(columns))),
                   0, columns - 1);
    const float left = std::trunc(static_cast<float>(c * width) / static_cast<float>(columns));
    const float right = std::trunc(static_cast<float>((c + 1) * width) / static_cast<float>(columns));
    if (c != mLastDrawStep)
    {
        mLastDrawStep = c;
        const float margin = kColumnMargin * this->GetRenderScale();
        const float lo = left - margin;
        const float hi = right + margin;
        const float leftY = CurveYAt(left);
        const float rightY = CurveYAt(right);
        const auto collect = [&]
        {
            mStepPoints.clear();
            for (int i = 0; i < this->GetPointCount(); ++i)
                if (const float x = static_cast<float>(Centre(i).x); lo <= x && x <= hi)
                    mStepPoints.push_back(i);
        };
        collect();
        const int k = static_cast<int>(mStepPoints.size());
        const int room = this->GetMaxPoints() - this->GetPointCount();
        for (int n = 0; n < std::min(kPointsPerColumn - k, room); ++n)
            this->AddPoint(static_cast<int>(left), 0,
                           this->SegmentCurve(this->FindSegmentAt(static_cast<int>(left))),
                           MultiPointEnvelopeModel::kStraight, true);
        collect();
        // Extra points of the column go, but never the envelope's ends.
        while (static_cast<int>(mStepPoints.size()) > kPointsPerColumn)
        {
            const int before = this->GetPointCount();
            this->RemovePoint(mStepPoints[mStepPoints.size() - 2], true);
            if (this->GetPointCount() == before)
                break;
            collect();
        }
        if (!mStepPoints.empty())
            MovePointTo(mStepPoints.front(), left, c == 0 ? static_cast<float>(height) : leftY);
        if (mStepPoints.size() >= static_cast<std::size_t>(kPointsPerColumn) && c != columns - 1)
            MovePointTo(mStepPoints.back(), right, rightY);
    }
    const float y = static_cast<float>(at.y);
    const float bottom = static_cast<float>(height);
    float y1 = bottom;
    float y2 = bottom;
    if (mDrawingMode == kDrawFlat)
        y1 = y2 = y;
    else if (mDrawingMode == kDrawRising)
        y2 = y;
    else if (mDrawingMode == kDrawFalling)
        y1 = y;
    if (mStepPoints.size() >= 3)
    {
        MovePointTo(mStepPoints[1], left, y1);
        MovePointTo(mStepPoints[2], right, y2);
    }
    this->repaint();
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::EraseBandPoints()
{
    // Point 0 always stays; whether the last may go is the editor's rule.
    std::vector<int> inside;
    for (int i = 1; i < this->GetPointCount(); ++i)
        if (const int x = Centre(i).x; x >= mEraseBand.getX() && x <= mEraseBand.getRight())
            inside.push_back(i);
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        this->RemovePoint(*it, true);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::mouseDown(const juce::MouseEvent& event)
{
    mEraseBand = {juce::roundToInt(event.position.x), 0, 0, this->getHeight()};
    if (event.mods.isRightButtonDown())
    {
        this->setMouseCursor(mEraseCursor);
        return;
    }
    // While drawing, a press draws its column instead of adding a point of its own.
    if (mDrawingMode != kDrawOff)
    {
        DeclarativeUI::SmartComponent::mouseDown(event);
        DrawStep(event);
        return;
    }
    Editor::mouseDown(event);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::mouseDrag(const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        const int pressX = juce::roundToInt(event.mouseDownPosition.x);
        const int x = juce::roundToInt(event.position.x);
        mEraseBand = {std::min(pressX, x), 0, std::abs(x - pressX), this->getHeight()};
        this->repaint();
        return;
    }
    if (mDrawingMode != kDrawOff)
        DrawStep(event);
    else
        Editor::mouseDrag(event);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::mouseUp(const juce::MouseEvent& event)
{
    if (mEraseBand.getWidth() > 0)
    {
        EraseBandPoints();
        mEraseBand = {};
        this->repaint();
    }
    else
        Editor::mouseUp(event);
    mLastDrawStep = -1;
    UpdateToolCursor();
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::PaintOverlays(juce::Graphics& g)
{
    Editor::PaintOverlays(g);
    if (mEraseBand.getWidth() >= 1)
    {
        g.setColour(mCursorColour.withAlpha(kBandAlpha));
        g.fillRect(mEraseBand);
    }
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::UpdateAfterChildrenLoading()
{
    Editor::UpdateAfterChildrenLoading();
    mPointCentres.clear();
    for (int i = 0; i < this->GetPointCount(); ++i)
        mPointCentres.push_back(this->GetPoint(i)->GetCentre());
    mDrawCursor = MakeCursor(kDrawGlyph);
    mEraseCursor = MakeCursor(kEraseGlyph);
}

template <class Editor> void MsegRegenDrawingFeature<Editor>::UpdateToolCursor()
{
    if (mDrawingMode != kDrawOff)
        this->setMouseCursor(mDrawCursor);
    else
        this->setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

template <class Editor> juce::Image MsegRegenDrawingFeature<Editor>::MakeCursorImage(juce::juce_wchar glyph)
{
    juce::Font font;
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&this->getLookAndFeel()))
        font = look->GetSymbolFont();
    juce::Image image(juce::Image::ARGB, kCursorSize, kCursorSize, true);
    juce::Graphics g(image);
    g.setColour(mCursorColour);
    g.setFont(font.withHeight(static_cast<float>(kCursorSize)));
    g.drawSingleLineText(juce::String::charToString(glyph), 0, kCursorSize);
    return image;
}

template <class Editor> juce::MouseCursor MsegRegenDrawingFeature<Editor>::MakeCursor(juce::juce_wchar glyph)
{
    return juce::MouseCursor(MakeCursorImage(glyph), 0, kCursorSize - 1);
}

template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Quenmar::JuceQuenmarLib
