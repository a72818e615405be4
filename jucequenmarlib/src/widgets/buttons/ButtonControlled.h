#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "DeclarativeUI/SmartViewOwner.h"
#include "widgets/buttons/Button.h"

namespace Quenmar::JuceQuenmarLib
{

namespace DeclarativeUI
{
struct ParametersAttributes;
}

class ButtonControlled;

/// Keeps a bound button visibly on for a while after its parameter went
/// off, fading it, then switches it off. Message thread.
class ButtonTimerReset : public juce::Timer
{
public:
    explicit ButtonTimerReset(ButtonControlled* owner) : owner(owner) {}
    ~ButtonTimerReset() override { stopTimer(); }
    void timerCallback() override;

    ButtonControlled* owner;
    int mResetMs = 0;
    int mRemainingSteps = 0;
    float mFadeStart = 0.0f;
};

/// The parameter settings of a bound button.
struct ButtonControlledAttributes
{
    explicit ButtonControlledAttributes(ButtonControlled* owner) : mResetTimer(owner) {}

    bool mInvert = false;
    float mOnValue = 1.0f;
    float mOffValue = 0.0f;
    bool mMidiOnly = false;
    ButtonTimerReset mResetTimer;
    bool mMouseDownTaken = false;
};

/// A Button bound to one parameter ("buttoncontrolled",
/// "icon-buttoncontrolled"): its state writes an on or an off value to the
/// parameter, and follows the parameter (on while it sits on its on value,
/// or above 0 for a continuous one). Message thread only.
class ButtonControlled : public Button,
                         public DeclarativeUI::SmartViewOwner,
                         public DeclarativeUI::IViewControlled,
                         public ButtonControlledAttributes
{
public:
    static constexpr int kFadeStepMs = 10;

    ButtonControlled(const std::string& name, bool isToggle,
                     DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ButtonControlled(const std::string& name, bool isToggle,
                     DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds);
    ~ButtonControlled() override;

    /// The creator of "buttoncontrolled" and "icon-buttoncontrolled".
    static std::unique_ptr<ButtonControlled> Create(const Node& node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    void InitFromXML(const Node& node, const std::string& name, DeclarativeUI::SShared& shared,
                     const ToggleAttributes& toggle, const DeclarativeUI::ParametersAttributes& binding);
    /// "invert", "automatic-reset-ms", the on and off values and "midi-only".
    void SetButtonControlledAttributes(const Node& node, const std::string& name,
                                       const DeclarativeUI::SShared& shared);
    /// Writes the value of the present state unless the parameter has it.
    virtual void WriteParameter();

    void SetToggleState(bool on) override;
    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    /// The fade's end: the base state change, no parameter write.
    void ResetFromTimer() { SetToggleStateBase(false); }

private:
    bool IsActiveForMouse() const { return !IsDisabledForMouse(); }
    float ReadStateValue(const Node& node, const Node* style, const DeclarativeUI::SShared& shared,
                         const char* valueName, const char* discreteName, float current) const;
};

} // namespace Quenmar::JuceQuenmarLib
