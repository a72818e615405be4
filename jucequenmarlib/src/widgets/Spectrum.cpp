#include "widgets/Spectrum.h"
#include "widgets/FeedbackStreamAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <juce_opengl/juce_opengl.h>

#include "Analysis/RealFftSetup.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "DeclarativeCore/ShownOnScreen.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "graphics/AColour.h"
#include "graphics/OpenGL/IFilterScreen.h"
#include "graphics/OpenGL/PixelSpaceGL.h"
#include "processor/IFeedbackStreamReader.h"
#include "Utils/Guarded.h"

namespace Quenmar::JuceQuenmarLib
{

using namespace juce::gl;
using DeclarativeUI::SmartComponent;

namespace
{

constexpr float kUnbounded = std::numeric_limits<float>::max();
/// The empty dB range of the auto-scale: no data seen yet.
constexpr float kEmptyMin = 3.4028235e38f;
constexpr float kEmptyMax = -3.4028235e38f;
constexpr float kAutoScaleFloor = -280.0f;
constexpr float kAutoScaleCeiling = 36.0f;
constexpr float kEmptyGridTop = -180.0f;
constexpr float kEmptyGridBottom = -220.0f;
constexpr float kTopFrequency = 22050.0f;
constexpr float kReferenceRate = 44100.0f;
constexpr float kTwoPi = 6.28318548f;
/// The smoothing reaches about 89 % of a step after the averaging time.
constexpr float kSmoothingSpeed = 2.2f;
constexpr float kTextFontSize = 12.0f;
constexpr float kLabelBoxWidth = 100.0f;
constexpr unsigned kMaxWindowSize = 1u << 20;
constexpr unsigned kMaxStreams = 64;
const juce::Colour kDefaultSpectrumColour{0xFFFFE4C4u};

const char* const kModeTexts[] = {"curve", "gradient", "plain-curve", "curve-gradient",
                                  "plain-curve-outlined"};

/// log10 with the exponent split off and a cubic on the mantissa: accurate to
/// about 1e-3, which is far below a pixel on either axis.
float FastLog10(float value)
{
    int exponent = 0;
    const float mantissa = std::frexp(value, &exponent) * 2.0f; // in [1, 2)
    const float u = mantissa - 1.0f;
    return static_cast<float>(exponent - 1) * 0.30103f +
           ((0.049381733f * u - 0.18264623f) * u + 0.4342945f) * u;
}

/// n values from a to b, evenly spaced (linear) or evenly spaced in log10 (logarithmic).
void FillSpacedValues(float a, float b, bool logarithmic, std::size_t n, float* out)
{
    if (n == 0)
        return;
    if (!logarithmic)
    {
        out[0] = a;
        const float step = n < 2 ? 0.0f : (b - a) / static_cast<float>(n - 1);
        for (std::size_t i = 1; i < n; ++i)
            out[i] = out[i - 1] + step;
        return;
    }
    const float la = FastLog10(a);
    out[0] = std::pow(10.0f, la);
    const float ratio = n < 2 ? 1.0f : std::pow(10.0f, (FastLog10(b) - la) / static_cast<float>(n - 1));
    for (std::size_t i = 1; i < n; ++i)
        out[i] = out[i - 1] * ratio;
}

float ToDb(float magnitude)
{
    return magnitude > 0.0f ? 20.0f * std::log10(magnitude) : Spectrum::kNoEnergyDb;
}

} // namespace

Spectrum::Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& ids, float alphaMappingOrder)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mStreamIds(ids), mAlphaMapping(alphaMappingOrder)
{
    mIsOpenGLRendered = true;
    for (const int id : mStreamIds)
    {
        const DeclarativeUI::IParameterController& controller = GetParameterController(id);
        if (!controller.IsData())
            QUENMAR_THROW("Spectrum : " + controller.GetName() + " param must be a stream data.");
    }
    RegisterSlots();
}

Spectrum::~Spectrum()
{
    stopTimer();
}

std::unique_ptr<SmartComponent> Spectrum::Create(const rapidxml::xml_node<>& node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    std::vector<int> ids = binding.ids.size() > 1 ? binding.ids : std::vector<int>{binding.id};
    if (ids.empty() || ids.front() == -1)
        QUENMAR_THROW(name + ": Stream parameter ID is mandatory.");
    if (ids.size() > kMaxStreams)
        QUENMAR_THROW(name + ": too many streams");
    const float order = XMLUtils::GetAttributeWithMax<float>("alpha-mapping-order", &node, nullptr,
                                                             shared.GetDoubleConstants(), 4.0f, kUnbounded);
    if (order == 0.0f)
        QUENMAR_THROW(name + ": Exponential mapping can't have 0 order (not defined)");
    auto spectrum = std::make_unique<Spectrum>(name, shared.GetParamControllerGenerator(), ids, order);
    spectrum->ReadXmlAttributes(node, shared, ids.size());
    return spectrum;
}

void Spectrum::ReadXmlAttributes(const rapidxml::xml_node<>& node, DeclarativeUI::SShared& shared,
                                 std::size_t streamCount)
{
    const std::string name = getName().toStdString();
    const auto& constants = shared.GetDoubleConstants();
    const auto boolean = [&](const char* attribute, bool fallback)
    { return XMLUtils::GetBoolAttribute(attribute, &node, nullptr, fallback, constants); };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttributeWithMax<float>(attribute, &node, nullptr, constants, fallback,
                                                    kUnbounded);
    };
    const auto colour = [&](const std::string& attribute, juce::Colour fallback)
    {
        const auto* found = XMLUtils::FindAttribute(attribute, &node, nullptr);
        return found == nullptr ? fallback : AColour::ParseColour(shared, found->value());
    };

    const std::size_t s = streamCount;
    mDb.assign(s, std::vector<float>(mPointCount, kNoEnergyDb));
    mFrames.assign(s, std::vector<float>(2 * mFftSize, 0.0f));
    mOverlaps.assign(s, {});
    mSmoothed.assign(s, std::vector<float>(mPointCount, 0.0f));
    mWritePositions.assign(s, 0);
    mBound.assign(s, nullptr);
    mStroke.assign(s, {});
    mFill.assign(s, {});
    mCurvePoints.assign(s, Points(mPointCount));
    mGradientPoints.assign(s, Points(mPointCount));
    mHasData.assign(s, false);

    mDisplayed.assign(s, boolean("display-spectrum", true));
    mColours.assign(s, kDefaultSpectrumColour);
    mOutlineColours.assign(s, kDefaultSpectrumColour);
    for (std::size_t k = 0; k < s; ++k)
    {
        const std::string suffix = s >= 2 ? "-" + std::to_string(k + 1) : "";
        mColours[k] = colour("spectrum-color" + suffix, kDefaultSpectrumColour);
        mOutlineColours[k] = colour("spectrum-outline-color" + suffix, kDefaultSpectrumColour);
    }
    mGridColour = colour("grid-color", juce::Colour(0xFF4F4F4Fu));
    mGridHighlightColour = colour("grid-highlight-color", juce::Colour(0xFF717171u));
    mBoldLinesColour = colour("bold-lines-highlight-color", mGridHighlightColour);
    mAmplitudeLabelsColour = colour("amplitude-labels-color", mGridHighlightColour);

    const unsigned window = XMLUtils::GetAttributeWithMax<unsigned>("window-size-samples", &node, nullptr,
                                                                    constants, 16384u, kMaxWindowSize);
    if (window == 0 || (window & (window - 1)) != 0)
        QUENMAR_THROW(name + ": Parameter window-size-samples must be a power of two.");
    mWindowSize = window;
    mFftSize = window;

    mDbAutoScale = boolean("db-auto-scale", false);
    if (mDbAutoScale)
        RestartAutoScale();
    else
    {
        mMinDb = number("min-db", -160.0f);
        mMaxDb = number("max-db", 0.0f);
    }
    mExpAlphaMapping = boolean("want-exp-alpha-mapping", false);

    const std::string axis = XMLUtils::GetStringAttribute("frequency-axis", &node, nullptr, "log");
    if (axis == "log")
        mAxis = SpectrumFrequencyAxis::kLogarithmic;
    else if (axis == "lin")
        mAxis = SpectrumFrequencyAxis::kLinear;
    else
        QUENMAR_THROW(name + ": Parameter frequency-axis has unknown value: " + axis +
                      ". Can only be log or lin");

    mOverlapFactor = number("overlap-factor", -1.0f);
    mHopSizeMs = number("hop-size-ms", -1.0f);
    if (mOverlapFactor > 0.0f && mHopSizeMs > 0.0f)
        QUENMAR_THROW(name + ": hop-size and overlap-factor are exclusive.");
    mPaddingRatio = number("padding-ratio", 0.0f);

    const std::string mode = XMLUtils::GetStringAttribute("display-mode", &node, nullptr, "curve");
    const auto found = std::find(std::begin(kModeTexts), std::end(kModeTexts), mode);
    if (found == std::end(kModeTexts))
    {
        std::string accepted;
        const std::size_t count = std::size(kModeTexts);
        for (std::size_t i = 0; i < count; ++i)
            accepted += (i == 0 ? "" : (i + 1 == count ? " or " : ", ")) + std::string(kModeTexts[i]);
        QUENMAR_THROW(name + ": Parameter display-mode has unknown value: " + mode + ". Can only be " +
                      accepted);
    }
    mMode = static_cast<SpectrumDisplayMode>(found - std::begin(kModeTexts));

    mFillPrettyAlpha = boolean("fill-pretty-alpha", false);
    mFrequencyLabels = boolean("display-frequency-labels", true);
    mVerticalLines = boolean("display-vertical-lines", true);
    mAmplitudeLabels = boolean("display-amplitude-labels", true);
    mLabelsOnTop = boolean("frequency-labels-on-top", true);
    mFlipCurve = boolean("flip-curve", false);
    mMinFrequency = std::max(1.0f, number("min-frequency", 1.0f));
    const int interval = XMLUtils::GetAttributeWithMax<int>("db-lines-interval", &node, nullptr, constants,
                                                            12, std::numeric_limits<int>::max());
    if (interval <= 0)
        QUENMAR_THROW(name + ": Attribute db-lines-interval has value: " + std::to_string(interval) +
                      ". Should be > 0");
    mDbLinesInterval = interval;
    mClipCurve = boolean("clip-curve-in-bounds", true);
    mMaxFrequency = std::min(kTopFrequency, number("max-frequency", kTopFrequency));
    mAverageMs = number("time-avg-ms", 70.0f);
    mPullPeriodMs =
        std::max(1, XMLUtils::GetAttributeWithMax<int>("pull-period-ms", &node, nullptr, constants, 10,
                                                       std::numeric_limits<int>::max()));
    mCurveThickness = number("spectrum-curve-thickness", 4.0f);
    mWindowFollowsRate = boolean("window-size-follows-sample-rate", false);
    mTiltAmount = number("tilt-amount", 0.0f);
    mTiltCentre = number("tilt-center-frequency", 1000.0f);
}

void Spectrum::RegisterSlots()
{
    const auto parse = [](const std::string& text)
    { return AColour::ParseHexOrNamedColour(text).value_or(juce::Colour()); };
    RegisterSlot<const std::string&>(
        "SetSpectrumColor", std::function<void(const std::string&)>(
                                [this, parse](const std::string& text)
                                { Guarded("SetSpectrumColor", [&] { SetSpectrumColour(parse(text)); }); }));
    RegisterSlot<const std::string&, int>("SetSpectrumColorForIndex",
                                          std::function<void(const std::string&, int)>(
                                              [this, parse](const std::string& text, int index) {
                                                  Guarded("SetSpectrumColorForIndex", [&]
                                                          { SetSpectrumColourForIndex(parse(text), index); });
                                              }));
    RegisterSlot<const std::string&, int>("SetSpectrumOutlineColorForIndex",
                                          std::function<void(const std::string&, int)>(
                                              [this, parse](const std::string& text, int index) {
                                                  Guarded("SetSpectrumOutlineColorForIndex", [&]
                                                          { SetOutlineColourForIndex(parse(text), index); });
                                              }));
    RegisterSlot<int, int>("DisplaySpectrum",
                           std::function<void(int, int)>(
                               [this](int index, int show)
                               { Guarded("DisplaySpectrum", [&] { DisplaySpectrum(index, show > 0); }); }));
    RegisterSlot<int, int>(
        "SetdBScale", std::function<void(int, int)>(
                          [this](int minDb, int maxDb) {
                              Guarded("SetdBScale", [&]
                                      { SetDbScale(static_cast<float>(minDb), static_cast<float>(maxDb)); });
                          }));
}

// ---- Slots ----------------------------------------------------------------------------------

void Spectrum::SetSpectrumColour(juce::Colour colour)
{
    std::fill(mColours.begin(), mColours.end(), colour);
    RepaintRenderCache();
}

void Spectrum::SetSpectrumColourForIndex(juce::Colour colour, int index)
{
    if (index < 1 || static_cast<std::size_t>(index) > GetStreamCount())
        return;
    mColours[static_cast<std::size_t>(index - 1)] = colour;
    RepaintRenderCache();
}

void Spectrum::SetOutlineColourForIndex(juce::Colour colour, int index)
{
    if (index < 1 || static_cast<std::size_t>(index) > GetStreamCount())
        return;
    mOutlineColours[static_cast<std::size_t>(index - 1)] = colour;
    RepaintRenderCache();
}

void Spectrum::DisplaySpectrum(int index, bool show)
{
    if (index < 1 || static_cast<std::size_t>(index) > GetStreamCount())
        return;
    const auto k = static_cast<std::size_t>(index - 1);
    // A stream shown again starts from silence rather than from what it
    // showed before it was hidden.
    if (show && !mDisplayed[k])
        std::fill(mSmoothed[k].begin(), mSmoothed[k].end(), 0.0f);
    mDisplayed[k] = show;
    RepaintRenderCache();
}

void Spectrum::SetDbScale(float minDb, float maxDb)
{
    mMinDb = minDb;
    mMaxDb = maxDb;
    repaint();
}

// ---- Binding and analysis -------------------------------------------------------------------

void Spectrum::UpdateViewFromModel(int paramId)
{
    const auto position = std::find(mStreamIds.begin(), mStreamIds.end(), paramId);
    if (position == mStreamIds.end())
        return;
    const auto k = static_cast<std::size_t>(position - mStreamIds.begin());
    stopTimer();
    const std::optional<IFeedbackStreamReader*> stream =
        FeedbackStreamAccess::StreamOf(GetParameterController(paramId));
    if (!stream)
        return;
    mBound[k] = *stream;
    if (mBound[k] != nullptr && mBound[k]->GetRate() != mRate)
        SetSampleRate(mBound[k]->GetRate());
    startTimer(mPullPeriodMs);
}

void Spectrum::UpdateAfterChildrenLoading()
{
    for (const int id : mStreamIds)
        UpdateViewFromModel(id);
}

void Spectrum::InitAfterAllGUILoaded()
{
    startTimer(mPullPeriodMs);
}

void Spectrum::SetSampleRate(float rate)
{
    if (!(rate > 0.0f))
        return;
    mRate = rate;
    std::size_t size = mWindowSize;
    if (mWindowFollowsRate)
    {
        const long k = std::lround(std::log2(rate / kReferenceRate));
        if (k >= 1)
            size <<= static_cast<unsigned>(k);
    }
    if (size != mFftSize || mFft == nullptr)
    {
        mFft = std::make_unique<RealFftSetup>(size);
        mFftSize = size;
    }
    mFftInput.assign(mFftSize, 0.0f);
    mFftOutput.assign(mFft->OutputSize(), 0.0f);
    mReadBuffer.resize(mFftSize);
    for (auto& frame : mFrames)
        frame.resize(2 * mFftSize, 0.0f);
    for (std::size_t& position : mWritePositions)
        position = std::min(position, mFftSize);

    mWindow.resize(mFftSize);
    double sum = 0.0;
    for (std::size_t i = 0; i < mFftSize; ++i)
    {
        mWindow[i] =
            0.5f - 0.5f * std::cos(static_cast<float>(i) * kTwoPi / static_cast<float>(mFftSize - 1));
        sum += mWindow[i];
    }
    mWindowGain = static_cast<float>(static_cast<double>(mFftSize) / sum);

    if (mOverlapFactor > 0.0f)
        mHop = static_cast<std::size_t>(static_cast<float>(mFftSize) / mOverlapFactor);
    else if (mHopSizeMs > 0.0f)
        mHop = std::min(mFftSize, static_cast<std::size_t>(mHopSizeMs * 0.001f * rate));
    else
        mHop = mFftSize / 2;
    mHop = std::clamp<std::size_t>(mHop, 1, mFftSize);
    for (auto& overlap : mOverlaps)
        overlap.assign(mFftSize - mHop, 0.0f);
    BuildFrequencyAxis();
}

float Spectrum::FramePeriodMs() const
{
    if (mHopSizeMs > 0.0f)
        return mHopSizeMs;
    return static_cast<float>(mHop) / mRate * 1000.0f;
}

void Spectrum::BuildFrequencyAxis()
{
    const std::size_t p = mPointCount;
    const bool log = mAxis == SpectrumFrequencyAxis::kLogarithmic;
    mAlpha = 1.0f - std::exp(-kSmoothingSpeed * FramePeriodMs() / std::max(mAverageMs, 1e-3f));
    mBinCount = mFftSize / 2;
    mBinWidth = (mRate / 2.0f) / static_cast<float>(mBinCount);
    const float fTop = mRate / 2.0f - std::ceil(mBinWidth);
    const float fHi = std::min(mMaxFrequency, fTop);
    const float fLo = mMinFrequency;
    mMagnitudes.assign(mBinCount, 0.0f);
    mPointPeaks.assign(p, 0.0f);
    mPointFrequencies.assign(p, 0.0f);
    FillSpacedValues(fLo, fHi, log, p, mPointFrequencies.data());

    mBinEdges.assign(p + 1, 0.0f);
    if (p > 0)
    {
        const float t = log ? FastLog10(fHi / fLo) / static_cast<float>(p) / 2.0f
                            : (fHi - fLo) / static_cast<float>(std::max<std::size_t>(p, 2) - 1) / 2.0f;
        float lo = log ? fLo / std::pow(10.0f, t) : fLo - t;
        float hi = log ? fHi * std::pow(10.0f, t) : fHi + t;
        std::size_t first = 0;
        std::size_t count = p + 1;
        if (lo < 0.0f)
        {
            mBinEdges[0] = 0.0f;
            lo = fLo + t;
            first = 1;
            --count;
        }
        if (hi > fTop)
        {
            mBinEdges[p] = fTop;
            hi = log ? fHi / std::pow(10.0f, t) : fHi - t;
            --count;
        }
        FillSpacedValues(lo, hi, log, count, mBinEdges.data() + first);
    }

    mTiltGains.assign(p, 1.0f);
    if (mTiltAmount != 0.0f)
        for (std::size_t j = 0; j < p; ++j)
            mTiltGains[j] =
                std::pow(10.0f, mTiltAmount * 0.05f * std::log2(mPointFrequencies[j] / mTiltCentre));

    mLinePositions.clear();
    mLineWeights.clear();
    mLabelPositions.clear();
    mLabelTexts.clear();
    if (log)
        BuildLogGraduations(fLo, fHi);
    else
        BuildLinearGraduations(fLo, fHi);
}

void Spectrum::BuildLogGraduations(float fLo, float fHi)
{
    const float span = FastLog10(fHi / fLo);
    const auto x = [&](float f) { return FastLog10(f / fLo) * static_cast<float>(mPointCount - 1) / span; };
    const int lines =
        static_cast<int>(std::floor((fHi - 10000.0f) * 0.0001f) - std::ceil((fLo - 10.0f) * 0.1f) + 27.0f);
    float e = 10.0f * std::ceil(fLo * 0.1f + 0.000001f);
    float c = 100.0f;
    float d = 10.0f;
    for (int i = 0; i < lines; ++i)
    {
        if (e >= c)
        {
            e = 2.0f * c;
            c *= 10.0f;
            d *= 10.0f;
        }
        const long quotient = static_cast<long>(e / d);
        mLinePositions.push_back(x(e));
        mLineWeights.push_back(quotient == 8 || quotient == 9 ? 1.0f : 0.0f);
        e += d;
    }
    for (const float label : {100.0f, 1000.0f, 10000.0f})
    {
        mLabelPositions.push_back(x(label));
        mLabelTexts.push_back(label < 1000.0f ? std::to_string(static_cast<int>(label)) + "Hz"
                                              : std::to_string(static_cast<int>(label / 1000.0f)) + "kHz");
    }
}

void Spectrum::BuildLinearGraduations(float fLo, float fHi)
{
    const float span = fHi - fLo;
    const auto x = [&](float f) { return (f - fLo) * static_cast<float>(mPointCount) / span; };
    const int lines = static_cast<int>(std::floor(fHi * 0.001f) - std::floor(fLo * 0.001f));
    float f = 1000.0f;
    for (int i = 0; i < lines; ++i)
    {
        mLinePositions.push_back(x(f));
        mLineWeights.push_back(0.0f);
        const float next = f + 1000.0f;
        f = std::fmod(next / 1000.0f, 5.0f) < 0.5f ? f + 2000.0f : next;
    }
    const int labels = static_cast<int>(std::floor(static_cast<float>(lines) * 0.2f));
    for (int i = 1; i <= labels; ++i)
    {
        const float label = 5000.0f * static_cast<float>(i);
        mLabelPositions.push_back(x(label));
        mLabelTexts.push_back(std::to_string(static_cast<int>(label / 1000.0f)) + "kHz");
    }
}

float Spectrum::FrequencyToPosition(float frequency) const
{
    const float fTop = std::min(mRate / 2.0f - std::ceil(mBinWidth), mMaxFrequency);
    const auto last = static_cast<float>(mPointCount) - 1.0f;
    if (mAxis == SpectrumFrequencyAxis::kLogarithmic)
        return FastLog10(frequency / mMinFrequency) / FastLog10(fTop / mMinFrequency) * last;
    return (frequency - mMinFrequency) / (fTop - mMinFrequency) * last;
}

void Spectrum::SetPointCount(std::size_t count)
{
    mPointCount = count;
    for (std::size_t k = 0; k < GetStreamCount(); ++k)
    {
        mCurvePoints[k].assign(count, {});
        mGradientPoints[k].assign(count, {});
        mStroke[k].reserve(2 * count);
        mFill[k].reserve(count + 2);
        mDb[k].assign(count, kNoEnergyDb);
        mSmoothed[k].assign(count, 0.0f);
    }
}

void Spectrum::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const float points = (1.0f - 2.0f * mPaddingRatio) * static_cast<float>(getWidth());
    SetPointCount(static_cast<std::size_t>(std::max(0.0f, points)));
    SetSampleRate(mRate);
}

bool Spectrum::AllStreamsBound() const
{
    return std::all_of(mBound.begin(), mBound.end(),
                       [](const IFeedbackStreamReader* s) { return s != nullptr; });
}

void Spectrum::timerCallback()
{
    if (!DeclarativeUI::IsShownOnScreen(*this) || GetStreamCount() == 0 || !AllStreamsBound())
        return;
    if (PullAndAnalyse())
        RepaintAfterFrame();
}

bool Spectrum::PullAndAnalyse()
{
    if (mFft == nullptr || mPointCount == 0 || !AllStreamsBound())
        return false;
    bool completed = false;
    const std::size_t n = mFftSize;
    for (std::size_t k = 0; k < GetStreamCount(); ++k)
    {
        IFeedbackStreamReader& stream = *mBound[k];
        std::vector<float>& frame = mFrames[k];
        std::size_t& position = mWritePositions[k];
        for (;;)
        {
            const std::size_t readable = FeedbackStreamAccess::Available(stream);
            const std::size_t taken =
                FeedbackStreamAccess::Read(stream, frame.data() + position, std::min(readable, n - position));
            if (taken == 0)
                break;
            position += taken;
            if (position < n)
                continue;
            if (mHop < n)
                std::copy(frame.begin() + static_cast<std::ptrdiff_t>(mHop),
                          frame.begin() + static_cast<std::ptrdiff_t>(n), mOverlaps[k].begin());
            float sum = 0.0f;
            for (std::size_t i = 0; i < n; ++i)
            {
                frame[i] *= mWindow[i];
                sum += frame[i];
            }
            if (sum != 0.0f && mDisplayed[k])
            {
                std::copy_n(frame.begin(), n, mFftInput.begin());
                AnalyseFrame(k);
                mHasData[k] = true;
            }
            else if (mDisplayed[k])
                DecayStream(k);
            std::copy(mOverlaps[k].begin(), mOverlaps[k].end(), frame.begin());
            position -= mHop;
            std::fill(frame.begin() + static_cast<std::ptrdiff_t>(n), frame.end(), 0.0f);
            completed = true;
        }
    }
    return completed;
}

void Spectrum::DecayStream(std::size_t k)
{
    bool any = false;
    for (std::size_t j = 0; j < mPointCount; ++j)
    {
        mSmoothed[k][j] *= 1.0f - mAlpha;
        mDb[k][j] = ToDb(mSmoothed[k][j]);
        any = any || mDb[k][j] > kNoEnergyDb;
    }
    mHasData[k] = any;
}

void Spectrum::AnalyseFrame(std::size_t k)
{
    mFft->Forward(mFftInput.data(), mFftOutput.data());
    for (std::size_t b = 0; b < mBinCount; ++b)
        mMagnitudes[b] = std::hypot(mFftOutput[2 * b], mFftOutput[2 * b + 1]);
    const std::size_t last = mBinCount - 1;
    const auto at = [&](std::size_t b) { return mMagnitudes[std::min(b, last)]; };
    const auto interpolate = [&](float bin)
    {
        const auto b = static_cast<std::size_t>(bin);
        const float f = bin - static_cast<float>(b);
        return at(b) + f * (at(b + 1) - at(b));
    };
    const float factor = mWindowGain / static_cast<float>(mBinCount);
    for (std::size_t j = 0; j < mPointCount; ++j)
    {
        const float lo = std::max(0.0f, mBinEdges[j] / mBinWidth);
        const float hi = std::max(lo, mBinEdges[j + 1] / mBinWidth);
        float peak = std::max(interpolate(lo), interpolate(hi));
        for (auto b = static_cast<std::size_t>(lo) + 1; b <= static_cast<std::size_t>(hi); ++b)
            peak = std::max(peak, at(b));
        if (mTiltAmount != 0.0f)
            peak *= mTiltGains[j];
        mPointPeaks[j] = peak;
        float& m = mSmoothed[k][j];
        m += mAlpha * (factor * peak - m);
        mDb[k][j] = ToDb(m);
    }
}

void Spectrum::RepaintAfterFrame()
{
    if (mMode != SpectrumDisplayMode::kGradient && mAmplitudeLabels)
        repaint(0, 0, static_cast<int>(3.0f * FontSize()), getHeight());
    RepaintRenderCache();
}

void Spectrum::RestartAutoScale()
{
    mMinDb = kEmptyMin;
    mMaxDb = kEmptyMax;
}

void Spectrum::mouseDown(const juce::MouseEvent& event)
{
    SmartComponent::mouseDown(event);
    if (!mDbAutoScale)
        return;
    RestartAutoScale();
    RepaintAfterFrame();
}

// ---- Curves ---------------------------------------------------------------------------------

void Spectrum::BuildCurve(std::size_t k)
{
    const auto height = static_cast<float>(getHeight());
    for (std::size_t j = 0; j < mPointCount; ++j)
    {
        const float y = mDb[k][j];
        if (mDbAutoScale)
        {
            mMinDb = std::max(std::min(mMinDb, y), kAutoScaleFloor);
            mMaxDb = std::min(std::max(mMaxDb, y), kAutoScaleCeiling);
        }
        mCurvePoints[k][j] = {static_cast<float>(j), y};
        mGradientPoints[k][j] = {static_cast<float>(j), y};
    }
    const float range = mMaxDb - mMinDb;
    const bool curve = mMode != SpectrumDisplayMode::kGradient;
    const bool gradient =
        mMode == SpectrumDisplayMode::kGradient || mMode == SpectrumDisplayMode::kCurveGradient;
    if (curve)
    {
        for (auto& point : mCurvePoints[k])
        {
            const float y = mClipCurve ? std::clamp(point.y, mMinDb, mMaxDb) : point.y;
            point.y = range > 0.0f ? (y - mMinDb) / range * height : 0.0f;
        }
        mStroke[k].clear();
        if (mMode == SpectrumDisplayMode::kCurve || mMode == SpectrumDisplayMode::kPlainCurveOutlined)
            IFilterScreen::BuildThickLineStrip(mCurvePoints[k], mStroke[k],
                                               GetRenderScale() * mCurveThickness);
        mFill[k].clear();
        if (mMode != SpectrumDisplayMode::kCurve)
        {
            mFill[k] = mCurvePoints[k];
            mFill[k].emplace_back(static_cast<float>(mPointCount), 0.0f);
            mFill[k].emplace_back(0.0f, 0.0f);
        }
    }
    if (gradient)
        for (auto& point : mGradientPoints[k])
        {
            const float level = range > 0.0f ? (std::clamp(point.y, mMinDb, mMaxDb) - mMinDb) / range : 0.0f;
            point.y = mExpAlphaMapping ? mAlphaMapping.Map(level) : level;
        }
}

// ---- Drawing --------------------------------------------------------------------------------

float Spectrum::FontSize() const
{
    return kTextFontSize * GetComponentScale();
}

void Spectrum::GridScale(float& top, float& bottom) const
{
    if (mMinDb != kEmptyMin && mMaxDb != kEmptyMax)
    {
        top = std::min(mMaxDb, kAutoScaleCeiling);
        bottom = std::max(mMinDb, kAutoScaleFloor);
        return;
    }
    top = kEmptyGridTop;
    bottom = kEmptyGridBottom;
}

void Spectrum::RenderInOpenGL()
{
    if (FindRenderContext() == nullptr || !DeclarativeUI::IsShownOnScreen(*this))
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const PixelSpaceGL pixels(width, height, GL_STENCIL_BUFFER_BIT);
    DrawGrid(width, height, GetRenderScale());
    if (mFlipCurve)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
    }
    for (std::size_t k = 0; k < GetStreamCount(); ++k)
    {
        if (!mHasData[k] || !mDisplayed[k])
            continue;
        if (mMode != SpectrumDisplayMode::kPlainCurveOutlined && mColours[k].getAlpha() == 0)
            continue;
        BuildCurve(k);
        DrawStream(k, width, height);
    }
}

void Spectrum::DrawGrid(float width, float height, float a) const
{
    const float font = FontSize();
    float top = 0.0f;
    float bottom = 0.0f;
    GridScale(top, bottom);
    const auto p = static_cast<float>(mPointCount);
    IFilterScreen::SetColourGL(mGridColour);
    if (mMode != SpectrumDisplayMode::kGradient)
    {
        const float x0 = mAmplitudeLabels ? 3.2f * font : 0.0f;
        const int first = static_cast<int>(top) - static_cast<int>(top) % mDbLinesInterval;
        for (int l = first; l > static_cast<int>(bottom); l -= mDbLinesInterval)
        {
            const float y = (static_cast<float>(l) - bottom) / (top - bottom) * height;
            if (height - y <= 1.1f * font)
                continue;
            if (mFlipCurve)
                glRectf(x0, height - y, p, height - y - a);
            else
                glRectf(x0, y, p, y + a);
        }
    }
    if (!mVerticalLines)
        return;
    const float f = mFrequencyLabels ? font : 0.0f;
    for (std::size_t i = 0; i < mLinePositions.size(); ++i)
    {
        const float x = mLinePositions[i];
        if (mLabelsOnTop)
            glRectf(x, 0.0f, x + a, height - mLineWeights[i] * f);
        else
            glRectf(x, mLineWeights[i] * f, x + a, height);
    }
    IFilterScreen::SetColourGL(mBoldLinesColour);
    for (const float x : mLabelPositions)
    {
        if (mLabelsOnTop)
            glRectf(x, 0.0f, x + 2.0f * a, height - f);
        else
            glRectf(x, f, x + 2.0f * a, height);
    }
    (void)width;
}

void Spectrum::DrawGradientColumns(std::size_t k, float height) const
{
    const juce::Colour colour = mColours[k];
    for (const auto& point : mGradientPoints[k])
    {
        IFilterScreen::SetColourGL(
            colour, std::min(255.0f, std::round(static_cast<float>(colour.getAlpha()) * point.y)));
        glRectf(point.x, 0.0f, point.x + 1.0f, height);
    }
}

void Spectrum::DrawAlphaFade(juce::Colour colour, float width, float height) const
{
    glBegin(GL_QUADS);
    IFilterScreen::SetColourGL(colour, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(width, 0.0f);
    IFilterScreen::SetColourGL(colour);
    glVertex2f(width, height);
    glVertex2f(0.0f, height);
    glEnd();
}

void Spectrum::DrawStream(std::size_t k, float width, float height) const
{
    const juce::Colour colour = mColours[k];
    const auto plainCover = [&]
    {
        if (mFillPrettyAlpha)
            DrawAlphaFade(colour, width, height);
        else
        {
            IFilterScreen::SetColourGL(colour);
            glRectf(0.0f, 0.0f, width, height);
        }
    };
    switch (mMode)
    {
    case SpectrumDisplayMode::kCurve:
        IFilterScreen::SetColourGL(colour);
        IFilterScreen::DrawPointsGL(mStroke[k], GL_TRIANGLE_STRIP);
        break;
    case SpectrumDisplayMode::kGradient:
        DrawGradientColumns(k, height);
        break;
    case SpectrumDisplayMode::kCurveGradient:
        IFilterScreen::DrawInsidePolygonGL(mFill[k], [&] { DrawGradientColumns(k, height); });
        break;
    case SpectrumDisplayMode::kPlainCurve:
        IFilterScreen::DrawInsidePolygonGL(mFill[k], plainCover);
        break;
    case SpectrumDisplayMode::kPlainCurveOutlined:
        IFilterScreen::DrawInsidePolygonGL(mFill[k], plainCover);
        IFilterScreen::SetColourGL(mOutlineColours[k]);
        IFilterScreen::DrawPointsGL(mStroke[k], GL_TRIANGLE_STRIP);
        break;
    }
}

void Spectrum::PaintBackground(juce::Graphics& g)
{
    const float font = FontSize();
    const auto height = static_cast<float>(getHeight());
    g.setFont(juce::Font(font));
    if (mFrequencyLabels)
    {
        g.setColour(mGridHighlightColour);
        for (std::size_t i = 0; i < mLabelPositions.size(); ++i)
        {
            const int x = static_cast<int>(mLabelPositions[i] - kLabelBoxWidth / 2.0f);
            const int y = mLabelsOnTop ? 0 : static_cast<int>(height - 0.8f * font);
            g.drawText(mLabelTexts[i], x, y, static_cast<int>(kLabelBoxWidth), static_cast<int>(font),
                       mLabelsOnTop ? juce::Justification::centred : juce::Justification::centredBottom);
        }
    }
    if (mMode == SpectrumDisplayMode::kGradient || !mAmplitudeLabels)
        return;
    float top = 0.0f;
    float bottom = 0.0f;
    GridScale(top, bottom);
    g.setColour(mAmplitudeLabelsColour);
    const int first = static_cast<int>(top) - static_cast<int>(top) % mDbLinesInterval;
    for (int l = first; l > static_cast<int>(bottom); l -= mDbLinesInterval)
    {
        if (l == static_cast<int>(top))
            continue;
        float y = (top - static_cast<float>(l)) / (top - bottom) * height;
        if (y <= 1.1f * font)
            continue;
        y -= 0.5f * font;
        const float boxY = mFlipCurve ? height - y - font : y;
        g.drawText(std::to_string(l) + "dB", juce::Rectangle<float>(0.0f, boxY, 3.0f * font, font),
                   juce::Justification::centredRight);
    }
}

} // namespace Quenmar::JuceQuenmarLib
