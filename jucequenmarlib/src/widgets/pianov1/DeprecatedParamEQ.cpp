#include "widgets/pianov1/DeprecatedParamEQ.h"

#include <algorithm>
#include <cmath>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "error/CException.h"
#include "graphics/ADrawable.h"
#include "graphics/LookAndFeel/BaseLookAndFeel.h"
#include "stlutils/NumberText.h"
#include "widgets/ParamTooltipManager.h"
#include "widgets/editors/NodeAttributeReader.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kPinImageKey = "pin-image";
constexpr juce::uint8 kGridAlpha = 128;
constexpr int kGridLeftMargin = 35;
constexpr int kGridBottomMargin = 14;
constexpr float kLabelFontHeight = 8.0f;
constexpr int kLabelHeight = 8;
constexpr float kLineThickness = 3.0f;
constexpr float kGlowSize = 30.0f;
constexpr int kNoGridMargin = 1;
constexpr int kFirstBestDistance = 100000;
constexpr int kPointHitFactor = 3;
constexpr int kMovingAverageHalfWidth = 2;
constexpr float kFrameCorner = 4.0f;
constexpr float kFrameThickness = 2.0f;
constexpr int kNumberGap = 2;
constexpr float kFillTop = 0.25f;
constexpr float kFillBottom = 0.75f;
constexpr float kFlatGain = 0.5f;
} // namespace

DeprecatedParamEQAttributes DeprecatedParamEQ::GetParamEQAttribute(const rapidxml::xml_node<>& node,
                                                                   const DeclarativeUI::SShared& shared)
{
    const NodeAttributeReader read(node, shared);
    DeprecatedParamEQAttributes a;
    a.colour = read.Colour("color", a.colour);
    a.pointSize = read.Int("point-size", a.pointSize);
    const bool hasMin = read.Find("min-freq") != nullptr;
    const bool hasMax = read.Find("max-freq") != nullptr;
    if (hasMin != hasMax)
        QUENMAR_THROW(std::string("param-eq : attribute ") + (hasMin ? "max-freq" : "min-freq") +
                      " is missing, both frequency limits are needed");
    a.minimumFrequency = read.Int("min-freq", a.minimumFrequency);
    a.maximumFrequency = read.Int("max-freq", a.maximumFrequency);
    a.dbLines = read.Int("dB-lines", a.dbLines);
    a.frequencyLines = read.Int("freq-lines", a.frequencyLines);
    a.drawGrid = read.Flag("draw-grid", a.drawGrid);
    a.drawGlow = read.Flag("draw-glow", a.drawGlow);
    a.pinImage = read.Text(kPinImageKey);
    for (int b = 0; b < DeprecatedParamEQResponse::kBandCount; ++b)
    {
        a.minimum[static_cast<std::size_t>(b)] = read.Int(("min" + std::to_string(b + 1)).c_str(), -1);
        a.maximum[static_cast<std::size_t>(b)] = read.Int(("max" + std::to_string(b + 1)).c_str(), -1);
    }
    return a;
}

std::unique_ptr<SmartComponent> DeprecatedParamEQ::Create(const rapidxml::xml_node<>& node,
                                                          const std::string& name,
                                                          DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const DeprecatedParamEQAttributes attributes = GetParamEQAttribute(node, shared);
    auto eq = std::make_unique<DeprecatedParamEQ>(name, attributes, shared.GetParamControllerGenerator(),
                                                  std::vector<int>(binding.ids.begin(), binding.ids.end()));
    ParamTooltipManager::AddComponent(*eq, *eq, shared.GetTooltipManager(), binding);
    return eq;
}

DeprecatedParamEQ::DeprecatedParamEQ(const std::string& name, const DeprecatedParamEQAttributes& attributes,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mIds(ids), mAttributes(attributes),
      mGridColour(attributes.colour.withAlpha(kGridAlpha)), mLeft(attributes.drawGrid ? kGridLeftMargin : 0),
      mBottom(attributes.drawGrid ? kGridBottomMargin : 0),
      mRight(attributes.drawGrid ? attributes.pointSize : kNoGridMargin),
      mTop(attributes.drawGrid ? attributes.pointSize / 2 : kNoGridMargin),
      mResponse(attributes.minimumFrequency, attributes.maximumFrequency)
{
    // The handles are dragged, not clicked: the listeners hear no clicks.
    SetReportsClicks(false);
    // Every band reads all of its parameters: a shorter list has bands without them.
    if (mIds.size() < static_cast<std::size_t>(kParamCount))
        QUENMAR_THROW("param-eq " + name + " needs " + std::to_string(kParamCount) + " parameters, got " +
                      std::to_string(mIds.size()));
    for (std::size_t b = 0; b < mBands.size(); ++b)
    {
        mBands[b].minimum = attributes.minimum[b];
        mBands[b].maximum = attributes.maximum[b];
    }
    if (!attributes.pinImage.empty() && !SetImagePath(kPinImageKey, attributes.pinImage, 0))
        QUENMAR_THROW("Can't find image " + attributes.pinImage + " for param-eq ");
    Refresh();
}

DeprecatedParamEQ::BandIds DeprecatedParamEQ::IdsOf(int band) const
{
    auto id = [this](int index) { return mIds[static_cast<std::size_t>(index)]; };
    switch (band)
    {
    case 1:
        return {id(0), id(1), -1, id(2)};
    case 2:
        return {id(3), id(4), id(5), id(6)};
    case 3:
        return {id(7), id(8), id(9), id(10)};
    default:
        return {id(11), id(12), -1, id(13)};
    }
}

void DeprecatedParamEQ::ReadBandParams(int band)
{
    DeprecatedParamEQResponse::Band& b = mBands[static_cast<std::size_t>(band - 1)];
    const BandIds ids = IdsOf(band);
    b.frequencyValue = GetParameterController(ids.frequency).GetValue();
    b.gainValue = GetParameterController(ids.gain).GetValue();
    if (ids.q >= 0)
        b.qValue = GetParameterController(ids.q).GetValue();
    for (int other = 1; other <= DeprecatedParamEQResponse::kBandCount; ++other)
        mBands[static_cast<std::size_t>(other - 1)].on =
            static_cast<int>(std::ceil(GetParameterController(IdsOf(other).on).GetValue()));
    mResponse.SetBands(mBands);
}

void DeprecatedParamEQ::Refresh()
{
    for (int band = 1; band <= DeprecatedParamEQResponse::kBandCount; ++band)
        ReadBandParams(band);
    RebuildCurve();
    repaint();
}

int DeprecatedParamEQ::PlotWidth() const
{
    return getWidth() - mRight - mLeft;
}

int DeprecatedParamEQ::PlotHeight() const
{
    return getHeight() - mTop - mBottom;
}

int DeprecatedParamEQ::FrequencyToX(double frequency) const
{
    return static_cast<int>(std::floor(static_cast<double>(mLeft) +
                                       PlotWidth() * std::log(frequency / mResponse.GetMinimumFrequency()) /
                                           std::log(static_cast<double>(mResponse.Ratio()))));
}

float DeprecatedParamEQ::XToBandValue(int x, int band) const
{
    const double f =
        mResponse.GetMinimumFrequency() * std::pow(10.0, std::log10(static_cast<double>(mResponse.Ratio())) *
                                                             (x - mLeft) / std::max(1, PlotWidth()));
    return mResponse.FrequencyToBandValue(f, mBands[static_cast<std::size_t>(band - 1)]);
}

float DeprecatedParamEQ::GainToY(double db) const
{
    const double p = PlotHeight();
    const double bottom = getHeight() - mBottom;
    const double y = bottom - (DeprecatedParamEQResponse::kGainRange + db) * p /
                                  (2.0 * DeprecatedParamEQResponse::kGainRange);
    return static_cast<float>(std::clamp(y, static_cast<double>(mTop), static_cast<double>(mTop) + p));
}

void DeprecatedParamEQ::RebuildCurve()
{
    mCurvePath.clear();
    mFillPath.clear();
    const double ratioLog = std::log10(static_cast<double>(mResponse.Ratio()));
    const float xEnd = static_cast<float>(FrequencyToX(mResponse.GetMaximumFrequency()) - mLeft) - 0.5f;
    const auto halfP = static_cast<float>(PlotHeight()) / 2.0f;
    mCurvePath.startNewSubPath(static_cast<float>(mLeft),
                               GainToY(mResponse.GainAt(mResponse.GetMinimumFrequency())));
    mFillPath.startNewSubPath(0.0f, halfP);
    bool flat = mBands[0].gainValue == kFlatGain;
    for (std::size_t b = 1; b < mBands.size(); ++b)
        flat = flat && (mBands[b].on == 0 || mBands[b].gainValue == mBands[0].gainValue);
    std::vector<int> xs;
    for (int x = mLeft + 1; static_cast<float>(x) < static_cast<float>(mLeft) + xEnd; ++x)
        xs.push_back(x);
    if (xs.empty())
        return;
    std::vector<float> ys;
    const int width = std::max(1, PlotWidth());
    auto responseAt = [&](int x)
    {
        const double f = mResponse.GetMinimumFrequency() * std::pow(10.0, (x - mLeft) * ratioLog / width);
        return GainToY(mResponse.GainAt(f));
    };
    if (flat)
        ys.assign(xs.size(), responseAt(xs.front()));
    else
    {
        std::vector<float> raw;
        for (int x : xs)
            raw.push_back(responseAt(x));
        ys = ParamEQResponse::Smoothed(raw, kMovingAverageHalfWidth);
    }
    mFillPath.lineTo(0.0f, ys.front());
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        mCurvePath.lineTo(static_cast<float>(xs[i]), ys[i]);
        mFillPath.lineTo(static_cast<float>(xs[i]), ys[i]);
    }
    mFillPath.lineTo(static_cast<float>(getWidth()), ys.back());
    mFillPath.lineTo(static_cast<float>(getWidth()), halfP);
    mFillPath.closeSubPath();
}

std::string DeprecatedParamEQ::FormatFrequency(double value)
{
    const bool kilo = value >= 1000.0;
    double v = kilo ? value / 1000.0 : value;
    v = std::floor(v * 10.0) * 0.1;
    const double whole = std::round(v);
    const bool fraction = std::abs(v - whole) > 1e-6;
    const std::string text = fraction ? FormatFixed(v, 1) : std::to_string(static_cast<int>(whole));
    return text + (kilo ? "K" : "");
}

juce::Point<int> DeprecatedParamEQ::HandleCentre(int band) const
{
    const DeprecatedParamEQResponse::Band& b = mBands[static_cast<std::size_t>(band - 1)];
    return {FrequencyToX(mResponse.BandFrequency(b)),
            mTop + static_cast<int>((1.0f - b.gainValue) * static_cast<float>(PlotHeight()))};
}

int DeprecatedParamEQ::HitTestBand(int x, int y) const
{
    int best = kFirstBestDistance;
    int chosen = kNoBand;
    for (int band = 1; band <= DeprecatedParamEQResponse::kBandCount; ++band)
    {
        const DeprecatedParamEQResponse::Band& b = mBands[static_cast<std::size_t>(band - 1)];
        const int hx = FrequencyToX(mResponse.BandFrequency(b));
        const float hy = (1.0f - b.gainValue) * static_cast<float>(PlotHeight()) + static_cast<float>(mTop);
        const auto dx = static_cast<float>(x - hx);
        const float dy = static_cast<float>(y) - hy;
        const auto distance = static_cast<int>(dx * dx + dy * dy);
        if (b.on != 0 && distance < best)
        {
            best = distance;
            chosen = band;
        }
    }
    if (chosen == kNoBand)
        return kNoBand;
    int limit = kPointHitFactor * mAttributes.pointSize;
    if (mPinHeight >= 1)
    {
        const float radius = static_cast<float>(mPinHeight) * 0.5f * static_cast<float>(getHeight()) /
                             static_cast<float>(mHeightAtLoad);
        limit = static_cast<int>(radius * radius);
    }
    return best <= limit ? chosen : kNoBand;
}

void DeprecatedParamEQ::SetBandValues(int band, float frequencyValue, float value, bool rightButton)
{
    const BandIds ids = IdsOf(band);
    if (rightButton)
    {
        if (ids.q >= 0)
            SetParamValue(ids.q, std::clamp(mQAtPress - value, 0.0f, 1.0f), true);
        return;
    }
    SetParamValue(ids.frequency, frequencyValue, true);
    SetParamValue(ids.gain, value, true);
}

void DeprecatedParamEQ::SetGestures(int band, bool begin)
{
    const BandIds ids = IdsOf(band);
    for (int id : {ids.frequency, ids.gain, ids.q})
        if (id != kNoParam)
        {
            DeclarativeUI::IParameterController& controller = GetParameterController(id);
            if (begin)
                controller.BeginEdit();
            else
                controller.EndEdit();
        }
}

void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    mHeightAtLoad = std::max(1, getHeight());
    int width = 0;
    int height = 0;
    mPinHeight = HasImage(kPinImageKey) && GetImageSize(kPinImageKey, width, height) ? height : 0;
    Refresh();
}

void DeprecatedParamEQ::UpdateViewFromModel(int /*paramId*/)
{
    Refresh();
}

void DeprecatedParamEQ::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    Refresh();
}

void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    const juce::Point<int> at = event.getPosition();
    const int band = HitTestBand(at.x, at.y);
    if (band != kNoBand)
    {
        mSelectedBand = band;
        SetGestures(band, true);
        const BandIds ids = IdsOf(band);
        if (ids.q >= 0)
            mQAtPress = GetParameterController(ids.q).GetValue();
        const float frequency = std::clamp(XToBandValue(at.x, band), 0.0f, 1.0f);
        const bool right = event.mods.isRightButtonDown();
        const float value = right ? 0.0f
                                  : std::clamp(1.0f - static_cast<float>(at.y - mTop) /
                                                          static_cast<float>(std::max(1, PlotHeight())),
                                               0.0f, 1.0f);
        SetBandValues(band, frequency, value, right);
        Refresh();
    }
    SmartComponent::mouseDown(event);
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mSelectedBand != kNoBand)
    {
        const juce::Point<int> at = event.getPosition();
        const float frequency = std::clamp(XToBandValue(at.x, mSelectedBand), 0.0f, 1.0f);
        const bool right = event.mods.isRightButtonDown();
        const auto p = static_cast<float>(std::max(1, PlotHeight()));
        const float value =
            right
                ? std::clamp(
                      static_cast<float>(juce::roundToInt(event.position.y - event.mouseDownPosition.y)) / p,
                      -1.0f, 1.0f)
                : std::clamp(1.0f - static_cast<float>(at.y - mTop) / p, 0.0f, 1.0f);
        SetBandValues(mSelectedBand, frequency, value, right);
        Refresh();
    }
    SmartComponent::mouseDrag(event);
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mSelectedBand != kNoBand)
    {
        SetGestures(mSelectedBand, false);
        mSelectedBand = kNoBand;
    }
    SmartComponent::mouseUp(event);
}

void DeprecatedParamEQ::PaintGrid(juce::Graphics& g) const
{
    const juce::Font font(kLabelFontHeight);
    g.setFont(font);
    const double ratioLog = std::log10(static_cast<double>(mResponse.Ratio()));
    const int labelW = mLeft - kNumberGap;
    const int half = labelW / 2;
    const int labelY = getHeight() - kLabelHeight;
    const int lines = std::max(1, mAttributes.frequencyLines);
    for (int i = 0; i <= lines; ++i)
    {
        const double f = mResponse.GetMinimumFrequency() * std::pow(10.0, i * ratioLog / lines);
        const int x = FrequencyToX(f);
        g.setColour(mAttributes.colour);
        if (i == 0)
            g.drawText(FormatFrequency(f) + "Hz", x - half, labelY, labelW, kLabelHeight,
                       juce::Justification::centred);
        else if (i < lines)
        {
            g.setColour(mGridColour);
            g.drawVerticalLine(x, static_cast<float>(mTop), static_cast<float>(getHeight() - mBottom));
            g.setColour(mAttributes.colour);
            g.drawText(FormatFrequency(f), x - 3 - half, labelY, labelW, kLabelHeight,
                       juce::Justification::centred);
        }
        else
            g.drawText(FormatFrequency(mResponse.GetMaximumFrequency()), x - half - 12, labelY,
                       mRight + labelW, kLabelHeight, juce::Justification::centred);
    }
    const int dbLines = std::max(1, mAttributes.dbLines);
    const double p = PlotHeight();
    const double bottom = getHeight() - mBottom;
    const int step = DeprecatedParamEQResponse::kGainRange / dbLines;
    const int lineEnd = static_cast<int>(FrequencyToX(mResponse.GetMaximumFrequency()) - 0.5);
    for (int i = -dbLines; i <= dbLines; ++i)
    {
        const double v = static_cast<double>(DeprecatedParamEQResponse::kGainRange) / dbLines * i;
        const int y = static_cast<int>(
            std::floor(bottom - (i * step + DeprecatedParamEQResponse::kGainRange) * p / 80.0) + 0.5);
        if (i > -dbLines && i < dbLines)
        {
            g.setColour(i == 0 ? mAttributes.colour : mGridColour);
            g.drawHorizontalLine(y, static_cast<float>(mLeft), static_cast<float>(lineEnd));
        }
        g.setColour(mAttributes.colour);
        g.drawText(FormatFrequency(v) + " db", 0, y - kLabelHeight / 2, mLeft - 4, kLabelHeight,
                   juce::Justification::centred);
    }
}

void DeprecatedParamEQ::PaintHandles(juce::Graphics& g)
{
    const juce::Image pin = mPinHeight > 0 ? GetImage(kPinImageKey) : juce::Image();
    const int size = mAttributes.pointSize;
    for (int band = 1; band <= DeprecatedParamEQResponse::kBandCount; ++band)
    {
        if (mBands[static_cast<std::size_t>(band - 1)].on == 0)
            continue;
        const juce::Point<int> c = HandleCentre(band);
        if (pin.isValid())
        {
            const int h = mPinHeight * getHeight() / mHeightAtLoad;
            g.drawImage(pin, juce::Rectangle<int>(c.x - h / 2, c.y - h / 2, h, h).toFloat());
            continue;
        }
        g.setColour(mAttributes.colour);
        g.fillEllipse(juce::Rectangle<float>(static_cast<float>(size), static_cast<float>(size))
                          .withCentre(c.toFloat()));
        g.drawText(juce::String(band), c.x - size / 2, c.y + size / 2 + 2, size, 10,
                   juce::Justification::centred, true);
    }
}

void DeprecatedParamEQ::PaintBackground(juce::Graphics& g)
{
    const float s = static_cast<float>(getHeight()) / static_cast<float>(mHeightAtLoad);
    if (mAttributes.drawGrid)
    {
        PaintGrid(g);
        const float xEnd = static_cast<float>(FrequencyToX(mResponse.GetMaximumFrequency()) - mLeft) - 0.5f;
        g.setColour(mAttributes.colour);
        g.drawRoundedRectangle(static_cast<float>(mLeft), static_cast<float>(mTop), xEnd - 1.0f,
                               static_cast<float>(PlotHeight() - 1), kFrameCorner, kFrameThickness);
    }
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mAttributes.drawGlow && look != nullptr)
        look->DrawPathWithGlow(g, mCurvePath, kLineThickness * s, kGlowSize * s, mAttributes.colour);
    else
    {
        g.setColour(mAttributes.colour);
        g.strokePath(mCurvePath, juce::PathStrokeType(kLineThickness * s, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
    }
    const juce::Colour fill = GetCurrentDrawable().GetBackground().GetColour();
    const juce::Colour halfFill = fill.withAlpha(static_cast<juce::uint8>(fill.getAlpha() / 2));
    juce::ColourGradient gradient(halfFill, 0.0f, kFillBottom * static_cast<float>(getHeight()), halfFill,
                                  0.0f, kFillTop * static_cast<float>(getHeight()), false);
    gradient.addColour(0.5, fill.withAlpha(static_cast<juce::uint8>(0)));
    g.setGradientFill(gradient);
    g.fillPath(mFillPath);
    PaintHandles(g);
}

} // namespace Quenmar::JuceQuenmarLib
