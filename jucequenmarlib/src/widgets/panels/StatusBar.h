#pragma once

#include <memory>
#include <string>

#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

/// A bar showing the progress of a long operation; it runs from Start to
/// Stop. A value is in range when 0 <= value <= 1; any other value means the
/// progress is unknown. Timer 0 hides (runs Stop), timer 1 polls. Message
/// thread only; a value pointer handed to Start stays valid until Stop.
class IStatusBar : public DeclarativeUI::SmartComponent, public juce::MultiTimer
{
public:
    static constexpr int kHideTimer = 0;
    static constexpr int kPollTimer = 1;

    explicit IStatusBar(const std::string& name);
    ~IStatusBar() override;

    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    virtual void Start(const double* progress, bool showPercentage, const std::string& status) = 0;

    static bool InRange(double value) { return value >= 0.0 && value <= 1.0; }
    /// The fill of the bar or arc ("fg-color"); unset gives the default fill.
    void ReadCustomAttributes(const Node* node, const Node* style,
                              const DeclarativeUI::SShared& shared) override;
    void SetForegroundColour(juce::Colour colour) { mForeground = colour; }
    juce::Colour GetForegroundColour() const { return mForeground; }
    juce::Colour GetFillColour() const;
    double GetValue() const { return mValue; }
    void SetCloseOnHide(bool close) { mCloseOnHide = close; }
    const std::string& GetStatusText() const { return mStatusText; }

protected:
    juce::Colour mForeground{kUnsetColour};
    double mValue = 0.0;
    std::string mStatusText;
    bool mCloseOnHide = false;
};

/// A bar drawn by a JUCE progress bar child.
class StatusBar : public IStatusBar
{
public:
    using IStatusBar::IStatusBar;
    ~StatusBar() override;
    void Start(const double* progress, bool showPercentage, const std::string& status) override;
    void Stop() override;
    bool IsRunning() const override { return mProgressComponent != nullptr; }
    void PaintBackground(juce::Graphics& g) override;
    void timerCallback(int timerId) override;
    juce::ProgressBar* GetProgressComponent() const { return mProgressComponent.get(); }

private:
    std::unique_ptr<juce::ProgressBar> mProgressComponent;
};

/// A bar that polls its value every 100 ms and repaints on a change (every
/// poll while the progress is unknown, for the sweeping animation).
class IPollingStatusBar : public IStatusBar
{
public:
    static constexpr int kPollPeriodMs = 100;
    using IStatusBar::IStatusBar;
    void Start(const double* progress, bool showPercentage, const std::string& status) override;
    void Stop() override;
    bool IsRunning() const override { return mRunning; }
    void timerCallback(int timerId) override;
    void visibilityChanged() override;
    void SetConcatenatePercentAndStatus(bool on) { mConcatenatePercentAndStatus = on; }
    /// One poll step (what the poll timer runs).
    void Poll();
    int GetPollPeriodMs() const { return mPollPeriodMs; }

protected:
    const double* mProgress = nullptr;
    double mLastValue = 0.0;
    bool mRunning = false;
    bool mShowPercentage = false;
    bool mConcatenatePercentAndStatus = false;
    int mPollPeriodMs = kPollPeriodMs;
};

/// A horizontal bar; an unknown progress sweeps a block of 40 % of the width.
class ProgressBar : public IPollingStatusBar
{
public:
    using IPollingStatusBar::IPollingStatusBar;
    void PaintBackground(juce::Graphics& g) override;
    void SetFullHide(bool on) { mFullHide = on; }
    /// The filled span [start, end) for a value and a width at a steady-clock tick count (100 ns).
    static juce::Range<float> Span(double value, float width, std::int64_t ticks);

private:
    bool mFullHide = false;
};

/// An arc from 12 o'clock, clockwise, over the progress.
class CircularStatusBar : public IPollingStatusBar
{
public:
    using IPollingStatusBar::IPollingStatusBar;
    void PaintBackground(juce::Graphics& g) override;
    void SetRadius(float radius) { mRadius = radius; }
    void SetThickness(float thickness) { mThickness = thickness; }
    float GetRadius() const { return mRadius; }
    float GetThickness() const { return mThickness; }

private:
    float mRadius = 0.0f;
    float mThickness = 1.0f;
};

/// A bar bound to a float progress parameter and an optional data parameter
/// holding the status text; it hides a while after the progress ends.
template <class Bar>
class StatusBarControlled : public Bar,
                            public DeclarativeUI::SmartViewOwner,
                            public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kDefaultTimeToHideMs = 1000;

    StatusBarControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<int>& ids);
    void UpdateViewFromModel(int paramId) override;
    void SetTimeToHideMs(int ms) { mTimeToHideMs = ms; }

private:
    void StartHideTimer();

    int mProgressParamId = -1;
    int mStatusParamId = -1;
    int mTimeToHideMs = kDefaultTimeToHideMs;
};

namespace StatusBars
{
using Node = rapidxml::xml_node<>;
/// The widgets of "statusbar", "progressbar" and "circularstatusbar": plain
/// without a parameter, else bound. Wrong parameter kinds throw texts.
std::unique_ptr<DeclarativeUI::SmartComponent>
Create(const std::string& tag, const Node& node, const std::string& name, DeclarativeUI::SShared& shared);
} // namespace StatusBars

} // namespace Quenmar::JuceQuenmarLib
