#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include "DeclarativeCore/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartViewOwner.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
class SShared;
}

/// A row of vertical bars, one per parameter, drawn with the mouse: the
/// harmonic levels of an additive wave (bar i is harmonic i + 1). Tools:
/// pencil, line, erase, scale, or chosen by the modifier keys. Slots load the
/// spectra of the classic waves, restrict drawing to chosen harmonics and
/// play a rising animation of the bars. Signed bars grow up or down from the
/// middle. Message thread only.
class Histogram : public DeclarativeUI::SmartComponent,
                  public DeclarativeUI::SmartViewOwner,
                  public DeclarativeUI::IViewControlled,
                  private juce::Timer
{
public:
    enum Tool
    {
        kPencil = 0,
        kLine = 1,
        kErase = 2,
        kScale = 3,
        kByModifiers = 4
    };
    static constexpr int kDefaultBarCount = 16;
    static constexpr int kAnimationTickMs = 50;

    static std::unique_ptr<DeclarativeUI::SmartComponent>
    Create(const rapidxml::xml_node<>& node, const std::string& name, DeclarativeUI::SShared& shared);

    Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<int>& ids, int barCount, bool isSigned, float shift, bool feedbackMode);
    ~Histogram() override;

    void UpdateViewFromModel(int paramId) override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    void SetTool(int tool) { mTool = tool; }
    void SetRestriction(int mode);
    bool IsRestricted(int bar) const { return mRestricted[static_cast<std::size_t>(bar)]; }
    void Reset();
    void Animate();
    /// One tick of the rising animation (the timer's work).
    void StepAnimation();
    bool IsAnimating() const { return isTimerRunning(); }
    int GetAnimationStep() const { return mAnimationStep; }
    /// Writes the preset level of every bar, restricted or not, without the
    /// shift (n = bar + 1).
    void ApplyPreset(float (*level)(int n));
    void SetTooltipLabel(const std::string& label) { mTooltipLabel = label; }
    const std::string& GetTooltipText() const { return mTooltipText; }

    int GetBarCount() const { return mBarCount; }
    float GetValue(int bar) const { return mValues[static_cast<std::size_t>(bar)]; }
    float GetNeutral() const { return mNeutral; }

private:
    struct BarPoint
    {
        int bar = -1;
        float value = 0.0f;
    };
    void timerCallback() override { StepAnimation(); }
    BarPoint BarAt(float x, float y) const;
    void SetBarValue(int bar, float value);
    void ApplyTool(const juce::MouseEvent& event);
    void UpdateTooltip(int bar);
    /// The shown value of a parameter value, with the shift.
    float Shown(int bar, float value) const;
    int BarOf(int paramId) const;
    void RegisterSlots();

    std::vector<int> mParamIds;
    int mBarCount;
    bool mSigned;
    float mShift;
    bool mFeedbackMode;
    float mNeutral;
    std::vector<float> mValues;
    std::vector<float> mBase;
    std::vector<float> mSaved;
    std::vector<bool> mRestricted;
    int mRestrictionMode = 0;
    int mTool = kPencil;
    bool mPressed = false;
    bool mDragged = false;
    BarPoint mPress;
    BarPoint mCurrent;
    float mLastY = 0.0f;
    int mAnimationStep = 0;
    std::string mTooltipLabel;
    std::string mTooltipText;
    boost::signals2::signal<void()> mAnimationTriggered;
};

} // namespace Quenmar::JuceQuenmarLib
