#include "widgets/displays/EQSpectrum.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <juce_opengl/juce_opengl.h>

#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/ShownOnScreen.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/ColourFromHexString.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/PixelSpaceGL.h"
#include "math/mapping/ExponentialPotardMapping.h"
#include "math/mapping/RangedPotardMapping.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;

namespace
{

constexpr float kAlphaMappingOrder = 4.0f;
/// More streams or curves than any editor shows.
constexpr unsigned kMaxCount = 64;
constexpr float kUnbounded = std::numeric_limits<float>::max();
const juce::Colour kDefaultColour{0xFFFFE4C4u};
/// A feedback curve whose values average this much or more carries no data.
constexpr double kNoDataAverageDb = 60.0;
constexpr double kShelfQScale = 0.307;
constexpr double kShelfQFloor = 0.4;
constexpr double kCompensationQ = 0.70710677;
constexpr double kCompensationGain = -0.9;
constexpr double kBellQMinimum = 0.1;
constexpr double kBellQSpan = 11.9;
constexpr double kBellQOrder = 5.0;
constexpr double kGainToAmplitude = 0.025;
constexpr float kResonanceOrder = -2.26f;
constexpr double kDampingSpan = 1.9636412;
constexpr double kDampingFloor = 0.036358833;
constexpr float kSimplePointHeight = 0.8f;
constexpr float kOuterRing = 14.0f;
constexpr float kInnerRing = 8.0f;
constexpr float kRingThickness = 2.0f;
constexpr float kSelectedDisc = 16.0f;
constexpr float kPlainDisc = 9.0f;
constexpr std::size_t kStreamNameDigits = 16;
constexpr const char* kStreamName = "Spectrum Stream";

const char* const kForceEqNames[] = {"Low Shelf Frequency",  "Low Shelf Gain",  "Low Shelf Curve",
                                     "Bell Frequency",       "Bell Gain",       "Bell Q",
                                     "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
const char* const kForceFilterNames[] = {"Low Pass Frequency", "Low Pass Resonance", "High Pass Frequency",
                                         "High Pass Resonance"};
const char* const kSimpleNames[] = {"Low Pass Frequency", "High Pass Frequency"};
const char* const kEditedBandName = "Edited_Band";

/// The mode's parameter ids from the names of a force mode; the streams by their number.
template <std::size_t N>
void MatchNames(const DeclarativeUI::ParametersAttributes& binding, const char* const (&names)[N],
                bool withEditedBand, const std::string& error, EQSpectrum::Config& config)
{
    config.modeIds.assign(N, EQSpectrum::kUnbound);
    std::vector<std::pair<int, int>> streams;
    for (std::size_t i = 0; i < binding.ids.size(); ++i)
    {
        const std::string& name = binding.titles[i];
        const auto* found = std::find(std::begin(names), std::end(names), name);
        if (found != std::end(names))
            config.modeIds[static_cast<std::size_t>(found - std::begin(names))] = binding.ids[i];
        else if (withEditedBand && name == kEditedBandName)
            config.editedBandId = binding.ids[i];
        else if (name.rfind(kStreamName, 0) == 0 && name.size() > kStreamNameDigits)
        {
            int number = 0;
            const char* first = name.data() + kStreamNameDigits;
            const char* last = name.data() + name.size();
            const auto [end, code] = std::from_chars(first, last, number);
            if (code != std::errc() || end != last || number < 1)
                QUENMAR_THROW(error);
            streams.emplace_back(number, binding.ids[i]);
        }
        else
            QUENMAR_THROW(error);
    }
    std::sort(streams.begin(), streams.end());
    for (const auto& stream : streams)
        config.streamIds.push_back(stream.second);
}

} // namespace

// ---- Creation --------------------------------------------------------------------------------------

std::unique_ptr<DeclarativeUI::SmartComponent>
EQSpectrum::Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const auto& constants = shared.GetDoubleConstants();
    const auto k = XMLUtils::GetRequiredAttributeWithMax<unsigned>("nb-spectrum-streams", &node, nullptr,
                                                                   constants, name, kMaxCount);
    const std::size_t e = XMLUtils::GetPlainBoolAttribute("edited-band-param", &node, nullptr, false) ? 1 : 0;
    const std::string type = XMLUtils::GetStringAttribute("filter-curve-type", &node, nullptr, "");
    std::vector<int> ids = binding.ListOrMainId();
    const std::size_t n = ids.size();
    Config config;
    if (type == "feedback")
    {
        const auto f = XMLUtils::GetRequiredAttributeWithMax<unsigned>("nb-filter-feedbacks", &node, nullptr,
                                                                       constants, name, kMaxCount);
        if (n < static_cast<std::size_t>(k) + f + 1)
            QUENMAR_THROW(name + ": not enough stream/feedback parameters provided. nb-spectrum-streams = " +
                          std::to_string(k) + " . nb-filter-feedbacks = " + std::to_string(f));
        config.mode = EQSpectrumMode::kFeedback;
        config.streamIds.assign(ids.begin(), ids.begin() + k);
        config.feedbackIds.assign(ids.begin() + k, ids.begin() + k + f);
        config.widthId = ids.back();
    }
    else if (type == "force-eq" || type == "force-filter" || type == "simple-hp-lp")
    {
        const bool eq = type == "force-eq";
        const bool filter = type == "force-filter";
        const std::size_t needed = eq       ? k + e + kForceEqParamCount
                                   : filter ? k + e + kForceFilterParamCount
                                            : k + kSimpleParamCount;
        if (n < needed)
            QUENMAR_THROW(name + (eq ? ": not enough spectrum stream + force EQ parameters provided."
                                  : filter
                                      ? ": not enough spectrum stream + force Filter parameters provided."
                                      : ": not enough spectrum stream + Hp Lp parameters provided."));
        if (binding.titles.size() != n)
            QUENMAR_THROW(name + ": Each parameter must be named.");
        config.mode = eq       ? EQSpectrumMode::kForceEq
                      : filter ? EQSpectrumMode::kForceFilter
                               : EQSpectrumMode::kSimpleHpLp;
        if (eq)
            MatchNames(binding, kForceEqNames, e == 1, name + ": unknown parameter for force-eq mode.",
                       config);
        else if (filter)
            MatchNames(binding, kForceFilterNames, e == 1,
                       name + ": unknown parameter for force-filter mode.", config);
        else
            MatchNames(binding, kSimpleNames, false, name + ": unknown parameter for simple-hp-lp mode.",
                       config);
    }
    else
        return nullptr;
    const std::size_t streamCount = config.mode == EQSpectrumMode::kFeedback ? n : config.streamIds.size();
    auto spectrum =
        std::make_unique<EQSpectrum>(name, shared.GetParamControllerGenerator(), std::move(config));
    spectrum->ReadXmlAttributes(node, shared, streamCount);
    return spectrum;
}

EQSpectrum::EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       Config config)
    : Spectrum(name, generator, config.streamIds, kAlphaMappingOrder), mMode(config.mode),
      mFeedbackIds(std::move(config.feedbackIds)), mWidthId(config.widthId),
      mEditedBandId(config.editedBandId), mModeIds(std::move(config.modeIds))
{
    const std::size_t curves = mMode == EQSpectrumMode::kFeedback ? mFeedbackIds.size() : 1;
    mCurveDb.assign(curves, {});
    mCurveStrips.assign(curves, {});
    mCurvePoints.assign(curves, {});
    mCurveColours.assign(curves, kDefaultColour);
    mDisplayed.assign(curves, true);
    mHasData.assign(curves, mMode != EQSpectrumMode::kFeedback);
    mCurveThickness.assign(curves, 4.0f);
    mCurveFades.assign(curves, {});
    std::vector<int> bound = mFeedbackIds;
    if (mWidthId != kUnbound)
        bound.push_back(mWidthId);
    for (const int id : mModeIds)
        if (id != kUnbound)
            bound.push_back(id);
    if (mEditedBandId != kUnbound)
    {
        bound.push_back(mEditedBandId);
        mSelectedBand = 0;
    }
    if (!bound.empty())
        Init(bound);
    RegisterEqSlots();
}

EQSpectrum::~EQSpectrum() = default;

std::pair<std::size_t, std::size_t> EQSpectrum::ParsePair(const std::string& text)
{
    const auto comma = text.find(',');
    const auto number = [&](const std::string& part)
    {
        std::size_t value = 0;
        const auto [end, code] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (code != std::errc() || end != part.data() + part.size() || value < 1)
            QUENMAR_THROW("fill-between-filters: not a curve number: " + part);
        return value - 1;
    };
    if (comma == std::string::npos)
        QUENMAR_THROW("fill-between-filters: two curve numbers expected: " + text);
    return {number(text.substr(0, comma)), number(text.substr(comma + 1))};
}

void EQSpectrum::ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                   std::size_t streamCount)
{
    Spectrum::ReadXmlAttributes(node, shared, streamCount);
    const auto& constants = shared.GetDoubleConstants();
    const auto number = [&](const std::string& key, float fallback)
    { return XMLUtils::GetAttributeWithMax<float>(key, &node, nullptr, constants, fallback, kUnbounded); };
    const auto colour = [&](const std::string& key, juce::Colour fallback)
    {
        const auto* found = XMLUtils::FindAttribute(key, &node, nullptr);
        return found == nullptr ? fallback : AColour::ParseColour(shared, found->value());
    };
    const std::size_t curves = mCurveDb.size();
    const float thickness = number("filter-curve-thickness", 4.0f);
    for (std::size_t j = 0; j < curves; ++j)
    {
        const std::string suffix = curves >= 2 ? "-" + std::to_string(j + 1) : "";
        mCurveColours[j] = colour("filter-color" + suffix, kDefaultColour);
        mCurveThickness[j] = curves >= 2 ? number("filter-curve-thickness" + suffix, thickness) : thickness;
    }
    mRightClickControl = XMLUtils::GetPlainBoolAttribute("enable-right-click-control", &node, nullptr, false);
    mFilterMinDb = number("filter-min-db", mFilterMinDb);
    mFilterMaxDb = number("filter-max-db", mFilterMaxDb);
    mLegendColour = colour("filter-legend-color", mLegendColour);
    mFillColour = colour("fill-between-filters-color", mFillColour);
    mControlPointsColour = colour("filter-control-points-color", mControlPointsColour);
    mSelectedFillColour = colour("filter-control-selected-point-fill-color", mSelectedFillColour);
    mSelectedBorderColour = colour("filter-control-selected-point-border-color", mSelectedBorderColour);
    const float fadeMs = number("fill-between-filters-fadein", 0.0f);
    const float period = number("pull-period-ms", 10.0f);
    const int steps = std::max(1, static_cast<int>(fadeMs / std::max(period, 1.0f)));
    mFillFade.SetStepCount(steps);
    for (ColourFade& fade : mCurveFades)
        fade.SetStepCount(steps);
    if (const auto* pair = XMLUtils::FindAttribute("fill-between-filters", &node, nullptr))
        mFilledPairs.push_back(ParsePair(pair->value()));
    mSimpleCircles =
        XMLUtils::GetStringAttribute("point-style", &node, nullptr, "double-circle") == "simple-circle";
    mResetFrequency = XMLUtils::GetPlainBoolAttribute("reset-frequency", &node, nullptr, true);
}

void EQSpectrum::RegisterEqSlots()
{
    const std::string name = getName().toStdString();
    RegisterSlot<int, int>("DisplayFilter", std::function<void(int, int)>([this](int curve, int show)
                                                                          { DisplayFilter(curve, show); }));
    RegisterSlot<int>("SetFilterMindB", std::function<void(int)>(
                                            [this](int db)
                                            {
                                                mFilterMinDb = static_cast<float>(db);
                                                RepaintFilterScale();
                                            }));
    RegisterSlot<int>("SetFilterMaxdB", std::function<void(int)>(
                                            [this](int db)
                                            {
                                                mFilterMaxDb = static_cast<float>(db);
                                                RepaintFilterScale();
                                            }));
    RegisterSlot<const std::string&, int>(
        "FillBetweenFilters",
        std::function<void(const std::string&, int)>(
            [this, name](const std::string& pair, int show)
            { Guarded(name + " FillBetweenFilters", [&] { FillBetweenFilters(pair, show); }); }));
    RegisterSlot<const std::string&>("SetFillBetweenFiltersColor", std::function<void(const std::string&)>(
                                                                       [this](const std::string& text)
                                                                       {
                                                                           mFillColour =
                                                                               ColourFromHexString(text);
                                                                           mFillFade.FadeTo(mFillColour);
                                                                           RepaintRenderCache();
                                                                       }));
    RegisterSlot<const std::string&, int>(
        "SetFilterColor", std::function<void(const std::string&, int)>(
                              [this](const std::string& text, int curve)
                              {
                                  if (curve < 1 || static_cast<std::size_t>(curve) > mCurveColours.size())
                                      return;
                                  const auto j = static_cast<std::size_t>(curve - 1);
                                  mCurveColours[j] = ColourFromHexString(text);
                                  mCurveFades[j].FadeTo(mCurveColours[j]);
                                  RepaintRenderCache();
                              }));
    RegisterSlot<const std::string&>("SetControlPointsColor", std::function<void(const std::string&)>(
                                                                  [this](const std::string& text)
                                                                  {
                                                                      mControlPointsColour =
                                                                          ColourFromHexString(text);
                                                                      RepaintRenderCache();
                                                                  }));
    RegisterSlot<const std::string&>("SetFilterControlSelectedPointBorderColor",
                                     std::function<void(const std::string&)>(
                                         [this](const std::string& text)
                                         {
                                             mSelectedBorderColour = ColourFromHexString(text);
                                             RepaintRenderCache();
                                         }));
}

void EQSpectrum::RepaintFilterScale()
{
    // The scale's labels are painted in software, the curves in the OpenGL pass:
    // both must be redrawn.
    repaint();
    RepaintRenderCache();
}

void EQSpectrum::DisplayFilter(int curve, int show)
{
    if (curve < 1 || static_cast<std::size_t>(curve) > mDisplayed.size())
        return;
    const auto j = static_cast<std::size_t>(curve - 1);
    mDisplayed[j] = show > 0;
    if (show > 0)
        mCurveFades[j].FadeTo(mCurveColours[j]);
    else
        mCurveFades[j].Reset(mCurveColours[j].withAlpha(static_cast<std::uint8_t>(0)));
    RepaintRenderCache();
}

void EQSpectrum::FillBetweenFilters(const std::string& text, int show)
{
    const auto pair = ParsePair(text);
    const auto found = std::find_if(
        mFilledPairs.begin(), mFilledPairs.end(),
        [&](const auto& p) { return p == pair || (p.first == pair.second && p.second == pair.first); });
    if (show != 0)
    {
        if (found == mFilledPairs.end())
            mFilledPairs.push_back(pair);
        mFillFade.FadeTo(mFillColour);
    }
    else
    {
        if (found != mFilledPairs.end())
            mFilledPairs.erase(found);
        mFillFade.Reset(mFillColour.withAlpha(static_cast<std::uint8_t>(0)));
    }
    RepaintRenderCache();
}

// ---- Parameters ------------------------------------------------------------------------------------

float EQSpectrum::Normalized(int id) const
{
    return id == kUnbound ? 0.0f : GetParameterController(id).GetValue();
}

float EQSpectrum::MappedValue(int id) const
{
    if (id == kUnbound)
        return 0.0f;
    const DeclarativeUI::IParameterController& controller = GetParameterController(id);
    const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
    return mapping != nullptr ? mapping->NormalizedToValue(controller.GetValue()) : controller.GetValue();
}

void EQSpectrum::SetNormalized(int id, float value)
{
    if (id != kUnbound)
        SetParamValue(id, std::clamp(value, 0.0f, 1.0f), true);
}

void EQSpectrum::UpdateViewFromModel(int paramId)
{
    if (paramId == kUnbound)
        return;
    const auto feedback = std::find(mFeedbackIds.begin(), mFeedbackIds.end(), paramId);
    if (mMode == EQSpectrumMode::kFeedback && feedback != mFeedbackIds.end())
    {
        const auto j = static_cast<std::size_t>(feedback - mFeedbackIds.begin());
        const auto [data, size] = GetParameterController(paramId).GetDataValue();
        std::vector<float>& db = mCurveDb[j];
        db.resize(data == nullptr ? 0 : size / sizeof(float));
        if (!db.empty())
            std::memcpy(db.data(), data, db.size() * sizeof(float));
        double sum = 0.0;
        for (const float value : db)
            sum += value;
        mHasData[j] = !(sum >= kNoDataAverageDb * static_cast<double>(db.size()));
        if (mDisplayed[j])
            RepaintRenderCache();
        return;
    }
    if (paramId == mEditedBandId)
    {
        mSelectedBand = GetParameterController(paramId).GetDiscreteIndex();
        RepaintRenderCache();
        return;
    }
    if (mMode != EQSpectrumMode::kFeedback &&
        std::find(mModeIds.begin(), mModeIds.end(), paramId) != mModeIds.end())
    {
        mRecompute = true;
        RepaintRenderCache();
        return;
    }
    if (paramId == mWidthId)
        return;
    Spectrum::UpdateViewFromModel(paramId);
}

void EQSpectrum::UpdateAfterChildrenLoading()
{
    Spectrum::UpdateAfterChildrenLoading();
    for (const int id : mFeedbackIds)
        UpdateViewFromModel(id);
    UpdateViewFromModel(mEditedBandId);
    mRecompute = mMode != EQSpectrumMode::kFeedback;
}

void EQSpectrum::timerCallback()
{
    Spectrum::timerCallback();
    if (mRecompute && DeclarativeUI::IsShownOnScreen(*this))
        RecomputeCurve();
}

void EQSpectrum::LayoutChildren()
{
    Spectrum::LayoutChildren();
    const int width = getWidth();
    if (mMode == EQSpectrumMode::kFeedback && mWidthId != kUnbound)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(mWidthId);
        const MappingTools::RangedPotardMapping* mapping = controller.GetRangedMapping();
        const auto pixels = static_cast<float>(width);
        SetParamValue(mWidthId, mapping != nullptr ? mapping->ValueToNormalized(pixels) : pixels, false);
    }
    for (Points& points : mCurvePoints)
        points.resize(static_cast<std::size_t>(std::max(0, width)));
    if (mMode != EQSpectrumMode::kFeedback)
        mRecompute = true;
    for (std::size_t j = 0; j < mCurveFades.size(); ++j)
        mCurveFades[j].Reset(mCurveColours[j]);
    mFillFade.Reset(mFilledPairs.empty() ? mFillColour.withAlpha(static_cast<std::uint8_t>(0)) : mFillColour);
}

// ---- Curves ----------------------------------------------------------------------------------------

float EQSpectrum::EdgeFrequency(int x) const
{
    const std::vector<float>& edges = GetBinEdges();
    return x >= 0 && static_cast<std::size_t>(x) < edges.size() ? edges[static_cast<std::size_t>(x)] : 0.0f;
}

double EQSpectrum::BellQ(double normalized)
{
    return kBellQMinimum +
           kBellQSpan * (std::exp(kBellQOrder * normalized) - 1.0) / (std::exp(kBellQOrder) - 1.0);
}

double EQSpectrum::PeakPower(double w, double gainDb, double q)
{
    const double a = std::pow(10.0, gainDb * kGainToAmplitude);
    const double i = 1.0 / (q * q);
    const double n = (1.0 - w) * (1.0 - w);
    return (a * a * i * w + n) / (i * w / (a * a) + n);
}

double EQSpectrum::LowShelfPower(double w, double gainDb, double q)
{
    const double a = std::pow(10.0, gainDb * kGainToAmplitude);
    const double j = a * w / (q * q);
    return a * a * ((a - w) * (a - w) + j) / ((1.0 - a * w) * (1.0 - a * w) + j);
}

double EQSpectrum::HighShelfPower(double w, double gainDb, double q)
{
    const double a = std::pow(10.0, gainDb * kGainToAmplitude);
    const double j = a * w / (q * q);
    return a * a * ((1.0 - a * w) * (1.0 - a * w) + j) / ((a - w) * (a - w) + j);
}

void EQSpectrum::ComputeEqCurve(std::vector<float>& values) const
{
    const auto id = [&](ForceEqParam p) { return mModeIds[p]; };
    const double lowF = MappedValue(id(kLowShelfFrequency));
    const double lowG = MappedValue(id(kLowShelfGain));
    const double lowC = Normalized(id(kLowShelfCurve));
    const double bellF = MappedValue(id(kBellFrequency));
    const double bellG = MappedValue(id(kBellGain));
    const double bellQ = BellQ(Normalized(id(kBellQ)));
    const double highF = MappedValue(id(kHighShelfFrequency));
    const double highG = MappedValue(id(kHighShelfGain));
    const double highC = Normalized(id(kHighShelfCurve));
    const auto square = [](double f, double f0) { return (f / f0) * (f / f0); };
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double f = EdgeFrequency(static_cast<int>(i));
        const double power = LowShelfPower(square(f, lowF), lowG, kShelfQScale * lowC + kShelfQFloor) *
                             PeakPower(square(f, lowF), kCompensationGain * lowC * lowG, kCompensationQ) *
                             PeakPower(square(f, bellF), bellG, bellQ) *
                             HighShelfPower(square(f, highF), highG, kShelfQScale * highC + kShelfQFloor) *
                             PeakPower(square(f, highF), kCompensationGain * highC * highG, kCompensationQ);
        values[i] = static_cast<float>(10.0 * std::log10(power));
    }
}

void EQSpectrum::ComputeFilterCurve(std::vector<float>& values) const
{
    const MappingTools::ExponentialPotardMapping resonance(kResonanceOrder);
    const auto damping = [&](int id)
    { return (1.0 - resonance.Map(Normalized(id))) * kDampingSpan + kDampingFloor; };
    const auto range = [&](int id)
    {
        const MappingTools::RangedPotardMapping* mapping =
            id == kUnbound ? nullptr : GetParameterController(id).GetRangedMapping();
        return mapping != nullptr ? std::pair<float, float>(mapping->GetMinimum(), mapping->GetMaximum())
                                  : std::pair<float, float>(0.0f, 1.0f);
    };
    const double lowF = MappedValue(mModeIds[kLowPassFrequency]);
    const double highF = MappedValue(mModeIds[kHighPassFrequency]);
    const double lowD = damping(mModeIds[kLowPassResonance]);
    const double highD = damping(mModeIds[kHighPassResonance]);
    const bool lowOn = lowF < range(mModeIds[kLowPassFrequency]).second;
    const bool highOn = highF > range(mModeIds[kHighPassFrequency]).first;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const double f = EdgeFrequency(static_cast<int>(i));
        double db = 0.0;
        if (lowOn)
        {
            const double w = (f / lowF) * (f / lowF);
            db += 10.0 * std::log10(1.0 / ((1.0 - w) * (1.0 - w) + w * lowD * lowD));
        }
        if (highOn)
        {
            const double w = (f / highF) * (f / highF);
            db += 10.0 * std::log10(w * w / ((1.0 - w) * (1.0 - w) + w * highD * highD));
        }
        values[i] = static_cast<float>(db);
    }
}

void EQSpectrum::RecomputeCurve()
{
    mRecompute = false;
    if (mMode != EQSpectrumMode::kForceEq && mMode != EQSpectrumMode::kForceFilter)
        return;
    std::vector<float>& values = mCurveDb[0];
    values.assign(static_cast<std::size_t>(std::max(0, getWidth())), 0.0f);
    if (mMode == EQSpectrumMode::kForceEq)
        ComputeEqCurve(values);
    else
        ComputeFilterCurve(values);
    RepaintRenderCache();
}

// ---- Control points --------------------------------------------------------------------------------

int EQSpectrum::GetControlPointCount() const
{
    switch (mMode)
    {
    case EQSpectrumMode::kForceEq:
        return 3;
    case EQSpectrumMode::kForceFilter:
    case EQSpectrumMode::kSimpleHpLp:
        return 2;
    default:
        return 0;
    }
}

EQSpectrum::PointParams EQSpectrum::ParamsOfPoint(int index) const
{
    PointParams params;
    if (index < 0 || index >= GetControlPointCount())
        return params;
    const auto i = static_cast<std::size_t>(index);
    if (mMode == EQSpectrumMode::kForceEq)
        return {mModeIds[3 * i], mModeIds[3 * i + 1], mModeIds[3 * i + 2]};
    if (mMode == EQSpectrumMode::kForceFilter)
        return {mModeIds[2 * i], mModeIds[2 * i + 1], kUnbound};
    params.frequency = mModeIds[i];
    return params;
}

juce::Point<float> EQSpectrum::GetControlPointPosition(int index) const
{
    const PointParams params = ParamsOfPoint(index);
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const float x = FrequencyToPosition(MappedValue(params.frequency));
    switch (mMode)
    {
    case EQSpectrumMode::kForceEq:
        return {x, height * Normalized(params.second)};
    case EQSpectrumMode::kForceFilter:
        return {x, (Normalized(params.second) + 1.0f) * 0.5f * height};
    case EQSpectrumMode::kSimpleHpLp:
        return {x + width * GetPaddingRatio(), kSimplePointHeight * height};
    default:
        return {};
    }
}

int EQSpectrum::HitPoint(juce::Point<float> mouse) const
{
    static const int kForceEqOrder[] = {0, 1, 2};
    static const int kForceFilterOrder[] = {0, 1};
    static const int kSimpleOrder[] = {1, 0};
    const int* order = mMode == EQSpectrumMode::kForceEq       ? kForceEqOrder
                       : mMode == EQSpectrumMode::kForceFilter ? kForceFilterOrder
                                                               : kSimpleOrder;
    const float radius = kHitRadius * GetRenderScale();
    const auto height = static_cast<float>(getHeight());
    for (int k = 0; k < GetControlPointCount(); ++k)
    {
        const juce::Point<float> point = GetControlPointPosition(order[k]);
        if (mouse.getDistanceFrom({point.x, std::abs(point.y - height)}) <= radius)
            return order[k];
    }
    return kNoPoint;
}

// ---- Mouse -----------------------------------------------------------------------------------------

void EQSpectrum::mouseMove(const juce::MouseEvent& event)
{
    Spectrum::mouseMove(event);
    mLastMouse = event.getPosition();
    if (GetControlPointCount() > 0)
        RepaintRenderCache();
}

void EQSpectrum::mouseDown(const juce::MouseEvent& event)
{
    Spectrum::mouseDown(event);
    mLastMouse = event.getPosition();
    mActivePoint = mMode == EQSpectrumMode::kFeedback ? kNoPoint : HitPoint(event.position);
    if (mActivePoint != kNoPoint)
    {
        const juce::Point<float> point = GetControlPointPosition(mActivePoint);
        const auto height = static_cast<float>(getHeight());
        mGrabOffset =
            juce::Point<float>(point.x - event.position.x, height - point.y - event.position.y).toInt();
        mSelectedBand = mActivePoint;
    }
    if (mSelectedBand != kNoPoint && mEditedBandId != kUnbound)
        SetNormalized(mEditedBandId, mMode == EQSpectrumMode::kForceEq
                                         ? static_cast<float>(mSelectedBand) / 2.0f
                                         : static_cast<float>(mSelectedBand));
    RepaintRenderCache();
}

void EQSpectrum::DragPoint(const juce::MouseEvent& event)
{
    const PointParams params = ParamsOfPoint(mActivePoint);
    const int width = getWidth();
    const auto height = static_cast<float>(std::max(1, getHeight()));
    const int pad = static_cast<int>(GetPaddingRatio() * static_cast<float>(width));
    int x = event.getPosition().x + mGrabOffset.x;
    if (mMode == EQSpectrumMode::kSimpleHpLp)
        x = std::clamp(x, pad, std::max(pad, width - pad - 1)) - pad;
    else
        x = std::clamp(x, 0, std::max(0, width - 1));
    const float y = std::clamp(static_cast<float>(event.getPosition().y + mGrabOffset.y), 0.0f, height);
    const float frequency = EdgeFrequency(x);
    const auto normalizedFrequency = [&](int id, float hz)
    {
        const MappingTools::RangedPotardMapping* mapping =
            id == kUnbound ? nullptr : GetParameterController(id).GetRangedMapping();
        return mapping != nullptr ? mapping->ValueToNormalized(hz) : hz;
    };
    switch (mMode)
    {
    case EQSpectrumMode::kForceEq:
        if (event.mods.isRightButtonDown() && mRightClickControl)
            SetNormalized(params.third,
                          Normalized(params.third) +
                              static_cast<float>(event.getPosition().y - mLastMouse.y) / height);
        else
        {
            SetNormalized(params.frequency, normalizedFrequency(params.frequency, frequency));
            SetNormalized(params.second, 1.0f - y / height);
        }
        break;
    case EQSpectrumMode::kForceFilter:
        SetNormalized(params.frequency, normalizedFrequency(params.frequency, frequency));
        SetNormalized(params.second, 1.0f - y / (height / 2.0f));
        break;
    case EQSpectrumMode::kSimpleHpLp:
    {
        const float low = MappedValue(mModeIds[kSimpleLowPass]);
        const float high = MappedValue(mModeIds[kSimpleHighPass]);
        const float bounded =
            mActivePoint == kSimpleHighPass ? std::max(frequency, low) : std::min(frequency, high);
        SetNormalized(params.frequency, normalizedFrequency(params.frequency, bounded));
        break;
    }
    default:
        break;
    }
}

void EQSpectrum::mouseDrag(const juce::MouseEvent& event)
{
    if (isEnabled() && mActivePoint != kNoPoint)
        Guarded(getName().toStdString() + " drag", [&] { DragPoint(event); });
    mLastMouse = event.getPosition();
}

void EQSpectrum::mouseUp(const juce::MouseEvent& event)
{
    Spectrum::mouseUp(event);
    mLastMouse = event.getPosition();
    mActivePoint = kNoPoint;
}

void EQSpectrum::mouseDoubleClick(const juce::MouseEvent& event)
{
    const int point = mMode == EQSpectrumMode::kFeedback ? kNoPoint : HitPoint(event.position);
    if (point == kNoPoint)
        return;
    const PointParams params = ParamsOfPoint(point);
    const auto reset = [&](int id)
    {
        if (id != kUnbound)
            SetNormalized(id, GetParameterController(id).GetDefaultValue());
    };
    int target = params.frequency;
    if (mMode == EQSpectrumMode::kForceEq && event.mods.isRightButtonDown() && mRightClickControl)
        target = params.third;
    else if (mMode != EQSpectrumMode::kSimpleHpLp)
    {
        if (mResetFrequency)
            reset(params.frequency);
        target = params.second;
    }
    reset(target);
}

// ---- Drawing ---------------------------------------------------------------------------------------

void EQSpectrum::DrawCurves(float width, float height)
{
    const float range = mFilterMaxDb - mFilterMinDb;
    for (std::size_t j = 0; j < mCurveDb.size(); ++j)
    {
        const std::vector<float>& db = mCurveDb[j];
        if (db.size() != static_cast<std::size_t>(width) || !mHasData[j] ||
            (!mDisplayed[j] && !mCurveFades[j].IsFading()))
            continue;
        Points& points = mCurvePoints[j];
        points.resize(db.size());
        for (std::size_t i = 0; i < db.size(); ++i)
            points[i] = {static_cast<float>(i), (db[i] - mFilterMinDb) / range * height};
        IFilterScreen::BuildThickLineStrip(points, mCurveStrips[j], GetRenderScale() * mCurveThickness[j]);
        IFilterScreen::SetColourGL(mCurveFades[j].Step());
        IFilterScreen::DrawPointsGL(mCurveStrips[j], GL_TRIANGLE_STRIP);
    }
}

void EQSpectrum::DrawFills(float height)
{
    (void)height;
    if (mFilledPairs.empty())
        return;
    const juce::Colour colour = mFillFade.Step();
    for (const auto& [a, b] : mFilledPairs)
    {
        if (a >= mCurvePoints.size() || b >= mCurvePoints.size() || !mHasData[a] || !mHasData[b])
            continue;
        if (!(mDisplayed[a] && mDisplayed[b]) && !mFillFade.IsFading())
            continue;
        const Points& top = mCurvePoints[a];
        const Points& bottom = mCurvePoints[b];
        const std::size_t count = std::min(top.size(), bottom.size());
        IFilterScreen::SetColourGL(colour);
        glBegin(GL_QUADS);
        for (std::size_t i = 1; i < count; ++i)
        {
            glVertex2f(top[i - 1].x, top[i - 1].y);
            glVertex2f(top[i].x, top[i].y);
            glVertex2f(bottom[i].x, bottom[i].y);
            glVertex2f(bottom[i - 1].x, bottom[i - 1].y);
        }
        glEnd();
    }
}

void EQSpectrum::DrawSimpleLine(float /*height*/)
{
    const float pad = static_cast<float>(getWidth()) * GetPaddingRatio();
    const juce::Point<float> low = GetControlPointPosition(kSimpleLowPass);
    const juce::Point<float> high = GetControlPointPosition(kSimpleHighPass);
    const juce::Point<float> a{low.x - pad, 0.0f};
    const juce::Point<float> b{high.x + pad, 0.0f};
    Points line{a};
    const float lowF = MappedValue(mModeIds[kSimpleLowPass]);
    const float highF = MappedValue(mModeIds[kSimpleHighPass]);
    if (lowF > highF)
    {
        // The two slopes cross before reaching their points.
        juce::Point<float> crossing;
        juce::Line<float>(a, low).intersects(juce::Line<float>(high, b), crossing);
        line.push_back(crossing);
    }
    else
    {
        line.push_back(low);
        if (lowF != highF)
            line.push_back(high);
    }
    line.push_back(b);
    Points strip;
    IFilterScreen::BuildThickLineStrip(line, strip, GetRenderScale() * mCurveThickness[0]);
    IFilterScreen::SetColourGL(mCurveColours[0]);
    IFilterScreen::DrawPointsGL(strip, GL_TRIANGLE_STRIP);
}

void EQSpectrum::DrawControlPoints(float height) const
{
    const float scale = GetRenderScale();
    for (int i = 0; i < GetControlPointCount(); ++i)
    {
        const juce::Point<float> point = GetControlPointPosition(i);
        const juce::Point<float> mouse{static_cast<float>(mLastMouse.x),
                                       height - static_cast<float>(mLastMouse.y)};
        const bool hovered = point.getDistanceFrom(mouse) <= kHitRadius * scale;
        const bool selected = i == mSelectedBand;
        if (mSimpleCircles)
        {
            if (selected)
            {
                const juce::Colour fill =
                    hovered ? mSelectedFillColour : mSelectedFillColour.withMultipliedBrightness(0.5f);
                IFilterScreen::DrawFilledEllipseGL(point, kSelectedDisc * scale, kSelectedDisc * scale, fill);
                IFilterScreen::DrawEllipseRingGL(point, kSelectedDisc * scale, kSelectedDisc * scale,
                                                 mSelectedBorderColour, kRingThickness * scale);
            }
            else
            {
                const float r = (hovered ? kSelectedDisc : kPlainDisc) * scale;
                IFilterScreen::DrawFilledEllipseGL(point, r, r, mControlPointsColour);
            }
            continue;
        }
        if (!hovered && !selected)
        {
            IFilterScreen::DrawEllipseRingGL(point, kOuterRing * scale, kOuterRing * scale,
                                             mControlPointsColour, kRingThickness * scale);
            IFilterScreen::DrawEllipseRingGL(point, kInnerRing * scale, kInnerRing * scale,
                                             mControlPointsColour, kRingThickness * scale);
        }
        else
        {
            IFilterScreen::DrawEllipseRingGL(point, kHitRadius * scale, kHitRadius * scale,
                                             mControlPointsColour, kRingThickness * scale);
            IFilterScreen::DrawFilledEllipseGL(point, kInnerRing * scale, kInnerRing * scale,
                                               mControlPointsColour);
        }
    }
}

void EQSpectrum::RenderInOpenGL()
{
    Guarded(getName().toStdString() + " RenderInOpenGL", [this] { DrawOverlay(); });
}

void EQSpectrum::DrawOverlay()
{
    if (mRecompute)
        RecomputeCurve();
    Spectrum::RenderInOpenGL();
    if (FindRenderContext() == nullptr || !DeclarativeUI::IsShownOnScreen(*this))
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const PixelSpaceGL pixels(width, height);
    if (mMode == EQSpectrumMode::kSimpleHpLp)
        DrawSimpleLine(height);
    else
    {
        DrawCurves(width, height);
        DrawFills(height);
    }
    DrawControlPoints(height);
}

int EQSpectrum::SelectedSimpleFrequencyId() const
{
    if (mMode != EQSpectrumMode::kSimpleHpLp || mSelectedBand < 0 ||
        mSelectedBand >= static_cast<int>(kSimpleParamCount))
        return kUnbound;
    return mModeIds[static_cast<std::size_t>(mSelectedBand)];
}

void EQSpectrum::CollectParamEntries(std::vector<ParamEntry>& entries) const
{
    entries.clear();
    const int id = SelectedSimpleFrequencyId();
    if (id == kUnbound)
        return;
    const DeclarativeUI::IParameterController& controller = GetParameterController(id);
    const std::string value =
        juce::String::formatted("%.0f %s", static_cast<double>(MappedValue(id)), controller.GetUnit().c_str())
            .toStdString();
    ParamEntry entry;
    entry.paramId = id;
    entry.displayName = controller.GetName();
    entry.valueText = value;
    entry.paramName = controller.GetName();
    entries.push_back(entry);
}

void EQSpectrum::CollectParamDescriptionEntries(std::vector<ParamEntry>& entries) const
{
    entries.clear();
    const int id = SelectedSimpleFrequencyId();
    if (id == kUnbound)
        return;
    ParamEntry entry;
    entry.paramId = id;
    entry.displayName = GetParameterController(id).GetName();
    entry.paramName = entry.displayName;
    entries.push_back(entry);
}

void EQSpectrum::PaintBackground(juce::Graphics& g)
{
    Spectrum::PaintBackground(g);
    const float font = FontSize();
    const auto height = static_cast<float>(getHeight());
    const auto width = static_cast<float>(getWidth());
    const float range = mFilterMaxDb - mFilterMinDb;
    if (!(range > 0.0f))
        return;
    g.setColour(mLegendColour);
    const int step = GetDbLinesInterval();
    const int top = static_cast<int>(mFilterMaxDb);
    const int bottom = static_cast<int>(mFilterMinDb);
    const int first = top - top % step;
    for (int l = first; l > bottom; l -= step)
    {
        if (l == top)
            continue;
        float y = (mFilterMaxDb - static_cast<float>(l)) / range * height;
        if (y <= 1.1f * font)
            continue;
        y -= 0.5f * font;
        g.drawText(std::to_string(l) + "dB",
                   juce::Rectangle<float>(width - 3.0f * font, y, 3.0f * font, font),
                   juce::Justification::centredRight);
    }
}

} // namespace Quenmar::JuceQuenmarLib
