#include "widgets/displays2/VocalFilterComponentXY.h"

#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Preset/IPresetManager.h"
#include "error/CException.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr juce::uint8 kRingFillAlpha = 51;
constexpr juce::uint8 kDotAlpha = 204;
constexpr float kRingThickness = 2.0f;
constexpr double kRoundHalf = 0.5;
constexpr float kDriveSteps = 10.0f;
constexpr float kMaxDrive = 6.0f;
constexpr float kMinDrive = 1.0f;
constexpr float kDriveTable[] = {1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f, 3.0f, 3.7f, 4.5f, 5.45f, 6.0f};

std::vector<int> BoundIds(const DeclarativeUI::ParametersAttributes& binding)
{
    return binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
}
} // namespace

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& ids, IPresetManager* presets)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids), mPresets(presets)
{
    RegisterSlot<>("initcurrentxy", std::function<void()>([this] { InitCurrentXY(); }));
}

std::unique_ptr<SmartComponent> VocalFilterComponentXY::Create(const rapidxml::xml_node<>& node,
                                                               const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = BoundIds(binding);
    // Both axes are read on every update: a node with one parameter has no point to show.
    if (ids.size() < 2)
        QUENMAR_THROW("vocalfilter " + name + ": needs an X and a Y parameter.");
    return std::make_unique<VocalFilterComponentXY>(name, shared.GetParamControllerGenerator(), ids,
                                                    shared.GetPresetManager());
}

float VocalFilterComponentXY::Scale() const
{
    return mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& event)
{
    mDragging = true;
    SmartComponent::mouseDown(event);
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& event)
{
    mDragging = false;
    SmartComponent::mouseUp(event);
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& event)
{
    if (!mDragging)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float dx = event.position.x - w / 2.0f;
    const float dy = event.position.y - h / 2.0f;
    const float r2 = (w / 2.0f) * (h / 2.0f);
    float px = event.position.x;
    float py = event.position.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > r2)
    {
        const float k = 1.0f / std::sqrt(d2 / r2);
        px = k * dx + w / 2.0f;
        py = k * dy + h / 2.0f;
    }
    mX = px / w;
    mY = py / h;
    GetParameterController(mIds[0]).SetValue(mX, false);
    GetParameterController(mIds[1]).SetValue(1.0f - mY, false);
    UpdateAll();
    SmartComponent::mouseDrag(event);
}

void VocalFilterComponentXY::UpdateAll()
{
    for (int id : mIds)
        UpdateViewFromModel(id);
}

void VocalFilterComponentXY::UpdateViewFromModel(int /*paramId*/)
{
    if (!isShowing())
        return;
    mX = GetParameterController(mIds[0]).GetValue();
    mY = 1.0f - GetParameterController(mIds[1]).GetValue();
    repaint();
}

void VocalFilterComponentXY::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isVisible() && isShowing())
        UpdateAll();
}

void VocalFilterComponentXY::PaintBackground(juce::Graphics& g)
{
    const juce::Colour colour = GetMainDrawable().GetOverlay().GetColour();
    const float s = Scale();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float d = kDotDiameter * s;
    const float left = (w - d) * mX;
    const float top = (h - d) * mY;
    const juce::Point<float> centre(static_cast<float>(static_cast<int>(w / 2.0f)),
                                    static_cast<float>(static_cast<int>(h / 2.0f)));
    const float r = centre.getDistanceFrom({left + d / 2.0f, top + d / 2.0f});
    const juce::Rectangle<float> ring(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    g.setColour(colour);
    g.drawEllipse(ring, kRingThickness * s);
    g.setColour(colour.withAlpha(kRingFillAlpha));
    g.fillEllipse(ring);
    g.setColour(colour.withAlpha(kDotAlpha));
    g.fillEllipse(left, top, d, d);
}

void VocalFilterComponentXY::LayoutChildren()
{
    // The children keep where they stand and only follow the size.
    const double w = getWidth();
    const double h = getHeight();
    for (std::size_t i = 0; i < GetSmartChildCount(); ++i)
    {
        SmartComponent* child = GetSmartChildAt(i);
        const SmartChildRecord* record = GetSmartChildRecord(child);
        if (child == nullptr || record == nullptr)
            continue;
        child->setSize(static_cast<int>(w * record->mRelative.mW + kRoundHalf),
                       static_cast<int>(h * record->mRelative.mH + kRoundHalf));
    }
    UpdateAll();
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    mInitialHeight = getHeight();
}

void VocalFilterComponentXY::ResetAllToDefault(bool refresh)
{
    IViewControlled::ResetAllToDefault(refresh);
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<DeclarativeUI::IViewControlled*>(getChildComponent(i)))
            child->ResetAllToDefault(refresh);
}

void VocalFilterComponentXY::InitCurrentXY()
{
    if (mX != 0.5f || mY != 0.5f)
        return;
    if (mPresets != nullptr && mPresets->IsPresetLoading())
        return;
    mX = kOffCentre;
    mY = kOffCentre;
    GetParameterController(mIds[0]).SetValue(kOffCentre, false);
    GetParameterController(mIds[1]).SetValue(1.0f - kOffCentre, false);
    UpdateAll();
}

DistortionScreen::DistortionScreen(const std::string& name,
                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                   const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this)
{
    setRepaintsOnMouseActivity(false);
    if (HasControllers())
        mValue = GetParamControllerAtIdx(0).GetValue();
}

std::unique_ptr<SmartComponent> DistortionScreen::Create(const rapidxml::xml_node<>& node,
                                                         const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    return std::make_unique<DistortionScreen>(name, shared.GetParamControllerGenerator(), BoundIds(binding));
}

float DistortionScreen::DriveFactor(float value)
{
    if (value >= 1.0f)
        return kMaxDrive;
    if (!(value >= 0.0f))
        return kMinDrive;
    const int i = static_cast<int>(value * kDriveSteps);
    const float f = value * kDriveSteps - static_cast<float>(i);
    return (1.0f - f) * kDriveTable[i] + f * kDriveTable[i + 1];
}

void DistortionScreen::UpdateViewFromModel(int /*paramId*/)
{
    if (HasControllers())
        mValue = GetParamControllerAtIdx(0).GetValue();
    repaint();
}

void DistortionScreen::LayoutChildren()
{
    if (FindRenderContext() != nullptr)
        mGap = kGap * GetRenderScale();
}

std::vector<juce::Point<float>> DistortionScreen::CurvePoints() const
{
    const int w = getWidth();
    const float h = static_cast<float>(getHeight());
    const float k = DriveFactor(mValue);
    const float usable = h - std::trunc(mGap);
    std::vector<juce::Point<float>> points;
    points.reserve(static_cast<std::size_t>(std::max(w, 0)));
    for (int i = 0; i < w; ++i)
    {
        const float slope = (1.0f - 2.0f * static_cast<float>(i) / static_cast<float>(w)) * k;
        points.emplace_back(static_cast<float>(i), (std::tanh(slope) + 1.0f) * usable * 0.5f + mGap);
    }
    return points;
}

void DistortionScreen::PaintBackground(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float g2 = mGap / 2.0f;
    const float pw = (w - mGap) / 2.0f;
    const float ph = (h - mGap) / 2.0f;
    g.setColour(GetMainDrawable().GetBackground().GetColour());
    g.fillRect(0.0f, 0.0f, pw, ph);
    g.fillRect(g2 + w / 2.0f, 0.0f, pw, ph);
    g.fillRect(g2 + w / 2.0f, h / 2.0f + g2, pw, ph);
    g.fillRect(0.0f, g2 + h / 2.0f, pw, ph);
    const auto points = CurvePoints();
    if (points.empty())
        return;
    juce::Path curve;
    curve.startNewSubPath(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        curve.lineTo(points[i]);
    g.setColour(GetMainDrawable().GetOverlay().GetColour());
    g.strokePath(curve,
                 juce::PathStrokeType(mGap, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace Quenmar::JuceQuenmarLib
