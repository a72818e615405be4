#pragma once

#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "widgets/sliders/features/ModulationManagerDest.h"
#include "widgets/sliders/features/WithFeedback.h"

namespace Quenmar::JuceQuenmarLib
{

/// Makes a slider a modulation destination: while the destination is
/// active, the amount parameter ("mod-amount", 0.5 is none) is drawn as a
/// span starting at the slider's value and a drag edits the amount
/// ("mod-base-click", Shift by default, still edits the value). The amount
/// drag sticks at zero and where the span reaches either end of the range.
/// Carries the feedback display of WithFeedback, which it configures,
/// draws and updates first.
class WithModulationDisplay : public WithFeedback, public ModulationManagerDest
{
public:
    static constexpr juce::uint32 kModColour = 0xffe88723u;
    static constexpr juce::uint32 kGreyColour = 0xffa0a0a0u;
    static constexpr float kNeutralAmount = 0.5f;
    /// Amount change per pixel of drag: a full sweep takes 375 pixels.
    static constexpr float kAmountSensitivity = 0.0026666666f;
    static constexpr float kDefaultDeadZone = 0.075f;
    static constexpr int kDefaultBaseClick = SliderModifiers::kShift;

    WithModulationDisplay() = default;
    ~WithModulationDisplay() override;
    WithModulationDisplay(const WithModulationDisplay&) = delete;
    WithModulationDisplay& operator=(const WithModulationDisplay&) = delete;

    static void AddToAttributeTable(AttributeTable& table);
    void Configure(const rapidxml::xml_node<>& element, const std::string& name,
                   DeclarativeUI::SShared& shared, const DeclarativeUI::ParametersAttributes& binding);
    void PaintBackground(juce::Graphics& g);
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId);
    float GetSensitivity(const juce::MouseEvent& event, int paramId);
    NewValue ComputeNewValue(float oldValue, float delta, int paramId);
    void UpdateViewFromModel(int paramId);
    void CollectParamEntries(std::vector<DeclarativeUI::IViewControlled::ParamEntry>& entries) const;

    /// The current parameter's shown value: where the amount span starts.
    virtual float GetModulationBase() const;
    /// The span length of a scaled amount.
    virtual float GetModulationSpan(float scaledAmount) const { return scaledAmount; }

    // ---- ModulationManagerDest --------------------------------------------------------
    int GetAmountParamIndex() override { return amountIndex; }
    int GetActivatedParamIndex() override { return activatedIndex; }
    int GetAssignedParamIndex() override { return assignedIndex; }
    void SetDestinationIndex(std::uint64_t index) override;
    float GetNeutralAmount() override { return neutralAmount; }
    void SetModulationActive(bool state) override;

    void SetAmountBipolar(bool state);
    /// The amount as shown (normalized, reversed on a reversed slider).
    float GetAmount() const;
    /// The signed amount, -1..1 (negated by "mod-reverse"); an amount whose
    /// neutral is 0 ("mod-amount-neutral") is its own depth, 0..1.
    float GetSignedAmount() const;
    /// Whether the activation parameter is absent or on.
    bool IsActivated() const;

    juce::Colour modColour{kModColour};
    juce::Colour inactiveColour{kGreyColour};
    juce::Colour noAmountColour{kGreyColour};
    juce::Colour hoverColour{DeclarativeUI::SmartComponent::kUnsetColour};
    int amountClick = 0;
    int baseClick = kDefaultBaseClick;
    bool modReverse = false;
    bool showEmptyAmount = false;
    bool useDestIndexAsFeedbackOffset = false;
    float rangeMultiplier = 1.0f;
    float deadZone = kDefaultDeadZone;
    int amountIndex = 0;
    int activatedIndex = 0;
    bool active = false;
    bool bipolar = false;
    bool modAssignAlwaysOn = false;
    /// The amount that modulates nothing: the matrix's bipolar 0.5, or 0 for
    /// an amount that is a modulation input's own depth.
    float neutralAmount = kNeutralAmount;
    float lastAmount = kNeutralAmount;
    bool lastActivated = false;
    bool showSliderWhenAssigning = false;

private:
    int AmountId() const;
    int ActivatedId() const;
    void UpdateMainValueDisplayState();
    void EmitHasModulation(bool activatedToo);

    boost::signals2::signal<void(int)> mHasModulation;
    ISlider* mRegisteredOn = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
