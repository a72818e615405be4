#pragma once

// An on/off parameter button that a modulation source can drive
// ("modbutton"). While a modulation is assigned, a press switches the
// modulation amount (its second parameter) instead of the main one, and the
// button shows the amount in its modulation colour. An optional third
// parameter reports an external assign control: two of its states show
// their own images and disable the button. As a destination of the
// modulation manager, its amount follows the selected source's pair and the
// button is assigned while that source can modulate it. Message thread only.

#include <memory>
#include <string>
#include <vector>

#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/features/ModulationManagerDest.h"

namespace Quenmar::JuceQuenmarLib
{

class ModulableButton : public ButtonControlled, public ModulationManagerDest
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

    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void CollectParamEntries(std::vector<ParamEntry>& entries) const override;

    // ---- ModulationManagerDest --------------------------------------------------------
    int GetAmountParamIndex() override { return static_cast<int>(kModAmount); }
    int GetActivatedParamIndex() override { return -1; }
    int GetAssignedParamIndex() override { return -1; }
    void SetDestinationIndex(std::uint64_t /*index*/) override {}
    float GetNeutralAmount() override { return 0.0f; }
    /// The manager shows its selected source here: the button is assigned
    /// while that source can modulate it.
    void SetModulationActive(bool active) override { SetModulationAssigned(active); }

private:
    /// Throws for a binding without its amount, or an amount or feedback of the wrong kind.
    void CheckParameters() const;
    void ToggleModAmount();
    bool ModAmountOn() const;
    void RefreshEnablement();
    /// The bound id of the role: the modulation manager repoints the amount.
    int ParamOf(Role role) const
    {
        return role < mParamCount ? GetParamIdFromIdx(static_cast<std::size_t>(role)) : -1;
    }

    bool mConsumed = false;
    bool mAssigned = false;
    bool mHasFeedback = false;
    juce::Colour mModColour{kDefaultModColour};
    int mFeedbackState = kFeedbackOff;
    std::size_t mParamCount = 0;
    /// "HasModulation": whether the assigned modulation's amount is on, as 1
    /// or 0 like every on/off signal (signals have no bool signature).
    IntSignal mHasModulation;
};

} // namespace Quenmar::JuceQuenmarLib
