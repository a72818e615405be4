#include "widgets/displays2/CurveSmallView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "log/CLog.h"

namespace Quenmar::JuceQuenmarLib
{

using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kParametersCategory = "parameters";
constexpr float kLightening = 0.71428573f;
constexpr float kQuantSpan = 48.0f;
constexpr int kQuantTable[] = {0, 16, 12, 8, 6, 4, 3, 2};
constexpr float kRemanenceRowScale = 0.0078125f; // 1 / (32 voices x 4 bytes)
constexpr float kHeadDiameter = 16.0f;
constexpr float kTrailThickness = 1.5f;
constexpr float kCurveThickness = 1.0f;
constexpr float kTrailFade = 0.8f;
constexpr float kForwardBand = 50.0f;
constexpr float kBandShift = 100.0f;
constexpr int kGradientStopSpacing = 10;

juce::uint8 Lighten(juce::uint8 channel)
{
    return static_cast<juce::uint8>(255.0f - (255.0f - static_cast<float>(channel)) * kLightening);
}
} // namespace

CurveSmallView::CurveSmallView(const std::string& name, const std::vector<int>& ids,
                               const std::vector<std::string>& roles, juce::Colour colour,
                               DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mColour(colour),
      mLightColour(Lighten(colour.getRed()), Lighten(colour.getGreen()), Lighten(colour.getBlue()),
                   colour.getAlpha())
{
    const std::pair<const char*, int*> slots[] = {{"Curve", &mCurveId},
                                                  {"Remanence", &mRemanenceId},
                                                  {"Quantization", &mQuantizationId},
                                                  {"Tracking", &mTrackingId},
                                                  {"Active", &mActiveId}};
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const std::string role = i < roles.size() ? roles[i] : std::string();
        const auto* slot = std::find_if(std::begin(slots), std::end(slots),
                                        [&](const auto& entry) { return role == entry.first; });
        if (slot == std::end(slots))
            CLog::GetInstance().Log(kParametersCategory, LogLevel::Error,
                                    "Invalid param name for curve view");
        else
            *slot->second = ids[i];
    }
}

std::unique_ptr<SmartComponent> CurveSmallView::Create(const rapidxml::xml_node<>& node,
                                                       const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<>* style = shared.GetPredefinedStyleNode(&node);
    juce::Colour colour(0xFFFFFFFFu);
    if (const auto* attribute = XMLUtils::FindAttribute("color", &node, style))
        colour = AColour::ParseColour(shared, attribute->value());
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ids;
    std::vector<std::string> roles = binding.titles;
    if (ids.empty() && binding.id != -1)
    {
        ids.push_back(binding.id);
        roles.push_back(binding.name);
    }
    return std::make_unique<CurveSmallView>(name, ids, roles, colour, shared.GetParamControllerGenerator());
}

std::vector<float> CurveSmallView::ReadFloats(int paramId) const
{
    const auto [data, size] = GetParameterController(paramId).GetDataValue();
    std::vector<float> values(data == nullptr ? 0 : size / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), data, values.size() * sizeof(float));
    return values;
}

void CurveSmallView::UpdateAfterChildrenLoading()
{
    if (mCurveId == -1)
        QUENMAR_THROW("Not curve param id for curve-small-view " + GetTitle());
    mNbPoints = static_cast<int>(GetParameterController(mCurveId).GetDataValue().second / sizeof(float));
    mHalfSpan = static_cast<float>(mNbPoints - 1) * 0.5f;
    if (mRemanenceId != -1)
        mNbTrails =
            static_cast<int>(static_cast<float>(GetParameterController(mRemanenceId).GetDataValue().second) *
                             kRemanenceRowScale);
    if (mTrackingId != -1)
    {
        mAges.assign(static_cast<std::size_t>(mNbPoints), 0);
        mPrevIndex = 0;
    }
    mInitialHeight = getHeight();
}

float CurveSmallView::Y(float value) const
{
    const float h = static_cast<float>(getHeight());
    const float y = std::trunc((1.0f - value) * h * 0.5f);
    return std::clamp(y, 0.0f, h);
}

void CurveSmallView::UpdateQuantization()
{
    mQuantSteps = 0;
    if (mQuantizationId == -1)
        return;
    const int index = GetParameterController(mQuantizationId).GetDiscreteIndex();
    if (index >= 1 && index < static_cast<int>(std::size(kQuantTable)))
        mQuantSteps = kQuantTable[index];
}

int CurveSmallView::QuantizedIndex(int i) const
{
    const float s = mQuantSteps != 0 ? kQuantSpan / static_cast<float>(mQuantSteps) : 1.0f;
    const int g = std::max(static_cast<int>(s), 1);
    const int index = static_cast<int>(static_cast<float>(i / g) * s);
    // Indices from the remanence block may point past the curve: they are kept on it.
    return std::clamp(index, 0, std::max(mNbPoints - 1, 0));
}

bool CurveSmallView::IsCurveParamDataValid() const
{
    if (mCurveId == -1)
        return false;
    const auto [data, size] = GetParameterController(mCurveId).GetDataValue();
    if (data == nullptr)
    {
        CLog::GetInstance().Log(kParametersCategory, LogLevel::Error, "Data not found for parameter");
        return false;
    }
    if (size > 3 && static_cast<int>(size / sizeof(float)) == mNbPoints)
        return true;
    CLog::GetInstance().Log(kParametersCategory, LogLevel::Error, "Data number incorrect",
                            GetParameterController(mCurveId).GetName());
    return false;
}

void CurveSmallView::UpdateViewFromModel(int /*paramId*/)
{
    UpdateQuantization();
    mCurvePath.clear();
    if (!IsCurveParamDataValid())
        return;
    const std::vector<float> curve = ReadFloats(mCurveId);
    mCurvePath.startNewSubPath(0.0f, Y(curve[0]));
    for (int i = 0; i < mNbPoints; ++i)
        mCurvePath.lineTo(static_cast<float>(i), Y(curve[static_cast<std::size_t>(QuantizedIndex(i))]));
    mCurvePath.applyTransform(
        juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mNbPoints), 1.0f));
    UpdateRemanence();
    UpdateTrackingGradient();
    repaint();
}

void CurveSmallView::UpdateRemanence()
{
    for (juce::Path& trail : mTrailPaths)
        trail.clear();
    mHeadDots.clear();
    if (mRemanenceId == -1 || mNbTrails == 0)
        return;
    if (GetParameterController(mRemanenceId).GetDataValue().first == nullptr)
    {
        CLog::GetInstance().Log(kParametersCategory, LogLevel::Error, "Data not found for parameter");
        return;
    }
    const std::vector<float> remanence = ReadFloats(mRemanenceId);
    const std::vector<float> curve = ReadFloats(mCurveId);
    mTrailPaths.resize(static_cast<std::size_t>(mNbTrails));
    const float scale =
        mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
    const float xs = static_cast<float>(getWidth()) / static_cast<float>(mNbPoints);
    const auto at = [&](int voice, int step) -> int
    {
        const std::size_t index = static_cast<std::size_t>(voice * mNbTrails + step);
        return index < remanence.size() ? static_cast<int>(remanence[index]) : 0;
    };
    const auto curveY = [&](int index) { return Y(curve[static_cast<std::size_t>(QuantizedIndex(index))]); };
    for (int j = 0; j < kVoices; ++j)
    {
        int h = at(j, 0);
        if (h == -1 || h == 0)
            continue;
        h = std::clamp(h, 0, mNbPoints - 1);
        const float radius = kHeadDiameter * 0.5f * scale;
        mHeadDots.addEllipse(static_cast<float>(h) * xs - radius, curveY(h) - radius, 2.0f * radius,
                             2.0f * radius);
        for (int l = 1; l < mNbTrails; ++l)
        {
            const int t = std::clamp(at(j, l), 0, mNbPoints - 1);
            juce::Path& trail = mTrailPaths[static_cast<std::size_t>(l)];
            if (t > h)
                trail.startNewSubPath(static_cast<float>(t), curveY(t));
            else
            {
                trail.startNewSubPath(static_cast<float>(h), curveY(h));
                for (int i = h; i >= t; --i)
                    trail.lineTo(static_cast<float>(i), curveY(i));
            }
            h = t;
        }
    }
    for (juce::Path& trail : mTrailPaths)
        trail.applyTransform(juce::AffineTransform::scale(xs, 1.0f));
}

void CurveSmallView::AdvanceTracking()
{
    if (mTrackingId == -1 || mAges.empty())
        return;
    for (int& age : mAges)
        age = std::min(age + 1, kMaxAge);
    float v = GetParameterController(mTrackingId).GetValue();
    if (v > kForwardBand)
    {
        mDirection = 1;
        v -= kBandShift;
    }
    else if (v >= -kForwardBand)
        mDirection = 0;
    else
    {
        mDirection = -1;
        v += kBandShift;
    }
    const int last = mNbPoints - 1;
    // A position beyond the bands points off the curve: it is kept on it.
    const int n = std::clamp(static_cast<int>(std::roundf((v + 1.0f) * mHalfSpan)), 0, last);
    const auto zero = [&](int from, int to)
    {
        for (int i = std::max(from, 0); i <= std::min(to, last); ++i)
            mAges[static_cast<std::size_t>(i)] = 0;
    };
    const int p = mPrevIndex;
    if (mDirection == 0)
        zero(0, last);
    else if (n == p)
        zero(p, p);
    else if (n > p)
    {
        if (mDirection == 1)
            zero(p, n);
        else
        {
            zero(0, p - 1);
            zero(n, last);
        }
    }
    else if (mDirection == -1)
        zero(n, p);
    else
    {
        zero(p, last);
        zero(0, n - 1);
    }
    mPrevIndex = n;
}

juce::uint8 CurveSmallView::AgeAlpha(int age)
{
    if (static_cast<float>(age) * 0.01f >= 1.0f)
        return 0;
    if (age <= 0)
        return 255;
    return static_cast<juce::uint8>(std::lround(255.0f - 2.55f * static_cast<float>(age)));
}

void CurveSmallView::UpdateTrackingGradient()
{
    if (mTrackingId == -1 || mAges.empty())
        return;
    if (mActiveId != -1)
    {
        mActive = GetParameterController(mActiveId).GetValue() > 0.0f;
        if (!mActive)
            return;
    }
    AdvanceTracking();
    const float w = static_cast<float>(getWidth());
    const auto colourOf = [&](int age) { return mColour.withAlpha(AgeAlpha(age)); };
    const auto stop = [&](int i, int age)
    { mTrackingGradient.addColour(static_cast<double>(i) / mNbPoints, colourOf(age)); };
    mTrackingGradient =
        juce::ColourGradient(colourOf(mAges.front()), 0.0f, 0.0f, colourOf(mAges.back()), w, 0.0f, false);
    bool marked = false;
    int counter = 0;
    if (mDirection == 1)
        for (int i = 0; i + 1 < mNbPoints; ++i)
        {
            const int a = mAges[static_cast<std::size_t>(i)];
            const int b = mAges[static_cast<std::size_t>(i + 1)];
            if (!marked && b < a)
            {
                stop(i, a);
                marked = true;
                counter = 0;
            }
            else if (counter > kGradientStopSpacing && b < a)
            {
                stop(i, b);
                counter = 0;
            }
            if (b > a)
            {
                stop(i, a);
                stop(i + 1, b);
                marked = false;
                counter = 0;
            }
            ++counter;
        }
    else if (mDirection == -1)
        for (int m = mNbPoints - 1; m >= 1; --m)
        {
            const int a = mAges[static_cast<std::size_t>(m - 1)];
            const int b = mAges[static_cast<std::size_t>(m)];
            if (!marked && a < b)
            {
                stop(m, b);
                marked = true;
                counter = 0;
            }
            else if (counter > kGradientStopSpacing && a < b)
            {
                stop(m, a);
                counter = 0;
            }
            if (a > b)
            {
                stop(m, b);
                stop(m - 1, a);
                marked = false;
                counter = 0;
            }
            ++counter;
        }
    else
        mTrackingGradient = juce::ColourGradient(mColour, 0.0f, 0.0f, mColour, w, 0.0f, false);
}

void CurveSmallView::StrokeTrails(juce::Graphics& g, const juce::PathStrokeType& stroke) const
{
    if (mRemanenceId == -1)
        return;
    int alpha = 255;
    for (const juce::Path& trail : mTrailPaths)
    {
        g.setColour(mLightColour.withAlpha(static_cast<juce::uint8>(alpha)));
        g.strokePath(trail, stroke);
        alpha = std::min(255, static_cast<int>(std::lround(static_cast<float>(alpha) * kTrailFade)));
    }
}

void CurveSmallView::PaintBackground(juce::Graphics& g)
{
    StrokeTrails(
        g, juce::PathStrokeType(kTrailThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (mTrackingId == -1)
    {
        g.setColour(mColour);
        g.strokePath(mCurvePath, juce::PathStrokeType(kCurveThickness));
    }
    else if (mActive)
    {
        g.setGradientFill(mTrackingGradient);
        g.strokePath(mCurvePath, juce::PathStrokeType(kCurveThickness));
    }
}

} // namespace Quenmar::JuceQuenmarLib
