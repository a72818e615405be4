#include "widgets/panels/StatusBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "DeclarativeCore/IParameterController.h"
#include "DeclarativeCore/ParametersAttributes.h"
#include "DeclarativeCore/SShared.h"
#include "graphics/ADrawable.h"
#include "Utils/XMLUtils.h"
#include "graphics/AColour.h"
#include "widgets/ParamTooltipManager.h"

namespace Quenmar::JuceQuenmarLib
{

namespace
{
constexpr std::uint32_t kDefaultFill = 0xFFAAAAAA;
/// JUCE's progress bar foreground colour id.
constexpr int kProgressForegroundId = 0x1001a00;
// The unknown-progress sweep: a 2 s period in 100 ns ticks, a block of 40 % of the width.
constexpr std::int64_t kSweepPeriodTicks = 20000000;
constexpr std::int64_t kTicksPerMs = 10000;
constexpr double kSweepPerMs = 0.0007;
constexpr double kSweepBlock = 0.4;

std::string Percent(double value)
{
    return std::to_string(static_cast<long long>(std::llround(value * 100.0))) + "%";
}

std::int64_t SteadyTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// ---- IStatusBar -------------------------------------------------------------------------------

IStatusBar::IStatusBar(const std::string& name) : SmartComponent(name)
{
    RegisterSlot<double>("SetProgress", std::function<void(double)>(
                                            [this](double x)
                                            {
                                                mValue = x;
                                                Start(&mValue, true, "");
                                            }));
}

IStatusBar::~IStatusBar()
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
}

void IStatusBar::ReadCustomAttributes(const Node* node, const Node* style,
                                      const DeclarativeUI::SShared& shared)
{
    if (const auto* colour = XMLUtils::FindAttribute("fg-color", node, style))
        mForeground = AColour::ColourFromXmlAttribute(colour, shared);
}

juce::Colour IStatusBar::GetFillColour() const
{
    return mForeground == juce::Colour(kUnsetColour) ? juce::Colour(kDefaultFill) : mForeground;
}

// ---- StatusBar ---------------------------------------------------------------------------------

StatusBar::~StatusBar()
{
    if (mProgressComponent != nullptr)
        removeChildComponent(mProgressComponent.get());
}

void StatusBar::Start(const double* progress, bool showPercentage, const std::string& status)
{
    if (mProgressComponent != nullptr)
        Stop();
    // JUCE's bar reads the value it is given by reference.
    mProgressComponent = std::make_unique<juce::ProgressBar>(*const_cast<double*>(progress));
    if (mForeground != juce::Colour(kUnsetColour))
        mProgressComponent->setColour(kProgressForegroundId, mForeground);
    if (!showPercentage)
        mProgressComponent->setTextToDisplay(juce::String::fromUTF8(status.c_str()));
    mProgressComponent->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible(mProgressComponent.get());
}

void StatusBar::Stop()
{
    stopTimer(kHideTimer);
    if (mProgressComponent != nullptr)
    {
        removeChildComponent(mProgressComponent.get());
        mProgressComponent.reset();
    }
    if (mCloseOnHide)
        Hide();
}

void StatusBar::PaintBackground(juce::Graphics& g)
{
    DrawBackground(g);
}

void StatusBar::timerCallback(int timerId)
{
    if (timerId == kHideTimer)
        Stop();
}

// ---- IPollingStatusBar ---------------------------------------------------------------------------

void IPollingStatusBar::Start(const double* progress, bool showPercentage, const std::string& status)
{
    stopTimer(kHideTimer);
    stopTimer(kPollTimer);
    mProgress = progress;
    mRunning = true;
    mLastValue = *progress;
    mShowPercentage = showPercentage;
    if (showPercentage)
    {
        const std::string prefix =
            mConcatenatePercentAndStatus && !status.empty() ? status + ": " : std::string();
        SetText(InRange(*progress) ? prefix + Percent(*progress) : prefix);
    }
    else
        SetText(status);
    if (isVisible())
    {
        // A value of its own that is known changes only through Start again.
        if (!(progress == &mValue && InRange(*progress)))
            startTimer(kPollTimer, mPollPeriodMs);
        repaint();
    }
}

void IPollingStatusBar::Poll()
{
    if (mProgress == nullptr)
        return;
    const double value = *mProgress;
    if (value != mLastValue)
    {
        mLastValue = value;
        if (mShowPercentage && InRange(value))
            SetText((mConcatenatePercentAndStatus ? mStatusText + ": " : std::string()) + Percent(value));
        repaint();
    }
    else if (!InRange(mLastValue))
        repaint();
}

void IPollingStatusBar::timerCallback(int timerId)
{
    if (timerId == kHideTimer)
        Stop();
    else if (timerId == kPollTimer)
        Poll();
}

void IPollingStatusBar::Stop()
{
    stopTimer(kHideTimer);
    mRunning = false;
    mValue = 0.0;
    stopTimer(kPollTimer);
    if (mCloseOnHide)
        Hide();
}

void IPollingStatusBar::visibilityChanged()
{
    IStatusBar::visibilityChanged();
    if (isVisible() && mRunning)
        startTimer(kPollTimer, mPollPeriodMs);
    else
        stopTimer(kPollTimer);
}

// ---- ProgressBar --------------------------------------------------------------------------------

juce::Range<float> ProgressBar::Span(double value, float width, std::int64_t ticks)
{
    if (InRange(value))
        return {0.0f, std::min(width, static_cast<float>(value) * width)};
    const double a = static_cast<double>((ticks % kSweepPeriodTicks) / kTicksPerMs) * kSweepPerMs;
    return {std::max(0.0f, static_cast<float>((a - kSweepBlock) * width)),
            std::min(width, static_cast<float>(a * width))};
}

void ProgressBar::PaintBackground(juce::Graphics& g)
{
    if (mFullHide && !mRunning)
        return;
    DrawBackground(g);
    if (mProgress == nullptr || !mRunning)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const juce::Range<float> span = Span(*mProgress, w, SteadyTicks());
    juce::Graphics::ScopedSaveState state(g);
    if (GetRoundedCorners() != 0)
    {
        const int corners = GetRoundedCorners();
        // A side flag curves both corners of that side.
        const bool top = (corners & ADrawable::kTop) != 0;
        const bool bottom = (corners & ADrawable::kBottom) != 0;
        const bool left = (corners & ADrawable::kLeft) != 0;
        const bool right = (corners & ADrawable::kRight) != 0;
        const float size = GetRoundedCornersSize();
        juce::Path clip;
        clip.addRoundedRectangle(0.0f, 0.0f, w, h, size, size, top || left, top || right, bottom || left,
                                 bottom || right);
        g.reduceClipRegion(clip);
    }
    g.setColour(GetFillColour());
    g.fillRect(juce::Rectangle<float>(span.getStart(), 0.0f, span.getLength(), h));
    DrawText(g);
}

// ---- CircularStatusBar ---------------------------------------------------------------------------

void CircularStatusBar::PaintBackground(juce::Graphics& g)
{
    DrawBackground(g);
    if (mProgress == nullptr || !mRunning)
        return;
    const double value = *mProgress;
    if (!InRange(value))
    {
        DrawText(g);
        return;
    }
    const float scale = GetComponentScale();
    juce::Path arc;
    arc.addCentredArc(static_cast<float>(getWidth()) * 0.5f, static_cast<float>(getHeight()) * 0.5f,
                      scale * mRadius, scale * mRadius, 0.0f, 0.0f,
                      static_cast<float>(value * juce::MathConstants<double>::twoPi), true);
    g.setColour(GetFillColour());
    g.strokePath(arc, juce::PathStrokeType(scale * mThickness, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt));
}

// ---- StatusBarControlled ------------------------------------------------------------------------

template <class Bar>
StatusBarControlled<Bar>::StatusBarControlled(const std::string& name,
                                              DeclarativeUI::IParameterControllerGenerator* generator,
                                              const std::vector<int>& ids)
    : Bar(name), DeclarativeUI::SmartViewOwner(static_cast<DeclarativeUI::SmartComponent&>(*this)),
      DeclarativeUI::IViewControlled(generator, ids, this)
{
    mProgressParamId = ids.empty() ? -1 : ids.front();
    if (ids.size() == 2)
        mStatusParamId = ids[1];
    if (GetParameterController(mProgressParamId).IsData())
        throw std::runtime_error("StatusBar first param should be a float (Progress)");
    if (mStatusParamId != -1 && !GetParameterController(mStatusParamId).IsData())
        throw std::runtime_error("StatusBar first param should be data (Status)");
}

template <class Bar> void StatusBarControlled<Bar>::StartHideTimer()
{
    if (this->isTimerRunning(IStatusBar::kHideTimer))
        return;
    this->repaint();
    this->startTimer(IStatusBar::kHideTimer, mTimeToHideMs);
}

template <class Bar> void StatusBarControlled<Bar>::UpdateViewFromModel(int paramId)
{
    if (paramId == mProgressParamId || paramId == -1)
        this->mValue = GetParameterController(mProgressParamId).GetValue();
    if (mStatusParamId != -1 && (paramId == mStatusParamId || paramId == -1))
        this->mStatusText = GetParameterController(mStatusParamId).GetDataValueAsString();
    if (!this->isVisible())
        return;
    const double v = this->mValue;
    if (v > 0.0 && v < 1.0)
        this->Start(&this->mValue, true, this->mStatusText);
    else if (!this->mStatusText.empty())
    {
        this->Start(&this->mValue, false, this->mStatusText);
        if (v >= 1.0)
            StartHideTimer();
    }
    else
        StartHideTimer();
    this->repaint();
}

template class StatusBarControlled<StatusBar>;
template class StatusBarControlled<ProgressBar>;
template class StatusBarControlled<CircularStatusBar>;

// ---- Creation ------------------------------------------------------------------------------------

namespace StatusBars
{

namespace
{
template <class Bar>
std::unique_ptr<IStatusBar> MakeBar(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                                    const DeclarativeUI::ParametersAttributes& binding)
{
    std::vector<int> ids = binding.ids;
    if (binding.id != -1 && std::find(ids.begin(), ids.end(), binding.id) == ids.end())
        ids.insert(ids.begin(), binding.id);
    if (ids.empty())
        return std::make_unique<Bar>(name);
    auto bar = std::make_unique<StatusBarControlled<Bar>>(name, shared.GetParamControllerGenerator(), ids);
    const auto& numbers = shared.GetDoubleConstants();
    bar->SetTimeToHideMs(XMLUtils::GetIntAttributeWithMax("time-to-hide", &node, nullptr,
                                                          StatusBarControlled<Bar>::kDefaultTimeToHideMs,
                                                          numbers, std::numeric_limits<int>::max()));
    bar->SetCloseOnHide(XMLUtils::GetBoolAttribute("close-on-hide", &node, nullptr, false, numbers));
    // A bound bar registers as every bound widget does: its element's macro
    // parameter and tooltip look, then the build's parameter tooltips.
    DeclarativeUI::ParametersAttributes::InitFromNode(node, name, shared, binding, *bar, false);
    ParamTooltipManager::AddComponent(*bar, *bar, shared.GetTooltipManager(), binding);
    bar->UpdateViewFromModel(-1);
    return bar;
}

template <class Bar>
std::unique_ptr<IStatusBar> MakeBar(const Node& node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes binding =
        DeclarativeUI::ParametersAttributes::Parse(node, name, shared, "param");
    return MakeBar<Bar>(node, name, shared, binding);
}
} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> Create(const std::string& tag, const Node& node,
                                                      const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto& numbers = shared.GetDoubleConstants();
    if (tag == "progressbar")
    {
        std::unique_ptr<IStatusBar> bar = MakeBar<ProgressBar>(node, name, shared);
        auto& progress = dynamic_cast<ProgressBar&>(*bar);
        progress.SetFullHide(XMLUtils::GetBoolAttribute("full-hide", &node, nullptr, false, numbers));
        progress.SetConcatenatePercentAndStatus(
            XMLUtils::GetBoolAttribute("concatenate-percent-and-status", &node, nullptr, false, numbers));
        return bar;
    }
    if (tag == "circularstatusbar")
    {
        const Node* style =
            shared.GetStyleNodeFromAttribute(XMLUtils::FindAttribute("predefined-style", &node, nullptr));
        const float radius = XMLUtils::GetFloatAttributeWithMaxFor("radius", &node, style, numbers, name,
                                                                   std::numeric_limits<float>::max());
        const float thickness = XMLUtils::GetFloatAttributeWithMaxFor(
            "thickness", &node, style, numbers, name, std::numeric_limits<float>::max());
        std::unique_ptr<IStatusBar> bar = MakeBar<CircularStatusBar>(node, name, shared);
        auto& circular = dynamic_cast<CircularStatusBar&>(*bar);
        circular.SetRadius(radius);
        circular.SetThickness(thickness);
        return bar;
    }
    return MakeBar<StatusBar>(node, name, shared);
}

} // namespace StatusBars

} // namespace Quenmar::JuceQuenmarLib
