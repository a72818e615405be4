#include "widgets/editors/VelocityCurveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr float kSteps = 127.0f;
constexpr float kStep = 0.007874016f;
constexpr float kFadePerLevel = 0.05f;
constexpr std::uint32_t kBarColour = 0xFFD3D3D3u;

bool IsOne(const rapidxml::xml_node<>& node, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = node.first_attribute(name);
    return attribute != nullptr && std::atoi(attribute->value()) == 1;
}
} // namespace

VelocityCurveEditor::VelocityCurveEditor(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const std::vector<int>& ids, bool seqXAxisConstraint,
                                         bool firstXAxisFixed, bool lastXAxisFixed, int gapSize)
    : BasicCurveEditor(name, seqXAxisConstraint, firstXAxisFixed, lastXAxisFixed, gapSize),
      SmartViewOwner(static_cast<SmartComponent&>(*this)), IViewControlled(generator, ids, this)
{
    // The 128 activity ids and the point count come first; the pairs follow.
    if (ids.size() <= static_cast<std::size_t>(kActivityCount) || (ids.size() - kActivityCount - 1) % 2 != 0)
        QUENMAR_THROW("Velocity curve editor - Wrong number of curve parameters");
    std::copy_n(ids.begin(), kActivityCount, mActivityIds.begin());
    mPointCountId = ids[kActivityCount];
    mPointIds.assign(ids.begin() + kActivityCount + 1, ids.end());
    SetMaxPoints(static_cast<int>(mPointIds.size() / 2));
}

VelocityCurveEditor::~VelocityCurveEditor()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> VelocityCurveEditor::Create(const rapidxml::xml_node<>& node,
                                                            const std::string& name,
                                                            DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const rapidxml::xml_attribute<>* gap = node.first_attribute("gap-size");
    return std::make_unique<VelocityCurveEditor>(
        name, shared.GetParamControllerGenerator(), std::vector<int>(binding.ids.begin(), binding.ids.end()),
        IsOne(node, "seqxaxisconstraint"), IsOne(node, "firstxaxisfixed"), IsOne(node, "lastxaxisfixed"),
        gap == nullptr ? 0 : std::atoi(gap->value()));
}

float VelocityCurveEditor::Quantised(float normalized)
{
    return std::round(normalized * kSteps) * kStep;
}

float VelocityCurveEditor::ValueOf(int id) const
{
    return GetParameterController(id).GetValue();
}

void VelocityCurveEditor::WriteCurveToParams()
{
    const int maximum = GetMaxPoints();
    SetParamValue(mPointCountId,
                  maximum == 0 ? 0.0f : static_cast<float>(GetPointCount()) / static_cast<float>(maximum),
                  false);
    const float width = static_cast<float>(std::max(1, getWidth()));
    const float height = static_cast<float>(std::max(1, getHeight()));
    for (int i = 0; i < GetPointCount() && 2 * i + 1 < static_cast<int>(mPointIds.size()); ++i)
    {
        const juce::Point<int> centre = GetPoint(i).GetCentre();
        SetParamValue(mPointIds[static_cast<std::size_t>(2 * i)],
                      Quantised(static_cast<float>(centre.x) / width), false);
        SetParamValue(mPointIds[static_cast<std::size_t>(2 * i + 1)],
                      Quantised(1.0f - static_cast<float>(centre.y) / height), false);
    }
}

juce::Point<int> VelocityCurveEditor::PairTarget(int pair) const
{
    const float x = ValueOf(mPointIds[static_cast<std::size_t>(2 * pair)]);
    const float y = ValueOf(mPointIds[static_cast<std::size_t>(2 * pair + 1)]);
    return {static_cast<int>(static_cast<float>(getWidth()) * x),
            static_cast<int>(static_cast<float>(getHeight()) * (1.0f - y))};
}

void VelocityCurveEditor::UpdateViewFromModel(int paramId)
{
    const auto activity = std::find(mActivityIds.begin(), mActivityIds.end(), paramId);
    if (activity != mActivityIds.end())
    {
        const float value = ValueOf(paramId);
        if (!(value > 0.0f && value <= 1.0f))
            return;
        const auto slot = static_cast<std::size_t>(activity - mActivityIds.begin());
        mLevels[slot] = kFullLevel;
        mValues[slot] = value;
        startTimer(kTickMs);
        repaint();
    }

    const auto coordinate = std::find(mPointIds.begin(), mPointIds.end(), paramId);
    if (coordinate != mPointIds.end())
    {
        const int index = static_cast<int>(coordinate - mPointIds.begin()) / 2;
        if (index >= GetPointCount())
            return;
        juce::Point<int> target = PairTarget(index);
        if (index == 0)
            target.x = 0;
        else if (index == GetPointCount() - 1)
            target.x = getWidth();
        if (GetPoint(index).GetCentre() == target)
            return;
        GetPoint(index).SetCentrePosition(target.x, target.y);
        RebuildPaths();
    }

    if (paramId == mPointCountId)
    {
        // More points than pairs would read pairs that do not exist.
        const int count = std::min(GetParameterController(paramId).GetDiscreteIndex(), GetMaxPoints());
        if (count == GetPointCount() || count < 2)
            return;
        RemoveAllPoints();
        for (int i = 0; i < count; ++i)
        {
            const juce::Point<int> target = PairTarget(i);
            AddPoint(target.x, target.y);
        }
        ApplyConstraints();
    }
}

void VelocityCurveEditor::UpdateAfterChildrenLoading()
{
    BasicCurveEditor::UpdateAfterChildrenLoading();
    UpdateViewFromModel(mPointCountId);
    for (int id : mPointIds)
        UpdateViewFromModel(id);
}

void VelocityCurveEditor::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!event.mods.isLeftButtonDown())
        return;
    if (GetPointCount() < GetMaxPoints())
    {
        const int index = AddPoint(event.getPosition().x, event.getPosition().y);
        SetDraggedIndex(index);
        ApplyConstraints();
    }
    WriteCurveToParams();
}

void VelocityCurveEditor::PointDragged(DraggablePoint& /*point*/, int index, juce::Point<int> centre,
                                       const juce::MouseEvent& /*event*/)
{
    if (index < GetPointCount())
    {
        MovePoint(index, centre.x, centre.y);
        RebuildPaths();
    }
    WriteCurveToParams();
}

void VelocityCurveEditor::PointPressed(DraggablePoint& /*point*/, int index, juce::Point<int> /*position*/,
                                       const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown())
        return;
    if (index < GetPointCount())
        RemovePoint(index);
    WriteCurveToParams();
}

int VelocityCurveEditor::ActivityBarX(int slot) const
{
    const int s = ScaledPointSize();
    return static_cast<int>(static_cast<float>(getWidth() - s) * mValues.at(static_cast<std::size_t>(slot)) +
                            static_cast<float>(s / 2));
}

int VelocityCurveEditor::CurveHeightAt(int x) const
{
    const int count = GetPointCount();
    int j = 0;
    while (j < count - 2 && GetPoint(j + 1).GetCentre().x <= x)
        ++j;
    const juce::Point<int> a = GetPoint(j).GetCentre();
    const juce::Point<int> b = GetPoint(j + 1).GetCentre();
    if (a.x == b.x)
        return a.y;
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

void VelocityCurveEditor::PaintBackground(juce::Graphics& g)
{
    PaintPlainCurve(g);
    if (GetPointCount() < 2)
        return;
    for (int slot = 0; slot < kActivityCount; ++slot)
    {
        const int level = mLevels[static_cast<std::size_t>(slot)];
        if (level <= 0)
            continue;
        const float opacity = static_cast<float>(level) * kFadePerLevel;
        const juce::Colour colour(kBarColour);
        g.setColour(opacity >= 1.0f
                        ? colour
                        : colour.withAlpha(static_cast<std::uint8_t>(juce::roundToInt(opacity * 255.0f))));
        const int x = ActivityBarX(slot);
        const int y = CurveHeightAt(x);
        if (y < getHeight())
            g.fillRect(x, y, 1, getHeight() - y);
    }
}

void VelocityCurveEditor::Tick()
{
    int sum = 0;
    for (int& level : mLevels)
    {
        if (level <= kFullLevel)
            level = std::max(0, level - 1);
        sum += level;
    }
    if (sum == 0)
        stopTimer();
    repaint();
}

} // namespace Quenmar::JuceQuenmarLib
