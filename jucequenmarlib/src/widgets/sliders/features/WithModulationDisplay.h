#pragma once

#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "widgets/sliders/features/ModulationManagerDest.h"
#include "widgets/sliders/features/WithFeedback.h"

namespace Quenmar::JuceQuenmarLib
{

/// Shows and edits the amount by which a modulation moves the slider's
/// parameter: the amount parameter ("mod-amount", 0.5 is none) is drawn as
/// a span from the value, and while amount editing is on, a press whose
/// modifiers match "mod-amount-click" drags the amount instead of the value
/// ("mod-base-click", when it matches better, keeps the value). Carries the
/// feedback display of WithFeedback, which it configures, draws and updates
/// first. A modulation destination for the GUI's modulation manager.
class WithModulationDisplay : public WithFeedback, public ModulationManagerDest
{
public:
    static constexpr juce::uint32 kModColour = 0xffe88723u;
    static constexpr juce::uint32 kGreyColour = 0xffa0a0a0u;
    static constexpr float kNeutralAmount = 0.5f;
    /// Amount change per pixel of drag.
    static constexpr float kAmountSensitivity = 0.0026666666f;
    static constexpr float kDefaultDeadZone = 0.075f;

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

    /// The main parameter's normalized value as shown (reversed on a reversed slider).
    virtual float GetMainShownValue() const;
    /// The amount as it is drawn; the identity here.
    virtual float ShapeAmount(float amount) const { return amount; }

    // ---- ModulationManagerDest --------------------------------------------------------
    int GetModAmountParamIndex() const override { return amountIndex; }
    int GetModActivatedParamIndex() const override { return activatedIndex; }
    int GetModDestinationParamId() const override;
    void SetModAmount(float value) override;
    float GetModNeutralAmount() const override { return kNeutralAmount; }
    void SetModActive(bool isActive, bool isShown) override;

    /// Whether a press with these modifier flags edits the amount.
    bool IsAmountClick(int modifiers) const;
    /// Dead zone around the neutral amount applied to a dragged amount.
    static float ApplyDeadZone(float amount, float deadZone);

    juce::Colour modColour{kModColour};
    juce::Colour inactiveColour{kGreyColour};
    juce::Colour noAmountColour{kGreyColour};
    juce::Colour hoverColour{DeclarativeUI::SmartComponent::kUnsetColour};
    int amountClick = 0;
    int baseClick = 0;
    bool modReverse = false;
    float rangeMultiplier = 1.0f;
    float deadZone = kDefaultDeadZone;
    bool showEmptyAmount = false;
    bool useDestIndexAsFeedbackOffset = false;
    bool assignAlwaysOn = false;
    int amountIndex = -1;
    int activatedIndex = -1;
    float amount = kNeutralAmount;
    bool active = false;
    bool amountShown = true;
    bool editingAmount = false;
    bool hasModulation = false;
    /// A bipolar amount spans both ways from the value (twice the travel).
    bool bipolar = true;

private:
    void SetPolarity(bool isBipolar);
    int AmountId() const;
    void UpdateDisplayState();

    boost::signals2::signal<void(int)> mHasModulation;
    ISlider* mRegisteredOn = nullptr;
};

} // namespace Quenmar::JuceQuenmarLib
