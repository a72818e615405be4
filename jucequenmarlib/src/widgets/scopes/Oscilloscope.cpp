#include "widgets/scopes/Oscilloscope.h"
#include "stlutils/NumberText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "Utils/XMLUtils.h"
#include "error/CException.h"
#include "processor/IFeedbackStreamReader.h"
#include "widgets/FeedbackStreamAccess.h"
#include "widgets/ParameterWidgetBinding.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::size_t kStreamPosition = 0;
constexpr std::size_t kFrequenciesPosition = 1;
constexpr std::size_t kBoundParameters = 2;
/// Below this magnitude a sample counts as zero when choosing the trigger level.
constexpr float kNearZero = 0.001f;
/// A misfit under this share of the longest period leaves it unchanged.
constexpr float kMisfitTolerance = 0.05f;
constexpr float kMergeSteps = 20.0f;
constexpr double kNanosToSeconds = 1e-9;
/// The most a read asks for: more than a stream's ring ever holds.
constexpr double kMaxReadSeconds = 1.0;
constexpr int kTextLeft = 10;
constexpr int kRateTextTop = 10;
constexpr int kPeriodTextTop = 40;
constexpr int kTextWidth = 300;
constexpr int kTextHeight = 30;
constexpr float kWaveThickness = 2.0f;

std::int64_t NowNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int PeriodSamplesOf(float seconds, float rate)
{
    return static_cast<int>(std::floor(seconds * rate));
}

int ThresholdOf(int periodSamples)
{
    return 2 * periodSamples + 4;
}

/// Drops every later period that divides an earlier one exactly.
void RemoveDivisors(std::vector<float>& periods)
{
    for (std::size_t i = 0; i < periods.size() && periods.size() > 1; ++i)
    {
        const float p = periods[i];
        periods.erase(std::remove_if(periods.begin() + static_cast<std::ptrdiff_t>(i) + 1, periods.end(),
                                     [p](float q) { return std::fmod(p, q) == 0.0f; }),
                      periods.end());
    }
}

/// How far the longest period is from a multiple of x.
float Misfit(float longest, float x)
{
    float r = std::fmod(longest, x);
    if (r >= x / 2.0f)
        r = x - r;
    return r;
}

bool Crosses(float level, float a, float b)
{
    return level >= 0.0f ? (a < level && level <= b) : (a > level && level >= b);
}
} // namespace

// ---- Oscilloscope ----------------------------------------------------------------------------

Oscilloscope::Oscilloscope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& ids)
    : SmartComponent(name), SmartViewOwner(static_cast<SmartComponent&>(*this)),
      IViewControlled(generator, ids, this), mParamIds(ids),
      mPeriodSamples(PeriodSamplesOf(kInitialPeriodSeconds, kDefaultSampleRate)),
      mHistoryThreshold(ThresholdOf(mPeriodSamples)), mInitTimer(*this, ids.at(kStreamPosition))
{
    SetTextColour(juce::Colour(kDefaultTextColour));
    const auto& frequencies = GetParameterController(FrequenciesId());
    if (!frequencies.IsData())
        QUENMAR_THROW("[Oscilloscope] Paremeter used for frequencies data is not a data.");
    mFrequencies.assign(static_cast<std::size_t>(std::max(0, frequencies.GetDataSize())) / sizeof(float),
                        0.0f);
}

Oscilloscope::~Oscilloscope()
{
    stopTimer();
    mInitTimer.stopTimer();
}

template <class Scope>
std::unique_ptr<DeclarativeUI::SmartComponent>
Oscilloscope::Make(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto binding = DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    const std::vector<int> ids = binding.ids.empty() ? std::vector<int>{binding.id} : binding.ids;
    if (ids.size() < kBoundParameters || ids[kStreamPosition] < 0 || ids[kFrequenciesPosition] < 0)
        QUENMAR_THROW("[Oscilloscope] " + name + ": needs the stream and the frequencies parameters.");
    auto scope = std::make_unique<Scope>(name, shared.GetParamControllerGenerator(), ids);
    // The zoom belongs to this scope: its own element gives it, never its style.
    if (const auto* zoom = XMLUtils::FindAttribute("zoom", &node, nullptr))
        scope->SetZoom(StrToFloat(zoom->value()));
    ParameterWidgetBinding::Bind(node, name, shared, binding, *scope, *scope, *scope, nullptr, false);
    return scope;
}

std::unique_ptr<DeclarativeUI::SmartComponent> Oscilloscope::Create(const rapidxml::xml_node<>& node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    return Make<Oscilloscope>(node, name, shared);
}

std::unique_ptr<DeclarativeUI::SmartComponent> OpenGLOscilloscope::Create(const rapidxml::xml_node<>& node,
                                                                          const std::string& name,
                                                                          DeclarativeUI::SShared& shared)
{
    return Make<OpenGLOscilloscope>(node, name, shared);
}

void Oscilloscope::InitTimer::timerCallback()
{
    if (mOwner.HasStream())
    {
        stopTimer();
        return;
    }
    mOwner.UpdateViewFromModel(mStreamId);
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    mInitTimer.startTimer(kInitRetryMs);
    mPeriodSeconds = kInitialPeriodSeconds;
    mPeriodSamples = PeriodSamplesOf(mPeriodSeconds, mSampleRate);
}

void Oscilloscope::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mColumns.assign(static_cast<std::size_t>(std::max(0, getWidth())), 0.0f);
}

void Oscilloscope::PropagateVisibility(bool showing)
{
    if (showing)
        mForceRepaint = true;
    SmartComponent::PropagateVisibility(showing);
}

void Oscilloscope::RestartSearch()
{
    mHistoryThreshold = ThresholdOf(mPeriodSamples);
    mSearchStart = 0;
}

void Oscilloscope::BindStream()
{
    stopTimer();
    const auto stream = FeedbackStreamAccess::StreamOf(GetParameterController(StreamId()));
    if (!stream)
        return;
    mStream = *stream;
    if (mStream == nullptr)
        return;
    const float rate = mStream->GetRate();
    if (rate > 0.0f)
    {
        mHistory.clear();
        mSampleRate = rate;
        ComputePeriod();
        RestartSearch();
    }
    mLastReadTime = NowNanos();
    startTimer(kDisplayTickMs);
}

void Oscilloscope::UpdateViewFromModel(int paramId)
{
    if (paramId == StreamId())
        BindStream();
    else if (paramId == FrequenciesId())
    {
        const auto [data, size] = GetParameterController(paramId).GetDataValue();
        const std::size_t count = data == nullptr ? 0 : std::min(mFrequencies.size(), size / sizeof(float));
        if (count > 0)
            std::memcpy(mFrequencies.data(), data, count * sizeof(float));
        mFrequenciesChanged = true;
    }
}

std::optional<float> Oscilloscope::CommonPeriod(const std::vector<float>& frequencies)
{
    std::vector<float> periods;
    for (const float f : frequencies)
        if (f > 0.0f)
            periods.push_back(1.0f / f);
    if (periods.empty())
        return std::nullopt;
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    RemoveDivisors(periods);
    while (periods.size() > 1)
    {
        RemoveDivisors(periods);
        if (periods.size() == 1)
            break;
        const float longest = periods[0];
        std::sort(periods.begin() + 1, periods.end(),
                  [longest](float a, float b)
                  {
                      const float ma = Misfit(longest, a);
                      const float mb = Misfit(longest, b);
                      return ma != mb ? ma > mb : a > b;
                  });
        const float x = periods[1];
        const float k =
            std::max(0.0f, std::ceil((Misfit(longest, x) - kMisfitTolerance * longest) * kMergeSteps / x));
        periods[0] = longest + k * x;
        periods.erase(periods.begin() + 1);
    }
    return std::min(periods[0], kMaxPeriodSeconds);
}

void Oscilloscope::ComputePeriod()
{
    if (const auto period = CommonPeriod(mFrequencies))
    {
        mPeriodSeconds = *period;
        mPeriodSamples = PeriodSamplesOf(mPeriodSeconds, mSampleRate);
    }
}

float Oscilloscope::FindTrigger(const std::vector<float>& h, std::size_t searchStart)
{
    if (h.empty())
        return 0.0f;
    const auto [minIt, maxIt] = std::minmax_element(h.begin(), h.end());
    const float lo = *minIt;
    const float hi = *maxIt;
    const bool oneSided = (lo >= -kNearZero && hi >= kNearZero) || (lo < -kNearZero && hi < kNearZero);
    const float level = oneSided ? lo + (hi - lo) / 2.0f : 0.0f;
    // The crossing's fraction lies between the two samples, rising or falling.
    const auto at = [&](std::size_t i)
    { return static_cast<float>(i) + std::fabs(level - h[i]) / std::fabs(h[i + 1] - h[i]); };
    for (std::size_t i = searchStart; i + 1 < h.size(); ++i)
        if (Crosses(level, h[i], h[i + 1]))
            return at(i);
    if (h.size() > 1 && Crosses(level, h[0], h[1]))
        return at(0);
    return 0.0f;
}

void Oscilloscope::ReadStream(std::int64_t nowNanos)
{
    if (mFrequenciesChanged && isShowing())
    {
        ComputePeriod();
        RestartSearch();
        mFrequenciesChanged = false;
    }
    if (mStream == nullptr)
        return;
    // The whole elapsed time, however long the thread was held up.
    const std::int64_t elapsed = nowNanos - mLastReadTime;
    if (elapsed <= 0)
        return;
    mLastReadTime = nowNanos;
    // After a long stall (a machine woken from sleep) the elapsed time would
    // ask for hours of samples: a buffer of gigabytes, or more than an int holds.
    mSamplesRead = static_cast<int>(std::min(static_cast<double>(elapsed) * kNanosToSeconds * mSampleRate,
                                             kMaxReadSeconds * mSampleRate));
    if (mSamplesRead <= 0)
        return;
    mScratch.resize(static_cast<std::size_t>(mSamplesRead));
    const std::size_t received =
        FeedbackStreamAccess::Read(*mStream, mScratch.data(), static_cast<std::size_t>(mSamplesRead));
    if (received > 0)
    {
        mHistory.insert(mHistory.end(), mScratch.begin(),
                        mScratch.begin() + static_cast<std::ptrdiff_t>(received));
        mSamplesRead = static_cast<int>(received);
    }
}

void Oscilloscope::timerCallback()
{
    Tick(NowNanos());
}

void Oscilloscope::Tick(std::int64_t nowNanos)
{
    if (mCompactPending)
    {
        const auto trimmed = static_cast<std::size_t>(
            std::max(static_cast<int>(mTriggerPosition) + mPeriodSamples, mSamplesRead));
        mHistory.erase(mHistory.begin(),
                       mHistory.begin() + static_cast<std::ptrdiff_t>(std::min(trimmed, mHistory.size())));
        mCompactPending = false;
    }
    ReadStream(nowNanos);
    if (mHistory.size() <= static_cast<std::size_t>(std::max(0, mHistoryThreshold)))
        return;
    const bool allSilent = std::all_of(mHistory.begin(), mHistory.end(), [](float s) { return s == 0.0f; });
    if (isShowing() && mPeriodSamples > 0)
    {
        mTriggerPosition = FindTrigger(mHistory, static_cast<std::size_t>(mSearchStart));
        if (static_cast<float>(mHistory.size()) < mTriggerPosition + static_cast<float>(mPeriodSamples))
            return;
        if (mSamplesRead > mPeriodSamples)
        {
            const float periods =
                std::ceil(static_cast<float>(mSamplesRead) / static_cast<float>(mPeriodSamples));
            const auto next =
                static_cast<std::int64_t>(std::floor(periods * static_cast<float>(mPeriodSamples) -
                                                     static_cast<float>(mSamplesRead) + mTriggerPosition));
            mSearchStart = static_cast<std::uint64_t>(next) % static_cast<std::uint64_t>(mPeriodSamples);
        }
        else
            mSearchStart = 0;
        if (!(allSilent && mLastAllSilent && !mForceRepaint))
        {
            Resample(mTriggerPosition);
            repaint();
            mForceRepaint = false;
            OnPicture();
        }
    }
    mLastAllSilent = allSilent;
    mCompactPending = true;
}

void Oscilloscope::Resample(float start)
{
    const std::size_t width = mColumns.size();
    if (width < 1)
        return;
    const float end = static_cast<float>(mPeriodSamples) + mTriggerPosition;
    const auto sample = [&](std::int64_t i)
    {
        if (i < 0 || static_cast<float>(i) >= end || static_cast<std::size_t>(i) >= mHistory.size())
            return 0.0f;
        return mHistory[static_cast<std::size_t>(i)];
    };
    const float step = static_cast<float>(mPeriodSamples) / static_cast<float>(width);
    float x = start;
    for (float& column : mColumns)
    {
        const auto i = static_cast<std::int64_t>(std::floor(x));
        const float t = x - static_cast<float>(i);
        const float ym1 = sample(i - 1);
        const float y0 = sample(i);
        const float y1 = sample(i + 1);
        const float y2 = sample(i + 2);
        const float c1 = (y1 - ym1) * 0.5f;
        const float c2 = (ym1 + y1) * 0.5f - y0;
        const float c3 = (y1 - y0) * 4.5f - (y2 - ym1) * 1.5f;
        const float c4 = (y2 - ym1) * 2.5f - (y1 - y0) * 7.5f;
        const float c5 = (y1 - y0) * 3.0f + ym1 - y2;
        column = ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + y0;
        x += step;
    }
}

void Oscilloscope::PaintBackground(juce::Graphics& g)
{
    SmartComponent::PaintBackground(g);
    g.setColour(GetTextPart().GetColour());
    g.drawText("Sample rate : " + FormatFixed(mSampleRate, kFixedDecimals) + " Hz",
               juce::Rectangle<int>(kTextLeft, kRateTextTop, kTextWidth, kTextHeight),
               juce::Justification::topLeft, true);
    g.drawText("Period : " + FormatFixed(mPeriodSeconds, kFixedDecimals) + " s",
               juce::Rectangle<int>(kTextLeft, kPeriodTextTop, kTextWidth, kTextHeight),
               juce::Justification::topLeft, true);
    const int width = static_cast<int>(mColumns.size());
    if (width < 1)
        return;
    const int h = getHeight() / 2;
    juce::Path wave;
    wave.startNewSubPath(0.0f, static_cast<float>(h));
    for (int i = 0; i + 1 < width; ++i)
        wave.lineTo(static_cast<float>(i),
                    static_cast<float>(h - static_cast<int>(static_cast<float>(h) *
                                                            mColumns[static_cast<std::size_t>(i)] * mZoom)));
    g.setColour(juce::Colour(kWaveColour));
    g.strokePath(wave, juce::PathStrokeType(kWaveThickness));
}

} // namespace Quenmar::JuceQuenmarLib
