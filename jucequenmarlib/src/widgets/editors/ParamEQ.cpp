#include "widgets/editors/ParamEQ.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/editors/NodeAttributeReader.h"
#include "widgets/GridEmphasis.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace ParamEQResponse;

namespace
{
constexpr juce::uint8 kGridAlpha = 51;
constexpr float kFillAlphaShare = 0.2f;
constexpr float kStrokeThickness = 3.0f;
constexpr float kGlowSize = 30.0f;
constexpr float kDashLength = 5.0f;
constexpr float kDashGap = 2.0f;
constexpr float kLevelFontHeight = 8.0f;
constexpr int kHandleStart = 100;
constexpr int kSmoothingRadius = 2;
constexpr float kNeutralGain = 0.5f;
constexpr float kSelectedBandStep = 0.25f;
/// The plot's left margin: the level labels' box has no width.
constexpr int kLeftMargin = 0;
constexpr int kLabelMargin = 4;
constexpr int kLastLabelShift = 12;
constexpr int kMiddleLabelShift = 3;
} // namespace

ParamEQAttributes ParamEQ::GetParamEQAttribute(const rapidxml::xml_node<>& node,
                                               const DeclarativeUI::SShared& shared)
{
    const NodeAttributeReader read(node, shared);
    ParamEQAttributes a;
    a.mColour = read.Colour("color", a.mColour);
    a.mPointSize = read.Int("point-size", a.mPointSize);
    a.mDbLines = read.Int("dB-lines", a.mDbLines);
    a.mFrequencyLines = read.Int("freq-lines", a.mFrequencyLines);
    a.mDrawGrid = read.Flag("draw-grid", a.mDrawGrid);
    a.mDrawGlow = read.Flag("draw-glow", a.mDrawGlow);
    a.mInvertedQ = read.Flag("inverted-q", a.mInvertedQ);
    a.mPinImage = read.Text(kPinImageKey);
    return a;
}

std::unique_ptr<DeclarativeUI::SmartComponent>
ParamEQ::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const ParamEQAttributes attributes = GetParamEQAttribute(node, shared);
    auto eq = std::make_unique<ParamEQ>(name, attributes, shared.GetParamControllerGenerator(), binding.ids);
    if (!attributes.mPinImage.empty() && !eq->SetImagePath(kPinImageKey, attributes.mPinImage, 0))
        QUENMAR_THROW("Can't find image " + attributes.mPinImage + " for param-eq ");
    return eq;
}

ParamEQ::ParamEQ(const std::string& name, const ParamEQAttributes& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids), mColour(attributes.mColour),
      mGridColour(attributes.mColour.withAlpha(kGridAlpha)), mPointSize(attributes.mPointSize),
      mDbLines(attributes.mDbLines), mFrequencyLines(attributes.mFrequencyLines),
      mDrawGrid(attributes.mDrawGrid), mDrawGlow(attributes.mDrawGlow), mInvertedQ(attributes.mInvertedQ)
{
    if (mFrequencyLines < 1)
        throw std::runtime_error("mNumGridLines must be greater than 0. " + std::string(__FILE__));
    if (mParamIds.size() < kBoundRoles)
        QUENMAR_THROW("param-eq " + name + " needs " + std::to_string(kBoundRoles) + " parameters, got " +
                      std::to_string(mParamIds.size()));
    for (int role = 0; role < kBoundRoles; ++role)
        if (Id(role) == kNoParam)
            QUENMAR_THROW("param-eq " + name + ": parameter " + std::to_string(role) + " is not bound");
    SetClickOnMouseDown(true);
    mBands[0].range = {static_cast<float>(20), static_cast<float>(kHighestAxisFrequency)};
    for (int band = 0; band < kBandCount; ++band)
    {
        const auto* mapping =
            GetParamControllerAtIdx(static_cast<std::size_t>(FrequencyRole(band))).GetRangedMapping();
        if (mapping != nullptr && (mapping->GetMinimum() != 0.0f || mapping->GetMaximum() != 1.0f))
            mBands[static_cast<std::size_t>(band)].range = {mapping->GetMinimum(), mapping->GetMaximum()};
    }
    DraggablePoint::PointStyle style = GetPointStyle();
    style.mColour = mColour;
    for (int band = 0; band < kBandCount; ++band)
    {
        auto handle = std::make_unique<DraggablePoint>("Point " + std::to_string(band), *this, band,
                                                       juce::Point<int>(kHandleStart, kHandleStart));
        handle->ApplyStyle(style);
        handle->setSize(HandleSize(), HandleSize());
        addAndMakeVisible(*handle);
        handle->SetCentrePosition(kHandleStart, kHandleStart);
        mHandles[static_cast<std::size_t>(band)] = std::move(handle);
    }
    if (mParamIds.size() > kSelectedBandRole)
        mSelectedBandId = Id(kSelectedBandRole);
    for (int band = 0; band < kBandCount; ++band)
        ReadBand(band);
    RebuildCurve();
    repaint();
}

ParamEQ::~ParamEQ()
{
    for (auto& handle : mHandles)
        removeChildComponent(handle.get());
}

int ParamEQ::FrequencyRole(int band)
{
    static constexpr int kRoles[kBandCount] = {0, 3, 7, 11, 15};
    return kRoles[band];
}

int ParamEQ::GainRole(int band)
{
    return FrequencyRole(band) + 1;
}

int ParamEQ::WidthRole(int band)
{
    return IsPeak(band) ? FrequencyRole(band) + 2 : -1;
}

int ParamEQ::SwitchRole(int band)
{
    return IsPeak(band) ? FrequencyRole(band) + 3 : FrequencyRole(band) + 2;
}

float ParamEQ::Value(int role) const
{
    return GetParamControllerAtIdx(static_cast<std::size_t>(role)).GetValue();
}

float ParamEQ::Scale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight)
                                : 1.0f;
}

int ParamEQ::HandleSize() const
{
    return static_cast<int>(static_cast<float>(mPointSize) * GetScale());
}

bool ParamEQ::IsBandOn(int band) const
{
    return mBands.at(static_cast<std::size_t>(band)).on > 0;
}

float ParamEQ::BandFrequency(int band) const
{
    const Band& b = mBands.at(static_cast<std::size_t>(band));
    return ParamEQResponse::BandFrequency(b.frequency, b.range);
}

int ParamEQ::BandX(int band) const
{
    return FreqToX(BandFrequency(band), getWidth());
}

float ParamEQ::XToValue(float x, int band) const
{
    const float f = XFreq(std::trunc(x), getWidth());
    return FrequencyValue(f, mBands.at(static_cast<std::size_t>(band)).range);
}

void ParamEQ::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mReferenceHeight = getHeight();
}

void ParamEQ::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    for (auto& handle : mHandles)
        handle->setSize(HandleSize(), HandleSize());
    UpdateViewFromModel(-1);
}

void ParamEQ::UpdateViewFromModel(int paramId)
{
    if (paramId != kNoParam && paramId == mSelectedBandId)
    {
        SelectBand(GetParameterController(paramId).GetDiscreteIndex());
        return;
    }
    for (int band = 0; band < kBandCount; ++band)
        ReadBand(band);
    RebuildCurve();
    repaint();
}

void ParamEQ::SelectBand(int band)
{
    if (mSelectedBandId == kNoParam || band < 0 || band >= kBandCount)
        return;
    GetHandle(mSelectedBand).SetCircled(false);
    GetHandle(band).SetCircled(true);
    mSelectedBand = band;
    SetParamValue(mSelectedBandId, static_cast<float>(band) * kSelectedBandStep, false);
}

void ParamEQ::ReadBand(int band)
{
    Band& b = mBands.at(static_cast<std::size_t>(band));
    b.frequency = Value(FrequencyRole(band));
    b.gain = Value(GainRole(band));
    if (IsPeak(band))
        b.width = Value(WidthRole(band));
    b.on = static_cast<int>(std::ceil(Value(SwitchRole(band))));
    const int x = BandX(band);
    const int y = 1 - static_cast<int>((b.gain - 1.0f) * static_cast<float>(getHeight() - 1));
    DraggablePoint& handle = GetHandle(band);
    handle.SetCentrePosition(x, y);
    handle.setVisible(b.on > 0);
    ComputeCoefficients();
}

void ParamEQ::ComputeCoefficients()
{
    for (int band = 0; band < kBandCount; ++band)
    {
        Band& b = mBands[static_cast<std::size_t>(band)];
        const BandType type =
            band == 0 ? BandType::LowShelf : (band == kBandCount - 1 ? BandType::HighShelf : BandType::Peak);
        const float width = mInvertedQ ? 1.0f - b.width : b.width;
        b.coefficients = Section(type, BandFrequency(band), GainDb(b.gain), WidthQuality(width));
    }
}

double ParamEQ::ResponseDb(double f) const
{
    double total = 0.0;
    for (int band = 0; band < kBandCount; ++band)
    {
        const Band& b = mBands[static_cast<std::size_t>(band)];
        const float db = GainDb(b.gain);
        if (b.on > 0 && db != 0.0f)
            total += MagnitudeDb(b.coefficients, db < 0.0f, f);
    }
    return total;
}

void ParamEQ::RebuildCurve()
{
    const int w = getWidth();
    const int h = getHeight();
    mCurve.clear();
    mFill.clear();
    if (w < 2 || h < 2)
        return;
    const float zeroY = static_cast<float>(h - 1) / 2.0f;
    mCurve.startNewSubPath(0.0f, LevelY(static_cast<float>(ResponseDb(kLowestAxisFrequency)), h));
    mFill.startNewSubPath(0.0f, zeroY);
    const float end = static_cast<float>(FreqToX(static_cast<float>(kHighestAxisFrequency), w)) - 0.5f;
    std::vector<float> rows;
    for (int j = 1; static_cast<float>(j) < end; ++j)
        rows.push_back(LevelY(static_cast<float>(ResponseDb(XFreq(static_cast<float>(j), w))), h));
    const int n = static_cast<int>(rows.size());
    const std::vector<float> smoothed = Smoothed(rows, kSmoothingRadius);
    if (n == 0)
        return;
    mFill.lineTo(0.0f, rows.front());
    for (int i = 0; i < n; ++i)
    {
        const juce::Point<float> p(static_cast<float>(i + 1), smoothed[static_cast<std::size_t>(i)]);
        mCurve.lineTo(p);
        mFill.lineTo(p);
    }
    mFill.lineTo(static_cast<float>(w), rows.back());
    mFill.lineTo(static_cast<float>(w), zeroY);
    mFill.closeSubPath();
}

void ParamEQ::PointPressed(DraggablePoint& /*point*/, int band, juce::Point<int> /*position*/,
                           const juce::MouseEvent& /*event*/)
{
    SelectBand(band);
    if (IsPeak(band))
        mDragStartWidth = mBands[static_cast<std::size_t>(band)].width;
}

void ParamEQ::PointDragged(DraggablePoint& /*point*/, int band, juce::Point<int> centre,
                           const juce::MouseEvent& event)
{
    if (band < 0 || band >= kBandCount)
        return;
    const auto dh = static_cast<float>(getHeight() - 1);
    if (!event.mods.isRightButtonDown())
    {
        const float v = std::clamp(XToValue(static_cast<float>(centre.x), band), 0.0f, 1.0f);
        const float gain = std::clamp(1.0f - static_cast<float>(centre.y - 1) / dh, 0.0f, 1.0f);
        SetParamValue(Id(FrequencyRole(band)), v, true);
        SetParamValue(Id(GainRole(band)), gain, true);
    }
    else if (IsPeak(band))
    {
        const float moved = std::round(event.position.y - event.mouseDownPosition.y);
        const float d = std::clamp(moved / dh, -1.0f, 1.0f);
        SetParamValue(Id(WidthRole(band)), std::clamp(mDragStartWidth - d, 0.0f, 1.0f), true);
    }
    UpdateViewFromModel(-1);
}

void ParamEQ::PointDoubleClicked(DraggablePoint& /*point*/, int band, const juce::MouseEvent& event)
{
    if (band < 0 || band >= kBandCount || event.mods.isRightButtonDown())
        return;
    SetParamValue(Id(GainRole(band)), kNeutralGain, true);
}

std::string ParamEQ::FrequencyLabel(float f)
{
    const bool kilo = f >= 1000.0f;
    const float v = std::floor(10.0f * (kilo ? f / 1000.0f : f)) / 10.0f;
    const bool fraction = v != std::floor(v);
    std::string text = juce::String(v, fraction ? 1 : 0).toStdString();
    return kilo ? text + "K" : text;
}

void ParamEQ::DrawDashedLine(juce::Graphics& g, juce::Line<float> line) const
{
    const float k = Scale();
    const float dashes[] = {kDashLength * k, kDashGap * k};
    g.drawDashedLine(line, dashes, 2, k);
}

void ParamEQ::PaintFrequencyGrid(juce::Graphics& g)
{
    const int w = getWidth();
    const auto h = static_cast<float>(getHeight());
    const juce::Font measure = GetTextPart().GetScaledFont();
    const float fh = measure.getHeight();
    const int n = mFrequencyLines;
    for (int i = 0; i <= n; ++i)
    {
        const float fi = static_cast<float>(kLowestAxisFrequency) *
                         std::pow(10.0f, static_cast<float>(i) * std::log10(static_cast<float>(kAxisRatio)) /
                                             static_cast<float>(n));
        const auto xi = static_cast<float>(FreqToX(fi, w));
        g.setColour(mGridColour);
        std::string label;
        juce::Rectangle<int> box;
        if (i == 0)
        {
            label = FrequencyLabel(fi) + "Hz";
            const float tw = measure.getStringWidthFloat(label);
            box = {static_cast<int>(xi - tw / 2.0f), static_cast<int>(h - fh), static_cast<int>(tw),
                   static_cast<int>(fh)};
        }
        else if (i == n)
        {
            label = FrequencyLabel(static_cast<float>(kHighestAxisFrequency));
            const float tw = measure.getStringWidthFloat(label);
            box = {static_cast<int>(xi - tw / 2.0f - static_cast<float>(kLastLabelShift)),
                   static_cast<int>(h - fh), 1 + static_cast<int>(tw), static_cast<int>(fh)};
        }
        else
        {
            DrawDashedLine(g, {xi, 1.0f, xi, h});
            label = FrequencyLabel(fi);
            const float tw = measure.getStringWidthFloat(label);
            box = {static_cast<int>(xi - static_cast<float>(kMiddleLabelShift) - tw / 2.0f),
                   static_cast<int>(h - fh), static_cast<int>(tw), static_cast<int>(fh)};
        }
        // The end labels centre on the axis' ends: kept inside the view so they read whole.
        box.setX(std::clamp(box.getX(), 0, std::max(0, w - box.getWidth())));
        g.drawText(label, box, juce::Justification::centred, false);
    }
}

void ParamEQ::PaintLevelGrid(juce::Graphics& g)
{
    const int n = mDbLines;
    if (n < 1)
        return;
    const int h = getHeight();
    const auto right = static_cast<float>(static_cast<int>(
        static_cast<float>(FreqToX(static_cast<float>(kHighestAxisFrequency), getWidth())) - 0.5f));
    const int step = static_cast<int>(kLevelRange) / n;
    g.setFont(kLevelFontHeight);
    for (int i = -n; i <= n; ++i)
    {
        const auto yi = static_cast<float>(
            std::floor(static_cast<float>(h) - static_cast<float>(i * step + static_cast<int>(kLevelRange)) *
                                                   static_cast<float>(h - 1) / (2.0f * kLevelRange)));
        if (i > -n && i < n)
        {
            g.setColour(mGridColour);
            if (i == 0)
                g.drawLine(0.0f, yi, right, yi, 1.0f);
            else
                DrawDashedLine(g, {0.0f, yi, right, yi});
        }
        const float value = kLevelRange / static_cast<float>(n) * static_cast<float>(i);
        g.setColour(mColour);
        g.drawText(juce::String(value) + " db",
                   juce::Rectangle<int>(0, static_cast<int>(yi) - kLabelMargin, kLeftMargin - kLabelMargin,
                                        static_cast<int>(kLevelFontHeight)),
                   juce::Justification::centred, false);
    }
}

void ParamEQ::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    if (mDrawGrid)
    {
        PaintFrequencyGrid(g);
        PaintLevelGrid(g);
    }
    const float k = Scale();
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mDrawGlow && look != nullptr)
        look->DrawPathWithGlow(g, mCurve, kStrokeThickness * k, kGlowSize * k, mColour);
    else
    {
        g.setColour(mColour);
        g.strokePath(mCurve, juce::PathStrokeType(kStrokeThickness * k, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
    }
    g.setColour(GridEmphasis::ScaleAlpha(mColour, kFillAlphaShare));
    g.fillPath(mFill);
}

} // namespace Quenmar::JuceQuenmarLib
