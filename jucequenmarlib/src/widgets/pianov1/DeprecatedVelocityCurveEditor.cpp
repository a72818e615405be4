#include "widgets/pianov1/DeprecatedVelocityCurveEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr std::uint32_t kMarkColour = 0xFFD3D3D3u;
/// A mark's opacity per remaining tick of life.
constexpr float kOpacityPerTick = 0.05f;
} // namespace

DeprecatedVelocityCurveEditor::DeprecatedVelocityCurveEditor(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
    const std::vector<int>& ids, bool seqXAxisConstraint, bool firstXAxisFixed, bool lastXAxisFixed,
    int gapSize)
    : DeprecatedBasicCurveEditor(name, seqXAxisConstraint, firstXAxisFixed, lastXAxisFixed, gapSize),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, ids, this)
{
    // The feedback ids and the count id come first; a shorter list has no curve to bind.
    if (ids.size() <= static_cast<std::size_t>(kFeedbackCount) || (ids.size() - kFeedbackCount - 1) % 2 != 0)
        QUENMAR_THROW("Velocity curve editor - Wrong number of curve parameters");
    std::copy_n(ids.begin(), kFeedbackCount, mFeedbackIds.begin());
    mCountId = ids[kFeedbackCount];
    mPointIds.assign(ids.begin() + kFeedbackCount + 1, ids.end());
    SetMaxPoints(static_cast<int>(mPointIds.size() / 2));
}

DeprecatedVelocityCurveEditor::~DeprecatedVelocityCurveEditor()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> DeprecatedVelocityCurveEditor::Create(const rapidxml::xml_node<>& node,
                                                                      const std::string& name,
                                                                      DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    // The element's own attributes only: the editor takes nothing from a predefined style.
    const NodeAttributeReader read(node, shared, false);
    const int gap = XMLUtils::GetIntAttributeWithMax(
        "gap-size", &node, nullptr, 0, shared.GetDoubleConstants(), std::numeric_limits<int>::max());
    return std::make_unique<DeprecatedVelocityCurveEditor>(
        name, shared.GetParamControllerGenerator(), std::vector<int>(binding.ids.begin(), binding.ids.end()),
        read.Flag("seqxaxisconstraint", false), read.Flag("firstxaxisfixed", false),
        read.Flag("lastxaxisfixed", false), gap);
}

float DeprecatedVelocityCurveEditor::ValueOf(int id) const
{
    return GetParameterController(id).GetValue();
}

std::vector<std::pair<float, float>> DeprecatedVelocityCurveEditor::GetNormalizedPoints() const
{
    const int size = PointSize();
    const auto freeW = static_cast<float>(std::max(1, getWidth() - size));
    const auto freeH = static_cast<float>(std::max(1, getHeight() - size));
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < GetPointCount(); ++i)
        points.emplace_back(static_cast<float>(GetPoint(i).getX()) / freeW,
                            1.0f - static_cast<float>(GetPoint(i).getY()) / freeH);
    return points;
}

void DeprecatedVelocityCurveEditor::WritePointsToParams()
{
    const int maximum = GetMaxPoints();
    SetParamValue(mCountId,
                  maximum == 0 ? 0.0f : static_cast<float>(GetPointCount()) / static_cast<float>(maximum),
                  false);
    const std::vector<std::pair<float, float>> points = GetNormalizedPoints();
    for (std::size_t i = 0; i < points.size() && 2 * i + 1 < mPointIds.size(); ++i)
    {
        SetParamValue(mPointIds[2 * i], points[i].first, false);
        SetParamValue(mPointIds[2 * i + 1], points[i].second, false);
    }
}

juce::Point<int> DeprecatedVelocityCurveEditor::StoredPosition(int handle) const
{
    const auto pair = static_cast<std::size_t>(handle);
    const int size = PointSize();
    return {
        static_cast<int>(static_cast<float>(getWidth() - size) * ValueOf(mPointIds[2 * pair])),
        static_cast<int>(static_cast<float>(getHeight() - size) * (1.0f - ValueOf(mPointIds[2 * pair + 1])))};
}

void DeprecatedVelocityCurveEditor::UpdateViewFromModel(int paramId)
{
    const auto feedback = std::find(mFeedbackIds.begin(), mFeedbackIds.end(), paramId);
    if (feedback != mFeedbackIds.end())
    {
        const float v = ValueOf(paramId);
        if (v <= 0.0f || v > 1.0f)
            return;
        const auto slot = static_cast<std::size_t>(feedback - mFeedbackIds.begin());
        mCounters[slot] = kMarkLife;
        mPositions[slot] = v;
        startTimer(kTickMs);
    }

    const auto coordinate = std::find(mPointIds.begin(), mPointIds.end(), paramId);
    if (coordinate != mPointIds.end())
    {
        const auto pair = static_cast<std::size_t>(coordinate - mPointIds.begin()) / 2;
        if (static_cast<int>(pair) >= GetPointCount())
            return;
        const juce::Point<int> target = StoredPosition(static_cast<int>(pair));
        DeprecatedBasicPoint& point = GetPoint(static_cast<int>(pair));
        if (point.getPosition() != target)
        {
            point.setTopLeftPosition(target);
            UpdatePoints();
        }
    }

    if (paramId == mCountId)
    {
        // Handles beyond the pairs would have no parameters to follow.
        const int n = std::min(GetParameterController(paramId).GetDiscreteIndex(), GetMaxPoints());
        if (n == GetPointCount() || n < 2)
            return;
        ResetPoints();
        for (int i = 2; i < n; ++i)
            AddPoint(1.0f, 1.0f);
        // The handles' own parameters need not be told again (a preset may
        // leave them as they were, or tell them before the count): every
        // handle takes its stored place now, so the curve shown is the one
        // stored and the next edit does not write default handles over it.
        for (int i = 0; i < GetPointCount(); ++i)
            GetPoint(i).setTopLeftPosition(StoredPosition(i));
        UpdatePoints();
    }
}

void DeprecatedVelocityCurveEditor::UpdateAfterChildrenLoading()
{
    DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading();
    UpdateViewFromModel(mCountId);
    for (int id : mPointIds)
        UpdateViewFromModel(id);
}

void DeprecatedVelocityCurveEditor::OnPointDragged(int index, juce::Point<int> position)
{
    DeprecatedBasicCurveEditor::OnPointDragged(index, position);
    WritePointsToParams();
}

void DeprecatedVelocityCurveEditor::OnPointPressed(int index, const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;
    if (index < GetPointCount())
    {
        RemovePoint(index);
        RebuildCurve();
    }
    WritePointsToParams();
}

void DeprecatedVelocityCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    DeprecatedBasicCurveEditor::mouseDown(event);
    if (event.mods.isLeftButtonDown())
        WritePointsToParams();
}

void DeprecatedVelocityCurveEditor::Tick()
{
    int sum = 0;
    for (int& counter : mCounters)
    {
        if (counter > 0)
            --counter;
        sum += counter;
    }
    if (sum <= 0)
        stopTimer();
    repaint();
}

juce::Point<float> DeprecatedVelocityCurveEditor::MarkTop(float position) const
{
    const int size = PointSize();
    const float half = static_cast<float>(size) * 0.5f;
    const int x =
        static_cast<int>(static_cast<float>(getWidth() - size) * position + static_cast<float>(size / 2));
    const auto fx = static_cast<float>(x);
    int j = 0;
    while (j < GetPointCount() - 2 && fx >= static_cast<float>(GetPoint(j + 1).getX()) + half)
        ++j;
    const juce::Point<float> a(static_cast<float>(GetPoint(j).getX()) + half,
                               static_cast<float>(GetPoint(j).getY()) + half);
    const juce::Point<float> b(static_cast<float>(GetPoint(j + 1).getX()) + half,
                               static_cast<float>(GetPoint(j + 1).getY()) + half);
    // Two handles on one x give no slope: the mark stops at the first one.
    const float y = a.x == b.x ? a.y : a.y + (b.y - a.y) * (fx - a.x) / (b.x - a.x);
    return {fx, y};
}

void DeprecatedVelocityCurveEditor::PaintBackground(juce::Graphics& g)
{
    DeprecatedBasicCurveEditor::PaintBackground(g);
    if (GetPointCount() < 2)
        return;
    const auto h = static_cast<float>(getHeight());
    for (std::size_t slot = 0; slot < mCounters.size(); ++slot)
    {
        const int counter = mCounters[slot];
        if (counter <= 0)
            continue;
        const float a = static_cast<float>(counter) * kOpacityPerTick;
        const int alpha = a <= 0.0f ? 0 : a >= 1.0f ? 255 : juce::roundToInt(a * 255.0f);
        g.setColour(juce::Colour(kMarkColour).withAlpha(static_cast<juce::uint8>(alpha)));
        const juce::Point<float> top = MarkTop(mPositions[slot]);
        if (top.y < h)
            g.fillRect(juce::Rectangle<float>(top.x, top.y, 1.0f, h - top.y));
    }
}

} // namespace Quenmar::JuceQuenmarLib
