#pragma once

// An on/off parameter button that a modulation source can drive
// ("modbutton"). While a modulation is assigned, a press switches the
// modulation amount (its second parameter) instead of the main one, and the
// button shows the amount in its modulation colour. An optional third
// parameter reports an external assign control: two of its states show
// their own images and disable the button. Message thread only.

#include <memory>
#include <string>
#include <vector>

#include "widgets/buttons/ButtonControlled.h"

namespace Quenmar::JuceQuenmarLib
{

class ModulableButton : public ButtonControlled
{
public:
    /// Roles of the bound parameters, by index.
    enum Role : std::size_t
    {
        kValue = 0,
        kModAmount = 1,
        kFeedback = 2,
    };
    /// States of the feedback parameter.
    enum FeedbackState : int
    {
        kFeedbackOff = 0,
        kNotAssignedOff = 1,
        kAssignedOn = 2,
        kFeedbackOn = 3,
    };
    static constexpr std::uint32_t kDefaultModColour = 0xFFE88723;
    static constexpr const char* kImageAssignedOn = "img-assigned-on";
    static constexpr const char* kImageAssignedOff = "img-assigned-off";
    static constexpr const char* kControlledSuffix = " (Controlled by an ASSIGN source)";

    ModulableButton(const std::string& name, bool isToggle,
                    DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds);

    static std::unique_ptr<ModulableButton> Create(const Node& node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    /// The modulation manager's call: a modulation was assigned or removed.
    void SetModulationAssigned(bool assigned);
    bool IsModulationAssigned() const { return mAssigned; }
    int GetFeedbackState() const { return mFeedbackState; }
    juce::Colour GetModColour() const { return mModColour; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;

private:
    /// Throws for a binding without its amount, or an amount or feedback of the wrong kind.
    void CheckParameters() const;
    void ToggleModAmount();
    bool ModAmountOn() const;
    void RefreshEnablement();
    int ParamOf(Role role) const { return role < mParamIds.size() ? mParamIds[role] : -1; }
    bool IgnoresMouse() const { return !isEnabled() && !GetReactToMouseWhenDisabled(); }

    bool mConsumed = false;
    bool mAssigned = false;
    bool mHasFeedback = false;
    juce::Colour mModColour{kDefaultModColour};
    int mFeedbackState = kFeedbackOff;
    std::vector<int> mParamIds;
    /// 1 or 0: whether the assigned modulation's amount is on.
    IntSignal mHasModulation;
};

} // namespace Quenmar::JuceQuenmarLib
